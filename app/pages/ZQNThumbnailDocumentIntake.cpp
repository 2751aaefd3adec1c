// The organiser's document intake: files the user chose become open documents, Office files
// converted first and locked PDF files unlocked one after another, for replacing pages.

#include "pages/ZQNThumbnailBaseViewController.h"

#include "shell/ZQNewDocumentServices.h"
#include "pages/ZQNExtractPDFWindowController.h"
#include "pages/ZQNOrganiserServices.h"

#include "document/TPDFDocument.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQNewDocumentServices.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQNConvertTool.h"
#include "tools/ZQTools.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

void criticalAlert(const QString& message, const QString& informative = QString())
{
    ZQAlertTool::runModel(ZQAlertTool::Critical, appLocalizedString(message),
                          informative.isEmpty() ? QString() : appLocalizedString(informative),
                          {appLocalizedString(QStringLiteral("OK"))});
}

const QString kDamagedFile =
    QStringLiteral("An error occurred while opening this document. The file is damaged and could not be repaired.");

// Whether the platform's PDF reader opens the document's file. Its copy is the one the kit keeps
// beside the document and takes pages from when they are imported, so it is opened (once) here
// when the kit has not opened it yet.
bool platformReaderOpens(const TPDFDocument& document)
{
    return document.pdfDocument() != nullptr;
}

using IntakeProgress = ZQNThumbnailBaseViewController::IntakeProgress;

// The replace command's look at each document the intake reports: a PDF file taken in as it was
// that the platform's reader cannot open is reported damaged. The document stays in the result;
// password outcomes and files of other extensions are passed over.
void warnOfDamagedFile(const IntakeProgress& entry)
{
    if (entry.itemCount() != 2 || QFileInfo(entry.path).suffix() != QLatin1String("pdf"))
        return;
    if (!entry.document || !platformReaderOpens(*entry.document))
        criticalAlert(kDamagedFile);
}

// One intake: the stages wait for the conversions and the password prompts in turn.
class DocumentIntake : public std::enable_shared_from_this<DocumentIntake> {
public:
    using Documents = ZQNThumbnailBaseViewController::Documents;

    DocumentIntake(ZQNThumbnailBaseViewController& grid, int passwordKind,
                   std::function<void(const IntakeProgress&)> progress, std::function<void(const Documents&)> completion)
        : m_grid(&grid), m_passwordKind(passwordKind), m_progress(std::move(progress)), m_completion(std::move(completion))
    {
    }

    void start(const QStringList& paths)
    {
        for (const QString& path : paths) {
            const QString extension = QFileInfo(path).suffix().toLower();
            if (extension == QLatin1String("pdf"))
                m_pdfPaths << path;
            else if (ZQNConvertTool::isImageType(extension))
                m_imagePaths << path;
            else if (ZQNConvertTool::isOfficeType(extension))
                m_officePaths << path;
        }
        m_pendingConversions = m_officePaths.size();
        // With Office files among them, locked PDF files are asked for the password that opens them.
        if (m_pendingConversions > 0)
            m_passwordKind = kOpenPasswordKind;
        if (m_pendingConversions == 0) {
            pdfStage();
            return;
        }
        auto self = shared_from_this();
        for (const QString& office : m_officePaths) {
            const QString target = uniqueConvertedPath(office);
            ZQNOrganiserServices::shared()->convertToPDF(office, target, [self, target](std::optional<QString> made) {
                self->converted(made && QFileInfo::exists(*made) ? made : std::nullopt, target);
            });
        }
    }

private:
    void report(const std::shared_ptr<TPDFDocument>& document, const QString& path,
                std::optional<int> promptResult = std::nullopt, std::optional<QString> password = std::nullopt)
    {
        if (m_progress)
            m_progress(IntakeProgress{++m_number, document, path, promptResult, std::move(password)});
    }

    // A converted file is kept when the platform's reader opens it, as the kit then has it.
    void converted(const std::optional<QString>& made, const QString& target)
    {
        auto self = shared_from_this();
        ZQNConvertTool::finishOfficeConversion(made.has_value(), std::nullopt, made.value_or(target),
                                               [self](const std::optional<QString>& opened) {
                                                   if (opened)
                                                       if (auto document = TPDFDocument::createWithURL(*opened))
                                                           self->m_converted.emplace_back(document, *opened);
                                                   if (--self->m_pendingConversions == 0)
                                                       self->pdfStage();
                                               });
    }

    // The converted documents are reported, numbered from 1, then the PDF files, numbered from 1
    // again; the password prompts and the images go on counting.
    void pdfStage()
    {
        m_number = 0;
        for (const auto& [document, path] : m_converted)
            report(document, path);
        m_number = 0;
        // Reporting may show an alert, during which the organiser can go away: the queue of
        // locked files is handed to it afterwards.
        QStringList locked;
        for (const QString& path : m_pdfPaths) {
            auto document = TPDFDocument::createWithURL(path);
            if (document->isLocked()) {
                locked << path;
            } else if (document->pageCount() > 0) {
                m_pdfs.push_back(document);
                report(document, path);
            } else if (document->error()) {
                // A file the kit cannot read at all is left out, and the user told so.
                criticalAlert(kDamagedFile);
            }
        }
        if (!m_grid) {
            finish();
            return;
        }
        m_grid->lockedFiles = locked;
        askNext();
    }

