/*
 * Drives the fading scroller, the toolbar item and the help tip directly and checks the state they
 * report. The scroller test is one long sequence on a single object, so the opacity and pending
 * fade-out left by one step are the start of the next. Pointer events are sent straight to the
 * widget, and the timed steps wait with the event loop running so that timers and animations can
 * move on. The item test pairs the item with an owner that counts its questions and gives a preset
 * answer.
 */
#include "toolbar/SKToolbarItem.h"
#include "toolbar/ZQToolSetScroller.h"
#include "toolbar/ZQToolbarItemPopViewController.h"

#include "navigation/ComponentSegmented.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Serves the overlay check at the end of the scroller test, which must tell the exact class from a
// subclass. Q_OBJECT gives it its own staticMetaObject; without the macro the name would resolve
// to the base's and the two checks would contradict each other.
class DerivedScroller : public ZQToolSetScroller {
    Q_OBJECT
public:
    using ZQToolSetScroller::ZQToolSetScroller;
};

// sendEvent delivers synchronously, so the widget has handled the event when this returns and the
// caller can check the result on its next line.
void send(QWidget& widget, QEvent::Type type)
{
    if (type == QEvent::Enter) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(&widget, &enter);
    } else if (type == QEvent::MouseMove) {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &move);
    } else {
        QEvent leave(type);
        QCoreApplication::sendEvent(&widget, &leave);
    }
}

// Starts by answering no, so the first question put to it visibly disables the item, while the
// count tells an unasked owner from one that refused.
struct Validator : SKToolbarItemValidating {
    bool answer = false;
    int asked = 0;
    bool validateToolbarItem(SKToolbarItem&) override
    {
        ++asked;
        return answer;
    }
};

}  // namespace

TEST(ToolSetScroller, FadesWithScrollingAndThePointer)
{
    ZQToolSetScroller scroller(Qt::Vertical);
    scroller.setRange(0, 100);
    scroller.resize(12, 200);
    EXPECT_DOUBLE_EQ(scroller.opacity(), 1);  // a new scroller keeps its opacity until used
    EXPECT_FALSE(scroller.isFadeOutPending());

    // A scroll shows it and schedules the fade-out; each further scroll schedules it again.
    scroller.setFloatValue(10);
    // ASSERT rather than EXPECT, as the next line goes through this pointer.
    ASSERT_TRUE(scroller.fade());
    EXPECT_DOUBLE_EQ(scroller.fade()->endValue().toDouble(), 1);
    EXPECT_TRUE(scroller.isFadeOutPending());
    QTest::qWait(50);
    scroller.setValue(20);  // the user scrolled
    EXPECT_TRUE(scroller.isFadeOutPending());

    // Hovering cancels the fade-out; moving over it shows it at once; leaving fades it out.
    send(scroller, QEvent::Enter);
    EXPECT_FALSE(scroller.isFadeOutPending());
    ASSERT_TRUE(scroller.fade());
    EXPECT_EQ(scroller.fade()->duration(), ZQToolSetScroller::kFadeInMs);
    send(scroller, QEvent::MouseMove);
    EXPECT_DOUBLE_EQ(scroller.opacity(), 1);
    send(scroller, QEvent::Leave);
    ASSERT_TRUE(scroller.fade());
    EXPECT_DOUBLE_EQ(scroller.fade()->endValue().toDouble(), 0);
    EXPECT_EQ(scroller.fade()->duration(), ZQToolSetScroller::kFadeOutMs);
    // The fade ends hidden, however busy the machine.
    for (int waited = 0; waited < 3000 && scroller.opacity() > 0; waited += 20)
        QTest::qWait(20);
    EXPECT_DOUBLE_EQ(scroller.opacity(), 0);

    // The scheduled fade-out runs 1.5 s after the last scroll.
    scroller.setFloatValue(30);
    // Polls in 50 ms steps and leaves as soon as the timer has fired; the 5 s cap leaves a slow
    // machine ample room.
    for (int waited = 0; waited < 5000 && scroller.isFadeOutPending(); waited += 50)
        QTest::qWait(50);
    EXPECT_FALSE(scroller.isFadeOutPending());
    ASSERT_TRUE(scroller.fade());
    EXPECT_DOUBLE_EQ(scroller.fade()->endValue().toDouble(), 0);

    EXPECT_TRUE(ZQToolSetScroller::isCompatibleWithOverlayScrollers(ZQToolSetScroller::staticMetaObject));
    EXPECT_FALSE(ZQToolSetScroller::isCompatibleWithOverlayScrollers(DerivedScroller::staticMetaObject));
}

TEST(ToolbarItem, LabelsViewsImagesAndValidation)
{
    SKToolbarItem item("NewFolder");
    item.setLabels("New Folder");
    EXPECT_EQ(item.label, "New Folder");
    EXPECT_EQ(item.paletteLabel, "New Folder");

    // Without a view the owner is not asked.
    Validator owner;
    item.toolbarDelegate = &owner;
    item.validate();
    EXPECT_EQ(owner.asked, 0);
    EXPECT_TRUE(item.enabled);

    QPushButton button("Go");
    button.resize(70, 24);
    // The widget's current size becomes both limits, so 70 by 24 fixes the item at that size.
    item.setViewWithSizes(&button);
    EXPECT_EQ(item.minSize, QSize(70, 24));
    EXPECT_EQ(item.maxSize, QSize(70, 24));
    item.validate();
    EXPECT_EQ(owner.asked, 1);
    EXPECT_FALSE(item.enabled);
    owner.answer = true;
    item.validate();
    EXPECT_TRUE(item.enabled);

    // A segmented control is sized to fit first.
    ComponentSegmented segmented;
    segmented.resize(1, 1);
    // The control was squeezed to 1 by 1 beforehand, so a different minimum shows it was resized
    // before its size was read.
    item.setViewWithSizes(&segmented);
    EXPECT_EQ(item.minSize, segmented.size());
    EXPECT_NE(item.minSize, QSize(1, 1));
    item.setViewWithSizes(nullptr);
    EXPECT_EQ(item.minSize, QSize(0, 0));
    EXPECT_EQ(item.maxSize, QSize(0, 0));

    item.setImageNamed("no such image");
    EXPECT_TRUE(item.image.isNull());
}

TEST(ToolbarHelpTip, ShowsTheTipText)
{
    ZQToolbarItemPopViewController tip;
    tip.updateWithHelpTipWithHelpTip("Ask about this page");
    EXPECT_EQ(tip.toolbarHelpTipLabel->text(), "Ask about this page");
    EXPECT_GT(tip.size().width(), 0);
    tip.updateWithHelpTipWithHelpTip("");
    EXPECT_TRUE(tip.toolbarHelpTipLabel->text().isEmpty());
}

#include "ToolbarSmallViewsTest.moc"
