/*
 * Checks the arithmetic behind the crop panel's six fields without any widget: what they show for
 * a selection, which selection a typed number leads to, and when Apply is offered. Left and bottom
 * are the selection's own x and y, while right and top are distances to the page's far edges.
 */
#include "pages/ZQCropPanelNumbers.h"

#include <gtest/gtest.h>

using namespace ZQCropPanelNumbers;

TEST(CropPanelNumbersTest, TheSixNumbersOfASelection)
{
    // The maximum drops the fraction, 612.7 to 612, but the texts are rounded. Right is 612.7 - 20
    // - 400.4 = 192.3, shown as 192; top is 792.2 - 30 - 500.6 = 261.6, shown as 262.
    const QSizeF page(612.7, 792.2);
    const QRectF selection(20, 30, 400.4, 500.6);
    struct Case {
        Field field;
        double maximum;
        const char* text;
    };
    const Case cases[] = {
        {Field::width, 612, "400"}, {Field::height, 792, "501"}, {Field::left, 612, "20"},
        {Field::right, 612, "192"}, {Field::top, 792, "262"},    {Field::bottom, 792, "30"},
    };
    for (const Case& c : cases) {
        const Number n = shown(c.field, page, selection);
        EXPECT_EQ(n.maximum, c.maximum) << int(c.field);
        EXPECT_EQ(n.text, c.text) << int(c.field);
    }
}

TEST(CropPanelNumbersTest, TypingANumber)
{
    const QSizeF page(612, 792);
    struct Case {
        const char* what;
        Field field;
        const char* typed;
        QRectF selection;
        bool lock;
        QRectF expected;
    };
    // Under the lock, 150 to 300 doubles the height from 100 to 200; a zero width has no ratio to
    // keep, so the height becomes 0. The edge fields ignore the lock: left 50 keeps the right edge
    // at 420, so the width is 370, and top 92 gives a height of 792 - 92 - 10 = 690.
    const Case cases[] = {
        {"width locked", Field::width, "300", {10, 10, 150, 100}, true, {10, 10, 300, 200}},
        {"width unlocked", Field::width, "300", {10, 10, 150, 100}, false, {10, 10, 300, 100}},
        {"width of a zero-width selection", Field::width, "300", {10, 10, 0, 100}, true, {10, 10, 300, 0}},
        {"width 0 locked", Field::width, "0", {10, 10, 150, 100}, true, {10, 10, 0, 0}},
        {"height locked", Field::height, "50", {10, 10, 150, 100}, true, {10, 10, 75, 50}},
        {"height unlocked", Field::height, "50", {10, 10, 150, 100}, false, {10, 10, 150, 50}},
        {"height of a zero-height selection", Field::height, "50", {10, 10, 150, 0}, true, {10, 10, 0, 50}},
        {"left keeps the right edge", Field::left, "50", {20, 10, 400, 100}, false, {50, 10, 370, 100}},
        {"right", Field::right, "12", {20, 10, 400, 100}, true, {20, 10, 580, 100}},
        {"top", Field::top, "92", {20, 10, 400, 100}, true, {20, 10, 400, 690}},
        {"bottom keeps the top edge", Field::bottom, "40", {20, 10, 400, 100}, true, {20, 40, 400, 70}},
        {"text that is no number counts as 0", Field::left, "abc", {20, 10, 400, 100}, true, {0, 10, 420, 100}},
        {"decimals", Field::width, " 12.5 ", {0, 0, 10, 10}, false, {0, 0, 12.5, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selectionAfter(c.field, parsed(QString::fromUtf8(c.typed)), c.selection, page, c.lock), c.expected)
            << c.what;
}

TEST(CropPanelNumbersTest, ApplyWaitsForAChange)
{
    const QRectF crop(0, 0, 612, 792);
    EXPECT_FALSE(applyEnabled(crop, {0, 0, 612, 792}));
    // A hundredth of a point is already a change, though the fields would show the same number.
    EXPECT_TRUE(applyEnabled(crop, {0, 0, 612, 791.99}));
    EXPECT_TRUE(applyEnabled(crop, {1, 0, 612, 792}));
}
