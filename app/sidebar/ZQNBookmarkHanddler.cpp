/*
 * Changes page bookmarks through pairs of opposite operations: an `_undo_` method makes its
 * change, reports it and registers its opposite, so running an undo registers the redo by the same
 * path. Undoing a removal makes a new bookmark object, so the registered actions carry labels and
 * page indexes and look the object up again when they run. The document is reached through
 * `pdfView` at each use. The permission check inspects a separate copy of the file, but unlocks
 * and questions the view's own document.
 */
#include "sidebar/ZQNBookmarkHanddler.h"

#include "document/TPDFDocument.h"
#include "widgets/ZQPasswordInputWindow.h"
#include "navigation/TPDFBookmark.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QApplication>
#include <QFileInfo>

ZQNBookmarkHanddler::ZQNBookmarkHanddler()
{
    passwordPrompt = [](QWidget* over, const QString& url, std::function<void(int, const QString&)> done) {
        ZQPasswordInputWindow::openWindowWithWindow(over, 2, url, done);
    };
}

ZQNBookmarkHanddler::~ZQNBookmarkHanddler()
{
    // The registered actions capture a raw `this`, so they must leave the undo manager before this
    // object goes.
    if (pdfView)
        pdfView->undoManager().removeAllActionsWithTarget(this);
}

std::shared_ptr<TPDFDocument> ZQNBookmarkHanddler::document() const
{
    return pdfView ? pdfView->document() : nullptr;
}

void ZQNBookmarkHanddler::changed()
{
    if (!pdfView)
        return;
    pdfView->layoutDocumentView();
    pdfView->setNeedsDisplayForVisiblePages();
}

void ZQNBookmarkHanddler::registerUndo(std::function<void()> action)
{
    if (pdfView)
        pdfView->undoManager().registerUndo(this, std::move(action));
}

// The page index counts from 0 and the label from 1: index 4 gives "Page 5". A negative current
// page counts as index 0. Without a document the completion is still called, with null.
void ZQNBookmarkHanddler::addBookmarkForCurrentPage(std::function<void(const std::shared_ptr<TPDFBookmark>&)> completion)
{
    const int64_t current = pdfView ? pdfView->currentPageIndex() : 0;
    const uint64_t index = current < 0 ? 0 : uint64_t(current);
    const auto doc = document();
    if (doc && doc->bookmarkForPageIndex(index))
        return;
    _undo_addWithLabel(appLocalizedString(QStringLiteral("Page")) + QLatin1Char(' ') + QString::number(index + 1), index);
    if (completion)
        completion(doc ? doc->bookmarkForPageIndex(index) : nullptr);
}

void ZQNBookmarkHanddler::_undo_addWithLabel(const QString& label, uint64_t index)
{
    const auto doc = document();
    if (doc)
        doc->addBookmark(label, index);
    changed();
    // The new bookmark is fetched by its page, which answers the newest one there.
    if (delegate)
        delegate->handdlerDidAdd(this, doc ? doc->bookmarkForPageIndex(index) : nullptr);
    // Label and page are enough here: by the time this runs, later changes have been undone, and
    // the newest bookmark of the page is the one added above.
    registerUndo([this, label, index] { _undo_removeWithLabel(label, index); });
}

// Matches by object, not by label, so twins on one page are told apart. Answers false when the
// bookmark is null, has a negative page or is not in the document's list.
bool ZQNBookmarkHanddler::removeBookmark(TPDFDocument& document, const std::shared_ptr<TPDFBookmark>& bookmark)
{
    if (!bookmark || bookmark->pageIndex() < 0)
        return false;
    const uint64_t page = uint64_t(bookmark->pageIndex());
    const auto list = document.bookmarks();
    if (!list)
        return false;
    // The document removes the newest bookmark of a page, and its list runs newest first: the
    // newer ones of the page come off first and go back afterwards as they were.
    struct Kept {
        QString label;
        std::optional<QDateTime> date;
    };
    std::vector<Kept> newer;
    bool found = false;
    for (const auto& item : *list) {
        if (item->pageIndex() != bookmark->pageIndex())
            continue;
        if (item == bookmark) {
            found = true;
            break;
        }
        // Label and date are copied because putting the bookmark back creates a new object.
        newer.push_back({item->label().value_or(QString()), item->date()});
    }
    if (!found)
        return false;
    // One round more than there are newer ones, the last for the bookmark itself. With C, B, A on
    // a page, newest first, removing B keeps C in `newer` and runs twice, taking off C and then B.
    for (size_t i = 0; i <= newer.size(); ++i) {
        if (!document.removeBookmarkForPageIndex(page))
            return false;
    }
    // `newer` runs newest first, so it is walked backwards: the oldest goes in first and the
    // newest ends up in front again.
    for (auto kept = newer.rbegin(); kept != newer.rend(); ++kept) {
        if (!document.addBookmark(kept->label, page))
            return false;
        if (kept->date) {
            if (const auto added = document.bookmarkForPageIndex(page))
                added->setDate(*kept->date);
        }
    }
    return true;
}

