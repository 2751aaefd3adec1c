// List regions made items, levels, numbering records and marker gaps, on lines built in the test.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "conversion/reconstruction/pdf_list_parser.h"
#include "conversion/input/pdf_manager.h"
#include "parse/ParsePages.h"
#include "parse/ParseShapes.h"

namespace {

using namespace nimbra::base;
using namespace nimbra::reconstruction;
using nimbra::utils::ConvertSettings;

// One line per entry: its left edge and its text, 14 points apart from y = 100.
ListObject region(ObjectType kind, const std::vector<std::pair<float, std::string>>& lines)
{
    // The box grows by 14 for each line, so three lines reach from 100 to 142. The lines are 10
    // high, which leaves 4 points between them.
    ListObject list(kind, {72, 100, 400, 100 + 14.0f * lines.size()}, 1, 0);
    float y = 100;
    for (const auto& [x, text] : lines) {
        TextSpan span = parse_shapes::glyph_span(text, x, y, 6, 10);
        span.style.font_name = "Times";
        // The words are set on the span as well as on its characters, so that code reading either
        // one sees the same line.
        span.text = text;
        list.text.lines.push_back(parse_shapes::line_of({span}));
        y += 14;
    }
    list.text.position = list.position;
    return list;
}

// Reads the characters and not the span's text, so a marker counts as removed only if its
// characters are gone. Spaces left at the front are dropped, and lines are joined without a
// separator. The cast to char limits this to plain ASCII text.
std::string item_text(const TextObject& item)
{
    std::string out;
    for (const TextLine& line : item.lines) {
        for (const TextSpan& span : line.spans)
            for (const Char& c : span.chars) out += static_cast<char>(c.unicode);
    }
    while (!out.empty() && out.front() == ' ') out.erase(out.begin());
    return out;
}

// Runs the parser while it is being built, so a test has the finished list as soon as the object
// exists. The region is moved in first and then parsed in place.
struct Parsed {
    ListObject list;
    explicit Parsed(ListObject region, ConvertType type = kConvertWord) : list(std::move(region))
    {
        Page page;
        page.content_rect = {72, 72, 540, 720};
        PDFTextParser text_parser{ConvertSettings{}};
        float y = 90;
        PDFListParser{}.parse(page, {72, 72, 540, 720}, type, text_parser, y, &list, false);
        // This has to be an EXPECT: the ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_FLOAT_EQ(y, 90);  // the caller's position is only read
    }
    // Levels count from 0, and -1 marks an item outside the numbering. Where the list has no
    // records, at() throws, so tests of plain items look at items_info itself.
    int level(size_t i) const { return list.items_info.at(i).level; }
    // The item's number on its own level is kept in reserved1. For an item marked 1.2 that is 2,
    // the last entry of its numbers.
    int number(size_t i) const { return list.items_info.at(i).reserved1; }
};

// The items' line clean-up keeps what lies on the current page: a blank Letter page is loaded.
class ListParser : public parse_pages::ParsedPageTest {
protected:
    void SetUp() override { load(folder.makePdf("letter.pdf", 1, 612, 792)); }
};

// The region has a box but no text line, and the parser must cope with that without making an
// empty item or a level.
TEST_F(ListParser, ARegionWithoutLinesIsLeftAlone)
{
    Parsed p(ListObject(kOrderedList, {72, 100, 400, 120}, 1, 0));
    EXPECT_TRUE(p.list.items.empty());
    EXPECT_TRUE(p.list.numbering.levels.empty());
}

TEST_F(ListParser, OneNumberedLineIsOneItemOnTheFirstLevel)
{
    Parsed p(region(kOrderedList, {{72, "1. Alpha"}}));
    ASSERT_EQ(p.list.items.size(), 1u);
    // The marker has left the text and lives on only in the numbering record; otherwise a writer
    // that numbers the item would show it twice.
    EXPECT_EQ(item_text(p.list.items[0]), "Alpha");
    ASSERT_EQ(p.list.numbering.levels.size(), 1u);
    EXPECT_EQ(p.list.numbering.levels[0].num_fmt, LevelNumFmt::decimal);
    EXPECT_EQ(p.list.numbering.levels[0].start, 1);
    EXPECT_EQ(p.level(0), 0);
    EXPECT_EQ(p.number(0), 1);
    ASSERT_EQ(p.list.marker_gaps.size(), 1u);
    EXPECT_GE(p.list.marker_gaps[0], 0);
}

TEST_F(ListParser, ASequenceNumbersItsItemsOnOneLevel)
{
    Parsed p(region(kOrderedList, {{72, "1. a"}, {72, "2. b"}, {72, "3. c"}}));
    ASSERT_EQ(p.list.items.size(), 3u);
    ASSERT_EQ(p.list.items_info.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(p.level(i), 0);
        EXPECT_EQ(p.number(i), static_cast<int>(i) + 1);
    }
    EXPECT_EQ(item_text(p.list.items[2]), "c");
    // The %1 is the place where the first level's number goes, followed by the punctuation of the
    // marker on the page.
    EXPECT_EQ(p.list.numbering.levels[0].level_text, "%1.");
}

// The items sit on level 1, and no item stands on level 0. That level still needs its own
// definition, because the path {1, 2} takes its first number from there.
TEST_F(ListParser, DottedNumbersOpenTheLevelsAboveThem)
{
    Parsed p(region(kOrderedList, {{72, "1.1 x"}, {72, "1.2 y"}}));
    ASSERT_EQ(p.list.items.size(), 2u);
    EXPECT_EQ(p.level(0), 1);
    EXPECT_EQ(p.list.items_info[0].numbers, (std::vector<int>{1, 1}));
    EXPECT_EQ(p.list.items_info[1].numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(p.number(1), 2);
    ASSERT_EQ(p.list.numbering.levels.size(), 2u);
    EXPECT_EQ(p.list.numbering.levels[0].num_fmt, LevelNumFmt::decimal);
    EXPECT_EQ(p.list.numbering.levels[0].level_text.substr(0, 2), "%1");
    EXPECT_EQ(p.list.numbering.levels[0].start, 1);
    EXPECT_EQ(p.list.numbering.levels[1].start, 1);
}

TEST_F(ListParser, RepeatedMarkersAreNoNumbering)
{
    // The same marker on every line, or a single dotted marker among several lines: plain items.
    for (const auto& lines : std::vector<std::vector<std::pair<float, std::string>>>{
             {{72, "2) x"}, {72, "2) y"}}, {{72, "1.1 x"}, {72, "and more"}}}) {
        Parsed p(region(kOrderedList, lines));
        EXPECT_EQ(p.list.items.size(), 2u);
        // The lines still become items, but without any record, so the list is treated as
        // unnumbered as a whole.
        EXPECT_TRUE(p.list.items_info.empty());
    }
}

// The three vectors are read by the same index, so the unmarked line needs an entry in each: level
// -1 and a gap of 0. Leaving it out would shift every later record by one item.
TEST_F(ListParser, EveryItemHasOneRecordAndOneGap)
{
    // An unmarked line before the first marker is an item of its own, without numbering.
    Parsed p(region(kOrderedList, {{72, "Intro"}, {72, "1. a"}, {72, "2. b"}}));
    ASSERT_EQ(p.list.items.size(), 3u);
    ASSERT_EQ(p.list.items_info.size(), 3u);
    ASSERT_EQ(p.list.marker_gaps.size(), 3u);
    EXPECT_EQ(p.level(0), -1);
    EXPECT_FLOAT_EQ(p.list.marker_gaps[0], 0);
    EXPECT_EQ(p.number(1), 1);
    EXPECT_EQ(p.number(2), 2);
}

// The line marked a) has the same left edge as its neighbours, so nothing sets it apart as a
// deeper level. It becomes the second line of item 1, and the count goes on to 2 after it.
TEST_F(ListParser, ALineWithAnotherMarkerFormatContinuesTheItem)
{
    Parsed p(region(kOrderedList, {{72, "1. a"}, {72, "a) inner"}, {72, "2. b"}}));
    ASSERT_EQ(p.list.items.size(), 2u);
    EXPECT_EQ(p.list.items[0].lines.size(), 2u);
    EXPECT_EQ(p.number(1), 2);
}

// Left edges of 72 and 75 count as one level, while 72 and 78 make two. In the last case 80 is
// deeper than 72 but does not reach 92, so that line falls back to level 0 as number 2, and the
// next line at 92 starts its level again from 1.
TEST_F(ListParser, IndentsChooseTheLevel)
{
    struct Case {
        const char* name;
        std::vector<std::pair<float, std::string>> lines;
        std::vector<int> levels;
        std::vector<int> numbers;
    };
    const std::vector<Case> cases = {
        {"3 points deeper stays", {{72, "1. a"}, {75, "2. b"}}, {0, 0}, {1, 2}},
        {"6 points deeper opens a level", {{72, "1. a"}, {78, "1. b"}, {78, "2. c"}}, {0, 1, 1}, {1, 1, 2}},
        {"back out continues the outer count", {{72, "1. a"}, {92, "1. b"}, {72, "2. c"}}, {0, 1, 0}, {1, 1, 2}},
        {"between levels falls back and resets the deeper",
         {{72, "1. a"}, {92, "1. b"}, {80, "2. c"}, {92, "1. d"}},
         {0, 1, 0, 1},
         {1, 1, 2, 1}},
    };
    for (const Case& c : cases) {
        Parsed p(region(kOrderedList, c.lines));
        // The size is asserted before the loop because the loop reads the records by index. A
        // failure here ends the test, so later cases do not run; the case name tells which one
        // stopped it.
        ASSERT_EQ(p.list.items_info.size(), c.levels.size()) << c.name;
        for (size_t i = 0; i < c.levels.size(); ++i) {
            EXPECT_EQ(p.level(i), c.levels[i]) << c.name << " item " << i;
            EXPECT_EQ(p.number(i), c.numbers[i]) << c.name << " item " << i;
        }
    }
}

// Writers tell a list that goes on from one that restarts by these paths: an outer item without
// a dotted marker still carries its own number, and an inner one the outer numbers above it.
TEST_F(ListParser, EveryNumberedItemCarriesItsCounterPath)
{
    // An inner path is the outer item's number followed by its own. The second line marked 1. at
    // 92 comes after outer item 2 and so gets {2, 1}, where the first one has {1, 1}. In the last
    // case the repeated 1 keeps the path {1} and is not counted on to 3.
    struct Case {
        const char* name;
        std::vector<std::pair<float, std::string>> lines;
        std::vector<std::vector<int>> paths;
    };
    const std::vector<Case> cases = {
        {"dotted inner items under plain outer ones",
         {{72, "1. a"}, {92, "1.1 b"}, {92, "1.2 c"}, {72, "2. d"}, {92, "2.1 e"}, {72, "3. f"}},
         {{1}, {1, 1}, {1, 2}, {2}, {2, 1}, {3}}},
        {"indented inner items", {{72, "1. a"}, {92, "1. b"}, {72, "2. c"}, {92, "1. d"}}, {{1}, {1, 1}, {2}, {2, 1}}},
        {"a count that starts again keeps the page's number", {{72, "1. a"}, {72, "2. b"}, {72, "1. c"}},
         {{1}, {2}, {1}}},
    };
    for (const Case& c : cases) {
        Parsed p(region(kOrderedList, c.lines));
        ASSERT_EQ(p.list.items_info.size(), c.paths.size()) << c.name;
        for (size_t i = 0; i < c.paths.size(); ++i)
            EXPECT_EQ(p.list.items_info[i].numbers, c.paths[i]) << c.name << " item " << i;
    }
}

// A title's lines are not joined, although the second one has no marker: in a list region that
// line would continue the item above it.
TEST_F(ListParser, OtherKindsBecomeOnePlainItemPerLine)
{
    Parsed p(region(kTitle, {{72, "1 Introduction"}, {72, "continued"}}));
    ASSERT_EQ(p.list.items.size(), 2u);
    EXPECT_TRUE(p.list.items_info.empty());
    EXPECT_EQ(item_text(p.list.items[0]), "1 Introduction");  // the marker stays in a title's text
}

}  // namespace
