/*
 * Filters text down to what XML 1.0 allows and keeps a running count of the bytes left out, which
 * is read, cleared or logged through the functions at the end.
 */
#include "conversion/writers/common/xml_text.h"

#include <atomic>

#include "conversion/utils/nim_logger.h"

namespace nimbra::writers {

namespace {

// Shared by the whole process; atomic so that xml_safe may add to it from several threads.
std::atomic<size_t> g_dropped{0};

}  // namespace

std::string xml_safe(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    size_t dropped = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            if (c >= 0x20 || c == 0x09 || c == 0x0A || c == 0x0D)
                out += static_cast<char>(c);
            else
                ++dropped;
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned code = 0;
        // The ranges leave out C0, C1 and F5 upwards, which start no valid sequence; they and
        // stray continuation bytes keep length 0 and so fail below.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        }
        bool valid = length != 0 && i + length <= n;
        for (size_t k = 1; valid && k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (s[i + k] & 0x3F);
        }
        if (valid) {
            const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
            const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
            const bool nonCharacter = code == 0xFFFE || code == 0xFFFF;
            // ED A0 80 decodes to the surrogate 0xD800, so ED is dropped here and A0 and 80 on the
            // next two turns, three bytes in the count.
            valid = !overlong && !surrogate && !nonCharacter && code <= 0x10FFFF;
        }
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            ++dropped;
            ++i;  // drop the lead byte; its continuation bytes are dropped one by one after it
        }
    }
    if (dropped)
        g_dropped += dropped;
    return out;
}

size_t dropped_xml_characters() { return g_dropped; }

void reset_dropped_xml_characters() { g_dropped = 0; }

void report_dropped_xml_characters()
{
    // Reading and clearing in one step keeps a byte counted in between from being lost.
    const size_t dropped = g_dropped.exchange(0);
    if (dropped)
        NIMLogger::warning() << "TPDFConversion\t" << std::to_string(dropped)
                             << " bytes XML cannot hold (control characters, malformed UTF-8) were dropped.";
}

}  // namespace nimbra::writers
