/*
 * Exercises text extraction, hit testing, selection, search, ligature folding and bitmap helpers
 * on small PDFs built for each test. Text tests open a PDF, parse page 0 and build a text page
 * over it; everything after that is expressed as character indices into the text page. Hit tests
 * turn points into indices, selections turn ranges into boxes and quadrilaterals, and searches
 * return ranges of the same kind. Expected positions are worked out from Helvetica's advance
 * widths, so changing a fixture string or its font size shifts the numbers below it. The folding
 * and bitmap tests at the end need no page.
 */
#include "TextFixtures.h"

#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"
#include "core/page/VTQPDFTextPageFind.h"
#include "core/page/VTQTextFold.h"
#include "support/LigatureFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orlo::test;

namespace {

// The page is built on a raw pointer to the document and the text page on a raw pointer to the
// page. Members are destroyed in reverse order, so each goes before what it points to; keep this
// declaration order. Moving the struct is fine because the pointed-to objects stay where they are
// on the heap.
struct Loaded {
    std::unique_ptr<VTQPDFDocument> doc;
    std::unique_ptr<VTQPDFPage> page;
    std::unique_ptr<VTQPDFTextPage> text;
};

// ParseContent has to come before the text page is built, since a text page over an unparsed page
// has no characters. The load result is checked with EXPECT because ASSERT can only be used in
// functions returning void.
Loaded load(const std::filesystem::path& path)
{
    Loaded l;
    l.doc = std::make_unique<VTQPDFDocument>();
    EXPECT_EQ(l.doc->LoadDocument(path.c_str(), nullptr), 0) << path;
    l.page = std::make_unique<VTQPDFPage>(l.doc.get(), 0);
    l.page->ParseContent();
    l.text = std::make_unique<VTQPDFTextPage>(l.page.get());
    return l;
}

// The file name is fixed, so a test needing a second document uses a second FixtureFolder rather
// than writing to the same t.pdf again.
Loaded loadContent(const FixtureFolder& folder, const std::string& content)
{
    return load(makeContentPdf(folder, "t.pdf", "%%MediaBox 0 0 600 600\n%%Font F1 Helvetica", content));
}

// GetText counts the terminator in its result, which is why the buffer has one extra unit and one
// is taken off the count: for "world", six are written and five kept. Pass the real length here,
// not -1 for "to the end", because the buffer is sized from it.
std::u16string textOf(const VTQPDFTextPage& t, _VTQ_RANGE r)
{
    std::vector<unsigned short> buffer((size_t)std::max(r.length, 0) + 1);
    int n = t.GetText(r, buffer.data());
    return std::u16string(buffer.begin(), buffer.begin() + std::max(n - 1, 0));
}

// Helvetica advances in thousandths: h e l l o , space w o r l d
// 556 556 222 222 556 278 278 722 556 333 222 556; at 12 points from x = 100.
const char* kTwoLines = "BT /F1 12 Tf 100 500 Td (hello, world) Tj 0 -20 Td (second line) Tj ET";

// An absolute tolerance in page units. The default suits positions that are exact sums of
// advances; glyph box edges need more, as the ink starts and ends a little away from the advance.
bool near(float a, float b, float tolerance = 0.05f)
{
    return std::fabs(a - b) <= tolerance;
}

TEST(TextSelection, TextWithGeneratedLineEnds)
{
    FixtureFolder folder;
    Loaded l = loadContent(folder, kTwoLines);
    // Twelve characters of "hello, world", two generated for the line end and eleven of "second
    // line".
    ASSERT_EQ(l.text->GetCountChars(), 25);
    EXPECT_EQ(textOf(*l.text, {0, 25}), u"hello, world\r\nsecond line");
    EXPECT_EQ(l.text->GetCharInfo(12)->type, VTQTextPageChar::Generated);
    EXPECT_EQ(l.text->GetCharInfo(13)->type, VTQTextPageChar::Generated);
    EXPECT_EQ(l.text->GetCharInfo(14)->type, VTQTextPageChar::Normal);
    EXPECT_EQ(l.text->GetCharInfo(0)->charCode, (unsigned)'h');
    // The e starts after the h: 100 + 0.556 * 12 = 106.672. Index 7 is the w, after seven advances
    // totalling 2668 thousandths: 100 + 32.016.
    EXPECT_TRUE(near(l.text->GetCharInfo(1)->origin.x, 106.672f));
    EXPECT_TRUE(near(l.text->GetCharInfo(7)->origin.x, 132.016f));
    // An unparsed page has no characters.
    VTQPDFPage fresh(l.doc.get(), 0);
    // The document is already loaded, but ParseContent has not run on this second page object.
    // That gives a count of 0, while a null page below gives -1.
    VTQPDFTextPage empty(&fresh);
    EXPECT_EQ(empty.GetCountChars(), 0);
    VTQPDFTextPage none(nullptr);
    EXPECT_EQ(none.GetCountChars(), -1);
    EXPECT_TRUE(none.GetSelectionsByTextForRange({0, 1}).empty());
}

TEST(TextSelection, GapsAndKerningBecomeSpaces)
{
    FixtureFolder folder;
    // The -1500 in the TJ array moves the pen right by 1.5 * 12 = 18 points, enough for a
    // generated space. " three" brings its own space, so no second one is added. "far" starts over
    // 100 points further along the same baseline and is joined by a single space, not a line end.
    Loaded l = loadContent(folder, "BT /F1 12 Tf 100 500 Td [(one) -1500 (two)] TJ ( three) Tj ET"
                                   " BT /F1 12 Tf 300 500 Td (far) Tj ET");
    EXPECT_EQ(textOf(*l.text, {0, l.text->GetCountChars()}), u"one two three far");
}

TEST(TextSelection, HitTestAndDragRange)
{
    FixtureFolder folder;
    Loaded l = loadContent(folder, kTwoLines);
    // The e spans 106.672 to 113.344, so x = 109 hits index 1 without any tolerance.
    EXPECT_EQ(l.text->GetCharIndexAtPos({109, 503}, {0, 0}), 1);
    EXPECT_EQ(l.text->GetCharIndexAtPos({50, 50}, {5, 5}), -1);
    EXPECT_EQ(l.text->GetCharIndexAtPos({97, 503}, {5, 5}), 0);  // beside the h, within tolerance
    EXPECT_EQ(l.text->GetCharIndexAtPos({97, 503}, {1, 1}), -1);

    // Both end characters are included in the range. The d of "world" is index 11 and starts at
    // 154.012, so a drag between x = 109 and x = 157 covers 1 to 11, eleven characters in either
    // direction. The drag into the second line ends on its e, index 15, and so takes in the two
    // generated characters as well: 16 in all.
    struct Drag { _VTQ_POINT from, to; _VTQ_RANGE expected; };
    for (Drag d : {Drag{{90, 503}, {170, 503}, {0, 12}},   // from off the left to off the right
                   Drag{{109, 503}, {157, 503}, {1, 11}},  // on characters, forward
                   Drag{{157, 503}, {109, 503}, {1, 11}},  // the same backward
                   Drag{{90, 503}, {109, 483}, {0, 16}},   // down into the second line
                   Drag{{20, 20}, {30, 30}, {-1, 0}}}) {
        _VTQ_RANGE r = l.text->GetCharsRangeAtPos(d.from, d.to, {0, 0});
        EXPECT_EQ(r.location, d.expected.location) << d.from.x << "->" << d.to.x;
        EXPECT_EQ(r.length, d.expected.length) << d.from.x << "->" << d.to.x;
    }
}

TEST(TextSelection, WordUnderThePoint)
{
    FixtureFolder folder;
    Loaded l = loadContent(folder, kTwoLines);
    // Words here are split at the space, not at punctuation. Six advances put the end of "hello,"
    // at 128.68; the comma's ink stops short of that, hence the wider tolerance on the right edge.
    auto word = l.text->GetSelectionForWordAtPos({109, 503}, {0, 0});
    ASSERT_EQ(word.size(), 1u);
    EXPECT_EQ(word[0].range.location, 0);
    EXPECT_EQ(word[0].range.length, 6);  // "hello," with its comma
    EXPECT_TRUE(near(word[0].rect.left, 100, 0.6f));
    EXPECT_TRUE(near(word[0].rect.right, 128.68f, 1.5f));
    // Index 8 is the o of "world". Aiming at the middle of its box avoids depending on a computed
    // position.
    _VTQ_RECT o = l.text->GetCharBox(8);
    auto second = l.text->GetSelectionForWordAtPos({(o.left + o.right) / 2, (o.bottom + o.top) / 2}, {0, 0});
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(textOf(*l.text, second[0].range), u"world");
    EXPECT_TRUE(l.text->GetSelectionForWordAtPos({10, 10}, {1, 1}).empty());

    FixtureFolder cjk;
    Loaded c = load(makeCidPdf(cjk, "cjk.pdf", "Identity-H", "BT /F1 20 Tf 50 200 Td <000100020003> Tj ET",
                               {{1, 0x4E2D}, {2, 0x6587}, {3, 0x5B57}}));
    // The point falls on the second of three adjacent ideographs. With no spaces between them,
    // each one still counts as a word by itself.
    auto ideograph = c.text->GetSelectionForWordAtPos({75, 207}, {0, 0});
    ASSERT_EQ(ideograph.size(), 1u);
    EXPECT_EQ(ideograph[0].range.location, 1);
    EXPECT_EQ(ideograph[0].range.length, 1);
}

TEST(TextSelection, LineUnderThePoint)
{
    FixtureFolder folder;
    Loaded l = loadContent(folder, "BT /F1 12 Tf 100 500 Td (left) Tj ET BT /F1 12 Tf 200 500 Td (right) Tj ET"
                                   " BT /F1 12 Tf 300 530 Td (above) Tj ET");
    // Text follows the order of the content stream, not the height on the page: "above" is drawn
    // last and comes last, though it sits 30 points higher.
    ASSERT_EQ(textOf(*l.text, {0, l.text->GetCountChars()}), u"left right\r\nabove");
    _VTQ_RECT e = l.text->GetCharBox(1);
    // The line is found from the e of "left" but must reach across the gap into the separate text
    // object "right", which ends near 223; hence the check that its right edge lies beyond 220.
    VTQPDFSelection line = l.text->GetSelectionForLineAtPos({(e.left + e.right) / 2, (e.bottom + e.top) / 2}, {0, 0});
    EXPECT_EQ(line.range.location, 0);
    // The generated line end after "right" is passed over but stays inside the range.
    EXPECT_EQ(line.range.length, 12);
    EXPECT_TRUE(near(line.rect.left, 100, 0.6f));
    EXPECT_GT(line.rect.right, 220);
    EXPECT_EQ(line.quadPoints.size(), 4u);
    VTQPDFSelection none = l.text->GetSelectionForLineAtPos({10, 10}, {0, 0});
    EXPECT_EQ(none.range.location, -1);
    EXPECT_TRUE(none.quadPoints.empty());

    // A character turned by another angle ends the line before it.
    FixtureFolder turned;
    // The matrix turns the d by 30 degrees. Its origin, x = 118, lies just inside the end of "abc"
    // at about 119.3 on the same baseline, so only the angle can cause the split.
    Loaded t = loadContent(turned, "BT /F1 12 Tf 100 400 Td (abc) Tj ET"
                                   " BT /F1 12 Tf 0.866 0.5 -0.5 0.866 118 400 Tm (d) Tj ET");
    auto lines = t.text->GetSelectionsByLineForRange({0, -1});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].range.location, 0);
    EXPECT_EQ(textOf(*t.text, lines[1].range), u"d");
}

