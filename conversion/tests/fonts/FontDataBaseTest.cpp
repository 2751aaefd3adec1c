// The built-in font-metrics database and the reader of its JSON text.

#include "conversion/fonts/font_data_base.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

// The built-in JSON text, NUL-terminated.
extern "C" const char orlo_font_data_base_text[];

using nimbra::base::CharMetrics;
using nimbra::base::FaceMetrics;
using nimbra::base::FontInfo;
using nimbra::base::FontLanguage;
using nimbra::base::font::FontDataBase;

namespace orlo::test {
namespace {

// A database of its own for each test: the built-in one is left loaded as found.
class FontDataBaseTest : public ::testing::Test {
protected:
    // The database is a singleton shared by the whole test process, so whatever is loaded must go
    // before a test can count faces from its own text.
    void SetUp() override { FontDataBase::get_instance().clear(); }
    // Clearing first drops the faces a test read from its own text; the reload then puts the
    // built-in ones back for tests that run later in the same process.
    void TearDown() override
    {
        FontDataBase::get_instance().clear();
        FontDataBase::get_instance().load_font_info();
    }
    // This refers to the singleton's own list, so it shows each load and clear at once. Do not
    // keep a reference to a face across a clear.
    static const std::vector<FontInfo>& faces() { return FontDataBase::get_instance().get_font_info(); }
};

// The expected properties of one built-in face, in the column order used by the table below: two
// style flags, the language number, then two flags about the kind of font.
struct FaceRow {
    const char* family;
    const char* normalized;
    bool bold;
    bool italic;
    int language;
    bool fixed_width;
    bool symbol;
};

// Compares the loaded list with the table position by position. Order is part of the contract
// here, because other tests in this file pick faces by index, such as 23 for Consolas, 42 for
// Meiryo and 64 for Symbol.
TEST_F(FontDataBaseTest, BuiltInFacesComeInOrderWithTheirLanguages)
{
    // Short names to keep the table narrow. They stand for false and true in all four flag
    // columns, so B means bold only in the first of them; in the second it means italic.
    const bool R = false, B = true;
    // The order is that of the database text and is not sorted: Cambria Math, for example, stands
    // between two Cambria faces. A face inserted in the middle shifts the later ones, and with
    // them the indices used in other tests.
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
    // This must stop the test on a mismatch, since the loop indexes both lists with the same
    // counter and would read past the end of a shorter face list.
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
        // From here on the checks do not come from the table: they hold for each built-in face
        // alike.
        EXPECT_TRUE(face.true_type);
        // Advances are given at this size, so 72 is also the width of a full em.
        EXPECT_FLOAT_EQ(face.font_size, 72.0f);
        EXPECT_FALSE(face.metrics.empty());
        EXPECT_LE(face.unicode_start, face.unicode_end);
        EXPECT_EQ(face.panose[9], 0);
    }

