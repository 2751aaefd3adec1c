// Analysed pages written back, without and with an edit, read by independent tools.
#include "AnalysisFixtures.h"
#include "ContentFixtures.h"

#include "edit/VTQPDFEditArrange.h"
#include "edit/VTQPDFEditPageObjectGenerator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orlo::test;

namespace {

// At 72 dpi one pixel covers one point, so page-space boxes and pixel boxes share a scale.
constexpr int kDpi = 72;

// Only the space character is dropped. Line ends stay, so text that moves to another line still
// makes the comparison fail.
std::string withoutSpaces(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}

// The page-space box of a section's frame, turned by its direction about its bottom left corner.
_VTQ_RECT pageBox(const VTQPDFEditTextSection& section)
{
    const _VTQ_RECT& f = section.frame;
    _VTQ_POINT pivot {f.left, f.bottom};
    // The box starts inside out, so the first turned corner sets all four sides.
    _VTQ_RECT box {1e9f, 1e9f, -1e9f, -1e9f};
    // All four corners are turned, because the angle decides which of them ends up outermost.
    for (_VTQ_POINT p : {_VTQ_POINT {f.left, f.bottom}, _VTQ_POINT {f.right, f.bottom}, _VTQ_POINT {f.left, f.top},
                         _VTQ_POINT {f.right, f.top}}) {
        _VTQ_POINT t = section.direction.turn(p, pivot);
        box.left = std::min(box.left, t.x), box.right = std::max(box.right, t.x);
        box.bottom = std::min(box.bottom, t.y), box.top = std::max(box.top, t.y);
    }
    return box;
}

// Replaces the first occurrence of `word` in the page's text as the text area does: the
// paragraph's objects go, the block is edited and laid out again, its objects are made anew at
// their place. The paragraph's frame before and after the edit comes back.
bool replaceWord(AnalysedPage& page, const std::string& word, const std::u16string& with, _VTQ_RECT& frame)
{
    // Each byte becomes one UTF-16 unit, so `word` has to be plain ASCII.
    std::u16string wanted(word.begin(), word.end());
    for (int b = 0; b < page.blockCount(); ++b) {
        VTQPDFEditTextBlock* block = page.block(b);
        if (!block)
            continue;
        for (int s = 0; s < block->CountSections(); ++s) {
            VTQPDFEditTextSection& section = *block->GetSeciont(s);
            // The offset found here is used below as a character index into the section's lines,
            // which needs one unit of text per character. A word split between two sections is not
            // found.
            size_t at = section.GetAllText().find(wanted);
            if (at == std::u16string::npos)
                continue;
            // `frame` is written only once the word is found; when the function returns false the
            // caller's rectangle is untouched.
            frame = pageBox(section);
            // `last` is inclusive: a word of 8 letters found at 12 gives first 12 and last 19.
            int first = (int)at, last = (int)(at + wanted.size()) - 1;
            auto placeAfter = [&](int c) {
                for (int k = 0; k < (int)section.lines.size(); ++k)
                    if (c >= section.lines[k].first_char && c <= section.lines[k].last_char) {
                        VTQPDFEditCharPlace p(s, k, 0, c);
                        section.lines[k].UpdateCharPlace(p);
                        return p;
                    }
                return VTQPDFEditCharPlace(s, 0, 0, -1);
            };
            VTQPDFEditCharRange range(placeAfter(first - 1), placeAfter(last));
            int index = -1;
            VTQPDFEditPageObjectGenerator before(page.page.get(), page.data.get());
            // The old objects are taken out while `range` still describes the unedited block;
            // after DeleteChars its places no longer name the same characters. `index` is handed
            // on to CreateNewTextObject below.
            before.RemoveTextObject(*block, range, index);
            VTQPDFEditCharRange left = block->DeleteChars(range);
            // The insertion starts where the deletion left off, so begin_pos to `end` spans just
            // the new text. That span is what gets laid out.
            VTQPDFEditCharPlace end = block->InsertText(left.begin_pos, with, 1, {});
            VTQPDFEditArrange arrange(page.data.get(), block);
            // 612 points is the width of a US Letter page.
            arrange.pageRight = 612;
            arrange.RearrangeSections(VTQPDFEditCharRange(left.begin_pos, end), false, false);
            VTQPDFEditPageObjectGenerator after(page.page.get(), page.data.get());
            // The second generator carries on with the first one's holder, since removal and
            // creation are split between the two.
            after.holder = before.holder;
            // A throwaway index keeps this second removal from overwriting the position the first
            // one reported.
            int unused = -1;
            after.RemoveTextObject(*block, VTQPDFEditCharRange(left.begin_pos, end), unused);
            after.RemoveDirtyObject(*block);
            after.CreateNewTextObject(*block, range, index);
            // The union covers both the ink that went and the ink that came, whichever text is
            // wider. The section is fetched again by its index, not through the reference taken
            // before the edit.
            VTQEditRect::unite(frame, pageBox(*block->GetSeciont(s)));
            return true;
        }
    }
    return false;
}

// The number of pixels that differ outside a page-space rectangle (grown by `margin` points).
int differencesOutside(const Rendering& a, const Rendering& b, const _VTQ_RECT& r, float margin, float pageHeight)
{
    // A size mismatch gives -1, which fails a caller expecting 0 and cannot pass for a count.
    if (a.width != b.width || a.height != b.height)
        return -1;
    const float k = kDpi / 72.0f;
    int x0 = (int)std::floor((r.left - margin) * k), x1 = (int)std::ceil((r.right + margin) * k);
    // Rows run down from the top while page space runs up, so top and bottom swap. With a page
    // height of 792, a top of 700, a bottom of 680 and a margin of 2, rows 90 to 114 are skipped.
    int y0 = (int)std::floor((pageHeight - r.top - margin) * k), y1 = (int)std::ceil((pageHeight - r.bottom + margin) * k);
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (x >= x0 && x <= x1 && y >= y0 && y <= y1)
                continue;
            size_t i = ((size_t)y * a.width + x) * 3;
            // A pixel counts once, however many channels differ. A channel going from 200 to 152
            // is let through as antialiasing noise; 151 counts.
            for (int c = 0; c < 3; ++c)
                if (std::abs(a.rgb[i + c] - b.rgb[i + c]) > 48) {
                    ++count;
                    break;
                }
        }
    return count;
}

