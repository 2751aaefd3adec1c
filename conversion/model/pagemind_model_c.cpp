#include "conversion/model/pagemind_model_c.h"

#include <cstdlib>
#include <cstring>

#include "conversion/converter.h"
#include "conversion/fonts/pdf_font.h"
#include "conversion/model/pagemind_model.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_logger.h"
#include "pagemind/Common/ImageCodec/ImageCodec.h"

using nimbra::NIMLogger;
using nimbra::model::kNoHandle;
using nimbra::model::PagemindModel;

namespace {

std::string g_model_path;
std::vector<pm_ocr_language> g_current_ocr_language;
void* g_det_handle = nullptr;
void* g_table_handle = nullptr;
void* g_ocr_handle = nullptr;
void* g_magic_color_handle = nullptr;
void* g_dewarp_handle = nullptr;
void* g_stamp_handle = nullptr;

constexpr float kOcrMinScore = 0.5f;

// Where an operation's image comes from: a file, or encoded bytes in memory.
struct ImageSource {
    const char* path = nullptr;
    const void* bytes = nullptr;
    int length = 0;
    bool from_file = true;
};

ImageSource file_source(const char* path)
{
    return ImageSource{path, nullptr, 0, true};
}

ImageSource memory_source(const void* bytes, int length)
{
    return ImageSource{nullptr, bytes, length, false};
}

int read_image(const ImageSource& source, pm_image& image)
{
    image = pm_image{nullptr, 0, 0, 0};
    if (source.from_file)
        return source.path ? sdk_image_create(source.path, &image) : PM_IMAGE_UNREADABLE;
    return sdk_image_decode(static_cast<const uint8_t*>(source.bytes), source.length, &image);
}

// Reads the image and runs `infer` on it; the image is released afterwards.
template <typename Infer>
int with_image(const ImageSource& source, Infer infer)
{
    pm_image image;
    int code = read_image(source, image);
    if (code == 0)
        code = infer(image);
    sdk_image_release(&image);
    return code;
}

void release_slot(void*& slot)
{
    if (slot)
        sdk_handle_release(&slot);
    slot = nullptr;
}

// Makes a handle kept until a release, on first use, from the stored package path.
bool ensure_handle(void*& slot, int32_t (*create)(const char*, void**))
{
    if (slot)
        return true;
    if (create(g_model_path.c_str(), &slot) != 0) {
        slot = nullptr;
        return false;
    }
    return true;
}

int ocr(const ImageSource& source, pm_ocr_det** quads, pm_ocr_rec** texts, int* count)
{
    NIMSDK_PagemindOcrInit();
    if (!g_ocr_handle)
        return kNoHandle;
    const int code = with_image(source, [&](const pm_image& image) {
        return sdk_ocr_ocr_infer(&g_ocr_handle, &image, quads, texts, count);
    });
    release_slot(g_ocr_handle);
    return code;
}

int layout_analysis(const ImageSource& source, pm_detection** results, int* count)
{
    if (!g_det_handle)
        return kNoHandle;
    return with_image(source, [&](const pm_image& image) {
        return sdk_detection_layout_analysis_infer(&g_det_handle, &image, results, count);
    });
}

int table_rec(const ImageSource& source, pm_table** tables, int* count)
{
    if (!g_det_handle || !g_table_handle)
        return kNoHandle;
    // The recogniser finds the tables in the whole image with its own layout model.
    return with_image(source, [&](const pm_image& image) {
        return sdk_table_rec_infer(&g_table_handle, &image, tables, count, 1, 0, 0);
    });
}

int magic_color(const ImageSource& source, pm_image* out)
{
    if (!ensure_handle(g_magic_color_handle, sdk_image_magic_color_create))
        return kNoHandle;
    return with_image(source, [&](const pm_image& image) {
        return sdk_image_magic_color_infer(&g_magic_color_handle, &image, out);
    });
}

int dewarp(const ImageSource& source, pm_dewarp* record)
{
    if (!ensure_handle(g_dewarp_handle, sdk_image_dewarp_create))
        return kNoHandle;
    return with_image(source, [&](const pm_image& image) {
        return sdk_image_dewarp_infer(&g_dewarp_handle, &image, record);
    });
}

int stamp_detection(const ImageSource& source, pm_detection** results, int* count)
{
    if (!ensure_handle(g_stamp_handle, sdk_detection_seal_create))
        return kNoHandle;
    return with_image(source, [&](const pm_image& image) {
        return sdk_detection_seal_infer(&g_stamp_handle, &image, results, count);
    });
}

std::vector<pm_ocr_language> language_list(const pm_ocr_language* languages, int count)
{
    return std::vector<pm_ocr_language>(languages, languages + count);
}

void release_all_handles()
{
    for (void** slot : {&g_ocr_handle, &g_det_handle, &g_table_handle, &g_magic_color_handle, &g_dewarp_handle,
                        &g_stamp_handle})
        release_slot(*slot);
}

}  // namespace

