#pragma once

// Reading UTF-8 that may not be valid, as text from a PDF may not be.

#include <string>

namespace nimbra::writers {

// The code point starting at `i`, moving `i` past it; U+FFFD, moving one byte, for a byte that
// does not start a valid sequence (overlong forms, surrogates and values above U+10FFFF too).
char32_t next_code_point(const std::string& text, size_t& i);
// The text with every invalid byte replaced by U+FFFD.
std::string valid_utf8(const std::string& text);

}  // namespace nimbra::writers
