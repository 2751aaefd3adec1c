/*
 * Builds tab strips with home, document and new-tab pages and reads back what the tab controllers
 * show and do. Commands and mouse positions are handed straight to the controllers, and the
 * results are read from the browser's tab count, the notifications posted, and the colours, look
 * and buttons of the tabs. Where a home tab is added it comes first, so documents start at index
 * 1. Checks of on-screen behaviour show the window first, while the others work on an unshown one.
 */
#include "TabStripTestSupport.h"

#include "tabstrip/ZQTabAppearance.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace striptest;

namespace {

// Records the tab notifications posted from its construction on, names and senders in step:
// lines[i] and objects[i] come from the same post. The observers capture this, so the object must
// stay where it was built while they are registered.
struct Posted {
    Posted()
    {
        for (const QString& name : {ZQTabControllerRename, ZQTabControllerShowInFinder, ZQTabControllerCloseTabs,
                                    ZQTabControllerCloseAllTabs, ZQTabControllerOpenNewWindow}) {
            tokens.push_back(orlo::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const orlo::Notification& n) {
                    lines.push_back(n.name.toStdString());
                    objects.push_back(n.object);
                }));
        }
    }
    std::vector<orlo::ObserverToken> tokens;
    std::vector<std::string> lines;
    std::vector<const void*> objects;
};

