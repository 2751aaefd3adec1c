#include "ocr/panels/ZQSearchablePDFController.h"

#include "ocr/engine/ZQOCRLanguages.h"
#include "ocr/jobs/ZQOCRManager.h"

#include "shell/AppLocalizedString.h"
#include "shell/ZQDataManager.h"
#include "tools/ZQPageRangeTools.h"

#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QString kAutoKey = QStringLiteral("searchablePDFAuto");
const QString kSaveAsKey = QStringLiteral("searchablePDFSaveAs");
const QString kCodesKey = QStringLiteral("searchablePDFLanguageCodes");

// The page-range items and their ZQPageRange values, in the select's order.
struct RangeItem {
    const char* key;
    ZQPageRange range;
};
constexpr RangeItem kRangeItems[] = {
    {"Current Page", ZQPageRange::currentPage},
    {"All Pages", ZQPageRange::allPages},
    {"Odd Pages Only", ZQPageRange::oddPages},
    {"Even Pages Only", ZQPageRange::evenPages},
    {"Customize", ZQPageRange::custom},
};

bool storedFlag(const QString& key)
{
    const QVariant value = orlo::SettingsStore::standard().value(key);
    return !value.isValid() || value.toString() == QLatin1String("1");
}

void store(const QVariant& value, const QString& key)
{
    ZQDataManager::shared().udSetValue(value, key, true);
}

}  // namespace

ZQSearchablePDFController::ZQSearchablePDFController(QObject* parent) : ZQNBaseViewController(parent)
{
    m_languages = ZQOCRLanguages::convertOCRSupportLanguages();
    m_okTimer.setSingleShot(true);
    m_okTimer.setInterval(300);
    connect(&m_okTimer, &QTimer::timeout, this, &ZQSearchablePDFController::performOKAction);
}

ZQSearchablePDFController::~ZQSearchablePDFController() = default;

bool ZQSearchablePDFController::storedAutoDetection()
{
    return storedFlag(kAutoKey);
}

bool ZQSearchablePDFController::storedSaveAsNewFile()
{
    return storedFlag(kSaveAsKey);
}

QStringList ZQSearchablePDFController::storedLanguageCodes()
{
    const QVariant value = orlo::SettingsStore::standard().value(kCodesKey);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() == QMetaType::QVariantList) {
        QStringList codes;
        for (const QVariant& code : value.toList()) {
            if (code.typeId() != QMetaType::QString)
                return {};
            codes << code.toString();
        }
        return codes;
    }
    return {};
}

std::shared_ptr<ZQOCRModel> ZQSearchablePDFController::openerModel(const QString& documentPath)
{
    auto model = std::make_shared<ZQOCRModel>();
    model->ocrType = 2;
    model->isOpenAuto = storedAutoDetection();
    model->languageType = ZQOCRLanguages::kAutomaticFamily;
    model->pageRangeType = ZQPageRange::allPages;
    model->saveAsPDF = storedSaveAsNewFile();
    model->saveType = ZQOCRSaveType::pdf;
    if (!documentPath.isEmpty())
        model->fileUrl = QUrl::fromLocalFile(documentPath);
    return model;
}

