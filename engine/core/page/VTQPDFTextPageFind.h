#pragma once

#include "core/page/VTQPDFTypes.h"
#include "core/page/VTQTextFold.h"

#include <string>

class VTQPDFTextPage;

enum VTQPDFSearchOptions : int {
    VTQPDFSearchMatchCase = 0x1,
    VTQPDFSearchMatchWholeWord = 0x2,
    // The next search does not skip past the current match, so matches may overlap.
    VTQPDFSearchConsecutive = 0x4,
};

// One text search over one text page, which must outlive it. Matches are character ranges of
// the text page. The text and the pattern are compared as a search reads them (VTQTextFold.h):
// "files" finds "ﬁles", and a match that begins or ends inside a ligature takes in its character.
class VTQPDFTextPageFind {
public:
    VTQPDFTextPageFind() = default;
    ~VTQPDFTextPageFind() = default;
    VTQPDFTextPageFind(const VTQPDFTextPageFind&) = delete;
    VTQPDFTextPageFind& operator=(const VTQPDFTextPageFind&) = delete;

    // A start index below 0 searches forward from the first character or backward from the last.
    int FindStart(VTQPDFTextPage* textPage, const unsigned short* pattern, int options, int startIndex);
    int FindNext(_VTQ_RANGE* range);
    int FindPrev(_VTQ_RANGE* range);

private:
    // Both in units of the text as the search reads it.
    bool matchAt(size_t at, size_t& end) const;
    // The first match that begins in the character range [from, to), forward or backward; -1
    // for none.
    int find(int from, bool forward, _VTQ_RANGE* range);
    const std::u16string& units() const { return m_folded ? m_fold.units : *m_text; }
    int charOf(size_t unit) const { return m_folded ? m_fold.charOf[unit] : (int)unit; }
    size_t firstUnit(int index) const { return m_folded ? (size_t)m_fold.firstUnit[(size_t)index] : (size_t)index; }

    const VTQPDFTextPage* m_page = nullptr;
    const std::u16string* m_text = nullptr;
    VTQSearchText m_fold;
    bool m_folded = false;
    std::u16string m_pattern;
    int m_options = 0;
    int m_start = -1;       // where the first search begins
    int m_current = -1;     // location of the current match, -1 before the first
    int m_currentLength = 0;
    bool m_started = false;
};
