// libFuzzer target: the page-analysis JSON reader on any text, on a loaded page whose picture
// ratio is 2 so that every region, line and table document is scaled and written back; then
// what was read goes through the writer again. Seeds: fuzz/json-seeds, the writer's output.
// Built with the CMake option ORLO_FUZZ (fuzz/build.sh), never by the default build.

#include "FuzzInput.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/model/pagemind_model.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_logger.h"

#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <string>

using nimbra::base::PDFManager;

namespace {

// One empty page of 512 x 1024 points.
std::string pagePdf()
{
    return orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 512 1024] >>",
    });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    nimbra::SetLogger(false, false);
    PDFManager::init();
    const std::string path = fuzzInputPath("orlo-json-fuzz-page-");
    const std::string pdf = pagePdf();
    // The page stays loaded for the whole run; what its one rendering keeps is not the reader's.
    __lsan_disable();
    const bool loaded = writeFuzzInput(path, reinterpret_cast<const uint8_t*>(pdf.data()), pdf.size())
        && PDFManager::load_document(path, "") == nimbra::base::kSuccess && PDFManager::load_page(0)
        && PDFManager::get_image_path("", 0).size() > 0;
    __lsan_enable();
    if (!loaded)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string json(reinterpret_cast<const char*>(data), size);
    std::vector<nimbra::base::TableObject> tables;
    std::vector<nimbra::base::TextLine> lines;
    const auto objects = nimbra::utils::NIMAlgorithm::parse_ocr_json_str(json, &tables, lines);
    nimbra::model::PagemindModel::AllObjectToJson(objects, {}, tables);
    nimbra::utils::NIMAlgorithm::json_to_table_object(json);
    return 0;
}
