#pragma once

#include <QColor>
#include <QWidget>

#include <memory>

class TPDFSelection;

// The box that marks one selection inside its page cell: a fill and a one-pixel border; it
// ignores the pointer, so clicks reach the page beneath.
class TPDFViewHighlightedSelectionView : public QWidget {
    Q_OBJECT
public:
    explicit TPDFViewHighlightedSelectionView(QWidget* parent = nullptr);

    std::shared_ptr<TPDFSelection> highlightedSelection() const { return m_highlightedSelection; }
    // Keeps a copy: later changes to the caller's selection do not move the box.
    void setHighlightedSelection(const std::shared_ptr<TPDFSelection>& selection);
    QColor fillColor() const { return m_fill; }
    QColor borderColor() const { return m_border; }
    void setColors(const QColor& fill, const QColor& border);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<TPDFSelection> m_highlightedSelection;
    QColor m_fill;
    QColor m_border;
};
