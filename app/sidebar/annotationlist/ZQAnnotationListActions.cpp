// What the annotation list does to chosen rows, the document-wide import, export and removals,
// and the Edit menu's commands; every change passes the owner-password gate first.
#include "sidebar/annotationlist/ZQAnnotationListController.h"

#include "annotations/extensions/TPDFMarkupAnnotationExtension.h"
#include "annotations/list/TPDFAnnotationListLookups.h"
#include "annotations/list/ZQAnnotationInfoModel.h"
#include "annotations/list/ZQAnnotationPageModel.h"
#include "annotations/list/ZQAnnotationReplyModel.h"
#include "sidebar/annotationlist/ZQAnnotItemEditBaseView.h"
#include "widgets/ZQPanelSheets.h"
#include "pdfview/TPDFListView.h"
#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "platform/UndoManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "tools/ZQAlertTool.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFMarkupAnnotation.h"
#include "annotations/TPDFTextAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace L = TPDFAnnotationListLookups;

namespace {
// The two states toggleMarkOf switches between; a state reply holding some other value is left as
// it is.
constexpr int64_t kMarked = 0;
constexpr int64_t kUnmarked = 1;

// The files the exchange reads and writes; the extension chooses the format.
const QStringList kExchangeExtensions = {QStringLiteral("xfdf"), QStringLiteral("fdf")};

// The page removals and imports record no undo step: the owning document's change count is
// raised here, so that closing asks to save.
void countChange(const std::shared_ptr<TPDFDocument>& shown)
{
    // A document without a URL cannot be matched to an owner, so nothing is counted for it.
    const auto path = shown ? shown->documentURL() : std::nullopt;
    if (!path)
        return;
    if (const auto owner = orlo::DocumentController::shared().documentForURL(*path)) {
        // The static lock is one for the whole process, so calls for different documents also take
        // turns.
        static std::mutex lock;
        std::lock_guard<std::mutex> guard(lock);
        owner->updateChangeCount(orlo::Document::ChangeDone);
    }
}
}  // namespace

// Null when there is no page view as well as when the view shows no document, so callers need a
// single check.
std::shared_ptr<TPDFDocument> ZQAnnotationListController::document() const
{
    return pdfView ? pdfView->document() : nullptr;
}

// The gate in front of the row actions, the two document-wide removals and the Edit commands. With
// no document there are no rights to ask about, so the operation runs at once and has to cope with
// the missing document itself.
void ZQAnnotationListController::withPermission(bool copying, std::function<void()> operation)
{
    const auto shown = document();
    if (!shown) {
        operation();
        return;
    }
    QPointer<ZQAnnotationListController> self(this);
    // Neither lambda captures anything, so both convert to the same plain function pointer type
    // and the conditional can choose between them. A capture in either would stop this from
    // compiling.
    auto permitted = copying ? [](const TPDFDocument& d) { return d.allowsCopying(); }
                             : [](const TPDFDocument& d) { return d.allowsCommenting(); };
    // Operations capture the bare controller pointer. The weak pointer is tested first, so an
    // operation is dropped if the controller is gone by the time the gate lets it through.
    ownerPasswordGate().performWithOwnerRights(shown, permitted, [self, operation = std::move(operation)] {
        if (self)
            operation();
    });
}

// --- row actions ---

void ZQAnnotationListController::removeAnnotations(const ZQIndexPathSet& indexPaths)
{
    withPermission(false, [this, indexPaths] {
        // Index paths name positions, which may shift once rows go. The annotations are therefore
        // looked up first and kept alive by shared pointers until the last one is removed.
        std::vector<std::shared_ptr<TPDFAnnotation>> doomed;
        for (const auto& path : indexPaths)
            if (const auto model = infoModelAt(path); model && model->annotation)
                doomed.push_back(model->annotation);
        if (!pdfView)
            return;
        for (const auto& annotation : doomed) {
            // Free text may have an edit open on the page, so it is committed before its
            // annotation is taken away. This is done for each free text annotation, edited or not.
            if (dynamic_cast<TPDFFreeTextAnnotation*>(annotation.get()))
                pdfView->commitEditAnnotationFreeText(annotation);
            pdfView->removeAnnotation(annotation);
        }
        pdfView->undoManager().setActionName(appLocalizedString(QStringLiteral("Remove Note")));
    });
}

