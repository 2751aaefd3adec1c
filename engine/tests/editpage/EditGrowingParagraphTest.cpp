// Text typed key by key, as the editor's keys send it (one insertion a character), lands where
// the same text put in at once does: the gaps that stand for spaces in a face without a space
// glyph (TeX's subsets) keep the words apart, and a line that fills up wraps within the block.
// A paragraph that grows wraps at its column's edge into lines one leading apart, and moves what
// lies below it down.
#include "EditPageFixtures.h"

#include "core/document/VTQEngineContext.h"

#include "support/PopplerWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

using namespace orlo::test;

namespace {

const std::filesystem::path kIntro = "/usr/share/R/doc/manual/R-intro.pdf";

// A paragraph of three lines in Courier, 40 places of 6 points wrapped at 290.
const std::string kParagraph = "BT /F3 10 Tf 50 700 Td (Aardvarks wander over the wide dry plain) Tj ET\n"
                               "BT /F3 10 Tf 50 688 Td (and look for termites and ants while the) Tj ET\n"
                               "BT /F3 10 Tf 50 676 Td (evening light slowly fades away.) Tj ET\n";

// What an edit session takes in: text alone, or text, images and paths as the app's content
// editing does, where each rule and picture is an area of its own.
struct EditKinds {
    const char* name;
    int types;
};
const EditKinds kEditKinds[] = {
    {"text", VTQPDFEditPage::kEditText},
    {"text, images and paths", VTQPDFEditPage::kEditText | VTQPDFEditPage::kEditImage | VTQPDFEditPage::kEditPath},
};

}  // namespace

TEST(EditGrowingParagraphTest, KeysTypedInATeXFaceLandWhereTheSameTextPutInAtOnceDoes)
{
    if (!std::filesystem::exists(kIntro))
        GTEST_SKIP() << kIntro << " is not installed";
    struct Case {
        const char* name;
        const char* word;
        const char* text;
    };
    const Case cases[] = {
        {"the paragraph's last line fills up and wraps", "simple.",
         " And more text follows here to fill the line completely beyond"},
        {"a line inside the paragraph fills up", "keyboard.", " by hand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const std::vector<PlacedWord> once = typeAfterWord(folder, kIntro, 38, c.word, c.text, false);
        const std::vector<PlacedWord> keys = typeAfterWord(folder, kIntro, 38, c.word, c.text, true);
        SCOPED_TRACE(layoutText(folder.file("keys.pdf")));
        expectSamePlaces(keys, once);
    }
}

namespace {

// The pairs of words on the page whose boxes cover each other: text printed over text.
std::vector<std::string> wordsOverWords(const std::filesystem::path& pdf, int page)
{
    const std::vector<PopplerWord> words = popplerWords(pdf, page);
    std::vector<std::string> over;
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = i + 1; j < words.size(); ++j) {
            const PopplerWord &a = words[i], &b = words[j];
            const float wide = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const float high = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            if (wide > 1 && high > 0.3f * std::min(a.yMax - a.yMin, b.yMax - b.yMin))
                over.push_back(a.text + " over " + b.text);
        }
    return over;
}

std::vector<_VTQ_RECT> areaFrames(const EditedPage& page)
{
    std::vector<_VTQ_RECT> frames;
    for (VTQPDFEditArea* area : page.areas())
        frames.push_back(area->GetFrame());
    return frames;
}

}  // namespace

// A paragraph that needs more lines, or a new paragraph begun after it, moves the blocks below
// it in its column down by as much, whatever they are, in the one undo step with the edit.
TEST(EditGrowingParagraphTest, AParagraphThatGrowsMovesTheBlocksBelowItDown)
{
    if (!std::filesystem::exists(kIntro))
        GTEST_SKIP() << kIntro << " is not installed";
    struct Case {
        const char* name;
        const char* word;  // the paragraph's last word
        bool split;        // a new paragraph begun after the word, else more text typed after it
    };
    const Case cases[] = {
        {"a paragraph before the next paragraph and a heading", "directly.", false},
        {"a paragraph before a list", "form.", false},
        {"a new paragraph begun before a list", "form.", true},
    };
    const std::string more = " And here a good deal more text follows so that the paragraph needs one more line or even "
                             "two more lines than it had before the edit was made by hand";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto page = openForEditing(kIntro, 38);
        const std::vector<_VTQ_RECT> before = areaFrames(*page);
        VTQPDFEditCharRange r;
        VTQPDFEditTextArea* area = page->findWord(c.word, r);
        ASSERT_NE(area, nullptr);
        const int edited = page->edit->GetAreaIndex(area);
        if (c.split)
            area->InsertSection(r.end_pos, true);
        else
            area->InsertText(r.end_pos, more.c_str(), 1, true);
        const std::vector<_VTQ_RECT> after = areaFrames(*page);
        const float grown = before[(size_t)edited].bottom - after[(size_t)edited].bottom;
        EXPECT_GT(grown, 5);
        for (size_t i = 0; i < before.size(); ++i) {
            const _VTQ_RECT &was = before[i], &old = before[(size_t)edited];
            if ((int)i != edited && was.top <= old.bottom && std::min(was.right, old.right) > std::max(was.left, old.left)) {
                EXPECT_NEAR(was.top - after[i].top, grown, 0.05) << "area " << i;
            }
        }
        const auto saved = folder.file("grown.pdf");
        ASSERT_TRUE(page->save(saved));
        EXPECT_EQ(wordsOverWords(saved, 39), std::vector<std::string>{});

        page->edit->Undo();
        EXPECT_FALSE(page->edit->CanUndo());
        const std::vector<_VTQ_RECT> undone = areaFrames(*page);
        ASSERT_EQ(undone.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_NEAR(undone[i].top, before[i].top, 0.05) << "area " << i;
            EXPECT_NEAR(undone[i].bottom, before[i].bottom, 0.05) << "area " << i;
        }
    }
}

// A one-line paragraph with a letter of its own size set off its baseline (TeX's logo lowers
// its E) wraps into lines one leading apart: the letters beside the lowered one are not raised
// text, whose new lines would stand closer to the first.
TEST(EditGrowingParagraphTest, AOneLineParagraphWithALoweredLogoLetterWrapsIntoEvenLines)
{
    const std::filesystem::path btxdoc = "/usr/share/doc/texlive-doc/bibtex/base/btxdoc.pdf";
    if (!std::filesystem::exists(btxdoc))
        GTEST_SKIP() << btxdoc << " is not installed";
    FixtureFolder folder;
    auto page = openForEditing(btxdoc, 1);
    VTQPDFEditCharRange r;
    VTQPDFEditTextArea* area = page->findWord("them", r);
    ASSERT_NE(area, nullptr);
    area->ReplaceText(r, "them and here a good deal more text that makes the paragraph wrap over to a second and then to a "
                         "third line of the page", 1, true);
    const auto saved = folder.file("wrapped.pdf");
    ASSERT_TRUE(page->save(saved));
    // The bottom of each line of the paragraph is that of the words on its baseline: the logo's
    // lowered letter reaches below them.
    std::vector<float> bottoms;
    bool inside = false;
    for (const PopplerLine& line : popplerLines(saved, 2)) {
        const std::string text = line.joined();
        inside = inside || text.find("explains") != std::string::npos;
        if (!inside)
            continue;
        float bottom = line.yMax;
        for (const PopplerWord& w : line.words)
            bottom = std::min(bottom, w.yMax);
        bottoms.push_back(bottom);
        if (text.find("page.") != std::string::npos)
            break;
    }
    ASSERT_EQ(bottoms.size(), 3u);
    // Lines of 9.96 points at a leading of one.
    EXPECT_NEAR(bottoms[1] - bottoms[0], bottoms[2] - bottoms[1], 0.6);
    EXPECT_NEAR(bottoms[1] - bottoms[0], 10, 0.6);
}

