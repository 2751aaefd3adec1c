// FreeText annotations as paragraphs, and annotation appearances drawn into bitmaps.

#include "conversion/utils/pdf_utils.h"

#include "core/annots/VTQAnnotationContent.h"
#include "core/annots/VTQDefaultAppearance.h"
#include "core/page/VTQPDFPage.h"
#include "core/render/VTQSubsetRender.h"

#include <cstring>

namespace nimbra::utils {

using nimbra::base::Rect;
using nimbra::base::Style;

namespace {

// The style attribute of the first <span> element that has one; empty when there is none.
std::string first_span_style(const std::string& xml)
{
    size_t at = 0;
    while ((at = xml.find("<span", at)) != std::string::npos) {
        size_t end = xml.find('>', at);
        if (end == std::string::npos)
            return "";
        // The character after the five of "<span" must end the element name, so a longer name that
        // merely starts with "span" is passed over.
        char next = at + 5 < xml.size() ? xml[at + 5] : '>';
        if (next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '>' || next == '/') {
            std::string tag = xml.substr(at, end - at);
            size_t style = tag.find("style=");
            if (style != std::string::npos && style + 6 < tag.size()) {
                // The opening quote is also the one searched for as the close, so
                // style="font-family:'Arial'" keeps its inner single quotes. An unquoted or
                // unclosed value is skipped and the search goes on to the next span.
                char quote = tag[style + 6];
                size_t close = tag.find(quote, style + 7);
                if ((quote == '"' || quote == '\'') && close != std::string::npos)
                    return tag.substr(style + 7, close - style - 7);
            }
        }
        at = end;
    }
    return "";
}

// Counts code points by leaving out continuation bytes (10xxxxxx): "é", stored as C3 A9, counts
// once.
size_t utf8_length(const std::string& text)
{
    size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

int32_t TPDFAppearanceModeFromAppearanceType(AppearanceType type)
{
    switch (type) {
    case kAppearanceRollover: return VTQAppearanceRollover;
    case kAppearanceDown: return VTQAppearanceDown;
    // Any other value falls back to the normal appearance.
    default: return VTQAppearanceNormal;
    }
}

// Takes font and colour from the DA entry, then lets a colour in the RC entry's first styled span
// override it. When DA is empty, does not parse or names no font, the style stays as the caller
// passed it and RC is not read.
void PDFUtils::get_freetext_style(VTQPDFPage* page, int index, Style& style)
{
    std::string da = VTQAnnotationEntryText(page, index, "DA", true);
    VTQ_FREETEXT_DA parsed;
    if (da.empty() || !VTQParseDefaultAppearance(da, &parsed) || parsed.fontName.empty())
        return;
    // Components in the order they are stored: a grey level lands in red alone.
    float rgb[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parsed.colorComponents; ++i)
        rgb[i] = parsed.color[i] * 255;
    // The casts drop the fraction: a component of 0.5 becomes 127.5 and then 127.
    uint32_t red = (uint32_t)rgb[0], green = (uint32_t)rgb[1], blue = (uint32_t)rgb[2];
    std::string span_style = first_span_style(VTQAnnotationEntryText(page, index, "RC", true));
    // Seven is the length of "color:#"; anything shorter cannot hold a colour.
    if (span_style.size() >= 7) {
        size_t colour = span_style.find("color:#");
        if (colour != std::string::npos) {
            std::string digits = span_style.substr(colour + 7, 6);
            uint64_t value = (uint64_t)hexstr2long(digits.c_str());
            // The digits FF8000 give red 255, green 128 and blue 0.
            red = (uint32_t)((value >> 16) & 0xFF);
            green = (uint32_t)((value >> 8) & 0xFF);
            blue = (uint32_t)(value & 0xFF);
        }
    }
    style.font_color.r = red;
    style.font_color.g = green;
    style.font_color.b = blue;
    style.font_color.a = parsed.colorComponents == 4 ? (uint32_t)(parsed.color[3] * 255) : 0;
    style.font_size = 12;
    style.font_name = style.alt_font_name = style.source_font_name = parsed.fontName;
}

// Appends one paragraph for each FreeText annotation that has both contents and a rectangle. Its
// single line and single span share that rectangle, and objects already in the vector are kept.
void PDFUtils::process_freetext(VTQPDFPage* page, std::vector<nimbra::base::TextObject>& objects)
{
    if (!page || !page->IsValid())
        return;
    float height = page->GetSize().height;
    int count = page->GetAnnotCount();
    for (int i = 0; i < count; ++i) {
        if (VTQAnnotationSubtype(page, i) != "FreeText")
            continue;
        std::string contents = VTQAnnotationEntryText(page, i, "Contents", false);
        if (contents.empty())
            continue;
        nimbra::base::TextSpan span;
        get_freetext_style(page, i, span.style);
        _VTQ_RECT r;
        if (!VTQAnnotationRect(page, i, &r))
            continue;
        // PDF's y axis runs up from the page's bottom, the layout's runs down from the top. On a
        // page 800 high, a top of 700 and a bottom of 680 become 100 and 120, so y0 stays the
        // upper edge.
        Rect rect {r.left, height - r.top, r.right, height - r.bottom};
        span.text = contents;
        // Counted in code points, not bytes.
        span.char_count = (int32_t)utf8_length(contents);
        span.rect = rect;
        nimbra::base::TextLine line;
        line.spans.push_back(span);
        line.rect = rect;
        nimbra::base::TextObject object;
        object.type = nimbra::base::kParagraph;
        object.position = rect;
        object.lines.push_back(line);
        objects.push_back(std::move(object));
    }
}

bool PDFUtils::GetAppearance(VTQBitmap* bitmap, VTQPDFPage* page, int index, AppearanceType type, float scale,
                             int flags)
{
    _VTQ_RECT r;
    if (!bitmap || !page || !VTQAnnotationRect(page, index, &r))
        return false;
    // The /Rect's top-left corner at the origin, y down, then the scale.
    FS_MATRIX matrix;
    // With left 100, top 700 and scale 2, e is -200 and f is 1400: the corner (100, 700) maps to
    // (0, 0), and the point (110, 690), inside the rectangle, to (20, 20).
    matrix.a = scale;
    matrix.b = 0;
    matrix.c = 0;
    matrix.d = -scale;
    matrix.e = -r.left * scale;
    matrix.f = r.top * scale;
    return VTQRenderAnnotationAppearance(bitmap, page, index, TPDFAppearanceModeFromAppearanceType(type), matrix, flags);
}

}  // namespace nimbra::utils
