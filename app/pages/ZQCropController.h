#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <memory>

class TPDFDocument;
class TPDFListView;
class TPDFPage;
class ZQCropController;

// Told of crop mode's selection and of its context menu; every method is optional.
class ZQCropControllerDelegate {
public:
    virtual ~ZQCropControllerDelegate() = default;
    virtual void zqCropControllerDidChangedSelectionOrMagnification(ZQCropController*) {}
    virtual void zqCropControllerDidApplyController(ZQCropController*) {}
    virtual void zqCropControllerDidExitController(ZQCropController*) {}
    virtual void zqCropControllerDidResetController(ZQCropController*) {}
};

// Crop mode's centre: a preview of the current page in the crop selection mode of the page view,
// holding the selection rectangle the crop panel edits.
class ZQCropController : public QWidget {
    Q_OBJECT
public:
    static constexpr int64_t kCropToolMode = 13;

    explicit ZQCropController(QWidget* parent = nullptr);
    ~ZQCropController() override;

    std::shared_ptr<TPDFDocument> pdfDocument;
    QRectF selectionRect;
    ZQCropControllerDelegate* delegate = nullptr;
    QPointF pageCornerPoint;

    TPDFListView* previewView() const { return m_preview; }

    // Shows pdfDocument in the crop selection mode and puts the selection on its first page.
    void reloadData();
    // The zero rectangle stands for the whole first page.
    void applySelectionRect();
    // The first page's corner displayed top right, in this view's window.
    void updatePageCornerPoint();
    // A dragged selection or a new magnification: manual crop with the selection.
    void selectionDidChange();
    // The context menu's items: "PDFViewMenuIdentifier_Edit_Apply", "_Reset" and "_Exit".
    void menuItemChosen(const QString& identifier);

    // The corner of the page bounds displayed top right for the rotation.
    static QPointF displayedTopRight(const QRectF& bounds, int64_t rotation);

private:
    struct ViewDelegate;
    TPDFListView* m_preview = nullptr;
    std::shared_ptr<ViewDelegate> m_viewDelegate;
};