TEST(TextSelection, RunsByTextObjectAndByLine)
{
    FixtureFolder folder;
    Loaded l = loadContent(folder, "BT /F1 12 Tf 100 500 Td (left) Tj ET BT /F1 12 Tf 200 500 Td (right) Tj ET"
                                   " BT /F1 12 Tf 100 450 Td (next) Tj ET");
    int count = l.text->GetCountChars();
    auto runs = l.text->GetSelectionsByTextForRange({0, count});
    // One run for each text object, with generated characters included in the runs so that they
    // cover the whole range without holes. By line, "left" and "right" merge, leaving two.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].range.location, 0);
    EXPECT_EQ(runs[0].range.location + runs[0].range.length, runs[1].range.location);  // touching
    EXPECT_EQ(runs[2].range.location + runs[2].range.length, count);
    auto lines = l.text->GetSelectionsByLineForRange({0, -1});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(textOf(*l.text, lines[1].range), u"next");

    // A start at the count or below zero, or a length of zero, selects nothing. A length of -1 is
    // different: it means up to the last character, as the tail from index 6 shows.
    EXPECT_TRUE(l.text->GetSelectionsByTextForRange({count, 1}).empty());
    EXPECT_TRUE(l.text->GetSelectionsByTextForRange({-1, 3}).empty());
    EXPECT_TRUE(l.text->GetSelectionsByLineForRange({0, 0}).empty());
    auto tail = l.text->GetSelectionsByTextForRange({6, -1});
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(tail.back().range.location + tail.back().range.length, count);

    // A rectangle over the second line selects that line only.
    auto rect = l.text->GetSelectionsByLineForRect({90, 440, 200, 465});
    ASSERT_EQ(rect.size(), 1u);
    EXPECT_EQ(textOf(*l.text, rect[0].range), u"next");
    EXPECT_TRUE(l.text->GetSelectionsByLineForRect({0, 0, 10, 10}).empty());

    std::vector<unsigned short> bounded(64);
    // Unlike GetText, the count returned here leaves out any terminator: 5 for "right". With a
    // null buffer the call just reports that count, so a caller can size its buffer first.
    int n = l.text->GetBoundedText({190, 490, 260, 515}, bounded.data(), 64);
    EXPECT_EQ(std::u16string(bounded.begin(), bounded.begin() + n), u"right");
    EXPECT_EQ(l.text->GetBoundedText({190, 490, 260, 515}, nullptr, 0), 5);
}

