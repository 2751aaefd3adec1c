/*
 * Checks the animated icons that tabs show while loading or after a crash, from the single frame
 * up to the tab. A frame delegate holds the animation state and paints it, a view owns a delegate
 * and is ticked by one shared timer, and the tab swaps such views in and out as its document's
 * state changes. The drawing tests paint into small images and read pixels back, so they need no
 * window. The timer, the tab and the resource folders are exercised live, and the last test puts
 * the process-wide folders back at its end.
 */
#include "TabStripTestSupport.h"

#include "tabs/HBUtil.h"
#include "tabstrip/ThrobberView.h"

#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace striptest;

namespace {

// A strip of square frames, each filled with its own grey so a drawn frame can be told apart.
QImage stripImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int x = 0; x < width; ++x) {
        // Frames are as wide as the strip is high: at height 16, column 40 lies in frame 2 and
        // gets grey 80. The outer loop still runs for a 16x0 strip, so the test for zero height
        // prevents a division by zero.
        const int frame = height > 0 ? x / height : 0;
        for (int y = 0; y < height; ++y)
            image.setPixelColor(x, y, QColor(frame * 40, frame * 40, frame * 40));
    }
    return image;
}

// Turns a painted frame back into its index by undoing the grey of stripImage: a centre pixel of
// 120 is frame 3. This holds up to frame 6 (grey 240), as a seventh step would pass 255.
int drawnFrame(const ThrobberFrameDelegate& delegate)
{
    QImage target(16, 16, QImage::Format_ARGB32);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    delegate.drawFrameInRect(painter, QRectF(0, 0, 16, 16));
    painter.end();
    return target.pixelColor(8, 8).red() / 40;
}

TEST(ThrobberTest, FilmStripFramesLoop)
{
    const auto delegate = ThrobberFilmstripDelegate::create(stripImage(64, 16));
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->numFrames(), 4);
    std::vector<int> shown;
    // Drawing comes before advancing, so the first entry is the untouched start frame and the
    // fifth shows the wrap from 3 to 0.
    for (int tick = 0; tick < 5; ++tick) {
        shown.push_back(drawnFrame(*delegate));
        delegate->advanceFrame();
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_FALSE(delegate->animationIsComplete());

    // A strip must divide into whole squares: 60 is not a multiple of 16, and an empty side gives
    // no frame at all.
    for (const QSize& refused : {QSize(60, 16), QSize(0, 16), QSize(16, 0)})
        EXPECT_EQ(ThrobberFilmstripDelegate::create(stripImage(refused.width(), refused.height())), nullptr)
            << refused.width() << "x" << refused.height();
    EXPECT_EQ(ThrobberView::filmstripThrobberViewWithFrame(QRect(0, 0, 16, 16), stripImage(60, 16)), nullptr);
}

TEST(ThrobberTest, ToastSlidesOneImageOutAndTheOtherIn)
{
    QImage before(16, 16, QImage::Format_ARGB32);
    before.fill(Qt::red);
    QImage after(16, 16, QImage::Format_ARGB32);
    after.fill(Qt::blue);
    ThrobberToastDelegate toast(before, after);
    // Each call paints on a fresh transparent image, so alpha 0 means that the toast drew nothing
    // in that row at its present tick.
    auto pixel = [&](int y) {
        QImage target(16, 16, QImage::Format_ARGB32);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        toast.drawFrameInRect(painter, QRectF(0, 0, 16, 16));
        painter.end();
        return target.pixelColor(8, y);
    };
    EXPECT_EQ(pixel(0), QColor(Qt::red));
    // After 4 ticks the red image starts at row 4, which leaves row 2 bare and row 6 red.
    for (int i = 0; i < 4; ++i)
        toast.advanceFrame();
    // The before image has slid 4 down.
    EXPECT_EQ(pixel(2).alpha(), 0);
    EXPECT_EQ(pixel(6), QColor(Qt::red));
    for (int i = 4; i < 16; ++i)
        toast.advanceFrame();
    EXPECT_EQ(pixel(8).alpha(), 0);  // between the two: nothing
    // The second half runs the other way: 8 ticks in, the blue image has its top at row 8, so row
    // 12 is covered and row 2 is not yet.
    for (int i = 16; i < 24; ++i)
        toast.advanceFrame();
    EXPECT_EQ(pixel(2).alpha(), 0);  // the after image rises from below
    EXPECT_EQ(pixel(12), QColor(Qt::blue));
    EXPECT_FALSE(toast.animationIsComplete());
    // 16 ticks out and 16 ticks in make 32, and only then does the toast report itself complete.
    for (int i = 24; i < 32; ++i)
        toast.advanceFrame();
    EXPECT_TRUE(toast.animationIsComplete());
    EXPECT_EQ(pixel(0), QColor(Qt::blue));
}

