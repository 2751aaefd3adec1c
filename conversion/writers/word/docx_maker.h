#pragma once

// The document maker of the Word writer: it owns the pages of a conversion and the Word document
// model, and writes every page into the model in one pass before saving the package. A page is
// written as continuous sections (one per band of columns), its headers and footers as frames
// in the section's header and footer parts, its composite objects as frames at their page
// place, and its column objects as flowing paragraphs, pictures, tables and lists.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "conversion/base/result_type.h"
#include "conversion/writers/common/text_lines.h"
#include "conversion/writers/docx/nimdocx/nimdocx.h"

namespace nimbra::conversion::docx {

class DocxMaker {
public:
    DocxMaker();
    DocxMaker(const DocxMaker&) = delete;
    DocxMaker& operator=(const DocxMaker&) = delete;

    void set_temp_path(const std::string& folder) { image_folder_ = folder; }
    // The document's default language tag (see language_tag); empty keeps the template's.
    void set_language(const std::string& tag) { language_ = tag; }
    // Takes the pages over; `pages` is left empty.
    void set_pages(std::vector<nimbra::base::Page>& pages);
    // Appends a page; page objects are not copyable, so the page is moved in.
    void add_page(nimbra::base::Page&& page);
    // Builds the document from the pages and writes the package; true when the file was
    // written. With no pages nothing is written and the answer is false.
    bool save(const std::string& output_path);
    // The language tag of a script class of the PDF's fonts.
    static std::string language_tag(int script_class);

    const nimdocx::Document& document() const { return document_; }

    // Page assembly.
    void make_page(const nimbra::base::Page& page);
    void set_page_size_margin(const nimbra::base::Page& page, nimdocx::Section& section,
                              nimdocx::Section::PageTextDirection direction);
    static void reset_paragraph_format(nimdocx::Paragraph& paragraph);
    // Lines or exact points; single spacing for a value of 0 or less.
    static void set_line_spacing(nimdocx::Paragraph& paragraph, float value, bool in_lines);
    void make_page_objects(const std::vector<nimbra::base::PageObject>& objects);
    void make_text(nimbra::base::TextObject* text, bool unused);
    // A listing of tab-aligned columns, line by line.
    void make_listing_lines(const nimbra::base::TextObject& text);
    // Two one-line texts side by side on one line (a heading's number and its title): neither
    // centred nor right-aligned, overlapping by half the lower one's height.
    static bool one_line_beside(const nimbra::base::PageObject& a, const nimbra::base::PageObject& b);
    // Line `i` of a text as a one-line text at its place, flush left at its own indent, with the
    // text's spacing before it on the first line and after it on the last.
    static nimbra::base::TextObject line_of(const nimbra::base::TextObject& text, size_t i);
    // How many texts after `objects[k]` stand each beside one of its lines, on its right: all of
    // its lines' count, or 0.
    size_t labels_beside(const std::vector<nimbra::base::PageObject>& objects, size_t k) const;
    // How many texts from `objects[k]` on stand side by side on one line (the words of a line of
    // code drawn one by one): 0 below two.
    size_t texts_in_row(const std::vector<nimbra::base::PageObject>& objects, size_t k) const;
    // Such a pair as one paragraph, the left text first and the right one after a tab.
    void make_line(const nimbra::base::TextObject& first, const nimbra::base::TextObject& second);
    // Texts of one line as one paragraph, from left to right, each after a tab at its indent; the
    // paragraph keeps the spacing of the first in `texts`. Only the rightmost may run on.
    void make_line(std::vector<const nimbra::base::TextObject*> texts);
    static void set_paragraph_style(nimdocx::Paragraph& paragraph, const nimbra::base::TextObject& text,
                                    bool without_spacing);
    void make_table(nimbra::base::TableObject* table);
    void make_list(nimbra::base::ListObject* list);

    // Headers, footers, bands and composite objects.
    void make_headerfooter(nimdocx::Footer* footer, nimdocx::Header* header, const nimbra::base::Page& page);
    // A text as a frame at its page place, anchored on the page's first paragraph: it takes no
    // room from the flowing text. The page-number line and margin notes are written so.
    void make_placed_text(const nimbra::base::PageObject& object);
    void make_headerfooter_image(nimdocx::Paragraph& paragraph, const nimbra::base::ImageObject* image,
                                 nimdocx::Header* header, nimdocx::Footer* footer) const;
    void make_single_column(const nimbra::base::Column& column);
    void make_multi_column(const std::vector<nimbra::base::Column>& columns);
    // Breaks to the next column the text written after `end_of_previous`, the last paragraph of
    // the column before.
    void start_column(const nimdocx::Paragraph& end_of_previous);
    void make_fat(const nimbra::base::FatObject& fat);
    // The page's fat objects that start above `y` and are not written yet, each on an anchor of
    // its own in the flow at this point: frames stand at their page places, and the document
    // holds their text where the page is read.
    void make_fats_above(float y);
    void make_single_column_fat(const nimbra::base::FatObject& fat);
    void make_text(const nimbra::base::FatObject& fat, nimbra::base::TextObject* text, bool unused);
    void make_image(const nimbra::base::FatObject& fat, nimbra::base::ImageObject* image);
    void make_table(const nimbra::base::FatObject& fat, nimbra::base::TableObject* table);
    void make_list(const nimbra::base::FatObject& fat, nimbra::base::ListObject* list);
    void make_reference(const nimbra::base::FatObject& fat, nimbra::base::ReferenceObject* reference);
    void make_catalogue(const nimbra::base::FatObject& fat, nimbra::base::CatalogueObject* catalogue);

