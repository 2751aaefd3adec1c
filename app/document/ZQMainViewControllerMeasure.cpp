// The tab's floating measurement windows, which one shows for the tool and the selection, and
// the measurement settings sheet.

#include "document/ZQMainViewController.h"

#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFPolygonAnnotation.h"
#include "annotations/TPDFPolylineAnnotation.h"
#include "panels/CAreaMeasureInfoWindowController.h"
#include "panels/CDistanceMeasureInfoWindowController.h"
#include "panels/CDistanceSettingWindowController.h"
#include "panels/CPerimeterMeasureInfoWindowController.h"
#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "tabs/HBTabContents.h"
#include "tabs/HBTabNotifications.h"
#include "toolbar/ZQRightSideController.h"

namespace {

// The windows are shown under these two tools only; with another one
// showMeasureFloatingWindowsIfNeed leaves them all hidden.
constexpr int64_t kToolSelectText = 0;
constexpr int64_t kToolAnnotate = 4;

}  // namespace

// The settings sheet's report: after OK the fitting window comes back.
struct ZQMeasureSettingAnswers : CDistanceSettingWindowControllerDelegate {
    // Keeps a plain reference to the tab, so it must not outlive it. The tab holds the object in
    // m_measureSettingAnswers.
    explicit ZQMeasureSettingAnswers(ZQMainViewController& tab) : m_tab(tab) {}
    void distanceSettingWindowControllerDidUpdate(CDistanceSettingWindowController*) override
    {
        m_tab.showMeasureFloatingWindowsIfNeed();
    }

private:
    ZQMainViewController& m_tab;
};

namespace {

void attach(CMeasureInfoWindowController* info, QWidget* documentWindow, ZQRightSideController* right,
            const ZQPDFViewManager& state)
{
    if (!info || !documentWindow)
        return;
    // The inset keeps the window clear of the right panel: with a shown panel 240 wide it is 240,
    // and with a hidden or missing panel it is 0.
    const int inset = state.showRightSide() && right ? right->width() : 0;
    info->attachTo(documentWindow, inset);
}

void detach(CMeasureInfoWindowController* info)
{
    // Accepts a null controller, as the windows do not exist before refreshMeasureInfo has run,
    // and leaves alone one that is not attached.
    if (info && info->isWindowLoaded() && info->isAttached())
        info->hideFloatingWindow();
}

// Choosing the window to show starts from none; the tab's own hide is the one its callers ask for.
void detachAll(CMeasureInfoWindowController* distance, CMeasureInfoWindowController* perimeter,
               CMeasureInfoWindowController* area)
{
    detach(distance);
    detach(perimeter);
    detach(area);
}

}  // namespace

// Creates the three controllers and the tab observer on the first call and keeps them for later
// ones. Until then the show methods find null and return without showing anything.
void ZQMainViewController::refreshMeasureInfo(bool reloadPanel)
{
    if (!m_distanceMeasureInfoWindowController)
        m_distanceMeasureInfoWindowController = std::make_shared<CDistanceMeasureInfoWindowController>();
    if (!m_perimeterMeasureInfoWindowController)
        m_perimeterMeasureInfoWindowController = std::make_shared<CPerimeterMeasureInfoWindowController>();
    if (!m_areaMeasureInfoWindowController)
        m_areaMeasureInfoWindowController = std::make_shared<CAreaMeasureInfoWindowController>();
    // Registered once for each tab, as repeated calls would otherwise add further observers and
    // show the window several times.
    if (!m_measureTabObserver) {
        // Back on this tab, its window comes back.
        auto token = std::make_shared<orlo::ObserverToken>(orlo::NotificationCenter::defaultCenter().addObserver(
            HBTabNotifications::HBTabSelectedNotification, nullptr, [this](const orlo::Notification& n) {
                const auto contents = n.userInfo.value(HBTabNotifications::HBTabNewContentsUserInfoKey)
                                          .value<std::shared_ptr<HBTabContents>>();
                // The notification also arrives when another tab is selected, so only the one that
                // names this controller is acted on.
                if (contents && contents->mainViewController() == this)
                    showMeasureFloatingWindowsIfNeed();
            }));
        m_measureTabObserver = token;
    }
    showMeasureFloatingWindowsIfNeed(reloadPanel);
}

void ZQMainViewController::hideMeasureFloatingWindows()
{
    detachAll(m_distanceMeasureInfoWindowController.get(), m_perimeterMeasureInfoWindowController.get(),
              m_areaMeasureInfoWindowController.get());
}

void ZQMainViewController::showDistanceMeasureWindow()
{
    // The other two windows go first, even if this one turns out not to exist, so that two kinds
    // are never left side by side. The page view is set before reloadData(), which fills the
    // window from the current state.
    detach(m_perimeterMeasureInfoWindowController.get());
    detach(m_areaMeasureInfoWindowController.get());
    CDistanceMeasureInfoWindowController* info = m_distanceMeasureInfoWindowController.get();
    if (!info)
        return;
    info->pdfView = listView();
    attach(info, view()->window(), m_rightSideController, *m_viewManager);
    info->reloadData();
}

