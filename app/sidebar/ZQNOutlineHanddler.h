#pragma once

#include "pdfview/ZQBOTAOutlineItem.h"
#include "sidebar/ZQNBookmarkHanddler.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TPDFAction;
class TPDFDestination;
class TPDFDocument;
class TPDFListView;
class TPDFOutline;
class ZQNOutlineHanddler;

// Every callback is optional.
class ZQNOutlineHanddlerDelegate {
public:
    virtual ~ZQNOutlineHanddlerDelegate() = default;
    virtual void handdlerDidAdd(ZQNOutlineHanddler*, const ZQBOTAOutlineItems&) {}
    virtual void handdlerDidRemove(ZQNOutlineHanddler*, const ZQBOTAOutlineItems&) {}
    virtual void handdlerDidRename(ZQNOutlineHanddler*, const std::shared_ptr<ZQBOTAOutlineItem>&) {}
    virtual void handdlerDidChangeLocation(ZQNOutlineHanddler*, const std::shared_ptr<ZQBOTAOutlineItem>&) {}
    virtual void handdlerDidMove(ZQNOutlineHanddler*, const std::shared_ptr<ZQBOTAOutlineItem>& item,
                                 const std::shared_ptr<ZQBOTAOutlineItem>& parent, int64_t index)
    {
        (void)item, (void)parent, (void)index;
    }
};

// Makes the outline pane's changes to the document's outline: each one changes the kit's items
// (and, for additions and removals, the pane's rows), tells the delegate and registers its
// inverse on the page view's undo manager, so redo needs no code of its own.
class ZQNOutlineHanddler {
public:
    ZQNOutlineHanddler();
    ~ZQNOutlineHanddler();
    ZQNOutlineHanddler(const ZQNOutlineHanddler&) = delete;
    ZQNOutlineHanddler& operator=(const ZQNOutlineHanddler&) = delete;

    QPointer<TPDFListView> pdfView;
    ZQNOutlineHanddlerDelegate* delegate = nullptr;
    // Tells the user that an item leads nowhere; a message box unless replaced.
    std::function<void(const QString& message)> alert;
    // The owner-password prompt of the permission check; the password window unless replaced.
    ZQNBookmarkHanddler::PasswordPrompt& passwordPrompt() { return m_permission.passwordPrompt; }

    std::shared_ptr<TPDFDocument> document() const;

    // Rows in order of `toIndex`: an item removed earlier goes back itself, a placeholder gets a
    // new item from its label and destination. Stops at a row that cannot be added (no parent,
    // refused by the kit), without callback or undo.
    void add(const ZQBOTAOutlineItems& items);
    // Rows further down first; each records in `toIndex` where it stood.
    void remove(const ZQBOTAOutlineItems& items);
    // Nothing when the title is already this one.
    void rename(const std::shared_ptr<ZQBOTAOutlineItem>& item, const QString& label);
    // The item leads to a copy of the destination from now on.
    void changeLocation(const std::shared_ptr<ZQBOTAOutlineItem>& item, const std::shared_ptr<TPDFDestination>& destination);
    // The editor's web and e-mail targets: the item runs the action from now on; undo puts back
    // the destination or action it had.
    void changeAction(const std::shared_ptr<ZQBOTAOutlineItem>& item, const std::shared_ptr<TPDFAction>& action);
    // The row's item to the new parent at the index (counted without the item). A negative
    // index, a missing parent, a position past the end or a target inside the item changes and
    // registers nothing; the answer tells whether it moved.
    bool moveOutline(const std::shared_ptr<ZQBOTAOutlineItem>& item, int64_t index,
                     const std::shared_ptr<ZQBOTAOutlineItem>& parent);
    // To the item's destination, else runs its action, else tells the user it leads nowhere.
    void goTo(const std::shared_ptr<TPDFOutline>& outline);
    // Whether the document may now be changed, asking for the owner password when its file is
    // encrypted and open without owner rights; granted only when the document then allows
    // changes.
    void openPermiss(const std::optional<QString>& url, std::function<void(bool granted)> callback);

private:
    void setTarget(const std::shared_ptr<ZQBOTAOutlineItem>& item, const std::shared_ptr<TPDFDestination>& destination,
                   const std::shared_ptr<TPDFAction>& action);
    void registerUndo(std::function<void()> action);

    ZQNBookmarkHanddler m_permission;
};
