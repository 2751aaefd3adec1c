// Character attributes, fonts and paragraph settings on a range: saved and read by MuPDF's
// structured text, and undone to the old styles.
#include "EditPageFixtures.h"

#include "edit/VTQPDFEditTextBlock.h"
#include "edit/VTQPDFEditTextData.h"
#include "support/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace orlo::test;

namespace {

// The font, size and colour MuPDF reports for the characters of a word.
struct DrawnRun {
    std::string font;
    double size = 0;
    std::string color;
};

// Joins the characters of each font element and returns the look of the first element that holds
// the whole word. A word split between two font elements is therefore not found.
DrawnRun drawnRun(const std::filesystem::path& pdf, const std::string& word)
{
    ToolResult r = runTool({"mutool", "draw", "-F", "stext", "-o", "-", pdf.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string& xml = r.output;
    // The key includes the opening quote, so the value runs from the key's end to the next quote:
    // name=" in name="Courier" gives Courier. A key that is missing gives an empty string.
    auto attribute = [](const std::string& text, size_t from, const char* key) {
        size_t k = text.find(key, from);
        if (k == std::string::npos)
            return std::string();
        k += std::strlen(key);
        return text.substr(k, text.find('"', k) - k);
    };
    for (size_t at = xml.find("<font "); at != std::string::npos; at = xml.find("<font ", at + 1)) {
        size_t end = xml.find("</font>", at);
        std::string text;
        std::vector<std::string> colors;
        // The bound at the closing tag keeps characters of the next font element out of this run.
        for (size_t c = xml.find("<char ", at); c != std::string::npos && c < end; c = xml.find("<char ", c + 1)) {
            // The space before the c keeps the search from stopping at a longer attribute name
            // that ends in c.
            std::string ch = attribute(xml, c, " c=\"");
            text += ch;
            // The colours are kept per byte, not per character: a letter of two bytes in UTF-8
            // fills two places. That way the byte offset found in the text also indexes the
            // colours.
            colors.resize(text.size(), attribute(xml, c, "color=\""));
        }
        size_t found = text.find(word);
        if (found != std::string::npos)
            return {attribute(xml, at, "name=\""), orlo::test::readDecimal(attribute(xml, at, "size=\"").c_str())
, colors[found]};
    }
    // A word not found gives empty names and size 0, which fails the comparisons with a real font,
    // size or colour.
    return {};
}

// Each case is looked at twice: checkArea asks the open area, and expected is held against what
// MuPDF reads from the saved file.
struct AttributeCase {
    const char* name;
    std::function<void(VTQPDFEditTextArea&, const VTQPDFEditCharRange&)> apply;
    std::function<void(VTQPDFEditTextArea&, const VTQPDFEditCharRange&)> checkArea;
    DrawnRun expected;  // empty fields are not checked
};

}  // namespace

TEST(EditAttributeTest, EachSetterChangesTheRangeAsDrawnAndUndoRestoresTheOldStyles)
{
    FixtureFolder folder;
    const auto source = makeThreeParagraphs(folder, "three.pdf");
    const DrawnRun before = drawnRun(source, "termites");
    ASSERT_EQ(before.font, "Courier");

    const std::vector<AttributeCase> cases = {
        {"size", [](auto& a, auto& r) { a.SetCharsFontSize(r, 14, false, true); },
         [](auto& a, auto& r) { EXPECT_EQ(a.GetCharsFontSize(r), 14); }, {"", 14, ""}},
        {"size rounded down for undo", [](auto& a, auto& r) { a.SetCharsFontSize(r, 10.5f, false, true); },
         [](auto& a, auto& r) { EXPECT_FLOAT_EQ(a.GetCharsFontSize(r), 10.5f); }, {"", 10.5, ""}},
        {"larger", [](auto& a, auto& r) { a.AddCharsFontSize(r, 4, false, true); },
         [](auto& a, auto& r) { EXPECT_EQ(a.GetCharsFontSize(r), 14); }, {"", 14, ""}},
        {"colour", [](auto& a, auto& r) { a.SetCharsFontColor(r, 255, 0, 0, true); },
         [](auto& a, auto& r) {
             int red = 0, green = 0, blue = 0;
             a.GetCharsFontColor(r, red, green, blue);
             EXPECT_EQ(red, 255);
             // One sum covers both channels, as neither is below zero.
             EXPECT_EQ(green + blue, 0);
         },
         {"", 0, "#ff0000"}},
        {"font", [](auto& a, auto& r) { EXPECT_TRUE(a.SetFontFromNativeTrueTypeFont(r, "Helvetica", true)); },
         [](auto& a, auto& r) { EXPECT_EQ(a.GetCharsBaseFontName(r), "Helvetica"); }, {"Helvetica", 10, ""}},
        {"bold by stroking", [](auto& a, auto& r) { a.SetCharsFontBold(r, true); },
         [](auto& a, auto& r) {
             EXPECT_TRUE(a.IsCharsFontBold(r));
             // begin_pos stands after the character before the word, which keeps its old style, so
             // the check steps on to the first character inside the range.
             VTQPDFEditTextStyle s = a.GetTextStyleFromCharPlace(a.GetNextCharPlace(r.begin_pos).place);
             // Render mode 2 fills the glyphs and strokes their outlines. For text of 10 points
             // the expected stroke is 10 * 0.0286 = 0.286 wide.
             EXPECT_EQ(s.render_mode, 2);
             EXPECT_NEAR(s.stroke_width, 10 * 0.0286, 1e-4);
         },
         {"Courier", 10, ""}},
        {"italic", [](auto& a, auto& r) { a.SetCharsFontItalic(r, true); },
         [](auto& a, auto& r) { EXPECT_TRUE(a.IsCharsFontItalic(r)); }, {"Courier", 10, ""}},
        {"half transparent", [](auto& a, auto& r) { a.SetCharsFontTransparency(r, 0.5f, true); },
         [](auto& a, auto& r) { EXPECT_FLOAT_EQ(a.GetCharsTransparency(r), 0.5f); }, {"", 0, ""}},
        {"superscript", [](auto& a, auto& r) { a.SetTextScript(r, TextPositionSuperscript, true); },
         [](auto& a, auto& r) {
             EXPECT_EQ(a.GetTextScript(r), TextPositionSuperscript);
             // A superscript reports the reduced size: 10 * 0.66 = 6.6.
             EXPECT_NEAR(a.GetCharsFontSize(r), 6.6, 1e-4);
         },
         {"", 6.6, ""}},
    };

    for (const AttributeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The source is opened anew for each case, so no setting or undo step carries over from
        // the case before.
        auto page = openForEditing(source);
        VTQPDFEditCharRange range;
        VTQPDFEditTextArea* area = page->findWord("termites", range);
        ASSERT_NE(area, nullptr);
        std::vector<std::vector<int32_t>> oldStyles;
        // The styles are recorded before the change, to be compared as a whole after the undo.
        area->GetTextBlock()->GetCharsStyle(range, oldStyles);
        c.apply(*area, range);
        c.checkArea(*area, range);
        auto out = folder.file(std::string(c.name) + ".pdf");
        ASSERT_TRUE(page->save(out));
        EXPECT_TRUE(qpdfCheck(out));
        DrawnRun drawn = drawnRun(out, "termites");
        if (!c.expected.font.empty()) {
            EXPECT_EQ(drawn.font, c.expected.font);
        }
        if (c.expected.size > 0) {
            EXPECT_NEAR(drawn.size, c.expected.size, 0.01);
        }
        if (!c.expected.color.empty()) {
            EXPECT_EQ(drawn.color, c.expected.color);
        }
        // The word before keeps its look.
        DrawnRun neighbour = drawnRun(out, "looking");
        // "looking" stands on the same line just before the range, so a setter that reached too
        // far to the left would show here.
        EXPECT_EQ(neighbour.font, before.font);

        ASSERT_TRUE(page->edit->CanUndo());
        // A single undo has to bring back all the old styles, so a setter must record its whole
        // change as one step.
        page->edit->Undo();
        std::vector<std::vector<int32_t>> restored;
        // The range was taken before the change and the undo, so it is refreshed against the
        // present text before its styles are read.
        area->GetTextBlock()->GetCharsStyle(area->RefreshRange(range), restored);
        EXPECT_EQ(restored, oldStyles);
        if (std::string(c.name) == "size rounded down for undo") {
            // The first call applied 10.5 directly, but the redo works from the size kept in the
            // command, which is 10.
            page->edit->Redo();
            EXPECT_EQ(area->GetCharsFontSize(range), 10) << "the command keeps a whole size";
        }
    }
}

TEST(EditAttributeTest, AnEmptyRangeSetsTheTypingStyleInsideTheTextOnly)
{
    FixtureFolder folder;
    auto page = openForEditing(makeThreeParagraphs(folder, "three.pdf"));
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord("termites", range);
    ASSERT_NE(area, nullptr);
    // Both ends are the same place, so the range holds no character and the size can only apply to
    // what is typed next.
    VTQPDFEditCharRange caret(range.begin_pos, range.begin_pos);
    area->SetCharsFontSize(caret, 20, false, true);
    EXPECT_FALSE(page->edit->CanUndo());
    VTQPDFEditCharItem typed = area->InsertChar(caret.begin_pos, 'Z', 1, true);
    EXPECT_EQ(area->GetTextStyleFromCharPlace(typed.place).font_size, 20);
    // end_pos was taken before the Z went in. With the text moved on by one it now stands at the
    // last "e" of "termites", still an old character, which must have kept its 10 points.
    EXPECT_EQ(area->GetTextStyleFromCharPlace(range.end_pos).font_size, 10) << "no character changed";

    // The text has three paragraphs, so paragraph 9 does not exist, and the setters must answer
    // false instead of setting a typing style.
    VTQPDFEditCharRange outside(VTQPDFEditCharPlace(9, 0, 0, -1), VTQPDFEditCharPlace(9, 0, 0, -1));
    EXPECT_FALSE(area->SetCharsFontBold(outside, true));
    EXPECT_FALSE(area->SetCharsFontItalic(outside, true));
}

TEST(EditAttributeTest, ParagraphSettingsAreLaidOutAndUndoneParagraphByParagraph)
{
    FixtureFolder folder;
    const auto source = makeThreeParagraphs(folder, "three.pdf");
    auto page = openForEditing(source);
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord("termites", range);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->GetSectionCount(), 3);
    // The alignment is kept for each paragraph separately, since the undo must give each its own
    // value back.
    std::vector<int32_t> before;
    for (int s = 0; s < 3; ++s)
        before.push_back(area->GetSectionAlignType({s, 0, 0, -1}));
    // One call centres all three paragraphs, and the single undo further down must take all three
    // back.
    area->SetAligningBlock(VTQPDFEditTextSection::AlignCenter, true);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(area->GetSectionAlignType({s, 0, 0, -1}), VTQPDFEditTextSection::AlignCenter);
    auto centred = folder.file("centred.pdf");
    ASSERT_TRUE(page->save(centred));
    // The short last line of the first paragraph now stands in the middle of the block.
    PlacedWord was, now;
    ASSERT_TRUE(wordBox(wordBoxes(folder, source), "fades.", was));
    ASSERT_TRUE(wordBox(wordBoxes(folder, centred), "fades.", now));
    // The position is compared with the source file. A short line that starts at the left has room
    // to move when centred, here by more than 5 points.
    EXPECT_GT(now.xMin, was.xMin + 5);
    page->edit->Undo();
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(area->GetSectionAlignType({s, 0, 0, -1}), before[(size_t)s]);

    struct Case {
        const char* name;
        std::function<int32_t()> set;
        int32_t result;
    };
    const VTQPDFEditCharPlace second(1, 0, 0, -1);
    // Read after the alignment was undone and before the cases run, this is the value that the
    // last undo must return to.
    const float oldLeading = area->GetLineLeading(second);
    // A setter answers 1 when it applied the value and 0 when it refused. The one accepted call
    // stands among the refused ones on purpose: the order matters for the checks after the loop.
    const std::vector<Case> refused = {
        {"leading below one", [&] { return area->SetLineLeading(second, 0.5f, true); }, 0},
        {"leading", [&] { return area->SetLineLeading(second, 1.5f, true); }, 1},
        {"negative space after", [&] { return area->SetSectionAfterLeading(second, -2, true); }, 0},
        {"no such paragraph", [&] { return area->SetLineLeading({7, 0, 0, -1}, 1.5f, true); }, 0},
    };
    for (const Case& c : refused)
        EXPECT_EQ(c.set(), c.result) << c.name;
    // The negative space and the missing paragraph came after the accepted 1.5, so this shows that
    // they left it alone.
    EXPECT_FLOAT_EQ(area->GetLineLeading(second), 1.5f);
    // Had a refused call recorded a step, this undo would take back that one, and the leading
    // would stay at 1.5.
    page->edit->Undo();
    EXPECT_FLOAT_EQ(area->GetLineLeading(second), oldLeading);
}
