// The tab's protection commands: protecting a copy of the file, removing its security, and
// compressing it; and the document information sheet.
#include "document/ZQMainViewController.h"

#include "batch/ZQBatchCollectionViewType.h"
#include "batch/ZQBatchRecords.h"
#include "compress/ZQCompressWindowController.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "pdfview/TPDFListView.h"
#include "preferences/SettingsManager.h"
#include "security/ZQInfoWindowController.h"
#include "security/ZQRemovePasswordWindowController.h"
#include "security/ZQSecurityView.h"
#include "security/ZQSecurityWindowController.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tabs/HBTabContents.h"
#include "tabs/HBTabNotifications.h"
#include "tools/ZQAlertTool.h"
#include "tools/ZQNFileAttribute.h"
#include "tools/ZQSmallUtilities.h"
#include "tools/ZQTools.h"
#include "widgets/CustomAlertView.h"
#include "widgets/ZQPasswordInputWindow.h"
#include "widgets/base/ZQSheet.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
void showFailure(const QString& message)
{
    ZQAlertTool::runModel(ZQAlertTool::Critical, appLocalizedString(message), QString(),
                          {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
}
}  // namespace

ZQSecurityWindowController* ZQMainViewController::securityWindowController() const
{
    return m_securityWindowController;
}

ZQRemovePasswordWindowController* ZQMainViewController::removePasswordWindowController() const
{
    return m_removePasswordWindowController;
}

ZQCompressWindowController* ZQMainViewController::compressWindowController() const
{
    return m_compressWindowController;
}

void ZQMainViewController::showSecureWindow()
{
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    const std::optional<QString> url = shown ? shown->documentURL() : std::nullopt;
    if (!url || url->isEmpty())
        return;
    if (!shown->allowsDocumentChanges()) {
        const std::weak_ptr<bool> alive = m_alive;
        if (checkPermissionThen(PermissionKind::documentChanges, [this, alive](bool granted, const QString&) {
                if (granted && !alive.expired() && shownDocument() && shownDocument()->allowsDocumentChanges())
                    showSecureWindow();
            }))
            return;
    }
    // The protected copy is written anew: a signed document asks before the window opens.
    askBeforeRewritingSigned(appLocalizedString(QStringLiteral("Protecting with a password")),
                             ZQSignatureRewritePrompt::Written::copy, *shown, [this] { openSecureWindow(); });
}

void ZQMainViewController::openSecureWindow()
{
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    const std::optional<QString> url = shown ? shown->documentURL() : std::nullopt;
    if (!url || url->isEmpty())
        return;
    if (m_securityWindowController)
        m_securityWindowController->deleteLater();
    auto* controller = new ZQSecurityWindowController(m_deferred.get());
    m_securityWindowController = controller;
    controller->documentURL = *url;
    QPointer<ZQSecurityWindowController> sheet = controller;
    const std::weak_ptr<TPDFDocument> weak = shown;
    controller->cancelAction = [sheet](const QList<QObject*>&) {
        if (sheet) {
            sheet->endOwnSheet();
            sheet->deleteLater();
        }
    };
    // The batch window on its security tool, with this tab's file.
    const std::weak_ptr<bool> alive = m_alive;
    controller->batchAction = [this, sheet, alive](ZQSecurityWindowController*, const ZQSecurityWindowController::Files&) {
        if (sheet) {
            sheet->endOwnSheet();
            sheet->deleteLater();
        }
        if (!alive.expired())
            showBatchWindow(int(ZQBatchCollectionViewType::security), qlonglong(0), {});
    };
    controller->doneAction = [this, sheet, weak, source = *url](ZQSecurityWindowController*, const QVariantMap& options,
                                                                  const QVariantMap&) {
        if (!sheet)
            return;
        const std::optional<QString> folder =
            chooseSecureFolder ? chooseSecureFolder(sheet->window())
                               : [&]() -> std::optional<QString> {
                  const QString chosen = QFileDialog::getExistingDirectory(
                      sheet->window(), appLocalizedString(QStringLiteral("Choose a Folder")), QFileInfo(source).path());
                  return chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen);
              }();
        if (!folder || !sheet)
            return;
        const std::shared_ptr<TPDFDocument> document = weak.lock();
        const std::optional<QString> password = document ? document->password() : std::nullopt;
        // Unsaved changes go into the copy too: it is made from the document as shown, through a
        // copy of the same name in a private folder that goes afterwards.
        QString from = source;
        QString privateFolder;
        if (document && document->isModified()) {
            privateFolder = ZQSmallUtilities::uniqueFolderURL();
            const QString copy = QDir(privateFolder).filePath(QFileInfo(source).fileName());
            if (!privateFolder.isEmpty() && document->writeCopyToURL(copy, SettingsManager::sharedInstance().embedFonts))
                from = copy;
        }
        const std::optional<QString> written =
            ZQSecurityWindowController::writeProtectedCopy(from, password, *folder, options);
        if (!privateFolder.isEmpty())
            QDir(privateFolder).removeRecursively();
        if (!written) {
            // Nothing was written: the sheet stays for another folder.
            showFailure(QStringLiteral("The protected copy could not be written to the folder you chose."));
            return;
        }
        sheet->endOwnSheet();
        sheet->deleteLater();
        // The open document stays as it was: the message names the new file, which is shown in
        // its folder where the desktop can.
        showMessage(appLocalizedString(QStringLiteral("The protected copy was saved as %1."))
                        .arg(QDir::toNativeSeparators(*written)));
        ZQTools::viewFileAt(*written);
    };
    // However the sheet ends (also by its window's close box), its controller goes with it.
    controller->own_beginSheetModalFor(view()->window(), [sheet](const std::optional<QString>&) {
        if (sheet)
            sheet->deleteLater();
    });
    controller->securityView()->reloadData();
}

