// The searchable-PDF sheet and its job on the shown document.

#include "document/ZQMainViewController.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "ocr/jobs/ZQOCRManager.h"
#include "ocr/panels/ZQExtractTextController.h"
#include "ocr/panels/ZQOCRSettingView.h"
#include "ocr/panels/ZQOCRSettingWindowController.h"
#include "ocr/panels/ZQSearchablePDFController.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQNThumbnail.h"
#include "tools/ZQAlertTool.h"
#include "widgets/CustomAlertView.h"

#include "shell/AppLocalizedString.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <cmath>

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
    auto model = ZQSearchablePDFController::openerModel(shown->documentURL().value_or(QString()));
    if (const auto page = pages->currentPage()) {
        const uint64_t index = shown->indexForPage(page);
        if (index < shown->pageCount())
            model->pageRange = {int64_t(index)};
    }
    auto* controller = new ZQOCRSettingWindowController(new ZQOCRSettingView(model, int64_t(shown->pageCount())),
                                                        m_deferred.get());
    // The sheet closes first: the job may ask for its output file in a sheet of its own.
    const std::weak_ptr<bool> alive = m_alive;
    controller->OCRAction = [this, alive](ZQOCRSettingWindowController* sheet, std::shared_ptr<ZQOCRModel> job) {
        sheet->endOwnSheet();
        if (!alive.expired())
            runSearchablePDF(job);
    };
    controller->cancelAction = [](ZQOCRSettingWindowController* sheet) { sheet->endOwnSheet(); };
    m_searchablePDFSheet = controller->window();
    QPointer<ZQOCRSettingWindowController> ending = controller;
    controller->own_beginSheetModalFor(view()->window(), [ending](const std::optional<QString>&) {
        if (ending)
            ending->deleteLater();
    });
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

void ZQMainViewController::connectExtractTextPanel(ZQExtractTextController* panel)
{
    m_extractTextPanel = panel;
    const std::weak_ptr<bool> alive = m_alive;
    panel->doneAction = [this, alive](ZQExtractTextController* shown, const std::shared_ptr<ZQOCRModel>& model) {
        if (alive.expired() || !model || model->text.isEmpty())
            return;
        const QString file = documentFilePath();
        const QString base = file.isEmpty() ? appLocalizedString(QStringLiteral("Untitled")) : QFileInfo(file).completeBaseName();
        const QString folder = file.isEmpty() ? QDir::homePath() : QFileInfo(file).absolutePath();
        const QString chosen = QFileDialog::getSaveFileName(shown->window(), QString(),
                                                            QDir(folder).filePath(base + QStringLiteral("_OCR.txt")),
                                                            QStringLiteral("*.txt"));
        if (chosen.isEmpty())
            return;
        if (!ZQExtractTextController::writeText(model->text, chosen))
            ZQAlertTool::runModel(ZQAlertTool::Critical, appLocalizedString(QStringLiteral("The file could not be saved.")),
                                  QString(), {appLocalizedString(QStringLiteral("OK"))}, [](int) {});
    };
    panel->languageChangeAction = [this, alive](ZQExtractTextController*, const std::shared_ptr<ZQOCRModel>&) {
        if (!alive.expired())
            QMetaObject::invokeMethod(view(), [this, alive] {
                if (!alive.expired())
                    recognizeSelectedArea();
            }, Qt::QueuedConnection);
    };
}

void ZQMainViewController::recognizeSelectedArea()
{
    const ZQPDFSubToolMode tool = m_viewManager->subToolMode();
    if (tool != ZQPDFSubToolMode::toolsExtractText && tool != ZQPDFSubToolMode::scanExtractText)
        return;
    QPointer<ZQExtractTextController> panel = m_extractTextPanel;
    TPDFListView* pages = listView();
    if (!panel || panel->isRuning || !pages || ZQOCRManager::shared()->isBusy())
        return;
    const TPDFListView::AreaSelection area = pages->areaSelection();
    const std::shared_ptr<TPDFDocument> shown = pages->document();
    const auto page = shown && area.pageIndex < shown->pageCount() ? shown->pageAtIndex(area.pageIndex) : nullptr;
    if (!page || area.rect.width() < 2 || area.rect.height() < 2)
        return;
    // The area at twice its size, cut from the page drawn top down.
    const QRectF box = page->boundsForBox(kTPDFDisplayBoxMediaBox);
    constexpr double scale = 2.0;
    QImage whole;
    page->thumbnailOfSize(box.size() * scale, true, QColor(Qt::white), [&whole](const QImage& image) { whole = image; });
    if (whole.isNull())
        return;
    const QRectF topDown(area.rect.x() - box.x(), box.bottom() - area.rect.bottom(), area.rect.width(), area.rect.height());
    QImage image = whole.copy(QRectF(topDown.topLeft() * scale, topDown.size() * scale).toAlignedRect());
    image.setDotsPerMeterX(int(std::lround(72 * scale / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(72 * scale / 0.0254)));
    const std::shared_ptr<ZQOCRModel> model = panel->model;
    model->pageRange = {int64_t(area.pageIndex)};
    panel->areaView->indicatorLoading();
    panel->isDisable = true;
    panel->reloadOnMainThread();
    panel->isRuning = true;
    ZQOCRManager::shared()->recognizeImages(
        {image}, model, {}, [panel, model](std::shared_ptr<TPDFDocument>, QString text, std::optional<ZQOCRFailure> error) {
            if (!panel)
                return;
            model->text = error ? QString() : text.trimmed();
            panel->areaView->isNoDataFlag = true;
            panel->areaView->updateLanguages();
            panel->areaView->reloadData();
            panel->updateSaveButtonState();
            panel->areaView->indicatorEndLoading();
            panel->isDisable = false;
            panel->reloadOnMainThread();
            panel->isRuning = false;
            if (!error)
                CustomAlertView::showToast(appLocalizedString(QStringLiteral("Text extraction completed!")), panel);
        });
}
