// The text-recognition functions of the interface.

#include <algorithm>
#include <cstring>
#include <new>

#include "Client/include/pagemind_sdk.h"
#include "Client/src/InterfaceImages.h"
#include "Client/src/PagemindHandles.h"
#include "Vision/OCR/Pagemind_OCR.h"

namespace Pagemind {

using Vision::OCR::Pagemind_OCR;

// The model keys a language list selects.
std::vector<std::string> OcrModelKeys(const pm_ocr_language* languages, int32_t count)
{
    // Indexed by language code. Entry 0 only keeps the index aligned and is not read, because
    // codes below 1 count as unknown.
    static const char* const suffixes[16] = {
        nullptr,         "chinese-ort-5", "chinese-ort-5",  "english-ort",  "korean-ort", "chinese-ort-5",
        "latin-ort",     "devanagari-ort", "cyrillic-ort",  "arabic-ort",   "ta-ort",     "te-ort",
        "ka-ort",        "th-ort",        "el-ort",         "eslav-ort",
    };
    std::vector<std::string> keys;
    // Drops repeats and keeps the order of first use. Codes 1 and 3 give one detector key, two
    // recogniser keys (chinese-ort-5 and english-ort) and then the language classifier.
    const auto add = [&keys](const std::string& key) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    };
    for (int32_t i = 0; i < count; ++i) {
        const int32_t code = languages[i];
        // Code 16 discards the keys gathered so far and ends the loop: the list 3, 16 yields just
        // ocr-auto and the language classifier.
        if (code == 16) {
            keys = {"ocr-auto"};
            break;
        }
        const bool known = code >= 1 && code <= 15;
        add(std::string("ocr-det-") + (known ? "chinese-ort-5" : ""));
        add(std::string("ocr-rec-") + (known ? suffixes[code] : ""));
    }
    // The classifier is added when there is more than one language to choose between, or when the
    // sole entry is 16.
    if (count > 1 || (count >= 1 && languages[0] == 16))
        keys.push_back("classification-language");
    return keys;
}