TEST(TextSelection, QuadrilateralsFollowTheText)
{
    FixtureFolder folder;
    Loaded l = loadContent(folder, kTwoLines);
    // Corner order is top left, top right, bottom left, bottom right, as seen along the text. The
    // sides follow the advances, not the ink: "hello" is 2112 thousandths wide, giving 100 +
    // 25.344. The top and bottom lie above and below the baseline at 500.
    auto q = l.text->GetQuadPoints({0, 5});
    ASSERT_EQ(q.size(), 4u);

    EXPECT_TRUE(near(q[0].x, 100) && near(q[2].x, 100));
    EXPECT_TRUE(near(q[1].x, 125.344f) && near(q[3].x, 125.344f));
    EXPECT_TRUE(near(q[0].y, q[1].y) && near(q[2].y, q[3].y));
    EXPECT_GT(q[0].y, 505);
    EXPECT_LT(q[2].y, 500);
    EXPECT_TRUE(l.text->GetCharQuadPoints(6).empty());  // a space has no height
    EXPECT_EQ(l.text->GetCharQuadPoints(0).size(), 4u);

    // Text turned by 90 degrees: the quadrilateral turns with it.
    FixtureFolder turned;
    // This matrix makes the text run upwards from (300, 100), so the 25.344 of width now shows in
    // y and the height of the glyphs in x.
    Loaded t = loadContent(turned, "BT /F1 12 Tf 0 1 -1 0 300 100 Tm (hello) Tj ET");
    auto r = t.text->GetQuadPoints({0, 5});
    ASSERT_EQ(r.size(), 4u);

    EXPECT_TRUE(near(r[0].y, 100, 0.1f));
    EXPECT_TRUE(near(r[1].y, 125.344f, 0.1f));
    EXPECT_LT(r[0].x, 292);  // the top of the glyphs points to the left
    EXPECT_GT(r[2].x, 300);
}

