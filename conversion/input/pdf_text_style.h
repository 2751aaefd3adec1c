#pragma once

// The style a span takes from the text object its characters come from.

#include <string>

class VTQTextObject;

namespace nimbra::base {

struct TextObjectStyle {
    bool has_font = false;
    std::string base_name;        // /BaseFont as written, subset prefix included
    std::string normalized_name;  // the font key of the page font manager
    bool bold = false;
    bool italic = false;
};

// Bold and italic by the span rules: the font's own flags, the name's words and ".B"/".I"
// endings, and fill-and-stroke text for bold.
TextObjectStyle text_object_style(const VTQTextObject& object);

// True for the fonts of TeX's picture environment (LINE10, LINEW10, LCIRCLE10, LCIRCLEW10, with
// or without a subset tag): their glyphs are pieces of lines, quarter circles and dots that a
// drawing is put together from, not letters.
bool is_picture_font(const std::string& base_name);
bool draws_picture_glyphs(const VTQTextObject& object);

// True for text of nothing but full stops set at 6 points or less: the plot marks PiCTeX, and the
// diagram packages built on it, draw lines and curves with, a dot or a row of dots at a time.
// Whether they draw anything is the page's to tell, by how many it holds.
bool draws_plot_dots(const VTQTextObject& object);

}  // namespace nimbra::base
