/*
 * Hands the collected pages to maker_, which builds and saves the package. Both finish and the
 * destructor go through write_locked, which expects its caller to hold mutex_.
 */
#include "conversion/writers/word/docx.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_logger.h"

namespace nimbra::conversion::docx {

using nimbra::base::ErrorCode;

Docx::Docx(const std::string& input_path, const std::string& password, const std::string& output_path,
           const nimbra::base::ConvertOptions& options)
    : Converter(input_path, password, output_path, nimbra::base::kConvertWord, options)
{
    maker_.set_temp_path(directory_.get_image_directory());
}

Docx::~Docx()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!finished_)
        write_locked();
}

ErrorCode Docx::finish()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!finished_)
        result_ = write_locked();
    return result_;
}

ErrorCode Docx::write_locked()
{
    // Set before the outcome is known, so a cancelled or failed write also counts as done and the
    // destructor does not repeat it.
    finished_ = true;
    if (!valid_)
        return nimbra::base::kCancelled;
    // Swaps the pages out, leaving pages_ empty: a second write would find none to save.
    maker_.set_pages(pages_);
    maker_.set_language(DocxMaker::language_tag(nimbra::base::PDFManager::get_font_manager().get_language()));
    if (maker_.save(output_path_))
        return nimbra::base::kSuccess;
    NIMLogger::error() << "Docx\t" << "the document could not be written to " << output_path_;
    return nimbra::base::kOutputWriteFailed;
}

}  // namespace nimbra::conversion::docx