// Rows flip one by one instead of taking a common state: with one chosen row open and another
// closed, the first closes and the second opens.
void ZQAnnotationListController::toggleExpand(const ZQIndexPathSet& indexPaths)
{
    withPermission(false, [this, indexPaths] {
        for (const auto& path : indexPaths) {
            const auto model = infoModelAt(path);
            if (!model)
                continue;
            // Collapsing clears the editing flags of the note and its replies, so that the row
            // does not come back in an editing state when it is opened again.
            if (model->isExpand) {
                for (const auto& reply : model->replyAnnotationModels)
                    reply->isReplyEditing = false;
                model->isContentEditing = false;
            }
            model->isExpand = !model->isExpand;
            // A row that has no item at the moment gets its model changed and nothing else.
            if (ZQAnnotationListItem* item = collectionView->itemAtIndexPath(path)) {
                item->reloadData();
                listItemViewDidModelUpdated(item);
            }
        }
    });
}

// The mark is kept in a reply annotation that carries a state, not in the annotation itself. The
// first toggle creates that reply as kMarked, the next turns the same reply to kUnmarked and a
// third turns it back. Permission and the row's redraw are left to the caller.
void ZQAnnotationListController::toggleMarkOf(const std::shared_ptr<ZQAnnotationInfoModel>& model)
{
    if (!model || !model->annotation)
        return;
    const auto reply = L::markedStateReply(model->annotation.get());
    if (!reply)
        model->annotation->createReplyStateAnnotation(kMarked);
    else if (reply->getAnnotState() == kMarked)
        reply->setAnnotState(kUnmarked);
    else if (reply->getAnnotState() == kUnmarked)
        reply->setAnnotState(kMarked);
    // Both are dropped so that the next read sees the new state and not what was gathered before
    // the change.
    model->replyIndex.reset();
    m_facts.invalidate(model->annotation.get());
}

void ZQAnnotationListController::toggleMark(const ZQIndexPathSet& indexPaths)
{
    withPermission(false, [this, indexPaths] {
        for (const auto& path : indexPaths) {
            const auto model = infoModelAt(path);
            if (!model || !model->annotation)
                continue;
            // Has to come before the reload, or the row would be redrawn from the old state.
            toggleMarkOf(model);
            if (ZQAnnotationListItem* item = collectionView->itemAtIndexPath(path)) {
                item->reloadData();
                listItemViewDidModelUpdated(item);
            }
        }
    });
}

// Keeps one review reply per annotation and rewrites it: setting one state and then another leaves
// a single reply holding the second. The state is written as given, and permission and redraw are
// again the caller's part.
void ZQAnnotationListController::writeReviewState(const std::shared_ptr<ZQAnnotationInfoModel>& model, int64_t state)
{
    if (!model || !model->annotation)
        return;
    if (const auto reply = L::reviewStateReply(model->annotation.get()))
        reply->setAnnotState(state);
    else
        model->annotation->createReplyStateAnnotation(state);
    model->replyIndex.reset();
    m_facts.invalidate(model->annotation.get());
}

// Unlike toggleMark, this gives the chosen rows one common state, whatever they held before.
void ZQAnnotationListController::setReviewState(const ZQIndexPathSet& indexPaths, int64_t state)
{
    withPermission(false, [this, indexPaths, state] {
        for (const auto& path : indexPaths) {
            const auto model = infoModelAt(path);
            if (!model || !model->annotation)
                continue;
            writeReviewState(model, state);
            if (ZQAnnotationListItem* item = collectionView->itemAtIndexPath(path)) {
                item->reloadData();
                listItemViewDidModelUpdated(item);
            }
        }
    });
}

// A selection that already contains the path is kept whole. With rows 1 and 2 selected, asking for
// 2 changes nothing, while asking for 3 leaves 3 alone selected.
void ZQAnnotationListController::makeOnlySelection(const ZQIndexPath& path)
{
    if (collectionView->selectionIndexPaths().count(path))
        return;
    if (!collectionView->selectionIndexPaths().empty())
        collectionView->deselectAll();
    collectionView->selectItems({path}, false);
}

void ZQAnnotationListController::addReply(const ZQIndexPathSet& indexPaths)
{
    withPermission(false, [this, indexPaths] {
        for (const auto& path : indexPaths) {
            const auto model = infoModelAt(path);
            if (!model)
                continue;
            // The row is opened, selected and refreshed before anything is measured, because the
            // height further down depends on model->isSelected, which is not set here.
            model->isExpand = true;
            makeOnlySelection(path);
            refreshSelectedRows();
            // Looked up after the refresh, so that the pointer is to the item in use from now on.
            ZQAnnotationListItem* item = collectionView->itemAtIndexPath(path);
            if (!item)
                continue;
            item->addReplyEditView->editTextarea->beginEditing();
            model->isAddReplyEditing = true;
            // One reply under edit is enough to keep the field for a new reply closed.
            bool replyEditing = false;
            for (const auto& reply : model->replyAnnotationModels)
                replyEditing = replyEditing || reply->isReplyEditing;
            // The field has room only on a selected row with no other editor open. A content
            // height of 20 is raised to 44 and gives 80, a content height of 60 gives 96, and a
            // row whose note or reply is being edited gets 0.
            model->addReplyViewHeight = model->isSelected && !replyEditing && !model->isContentEditing
                                            ? std::max(44.0, model->addReplyContentHeight) + 36
                                            : 0;
            item->updateAddReplyView();
        }
    });
}

