// A document tab's panes in a window: the left pane of each type at 264 points and the type it
// stores, the display pane in and out of read mode, the strip in the restricted tools, the right
// panel from its toolbar item, the splitter's limits, the split with a second file (a locked one
// too) and the two views scrolling together.

#include "DocumentTestSupport.h"
#include "PageViewTestSupport.h"

#include "annotations/TPDFRedactAnnotation.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "document/ZQDocumentPageView.h"
#include "pages/ZQSplitPDFViewController.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQPageNumberPromptView.h"
#include "platform/DocumentController.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "sidebar/ZQPDFSideBarController.h"
#include "support/FixtureFolder.h"
#include "toolbar/ZQNDisplayViewController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "toolbar/ZQRightSideController.h"
#include "view/TPDFScrollView.h"

#include <QApplication>
#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using pageviewtest::drain;
using pageviewtest::qs;
using pageviewtest::waitFor;
using Type = ZQPDFSidebarType;

// Gives each test a fresh tab on a 12-page file in a shown window, with the left pane already
// made. The toolbar is not built here: a test that needs its controller calls initToolbar itself.
class SidePanesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The prompts are installed before the document is opened, so that a question asked
        // through the shared controller during the load already goes to the scripted ones.
        orlo::DocumentController::shared().setPrompts(prompts);
        tab = std::make_unique<ZQMainViewController>();
        tab->setDocument(TPDFDocument::createWithURL(qs(folder.makePdf("main.pdf", 12))));
        window.resize(1400, 900);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(tab->view());
        ASSERT_TRUE(ZQDocumentPageView::attach(*tab));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        waitFor(50);
        tab->PDFViewDocumentDidLoaded();
        // The left pane is made with the first load.
        for (int i = 0; i < 250 && !tab->botaViewController(); ++i)
            waitFor(20);
        // Ends the test here when 5000 ms of polling brought no pane, because the tests call into
        // the pane without checking it again.
        ASSERT_TRUE(tab->botaViewController());
    }
    void TearDown() override
    {
        // The window outlives this body, so the view leaves it before the tab is destroyed.
        tab->view()->setParent(nullptr);
        tab.reset();
    }
    // The splitter holds the left pane at index 0, the centre at 1 and the right panel at 2. A
    // missing index reads as width 0, the same as a closed pane.
    int leftWidth() const { return tab->infoContendSplitView()->sizes().value(0); }
    int rightWidth() const { return tab->infoContendSplitView()->sizes().value(2); }
    // Reads the persisted setting rather than the view manager, so a test can tell a remembered
    // type from one that is only held in memory.
    int64_t storedType() const
    {
        return orlo::SettingsStore::standard().value(ZQPDFViewManager::kSidebarTypeKey).toLongLong();
    }

    orlo::test::FixtureFolder folder;
    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();
    QWidget window;
    std::unique_ptr<ZQMainViewController> tab;
};

// Opens types 1 to 7 in turn and checks the width, the type in the view manager and the stored
// type after each one.
TEST_F(SidePanesTest, EachPaneTypeOpensAt264AndIsRemembered)
{
    for (int64_t type = 1; type <= 7; ++type) {
        // Closing first, with the width checked to be 0, means that the 264 found below comes from
        // this round's open call and not from the round before.
        tab->toggleCloseLeftSide();
        ASSERT_EQ(leftWidth(), 0);
        tab->toggleOpenLeftSideWithPdfSideBarType(type);
        EXPECT_EQ(leftWidth(), ZQMainViewController::kSidePaneWidth) << type;
        EXPECT_EQ(int64_t(tab->viewManager()->pdfSideBarType()), type);
        EXPECT_EQ(storedType(), type);
    }
    // None moves no divider and keeps the type.
    tab->toggleCloseLeftSide();
    tab->toggleOpenLeftSideWithPdfSideBarType(0);
    EXPECT_EQ(leftWidth(), 0);
    // 7 is left over from the last round of the loop. This is checked without waiting, since a
    // pane at width 0 has its chosen type turned to none once resizing settles.
    EXPECT_EQ(storedType(), 7);
}

