// The view's picture calls in content editing: each finds the visible editing cell of the page
// concerned and hands the call to its page editing view, which does the work.
#include "view/TPDFView.h"

#include "editing/model/TPDFEditArea.h"
#include "editing/view/TPDFEditBeep.h"

namespace {

// Result of getRotateWithEditImageArea when there is no page editing view to ask. It is 2 to the
// power 63, far outside any angle in degrees, so callers must compare against it before they use
// the result as a rotation.
constexpr double kNoRotation = 9223372036854775808.0;

// Passes a missing cell on as a null text view, so each call below needs one null test to cover a
// null page, a null area and a page that is not on screen.
TPDFEditPageTextView* textViewOf(TPDFEditPageView* cell) { return cell ? cell->pageTextView() : nullptr; }

}  // namespace

// Returns false without trying anything when the page is null or has no visible editing cell, so a
// page must be on screen before a picture can be placed on it.
bool TPDFView::createImagePath(const QString& path, const QRectF& rect, const std::shared_ptr<TPDFPage>& page)
{
    TPDFEditPageTextView* text = textViewOf(editPageViewShowingPage(page));
    return text && text->createImagePath(path, rect);
}

bool TPDFView::createEmptyImage(const QRectF& rect, const std::shared_ptr<TPDFPage>& page, const QImage& image)
{
    TPDFEditPageTextView* text = textViewOf(editPageViewShowingPage(page));
    // The text view takes the picture first and the rectangle second, the reverse of this method's
    // own order.
    return text && text->createImage(image, rect);
}

bool TPDFView::replaceEditImageArea(const std::shared_ptr<TPDFEditArea>& area, const QString& path)
{
    // The area calls find their cell through the area's own page, not the current page, so an area
    // on a page scrolled out of view gives false here.
    TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area));
    return text && text->replaceEditImageArea(area, path);
}

bool TPDFView::replaceEditImageArea(const std::shared_ptr<TPDFEditArea>& area, const QString& path, const QRectF& rect)
{
    TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area));
    return text && text->replaceEditImageArea(area, path, rect);
}

bool TPDFView::replaceEditImageArea(const std::shared_ptr<TPDFEditArea>& area, const QImage& image, const QRectF& rect)
{
    TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area));
    return text && text->replaceEditImageArea(area, image, rect);
}

void TPDFView::enterCropWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area)
{
    // There is no result to report failure: with a null area or a page that is not visible,
    // nothing happens and the caller is not told.
    if (TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area)))
        text->enterCropWithEditImageArea(area);
}

void TPDFView::exitCropWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area)
{
    if (TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area)))
        text->exitCropWithEditImageArea(area);
}

bool TPDFView::resetCropWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area)
{
    TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area));
    return text && text->resetCropWithEditImageArea(area);
}

void TPDFView::cropEditImageArea(const std::shared_ptr<TPDFEditArea>& area, const QRectF& bounds)
{
    if (TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area)))
        text->cropEditImageArea(area, bounds);
}

bool TPDFView::extractImageWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area, const QString& path)
{
    TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area));
    return text && text->extractImageWithEditImageArea(area, path);
}

bool TPDFView::horizontalMirrorWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area)
{
    TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area));
    return text && text->horizontalMirrorWithEditImageArea(area);
}

bool TPDFView::verticalMirrorWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area)
{
    TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area));
    return text && text->verticalMirrorWithEditImageArea(area);
}

double TPDFView::getRotateWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area)
{
    TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area));
    // The fallback keeps a missing view apart from a real rotation of 0.
    return text ? text->getRotateWithEditImageArea(area) : kNoRotation;
}

bool TPDFView::rotateWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area, double degrees)
{
    TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area));
    return text && text->rotateWithEditImageArea(area, degrees);
}

void TPDFView::scaleWithEditImageArea(const std::shared_ptr<TPDFEditArea>& area, double scaleX, double scaleY)
{
    // A null area is answered with a beep, while an area whose page is not visible is passed over
    // in silence below.
    if (!area) {
        TPDFEditBeep::beep();
        return;
    }
    if (TPDFEditPageTextView* text = textViewOf(currentEditPageViewWithEditingArea(area)))
        text->scaleWithEditImageArea(area, scaleX, scaleY);
}
