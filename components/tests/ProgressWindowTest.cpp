/*
 * Checks two composite progress displays: a window with title, ring and optional Cancel button,
 * and a pop-up box around a progress line. Both take one record from the caller but keep a
 * separate one for the ring or line inside, so only chosen fields reach the inner widget. The
 * controller creates its window on first use, sets its height from the record, and passes Cancel,
 * Escape and close requests to a callback tied to a target object. The window's ring follows
 * refreshUI() directly, while the pop-up's line shows new progress once queued events have run.
 */
#include "FeedbackTestSupport.h"

#include "feedback/ComponentProgressPopup.h"
#include "feedback/ComponentProgressWindowController.h"
#include "platform/Document.h"

#include <QKeyEvent>

using namespace feedback;
using Sub = componentProgressSubType;

namespace {

class ProgressWindow : public ::testing::Test {
protected:
    void SetUp() override { files.load(fullTheme()); }
    ThemeFixture files;
};

std::shared_ptr<ComponentProgressProperty> windowRecord(std::optional<QString> title, std::optional<QString> cancel,
                                                        Sub sub = Sub::window)
{
    return std::make_shared<ComponentProgressProperty>(ComponentSize::s, componentProgressType::line, sub, 0,
                                                       std::move(title), std::move(cancel), std::nullopt);
}

TEST_F(ProgressWindow, HeightsRingAndButtonPerRecord)
{
    // The full window is 212 high. Without a title it loses 44 (168), with the small ring 80 - 24
    // = 56 (156), with both 100 (112). An empty title counts as none. A missing Cancel changes the
    // ring's bottom distance from 40 to 0, but not the height.
    struct Case {
        std::optional<QString> title, cancel;
        bool minSize;
        int height;
        qreal ring, bottom;
    } cases[] = {
        {QString("Exporting 3 files"), QString("Cancel"), false, 212, 80, 40},
        {QString("Exporting 3 files"), QString("Cancel"), true, 156, 24, 40},
        {std::nullopt, QString("Cancel"), false, 168, 80, 40},
        {QString(""), std::nullopt, true, 112, 24, 0},
        {QString("Exporting"), std::nullopt, false, 212, 80, 0},
    };
    for (const Case& c : cases) {
        auto controller = ComponentProgressWindowController::windowController();
        EXPECT_FALSE(controller->isWindowLoaded());
        // window() creates the window, which was not loaded until now. The width of 300 is kept,
        // while the height of 100 is replaced by the record's.
        controller->window()->resize(300, 100);
        controller->setIsMinSize(c.minSize);
        controller->setProperties(windowRecord(c.title, c.cancel));
        QWidget* window = controller->window();
        EXPECT_EQ(window->size(), QSize(300, c.height));
        EXPECT_EQ(controller->progressWidthConst, c.ring);
        EXPECT_EQ(controller->progressView->indicatorWidthConst, c.ring);
        EXPECT_EQ(controller->progressView->width(), int(c.ring));
        EXPECT_EQ(controller->progressBottomConst, c.bottom);
        EXPECT_EQ(controller->closeButton->isVisibleTo(window), c.cancel.has_value());
        EXPECT_EQ(controller->infoLabel->isVisibleTo(window), c.title && !c.title->isEmpty());
        if (c.cancel) {
            const auto button = controller->closeButton->properties();
            EXPECT_EQ(button->type, componentButtonType::textGrayLow);
            EXPECT_EQ(button->size, ComponentSize::m);
            EXPECT_EQ(button->buttonText, c.cancel);
            EXPECT_EQ(button->englishTitle, c.cancel);
            EXPECT_TRUE(button->keepPressState);
            // The button lies in the space below the ring.
            EXPECT_GE(controller->closeButton->y(), controller->progressView->geometry().bottom());
        }
        EXPECT_EQ(window->palette().color(QPalette::Window), kPopup);
        // Drawn: the ring's track at the top of the ring, in the window of its height.
        const QImage image = rendered(*window);
        EXPECT_EQ(image.height(), c.height);
        const QRect ring = controller->progressView->geometry();
        // The stroke runs 4 points inside the ring view: radius 36 for a ring of 80, 8 for one of
        // 24. Since 0.7071 is the sine and cosine of 45 degrees, the point lies at the upper left,
        // 7/8 of a turn clockwise from the top. At progress 0 the track, index 1, must show there.
        const qreal radius = c.ring * 0.5 - 4;
        const QPointF northWest = QPointF(ring.center()) + QPointF(0.5, 0.5) - QPointF(radius, radius) * 0.7071;
        EXPECT_EQ(nearest(image, northWest, {kPopup, kBigTrack, kTip}), 1);
        EXPECT_EQ(controller->infoLabel->textColor(), QColor(60, 60, 60));
    }
}

TEST_F(ProgressWindow, TheRingFollowsTheSubTypeAndTheProgress)
{
    auto controller = ComponentProgressWindowController::windowController();
    auto record = windowRecord(QString("Converting"), QString("Stop"), Sub::bigCircleError);
    record->progress = 0.4;
    controller->setProperties(record);
    // The ring has a record of its own: it takes the subtype but is size m and type circle,
    // although the window's record says s and line, and it gets no cancel text.
    const auto ring = controller->progressView->properties();
    EXPECT_EQ(ring->progressSubType, Sub::bigCircleError);
    EXPECT_EQ(ring->size, ComponentSize::m);
    EXPECT_EQ(ring->progressType, componentProgressType::circle);
    EXPECT_FALSE(ring->cancelString);

    record->progressSubType = Sub::window;
    controller->reloadData();
    record->progress = 0.75;
    // refreshUI() alone carries the new progress to the ring and its label, with no events to
    // drain.
    controller->refreshUI();
    EXPECT_EQ(controller->progressView->properties()->progress, 0.75);
    EXPECT_EQ(controller->progressView->titleLabel->stringValue(), "75%");
}

class Target : public QObject {
public:
    int clicks = 0;
};

TEST_F(ProgressWindow, AClickReachesALiveTargetOnly)
{
    auto controller = ComponentProgressWindowController::windowController();
    controller->setProperties(windowRecord(QString("Printing"), QString("Cancel")));
    auto target = std::make_unique<Target>();
    Target* raw = target.get();
    ComponentProgressWindowController* seen = nullptr;
    // The callback writes through raw, so a call after target.reset() would touch freed memory.
    controller->setTarget(target.get(), [&seen, raw](ComponentProgressWindowController* sender) {
        seen = sender;
        ++raw->clicks;
    });
    drainEvents();
    controller->closeButton->contendButtonClick(controller->closeButton->contendButton);
    EXPECT_EQ(raw->clicks, 1);
    EXPECT_EQ(seen, controller.get());
    // Escape and the window manager's close are Cancel while there is a Cancel button.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(controller->window(), &escape);
    // A QCloseEvent starts out accepted, so the false below means that the window refused to
    // close. The count of 3 is one button click, Escape and this close.
    QCloseEvent close;
    QCoreApplication::sendEvent(controller->window(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_EQ(raw->clicks, 3);
    target.reset();
    controller->closeButton->contendButtonClick(controller->closeButton->contendButton);
    controller->contendButtonClick(nullptr);
    SUCCEED();  // nothing was called on the destroyed target
}

TEST_F(ProgressWindow, WithoutCancelTheWindowCannotBeClosed)
{
    QWidget parent;
    parent.resize(600, 400);
    parent.show();
    auto controller = ComponentProgressWindowController::windowController();
    controller->setProperties(windowRecord(QString("Saving"), std::nullopt));
    int clicks = 0;
    Target target;
    controller->setTarget(&target, [&clicks](ComponentProgressWindowController*) { ++clicks; });
    controller->beginSheet(&parent);
    EXPECT_TRUE(orlo::Sheets::hasSheet(&parent));
    // close() returns false when the widget stays open. Without a Cancel button the request is
    // refused and not passed on as a click either; endSheet() is what takes the window down.
    EXPECT_FALSE(controller->window()->close());
    EXPECT_TRUE(controller->window()->isVisible());
    EXPECT_EQ(clicks, 0);
    controller->endSheet();
    EXPECT_FALSE(orlo::Sheets::hasSheet(&parent));
    EXPECT_FALSE(controller->window()->isVisible());
}

TEST_F(ProgressWindow, PopupStylesItsBoxAndCopiesOnlyTheProgress)
{
    ComponentProgressPopup popup;
    const auto line = popup.progressLine->properties();
    EXPECT_EQ(line->progressSubType, Sub::linePercent);
    EXPECT_EQ(popup.closeButton->properties()->type, componentButtonType::textWhite);
    EXPECT_EQ(popup.closeButton->properties()->size, ComponentSize::xxs);
    EXPECT_TRUE(popup.closeButton->properties()->onlyIcon);

    auto record = std::make_shared<ComponentProgressProperty>(ComponentSize::m, componentProgressType::popup,
                                                              Sub::lineError, 0.3, QString("Uploading"),
                                                              std::nullopt, std::nullopt);
    popup.setProperties(record);
    EXPECT_EQ(popup.contendBox->fillColor, kDark);
    EXPECT_EQ(popup.contendBox->cornerRadius, 6);
    EXPECT_EQ(popup.contendBox->borderWidth, 0);
    EXPECT_EQ(popup.titleLabel->stringValue(), "Uploading");
    EXPECT_EQ(popup.titleLabel->textColor(), kWhite1);
    // The line keeps the record it was built with. The pop-up's lineError does not reach it, so it
    // still shows a percentage and no icon.
    EXPECT_EQ(popup.progressLine->properties(), line);
    EXPECT_EQ(line->progressSubType, Sub::linePercent);
    // The line refreshes through a queued event, so its label is not read before this.
    drainEvents();
    EXPECT_EQ(line->progress, 0.3);
    EXPECT_EQ(popup.progressLine->titleLabel->stringValue(), "30%");
    EXPECT_FALSE(popup.progressLine->iconImage->isVisibleTo(popup.progressLine));

    record->progress = 0.8;
    record->titleString.reset();
    popup.reloadData();
    drainEvents();
    EXPECT_EQ(popup.progressLine->titleLabel->stringValue(), "80%");
    EXPECT_EQ(popup.titleLabel->stringValue(), "Uploading");  // kept without a title of its own
    const QImage image = rendered(popup);
    // Half of the configured height of 88 and 5 points in from the left, away from the rounded
    // corners, the dark box fill must show.
    EXPECT_EQ(nearest(image, QPointF(5, 44), {kDark, kPopup}), 0);
}

}  // namespace