// The tab's callback carries no type, so the view manager has to hold the new choice before the
// call. Thumbnail gives 264, none gives 0.
TEST_F(SidePanesTest, ChoosingNoPaneInTheStripClosesTheLeftPane)
{
    tab->viewManager()->setPdfSideBarType(Type::thumbnail);
    tab->zqPDFSideBarControllerDidSidebarTypeUpdated();
    EXPECT_EQ(leftWidth(), 264);
    tab->viewManager()->setPdfSideBarType(Type::none);
    tab->zqPDFSideBarControllerDidSidebarTypeUpdated();
    EXPECT_EQ(leftWidth(), 0);
    // Collapsed already: nothing moves.
    tab->zqPDFSideBarControllerDidSidebarTypeUpdated();
    EXPECT_EQ(leftWidth(), 0);
}

// The display pane opens at 264 whatever was remembered. What happens when it closes depends on
// read mode first and on the remembered pane second.
TEST_F(SidePanesTest, DisplayPaneTakesTheStripsPlaceAndReadModeClosesThePaneAfterIt)
{
    struct ReadCase {
        const char* what;
        bool readMode;
        Type remembered;
        int widthAfter;
    };
    // With bookmark remembered outside read mode, the left side goes back to 264. With none
    // remembered there is nothing to bring back, so it ends at 0. In read mode it ends at 0
    // although thumbnail is still remembered.
    const std::vector<ReadCase> cases = {
        {"outside read mode the remembered pane comes back", false, Type::bookmark, 264},
        {"outside read mode with no pane it closes", false, Type::none, 0},
        {"in read mode the left pane closes", true, Type::thumbnail, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        tab->viewManager()->setIsPDFReadMode(c.readMode);
        tab->viewManager()->setPdfSideBarType(c.remembered);
        // The flag and the update call are a pair: the call takes no argument and opens or closes
        // the pane to match the flag.
        tab->viewManager()->setShowDisplayView(true);
        tab->updatePDFDisplaySettingView();
        ASSERT_TRUE(tab->displaySettingController());
        EXPECT_EQ(leftWidth(), 264);
        EXPECT_FALSE(tab->sidebarBox()->isVisible());
        EXPECT_FALSE(tab->botaViewController()->isVisible());
        // With the strip hidden no room is kept for it, so the left inset drops to 0 and the
        // display pane starts at the edge.
        EXPECT_EQ(tab->infoSplitViewLeftConst(), 0);
        // The pane acts on the tab's main page view, so it has to be given that view when it is
        // made.
        EXPECT_EQ(tab->displaySettingController()->pdfView, tab->listView());

        tab->viewManager()->setShowDisplayView(false);
        tab->updatePDFDisplaySettingView();
        drain();
        EXPECT_FALSE(tab->displaySettingController());
        EXPECT_TRUE(tab->sidebarBox()->isVisible());
        EXPECT_EQ(leftWidth(), c.widthAfter);
    }
}

// The click handler receives only the item's identifier. It does not flip the flag, so each click
// is preceded by setting the state it should bring about.
TEST_F(SidePanesTest, DisplayToolbarItemShowsAndHidesTheDisplayPane)
{
    const QString item = tab->toolbarManager()->viewProperty->identifier;
    tab->viewManager()->setShowDisplayView(true);
    tab->zqPDFToolbarControllerDidToolbarItemClicked(item);
    EXPECT_TRUE(tab->displaySettingController());
    tab->viewManager()->setShowDisplayView(false);
    tab->zqPDFToolbarControllerDidToolbarItemClicked(item);
    EXPECT_FALSE(tab->displaySettingController());
}

// The tool mode changes in the view manager, and the display pane learns of it only through the
// toolbar's delegate call. Edit mode disables its theme items, and markup mode enables them again.
TEST_F(SidePanesTest, AModeChangeFromTheToolbarLocksTheThemesInEditMode)
{
    // The fixture does not build the toolbar, so without this call there would be no controller to
    // take the delegate from.
    tab->initToolbar();
    ZQPDFToolbarController* toolbar = tab->pdfToolbarController();
    ASSERT_TRUE(toolbar);
    tab->viewManager()->setShowDisplayView(true);
    tab->updatePDFDisplaySettingView();
    ZQNDisplayViewController* pane = tab->displaySettingController();
    ASSERT_TRUE(pane);
    tab->viewManager()->setToolMode(ZQPDFToolsMode::edit);
    // The delegate is taken from the toolbar instead of calling the tab directly, so the test also
    // proves that initToolbar connected the two. The cast gives null when the connected object
    // does not implement the interface.
    auto* delegate = dynamic_cast<ZQPDFToolbarControllerDelegate*>(toolbar->delegate.data());
    ASSERT_TRUE(delegate);
    delegate->zqPDFToolbarControllerDidToolModeChanged(toolbar);
    for (ComponentCColorItem* item : pane->themeItems())
        EXPECT_FALSE(item->properties()->isEnabled);
    tab->viewManager()->setToolMode(ZQPDFToolsMode::markup);
    delegate->zqPDFToolbarControllerDidToolModeChanged(toolbar);
    for (ComponentCColorItem* item : pane->themeItems())
        EXPECT_TRUE(item->properties()->isEnabled);
}

// A mark's fill, font size and alignment are copied into the defaults. Its border colour and
// overlay text are not set at first, which shows how missing values are treated.
TEST_F(SidePanesTest, ARedactionMarksLookBecomesTheDefaultKeepingAnAbsentOverlay)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // The two keys start in opposite states: the overlay has an older value that must survive, and
    // the border colour has none, so that a colour written by mistake would show up.
    store.setValue(ZQMainViewController::kRedactOverlayKey, QStringLiteral("kept"));
    store.remove(ZQMainViewController::kRedactBorderColorKey);
    auto mark = std::make_shared<TPDFRedactAnnotation>();
    ASSERT_TRUE(mark->initWithDocument(tab->document()));
    mark->setInteriorColor(QColor(255, 0, 0));
    mark->setFontSize(15);
    mark->setAlignment(2);
    // First pass: the mark has no overlay text, so "kept" stays, and it has no border colour, so
    // that key stays absent instead of receiving a placeholder.
    tab->setPropertiesDefaultWithAnnotation(*mark);
    EXPECT_EQ(userDefaultsColor(ZQMainViewController::kRedactFillColorKey), QColor(255, 0, 0));
    EXPECT_FALSE(store.contains(ZQMainViewController::kRedactBorderColorKey));
    EXPECT_EQ(userDefaultsCGFloat(ZQMainViewController::kRedactFontSizeKey), 15.0);
    EXPECT_EQ(userDefaultsInt(ZQMainViewController::kRedactAlignmentKey), 2);
    EXPECT_EQ(store.value(ZQMainViewController::kRedactOverlayKey).toString(), "kept");
    // Second pass: with a text on the mark the older overlay default is replaced, which shows that
    // "kept" survived because the text was absent and not because the key is never written.
    mark->setOverlayText(QStringLiteral("Removed"));
    tab->setPropertiesDefaultWithAnnotation(*mark);
    EXPECT_EQ(store.value(ZQMainViewController::kRedactOverlayKey).toString(), "Removed");
}

