// The page rebuild's own passes (layout-object clean-up, margins from headers and footers, table
// matching) and whole rebuilds of small pages, each checked for the stage's invariants.

#include <gtest/gtest.h>

#include "LayoutFixtures.h"
#include "conversion/input/pdf_manager.h"
#include "page/PageFixtures.h"
#include "support/FixtureFolder.h"
#include "conversion/reconstruction/pdf_layout.h"

namespace {

using namespace nimbra::base;
using namespace layout_fixtures;
using nimbra::reconstruction::PDFLayout;
using nimbra::utils::ConvertSettings;

// A table as the recogniser would hand it over, with its size but no cell texts; a test that needs
// text fills the cells itself. Zero rows stand for a failed recognition.
TableObject recognised(const Rect& r, int rows, int cols)
{
    TableObject t(kStandardTable, r, 1, -1);
    t.rows = rows;
    t.cols = cols;
    return t;
}

TEST(CleanupObjectTest, HeadersAndFootersOutsideTheirQuarterBecomeParagraphs)
{
    struct Case {
        ObjectType kind;
        Rect rect;
        ObjectType expected;
    };
    // The page is 800 high: a quarter is 200, three quarters 600.
    const std::vector<Case> cases = {
        {kHeader, {10, 10, 100, 200}, kHeader},
        {kHeader, {10, 10, 100, 200.5f}, kParagraph},
        {kFooter, {10, 600, 100, 700}, kFooter},
        {kFooter, {10, 599.5f, 100, 700}, kParagraph},
        {kParagraph, {10, 10, 100, 20}, kParagraph},
    };
    for (const Case& c : cases) {
        std::vector<Object> objects{Object(c.kind, c.rect, 1, 0)};
        // No tables and no dropping, so the table rule tested below cannot affect these cases.
        PDFLayout::cleanup_object(objects, {}, false);
        EXPECT_EQ(objects[0].type, c.expected) << c.rect.y0 << " " << c.rect.y1;
    }
}

TEST(CleanupObjectTest, TableObjectsStayOnlyWithARecognisedTableOfTheirRectangle)
{
    const Rect r{50, 300, 500, 400};
    struct Case {
        const char* name;
        std::vector<TableObject> tables;
        bool drop;
        bool kept;
    };
    // A table object survives when a table with rows has exactly its rectangle; a bottom of 401
    // against 400 is already a miss. The kind is not compared: the layout object is
    // kUnstandardTable and the recognised one kStandardTable. With dropping switched off, it stays
    // without any table.
    std::vector<Case> cases;
    cases.push_back({"matching table", {}, true, true});
    cases.back().tables.push_back(recognised(r, 2, 3));
    cases.push_back({"no rows", {}, true, false});
    cases.back().tables.push_back(recognised(r, 0, 3));
    cases.push_back({"other rectangle", {}, true, false});
    cases.back().tables.push_back(recognised({50, 300, 500, 401}, 2, 3));
    cases.push_back({"no tables", {}, true, false});
    cases.push_back({"not asked to drop", {}, false, true});
    for (const Case& c : cases) {
        std::vector<Object> objects{Object(kParagraph, {0, 250, 100, 260}, 1, 0), Object(kUnstandardTable, r, 1, 1),
                                    Object(kFigure, {0, 500, 100, 600}, 1, 2)};
        PDFLayout::cleanup_object(objects, c.tables, c.drop);
        ASSERT_EQ(objects.size(), c.kept ? 3u : 2u) << c.name;
        // The table sits between the other two objects, so a figure at the end shows that its
        // removal left the neighbours in place.
        EXPECT_EQ(objects.back().type, kFigure) << c.name;
    }
}

TEST(UpdatePageMarginTest, HeaderBelowTheContentTopMovesItAndMarginsAreCapped)
{
    Page page = blank_page();
    page.content_rect = {60, 40, 540, 760};
    page.headers.push_back(page_object({kParagraph, {60, 100, 300, 120}, "Header"}));
    page.footers.push_back(page_object({kParagraph, {60, 770, 300, 790}, "Footer"}));
    // The header's bottom at 120 replaces the content top of 40, and half of it, 60, is over the
    // cap of 50.8. Below the content there are 40 points, and half of that is the 20 expected at
    // the bottom. Margins are stored as left, top, right, bottom.
    PDFLayout::update_page_margin(&page, false);
    EXPECT_FLOAT_EQ(page.margins[0], 60);
    EXPECT_FLOAT_EQ(page.margins[1], 50.8f);  // half of 120, capped
    EXPECT_FLOAT_EQ(page.margins[2], 59);
    EXPECT_FLOAT_EQ(page.margins[3], 20);  // the footer lies below the content: it does not move it
    // The content rectangle ends up as the page less its margins: 600 - 59 = 541 and 800 - 20 =
    // 780. The comparison is exact, so the values must match as floats.
    EXPECT_TRUE(same_rect(page.content_rect, {60, 50.8f, 541, 780}));
}

TEST(MatchTablesTest, TablesGoToTheirObjectsAndUnmatchedOnesGiveBackTheirCellLines)
{
    Page page = blank_page();
    std::vector<PageObject> objects = page_objects({{kStandardTable, {50, 100, 300, 200}}, {kParagraph, {50, 220, 300, 240}, "after"}});
    // The second table object sits inside a fat object, which the matching has to search as well
    // as the plain list.
    FatObject fat;
    fat.objects.push_back(page_object({kStandardTable, {50, 400, 300, 500}}));
    page.fat_objects.push_back(std::move(fat));

    std::vector<TableObject> tables;
    tables.push_back(recognised({50, 100, 300, 200}, 2, 2));
    tables.push_back(recognised({50, 400, 300, 500}, 3, 1));
    // No object has this rectangle. Its two cells hold one line each, and those lines must come
    // back in cell order or their text would vanish from the page.
    TableObject lost = recognised({50, 600, 300, 700}, 1, 2);
    lost.cell_texts.resize(2);
    lost.cell_texts[0].emplace_back();
    lost.cell_texts[0][0].lines.push_back(line("left", {50, 600, 150, 610}));
    lost.cell_texts[1].emplace_back();
    lost.cell_texts[1][0].lines.push_back(line("right", {150, 600, 300, 610}));
    tables.push_back(std::move(lost));

    std::vector<TextLine> lines;
    PDFLayout::match_tables(&tables, &objects, &page, lines);
    EXPECT_TRUE(tables.empty());
    // The row counts 2 and 3 differ, so each object is shown to have received its own table and
    // not the other's.
    EXPECT_EQ(objects[0].get_table()->rows, 2);
    EXPECT_EQ(page.fat_objects[0].objects[0].get_table()->rows, 3);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].get_text(), "left");
    EXPECT_EQ(lines[1].get_text(), "right");
}

