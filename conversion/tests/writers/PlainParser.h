#pragma once

// A page parser for the writer tests and benchmarks while the real one is not in the library:
// the landed preprocessor's lines, paragraphs from the gaps between them (no page analysis),
// and the layout stage's rebuild. Set it with Converter::set_page_parser.

#include "conversion/base/convert_options.h"
#include "conversion/base/convert_type.h"
#include "conversion/base/error_code.h"
#include "conversion/base/matrix.h"
#include "conversion/base/result_type.h"

class VTQPDFPage;

namespace orlo::test {

nimbra::base::ErrorCode plainPageParse(nimbra::base::ConvertType type, VTQPDFPage* handle,
                                       const nimbra::base::ConvertOptions& options, const nimbra::base::Matrix& matrix,
                                       nimbra::base::Page* page);

}  // namespace orlo::test
