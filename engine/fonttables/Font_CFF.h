#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <vector>

// The 'CFF ' table of the older sfnt subsetter: read from the source program, cut down to the
// new glyphs (glyph 0 the source's .notdef, then the kept glyphs in order) and written anew.
// Only the subrs the kept glyphs reach stay, renumbered in their callers: the global ones, and
// the local ones of each kept Font DICT, numbered within their own Subrs. A CID-keyed Font DICT
// whose glyph reaches a local subr through a global one keeps the numbering of its local Subrs,
// as that operand serves every Font DICT: the subrs no kept glyph reaches are left a bare return.
// Where a call's number is computed rather than written, every subr stays. The
// Encoding is dropped (the font is reached through its character map). A CID-keyed font keeps
// only the Font DICTs its glyphs use; its charset gives each new glyph its own id as CID, while
// a font with one Private DICT keeps the source names.

// One DICT entry: the operands as encoded in the source, and the operator (12 x as 1200 + x).
struct CFF_Dict {
    std::vector<uint8_t> operands;
    uint16_t op = 0;
};

// An INDEX of the source: where each element lies in the CFF data.
struct CFF_Index {
    uint32_t position = 0;   // of the INDEX itself
    uint32_t totalSize = 0;  // bytes the INDEX takes
    std::vector<std::pair<uint32_t, uint32_t>> elements;  // offset in the CFF data, length
};

class Font_CFF {
public:
    // Reads the table's length bytes at data for a program of numGlyphs glyphs; false when it
    // is of a form not cut here or reaches past its end.
    bool Read_Font_CFF(const unsigned char* data, unsigned length, unsigned numGlyphs);
    // The glyphs that the seac accents of the given glyphs are built of (base and accent), for
    // a font with one Private DICT; false when a charstring cannot be followed.
    bool Get_SeacGlyphs(const std::vector<uint32_t>& glyphs, std::vector<uint32_t>& parts) const;
    // Builds the new table for the glyphs (source ids; new glyph 0 is the source's glyph 0 and
    // is not in the list). False when it cannot be built.
    bool Update_Font_CFF(const std::vector<uint32_t>& glyphs);
    uint32_t Get_size() const { return uint32_t(m_out.size()); }
    void Write_Font_CFF(std::stringstream& out) const;
    const std::vector<uint8_t>& bytes() const { return m_out; }
    // Whether the font is CID-keyed (its glyphs are named by CIDs through Font DICTs).
    bool cidKeyed() const { return m_cid; }
    bool isCID() const { return m_cid; }

private:
    bool readCharset(unsigned numGlyphs);
    bool readFDSelect(unsigned numGlyphs);

    const unsigned char* m_data = nullptr;
    uint32_t m_length = 0;
    bool m_cid = false;
    uint32_t m_headerSize = 4;
    CFF_Index m_name, m_topIndex, m_strings, m_globalSubrs, m_charStrings, m_fdArray;
    std::vector<CFF_Dict> m_top;
    std::vector<uint16_t> m_sids;  // by source glyph: SID (or CID)
    std::vector<uint8_t> m_fdOf;   // by source glyph: its Font DICT (CID-keyed)
    uint8_t m_fdSelectFormat = 0;
    uint32_t m_privateSize = 0, m_privateOffset = 0;
    std::vector<uint8_t> m_out;
};

// DICT data as entries; false when it is malformed or runs past its length.
bool GetCFF_Dict(const unsigned char* p, unsigned length, std::vector<CFF_Dict>& entries);
// The integer value of an entry's operand at index; false when there is none or it is a real.
bool Getdictnum(const CFF_Dict& entry, size_t index, int& value);
// The Type 2 bias of a subr INDEX of count elements.
int Get_subr_bias(unsigned count);
