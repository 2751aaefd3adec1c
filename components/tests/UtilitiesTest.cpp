/*
 * Tests small helpers that the controls share: colour text conversion, the tooltip mode timer,
 * number input checks, icon tinting, frame placement, property records and a password field. Most
 * tests stand alone and compare a table of inputs with expected results. The tooltip mode manager
 * and the component library are shared objects, so state set on them outlives a single test. Tests
 * that involve timers or keyboard focus run the event loop until a condition holds or a time limit
 * passes.
 */
#include "ComponentTestSupport.h"

#include "base/ColorExtensions.h"
#include "base/ComponentBaseXibView.h"
#include "base/ComponentManager.h"
#include "base/ComponentNumberFormatter.h"
#include "base/ComponentSecureTextField.h"
#include "base/ComponentSegmentedProperty.h"
#include "base/ImageTinting.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentSwitch.h"
#include "controls/ComponentTagRound.h"
#include "theme/ComponentLibrary.h"

#include <QPainter>
#include <QPixmap>

using namespace ColorExtensions;

namespace {

TEST(ColorExtensions, HexTextToColour)
{
    // Eight digits carry their own alpha, so 80 gives 128 / 255 = 0.502 and the passed 0.3 is
    // ignored. Shorter text is read as one number rather than expanded: FFF is 0x000FFF, hence red
    // 0, green 15 / 255 = 0.059 and blue 1. Text that is not hex, and the sixteen-digit text, give
    // black with the passed alpha.
    struct Case {
        const char* text;
        float alpha;
        const char* expected;
    } cases[] = {
        {"#FF0000", 0.5f, "1.000,0.000,0.000,0.500"},
        {"  #ff000080 \n", 0.3f, "1.000,0.000,0.000,0.502"},
        {"FF0000", 1.0f, "1.000,0.000,0.000,1.000"},
        {"# 00FF00", 1.0f, "0.000,1.000,0.000,1.000"},
        {"XYZ", 0.4f, "0.000,0.000,0.000,0.400"},
        {"", 0.4f, "0.000,0.000,0.000,0.400"},
        {"FFF", 1.0f, "0.000,0.059,1.000,1.000"},
        {"FFFFFFFFFFFFFFFF", 1.0f, "0.000,0.000,0.000,1.000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rgbaText(w_initWithHex(c.text, c.alpha)), c.expected) << c.text;
}

TEST(ColorExtensions, ColourToHexText)
{
    const QColor color = QColor::fromRgbF(1, 0.5f, 0, 0.25f);
    // 0.5 of 255 is 127.5 and rounds up to 128, or 80 in hex. In the next line the alpha of 0.25
    // gives 63.75, which rounds to 64, or 40.
    EXPECT_EQ(colorToHexString(color, false), "#FF8000");
    EXPECT_EQ(colorToHexString(color, true), "#FF800040");
    // An invalid colour is written as black instead of an empty text.
    EXPECT_EQ(colorToHexString(QColor(), false), "#000000");
    // A grey colour space has no red, green and blue parts to return, so all four values are zero,
    // alpha included.
    EXPECT_EQ(getRGBAComponents(QColor(Qt::red), ColorSpace::deviceGray), (std::array<qreal, 4>{0, 0, 0, 0}));
    EXPECT_EQ(getRedComponent(QColor(Qt::red), ColorSpace::sRGB), 1.0);
    const QColor random = randomColor();
    EXPECT_EQ(random.alphaF(), 1.0);
}

TEST(ComponentManager, LeavingArmsOneEndOfTheTooltipModeAndEnteringDisarmsIt)
{
    ComponentManager* manager = ComponentManager::manager();
    manager->isTooltipMode = true;
    manager->callToolTipModeWithDelay();
    // Arming twice must leave a single pending end. Otherwise the one cancel below would miss the
    // other, and the mode could still end later.
    manager->callToolTipModeWithDelay();
    EXPECT_TRUE(manager->hasPendingToolTipModeEnd());
    manager->cancelToolTipModeCall();
    EXPECT_FALSE(manager->hasPendingToolTipModeEnd());
    QTest::qWait(50);
    EXPECT_TRUE(manager->isTooltipMode);
    manager->callToolTipModeWithDelay();
    // Lets the last armed end run out, which also leaves the shared manager out of tooltip mode
    // for tests that follow.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !manager->isTooltipMode; }, 3000));
}

TEST(ComponentNumberFormatter, PartialTextsWithinBounds)
{
    ComponentNumberFormatter formatter;
    formatter.controlSize = true;
    formatter.minSize = 1;
    formatter.maxSize = 200;
    // Empty text passes so that the field can be cleared while typing. The twenty-digit number
    // does not fit in 64 bits and must be refused, not wrapped round into the range.
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {{"", true}, {"0", false}, {"5", true}, {"200", true}, {"201", false}, {"2a", false},
                 {"99999999999999999999", false}};
    for (const Case& c : cases)
        EXPECT_EQ(formatter.isPartialStringValid(c.text), c.valid) << c.text;
    // With the size control off, the bounds are ignored and 201 passes despite the maximum of 200.
    formatter.controlSize = false;
    EXPECT_TRUE(formatter.isPartialStringValid("201"));
    formatter.minSize = 10;
    formatter.controlSize = true;
    EXPECT_TRUE(formatter.isPartialStringValid("5"));  // may still grow into 50
}

TEST(ImageTinting, KeepsTheShapeAndAlphaAndDropsTheColours)
{
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixelColor(1, 1, QColor(0, 0, 0, 128));
    icon.setPixelColor(2, 2, QColor(0, 0, 255, 255));
    // A deep copy, so that the later comparison would notice if tinting wrote into the source's
    // pixels.
    const QImage before = icon.copy();

    const QImage red = filled(icon, QColor(255, 0, 0))->convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(red.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(red.pixelColor(1, 1).red(), 255);
    EXPECT_NEAR(red.pixelColor(1, 1).alpha(), 128, 1);
    EXPECT_EQ(red.pixelColor(2, 2), QColor(255, 0, 0));
    const QImage halfRed = filled(icon, QColor(255, 0, 0, 128))->convertToFormat(QImage::Format_ARGB32);
    // The alphas multiply: 128 * 128 / 255 is about 64.
    EXPECT_NEAR(halfRed.pixelColor(1, 1).alpha(), 64, 1);
    EXPECT_EQ(icon, before);
    // A null image gives no result at all, not a null image inside the optional.
    EXPECT_FALSE(filled(QImage(), Qt::red));
}

// Every button of every tab makes a pixmap of the library's icons: each must share the icon's pixels
// rather than convert a copy of its own, and look the same.
TEST(ImageTinting, IconsOfTheLibraryArePixmapsWithoutACopy)
{
    QImage decoded(6, 6, QImage::Format_ARGB32);
    decoded.fill(Qt::transparent);
    decoded.setPixelColor(2, 3, QColor(10, 120, 250, 128));
    decoded.setDevicePixelRatio(2.0);
    // A format without an alpha channel, to cover the opaque case next to the translucent one.
    QImage opaque(6, 6, QImage::Format_RGB888);
    opaque.fill(QColor(40, 50, 60));
    const std::optional<QImage> libraryIcon = ComponentLibrary::shared()->image("suffix");
    ASSERT_TRUE(libraryIcon);
    for (const QImage& image : {pixmapReady(decoded), pixmapReady(opaque), *libraryIcon}) {
        const QPixmap first = QPixmap::fromImage(image);
        const QPixmap second = QPixmap::fromImage(image);
        // Compares buffer addresses, not pixel values: equal pointers mean that the pixmap holds
        // the image's own data. constBits() is needed because bits() would detach and return a
        // fresh copy.
        EXPECT_EQ(first.toImage().constBits(), image.constBits());
        EXPECT_EQ(second.toImage().constBits(), image.constBits());
    }
    const QImage ready = pixmapReady(decoded);
    // The ratio has to survive the conversion, or a high-resolution icon would be drawn at twice
    // its size.
    EXPECT_EQ(ready.devicePixelRatio(), 2.0);
    EXPECT_NEAR(ready.pixelColor(2, 3).alpha(), 128, 1);
    // Premultiplied storage loses a little: 250 at alpha 128 is kept as about 125 and reads back
    // as about 249, hence the tolerance of 2.
    EXPECT_NEAR(ready.pixelColor(2, 3).blue(), 250, 2);
    EXPECT_EQ(ready.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(pixmapReady(opaque).pixelColor(1, 1), QColor(40, 50, 60));
    EXPECT_TRUE(pixmapReady(QImage()).isNull());
}

TEST(ViewFrameInScreen, MovesOnlyWhenTheVisiblePartIsCutAtTheBottom)
{
    const QRect bounds(100, 500, 40, 20);
    const QRect screen(0, 0, 1920, 1080);
    // A bar of 25 at the top and a panel of 70 at the bottom: up by 30 - 95 on a y-up screen.
    EXPECT_EQ(viewFrameInScreenVisibleFrame(bounds, screen, QRect(0, 25, 1920, 985)), bounds.translated(0, 65));
    // Here 25 + 1055 reaches 1080, so nothing is cut at the bottom and the top bar alone causes no
    // move. The next line shows the same for a panel on the left.
    EXPECT_EQ(viewFrameInScreenVisibleFrame(bounds, screen, QRect(0, 25, 1920, 1055)), bounds);
    EXPECT_EQ(viewFrameInScreenVisibleFrame(bounds, screen, QRect(70, 25, 1850, 1055)), bounds);
}

TEST(PropertyRecords, StyleObjectsStartFromTheBaseValues)
{
    const ComponentPropertyInfo base;
    const ButtonPropertyInfo button;
    // The cast gives both list entries one pointer type, which the braced list needs. It also
    // means that the button's record is read purely through its base fields.
    for (const ComponentPropertyInfo* info : {&base, static_cast<const ComponentPropertyInfo*>(&button)}) {
        EXPECT_EQ(info->color_nor.alpha(), 0);
        EXPECT_EQ(info->borderColor_error.alpha(), 0);
        EXPECT_EQ(info->borderWidth, 1.0);
        EXPECT_EQ(info->borderWidth_active, 1.0);
        EXPECT_EQ(info->cornerRadius, 0);
        EXPECT_EQ(info->layout_paddingLeft, 0);
        EXPECT_EQ(info->textColor, ComponentPropertyInfo::systemLabelColor());
        EXPECT_EQ(info->textFont.pixelSize(), 14);
    }
    EXPECT_FALSE(button.leftIcon_nor || button.bgIcon_dis);

    // Two families that share a style class still hold separate style objects.
    ComponentSwitchProperty first(ComponentSize::m, false, false, "a");
    ComponentSwitchProperty second(ComponentSize::m, false, false, "b");
    first.propertyInfo->viewWidth = 99;
    EXPECT_EQ(second.propertyInfo->viewWidth, 0);

    ComponentSegmentedProperty segment(ComponentSize::s, true, std::nullopt, std::nullopt, QString("Pages"),
                                       QString("Show pages"));
    EXPECT_EQ(segment.size, ComponentSize::s);
    EXPECT_TRUE(segment.active);
    EXPECT_EQ(segment.title, QString("Pages"));
    EXPECT_EQ(segment.toolTips, QString("Show pages"));
    EXPECT_EQ(segment.propertyInfo->borderWidth, 1.0);
}

TEST(SegmentResolution, ReadsOnlyTheSize)
{
    ThemeFixture fixture;
    fixture.load(theme::app({
        theme::lightDark("1. Global Colors",
                         {theme::color("colorBg/layout-spotlight", theme::rgba(255, 255, 255, 1)),
                          theme::color("colorText/2", theme::rgba(78, 89, 105, 1))},
                         {}),
        theme::single("2. Global Size", {theme::value("radius/xs", 4), theme::value("radius/2xs", 2),
                                         theme::value("spacing/xs-1", 6), theme::value("spacing/xs-2", 4)}),
    }));
    // Size s takes radius/xs and spacing/xs-1, while m and xl share the smaller radius/2xs and
    // spacing/xs-2 and the same height of 24.
    struct Case {
        ComponentSize size;
        qreal height, radius, spacing;
    } cases[] = {{ComponentSize::s, 20, 4, 6}, {ComponentSize::m, 24, 2, 4}, {ComponentSize::xl, 24, 2, 4}};
    for (const Case& c : cases) {
        ComponentSegmentedProperty segment(c.size, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
        ComponentLibrary::shared()->configSegmentedComponent(segment);
        const SegmentedPropertyInfo& info = *segment.propertyInfo;
        EXPECT_EQ(info.viewHeight, c.height);
        EXPECT_EQ(info.cornerRadius, c.radius);
        EXPECT_EQ(info.layout_padding, c.spacing);
        EXPECT_EQ(info.layout_gap, c.spacing);
        // A new record starts with a border width of 1, so the 0 shows that resolving the style
        // has overwritten it.
        EXPECT_EQ(info.borderWidth, 0);
        EXPECT_EQ(info.color_nor.alpha(), 0);
        EXPECT_EQ(info.color_active, QColor(255, 255, 255));
        EXPECT_EQ(info.textColor, QColor(78, 89, 105));
        EXPECT_EQ(info.textFont, ComponentPropertyInfo::systemFont(12));  // no "mac/body-m-medium" here
        EXPECT_FALSE(segment.title);
    }
}

TEST(SecureTextField, ReportsEachFocusChangeToItsDelegate)
{
    // Declared ahead of the window, so it is destroyed after the field that points to it.
    struct Delegate : QObject, ComponentTextFieldDelegate {
        QList<bool> seen;
        void componentTextFieldDidResponderChanged(QLineEdit* field) override
        {
            // Reads the flag during the call, so the recorded list also proves that the field
            // updates isResponder before it notifies.
            seen << static_cast<ComponentSecureTextField*>(field)->isResponder;
        }
    } delegate;
    QWidget window;
    auto* field = new ComponentSecureTextField(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    field->componentDelegate = &delegate;
    window.show();
    QApplication::setActiveWindow(&window);
    // Qt gives keyboard focus to a widget only in the active window, so setFocus() has to wait for
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->isResponder; }, 5000));
    other->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !field->isResponder; }, 5000));
    // The exact list rules out repeated reports as well as missing ones.
    EXPECT_EQ(delegate.seen, (QList<bool>{true, false}));
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
}

}  // namespace
