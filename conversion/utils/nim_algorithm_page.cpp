// Page ranges, page margins and attributes, image records, image files and the OCR font.

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <optional>

#include "conversion/converter.h"
#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_directory.h"

namespace nimbra::utils {

using namespace nimbra::base;

namespace {

// Reads a decimal integer as the C library's base-10 conversion does (leading blanks, a sign,
// digits up to the first other character); nothing for no digits or a value outside 32 bits.
std::optional<int> parse_int(const std::string& text)
{
    size_t pos = 0;
    // The range '\t' to '\r' takes in tab, newline, vertical tab, form feed and carriage return,
    // so together with the space this is the C locale's set of blanks.
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r')))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    const size_t digits_start = pos;
    int64_t value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        // Testing after each digit stops a long run of digits before it can overflow the 64-bit
        // value. INT_MAX + 1 is let through here because "-2147483648" is valid, and the sign is
        // applied only after the loop.
        if (value > int64_t(INT_MAX) + 1)
            return std::nullopt;
        ++pos;
    }
    // Text with no digit after the blanks and sign, such as "", "-" or "abc", is a failure and not
    // a zero.
    if (pos == digits_start)
        return std::nullopt;
    if (negative)
        value = -value;
    // Catches the one value the loop lets past: 2147483648 without a minus sign.
    if (value > INT_MAX || value < INT_MIN)
        return std::nullopt;
    return int(value);
}

}  // namespace

// Turns a 1-based list into zero-based page indices, in the order written and with repeats kept:
// with ten pages, "3,1-2" gives 2, 0, 1. An empty string selects every page. One piece that isn't
// a number discards the whole list, whereas numbers outside the document are merely skipped.
std::vector<int> NIMAlgorithm::parse_page_ranges(const std::string& ranges, int page_count)
{
    std::vector<int> pages;
    if (ranges.empty()) {
        for (int i = 0; i < page_count; ++i)
            pages.push_back(i);
        return pages;
    }
    size_t start = 0;
    while (start < ranges.size()) {
        size_t comma = ranges.find(',', start);
        if (comma == std::string::npos)
            comma = ranges.size();
        const std::string piece = ranges.substr(start, comma - start);
        // Stepping past the comma lets a trailing one end the loop, so "1," is accepted. In "1,,2"
        // the middle piece is empty, fails to parse and makes the result empty.
        start = comma + 1;

        // The first hyphen always splits the piece, so "-3" is a range with no start and is
        // rejected, not read as a negative number.
        const size_t hyphen = piece.find('-');
        if (hyphen == std::string::npos) {
            const auto n = parse_int(piece);
            if (!n)
                return {};
            if (*n >= 1 && *n <= page_count)
                pages.push_back(*n - 1);
            continue;
        }
        const auto first = parse_int(piece.substr(0, hyphen));
        const auto last = parse_int(piece.substr(hyphen + 1));
        if (!first || !last)
            return {};
        // Only the pages that exist are walked, so "1-2147483647" costs no more than "1-10".
        const int from = std::max(*first, 1);
        // A reversed range such as "5-3" leaves from above to and adds no pages, without being
        // treated as an error.
        const int to = std::min(*last, page_count);
        for (int p = from; p <= to; ++p)
            pages.push_back(p - 1);
    }
    return pages;
}

// Derives the margins (left, top, right, bottom) from the gaps between content and page edges,
// then widens the content box to meet them. On a page 600 wide with content from 100 to 560, the
// left margin is capped at 63.6 and x0 moves there, while the right margin is 40 and x1 stays.
// Without sections, fixed margins are used and the content box is left alone.
void NIMAlgorithm::process_page_margin(Page& page)
{
    if (page.sections.empty()) {
        const float defaults[4] = {63.6f, 50.8f, 63.6f, 50.8f};
        std::copy(std::begin(defaults), std::end(defaults), page.margins);
        return;
    }
    Rect& content = page.content_rect;
    float margins[4] = {content.x0, content.y0, std::max(page.width - content.x1, 0.0f),
                        std::max(page.height - content.y1, 0.0f)};
    for (int i = 0; i < 4; ++i) {
        // Gaps under 5, including negative ones from content that starts off the page, count as no
        // margin.
        if (margins[i] < 5)
            margins[i] = 0;
        // Even indices are left and right, odd ones top and bottom, hence the two caps.
        margins[i] = std::min(margins[i], i % 2 == 0 ? 63.6f : 50.8f);
        page.margins[i] = margins[i];
    }
    // The min and max can only grow the box, so content already reaching past a margin is never
    // cut.
    content.x0 = std::min(content.x0, margins[0]);
    content.y0 = std::min(content.y0, margins[1]);
    content.x1 = std::max(content.x1, page.width - margins[2]);
    content.y1 = std::max(content.y1, page.height - margins[3]);
}

