#pragma once

#include "edit/VTQPDFEditTextRun.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A gap between two glyphs of a line this many ems wide is a tab's, not a word space's.
constexpr float kVTQEditTabGap = 1.5f;

// One laid-out row of a section: a range of the section's characters and its runs.
struct VTQPDFEditTextLine {
    int32_t first_char = 0;  // -1 after an edit the start cannot follow, until layout
    int32_t last_char = -1;
    float ascent = 0;
    float descent = 0;
    float width = 0;
    int16_t rotation = 0;
    VTQEditMatrix matrix;
    float font_size = 1.0f;
    VTQPDFEditCharPlace place;
    _VTQ_POINT origin;
    std::vector<VTQPDFEditTextRun> runs;

    _VTQ_RECT GetFrame() const;
    void SetDeviation(float dx, float dy);
    void UpdateCharPlace(VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharPlace GetBeginCharPlace() const;
    VTQPDFEditCharPlace GetEndCharPlace() const;
    VTQPDFEditCharPlace GetPrevCharPlace(VTQPDFEditCharPlace place) const;
    VTQPDFEditCharPlace GetNextCharPlace(VTQPDFEditCharPlace place) const;
    void AddRun(const VTQPDFEditTextRun& run) { runs.push_back(run); }
    // The index must be below the run count.
    const VTQPDFEditTextRun& GetRun(int32_t index) const { return runs[(size_t)index]; }
    VTQPDFEditTextRun& GetRun(int32_t index) { return runs[(size_t)index]; }
    void SortRuns();

private:
    int32_t findRun(int32_t charIndex) const;
    // The run holding the place's character, else the place's own run.
    int32_t runHolding(const VTQPDFEditCharPlace& place) const;
    VTQPDFEditCharPlace emptyPlace() const { return {place.section_index, place.line_index, 0, -1}; }
};
