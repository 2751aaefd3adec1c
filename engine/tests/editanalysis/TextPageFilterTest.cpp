/*
 * Small PDFs are built from content streams and read through Filter_TextPage, and the characters
 * that come out are compared with what was painted. The reader offers two views: a character list,
 * with type, code, boxes and text object, and a plain text, with TextIndex leading from the first
 * to the second. Ligatures, replacement text, direction, control characters and doubled text are
 * where the list differs from the painted glyphs. One test holds the list against the engine's own
 * text page. The readers are built on a raw pointer to the page, so each test keeps the analysed
 * page alive in a local.
 */
#include "AnalysisFixtures.h"
#include "TextFixtures.h"

#include "core/page/VTQPDFTextPage.h"
#include "edit/Filter_TextPage.h"

#include <gtest/gtest.h>

using namespace orlo::test;

namespace {

// This walks the character list and not Text(), so control characters and generated line ends are
// included.
std::u32string textOf(const Filter_TextPage& page)
{
    std::u32string out;
    for (int i = 0; i < page.CountChars(); ++i)
        out += (char32_t)page.GetCharInfo((size_t)i).unicode;
    return out;
}

TEST(TextPageFilterTest, ActualTextCharactersCarryTheFontsCodes)
{
    FixtureFolder folder;
    // The painted glyphs are X and Y, while the replacement text says "fi" and, in UTF-16 with a
    // byte order mark, U+4E00. A reader that ignored ActualText would give the painted letters.
    auto pdf = makeTextPdf(folder, "actual.pdf",
                           "/Span <</ActualText (fi)>> BDC BT /F1 12 Tf 50 700 Td (X) Tj ET EMC\n"
                           "/Span <</ActualText <FEFF4E00>>> BDC BT /F1 12 Tf 50 600 Td (Y) Tj ET EMC\n");
    auto page = analysePage(pdf, false);
    Filter_TextPage text(page->page.get(), false);
    // The list is f, i, CR, LF, U+4E00 at 0 to 4; the ASSERT keeps the fixed indices below within
    // it.
    ASSERT_EQ(textOf(text), U"fi\r\n\u4E00");
    const auto& f = text.GetCharInfo(0);
    EXPECT_EQ(f.charType, VTQAnalyserCharInfo::Piece);
    // 102 and 105 are the codes of f and i, not the 88 of the painted X. U+4E00 has no code in
    // this font and gets kNoCode.
    EXPECT_EQ(f.charCode, 102u);
    EXPECT_EQ(text.GetCharInfo(1).charCode, 105u);
    EXPECT_EQ(text.GetCharInfo(4).charCode, VTQAnalyserCharInfo::kNoCode);
    EXPECT_TRUE(f.textObject);
    // Generated line ends have no object and empty boxes at their origin.
    const auto& cr = text.GetCharInfo(2);
    EXPECT_EQ(cr.charType, VTQAnalyserCharInfo::Generated);
    EXPECT_FALSE(cr.textObject);
    EXPECT_EQ(cr.looseCharBox.x0, cr.looseCharBox.x1);
}

TEST(TextPageFilterTest, LigaturesComeApartIntoPiecesOfOneCharacter)
{
    FixtureFolder folder;
    // Glyph 1 stands for the single character U+FB03, the ffi ligature, and glyph 2 for x.
    auto pdf = makeCidPdf(folder, "ffi.pdf", "Identity-H", "BT /F1 12 Tf 50 100 Td <00010002> Tj ET", {{1, 0xFB03}, {2, 'x'}});
    auto page = analysePage(pdf, false);
    Filter_TextPage text(page->page.get(), false);
    ASSERT_EQ(textOf(text), U"ffix");
    for (int i = 0; i < 3; ++i) {
        const auto& piece = text.GetCharInfo((size_t)i);
        EXPECT_EQ(piece.charType, VTQAnalyserCharInfo::Piece);
        // The pieces share the glyph's code, origin and right edge. The box is not divided in
        // three, so code that measures text must not add up the widths of pieces.
        EXPECT_EQ(piece.charCode, 1u);
        EXPECT_EQ(piece.origin.x, text.GetCharInfo(0).origin.x);
        EXPECT_EQ(piece.charBox.x1, text.GetCharInfo(0).charBox.x1);
    }
}

// One object of glyphs 1, 2, ... painted left to right, each glyph's character as given.
struct DirectionCase {
    const char* name;
    std::vector<int> unicodes;
    // The cases show this matters only when no glyph has a direction of its own: it turns the lone
    // bracket but leaves the Latin and Arabic rows as they are.
    bool documentRightToLeft;
    std::u32string list;   // the characters in list order
    // Each digit is the numeric charType: 4 for a piece of a ligature, 0 for the other characters
    // here. In "04400" the two 4s are the lam and alef that came from one glyph.
    std::string types;     // their types, one digit each
    std::u32string text;   // the text, control characters left out
};

TEST(TextPageFilterTest, RightToLeftRunsAreMirroredAndDecomposedAndControlsLeftOutOfTheText)
{
    // The control rows pin down which codes leave the text: 0x02, 0x93 and 0x98 stay in the list
    // but drop out of Text(), while their neighbours 0x92 and 0x99, and U+FFFD, stay in both.
    const DirectionCase cases[] = {
        // Painted in visual order: the text page turns it round, "(" becomes ")", and the
        // lam-alef ligature comes apart into its two letters.
        {"arabic", {0x0628, '(', 0xFEFB, 0x0627}, false, U"\u0627\u0644\u0627)\u0628", "04400", U"\u0627\u0644\u0627)\u0628"},
        {"arabic in a right-to-left document", {0x0628, '(', 0xFEFB, 0x0627}, true, U"\u0627\u0644\u0627)\u0628", "04400", U"\u0627\u0644\u0627)\u0628"},
        // Left to right nothing is mirrored; only the Latin ligatures come apart.
        {"latin", {'(', 'a', 0xFB01, ')'}, false, U"(afi)", "00440", U"(afi)"},
        {"latin in a right-to-left document", {'(', 'a', 0xFB01, ')'}, true, U"(afi)", "00440", U"(afi)"},
        // A presentation form with one piece is replaced by it and keeps its type.
        {"isolated alef", {0xFE8D}, false, U"\u0627", "0", U"\u0627"},
        // A glyph of no direction runs the document's way.
        {"bracket alone", {'('}, false, U"(", "0", U"("},
        {"bracket alone in a right-to-left document", {'('}, true, U")", "0", U")"},
        {"controls left to right", {'a', 0x02, 0x98, 'b'}, false, U"a\u0002\u0098b", "0000", U"ab"},
        {"a control right to left", {0x0628, 0x93, 0x0627}, false, U"\u0627\u0093\u0628", "000", U"\u0627\u0628"},
        {"no controls", {0xFFFD, 0x92, 0x99}, false, U"\uFFFD\u0092\u0099", "000", U"\uFFFD\u0092\u0099"},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        std::vector<std::pair<int, int>> toUnicode;
        std::string codes;
        for (size_t i = 0; i < c.unicodes.size(); ++i) {
            // Codes start at 1 and take four hex digits, since Identity-H reads two bytes per
            // code. Four glyphs give <0001000200030004>.
            toUnicode.push_back({(int)i + 1, c.unicodes[i]});
            char code[8];
            std::snprintf(code, sizeof code, "%04X", (unsigned)i + 1);
            codes += code;
        }
        auto pdf = makeCidPdf(folder, "direction.pdf", "Identity-H", "BT /F1 12 Tf 50 100 Td <" + codes + "> Tj ET", toUnicode);
        auto page = analysePage(pdf, false);
        Filter_TextPage text(page->page.get(), c.documentRightToLeft);
        EXPECT_EQ(textOf(text), c.list);
        EXPECT_EQ(text.Text(), c.text);
        std::string types;
        // One digit per character works only while the type values stay below 10.
        for (int i = 0; i < text.CountChars(); ++i)
            types += (char)('0' + text.GetCharInfo((size_t)i).charType);
        EXPECT_EQ(types, c.types);
        // Every character points into the text at its own place, or nowhere for a control.
        int32_t next = 0;
        // `next` advances only for characters that are in the text, so the indices must run
        // without gaps or repeats. For a, 0x02, 0x98, b they are 0, negative, negative, 1.
        for (int i = 0; i < text.CountChars(); ++i) {
            int32_t at = text.TextIndex((size_t)i);
            if (at < 0)
                continue;
            EXPECT_EQ(at, next);
            EXPECT_EQ((uint32_t)text.Text()[(size_t)at], text.GetCharInfo((size_t)i).unicode);
            ++next;
        }
    }
}

TEST(TextPageFilterTest, LooseBoxesSpanTheAdvanceAndTheFontsHeight)
{
    FixtureFolder folder;
    auto page = analysePage(makeTextPdf(folder, "loose.pdf", "BT /F1 12 Tf 50 700 Td (xo) Tj ET"), false);
    Filter_TextPage text(page->page.get(), false);
    ASSERT_EQ(text.CountChars(), 2);
    const auto& x = text.GetCharInfo(0);
    // Helvetica's x is 500 thousandths wide.
    EXPECT_NEAR(x.looseCharBox.x0, 50, 0.01);
    // 500 thousandths at 12 points is 6, so the box runs from 50 to 56.
    EXPECT_NEAR(x.looseCharBox.x1, 56, 0.01);
    // The loose box must reach below and above the ink of the letter, as its height comes from the
    // font.
    EXPECT_LT(x.looseCharBox.y0, x.charBox.y0);
    EXPECT_GT(x.looseCharBox.y1, x.charBox.y1);
    // x and o differ in shape but share a font and size, so their loose boxes are equally tall.
    EXPECT_NEAR(text.GetCharInfo(1).looseCharBox.y1 - text.GetCharInfo(1).looseCharBox.y0,
                x.looseCharBox.y1 - x.looseCharBox.y0, 0.01);
}

TEST(TextPageFilterTest, TheEnginesTextPageReadsTheSameCharacters)
{
    FixtureFolder folder;
    auto page = analysePage(makeAnalysisFixture(folder, "two-columns"), false);
    Filter_TextPage filtered(page->page.get(), false);
    VTQPDFTextPage engine(page->page.get());
    // The wrapper is given the engine page's address, so `engine` is declared first and outlives
    // it.
    TextPage_CPDFTextPage wrapped(&engine);
    // The loop indexes both lists with one counter, so it may run only if the lengths agree.
    ASSERT_EQ(wrapped.CountChars(), filtered.CountChars());
    for (int i = 0; i < filtered.CountChars(); ++i) {
        EXPECT_EQ(wrapped.GetCharInfo((size_t)i).unicode, filtered.GetCharInfo((size_t)i).unicode);
        // Both readers work on the same page, so even the text object pointers must be equal, not
        // just the characters.
        EXPECT_EQ(wrapped.GetCharInfo((size_t)i).textObject, filtered.GetCharInfo((size_t)i).textObject);
    }
}

TEST(TextPageFilterTest, AnEmptyPageHasNoCharacters)
{
    FixtureFolder folder;
    // The content is one filled rectangle, so the page has something painted but no text object.
    auto page = analysePage(makeTextPdf(folder, "empty.pdf", "0 0 1 rg 10 10 50 50 re f"), false);
    Filter_TextPage text(page->page.get(), false);
    EXPECT_EQ(text.CountChars(), 0);
    // The same empty result has to come through the wrapper, not only from the reader itself.
    TextPage_FilterTextPage owner(new Filter_TextPage(page->page.get(), false));
    EXPECT_EQ(owner.CountChars(), 0);
}

}  // namespace

namespace {

// The second "Bold" lies 0.3 points from the first and is dropped as a repeat. The third has the
// same letters but stands 100 points lower and is kept, so equal text alone must not count as a
// duplicate.
TEST(TextPageFilterTest, TextDrawnTwiceAsBoldIsReadOnce)
{
    FixtureFolder folder;
    auto page = analysePage(makeTextPdf(folder, "bold.pdf",
                                        "BT /F1 12 Tf 1 0 0 1 50 700 Tm (Bold) Tj ET\n"
                                        "BT /F1 12 Tf 1 0 0 1 50.3 700 Tm (Bold) Tj ET\n"
                                        "BT /F1 12 Tf 1 0 0 1 50 600 Tm (Bold) Tj ET\n"),
                            false);
    Filter_TextPage text(page->page.get(), false);
    EXPECT_EQ(textOf(text), U"Bold\r\nBold");
}

}  // namespace