TEST(ThrobberTest, TheSharedTimerTicksOnlyForShownThrobbers)
{
    ThrobberTimer* timer = ThrobberTimer::sharedThrobberTimer();
    QWidget window;
    window.resize(100, 100);
    ThrobberView* view = ThrobberView::filmstripThrobberViewWithFrame(QRect(0, 0, 16, 16), stripImage(64, 16), &window);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(timer->contains(view));
    EXPECT_FALSE(timer->isRunning());

    // Showing the parent shows the child view too, and that is what registers it with the timer.
    window.show();
    EXPECT_TRUE(timer->contains(view));
    EXPECT_TRUE(timer->isRunning());
    auto* film = static_cast<ThrobberFilmstripDelegate*>(view->frameDelegate());
    // A tick comes within a second, or a few on a loaded machine under the sanitizers.
    ASSERT_TRUE(QTest::qWaitFor([&] { return film->animationFrame() != 0; }, 10000));

    view->hide();
    EXPECT_FALSE(timer->contains(view));
    EXPECT_FALSE(timer->isRunning());
    // The wait below keeps the event loop running, so a tick still reaching the hidden view would
    // change this number.
    const int frozen = film->animationFrame();
    QTest::qWait(100);
    EXPECT_EQ(film->animationFrame(), frozen);
    view->show();
    EXPECT_TRUE(timer->isRunning());

    // A toast stops asking for ticks once it is done, and stays stopped when shown again.
    QImage side(16, 16, QImage::Format_ARGB32);
    side.fill(Qt::gray);
    ThrobberView* toast = ThrobberView::toastThrobberViewWithFrame(QRect(20, 0, 16, 16), side, side, &window);
    toast->show();
    EXPECT_TRUE(timer->contains(toast));
    // Ticks are given by hand and no events run in between, so the toast gets exactly the 32 it
    // needs to finish.
    for (int tick = 0; tick < 32; ++tick)
        toast->animate();
    EXPECT_FALSE(timer->contains(toast));
    toast->hide();
    toast->show();
    EXPECT_FALSE(timer->contains(toast));

    // The filmstrip view is still registered here, so its deletion has to take it off the timer.
    // Deleting a child also removes it from its parent, so the window does not delete it again.
    delete view;
    delete toast;
    EXPECT_FALSE(timer->isRunning());
}

TEST(ThrobberTest, TabsShowTheirLoadingState)
{
    StripFixture strip(600);
    strip.addHome();
    auto document = strip.addDocument("loading.pdf");
    strip.window->show();
    strip.controller->layoutTabsWithoutAnimation();
    HBTabController* tab = strip.tab(1);
    auto update = [&] { strip.browser->updateTabStateForContent(document.get()); };

    struct Case {
        const char* name;
        bool loading, waiting, crashed;
        int state;
        bool throbber;
    };
    const std::vector<Case> cases = {
        {"loading", true, false, false, HBTabController::Loading, true},
        {"waiting", true, true, false, HBTabController::LoadingWaiting, true},
        {"crashed", false, false, true, HBTabController::LoadingCrashed, true},
        {"done", false, false, false, HBTabController::LoadingDone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One document serves all the cases, so each sets all three flags and inherits nothing
        // from the case before.
        document->setIsLoading(c.loading);
        document->setIsWaitingForResponse(c.waiting);
        document->setIsCrashed(c.crashed);
        update();
        EXPECT_EQ(tab->loadingState(), c.state);
        auto* throbber = qobject_cast<ThrobberView*>(tab->iconView());
        EXPECT_EQ(throbber != nullptr, c.throbber);
        if (!throbber) {
            EXPECT_NE(qobject_cast<QLabel*>(tab->iconView()), nullptr);
            continue;
        }
        if (c.state == HBTabController::LoadingCrashed) {
            EXPECT_NE(dynamic_cast<ThrobberToastDelegate*>(throbber->frameDelegate()), nullptr);
            continue;
        }
        auto* film = dynamic_cast<ThrobberFilmstripDelegate*>(throbber->frameDelegate());
        ASSERT_NE(film, nullptr);
        EXPECT_EQ(film->numFrames(), 12);
        // The frames turn while the tab is on screen.
        ASSERT_TRUE(QTest::qWaitFor([&] { return film->animationFrame() > 1; }, 10000));
    }

    // The same loading state again keeps the running throbber.
    document->setIsLoading(true);
    update();
    QWidget* running = tab->iconView();
    update();
    EXPECT_EQ(tab->iconView(), running);
}

TEST(ThrobberTest, ImagesAreFoundInTheApplicationFirst)
{
    EXPECT_FALSE(HBUtil::imageInAppOrHBFrameworkNamed("throbber").isNull());
    EXPECT_FALSE(HBUtil::imageInAppOrHBFrameworkNamed("sadfavicon").isNull());
    EXPECT_TRUE(HBUtil::imageInAppOrHBFrameworkNamed("no-such-image").isNull());
    EXPECT_TRUE(HBUtil::imageInAppOrHBFrameworkNamed("../throbber").isNull());
    EXPECT_FALSE(HBUtil::pathForResource("nothing", "png").has_value());

    QTemporaryDir app;
    QImage mine(48, 16, QImage::Format_ARGB32);
    mine.fill(Qt::green);
    ASSERT_TRUE(mine.save(app.filePath("throbber.png")));
    // Only the first folder is replaced, by one that holds just a 48 pixel wide throbber. That
    // width shows which file was found, while the other image must still come from the second
    // folder.
    const QStringList folders = HBUtil::resourceFolders();
    HBUtil::setResourceFolders(app.path(), folders[1]);
    EXPECT_EQ(HBUtil::imageInAppOrHBFrameworkNamed("throbber").width(), 48);
    EXPECT_EQ(HBUtil::pathForResource("throbber", "png"), app.filePath("throbber.png"));
    EXPECT_FALSE(HBUtil::imageInAppOrHBFrameworkNamed("sadfavicon").isNull());
    HBUtil::setResourceFolders(folders[0], folders[1]);
}

}  // namespace
