/*
 * Turns short descriptions of text, rectangle and size into spans, lines and page objects with a
 * box for each character, and drives one page rebuild on them. A global test environment opens a
 * generated blank PDF in PDFManager before the tests and closes it after them, because the page
 * size is read from that shared current page. For a rebuild, the characters going in are counted
 * first, then the layout code uses up the inputs, and the invariants compare a second count with
 * the first, so they mean something only after a run.
 */
#include "LayoutFixtures.h"

#include <gtest/gtest.h>

#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/pdf_layout.h"
#include "support/FixtureFolder.h"

namespace layout_fixtures {

using namespace nimbra::base;
using nimbra::reconstruction::PDFLayout;

namespace {

// Built on first use and kept until the program ends, so the blank PDF in it can be loaded again
// after a test has opened another document.
orlo::test::FixtureFolder& fixtures()
{
    static orlo::test::FixtureFolder folder;
    return folder;
}

class LayoutEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        PDFManager::init();
        load_blank_page();
    }
    void TearDown() override
    {
        // Closed from the inside out: the page before its document, and the document before
        // PDFManager itself.
        PDFManager::close_page(PDFManager::get_page());
        PDFManager::close_document();
        PDFManager::release();
    }
};

// Runs while the program's globals are initialised, before the tests start. GoogleTest takes
// ownership of the environment, so nothing deletes it here; the comma operator just gives the
// constant a value.
const bool kStarted = (::testing::AddGlobalTestEnvironment(new LayoutEnvironment), true);

std::vector<std::string> pieces(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        // On the last piece `end` is npos, and substr cuts the huge length off at the end of the
        // text. "a\n\nb" gives "a", "" and "b"; an empty text gives one empty piece.
        out.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return out;
        start = end + 1;
    }
}

void count(std::map<uint32_t, int>& into, const std::vector<TextLine>& lines)
{
    for (const TextLine& l : lines)
        for (const TextSpan& s : l.spans)
            for (const Char& c : s.chars)
                if (c.unicode != 0 && c.unicode != ' ')
                    ++into[c.unicode];
}

void count(std::map<uint32_t, int>& into, const std::vector<PageObject>& objects)
{
    for (const PageObject& o : objects) {
        if (const TextObject* t = nimbra::reconstruction::layout::held_text(o))
            count(into, t->lines);
        // A table adds both its own text and its cells, so a line left in both places shows up as
        // doubled.
        if (const TableObject* table = o.get_table()) {
            count(into, table->text.lines);
            for (const auto& cell : table->cell_texts)
                for (const TextObject& p : cell)
                    count(into, p.lines);
        }
    }
}

}  // namespace

void load_blank_page()
{
    // Static, so the file is written on the first call and later calls just load it again.
    static const auto pdf = fixtures().makePdfFromPages(
        "blank.pdf", {"%%MediaBox 0 0 " + std::to_string(int(kPageWidth)) + " " + std::to_string(int(kPageHeight)) + "\n"});
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    // The high-resolution picture of the page that figures and formulas are cut from.
    ASSERT_FALSE(PDFManager::get_image_path("", 0).empty());
}

TextSpan span(const std::string& text, const Rect& r, float size)
{
    TextSpan s;
    s.style.font_size = size;
    s.text = text;
    // "same" over x 110 to 150 gives 10 per character. Empty text takes 0 instead of dividing by
    // zero, and gets no characters.
    const float advance = text.empty() ? 0 : (r.x1 - r.x0) / float(text.size());
    float x = r.x0;
    for (char ch : text) {
        Char c;
        // One Char per byte; the cast keeps bytes above 127 from turning negative before they are
        // widened to a code point.
        c.unicode = c.code = static_cast<unsigned char>(ch);
        c.box = {x, r.y0, x + advance, r.y1};
        c.origin = {x, r.y1};
        s.chars.push_back(c);
        x += advance;
    }
    s.char_count = static_cast<int32_t>(s.chars.size());
    s.rect = r;
    return s;
}