void ZQMainViewController::showRemoveSecureWindow()
{
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    const std::optional<QString> url = shown ? shown->documentURL() : std::nullopt;
    if (!url || url->isEmpty() || !shown->isEncrypted() || shown->isLocked()) {
        beep ? beep() : QApplication::beep();
        return;
    }
    if (m_removePasswordWindowController)
        m_removePasswordWindowController->deleteLater();
    auto* controller = new ZQRemovePasswordWindowController(m_deferred.get());
    m_removePasswordWindowController = controller;
    controller->pdfDocument = shown;
    QPointer<ZQRemovePasswordWindowController> sheet = controller;
    controller->cancelAction = [sheet](const QList<QObject*>&) {
        if (sheet) {
            sheet->endOwnSheet();
            sheet->deleteLater();
        }
    };
    const std::weak_ptr<TPDFDocument> weak = shown;
    const std::weak_ptr<bool> alive = m_alive;
    // The batch window's removal tool with the security chosen, over the files the sheet hands on.
    controller->batchAction = [this, sheet, alive](ZQRemovePasswordWindowController*,
                                                   const ZQRemovePasswordWindowController::Files& files) {
        if (sheet) {
            sheet->endOwnSheet();
            sheet->deleteLater();
        }
        if (alive.expired())
            return;
        QStringList paths;
        for (const auto& file : files)
            if (file && !file->filePath.isEmpty())
                paths << file->filePath;
        showBatchWindow(int(ZQBatchCollectionViewType::batchRemove), qlonglong(ZQBatchRemoveOptions::security), paths);
    };
    controller->doneAction = [this, sheet, weak, alive, path = *url](ZQRemovePasswordWindowController*) {
        if (sheet) {
            sheet->endOwnSheet();
            sheet->deleteLater();
        }
        const std::shared_ptr<TPDFDocument> document = weak.lock();
        if (!document || !QFileInfo(path).isFile())
            return;
        if (document->permissionsStatus() != 1) {
            writeUnprotectedCopy(document, document->password().value_or(QString()));
            return;
        }
        // Restricted: the owner password first; the copy is unlocked with it.
        openPermissWithUrl(path, [this, weak, alive](bool granted, const QString& password) {
            const std::shared_ptr<TPDFDocument> target = weak.lock();
            if (granted && target && !alive.expired())
                writeUnprotectedCopy(target, password);
        });
    };
    controller->own_beginSheetModalFor(view()->window(), [sheet](const std::optional<QString>&) {
        if (sheet)
            sheet->deleteLater();
    });
}

