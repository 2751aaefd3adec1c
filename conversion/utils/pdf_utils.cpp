/*
 * Turns characters of an engine text page into page-model characters, trims and spells out spans
 * of them, tests text against its clip and writes bitmaps as PNG files. In get_text_char the parts
 * meet: it resolves the Unicode value, scales the font's metrics by the computed size, and maps
 * origin and box through the page matrix before turning y downward. The metrics cache is the one
 * state kept between these calls.
 */
#include "conversion/utils/pdf_utils.h"

#include "conversion/utils/nim_logger.h"
#include "conversion/utils/string_utils.h"
#include "pagemind/Common/ImageCodec/ImageCodec.h"

#include "core/fonts/VTQTextFontFacts.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFTextPage.h"


#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace nimbra::utils {

using nimbra::base::Char;
using nimbra::base::Point;
using nimbra::base::Rect;

namespace {

// Both values are in thousandths of the font size.
struct FontMetrics {
    float ascent = 0;
    float descent = 0;
};

// Keyed by the font's address, so an entry is good only while that font lives; a later font at the
// same address would get the old metrics.
std::unordered_map<const void*, FontMetrics>& metricsCache()
{
    static std::unordered_map<const void*, FontMetrics> cache;
    return cache;
}

FontMetrics metricsOf(const VTQTextObject& object)
{
    auto& cache = metricsCache();
    auto found = cache.find(object.font);
    if (found != cache.end())
        return found->second;
    VTQTextFontFacts facts = VTQGetTextFontFacts(object, false);
    FontMetrics metrics {facts.ascent, facts.descent};
    cache.emplace(object.font, metrics);
    return metrics;
}

}  // namespace

// Other characters are skipped without ending the number: "1-F" gives 1 * 16 + 15 = 31, and "1g"
// gives 1 * 16 + 16 = 32. Null and empty input give 0.
int64_t hexstr2long(const char* text)
{
    uint64_t sum = 0;
    if (!text)
        return 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c >= '0' && c <= '9')
            sum = sum * 16 + (uint64_t)(c - '0');
        else if (c >= 'a' && c <= 'z')
            sum = sum * 16 + (uint64_t)(c - 'a' + 10);
        else if (c >= 'A' && c <= 'Z')
            sum = sum * 16 + (uint64_t)(c - 'A' + 10);
    }
    return (int64_t)sum;
}

bool PDFUtils::is_not_unicode(const VTQTextPageChar& ch)
{
    return ch.type != VTQTextPageChar::Generated && ch.glyph && ch.glyph->unicode.empty();
}

uint32_t PDFUtils::char_unicode(const VTQTextPageChar& ch)
{
    return is_not_unicode(ch) ? ch.charCode : ch.unicode;
}

float PDFUtils::get_font_size(const VTQTextPageChar& ch)
{
    if (!ch.textObject)
        return 0;
    double s = std::fabs((double)ch.textObject->textState.size);
    double b = ch.matrix.b, d = ch.matrix.d;
    // Rounds down to half units, with 0.2 added so that a size just short of a step still reaches
    // it: 11.95 gives floor(24.1) / 2 = 12, while 11.8 gives floor(23.8) / 2 = 11.5. Taking b
    // together with d keeps the size of text turned by a quarter, where d is 0.
    return (float)(std::floor(2 * s * std::sqrt(b * b + d * d) + 0.2) * 0.5);
}

Rect PDFUtils::transform_rect(const float m[6], const Rect& r)
{
    // A rotating or mirroring matrix can make any corner the extreme one, so all four are mapped.
    Point corners[4] = {transform_point(m, r.x0, r.y0), transform_point(m, r.x1, r.y0),
                        transform_point(m, r.x0, r.y1), transform_point(m, r.x1, r.y1)};
    Rect out {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Point& p : corners) {
        out.x0 = std::min(out.x0, p.x);
        out.y0 = std::min(out.y0, p.y);
        out.x1 = std::max(out.x1, p.x);
        out.y1 = std::max(out.y1, p.y);
    }
    return out;
}

Point PDFUtils::transform_point(const float m[6], float x, float y)
{
    return {x * m[0] + y * m[2] + m[4], x * m[1] + y * m[3] + m[5]};
}

Char PDFUtils::get_text_char(const float matrix[6], const VTQTextPageChar& ch, float page_height)
{
    Char out;
    // This code marks characters that the text page generated; cleanup_span_chars recognises them
    // by it.
    out.code = ch.type == VTQTextPageChar::Generated ? 0xFFFFFFFFu : ch.charCode;
    out.unicode = char_unicode(ch);
    // Value 2 becomes a hyphen only when it is a real Unicode value; for a glyph without one it is
    // merely the character code 2.
    if (out.unicode == 2 && !is_not_unicode(ch))
        out.unicode = '-';
    out.is_hyphen = ch.type == VTQTextPageChar::Hyphen;
    if (ch.textObject) {
        float s = get_font_size(ch);
        FontMetrics metrics = metricsOf(*ch.textObject);
        out.ascent = s * metrics.ascent / 1000;
        out.descent = s * metrics.descent / 1000;
    }
    Point origin = transform_point(matrix, ch.origin.x, ch.origin.y);
    out.origin = {origin.x, page_height - origin.y};
    Rect box = transform_rect(matrix, {ch.charBox.x0, ch.charBox.y0, ch.charBox.x1, ch.charBox.y1});
    // Flipping y swaps the edges, so the upper PDF edge becomes y0: on a page 800 high, 100 to 112
    // becomes 688 to 700.
    out.box = {box.x0, page_height - box.y1, box.x1, page_height - box.y0};
    return out;
}

