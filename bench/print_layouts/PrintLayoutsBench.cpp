// Writes a 500-page booklet (two pages to a sheet side, both sides) through the booklet window
// and reports the time taken and the longest gap between two ticks of a 5 ms timer on the GUI
// thread meanwhile. Targets: at most 5 s, no gap over 50 ms. Given a PDF (say a manual with
// embedded fonts), the booklet is made of it instead and its size is held against the source's:
// each font and picture is to be written once, at most 1.2 times the source.
#include "document/TPDFDocument.h"
#include "print/ZQPDFBookletWindowController.h"
#include "print/ZQPrintEditPanels.h"

#include "support/FixtureFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    orlo::test::FixtureFolder folder;
    const std::filesystem::path source =
        argc > 1 ? std::filesystem::path(argv[1]) : folder.makePdf("five-hundred.pdf", 500, 595, 842);
    auto document = TPDFDocument::createWithURL(QString::fromStdString(source.string()));
    if (!document || document->pageCount() == 0 || (argc <= 1 && document->pageCount() != 500)) {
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
    const double ratio = double(std::filesystem::file_size(folder.file("booklet.pdf"))) /
                         double(std::max<uintmax_t>(1, std::filesystem::file_size(source)));
    std::printf("booklet of %llu pages: %s sheet sides, written in %lld ms (target 5000), longest GUI gap %lld ms "
                "(target 50), %.2f times the source's size (target 1.20)\n",
                (unsigned long long)document->pageCount(), pages.c_str(), (long long)elapsed, (long long)longestGap,
                ratio);
    return elapsed <= 5000 && longestGap <= 50 && (argc <= 1 || ratio <= 1.2) ? 0 : 1;
}
