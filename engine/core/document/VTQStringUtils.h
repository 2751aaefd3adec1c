#pragma once

#include <string>

typedef struct pdf_obj pdf_obj;

// Encoding conversions. Each returns the number of units of the result and copies it into
// `dest` only when `dest` is not null; none writes a terminator or checks the destination's
// size: call once with null to learn the size, then with a buffer of at least that many units.
long ASCLLToWideString(const char* src, unsigned int unused, wchar_t* dest);
long UTF8ToWideString(const char* src, unsigned int unused, wchar_t* dest);
long UTF16LEToWideString(const unsigned short* src, unsigned int lengthInBytes, wchar_t* dest);
long UTF16BEToWideString(const unsigned short* src, unsigned int lengthInBytes, wchar_t* dest);
long WideStringToASCLL(const wchar_t* src, unsigned int count, char* dest);
long WideStringToUTF8(const wchar_t* src, unsigned int count, char* dest);
// UTF-16LE followed by two zero bytes, which are part of the count and of the copy.
long WideStringToUTF16LE(const wchar_t* src, unsigned int count, char* dest);

// The object at a slash-separated key path ("PieceInfo/ADBE_CompoundType/DocSettings") below a
// dictionary, references followed; null when the path leads nowhere. Owned by the document.
const pdf_obj* TPDFGetObjectForPath(const pdf_obj* dict, const char* path);
pdf_obj* TPDFGetMutableObjectForPath(pdf_obj* dict, const char* path);

// A re-entrant strsep: the token at the cursor, ended by any delimiter (which becomes NUL).
char* vtq_strsep(char** cursor, const char* delimiters);

// 32 lower-case hexadecimal characters of 16 bytes.
std::string VTQCryptToBase16(const unsigned char* digest);
// MD5 of the data, lower-case and upper-case hexadecimal.
std::string VTQGenerateMD5Base16(const unsigned char* data, unsigned int length);
std::string VTQGenerateMD5Base16_v2(const void* data, unsigned long length);
// ASCIIHex decoding as PDF defines it: white space skipped, ">" ends, an odd last digit gets a 0.
std::string VTQCFXByteStringHexDecode(const std::string& text);

// Reads a whole file into a malloc'd buffer that the caller frees. False (with a message on
// standard error) when the file cannot be opened, measured, allocated or read in full.
bool GetFileContent(std::string path, void** out, unsigned long& size);
