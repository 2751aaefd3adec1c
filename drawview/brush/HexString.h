#pragma once

#include <QString>

#include <cstdint>

namespace zqdraw::hex {

// Text stored as hexadecimal digits: each UTF-16 unit as its uppercase digits without leading
// zeros, padded to two digits. Units below 0x100 therefore take two digits each.
QString hexString(const QString& text);
// Decodes pairs of digits from the start; an odd last digit is ignored.
QString baseString(const QString& hex);
int64_t valueWithHexString(const QString& hex);
QString hexStringWithValue(int64_t value);
int64_t valueWithHexChar(const QString& digit);
QString hexCharWithValue(int64_t value);

}  // namespace zqdraw::hex
