#include "MenuTestSupport.h"

#include "navigation/ComponentDivider.h"

namespace {

class Divider : public ::testing::Test {
protected:
    void SetUp() override { files.load(menuTheme()); }
    ThemeFixture files;
};

int darkColumns(const QImage& image, int row)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += qAlpha(image.pixel(x, row)) > 128 ? 1 : 0;
    return n;
}

TEST_F(Divider, StyleIsTheDividerColourOnly)
{
    ComponentDividerProperty p(dividerType::horizontal, false, 1);
    p.propertyInfo->textColor = QColor(9, 9, 9);
    ComponentLibrary::shared()->configDividerComponent(p);
    EXPECT_EQ(p.propertyInfo->borderColor_nor, keyColor("colorBorder/divider"));
    ComponentLibrary::shared()->configDividerComponent(p);
    EXPECT_EQ(p.propertyInfo->borderColor_nor, keyColor("colorBorder/divider"));
    EXPECT_EQ(p.propertyInfo->textColor, QColor(9, 9, 9));

    files.load(menuTheme({"colorBorder/divider"}));
    ComponentLibrary::shared()->configDividerComponent(p);
    EXPECT_EQ(p.propertyInfo->borderColor_nor, ComponentPropertyInfo::clearColor());
}

TEST_F(Divider, LinesRunThroughTheMiddle)
{
    ComponentDividerProperty vertical(dividerType::vertical, false, 1);
    EXPECT_EQ(ComponentDivider::lineIn(vertical, QSizeF(1, 20)), QLineF(0.5, 0, 0.5, 20));
    ComponentDividerProperty horizontal(dividerType::horizontal, false, 1);
    EXPECT_EQ(ComponentDivider::lineIn(horizontal, QSizeF(100, 8)), QLineF(0, 4, 100, 4));
    ComponentDividerProperty other(dividerType(7), false, 1);
    EXPECT_FALSE(ComponentDivider::lineIn(other, QSizeF(100, 8)));
}

TEST_F(Divider, DrawsSolidAndDashedLinesInItsColour)
{
    ComponentDivider view;
    view.resize(100, 9);
    // Made by frame, the default record is not configured yet: nothing visible.
    EXPECT_EQ(view.properties()->type, dividerType::horizontal);
    EXPECT_FALSE(view.properties()->dash);
    EXPECT_EQ(view.properties()->lineWidth, 1);
    EXPECT_EQ(darkColumns(rendered(&view), 4), 0);

    view.setProperties(std::make_shared<ComponentDividerProperty>(dividerType::horizontal, false, 1));
    QImage solid = rendered(&view);
    EXPECT_EQ(darkColumns(solid, 4), 100);
    EXPECT_EQ(QColor(solid.pixel(50, 4)).rgb(), keyColor("colorBorder/divider").rgb());
    EXPECT_EQ(darkColumns(solid, 0), 0);

    view.setProperties(std::make_shared<ComponentDividerProperty>(dividerType::horizontal, true, 1));
    QImage dashed = rendered(&view);
    int dashes = 0;
    bool inDash = false;
    for (int x = 0; x < 100; ++x) {
        const bool on = qAlpha(dashed.pixel(x, 4)) > 128;
        dashes += on && !inDash ? 1 : 0;
        inDash = on;
    }
    EXPECT_EQ(dashes, 17);
    EXPECT_NEAR(darkColumns(dashed, 4), 51, 1);

    view.setProperties(std::make_shared<ComponentDividerProperty>(dividerType(3), false, 1));
    EXPECT_EQ(darkColumns(rendered(&view), 4), 0);
}

TEST_F(Divider, FollowsTheAppearance)
{
    ComponentDivider view;
    view.resize(20, 9);
    orlo::NotificationCenter::defaultCenter().post(APPAppearanceChangedNotificationName);
    EXPECT_EQ(view.properties()->propertyInfo->borderColor_nor, keyColor("colorBorder/divider"));
}

}  // namespace
