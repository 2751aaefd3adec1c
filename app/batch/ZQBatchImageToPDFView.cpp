#include "batch/ZQBatchImageToPDFView.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentRadio.h"
#include "convert/settings/ZQOCRSettingItemController.h"
#include "document/TPDFDocument.h"
#include "ocr/engine/ZQOCRLanguages.h"
#include "ocr/panels/ZQOCRComponents.h"
#include "platform/DocumentController.h"
#include "shell/AppLocalizedString.h"
#include "tools/ZQAlertTool.h"
#include "widgets/ZQPasswordInputWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

void alertCritical(const QString& key)
{
    ZQAlertTool::runModel(ZQAlertTool::Critical, appLocalizedString(key), QString(), {appLocalizedString(QStringLiteral("OK"))},
                          [](int) {});
}

}  // namespace

ZQBatchImageToPDFView::ZQBatchImageToPDFView(QWidget* parent) : ZQBatchSettingItemView(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    m_title = ZQOCRComponents::label(this, QStringLiteral("mac/body-m-medium"));
    layout->addWidget(m_title);
    m_subtitle = ZQOCRComponents::label(this, QStringLiteral("mac/body-s-medium"));
    layout->addWidget(m_subtitle);
    m_newPDF = ZQOCRComponents::radio(this, QString(), true);
    m_newPDF->setTarget(this, [this](ComponentRadio*) { newPDFDocumentButtonAction(); });
    layout->addWidget(m_newPDF);
    m_mergeAll = ZQOCRComponents::checkBox(this, ComponentSize::s, false);
    m_mergeAll->setTarget(this, [this](ComponentCheckBox*) { mergeAllButtonAction(); });
    auto* mergeRow = new QHBoxLayout;
    mergeRow->setContentsMargins(24, 0, 0, 0);
    mergeRow->addWidget(m_mergeAll);
    mergeRow->addStretch(1);
    layout->addLayout(mergeRow);
    m_append = ZQOCRComponents::radio(this, QString(), false);
    m_append->setTarget(this, [this](ComponentRadio*) { appendToFileButtonAction(); });
    layout->addWidget(m_append);
    auto* fileRow = new QHBoxLayout;
    fileRow->setContentsMargins(24, 0, 0, 0);
    fileRow->setSpacing(0);
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("selectFileInputButton"));
    m_path->setReadOnly(true);
    m_path->setFixedHeight(28);
    fileRow->addWidget(m_path, 1);
    m_choose = ZQOCRComponents::button(this, componentButtonType::default_, ComponentSize::s);
    m_choose->properties()->buttonText = QStringLiteral("…");
    m_choose->setFixedSize(32, 28);
    m_choose->setTarget(this, [this](ComponentButton*) { addFilesButtonAction(); });
    fileRow->addWidget(m_choose);
    layout->addLayout(fileRow);

    // Text recognition: off, automatic language, the text file on request.
    m_ocrView = new QWidget(this);
    auto* ocrLayout = new QVBoxLayout(m_ocrView);
    ocrLayout->setContentsMargins(0, 0, 0, 0);
    auto ocrModel = std::make_shared<ZQOCRLanguageModel>();
    m_ocrItemController = new ZQOCRSettingItemController(ocrModel, ZQOCRLanguages::convertOCRSupportLanguages(), true, this);
    m_ocrItemController->showExtractText = true;
    ocrLayout->addWidget(m_ocrItemController->view());
    m_ocrItemController->setOCRSwitchOn(false);
    updateOCRItemConstWithIsOpen(false);
    QPointer<ZQBatchImageToPDFView> weak = this;
    m_ocrItemController->ocrSwitchCallback = [weak](bool on) {
        if (!weak)
            return;
        weak->updateOCRItemConstWithIsOpen(on);
        weak->OCRButtonAction();
        weak->updateApplyButtonState();
    };
    m_ocrItemController->autoSwitchCallback = [weak](bool) {
        if (weak)
            weak->updateApplyButtonState();
    };
    m_ocrItemController->languagesDidChange = [weak](const QStringList&) {
        if (weak)
            weak->updateApplyButtonState();
    };
    m_ocrItemController->extractTextCallback = [weak](bool on) {
        if (weak)
            weak->model->isExtractText = on;
    };
    layout->addWidget(m_ocrView);
    layout->addStretch(1);
    m_apply = ZQOCRComponents::button(this, componentButtonType::primary, ComponentSize::m);
    m_apply->setFixedHeight(32);
    m_apply->setTarget(this, [this](ComponentButton*) { saveButtonClicked(); });
    layout->addWidget(m_apply);

    m_applyDelay.setSingleShot(true);
    m_applyDelay.setInterval(kApplyDelayMs);
    QObject::connect(&m_applyDelay, &QTimer::timeout, this, [this] { performSaveButtonClicked(); });
    updateUILanguage();
    reloadData();
}

