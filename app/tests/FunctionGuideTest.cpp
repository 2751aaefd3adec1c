// The function guide window with its page of features, and the AI header's entry to it.
#include "AppearanceTestSupport.h"

#include "ai/AINewConfigController.h"
#include "tools/ZQTools.h"
#include "userfeedback/ZQFunctionGuide.h"
#include "userfeedback/ZQGuideImages.h"

#include "controls/ComponentButton.h"
#include "platform/SettingsStore.h"
#include "theme/ComponentLibrary.h"

#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

// Holds one guide page and a list of the addresses it tries to open. Both the URL opener and the
// appearance are application-wide, so each test has to leave them as it found them.
class FunctionGuideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page.reset(ZQWindowContentBaseView::create<ZQFunctionGuideMultiController>());
        // Records addresses instead of starting a browser. The function captures this fixture, so
        // TearDown has to remove it before the fixture is destroyed.
        ZQTools::setURLOpener([this](const QUrl& url) { opened << url; });
    }
    void TearDown() override
    {
        ZQTools::setURLOpener(nullptr);
        appearancetest::showAppearance(false);
    }

    // The state a page turn has to keep in step: the current key, which arrows are enabled, and
    // whether the link button is shown.
    struct Look {
        QString key;
        bool previous;
        bool next;
        bool link;
    };
    void expectLook(const Look& look)
    {
        EXPECT_EQ(page->currentNameKEY, look.key);
        EXPECT_EQ(page->previousButton->isEnabled(), look.previous);
        EXPECT_EQ(page->nextButton->isEnabled(), look.next);
        EXPECT_EQ(!page->learnButton->isHidden(), look.link);
        // An item must be selected exactly when its key is the current one, so a selection left
        // behind on the former page fails too.
        for (ZQFunctionGuideNameItemView* item : page->nameItems())
            EXPECT_EQ(item->isSelected, item->infoDict().value("key") == look.key);
    }

    std::unique_ptr<ZQFunctionGuideMultiController> page;
    QList<QUrl> opened;
};

TEST_F(FunctionGuideTest, PagesTurnByArrowsAndNames)
{
    using M = ZQFunctionGuideMultiController;
    // The two pages in their order: the first has nowhere to go back to, and the last has no next
    // page but does have the link.
    const Look measure{M::MeasureInfoKey, false, true, false};
    const Look ai{M::AIInfoKey, true, false, true};
    expectLook(measure);
    EXPECT_EQ(page->desLabel->text(), "Easily Annotate Dimensional Data on PDFs");
    EXPECT_EQ(page->titleLabel->text(), QString::fromUtf8("What‘s New"));
    // The names, 32 points each, the first at the top.
    EXPECT_EQ(page->nameHeightConst, 64);
    const QList<ZQFunctionGuideNameItemView*> items = page->nameItems();
    // Fatal on a mismatch, since the items are indexed from here on.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->geometry().top(), 0);
    EXPECT_EQ(items[1]->geometry().top(), 32);
    EXPECT_EQ(items[0]->nameLabel->text(), "Measuring Tools");

    struct Step {
        std::function<void()> act;
        Look look;
    };
    // The steps build on one another, so their order counts. The first and third go past an end
    // and must change nothing; the last two pick a page by its name, once by a real click and once
    // by calling the action.
    const Step steps[] = {
        {[&] { page->previousAction(); }, measure},
        {[&] { page->nextAction(); }, ai},
        {[&] { page->nextAction(); }, ai},
        {[&] { page->previousAction(); }, measure},
        {[&] { QTest::mouseClick(page->nameItems()[1], Qt::LeftButton); }, ai},
        {[&] { page->nameItems()[0]->clickAction(); }, measure},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        steps[i].act();
        expectLook(steps[i].look);
    }
    page->nextAction();
    EXPECT_TRUE(page->desSubLabel->text().startsWith(QString::fromUtf8("• AI Summarize")));
    // Three line breaks make four lines.
    EXPECT_EQ(page->desSubLabel->text().count('\n'), 3);
    // "Feedback" opens the form and leaves the page as it was; "Experience Now" asks the owner.
    page->learnButton->click();
    // Comparing the whole list also shows that the click opened the address just once.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(M::kFeedbackFormAddress)});
    int started = 0;
    page->clickHandle = [&] { ++started; };
    page->getStartButton->click();
    EXPECT_EQ(started, 1);
    // Without a handler the action must do nothing, so the count stays at 1.
    page->clickHandle = nullptr;
    page->getStartAction();
    EXPECT_EQ(started, 1);
}

TEST_F(FunctionGuideTest, OnePageHidesAndDisablesBothArrows)
{
    // With a single page there is nothing to turn to: the arrows are hidden and disabled as well,
    // and one name takes 32 points.
    page->setPages({ZQFunctionGuideMultiController::defaultPages().at(1)});
    EXPECT_TRUE(page->previousButton->isHidden());
    EXPECT_TRUE(page->nextButton->isHidden());
    EXPECT_FALSE(page->previousButton->isEnabled());
    EXPECT_FALSE(page->nextButton->isEnabled());
    EXPECT_EQ(page->nameHeightConst, 32);
    // A name without its record's "name" keeps its text.
    ZQFunctionGuideNameItemView* item = page->nameItems().at(0);
    item->setInfoDict({{"key", "Other"}});
    EXPECT_EQ(item->nameLabel->text(), "AI Tools");
}

