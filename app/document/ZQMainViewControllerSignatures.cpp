// The tab's digital signatures: verifying them, the state panel of a signed field, and the
// digital-ID wizard's call point for an unsigned one.
#include "document/ZQMainPageViewAnswers.h"
#include "document/ZQMainViewController.h"
#include "document/ZQMainDocument.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/widgets/SignatureWidgetTools.h"
#include "document/TPDFDocument.h"
#include "pdfview/TPDFListView.h"
#include "platform/DocumentController.h"
#include "signature/TPDFSignature.h"
#include "signatures/digitalid/CDSignatureCertificateStateViewController.h"
#include "signatures/document/ZQNSignatureState.h"
#include "document/ZQNAlertTipViewController.h"
#include "sidebar/ZQNLeftSideViewController.h"
#include "shell/ZQSignatureRewritePrompt.h"

#include <QMetaObject>
#include <QThreadPool>

// Passes the request on unchanged; the tab's method of the same name ignores a null view and an
// annotation that is no signature field.
void ZQMainPageViewAnswers::PDFListViewEditAnnotation(TPDFListView* view, const std::shared_ptr<TPDFAnnotation>& annotation)
{
    m_tab.PDFListViewEditAnnotation(view, annotation);
}

// Verifies on a pool thread, then applies the results through m_deferred, on the thread that
// object lives in. The view, the banner, the side pane and the state panel are touched only in
// that second part. The job holds the document by shared_ptr, so it outlives a tab that closes or
// shows another document meanwhile.
void ZQMainViewController::verifyDigitalSignatures()
{
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    if (!document)
        return;
    const std::weak_ptr<bool> alive = m_alive;
    QPointer<QObject> context = m_deferred.get();
    QPointer<TPDFListView> target = view;
    QThreadPool::globalInstance()->start([this, alive, context, target, document] {
        std::vector<std::shared_ptr<TPDFSignature>> verified;
        // A document that gives no list counts as one with an empty list. The empty result is
        // still applied below, so signatures and banner data from an earlier run are replaced.
        for (const auto& signature : document->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{})) {
            // A field without a signer has nothing to verify and is not listed.
            if (!signature || signature->signers().empty())
                continue;
            signature->verifySignatureWithDocument(document);
            verified.push_back(signature);
        }
        if (!context)
            return;
        QMetaObject::invokeMethod(context.data(), [this, alive, target, document, verified] {
            // While the pool worked, the tab may have gone or its view may have taken another
            // document; verdicts on the old one are then dropped. m_alive is tested first, since
            // everything after it uses members of this.
            if (!alive.lock() || !target || target->document() != document)
                return;
            target->setSignatures(verified);
            ++m_signatureVerifications;
            showSignatureBanner(verified);
            if (m_botaViewController && m_botaViewController->leftsideType == ZQPDFSidebarType::signature)
                m_botaViewController->scheduleReload();
            // A state panel on screen shows the new verdict of the field under edit.
            const auto field = std::dynamic_pointer_cast<TPDFSignatureWidgetAnnotation>(target->editAnnotation());
            // The panel's signature is matched by field name, not by pointer. When no verified
            // signature bears the name, the panel keeps the one it has and is still reloaded.
            if (m_signatureStateVC && m_signatureStateVC->isVisible() && field) {
                if (const auto signature = field->signature()) {
                    for (const auto& fresh : verified)
                        if (fresh->fieldName() == signature->fieldName())
                            m_signatureStateVC->signature = fresh;
                    m_signatureStateVC->reloadData();
                }
            }
        });
    });
}

// The order matters: the document's signature list is read again first, so that the page rewrite
// and the new verification both work from the list without the removed signatures.
void ZQMainViewController::signaturesTakenOut(const std::vector<uint64_t>& indexes)
{
    TPDFListView* view = listView();
    const std::shared_ptr<TPDFDocument> document = view ? view->document() : nullptr;
    if (!document)
        return;
    // A field counts as signed while the document's list says so: read it again.
    document->signatures();
    // The set sorts the indexes and drops repeats: {3, 1, 3} is handed on as {1, 3}.
    pagesRewritten(std::set<uint64_t>(indexes.begin(), indexes.end()), *view);
    verifyDigitalSignatures();
}

