#pragma once

// Text-encoding conversions of the conversion library. Wide strings hold one code point per
// 32-bit unit (wchar_t is 32 bits on this platform).

#include <cstdint>
#include <string>

namespace nimbra::base {
struct TextSpan;
}

namespace nimbra::utils {

class StringUtils {
public:
    // UTF-8 when the bytes are valid UTF-8, else ISO 8859-1; the result ends before the first NUL.
    static std::string str_to_u8str(const std::string& bytes);
    // Strict conversions; input that is not well formed throws std::range_error.
    static std::string wide_to_utf8(const std::wstring& text);
    static std::wstring utf8_to_wide(const std::string& text);
    // Forgiving: ends before the first NUL and drops every byte that starts no well-formed
    // sequence.
    static std::wstring utf8_to_wide_lossy(const std::string& text);
    // Appends the UTF-8 bytes of one code point in the standard bit layout, without checking it.
    static void append_utf8(std::string& out, uint32_t cp);
    // Empty for a null or unconvertible string. Never touches the process locale.
    static std::string wstr_to_str(const wchar_t* text);
    static std::string utf16_to_utf8(const uint16_t* units, int32_t count);
    static std::string escape_xml_symbols(const std::string& text);
    static std::wstring get_span_wstring(const nimbra::base::TextSpan& span);
};

}  // namespace nimbra::utils
