// Font replacement against the built-in database: name, script class, style and widths.

#include "conversion/fonts/font_data_base.h"
#include "conversion/fonts/font_replace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

using nimbra::base::FontInfo;
using nimbra::base::FontLanguage;
using nimbra::base::font::FontDataBase;
using nimbra::base::font::FontReplace;

namespace orlo::test {
namespace {

class FontReplaceTest : public ::testing::Test {
protected:
    void SetUp() override { FontDataBase::get_instance().load_font_info(); }
    static const FontInfo& face(size_t i) { return FontDataBase::get_instance().get_font_info().at(i); }
    static FontInfo page(const char* key, FontLanguage language, bool bold = false, bool italic = false)
    {
        FontInfo p;
        p.pdf_font_name = key;
        p.language = language;
        p.bold = bold;
        p.italic = italic;
        p.font_size = 12;
        return p;
    }
};

TEST_F(FontReplaceTest, ChoosesTheFaceByNameLanguageAndStyle)
{
    using namespace nimbra::base;
    struct Case {
        const char* key;
        FontLanguage language;
        bool bold;
        bool italic;
        size_t face;
    } cases[] = {
        {"timesroman", kFontUnclassified, false, false, 65},
        {"timesroman", kFontUnclassified, true, false, 66},
        {"arialmt", kFontWestern, false, false, 0},
        {"arialbold", kFontUnclassified, true, false, 1},
        {"abcdefcalibribold", kFontUnclassified, true, false, 11},
        {"cambriamath", kFontWestern, false, false, 14},  // "cambria" comes first and is inside the key
        {"couriernewbolditalic", kFontThai, true, true, 29},
        {"simsun", kFontChinese, false, false, 60},
        {"batang", kFontKorean, false, false, 5},
        {"meiryo", kFontJapanese, true, true, 44},
        // No name and no language in common: the first face, regular.
        {"xyzzy", kFontChineseAlternate, true, true, 0},
        {"abc", kFontChinese, false, false, 31},  // too short to match by name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        FontInfo p = page(c.key, c.language, c.bold, c.italic);
        FontReplace::font_replace(p);
        EXPECT_EQ(p.family_name, face(c.face).family_name);
        EXPECT_EQ(p.bold, face(c.face).bold);
        EXPECT_EQ(p.italic, face(c.face).italic);
        EXPECT_EQ(p.metrics.size(), face(c.face).metrics.size());
        EXPECT_EQ(p.language, c.language);
        EXPECT_EQ(p.pdf_font_name, c.key);
    }
}

TEST_F(FontReplaceTest, WidthsDecideWhenNoFaceScoresByName)
{
    // A Western font with no name in common whose wide letters have Courier New's advances:
    // only the width test can tell it, and the monospaced face wins.
    FontInfo p = page("qqqqmono", nimbra::base::kFontWestern);
    for (uint32_t u = 'A'; u <= 'Z'; ++u)
        p.char_widths[u] = face(27).metrics.at(u).horz * 12 / 72;
    FontReplace::font_replace(p);
    EXPECT_EQ(p.family_name, "Courier New");
    EXPECT_FALSE(p.bold);
}

TEST_F(FontReplaceTest, NamesMatchOnlyWhenLongEnough)
{
    struct Case {
        const char* a;
        const char* b;
        bool match;
    } cases[] = {
        {"cambria", "cambriamath", true}, {"arial", "arialunicodems", true}, {"arialunicodems", "arial", true},
        {"arial", "aria", false},         {"arial", "arial", true},          {"arial", "arian", false},
        {"Arial", "arialmt", false},      {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(FontReplace::fontname_match(c.a, c.b), c.match);
    }
}

TEST_F(FontReplaceTest, WidthAndStyleScores)
{
    FontInfo f;
    f.font_size = 72;
    f.metrics.set(65, {40, 70, false});
    f.metrics.set(66, {30, 70, false});
    FontInfo p;
    p.font_size = 12;
    p.char_widths = {{65, 6.0f}, {66, 5.0f}, {67, 9.0f}, {46, 1.0f}};
    // 12 / 5 = 2.4 keeps the full stop out; C is not in the face.
    EXPECT_FLOAT_EQ(FontReplace::font_width_match(f, p), 70 * 12.0f / 72 - 11);
    p.horz_scale = 50;
    EXPECT_FLOAT_EQ(FontReplace::font_width_match(f, p), 70 * 12.0f / 72 - 22);
    FontInfo bold = p;
    bold.bold = true;
    EXPECT_EQ(FontReplace::font_width_match(f, bold), FLT_MAX);
    FontInfo narrow = p;
    narrow.char_widths = {{65, 1.0f}};
    EXPECT_EQ(FontReplace::font_width_match(f, narrow), FLT_MAX);
    EXPECT_EQ(FontReplace::font_width_match(FontInfo(), p), FLT_MAX);

    FontInfo a, b;
    const uint8_t digits[10] = {2, 11, 6, 4, 2, 2, 2, 2, 2, 0};
    std::copy(digits, digits + 10, a.panose);
    std::copy(digits, digits + 10, b.panose);
    a.code_page_range[0] = b.code_page_range[0] = 511;
    EXPECT_NEAR(FontReplace::font_style_match(a, b), 0.184f, 1e-6);
    // No digits and no code pages on the page: nothing to compare.
    EXPECT_FLOAT_EQ(FontReplace::font_style_match(a, FontInfo()), 0);
    // Only code pages: all 64 bits of an empty face agree but those the page sets.
    FontInfo pages;
    pages.code_page_range[0] = 3;
    EXPECT_NEAR(FontReplace::font_style_match(FontInfo(), pages), (30.0f / 32 + 1) / 100 * 0.2f, 1e-6);
}

TEST_F(FontReplaceTest, AnEmptyDatabaseLeavesTheRecord)
{
    FontDataBase::get_instance().clear();
    FontInfo p = page("timesroman", nimbra::base::kFontUnclassified);
    p.family_name = "kept";
    FontReplace::font_replace(p);
    EXPECT_EQ(p.family_name, "kept");
    EXPECT_TRUE(p.metrics.empty());
    FontDataBase::get_instance().load_font_info();
}

}  // namespace
}  // namespace orlo::test
