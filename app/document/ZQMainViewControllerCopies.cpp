// The tab's copies of its document: the flattened copy the user saves, the images written into a
// folder, and the three copies handed to the share menu. Each is made from the document as shown,
// unsaved changes and a text edit in progress included, and a copy that cannot be written is
// reported.
#include "document/ZQMainViewController.h"

#include "document/TPDFDocument.h"
#include "document/ZQMainDocument.h"
#include "pdfview/TPDFListView.h"
#include "platform/DocumentController.h"
#include "platform/MainQueue.h"
#include "preferences/SettingsManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDocumentController.h"
#include "shell/ZQSignatureRewritePrompt.h"
#include "tools/ZQSmallUtilities.h"
#include "tools/ZQTools.h"
#include "widgets/ZQPanelSheets.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>

namespace {
// Looked up at each use, so every panel and alert of this file goes through the prompts of the one
// shared document controller.
orlo::DocumentPrompts& prompts()
{
    return orlo::DocumentController::shared().prompts();
}

// Read anew for each write, so a changed preference takes effect with the next copy.
bool embedFonts()
{
    return SettingsManager::sharedInstance().embedFonts;
}

// The kit's writers of the three share forms.
bool writeForm(TPDFDocument& document, ZQMainViewController::ShareForm form, const QString& path)
{
    switch (form) {
    case ZQMainViewController::ShareForm::flattened:
        return document.writeFlattenToURL(path, embedFonts());
    case ZQMainViewController::ShareForm::withoutAnnotations:
        return document.writeContentToURL(path, embedFonts());
    case ZQMainViewController::ShareForm::current:
        // Leaves the switch for the plain copy below, which is also what a value outside the enum
        // would get.
        break;
    }
    return document.writeCopyToURL(path, embedFonts());
}
}  // namespace

// The page view's document wins over m_document, which serves only while there is no view or the
// view has no document. The result can still be null, so callers test it.
std::shared_ptr<TPDFDocument> ZQMainViewController::shownDocument() const
{
    TPDFListView* view = listView();
    return view && view->document() ? view->document() : m_document;
}

// Reports and does nothing more: the empty handler means that no step waits for the alert to be
// closed. Without a view the alert has no window to belong to.
void ZQMainViewController::reportCopyFailure(const QString& message)
{
    orlo::AlertRequest alert;
    alert.style = orlo::AlertRequest::Style::Critical;
    alert.message = message;
    alert.window = m_view ? m_view->window() : nullptr;
    prompts().runAlert(myDocument().get(), alert, [](int) {});
}

// --- flattened copy ---

void ZQMainViewController::saveAsFlattenedPDFAction()
{
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    if (!shown || !m_view)
        return;
    // The flattened copy is a new file: its signatures stop being valid, the document's do not.
    askBeforeRewritingSigned(appLocalizedString(QStringLiteral("Flattening")), ZQSignatureRewritePrompt::Written::copy,
                             *shown, [this] { chooseFlattenedCopy(); });
}

void ZQMainViewController::chooseFlattenedCopy()
{
    // Looked up again rather than handed over from the question about signatures, so the copy is
    // made of what the tab shows now.
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    const QString source = shown ? shown->documentURL().value_or(QString()) : QString();
    // The proposed name and folder both come from the document's file, so a document without one
    // ends here silently.
    if (source.isEmpty() || !m_view)
        return;
    orlo::FilePanelRequest request;
    // completeBaseName drops only the last suffix: "plan.v2.pdf" is proposed as
    // "plan.v2_flatten.pdf".
    request.nameFieldValue = QFileInfo(source).completeBaseName() + QStringLiteral("_flatten.pdf");
    request.directory = ZQPanelSheets::documentFolder(source);
    request.allowedExtensions = {QStringLiteral("pdf")};
    request.window = m_view->window();
    request.accessoryCheckBoxTitle = appLocalizedString(QStringLiteral("Open the document after saving"));
    // The tick and the chosen path arrive in two separate callbacks, so both share this flag. It
    // stays false if the check box never reports.
    auto open = std::make_shared<bool>(false);
    request.accessoryAnswer = [open](bool ticked) { *open = ticked; };
    // The panel's answer comes through a callback that can run after the tab has closed. Both
    // pointers are weak, so that the waiting panel keeps neither the tab's marker nor the document
    // alive.
    const std::weak_ptr<bool> alive = m_alive;
    const std::weak_ptr<TPDFDocument> weak = shown;
    prompts().runFileSavePanel(request, [this, alive, weak, open](std::optional<QString> chosen) {
        // The tab's marker is tested before anything touches this. The document is then held
        // strongly until the copy is written. A cancelled panel gives no path and ends here
        // without a message.
        const std::shared_ptr<TPDFDocument> document = alive.lock() ? weak.lock() : nullptr;
        if (!document || !chosen || chosen->isEmpty())
            return;
        QString path = *chosen;
        // "report" becomes "report.pdf"; a name that already has a suffix is kept as typed.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
        // Done after the panel, so that cancelling leaves the text edit running, and before the
        // write, so that the edit is in the copy.
        commitContentEditing();
        // The chosen file is replaced only by a finished copy.
        const bool written = ZQTools::writeFileReplacingByRename(path, ZQTools::newFileMode(), [&](const QString& temporary) {
            // The result of this inner write is passed out as the outer lambda's answer, so a
            // failure of either the writing or the replacing ends in the one report below.
            return ZQSignatureRewritePrompt::writeAgreed(
                *document, [&] { return document->writeFlattenToURL(temporary, embedFonts()); });
        });
        if (!written) {
            reportCopyFailure(appLocalizedString(QStringLiteral("The flattened copy could not be written to %1."))
                                  .arg(QDir::toNativeSeparators(path)));
            return;
        }
        // Unticked, the finished file is only shown by viewFileAt; ticked, it is opened by the
        // app's own document controller.
        if (!*open) {
            ZQTools::viewFileAt(path);
            return;
        }
        if (ZQDocumentController* documents = ZQDocumentController::shared())
            documents->openDocumentChecked(path, true, true, nullptr);
    });
}

