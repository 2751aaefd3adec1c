// Underlines and strikethroughs over edited text: filled rectangles in the page content, one
// per text line, that follow their words and go with undo.
#include "EditPageFixtures.h"

#include "edit/VTQPDFEditPathArea.h"

#include <gtest/gtest.h>

namespace orlo::test {
namespace {

// Word boxes are measured down from the top of the page and area frames up from the bottom; this
// height converts one into the other.
constexpr double kPageHeight = 792;

// How many filled rectangles the saved page content paints.
int filledRectangles(const FixtureFolder& folder, const std::filesystem::path& pdf)
{
    const auto qdf = folder.file(pdf.stem().string() + ".qdf");
    // The QDF form has uncompressed streams, so the operators can be found as plain text.
    runTool({"qpdf", "--qdf", "--object-streams=disable", pdf.string(), qdf.string()});
    const std::string text = folder.readFile(qdf.filename().string());
    int count = 0;
    // Matches a rectangle filled directly after it is built; one used for clipping or stroking is
    // followed by another operator and is not counted.
    for (size_t at = text.find(" re\nf\n"); at != std::string::npos; at = text.find(" re\nf\n", at + 1))
        ++count;
    return count;
}

::testing::AssertionResult under(const _VTQ_RECT& line, const PlacedWord& word)
{
    // yMax is the lower edge of the word's box. With yMax = 92 the baseline is taken as 700, and
    // the line may then reach from 696 up to 702, with 0.6 units of play at each side.
    const double baseline = kPageHeight - word.yMax;
    if (std::fabs(line.left - word.xMin) > 0.6 || std::fabs(line.right - word.xMax) > 0.6 || line.top > baseline + 2 ||
        line.bottom < baseline - 4)
        return ::testing::AssertionFailure() << "line " << line.left << "," << line.bottom << " " << line.right << ","
                                             << line.top << " word " << word.xMin << "-" << word.xMax << " above " << baseline;
    return ::testing::AssertionSuccess();
}

TEST(LineMarkupTest, AnUnderlineIsAPathThatFollowsItsWordAndGoesWithUndo)
{
    FixtureFolder folder;
    const auto plain = makeThreeParagraphs(folder, "three.pdf");
    PlacedWord termites;
    ASSERT_TRUE(wordBox(wordBoxes(folder, plain), "termites", termites));
    auto page = openForEditing(plain);
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord("termites", range);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->AddUnderline(range, true, true));
    // The range lies on one text line, so one entry is expected.
    ASSERT_EQ(area->GetMarkup().underlines.size(), 1u);
    VTQPDFEditArea* line = area->GetMarkup().underlines[0].path_area;
    ASSERT_TRUE(line && line->IsPathArea());
    EXPECT_TRUE(under(line->GetFrame(), termites));
    // 10-point Courier: a line of half a unit.
    EXPECT_NEAR(line->GetFrame().top - line->GetFrame().bottom, 0.5, 1e-3);

    VTQPDFEditCharRange looking;
    page->findWord("looking", looking);
    // Five characters of 10-point Courier are 5 * 6 = 30 units wide, so a word further along the
    // same line moves by clearly more than the 20 checked below.
    area->InsertText(looking.begin_pos, "very ", 1, true);
    const auto edited = folder.file("edited.pdf");
    ASSERT_TRUE(page->save(edited));
    EXPECT_TRUE(qpdfCheck(edited));
    // The line has to be moved or replaced: a second rectangle would mean that the old one stayed
    // behind.
    EXPECT_EQ(filledRectangles(folder, edited), 1);
    PlacedWord moved;
    ASSERT_TRUE(wordBox(wordBoxes(folder, edited), "termites", moved));
    EXPECT_GT(moved.xMin, termites.xMin + 20);
    ASSERT_EQ(area->GetMarkup().underlines.size(), 1u);
    // The markup is read again instead of using the earlier pointer, so the check holds even if
    // the edit made a new path area.
    EXPECT_TRUE(under(area->GetMarkup().underlines[0].path_area->GetFrame(), moved));

