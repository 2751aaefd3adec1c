// The main toolbar of a tab, offscreen, with a delegate that records what reaches the tab: the
// right-side tools, the strip's centring and more button, the disabled states, the mode tabs and
// menus, the customise menu's limits and stored order, zoom, and the redaction bar.

#include "AnnotationTestSupport.h"
#include "DocumentTestSupport.h"

#include "controls/ComponentButton.h"
#include "document/TPDFDocument.h"
#include "navigation/ComponentDivider.h"
#include "pdfview/TPDFListView.h"
#include "preferences/UserDefaults.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "support/DefaultLocale.h"
#include "shell/ZQOCLanguage.h"
#include "toolbar/ZQPDFSecToolbarController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQToolbarZoom.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using annotest::store;
using orlo::test::FixtureFolder;

// Stands in for the tab behind the toolbar. Each callback appends to one shared list, so a test
// can compare the full sequence across callback kinds, for example an enable question followed by
// a mode change, and not only whether each one happened.
class RecordingDelegate : public QObject, public ZQPDFToolbarControllerDelegate {
public:
    QStringList calls;
    // Identifiers listed here get false from the enable question; an empty list lets everything
    // through. A test adds an entry partway through to turn an accepted click into a refused one.
    QStringList refused;

    void zqPDFToolbarControllerDidViewToolsChanged(ZQPDFToolbarController*) override { calls << "viewTools"; }
    void zqPDFToolbarControllerDidToolModeChanged(ZQPDFToolbarController*) override { calls << "modeChanged"; }
    bool zqPDFToolbarControllerDidToolbarItemClickedEnable(ZQPDFToolbarController*, const QString& identifier) override
    {
        // The question is logged before it is answered, so a refused action still leaves its
        // "enable:" entry. An empty call list therefore means the toolbar did not even ask.
        calls << "enable:" + identifier;
        return !refused.contains(identifier);
    }
    void zqPDFToolbarControllerDidToolbarItemClicked(ZQPDFToolbarController*, const QString& identifier) override
    {
        calls << "clicked:" + identifier;
    }
    void zqPDFToolbarControllerDidExitPageEditMode(ZQPDFToolbarController*) override { calls << "exitPageEdit"; }
    // Keeps the entries containing "clicked:", which drops the enable questions and mode reports,
    // so a test can check clicks without fixing the rest of the sequence.
    QStringList clicks() const { return calls.filter(QStringLiteral("clicked:")); }
};

// Reduces the shared event log to its action names, in recorded order. The log belongs to the
// whole process, so the result covers everything since the last clearEvents(), and a test clears
// it before the step it wants to measure.
QStringList toolbarEvents()
{
    QStringList values;
    for (const auto& event : ZQEventManager::shared().events())
        values << event.action;
    return values;
}

// Builds a real toolbar controller over real state and item objects; only the tab delegate and the
// prompts are replaced. Tests call the controller's handlers directly instead of sending mouse
// events, then read the state, the item records, the delegate's calls and the event log.
class MainToolbarTest : public ::testing::Test {
protected:
    // Shared by the controller and the item manager, and kept when build() replaces the
    // controller, so modes set earlier in a test are still in force for the new toolbar.
    std::shared_ptr<ZQPDFViewManager> state = std::make_shared<ZQPDFViewManager>();
    std::shared_ptr<ZQPDFToolbarManager> items;
    std::unique_ptr<ZQPDFToolbarController> toolbar;
    // Declared after toolbar and so destroyed before it. The controller keeps a plain pointer to
    // this object, which is why TearDown resets the toolbar while the delegate still exists.
    RecordingDelegate delegate;
    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();

    // The order matters: stored keys are removed before the item manager exists, so a choice left
    // by an earlier test cannot reach it. The manager then gets its state and its item records,
    // and the right-side choice is emptied. Only after that is the toolbar built, leaving the
    // panel button alone on the right.
    void SetUp() override
    {
        orlo::DocumentController::shared().setPrompts(prompts);
        clear();
        items = std::make_shared<ZQPDFToolbarManager>();
        items->setPdfViewManager(state);
        items->setupPropertys();
        items->setValidRightPropertys({});
        build();
    }
    void TearDown() override
    {
        toolbar.reset();
        clear();
    }
    // Runs before and after each test because both the settings store and the event log outlive
    // the fixture. Only these three keys are removed; a test that writes another one, as the
    // German test does with the language key, has to remove it itself.
    static void clear()
    {
        for (const QString& key : {ZQPDFToolbarManager::kValidRightPropertysKey, ZQPDFViewManager::kMarkupIsContinueKey,
                                   ZQPDFToolbarController::kExitRedactAlertKey})
            store().remove(key);
        store().synchronize();
        ZQEventManager::shared().clearEvents();
    }
    // Makes a fresh controller on the existing state and items. The managers and the delegate are
    // assigned before setUpToolbar(), which works from them. Whatever setup reports or records is
    // wiped at the end, so a test starts with empty logs. The default width of 1400 leaves the tab
    // strip plenty of room.
    void build(int width = 1400)
    {
        // The new controller is constructed before the assignment destroys the old one, so during
        // a rebuild both exist for a moment.
        toolbar = std::make_unique<ZQPDFToolbarController>();
        toolbar->view()->resize(width, 84);
        toolbar->viewManager = state;
        toolbar->toolbarManager = items;
        toolbar->delegate = &delegate;
        toolbar->setUpToolbar();
        delegate.calls.clear();
        ZQEventManager::shared().clearEvents();
    }
    // Changing the list is not enough for tests that read widgets, so the right-side view is
    // rebuilt at once and itemView() and rightTools() see the new buttons.
    void choose(const ZQToolbarItems& right)
    {
        items->setValidRightPropertys(right);
        toolbar->rebuildRightToolsView();
    }
    // Gives null when the identifier finds nothing and also when the view found is not a
    // ComponentButton. The share tool is a drop-down, so tests cast it to ComponentDropdownTool
    // themselves.
    ComponentButton* rightButton(const QString& identifier) const
    {
        return qobject_cast<ComponentButton*>(toolbar->itemView(identifier));
    }
    // The right tools as "identifier@x", a divider as "|@x".
    QStringList rightTools() const
    {
        QStringList shown;
        for (QWidget* child : toolbar->rightToolsView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (auto* button = qobject_cast<ComponentButton*>(child))
                shown << QStringLiteral("%1@%2").arg(button->properties()->identifier.section('_', 1, 1)).arg(child->x());
            else if (auto* tool = qobject_cast<ComponentDropdownTool*>(child))
                shown << QStringLiteral("%1@%2").arg(tool->properties()->identifier.section('_', 1, 1)).arg(child->x());
            else if (qobject_cast<ComponentDivider*>(child))
                shown << QStringLiteral("|@%1").arg(child->x());
        }
        return shown;
    }
};

// --- the right tools ---

