// The page organiser's commands on the selected pages: each reads the selection, refuses with a
// toast where the selection does not fit, passes the permission step (a restricted document asks
// for the owner password once, then the command runs again), and ends in an undoable page edit
// or in the window that does the work.

#include "pages/ZQNThumbnailBaseViewController.h"

#include "pages/ZQNOrganiserServices.h"
#include "pages/ZQNPDFInsertBlankWindowController.h"
#include "pages/ZQNPDFInsertPDFWindowController.h"
#include "pages/ZQNSplitPDFWindowController.h"

#include "annotations/widgets/SignatureWidgetTools.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQSignatureRewritePrompt.h"
#include "widgets/CustomAlertView.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTimer>

#include <algorithm>

namespace {

// Room around a cell inside its grid place, as the grid lays the cells out.
constexpr int kPadX = int(ZQNThumbnailBaseViewController::kInteritemSpacing / 2);
// Half of the spacing lies on each side of a cell, so the halves of two neighbours make up the
// whole gap. The cast drops a fraction: a spacing of 15 would give 7.
constexpr int kPadY = int(ZQNThumbnailBaseViewController::kLineSpacing / 2);

}  // namespace

// Wraps the base class's prompt so that the open document is unlocked before the callback hears of
// success. passPermission depends on that order, as its callback reads the document's rights
// again. A refusal reaches the callback with an empty password.
void ZQNThumbnailBaseViewController::openPermissWithUrl(
    const std::optional<QString>& url, std::function<void(bool success, const QString& password)> callback)
{
    // The answer can come after the grid is gone. The pointer then reads null and the unlock is
    // left out, while the callback still gets its answer.
    QPointer<ZQNThumbnailBaseViewController> grid = this;
    ZQNBaseViewController::openPermissWithUrl(url, [grid, callback](bool success, const QString& password) {
        if (!success) {
            if (callback)
                callback(false, QString());
            return;
        }
        if (grid && grid->currentDocument)
            grid->currentDocument->unlockWithPassword(password);
        if (callback)
            callback(true, password);
    });
}

// Gate at the start of a command. True means go on; false means the password was asked for and the
// caller must return at once. `again` then runs the whole command from its first line, so it reads
// the selection afresh, and it gets the grid as an argument so that it need not capture a pointer
// to it.
bool ZQNThumbnailBaseViewController::passPermission(bool (TPDFDocument::*permitted)() const,
                                                    std::function<void(ZQNThumbnailBaseViewController&)> again)
{
    // Without a document there is no right to check, so the command goes on and has to deal with
    // the null document itself.
    if (!currentDocument || (currentDocument.get()->*permitted)())
        return true;
    QPointer<ZQNThumbnailBaseViewController> grid = this;
    openPermissWithUrl(currentDocument->documentURL(), [grid, permitted, again](bool success, const QString&) {
        // Once only: a password that still leaves the right missing asks nothing more.
        if (success && grid && (!grid->currentDocument || (grid->currentDocument.get()->*permitted)()))
            again(*grid);
    });
    // False also covers an answer that came during the call: `again` has then already done the
    // work, and going on here would do it twice.
    return false;
}

// Keeps the untranslated key in lastSelectionMessage, so it reads the same in each language; only
// the toast shows the translated text, centred across the view.
void ZQNThumbnailBaseViewController::showSelectionMessage(const QString& key)
{
    lastSelectionMessage = key;
    QWidget* host = view();
    ZQNCustomAlertView::showComponentToast(ComponentMessageType(0), appLocalizedString(key), host,
                                           QPointF(host->width() / 2.0, 30));
}

// ---------------------------------------------------------------- page commands

