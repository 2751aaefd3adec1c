// Caret places, selections and the stacking order of text areas, and areas put back only when
// they fit the text data.
#include "EditPageFixtures.h"

#include "edit/VTQPDFEditBlock.h"
#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextData.h"

#include <gtest/gtest.h>

using namespace orlo::test;

namespace {

// A block of another kind than text.
class OtherBlock : public VTQPDFEditBlock {
public:
    // Both ways of asking for the kind answer image, so whichever one InsertTextArea uses, it
    // meets a block that is not text.
    int32_t GetType() const override { return kTypeImage; }
    bool IsImage() const override { return true; }
};

// The order of the content is the stacking order: the grey panel lies at level 0, the three text
// lines at 1 to 3, and the red bar, drawn last, at 4.
std::filesystem::path makeLayeredPage(const FixtureFolder& folder)
{
    // The panel spans x 40 to 300 and y 560 to 720, so the text lines lie on it.
    std::string content = "0.8 g 40 560 260 160 re f\n";
    const char* lines[3] = {"Aardvarks wander over a dry plain", "looking for termites and ants while",
                            "the evening light slowly fades."};
    // Each line gets a BT/ET pair of its own and counts as a page object of its own. The baselines
    // come out at 700, 688 and 676.
    for (int i = 0; i < 3; ++i)
        content += "BT /F3 10 Tf 0 g 1 0 0 1 50 " + std::to_string(700 - 12 * i) + " Tm (" + lines[i] + ") Tj ET\n";
    // The bar reaches from y 670 to 710, across the height of all three baselines.
    content += "1 0 0 rg 200 670 30 40 re f\n";
    return makeTextPdf(folder, "layered.pdf", content);
}

}  // namespace

TEST(EditAreaTest, CaretWalksLinesWordsAndParagraphs)
{
    FixtureFolder folder;
    auto page = openForEditing(makeThreeParagraphs(folder, "three.pdf"));
    VTQPDFEditCharRange range;
    // The last number of a place names the character the caret stands after, and -1 means before
    // the first one.
    VTQPDFEditTextArea* area = page->findWord("termites", range);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->GetSectionCount(), 3);
    const VTQPDFEditTextSection& first = *area->GetTextBlock()->GetSeciont(0);
    ASSERT_EQ(first.lines.size(), 3u);

    // A line end stays on its line; repeated line ends walk down line by line, line begins back up.
    VTQPDFEditCharPlace p = area->GetLineEndCharPlace({0, 0, 0, 3}).place;
    EXPECT_EQ(p, first.lines[0].GetEndCharPlace());
    p = area->GetLineEndCharPlace(p).place;
    EXPECT_EQ(p, first.lines[1].GetEndCharPlace());
    EXPECT_EQ(area->GetLineBeginCharPlace(p).place, VTQPDFEditCharPlace(0, 1, 0, -1));
    // The end of a paragraph's last line is no barrier: the next step lands on the end of the
    // first line of paragraph 1.
    EXPECT_EQ(area->GetLineEndCharPlace(first.lines[2].GetEndCharPlace()).place,
              area->GetTextBlock()->GetSeciont(1)->lines[0].GetEndCharPlace());
    EXPECT_EQ(area->GetSectionEndCharPlace(VTQPDFEditCharPlace(0, 0, 0, -1)).place, first.GetEndCharPlace());
    // Asked from a paragraph's very beginning, the call goes back to the beginning of the
    // paragraph before.
    EXPECT_EQ(area->GetSectionBeginCharPlace(VTQPDFEditCharPlace(1, 0, 0, -1)).place, VTQPDFEditCharPlace(0, 0, 0, -1));

    // Words: from inside "termites" back to its start, on to its end.
    VTQPDFEditCharPlace inside = range.begin_pos;
    // Three characters on, the caret stands between "ter" and "mites". The index is changed by
    // hand, so the block gets to update the place before it is used.
    inside.char_index += 3;
    area->GetTextBlock()->UpdateCharPlace(inside);
    EXPECT_EQ(area->GetPreWordCharPlace(inside).place.char_index, range.begin_pos.char_index);
    EXPECT_EQ(area->GetNextWordCharPlace(inside).place.char_index, range.end_pos.char_index);
    EXPECT_EQ(area->GetPreWordCharPlace({0, 1, 0, -1}).place, area->GetTextBlock()->GetSeciont(0)->lines[0].GetEndCharPlace());
    EXPECT_EQ(area->GetPreWordCharPlace({0, 0, 0, -1}).place, VTQPDFEditCharPlace(0, 0, 0, -1));

    // Flat numbers count the characters of every paragraph, nothing between them.
    EXPECT_EQ(area->GetRealCharIndex({0, 0, 0, -1}), -1);
    // With n characters in the first paragraph, its last one has the number n - 1 and the start of
    // the second paragraph has n, so the two sides of the break can be told apart.
    EXPECT_EQ(area->GetRealCharIndex({1, 0, 0, -1}), (int)first.chars.size());
    // Nothing precedes the first paragraph, so there the flat number equals char_index, and
    // CharPlaceFromIndex must lead back to it.
    EXPECT_EQ(area->GetRealCharIndex(range.end_pos), range.end_pos.char_index);
    EXPECT_EQ(area->CharPlaceFromIndex(range.end_pos.char_index).char_index, range.end_pos.char_index);
    EXPECT_EQ(area->GetTotalCharSize(), (int)(first.chars.size() + area->GetTextBlock()->GetSeciont(1)->chars.size() +
                                              area->GetTextBlock()->GetSeciont(2)->chars.size()));

    // The caret stands after the character before it, on its line.
    VTQPDFEditCharItem item = area->CharItemFromCharPlace(range.begin_pos);
    // begin_pos names the character before the word, so the "t" of "termites" is one further. The
    // caret's x must match that letter's origin.
    const VTQTextChar& t = first.chars[(size_t)range.begin_pos.char_index + 1];
    EXPECT_NEAR(item.caret_bottom.x, t.origin.x, 0.01);
    // The y axis points up, so a caret around the baseline has its bottom below the letter's
    // origin and its top above it.
    EXPECT_LT(item.caret_bottom.y, t.origin.y);
    EXPECT_GT(item.caret_top.y, t.origin.y);
    EXPECT_EQ(area->CharItemFromCharPlace({7, 0, 0, -1}).place.section_index, -1) << "no such paragraph: no item";
}