TEST(TextSearch, OptionsDirectionsAndRestarts)
{
    FixtureFolder folder;
    Loaded l = loadContent(folder, "BT /F1 12 Tf 100 500 Td (aaa Hello world worldwide) Tj 0 -20 Td (next line) Tj ET");
    // Collects match positions going forward. The pattern is copied to add the zero that ends it.
    // After the last match, or when there is none, FindNext must still set the range to {-1, 0},
    // which is checked for every pattern since r starts out uninitialised.
    auto find = [&](const std::u16string& pattern, int options, int start = -1) {
        VTQPDFTextPageFind f;
        std::vector<unsigned short> p(pattern.begin(), pattern.end());
        p.push_back(0);
        EXPECT_EQ(f.FindStart(l.text.get(), p.data(), options, start), 1);
        std::vector<int> found;
        _VTQ_RANGE r;
        while (f.FindNext(&r))
            found.push_back(r.location);
        EXPECT_EQ(r.location, -1);
        EXPECT_EQ(r.length, 0);
        return found;
    };
    // In "aaa" consecutive search may overlap, giving 0 and 1. Otherwise the search resumes after
    // the match, at index 2, where a single a is left.
    EXPECT_EQ(find(u"aa", VTQPDFSearchConsecutive), (std::vector<int>{0, 1}));
    EXPECT_EQ(find(u"aa", 0), (std::vector<int>{0}));
    EXPECT_EQ(find(u"hello", 0), (std::vector<int>{4}));
    EXPECT_TRUE(find(u"hello", VTQPDFSearchMatchCase).empty());
    EXPECT_EQ(find(u"world", 0), (std::vector<int>{10, 16}));
    // "world" stands alone at 10 and begins "worldwide" at 16. The whole-word option drops the
    // second; starting from 11, inside the first, drops the first.
    EXPECT_EQ(find(u"world", VTQPDFSearchMatchWholeWord), (std::vector<int>{10}));
    EXPECT_EQ(find(u"world", 0, 11), (std::vector<int>{16}));
    // The space in the pattern matches the generated \r\n between the lines.
    EXPECT_EQ(find(u"worldwide next", 0), (std::vector<int>{16}));  // across the line end

    VTQPDFTextPageFind f;
    const unsigned short world[] = {'w', 'o', 'r', 'l', 'd', 0};
    const unsigned short line[] = {'l', 'i', 'n', 'e', 0};
    _VTQ_RANGE r;
    EXPECT_EQ(f.FindNext(&r), 0);  // not started
    EXPECT_EQ(f.FindStart(nullptr, world, 0, -1), 0);
    // The same finder can be started again: this FindStart works after the refused null page
    // above, and the later one replaces both pattern and position.
    f.FindStart(l.text.get(), world, 0, -1);
    ASSERT_EQ(f.FindPrev(&r), 1);  // backward from the last character
    EXPECT_EQ(r.location, 16);
    EXPECT_EQ(r.length, 5);
    ASSERT_EQ(f.FindPrev(&r), 1);
    EXPECT_EQ(r.location, 10);
    EXPECT_EQ(f.FindPrev(&r), 0);
    f.FindStart(l.text.get(), line, 0, -1);
    ASSERT_EQ(f.FindNext(&r), 1);
    EXPECT_EQ(r.location, l.text->GetCountChars() - 4);
}

