// The tab's panes around its page view: the sidebar strip and the left pane, the right panel,
// the display pane, the split of the page view with a second document and the page-number bar,
// with the answers the tab gives as delegate of all of them.

#include "document/ZQMainViewController.h"

#include "ai/AIChatInfoModel.h"
#include "ai/AINewConfigController.h"
#include "ai/AITipIconView.h"
#include "ai/AITypeChooseView.h"
#include "ocr/panels/ZQExtractTextController.h"
#include "pages/ZQCropModeHost.h"
#include "pages/ZQNPageEditViewController.h"

#include "editing/model/TPDFEditArea.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "contentedit/ZQContentEditCallbacks.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQSplitPDFViewController.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQPageNumberPromptView.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "popbar/ZQAnnotationPopCallbacks.h"
#include "preferences/UserDefaults.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "sidebar/ZQPDFSideBarController.h"
#include "stamps/ZQSignatureManager.h"
#include "toolbar/ZQNDisplayViewController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "document/ZQPropertyPanels.h"
#include "toolbar/ZQRightSideController.h"
#include "view/TPDFScrollView.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>
#include <algorithm>
#include <cmath>
#include <vector>
#include <set>

namespace {
orlo::SettingsStore& settings()
{
    return orlo::SettingsStore::standard();
}

// Guide numbers handed to showGuideInfoWindow when the search pane opens and when the right panel
// reports its content with a rectangle.
constexpr int kGuideSidebarSearch = 16;
constexpr int kGuideCustomColor = 12;

// A splitter whose handles follow the tab's limits while they are dragged: QSplitter asks
// nothing while a handle moves, so the limits are set as the panes' size bounds.
class ZQContentSplitter : public QSplitter {
public:
    using QSplitter::QSplitter;
};

// A bare pane whose single layout has no margins, so its content fills it. putInto depends on that
// layout being there.
QWidget* filledPane(QWidget* parent = nullptr)
{
    auto* pane = new QWidget(parent);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return pane;
}

// `showLater` leaves the show to the event loop: a page view binds its document when first
// shown, and whoever set it up listens for the load report once the set-up has returned.
void putInto(QWidget* pane, QWidget* child, bool showLater = false)
{
    // A child already laid out in this pane is left alone, hidden or not. Both tests are needed,
    // since a widget can have the pane as its parent without being in its layout. The pane must
    // have a layout, as those from filledPane do.
    if (child->parentWidget() == pane && pane->layout()->indexOf(child) >= 0)
        return;
    // Changing a widget's parent hides it, which is why a show has to follow below.
    if (child->parentWidget() != pane)
        child->setParent(pane);
    pane->layout()->addWidget(child);
    // Laid out before it shows: a page view binds its document when first shown and fits the
    // pages to the size it has then.
    std::vector<QLayout*> layouts;
    // Layouts are gathered from the pane up to its window and activated in the reverse order,
    // outermost first. Each one then divides a size its own parent has already settled.
    for (QWidget* widget = pane; widget; widget = widget->parentWidget())
        if (widget->layout())
            layouts.push_back(widget->layout());
    for (auto layout = layouts.rbegin(); layout != layouts.rend(); ++layout)
        (*layout)->activate();
    if (!showLater) {
        child->show();
        return;
    }
    // The child is the timer's context, so its deletion cancels the call. The parent is tested
    // because a widget that was taken out of its pane meanwhile would otherwise appear as a window
    // of its own.
    QPointer<QWidget> shown = child;
    QTimer::singleShot(0, child, [shown] {
        if (shown && shown->parentWidget())
            shown->show();
    });
}
}  // namespace

// The reports of the strip, the panes, the split view and the page views, passed to the tab.
class ZQMainPanesDelegate : public QObject,
                            public ZQPDFSideBarControllerDelegate,
                            public ZQNLeftSideViewControllerDelegate,
                            public ZQRightSideControllerDelegate,
                            public ZQNDisplayViewControllerDelegate,
                            public ZQSplitPDFViewControllerDelegate,
                            public ZQPageNumberPromptViewDelegate {
public:
    // Holds the tab by reference and is owned by it, so it must not outlive the tab. It also
    // serves as context for the tab's splitter connections and delayed calls, which end when it is
    // destroyed.
    explicit ZQMainPanesDelegate(ZQMainViewController& tab) : m_tab(tab) {}

    // Missing information becomes an empty map. addBookmarkForLeftC then finds no "result" and
    // shows no notice, but still lays out the pages.
    void addBookmarkForLeftCWithController(ZQNLeftSideViewController*, const std::shared_ptr<TPDFBookmark>&,
                                           const std::optional<QVariantMap>& info) override
    {
        m_tab.addBookmarkForLeftC(info.value_or(QVariantMap()));
    }
    void enterPageEditLeftSideViewControllerWithLeftSideViewController(ZQNLeftSideViewController*) override
    {
        m_tab.enterPageEditFromSidebar();
    }
    ZQNThumbnailBaseViewController* organiserLeftSideViewController(ZQNLeftSideViewController*) override
    {
        return m_tab.thumbnailPaneOrganiser();
    }
    // The pane is closed before the strip is reloaded.
    void leftSideViewControllerSignatureListDidClose(ZQNLeftSideViewController*) override
    {
        m_tab.closeLeftSidePane();
        m_tab.reloadSideBar();
    }
    void leftSideViewControllerWithAnnotationListControllerDidSelectedChanged(ZQNLeftSideViewController*) override
    {
        m_tab.leftSideViewControllerWithAnnotationListControllerDidSelectedChanged();
    }
    void leftSideViewControllerWithAnnotationListControllerDidInfoUpdated(ZQNLeftSideViewController*) override
    {
        m_tab.recordIsPDFDocumentEdited();
    }
    std::optional<bool> thumnailViewControllerIsNoSupportRotatePageWithThumnailViewController(ZQNLeftSideViewController*) override
    {
        return m_tab.thumnailViewControllerIsNoSupportRotatePage();
    }
    void changeSelectePageLeftSideViewControllerWithLeftSideViewController(ZQNLeftSideViewController*, int64_t pageIndex) override
    {
        m_tab.changeSelectePageLeftSideViewController(pageIndex);
    }

    // The answer is true once the tab has been told, whatever the tab made of the new type.
    bool zqPDFSideBarControllerDidSidebarTypeUpdated(ZQPDFSideBarController*) override
    {
        m_tab.zqPDFSideBarControllerDidSidebarTypeUpdated();
        return true;
    }
    bool zqPDFSideBarControllerDidGotoPage(ZQPDFSideBarController*, int64_t pageIndex) override
    {
        m_tab.zqPDFSideBarControllerDidGotoPage(pageIndex);
        return true;
    }
    void zqRightSideControllerOCRShowTypeChange(ZQRightSideController*, int64_t showType) override
    {
        m_tab.zqRightSideControllerOCRShowTypeChange(showType);
    }
    // The report with a rectangle can bring up the custom-colour guide at that place; the overload
    // without one goes to a separate method of the tab.
    bool zqRightSideControllerDidContendVCUpdated(ZQRightSideController*, const QRectF& rect) override
    {
        m_tab.zqRightSideControllerDidContendVCUpdated(rect);
        return true;
    }
    bool zqRightSideControllerDidContendVCUpdated(ZQRightSideController*) override
    {
        m_tab.zqRightSideControllerDidContendVCUpdated();
        return true;
    }
    void zqRightSideControllerShowMeasureSetting(ZQRightSideController*) override { m_tab.showMeasureSettingWindow(); }
    void zqRightSideControllerDidAnnotationInfoUpdated(ZQRightSideController*) override
    {
        m_tab.zqRightSideControllerDidAnnotationInfoUpdated();
    }
    void zqRightSideControllerRotateLeft(const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations, TPDFListView* view) override
    {
        m_tab.zqRightSideControllerRotateLeft(annotations, view);
    }
    void zqRightSideControllerRotateRight(const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations, TPDFListView* view) override
    {
        m_tab.zqRightSideControllerRotateRight(annotations, view);
    }
    void displayViewControllerDidDisplayModeChanged(ZQNDisplayViewController*) override
    {
        m_tab.displayViewControllerDidDisplayModeChanged();
    }
    void displayViewControllerDidReadModeUpdated(ZQNDisplayViewController*) override
    {
        m_tab.displayViewControllerDidReadModeUpdated();
    }
    void displayViewControllerDidSplitModeChanged(ZQNDisplayViewController*) override
    {
        m_tab.displayViewControllerDidSplitModeChanged();
    }
    void displayViewControllerDidSplitFileChanged(ZQNDisplayViewController*) override
    {
        m_tab.displayViewControllerDidSplitFileChanged();
    }
    void displayViewControllerDidToolbarStateChanged(ZQNDisplayViewController*) override
    {
        m_tab.displayViewControllerDidToolbarStateChanged();
    }
    void splitPDFViewControllerDidUpdateFilePath(ZQSplitPDFViewController*) override
    {
        m_tab.splitPDFViewControllerDidUpdateFilePath();
    }
    void splitPDFViewControllerDidUpdatePDFScale(ZQSplitPDFViewController*) override
    {
        m_tab.splitPDFViewControllerDidUpdatePDFScale();
    }
    void splitPDFViewControllerDidUpdatePDFPageIndex(ZQSplitPDFViewController*) override
    {
        m_tab.splitPDFViewControllerDidUpdatePDFPageIndex();
    }
    void pageNumberPromptDidUpdateScaleFinish(ZQPageNumberPromptView*) override { m_tab.pageNumberPromptDidUpdateScaleFinish(); }

    // The page-number bar stays centred at the bottom of the page view.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt reports a resize after the new size is in force, so the view's own measures can be
        // used. In a view of 1000 by 800, a bar of 200 by 40 goes to x 500 - 100 = 400 and y 800 -
        // 20 - 40 = 740. The filter is put on the page view by setUpPDFPageNumberToolbar.
        if (event->type() == QEvent::Resize && watched == m_tab.listView()) {
            if (ZQPageNumberPromptView* bar = m_tab.pageNumberToolbar()) {
                auto* view = static_cast<QWidget*>(watched);
                bar->move(view->width() / 2 - bar->width() / 2, view->height() - 20 - bar->height());
            }
        }
        // A change of the window's size moves no handle and so gives no splitterMoved; it reaches
        // the tab through this filter instead.
        if (event->type() == QEvent::Resize && watched == m_tab.infoContendSplitView())
            m_tab.splitViewDidResizeSubviews(m_tab.infoContendSplitView());
        // The filter only watches: returning false lets the widget handle its own events.
        return false;
    }

