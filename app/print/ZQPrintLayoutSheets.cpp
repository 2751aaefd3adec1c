/*
 * Works out where pages go on printed sheets for booklets, page grids and posters. The three sheet
 * functions take a settings model and the shown size of the pages, and return sheets holding
 * placements, with lines and labels where the settings ask for them; nothing is drawn here.
 * Booklet and grid pages are looked up, scaled to fit without enlarging, and centred in their half
 * or cell. Poster pages are first cut by posterPieces, and a sheet then shows one piece through a
 * clip. Coordinates start at the lower-left corner with y pointing up. The functions share no
 * state.
 */
#include "print/ZQPrintLayoutSheets.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace ZQPrintLayoutSheets {
namespace {

// A negative or too large page gives a default QSizeF, for which isEmpty() is true. Callers test
// that before dividing by the size.
QSizeF shownSize(const std::vector<QSizeF>& shownSizes, int page)
{
    return page >= 0 && size_t(page) < shownSizes.size() ? shownSizes[size_t(page)] : QSizeF();
}

// A page of `shown` size placed at `scale` with its shown lower-left corner at `origin`.
TPDFSheetPlacement placement(int page, bool turned, double scale, const QPointF& origin)
{
    TPDFSheetPlacement placed;
    placed.pageIndex = uint64_t(page);
    // The turn is recorded apart from the transform, which holds just scale and position. Callers
    // therefore transpose the size first, so that the origin belongs to the page as turned.
    placed.quarterTurns = turned ? 1 : 0;
    placed.transform = QTransform(scale, 0, 0, scale, origin.x(), origin.y());
    return placed;
}

void addFrame(TPDFSheet& sheet, const QRectF& r, double width)
{
    sheet.lines.push_back({QLineF(r.bottomLeft(), r.bottomRight()), width});
    sheet.lines.push_back({QLineF(r.bottomRight(), r.topRight()), width});
    sheet.lines.push_back({QLineF(r.topRight(), r.topLeft()), width});
    sheet.lines.push_back({QLineF(r.topLeft(), r.bottomLeft()), width});
}

}  // namespace

// 0 and 2 have their own meaning; 1 and any other number fall to All.
TPDFSheetAnnotations annotationsFor(uint64_t commentForms)
{
    switch (commentForms) {
    case 0: return TPDFSheetAnnotations::None;
    case 2: return TPDFSheetAnnotations::Stamps;
    default: return TPDFSheetAnnotations::All;
    }
}

// Makes one sheet per side, even when both halves stay blank, so the sequence of sides is kept.
std::vector<TPDFSheet> bookletSheets(const ZQBookletParameterModel& model, const std::vector<QSizeF>& shownSizes)
{
    const double sheetWidth = model.pageSize.width(), sheetHeight = model.pageSize.height();
    // The gap is taken from the middle: a sheet 842 wide with a gap of 20 leaves two halves of
    // 411.
    const double half = (sheetWidth - model.gap) / 2;
    std::vector<TPDFSheet> sheets;
    for (const ZQBookletManager::SheetSide& side : ZQBookletManager::fetchDrawPageArrays(model)) {
        TPDFSheet& sheet = sheets.emplace_back();
        sheet.size = model.pageSize;
        for (int position = 0; position < 2; ++position) {
            const int page = position == 0 ? side.first : side.second;
            QSizeF shown = shownSize(shownSizes, page);
            if (page == ZQBookletManager::kBlankPage || shown.isEmpty())
                continue;
            // Here a page is turned for being wider than tall, whereas multipleSheets compares the
            // two fits.
            const bool turned = model.autoRotatePage && shown.width() > shown.height();
            if (turned)
                shown.transpose();
            // A 595 by 842 page in a half of 411 by 595 gets min(0.691, 0.707, 1), about 0.69. The
            // 1.0 keeps small pages at their own size.
            const double scale = std::min({half / shown.width(), sheetHeight / shown.height(), 1.0});
            // Written as a negation so that NaN is skipped along with zero and negative scales,
            // such as those from a gap wider than the sheet.
            if (!(scale > 0))
                continue;
            // The second half begins at half the sheet plus half the gap: 421 + 10 = 431 in the
            // example above, and 431 + 411 reaches the edge at 842.
            const double x = (half - shown.width() * scale) / 2 + (position == 1 ? sheetWidth / 2 + model.gap / 2 : 0);
            const double y = (sheetHeight - shown.height() * scale) / 2;
            sheet.placements.push_back(placement(page, turned, scale, {x, y}));
        }
    }
    return sheets;
}

