/*
 * Edits a document's outline through the pane's rows, each of which holds its outline item, and
 * follows an item to where it leads. `add` and `remove` are each other's undo and change both the
 * outline and the parent rows' child lists. Renames, target changes and moves undo themselves by
 * calling the same method with the values read before the change. The delegate hears of an edit
 * before its undo step is registered, and without a page view an edit is still made but leaves no
 * step.
 */
#include "sidebar/ZQNOutlineHanddler.h"

#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "navigation/TPDFDestination.h"
#include "navigation/TPDFOutline.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QMessageBox>

#include <algorithm>

namespace {

// Gives the item a destination object of its own, so it does not share the one the caller holds.
std::shared_ptr<TPDFDestination> copyOf(const std::shared_ptr<TPDFDestination>& destination)
{
    if (!destination)
        return nullptr;
    return std::make_shared<TPDFDestination>(destination->document(), destination->pageIndex(), destination->point(),
                                             destination->zoom());
}

// Compares row objects, not titles, so two rows with the same title are told apart; -1 when the
// row is not in the list.
int64_t positionIn(const ZQBOTAOutlineItems& list, const ZQBOTAOutlineItem* item)
{
    const auto it = std::find_if(list.begin(), list.end(), [item](const auto& row) { return row.get() == item; });
    return it == list.end() ? -1 : int64_t(it - list.begin());
}

}  // namespace

ZQNOutlineHanddler::ZQNOutlineHanddler()
{
    alert = [](const QString& message) {
        QMessageBox box(QMessageBox::Information, QString(), message);
        box.exec();
    };
}

ZQNOutlineHanddler::~ZQNOutlineHanddler()
{
    // The registered steps capture a bare `this`, so they must go before the handler does. If the
    // view has already gone, `pdfView` is null and there is nothing to reach.
    if (pdfView)
        pdfView->undoManager().removeAllActionsWithTarget(this);
}

std::shared_ptr<TPDFDocument> ZQNOutlineHanddler::document() const
{
    return pdfView ? pdfView->document() : nullptr;
}

namespace {

// The rows an add or a removal keeps for its undo step, with their parent rows: a row holds its
// parent only weakly, and the rebuilt tree no longer holds the rows it had before.
struct HeldRows {
    ZQBOTAOutlineItems items;
    ZQBOTAOutlineItems parents;
    explicit HeldRows(ZQBOTAOutlineItems rows) : items(std::move(rows))
    {
        // Runs parallel to `items`, with null for a row without a parent. `add` and `remove` do
        // not read this list; holding it keeps `parentRow()` working when the step runs.
        for (const auto& item : items)
            parents.push_back(item ? item->parentRow() : nullptr);
    }
};

}  // namespace

void ZQNOutlineHanddler::registerUndo(std::function<void()> action)
{
    if (pdfView)
        pdfView->undoManager().registerUndo(this, std::move(action));
}

void ZQNOutlineHanddler::add(const ZQBOTAOutlineItems& items)
{
    ZQBOTAOutlineItems sorted = items;
    // Lowest index first, because each index counts the siblings that stand before it. To put B
    // and D back at 1 and 3 into A, C, E, B goes in first and D then lands between C and E; D
    // first would end up after E.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->toIndex < b->toIndex; });
    for (const auto& item : sorted) {
        const auto parent = item->parentRow();
        const uint64_t index = item->toIndex < 0 ? 0 : uint64_t(item->toIndex);
        if (!item->isPlaceholder()) {
            if (parent)
                parent->outline->insertChild(item->outline, index);
        } else {
            auto made = parent ? zqoutline::addChild(*parent->outline, item->label, item->destination, index) : nullptr;
            if (!made)
                return;
            // The row takes over the new item, so that undoing the addition removes this one from
            // the outline.
            item->outline = made;
        }
        if (parent) {
            auto& siblings = parent->children;
            // The parent's rows may be fewer than the index; the place is then the end of the
            // list, which keeps the iterator in range.
            siblings.insert(siblings.begin() + std::ptrdiff_t(std::min<uint64_t>(index, siblings.size())), item);
        }
        item->isItemExpanded = true;
    }
    // Taken before the pane rebuilds its rows, while the parents are still held.
    auto held = std::make_shared<HeldRows>(sorted);
    if (delegate)
        delegate->handdlerDidAdd(this, sorted);
    registerUndo([this, held] { remove(held->items); });
}

void ZQNOutlineHanddler::remove(const ZQBOTAOutlineItems& items)
{
    ZQBOTAOutlineItems sorted = items;
    // Highest index first, so a removal does not shift the siblings still to be recorded. Taking B
    // and D out of A to E records 3 and then 1; the other way round D would be recorded as 2.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->toIndex > b->toIndex; });
    for (const auto& item : sorted) {
        // The place in the document's outline is the truth: the pane may have rebuilt its rows
        // since the item was added.
        const bool linked = bool(item->outline->parent());
        // Read before the item is taken out, as its place is lost afterwards. The row's own
        // position serves only for an item that was not linked to a parent.
        const int64_t index = int64_t(item->outline->index());
        item->outline->removeFromParent();
        if (linked)
            item->toIndex = index;
        if (const auto parent = item->parentRow()) {
            const int64_t row = positionIn(parent->children, item.get());
            if (row >= 0)
                parent->children.erase(parent->children.begin() + row);
            if (!linked)
                item->toIndex = row;
        }
    }
    auto held = std::make_shared<HeldRows>(sorted);
    if (delegate)
        delegate->handdlerDidRemove(this, sorted);
    registerUndo([this, held] { add(held->items); });
}

