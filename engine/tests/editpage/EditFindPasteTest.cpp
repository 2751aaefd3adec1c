// Find in edit mode and copying a text area to another page.
#include "EditPageFixtures.h"

#include "core/page/VTQPDFTextPageFind.h"
#include "core/page/VTQTextFold.h"
#include "edit/VTQEditUtf.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "support/LigatureFixture.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace orlo::test;

namespace {

// Each byte becomes one UTF-16 unit with no UTF-8 decoding, so callers must pass plain ASCII.
std::u16string u16(const std::string& s)
{
    return std::u16string(s.begin(), s.end());
}

// The references inside the strings rely on the objects being numbered from 1 in list order: pages
// 3 and 4, their contents 5 and 6, Courier 7, Helvetica 8. Inserting an object means renumbering
// them.
std::filesystem::path makeTwoPages(const FixtureFolder& folder)
{
    std::string first, second = "BT /F1 12 Tf 1 0 0 1 72 700 Tm (A page in another font) Tj ET";
    const char* lines[3] = {"Aardvarks wander over a dry plain", "looking for termites and ants while",
                            "the evening light slowly fades."};
    // Baselines fall at 700, 688 and 676, a pitch of 12 points, which the height check on the find
    // quads relies on.
    for (int i = 0; i < 3; ++i)
        first += "BT /F3 10 Tf 1 0 0 1 50 " + std::to_string(700 - 12 * i) + " Tm (" + lines[i] + ") Tj ET\n";
    // Set far to the right and below, this line forms an area of its own and gives the page a
    // second "termites".
    first += "BT /F3 10 Tf 1 0 0 1 350 400 Tm (more termites here) Tj ET\n";
    return makeRawPdf(folder, "two-pages.pdf",
                      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R /Resources << /Font << /F3 7 0 R >> >> >>",
                       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 6 0 R /Resources << /Font << /F1 8 0 R >> >> >>",
                       streamObject("", first), streamObject("", second),
                       "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>",
                       "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"});
}

// The fonts pdffonts lists for one page.
std::string fontsOfPage(const std::filesystem::path& pdf, int page)
{
    // Page numbers count from 1 here, while VTQPDFPage takes an index from 0. A failed run is
    // reported, yet its output is still returned.
    ToolResult r = runTool({"pdffonts", "-f", std::to_string(page), "-l", std::to_string(page), pdf.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
}

}  // namespace

TEST(EditFindPasteTest, HitsAreAreaRangesInAreaOrderWhoseQuadsLieOnTheWords)
{
    FixtureFolder folder;
    const auto source = makeTwoPages(folder);
    auto page = openForEditing(source);
    // The three close lines make one area and the lone line the other; the comparison of area
    // indices below needs both.
    ASSERT_EQ(page->edit->EditAreaCount(), 2);
    std::vector<PlacedWord> words = wordBoxes(folder, source);

    const std::u16string pattern = u16("termites");
    // No length is passed, so the pattern must end in a null unit, which c_str() supplies. The
    // cast is needed because char16_t and unsigned short are distinct types.
    page->edit->FindStart((const unsigned short*)pattern.c_str(), 0);
    std::vector<VTQPDFFindSelection> hits = page->edit->GetFindSelections();
    ASSERT_EQ(hits.size(), 2u);
    for (size_t i = 0; i < hits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hits[i].area->GetTextByRange(hits[i].range), "termites");
        ASSERT_EQ(hits[i].quads.size(), 1u);
        const VTQEditQuad& q = hits[i].quads[0];
        PlacedWord box;
        // The hits follow the order of the areas; match each to the word it lies on.
        bool found = false;
        // Courier at 10 points advances 6 a character, so the two words start near 50 + 12 * 6 =
        // 122 and 350 + 5 * 6 = 380. Half a point of tolerance cannot confuse them.
        for (int n = 0; n < 2 && !found; ++n) {
            ASSERT_TRUE(wordBox(words, "termites", box, n));
            found = std::fabs(q[0].x - box.xMin) < 0.5;
        }
        ASSERT_TRUE(found) << q[0].x;
        EXPECT_NEAR(q[1].x, box.xMax, 0.5);
        // The line's frame holds the word's box within its line's pitch of 12 points.
        const double top = 792 - box.yMin, bottom = 792 - box.yMax;
        // Word boxes measure y down from the top of the 792-point page and quads measure it up
        // from the bottom, so yMin becomes the upper edge. Corner 0 lies on that edge and corner 2
        // on the lower one.
        EXPECT_GE(q[0].y, top - 0.5);
        EXPECT_LE(q[2].y, bottom + 0.5);
        EXPECT_LE(q[0].y - q[2].y, 12.5);
    }
    EXPECT_LT(page->edit->GetAreaIndex(hits[0].area), page->edit->GetAreaIndex(hits[1].area));

    // A replace through the hit's range, then nothing more to find.
    hits[0].area->ReplaceText(hits[0].range, "beetles", 1, true);
    // The hits were collected before the edit, so the search is closed and started again: of two
    // matches, one is left.
    page->edit->FindClose();
    page->edit->FindStart((const unsigned short*)pattern.c_str(), 0);
    EXPECT_EQ(page->edit->GetFindSelections().size(), 1u);
    const std::u16string none = u16("zebra");
    page->edit->FindStart((const unsigned short*)none.c_str(), 0);
    EXPECT_TRUE(page->edit->GetFindSelections().empty());
    // A null pattern only has to return; nothing is expected of the result.
    page->edit->FindStart(nullptr, 0);
}

