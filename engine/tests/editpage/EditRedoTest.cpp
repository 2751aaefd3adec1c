// Undo and redo at the point where a paragraph wraps give back the text and the places of its
// glyphs that the edit and the text before it had, for typing a key at a time, text put in at
// once and deletions.
#include "EditPageFixtures.h"

#include "PageFixtures.h"

#include "edit/VTQPDFEditTextBlock.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace orlo::test;

namespace {

// Wrapped at the page's margin, the typed text ends its first line with "now " and "Hello world"
// opens the second.
const std::string kTyped = "Oh so many more words are typed here now ";

std::filesystem::path makeHelloPage(const FixtureFolder& folder)
{
    return makeContentPdf(folder, "hello.pdf", "%%MediaBox 0 0 400 360\n%%Font F1 Helvetica",
                          "BT /F1 16 Tf 40 320 Td (Hello world) Tj ET\nBT /F1 16 Tf 40 240 Td (Second line) Tj ET\n");
}

// The place after character `c` of a paragraph, on the line that holds it.
VTQPDFEditCharPlace after(VTQPDFEditTextArea& area, int32_t c, int32_t paragraph = 0)
{
    VTQPDFEditCharPlace p(paragraph, 0, 0, c);
    area.GetTextBlock()->GetSeciont(paragraph)->UpdateCharPlace(p);
    return p;
}

// The text of the area and, line by line, each character with where its glyph stands.
std::string layout(VTQPDFEditTextArea& area)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed);
    out.precision(2);
    out << area.GetTextByRange({area.GetBeginCharPlace().place, area.GetEndCharPlace().place}) << '\n';
    VTQPDFEditTextBlock& block = *area.GetTextBlock();
    for (int32_t s = 0; s < block.CountSections(); ++s) {
        const VTQPDFEditTextSection& section = *block.GetSeciont(s);
        for (const VTQPDFEditTextLine& line : section.lines) {
            out << '[' << line.first_char << ',' << line.last_char << ']';
            const int32_t last = std::min(line.last_char, (int32_t)section.chars.size() - 1);
            for (int32_t c = std::max(line.first_char, 0); c <= last; ++c) {
                const VTQTextChar& ch = section.chars[(size_t)c];
                out << ' ' << (char)ch.unicode << '@' << ch.origin.x << ',' << ch.origin.y;
            }
            out << '\n';
        }
    }
    return out.str();
}

// A layout without its spaces.
std::string inked(const std::string& layout)
{
    std::string out;
    for (size_t at = 0; at < layout.size();) {
        if (layout.compare(at, 3, "  @") == 0) {
            at = layout.find_first_of(" \n", at + 3);
            continue;
        }
        out += layout[at++];
    }
    return out;
}

void typeKeys(VTQPDFEditTextArea& area, VTQPDFEditCharPlace at, const std::string& keys, bool record)
{
    for (char c : keys)
        at = area.InsertText(at, std::string(1, c).c_str(), 1, record).place;
}

// Undoing every step gives back the layout before them, and redoing them the layout after.
void expectUndoAndRedoGiveBack(EditedPage& page, VTQPDFEditTextArea& area, const std::string& before,
                               const std::string& edited)
{
    while (page.edit->CanUndo())
        page.edit->Undo();
    EXPECT_EQ(layout(area), before);
    while (page.edit->CanRedo())
        page.edit->Redo();
    EXPECT_EQ(layout(area), edited);
}

}  // namespace