// Every match of a pattern on a text page, forward or backward.
std::vector<_VTQ_RANGE> findAll(const VTQPDFTextPage& text, const std::u16string& pattern, int options, bool forward = true)
{
    VTQPDFTextPageFind f;
    std::vector<unsigned short> p(pattern.begin(), pattern.end());
    p.push_back(0);
    // With -1 as the start, a forward search begins at the first character and a backward one at
    // the last, so backward results come in descending order. The cast is needed because FindStart
    // takes a non-const pointer.
    f.FindStart(const_cast<VTQPDFTextPage*>(&text), p.data(), options, -1);
    std::vector<_VTQ_RANGE> found;
    _VTQ_RANGE r;
    while (forward ? f.FindNext(&r) : f.FindPrev(&r))
        found.push_back(r);
    return found;
}

TEST(TextSearch, LigaturesMatchTheirLettersAndCoverTheirGlyph)
{
    FixtureFolder folder;
    folder.writeFile("ligatures.pdf", ligaturePdf());
    Loaded l = load(folder.file("ligatures.pdf"));
    const std::u16string& text = l.text->Text();
    // The text page keeps one character per glyph: the ligature stays U+FB01 and so on.
    const int fi = (int)text.find(u'\uFB01'), fl = (int)text.find(u'\uFB02'), ffi = (int)text.find(u'\uFB03'),
              ff = (int)text.find(u'\uFB00');
    // A missing ligature gives npos, which the cast turns into -1. Zero is refused too, because
    // the cases below count back from these positions.
    ASSERT_TRUE(fi > 0 && fl > 0 && ffi > 0 && ff > 0) << std::string(text.begin(), text.end());

    // Lengths count characters of the text page, where a ligature is one: "files" is ﬁ, l, e, s,
    // so 4, and "office" is o, ﬃ, c, e, also 4. "Kotthoff" has six characters before its ﬀ, so it
    // starts at ff - 6 and has length 7.
    const struct Case {
        const char16_t* pattern;
        int options;
        int location, length;  // of the one match expected; length 0: none
    } cases[] = {
        {u"files", 0, fi, 4},
        {u"FILES", 0, fi, 4},
        {u"FILES", VTQPDFSearchMatchCase, 0, 0},
        {u"files", VTQPDFSearchMatchWholeWord, fi, 4},
        {u"inflexible", 0, fl - 2, 9},
        {u"office", 0, ffi - 1, 4},
        {u"Kotthoff", VTQPDFSearchMatchWholeWord, ff - 6, 7},
        {u"of Kotthoff", 0, ff - 9, 10},
        // A pattern typed with the ligature itself, or its letters with a blank run between.
        {u"o\uFB03ce", 0, ffi - 1, 4},
        // A match that begins or ends inside a ligature takes in the whole glyph.
        {u"iles", 0, fi, 4},
        {u"offi", 0, ffi - 1, 2},
        {u"ice", 0, ffi, 3},
        {u"fic", 0, ffi, 2},
        // ... but not as a whole word: the ligature's other letters are part of the word.
        {u"iles", VTQPDFSearchMatchWholeWord, 0, 0},
        {u"fil", 0, fi, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern)));
        const auto found = findAll(*l.text, c.pattern, c.options);
        if (c.length == 0) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].location, c.location);
        EXPECT_EQ(found[0].length, c.length);
        // The same match backward.
        const auto back = findAll(*l.text, c.pattern, c.options, false);
        // Going backward, the search meets the ligature from its other end and must still widen
        // the match to the same whole glyph.
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].location, c.location);
        EXPECT_EQ(back[0].length, c.length);
    }

    // The highlight of a match that begins inside "ﬁ" is that of the whole word: the glyph's box.
    const auto iles = findAll(*l.text, u"iles", 0), files = findAll(*l.text, u"files", 0);
    ASSERT_TRUE(iles.size() == 1 && files.size() == 1);
    const auto part = l.text->GetSelectionsByLineForRange(iles[0]), whole = l.text->GetSelectionsByLineForRange(files[0]);
    ASSERT_TRUE(part.size() == 1 && whole.size() == 1);
    EXPECT_LE(part[0].rect.left, l.text->GetCharBox(fi).left);
    EXPECT_EQ(part[0].rect.left, whole[0].rect.left);
    EXPECT_EQ(part[0].rect.right, whole[0].rect.right);

    // A glyph is found once however many of its letters match: ﬁ ﬂ ﬃ, the f of "of", ﬀ.
    EXPECT_EQ(findAll(*l.text, u"f", 0).size(), 5u);
    // Consecutive search could otherwise step from one f to the next inside ﬃ and ﬀ and report
    // those glyphs twice, giving 7 instead of 5.
    EXPECT_EQ(findAll(*l.text, u"f", VTQPDFSearchConsecutive).size(), 5u);
}

