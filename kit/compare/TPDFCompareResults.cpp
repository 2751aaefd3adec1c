/*
 * Keeps its own copy of the engine's results for one page comparison and turns the records into
 * kit structures anew on each call, so a caller may change the lists it gets.
 */
#include "compare/TPDFCompareResults.h"

#include "core/compare/VTQPDFCompare.h"

#include <algorithm>

namespace {

// y is the lower edge: left 10, bottom 20, right 110, top 50 gives x 10, y 20, width 100, height
// 30, so QRectF's top() is the bottom on the page.
QRectF bounds(const FS_RECTF& r) { return QRectF(r.left, r.bottom, r.right - r.left, r.top - r.bottom); }

std::vector<TPDFCompareResult> convert(const std::vector<vtqpdfcompareresult::compare_result>& records)
{
    std::vector<TPDFCompareResult> list;
    list.reserve(records.size());
    for (const auto& r : records)
        list.push_back({r.type, r.oldPageIndex, r.newPageIndex, bounds(r.oldRect), bounds(r.newRect)});
    return list;
}

}  // namespace

TPDFCompareResults::TPDFCompareResults(const VTQPDFCompareResults& results)
    : m_results(std::make_unique<VTQPDFCompareResults>(results))
{
}

// Defined here, where VTQPDFCompareResults is complete, as the unique_ptr needs that to delete it.
TPDFCompareResults::~TPDFCompareResults() = default;

std::vector<TPDFCompareResult> TPDFCompareResults::textResults() const
{
    std::vector<TPDFCompareResult> list = convert(m_results->textResults);
    std::reverse(list.begin(), list.end());
    return list;
}

std::vector<TPDFCompareResult> TPDFCompareResults::imageResults() const { return convert(m_results->imageResults); }

std::vector<TPDFCompareResult> TPDFCompareResults::drawingResults() const { return convert(m_results->drawingResults); }

int64_t TPDFCompareResults::deleteCount() const { return m_results->deleteCount; }
int64_t TPDFCompareResults::insertCount() const { return m_results->insertCount; }
int64_t TPDFCompareResults::replaceCount() const { return m_results->replaceCount; }
