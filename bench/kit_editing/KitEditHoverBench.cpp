// The hover hit test of content editing: the mouse moved over a page of 2,000 areas, each move
// finding the area under it (hover feedback on). Target: at most 2 ms a move.
#include "EditingPage.h"

#include "document/TPDFDocument.h"
#include "document/TPDFKit.h"
#include "editing/cell/TPDFEditPageCell.h"
#include "editing/model/TPDFEditingConfig.h"
#include "editing/view/TPDFEditAreaRecords.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "page/TPDFPage.h"
#include "view/TPDFView.h"

#include "support/FixtureFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using kiteditbench::EditingPage;

namespace {

// An A4 page of 50 x 40 small filled squares, each its own path.
bool writeGridPage(const std::string& path)
{
    // Squares 7 wide and 9 high step by 11 and 18, which leaves gaps of 4 points across and 9
    // points up. The last one ends at 566 by 751, inside the 595 by 842 media box.
    std::ostringstream content;
    for (int row = 0; row < 40; ++row)
        for (int column = 0; column < 50; ++column)
            content << "q " << (column % 3) * 0.3 << " 0 0.5 rg " << 20 + column * 11 << ' ' << 40 + row * 18
                    << " 7 9 re f Q\n";
    const std::string stream = content.str();
    // The references rely on list order: catalog 1, page tree 2, page 3, content stream 4. A new
    // object goes at the end, or the references have to change with it.
    const std::vector<std::string> objects = {
        "<</Type/Catalog/Pages 2 0 R>>",
        "<</Type/Pages/Count 1/Kids[3 0 R]>>",
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R>>",
        "<</Length " + std::to_string(stream.size()) + ">>stream\n" + stream + "endstream",
    };
    std::ofstream file(path, std::ios::binary);
    file << orlo::test::pdfFromObjects(objects);
    return bool(file);
}

}  // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen while QApplication is constructed, so the variable has to be
    // set before that. A value already in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TPDFKit::sharedInstance();
    // Text that is not a number reads as 0 and is raised to 1, so the list of times is not empty
    // when the median is taken.
    const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/grid.pdf";
    if (!writeGridPage(path)) {
        std::fprintf(stderr, "could not write the file\n");
        return 1;
    }
    EditingPage editing;
    if (!editing.open(path, [](TPDFView& view) { view.editingConfig()->setIsShowMouseAreaHover(true); }))
        return 1;
    TPDFView& view = editing.view;
    const auto page = editing.page;
    TPDFEditPageCell* cell = editing.cell;
    TPDFEditPageTextWidget* text = cell->textWidget();
    const size_t areas = editAreaRecords(page).size();

    // Moves along a diagonal across the grid, over areas and the gaps between them.
    std::vector<double> times;
    int found = 0;
    for (int i = 0; i < moves; ++i) {
        // Subtracting whole spans of 550 and 720 wraps the diagonal back onto the grid. Move 100
        // gives x = 20 + 730 - 550 = 200 and y = 40 + 510 - 0 = 550.
        const QPointF pagePoint(20 + (i * 7.3) - int(i * 7.3 / 550) * 550, 40 + (i * 5.1) - int(i * 5.1 / 720) * 720);
        const QPointF local = text->pageTransform().map(pagePoint);
        QMouseEvent event(QEvent::MouseMove, local, text->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // The event is built before the clock starts, and sendEvent returns after the handlers
        // have run, so the figure is the handling of one move without queue time.
        QElapsedTimer clock;
        clock.start();
        QApplication::sendEvent(text, &event);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        found += view.mouseHoverEditArea() ? 1 : 0;
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf("hover over a page of %zu areas, %d moves (%d over an area): median %.3f ms, 90th percentile %.3f ms, "
                "worst %.3f ms a move (target 2 ms)\n",
                areas, moves, found, median, times[times.size() * 9 / 10], times.back());
    // A page with fewer than 2,000 areas fails with 2 even when it is fast, since the median would
    // then describe an easier page. Code 1 is kept for setup errors.
    return areas >= 2000 && median <= 2 ? 0 : 2;
}
