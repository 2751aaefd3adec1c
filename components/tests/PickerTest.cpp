// The colour swatch and the icon selector: their theme fills, looks per state, clicks and the
// swatch's right-click question.

#include "CardTestSupport.h"

#include "cards/ComponentCColorItem.h"
#include "cards/ComponentCSelector.h"
#include "inputs/InputParts.h"

namespace {

class Pickers : public ::testing::Test {
protected:
    void SetUp() override { files.load(cardTheme()); }
    ThemeFixture files;
};

// An empty colour and the clear colour are different inputs. For the plain colour kind the first
// is reported as no value, the second as a transparent colour.
std::shared_ptr<ComponentCColorProperty> swatch(ComponentColorType type, std::optional<QColor> color, bool custom = false,
                                                bool enabled = true)
{
    return std::make_shared<ComponentCColorProperty>(type, ComponentState::normal, custom, color, true, enabled);
}

class ColourReports : public QObject, public ComponentCColorDelegate {
public:
    // An empty element records a report that carried no colour, which is different from no report
    // at all.
    std::vector<std::optional<QColor>> chosen;
    // Replies for the two right-click questions. Left unset, they answer with no value, and the
    // counters below still show that the question was put.
    std::optional<QStringList> strings;
    std::optional<MenuItems> items;
    int stringQuestions = 0, itemQuestions = 0;
    void componentCColorDidChooseColor(QWidget*, const std::optional<QColor>& color) override { chosen.push_back(color); }
    std::optional<QStringList> componentCColorDidRightMouseUpWithStrings(ComponentCColorItem*) override
    {
        ++stringQuestions;
        return strings;
    }
    std::optional<MenuItems> componentCColorDidRightMouseUpWithItems(ComponentCColorItem*) override
    {
        ++itemQuestions;
        return items;
    }
};

TEST_F(Pickers, ColourThemeFillDependsOnlyOnTheCustomFlag)
{
    const ComponentLibrary* library = ComponentLibrary::shared();
    for (bool custom : {false, true}) {
        auto record = swatch(ComponentColorType::color, Qt::red, custom);
        library->configCColorComponent(*record);
        // A reference into the record, so after the second fill it shows the new values, which are
        // compared with the copy held in before.
        const CColorPropertyInfo& info = *record->propertyInfo;
        // A custom swatch is wider, 56 against 32, and has a visible normal border where the plain
        // one has a clear one; the height is the same.
        EXPECT_EQ(info.viewWidth, custom ? 56 : 32);
        EXPECT_EQ(info.viewHeight, 32);
        EXPECT_EQ(info.borderColor_nor, custom ? library->getComponentColorFromKey("colorBorder/3-default")
                                               : ComponentPropertyInfo::clearColor());
        EXPECT_EQ(info.cornerRadius, 3);
        EXPECT_EQ(info.colorBorderColor, library->getComponentColorFromKey("colorBorder/divider"));
        // State and kind change nothing.
        const CColorPropertyInfo before = info;
        record->state = ComponentState::pressed;
        record->colorType = ComponentColorType::panel;
        library->configCColorComponent(*record);
        EXPECT_EQ(info.color_active, before.color_active);
        EXPECT_EQ(info.borderColor_nor, before.borderColor_nor);
    }
    // Numbers outside the enumeration give an empty result instead of an invalid kind, on both
    // sides of the range.
    EXPECT_FALSE(componentColorTypeFromRawValue(3));
    EXPECT_FALSE(componentColorTypeFromRawValue(-1));
    EXPECT_EQ(componentColorTypeFromRawValue(2), ComponentColorType::none);
}

TEST_F(Pickers, SwatchesReportTheColourOfTheirKind)
{
    // What is drawn and what is reported are settled separately. The no-colour kind holding red
    // still shows its disc but reports clear, and a colour swatch without a value shows its disc
    // and reports nothing in it. The disc is hidden for the clear colour and for the panel kind.
    struct SwatchCase {
        const char* what;
        ComponentColorType type;
        std::optional<QColor> color;
        bool discShown;
        std::optional<QColor> reported;
    };
    const std::vector<SwatchCase> cases = {
        {"opaque colour", ComponentColorType::color, QColor(Qt::red), true, QColor(Qt::red)},
        {"clear colour shows the no-colour artwork", ComponentColorType::color, ComponentPropertyInfo::clearColor(), false,
         ComponentPropertyInfo::clearColor()},
        {"no colour at all", ComponentColorType::color, std::nullopt, true, std::nullopt},
        {"no-colour kind with red shows red", ComponentColorType::none, QColor(Qt::red), true,
         ComponentPropertyInfo::clearColor()},
        {"panel kind", ComponentColorType::panel, std::nullopt, false, std::nullopt},
    };
    for (const SwatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        ComponentCColorItem item;
        ColourReports reports;
        item.delegate = &reports;
        item.resize(32, 32);
        item.setProperties(swatch(c.type, c.color));
        EXPECT_EQ(item.colorBox->isVisibleTo(&item), c.discShown);
        // One call stands for a whole click: it sends one report, even when there is no colour to
        // send, and leaves the swatch pressed.
        item.mouseUpAction();
        // Stops the case when the report is missing, since the next line reads the first element.
        ASSERT_EQ(reports.chosen.size(), 1u);
        EXPECT_EQ(reports.chosen[0], c.reported);
        EXPECT_EQ(item.properties()->state, ComponentState::pressed);
    }
}

TEST_F(Pickers, DisabledSwatchIsDimmedFramelessAndSilent)
{
    ComponentCColorItem item;
    ColourReports reports;
    item.delegate = &reports;
    // The last argument disables the swatch. Blue is opaque, so the alpha of about 0.4 comes from
    // the dimming alone; the tolerance absorbs rounding in the stored alpha.
    item.setProperties(swatch(ComponentColorType::color, QColor(Qt::blue), false, false));
    EXPECT_NEAR(item.colorBox->fillColor.alphaF(), 0.4, 0.01);
    EXPECT_EQ(item.contendBox->borderWidth, 0);
    EXPECT_FALSE(item.tooltipEnable());
    // Neither the pointer entering nor a click gets through: the state stays normal and no colour
    // is reported.
    item.mouseEntered();
    EXPECT_EQ(item.properties()->state, ComponentState::normal);
    item.mouseUpAction();
    EXPECT_TRUE(reports.chosen.empty());
}

TEST_F(Pickers, HoverNeverReplacesThePressedLook)
{
    ComponentCColorItem item;
    item.setProperties(swatch(ComponentColorType::color, QColor(Qt::green)));
    item.mouseEntered();
    EXPECT_EQ(item.properties()->state, ComponentState::hover);
    item.mouseUpAction();
    // Leaving would normally end a hover, but after the click the swatch is pressed, so it keeps
    // both that state and its frame.
    item.mouseExited();
    EXPECT_EQ(item.properties()->state, ComponentState::pressed);
    EXPECT_EQ(item.contendBox->borderWidth, item.properties()->propertyInfo->borderWidth);
}

TEST_F(Pickers, RightClickAsksForStringsThenItems)
{
    ComponentCColorItem item;
    ColourReports reports;
    item.delegate = &reports;
    item.setProperties(swatch(ComponentColorType::color, QColor(Qt::green)));
    // An empty list counts as no answer, so the swatch goes on to ask for items. Those are unset
    // too, and no list opens.
    reports.strings = QStringList();
    item.rightMouseUpAction(QPointF(4, 4));
    EXPECT_EQ(reports.stringQuestions, 1);
    EXPECT_EQ(reports.itemQuestions, 1);
    EXPECT_FALSE(item.groupView());
    // One string is enough to open a list, and the swatch keeps the strings it was given.
    reports.strings = QStringList{"Delete"};
    item.rightMouseUpAction(QPointF(4, 4));
    EXPECT_EQ(item.rightStrings(), QStringList{"Delete"});
    ASSERT_TRUE(item.groupView());
    // Closes the opened list while the swatch and its delegate are still alive.
    item.hideGroupView();
}

TEST_F(Pickers, SelectorSizesFontsAndStateLooks)
{
    const ComponentLibrary* library = ComponentLibrary::shared();
    struct SizeCase {
        ComponentSize size;
        qreal box;
        qreal height;
    };
    // The extra-large case shows how sizes fall together: it shares the 32 box and the 20 icon
    // with medium, but takes the small font. Only the small size gets a 24 box and a 16 icon.
    for (const SizeCase& c : std::vector<SizeCase>{{ComponentSize::s, 24, 24}, {ComponentSize::m, 32, 32}, {ComponentSize::xl, 32, 32}}) {
        auto record = std::make_shared<ComponentCSelectorProperty>(c.size, ComponentState::normal, true, QString("Label"),
                                                                   std::nullopt, std::nullopt, QString());
        ComponentCSelector selector;
        selector.setProperties(record);
        EXPECT_EQ(record->propertyInfo->viewWidth, c.box);
        EXPECT_EQ(selector.boxHeightConst, c.height);
        EXPECT_EQ(selector.iconImgWidthConst, c.size == ComponentSize::s ? 16 : 20);
        // Only the medium size takes the medium font; a missing font leaves the field as it was.
        const char* key = c.size == ComponentSize::m ? "mac/body-m-regular" : "mac/body-xs-regular";
        // When the library lacks the font, the expected value is that of a newly built info
        // record, which is how an untouched field looks.
        EXPECT_EQ(record->propertyInfo->textFont, library->getValidFontFromKey(key).value_or(CSelectorPropertyInfo().textFont));
    }
    auto record = std::make_shared<ComponentCSelectorProperty>(ComponentSize::m, ComponentState::normal, true, QString(),
                                                               std::nullopt, std::nullopt, QString());
    ComponentCSelector selector;
    selector.setProperties(record);
    // An empty label hides the text field instead of leaving a blank line.
    EXPECT_FALSE(selector.infoLabel->isVisibleTo(&selector));
    selector.mouseEntered();
    // The frame belongs to the hover look: it takes the theme's width on entry and goes back to 0
    // on exit.
    EXPECT_EQ(selector.iconBox->borderWidth, record->propertyInfo->borderWidth);
    EXPECT_EQ(selector.iconBox->fillColor, library->getComponentColorFromKey("colorFill/hov-opacity"));
    selector.mouseExited();
    EXPECT_EQ(selector.iconBox->borderWidth, 0);
    // The owner presses it; hovering keeps the look.
    record->state = ComponentState::pressed;
    // The state was written straight into the record, so the selector is told to bring its look up
    // to date.
    selector.refreshUI();
    selector.mouseEntered();
    selector.mouseExited();
    EXPECT_EQ(record->state, ComponentState::pressed);
    EXPECT_EQ(selector.iconBox->fillColor, library->getComponentColorFromKey("colorPrimary/bg-active"));
}

TEST_F(Pickers, SelectorReportsToALiveTargetOnly)
{
    ComponentCSelector selector;
    int reports = 0;
    {
        // Lives only in this inner block, so the selector outlasts it and still has the callback
        // set when the second click comes.
        QObject target;
        selector.setTarget(&target, [&](ComponentCSelector*) { ++reports; });
        selector.mouseUpAction();
        EXPECT_EQ(reports, 1);
    }
    // The target is gone by now. The callback itself could still run, as the counter it captures
    // is alive, but the selector must not call it.
    selector.mouseUpAction();
    EXPECT_EQ(reports, 1);
    // A click never presses it.
    EXPECT_EQ(selector.properties()->state, ComponentState::normal);
}

}  // namespace
