// Applying the redaction marks of the shown document: in place, for good (what the marks cover is
// gone, as the question before it says), or into a new file made from a copy of the document, so
// the open document is never touched; the sheet of the marks' look and the page chooser that
// repeats marks across pages.
#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"
#include "document/TPDFDocument.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "page/TPDFPage.h"
#include "pdfview/ZQNThumbnail.h"
#include "pdfview/TPDFListView.h"
#include "security/ZQRedactConfirmWindowController.h"
#include "security/ZQRedactPropertiesWindowController.h"
#include "security/ZQRedactSelectPagesWindowController.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "platform/SettingsStore.h"
#include "preferences/ZQPDFViewManager.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "document/ZQNAlertTipViewController.h"
#include "ocr/jobs/ZQPageRestoreUndo.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <set>

namespace {

QString redactedFileName(const QString& path)
{
    const QFileInfo info(path);
    const QString base = info.completeBaseName().isEmpty() ? QStringLiteral("Untitled") : info.completeBaseName();
    return base + QStringLiteral("_redacted.pdf");
}

}  // namespace

void ZQMainViewController::enterRedactionMode()
{
    beginTakenMode(TakenMode::redaction);
    TPDFListView* view = listView();
    setRedactApplyEnabled(view && documentHasRedactionMarks(view->document()));
    QTimer::singleShot(300, m_deferred.get(), [this] {
        if (m_viewManager->subToolMode() != ZQPDFSubToolMode::protectRedact)
            return;
        showHintUntilDeclined(
            kRedactExplainedKey,
            appLocalizedString(QStringLiteral("Redaction requires two steps:\n1. Mark for Redaction\n2. Apply Redactions")),
            appLocalizedString(QStringLiteral("Redaction allows you to permanently mask and remove sensitive content.")));
    });
}

void ZQMainViewController::pagesRewritten(const TPDFPageStates& states, TPDFListView& view)
{
    std::set<uint64_t> indexes;
    for (const auto& [page, state] : states)
        if (page)
            indexes.insert(page->pageIndex());
    pagesRewritten(indexes, view);
}

void ZQMainViewController::pagesRewritten(const std::set<uint64_t>& indexes, TPDFListView& view)
{
    const std::shared_ptr<TPDFDocument> document = view.document();
    for (const uint64_t index : indexes)
        if (const auto page = document ? document->pageAtIndex(index) : nullptr)
            view.setNeedsDisplayForPage(page);
    // The pages are shown, and their thumbnails drawn, from a copy of the file as it was: the
    // thumbnails are drawn again once the copy is made again, not from the old one.
    const std::weak_ptr<bool> alive = m_alive;
    view.reloadPDFDocumentWithIsSaveFontSubset(false, [this, alive, indexes](bool) {
        if (alive.expired())
            return;
        for (const uint64_t index : indexes)
            reloadIfThumDataWithPageIndex(int64_t(index));
    });
}

void ZQMainViewController::redactionsChanged(const TPDFPageStates& states, TPDFListView* view)
{
    pagesRewritten(states, *view);
    if (ZQNAlertTipViewController* banners = m_alertTipViewController.get()) {
        banners->reloadRedactAlert();
        banners->layoutAlerts();
    }
    setRedactApplyEnabled(documentHasRedactionMarks(view->document()));
}

bool ZQMainViewController::documentHasRedactionMarks(const std::shared_ptr<TPDFDocument>& document)
{
    return document && document->firstPagesWithAnnotationSubtypes({QStringLiteral("Redact")}).front().has_value();
}

void ZQMainViewController::applyRedactions(TPDFListView* view)
{
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    if (!document)
        return;
    // What is burnt in can only be saved by rewriting the file: a signed document asks first.
    QPointer<TPDFListView> target = view;
    askBeforeRewritingSigned(appLocalizedString(QStringLiteral("Applying the redactions")),
                             ZQSignatureRewritePrompt::Written::ownFile, *document, [this, target, document] {
                                 if (!target || target->document() != document)
                                     return;
                                 const bool wasAgreed = document->mayInvalidateSignatures();
                                 document->setMayInvalidateSignatures(true);
                                 if (!burnRedactions(target))
                                     document->setMayInvalidateSignatures(wasAgreed);
                             });
}

bool ZQMainViewController::burnRedactions(TPDFListView* view)
{
    const std::shared_ptr<TPDFDocument> document = view->document();
    const TPDFPageStates states = document->applyRedactions();
    if (states.empty())
        return false;
    redactionsChanged(states, view);
    // One undo step puts the pages back as they were, marks included; it counts as the
    // document's change, and without one the change is counted here.
    const std::weak_ptr<bool> alive = m_alive;
    const bool undoable =
        registerPageRestore(*view, document, states,
                            appLocalizedString(QStringLiteral("Apply Redactions"), QStringLiteral("Undo action name")),
                            [this, alive](TPDFListView& shown, const TPDFPageStates& pages) {
                                if (alive.lock())
                                    redactionsChanged(pages, &shown);
                            });
    // The step is counted now, so that the document is edited as soon as Apply is done.
    if (undoable)
        view->undoManager().closeEventGroupNow();
    else
        markPDFDocumentEdited(true);
    updateUndoRedoState();
    return true;
}

