#include "conversion/writers/pdf/pdf.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_directory.h"
#include "conversion/utils/nim_logger.h"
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

nimbra::base::ErrorCode Pdf::process_page(int page_index, nimbra::common::OCRCallback callback)
{
    using nimbra::base::PDFManager;
    if (cancelled())
        return nimbra::base::kCancelled;
    VTQPDFPage* loaded = PDFManager::load_page(page_index);
    if (!loaded)
        return Converter::process_page(page_index, callback);
    // Setting a page's own text again would lose its faces and placement and grow the file;
    // a page that gets no recognition has nothing to add.
    const bool keep = PDFManager::has_text_layer() || !plan_analysis().ocr;
    PDFManager::close_page(loaded);
    if (!keep)
        return Converter::process_page(page_index, callback);
    nimbra::base::Page page;
    page.page_number = page_index + 1;
    pages_.push_back(std::move(page));
    kept_pages_.insert(page_index + 1);
    return nimbra::base::kSuccess;
}

bool Pdf::write_output()
{
    nimbra::NIMPdf document(output_path_, font_path_, options_);
    // The input is still open while the writer writes.
    document.set_source(nimbra::base::PDFManager::get_document());
    failure_ = nimbra::base::kOutputWriteFailed;
    for (size_t i = 0; i < pages_.size(); ++i) {
        const int number = pages_[i].page_number;
        if (!kept_pages_.count(number)) {
            document.process_page_layout_mode(pages_[i], (int)i);
            continue;
        }
        if (document.keep_source_page(number - 1))
            continue;
        // A damaged file's page can load and still hold objects that cannot be read (a stream
        // past the end of a cut file): such a page is built anew from what its content gives,
        // as a recognised page is, and left out only when even that fails.
        nimbra::base::Page rebuilt;
        if (parse_page_model(number - 1, &rebuilt)) {
            document.process_page_layout_mode(rebuilt, (int)i);
        } else {
            NIMLogger::warning() << "Pdf\t" << "page " << number << " cannot be written; it is left out.";
            skipped_pages_.push_back(number);
        }
    }
    if (document.page_count() == 0) {
        document.discard();
        failure_ = nimbra::base::kPageFailed;
        return false;
    }
    if (!document.save()) {
        failure_ = nimbra::base::kOutputWriteFailed;
        return false;
    }
    return true;
}

nimbra::base::ErrorCode Pdf::write_failure() const
{
    return failure_;
}

}  // namespace nimbra::conversion::pdf
