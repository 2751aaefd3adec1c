#include "convert/settings/ZQConvertSettingView.h"

#include "batch/ZQBatchRecords.h"
#include "convert/settings/ZQConvertPageRangeSettingItemView.h"
#include "ocr/engine/ZQOCRLanguages.h"
#include "shell/AppLocalizedString.h"
#include "theme/ComponentLibrary.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kOCRAreaOn = 128;
constexpr int kOCRAreaOff = 40;

QComboBox* makeSelect(const QStringList& items, QWidget* parent)
{
    auto* select = new QComboBox(parent);
    select->addItems(items);
    select->setCurrentIndex(0);
    return select;
}

void retitle(QComboBox* select, const QStringList& texts)
{
    for (int i = 0; i < texts.size() && i < select->count(); ++i)
        select->setItemText(i, texts[i]);
}

QStringList localized(std::initializer_list<const char*> keys)
{
    QStringList texts;
    for (const char* key : keys)
        texts << appLocalizedString(QString::fromLatin1(key));
    return texts;
}

QStringList sheetTexts()
{
    return localized({"Create Sheet for each Table", "Create Sheet for each Page", "Create single Sheet for File"});
}

}  // namespace

// --- the common part ----------------------------------------------------------------------------

ZQConvertSettingView::ZQConvertSettingView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* options = new QWidget(this);
    m_options = new QVBoxLayout(options);
    m_options->setContentsMargins(16, 12, 16, 8);
    m_options->setSpacing(8);
    layout->addWidget(options);
}

ZQConvertSettingView::~ZQConvertSettingView() = default;

void ZQConvertSettingView::awake()
{
    setupUI();
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (hasOCRBlock()) {
        m_ocrBox = new QFrame(this);
        m_ocrBox->setObjectName(QStringLiteral("ocrBox"));
        auto* box = new QVBoxLayout(m_ocrBox);
        box->setContentsMargins(16, 0, 16, 0);
        m_ocrItemController = makeOCRItemController();
        box->addWidget(m_ocrItemController->view());
        layout->addWidget(m_ocrBox);
        updateOCRAreaHeight(false, false);
        m_ocrItemController->setOCRSwitchOn(false);
    }
    m_pageRangeBox = new QFrame(this);
    m_pageRangeBox->setObjectName(QStringLiteral("pageRangeBox"));
    auto* box = new QVBoxLayout(m_pageRangeBox);
    box->setContentsMargins(0, 0, 0, 0);
    auto* row = new ZQConvertPageRangeSettingItemView(m_pageRangeBox);
    row->titleLabel()->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-s-medium")));
    box->addWidget(row);
    setPageRangeItemView(row);
    layout->addWidget(m_pageRangeBox);
    layout->addStretch(1);
    m_pageRangeBox->setVisible(!isBatch);
    initDefaultValue();
    updateTitleColors();
    updateUILanguage();
    m_hooks.observe(this, [this] { updateTitleColors(); }, [this] { updateUILanguage(); });
}

ZQOCRSettingItemController* ZQConvertSettingView::makeOCRItemController()
{
    auto* block = new ZQOCRSettingItemController(std::make_shared<ZQOCRLanguageModel>(),
                                                 ZQOCRLanguages::convertOCRSupportLanguages(), true, this);
    block->showOnlyScanPage = true;
    QPointer<ZQConvertSettingView> weak = this;
    block->ocrSwitchCallback = [weak](bool on) {
        if (weak && weak->ocrSwitchCallback)
            weak->ocrSwitchCallback(on);
    };
    block->autoSwitchCallback = [weak](bool on) {
        if (weak && weak->autoSwitchCallback)
            weak->autoSwitchCallback(on);
    };
    block->languagesDidChange = [weak](const QStringList& codes) {
        if (weak && weak->languagesDidChange)
            weak->languagesDidChange(codes);
    };
    return block;
}