QWidget* ZQSearchablePDFController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("ZQSearchablePDFController"));
    view->setMinimumWidth(420);
    auto* layout = new QVBoxLayout(view);
    m_title = new QLabel(view);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    m_title->setFont(titleFont);
    layout->addWidget(m_title);

    auto* languageRow = new QHBoxLayout;
    m_languageTitle = new QLabel(view);
    autoSwitch = new QCheckBox(view);
    languageRow->addWidget(m_languageTitle, 1);
    languageRow->addWidget(autoSwitch);
    layout->addLayout(languageRow);
    m_languageText_ = new QLabel(view);
    m_languageText_->setWordWrap(true);
    layout->addWidget(m_languageText_);
    languageSearch = new QLineEdit(view);
    languageSearch->setClearButtonEnabled(true);
    layout->addWidget(languageSearch);
    languageSelect = new QListWidget(view);
    languageSelect->setMinimumHeight(140);
    layout->addWidget(languageSelect);
    onlyScanPageCheckBox = new QCheckBox(view);
    layout->addWidget(onlyScanPageCheckBox);

    m_pageRangeTitle = new QLabel(view);
    layout->addWidget(m_pageRangeTitle);
    auto* rangeRow = new QHBoxLayout;
    pageRangeSelect = new QComboBox(view);
    pageRangeText = new QLineEdit(view);
    rangeRow->addWidget(pageRangeSelect);
    rangeRow->addWidget(pageRangeText, 1);
    layout->addLayout(rangeRow);

    m_formatTitle = new QLabel(view);
    layout->addWidget(m_formatTitle);
    auto* formatRow = new QHBoxLayout;
    saveAsPDFRadio = new QRadioButton(QStringLiteral("PDF"), view);
    saveAsTxtRadio = new QRadioButton(QStringLiteral("TXT"), view);
    saveAsCheckBox = new QCheckBox(view);
    formatRow->addWidget(saveAsPDFRadio);
    formatRow->addWidget(saveAsTxtRadio);
    formatRow->addStretch(1);
    formatRow->addWidget(saveAsCheckBox);
    layout->addLayout(formatRow);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancelButton = new QPushButton(view);
    okButton = new QPushButton(view);
    okButton->setDefault(true);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    layout->addLayout(buttons);
    return view;
}

