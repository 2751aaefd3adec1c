// The page view's commands for page turning, layout, zoom and hiding annotations, as the page's
// context menu and the application's menus send them. The physical size shows one page point as
// one typographic point (1/72 inch) on the screen that shows the view.
#include "pdfview/TPDFListView.h"

#include "page/TPDFPage.h"

#include <QAction>
#include <QScreen>
#include <QWindow>

namespace {

// The mode is stored before the layout runs, and the notification goes last, so it announces pages
// already laid out in the new mode.
void setDisplayModeAndTell(TPDFListView& view, int64_t mode)
{
    view.setDisplayViewMode(mode);
    view.layoutDocumentView();
    orlo::NotificationCenter::defaultCenter().postToMain(TPDFListView::kDisplayModeChangeNotification, &view);
}

}  // namespace

void TPDFListView::PreviousPageAction(QAction* sender)
{
    if (!canGoToPreviousPage())
        return;
    if (sender)
        sender->setEnabled(true);
    goToPreviousPage();
}

void TPDFListView::NextPageAction(QAction* sender)
{
    if (!canGoToNextPage())
        return;
    if (sender)
        sender->setEnabled(true);
    goToNextPage();
}

void TPDFListView::menuItemClick_SinglePage() { setDisplayModeAndTell(*this, 0); }
void TPDFListView::menuItemClick_SinglePagesContinuous() { setDisplayModeAndTell(*this, 1); }
void TPDFListView::menuItemClick_TwoPages() { setDisplayModeAndTell(*this, 2); }
void TPDFListView::menuItemClick_TwoPagesContinuous() { setDisplayModeAndTell(*this, 3); }

void TPDFListView::menuItemClick_BookMode()
{
    setDisplayTwoUp(true);
    setDisplaysAsBook(true);
    layoutDocumentView();
}

void TPDFListView::menuItemClick_FitWidth() { setAutoScales(!autoScales()); }
void TPDFListView::menuItemClick_AutomaticallyResize() { setAutoScales(!autoScales()); }

void TPDFListView::menuItemClick_ActualSize()
{
    // At exactly 1.0 the command changes nothing, and automatic scaling stays as it is.
    if (scaleFactor() == 1.0)
        return;
    setScaleFactor(1.0);
    setAutoScales(false);
}

void TPDFListView::menuItemClick_FitPage()
{
    const auto page = currentPage();
    if (!page)
        return;
    const double pageHeight = page->boundsForBox(displayBox()).height();
    if (pageHeight <= 0)
        return;
    // Fits the height alone: a view 900 high and a page 792 points high give a scale of about
    // 1.136. A wide page may then reach past the sides of the view.
    setScaleFactor(height() / pageHeight);
    setAutoScales(false);
}

void TPDFListView::menuItemClick_ZoomIn() { zoomIn(); }
void TPDFListView::menuItemClick_ZoomOut() { zoomOut(); }

void TPDFListView::doZoomToAutoSelection()
{
    const QRectF area = currentSelectionRect();
    const auto page = currentPage();
    if (area.isEmpty() || !page)
        return;
    zoomToRect(area, page);
}

void TPDFListView::zoomToPhysicalSize() { setPhysicalScaleFactor(1.0); }

// Inverse of physicalScaleFactor(): with a screen ratio of 0.75, asking for 1.0 sets a scale
// factor of about 1.333, and reading it back multiplies by 0.75 to give 1.0 again.
void TPDFListView::setPhysicalScaleFactor(double factor)
{
    setScaleFactor(factor / screenRatio());
}

double TPDFListView::physicalScaleFactor() const { return scaleFactor() * screenRatio(); }

void TPDFListView::menuItemClick_HidenorShowNote() { setHideNotes(!hideNotes()); }

// Typographic points the screen really spans, divided by the points it claims. A screen 508 mm
// wide is 20 inches, or 1440 typographic points; if it reports 1920 points at backing 2 and
// resolution 144, the ratio is about 0.75. Unusable measurements give 1.0, which keeps the
// division in setPhysicalScaleFactor() defined.
double TPDFListView::screenRatio(double physicalWidthMm, double resolution, double backingScale, double pointsWide)
{
    if (physicalWidthMm == 0)
        return 1.0;
    const float millimetresPerInch = 25.4f;
    if (backingScale <= 0)
        backingScale = 1;
    if (pointsWide <= 0 || resolution <= 0)
        return 1.0;
    return physicalWidthMm * resolution / (backingScale * pointsWide * double(millimetresPerInch));
}

double TPDFListView::screenRatio() const
{
    // Before the widget has a native window there is no handle and so no screen; physical and
    // ordinary scale are then the same.
    const QWindow* shown = window() ? window()->windowHandle() : nullptr;
    const QScreen* screen = shown ? shown->screen() : nullptr;
    if (!screen)
        return 1.0;
    // The screen's width in points; its resolution 72 dots an inch per device pixel of a point.
    const double backing = screen->devicePixelRatio();
    // The backing factor is in both the resolution and the divisor and cancels out, so the ratio
    // depends on the width in millimetres and in points.
    return screenRatio(screen->physicalSize().width(), 72.0 * backing, backing, screen->geometry().width());
}
