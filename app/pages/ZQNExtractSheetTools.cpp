/*
 * Opens the file or folder panel of an extract sheet, shows its alerts and finds the widget that
 * holds its content. The panel works asynchronously and hands the chosen path to a callback.
 */
#include "pages/ZQNExtractSheetTools.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAlertTool.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace ZQNExtractSheetTools {

void startInDocumentFolder(QFileDialog& dialog, const QString& documentPath)
{
    const QFileInfo document(documentPath);
    // With an empty path or a folder that no longer exists, the dialog keeps its own starting
    // directory.
    if (!documentPath.isEmpty() && document.absoluteDir().exists())
        dialog.setDirectory(document.absolutePath());
}

void openTargetPanel(QWidget* parent, bool folder, const QString& fileType, const QString& proposedName,
                     const QString& documentPath, std::function<void(const QString&)> chosen)
{
    auto* dialog = new QFileDialog(parent);
    // open() returns at once, so the dialog lives on the heap and deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    startInDocumentFolder(*dialog, documentPath);
    if (folder) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // For png the filter reads "PNG (*.png)".
        dialog->setNameFilter(fileType.toUpper() + " (*." + fileType + ")");
        dialog->setDefaultSuffix(fileType);
        dialog->selectFile(proposedName);
    }
    // Cancelling emits no fileSelected, so `chosen` is then not called.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, std::move(chosen));
    dialog->open();
}

void alertInvalidRange()
{
    ZQAlertTool::runModel(ZQAlertTool::Warning, appLocalizedString("Invalid page range"), QString(),
                          {appLocalizedString("OK")});
}

void alertTooLarge()
{
    ZQAlertTool::runModel(ZQAlertTool::Warning,
                          appLocalizedString("Extraction failed. The image exceeds 30 MB. Please try again."), QString(),
                          {appLocalizedString("OK")});
}

// The cast gives null for another kind of window, which is then returned itself.
QWidget* contentHost(QWidget* window)
{
    auto* base = qobject_cast<ZQBaseWindow*>(window);
    return base && base->contentView() ? base->contentView() : window;
}

}  // namespace ZQNExtractSheetTools