// A longer word in a paragraph's first line, which begins a little left of the rest because
// typesetters hang its T into the margin, sends the line's last word on to the line below: the
// lines are one paragraph, even when the last is short, holds TeX's logo with its lowered E and
// has a list set in below it. Nothing below the paragraph moves.
TEST(EditGrowingParagraphTest, AFirstLineHangingIntoTheMarginWrapsOnIntoTheParagraphsLastLine)
{
    const std::filesystem::path ifplatform = "/usr/share/doc/texlive-doc/latex/ifplatform/ifplatform.pdf";
    // Courier, 10 points: a place is 6 points wide; the first line hangs 0.3 points out, and the
    // paragraph below sets the column's edge.
    const std::string hanging = "BT /F3 10 Tf 49.7 700 Td (This package gives three tests that tell which) Tj ET\n"
                                "BT /F3 10 Tf 50 688 Td (system is in use:) Tj ET\n"
                                "BT /F3 10 Tf 75 676 Td (ifwindows) Tj ET\n"
                                "BT /F3 10 Tf 75 664 Td (iflinux) Tj ET\n"
                                "BT /F3 10 Tf 50 652 Td (If you only wish to detect ifwindows, then how) Tj ET\n"
                                "BT /F3 10 Tf 50 640 Td (you load the package does not matter, as it is) Tj ET\n"
                                "BT /F3 10 Tf 50 628 Td (all the same.) Tj ET\n";
    struct Case {
        const char* name;
        std::string content;  // of a fixture page, else the file
        std::filesystem::path file;
        const char *word, *replacement;
        const char *wrapped, *next;  // the first line's last word, and the word it comes before
    };
    const Case cases[] = {
        {"a page of Courier lines", hanging, {}, "three", "threefold", "which", "system"},
        {"TeX's page", "", ifplatform, "following", "followingn", "operating", "system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.content.empty() && !std::filesystem::exists(c.file))
            continue;
        FixtureFolder folder;
        const auto source = c.content.empty() ? c.file : makeTextPdf(folder, "hanging.pdf", c.content);
        auto page = openForEditing(source);
        VTQPDFEditCharRange r;
        VTQPDFEditTextArea* area = page->findWord(c.word, r);
        ASSERT_NE(area, nullptr);
        area->ReplaceText(r, c.replacement, 1, true);
        const auto saved = folder.file("wrapped.pdf");
        ASSERT_TRUE(page->save(saved));
        const std::vector<PopplerWord> before = popplerWords(source), after = popplerWords(saved);
        auto find = [](const std::vector<PopplerWord>& words, const std::string& text) {
            return std::find_if(words.begin(), words.end(), [&](const PopplerWord& w) { return w.text == text; });
        };
        const auto wrapped = find(after, c.wrapped), next = find(after, c.next), last = find(before, c.next);
        ASSERT_NE(wrapped, after.end());
        ASSERT_NE(next, after.end());
        ASSERT_NE(last, before.end());
        EXPECT_NEAR(wrapped->yMax, next->yMax, 0.05);
        EXPECT_NEAR(next->yMax, last->yMax, 0.05);
        EXPECT_LT(wrapped->xMax, next->xMin);
        std::vector<std::string> moved;
        for (const PopplerWord& w : before) {
            if (w.yMin <= last->yMax)
                continue;
            const bool stays = std::any_of(after.begin(), after.end(), [&](const PopplerWord& v) {
                return v.text == w.text && std::fabs(v.xMin - w.xMin) <= 0.05f && std::fabs(v.yMin - w.yMin) <= 0.05f;
            });
            if (!stays)
                moved.push_back(w.text);
        }
        EXPECT_EQ(moved, std::vector<std::string>{});
    }
}

namespace {

// The words past a page position's right.
std::vector<std::string> wordsPast(const std::filesystem::path& pdf, float right)
{
    std::vector<std::string> past;
    for (const PopplerWord& w : popplerWords(pdf))
        if (w.xMax > right)
            past.push_back(w.text);
    return past;
}

}  // namespace

// A paragraph that grows wraps at the edge of its column, where the lines of a paragraph beside
// it end, however short its own line was: not at the page's margin.
TEST(EditGrowingParagraphTest, AOneLineParagraphThatGrowsWrapsAtItsColumnsEdge)
{
    enum Edit { Replace, Type };
    struct Case {
        const char* name;
        const char* line;  // the one-line paragraph below the wrapped one
        const char* word;
        Edit edit;
        const char* text;
    };
    const Case cases[] = {
        {"its last word replaced by many", "A short line ends here.", "here.", Replace,
         "here and then runs on with many more words."},
        {"a longer last word at the column's edge", "Beside them a line ends nearly at edge.", "edge.", Replace,
         "edgewise."},
        {"text typed at its end", "A short line ends here.", "here.", Type,
         " And then it runs on with many more words."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        // Courier, 40 places of 6 points: the column ends at 290.
        std::ostringstream s;
        const char* wrapped[3] = {"Aardvarks wander over the wide dry plain", "and look for termites and ants while the",
                                  "evening light slowly fades away."};
        for (int i = 0; i < 3; ++i)
            s << "BT /F3 10 Tf 50 " << 700 - 12 * i << " Td (" << wrapped[i] << ") Tj ET\n";
        s << "BT /F3 10 Tf 50 640 Td (" << c.line << ") Tj ET\n";
        const auto source = makeTextPdf(folder, "column.pdf", s.str());
        ASSERT_EQ(wordsPast(source, 290.5f), std::vector<std::string>{});
        auto page = openForEditing(source);
        VTQPDFEditCharRange r;
        VTQPDFEditTextArea* area = page->findWord(c.word, r);
        ASSERT_NE(area, nullptr);
        if (c.edit == Replace)
            area->ReplaceText(r, c.text, 1, true);
        else
            area->InsertText(r.end_pos, c.text, 1, true);
        const auto saved = folder.file("grown.pdf");
        ASSERT_TRUE(page->save(saved));
        SCOPED_TRACE(layoutText(saved));
        EXPECT_EQ(wordsPast(saved, 290.5f), std::vector<std::string>{});
        EXPECT_EQ(popplerLines(saved).size(), 5u);
        EXPECT_EQ(wordsOverWords(saved, 1), std::vector<std::string>{});
    }
}

namespace {

// The boxes of the page's paths, top first as drawn.
std::vector<fz_rect> pathBoxes(const EditedPage& page)
{
    std::vector<fz_rect> boxes;
    for (const auto& object : page.page->GetObjects())
        if (object->type() == VTQPageObjectPath)
            boxes.push_back(object->bounds);
    return boxes;
}

}  // namespace

namespace {

// The first word of that text; an empty one when there is none.
PopplerWord find(const std::vector<PopplerWord>& words, const std::string& text)
{
    const auto at = std::find_if(words.begin(), words.end(), [&](const PopplerWord& w) { return w.text == text; });
    return at == words.end() ? PopplerWord {} : *at;
}

}  // namespace

// A manual's examples: lines of code in a typewriter face among text in another face, their
// comments set off in any face. Each line of code is a paragraph of its own, neither one with the
// text around it nor with the next line of code, so that deleting the line between two of them (its text and its end) leaves them two
// lines: the first where the page set it, the second as it started, or one line up in a block
// of code.
TEST(EditGrowingParagraphTest, ALineOfCodeAmongTextInAnotherFaceStaysALineOfItsOwn)
{
    // Helvetica text, the code in Courier, set apart from it as TeX sets its examples.
    const std::string examples =
        "BT /F1 10.9 Tf 90 392.86 Td (R has an inbuilt help facility similar to the man facility of UNIX. To get more) Tj ET\n"
        "BT /F1 10.9 Tf 90 379.71 Td (information on any specific named function, for example solve, the command is) Tj ET\n"
        "BT /F3 10.9 Tf 118.8 363.15 Td (> help\\(solve\\)) Tj ET\n"
        "BT /F1 10.9 Tf 104.94 346.59 Td (An alternative is) Tj ET\n"
        "BT /F3 10.9 Tf 118.8 330.03 Td (?solve) Tj ET\n"
        "BT /F1 10.9 Tf 104.94 313.47 Td (For a feature specified by special characters, the argument must be enclosed) Tj ET\n"
        "BT /F1 10.9 Tf 90 300.32 Td (in double or single quotes, making it a character string: this is also needed.) Tj ET\n";
    struct Case {
        const char* name;
        std::string content;  // of a fixture page, else R-intro's page
        int page;
        const char *first, *middle, *last;  // the two lines of code, and the line deleted between them
    };
    const Case cases[] = {
        {"a page of Helvetica with code in Courier", examples, 0, "> help(solve)", "An alternative is", "?solve"},
        {"R-intro's help commands", "", 9, "> help(solve)", "An alternative is", "> ?solve"},
        {"R-intro's commands of sequences", "", 15, "> seq(-5, 5, by=.2) -> s3", "generates in s3 the vector",
         "> s4 <- seq(length=51, from=-5, by=.2)"},
        {"R-intro's three commands of a block", "", 18, "> fruit <- c(5, 10, 1, 20)", "> names(fruit) <- c(",
         "> lunch <- fruit[c("},
        // Comments set off by a tab's gap, in the text's face.
        {"R-intro's code with comments", "", 53, "K <- as.vector(table(blocks))", "R <- as.vector(table(varieties))",
         "N <- table(blocks, varieties)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.content.empty() && !std::filesystem::exists(kIntro))
            continue;
        FixtureFolder folder;
        const auto source = c.content.empty() ? kIntro : makeTextPdf(folder, "examples.pdf", c.content);
        auto page = openForEditing(source, c.page);
        for (const char* code : {c.first, c.last}) {
            VTQPDFEditCharRange r;
            VTQPDFEditTextArea* area = page->findWord(code, r);
            ASSERT_NE(area, nullptr) << code;
            EXPECT_EQ(area->GetTextBlock()->GetSeciont(r.begin_pos.section_index)->lines.size(), 1u) << code;
        }
        // The middle line from its start to the next line's start.
        VTQPDFEditCharRange r;
        VTQPDFEditTextArea* area = page->findWord(c.middle, r);
        ASSERT_NE(area, nullptr);
        const VTQPDFEditCharPlace lineStart = area->GetLineBeginCharPlace(r.end_pos).place;
        const VTQPDFEditCharPlace lineEnd = area->GetLineEndCharPlace(r.end_pos).place;
        area->DeleteChars({lineStart, area->GetNextCharPlace(lineEnd).place}, true);
        const auto saved = folder.file("deleted.pdf");
        ASSERT_TRUE(page->save(saved));
        auto lineOf = [](const std::vector<PopplerLine>& lines, std::string text) {
            text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
            return std::find_if(lines.begin(), lines.end(), [&](const PopplerLine& l) { return l.joined().find(text) != std::string::npos; });
        };
        const std::vector<PopplerLine> before = popplerLines(source, c.page + 1), after = popplerLines(saved, c.page + 1);
        std::vector<std::vector<PopplerLine>::const_iterator> shown;
        for (const char* code : {c.first, c.last}) {
            const auto was = lineOf(before, code), is = lineOf(after, code);
            ASSERT_NE(was, before.end()) << code;
            ASSERT_NE(is, after.end()) << code;
            EXPECT_EQ(is->joined().size(), was->joined().size()) << code;
            EXPECT_NEAR(is->xMin, was->xMin, 0.05) << code;
            shown.push_back(is);
        }
        EXPECT_NE(shown[0], shown[1]) << "the two lines of code run together";
        EXPECT_NEAR(shown[0]->yMin, lineOf(before, c.first)->yMin, 0.05);
        EXPECT_TRUE(lineOf(after, c.middle) == after.end()) << c.middle;
    }
}

// A paragraph laid out anew keeps its first line's indent to the fraction of a point the page
// set it at, and so does the undo of a change to the indent: the first word stays where it was.
TEST(EditGrowingParagraphTest, AParagraphLaidOutAnewKeepsItsFirstLinesIndentToTheFraction)
{
    const std::filesystem::path pgfopts = "/usr/share/doc/texlive-doc/latex/pgfopts/pgfopts.pdf";
    // Courier, 10 points: the first line 12.7 points in from the paragraph's edge at 50.
    const std::string indented = "BT /F3 10 Tf 62.7 700 Td (Aardvarks wander over the wide plain) Tj ET\n"
                                 "BT /F3 10 Tf 50 688 Td (and look for termites and ants while the) Tj ET\n"
                                 "BT /F3 10 Tf 50 676 Td (evening light slowly fades away.) Tj ET\n";
    struct Case {
        const char* name;
        std::string content;  // of a fixture page, else the file
        std::filesystem::path file;
        int page;
        const char *first, *word;  // the paragraph's first word, and the word of its first line typed after
        float indent;
    };
    const Case cases[] = {
        {"a page of Courier lines", indented, {}, 0, "Aardvarks", "wander", 12.7f},
        // The abstract, indented 13.72 points.
        {"TeX's abstract", "", pgfopts, 0, "Using", "packages", 13.718f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.content.empty() && !std::filesystem::exists(c.file))
            continue;
        FixtureFolder folder;
        const auto source = c.content.empty() ? c.file : makeTextPdf(folder, "indented.pdf", c.content);
        auto page = openForEditing(source, c.page);
        VTQPDFEditCharRange r;
        VTQPDFEditTextArea* area = page->findWord(c.word, r);
        ASSERT_NE(area, nullptr);
        EXPECT_NEAR(area->GetIndentationWithDistance(r.begin_pos), c.indent, 0.01);
        area->InsertText(r.end_pos, " and a few more words that take the line on", 1, true);
        const auto saved = folder.file("relaid.pdf");
        ASSERT_TRUE(page->save(saved));
        const PopplerWord was = find(popplerWords(source, c.page + 1), c.first),
                          is = find(popplerWords(saved, c.page + 1), c.first);
        ASSERT_FALSE(was.text.empty());
        EXPECT_NEAR(is.xMin, was.xMin, 0.05);
        EXPECT_NEAR(is.yMin, was.yMin, 0.05);

        page->edit->Undo();
        ASSERT_NE(page->findWord(c.word, r), nullptr);
        EXPECT_EQ(area->SetIndentation(r.begin_pos, 2, true), 1);
        page->edit->Undo();
        EXPECT_NEAR(area->GetIndentationWithDistance(r.begin_pos), c.indent, 0.01);
    }
}

// The rules and boxes drawn below a paragraph that grows by a line move down with the text they
// go with, in the one undo step with the edit; a rule above it, beside it, round the paragraph
// itself or at the page's foot stays. Text editing makes no areas of them.
TEST(EditGrowingParagraphTest, AParagraphThatGrowsMovesTheFramesBelowItDownWithTheirText)
{
    // Courier, 40 places of 6 points: the column runs from 50 to 290.
    const std::string paragraph = kParagraph;
    const std::string listing = "BT /F3 10 Tf 60 625 Td (x <- c\\(1, 2, 3\\)) Tj ET\n"
                                "BT /F3 10 Tf 60 613 Td (mean\\(x\\)) Tj ET\n";
    const std::string header = "50 760 240 0.4 re f\n";
    const std::string beside = "310 600 m 310 700 l S\n";
    const std::string foot = "50 80 240 0.4 re f\n";
    struct Case {
        const char* name;
        std::string content;
        std::vector<bool> moves;  // for each path, top first as drawn
    };
    const Case cases[] = {
        {"a framed listing below, a header rule above, a rule beside and one at the foot",
         header + paragraph + "45 605 250 35 re S\n" + listing + beside + foot, {false, true, false, false}},
        {"a box of four lines round the listing", paragraph + "45 640 m 295 640 l S 45 605 m 295 605 l S\n"
                                                              "45 605 m 45 640 l S 295 605 m 295 640 l S\n" + listing,
         {true, true, true, true}},
        {"a frame round the paragraph itself", "45 670 250 40 re S\n" + paragraph + listing, {false}},
    };
    for (const Case& c : cases)
        for (const EditKinds& kinds : kEditKinds) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(kinds.name);
            FixtureFolder folder;
            const auto source = makeTextPdf(folder, "framed.pdf", c.content);
            auto page = openForEditing(source, 0, kinds.types);
            const std::vector<fz_rect> before = pathBoxes(*page);
            ASSERT_EQ(before.size(), c.moves.size());
            VTQPDFEditCharRange r;
            VTQPDFEditTextArea* area = page->findWord("away.", r);
            ASSERT_NE(area, nullptr);
            area->InsertText(r.end_pos, " And then the night falls.", 1, true);
            const std::vector<fz_rect> after = pathBoxes(*page);
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < before.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_NEAR(before[i].y1 - after[i].y1, c.moves[i] ? 12 : 0, 0.5);
                EXPECT_NEAR(before[i].x0, after[i].x0, 0.01);
            }
            const auto grown = folder.file("grown.pdf");
            ASSERT_TRUE(page->save(grown));
            SCOPED_TRACE(layoutText(grown));
            EXPECT_EQ(popplerLines(grown).size(), 6u);
            EXPECT_EQ(wordsOverWords(grown, 1), std::vector<std::string>{});
            // Undo gives back the page as it was, the paths and what is drawn.
            page->edit->Undo();
            EXPECT_FALSE(page->edit->CanUndo());
            const std::vector<fz_rect> undone = pathBoxes(*page);
            for (size_t i = 0; i < before.size(); ++i) {
                EXPECT_NEAR(undone[i].y0, before[i].y0, 0.01) << i;
                EXPECT_NEAR(undone[i].y1, before[i].y1, 0.01) << i;
            }
            const auto back = folder.file("undone.pdf");
            ASSERT_TRUE(page->save(back));
            EXPECT_EQ(differingShare(renderPage(folder, source, 1, 72), renderPage(folder, back, 1, 72)), 0.0);
        }
}

// A glyph drawn on the rules of a box below a grown paragraph (a round corner) moves with the
// box, also when it reaches up beside the paragraph so that its area does not lie below it;
// words beside the paragraph stay, and so does a word set where the corner would be.
TEST(EditGrowingParagraphTest, AGlyphDrawnOnTheRulesOfAFrameBelowMovesWithIt)
{
    const std::string paragraph = kParagraph + "BT /F3 10 Tf 300 688 Td (Note) Tj ET\n";
    // Square corners but the top right one, where a large glyph stands.
    const std::string box = "45 662 m 283 662 l S 45 603 m 45 662 l S 295 603 m 295 650 l S 45 603 m 295 603 l S\n"
                            "BT /F3 10 Tf 60 635 Td (x <- c\\(1, 2, 3\\)) Tj ET\n";
    struct Case {
        const char* name;
        std::string corner;
        const char* word;  // what pdftotext reads of the corner
        bool moves;
    };
    const Case cases[] = {
        {"a glyph", "BT /F3 24 Tf 283 655 Td (+) Tj ET\n", "+", true},
        {"a word", "BT /F3 24 Tf 283 655 Td (ok) Tj ET\n", "ok", false},
    };
    for (const Case& c : cases)
        for (const EditKinds& kinds : kEditKinds) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(kinds.name);
            FixtureFolder folder;
            const auto source = makeTextPdf(folder, "framed.pdf", paragraph + box + c.corner);
            auto page = openForEditing(source, 0, kinds.types);
            VTQPDFEditCharRange r;
            VTQPDFEditTextArea* area = page->findWord("away.", r);
            ASSERT_NE(area, nullptr);
            area->InsertText(r.end_pos, " And then the night falls.", 1, true);
            const auto grown = folder.file("grown.pdf");
            ASSERT_TRUE(page->save(grown));
            const std::vector<PopplerWord> before = popplerWords(source), after = popplerWords(grown);
            for (const std::string& word : std::vector<std::string>{"x", "Note", c.word}) {
                SCOPED_TRACE(word);
                const PopplerWord was = find(before, word), is = find(after, word);
                ASSERT_FALSE(was.text.empty());
                ASSERT_FALSE(is.text.empty());
                const bool moves = word == "x" || (word == c.word && c.moves);
                EXPECT_NEAR(is.yMin - was.yMin, moves ? 12 : 0, 0.5);
                EXPECT_NEAR(is.xMin, was.xMin, 0.05);
            }
            page->edit->Undo();
            EXPECT_FALSE(page->edit->CanUndo());
            const auto back = folder.file("undone.pdf");
            ASSERT_TRUE(page->save(back));
            EXPECT_EQ(differingShare(renderPage(folder, source, 1, 72), renderPage(folder, back, 1, 72)), 0.0);
        }
}

