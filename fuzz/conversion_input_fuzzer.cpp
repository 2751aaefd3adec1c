// libFuzzer target: the conversion library's PDF input on any bytes: open, then every page
// loaded (its fonts catalogued), tested for scanning, rendered, read as spans with orientations
// and list symbols, its lines fitted to their faces, its paths grouped and searched for table
// borders, and closed; then the outline and the font programs. Built with the CMake option ORLO_FUZZ
// (fuzz/build.sh), never by the default build.

#include "FuzzInput.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/paths/pdf_path.h"
#include "conversion/paths/pdf_path_algorithm.h"
#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/nim_logger.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

using nimbra::base::PDFManager;

namespace {

const std::string& inputPath()
{
    static const std::string path = fuzzInputPath("orlo-conversion-fuzz-");
    return path;
}

// Pages read per input: the page loop is the same for every page, and a deep page tree should
// not turn one input into minutes.
constexpr int kMaxPages = 8;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    nimbra::SetLogger(false, false);
    PDFManager::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeFuzzInput(inputPath(), data, size))
        return 0;
    if (PDFManager::load_document(inputPath(), "") != nimbra::base::kSuccess)
        return 0;
    int pages = std::min(PDFManager::get_page_count(), kMaxPages);
    for (int i = 0; i < pages; ++i) {
        VTQPDFPage* page = PDFManager::load_page(i);
        if (!page)
            continue;
        PDFManager::is_image_page();
        PDFManager::get_image_path("", i);
        PDFManager::render_path_image();
        std::vector<nimbra::base::TextSpan> spans;
        PDFManager::get_text_spans_chars(spans, {});
        PDFManager::cal_list_symbol();
        PDFManager::cal_orietation(spans, {});
        PDFManager::process_page_word_break(spans);
        PDFManager::apply_cropbox_to_textspans(spans);
        std::vector<nimbra::base::TextLine> lines(1);
        lines[0].spans = spans;
        PDFManager::update_textline_layout(lines, {});
        PDFManager::get_path_groups_from_page();
        std::vector<nimbra::base::PathObject> paths = nimbra::base::PDFPath::get_path_objects_from_page(page, true);
        nimbra::base::PDFPathAlgorithm::find_table_borders(nimbra::base::PDFPath::get_line_segments(paths, true));
        PDFManager::close_page(page);
    }
    PDFManager::get_outlines();
    nimbra::base::FontProgramMap programs;
    PDFManager::get_document_font_data(programs);
    PDFManager::get_page_number_from_obj_idx(3);
    PDFManager::close_document();
    return 0;
}