TEST(TextSearch, FullWidthFormsAndDigraphsMatchTheirLetters)
{
    FixtureFolder folder;
    // "Ｆｉｌｅ ĳs" then "file": full-width letters, a digraph, then plain ASCII.
    auto pdf = makeCidPdf(folder, "forms.pdf", "Identity-H", "BT /F1 12 Tf 50 200 Td <0001000200030004000500060007> Tj "
                          "0 -20 Td <0008000900030004> Tj ET",
                          {{1, 0xFF26}, {2, 0xFF49}, {3, 0xFF4C}, {4, 0xFF45}, {5, ' '}, {6, 0x0133}, {7, 's'},
                           {8, 'f'}, {9, 'i'}});
    // The second line reuses codes 3 and 4, so it is an ASCII f and i followed by the full-width l
    // and e. The first line has no plain f, which lets rfind below locate the start of the second.
    Loaded l = load(pdf);
    ASSERT_EQ(l.text->Text().substr(0, 7), u"\uFF26\uFF49\uFF4C\uFF45 \u0133s");
    auto locations = [&](const std::u16string& pattern, int options) {
        std::vector<int> at;
        for (const _VTQ_RANGE& r : findAll(*l.text, pattern, options))
            at.push_back(r.location);
        return at;
    };
    const int second = (int)l.text->Text().rfind(u'f');
    EXPECT_EQ(locations(u"file", 0), (std::vector<int>{0, second}));
    EXPECT_EQ(locations(u"\uFF46\uFF49\uFF4C\uFF45", 0), (std::vector<int>{0, second}));  // typed full width
    // Matching case still ignores width: the full-width capital F matches "File", while the second
    // line fails on its small f.
    EXPECT_EQ(locations(u"File", VTQPDFSearchMatchCase), (std::vector<int>{0}));
    // The digraph at index 5 stands for both i and j, so three typed letters match two characters.
    EXPECT_EQ(locations(u"ijs", VTQPDFSearchMatchWholeWord), (std::vector<int>{5}));
}

