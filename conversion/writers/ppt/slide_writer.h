#pragma once

// Writes the shapes of one slide from the objects of one page, in call order, so that a later
// shape lies above an earlier one: paragraphs as text boxes with styled runs and hyperlinks,
// lists as bulleted or numbered paragraphs (or as text where the numbering has no DrawingML
// scheme), pictures saved into the conversion's temporary folder, and tables as graphic frames
// with merged cells, borders and fills. Positions are the page's points turned into EMU.

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "conversion/base/result_type.h"
#include "conversion/writers/ppt/ppt_document.h"

namespace nimppt {

class SlideWriter {
public:
    using Slide = PptDocument::Slide;

    explicit SlideWriter(std::shared_ptr<Slide> slide);

    void init_document();
    void init_slide();
    void set_image_temp_path(const std::string& path) { image_temp_path_ = path; }

    void add_text(nimbra::base::TextObject* text);
    void add_list(nimbra::base::ListObject* list);
    void add_image(const nimbra::base::ImageObject* image);
    void add_image(const nimbra::base::ImageSpan* image);
    void add_table(nimbra::base::TableObject* table);

    void add_run_to_paragraph(pugi::xml_node paragraph, const nimbra::base::TextSpan& span);
    void add_hypelink_to_paragraph(pugi::xml_node paragraph, const nimbra::base::TextSpan& span,
                                   const std::string& relationship_id);
    void add_text_to_table_cell(pugi::xml_node body, const std::vector<nimbra::base::TextObject>& texts);

    // A new creation id in registry form: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
    std::string GenerateGuid();
    // The run text without the control bytes XML cannot hold (all below 0x20 but tab, LF, CR).
    static std::string excape_xml(const std::string& text);
    // The preset dash of a cell border style; styles without a preset of their own are solid.
    static std::string convert_border_style(nimbra::base::CellBorderStyle style);
    // The automatic-numbering scheme of a list level; empty when DrawingML has none for it.
    static std::string numbering_scheme(const nimbra::base::ListLevelStyle& level);
    // Six upper-case hexadecimal digits of a colour, alpha left out.
    static std::string color_text(const nimbra::base::Color& color);

    int next_shape_id() const { return next_shape_id_; }

private:
    pugi::xml_node shape_tree() const;
    // The shape's p:cNvPr under `non_visual`: the next shape id, named `kind` and the id.
    pugi::xml_node append_identity(pugi::xml_node non_visual, const char* kind);
    // The largest positive line height of the spans of `text`, or 0.
    static float largest_line_height(const nimbra::base::TextObject& text);
    // A spacing child (a:lnSpc, a:spcBef, a:spcAft) of exact hundredths of a point.
    static void set_spacing(pugi::xml_node properties, const char* name, long value);
    // The exact line spacing of `text` in hundredths of a point, unless it is too small to be a
    // line pitch (see the source): then the paragraph keeps single spacing.
    static void set_line_spacing(pugi::xml_node properties, const nimbra::base::TextObject& text, long value);
    // A p:sp text box at the rectangle (EMU) with an empty paragraph list; its p:txBody.
    pugi::xml_node append_text_box(pugi::xml_node tree, int x, int y, int cx, int cy);
    // The spans of one line as runs, consecutive links to one target sharing a relationship.
    void add_line_runs(pugi::xml_node paragraph, const nimbra::base::TextLine& line);
    // The picture shape of a file saved at `path`; nothing when it was not saved.
    void add_picture(const nimbra::base::Rect& rect, const std::string& path, bool saved);
    std::string next_picture_path(int32_t channels);
    void place_cell_images(const nimbra::base::TableObject& table, size_t cell);

    std::shared_ptr<Slide> slide_;
    pugi::xml_node common_slide_data_;
    int next_shape_id_ = 1000;
    std::string image_temp_path_;
    std::mt19937 random_;
};

}  // namespace nimppt
