#include "document/ZQMainViewController.h"

#include "compare/ZQCompareWindowController.h"
#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "tools/ZQSmallUtilities.h"

#include <QDir>
#include <QFileInfo>

void ZQMainViewController::showCompareWindow(int type)
{
    const std::shared_ptr<TPDFDocument> shown = listView() ? listView()->document() : nullptr;
    const std::optional<QString> url = shown ? shown->documentURL() : std::nullopt;
    QString path = url && QFileInfo(*url).isFile() ? *url : QString();
    QString copyFolder;
    // Unsaved changes are compared too: from a copy in a private folder, removed with the window.
    if (!path.isEmpty() && shown->isModified()) {
        copyFolder = ZQSmallUtilities::uniqueFolderURL();
        const QString copy = QDir(copyFolder).filePath(QFileInfo(path).fileName());
        if (!copyFolder.isEmpty() && shown->writeCopyToURL(copy))
            path = copy;
    }
    ZQCompareWindowController* window = ZQCompareWindowController::openWindow(
        view()->window(), path, shown ? shown->password().value_or(QString()) : QString(),
        type == 1 ? ZQCompareFilesType::coverting : ZQCompareFilesType::content);
    if (!copyFolder.isEmpty())
        QObject::connect(window, &QObject::destroyed, [copyFolder] { QDir(copyFolder).removeRecursively(); });
}
