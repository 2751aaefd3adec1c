/*
 * Turns an input document into a list of page models, one process_page call at a time. The
 * constructor opens the input in the process-wide PDFManager and settles the page list and output
 * path; each page is then loaded, analysed if its plan says so, parsed and appended to pages_.
 * Analysis and parser meet only through one static text, which is emptied before each page.
 * collect_bookmarks and have_table read pages_, so they belong after the page loop. The mutex
 * guards the cancel flag, which is looked at between the slow steps.
 */
#include "conversion/converter.h"

#include <algorithm>

#include "conversion/input/pdf_manager.h"
#include "conversion/model/pagemind_model.h"
#include "conversion/model/pagemind_model_c.h"
#include "conversion/reconstruction/pdf_parser.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_cv_utils.h"
#include "conversion/utils/nim_logger.h"

namespace nimbra::common {

using nimbra::base::ConvertOptions;
using nimbra::base::ConvertType;
using nimbra::base::Page;
using nimbra::base::PageObject;
using nimbra::base::PDFManager;

namespace {
// One text for the whole process, built on first use. It outlives the converters, which is why the
// destructor empties it.
std::string& ocr_json_str()
{
    static std::string text;
    return text;
}

// Kept across conversions: unlike the analysis text, no converter clears it.
std::string& font_file_path()
{
    static std::string path;
    return path;
}

// Builds a new PDFParser for each call, so no parser state passes from one page to the next.
ErrorCode parse_page(nimbra::base::ConvertType type, VTQPDFPage* page, const nimbra::base::ConvertOptions& options,
                     const nimbra::base::Matrix& matrix, Page* result)
{
    nimbra::reconstruction::PDFParser parser(type);
    return static_cast<ErrorCode>(parser.page_parse(page, options, matrix, result));
}

Converter::PageParser& page_parser()
{
    static Converter::PageParser parser = parse_page;
    return parser;
}

// The object a page object holds that carries the bookmark mark too. A title holds a list,
// not a paragraph, so its list is marked.
nimbra::base::Object* held_object(const PageObject& object)
{
    switch (object.type) {
    case nimbra::base::kFigure: return object.get_image();
    case nimbra::base::kStandardTable:
    case nimbra::base::kUnstandardTable: return object.get_table();
    case nimbra::base::kCatalogue: return object.get_catalogue();
    case nimbra::base::kOrderedList:
    case nimbra::base::kUnorderedList:
    case nimbra::base::kTitle: return object.get_list();
    default: return object.get_text();  // null for headers, footers, references and the rest
    }
}
}  // namespace

// An empty page list is what makes a converter invalid: the directories are then left alone and
// output_path_ stays empty. A picture counts as page 0 alone, and loses even that when it does not
// load.
Converter::Converter(const std::string& input_path, const std::string& password, const std::string& output_path,
                     ConvertType type, const ConvertOptions& options)
    : convert_type_(type), options_(options)
{
    if (nimbra::utils::NIMAlgorithm::is_image_file(input_path)) {
        is_image_input_ = true;
        page_indices_ = {0};
        load_result_ = PDFManager::load_document(input_path);
        if (load_result_ != nimbra::base::kSuccess)
            page_indices_.clear();
    } else {
        load_result_ = PDFManager::load_document(input_path, password);
        page_indices_ =
            nimbra::utils::NIMAlgorithm::parse_page_ranges(options_.page_ranges, PDFManager::get_page_count());
    }
    if (options_.enable_ocr) {
        NIMLogger::info() << "Converter\t" << "Create ocr model";
        NIMSDK_PagemindOcrInit();
    }
    if (page_indices_.empty()) {
        valid_ = false;
    } else {
        directory_.set_input_file(input_path);
        output_path_ = directory_.set_output_directory(options_, convert_type_, output_path);
        valid_ = true;
    }
    // These three formats never get formulas as pictures, whatever the caller's options say.
    if (type == nimbra::base::kConvertMarkdown || type == nimbra::base::kConvertTxt || type == nimbra::base::kConvertJson)
        options_.formula_to_image = false;
}

// A writer's own destructor runs before this one, so the input is still open while the output is
// written. The OCR release mirrors the constructor's init under the same option, so enable_ocr
// must not change in between.
Converter::~Converter()
{
    PDFManager::close_document();
    ocr_json_str().clear();
    if (options_.enable_ocr)
        NIMSDK_PagemindOcrRelease();
}

int Converter::get_page_count() const
{
    return PDFManager::get_page_count();
}

// The mutex is not recursive: calling this, is_cancel or cancel on a thread that already holds
// mutex_ would deadlock.
bool Converter::cancelled()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return cancelled_;
}

bool Converter::is_cancel()
{
    return cancelled();
}

void Converter::cancel()
{
    std::lock_guard<std::mutex> lock(mutex_);
    valid_ = false;
    cancelled_ = true;
}