ZQPageRange ZQConvertSettingView::pageRangeForItem(int index)
{
    switch (index) {
    case 1:
        return ZQPageRange::currentPage;
    case 2:
        return ZQPageRange::oddPages;
    case 3:
        return ZQPageRange::evenPages;
    case 4:
        return ZQPageRange::custom;
    default:
        return ZQPageRange::allPages;
    }
}

void ZQConvertSettingView::setPageRangeItemView(ZQConvertPageRangeSettingItemView* row)
{
    if (row == m_pageRangeItemView)
        return;
    m_pageRangeItemView = row;
    if (!row)
        return;
    QPointer<ZQConvertSettingView> weak = this;
    row->itemClick = [weak](int index) {
        if (!weak)
            return;
        weak->pageRangeSelectedIndex = index;
        if (weak->pageRangeDidChange)
            weak->pageRangeDidChange(pageRangeForItem(index));
    };
    row->textDidEndEditingCallback = [weak](const QString& text) {
        if (weak && weak->pageRangeSelectedIndex == 4 && weak->pageRangeDidInputFinishCallback)
            weak->pageRangeDidInputFinishCallback(text);
    };
}

void ZQConvertSettingView::updateOCRAreaHeight(bool isOn, bool)
{
    if (m_ocrBox)
        m_ocrBox->setFixedHeight(isOn ? kOCRAreaOn : kOCRAreaOff);
}

void ZQConvertSettingView::fillBatchModel(ZQBatchConvertPDFViewModel& model) const
{
    if (!m_ocrItemController)
        return;
    const ZQOCRLanguageModel& ocr = *m_ocrItemController->model();
    model.needRecognizeText = ocr.allowOCR;
    if (!ocr.allowOCR) {
        model.autoLanguage = false;
        model.languages.clear();
        return;
    }
    model.autoLanguage = ocr.autoDetect;
    model.onlyScanPage = ocr.onlyScanedPage;
    model.languages.clear();
    if (!ocr.autoDetect) {
        model.languages = ZQOCRLanguages::ocrModelFamilies(ocr.languageCodes);
        if (model.languages.isEmpty())
            model.languages = {ZQOCRLanguages::kAutomaticFamily};
    }
}

void ZQConvertSettingView::updateDisableState()
{
    if (m_ocrItemController)
        m_ocrItemController->setControlsEnabled(!isDisable);
}

QLabel* ZQConvertSettingView::makeTitle()
{
    auto* label = new QLabel(this);
    label->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-s-medium")));
    m_options->addWidget(label);
    return label;
}

void ZQConvertSettingView::colorTitle(QLabel* label)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/2")));
    label->setPalette(palette);
}

void ZQConvertSettingView::updateTitleColors()
{
    if (m_pageRangeItemView)
        colorTitle(m_pageRangeItemView->titleLabel());
    if (m_ocrItemController)
        m_ocrItemController->updateTextColors();
}

void ZQConvertSettingView::updateUILanguage()
{
    if (m_ocrItemController)
        m_ocrItemController->updateUILanguage();
}

void ZQConvertRadioPair::select(int index)
{
    first->setChecked(index == 0);
    second->setChecked(index == 1);
}

// --- Word -----------------------------------------------------------------------------------------

void ZQConvertWordSettingView::setupUI()
{
    pageSettingTitleLabel = makeTitle();
    radios = {new QRadioButton(this), new QRadioButton(this)};
    radios.first->setObjectName(QStringLiteral("saveFlowTextRadio"));
    radios.second->setObjectName(QStringLiteral("savePageLayoutRadio"));
    optionsLayout()->addWidget(radios.first);
    optionsLayout()->addWidget(radios.second);
    connect(radios.first, &QRadioButton::clicked, this, [this] { chooseLayout(0); });
    connect(radios.second, &QRadioButton::clicked, this, [this] { chooseLayout(1); });
    chooseLayout(0);
}

void ZQConvertWordSettingView::chooseLayout(int index)
{
    radios.select(index);
    pageSettingSelectedIndex = index;
    if (layoutSettingAction)
        layoutSettingAction(index);
}

