// Signing an unsigned signature field with a digital ID: a click on the field opens the
// digital-ID wizard as a sheet; what it hands back signs a copy of the document, which opens in a
// new tab.

#include "document/ZQMainPageViewAnswers.h"
#include "document/ZQMainViewController.h"

#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "shell/ZQDocumentController.h"
#include "signatures/digitalid/DSignatureConfigWindowController.h"
#include "signatures/digitalid/DSignatureSigning.h"
#include "tools/ZQAlertTool.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "signatures/digitalid/ZQCertificateManager.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

void ZQMainViewController::showDigitalSignWindow(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& field)
{
    if (!field || !document())
        return;
    ZQCertificateManager::standard().scheduleDownload();
    auto* wizard = new DSignatureConfigWindowController(m_deferred.get());
    const std::weak_ptr<bool> alive = m_alive;
    std::weak_ptr<TPDFSignatureWidgetAnnotation> weakField = field;
    wizard->isCreatDS = false;
    wizard->complentionHandle = [this, alive, weakField](bool success, const QVariantMap& data,
                                                  const TPDFSignatureConfig& config, bool lock) {
        const QString path = data.value(DSignatureConstants::SAVEFILEPATH_KEY).toString();
        if (success && !path.isEmpty() && !alive.expired())
            writeSignatureToWidget(weakField.lock(), path,
                                         data.value(DSignatureConstants::PASSWORD_KEY).toString(), config, lock);
    };
    wizard->actionBlock = [this, alive, weakField](DSignatureConfigWindowController* ended, DSignatureActionType) {
        if (!alive.expired() && listView())
            if (auto shown = weakField.lock())
                listView()->setNeedsDisplayAnnotation(shown);
        ended->deleteLater();
    };
    wizard->setViewType(DSignatureViewType::fileList);
    wizard->own_beginSheetModalFor(view() ? view()->window() : nullptr, nullptr);
}

void ZQMainViewController::writeSignatureToWidget(const std::shared_ptr<TPDFSignatureWidgetAnnotation>& field,
                                                  const QString& pkcs12Path, const QString& password,
                                                  const TPDFSignatureConfig& config, bool)
{
    const auto source = document() ? document()->documentURL() : std::nullopt;
    if (!field || !source)
        return;
    const QFileInfo info(*source);
    const QString proposed = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('_')
        + appLocalizedString(QStringLiteral("Signed")) + QStringLiteral(".pdf");
    const QString target = QFileDialog::getSaveFileName(view(), appLocalizedString(QStringLiteral("Save as PDF")),
                                                        proposed, QStringLiteral("PDF (*.pdf)"));
    if (!target.isEmpty()) {
        if (DSignatureSigning::signWidgetToFile(document(), field, pkcs12Path, password, config, target)) {
            QTimer::singleShot(300, m_deferred.get(), [target] {
                if (auto* controller = ZQDocumentController::shared())
                    controller->openDocumentWithContentsOfURL(target, true, nullptr);
            });
        } else {
            ZQAlertTool::runModel(0, appLocalizedString(QStringLiteral("Save failed!")), QString(),
                                  {appLocalizedString(QStringLiteral("OK"))});
        }
    }
    if (listView())
        listView()->setNeedsDisplayAnnotation(field);
}