// One page in and what must come out. The layout entries are numbered in the order listed, and the
// lines need not be in reading order.
struct RebuildCase {
    const char* name;
    ConvertType type;
    std::vector<std::pair<ObjectType, Rect>> layout;
    std::vector<std::pair<std::string, Rect>> lines;
    size_t sections;
    std::vector<std::string> order;  // the texts of the text objects, in the page object order
};

class PageRebuildTest : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(PageRebuildTest, RebuildsThePage)
{
    const RebuildCase& c = GetParam();
    Rebuild r;
    // The size is read before the new object is added, so the indices run 0, 1, 2 and so on.
    for (const auto& [kind, rect] : c.layout)
        r.layout.emplace_back(kind, rect, 0.9f, int(r.layout.size()));
    for (const auto& [text, rect] : c.lines)
        r.lines.push_back(line(text, rect));
    r.settings.convert_type = c.type;
    ASSERT_EQ(r.run(), PDFLayout::kRebuildOk);
    r.expect_invariants(c.name);
    EXPECT_EQ(r.page.sections.size(), c.sections) << c.name;
    std::vector<std::string> order;
    // Figures and other objects without a text of their own are passed over, so `order` lists text
    // objects only.
    for (const PageObject& o : r.objects)
        if (o.get_text())
            order.push_back(text_of(o));
    EXPECT_EQ(order, c.order) << c.name;
}