TEST(TextSearch, SymbolsBesideAWordLeaveItWhole)
{
    FixtureFolder folder;
    // "∗This a×b a→b a€ aéb": a footnote's star, a multiplication sign, an arrow and a currency
    // sign stand against letters; é is a letter of its word.
    auto pdf = makeCidPdf(folder, "symbols.pdf", "Identity-H",
                          "BT /F1 12 Tf 50 200 Td <000100020003000400050006000700080009000600070010000900060007"
                          "00110006000700120009> Tj ET",
                          {{1, 0x2217}, {2, 'T'}, {3, 'h'}, {4, 'i'}, {5, 's'}, {6, ' '}, {7, 'a'}, {8, 0xD7}, {9, 'b'},
                           {0x10, 0x2192}, {0x11, 0x20AC}, {0x12, 0xE9}});
    Loaded l = load(pdf);
    ASSERT_EQ(l.text->Text().substr(0, 5), u"\u2217This");
    // The a is a whole word before ×, → and €, but not in "aéb", so 3. The b follows × and →, so
    // 2. Symbols are not skipped over, so "ab" is not found in "a×b".
    const struct Case {
        const char16_t* pattern;
        size_t wholeWords;
    } cases[] = {{u"This", 1}, {u"a", 3}, {u"b", 2}, {u"ab", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern)));
        EXPECT_EQ(findAll(*l.text, c.pattern, VTQPDFSearchMatchWholeWord | VTQPDFSearchMatchCase).size(), c.wholeWords);
    }
}