void ZQMainViewController::showPerimeterMeasureWindow()
{
    detach(m_distanceMeasureInfoWindowController.get());
    detach(m_areaMeasureInfoWindowController.get());
    CPerimeterMeasureInfoWindowController* info = m_perimeterMeasureInfoWindowController.get();
    if (!info)
        return;
    info->pdfView = listView();
    attach(info, view()->window(), m_rightSideController, *m_viewManager);
    info->reloadData();
}

void ZQMainViewController::showAreaMeasureWindow()
{
    detach(m_distanceMeasureInfoWindowController.get());
    detach(m_perimeterMeasureInfoWindowController.get());
    CAreaMeasureInfoWindowController* info = m_areaMeasureInfoWindowController.get();
    if (!info)
        return;
    TPDFListView* pages = listView();
    info->pdfView = pages;
    // This window serves both the rectangle and the polygon tool, so it is also told the current
    // annotation type. Without a page view there is none to give.
    info->annotationType = pages ? std::optional<int64_t>(pages->annotationType()) : std::nullopt;
    attach(info, view()->window(), m_rightSideController, *m_viewManager);
    info->reloadData();
}

// Hides everything first and then picks at most one window, so each early return leaves none on
// screen. A selected annotation decides before the chosen tool does.
void ZQMainViewController::showMeasureFloatingWindowsIfNeed(bool reloadPanel)
{
    detachAll(m_distanceMeasureInfoWindowController.get(), m_perimeterMeasureInfoWindowController.get(),
              m_areaMeasureInfoWindowController.get());
    TPDFListView* pages = listView();
    if (!pages || (pages->toolMode() != kToolSelectText && pages->toolMode() != kToolAnnotate))
        return;
    if (reloadPanel && m_rightSideController)
        m_rightSideController->reloadData();
    const std::shared_ptr<TPDFAnnotation> active = pages->activeAnnotation();
    // The casts give null when nothing is selected, so all three tests fail and the tool decides.
    // Polyline and polygon annotations bring their window whatever they are used for.
    if (std::dynamic_pointer_cast<TPDFPolylineAnnotation>(active))
        return showPerimeterMeasureWindow();
    if (std::dynamic_pointer_cast<TPDFPolygonAnnotation>(active))
        return showAreaMeasureWindow();
    // A line counts only if it is a measurement. A plain line falls through to the switch, so with
    // the distance tool chosen the distance window still appears.
    if (const auto line = std::dynamic_pointer_cast<TPDFLineAnnotation>(active); line && line->isMeasure())
        return showDistanceMeasureWindow();
    // Rectangle and polygon share the area window. A tool that does not measure reaches the
    // default and leaves all the windows hidden.
    switch (pages->annotationType()) {
    case kCAnnotationTypeMeasureRectangle:
    case kCAnnotationTypePolygon: return showAreaMeasureWindow();
    case kCAnnotationTypeMeasureDistance: return showDistanceMeasureWindow();
    case kCAnnotationTypePolyline: return showPerimeterMeasureWindow();
    default: break;
    }
}

// A shown window is only refreshed in place, without being hidden and attached again. If none is
// shown, the existence of the distance controller serves as the sign that refreshMeasureInfo has
// set up all three.
void ZQMainViewController::reloadMeasureFloatingWindows(const std::shared_ptr<TPDFAnnotation>& annotation)
{
    // The casts bring the three types to their common base, which a braced list needs. Stopping at
    // the first attached window is enough, because the show methods keep at most one attached.
    for (CMeasureInfoWindowController* info :
         {static_cast<CMeasureInfoWindowController*>(m_distanceMeasureInfoWindowController.get()),
          static_cast<CMeasureInfoWindowController*>(m_perimeterMeasureInfoWindowController.get()),
          static_cast<CMeasureInfoWindowController*>(m_areaMeasureInfoWindowController.get())})
        if (info && info->isAttached()) {
            info->reloadData();
            return;
        }
    // None shown yet: a measurement being drawn or changed brings its window.
    if (annotation && m_distanceMeasureInfoWindowController)
        showMeasureFloatingWindowsIfNeed();
}

void ZQMainViewController::showMeasureSettingWindow()
{
    detach(m_distanceMeasureInfoWindowController.get());
    TPDFListView* pages = listView();
    // One answers object is made and reused for each later sheet. The sheet gets only a raw
    // pointer to it, so the tab has to keep it alive.
    if (!m_measureSettingAnswers)
        m_measureSettingAnswers = std::make_shared<ZQMeasureSettingAnswers>(*this);
    auto sheet = std::make_shared<CDistanceSettingWindowController>();
    sheet->pdfView = pages;
    sheet->annotationType = pages ? std::optional<int64_t>(pages->annotationType()) : std::nullopt;
    sheet->delegate = m_measureSettingAnswers.get();
    // The member keeps the sheet alive after this method returns, and a later call replaces it
    // with a new one.
    m_measureSettingWindowController = sheet;
    // The completion handler is empty because the result arrives through the delegate, which
    // brings the fitting window back.
    sheet->own_beginSheetModalFor(view()->window(), [](const std::optional<QString>&) {});
}
