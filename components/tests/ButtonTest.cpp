/*
 * These tests check how a button record is turned into colours, fonts, paddings and widths, and
 * how the button widget then behaves under mouse, keyboard, layout and theme changes. The Button
 * fixture loads a small theme before each case, and its cases go straight from a record through
 * configButtonComponent to the propertyInfo the record carries. ButtonView adds a real window, a
 * button inside it and a click counter. Its cases call show() first, then send events and compare
 * the button's state, label and look with the same propertyInfo. The record is shared between test
 * and widget, so a case can change it after show() and watch when the button picks the change up.
 */
#include "ComponentTestSupport.h"

#include "controls/ComponentButton.h"
#include "support/EventualValue.h"

using namespace theme;

namespace {

// A button theme with a distinct colour for every key the cases read.
QJsonObject buttonTheme()
{
    QJsonArray comps;
    int n = 1;
    // The counter gives each key its own red component, from 1 to 72: six styles by three parts by
    // four suffixes. For example, secondary-colorFill-hov gets 14, after the twelve primary keys
    // and secondary's own nor. A wrongly chosen key therefore shows up as a different colour.
    for (const char* style : {"primary", "secondary", "textGray", "linkAccent", "linkWhite", "textPrimary"})
        for (const char* part : {"colorFill", "colorBorder", "colorText"})
            for (const char* suffix : {"nor", "hov", "pres", "dis"})
                comps.append(color(QString("comp-button/%1-%2-%3").arg(style, part, suffix), rgba(n++, 0, 0, 1)));
    // Only these three sizes and the six styles above exist in the theme. The missing-token case
    // relies on the danger style and size l being absent, so adding them here would defeat it.
    for (const char* size : {"sizeXL", "sizeM", "sizeS"}) {
        comps.append(value(QString("comp-button/%1").arg(size), 32));
        comps.append(value(QString("comp-button/%1-radius").arg(size), 4));
        comps.append(value(QString("comp-button/%1-spacing").arg(size), 12));
        comps.append(value(QString("comp-button/%1-spacing-compact").arg(size), 6));
        comps.append(value(QString("comp-button/%1-gap").arg(size), 4));
    }
    // The same component list serves as light and dark, so the expected colours do not depend on
    // the appearance in force.
    return app({lightDark("3. Components", comps, comps),
                single("Typography", {value("mac/body-m-medium", font(14, "Inter", "Medium"), "typography"),
                                      value("mac/body-m-regular", font(14, "Inter", "Regular"), "typography")})});
}

// Expected colours go through the library's own key lookup, so a comparison with this checks which
// key was chosen rather than how a colour is read from the theme.
QColor keyColor(const QString& key) { return ComponentLibrary::shared()->getComponentColorFromKey(key); }

// The defaults describe an enabled size m button titled "Save" without icons, so a case spells out
// just what it varies.
std::shared_ptr<ComponentButtonProperty> record(componentButtonType type, ComponentSize size = ComponentSize::m,
                                                std::optional<QString> title = QString("Save"), bool left = false,
                                                bool right = false, bool onlyIcon = false, bool keepPress = false)
{
    // The constructor takes onlyIcon before the left and right flags, while the helper takes it
    // after them. All are bools, so a swapped order would still compile.
    return std::make_shared<ComponentButtonProperty>(type, size, ComponentState::normal, false, onlyIcon, left, right,
                                                     title, std::nullopt, keepPress, "save");
}

class Button : public ::testing::Test {
protected:
    void SetUp() override { files.load(buttonTheme()); }
    ThemeFixture files;
};

// The arguments are raw numbers: the style first, then the state (0 nor, 1 hov, 2 pres), then the
// disabled flag. Disabled wins over the state, so style 9 in state 1 yields the dis key. An empty
// key means that the style has no such part, as with primary's border, or that a number is out of
// range, as with state 3 or size 7. Raw style 17 does not exist but 18 does: it borrows primary's
// text colour and has no fill.
TEST_F(Button, ColourKeysFollowTheStyleTable)
{
    using namespace ComponentButtonKeys;
    EXPECT_EQ(getFillColorKey(0, 0, false), "comp-button/primary-colorFill-nor");
    EXPECT_EQ(getFillColorKey(1, 0, false), "");
    EXPECT_EQ(getFillColorKey(5, 2, false), "comp-button/textGray-colorFill-pres");
    EXPECT_EQ(getBorderColor(1, 1, false), "comp-button/secondary-colorBorder-hov");
    EXPECT_EQ(getBorderColor(0, 1, false), "");
    EXPECT_EQ(getTextColor(9, 1, true), "comp-button/dangerGhost-colorText-dis");
    EXPECT_EQ(getTextColor(18, 0, false), "comp-button/primary-colorText-nor");
    EXPECT_EQ(getFillColorKey(18, 0, false), "");
    EXPECT_EQ(getTextColor(17, 0, false), "");
    EXPECT_EQ(getTextColor(0, 3, false), "");
    EXPECT_EQ(getFont(15, 2), "mac/body-m-regular");
    EXPECT_EQ(getFont(0, 0), "mac/title-m-medium");
    EXPECT_EQ(getFont(0, 7), "");
    EXPECT_EQ(getCornerRadius(5), "comp-button/size2XS-radius");
    EXPECT_FALSE(componentButtonTypeFromRaw(17));
    EXPECT_TRUE(componentButtonTypeFromRaw(18));
}

TEST_F(Button, ConfigurationResolvesEveryLookAtOnce)
{
    auto secondary = record(componentButtonType::secondary);
    ComponentLibrary::shared()->configButtonComponent(*secondary);
    const ButtonPropertyInfo& info = *secondary->propertyInfo;
    // The theme does define secondary-colorFill-nor, but the style table returns an empty key for
    // it, and an empty key resolves to a transparent colour.
    EXPECT_EQ(info.color_nor.alpha(), 0);
    EXPECT_EQ(info.color_hov, keyColor("comp-button/secondary-colorFill-hov"));
    EXPECT_EQ(info.borderColor_dis, keyColor("comp-button/secondary-colorBorder-dis"));
    EXPECT_EQ(info.textColor_Active, keyColor("comp-button/secondary-colorText-pres"));
    EXPECT_EQ(info.borderWidth, 1);
    EXPECT_EQ(info.cornerRadius_bottomLeft, 4);
    EXPECT_EQ(info.textFont.family(), "Inter");

    auto primary = record(componentButtonType::primary);
    ComponentLibrary::shared()->configButtonComponent(*primary);
    // Primary has no border key, so both the border colour and its width come out as nothing, even
    // though the theme holds primary-colorBorder values.
    EXPECT_EQ(primary->propertyInfo->borderColor_hov.alpha(), 0);
    EXPECT_EQ(primary->propertyInfo->borderWidth_hov, 0);
}

// The border width depends on style and state: textGray gains a border on hover and press unless
// disabled, while secondary keeps its border even then. Padding is the theme's 12 for most styles
// here, the compact 6 for textPrimary and 0 for linkAccent.
TEST_F(Button, BorderWidthsAndPaddingsByStyle)
{
    struct Case {
        componentButtonType type;
        bool disabled;
        qreal nor, hov, pres, padding;
    } cases[] = {
        {componentButtonType::textGray, false, 0, 1, 1, 12},
        {componentButtonType::textGray, true, 0, 0, 0, 12},
        {componentButtonType::secondary, true, 1, 1, 1, 12},
        {componentButtonType::linkAccent, false, 0, 0, 0, 0},
        {componentButtonType::linkWhite, false, 0, 0, 0, 12},
        {componentButtonType::textPrimary, false, 0, 0, 0, 6},
    };
    for (const Case& c : cases) {
        auto p = record(c.type);
        // The flag has to be set before configuring, because the hover and pressed widths are
        // resolved from it: textGray gives 0, 1, 1 when enabled and 0, 0, 0 when disabled.
        p->isDisabled = c.disabled;
        ComponentLibrary::shared()->configButtonComponent(*p);
        const ButtonPropertyInfo& info = *p->propertyInfo;
        EXPECT_EQ(info.borderWidth, c.nor) << int(c.type);
        EXPECT_EQ(info.borderWidth_hov, c.hov) << int(c.type);
        EXPECT_EQ(info.borderWidth_active, c.pres) << int(c.type);
        EXPECT_EQ(info.layout_paddingLeft, c.padding) << int(c.type);
        EXPECT_EQ(info.layout_paddingRight, c.padding) << int(c.type);
    }
}

TEST_F(Button, WidthsFromTitleIconsPaddingAndGap)
{
    auto both = record(componentButtonType::primary, ComponentSize::m, QString("Export"), true, true);
    ComponentLibrary::shared()->configButtonComponent(*both);
    const QFont font = ComponentLibrary::shared()->getFontFromKey("mac/body-m-medium");
    // The title is measured in the same font and with the same 500 width limit as the expected
    // label width needs; another font would shift both sums below.
    const qreal title = ComponentLibrary::sizeOfString("Export", font, 500, 0, 0).width();
    EXPECT_DOUBLE_EQ(both->propertyInfo->labelWidth, title + 4);
    // The view width adds up the label (title + 4), the padding of 12 on both sides, and for each
    // of the two icons its 20 plus the gap of 4. That makes title + 76.
    EXPECT_DOUBLE_EQ(both->propertyInfo->viewWidth, title + 4 + 12 + 12 + 2 * (20 + 4));

    auto untitled = record(componentButtonType::primary, ComponentSize::m, std::nullopt);
    ComponentLibrary::shared()->configButtonComponent(*untitled);
    // A record without a title still gets the label's extra 4, on top of a text width of zero.
    EXPECT_DOUBLE_EQ(untitled->propertyInfo->labelWidth, 4);

    // With onlyIcon set the title is left out of the sums: the label width is 0 and the button
    // becomes a square as wide as it is high.
    auto icon = record(componentButtonType::primary, ComponentSize::s, QString("ignored"), false, false, true);
    ComponentLibrary::shared()->configButtonComponent(*icon);
    EXPECT_EQ(icon->propertyInfo->viewWidth, icon->propertyInfo->viewHeight);
    EXPECT_EQ(icon->propertyInfo->labelWidth, 0);
    EXPECT_EQ(icon->propertyInfo->imageWidth, 20);

    auto xl = record(componentButtonType::primary, ComponentSize::xl);
    ComponentLibrary::shared()->configButtonComponent(*xl);
    EXPECT_EQ(xl->propertyInfo->imageWidth, 24);
}

// Neither the danger colours nor size l are in the theme. The values set beforehand tell a cleared
// field from an untouched one: the normal fill is overwritten with a transparent colour, while the
// text colour and the height keep what they held. The font falls back to the system font at 14.
TEST_F(Button, MissingTokensClearColoursAndKeepTheRest)
{
    auto p = std::make_shared<ComponentButtonProperty>(componentButtonType::danger, ComponentSize::l,
                                                       ComponentState::normal, false, false, false, false,
                                                       QString("Delete"), std::nullopt, false, "");
    p->propertyInfo->color_nor = Qt::red;
    p->propertyInfo->textColor = Qt::green;
    p->propertyInfo->viewHeight = 17;
    ComponentLibrary::shared()->configButtonComponent(*p);
    EXPECT_EQ(p->propertyInfo->color_nor.alpha(), 0);
    EXPECT_EQ(p->propertyInfo->textColor, QColor(Qt::green));
    EXPECT_EQ(p->propertyInfo->viewHeight, 17);
    EXPECT_EQ(p->propertyInfo->textFont, ComponentPropertyInfo::systemFont(14));
}

// englishTitle is taken from the title at construction and does not follow later changes of
// buttonText, so it still identifies the button after a translation.
TEST_F(Button, ARecordKeepsItsFirstTitle)
{
    auto p = record(componentButtonType::primary);
    EXPECT_EQ(p->englishTitle, QString("Save"));
    p->buttonText = "Speichern";
    EXPECT_EQ(p->englishTitle, QString("Save"));
}

// It derives from QObject because setTarget ties the callback to a QObject's lifetime; once that
// object is destroyed the callback no longer runs.
struct Clicks : QObject {
    int count = 0;
    ComponentButton* last = nullptr;
};

class ButtonView : public Button {
protected:
    // The button is created before the window is shown, so it appears along with its parent. The
    // final drainEvents matters because reloads are deferred to the event loop: without it a case
    // could read a label or layout that is not filled in yet.
    void show(std::shared_ptr<ComponentButtonProperty> p, int width = 100)
    {
        button = new ComponentButton(&window);
        button->resize(width, 32);
        button->setProperties(std::move(p));
        button->setTarget(&clicks, [this](ComponentButton* sender) {
            ++clicks.count;
            clicks.last = sender;
        });
        window.resize(300, 100);
        window.show();
        drainEvents();
    }
    // The look is returned by value for the moment of the call, so the cases ask again after each
    // event.
    ComponentButton::Look look() const { return button->currentLook(); }