TextLine line(const std::string& text, const Rect& r, float size, float angle)
{
    TextLine l = line_of({span(text, r, size)});
    l.angle = angle;
    return l;
}

TextLine line_of(std::vector<TextSpan> spans)
{
    TextLine l;
    l.spans = std::move(spans);
    // Read from l.spans, as the parameter has already been moved from.
    l.rect = box_union(l.spans, [](const TextSpan& s) -> const Rect& { return s.rect; });
    return l;
}

PageObject page_object(const Row& row)
{
    PageObject o(row.kind, row.rect, 1.0f, -1);
    TextObject* text = nimbra::reconstruction::layout::held_text(o);
    if (!text && o.get_table())
        text = &o.get_table()->text;
    if (text && !row.text.empty()) {
        const std::vector<std::string> parts = pieces(row.text);
        const float pitch = (row.rect.y1 - row.rect.y0) / float(parts.size());
        for (size_t k = 0; k < parts.size(); ++k) {
            const float top = row.rect.y0 + pitch * float(k);
            text->lines.push_back(line(parts[k], {row.rect.x0, top, row.rect.x1, top + pitch * 0.8f}, row.size));
        }
        text->position = row.rect;
    }
    if (ImageObject* img = o.get_image()) {
        img->width = img->height = 2;
        img->channels = 1;
        img->pixels.assign(4, 128);
    }
    return o;
}

std::vector<PageObject> page_objects(const std::vector<Row>& rows)
{
    std::vector<PageObject> out;
    for (const Row& r : rows)
        out.push_back(page_object(r));
    return out;
}

ImageSpan image(const Rect& r, bool with_pixels)
{
    ImageSpan s;
    s.rect = r;
    if (with_pixels) {
        s.width = s.height = 2;
        s.channels = 1;
        s.pixels.assign(4, 200);
    }
    return s;
}

Page blank_page()
{
    Page page;
    page.width = PDFManager::get_page_width();
    page.height = PDFManager::get_page_height();
    return page;
}

std::map<uint32_t, int> characters(const std::vector<PageObject>& objects, const Page& page)
{
    std::map<uint32_t, int> out;
    count(out, objects);
    count(out, page.headers);
    count(out, page.footers);
    for (const FatObject& fat : page.fat_objects)
        count(out, fat.objects);
    return out;
}

std::map<uint32_t, int> characters(const std::vector<TextLine>& lines)
{
    std::map<uint32_t, int> out;
    count(out, lines);
    return out;
}

bool same_rect(const Rect& a, const Rect& b)
{
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

nimbra::utils::ConvertSettings Rebuild::html()
{
    nimbra::utils::ConvertSettings s;
    s.convert_type = kConvertHtml;
    return s;
}

int Rebuild::run()
{
    // Counted before the call, since the rebuild empties `lines` and `tables`. Of a recognised
    // table the cell texts count here, not its own `text`.
    before = characters(objects, page);
    count(before, lines);
    for (const TableObject& t : tables)
        for (const auto& cell : t.cell_texts)
            for (const TextObject& p : cell)
                count(before, p.lines);
    return PDFLayout::page_rebuild(layout, settings, &tables, &objects, &page, lines, ocr, true, false);
}

void Rebuild::expect_invariants(const std::string& name) const
{
    EXPECT_EQ(characters(objects, page), before) << name << ": a character was lost or doubled";
    EXPECT_TRUE(page.images.empty()) << name;
    EXPECT_FALSE(page.sections.empty()) << name;
    EXPECT_TRUE(lines.empty()) << name;
    EXPECT_TRUE(tables.empty()) << name;
}

std::string text_of(const PageObject& object)
{
    const TextObject* t = nimbra::reconstruction::layout::held_text(object);
    if (!t)
        return "";
    std::string out;
    for (const TextLine& l : t->lines) {
        // Tests the output, not the line number: empty lines at the start leave no separator, so
        // "" and "b" give "b".
        if (!out.empty())
            out += '|';
        out += l.get_text();
    }
    return out;
}

}  // namespace layout_fixtures