// Both the edit type and the sub tool can restrict the strip, and the page turner follows a
// narrower rule than the items do.
TEST_F(SidePanesTest, RestrictedToolsHideTheStripItems)
{
    struct StripCase {
        const char* what;
        ZQPDFEditModeType edit;
        ZQPDFSubToolMode sub;
        bool itemsShown;
        bool turnerShown;
    };
    // Crop and redaction hide the items but leave the page turner. Compare hides both. The
    // watermark row keeps the sub tool at none, so the edit type alone is enough to hide both.
    const std::vector<StripCase> cases = {
        {"plain", ZQPDFEditModeType::none, ZQPDFSubToolMode::none, true, true},
        {"crop", ZQPDFEditModeType::none, ZQPDFSubToolMode::editCrop, false, true},
        {"redaction", ZQPDFEditModeType::none, ZQPDFSubToolMode::protectRedact, false, true},
        {"compare", ZQPDFEditModeType::none, ZQPDFSubToolMode::compare, false, false},
        {"watermark editor", ZQPDFEditModeType::watermark, ZQPDFSubToolMode::none, false, false},
    };
    ZQPDFSideBarController* strip = tab->sideBarController();
    // The strip fills its box.
    EXPECT_EQ(strip->geometry(), tab->sidebarBox()->rect());
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both values are set in every row, because a value left from the previous row would
        // restrict the next one as well.
        tab->viewManager()->setEditType(c.edit);
        tab->viewManager()->setSubToolMode(c.sub);
        tab->reloadSideBar();
        // The thumbnail and bookmark panes are the ones the left pane shows now.
        EXPECT_EQ(strip->thumbnailItem->isVisibleTo(strip), c.itemsShown);
        // isVisibleTo asks whether the item would show if the strip did, so the result does not
        // depend on the strip's own visibility.
        EXPECT_EQ(strip->bookmarkItem->isVisibleTo(strip), c.itemsShown);
        EXPECT_EQ(strip->aiToolItem->isVisibleTo(strip), c.itemsShown);
        EXPECT_EQ(strip->pageTurnerView->isVisibleTo(strip), c.turnerShown);
    }
}

