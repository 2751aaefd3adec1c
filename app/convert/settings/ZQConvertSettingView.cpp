/*
 * Builds the option panels for converting PDFs: a shared base with the OCR and page-range blocks,
 * and subclasses that add the radios or drop-downs of their target format. awake() must run after
 * construction; it calls the subclass's setupUI() first and then colours and translates what was
 * made. A click or pick ends in a choose method, which updates the controls, stores the index and,
 * where the panel has a callback for it, tells the owner. For a batch run, fillBatchModel() copies
 * stored choices into the view model.
 */
#include "convert/settings/ZQConvertSettingView.h"

#include "tools/ZQBatchConvertPDFViewModel.h"
#include "convert/settings/ZQConvertOCRSettingItemView.h"
#include "convert/settings/ZQConvertPageRangeSettingItemView.h"
#include "ocr/engine/ZQOCRLanguages.h"
#include "ocr/panels/ZQOCRComponents.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQDataManager.h"
#include "theme/ComponentLibrary.h"

#include "controls/ComponentCheckBox.h"
#include "platform/SettingsStore.h"

#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Fixed heights of the OCR box with recognition on and off; updateOCRAreaHeight() picks between
// them.
constexpr int kOCRAreaOn = 128;
constexpr int kOCRAreaOff = 40;

// A drop-down of the panel: size s, the panel its delegate, showing its first entry.
ComponentSelect* makeSelect(const QStringList& texts, ZQConvertSettingView* panel)
{
    ComponentSelect* select = ZQOCRComponents::select(panel, panel, false, false);
    select->updateMenuItemsArr(ZQOCRComponents::textItems(texts));
    // The false keeps the delegate out of it, as the panel is still being set up at this point.
    select->selectItemAtIndex(0, false);
    select->reloadData();
    return select;
}

// Shows an entry without telling the delegate.
void showEntry(ComponentSelect* select, int index)
{
    select->selectItemAtIndex(index, false);
    select->reloadData();
}

// New entry texts; the select keeps showing its chosen entry, in its new text.
void retitle(ComponentSelect* select, const QStringList& texts)
{
    // The entries are edited in place, so the entry objects survive. Texts are matched by
    // position, and the loop ends with the shorter of the two lists.
    const MenuItems& items = select->menuitemPropertys;
    for (int i = 0; i < texts.size() && i < items.size(); ++i)
        items[i]->text = texts[i];
    // Selecting the same entry again makes the select take up its new text; with -1 nothing is
    // chosen and only the redraw follows.
    const int chosen = select->indexOfSelect();
    if (chosen >= 0)
        select->selectItemAtIndex(chosen, false);
    select->reloadData();
}

int entryCount(const ComponentSelect* select)
{
    return int(select->menuitemPropertys.size());
}

ComponentRadio* makeRadio(QWidget* parent, const char* name)
{
    // The text stays empty until the panel's updateUILanguage() sets it, which awake() calls after
    // setupUI().
    ComponentRadio* radio = ZQOCRComponents::radio(parent, QString(), false);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

QStringList localized(std::initializer_list<const char*> keys)
{
    // The texts are translated at the moment of the call, so a list has to be fetched again after
    // a language change rather than kept.
    QStringList texts;
    for (const char* key : keys)
        texts << appLocalizedString(QString::fromLatin1(key));
    return texts;
}

QStringList sheetTexts()
{
    // The Excel table choice and the CSV panel share this order, and their stored indexes refer to
    // it: 0 is a sheet per table, 1 a sheet per page, 2 one sheet for the file.
    return localized({"Create Sheet for each Table", "Create Sheet for each Page", "Create single Sheet for File"});
}

}  // namespace

// --- the common part ----------------------------------------------------------------------------

