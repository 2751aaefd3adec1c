// Typing, paragraph breaks, deletion and replacement on analysed pages, each saved and read back
// by poppler and qpdf, then undone and redone.
#include "EditPageFixtures.h"

#include "edit/VTQPDFEditTextBlock.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orlo::test;

namespace {

// One pixel per PDF point. Renderings are compared pixel by pixel, so all of them have to be made
// at the same resolution.
constexpr int kDpi = 72;

std::filesystem::path makeTwoBlocks(const FixtureFolder& folder)
{
    // Three paragraphs on the left, a column of its own on the right that no edit touches.
    auto three = makeThreeParagraphs(folder, "three.pdf");
    (void)three;
    const char* right[4] = {"Beavers build their lodges", "and mud along the rivers", "where the winters are long",
                            "for many months."};
    const char* left[9] = {"Aardvarks wander over a dry plain", "looking for termites and ants while",
                           "the evening light slowly fades.", "Beavers build their lodges of mud",
                           "and wood along the rivers and lakes", "for many cold months.",
                           "Cranes walk through the shallow", "water of the marsh catching fish",
                           "and frogs at dawn."};
    std::string content;
    // Baselines run from 700 down to 604 in even steps of 12, with no extra gap between
    // paragraphs. Only the indent of every third line, x 62 against 50, shows where a paragraph
    // starts.
    for (int i = 0; i < 9; ++i)
        content += "BT /F3 10 Tf 1 0 0 1 " + std::string(i % 3 == 0 ? "62" : "50") + " " + std::to_string(700 - 12 * i) +
                   " Tm (" + left[i] + ") Tj ET\n";
    // The right column shares its first four baselines with the left one, so only the horizontal
    // gap separates the two blocks.
    for (int i = 0; i < 4; ++i)
        content += "BT /F3 10 Tf 1 0 0 1 380 " + std::to_string(700 - 12 * i) + " Tm (" + right[i] + ") Tj ET\n";
    return makeTextPdf(folder, "edit-source.pdf", content);
}

// The returned index decides how much of the page may move, so it has to name the topmost section
// the edit changed, counted after the edit.
struct EditCase {
    const char* name;
    // Makes the edit; answers the first paragraph it touched.
    std::function<int(EditedPage&)> edit;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// The range is filled for the caller, who takes places from it. The check is EXPECT_NE because
// ASSERT_NE cannot be used in a function that returns a value.
VTQPDFEditTextArea* leftArea(EditedPage& page, const std::string& word, VTQPDFEditCharRange& range)
{
    VTQPDFEditTextArea* area = page.findWord(word, range);
    EXPECT_NE(area, nullptr) << word;
    return area;
}

}  // namespace

// Each case runs on a freshly opened page: edit, save, compare word positions, undo everything,
// save, redo, save. Undo is judged against the rendering of the source, redo against that of the
// edited file.
TEST(EditTypingTest, EditsAreSavedWithTheRestInPlaceAndUndoAndRedoGiveBothPagesBack)
{
    FixtureFolder folder;
    const auto source = makeTwoBlocks(folder);
    const Rendering original = renderPage(folder, source, 1, kDpi);
    const std::vector<PlacedWord> words = wordBoxes(folder, source);

    const std::vector<EditCase> cases = {
        {"typing a string",
         [](EditedPage& p) {
             VTQPDFEditCharRange r;
             auto* a = leftArea(p, "termites", r);
             a->InsertText(r.begin_pos, "big ", 1, true);
             return r.begin_pos.section_index;
         },
         {"big", "termites"},
         {}},
        {"keystrokes",
         [](EditedPage& p) {
             VTQPDFEditCharRange r;
             auto* a = leftArea(p, "evening", r);
             // Each InsertChar returns the place behind the new character, and the next one goes
             // in there. Inserting every character at the first place would spell the word
             // backwards.
             VTQPDFEditCharPlace at = r.begin_pos;
             for (char c : std::string("cool "))
                 at = a->InsertChar(at, (uint16_t)c, 1, true).place;
             return r.begin_pos.section_index;
         },
         {"cool", "evening"},
         {}},
        {"paragraph break",
         [](EditedPage& p) {
             VTQPDFEditCharRange r;
             auto* a = leftArea(p, "lodges", r);
             a->InsertSection(r.begin_pos, true);
             EXPECT_EQ(a->GetSectionCount(), 4);
             return r.begin_pos.section_index;
         },
         {"lodges", "Beavers"},
         {}},
        {"backspace joins two paragraphs",
         [](EditedPage& p) {
             VTQPDFEditCharRange r;
             auto* a = leftArea(p, "Cranes", r);
             // Index -1 is the place before a section's first character. From there a backspace
             // removes the paragraph break instead of a character.
             EXPECT_EQ(r.begin_pos.char_index, -1);
             a->BackSpaceChar(r.begin_pos, true);
             EXPECT_EQ(a->GetSectionCount(), 2);
             // The range still holds the index from before the join. The joined text now belongs
             // to the section above, hence one less.
             return r.begin_pos.section_index - 1;
         },
         {"months.Cranes"},
         {}},
        {"delete joins two paragraphs",
         [](EditedPage& p) {
             VTQPDFEditCharRange r;
             auto* a = leftArea(p, "fades.", r);
             // The place after "fades." ends the first paragraph, so deleting forward pulls the
             // second one up and the index stays valid.
             a->DeleteChar(r.end_pos, true);
             EXPECT_EQ(a->GetSectionCount(), 2);
             return r.begin_pos.section_index;
         },
         {"fades.Beavers"},
         {}},
        {"a selection over three paragraphs",
         [](EditedPage& p) {
             VTQPDFEditCharRange from, to;
             auto* a = leftArea(p, "wander", from);
             leftArea(p, "marsh", to);
             // Both ends are the beginnings of their words: "wander" goes and "marsh" stays. What
             // is left of the first and third paragraphs becomes one section.
             VTQPDFEditCharRange range(from.begin_pos, to.begin_pos);
             a->DeleteChars(range, true);
             EXPECT_EQ(a->GetSectionCount(), 1);
             return 0;
         },
         {"Aardvarks", "marsh"},
         {"termites", "Cranes", "lakes"}},
        {"replace",
         [](EditedPage& p) {
             VTQPDFEditCharRange r;
             auto* a = leftArea(p, "evening", r);
             a->ReplaceText(r, "morning", 1, true);
             return r.begin_pos.section_index;
         },
         {"morning"},
         {"evening"}},
    };

    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = openForEditing(source);
        ASSERT_EQ(page->edit->EditAreaCount(), 2);
        VTQPDFEditCharRange any;
        VTQPDFEditTextArea* area = page->findWord("Aardvarks", any);
        ASSERT_NE(area, nullptr);
        // Taken before the edit, since the edit may change the block's frame.
        _VTQ_RECT block = area->GetTextBlock()->GetFrame();
        const int touched = c.edit(*page);
        ASSERT_GE(touched, 0);
        // What may move: the edited paragraph and everything below it in its block.
        _VTQ_RECT moving = block;
        // PDF y grows upwards, so 0 lets the text flow down past the old end of the block. Left
        // and right keep the block's width, which leaves the right column outside.
        moving.bottom = 0;
        moving.top = block.top;
        // With index 0 the whole block may move. Otherwise the region starts at the lower edge of
        // the section above, so for index 1 the first paragraph has to stay in place.
        if (touched > 0) {
            const VTQPDFEditTextSection& above = *area->GetTextBlock()->GetSeciont(touched - 1);
            moving.top = above.frame.bottom;
        }

        auto edited = folder.file(std::string(c.name) + ".pdf");
        ASSERT_TRUE(page->save(edited));
        EXPECT_TRUE(qpdfCheck(edited));
        std::vector<PlacedWord> now = wordBoxes(folder, edited);
        for (const std::string& word : c.present) {
            PlacedWord box;
            EXPECT_TRUE(wordBox(now, word, box)) << word << " missing: " << layoutText(edited);
        }
        for (const std::string& word : c.absent) {
            PlacedWord box;
            EXPECT_FALSE(wordBox(now, word, box)) << word << " still there";
        }
        // Compares the source's words with the saved file's; an empty list means that nothing
        // outside the region shifted.
        EXPECT_EQ(movedWordsOutside(words, now, moving), std::vector<std::string>()) << layoutText(edited);
        const Rendering editedRender = renderPage(folder, edited, 1, kDpi);

        int steps = 0;
        // How many steps an edit records is left open, as keystrokes may be joined; at least one
        // is required.
        while (page->edit->CanUndo()) {
            page->edit->Undo();
            ++steps;
        }
        EXPECT_GE(steps, 1);
        auto undone = folder.file(std::string(c.name) + "-undone.pdf");
        ASSERT_TRUE(page->save(undone));
        EXPECT_TRUE(qpdfCheck(undone));
        EXPECT_LE(differingShare(original, renderPage(folder, undone, 1, kDpi)), 0.0005) << layoutText(undone);

        auto redone = folder.file(std::string(c.name) + "-redone.pdf");
        // The history stands at its start here, so the whole edit has to be replayed to match the
        // earlier rendering.
        ASSERT_TRUE(page->saveRedone(redone));
        EXPECT_LE(differingShare(editedRender, renderPage(folder, redone, 1, kDpi)), 0.0005) << layoutText(redone);
    }
}

