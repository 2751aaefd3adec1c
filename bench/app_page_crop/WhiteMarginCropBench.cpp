// A generated document of 200 pages of text and a picture-like block, each page's content at its
// own place, cropped to its white margins as the tab does it: the margins on the thread pool, one
// drawing per page at one pixel per point, the boxes then set on the GUI thread as one undo step.
// Reported: the time in all and the longest gap between two ticks of a 1 ms timer on the GUI
// thread while it runs (target <= 16 ms). Exits 1 when a target is missed.

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQCropManager.h"
#include "platform/UndoManager.h"

#include "support/FixtureFolder.h"

#include "../common/GuiStall.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orlo::test::FixtureFolder folder;
    std::vector<std::string> pages;
    for (int i = 0; i < 200; ++i) {
        const int left = 60 + (i * 37) % 200, top = 720 - (i * 53) % 150;
        std::string page = "%%MediaBox 0 0 612 792\n%%Font Helv Helvetica\nBT /Helv 11 Tf " + std::to_string(left) + " " +
                           std::to_string(top) + " Td 14 TL\n";
        for (int row = 0; row < 30; ++row)
            page += "(line " + std::to_string(row) + " of page " + std::to_string(i + 1) + " with the usual wording) '\n";
        page += "ET\n0.4 g " + std::to_string(left) + " " + std::to_string(top - 520) + " 180 80 re f\n";
        pages.push_back(page);
    }
    const auto file = folder.makePdfFromPages("pages.pdf", pages);
    const auto document = TPDFDocument::createWithURL(QString::fromStdString(file.string()));
    if (!document || document->pageCount() != 200) {
        std::fprintf(stderr, "the generated document did not open\n");
        return 1;
    }
    std::vector<int64_t> indexes(200);
    for (int i = 0; i < 200; ++i)
        indexes[size_t(i)] = i;

    QEventLoop loop;
    orlo::bench::GuiStall stall;
    orlo::UndoManager undo;
    size_t cropped = 0;
    qint64 settingMs = 0;
    int progressed = 0;
    QElapsedTimer clock;
    clock.start();
    stall.start();
    ZQCropping::whiteMarginBoxesAsync(
        document, indexes, std::make_shared<std::atomic_bool>(false), [&](int done) { progressed = done; },
        [&](std::optional<std::vector<QRectF>> boxes) {
            if (boxes) {
                std::vector<std::shared_ptr<TPDFPage>> chosen;
                for (const int64_t index : indexes)
                    chosen.push_back(document->pageAtIndex(uint64_t(index)));
                QElapsedTimer setting;
                setting.start();
                ZQCropping::setCropBoxes(chosen, *boxes, &undo);
                settingMs = setting.elapsed();
                cropped = boxes->size();
            }
            // One more tick after the boxes are set, so that their cost counts as a stall.
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
        });
    loop.exec();
    stall.stop();
    const qint64 total = clock.elapsed();
    std::printf("white-margin crop, 200 pages: %lld ms in all (target <= 5000), %.1f ms per page\n",
                static_cast<long long>(total), double(total) / 200.0);
    std::printf("GUI thread's longest stall: %lld ms (target <= 16)\n", static_cast<long long>(stall.longest()));
    std::printf("pages cropped: %zu, progress reports: %d, boxes set on the GUI thread in %lld ms\n", cropped, progressed,
                static_cast<long long>(settingMs));
    return cropped == 200 && total <= 5000 && stall.longest() <= 16 ? 0 : 1;
}
