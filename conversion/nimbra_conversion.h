#pragma once

// The front door of the conversion library: one entry point per output format, each in a UTF-8
// and a wide-character form, and Cancel. An entry point answers 60 at once while another
// conversion is in its page loop; otherwise it waits for the library lock, which serialises
// every call of the library but Cancel, records the format and runs the page loop `Convert`
// for the format's writer. Every entry point answers an ErrorCode and lets no exception out.
//
// Cancel may come from any thread. It and the page loop's setting and clearing of the handle
// hold one process-wide lock, so Cancel never reaches a converter that is being destroyed.

#include <atomic>
#include <concepts>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "conversion/base/convert_options.h"
#include "conversion/base/convert_type.h"
#include "conversion/base/error_code.h"
#include "conversion/converter.h"
#include "conversion/input/pdf_manager.h"
#include "conversion/writers/common/output_file.h"

namespace nimbra::conversion {

using nimbra::base::ErrorCode;
using nimbra::common::OCRCallback;

// The format of the conversion that ran last; 10 before any.
extern std::atomic<int> g_current_convert_type;

// The lock that serialises the library's calls; recursive, since the OCR callback hands its
// result in from inside a conversion on the same thread.
std::recursive_mutex& library_mutex();
// The lock that Cancel and the page loop hold around the handle.
std::mutex& handle_mutex();

// Sets a converter handle under the handle lock.
void set_handle(nimbra::common::Converter** handle, nimbra::common::Converter* value);
// Records the pages the last conversion left out (TPDFConversion::GetSkippedPages).
void set_skipped_pages(std::vector<int> pages);

// The options a conversion runs with. With the AI layout asked for (the default) but no layout
// model loaded, every page's analysis would fail and nothing be written: such a conversion
// parses its pages plainly, with a warning line. Recognition the caller asked for, or a
// callback of its own, is left as it is.
nimbra::base::ConvertOptions without_missing_layout(const nimbra::base::ConvertOptions& options,
                                                    OCRCallback callback);

// The explicit last step of a writer that has one: after a successful page loop it writes the
// output and its result becomes the conversion's; after a failed one the writer is cancelled,
// so that it leaves no partial output. Writers without it write in their destructors.
template <class T>
ErrorCode finish_writer(T& writer, ErrorCode result)
{
    if constexpr (requires { { writer.finish() } -> std::convertible_to<ErrorCode>; }) {
        if (result != nimbra::base::kSuccess) {
            writer.cancel();
            return result;
        }
        return writer.finish();
    }
    return result;
}

// The page loop for writer class T: makes the writer, converts its pages in order with progress
// before each, one document per page when the options ask, binds the bookmarks, applies the
// spreadsheet table rule and destroys the writer, which writes the output. `*handle` names the
// writer only while it is in its page loop. Pages that do not load are left out and recorded
// (set_skipped_pages); when none of the chosen pages loads nothing is written and the answer is
// kLoadFailed.
template <class T>
ErrorCode Convert(const char* input_path, const char* password, const char* output_path,
                  const nimbra::base::ConvertOptions& options, OCRCallback callback,
                  nimbra::common::Converter** handle)
{
    const std::string input(input_path ? input_path : ""), secret(password ? password : ""),
        output(output_path ? output_path : "");
    set_skipped_pages({});
    std::unique_ptr<T> writer = std::make_unique<T>(input, secret, output, options);
    const std::vector<int> pages = writer->get_page_ranges();
    if (pages.empty()) {
        const ErrorCode opened = writer->get_load_result();
        return opened != nimbra::base::kSuccess ? opened : nimbra::base::kLoadFailed;
    }

    // Clears the handle on every way out, before the writer goes, and records the pages left
    // out by every writer of the loop.
    struct LoopGuard {
        nimbra::common::Converter** handle;
        std::vector<int> skipped;
        ~LoopGuard()
        {
            set_handle(handle, nullptr);
            set_skipped_pages(std::move(skipped));
        }
        void take_skipped(const nimbra::common::Converter& from)
        {
            skipped.insert(skipped.end(), from.get_skipped_pages().begin(), from.get_skipped_pages().end());
        }
    } guard{handle, {}};

    const int last = pages.back();
    set_handle(handle, writer.get());
    const nimbra::base::PDFManager::Progress progress = nimbra::base::PDFManager::get_progress();
    const int type = g_current_convert_type;
    const int count = (int)pages.size();
    ErrorCode result = nimbra::base::kSuccess;
    int converted = 0, in_writer = 0;  // pages converted, in all and by the current writer
    for (int k = 0; k < count; ++k) {
        if (progress)
            progress(k + 1, count);
        const size_t skipped_before = writer->get_skipped_pages().size();
        result = writer->process_page(pages[k], callback);
        if (result != nimbra::base::kSuccess)
            break;
        if (writer->get_skipped_pages().size() != skipped_before)
            continue;  // no document for a page left out
        ++converted;
        ++in_writer;
        if (options.output_document_per_page && type != nimbra::base::kConvertImage && pages[k] != last) {
            set_handle(handle, nullptr);
            result = finish_writer(*writer, result);
            guard.take_skipped(*writer);
            writer.reset();
            if (result != nimbra::base::kSuccess)
                return result;
            writer = std::make_unique<T>(input, secret, output, options);
            set_handle(handle, writer.get());
            in_writer = 0;
        }
    }
    // No page loaded, or the pages after the last document all failed: nothing (more) to write.
    if (result == nimbra::base::kSuccess && (converted == 0 || in_writer == 0)) {
        set_handle(handle, nullptr);
        writer->cancel();
        guard.take_skipped(*writer);
        writer.reset();
        return converted == 0 ? nimbra::base::kLoadFailed : nimbra::base::kSuccess;
    }
    if (result == nimbra::base::kSuccess) {
        writer->collect_bookmarks();
        if (type == nimbra::base::kConvertHtml)
            writer->set_outlines(nimbra::base::PDFManager::get_outlines());
        if (type == nimbra::base::kConvertExcel && !(options.excel_all_content && !options.excel_csv_format) &&
            !writer->have_table()) {
            set_handle(handle, nullptr);
            writer->cancel();
            guard.take_skipped(*writer);
            writer.reset();
            // An output that could not be written whatever the pages held says so first.
            if (!nimbra::writers::folder_takes_files(output))
                return nimbra::base::kOutputWriteFailed;
            return nimbra::base::kNoTableFound;
        }
    }
    set_handle(handle, nullptr);
    result = finish_writer(*writer, result);
    guard.take_skipped(*writer);
    writer.reset();
    return result;
}

// Exported from the library: the conversion framework calls it by import.
class __attribute__((visibility("default"))) TPDFConversion {
public:
    // The one-based numbers of the pages that the last conversion on the calling thread left
    // out because they did not load, in the order met; empty when every page loaded.
    static std::vector<int> GetSkippedPages();
    // Input path, password and output path as UTF-8; one Word document (or one per page).
    static ErrorCode StartPDFToWord(const char* input_path, const char* password, const char* output_path,
                                    const nimbra::base::ConvertOptions& options, OCRCallback callback);
    static ErrorCode StartPDFToWord(const wchar_t* input_path, const wchar_t* password, const wchar_t* output_path,
                                    const nimbra::base::ConvertOptions& options, OCRCallback callback);
    // Input path, password and output path as UTF-8; the page images of the chosen pages.
    static ErrorCode StartPDFToImage(const char* input_path, const char* password, const char* output_path,
                                     const nimbra::base::ConvertOptions& options, OCRCallback callback);
    static ErrorCode StartPDFToImage(const wchar_t* input_path, const wchar_t* password, const wchar_t* output_path,
                                     const nimbra::base::ConvertOptions& options, OCRCallback callback);
    // Markdown packed with its images as a ZIP, plain text, JSON (a ZIP with images when the
    // options keep them), RTF and searchable PDF, each in both forms.
    static ErrorCode StartPDFToMarkdown(const char* input_path, const char* password, const char* output_path,
                                        const nimbra::base::ConvertOptions& options, OCRCallback callback);
    static ErrorCode StartPDFToMarkdown(const wchar_t* input_path, const wchar_t* password, const wchar_t* output_path,
                                        const nimbra::base::ConvertOptions& options, OCRCallback callback);
    static ErrorCode StartPDFToTxt(const char* input_path, const char* password, const char* output_path,
                                   const nimbra::base::ConvertOptions& options, OCRCallback callback);
    static ErrorCode StartPDFToTxt(const wchar_t* input_path, const wchar_t* password, const wchar_t* output_path,
                                   const nimbra::base::ConvertOptions& options, OCRCallback callback);
    static ErrorCode StartPDFToJson(const char* input_path, const char* password, const char* output_path,
                                    const nimbra::base::ConvertOptions& options, OCRCallback callback);
    static ErrorCode StartPDFToJson(const wchar_t* input_path, const wchar_t* password, const wchar_t* output_path,
                                    const nimbra::base::ConvertOptions& options, OCRCallback callback);
    static ErrorCode StartPDFToRtf(const char* input_path, const char* password, const char* output_path,
                                   const nimbra::base::ConvertOptions& options, OCRCallback callback);
    static ErrorCode StartPDFToRtf(const wchar_t* input_path, const wchar_t* password, const wchar_t* output_path,
                                   const nimbra::base::ConvertOptions& options, OCRCallback callback);
    static ErrorCode StartPDFToSearchablePdf(const char* input_path, const char* password, const char* output_path,
                                             const nimbra::base::ConvertOptions& options, OCRCallback callback);
    static ErrorCode StartPDFToSearchablePdf(const wchar_t* input_path, const wchar_t* password,
                                             const wchar_t* output_path, const nimbra::base::ConvertOptions& options,
                                             OCRCallback callback);
    // PowerPoint: one slide per page, each the size of the first page.
    static ErrorCode StartPDFToPpt(const char* input_path, const char* password, const char* output_path,
                                   const nimbra::base::ConvertOptions& options, OCRCallback callback);
    static ErrorCode StartPDFToPpt(const wchar_t* input_path, const wchar_t* password, const wchar_t* output_path,
                                   const nimbra::base::ConvertOptions& options, OCRCallback callback);
    // Excel workbook or CSV text (40 when no table was found and only tables were asked for),
    // and HTML pages with their pictures in the folder beside the file, each in both forms.
    static ErrorCode StartPDFToExcel(const char* input_path, const char* password, const char* output_path,
                                     const nimbra::base::ConvertOptions& options, OCRCallback callback);
    static ErrorCode StartPDFToExcel(const wchar_t* input_path, const wchar_t* password, const wchar_t* output_path,
                                     const nimbra::base::ConvertOptions& options, OCRCallback callback);
    static ErrorCode StartPDFToHtml(const char* input_path, const char* password, const char* output_path,
                                    const nimbra::base::ConvertOptions& options, OCRCallback callback);
    static ErrorCode StartPDFToHtml(const wchar_t* input_path, const wchar_t* password, const wchar_t* output_path,
                                    const nimbra::base::ConvertOptions& options, OCRCallback callback);
    // Stops the conversion in its page loop, if any: it ends with 1 and writes nothing.
    static void Cancel();

    // The converter in its page loop; null when none is. Read and written under handle_mutex().
    static nimbra::common::Converter* handle_;
};

}  // namespace nimbra::conversion