TEST(EditAreaTest, SelectionsAtAPointAndLineFramesOfARange)
{
    FixtureFolder folder;
    auto source = makeThreeParagraphs(folder, "three.pdf");
    auto page = openForEditing(source);
    PlacedWord box;
    ASSERT_TRUE(wordBox(wordBoxes(folder, source), "termites", box));
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord("termites", range);
    ASSERT_NE(area, nullptr);
    // The boxes measure y from the top of a page 792 points high, the area from the bottom: a word
    // between 100 and 110 has its middle at 792 - 105 = 687. Courier at 10 points advances 6
    // points a letter, so 10 points in lies on the second letter.
    const _VTQ_POINT inWord {(float)(box.xMin + 10), (float)(792 - (box.yMin + box.yMax) / 2)};

    VTQPDFEditSelection word = area->GetSelectionForWordAtPos(inWord);
    // Text read inside a paragraph ends at its last character, not with the paragraph's break.
    EXPECT_EQ(area->GetTextByRange(word.range), "termites");
    EXPECT_NEAR(word.quad[0].x, box.xMin, 0.5);
    EXPECT_NEAR(word.quad[1].x, box.xMax, 0.5);
    // A word ends at its full stop.
    PlacedWord last;
    // The measured word includes the full stop, while the selection made inside it must leave the
    // stop out.
    ASSERT_TRUE(wordBox(wordBoxes(folder, source), "fades.", last));
    const _VTQ_POINT inLast {(float)(last.xMin + 5), (float)(792 - (last.yMin + last.yMax) / 2)};
    EXPECT_EQ(area->GetTextByRange(area->GetSelectionForWordAtPos(inLast).range), "fades");
    VTQPDFEditSelection line = area->GetSelectionForLineAtPos(inWord);
    EXPECT_EQ(area->GetTextByRange(line.range), "looking for termites and ants while");
    VTQPDFEditSelection paragraph = area->GetSelectionForSectionAtPos(inWord);
    const std::string paragraphText = area->GetTextByRange(paragraph.range);
    // "fades." has six characters, so finding it at size - 6 shows that nothing follows it, not
    // even a line break.
    EXPECT_EQ(paragraphText.rfind("fades."), paragraphText.size() - 6) << paragraphText;

    // From inside the first paragraph to inside the third: the partial lines of the first,
    // every line of the second, the partial line of the third.
    VTQPDFEditCharRange marsh;
    page->findWord("marsh", marsh);
    std::vector<VTQEditQuad> quads = area->GetLineFramesForRange({range.begin_pos, marsh.end_pos});
    // "termites" is on the second of three lines, which leaves two lines of the first paragraph.
    // Three of the second and two of the third follow, seven frames in all.
    EXPECT_EQ(quads.size(), 2u + 3u + 2u);
    EXPECT_NEAR(quads.front()[0].x, box.xMin, 0.5);
    EXPECT_TRUE(area->GetLineFramesForRange({range.begin_pos, range.begin_pos}).empty());
    const std::string text = area->GetTextByRange({range.begin_pos, marsh.end_pos});
    // Across paragraphs the text gets "\r\n" at the break, although the flat numbers count no
    // character there.
    EXPECT_NE(text.find("fades.\r\nBeavers"), std::string::npos) << text;
}