namespace nimbra::model {

BridgeState bridge_state()
{
    return BridgeState{g_model_path,   g_current_ocr_language, g_det_handle,     g_table_handle,
                       g_ocr_handle,   g_magic_color_handle,   g_dewarp_handle, g_stamp_handle};
}

void** det_handle_slot()
{
    return &g_det_handle;
}

void** table_handle_slot()
{
    return &g_table_handle;
}

void** ocr_handle_slot()
{
    return &g_ocr_handle;
}

}  // namespace nimbra::model

int NIMSDK_PagemindModelInit(const char* path, const pm_ocr_language* languages, int count)
{
    if (!languages || count <= 0)
        return PM_INVALID_ARGUMENT;
    g_model_path = path ? path : "";
    g_current_ocr_language = language_list(languages, count);
    nimbra::utils::NIMAlgorithm::update_font_file_path_by_ocr_language(g_current_ocr_language);

    // The layout and table networks are optional: the package the project ships holds the text
    // networks only, and a page is then read as one region. A package that is missing or
    // damaged fails the load.
    if (!g_det_handle) {
        const int code = sdk_detection_layout_analysis_create(g_model_path.c_str(), &g_det_handle);
        if (code != 0)
            g_det_handle = nullptr;
        if (code == PM_NO_MODEL) {
            NIMLogger::info() << "NIMSDK_PagemindModelInit\t" << "no layout network: pages are read as one region.";
        } else if (code != 0) {
            NIMLogger::error() << "NIMSDK_PagemindModelInit\t" << "sdk_detection_layout_analysis_create error. error code is "
                               << code;
            return code;
        } else {
            NIMLogger::info() << "NIMSDK_PagemindModelInit\t" << "sdk_detection_layout_analysis_create success.";
        }
    }
    if (!g_table_handle && g_det_handle) {
        // The first flag has the recogniser load its own layout model, to find tables in a whole image.
        const int code = sdk_table_rec_create(g_model_path.c_str(), &g_table_handle, 1, 0, 1);
        if (code != 0)
            g_table_handle = nullptr;
        if (code == PM_NO_MODEL) {
            NIMLogger::info() << "NIMSDK_PagemindModelInit\t" << "no table network: tables come from the page.";
        } else if (code != 0) {
            NIMLogger::error() << "NIMSDK_PagemindModelInit\t" << "sdk_table_rec_create error. error code is " << code;
            return code;
        } else {
            NIMLogger::info() << "NIMSDK_PagemindModelInit\t" << "sdk_table_rec_create success.";
        }
    }
    return 0;
}

int NIMSDK_PagemindOcrInit()
{
    // A handle still in the slot is released, or its models would stay loaded until the
    // library itself is released.
    release_slot(g_ocr_handle);
    const int code = sdk_ocr_ocr_create(g_model_path.c_str(), &g_ocr_handle, g_current_ocr_language.data(),
                                        int32_t(g_current_ocr_language.size()));
    if (code != 0) {
        NIMLogger::error() << "NIMSDK_PagemindOcrInit\t" << "NIMSDK_PagemindOcrInit() error. error code is " << code;
        g_ocr_handle = nullptr;
        return code;
    }
    NIMLogger::info() << "NIMSDK_PagemindOcrInit\t" << "OCR Create success.";
    return 0;
}

void NIMSDK_PagemindOcrRelease()
{
    release_slot(g_ocr_handle);
}

void NIMSDK_PagemindSetOCRLanguage(const pm_ocr_language* languages, int count)
{
    if (!languages || count <= 0)
        return;
    g_current_ocr_language = language_list(languages, count);
}

pm_ocr_language GetOcrLanguage()
{
    return g_current_ocr_language.empty() ? 3 : g_current_ocr_language.front();
}

namespace {
// The page fonts take the recognition language of scanned text from here.
const bool g_ocrLanguageForFonts = [] {
    nimbra::base::font::PDFFontManager::set_ocr_language_source([] { return int32_t(GetOcrLanguage()); });
    return true;
}();
}  // namespace

int NIMSDK_Ocr(const char* path, pm_ocr_det** quads, pm_ocr_rec** texts, int* count)
{
    return ocr(file_source(path), quads, texts, count);
}

int NIMSDK_Ocr0(const void* bytes, int length, pm_ocr_det** quads, pm_ocr_rec** texts, int* count)
{
    return ocr(memory_source(bytes, length), quads, texts, count);
}

int NIMSDK_LayoutAnalysis(const char* path, pm_detection** results, int* count)
{
    return layout_analysis(file_source(path), results, count);
}

int NIMSDK_LayoutAnalysis0(const void* bytes, int length, pm_detection** results, int* count)
{
    return layout_analysis(memory_source(bytes, length), results, count);
}

int NIMSDK_TableRec(const char* path, pm_table** tables, int* count)
{
    return table_rec(file_source(path), tables, count);
}

int NIMSDK_TableRec0(const void* bytes, int length, pm_table** tables, int* count)
{
    return table_rec(memory_source(bytes, length), tables, count);
}

