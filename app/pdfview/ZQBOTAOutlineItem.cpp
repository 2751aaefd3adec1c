/*
 * Links the sidebar's rows to the document's outline tree and does the reading and editing of that
 * tree. Row methods climb weak parent links, while the zqoutline functions work on the kit's items
 * alone and touch no row. New items pass through addChild, and every change of place goes through
 * move, which asks canMove first. Promotion and demotion only work out a new parent and index for
 * move.
 */
#include "pdfview/ZQBOTAOutlineItem.h"

#include "document/TPDFDocument.h"
#include "navigation/TPDFAction.h"
#include "navigation/TPDFDestination.h"
#include "navigation/TPDFOutline.h"
#include "page/TPDFPage.h"

ZQBOTAOutlineItem::ZQBOTAOutlineItem()
    : outline(std::make_shared<TPDFOutline>())
{
}

// A missing label, not an empty one, marks the placeholder, so a row whose title was cleared to
// empty text is still a real item.
bool ZQBOTAOutlineItem::isPlaceholder() const
{
    return !outline || !outline->label();
}

// The root row has depth 0, its children 1. Counting stops where a parent is no longer held, so a
// cut-off row counts only what is left above it.
int ZQBOTAOutlineItem::depth() const
{
    int count = 0;
    for (auto up = parentRow(); up; up = up->parentRow())
        ++count;
    return count;
}

// The row cannot make a shared pointer to itself, so the caller passes one in; the climb starts
// from that pointer, and a null one gives null.
std::shared_ptr<ZQBOTAOutlineItem> ZQBOTAOutlineItem::topmost(const std::shared_ptr<ZQBOTAOutlineItem>& self) const
{
    auto top = self;
    while (top) {
        auto up = top->parentRow();
        if (!up)
            break;
        top = std::move(up);
    }
    return top;
}