// Deals the pages into the cells in order, one sheet per full set of cells. No cells or no pages
// gives no sheets.
std::vector<TPDFSheet> multipleSheets(const ZQPDFMultipleModel& model, const std::vector<int>& pages,
                                      const std::vector<QSizeF>& shownSizes)
{
    const std::vector<QRectF> cells = ZQPDFMultipleManager::cells(model);
    std::vector<TPDFSheet> sheets;
    if (cells.empty() || pages.empty())
        return sheets;
    const size_t perSheet = cells.size();
    // Rounds up: 10 pages in 4 cells need (10 + 3) / 4 = 3 sheets, the last holding 2 pages.
    const size_t count = (pages.size() + perSheet - 1) / perSheet;
    for (size_t number = 0; number < count; ++number) {
        // Reversing changes the order of whole sheets, while pages keep their cells. With 10 pages
        // in 4 cells the first sheet out holds the ninth and tenth.
        const size_t source = model.isReversePage ? count - 1 - number : number;
        TPDFSheet& sheet = sheets.emplace_back();
        sheet.size = ZQPDFMultipleManager::sheetSize(model);
        for (size_t slot = 0; slot < perSheet && source * perSheet + slot < pages.size(); ++slot) {
            const int page = pages[source * perSheet + slot];
            QSizeF shown = shownSize(shownSizes, page);
            // A page without a size leaves its cell empty; later pages do not move up.
            if (shown.isEmpty())
                continue;
            const QRectF& cell = cells[slot];
            double scale = std::min(cell.width() / shown.width(), cell.height() / shown.height());
            // On its side when it fits larger so; at the same size it stays as it is.
            const double turnedScale = std::min(cell.width() / shown.height(), cell.height() / shown.width());
            // A 200 by 400 page in a 400 by 200 cell fits at 0.5 upright and at 1 on its side, so
            // it is turned.
            const bool turned = model.isAutoRotate && turnedScale > scale;
            if (turned) {
                shown.transpose();
                scale = turnedScale;
            }
            scale = std::min(scale, 1.0);
            const QPointF origin(cell.x() + (cell.width() - shown.width() * scale) / 2,
                                 cell.y() + (cell.height() - shown.height() * scale) / 2);
            sheet.placements.push_back(placement(page, turned, scale, origin));
            // The frame follows the scaled page, not the cell, and its line thins with the page:
            // at scale 0.5 it is 0.5 wide.
            if (model.isHasBorder)
                addFrame(sheet, QRectF(origin, shown * scale), scale);
        }
    }
    return sheets;
}

// Cuts a page into overlapping rectangles in page units, listed row by row from the top. A piece
// runs from the previous edge less the overlap to its own edge: edges 300 and 600 with a band of
// 20 give 0 to 300 and 280 to 600.
std::vector<QRectF> posterPieces(const ZQPosterModel& model, const QSizeF& shown, int* columns, int* rows)
{
    const std::vector<double> across = ZQPosterManager::cutEdges(model, shown.width(), true);
    std::vector<double> up = ZQPosterManager::cutEdges(model, shown.height(), false);
    *columns = int(across.size());
    *rows = int(up.size());
    std::vector<QRectF> pieces;
    if (across.empty() || up.empty())
        return pieces;
    std::reverse(up.begin(), up.end());  // the top row first
    // When tiling, the overlap is measured on paper, so it is divided by the scale: 20 at scale 2
    // is a band of 10 on the page, which prints as 20. When splitting it is used as it is.
    const double band = model.splitType == 1 ? model.overlap : model.overlap / model.scale;
    for (size_t row = 0; row < up.size(); ++row) {
        // After the reversal the next entry is the edge below, and the last row starts at 0.
        const double bottom = row + 1 == up.size() ? 0 : up[row + 1] - band;
        for (size_t column = 0; column < across.size(); ++column) {
            const double left = column == 0 ? 0 : across[column - 1] - band;
            pieces.emplace_back(left, bottom, across[column] - left, up[row] - bottom);
        }
    }
    return pieces;
}