TEST(TextFold, ExtractionGivesALigaturesLettersAndKeepsOtherForms)
{
    // Each ligature expands to all its letters: U+FB03 gives three, U+FB06 gives "st".
    EXPECT_EQ(VTQWithLigatureLetters(u"con\uFB01guration, o\uFB03ce, \uFB00, \uFB06"), u"configuration, office, ff, st");
    // Full-width forms and digraphs are characters of their own in the text: copy keeps them.
    EXPECT_EQ(VTQWithLigatureLetters(u"\uFF21\u0133"), u"\uFF21\u0133");
    EXPECT_FALSE(VTQHasLigature(u"plain \uFF21"));
    EXPECT_TRUE(VTQHasLigature(u"\uFB02"));
    // The other way, for a font that maps its ligature glyph to the letters.
    EXPECT_EQ(VTQLigatureOf(U"fi"), 0xFB01u);
    // The longest sequence has a character of its own, U+FB04. A result of 0 means there is none,
    // as for "fj" or for a single letter.
    EXPECT_EQ(VTQLigatureOf(U"ffl"), 0xFB04u);
    EXPECT_EQ(VTQLigatureOf(U"fj"), 0u);
    EXPECT_EQ(VTQLigatureOf(U"f"), 0u);
}

TEST(EngineBitmap, CreateAndAlphaMask)
{
    // Creation reports bad input by returning null: a zero or negative size, or a format value it
    // does not know.
    EXPECT_EQ(VTQPDFBitmap_Create(0, 10, VTQPDFBitmap_Argb), nullptr);
    EXPECT_EQ(VTQPDFBitmap_Create(10, -1, VTQPDFBitmap_Argb), nullptr);
    EXPECT_EQ(VTQPDFBitmap_Create(10, 10, (VTQPDFBitmap_Format)0x777), nullptr);
    // Width × height × 4 overflows 32 bits here; it is refused, not wrapped.
    EXPECT_EQ(VTQPDFBitmap_Create(70000, 70000, VTQPDFBitmap_Argb), nullptr);

    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(2, 1, VTQPDFBitmap_Argb);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->stride, 8);
    // Alpha is the fourth byte of each pixel, so the mask of these two pixels holds 4 and 8, one
    // byte each.
    const uint8_t pixels[] = {1, 2, 3, 4, 5, 6, 7, 8};
    std::copy(std::begin(pixels), std::end(pixels), bitmap->buffer);
    FPDF_BITMAP mask = VTQPDFBitmap_CloneAlphaMask(bitmap);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->format, VTQPDFBitmap_8bppMask);
    EXPECT_EQ(mask->buffer[0], 4);
    EXPECT_EQ(mask->buffer[1], 8);
    // The mask is a bitmap of its own and is destroyed separately from its source.
    VTQPDFBitmap_Destroy(mask);
    VTQPDFBitmap_Destroy(bitmap);

    FPDF_BITMAP rgb = VTQPDFBitmap_Create(3, 3, VTQPDFBitmap_Rgb);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(rgb->stride, 12);  // rows padded to four bytes
    // This format has no alpha to copy, so the result is null and there is no mask to destroy.
    EXPECT_EQ(VTQPDFBitmap_CloneAlphaMask(rgb), nullptr);
    VTQPDFBitmap_Destroy(rgb);
}

}  // namespace
