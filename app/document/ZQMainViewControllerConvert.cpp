/*
 * Converts the tab's document, extracts its images and writes copies of it to a PDF standard,
 * through sheets and save panels over the tab's window. Each task stops if the shown document is
 * locked or has no pages. Answers come later, in callbacks that check m_alive or weak pointers,
 * since the tab or document may be gone by then. The convert and extraction sheets work on a
 * temporary copy when there are unsaved changes. Controller members and m_extractingAllImages keep
 * a second convert or extraction from starting. A standard copy must pass the question about
 * signatures before its panel opens.
 */
#include "document/ZQMainViewController.h"

#include "batch/ZQBatchCollectionViewType.h"
#include "convert/ZQConvertBaseWindowController.h"
#include "convert/ZQConversionAccessoryViewController.h"
#include "convert/ZQConversionSettingWindowController.h"
#include "convert/ZQExtractImageWindowController.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "preferences/SettingsManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQSignatureRewritePrompt.h"
#include "conversion/PDFConvertObject.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQTools.h"
#include "tools/ZQSmallUtilities.h"
#include "widgets/ZQPanelSheets.h"

#include "platform/DocumentPrompts.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QTimer>

#include <set>

// Opens the convert sheet for one target type, and stops silently if the document has no file.
// When permission is missing it asks and then calls itself: the second pass repeats every check,
// and is made only once changes are allowed, so it does not go round in a loop.
void ZQMainViewController::showConvertWindow(int type)
{
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    const std::optional<QString> url = shown ? shown->documentURL() : std::nullopt;
    if (!shown || shown->isLocked() || shown->pageCount() == 0 || !url || url->isEmpty())
        return;
    if (m_convertWindowController)
        return;  // one convert sheet per tab
    const std::weak_ptr<bool> alive = m_alive;
    if (!shown->allowsDocumentChanges()) {
        const std::weak_ptr<TPDFDocument> weak = shown;
        // The flag handed to the callback is ignored and the document itself is asked whether
        // changes are allowed now. It is held weakly, so an open question does not keep it alive.
        checkPermissionThen(PermissionKind::documentChanges, [this, alive, weak, type](bool, const QString&) {
            const std::shared_ptr<TPDFDocument> unlocked = weak.lock();
            if (!alive.expired() && unlocked && unlocked->allowsDocumentChanges())
                showConvertWindow(type);
        });
        return;
    }
    ZQConvertBaseWindowController* controller = makeConvertWindowController(type, m_deferred.get());
    if (!controller)
        return;
    // The sheet's batch button: the tab's file in the batch window's Convert tool, on this format.
    controller->batchAction = [this, alive, type] {
        if (!alive.expired())
            showBatchWindow(int(ZQBatchCollectionViewType::convertPDF), qlonglong(type), {});
    };
    auto model = std::make_shared<ZQDocumentModel>();
    model->_documentURL = *url;
    model->_password = shown->password();
    if (const std::shared_ptr<TPDFPage> page = listView() ? listView()->currentPage() : nullptr)
        model->currentIndex = int64_t(shown->indexForPage(page));
    // Unsaved changes are converted too: from a copy in a folder of its own, removed with the sheet.
    if (shown->isModified()) {
        const QString folder = ZQSmallUtilities::uniqueFolderURL();
        const QString copy = QDir(folder).filePath(QFileInfo(*url).fileName());
        // Path and flag change together and only after the copy is written; the flag on the user's
        // own path would mark their folder as temporary. If the write fails, the new folder is
        // removed at once and the model stays on the saved file.
        if (!folder.isEmpty() && shown->writeCopyToURL(copy, SettingsManager::sharedInstance().embedFonts)) {
            model->_documentURL = copy;
            model->isTemporaryDirectory = true;
        } else if (!folder.isEmpty()) {
            QDir(folder).removeRecursively();
        }
    }
    controller->documentModel = model;
    // Taken from the document's own URL, not from the copy's, so that the sheet is not given the
    // temporary folder as the document's.
    controller->documentFolder = ZQPanelSheets::documentFolder(*url);
    m_convertWindowController = controller;
    QPointer<ZQConvertBaseWindowController> sheet = controller;
    // Temporary files are removed while the sheet still exists, as it is the one asked to remove
    // them. deleteLater waits for the event loop, because this callback may run inside the sheet's
    // own code; the guarded pointer covers a sheet destroyed earlier.
    controller->own_beginSheetModalFor(view()->window(), [sheet](const std::optional<QString>&) {
        if (!sheet)
            return;
        sheet->removeTemporaryFiles();
        sheet->deleteLater();
    });
    // For any other kind of settings view the cast gives null and no format is selected.
    if (auto* image = qobject_cast<ZQConvertImageSettingView*>(controller->settingView()))
        image->selectFormat(type);
}

