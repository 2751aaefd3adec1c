#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>

class QLabel;
class QMimeData;
class ZQNFileAttribute;

// Draws the cells of a merge table row: the row's background shows the file's selection and
// hover marks, never the table's own highlight.
class ZQNMergeTableRowView : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // "colorPrimary/bg-active" while the file is selected or hovered, else "colorFill/hight".
    static QColor backgroundColor(const ZQNFileAttribute& file);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row's file; the table's model answers it by row.
    std::function<const ZQNFileAttribute*(int row)> fileAtRow;
};

// The merge table's header: "colorFill/4" sections, each with a short divider at its left edge
// and its title in "mac/body-s-medium".
class ZQNMergeTableHeaderCell : public QHeaderView {
    Q_OBJECT
public:
    explicit ZQNMergeTableHeaderCell(QWidget* parent = nullptr);

    // The divider of a section drawn in `rect`: half a point wide, 4 points short of either end.
    static QLineF dividerLine(const QRectF& rect);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// The drop target of the empty merge list. It takes a drag when its first file that is not a
// PDF is an image (a drag of PDF files only is taken when it holds any), and hands every dropped
// file on, whatever its type.
class ZQMergeBlankDragView : public QWidget {
    Q_OBJECT
public:
    explicit ZQMergeBlankDragView(QWidget* parent = nullptr);

    static bool acceptsPaths(const QStringList& paths);
    static bool acceptsDrag(const QMimeData& data);

    std::function<void(const QStringList& paths)> dragAction;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// What the merge window shows while its list is empty: a prompt to add files that opens the
// add-files panel on a click and takes files dropped on it.
class ZQMergeBlankView : public QWidget {
    Q_OBJECT
public:
    explicit ZQMergeBlankView(QWidget* parent = nullptr);

    std::function<void(const QStringList& paths)> dragAction;
    std::function<void(ZQMergeBlankView*)> mouseDownAction;

    void updateUIThemeColor();
    void updateUILanguage();
    void emptyMouseDownAction();
    ZQMergeBlankDragView* dragView() const { return m_dragView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ZQMergeBlankDragView* m_dragView = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
};
