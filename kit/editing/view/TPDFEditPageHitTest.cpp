// Hit testing and selection geometry of the page editing view: which area lies under a page
// point, what part of a rectangle a point is on, the selection bounds and the guide lines.
#include "editing/model/TPDFEditArea.h"
#include "editing/model/TPDFEditingConfig.h"
#include "editing/view/TPDFEditAreaRecords.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFView.h"

#include "edit/VTQPDFEditArea.h"
#include "edit/VTQPDFEditImageArea.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditPathArea.h"

using namespace TPDFEditGeometry;

namespace {

// Whether two rectangles touch, edges included, with a point of slack for rounding.
bool meets(const QRectF& a, const QRectF& b)
{
    // Normalizing first makes a rectangle with negative width or height compare by its real edges.
    // With the slack, a right edge at 100 still meets a left edge at 101, but not one at 101.5.
    const QRectF r = a.normalized(), n = b.normalized();
    return r.left() - 1 <= n.right() && n.left() <= r.right() + 1 && r.top() - 1 <= n.bottom() && n.top() <= r.bottom() + 1;
}

}  // namespace

// Copies what hit testing needs from the engine in a single task, in the engine's order, which the
// callers walk backwards. A null page, or one without an edit page, gives an empty list. Null
// engine areas are skipped, so a position in the result need not be the engine's index.
std::vector<TPDFEditAreaRecord> editAreaRecords(const std::shared_ptr<TPDFPage>& page, const std::optional<QRectF>& near)
{
    std::vector<TPDFEditAreaRecord> records;
    if (!page)
        return records;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        VTQPDFEditPage* edit = page->editPage();
        if (!edit)
            return;
        const int count = edit->EditAreaCount();
        // A negative count turned into size_t would ask for an enormous reservation, so it is
        // raised to zero first.
        records.reserve(size_t(std::max(count, 0)));
        for (int i = 0; i < count; ++i) {
            TPDFEditAreaRecord record;
            record.area = edit->GetEditArea(i);
            if (!record.area)
                continue;
            record.text = record.area->IsTextArea();
            record.image = record.area->IsImageArea();
            record.path = record.area->IsPathArea();
            record.frame = fromEngine(record.area->GetFrame());
            // An area away from `near` stays in the list with its kind and frame; only the reading
            // of its clip is saved. Callers must therefore test clipKnown before using the clip of
            // an image or path.
            if (near && !meets(record.frame, *near)) {
                records.push_back(record);
                continue;
            }
            if (VTQPDFEditImageArea* image = record.area->AsImageArea()) {
                record.clip = fromEngine(image->GetClipRect());
                record.clipKnown = true;
            } else if (VTQPDFEditPathArea* path = record.area->AsPathArea()) {
                record.clip = fromEngine(path->GetClipRect());
                record.clipKnown = true;
            }
            records.push_back(record);
        }
    });
    return records;
}

// A page counts as being edited while it has an engine edit page. A null page answers false
// without submitting a task.
bool isEditingPage(const std::shared_ptr<TPDFPage>& page)
{
    bool editing = false;
    if (page)
        CTaskQueueManager::sharedManager()->submitSyncTask([&] { editing = page->editPage() != nullptr; });
    return editing;
}

TPDFEditAreaKinds editAreaKinds(VTQPDFEditArea* area)
{
    TPDFEditAreaKinds kinds;
    if (area)
        CTaskQueueManager::sharedManager()->submitSyncTask([&] {
            kinds.text = area->IsTextArea();
            kinds.image = area->IsImageArea();
            kinds.path = area->IsPathArea();
        });
    return kinds;
}

// Submits no task of its own, unlike editAreaKinds. An image answers with its clip, text and paths
// with their frame, and null or another kind with an empty rectangle.
QRectF editAreaShownFrame(VTQPDFEditArea* area)
{
    if (!area)
        return {};
    if (VTQPDFEditImageArea* image = area->AsImageArea())
        return fromEngine(image->GetClipRect());
    if (area->IsTextArea() || area->IsPathArea())
        return fromEngine(area->GetFrame());
    return {};
}

// Makes a new wrapper on each call, so comparing its pointer with one already selected fails even
// when both hold the same engine area. The caller passes the bounds, which lets the wrapper carry
// the very rectangle that was hit. A record of no known kind gives null, where wrapEngineArea
// would make a plain area.
std::shared_ptr<TPDFEditArea> wrapEditAreaRecord(const std::shared_ptr<TPDFPage>& page, const TPDFEditAreaRecord& record,
                                                 const QRectF& bounds)
{
    std::shared_ptr<TPDFEditArea> area;
    if (record.text)
        area = std::make_shared<TPDFEditTextArea>();
    else if (record.image)
        area = std::make_shared<TPDFEditImageArea>();
    else if (record.path)
        area = std::make_shared<TPDFEditPathArea>();
    else
        return nullptr;
    area->setPage(page);
    area->setEditArea(record.area);
    area->setBounds(bounds);
    return area;
}

namespace {

// The cast of a null area gives null, so the test of `crop` also guards the calls on `area` after
// it.
bool inCropMode(const std::shared_ptr<TPDFEditArea>& area)
{
    const auto* crop = dynamic_cast<const TPDFEditCropArea*>(area.get());
    return crop && crop->isCropMode() && (area->IsImageArea() || area->IsPathArea());
}

QRectF cropRectOf(const std::shared_ptr<TPDFEditArea>& area)
{
    const auto* crop = dynamic_cast<const TPDFEditCropArea*>(area.get());
    return crop ? crop->cropRect() : QRectF();
}

}  // namespace

