// The searchable-PDF sheet and its job on the shown document.

#include "document/ZQMainViewController.h"

#include "document/TPDFDocument.h"
#include "ocr/jobs/ZQOCRManager.h"
#include "ocr/panels/ZQSearchablePDFController.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNThumbnail.h"
#include "tools/ZQAlertTool.h"
#include "widgets/CustomAlertView.h"

#include "shell/AppLocalizedString.h"

#include <QDialog>
#include <QVBoxLayout>

bool ZQMainViewController::canShowOCRWindow() const
{
    TPDFListView* pages = const_cast<ZQMainViewController*>(this)->listView();
    const std::shared_ptr<TPDFDocument> shown = pages ? pages->document() : nullptr;
    return shown && shown->pageCount() > 0 && !shown->isLocked() && !m_searchablePDFSheet &&
           !ZQOCRManager::shared()->isBusy();
}

void ZQMainViewController::showOCRWindow()
{
    if (!canShowOCRWindow())
        return;
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> shown = pages->document();
    auto* sheet = new QDialog(view()->window());
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowTitle(appLocalizedString(QStringLiteral("Convert to editable PDF (OCR)")));
    auto* controller = new ZQSearchablePDFController(sheet);
    controller->model = ZQSearchablePDFController::openerModel(shown->documentURL().value_or(QString()));
    if (const auto page = pages->currentPage()) {
        const uint64_t index = shown->indexForPage(page);
        if (index < shown->pageCount())
            controller->model->pageRange = {int64_t(index)};
    }
    controller->pageCount = int64_t(shown->pageCount());
    auto* layout = new QVBoxLayout(sheet);
    layout->addWidget(controller->view());
    QPointer<QDialog> closing = sheet;
    controller->dismiss = [closing] {
        if (closing)
            closing->close();
    };
    const std::weak_ptr<bool> alive = m_alive;
    controller->callback = [this, alive](std::shared_ptr<ZQOCRModel> model) {
        if (!alive.expired())
            runSearchablePDF(model);
    };
    m_searchablePDFSheet = sheet;
    sheet->show();
}

void ZQMainViewController::runSearchablePDF(const std::shared_ptr<ZQOCRModel>& model)
{
    TPDFListView* pages = listView();
    const std::shared_ptr<TPDFDocument> shown = pages ? pages->document() : nullptr;
    if (!shown || !model)
        return;
    model->signatures = shown->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{});
    const std::weak_ptr<bool> alive = m_alive;
    QPointer<TPDFListView> target = pages;
    ZQOCRManager::shared()->makeSearchablePDF(
        shown, model, {},
        [this, alive, target, shown](std::shared_ptr<TPDFDocument> result, QString, std::optional<ZQOCRFailure> error) {
            if (alive.expired() || !target)
                return;
            if (error) {
                ZQAlertTool::runModel(ZQAlertTool::Critical, appLocalizedString(QStringLiteral("Text recognition failed.")),
                                      QString(), {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
                return;
            }
            if (result == shown) {
                markPDFDocumentEdited(true);
                ZQNThumbnailManager::clearCache(*shown);
                target->layoutDocumentView();
                target->setNeedsDisplayForVisiblePages();
            }
            CustomAlertView::showToast(appLocalizedString(QStringLiteral("Text recognition completed!")), target);
        });
}