void ZQBatchImageToPDFView::updateUILanguage()
{
    m_title->setText(appLocalizedString(QStringLiteral("Image To PDF")));
    m_subtitle->setText(appLocalizedString(QStringLiteral("Output")));
    ZQOCRComponents::colourLabel(m_title, QStringLiteral("colorText/2"));
    ZQOCRComponents::colourLabel(m_subtitle, QStringLiteral("colorText/2"));
    ZQOCRComponents::setText(m_newPDF, appLocalizedString(QStringLiteral("New PDF Document")));
    ZQOCRComponents::setText(m_mergeAll, appLocalizedString(QStringLiteral("Merge All")));
    ZQOCRComponents::setText(m_append, appLocalizedString(QStringLiteral("Append To Existing File")));
    m_path->setPlaceholderText(appLocalizedString(QStringLiteral("Select File")));
    ZQOCRComponents::setText(m_apply, appLocalizedString(QStringLiteral("Apply")));
}

void ZQBatchImageToPDFView::reloadData()
{
    ZQOCRComponents::setSelected(m_newPDF, model->isNewPDF);
    ZQOCRComponents::setTicked(m_mergeAll, model->isMergeAll);
    ZQOCRComponents::setSelected(m_append, model->isAppendToExistingFile);
    bacthProcessingNotification();
}

void ZQBatchImageToPDFView::bacthProcessingNotification()
{
    const bool busy = isDisable();
    ZQOCRComponents::setDisabled(m_newPDF, busy);
    ZQOCRComponents::setDisabled(m_append, busy);
    ZQOCRComponents::setDisabled(m_mergeAll, busy || !model->isNewPDF);
    m_path->setEnabled(!busy && model->isAppendToExistingFile);
    ZQOCRComponents::setDisabled(m_choose, busy || !model->isAppendToExistingFile);
    m_ocrItemController->setControlsEnabled(!busy);
    updateApplyButtonState();
}

void ZQBatchImageToPDFView::updateApplyButtonState()
{
    const ZQOCRLanguageModel& ocr = *m_ocrItemController->model();
    const bool noLanguage = ocr.allowOCR && !ocr.autoDetect && ocr.languageCodes.isEmpty();
    ZQOCRComponents::setDisabled(m_apply, isDisable() || noLanguage || filesData().isEmpty());
}

void ZQBatchImageToPDFView::updateOCRItemConstWithIsOpen(bool isOpen)
{
    m_ocrView->setFixedHeight(isOpen ? kOCROpenHeight : kOCRClosedHeight);
}

void ZQBatchImageToPDFView::OCRButtonAction()
{
    model->isOCR = m_ocrItemController->model()->allowOCR;
    reloadData();
}

void ZQBatchImageToPDFView::newPDFDocumentButtonAction()
{
    model->isNewPDF = true;
    model->isAppendToExistingFile = false;
    reloadData();
}

void ZQBatchImageToPDFView::appendToFileButtonAction()
{
    model->isAppendToExistingFile = true;
    model->isNewPDF = false;
    reloadData();
}

void ZQBatchImageToPDFView::mergeAllButtonAction()
{
    model->isMergeAll = !model->isMergeAll;
    reloadData();
}

void ZQBatchImageToPDFView::addFilesButtonAction()
{
    orlo::FilePanelRequest request;
    request.allowedExtensions = {QStringLiteral("pdf")};
    request.window = window();
    QPointer<ZQBatchImageToPDFView> self = this;
    orlo::DocumentController::shared().prompts().runOpenPanel(request, [self](std::optional<QStringList> chosen) {
        if (self && chosen && !chosen->isEmpty())
            self->chooseAppendFile(chosen->first());
    });
}

void ZQBatchImageToPDFView::chooseAppendFile(const QString& path)
{
    const auto document = TPDFDocument::createWithURL(path);
    if (!document || (document->error() && !document->isLocked())) {
        alertCritical(QStringLiteral("An error occurred while opening this document. The file is damaged and could not be repaired."));
        return;
    }
    QPointer<ZQBatchImageToPDFView> self = this;
    // The password stays in the record in memory only, for opening the file during the run.
    checkDocumentPermission(path, int(ZQPasswordInputWindowType::owner), QString(), window(),
                            [self, path](bool granted, const QString& password) {
                                if (!self || !granted)
                                    return;
                                self->model->selectFilePassword = password;
                                self->m_path->setText(path);
                            });
}

void ZQBatchImageToPDFView::saveButtonClicked()
{
    m_applyDelay.start();
}

void ZQBatchImageToPDFView::performSaveButtonClicked()
{
    const ZQOCRLanguageModel& ocr = *m_ocrItemController->model();
    model->isOCR = ocr.allowOCR;
    model->isAuto = ocr.autoDetect;
    model->languageCodes = ocr.languageCodes;
    model->selectFilePath = m_path->text();
    if (!model->isNewPDF && model->selectFilePath.isEmpty()) {
        alertCritical(QStringLiteral("Select a file"));
        return;
    }
    Types types{ZQResourceDownloadType::layout};
    if (model->isOCR)
        types << ZQResourceDownloadType::ocr;
    QPointer<ZQBatchImageToPDFView> weak = this;
    checkComponentsThen(
        types,
        [weak] {
            if (weak)
                weak->saveButtonClicked();
        },
        [weak] {
            if (weak && weak->batchExport)
                weak->batchExport(weak, weak->model);
        });
}
