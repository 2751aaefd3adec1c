// The document's file-bookmark commands: the add-bookmark sheet and its completion, and the
// bookmarks window.
#include "document/ZQMainDocument.h"

#include "bookmarks/ZQBookmarkController.h"
#include "bookmarks/ZQBookmarkManager.h"
#include "bookmarks/ZQBookmarkSheetController.h"
#include "document/ZQMainViewController.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"

#include <QApplication>

namespace {

QWidget* sheetWindow(const ZQMainDocument& document)
{
    if (auto* window = static_cast<QWidget*>(const_cast<void*>(document.windowForSheet())))
        return window;
    return QApplication::activeWindow();
}

// The setups of the open documents that have a file, front window first.
QVariantList sessionSetups()
{
    QVariantList setups;
    for (const QVariant& setup : ZQMainDocument::orderedDocumentSetups())
        if (!setup.toMap().isEmpty())
            setups.append(setup);
    return setups;
}

// Builds what the sheet was for, puts it into the chosen folder and saves the tree.
void completeSheet(const std::shared_ptr<ZQMainDocument>& document, ZQBookmarkSheetController& sheet,
                   ZQBookmarkType type, const QString& label)
{
    const ZQBookmark::Ptr folder = sheet.selectedFolder();
    ZQBookmark::Ptr bookmark;
    if (type == ZQBookmarkType::bookmark) {
        const std::shared_ptr<ZQMainViewController> controller = document->mainViewControllerObject();
        const TPDFListView* view = controller ? controller->listView() : nullptr;
        if (view && view->currentPage() && !document->fileURL().isEmpty())
            bookmark = ZQBookmark::bookmark(document->fileURL(), uint64_t(std::max<int64_t>(view->currentPageIndex(), 0)), label);
    } else if (type == ZQBookmarkType::session) {
        bookmark = ZQBookmark::bookmark(sessionSetups(), label);
    }
    if (folder && bookmark)
        folder->appendChild(bookmark);
    ZQBookmarkManager::shared().saveBookmarks();
}

}  // namespace

ZQBookmarkSheetController* ZQMainDocument::bookmarkSheetController() const
{
    return static_cast<ZQBookmarkSheetController*>(m_bookmarkSheetController.data());
}

ZQBookmarkController* ZQMainDocument::bookmarkController() const
{
    return static_cast<ZQBookmarkController*>(m_bookmarkController.data());
}

void ZQMainDocument::addBookmark(int tag)
{
    if (tag == 3) {
        m_bookmarkController = ZQBookmarkController::showBookmarksWindow(sheetWindow(*this));
        return;
    }
    if (tag == 0 || tag == 2) {
        // The sheet of an earlier command goes with its window.
        if (ZQBookmarkSheetController* earlier = bookmarkSheetController()) {
            earlier->endSheet();
            earlier->deleteLater();
        }
        // Without a window there is nothing to show the sheet on. The sheet lives as long as the
        // window it is up on, at most.
        if (QWidget* window = sheetWindow(*this)) {
            auto* sheet = new ZQBookmarkSheetController(window);
            sheet->setType(tag == 0 ? ZQBookmarkType::bookmark : ZQBookmarkType::session);
            m_bookmarkSheetController = sheet;
            sheet->beginSheet(window);
        }
    }
    ZQBookmarkSheetController* sheet = bookmarkSheetController();
    if (!sheet)
        return;
    sheet->setStringValue(displayName());
    sheet->cancelAction = [](ZQBookmarkSheetController*, ZQBookmarkType) {};
    const std::weak_ptr<ZQMainDocument> weak = self();
    sheet->doneAction = [weak](ZQBookmarkSheetController* controller, ZQBookmarkType type, const QString& label) {
        if (const std::shared_ptr<ZQMainDocument> document = weak.lock())
            completeSheet(document, *controller, type, label);
    };
}