namespace {

// Where the glyphs of TeX's circle font stand on the page, as drawn.
std::vector<fz_point> circleGlyphs(const EditedPage& page)
{
    std::vector<fz_point> places;
    for (const auto& object : page.page->GetObjects())
        if (object->type() == VTQPageObjectText) {
            const auto& text = static_cast<const VTQTextObject&>(*object);
            if (text.font && std::string(fz_font_name(vtq::ctx(), text.font->font)).find("LCIRCLE") != std::string::npos)
                for (const VTQTextGlyph& glyph : text.chars)
                    places.push_back(glyph.origin);
        }
    return places;
}

}  // namespace

// So on a page of a real manual: the box round the example below the paragraph moves with the
// example, its round corners too, and the footnote's rule with the footnote, which moves as
// every block below does; undone, the page is drawn as it was.
TEST(EditGrowingParagraphTest, TheFrameOfAnExampleBelowAGrownParagraphMovesWithIt)
{
    if (!std::filesystem::exists(kIntro))
        GTEST_SKIP() << kIntro << " is not installed";
    const std::vector<PopplerWord> sourceWords = popplerWords(kIntro, 39);
    for (const EditKinds& kinds : kEditKinds) {
        SCOPED_TRACE(kinds.name);
        FixtureFolder folder;
        auto page = openForEditing(kIntro, 38, kinds.types);
        const std::vector<fz_rect> before = pathBoxes(*page);
        ASSERT_EQ(before.size(), 5u);
        const std::vector<fz_point> corners = circleGlyphs(*page);
        ASSERT_EQ(corners.size(), 4u);
        VTQPDFEditCharRange r;
        VTQPDFEditTextArea* area = page->findWord("follows.", r);
        ASSERT_NE(area, nullptr);
        const _VTQ_RECT was = area->GetFrame();
        area->InsertText(r.end_pos, " And here a few more words follow, so many of them that the line runs on to a second one.", 1, true);
        const std::vector<fz_rect> after = pathBoxes(*page);
        const float grown = was.bottom - area->GetFrame().bottom;
        ASSERT_GT(grown, 5);
        // The four rules of the box, then the footnote's.
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR(before[i].y1 - after[i].y1, grown, 0.05) << i;
        // The box's round corners, glyphs of TeX's circle font that reach up into the paragraph.
        const std::vector<fz_point> cornersAfter = circleGlyphs(*page);
        ASSERT_EQ(cornersAfter.size(), corners.size());
        for (size_t i = 0; i < corners.size(); ++i) {
            EXPECT_NEAR(corners[i].y - cornersAfter[i].y, grown, 0.05) << i;
            EXPECT_NEAR(corners[i].x, cornersAfter[i].x, 0.01) << i;
        }
        const auto saved = folder.file("grown.pdf");
        ASSERT_TRUE(page->save(saved));
        EXPECT_EQ(wordsOverWords(saved, 39), std::vector<std::string>{});
        // The paragraph above the one that grew stays.
        for (const std::string& word : std::vector<std::string>{"presumed", "might"}) {
            const PopplerWord was = find(sourceWords, word), is = find(popplerWords(saved, 39), word);
            EXPECT_NEAR(was.yMin, is.yMin, 0.05) << word;
            EXPECT_NEAR(was.xMin, is.xMin, 0.05) << word;
        }
        page->edit->Undo();
        EXPECT_FALSE(page->edit->CanUndo());
        const auto back = folder.file("undone.pdf");
        ASSERT_TRUE(page->save(back));
        EXPECT_EQ(differingShare(renderPage(folder, kIntro, 39, 72), renderPage(folder, back, 39, 72)), 0.0);
    }
}

