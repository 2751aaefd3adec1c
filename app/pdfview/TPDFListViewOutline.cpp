// Outline editing through the page view, with undo.
#include "pdfview/TPDFListView.h"

#include "pdfview/ZQBOTAOutlineItem.h"

#include "document/TPDFDocument.h"
#include "navigation/TPDFOutline.h"

#include <QApplication>

// Tells the owner what kind of change took place through keys set to true: one for outlines in
// general, one for the action and, when the change comes from an undo step, a third. The owner
// gets a plain pointer, without a share in the item.
void TPDFListView::reportOutlineChange(const std::shared_ptr<TPDFOutline>& outline, const QString& key, bool undo)
{
    const auto owner = pdfListViewDelegate();
    if (!owner)
        return;
    QVariantMap info{{outlineKey(), true}, {key, true}};
    if (undo)
        info.insert(outlineUndoKey(), true);
    owner->PDFListViewDocumentDataDidChanged(this, outline.get(), info);
}

std::shared_ptr<TPDFOutline> TPDFListView::addOutlineForRootWithLabel(const QString& label,
                                                                    const std::shared_ptr<TPDFDestination>& destination,
                                                                    uint64_t index)
{
    const auto doc = document();
    if (!doc)
        return nullptr;
    auto root = doc->outlineRoot();
    // A document without an outline gets its root here, on the first item added.
    if (!root)
        root = doc->setNewOutlineRoot();
    return root ? addOutlineFor(root, label, destination, index) : nullptr;
}

std::shared_ptr<TPDFOutline> TPDFListView::addOutlineFor(const std::shared_ptr<TPDFOutline>& parent, const QString& label,
                                                         const std::shared_ptr<TPDFDestination>& destination,
                                                         uint64_t index)
{
    if (!document() || !parent)
        return nullptr;
    auto added = zqoutline::addChild(*parent, label, destination, index);
    if (!added)
        return nullptr;
    // The step holds a shared pointer, so the item lives on while the step does, even when it is
    // out of the tree. Nothing is registered or reported unless the child was really added.
    undoManager().registerUndo(this, [this, added] { _undo_removeWithOutline(added, true); });
    reportOutlineChange(added, outlineAddKey(), false);
    return added;
}

void TPDFListView::removeWithOutline(const std::shared_ptr<TPDFOutline>& outline)
{
    // The same path serves the user's removal and the undo of an addition; the flag only changes
    // what is reported.
    _undo_removeWithOutline(outline, false);
}

void TPDFListView::_undo_removeWithOutline(const std::shared_ptr<TPDFOutline>& outline, bool undo)
{
    // An item without a parent, such as the root or one already removed, cannot be removed, and
    // the call does nothing.
    const auto parent = outline ? outline->parent() : nullptr;
    if (!parent || !document())
        return;
    // The index must be read before the item leaves its parent, since it is the place the undo
    // step puts it back to.
    const uint64_t index = outline->index();
    outline->removeFromParent();
    // A parent that is still set means the removal did not happen, so no undo step is left behind
    // for it.
    if (outline->parent())
        return;
    undoManager().registerUndo(this, [this, outline, parent, index] { _undo_addOutline(outline, parent, index); });
    reportOutlineChange(outline, outlineRemoveKey(), undo);
}

void TPDFListView::_undo_addOutline(const std::shared_ptr<TPDFOutline>& outline, const std::shared_ptr<TPDFOutline>& parent,
                                    uint64_t index)
{
    // The removed item itself goes back, with its children and its target.
    parent->insertChild(outline, std::min<uint64_t>(index, parent->numberOfChildren()));
    // The place was limited to the number of children: a former index of 5 in a parent that now
    // has 3 puts the item last, at 3. If the item did not arrive, no opposite step is registered
    // and nothing is reported.
    if (outline->parent() != parent)
        return;
    undoManager().registerUndo(this, [this, outline] { _undo_removeWithOutline(outline, true); });
    reportOutlineChange(outline, outlineAddKey(), true);
}

bool TPDFListView::canPromoteWithOutline(const std::shared_ptr<TPDFOutline>& outline) const
{
    const auto doc = document();
    return doc && outline && zqoutline::canPromote(*doc, *outline);
}

bool TPDFListView::canDemoteWithOutline(const std::shared_ptr<TPDFOutline>& outline) const
{
    const auto doc = document();
    return doc && outline && zqoutline::canDemote(*doc, *outline);
}

void TPDFListView::promoteWithOutline(const std::shared_ptr<TPDFOutline>& outline)
{
    if (!canPromoteWithOutline(outline)) {
        QApplication::beep();
        return;
    }
    // This is the place under the old parent, read before the move. The undo step looks for that
    // parent as the sibling just before the item, so it relies on promoteNext placing the item
    // directly after it.
    const uint64_t index = outline->index();
    if (!zqoutline::promoteNext(outline))
        return;
    undoManager().registerUndo(this, [this, outline, index] { _undo_demoteWithOutline(outline, index); });
    reportOutlineChange(outline, outlinePromoteKey(), false);
}

void TPDFListView::demoteWithOutline(const std::shared_ptr<TPDFOutline>& outline)
{
    if (!canDemoteWithOutline(outline)) {
        QApplication::beep();
        return;
    }
    // Again the place before the move. Undoing takes the item to its grandparent, which is the old
    // parent because demoting put the item under one of its siblings.
    const uint64_t index = outline->index();
    if (!zqoutline::demoteLast(outline))
        return;
    undoManager().registerUndo(this, [this, outline, index] { _undo_promoteWithOutline(outline, index); });
    reportOutlineChange(outline, outlineDemoteKey(), false);
}

void TPDFListView::_undo_demoteWithOutline(const std::shared_ptr<TPDFOutline>& outline, uint64_t index)
{
    // Back into the sibling before it, at its former place there.
    const auto previous = zqoutline::previousSibling(*outline);
    // Read before the move so the opposite step can return the item here. An item promoted from
    // place 2 under a first chapter stands at 1 beside it: this method moves it back to 2 and
    // registers 1.
    const uint64_t before = outline->index();
    if (!previous || !zqoutline::move(outline, previous, index))
        return;
    undoManager().registerUndo(this, [this, outline, before] { _undo_promoteWithOutline(outline, before); });
    reportOutlineChange(outline, outlineDemoteKey(), true);
}

void TPDFListView::_undo_promoteWithOutline(const std::shared_ptr<TPDFOutline>& outline, uint64_t index)
{
    // Back to its former parent, now its grandparent, at its former place there.
    const auto parent = outline->parent();
    const auto grandparent = parent ? parent->parent() : nullptr;
    const uint64_t before = outline->index();
    // An item directly under the root has no grandparent and stays where it is. The opposite step
    // is registered only after a successful move, so the chain of undo steps matches the tree.
    if (!grandparent || !zqoutline::move(outline, grandparent, index))
        return;
    undoManager().registerUndo(this, [this, outline, before] { _undo_demoteWithOutline(outline, before); });
    reportOutlineChange(outline, outlinePromoteKey(), true);
}
