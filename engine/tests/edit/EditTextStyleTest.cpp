// Restyling ranges of a block, across sections, and putting recorded values back.
#include "EditFixtures.h"

#include <gtest/gtest.h>

namespace {

using P = VTQPDFEditCharPlace;
using Block = VTQPDFEditTextBlock;
using Style = VTQPDFEditTextStyle;

const _VTQ_RECT kFrame{0, 0, 300, 300};
// "bc" of the first section, all of "def", "gh" of the last.
const VTQPDFEditCharRange kAcross{{0, 0, 0, 0}, {2, 0, 0, 1}};

// Each test gets a sheet with two fonts and a block of three three-letter sections. A place's
// char_index names the character before the caret, so a range starts after its begin character and
// -1 stands before the first one. That is why kAcross leaves out "a" but takes in "h".
class StyleTest : public ::testing::Test {
protected:
    // Styles name these fonts by position, 0 or 1, while the closing 11 and 12 are the numbers
    // GetFontIndexArray reports. Widths of 500 and 600 make a character 5 or 6 units wide at 10
    // points.
    StyleTest() : fx({{"Plain", u"", 500, 800, -200, false, false, 11}, {"Heavy-Bold", u"", 600, 800, -200, true, false, 12}}) {}
    // Replaces the block alone. The sheet in fx lives on, so tests that call this again in a loop
    // keep the styles added by earlier cases.
    void SetUp() override { block = fx.block({u"abc", u"def", u"ghi"}, kFrame); }

    const VTQTextChar& at(int32_t s, int32_t c) const { return block->GetSeciont(s)->chars[(size_t)c]; }
    // Looks the style up through the character's current index, so a setter that moves the
    // character to another style is seen here.
    const Style& styleAt(int32_t s, int32_t c) const { return fx.sheet->GetTextStyle(at(s, c).style_index); }
    // For every character: whether the range covers it.
    static bool covered(int32_t s, int32_t c) { return (s == 0 && c >= 1) || s == 1 || (s == 2 && c <= 1); }

