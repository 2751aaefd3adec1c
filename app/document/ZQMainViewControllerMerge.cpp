// The merge window of a document tab, opened from the menu and the Tools toolbar.
#include "document/ZQMainViewController.h"

#include "document/TPDFDocument.h"
#include "pages/ZQMergeWindowController.h"
#include "pdfview/TPDFListView.h"

#include <QFileInfo>

void ZQMainViewController::showMergeWindow(const QString& path)
{
    const std::shared_ptr<TPDFDocument> document = listView() ? listView()->document() : nullptr;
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
    if (!path.isEmpty() && QFileInfo(path).isFile() && merge.mergeView)
        merge.mergeView->addFilePathsWithUrls({path});
    window->show();
    window->raise();
    window->activateWindow();
}
