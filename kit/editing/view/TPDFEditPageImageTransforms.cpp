// Crop mode of image and path areas, applied crops, pictures written out, and the mirrors, turns
// and scales of a picture. Each change is one engine step with undo; the area's bounds are read
// back from the engine afterwards.
#include "editing/model/TPDFEditArea.h"
#include "editing/view/TPDFEditAreaRecords.h"
#include "editing/view/TPDFEditBeep.h"
#include "editing/view/TPDFEditGeometry.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFView.h"

#include "edit/VTQPDFEditArea.h"
#include "edit/VTQPDFEditImageArea.h"
#include "edit/VTQPDFEditPathArea.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using namespace TPDFEditGeometry;

namespace {

// Callers read the locals their task wrote as soon as this returns, so the task has to be finished
// by then.
void onEngine(const std::function<void()>& task) { CTaskQueueManager::sharedManager()->submitSyncTask(task); }

// The answer of getRotateWithEditImageArea when there is no rotation to report. It is 2 to the
// power 63, beyond the range of an int, so no angle read from the engine can equal it.
constexpr double kNoRotation = 9223372036854775808.0;

// Lets image and path areas share the crop functions below. The Image value also serves as the
// plain image test for extraction, transforms and reading the rotation.
enum class CropKind { Image, Path };

// Asks the wrapper for its kind, while engineKindIs asks the engine area behind it. Callers about
// to use the engine's image or path interface require both to agree.
bool kitKindIs(const std::shared_ptr<TPDFEditArea>& area, CropKind kind)
{
    return area && (kind == CropKind::Image ? area->IsImageArea() : area->IsPathArea());
}

bool engineKindIs(VTQPDFEditArea* area, CropKind kind)
{
    const TPDFEditAreaKinds kinds = editAreaKinds(area);
    return kind == CropKind::Image ? kinds.image : kinds.path;
}

// Null for a null area and for one whose class has no crop state.
TPDFEditCropArea* cropOf(const std::shared_ptr<TPDFEditArea>& area) { return dynamic_cast<TPDFEditCropArea*>(area.get()); }

// The engine image of an area that passes the kit and the engine image tests; null otherwise.
VTQPDFEditImageArea* engineImageOf(const std::shared_ptr<TPDFEditArea>& area)
{
    VTQPDFEditArea* engineArea = area ? area->editArea() : nullptr;
    if (!engineArea || !area->IsImageArea())
        return nullptr;
    VTQPDFEditImageArea* image = nullptr;
    onEngine([&] { image = engineArea->AsImageArea(); });
    return image;
}

}  // namespace

// --- crop mode ---

static void enterCrop(TPDFEditPageTextWidget* view, const std::shared_ptr<TPDFEditArea>& area, CropKind kind)
{
    // A page not being edited or a missing area beeps; an area of the wrong kind is ignored
    // without a sound. applyCrop keeps the same distinction.
    if (!isEditingPage(view->page()) || !area || !area->editArea()) {
        TPDFEditBeep::beep();
        return;
    }
    if (!kitKindIs(area, kind) || !engineKindIs(area->editArea(), kind))
        return;
    TPDFEditCropArea* crop = cropOf(area);
    crop->setIsCropMode(true);
    // The crop starts as the whole area. Only the wrapper holds this rectangle: the engine is not
    // changed, and there is nothing to undo, until a crop is applied.
    crop->setCropRect(area->bounds());
    view->update();
    TPDFView* pdfView = view->pdfView();
    // Told after the mode and rectangle are set, so the delegate can read both from the area.
    if (auto delegate = pdfView ? pdfView->delegate() : nullptr)
        delegate->PDFViewEditingCropBoundsDidChanged(pdfView, area);
}

void TPDFEditPageTextWidget::enterCropWithEditImageArea(const Area& area) { enterCrop(this, area, CropKind::Image); }
void TPDFEditPageTextWidget::enterCropWithEditPathArea(const Area& area) { enterCrop(this, area, CropKind::Path); }

static void exitCropOf(TPDFEditPageTextWidget* view, const std::shared_ptr<TPDFEditArea>& area, CropKind kind)
{
    TPDFView* pdfView = view->pdfView();
    TPDFEditCropArea* crop = cropOf(area);
    // Compares pointers, so another wrapper of the same engine area does not pass and gets the
    // beep.
    const bool first = pdfView && area && pdfView->editingArea() == area;
    if (!first || !crop || !crop->isCropMode() || !isEditingPage(view->page())) {
        TPDFEditBeep::beep();
        return;
    }
    if (!kitKindIs(area, kind))
        return;
    view->exitCrop(area);
}

