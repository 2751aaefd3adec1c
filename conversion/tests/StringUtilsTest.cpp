/*
 * Pins down the string conversions between bytes, UTF-8, wide text and UTF-16, together with XML
 * escaping and the text of a span. The functions differ in how they meet bad input: some throw
 * std::range_error, some return an empty string and some substitute characters. Callers may rely
 * on these differences, so a change to one function should not borrow the policy of another.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>

#include "conversion/base/result_type.h"
#include "conversion/utils/string_utils.h"

using nimbra::utils::StringUtils;

namespace {

TEST(StringUtilsTest, BytesToUtf8)
{
    // The literal is split because B is a hex digit and would otherwise join the \xE9 escape. Byte
    // E9 is not valid UTF-8 here, so it is read as Latin-1 and becomes C3 A9.
    EXPECT_EQ(StringUtils::str_to_u8str("A\xE9" "B"), "A\xC3\xA9" "B");
    EXPECT_EQ(StringUtils::str_to_u8str("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(StringUtils::str_to_u8str(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(StringUtils::str_to_u8str("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xC2\x80");  // an encoded surrogate is not UTF-8
}

TEST(StringUtilsTest, WideConversionsAreStrict)
{
    // The byte order mark is kept as a character, not stripped.
    EXPECT_EQ(StringUtils::utf8_to_wide("\xEF\xBB\xBFx"), std::wstring(L"\uFEFFx"));
    EXPECT_EQ(StringUtils::wide_to_utf8(std::wstring(1, wchar_t(0x1F600))), "\xF0\x9F\x98\x80");
    // In turn: a cut-off sequence, an overlong slash, a surrogate, a value above 10FFFF and a lone
    // continuation byte.
    for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"})
        EXPECT_THROW(StringUtils::utf8_to_wide(bad), std::range_error) << bad;
    EXPECT_THROW(StringUtils::wide_to_utf8(std::wstring(1, wchar_t(0xD800))), std::range_error);
    EXPECT_THROW(StringUtils::wide_to_utf8(std::wstring(1, wchar_t(0x110000))), std::range_error);
}

TEST(StringUtilsTest, ZeroTerminatedWideText)
{
    EXPECT_EQ(StringUtils::wstr_to_str(nullptr), "");
    EXPECT_EQ(StringUtils::wstr_to_str(L""), "");
    EXPECT_EQ(StringUtils::wstr_to_str(L"Zo\u00EB \u5317\u4EAC"), "Zo\xC3\xAB \xE5\x8C\x97\xE4\xBA\xAC");
    const wchar_t surrogate[] = {L'a', wchar_t(0xDC00), 0};
    // One character that cannot be converted empties the whole result, including the valid letter
    // before it.
    EXPECT_EQ(StringUtils::wstr_to_str(surrogate), "");
    // The conversion works under the C locale and leaves the process locale as it was.
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    EXPECT_EQ(StringUtils::wstr_to_str(L"\u00E9"), "\xC3\xA9");
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);
}

TEST(StringUtilsTest, Utf16Units)
{
    // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate without
    // its partner gives one question mark and takes the following unit with it.
    struct Case {
        std::vector<uint16_t> units;
        std::string expected;
    } cases[] = {
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {{0xD83D, 0x0041}, "?"},
        {{0xDC00}, "\xED\xB0\x80"},
        {{0x41, 0xD83D}, "A?"},
        {{0x7FF, 0x800}, "\xDF\xBF\xE0\xA0\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::utf16_to_utf8(c.units.data(), int32_t(c.units.size())), c.expected);
    const uint16_t one = 0x41;
    EXPECT_EQ(StringUtils::utf16_to_utf8(&one, 0), "");
    EXPECT_EQ(StringUtils::utf16_to_utf8(&one, -1), "");
    EXPECT_EQ(StringUtils::utf16_to_utf8(nullptr, 3), "");
}

TEST(StringUtilsTest, XmlEscapes)
{
    EXPECT_EQ(StringUtils::escape_xml_symbols("5 < 6 & 'x' \"y\""), "5 < 6 &amp; &apos;x&apos; &quot;y&quot;");
}

TEST(StringUtilsTest, SpanTextEndsAtNul)
{
    nimbra::base::TextSpan span;
    for (uint32_t u : {uint32_t('a'), uint32_t('b'), 0u, uint32_t('c')}) {
        nimbra::base::Char c;
        c.unicode = u;
        span.chars.push_back(c);
    }
    EXPECT_EQ(StringUtils::get_span_wstring(span), L"ab");
    EXPECT_EQ(StringUtils::get_span_wstring(nimbra::base::TextSpan()), L"");
}

}  // namespace
