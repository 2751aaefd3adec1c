/*
 * Measures and moves a line of text and steps character places through its runs. Stepping finds
 * the run by character index, since the run_index in a place may be out of date, and falls back on
 * the stored one. The search needs runs ordered by character index without overlaps.
 */
#include "edit/VTQPDFEditTextLine.h"

#include <algorithm>

_VTQ_RECT VTQPDFEditTextLine::GetFrame() const
{
    if (runs.empty())
        return {};
    const VTQPDFEditTextRun& first = runs.front();
    // Descent is added to the baseline, so it is negative below it: y 100 with descent -3 and
    // ascent 9 spans 97 to 109.
    _VTQ_RECT frame{origin.x, origin.y + first.descent, origin.x + width, origin.y + first.ascent};
    if (rotation == 0) {
        for (const VTQPDFEditTextRun& run : runs)
            VTQEditRect::unite(frame, {run.origin.x, run.origin.y + run.descent, run.origin.x + run.width, run.origin.y + run.ascent});
        return frame;
    }
    // A rotated line is measured along its own direction.
    float minDescent = 0, maxAscent = 0, sum = 0;
    for (const VTQPDFEditTextRun& run : runs) {
        minDescent = std::min(minDescent, run.descent);
        maxAscent = std::max(maxAscent, run.ascent);
        sum += run.width;
    }
    return {origin.x, origin.y + minDescent, origin.x + std::max(sum, width), origin.y + maxAscent};
}

void VTQPDFEditTextLine::SetDeviation(float dx, float dy)
{
    origin.x += dx;
    origin.y += dy;
    // Runs keep origins of their own, so they must move with the line.
    for (VTQPDFEditTextRun& run : runs) {
        run.origin.x += dx;
        run.origin.y += dy;
    }
}

int32_t VTQPDFEditTextLine::findRun(int32_t charIndex) const
{
    // With runs holding 0 to 4 and 5 to 9, index 7 passes run 0 and gives 1. An empty line gives
    // -1.
    int32_t lo = 0, hi = (int32_t)runs.size() - 1;
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        const VTQPDFEditTextRun& run = runs[(size_t)mid];
        if (charIndex < run.first_char)
            hi = mid - 1;
        else if (charIndex > run.last_char)
            lo = mid + 1;
        else
            return mid;
    }
    return -1;
}

void VTQPDFEditTextLine::UpdateCharPlace(VTQPDFEditCharPlace& p) const
{
    int32_t run = findRun(p.char_index);
    if (run >= 0)
        p.run_index = run;
}

int32_t VTQPDFEditTextLine::runHolding(const VTQPDFEditCharPlace& p) const
{
    int32_t h = findRun(p.char_index);
    return h < 0 ? p.run_index : h;
}

VTQPDFEditCharPlace VTQPDFEditTextLine::GetBeginCharPlace() const
{
    return runs.empty() ? emptyPlace() : runs.front().GetBeginCharPlace();
}

VTQPDFEditCharPlace VTQPDFEditTextLine::GetEndCharPlace() const
{
    return runs.empty() ? emptyPlace() : runs.back().GetEndCharPlace();
}

VTQPDFEditCharPlace VTQPDFEditTextLine::GetPrevCharPlace(VTQPDFEditCharPlace p) const
{
    // Also catches a line without runs, and makes the stored index a valid fallback for
    // runHolding.
    if (p.run_index < 0 || p.run_index >= (int32_t)runs.size())
        return p.run_index < 0 ? GetBeginCharPlace() : GetEndCharPlace();
    const int32_t h = runHolding(p);
    const VTQPDFEditTextRun& run = runs[(size_t)h];
    p.run_index = h;
    if (run.first_char < p.char_index)
        return run.GetPrevCharPlace(p);
    // At a run's first character the step leads to the end of the run before; in the first run the
    // place stays.
    if (h > 0)
        return runs[(size_t)h - 1].GetEndCharPlace();
    return p;
}

VTQPDFEditCharPlace VTQPDFEditTextLine::GetNextCharPlace(VTQPDFEditCharPlace p) const
{
    if (p.run_index < 0 || p.run_index >= (int32_t)runs.size())
        return p.run_index < 0 ? GetBeginCharPlace() : GetEndCharPlace();
    const int32_t h = runHolding(p);
    const VTQPDFEditTextRun& run = runs[(size_t)h];
    if (p.char_index < run.last_char) {
        p.run_index = h;
        return run.GetNextCharPlace(p);
    }
    // From a run's last character on, the next run begins; in the last run the place is returned
    // unchanged.
    if (h + 1 < (int32_t)runs.size())
        return runs[(size_t)h + 1].GetBeginCharPlace();
    return p;
}

void VTQPDFEditTextLine::SortRuns()
{
    // Moves runs to new positions, so a run_index taken earlier may name another run. Runs with
    // equal x may come out in either order.
    std::sort(runs.begin(), runs.end(), [](const VTQPDFEditTextRun& a, const VTQPDFEditTextRun& b) { return a.origin.x < b.origin.x; });
}