// As with the display pane, the flag is set first and the click carries it out. The item's pressed
// or normal state has to follow the panel.
TEST_F(SidePanesTest, RightPanelOpensAndClosesWithItsToolbarItem)
{
    const QString item = ZQPDFToolbarManager::identifier(QStringLiteral("rightView"));
    tab->viewManager()->setShowRightSide(true);
    tab->zqPDFToolbarControllerDidToolbarItemClicked(item);
    ASSERT_TRUE(tab->rightSideController());
    EXPECT_EQ(rightWidth(), 264);
    EXPECT_EQ(tab->toolbarManager()->rightViewProperty->state, ComponentState::pressed);
    EXPECT_EQ(tab->rightSideController()->pdfView, tab->listView());
    // Open already: the panel and the divider stay.
    ZQRightSideController* open = tab->rightSideController();
    // A second open must keep the same controller object. A new one would lose the panel's state
    // and leave earlier pointers to it dangling.
    tab->toggleOpenRightSide();
    EXPECT_EQ(tab->rightSideController(), open);
    EXPECT_EQ(rightWidth(), 264);

    tab->viewManager()->setShowRightSide(false);
    tab->zqPDFToolbarControllerDidToolbarItemClicked(item);
    EXPECT_FALSE(tab->rightSideController());
    EXPECT_EQ(rightWidth(), 0);
    EXPECT_EQ(tab->toolbarManager()->rightViewProperty->state, ComponentState::normal);

    // The scan correction tool disables the item. The mode is set first and the refresh then
    // brings the toolbar item in line with it.
    tab->viewManager()->setSubToolMode(ZQPDFSubToolMode::scanImageCorrection);
    tab->refreshToolbarRightViewInfo();
    EXPECT_TRUE(tab->toolbarManager()->rightViewProperty->isDisabled);
}

