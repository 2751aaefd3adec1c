#pragma once

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class TPDFBookmark;
class TPDFDocument;
class TPDFListView;
class ZQNBookmarkHanddler;

// Every callback is optional and carries no info.
class ZQNBookmarkHanddlerDelegate {
public:
    virtual ~ZQNBookmarkHanddlerDelegate() = default;
    virtual void handdlerDidAdd(ZQNBookmarkHanddler*, const std::shared_ptr<TPDFBookmark>&) {}
    virtual void handdlerDidRemove(ZQNBookmarkHanddler*, const std::shared_ptr<TPDFBookmark>&) {}
    virtual void handdlerDidRemoveAll(ZQNBookmarkHanddler*) {}
    virtual void handdlerDidRename(ZQNBookmarkHanddler*, const std::shared_ptr<TPDFBookmark>&) {}
};

// A bookmark as it was when it was taken away: enough to put it back.
struct ZQBookmarkRecord {
    QString label;
    uint64_t pageIndex = 0;
};

// Makes the bookmark pane's changes to the document's page bookmarks: each change lays out and
// redraws the page view, tells the delegate and registers its inverse on the page view's undo
// manager, so redo needs no code of its own. Also keeps the pane's search settings.
class ZQNBookmarkHanddler {
public:
    // Asks for the owner password over a window: result 0 with the password, 1 when cancelled.
    using PasswordPrompt =
        std::function<void(QWidget* over, const QString& url, std::function<void(int result, const QString& password)>)>;

    ZQNBookmarkHanddler();
    ~ZQNBookmarkHanddler();
    ZQNBookmarkHanddler(const ZQNBookmarkHanddler&) = delete;
    ZQNBookmarkHanddler& operator=(const ZQNBookmarkHanddler&) = delete;

    QPointer<TPDFListView> pdfView;
    ZQNBookmarkHanddlerDelegate* delegate = nullptr;
    bool isSearchMode = false;
    bool wholeWords = false;
    bool caseSensitive = false;
    QString searchKey;
    // The owner-password prompt; the password window unless replaced.
    PasswordPrompt passwordPrompt;

    std::shared_ptr<TPDFDocument> document() const;

    // A bookmark "Page <n>" for the view's current page, unless that page has one already (then
    // nothing happens and the completion is not called).
    void addBookmarkForCurrentPage(std::function<void(const std::shared_ptr<TPDFBookmark>&)> completion = nullptr);
    void _undo_addWithLabel(const QString& label, uint64_t index);
    // Removes this bookmark itself, also when its page holds others; the others keep their labels
    // and dates. Without a bookmark, the newest of the page.
    void _undo_removeWithLabel(const QString& label, uint64_t index,
                               const std::shared_ptr<TPDFBookmark>& bookmark = nullptr);
    // Each bookmark itself is removed, as above.
    void _undo_removeAllWithBookmarks(const std::vector<std::shared_ptr<TPDFBookmark>>& bookmarks);
    void _undo_removeAll_backWithBookmarks(const std::vector<ZQBookmarkRecord>& records);
    // Nothing when the bookmark has no label or already has this one.
    void renameWithBookmark(const std::shared_ptr<TPDFBookmark>& bookmark, const QString& label);
    void _undo_renameWithBookmark(const std::shared_ptr<TPDFBookmark>& bookmark, const QString& label);

    // Whether the document may now be changed: an encrypted file opened without owner rights asks
    // for the owner password and unlocks the view's document with it. Granted only when the
    // document then allows changes.
    void checkPermission(const std::optional<QString>& url, std::function<void(bool granted)> completion);

    // Takes the bookmark out of `document`, leaving every other bookmark of its page as it was.
    static bool removeBookmark(TPDFDocument& document, const std::shared_ptr<TPDFBookmark>& bookmark);

private:
    // The bookmark itself while the document still lists it, else the one now on its page
    // with that label.
    std::shared_ptr<TPDFBookmark> currentBookmark(const std::shared_ptr<TPDFBookmark>& bookmark, int64_t page,
                                                  const QString& label) const;
    void changed();
    void registerUndo(std::function<void()> action);
    void removeOne(const std::shared_ptr<TPDFBookmark>& bookmark, uint64_t index);
};
