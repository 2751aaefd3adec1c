#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The process-wide tables of the CFF format (Adobe Technical Note 5176) and of Type 2
// charstrings (Technical Note 5177): standard strings, predefined charsets and encodings, and
// the operator tables that drive both the DICT decoders and the DICT compilers. Each is built
// once, on first use, and only read afterwards, so fonts may be read on several threads.

using CFFOperatorRow = std::vector<std::string>;
using CFFOperatorTable = std::vector<CFFOperatorRow>;
// (opcode, -1) for a one-byte operator, (12, second byte) for an escaped one.
using CFFOperatorKey = std::pair<int32_t, int32_t>;
// The rest of a row after its opcode: the name, the argument kinds and the default text.
using CFFOperatorDict = std::map<CFFOperatorKey, std::vector<std::string>>;

// The 391 standard strings, SIDs 0 to 390.
const std::vector<std::string>& cffStandardStrings();
// The predefined charsets (ISOAdobe, Expert, ExpertSubset) as glyph names.
const std::vector<std::string>& cffISOAdobeStrings();
const std::vector<std::string>& cffIExpertStrings();
const std::vector<std::string>& cffExpertSubsetStrings();
// The predefined encodings: the glyph name of each code 0 to 255, ".notdef" for none.
const std::vector<std::string>& StandardEncoding();
const std::vector<std::string>& ExpertEncoding();
// The SID of the Standard Encoding's glyph name of each code, 0 for a code without a glyph.
const uint16_t* cffStandardEncodingSIDs();

// The Top DICT (and Font DICT) and Private DICT operator tables, and the Type 2 operators.
const CFFOperatorTable& TopDictOperator();
const CFFOperatorTable& PrivateDictOperator();
const CFFOperatorTable& t2Operators();

// A table as a map from opcode key to the rest of its row.
CFFOperatorDict buildOperatorDict(const CFFOperatorTable& table);
// The same maps, built once per table.
const CFFOperatorDict& topDictOperatorDict();
const CFFOperatorDict& privateDictOperatorDict();
const CFFOperatorDict& t2OperatorDict();