void ZQConvertWordSettingView::updateDisableState()
{
    ZQConvertSettingView::updateDisableState();
    radios.first->setEnabled(!isDisable);
    radios.second->setEnabled(!isDisable);
}

void ZQConvertWordSettingView::updateTitleColors()
{
    ZQConvertSettingView::updateTitleColors();
    colorTitle(pageSettingTitleLabel);
}

void ZQConvertWordSettingView::updateUILanguage()
{
    ZQConvertSettingView::updateUILanguage();
    // The first radio reads "Keep Mixed Layout" as loaded and "Retain Flowing Text" after a change.
    radios.first->setText(appLocalizedString(m_loaded ? QStringLiteral("Retain Flowing Text") : QStringLiteral("Keep Mixed Layout")));
    radios.second->setText(appLocalizedString(QStringLiteral("Retain Page Layout")));
    pageSettingTitleLabel->setText(appLocalizedString(QStringLiteral("Layout Settings")));
    m_loaded = true;
}

// --- Excel ----------------------------------------------------------------------------------------

void ZQConvertExcelSettingView::setupUI()
{
    excelSettingTitleLabel = makeTitle();
    allContentRadio = new QRadioButton(this);
    onlyTableRadio = new QRadioButton(this);
    onlyTextRadio = new QRadioButton(this);
    onlyTextRadio->hide();
    sheetSelect = makeSelect(localized({"Create Sheet for each Page", "Create single Sheet for File"}), this);
    tableFormatSelect = makeSelect(sheetTexts(), this);
    sheetSelect->setObjectName(QStringLiteral("sheetSelect"));
    tableFormatSelect->setObjectName(QStringLiteral("tableFormatSelect"));
    for (QWidget* widget : std::initializer_list<QWidget*>{allContentRadio, sheetSelect, onlyTableRadio, tableFormatSelect})
        optionsLayout()->addWidget(widget);
    for (QRadioButton* radio : {allContentRadio, onlyTableRadio, onlyTextRadio})
        connect(radio, &QRadioButton::clicked, this, [this, radio] { chooseRadio(radio); });
    connect(sheetSelect, qOverload<int>(&QComboBox::activated), this, &ZQConvertExcelSettingView::chooseSheet);
    connect(tableFormatSelect, qOverload<int>(&QComboBox::activated), this, &ZQConvertExcelSettingView::chooseTableFormat);
    chooseRadio(allContentRadio);
}

void ZQConvertExcelSettingView::chooseRadio(QRadioButton* radio)
{
    for (QRadioButton* each : {allContentRadio, onlyTableRadio, onlyTextRadio})
        each->setChecked(each == radio);
    if (onlyTableRadio->isChecked()) {
        tableFormatSelect->setEnabled(true);
        sheetSelect->setEnabled(false);
        selectedSettingIndex = 1;
    } else {
        tableFormatSelect->setEnabled(false);
        sheetSelect->setEnabled(allContentRadio->isChecked());
        selectedSettingIndex = allContentRadio->isChecked() ? 0 : 2;
    }
    if (typeAction)
        typeAction(this, selectedSettingIndex);
}

void ZQConvertExcelSettingView::chooseSheet(int index)
{
    if (index < 0 || index >= sheetSelect->count())
        return;
    sheetSelect->setCurrentIndex(index);
    selectedSheetIndex = index;
    if (allContentTypeAction)
        allContentTypeAction(this, index);
}

void ZQConvertExcelSettingView::chooseTableFormat(int index)
{
    if (index < 0 || index >= tableFormatSelect->count())
        return;
    tableFormatSelect->setCurrentIndex(index);
    selectedTableFormatIndex = index;
    if (onlyTablesTypeAction)
        onlyTablesTypeAction(this, index);
}

void ZQConvertExcelSettingView::updateTitleColors()
{
    ZQConvertSettingView::updateTitleColors();
    colorTitle(excelSettingTitleLabel);
}

