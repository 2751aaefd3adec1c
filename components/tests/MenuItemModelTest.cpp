#include "MenuTestSupport.h"

#include "controls/ComponentButtonProperty.h"
#include "theme/ComponentLibrary.h"

using namespace theme;

namespace {

class MenuItemModel : public ::testing::Test {
protected:
    void SetUp() override { files.load(menuTheme()); }
    static qreal widthOf(const std::shared_ptr<ComponentMenuitemProperty>& e)
    {
        ComponentLibrary::shared()->configMenuItemComponent(*e);
        return e->propertyInfo->viewWidth;
    }
    ThemeFixture files;
};

TEST_F(MenuItemModel, KindsFromRawValues)
{
    EXPECT_EQ(menuItemTypeFromRaw(0), MenuItemType::item);
    EXPECT_EQ(menuItemTypeFromRaw(4), MenuItemType::search);
    EXPECT_FALSE(menuItemTypeFromRaw(5));
    EXPECT_FALSE(menuItemTypeFromRaw(-1));
}

TEST_F(MenuItemModel, FactoriesAndInitialiserFillTheirFields)
{
    const QVariant payload = QVariant::fromValue(42);
    auto made = std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, true, true, true, ComponentState::hover,
                                                            squareIcon(), std::nullopt, QString("Ctrl+O"), "Open",
                                                            "open", payload);
    EXPECT_EQ(made->englishTitle, "Open");
    EXPECT_EQ(made->representedObject, payload);
    EXPECT_TRUE(made->subPropertys.isEmpty());
    EXPECT_TRUE(made->superProperty.expired());
    EXPECT_FALSE(made->searchProperty);
    ASSERT_TRUE(made->propertyInfo);
    EXPECT_EQ(made->propertyInfo->keyEquivalent_textColor, ComponentPropertyInfo::clearColor());

    auto header = ComponentMenuitemProperty::header("Recent");
    EXPECT_EQ(header->type, MenuItemType::header);
    EXPECT_EQ(header->text, "Recent");
    EXPECT_TRUE(header->englishTitle.isEmpty());
    auto divider = ComponentMenuitemProperty::divider();
    EXPECT_EQ(divider->type, MenuItemType::divider);
    EXPECT_TRUE(divider->identifier.isEmpty());
    EXPECT_FALSE(divider->representedObject.isValid());
    auto button = std::make_shared<ComponentButtonProperty>(componentButtonType::primary, ComponentSize::m,
                                                            ComponentState::normal, false, false, false, false,
                                                            QString("OK"), std::nullopt, false, "ok");
    auto footer = ComponentMenuitemProperty::footer({button});
    EXPECT_EQ(footer->type, MenuItemType::footer);
    ASSERT_EQ(footer->footerPropertys.size(), 1);
    EXPECT_EQ(footer->footerPropertys.first(), button);
    EXPECT_NE(ComponentMenuitemProperty::divider()->propertyInfo, divider->propertyInfo);
}

TEST_F(MenuItemModel, StyleComesFromTheTokens)
{
    auto e = entry("Open");
    ComponentLibrary::shared()->configMenuItemComponent(*e);
    const MenuitemPropertyInfo& info = *e->propertyInfo;
    EXPECT_EQ(info.viewHeight, 36);
    EXPECT_EQ(info.color_nor, ComponentPropertyInfo::clearColor());
    EXPECT_EQ(info.color_dis, ComponentPropertyInfo::clearColor());
    EXPECT_EQ(info.color_hov, keyColor("colorFill/hov"));
    EXPECT_EQ(info.color_active, keyColor("colorPrimary/bg-active"));
    EXPECT_EQ(info.textColor, keyColor("colorText/1"));
    EXPECT_EQ(info.textColor_hov, keyColor("colorText/1"));
    EXPECT_EQ(info.textColor_Active, keyColor("colorText/1"));
    EXPECT_EQ(info.textColor_dis, keyColor("colorText/4"));
    EXPECT_EQ(info.keyEquivalent_textColor, keyColor("colorText/3"));
    EXPECT_EQ(info.textFont, ComponentLibrary::shared()->getFontFromKey("mac/body-m-regular"));
    for (MenuItemType type : {MenuItemType::header, MenuItemType::footer, MenuItemType::search}) {
        auto other = entry("x", "x", type);
        ComponentLibrary::shared()->configMenuItemComponent(*other);
        EXPECT_EQ(other->propertyInfo->viewHeight, 36);
    }
    auto divider = ComponentMenuitemProperty::divider();
    ComponentLibrary::shared()->configMenuItemComponent(*divider);
    EXPECT_EQ(divider->propertyInfo->viewHeight, 8);
}