void ZQNThumbnailBaseViewController::copyMenuItemAciton()
{
    // A cut gets here with the same right already checked, so this second check passes without
    // another prompt.
    if (!passPermission(&TPDFDocument::allowsDocumentChanges, [](auto& grid) { grid.copyMenuItemAciton(); }))
        return;
    auto& clipboard = ZQNThumbnailManager::manager();
    // Cleared before the selection is looked at, so a copy with nothing selected leaves no earlier
    // pages to paste.
    clipboard.copyPages.clear();
    const std::set<int64_t> selected = selectedItems();
    if (!currentDocument || selected.empty())
        return;
    // The clipboard holds the pages as they are now, in a document of its own: later edits of
    // this document change nothing there, and it pastes into any document.
    auto held = TPDFDocument::create();
    // The grid counts in signed numbers and the document in unsigned ones, so an item is tested
    // for being negative before the cast; -1 would otherwise turn into a huge index. Items at or
    // past the page count are dropped as well.
    std::set<uint64_t> indexes;
    for (const int64_t item : selected)
        if (item >= 0 && uint64_t(item) < currentDocument->pageCount())
            indexes.insert(uint64_t(item));
    if (indexes.empty() || !held->importPages(indexes, currentDocument, 0))
        return;
    // The clipboard takes the new document only once the import succeeded. After a failed import
    // copyPages stays empty and copyDocument keeps what it held.
    clipboard.copyDocument = held;
    for (uint64_t i = 0; i < held->pageCount(); ++i)
        if (const auto page = held->pageAtIndex(i))
            clipboard.copyPages.push_back(page);
}

// Copies first and removes second. A refusal below, or a user who does not agree to lose
// signatures, therefore still leaves the copied pages on the clipboard.
void ZQNThumbnailBaseViewController::cutMenuItemAciton()
{
    if (!passPermission(&TPDFDocument::allowsDocumentChanges, [](auto& grid) { grid.cutMenuItemAciton(); }))
        return;
    copyMenuItemAciton();
    // The grid can be read directly here because the copy just made went through selectedItems,
    // which calls view() first.
    const std::set<int64_t> selected = m_collectionView->selectionIndexPaths();
    if (selected.empty()) {
        showSelectionMessage(kNoPagesSelected);
        return;
    }
    // Keeps at least one page in the document: with 3 pages, a selection of 2 passes and one of 3
    // is refused.
    if (currentDocument && selected.size() >= currentDocument->pageCount()) {
        showSelectionMessage(kCannotDeleteAll);
        return;
    }
    // The selection is captured by value, so the pages removed are those the question was about,
    // even if the selection changes before the answer.
    askBeforeTakingSignatures(selected, appLocalizedString(QStringLiteral("Cut")),
                              [selected](ZQNThumbnailBaseViewController& grid) { grid.deletePages(selected); });
}

QStringList ZQNThumbnailBaseViewController::signatureNamesOn(const std::set<int64_t>& items) const
{
    return SignatureWidgetTools::signatureNamesOnPages(currentDocument, std::vector<int64_t>(items.begin(), items.end()));
}

// Runs `proceed` only when the user agreed and the grid still exists. It may run after this call
// has returned, so callers put nothing after the call that counts on the pages being changed.
void ZQNThumbnailBaseViewController::askBeforeTakingSignatures(const std::set<int64_t>& items, const QString& command,
                                                               std::function<void(ZQNThumbnailBaseViewController&)> proceed)
{
    QPointer<ZQNThumbnailBaseViewController> grid = this;
    ZQSignatureRewritePrompt::askBeforeRemoving(orlo::DocumentController::shared().prompts(), nullptr, command,
                                                signatureNamesOn(items),
                                                [grid, proceed = std::move(proceed)](bool agreed) {
                                                    if (grid && agreed)
                                                        proceed(*grid);
                                                });
}

