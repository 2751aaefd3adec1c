#pragma once

#include "core/page/VTQPDFTypes.h"

#include <string>

class VTQPDFTextPage;

enum VTQPDFSearchOptions : int {
    VTQPDFSearchMatchCase = 0x1,
    VTQPDFSearchMatchWholeWord = 0x2,
    // The next search does not skip past the current match, so matches may overlap.
    VTQPDFSearchConsecutive = 0x4,
};

// One text search over one text page, which must outlive it. Matches are character ranges of
// the text page.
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
    bool matchAt(size_t at, size_t& length) const;

    const VTQPDFTextPage* m_page = nullptr;
    std::u16string m_pattern;
    int m_options = 0;
    int m_start = -1;       // where the first search begins
    int m_current = -1;     // location of the current match, -1 before the first
    int m_currentLength = 0;
    bool m_started = false;
};
