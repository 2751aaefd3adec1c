// The icon-only selector segment and the icon-and-name selector row: their looks per state,
// the drawn shape with its own corner radii, and when each presses itself and reports.

#include "CardTestSupport.h"

#include "cards/ComponentCSelectorHorizontal.h"
#include "cards/ComponentCSelectorItem.h"
#include "controls/ComponentButton.h"
#include "inputs/InputParts.h"

#include <QPainter>

namespace {

// Loads the test theme before every test, so the colours looked up with tokenColor and the looks
// the cells build come from the same tokens. The fixture object is new for each test, and a test
// that needs a theme with gaps loads it again through files.
class SelectorCells : public ::testing::Test {
protected:
    void SetUp() override { files.load(cardTheme()); }
    ThemeFixture files;
};

// One flat colour, so a single sampled pixel tells which picture is on show, whatever size it was
// scaled to.
QImage solid(const QColor& color)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Builds the record both widgets take. The caption defaults to no value, which is not the same as
// the empty string the row test passes to hide its label.
std::shared_ptr<ComponentCSelectorProperty> cell(ComponentState state, bool enabled, std::optional<QString> text = {},
                                                  ComponentSize size = ComponentSize::m)
{
    // Red is the normal picture and blue the hover one; the pixel checks below tell them apart by
    // that.
    return std::make_shared<ComponentCSelectorProperty>(size, state, enabled, std::move(text), solid(Qt::red),
                                                        solid(Qt::blue), QStringLiteral("cell"));
}

// Runs one 32 by 32 item through its states and compares the computed look and the icon, without
// painting the item.
TEST_F(SelectorCells, ItemLookAndIconFollowStateAndEnabling)
{
    struct LookCase {
        const char* what;
        ComponentState state;
        bool enabled;
        const char* fillToken;  // null: the clear colour
        qreal lineWidth;
        // Not tied to the line width: normal and hover both have a line of 1, yet normal is drawn
        // in (1, 1, 30, 30) and hover in the full (0, 0, 32, 32).
        bool insetByOne;
        QRgb icon;
    };
    // A disabled item recolours its icon, so the expected pixel is this token's colour and neither
    // red nor blue.
    const QRgb tinted = tokenColor("colorText/4").rgba();
    // The two disabled rows carry a pressed and a hover state on purpose: enabling is weighed
    // before the state, so both must give the normal look.
    const std::vector<LookCase> cases = {
        {"normal", ComponentState::normal, true, nullptr, 1, true, qRgb(255, 0, 0)},
        {"hover uses the bounds and the hover icon", ComponentState::hover, true, "colorFill/hov-opacity", 1, false,
         qRgb(0, 0, 255)},
        {"pressed shows the plain icon", ComponentState::pressed, true, "colorPrimary/bg-active", 2, true, qRgb(255, 0, 0)},
        {"disabled pressed draws the normal look tinted", ComponentState::pressed, false, nullptr, 1, true, tinted},
        {"disabled hover", ComponentState::hover, false, nullptr, 1, true, tinted},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.what);
        ComponentCSelectorItem item;
        item.resize(32, 32);
        item.setProperties(cell(c.state, c.enabled));
        const ComponentCSelectorItem::Look look = item.look();
        EXPECT_EQ(look.fill, c.fillToken ? tokenColor(c.fillToken) : ComponentPropertyInfo::clearColor());
        EXPECT_EQ(look.lineWidth, c.lineWidth);
        EXPECT_EQ(look.rect, c.insetByOne ? QRectF(1, 1, 30, 30) : QRectF(0, 0, 32, 32));
        // Stops the test here if there is no icon, because the next line dereferences the result.
        ASSERT_TRUE(item.shownIcon());
        EXPECT_EQ(item.shownIcon()->pixel(4, 4), c.icon);
        // The box around the icon must add no line or fill of its own, or it would cover the shape
        // the item draws.
        EXPECT_EQ(item.iconBox->borderWidth, 0);
        EXPECT_EQ(item.iconBox->fillColor, ComponentPropertyInfo::clearColor());
    }
    ComponentCSelectorItem small;
    small.setProperties(cell(ComponentState::normal, true, {}, ComponentSize::s));
    EXPECT_EQ(small.iconImgWidthConst, 16);
    // A disabled item without an icon shows none.
    auto bare = cell(ComponentState::normal, false);
    // Clears just the normal picture. The hover one is still in the record, so this also shows
    // that a disabled item doesn't fall back to it.
    bare->iconImage.reset();
    small.setProperties(bare);
    EXPECT_FALSE(small.shownIcon());
}

