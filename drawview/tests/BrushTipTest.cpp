/*
 * Checks the brush tips that TexturesTool computes from a type, a hardness and a control value, as
 * raw bytes or as a QImage. A tip is a square with four bytes per pixel and alpha last, and the
 * shape lies in the alpha alone while the colour stays black. Types 1, 2 and 3 are the disc, the
 * ring and the rounded rectangle; type 0 takes its picture from the caller.
 */
#include "gl/TextureObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Rows follow each other without padding: with n = 9, row 4 and column 4 give pixel 40, whose
// alpha is byte 163.
int alpha(const std::vector<uchar>& tip, int n, int row, int column)
{
    return tip[(size_t(row) * n + column) * 4 + 3];
}

TexturesTool tool(int type, float hardness, float control = 0)
{
    TexturesTool t;
    t.setTextureType(type);
    t.setHardness(hardness);
    t.setTextureControlValue(control);
    return t;
}

}  // namespace

TEST(BrushTipTest, TheSoftDiscPeaksAtItsCentreAndIsMirroredIntoEveryQuadrant)
{
    // An odd size gives the disc a single centre pixel, (4, 4), where its peak can be checked.
    const int n = 9;
    const std::vector<uchar> tip = tool(1, 0).textureDataWithSize(n);
    EXPECT_EQ(alpha(tip, n, 4, 4), 255);
    for (const auto& [r, c] : {std::pair{0, 0}, {0, 8}, {8, 0}, {8, 8}})
        EXPECT_EQ(alpha(tip, n, r, c), 0) << r << "," << c;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            EXPECT_EQ(alpha(tip, n, r, c), alpha(tip, n, r, n - 1 - c));
            EXPECT_EQ(alpha(tip, n, r, c), alpha(tip, n, n - 1 - r, c));
        }
    }
    for (size_t i = 0; i < tip.size(); i += 4)
        EXPECT_EQ(tip[i] | tip[i + 1] | tip[i + 2], 0) << "colour stays black";
    // Harder discs stay opaque further out.
    const std::vector<uchar> hard = tool(1, 1).textureDataWithSize(n);
    EXPECT_GT(alpha(hard, n, 4, 1), alpha(tip, n, 4, 1));
}

TEST(BrushTipTest, TheRingAndTheRoundedRectangleFollowTheirControlValue)
{
    const int n = 32;
    // Width 2 at control 0: the ring's peak lies one pixel inside the edge.
    for (const auto& [hardness, peak] : {std::pair{0.0f, 76}, {1.0f, 255}}) {
        const std::vector<uchar> ring = tool(2, hardness, 0).textureDataWithSize(n);
        int highest = 0;
        for (int c = 0; c <= n / 2; ++c)
            highest = std::max(highest, alpha(ring, n, n / 2, c));
        EXPECT_EQ(highest, peak) << hardness;
        EXPECT_EQ(alpha(ring, n, n / 2, n / 2), 0) << "hollow in the middle";
    }
    // The rectangle's aspect: control 0.5 is half as wide as high, 2 half as high as wide.
    auto extent = [&](float control, bool across) {
        const std::vector<uchar> tip = tool(3, 1, control).textureDataWithSize(n);
        // Counts the pixels with any alpha along the middle row or column, which is the shape's
        // width or height.
        int inked = 0;
        for (int i = 0; i < n; ++i)
            inked += (across ? alpha(tip, n, n / 2, i) : alpha(tip, n, i, n / 2)) > 0;
        return inked;
    };
    // Doubling the count of the shorter side doubles its rounding error too, hence the tolerance
    // of 2 pixels.
    EXPECT_NEAR(extent(0.5f, true) * 2, extent(0.5f, false), 2);
    EXPECT_NEAR(extent(2, false) * 2, extent(2, true), 2);
    EXPECT_EQ(extent(1, true), extent(1, false));
}

TEST(BrushTipTest, SizesBelowFourGiveThreeAndUnknownTypesAnEmptyTip)
{
    EXPECT_EQ(tool(1, 0).textureImageWithSize(2).size(), QSize(3, 3));
    const std::vector<uchar> none = tool(7, 0.5f).textureDataWithSize(8);
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](uchar b) { return b == 0; }));
    const std::vector<uchar> user0 = tool(0, 0).textureDataWithSize(8);
    EXPECT_TRUE(std::all_of(user0.begin(), user0.end(), [](uchar b) { return b == 0; }));
    TexturesTool user = tool(0, 0);
    QImage image(5, 5, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::red);
    user.setImage(image);
    // The image is not scaled: a request for size 20 returns the 5 by 5 image.
    EXPECT_EQ(user.textureImageWithSize(20), image) << "type 0 hands back the user's image";
}
