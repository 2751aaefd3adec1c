#include "AnalysisFixtures.h"
#include "TextFixtures.h"

#include "core/page/VTQPDFTextPage.h"
#include "edit/Filter_TextPage.h"

#include <gtest/gtest.h>

using namespace orlo::test;

namespace {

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
    auto pdf = makeTextPdf(folder, "actual.pdf",
                           "/Span <</ActualText (fi)>> BDC BT /F1 12 Tf 50 700 Td (X) Tj ET EMC\n"
                           "/Span <</ActualText <FEFF4E00>>> BDC BT /F1 12 Tf 50 600 Td (Y) Tj ET EMC\n");
    auto page = analysePage(pdf, false);
    Filter_TextPage text(page->page.get(), false);
    ASSERT_EQ(textOf(text), U"fi\r\n\u4E00");
    const auto& f = text.GetCharInfo(0);
    EXPECT_EQ(f.charType, VTQAnalyserCharInfo::Piece);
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
    auto pdf = makeCidPdf(folder, "ffi.pdf", "Identity-H", "BT /F1 12 Tf 50 100 Td <00010002> Tj ET", {{1, 0xFB03}, {2, 'x'}});
    auto page = analysePage(pdf, false);
    Filter_TextPage text(page->page.get(), false);
    ASSERT_EQ(textOf(text), U"ffix");
    for (int i = 0; i < 3; ++i) {
        const auto& piece = text.GetCharInfo((size_t)i);
        EXPECT_EQ(piece.charType, VTQAnalyserCharInfo::Piece);
        EXPECT_EQ(piece.charCode, 1u);
        EXPECT_EQ(piece.origin.x, text.GetCharInfo(0).origin.x);
        EXPECT_EQ(piece.charBox.x1, text.GetCharInfo(0).charBox.x1);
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
    EXPECT_NEAR(x.looseCharBox.x1, 56, 0.01);
    EXPECT_LT(x.looseCharBox.y0, x.charBox.y0);
    EXPECT_GT(x.looseCharBox.y1, x.charBox.y1);
    EXPECT_NEAR(text.GetCharInfo(1).looseCharBox.y1 - text.GetCharInfo(1).looseCharBox.y0,
                x.looseCharBox.y1 - x.looseCharBox.y0, 0.01);
}

TEST(TextPageFilterTest, TheEnginesTextPageReadsTheSameCharacters)
{
    FixtureFolder folder;
    auto page = analysePage(makeAnalysisFixture(folder, "two-columns"), false);
    Filter_TextPage filtered(page->page.get(), false);
    VTQPDFTextPage engine(page->page.get());
    TextPage_CPDFTextPage wrapped(&engine);
    ASSERT_EQ(wrapped.CountChars(), filtered.CountChars());
    for (int i = 0; i < filtered.CountChars(); ++i) {
        EXPECT_EQ(wrapped.GetCharInfo((size_t)i).unicode, filtered.GetCharInfo((size_t)i).unicode);
        EXPECT_EQ(wrapped.GetCharInfo((size_t)i).textObject, filtered.GetCharInfo((size_t)i).textObject);
    }
}

TEST(TextPageFilterTest, AnEmptyPageHasNoCharacters)
{
    FixtureFolder folder;
    auto page = analysePage(makeTextPdf(folder, "empty.pdf", "0 0 1 rg 10 10 50 50 re f"), false);
    Filter_TextPage text(page->page.get(), false);
    EXPECT_EQ(text.CountChars(), 0);
    TextPage_FilterTextPage owner(new Filter_TextPage(page->page.get(), false));
    EXPECT_EQ(owner.CountChars(), 0);
}

}  // namespace

namespace {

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