void ZQNOutlineHanddler::rename(const std::shared_ptr<ZQBOTAOutlineItem>& item, const QString& label)
{
    if (!item)
        return;
    const auto old = item->outline->label();
    // An item with no title at all differs from one with an empty title, so it can still be given
    // an empty one.
    if (old && *old == label)
        return;
    item->outline->setLabel(label);
    if (delegate)
        delegate->handdlerDidRename(this, item);
    const QString previous = old.value_or(QString());
    registerUndo([this, item, previous] { rename(item, previous); });
}

void ZQNOutlineHanddler::changeLocation(const std::shared_ptr<ZQBOTAOutlineItem>& item,
                                        const std::shared_ptr<TPDFDestination>& destination)
{
    if (!item || !destination)
        return;
    const auto old = item->outline->destination();
    item->outline->setDestination(copyOf(destination));
    if (delegate)
        delegate->handdlerDidChangeLocation(this, item);
    registerUndo([this, item, old] {
        if (old)
            changeLocation(item, old);
    });
}

void ZQNOutlineHanddler::changeAction(const std::shared_ptr<ZQBOTAOutlineItem>& item,
                                      const std::shared_ptr<TPDFAction>& action)
{
    // `setTarget` uses the item unchecked, so a null one has to stop here.
    if (item && action)
        setTarget(item, nullptr, action);
}

void ZQNOutlineHanddler::setTarget(const std::shared_ptr<ZQBOTAOutlineItem>& item,
                                   const std::shared_ptr<TPDFDestination>& destination,
                                   const std::shared_ptr<TPDFAction>& action)
{
    const auto oldAction = item->outline->action();
    // At most one of the two is remembered, the action first. For an item that led to a page and
    // is given a web action, undo passes the old destination back to `setTarget`, which in turn
    // remembers the action for redo.
    const auto oldDestination = oldAction ? nullptr : item->outline->destination();
    if (action)
        item->outline->setAction(action);
    else if (destination)
        item->outline->setDestination(copyOf(destination));
    if (delegate)
        delegate->handdlerDidChangeLocation(this, item);
    registerUndo([this, item, oldDestination, oldAction] {
        if (oldDestination || oldAction)
            setTarget(item, oldDestination, oldAction);
    });
}

bool ZQNOutlineHanddler::moveOutline(const std::shared_ptr<ZQBOTAOutlineItem>& item, int64_t index,
                                     const std::shared_ptr<ZQBOTAOutlineItem>& parent)
{
    // Has to come before the cast to unsigned, which would turn -1 into a huge position.
    if (index < 0) {
        qWarning("ZQNOutlineHanddler: moveOutline called with negative index %lld", static_cast<long long>(index));
        return false;
    }
    if (!item || !parent)
        return false;
    const auto oldParent = item->parentRow();
    const int64_t oldIndex = int64_t(item->outline->index());
    // Checked before anything changes: a refused move must not take the item out of the outline.
    if (!zqoutline::move(item->outline, parent->outline, uint64_t(index)))
        return false;
    // Only the outline has changed at this point: unlike `add` and `remove`, this method leaves
    // the rows' child lists to the delegate.
    if (delegate)
        delegate->handdlerDidMove(this, item, parent, index);
    // The step keeps the new parent row too, so that the row it moved still has it when undone.
    registerUndo([this, item, oldIndex, oldParent, newParent = parent] {
        (void)newParent;
        // The old index fits as it is, since positions are counted without the item. B moved from
        // 1 to 3 in A, B, C, D gives A, C, D, B; taken out and put in at 1 it is back after A.
        moveOutline(item, oldIndex, oldParent);
    });
    return true;
}

void ZQNOutlineHanddler::goTo(const std::shared_ptr<TPDFOutline>& outline)
{
    if (!outline)
        return;
    if (const auto destination = outline->destination()) {
        if (pdfView && destination->page())
            pdfView->goToTargetPoint(destination->point(), destination->page(), 1);
        return;
    }
    if (const auto action = outline->action()) {
        if (pdfView)
            pdfView->performAction(action);
        return;
    }
    // `alert` can be replaced, also by an empty function, and calling that would throw.
    if (alert)
        alert(appLocalizedString(QStringLiteral("The target page is invalid, please relocate it.")));
}

void ZQNOutlineHanddler::openPermiss(const std::optional<QString>& url, std::function<void(bool granted)> callback)
{
    // Handed over on each call because `pdfView` is a public field that can be set again at any
    // time.
    m_permission.pdfView = pdfView;
    m_permission.checkPermission(url, std::move(callback));
}