void ZQAnnotationListController::editNote(const ZQIndexPathSet& indexPaths)
{
    withPermission(false, [this, indexPaths] {
        for (const auto& path : indexPaths) {
            const auto model = infoModelAt(path);
            if (!model)
                continue;
            model->isExpand = true;
            makeOnlySelection(path);
            collectionView->invalidateLayout();
            // Set before the item is looked up, so a row without an item is still marked as being
            // edited. addReply differs: it sets its own flag only once it has an item.
            model->isContentEditing = true;
            ZQAnnotationListItem* item = collectionView->itemAtIndexPath(path);
            if (!item)
                continue;
            // The order matters: the row is reloaded with the editing flag set, the editor is then
            // filled and its visibility updated, and typing begins after that. The update at the
            // end lets the list take in the changed model.
            item->reloadData();
            item->setUpNoteEditor();
            item->updateNoteEditorVisibility();
            item->contentEditView->editTextarea->beginEditing();
            listItemViewDidModelUpdated(item);
        }
    });
}

void ZQAnnotationListController::copyText(const ZQIndexPathSet& indexPaths)
{
    // Passes true because copying alters nothing: the copying right is asked for, not the
    // commenting right.
    withPermission(true, [this, indexPaths] {
        for (const auto& path : indexPaths) {
            const auto model = infoModelAt(path);
            if (!model || !model->annotation)
                continue;
            QString text;
            // Markup is tested first and gets its text through the extension; free text and text
            // notes give their own contents.
            if (auto* markup = dynamic_cast<TPDFMarkupAnnotation*>(model->annotation.get()))
                text = TPDFMarkupAnnotationExtension::markupContent(*markup);
            else if (dynamic_cast<TPDFFreeTextAnnotation*>(model->annotation.get()) ||
                     dynamic_cast<TPDFTextAnnotation*>(model->annotation.get()))
                text = model->annotation->contents();
            writeToClipboard(text);
        }
    });
}

// --- import, export, removal ---

QString ZQAnnotationListController::exportDefaultName(const QString& documentPath)
{
    // completeBaseName cuts off just the last suffix, so "/docs/plan.v2.pdf" gives "plan.v2_xfdf".
    // The "_xfdf" is part of the name; no extension is added here.
    return QFileInfo(documentPath).completeBaseName() + QStringLiteral("_xfdf");
}

// The exchange format is later read from the path, so the path has to end in a known extension.
// "notes.FDF" is returned unchanged, "notes" with "fdf" chosen becomes "notes.fdf", and
// "notes.pdf" with nothing chosen becomes "notes.pdf.xfdf".
QString ZQAnnotationListController::exportFilePath(const QString& chosenPath, const QString& chosenExtension)
{
    if (kExchangeExtensions.contains(QFileInfo(chosenPath).suffix(), Qt::CaseInsensitive))
        return chosenPath;
    const QString extension = kExchangeExtensions.contains(chosenExtension, Qt::CaseInsensitive)
                                  ? chosenExtension.toLower()
                                  : kExchangeExtensions.first();
    return chosenPath + QLatin1Char('.') + extension;
}

