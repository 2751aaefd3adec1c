// 1,000 squares selected on one page: the rectangle panel reloads (reading the selection and
// testing every property for a mix) within 30 ms, and a colour chosen in its row reaches every
// square, appearance rebuilt, within 1 s. The best of several rounds is taken.

#include "annotations/TPDFSquareAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "panels/ZQRectangleController.h"
#include "pdfview/TPDFListView.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr int kSquares = 1000;
constexpr int kRounds = 5;
constexpr double kReloadLimitMs = 30;
constexpr double kColourLimitMs = 1000;

}  // namespace

int main(int argc, char** argv)
{
    // This has to come before the QApplication, which picks its platform plugin while it is
    // constructed. A platform already set in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto document = TPDFDocument::create();
    document->insertPage(QSizeF(612, 792), 0);
    const auto page = document->pageAtIndex(0);
    std::vector<std::shared_ptr<TPDFAnnotation>> squares;
    for (int i = 0; i < kSquares; ++i) {
        auto square = std::make_shared<TPDFSquareAnnotation>();
        square->initWithDocument(document);
        // A grid of 40 columns and 25 rows in which no squares overlap: the steps of 14 and 28
        // exceed the 12 × 20 size. The last one, i = 999, sits at column 39, row 24, so at (556,
        // 682), and ends at (568, 702), inside the 612 × 792 page.
        square->setBounds(QRectF(10 + (i % 40) * 14, 10 + (i / 40) * 28, 12, 20));
        square->setColor(QColor(Qt::red));
        page->addAnnotation(square);
        squares.push_back(square);
    }
    TPDFListView view;
    view.setDocument(document);
    // The selection must be in place before the rounds, as the panel reaches the squares through
    // this view.
    view.updateActiveAnnotationsWithoutDelegate(squares);
    ZQRectangleController panel;
    panel.pdfView = &view;

    double reload = std::numeric_limits<double>::max(), colour = reload;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        panel.reloadData();
        reload = std::min(reload, timer.nsecsElapsed() / 1e6);
        timer.start();
        // Green and blue take turns, starting from red squares, so each round asks for a different
        // colour than the one before and has a real change to make.
        panel.componentCColorDidChooseColor(panel.colorGroup, round % 2 ? QColor(Qt::blue) : QColor(Qt::green));
        colour = std::min(colour, timer.nsecsElapsed() / 1e6);
    }
    const bool reloadOk = reload <= kReloadLimitMs, colourOk = colour <= kColourLimitMs;
    std::printf("rectangle panel, %d squares selected\n", kSquares);
    std::printf("reload: %.2f ms (limit %.0f ms) %s\n", reload, kReloadLimitMs, reloadOk ? "ok" : "TOO SLOW");
    std::printf("colour change: %.1f ms (limit %.0f ms) %s\n", colour, kColourLimitMs, colourOk ? "ok" : "TOO SLOW");
    // Exit code 0 needs both limits met by the best round, not by every round.
    return reloadOk && colourOk ? 0 : 1;
}