TEST_F(MainToolbarTest, RightToolsPlaceTheChoiceWithItsDividersAndThePanelButtonLast)
{
    // The expected positions follow one pattern. Buttons start at 4 and advance by 40, and a
    // divider advances by 13: in the last case save is at 84, the divider at 124 and fileInfo at
    // 137. The width is the x of the panel button plus 28, here 230 + 28 = 258. The document group
    // is followed by a divider, while the edit group alone runs straight into the panel button.
    const ZQPDFToolbarManager& m = *items;
    struct Case {
        const char* name;
        ZQToolbarItems chosen;
        QStringList shown;
        qreal width;
    };
    const Case cases[] = {
        {"nothing chosen", {}, {"rightView@4"}, 32},
        {"edit group only", {m.undoProperty, m.redoProperty, m.saveProperty},
         {"undo@4", "redo@44", "save@84", "rightView@124"}, 152},
        {"document group only", {m.printProperty, m.shareProperty},
         {"print@4", "share@44", "|@84", "rightView@97"}, 125},
        {"both groups", {m.undoProperty, m.redoProperty, m.saveProperty, m.fileInfo_Property, m.printProperty},
         {"undo@4", "redo@44", "save@84", "|@124", "fileInfo@137", "print@177", "|@217", "rightView@230"}, 258},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose(c.chosen);
        EXPECT_EQ(rightTools(), c.shown);
        EXPECT_DOUBLE_EQ(toolbar->rightViewWidthConst, c.width);
    }
}

TEST_F(MainToolbarTest, RightToolsCarryTheirTooltipsAndThePanelButtonFollowsThePanel)
{
    // The choice mixes plain buttons with the share drop-down, so both kinds of view are checked
    // for their tooltip.
    choose({items->undoProperty, items->redoProperty, items->printProperty, items->shareProperty});
    EXPECT_EQ(rightButton("ZQPDFToolbar_undo_Identifier")->toolTip(), "Undo(Ctrl+Z)");
    EXPECT_EQ(rightButton("ZQPDFToolbar_print_Identifier")->toolTip(), "Print(Ctrl+P)");
    EXPECT_EQ(qobject_cast<ComponentDropdownTool*>(toolbar->itemView("ZQPDFToolbar_share_Identifier"))->toolTip(), "Share");
    // A share entry finds the drop-down that holds it; an unknown identifier finds nothing.
    EXPECT_EQ(toolbar->itemView("ZQPDFToolbar_share_PDF_Identifier"), toolbar->itemView("ZQPDFToolbar_share_Identifier"));
    EXPECT_EQ(toolbar->itemView("ZQPDFToolbar_nothing_Identifier"), nullptr);

    // The panel is opened through the state, not by a click, so this covers the path where the
    // toolbar has to catch up with a change made elsewhere. The reload carries the state into the
    // button's record.
    state->setShowRightSide(true);
    toolbar->reloadRightToolsView();
    EXPECT_EQ(items->rightViewProperty->state, ComponentState::pressed);
    EXPECT_EQ(rightButton("ZQPDFToolbar_rightView_Identifier")->toolTip(), "Properties Panel(F4)");
}

// --- the tab strip ---

TEST_F(MainToolbarTest, TheModeTabsStandSideBySideInTheStripTheyFill)
{
    // The strip is sized from viewWidth, which may be fractional, while widgets sit on whole
    // pixels. The running x adds up the real widget widths, and one pixel of slack is allowed at
    // each tab for the rounding.
    const QList<ComponentTabsItem*> tabs = toolbar->tabsView->items();
    ASSERT_EQ(tabs.size(), toolbar->tabsView->propertyArr.size());
    EXPECT_EQ(toolbar->scrollDocumentView->size(), QSize(int(toolbar->tabsView->viewWidth), 32));
    EXPECT_EQ(toolbar->tabsView->geometry(), toolbar->scrollDocumentView->rect());
    int x = 0;
    for (ComponentTabsItem* tab : tabs) {
        SCOPED_TRACE(tab->properties()->title.value_or(QString()).toStdString());
        EXPECT_EQ(tab->geometry().top(), 0);
        EXPECT_EQ(tab->height(), 32);
        EXPECT_NEAR(tab->x(), x, 1);
        x += tab->width();
    }
}