void ZQAnnotationListController::importNotes()
{
    const auto shown = document();
    if (!shown) {
        QApplication::beep();
        return;
    }
    // Not sent through withPermission, because the import is not resumed after the password is
    // given.
    if (!shown->allowsCommenting()) {
        // The user chooses the command again once the document is unlocked.
        openPermissWithUrl(shown->documentURL(), [](bool, const QString&) {});
        return;
    }
    QPointer<ZQAnnotationListController> self(this);
    ZQPanelSheets::showOpenPanel(
        view()->window(),
        [](orlo::FilePanelRequest& request) {
            request.allowedExtensions = kExchangeExtensions;
            request.allowsMultipleSelection = false;
        },
        [self](int response, const std::optional<QStringList>& paths) {
            // The controller, the view or the document may have gone while the panel was open, so
            // all three are checked along with the answer.
            if (!self || response != ZQPanelSheets::kResponseOK || !self->pdfView || !self->document())
                return;
            const QString path = paths && !paths->isEmpty() ? paths->first() : QString();
            if (path.isEmpty())
                return;
            const auto shown = self->document();
            if (const auto error =
                    shown->importAnnotations(path, TPDFDocument::annotationExchangeFormatForPath(path))) {
                // Queued, so that the alert opens from the event loop after the panel's callback
                // has returned. The message is copied into the lambda because the error object
                // ends with this block.
                QMetaObject::invokeMethod(self, [self, reason = error->message] {
                    if (self)
                        self->showExchangeFailure(appLocalizedString(QStringLiteral("Import Failure!")), reason);
                }, Qt::QueuedConnection);
                return;
            }
            // The manager's models are reloaded before the list, so that the rows are not built
            // from the state before the import. The visible pages are then asked to redraw.
            self->annotManager.reloadData();
            self->reloadList();
            self->pdfView->setNeedsDisplayForVisiblePages();
            // Reached only after a successful import, since the failure path has returned above.
            countChange(shown);
        });
}

void ZQAnnotationListController::exportNotes()
{
    if (!pdfView || annotManager.documentAnnotations.empty()) {
        QApplication::beep();
        return;
    }
    const QString documentPath = document() ? document()->documentURL().value_or(QString()) : QString();
    const QFileInfo info(documentPath);
    // "/docs/plan.pdf" proposes "/docs/plan_xfdf" in the document's own folder. A document with no
    // path gets the bare name "Untitled_xfdf".
    const QString proposed =
        documentPath.isEmpty() ? exportDefaultName(QStringLiteral("Untitled"))
                               : info.absoluteDir().filePath(exportDefaultName(documentPath));
    QPointer<ZQAnnotationListController> self(this);
    // What the panel answers besides the place: the file type chosen, and whether the document's
    // links go along (they belong to the document, not to its comments).
    struct Choice {
        QString extension;
        bool allAnnotations = false;
    };
    // Held by shared pointer because the two answer callbacks write to it and the completion
    // callback reads it, and they may run after this method has returned.
    const auto choice = std::make_shared<Choice>();
    ZQPanelSheets::showSavePanel(
        view()->window(),
        [proposed, choice](orlo::FilePanelRequest& request) {
            request.allowedExtensions = kExchangeExtensions;
            request.nameFieldValue = proposed;
            request.extensionAnswer = [choice](const QString& extension) { choice->extension = extension; };
            request.accessoryCheckBoxTitle = appLocalizedString(QStringLiteral("Export links too"));
            request.accessoryAnswer = [choice](bool ticked) { choice->allAnnotations = ticked; };
        },
        [self, choice](int response, const std::optional<QString>& chosen) {
            if (!self || response != ZQPanelSheets::kResponseOK || !chosen)
                return;
            // The typed name may lack an extension or carry a foreign one. It is settled first, so
            // that the format and the file shown at the end follow from the same path.
            const QString path = exportFilePath(*chosen, choice->extension);
            const auto shown = self->document();
            // A document that has gone by the time the panel answers is turned into an error of
            // its own, so that it takes the same route to the alert as a failed write.
            const std::optional<Error> error =
                shown ? shown->exportAnnotations(path, TPDFDocument::annotationExchangeFormatForPath(path),
                                                 choice->allAnnotations)
                      : std::optional<Error>(Error{{}, 0, appLocalizedString(QStringLiteral("No document is open."))});
            if (!error) {
                ZQPanelSheets::revealSavedFile(ZQPanelSheets::kResponseOK, path);
                return;
            }
            // Queued for the same reason as the import's alert: the panel's callback finishes
            // first.
            QMetaObject::invokeMethod(self, [self, reason = error->message] {
                if (self)
                    self->showExchangeFailure(appLocalizedString(QStringLiteral("Export Failure!")), reason);
            }, Qt::QueuedConnection);
        });
}