    EditFixture fx;
    std::shared_ptr<Block> block;
};

TEST_F(StyleTest, EverySetterChangesExactlyTheRangeAcrossSections)
{
    // The lambdas capture nothing, which lets them convert to plain function pointers. The style
    // index case therefore reaches the sheet through the block rather than through fx.
    struct Case {
        const char* what;
        void (*apply)(Block&, const VTQPDFEditCharRange&);
        bool (*changed)(const Style&);
    } cases[] = {
        {"size", [](Block& b, const VTQPDFEditCharRange& r) { b.SetCharsFontSize(r, 14); }, [](const Style& s) { return s.font_size == 14; }},
        {"add size", [](Block& b, const VTQPDFEditCharRange& r) { b.AddCharsFontSize(r, 2); }, [](const Style& s) { return s.font_size == 12; }},
        {"colour", [](Block& b, const VTQPDFEditCharRange& r) { b.SetCharsFontColor(r, 255, 10, 20); },
         [](const Style& s) { return s.color_red == 255 && s.color_green == 10 && s.color_blue == 20; }},
        {"transparency", [](Block& b, const VTQPDFEditCharRange& r) { b.SetCharsFontTransparency(r, 0.5f); },
         [](const Style& s) { return s.transparency == 0.5f; }},
        {"rendering mode", [](Block& b, const VTQPDFEditCharRange& r) { b.SetCharsFontRenderingMode(r, 1); },
         [](const Style& s) { return s.render_mode == 1; }},
        {"stroke width", [](Block& b, const VTQPDFEditCharRange& r) { b.SetCharsFontStrokeWidth(r, 3); },
         [](const Style& s) { return s.stroke_width == 3; }},
        {"italic", [](Block& b, const VTQPDFEditCharRange& r) { b.SetCharsFontItalic(r); }, [](const Style& s) { return s.italic; }},
        {"bold", [](Block& b, const VTQPDFEditCharRange& r) { b.SetCharsFontBold(r); },
         [](const Style& s) { return s.bold && s.render_mode == 2 && std::fabs(s.stroke_width - 0.286f) < 1e-6; }},
        {"style index", [](Block& b, const VTQPDFEditCharRange& r) { b.SetCharsStyle(r, b.GetSheet()->AddTextStyle(Style{1, 9}), false); },
         [](const Style& s) { return s.font_index == 1 && s.font_size == 9; }},
    };
    for (const Case& c : cases) {
        // A fresh block keeps cases apart: "add size" expects 10 + 2 = 12 and would get 16 if the
        // 14 points of the case before it were still there.
        SetUp();
        c.apply(*block, kAcross);
        // Comparing for equality checks both directions: covered characters must satisfy the
        // predicate, and "a" and "i" must not.
        for (int32_t s = 0; s < 3; ++s)
            for (int32_t i = 0; i < 3; ++i)
                EXPECT_EQ(c.changed(styleAt(s, i)), covered(s, i)) << c.what << " at " << s << "," << i;
    }
}

TEST_F(StyleTest, ListFormsPutTheOldValuesBackExactly)
{
    // Nine different values, three for each section, so a value put back on the wrong character
    // shows up.
    std::vector<float> spacing = {0.5f, 1.25f, -2.0f, 3.0f, 0.75f, 4.5f, 7.0f, 8.0f, 9.0f};
    for (int32_t s = 0; s < 3; ++s)
        for (int32_t i = 0; i < 3; ++i)
            block->GetSeciont(s)->chars[(size_t)i].character_spacing = spacing[(size_t)(s * 3 + i)];
    // Records the style index rather than the style's contents, so a restore has to return to the
    // same sheet entry and not merely to an equal look. Width is included because it depends on
    // the font size.
    auto snapshot = [&] {
        std::vector<std::tuple<int32_t, float, float, int32_t>> out;
        for (int32_t s = 0; s < 3; ++s)
            for (const VTQTextChar& ch : block->GetSeciont(s)->chars)
                out.emplace_back(ch.style_index, ch.width, ch.character_spacing, ch.script);
        return out;
    };
    const auto before = snapshot();

    // Styles and scripts are recorded as one inner list per section, whereas spacing below is a
    // single flat list running across the sections.
    std::vector<std::vector<int32_t>> styles, scripts;
    block->GetCharsStyle(kAcross, styles);
    block->GetScriptArrays(kAcross, scripts);
    std::vector<float> spaces = block->GetCharacterSpacingList(kAcross);
    ASSERT_EQ(styles.size(), 3u);

    block->SetCharsFontSize(kAcross, 30);
    block->SetCharsStyle(kAcross, styles, true);
    EXPECT_EQ(snapshot(), before) << "styles";

    // A script also shrinks the font, 10 * 0.66 = 6.6, so putting the scripts back has to restore
    // the style index as well.
    block->SetTextScript(kAcross, 1);
    EXPECT_EQ(at(1, 0).script, 1);
    EXPECT_FLOAT_EQ(styleAt(1, 0).font_size, 6.6f);
    block->SetScriptArrays(kAcross, scripts);
    EXPECT_EQ(snapshot(), before) << "scripts";

    block->SetCharacterSpacing(kAcross, 2.5f);
    EXPECT_FLOAT_EQ(at(1, 1).character_spacing, 2.5f);
    block->SetCharacterSpacing(kAcross, spaces);
    EXPECT_EQ(snapshot(), before) << "spacing";

    // A short list stops at its end.
    block->SetCharacterSpacing(kAcross, std::vector<float>{9.5f});
    // The single value goes to "b", the first covered character. "c" is covered too but keeps its
    // -2.
    EXPECT_FLOAT_EQ(at(0, 1).character_spacing, 9.5f);
    EXPECT_FLOAT_EQ(at(0, 2).character_spacing, spacing[2]);
}

TEST_F(StyleTest, BoldAndItalicAnswers)
{
    // The answer tells a first application from a repeated one.
    EXPECT_TRUE(block->SetCharsFontBold(kAcross));
    EXPECT_FALSE(block->SetCharsFontBold(kAcross));  // already bold everywhere
    EXPECT_TRUE(block->ClearCharsFontBold(kAcross));
    EXPECT_EQ(styleAt(1, 1).render_mode, 0);
    EXPECT_FALSE(styleAt(1, 1).bold);

    // A font with a bold face is made bold without stroking.
    block->SetCharsStyle(kAcross, fx.sheet->AddTextStyle(Style{1, 10}), false);
    // False does not mean the text isn't bold: the face itself supplies the weight, so the mode is
    // -1 and not the fill-and-stroke mode 2.
    EXPECT_FALSE(block->SetCharsFontBold(kAcross));
    EXPECT_TRUE(styleAt(1, 1).bold);
    EXPECT_EQ(styleAt(1, 1).render_mode, -1);
    // Weight that comes from the face can't be cleared, so the call answers false and the style
    // still reads bold.
    EXPECT_FALSE(block->ClearCharsFontBold(kAcross));
    EXPECT_TRUE(styleAt(1, 1).bold);

    // Mode 2 leaves bold text's mode; mode 0 changes it.
    block->SetCharsFontRenderingMode(kAcross, 2);
    EXPECT_EQ(styleAt(1, 1).render_mode, 0);

    EXPECT_TRUE(block->SetCharsFontItalic(kAcross));
    EXPECT_TRUE(block->ClearCharsFontItalic(kAcross));
    EXPECT_FALSE(styleAt(1, 1).italic);
}

TEST_F(StyleTest, SharedStylesAndTheFirstStyle)
{
    // Starting at -1 takes in "a" as well. Both characters must end on one shared style, and the
    // section's first_style has to follow its first character.
    block->SetCharsFontColor({{0, 0, 0, -1}, {0, 0, 0, 1}}, 1, 2, 3);
    EXPECT_EQ(at(0, 0).style_index, at(0, 1).style_index);
    EXPECT_EQ(block->GetSeciont(0)->first_style, at(0, 0).style_index);
    // Unlike the colour setter, assigning a style index leaves first_style alone, even when the
    // range covers the whole section.
    int32_t before = block->GetSeciont(1)->first_style;
    block->SetCharsStyle({{1, 0, 0, -1}, {1, 0, 0, 2}}, fx.sheet->AddTextStyle(Style{0, 33}), false);
    EXPECT_EQ(block->GetSeciont(1)->first_style, before);
}

TEST_F(StyleTest, SizesAreClampedAndKeepWordSpacing)
{
    // 10 - 50 would give -40; the size stops at 1.
    block->AddCharsFontSize(kAcross, -50);
    EXPECT_FLOAT_EQ(styleAt(1, 0).font_size, 1.0f);

    // From size 0 there is no ratio of new to old size to scale word space by, so the 2 has to
    // come through unchanged.
    Style zero{0, 0};
    zero.word_space = 2;
    int32_t z = fx.sheet->AddTextStyle(zero);
    block->SetCharsStyle(kAcross, z, false);
    // Characters carry a word space of their own beside the style's, so both are set to 2.
    for (VTQTextChar& ch : block->GetSeciont(1)->chars)
        ch.word_space = 2;
    block->SetCharsFontSize(kAcross, 12);
    EXPECT_FLOAT_EQ(styleAt(1, 0).font_size, 12);
    EXPECT_FLOAT_EQ(styleAt(1, 0).word_space, 2);
}

TEST_F(StyleTest, TypingAfterARestyledSelectionContinuesIt)
{
    block->SetCharsFontSize(kAcross, 18);
    // The new character lands after "h" at index 2 and takes the 18 points of the character before
    // it, not the 10 of the "i" it pushes along.
    P after = block->InsertChar(kAcross.end_pos, u'x', kCharsetANSI, nullptr);
    EXPECT_EQ(after.char_index, 2);
    EXPECT_FLOAT_EQ(styleAt(2, 2).font_size, 18);
}

TEST_F(StyleTest, CommonSpacingWalksFromTheLastSection)
{
    // Spacings that differ by 0.005 count as equal and the last section's value is returned, hence
    // 1.005 and not 1. A real difference gives -1000, meaning no common value.
    struct Case {
        float values[3];
        bool lastEmpty;
        float expected;
    } cases[] = {
        {{1, 1, 1.005f}, false, 1.005f},
        {{1, 2, 1}, false, -1000},
        {{1, 1, 0}, true, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int32_t s = 0; s < 3; ++s)
            for (VTQTextChar& ch : block->GetSeciont(s)->chars)
                ch.character_spacing = c.values[s];
        VTQPDFEditCharRange range = kAcross;
        // Ending before the first character of the last section covers nothing there, so that
        // section's 0 must not spoil the common 1.
        if (c.lastEmpty)
            range.end_pos = {2, 0, 0, -1};
        EXPECT_FLOAT_EQ(block->GetCharacterSpacing(range), c.expected);
    }
    // Within one section the last character's value is likewise the answer. The tolerance lies
    // between 0.005, which passes, and 0.02, which gives -1000.
    VTQPDFEditTextSection& s = *block->GetSeciont(1);
    s.chars[0].character_spacing = 1.0f;
    s.chars[1].character_spacing = 1.005f;
    s.chars[2].character_spacing = 1.0f;
    EXPECT_FLOAT_EQ(s.GetCharacterSpacing({{0, 0, 0, 0}, {2, 0, 0, 0}}), 1.0f);
    s.chars[1].character_spacing = 1.02f;
    EXPECT_FLOAT_EQ(s.GetCharacterSpacing({{0, 0, 0, 0}, {2, 0, 0, 0}}), -1000);
    // -10.5 is refused, while -10 is still accepted.
    EXPECT_FALSE(s.SetCharacterSpacing({{0, 0, 0, 0}, {2, 0, 0, 0}}, -10.5f));
    EXPECT_TRUE(s.SetCharacterSpacing({{0, 0, 0, 0}, {2, 0, 0, 0}}, -10.0f));
}

TEST_F(StyleTest, ParagraphSettings)
{
    // The first character gets a width unlike its neighbours' 5, which shows whose width counts.
    // The integer 2 means two such widths, 2 * 6 = 12, while the float 12.9f is a distance taken
    // as it is. Read back in characters, 12.9 / 6 gives 2.
    block->GetSeciont(1)->chars[0].width = 6;
    EXPECT_EQ(block->SetIndentation(P{1, 0, 0, 0}, 2), 1);
    EXPECT_EQ(block->GetSeciont(1)->indentation, 12);
    EXPECT_EQ(block->SetIndentation(P{1, 0, 0, 0}, 12.9f), 1);
    EXPECT_FLOAT_EQ(block->GetIndentationWithDistance(P{1, 0, 0, 0}), 12.9f);
    EXPECT_EQ(block->GetIndentation(P{1, 0, 0, 0}), 2);
    // Section 8 does not exist in this block; reading and setting both answer 0.
    EXPECT_EQ(block->GetIndentation(P{8, 0, 0, 0}), 0);
    EXPECT_EQ(block->SetIndentation(P{8, 0, 0, 0}, 2), 0);

    block->SetLineLeading(P{2, 0, 0, 0}, 1.75f, true);
    EXPECT_FLOAT_EQ(block->GetSeciont(2)->line_leading, 1.75f);
    EXPECT_TRUE(block->GetSeciont(2)->leading_flag);

    block->SetBlockAligning(VTQPDFEditTextSection::AlignRight);
    for (int32_t s = 0; s < 3; ++s)
        EXPECT_EQ(block->GetSectionAligningType(P{s, 0, 0, -1}), VTQPDFEditTextSection::AlignRight);
    block->SetSectionAligning(P{1, 0, 0, -1}, VTQPDFEditTextSection::AlignCenter);
    EXPECT_EQ(block->GetSectionAligningType(P{1, 0, 0, -1}), VTQPDFEditTextSection::AlignCenter);
    EXPECT_TRUE(block->GetSeciont(1)->modified);
}

TEST_F(StyleTest, FontRemappingAndFontsInUse)
{
    int32_t heavy = fx.sheet->AddTextStyle(Style{1, 10});
    // The list holds one entry per covered character, and -1 leaves that character's style as it
    // was.
    block->UpdateFontFromRange({{1, 0, 0, -1}, {1, 0, 0, 2}}, {heavy, -1, heavy});
    EXPECT_EQ(at(1, 0).style_index, heavy);
    EXPECT_EQ(at(1, 1).style_index, 0);
    EXPECT_EQ(at(1, 2).style_index, heavy);
    // Remapping measures the character again in the new font: 600 / 1000 * 10 = 6, where the plain
    // font gave 5.
    EXPECT_FLOAT_EQ(at(1, 0).width, 6.0f);
    EXPECT_EQ(at(0, 2).style_index, 0);

    fx.arrange(*block);
    EXPECT_EQ(block->GetFontIndexArray(), (std::vector<int32_t>{11, 12}));
}

}  // namespace