void TPDFEditPageTextWidget::exitCropWithEditImageArea(const Area& area) { exitCropOf(this, area, CropKind::Image); }
void TPDFEditPageTextWidget::exitCropWithEditPathArea(const Area& area) { exitCropOf(this, area, CropKind::Path); }

static bool resetCrop(TPDFEditPageTextWidget* view, const std::shared_ptr<TPDFEditArea>& area, CropKind kind)
{
    TPDFView* pdfView = view->pdfView();
    if (!pdfView || !area)
        return false;
    // Any selected area may be reset, not just the one editingArea returns. Every refusal here is
    // a silent false, where leaving crop mode beeps.
    const auto& selection = pdfView->editingAreas();
    if (std::find(selection.begin(), selection.end(), area) == selection.end())
        return false;
    TPDFEditCropArea* crop = cropOf(area);
    if (!crop || !crop->isCropMode() || !kitKindIs(area, kind))
        return false;
    crop->setIsCropMode(true);
    // Drops what the user dragged: with bounds 100 wide and a crop narrowed to 60, the crop is 100
    // wide again. The area stays in crop mode.
    crop->setCropRect(area->bounds());
    view->update();
    return true;
}

bool TPDFEditPageTextWidget::resetCropWithEditImageArea(const Area& area) { return resetCrop(this, area, CropKind::Image); }
bool TPDFEditPageTextWidget::resetCropWithEditPathArea(const Area& area) { return resetCrop(this, area, CropKind::Path); }

// --- applied crops ---

// A picture's crop cuts its clip to the rectangle, and its bounds become what it shows; a
// path's crop sets its visible rectangle, and its bounds stay its frame. Either way the picture
// or path keeps all it holds, and the crop is one step to undo.
static void applyCrop(TPDFEditPageTextWidget* view, const std::shared_ptr<TPDFEditArea>& area, const QRectF& bounds,
                      CropKind kind)
{
    if (!isEditingPage(view->page()) || !area || !area->editArea()) {
        TPDFEditBeep::beep();
        return;
    }
    if (!kitKindIs(area, kind) || !engineKindIs(area->editArea(), kind))
        return;
    // A rectangle dragged leftwards or upwards can have negative sizes, so it is normalized before
    // conversion. One that toEngine cannot convert is refused before the engine is touched.
    std::optional<_VTQ_RECT> rect = toEngine(bounds.normalized());
    if (!rect) {
        TPDFEditBeep::beep();
        return;
    }
    VTQPDFEditArea* engineArea = area->editArea();
    // Calls the engine directly, so it must run inside onEngine, as both uses below do.
    const auto shownRect = [&] {
        return kind == CropKind::Image ? fromEngine(engineArea->AsImageArea()->GetClipRect())
                                       : fromEngine(engineArea->GetFrame());
    };
    QRectF old;
    // Has to be read before the crop, because the engine afterwards gives only the new rectangle,
    // and the redraw needs both.
    onEngine([&] { old = shownRect(); });
    onEngine([&] {
        if (kind == CropKind::Image)
            engineArea->AsImageArea()->CutWithRect(*rect, 1);
        else
            engineArea->AsPathArea()->SetClipRect(*rect, 1);
    });
    view->changeDocuemnt();
    QRectF now;
    onEngine([&] { now = shownRect(); });
    view->setNeedsDisplayPageRect(view->transformWithLastBounds(old, now, area));
    view->update();
}

void TPDFEditPageTextWidget::cropEditImageArea(const Area& area, const QRectF& bounds)
{
    applyCrop(this, area, bounds, CropKind::Image);
}

void TPDFEditPageTextWidget::cropEditPathArea(const Area& area, const QRectF& bounds)
{
    applyCrop(this, area, bounds, CropKind::Path);
}

// --- the picture written out ---

bool TPDFEditPageTextWidget::extractImageWithEditImageArea(const Area& area, const QString& path)
{
    if (path.isEmpty() || !area || !isEditingPage(page()))
        return false;
    // An existing file is never overwritten. The link is tested separately because exists()
    // follows links and answers false for one whose target is missing, though writing there would
    // go through the link.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return false;
    if (!area->IsImageArea() || !area->editArea() || !engineKindIs(area->editArea(), CropKind::Image))
        return false;
    VTQPDFEditImageArea* image = engineImageOf(area);
    bool hasPicture = false;
    onEngine([&] {
        // Fetched just to learn whether the area has a picture, and released at once; the file is
        // written by ExtractImage below.
        FPDF_BITMAP picture = image->GetImage();
        hasPicture = picture != nullptr;
        VTQPDFBitmap_Destroy(picture);
    });
    if (!hasPicture)
        return false;
    // The engine takes a narrow string, so the name is converted to the encoding Qt uses for file
    // names on this system.
    const std::string target = QFile::encodeName(path).toStdString();
    bool written = false;
    onEngine([&] { written = image->ExtractImage(target); });
    return written;
}

