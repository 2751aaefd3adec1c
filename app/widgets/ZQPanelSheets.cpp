/*
 * Runs the file panels by filling a FilePanelRequest, handing it to the document controller's
 * prompts and translating the optional path that comes back into a response code and a path. The
 * work that follows a choice, such as writing data or exporting a document, happens in the
 * callback before the completion is told. A completion must look at both values, since the save
 * and export panels answer OK without a path when the write failed.
 */
#include "widgets/ZQPanelSheets.h"

#include "document/TPDFDocument.h"
#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQStoredSettings.h"
#include "tools/ZQTools.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>

namespace ZQPanelSheets {

namespace {

orlo::DocumentPrompts& prompts()
{
    return orlo::DocumentController::shared().prompts();
}

// Takes the top-level window of the given widget, so a caller can pass a view inside it. A null
// widget leaves the request without a window.
orlo::FilePanelRequest sheetOn(QWidget* window)
{
    orlo::FilePanelRequest request;
    request.window = window ? window->window() : nullptr;
    return request;
}

// QSaveFile replaces the target only in commit, so each early return leaves an existing file as it
// was. The flush comes before the size is read, because bytes still in the buffer would not be
// counted. If 1000 bytes were asked for and the file holds 600, the result is false.
bool writeWhole(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write (a full disk) can pass unreported through the buffer: the temporary file's
    // size is checked before it replaces anything.
    if (file.write(data) != data.size() || !file.flush() || file.size() != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void runSave(const orlo::FilePanelRequest& request, std::function<void(const std::optional<QString>&)> chosen)
{
    prompts().runFileSavePanel(request, std::move(chosen));
}

}  // namespace

QString documentFolder(const QString& documentPath)
{
    if (documentPath.isEmpty())
        return {};
    const QFileInfo file(documentPath);
    // Only a document that is open can be found to be a draft; for others "/home/u/a.pdf" simply
    // gives "/home/u". The path is made absolute before the lookup.
    const std::shared_ptr<orlo::Document> open = orlo::DocumentController::shared().documentForURL(file.absoluteFilePath());
    if (open && open->isDraft())
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return file.absolutePath();
}

void showSavePanel(QWidget* window, const Configure& configure, SaveCompletion completion)
{
    orlo::FilePanelRequest request = sheetOn(window);
    if (configure)
        configure(request);
    // The completion is moved into the callback because the callback may outlive this call. The
    // configure function is used at once and need not be kept.
    runSave(request, [completion = std::move(completion)](const std::optional<QString>& path) {
        if (completion)
            completion(path ? kResponseOK : kResponseCancel, path);
    });
}

void showSavePanel(QWidget* window, bool needOpenOption, const Configure& configure, SaveOpenCompletion completion)
{
    orlo::FilePanelRequest request = sheetOn(window);
    if (configure)
        configure(request);
    // The flag is shared because the check box callback sets it and the save callback reads it
    // after this function's own variables may be gone.
    auto ticked = std::make_shared<bool>(false);
    if (needOpenOption) {
        request.accessoryCheckBoxTitle =
            appLocalizedString(QStringLiteral("Open the document after saving"), QStringLiteral("Check box title"));
        request.accessoryAnswer = [ticked](bool on) { *ticked = on; };
    }
    runSave(request, [ticked, completion = std::move(completion)](const std::optional<QString>& path) {
        // Ticking the box and then cancelling still reports false, because the path is tested
        // first.
        if (completion)
            completion(path ? kResponseOK : kResponseCancel, path, path && *ticked);
    });
}

void showSavePanel(QWidget* window, const std::optional<QByteArray>& data, const QStringList& fileTypes,
                   SaveCompletion completion)
{
    orlo::FilePanelRequest request = sheetOn(window);
    request.allowedExtensions = fileTypes;
    runSave(request, [data, completion = std::move(completion)](const std::optional<QString>& path) {
        // Without a completion the answer is dropped here, ahead of the write step.
        if (!completion)
            return;
        if (!path) {
            completion(kResponseCancel, std::nullopt);
            return;
        }
        if (data && !writeWhole(*path, *data)) {
            completion(kResponseOK, std::nullopt);
            return;
        }
        completion(kResponseOK, path);
    });
}

void showExportPDFPanel(QWidget* window, const std::shared_ptr<TPDFDocument>& document, SaveCompletion completion)
{
    orlo::FilePanelRequest request = sheetOn(window);
    request.allowedExtensions = {QStringLiteral("pdf")};
    // The panel holds the document weakly, so it does not keep a closed one alive. The lock in the
    // callback then holds it for the length of the write.
    const std::weak_ptr<TPDFDocument> target = document;
    runSave(request, [target, completion = std::move(completion)](const std::optional<QString>& path) {
        if (!completion)
            return;
        if (!path) {
            completion(kResponseCancel, std::nullopt);
            return;
        }
        const std::shared_ptr<TPDFDocument> shown = target.lock();
        const bool written = shown && shown->writeToURL(*path, ZQStoredSettings::embedFonts());
        completion(kResponseOK, written ? path : std::nullopt);
    });
}

void showOpenPanel(QWidget* window, const Configure& configure, OpenCompletion completion)
{
    orlo::FilePanelRequest request = sheetOn(window);
    if (configure)
        configure(request);
    // Set after configure has run, so these two values replace whatever it put there, the message
    // included.
    request.allowsMultipleSelection = true;
    request.message = appLocalizedString(kSelectFilesMessage);
    prompts().runOpenPanel(request, [completion = std::move(completion)](const std::optional<QStringList>& paths) {
        if (completion)
            completion(paths ? kResponseOK : kResponseCancel, paths);
    });
}

// Has the signature of a SaveCompletion, so it can be passed as one. The path is tested as well
// because a failed write answers OK without it.
void revealSavedFile(int response, const std::optional<QString>& path)
{
    if (response == kResponseOK && path)
        ZQTools::viewFileAt(*path);
}

}  // namespace ZQPanelSheets
