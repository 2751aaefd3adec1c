// Signing an unsigned signature field with a digital ID: a click on the field opens the
// digital-ID wizard as a sheet; what it hands back signs a copy of the document, which opens in a
// new tab. A field the sign tool placed for the signing leaves the tab again once it is signed
// or the signing is abandoned.

#include "document/ZQMainPageViewAnswers.h"
#include "document/ZQMainViewController.h"

#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDocumentController.h"
#include "signatures/digitalid/DSignatureConfigWindowController.h"
#include "signatures/digitalid/DSignatureSigning.h"
#include "tools/ZQAlertTool.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/widgets/SignatureWidgetTools.h"
#include "platform/DocumentController.h"
#include "platform/UndoManager.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "signatures/digitalid/ZQCertificateManager.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

// What the user can do about a signing that failed, in the alert's second line.
QString signingFailureText(TPDFSigningFailure failure, const QString& target)
{
    const QString name = QFileInfo(target).fileName();
    switch (failure) {
    case TPDFSigningFailure::DigitalID:
        return appLocalizedString(QStringLiteral("The digital ID could not be opened: check its file and password."));
    case TPDFSigningFailure::Target:
        return appLocalizedString(QStringLiteral("\"%1\" could not be written: choose another folder, or make room "
                                                 "on the disk."))
            .arg(name);
    case TPDFSigningFailure::Document:
        return appLocalizedString(QStringLiteral("The document's file was replaced since it was opened: close "
                                                 "and open the document again, then sign."));
    case TPDFSigningFailure::None:
        break;
    }
    return appLocalizedString(QStringLiteral("\"%1\" could not be signed.")).arg(name);
}

}  // namespace

void ZQMainViewController::showDigitalSignWindow(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& field)
{
    if (!field || !document())
        return;
    ZQCertificateManager::standard().scheduleDownload();
    auto* wizard = new DSignatureConfigWindowController(m_deferred.get());
    const std::weak_ptr<bool> alive = m_alive;
    std::weak_ptr<TPDFSignatureWidgetAnnotation> weakField = field;
    // Whether the wizard handed an ID over; closed without one, the signing is abandoned.
    const auto handedOver = std::make_shared<bool>(false);
    wizard->isCreatDS = false;
    wizard->complentionHandle = [this, alive, weakField, handedOver](bool success, const QVariantMap& data,
                                                                     const TPDFSignatureConfig& config, bool lock) {
        const QString path = data.value(DSignatureConstants::SAVEFILEPATH_KEY).toString();
        if (success && !path.isEmpty() && !alive.expired()) {
            *handedOver = true;
            writeSignatureToWidget(weakField.lock(), path,
                                         data.value(DSignatureConstants::PASSWORD_KEY).toString(), config, lock);
        }
    };
    wizard->actionBlock = [this, alive, weakField, handedOver](DSignatureConfigWindowController* ended,
                                                               DSignatureActionType) {
        if (!alive.expired() && listView())
            if (auto shown = weakField.lock()) {
                if (!*handedOver)
                    takeBackFieldPlacedForSigning(shown);
                listView()->setNeedsDisplayAnnotation(shown);
            }
        ended->deleteLater();
    };
    wizard->setViewType(DSignatureViewType::fileList);
    // Its window closed by the user ends the wizard as its Cancel does.
    QPointer<DSignatureConfigWindowController> shown = wizard;
    wizard->own_beginSheetModalFor(view() ? view()->window() : nullptr, [shown](const std::optional<QString>&) {
        if (shown)
            shown->closeAction();
    });
}

void ZQMainViewController::writeSignatureToWidget(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& field,
                                                  const QString& pkcs12Path, const QString& password,
                                                  const TPDFSignatureConfig& config, bool)
{
    const auto source = document() ? document()->documentURL() : std::nullopt;
    if (!field || !source)
        return;
    const QFileInfo info(*source);
    orlo::FilePanelRequest request;
    request.message = appLocalizedString(QStringLiteral("Save as PDF"));
    request.nameFieldValue = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('_')
        + appLocalizedString(QStringLiteral("Signed")) + QStringLiteral(".pdf");
    request.allowedExtensions = {QStringLiteral("pdf")};
    request.window = view() ? view()->window() : nullptr;
    // The signing acts on the document the field belongs to, even if the tab shows another by then.
    const std::shared_ptr<TPDFDocument> signedDocument = document();
    const std::weak_ptr<bool> alive = m_alive;
    orlo::DocumentController::shared().prompts().runFileSavePanel(
        request, [this, alive, signedDocument, field, pkcs12Path, password, config](std::optional<QString> target) {
            if (!alive.lock())
                return;
            // Signed, or abandoned at the save panel, the field placed for the signing goes again; a
            // failed signing keeps it for another try.
            if (!target || target->isEmpty()) {
                takeBackFieldPlacedForSigning(field);
            } else if (DSignatureSigning::signWidgetToFile(signedDocument, field, pkcs12Path, password, config, *target)) {
                takeBackFieldPlacedForSigning(field);
                const QString opened = *target;
                QTimer::singleShot(300, m_deferred.get(), [opened] {
                    if (auto* controller = ZQDocumentController::shared())
                        controller->openDocumentWithContentsOfURL(opened, true, nullptr);
                });
            } else {
                ZQAlertTool::runModel(0, appLocalizedString(QStringLiteral("Save failed!")),
                                      signingFailureText(signedDocument->signingFailure(), *target),
                                      {appLocalizedString(QStringLiteral("OK"))});
            }
            if (listView())
                listView()->setNeedsDisplayAnnotation(field);
        });
}

void ZQMainViewController::takeBackFieldPlacedForSigning(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& field)
{
    const auto onItsPage = [&field] {
        const auto page = field->page();
        const auto listed = page ? page->annotations() : std::nullopt;
        return listed && std::find(listed->begin(), listed->end(), field) != listed->end();
    };
    TPDFListView* view = listView();
    if (!view || !field || !TPDFSignatureWidgetAnnotationExtension::isSignSignatureAdd(field) || !onItsPage())
        return;
    // The field's placing is the last step: the sheet kept the tab from any other edit since.
    // Undone, the tab is as it was before the click, not edited, with no step to redo it. Should
    // the step have been another, it is redone and the field stays.
    orlo::UndoManager& undo = view->undoManager();
    if (!undo.undo())
        return;
    if (onItsPage()) {
        undo.redo();
        return;
    }
    undo.removeRedoActions();
    updateUndoRedoState();
    // The kit's own flag, which asks to save before a conversion and the like, follows the tab.
    if (document() && !needSaveDocument())
        document()->setIsNewModified(false);
}