void ZQMainViewController::applyRedactionsToNewFile(TPDFListView* view)
{
    QWidget* parent = this->view() ? this->view()->window() : nullptr;
    if (!view || !view->document() || !parent)
        return;
    // The last question first: what the marks cover is gone from the new file for good.
    if (m_redactConfirmWindowController)
        m_redactConfirmWindowController->deleteLater();
    auto* confirm = new ZQRedactConfirmWindowController(m_deferred.get());
    m_redactConfirmWindowController = confirm;
    confirm->myType = ZQRedactConfirmType::redactAll;
    QPointer<ZQRedactConfirmWindowController> sheet = confirm;
    QPointer<TPDFListView> target = view;
    const std::weak_ptr<bool> alive = m_alive;
    confirm->itemClick = [this, alive, sheet, target](int answer) {
        if (sheet) {
            sheet->endOwnSheet();
            sheet->deleteLater();
        }
        if (answer != ZQRedactConfirmWindowController::kApply || alive.expired() || !target || !target->document())
            return;
        askBeforeRewritingSigned(appLocalizedString(QStringLiteral("Applying the redactions")),
                                 ZQSignatureRewritePrompt::Written::copy, *target->document(), [this, target] {
                                     if (target)
                                         saveRedactedCopy(target);
                                 });
    };
    confirm->own_beginSheetModalFor(parent, {});
}

void ZQMainViewController::saveRedactedCopy(TPDFListView* view)
{
    const std::shared_ptr<ZQMainDocument> owner = m_myDocument.lock();
    if (!view || !view->document() || !owner)
        return;
    orlo::SavePanelRequest request;
    request.operation = orlo::SaveOperation::SaveTo;
    request.directory = QFileInfo(owner->fileURL()).absolutePath();
    request.nameFieldValue = redactedFileName(owner->fileURL());
    request.fileTypes = {QStringLiteral("pdf")};
    const std::weak_ptr<bool> alive = m_alive;
    QPointer<TPDFListView> target = view;
    std::weak_ptr<ZQMainDocument> weak = owner;
    owner->prompts().runSavePanel(*owner, request, [this, alive, target, weak](std::optional<orlo::SavePanelResult> result) {
        const std::shared_ptr<ZQMainDocument> shown = weak.lock();
        if (alive.expired() || !target || !target->document() || !shown || !result)
            return;
        // The marks are applied to a copy of the document as it stands, edits included; the
        // user agreed to its signatures going before the panel showed.
        const std::optional<QByteArray> bytes = target->document()->dataRepresentation();
        const std::shared_ptr<TPDFDocument> copy = bytes ? TPDFDocument::createWithData(*bytes) : nullptr;
        if (copy)
            copy->setMayInvalidateSignatures(true);
        const bool readable = copy && !copy->isLocked() && copy->pageCount() > 0;
        const TPDFPageStates states = readable ? copy->applyRedactions() : TPDFPageStates();
        const bool written = !states.empty() && copy->writeToURL(result->path);
        if (!written) {
            orlo::AlertRequest alert;
            alert.style = orlo::AlertRequest::Style::Critical;
            alert.message = appLocalizedString(QStringLiteral("The redacted file could not be saved."));
            alert.informativeText = !readable ? appLocalizedString(QStringLiteral("The document could not be copied."))
                                    : states.empty()
                                        ? appLocalizedString(QStringLiteral("No redaction mark removed anything."))
                                        : appLocalizedString(QStringLiteral("The file could not be written to %1.")).arg(result->path);
            shown->prompts().runAlert(shown.get(), alert, [](int) {});
            return;
        }
        // The tab keeps its document, its marks and its edited state; the new file opens beside it.
        QTimer::singleShot(300, m_deferred.get(), [path = result->path] {
            orlo::DocumentController::shared().openDocumentWithContentsOfURL(path, true, {});
        });
    });
}

void ZQMainViewController::showRedactPropertiesWindow(const std::shared_ptr<TPDFRedactAnnotation>& mark)
{
    QWidget* parent = view() ? view()->window() : nullptr;
    if (!parent)
        return;
    if (m_redactPropertiesWindowController)
        m_redactPropertiesWindowController->deleteLater();
    auto* controller = new ZQRedactPropertiesWindowController(m_deferred.get());
    m_redactPropertiesWindowController = controller;
    controller->readactAnnotation = mark;
    QPointer<ZQRedactPropertiesWindowController> sheet = controller;
    QPointer<TPDFListView> pages = listView();
    controller->callback = [sheet, pages](const std::shared_ptr<TPDFRedactAnnotation>& shown) {
        if (pages && shown)
            pages->setNeedsDisplayAnnotation(shown);
        if (sheet)
            sheet->deleteLater();
    };
    controller->own_beginSheetModalFor(parent, {});
}

void ZQMainViewController::redactMultipageActionWithRedactAnnotations(const std::vector<std::shared_ptr<TPDFAnnotation>>& marks)
{
    QWidget* parent = view() ? view()->window() : nullptr;
    TPDFListView* shown = listView();
    if (!parent || !shown || marks.empty())
        return;
    if (m_redactPagesWindowController)
        m_redactPagesWindowController->deleteLater();
    auto* controller = new ZQRedactSelectPagesWindowController(m_deferred.get());
    m_redactPagesWindowController = controller;
    controller->pdfDocument = shown->document();
    QPointer<ZQRedactSelectPagesWindowController> sheet = controller;
    QPointer<TPDFListView> target = shown;
    controller->callback = [sheet, target, marks](const QList<int64_t>& pages) {
        if (target && !pages.isEmpty())
            target->redactAddAnnotationPages(std::vector<int64_t>(pages.begin(), pages.end()), marks);
        if (sheet)
            sheet->deleteLater();
    };
    controller->own_beginSheetModalFor(parent, {});
}
