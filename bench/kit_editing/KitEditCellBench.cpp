// A typed character on a full A4 page of text at 100%: from the engine's insertion until the
// changed tile is drawn and painted. Then the caret blinks for two seconds, which must draw no tile.
#include "EditingPage.h"

#include "document/TPDFDocument.h"
#include "document/TPDFKit.h"
#include "editing/cell/TPDFEditPageCell.h"
#include "editing/view/TPDFEditPageTextWidget.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "view/TPDFView.h"

#include "support/FixtureFolder.h"

#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditTextArea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using kiteditbench::EditingPage;
using kiteditbench::spin;

namespace {

// One A4 page: fifty-two lines of 11-point Times, margin to margin.
bool writeA4Page(const std::string& path)
{
    std::ostringstream content;
    // The ' operator moves down by the leading of 13 before it shows its text, so the first
    // baseline is 790 - 13 = 777 and the fifty-second is 790 - 52 * 13 = 114.
    content << "BT /F1 11 Tf 13 TL 56 790 Td\n";
    for (int line = 0; line < 52; ++line)
        content << "(Line " << line + 1 << ": a full measure of body text, set close to fill the page from edge to edge.) '\n";
    content << "ET\n";
    const std::string stream = content.str();
    // The references count on the list's order, numbered from 1: the page is fourth, its font
    // third and its content fifth. Moving an entry means changing them.
    const std::vector<std::string> objects = {
        "<</Type/Catalog/Pages 2 0 R>>",
        "<</Type/Pages/Count 1/Kids[4 0 R]>>",
        "<</Type/Font/Subtype/Type1/BaseFont/Times-Roman>>",
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Resources<</Font<</F1 3 0 R>>>>/Contents 5 0 R>>",
        "<</Length " + std::to_string(stream.size()) + ">>stream\n" + stream + "endstream",
    };
    std::ofstream file(path, std::ios::binary);
    file << orlo::test::pdfFromObjects(objects);
    return bool(file);
}

// Runs events until no tile is pending or the time is up. The count is read again at the end, so a
// timeout with tiles still waiting gives false.
bool settle(TPDFEditPageCell* cell, int milliseconds = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (cell->pageLayer()->pendingCount() > 0 && clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    return cell->pageLayer()->pendingCount() == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform when constructed. A value
    // already in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TPDFKit::sharedInstance();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/a4.pdf";
    if (!writeA4Page(path)) {
        std::fprintf(stderr, "could not write the file\n");
        return 1;
    }
    EditingPage editing;
    if (!editing.open(path))
        return 1;
    const auto page = editing.page;
    TPDFEditPageCell* cell = editing.cell;
    // Lets the tiles of the opening page finish first, so that the first run is not charged for
    // them.
    if (!settle(cell)) {
        std::fprintf(stderr, "no edit cell\n");
        return 1;
    }
    TPDFEditPageTextWidget* text = cell->textWidget();

    std::vector<double> times;
    // Nothing takes the typed characters out again: each run puts one more x at the start of the
    // first text area, so after 30 runs its line is 30 characters longer.
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        // Stays empty when the page has no edit page, no first area or no text area there, which
        // the check after the task turns into a failure.
        QRectF changed;
        CTaskQueueManager::sharedManager()->submitSyncTask([&] {
            VTQPDFEditArea* area = page->editPage() ? page->editPage()->GetEditArea(0) : nullptr;
            if (!area || !area->IsTextArea())
                return;
            VTQPDFEditTextArea* textArea = area->AsTextArea();
            const VTQPDFEditCharItem caret = textArea->InsertText(textArea->GetBeginCharPlace().place, "x", 1, true);
            // The changed line: the caret's height across the frame.
            const _VTQ_RECT frame = area->GetFrame();
            // Page coordinates grow upwards, so the caret's bottom is the smaller y and serves as
            // the rectangle's origin. Top minus bottom then gives a positive height, without which
            // isEmpty would be true.
            changed = QRectF(frame.left, caret.caret_bottom.y, frame.right - frame.left,
                             caret.caret_top.y - caret.caret_bottom.y);
        });
        if (changed.isEmpty()) {
            std::fprintf(stderr, "could not type\n");
            return 1;
        }
        text->changeDocuemnt();
        // The same line is passed as both bounds, as the typed character is taken to change that
        // line alone.
        text->setNeedsDisplayPageRect(text->transformWithLastBounds(changed, changed, nullptr));
        // A timeout ends the runs but keeps the times already taken; with none taken, the program
        // exits with 1 below.
        if (!settle(cell))
            break;
        // Unlike update, repaint paints before it returns, so the clock read on the next line
        // includes the painting.
        cell->repaint();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    if (times.empty())
        return 1;

    // The caret blinks for two seconds.
    VTQPDFEditCharItem caret;
    // No null checks here: a recorded time means that a run has already found the first area and
    // that it holds text.
    CTaskQueueManager::sharedManager()->submitSyncTask(
        [&] { caret = page->editPage()->GetEditArea(0)->AsTextArea()->GetBeginCharPlace(); });
    text->setSelectCharItem(caret);
    // Both counters are read after the caret is placed, and the differences then cover the two
    // seconds of blinking.
    const uint64_t before = cell->pageLayer()->renderedTiles();
    const int paintsBefore = text->cursorLayer()->paintCount();
    spin(2000);
    const uint64_t blinkTiles = cell->pageLayer()->renderedTiles() - before;
    const int caretPaints = text->cursorLayer()->paintCount() - paintsBefore;

    std::sort(times.begin(), times.end());
    // With an even number of runs this is the upper of the two middle values: for 30 runs, the
    // sixteenth smallest.
    const double median = times[times.size() / 2];
    std::printf("typed character on a full A4 page at 100%%, %zu runs: until its tile is on screen median %.1f ms, "
                "worst %.1f ms (target 30 ms); caret blink for 2 s: %d caret paints, %llu tiles drawn (target 0)\n",
                times.size(), median, times.back(), caretPaints, (unsigned long long)blinkTiles);
    // Exit code 2 means a target was missed, while 1 means the benchmark could not run. The worst
    // time and the caret paints are printed but do not affect the result.
    return median <= 30 && blinkTiles == 0 ? 0 : 2;
}
