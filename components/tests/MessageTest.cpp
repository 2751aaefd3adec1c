/*
 * Checks a message widget in two respects: the size, colours and parts it derives from its record
 * and the theme, and its life on a host widget. showSelf attaches the message to the host and, for
 * a positive number of seconds, schedules a hide; the hide starts a fade, and at its end the
 * message is hidden and has no parent. The tests follow that path through parentWidget(),
 * hasPendingHide(), isFading() and opacity(). Several of them run in real time, so their waits and
 * deadlines depend on each other.
 */
#include "FeedbackTestSupport.h"

#include "feedback/ComponentMessage.h"

using namespace feedback;
using Kind = ComponentMessageType;

namespace {

class Message : public ::testing::Test {
protected:
    void SetUp() override
    {
        files.load(fullTheme());
        host.resize(400, 300);
    }
    ThemeFixture files;
    QWidget host;
};

TEST_F(Message, StyleAndSizePerKind)
{
    const QFont font = *ComponentLibrary::shared()->getValidFontFromKey("mac/body-s-regular");
    // Expected widths are measured with the theme's own font at run time, because text metrics
    // differ between machines.
    const qreal saved = ComponentLibrary::sizeOfString("Saved", font, 500, 0, 0).width();
    const qreal empty = ComponentLibrary::sizeOfString("", font, 500, 0, 0).width();
    // A width is the measured text plus 4, plus 32 for the side paddings, plus 28 when an icon or
    // circle stands before the text. Text measuring 40 would give 76 for the plain kind and 104
    // for the others. The same 28 moves the label from 16 to 44. A missing title is measured as an
    // empty string and keeps the rest of the sum.
    struct Case {
        Kind kind;
        std::optional<QString> title;
        qreal width;
        bool icon, circle;
        qreal labelLeft;
    } cases[] = {
        {Kind::text, QString("Saved"), saved + 4 + 32, false, false, 16},
        {Kind::info, QString("Saved"), saved + 4 + 32 + 28, true, false, 44},
        {Kind::error, QString("Saved"), saved + 4 + 32 + 28, true, false, 44},
        {Kind::progress, QString("Saved"), saved + 4 + 32 + 28, false, true, 44},
        {Kind::success, std::nullopt, empty + 4 + 32 + 28, true, false, 44},
    };
    for (const Case& c : cases) {
        ComponentMessage message;
        message.setProperties(std::make_shared<ComponentMessageProperty>(c.kind, c.title, 0.5));
        // This refers into the record held by the message, so it is valid only while the message
        // keeps that record.
        const MessagePropertyInfo& info = *message.properties()->propertyInfo;
        EXPECT_DOUBLE_EQ(info.viewWidth, c.width) << int(c.kind);
        EXPECT_EQ(info.viewHeight, 40);
        EXPECT_EQ(message.iconImage->isVisibleTo(&message), c.icon) << int(c.kind);
        EXPECT_EQ(message.progressItem->isVisibleTo(&message), c.circle) << int(c.kind);
        EXPECT_EQ(message.labelLeftConst, c.labelLeft) << int(c.kind);
        EXPECT_EQ(message.titleLabel->stringValue(), c.title.value_or(QString()));
        EXPECT_EQ(info.color_nor, kDark);
        EXPECT_EQ(info.textColor, kWhite1);
        EXPECT_EQ(info.cornerRadius, 6);
        EXPECT_EQ(info.layout_paddingTop, 8);
        EXPECT_EQ(info.layout_gap, 8);
        EXPECT_EQ(info.borderWidth, 0);
    }
    // Raw values come back as optionals: 5 is still a kind, while 6 gives no value.
    EXPECT_FALSE(componentMessageTypeFromRaw(6));
    EXPECT_EQ(componentMessageTypeFromRaw(5), Kind::progress);
}

TEST_F(Message, MissingTokensGiveClearOrKeepTheDefaults)
{
    // SetUp has already loaded the full theme, so it is reset before the reduced one goes in.
    ThemeFixture::reset();
    files.load(themeOf(without(colours(), {"colorFill/dark"}), without(sizes(), {"radius/s", "spacing/s-3"}),
                       without(fonts(), {"mac/body-s-regular"})));
    ComponentMessage message;
    message.setProperties(std::make_shared<ComponentMessageProperty>(Kind::text, QString("x"), 0));
    const MessagePropertyInfo& info = *message.properties()->propertyInfo;
    // A freshly built record supplies the fallback font for comparison. Fallbacks differ by type:
    // a missing colour becomes clear, a missing size becomes 0 and a missing font leaves the
    // default in place.
    const ComponentPropertyInfo defaults;
    EXPECT_EQ(info.color_nor, ComponentPropertyInfo::clearColor());
    EXPECT_EQ(info.cornerRadius, 0);
    EXPECT_EQ(info.layout_paddingLeft, 0);
    EXPECT_EQ(info.layout_paddingTop, 8);
    EXPECT_EQ(info.textFont, defaults.textFont);
    // With the side padding at 0, the 32 drops out of the sum and only the text plus 4 remains.
    EXPECT_DOUBLE_EQ(info.viewWidth, ComponentLibrary::sizeOfString("x", defaults.textFont, 500, 0, 0).width() + 4);
}

TEST_F(Message, TheProgressCircleIsARingTheHostFills)
{
    ComponentMessage message;
    // The ring exists as soon as the message is built, before any record is assigned, and stays
    // hidden until a progress message needs it.
    const auto ring = message.progressItem->properties();
    EXPECT_EQ(ring->progressSubType, componentProgressSubType::circleRing);
    EXPECT_EQ(ring->size, ComponentSize::m);
    EXPECT_EQ(ring->propertyInfo->viewWidth, 20);
    EXPECT_FALSE(message.progressItem->isVisibleTo(&message));
}

TEST_F(Message, ShowingAgainCancelsTheEarlierHide)
{
    // While shown, the message is a child of the host, yet this pointer still owns it. It is
    // destroyed before the fixture's host, and a QWidget leaves its parent when destroyed, so it
    // is deleted once.
    auto message = std::make_unique<ComponentMessage>();
    message->setProperties(std::make_shared<ComponentMessageProperty>(Kind::info, QString("Copied"), 0));
    // One second each, the second show 0.4 seconds after the first; looked at 1.2 seconds in,
    // past the first deadline and before the second.
    QElapsedTimer clock;
    // The clock starts before the first show, so 1200 ms on it is past the first deadline at about
    // 1000 and short of the second at about 1400.
    clock.start();
    message->showSelf(&host, 1.0);
    EXPECT_EQ(message->parentWidget(), &host);
    runFor(400);
    message->showSelf(&host, 1.0);
    const qint64 secondShow = clock.elapsed();
    waitUntil([&] { return clock.elapsed() >= 1200; }, 2000);
    // On a stalled machine the second hide could already be due, and the checks below would then
    // fail for the wrong reason, so the test stops here.
    ASSERT_LT(clock.elapsed(), secondShow + 1000) << "the machine stalled past the second deadline";
    EXPECT_EQ(message->parentWidget(), &host);
    EXPECT_FALSE(message->isFading());
    EXPECT_TRUE(message->hasPendingHide());
    EXPECT_TRUE(waitUntil([&] { return message->isFading(); }, 2000));
    EXPECT_GE(clock.elapsed(), secondShow + 1000);
    // Losing the parent is the last step, after the fade, so it has a wait of its own.
    EXPECT_TRUE(waitUntil([&] { return message->parentWidget() == nullptr; }, 1500));
    EXPECT_TRUE(message->isHidden());
    // It can be shown again.
    message->showSelf(&host, 0);
    EXPECT_EQ(message->parentWidget(), &host);
    // The earlier fade must not leave the message transparent: opacity has to climb back to 1.
    EXPECT_TRUE(waitUntil([&] { return message->opacity() == 1; }, 1000));
}

TEST_F(Message, AShowDuringTheFadeKeepsTheMessage)
{
    auto message = std::make_unique<ComponentMessage>();
    message->showSelf(&host, 0.05);
    // The second show has to land in the middle of the fade, so the test cannot go on until one is
    // running.
    ASSERT_TRUE(waitUntil([&] { return message->isFading(); }, 1000));
    message->showSelf(&host, 0);
    // This outlasts a whole fade, so one that had not been cancelled would have detached the
    // message by now.
    runFor(ComponentMessage::kFadeMilliseconds + 300);
    EXPECT_EQ(message->parentWidget(), &host);
    EXPECT_FALSE(message->isHidden());
    EXPECT_EQ(message->opacity(), 1);
}

TEST_F(Message, ZeroOrNegativeSecondsNeverHide)
{
    for (double seconds : {0.0, -1.0}) {
        auto message = std::make_unique<ComponentMessage>();
        message->showSelf(&host, seconds);
        // Zero and negative times schedule nothing at all, which is checked at once as well as
        // after a short wait.
        EXPECT_FALSE(message->hasPendingHide());
        runFor(150);
        EXPECT_EQ(message->parentWidget(), &host) << seconds;
        EXPECT_FALSE(message->isFading());
    }
    // The host may hide it at once.
    auto message = std::make_unique<ComponentMessage>();
    message->showSelf(&host, 0);
    // Called directly, this takes the message to the same end as a timed hide, even though none
    // was pending.
    message->autoHideAction();
    EXPECT_TRUE(waitUntil([&] { return message->parentWidget() == nullptr; }, 1500));
}

}  // namespace