// Expects no null entries, which verifyDigitalSignatures ensures by skipping them.
QList<ZQNSignatureSummary> ZQMainViewController::signatureSummaries(const std::vector<std::shared_ptr<TPDFSignature>>& verified)
{
    // The banner counts what the pane shows: a signature changed after signing beyond what it
    // permits is no valid one.
    QList<ZQNSignatureSummary> summaries;
    for (const auto& signature : verified) {
        const CPromptDignSignaturesState state = signatureStateOf(signature);
        // The three flags are: has a signer, is not in the not-verified state, is trusted. With a
        // signer, a trusted signature gives true, true, true; a not-verified one gives true,
        // false, false; a signature in some other state gives true, true, false.
        summaries.append({!signature->signers().empty(), state != CPromptDignSignaturesStateNotVerified,
                          state == CPromptDignSignaturesStateTrusted});
    }
    return summaries;
}

void ZQMainViewController::showSignatureBanner(const std::vector<std::shared_ptr<TPDFSignature>>& verified)
{
    if (!m_alertTipViewController)
        return;
    m_alertTipViewController->signatures = signatureSummaries(verified);
    m_alertTipViewController->reloadDigitalSignatureAlert();
    m_alertTipViewController->layoutAlerts();
}

void ZQMainViewController::signatureTrustDidChange(const orlo::Notification& notification)
{
    // Trust changes are announced to every tab, and only the one whose list view is the sender
    // verifies again. The null test keeps a notification without a sender from matching a tab
    // without a view.
    if (!notification.object || notification.object != listView())
        return;
    verifyDigitalSignatures();
}

// A signed field opens the state panel, an unsigned one the signing window. The cast also yields
// null for a null annotation, so that case ends here too.
void ZQMainViewController::PDFListViewEditAnnotation(TPDFListView* view, const std::shared_ptr<TPDFAnnotation>& annotation)
{
    const auto field = std::dynamic_pointer_cast<TPDFSignatureWidgetAnnotation>(annotation);
    if (!field || !view)
        return;
    if (const auto signature = field->signature()) {
        // The verified object of the same field, when the last verification has it.
        std::shared_ptr<TPDFSignature> shown = signature;
        // Until a verification has delivered its results, or when it has none for this field, the
        // field's own signature is shown.
        for (const auto& verified : view->signatures())
            if (verified && verified->fieldName() == signature->fieldName())
                shown = verified;
        popUpSignatureWidgetState(shown);
        return;
    }
    showDigitalSignWindow(field);
}

void ZQMainViewController::popUpSignatureWidgetState(const std::shared_ptr<TPDFSignature>& signature)
{
    if (!signature)
        return;
    // One panel serves all signatures of the tab: it is made at the first call and afterwards
    // presented again with the new signature.
    if (!m_signatureStateVC)
        m_signatureStateVC = new CDSignatureCertificateStateViewController(m_view);
    m_signatureStateVC->presentSignature(signature, listView());
}

// The answer receives a no as well as a yes, but is not called at all once the tab has gone. A
// caller must not leave clean-up to it that has to happen in every case.
void ZQMainViewController::askBeforeReplacingSigned(const std::shared_ptr<TPDFDocument>& document,
                                                    const QList<int64_t>& pages, const QString& command,
                                                    std::function<void(bool)> answer)
{
    const std::shared_ptr<ZQMainDocument> owner = myDocument();
    const QStringList names =
        SignatureWidgetTools::signatureNamesOnPages(document, std::vector<int64_t>(pages.begin(), pages.end()));
    const std::weak_ptr<bool> alive = m_alive;
    ZQSignatureRewritePrompt::askBeforeRemoving(orlo::DocumentController::shared().prompts(), owner.get(), command, names,
                                                [alive, answer = std::move(answer)](bool agreed) {
                                                    if (!alive.expired())
                                                        answer(agreed);
                                                });
}

// Unlike askBeforeReplacingSigned, this reports only agreement: proceed runs after a yes while the
// tab still lives, and a refusal is silent. Without an owning document nothing is asked and
// proceed does not run.
void ZQMainViewController::askBeforeRewritingSigned(const QString& command, ZQSignatureRewritePrompt::Written written,
                                                    const TPDFDocument& document, std::function<void()> proceed)
{
    const std::shared_ptr<ZQMainDocument> owner = myDocument();
    if (!owner)
        return;
    const std::weak_ptr<bool> alive = m_alive;
    ZQSignatureRewritePrompt::ask(*owner, command, written, document.signaturesInvalidatedByRewrite(),
                                  [alive, proceed = std::move(proceed)](bool agreed) {
                                      if (agreed && !alive.expired())
                                          proceed();
                                  });
}
