// A document tab's one-time guides over its window, with the guides on as on a first start: none
// is laid over a modal window, a sheet or a press under way, one skipped so stays due, and every
// one shows a close control and goes with Escape or a press beside its card.

#include "GuideTestSupport.h"
#include "PageViewTestSupport.h"
#include "ShownTabSupport.h"

#include "ai/AINewConfigController.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "document/ZQMainViewController.h"
#include "platform/SettingsStore.h"
#include "preferences/ZQPDFViewManager.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "toolbar/ZQPDFSecToolbarController.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "support/FixtureFolder.h"
#include "support/WindowManagerClose.h"
#include "userfeedback/ZQGuideInfo.h"
#include "userfeedback/ZQGuideViews.h"
#include "widgets/base/ZQSheet.h"

#include <QApplication>
#include <QDialog>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tabguidestest {

constexpr int64_t kOpenFileGuide = int64_t(ZQGuideInfoType::openFileNormal);
constexpr int64_t kConvertGuide = int64_t(ZQGuideInfoType::convertGuide);

orlo::SettingsStore& store() { return orlo::SettingsStore::standard(); }

// What is up over the screen while the guide is asked for; deleting it takes it away.
using Blocker = std::function<std::unique_ptr<QWidget>(QWidget* documentWindow)>;

std::unique_ptr<QWidget> dialog(QWidget* parent, Qt::WindowModality modality)
{
    auto shown = std::make_unique<QDialog>(parent);
    shown->setWindowModality(modality);
    shown->resize(200, 100);
    shown->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(shown.get()));
    return shown;
}

class TabGuidesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every guide is due but the tour of the toolbars that a new tab asks for: it stays out
        // of the way.
        for (int64_t type = kOpenFileGuide + 1; type <= int64_t(ZQGuideInfoType::pdfviewPopup); ++type)
            store().remove(ZQGuideInfo::defaultsKey(type));
    }
    void TearDown() override { markEveryGuideShown(); }
    orlo::test::FixtureFolder folder;
};

TEST_F(TabGuidesTest, NoGuideOverAModalWindowOrASheetAndASkippedOneStaysDue)
{
    struct Case {
        const char* what;
        Blocker blocker;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"nothing over the window", [](QWidget*) { return std::unique_ptr<QWidget>(); }, true},
        {"an application-modal dialog", [](QWidget*) { return dialog(nullptr, Qt::ApplicationModal); }, false},
        {"a window-modal dialog of the document window",
         [](QWidget* window) { return dialog(window, Qt::WindowModal); }, false},
        {"a sheet of the document window",
         [](QWidget* window) {
             auto sheet = std::make_unique<QWidget>();
             sheet->resize(300, 200);
             EXPECT_TRUE(ZQSheet::beginSheet(window, sheet.get(), {}));
             return sheet;
         },
         false},
        {"a window-modal dialog of another window",
         [](QWidget*) {
             auto other = std::make_unique<QWidget>();
             other->resize(300, 200);
             other->show();
             auto* modal = new QDialog(other.get());
             modal->setWindowModality(Qt::WindowModal);
             modal->show();
             EXPECT_TRUE(QTest::qWaitForWindowExposed(modal));
             return other;
         },
         true},
    };
    doctest::ShownTab shown(folder.makePdf("guides.pdf", 2));
    ZQGuideInfoWindowController& guide = ZQGuideInfoWindowController::currentWC();
    const QString flag = ZQGuideInfo::defaultsKey(kConvertGuide);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().remove(flag);
        std::unique_ptr<QWidget> blocker = c.blocker(&shown.window);
        shown.tab->showGuideInfoWindow(kConvertGuide);
        EXPECT_EQ(guide.isVisible(), c.shows);
        EXPECT_EQ(store().contains(flag), c.shows);
        blocker.reset();
        pageviewtest::waitFor(20);
        if (!c.shows) {
            // Once the window is free the guide comes when it is asked for again.
            shown.tab->showGuideInfoWindow(kConvertGuide);
            EXPECT_TRUE(guide.isVisible());
            EXPECT_EQ(store().value(flag).toString(), "Show");
        }
        shown.tab->closeVisibleGuide();
        EXPECT_FALSE(guide.isVisible());
    }
}