void ZQConvertExcelSettingView::updateUILanguage()
{
    ZQConvertSettingView::updateUILanguage();
    excelSettingTitleLabel->setText(appLocalizedString(QStringLiteral("Excel Worksheet Settings")));
    // The selects keep showing their chosen entries, translated.
    retitle(tableFormatSelect, sheetTexts());
    retitle(sheetSelect, localized({"Create Sheet for each Page", "Create single Sheet for File"}));
    allContentRadio->setText(appLocalizedString(QStringLiteral("All Content")));
    onlyTableRadio->setText(appLocalizedString(QStringLiteral("Only Table")));
    onlyTextRadio->setText(appLocalizedString(QStringLiteral("Only Text")));
}

// --- CSV ------------------------------------------------------------------------------------------

void ZQConvertCSVSettingView::setupUI()
{
    titleLabel = makeTitle();
    tableFormatSelect = makeSelect(sheetTexts(), this);
    tableFormatSelect->setObjectName(QStringLiteral("tableFormatSelect"));
    optionsLayout()->addWidget(tableFormatSelect);
    connect(tableFormatSelect, qOverload<int>(&QComboBox::activated), this, &ZQConvertCSVSettingView::chooseSheet);
    // The drop-down is the one control of the choice; it starts on its first entry, index 0.
    selectedSheetIndex = 0;
}

void ZQConvertCSVSettingView::chooseSheet(int index)
{
    if (index < 0 || index >= tableFormatSelect->count())
        return;
    tableFormatSelect->setCurrentIndex(index);
    selectedSheetIndex = index;
    if (selectedSheetIndexAction)
        selectedSheetIndexAction(this, index);
}

void ZQConvertCSVSettingView::fillBatchModel(ZQBatchConvertPDFViewModel& model) const
{
    ZQConvertSettingView::fillBatchModel(model);
    model.excelWorksheet = selectedSheetIndex == 1 || selectedSheetIndex == 2 ? selectedSheetIndex : 0;
}

void ZQConvertCSVSettingView::updateTitleColors()
{
    ZQConvertSettingView::updateTitleColors();
    colorTitle(titleLabel);
}

void ZQConvertCSVSettingView::updateUILanguage()
{
    ZQConvertSettingView::updateUILanguage();
    titleLabel->setText(appLocalizedString(QStringLiteral("CSV Settings")));
    retitle(tableFormatSelect, sheetTexts());
}

// --- JSON -----------------------------------------------------------------------------------------

void ZQConvertJsonSettingView::setupUI()
{
    titleLabel = makeTitle();
    radios = {new QRadioButton(this), new QRadioButton(this)};
    radios.first->setObjectName(QStringLiteral("extractTextRadio"));
    radios.second->setObjectName(QStringLiteral("extactTableRadio"));
    optionsLayout()->addWidget(radios.first);
    optionsLayout()->addWidget(radios.second);
    connect(radios.first, &QRadioButton::clicked, this, [this] { chooseExtract(0); });
    connect(radios.second, &QRadioButton::clicked, this, [this] { chooseExtract(1); });
    radios.select(0);
}

void ZQConvertJsonSettingView::chooseExtract(int index)
{
    radios.select(index);
    extractIndex = index;
    if (jsonSettingAction)
        jsonSettingAction(index);
}

void ZQConvertJsonSettingView::updateDisableState()
{
    ZQConvertSettingView::updateDisableState();
    radios.first->setEnabled(!isDisable);
    radios.second->setEnabled(!isDisable);
}

void ZQConvertJsonSettingView::updateTitleColors()
{
    ZQConvertSettingView::updateTitleColors();
    colorTitle(titleLabel);
}

void ZQConvertJsonSettingView::updateUILanguage()
{
    ZQConvertSettingView::updateUILanguage();
    titleLabel->setText(appLocalizedString(QStringLiteral("Json Worksheet Settings")));
    radios.first->setText(appLocalizedString(QStringLiteral("Extract text content")));
    radios.second->setText(appLocalizedString(QStringLiteral("Contains tables and images")));
}