void Converter::set_outlines(std::vector<nimbra::base::Outline>&&) {}

// With OCR off, only enable_ai_layout decides. With OCR on, the analysis runs in every case and
// ocr_option decides about recognition: 0 gives none, 1 and 2 give it only when the loaded page is
// an image page, and any other value, such as 3, gives it always.
Converter::AnalysisPlan Converter::plan_analysis() const
{
    if (!options_.enable_ocr)
        return {options_.enable_ai_layout, false};
    switch (options_.ocr_option) {
    case 0: return {true, false};
    case 1:
    case 2: return {true, PDFManager::is_image_page()};
    default: return {true, true};
    }
}

// The caller's callback wins over both built-in ways. It is handed the enable_ocr option rather
// than this page's `ocr` choice.
bool Converter::run_analysis(int page_index, bool ocr, OCRCallback callback) const
{
    if (callback)
        return do_ocr_callback(page_index, callback);
    if (is_image_input_)
        return NIMSDK_OCRCallback(directory_.get_input_file_path().c_str(), ocr);
    // The returned path is dropped; the call is made for its effect on PDFManager, ahead of
    // fetching the page picture.
    PDFManager::get_image_path("", page_index, ocr);
    return nimbra::model::PagemindModel::ProcessAllTask(PDFManager::get_page_hd_image(), ocr) != 0;
}

ErrorCode Converter::process_page(int page_index, OCRCallback callback)
{
    if (cancelled())
        return nimbra::base::kCancelled;
    VTQPDFPage* loaded = PDFManager::load_page(page_index);
    // A picture input may have no page handle, so null means a damaged page only for a PDF.
    if (!loaded && !is_image_input_) {
        // One damaged page costs that page: the pages that load are still converted, and the
        // page loop fails only when none does.
        NIMLogger::warning() << "process_page\t" << "page " << page_index + 1 << " does not load; it is left out.";
        // The number is one-based: index 4 is noted as 5. Nothing is added to pages_, so a page's
        // place there can differ from its place in page_indices_; rely on page_number instead.
        skipped_pages_.push_back(page_index + 1);
        return nimbra::base::kSuccess;
    }

    // Must follow load_page, since the plan may ask about the page loaded last.
    AnalysisPlan plan = plan_analysis();
    // A page that is not recognised gets the layout network's regions; without that network
    // (or a caller's callback) it is parsed plainly, as without the AI layout.
    if (plan.run && !plan.ocr && !callback && !*nimbra::model::det_handle_slot())
        plan.run = false;
    // The analysis text is the page's own: none, unless this page's analysis makes it.
    ocr_json_str().clear();
    // A failed analysis ends the whole conversion, unlike a page that does not load: clearing
    // valid_ keeps the writer from writing.
    if (plan.run && !run_analysis(page_index, plan.ocr, callback)) {
        NIMLogger::error() << "process_page\t" << "process page " << page_index << " ocr failed.";
        PDFManager::close_page(loaded);
        std::lock_guard<std::mutex> lock(mutex_);
        valid_ = false;
        return nimbra::base::kOcrFailed;
    }
    // A cancel may have come in during the analysis. The page handle is closed by hand on each way
    // out.
    if (cancelled()) {
        PDFManager::close_page(loaded);
        return nimbra::base::kCancelled;
    }

    Page page;
    page.page_number = page_index + 1;
    ErrorCode code = nimbra::base::kSuccess;
    // A picture without OCR has nothing to parse and becomes one figure.
    if (!is_image_input_ || options_.enable_ocr) {
        const PageParser& parser = page_parser();
        code = parser ? parser(convert_type_, loaded, options_, nimbra::base::Matrix{}, &page)
                      : nimbra::base::kUnknownError;
    } else {
        process_page_image(&page);
    }
    // The page is kept whatever code the parser gave, and the handle is closed only after parsing,
    // which reads from it. A late cancel takes precedence over the parser's code.
    pages_.push_back(std::move(page));
    PDFManager::close_page(loaded);
    return cancelled() ? nimbra::base::kCancelled : code;
}

// Fills only the caller's page; pages_, skipped_pages_ and valid_ stay as they are. The text is
// cleared so the parser can't pick up an earlier page's analysis. After a failed parse the page
// may be partly filled.
bool Converter::parse_page_model(int page_index, Page* page)
{
    VTQPDFPage* loaded = PDFManager::load_page(page_index);
    if (!loaded)
        return false;
    ocr_json_str().clear();
    page->page_number = page_index + 1;
    const PageParser& parser = page_parser();
    const ErrorCode code = parser ? parser(convert_type_, loaded, options_, nimbra::base::Matrix{}, page)
                                  : nimbra::base::kUnknownError;
    PDFManager::close_page(loaded);
    return code == nimbra::base::kSuccess;
}