// Writes to a buffer of exactly 512 bytes. Zeroing it first guarantees a terminator, as at most
// 511 bytes of text follow.
void CopyOcrText(const std::string& text, char* out)
{
    std::memset(out, 0, 512);
    size_t length = std::min<size_t>(text.size(), 511);
    // Avoids cutting a UTF-8 character in half. If a 3-byte character starts at byte 510, the
    // first dropped byte, 511, is a continuation byte, so the length steps back to 510 and the
    // whole character is left out. Texts that fit skip the loop.
    while (length > 0 && length < text.size() && (uint8_t(text[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(out, text.data(), length);
}

namespace {

Pagemind_OCR* ocrProcessor(void** handle)
{
    return checkHandleIsValid(handle, "ocr") ? static_cast<Pagemind_OCR*>(*handle) : nullptr;
}

// A processor that can read no line is no OCR handle: the language asked for is not in the
// package, and every page would come back empty as if it held no text.
int32_t finishCreate(void** handle, int32_t code)
{
    if (code != 0)
        return code;
    // Code 0 means the handle now holds a registered processor, so it can be read and, if it lacks
    // a model, released again.
    auto* processor = static_cast<Pagemind_OCR*>(*handle);
    if (processor->hasDetector() && processor->hasRecogniser())
        return 0;
    sdk_handle_release(handle);
    *handle = nullptr;
    return PM_NO_MODEL;
}

void fillQuad(const Vision::OCR::Box& box, pm_ocr_det& quad)
{
    // Treats the record as eight consecutive integers, x before y for each corner, so the order of
    // its coordinate fields must not change. Corners missing from the box become 0.
    int32_t* corners = &quad.x1;
    for (size_t p = 0; p < 4; ++p) {
        corners[p * 2] = p < box.size() ? box[p].at(0) : 0;
        corners[p * 2 + 1] = p < box.size() ? box[p].at(1) : 0;
    }
}

int32_t ocrInfer(void** handle, const pm_image* image, pm_ocr_det** quads, pm_ocr_rec** texts, int32_t* count,
                 pm_image* background)
{
    if (!quads || !texts || !count)
        return PM_INVALID_ARGUMENT;
    // The plain call clears the count even when the handle turns out to be invalid; the call with
    // a background clears it only once the handle has passed.
    if (!background)
        *count = 0;
    Pagemind_OCR* processor = ocrProcessor(handle);
    if (!processor)
        return PM_INVALID_HANDLE;
    if (background)
        *count = 0;
    if (const int32_t check = checkInputImage(image))
        return check;
    std::vector<Vision::OCR::Box> boxes;
    std::vector<int32_t> labels;
    std::vector<Vision::OCR::Line> lines;
    // Starts as a failure, so a status the processor does not set is not taken for success.
    int32_t status = -1;
    processor->infer(handOver(image), boxes, labels, lines, &status, "");
    if (background)
        copyOutImage(cv::Mat(), background);  // no background generator is attached
    // Tested before the status: a page without boxes returns PM_OK with a count of 0, and the two
    // array pointers are not written.
    if (boxes.empty())
        return PM_OK;
    if (status != 0)
        return status;
    const size_t n = lines.size();
    // Both arrays have one record per line, with box i belonging to line i. The caller owns them
    // and returns each through its own release function.
    auto* quad_array = new pm_ocr_det[n];
    auto* text_array = new pm_ocr_rec[n];
    for (size_t i = 0; i < n; ++i) {
        fillQuad(boxes[i], quad_array[i]);
        CopyOcrText(lines[i].first, text_array[i].text);
        text_array[i].score = lines[i].second;
        const pm_ocr_det& q = quad_array[i];
        // Text size is 0.7 of the line height. A quad 200 wide and 40 high gives 28 either way.
        // For one 30 wide and 200 high, the plain call takes the shorter side and gives 21,
        // whereas the background call keeps the height and gives 140.
        text_array[i].size = background ? (float(q.y3) - float(q.y1)) * 0.7f
                                        : float(std::min(q.x2 - q.x1, q.y3 - q.y1)) * 0.7f;
        text_array[i].reserved = 0;
    }
    *count = int32_t(n);
    *quads = quad_array;
    *texts = text_array;
    return PM_OK;
}

}  // namespace

}  // namespace Pagemind

using namespace Pagemind;

extern "C" {

int32_t sdk_ocr_ocr_create(const char* path, void** handle, const pm_ocr_language* languages, int32_t count)
{
    if (handle)
        *handle = nullptr;
    // A lone language of 0 is refused, but a 0 within a longer list passes and is treated as an
    // unknown code.
    if (!languages || !path || count < 1 || (count == 1 && languages[0] == 0))
        return PM_INVALID_ARGUMENT;
    return finishCreate(handle, makeHandle<Pagemind_OCR>(path, handle, "ocr", OcrModelKeys(languages, count)));
}

int32_t sdk_ocr_ocr_create_with_gpu(const char* path, void** handle, pm_ocr_language language, int32_t device)
{
    if (handle)
        *handle = nullptr;
    if (!path || language == 0)
        return PM_INVALID_ARGUMENT;
    static const char* const detectors[8] = {nullptr, "chinese", "chinese", "english", "chinese", "chinese", "chinese", "chinese"};
    static const char* const recognisers[8] = {nullptr, "chinese", "chinese_tra", "english", "korean", "japanese", "latin", "devanagari"};
    std::vector<std::string> keys;
    if (language == 16) {
        keys = {"ocr-auto", "classification-language"};
    } else {
        // These tables stop at 7, and their names lack the suffixes used by the other create
        // function. Language 5 gives ocr-det-chinese, ocr-rec-japanese and ocr-cls.
        const bool known = language >= 1 && language <= 7;
        keys = {std::string("ocr-det-") + (known ? detectors[language] : ""),
                std::string("ocr-rec-") + (known ? recognisers[language] : ""), "ocr-cls"};
    }
    return finishCreate(handle, makeHandle<Pagemind_OCR>(path, handle, "ocr", keys, device));
}

int32_t sdk_ocr_ocr_create_by_handle(void** source, void** handle)
{
    // The target is cleared before the source is read, so the two must be different variables;
    // otherwise the source reads as null and the call is refused.
    if (handle)
        *handle = nullptr;
    if (!source || !handle)
        return PM_INVALID_ARGUMENT;
    Pagemind_OCR* original = ocrProcessor(source);
    if (!original)
        return PM_INVALID_ARGUMENT;
    Pagemind_OCR* copy = original->Clone();
    // The name must be set because validation and destruction both go by it.
    copy->setName("ocr");
    copy->setDataManager(sharedDataManager());
    *handle = copy;
    // Without this entry every later call, release included, would refuse the copy.
    handleRegistry().push_back(reinterpret_cast<uint64_t>(copy));
    return PM_OK;
}

int32_t sdk_ocr_ocr_infer(void** handle, const pm_image* image, pm_ocr_det** quads, pm_ocr_rec** texts, int32_t* count)
{
    return guardedCall([&] { return ocrInfer(handle, image, quads, texts, count, nullptr); });
}

int32_t sdk_ocr_ocr_with_background_infer(void** handle, const pm_image* image, pm_ocr_det** quads, pm_ocr_rec** texts,
                                          int32_t* count, pm_image* background)
{
    // The background image is what tells the shared routine which variant runs, so null cannot be
    // let through here.
    if (!background)
        return PM_INVALID_ARGUMENT;
    return guardedCall([&] { return ocrInfer(handle, image, quads, texts, count, background); });
}

int32_t sdk_ocr_det_infer(void** handle, const pm_image* image, pm_ocr_det** quads, int32_t* count)
{
    return guardedCall([&]() -> int32_t {
        if (!quads || !count)
            return PM_INVALID_ARGUMENT;
        *count = 0;
        Pagemind_OCR* processor = ocrProcessor(handle);
        if (!processor)
            return PM_INVALID_HANDLE;
        if (const int32_t check = checkInputImage(image))
            return check;
        std::vector<Vision::OCR::Box> boxes;
        std::vector<int32_t> labels;
        int32_t status = -1;
        processor->detInfer(handOver(image), boxes, labels, &status);
        *count = int32_t(boxes.size());
        // The count is written whatever the status, but the array only on success with at least
        // one box. Callers should read the quads only after a return of 0 and a count above 0.
        if (!boxes.empty() && status == 0) {
            auto* array = new pm_ocr_det[boxes.size()];
            for (size_t i = 0; i < boxes.size(); ++i)
                fillQuad(boxes[i], array[i]);
            *quads = array;
        }
        return status;
    });
}

int32_t sdk_ocr_rec_infer(void** handle, const pm_image* image, pm_ocr_rec* text)
{
    return guardedCall([&]() -> int32_t {
        if (!text)
            return PM_INVALID_ARGUMENT;
        Pagemind_OCR* processor = ocrProcessor(handle);
        if (!processor)
            return PM_INVALID_HANDLE;
        if (const int32_t check = checkInputImage(image))
            return check;
        // The whole image is read as a single line, without detection. On success just the text
        // and score are filled in; on failure the record is unchanged.
        Vision::OCR::Line line;
        int32_t status = -1;
        processor->recInfer(handOver(image), line, &status);
        if (status == 0) {
            CopyOcrText(line.first, text->text);
            text->score = line.second;
        }
        return status;
    });
}

int32_t sdk_ocr_det_release_result(pm_ocr_det* quads)
{
    // Matches the new[] of the infer functions; null is allowed.
    delete[] quads;
    return PM_OK;
}

int32_t sdk_ocr_rec_release_result(pm_ocr_rec* texts)
{
    delete[] texts;
    return PM_OK;
}

}  // extern "C"