// Finds the insertion index for a point in m_backViewBox coordinates. It gathers the cells whose
// height spans the point, then looks for the gap the point lies in; where no cell fits, the index
// is the page count, which means the end.
int64_t ZQNThumbnailBaseViewController::pasteIndexAtPoint(const QPointF& point) const
{
    const int64_t count = currentDocument ? int64_t(currentDocument->pageCount()) : 0;
    if (!m_collectionView)
        return count;
    // The cells' frames in the grid's coordinates, without the room around each cell.
    std::vector<std::pair<int64_t, QRectF>> row;
    for (int64_t item = 0; item < count; ++item) {
        // visualRect answers in viewport coordinates, while the point is in those of
        // m_backViewBox, hence the mapping below.
        QRect frame = m_collectionView->visualRect(m_collectionView->model()->index(int(item), 0));
        if (!frame.isValid())
            continue;
        // Shrinks the place to the visible cell: left and top move inwards by the padding, right
        // and bottom by the same amount the other way. Without it the gaps between cells would
        // count as part of them.
        frame.adjust(kPadX, kPadY, -kPadX, -kPadY);
        // mapTo converts a single point, so the size is carried over separately.
        const QRectF inGrid(m_collectionView->viewport()->mapTo(m_backViewBox, frame.topLeft()), QSizeF(frame.size()));
        if (inGrid.top() <= point.y() && point.y() <= inGrid.bottom())
            row.emplace_back(item, inGrid);
    }
    // In the left margin no cell lies to the left of the point, so the page goes before the first
    // cell that starts to its right. With cells 4, 5 and 6 in the row the answer is 4.
    if (point.x() < kSectionInset) {
        for (const auto& [item, frame] : row)
            if (frame.left() > point.x())
                return item;
        return count;
    }
    // Walked from the right, so the first hit is the nearest cell that ends before the point. With
    // cells 4, 5 and 6, a point between 5 and 6 fails on 6, hits 5 and gives 6; a point on cell 5
    // hits 4 and gives 5.
    for (auto it = row.rbegin(); it != row.rend(); ++it)
        if (it->second.right() < point.x())
            return it->first + 1;
    return count;
}

// Chooses the place in this order: after the last selected page, else at the point stored in the
// menu item, else at the end. The item is captured for the run after the password, so the clicked
// point is kept.
void ZQNThumbnailBaseViewController::pastMenuItemAcitonWithMenuitemProperty(
    const std::shared_ptr<ComponentMenuitemProperty>& item)
{
    if (!passPermission(&TPDFDocument::allowsDocumentAssembly,
                        [item](auto& grid) { grid.pastMenuItemAcitonWithMenuitemProperty(item); }))
        return;
    const std::set<int64_t> selected = selectedItems();
    int64_t index = currentDocument ? int64_t(currentDocument->pageCount()) : 0;
    if (!selected.empty()) {
        // The set is sorted, so its last element is the highest selected index: pages 1 and 3
        // selected give 4.
        index = *selected.rbegin() + 1;
    } else if (item && item->representedObject.canConvert<QPointF>()) {
        // The menu item carries a point in window coordinates, and pasteIndexAtPoint expects it in
        // those of m_backViewBox.
        const QPointF windowPoint = item->representedObject.toPointF();
        index = pasteIndexAtPoint(m_backViewBox->mapFrom(m_backViewBox->window(), windowPoint.toPoint()));
    }
    insertPages(ZQNThumbnailManager::manager().copyPages, index);
}

void ZQNThumbnailBaseViewController::deleteMenuItemAciton()
{
    // Hands over this command, not deleteSelectedPages, as the one to run again, so each entry
    // point repeats its own steps after the password.
    deleteSelectedPages([](auto& grid) { grid.deleteMenuItemAciton(); });
}

// Shared body of the menu and toolbar deletions. The checks run from cheap to costly: selection,
// page count, permission, then the question. `again` must be the calling command, since the run
// after the password starts over from there.
void ZQNThumbnailBaseViewController::deleteSelectedPages(std::function<void(ZQNThumbnailBaseViewController&)> again)
{
    const std::set<int64_t> selected = selectedItems();
    if (selected.empty()) {
        showSelectionMessage(kNoPagesSelected);
        return;
    }
    // With no document there are no rights, page count or signatures to ask about, so the request
    // goes straight on.
    if (!currentDocument) {
        deletePages(selected);
        return;
    }
    // The count is refused before the password is asked for.
    if (selected.size() >= currentDocument->pageCount()) {
        showSelectionMessage(kCannotDeleteAll);
        return;
    }
    if (!passPermission(&TPDFDocument::allowsDocumentAssembly, std::move(again)))
        return;
    // The pages go only once the user agreed; Cancel leaves them.
    orlo::AlertRequest question;
    question.style = orlo::AlertRequest::Style::Warning;
    // Each wording is a whole translation key of its own, since other languages may not form the
    // plural by adding an ending.
    question.message = appLocalizedString(selected.size() == 1 ? QStringLiteral("Delete the selected page?")
                                                               : QStringLiteral("Delete the selected pages?"));
    // Signatures on the pages go with them: the question says so, naming each.
    const QString signatures = ZQSignatureRewritePrompt::removalMessage(signatureNamesOn(selected));
    question.informativeText = appLocalizedString(QStringLiteral("You can take it back with Undo."));
    if (!signatures.isEmpty())
        question.informativeText = signatures + QLatin1Char(' ') + question.informativeText;
    // The order of the buttons counts: the handler deletes on button 0, and cancelButton names
    // index 1. Reordering them means changing both.
    question.buttons = {appLocalizedString(QStringLiteral("Delete")), appLocalizedString(QStringLiteral("Cancel"))};
    question.cancelButton = 1;
    QPointer<ZQNThumbnailBaseViewController> grid = this;
    // Both captures matter because the alert may be answered later: the grid may be gone by then,
    // and the pages deleted must be the ones asked about.
    orlo::DocumentController::shared().prompts().runAlert(nullptr, question, [grid, selected](int button) {
        if (grid && button == 0)
            grid->deletePages(selected);
    });
}