bool NIMSDK_HasMagicColor(const char* path)
{
    return path && *path && sdk_image_magic_color_available(path) == 1;
}

int NIMSDK_MagicColor(const char* path, pm_image* out)
{
    return magic_color(file_source(path), out);
}

int NIMSDK_MagicColor0(const void* bytes, int length, pm_image* out)
{
    return magic_color(memory_source(bytes, length), out);
}

int NIMSDK_Dewarp(const char* path, pm_dewarp* record)
{
    return dewarp(file_source(path), record);
}

int NIMSDK_Dewarp0(const void* bytes, int length, pm_dewarp* record)
{
    return dewarp(memory_source(bytes, length), record);
}

int NIMSDK_StampDetection(const char* path, pm_detection** results, int* count)
{
    return stamp_detection(file_source(path), results, count);
}

int NIMSDK_StampDetection0(const void* bytes, int length, pm_detection** results, int* count)
{
    return stamp_detection(memory_source(bytes, length), results, count);
}

std::string NIMSDK_NeedOcr(const cv::Mat& picture)
{
    if (!g_ocr_handle)
        return {};
    std::vector<uint8_t> png;
    if (!Pagemind::ImageCodec::encode(picture, Pagemind::ImageCodec::Format::Png, png))
        return {};
    pm_image image{nullptr, 0, 0, 0};
    if (sdk_image_decode(png.data(), int32_t(png.size()), &image) != 0)
        return {};
    pm_ocr_det* quads = nullptr;
    pm_ocr_rec* texts = nullptr;
    int32_t count = 0;
    if (sdk_ocr_ocr_infer(&g_ocr_handle, &image, &quads, &texts, &count) != 0)
        count = 0;
    sdk_image_release(&image);
    std::string text;
    for (int32_t i = 0; texts && i < count; ++i)
        if (texts[i].score > kOcrMinScore)
            text.append(texts[i].text, strnlen(texts[i].text, sizeof texts[i].text));
    sdk_ocr_det_release_result(quads);
    sdk_ocr_rec_release_result(texts);
    return text;
}

void NIMSDK_PagemindModelRelease()
{
    release_all_handles();
}

void NIMSDK_PagemindRelease()
{
    release_all_handles();
    sdk_release();
}

namespace {

// Layout, de-duplication, accepted tables and (when asked and possible) text lines of one image.
struct PageAnalysis {
    std::vector<nimbra::base::Object> objects;
    std::vector<nimbra::base::TextObject> lines;
    std::vector<nimbra::base::TableObject> tables;

    // Without a layout network the page has no regions: its recognised lines are laid out by the
    // page's own text analysis, as for a born-digital page.
    int run(const pm_image& image, bool tables_wanted, bool ocr_wanted)
    {
        if (g_det_handle) {
            const int code = PagemindModel::ProcessLayoutAnalysisTask(&g_det_handle, image, objects);
            if (code != 0)
                return code;
            nimbra::utils::NIMAlgorithm::object_unique(objects);
        }
        if (tables_wanted && g_table_handle)
            PagemindModel::AcceptTables(objects, tables, [&](const nimbra::base::Object& region,
                                                             nimbra::base::TableObject& table) {
                return PagemindModel::ProcessTableRecTask(&g_table_handle, image, region, table);
            });
        // A failed text recognition is logged by the task; the page keeps its regions and tables.
        if (ocr_wanted && g_ocr_handle)
            PagemindModel::ProcessOCRTask(&g_ocr_handle, image, lines);
        return 0;
    }

    std::string json() const { return PagemindModel::AllObjectToJson(objects, lines, tables); }
};

// Something to run: the text networks for recognition, else the layout network.
bool can_analyse(bool ocr)
{
    return ocr ? g_ocr_handle != nullptr : g_det_handle != nullptr;
}

}  // namespace

int NIMSDK_PagemindModelPredict0(const pm_image* image, bool ocr)
{
    if (!can_analyse(ocr) || !image || !image->data)
        return 0;
    PageAnalysis analysis;
    if (analysis.run(*image, true, ocr) != 0)
        return 0;
    nimbra::common::Converter::set_ocr_json_str(analysis.json());
    return 1;
}

int NIMSDK_PagemindModelPredict(const char* path, bool ocr, char** json)
{
    if (!can_analyse(ocr))
        return -1;
    if (!json)
        return PM_INVALID_ARGUMENT;
    PageAnalysis analysis;
    // The file form recognises tables only together with the text.
    const int code = with_image(file_source(path), [&](const pm_image& image) { return analysis.run(image, ocr, ocr); });
    if (code != 0)
        return code;
    const std::string text = analysis.json();
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    if (!buffer)
        return -1;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    *json = buffer;
    return int(text.size() + 1);
}

bool NIMSDK_OCRCallback(const char* path, bool ocr)
{
    char* json = nullptr;
    if (NIMSDK_PagemindModelPredict(path, ocr, &json) < 0)
        return false;
    nimbra::common::Converter::set_ocr_json_str(json ? json : "");
    std::free(json);
    return true;
}
