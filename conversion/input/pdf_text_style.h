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

}  // namespace nimbra::base
