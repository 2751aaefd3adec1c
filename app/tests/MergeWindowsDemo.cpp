// The merge window (empty, with files, with a locked row and its password prompt), the split
// sheet and both extract sheets, each saved as a PNG into the folder given, to look at. Not shipped.
#include "widgets/ZQPasswordInputWindow.h"
#include "pages/ZQExtractWindowController.h"
#include "pages/ZQMergeWindowController.h"
#include "pages/ZQNExtractPDFWindowController.h"
#include "pages/ZQNSplitPDFWindowController.h"

#include "document/TPDFDocument.h"
#include "document/ZQMainDocumentKind.h"
#include "support/FixtureFolder.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QTableView>
#include <QWidget>

#include <cstdio>

namespace {

// Showing a window and laying it out can queue further events, so several rounds run before the
// grab. The program never enters app.exec(), which makes this loop the place where windows get
// their events handled.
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
    // Both set-up calls come after the QApplication and before the first window is built.
    ZQMainDocumentKind::install();
    ComponentLibrary::shared()->parserExcel(QString());
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Declared ahead of the windows and the document, so it is destroyed after them and the PDFs
    // exist for as long as they are in use.
    orlo::test::FixtureFolder folder;
    const QString report = QString::fromStdString(folder.makePdf("Report.pdf", 10).string());
    const QString second = QString::fromStdString(folder.makePdf("Appendix.pdf", 3).string());

    ZQMergeWindowController merge;
    save(merge.window(), out + "/merge-empty.png");
    merge.mergeView->addFilePathsWithUrls({report, second});
    merge.mergeView->chooseSize("A4");
    save(merge.window(), out + "/merge-files.png");

    // A locked third row, hovered, and the prompt its selection brings up.
    const auto locked = folder.encrypt(folder.file("Appendix.pdf"), "Locked.pdf", "user", "owner", 128);
    merge.mergeView->addFilePathsWithUrls({QString::fromStdString(locked.string())});
    // Row 0 is Report.pdf, so the hover colour shows on the first row while the locked file sits
    // at row 2.
    merge.mergeView->hoverRow(0, true);
    save(merge.window(), out + "/merge-locked.png");
    QTableView* table = merge.mergeView->tableView();
    table->selectionModel()->select(table->model()->index(2, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Selecting the locked row opens the prompt as a descendant of the merge window. If none is
    // found, its picture is left out and the rest still run.
    if (auto* prompt = merge.window()->findChild<ZQPasswordInputWindow*>()) {
        save(prompt, out + "/merge-password.png");
        prompt->close();
    }

    const auto document = TPDFDocument::createWithURL(report);
    ZQNSplitPDFWindowController split;
    split.orgDocument = document;
    // The document and the chosen pages are set before window() is first called.
    split.selectionIndexPaths = ZQNTools::indexPaths({0, 1, 2, 4});
    save(split.window(), out + "/split.png");

    ZQNExtractPDFWindowController extract;
    extract.orgDocument = document;
    extract.selectionIndexPaths = ZQNTools::indexPaths({1, 2, 3, 5});
    extract.initData();
    save(extract.window(), out + "/extract.png");

    // The sheet needs a visible window to attach to. Its result is ignored, as only its looks
    // matter here.
    QWidget home;
    home.resize(1000, 700);
    home.show();
    ZQExtractWindowController sheet;
    sheet.fileURL = report;
    sheet.own_beginSheetModalFor(&home, [](const std::optional<QString>&) {});
    sheet.window()->resize(820, 560);
    save(sheet.window(), out + "/extract-sheet.png");
    return 0;
}
