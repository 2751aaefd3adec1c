// Extracting the organiser's pages to new PDF files.
#include "pages/ZQNThumbnailBaseViewController.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQNExtractSheetTools.h"
#include "pages/ZQNExtractWriters.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDocumentController.h"
#include "pages/ZQPageExtraction.h"
#include "tools/ZQTools.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QTimer>

namespace {

// The wait between a closed panel and the write, so the panel is gone from the screen first.
constexpr int kExtractDelayMs = 500;

}  // namespace

// Joins the document's name, the range text and the suffix. Only the last suffix is dropped from
// the name, so report.v2.pdf gives a name starting with "report.v2 pages ". With no document or no
// URL the base stays empty and the name starts with the space.
QString ZQNThumbnailBaseViewController::extractFileName(const std::set<int64_t>& indexes) const
{
    QString base;
    if (currentDocument && currentDocument->documentURL())
        base = QFileInfo(*currentDocument->documentURL()).completeBaseName();
    return base + QStringLiteral(" pages ") + pageRangeText(indexes) + QStringLiteral(".pdf");
}

// Uses no grid state, because the background write calls it without a grid. The name is cut at the
// first dot, unlike in extractFileName: report.v2.pdf gives report_extract. Empty pieces are
// skipped, so .notes.pdf gives notes_extract, and an empty path gives _extract.
QString ZQNThumbnailBaseViewController::extractFolder(const QString& folder, const QString& documentPath)
{
    const QStringList pieces = QFileInfo(documentPath).fileName().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    return ZQNExtractWriters::freePath(folder + "/" + (pieces.isEmpty() ? QString() : pieces.first()) + "_extract");
}

// Returns as soon as the panel is open. The answer arrives later in the finished handler, which
// passes it to extractPagesTo, and the completion is called from there.
void ZQNThumbnailBaseViewController::extractPages(const std::set<int64_t>& indexes, bool separateFiles,
                                                  ExtractCompletion completion)
{
    QPointer<ZQNThumbnailBaseViewController> alive = this;
    auto* dialog = new QFileDialog(view() ? view()->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (currentDocument)
        ZQNExtractSheetTools::startInDocumentFolder(*dialog, currentDocument->documentURL().value_or(QString()));
    QCheckBox* openAfter = nullptr;
    if (separateFiles) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setNameFilter(QStringLiteral("PDF (*.pdf)"));
        dialog->setDefaultSuffix(QStringLiteral("pdf"));
        dialog->selectFile(extractFileName(indexes));
        // The check box sits below the panel's own controls, as an accessory.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        openAfter = new QCheckBox(appLocalizedString("Open the document after saving"), dialog);
        // The row at rowCount() is the first one below the existing controls, and a column span of
        // -1 stretches the box to the right edge.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
            grid->addWidget(openAfter, grid->rowCount(), 0, 1, -1);
    }
    QObject::connect(dialog, &QFileDialog::finished, dialog,
                     [alive, dialog, openAfter, indexes, separateFiles, completion](int result) {
                         // Stays empty when the panel is dismissed, which extractPagesTo reports
                         // as kExtractCancelled.
                         std::optional<QString> target;
                         if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
                             target = dialog->selectedFiles().first();
                         // The grid may have gone while the panel was open. The box is null when
                         // extracting to separate files, so it is tested before it is read.
                         if (alive)
                             alive->extractPagesTo(target, indexes, separateFiles, openAfter && openAfter->isChecked(),
                                                   completion);
                     });
    dialog->open();
}

void ZQNThumbnailBaseViewController::extractPagesTo(const std::optional<QString>& target,
                                                    const std::set<int64_t>& indexes, bool separateFiles,
                                                    bool openAfter, ExtractCompletion completion)
{
    const auto finish = [completion](int code, const QStringList& written) {
        if (completion)
            completion(code, written);
    };
    if (!target || !currentDocument) {
        finish(kExtractCancelled, {});
        return;
    }
    // The pages are looked up now, in ascending order, so an edit during the delay cannot shift
    // the indexes onto other pages. Negative indexes are skipped before the cast, which would turn
    // them into huge ones.
    std::vector<std::shared_ptr<TPDFPage>> pages;
    for (int64_t index : indexes) {
        if (std::shared_ptr<TPDFPage> page = index < 0 ? nullptr : currentDocument->pageAtIndex(uint64_t(index)))
            pages.push_back(page);
    }
    // Shared ownership keeps the document alive through the delay and the background write, even
    // if the grid lets go of it.
    const std::shared_ptr<TPDFDocument> document = currentDocument;
    const QString path = *target;
    QPointer<ZQNThumbnailBaseViewController> alive = this;
    const auto reveal = [alive](const QStringList& files) {
        if (alive && alive->revealFiles)
            alive->revealFiles(files);
        else if (!files.isEmpty())
            ZQTools::viewFileAt(files.first());
    };
    // The timer has no context object, so the write goes ahead even if the grid is destroyed
    // meanwhile; reveal then falls back to viewFileAt.
    QTimer::singleShot(kExtractDelayMs, [document, pages, path, separateFiles, openAfter, finish, reveal] {
        ZQPageExtraction::runInBackground<QStringList>(
            [document, pages, path, separateFiles]() -> QStringList {
                // Both branches answer with the paths written, and an empty list stands for
                // failure.
                if (!separateFiles) {
                    std::shared_ptr<TPDFDocument> target = TPDFDocument::create();
                    return ZQPageExtraction::zq_appendPages(*target, pages, path) ? QStringList{path} : QStringList{};
                }
                const QString folder = extractFolder(path, document->documentURL().value_or(QString()));
                // Creates one level only, inside the folder the user chose.
                QDir().mkdir(folder);
                return ZQPageExtraction::zq_extractEachPage(*document, pages, folder);
            },
            [separateFiles, openAfter, finish, reveal](QStringList written) {
                // Also guards the first() call below.
                if (written.isEmpty()) {
                    finish(kExtractFailed, {});
                    return;
                }
                if (!separateFiles && openAfter && ZQDocumentController::shared())
                    ZQDocumentController::shared()->openDocumentChecked(written.first(), true, true, {});
                else
                    reveal(written);
                finish(kExtractWritten, written);
            });
    });
}