// A ligature glyph holds all its letters in a text area, whether the font's ToUnicode map gives it
// the compatibility character or the letters: a whole word over it is found and replaced.
TEST(EditFindPasteTest, WordsOverLigatureGlyphsAreFoundWholeAndReplaced)
{
    for (const bool toLetters : {false, true}) {
        SCOPED_TRACE(toLetters ? "mapped to letters" : "mapped to U+FB01 and the like");
        FixtureFolder folder;
        folder.writeFile("ligatures.pdf", ligaturePdf(toLetters));
        auto page = openForEditing(folder.file("ligatures.pdf"));
        for (const char* word : kLigatureWords) {
            SCOPED_TRACE(word);
            const std::u16string pattern = u16(word);
            page->edit->FindStart((const unsigned short*)pattern.c_str(), VTQPDFSearchMatchCase | VTQPDFSearchMatchWholeWord);
            const std::vector<VTQPDFFindSelection> hits = page->edit->GetFindSelections();
            ASSERT_EQ(hits.size(), 1u);
            ASSERT_TRUE(hits[0].area);
            // The area may hold U+FB01 where the pattern has "f" and "i", so the found text is
            // spelled out in letters before the two are compared.
            EXPECT_EQ(VTQWithLigatureLetters(VTQEditUtf::fromUtf8(hits[0].area->GetTextByRange(hits[0].range).c_str())),
                      pattern);
            if (pattern == u"files")
                hits[0].area->ReplaceText(hits[0].range, "papers", 1, true);
            page->edit->FindClose();
        }
        ASSERT_TRUE(page->save(folder.file("replaced.pdf")));
        const std::string text = layoutText(folder.file("replaced.pdf"));
        // Checked in the saved file, so the replacement must have reached the page content and not
        // just the area's text.
        EXPECT_NE(text.find("The papers are here"), std::string::npos) << text;
    }
}

TEST(EditFindPasteTest, SpacesAndLineEndsDoNotStopAMatch)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // The first string is sought within the second with white space ignored on both sides: "ants"
    // is inside "plants", "ante" differs in its last letter, and empty matches empty.
    const Case cases[] = {{"termites and", "termites\r\nand", true}, {"termitesand", "termites and", true},
                          {"ants", "plants", true},                     {"ants", "ante", false},
                          {"", "", true}};
    for (const Case& c : cases)
        EXPECT_EQ(VTQPDFEditPage::CotainSpace(u16(c.a), u16(c.b)), c.same) << c.a << " / " << c.b;
}

TEST(EditFindPasteTest, AnAreaPastedOnAnotherPageKeepsItsTextAndFonts)
{
    FixtureFolder folder;
    const auto source = makeTwoPages(folder);
    auto first = openForEditing(source);
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = first->findWord("Aardvarks", range);
    ASSERT_NE(area, nullptr);
    VTQPDFEditAreaInfo* info = first->edit->CopyArea(area);
    ASSERT_NE(info, nullptr);
    // The word merely picks the area: the copy holds the area's text from its beginning, hence
    // position 0.
    EXPECT_EQ(VTQPDFEditPage::GetTextAreaContent(info).find("Aardvarks wander"), 0u);
    EXPECT_EQ(first->edit->CopyArea(nullptr), nullptr);

    // Index 1 is the second page. It belongs to the same document as the first, so saving through
    // the first page's fixture writes the paste too.
    VTQPDFPage second(first->doc.get(), 1);
    second.ParseContent();
    // The edit page points at the page object, which is declared before it and therefore outlives
    // it.
    VTQPDFEditPage edit(&second);
    edit.BeginEdit(VTQPDFEditPage::kEditText);
    const int before = edit.EditAreaCount();
    VTQPDFEditArea* pasted = edit.PasteArea(info, {100, 500}, 1, 0);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(edit.EditAreaCount(), before + 1);
    // The paste point is the frame's upper left corner, in page space with y upward.
    _VTQ_RECT frame = pasted->GetFrame();
    EXPECT_NEAR(frame.left, 100, 0.01);
    EXPECT_NEAR(frame.top, 500, 0.01);
    // The caller releases the copied info once it is pasted; the save and the undo below run
    // without it.
    VTQPDFEditPage::DestroyAreaInfo(info);

    // The session is ended before each save, here and again after the undo.
    edit.EndEdit();
    const auto out = folder.file("pasted.pdf");
    ASSERT_TRUE(first->save(out));
    EXPECT_TRUE(qpdfCheck(out));
    ToolResult text = runTool({"pdftotext", "-f", "2", "-l", "2", out.string(), "-"});
    EXPECT_NE(text.output.find("Aardvarks wander over a dry plain"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("A page in another font"), std::string::npos);
    // Page two named only Helvetica in its resources, so Courier must have come along with the
    // area.
    std::string fonts = fontsOfPage(out, 2);
    EXPECT_NE(fonts.find("Courier"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("Helvetica"), std::string::npos) << fonts;

    // Undo takes the pasted area off again.
    edit.Undo();
    // The undo still works after the session was ended and the file saved.
    EXPECT_EQ(edit.EditAreaCount(), before);
    edit.EndEdit();
    const auto undone = folder.file("undone.pdf");
    ASSERT_TRUE(first->save(undone));
    // Limited to page two, because "Aardvarks" still stands on page one.
    text = runTool({"pdftotext", "-f", "2", "-l", "2", undone.string(), "-"});
    EXPECT_EQ(text.output.find("Aardvarks"), std::string::npos) << text.output;
}