    QWidget window;
    // The window owns the button as its parent and deletes it, so the fixture must not.
    ComponentButton* button = nullptr;
    Clicks clicks;
};

// Hover events go to the button itself and presses to its inner contendButton. The click is
// reported on release, not on press. Releasing leads to the normal state rather than back to
// hover, although the pointer has not left yet.
TEST_F(ButtonView, HoverPressAndClickOfAnEnabledButton)
{
    show(record(componentButtonType::secondary));
    const ButtonPropertyInfo& info = *button->properties()->propertyInfo;
    EXPECT_EQ(look().fill.alpha(), 0);
    hover(button);
    EXPECT_EQ(button->properties()->state, ComponentState::hover);
    EXPECT_EQ(look().fill, info.color_hov);
    EXPECT_EQ(look().border, info.borderColor_hov);
    EXPECT_EQ(look().borderWidth, info.borderWidth_hov);
    EXPECT_EQ(button->label->textColor(), info.textColor_hov);

    press(button->contendButton);
    EXPECT_EQ(button->properties()->state, ComponentState::pressed);
    EXPECT_EQ(look().fill, info.color_active);
    EXPECT_EQ(clicks.count, 0);
    release(button->contendButton);
    EXPECT_EQ(button->properties()->state, ComponentState::normal);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(clicks.last, button);

    unhover(button);
    EXPECT_EQ(button->label->textColor(), info.textColor);
}

// With keepPress the state stays pressed after the release and after the pointer leaves, whereas
// the default record returns to normal on release.
TEST_F(ButtonView, KeepPressStateStaysPressedAfterTheClickAndTheExit)
{
    show(record(componentButtonType::primary, ComponentSize::m, QString("Bold"), false, false, false, true));
    hover(button);
    click(button->contendButton);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(button->properties()->state, ComponentState::pressed);
    unhover(button);
    EXPECT_EQ(button->properties()->state, ComponentState::pressed);
}

// The record is disabled before show(), so the first configuration already sees the flag. Hover
// and click then leave the state at normal, and both fill and title use the dis colours.
TEST_F(ButtonView, ADisabledButtonNeitherChangesNorReports)
{
    auto p = record(componentButtonType::primary);
    p->isDisabled = true;
    show(p);
    hover(button);
    EXPECT_EQ(p->state, ComponentState::normal);
    click(button->contendButton);
    EXPECT_EQ(p->state, ComponentState::normal);
    EXPECT_EQ(clicks.count, 0);
    EXPECT_EQ(look().fill, p->propertyInfo->color_dis);
    EXPECT_EQ(button->label->textColor(), p->propertyInfo->textColor_dis);
}

TEST_F(ButtonView, ReleasingOutsideSendsNothing)
{
    show(record(componentButtonType::primary));
    hover(button);
    press(button->contendButton);
    // The point lies well outside the 100 by 32 button, so the press ends without a click. The
    // pointer's exit then has to leave the state at normal.
    release(button->contendButton, QPoint(500, 500));
    EXPECT_EQ(clicks.count, 0);
    unhover(button);
    EXPECT_EQ(button->properties()->state, ComponentState::normal);
}

// With enableMouseEventRefresh off, hovering still updates the record's state but leaves the
// label's colour alone. A press repaints the label regardless.
TEST_F(ButtonView, WithoutMouseRefreshTheLookWaitsButAPressShowsAtOnce)
{
    show(record(componentButtonType::secondary));
    button->enableMouseEventRefresh = false;
    const QColor before = button->label->textColor();
    hover(button);
    EXPECT_EQ(button->properties()->state, ComponentState::hover);
    EXPECT_EQ(button->label->textColor(), before);
    press(button->contendButton);
    EXPECT_EQ(button->label->textColor(), button->properties()->propertyInfo->textColor_Active);
}

TEST_F(ButtonView, ATargetThatIsGoneReceivesNothing)
{
    show(record(componentButtonType::primary));
    int calls = 0;
    {
        QObject shortLived;
        // This replaces the target that show() installed, so the fixture's counter is out of play.
        // The counter variable lives outside the block, and the callback's reference to it stays
        // valid after the target has gone.
        button->setTarget(&shortLived, [&](ComponentButton*) { ++calls; });
    }
    click(button->contendButton);
    EXPECT_EQ(calls, 0);
    // The missing target only drops the callback; the button still completes its press and
    // release.
    EXPECT_EQ(button->properties()->state, ComponentState::normal);
}

TEST_F(ButtonView, IconOnlyButtonCentresItsIcon)
{
    auto p = record(componentButtonType::primary, ComponentSize::m, std::nullopt, false, false, true);
    show(p, 32);
    EXPECT_EQ(button->leftImgWidthConst, 20);
    // The icon is centred in the 32 wide button: (32 - 20) / 2 = 6.
    EXPECT_EQ(button->leftImgLeftConst, 6);
    EXPECT_FALSE(button->label->isVisibleTo(button));
    EXPECT_FALSE(button->rightIcon->isVisibleTo(button));
}

TEST_F(ButtonView, ALongTitleIsSqueezedIntoANarrowButton)
{
    const QString title = "A title much wider than sixty";
    show(record(componentButtonType::primary, ComponentSize::m, title), 60);
    // padding 12 from the theme: 60 - 2 * 12
    EXPECT_DOUBLE_EQ(button->labelWidthConst, 36);
    EXPECT_DOUBLE_EQ(button->labelLeftConst, 12);

    // A squeeze below 5 gives the title back its natural width.
    button->resize(20, 32);
    button->refreshConstraint();
    const qreal natural = ComponentLibrary::sizeOfString(title, button->properties()->propertyInfo->textFont, 500, 0, 0)
                              .width() + 4;
    EXPECT_DOUBLE_EQ(button->labelWidthConst, natural);
}

TEST_F(ButtonView, HoverTintsTheNormalIconInTheHoverTitleColour)
{
    QImage icon(20, 20, QImage::Format_ARGB32);
    icon.fill(Qt::black);
    auto p = record(componentButtonType::secondary, ComponentSize::m, QString("Open"), true);
    // The icon is black, so a pixel in the hover title colour can only come from tinting.
    p->icon = icon;
    show(p);
    hover(button);
    const QImage shown = button->leftIcon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown.pixelColor(5, 5), p->propertyInfo->textColor_hov);

