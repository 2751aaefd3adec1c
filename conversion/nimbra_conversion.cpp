/*
 * Turns each public entry point into one call of the page loop Convert, with a writer class and a
 * format code that belong together. Narrow entry points go straight to start; wide ones convert
 * their strings in start_wide and then join the same path. start turns the call away if a
 * converter handle is set, else takes the library lock, records the format, adjusts the options
 * and runs Convert. The library lock is held for a whole conversion, the handle lock only for
 * moments, so Cancel can reach a running converter. Skipped pages are kept per thread.
 */
#include "conversion/nimbra_conversion.h"

#include "conversion/model/pagemind_model_c.h"
#include "conversion/utils/nim_logger.h"
#include "conversion/utils/string_utils.h"
#include "conversion/writers/common/xml_text.h"
#include "conversion/writers/html/html.h"
#include "conversion/writers/image/image.h"
#include "conversion/writers/json/json.h"
#include "conversion/writers/markdown/markdown.h"
#include "conversion/writers/pdf/pdf.h"
#include "conversion/writers/ppt/pptx.h"
#include "conversion/writers/rtf/rtf.h"
#include "conversion/writers/txt/txt.h"
#include "conversion/writers/word/docx.h"
#include "conversion/writers/xlsx/xlsx.h"

namespace nimbra::conversion {

using nimbra::base::ConvertOptions;
using nimbra::base::ConvertType;
using nimbra::common::Converter;

// Written under the library lock but read by Cancel without it, hence atomic. It keeps its value
// after a conversion ends.
std::atomic<int> g_current_convert_type{nimbra::base::kConvertNone};
// Convert sets and clears this through the address that start passes; busy() reads non-null as a
// page loop in progress.
Converter* TPDFConversion::handle_ = nullptr;

// The mutex is built on the first call, so the order in which static objects are initialised does
// not matter.
std::recursive_mutex& library_mutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// Separate from the library lock, which a conversion holds to its end: Cancel would otherwise wait
// for the very work it should stop. It is not recursive, so code holding it must not call
// set_handle or busy.
std::mutex& handle_mutex()
{
    static std::mutex mutex;
    return mutex;
}

ConvertOptions without_missing_layout(const ConvertOptions& options, OCRCallback callback)
{
    // One of these is enough to keep the options: a callback, recognition asked for, or AI layout
    // already off.
    if (callback || options.enable_ocr || !options.enable_ai_layout)
        return options;
    // Both models are needed: with the layout handle made but the table slot null, the conversion
    // still falls back to plain parsing.
    if (*nimbra::model::det_handle_slot() && *nimbra::model::table_handle_slot())
        return options;
    NIMLogger::warning() << "TPDFConversion\t" << "no layout model is loaded, pages are parsed without AI layout.";
    // The caller's options are const and may serve further conversions, so the change is made in a
    // copy.
    ConvertOptions plain = options;
    plain.enable_ai_layout = false;
    return plain;
}

void set_handle(Converter** handle, Converter* value)
{
    // Held for the store alone; the caller must not hold the handle lock already, or it would
    // deadlock.
    std::lock_guard<std::mutex> lock(handle_mutex());
    *handle = value;
}

namespace {
// A conversion runs on its caller's thread, which asks right after it: another thread's
// conversion cannot come between.
std::vector<int>& skipped_pages()
{
    thread_local std::vector<int> pages;
    return pages;
}
}  // namespace

// Replaces the calling thread's list. Convert first stores an empty one, so pages from an earlier
// conversion do not linger, and its loop guard stores the final one on the way out.
void set_skipped_pages(std::vector<int> pages)
{
    skipped_pages() = std::move(pages);
}

// Hands out a copy, which a later conversion on this thread does not change.
std::vector<int> TPDFConversion::GetSkippedPages()
{
    return skipped_pages();
}

namespace {

// A snapshot: the lock is gone when the answer is used. Two callers may both see false, and the
// library lock then makes one wait. The handle is also null while a writer is being opened or
// finished, so a call at that moment waits instead of being turned away.
bool busy()
{
    std::lock_guard<std::mutex> lock(handle_mutex());
    return TPDFConversion::handle_ != nullptr;
}

// T and type must match, since Convert makes the writer from T but picks its format-specific steps
// from the recorded type.
template <class T>
ErrorCode start(ConvertType type, const char* input_path, const char* password, const char* output_path,
                const ConvertOptions& options, OCRCallback callback)
{
    try {
        // Must come before the library lock. After it, another thread would block for the whole
        // conversion, and an OCR callback calling back in on the same thread would pass the
        // recursive lock and start a nested conversion.
        if (busy())
            return nimbra::base::kConversionRunning;
        std::lock_guard<std::recursive_mutex> lock(library_mutex());
        // Set before Convert, which reads it for the per-page, outline and table rules.
        g_current_convert_type = type;
        nimbra::writers::reset_dropped_xml_characters();
        // The adjusted options are a temporary that lives until this full statement ends, so the
        // reference Convert holds stays valid throughout.
        const ErrorCode result = Convert<T>(input_path, password, output_path, without_missing_layout(options, callback),
                                            callback, &TPDFConversion::handle_);
        // Runs for failure codes too, but is passed over when Convert throws.
        nimbra::writers::report_dropped_xml_characters();
        return result;
    } catch (...) {
        // By now unwinding has cleared the handle through Convert's loop guard and released the
        // library lock, so a later conversion can start.
        return nimbra::base::kUnknownError;
    }
}

template <class T>
ErrorCode start_wide(ConvertType type, const wchar_t* input_path, const wchar_t* password,
                     const wchar_t* output_path, const ConvertOptions& options, OCRCallback callback)
{
    // start has its own handler, but the string conversions run before it and can throw as well.
    try {
        // The three strings are locals because start receives bare pointers into them, which must
        // last for the whole conversion.
        const std::string input = nimbra::utils::StringUtils::wstr_to_str(input_path);
        const std::string secret = nimbra::utils::StringUtils::wstr_to_str(password);
        const std::string output = nimbra::utils::StringUtils::wstr_to_str(output_path);
        return start<T>(type, input.c_str(), secret.c_str(), output.c_str(), options, callback);
    } catch (...) {
        return nimbra::base::kUnknownError;
    }
}

}  // namespace

// With one document per page, Convert makes a new Docx after each converted page except the last
// chosen one: pages 1, 2 and 3 use three writers.
ErrorCode TPDFConversion::StartPDFToWord(const char* input_path, const char* password, const char* output_path,
                                         const ConvertOptions& options, OCRCallback callback)
{
    return start<docx::Docx>(nimbra::base::kConvertWord, input_path, password, output_path, options, callback);
}

ErrorCode TPDFConversion::StartPDFToWord(const wchar_t* input_path, const wchar_t* password,
                                         const wchar_t* output_path, const ConvertOptions& options,
                                         OCRCallback callback)
{
    return start_wide<docx::Docx>(nimbra::base::kConvertWord, input_path, password, output_path, options, callback);
}

// The image format is exempt from Convert's one-document-per-page switch, so a single writer takes
// the chosen pages whatever that option says.
ErrorCode TPDFConversion::StartPDFToImage(const char* input_path, const char* password, const char* output_path,
                                          const ConvertOptions& options, OCRCallback callback)
{
    return start<image::Image>(nimbra::base::kConvertImage, input_path, password, output_path, options, callback);
}

ErrorCode TPDFConversion::StartPDFToImage(const wchar_t* input_path, const wchar_t* password,
                                          const wchar_t* output_path, const ConvertOptions& options,
                                          OCRCallback callback)
{
    return start_wide<image::Image>(nimbra::base::kConvertImage, input_path, password, output_path, options,
                                    callback);
}

// The Markdown, text, JSON, RTF and searchable-PDF entry points.

ErrorCode TPDFConversion::StartPDFToMarkdown(const char* input_path, const char* password, const char* output_path,
                                          const ConvertOptions& options, OCRCallback callback)
{
    return start<markdown::Markdown>(nimbra::base::kConvertMarkdown, input_path, password, output_path, options, callback);
}

ErrorCode TPDFConversion::StartPDFToMarkdown(const wchar_t* input_path, const wchar_t* password,
                                          const wchar_t* output_path, const ConvertOptions& options,
                                          OCRCallback callback)
{
    return start_wide<markdown::Markdown>(nimbra::base::kConvertMarkdown, input_path, password, output_path, options, callback);
}

ErrorCode TPDFConversion::StartPDFToTxt(const char* input_path, const char* password, const char* output_path,
                                          const ConvertOptions& options, OCRCallback callback)
{
    return start<Txt>(nimbra::base::kConvertTxt, input_path, password, output_path, options, callback);
}

ErrorCode TPDFConversion::StartPDFToTxt(const wchar_t* input_path, const wchar_t* password,
                                          const wchar_t* output_path, const ConvertOptions& options,
                                          OCRCallback callback)
{
    return start_wide<Txt>(nimbra::base::kConvertTxt, input_path, password, output_path, options, callback);
}

ErrorCode TPDFConversion::StartPDFToJson(const char* input_path, const char* password, const char* output_path,
                                          const ConvertOptions& options, OCRCallback callback)
{
    return start<Json>(nimbra::base::kConvertJson, input_path, password, output_path, options, callback);
}

ErrorCode TPDFConversion::StartPDFToJson(const wchar_t* input_path, const wchar_t* password,
                                          const wchar_t* output_path, const ConvertOptions& options,
                                          OCRCallback callback)
{
    return start_wide<Json>(nimbra::base::kConvertJson, input_path, password, output_path, options, callback);
}

ErrorCode TPDFConversion::StartPDFToRtf(const char* input_path, const char* password, const char* output_path,
                                          const ConvertOptions& options, OCRCallback callback)
{
    return start<rtf::Rtf>(nimbra::base::kConvertRtf, input_path, password, output_path, options, callback);
}

ErrorCode TPDFConversion::StartPDFToRtf(const wchar_t* input_path, const wchar_t* password,
                                          const wchar_t* output_path, const ConvertOptions& options,
                                          OCRCallback callback)
{
    return start_wide<rtf::Rtf>(nimbra::base::kConvertRtf, input_path, password, output_path, options, callback);
}

// This format code is also the upper bound that Cancel compares the recorded type with.
ErrorCode TPDFConversion::StartPDFToSearchablePdf(const char* input_path, const char* password, const char* output_path,
                                          const ConvertOptions& options, OCRCallback callback)
{
    return start<pdf::Pdf>(nimbra::base::kConvertSearchablePdf, input_path, password, output_path, options, callback);
}

ErrorCode TPDFConversion::StartPDFToSearchablePdf(const wchar_t* input_path, const wchar_t* password,
                                          const wchar_t* output_path, const ConvertOptions& options,
                                          OCRCallback callback)
{
    return start_wide<pdf::Pdf>(nimbra::base::kConvertSearchablePdf, input_path, password, output_path, options, callback);
}

// The PowerPoint entry points.

ErrorCode TPDFConversion::StartPDFToPpt(const char* input_path, const char* password, const char* output_path,
                                        const ConvertOptions& options, OCRCallback callback)
{
    return start<ppt::Pptx>(nimbra::base::kConvertPpt, input_path, password, output_path, options, callback);
}

ErrorCode TPDFConversion::StartPDFToPpt(const wchar_t* input_path, const wchar_t* password,
                                        const wchar_t* output_path, const ConvertOptions& options,
                                        OCRCallback callback)
{
    return start_wide<ppt::Pptx>(nimbra::base::kConvertPpt, input_path, password, output_path, options, callback);
}

// The Excel and HTML entry points.

ErrorCode TPDFConversion::StartPDFToExcel(const char* input_path, const char* password, const char* output_path,
                                          const ConvertOptions& options, OCRCallback callback)
{
    // For this format Convert answers kNoTableFound when the writer has no table, unless
    // excel_all_content is set without excel_csv_format. With both set the table rule still
    // applies.
    return start<xlsx::Xlsx>(nimbra::base::kConvertExcel, input_path, password, output_path, options, callback);
}

ErrorCode TPDFConversion::StartPDFToExcel(const wchar_t* input_path, const wchar_t* password,
                                          const wchar_t* output_path, const ConvertOptions& options,
                                          OCRCallback callback)
{
    return start_wide<xlsx::Xlsx>(nimbra::base::kConvertExcel, input_path, password, output_path, options, callback);
}

// For this format Convert also hands the document's outlines to the writer after the last page.
ErrorCode TPDFConversion::StartPDFToHtml(const char* input_path, const char* password, const char* output_path,
                                         const ConvertOptions& options, OCRCallback callback)
{
    return start<html::Html>(nimbra::base::kConvertHtml, input_path, password, output_path, options, callback);
}

ErrorCode TPDFConversion::StartPDFToHtml(const wchar_t* input_path, const wchar_t* password,
                                         const wchar_t* output_path, const ConvertOptions& options,
                                         OCRCallback callback)
{
    return start_wide<html::Html>(nimbra::base::kConvertHtml, input_path, password, output_path, options, callback);
}

// Takes the handle lock but not the library lock, so it returns without waiting for the conversion
// to wind down.
void TPDFConversion::Cancel()
{
    try {
        std::lock_guard<std::mutex> lock(handle_mutex());
        // The lock is kept across cancel(): Convert needs it to clear the handle before destroying
        // the writer, so the pointer stays valid here.
        if (handle_ && g_current_convert_type <= nimbra::base::kConvertSearchablePdf)
            handle_->cancel();
        // A second Cancel then finds nothing to stop. A new conversion passes busy() and waits at
        // the library lock until the cancelled one has returned.
        handle_ = nullptr;
    } catch (...) {
    }
}

}  // namespace nimbra::conversion
