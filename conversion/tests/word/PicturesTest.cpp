// Pictures by placement kind, their files in the image folder, reference lists and tables of
// contents linked to their bookmarks.

#include "WordFixtures.h"

#include "conversion/writers/word/docx_maker.h"

namespace word_fixtures {
namespace {

using nimbra::conversion::docx::image_index_of_current_page;

// Placement 2 puts the picture inline, 1 floats it in front of the text and 0 behind it. The value
// 5 is expected to act like 0. An inline picture has no anchor, so its position reads back as an
// empty string.
TEST(PicturesTest, PlacementKindChoosesInlineOrFloating)
{
    struct Case {
        int32_t placement;
        const char* inline_count;
        const char* behind;  // the anchor's behindDoc, "" for an inline picture
    } cases[] = {{2, "1", ""}, {1, "0", "0"}, {0, "0", "1"}, {5, "0", "1"}};
    for (const Case& c : cases) {
        const Written w = one_page({}, {picture({100, 100, 200, 180}, c.placement)});
        ASSERT_TRUE(w.saved()) << c.placement;
        EXPECT_TRUE(orlo::test::docx::WellFormedPackage(w.file())) << c.placement;
        EXPECT_EQ(std::to_string(Count(w.body(), ".//wp:inline")), c.inline_count) << c.placement;
        EXPECT_EQ(Value(w.body(), "string(.//wp:anchor/@behindDoc)"), c.behind) << c.placement;
        EXPECT_EQ(Value(w.body(), "string(.//wp:anchor/wp:positionH/wp:posOffset)"),
                  std::string(c.behind).empty() ? "" : std::to_string(100 * 12700))
            << c.placement;
    }
}

// A drawing over a table floats in front of it and over every other floating thing, the text
// frame a table may sit in among them: the table's filled cells would hide it.
TEST(PicturesTest, DrawingsOverATableLieInFrontOfAll)
{
    // Placement 0 would put this picture behind the text; the over_table flag set next has to
    // override that.
    ImageSpan over = picture({150, 120, 160, 150}, 0, 4);
    over.over_table = true;
    const Written w = one_page({}, {picture({100, 100, 200, 180}, 1), over, picture({300, 100, 400, 180}, 0)});
    ASSERT_TRUE(w.saved());
    // This must stop the test on failure, because std::stoll below throws on the empty string that
    // an absent anchor would give.
    ASSERT_EQ(Count(w.body(), ".//wp:anchor"), 3u);
    const auto anchor = [](int k) {
        // The parentheses make the index count through the whole document; without them it would
        // count anchors within each parent. XPath counts from 1, and the caller adds the attribute
        // name and the closing bracket.
        return "string((.//wp:anchor)[" + std::to_string(k) + "]/@";
    };
    EXPECT_EQ(Value(w.body(), anchor(2) + "behindDoc)"), "0");
    EXPECT_EQ(Value(w.body(), anchor(3) + "behindDoc)"), "1") << "other pictures keep their kind";
    // Among floating objects in the same layer, Word draws the one with the greater relativeHeight
    // on top. The attribute is an unsigned 32-bit number, so it is read as long long.
    const long long first = std::stoll(Value(w.body(), anchor(1) + "relativeHeight)"));
    const long long drawing = std::stoll(Value(w.body(), anchor(2) + "relativeHeight)"));
    EXPECT_GT(drawing, first) << "over what was written before it";
}

TEST(PicturesTest, PictureFilesAreNamedByPageAndThreadCounter)
{
    // The counter outlives a single document, so pictures written by earlier tests would shift the
    // file names expected below.
    image_index_of_current_page() = 0;
    orlo::test::FixtureFolder folder;
    DocxMaker maker;
    maker.set_temp_path(folder.path().string());
    std::vector<Page> list;
    list.push_back(page({}));
    list.back().images = {picture({100, 100, 200, 180}, 0, 3), picture({100, 300, 200, 380}, 0, 4)};
    list.push_back(page({}, 2));
    list.back().images = {picture({100, 100, 200, 180}, 0, 1)};
    maker.set_pages(list);
    ASSERT_TRUE(maker.save(folder.file("out.docx").string()));
    // Names hold the zero-based page index and then the counter, which runs on across pages: the
    // second page's only picture is image_1_2, not image_1_0. The picture made with 4 as its last
    // argument becomes a PNG, those with 3 and 1 become JPEGs.
    for (const char* name : {"image_0_0.jpg", "image_0_1.png", "image_1_2.jpg"})
        EXPECT_TRUE(std::filesystem::exists(folder.file(name))) << name;
    EXPECT_EQ(image_index_of_current_page(), 3u);
    // The package holds the three pictures.
    size_t media = 0;
    for (const std::string& e : orlo::test::docx::EntryNames(folder.file("out.docx")))
        media += e.rfind("word/media/", 0) == 0 ? 1 : 0;
    EXPECT_EQ(media, 3u);
}

TEST(PicturesTest, WithoutAnImageFolderNoPictureFileIsMade)
{
    orlo::test::FixtureFolder folder;
    const auto before = std::filesystem::current_path();
    // A picture file written under a relative name would land in the working directory, so that is
    // moved into the empty test folder, where it would be noticed.
    std::filesystem::current_path(folder.path());
    DocxMaker maker;  // no image folder set
    std::vector<Page> list;
    list.push_back(page({}));
    list.back().images = {picture({100, 100, 200, 180}, 0)};
    maker.set_pages(list);
    // EXPECT rather than ASSERT lets the test go on after a failure, so the working directory is
    // restored for later tests.
    EXPECT_TRUE(maker.save(folder.file("out.docx").string()));
    std::filesystem::current_path(before);
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        files += e.path().filename() != "out.docx" ? 1 : 0;
    EXPECT_EQ(files, 0u);
    EXPECT_TRUE(orlo::test::docx::WellFormedPackage(folder.file("out.docx")));
}

// The spacing written is 3 points less than the space before and does not go below zero: 10 gives
// 7 points or 140 twips, 20 gives 17 or 340, and 2 gives 0. The box moves down by half a point,
// 6350 EMU, for 10 and 2 but not for 20.
TEST(PicturesTest, FigureOfItsOwnParagraph)
{
    struct Case {
        float space_before;
        const char* spacing;  // twips before the figure's paragraph
        int moved;            // EMU the box moves down
    } cases[] = {{10, "140", 6350}, {20, "340", 0}, {2, "0", 6350}};
    for (const Case& c : cases) {
        PageObject f = figure({100, 100, 200, 180}, 3);
        f.get_image()->space_before = c.space_before;
        // The vector is filled in a lambda because a braced list would copy the figure instead of
        // moving it. Its space before has to be set ahead of this.
        const Written w = one_page([&] {
            std::vector<PageObject> v;
            v.push_back(std::move(f));
            return v;
        }());
        const pugi::xml_node p = w.body().select_node("w:p[.//wp:anchor]").node();
        ASSERT_TRUE(p) << c.space_before;
        EXPECT_EQ(Value(p, "string(w:pPr/w:spacing/@w:before)"), c.spacing) << c.space_before;
        EXPECT_EQ(Value(p, "string(.//wp:positionV/wp:posOffset)"), std::to_string(100 * 12700 + c.moved));
        EXPECT_EQ(Count(p, ".//wp:wrapTopAndBottom"), 1u) << c.space_before;
    }
    // A figure without pixels leaves an empty run and no picture.
    std::vector<PageObject> v;
    v.push_back(figure({100, 100, 200, 180}, 0, 3, false));
    const Written w = one_page(std::move(v));
    EXPECT_EQ(Count(w.body(), ".//w:drawing"), 0u);
}

// An entry with an anchor becomes a line whose title links to the bookmark, followed by a tab and
// the page number. One without an anchor stays an ordinary paragraph.
TEST(PicturesTest, ContentsEntriesLinkToTheirBookmarks)
{
    PageObject object(kCatalogue, {72, 100, 523, 140}, 1, -1);
    CatalogueObject* contents = object.get_catalogue();
    CatalogueBody entry;
    entry.page = 3;
    // The anchor counts pages from zero while the entry shows them from one, so page 3 goes with
    // index 2.
    entry.anchor = "_bookmark_2_72_100";
    entry.leader = 2;
    entry.title = L"1 Introduction";
    entry.title_parts = {L"1 ", L"Introduction"};
    entry.paragraph = text({}, {72, 100, 523, 112});
    entry.paragraph.left_indent = 18;
    TextLine line;
    // The first two spans match the two title parts in order and lend them their styles; the third
    // is the page number.
    line.spans = {span("1 "), span("Introduction"), span("3")};
    line.spans[0].style.bold = true;
    entry.paragraph.lines.push_back(line);
    CatalogueBody plain;
    plain.page = -1;
    plain.paragraph = text({"Contents"});
    // With neither parts nor a line, the whole title and the page field have to be enough, giving
    // "Bare7".
    CatalogueBody bare;  // no line to take styles from
    bare.page = 7;
    bare.anchor = "_bookmark_6_0_0";
    bare.title = L"Bare";
    contents->entries = {plain, entry, bare};
    std::vector<PageObject> v;
    // The entries are filled through a pointer into the object, so this move has to come after
    // them.
    v.push_back(std::move(object));
    const Written w = one_page(std::move(v));
    ASSERT_TRUE(w.saved());
    EXPECT_TRUE(orlo::test::docx::WellFormedPackage(w.file()));
    const pugi::xpath_node_set menus = w.body().select_nodes("w:p[w:hyperlink/@w:anchor]");
    ASSERT_EQ(menus.size(), 2u);
    const pugi::xml_node menu = menus[0].node();
    EXPECT_EQ(Value(menu, "string(w:hyperlink/@w:anchor)"), "_bookmark_2_72_100");
    // The tab stop is the box width plus the left indent: 523 - 72 + 18 = 469 points, or 9380
    // twips.
    EXPECT_EQ(Value(menu, "string(w:pPr/w:tabs/w:tab/@w:pos)"), "9380");
    EXPECT_EQ(Value(menu, "string(w:pPr/w:tabs/w:tab/@w:leader)"), "dot");
    EXPECT_EQ(texts(menu), "1 Introduction3");
    EXPECT_EQ(Count(menu, "w:hyperlink/w:r[w:t='1 ']/w:rPr/w:b"), 1u);  // the number keeps its own style
    EXPECT_EQ(Count(menu, "w:hyperlink/w:r[w:t='Introduction']/w:rPr/w:b"), 0u);
    EXPECT_EQ(texts(menus[1].node()), "Bare7");
    EXPECT_EQ(Count(w.body(), "w:p[not(w:hyperlink)][w:r/w:t='Contents']"), 1u);
}

}  // namespace
}  // namespace word_fixtures