namespace zqoutline {

std::shared_ptr<TPDFPage> page(const TPDFOutline& outline)
{
    // A destination settles the answer even when its page is null; the action is then not tried.
    if (const auto destination = outline.destination())
        return destination->page();
    if (const auto goTo = std::dynamic_pointer_cast<TPDFGoToAction>(outline.action())) {
        if (const auto destination = goTo->destination())
            return destination->page();
    }
    return nullptr;
}

// Compare the result with kNotFound before using it as an index.
uint64_t pageIndex(const TPDFOutline& outline)
{
    const auto found = page(outline);
    return found ? found->pageIndex() : kNotFound;
}

std::optional<QString> pageLabel(const TPDFOutline& outline)
{
    const auto found = page(outline);
    if (!found)
        return std::nullopt;
    // This is the position counted from one, so index 0 gives "1"; a label the page itself may
    // carry is not consulted.
    return QString::number(found->pageIndex() + 1);
}

int actionType(const TPDFOutline& outline)
{
    const auto action = outline.action();
    if (!action)
        return 0;
    const auto url = std::dynamic_pointer_cast<TPDFURLAction>(action);
    if (!url)
        return 1;
    // A URL action without an address reads as empty text and so counts as 2.
    return url->url().value_or(QString()).startsWith(QStringLiteral("mailto:")) ? 3 : 2;
}

std::shared_ptr<TPDFOutline> addChild(TPDFOutline& parent, const std::optional<QString>& label,
                                      const std::shared_ptr<TPDFDestination>& destination, uint64_t index)
{
    // The child is in the tree before it gets its title and destination; a null destination is
    // simply not set.
    auto child = parent.insertChildAtIndex(index);
    if (!child)
        return nullptr;
    child->setLabel(label);
    if (destination)
        child->setDestination(destination);
    return child;
}

std::shared_ptr<TPDFOutline> addLastChild(TPDFOutline& parent, const std::optional<QString>& label,
                                          const std::shared_ptr<TPDFDestination>& destination)
{
    // An index equal to the number of children means after the last one.
    return addChild(parent, label, destination, parent.numberOfChildren());
}

namespace {

// May change the document: a root made here stays even if adding the child then fails.
std::shared_ptr<TPDFOutline> rootOf(TPDFDocument& document)
{
    auto root = document.outlineRoot();
    return root ? root : document.setNewOutlineRoot();
}

}  // namespace

std::shared_ptr<TPDFOutline> addForRoot(TPDFDocument& document, const std::optional<QString>& label,
                                        const std::shared_ptr<TPDFDestination>& destination, uint64_t index)
{
    const auto root = rootOf(document);
    return root ? addChild(*root, label, destination, index) : nullptr;
}

std::shared_ptr<TPDFOutline> addForRootLast(TPDFDocument& document, const std::optional<QString>& label,
                                            const std::shared_ptr<TPDFDestination>& destination)
{
    const auto root = rootOf(document);
    return root ? addLastChild(*root, label, destination) : nullptr;
}

// An item counts as inside itself, which is what lets canMove refuse an item as its own parent.
// The item must be owned by a shared pointer, or shared_from_this throws.
bool isInside(const TPDFOutline& outline, const TPDFOutline& ancestor)
{
    for (auto up = outline.shared_from_this(); up; up = up->parent()) {
        if (up.get() == &ancestor)
            return true;
    }
    return false;
}

std::shared_ptr<TPDFOutline> previousSibling(const TPDFOutline& outline)
{
    const auto parent = outline.parent();
    const uint64_t index = outline.index();
    // Zero is tested before subtracting because the index is unsigned and would wrap; the last
    // test rejects an index that is no position under the parent.
    if (!parent || index == 0 || index - 1 >= parent->numberOfChildren())
        return nullptr;
    return parent->childAtIndex(index - 1);
}

std::shared_ptr<TPDFOutline> nextSibling(const TPDFOutline& outline)
{
    const auto parent = outline.parent();
    if (!parent || outline.index() + 1 >= parent->numberOfChildren())
        return nullptr;
    return parent->childAtIndex(outline.index() + 1);
}

bool canPromote(const TPDFDocument& document, const TPDFOutline& outline)
{
    const auto parent = outline.parent();
    // A child of the root has no grandparent to move to, so it cannot go up.
    return !document.isLocked() && parent && parent->parent();
}

bool canDemote(const TPDFDocument& document, const TPDFOutline& outline)
{
    // The first child has no previous sibling to go under.
    return !document.isLocked() && outline.parent() && outline.index() != 0;
}

bool canMove(const TPDFOutline& outline, const TPDFOutline& newParent, uint64_t index)
{
    if (isInside(newParent, outline))
        return false;
    const auto parent = outline.parent();
    // Within the same parent the item leaves a gap, so with three children the indexes 0 to 2 are
    // allowed; under another parent with three, 0 to 3 are.
    const uint64_t count = newParent.numberOfChildren() - (parent.get() == &newParent ? 1 : 0);
    return index <= count;
}

bool move(const std::shared_ptr<TPDFOutline>& outline, const std::shared_ptr<TPDFOutline>& newParent, uint64_t index)
{
    if (!outline || !newParent || !canMove(*outline, *newParent, index))
        return false;
    // The kit moves an item that is still linked: it is never out of the tree on the way.
    newParent->insertChild(outline, index);
    return outline->parent() == newParent;
}

bool promoteNext(const std::shared_ptr<TPDFOutline>& outline)
{
    const auto parent = outline ? outline->parent() : nullptr;
    const auto grandparent = parent ? parent->parent() : nullptr;
    // The item is not yet among the grandparent's children, so its own removal shifts nothing
    // there: a parent at index 2 puts it at 3.
    return grandparent && move(outline, grandparent, parent->index() + 1);
}

bool demoteLast(const std::shared_ptr<TPDFOutline>& outline)
{
    const auto previous = outline ? previousSibling(*outline) : nullptr;
    return previous && move(outline, previous, previous->numberOfChildren());
}

}  // namespace zqoutline
