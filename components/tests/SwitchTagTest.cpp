/*
 * Tests the switch, the tag and the round tag against a small theme with known tokens. The
 * library's config functions turn a record's type, size and flags into a style in its
 * propertyInfo, and the views draw from that style. Some tests call the config function and read
 * the style alone; others give the record to a view, send it pointer events and compare the
 * colours, states and reports. Expected colours are looked up by token name, so the tests pin
 * which token is used and not its value.
 */
#include "ComponentTestSupport.h"

#include "controls/ComponentSwitch.h"
#include "controls/ComponentTag.h"
#include "controls/ComponentTagRound.h"

using namespace theme;

namespace {

// The counter gives every key its own first channel, 10 for colorFill/1, 11 for colorFill/dis and
// so on, so a look that takes the wrong token can't pass by chance. Light and dark get the same
// list, which makes the results independent of the appearance.
QJsonObject colourTheme()
{
    QJsonArray colours;
    int n = 10;
    for (const char* key : {"colorFill/1", "colorFill/dis", "colorPrimary/base", "colorPrimary/fillDis", "colorFill/hight",
                            "colorFill/black40", "colorText/white1", "colorFill/hov", "colorText/2",
                            "colorPrimary/bg-opacity-light", "colorPrimary/bg-opacity-dark", "colorPrimary/border1",
                            "colorPrimary/text", "colorPrimary/textLight", "colorFill/4", "colorBorder/2",
                            "colorSuccess/text", "colorSuccess/fillHov", "color/red5", "colorError/text", "colorFill/dark"})
        colours.append(color(key, rgba(n++, 100, 100, 1)));
    return app({
        lightDark("1. Global Colors", colours, colours),
        single("2. Global Size", {value("radius/xs", 4)}),
        single("Typography", {value("mac/body-s-regular", font(12, "Inter", "Regular"), "typography"),
                              value("mac/body-s-medium", font(12, "Inter", "Medium"), "typography"),
                              value("mac/body-xs-medium", font(11, "Inter", "Medium"), "typography")}),
    });
}

// Looks the token up at the time of the call, so the theme must be loaded first; the fixture below
// does that.
QColor keyColor(const char* key) { return ComponentLibrary::shared()->getComponentColorFromKey(key); }

class Controls : public ::testing::Test {
protected:
    void SetUp() override { files.load(colourTheme()); }
    ThemeFixture files;
};

// A switch in a shown window with its reports collected. The window owns the view.
struct ShownSwitch {
    QWidget window;
    ComponentSwitch* view = new ComponentSwitch(&window);
    QObject target;
    QList<bool> reports;

