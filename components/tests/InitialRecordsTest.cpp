/*
 * Pins down the state of records and views before anyone configures them. Views are built on the
 * stack and asked for their record at once, with no theme loaded by these tests, so the values
 * come from the constructors alone. Further checks show that two views never share a record, and
 * that each record type declares the right style class, which is settled while compiling. A
 * changed default shows up here before it reaches callers that rely on it.
 */
#include "MenuTestSupport.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "controls/ComponentRadio.h"
#include "controls/ComponentSwitch.h"
#include "inputs/ComponentInputAddon.h"
#include "inputs/ComponentInputProperty.h"
#include "menus/ComponentGroupItem.h"
#include "navigation/ComponentDivider.h"
#include "base/ComponentSegmentedProperty.h"
#include "base/ComponentToolTip.h"
#include "controls/ComponentTag.h"
#include "controls/ComponentTagRound.h"
#include "feedback/ComponentMessage.h"
#include "feedback/ComponentModal.h"
#include "feedback/ComponentProgressCircle.h"
#include "feedback/ComponentProgressLine.h"
#include "inputs/ComponentInput.h"
#include "inputs/ComponentInputWithAddon.h"
#include "inputs/ComponentPasswordView.h"
#include "inputs/ComponentSlider.h"

#include <type_traits>