    // A zero-size icon cannot be tinted and shows as it is.
    auto empty = record(componentButtonType::secondary, ComponentSize::m, QString("Open"), true);
    empty->icon = QImage();
    button->setProperties(empty);
    drainEvents();
    hover(button);
    EXPECT_TRUE(button->leftIcon->pixmap().isNull());
}

TEST_F(ButtonView, TheKeyEquivalentClicksUnlessDisabled)
{
    show(record(componentButtonType::primary));
    // The equivalent is given as a carriage return character and matches the Return key. The key
    // goes to the window, not to the button, so the window has to be active first.
    button->setKeyEquivalent("\r");
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_TRUE(orlotest::becomes([&] { return clicks.count; }, 1));

    // The flag is set on the record without a reload, so it must be read when the key arrives. The
    // wait afterwards gives a late click the time to show up before the count is checked.
    button->properties()->isDisabled = true;
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::qWait(200);
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(ButtonView, ReloadIsDeferredToTheEventLoop)
{
    show(record(componentButtonType::primary));
    button->properties()->buttonText = "Later";
    button->reloadData();
    // reloadData only schedules the work, so the old title is still there until the event loop
    // runs.
    EXPECT_EQ(button->label->stringValue(), "Save");
    drainEvents();
    EXPECT_EQ(button->label->stringValue(), "Later");
}

// A 100 by 32 button inset by 1 gives an outline of 98 by 30. With the theme's radius of 4 the top
// left arc is centred at (5, 5); the point (1.2, 1.2) is about 5.4 away from it and so lies
// outside.
TEST_F(ButtonView, TheOutlineIsInsetByOneWithRoundedCorners)
{
    auto p = record(componentButtonType::primary);
    show(p, 100);
    const QRectF bounds = button->outline().boundingRect();
    EXPECT_EQ(bounds, QRectF(1, 1, 98, 30));
    // Rounded corners leave the corner point itself outside.
    EXPECT_FALSE(button->outline().contains(QPointF(1.2, 1.2)));
    // The outline is built from the record at each call, so this takes effect without a reload.
    // The bottom left corner keeps its radius, which shows that the corners are independent.
    p->propertyInfo->cornerRadius_topLeft = 0;
    EXPECT_TRUE(button->outline().contains(QPointF(1.2, 1.2)));
    EXPECT_FALSE(button->outline().contains(QPointF(1.2, 30.8)));
}

TEST_F(ButtonView, AThemeChangeResolvesTheLookAgain)
{
    auto p = record(componentButtonType::primary);
    show(p);
    // A stray colour marks the resolved value, so that the check can tell a fresh resolution from
    // an unchanged record. No events are drained after the post: the button reconfigures before
    // post returns.
    p->propertyInfo->color_nor = Qt::yellow;
    orlo::NotificationCenter::defaultCenter().post(APPAppearanceChangedNotificationName);
    EXPECT_EQ(p->propertyInfo->color_nor, keyColor("comp-button/primary-colorFill-nor"));
}

}  // namespace

