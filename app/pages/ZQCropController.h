#pragma once

#include "menus/ComponentGroup.h"
#include "pages/ZQCropPropertyController.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <memory>

class TPDFDocument;
class TPDFListView;
class TPDFPage;
class ZQCropController;
class ZQEditDocumentController;
class ZQPageRangeSelectView;

// Told of crop mode's selection, of the panel's crop requests and of the context menu; every
// method is optional.
class ZQCropControllerDelegate {
public:
    virtual ~ZQCropControllerDelegate() = default;
    virtual void zqCropControllerDidCrop(ZQCropController*, const QRectF&, ZQPageRangeSelectView*) {}
    virtual void zqCropControllerDidCropSeparate(ZQCropController*, ZQPageRangeSelectView*) {}
    virtual void zqCropControllerDidCropAuto(ZQCropController*, ZQPageRangeSelectView*, const QRectF&) {}
    virtual void zqCropControllerDidChangedSelectionOrMagnification(ZQCropController*) {}
    virtual void zqCropControllerDidApplyController(ZQCropController*) {}
    virtual void zqCropControllerDidExitController(ZQCropController*) {}
    virtual void zqCropControllerDidResetController(ZQCropController*) {}
};

// Crop mode's centre: a preview of the current page in the crop selection mode of the page view,
// holding the selection rectangle the crop panel edits. It is the panel's delegate and passes
// the panel's requests on under its own name.
class ZQCropController : public QWidget, public ZQCropPropertyControllerDelegate, public ComponentGroupDelegate {
    Q_OBJECT
public:
    static constexpr int64_t kCropToolMode = 13;
    static constexpr qreal kMenuWidth = 180;
    // The selection goes on the preview this long after its document has loaded.
    static constexpr int kLoadSettleMs = 300;

    explicit ZQCropController(QWidget* parent = nullptr);
    ~ZQCropController() override;

    std::shared_ptr<TPDFDocument> pdfDocument;
    QRectF selectionRect;
    ZQCropControllerDelegate* delegate = nullptr;
    QPointF pageCornerPoint;

    QWidget* preInfoView() const { return m_preInfoView; }
    ZQEditDocumentController* documentPreview() const { return m_documentPreview; }
    TPDFListView* previewView() const;
    ComponentGroup* groupListMenuGroup() const { return m_groupListMenuGroup; }

    // Shows pdfDocument in the crop selection mode and puts the selection on its first page.
    void reloadData();
    // The zero rectangle stands for the whole first page.
    void applySelectionRect();
    // The first page's corner displayed top right, in this view's window.
    void updatePageCornerPoint();
    // A dragged selection or a new magnification: manual crop with the selection.
    void selectionDidChange();
    // The preview has its document: the selection goes on after a short settle, then the delegate is told.
    void documentDidLoad();
    // The context menu's items: "PDFViewMenuIdentifier_Edit_Apply", "_Reset" and "_Exit".
    void menuItemChosen(const QString& identifier);
    // Apply, Reset and Exit hanging down from the point of the window.
    void showContextMenu(const QPointF& windowPoint);

    // The corner of the page bounds displayed top right for the rotation.
    static QPointF displayedTopRight(const QRectF& bounds, int64_t rotation);

    void zqCropControllerDidCropInfoUpdated(ZQCropPropertyController*) override;
    void zqCropControllerDidCrop(ZQCropPropertyController*, const QRectF& rect, ZQPageRangeSelectView* range) override;
    void zqCropControllerDidCropSeparate(ZQCropPropertyController*, ZQPageRangeSelectView* range) override;
    void zqCropControllerDidCropAuto(ZQCropPropertyController*, ZQPageRangeSelectView* range, const QRectF& rect) override;

    void componentGroupDidSelect(ComponentGroup*, std::shared_ptr<ComponentMenuitemProperty> item) override;

private:
    struct ViewDelegate;
    QWidget* m_preInfoView = nullptr;
    ZQEditDocumentController* m_documentPreview = nullptr;
    ComponentGroup* m_groupListMenuGroup = nullptr;
    std::shared_ptr<ViewDelegate> m_viewDelegate;
};
