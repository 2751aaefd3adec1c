/*
 * Feeds the collected pages to the marker and saves the package at most once, with the explicit
 * finish and the destructor sharing one write path under the converter's mutex.
 */
#include "conversion/writers/ppt/pptx.h"

#include "conversion/utils/nim_logger.h"

namespace nimbra::conversion::ppt {

using nimbra::base::ErrorCode;

Pptx::Pptx(const std::string& input_path, const std::string& password, const std::string& output_path,
           const nimbra::base::ConvertOptions& options)
    : Converter(input_path, password, output_path, nimbra::base::kConvertPpt, options),
      marker_(output_path_, options_)
{
    marker_.set_image_temp_path(directory_.get_image_directory());
}

Pptx::~Pptx()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!finished_)
        write_locked();
}

ErrorCode Pptx::finish()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!finished_)
        result_ = write_locked();
    return result_;
}

ErrorCode Pptx::write_locked()
{
    // Set before any exit, so that a cancelled or failed attempt is not repeated by the destructor
    // or a later finish.
    finished_ = true;
    if (!valid_)
        return nimbra::base::kCancelled;
    // Fractions are cut, so a width of 595.3 becomes 595. With no pages the size is left alone and
    // Save still runs.
    if (!pages_.empty())
        marker_.SetPageSize(int(pages_.front().width), int(pages_.front().height));
    for (nimbra::base::Page& page : pages_)
        marker_.AppendPage(&page);
    if (marker_.Save())
        return nimbra::base::kSuccess;
    NIMLogger::error() << "Pptx\t" << "the presentation could not be written to " << output_path_;
    return nimbra::base::kOutputWriteFailed;
}

}  // namespace nimbra::conversion::ppt