    // Arial is measured on its metric-compatible clone.
    const FontInfo& arial = faces()[0];
    // At size 72 the space's advance of 20 is 20 / 72, or about 0.278 em.
    EXPECT_EQ(arial.unicode_start, 32u);
    EXPECT_FLOAT_EQ(arial.metrics.at(0x20).horz, 20.0f);
    EXPECT_FLOAT_EQ(arial.metrics.at(0x20).vert, 67.57f);
    EXPECT_FALSE(arial.metrics.at(0x20).fullwidth);
    EXPECT_FLOAT_EQ(arial.metrics.at(0x40).horz, 73.09f);
    const uint8_t panose[10] = {2, 11, 6, 4, 2, 2, 2, 2, 2, 0};
    EXPECT_TRUE(std::equal(panose, panose + 10, arial.panose));
    // Ideographs and kana are full-width in the CJK faces.
    const FontInfo& meiryo = faces()[42];
    // An advance equal to the font size of 72 is one full em, which agrees with the fullwidth flag
    // checked next.
    EXPECT_FLOAT_EQ(meiryo.metrics.at(0x3041).horz, 72.0f);
    EXPECT_TRUE(meiryo.metrics.at(0x3041).fullwidth);
    // Index 60 is SimSun, and U+4E2D is a common Chinese ideograph.
    EXPECT_FLOAT_EQ(faces()[60].metrics.at(0x4E2D).horz, 72.0f);
    // A symbol face lists the codes of its own encoding from U+F020.
    EXPECT_GE(faces()[64].unicode_start, 0xF020u);
    // Symbol fonts place their one-byte codes at U+F000 plus the code, so U+F061 is code 0x61,
    // just as U+F020 is code 0x20.
    EXPECT_TRUE(faces()[64].metrics.count(0xF061));
}

TEST_F(FontDataBaseTest, LoadingTwiceAddsNothingAndClearingLoadsAgain)
{
    // The second load must notice that the faces are there; otherwise the count would be 146.
    // Clearing has to undo that state as well as empty the list, or the last load would leave the
    // database empty.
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
    // In turn: an empty list, an object where the array belongs, a text cut short, a root that is
    // not an object, a missing member, no text at all, and text after the end of the JSON. Since
    // the fixture has emptied the database, any face found here came from the text.
    for (const char* text : {"{\"font_info\":[]}", "{\"font_info\":{}}", "{\"font_info\":[", "[]", "{}", "",
                             "{\"font_info\":[]} trailing"}) {
        SCOPED_TRACE(text);
        FontDataBase::get_instance().load_font_info(text);
        EXPECT_TRUE(faces().empty());
    }
    // A null text is not a request for the built-in faces: the list stays empty, unlike after a
    // call without an argument.
    FontDataBase::get_instance().load_font_info(nullptr);
    EXPECT_TRUE(faces().empty());
}

TEST_F(FontDataBaseTest, MembersReadAsTheSchemaSays)
{
    // The first face combines values that are easy to misread: flags that are not booleans, nine
    // panose numbers instead of ten, a repeated code point and overlapping ranges, one of them
    // empty. The second leaves out most members to show the defaults.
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
    // The references below need both faces to exist, so a wrong count ends the test here.
    ASSERT_EQ(faces().size(), 2u);
    const FontInfo& one = faces()[0];
    EXPECT_EQ(one.family_name, "One");
    EXPECT_EQ(one.unicode_start, 65u);
    EXPECT_EQ(one.unicode_end, 90u);
    const uint8_t panose[10] = {2, 11, 6, 4, 2, 2, 2, 2, 2, 0};
    // The text gives nine panose numbers; the tenth must come out as 0, not as an uninitialized
    // byte.
    EXPECT_TRUE(std::equal(panose, panose + 10, one.panose));
    // The member in the text is a negation, so a literal true there turns true_type off.
    EXPECT_FALSE(one.true_type);
    EXPECT_FALSE(one.symbol);  // only the literal true counts
    EXPECT_TRUE(one.fixed_width);
    // The largest 32-bit value does not fit a signed int, so these words have to be read as
    // unsigned.
    EXPECT_EQ(one.unicode_range[3], 4294967295u);
    EXPECT_EQ(one.code_page_range[0], 511u);
    EXPECT_EQ(one.code_page_range[1], 7u);
    EXPECT_TRUE(one.bold);
    EXPECT_FALSE(one.italic);
    // The text has no language member; the reader works the language out from the other data of
    // the face.
    EXPECT_EQ(one.language, nimbra::base::kFontWestern);
    // The first entry for a code point wins; single entries before ranges, earlier ranges
    // before later ones; a range ends before its end.
    EXPECT_EQ(one.metrics.size(), 6u);
    // Code point 65 takes its first single entry, 10, and not 99 or 1. The first range supplies 66
    // to 68 and stops before 69. The second one would start at 68 but adds only 69, because 70
    // already has the single entry 30.25 and 71 is its excluded end. That makes the six code
    // points 65 to 70.
    EXPECT_FLOAT_EQ(one.metrics.at(65).horz, 10);
    EXPECT_TRUE(one.metrics.at(65).fullwidth);
    EXPECT_FLOAT_EQ(one.metrics.at(66).horz, 20);
    EXPECT_FLOAT_EQ(one.metrics.at(68).horz, 20);
    EXPECT_FLOAT_EQ(one.metrics.at(69).horz, 40);
    EXPECT_FLOAT_EQ(one.metrics.at(70).horz, 30.25f);
    EXPECT_FALSE(one.metrics.count(71));

    const FontInfo& gulim = faces()[1];
    // The flag is the string "true" here, not the literal, so it does not count and the face stays
    // TrueType.
    EXPECT_TRUE(gulim.true_type);
    // The signature has no code pages, and missing ones read as zero.
    EXPECT_EQ(gulim.code_page_range[0], 0u);
    EXPECT_EQ(gulim.code_page_range[1], 0u);
    EXPECT_FLOAT_EQ(gulim.font_size, 0);
    // Only the names in this entry can point to Korean: its panose and Unicode ranges are zero and
    // its code pages are absent.
    EXPECT_EQ(gulim.language, nimbra::base::kFontKorean);
    EXPECT_TRUE(gulim.metrics.empty());
}

// Copying a database face onto a page's font brings the family, style and metrics, but has to
// leave alone what belongs to the page, such as its size, scale, PDF name and measured widths.
TEST_F(FontDataBaseTest, AttributeCopyTakesTheFaceAndKeepsThePagesOwn)
{
    FontDataBase::get_instance().load_font_info();
    // A reference into the live list, valid here because nothing is loaded or cleared until the
    // test ends.
    const FontInfo& arial_bold = faces()[1];
    FontInfo page;
    page.horz_scale = 90;
    // Different from the database's 72, so a copy that overwrote the size would show up below.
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
    // Copying a font onto itself must not lose data, as it would if the target were emptied before
    // the source was read.
    page.attribute_copy(page);
    EXPECT_EQ(page.family_name, "Arial");
}

// A face's advances as one map entry a code point: single entries first, then each range code
// point by code point, the first entry for a code point winning.
std::unordered_map<uint32_t, CharMetrics> expanded(const rapidjson::Value& face)
{
    // Narrows each number from double to float, because the comparison with the loaded metrics is
    // exact and would fail on a value kept as double.
    auto metrics_of = [](const rapidjson::Value& e) {
        return CharMetrics{(float)e["horz"].GetDouble(), (float)e["vert"].GetDouble(), e["fullwidth"].IsTrue()};
    };
    // try_emplace leaves an existing entry as it is, so the order of the two loops alone decides
    // which entry wins.
    std::unordered_map<uint32_t, CharMetrics> map;
    for (const auto& e : face["metrics_data"].GetArray())
        map.try_emplace(e["unicode"].GetUint(), metrics_of(e));
    // Read as signed because a range may start below zero; the cast then wraps, so -2 becomes
    // 4294967294. The end is excluded, and a range whose end equals its start adds nothing.
    for (const auto& e : face["range_metrics_data"].GetArray())
        for (int32_t code = e["start_unicode"].GetInt(); code < e["end_unicode"].GetInt(); ++code)
            map.try_emplace((uint32_t)code, metrics_of(e));
    return map;
}

// Accepts the pointer that find returns, so a code point that was not found compares as different.
// The floats are compared exactly, with no tolerance.
bool same(const CharMetrics* a, const CharMetrics& b)
{
    return a && a->horz == b.horz && a->vert == b.vert && a->fullwidth == b.fullwidth;
}

// Checks the run-based lookup against a plain map built separately from the same JSON text.
// Checking beside each run catches one that is a code point too long or too short. There, first -
// 1 and last + 1 may wrap around, which is well defined for unsigned values and asks the same
// question of both sides.
TEST_F(FontDataBaseTest, EveryLookupMatchesTheFaceExpandedCodePointByCodePoint)
{
    FontDataBase::get_instance().load_font_info();
    rapidjson::Document document;
    document.Parse(orlo_font_data_base_text);
    // Refers into document, which therefore has to stay alive through the loop.
    const auto& list = document["font_info"];
    // Entry i is paired with face i, which works only if the loader keeps the order of the text
    // and skips no face.
    ASSERT_EQ(list.Size(), faces().size());
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        SCOPED_TRACE(faces()[i].family_name);
        const FaceMetrics& metrics = faces()[i].metrics;
        const auto map = expanded(list[i]);
        // With equal sizes, finding each map entry below also means that the face holds no extra
        // code points.
        ASSERT_EQ(metrics.size(), map.size());
        for (const auto& [code, m] : map)
            ASSERT_TRUE(same(metrics.find(code), m)) << code;
        // Just outside every run: present exactly when the map has the code point.
        for (const FaceMetrics::Run& run : metrics.runs())
            for (uint32_t code : {run.first - 1, run.last + 1})
                ASSERT_EQ(metrics.count(code), map.count(code)) << code;
    }
}

