#pragma once

#include <QRectF>

#include <cstdint>
#include <memory>
#include <vector>

struct VTQPDFCompareResults;

// One difference: 1 delete, 2 insert, 3 replace, 4 change (images and drawings only). Bounds are
// in page space, origin at the lower left; an index of -1 means the page has no counterpart.
struct TPDFCompareResult {
    enum Type : int { Delete = 1, Insert = 2, Replace = 3, Change = 4 };
    int type = 0;
    int oldPageIndex = -1;
    int newPageIndex = -1;
    QRectF oldBounds;
    QRectF newBounds;
};

// A copy of the results of one page comparison.
class TPDFCompareResults {
public:
    explicit TPDFCompareResults(const VTQPDFCompareResults& results);
    ~TPDFCompareResults();
    TPDFCompareResults(const TPDFCompareResults&) = delete;
    TPDFCompareResults& operator=(const TPDFCompareResults&) = delete;

    // Last-found first.
    std::vector<TPDFCompareResult> textResults() const;
    // In the order found.
    std::vector<TPDFCompareResult> imageResults() const;
    // The drawings' differences (paths of the content and the annotations over it), in the
    // order found.
    std::vector<TPDFCompareResult> drawingResults() const;
    int64_t deleteCount() const;
    int64_t insertCount() const;
    int64_t replaceCount() const;

private:
    std::unique_ptr<VTQPDFCompareResults> m_results;
};
