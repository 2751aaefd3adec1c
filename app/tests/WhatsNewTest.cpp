/*
 * Drives the What's New window as a user would and checks when it appears on a start. A press on a
 * row on the left marks that page as selected and, through didSelectAction, hands its model to the
 * right side, which shows the pictures as a timed carousel with dots. On a start, the version
 * recorded in the settings is compared with the application's version. Open windows, settings and
 * the application version are shared by the whole process, so the tests close windows first and
 * put changed values back.
 */
#include "userfeedback/ZQWhatsNewLeftView.h"
#include "userfeedback/ZQWhatsNewModel.h"
#include "userfeedback/ZQWhatsNewRightView.h"
#include "userfeedback/ZQWhatsNewWindowController.h"

#include "widgets/ZQHoverViews.h"

#include "controls/ComponentButton.h"
#include "platform/SettingsStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A closed window can remain among the top-level widgets until it is deleted, so visibility
// decides.
QList<ZQWhatsNewWindow*> shownWhatsNewWindows()
{
    QList<ZQWhatsNewWindow*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<ZQWhatsNewWindow*>(widget); window && window->isVisible())
            shown << window;
    return shown;
}

// Works on a list made beforehand, so windows that vanish while it runs do not disturb the loop.
void closeAll()
{
    for (ZQWhatsNewWindow* window : shownWhatsNewWindows())
        window->close();
}

// The window of Help > What's New and of a new version's first start.
class WhatsNewWindowTest : public ::testing::Test {
protected:
    // Open windows are closed first because show() hands back the controller of a window that is
    // still up, with the selection an earlier test left in it.
    void SetUp() override
    {
        closeAll();
        controller = ZQWhatsNewWindowController::show(nullptr);
        ASSERT_TRUE(controller);
        view = controller->whatsNewView;
        ASSERT_TRUE(view && view->leftView && view->rightView);
        left = view->leftView;
        right = view->rightView;
    }
    void TearDown() override { closeAll(); }

    // The pages are an optional list, so this must not be called after setDatas(std::nullopt), and
    // the index is not checked.
    std::shared_ptr<ZQWhatsNewModel> page(int index) const { return (*view->datas())[size_t(index)]; }
    void pressRow(int index)
    {
        ZQWhatsNewLeftCollectionItem* row = left->items().at(index);
        QTest::mousePress(row->box, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseRelease(row->box, Qt::LeftButton, {}, QPoint(20, 20));
    }
    // The captions in the order of the pictures; a picture without one adds an empty string.
    QStringList captions() const
    {
        QStringList shown;
        for (ZQWhatsNewRightCollectionItem* item : right->items())
            shown << item->titleLabel->text();
        return shown;
    }

    // Becomes null when the controller is deleted. The three pointers below are plain ones: they
    // do not notice the deletion of their widgets, and they keep pointing at the old window when a
    // test opens another.
    QPointer<ZQWhatsNewWindowController> controller;
    ZQWhatsNewView* view = nullptr;
    ZQWhatsNewLeftView* left = nullptr;
    ZQWhatsNewRightView* right = nullptr;
};

}  // namespace

TEST(WhatsNewModelTest, ThisReleasesPagesInTheirOrder)
{
    const auto pages = ZQWhatsNewModel::releasePages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->title, "Brand New UI and Interface");
    EXPECT_EQ(pages[0]->content.size(), 2);
    EXPECT_EQ(pages[0]->items, QStringList{"right-wrapper"});
    EXPECT_TRUE(pages[0]->iconTitles.isEmpty());
    EXPECT_EQ(pages[1]->title, "Function Upgrade");
    EXPECT_EQ(pages[1]->content.size(), 3);
    // The captions belong to the pictures by position: 1, 3, 2.
    EXPECT_EQ(pages[1]->items, (QStringList{"right-wrapper 1", "right-wrapper 3", "right-wrapper 2"}));
    // Position 1 pairs this caption with the picture "right-wrapper 3", so reordering one list
    // without the other would mislabel the pictures.
    EXPECT_EQ(pages[1]->iconTitles.at(1), "Advanced PDF Compressor allows setting Image PPI or discarding extra data");
    for (const auto& made : pages)
        EXPECT_FALSE(made->isSelect);
    // Built again, the records are new.
    EXPECT_NE(ZQWhatsNewModel::releasePages()[0].get(), pages[0].get());
}