// Selected item indexes, counted from 0. Being a set they are sorted and free of duplicates, and
// the insert commands rely on this when they take the last one as the highest.
std::set<int64_t> ZQNThumbnailBaseViewController::selectedItems()
{
    // Called for its effect, so that the view is there before its grid is read.
    view();
    return m_collectionView->selectionIndexPaths();
}

void ZQNThumbnailBaseViewController::rotatePageRightAction()
{
    rotateSelectedPages(90);
}

void ZQNThumbnailBaseViewController::rotatePageLeftAction()
{
    rotateSelectedPages(-90);
}

// A positive angle turns right and a negative one left. An empty selection is refused before the
// password is asked for, and the angle is captured so that the second run turns the same way.
void ZQNThumbnailBaseViewController::rotateSelectedPages(int64_t degrees)
{
    const std::set<int64_t> selected = selectedItems();
    if (selected.empty()) {
        showSelectionMessage(kNoPagesSelected);
        return;
    }
    if (!passPermission(&TPDFDocument::allowsDocumentAssembly,
                        [degrees](auto& grid) { grid.rotateSelectedPages(degrees); }))
        return;
    rotatePages(selected, degrees);
}

// ---------------------------------------------------------------- toolbar commands

void ZQNThumbnailBaseViewController::deletePages()
{
    // Recorded on every start, a refused one and the run after the password included.
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Subtbr"), QStringLiteral("PageEdit"),
                                                     QStringLiteral("PageEdit_Delete"), 2);
    // The overload without arguments is the command with its checks and question; the one that
    // takes a set of items removes the pages.
    deleteSelectedPages([](auto& grid) { grid.deletePages(); });
}

void ZQNThumbnailBaseViewController::reverseSelectedPages()
{
    const std::set<int64_t> selected = selectedItems();
    // A single page reversed is the same page, so at least two are needed.
    if (selected.size() < 2) {
        showSelectionMessage(kSelectTwoPages);
        return;
    }
    if (!passPermission(&TPDFDocument::allowsDocumentChanges, [](auto& grid) { grid.reverseSelectedPages(); }))
        return;
    reversePages(selected);
}

void ZQNThumbnailBaseViewController::resizePages()
{
    const std::set<int64_t> selected = selectedItems();
    if (!passPermission(&TPDFDocument::allowsDocumentChanges, [](auto& grid) { grid.resizePages(); }))
        return;
    QPointer<ZQNThumbnailBaseViewController> grid = this;
    // An empty selection is passed on to the window, unlike in the rotate and split commands,
    // which refuse it. The callback may come long after this method returned, so it checks that
    // the grid still exists.
    ZQNOrganiserServices::shared()->openResizeWindow(view()->window(), currentDocument, selected, [grid] {
        if (grid)
            grid->pageResizeDidFinish();
    });
}

void ZQNThumbnailBaseViewController::pageResizeDidFinish()
{
    // The grid is reloaded before the delegate is told, so a delegate that looks at the grid finds
    // the new page sizes.
    reloadDataKeepingSelection();
    if (thumbnailBaseViewDelegate)
        thumbnailBaseViewDelegate->thumbnailViewControlleDidPageResizeFinishWithPageEditVC(this);
}

