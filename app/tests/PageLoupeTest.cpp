// The loupe on a shown page: its window follows the pointer with the modifiers' size and power,
// hides outside the pages, and leaves the magnification at 0 when the button goes up.
#include "PageViewTestSupport.h"

#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

using namespace pageviewtest;

namespace {

QWidget* loupeOf(TPDFListView& view)
{
    return view.findChild<QWidget*>(QStringLiteral("TPDFListViewLoupe"));
}

struct LoupeView {
    ShownView shown;
    int told = 0;
    orlo::ObserverToken observer;

    LoupeView()
    {
        shown.view.setToolMode(2);
        observer = orlo::NotificationCenter::defaultCenter().addObserver(
            TPDFListView::kMagnificationChangedNotification, &shown.view, [this](const orlo::Notification&) { ++told; });
    }
    void send(QEvent::Type type, const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, shown.view.mapToGlobal(at), button, held, modifiers);
        QCoreApplication::sendEvent(&shown.view, &event);
    }
    QPointF middle() const { return QRectF(shown.view.rect()).center(); }
};

}  // namespace

TEST(PageLoupe, FollowsThePointerWithTheModifiersPower)
{
    LoupeView loupe;
    TPDFListView& view = loupe.shown.view;
    loupe.send(QEvent::MouseButtonPress, loupe.middle());
    QWidget* window = loupeOf(view);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(300, 200));
    EXPECT_EQ(QRectF(window->geometry()).center(), loupe.middle());
    EXPECT_DOUBLE_EQ(view.magnification(), 2.5);
    EXPECT_EQ(view.cursor().shape(), Qt::BlankCursor);

    loupe.send(QEvent::MouseMove, loupe.middle() + QPointF(20, 10), Qt::AltModifier);
    EXPECT_EQ(window->size(), QSize(600, 400)) << "Alt enlarges the loupe";
    loupe.send(QEvent::MouseMove, loupe.middle(), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(view.magnification(), 0.25);
    EXPECT_EQ(window->size(), QSize(300, 200));

    loupe.send(QEvent::MouseButtonRelease, loupe.middle());
    EXPECT_DOUBLE_EQ(view.magnification(), 0);
    EXPECT_NE(view.cursor().shape(), Qt::BlankCursor);
    drain();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(loupeOf(view)) << "the loupe goes with the release";
    EXPECT_GE(loupe.told, 4) << "each change is told, the last one the 0";
}

// The loupe shows the page magnified: at its centre the pixels are those under the pointer.
TEST(PageLoupe, ShowsThePageUnderThePointer)
{
    LoupeView loupe;
    TPDFListView& view = loupe.shown.view;
    view.setBackgroundColor(QColor(40, 40, 40));
    const auto page = loupe.shown.page();
    const QRectF onView = view.convertRectFromPage(page->boundsForBox(view.displayBox()), page);
    // Over the page's left edge: the left half of the loupe is background, the right half paper.
    const QPointF edge(onView.left(), onView.center().y());
    loupe.send(QEvent::MouseButtonPress, edge);
    QWidget* window = loupeOf(view);
    ASSERT_TRUE(window);
    const QImage picture = window->grab().toImage();
    const QPoint mid(picture.width() / 2, picture.height() / 2);
    EXPECT_EQ(QColor(picture.pixel(mid + QPoint(40, 0))), QColor(Qt::white));
    EXPECT_LT(QColor(picture.pixel(mid - QPoint(40, 0))).lightness(), 100);
    loupe.send(QEvent::MouseButtonRelease, edge);
}

// Outside the pages the loupe hides and the cursor shows; back inside it returns.
TEST(PageLoupe, HidesOutsideTheVisibleContent)
{
    LoupeView loupe;
    TPDFListView& view = loupe.shown.view;
    loupe.send(QEvent::MouseButtonPress, loupe.middle());
    QWidget* window = loupeOf(view);
    ASSERT_TRUE(window);
    loupe.send(QEvent::MouseMove, QPointF(-50, -50));
    EXPECT_FALSE(window->isVisible());
    EXPECT_NE(view.cursor().shape(), Qt::BlankCursor);
    loupe.send(QEvent::MouseMove, loupe.middle());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(view.cursor().shape(), Qt::BlankCursor);
    loupe.send(QEvent::MouseButtonRelease, loupe.middle());
    EXPECT_DOUBLE_EQ(view.magnification(), 0);
}
