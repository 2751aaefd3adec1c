/*
 * Takes signatures out of the page view's document and keeps the removals undoable.
 * removeFromField registers restoreField as its undo step and restoreField registers
 * removeFromField in turn, so undo and redo swap between the two. When either succeeds it ends in
 * documentChanged, which announces the change, redraws the pages and calls didRemove.
 */
#include "signatures/document/ZQNSignatureListHanddler.h"

#include "signatures/document/ZQNSignatureState.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "pdfview/TPDFListView.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"
#include "signature/TPDFSignature.h"

#include <algorithm>

ZQNSignatureListHanddler::~ZQNSignatureListHanddler()
{
    // The undo steps hold a bare pointer to this handler, so they must leave the undo manager
    // before it dies.
    if (TPDFListView* view = listView)
        view->undoManager().removeAllActionsWithTarget(this);
}

bool ZQNSignatureListHanddler::removeSignature(const std::shared_ptr<TPDFSignature>& signature)
{
    TPDFListView* view = listView;
    const auto document = view ? view->document() : nullptr;
    if (!signature || !document)
        return false;
    const auto field = signature->signatureWidgetAnnotationWithDocument(document);
    if (!field || !field->signature())
        return false;
    // The row goes at once; the verification that the notification starts replaces the list.
    auto list = view->signatures();
    if (!removeFromField(field))
        return false;
    // didRemove has already run inside removeFromField, so a callback that read the view's list
    // may still have found this signature there; it is taken out only here.
    list.erase(std::remove(list.begin(), list.end(), signature), list.end());
    view->setSignatures(list);
    return true;
}

bool ZQNSignatureListHanddler::removeFromField(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& field)
{
    TPDFListView* view = listView;
    const auto document = view ? view->document() : nullptr;
    if (!document)
        return false;
    const std::shared_ptr<void> removed = field->removeSignatureKeepingRemoved();
    // The field counts as signed while the document's list says so: read it again.
    document->signatures();
    if (!removed || field->signature())
        return false;
    // The step holds the field weakly but the removed value strongly: the value outlives the
    // removal, and the step does nothing once the field is gone.
    const std::weak_ptr<TPDFSignatureWidgetAnnotation> weakField = field;
    view->undoManager().registerUndo(this, [this, weakField, removed] {
        if (const auto field = weakField.lock())
            restoreField(field, removed);
    });
    documentChanged();
    return true;
}

void ZQNSignatureListHanddler::restoreField(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& field,
                                            const std::shared_ptr<void>& removed)
{
    TPDFListView* view = listView;
    if (!view || !field->restoreRemovedSignature(removed))
        return;
    // Redo removes it again.
    const std::weak_ptr<TPDFSignatureWidgetAnnotation> weakField = field;
    view->undoManager().registerUndo(this, [this, weakField] {
        if (const auto field = weakField.lock())
            removeFromField(field);
    });
    documentChanged();
}

void ZQNSignatureListHanddler::documentChanged()
{
    TPDFListView* view = listView;
    if (!view)
        return;
    // Called for its effect on the fields' signed state, not for its result, and before the notice
    // so that observers meet the current state.
    if (const auto document = view->document())
        document->signatures();
    orlo::NotificationCenter::defaultCenter().post(kSignatureTrustCerDidChangeNotification, view);
    view->layoutDocumentView();
    view->setNeedsDisplayForVisiblePages();
    if (didRemove)
        didRemove();
}