TEST_F(FunctionGuideTest, AppearanceChangeRecoloursAFewTenthsLater)
{
    const auto background = [this] { return page->titleInfoView->styleSheet(); };
    const QString light = background();
    EXPECT_TRUE(light.contains(QColor(249, 249, 252).name(QColor::HexArgb)));
    appearancetest::showAppearance(true);
    // The new colours must not be there at once, since the page recolours after a delay.
    EXPECT_EQ(background(), light);
    // The 200 ms on top of the page's own delay leave the timer room on a slow machine.
    QTest::qWait(ZQFunctionGuideMultiController::kThemeDelayMs + 200);
    EXPECT_TRUE(background().contains(QColor(14, 17, 20).name(QColor::HexArgb)));
    EXPECT_EQ(page->titleLabel->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST(FunctionGuideWindowTest, ShowsItsPageOneTurnLaterKeepingTopAndCentre)
{
    ZQFunctionGuideWindowController controller;
    // Without a page type the window stays empty.
    controller.showWindow();
    QCoreApplication::processEvents();
    // The search covers direct children alone, because the page would be placed straight into this
    // box.
    EXPECT_TRUE(controller.contendBox()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());

    controller.setType(int64_t(ZQGuideInfoType::functionGuideMulti));
    // A QPointer turns null when its object is deleted, so it shows that setting the type again
    // destroys the former page and does not merely hide it.
    QPointer<ZQFunctionGuideMultiController> first = controller.multiController();
    controller.setType(int64_t(ZQGuideInfoType::functionGuideMulti));
    ZQFunctionGuideMultiController* second = controller.multiController();
    ASSERT_NE(second, nullptr);
    // The second replaces the first.
    EXPECT_TRUE(first.isNull());
    controller.showWindow();
    // showWindow() leaves the placing of the page to the next turn of the event loop, so code that
    // needs the page in the window must let events run first.
    EXPECT_NE(second->parentWidget(), controller.contendBox());
    QCoreApplication::processEvents();
    EXPECT_EQ(second->parentWidget(), controller.contendBox());
    EXPECT_EQ(controller.window()->size(), second->size());

    // A moved window keeps its top edge and horizontal centre when a page of another size comes.
    QWidget* window = controller.window();
    window->setGeometry(300, 200, 400, 300);
    QWidget other;
    other.resize(600, 500);
    controller.fitWindow(&other);
    // The old centre is 300 + 400 / 2 = 500, so a width of 600 puts the left edge at 500 - 300 =
    // 200. The top stays at 200.
    EXPECT_EQ(window->geometry(), QRect(200, 200, 600, 500));
    // "Experience Now" closes the window.
    second->getStartAction();
    EXPECT_FALSE(window->isVisible());
}

TEST(FunctionGuideWindowTest, TheAIHeaderEntryOpensTheGuideAndMarksItsFlag)
{
    const QString key = ZQGuideInfo::functionGuideKey(int64_t(ZQGuideInfoType::multiAIGuide));
    // Removes the stored flag, so that the "Show" found later was written by this test.
    orlo::SettingsStore::standard().remove(key);
    {
        // With no opener set, the header hides its button. The inner scope ends this panel before
        // the next one is made.
        AINewConfigController panel;
        EXPECT_TRUE(panel.guideButton()->isHidden());
    }
    AINewConfigController::setFunctionGuideOpener([] { ZQFunctionGuideWindowController::showAIToolsGuide(); });
    AINewConfigController panel;
    EXPECT_FALSE(panel.guideButton()->isHidden());
    // Two rounds, because each leaves the guide on its second page; the second proves that opening
    // it again starts from the first page.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        panel.guideButton()->click();
        QCoreApplication::processEvents();
        // Gets hold of the window, which the call shows once more; the page is placed a turn
        // later, hence the second round of events.
        ZQFunctionGuideWindowController& guide = ZQFunctionGuideWindowController::showAIToolsGuide();
        QCoreApplication::processEvents();
        EXPECT_TRUE(guide.window()->isVisible());
        EXPECT_EQ(guide.type(), int64_t(ZQGuideInfoType::functionGuideMulti));
        // Each opening starts on the first page.
        ASSERT_NE(guide.multiController(), nullptr);
        EXPECT_EQ(guide.multiController()->currentNameKEY, ZQFunctionGuideMultiController::MeasureInfoKey);
        EXPECT_EQ(orlo::SettingsStore::standard().value(key).toString(), "Show");
        guide.multiController()->nextAction();
        guide.close();
    }
    // The opener is shared by all panels, so it is removed here for the tests that follow.
    AINewConfigController::setFunctionGuideOpener(nullptr);
}