TEST(EditRedoTest, UndoAndRedoAtAWrapGiveBackTheTextAndItsPlaces)
{
    using Edit = std::function<void(VTQPDFEditTextArea&, bool record)>;
    const Edit typeAtOnce = [](VTQPDFEditTextArea& a, bool record) {
        a.InsertText(a.GetBeginCharPlace().place, kTyped.c_str(), 1, record);
    };
    const int32_t space = (int32_t)kTyped.size() - 1;  // the space that ends the first line
    struct Case {
        const char* name;
        Edit before;  // not recorded
        Edit edit;
        const char* text;  // the first paragraph once edited
    };
    const Case cases[] = {
        {"keys that end with a space at the wrap", nullptr,
         [](VTQPDFEditTextArea& a, bool record) { typeKeys(a, a.GetBeginCharPlace().place, kTyped, record); },
         "Oh so many more words are typed here now Hello world"},
        {"the same text put in at once", nullptr, typeAtOnce, "Oh so many more words are typed here now Hello world"},
        {"backspace of the space at the wrap", typeAtOnce,
         [&](VTQPDFEditTextArea& a, bool record) { a.BackSpaceChar(after(a, space), record); },
         "Oh so many more words are typed here nowHello world"},
        {"forward delete of the space at the wrap", typeAtOnce,
         [&](VTQPDFEditTextArea& a, bool record) { a.DeleteChar(after(a, space - 1), record); },
         "Oh so many more words are typed here nowHello world"},
        {"a range over the wrap deleted", typeAtOnce,
         [&](VTQPDFEditTextArea& a, bool record) { a.DeleteChars({after(a, space - 4), after(a, space + 2)}, record); },
         "Oh so many more words are typed here llo world"},
        {"a space typed at the wrap again",
         [&](VTQPDFEditTextArea& a, bool record) {
             typeAtOnce(a, record);
             a.BackSpaceChar(after(a, space), record);
         },
         [&](VTQPDFEditTextArea& a, bool record) { typeKeys(a, after(a, space - 1), " ", record); },
         "Oh so many more words are typed here now Hello world"},
        {"a key that carries its word down", typeAtOnce,
         [&](VTQPDFEditTextArea& a, bool record) { typeKeys(a, after(a, space - 1), "adays", record); },
         "Oh so many more words are typed here nowadays Hello world"},
        {"keys at the head of the second line", typeAtOnce,
         [&](VTQPDFEditTextArea& a, bool record) { typeKeys(a, VTQPDFEditCharPlace(0, 1, 0, -1), "Say ", record); },
         "Oh so many more words are typed here now Say Hello world"},
        {"a break put in at the wrap", typeAtOnce,
         [&](VTQPDFEditTextArea& a, bool record) { a.InsertText(after(a, space), "x\ny ", 1, record); },
         "Oh so many more words are typed here now x"},
        {"a word replaced at the wrap", typeAtOnce,
         [&](VTQPDFEditTextArea& a, bool record) {
             a.ReplaceText({after(a, space - 4), after(a, space - 1)}, "tonight", 1, record);
         },
         "Oh so many more words are typed here tonight Hello world"},
        {"backspace keys over the wrap", typeAtOnce,
         [&](VTQPDFEditTextArea& a, bool record) {
             VTQPDFEditCharPlace at = after(a, space + 2);
             for (int i = 0; i < 5; ++i)
                 at = a.BackSpaceChar(at, record).place;
         },
         "Oh so many more words are typed here nllo world"},
        {"forward delete keys over the wrap", typeAtOnce,
         [&](VTQPDFEditTextArea& a, bool record) {
             for (int i = 0; i < 5; ++i)
                 a.DeleteChar(after(a, space - 3), record);
         },
         "Oh so many more words are typed here nllo world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto page = openForEditing(makeHelloPage(folder));
        VTQPDFEditCharRange hello;
        VTQPDFEditTextArea* area = page->findWord("Hello", hello);
        ASSERT_NE(area, nullptr);
        if (c.before)
            c.before(*area, false);
        const std::string before = layout(*area);
        c.edit(*area, true);
        const std::string edited = layout(*area);
        ASSERT_EQ(edited.substr(0, edited.find_first_of("\r\n")), c.text);
        ASSERT_GE(area->GetTextBlock()->GetSeciont(0)->lines.size(), 2u) << edited;
        expectUndoAndRedoGiveBack(*page, *area, before, edited);
    }
}

// A paragraph as the page set it (TeX's spacing), not as the editor would: an edit at its wrap
// lays it out anew, and undo brings back the page's own lines, not the editor's.
TEST(EditRedoTest, UndoAtAWrapGivesBackTheLinesThePageSet)
{
    const std::filesystem::path intro = "/usr/share/R/doc/manual/R-intro.pdf";
    if (!std::filesystem::exists(intro))
        GTEST_SKIP() << intro << " is not installed";
    using Edit = std::function<void(VTQPDFEditTextArea&, int32_t paragraph, int32_t wrap)>;
    struct Case {
        const char* name;
        Edit edit;  // `wrap` is the last character of the paragraph's first line
    };
    const Case cases[] = {
        {"backspace keys over the wrap",
         [](VTQPDFEditTextArea& a, int32_t s, int32_t wrap) {
             VTQPDFEditCharPlace at = after(a, wrap + 2, s);
             for (int i = 0; i < 5; ++i)
                 at = a.BackSpaceChar(at, true).place;
         }},
        {"forward delete keys over the wrap",
         [](VTQPDFEditTextArea& a, int32_t s, int32_t wrap) {
             for (int i = 0; i < 5; ++i)
                 a.DeleteChar(after(a, wrap - 3, s), true);
         }},
        {"keys typed at the head of the second line",
         [](VTQPDFEditTextArea& a, int32_t s, int32_t) {
             typeKeys(a, VTQPDFEditCharPlace(s, 1, 0, -1), "Tiny ", true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = openForEditing(intro, 37);
        VTQPDFEditCharRange word;
        VTQPDFEditTextArea* area = page->findWord("generic", word);
        ASSERT_NE(area, nullptr);
        const int32_t s = word.begin_pos.section_index;
        const VTQPDFEditTextSection& paragraph = *area->GetTextBlock()->GetSeciont(s);
        ASSERT_GE(paragraph.lines.size(), 2u);
        const std::string before = layout(*area);
        c.edit(*area, s, paragraph.lines[0].last_char);
        const std::string edited = layout(*area);
        ASSERT_NE(edited, before);
        expectUndoAndRedoGiveBack(*page, *area, before, edited);
    }
}

// R-intro's "> help(solve) / An alternative is / > ?solve": three lines of two faces at two
// indents, each a paragraph of its own (a line of code is one). A key typed in the middle line and
// taken back leaves the lines as the page set them, and undoing a deletion in the block gives its
// lines back.
TEST(EditRedoTest, AKeyTakenBackAndADeletionUndoneLeaveTheLinesOfTheBlock)
{
    const std::filesystem::path intro = "/usr/share/R/doc/manual/R-intro.pdf";
    if (!std::filesystem::exists(intro))
        GTEST_SKIP() << intro << " is not installed";
    using Edit = std::function<void(const VTQPDFEditCharRange& line, VTQPDFEditTextArea&)>;
    const Edit keyAndBackspace = [](const VTQPDFEditCharRange& line, VTQPDFEditTextArea& a) {
        a.BackSpaceChar(a.InsertText(line.end_pos, "X", 1, true).place, true);
    };
    const Edit keyAndDelete = [](const VTQPDFEditCharRange& line, VTQPDFEditTextArea& a) {
        a.InsertText(line.end_pos, "X", 1, true);
        a.DeleteChar(line.end_pos, true);
    };
    // The End key's place: after the line's last character, the space that closes it when one does.
    const Edit keyAfterTheSpaceAndBackspace = [](const VTQPDFEditCharRange& line, VTQPDFEditTextArea& a) {
        const VTQPDFEditTextSection& paragraph = *a.GetTextBlock()->GetSeciont(line.begin_pos.section_index);
        VTQPDFEditCharPlace end(line.begin_pos.section_index, 0, 0, paragraph.lines.back().last_char);
        paragraph.UpdateCharPlace(end);
        a.BackSpaceChar(a.InsertText(end, "X", 1, true).place, true);
    };
    const Edit everything = [](const VTQPDFEditCharRange&, VTQPDFEditTextArea& a) {
        a.DeleteChars({a.GetBeginCharPlace().place, a.GetEndCharPlace().place}, true);
    };
    struct Case {
        const char* name;
        Edit edit;
        bool changes;  // false: the block is as it was
        size_t lines;  // of the paragraph once edited; 0: not judged
    };
    const Case cases[] = {
        {"a key and its backspace", keyAndBackspace, false, 1},
        {"a key and its forward delete", keyAndDelete, false, 1},
        {"a key after the line's closing space and its backspace", keyAfterTheSpaceAndBackspace, false, 1},
        {"a character of the line backspaced",
         [](const VTQPDFEditCharRange& line, VTQPDFEditTextArea& a) { a.BackSpaceChar(line.end_pos, true); }, true, 1},
        {"all its text deleted", everything, true, 0},
        {"all its text deleted after a key and its backspace",
         [&](const VTQPDFEditCharRange& line, VTQPDFEditTextArea& a) {
             keyAndBackspace(line, a);
             everything(line, a);
         },
         true, 0},
        {"its middle line deleted", [](const VTQPDFEditCharRange& line, VTQPDFEditTextArea& a) { a.DeleteChars(line, true); },
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = openForEditing(intro, 9);
        VTQPDFEditCharRange line;
        VTQPDFEditTextArea* area = page->findWord("An alternative is", line);
        ASSERT_NE(area, nullptr);
        ASSERT_EQ(area->GetTextBlock()->GetSeciont(line.begin_pos.section_index)->lines.size(), 1u);
        const std::string before = layout(*area);
        c.edit(line, *area);
        const std::string edited = layout(*area);
        // A space at a line's end draws nothing: where it stands is no matter.
        if (!c.changes) {
            EXPECT_EQ(inked(edited), inked(before));
        }
        if (c.lines) {
            EXPECT_EQ(area->GetTextBlock()->GetSeciont(line.begin_pos.section_index)->lines.size(), c.lines) << edited;
        }
        expectUndoAndRedoGiveBack(*page, *area, before, edited);
    }
}

// Taken from inside a line a key's character leaves no gap: the rest of the line closes up.
TEST(EditRedoTest, ALetterBackspacedInsideAWordLeavesNoGap)
{
    const std::filesystem::path intro = "/usr/share/R/doc/manual/R-intro.pdf";
    if (!std::filesystem::exists(intro))
        GTEST_SKIP() << intro << " is not installed";
    auto page = openForEditing(intro, 9);
    VTQPDFEditCharRange word;
    VTQPDFEditTextArea* area = page->findWord("simple", word);
    ASSERT_NE(area, nullptr);
    const VTQPDFEditTextSection& paragraph = *area->GetTextBlock()->GetSeciont(word.begin_pos.section_index);
    const int32_t p = word.end_pos.char_index - 2;  // the "p" of "simple"
    ASSERT_EQ(paragraph.chars[(size_t)p].unicode, 'p');
    const float l = paragraph.chars[(size_t)p + 1].origin.x;
    VTQPDFEditCharPlace at(word.begin_pos.section_index, 0, 0, p);
    paragraph.UpdateCharPlace(at);
    area->BackSpaceChar(at, true);
    ASSERT_EQ(paragraph.chars[(size_t)p].unicode, 'l');
    EXPECT_LT(paragraph.chars[(size_t)p].origin.x, l - 2);
}
