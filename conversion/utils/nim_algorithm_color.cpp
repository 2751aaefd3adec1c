// Colour text and packed colours for the writers, and vector paths as SVG text.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>

#include "conversion/utils/nim_algorithm.h"
#include "conversion/utils/nim_directory.h"
#include "conversion/utils/numeric.h"

namespace nimbra::utils {

using namespace nimbra::base;

namespace {

// Writes at least two digits and does not clamp: 10 gives "0a", 0 gives "00", but 256 gives "100".
// Callers that need exactly two digits must pass values up to 255.
void append_hex(std::string& out, uint32_t value)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value);
    if (text.size() < 2)
        text.insert(text.begin(), '0');
    out += text;
}

// SVG numbers as a default-configured stream writes them (six significant digits), in the
// classic locale whatever the process's locale is.
class SvgWriter {
public:
    // Another locale could write a decimal comma or group digits, and a comma separates numbers in
    // path data.
    SvgWriter() { out.imbue(std::locale::classic()); }

    SvgWriter& operator<<(float value)
    {
        out << value;
        return *this;
    }
    // Integers need their own overload to be written in full; as a float, 1234567 would come out
    // as 1.23457e+06.
    SvgWriter& operator<<(int value)
    {
        out << value;
        return *this;
    }
    SvgWriter& operator<<(const std::string& text)
    {
        out << text;
        return *this;
    }
    SvgWriter& operator<<(const char* text)
    {
        out << text;
        return *this;
    }
    std::string str() const { return out.str(); }

private:
    std::ostringstream out;
};

void write_debug_rect(SvgWriter& svg, const Rect& r)
{
    svg << "  <rect x=\"" << r.x0 << "\" y=\"" << r.y0 << "\" width=\"" << (r.x1 - r.x0) << "\" height=\""
        << (r.y1 - r.y0) << "\" fill=\"none\" stroke=\"red\" stroke-width=\"1\" />\n";
}

// Leaves the svg element open; callers append the closing tag. The view box equals the size, so
// one drawing unit is one output unit.
void write_svg_head(SvgWriter& svg, int width, int height)
{
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\">\n";
}

std::string group_to_svg(const PathGroup& group, bool debug, int width, int height)
{
    SvgWriter svg;
    write_svg_head(svg, width, height);
    for (const auto& path : group.paths) {
        if (debug)
            write_debug_rect(svg, path.rect);
        // Subtracting the group's top left corner moves the drawing to the origin: with the group
        // at x 100, a point at 110 is written as 10.
        svg << NIMAlgorithm::pathobject_to_svg_path(path, false, group.rect.x0, group.rect.y0) << "\n";
    }
    svg << "</svg>";
    return svg.str();
}

}  // namespace

// The alpha argument is ignored, so translucent colours come out at full strength here; the
// overload that takes a background does the blending.
std::string NIMAlgorithm::color_to_hex_string(uint32_t red, uint32_t green, uint32_t blue, uint32_t, bool no_hash)
{
    std::string text = no_hash ? "" : "#";
    append_hex(text, red);
    append_hex(text, green);
    append_hex(text, blue);
    return text;
}

std::string NIMAlgorithm::color_to_hex_string(const Color& color, bool no_hash)
{
    return color_to_hex_string(color.r, color.g, color.b, color.a, no_hash);
}

// Only the foreground's alpha counts, and the result never carries a leading "#", unlike the
// overloads with a no_hash switch.
std::string NIMAlgorithm::color_to_hex_string(const Color& foreground, const Color& background)
{
    return blend_rgba_to_hex(foreground.r, foreground.g, foreground.b, foreground.a, background.r, background.g,
                             background.b);
}

std::string NIMAlgorithm::blend_rgba_to_hex(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha,
                                            uint32_t background_red, uint32_t background_green,
                                            uint32_t background_blue)
{
    // Alpha is clamped first because 255 - alpha is unsigned and would wrap around for larger
    // values.
    alpha = clamp8(alpha);
    const auto blend = [alpha](uint32_t fg, uint32_t bg) {
        // Adding 127 rounds to the nearest integer instead of down. Black over white at alpha 128
        // gives (0 + 255 * 127 + 127) / 255 = 127, written "7f".
        return (clamp8(fg) * alpha + clamp8(bg) * (255 - alpha) + 127) / 255;
    };
    std::string text;
    append_hex(text, blend(red, background_red));
    append_hex(text, blend(green, background_green));
    append_hex(text, blend(blue, background_blue));
    return text;
}