private:
    ZQMainViewController& m_tab;
};

// --- the panes ---

QWidget* ZQMainViewController::bottomContendBox() const
{
    return m_bottomContendBox;
}

QWidget* ZQMainViewController::sidebarBox() const
{
    return m_sidebarBox;
}

QSplitter* ZQMainViewController::infoContendSplitView() const
{
    return m_infoContendSplitView;
}

QWidget* ZQMainViewController::infoSplitLeftView() const
{
    return m_infoSplitLeftView;
}

QWidget* ZQMainViewController::infoSplitCenterView() const
{
    return m_infoSplitCenterView;
}

QWidget* ZQMainViewController::infoSplitRightView() const
{
    return m_infoSplitRightView;
}

QWidget* ZQMainViewController::infoSplitCenterSubView() const
{
    return m_infoSplitCenterSubView;
}

QSplitter* ZQMainViewController::pdfSplitView() const
{
    return m_pdfSplitView;
}

QWidget* ZQMainViewController::pdfSplitTopView() const
{
    return m_pdfSplitTopView;
}

QWidget* ZQMainViewController::pdfSplitBottomView() const
{
    return m_pdfSplitBottomView;
}

ZQPDFSideBarController* ZQMainViewController::sideBarController() const
{
    return m_sideBarController;
}

ZQNLeftSideViewController* ZQMainViewController::botaViewController() const
{
    return m_botaViewController;
}

ZQRightSideController* ZQMainViewController::rightSideController() const
{
    return m_rightSideController;
}

ZQNDisplayViewController* ZQMainViewController::displaySettingController() const
{
    return m_displaySettingController;
}

ZQSplitPDFViewController* ZQMainViewController::splitPDFController() const
{
    return m_splitPDFController;
}

ZQPageNumberPromptView* ZQMainViewController::pageNumberToolbar() const
{
    return m_pageNumberToolbar;
}

// --- building ------------------------------------------------------------------------------------