// Lines outside any layout object become paragraphs of their own; in the two-column case they are
// read row by row within one section. Under a heading with real column objects, the page splits
// into two sections and the left column is read in full before the right. In the last case the
// right object starts at 98 and the left at 100, yet the left comes first, since so small a
// difference still counts as the same line.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageRebuildTest,
    ::testing::Values(
        RebuildCase{"empty page", kConvertHtml, {}, {}, 1, {}},
        RebuildCase{"loose lines, two columns",
                    kConvertHtml,
                    {},
                    {{"Right one", {320, 100, 540, 110}}, {"Left one", {60, 100, 280, 110}},
                     {"Left two", {60, 114, 280, 124}}, {"Right two", {320, 114, 540, 124}}},
                    1,
                    {"Left one", "Right one", "Left two", "Right two"}},
        RebuildCase{"heading over two columns",
                    kConvertWord,
                    {{kParagraph, {60, 50, 540, 70}}, {kParagraph, {60, 100, 280, 300}}, {kParagraph, {320, 100, 540, 300}}},
                    {{"A heading across", {60, 55, 540, 65}},
                     {"left a", {60, 100, 280, 110}}, {"left b", {60, 290, 280, 300}},
                     {"right a", {320, 100, 540, 110}}, {"right b", {320, 290, 540, 300}}},
                    2,
                    {"A heading across", "left a|left b", "right a|right b"}},
        RebuildCase{"same line, the right object higher",
                    kConvertHtml,
                    {{kParagraph, {300, 98, 400, 112}}, {kParagraph, {60, 100, 200, 112}}},
                    {{"second", {300, 99, 400, 111}}, {"first", {60, 101, 200, 111}}},
                    1,
                    {"first", "second"}}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in these names, and they must
        // differ from each other. "empty page" becomes "empty_page". The cast is needed because
        // isalnum is undefined for negative values.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(PageRebuildFallbackTest, EmptyPageGetsOneSectionOfThePage)
{
    Rebuild r;
    // Replaces the HTML settings of the fixture with untouched defaults, so the fallback is
    // checked without a chosen output type.
    r.settings = ConvertSettings{};
    ASSERT_EQ(r.run(), 0);
    r.expect_invariants("empty page");
    const Page& page = r.page;
    ASSERT_EQ(page.sections.size(), 1u);
    // With no objects to cut from, the section and its single column both take the whole page, so
    // later steps find at least one column.
    EXPECT_TRUE(same_rect(page.sections[0].rect, {0, 0, kPageWidth, kPageHeight}));
    ASSERT_EQ(page.sections[0].columns.size(), 1u);
    EXPECT_TRUE(same_rect(page.sections[0].columns[0].rect, page.sections[0].rect));
    EXPECT_TRUE(page.sections[0].columns[0].objects.empty());
}

TEST(PageRebuildFallbackTest, UnrecognisedTableGivesItsTextToParagraphs)
{
    Rebuild r;
    r.layout = {Object(kStandardTable, {50, 100, 500, 200}, 1, 0)};
    r.lines = {line("cell text", {60, 110, 200, 120})};
    // Zero rows make the table useless, so its layout object is dropped as in the clean-up test.
    // The line inside it then has no object to go to and becomes a loose paragraph.
    r.tables.push_back(recognised({50, 100, 500, 200}, 0, 2));
    ASSERT_EQ(r.run(), 0);
    r.expect_invariants("unrecognised table");
    const std::vector<PageObject>& objects = r.objects;
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].type, kParagraph);
    EXPECT_EQ(text_of(objects[0]), "cell text");
}