uint32_t NIMAlgorithm::clamp8(uint32_t value)
{
    return std::min(value, 255u);
}

uint32_t NIMAlgorithm::color_to_uint(const Color& color)
{
    // Pure black would read as "no colour" to the spreadsheet writer.
    if (color.r == 0 && color.g == 0 && color.b == 0)
        return 0x010101;
    return color_to_uint(color.r, color.g, color.b);
}

// Components must not exceed 255, or their high bits spill into the neighbouring colour. (255,
// 128, 0) packs to 0xFF8000. Black stays 0 here; only the Color overload replaces it.
uint32_t NIMAlgorithm::color_to_uint(uint32_t red, uint32_t green, uint32_t blue)
{
    return (red << 16) | (green << 8) | blue;
}

// Builds one path element: the commands first, then fill, stroke and fill rule. With absolute set,
// dx and dy are not used and coordinates pass through unchanged.
std::string NIMAlgorithm::pathobject_to_svg_path(const PathObject& path, bool absolute, float dx, float dy)
{
    SvgWriter svg;
    const auto x = [&](float v) { return absolute ? v : v - dx; };
    const auto y = [&](float v) { return absolute ? v : v - dy; };
    svg << "<path d=\"";
    for (const auto& command : path.commands) {
        const auto& v = command.values;
        switch (command.kind) {
        case kMoveTo:
        case kLineTo:
            // The size test guards the indexing: a move or line needs two values and a curve six.
            // A shorter command is left out and the path goes on with the next one; surplus values
            // are ignored.
            if (v.size() >= 2)
                svg << (command.kind == kMoveTo ? "M " : "L ") << x(v[0]) << " " << y(v[1]) << " ";
            break;
        case kCurveTo:
            if (v.size() >= 6)
                svg << "C " << x(v[0]) << " " << y(v[1]) << ", " << x(v[2]) << " " << y(v[3]) << ", " << x(v[4])
                    << " " << y(v[5]) << " ";
            break;
        case kClosePath:
            svg << "Z ";
            break;
        default:
            break;
        }
    }
    svg << "\" ";
    if (path.fill_enabled)
        svg << "fill=\"" << color_to_hex_string(path.fill_color, false) << "\" ";
    else
        svg << "fill=\"none\" ";
    if (path.stroke_enabled) {
        svg << "stroke=\"" << color_to_hex_string(path.stroke_color, false) << "\" stroke-width=\"";
        // A stroke that is enabled without a positive width is drawn at width 1, so it stays
        // visible.
        if (path.stroke_width > 0)
            svg << path.stroke_width;
        else
            svg << 1;
        svg << "\" ";
    } else {
        svg << "stroke=\"none\" ";
    }
    svg << "fill-rule=\"" << (path.even_odd ? "evenodd" : "nonzero") << "\"/>";
    return svg.str();
}

std::string NIMAlgorithm::wrap_path_objects_to_svg(const std::vector<PathObject>& paths, bool debug, int width,
                                                   int height)
{
    SvgWriter svg;
    write_svg_head(svg, width, height);
    for (const auto& path : paths) {
        if (debug)
            write_debug_rect(svg, path.rect);
        // Paths keep their own coordinates here, whereas a group is shifted to its corner, so
        // width and height must cover the area measured from the origin.
        svg << "  " << pathobject_to_svg_path(path, true, 0, 0) << "\n";
    }
    svg << "</svg>";
    return svg.str();
}

std::string NIMAlgorithm::wrap_path_group_to_svg(const PathGroup& group, bool debug, int width, int height)
{
    return group_to_svg(group, debug, width, height);
}

bool NIMAlgorithm::save_pathobject_to_svg(const PathGroup& group, const std::string& path)
{
    // The fraction is cut off: a group 10.9 wide gets a width and view box of 10.
    const int width = int(truncate_to_int32(group.rect.x1 - group.rect.x0));
    const int height = int(truncate_to_int32(group.rect.y1 - group.rect.y0));
    // Binary mode keeps line ends as written on every platform, and an existing file is replaced.
    std::ofstream file(NimDirectory::u8str_to_path(path), std::ios::binary | std::ios::trunc);
    file << group_to_svg(group, false, width, height);
    return true;
}

}  // namespace nimbra::utils
