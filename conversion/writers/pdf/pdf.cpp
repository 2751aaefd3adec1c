#include "conversion/writers/pdf/pdf.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_directory.h"
#include "conversion/writers/pdf/nimpdf.h"

namespace nimbra::conversion::pdf {

using nimbra::utils::NimDirectory;

Pdf::Pdf(const std::string& input_path, const std::string& password, const std::string& output_path,
         const nimbra::base::ConvertOptions& options)
    : OutputWriter(input_path, password, output_path, nimbra::base::kConvertSearchablePdf, options),
      font_path_(NimDirectory::path_to_u8str(NimDirectory::u8str_to_path(get_font_file_path()).lexically_normal()))
{
}

Pdf::~Pdf()
{
    finish_on_destruction();
}

bool Pdf::write_output()
{
    nimbra::NIMPdf document(output_path_, font_path_, options_);
    // The input is still open while the writer writes.
    document.set_source(nimbra::base::PDFManager::get_document());
    for (size_t i = 0; i < pages_.size(); ++i)
        document.process_page_layout_mode(pages_[i], (int)i);
    return document.save();
}

}  // namespace nimbra::conversion::pdf
