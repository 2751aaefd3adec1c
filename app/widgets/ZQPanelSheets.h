#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TPDFDocument;
namespace orlo {
struct FilePanelRequest;
}

// The app's open and save panels, run as window-modal sheets through the document layer (never
// a nested event loop); each reports the answer and the chosen place to its completion.
namespace ZQPanelSheets {

// What an open panel that takes several files tells the user, before its translation.
inline const QString kSelectFilesMessage =
    QStringLiteral("To select multiple files hold down Ctrl on the keyboard and click on the target files one by one.");
inline const QString kSelectImagesMessage = QStringLiteral(
    "Select images to create a new document. To select multiple files hold down Ctrl on the keyboard and click on "
    "the target files one by one.");

// The panels' answers: the default button, or anything else.
constexpr int kResponseCancel = 0;
constexpr int kResponseOK = 1;

using Configure = std::function<void(orlo::FilePanelRequest&)>;
using SaveCompletion = std::function<void(int response, const std::optional<QString>& path)>;
using OpenCompletion = std::function<void(int response, const std::optional<QStringList>& paths)>;

void showSavePanel(QWidget* window, const Configure& configure, SaveCompletion completion);
// With `needOpenOption` the panel carries the unticked check box "Open the document after
// saving"; the completion hears whether it was ticked: false on any answer but OK, and without
// the box.
using SaveOpenCompletion = std::function<void(int response, const std::optional<QString>& path, bool openAfterSaving)>;
void showSavePanel(QWidget* window, bool needOpenOption, const Configure& configure, SaveOpenCompletion completion);
// On OK the data is written to the chosen file through a temporary file beside it, so that a
// failed write leaves what was there; a failure answers OK without a path. Without data nothing
// is written.
void showSavePanel(QWidget* window, const std::optional<QByteArray>& data, const QStringList& fileTypes,
                   SaveCompletion completion);
// On OK the document is written to the chosen PDF, fonts subset when the embed-fonts preference
// is on; a failure, or no document, answers OK without a path.
void showExportPDFPanel(QWidget* window, const std::shared_ptr<TPDFDocument>& document, SaveCompletion completion);
// Several files may always be chosen, whatever the configuration says.
void showOpenPanel(QWidget* window, const Configure& configure, OpenCompletion completion);
// The folder a save panel for a copy of the document at `documentPath` opens in: the document's
// own, or the documents folder for one the app made and the user never saved. None without a path.
QString documentFolder(const QString& documentPath);
// Shows a saved file in the file manager, as the tab menu's Show in Folder does; nothing unless
// the answer was OK with a path.
void revealSavedFile(int response, const std::optional<QString>& path);

}  // namespace ZQPanelSheets