TEST_F(MainToolbarTest, TheStripCentresWhileThereIsRoomElseShowsTheMoreButton)
{
    // With the fixture's empty choice r is 32. Taking t as 600 for illustration, the limit is 912:
    // width 913 gives x = (913 - 264 - 600 - 24 - 32 - 12) / 2 + 20 = 10.5 and the strip is
    // centred, while 911 gives 9.5 and the more button appears.
    const qreal t = toolbar->tabsView->viewWidth;
    const qreal r = toolbar->rightViewWidthConst;
    ASSERT_GT(t, 0);
    // x = (W - 264 - t - 24 - r - 12) / 2 + 20 is exactly 10 at W = t + r + 280.
    const int atTen = int(std::ceil(t + r + 280));
    struct Case {
        int width;
        bool moreShown;
    };
    // All cases run on the same toolbar, so their order is part of the test. The last one widens
    // the view again after 600 and shows that the more button goes away once there is room.
    const Case cases[] = {{atTen + 200, false}, {atTen + 1, false}, {atTen - 1, true}, {600, true}, {atTen + 60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        toolbar->view()->resize(c.width, 84);
        // Qt holds back the resize event of a widget that is not shown, so the layout is called
        // directly after the resize.
        toolbar->layoutTabsView();
        // Uses isHidden() because the toolbar is never shown in this test. isVisible() would be
        // false for each child, whatever the layout had decided.
        EXPECT_EQ(!toolbar->tabsMoreContainer->isHidden(), c.moreShown);
        const qreal x = (c.width - 264 - t - 24 - r - 12) * 0.5 + 20;
        // Each outcome is checked through the offset that belongs to it: a fixed right offset of
        // 44 when the more button is shown, and the centred left offset x when it is not.
        if (c.moreShown) {
            EXPECT_DOUBLE_EQ(toolbar->tabsRightConst, 44);
        } else {
            EXPECT_DOUBLE_EQ(toolbar->tabsLeftConst, x);
        }
    }
}

TEST_F(MainToolbarTest, ANarrowStripScrollsBackToTheCurrentTabButNotForward)
{
    // The scroll bar needs a real layout, so the toolbar is shown here, at a width too small for
    // the strip. Without the assertion on the maximum, a strip that fits would sit at 0 throughout
    // and prove nothing about scrolling back.
    toolbar->view()->resize(620, 84);
    toolbar->view()->show();
    toolbar->reloadTabsLayout();
    QScrollBar* bar = toolbar->tabsScrollView->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Adds the widths of the tabs in front of the protect tab, which gives that tab's left edge
    // inside the strip and so the scroll position expected below.
    qreal protectOffset = 0;
    for (const auto& tab : toolbar->tabsView->propertyArr) {
        if (tab == items->protectMode_Property)
            break;
        protectOffset += tab->propertyInfo->viewWidth;
    }
    state->setToolMode(ZQPDFToolsMode::protect);
    // Starts at the far right, so the current tab lies to the left of the visible part or at its
    // edge. The strip must move back to the tab's left edge, or stay at the maximum if that edge
    // lies beyond it.
    bar->setValue(bar->maximum());
    toolbar->scrollSelectedTabToVisible();
    EXPECT_EQ(bar->value(), std::min(bar->maximum(), int(protectOffset)));

    // Markup is the first tab, so scrolling back to it ends at 0. That also sets the starting
    // position for the next step, where the tools tab is out of sight on the right.
    state->setToolMode(ZQPDFToolsMode::markup);
    toolbar->scrollSelectedTabToVisible();
    EXPECT_EQ(bar->value(), 0);
    // The current tab beyond the right edge leaves the strip where it is.
    state->setToolMode(ZQPDFToolsMode::tools);
    toolbar->scrollSelectedTabToVisible();
    EXPECT_EQ(bar->value(), 0);
    toolbar->view()->hide();
}

TEST_F(MainToolbarTest, TheScanTabIsAddedOnceAndRemovedOnce)
{
    // Counts occurrences instead of testing for presence, so a second call to showScanTab(true)
    // that added a duplicate would be noticed.
    const auto scanTabs = [&] {
        return std::count(toolbar->tabsView->propertyArr.begin(), toolbar->tabsView->propertyArr.end(),
                          items->scanMode_Property);
    };
    // Each call is made twice because the function must leave a strip already in the wanted form
    // alone. The strip goes from 8 tabs to 9 and back, and the menu height from 296 to 332 and
    // back, which is 36 for the one added entry.
    toolbar->showScanTab(true);
    toolbar->showScanTab(true);
    EXPECT_EQ(toolbar->tabsView->propertyArr.size(), 9);
    EXPECT_EQ(scanTabs(), 1);
    EXPECT_EQ(toolbar->moreTabsItems.count(toolbar->scan_Menuitem_Property), 1);
    EXPECT_EQ(toolbar->tabsView->propertyArr.last(), items->scanMode_Property);
    EXPECT_EQ(ZQPDFToolbarController::menuHeight(toolbar->moreTabsItems), 332);

    toolbar->showScanTab(false);
    toolbar->showScanTab(false);
    EXPECT_EQ(toolbar->tabsView->propertyArr.size(), 8);
    EXPECT_EQ(scanTabs(), 0);
    EXPECT_FALSE(toolbar->moreTabsItems.contains(toolbar->scan_Menuitem_Property));
    EXPECT_EQ(ZQPDFToolbarController::menuHeight(toolbar->moreTabsItems), 296);
}

TEST_F(MainToolbarTest, TheLanguageUpdateRelabelsTabsOnlyWhenTheStripHoldsSeveral)
{
    // A deliberately wrong title shows whether the update wrote to the record. No language is
    // stored in this test, and the relabelled title is expected to equal the English one.
    items->markupMode_Property->title = QStringLiteral("stale");
    toolbar->updateUILanguage();
    EXPECT_EQ(items->markupMode_Property->title, items->markupMode_Property->englishTitle);

    // Cuts the strip down to a single tab. From here the update must leave the titles alone, so
    // the second stale title has to survive.
    toolbar->tabsView->updateItemProperty({items->markupMode_Property});
    items->markupMode_Property->title = QStringLiteral("stale");
    toolbar->updateUILanguage();
    EXPECT_EQ(items->markupMode_Property->title, QStringLiteral("stale"));
}

// --- item states ---

TEST_F(MainToolbarTest, PageEditingCropAndImageCorrectionLockTheViewTools)
{
    // Page editing and the sub tool are separate inputs, and either one can lock the tools. The
    // page button follows page editing alone: cropping locks the view tools but leaves that button
    // in its normal state.
    struct Case {
        const char* name;
        bool pageEdit;
        ZQPDFSubToolMode tool;
        bool locked;
    };
    const Case cases[] = {
        {"viewing", false, ZQPDFSubToolMode::none, false},
        {"page editing", true, ZQPDFSubToolMode::none, true},
        {"crop", false, ZQPDFSubToolMode::editCrop, true},
        {"image correction", false, ZQPDFSubToolMode::scanImageCorrection, true},
        {"a markup tool", false, ZQPDFSubToolMode::highlight, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both inputs are written for each case, so a lock from the previous case cannot carry
        // over. The item records are read only after reloadToolbarStates(), which works them out
        // from the state.
        state->setIsPageEditMode(c.pageEdit);
        state->setSubToolMode(c.tool);
        toolbar->reloadToolbarStates();
        EXPECT_EQ(items->viewProperty->isDisabled, c.locked);
        EXPECT_EQ(items->toolsProperty->isDisabled, c.locked);
        EXPECT_EQ(items->selectZoomProperty->isDisabled, c.locked);
        EXPECT_EQ(items->pageProperty->state, c.pageEdit ? ComponentState::pressed : ComponentState::normal);
    }
}

TEST_F(MainToolbarTest, TheRedactionBarCoversTheToolbarAndSilencesItsButtons)
{
    // Undo is put on the toolbar in advance because it is the button expected to keep working. The
    // bar needs both the protect mode and the redact sub tool, and appears once the states are
    // reloaded.
    choose({items->undoProperty, items->redoProperty});
    state->setToolMode(ZQPDFToolsMode::protect);
    state->setSubToolMode(ZQPDFSubToolMode::protectRedact);
    toolbar->reloadToolbarStates();
    EXPECT_TRUE(toolbar->mainToolbarContendView->isHidden());
    EXPECT_EQ(toolbar->redactToolbar.view()->parentWidget(), toolbar->contendBox);
    // Its five buttons stand on the bar, within it.
    for (int index : {ZQRedactToolbarController::mark, ZQRedactToolbarController::whiteOut,
                      ZQRedactToolbarController::properties, ZQRedactToolbarController::apply,
                      ZQRedactToolbarController::exit}) {
        SCOPED_TRACE(index);
        ComponentButton* button = toolbar->redactToolbar.button(index);
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->isHidden());
        EXPECT_TRUE(toolbar->redactToolbar.view()->rect().contains(button->geometry()));
    }
    // Drops whatever entering the mode reported, so the empty list below speaks for the three
    // clicks alone. It also shows that these buttons do not get as far as the enable question.
    delegate.calls.clear();

    toolbar->buttonClicked(toolbar->leftViewButton);
    toolbar->buttonClicked(toolbar->pageButton);
    toolbar->buttonClicked(rightButton("ZQPDFToolbar_rightView_Identifier"));
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_TRUE(toolbarEvents().isEmpty());
    EXPECT_FALSE(state->showDisplayView());
    EXPECT_FALSE(state->showRightSide());
    // Undo still acts.
    toolbar->buttonClicked(rightButton("ZQPDFToolbar_undo_Identifier"));
    EXPECT_EQ(delegate.clicks(), QStringList{"clicked:ZQPDFToolbar_undo_Identifier"});

    // Ending the sub tool and reloading reverses the swap: the ordinary content is shown again and
    // the bar is taken out of the widget tree, so its parent becomes null.
    state->setSubToolMode(ZQPDFSubToolMode::none);
    toolbar->reloadToolbarStates();
    EXPECT_FALSE(toolbar->mainToolbarContendView->isHidden());
    EXPECT_EQ(toolbar->redactToolbar.view()->parentWidget(), nullptr);
}

// --- buttons ---

TEST_F(MainToolbarTest, ButtonsReachTheTabAndRecordTheirEvent)
{
    // Puts every right-side item on the toolbar so that each identifier below has a button. An
    // empty event marks the panel button, whose click reaches the tab but records nothing.
    const ZQPDFToolbarManager& m = *items;
    choose(m.totalRightPropertys());
    struct Case {
        QString identifier;
        QString event;
    };
    const Case cases[] = {
        {"ZQPDFToolbar_undo_Identifier", "Tbr_Undo"}, {"ZQPDFToolbar_redo_Identifier", "Tbr_Redo"},
        {"ZQPDFToolbar_save_Identifier", "Tbr_Save"}, {"ZQPDFToolbar_batch_Identifier", "Tbr_Batch"},
        {"ZQPDFToolbar_tts_Identifier", "Tbr_TTS"}, {"ZQPDFToolbar_ppt_Identifier", "Tbr_Slideshow"},
        {"ZQPDFToolbar_fileInfo_Identifier", "Tbr_FileInfo"}, {"ZQPDFToolbar_print_Identifier", "Tbr_Print"},
        {"ZQPDFToolbar_rightView_Identifier", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier.toStdString());
        // Both logs are emptied for each button, so the comparison is with exactly one click and
        // at most one event, and an extra report would fail the case.
        delegate.calls.clear();
        ZQEventManager::shared().clearEvents();
        ComponentButton* button = rightButton(c.identifier);
        ASSERT_TRUE(button);
        toolbar->buttonClicked(button);
        EXPECT_EQ(delegate.clicks(), QStringList{"clicked:" + c.identifier});
        EXPECT_EQ(toolbarEvents(), c.event.isEmpty() ? QStringList() : QStringList{c.event});
    }
    // Follows from the last case in the table: its click on the panel button has switched the
    // panel on. Moving that case or adding a second panel click would change this result.
    EXPECT_TRUE(state->showRightSide());

    delegate.calls.clear();
    toolbar->buttonClicked(toolbar->leftViewButton);
    EXPECT_TRUE(state->showDisplayView());
    EXPECT_EQ(items->viewProperty->state, ComponentState::pressed);
    EXPECT_EQ(delegate.clicks(), QStringList{"clicked:ZQPDFToolbarViewDisplayIdentifier"});
}

TEST_F(MainToolbarTest, ThePageEditButtonAsksFirstAndLeavesTheModeItWasIn)
{
    // Starts in markup with a pressed tool to show what entering page editing gives up: the mode
    // becomes none and the highlight record returns to normal. The page tab and the page menu
    // entry differ here, as they set the mode to pageEdit.
    state->setToolMode(ZQPDFToolsMode::markup);
    items->highlightProperty->state = ComponentState::pressed;
    toolbar->buttonClicked(toolbar->pageButton);
    EXPECT_TRUE(state->isPageEditMode());
    EXPECT_EQ(state->toolMode(), ZQPDFToolsMode::none);
    EXPECT_EQ(items->highlightProperty->state, ComponentState::normal);
    EXPECT_EQ(delegate.clicks(), QStringList{"clicked:ZQPDFToolbar_PageEdit_Identifier"});

    // Refused: page editing is switched off and shown so, and nothing reaches the tab.
    delegate.calls.clear();
    delegate.refused << "ZQPDFToolbar_PageEdit_Identifier";
    toolbar->buttonClicked(toolbar->pageButton);
    EXPECT_FALSE(state->isPageEditMode());
    EXPECT_EQ(items->pageProperty->state, ComponentState::normal);
    EXPECT_TRUE(delegate.clicks().isEmpty());
    EXPECT_TRUE(toolbarEvents().isEmpty());
}

// --- mode tabs and the more menu ---

TEST_F(MainToolbarTest, AModeTabTogglesItsModeAndReportsInOrder)
{
    // Magnify and pen are set first so that the resets are visible: choosing a mode tab must
    // return the view tool to select and the sub tool to none.
    state->setViewToolsType(ZQPDFViewToolsType::magnify);
    state->setSubToolMode(ZQPDFSubToolMode::pen);
    toolbar->componentTabsDidSelected(toolbar->tabsView, items->markupMode_Property);
    EXPECT_EQ(state->toolMode(), ZQPDFToolsMode::markup);
    EXPECT_EQ(state->subToolMode(), ZQPDFSubToolMode::none);
    EXPECT_EQ(state->viewToolsType(), ZQPDFViewToolsType::select);
    EXPECT_EQ(items->markupMode_Property->state, ComponentState::pressed);
    // Compares the whole list, so the order counts: the question comes first, then the view tool
    // change, then the mode change. There is no "clicked:" entry, unlike the more menu, which
    // reports its choice as a click.
    EXPECT_EQ(delegate.calls, (QStringList{"enable:ZQPDFToolbar_Markup_Identifier", "viewTools", "modeChanged"}));
    EXPECT_EQ(toolbarEvents(), QStringList{"Tbr_Markup"});

    // Selecting the tab of the current mode leaves that mode, so the same call acts as a switch.
    toolbar->componentTabsDidSelected(toolbar->tabsView, items->markupMode_Property);
    EXPECT_EQ(state->toolMode(), ZQPDFToolsMode::none);
    EXPECT_EQ(items->markupMode_Property->state, ComponentState::normal);

    struct Case {
        std::shared_ptr<ComponentTabsProperty> tab;
        ZQPDFToolsMode mode;
        const char* event;
    };
    // The cases run one after another without going back to none. Each tab differs from the mode
    // before it, so none of them toggles off. Page editing comes last because the check after the
    // loop needs it to be active.
    const Case cases[] = {
        {items->editMode_Property, ZQPDFToolsMode::edit, "Tbr_Edit"},
        {items->formMode_Property, ZQPDFToolsMode::form, "Tbr_Form"},
        {items->fillMode_Property, ZQPDFToolsMode::fill, "Tbr_Fill"},
        {items->convertMode_Property, ZQPDFToolsMode::convert, "Tbr_Convert"},
        {items->protectMode_Property, ZQPDFToolsMode::protect, "Tbr_Protect"},
        {items->toolsMode_Property, ZQPDFToolsMode::tools, "Tbr_Tools"},
        {items->scanMode_Property, ZQPDFToolsMode::scan, "Tbr_OCR"},
        {items->pageMode_Property, ZQPDFToolsMode::pageEdit, "Tbr_PageEdit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        ZQEventManager::shared().clearEvents();
        toolbar->componentTabsDidSelected(toolbar->tabsView, c.tab);
        EXPECT_EQ(state->toolMode(), c.mode);
        EXPECT_EQ(toolbarEvents(), QStringList{c.event});
    }
    EXPECT_TRUE(state->isPageEditMode());
    // Leaving page editing through another tab tells the tab first.
    delegate.calls.clear();
    toolbar->componentTabsDidSelected(toolbar->tabsView, items->editMode_Property);
    EXPECT_FALSE(state->isPageEditMode());
    EXPECT_TRUE(delegate.calls.contains("exitPageEdit"));
}

TEST_F(MainToolbarTest, ARefusedModeTabChangesNothing)
{
    // The single "enable:" entry shows that the question is asked before anything is changed: no
    // mode, no view tool report and no event follow the refusal.
    delegate.refused << "ZQPDFToolbar_Form_Identifier";
    toolbar->componentTabsDidSelected(toolbar->tabsView, items->formMode_Property);
    EXPECT_EQ(state->toolMode(), ZQPDFToolsMode::none);
    EXPECT_EQ(delegate.calls, QStringList{"enable:ZQPDFToolbar_Form_Identifier"});
    EXPECT_TRUE(toolbarEvents().isEmpty());
}

TEST_F(MainToolbarTest, TheMoreMenuSetsTheModeAndThePageEntryToggles)
{
    // Choosing the form entry twice leaves the form mode on, where the mode tab would have toggled
    // it off. Both choices are reported as clicks, and neither records an event.
    toolbar->componentGroupDidSelect(nullptr, toolbar->form_Menuitem_Property);
    toolbar->componentGroupDidSelect(nullptr, toolbar->form_Menuitem_Property);
    EXPECT_EQ(state->toolMode(), ZQPDFToolsMode::form);
    EXPECT_EQ(delegate.clicks(), QStringList(2, "clicked:ZQPDFToolbar_Form_Identifier"));
    EXPECT_TRUE(toolbarEvents().isEmpty());

    toolbar->componentGroupDidSelect(nullptr, toolbar->page_Menuitem_Property);
    EXPECT_TRUE(state->isPageEditMode());
    EXPECT_EQ(state->toolMode(), ZQPDFToolsMode::pageEdit);
    delegate.calls.clear();
    toolbar->componentGroupDidSelect(nullptr, toolbar->tools_Menuitem_Property);
    // Page editing has to be announced as ended before anything else is reported, so the first
    // entry is checked and not just its presence.
    EXPECT_EQ(delegate.calls.first(), "exitPageEdit");
    EXPECT_FALSE(state->isPageEditMode());
    EXPECT_EQ(state->toolMode(), ZQPDFToolsMode::tools);

    // The page entry is the exception in this menu: the second choice switches page editing off
    // again and leaves no mode at all.
    toolbar->componentGroupDidSelect(nullptr, toolbar->page_Menuitem_Property);
    toolbar->componentGroupDidSelect(nullptr, toolbar->page_Menuitem_Property);
    EXPECT_FALSE(state->isPageEditMode());
    EXPECT_EQ(state->toolMode(), ZQPDFToolsMode::none);
}

TEST_F(MainToolbarTest, SelectingByIdentifierEntersTheModeOrTool)
{
    toolbar->selectItem("ZQPDFToolbar_Markup_Identifier");
    EXPECT_EQ(state->toolMode(), ZQPDFToolsMode::markup);
    // A tool's identifier brings its mode along: the state moves from markup to edit and selects
    // the image tool in one call. The text tool's record is checked as well, to show that only the
    // chosen tool is pressed.
    toolbar->selectItem("ZQPDFToolbar_edit_image_Identifier");
    EXPECT_EQ(state->toolMode(), ZQPDFToolsMode::edit);
    EXPECT_EQ(state->subToolMode(), ZQPDFSubToolMode::editImage);
    EXPECT_EQ(items->edit_image_Property->state, ComponentState::pressed);
    EXPECT_EQ(items->edit_text_Property->state, ComponentState::normal);
    EXPECT_EQ(delegate.clicks().last(), "clicked:ZQPDFToolbar_edit_image_Identifier");

    // Crop is clicked only through the bar that shows it.
    toolbar->reloadToolbarStates();
    ASSERT_TRUE(toolbar->secondToolBar.propertys().contains(items->edit_crop_Property));
    toolbar->selectItem("ZQPDFToolbar_edit_crop_Identifier");
    EXPECT_EQ(state->subToolMode(), ZQPDFSubToolMode::editCrop);
    // In markup the bar no longer holds crop, so the same identifier now does nothing, just like
    // an unknown one. The call list stays empty, so not even the enable question is asked.
    state->setToolMode(ZQPDFToolsMode::markup);
    state->setSubToolMode(ZQPDFSubToolMode::none);
    toolbar->reloadToolbarStates();
    delegate.calls.clear();
    toolbar->selectItem("ZQPDFToolbar_edit_crop_Identifier");
    toolbar->selectItem("ZQPDFToolbar_nothing_Identifier");
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_EQ(state->subToolMode(), ZQPDFSubToolMode::none);
}

TEST_F(MainToolbarTest, AViewToolFromTheDropDownDropsTheSubTool)
{
    // An active markup tool is set up so that its removal can be seen. Only the view tool change
    // is reported; the mode itself does not change and no enable question is asked.
    state->setToolMode(ZQPDFToolsMode::markup);
    state->setSubToolMode(ZQPDFSubToolMode::highlight);
    toolbar->componentDropdownToolDidClicked(toolbar->toolsView, items->tools_magnifyProperty);
    EXPECT_EQ(state->viewToolsType(), ZQPDFViewToolsType::magnify);
    EXPECT_EQ(state->subToolMode(), ZQPDFSubToolMode::none);
    EXPECT_TRUE(items->tools_magnifyProperty->itemSelected);
    EXPECT_FALSE(items->tools_selectProperty->itemSelected);
    EXPECT_EQ(toolbarEvents(), QStringList{"Tbr_Magnify"});
    EXPECT_EQ(delegate.calls, QStringList{"viewTools"});

    // The share entry comes through the same handler but is passed on to the tab as a click. No
    // drop-down is given, so the entry alone has to be enough to decide this.
    toolbar->componentDropdownToolDidClicked(nullptr, items->share_Flatted_Property);
    EXPECT_EQ(delegate.clicks(), QStringList{"clicked:ZQPDFToolbar_share_Flattened_Identifier"});
}

// --- the customise menu ---

TEST_F(MainToolbarTest, TheCustomiseMenuAllowsSixButtonsUndoRedoCountingTwo)
{
    ZQPDFToolbarController& c = *toolbar;
    // The position in this list is the number used in the table, so the order must not change
    // without the table. Index 0 is the undo/redo entry, which takes two of the six places.
    const MenuItems entries = {c.undoRedo_Menuitem_Property, c.save_Menuitem_Property, c.fileInfo_Menuitem_Property,
                               c.batch_Menuitem_Property, c.tts_Menuitem_Property, c.ppt_Menuitem_Property,
                               c.print_Menuitem_Property, c.share_Menuitem_Property};
    struct Case {
        const char* name;
        QList<int> ticked;
        QList<int> disabled;
    };
    // The first case uses 2 + 4 = 6 places, so each unticked entry is disabled. Five single
    // entries leave one place, enough for another single but not for undo/redo. Undo/redo with
    // three others makes 5, and as undo/redo is already ticked the last place suits any entry that
    // remains.
    const Case cases[] = {
        {"undo/redo and four others", {0, 1, 2, 3, 4}, {5, 6, 7}},
        {"five without undo/redo", {1, 2, 3, 4, 5}, {0}},
        {"six without undo/redo", {1, 2, 3, 4, 5, 6}, {0, 7}},
        {"undo/redo and three others", {0, 1, 2, 3}, {}},
        {"none", {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Ticks are written to every entry, set or cleared, before the limits are worked out, so a
        // case does not inherit the previous one's choice.
        for (int i = 0; i < entries.size(); ++i)
            entries[i]->itemSelected = k.ticked.contains(i);
        c.updateCustomizeMenuLimits();
        QList<int> disabled;
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i]->isDisabled)
                disabled << i;
        EXPECT_EQ(disabled, k.disabled);
    }
}

TEST_F(MainToolbarTest, ACustomiseChoiceIsStoredInTheFixedOrder)
{
    ZQPDFToolbarController& c = *toolbar;
    // Brings the ticks in line with the current, empty choice before the first entry is changed.
    // The test sets each tick itself and then calls the handler, which takes the choice from the
    // entries as they stand.
    c.reloadCustomizeMenuStates();
    c.ppt_Menuitem_Property->itemSelected = true;
    c.componentGroupDidSelect(nullptr, c.ppt_Menuitem_Property);
    c.save_Menuitem_Property->itemSelected = true;
    c.componentGroupDidSelect(nullptr, c.save_Menuitem_Property);
    c.undoRedo_Menuitem_Property->itemSelected = true;
    c.componentGroupDidSelect(nullptr, c.undoRedo_Menuitem_Property);
    // The entries were ticked as slideshow, save, undo/redo, yet the list comes out as undo, redo,
    // save, slideshow, so the order of clicking has no influence. The one undo/redo entry yields
    // two items, hence four stored values.
    EXPECT_EQ(items->validRightPropertys(),
              (ZQToolbarItems{items->undoProperty, items->redoProperty, items->saveProperty, items->pptProperty}));
    annotest::reopenStore({ZQPDFToolbarManager::kValidRightPropertysKey});
    EXPECT_EQ(userDefaultsArray(ZQPDFToolbarManager::kValidRightPropertysKey).size(), 4);
    EXPECT_EQ(rightTools().first(), "undo@4");
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_TRUE(toolbarEvents().isEmpty());

    // A fresh toolbar shows the stored choice ticked.
    build();
    toolbar->reloadCustomizeMenuStates();
    EXPECT_TRUE(toolbar->undoRedo_Menuitem_Property->itemSelected);
    EXPECT_TRUE(toolbar->ppt_Menuitem_Property->itemSelected);
    EXPECT_FALSE(toolbar->print_Menuitem_Property->itemSelected);
}

TEST_F(MainToolbarTest, TheCustomiseMenuOpensOnceAndNotOnTheMoreButton)
{
    // At a width of 600 the more button is shown, and the view is made visible so that positions
    // in its window can be worked out. The click point is given in window coordinates, just inside
    // the button.
    toolbar->view()->resize(600, 84);
    toolbar->view()->show();
    toolbar->layoutTabsView();
    ASSERT_FALSE(toolbar->tabsMoreContainer->isHidden());
    const QPointF onMore = toolbar->tabsMoreButton->mapTo(toolbar->view()->window(), QPoint(4, 4));
    toolbar->rightMouseUp(onMore);
    EXPECT_TRUE(toolbarEvents().isEmpty());

    // Two clicks on a free spot give one event, so a click while the menu is open neither opens
    // nor records another one.
    toolbar->rightMouseUp(QPointF(20, 20));
    toolbar->rightMouseUp(QPointF(20, 20));
    EXPECT_EQ(toolbarEvents(), QStringList{"RClick_Tbr_Click"});
    ASSERT_TRUE(toolbar->customRightGroupView);
    EXPECT_FALSE(toolbar->customRightGroupView->clickedAutoHide);
    // The menu is closed before the toolbar is hidden, so it does not stay open into the teardown.
    toolbar->customRightGroupView->removeGroupView();
    toolbar->view()->hide();
}

// --- zoom ---

TEST(ToolbarZoomTest, TheFieldReadsAsAFloatPrefix)
{
    // Reading starts after leading blanks and stops at the first character that no longer fits a
    // number; with no number at the start the result is 0. An exponent counts only if digits
    // follow: "1e2%" is 100, while "1e%" falls back to 1.
    const std::pair<const char*, float> cases[] = {
        {"100%", 100}, {"  12.5%", 12.5f}, {"abc", 0}, {"", 0}, {"1e2%", 100}, {"1e%", 1}, {".5", 0.5f},
        {"-3", -3}, {"7.", 7}, {"%50", 0},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_FLOAT_EQ(ZQToolbarZoom::leadingFloat(QString::fromLatin1(text)), value);
    }
    EXPECT_EQ(ZQToolbarZoom::scaleText(1.234), "123%");
    EXPECT_EQ(ZQToolbarZoom::scaleText(1.0), "100%");
}

TEST(ToolbarZoomTest, AGermanFieldTakesTheDecimalComma)
{
    // Changes the default locale for the length of this test through a scoped object. Both comma
    // and point are accepted as the decimal sign, and a second one ends the number: "1,5,5" reads
    // as 1.5.
    const orlo::test::DefaultLocale german("de_DE");
    const std::pair<const char*, float> cases[] = {{"12,5%", 12.5f}, {"12.5%", 12.5f}, {"1,5,5", 1.5f}, {",5", 0.5f}};
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_FLOAT_EQ(ZQToolbarZoom::leadingFloat(QString::fromLatin1(text)), value);
    }
    // German groups thousands with a point, so this checks that the label is written without
    // grouping.
    EXPECT_EQ(ZQToolbarZoom::scaleText(16), "1600%");
}

TEST(ToolbarZoomTest, ReduceAndAddStepBySinglePrecisionBands)
{
    struct Case {
        const char* field;
        double reduced;
        double added;
    };
    // Among these fields the step is 25 up to 300, then 100 at 305 and 310, 40 from 311 to 1000,
    // and 100 again from 1005. Reducing stops at 0: 20 minus 25 gives 0. Text without a number
    // counts as 0 and so adds up to 25.
    const Case cases[] = {
        {"0%", 0, 25}, {"20%", 0, 45}, {"25%", 0, 50}, {"26%", 1, 51}, {"100%", 75, 125}, {"300%", 275, 325},
        {"305%", 205, 405}, {"310%", 210, 410}, {"311%", 271, 351}, {"1000%", 960, 1040}, {"1005%", 905, 1105},
        {"1100%", 1000, 1200}, {"abc", 0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The scale is a fraction held in single precision, so "310%" becomes about 3.1. The
        // results are multiplied by 100 and compared with a small tolerance, because such
        // fractions are not exact.
        const float v = ZQToolbarZoom::fieldScale(QString::fromLatin1(c.field));
        EXPECT_NEAR(ZQToolbarZoom::reducedScale(v) * 100, c.reduced, 1e-3);
        EXPECT_NEAR(ZQToolbarZoom::addedScale(v) * 100, c.added, 1e-3);
    }
}

// Adds a real list view with a small PDF, so zoom actions can be checked on the scale the view
// ends up with.
class ToolbarZoomViewTest : public MainToolbarTest {
protected:
    FixtureFolder fixtures;
    std::unique_ptr<TPDFListView> view;

    void SetUp() override
    {
        MainToolbarTest::SetUp();
        view = std::make_unique<TPDFListView>();
        view->resize(800, 600);
        // The document is loaded before the view is handed to the toolbar. The scale is then set
        // to a known 1.0, and the event log is emptied last so that nothing from the setup is
        // counted.
        view->setDocument(TPDFDocument::createWithURL(QString::fromStdString(fixtures.makePdf("zoom.pdf").string())));
        toolbar->pdfView = view.get();
        view->setScaleFactor(1.0);
        ZQEventManager::shared().clearEvents();
    }
    void TearDown() override
    {
        // The toolbar points at the view, so it goes first, while the view still exists. The base
        // teardown resets the toolbar again, which does nothing on an empty pointer.
        toolbar.reset();
        view.reset();
        MainToolbarTest::TearDown();
    }
    // Imitates typing: the text goes into the field's record, where the handler reads it, and then
    // the end of editing is reported.
    void type(const QString& text)
    {
        items->selectZoomProperty->text = text;
        toolbar->componentSelectZoomDidEndEditingWithView(toolbar->selectZoom);
    }
};

TEST_F(ToolbarZoomViewTest, TypedValuesWithinAThousandthChangeNothingAndTinyOnesPutTheScaleBack)
{
    struct Case {
        const char* text;
        double scale;
        QStringList events;
        const char* field;
    };
    // From a scale of 1.0, "100.05%" differs by 0.0005 and is ignored, text included, while
    // "100.2%" differs by 0.002 and is applied. "0.5%" and "abc", which reads as 0, are too small:
    // the scale stays, the field returns to 100%, and the event is still recorded. The percent
    // sign is optional.
    const Case cases[] = {
        {"100.05%", 1.0, {}, "100.05%"},
        {"0.5%", 1.0, {"Tbr_Pagesize"}, "100%"},
        {"150", 1.5, {"Tbr_Pagesize"}, "150"},
        {"100.2%", 1.002, {"Tbr_Pagesize"}, "100.2%"},
        {"abc", 1.0, {"Tbr_Pagesize"}, "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        view->setScaleFactor(1.0);
        ZQEventManager::shared().clearEvents();
        type(QString::fromLatin1(c.text));
        EXPECT_NEAR(view->scaleFactor(), c.scale, 1e-6);
        EXPECT_EQ(toolbarEvents(), c.events);
        EXPECT_EQ(items->selectZoomProperty->text, QString::fromLatin1(c.field));
    }
}

TEST_F(ToolbarZoomViewTest, EveryPresetSetsItsScale)
{
    const std::pair<const char*, double> cases[] = {
        {"ZQPDFToolbar_Zoom_10_Identifier", 0.1}, {"ZQPDFToolbar_Zoom_25_Identifier", 0.25},
        {"ZQPDFToolbar_Zoom_50_Identifier", 0.5}, {"ZQPDFToolbar_Zoom_75_Identifier", 0.75},
        {"ZQPDFToolbar_Zoom_100_Identifier", 1.0}, {"ZQPDFToolbar_Zoom_150_Identifier", 1.5},
        {"ZQPDFToolbar_Zoom_200_Identifier", 2.0}, {"ZQPDFToolbar_Zoom_400_Identifier", 4.0},
        {"ZQPDFToolbar_Zoom_800_Identifier", 8.0},
    };
    const MenuItems& presets = items->selectZoomProperty->menuItemArr;
    for (const auto& [identifier, scale] : cases) {
        SCOPED_TRACE(identifier);
        const auto entry = std::find_if(presets.begin(), presets.end(),
                                        [&](const auto& item) { return item->identifier == QLatin1String(identifier); });
        ASSERT_NE(entry, presets.end());
        // Starts from 3.0, a scale no preset has, so a handler that did nothing would fail in
        // every case.
        view->setScaleFactor(3.0);
        toolbar->componentSelectZoomDidSelectWithView(toolbar->selectZoom, *entry);
        EXPECT_DOUBLE_EQ(view->scaleFactor(), scale);
    }
    // The entry for the actual size is made by hand, because the handler goes by the identifier.
    // It also has to leave automatic scaling off, or the view could change the scale again.
    view->setScaleFactor(2.0);
    toolbar->componentSelectZoomDidSelectWithView(
        toolbar->selectZoom, std::make_shared<ComponentMenuitemProperty>(
                                 MenuItemType::item, false, false, false, ComponentState::normal, std::nullopt,
                                 std::nullopt, std::nullopt, QString(), "ZQPDFToolbar_Zoom_ActualSize_Identifier", QVariant()));
    EXPECT_DOUBLE_EQ(view->scaleFactor(), 1.0);
    EXPECT_FALSE(view->autoScales());
    // The field's text is refreshed from the view's scale as a separate step, so it is read only
    // after this call.
    toolbar->reloadZoomSelect();
    EXPECT_EQ(items->selectZoomProperty->text, "100%");
}

TEST_F(ToolbarZoomViewTest, TheButtonsStepFromTheFieldsText)
{
    // The view stands at 1.0 while the field says 310%. Reducing gives 3.1 - 1.0 = 2.1, where a
    // step from the view's own scale would give 0.75. Adding to 311% uses the step of 40 and gives
    // 3.51.
    items->selectZoomProperty->text = QStringLiteral("310%");
    toolbar->componentSelectZoomDidReduceWithView(toolbar->selectZoom);
    EXPECT_NEAR(view->scaleFactor(), 2.1, 1e-6);
    items->selectZoomProperty->text = QStringLiteral("311%");
    toolbar->componentSelectZoomDidAddWithView(toolbar->selectZoom);
    EXPECT_NEAR(view->scaleFactor(), 3.51, 1e-6);
    EXPECT_EQ(toolbarEvents(), QStringList(2, "Tbr_Pagesize"));
}

// --- the redaction bar ---

TEST_F(MainToolbarTest, TheRedactionBarButtonsReachTheTab)
{
    const std::pair<int, const char*> cases[] = {
        {ZQRedactToolbarController::properties, "ZQPDFToolbar_protect_redact_Property_Identifier"},
        {ZQRedactToolbarController::mark, "ZQPDFToolbar_protect_redact_Identifier"},
        {ZQRedactToolbarController::whiteOut, "ZQPDFToolbar_protect_redactWhite_Identifier"},
    };
    for (const auto& [index, identifier] : cases) {
        delegate.calls.clear();
        // The bar is connected by hand, so the path from its buttons through the controller to the
        // tab is tested without entering the redaction mode first.
        toolbar->redactToolbar.delegate = toolbar.get();
        toolbar->redactToolbar.buttonClicked(index);
        EXPECT_EQ(delegate.clicks(), QStringList{QStringLiteral("clicked:") + identifier});
    }
    // Exit without any redaction mark in the document asks nothing.
    state->setSubToolMode(ZQPDFSubToolMode::protectRedact);
    delegate.calls.clear();
    toolbar->redactToolbarControllerDidButtonClickWithController(&toolbar->redactToolbar, ZQRedactToolbarController::exit);
    EXPECT_TRUE(prompts->alerts.isEmpty());
    EXPECT_EQ(state->subToolMode(), ZQPDFSubToolMode::none);
    EXPECT_EQ(delegate.clicks(), QStringList{"clicked:ZQPDFToolbar_protect_redact_Exit_Identifier"});
}

TEST_F(MainToolbarTest, TheExitQuestionCanBeSilencedForGood)
{
    state->setSubToolMode(ZQPDFSubToolMode::protectRedact);
    // Cancel with the box ticked.
    prompts->tickSuppression = true;
    prompts->alertAnswers = {1};
    toolbar->showExitRedactionAlert();
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].buttons, (QStringList{"Exit", "Cancel"}));
    EXPECT_EQ(prompts->alerts[0].suppressionTitle, "Do not show this message again");
    EXPECT_EQ(state->subToolMode(), ZQPDFSubToolMode::protectRedact);
    EXPECT_TRUE(delegate.clicks().isEmpty());
    annotest::reopenStore({ZQPDFToolbarController::kExitRedactAlertKey});
    EXPECT_EQ(store().value(ZQPDFToolbarController::kExitRedactAlertKey).toString(), "YES");

    // No answer is scripted for this call. The alert count staying at 1 shows that the stored
    // value skips the question, and the toolbar then acts as if Exit had been chosen.
    toolbar->showExitRedactionAlert();
    EXPECT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(state->subToolMode(), ZQPDFSubToolMode::none);
    EXPECT_EQ(delegate.clicks(), QStringList{"clicked:ZQPDFToolbar_protect_redact_Exit_Identifier"});
}

TEST_F(MainToolbarTest, TheApplyQuestionAppliesOrSavesAsANewFile)
{
    // The answers are, in order, apply, save as a new file and cancel. Only applying ends the
    // redaction sub tool. A null identifier means that no click may reach the tab.
    const std::tuple<int, const char*, ZQPDFSubToolMode> cases[] = {
        {0, "ZQPDFToolbar_protect_redact_Apply_Identifier", ZQPDFSubToolMode::none},
        {1, "ZQPDFToolbar_protect_redact_ApplySaveAs_Identifier", ZQPDFSubToolMode::protectRedact},
        {2, nullptr, ZQPDFSubToolMode::protectRedact},
    };
    for (const auto& [answer, identifier, tool] : cases) {
        SCOPED_TRACE(answer);
        // Set again for each answer, because applying in the first round has already ended the sub
        // tool.
        state->setSubToolMode(ZQPDFSubToolMode::protectRedact);
        delegate.calls.clear();
        prompts->alertAnswers = {answer};
        toolbar->showApplyRedactionAlert();
        EXPECT_EQ(state->subToolMode(), tool);
        EXPECT_EQ(delegate.clicks(), identifier ? QStringList{QStringLiteral("clicked:") + identifier} : QStringList());
    }
}

}  // namespace