namespace {

// Views asked for their record before any is assigned.
TEST(InitialRecords, ViewsStartWithTheirDefaultRecords)
{
    ComponentButton button;
    // The reference stays good because the button keeps its record for as long as it lives.
    const ComponentButtonProperty& b = *button.properties();
    EXPECT_EQ(b.type, componentButtonType::primary);
    EXPECT_EQ(b.size, ComponentSize::m);
    EXPECT_EQ(b.state, ComponentState::normal);
    // One expectation covers four flags, so a failure means that at least one is set without
    // saying which.
    EXPECT_FALSE(b.isDisabled || b.onlyIcon || b.showLeftIcon || b.showRightIcon);
    // Absent, which is different from an empty text: buttonText and icon are optional, while
    // identifier is always there and merely empty.
    EXPECT_FALSE(b.buttonText);
    EXPECT_FALSE(b.icon);
    EXPECT_TRUE(b.keepPressState);
    EXPECT_TRUE(b.identifier.isEmpty());

    ComponentRadio radio;
    // A radio button uses the check box's record type, so a changed default there affects both
    // controls.
    const ComponentCheckBoxProperty& r = *radio.properties();
    EXPECT_EQ(r.size, ComponentSize::m);
    EXPECT_EQ(r.state, ComponentState::normal);
    EXPECT_FALSE(r.isDisabled || r.showhelp);
    EXPECT_FALSE(r.text);
    EXPECT_EQ(r.checkboxType, componentCheckboxType::unselected);

    ComponentSwitch toggle;
    const ComponentSwitchProperty& s = *toggle.properties();
    EXPECT_EQ(s.size, ComponentSize::m);
    EXPECT_FALSE(s.open || s.isDisabled);
    EXPECT_TRUE(s.identifier.isEmpty());

    ComponentDivider divider;
    const ComponentDividerProperty& d = *divider.properties();
    EXPECT_EQ(d.type, dividerType::horizontal);
    EXPECT_FALSE(d.dash);
    EXPECT_EQ(d.lineWidth, 1);

    ComponentMenuItem row;
    ComponentGroupItem item;
    // The plain menu item and the group row wrapping one start from the same defaults, so both
    // records go through the same checks.
    for (const auto& e : {row.properties(), item.properties()}) {
        EXPECT_EQ(e->type, MenuItemType::item);
        EXPECT_FALSE(e->multipleSelect || e->itemSelected || e->isDisabled);
        EXPECT_EQ(e->state, ComponentState::normal);
        EXPECT_FALSE(e->lefticon || e->righticon || e->keyEquivalent);
        EXPECT_TRUE(e->text.isEmpty() && e->identifier.isEmpty());
        // No object is attached, shown by an invalid variant and not by an empty value.
        EXPECT_FALSE(e->representedObject.isValid());
    }
}

TEST(InitialRecords, RecordsStartWithTheirOwnUnresolvedStyles)
{
    const auto input = ComponentInputProperty::makeDefault();
    EXPECT_EQ(input->alignment, ComponentTextAlignment::natural);
    // Checked with an assertion because the style is read through this pointer at the end of the
    // test.
    ASSERT_TRUE(input->propertyInfo);
    EXPECT_TRUE(ComponentInputAddonProperty::makeDefault()->propertyInfo);
    ComponentCheckBoxProperty check(ComponentSize::m, ComponentState::normal, false, false, std::nullopt,
                                    componentCheckboxType::unselected);
    ComponentSwitchProperty toggle(ComponentSize::m, false, false, QString());
    ASSERT_TRUE(check.propertyInfo && toggle.propertyInfo);
    // Nothing resolved yet: the base defaults.
    const ComponentPropertyInfo defaults;
    EXPECT_EQ(check.propertyInfo->viewHeight, defaults.viewHeight);
    EXPECT_EQ(toggle.propertyInfo->color_nor, defaults.color_nor);
    EXPECT_EQ(input->propertyInfo->borderWidth, defaults.borderWidth);
}

// A default record shared between views would let a change to one button alter all the others.
// Pointers are compared first, then a field is changed on one view and read on the other.
TEST(InitialRecords, TwoViewsOfAKindHoldDistinctRecords)
{
    ComponentButton a, b;
    EXPECT_NE(a.properties(), b.properties());
    // The style objects must be separate too, since two distinct records could still point to one
    // style.
    EXPECT_NE(a.properties()->propertyInfo, b.properties()->propertyInfo);
    a.properties()->identifier = "changed";
    EXPECT_TRUE(b.properties()->identifier.isEmpty());
    ComponentRadio r1, r2;
    EXPECT_NE(r1.properties(), r2.properties());
    ComponentSwitch s1, s2;
    EXPECT_NE(s1.properties(), s2.properties());
    ComponentDivider d1, d2;
    EXPECT_NE(d1.properties(), d2.properties());
    d1.properties()->dash = true;
    EXPECT_FALSE(d2.properties()->dash);
    ComponentMenuItem m1, m2;
    EXPECT_NE(m1.properties(), m2.properties());
}

// Each record type starts with a style object of its own class.
template <typename Record, typename Style>
constexpr bool stylesWith = std::is_same_v<decltype(Record::propertyInfo), std::shared_ptr<Style>>;
// is_same_v wants the exact member type, so a pointer to the base style class would stop the
// build. Only the declared type is examined here; whether the pointer is filled is left to the
// tests that run.
static_assert(stylesWith<ComponentSegmentedProperty, SegmentedPropertyInfo>);
static_assert(stylesWith<ComponentInputProperty, InputPropertyInfo>);
static_assert(stylesWith<ComponentInputWithAddonProperty, InputWithAddonPropertyInfo>);
static_assert(stylesWith<ComponentPasswordProperty, InputPasswordPropertyInfo>);
static_assert(stylesWith<ComponentSliderProperty, SliderPropertyInfo>);
static_assert(stylesWith<ComponentTagProperty, TagPropertyInfo>);
static_assert(stylesWith<ComponentTagRoundProperty, TagRoundPropertyInfo>);
static_assert(stylesWith<ComponentProgressProperty, ProgressPropertyInfo>);
static_assert(stylesWith<ComponentMessageProperty, MessagePropertyInfo>);
// The modal's record takes the notification style; there is no style class of its own in this
// list.
static_assert(stylesWith<ComponentModalProperty, NotificationPropertyInfo>);
static_assert(stylesWith<ComponentTooltipProperty, TooltipPropertyInfo>);

TEST(InitialRecords, FeedbackViewsStartWithTheirRecords)
{
    ComponentMessage message;
    EXPECT_EQ(message.properties()->messageType, ComponentMessageType::info);
    // The title is absent, not empty.
    EXPECT_FALSE(message.properties()->title);
    EXPECT_EQ(message.properties()->progress, 0);

    ComponentProgressBigCircle big;
    ComponentProgressLine line;
    // The line view also starts with the circle type and the waiting circle subtype, because both
    // views begin with the same default record. A line therefore needs its type set before use.
    for (const auto& p : {big.properties(), line.properties()}) {
        EXPECT_EQ(p->size, ComponentSize::m);
        EXPECT_EQ(p->progressType, componentProgressType::circle);
        EXPECT_EQ(p->progressSubType, componentProgressSubType::circleWaiting);
        EXPECT_EQ(p->progress, 0);
        EXPECT_FALSE(p->titleString || p->cancelString || p->iconImage);
    }
    // Equal values, but each view has a record of its own.
    EXPECT_NE(big.properties(), line.properties());

    ComponentModal modal;
    const ComponentModalProperty& m = *modal.properties();
    EXPECT_EQ(m.messageType, ComponentMessageType::info);
    EXPECT_FALSE(m.image);
    EXPECT_TRUE(m.text.isEmpty() && m.subText.isEmpty());
    // Holds a reference to the record, not a copy, so the modal must outlive the table. It does,
    // as both are locals and the modal is declared first.
    struct Button {
        const ComponentButtonProperty& record;
        componentButtonType type;
        const char* text;
    } buttons[] = {{*modal.cancelButtonProperty, componentButtonType::default_, "Cancel"},
                   {*modal.confirmButtonProperty, componentButtonType::primary, "OK"}};
    for (const Button& b : buttons) {
        EXPECT_EQ(b.record.type, b.type);
        EXPECT_EQ(b.record.size, ComponentSize::s);
        EXPECT_EQ(b.record.state, ComponentState::normal);
        EXPECT_FALSE(b.record.isDisabled || b.record.onlyIcon || b.record.showLeftIcon || b.record.showRightIcon);
        // buttonText may be absent, and an absent text never equals a given one, so this also
        // proves that it is set.
        EXPECT_EQ(b.record.buttonText, b.text);
        EXPECT_EQ(b.record.englishTitle, b.text);
        EXPECT_FALSE(b.record.icon);
        EXPECT_TRUE(b.record.keepPressState);
        EXPECT_TRUE(b.record.identifier.isEmpty());
    }
}

TEST(InitialRecords, InputsTagsAndSliderStartWithTheirRecords)
{
    ComponentInput input;
    ComponentInputWithAddon composite;
    // The composite exposes its input record as a field, while the plain input returns it from
    // properties(). Both must start with the same values.
    for (const auto& p : {input.properties(), composite.inputProperty}) {
        EXPECT_EQ(p->size, ComponentSize::m);
        EXPECT_EQ(p->state, ComponentState::normal);
        EXPECT_FALSE(p->isError || p->showPrefix || p->showSuffix || p->showClear || p->isDisabled);
        EXPECT_TRUE(p->errorString.isEmpty() && p->text.isEmpty());
        // These are all optional and start absent. The error string and the text above are plain
        // strings and start empty.
        EXPECT_FALSE(p->placeholder || p->leftIcon || p->rightText || p->regexString || p->maxCount
                     || p->invalidRegexString);
        EXPECT_EQ(p->alignment, ComponentTextAlignment::natural);
        EXPECT_TRUE(p->creatable);
        EXPECT_FALSE(p->autoSetTooltip);
    }
    // Equal but separate.
    EXPECT_NE(input.properties(), composite.inputProperty);
    // Writes to one record and reads the other, in case two pointers that differ still led to
    // shared state.
    input.properties()->placeholder = QString("changed");
    EXPECT_FALSE(composite.inputProperty->placeholder);

    ComponentPasswordView password;
    const ComponentPasswordProperty& pw = *password.properties();
    EXPECT_EQ(pw.size, ComponentSize::m);
    EXPECT_EQ(pw.state, ComponentState::normal);
    EXPECT_FALSE(pw.isError || pw.leftIcon || pw.showPassword || pw.isDisabled || pw.regexString);
    EXPECT_TRUE(pw.placeholderString.isEmpty());  // a text, never absent
    EXPECT_TRUE(pw.text.isEmpty() && pw.errorText.isEmpty());

    ComponentTag tag;
    // Compared as a number: a new tag starts with the type whose value is 0.
    EXPECT_EQ(int(tag.properties()->tagType), 0);
    // Tags start at size s, unlike the buttons and inputs above, which start at m.
    EXPECT_EQ(tag.properties()->size, ComponentSize::s);
    EXPECT_EQ(tag.properties()->state, ComponentState::normal);
    EXPECT_FALSE(tag.properties()->isSelected);
    EXPECT_TRUE(tag.properties()->text.isEmpty());
    // A style made on its own, with no tag and no theme involved, must already hold a usable
    // colour and font: clear, and the system font at 14.
    const TagPropertyInfo tagStyle;
    EXPECT_EQ(tagStyle.color_Sel_Hov, ComponentPropertyInfo::clearColor());
    EXPECT_EQ(tagStyle.textFont_Sel_Hov, ComponentPropertyInfo::systemFont(14));
    ComponentTagRound round;
    EXPECT_FALSE(round.properties()->secondary);
    EXPECT_TRUE(round.properties()->text.isEmpty());

    ComponentSlider slider;
    // 0.5 has an exact binary form, so comparing for equality is reliable here.
    EXPECT_EQ(slider.properties()->percent, 0.5);

    // The segmented item's record, as its view will make it.
    const ComponentSegmentedProperty segment(ComponentSize::m, false, std::nullopt, std::nullopt, std::nullopt,
                                             std::nullopt);
    EXPECT_EQ(segment.size, ComponentSize::m);
    EXPECT_FALSE(segment.active || segment.iconImage || segment.iconImage_active || segment.title || segment.toolTips);
    // Even a record built directly, with every optional left out, brings its own style object.
    ASSERT_TRUE(segment.propertyInfo);
    // None of the views and records above may have set an app token file. The library is one
    // object for the whole process, so this also depends on earlier tests not leaving a path
    // behind.
    EXPECT_FALSE(ComponentLibrary::shared()->appJsonURL);
}

}  // namespace