// Fixed values at places where a lookup could be off by one: the first and last code point of a
// range and their neighbours outside it.
TEST_F(FontDataBaseTest, BuiltInAdvancesAtRangeEndsAndOutside)
{
    struct Row {
        size_t face;
        uint32_t code;
        // Empty means that the face has no metrics for this code point.
        std::optional<CharMetrics> metrics;
    };
    // The face column is the index in the built-in list. Ends are excluded in the JSON text, so
    // ideographs listed as 19968 up to 40870 have 40869 as their last code point. Symbol's ten
    // digits, 61488 to 61497, share the advance 36 while both neighbours have 20.02, so a range
    // that is one too long or too short is noticed. The last two rows ask for the highest Unicode
    // code point and the highest 32-bit value.
    const Row rows[] = {
        {0, 31, std::nullopt},                       // Arial, below its first code point
        {0, 32, CharMetrics{20.0f, 67.57f, false}},  // its first
        {0, 767, CharMetrics{23.98f, 67.57f, false}},
        {0, 768, CharMetrics{0.0f, 67.57f, false}},  // the combining marks' range, first and last
        {0, 879, CharMetrics{0.0f, 67.57f, false}},
        {0, 880, std::nullopt},
        {0, 65532, CharMetrics{72.0f, 67.57f, true}},
        {0, 65533, std::nullopt},
        {42, 19967, std::nullopt},  // Meiryo's ideographs, 19968 up to 40870
        {42, 19968, CharMetrics{72.0f, 72.28f, true}},
        {42, 40869, CharMetrics{72.0f, 72.28f, true}},
        {42, 40870, std::nullopt},
        {42, 66639, CharMetrics{43.03f, 72.28f, false}},
        {64, 61487, CharMetrics{20.02f, 93.82f, false}},  // Symbol's digits between single entries
        {64, 61488, CharMetrics{36.0f, 93.82f, false}},
        {64, 61497, CharMetrics{36.0f, 93.82f, false}},
        {64, 61498, CharMetrics{20.02f, 93.82f, false}},
        {23, 255, CharMetrics{36.0f, 72.0f, false}},  // Consolas
        {23, 256, std::nullopt},
        {23, 0x10FFFF, std::nullopt},
        {23, UINT32_MAX, std::nullopt},
    };
    FontDataBase::get_instance().load_font_info();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.face) + " U+" + std::to_string(row.code));
        const CharMetrics* found = faces()[row.face].metrics.find(row.code);
        if (!row.metrics) {
            EXPECT_FALSE(found);
            // For a missing code point find returns null, while at throws. The cast to void marks
            // the unused result as intended.
            EXPECT_THROW((void)faces()[row.face].metrics.at(row.code), std::out_of_range);
            continue;
        }
        // The pointer is dereferenced next, so a missing entry must end the test here.
        ASSERT_TRUE(found);
        EXPECT_FLOAT_EQ(found->horz, row.metrics->horz);
        EXPECT_FLOAT_EQ(found->vert, row.metrics->vert);
        EXPECT_EQ(found->fullwidth, row.metrics->fullwidth);
    }
}