// When the given bookmark is missing or no longer listed, the newest one of page `index` goes
// instead.
void ZQNBookmarkHanddler::removeOne(const std::shared_ptr<TPDFBookmark>& bookmark, uint64_t index)
{
    const auto doc = document();
    if (!doc)
        return;
    if (!bookmark || !removeBookmark(*doc, bookmark))
        doc->removeBookmarkForPageIndex(index);
}

void ZQNBookmarkHanddler::_undo_removeWithLabel(const QString& label, uint64_t index,
                                                const std::shared_ptr<TPDFBookmark>& bookmark)
{
    const auto doc = document();
    // Looked up before the removal, because afterwards the page would no longer answer with it and
    // the delegate could not be told which one went.
    const auto removed = bookmark ? bookmark : (doc ? doc->bookmarkForPageIndex(index) : nullptr);
    removeOne(removed, index);
    changed();
    if (delegate)
        delegate->handdlerDidRemove(this, removed);
    registerUndo([this, label, index] { _undo_addWithLabel(label, index); });
}

void ZQNBookmarkHanddler::_undo_removeAllWithBookmarks(const std::vector<std::shared_ptr<TPDFBookmark>>& bookmarks)
{
    std::vector<ZQBookmarkRecord> records;
    for (const auto& bookmark : bookmarks) {
        // Page indexes are kept unsigned in the records, so a negative one must not get that far.
        if (!bookmark || bookmark->pageIndex() < 0)
            continue;
        // The record is taken before the removal and is all that the undo needs.
        records.push_back({bookmark->label().value_or(QString()), uint64_t(bookmark->pageIndex())});
        removeOne(bookmark, uint64_t(bookmark->pageIndex()));
    }
    changed();
    if (delegate)
        delegate->handdlerDidRemoveAll(this);
    registerUndo([this, records] { _undo_removeAll_backWithBookmarks(records); });
}

// Puts a removed batch back and reports it with the same list-wide callback as the removal, once
// for the whole batch.
void ZQNBookmarkHanddler::_undo_removeAll_backWithBookmarks(const std::vector<ZQBookmarkRecord>& records)
{
    const auto doc = document();
    std::vector<std::shared_ptr<TPDFBookmark>> added;
    if (doc) {
        // Last first, so that the page's list reads as it did before the removal.
        for (auto record = records.rbegin(); record != records.rend(); ++record) {
            if (doc->addBookmark(record->label, record->pageIndex))
                added.insert(added.begin(), doc->bookmarkForPageIndex(record->pageIndex));
        }
    }
    changed();
    if (delegate)
        delegate->handdlerDidRemoveAll(this);
    // The added objects come from lists that later changes replace: find them again by page and
    // label when undoing.
    registerUndo([this, records] {
        std::vector<std::shared_ptr<TPDFBookmark>> current;
        const auto doc = document();
        const auto list = doc ? doc->bookmarks() : std::nullopt;
        // Marks the items already matched. Two records "A" on page index 2 then find two different
        // items instead of the same one twice; a record without a match is left out.
        std::vector<bool> taken(list ? list->size() : 0, false);
        for (const auto& record : records) {
            if (!list)
                break;
            for (size_t i = 0; i < list->size(); ++i) {
                const auto& item = list->at(i);
                if (!taken[i] && item->pageIndex() == int64_t(record.pageIndex) &&
                    item->label().value_or(QString()) == record.label) {
                    taken[i] = true;
                    current.push_back(item);
                    break;
                }
            }
        }
        // Going through the normal removal registers the way back again.
        _undo_removeAllWithBookmarks(current);
    });
}