// A button the user can see on the guide, inside the window, that shows a picture or a text.
bool showsCloseControl(QWidget* view, const QWidget* window)
{
    for (ComponentButton* button : view->findChildren<ComponentButton*>()) {
        if (!button->isVisibleTo(window) || button->rect().isEmpty())
            continue;
        const QRect where(button->mapTo(window, QPoint()), button->size());
        const auto properties = button->properties();
        const bool icon = properties && properties->icon && !properties->icon->isNull();
        const bool text = properties && properties->buttonText && !properties->buttonText->isEmpty();
        if (window->rect().contains(where) && (icon || text))
            return true;
    }
    return false;
}

// A point of the cover beside every card: the window's bottom-right corner.
QPoint besideTheCards(const ZQGuideCoverView* cover)
{
    const QPoint corner(cover->width() - 6, cover->height() - 6);
    EXPECT_FALSE(cover->isOnCard(corner));
    return corner;
}

QWidget* focusOf(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == window ? focus : window;
}

TEST_F(TabGuidesTest, EveryGuideShowsACloseControlAndGoesWithEscapeOrAPressBesideIt)
{
    using T = ZQGuideInfoType;
    const T types[] = {T::openFileNormal, T::convertGuide,   T::customColor,  T::aiTipIconInfo,
                       T::editPDFPopWindow, T::cropPopWindow, T::sidebarSearch, T::protectDigitalSign,
                       T::toolsCompare,   T::pdfviewPopup};
    doctest::ShownTab shown(folder.makePdf("guides.pdf", 2));
    ZQGuideInfoWindowController& guide = ZQGuideInfoWindowController::currentWC();
    const auto show = [&](T type) {
        store().remove(ZQGuideInfo::defaultsKey(int64_t(type)));
        shown.tab->showGuideInfoWindow(int64_t(type), QRectF(300, 80, 60, 30));
        return guide.isVisible();
    };
    for (T type : types) {
        SCOPED_TRACE(int(type));
        ASSERT_TRUE(show(type));
        QWidget* view = guide.guideView(int64_t(type));
        ASSERT_TRUE(view);
        EXPECT_TRUE(showsCloseControl(view, guide.window()));

        QTest::keyClick(focusOf(&shown.window), Qt::Key_Escape);
        EXPECT_FALSE(guide.isVisible()) << "Escape";

        ASSERT_TRUE(show(type));
        // A press on the card itself leaves the guide up; one beside it puts it away.
        ZQGuideCoverView* cover = guide.coverView();
        QWidget* card = nullptr;
        for (QWidget* child : view->findChildren<QWidget*>())
            if (ZQGuideCoverView::isCard(child) && child->isVisibleTo(guide.window()))
                card = child;
        ASSERT_TRUE(card);
        const QPoint onCard = card->mapTo(cover, QPoint(card->width() / 2, 4));
        EXPECT_TRUE(cover->isOnCard(onCard));
        QTest::mouseClick(cover->childAt(onCard), Qt::LeftButton, {}, cover->childAt(onCard)->mapFrom(cover, onCard));
        EXPECT_TRUE(guide.isVisible()) << "press on the card";
        QTest::mouseClick(cover, Qt::LeftButton, {}, besideTheCards(cover));
        EXPECT_FALSE(guide.isVisible()) << "press beside the card";
    }
}

