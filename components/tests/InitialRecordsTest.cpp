#include "MenuTestSupport.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "controls/ComponentRadio.h"
#include "controls/ComponentSwitch.h"
#include "inputs/ComponentInputAddon.h"
#include "inputs/ComponentInputProperty.h"
#include "menus/ComponentGroupItem.h"
#include "navigation/ComponentDivider.h"

namespace {

// Views asked for their record before any is assigned.
TEST(InitialRecords, ViewsStartWithTheirDefaultRecords)
{
    ComponentButton button;
    const ComponentButtonProperty& b = *button.properties();
    EXPECT_EQ(b.type, componentButtonType::primary);
    EXPECT_EQ(b.size, ComponentSize::m);
    EXPECT_EQ(b.state, ComponentState::normal);
    EXPECT_FALSE(b.isDisabled || b.onlyIcon || b.showLeftIcon || b.showRightIcon);
    EXPECT_FALSE(b.buttonText);
    EXPECT_FALSE(b.icon);
    EXPECT_TRUE(b.keepPressState);
    EXPECT_TRUE(b.identifier.isEmpty());

    ComponentRadio radio;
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
    for (const auto& e : {row.properties(), item.properties()}) {
        EXPECT_EQ(e->type, MenuItemType::item);
        EXPECT_FALSE(e->multipleSelect || e->itemSelected || e->isDisabled);
        EXPECT_EQ(e->state, ComponentState::normal);
        EXPECT_FALSE(e->lefticon || e->righticon || e->keyEquivalent);
        EXPECT_TRUE(e->text.isEmpty() && e->identifier.isEmpty());
        EXPECT_FALSE(e->representedObject.isValid());
    }
}

TEST(InitialRecords, RecordsStartWithTheirOwnUnresolvedStyles)
{
    const auto input = ComponentInputProperty::makeDefault();
    EXPECT_EQ(input->alignment, ComponentTextAlignment::natural);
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

TEST(InitialRecords, TwoViewsOfAKindHoldDistinctRecords)
{
    ComponentButton a, b;
    EXPECT_NE(a.properties(), b.properties());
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

}  // namespace
