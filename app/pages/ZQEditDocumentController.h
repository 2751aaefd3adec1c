#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;
class QToolButton;
class TPDFDocument;
class TPDFListView;
class ZQEditDocumentController;

// The owner of an edit mode's preview: it enables and receives the Apply and Exit items of the
// preview's context menu and hears of page changes. An item the owner does not enable stays
// disabled.
class ZQEditDocumentControllerDelegate {
public:
    virtual ~ZQEditDocumentControllerDelegate() = default;
    virtual bool editControllerDidApplyEnable(ZQEditDocumentController*) { return false; }
    virtual bool editControllerDidExitEnable(ZQEditDocumentController*) { return false; }
    virtual void editControllerDidApplyClicked(ZQEditDocumentController*) {}
    virtual void editControllerDidExitClicked(ZQEditDocumentController*) {}
    virtual void editControllerDidCurrentPageChanged(ZQEditDocumentController*) {}
};

// The floating bar under the preview: a click on it ends typing in its fields.
class ZQEditPaginationView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The preview of a full-window edit mode: a page view of its own over the document the mode
// shows, with a floating bar of page number and zoom under it. It never changes the document.
class ZQEditDocumentController : public QWidget {
    Q_OBJECT
public:
    explicit ZQEditDocumentController(QWidget* parent = nullptr);
    ~ZQEditDocumentController() override;

    std::shared_ptr<TPDFDocument> pdfDocument;
    // The zero-based page the next refreshPreview goes to.
    int64_t pdfViewCurrentIndex = 0;
    ZQEditDocumentControllerDelegate* delegate = nullptr;

    TPDFListView* pdfView() const { return m_pdfView; }
    ZQEditPaginationView* paginationBGView() const { return m_paginationBGView; }
    QLineEdit* pageField() const { return m_pageField; }
    QLineEdit* zoomField() const { return m_zoomField; }

    // Shows pdfDocument from pdfViewCurrentIndex, queued on the main queue; nothing without one.
    void refreshPreview();
    // Draws the shown pages again after the owner changed the marks of the document, queued on
    // the main queue.
    void redrawPreview();
    // The page field reads "current" of "total" and the zoom field the scale; unchanged without
    // a document.
    void updatePagination();
    void updatePaginationAndZoom() { updatePagination(); }
    // Goes to the one-based page when the document has it.
    void goToPageNumber(int64_t number);
    // A typed zoom in percent; below 1 % it is refused and the current zoom shown again.
    void applyTypedZoom(const QString& text);
    // A preset of the zoom list, by its identifier ("ZQPDFToolbar_Zoom_150_Identifier", ...);
    // another identifier changes nothing.
    void chooseZoomPreset(const QString& identifier);
    QToolButton* zoomPresetsButton() const { return m_zoomPresets; }

protected:
    // A preview that shows its pages through a page view of a kind of its own; it takes the view.
    ZQEditDocumentController(TPDFListView* pdfView, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;

private:
    class ViewOwner;
    void placePaginationBar();
    void currentPageChanged();

    TPDFListView* m_pdfView = nullptr;
    ZQEditPaginationView* m_paginationBGView = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QLineEdit* m_pageField = nullptr;
    QLabel* m_pageTotal = nullptr;
    QLineEdit* m_zoomField = nullptr;
    QToolButton* m_zoomPresets = nullptr;
    std::shared_ptr<ViewOwner> m_viewOwner;
};