void ZQSearchablePDFController::initContentView()
{
    autoSwitch->setChecked(model && model->isOpenAuto);
    onlyScanPageCheckBox->setChecked(!model || model->onlyScanedPage);
    if (model) {
        for (int i = 0; i < int(std::size(kRangeItems)); ++i)
            if (kRangeItems[i].range == model->pageRangeType)
                m_pageRangeIndex = i;
    }
    saveAsPDFRadio->setChecked(!model || model->saveType == ZQOCRSaveType::pdf);
    saveAsTxtRadio->setChecked(model && model->saveType == ZQOCRSaveType::txt);
    saveAsCheckBox->setChecked(model && model->saveAsPDF);
    saveAsCheckBox->setEnabled(!saveAsTxtRadio->isChecked());
    if (model && !model->isOpenAuto) {
        m_selectedLanguageCodes = storedLanguageCodes();
        for (const QString& code : m_selectedLanguageCodes)
            model->addLanguageFamily(ZQOCRLanguages::ocrModelFamily(code));
    }
    rebuildLanguageItems();

    connect(autoSwitch, &QCheckBox::toggled, this, [this] { autoSwitchAction(); });
    connect(languageSelect, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const QString code = item->data(Qt::UserRole).toString();
        const bool chosen = item->checkState() == Qt::Checked;
        if (chosen != m_selectedLanguageCodes.contains(code))
            toggleLanguage(code);
    });
    connect(languageSearch, &QLineEdit::textChanged, this, [this] { rebuildLanguageItems(); });
    connect(onlyScanPageCheckBox, &QCheckBox::toggled, this, [this] { onlyScanPageAction(); });
    connect(pageRangeSelect, &QComboBox::activated, this, [this](int index) { pageRangeChosen(index); });
    connect(pageRangeText, &QLineEdit::editingFinished, this, [this] { commitPageRangeText(); });
    connect(saveAsPDFRadio, &QRadioButton::clicked, this, [this] { saveAsRadioAction(saveAsPDFRadio); });
    connect(saveAsTxtRadio, &QRadioButton::clicked, this, [this] { saveAsRadioAction(saveAsTxtRadio); });
    connect(saveAsCheckBox, &QCheckBox::clicked, this, [this] { saveAsAction(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelAction(); });
    connect(okButton, &QPushButton::clicked, this, [this] { okAction(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), view());
    connect(escape, &QShortcut::activated, this, [this] { cancelAction(); });

    // Applies the switch's state to the selection, the list and the Start button.
    autoSwitchAction();
}

void ZQSearchablePDFController::updateUILanguage()
{
    m_title->setText(appLocalizedString(QStringLiteral("Convert to editable PDF (OCR)")));
    m_languageTitle->setText(appLocalizedString(QStringLiteral("OCR language recognition")));
    autoSwitch->setText(appLocalizedString(QStringLiteral("OCR Auto")));
    m_pageRangeTitle->setText(appLocalizedString(QStringLiteral("Page Range")));
    m_formatTitle->setText(appLocalizedString(QStringLiteral("Format")));
    languageSearch->setPlaceholderText(appLocalizedString(QStringLiteral("Search")));
    onlyScanPageCheckBox->setText(appLocalizedString(QStringLiteral("Only Scanned Pages")));
    {
        const QSignalBlocker quiet(pageRangeSelect);
        pageRangeSelect->clear();
        for (const RangeItem& item : kRangeItems)
            pageRangeSelect->addItem(appLocalizedString(QString::fromLatin1(item.key)));
        pageRangeSelect->setCurrentIndex(m_pageRangeIndex);
    }
    const bool custom = kRangeItems[m_pageRangeIndex].range == ZQPageRange::custom;
    pageRangeText->setPlaceholderText(custom ? appLocalizedString(QStringLiteral("e.g. 1,3-5,10")) : QString());
    pageRangeText->setEnabled(custom);
    saveAsCheckBox->setText(appLocalizedString(QStringLiteral("Save as new file")));
    okButton->setText(appLocalizedString(QStringLiteral("Start processing")));
    cancelButton->setText(appLocalizedString(QStringLiteral("Cancel")));
    rebuildLanguageItems();
    updateLanguageSelectText();
}

void ZQSearchablePDFController::updateUIThemeColor() {}

void ZQSearchablePDFController::rebuildLanguageItems()
{
    const QSignalBlocker quiet(languageSelect);
    const QString search = languageSearch->text().toLower();
    languageSelect->clear();
    const QStringList titles = ZQOCRManager::languageTitles(m_languages);
    for (qsizetype i = 0; i < m_languages.size() && i < titles.size(); ++i) {
        const QString code = m_languages.at(i).value(ZQGOCRLanguageCodeKey).toString();
        if (code.isEmpty() || (!search.isEmpty() && !titles.at(i).toLower().contains(search)))
            continue;
        auto* item = new QListWidgetItem(titles.at(i), languageSelect);
        item->setData(Qt::UserRole, code);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(m_selectedLanguageCodes.contains(code) ? Qt::Checked : Qt::Unchecked);
    }
}

void ZQSearchablePDFController::refreshLanguageFamilies()
{
    if (!model)
        return;
    model->languages.clear();
    for (const QString& code : m_selectedLanguageCodes)
        model->addLanguageFamily(ZQOCRLanguages::ocrModelFamily(code));
}

void ZQSearchablePDFController::storeLanguageCodes()
{
    store(m_selectedLanguageCodes, kCodesKey);
}

void ZQSearchablePDFController::autoSwitchAction()
{
    const bool on = autoSwitch->isChecked();
    if (model)
        model->isOpenAuto = on;
    if (on) {
        storeLanguageCodes();
        m_selectedLanguageCodes.clear();
        if (model) {
            model->language.clear();
            model->languageStringKey.clear();
            model->languageType = ZQOCRLanguages::kAutomaticFamily;
        }
    } else {
        m_selectedLanguageCodes = storedLanguageCodes();
        if (model)
            for (const QString& code : m_selectedLanguageCodes)
                model->addLanguageFamily(ZQOCRLanguages::ocrModelFamily(code));
    }
    rebuildLanguageItems();
    languageSelect->setEnabled(!on);
    languageSearch->setEnabled(!on);
    updateLanguageSelectText();
    updateOKButtonState();
    store(on ? QStringLiteral("1") : QStringLiteral("0"), kAutoKey);
}

void ZQSearchablePDFController::toggleLanguage(const QString& code)
{
    if (!code.isEmpty()) {
        if (m_selectedLanguageCodes.contains(code))
            m_selectedLanguageCodes.removeOne(code);
        else
            m_selectedLanguageCodes.append(code);
        refreshLanguageFamilies();
    }
    updateLanguageSelectText();
    updateOKButtonState();
}

void ZQSearchablePDFController::updateLanguageSelectText()
{
    QStringList names;
    for (const QVariantMap& entry : m_languages) {
        if (names.size() >= m_selectedLanguageCodes.size())
            break;
        if (m_selectedLanguageCodes.contains(entry.value(ZQGOCRLanguageCodeKey).toString()))
            names << appLocalizedString(entry.value(ZQGOCRLanguageStringKey).toString());
    }
    m_languageText = names.join(QLatin1Char(','));
    m_languageText_->setText(m_languageText.isEmpty() ? appLocalizedString(QStringLiteral("Select language")) : m_languageText);
}

void ZQSearchablePDFController::updateOKButtonState()
{
    okButton->setEnabled(model && (model->isOpenAuto || !model->languages.isEmpty()));
}

void ZQSearchablePDFController::pageRangeChosen(int index)
{
    if (index < 0 || index >= int(std::size(kRangeItems)))
        return;
    m_pageRangeIndex = index;
    const ZQPageRange range = kRangeItems[index].range;
    if (model)
        model->pageRangeType = range;
    const bool custom = range == ZQPageRange::custom;
    pageRangeText->setEnabled(custom);
    if (custom) {
        pageRangeText->clear();
        pageRangeText->setPlaceholderText(appLocalizedString(QStringLiteral("e.g. 1,3-5,10")));
        QMetaObject::invokeMethod(pageRangeText, [field = QPointer<QLineEdit>(pageRangeText)] {
            if (field)
                field->setFocus();
        }, Qt::QueuedConnection);
    } else {
        pageRangeText->setPlaceholderText(QString());
    }
}

bool ZQSearchablePDFController::commitPageRangeText()
{
    if (!model || model->pageRangeType != ZQPageRange::custom)
        return true;
    const QString text = pageRangeText->text();
    if (ZQPageRangeTools::pageIndexes(text, pageCount).isEmpty()) {
        if (alert)
            alert(appLocalizedString(QStringLiteral("Invalid page range")));
        else
            QMessageBox::warning(view(), QString(), appLocalizedString(QStringLiteral("Invalid page range")));
        return false;
    }
    model->pageRangeString = text;
    return true;
}

void ZQSearchablePDFController::saveAsRadioAction(QRadioButton* sender)
{
    if (sender == saveAsPDFRadio) {
        saveAsPDFRadio->setChecked(true);
        saveAsTxtRadio->setChecked(false);
        if (model)
            model->saveType = ZQOCRSaveType::pdf;
        saveAsCheckBox->setEnabled(true);
        return;
    }
    saveAsTxtRadio->setChecked(true);
    saveAsPDFRadio->setChecked(false);
    if (model)
        model->saveType = ZQOCRSaveType::txt;
    saveAsCheckBox->setEnabled(false);
    if (!saveAsCheckBox->isChecked()) {
        saveAsCheckBox->setChecked(true);
        saveAsAction();
    }
}

void ZQSearchablePDFController::saveAsAction()
{
    const bool ticked = saveAsCheckBox->isChecked();
    if (model)
        model->saveAsPDF = ticked;
    store(ticked ? QStringLiteral("1") : QStringLiteral("0"), kSaveAsKey);
}

void ZQSearchablePDFController::onlyScanPageAction()
{
    if (model)
        model->onlyScanedPage = onlyScanPageCheckBox->isChecked();
}

void ZQSearchablePDFController::cancelAction()
{
    m_okTimer.stop();
    storeLanguageCodes();
    if (dismiss)
        dismiss();
}

void ZQSearchablePDFController::okAction()
{
    m_okTimer.start();
}

void ZQSearchablePDFController::performOKAction()
{
    if (!model || !okButton->isEnabled())
        return;
    const QString text = pageRangeText->text();
    const bool custom = model->pageRangeType == ZQPageRange::custom;
    if ((custom && ZQPageRangeTools::pageIndexes(text, pageCount).isEmpty()) ||
        (model->pageRangeType == ZQPageRange::evenPages && pageCount == 1)) {
        const QString message = appLocalizedString(QStringLiteral("Invalid page range"));
        if (alert)
            alert(message);
        else
            QMessageBox::warning(view(), QString(), message);
        return;
    }
    model->pageRangeString = custom ? text : QString();
    storeLanguageCodes();
    if (callback)
        callback(model);
    if (dismiss)
        dismiss();
}