// --- sharing ---

std::optional<QString> ZQMainViewController::writeShareCopy(ShareForm form)
{
    // An empty result means that the user has already been told, by a beep or an alert, so the
    // caller has only to stop.
    const std::shared_ptr<TPDFDocument> shown = shownDocument();
    const QString source = shown ? shown->documentURL().value_or(QString()) : QString();
    if (source.isEmpty()) {
        if (beep)
            beep();
        return std::nullopt;
    }
    // For "plan.pdf" the flattened form is named "plan_flatten.pdf"; the other two forms keep
    // "plan.pdf", which the separate folder makes possible.
    const QString name = form == ShareForm::flattened ? QFileInfo(source).completeBaseName() + QStringLiteral("_flatten.pdf")
                                                       : QFileInfo(source).fileName();
    commitContentEditing();
    // Each share gets a folder of the user's own, so that copies of other documents of the same
    // name never meet.
    const QString folder = ZQSmallUtilities::uniqueFolderURL();
    const QString path = QDir(folder).filePath(name);
    // The order matters: QDir takes an empty folder name for the current directory, so the folder
    // is tested before writeForm may write to the path built from it.
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !writeForm(*shown, form, path)) {
        reportCopyFailure(appLocalizedString(QStringLiteral("The copy to share could not be written.")));
        return std::nullopt;
    }
    return path;
}

void ZQMainViewController::shareDocument(ShareForm form, QWidget* sender)
{
    const std::optional<QString> copy = writeShareCopy(form);
    if (!copy)
        return;
    // A picker that has been set takes the place of the menu altogether and receives the same
    // finished copy.
    if (sharePicker) {
        sharePicker(*copy, sender);
        return;
    }
    // Without a sender the menu hangs on the tab's window. With neither there is nowhere to show
    // it, and the copy just stays in its folder.
    QWidget* anchor = sender && sender->window() ? sender : m_view ? m_view->window() : nullptr;
    if (!anchor)
        return;
    auto* menu = new QMenu(anchor);
    // popup returns at once and nobody else keeps the menu, so it deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const ShareService service : {ShareService::email, ShareService::copyFile, ShareService::reveal}) {
        const QString title = service == ShareService::email      ? QStringLiteral("Send by e-mail")
                              : service == ShareService::copyFile ? QStringLiteral("Copy file")
                                                                  : QStringLiteral("Reveal in file manager");
        QAction* action = menu->addAction(appLocalizedString(title));
        // The untranslated title, so that the action can be found by the same name in any
        // language.
        action->setObjectName(title);
        // The path is captured by value and nothing of the tab is, so the action does not depend
        // on the tab still being there.
        QObject::connect(action, &QAction::triggered, menu, [service, file = *copy] { shareFile(service, file); });
    }
    // Under the sender, or at the window's top-right corner for a menu command.
    const QPoint at = anchor == sender ? sender->mapToGlobal(QPoint(0, sender->height()))
                                       : anchor->mapToGlobal(QPoint(anchor->width() - menu->sizeHint().width(), 8));
    // The menu is filled before its size hint is asked for, because the width depends on the
    // titles. In a window 1000 wide, a menu 180 wide starts at x 820, 8 below the top.
    menu->popup(at);
}

void ZQMainViewController::shareFile(ShareService service, const QString& file)
{
    switch (service) {
    case ShareService::email:
        ZQTools::shareByMail(file);
        return;
    case ShareService::copyFile: {
        auto* data = new QMimeData;
        // The clipboard gets only the file's URL, not its contents, so the copy has to stay on
        // disk after this returns.
        data->setUrls({QUrl::fromLocalFile(file)});
        // The clipboard takes ownership of data, which must not be deleted here.
        QApplication::clipboard()->setMimeData(data);
        return;
    }
    case ShareService::reveal:
        ZQTools::viewFileAt(file, ZQTools::WhenNoProgram::Tell);
        return;
    }
}