// The guide never takes the keyboard, so the window manager's Alt+F4 over it goes to the document
// window: it puts the guide away as a close of the guide itself does, and leaves the window (and
// the app, whose last window it may be) open. The guide is recorded as seen either way.
TEST_F(TabGuidesTest, TheWindowManagersCloseOverAGuidePutsOnlyTheGuideAway)
{
    doctest::ShownTab shown(folder.makePdf("guides.pdf", 2));
    ZQGuideInfoWindowController& guide = ZQGuideInfoWindowController::currentWC();
    const QString flag = ZQGuideInfo::defaultsKey(kOpenFileGuide);
    struct Case {
        const char* closed;
        std::function<QWidget*()> window;
    };
    const Case cases[] = {
        {"the guide", [&] { return guide.window(); }},
        {"the document window, which has the keyboard", [&] { return &shown.window; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closed);
        store().remove(flag);
        shown.tab->showGuideInfoWindow(kOpenFileGuide);
        ASSERT_TRUE(guide.isVisible());
        ASSERT_TRUE(ZQGuideManager::shared().showGuide);
        EXPECT_FALSE(orlo::test::closeAsTheWindowManagerDoes(c.window())) << "taken as the guide's close";
        EXPECT_FALSE(guide.isVisible());
        EXPECT_FALSE(ZQGuideManager::shared().showGuide) << "put away as its own controls put it away";
        EXPECT_TRUE(shown.window.isVisible());
        EXPECT_EQ(store().value(flag).toString(), "Show");
    }
    // With no guide up, the window manager closes the window.
    EXPECT_TRUE(orlo::test::closeAsTheWindowManagerDoes(&shown.window));
    EXPECT_FALSE(shown.window.isVisible());
}

TEST_F(TabGuidesTest, AGuideAskedForDuringAPressComesOnlyOnceTheButtonIsUp)
{
    doctest::ShownTab shown(folder.makePdf("guides.pdf", 2));
    ZQGuideInfoWindowController& guide = ZQGuideInfoWindowController::currentWC();
    const int64_t popup = int64_t(ZQGuideInfoType::pdfviewPopup);
    QWidget* page = shown.pages;
    const QPoint at = page->rect().center();
    QTest::mousePress(page, Qt::LeftButton, {}, at);
    shown.tab->showGuideInfoWindow(popup);
    pageviewtest::waitFor(300);
    EXPECT_FALSE(guide.isVisible());
    EXPECT_TRUE(ZQGuideInfoWindowController::availableShow(popup)) << "not spent while it waits";
    QTest::mouseRelease(page, Qt::LeftButton, {}, at);
    EXPECT_TRUE(QTest::qWaitFor([&] { return guide.isVisible(); }, 5000));
    shown.tab->closeVisibleGuide();
}

// A click in the middle of a control, on whatever part of it lies there.
void pressCentre(QWidget* control)
{
    const QPoint centre = control->rect().center();
    QWidget* at = control->childAt(centre);
    QWidget* target = at ? at : control;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(control, centre));
}

