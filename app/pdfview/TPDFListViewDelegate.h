#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class TPDFAnnotation;
class TPDFListView;
class TPDFPage;

// What the page view tells its owner and asks it. Every operation is optional: the defaults are
// what the view does when the owner does not answer ("allowed", "nothing to do", "not
// implemented"). The view holds its owner weakly and calls it synchronously, before it posts
// its own notification.
class TPDFListViewDelegate {
public:
    virtual ~TPDFListViewDelegate() = default;

    // The area selection changed (cleared by a tool change, or dragged).
    virtual void PDFListViewChangedSelectionOrMagnification(TPDFListView*) {}
    virtual void PDFListViewDidSelectionEnd(TPDFListView*) {}
    virtual void PDFListViewChangedMagnification(TPDFListView*) {}
    virtual void PDFListViewChangedToolMode(TPDFListView*, int64_t) {}
    virtual void PDFListViewChangedAnnotationType(TPDFListView*, int64_t) {}
    // The view's background; none keeps the kit's.
    virtual std::optional<QColor> PDFListViewBackgroundColor() { return std::nullopt; }
    virtual void PDFListViewAddAnnotations(TPDFListView*, const std::vector<std::shared_ptr<TPDFAnnotation>>&,
                                           const std::shared_ptr<TPDFPage>&) {}
    virtual void PDFListViewRemoveAnnotations(TPDFListView*, const std::vector<std::shared_ptr<TPDFAnnotation>>&,
                                              const std::shared_ptr<TPDFPage>&) {}
    virtual void PDFListViewChangeatioActiveAnnotations(TPDFListView*, const std::vector<std::shared_ptr<TPDFAnnotation>>&,
                                                        bool /*isRightMenu*/) {}
    // A form field or a redaction mark is to be edited: the owner opens its editor.
    virtual void PDFListViewEditAnnotation(TPDFListView*, const std::shared_ptr<TPDFAnnotation>&) {}
    // Whether a label is drawn over the annotation.
    virtual bool PDFListViewNeedDrawAnnotation(TPDFListView*, const std::shared_ptr<TPDFAnnotation>&) { return true; }
    virtual void PDFListViewAnnotationAttributeHasChange(TPDFListView*, const std::shared_ptr<TPDFAnnotation>&) {}
    virtual void PDFListViewLinkDestinationStart(TPDFListView*, const std::shared_ptr<TPDFAnnotation>&) {}
    virtual void PDFListViewLinkDestinationEnd(TPDFListView*, const std::shared_ptr<TPDFAnnotation>&) {}
    virtual void PDFListViewAnnotationMeasureInfoChange(TPDFListView*, const std::shared_ptr<TPDFAnnotation>&) {}
    virtual bool PDFListViewSplitModeShowBar() { return false; }
    virtual bool PDFListViewSyncSplitView() { return false; }
    // True: the view shows no hover hint of its own.
    virtual bool PDFListViewShowTipView() { return false; }
    virtual void PDFListViewAnnotationEditModeChange(TPDFListView*, const std::shared_ptr<TPDFAnnotation>&) {}
    virtual void PDFListViewEndEditMode(TPDFListView*) {}
    virtual void PDFListViewAnnotationChangeColor(const QColor&, const std::shared_ptr<TPDFAnnotation>&) {}
    // Whether annotations may become active; a single note always may.
    virtual bool PDFListViewIsSupportSelectActiveAnnotations(TPDFListView*) { return true; }

    // --- asked and told by the pointer and key input ---
    // A right click: true when the owner showed its own menu (built from the kit's default one).
    virtual bool PDFListViewMenuForEvent(TPDFListView*, QMouseEvent*, QMenu*, bool /*isMoveSelectAnno*/) { return false; }
    // A context-menu item: the owner's answer when it sets `takesEffect`.
    virtual bool PDFListViewMenuValidate(TPDFListView*, QAction*, bool* /*takesEffect*/) { return true; }
    // False: the view ignores the key.
    virtual bool PDFListViewKeyDownIsContinue(TPDFListView*, QKeyEvent*) { return true; }
    // The content-editing menu; none leaves the view's own.
    virtual std::optional<std::vector<QAction*>> PDFListViewMenuItemsEditingAtPoint(const QPointF&, const std::shared_ptr<TPDFPage>&,
                                                                                   const std::vector<QAction*>&)
    {
        return std::nullopt;
    }
    virtual void PDFListViewDidTextFontChanged(TPDFListView*) {}
    virtual void PDFListViewDidTextColorChanged(TPDFListView*, const QColor&) {}
    virtual void PDFListViewRedactErasure(TPDFListView*) {}
    virtual void PDFListViewKeyDowClosePanel(bool /*shift*/, QKeyEvent*) {}
    // {"type": "copy" | "paste" | "cut"}: false cancels.
    virtual bool PDFListViewHaveDocumentAttribute(const QVariantMap&) { return true; }
    virtual void PDFListViewShowSnapshotAtPageNumber(TPDFListView*, int64_t, const QRectF&, double, bool) {}
    virtual void PDFListViewDocumentDataDidChanged(TPDFListView*, const void*, const QVariantMap&) {}
    virtual void PDFListViewMeasureCancel(TPDFListView*) {}
    virtual void PDFListViewCancelKeyDownContinue(TPDFListView*) {}
    virtual void PDFListViewMobileAnnotationBegan(const QPointF&, TPDFListView*, const std::vector<std::shared_ptr<TPDFAnnotation>>&) {}
    virtual void PDFListViewMobileAnnotationMove(const QPointF&, TPDFListView*, const std::vector<std::shared_ptr<TPDFAnnotation>>&) {}
    virtual void PDFListViewMobileAnnotationEnd(const QPointF&, TPDFListView*, const std::vector<std::shared_ptr<TPDFAnnotation>>&) {}
    // Mouse type 0 down, 1 move, 2 right click; false: the tools ignore the event.
    virtual bool PDFListViewIsSupportSelecton(QMouseEvent*, int64_t /*mouseType*/) { return true; }
    virtual void PDFListViewAddEditAreaTypeChanged(TPDFListView*) {}
    virtual void PDFListViewInkAnnotationInfoChanged(TPDFListView*) {}
    // False: a click on a signature field does not open its editor.
    virtual bool PDFListViewIsSupportClickFormAnnotations(TPDFListView*) { return true; }
    virtual void PDFListViewDidMouseDown(TPDFListView*) {}
};
