#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;
class TPDFDocument;
class TPDFListView;

// The preview of a full-window edit mode: a page view of its own over the document the mode
// shows, with a floating page counter under it. It never changes the document.
class ZQEditDocumentController : public QWidget {
    Q_OBJECT
public:
    explicit ZQEditDocumentController(QWidget* parent = nullptr);
    ~ZQEditDocumentController() override;

    std::shared_ptr<TPDFDocument> pdfDocument;
    // The zero-based page the next refreshPreview goes to.
    int64_t pdfViewCurrentIndex = 0;

    TPDFListView* pdfView() const { return m_pdfView; }
    QWidget* paginationBGView() const { return m_paginationBGView; }

    // Shows pdfDocument from pdfViewCurrentIndex, queued on the main queue; nothing without one.
    void refreshPreview();
    // The counter reads "current / total" from the view; unchanged without a document.
    void updatePagination();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placePaginationBar();

    TPDFListView* m_pdfView = nullptr;
    QWidget* m_paginationBGView = nullptr;
    QLabel* m_pageLabel = nullptr;
};