namespace {

void alertOK(const QString& message)
{
    ZQAlertTool::runModel(ZQAlertTool::Critical, message, QString(), {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
}

}  // namespace

// The shared gate for both ways of extracting. It shows an alert for a file missing on disk and
// for a document that may not be changed; a document without a file, a locked or empty one, or an
// extraction sheet already open gives null without a message. Callers only have to stop on null.
std::shared_ptr<TPDFDocument> ZQMainViewController::documentForImageExtraction()
{
    const std::optional<QString> file = m_document ? m_document->documentURL() : std::nullopt;
    if (!file || file->isEmpty())
        return nullptr;
    if (!QFileInfo::exists(*file)) {
        alertOK(QStringLiteral("%1 %2").arg(QFileInfo(*file).fileName(), appLocalizedString(QStringLiteral("File Not Exist"))));
        return nullptr;
    }
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    if (!shown || shown->isLocked() || shown->pageCount() == 0 || m_extractImageWindowController)
        return nullptr;
    if (!shown->allowsDocumentChanges()) {
        alertOK(appLocalizedString(QStringLiteral("This is a secured document. Editing is not permitted.")));
        return nullptr;
    }
    return shown;
}

// Mode 1 extracts everything in one go; any other value opens the sheet.
void ZQMainViewController::extractImageActionWithNum(int mode)
{
    if (mode == 1)
        extractAllImages();
    else
        extractImages();
}

// Runs in three steps: the save panel for a folder, one turn of the event loop, then the
// extraction with a progress sheet around it. Path, password and page indexes are copied into
// values first, so the later steps do not depend on the shown document.
void ZQMainViewController::extractAllImages()
{
    const std::shared_ptr<TPDFDocument> shown = documentForImageExtraction();
    const std::optional<QString> url = shown ? shown->documentURL() : std::nullopt;
    if (!url || url->isEmpty() || m_extractingAllImages)
        return;
    std::set<uint64_t> pages;
    for (uint64_t i = 0; i < shown->pageCount(); ++i)
        pages.insert(i);
    const QString source = *url;
    const QString password = shown->password().value_or(QString());
    // completeBaseName drops only the last suffix, so "Plan.v2.pdf" is offered as "Plan.v2_Extract
    // Images".
    const QString proposed = QStringLiteral("%1_Extract Images").arg(QFileInfo(source).completeBaseName());
    const QString folder = ZQPanelSheets::documentFolder(source);
    const std::weak_ptr<bool> alive = m_alive;
    // Set before the panel opens, so a second request is refused while the panel is up as well as
    // during the work. It has to be cleared both on Cancel and after the extraction, or no further
    // run could start.
    m_extractingAllImages = true;
    ZQPanelSheets::showSavePanel(
        view()->window(),
        [proposed, folder](orlo::FilePanelRequest& request) {
            request.message = appLocalizedString(QStringLiteral("Save as PDF"));
            request.nameFieldValue = proposed;
            request.directory = folder;
        },
        [this, alive, source, password, pages](int response, const std::optional<QString>& path) {
            if (alive.expired())
                return;
            if (response != ZQPanelSheets::kResponseOK || !path || path->isEmpty()) {
                m_extractingAllImages = false;
                return;
            }
            const QString folder = *path;
            // The work is put off until the panel's callback has returned. m_alive is checked
            // again, because the tab can close in between.
            QTimer::singleShot(0, m_deferred.get(), [this, alive, source, password, pages, folder] {
                if (alive.expired())
                    return;
                beginProgressSheetWithMessage(
                    appLocalizedString(QStringLiteral("Extracting all pictures...")) + QStringLiteral("..."), 0);
                // True only if the folder was absent and was made here, which is what allows its
                // removal later; a folder the user already had is left in place.
                const bool made = !QFileInfo::exists(folder) && QDir().mkpath(folder);
                // A document of its own, from the file: the tab's pages stay as they are.
                PDFConvertObject converter;
                converter.document = TPDFDocument::createWithURL(source);
                // Unlocking the shown document does nothing for this new one, so the same password
                // is applied again.
                if (converter.document && !password.isEmpty())
                    converter.document->unlockWithPassword(password);
                // Stays 0 if the document did not open or the folder is not there, so those
                // failures end in the same branch as a document without pictures.
                uint64_t written = 0;
                if (converter.document && QFileInfo(folder).isDir())
                    written = converter.document->extractImageFromPages(
                        pages, folder, [&converter](int64_t pageIndex, int64_t imageIndex, int64_t) {
                            return std::optional<QString>(converter.imageFileName(pageIndex, imageIndex));
                        });
                dismissProgressSheet();
                m_extractingAllImages = false;
                if (written == 0) {
                    // Nothing is left behind: a folder made for the pictures goes again while empty.
                    if (made)
                        QDir().rmdir(folder);
                    alertOK(appLocalizedString(converter.document ? QStringLiteral("No images were extracted from the chosen pages.")
                                                                  : QStringLiteral("The document could not be opened.")));
                    return;
                }
                ZQTools::viewFileAt(folder);
                showMessage(appLocalizedString(QStringLiteral("Images extracted: %1")).arg(QLocale().toString(qulonglong(written))));
            });
        });
}

void ZQMainViewController::extractImages()
{
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> shown = documentForImageExtraction();
    if (!shown)
        return;
    const std::optional<QString> url = shown->documentURL();
    if (!url || url->isEmpty())
        return;
    auto* controller = new ZQExtractImageWindowController(m_deferred.get());
    m_extractImageWindowController = controller;
    controller->docPath = *url;
    // Comes from the document's own URL even if docPath is switched to a temporary copy further
    // down, so the pictures are not aimed at the temporary folder.
    controller->saveFolder = ZQPanelSheets::documentFolder(*url);
    controller->password = shown->password().value_or(QString());
    if (const std::shared_ptr<TPDFPage> page = pages ? pages->currentPage() : nullptr)
        controller->currentPage = int64_t(shown->indexForPage(page));
    if (shown->isModified()) {
        const QString folder = ZQSmallUtilities::uniqueFolderURL();
        const QString copy = QDir(folder).filePath(QFileInfo(*url).fileName());
        // docPath moves to the copy only once that is written; otherwise the sheet keeps the path
        // of the saved file.
        if (!folder.isEmpty() && shown->writeCopyToURL(copy, SettingsManager::sharedInstance().embedFonts)) {
            ZQDocumentModel model;
            model._documentURL = copy;
            model.isTemporaryDirectory = true;
            controller->documentModel = model;
            controller->docPath = copy;
        } else if (!folder.isEmpty()) {
            QDir(folder).removeRecursively();
        }
    }
    const std::weak_ptr<bool> alive = m_alive;
    controller->extractionFinished = [this, alive](const QString&, uint64_t written) {
        if (alive.lock())
            showMessage(appLocalizedString(QStringLiteral("Images extracted: %1")).arg(QLocale().toString(qulonglong(written))));
    };
    QPointer<ZQExtractImageWindowController> sheet = controller;
    controller->own_beginSheetModalFor(view()->window(), [sheet](const std::optional<QString>&) {
        if (sheet)
            sheet->deleteLater();
    });
    // Runs the button's action from code, as if it had been clicked, so the sheet starts on the
    // current page; currentPage has to be set before this.
    controller->customPageButton_Action(controller->currentPageButton);
}

ZQExtractImageWindowController* ZQMainViewController::extractImageWindowController() const
{
    return m_extractImageWindowController;
}

namespace {

using ProfilePath = std::shared_ptr<std::optional<QString>>;

// A settings sheet over `window`, owned by `owner`, with the panel's mode, configuration and
// profile; its Confirm changes them and hands on the chosen mode. Cancel changes nothing.
void showStandardSettings(QObject* owner, QWidget* window, const std::shared_ptr<TPDFStandardMode>& mode,
                          const std::shared_ptr<TPDFUAConfig>& config, const ProfilePath& profile,
                          std::function<void(std::shared_ptr<TPDFStandardMode>)> confirmed)
{
    // The profile path goes into the sheet as a value, so Confirm has to store the new one back
    // through the shared pointer. It does so before calling the continuation, because the copy may
    // be written from there with that profile.
    auto* sheet = new ZQConversionSettingWindowController(owner);
    sheet->standardMode = mode;
    sheet->config = config;
    sheet->iccPath = *profile;
    sheet->sureCallback = [profile, confirmed = std::move(confirmed)](std::shared_ptr<TPDFStandardMode> chosen,
                                                                      std::shared_ptr<TPDFUAConfig>,
                                                                      std::optional<QString> path) {
        *profile = std::move(path);
        if (confirmed)
            confirmed(std::move(chosen));
    };
    QPointer<ZQConversionSettingWindowController> alive = sheet;
    sheet->own_beginSheetModalFor(window, [alive](const std::optional<QString>&) {
        if (alive)
            alive->deleteLater();
    });
}

void showFailure(const char* message)
{
    ZQAlertTool::runModel(ZQAlertTool::Critical, appLocalizedString(QString::fromLatin1(message)), QString(),
                          {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
}

// Writes the copy the panel and its settings describe.
void writeStandardCopy(TPDFDocument& document, const QString& path, const TPDFStandardMode& mode,
                       const TPDFUAConfig& config, const ProfilePath& profile)
{
    const std::optional<TPDFUAConfig> ua = mode.format() == 4 ? std::optional<TPDFUAConfig>(config) : std::nullopt;
    // The sheet sets part and level for PDF/A only; the others have one part each, the one their
    // level list names (PDF/X-4, PDF/E-1, PDF/UA-1).
    TPDFStandardMode written = mode;
    // The changes go into a copy, so the caller's mode is untouched. Format 2 with type number 1
    // and part type 2 becomes 4 and 0; formats 3 and 4 become 1 and 0; format 1 keeps what was
    // chosen.
    if (written.format() >= 2 && written.format() <= 4) {
        written.setTypenum(written.format() == 2 ? 4 : 1);
        written.setPartType(0);
    }
    // Reached only once a signed document's question was answered yes.
    QMap<QString, int> removed;
    // The map of removed annotations is filled while the lambda runs, so it is read only after the
    // write has succeeded; a false answer ends in the failure alert.
    if (!ZQSignatureRewritePrompt::writeAgreed(document, [&] {
            return document.writeStandardPDFToFilePath(path, written, profile->value_or(QString()), ua,
                                                       SettingsManager::sharedInstance().embedFonts, &removed);
        })) {
        showFailure("Failed to save file");
        return;
    }
    if (removed.isEmpty())
        return;
    // The copy is written; what the standard did not let it keep is said, kind by kind.
    const QLocale locale;
    QStringList kinds;
    int total = 0;
    // With 2 of one kind and 1 of another, the alert counts 3 in its title and lists both kinds in
    // key order, as QMap iterates sorted.
    for (auto it = removed.cbegin(); it != removed.cend(); ++it) {
        kinds << appLocalizedString(QStringLiteral("%1: %2")).arg(it.key(), locale.toString(it.value()));
        total += it.value();
    }
    ZQAlertTool::runModel(ZQAlertTool::Informational,
                          appLocalizedString(QStringLiteral("%1 annotations were left out of the copy")).arg(locale.toString(total)),
                          appLocalizedString(QStringLiteral("The standard does not allow them where they print: %1."))
                              .arg(kinds.join(QStringLiteral(", "))),
                          {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
}

}  // namespace

// Asks about signatures before anything is chosen, because writeStandardCopy takes that answer for
// granted; chooseStandardCopy is the continuation of the question.
void ZQMainViewController::saveAsOtherPDF()
{
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    if (!shown || shown->isLocked() || shown->pageCount() == 0)
        return;
    askBeforeRewritingSigned(appLocalizedString(QStringLiteral("Converting to a PDF standard")),
                             ZQSignatureRewritePrompt::Written::copy, *shown, [this] { chooseStandardCopy(); });
}

// The document is fetched and tested again, since it may have changed while the question was open.
void ZQMainViewController::chooseStandardCopy()
{
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    if (!shown || shown->isLocked() || shown->pageCount() == 0)
        return;
    // A new panel starts on PDF/A-1b.
    auto mode = std::make_shared<TPDFStandardMode>();
    mode->setFormat(1);
    mode->setTypenum(1);
    mode->setPartType(2);
    auto config = std::make_shared<TPDFUAConfig>();
    // A PDF/UA copy names its document: the title it has is offered first.
    if (const auto attributes = shown->documentAttributes())
        config->setTitle(attributes->value(QString::fromLatin1(TPDFDocumentTitleAttribute)));
    // Like the mode and the configuration, the profile lives in a shared object, because the
    // panel, its settings and the final write use all three after this method has returned.
    auto profile = std::make_shared<std::optional<QString>>();
    const QString source = shown->documentURL().value_or(QString());
    const QString base = QFileInfo(source).completeBaseName();
    const QString name = (base.isEmpty() ? appLocalizedString(QStringLiteral("Untitled")) : base) + QStringLiteral(".pdf");
    const QString folder = ZQPanelSheets::documentFolder(source);
    const std::weak_ptr<TPDFDocument> weak = shown;
    const std::weak_ptr<bool> alive = m_alive;
    ZQPanelSheets::showSavePanel(
        view()->window(),
        [name, folder, mode, config, profile](orlo::FilePanelRequest& request) {
            request.nameFieldValue = name;
            request.directory = folder;
            request.allowedExtensions = {QStringLiteral("pdf")};
            // The panel arrives as an untyped pointer and is made the accessory's parent, so Qt
            // deletes the accessory along with it.
            request.accessoryView = [mode, config, profile](void* panel) -> void* {
                auto* accessory = new ZQConversionAccessoryViewController(static_cast<QWidget*>(panel));
                accessory->setStandardMode(mode);
                QPointer<ZQConversionAccessoryViewController> made = accessory;
                // The callback is stored in the accessory itself and therefore holds only a
                // guarded pointer to it. The accessory also owns the settings sheet, so the sheet
                // cannot outlive it.
                accessory->settingCallback = [made, mode, config, profile] {
                    if (made)
                        showStandardSettings(made, made->window(), mode, config, profile,
                                             [made](std::shared_ptr<TPDFStandardMode> chosen) {
                                                 if (made)
                                                     made->setStandardMode(std::move(chosen));
                                             });
                };
                return accessory;
            };
        },
        [this, alive, weak, mode, config, profile](int response, const std::optional<QString>& path) {
            const std::shared_ptr<TPDFDocument> document = weak.lock();
            if (response != ZQPanelSheets::kResponseOK || !path || !document)
                return;
            // A PDF/UA copy without a title: the settings ask for it, with every choice made in
            // the panel kept; Confirm writes the copy, Cancel writes nothing.
            if (mode->format() == 4 && config->title().isEmpty()) {
                // m_alive matters on this branch because it uses view(); the direct write further
                // down works on captured objects alone.
                if (!alive.lock())
                    return;
                const QString target = *path;
                showStandardSettings(view(), view()->window(), mode, config, profile,
                                     [weak, target, config, profile](std::shared_ptr<TPDFStandardMode> chosen) {
                                         // The settings sheet ends in its own time, so the
                                         // document is looked up afresh; a closed document or a
                                         // missing mode writes nothing.
                                         const std::shared_ptr<TPDFDocument> named = weak.lock();
                                         if (named && chosen)
                                             writeStandardCopy(*named, target, *chosen, *config, profile);
                                     });
                return;
            }
            writeStandardCopy(*document, *path, *mode, *config, profile);
        });
}