    while (page->edit->CanUndo())
        page->edit->Undo();
    EXPECT_TRUE(area->GetMarkup().underlines.empty());
    const auto undone = folder.file("undone.pdf");
    ASSERT_TRUE(page->save(undone));
    EXPECT_EQ(filledRectangles(folder, undone), 0);
    // A single redo repeats the first step, the underline, and not the insertion that came after
    // it.
    page->edit->Redo();
    EXPECT_EQ(area->GetMarkup().underlines.size(), 1u);
}

TEST(LineMarkupTest, AStrikethroughOverTwoLinesLosesOnlyTheRemovedPart)
{
    FixtureFolder folder;
    auto page = openForEditing(makeThreeParagraphs(folder, "three.pdf"));
    VTQPDFEditCharRange termites, evening, ants, beavers, whileWord;
    VTQPDFEditTextArea* area = page->findWord("termites", termites);
    ASSERT_NE(area, nullptr);
    // Both words have to be in the same text area, because the range below joins positions from
    // the two.
    ASSERT_EQ(page->findWord("evening", evening), area);
    page->findWord("ants", ants);
    page->findWord("while", whileWord);
    VTQPDFEditCharRange both(termites.begin_pos, evening.end_pos);
    ASSERT_TRUE(area->AddStrikethrough(both, true, true));
    EXPECT_EQ(area->GetMarkup().strikethroughs.size(), 2u) << "one per text line";
    // This word was not named in the call; it is struck through because it lies between the two
    // ends of the range.
    EXPECT_TRUE(area->IsStrikethrough(whileWord));
    // The next paragraph is struck through nowhere.
    VTQPDFEditTextArea* other = page->findWord("Beavers", beavers);
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->IsStrikethrough(beavers));

    // The word is in the middle of the first line, so that line splits in two: 2 lines become 3
    // pieces.
    ASSERT_TRUE(area->RemoveStrikethrough(ants, true, true));
    EXPECT_EQ(area->GetMarkup().strikethroughs.size(), 3u) << "before and after the removed word, and the next line";
    // Counted while three pieces exist. Undo brings back two lines, so the page must end with one
    // object fewer.
    const int paths = page->page->CountObjects();
    page->edit->Undo();
    EXPECT_EQ(area->GetMarkup().strikethroughs.size(), 2u);
    EXPECT_EQ(page->page->CountObjects(), paths - 1) << "the pieces leave the page when the old lines return";
    page->edit->Undo();
    EXPECT_TRUE(area->GetMarkup().strikethroughs.empty());
    // A range that begins and ends at the same position covers no text and is refused.
    EXPECT_FALSE(area->AddUnderline(VTQPDFEditCharRange(ants.begin_pos, ants.begin_pos), true, true));
}

TEST(LineMarkupTest, ALineGoesWithItsTextAreaAndComesBackWithIt)
{
    FixtureFolder folder;
    auto page = openForEditing(makeThreeParagraphs(folder, "three.pdf"));
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord("termites", range);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->AddUnderline(range, true, true));
    const int areas = page->edit->EditAreaCount();
    page->edit->RemoveEditArea(area, true);
    EXPECT_EQ(page->edit->EditAreaCount(), areas - 2) << "the text area and the path area of its line";
    // One undo has to bring back both areas, as the line was removed together with its text.
    page->edit->Undo();
    EXPECT_EQ(page->edit->EditAreaCount(), areas);
    ASSERT_EQ(area->GetMarkup().underlines.size(), 1u);
    // The markup must point to an area that is in the page's list again, not to one left outside
    // it.
    EXPECT_GE(page->edit->GetAreaIndex(area->GetMarkup().underlines[0].path_area), 0);
}

}  // namespace
}  // namespace orlo::test