void ZQMainViewController::buildPanes()
{
    // Builds the fixed tree of widgets: the strip at the left, then a splitter with the left pane,
    // the centre and the right pane. The controllers that fill the side panes are made later, when
    // a pane is needed. Wiring comes after the tree, because setUpSplitView and initSideBar use
    // widgets made here.
    QWidget* host = m_view;
    auto* layout = qobject_cast<QVBoxLayout*>(host->layout());
    if (!layout) {
        layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // Made before the widgets it serves, since the wiring at the end hands it out as delegate,
    // event filter and connection context.
    m_panesDelegate = std::make_unique<ZQMainPanesDelegate>(*this);
    m_bottomContendBox = new QWidget(host);
    m_bottomContendBox->setObjectName(QStringLiteral("bottomContendBox"));
    auto* row = new QHBoxLayout(m_bottomContendBox);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebarBox = filledPane(m_bottomContendBox);
    m_sidebarBox->setObjectName(QStringLiteral("sidebarBox"));
    m_sidebarBox->setFixedWidth(ZQPDFSideBarController::kStripWidth);
    row->addWidget(m_sidebarBox);
    // Remembers how much room the strip takes at the left; updatePDFDisplaySettingView sets it to
    // 0 while the display pane hides the strip.
    m_infoSplitViewLeftConst = ZQPDFSideBarController::kStripWidth;

    m_infoContendSplitView = new ZQContentSplitter(Qt::Horizontal, m_bottomContendBox);
    m_infoContendSplitView->setObjectName(QStringLiteral("infoContendSplitView"));
    // The stretch factor gives the splitter all the width beside the strip, whose own width is
    // fixed.
    row->addWidget(m_infoContendSplitView, 1);
    m_infoSplitLeftView = filledPane();
    m_infoSplitLeftView->setObjectName(QStringLiteral("infoSplitLeftView"));
    m_infoSplitCenterView = new QWidget;
    m_infoSplitCenterView->setObjectName(QStringLiteral("infoSplitCenterView"));
    m_infoSplitRightView = filledPane();
    m_infoSplitRightView->setObjectName(QStringLiteral("infoSplitRightView"));
    // The order of these three calls fixes the indices used throughout: 0 for the left pane, 1 for
    // the centre and 2 for the right. The panes were made without a parent, and the splitter
    // becomes it here.
    m_infoContendSplitView->addWidget(m_infoSplitLeftView);
    m_infoContendSplitView->addWidget(m_infoSplitCenterView);
    m_infoContendSplitView->addWidget(m_infoSplitRightView);

    // The centre: the plain page area, or the split of the page view and the second document.
    auto* centre = new QVBoxLayout(m_infoSplitCenterView);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    // The plain area and the split share the centre's layout, and one of them is hidden at a time.
    // reloadPDFSplitInfo swaps them and moves the page view across.
    m_infoSplitCenterSubView = filledPane(m_infoSplitCenterView);
    m_infoSplitCenterSubView->setObjectName(QStringLiteral("infoSplitCenterSubView"));
    centre->addWidget(m_infoSplitCenterSubView);
    m_pdfSplitView = new QSplitter(Qt::Vertical, m_infoSplitCenterView);
    m_pdfSplitView->setObjectName(QStringLiteral("pdfSplitView"));
    // Neither half of the split can be dragged away to nothing; the split ends through the view's
    // split mode.
    m_pdfSplitView->setChildrenCollapsible(false);
    m_pdfSplitTopView = filledPane();
    m_pdfSplitBottomView = filledPane();
    m_pdfSplitView->addWidget(m_pdfSplitTopView);
    m_pdfSplitView->addWidget(m_pdfSplitBottomView);
    m_pdfSplitView->hide();
    centre->addWidget(m_pdfSplitView);
    layout->addWidget(m_bottomContendBox, 1);

    setUpSplitView();
    initSideBar();
    observeLiveScrolls();
    // Both panes start closed.
    m_infoContendSplitView->setSizes({0, 1000, 0});
}

void ZQMainViewController::setUpSplitView()
{
    for (QSplitter* split : {m_infoContendSplitView.data(), m_pdfSplitView.data()}) {
        if (!split)
            continue;
        // The dividers are not drawn; a double click on them collapses nothing (QSplitter never
        // does).
        split->setHandleWidth(splitViewShouldHideDivider(split) ? 1 : 5);
        split->setStyleSheet(QStringLiteral("QSplitter::handle { background: transparent; }"));
        split->setAutoFillBackground(false);
    }
    QSplitter* content = m_infoContendSplitView;
    // Only the side panes collapse; the centre takes every change of the window's width.
    content->setCollapsible(0, true);
    content->setCollapsible(1, false);
    content->setCollapsible(2, true);
    content->setStretchFactor(0, 0);
    content->setStretchFactor(1, 1);
    content->setStretchFactor(2, 0);
    // With a minimum width and leave to collapse, a side pane is either closed at 0 or at least
    // kSidePaneWidth wide, with nothing in between.
    m_infoSplitLeftView->setMinimumWidth(kSidePaneWidth);
    m_infoSplitRightView->setMinimumWidth(kSidePaneWidth);
    // splitterMoved comes when a handle is dragged. Sizes set from code do not raise it, so
    // setDividerPosition makes the same call itself.
    QObject::connect(content, &QSplitter::splitterMoved, m_panesDelegate.get(),
                     [this](int, int) { splitViewDidResizeSubviews(m_infoContendSplitView); });
    QObject::connect(m_pdfSplitView.data(), &QSplitter::splitterMoved, m_panesDelegate.get(),
                     [this](int, int) { splitViewDidResizeSubviews(m_pdfSplitView); });
    // Lets the panes delegate see the splitter's own resizes.
    content->installEventFilter(m_panesDelegate.get());
}

// A null splitter answers false, also while the tab's own splitters do not exist yet.
bool ZQMainViewController::splitViewShouldHideDivider(QSplitter* splitView) const
{
    return splitView && (splitView == m_infoContendSplitView || splitView == m_pdfSplitView);
}

// --- dividers --------------------------------------------------------------------------------------

double ZQMainViewController::dividerPosition(int index) const
{
    // A position is measured from the splitter's left edge. With sizes 260, 700 and 240 and a
    // handle of 1, divider 0 stands at 260 and divider 1 at 260 + 1 + 700 = 961. An index other
    // than 0 is taken as divider 1, and without a splitter the answer is 0.
    if (!m_infoContendSplitView)
        return 0;
    const QList<int> sizes = m_infoContendSplitView->sizes();
    const int handle = m_infoContendSplitView->handleWidth();
    if (index == 0)
        return sizes.value(0);
    return sizes.value(0) + handle + sizes.value(1);
}

// Moves one divider by rewriting the three sizes. The centre gives or takes the difference, the
// side pane at the other divider keeps its width, and the sum stays the same. Positions beyond
// either end are clamped, so callers may overshoot.
void ZQMainViewController::setDividerPosition(int index, double position)
{
    QSplitter* split = m_infoContendSplitView;
    if (!split)
        return;
    QList<int> sizes = split->sizes();
    const int handle = split->handleWidth();
    int total = sizes.value(0) + sizes.value(1) + sizes.value(2);
    // Before the first layout the sizes can add up to 0. The splitter's width less its two handles
    // then stands in, or 1000 if that is larger, so there is something to divide.
    if (total <= 0)
        total = std::max(split->width() - 2 * handle, 1000);
    const int pos = int(std::lround(std::max(0.0, position)));
    if (index == 0) {
        // With a total of 1200 and a right pane of 240, position 260 gives 260, 700 and 240. A
        // position of 1100 stops at 960, where the centre is used up.
        const int left = std::clamp(pos, 0, total - sizes.value(2));
        sizes = {left, std::max(0, total - left - sizes.value(2)), sizes.value(2)};
    } else {
        // Reverses what dividerPosition returns for divider 1: with a total of 1200, a handle of 1
        // and position 961, the right pane gets 1200 + 1 - 961 = 240. A position past the right
        // end would make this negative and is clamped to 0, which closes the pane.
        const int right = std::clamp(total + handle - pos, 0, total - sizes.value(0));
        sizes = {sizes.value(0), std::max(0, total - sizes.value(0) - right), right};
    }
    // A side pane given 0 collapses (it has a minimum and may collapse), and stays collapsed
    // when its content changes.
    split->setSizes(sizes);
    // Called by hand, since setSizes raises no splitterMoved.
    splitViewDidResizeSubviews(split);
}

bool ZQMainViewController::isLeftPaneCollapsed() const
{
    // A tab whose splitter is missing counts as having its pane closed; isRightPaneCollapsed
    // follows the same rule.
    return !m_infoContendSplitView || m_infoContendSplitView->sizes().value(0) == 0;
}

bool ZQMainViewController::isRightPaneCollapsed() const
{
    return !m_infoContendSplitView || m_infoContendSplitView->sizes().value(2) == 0;
}

void ZQMainViewController::applyLeftSideWidth(double leftWidth, double rightWidth)
{
    if (!m_infoContendSplitView)
        return;
    const QList<int> sizes = m_infoContendSplitView->sizes();
    const double maximum = sizes.value(0) + sizes.value(1) + sizes.value(2) + m_infoContendSplitView->handleWidth();
    // The two dividers are set one after the other. Each call leaves the opposite side pane as it
    // is, so setting the left width does not undo the right one.
    setDividerPosition(1, maximum - m_infoContendSplitView->handleWidth() - rightWidth);
    setDividerPosition(0, leftWidth);
}

// The lowest place for a divider. Divider 0 must leave the left pane kSidePaneWidth; divider 1 and
// other splitters keep the minimum proposed.
double ZQMainViewController::splitViewConstrainMinCoordinate(QSplitter* splitView, double proposedMinimum,
                                                             int dividerIndex) const
{
    if (splitView != m_infoContendSplitView || !splitView)
        return proposedMinimum;
    if (dividerIndex == 0)
        return proposedMinimum + kSidePaneWidth;
    return proposedMinimum;
}

// The highest place for a divider. Divider 0 may go to half the splitter, so 700 of 1400, but
// stays at kSidePaneWidth while the display pane is up. Divider 1 must leave the right pane
// kSidePaneWidth. Other splitters keep the maximum proposed.
double ZQMainViewController::splitViewConstrainMaxCoordinate(QSplitter* splitView, double proposedMaximum,
                                                             int dividerIndex) const
{
    if (splitView != m_infoContendSplitView || !splitView)
        return proposedMaximum;
    if (dividerIndex == 0)
        return m_viewManager->showDisplayView() ? kSidePaneWidth : splitView->width() * 0.5;
    if (dividerIndex == 1)
        return proposedMaximum - kSidePaneWidth;
    return proposedMaximum;
}

// The common end of each size change, whether a dragged handle, a resized window or
// setDividerPosition. What must follow at once is done here for the main splitter; the rest waits
// for splitViewResizeFinish, which both splitters start.
void ZQMainViewController::splitViewDidResizeSubviews(QSplitter* splitView)
{
    if (splitView == m_infoContendSplitView && splitView) {
        // The limits of divider 0 follow the split view's width.
        const double maximum = splitViewConstrainMaxCoordinate(splitView, splitView->width(), 0);
        // Half of a narrow window can be less than kSidePaneWidth, and a maximum below the pane's
        // minimum would contradict it, so the larger of the two is taken.
        m_infoSplitLeftView->setMaximumWidth(std::max(kSidePaneWidth, int(maximum)));
        leftSplitViewResizeFinish();
        // The width is remembered only when the tab sits inside another window; a view that is its
        // own window() has not been placed in one. A closed pane is stored as an explicit 0,
        // because a collapsed widget can still report its former width.
        if (!m_newMwcFlags && m_view && m_view->window() && m_view->window() != m_view) {
            const int width = isLeftPaneCollapsed() ? 0 : m_infoSplitLeftView->width();
            settings().setValue(kLeftSidePaneWidthKey, width);
            settings().synchronize();
        }
        // The floating toolbar of the selection follows the page area.
        TPDFListView* view = listView();
        // While page content is edited its own toolbar is moved and the annotation toolbar is left
        // alone, even if the editing callbacks do not exist.
        if (view && view->isEditing()) {
            if (m_contentEditing)
                m_contentEditing->updateContentEditPopWindowFrame();
        } else if (m_annotationPop) {
            m_annotationPop->updateAnnotationsPopWinodwFrame();
        }
    }
    // Made at first use. Starting a running timer begins its interval again, so a drag with many
    // steps leads to one splitViewResizeFinish, kResizeSettleMs after the last. The tab owns the
    // timer, so the captured `this` cannot outlive it.
    if (!m_resizeFinishTimer) {
        m_resizeFinishTimer = std::make_unique<QTimer>();
        m_resizeFinishTimer->setSingleShot(true);
        m_resizeFinishTimer->setInterval(kResizeSettleMs);
        QObject::connect(m_resizeFinishTimer.get(), &QTimer::timeout, [this] { splitViewResizeFinish(); });
    }
    m_resizeFinishTimer->start();
}

void ZQMainViewController::leftSplitViewResizeFinish()
{
    if (!m_botaViewController || !m_botaViewController->thumnailViewController())
        return;
    // The thumbnails keep their selection across a width change.
    m_botaViewController->thumnailViewController()->update();
}

void ZQMainViewController::splitViewResizeFinish()
{
    // A pane closed by its divider shows nothing. Until the left pane is first made (a frame
    // after the tab's first load, later on a busy machine) it is closed only because it has not
    // opened yet, and the pane the tab chose must stay chosen.
    if (m_botaViewController && isLeftPaneCollapsed() && m_viewManager->pdfSideBarType() != ZQPDFSidebarType::none) {
        // The chosen type is cleared and the strip told, but the left pane object is kept for the
        // next opening.
        m_viewManager->setPdfSideBarType(ZQPDFSidebarType::none);
        if (m_sideBarController) {
            m_sideBarController->reloadItemsState();
            m_sideBarController->reloadPageTurner();
        }
    }
    // The operation window is placed again after each settled change, whether or not a pane
    // closed.
    updatePopOperationPopWinodwFrame();
}

// --- the strip and the left pane -----------------------------------------------------------------

void ZQMainViewController::initSideBar()
{
    if (!m_sideBarController) {
        m_sideBarController = new ZQPDFSideBarController(m_sidebarBox);
        putInto(m_sidebarBox, m_sideBarController);
    }
    // The strip is made once, but its view, delegate and view state are assigned on each call,
    // before the reloads that read them.
    m_sideBarController->pdfView = listView();
    m_sideBarController->delegate = m_panesDelegate.get();
    m_sideBarController->pdfViewManager = m_viewManager;
    m_sideBarController->reloadItemsState();
    m_sideBarController->reloadPageTurner();
    reloadSideBar();
}

void ZQMainViewController::reloadSideBar()
{
    if (!m_sideBarController)
        return;
    m_sideBarController->reloadItemsState();
    m_sideBarController->reloadPageTurner();
    const ZQPDFSubToolMode sub = m_viewManager->subToolMode();
    // Any edit type, and the crop, redact and compare tools, take all pane icons off the strip.
    const bool restricted = m_viewManager->editType() != ZQPDFEditModeType::none || sub == ZQPDFSubToolMode::editCrop
                            || sub == ZQPDFSubToolMode::protectRedact || sub == ZQPDFSubToolMode::compare;
    for (ZQPDFSidebarType type : {ZQPDFSidebarType::search, ZQPDFSidebarType::thumbnail, ZQPDFSidebarType::outline,
                                  ZQPDFSidebarType::bookmark, ZQPDFSidebarType::annotation, ZQPDFSidebarType::signature,
                                  ZQPDFSidebarType::aiTools})
        // The icons of panes the mode does not offer, or the left pane does not host, stay hidden.
        m_sideBarController->setPaneAvailable(type, !restricted && ZQNLeftSideViewController::hostsPane(type));
    // The page turner has a looser rule than the icons: cropping and redacting still need a way
    // between pages, so they keep it. In compare it goes, unless another of these conditions
    // applies.
    m_sideBarController->pageTurnerView->setVisible(
        !restricted || sub == ZQPDFSubToolMode::editCrop || sub == ZQPDFSubToolMode::protectRedact);
}

void ZQMainViewController::initLeftSideController()
{
    // In the same turn as the document's load, before its first page is drawn: the pane takes
    // its width from the page view, whose first page would be drawn again, narrower, a moment
    // later.
    if (m_botaViewController)
        return;
    // This may make nothing, since makeLeftSideController waits for a document. The pane is
    // therefore tested again before it is opened.
    makeLeftSideController();
    // A tab that opens in read mode keeps its pane closed until read mode ends.
    if (m_botaViewController && m_viewManager->pdfSideBarType() != ZQPDFSidebarType::none
        && !m_viewManager->showDisplayView() && !m_viewManager->isPDFReadMode())
        toggleOpenLeftSideWithPdfSideBarType(int64_t(m_viewManager->pdfSideBarType()));
}

// Replaces the page organiser and the left pane, which were built on the document as it was
// before. What was open is noted first and opened again at the end, on the pages as they are now.
void ZQMainViewController::documentWasReread()
{
    closeSearchReplaceWindow();
    // Asked before the organiser is closed below; afterwards the answer would be lost.
    const bool organising = isPageEditShown();
    if (m_pageEditViewController) {
        exitPageEditMode();
        m_pageEditFollower.reset();
        m_pageEditViewController.reset();
    }
    if (ZQNLeftSideViewController* old = m_botaViewController) {
        // The pointer has to be cleared first, because makeLeftSideController returns at once
        // while a pane is set. The old pane is hidden now and deleted from the event loop, so a
        // call still running in it can finish.
        m_botaViewController = nullptr;
        old->hide();
        old->deleteLater();
        makeLeftSideController();
        const ZQPDFSidebarType type = m_viewManager->pdfSideBarType();
        if (m_botaViewController && type != ZQPDFSidebarType::none && !m_viewManager->showDisplayView()
            && !m_viewManager->isPDFReadMode())
            toggleOpenLeftSideWithPdfSideBarType(int64_t(type));
    }
    // The organiser comes back last, when the new left pane is in place.
    if (organising)
        enterPageEditMode();
}

// Makes the left pane once, and not before the main view has a document. Callers have to test
// m_botaViewController afterwards instead of counting on it. Opening the pane is left to them:
// this method moves no divider.
void ZQMainViewController::makeLeftSideController()
{
    TPDFListView* view = listView();
    // The pane shows a document's pages; a tab without one gets it once it loads.
    if (m_botaViewController || !m_infoSplitLeftView || !view || !view->document())
        return;
    const std::shared_ptr<ZQMainDocument> owner = myDocument();
    // The pane shares the document's undo manager if the tab has a document object, and gets none
    // otherwise.
    m_botaViewController = new ZQNLeftSideViewController(view->document(), owner ? &owner->undoManager() : nullptr);
    m_botaViewController->leftSideViewDelegate = static_cast<ZQMainPanesDelegate*>(m_panesDelegate.get());
    m_botaViewController->pdfView = view;
    m_botaViewController->viewManager = m_viewManager;
    m_botaViewController->isSignTaskDocument = m_isSignTaskDocument;
    putInto(m_infoSplitLeftView, m_botaViewController);
    // putInto has just shown the pane, so it is hidden again here if the display pane holds the
    // same space.
    m_botaViewController->setVisible(!m_displaySettingController);
}

void ZQMainViewController::showSignTaskSignatures()
{
    // Kept on the tab as well as on the pane, so that a left pane made later, or made anew after a
    // reread, gets it from makeLeftSideController.
    m_isSignTaskDocument = true;
    if (m_botaViewController)
        m_botaViewController->isSignTaskDocument = true;
    // Before its first load the tab opens the pane the load chooses, the signatures then.
    TPDFListView* view = listView();
    if (view && view->document() && m_model.isDocumentFirstLoadComplete.has_value())
        toggleOpenLeftSideWithPdfSideBarType(int64_t(ZQPDFSidebarType::signature));
}

// Opens the left pane on one of its kinds and records the choice in the view state. Type 0 moves
// no divider and chooses nothing, but still makes the pane if it can and renews its view and
// state.
void ZQMainViewController::toggleOpenLeftSideWithPdfSideBarType(int64_t type)
{
    // The divider goes to kSidePaneWidth on each call, so a pane the user had dragged wider
    // returns to that width when a kind is chosen.
    if (type != 0)
        setDividerPosition(0, kSidePaneWidth);
    makeLeftSideController();
    TPDFListView* view = listView();
    if (m_botaViewController) {
        if (m_botaViewController->pdfView != view)
            m_botaViewController->pdfView = view;
        if (m_botaViewController->viewManager != m_viewManager)
            m_botaViewController->viewManager = m_viewManager;
    }
    // The range is tested before the number is turned into a ZQPDFSidebarType. A number outside 1
    // to 7 leaves the recorded choice as it was.
    if (type >= 1 && type <= 7) {
        m_viewManager->setPdfSideBarType(ZQPDFSidebarType(type));
        const auto showPane = [this] {
            if (!m_botaViewController)
                return;
            // The kind is read back from the view state set just above, and must be assigned
            // before the pane is told to show it.
            m_botaViewController->leftsideType = m_viewManager->pdfSideBarType();
            m_botaViewController->showPaneForLeftsideType();
        };
        showPane();
        switch (ZQPDFSidebarType(type)) {
        case ZQPDFSidebarType::search:
            showGuideInfoWindow(kGuideSidebarSearch);
            break;
        case ZQPDFSidebarType::thumbnail:
            // The thumbnails mark the page being read as soon as they open, without waiting for
            // the next page change.
            if (m_botaViewController)
                m_botaViewController->updateCurrentPageSelection(view);
            break;
        case ZQPDFSidebarType::aiTools:
            installAIToolsGuide();
            if (m_botaViewController)
                m_botaViewController->scheduleReload();
            break;
        default:
            break;
        }
    }
    // The strip is renewed last, after the view state has its new type.
    if (m_sideBarController)
        m_sideBarController->reloadItemsState();
}

void ZQMainViewController::toggleCloseLeftSide()
{
    // A pane already closed is left alone, which spares another round of
    // splitViewDidResizeSubviews.
    if (!isLeftPaneCollapsed())
        setDividerPosition(0, 0);
}

void ZQMainViewController::zqPDFSideBarControllerDidSidebarTypeUpdated()
{
    // The strip has already written the new type into the view state; this carries it out, and
    // none closes the pane.
    const ZQPDFSidebarType type = m_viewManager->pdfSideBarType();
    if (type != ZQPDFSidebarType::none)
        toggleOpenLeftSideWithPdfSideBarType(int64_t(type));
    else if (!isLeftPaneCollapsed())
        setDividerPosition(0, 0);
}

void ZQMainViewController::zqPDFSideBarControllerDidGotoPage(int64_t pageIndex)
{
    TPDFListView* view = listView();
    if (!view)
        return;
    view->goToPageIndex(pageIndex, true);
    // A page typed into the side bar's field and given with Return: the keys go on to the pages,
    // so that Page Down reads on from there instead of typing into the field.
    QWidget* focused = QApplication::focusWidget();
    // The focus moves only if it lies somewhere inside the strip. A page change asked for from
    // elsewhere leaves the keyboard where it was.
    ZQPDFSideBarController* strip = sideBarController();
    if (focused && strip && strip->isAncestorOf(focused))
        view->setFocus(Qt::OtherFocusReason);
}

// --- the right panel --------------------------------------------------------------------------------

void ZQMainViewController::initRightSideController()
{
    // The panel, its factory and the signature test are set up once. The geometry and the
    // callbacks below are set on each call.
    if (!m_rightSideController) {
        m_rightSideController = new ZQRightSideController;
        m_rightSideController->delegate = m_panesDelegate.get();
        // The crop panel works on the crop preview, which lives with the page tools.
        const std::weak_ptr<bool> owner = m_alive;
        // Gives the panel its pages by kind: crop is made here, the other kinds come from
        // makePropertyPanel. An extract-text page is also connected to the tab, provided the tab
        // still exists. The cast accepts a null panel, which is returned as it is.
        m_rightSideController->setPanelFactory([this, owner](ZQRightPanelKind kind) -> ZQRightSidePanel* {
            if (kind == ZQRightPanelKind::crop)
                return new ZQCropSidePanel;
            ZQRightSidePanel* panel = makePropertyPanel(kind);
            if (auto* extract = qobject_cast<ZQExtractTextController*>(panel); extract && !owner.expired())
                connectExtractTextPanel(extract);
            return panel;
        });
        // With no saved signature, choosing the signature tool opens the create sheet by itself.
        m_rightSideController->hasSavedSignatures = [] { return !ZQSignatureManager::manager().signatureList().isEmpty(); };
    }
    // A starting size for the time before the pane's layout takes over.
    m_rightSideController->setGeometry(0, 0, kSidePaneWidth, 680);
    // The panel keeps the callbacks below, so each tests this token before it reaches into the
    // tab.
    std::weak_ptr<bool> alive = m_alive;
    // While page content is edited the panel follows the selected areas, and the floating edit
    // toolbar follows what the panel changed.
    m_rightSideController->editAreaSelection = [this, alive] {
        ZQEditAreaSelection areas;
        TPDFListView* view = alive.expired() ? nullptr : listView();
        // Outside content editing, or with the tab gone, the selection is handed back as it was
        // created, with nothing counted.
        if (!view || !view->isEditing())
            return areas;
        for (const std::shared_ptr<TPDFEditArea>& area : view->editingAreas()) {
            // Each area is counted once, under the first kind it matches. A null entry matches
            // none and is left out; an unknown kind goes to the others.
            if (std::dynamic_pointer_cast<TPDFEditTextArea>(area))
                ++areas.texts;
            else if (std::dynamic_pointer_cast<TPDFEditImageArea>(area))
                ++areas.images;
            else if (std::dynamic_pointer_cast<TPDFEditPathArea>(area))
                ++areas.paths;
            else if (area)
                ++areas.others;
        }
        return areas;
    };
    m_rightSideController->updatePDFViewCallback = [this, alive] {
        if (!alive.expired() && listView() && listView()->isEditing())
            reloadPopUIContentEditsWithEditAreas();
    };
    m_rightSideController->updateBotaPDFViewCallback = [this, alive](const std::vector<std::shared_ptr<TPDFAnnotation>>& annotations) {
        if (alive.expired() || !m_botaViewController)
            return;
        std::set<int64_t> pages;
        for (const auto& annotation : annotations) {
            // An annotation on no page has no thumbnail to refresh.
            const uint64_t index = annotation ? TPDFAnnotationExtension::pageIndex(*annotation) : UINT64_MAX;
            // A missing annotation is given UINT64_MAX. The bound filters that value and any other
            // index that would turn negative as int64_t.
            if (index <= uint64_t(INT64_MAX))
                pages.insert(int64_t(index));
        }
        // One refresh serves all the pages found. If none of the annotations lies on a page, the
        // left pane is not touched.
        if (!pages.empty())
            m_botaViewController->refreshIfData();
    };
}

void ZQMainViewController::removeRightSideController()
{
    // toggleOpenRightSide takes a non-null pointer for an open panel, so the pointer has to read
    // null once the panel is deleted.
    if (m_rightSideController)
        delete m_rightSideController.data();
}

void ZQMainViewController::toggleOpenRightSide()
{
    // A panel that exists is taken as open and is not refreshed here; refreshToolbarRightViewInfo
    // does that itself after this call.
    if (m_rightSideController)
        return;
    initRightSideController();
    putInto(m_infoSplitRightView, m_rightSideController);
    // Whatever the right pane's width was, this makes it kSidePaneWidth. From sizes 0, 1000 and 0
    // with a handle of 1, divider 1 stands at 1001. Moved left by kSidePaneWidth, it leaves 1000 +
    // 1 - (1001 - kSidePaneWidth), which is kSidePaneWidth.
    setDividerPosition(1, dividerPosition(1) + (m_infoContendSplitView->sizes().value(2)) - kSidePaneWidth);
    // The state and the view come before updateContentViewController, so the panel chooses its
    // content with both in hand.
    m_rightSideController->viewManager = m_viewManager;
    m_rightSideController->pdfView = listView();
    m_rightSideController->updateContentViewController();
    m_rightSideController->reloadData();
}

void ZQMainViewController::toggleCloseRightSide()
{
    removeRightSideController();
    // Aims one handle past the right end so that clamping gives exactly 0. With sizes 260, 700 and
    // 240 and a handle of 1, the position is 961 + 240 + 1 = 1202, and 1200 + 1 - 1202 = -1
    // becomes 0.
    if (m_infoContendSplitView)
        setDividerPosition(1, dividerPosition(1) + m_infoContendSplitView->sizes().value(2)
                                  + m_infoContendSplitView->handleWidth());
    // The flag is cleared here as well, so a close that did not start from the view state leaves
    // the two in agreement.
    m_viewManager->setShowRightSide(false);
    if (m_pdfToolbarController)
        m_pdfToolbarController->reloadRightToolsView();
}

void ZQMainViewController::refreshRightSide()
{
    // A panel without a parent has not been put into its pane yet and is not refreshed.
    if (!m_rightSideController || !m_rightSideController->parentWidget())
        return;
    m_rightSideController->pdfView = listView();
    m_rightSideController->updateContentViewController();
    m_rightSideController->reloadData();
}

// Makes the right panel and its toolbar button agree with the view state. Callers change
// showRightSide first and then call this; the panel is created or deleted here.
void ZQMainViewController::refreshToolbarRightViewInfo()
{
    const auto& item = m_toolbarManager->rightViewProperty;
    if (m_viewManager->showRightSide()) {
        item->state = ComponentState::pressed;
        toggleOpenRightSide();
        if (m_rightSideController) {
            // toggleOpenRightSide returns early when the panel exists, so an open panel gets its
            // current view and content from these lines.
            m_rightSideController->pdfView = listView();
            m_rightSideController->updateContentViewController();
            m_rightSideController->reloadData();
        }
    } else {
        toggleCloseRightSide();
    }
    // The button's state is taken from the view state again, after the panel has been opened or
    // closed above.
    item->state = m_viewManager->showRightSide() ? ComponentState::pressed : ComponentState::normal;
    item->isDisabled = m_viewManager->subToolMode() == ZQPDFSubToolMode::scanImageCorrection;
    if (m_pdfToolbarController)
        m_pdfToolbarController->reloadRightToolsView();
}

void ZQMainViewController::zqRightSideControllerDidContendVCUpdated(const QRectF& rect)
{
    // The custom-colour guide, not over the stamp tool and not while a guide is up.
    if (m_viewManager->subToolMode() == ZQPDFSubToolMode::stamp)
        return;
    showGuideInfoWindow(kGuideCustomColor, rect);
}

void ZQMainViewController::zqRightSideControllerOCRShowTypeChange(int64_t showType)
{
    if (TPDFListView* view = listView())
        view->setToolMode(showType == 1 ? 12 : 0);
}

// --- the display pane ------------------------------------------------------------------------------

void ZQMainViewController::updatePDFDisplaySettingView()
{
    // Settles who has the space at the left. The display pane comes first and takes the left
    // pane's room at a fixed width, read mode closes it, and otherwise the pane last chosen comes
    // back. The second half then creates or deletes the display pane to match.
    if (m_viewManager->showDisplayView()) {
        m_infoSplitViewLeftConst = 0;
        setDividerPosition(0, kSidePaneWidth);
    } else if (m_viewManager->isPDFReadMode()) {
        toggleCloseLeftSide();
    } else {
        m_infoSplitViewLeftConst = ZQPDFSideBarController::kStripWidth;
        if (m_viewManager->pdfSideBarType() != ZQPDFSidebarType::none)
            toggleOpenLeftSideWithPdfSideBarType(int64_t(m_viewManager->pdfSideBarType()));
        else
            toggleCloseLeftSide();
    }
    if (m_viewManager->showDisplayView()) {
        if (!m_displaySettingController) {
            m_displaySettingController = new ZQNDisplayViewController;
            m_displaySettingController->resize(kSidePaneWidth, m_bottomContendBox->height());
            // The display pane goes into the same box as the left pane, so the left pane is hidden
            // further down.
            putInto(m_infoSplitLeftView, m_displaySettingController);
        }
        m_displaySettingController->pdfView = listView();
        m_displaySettingController->viewManager = m_viewManager;
        m_displaySettingController->delegate = m_panesDelegate.get();
        // Without a split there is no second view, and null tells the pane so.
        m_displaySettingController->secondPDFView = m_splitPDFController ? m_splitPDFController->pdfView() : nullptr;
        m_displaySettingController->reloadData();
        if (m_botaViewController)
            m_botaViewController->hide();
        m_sidebarBox->hide();
    } else {
        // The display pane is deleted, not hidden: makeLeftSideController reads its mere existence
        // as a reason to keep the left pane hidden.
        if (m_displaySettingController)
            delete m_displaySettingController.data();
        if (m_botaViewController)
            m_botaViewController->show();
        m_sidebarBox->show();
    }
}

void ZQMainViewController::displayViewControllerDidDisplayModeChanged()
{
    if (TPDFListView* view = listView())
        view->layoutDocumentView();
    reloadPDFPageNumberToolbar();
}

void ZQMainViewController::displayViewControllerDidReadModeUpdated()
{
    // The pane has set the view state's flag already.
    if (m_viewManager->isPDFReadMode())
        openPDFReadMode();
    else
        exitPDFReadMode();
}

void ZQMainViewController::displayViewControllerDidSplitModeChanged()
{
    reloadPDFSplitInfo();
}

void ZQMainViewController::displayViewControllerDidSplitFileChanged()
{
    if (m_splitPDFController)
        m_splitPDFController->reloadData();
    // The scale is copied kSplitScaleDelayMs later, and by then the split may have ended or a view
    // may be gone. Everything is therefore looked up again inside the call, and the call itself is
    // dropped if the panes delegate goes first.
    std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(kSplitScaleDelayMs, m_panesDelegate.get(), [this, alive] {
        if (alive.expired() || !m_splitPDFController || !m_splitPDFController->pdfView() || !listView())
            return;
        m_splitPDFController->pdfView()->setScaleFactor(listView()->scaleFactor());
    });
}

void ZQMainViewController::displayViewControllerDidToolbarStateChanged()
{
    if (m_splitPDFController)
        m_splitPDFController->updateBottomBar();
    reloadPDFPageNumberToolbar();
}

// --- the split view and the page-number bar -------------------------------------------------------

void ZQMainViewController::reloadPDFSplitInfo()
{
    // Puts the tab in line with the view's split mode. There is one main page view, and it is
    // moved between the plain area and the top half of the split; the second document's controller
    // exists only while the split does.
    TPDFListView* view = listView();
    if (!view || !m_pdfSplitView)
        return;
    if (view->viewSplitMode() != 0) {
        m_pdfSplitView->show();
        m_infoSplitCenterSubView->hide();
        // The show is left to the event loop, as putInto explains. The page-number bar made next
        // is a child of the view and so moves with it.
        putInto(m_pdfSplitTopView, view, true);
        setUpPDFPageNumberToolbar();
        setupSplitPDFController();
        std::weak_ptr<bool> alive = m_alive;
        // The second view takes over the main view's scale after the delay. The controller is
        // looked up again at that time, since switching the split off clears it.
        QTimer::singleShot(kSplitScaleDelayMs, m_panesDelegate.get(), [this, alive] {
            if (alive.expired() || !m_splitPDFController || !m_splitPDFController->pdfView() || !listView())
                return;
            m_splitPDFController->pdfView()->setScaleFactor(listView()->scaleFactor());
        });
        // 1 stacks the views, 2 puts them side by side.
        m_pdfSplitView->setOrientation(view->viewSplitMode() == 1 ? Qt::Vertical : Qt::Horizontal);
        // The split is halved along its own direction: height when stacked, width when side by
        // side. An extent of 801 gives 400 and 400. Before the first layout it can be 0, and the
        // floor of 2 still gives each half a share.
        const int extent = view->viewSplitMode() == 1 ? m_pdfSplitView->height() : m_pdfSplitView->width();
        m_pdfSplitView->setSizes({std::max(extent, 2) / 2, std::max(extent, 2) / 2});
        reloadPDFPageNumberToolbar();
    } else {
        m_pdfSplitView->hide();
        m_infoSplitCenterSubView->show();
        putInto(m_infoSplitCenterSubView, view, true);
        // The second document goes with the split.
        if (m_splitPDFController)
            m_splitPDFController->deleteLater();
        // The pointer is cleared at once although the controller is deleted later from the event
        // loop. Delayed calls and the scroll handlers then see that there is no second view.
        m_splitPDFController = nullptr;
        reloadPDFPageNumberToolbar();
    }
}

void ZQMainViewController::setupSplitPDFController()
{
    if (!m_splitPDFController) {
        m_splitPDFController = new ZQSplitPDFViewController;
        putInto(m_pdfSplitBottomView, m_splitPDFController);
    }
    // The state and the delegate are set on each call, before the reload, also for a controller
    // that was already there.
    m_splitPDFController->viewManager = m_viewManager;
    m_splitPDFController->delegate = m_panesDelegate.get();
    m_splitPDFController->reloadData();
}

void ZQMainViewController::setUpPDFPageNumberToolbar()
{
    TPDFListView* view = listView();
    if (!view)
        return;
    // The bar is made anew each time, because its width and its navigation buttons depend on read
    // mode. The old one is deleted first so that two never lie over the page.
    if (m_pageNumberToolbar)
        delete m_pageNumberToolbar.data();
    m_pageNumberToolbar = new ZQPageNumberPromptView(view);
    m_pageNumberToolbar->delegate = m_panesDelegate.get();
    const bool read = m_viewManager->isPDFReadMode();
    const int width = read ? ZQPageNumberPromptView::kReadModeWidth : ZQPageNumberPromptView::kWidth;
    // Placed by the same rule as in the panes delegate's event filter, which takes over when the
    // view changes size.
    m_pageNumberToolbar->setGeometry(view->width() / 2 - width / 2, view->height() - 20 - ZQPageNumberPromptView::kHeight,
                                     width, ZQPageNumberPromptView::kHeight);
    m_pageNumberToolbar->setNavigationShown(read);
    m_pageNumberToolbar->pdfView = view;
    m_pageNumberToolbar->reloadData();
    // Starts hidden; reloadPDFPageNumberToolbar at the end decides whether it shows.
    m_pageNumberToolbar->hide();
    // Removing the filter before installing it keeps it registered once, however often the bar is
    // rebuilt.
    view->removeEventFilter(m_panesDelegate.get());
    view->installEventFilter(m_panesDelegate.get());
    reloadPDFPageNumberToolbar();
}

void ZQMainViewController::reloadPDFPageNumberToolbar()
{
    TPDFListView* view = listView();
    if (!m_pageNumberToolbar || !view)
        return;
    // Read mode shows the bar in any case. Otherwise it needs both a split and the split's
    // bottom-bar setting, so that setting alone has no effect on a single view.
    const bool shown = m_viewManager->isPDFReadMode() || (m_viewManager->splitShowBottomBar() && view->viewSplitMode() != 0);
    m_pageNumberToolbar->setVisible(shown);
    if (shown) {
        // The bar is a child of the page view and is raised above its other children. Its content
        // is renewed while it shows; a hidden bar catches up when it is shown next.
        m_pageNumberToolbar->raise();
        m_pageNumberToolbar->reloadData();
    }
}

void ZQMainViewController::splitPDFViewControllerDidUpdateFilePath()
{
    // The display pane is the one that lists the second file, so without it there is nothing to
    // update.
    if (!m_displaySettingController)
        return;
    m_displaySettingController->reloadData();
    TPDFListView* second = m_splitPDFController ? m_splitPDFController->pdfView() : nullptr;
    m_displaySettingController->secondPDFView = second;
    // The second document takes its page colour from the main view and its view mode from the view
    // the display pane works on, so both halves look alike.
    if (m_displaySettingController->pdfView && second && listView())
        second->setPageBackgroundColorWithColor(listView()->displayModeCustomColor(),
                                                m_displaySettingController->pdfView->viewMode());
}

void ZQMainViewController::splitPDFViewControllerDidUpdatePDFScale()
{
    TPDFListView* second = m_splitPDFController ? m_splitPDFController->pdfView() : nullptr;
    TPDFListView* view = listView();
    // Scales are carried over only while synchronised scrolling is on.
    if (!second || !view || !m_viewManager->splitSyncScroll())
        return;
    // A second view that fits its pages by itself passes on that behaviour and not its factor,
    // which suits its own size and could be wrong for the main view.
    if (second->autoScales())
        view->setAutoScales(true);
    else
        view->setScaleFactor(second->scaleFactor());
}

void ZQMainViewController::splitPDFViewControllerDidUpdatePDFPageIndex()
{
    // The main view follows the second one's page whether or not synchronised scrolling is on; the
    // setting is not asked here.
    TPDFListView* second = m_splitPDFController ? m_splitPDFController->pdfView() : nullptr;
    if (second && listView())
        listView()->goToPageIndex(second->currentPageIndex(), false);
}

// --- page and document reports -----------------------------------------------------------------

void ZQMainViewController::PDFViewCurrentPageDidChanged()
{
    // Reached through the page-changed observer in observeLiveScrolls, for the main view alone.
    // The turner, the left pane, the bar and the floating toolbar each follow the new page.
    if (m_sideBarController)
        m_sideBarController->reloadPageTurner();
    if (m_botaViewController)
        m_botaViewController->updateCurrentPageSelection(listView());
    reloadPDFPageNumberToolbar();
    reloadPopUIWindow();
}

// --- guides and redaction defaults ------------------------------------------------------------------

void ZQMainViewController::setPropertiesDefaultWithAnnotation(const TPDFRedactAnnotation& annotation)
{
    // Makes the annotation's look the default for the next redaction. A colour it does not have
    // leaves the stored one in place, and so does an empty overlay text; the font size and the
    // alignment are written each time.
    if (std::optional<QColor> border = annotation.borderColor())
        setUserDefaultsColor(border, kRedactBorderColorKey);
    if (std::optional<QColor> fill = annotation.interiorColor())
        setUserDefaultsColor(fill, kRedactFillColorKey);
    if (std::optional<QColor> font = annotation.fontColor())
        setUserDefaultsColor(font, kRedactFontColorKey);
    settings().setValue(kRedactFontSizeKey, annotation.fontSize());
    settings().synchronize();
    settings().setValue(kRedactAlignmentKey, qlonglong(annotation.alignment()));
    settings().synchronize();
    if (!annotation.overlayText().isEmpty()) {
        settings().setValue(kRedactOverlayKey, annotation.overlayText());
        settings().synchronize();
    }
}

void ZQMainViewController::showAITools()
{
    showAITypeChooseViewWithAiConfigType(AIConfigType::none);
}

void ZQMainViewController::showAITypeChooseViewWithAiConfigType(AIConfigType type)
{
    const TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    const QString path = document ? document->documentURL().value_or(QString()) : QString();
    // The saved file is set as the current one up front. The handler below may replace it with a
    // copy when the user asks for the current file.
    AIChatInfoManager::defaultManager().setCurrentFilePath(path);
    AINewConfigWindowController* window = AINewConfigWindowController::currentWC();
    // "Current File" hands the AI tools what the user sees: with unsaved changes, a copy of the
    // document as it stands, written into a folder of its own; the saved file otherwise.
    const std::weak_ptr<bool> alive = m_alive;
    // The path is the one from the moment the window was opened. The token is tested first because
    // the window may still be there after the tab has closed.
    window->chooseCurFileHandle = [this, alive, path](AINewConfigWindowController*) {
        if (!alive.lock() || path.isEmpty())
            return;
        QString current = path;
        if (needSaveDocument()) {
            // Made at the first use and shared by all tabs for the life of the program.
            // QTemporaryDir removes the folder with its copies when the program ends normally.
            static QTemporaryDir copies(QDir(QDir::tempPath()).filePath(QStringLiteral("OrloPDF-AI-XXXXXX")));
            const QString copy = QDir(copies.path()).filePath(QFileInfo(path).fileName());
            // The copy bears the document's own file name, so one from an earlier request is in
            // the way and is removed first. If the folder or the save fails, the saved file stays
            // the answer.
            QFile::remove(copy);
            if (copies.isValid() && SaveTempPDFDocumentToURLPathWithTempPath(copy))
                current = copy;
        }
        AIChatInfoManager::defaultManager().setCurrentFilePath(current);
    };
    // Beside the tab's window, unless it shows already where it was put; placed once shown, at
    // the size it shows with.
    QWidget* over = m_view ? m_view->window() : nullptr;
    // Placement is skipped only for a window that is visible and has been placed before. One that
    // was closed is placed afresh beside the tab, and without a tab window there is nothing to
    // place it beside.
    const bool place = over && !(window->isVisible() && window->didSetOriginFrame);
    if (place)
        window->didSetOriginFrame = true;
    // A tool asked for on the page counts as started from the document, on the text the user
    // selected there; the bare window counts as the toolbar's.
    const std::shared_ptr<TPDFSelection> selection =
        view && type != AIConfigType::none ? view->currentSelection() : nullptr;
    window->eventLabel = type == AIConfigType::none ? QStringLiteral("AITools_Tbr") : QStringLiteral("AITools_Start");
    // A missing selection, or one without text, is passed on as an empty string.
    window->showAITypeChooseView(type, selection ? selection->string().value_or(QString()) : QString());
    if (place)
        window->placeBesideWindow(over->frameGeometry());
}

void ZQMainViewController::showAIToolsPane()
{
    // The display pane holds the same space as the AI pane, so it is closed before the new type is
    // chosen.
    closeDisplayViewForPanes();
    m_viewManager->setPdfSideBarType(ZQPDFSidebarType::aiTools);
    if (m_sideBarController) {
        m_sideBarController->reloadItemsState();
        m_sideBarController->reloadPageTurner();
    }
    toggleOpenLeftSideWithPdfSideBarType(int(ZQPDFSidebarType::aiTools));
}

void ZQMainViewController::showAIPaneWithSelection(AIConfigType type)
{
    // The selected text is read before anything opens, so changes to the page view while the pane
    // opens cannot alter what is handed over.
    const TPDFListView* view = listView();
    const std::shared_ptr<TPDFSelection> selection = view ? view->currentSelection() : nullptr;
    const QString text = selection ? selection->string().value_or(QString()) : QString();
    m_viewManager->setPdfSideBarType(ZQPDFSidebarType::aiTools);
    if (m_sideBarController)
        m_sideBarController->reloadItemsState();
    toggleOpenLeftSideWithPdfSideBarType(int(ZQPDFSidebarType::aiTools));
    // The pane may be missing when the view has no document; the tool then does not start.
    if (m_botaViewController)
        m_botaViewController->showAIFunctionWithText(type, text);
}

AITipIconView* ZQMainViewController::aiTipIcon() const
{
    return m_aiTipIcon;
}

AITypeChooseView* ZQMainViewController::aiTypeChooser() const
{
    return m_aiTypeChooser;
}

// Runs when the main view's text selection changes, and again after a right click on the icon. It
// shows the icon by the selection, or hides it together with its chooser.
void ZQMainViewController::updateAITipIcon()
{
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFSelection> selection = view ? view->currentSelection() : nullptr;
    const bool hidden = orlo::SettingsStore::standard().value(kAITipIconHiddenKey).toBool();
    // The text is trimmed, so a selection of blanks alone brings up no icon.
    const QString text = selection ? selection->string().value_or(QString()).trimmed() : QString();
    const std::vector<std::shared_ptr<TPDFPage>> pages = selection ? selection->pages() : std::vector<std::shared_ptr<TPDFPage>>{};
    if (hidden || text.isEmpty() || pages.empty()) {
        if (m_aiTipIcon)
            m_aiTipIcon->hide();
        if (m_aiTypeChooser)
            m_aiTypeChooser->hide();
        return;
    }
    // The icon is a child of the page view. If the tab's view is no longer its parent, the icon is
    // deleted and made again on the current view with its handlers; deleting a null pointer does
    // nothing.
    if (!m_aiTipIcon || m_aiTipIcon->parentWidget() != view) {
        delete m_aiTipIcon.data();
        m_aiTipIcon = AITipIconView::ocCreateFunction(view);
        std::weak_ptr<bool> alive = m_alive;
        m_aiTipIcon->clickHandle = [this, alive](AITipIconView*) {
            if (!alive.expired())
                showAITypeChooser();
        };
        m_aiTipIcon->rightClickHandle = [this, alive](AITipIconView*) {
            if (alive.expired())
                return;
            // A right click is remembered in the settings and so holds for other tabs too. Running
            // the update again then finds the setting and hides the icon.
            orlo::SettingsStore::standard().setValue(kAITipIconHiddenKey, true);
            updateAITipIcon();
        };
    }
    // Just past the end of the selection, kept inside the view.
    const QRectF end = view->convertRectFromPage(selection->boundsForPage(pages.back()), pages.back());
    const int side = AITipIconView::kSide;
    // A selection ending at 500 puts the icon at 504, and one close to the right edge is pulled
    // back so that the whole icon fits. The inner max keeps the upper limit from falling below 0
    // in a view smaller than the icon, a case std::clamp does not allow.
    const int x = std::clamp(int(std::lround(end.right())) + 4, 0, std::max(0, view->width() - side));
    // Taking off the icon's height sets its lower edge level with the bottom of the selection.
    const int y = std::clamp(int(std::lround(end.bottom())) - side, 0, std::max(0, view->height() - side));
    m_aiTipIcon->move(x, y);
    m_aiTipIcon->show();
    m_aiTipIcon->raise();
}

void ZQMainViewController::showAITypeChooser()
{
    // The chooser is placed by the icon, so it cannot open without a visible one.
    if (!m_aiTipIcon || !m_aiTipIcon->isVisible())
        return;
    if (!m_aiTypeChooser) {
        m_aiTypeChooser = AITypeChooseView::ocCreateFunction(m_aiTipIcon->window());
        // As a popup the chooser is a window of its own and closes on a click outside it. Its
        // position is therefore given in screen coordinates further down.
        m_aiTypeChooser->setWindowFlags(Qt::Popup);
        std::weak_ptr<bool> alive = m_alive;
        m_aiTypeChooser->clickHandle = [this, alive](AITypeChooseView* chooser, AIConfigType type) {
            // Hiding uses the chooser alone and comes before the test of the token, so it works
            // even when the tab is gone.
            chooser->hide();
            if (!alive.expired() && type != AIConfigType::none)
                showAIPaneWithSelection(type);
        };
    }
    m_aiTypeChooser->adjustSize();
    m_aiTypeChooser->move(m_aiTipIcon->mapToGlobal(QPoint(0, m_aiTipIcon->height() + 4)));
    m_aiTypeChooser->show();
}

// Acts on certain pairs of guide and button; any other pair does nothing here.
void ZQMainViewController::guideInfoWindowDidClicked(int64_t guideType, int64_t actionType)
{
    // The AI guides' "Try it" and "Open AI Tools" open the AI pane.
    if ((guideType == 13 && actionType == 9) || (guideType == 6 && actionType == 5)) {
        showAIToolsPane();
    } else if (guideType == 19 && actionType == 5) {
        if (m_viewManager->showRightSide() && m_rightSideController) {
            m_rightSideController->pdfView = listView();
            m_rightSideController->updateContentViewController();
            m_rightSideController->reloadData();
        }
    }
    // The conversion guide (11, 6) opens the conversion window, which is not there yet.
}

// --- scrolling the split's two views together ---------------------------------------------------

void ZQMainViewController::observeLiveScrolls()
{
    // Subscribes the tab to the notices it follows. buildPanes calls this once; a second call
    // would add a second set of observers, and each notice would then be handled twice. The tokens
    // are kept in m_scrollObservers for as long as the tab wants the notices.
    orlo::NotificationCenter& center = orlo::NotificationCenter::defaultCenter();
    // The three scroll notices are taken from all senders, including the scroll views of other
    // tabs. Each handler therefore has to compare the sender with its own views.
    const auto observe = [&](const char* name, void (ZQMainViewController::*handler)(TPDFScrollView*)) {
        std::weak_ptr<bool> alive = m_alive;
        m_scrollObservers.push_back(std::make_shared<orlo::ObserverToken>(
            center.addObserver(QString::fromLatin1(name), nullptr, [this, alive, handler](const orlo::Notification& note) {
                // The notice carries its sender as an untyped pointer, so this cast holds only as
                // long as these notices are posted with a TPDFScrollView.
                if (!alive.expired())
                    (this->*handler)(static_cast<TPDFScrollView*>(const_cast<void*>(note.object)));
            })));
    };
    observe(TPDFScrollViewWillStartLiveScrollNotification, &ZQMainViewController::pdfViewScrollViewWillScroll);
    observe(TPDFScrollViewDidLiveScrollNotification, &ZQMainViewController::pdfViewScrollViewDidScroll);
    observe(TPDFScrollViewDidEndLiveScrollNotification, &ZQMainViewController::pdfViewScrollViewDidEndScroll);
    // The main view's page changes: the strip's page turner, the left pane and the bar follow.
    std::weak_ptr<bool> alive = m_alive;
    m_scrollObservers.push_back(std::make_shared<orlo::ObserverToken>(center.addObserver(
        QString::fromLatin1(TPDFViewPageChangedNotification), nullptr, [this, alive](const orlo::Notification& note) {
            // Addresses are compared here, and a base part can lie at another address than the
            // whole object. The view is therefore cast to TPDFView, the type these notices are
            // named for, before the comparison.
            if (!alive.expired() && listView() && note.object == static_cast<const TPDFView*>(listView()))
                PDFViewCurrentPageDidChanged();
        })));
    // Its text selection changes: the AI robot follows it.
    m_scrollObservers.push_back(std::make_shared<orlo::ObserverToken>(center.addObserver(
        QString::fromLatin1(TPDFViewSelectionChangedNotification), nullptr, [this, alive](const orlo::Notification& note) {
            if (!alive.expired() && listView() && note.object == static_cast<const TPDFView*>(listView()))
                updateAITipIcon();
        })));
    // Its scale changes: the page-number bar shows the zoom.
    m_scrollObservers.push_back(std::make_shared<orlo::ObserverToken>(center.addObserver(
        QString::fromLatin1(TPDFViewScaleChangedNotification), nullptr, [this, alive](const orlo::Notification& note) {
            if (!alive.expired() && listView() && note.object == static_cast<const TPDFView*>(listView()))
                reloadPDFPageNumberToolbar();
        })));
    // Its active annotations change: the annotation list selects them, once 0.15 seconds after
    // the last of a burst.
    m_scrollObservers.push_back(std::make_shared<orlo::ObserverToken>(center.addObserver(
        TPDFListView::kActiveAnnotationsChangeNotification, nullptr, [this, alive](const orlo::Notification& note) {
            // This notice belongs to TPDFListView itself, so the pointer is compared as it is,
            // without going through the base type.
            if (!alive.expired() && listView() && note.object == static_cast<const void*>(listView()))
                activeAnnotationsChangedSoon();
        })));
}

void ZQMainViewController::activeAnnotationsChangedSoon()
{
    if (!m_botaViewController)
        return;
    restartDeferred(QStringLiteral("activeAnnotationsFinish"), 150, [this] {
        // Tested a second time because documentWasReread can take the pane away during the wait.
        if (m_botaViewController)
            m_botaViewController->pdfViewActiveAnnotationsChangedFinish();
    });
}

namespace {
TPDFScrollView* scrollViewOf(TPDFView* view)
{
    return view ? view->documentView() : nullptr;
}

QPointF visibleOrigin(TPDFScrollView* scroll)
{
    // A missing scroll view counts as standing at the top left, so the start point is defined even
    // without a second document.
    return scroll ? scroll->documentVisibleRect().topLeft() : QPointF();
}
}  // namespace

// The first of the two views to start scrolling becomes the leader, and both starting points are
// recorded at that moment. Later steps are measured from these points.
void ZQMainViewController::pdfViewScrollViewWillScroll(TPDFScrollView* scrollView)
{
    if (!scrollView)
        return;
    TPDFScrollView* oldScroll = scrollViewOf(listView());
    TPDFScrollView* newScroll = scrollViewOf(m_splitPDFController ? m_splitPDFController->pdfView() : nullptr);
    // While one view leads, further starts are ignored. Otherwise the follower could take the lead
    // and overwrite the starting points in mid-scroll.
    if (m_isOldFileFirst || m_isNewFileFirst)
        return;
    if (scrollView == oldScroll) {
        m_pdfoldViewSPoint = visibleOrigin(scrollView);
        m_pdfnewViewSPoint = visibleOrigin(newScroll);
        m_isOldFileFirst = true;
    } else if (scrollView == newScroll) {
        // Each starting point stays with its own view, whichever of the two leads. A scroll view
        // belonging to neither matches no branch and sets nothing.
        m_pdfoldViewSPoint = visibleOrigin(oldScroll);
        m_pdfnewViewSPoint = visibleOrigin(scrollView);
        m_isNewFileFirst = true;
    }
}

void ZQMainViewController::pdfViewScrollViewDidScroll(TPDFScrollView* scrollView)
{
    if (!scrollView)
        return;
    // Picks the direction by sender only; whether that view is the leader is tested in the method
    // called.
    if (scrollView == scrollViewOf(listView()))
        oldPDFViewboundsDidChangeNotification();
    else if (m_splitPDFController && scrollView == scrollViewOf(m_splitPDFController->pdfView()))
        newPDFViewboundsDidChangeNotification();
}

void ZQMainViewController::pdfViewScrollViewDidEndScroll(TPDFScrollView*)
{
    // The next scroll may choose a new leader. scrollFinishEvent clears the same flags by timer,
    // in case no end is reported.
    m_isOldFileFirst = false;
    m_isNewFileFirst = false;
}

namespace {
// Only the vertical distance is carried over; the follower keeps its own start x.
QPointF followTarget(const QPointF& followerStart, double dy)
{
    // Negative and non-finite values become 0. A follower that started at y 100 and is asked to
    // move by -150 stops at 0 instead of -50. A distance that is not finite counts as no movement,
    // and there is no upper limit here.
    const auto clampAxis = [](double value) { return std::isfinite(value) && value > 0 ? value : 0.0; };
    return QPointF(clampAxis(followerStart.x()), clampAxis(followerStart.y() + (std::isfinite(dy) ? dy : 0.0)));
}
}  // namespace

// The main view leads and the second follows. The leader flag is what stops an echo: moving the
// second view may report a scroll of its own, but newPDFViewboundsDidChangeNotification does
// nothing unless the second view is the leader.
void ZQMainViewController::oldPDFViewboundsDidChangeNotification()
{
    TPDFListView* second = m_splitPDFController ? m_splitPDFController->pdfView() : nullptr;
    TPDFListView* view = listView();
    if (!m_viewManager->splitSyncScroll() || !second || !second->document() || !view || !view->document()
        || !scrollViewOf(view) || !scrollViewOf(second) || !m_isOldFileFirst)
        return;
    // The distance is taken from the start of the scroll and not from the last step, so rounding
    // does not add up along the way.
    double dy = visibleOrigin(scrollViewOf(view)).y() - m_pdfoldViewSPoint.y();
    // With a scale of 2, a move of 100 in the main view becomes 50 in the second. A scale of 0 or
    // less is not used, which also avoids dividing by 0, and the distance is carried over
    // unchanged.
    if (oldToNewPDFScale > 0)
        dy /= oldToNewPDFScale;
    scrollViewOf(second)->scrollPoint(followTarget(m_pdfnewViewSPoint, dy));
    scrollFinishEvent();
}

// The same in the other direction, led by the second view and measured from its own starting
// point.
void ZQMainViewController::newPDFViewboundsDidChangeNotification()
{
    TPDFListView* second = m_splitPDFController ? m_splitPDFController->pdfView() : nullptr;
    TPDFListView* view = listView();
    if (!m_viewManager->splitSyncScroll() || !second || !second->document() || !view || !view->document()
        || !scrollViewOf(view) || !scrollViewOf(second) || !m_isNewFileFirst)
        return;
    double dy = visibleOrigin(scrollViewOf(second)).y() - m_pdfnewViewSPoint.y();
    // Multiplies where the other direction divides: with a scale of 2, a move of 50 here becomes
    // 100 in the main view, so the two directions undo each other.
    if (oldToNewPDFScale > 0)
        dy *= oldToNewPDFScale;
    scrollViewOf(view)->scrollPoint(followTarget(m_pdfoldViewSPoint, dy));
    scrollFinishEvent();
}

void ZQMainViewController::scrollFinishEvent()
{
    // Rescheduled by every step: the flags clear a quarter second after the last one.
    if (!m_scrollFinishTimer) {
        // The tab owns the timer, so it stops with the tab and the lambda needs no token. The
        // flags stay set between steps, which keeps the leader the same through a scroll made of
        // many small moves.
        m_scrollFinishTimer = std::make_unique<QTimer>();
        m_scrollFinishTimer->setSingleShot(true);
        m_scrollFinishTimer->setInterval(kScrollFinishMs);
        QObject::connect(m_scrollFinishTimer.get(), &QTimer::timeout, [this] {
            m_isOldFileFirst = false;
            m_isNewFileFirst = false;
        });
    }
    m_scrollFinishTimer->start();
}

void ZQMainViewController::pdfUpdatedFinish()
{
    if (m_splitPDFController) {
        m_splitPDFController->inPDFFirst = false;
        m_splitPDFController->outPDFFirst = false;
    }
}
