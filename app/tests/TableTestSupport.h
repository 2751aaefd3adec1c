#pragma once

#include "AnnotationTestSupport.h"

#include "annotations/extensions/TPDFAnnotationExtension.h"
#include "annotations/table/ZQTableAnnotation.h"

#include <QPainterPath>

namespace tabletest {

// A table of rows × columns exactly over the bounds (no stroke refresh yet), on the first page
// when `onPage`.
inline std::shared_ptr<ZQTableAnnotation> makeTable(const std::shared_ptr<TPDFDocument>& document, const QRectF& bounds,
                                                    int64_t rows = 4, int64_t columns = 4, bool onPage = false)
{
    auto table = ZQTableAnnotation::initWithZQNoteBounds(bounds, document);
    if (!table)
        return nullptr;
    // A first placement grows the rectangle by the border width, and a new line width fits it
    // again: with the table's width set first, the second placement puts it exactly.
    TPDFAnnotationExtension::setLineWidth(*table, 0.8);
    table->setBounds(bounds);
    table->createFormWithRow(rows, columns);
    if (onPage) {
        document->pageAtIndex(0)->addAnnotation(table);
        table->refreshDocumentStrokes();
    }
    return table;
}

inline std::vector<double> ys(const ZQTableAnnotation& table)
{
    std::vector<double> out;
    for (const auto& line : table.getCrossLines())
        out.push_back(line.bounds().y());
    return out;
}

inline std::vector<double> xs(const ZQTableAnnotation& table)
{
    std::vector<double> out;
    for (const auto& line : table.getVerticalLines())
        out.push_back(line.bounds().x());
    return out;
}

inline std::vector<double> rowHeights(const ZQTableAnnotation& table)
{
    std::vector<double> out;
    for (int64_t r = 0; r < table.rowNumber(); ++r)
        out.push_back(table.getCellBoundsWithRow(r, 0).height());
    return out;
}

inline std::vector<double> columnWidths(const ZQTableAnnotation& table)
{
    std::vector<double> out;
    for (int64_t c = 0; c < table.columnNumber(); ++c)
        out.push_back(table.getCellBoundsWithRow(0, c).width());
    return out;
}

// The ink list, the strokes and the lines describe the same grid, in page space; the cells are
// what the contents say.
inline void expectModelMatchesFile(ZQTableAnnotation& table)
{
    const QPointF origin = table.bounds().topLeft();
    std::vector<QLineF> lines;
    for (const auto& line : table.getCrossLines())
        lines.push_back(QLineF(line.from + origin, line.to + origin));
    for (const auto& line : table.getVerticalLines())
        lines.push_back(QLineF(line.from + origin, line.to + origin));
    const auto strokes = table.paths().value_or(TPDFInkAnnotation::Strokes{});
    ASSERT_EQ(size_t(strokes.size()), lines.size());
    for (const QLineF& line : lines) {
        bool found = false;
        for (const auto& stroke : strokes)
            if (stroke.size() == 2 && QLineF(stroke[0], line.p1()).length() < 0.01 && QLineF(stroke[1], line.p2()).length() < 0.01)
                found = true;
        EXPECT_TRUE(found) << "line " << line.p1().x() << "," << line.p1().y() << " - " << line.p2().x() << ","
                           << line.p2().y();
    }
    ZQTableDataManager manager;
    const auto parsed = manager.readCellData(table.contents());
    ASSERT_EQ(int64_t(parsed.cellList.size()), table.rowNumber());
    for (size_t r = 0; r < parsed.cellList.size(); ++r) {
        ASSERT_EQ(int64_t(parsed.cellList[r].size()), table.columnNumber());
        for (size_t c = 0; c < parsed.cellList[r].size(); ++c)
            EXPECT_EQ(parsed.cellList[r][c]->string, table.getCellStringWithRow(int64_t(r), int64_t(c)));
    }
}

}  // namespace tabletest