// Headers and footers are compared by number only, not by content. Sizes and margins may differ by
// up to 1 unit, which absorbs small measuring differences between pages.
bool NIMAlgorithm::is_same_page_attribute(const Page& a, const Page& b)
{
    // Returns the distance between the two values, not a yes or no; the callers below compare it
    // with the tolerance.
    const auto differ = [](float x, float y) { return std::fabs(x - y); };
    return a.headers.size() == b.headers.size() && a.footers.size() == b.footers.size()
        && differ(a.width, b.width) <= 1 && differ(a.height, b.height) <= 1
        && std::max(differ(a.margins[0], b.margins[0]), differ(a.margins[2], b.margins[2])) <= 1
        && std::max(differ(a.margins[1], b.margins[1]), differ(a.margins[3], b.margins[3])) <= 1;
}

// Gives the factor that brings the longer side down to 1417.5, to be applied to both sides: 2835
// by 1000 gives 0.5. Smaller pages keep 1 and are never enlarged.
float NIMAlgorithm::get_docx_scale(float width, float height)
{
    if (width > 1417.5f || height > 1417.5f)
        return 1417.5f / std::max(width, height);
    return 1;
}

// Moves the pixels instead of copying them, so on success the span gives up its image and a second
// call on it returns false. On failure neither side is changed.
bool NIMAlgorithm::image_span_to_object(ImageSpan& span, ImageObject& object)
{
    if (!is_valid_rect(span.rect) || span.pixels.empty())
        return false;
    object.width = span.width;
    object.height = span.height;
    object.channels = span.channels;
    object.placement = span.placement;
    object.over_table = span.over_table;
    object.position = span.rect;
    object.pixels = std::move(span.pixels);
    object.pixel_format = pixel_format_for_channels(span.channels);
    // The emptied rectangle and pixels mark the span as used up; its size, channels and placement
    // stay as they were.
    span.rect = Rect{};
    span.pixels.clear();
    return true;
}

// The reverse move, with the same transfer of ownership. It accepts a null object by returning
// false, and unlike the other direction it doesn't check the rectangle.
bool NIMAlgorithm::image_object_to_span(ImageObject* object, ImageSpan& span)
{
    if (!object || object->pixels.empty())
        return false;
    span.width = object->width;
    span.height = object->height;
    span.channels = object->channels;
    span.placement = object->placement;
    span.over_table = object->over_table;
    span.rect = object->position;
    span.pixels = std::move(object->pixels);
    object->position = Rect{};
    object->pixels.clear();
    return true;
}

// Judges by the extension alone and never opens the file. Only ASCII capitals are lowered, so
// "scan.PNG" matches whatever the locale, while ".tif" does not.
bool NIMAlgorithm::is_image_file(const std::string& path)
{
    std::string extension = NimDirectory::u8str_to_path(path).extension().string();
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    for (const char* known : {".jpg", ".jpeg", ".png", ".bmp", ".tiff", ".webp"})
        if (extension == known)
            return true;
    return false;
}

// Only the first language decides the font; an empty list leaves the current path as it is.
void NIMAlgorithm::update_font_file_path_by_ocr_language(const std::vector<OCRLanguage>& languages)
{
    if (languages.empty())
        return;
    std::filesystem::path folder = NimDirectory::u8str_to_path(nimbra::common::Converter::get_font_file_path());
    // With an error code the check doesn't throw for a path that can't be read; it yields false
    // and the path is then taken as a folder.
    std::error_code error;
    if (std::filesystem::is_regular_file(folder, error))
        folder = folder.parent_path();

    const char* name;
    switch (languages.front()) {
    // No font name is chosen here, so the folder itself is set as the path.
    case 0: name = nullptr; break;
    case 1:
    case 16: name = "NotoSansSC-Regular.ttf"; break;
    case 2: name = "NotoSansTC-Regular.ttf"; break;
    case 4: name = "NotoSansKR-Regular.ttf"; break;
    case 5: name = "NotoSansJP-Regular.ttf"; break;
    case 7: name = "NotoSansDevanagari-Regular.ttf"; break;
    case 9: name = "NotoSansArabic-Regular.ttf"; break;
    case 10: name = "NotoSansTamil-Regular.ttf"; break;
    case 11: name = "NotoSansTelugu-Regular.ttf"; break;
    case 12: name = "NotoSansKannada-Regular.ttf"; break;
    case 13: name = "NotoSansThai-Regular.ttf"; break;
    default: name = "NotoSans-Regular.ttf"; break;
    }
    const std::filesystem::path font = name ? folder / name : folder;
    // The UTF-8 bytes are copied one by one, because a u8string doesn't convert to std::string by
    // itself.
    const std::u8string text = font.u8string();
    nimbra::common::Converter::set_font_file_path(std::string(text.begin(), text.end()));
}

cv::Mat NIMAlgorithm::enhanceImageForOCR(const cv::Mat& image)
{
    // An empty image has 0 rows and columns and would pass the size test, but cv::resize raises an
    // error on it. An image of 40 by 30 becomes 80 by 60; one with a side of 50 or more keeps its
    // size.
    if (std::max(image.rows, image.cols) < 50 && !image.empty()) {
        cv::Mat larger;
        cv::resize(image, larger, cv::Size(), 2, 2, cv::INTER_CUBIC);
        return larger;
    }
    // The clone gives the caller pixels of its own, as the enlarged branch does, so changing the
    // result can't alter the input.
    return image.clone();
}

}  // namespace nimbra::utils
