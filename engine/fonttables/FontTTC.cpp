/*
 * Sorts font programs by their first four bytes and turns a collection into one self-contained
 * sfnt program per face. The constructor does the cutting: it reads the face offsets, then has
 * GetOTFData copy each face's tables behind a rewritten directory, filling three parallel vectors
 * indexed by face number. The static queries work on the caller's bytes directly and build no
 * object. The search for a character goes from the offsets list to a face's 'cmap' position and
 * then to a lookup there. FreeType is used just for the display name.
 */
#include "fonttables/FontTTC.h"

#include "fonttables/Font_Cmap.h"
#include "fonttables/Font_OTF.h"
#include "fonttables/SFNT.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

namespace {

// Lower limit both for a whole input and for the span of one face; past it, the fixed header reads
// up to byte 11 need no check of their own.
constexpr size_t kMinProgram = 32;

bool isTrueTypeTag(const unsigned char* p) { return p[0] == 0 && p[1] == 1 && p[2] == 0 && p[3] == 0; }
bool isCffTag(const unsigned char* p) { return std::memcmp(p, "OTTO", 4) == 0; }
bool isCollectionTag(const unsigned char* p) { return std::memcmp(p, "ttcf", 4) == 0; }

// Rounds up to a multiple of 4: 13 becomes 16, 12 stays 12.
size_t padded(size_t n) { return (n + 3) & ~size_t(3); }

// Cuts the face whose directory is at faceOffset out of the collection as a standalone program:
// the face's offset table, a directory pointing at the tables laid one after the other, each
// starting on a 4-byte boundary as sfnt requires (the padding does not change a table's
// checksum), and the tables' bytes. Null when the span is too short, the face is no sfnt
// program, or its directory or a table reaches past the data.
std::unique_ptr<unsigned char[]> GetOTFData(const unsigned char* data, size_t dataSize, uint32_t faceOffset,
                                            uint32_t& size, FontTTC::FontTTCType& type) {
    // On entry size is the face's span, tested here and nowhere else; table reads are bounded by
    // dataSize, since a face's tables may lie anywhere in the collection. On success size becomes
    // the new program's length.
    if (size < kMinProgram || uint64_t(faceOffset) + 12 > dataSize) return nullptr;
    const unsigned char* face = data + faceOffset;
    if (!isTrueTypeTag(face) && !isCffTag(face)) return nullptr;
    const uint16_t numTables = SFNT::uchar2touint16(face + 4);
    const uint64_t directoryEnd = uint64_t(faceOffset) + 12 + 16ull * numTables;
    if (directoryEnd > dataSize) return nullptr;

    // First pass: checks each table's range and adds up the output size with the same padding the
    // copying pass uses, so the two must change together. With two tables of 5 and 8 bytes the
    // directory ends at 44, the tables start at 44 and 52, and the total is 60.
    uint64_t total = 12 + 16ull * numTables;
    for (uint16_t i = 0; i < numTables; ++i) {
        const unsigned char* record = face + 12 + 16 * i;
        const uint32_t offset = uchar4touint32(record + 8);
        const uint32_t length = uchar4touint32(record + 12);
        if (uint64_t(offset) + length > dataSize) return nullptr;
        total = padded(total) + length;
    }
    // Records may point at the same bytes and each gets its own copy, so the sum can outgrow the
    // input and the 32-bit offsets.
    if (total > UINT32_MAX) return nullptr;

    auto out = std::make_unique<unsigned char[]>(total);
    std::memset(out.get(), 0, total);
    std::memcpy(out.get(), face, 12);
    uint64_t at = 12 + 16ull * numTables;
    for (uint16_t i = 0; i < numTables; ++i) {
        const unsigned char* record = face + 12 + 16 * i;
        const uint32_t offset = uchar4touint32(record + 8);
        const uint32_t length = uchar4touint32(record + 12);
        at = padded(at);
        unsigned char* newRecord = out.get() + 12 + 16 * i;
        std::memcpy(newRecord, record, 8);  // tag and checksum as stored
        const uint32_t newOffset = uint32_t(at);
        const unsigned char offsetBytes[4] = {uint8_t(newOffset >> 24), uint8_t(newOffset >> 16), uint8_t(newOffset >> 8),
                                              uint8_t(newOffset)};
        std::memcpy(newRecord + 8, offsetBytes, 4);
        std::memcpy(newRecord + 12, record + 12, 4);
        if (length) std::memcpy(out.get() + at, data + offset, length);
        at += length;
    }
    // Set only on success; after a null return the caller still has the type and size it passed
    // in.
    type = isCffTag(face) ? FontTTC::kOpenTypeCFF : FontTTC::kTrueType;
    size = uint32_t(total);
    return out;
}

// The number of faces of a collection and whether its offsets list fits the data.
bool collectionOffsets(const unsigned char* data, unsigned int size, std::vector<uint32_t>& offsets) {
    offsets.clear();
    if (!data || size < kMinProgram || !isCollectionTag(data)) return false;
    const uint32_t numFonts = uchar4touint32(data + 8);
    // Checks that the list itself fits, not where its offsets point. A count of zero passes and
    // gives an empty list.
    if (12 + 4ull * numFonts > size) return false;
    offsets.reserve(numFonts);
    for (uint32_t j = 0; j < numFonts; ++j) offsets.push_back(uchar4touint32(data + 12 + 4 * j));
    return true;
}

}  // namespace