// The limit functions take a proposed divider position and return the allowed one. Divider 0 lies
// between the left pane and the centre, divider 1 between the centre and the right panel.
TEST_F(SidePanesTest, DividerLimitsKeepThePanesAtLeast264AndTheLeftAtMostHalf)
{
    QSplitter* split = tab->infoContendSplitView();
    const double half = split->width() * 0.5;
    // A proposed 0 is raised to 264, and a proposed 5000 is cut to half the splitter's width, for
    // example 700 for a width of 1400.
    EXPECT_EQ(tab->splitViewConstrainMinCoordinate(split, 0, 0), 264);
    EXPECT_EQ(tab->splitViewConstrainMaxCoordinate(split, 5000, 0), half);
    // Divider 1 has to leave 264 to its right, so with a limit of 1000 it stops at 736. Its lower
    // limit is passed through unchanged.
    EXPECT_EQ(tab->splitViewConstrainMaxCoordinate(split, 1000, 1), 1000 - 264);
    EXPECT_EQ(tab->splitViewConstrainMinCoordinate(split, 700, 1), 700);
    // The limits belong to the pane splitter only. For the split of the two page views the
    // proposed 1000 comes back as it was.
    EXPECT_EQ(tab->splitViewConstrainMaxCoordinate(tab->pdfSplitView(), 1000, 0), 1000);
    // With the display pane open the upper limit equals the lower one, 264, so the divider cannot
    // be moved.
    tab->viewManager()->setShowDisplayView(true);
    EXPECT_EQ(tab->splitViewConstrainMaxCoordinate(split, 5000, 0), 264);
    tab->viewManager()->setShowDisplayView(false);
    // While dragging the splitter keeps to the same limits through the panes' size bounds.
    tab->toggleOpenLeftSideWithPdfSideBarType(2);
    EXPECT_EQ(tab->infoSplitLeftView()->minimumWidth(), 264);
    // Widget sizes are whole numbers, so the fraction of the half is dropped: a splitter 1301 wide
    // has a half of 650.5 and a maximum of 650.
    EXPECT_EQ(tab->infoSplitLeftView()->maximumWidth(), int(half));
    EXPECT_EQ(tab->infoSplitRightView()->minimumWidth(), 264);
    // The centre holds the pages, so dragging must not be able to shut it.
    EXPECT_FALSE(split->isCollapsible(1));
    EXPECT_TRUE(tab->splitViewShouldHideDivider(split));
    EXPECT_FALSE(tab->splitViewShouldHideDivider(nullptr));
    // A wider window widens the centre only.
    const int left = leftWidth();
    window.resize(1600, 900);
    waitFor(50);
    EXPECT_EQ(leftWidth(), left);
}

// Each move of the divider after the first load stores the new width, 0 included, so a closed pane
// is remembered as closed.
TEST_F(SidePanesTest, LeftWidthIsStoredAfterTheFirstLoad)
{
    tab->toggleOpenLeftSideWithPdfSideBarType(2);
    EXPECT_EQ(orlo::SettingsStore::standard().value(ZQMainViewController::kLeftSidePaneWidthKey).toInt(), 264);
    tab->toggleCloseLeftSide();
    EXPECT_EQ(orlo::SettingsStore::standard().value(ZQMainViewController::kLeftSidePaneWidthKey).toInt(), 0);
    // A pane shut by dragging leaves no pane chosen once resizing settles: its timer runs late on
    // a loaded machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tab->viewManager()->pdfSideBarType() == Type::none; }, 5000))
        << "the pane chosen is still " << int(tab->viewManager()->pdfSideBarType());
}