// Negative code points wrap to the top of the unsigned range, so a range that crosses zero covers
// both ends of the code space and cannot be stored as one run with first not above last.
TEST_F(FontDataBaseTest, RangesBelowZeroKeepTheirUnsignedCodePoints)
{
    // -2 up to 2 gives -2, -1, 0 and 1; -9 up to -7 gives -9 and -8. That makes six code points,
    // with -1 found as UINT32_MAX and -9 as UINT32_MAX - 8.
    FontDataBase::get_instance().load_font_info(R"({"font_info":[{"family_name":"Wrap","normalize_name":"wrap",
       "range_metrics_data":[{"start_unicode":-2,"end_unicode":2,"horz":5,"vert":6,"fullwidth":false},
                             {"start_unicode":-9,"end_unicode":-7,"horz":7,"vert":8,"fullwidth":false}]}]})");
    ASSERT_EQ(faces().size(), 1u);
    const FaceMetrics& metrics = faces()[0].metrics;
    EXPECT_EQ(metrics.size(), 6u);
    for (uint32_t code : {UINT32_MAX - 1, UINT32_MAX, 0u, 1u})
        EXPECT_TRUE(same(metrics.find(code), {5, 6, false})) << code;
    for (uint32_t code : {UINT32_MAX - 8, UINT32_MAX - 7})
        EXPECT_TRUE(same(metrics.find(code), {7, 8, false})) << code;
    // The neighbours must stay absent: 2 and -7 are the excluded ends, while -3 and -10 lie just
    // before the starts.
    for (uint32_t code : {2u, UINT32_MAX - 2, UINT32_MAX - 6, UINT32_MAX - 9})
        EXPECT_FALSE(metrics.find(code)) << code;
}

