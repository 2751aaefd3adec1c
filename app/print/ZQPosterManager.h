#pragma once

#include <QSizeF>
#include <QString>

#include <cstdint>
#include <vector>

// The settings of a poster: one page cut into pieces, each printed on a sheet of its own.
// Lengths are in points.
struct ZQPosterModel {
    uint64_t splitType = 0;  // 0 tiles of a printable sheet area at a scale, 1 a fixed number of pieces
    double scale = 1;
    double overlap = 0;        // the band neighbouring pieces share
    int64_t lineCount = 1;     // split mode: pieces across
    int64_t columnCount = 1;   // split mode: pieces up
    QSizeF splitSize{595, 842};  // the sheet, given upright
    uint64_t direction = 0;      // 0 portrait, 1 landscape
    double top = 0, left = 0, bottom = 0, right = 0;
    uint64_t commentsForms = 1;      // 0 no annotations, 1 all, 2 stamps only
    bool isReversePage = false;      // the pages last first
    bool isCut = false;              // cut marks at the inner corners of the printable area
    bool isLabel = false;            // a label above the printable area
    QString labelString;             // the label's text; empty for row, column, file and time
    bool isOriginalPageSize = false;  // split mode: each sheet as large as its piece
    QSizeF fullPageSize{595, 842};   // split mode: the sheet, given upright
};

namespace ZQPosterManager {
// Tiles across or up never go past this many: a page at a tiny scale would need millions.
constexpr int64_t kMaxTiles = 1000;
// The printable width and height of a sheet in tile mode.
QSizeF printableSize(const ZQPosterModel& model);
// The largest overlap that still moves each tile on: one point less than the smaller printable
// length (0 when there is no printable area).
double largestOverlap(const ZQPosterModel& model);
// The right (or upper) edges of the pieces across a length of `pageLength` points, `across`
// choosing the width or the height of the sheet; the last is the page's length. Empty when the
// overlap leaves no step from one piece to the next, or the settings have no pieces.
std::vector<double> cutEdges(const ZQPosterModel& model, double pageLength, bool across);
}  // namespace ZQPosterManager