// Paints the item into an image and reads the pixels near its four corners, once with square
// corners and once with a radius of 8 on the left.
TEST_F(SelectorCells, ItemRoundsOnlyTheCornersItIsGiven)
{
    ComponentCSelectorItem item;
    item.resize(32, 32);
    // Kept in a variable because the loop changes the radii in this same record. The item gets it
    // once, and each painting must pick up the current values. Pressed is used since the normal
    // look has a clear fill and would leave nothing to sample.
    auto record = cell(ComponentState::pressed, true);
    item.setProperties(record);
    const QColor fill = tokenColor("colorPrimary/bg-active");
    struct CornerCase {
        const char* what;
        qreal left, right;
    };
    for (const CornerCase& c : {CornerCase{"plain rectangle", 0, 0}, CornerCase{"first segment of a group", 8, 0}}) {
        SCOPED_TRACE(c.what);
        record->propertyInfo->cornerRadius_topLeft = record->propertyInfo->cornerRadius_bottomLeft = c.left;
        record->propertyInfo->cornerRadius_topRight = record->propertyInfo->cornerRadius_bottomRight = c.right;
        // Starts fully transparent, so a pixel the item doesn't paint keeps an alpha of 0.
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground keeps the widget's background out of the
        // image; otherwise it would fill the corners that must stay empty.
        item.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        const bool leftRounded = c.left > 0;
        // With radius 8 on a shape inset by 1, the curve is centred on (9, 9). The middle of pixel
        // (1, 1) is about 10.6 away from it, outside the curve, so its alpha is 0. With radius 0
        // the same pixel is covered and opaque.
        for (const QPoint corner : {QPoint(1, 1), QPoint(1, 30)})
            EXPECT_EQ(qAlpha(image.pixel(corner)), leftRounded ? 0 : 255) << corner.x() << "," << corner.y();
        // The right radii are 0 in both cases, so rounding the left side must leave these two
        // corners filled.
        for (const QPoint corner : {QPoint(30, 1), QPoint(30, 30)})
            EXPECT_EQ(QColor(image.pixel(corner)), fill) << corner.x() << "," << corner.y();
    }
}

TEST_F(SelectorCells, ItemPressesOnItsOwnAndADisabledOneStaysSilent)
{
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        QWidget owner;
        // The owner deletes the item when it goes out of scope at the end of each pass.
        auto* item = new ComponentCSelectorItem(&owner);
        item->resize(32, 32);
        item->setProperties(cell(ComponentState::normal, enabled));
        std::vector<ComponentState> reported;
        // Reads the state during the call, which proves that the item changes its record before it
        // reports.
        item->setTarget(&owner, [&](ComponentCSelectorItem* sender) { reported.push_back(sender->properties()->state); });
        hover(item);
        EXPECT_EQ(item->properties()->state, enabled ? ComponentState::hover : ComponentState::normal);
        click(item);
        // It stays pressed through hovering, and a second click reports again.
        unhover(item);
        // Leaving and entering again must not turn a pressed item back to normal or hover; the
        // item has no way of its own to get unpressed here, and a second click reports pressed
        // once more.
        hover(item);
        click(item);
        if (enabled) {
            EXPECT_EQ(reported, (std::vector<ComponentState>{ComponentState::pressed, ComponentState::pressed}));
            EXPECT_EQ(item->properties()->state, ComponentState::pressed);
        } else {
            EXPECT_TRUE(reported.empty());
            EXPECT_EQ(item->properties()->state, ComponentState::normal);
        }
    }
}

