#pragma once

// Text that XML 1.0 can hold, for every writer of an XML format (Word, PowerPoint, Excel,
// HTML). Text from a PDF may carry C0 control characters (a backspace for a kerning trick, a
// vertical tab from a broken ToUnicode map) that XML forbids even as character references;
// readers such as openpyxl and xmllint reject the whole part for one of them.

#include <cstddef>
#include <string>

namespace nimbra::writers {

// Drops control characters other than tab, line feed and carriage return, U+FFFE and U+FFFF,
// surrogates and malformed UTF-8 (byte by byte); every dropped byte is counted for the
// conversion.
std::string xml_safe(const std::string& text);

// The bytes xml_safe dropped since the last reset. One conversion runs at a time: the
// front door resets the count when a conversion starts and reports it once when it ends.
size_t dropped_xml_characters();
void reset_dropped_xml_characters();
// One warning line naming the count, when anything was dropped.
void report_dropped_xml_characters();

}  // namespace nimbra::writers