// --- texts in another language ---

// Started in German, the toolbar shows every tab, mode entry and tool text from the string
// tables: never a table's key, German wherever the word differs from the English one.
TEST_F(MainToolbarTest, UnderGermanEveryTabAndToolTextComesFromTheTables)
{
    // The item records were set up before this key was written, so German titles can appear in
    // them only through work done from here on. build() runs after the key is stored, so the new
    // toolbar starts in that language.
    store().setValue(ZQOCLanguage::kLanguageKey, 7);
    build();
    struct Shown {
        QString key;
        QString text;
    };
    // Collects pairs of table key and displayed text from three sources: the mode tabs, the more
    // menu and the second bar in each mode. The checks then run over one list.
    QList<Shown> shown;
    for (const ZQPDFToolbarManager::Tab& tab :
         {items->markupMode_Property, items->editMode_Property, items->pageMode_Property, items->formMode_Property,
          items->fillMode_Property, items->convertMode_Property, items->protectMode_Property, items->toolsMode_Property})
        shown.append(Shown{tab->englishTitle.value_or(QString()), tab->title.value_or(QString())});
    // Entries without an English title have no key to look up and are left out.
    for (const auto& entry : toolbar->moreTabsItems)
        if (!entry->englishTitle.isEmpty())
            shown.append(Shown{entry->englishTitle, entry->text});
    for (const ZQPDFToolsMode mode : {ZQPDFToolsMode::markup, ZQPDFToolsMode::edit, ZQPDFToolsMode::pageEdit,
                                      ZQPDFToolsMode::form, ZQPDFToolsMode::fill, ZQPDFToolsMode::convert,
                                      ZQPDFToolsMode::protect, ZQPDFToolsMode::tools, ZQPDFToolsMode::scan}) {
        // A fresh bar for each mode, so the buttons found belong to that mode alone. It is filled
        // with the mode's items and relabelled before its texts are read; the second argument is
        // true only for page editing.
        ZQPDFSecToolbarController bar;
        bar.viewManager = state;
        bar.toolbarManager = items;
        bar.view()->resize(1400, 44);
        state->setToolMode(mode);
        bar.updatePropertys(items->secondaryItemProperties(mode, mode == ZQPDFToolsMode::pageEdit));
        bar.updateUILanguage();
        // Takes only buttons that have both a key and a non-empty text, as one that shows just an
        // icon has nothing to compare.
        for (ComponentButton* button : bar.view()->findChildren<ComponentButton*>())
            if (const auto& record = button->properties();
                record && record->englishTitle && record->buttonText && !record->buttonText->isEmpty())
                shown.append(Shown{*record->englishTitle, *record->buttonText});
    }
    // Removed before the first assertion that can end the test early. clear() does not cover this
    // key, so a failure before this line would leave later tests running in German.
    store().remove(ZQOCLanguage::kLanguageKey);
    // Words German writes as English does.
    const QStringList same = {"OCR", "TTS", "Link", "Batch", "AI Tools"};
    // Guards the loop below, which would pass without checking anything if the collection had come
    // back nearly empty.
    ASSERT_GT(shown.size(), 20);
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.key.toStdString());
        const QString english = ZQOCLanguage::lookup(QStringLiteral("en"), s.key);
        // Showing the key is wrong only if the English table has another text for it. Where key
        // and English word are the same, the next check catches a text that was not translated.
        EXPECT_FALSE(s.text == s.key && english != s.key) << "the raw key is shown";
        if (!same.contains(english)) {
            EXPECT_NE(s.text.toStdString(), english.toStdString()) << "left in English";
        }
    }
    // The loop shows only that the texts differ from English, so a few words are also compared
    // with their exact translation. "Toolbar Page" is a key that is not itself the displayed word:
    // its text is "Seite". One match is enough, since a key can be collected from several places.
    const std::map<QString, QString> german = {{"Annotate", "Kommentieren"}, {"Form", "Formular"},
                                               {"Fill", "Ausfüllen"},       {"Convert", "Konvertieren"},
                                               {"Protect", "Schützen"},     {"Toolbar Page", "Seite"}};
    for (const auto& [key, text] : german)
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const Shown& s) { return s.key == key && s.text == text; }))
            << key.toStdString();
}
