#pragma once

// The converter base of every writer: it opens the input (a PDF or one picture), keeps the list
// of pages to convert and the folders of the conversion, runs the per-page step (plain parsing,
// or document-AI analysis with or without OCR first), collects the page models and binds the
// document's link targets to page objects. Writers write their output in their destructors,
// holding `mutex_`, and only while `valid_` is true.
//
// One converter exists at a time: it works on the process-wide PDF input and page-analysis
// text. `cancel` and `is_cancel` may come from another thread.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "conversion/base/convert_options.h"
#include "conversion/base/convert_type.h"
#include "conversion/base/error_code.h"
#include "conversion/base/matrix.h"
#include "conversion/base/result_type.h"
#include "conversion/utils/nim_directory.h"

class VTQPDFPage;

namespace nimbra::common {

using nimbra::base::ErrorCode;

// The caller's page-analysis callback: image path and the `enable_ocr` option in; true once it
// has handed the page-analysis JSON over through LibraryManager::SetOCRResult.
using OCRCallback = bool (*)(const char* image_path, bool enable_ocr);

class Converter {
public:
    // The page parser: builds the page model from the loaded page (null for a picture input),
    // the options, the page matrix and the page-analysis text.
    using PageParser = std::function<ErrorCode(nimbra::base::ConvertType, VTQPDFPage*,
                                               const nimbra::base::ConvertOptions&, const nimbra::base::Matrix&,
                                               nimbra::base::Page*)>;

    Converter(const std::string& input_path, const std::string& password, const std::string& output_path,
              nimbra::base::ConvertType type, const nimbra::base::ConvertOptions& options);
    virtual ~Converter();
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts one page (zero-based); 0, or the code that ends the conversion. A page of a PDF
    // that does not load is left out (get_skipped_pages) and ends nothing.
    virtual ErrorCode process_page(int page_index, OCRCallback callback);
    // The document outline; only the HTML writer keeps it.
    virtual void set_outlines(std::vector<nimbra::base::Outline>&& outlines);

    bool do_ocr_callback(int page_index, OCRCallback callback) const;
    // The page of a picture input without OCR: one section, one column, one full-page figure.
    void process_page_image(nimbra::base::Page* page);
    // After the page loop: the link targets of every page bound to its objects.
    void collect_bookmarks();
    void bind_bookmarks_for_objects(nimbra::base::Page& page);
    // Whether any collected page holds a table (objects in columns only).
    bool have_table();
    // Marks the converter invalid and cancelled: it writes nothing.
    void cancel();
    bool is_cancel();

    std::vector<int> get_page_ranges() const { return page_indices_; }
    int get_page_count() const;
    bool is_valid() const { return valid_; }
    const std::vector<nimbra::base::Page>& get_pages() const { return pages_; }
    const nimbra::base::ConvertOptions& get_options() const { return options_; }
    std::string get_output_path() const { return output_path_; }
    int get_table_count() const { return table_count_; }
    // The one-based numbers of the pages left out because they did not load, in the order met.
    const std::vector<int>& get_skipped_pages() const { return skipped_pages_; }
    // Why the input did not open (kSuccess when it did): missing, locked, damaged.
    ErrorCode get_load_result() const { return load_result_; }

    std::string get_temp_directory() const { return directory_.get_temp_directory(); }
    std::string get_temporary_path() const { return directory_.get_temp_directory(); }
    std::string get_temporary_image_path() const { return directory_.get_image_directory(); }
    void remove_temp_directory() { directory_.remove_temp_directory(); }
    std::string get_unique_output_name(const std::string& name) const
    {
        return directory_.get_unique_directoryname(name);
    }

    // The page-analysis JSON of the page being converted.
    static void set_ocr_json_str(const std::string& json);
    static std::string get_ocr_json_str();
    // The fonts used for recognised text and the searchable PDF.
    static void set_font_file_path(const std::string& path);
    static std::string get_font_file_path();
    // The page parser the per-page step calls; the real one (PDFParser) unless another is set.
    // An empty function restores the real one.
    static void set_page_parser(PageParser parser);

protected:
    // Whether this page gets the document-AI analysis, and whether that asks for OCR.
    struct AnalysisPlan {
        bool run = false;
        bool ocr = false;
    };
    // For the page loaded last.
    AnalysisPlan plan_analysis() const;
    bool cancelled();
    // The page model of page `page_index` (zero-based), parsed plainly without analysis, for a
    // writer that finds only while writing that it cannot use the page as the source has it;
    // false when the page does not load or does not parse.
    bool parse_page_model(int page_index, nimbra::base::Page* page);

    bool valid_ = true;
    bool is_image_input_ = false;
    bool cancelled_ = false;
    int current_page_ = 0;
    int table_count_ = 0;
    ErrorCode load_result_ = nimbra::base::kSuccess;
    nimbra::base::ConvertType convert_type_;
    std::string output_path_;
    nimbra::base::ConvertOptions options_;
    nimbra::utils::NimDirectory directory_;
    std::mutex mutex_;
    std::vector<int> page_indices_;
    std::vector<nimbra::base::Page> pages_;
    std::vector<int> skipped_pages_;

private:
    bool run_analysis(int page_index, bool ocr, OCRCallback callback) const;
};

}  // namespace nimbra::common
