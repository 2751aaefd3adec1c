#pragma once

// The layout stage of one page: the page analysis (or what the page itself gives without it),
// the recognised tables and the page's text lines become page objects in reading order, headers
// and footers, fat objects, page figures, margins and sections. Every operation is static and
// works on the caller's objects; nothing is kept from one page to the next.

#include <vector>

#include "conversion/base/result_type.h"
#include "conversion/utils/convert_settings.h"

namespace nimbra::reconstruction {

class PDFLayout {
public:
    PDFLayout() = delete;

    // Result codes of page_rebuild.
    static constexpr int kRebuildOk = 0;
    static constexpr int kRebuildSectionsFailed = 4;

    // The whole rebuild of one page. `tables` and `text_lines` are emptied, `page_objects`
    // (empty on entry) receives the page's objects.
    static int page_rebuild(std::vector<base::Object>& objects, const utils::ConvertSettings& settings,
                            std::vector<base::TableObject>* tables, std::vector<base::PageObject>* page_objects,
                            base::Page* page, std::vector<base::TextLine>& text_lines, bool ocr_page,
                            bool first_pass, bool formula_to_image);

    // Headers and footers outside the top and bottom quarters become paragraphs; with
    // `drop_unmatched_tables` table objects without a recognised table of their rectangle go.
    static void cleanup_object(std::vector<base::Object>& objects, const std::vector<base::TableObject>& tables,
                               bool drop_unmatched_tables);
    static void update_page_margin(base::Page* page, bool unused);
    // Recognised tables go into the table page objects of their rectangle; an unmatched one
    // gives its cell lines back to `text_lines`. `tables` ends empty.
    static void match_tables(std::vector<base::TableObject>* tables, std::vector<base::PageObject>* page_objects,
                             base::Page* page, std::vector<base::TextLine>& text_lines);

    // Images with what lies on them, or the whole page, into fat objects.
    static void process_fat_object(base::Page* page, std::vector<base::PageObject>* page_objects,
                                   std::vector<base::TextLine>& text_lines, bool whole_page, float area_share);
    // Every text line left becomes part of a paragraph, one per visual line; `text_lines` ends empty.
    static void process_mismatch_text_lines(std::vector<base::PageObject>* page_objects,
                                            std::vector<base::TextLine>& text_lines, float gap, bool horizontal);

    // Page images: figures cut from a scanned page, formulas as pictures, and images that page
    // objects overlap without lying on them made figures at once.
    static void process_ocr_image(std::vector<base::Object>& objects, base::Page* page);
    static void process_formula_for_image(std::vector<base::PageObject>* page_objects, base::Page* page);
    static void process_background_image(base::Page* page, std::vector<base::PageObject>* page_objects);

    // The labelled boxes of a chart (a periodic table's cells: a number, a symbol and a name one
    // under the other, each a line of its own size) into one paragraph each, so that a box is read
    // whole. Boxes are found only where narrower single lines stand in columns repeating one
    // run of sizes, at least four boxes in at least two columns.
    static void join_labelled_boxes(std::vector<base::PageObject>& page_objects, float narrower_than);
    // Pieces of one visual line joined; on Word a piece twice its neighbour's size split off
    // into a fat object of its own.
    static void process_single_textline(std::vector<base::PageObject>& page_objects,
                                        const utils::ConvertSettings& settings, base::Page* page);
    // A list marker laid out apart from its item (a number or bullet alone, on a line of the
    // text just right of it) goes in front of that line; an item starting in the middle of a
    // block of text opens an object of its own.
    static void attach_list_markers(std::vector<base::PageObject>& page_objects);
    // The text held by every object tidied and fitted to its box.
    static void cleanup_pageobject(std::vector<base::PageObject>& page_objects, bool ocr_page);

    // Word: figures moved into the text lines they belong to, consumed objects dropped, and the
    // placement of the figures that stay.
    static void process_word_figures(std::vector<base::PageObject>& page_objects, base::Page* page);
    // Puts `span` into `text` (as a placeholder span in the line it sits on, when there is
    // one); answers the text's rectangle afterwards.
    static base::Rect move_image_span_to_text_object(base::TextObject& text, base::ImageSpan&& span);

    // Without page analysis: ruled tables from the page's vector paths, paragraphs from its lines.
    // A box ruled only across whose sides are drawn too is the frame of a listing, no table: it
    // goes to `frames` instead.
    static void compose_table_without_ai(std::vector<base::Object>& objects, std::vector<base::Rect>* frames = nullptr);
    static void compose_paragraph_without_ai(std::vector<base::Object>& objects,
                                             const std::vector<base::TextLine>& text_lines);
    // The paragraph blocks of the lines by white space; a block whose rows mostly start with a
    // line number is a listing (kCode).
    static std::vector<base::Object> decompose_text_object_area(const std::vector<base::TextLine>& text_lines);
};

// Helpers the passes share.
namespace layout {

// The text a page object holds for images and clean-up: its own text, a list's, contents' or
// reference list's text; null for the other kinds.
base::TextObject* held_text(const base::PageObject& object);
// a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1
bool overlaps(const base::Rect& a, const base::Rect& b);
// `inner` lies within `outer`, edges included.
bool contains(const base::Rect& outer, const base::Rect& inner);
// `r` grown by `by` on every side, the grown left and top raised to 0.
base::Rect grown_clamped(const base::Rect& r, float by);
// The reading order of the rebuild: one text line left to right, otherwise by top.
bool reads_before(const base::Rect& a, const base::Rect& b);

}  // namespace layout

}  // namespace nimbra::reconstruction
