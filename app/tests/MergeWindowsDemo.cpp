// The merge window (empty and with files), the split sheet and the extract sheet, each saved as a
// PNG into the folder given, to look at. Not shipped.
#include "pages/ZQMergeWindowController.h"
#include "pages/ZQNExtractPDFWindowController.h"
#include "pages/ZQNSplitPDFWindowController.h"

#include "document/TPDFDocument.h"
#include "shell/ZQDocumentController.h"
#include "support/FixtureFolder.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <cstdio>

namespace {

void save(QWidget* window, const QString& path)
{
    window->show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    window->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ZQDocumentController::install();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    orlo::test::FixtureFolder folder;
    const QString report = QString::fromStdString(folder.makePdf("Report.pdf", 10).string());
    const QString second = QString::fromStdString(folder.makePdf("Appendix.pdf", 3).string());

    ZQMergeWindowController merge;
    save(merge.window(), out + "/merge-empty.png");
    merge.mergeView->addFilePathsWithUrls({report, second});
    merge.mergeView->chooseSize("A4");
    save(merge.window(), out + "/merge-files.png");

    const auto document = TPDFDocument::createWithURL(report);
    ZQNSplitPDFWindowController split;
    split.orgDocument = document;
    split.selectionIndexPaths = ZQNTools::indexPaths({0, 1, 2, 4});
    save(split.window(), out + "/split.png");

    ZQNExtractPDFWindowController extract;
    extract.orgDocument = document;
    extract.selectionIndexPaths = ZQNTools::indexPaths({1, 2, 3, 5});
    extract.initData();
    save(extract.window(), out + "/extract.png");
    return 0;
}
