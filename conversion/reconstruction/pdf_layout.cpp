#include "conversion/reconstruction/pdf_layout.h"

#include <algorithm>
#include <stdexcept>

#include "conversion/input/pdf_manager.h"
#include "conversion/reconstruction/ocr_union.h"
#include "conversion/reconstruction/page_layout.h"
#include "conversion/utils/merge_sort.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_logger.h"
#include "conversion/utils/pdf_utils.h"
#include "conversion/utils/string_utils.h"

namespace nimbra::reconstruction {

using namespace nimbra::base;
using nimbra::utils::ConvertSettings;
using nimbra::utils::NIMAlgorithm;

namespace layout {

TextObject* held_text(const PageObject& object)
{
    if (TextObject* text = object.get_text())
        return text;
    if (ListObject* list = object.get_list())
        return &list->text;
    if (CatalogueObject* contents = object.get_catalogue())
        return &contents->heading;
    if (ReferenceObject* references = object.get_reference())
        return &references->heading;
    return nullptr;
}

bool overlaps(const Rect& a, const Rect& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool contains(const Rect& outer, const Rect& inner)
{
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

Rect grown_clamped(const Rect& r, float by)
{
    return {std::max(r.x0 - by, 0.0f), std::max(r.y0 - by, 0.0f), r.x1 + by, r.y1 + by};
}

bool reads_before(const Rect& a, const Rect& b)
{
    if (NIMAlgorithm::is_same_line(a, b, true))
        return a.x0 < b.x0;
    return a.y0 < b.y0;
}

}  // namespace layout

namespace {

const Rect& rect_of(const PageObject& o)
{
    return o.position;
}

// An annotation's text comes as a span without characters, which the clean-up of step 17 would
// drop with its text: each code point gets a character, spread evenly over the span.
void give_characters(TextObject& text)
{
    for (TextLine& line : text.lines) {
        for (TextSpan& span : line.spans) {
            if (!span.chars.empty() || span.text.empty())
                continue;
            const std::wstring codes = nimbra::utils::StringUtils::utf8_to_wide_lossy(span.text);
            const Rect& r = span.rect;
            const float advance = (r.x1 - r.x0) / float(codes.size());
            for (size_t k = 0; k < codes.size(); ++k) {
                Char c;
                c.unicode = c.code = uint32_t(codes[k]);
                c.box = {r.x0 + advance * float(k), r.y0, r.x0 + advance * float(k + 1), r.y1};
                c.origin = {c.box.x0, r.y1};
                span.chars.push_back(c);
            }
            span.char_count = int32_t(span.chars.size());
        }
    }
}

// Step 12: the page's free-text annotations, as paragraphs (a fat object of their own on Word).
void process_freetext(std::vector<PageObject>& page_objects, const ConvertSettings& settings, Page& page)
{
    std::vector<TextObject> texts;
    nimbra::utils::PDFUtils::process_freetext(PDFManager::get_page(), texts);
    if (texts.empty())
        return;
    for (TextObject& text : texts)
        give_characters(text);
    std::vector<PageObject> made;
    for (TextObject& text : texts) {
        PageObject object(kParagraph, text.position, 1.0f, -1);
        *object.get_text() = std::move(text);
        made.push_back(std::move(object));
    }
    if (settings.convert_type != kConvertWord) {
        for (PageObject& object : made)
            page_objects.push_back(std::move(object));
        return;
    }
    FatObject fat;
    fat.objects = std::move(made);
    fat.rect = box_union(fat.objects, rect_of);
    page.fat_objects.push_back(std::move(fat));
}

// Step 9.
void tidy_texts(std::vector<PageObject>& page_objects)
{
    for (PageObject& object : page_objects)
        if (TextObject* text = object.get_text())
            text->cleanup(false);
}

// Step 11: list markers to their items and pieces of one line joined, in the page objects, then
// in the members of every fat object there is now. The pass may append fat objects, so each fat
// object's list is handed over while it runs.
void join_same_line_pieces(std::vector<PageObject>& page_objects, const ConvertSettings& settings, Page& page)
{
    PDFLayout::attach_list_markers(page_objects);
    PDFLayout::process_single_textline(page_objects, settings, &page);
    const size_t fat_count = page.fat_objects.size();
    for (size_t i = 0; i < fat_count; ++i) {
        std::vector<PageObject> members = std::move(page.fat_objects[i].objects);
        PDFLayout::attach_list_markers(members);
        PDFLayout::process_single_textline(members, settings, &page);
        page.fat_objects[i].objects = std::move(members);
    }
}

// Steps 13 and 14. The order is not a strict weak one (the same-line test does not chain), so a
// sort that never leaves its range is used.
void sort_reading_order(std::vector<PageObject>& page_objects, Page& page)
{
    nimbra::utils::merge_sort(page_objects,
                              [](const PageObject& a, const PageObject& b) { return layout::reads_before(a.position, b.position); });
    nimbra::utils::merge_sort(page.images,
                              [](const ImageSpan& a, const ImageSpan& b) { return layout::reads_before(a.rect, b.rect); });
}

// Step 15: every page image left becomes a figure after the sorted objects.
void append_page_images(std::vector<PageObject>& page_objects, Page& page)
{
    for (ImageSpan& span : page.images) {
        PageObject figure(kFigure, span.rect, 1.0f, -1);
        ImageObject* image = figure.get_image();
        image->position = span.rect;
        NIMAlgorithm::image_span_to_object(span, *image);
        page_objects.push_back(std::move(figure));
    }
    page.images.clear();
}

// Step 17.
void cleanup_all_text(std::vector<PageObject>& page_objects, Page& page, bool ocr_page)
{
    PDFLayout::cleanup_pageobject(page_objects, ocr_page);
    PDFLayout::cleanup_pageobject(page.headers, ocr_page);
    PDFLayout::cleanup_pageobject(page.footers, ocr_page);
    for (FatObject& fat : page.fat_objects)
        PDFLayout::cleanup_pageobject(fat.objects, ocr_page);
}

// Step 18, the only guarded one: a failed cut leaves the page as the earlier steps made it.
int build_sections(const ConvertSettings& settings, std::vector<PageObject>& page_objects, Page& page,
                   bool first_pass)
{
    try {
        PageLayout::get_sections_from_rects(settings, page_objects, &page, first_pass);
        if (page.sections.empty()) {
            Section section;
            section.rect = PDFManager::get_page_rect();
            Column column;
            column.rect = section.rect;
            section.columns.push_back(std::move(column));
            page.sections.push_back(std::move(section));
        }
    } catch (const std::invalid_argument& e) {
        NIMLogger::error() << "page_rebuild\t" << "Caught exception: " << e.what() << '\n';
        return PDFLayout::kRebuildSectionsFailed;
    } catch (...) {
        return PDFLayout::kRebuildSectionsFailed;
    }
    return PDFLayout::kRebuildOk;
}

}  // namespace

int PDFLayout::page_rebuild(std::vector<Object>& objects, const ConvertSettings& settings,
                            std::vector<TableObject>* tables, std::vector<PageObject>* page_objects, Page* page,
                            std::vector<TextLine>& text_lines, bool ocr_page, bool first_pass, bool formula_to_image)
{
    const bool word = settings.convert_type == kConvertWord;
    const bool powerpoint = settings.convert_type == kConvertPpt;
    const bool rtf = settings.convert_type == kConvertRtf;

    // 1. Layout objects cleaned, tables without a recognised table dropped.
    cleanup_object(objects, *tables, true);
    // 2. Text lines into the layout objects that hold them.
    OCRUnion::union_process(objects, page_objects, page, text_lines);
    // 3. Figures of a scanned page cut from its picture.
    if (ocr_page && settings.crop_figure_images)
        process_ocr_image(objects, page);
    // 4. Formulas as pictures.
    if (formula_to_image)
        process_formula_for_image(page_objects, page);
    // 5. Margins from the headers and footers.
    update_page_margin(page, false);
    // 6. Recognised tables into their page objects.
    match_tables(tables, page_objects, page, text_lines);
    // 7. Fat objects (Word, PowerPoint and RTF).
    if (word || powerpoint || rtf)
        process_fat_object(page, page_objects, text_lines, powerpoint || settings.fixed_layout, 0.6f);
    // 8. Every line left into a paragraph.
    process_mismatch_text_lines(page_objects, text_lines, settings.span_join_gap, first_pass);
    // 9. Text tidied.
    tidy_texts(*page_objects);
    // 10. Images that objects overlap without lying on them (Word).
    if (word)
        process_background_image(page, page_objects);
    // 11. The labelled boxes of a chart into a paragraph each; pieces of one line joined, also
    // inside the fat objects that exist now.
    join_labelled_boxes(*page_objects, (page->width - page->margins[0] - page->margins[2]) / 5);
    join_same_line_pieces(*page_objects, settings, *page);
    // 12. Free-text annotations.
    if (!ocr_page)
        process_freetext(*page_objects, settings, *page);
    // 13, 14. Reading order of the objects and of the page images.
    sort_reading_order(*page_objects, *page);
    // 15. Page images as figures.
    append_page_images(*page_objects, *page);
    // 16. Figures into text lines and their placement (Word).
    if (word)
        process_word_figures(*page_objects, page);
    // 17. Text of every object tidied and fitted.
    cleanup_all_text(*page_objects, *page, ocr_page);
    // 18. Sections and columns, or one section of the whole page.
    if (const int code = build_sections(settings, *page_objects, *page, first_pass); code != kRebuildOk)
        return code;
    // 19. Margins from the content.
    NIMAlgorithm::process_page_margin(*page);
    return kRebuildOk;
}

void PDFLayout::cleanup_object(std::vector<Object>& objects, const std::vector<TableObject>& tables,
                               bool drop_unmatched_tables)
{
    if (objects.empty())
        return;
    const float height = PDFManager::get_page_height();
    for (Object& o : objects) {
        if ((o.type == kHeader && o.position.y1 > height * 0.25f)
            || (o.type == kFooter && o.position.y0 < height - height * 0.25f))
            o.type = kParagraph;
    }
    if (!drop_unmatched_tables)
        return;
    std::erase_if(objects, [&tables](const Object& o) {
        if (o.type != kStandardTable && o.type != kUnstandardTable)
            return false;
        return std::none_of(tables.begin(), tables.end(), [&o](const TableObject& t) {
            const Rect& a = t.position;
            const Rect& b = o.position;
            return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && t.rows > 0 && t.cols > 0;
        });
    });
}

void PDFLayout::update_page_margin(Page* page, bool)
{
    Rect& content = page->content_rect;
    for (const PageObject& header : page->headers)
        if (is_valid_rect(header.position) && header.position.y1 > content.y0)
            content.y0 = header.position.y1;
    for (const PageObject& footer : page->footers)
        if (is_valid_rect(footer.position) && footer.position.y0 < content.y1)
            content.y1 = footer.position.y0;

    const float width = page->width, height = page->height;
    float* m = page->margins;
    m[0] = std::min(content.x0, 63.6f);
    m[1] = std::min(0.5f * content.y0, 50.8f);
    m[2] = std::min(std::max(0.0f, width - content.x1 - 1), 63.6f);
    m[3] = std::min(0.5f * std::max(0.0f, height - content.y1), 50.8f);

    content.x0 = std::min(content.x0, m[0]);
    content.y0 = std::min(content.y0, m[1]);
    content.x1 = std::max(content.x1, width - m[2]);
    content.y1 = std::max(content.y1, height - m[3]);
}

void PDFLayout::match_tables(std::vector<TableObject>* tables, std::vector<PageObject>* page_objects, Page* page,
                             std::vector<TextLine>& text_lines)
{
    const auto same = [](const Rect& a, const Rect& b) {
        return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
    };
    const auto give_to_first = [&same](std::vector<PageObject>& list, TableObject& table) {
        for (PageObject& object : list) {
            TableObject* held = object.get_table();
            if (held && same(object.position, table.position)) {
                *held = std::move(table);
                table.position = Rect{};
                return;
            }
        }
    };
    for (TableObject& table : *tables) {
        const Rect rect = table.position;
        give_to_first(*page_objects, table);
        for (FatObject& fat : page->fat_objects) {
            // A table moved away above keeps its rectangle only in its new home.
            if (!same(table.position, rect))
                break;
            give_to_first(fat.objects, table);
        }
    }
    for (TableObject& table : *tables) {
        if (!is_valid_rect(table.position))
            continue;
        for (auto& cell : table.cell_texts)
            for (TextObject& paragraph : cell)
                for (TextLine& line : paragraph.lines)
                    text_lines.push_back(std::move(line));
    }
    tables->clear();
}

}  // namespace nimbra::reconstruction