// The AI tools item's guide comes on a visit to the Tools tab once compare has been introduced,
// once; it points at the item, goes by itself after five seconds, and its button opens the AI pane,
// where its close control, Escape or a press beside it only put it away.
TEST_F(TabGuidesTest, TheAIToolsItemsGuideComesOnceOnTheToolsTabAndOpensTheAIPane)
{
    const int64_t aiTools = int64_t(ZQGuideInfoType::toolsAITools);
    const QString flag = ZQGuideInfo::defaultsKey(aiTools);
    // Every guide seen but the ones the test asks for.
    markEveryGuideShown();
    doctest::ShownTab shown(folder.makePdf("guides.pdf", 2));
    ZQGuideInfoWindowController& guide = ZQGuideInfoWindowController::currentWC();

    // Away from the Tools tab the item is not on screen: nothing comes and the guide stays due.
    store().remove(flag);
    shown.tab->showGuideInfoWindow(aiTools);
    EXPECT_FALSE(guide.isVisible());
    EXPECT_FALSE(store().contains(flag));

    ZQPDFToolbarController* toolbar = shown.tab->pdfToolbarController();
    const auto visitTools = [&] {
        toolbar->componentTabsDidSelected(toolbar->tabsView, shown.tab->toolbarManager()->editMode_Property);
        toolbar->componentTabsDidSelected(toolbar->tabsView, shown.tab->toolbarManager()->toolsMode_Property);
        return QTest::qWaitFor([&] { return guide.isVisible(); }, 2000);
    };
    const QString itemIdentifier = QStringLiteral("ZQPDFToolbar_tools_AITools_Identifier");
    const auto itemRect = [&](const QString& identifier) {
        QWidget* item = toolbar->secondToolBar.itemView(identifier);
        return item ? QRectF(item->mapTo(&shown.window, QPoint()), item->size()) : QRectF();
    };

    // The first visit introduces compare, its ring on the compare item.
    const QString compareFlag = ZQGuideInfo::defaultsKey(int64_t(ZQGuideInfoType::toolsCompare));
    store().remove(compareFlag);
    ASSERT_TRUE(visitTools());
    EXPECT_EQ(guide.type(), int64_t(ZQGuideInfoType::toolsCompare));
    const QRectF compare = itemRect(QStringLiteral("ZQPDFToolbar_tools_compare_Identifier"));
    EXPECT_FALSE(compare.isEmpty());
    EXPECT_EQ(guide.targetRect, compare);
    QTest::keyClick(focusOf(&shown.window), Qt::Key_Escape);
    EXPECT_FALSE(guide.isVisible());
    EXPECT_FALSE(store().contains(flag)) << "the AI tools wait for the next visit";
    const auto sidebarType = [] { return store().value(ZQPDFViewManager::kSidebarTypeKey).toInt(); };
    const int before = int(ZQPDFSidebarType::thumbnail);
    store().setValue(ZQPDFViewManager::kSidebarTypeKey, before);

    struct Case {
        const char* how;
        std::function<void()> act;
        bool opensPane;
    };
    const std::vector<Case> cases = {
        {"its close control", [&] {
             auto* card = static_cast<ZQGuideCardView*>(guide.guideView(aiTools));
             ASSERT_TRUE(card->closeButton && card->closeButton->isVisibleTo(guide.window()));
             pressCentre(card->closeButton);
         }, false},
        {"Escape", [&] { QTest::keyClick(focusOf(&shown.window), Qt::Key_Escape); }, false},
        {"a press beside it", [&] { QTest::mouseClick(guide.coverView(), Qt::LeftButton, {}, besideTheCards(guide.coverView())); }, false},
        {"five seconds", [&] { EXPECT_TRUE(QTest::qWaitFor([&] { return !guide.isVisible(); }, 8000)); }, false},
        {"its button", [&] { pressCentre(static_cast<ZQGuideCardView*>(guide.guideView(aiTools))->cancelButton); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        store().remove(flag);
        ASSERT_TRUE(visitTools());
        EXPECT_EQ(guide.type(), aiTools);
        EXPECT_EQ(store().value(flag).toString(), "Show");
        // The ring stands over the item.
        auto* card = static_cast<ZQGuideCardView*>(guide.guideView(aiTools));
        ASSERT_TRUE(card);
        const QRectF item = itemRect(itemIdentifier);
        ASSERT_FALSE(item.isEmpty());
        EXPECT_EQ(guide.aiToolsItemRect, item);
        EXPECT_TRUE(card->circleView->geometry().intersects(item.toAlignedRect()));
        EXPECT_TRUE(showsCloseControl(card, guide.window()));
        c.act();
        EXPECT_FALSE(guide.isVisible());
        pageviewtest::waitFor(50);
        EXPECT_EQ(shown.state().pdfSideBarType() == ZQPDFSidebarType::aiTools, c.opensPane);
        EXPECT_EQ(sidebarType(), c.opensPane ? int(ZQPDFSidebarType::aiTools) : before);
        if (c.opensPane) {
            ASSERT_TRUE(shown.tab->botaViewController());
            EXPECT_EQ(shown.tab->botaViewController()->bottomBox()->currentWidget(), static_cast<QWidget*>(shown.tab->botaViewController()->aiViewC()));
        }
    }
    // Seen once, it does not come again.
    EXPECT_FALSE(visitTools());
    // The item itself opens the AI pane too.
    shown.tab->toggleCloseLeftSide();
    shown.state().setPdfSideBarType(ZQPDFSidebarType::thumbnail);
    shown.clickToolbarItem(itemIdentifier);
    EXPECT_EQ(shown.state().pdfSideBarType(), ZQPDFSidebarType::aiTools);
    EXPECT_EQ(sidebarType(), int(ZQPDFSidebarType::aiTools));
    EXPECT_EQ(shown.tab->botaViewController()->bottomBox()->currentWidget(),
              static_cast<QWidget*>(shown.tab->botaViewController()->aiViewC()));
}

}  // namespace tabguidestest