// What decides a one-line paragraph's measure, and what does not: a table whose rows end
// together stands nearer to it than the paragraph above, yet its last column is no measure; with
// no paragraph in its column, the text of the next column bounds it, not the page's margin.
TEST(EditGrowingParagraphTest, AOneLineParagraphThatGrowsWrapsShortOfTheNextColumnAndNotAtATable)
{
    struct Case {
        const char* name;
        const char* content;  // with the one-line paragraph at the left
        float right;  // where the column ends
    };
    // Courier, 10 points: a place is 6 points wide.
    const Case cases[] = {
        {"a table between it and the paragraph above",
         "BT /F3 10 Tf 50 700 Td (Aardvarks wander over the wide dry plain) Tj ET\n"
         "BT /F3 10 Tf 50 688 Td (and look for termites and ants while the) Tj ET\n"
         "BT /F3 10 Tf 50 676 Td (evening light slowly fades away.) Tj ET\n"
         "BT /F3 10 Tf 62 650 Td [(01) -2400 (52.00) -2400 (111) -2400 (no)] TJ ET\n"
         "BT /F3 10 Tf 62 638 Td [(02) -2400 (54.75) -2400 (128) -2400 (no)] TJ ET\n"
         "BT /F3 10 Tf 62 626 Td [(03) -2400 (57.50) -2400 (101) -2400 (no)] TJ ET\n"
         "BT /F3 10 Tf 62 614 Td [(04) -2400 (59.75) -3000 (93) -1800 (yes)] TJ ET\n"
         "BT /F3 10 Tf 50 586 Td (A short line ends here.) Tj ET\n",
         290.5f},
        {"a column beside it and none above",
         "BT /F3 10 Tf 330 612 Td (Beavers build their lodges of mud) Tj ET\n"
         "BT /F3 10 Tf 330 600 Td (and wood along the rivers and the) Tj ET\n"
         "BT /F3 10 Tf 330 588 Td (lakes for many cold months.) Tj ET\n"
         "BT /F3 10 Tf 50 600 Td (A short line ends here.) Tj ET\n",
         320.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto source = makeTextPdf(folder, "columns.pdf", c.content);
        auto page = openForEditing(source);
        VTQPDFEditCharRange r;
        VTQPDFEditTextArea* area = page->findWord("here.", r);
        ASSERT_NE(area, nullptr);
        VTQPDFEditCharPlace at = r.end_pos;
        for (char key : std::string(" And then it runs on with many more words."))
            at = area->InsertText(at, std::string(1, key).c_str(), 1, true).place;
        const auto saved = folder.file("grown.pdf");
        ASSERT_TRUE(page->save(saved));
        SCOPED_TRACE(layoutText(saved));
        // The paragraph's words: those of the left column from its first line down.
        const std::vector<PopplerWord> words = popplerWords(saved);
        const float top = find(words, "short").yMax - 1;
        std::vector<std::string> past;
        std::set<int> baselines;
        for (const PopplerWord& w : words)
            if (w.xMin < 300 && w.yMax >= top) {
                baselines.insert((int)std::lround(w.yMax));
                if (w.xMax > c.right)
                    past.push_back(w.text);
            }
        EXPECT_EQ(past, std::vector<std::string>{});
        // 65 places, 40 or 45 to a line.
        EXPECT_EQ(baselines.size(), 2u);
        EXPECT_EQ(wordsOverWords(saved, 1), std::vector<std::string>{});
    }
}

namespace {

// The first word of each line of the page's text, top first, from the line whose words begin
// with the head down to the one that ends with the last word: where the lines start and how far
// apart they stand.
std::vector<PopplerWord> lineHeads(const std::filesystem::path& pdf, int page, const std::string& head, const std::string& last)
{
    std::vector<PopplerWord> heads;
    bool inside = false;
    for (const PopplerLine& line : popplerLines(pdf, page)) {
        if (line.words.empty())
            continue;
        inside = inside || line.joined().rfind(head, 0) == 0;
        if (!inside)
            continue;
        heads.push_back(line.words.front());
        if (line.words.back().text == last)
            break;
    }
    return heads;
}

VTQPDFEditCharPlace typeKeys(VTQPDFEditTextArea* area, VTQPDFEditCharPlace at, const std::string& text)
{
    for (char key : text)
        at = area->InsertText(at, std::string(1, key).c_str(), 1, true).place;
    return at;
}

// Types the text key by key after the first such word on the page and saves a full copy in the
// folder: its path, empty when the page has no such word or the copy was not written.
std::filesystem::path typeAfterAndSave(const FixtureFolder& folder, const std::filesystem::path& source, int pageIndex,
                                       const std::string& word, const std::string& text)
{
    auto page = openForEditing(source, pageIndex);
    VTQPDFEditCharRange r;
    VTQPDFEditTextArea* area = page->findWord(word, r);
    if (!area)
        return {};
    typeKeys(area, r.end_pos, text);
    const auto saved = folder.file("grown.pdf");
    return page->save(saved) ? saved : std::filesystem::path();
}

}  // namespace

// A one-line paragraph that wraps keeps its first line where it stood and continues as the
// column's lines do: as the paragraphs that start as it does continue, else as the lines of the
// paragraph wrapped at the column's measure, a few ems left of it at most, where they start and
// at their leading when their face is of its size.
TEST(EditGrowingParagraphTest, AOneLineParagraphThatWrapsContinuesAsItsColumnsLinesDo)
{
    // Courier, 10 points: a place is 6 points wide; the column runs from 50 to 290.
    const std::string indented = "BT /F3 10 Tf 68 712 Td (Aardvarks wander over the wide plains) Tj ET\n"
                                 "BT /F3 10 Tf 50 700 Td (and look for termites and ants while the) Tj ET\n"
                                 "BT /F3 10 Tf 50 688 Td (evening light slowly fades away and then) Tj ET\n"
                                 "BT /F3 10 Tf 50 676 Td (night falls.) Tj ET\n";
    const std::string& flush = kParagraph;
    const std::string hanging = "BT /F3 10 Tf 50 700 Td (Aardvarks wander over the wide dry plain) Tj ET\n"
                                "BT /F3 10 Tf 68 688 Td (the ants and termites in their mounds) Tj ET\n"
                                "BT /F3 10 Tf 68 676 Td (the ants and termites in their mounds) Tj ET\n"
                                "BT /F3 10 Tf 68 664 Td (fade away.) Tj ET\n";
    // Eight points on a leading of 15.
    const std::string smaller = "BT /F3 8 Tf 68 715 Td (Aardvarks wander over the wide plains) Tj ET\n"
                                "BT /F3 8 Tf 50 700 Td (and look for termites and ants while the) Tj ET\n"
                                "BT /F3 8 Tf 50 685 Td (night falls.) Tj ET\n";
    struct Case {
        const char* name;
        std::string above;
        float start;  // of the one-line paragraph
        float continues;  // where its new lines start
        float apart;  // its lines, from baseline to baseline
    };
    // Without a paragraph of its size to go by it keeps the leading of one a single line has.
    const Case cases[] = {
        {"an indented paragraph above starts where it does", indented, 68, 50, 12},
        {"a paragraph above wrapped at the measure, flush with the column", flush, 68, 50, 12},
        {"a paragraph above whose lines hang at its start", hanging, 68, 68, 10},
        {"far in from the paragraph above", flush, 110, 110, 10},
        {"an indented paragraph above in a smaller face", smaller, 68, 50, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        std::ostringstream s;
        s << c.above << "BT /F3 10 Tf " << c.start << " 616 Td (A short line ends here.) Tj ET\n";
        const auto source = makeTextPdf(folder, "column.pdf", s.str());
        auto page = openForEditing(source);
        VTQPDFEditCharRange r;
        VTQPDFEditTextArea* area = page->findWord("here.", r);
        ASSERT_NE(area, nullptr);
        const _VTQ_RECT was = area->GetFrame();
        typeKeys(area, r.end_pos, " And then it runs on with many more words.");
        const auto saved = folder.file("grown.pdf");
        ASSERT_TRUE(page->save(saved));
        SCOPED_TRACE(layoutText(saved));
        const std::vector<PopplerWord> heads = lineHeads(saved, 1, "Ashort", "words.");
        ASSERT_GE(heads.size(), 2u);
        EXPECT_NEAR(heads[0].xMin, c.start, 0.05);
        for (size_t l = 1; l < heads.size(); ++l) {
            EXPECT_NEAR(heads[l].xMin, c.continues, 0.05) << "line " << l;
            EXPECT_NEAR(heads[l].yMax - heads[l - 1].yMax, c.apart, 0.05) << "line " << l;
        }
        EXPECT_EQ(wordsPast(saved, 290.5f), std::vector<std::string>{});
        EXPECT_EQ(wordsOverWords(saved, 1), std::vector<std::string>{});
        while (page->edit->CanUndo())
            page->edit->Undo();
        const _VTQ_RECT undone = area->GetFrame();
        EXPECT_NEAR(undone.left, was.left, 0.01);
        EXPECT_NEAR(undone.right, was.right, 0.01);
    }
}

// So in a real manual: TeX's one-line paragraph, indented as every paragraph is, continues at
// the column's left edge where the continuation lines of the paragraphs round it start, and at
// their leading.
TEST(EditGrowingParagraphTest, TeXsIndentedOneLineParagraphContinuesAsTheParagraphsRoundItDo)
{
    if (!std::filesystem::exists(kIntro))
        GTEST_SKIP() << kIntro << " is not installed";
    FixtureFolder folder;
    auto page = openForEditing(kIntro, 38);
    VTQPDFEditCharRange r;
    VTQPDFEditTextArea* area = nullptr;
    for (int occurrence = 0; occurrence < 4 && !area; ++occurrence) {
        area = page->findWord("directly", r, occurrence);
        ASSERT_NE(area, nullptr);
        if (area->GetFrame().left < 100)
            area = nullptr;
    }
    ASSERT_NE(area, nullptr);
    typeKeys(area, r.end_pos, " and grows some more");
    const auto saved = folder.file("grown.pdf");
    ASSERT_TRUE(page->save(saved));
    const std::vector<PopplerWord> heads = lineHeads(saved, 39, "Thefunction", "more");
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_NEAR(heads[0].xMin, 104.94, 0.05);
    EXPECT_NEAR(heads[1].xMin, 90, 0.05);
    // Lines follow each other from bottom to bottom: the first line's typewriter face, which
    // reaches deeper, sets the second a third of a point farther down than TeX's 13.15.
    EXPECT_NEAR(heads[1].yMax - heads[0].yMax, 13.15, 0.35);
    EXPECT_EQ(wordsOverWords(saved, 39), std::vector<std::string>{});
}

// A one-line list item that wraps continues under its text, after its label and the space,
// however the paragraphs round it continue; as the items beside it that start as it does when
// one of them wrapped, also when those go back under their labels.
TEST(EditGrowingParagraphTest, AOneLineListItemThatWrapsContinuesAsTheItemsBesideIt)
{
    // Courier, 10 points: a place is 6 points wide; the column runs from 50 to 290, and the
    // paragraph above it was wrapped at that measure.
    const std::string& flush = kParagraph;
    auto item = [](float x, float y, const std::string& text) {
        std::ostringstream s;
        s << "BT /F3 10 Tf " << x << ' ' << y << " Td (" << text << ") Tj ET\n";
        return s.str();
    };
    // An item of two lines above, continued at 68 or under its bullet at 56.
    const std::string hangs = flush + item(56, 652, "\\225 Termites build their mounds of") + item(68, 640, "red clay.");
    const std::string back = flush + item(56, 652, "\\225 Termites build their mounds of") + item(56, 640, "red clay.");
    const std::string numbered = flush + item(50, 652, "1. Termites build their mounds of") + item(68, 640, "red clay.");
    // One-line items 16 points apart, which make one block of three paragraphs with the item.
    const std::string block = flush + item(56, 632, "\\225 Termites build mounds.") + item(56, 600, "\\225 Ants march.");
    struct Case {
        const char* name;
        std::string above;
        float start;  // of the item's label
        const char* label;
        const char* head;  // its first line, as pdftotext joins it
        float continues;  // where its new lines start
    };
    const Case cases[] = {
        {"a bullet, no item beside it", flush, 56, "\\225", "•Ashort", 68},
        {"a number at the column's edge, no item beside it", flush, 50, "1.", "1.Ashort", 68},
        {"a bullet, the item above continued under its text", hangs, 56, "\\225", "•Ashort", 68},
        {"a number, the item above continued under its text", numbered, 50, "2.", "2.Ashort", 68},
        {"a bullet, the item above continued under its bullet", back, 56, "\\225", "•Ashort", 56},
        {"a bullet between one-line items of its block", block, 56, "\\225", "•Ashort", 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto source =
            makeTextPdf(folder, "list.pdf", c.above + item(c.start, 616, std::string(c.label) + " A short line ends here."));
        const auto saved =
            typeAfterAndSave(folder, source, 0, "here.", " And then it runs on with many more words, enough for a third line.");
        ASSERT_FALSE(saved.empty());
        SCOPED_TRACE(layoutText(saved));
        const std::vector<PopplerWord> heads = lineHeads(saved, 1, c.head, "line.");
        ASSERT_EQ(heads.size(), 3u);
        EXPECT_NEAR(heads[0].xMin, c.start, 0.05);
        for (size_t l = 1; l < heads.size(); ++l) {
            EXPECT_NEAR(heads[l].xMin, c.continues, 0.05) << "line " << l;
            EXPECT_NEAR(heads[l].yMax - heads[l - 1].yMax, 12, 0.05) << "line " << l;
        }
        EXPECT_EQ(wordsPast(saved, 290.5f), std::vector<std::string>{});
        EXPECT_EQ(wordsOverWords(saved, 1), std::vector<std::string>{});
    }
}

// So in real manuals, whose wrapped items TeX hangs under their text: a one-line item, with a
// bullet or a number, continues there too, at the leading of the lines round it; also when its
// block holds the other one-line items of its list.
TEST(EditGrowingParagraphTest, TeXsOneLineListItemContinuesUnderItsText)
{
    const std::filesystem::path usrguide = "/usr/share/doc/texlive-doc/latex/base/usrguide.pdf";
    struct Case {
        const char* name;
        std::filesystem::path file;
        int page;
        const char* word;  // the item's last word
        const char* head;  // its first line, as pdftotext joins it
        float start;  // of its label
        float continues;  // where its text starts
        float apart;  // its lines, from baseline to baseline
    };
    const Case cases[] = {
        {"a bullet, an item of three lines below", kIntro, 7, "facility,", "•aneffective", 98.94, 111.6, 13.15},
        {"a number, an item of three lines above", kIntro, 8, "later).", "3.Atthis", 95.92, 111.6, 13.15},
        {"a bullet among one-line items of one block", usrguide, 12, "available.", "•The‘verbatim’", 139.75, 149.71, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked where the manual is installed.
        if (!std::filesystem::exists(c.file))
            continue;
        FixtureFolder folder;
        const auto saved = typeAfterAndSave(folder, c.file, c.page, c.word,
                                            " and then many more words are typed here, so that the item runs on to its second line");
        ASSERT_FALSE(saved.empty());
        const std::vector<PopplerWord> heads = lineHeads(saved, c.page + 1, c.head, "line");
        ASSERT_EQ(heads.size(), 2u);
        EXPECT_NEAR(heads[0].xMin, c.start, 0.05);
        EXPECT_NEAR(heads[1].xMin, c.continues, 0.05);
        EXPECT_NEAR(heads[1].yMax - heads[0].yMax, c.apart, 0.35);
        // The letters of the LaTeX logo overlap as TeX set them.
        EXPECT_EQ(wordsOverWords(saved, c.page + 1), wordsOverWords(c.file, c.page + 1));
    }
}

// A listing's line that grows wraps on its own: the footnote below it, set smaller and farther
// down than a paragraph's lines stand, is no line of its paragraph to pull up beside it.
TEST(EditGrowingParagraphTest, AListingsLineThatWrapsLeavesTheFootnoteBelowItOnItsOwnLine)
{
    const std::filesystem::path cmfonts = "/usr/share/doc/texlive-doc/latex/base/cmfonts.pdf";
    if (!std::filesystem::exists(cmfonts))
        GTEST_SKIP() << cmfonts << " is not installed";
    FixtureFolder folder;
    const auto saved = typeAfterAndSave(folder, cmfonts, 0, "fd,OT1cmr}}", " and then a few more words to wrap");
    ASSERT_FALSE(saved.empty());
    const std::vector<PopplerLine> lines = popplerLines(saved, 1);
    auto grown = std::find_if(lines.begin(), lines.end(), [](const PopplerLine& line) {
        return !line.words.empty() && line.words.back().text == "wrap";
    });
    ASSERT_NE(grown, lines.end());
    ASSERT_NE(grown + 1, lines.end());
    // The line wrapped.
    EXPECT_NE(grown->words.front().text, "\\generateFile{OT1cmr.fd}{t}{\\from{cmfonts.fdd}{fd,OT1cmr}}");
    EXPECT_EQ((grown + 1)->joined(), "∗Thisfilehasversionnumberv2.5l,dated2022/07/10.");
    // The letters of the LaTeX logo overlap as TeX set them.
    EXPECT_EQ(wordsOverWords(saved, 1), wordsOverWords(cmfonts, 1));
}

namespace {

// The words of the page that stand elsewhere in the other file, or are not in it: "text at
// x,y" for each, of either file.
std::vector<std::string> wordsMoved(const std::filesystem::path& a, const std::filesystem::path& b, int page = 1)
{
    const std::vector<PopplerWord> was = popplerWords(a, page), is = popplerWords(b, page);
    auto same = [](const PopplerWord& x, const PopplerWord& y) {
        return x.text == y.text && std::fabs(x.xMin - y.xMin) < 0.05f && std::fabs(x.yMin - y.yMin) < 0.05f;
    };
    std::vector<std::string> moved;
    for (const auto* side : {&was, &is})
        for (const PopplerWord& w : *side)
            if (std::none_of((side == &was ? is : was).begin(), (side == &was ? is : was).end(),
                             [&](const PopplerWord& o) { return same(w, o); }))
                moved.push_back(w.text + " at " + std::to_string(w.xMin) + "," + std::to_string(w.yMin));
    return moved;
}

// The words of the page that come within two points of a rule across them (in page space, y
// up, on a page 792 high): text run into a footnote's rule.
std::vector<std::string> wordsOnRules(const std::filesystem::path& pdf, int page, const std::vector<fz_rect>& paths)
{
    std::vector<std::string> on;
    for (const fz_rect& rule : paths) {
        if (rule.y1 - rule.y0 > 1)
            continue;
        const float y = 792 - rule.y1;
        for (const PopplerWord& w : popplerWords(pdf, page))
            if (w.xMax > rule.x0 && w.xMin < rule.x1 && w.yMin - 2 < y && y < w.yMax + 2)
                on.push_back(w.text);
    }
    return on;
}

PopplerWord lowestWord(const std::filesystem::path& pdf, int page = 1)
{
    PopplerWord lowest;
    for (const PopplerWord& w : popplerWords(pdf, page))
        if (w.yMax > lowest.yMax)
            lowest = w;
    return lowest;
}

}  // namespace

// A paragraph that grows pushes the text below it down as far as the page's foot and no
// farther: the lines set in the foot margin apart from the text (a page number) stay where they
// are, and the text keeps clear of them, or within a foot margin as deep as the head's when the
// page has none. An insertion that would push text past that is not made, and not recorded;
// typed key by key, the keys go in while the text fits. A new paragraph is begun on that score
// too, and a word replaced by a longer text, which answers that it was not made.
TEST(EditGrowingParagraphTest, AGrownParagraphPushesTheTextBelowItNoFartherThanThePagesFoot)
{
    // Courier, 10 points: the column runs from 50 to 290; a running head at the top, whose
    // glyphs reach up to about 752.
    const std::string head = "BT /F3 10 Tf 50 745 Td (The Aardvark) Tj ET\n";
    const std::string number = "BT /F3 10 Tf 167 40 Td (7) Tj ET\n";
    // Whole points: std::to_string of a float follows the locale's decimal sign.
    auto line = [](int y, const char* text) {
        return "BT /F3 10 Tf 50 " + std::to_string(y) + " Td (" + text + ") Tj ET\n";
    };
    struct Case {
        const char* name;
        std::string content;  // below the paragraph that grows
        bool made;  // whether the insertion at once is made
        int lines;  // the page's lines after the keys
    };
    const Case cases[] = {
        {"a page number far below the text", line(600, "Termites build mounds.") + number, true, 7},
        {"a page number just below the text", line(62, "Termites build mounds.") + number, false, 6},
        {"no page number, the text down to the foot margin",
         line(60, "Termites build their mounds of red clay") + line(48, "and wait."), false, 6},
        {"no page number, room below the text", line(400, "Termites build mounds."), true, 6},
        {"the paragraph itself at the foot margin", "", false, 4},
    };
    enum Edit { AtOnce, Keys, NewParagraph, Replaced };
    const char* const edits[] = {"put in at once", "typed key by key", "a new paragraph", "the last word replaced"};
    for (const Case& c : cases)
        for (const Edit edit : {AtOnce, Keys, NewParagraph, Replaced}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(edits[edit]);
            const bool keys = edit == Keys;
            FixtureFolder folder;
            // The paragraph stands just above the foot when nothing is below it.
            const std::string paragraph = c.content.empty() ? line(72, "Aardvarks wander over the wide dry plain") +
                                                                  line(60, "and look for termites and ants while the") +
                                                                  line(48, "evening light slowly fades away.")
                                                            : kParagraph;
            const auto source = makeTextPdf(folder, "foot.pdf", head + paragraph + c.content);
            auto page = openForEditing(source, 0, kEditKinds[1].types);
            VTQPDFEditCharRange r;
            VTQPDFEditTextArea* area = page->findWord("away.", r);
            ASSERT_NE(area, nullptr);
            const std::string more = " And then the night falls.";
            if (edit == Keys)
                typeKeys(area, r.end_pos, more);
            else if (edit == AtOnce)
                area->InsertText(r.end_pos, more.c_str(), 1, true);
            else if (edit == NewParagraph)
                area->InsertSection(r.end_pos, true);
            else
                EXPECT_EQ(area->ReplaceText(r, ("away." + more).c_str(), 1, true).made, c.made);
            EXPECT_EQ(page->edit->CanUndo(), keys || c.made);
            const auto saved = folder.file("grown.pdf");
            ASSERT_TRUE(page->save(saved));
            SCOPED_TRACE(layoutText(saved));
            if (!keys && !c.made) {
                EXPECT_EQ(wordsMoved(source, saved), std::vector<std::string>{});
            }
            if (edit != NewParagraph) {
                EXPECT_EQ(popplerLines(saved).size(), (size_t)c.lines);
            }
            EXPECT_EQ(wordsOverWords(saved, 1), std::vector<std::string>{});
            // The page number stays; the text keeps above the foot margin, 40 points deep.
            const PopplerWord lowest = lowestWord(saved);
            if (c.content.find(number) != std::string::npos) {
                const PopplerWord was = find(popplerWords(source), "7"), is = find(popplerWords(saved), "7");
                EXPECT_NEAR(is.yMin, was.yMin, 0.05);
                EXPECT_EQ(lowest.text, "7");
            } else {
                EXPECT_LE(lowest.yMax, 792 - 40) << lowest.text;
            }
        }
}

// So on the pages of real manuals: the page number at the foot stays, and the text stays on
// the page; a footnote moves with the text, its rule too, while there is room for it above the
// foot margin, and typed key by key the paragraph then stops clear of the rule. A word replaced
// by a longer text is held to the same foot.
TEST(EditGrowingParagraphTest, TheTextOfAManualsPageStaysAboveItsFoot)
{
    const std::filesystem::path usrguide = "/usr/share/doc/texlive-doc/latex/base/usrguide.pdf";
    const std::string line = " And here a few more words follow, so many of them that the line runs on.";
    struct Case {
        const char* name;
        std::filesystem::path file;
        int page;
        const char* word;  // the last word of the paragraph that grows
        std::string text;  // after the word
        enum { AtOnce, Keys, Replaced } edit;  // Replaced: the word by itself and the text
        bool made;  // put in at once, whole
        const char* foot;  // the page number, which stays; null for a footnote, which moves
        float footMargin;  // how far up from the page's edge the text keeps
    };
    const Case cases[] = {
        {"a footnote below, a line more", kIntro, 38, "following.", line, Case::AtOnce, true, nullptr, 50.4},
        {"a footnote below, three lines more", kIntro, 38, "following.", line + line + line, Case::AtOnce, false, nullptr, 50.4},
        {"a footnote below, three lines more key by key", kIntro, 38, "following.", line + line + line, Case::Keys, true, nullptr, 50.4},
        {"a footnote below, a word replaced by a line more", kIntro, 38, "following.", line, Case::Replaced, true, nullptr, 50.4},
        {"a footnote below, a word replaced by three lines more", kIntro, 38, "following.", line + line + line,
         Case::Replaced, false, nullptr, 50.4},
        {"a page number below, a line more", usrguide, 1, "functions.", line, Case::AtOnce, true, "2", 37},
        {"a page number below, three lines more", usrguide, 1, "functions.", line + line + line, Case::AtOnce, false, "2", 37},
        {"a page number below, a word replaced by three lines more", usrguide, 1, "functions.", line + line + line,
         Case::Replaced, false, "2", 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked where the manual is installed.
        if (!std::filesystem::exists(c.file))
            continue;
        FixtureFolder folder;
        auto page = openForEditing(c.file, c.page, kEditKinds[1].types);
        const std::vector<fz_rect> rules = pathBoxes(*page);
        VTQPDFEditCharRange r;
        VTQPDFEditTextArea* area = page->findWord(c.word, r);
        ASSERT_NE(area, nullptr);
        if (c.edit == Case::Keys)
            typeKeys(area, r.end_pos, c.text);
        else if (c.edit == Case::AtOnce)
            area->InsertText(r.end_pos, c.text.c_str(), 1, true);
        else
            EXPECT_EQ(area->ReplaceText(r, (c.word + c.text).c_str(), 1, true).made, c.made);
        EXPECT_EQ(page->edit->CanUndo(), c.made);
        const auto saved = folder.file("grown.pdf");
        ASSERT_TRUE(page->save(saved));
        EXPECT_EQ(wordsOnRules(saved, c.page + 1, pathBoxes(*page)), wordsOnRules(c.file, c.page + 1, rules));
        if (!c.made) {
            EXPECT_EQ(wordsMoved(c.file, saved, c.page + 1), std::vector<std::string>{});
        }
        EXPECT_EQ(wordsOverWords(saved, c.page + 1), wordsOverWords(c.file, c.page + 1));
        const PopplerWord lowest = lowestWord(saved, c.page + 1);
        EXPECT_LE(lowest.yMax, 792 - c.footMargin + 0.5) << lowest.text;
        if (c.foot) {
            const PopplerWord was = find(popplerWords(c.file, c.page + 1), c.foot), is = find(popplerWords(saved, c.page + 1), c.foot);
            EXPECT_NEAR(is.yMin, was.yMin, 0.05);
            EXPECT_EQ(lowest.text, c.foot);
        }
    }
}

// A list item of several lines whose lines hang under its text after the label, laid out again
// as it grows, keeps its label and its lines where they started, also when its lines end
// together as TeX justifies them; a line that opened with a bracket is a word apart from the
// one that ended the line above once they meet inside a line.
TEST(EditGrowingParagraphTest, AListItemOfSeveralLinesKeepsItsLinesUnderItsTextAsItGrows)
{
    // Courier, 10 points: a place is 6 points wide; the item's text starts at 68 after the
    // bullet at 56, and its lines of 37 places end at 290.
    auto line = [](float x, float y, const std::string& text) {
        std::ostringstream s;
        s << "BT /F3 10 Tf " << x << ' ' << y << " Td (" << text << ") Tj ET\n";
        return s.str();
    };
    const std::string item = line(56, 652, "\\225 Termites build tall mounds of red mud") +
                             line(68, 640, "and clay; aardvarks dig them up after") +
                             line(68, 628, "(Indeed they eat termites all night.)");
    struct Case {
        const char* name;
        std::string content;  // of a page made for the case; empty for R-intro's page
        int page;
        const char* word;  // typed after
        const char* head;  // the item's first line, as pdftotext joins it
        const char* end;  // its last word
        float label, text;  // where its label and the text of its other lines start
        float apart;  // its lines, from baseline to baseline
        float right;  // where its lines end at most
    };
    const Case cases[] = {
        {"a bullet's item of three lines", kParagraph + item, 0, "mud", "•Termites", "night.)", 56, 68, 12, 290.5},
        {"R-intro's item of three lines", "", 7, "output", "•awell", "language.)", 98.945, 111.6, 13.15, 522.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const std::filesystem::path source = c.content.empty() ? kIntro : makeTextPdf(folder, "item.pdf", c.content);
        if (!std::filesystem::exists(source))
            continue;
        auto page = openForEditing(source, c.page);
        VTQPDFEditCharRange r;
        VTQPDFEditTextArea* area = page->findWord(c.word, r);
        ASSERT_NE(area, nullptr);
        typeKeys(area, r.end_pos, " and more");
        const auto saved = folder.file("grown.pdf");
        ASSERT_TRUE(page->save(saved));
        const std::vector<PopplerWord> lines = lineHeads(saved, c.page + 1, c.head, c.end);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_NEAR(lines[0].xMin, c.label, 0.05);
        for (size_t l = 1; l < lines.size(); ++l) {
            EXPECT_NEAR(lines[l].xMin, c.text, 0.05) << "line " << l;
            EXPECT_NEAR(lines[l].yMax - lines[l - 1].yMax, c.apart, 0.35) << "line " << l;
        }
        EXPECT_FALSE(find(popplerWords(saved, c.page + 1), "(Indeed").text.empty());
        EXPECT_EQ(wordsPast(saved, c.right), std::vector<std::string>{});
        EXPECT_EQ(wordsOverWords(saved, c.page + 1), wordsOverWords(source, c.page + 1));
    }
}