TEST(WhatsNewModelTest, RowHeightCountsEachLine)
{
    ZQWhatsNewModel empty;
    // Without any content the fixed part remains: 0.1 + 72.
    EXPECT_DOUBLE_EQ(empty.itemHeight(), 72.1);
    ZQWhatsNewModel shortLines;
    shortLines.content = {"One.", "Two.", "Three."};
    // A short line takes 24, one 20-point text line and 4 more, so three lines give 0.1 + 72 + 72
    // = 144.1.
    EXPECT_DOUBLE_EQ(shortLines.itemHeight(), 0.1 + 3 * 24 + 72);
    // A line longer than the 320-point column wraps and takes more than one 20-point line.
    ZQWhatsNewModel longLine;
    // Two long words with one space between them offer a place to wrap.
    longLine.content = {QString(40, QLatin1Char('w')) + " " + QString(40, QLatin1Char('w'))};
    // Two text lines make 2 * 20 + 4 = 44. It is a lower bound because the font decides how many
    // lines are needed.
    EXPECT_GE(longLine.itemHeight(), 0.1 + 44 + 72);
}

TEST_F(WhatsNewWindowTest, OpensOnTheFirstPageWithItsOnePicture)
{
    ASSERT_EQ(shownWhatsNewWindows().size(), 1);

    EXPECT_TRUE(page(0)->isSelect);
    EXPECT_FALSE(page(1)->isSelect);
    EXPECT_EQ(left->selectIndex, 0);
    ASSERT_EQ(left->items().size(), 2);
    EXPECT_EQ(left->items().at(0)->titleLabel->text(), "Brand New UI and Interface");
    // Two lines: the third line and its bullet hidden; three lines show all.
    EXPECT_TRUE(left->items().at(0)->subTitleLabel3->isHidden());
    EXPECT_FALSE(left->items().at(1)->subTitleLabel3->isHidden());
    // The computed height has a fraction and a widget's height is a whole number, so it is rounded
    // up; rounding down would make the row too short for its text.
    EXPECT_EQ(left->items().at(0)->height(), int(std::ceil(page(0)->itemHeight())));
    EXPECT_TRUE(left->titleLabel->text().startsWith(QStringLiteral("\U0001F389 ")));
    EXPECT_EQ(left->titleSubLabel->text(), "New Version!");
    EXPECT_EQ(right->model(), page(0));
    // The page has no captions at all, yet its one picture still gets an item, with empty text.
    EXPECT_EQ(captions(), QStringList{QString()});
    EXPECT_FALSE(right->items().at(0)->iconImageView->pixmap().isNull());
    // A single picture needs no dots, but the timer runs all the same, as checked below.
    EXPECT_TRUE(right->indicatorView->isHidden());
    ASSERT_TRUE(right->timer);
    EXPECT_TRUE(right->timer->isActive());
    EXPECT_EQ(right->timer->interval(), 3000);
}

TEST_F(WhatsNewWindowTest, ARowClickMovesTheSelectionAndShowsItsPictures)
{
    int selected = 0;
    // The window's own action is kept and called from the replacement. Without that call the right
    // side would not follow the selection.
    const auto shown = left->didSelectAction;
    left->didSelectAction = [&](int index) {
        ++selected;
        shown(index);
    };
    pressRow(1);
    EXPECT_FALSE(page(0)->isSelect);
    EXPECT_TRUE(page(1)->isSelect);
    EXPECT_EQ(left->selectIndex, 1);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(right->model(), page(1));
    EXPECT_EQ(captions(), (QStringList{"Turn scanned documents into editable PDFs. Preserves the layout and font",
                                       "Advanced PDF Compressor allows setting Image PPI or discarding extra data",
                                       "Convert large PDFs in a second with high quality"}));
    EXPECT_FALSE(right->indicatorView->isHidden());
    EXPECT_EQ(right->indicatorView->indicatorCount(), 3);
    EXPECT_EQ(right->indicatorViewWidthConstraint, 56);
    ASSERT_EQ(right->indicatorView->indicators.size(), 3);
    // The dots start at x = 8, 22 and 36, each 6 wide, so the last ends at 42, inside the width of
    // 56. Vertically 22 / 2 - 3 = 8 centres them in a height of 22.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(right->indicatorView->indicators.at(i)->geometry(), QRect(8 + 14 * i, 22 / 2 - 3, 6, 6)) << i;
    // The selected row again: nothing moves, nothing is reported.
    pressRow(1);
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(page(1)->isSelect);
    // Back to the one-picture page: the dots hide and keep their count.
    QAbstractButton* firstDot = right->indicatorView->indicators.first();
    pressRow(0);
    EXPECT_TRUE(right->indicatorView->isHidden());
    EXPECT_EQ(right->indicatorView->indicatorCount(), 3);
    pressRow(1);
    EXPECT_EQ(right->indicatorView->indicators.first(), firstDot) << "the same count rebuilds no dots";
}