ZQConvertSettingView::ZQConvertSettingView(QWidget* parent) : QWidget(parent)
{
    // Only the empty frame is built here. The controls wait for awake(), because a virtual call
    // made in this constructor would not reach the subclass's setupUI().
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

// Finishes the panel after construction. setupUI() has to come first, since the subclasses'
// updateUILanguage() uses their labels and controls without a null check. Widgets are added on
// each run, so a second call would add them twice. isBatch must be set beforehand, because the
// page-range box is shown or hidden here.
void ZQConvertSettingView::awake()
{
    // This is -1 when the list has no "en"; setOCRItemView() then leaves the row on its own index.
    ocrLanuguageIndex = ZQConvertOCRSettingItemView::languageIndexOfCode(QStringLiteral("en"));
    setupUI();
    // The cast holds because the constructor installs a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (hasOCRBlock()) {
        m_ocrBox = new QFrame(this);
        m_ocrBox->setObjectName(QStringLiteral("ocrBox"));
        auto* box = new QVBoxLayout(m_ocrBox);
        box->setContentsMargins(16, 0, 16, 0);
        m_ocrItemController = makeOCRItemController();
        box->addWidget(m_ocrItemController->view());
        layout->addWidget(m_ocrBox);
        // The box starts at its small height, in step with the switch, which is set to off next.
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
    // Takes up the spare height, so the blocks stay at the top.
    layout->addStretch(1);
    m_pageRangeBox->setVisible(!isBatch);
    initDefaultValue();
    updateTitleColors();
    updateUILanguage();
    // Registered last, when everything the two callbacks touch exists.
    m_hooks.observe(this, [this] { updateTitleColors(); }, [this] { updateUILanguage(); });
}

const QString& ZQConvertSettingView::languageIndexKey()
{
    static const QString key = QStringLiteral("ZQConvertLanugageSelectedIndex");
    return key;
}

void ZQConvertSettingView::setCurrentLanguage(const std::optional<QString>& language)
{
    m_currentLanguage = language;
    // The language argument plays no part in the index, which comes from the saved setting.
    const QString saved = orlo::SettingsStore::standard().value(languageIndexKey()).toString();
    // The pattern lets through only digits with an optional sign, so "3" and "+3" give 3, while
    // "en" leaves the index as it was. A number too big for int passes the pattern and is caught
    // by toInt().
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (saved.isEmpty() || !decimal.match(saved).hasMatch())
        return;
    bool fits = false;
    const int index = saved.toInt(&fits);
    if (!fits)
        return;
    // A negative saved index is stored but not shown; setOCRItemView() skips it as well.
    ocrLanuguageIndex = index;
    if (index >= 0 && m_ocrItemView)
        m_ocrItemView->setLanguageIndex(index);
}

// Ties a row to the panel: the row takes the current index and sends picks back here. It may come
// before or after setCurrentLanguage(), since whichever runs second passes the index on. Null only
// makes the panel forget its row.
void ZQConvertSettingView::setOCRItemView(ZQConvertOCRSettingItemView* row)
{
    m_ocrItemView = row;
    if (!row)
        return;
    if (ocrLanuguageIndex >= 0)
        row->setLanguageIndex(ocrLanuguageIndex);
    // The row may outlive the panel, so its callback holds a guarded pointer instead of a bare
    // this.
    QPointer<ZQConvertSettingView> weak = this;
    row->lanugageDidSelected = [weak](int index) {
        if (!weak)
            return;
        weak->ocrLanuguageIndex = index;
        // Saved as decimal text, the form setCurrentLanguage() accepts, and before the owner is
        // told.
        ZQDataManager::shared().udSetValue(QString::number(index), languageIndexKey(), true);
        if (weak->lanugageDidSelected)
            weak->lanugageDidSelected(index);
    };
    colorTitle(row->titleLabel);
}

// The block's callbacks look up the panel's handlers when an event comes, so an owner may set or
// replace those after awake().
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
    // Anything outside 1 to 4 means all pages, the row's own index 0 included.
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
        // Stored before the owner is told; the text callbacks below also depend on it.
        weak->pageRangeSelectedIndex = index;
        if (weak->pageRangeDidChange)
            weak->pageRangeDidChange(pageRangeForItem(index));
    };
    row->textDidChangeCallback = [weak](const QString& text) {
        // Index 4 is the row's customize entry, and text is passed on only while that is chosen.
        if (weak && weak->pageRangeSelectedIndex == 4 && weak->pageRangeTextDidChange)
            weak->pageRangeTextDidChange(text);
    };
    // The row also reports an end of editing for fixed choices, with an empty text; the index
    // check drops those.
    row->textDidEndEditingCallback = [weak](const QString& text) {
        if (weak && weak->pageRangeSelectedIndex == 4 && weak->pageRangeDidInputFinishCallback)
            weak->pageRangeDidInputFinishCallback(text);
    };
}