TEST(EditAreaTest, StackingMovesKeepTheTextTogetherAndUndoPutsItBack)
{
    FixtureFolder folder;
    auto page = openForEditing(makeLayeredPage(folder));
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord("termites", range);
    ASSERT_NE(area, nullptr);
    // The count is taken before the moves and used after them, which holds because restacking
    // neither adds nor removes objects.
    const int count = page->page->CountObjects();
    const std::vector<int> start = area->GetLevels();
    ASSERT_EQ(start, (std::vector<int> {1, 2, 3}));

    area->MoveForward(1);
    EXPECT_EQ(area->GetLevels(), (std::vector<int> {2, 3, 4})) << "over the bar";
    area->MoveForward(1);
    EXPECT_EQ(area->GetLevels(), (std::vector<int> {2, 3, 4})) << "already on top";
    area->MoveToTheBottom(1);
    EXPECT_EQ(area->GetLevels(), (std::vector<int> {0, 1, 2}));
    area->MoveBackward(1);
    // The bottom levels 0 and 2 add up to 2. Had the text moved up by one, 1 and 3 would give 4.
    EXPECT_EQ(area->GetLevels().front() + area->GetLevels().back(), 2) << "still at the bottom";
    area->MoveToTheTop(1);
    EXPECT_EQ(area->GetLevels(), (std::vector<int> {count - 3, count - 2, count - 1}));
    // Each move that changed the order is taken back, so the levels must end where they began,
    // whatever number of steps was recorded.
    while (page->edit->CanUndo())
        page->edit->Undo();
    EXPECT_EQ(area->GetLevels(), start);
    auto out = folder.file("restacked.pdf");
    ASSERT_TRUE(page->save(out));
    EXPECT_TRUE(qpdfCheck(out));
}

TEST(EditAreaTest, AnAreaGoesBackOnlyOverATextBlockAndRemovalsBeyondTheListChangeNothing)
{
    FixtureFolder folder;
    auto page = openForEditing(makeAnalysisFixture(folder, "two-columns"));
    // Both counts are read before the area is taken out, as the later checks compare against the
    // full list.
    const int areas = page->edit->EditAreaCount(), blocks = page->edit->GetTextData()->CountBlocks();
    std::unique_ptr<VTQPDFEditArea> taken = page->edit->TakeEditArea(1);
    ASSERT_TRUE(taken);
    // Ownership of the area is offered with the call, so the test does not touch the pointer
    // afterwards.
    EXPECT_FALSE(page->edit->InsertTextArea(1, 1, std::make_shared<OtherBlock>(), std::move(taken)));
    EXPECT_EQ(page->edit->EditAreaCount(), areas - 1);
    // Taking an area leaves its block in the text data, and the refused block is not added there
    // either.
    EXPECT_EQ(page->edit->GetTextData()->CountBlocks(), blocks);

    page->edit->RemoveEditArea(17, true);
    page->edit->RemoveEditArea(nullptr, true);
    EXPECT_EQ(page->edit->EditAreaCount(), areas - 1);
    // Taking the area, the refused insertion and the two removals without a target all leave no
    // undo step behind.
    EXPECT_FALSE(page->edit->CanUndo());
}