// --- mirrors, turns and scales ---

namespace {

enum class Transform { MirrorHorizontally, MirrorVertically, Rotate, Scale };

}  // namespace

// The shared path of all picture changes: check the area, take one engine step, then refresh the
// wrapper and the page. `a` is the angle for Rotate; Scale takes `a` and `b` as its horizontal and
// vertical factors; the mirrors use neither.
static bool transformImage(TPDFEditPageTextWidget* view, const std::shared_ptr<TPDFEditArea>& area, Transform what,
                           double a = 0, double b = 0)
{
    if (!isEditingPage(view->page()) || !area || !area->IsImageArea()) {
        TPDFEditBeep::beep();
        return false;
    }
    if (!area->editArea() || !engineKindIs(area->editArea(), CropKind::Image))
        return false;
    VTQPDFEditImageArea* image = engineImageOf(area);
    bool done = false;
    switch (what) {
    case Transform::MirrorHorizontally:
        onEngine([&] { done = image->HorizontalMirror(1); });
        break;
    case Transform::MirrorVertically:
        onEngine([&] { done = image->VerticalMirror(1); });
        break;
    case Transform::Rotate: {
        // NaN and infinity have no int value, so they are refused before the conversion. For
        // finite angles, -450.7 is cut to -450 and then to -90, and 1085.9 becomes 5.
        if (!std::isfinite(a))
            return false;
        // Whole degrees toward zero; whole turns are dropped first so that any angle fits.
        const int degrees = int(std::fmod(std::trunc(a), 360.0));
        onEngine([&] { done = image->Rotate(degrees, 1); });
        break;
    }
    case Transform::Scale: {
        // Tested after narrowing to float, since a factor such as 1e39 is finite as a double but
        // too large for a float.
        const float sx = float(a), sy = float(b);
        if (!std::isfinite(sx) || !std::isfinite(sy))
            return false;
        onEngine([&] { image->Scale(sx, sy, 1); });
        // No result is taken from Scale, so a scale with finite factors counts as done.
        done = true;
        break;
    }
    }
    // When the engine declines, the bounds stay as they were and no change is reported.
    if (!done)
        return false;
    // The change can move or resize what the picture shows, so the wrapper takes its bounds from
    // the engine. This comes before changeDocuemnt, so whoever is told of the change finds the new
    // bounds.
    QRectF clip;
    onEngine([&] { clip = fromEngine(image->GetClipRect()); });
    area->setBounds(clip);
    view->changeDocuemnt();
    view->setNeedsDisplayPage();
    return true;
}

bool TPDFEditPageTextWidget::horizontalMirrorWithEditImageArea(const Area& area)
{
    return transformImage(this, area, Transform::MirrorHorizontally);
}

bool TPDFEditPageTextWidget::verticalMirrorWithEditImageArea(const Area& area)
{
    return transformImage(this, area, Transform::MirrorVertically);
}

// The fraction of a degree is dropped. False means nothing was turned, whether the area, the angle
// or the engine was the reason.
bool TPDFEditPageTextWidget::rotateWithEditImageArea(const Area& area, double degrees)
{
    return transformImage(this, area, Transform::Rotate, degrees);
}

// The result is dropped: a caller hears a beep for a page not being edited or an area that is no
// image, but gets no sign that a factor was refused.
void TPDFEditPageTextWidget::scaleWithEditImageArea(const Area& area, double scaleX, double scaleY)
{
    transformImage(this, area, Transform::Scale, scaleX, scaleY);
}

// Gives the engine's whole degrees as a double. Callers must check for kNoRotation before
// calculating with the answer, because zero is a valid rotation and not a sign of failure.
double TPDFEditPageTextWidget::getRotateWithEditImageArea(const Area& area)
{
    if (!isEditingPage(page()) || !area || !area->IsImageArea()) {
        TPDFEditBeep::beep();
        return kNoRotation;
    }
    if (!area->editArea() || !engineKindIs(area->editArea(), CropKind::Image))
        return kNoRotation;
    VTQPDFEditImageArea* image = engineImageOf(area);
    int degrees = 0;
    onEngine([&] { degrees = image->GetRotate(); });
    return double(degrees);
}
