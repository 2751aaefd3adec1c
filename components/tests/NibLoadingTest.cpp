/*
 * Checks how component views are built from a bundle of registered objects, and what default
 * records freshly built components hold. A bundle maps a file name to factories; createFromNib
 * looks the name up through NibName and hands back one object of the wanted type, or null. The
 * first test uses a local bundle with mixed entries, the second the shared library bundle. The
 * last test builds components directly and compares their sub-records field by field, so a changed
 * default shows up here.
 */
#include "ComponentTestSupport.h"

#include "base/NibLoadable.h"
#include "controls/ComponentButton.h"
#include "inputs/ComponentInputAddon.h"
#include "inputs/ComponentInputWithAddon.h"
#include "menus/ComponentGroup.h"
#include "navigation/ComponentListBasicItem.h"
#include "navigation/ComponentSidebarPageTurner.h"
#include "navigation/ComponentTreeItem.h"
#include "selects/ComponentDropdown.h"

namespace {

// A view type without an interface file.
class UnnamedView : public QWidget {
    Q_OBJECT
};

}  // namespace

// Closes and later reopens the unnamed namespace, because a specialization has to stand in a
// namespace that encloses the template. It must also come before createFromNib<UnnamedView> is
// first used, or the general template would be picked.
template <>
struct NibName<UnnamedView> {
    static std::optional<QString> value() { return std::nullopt; }
};

namespace {

TEST(NibLoading, CreateFromNibTakesTheLastObjectOfTheType)
{
    ComponentGroup* first = nullptr;
    ComponentGroup* second = nullptr;
    int unnamedLoads = 0;
    ComponentBundle bundle;
    // The factories capture by reference, so first and second are filled when the bundle runs
    // them, not at registration. Both locals therefore have to outlive the bundle's use.
    bundle.registerObject("ComponentGroup", [&] {
        auto group = std::make_unique<ComponentGroup>();
        first = group.get();
        return group;
    });
    bundle.registerObject("ComponentGroup", [] { return std::make_unique<QWidget>(); });
    bundle.registerObject("ComponentGroup", [&] {
        auto group = std::make_unique<ComponentGroup>();
        second = group.get();
        return group;
    });
    // A factory may yield nothing. This entry comes last under the name, so the expected group is
    // the last one of the matching type, not simply the last entry.
    bundle.registerObject("ComponentGroup", [] { return std::unique_ptr<QObject>(); });
    bundle.registerObject("Others", [] { return std::make_unique<QWidget>(); });
    bundle.registerObject("Others", [] { return std::make_unique<QObject>(); });
    // Counts its runs, so the case for a view with no file name can tell "gave null" from "was
    // loaded and then dropped".
    bundle.registerObject("UnnamedView", [&] {
        ++unnamedLoads;
        return std::make_unique<UnnamedView>();
    });

    struct Case {
        const char* name;
        std::function<bool()> run;
    };
    const QList<Case> cases{
        {"two groups in the file give the second",
         [&] {
             // The result is kept in a local, so the group is still alive while its address is
             // compared with second.
             std::unique_ptr<ComponentGroup> made = createFromNib<ComponentGroup>(bundle);
             return made && made.get() == second && first != second;
         }},
        {"a file of other classes gives none",
         [&] {
             ComponentBundle others;
             others.registerObject("ComponentGroup", [] { return std::make_unique<QWidget>(); });
             return createFromNib<ComponentGroup>(others) == nullptr;
         }},
        {"no file name gives none without loading",
         [&] { return createFromNib<UnnamedView>(bundle) == nullptr && unnamedLoads == 0; }},
        {"a bundle without the file gives none",
         [&] { return createFromNib<ComponentGroup>(ComponentBundle()) == nullptr; }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.run()) << c.name;
}

TEST(NibLoading, TheLibraryHoldsThePopUpList)
{
    EXPECT_EQ(NibName<ComponentGroup>::value(), QString("ComponentGroup"));
    EXPECT_TRUE(ComponentBundle::library().holds("ComponentGroup"));
    std::unique_ptr<ComponentGroup> a = createFromNib<ComponentGroup>(ComponentBundle::library());
    // A second call on the same shared bundle has to build a new object: the two owners would
    // otherwise delete one group twice.
    std::unique_ptr<ComponentGroup> b = createFromNib<ComponentGroup>(ComponentBundle::library());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
}

TEST(DefaultSubRecords, EachOwnerHasItsOwnRecord)
{
    ComponentButton one, two;
    // Changes go to one button after both exist; if the default record were shared, the second
    // button would show "Changed" and the danger type as well.
    one.properties()->buttonText = QString("Changed");
    one.properties()->type = componentButtonType::danger;
    EXPECT_FALSE(two.properties()->buttonText);
    EXPECT_EQ(two.properties()->type, componentButtonType::primary);

    ComponentDropdown dropdown;
    const ComponentButtonProperty& right = *dropdown.properties_rightButtons;
    EXPECT_EQ(right.type, componentButtonType::primary);
    EXPECT_EQ(right.size, ComponentSize::m);
    EXPECT_TRUE(right.onlyIcon);
    EXPECT_TRUE(right.keepPressState);
    EXPECT_FALSE(right.showLeftIcon || right.showRightIcon || right.isDisabled || right.buttonText || right.icon);

    ComponentInputWithAddon field;
    ComponentInputAddon addon;
    // The two addons of the field and the one of a standalone addon go through the same checks, so
    // the three creation paths must agree on their defaults.
    const QList<std::shared_ptr<ComponentInputAddonProperty>> addons{field.leftAddonProperty,
                                                                     field.rightAddonProperty, addon.properties()};
    for (const auto& record : addons) {
        ASSERT_TRUE(record);
        EXPECT_EQ(record->size, ComponentSize::m);
        EXPECT_EQ(record->state, ComponentState::normal);
        EXPECT_FALSE(record->isDisabled);
        EXPECT_TRUE(record->addOnBefore);
        EXPECT_TRUE(record->onlyRead);
        EXPECT_EQ(int(record->addonType), 0);
        EXPECT_FALSE(record->iconImage || record->iconImage_dis || record->text);
    }
    EXPECT_NE(field.leftAddonProperty, field.rightAddonProperty);

    ComponentSidebarPageTurner turner;
    ASSERT_TRUE(turner.lastPageProperty);
    const ComponentButtonProperty& last = *turner.lastPageProperty;
    EXPECT_EQ(last.type, componentButtonType::textGrayOpacity);
    EXPECT_EQ(last.size, ComponentSize::xs);
    EXPECT_EQ(last.state, ComponentState::normal);
    EXPECT_TRUE(last.onlyIcon);
    EXPECT_FALSE(last.keepPressState);
    EXPECT_FALSE(last.showLeftIcon || last.showRightIcon || last.isDisabled || last.buttonText || last.icon);
    EXPECT_EQ(ListBasicItemPropertyInfo().borderWidth_editing, 1);
    EXPECT_EQ(TreeItemPropertyInfo().borderWidth_editing, 1);
    // Separate outer records are not enough: the nested propertyInfo is held by pointer too, and
    // sharing it would let styling one addon alter the other.
    EXPECT_NE(field.leftAddonProperty->propertyInfo, field.rightAddonProperty->propertyInfo);
}

}  // namespace

#include "NibLoadingTest.moc"