QPointF TPDFEditPageTextWidget::pagePointForWidgetPoint(const QPointF& point) const
{
    // Qt returns the identity for a transform that cannot be inverted, in which case the point
    // comes back unchanged.
    return pageTransform().inverted().map(point);
}

// Removes the zoom and nothing else: at zoom 2, (200, 100) becomes (100, 50). Page coordinates
// need pagePointForWidgetPoint.
QPointF TPDFEditPageTextWidget::viewPointForWidgetPoint(const QPointF& point) const { return point / zoom(); }

TPDFEditResizeHandle TPDFEditPageTextWidget::resizeHandleForPoint(const QPointF& point, const QRectF& bounds, double scale,
                                                                  bool isTextArea) const
{
    const auto settings = config();
    const double bw = settings ? settings->editingMouseSelectionBorderWidth() : 1;
    return TPDFEditGeometry::resizeHandleForPoint(point, bounds, scale, isTextArea, editAreaOffset(), bw);
}

QRectF TPDFEditPageTextWidget::editingAreaSelectionWithOutOffSetBounds() const
{
    // The first area seeds the result, so a null first entry gives an empty rectangle even when
    // others follow. Null entries later in the selection are merely skipped.
    TPDFView* view = pdfView();
    if (!view || view->editingAreas().empty() || !view->editingAreas().front())
        return {};
    QRectF united = view->editingAreas().front()->bounds();
    for (const auto& area : view->editingAreas())
        if (area)
            united = intersectionAndSetRect(area->bounds(), united);
    return united;
}

std::vector<QPointF> TPDFEditPageTextWidget::dragHoverPointsForRect(const QRectF& rect, const std::shared_ptr<TPDFPage>& page,
                                                                    TPDFEditResizeHandle handle) const
{
    return TPDFEditGeometry::dragHoverPointsForRect(rect, page ? page->bounds() : QRectF(), handle);
}

// Looks in three passes: selected areas in crop mode, then text and images, then paths. The first
// pass returns the selected wrapper itself, which keeps its crop state; the other two return a new
// wrapper.
TPDFEditPageTextView::Area TPDFEditPageTextWidget::editAreAtPoint(const QPointF& point)
{
    const auto shown = page();
    TPDFView* view = pdfView();
    if (!shown || !view || !isEditingPage(shown))
        return nullptr;
    const double s = zoom();
    // Crop handles are tried before anything else, so an area lying over them cannot take the
    // point. They are tested on the crop rectangle, which may differ from the area's bounds.
    for (const auto& area : view->editingAreas())
        if (area && area->page() == shown && inCropMode(area) &&
            resizeHandleForPoint(point, cropRectOf(area), s, false) != 0)
            return area;

    const double m = editAreaOffset();
    // A point hits an area only within its rectangle grown by the margin and the handles' reach.
    const std::vector<TPDFEditAreaRecord> records = editAreaRecords(shown, square(point, m + 5));
    const int64_t loaded = view->editingPDFLoadType();
    bool hit = false;
    // Walking back from the last record lets the later area in the engine's list win where several
    // overlap.
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (!record->text && !(record->image && record->clipKnown))
            continue;
        const QRectF R = record->text ? record->frame : record->clip;
        if (resizeHandleForPoint(point, grown(R, m), s, record->text) == 0)
            continue;
        // The search goes on after a hit on a kind that is not being edited. With only text loaded
        // (1), an image over a text area sets `hit`, and the text below is still returned; if only
        // a path lies below, the result is null.
        hit = true;
        // In the load type, bit 1 stands for text, 2 for images and 4 for paths, so 5 means text
        // and paths.
        if ((record->text && (loaded & 1)) || (!record->text && (loaded & 2)))
            return wrapEditAreaRecord(shown, *record, R);
    }
    // An area of a kind not being edited hides the paths beneath it.
    if (hit)
        return nullptr;
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (!record->path || !record->clipKnown)
            continue;
        if (resizeHandleForPoint(point, grown(record->clip, m), s, false) != 0 && (loaded & 4))
            return wrapEditAreaRecord(shown, *record, record->clip);
    }
    return nullptr;
}

// A plainer search than editAreAtPoint: it tests containment in the grown rectangle, without
// handles or crop mode, and goes by editingLoadType rather than editingPDFLoadType. One pass
// covers all three kinds, so an area whose kind is not loaded does not hide a path beneath it.
TPDFEditPageTextView::Area TPDFEditPageTextWidget::geteditAreaWithPoint(const QPointF& point)
{
    const auto shown = page();
    TPDFView* view = pdfView();
    if (!shown || !view)
        return nullptr;
    const double m = editAreaOffset();
    const int64_t loaded = view->editingLoadType();
    const std::vector<TPDFEditAreaRecord> records = editAreaRecords(shown, square(point, m));
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (record->image && !record->clipKnown)
            continue;
        // A path is tested on its frame here, while editAreAtPoint uses its clip. A record of no
        // known kind gets an empty rectangle and is never returned, since kindLoaded stays false
        // for it.
        const QRectF r = record->image ? record->clip : (record->text || record->path) ? record->frame : QRectF();
        const bool kindLoaded = (record->text && (loaded & 1)) || (record->image && (loaded & 2)) ||
                                (record->path && !record->text && !record->image && (loaded & 4));
        if (contains(grown(r, m), point) && kindLoaded)
            return wrapEditAreaRecord(shown, *record, r);
    }
    return nullptr;
}