    // Pictures, references and tables of contents.
    void make_image(const nimbra::base::ImageSpan& span);
    void make_image(nimbra::base::ImageObject* image);
    void make_reference(nimbra::base::ReferenceObject* reference);
    void make_catalogue(nimbra::base::CatalogueObject* catalogue);
    // The picture file of the next picture of this thread, with the extension for `channels`.
    std::string next_picture_path(int32_t channels) const;

    // Paragraph text and run styles.
    // Whether line `i` of `text` ends by a line break rather than running on into the next
    // (a contents line, a listing's, one the source ended short with `line_breaks`); `stop` is
    // the text's dot leader stop.
    static bool ends_by_break(const nimbra::base::TextObject& text, size_t i, bool line_breaks,
                              const std::optional<nimbra::writers::LeaderStop>& stop);
    // The dot leader stop the text's lines are set to, none in a listing.
    static std::optional<nimbra::writers::LeaderStop> leader_stop(const nimbra::base::TextObject& text);
    void set_paragraph_text(nimdocx::Paragraph& paragraph, const nimbra::base::TextObject& text, bool line_breaks);
    static void set_paragraph_text(nimdocx::Paragraph& paragraph, const nimbra::base::TextObject& text,
                                   bool line_breaks, nimdocx::Header* header);
    static void set_paragraph_text(nimdocx::Paragraph& paragraph, const nimbra::base::TextObject& text,
                                   bool line_breaks, nimdocx::Footer* footer);
    static void flush_hyperlink_span(const std::vector<nimbra::base::TextSpan>& spans, nimdocx::Hyperlink& link);
    static void set_text_style(nimdocx::Run& run, const nimbra::base::Style& style, int unused);

    // Tables and lists.
    void make_table_by_simple_table_object(nimdocx::Table& table, nimbra::base::TableObject* object);
    void make_image_in_table(const nimbra::base::ImageSpan& span, const nimbra::base::Rect& rect);
    void make_list_by_list_object(nimdocx::List& list, nimbra::base::ListObject* object, nimdocx::TextFrame* frame);

    // The bookmark name at a link target: "_bookmark_", page index, "_", x, "_", y.
    static std::string bookmark_name(int32_t page_index, float x, float y);

private:
    // The body paragraph that carries a bookmark of the page being written at `point`.
    void append_bookmark(nimdocx::Paragraph& paragraph, const nimbra::base::Point& point);
    nimdocx::Paragraph append_structural_paragraph();
    // The frame of a rotated text (with a first span): its first span's size, at least 7 points
    // for every span, as the frame's height around the text's middle, and its width over the
    // cosine of the angle plus 3 points; at a quarter turn, with `quarter_turns`, the text's own
    // height. Sets the text's line spacing to that size and `degrees` to the angle.
    static nimbra::base::Rect rotated_frame(nimbra::base::TextObject& text, bool quarter_turns, float& degrees);
    void write_table_as_paragraphs(nimdocx::Table& table, nimbra::base::TableObject& object);
    nimbra::base::ListNumberingStyle numbering_style_of(const nimbra::base::ListObject& list) const;
    // Level texts as Word reads them: a single-number text the parser made with "%1" counts its
    // own level, so on a deeper level it takes that level's placeholder.
    static void place_level_texts(nimbra::base::ListNumberingStyle& style);

    int32_t page_index_ = 0;
    int32_t next_bookmark_id_ = 0;
    int32_t page_number_ = 0;
    std::string image_folder_;
    std::string language_;
    const nimbra::base::PageObject* previous_column_object_ = nullptr;
    const nimbra::base::PageObject* previous_fat_object_ = nullptr;
    // The lines at the foot of the page being written (its number, a running foot), frames
    // rather than body paragraphs.
    nimbra::writers::FootLines foot_;
    // Each page's bottom margin, clear of its foot's lines.
    std::vector<float> foot_margins_;
    // The fat objects of the page being written not written yet, top to bottom.
    std::vector<const nimbra::base::FatObject*> pending_fats_;
    nimdocx::Paragraph current_paragraph_;
    nimdocx::Paragraph anchor_paragraph_;
    nimdocx::Paragraph header_paragraph_;
    nimdocx::Paragraph footer_paragraph_;
    nimdocx::TextFrame current_text_frame_;
    nimdocx::Section current_section_;
    nimdocx::Document document_;
    std::vector<nimbra::base::Page> pages_;
};

// The per-thread picture counter: every picture file name takes it, then it goes up by one.
uint32_t& image_index_of_current_page();

}  // namespace nimbra::conversion::docx
