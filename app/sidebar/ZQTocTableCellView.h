#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

// A table-of-contents cell: the entry's text and, beside it, its page label in the title colour.
class ZQTocTableCellView : public QWidget {
public:
    explicit ZQTocTableCellView(QWidget* parent = nullptr);
    QLabel* tocLabel() const { return m_tocLabel; }
    QLabel* pageLabel() const { return m_pageLabel; }
    // The named colour "ZQTitleColor", or #252629 where the theme has none.
    static QColor pageLabelColor();

private:
    QPointer<QLabel> m_tocLabel;
    QPointer<QLabel> m_pageLabel;
};
