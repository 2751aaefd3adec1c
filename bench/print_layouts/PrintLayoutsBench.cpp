// Writes a 500-page booklet (two pages to a sheet side, both sides) through the booklet window
// and reports the time taken and the longest gap between two ticks of a 5 ms timer on the GUI
// thread meanwhile. Targets: at most 5 s, no gap over 50 ms.
#include "document/TPDFDocument.h"
#include "print/ZQPDFBookletWindowController.h"
#include "print/ZQPrintEditPanels.h"

#include "support/FixtureFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orlo::test::FixtureFolder folder;
    const auto source = folder.makePdf("five-hundred.pdf", 500, 595, 842);
    auto document = TPDFDocument::createWithURL(QString::fromStdString(source.string()));
    if (!document || document->pageCount() != 500) {
        std::fprintf(stderr, "the fixture could not be opened\n");
        return 1;
    }
    ZQPDFBookletWindowController window(document, QStringLiteral("five-hundred.pdf"));
    window.printEditView->bindingSelect->selectItemAtIndex(0, true);
    window.refreshPreview();

    QElapsedTimer clock, sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    ticker.start();
    sinceTick.start();
    clock.start();
    const auto error = window.writeLayout(QString::fromStdString(folder.file("booklet.pdf").string()));
    const qint64 elapsed = clock.elapsed();
    longestGap = std::max(longestGap, sinceTick.elapsed());
    ticker.stop();
    if (error) {
        std::fprintf(stderr, "writing failed: %s\n", qPrintable(error->message));
        return 1;
    }
    const std::string pages = orlo::test::pdfinfoValue(folder.file("booklet.pdf"), "Pages");
    std::printf("booklet of 500 pages: %s sheet sides, written in %lld ms (target 5000), longest GUI gap %lld ms "
                "(target 50)\n",
                pages.c_str(), (long long)elapsed, (long long)longestGap);
    return elapsed <= 5000 && longestGap <= 50 ? 0 : 1;
}