namespace {

// Whether the kit can put a finished copy beside the file and rename it over the file.
bool canReplace(const QFileInfo& file)
{
    return file.isFile() && file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

}  // namespace

void ZQMainViewController::writeUnprotectedCopy(const std::shared_ptr<TPDFDocument>& shown, const QString& password)
{
    if (!shown)
        return;
    // Written over the file where the folder lets it, else to a copy the user names.
    const QString source = shown->documentURL().value_or(QString());
    const auto written = !source.isEmpty() && canReplace(QFileInfo(source)) ? ZQSignatureRewritePrompt::Written::ownFile
                                                                             : ZQSignatureRewritePrompt::Written::copy;
    askBeforeRewritingSigned(appLocalizedString(QStringLiteral("Removing the security")), written, *shown,
                             [this, shown, password] { writeUnprotectedCopyAgreed(shown, password); });
}

void ZQMainViewController::writeUnprotectedCopyAgreed(const std::shared_ptr<TPDFDocument>& shown,
                                                      const QString& password)
{
    const QString source = shown->documentURL().value_or(QString());
    QWidget* over = view() ? view()->window() : nullptr;
    if (source.isEmpty() || !over)
        return;
    const QFileInfo info(source);
    const bool inPlace = canReplace(info);
    std::optional<QString> target = source;
    if (!inPlace) {
        const QString proposed = QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral("_RemovePassword.pdf"));
        target = chooseSaveFile(chooseUnprotectedFile, over, appLocalizedString(QStringLiteral("Save As")), proposed,
                                QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
        if (!target)
            return;
    }
    // A restricted document shown in the tab is at owner level from now on.
    if (shown->permissionsStatus() != 2) {
        m_model.isSaveKeyChain = false;
        shown->unlockWithPassword(password);
    }
    const bool embedFonts = SettingsManager::sharedInstance().embedFonts;
    // What is written is the document as shown: unsaved changes go through a private copy first.
    QString from = source;
    QString privateFolder;
    if (shown->isModified()) {
        privateFolder = ZQSmallUtilities::uniqueFolderURL();
        const QString copy = QDir(privateFolder).filePath(info.fileName());
        if (!privateFolder.isEmpty() && shown->writeCopyToURL(copy, embedFonts))
            from = copy;
    }
    const std::shared_ptr<ZQMainDocument> owner = inPlace ? myDocument() : nullptr;
    if (owner)
        owner->willWriteOwnFile();
    const std::shared_ptr<TPDFDocument> fresh = TPDFDocument::createWithURL(from);
    bool written = false;
    if (fresh) {
        if (fresh->isLocked() || fresh->permissionsStatus() != 2)
            fresh->unlockWithPassword(password);
        fresh->setMayInvalidateSignatures(true);
        written = !fresh->isLocked() && fresh->writeDecryptToURL(*target, embedFonts);
    }
    if (owner)
        owner->didWriteOwnFile(written);
    if (!privateFolder.isEmpty())
        QDir(privateFolder).removeRecursively();
    if (!written) {
        showFailure(QStringLiteral("The document could not be written without its passwords."));
        return;
    }
    if (!inPlace) {
        showMessage(appLocalizedString(QStringLiteral("The passwords were removed in the copy.")));
        ZQTools::viewFileAt(*target);
        return;
    }
    // The tab shows its file again, now without passwords: the status bar and the banners follow.
    orlo::DocumentError error;
    if (owner && !owner->revertToContentsOfURL(source, owner->fileType(), &error)) {
        showFailure(QStringLiteral("The passwords were removed, but the document could not be shown again."));
        return;
    }
    showMessage(appLocalizedString(QStringLiteral("The passwords were removed.")));
}

void ZQMainViewController::showCompressControllerWithModel(const QVariant& argument)
{
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    const std::optional<QString> url = shown ? shown->documentURL() : std::nullopt;
    if (!url || url->isEmpty() || !QFileInfo(*url).isFile())
        return;
    QString password = argument.toMap().value(QStringLiteral("password")).toString();
    if (password.isEmpty())
        password = shown->password().value_or(QString());
    const std::weak_ptr<bool> alive = m_alive;
    // A restricted file is compressed with owner rights only.
    const bool granted = argument.toMap().value(QStringLiteral("granted")).toBool();
    if (!granted) {
        checkDocumentPermission(*url, 2, password, view()->window(), [this, alive](bool ok, const QString& owner) {
            if (ok && !alive.expired())
                showCompressControllerWithModel(
                    QVariantMap{{QStringLiteral("password"), owner}, {QStringLiteral("granted"), true}});
        });
        return;
    }
    // The compressed file is written anew: a signed document asks before the window opens.
    if (!argument.toMap().value(QStringLiteral("signaturesAgreed")).toBool() && shown->signaturesInvalidatedByRewrite() > 0) {
        const auto again = [this, password] {
            showCompressControllerWithModel(QVariantMap{{QStringLiteral("password"), password},
                                                        {QStringLiteral("granted"), true},
                                                        {QStringLiteral("signaturesAgreed"), true}});
        };
        askBeforeRewritingSigned(appLocalizedString(QStringLiteral("Compressing")), ZQSignatureRewritePrompt::Written::copy,
                                 *shown, again);
        return;
    }
    if (m_compressWindowController)
        m_compressWindowController->deleteLater();
    auto* controller = new ZQCompressWindowController(m_deferred.get());
    m_compressWindowController = controller;
    controller->documentURL = *url;
    // Unsaved changes are compressed too: from a copy in a private folder of its own, removed with
    // the window.
    if (shown->isModified()) {
        const QString folder = ZQSmallUtilities::uniqueFolderURL();
        const QString copy = QDir(folder).filePath(QFileInfo(*url).fileName());
        if (!folder.isEmpty() && shown->writeCopyToURL(copy, SettingsManager::sharedInstance().embedFonts)) {
            controller->documentURL = copy;
            controller->documentIsTemporary = true;
        } else if (!folder.isEmpty()) {
            QDir(folder).removeRecursively();
        }
    }
    controller->password = password;
    QPointer<ZQCompressWindowController> sheet = controller;
    controller->itemClick = [sheet] {
        if (!sheet)
            return;
        sheet->cancelTrialRuns();
        sheet->endOwnSheet();
        sheet->deleteLater();
    };
    // However the sheet ends, its trial runs stop and its trial folder goes with the controller.
    controller->own_beginSheetModalFor(view()->window(), [sheet](const std::optional<QString>&) {
        if (!sheet)
            return;
        sheet->cancelTrialRuns();
        sheet->deleteLater();
    });
}

void ZQMainViewController::showFileInfo()
{
    QWidget* parent = view() ? view()->window() : nullptr;
    if (!parent)
        return;
    ZQInfoWindowController& sheet = ZQInfoWindowController::shared();
    if (QWidget* shownOn = sheet.isWindowLoaded() ? ZQSheet::sheetParent(sheet.window()) : nullptr) {
        if (shownOn == parent) {
            beep ? beep() : QApplication::beep();
            return;
        }
        sheet.endOwnSheet();
    }
    sheet.own_beginSheetModalFor(parent, [](const std::optional<QString>&) { ZQInfoWindowController::shared().releaseDocument(); });
    bindFileInfo(sheet);
}

void ZQMainViewController::bindFileInfo(ZQInfoWindowController& sheet)
{
    const std::shared_ptr<ZQMainDocument> owner = m_myDocument.lock();
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    const std::weak_ptr<bool> alive = m_alive;
    const std::weak_ptr<TPDFDocument> weakShown = shown;
    const std::weak_ptr<ZQMainDocument> weakOwner = owner;
    // The edits go into the shown document and are saved with it, as one change.
    sheet.saveAttributes = [this, alive, weakShown, weakOwner](const QMap<QString, QString>& changed) {
        const std::shared_ptr<TPDFDocument> document = weakShown.lock();
        const std::shared_ptr<ZQMainDocument> file = weakOwner.lock();
        if (alive.expired() || !document || !file)
            return false;
        document->setDocumentAttributes(changed);
        markPDFDocumentEdited(true);
        file->saveDocument();
        return true;
    };
    sheet.setDelegate(this, m_alive);
    sheet.reloadInfo(shown, owner ? owner->fileURL() : QString());
}

void ZQMainViewController::fileInfoTabSelected(const orlo::Notification& notification)
{
    // The window's information sheet shows the document of the tab chosen under it.
    const auto contents = notification.userInfo.value(HBTabNotifications::HBTabNewContentsUserInfoKey)
                              .value<std::shared_ptr<HBTabContents>>();
    if (!contents || contents->mainViewController() != this)
        return;
    // Only a window with a sheet up can have the information sheet on it.
    QWidget* mine = view() ? view()->window() : nullptr;
    QWidget* sheetUp = mine ? ZQSheet::attachedSheet(mine) : nullptr;
    if (!sheetUp)
        return;
    ZQInfoWindowController& sheet = ZQInfoWindowController::shared();
    if (!sheet.isWindowLoaded() || sheet.window() != sheetUp || sheet.delegate() == this)
        return;
    bindFileInfo(sheet);
}

void ZQMainViewController::zqInfoWindowControllerDidUpdate(ZQInfoWindowController*)
{
    // The edits were written and saved through the tab already; nothing else follows from them.
}