    ShownSwitch(ComponentSize size, bool open, bool disabled)
    {
        auto p = std::make_shared<ComponentSwitchProperty>(size, open, disabled, "autosave");
        // Run before the resize because it fills in the width and height that the view is sized
        // with.
        ComponentLibrary::shared()->configSwitchComponent(*p);
        view->resize(int(p->propertyInfo->viewWidth), int(p->propertyInfo->viewHeight));
        view->setProperties(p);
        // Stores the value of open at the moment of the report, not a mere count.
        view->setTarget(&target, [this](ComponentSwitch* sender) { reports << sender->properties()->open; });
        window.show();
    }
};

// Size m has its own measures, and the other sizes tried here, even xl, share the small ones. Both
// radii are half the height of their part. The knob keeps 4 from either end: open, it starts at 44
// - 16 - 4 = 24 for m and at 36 - 12 - 4 = 20 for the rest.
TEST_F(Controls, SwitchSizesAndKnobPlaces)
{
    struct Case {
        ComponentSize size;
        qreal width, height, knob, knobRadius, trackRadius, onLeft;
    } cases[] = {
        {ComponentSize::m, 44, 24, 16, 8, 12, 24},
        {ComponentSize::s, 36, 20, 12, 6, 10, 20},
        {ComponentSize::xl, 36, 20, 12, 6, 10, 20},
        {ComponentSize::xxxs, 36, 20, 12, 6, 10, 20},
    };
    for (const Case& c : cases) {
        ShownSwitch s(c.size, false, false);
        const SwitchPropertyInfo& info = *s.view->properties()->propertyInfo;
        EXPECT_EQ(info.viewWidth, c.width);
        EXPECT_EQ(info.viewHeight, c.height);
        EXPECT_EQ(s.view->iconWidthConst, c.knob);
        EXPECT_EQ(s.view->knobCornerRadius(), c.knobRadius);
        EXPECT_EQ(s.view->trackCornerRadius(), c.trackRadius);
        EXPECT_EQ(s.view->iconLeftConst, 4);
        // Changing the record doesn't move the knob; reloadData does.
        s.view->properties()->open = true;
        s.view->reloadData();
        EXPECT_EQ(s.view->iconLeftConst, c.onLeft);
        EXPECT_EQ(s.view->iconView->geometry().left(), int(c.onLeft));
    }
}

// Open and disabled together pick one of four track colours, while the knob keeps the same colour
// throughout.
TEST_F(Controls, SwitchTrackColoursByOpenAndDisabled)
{
    struct Case {
        bool open, disabled;
        const char* key;
    } cases[] = {{false, false, "colorFill/1"}, {true, false, "colorPrimary/base"},
                 {false, true, "colorFill/dis"}, {true, true, "colorPrimary/fillDis"}};
    for (const Case& c : cases) {
        ShownSwitch s(ComponentSize::m, c.open, c.disabled);
        EXPECT_EQ(s.view->trackColor(), keyColor(c.key)) << c.key;
        EXPECT_EQ(s.view->knobColor(), keyColor("colorFill/hight"));
    }
}

// The value changes on the press and the report follows on the release, so between the two the
// record is already ahead of what the target knows.
TEST_F(Controls, SwitchFlipsOnPressAndReportsOnRelease)
{
    ShownSwitch s(ComponentSize::m, false, false);
    press(s.view);
    EXPECT_TRUE(s.view->properties()->open);
    EXPECT_TRUE(s.reports.isEmpty());
    release(s.view);
    EXPECT_EQ(s.reports, QList<bool>{true});

    ShownSwitch disabled(ComponentSize::m, false, true);
    click(disabled.view);
    // The target gets a call from a disabled switch as well, so it has to read open and can't
    // assume that a report means a change.
    EXPECT_EQ(disabled.reports, QList<bool>{false});  // reported, not flipped
}

// Compares the styles alone, with no view. The capsule types use the 12 pixel font and the others
// in the table the 11 pixel one; the light types and gray have a line of 1.
TEST_F(Controls, TagLooksByType)
{
    struct Case {
        ComponentTagType type;
        const char* fill;
        const char* text;
        qreal border;
        int fontSize;
    } cases[] = {
        {ComponentTagType::capsuleDark, "colorFill/black40", "colorText/white1", 0, 12},
        {ComponentTagType::capsuleLight, "colorFill/hov", "colorText/2", 0, 12},
        {ComponentTagType::primary, "colorPrimary/base", "colorText/white1", 0, 11},
        {ComponentTagType::primaryLight, "colorPrimary/bg-opacity-light", "colorPrimary/text", 1, 11},
        {ComponentTagType::gray, "colorFill/4", "colorText/2", 1, 11},
        {ComponentTagType::danger, "color/red5", "colorText/white1", 0, 11},
        {ComponentTagType::dangerLight, nullptr, "colorError/text", 1, 11},
    };
    for (const Case& c : cases) {
        ComponentTagProperty p(c.type, ComponentSize::s, ComponentState::normal, false, "Tag");
        ComponentLibrary::shared()->configTagComponent(p);
        // The dangerLight row names no fill token, so its fill is left unchecked.
        if (c.fill) {
            EXPECT_EQ(p.propertyInfo->color_nor, keyColor(c.fill)) << int(c.type);
        }
        EXPECT_EQ(p.propertyInfo->textColor, keyColor(c.text)) << int(c.type);
        EXPECT_EQ(p.propertyInfo->borderWidth, c.border) << int(c.type);
        EXPECT_EQ(p.propertyInfo->textFont.pixelSize(), c.fontSize) << int(c.type);
        EXPECT_EQ(p.propertyInfo->cornerRadius, 4);
    }
    ComponentTagProperty success(ComponentTagType::successLight, ComponentSize::m, ComponentState::normal, false, "OK");
    ComponentLibrary::shared()->configTagComponent(success);
    // This fill is a fixed colour with an alpha of 0.1 and doesn't follow the theme; the line
    // around it does, as the next check shows.
    EXPECT_EQ(rgbaText(success.propertyInfo->color_nor), rgbaText(QColor::fromRgbF(65 / 255.f, 197 / 255.f, 136 / 255.f, 0.1f)));
    EXPECT_EQ(success.propertyInfo->borderColor_nor, keyColor("colorSuccess/fillHov"));
    EXPECT_EQ(success.propertyInfo->viewHeight, 24);
}

// Uses a number outside the enum to reach the path where no type matches.
TEST_F(Controls, TagOfAnUnknownTypeKeepsItsColoursAndFont)
{
    ComponentTagProperty p(static_cast<ComponentTagType>(11), ComponentSize::s, ComponentState::normal, false, "Odd");
    // Set to values the config wouldn't choose, to tell what it leaves alone from what it resets.
    // The red survives, the line width of 3 goes back to 0, and the height still follows the size.
    p.propertyInfo->color_nor = Qt::red;
    p.propertyInfo->borderWidth = 3;
    ComponentLibrary::shared()->configTagComponent(p);
    EXPECT_EQ(p.propertyInfo->color_nor, QColor(Qt::red));
    EXPECT_EQ(p.propertyInfo->borderWidth, 0);
    EXPECT_EQ(p.propertyInfo->viewHeight, 20);
    EXPECT_EQ(p.propertyInfo->textFont, ComponentPropertyInfo::systemFont(14));
    // The checked conversion refuses the same number, so raw values that go through it don't reach
    // this path.
    EXPECT_FALSE(componentTagTypeFromRaw(11));
}

// The tag works out the width it wants and writes it to the record's style; the test compares that
// with the label's own size.
TEST_F(Controls, TagWidthFromTheLabelAndCapsuleRadius)
{
    QWidget window;
    auto* tag = new ComponentTag(&window);
    auto p = std::make_shared<ComponentTagProperty>(ComponentTagType::capsuleDark, ComponentSize::s,
                                                    ComponentState::normal, false, "Draft");
    // No height on purpose: a capsule's radius is half its height, so it is 0 now and 10 once the
    // tag is 20 high.
    tag->resize(60, 0);
    tag->setProperties(p);
    EXPECT_EQ(tag->contendBox->cornerRadius, 0);  // no height yet
    tag->resize(60, 20);
    // Brings the drawn radius in line with the new height.
    tag->refreshUI();
    EXPECT_EQ(tag->contendBox->cornerRadius, 10);
    // The room beside the text depends on the type: 14 in all for a capsule and 6 for the primary
    // tag below. A text 30 wide would give 44 and 36.
    EXPECT_DOUBLE_EQ(p->propertyInfo->viewWidth, tag->titleLabel->fittingSize().width() + 14);

    auto primary = std::make_shared<ComponentTagProperty>(ComponentTagType::primary, ComponentSize::s,
                                                          ComponentState::normal, false, "New");
    tag->setProperties(primary);
    EXPECT_DOUBLE_EQ(primary->propertyInfo->viewWidth, tag->titleLabel->fittingSize().width() + 6);
    // Giving the same view a record of another type replaces the capsule's radius with the fixed
    // one, the theme's 4.
    EXPECT_EQ(tag->contendBox->cornerRadius, 4);
}

// Here pressed means selected and lasts after the click. The path is hover, click to pressed,
// leave and stay pressed, click again to hover, leave to normal.
TEST_F(Controls, SelectableTagCyclesThroughItsStates)
{
    QWidget window;
    auto* tag = new ComponentTag(&window);
    tag->resize(80, 24);
    auto p = std::make_shared<ComponentTagProperty>(ComponentTagType::selectable, ComponentSize::m,
                                                    ComponentState::normal, false, "Invoices");
    tag->setProperties(p);
    QObject target;
    QList<ComponentState> reported;
    tag->setTarget(&target, [&](ComponentTag* sender) { reported << sender->properties()->state; });
    window.show();

    QList<ComponentState> states;
    hover(tag);
    states << p->state;
    EXPECT_EQ(tag->contendBox->fillColor, keyColor("colorFill/hov"));
    click(tag);
    states << p->state;
    // A selected tag has two looks without a change of state: the dark fill while the pointer is
    // on it and the light one after it leaves.
    EXPECT_EQ(tag->contendBox->fillColor, keyColor("colorPrimary/bg-opacity-dark"));
    EXPECT_EQ(tag->titleLabel->textColor(), keyColor("colorPrimary/textLight"));
    EXPECT_EQ(tag->contendBox->borderWidth, 1);
    // A font may carry no style name, depending on the fonts installed. The check below accepts
    // that and fails just for a name other than Medium.
    EXPECT_EQ(tag->contendBox->borderColor, keyColor("colorPrimary/border1"));
    EXPECT_EQ(tag->titleLabel->labelFont().styleName().isEmpty() ? QString("Medium") : tag->titleLabel->labelFont().styleName(),
              "Medium");
    unhover(tag);
    EXPECT_EQ(p->state, ComponentState::pressed);
    EXPECT_EQ(tag->contendBox->fillColor, keyColor("colorPrimary/bg-opacity-light"));
    EXPECT_EQ(tag->titleLabel->textColor(), keyColor("colorPrimary/text"));
    // The pointer has to be over the tag again, since the click that clears the selection leaves
    // it in hover and not in normal.
    hover(tag);
    click(tag);
    states << p->state;
    unhover(tag);
    states << p->state;
    EXPECT_EQ(states, (QList<ComponentState>{ComponentState::hover, ComponentState::pressed, ComponentState::hover,
                                              ComponentState::normal}));
    // One report per click, each with the state after the change; hovering and leaving report
    // nothing.
    EXPECT_EQ(reported, (QList<ComponentState>{ComponentState::pressed, ComponentState::hover}));
}

// Gray stands in for the types that are not selectable: the same three pointer steps must change
// no state and call no target.
TEST_F(Controls, StaticTagsIgnoreThePointer)
{
    QWidget window;
    auto* tag = new ComponentTag(&window);
    auto p = std::make_shared<ComponentTagProperty>(ComponentTagType::gray, ComponentSize::s, ComponentState::normal,
                                                    false, "Static");
    tag->setProperties(p);
    int reports = 0;
    QObject target;
    tag->setTarget(&target, [&](ComponentTag*) { ++reports; });
    window.show();
    hover(tag);
    click(tag);
    unhover(tag);
    EXPECT_EQ(p->state, ComponentState::normal);
    EXPECT_EQ(reports, 0);
}

TEST_F(Controls, RoundTagLooksAndWidth)
{
    ComponentTagRound round;
    // The view must cope with having no record and then has a fully clear fill.
    EXPECT_EQ(round.fillColor().alpha(), 0);  // never given a record
    auto p = std::make_shared<ComponentTagRoundProperty>(false, "Beta");
    round.setProperties(p);
    const qreal width = p->propertyInfo->viewWidth;
    EXPECT_EQ(p->propertyInfo->viewHeight, 20);
    // The text is measured with a limit of 300 and gets 16 on top.
    EXPECT_DOUBLE_EQ(width, ComponentLibrary::sizeOfString("Beta", p->propertyInfo->textFont, 300, 0, 0).width() + 16);
    EXPECT_EQ(round.fillColor(), keyColor("colorFill/black40"));
    EXPECT_EQ(round.titleLabel->textColor(), keyColor("colorText/white1"));
    // The record is changed in place and given again, which makes the view work out its style
    // anew. The text is the same, so the colours change and the width must not.
    p->secondary = true;
    round.setProperties(p);
    EXPECT_EQ(round.fillColor(), keyColor("colorFill/hov"));
    EXPECT_EQ(round.titleLabel->textColor(), keyColor("colorText/2"));
    EXPECT_EQ(p->propertyInfo->viewWidth, width);

    // 400 characters run well past the limit, so the width has to stop at 300 + 16 = 316.
    auto longText = std::make_shared<ComponentTagRoundProperty>(false, QString("word ").repeated(80));
    round.setProperties(longText);
    EXPECT_LE(longText->propertyInfo->viewWidth, 316);
}

}  // namespace