void ZQNBookmarkHanddler::renameWithBookmark(const std::shared_ptr<TPDFBookmark>& bookmark, const QString& label)
{
    // These checks stand here and not in `_undo_renameWithBookmark`, which undo calls directly; an
    // unchanged label therefore leaves no undo step.
    if (!bookmark || !bookmark->label() || *bookmark->label() == label)
        return;
    _undo_renameWithBookmark(bookmark, label);
}

// Unlike adding and removing, a rename does not lay out the page view again.
void ZQNBookmarkHanddler::_undo_renameWithBookmark(const std::shared_ptr<TPDFBookmark>& bookmark, const QString& label)
{
    if (!bookmark)
        return;
    const QString old = bookmark->label().value_or(QString());
    const int64_t page = bookmark->pageIndex();
    bookmark->setLabel(label);
    if (delegate)
        delegate->handdlerDidRename(this, bookmark);
    // When this runs the bookmark carries `label`, the new text, so the search uses that one and
    // `old` is what gets written back.
    registerUndo([this, bookmark, page, label, old] {
        // Undoing a removal puts a new bookmark in its place: find it by its page and label.
        _undo_renameWithBookmark(currentBookmark(bookmark, page, label), old);
    });
}

std::shared_ptr<TPDFBookmark> ZQNBookmarkHanddler::currentBookmark(const std::shared_ptr<TPDFBookmark>& bookmark,
                                                                   int64_t page, const QString& label) const
{
    const auto doc = document();
    const auto list = doc ? doc->bookmarks() : std::nullopt;
    if (!list)
        return bookmark;
    std::shared_ptr<TPDFBookmark> byLabel;
    for (const auto& item : *list) {
        if (item == bookmark)
            return item;
        // Only remembered, not returned at once: the object itself may still follow further down
        // the list, and it wins over a bookmark that merely has the same label.
        if (!byLabel && item->pageIndex() == page && item->label().value_or(QString()) == label)
            byLabel = item;
    }
    return byLabel ? byLabel : bookmark;
}

// Answers through `completion`, at once or after the password prompt. A missing path, a path that
// is no file, a copy that stays locked and a copy without pages are all refused.
void ZQNBookmarkHanddler::checkPermission(const std::optional<QString>& url, std::function<void(bool granted)> completion)
{
    auto done = [completion](bool granted) {
        if (completion)
            completion(granted);
    };
    if (!url || !QFileInfo(*url).isFile()) {
        done(false);
        return;
    }
    const auto copy = TPDFDocument::createWithURL(*url);
    // A file that needs an open password opens with the one the document was opened with.
    if (copy->isLocked()) {
        const auto open = document();
        if (open && open->password())
            copy->unlockWithPassword(*open->password());
    }
    if (copy->isLocked() || copy->pageCount() == 0) {
        done(false);
        return;
    }
    QPointer<TPDFListView> view = pdfView;
    // Evaluated when called, not here, so that it sees the rights the document has after the
    // unlocking.
    auto grantedNow = [view] {
        const auto doc = view ? view->document() : nullptr;
        return doc && doc->allowsDocumentChanges();
    };
    if (copy->isEncrypted() && copy->permissionsStatus() != 2) {
        QWidget* over = QApplication::activeWindow() ? QApplication::activeWindow() : (view ? view->window() : nullptr);
        // The prompt may answer late. The lambda holds the view weakly and does not use `this`, so
        // it still works when the handler or the view has gone, and then answers false.
        passwordPrompt(over, *url, [view, done, grantedNow](int result, const QString& password) {
            if (result == ZQPasswordInputWindow::kResultCancel) {
                done(false);
                return;
            }
            // The password goes to the view's document, not to the copy. Whether it was right
            // shows in `grantedNow`, not in the result of this call.
            if (const auto doc = view ? view->document() : nullptr)
                doc->unlockWithPassword(password);
            done(grantedNow());
        });
        return;
    }
    if (const auto doc = document())
        doc->unlockWithPassword(QString());
    done(grantedNow());
}