TEST_F(WhatsNewWindowTest, TheCarouselAdvancesSnapsAndFollowsItsDots)
{
    // The page with three pictures, each 600 wide, so the scroll positions at rest are 0, 600 and
    // 1200.
    pressRow(1);
    QScrollBar* scroll = right->scrollView->horizontalScrollBar();
    // The timer's step wraps round the pictures.
    right->currentIndex = 2;
    // Called directly instead of waiting for the timer: from the last picture, (2 + 1) modulo 3
    // gives 0.
    right->scrollToNext();
    EXPECT_EQ(right->currentIndex, 0);
    EXPECT_EQ(scroll->value(), 0);
    // A dot click scrolls at once; the position is taken once the scroll has settled.
    right->indicatorView->indicators.at(2)->click();
    EXPECT_EQ(right->indicatorView->selectedIndex(), 2);
    EXPECT_EQ(scroll->value(), 2 * 600);
    // Still the old index: the dot and the scroll bar run ahead of it until the scroll has
    // settled.
    EXPECT_EQ(right->currentIndex, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return right->currentIndex == 2; }, 5000));
    // A user scroll that stops 1.6 pictures in snaps back to picture 1.
    scroll->setValue(960);
    EXPECT_TRUE(right->isSnapPending());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !right->isSnapPending(); }, 5000));
    EXPECT_EQ(right->currentIndex, 1);
    EXPECT_EQ(scroll->value(), 600);
    // The dot has to follow a scroll that did not start from a dot.
    EXPECT_EQ(right->indicatorView->selectedIndex(), 1);
    // On the one-picture page the next step goes to (1 + 1) modulo 1.
    right->currentIndex = 2;
    pressRow(0);
    right->scrollToNext();
    EXPECT_EQ(right->currentIndex, 0);
}

TEST_F(WhatsNewWindowTest, ThePointerPausesTheCarouselUntilItIsCleared)
{
    // Sets up the tracking that the enter and leave events below depend on.
    right->updateTrackingAreas();
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(right, &enter);
    // Pausing drops the timer altogether instead of stopping it, so the pointer itself is null;
    // leaving makes a new one.
    EXPECT_FALSE(right->timer);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(right, &leave);
    ASSERT_TRUE(right->timer);
    // After clear() neither timer nor tracking area may remain, or the next leave event would set
    // a cleared view scrolling again.
    view->clear();
    EXPECT_FALSE(right->timer);
    EXPECT_FALSE(right->area);
    // No tracking: the pointer leaving starts nothing.
    QApplication::sendEvent(right, &leave);
    EXPECT_FALSE(right->timer);
}

TEST_F(WhatsNewWindowTest, SelectingOutsideThePagesOrReloadingNoPagesChangesNothing)
{
    // There are two pages, so 2 is the first index past the end and -1 the one before the start.
    for (int index : {-1, 2, 5}) {
        view->selectIndex(index);
        EXPECT_EQ(right->model(), page(0)) << index;
    }
    // Taken now because page(0) can no longer be read once the pages are gone.
    const std::shared_ptr<ZQWhatsNewModel> shown = right->model();
    view->setDatas(std::nullopt);
    view->reloadData();
    view->selectIndex(0);
    // The rows built from the earlier pages stay in place, as does the model on the right.
    EXPECT_EQ(left->items().size(), 2);
    EXPECT_EQ(right->model(), shown);
}