// Builds metrics directly from runs. Unlike the ranges in the JSON text, a run includes its last
// code point, so 10 to 19 counts ten.
TEST(FaceMetricsTest, EarlierRunsWinAndLookupsFindTheirRun)
{
    const CharMetrics a{1, 10, false}, b{2, 20, true}, c{3, 30, false};
    struct Case {
        const char* name;
        std::vector<FaceMetrics::Run> listed;
        // Where listed runs overlap, the one listed first wins, whatever its position in the code
        // space.
        size_t size;
        // Code points to look up, each with the metrics expected there, or empty if it must not be
        // found.
        std::vector<std::pair<uint32_t, std::optional<CharMetrics>>> probes;
    };
    // An earlier run cuts a later one: with 12 to 14 listed before 10 to 19, the longer run keeps
    // 10 to 11 and 15 to 19, and the size stays 10. For 10 to 15 followed by 13 to 20, the second
    // keeps only 16 to 20, so 6 + 5 = 11. A run with its first above its last is dropped. The last
    // case ends at UINT32_MAX, where adding one to reach the next code point would wrap to 0.
    const Case cases[] = {
        {"none", {}, 0, {{0, std::nullopt}, {UINT32_MAX, std::nullopt}}},
        {"one run", {{10, 19, a}}, 10, {{9, std::nullopt}, {10, a}, {19, a}, {20, std::nullopt}}},
        {"later run inside an earlier one", {{10, 19, a}, {12, 14, b}}, 10, {{12, a}, {14, a}, {19, a}}},
        {"earlier run inside a later one",
         {{12, 14, b}, {10, 19, a}},
         10,
         {{11, a}, {12, b}, {14, b}, {15, a}, {19, a}}},
        {"overlapping ends", {{10, 15, a}, {13, 20, b}}, 11, {{15, a}, {16, b}, {20, b}, {21, std::nullopt}}},
        {"listed out of order with a gap", {{30, 31, c}, {10, 11, a}}, 4, {{11, a}, {12, std::nullopt}, {30, c}}},
        {"the same code point twice", {{7, 7, b}, {7, 7, a}}, 1, {{7, b}}},
        {"reversed runs left out", {{5, 4, a}, {4, 4, c}}, 1, {{4, c}, {5, std::nullopt}}},
        {"the ends of the code space",
         {{UINT32_MAX - 1, UINT32_MAX, a}, {0, 0, b}},
         3,
         {{0, b}, {1, std::nullopt}, {UINT32_MAX, a}, {UINT32_MAX - 2, std::nullopt}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const FaceMetrics metrics(k.listed);
        // The size counts distinct code points, not runs, so overlaps count once.
        EXPECT_EQ(metrics.size(), k.size);
        EXPECT_EQ(metrics.empty(), k.size == 0);
        for (const auto& [code, expected] : k.probes) {
            SCOPED_TRACE(code);
            if (expected)
                EXPECT_TRUE(same(metrics.find(code), *expected));
            else
                EXPECT_FALSE(metrics.find(code));
        }
    }
}

// Setting one code point inside a longer run has to split the run and leave the metrics of its
// neighbours as they were.
TEST(FaceMetricsTest, SettingACodePointReplacesOnlyIt)
{
    const CharMetrics a{1, 10, false}, b{2, 20, true};
    FaceMetrics metrics({{10, 12, a}});
    // The order matters: 11 splits the run from 10 to 12 in the middle, 10 and 12 then replace the
    // single code points left over, 20 is new and lies apart, and the second 11 meets an entry
    // that was already set.
    for (uint32_t code : {11u, 10u, 12u, 20u, 11u}) {
        SCOPED_TRACE(code);
        metrics.set(code, b);
        EXPECT_TRUE(same(metrics.find(code), b));
    }
    // 10, 11, 12 and 20: replacing a code point must not count it twice.
    EXPECT_EQ(metrics.size(), 4u);
    // Adding 20 must not fill the gap that starts after 12.
    EXPECT_FALSE(metrics.find(13));
    EXPECT_FALSE(metrics.find(19));
    // After the split and the insertion the runs must still ascend by code point; this fails where
    // a run ends before the start of the one in front of it.
    EXPECT_TRUE(std::is_sorted(metrics.runs().begin(), metrics.runs().end(),
                               [](const auto& x, const auto& y) { return x.last < y.first; }));
}

}  // namespace
}  // namespace orlo::test
