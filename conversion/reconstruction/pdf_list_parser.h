#pragma once

// The list region parser: the lines of one list region become list items (one paragraph each,
// markers removed), numbering levels found from indentation and dotted numbers, one numbering
// record and one marker gap per item; or a bullet list; or, when neither a numbering nor a
// bullet is found, one plain item per line, so no text is lost.

#include "conversion/base/convert_type.h"
#include "conversion/base/result_type.h"
#include "conversion/reconstruction/pdf_text_parser.h"

namespace nimbra::reconstruction {

class PDFListParser {
public:
    // `previous_bottom` is the bottom of the object above; it is read, never written.
    // `keep_duplicates` is handed to the items' line clean-up.
    void parse(const base::Page& page, const base::Rect& region, base::ConvertType type, PDFTextParser& text_parser,
               float& previous_bottom, base::ListObject* list, bool keep_duplicates) const;
};

}  // namespace nimbra::reconstruction
