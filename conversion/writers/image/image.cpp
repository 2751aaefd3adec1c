#include "conversion/writers/image/image.h"

#include <cmath>
#include <filesystem>

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/nim_logger.h"

namespace nimbra::conversion::image {

namespace fs = std::filesystem;
using nimbra::base::PDFManager;
using nimbra::utils::NimDirectory;

namespace {

// Renames, or copies when the temporary folder lies on another file system.
void move_file(const std::string& from, const std::string& to)
{
    const fs::path source = NimDirectory::u8str_to_path(from);
    const fs::path target = NimDirectory::u8str_to_path(to);
    std::error_code error;
    fs::rename(source, target, error);
    if (!error)
        return;
    if (fs::copy_file(source, target, fs::copy_options::none, error))
        fs::remove(source, error);
    else
        fs::remove(target, error);
}

}  // namespace

Image::Image(const std::string& input_path, const std::string& password, const std::string& output_path,
             const nimbra::base::ConvertOptions& options)
    : Converter(input_path, password, output_path, nimbra::base::kConvertImage, options),
      extension_(nimbra::utils::NIMAlgorithm::get_image_suffix_str(options.image_type))
{
}

Image::~Image()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (valid_)
        write_images();
    else
        remove_prepared_output();
}

nimbra::base::ErrorCode Image::process_page(int page_index, nimbra::common::OCRCallback)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (cancelled_)
            return nimbra::base::kCancelled;
    }
    VTQPDFPage* page = PDFManager::load_page(page_index);
    if (!page) {
        NIMLogger::error() << "process_page\t" << "load page " << page_index << " failed.";
        std::lock_guard<std::mutex> lock(mutex_);
        valid_ = false;
        return nimbra::base::kPageFailed;
    }
    const cv::Mat picture = nimbra::utils::NimCVUtils::export_pages_as_image(
        page, options_.image_scaling, options_.image_path_enhance, options_.image_color_mode);
    std::string file;
    if (!picture.empty()) {
        const std::string name = "page_" + std::to_string(rendered_pages_.size() + 1) + extension_;
        file = NimDirectory::path_to_u8str(NimDirectory::u8str_to_path(directory_.get_temp_directory()) / name);
        if (directory_.get_temp_directory().empty() || !nimbra::utils::NimCVUtils::save_image_by_mat(picture, file))
            file.clear();
        else if (extension_ == ".jpg" || extension_ == ".jpeg")
            // The header says the resolution the page was drawn at, not the encoder's 72.
            nimbra::utils::NimCVUtils::set_jpeg_resolution(file, int(std::lround(72.0 * options_.image_scaling)));
    }
    rendered_pages_.push_back(file);
    PDFManager::close_page(page);
    return nimbra::base::kSuccess;
}

void Image::write_images()
{
    // One page goes to the output file itself; a picture input, which counts no PDF pages,
    // has a folder as its output and is numbered like several pages.
    if (rendered_pages_.size() == 1 && !NimDirectory::is_directory(output_path_)) {
        if (!rendered_pages_.front().empty())
            move_file(rendered_pages_.front(), output_path_);
        return;
    }
    // Several pages go into the output folder only: a file of that name is never written over.
    if (!NimDirectory::is_directory(output_path_))
        return;
    for (size_t n = 0; n < rendered_pages_.size(); ++n) {
        std::string name = "image_" + std::to_string(n + 1);
        const std::string target = NimDirectory::get_unique_filename(output_path_, name, extension_);
        if (!rendered_pages_[n].empty())
            move_file(rendered_pages_[n], target);
    }
}

void Image::remove_prepared_output()
{
    const std::string created = directory_.get_created_output_directory();
    if (!created.empty())
        NimDirectory::remove_directory(created);
}

}  // namespace nimbra::conversion::image