void ZQAnnotationListController::showExchangeFailure(const QString& title, const QString& reason)
{
    // The alert has a single button, so there is no answer to act on and the callback is empty.
    ZQAlertTool::runModel(ZQAlertTool::Critical, title, reason, {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
}

void ZQAnnotationListController::removeAllAnnotations()
{
    if (!pdfView || !document())
        return;
    withPermission(false, [this] {
        // The check in withPermission covers the start of this operation, not the alert's answer,
        // so the answer needs a weak pointer of its own.
        QPointer<ZQAnnotationListController> self(this);
        ZQAlertTool::runModel(
            ZQAlertTool::Critical,
            appLocalizedString(QStringLiteral("This will permanently remove all annotations. Are you sure to continue?")),
            QString(), {appLocalizedString(QStringLiteral("Yes")), appLocalizedString(QStringLiteral("No"))},
            [self](int response) {
                // "Yes" is listed first and so is kFirstButton; another answer leaves the document
                // untouched.
                if (!self || response != ZQAlertTool::kFirstButton)
                    return;
                // Gathered in full before the first removal, so that the loops never walk model
                // lists while annotations are disappearing from the document.
                std::vector<std::shared_ptr<TPDFAnnotation>> doomed;
                for (const auto& page : self->shownPageModels())
                    for (const auto& model : page->annotationModels)
                        if (model->annotation)
                            doomed.push_back(model->annotation);
                for (const auto& annotation : doomed) {
                    // pdfView is a weak pointer and is tested on each pass. If the view goes
                    // midway the remaining annotations are left, but the list is still reloaded
                    // below.
                    if (!self->pdfView)
                        break;
                    if (dynamic_cast<TPDFFreeTextAnnotation*>(annotation.get()))
                        self->pdfView->commitEditAnnotationFreeText(annotation);
                    self->pdfView->removeAnnotation(annotation);
                }
                // As after an import, the manager comes first and the list second.
                self->annotManager.reloadData();
                self->reloadList();
            });
    });
}

void ZQAnnotationListController::removeAllReplyAnnotations()
{
    withPermission(false, [this] {
        QPointer<ZQAnnotationListController> self(this);
        ZQAlertTool::runModel(
            ZQAlertTool::Critical, appLocalizedString(QStringLiteral("Are you sure to delete all comment replies?")),
            QString(), {appLocalizedString(QStringLiteral("Yes")), appLocalizedString(QStringLiteral("No"))},
            [self](int response) {
                if (!self || response != ZQAlertTool::kFirstButton || !self->pdfView)
                    return;
                // Takes the replies found in the rows' models and leaves the annotations they
                // answer in place.
                std::vector<std::shared_ptr<TPDFAnnotation>> doomed;
                for (const auto& page : self->shownPageModels())
                    for (const auto& model : page->annotationModels)
                        for (const auto& reply : model->replyAnnotationModels)
                            if (reply->annotation)
                                doomed.push_back(reply->annotation);
                // Through the page view, as one step: undo brings every reply back, and the
                // document's modified state follows the undo stack.
                for (const auto& reply : doomed)
                    self->pdfView->removeAnnotation(reply);
                // Without replies no step was made, so there is none to name.
                if (!doomed.empty())
                    self->pdfView->undoManager().setActionName(appLocalizedString(QStringLiteral("Delete All Reply")));
                self->annotManager.reloadData();
                self->reloadList();
            });
    });
}

// --- the Edit menu ---

void ZQAnnotationListController::forwardEditCommand(bool copying, void (TPDFView::*editArea)(),
                                                    void (TPDFListView::*plain)())
{
    // A command arrives as two member functions: editArea for a view that is in its editing state,
    // plain for one that is not. The same gate serves both.
    if (!pdfView)
        return;
    withPermission(copying, [this, editArea, plain] {
        // Tested again because the view may have gone between the call and the moment the gate
        // runs the operation.
        if (!pdfView)
            return;
        // The state is read when the operation runs, not when the menu was chosen. plain belongs
        // to TPDFListView and can be called on this view because TPDFView derives from it; the
        // outer parentheses are needed since a call binds tighter than ->*.
        if (pdfView->isEditing())
            (pdfView.data()->*editArea)();
        else
            (pdfView.data()->*plain)();
    });
}

void ZQAnnotationListController::copyMenuItemAciton()
{
    // The one Edit command here that is checked against the copying right; cut, paste and delete
    // are checked against the commenting right.
    forwardEditCommand(true, &TPDFView::copyEditAreaAction, &TPDFListView::copy);
}

void ZQAnnotationListController::cutMenuItemAciton()
{
    forwardEditCommand(false, &TPDFView::cutEditAreaAction, &TPDFListView::cut);
}

// The parameter is unnamed because the chosen menu item makes no difference to the paste.
void ZQAnnotationListController::pastMenuItemAcitonWithMenuitemProperty(const std::shared_ptr<ComponentMenuitemProperty>&)
{
    forwardEditCommand(false, &TPDFView::pasteEditAreaAction, &TPDFListView::paste);
}

// Outside editing this deletes the annotations active in the page view, not the rows chosen in the
// list; those go through removeAnnotations.
void ZQAnnotationListController::deleteMenuItemAciton()
{
    forwardEditCommand(false, &TPDFView::deleteEditAreaAction, &TPDFListView::deleteActiveAnnotations);
}