void PDFUtils::cleanup_span_chars(std::vector<Char>& chars, bool trim_leading, bool trim_trailing)
{
    size_t first = 0;
    // Generated characters at the front go even when trim_leading is false.
    while (first < chars.size() && chars[first].code == 0xFFFFFFFFu)
        ++first;
    if (trim_leading)
        while (first < chars.size() && (chars[first].unicode == 0x20 || chars[first].unicode == 0x3000))
            ++first;
    chars.erase(chars.begin(), chars.begin() + (std::ptrdiff_t)first);
    if (trim_trailing) {
        // Line breaks are trimmed at the end only; the leading trim takes just the two spaces.
        auto trailing = [](uint32_t u) { return u == 0x20 || u == 0x3000 || u == 0x0D || u == 0x0A; };
        while (!chars.empty() && trailing(chars.back().unicode))
            chars.pop_back();
    }
}

// Rebuilds the text from the characters, stopping at the first zero value. An empty span keeps the
// text it had, and trimming the characters later does not update the text.
void PDFUtils::set_span_text(nimbra::base::TextSpan& span)
{
    if (span.chars.empty())
        return;
    std::string text;
    for (const Char& ch : span.chars) {
        if (ch.unicode == 0)
            break;
        StringUtils::append_utf8(text, ch.unicode);
    }
    span.text = text;
}

bool PDFUtils::is_visible_text(const VTQTextObject& text)
{
    if (!text.clip)
        return true;
    const auto& clip = text.clip->box;
    float left = std::max(clip.x0, text.bounds.x0), right = std::min(clip.x1, text.bounds.x1);
    float bottom = std::max(clip.y0, text.bounds.y0), top = std::min(clip.y1, text.bounds.y1);
    // The comparisons are strict, so boxes that merely touch, or text bounds without width or
    // height, count as not visible.
    return left < right && bottom < top;
}

bool PDFUtils::save_image_to_png(VTQBitmap* bitmap, const char* path)
{
    if (!bitmap || !bitmap->buffer) {
        NIMLogger::error() << "save_image_to_png\t" << "Failed to get bitmap buffer.";
        return false;
    }
    NIMLogger::info() << "save_image_to_png\t" << "Saving image to PNG: " << std::string(path ? path : "")
                      << ", width: " << bitmap->width << ", height: " << bitmap->height
                      << ", stride: " << bitmap->stride << ", format: " << bitmap->format;
    // In the 8-bit, RGB and ARGB cases the Mat wraps the bitmap's own buffer without copying, so
    // the buffer must stay alive until encoding is done. The stride is passed as the row step
    // because rows may be padded.
    cv::Mat picture;
    switch (bitmap->format) {
    case VTQPDFBitmap_8bpp:
    case VTQPDFBitmap_8bppMask:
        NIMLogger::info() << "save_image_to_png\t" << "Encoding bitmap to PNG as grayscale.";
        picture = cv::Mat(bitmap->height, bitmap->width, CV_8UC1, bitmap->buffer, (size_t)bitmap->stride);
        break;
    case VTQPDFBitmap_Rgb:
        NIMLogger::info() << "save_image_to_png\t" << "Encoding bitmap to PNG as BGR.";
        picture = cv::Mat(bitmap->height, bitmap->width, CV_8UC3, bitmap->buffer, (size_t)bitmap->stride);
        break;
    case VTQPDFBitmap_Rgb32: {
        NIMLogger::info() << "save_image_to_png\t" << "Encoding bitmap to PNG as BGRx.";
        cv::Mat bgrx(bitmap->height, bitmap->width, CV_8UC4, bitmap->buffer, (size_t)bitmap->stride);
        cv::Mat channels[4];
        // The fourth byte carries no alpha in this format, so only the first three channels are
        // merged into the picture.
        cv::split(bgrx, channels);
        cv::merge(channels, 3, picture);
        break;
    }
    case VTQPDFBitmap_Argb:
        NIMLogger::info() << "save_image_to_png\t" << "Encoding bitmap to PNG as BGRA.";
        picture = cv::Mat(bitmap->height, bitmap->width, CV_8UC4, bitmap->buffer, (size_t)bitmap->stride);
        break;
    default:
        NIMLogger::error() << "save_image_to_png\t" << "Unsupported bitmap FXDIB_Format: " << bitmap->format;
        return false;
    }
    std::vector<uint8_t> bytes;
    // Encoding comes before fopen, so a failure here leaves a file already at the path untouched.
    if (!Pagemind::ImageCodec::encode(picture, Pagemind::ImageCodec::Format::Png, bytes)) {
        NIMLogger::error() << "save_image_to_png\t" << "Failed to encode bitmap to PNG.";
        return false;
    }
    FILE* file = path ? std::fopen(path, "wb") : nullptr;
    if (!file) {
        NIMLogger::error() << "save_image_to_png\t" << "Failed to open file for writing: " << std::string(path ? path : "");
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first in the expression so that it runs even after a short write; its result
    // counts because buffered data may fail only when flushed.
    written = std::fclose(file) == 0 && written;
    return written;
}

void PDFUtils::forget_font_metrics()
{
    metricsCache().clear();
}

}  // namespace nimbra::utils
