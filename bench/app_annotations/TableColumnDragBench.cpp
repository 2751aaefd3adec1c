// Dragging a column border of a 20 × 20 table with text in every cell, step by step as the page
// view does it: the line moves, every row is fitted to its text again, the grid is normalised and
// the strokes become the ink list. Each step should take at most 8 ms.

#include "annotations/table/ZQTableAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    auto document = TPDFDocument::create();
    document->insertPage(QSizeF(1200, 1000), 0);
    auto table = ZQTableAnnotation::initWithZQNoteBounds(QRectF(50, 50, 1000, 800), document);
    table->createFormWithRow(20, 20);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c)
            table->setCellString(QStringLiteral("cell %1 of row %2 with words").arg(c).arg(r), r, c);
    document->pageAtIndex(0)->addAnnotation(table);
    for (int r = 0; r < 20; ++r)
        table->adaptiveCellHeightWithRow(r);
    table->afreshDrawLine();
    table->refreshDocumentStrokes();

    constexpr int kSteps = 200;
    std::vector<double> steps;
    for (int i = 0; i < kSteps; ++i) {
        // Back and forth over 20 points: the column between lines 9 and 10 narrows and widens,
        // so that its texts wrap and unwrap and the rows follow.
        const auto& lines = table->getVerticalLines();
        const QRectF line = lines[10].bounds();
        const QPointF at = table->bounds().topLeft() + QPointF(line.x(), line.y() + line.height() / 2);
        const double dx = (i / 20) % 2 == 0 ? -1 : 1;
        QElapsedTimer timer;
        timer.start();
        table->moveLineFromPoint(at, at + QPointF(dx, 0));
        table->afreshDrawLine();
        table->refreshDocumentStrokes();
        table->drawLine(at + QPointF(dx, 0));
        steps.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::vector<double> sorted = steps;
    std::sort(sorted.begin(), sorted.end());
    std::printf("column drag on a 20 x 20 table with text in every cell, %d steps\n", kSteps);
    std::printf("median %.2f ms, 95th percentile %.2f ms, slowest %.2f ms (target 8 ms)\n", sorted[kSteps / 2],
                sorted[kSteps * 95 / 100], sorted.back());
    return sorted[kSteps * 95 / 100] <= 8 ? 0 : 1;
}