FontTTC::FontTTCType FontTTC::GetFontType(const unsigned char* data, unsigned int size) {
    // Needs just the tag, so an input under kMinProgram can have a type here and still give no
    // faces in the constructor.
    if (!data || size < 4) return kOther;
    if (isTrueTypeTag(data)) return kTrueType;
    if (isCffTag(data)) return kOpenTypeCFF;
    if (isCollectionTag(data)) return kCollection;
    return kOther;
}

FontTTC::FontTTC(const unsigned char* data, unsigned int size) {
    if (!data || size < kMinProgram) return;
    ttcTag.assign(reinterpret_cast<const char*>(data), 4);
    if (isTrueTypeTag(data) || isCffTag(data)) {
        // A single program is copied whole, without looking at its directory.
        auto copy = std::make_unique<unsigned char[]>(size);
        std::memcpy(copy.get(), data, size);
        subFontData.push_back(std::move(copy));
        subFontSizes.push_back(size);
        subFontTypes.push_back(isCffTag(data) ? kOpenTypeCFF : kTrueType);
        return;
    }
    if (!isCollectionTag(data)) return;

    std::memcpy(&majorVersion, data + 4, 2);
    std::memcpy(&minorVersion, data + 6, 2);
    std::memcpy(&numFonts, data + 8, 4);
    const uint32_t n = uchar4touint32(data + 8);
    // Room for the offsets and the three DSIG fields of a version 2 header, whatever the version.
    if (n == 0 || 24 + 4ull * n >= size) return;
    std::vector<uint32_t> offsets;
    offsets.reserve(n);
    for (uint32_t j = 0; j < n; ++j) {
        uint32_t stored;
        std::memcpy(&stored, data + 12 + 4 * j, 4);
        tableDirectoryOffsets.push_back(stored);
        offsets.push_back(uchar4touint32(data + 12 + 4 * j));
    }

    // Adds to all three vectors even when the cut fails, so that an index stays the face's number
    // in the collection. GetOTFData must run before faceSize and type are stored, because it
    // updates both.
    auto cut = [&](uint32_t offset, uint32_t span) {
        FontTTCType type = kCollection;
        uint32_t faceSize = span;
        subFontData.push_back(GetOTFData(data, size, offset, faceSize, type));
        subFontSizes.push_back(faceSize);
        subFontTypes.push_back(type);
    };
    // A face's span runs to the next listed directory: offsets 100 and 300 give the first face
    // 200.
    for (uint32_t k = 0; k + 1 < n; ++k) cut(offsets[k], offsets[k + 1] - offsets[k]);
    // The last face has no successor, so its span ends at the data's end, or at the version 2
    // signature offset if that lies beyond its directory.
    uint32_t end = size;
    const uint32_t dsigOffset = uchar4touint32(data + 20 + 4 * n);
    if (SFNT::uchar2touint16(data + 4) == 2 && dsigOffset > offsets[n - 1]) end = dsigOffset;
    cut(offsets[n - 1], end - offsets[n - 1]);
}