TEST(PageRebuildFallbackTest, PageImagesFollowTheSortedObjectsInTheirOwnOrder)
{
    Rebuild r;
    r.lines = {line("text", {60, 500, 200, 510})};
    // Handed over with the lower image first. The result puts the image at y 100 before the one at
    // 300, but both after the text at y 500: images are sorted among themselves and appended, not
    // merged into the text order.
    r.page.images.push_back(image({300, 300, 400, 350}));
    r.page.images.push_back(image({60, 100, 160, 150}, false));  // no pixels: still a figure
    ASSERT_EQ(r.run(), 0);
    r.expect_invariants("page images");
    const std::vector<PageObject>& objects = r.objects;
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0].type, kParagraph);
    EXPECT_TRUE(same_rect(objects[1].position, {60, 100, 160, 150}));
    // The empty pixel list tells the two figures apart and shows that each kept its own data
    // through the sorting.
    EXPECT_TRUE(objects[1].get_image()->pixels.empty());
    EXPECT_TRUE(same_rect(objects[2].position, {300, 300, 400, 350}));
    EXPECT_EQ(objects[2].get_image()->pixels.size(), 4u);
}

}  // namespace

namespace {

// Free-text annotations of a page: one fat object on Word, paragraphs otherwise, nothing on OCR pages.
TEST(FreeTextTest, AnnotationsBecomeParagraphsOrOneFatObjectOnWord)
{
    orlo::test::FixtureFolder folder;
    // Each string is the body of one PDF object, numbered from 1 by its place in the list.
    // References such as "4 0 R" depend on that order, so a new object belongs at the end.
    const auto pdf = orlo::test::makeRawPdf(
        folder, "freetext.pdf",
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Annots [4 0 R 5 0 R] >>",
         "<< /Type /Annot /Subtype /FreeText /Rect [100 600 300 650] /Contents (First note) /DA (/Helv 9 Tf) >>",
         "<< /Type /Annot /Subtype /FreeText /Rect [100 100 300 150] /Contents (Second note) /DA (/Helv 9 Tf) >>"});
    // The current page is shared by the whole program and is still the blank one, so it is closed
    // before another document takes its place.
    PDFManager::close_page(PDFManager::get_page());
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    struct Case {
        ConvertType type;
        bool ocr;
        size_t paragraphs;
        size_t fat_members;
    };
    for (const Case& c : std::vector<Case>{{kConvertHtml, false, 2, 0}, {kConvertWord, false, 0, 2}, {kConvertWord, true, 0, 0}}) {
        // A fresh rebuild for each case, because a run changes its page and objects. The
        // invariants are not checked here: the notes come from the PDF and not from the inputs, so
        // the count taken before the run does not hold them.
        Rebuild r;
        r.settings.convert_type = c.type;
        r.ocr = c.ocr;
        ASSERT_EQ(r.run(), 0);
        EXPECT_EQ(r.objects.size(), c.paragraphs) << c.type << c.ocr;
        // Without a fat object there is no first element to read, hence the test for an empty list
        // before the index.
        EXPECT_EQ(r.page.fat_objects.empty() ? 0 : r.page.fat_objects[0].objects.size(), c.fat_members) << c.type;
        if (c.paragraphs) {
            EXPECT_EQ(text_of(r.objects[0]), "First note");  // higher on the page
            EXPECT_EQ(r.objects[0].index, -1);
        }
        if (c.fat_members) {
            // PDF rectangles count from the bottom of the page and these from the top. On 800
            // points, 600 to 650 becomes 150 to 200, and 100 to 150 becomes 650 to 700, so the two
            // notes together span 150 to 700.
            EXPECT_TRUE(same_rect(r.page.fat_objects[0].rect, {100, 150, 300, 700}));
        }
    }
    // The tests that follow read the page size from the current page, so the blank one has to be
    // put back, after this page is closed.
    PDFManager::close_page(PDFManager::get_page());
    load_blank_page();
}

}  // namespace
