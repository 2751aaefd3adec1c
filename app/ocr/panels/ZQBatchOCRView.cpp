#include "ocr/panels/ZQBatchOCRView.h"

#include "ocr/engine/ZQOCRLanguages.h"
#include "ocr/jobs/ZQOCRManager.h"

#include "shell/AppLocalizedString.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

ZQBatchOCRView::ZQBatchOCRView(QWidget* parent) : QWidget(parent)
{
    model->ocrType = 1;
    model->pageRangeType = ZQPageRange::allPages;
    model->saveAsPDF = true;

    auto* layout = new QVBoxLayout(this);
    m_saveAsTitle = new QLabel(this);
    layout->addWidget(m_saveAsTitle);
    saveAsPDFRadio = new QRadioButton(this);
    saveAsTxtRadio = new QRadioButton(this);
    saveAsPDFRadio->setChecked(true);
    layout->addWidget(saveAsPDFRadio);
    layout->addWidget(saveAsTxtRadio);
    autoSwitch = new QCheckBox(this);
    autoSwitch->setChecked(true);  // a new panel starts with automatic detection
    layout->addWidget(autoSwitch);
    languageSelect = new QListWidget(this);
    layout->addWidget(languageSelect, 1);
    onlyScanPageCheckBox = new QCheckBox(this);
    onlyScanPageCheckBox->setChecked(true);
    layout->addWidget(onlyScanPageCheckBox);
    auto* buttons = new QHBoxLayout;
    reportButton = new QToolButton(this);
    reportButton->setIcon(QIcon::fromTheme(QStringLiteral("mail-send")));
    buttons->addWidget(reportButton);
    buttons->addStretch(1);
    cancelButton = new QPushButton(this);
    applyButton = new QPushButton(this);
    buttons->addWidget(cancelButton);
    buttons->addWidget(applyButton);
    layout->addLayout(buttons);
    reloadLanguages(true);

    m_applyTimer.setSingleShot(true);
    m_applyTimer.setInterval(300);
    connect(&m_applyTimer, &QTimer::timeout, this, &ZQBatchOCRView::performSaveButtonClicked);
    connect(saveAsPDFRadio, &QRadioButton::clicked, this, [this] { saveAsRadioAction(saveAsPDFRadio); });
    connect(saveAsTxtRadio, &QRadioButton::clicked, this, [this] { saveAsRadioAction(saveAsTxtRadio); });
    connect(autoSwitch, &QCheckBox::toggled, this, [this] { reloadData(); });
    connect(languageSelect, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        setLanguageChosen(item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
    });
    connect(applyButton, &QPushButton::clicked, this, [this] { saveButtonClicked(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelButtonAction(); });
    connect(reportButton, &QToolButton::clicked, this, [this] {
        if (reportAction)
            reportAction(m_files);
    });
    updateUILanguage();
    reloadData();
}

void ZQBatchOCRView::updateUILanguage()
{
    m_saveAsTitle->setText(appLocalizedString(QStringLiteral("Save as")));
    saveAsPDFRadio->setText(appLocalizedString(QStringLiteral("Save as PDF")));
    saveAsTxtRadio->setText(appLocalizedString(QStringLiteral("Save as TXT")));
    autoSwitch->setText(appLocalizedString(QStringLiteral("Auto")));
    onlyScanPageCheckBox->setText(appLocalizedString(QStringLiteral("Only Scanned Pages")));
    applyButton->setText(appLocalizedString(QStringLiteral("Apply")));
    cancelButton->setText(appLocalizedString(QStringLiteral("Cancel")));
    reportButton->setText(appLocalizedString(QStringLiteral("Feedback")));
    reportButton->setToolButtonStyle(reportButton->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    reportButton->setToolTip(appLocalizedString(
        QStringLiteral("If you have any feedback or optimization suggestions about the OCR feature, please contact us")));
}

void ZQBatchOCRView::setFilesData(const QStringList& files)
{
    m_files = files;
    reloadData();
}

void ZQBatchOCRView::setIsDisable(bool running)
{
    m_running = running;
    reloadData();
}

void ZQBatchOCRView::reloadData()
{
    for (QWidget* control : std::initializer_list<QWidget*>{saveAsPDFRadio, saveAsTxtRadio, autoSwitch, languageSelect,
                                                            onlyScanPageCheckBox})
        control->setEnabled(!m_running);
    // With automatic detection the languages are not chosen.
    languageSelect->setEnabled(!m_running && !autoSwitch->isChecked());
    updateCancelButtonState();
    updateApplyButtonState();
}

void ZQBatchOCRView::updateCancelButtonState()
{
    applyButton->setVisible(!m_running);
    cancelButton->setVisible(m_running);
}

void ZQBatchOCRView::updateApplyButtonState()
{
    applyButton->setEnabled(!m_running && !m_files.isEmpty() && (autoSwitch->isChecked() || !m_codes.isEmpty()));
}

void ZQBatchOCRView::reloadLanguages(bool multiple)
{
    m_multiple = multiple;
    m_codes.clear();
    const QList<QVariantMap>& entries = multiple ? ZQOCRLanguages::convertOCRSupportLanguages()
                                                 : ZQOCRLanguages::ocrSupportLanguages();
    const QSignalBlocker quiet(languageSelect);
    languageSelect->clear();
    const QStringList titles = ZQOCRManager::languageTitles(entries);
    for (qsizetype i = 0; i < entries.size() && i < titles.size(); ++i) {
        auto* item = new QListWidgetItem(titles.at(i), languageSelect);
        item->setData(Qt::UserRole, entries.at(i).value(ZQGOCRLanguageCodeKey).toString());
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    updateApplyButtonState();
}

void ZQBatchOCRView::setLanguageChosen(const QString& code, bool chosen)
{
    if (code.isEmpty())
        return;
    if (chosen && !m_codes.contains(code)) {
        if (!m_multiple)
            m_codes.clear();
        m_codes.append(code);
    } else if (!chosen) {
        m_codes.removeAll(code);
    }
    const QSignalBlocker quiet(languageSelect);
    for (int i = 0; i < languageSelect->count(); ++i) {
        QListWidgetItem* item = languageSelect->item(i);
        item->setCheckState(m_codes.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
    }
    updateApplyButtonState();
}

void ZQBatchOCRView::saveAsRadioAction(QRadioButton* sender)
{
    if (sender == saveAsPDFRadio) {
        saveAsTxtRadio->setChecked(false);
        model->saveType = ZQOCRSaveType::pdf;
        reloadLanguages(true);
        onlyScanPageCheckBox->show();
    } else if (sender == saveAsTxtRadio) {
        saveAsPDFRadio->setChecked(false);
        model->saveType = ZQOCRSaveType::txt;
        reloadLanguages(false);
        onlyScanPageCheckBox->hide();
    }
}

void ZQBatchOCRView::saveButtonClicked()
{
    m_applyTimer.start();
}

void ZQBatchOCRView::performSaveButtonClicked()
{
    if (!applyButton->isEnabled())
        return;
    if (model->saveType != ZQOCRSaveType::pdf) {
        const QString code = m_codes.value(0);
        model->language = code;
        model->languageType = ZQOCRLanguages::ocrModelFamily(code);
        if (model->languageType == ZQOCRLanguages::kAutomaticFamily)
            model->languageStringKey.clear();
        for (const QVariantMap& entry : ZQOCRLanguages::ocrSupportLanguages())
            if (entry.value(ZQGOCRLanguageCodeKey).toString() == code) {
                model->languageStringKey = entry.value(ZQGOCRLanguageStringKey).toString();
                break;
            }
    } else {
        model->isOpenAuto = autoSwitch->isChecked();
        model->onlyScanedPage = onlyScanPageCheckBox->isChecked();
        model->languages.clear();
        if (!model->isOpenAuto) {
            for (const QString& code : m_codes)
                model->addLanguageFamily(ZQOCRLanguages::ocrModelFamily(code));
            if (model->languages.isEmpty())
                model->languages = {ZQOCRLanguages::kAutomaticFamily};
        }
    }
    if (batchExport)
        batchExport(this, model);
}

void ZQBatchOCRView::cancelButtonAction()
{
    if (cancelAction)
        cancelAction(this);
    updateCancelButtonState();
}
