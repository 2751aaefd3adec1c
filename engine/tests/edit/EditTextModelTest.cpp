// Records of edited text, caret places through sections, lines and runs, and reading text.
#include "EditFixtures.h"

#include "edit/VTQPDFEditCharClass.h"

#include <gtest/gtest.h>

namespace {

using P = VTQPDFEditCharPlace;

// Comparing places as text covers all four indexes and makes a failure readable.
std::string show(const P& p)
{
    return "(" + std::to_string(p.section_index) + "," + std::to_string(p.line_index) + "," + std::to_string(p.run_index) + "," +
           std::to_string(p.char_index) + ")";
}

// Three sections in a frame 50 wide (each character 5 wide): empty; "abc" on one line;
// "hello world" wrapped as "hello " and "world".
class CaretTest : public ::testing::Test {
protected:
    // Eleven characters of 5 need 55, more than the frame's 50, so the last text wraps after its
    // space.
    void SetUp() override { block = fx.block({u"", u"abc", u"hello world"}, {0, 0, 50, 100}); }
    EditFixture fx;
    std::shared_ptr<VTQPDFEditTextBlock> block;
};

// The other cases on this fixture spell out places by hand and depend on this layout. The counts
// are asserted, not just expected, because the lines are indexed right after.
TEST_F(CaretTest, LaysOutTheFixtureAsExpected)
{
    ASSERT_EQ(block->CountSections(), 3);
    EXPECT_EQ(block->GetSeciont(0)->lines.size(), 0u);
    ASSERT_EQ(block->GetSeciont(1)->lines.size(), 1u);
    ASSERT_EQ(block->GetSeciont(2)->lines.size(), 2u);
    // Character indexes count through the whole section, not from the line's start: "hello " is 0
    // to 5, its space included, and "world" is 6 to 10.
    EXPECT_EQ(block->GetSeciont(2)->lines[0].last_char, 5);
    EXPECT_EQ(block->GetSeciont(2)->lines[1].first_char, 6);
    EXPECT_EQ(block->CountLines(), 3);
    EXPECT_FALSE(block->IsLineBlock());
    EXPECT_FALSE(block->IsEmpty());
}

// A wrap gives two places between the same two characters: (2,0,0,5) at the end of the first line
// and (2,1,0,-1) at the head of the second. Both are stops on the walk, whereas a paragraph end is
// followed directly by the next paragraph's head.
TEST_F(CaretTest, NextAndPreviousWalkEveryPlaceBothWays)
{
    const std::vector<P> walk = {
        {0, 0, 0, -1}, {1, 0, 0, -1}, {1, 0, 0, 0}, {1, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, -1}, {2, 0, 0, 0}, {2, 0, 0, 1},
        {2, 0, 0, 2},  {2, 0, 0, 3},  {2, 0, 0, 4}, {2, 0, 0, 5}, {2, 1, 0, -1}, {2, 1, 0, 6}, {2, 1, 0, 7}, {2, 1, 0, 8},
        {2, 1, 0, 9},  {2, 1, 0, 10},
    };
    for (size_t i = 0; i + 1 < walk.size(); ++i) {
        EXPECT_EQ(show(block->GetNextCharPlace(walk[i])), show(walk[i + 1])) << "next of " << show(walk[i]);
        EXPECT_EQ(show(block->GetPrevCharPlace(walk[i + 1])), show(walk[i])) << "previous of " << show(walk[i + 1]);
    }
    // At either end of the text the step answers the place it was given. A section outside the
    // block is brought to the nearer end: -3 gives the begin, 7 the end.
    EXPECT_EQ(show(block->GetNextCharPlace(walk.back())), show(walk.back()));
    EXPECT_EQ(show(block->GetPrevCharPlace(walk.front())), show(walk.front()));
    EXPECT_EQ(show(block->GetEndCharPlace()), show(walk.back()));
    EXPECT_EQ(show(block->GetNextCharPlace({-3, 0, 0, 0})), show(block->GetBeginCharPlace()));
    EXPECT_EQ(show(block->GetPrevCharPlace({7, 0, 0, 0})), show(block->GetEndCharPlace()));
}

// Up from the first line stays where it is, while down from the last line goes to the end of the
// text. The empty paragraph can only answer its head, but the next step down returns to the
// column.
TEST_F(CaretTest, UpAndDownKeepTheColumn)
{
    struct Case {
        P from;
        bool up;
        P expected;
    } cases[] = {
        {{2, 1, 0, 8}, true, {2, 0, 0, 1}},  {{2, 0, 0, 2}, true, {1, 0, 0, 1}}, {{1, 0, 0, 1}, true, {0, 0, 0, -1}},
        {{0, 0, 0, -1}, true, {0, 0, 0, -1}}, {{0, 0, 0, -1}, false, {1, 0, 0, 1}}, {{1, 0, 0, 2}, false, {2, 0, 0, 1}},
        {{2, 0, 0, 1}, false, {2, 1, 0, 7}},  {{2, 1, 0, 7}, false, {2, 1, 0, 10}}, {{-1, 0, 0, 0}, false, {0, 0, 0, -1}},
    };
    // With characters 5 wide, the edges nearest to x 12 are at 10 and 15, and 10 wins. That is the
    // place behind a line's second character: index 1 in "abc" and "hello ", index 7 in "world".
    const _VTQ_POINT column{12, 0};
    for (const Case& c : cases) {
        P got = c.up ? block->GetUpCharPlace(c.from, column) : block->GetDownCharPlace(c.from, column);
        EXPECT_EQ(show(got), show(c.expected)) << (c.up ? "up from " : "down from ") << show(c.from);
    }
}

TEST_F(CaretTest, LineAndSectionEnds)
{
    // Line and section ends differ only in the wrapped paragraph: from (2,0,0,3) the line ends at
    // its space, index 5, and the section at index 10 on the next line.
    struct Case {
        P from;
        P lineBegin, lineEnd, sectionBegin, sectionEnd;
    } cases[] = {
        {{1, 0, 0, 1}, {1, 0, 0, -1}, {1, 0, 0, 2}, {1, 0, 0, -1}, {1, 0, 0, 2}},
        {{2, 0, 0, 3}, {2, 0, 0, -1}, {2, 0, 0, 5}, {2, 0, 0, -1}, {2, 1, 0, 10}},
        {{2, 1, 0, 7}, {2, 1, 0, -1}, {2, 1, 0, 10}, {2, 0, 0, -1}, {2, 1, 0, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(block->GetLineBeginCharPlace(c.from)), show(c.lineBegin)) << show(c.from);
        EXPECT_EQ(show(block->GetLineEndCharPlace(c.from)), show(c.lineEnd)) << show(c.from);
        EXPECT_EQ(show(block->GetSectionBeginCharPlace(c.from)), show(c.sectionBegin)) << show(c.from);
        EXPECT_EQ(show(block->GetSectionEndCharPlace(c.from)), show(c.sectionEnd)) << show(c.from);
    }
}

TEST_F(CaretTest, LineHeadsAndUpdateCharPlace)
{
    // With true, the head of a wrapped line becomes the end of the line before; with false, it
    // becomes the place behind the line's own first character. The first line of a section has no
    // line before it, so its head stays.
    EXPECT_EQ(show(block->AdjustLineHeader({2, 1, 0, -1}, true)), show(P{2, 0, 0, 5}));
    EXPECT_EQ(show(block->AdjustLineHeader({2, 1, 0, -1}, false)), show(P{2, 1, 0, 6}));
    EXPECT_EQ(show(block->AdjustLineHeader({2, 0, 0, -1}, true)), show(P{2, 0, 0, -1}));

    struct Case {
        P in, out;
    } cases[] = {
        {{-1, 4, 4, 4}, {0, 0, 0, -1}},  {{3, 0, 0, 0}, {2, 1, 0, 10}}, {{2, 0, 0, 8}, {2, 1, 0, 8}},
        {{2, 1, 0, -1}, {2, 0, 0, 5}},   {{2, 5, 0, -1}, {2, 1, 0, 10}}, {{1, 0, 0, 99}, {1, 0, 0, 99}},
        {{1, 3, 2, 1}, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        P p = c.in;
        block->UpdateCharPlace(p);
        EXPECT_EQ(show(p), show(c.out)) << "from " << show(c.in);
    }
}

// The character at the begin place is left out and the one at the end place is read: (1,0,0,0) to
// (2,0,0,1) gives "bc", the break and "he". A wrap inside a paragraph adds no break, as "lo wo"
// shows.
TEST_F(CaretTest, TextOfRangesJoinsSectionsWithCrLf)
{
    struct Case {
        P begin, end;
        std::u16string text;
    } cases[] = {
        {{0, 0, 0, -1}, {2, 1, 0, 10}, u"\r\nabc\r\nhello world"},
        // A paragraph's break is read only when the range goes on into the next paragraph.
        {{1, 0, 0, -1}, {1, 0, 0, 2}, u"abc"},
        {{1, 0, 0, -1}, {1, 0, 0, 1}, u"ab"},
        {{1, 0, 0, -1}, {2, 0, 0, -1}, u"abc\r\n"},
        {{1, 0, 0, 0}, {2, 0, 0, 1}, u"bc\r\nhe"},
        {{2, 0, 0, 2}, {2, 1, 0, 7}, u"lo wo"},
        {{2, 1, 0, 7}, {3, 0, 0, 0}, u"rld"},  // past the last paragraph
        {{2, 1, 0, -1}, {2, 1, 0, 7}, u"wo"},  // a line head is read as the end of the line before
        {{2, 0, 0, 2}, {2, 1, 0, -1}, u"lo "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(block->GetTextByRange({c.begin, c.end})), utf8(c.text)) << show(c.begin) << " to " << show(c.end);
}

TEST_F(CaretTest, ClicksFindTheNearestPlace)
{
    // Heights grow upwards, with the empty paragraph on top. On "abc", b spans 5 to 10 with its
    // middle at 7.5, so x 7 answers the place before b, index 0, and x 9 the place behind it,
    // index 1.
    struct Case {
        _VTQ_POINT point;
        P expected;
    } cases[] = {
        {{7, 85}, {1, 0, 0, 0}},       // on "abc", left half of b
        {{9, 85}, {1, 0, 0, 1}},       // right half of b
        {{200, 65}, {2, 1, 0, 10}},    // far right of "world" on its line
        {{-5, 75}, {2, 0, 0, -1}},     // left of "hello"
        {{10, 9000}, {0, 0, 0, -1}},   // nowhere near any section
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(block->SelectCharPlaceAtPos(c.point)), show(c.expected)) << c.point.x << "," << c.point.y;

    // The search by height: "abc" lies at 80 to 90, "hello " at 70 to 80 and "world" below.
    const Case searches[] = {
        {{7, 85}, {1, 0, 0, 0}},      {{9, 85}, {1, 0, 0, 1}},     {{200, 65}, {2, 1, 0, 10}},
        {{-5, 75}, {2, 0, 0, -1}},    {{21, 65}, {2, 1, 0, 9}},    {{10, 95}, {0, 0, 0, -1}},
    };
    for (const Case& c : searches)
        EXPECT_EQ(show(block->SearchCharPlace(c.point)), show(c.expected)) << "search " << c.point.x << "," << c.point.y;
    // A point far right on the second line of "hello world" finds that line, whatever its x.
    const VTQPDFEditTextSection& wrapped = *block->GetSeciont(2);
    EXPECT_EQ(show(wrapped.SelectLineAtPos({4000, 65})), show(P{2, 1, 0, 10}));
    EXPECT_EQ(show(wrapped.SelectLineAtPos({-4000, 65})), show(P{2, 1, 0, -1}));
}

TEST(EditRecordsTest, PlaceOrderRangesAndStyleEquality)
{
    // Places are ordered by section first, so (0,2,0,9) comes before (1,0,0,3) despite its larger
    // line and character indexes, and Normalize swaps the two.
    VTQPDFEditCharRange reversed({1, 0, 0, 3}, {0, 2, 0, 9});
    reversed.Normalize();
    EXPECT_EQ(show(reversed.begin_pos), show(P{0, 2, 0, 9}));
    VTQPDFEditCharRange same({1, 0, 0, 3}, {1, 0, 0, 3});
    same.Normalize();
    EXPECT_TRUE(same.isEmpty());
    EXPECT_LT(P(0, 0, 0, -1), P(0, 0, 0, 0));

    // Matrix entries are compared with a tolerance, which 0.005 passes and 0.01 does not; the font
    // size is compared exactly, so 0.0001 is enough to differ. Not-a-number equals nothing, so a
    // style holding it differs too.
    struct Case {
        const char* what;
        void (*change)(VTQPDFEditTextStyle&);
        bool equal;
    } cases[] = {
        {"matrix 0.005 apart", [](VTQPDFEditTextStyle& s) { s.matrix_b = 0.005f; }, true},
        {"matrix 0.01 apart", [](VTQPDFEditTextStyle& s) { s.matrix_b = 0.01f; }, false},
        {"reserved", [](VTQPDFEditTextStyle& s) { s.reserved = 7; }, true},
        {"size", [](VTQPDFEditTextStyle& s) { s.font_size = 10.0001f; }, false},
        {"not a number", [](VTQPDFEditTextStyle& s) { s.word_space = std::numeric_limits<float>::quiet_NaN(); }, false},
        {"render mode", [](VTQPDFEditTextStyle& s) { s.render_mode = 2; }, false},
    };
    for (const Case& c : cases) {
        // Both styles start out alike and only b is changed, so each result depends on a single
        // field.
        VTQPDFEditTextStyle a, b;
        a.font_size = b.font_size = 10;
        c.change(b);
        EXPECT_EQ(a == b, c.equal) << c.what;
    }
}

// CoveredChars answers the first and last character inclusively. The character at a begin place
// lies before the range, so a begin at index 1 gives first 2. Ends in other sections widen the
// answer to the whole section, 0 to 3 for "cdef".
TEST(EditSectionTest, RangeCoverageFollowsTheSectionsEnds)
{
    EditFixture fx;
    auto block = fx.block({u"ab", u"cdef", u"gh"}, {0, 0, 100, 100});
    const VTQPDFEditTextSection& middle = *block->GetSeciont(1);
    struct Case {
        P begin, end;
        int32_t first, last;
    } cases[] = {
        {{0, 0, 0, 0}, {2, 0, 0, 0}, 0, 3},   // before to after: everything
        {{0, 0, 0, 0}, {1, 0, 0, 1}, 0, 1},   // before to inside
        {{1, 0, 0, 1}, {2, 0, 0, 1}, 2, 3},   // inside to after
        {{1, 0, 0, -1}, {1, 0, 0, 2}, 0, 2},  // from the section's own first place
        {{1, 0, 0, 0}, {1, 0, 0, 0}, 1, 0},   // empty
    };
    for (const Case& c : cases) {
        // An empty range is told by last being smaller than first, as in 1 and 0, so a loop from
        // first to last does nothing.
        int32_t first = 0, last = 0;
        middle.CoveredChars({c.begin, c.end}, first, last);
        EXPECT_EQ(first, c.first) << show(c.begin) << " to " << show(c.end);
        EXPECT_EQ(last, c.last) << show(c.begin) << " to " << show(c.end);
    }
}

TEST(EditSectionTest, CharactersIndentationAndSorting)
{
    EditFixture fx;
    int32_t s = fx.styleIndex();
    int32_t other = fx.styleIndex(0, 12);
    VTQPDFEditTextSection section(fx.sheet, 0, s);
    section.chars = fx.chars(u"xyz", s);
    // Here the place's char_index is the index the new character takes, unlike typing into a
    // block, where it names the character before. Index 0 puts "w" in front, and first_style
    // follows the new first character.
    section.AddChar({0, 0, 0, 0}, fx.chars(u"w", other)[0]);
    EXPECT_EQ(section.first_style, other);
    EXPECT_EQ(utf8(section.GetAllText()), "wxyz");

    // One of these characters has no Unicode value and the other no character code; together they
    // add a single space to the text. The range's end at 99 simply reads to the last character.
    VTQTextChar silent = fx.chars(u"q", s)[0];
    silent.unicode = 0;
    VTQTextChar glyphless = fx.chars(u"r", s)[0];
    glyphless.char_code = -1;
    section.chars.push_back(silent);
    section.chars.push_back(glyphless);
    EXPECT_EQ(utf8(section.GetTextByRange({{0, 0, 0, -1}, {0, 0, 0, 99}})), "wxyz ");

    // The count is the distance divided by the first character's advance, set to 10 below, and
    // rounded: 26 gives 3 and 9 gives 1, but the exact half in 25 goes down to 2.
    struct Indent {
        int32_t distance, count;
    } indents[] = {{25, 2}, {26, 3}, {0, 0}, {9, 1}};
    section.chars[0].width = 10;
    section.chars[0].character_spacing = 0;
    for (const Indent& i : indents) {
        section.indentation = i.distance;
        EXPECT_EQ(section.GetIndentation(), i.count) << i.distance;
    }
    // Setting works the other way round, 3 times 10 being 30. A negative count is refused.
    EXPECT_TRUE(section.SetIndentation(3));
    EXPECT_EQ(section.indentation, 30);
    EXPECT_FALSE(section.SetIndentation(-1));

    // The origins run down from 60 to 10.
    for (int i = 0; i < 6; ++i)
        section.chars[(size_t)i].origin.x = (float)(60 - i * 10);
    // The end index is exclusive: 40, 30 and 20 at indexes 2 to 4 become 20, 30 and 40, while
    // index 5 keeps its 10.
    section.SortChar(2, 5);
    EXPECT_EQ(section.chars[0].origin.x, 60);
    EXPECT_EQ(section.chars[2].origin.x, 20);
    EXPECT_EQ(section.chars[4].origin.x, 40);
    EXPECT_EQ(section.chars[5].origin.x, 10);
}

// Line bounds as single insertions and removals leave them, before the paragraph is laid out
// again: "aaaa " [0, 4], "bbbb " [5, 9], "cccc" [10, 13].
TEST(EditSectionTest, LineBoundsFollowSingleEdits)
{
    using Bounds = std::vector<std::pair<int32_t, int32_t>>;
    auto boundsOf = [](const VTQPDFEditTextSection& s) {
        Bounds out;
        for (const VTQPDFEditTextLine& line : s.lines)
            out.push_back({line.first_char, line.last_char});
        return out;
    };
    // An edit stretches or shrinks its own line and shifts the later ones by one. When the edit
    // falls on the boundary with the next line, that line's first_char becomes -1 until the next
    // layout. An insertion index below the line's start is raised to it, so 3 on the third line
    // becomes 10. For removals placeIndex is not read.
    struct Case {
        const char* what;
        bool insert;
        P place;
        Bounds bounds;
        std::string text;
        int32_t placeIndex;  // the index an insertion answers
    } cases[] = {
        {"typed on the first line", true, {0, 0, 0, 2}, {{0, 5}, {6, 10}, {11, 14}}, "aaXaa bbbb cccc", 2},
        {"typed on the second line", true, {0, 1, 0, 7}, {{0, 4}, {5, 10}, {11, 14}}, "aaaa bbXbb cccc", 7},
        {"a later line's start takes its first index", true, {0, 2, 0, 3}, {{0, 4}, {5, 9}, {10, 14}}, "aaaa bbbb Xcccc", 10},
        {"typed at a line's end: the next start is lost", true, {0, 0, 0, 5}, {{0, 5}, {-1, 10}, {11, 14}}, "aaaa Xbbbb cccc", 5},
        {"no line: the bounds stay", true, {0, -1, 0, 0}, {{0, 4}, {5, 9}, {10, 13}}, "Xaaaa bbbb cccc", 0},
        {"removed on the first line", false, {0, 0, 0, 2}, {{0, 3}, {4, 8}, {9, 12}}, "aaa bbbb cccc", 0},
        {"removed on the second line", false, {0, 1, 0, 6}, {{0, 4}, {5, 8}, {9, 12}}, "aaaa bbb cccc", 0},
        {"a line's last removed: the next start is lost", false, {0, 0, 0, 4}, {{0, 3}, {-1, 8}, {9, 12}}, "aaaabbbb cccc", 0},
        {"past the characters: nothing", false, {0, 2, 0, 14}, {{0, 4}, {5, 9}, {10, 13}}, "aaaa bbbb cccc", 0},
    };
    for (const Case& c : cases) {
        EditFixture fx;
        auto block = fx.block({u"aaaa bbbb cccc"}, {0, 0, 25, 100});
        VTQPDFEditTextSection& s = *block->GetSeciont(0);
        // The expected bounds below are counted from this layout; 25 holds exactly five
        // characters, so each space ends its line.
        ASSERT_EQ(boundsOf(s), (Bounds{{0, 4}, {5, 9}, {10, 13}}));
        if (c.insert)
            EXPECT_EQ(s.AddChar(c.place, fx.chars(u"X", 0)[0]).char_index, c.placeIndex) << c.what;
        else
            s.ClearChar(c.place);
        EXPECT_EQ(boundsOf(s), c.bounds) << c.what;
        EXPECT_EQ(utf8(s.GetAllText()), c.text) << c.what;
    }

    // Removing a range leaves no bound to follow: the paragraph must be laid out again.
    EditFixture fx;
    auto block = fx.block({u"aaaa bbbb cccc"}, {0, 0, 25, 100});
    VTQPDFEditTextSection& s = *block->GetSeciont(0);
    // Index 1 is spared and index 11 is taken, so characters 2 to 11 go and two remain at each
    // end: "aacc".
    s.ClearChars({{0, 0, 0, 1}, {0, 2, 0, 11}});
    EXPECT_EQ(utf8(s.GetAllText()), "aacc");
    EXPECT_EQ(boundsOf(s), (Bounds{{-1, -1}, {-1, -1}, {-1, -1}}));
    fx.arrange(*block);
    // Four characters take 20 of the 25, so one line replaces the three.
    EXPECT_EQ(boundsOf(s), (Bounds{{0, 3}}));

    // The indexes follow the same rule as ranges: the left one is spared and the right one taken.
    // ClearMidWords(0, 2) removes "bc", ClearRightWords(1) keeps up to "b", and ClearLeftWords(-1)
    // removes nothing.
    struct Words {
        void (*clear)(VTQPDFEditTextSection&);
        std::string text;
    } words[] = {
        {[](VTQPDFEditTextSection& x) { x.ClearLeftWords(2); }, "d"},
        {[](VTQPDFEditTextSection& x) { x.ClearLeftWords(-1); }, "abcd"},
        {[](VTQPDFEditTextSection& x) { x.ClearRightWords(1); }, "ab"},
        {[](VTQPDFEditTextSection& x) { x.ClearMidWords(0, 2); }, "ad"},
    };
    for (const Words& w : words) {
        VTQPDFEditTextSection x(fx.sheet, 0, 0);
        x.chars = fx.chars(u"abcd", 0);
        w.clear(x);
        EXPECT_EQ(utf8(x.GetAllText()), w.text);
    }
}

TEST(EditLineTest, RunPlacesAndFrames)
{
    // A line without runs answers its own place for both begin and end, and a frame of zeros.
    VTQPDFEditTextLine line;
    line.place = {3, 1, 0, -1};
    EXPECT_EQ(show(line.GetBeginCharPlace()), show(P{3, 1, 0, -1}));
    EXPECT_EQ(show(line.GetEndCharPlace()), show(P{3, 1, 0, -1}));
    _VTQ_RECT none = line.GetFrame();
    EXPECT_EQ(none.left + none.right + none.top + none.bottom, 0);

    VTQPDFEditTextRun a, b;
    a.first_char = 0;
    a.last_char = 3;
    a.place = {3, 1, 0, 0};
    a.ascent = 8;
    a.descent = 1;
    a.origin = {30, 0};
    b.first_char = 4;
    b.last_char = 6;
    b.place = {3, 1, 1, 4};
    b.ascent = 10;
    b.descent = -2;
    b.origin = {10, 0};
    // The runs are copied into the line, so later changes to a or b would not reach it.
    line.runs = {a, b};
    EXPECT_EQ(show(line.GetRun(1).GetBeginCharPlace()), show(P{3, 1, 1, 4}));
    line.rotation = 90;
    line.origin = {0, 50};
    // The frame spans the lowest descent and the highest ascent among the runs, both from b here:
    // 50 - 2 = 48 and 50 + 10 = 60. The rotation of 90 does not change these two sides.
    EXPECT_FLOAT_EQ(line.GetFrame().bottom, 48);
    EXPECT_FLOAT_EQ(line.GetFrame().top, 60);
    // Sorting orders the runs by x, which puts b, at 10, before a, at 30. It comes last because it
    // changes which run an index names.
    line.SortRuns();
    EXPECT_EQ(line.runs[0].origin.x, 10);
}

TEST(EditCharClassTest, DivisionRule)
{
    using VTQPDFEditCharClass::NeedDivision;
    // The rule says whether text may be divided between two neighbouring characters. A space stays
    // with the word before it, which is why "hello " keeps its space when it wraps. A comma
    // likewise stays with its word and "$" with the number after it, while Chinese characters may
    // be parted on either side.
    struct Case {
        char16_t prev, cur;
        bool divide;
    } cases[] = {
        {u'a', u'b', false},     {u'a', u'7', false},   {u'a', u'\u4E2D', true}, {u'\u4E2D', u'\u6587', true},
        {u'a', u',', false},     {u'(', u'a', true},   {u' ', u'a', true},      {u'a', u' ', false},
        {u'$', u'5', false},     {u'5', u'$', true},    {u'-', u'a', false},     {u'\u4E2D', u'a', true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeedDivision((uint16_t)c.prev, (uint16_t)c.cur, true), c.divide) << (int)c.prev << " " << (int)c.cur;
    EXPECT_TRUE(NeedDivision(0x00A0, u'a', true));   // a no-break space counts in line breaking
    EXPECT_FALSE(NeedDivision(0x00A0, u'a', false)); // but not in justification
}

}  // namespace
