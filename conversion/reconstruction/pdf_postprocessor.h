#pragma once

// The last stage of page parsing: Word fixes (text-box line spacing, the background picture, the
// largest page size) and, for every output, pictures in the header and footer bands.

#include "conversion/base/convert_type.h"
#include "conversion/base/result_type.h"

namespace nimbra::reconstruction {

// The paragraph a page object holds: its own text for the text kinds, the list's text for a
// title, none for every other kind.
base::TextObject* paragraph_of(const base::PageObject& object);

class PDFPostprocessor {
public:
    static constexpr float kMaxWordPageSide = 1583.9146f;

    static int page_postprocess(base::Page* page, base::ConvertType type);
};

}  // namespace nimbra::reconstruction
