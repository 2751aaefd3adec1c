/*
 * Checks how the typesetter finds the first word of a line: its character range, its width and the
 * characters it reads from text objects. Pages are opened without analysis, and the tests wrap the
 * parsed objects in lines built by hand, so the word search is tried apart from line building. The
 * line and the Filter_TextPage must come from the same page, as the line's objects are looked up
 * in that page's text.
 */
#include "AnalysisFixtures.h"
#include "TextFixtures.h"

#include "edit/Filter_TextPage.h"
#include "edit/VTQPDFEditTextLine.h"
#include "edit/VTQPDFEditTypeset.h"

#include <gtest/gtest.h>

using namespace orlo::test;

namespace {

// The text objects of a page, in content order.
std::vector<VTQTextObject*> textObjects(const AnalysedPage& page)
{
    // The pointers belong to the page, so they are good only while it lives. The type test is what
    // makes the static_cast valid.
    std::vector<VTQTextObject*> out;
    for (const auto& object : page.page->GetObjects())
        if (object->type() == VTQPageObjectText)
            out.push_back(static_cast<VTQTextObject*>(object.get()));
    return out;
}

// A line as the analysis makes it: one run per object, counted within the objects.
VTQPDFEditTextLine analysedLine(const std::vector<VTQTextObject*>& objects, float width)
{
    // Needs at least one object, as the line takes its end from the last run.
    VTQPDFEditTextLine line;
    for (VTQTextObject* object : objects) {
        VTQPDFEditTextRun run;
        run.first_char = 0;
        run.last_char = (int32_t)object->chars.size() - 1;
        run.text_object = object;
        run.width = width;
        line.runs.push_back(run);
    }
    line.first_char = 0;
    line.last_char = line.runs.back().last_char;
    line.width = width;
    return line;
}

// The expected first and last count characters in the page's whole text, not in the object: "Hi
// there" takes 0 to 7 and the line break two more, so "Hello" below it is 10 to 14.
struct FirstWordCase {
    const char* name;
    bool cjk;                 // glyphs 1, 2, ... of a CJK font, one object per Tj
    std::string content;
    std::vector<int> lineObjects;  // the objects of the line, by content order
    float width;                   // the line's (and its runs') width
    VTQPDFEditTypeset::FirstWord expected;
};

TEST(FirstWordTest, TheFirstWordOfALineEndsWhereALineMayBreak)
{
    // Helvetica at 12: "Hello" is 27.336 wide, "x-ray" 26.664; the CJK glyphs are 7.2 and 8.4.
    const FirstWordCase cases[] = {
        {"two words", false, "BT /F1 12 Tf 50 700 Td (Hello world) Tj ET", {0}, 70, {0, 4, 27}},
        {"on the second line", false, "BT /F1 12 Tf 50 700 Td (Hi there) Tj 0 -14 Td (Hello world) Tj ET", {1}, 70,
         {10, 14, 27}},
        {"connectives hold a word together", false, "BT /F1 12 Tf 50 700 Td (x-ray is) Tj ET", {0}, 50, {0, 4, 26}},
        {"an opening bracket is a word of its own", false, "BT /F1 12 Tf 50 700 Td (\\(ab cd) Tj ET", {0}, 40, {0, 0, 3}},
        // TeX sets the words apart with kerns: the text's space there has no object, and the
        // object's first stretch ends with the first word.
        {"words set apart by a kern", false, "BT /F1 12 Tf 50 700 Td [(Hello) -278 (world)] TJ ET", {0}, 70, {0, 4, 27}},
        {"one word is the whole line", false, "BT /F1 12 Tf 50 700 Td (Hello) Tj ET", {0}, 30.5f, {0, 4, 30}},
        {"CJK breaks after every character", true, "BT /F1 12 Tf 50 100 Td <00010002> Tj ET", {0}, 16, {0, 0, 7}},
        // A line of one character: its objects' items decide, the run's width is the word's.
        {"one CJK character", true, "BT /F1 12 Tf 50 100 Td <0001> Tj ET", {0}, 9.7f, {0, 0, 9}},
        {"one Latin character", false, "BT /F1 12 Tf 50 700 Td (A) Tj ET", {0}, 8.9f, {0, 0, 8}},
    };
    // Widths come out in whole points, cut and not rounded: 26.664 gives 26. Where one word fills
    // the line, the line's own width counts, so 30.5 gives 30 although "Hello" measures 27.336.
    for (const FirstWordCase& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto pdf = c.cjk ? makeCidPdf(folder, "line.pdf", "Identity-H", c.content, {{1, 0x4E00}, {2, 0x4E8C}})
                         : makeTextPdf(folder, "line.pdf", c.content);
        auto page = analysePage(pdf, false);
        auto objects = textObjects(*page);
        std::vector<VTQTextObject*> mine;
        for (int i : c.lineObjects)
            mine.push_back(objects.at((size_t)i));
        VTQPDFEditTextLine line = analysedLine(mine, c.width);
        TextPage_FilterTextPage text(new Filter_TextPage(page->page.get(), false));
        auto word = VTQPDFEditTypeset::FirstWordInLine(&line, &text);
        EXPECT_EQ(word.first, c.expected.first);
        EXPECT_EQ(word.last, c.expected.last);
        EXPECT_EQ(word.width, c.expected.width);
    }
}

// Four ways to have no first word, each giving zeros: a last character before the first, a last
// character of 11 where "Hello world" ends at 10, a null line, and a page whose text is empty.
TEST(FirstWordTest, LinesWithoutCharactersHaveNoFirstWord)
{
    FixtureFolder folder;
    auto page = analysePage(makeTextPdf(folder, "line.pdf", "BT /F1 12 Tf 50 700 Td (Hello world) Tj ET"), false);
    TextPage_FilterTextPage text(new Filter_TextPage(page->page.get(), false));
    VTQPDFEditTextLine empty;
    empty.first_char = 3, empty.last_char = 2;
    VTQPDFEditTextLine beyond;
    beyond.first_char = 2, beyond.last_char = 11;
    for (const VTQPDFEditTextLine* line : {(const VTQPDFEditTextLine*)&empty, (const VTQPDFEditTextLine*)&beyond, (const VTQPDFEditTextLine*)nullptr}) {
        auto word = VTQPDFEditTypeset::FirstWordInLine(line, &text);
        EXPECT_EQ(word.first, 0);
        EXPECT_EQ(word.last, 0);
        EXPECT_EQ(word.width, 0);
    }
    auto emptyPage = analysePage(makeTextPdf(folder, "empty.pdf", "0 0 1 rg 10 10 50 50 re f"), false);
    TextPage_FilterTextPage none(new Filter_TextPage(emptyPage->page.get(), false));
    VTQPDFEditTextLine line;
    line.first_char = 0, line.last_char = 0;
    EXPECT_EQ(VTQPDFEditTypeset::FirstWordInLine(&line, &none).width, 0);
}

// The index counts the kern as an item: A is 0, the kern 1 and B 2. A kern and an index past the
// end both read as 0, but a null object reads as a space, 32.
TEST(FirstWordTest, ItemsReadTheirFirstUnitAndKerningReadsNothing)
{
    FixtureFolder folder;
    auto page = analysePage(makeTextPdf(folder, "kern.pdf", "BT /F1 12 Tf 50 700 Td [(A) -200 (B)] TJ ET"), false);
    const VTQTextObject* object = textObjects(*page).at(0);
    EXPECT_EQ(VTQPDFEditTypeset::GetUnicode(object, 0), (uint32_t)'A');
    EXPECT_EQ(VTQPDFEditTypeset::GetUnicode(object, 1), 0u);
    EXPECT_EQ(VTQPDFEditTypeset::GetUnicode(object, 2), (uint32_t)'B');
    EXPECT_EQ(VTQPDFEditTypeset::GetUnicode(object, 3), 0u);
    EXPECT_EQ(VTQPDFEditTypeset::GetUnicode(nullptr, 0), 32u);
}

}  // namespace