namespace {

TEST_F(ButtonView, IconsSitOneGapBesideTheCentredTitle)
{
    QImage icon(20, 20, QImage::Format_ARGB32);
    icon.fill(Qt::black);
    auto p = record(componentButtonType::secondary, ComponentSize::m, QString("Both"), true, true);
    p->icon = icon;
    show(p, 160);
    // QRect::right() is the last pixel inside, hence the + 1 to reach the edge. The tolerance of 1
    // absorbs rounding from fractional positions to whole pixels.
    const QRect left = button->leftIcon->geometry(), title = button->label->geometry(), right = button->rightIcon->geometry();
    EXPECT_EQ(left.width(), 20);
    EXPECT_NEAR(title.left() - (left.right() + 1), 4, 1);
    EXPECT_NEAR(right.left() - (title.right() + 1), 4, 1);
    // Centred: the same room before the left icon as after the right one.
    EXPECT_NEAR(left.left(), 160 - (right.right() + 1), 1);
}

}  // namespace

namespace {

TEST_F(ButtonView, ConfiguringWithWidthWritesTheResolvedWidthIntoTheOwnersConstraint)
{
    auto p = record(componentButtonType::primary, ComponentSize::m, QString("Save"));
    show(p, 100);
    p->buttonText = "Save as a copy";
    button->configProperty(true);
    EXPECT_FALSE(button->widthConstraint);  // the owner fixed no width
    // Any fixed width will do: once the owner has set one, configuring with true replaces it by
    // the width resolved for the new title. The widget itself takes whole pixels, rounded up so
    // the title is not cut.
    button->widthConstraint = 100;
    button->configProperty(true);
    EXPECT_DOUBLE_EQ(*button->widthConstraint, p->propertyInfo->viewWidth);
    EXPECT_EQ(button->width(), qCeil(p->propertyInfo->viewWidth));
}

}  // namespace