FontTTC::~FontTTC() = default;

uint32_t FontTTC::GetFontIndexFromData(const unsigned char* data, unsigned int size, unsigned int offset) {
    if (!data || size < kMinProgram || !isCollectionTag(data)) return 0;
    const uint32_t numFonts = uchar4touint32(data + 8);
    // The bound keeps each 4-byte read inside the data, so a cut-off list is searched as far as it
    // goes. With offsets 100, 300 and 500, an offset of 250 gives 1.
    for (uint32_t j = 0; j < numFonts && 16 + 4ull * j < size; ++j)
        if (uchar4touint32(data + 12 + 4 * j) >= offset) return j;
    return 0;
}

std::vector<uint32_t> FontTTC::GetSubFontOffset(const unsigned char* data, unsigned int size) {
    std::vector<uint32_t> offsets;
    // The result can be ignored: the helper clears the list first and fills it only once its
    // checks have passed.
    collectionOffsets(data, size, offsets);
    return offsets;
}

bool FontTTC::FontTTCContainUnicode(const unsigned char* data, unsigned int size, unsigned short code, int& faceIndex) {
    std::vector<uint32_t> offsets;
    if (!collectionOffsets(data, size, offsets)) return false;
    for (size_t k = 0; k < offsets.size(); ++k) {
        unsigned int cmapOffset = 0;
        // The order matters: cmapOffset is meaningful only after the first call succeeds.
        // faceIndex is left alone if no face matches.
        if (GetCmapoffset(data, offsets[k], cmapOffset, size) && CmapContainUnicode(data, code, cmapOffset, size)) {
            faceIndex = int(k);
            return true;
        }
    }
    return false;
}

bool GetCmapoffset(const unsigned char* data, unsigned int faceOffset, unsigned int& cmapOffset, unsigned int size) {
    if (!data || faceOffset >= size) return false;
    Font_OTF face;
    // Reading starts at the face's directory, but the offsets found in it are not relative to that
    // point, hence the check against the full size below.
    face.Read_otf(data + faceOffset, size - faceOffset);
    unsigned index = 0;
    if (!face.Found_Table(index, "cmap")) return false;
    const Font_table& cmap = face.tables()[index];
    // Offsets in a collection count from the start of the collection.
    if (uint64_t(cmap.offset) + cmap.length > size) return false;
    cmapOffset = cmap.offset;
    return true;
}

bool CmapContainUnicode(const unsigned char* data, unsigned short code, unsigned int cmapOffset, unsigned int size) {
    if (!data || cmapOffset >= size) return false;
    Font_Cmap cmap;
    // The readers get everything from the table's start to the end of the data, not the length in
    // its directory record.
    const size_t length = size - cmapOffset;
    return cmap.Read(data + cmapOffset, length) && cmap.ContainUnicode(data + cmapOffset, length, code);
}

std::string GettrueFontNameFromData(const unsigned char* data, unsigned int size) {
    if (!data || size == 0) return {};
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) return {};
    std::string name;
    FT_Face face = nullptr;
    if (!FT_New_Memory_Face(library, data, FT_Long(size), 0, &face)) {
        if (face->family_name && *face->family_name) {
            // Copied into the string because the face owns its names and they go with
            // FT_Done_Face.
            name = face->family_name;
            if (face->style_name && *face->style_name) name += std::string("-") + face->style_name;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return name;
}