void ZQNThumbnailBaseViewController::splitPages()
{
    const std::set<int64_t> selected = selectedItems();
    if (selected.empty()) {
        showSelectionMessage(kNoPagesSelected);
        return;
    }
    if (!passPermission(&TPDFDocument::allowsDocumentChanges, [](auto& grid) { grid.splitPages(); }))
        return;
    // The grid is the parent, so the window goes with it if the grid is destroyed first; otherwise
    // the end handler below deletes it.
    auto* split = new ZQNSplitPDFWindowController(this);
    split->orgDocument = currentDocument;
    for (const int64_t item : selected)
        split->selectionIndexPaths.insert(ZQIndexPath{item, 0});
    // deleteLater puts the deletion off to the event loop, because the window's own code may still
    // be running when it calls this handler.
    split->own_beginSheetModalFor(view()->window(), [split](const std::optional<QString>&) { split->deleteLater(); });
    lastSheet = split;
}

void ZQNThumbnailBaseViewController::insertFromClipboard()
{
    if (!passPermission(&TPDFDocument::allowsDocumentAssembly, [](auto& grid) { grid.insertFromClipboard(); }))
        return;
    const std::set<int64_t> selected = selectedItems();
    const int64_t count = currentDocument ? int64_t(currentDocument->pageCount()) : 0;
    // The place after the last selected page, or the end: with pages 2 and 5 selected the index is
    // 6.
    const int64_t index = selected.empty() ? count : *selected.rbegin() + 1;
    // This asks the organiser services for a document, whereas the paste command takes the pages
    // the organiser itself copied.
    const auto document = ZQNOrganiserServices::shared()->documentFromClipboard();
    if (!document || document->pageCount() == 0)
        return;
    Pages pages;
    for (uint64_t i = 0; i < document->pageCount(); ++i)
        if (const auto page = document->pageAtIndex(i))
            pages.push_back(page);
    insertPages(pages, index);
    if (thumbnailBaseViewDelegate)
        thumbnailBaseViewDelegate->insertPDFThumbnailViewControlleWithPageEditVC(this, document);
    // The first pasted page alone is selected and shown.
    if (index < int64_t(thumbnails.size())) {
        // When appending, the index equals the old page count, so the test above holds only once
        // pages were really added: at index 5 of 5 pages, an insertion that added nothing selects
        // nothing.
        m_collectionView->setSelectionIndexPaths({index});
        m_collectionView->scrollTo(m_collectionView->model()->index(int(index), 0), QAbstractItemView::PositionAtCenter);
    }
}

void ZQNThumbnailBaseViewController::insertFromScanner()
{
    if (!passPermission(&TPDFDocument::allowsDocumentAssembly, [](auto& grid) { grid.insertFromScanner(); }))
        return;
    const std::set<int64_t> selected = selectedItems();
    // The position is fixed before the scanner opens, so selecting other pages while scanning does
    // not move the target.
    const std::optional<int64_t> last = selected.empty() ? std::nullopt : std::optional<int64_t>(*selected.rbegin());
    QPointer<ZQNThumbnailBaseViewController> grid = this;
    ZQNOrganiserServices::shared()->openScanner([grid, last](const QString& path) {
        if (grid)
            grid->insertScannedImage(path, last);
    });
}

void ZQNThumbnailBaseViewController::insertScannedImage(const QString& path, std::optional<int64_t> after)
{
    // After page index 2 the image goes to 3. Without a selection it goes to 1, right behind the
    // first page.
    const int64_t position = after ? *after + 1 : 1;
    // The document may have changed during the scan, so the position is checked now. A position
    // equal to the page count is allowed and appends; in an empty document the default of 1 is too
    // high and nothing is inserted.
    if (!currentDocument || position > int64_t(currentDocument->pageCount()))
        return;
    // Registered like every other insertion: the undo records hold indexes, so an insertion
    // they did not hear of would make a later undo remove the wrong pages.
    std::set<int64_t> placed;
    if (insertImageFile(path, position))
        placed.insert(position);
    // Called with an empty set too when the image could not be inserted; only the scrolling
    // depends on a placed page.
    didInsertFiles(placed);
    if (!placed.empty())
        m_collectionView->scrollTo(m_collectionView->model()->index(int(position), 0), QAbstractItemView::PositionAtCenter);
}

// ---------------------------------------------------------------- file commands