TEST_F(WhatsNewWindowTest, CloseButtonClosesClearsAndReports)
{
    int closed = 0;
    controller->closeHandle = [&](ZQWhatsNewWindowController*) { ++closed; };
    QTest::mouseClick(controller->closeButton->contendButton, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownWhatsNewWindows().isEmpty(); }, 3000));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(right->timer);
    // Without a handle the button closes and clears all the same.
    SetUp();
    controller->closeHandle = nullptr;
    // Called directly, the action has closed and cleared by the time it returns, so no wait is
    // needed as after the click.
    controller->cancelButtonAction();
    EXPECT_TRUE(shownWhatsNewWindows().isEmpty());
    EXPECT_FALSE(right->timer);
}

TEST_F(WhatsNewWindowTest, GetStartedClosesTheWindow)
{
    QTest::mouseClick(left->tryItNowButton->contendButton, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownWhatsNewWindows().isEmpty(); }, 3000));
    EXPECT_EQ(left->tryItNowButton->properties()->buttonText, "Get Started");
    // Opened again, the window starts on the first page once more.
    controller = ZQWhatsNewWindowController::show(nullptr);
    EXPECT_EQ(shownWhatsNewWindows().size(), 1);
    EXPECT_TRUE((*controller->whatsNewView->datas())[0]->isSelect);
}

TEST(WhatsNewLaunchTest, ShownOnceOnTheFirstStartOfANewerVersion)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // Kept so that the real version can be put back at the end.
    const QString running = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.4.0"));
    struct Case {
        const char* seen;  // none: never shown
        bool firstStart;
        bool shown;
    };
    // "2.10.0" shows that versions compare by number: as text it would sort before "2.4.0" and the
    // window would wrongly appear.
    const Case cases[] = {
        {nullptr, true, false},   // a fresh install: the welcome page presents the app
        {nullptr, false, true},   // updated from a version without the window
        {"2.3.9", false, true},
        {"2.4.0", false, false},
        {"2.10.0", false, false},  // a newer version was seen before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen ? c.seen : "none");
        closeAll();
        if (c.seen)
            store.setValue(ZQWhatsNewWindowController::kVersionSeenKey, QString::fromLatin1(c.seen));
        else
            store.remove(ZQWhatsNewWindowController::kVersionSeenKey);
        EXPECT_EQ(ZQWhatsNewWindowController::showIfNewVersion(nullptr, c.firstStart), c.shown);
        EXPECT_EQ(shownWhatsNewWindows().size(), c.shown ? 1 : 0);
        const QString recorded = store.value(ZQWhatsNewWindowController::kVersionSeenKey).toString();
        // The running version is recorded even when nothing is shown, as on a fresh install, but a
        // newer one seen before is not lowered: "2.10.0" stays.
        EXPECT_EQ(recorded, c.seen && QString::fromLatin1(c.seen) == "2.10.0" ? "2.10.0" : "2.4.0");
        // Once recorded, the next start of the same version shows nothing.
        closeAll();
        // Passes false for the first start, so the recorded version alone can keep the window
        // away.
        EXPECT_FALSE(ZQWhatsNewWindowController::showIfNewVersion(nullptr, false));
        EXPECT_TRUE(shownWhatsNewWindows().isEmpty());
    }
    store.remove(ZQWhatsNewWindowController::kVersionSeenKey);
    QCoreApplication::setApplicationVersion(running);
}

TEST(WhatsNewLaunchTest, StaysAboveTheWindowItIsShownFor)
{
    // A window left open would be handed back by show(), with a different parent than the one
    // checked below.
    closeAll();
    QWidget documentWindow;
    documentWindow.show();
    ZQWhatsNewWindowController* controller = ZQWhatsNewWindowController::show(&documentWindow);
    ASSERT_TRUE(controller);
    QWidget* window = controller->window();
    // It has a parent and is still a window of its own: the parent keeps it above the document,
    // while the window type keeps it from being drawn inside it.
    EXPECT_EQ(window->parentWidget(), &documentWindow);
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());
    // Asked again while it is up, the same window comes to the front.
    EXPECT_EQ(ZQWhatsNewWindowController::show(&documentWindow), controller);
    // The window is a child of documentWindow, which lives on the stack, so it is closed before
    // that goes out of scope.
    controller->cancelButtonAction();
}