// Checks the measures for two sizes, then the fallbacks with a theme that lacks two tokens.
TEST_F(SelectorCells, RowTakesItsGapsCaptionAndLookFromTheTheme)
{
    struct RowCase {
        ComponentSize size;
        qreal iconWidth, gap;
    };
    for (const RowCase& c : {RowCase{ComponentSize::s, 16, 2}, RowCase{ComponentSize::m, 20, 6}}) {
        ComponentCSelectorHorizontal row;
        row.resize(120, 32);
        row.setProperties(cell(ComponentState::normal, true, QStringLiteral("Rotate"), c.size));
        EXPECT_EQ(row.iconImageWidthConst, c.iconWidth);
        EXPECT_EQ(row.iconImageLeftConst, c.gap);
        EXPECT_EQ(row.iconImageRightConst, c.gap);
        EXPECT_EQ(row.contendBox->cornerRadius, 3);
        // The row is never shown, so isVisible would be false in any case; isVisibleTo asks
        // whether the label would appear along with the row.
        EXPECT_TRUE(row.nameLabel->isVisibleTo(&row));
        EXPECT_EQ(row.nameLabel->palette().color(QPalette::WindowText), tokenColor("colorText/2"));
        // The caption starts after gap, icon and gap: 2 + 16 + 2 = 20 for size s and 6 + 20 + 6 =
        // 32 for size m.
        EXPECT_EQ(row.nameLabel->x(), c.gap + c.iconWidth + c.gap);
    }
    // Without the tokens the gaps stay and the radius is 4; an empty caption hides the label.
    files.load(cardTheme({"spacing/s-1", "radius/xs"}));
    // Made after the theme was reloaded, so it holds no gap from the first theme. Its starting gap
    // is noted before setProperties, which must leave it alone when the spacing token is missing.
    ComponentCSelectorHorizontal row;
    const qreal gapBefore = row.iconImageLeftConst;
    row.setProperties(cell(ComponentState::hover, true, QString()));
    EXPECT_EQ(row.iconImageLeftConst, gapBefore);
    EXPECT_EQ(row.contendBox->cornerRadius, 4);
    EXPECT_FALSE(row.nameLabel->isVisibleTo(&row));
    EXPECT_EQ(row.contendBox->fillColor, tokenColor("colorFill/hov-opacity"));
    EXPECT_EQ(row.iconImage->pixmap().toImage().pixel(2, 2), qRgb(0, 0, 255));
}

// Unlike the item, the row doesn't stay pressed after a completed click.
TEST_F(SelectorCells, RowReportsWhilePressedThenGoesBackToNormal)
{
    QWidget owner;
    auto* row = new ComponentCSelectorHorizontal(&owner);
    row->resize(120, 32);
    row->setProperties(cell(ComponentState::normal, true, QStringLiteral("Rotate")));
    std::vector<ComponentState> seen;
    // The recorded state is pressed although the row ends up normal, so the report comes first and
    // the reset follows it.
    row->setTarget(&owner, [&](ComponentCSelectorHorizontal* sender) { seen.push_back(sender->properties()->state); });
    // Press and release are sent apart, to the inner button, so that the pressed look can be
    // checked in between.
    press(row->contendButton);
    EXPECT_EQ(row->properties()->state, ComponentState::pressed);
    EXPECT_EQ(row->contendBox->fillColor, tokenColor("colorPrimary/bg-active"));
    // Pointer moves over the row while the button is down must not end the press; the release
    // below still has to report.
    hover(row);
    unhover(row);
    release(row->contendButton);
    EXPECT_EQ(seen, std::vector<ComponentState>{ComponentState::pressed});
    EXPECT_EQ(row->properties()->state, ComponentState::normal);

    // Released outside the button: no report, and the row stays pressed.
    press(row->contendButton);
    // The point lies far outside the 120 by 32 row.
    release(row->contendButton, QPoint(500, 500));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(row->properties()->state, ComponentState::pressed);
}

}  // namespace