// Goes through both split modes and back to none, then checks when the page-number bar shows and
// in which form.
TEST_F(SidePanesTest, SplitOnOffAndOrientation)
{
    TPDFListView* view = tab->listView();
    struct SplitCase {
        int64_t mode;
        bool split;
        Qt::Orientation orientation;
    };
    // Mode 2 puts the views side by side, mode 1 one above the other, and mode 0 ends the split.
    // The orientation in the last row is not checked, since no split is visible then.
    for (const SplitCase& c : std::vector<SplitCase>{{2, true, Qt::Horizontal}, {1, true, Qt::Vertical}, {0, false, Qt::Vertical}}) {
        SCOPED_TRACE(c.mode);
        view->setViewSplitMode(c.mode);
        tab->displayViewControllerDidSplitModeChanged();
        drain();
        EXPECT_EQ(tab->pdfSplitView()->isVisible(), c.split);
        EXPECT_EQ(bool(tab->splitPDFController()), c.split);
        // The main page view is moved between parents rather than made anew: into the top half of
        // the split while it is on, and back into the centre when it is off.
        EXPECT_EQ(view->parentWidget(), c.split ? tab->pdfSplitTopView() : tab->infoSplitCenterSubView());
        ASSERT_TRUE(tab->pageNumberToolbar());
        EXPECT_EQ(tab->pageNumberToolbar()->isVisibleTo(view), c.split);
        if (c.split) {
            EXPECT_EQ(tab->pdfSplitView()->orientation(), c.orientation);
            EXPECT_EQ(tab->pageNumberToolbar()->width(), ZQPageNumberPromptView::kWidth);
            // Outside read mode the bar has no back button and the normal width. The read mode
            // checks at the end expect the button and the other width.
            EXPECT_FALSE(tab->pageNumberToolbar()->backButton->isVisibleTo(tab->pageNumberToolbar()));
        }
    }
    // Without the bottom bar the split shows no page-number bar; read mode shows it anyway.
    view->setViewSplitMode(2);
    tab->viewManager()->setSplitShowBottomBar(false);
    tab->displayViewControllerDidSplitModeChanged();
    EXPECT_FALSE(tab->pageNumberToolbar()->isVisibleTo(view));
    // The bottom bar setting stays false here, so the bar's return is due to read mode alone.
    tab->viewManager()->setIsPDFReadMode(true);
    tab->displayViewControllerDidReadModeUpdated();
    EXPECT_TRUE(tab->pageNumberToolbar()->isVisibleTo(view));
    EXPECT_EQ(tab->pageNumberToolbar()->width(), ZQPageNumberPromptView::kReadModeWidth);
    EXPECT_TRUE(tab->pageNumberToolbar()->backButton->isVisibleTo(tab->pageNumberToolbar()));
}

// The second view does not take the scale at once but after a delay, so a check made right after
// the split opens would be too early.
TEST_F(SidePanesTest, SecondViewTakesTheScaleShortlyAfterTheSplitOpens)
{
    // The file is set before the split opens, because opening the split is what loads it into the
    // second view.
    tab->viewManager()->setSplitPDFFileURL(qs(folder.makePdf("second.pdf", 5)));
    TPDFListView* view = tab->listView();
    view->setScaleFactor(1.7);
    view->setViewSplitMode(2);
    tab->displayViewControllerDidSplitModeChanged();
    ASSERT_TRUE(tab->splitPDFController());
    TPDFListView* second = tab->splitPDFController()->pdfView();
    ASSERT_TRUE(second->document());
    EXPECT_EQ(second->document()->pageCount(), 5u);
    // 150 ms are added to the delay to leave the timer room to fire.
    waitFor(ZQMainViewController::kSplitScaleDelayMs + 150);
    // Compared with the first view's present scale rather than with 1.7, so the check holds even
    // if the split changed that scale.
    EXPECT_NEAR(second->scaleFactor(), view->scaleFactor(), 1e-6);
}

