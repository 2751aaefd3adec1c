// The merge window of a document tab, opened from the menu and the Tools toolbar with the tab's
// file as its one entry.
#include "document/ZQMainViewController.h"

#include "document/TPDFDocument.h"
#include "pages/ZQMergeWindowController.h"
#include "pdfview/TPDFListView.h"
#include "tools/ZQNFileAttribute.h"

#include <QFileInfo>

void ZQMainViewController::showMergeWindow(const QString& path)
{
    const std::shared_ptr<TPDFDocument> document = shownDocument();
    if (document && !document->allowsDocumentChanges()) {
        const std::weak_ptr<bool> alive = m_alive;
        if (checkPermissionThen(PermissionKind::documentChanges, [this, alive, path](bool, const QString&) {
                if (!alive.expired() && listView() && listView()->document() && listView()->document()->allowsDocumentChanges())
                    showMergeWindow(path);
            }))
            return;
    }
    if (!m_mergeWindowController)
        m_mergeWindowController = new ZQMergeWindowController(m_deferred.get());
    ZQMergeWindowController& merge = *m_mergeWindowController;
    merge.type = ZQMergeWindowController::ZQMergeViewType::merge;
    QWidget* window = merge.window();
    // The list holds this one file from now on, with the password the tab opened it with so
    // that the merge can read it.
    auto file = std::make_shared<ZQNFileAttribute>();
    file->setFilePath(!path.isEmpty() ? path : document ? document->documentURL().value_or(QString()) : QString());
    file->setPassword(document ? document->password().value_or(QString()) : QString());
    if (!file->filePath.isEmpty() && QFileInfo(file->filePath).isFile()) {
        merge.files = {file};
        merge.reloadMergeView();
    }
    window->show();
    window->raise();
    window->activateWindow();
}

ZQMergeWindowController* ZQMainViewController::mergeWindowController() const
{
    return m_mergeWindowController;
}
