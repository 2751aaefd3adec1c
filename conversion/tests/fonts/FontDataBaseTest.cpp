// The built-in font-metrics database and the reader of its JSON text.

#include "conversion/fonts/font_data_base.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using nimbra::base::FontInfo;
using nimbra::base::FontLanguage;
using nimbra::base::font::FontDataBase;

namespace orlo::test {
namespace {

// A database of its own for each test: the built-in one is left loaded as found.
class FontDataBaseTest : public ::testing::Test {
protected:
    void SetUp() override { FontDataBase::get_instance().clear(); }
    void TearDown() override
    {
        FontDataBase::get_instance().clear();
        FontDataBase::get_instance().load_font_info();
    }
    static const std::vector<FontInfo>& faces() { return FontDataBase::get_instance().get_font_info(); }
};

struct FaceRow {
    const char* family;
    const char* normalized;
    bool bold;
    bool italic;
    int language;
    bool fixed_width;
    bool symbol;
};

TEST_F(FontDataBaseTest, BuiltInFacesComeInOrderWithTheirLanguages)
{
    const bool R = false, B = true;
    const FaceRow rows[] = {
        {"Arial", "arial", R, R, 5, R, R}, {"Arial", "arial", B, R, 5, R, R}, {"Arial", "arial", B, B, 5, R, R},
        {"Arial", "arial", R, B, 5, R, R}, {"Arial Unicode MS", "arialunicodems", R, R, 5, R, R},
        {"Batang", "batang", R, R, 3, R, R}, {"Bodoni MT Condensed", "bodonimtcondensed", B, R, 5, R, R},
        {"Bodoni MT Condensed", "bodonimtcondensed", B, B, 5, R, R},
        {"Bodoni MT Condensed", "bodonimtcondensed", R, B, 5, R, R},
        {"Bodoni MT Condensed", "bodonimtcondensed", R, R, 5, R, R}, {"Calibri", "calibri", R, R, 5, R, R},
        {"Calibri", "calibri", B, R, 5, R, R}, {"Calibri", "calibri", R, B, 5, R, R},
        {"Calibri", "calibri", B, B, 5, R, R}, {"Cambria", "cambria", R, R, 5, R, R},
        {"Cambria", "cambria", B, R, 5, R, R}, {"Cambria", "cambria", R, B, 5, R, R},
        {"Cambria Math", "cambriamath", R, R, 5, R, R}, {"Cambria", "cambria", B, B, 5, R, R},
        {"Comic Sans MS", "comicsansms", R, R, 5, R, R}, {"Comic Sans MS", "comicsansms", B, R, 5, R, R},
        {"Comic Sans MS", "comicsansms", R, B, 5, R, R}, {"Comic Sans MS", "comicsansms", B, B, 5, R, R},
        {"Consolas", "consolas", R, R, 5, B, R}, {"Consolas", "consolas", B, R, 5, B, R},
        {"Consolas", "consolas", R, B, 5, B, R}, {"Consolas", "consolas", B, B, 5, B, R},
        {"Courier New", "couriernew", R, R, 5, B, R}, {"Courier New", "couriernew", B, R, 5, B, R},
        {"Courier New", "couriernew", B, B, 5, B, R}, {"Courier New", "couriernew", R, B, 5, B, R},
        {"DengXian", "dengxian", R, R, 0, R, R}, {"DengXian", "dengxian", B, R, 0, R, R},
        {"Gill Sans MT Condensed", "gillsansmtcondensed", R, R, 5, R, R}, {"Gulim", "gulim", R, R, 3, R, R},
        {"Lucida Sans Typewriter", "lucidasanstypewriter", R, R, 5, B, R},
        {"Lucida Sans Typewriter", "lucidasanstypewriter", B, R, 5, B, R},
        {"Lucida Sans Typewriter", "lucidasanstypewriter", B, B, 5, B, R},
        {"Lucida Sans Typewriter", "lucidasanstypewriter", R, B, 5, B, R},
        {"Lucida Console", "lucidaconsole", R, R, 5, B, R}, {"Malgun Gothic", "malgungothic", R, R, 3, R, R},
        {"Malgun Gothic", "malgungothic", B, R, 3, R, R}, {"Meiryo", "meiryo", R, R, 4, R, R},
        {"Meiryo", "meiryo", B, R, 4, R, R}, {"Meiryo", "meiryo", B, B, 4, R, R}, {"Meiryo", "meiryo", R, B, 4, R, R},
        {"MingLiU", "mingliu", R, R, 0, B, R}, {"MS Gothic", "msgothic", R, R, 4, B, R},
        {"Microsoft JhengHei", "microsoftjhenghei", R, R, 0, R, R},
        {"Microsoft JhengHei", "microsoftjhenghei", B, R, 0, R, R}, {"MS Mincho", "msmincho", R, R, 4, R, R},
        {"Microsoft YaHei", "microsoftyahei", R, R, 0, R, R}, {"Microsoft YaHei", "microsoftyahei", B, R, 0, R, R},
        {"Perpetua Titling MT", "perpetuatitlingmt", R, R, 5, R, R}, {"Segoe UI Light", "segoeuilight", R, R, 5, R, R},
        {"Segoe UI Light", "segoeuilight", R, B, 5, R, R}, {"Segoe UI Symbol", "segoeuisymbol", R, R, 7, R, R},
        {"FangSong", "fangsong", R, R, 0, R, R}, {"SimHei", "simhei", R, R, 0, R, R}, {"KaiTi", "kaiti", R, R, 0, R, R},
        {"SimSun", "simsun", R, R, 0, R, R}, {"STHupo", "sthupo", R, R, 0, R, R}, {"STKaiti", "stkaiti", R, R, 0, R, R},
        {"STSong", "stsong", R, R, 0, R, R}, {"Symbol", "symbol", R, R, 7, R, B},
        {"Times New Roman", "timesnewroman", R, R, 5, R, R}, {"Times New Roman", "timesnewroman", B, R, 5, R, R},
        {"Times New Roman", "timesnewroman", B, B, 5, R, R}, {"Times New Roman", "timesnewroman", R, B, 5, R, R},
        {"Webdings", "webdings", R, R, 7, R, B}, {"Wingdings", "wingdings", R, R, 7, R, B},
        {"Wingdings 2", "wingdings2", R, R, 7, R, B}, {"Wingdings 3", "wingdings3", R, R, 7, R, B},
    };
    FontDataBase::get_instance().load_font_info();
    ASSERT_EQ(faces().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const FontInfo& face = faces()[i];
        EXPECT_EQ(face.family_name, rows[i].family);
        EXPECT_EQ(face.normalize_name, rows[i].normalized);
        EXPECT_EQ(face.bold, rows[i].bold);
        EXPECT_EQ(face.italic, rows[i].italic);
        EXPECT_EQ(face.language, rows[i].language);
        EXPECT_EQ(face.fixed_width, rows[i].fixed_width);
        EXPECT_EQ(face.symbol, rows[i].symbol);
        EXPECT_TRUE(face.true_type);
        EXPECT_FLOAT_EQ(face.font_size, 72.0f);
        EXPECT_FALSE(face.metrics.empty());
        EXPECT_LE(face.unicode_start, face.unicode_end);
        EXPECT_EQ(face.panose[9], 0);
    }

    // Arial is measured on its metric-compatible clone.
    const FontInfo& arial = faces()[0];
    EXPECT_EQ(arial.unicode_start, 32u);
    EXPECT_FLOAT_EQ(arial.metrics.at(0x20).horz, 20.0f);
    EXPECT_FLOAT_EQ(arial.metrics.at(0x20).vert, 67.57f);
    EXPECT_FALSE(arial.metrics.at(0x20).fullwidth);
    EXPECT_FLOAT_EQ(arial.metrics.at(0x40).horz, 73.09f);
    const uint8_t panose[10] = {2, 11, 6, 4, 2, 2, 2, 2, 2, 0};
    EXPECT_TRUE(std::equal(panose, panose + 10, arial.panose));
    // Ideographs and kana are full-width in the CJK faces.
    const FontInfo& meiryo = faces()[42];
    EXPECT_FLOAT_EQ(meiryo.metrics.at(0x3041).horz, 72.0f);
    EXPECT_TRUE(meiryo.metrics.at(0x3041).fullwidth);
    EXPECT_FLOAT_EQ(faces()[60].metrics.at(0x4E2D).horz, 72.0f);
    // A symbol face lists the codes of its own encoding from U+F020.
    EXPECT_GE(faces()[64].unicode_start, 0xF020u);
    EXPECT_TRUE(faces()[64].metrics.count(0xF061));
}

TEST_F(FontDataBaseTest, LoadingTwiceAddsNothingAndClearingLoadsAgain)
{
    FontDataBase& base = FontDataBase::get_instance();
    base.load_font_info();
    base.load_font_info();
    EXPECT_EQ(faces().size(), 73u);
    base.clear();
    EXPECT_TRUE(faces().empty());
    base.load_font_info();
    EXPECT_EQ(faces().size(), 73u);
}

TEST_F(FontDataBaseTest, TextsWithoutAFaceListChangeNothing)
{
    for (const char* text : {"{\"font_info\":[]}", "{\"font_info\":{}}", "{\"font_info\":[", "[]", "{}", "",
                             "{\"font_info\":[]} trailing"}) {
        SCOPED_TRACE(text);
        FontDataBase::get_instance().load_font_info(text);
        EXPECT_TRUE(faces().empty());
    }
    FontDataBase::get_instance().load_font_info(nullptr);
    EXPECT_TRUE(faces().empty());
}

TEST_F(FontDataBaseTest, MembersReadAsTheSchemaSays)
{
    const char* text = R"({"font_info":[
      {"family_name":"One","normalize_name":"one","unicode_range":{"start":65,"end":90},"font_size":72,
       "panose":[2,11,6,4,2,2,2,2,2],
       "signature":{"not_true_type":true,"symbol":1,"fixed_width":true,"unicode_range":[1,2,3,4294967295],
                    "code_page_range":[511,7]},
       "style":{"bold":true,"italic":"yes"},
       "metrics_data":[{"unicode":65,"horz":10,"vert":70.5,"fullwidth":true},
                       {"unicode":65,"horz":99,"vert":1,"fullwidth":false},
                       {"unicode":70,"horz":30.25,"vert":70,"fullwidth":false}],
       "range_metrics_data":[{"start_unicode":65,"end_unicode":65,"horz":1,"vert":1,"fullwidth":false},
                             {"start_unicode":66,"end_unicode":69,"horz":20,"vert":2,"fullwidth":false},
                             {"start_unicode":68,"end_unicode":71,"horz":40,"vert":4,"fullwidth":true}]},
      {"family_name":"Gulim","normalize_name":"gulim","panose":[0,0,0,0,0,0,0,0,0,0],
       "signature":{"not_true_type":"true","unicode_range":[0,0,0,0]}}]})";
    FontDataBase::get_instance().load_font_info(text);
    ASSERT_EQ(faces().size(), 2u);
    const FontInfo& one = faces()[0];
    EXPECT_EQ(one.family_name, "One");
    EXPECT_EQ(one.unicode_start, 65u);
    EXPECT_EQ(one.unicode_end, 90u);
    const uint8_t panose[10] = {2, 11, 6, 4, 2, 2, 2, 2, 2, 0};
    EXPECT_TRUE(std::equal(panose, panose + 10, one.panose));
    EXPECT_FALSE(one.true_type);
    EXPECT_FALSE(one.symbol);  // only the literal true counts
    EXPECT_TRUE(one.fixed_width);
    EXPECT_EQ(one.unicode_range[3], 4294967295u);
    EXPECT_EQ(one.code_page_range[0], 511u);
    EXPECT_EQ(one.code_page_range[1], 7u);
    EXPECT_TRUE(one.bold);
    EXPECT_FALSE(one.italic);
    EXPECT_EQ(one.language, nimbra::base::kFontWestern);
    // The first entry for a code point wins; single entries before ranges, earlier ranges
    // before later ones; a range ends before its end.
    EXPECT_EQ(one.metrics.size(), 6u);
    EXPECT_FLOAT_EQ(one.metrics.at(65).horz, 10);
    EXPECT_TRUE(one.metrics.at(65).fullwidth);
    EXPECT_FLOAT_EQ(one.metrics.at(66).horz, 20);
    EXPECT_FLOAT_EQ(one.metrics.at(68).horz, 20);
    EXPECT_FLOAT_EQ(one.metrics.at(69).horz, 40);
    EXPECT_FLOAT_EQ(one.metrics.at(70).horz, 30.25f);
    EXPECT_FALSE(one.metrics.count(71));

    const FontInfo& gulim = faces()[1];
    EXPECT_TRUE(gulim.true_type);
    EXPECT_EQ(gulim.code_page_range[0], 0u);
    EXPECT_EQ(gulim.code_page_range[1], 0u);
    EXPECT_FLOAT_EQ(gulim.font_size, 0);
    EXPECT_EQ(gulim.language, nimbra::base::kFontKorean);
    EXPECT_TRUE(gulim.metrics.empty());
}

TEST_F(FontDataBaseTest, AttributeCopyTakesTheFaceAndKeepsThePagesOwn)
{
    FontDataBase::get_instance().load_font_info();
    const FontInfo& arial_bold = faces()[1];
    FontInfo page;
    page.horz_scale = 90;
    page.font_size = 11;
    page.language = nimbra::base::kFontWestern;
    page.pdf_font_name = "abcdefarialbold";
    page.char_widths = {{65, 7.5f}, {66, 7.0f}};
    page.attribute_copy(arial_bold);
    EXPECT_TRUE(page.bold);
    EXPECT_EQ(page.family_name, "Arial");
    EXPECT_EQ(page.normalize_name, "arial");
    EXPECT_EQ(page.metrics.size(), arial_bold.metrics.size());
    EXPECT_EQ(page.horz_scale, 90);
    EXPECT_FLOAT_EQ(page.font_size, 11);
    EXPECT_EQ(page.language, nimbra::base::kFontWestern);
    EXPECT_EQ(page.pdf_font_name, "abcdefarialbold");
    EXPECT_EQ(page.char_widths.size(), 2u);
    page.attribute_copy(page);
    EXPECT_EQ(page.family_name, "Arial");
}

}  // namespace
}  // namespace orlo::test
