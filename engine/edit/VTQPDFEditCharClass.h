#pragma once

#include <cstdint>

// The character classes that decide where a line of edited text may break and where
// justification may put extra space. Every test takes a UTF-16 code unit.
namespace VTQPDFEditCharClass {

bool IsLatin(uint16_t c);
bool IsDigit(uint16_t c);
bool IsPunctuation(uint16_t c);
bool IsOpenPunctuation(uint16_t c);
bool IsConnective(uint16_t c);
bool IsPrefixSymbol(uint16_t c);
bool IsCJK(uint16_t c);
// U+0020 and U+3000 only.
bool IsNarrowSpace(uint16_t c);
// Tab, no-break space and the wide Unicode spaces too.
bool IsSpace(uint16_t c);

// May a line break, or extra space go, between prev and cur? Line breaking counts the wide set
// of spaces, justification only the two narrow ones.
bool NeedDivision(uint16_t prev, uint16_t cur, bool wideSpaces);

}  // namespace VTQPDFEditCharClass