TEST(EditAreaTest, TurningAnAreaTurnsItsTextAndUndoTurnsItBack)
{
    FixtureFolder folder;
    const auto source = makeAnalysisFixture(folder, "heading");
    const Rendering original = renderPage(folder, source, 1, 72);
    auto page = openForEditing(source);
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord("Animals", range);
    ASSERT_NE(area, nullptr);
    area->RotateBy(360, true, {-1, -1});
    EXPECT_FALSE(page->edit->CanUndo()) << "a whole turn does nothing";
    // Turning by -270 ends at the same angle as turning by 90, since -270 + 360 = 90, and the
    // stored rotation is that positive value.
    area->RotateBy(-270, true, {-1, -1});
    EXPECT_EQ(area->GetRotation(), 90);
    EXPECT_EQ(area->GetTextBlock()->GetRotation(), 90);

    auto turned = folder.file("turned.pdf");
    ASSERT_TRUE(page->save(turned));
    EXPECT_TRUE(qpdfCheck(turned));
    ToolResult stext = runTool({"mutool", "draw", "-F", "stext", "-o", "-", turned.string()});
    size_t at = stext.output.find("c=\"A\"");
    ASSERT_NE(at, std::string::npos);
    size_t line = stext.output.rfind("<line ", at);
    ASSERT_NE(line, std::string::npos);
    // The search goes back from the letter to the line element around it and looks at that opening
    // tag alone. MuPDF's y axis points down, so the direction "0 -1" runs up the page.
    EXPECT_NE(stext.output.substr(line, stext.output.find('>', line) - line).find("dir=\"0 -1\""), std::string::npos)
        << stext.output.substr(line, 120);
    EXPECT_NE(layoutText(turned).find("termites"), std::string::npos) << "the other block stays readable";

    page->edit->Undo();
    EXPECT_EQ(area->GetRotation(), 0);
    auto back = folder.file("back.pdf");
    ASSERT_TRUE(page->save(back));
    // The saved page may differ from the first rendering in at most 5 of 10,000 parts.
    EXPECT_LE(differingShare(original, renderPage(folder, back, 1, 72)), 0.0005);
}

TEST(EditAreaTest, AQuarterTurnedAreaIsResizedUprightAndStaysTurned)
{
    FixtureFolder folder;
    auto page = openForEditing(makeThreeParagraphs(folder, "three.pdf"));
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord("termites", range);
    ASSERT_NE(area, nullptr);
    area->RotateBy(90, false, {-1, -1});
    const _VTQ_RECT before = area->GetFrame();
    // Taller on the page: the turned lines get longer.
    _VTQ_RECT taller = before;
    // With y pointing up, lowering the bottom by 60 makes the frame 60 points taller and leaves
    // its top in place.
    taller.bottom -= 60;
    area->SetFrame(taller, 1);
    EXPECT_EQ(area->GetRotation(), 90);
    const _VTQ_RECT after = area->GetFrame();
    // The bound is half of the 60 points asked for, so the frame need not come out exactly as set.
    EXPECT_GT(after.top - after.bottom, before.top - before.bottom + 30) << "the turned paragraph grew";
    page->edit->Undo();
    EXPECT_EQ(area->GetRotation(), 90);
    const _VTQ_RECT undone = area->GetFrame();
    EXPECT_NEAR(undone.top - undone.bottom, before.top - before.bottom, 0.5);
    // The width is checked too, because longer turned lines can change how many of them stand side
    // by side.
    EXPECT_NEAR(undone.right - undone.left, before.right - before.left, 0.5);
    auto out = folder.file("resized.pdf");
    ASSERT_TRUE(page->save(out));
    EXPECT_TRUE(qpdfCheck(out));
}
