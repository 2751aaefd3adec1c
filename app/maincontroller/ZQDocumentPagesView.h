#pragma once

#include <QScrollArea>

#include <memory>

class TPDFDocument;
class ZQMainViewController;

// The document tab's pages in one scrolling column, drawn when they come into sight. It stands
// in for the kit's page view until that lands: only `attach` is called from outside, so the page
// view replaces it there and nowhere else.
class ZQDocumentPagesView : public QScrollArea {
    Q_OBJECT
public:
    explicit ZQDocumentPagesView(std::shared_ptr<TPDFDocument> document, QWidget* parent = nullptr);

    // Puts the pages into the controller's view once; later calls change nothing.
    static ZQDocumentPagesView* attach(ZQMainViewController& controller);

    double scaleFactor() const { return m_scale; }
    // Clamped to 0.1 ... 8.
    void setScaleFactor(double scale);
    // The page at the top of the visible area.
    int currentPageIndex() const;
    // Scrolls to the page; false (and nothing moves) when there is no such page.
    bool goToPage(int64_t index);
    int pageCount() const;
    // Pages drawn so far; the first page drawn is what launch waits for.
    int drawnPageCount() const { return m_drawnPages; }

signals:
    void firstPageDrawn();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class ZQDocumentPageWidget;
    void relayout();
    void pageDrawn();

    std::shared_ptr<TPDFDocument> m_document;
    QWidget* m_column = nullptr;
    double m_scale = 1.0;
    int m_drawnPages = 0;
};
