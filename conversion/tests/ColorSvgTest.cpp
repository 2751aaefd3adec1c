/*
 * Pins down the exact text that the colour and SVG helpers of NIMAlgorithm produce. Colours go in
 * as separate channels or as Color values and come out as hex strings or packed integers, while
 * paths become single elements that the document wrappers then place inside an svg tag. The
 * document checks build part of their expected text by calling the path function itself, so they
 * rely on the literal strings in the path tests to fix its format.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "support/FixtureFolder.h"
#include "conversion/utils/nim_algorithm.h"

using namespace nimbra::base;
using nimbra::utils::NIMAlgorithm;

namespace {

TEST(ColorTextTest, HexAndBlend)
{
    EXPECT_EQ(NIMAlgorithm::color_to_hex_string(Color{0, 0, 0, 255}, false), "#000000");
    EXPECT_EQ(NIMAlgorithm::color_to_hex_string(255, 128, 0, 7, false), "#ff8000");
    // The last flag drops the leading '#'. Channels are not clamped here: 256 prints as three
    // digits, so the result is "100", "00", "0f". The fourth number, alpha, never shows in the
    // text.
    EXPECT_EQ(NIMAlgorithm::color_to_hex_string(256, 0, 15, 0, true), "100000f");
    // Black at alpha 128 leaves 127/255 of the white behind it: 255 * 127 / 255 = 127, which is
    // 7f. Alpha above 255 counts as 255, as the 300 case shows.
    EXPECT_EQ(NIMAlgorithm::blend_rgba_to_hex(0, 0, 0, 128, 255, 255, 255), "7f7f7f");
    EXPECT_EQ(NIMAlgorithm::blend_rgba_to_hex(10, 20, 30, 255, 255, 255, 255), "0a141e");
    EXPECT_EQ(NIMAlgorithm::blend_rgba_to_hex(10, 20, 30, 0, 1, 2, 3), "010203");
    EXPECT_EQ(NIMAlgorithm::blend_rgba_to_hex(10, 20, 30, 300, 1, 2, 3), "0a141e");
    EXPECT_EQ(NIMAlgorithm::color_to_hex_string(Color{0, 0, 0, 128}, Color{255, 255, 255, 255}), "7f7f7f");
    EXPECT_EQ(NIMAlgorithm::clamp8(300), 255u);
}

TEST(ColorTextTest, Packing)
{
    // The Color overload turns pure black into 0x010101, while the three-number overload keeps 0,
    // so the two are not interchangeable.
    EXPECT_EQ(NIMAlgorithm::color_to_uint(Color{0, 0, 0, 255}), 0x010101u);
    EXPECT_EQ(NIMAlgorithm::color_to_uint(0, 0, 0), 0u);
    EXPECT_EQ(NIMAlgorithm::color_to_uint(Color{0x12, 0x34, 0x56, 0}), 0x123456u);
}

PathObject triangle()
{
    PathObject path;
    path.commands = {{kMoveTo, {10, 20}}, {kLineTo, {30, 20}}, {kLineTo, {20, 40}}, {kClosePath, {}}};
    path.fill_enabled = true;
    path.fill_color = Color{255, 0, 0, 255};
    path.rect = Rect{10, 20, 30, 40};
    return path;
}

TEST(SvgTest, PathElements)
{
    EXPECT_EQ(NIMAlgorithm::pathobject_to_svg_path(triangle(), true, 0, 0),
              "<path d=\"M 10 20 L 30 20 L 20 40 Z \" fill=\"#ff0000\" stroke=\"none\" fill-rule=\"nonzero\"/>");

    PathObject stroked;
    stroked.stroke_enabled = true;
    stroked.even_odd = true;
    EXPECT_EQ(NIMAlgorithm::pathobject_to_svg_path(stroked, true, 0, 0),
              "<path d=\"\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\" fill-rule=\"evenodd\"/>");
    stroked.stroke_width = 0.5f;
    EXPECT_NE(NIMAlgorithm::pathobject_to_svg_path(stroked, true, 0, 0).find("stroke-width=\"0.5\""), std::string::npos);

    PathObject curve;
    curve.commands = {{kCurveTo, {110, 210, 120, 220, 130.5f, 230}}};
    // With the flag false the offset is taken off each coordinate: 110 - 100 = 10, 210 - 200 = 10,
    // and 130.5 - 100 = 30.5.
    EXPECT_EQ(NIMAlgorithm::pathobject_to_svg_path(curve, false, 100, 200),
              "<path d=\"C 10 10, 20 20, 30.5 30 \" fill=\"none\" stroke=\"none\" fill-rule=\"nonzero\"/>");
}

TEST(SvgTest, NumbersIgnoreTheProcessLocale)
{
    // setlocale returns null when the system lacks this locale; the test then runs without it and
    // the failure message says so. The pointer is only tested for null later, because a further
    // setlocale call may overwrite the string.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    PathObject path = triangle();
    path.commands[0].values = {10.25f, 1234567.f};
    const std::string text = NIMAlgorithm::pathobject_to_svg_path(path, true, 0, 0);
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(text.find("M 10.25 1.23457e+06 "), std::string::npos) << (german ? "de_DE" : "C") << " " << text;
}

TEST(SvgTest, Documents)
{
    const std::string head = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" viewBox=\"0 0 100 50\">\n";
    EXPECT_EQ(NIMAlgorithm::wrap_path_objects_to_svg({triangle()}, true, 100, 50),
              head + "  <rect x=\"10\" y=\"20\" width=\"20\" height=\"20\" fill=\"none\" stroke=\"red\" stroke-width=\"1\" />\n"
                  + "  " + NIMAlgorithm::pathobject_to_svg_path(triangle(), true, 0, 0) + "\n</svg>");

    PathGroup group;
    // The document size comes from this box with fractions cut off: 110.9 - 10 gives 100 and 70.2
    // - 20 gives 50. Its corner is also the offset, so the triangle starts at 0 0 when the flag is
    // false.
    group.rect = Rect{10, 20, 110.9f, 70.2f};
    group.paths = {triangle()};
    EXPECT_EQ(NIMAlgorithm::wrap_path_group_to_svg(group, false, 100, 50),
              head + NIMAlgorithm::pathobject_to_svg_path(triangle(), false, 10, 20) + "\n</svg>");

    orlo::test::FixtureFolder folder;
    EXPECT_TRUE(NIMAlgorithm::save_pathobject_to_svg(group, folder.file("group.svg").string()));
    EXPECT_EQ(folder.readFile("group.svg"), NIMAlgorithm::wrap_path_group_to_svg(group, false, 100, 50));
    EXPECT_TRUE(NIMAlgorithm::save_pathobject_to_svg(group, folder.file("missing/dir/x.svg").string()));
}

}  // namespace