// The name of the font mutool's structured text gives the first character run of a word.
std::string stextFont(const FixtureFolder& folder, const std::filesystem::path& pdf, const std::string& word)
{
    ToolResult r = runTool({"mutool", "draw", "-F", "stext", "-o", "-", pdf.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string& xml = r.output;
    size_t at = 0;
    // The 12 added below is the length of `<font name="`. Without a closing tag `end` becomes
    // npos, and the next search then ends the loop.
    while ((at = xml.find("<font name=\"", at)) != std::string::npos) {
        size_t nameEnd = xml.find('"', at + 12);
        std::string name = xml.substr(at + 12, nameEnd - at - 12);
        size_t end = xml.find("</font>", nameEnd);
        std::string text;
        // Characters are joined only within one font element, so a word whose letters change font
        // is not found. Values are compared as written in the XML, with no entities decoded.
        for (size_t c = xml.find(" c=\"", nameEnd); c != std::string::npos && c < end; c = xml.find(" c=\"", c + 1)) {
            size_t close = xml.find('"', c + 4);
            text += xml.substr(c + 4, close - c - 4);
        }
        if (text.find(word) != std::string::npos)
            return name;
        at = end;
    }
    (void)folder;
    return {};
}

TEST(RoundTripTest, WrittenBackWithoutEditsReadsAndDrawsAsBefore)
{
    FixtureFolder folder;
    for (const AnalysisFixture& fixture : analysisFixtures()) {
        SCOPED_TRACE(fixture.name);
        auto source = makeAnalysisFixture(folder, fixture.name);
        auto page = analysePage(source);
        auto out = folder.file(fixture.name + "-out.pdf");
        ASSERT_TRUE(page->save(out));
        EXPECT_TRUE(qpdfCheck(out));
        Rendering before = renderPage(folder, source, 1, kDpi), after = renderPage(folder, out, 1, kDpi);
        ASSERT_TRUE(before.valid() && after.valid());
        EXPECT_LE(differingShare(before, after), 0.0005);
        // Spacing may differ between the two files, but the letters, their order and the line ends
        // may not.
        EXPECT_EQ(withoutSpaces(layoutText(out)), withoutSpaces(layoutText(source)));
    }
}

TEST(RoundTripTest, AnEditedWordIsWrittenInThePageFontAndNothingElseMoves)
{
    FixtureFolder folder;
    for (const AnalysisFixture& fixture : analysisFixtures()) {
        if (fixture.editedWord.empty())
            continue;
        SCOPED_TRACE(fixture.name);
        auto source = makeAnalysisFixture(folder, fixture.name);
        auto page = analysePage(source);
        _VTQ_RECT frame;
        // This has to be an ASSERT: if the word were not found, `frame` would be read below
        // without ever being set.
        ASSERT_TRUE(replaceWord(*page, fixture.editedWord, std::u16string(fixture.newWord.begin(), fixture.newWord.end()), frame));
        auto out = folder.file(fixture.name + "-edited.pdf");
        ASSERT_TRUE(page->save(out));
        EXPECT_TRUE(qpdfCheck(out));

        // Every word outside the paragraph keeps its box; the new word is there.
        const float pageHeight = 792;
        std::vector<PlacedWord> was = wordBoxes(folder, source), now = wordBoxes(folder, out);
        // Poppler reads text at 30 degrees in pieces: the rotated page is read by MuPDF below.
        bool found = fixture.name == "rotated";
        for (const PlacedWord& w : now)
            found = found || w.text.find(fixture.newWord) != std::string::npos;
        EXPECT_TRUE(found) << fixture.newWord;
        for (const PlacedWord& w : was) {
            // The word boxes measure y downwards, so they are flipped first: yMin 90 and yMax 102
            // become 702 and 690. A word that merely touches the frame, with a point of slack,
            // counts as inside and may move.
            bool inside = w.xMax >= frame.left - 1 && w.xMin <= frame.right + 1 && pageHeight - w.yMin >= frame.bottom - 1 &&
                          pageHeight - w.yMax <= frame.top + 1;
            if (inside)
                continue;
            // The match goes by text and position together, so repeated words cannot stand in for
            // each other and the order of the list does not matter. Extra words outside the frame
            // are not noticed here; the pixel comparison below catches them if they show.
            bool kept = false;
            for (const PlacedWord& n : now)
                kept = kept || (n.text == w.text && std::fabs(n.xMin - w.xMin) <= 0.05 && std::fabs(n.yMin - w.yMin) <= 0.05 &&
                                std::fabs(n.xMax - w.xMax) <= 0.05 && std::fabs(n.yMax - w.yMax) <= 0.05);
            EXPECT_TRUE(kept) << w.text << " at " << w.xMin << "," << w.yMin;
        }

        if (fixture.name != "rotated") {
            // The check above accepts the word as part of a longer one. The spaces here demand
            // that it stands apart from its neighbours.
            EXPECT_NE(layoutText(out).find(" " + fixture.newWord + " "), std::string::npos) << layoutText(out);
        }

        // The new word is shown in the font its paragraph was in.
        std::string sourceFont = stextFont(folder, source, fixture.editedWord);
        // Without this, two failed lookups would compare equal as empty strings.
        EXPECT_FALSE(sourceFont.empty());
        EXPECT_EQ(stextFont(folder, out, fixture.newWord), sourceFont);

        Rendering before = renderPage(folder, source, 1, kDpi), after = renderPage(folder, out, 1, kDpi);
        // The margin of 2 points leaves room for glyph edges that reach past the frame.
        EXPECT_EQ(differencesOutside(before, after, frame, 2, pageHeight), 0);
    }
}

TEST(RoundTripTest, TypedCharactersThePageFontLacksGoInAnAddedFont)
{
    FixtureFolder folder;
    auto source = makeAnalysisFixture(folder, "two-columns");
    auto page = analysePage(source);
    _VTQ_RECT frame;
    ASSERT_TRUE(replaceWord(*page, "termites", u"\u0442\u0435\u0440\u043C\u0438\u0442\u044B", frame));
    auto out = folder.file("cyrillic.pdf");
    ASSERT_TRUE(page->save(out));
    EXPECT_TRUE(qpdfCheck(out));
    // The neighbouring words are part of the expected string, so the new word must also sit in the
    // right place on the line, with a gap on either side.
    EXPECT_NE(layoutText(out).find("looking for \u0442\u0435\u0440\u043C\u0438\u0442\u044B and ants"), std::string::npos)
        << layoutText(out);
}

}  // namespace

// A paragraph laid out again leaves a line it did not change as the page set it: the kerns
// between letters of one object, the steps back between the letters of TeX's logo (set one
// object each) and the full-size letter the logo sets below the baseline.
TEST(RoundTripTest, ALineLaidOutAgainKeepsItsKernsAndItsLettersSetOffTheBaseline)
{
    FixtureFolder folder;
    // Each Td counts from the previous one, so A stands at (132.05, 702), T at (135.25, 700), E at
    // (140.85, 697.8) and X back on the baseline at 147.05. In the TJ arrays, at 10 points, -278
    // moves right by 2.78 and 28 moves back by 0.28.
    const auto source = makeTextPdf(folder, "tex.pdf",
                                    "BT /F1 10 Tf 72 700 Td [(The) -278 (ba) 28 (bel) -278 (of) -278 (L)] TJ "
                                    "/F1 7 Tf 60.05 2 Td (A) Tj /F1 10 Tf 3.2 -2 Td (T) Tj 5.6 -2.2 Td (E) Tj "
                                    "6.2 2.2 Td [(X) 60 (ing) -278 (to) 40 (day.)] TJ ET");
    auto page = analysePage(source);
    ASSERT_EQ(page->blockCount(), 1);
    VTQPDFEditTextBlock& block = *page->block(0);
    ASSERT_EQ(block.CountSections(), 1);
    VTQPDFEditTextSection& section = *block.GetSeciont(0);
    ASSERT_EQ(section.lines.size(), 1u);
    // This must be a copy: `section` is a reference into the block that RearrangeAll lays out
    // again.
    const std::vector<VTQTextChar> before = section.chars;
    VTQPDFEditArrange arrange(page->data.get(), &block);
    // The line ends far short of the right margin, so a second line would come from the layout and
    // not from lack of room.
    arrange.pageRight = 612;
    arrange.pageMargin = 36;
    arrange.RearrangeAll();
    ASSERT_EQ(section.lines.size(), 1u);
    ASSERT_EQ(section.chars.size(), before.size());
    for (size_t c = 0; c < before.size(); ++c) {
        SCOPED_TRACE(std::string(1, (char)before[c].unicode) + " at " + std::to_string(c));
        // The tolerance is well below the smallest kern of 0.28 points, so a lost kern shows up.
        EXPECT_NEAR(section.chars[c].origin.x, before[c].origin.x, 0.02);
        EXPECT_NEAR(section.chars[c].origin.y, before[c].origin.y, 0.02);
    }
}