void ZQNThumbnailBaseViewController::insertFromBlankAction()
{
    if (!passPermission(&TPDFDocument::allowsDocumentAssembly, [](auto& grid) { grid.insertFromBlankAction(); }))
        return;
    view();
    auto* blank = new ZQNPDFInsertBlankWindowController(this);
    // The window gets its document, selection and callback before it is shown, because it may use
    // them as soon as it opens.
    blank->orgDocument = currentDocument;
    blank->selectionIndexPaths = m_collectionView->selectionIndexPaths();
    QPointer<ZQNThumbnailBaseViewController> grid = this;
    blank->callback = [grid](int64_t index, double width, double height) {
        if (grid)
            grid->insertBlankPage(index, QSizeF(width, height));
    };
    blank->own_beginSheetModalFor(view()->window(), [blank](const std::optional<QString>&) { blank->deleteLater(); });
    lastSheet = blank;
}

void ZQNThumbnailBaseViewController::insertFromPDFAction()
{
    if (!passPermission(&TPDFDocument::allowsDocumentAssembly, [](auto& grid) { grid.insertFromPDFAction(); }))
        return;
    const QStringList extensions = QStringList{QStringLiteral("pdf")} + imageExtensions();
    const QStringList chosen = ZQNOrganiserServices::shared()->chooseFiles(view()->window(), extensions, false);
    // Cancelling the file choice ends the command without a message.
    if (chosen.isEmpty())
        return;
    const QString path = chosen.front();
    // Only a lower-case ".pdf" is looked at for a password.
    const auto document = QFileInfo(path).suffix() == QLatin1String("pdf") ? TPDFDocument::createWithURL(path) : nullptr;
    // An image, or a PDF file with another spelling of the extension, has no document here and
    // goes to the window without a password, like an unlocked file.
    if (!document || !document->isLocked()) {
        showInsertPDFWindow(path, std::nullopt);
        return;
    }
    QPointer<ZQNThumbnailBaseViewController> grid = this;
    // The lambda holds the document, so it stays alive through the delay; the grid is held weakly
    // and checked again when the time is up.
    scheduleAfter(500, [grid, path, document] {
        if (!grid || !document->isEncrypted() || document->permissionsStatus() == 2)
            return;
        // The document opened above serves only the lock checks; the window is given the path and
        // the password.
        askPasswordThatOpens(grid->filePasswordPrompt, grid->view()->window(), path, [grid, path](const QString& password) {
            if (grid)
                grid->showInsertPDFWindow(path, password);
        });
    });
}

// Sets up the insert window, which answers through one of two callbacks: pdfCallback brings chosen
// pages of an open document, fileCallback a file that is inserted by its path.
void ZQNThumbnailBaseViewController::showInsertPDFWindow(const std::optional<QString>& filePath,
                                                         const std::optional<QString>& password)
{
    view();
    auto* insert = new ZQNPDFInsertPDFWindowController(this);
    insert->orgDocument = currentDocument;
    insert->insertFilePath = filePath;
    insert->insertPDFPassword = password;
    insert->selectionIndexPaths = m_collectionView->selectionIndexPaths();
    // Hands on the grid's own password prompt, so a replacement set on the grid applies to the
    // window as well.
    insert->filePasswordPrompt = filePasswordPrompt;
    QPointer<ZQNThumbnailBaseViewController> grid = this;
    insert->pdfCallback = [grid](ZQNFileAttribute file, int64_t index) {
        Pages pages;
        // The selected page numbers count from 1 and pageAtIndex from 0, so number 3 reads index
        // 2. A number without a page is skipped, and without a document the list stays empty.
        if (file.pdfDocument)
            for (const int64_t number : file.fetchSelectPages())
                if (const auto page = file.pdfDocument->pageAtIndex(uint64_t(number - 1)))
                    pages.push_back(page);
        if (!grid)
            return;
        // The delegate learns of the source document before the pages go in, the reverse of the
        // order in insertFromClipboard.
        if (grid->thumbnailBaseViewDelegate)
            grid->thumbnailBaseViewDelegate->insertPDFThumbnailViewControlleWithPageEditVC(grid, file.pdfDocument);
        grid->insertPages(pages, index);
    };
    insert->fileCallback = [grid](const QString& path, int64_t index) {
        if (grid)
            grid->insertFiles({path}, 0, index);
    };
    insert->own_beginSheetModalFor(view()->window(), [insert](const std::optional<QString>&) { insert->deleteLater(); });
    lastSheet = insert;
}