// A picture is passed by its own path, while a PDF page is first written to the image folder. The
// path text lives only for the length of the call, so a callback that needs it later must copy it.
bool Converter::do_ocr_callback(int page_index, OCRCallback callback) const
{
    if (!callback)
        return false;
    // The input layer appends the number to the folder text as it stands.
    const std::string image_path = is_image_input_ ? directory_.get_input_file_path()
                                                   : PDFManager::get_image_path(directory_.get_image_directory() + "/",
                                                                                page_index);
    return callback(image_path.c_str(), options_.enable_ocr);
}

// Expects a fresh page. The image is filled before the figure is moved into the column, as the
// local figure is not to be used afterwards.
void Converter::process_page_image(Page* page)
{
    const nimbra::base::Rect rect = PDFManager::get_page_rect();
    page->width = PDFManager::get_page_width();
    page->height = PDFManager::get_page_height();
    page->content_rect = rect;
    page->sections.emplace_back();
    nimbra::base::Section& section = page->sections.back();
    section.rect = rect;
    section.columns.emplace_back();
    section.columns.back().rect = rect;

    PageObject figure(nimbra::base::kFigure, rect, 1.0f, -1);
    nimbra::base::ImageObject* image = figure.get_image();
    nimbra::utils::NimCVUtils::mat_to_image_object(PDFManager::get_page_image(), *image);
    image->position = rect;
    section.columns.front().objects.push_back(std::move(figure));
}

// Page numbers are one-based and PDFManager counts from zero, so page 3 asks for index 2. Points
// are appended, so a second call would add them again.
void Converter::collect_bookmarks()
{
    for (Page& page : pages_) {
        const std::vector<nimbra::base::Point> targets = PDFManager::get_bookmarks_of_page(page.page_number - 1);
        page.bookmark_points.insert(page.bookmark_points.end(), targets.begin(), targets.end());
        bind_bookmarks_for_objects(page);
    }
}

// Each target goes to the first object, from the top, whose lower edge lies below it. With height
// 800 and target y 700, top is 100: an object from 20 to 60 is passed over and one from 90 to 130
// is taken. The pointers lead into the page's vectors, which must not grow or shrink meanwhile.
void Converter::bind_bookmarks_for_objects(Page& page)
{
    std::vector<PageObject*> objects;
    for (nimbra::base::Section& section : page.sections)
        for (nimbra::base::Column& column : section.columns)
            for (PageObject& object : column.objects)
                objects.push_back(&object);
    for (nimbra::base::FatObject& fat : page.fat_objects)
        for (PageObject& object : fat.objects)
            objects.push_back(&object);
    if (page.bookmark_points.empty() || objects.empty())
        return;
    // Merge sort: stays in bounds even when a rectangle holds NaN.
    std::stable_sort(objects.begin(), objects.end(),
              [](const PageObject* a, const PageObject* b) { return a->position.y0 < b->position.y0; });

    for (const nimbra::base::Point& target : page.bookmark_points) {
        const float top = page.height - target.y;  // targets count y up from the bottom edge
        auto found = std::find_if(objects.begin(), objects.end(),
                                  [top](const PageObject* object) { return object->position.y1 > top; });
        // A target below every object is dropped.
        if (found == objects.end())
            continue;
        PageObject& object = **found;
        // When two targets meet the same object, the later point replaces the earlier one.
        object.is_bookmark_target = true;
        object.bookmark_point = target;
        if (nimbra::base::Object* held = held_object(object)) {
            held->is_bookmark_target = true;
            held->bookmark_point = target;
        }
    }
}

// Also stores the count that get_table_count returns, which stays 0 until this has run. Each call
// counts afresh.
bool Converter::have_table()
{
    int count = 0;
    for (const Page& page : pages_)
        for (const nimbra::base::Section& section : page.sections)
            for (const nimbra::base::Column& column : section.columns)
                count += (int)std::count_if(column.objects.begin(), column.objects.end(), [](const PageObject& o) {
                    return o.type == nimbra::base::kStandardTable || o.type == nimbra::base::kUnstandardTable;
                });
    table_count_ = count;
    return count > 0;
}

void Converter::set_ocr_json_str(const std::string& json)
{
    ocr_json_str() = json;
}

// Returns a copy, so clearing the text for the next page does not touch what the caller holds.
std::string Converter::get_ocr_json_str()
{
    return ocr_json_str();
}

void Converter::set_font_file_path(const std::string& path)
{
    font_file_path() = path;
}

std::string Converter::get_font_file_path()
{
    return font_file_path();
}

// The slot is shared by the process and read anew for each page, so a change takes effect from the
// next page parsed.
void Converter::set_page_parser(PageParser parser)
{
    page_parser() = parser ? std::move(parser) : PageParser(parse_page);
}

}  // namespace nimbra::common