TEST(TabControllerTest, MenuOfADocumentTab)
{
    StripFixture strip(800);
    strip.addHome();
    strip.addDocument("a.pdf");
    strip.addDocument("b.pdf");
    strip.browser->selectTabAtIndex(1);

    EXPECT_EQ(strip.tab(0)->menu(), nullptr);

    // The caller owns the menu it gets, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(strip.tab(1)->menu());
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (QAction* item : menu->actions())
        titles << (item->isSeparator() ? QString("-") : item->text());
    EXPECT_EQ(titles, (QStringList{"Rename", "Show in Folder", "-", "Close Current Tab", "Close All Tabs",
                                   "Move Tab to New Window"}));
    // The separator counts as an action: it sits at index 2, which puts Close Current Tab at 3 and
    // Close All Tabs at 4.
    EXPECT_EQ(menu->actions()[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_EQ(menu->actions()[4]->shortcut(), QKeySequence()) << "Ctrl+Shift+W is Close Window's";
    for (QAction* item : menu->actions())
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();

    // Rename only for the selected tab.
    std::unique_ptr<QMenu> other(strip.tab(2)->menu());
    EXPECT_FALSE(other->actions()[0]->isEnabled());
    EXPECT_TRUE(other->actions()[1]->isEnabled());
}

TEST(TabControllerTest, NoKeyReachesATabsCloseButton)
{
    StripFixture strip(800);
    strip.addHome();
    strip.addDocument("a.pdf");
    strip.addDocument("b.pdf");
    auto* field = new QLineEdit(strip.window.get());
    strip.window->show();
    // Qt skips hidden widgets when Tab moves the focus, so with the buttons hidden the test would
    // pass without proving anything.
    for (int i = 1; i <= 2; ++i)
        strip.tab(i)->closeButton()->show();
    // Tab walks the window's controls; it never stops on a close button, where Space would
    // close the document without asking.
    field->setFocus();
    for (int step = 0; step < 8; ++step) {
        QTest::keyClick(strip.window->focusWidget(), Qt::Key_Tab);
        const QWidget* focused = strip.window->focusWidget();
        for (int i = 1; i <= 2; ++i)
            EXPECT_NE(focused, strip.tab(i)->closeButton()) << "step " << step;
    }
}

TEST(TabControllerTest, MenuActionsPostTheirNotifications)
{
    StripFixture strip(800);
    strip.addHome();
    strip.addDocument("a.pdf");
    strip.addDocument("b.pdf");
    strip.browser->selectTabAtIndex(1);
    HBTabController* selected = strip.tab(1);
    HBTabController* other = strip.tab(2);

    // Made after the tabs are added and selected, so that nothing posted during the setup is
    // recorded.
    Posted posted;
    other->rename();  // not selected: nothing
    selected->rename();
    other->showInFinder();
    other->closeAllTabs();
    other->openNewWindow();
    EXPECT_EQ(posted.lines, (std::vector<std::string>{"ZQTabControllerRename", "ZQTabControllerShowInFinder",
                                                      "ZQTabControllerCloseAllTabs", "ZQTabControllerOpenNewWindow"}));
    // Five calls leave four entries, because the rename of the unselected tab posts nothing. The
    // sender is the controller acted on, which is how a receiver can tell the tabs apart.
    EXPECT_EQ(posted.objects, (std::vector<const void*>{selected, other, other, other}));

    // Triggering the menu item is the same as calling the action.
    std::unique_ptr<QMenu> menu(other->menu());
    menu->actions()[1]->trigger();
    EXPECT_EQ(posted.lines.back(), "ZQTabControllerShowInFinder");

    // The close item closes the tab through the strip, then says so.
    selected->closeTab();
    // Home, a and b were open; the model is already down to two when closeTab returns.
    EXPECT_EQ(strip.browser->tabCount(), 2);
    EXPECT_EQ(posted.lines.back(), "ZQTabControllerCloseTabs");
}

TEST(TabControllerTest, CloseOthersGoesThroughTheStripToTheModel)
{
    StripFixture strip(800);
    strip.addHome();
    strip.addDocument("a.pdf");
    strip.addDocument("b.pdf");
    strip.addDocument("c.pdf");
    HBTabController* b = strip.tab(2);
    EXPECT_TRUE(strip.controller->isCommandEnabled(HBTabStripModel::CommandCloseOtherTabs, b));
    strip.controller->commandDispatch(HBTabStripModel::CommandCloseOtherTabs, b);
    // The home tab is closed like any other: of four tabs just b is left.
    ASSERT_EQ(strip.browser->tabCount(), 1);
    EXPECT_EQ(strip.browser->tabContentsAtIndex(0)->title(), "b.pdf");

    // A controller the model no longer holds does nothing.
    HBTabController* closing = strip.tab(0);
    // The strip still holds the controllers of tabs on their way out, so its index 0 is a closing
    // tab while index 0 of the model is already b.
    ASSERT_TRUE(strip.controller->isClosing(closing));
    EXPECT_FALSE(strip.controller->isCommandEnabled(HBTabStripModel::CommandCloseOtherTabs, closing));
    // Must not fall through to b, the one tab the model still has.
    strip.controller->commandDispatch(HBTabStripModel::CommandCloseTab, closing);
    EXPECT_EQ(strip.browser->tabCount(), 1);
}

TEST(TabControllerTest, LooksInLightAndDark)
{
    StripFixture strip(800);
    strip.addHome();
    strip.addDocument("a.pdf");
    strip.addDocument("b.pdf");
    strip.browser->selectTabAtIndex(1);
    struct Case {
        bool dark;
        int stripIndex;
        QColor fill;
        QColor title;
    };
    // Strip index 1 is the selected document and 2 an unselected one, each in both appearances.
    const std::vector<Case> cases = {
        {false, 1, QColor("#FFFFFF"), QColor("#0E1114")},
        {true, 1, QColor(64, 70, 83), QColor("#C8C9CC")},
        {false, 2, QColor(226, 227, 229), QColor("#42464D")},
        {true, 2, QColor(16, 24, 40), QColor("#7E7F85")},
    };
    for (const Case& c : cases) {
        AppearanceScope appearance(c.dark);
        HBTabController* tab = strip.tab(c.stripIndex);
        // Called by hand after the switch, so the colours checked do not hang on a notification
        // reaching the tab.
        tab->updateViewColor();
        EXPECT_EQ(tab->tabView()->fillColor(), c.fill) << c.dark << " " << c.stripIndex;
        EXPECT_EQ(tab->titleColor(), c.title) << c.dark << " " << c.stripIndex;
    }
}

TEST(TabControllerTest, HoverShowsTheHoverLookExceptOnTheSelectedAndTheFirstHomeTab)
{
    StripFixture strip(800);
    strip.addHome();
    strip.addDocument("a.pdf");
    strip.addDocument("b.pdf");
    strip.browser->selectTabAtIndex(1);
    strip.window->show();
    // Puts the tabs in their final places at once; centreOf must give points that still lie on the
    // tabs when the mouse calls below look them up.
    strip.controller->layoutTabsWithoutAnimation();
    HBTabController* home = strip.tab(0);
    HBTabController* selected = strip.tab(1);
    HBTabController* other = strip.tab(2);
    // The starting state, without which the later check that hovering reveals the button would
    // mean little.
    ASSERT_FALSE(other->closeButton()->isVisibleTo(other->tabView()));

    strip.controller->mouseEntered(strip.centreOf(2));
    EXPECT_EQ(strip.controller->hoveredTab(), other->tabView());
    EXPECT_EQ(other->look(), HBTabController::LookHover);
    EXPECT_EQ(other->tabView()->fillColor(), QColor("#F6F6F8"));
    EXPECT_TRUE(other->closeButton()->isVisibleTo(other->tabView()));

    // Moving onto the selected tab has to undo the hover look of the tab just left, although the
    // selected tab takes no hover look itself.
    strip.controller->mouseMoved(strip.centreOf(1));
    EXPECT_EQ(other->look(), HBTabController::LookNormal);
    EXPECT_FALSE(other->closeButton()->isVisibleTo(other->tabView()));
    EXPECT_EQ(selected->look(), HBTabController::LookSelected);

    strip.controller->mouseMoved(strip.centreOf(0));
    EXPECT_EQ(home->look(), HBTabController::LookNormal);
    EXPECT_FALSE(home->closeButton()->isVisibleTo(home->tabView()));
    strip.controller->mouseExited();
    EXPECT_EQ(strip.controller->hoveredTab(), nullptr);
}

TEST(TabControllerTest, HomeAndNewTabs)
{
    StripFixture strip(800);
    strip.addHome();
    strip.addDocument("a.pdf");
    HBTabController* home = strip.tab(0);
    EXPECT_TRUE(home->isHome());
    // Being home and being the first home are separate: the new-tab page below is flagged as home
    // too, yet answers true here.
    EXPECT_FALSE(home->notFirstHome());
    EXPECT_FALSE(home->shouldShowCloseButton());
    EXPECT_FALSE(home->iconImage()->isHidden());
    EXPECT_EQ(home->titleAlignment(), Qt::AlignLeft);
    EXPECT_FALSE(strip.tab(1)->iconImage()->isVisibleTo(strip.tab(1)->tabView()));
    EXPECT_EQ(strip.tab(1)->titleAlignment(), Qt::AlignHCenter);

    // A new-tab page: no home image, a centred title that follows the language.
    auto fresh = HBTabContents::create();
    fresh->setIsHome(true);
    fresh->setIsNewTab(true);
    strip.browser->addTabContents(fresh);
    HBTabController* newTab = strip.tab(2);
    EXPECT_TRUE(newTab->notFirstHome());
    EXPECT_TRUE(newTab->iconImage()->isHidden());
    EXPECT_EQ(newTab->titleAlignment(), Qt::AlignHCenter);
    // One post reaches all three tabs, but just the new-tab page takes a translated title; home
    // stays untitled and the document keeps its name without the extension.
    orlo::NotificationCenter::defaultCenter().post(APPLanguageChangedNotificationName);
    EXPECT_EQ(newTab->title(), "New Tab");
    EXPECT_EQ(home->title(), "");
    EXPECT_EQ(strip.tab(1)->title(), "a");
}

TEST(TabStripColoursTest, GreysOfBothAppearances)
{
    {
        AppearanceScope dark(true);
        EXPECT_EQ(ZQTabAppearance::tabsViewBackgroundColor(), QColor(61, 61, 61));
        EXPECT_EQ(ZQTabAppearance::tabsBackgroundColor(), QColor(73, 73, 73));
        // Exact equality works for 0.6: QColor keeps sixteen bits per channel, and 0.6 × 65535 is
        // the whole number 39321.
        EXPECT_EQ(ZQTabAppearance::mainToolBarBorderColor().alphaF(), 0.6f);
    }
    AppearanceScope light(false);
    EXPECT_EQ(ZQTabAppearance::tabsViewBackgroundColor(), QColor(210, 210, 210));
    // Blue is expected near 0.850 and red near 0.886. The tolerance is about half of one 8-bit
    // step (1/255, roughly 0.0039), so a channel one step off still fails.
    EXPECT_NEAR(ZQTabAppearance::bottomToolBarBackgroundColor().blueF(), 192.0 / 226.0, 0.002);
    EXPECT_NEAR(ZQTabAppearance::bottomToolBarBackgroundColor().redF(), 226.0 / 255.0, 0.002);

    // The strip view recolours when the appearance changes.
    HBTabStripView view;
    EXPECT_EQ(view.backgroundColor(), QColor(210, 210, 210));
    // The appearance is switched before the post, since an observer that reads the colour while
    // being notified must already find the dark one.
    ComponentAppearance::setApplicationAppearance(true);
    orlo::NotificationCenter::defaultCenter().post(APPAppearanceChangedNotificationName);
    EXPECT_EQ(view.backgroundColor(), QColor(61, 61, 61));
}

}  // namespace

namespace {

TEST(TabControllerTest, NoMenuWhileASheetHangsOnTheWindow)
{
    StripFixture strip(800);
    strip.addHome();
    strip.addDocument("a.pdf");
    strip.window->show();
    HBTabView* view = strip.tab(1)->tabView();
    std::unique_ptr<QMenu> menu(view->menu());
    EXPECT_NE(menu, nullptr);

    QDialog sheet(strip.window.get());
    // Window modality together with the parent is what makes this dialog a sheet on the strip's
    // window.
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    EXPECT_EQ(view->menu(), nullptr);
    sheet.hide();
    // Hiding the sheet is enough to bring the menu back; the dialog object still exists at this
    // point.
    std::unique_ptr<QMenu> again(view->menu());
    EXPECT_NE(again, nullptr);
}

// A tab's icon, made anew when its title changes (a document edited), shows only inside the tab:
// shown on its own it would be a window, and a window showing closes the open pop-up (a note's
// editor being typed in).
TEST(TabControllerTest, ANewIconShowsInsideItsTabAndLeavesAPopUpOpen)
{
    StripFixture strip(800);
    const auto document = strip.addDocument("a.pdf");
    strip.window->show();
    QWidget popup(strip.window.get(), Qt::Popup);
    popup.show();
    // Makes sure the pop-up really is the active one, otherwise the same check at the end would
    // say nothing about the icon.
    ASSERT_EQ(QApplication::activePopupWidget(), &popup);
    QWidget* before = strip.tab(0)->iconView();

    document->setTitle("a.pdf (edited)");
    // The strip is told of the new title explicitly, and this call is where the icon gets
    // replaced.
    strip.browser->updateTabStateForContent(document.get());
    QWidget* icon = strip.tab(0)->iconView();
    ASSERT_TRUE(icon);
    EXPECT_NE(icon, before);
    // A widget without a parent is its own window(), so this fails for an icon left outside the
    // tab.
    EXPECT_EQ(icon->window(), strip.window.get());
    EXPECT_EQ(QApplication::activePopupWidget(), &popup);
}

}  // namespace
