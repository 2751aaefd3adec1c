// Applying the redaction marks of the shown document: in place as one undoable step, or into a
// new file that leaves the open document as it is.
#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pages/ZQNThumbnail.h"
#include "pdfview/TPDFListView.h"
#include "platform/DocumentPrompts.h"
#include "shell/ZQAppStandIns.h"
#include "widgets/ZQNAlertTipViewController.h"

#include <QFileInfo>
#include <QPointer>

namespace {

QString redactedFileName(const QString& path)
{
    const QFileInfo info(path);
    const QString base = info.completeBaseName().isEmpty() ? QStringLiteral("Untitled") : info.completeBaseName();
    return base + QStringLiteral("_redacted.pdf");
}

}  // namespace

void ZQMainViewController::redactionsChanged(const TPDFPageStates& states, TPDFListView* view)
{
    for (const auto& [page, state] : states) {
        view->setNeedsDisplayForPage(page);
        ZQNThumbnailManager::reloadThumImage(page->document(), {page->pageIndex()});
        reloadIfThumDataWithPageIndex(int64_t(page->pageIndex()));
    }
    // The pages are shown from a copy of the file as it was; the copy is made again.
    view->reloadPDFDocumentWithIsSaveFontSubset(false, nullptr);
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

void ZQMainViewController::applyRedactionsWithUndo(TPDFListView* view)
{
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    if (!document)
        return;
    const TPDFPageStates states = document->applyRedactions();
    if (states.empty())
        return;
    redactionsChanged(states, view);
    registerRedactionUndo(states, view);
    view->undoManager().setActionName(appLocalizedString(QStringLiteral("Apply Redactions")));
}

void ZQMainViewController::registerRedactionUndo(const TPDFPageStates& states, TPDFListView* view)
{
    const std::weak_ptr<bool> alive = m_alive;
    QPointer<TPDFListView> target = view;
    // Undo puts the pages back with their marks; its redo applies the marks again.
    view->undoManager().registerUndo(this, [this, alive, target, states] {
        if (alive.expired() || !target)
            return;
        TPDFDocument::restorePageStates(states);
        redactionsChanged(states, target);
        const std::weak_ptr<bool> stillAlive = m_alive;
        QPointer<TPDFListView> again = target;
        target->undoManager().registerUndo(this, [this, stillAlive, again] {
            if (!stillAlive.expired() && again)
                applyRedactionsWithUndo(again);
        });
    });
}

void ZQMainViewController::applyRedactionsToNewFile(TPDFListView* view)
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
        // The marks are applied for the copy only: the open document is put back as it was,
        // edited or not.
        const std::shared_ptr<TPDFDocument> document = target->document();
        const bool wasModified = document->isNewModified();
        const TPDFPageStates states = document->applyRedactions();
        const bool written = !states.empty() && document->writeToURL(result->path);
        TPDFDocument::restorePageStates(states);
        document->setIsNewModified(wasModified);
        redactionsChanged(states, target);
        if (!written) {
            orlo::AlertRequest alert;
            alert.style = orlo::AlertRequest::Style::Critical;
            alert.message = appLocalizedString(QStringLiteral("The redacted file could not be saved."));
            alert.informativeText = states.empty()
                                        ? appLocalizedString(QStringLiteral("No redaction mark removed anything."))
                                        : appLocalizedString(QStringLiteral("The file could not be written to %1.")).arg(result->path);
            shown->prompts().runAlert(shown.get(), alert, [](int) {});
        }
    });
}