// Sets the height at once; the second parameter is ignored. Without an OCR block there is no box
// and nothing happens.
void ZQConvertSettingView::updateOCRAreaHeight(bool isOn, bool)
{
    if (m_ocrBox)
        m_ocrBox->setFixedHeight(isOn ? kOCRAreaOn : kOCRAreaOff);
}

// Copies the OCR choices into a batch model; the CSV and HTML panels call this first and then add
// their own field. A panel without an OCR block leaves the model as it came.
void ZQConvertSettingView::fillBatchModel(ZQBatchConvertPDFViewModel& model) const
{
    if (!m_ocrItemController)
        return;
    const ZQOCRLanguageModel& ocr = *m_ocrItemController->model();
    model.needRecognizeText = ocr.allowOCR;
    if (!ocr.allowOCR) {
        // With recognition off, no language choice may linger from an earlier fill; onlyScanPage
        // is left as it was.
        model.autoLanguage = false;
        model.languages.clear();
        return;
    }
    model.autoLanguage = ocr.autoDetect;
    model.onlyScanPage = ocr.onlyScanedPage;
    model.languages.clear();
    // With auto-detection the list stays empty. Otherwise the codes become model families, and if
    // none results the automatic family is put in, so a manual choice does not end with an empty
    // list.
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
    // The label joins the options layout at once, so titles and controls appear in the order in
    // which setupUI() makes them.
    auto* label = new QLabel(this);
    label->setFont(ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-s-medium")));
    m_options->addWidget(label);
    return label;
}

void ZQConvertSettingView::colorTitle(QLabel* label)
{
    if (!label)
        return;
    // The colour is looked up at the time of the call, so this has to run again after a theme
    // change.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/2")));
    label->setPalette(palette);
}

void ZQConvertSettingView::updateTitleColors()
{
    // The rows and the OCR block are optional, so each is coloured only when present; subclasses
    // add their own titles to this.
    if (m_pageRangeItemView)
        colorTitle(m_pageRangeItemView->titleLabel());
    if (m_ocrItemView)
        colorTitle(m_ocrItemView->titleLabel);
    if (m_ocrItemController)
        m_ocrItemController->updateTextColors();
}

void ZQConvertSettingView::updateUILanguage()
{
    if (m_ocrItemController)
        m_ocrItemController->updateUILanguage();
}

// Keeps at most one radio on: 0 turns on the first, 1 the second, and any other index turns both
// off.
void ZQConvertRadioPair::select(int index)
{
    ZQOCRComponents::setSelected(first, index == 0);
    ZQOCRComponents::setSelected(second, index == 1);
}

void ZQConvertRadioPair::setDisabled(bool disabled)
{
    // The new state shows at the radios' next reload.
    first->properties()->isDisabled = disabled;
    second->properties()->isDisabled = disabled;
}

// --- Word -----------------------------------------------------------------------------------------

void ZQConvertWordSettingView::setupUI()
{
    pageSettingTitleLabel = makeTitle();
    // The place in the pair gives the index passed to chooseLayout(): 0 for flowing text, 1 for
    // the page layout.
    radios = {makeRadio(this, "saveFlowTextRadio"), makeRadio(this, "savePageLayoutRadio")};
    optionsLayout()->addWidget(radios.first);
    optionsLayout()->addWidget(radios.second);
    radios.first->setTarget(this, [this](ComponentRadio*) { chooseLayout(0); });
    radios.second->setTarget(this, [this](ComponentRadio*) { chooseLayout(1); });
    // This makes the full choice, so layoutSettingAction is called during awake() if it is already
    // set.
    chooseLayout(0);
}

void ZQConvertWordSettingView::chooseLayout(int index)
{
    radios.select(index);
    // Stored before the action runs, so an owner that reads the field there gets the new index.
    pageSettingSelectedIndex = index;
    if (layoutSettingAction)
        layoutSettingAction(index);
}

void ZQConvertWordSettingView::updateDisableState()
{
    ZQConvertSettingView::updateDisableState();
    radios.setDisabled(isDisable);
    // setDisabled() changes only the properties, so both radios are reloaded to show the new
    // state.
    radios.first->reloadData();
    radios.second->reloadData();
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
    ZQOCRComponents::setText(radios.first, appLocalizedString(m_loaded ? QStringLiteral("Retain Flowing Text")
                                                                         : QStringLiteral("Keep Mixed Layout")));
    ZQOCRComponents::setText(radios.second, appLocalizedString(QStringLiteral("Retain Page Layout")));
    pageSettingTitleLabel->setText(appLocalizedString(QStringLiteral("Layout Settings")));
    m_loaded = true;
}

// --- Excel ----------------------------------------------------------------------------------------

void ZQConvertExcelSettingView::setupUI()
{
    excelSettingTitleLabel = makeTitle();
    allContentRadio = makeRadio(this, "allContentRadio");
    onlyTableRadio = makeRadio(this, "onlyTableRadio");
    onlyTextRadio = makeRadio(this, "onlyTextRadio");
    // This radio is hidden and left out of the layout, but it still takes part in chooseRadio(),
    // with index 2.
    onlyTextRadio->hide();
    sheetSelect = makeSelect(localized({"Create Sheet for each Page", "Create single Sheet for File"}), this);
    tableFormatSelect = makeSelect(sheetTexts(), this);
    sheetSelect->setObjectName(QStringLiteral("sheetSelect"));
    tableFormatSelect->setObjectName(QStringLiteral("tableFormatSelect"));
    // Each drop-down is placed right below the radio it belongs to. The list type is spelled out
    // because the pointers are of different classes, from which no common type can be deduced.
    for (QWidget* widget : std::initializer_list<QWidget*>{allContentRadio, sheetSelect, onlyTableRadio, tableFormatSelect})
        optionsLayout()->addWidget(widget);
    for (ComponentRadio* radio : {allContentRadio, onlyTableRadio, onlyTextRadio})
        radio->setTarget(this, [this](ComponentRadio* sender) { chooseRadio(sender); });
    // The panel starts on index 0, with sheetSelect enabled and tableFormatSelect disabled.
    chooseRadio(allContentRadio);
}

void ZQConvertExcelSettingView::chooseRadio(ComponentRadio* radio)
{
    // One radio is on, and only its own drop-down is enabled. For onlyTableRadio the table format
    // opens, the sheet choice locks and the index becomes 1; onlyTextRadio locks both and gives 2.
    for (ComponentRadio* each : {allContentRadio, onlyTableRadio, onlyTextRadio})
        ZQOCRComponents::setSelected(each, each == radio);
    ZQOCRComponents::setDisabled(tableFormatSelect, radio != onlyTableRadio);
    ZQOCRComponents::setDisabled(sheetSelect, radio != allContentRadio);
    selectedSettingIndex = radio == allContentRadio ? 0 : radio == onlyTableRadio ? 1 : 2;
    if (typeAction)
        typeAction(this, selectedSettingIndex);
}

void ZQConvertExcelSettingView::chooseSheet(int index)
{
    // This select has two entries, so 0 and 1 pass, while 2, or -1 for no selection, is ignored
    // and the old choice stays.
    if (index < 0 || index >= entryCount(sheetSelect))
        return;
    // After a pick the entry is already selected; a call from code needs this to show it. The
    // delegate is not told, as that would lead back into this method.
    showEntry(sheetSelect, index);
    selectedSheetIndex = index;
    if (allContentTypeAction)
        allContentTypeAction(this, index);
}

void ZQConvertExcelSettingView::chooseTableFormat(int index)
{
    // This list has three entries, so 2 is valid here, unlike in chooseSheet().
    if (index < 0 || index >= entryCount(tableFormatSelect))
        return;
    showEntry(tableFormatSelect, index);
    selectedTableFormatIndex = index;
    if (onlyTablesTypeAction)
        onlyTablesTypeAction(this, index);
}

void ZQConvertExcelSettingView::componentSelectDidSelectWithView(ComponentSelect* select,
                                                                 std::shared_ptr<ComponentMenuitemProperty>)
{
    // The panel is the delegate of both selects, so the sender decides which of the two indexes
    // changes.
    if (select == sheetSelect)
        chooseSheet(select->indexOfSelect());
    else if (select == tableFormatSelect)
        chooseTableFormat(select->indexOfSelect());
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
    // These texts must keep the order used in setupUI(), since retitle() matches them by position.
    retitle(sheetSelect, localized({"Create Sheet for each Page", "Create single Sheet for File"}));
    ZQOCRComponents::setText(allContentRadio, appLocalizedString(QStringLiteral("All Content")));
    ZQOCRComponents::setText(onlyTableRadio, appLocalizedString(QStringLiteral("Only Table")));
    ZQOCRComponents::setText(onlyTextRadio, appLocalizedString(QStringLiteral("Only Text")));
}

// --- CSV ------------------------------------------------------------------------------------------

void ZQConvertCSVSettingView::setupUI()
{
    titleLabel = makeTitle();
    tableFormatSelect = makeSelect(sheetTexts(), this);
    tableFormatSelect->setObjectName(QStringLiteral("tableFormatSelect"));
    optionsLayout()->addWidget(tableFormatSelect);
    // The drop-down is the one control of the choice; it starts on its first entry, index 0.
    selectedSheetIndex = 0;
}

void ZQConvertCSVSettingView::chooseSheet(int index)
{
    // An index of -1 means that no entry is selected; the stored choice then stays and the owner
    // hears nothing.
    if (index < 0 || index >= entryCount(tableFormatSelect))
        return;
    showEntry(tableFormatSelect, index);
    selectedSheetIndex = index;
    if (selectedSheetIndexAction)
        selectedSheetIndexAction(this, index);
}

void ZQConvertCSVSettingView::componentSelectDidSelectWithView(ComponentSelect* select,
                                                               std::shared_ptr<ComponentMenuitemProperty>)
{
    if (select == tableFormatSelect)
        chooseSheet(select->indexOfSelect());
}

void ZQConvertCSVSettingView::fillBatchModel(ZQBatchConvertPDFViewModel& model) const
{
    ZQConvertSettingView::fillBatchModel(model);
    // Passes 1 and 2 through and turns anything else into 0, so the model gets a value from 0 to
    // 2.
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
    radios = {makeRadio(this, "extractTextRadio"), makeRadio(this, "extactTableRadio")};
    optionsLayout()->addWidget(radios.first);
    optionsLayout()->addWidget(radios.second);
    radios.first->setTarget(this, [this](ComponentRadio*) { chooseExtract(0); });
    radios.second->setTarget(this, [this](ComponentRadio*) { chooseExtract(1); });
    // Marks the first radio without going through chooseExtract(), so jsonSettingAction is not
    // called during setup.
    radios.select(0);
}

void ZQConvertJsonSettingView::chooseExtract(int index)
{
    radios.select(index);
    // Stored first, so extractIndex is current when the action runs.
    extractIndex = index;
    if (jsonSettingAction)
        jsonSettingAction(index);
}

void ZQConvertJsonSettingView::updateDisableState()
{
    ZQConvertSettingView::updateDisableState();
    radios.setDisabled(isDisable);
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
    ZQOCRComponents::setText(radios.first, appLocalizedString(QStringLiteral("Extract text content")));
    ZQOCRComponents::setText(radios.second, appLocalizedString(QStringLiteral("Contains tables and images")));
}

// --- images ---------------------------------------------------------------------------------------

const QStringList& ZQConvertImageSettingView::formatNames()
{
    // The order is tied to selectFormat(), which turns types 7 to 14 into positions 0 to 7 of this
    // list. Moving a name would shift that mapping.
    static const QStringList names{"JPEG", "JPG", "PNG", "GIF", "TIFF", "TGA", "BMP", "JPEG-2000"};
    return names;
}

const QStringList& ZQConvertImageSettingView::resolutionNames()
{
    // selectedResolutionIndex counts along this list: 0 is 50 dpi, 4 is 300 dpi.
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
    // makeSelect() leaves the first entry showing, so the select is moved to the index the panel
    // starts with.
    showEntry(dpiSelect, selectedResolutionIndex);
    optionsLayout()->addWidget(dpiSelect);
}

void ZQConvertImageSettingView::chooseFormat(int index)
{
    // An index outside the list changes nothing and is not reported.
    if (index < 0 || index >= entryCount(formatSelect))
        return;
    showEntry(formatSelect, index);
    selectedFormatIndex = index;
    if (imageTypeAction)
        imageTypeAction(index);
}

void ZQConvertImageSettingView::chooseResolution(int index)
{
    if (index < 0 || index >= entryCount(dpiSelect))
        return;
    showEntry(dpiSelect, index);
    selectedResolutionIndex = index;
    if (resolutionAction)
        resolutionAction(index);
}

void ZQConvertImageSettingView::selectFormat(int64_t convertType)
{
    // Type 7 gives 0, JPEG; 9 gives 2, PNG; 14 gives 7, JPEG-2000. Any other type keeps the last
    // format, which is shown again. Unlike chooseFormat(), this does not call imageTypeAction.
    if (convertType >= 7 && convertType <= 14)
        selectedFormatIndex = int(convertType - 7);
    showEntry(formatSelect, selectedFormatIndex);
}

void ZQConvertImageSettingView::componentSelectDidSelectWithView(ComponentSelect* select,
                                                                 std::shared_ptr<ComponentMenuitemProperty>)
{
    if (select == formatSelect)
        chooseFormat(select->indexOfSelect());
    else if (select == dpiSelect)
        chooseResolution(select->indexOfSelect());
}

void ZQConvertImageSettingView::updateDisableState()
{
    // The new state shows at the drop-downs' next reload.
    formatSelect->properties()->isDisabled = isDisable;
    dpiSelect->properties()->isDisabled = isDisable;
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
    // The format names and dpi values are not translated, so only the titles change here.
    fileTypeTitleLabel->setText(appLocalizedString(QStringLiteral("Format")));
    dpiTitleLabel->setText(appLocalizedString(QStringLiteral("Resolution")));
}

// --- HTML -----------------------------------------------------------------------------------------

namespace {
QStringList htmlPageTexts()
{
    // pageIndex counts along this list, from 0 for a single page to 3 for multiple pages with
    // outlines.
    return localized({"Single Page Html", "Single Page with Outlines", "Multiple Pages", "Multiple Pages with Outlines"});
}
}  // namespace

void ZQConvertHtmlSettingView::setupUI()
{
    titleLabel = makeTitle();
    pageSelect = makeSelect(htmlPageTexts(), this);
    pageSelect->setObjectName(QStringLiteral("pageSelect"));
    optionsLayout()->addWidget(pageSelect);
}

// Tells no owner about the choice: the index is kept until fillBatchModel() hands it over.
void ZQConvertHtmlSettingView::choosePage(int index)
{
    if (index < 0 || index >= entryCount(pageSelect))
        return;
    showEntry(pageSelect, index);
    pageIndex = index;
}

void ZQConvertHtmlSettingView::fillBatchModel(ZQBatchConvertPDFViewModel& model) const
{
    ZQConvertSettingView::fillBatchModel(model);
    model.pageIndex = pageIndex;
}

void ZQConvertHtmlSettingView::componentSelectDidSelectWithView(ComponentSelect* select,
                                                                std::shared_ptr<ComponentMenuitemProperty>)
{
    if (select == pageSelect)
        choosePage(select->indexOfSelect());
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
    // Puts the new texts into the existing entries, so the chosen page option survives a language
    // change.
    retitle(pageSelect, htmlPageTexts());
}