    void askNext()
    {
        if (!m_grid || m_grid->lockedFiles.isEmpty()) {
            imageStage();
            return;
        }
        const QString path = m_grid->lockedFiles.front();
        auto self = shared_from_this();
        auto prompt = m_grid->filePasswordPrompt ? m_grid->filePasswordPrompt : askFilePassword;
        prompt(m_grid->view()->window(), path, m_passwordKind, [self, path](bool ok, const QString& password) {
            if (ok) {
                auto document = TPDFDocument::createWithURL(path);
                if (!document->unlockWithPassword(password))
                    return false;
                self->m_pdfs.push_back(document);
                self->report(document, path, ZQNThumbnailBaseViewController::kIntakeConfirmed, password);
            } else {
                self->report(TPDFDocument::create(), path, ZQNThumbnailBaseViewController::kIntakeCancelled);
            }
            if (self->m_grid && !self->m_grid->lockedFiles.isEmpty())
                self->m_grid->lockedFiles.removeFirst();
            self->askNext();
            return true;
        });
    }

    void imageStage()
    {
        for (const QString& path : m_imagePaths) {
            auto document = TPDFDocument::create();
            const QSize size = QImageReader(path).size();
            if (size.isValid() && document->insertPage(QSizeF(size), path, 0)) {
                m_images.push_back(document);
                report(document, path);
            }
        }
        finish();
    }

    void finish()
    {
        Documents all;
        for (const auto& converted : m_converted)
            all.push_back(converted.first);
        all.insert(all.end(), m_pdfs.begin(), m_pdfs.end());
        all.insert(all.end(), m_images.begin(), m_images.end());
        if (m_completion)
            m_completion(all);
    }

    QPointer<ZQNThumbnailBaseViewController> m_grid;
    int m_passwordKind;
    std::function<void(const IntakeProgress&)> m_progress;
    std::function<void(const Documents&)> m_completion;
    QStringList m_pdfPaths, m_imagePaths, m_officePaths;
    qsizetype m_pendingConversions = 0;
    int64_t m_number = 0;
    // In the order the conversions finished, with their files.
    std::vector<std::pair<std::shared_ptr<TPDFDocument>, QString>> m_converted;
    Documents m_pdfs, m_images;
};

}  // namespace

void ZQNThumbnailBaseViewController::loadDocuments(const QStringList& paths, int passwordKind,
                                                   std::function<void(const IntakeProgress&)> progress,
                                                   std::function<void(const Documents&)> completion)
{
    std::make_shared<DocumentIntake>(*this, passwordKind, std::move(progress), std::move(completion))->start(paths);
}

void ZQNThumbnailBaseViewController::replacePDFAction()
{
    view();
    const std::set<int64_t> selected = m_collectionView->selectionIndexPaths();
    if (selected.empty()) {
        showSelectionMessage(kNoPagesSelected);
        return;
    }
    if (!passPermission(&TPDFDocument::allowsDocumentChanges, [](auto& grid) { grid.replacePDFAction(); }))
        return;
    askBeforeTakingSignatures(selected, appLocalizedString(QStringLiteral("Replace")),
                              [selected](ZQNThumbnailBaseViewController& grid) { grid.replaceChosenPages(selected); });
}

void ZQNThumbnailBaseViewController::replaceChosenPages(const std::set<int64_t>& selected)
{
    QStringList extensions = {QStringLiteral("pdf")};
    extensions << ZQTools::imageExtensions() << ZQTools::officeExtensions();
    const QStringList chosen = ZQNOrganiserServices::shared()->chooseFiles(view()->window(), extensions, true);
    if (chosen.isEmpty())
        return;
    QPointer<ZQNThumbnailBaseViewController> grid = this;
    loadDocuments(chosen, kOwnerPasswordKind, warnOfDamagedFile, [grid, selected](const Documents& documents) {
        if (grid)
            grid->replacePages(selected, documents);
    });
}

void ZQNThumbnailBaseViewController::extractPDFAction()
{
    if (!passPermission(&TPDFDocument::allowsDocumentChanges, [](auto& grid) { grid.extractPDFAction(); }))
        return;
    view();
    auto* extract = new ZQNExtractPDFWindowController(this);
    extract->orgDocument = currentDocument;
    for (const int64_t item : m_collectionView->selectionIndexPaths())
        extract->selectionIndexPaths.insert(ZQIndexPath{item, 0});
    QPointer<ZQNThumbnailBaseViewController> grid = this;
    extract->deleteHandle = [grid](const std::vector<int64_t>& pages) {
        if (grid)
            grid->deletePages(std::set<int64_t>(pages.begin(), pages.end()));
    };
    extract->own_beginSheetModalFor(view()->window(), [extract](const std::optional<QString>&) { extract->deleteLater(); });
    lastSheet = extract;
}
