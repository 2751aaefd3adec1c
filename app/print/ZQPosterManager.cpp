/*
 * Works out where one poster page is cut into pieces. cutEdges() handles one direction at a time
 * and returns rising edges; neighbouring pieces share a band, so each later piece starts one
 * overlap before the edge of the piece before it. Tile mode takes its sheet area from
 * printableSize(), while split mode needs just the page length and a piece count.
 */
#include "print/ZQPosterManager.h"

#include <algorithm>
#include <cmath>

namespace ZQPosterManager {

QSizeF printableSize(const ZQPosterModel& model)
{
    const QSizeF sheet = model.direction == 1 ? model.splitSize.transposed() : model.splitSize;
    return {sheet.width() - model.left - model.right, sheet.height() - model.top - model.bottom};
}

double largestOverlap(const ZQPosterModel& model)
{
    const QSizeF printable = printableSize(model);
    return std::max(0.0, std::min(printable.width(), printable.height()) - 1);
}

std::vector<double> cutEdges(const ZQPosterModel& model, double pageLength, bool across)
{
    const double overlap = model.overlap;
    if (!(pageLength > 0) || !(overlap >= 0))
        return {};
    std::vector<double> edges;
    if (model.splitType == 1) {
        const int64_t count = across ? model.lineCount : model.columnCount;
        if (count < 1 || count > kMaxTiles || (count > 1 && overlap >= pageLength))
            return {};
        // The equal pieces share count - 1 overlaps: a length of 100 in 3 pieces with overlap 10
        // gives pieces of 40 and the edges 40, 70, 100.
        const double piece = (double(count - 1) * overlap + pageLength) / double(count);
        for (int64_t index = 0; index < count; ++index)
            edges.push_back(index + 1 == count ? pageLength : piece + double(index) * (piece - overlap));
        return edges;
    }
    const QSizeF printable = printableSize(model);
    const double length = across ? printable.width() : printable.height();
    const double scale = model.scale;
    // An overlap as wide as the printable area leaves no step: the tiling would never end.
    if (!(scale > 0) || !(length > 0) || overlap >= length)
        return {};
    const double area = length / scale, step = (length - overlap) / scale;
    int64_t count = 0;
    while (double(count) * step + area < pageLength) {
        if (++count > kMaxTiles)
            return {};
    }
    if (count == 0)
        return {pageLength};
    // The first and last pieces share equally what the full-size inner ones leave: with page 1000,
    // length 500, overlap 20 and scale 1, count is 2, first is 270 and the edges are 270, 750,
    // 1000.
    const double first = (double(count) * overlap / scale + pageLength - double(count - 1) * area) / 2;
    for (int64_t index = 0; index < count; ++index)
        edges.push_back(first + double(index) * step);
    edges.push_back(pageLength);
    return edges;
}

}  // namespace ZQPosterManager