TEST(EditTypingTest, DeletingAtTheEndsOfTheTextChangesNothingAndRecordsNothing)
{
    FixtureFolder folder;
    auto page = openForEditing(makeAnalysisFixture(folder, "heading"));
    VTQPDFEditCharRange r;
    VTQPDFEditTextArea* area = page->findWord("Animals", r);
    ASSERT_NE(area, nullptr);
    VTQPDFEditCharPlace begin = area->GetBeginCharPlace().place, end = area->GetEndCharPlace().place;
    EXPECT_EQ(area->BackSpaceChar(begin, true).place, begin);
    EXPECT_EQ(area->DeleteChar(end, true).place, end);
    // Both calls pass the same final true as the recorded edits above, yet an edit without effect
    // must not leave an empty undo step.
    EXPECT_FALSE(page->edit->CanUndo());
}

TEST(EditTypingTest, MarkupPairsMoveOverInsertionsAndDeletions)
{
    struct Case {
        // For an insertion, "at" is the place after the new text: 4 + 3 means three characters put
        // in behind character 4. For a deletion it is the place before the gap: count 3 at 3
        // removes characters 4 to 6.
        int direction, count, at;
        // The pair includes both ends. Text inserted directly before it shifts it to (8, 13),
        // while text directly behind its last character extends it to (5, 13). A deletion covering
        // all of it gives (-1, -1).
        int begin, end;
    };
    // A pair (5, 10) moved by each edit.
    const Case cases[] = {
        {+1, 3, 4 + 3, 8, 13}, {+1, 3, 6 + 3, 5, 13}, {+1, 3, 10 + 3, 5, 13}, {+1, 3, 11 + 3, 5, 10},
        {-1, 3, 5, 5, 7},      {-1, 3, 3, 4, 7},      {-1, 2, 0, 3, 8},       {-1, 10, 2, -1, -1},
    };
    for (const Case& c : cases) {
        int b = 5, e = 10;
        // Changes both ends in place, which is why they are set to 5 and 10 again for each case.
        VTQPDFEditTextArea::UpdateRange(b, e, c.direction, c.count, c.at);
        EXPECT_EQ(b, c.begin) << c.direction << " " << c.count << " at " << c.at;
        EXPECT_EQ(e, c.end) << c.direction << " " << c.count << " at " << c.at;
    }
}