// --- images ---------------------------------------------------------------------------------------

const QStringList& ZQConvertImageSettingView::formatNames()
{
    static const QStringList names{"JPEG", "JPG", "PNG", "GIF", "TIFF", "TGA", "BMP", "JPEG-2000"};
    return names;
}

const QStringList& ZQConvertImageSettingView::resolutionNames()
{
    static const QStringList names{"50 dpi", "72 dpi", "96 dpi", "150 dpi", "300 dpi", "600 dpi"};
    return names;
}

void ZQConvertImageSettingView::setupUI()
{
    fileTypeTitleLabel = makeTitle();
    formatSelect = makeSelect(formatNames(), this);
    formatSelect->setObjectName(QStringLiteral("formatSelect"));
    optionsLayout()->addWidget(formatSelect);
    dpiTitleLabel = makeTitle();
    dpiSelect = makeSelect(resolutionNames(), this);
    dpiSelect->setObjectName(QStringLiteral("dpiSelect"));
    dpiSelect->setCurrentIndex(selectedResolutionIndex);
    optionsLayout()->addWidget(dpiSelect);
    connect(formatSelect, qOverload<int>(&QComboBox::activated), this, &ZQConvertImageSettingView::chooseFormat);
    connect(dpiSelect, qOverload<int>(&QComboBox::activated), this, &ZQConvertImageSettingView::chooseResolution);
}

void ZQConvertImageSettingView::chooseFormat(int index)
{
    if (index < 0 || index >= formatSelect->count())
        return;
    formatSelect->setCurrentIndex(index);
    selectedFormatIndex = index;
    if (imageTypeAction)
        imageTypeAction(index);
}

void ZQConvertImageSettingView::chooseResolution(int index)
{
    if (index < 0 || index >= dpiSelect->count())
        return;
    dpiSelect->setCurrentIndex(index);
    selectedResolutionIndex = index;
    if (resolutionAction)
        resolutionAction(index);
}

void ZQConvertImageSettingView::selectFormat(int64_t convertType)
{
    chooseFormat(convertType >= 7 && convertType <= 14 ? int(convertType - 7) : selectedFormatIndex);
}

void ZQConvertImageSettingView::updateTitleColors()
{
    ZQConvertSettingView::updateTitleColors();
    colorTitle(fileTypeTitleLabel);
    colorTitle(dpiTitleLabel);
}

void ZQConvertImageSettingView::updateUILanguage()
{
    ZQConvertSettingView::updateUILanguage();
    fileTypeTitleLabel->setText(appLocalizedString(QStringLiteral("Format")));
    dpiTitleLabel->setText(appLocalizedString(QStringLiteral("Resolution")));
}

// --- HTML -----------------------------------------------------------------------------------------

namespace {
QStringList htmlPageTexts()
{
    return localized({"Single Page Html", "Single Page with Outlines", "Multiple Pages", "Multiple Pages with Outlines"});
}
}  // namespace

void ZQConvertHtmlSettingView::setupUI()
{
    titleLabel = makeTitle();
    pageSelect = makeSelect(htmlPageTexts(), this);
    pageSelect->setObjectName(QStringLiteral("pageSelect"));
    optionsLayout()->addWidget(pageSelect);
    connect(pageSelect, qOverload<int>(&QComboBox::activated), this, &ZQConvertHtmlSettingView::choosePage);
}

void ZQConvertHtmlSettingView::choosePage(int index)
{
    if (index < 0 || index >= pageSelect->count())
        return;
    pageSelect->setCurrentIndex(index);
    pageIndex = index;
}

void ZQConvertHtmlSettingView::updateTitleColors()
{
    ZQConvertSettingView::updateTitleColors();
    colorTitle(titleLabel);
}

void ZQConvertHtmlSettingView::updateUILanguage()
{
    ZQConvertSettingView::updateUILanguage();
    titleLabel->setText(appLocalizedString(QStringLiteral("Page Options")));
    retitle(pageSelect, htmlPageTexts());
}