// The split is opened before the display pane asks for the file, since the second view exists only
// while the split is on.
TEST_F(SidePanesTest, ALockedSecondFileOpensBesideTheFirstAfterItsPassword)
{
    const auto locked = folder.encrypt(folder.makePdf("plain.pdf", 4), "locked.pdf", "user", "owner", 256);
    TPDFListView* view = tab->listView();
    view->setViewSplitMode(1);
    tab->displayViewControllerDidSplitModeChanged();
    tab->viewManager()->setShowDisplayView(true);
    tab->updatePDFDisplaySettingView();
    ZQNDisplayViewController* pane = tab->displaySettingController();
    ASSERT_TRUE(pane);
    QString answer = QString();
    int result = 1;
    // The prompt captures answer and result by reference, so changing the two variables is enough
    // to answer the second attempt differently. It replies at once, so the outcome can be checked
    // as soon as openSplitFile returns.
    pane->setPasswordPrompt([&](QWidget*, const QString&, std::function<bool(int, const QString&)> reply) {
        reply(result, answer);
    });
    pane->openSplitFile(qs(locked));
    // A reply of 1 opens nothing and the second view stays hidden. The same file is then tried
    // again with 0 and the user password, and its 4 pages appear.
    EXPECT_FALSE(tab->splitPDFController()->pdfView()->isVisible());
    result = 0;
    answer = "user";
    pane->openSplitFile(qs(locked));
    TPDFListView* second = tab->splitPDFController()->pdfView();
    ASSERT_TRUE(second->document());
    EXPECT_FALSE(second->document()->isLocked());
    EXPECT_EQ(second->document()->pageCount(), 4u);
    EXPECT_TRUE(second->isVisible());
}

// Each row scrolls one view and measures how far both moved, so the starting positions may differ
// between rows.
TEST_F(SidePanesTest, WithSyncOnScrollingOneViewMovesTheOtherByTheSameDistance)
{
    tab->viewManager()->setSplitPDFFileURL(qs(folder.makePdf("second.pdf", 12)));
    TPDFListView* view = tab->listView();
    view->setViewSplitMode(2);
    tab->displayViewControllerDidSplitModeChanged();
    // Gives the second view time to take the first one's scale, which would otherwise overwrite
    // the 1.0 set below.
    waitFor(300);
    TPDFListView* second = tab->splitPDFController()->pdfView();
    // Both views get the same scale so that equal distances can be expected of them.
    view->setScaleFactor(1.0);
    second->setScaleFactor(1.0);
    waitFor(100);
    // A negative delta scrolls down. The pixel delta carries the wanted distance, and the angle
    // delta is one wheel step of 120. sendEvent delivers before it returns, so the new position
    // can be read straight away.
    const auto wheel = [](TPDFView* target, int dy) {
        TPDFScrollView* scroll = target->documentView();
        QWheelEvent event(QPointF(50, 50), scroll->viewport()->mapToGlobal(QPoint(50, 50)), QPoint(0, -dy), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scroll->viewport(), &event);
    };
    const auto top = [](TPDFView* target) { return target->documentView()->documentVisibleRect().top(); };

    struct SyncCase {
        const char* what;
        bool sync;
        bool leadIsMain;
    };
    for (const SyncCase& c : std::vector<SyncCase>{{"main leads", true, true}, {"second leads", true, false}, {"sync off", false, true}}) {
        SCOPED_TRACE(c.what);
        tab->viewManager()->setSplitSyncScroll(c.sync);
        waitFor(400);
        TPDFListView* lead = c.leadIsMain ? view : second;
        TPDFListView* follower = c.leadIsMain ? second : view;
        const double leadStart = top(lead), followStart = top(follower);
        wheel(lead, 120);
        wheel(lead, 180);
        const double moved = top(lead) - leadStart;
        // Two events ask for up to 120 + 180 = 300. More than 100 must really be covered, or the
        // row with sync off would pass just because nothing scrolled.
        ASSERT_GT(moved, 100);
        // With sync on the follower has to cover the lead's distance to within 1.0, and with sync
        // off it has to stay where it was.
        EXPECT_NEAR(top(follower) - followStart, c.sync ? moved : 0, 1.0);
        // The lead is marked even when sync is off, so the flags tell which view is being scrolled
        // and not whether the other one follows.
        EXPECT_TRUE(c.leadIsMain ? tab->isOldFileFirst() : tab->isNewFileFirst());
        // The lead is let go once the scrolling has rested kScrollFinishMs: later on a loaded
        // machine, whose timers fire late.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !tab->isOldFileFirst() && !tab->isNewFileFirst(); }, 20000));
    }
}

}  // namespace
