#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Font programs as bytes: what kind they are, and for a TrueType collection one standalone sfnt
// program per face (PDF cannot embed a collection), which face starts at an offset and which
// face maps a character. Every reader is bounded by the size it is given.
class FontTTC {
public:
    enum FontTTCType {
        kTrueType = 0,     // sfnt version 00 01 00 00
        kOpenTypeCFF = 1,  // "OTTO"
        kCollection = 2,   // "ttcf"; also a face of a collection that could not be cut out
        kOther = 3,
    };

    // Copies what it keeps; the caller's bytes are not needed afterwards.
    FontTTC(const unsigned char* data, unsigned int size);
    ~FontTTC();
    FontTTC(const FontTTC&) = delete;
    FontTTC& operator=(const FontTTC&) = delete;

    // The number of faces, those that could not be cut out included; 0 for a refused program.
    unsigned int GetFontCount() const { return unsigned(subFontData.size()); }
    // Face i's standalone program (null when it could not be cut out), its size and its kind.
    const unsigned char* GetSubFontData(unsigned int i) const { return i < subFontData.size() ? subFontData[i].get() : nullptr; }
    unsigned int GetSubFontSize(unsigned int i) const { return i < subFontSizes.size() ? subFontSizes[i] : 0; }
    FontTTCType GetSubFontType(unsigned int i) const { return i < subFontTypes.size() ? subFontTypes[i] : kOther; }

    static FontTTCType GetFontType(const unsigned char* data, unsigned int size);
    // The index of the first face whose table directory lies at or after offset; 0 when none
    // does or the data is not a collection.
    static uint32_t GetFontIndexFromData(const unsigned char* data, unsigned int size, unsigned int offset);
    // The table-directory offsets of a collection; empty for anything else.
    static std::vector<uint32_t> GetSubFontOffset(const unsigned char* data, unsigned int size);
    // Whether some face of a collection maps code; faceIndex becomes the first such face.
    static bool FontTTCContainUnicode(const unsigned char* data, unsigned int size, unsigned short code, int& faceIndex);

    std::string ttcTag;            // the first four bytes; empty for a refused program
    uint16_t majorVersion = 0;     // collection header fields, as stored (not byte-swapped)
    uint16_t minorVersion = 0;
    uint32_t numFonts = 0;
    std::vector<uint32_t> tableDirectoryOffsets;  // as stored
    std::vector<std::unique_ptr<unsigned char[]>> subFontData;
    std::vector<uint32_t> subFontSizes;  // for a face not cut out: the span that was tried
    std::vector<FontTTCType> subFontTypes;
};

// The offset of the 'cmap' table of the face whose directory is at faceOffset (counted from the
// start of data); false when the face has none or its directory or table lies past size.
bool GetCmapoffset(const unsigned char* data, unsigned int faceOffset, unsigned int& cmapOffset, unsigned int size);
// Whether the 'cmap' table at cmapOffset covers code.
bool CmapContainUnicode(const unsigned char* data, unsigned short code, unsigned int cmapOffset, unsigned int size);
// The display name of the program's first face: family, or family "-" style; empty when
// FreeType cannot open it or it has no family name.
std::string GettrueFontNameFromData(const unsigned char* data, unsigned int size);