TEST_F(MenuItemModel, MissingTokensFallBackAsTheirStepsSay)
{
    files.load(menuTheme({"colorText/1", "colorText/3", "colorFill/hov", "mac/body-m-regular"}));
    auto e = entry("Open");
    const QColor before(1, 2, 3);
    e->propertyInfo->textColor = e->propertyInfo->textColor_hov = e->propertyInfo->textColor_Active = before;
    QFont font("Inter");
    font.setPointSizeF(21);
    e->propertyInfo->textFont = font;
    ComponentLibrary::shared()->configMenuItemComponent(*e);
    EXPECT_EQ(e->propertyInfo->textColor, before);
    EXPECT_EQ(e->propertyInfo->textColor_hov, before);
    EXPECT_EQ(e->propertyInfo->textColor_Active, before);
    EXPECT_EQ(e->propertyInfo->textFont.pointSizeF(), 21);
    EXPECT_EQ(e->propertyInfo->keyEquivalent_textColor, ComponentPropertyInfo::clearColor());
    EXPECT_EQ(e->propertyInfo->color_hov, ComponentPropertyInfo::clearColor());
}

TEST_F(MenuItemModel, EntryWidthsAddTheirParts)
{
    const QFont font = ComponentLibrary::shared()->getFontFromKey("mac/body-m-regular");
    const qreal plain = widthOf(entry("Document"));
    const qreal textOnly = ComponentLibrary::sizeOfString("Document", font, 1500, 0, 0).width();
    struct Case {
        const char* name;
        std::function<void(ComponentMenuitemProperty&)> change;
        qreal extra;
    } cases[] = {
        {"left icon", [](ComponentMenuitemProperty& e) { e.lefticon = squareIcon(); }, 24},
        {"right icon", [](ComponentMenuitemProperty& e) { e.righticon = squareIcon(); }, 24},
        {"sub-entries", [](ComponentMenuitemProperty& e) { e.subPropertys = {entry("a")}; }, 24},
        {"sub-entries and right icon",
         [](ComponentMenuitemProperty& e) {
             e.subPropertys = {entry("a")};
             e.righticon = squareIcon();
         },
         24},
        {"empty key equivalent", [](ComponentMenuitemProperty& e) { e.keyEquivalent = QString(); }, 44},
        {"multiple choice", [](ComponentMenuitemProperty& e) { e.multipleSelect = true; }, 40},
        {"both icons and multiple choice",
         [](ComponentMenuitemProperty& e) {
             e.lefticon = e.righticon = squareIcon();
             e.multipleSelect = true;
         },
         88},
    };
    for (const Case& c : cases) {
        auto e = entry("Document");
        c.change(*e);
        EXPECT_NEAR(widthOf(e) - plain, c.extra, 0.01) << c.name;
    }
    auto keyed = entry("Document");
    keyed->keyEquivalent = QString("Ctrl+D");
    const qreal keyWidth = ComponentLibrary::sizeOfString("Ctrl+D", font, 500, 0, 0).width();
    EXPECT_NEAR(widthOf(keyed) - plain, keyWidth + 44, 0.01);
    EXPECT_NEAR(plain, textOnly + 32, 0.01);
}

TEST_F(MenuItemModel, ListSizesCountEveryRowAndClearSelection)
{
    auto narrow = entry("A");
    auto wide = entry("A much longer entry title");
    const qreal wideWidth = widthOf(wide);
    struct Case {
        const char* name;
        MenuItems items;
        QSizeF size;
    } cases[] = {
        {"empty", {}, QSizeF(20, 8)},
        {"header, divider, two items",
         {ComponentMenuitemProperty::header("H"), ComponentMenuitemProperty::divider(), narrow, wide},
         QSizeF(wideWidth, 8 + 36 + 8 + 36 + 36)},
        {"header, footer and search rows have their heights",
         {ComponentMenuitemProperty::header("H"), ComponentMenuitemProperty::footer({}), entry("s", "s", MenuItemType::search)},
         QSizeF(20, 8 + 36 + 48 + 36)},
    };
    for (Case& c : cases) {
        for (auto& e : c.items)
            e->itemSelected = true;
        EXPECT_EQ(ComponentMenuitemProperty::valieSizeWithItems(c.items), c.size) << c.name;
        for (auto& e : c.items)
            EXPECT_FALSE(e->itemSelected) << c.name;
    }
}

TEST_F(MenuItemModel, RowHeightsByKind)
{
    EXPECT_EQ(menuItemRowHeight(MenuItemType::item), 36);
    EXPECT_EQ(menuItemRowHeight(MenuItemType::header), 36);
    EXPECT_EQ(menuItemRowHeight(MenuItemType::search), 36);
    EXPECT_EQ(menuItemRowHeight(MenuItemType::divider), 8);
    EXPECT_EQ(menuItemRowHeight(MenuItemType::footer), 48);
}

}  // namespace