// Makes one sheet per piece, page after page.
std::vector<TPDFSheet> posterSheets(const ZQPosterModel& model, const std::vector<int>& pages,
                                    const std::vector<QSizeF>& shownSizes, const QString& fileName,
                                    const QDateTime& now)
{
    std::vector<int> order = pages;
    // Reverses the pages; the pieces of one page keep their order.
    if (model.isReversePage)
        std::reverse(order.begin(), order.end());
    const bool split = model.splitType == 1;
    std::vector<TPDFSheet> sheets;
    for (int page : order) {
        const QSizeF shown = shownSize(shownSizes, page);
        int columns = 0, rows = 0;
        const std::vector<QRectF> pieces = posterPieces(model, shown, &columns, &rows);
        // One page without a size or pieces empties the whole result, sheets already made
        // included. Leaving here also keeps the division by columns below from meeting zero.
        if (shown.isEmpty() || pieces.empty())
            return {};
        for (size_t index = 0; index < pieces.size(); ++index) {
            const QRectF& piece = pieces[index];
            // Both count from 1: with 3 columns, index 4 is row 2, column 2.
            const int row = int(index) / columns + 1, column = int(index) % columns + 1;
            QSizeF size = split && model.isOriginalPageSize ? piece.size() : split ? model.fullPageSize : model.splitSize;
            // An original-size sheet already has the shape of its piece, so the direction does not
            // apply to it.
            if (model.direction == 1 && !(split && model.isOriginalPageSize))
                size.transpose();
            const double width = size.width(), height = size.height();
            // Splitting fits the piece between the margins and may enlarge it; tiling uses the one
            // set scale.
            const double scale =
                split ? std::min((width - model.left - model.right) / piece.width(),
                                 (height - model.top - model.bottom) / piece.height())
                      : model.scale;
            // A piece smaller than the printable area sits against the side that meets its neighbour.
            const double tx = columns == 1 ? (width - piece.width() * scale) / 2
                              : piece.x() <= 0 ? width - piece.width() * scale - model.right
                                               : model.left;
            // Rows work like columns: the bottom row has its neighbour above, so it is pushed up
            // to the top margin. At height 842 with a top margin of 20, a piece 300 tall starts at
            // 522.
            const double ty = rows == 1 ? (height - piece.height() * scale) / 2
                              : piece.y() <= 0 ? height - piece.height() * scale - model.top
                                               : model.bottom;
            TPDFSheet& sheet = sheets.emplace_back();
            sheet.size = size;
            if (model.isCut) {
                const double l = model.left, r = model.right, t = model.top, b = model.bottom;
                const QLineF topLeft[2] = {{10, height - t, l, height - t}, {l - 10, height - 10, l - 10, height - t}};
                const QLineF topRight[2] = {{width - r, height - t, width - 10, height - t},
                                            {width - r + 10, height - 10, width - r + 10, height - t}};
                const QLineF bottomLeft[2] = {{10, b, l, b}, {l - 10, 10, l - 10, b}};
                const QLineF bottomRight[2] = {{width - 10, b, width - r, b}, {width - r + 10, 10, width - r + 10, b}};
                // The poster's own outer corner gets no mark (the first that matches).
                const int skipped = row == 1 && column == 1           ? 0
                                    : column == 1 && row == rows      ? 2
                                    : row == 1 && column == columns   ? 1
                                    : row == rows && column == columns ? 3
                                                                       : -1;
                // The order must match the numbers in skipped: 0 top left, 1 top right, 2 bottom
                // left, 3 bottom right.
                const QLineF* corners[4] = {topLeft, topRight, bottomLeft, bottomRight};
                for (int corner = 0; corner < 4; ++corner)
                    if (corner != skipped)
                        for (int k = 0; k < 2; ++k)
                            sheet.lines.push_back({corners[corner][k], 1});
            }
            if (model.isLabel) {
                // The text grows with the longer side: 842 gives size 12 and 1684 gives 24.
                const double textSize = std::max(width, height) / 842 * 12;
                // The file name and time go into a single arg() call, which fills both places in
                // one pass, so a "%4" inside a file name is left as it is.
                const QString text = !model.labelString.isEmpty()
                                         ? model.labelString
                                         : QStringLiteral("(%1,%2) %3 %4")
                                               .arg(row)
                                               .arg(column)
                                               .arg(QFileInfo(fileName).fileName(),
                                                    now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
                // One text height above the printable area, with the descent below the baseline.
                sheet.labels.push_back({text, QPointF(model.left + 10, height - model.top + textSize * 1.45), textSize});
            }
            TPDFSheetPlacement placed;
            placed.pageIndex = uint64_t(page);
            // Brings the piece's lower-left corner to (tx, ty). With piece.x() 280, scale 2 and tx
            // 20 the shift is -540, and 280 * 2 - 540 = 20. The whole page is placed; the clip
            // below limits it to this piece.
            placed.transform = QTransform(scale, 0, 0, scale, tx - piece.x() * scale, ty - piece.y() * scale);
            placed.clip = QRectF(tx, ty, piece.width() * scale, piece.height() * scale);
            sheet.placements.push_back(placed);
        }
    }
    return sheets;
}

// Makes the path end in a lower-case "pdf": "a.PDF" becomes "a.pdf", while "a.txt" becomes
// "a.txt.pdf". The 3 is the length of the suffix, so the dot stays.
QString bookletSavePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0)
        return path.left(path.size() - 3) + QStringLiteral("pdf");
    return path + QStringLiteral(".pdf");
}

}  // namespace ZQPrintLayoutSheets
