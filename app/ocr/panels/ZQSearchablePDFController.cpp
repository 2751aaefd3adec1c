/*
 * Builds the form for a recognition job, keeps its controls and the job record in step, and hands
 * the record over once the input and the needed components check out. loadView creates the
 * controls from the model, and initContentView connects them and ends with autoSwitchAction to
 * settle the first state, so the model must be set before either runs. The chosen languages live
 * in m_selectedLanguageCodes, from which the model's families, the ticked entries and the select's
 * text are derived. Start goes from okAction through a timer to performOKAction and on to
 * componentCheckFinished, which calls callback and then dismiss.
 */
#include "ocr/panels/ZQSearchablePDFController.h"

#include "conversion/ZQResourceDownloadManager.h"
#include "ocr/engine/ZQOCRLanguages.h"
#include "ocr/jobs/ZQOCRManager.h"
#include "ocr/panels/ZQOCRComponents.h"

#include "shell/AppLocalizedString.h"
#include "shell/ZQDataManager.h"
#include "tools/ZQPageRangeTools.h"

#include "platform/SettingsStore.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "controls/ComponentSwitch.h"
#include "navigation/ComponentDivider.h"
#include "theme/ComponentLibrary.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

// The stored... functions read these keys and the actions write them. A renamed key makes an
// existing setting look absent, which counts as on for the two flags and as an empty list for the
// codes.
const QString kAutoKey = QStringLiteral("searchablePDFAuto");
const QString kSaveAsKey = QStringLiteral("searchablePDFSaveAs");
const QString kCodesKey = QStringLiteral("searchablePDFLanguageCodes");

// The page-range items and their ZQPageRange values, in the select's order.
struct RangeItem {
    // The untranslated text; plainItems uses it both to look up the shown text and as the entry's
    // identifier.
    const char* key;
    ZQPageRange range;
};
// m_pageRangeIndex and the index of a chosen entry both point into this table. Index 1, the
// member's initial value, is All Pages, so a reordering has to adjust that default as well.
constexpr RangeItem kRangeItems[] = {
    {"Current Page", ZQPageRange::currentPage},
    {"All Pages", ZQPageRange::allPages},
    {"Odd Pages Only", ZQPageRange::oddPages},
    {"Even Pages Only", ZQPageRange::evenPages},
    {"Customize", ZQPageRange::custom},
};

// An absent setting counts as on. A present one is on only when its text is "1", the form the
// actions write; "0" or any other text is off.
bool storedFlag(const QString& key)
{
    const QVariant value = orlo::SettingsStore::standard().value(key);
    return !value.isValid() || value.toString() == QLatin1String("1");
}

using namespace ZQOCRComponents;

void store(const QVariant& value, const QString& key)
{
    ZQDataManager::shared().udSetValue(value, key, true);
}

// The place of an entry among the select's entries.
qsizetype plainItemIndex(const ComponentSelect* select, const std::shared_ptr<ComponentMenuitemProperty>& item)
{
    // Compares shared pointers, not texts, so an entry from an earlier build of the list gives -1,
    // which pageRangeChosen ignores.
    return select->menuitemPropertys.indexOf(item);
}

}  // namespace

ZQSearchablePDFController::ZQSearchablePDFController(QObject* parent) : ZQNBaseViewController(parent)
{
    // Titles from languageTitles are matched to this list by position, so the two must keep the
    // same order.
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

// Accepts a string list or a generic list holding strings. An absent value or another type gives
// an empty selection.
QStringList ZQSearchablePDFController::storedLanguageCodes()
{
    const QVariant value = orlo::SettingsStore::standard().value(kCodesKey);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() == QMetaType::QVariantList) {
        QStringList codes;
        for (const QVariant& code : value.toList()) {
            // One entry that is not a string discards the whole list instead of returning part of
            // it.
            if (code.typeId() != QMetaType::QString)
                return {};
            codes << code.toString();
        }
        return codes;
    }
    return {};
}

// Only the detection and save-as choices come from the settings here; the language codes are
// loaded later by the controller, when detection is off.
std::shared_ptr<ZQOCRModel> ZQSearchablePDFController::openerModel(const QString& documentPath)
{
    auto model = std::make_shared<ZQOCRModel>();
    model->ocrType = 2;
    model->isOpenAuto = storedAutoDetection();
    model->languageType = ZQOCRLanguages::kAutomaticFamily;
    model->pageRangeType = ZQPageRange::allPages;
    model->saveAsPDF = storedSaveAsNewFile();
    model->saveType = ZQOCRSaveType::pdf;
    // An empty path leaves fileUrl as the model's constructor made it.
    if (!documentPath.isEmpty())
        model->fileUrl = QUrl::fromLocalFile(documentPath);
    return model;
}

// Creates and places the controls without their texts, colours or actions: updateUILanguage,
// updateUIThemeColor and initContentView supply those. Without a model the form shows detection
// off, scanned pages ticked, PDF chosen and save-as unticked.
QWidget* ZQSearchablePDFController::loadView()
{
    auto* view = new QWidget;
    // The style sheet in updateUIThemeColor selects the view by this name, so both must change
    // together or the background is lost.
    view->setObjectName(QStringLiteral("ZQSearchablePDFController"));
    view->setAttribute(Qt::WA_StyledBackground);
    view->setFixedWidth(440);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(8);
    titleLabel = label(view, QStringLiteral("mac/body-m-medium"));
    layout->addWidget(titleLabel);
    layout->addSpacing(8);

    auto* languageRow = new QHBoxLayout;
    languageTitleLabel = label(view, QStringLiteral("mac/body-s-medium"));
    autoLabel = label(view, QStringLiteral("mac/body-m-regular"));
    autoSwitch = switchControl(view, model && model->isOpenAuto);
    languageRow->addWidget(languageTitleLabel, 1);
    languageRow->addWidget(autoLabel);
    languageRow->addWidget(autoSwitch);
    layout->addLayout(languageRow);
    languageSelect = select(view, this, true, false);
    // A provisional state; autoSwitchAction sets the real one at the end of initContentView.
    languageSelect->properties()->isDisabled = true;
    languageSelect->reloadData();
    layout->addWidget(languageSelect);
    onlyScanPageCheckBox = checkBox(view, ComponentSize::m, !model || model->onlyScanedPage);
    layout->addWidget(onlyScanPageCheckBox);
    layout->addSpacing(8);

    pageRangeLabel = label(view, QStringLiteral("mac/body-s-medium"));
    layout->addWidget(pageRangeLabel);
    pageRangeSelect = select(view, this, false, false);
    layout->addWidget(pageRangeSelect);
    layout->addSpacing(8);

    formatLabel = label(view, QStringLiteral("mac/body-s-medium"));
    layout->addWidget(formatLabel);
    auto* formatRow = new QHBoxLayout;
    formatRow->setSpacing(12);
    const bool txt = model && model->saveType == ZQOCRSaveType::txt;
    saveAsPDFRadio = radio(view, QStringLiteral("PDF"), !txt);
    saveAsTxtRadio = radio(view, QStringLiteral("TXT"), txt);
    formatVLine = divider(view, true);
    formatVLine->setFixedHeight(16);
    saveAsCheckBox = checkBox(view, ComponentSize::m, model && model->saveAsPDF);
    formatRow->addWidget(saveAsPDFRadio);
    formatRow->addWidget(saveAsTxtRadio);
    formatRow->addWidget(formatVLine);
    formatRow->addWidget(saveAsCheckBox);
    formatRow->addStretch(1);
    layout->addLayout(formatRow);
    layout->addSpacing(12);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cancelButton = button(view, componentButtonType::default_, ComponentSize::s);
    okButton = button(view, componentButtonType::primary, ComponentSize::s);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    layout->addLayout(buttons);
    // The fixed height policy stops the labels from growing, so spare height goes to the stretch
    // at the bottom.
    for (QLabel* text : {titleLabel, languageTitleLabel, autoLabel, pageRangeLabel, formatLabel})
        text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addStretch(1);
    return view;
}

void ZQSearchablePDFController::initContentView()
{
    // If no table entry matches the model's range, the index stays at All Pages.
    if (model) {
        for (int i = 0; i < int(std::size(kRangeItems)); ++i)
            if (kRangeItems[i].range == model->pageRangeType)
                m_pageRangeIndex = i;
    }
    // Save-as is locked while TXT is chosen, the same rule that saveAsRadioAction applies on later
    // changes.
    setDisabled(saveAsCheckBox, isSelected(saveAsTxtRadio));
    // The codes must be loaded before languageMenuItems runs below, because it ticks the entries
    // found in m_selectedLanguageCodes.
    if (model && !model->isOpenAuto) {
        m_selectedLanguageCodes = storedLanguageCodes();
        for (const QString& code : m_selectedLanguageCodes)
            model->addLanguageFamily(ZQOCRLanguages::ocrModelFamily(code));
    }

    autoSwitch->setTarget(this, [this](ComponentSwitch*) { autoSwitchAction(); });
    onlyScanPageCheckBox->setTarget(this, [this](ComponentCheckBox*) { onlyScanPageAction(); });
    for (ComponentRadio* format : {saveAsPDFRadio, saveAsTxtRadio})
        format->setTarget(this, [this](ComponentRadio* sender) { saveAsRadioAction(sender); });
    saveAsCheckBox->setTarget(this, [this](ComponentCheckBox*) { saveAsAction(); });
    cancelButton->setTarget(this, [this](ComponentButton*) { cancelAction(); });
    okButton->setTarget(this, [this](ComponentButton*) { okAction(); });
    // Character 27 is Escape, so that key triggers Cancel.
    cancelButton->setKeyEquivalent(QString(QChar(27)));

    // The languages: several at once, the list stays open while choosing, a search row on top.
    languageSelect->isGroupItemKeepState = true;
    languageSelect->clickedAutoHide = false;
    languageSelect->updateMenuItemsArr(languageMenuItems(QString()));
    const MenuItems& items = languageSelect->menuitemPropertys;
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->itemSelected) {
            languageSelect->selectItemAtIndex(i, false);
            break;
        }
    // Clears what the selection above put into the field; updateLanguageSelectText writes the
    // joined names later, through autoSwitchAction.
    languageSelect->updateSelectionItemsArr({}, QString());
    languageSelect->resetText(QString());
    // Kept as a member because the handler for the closing list empties its search text and
    // installs it again.
    m_searchP = std::make_shared<ComponentMenuitemProperty>(MenuItemType::search, false, false, false, ComponentState::normal,
                                                            std::nullopt, std::nullopt, std::nullopt, QString(), QString(),
                                                            QVariant());
    languageSelect->updateTopMenuitemProperty(m_searchP);
    languageSelect->updateEmpytString(appLocalizedString(QStringLiteral("No matching language found")));
    languageSelect->emptyViewHeight = 220;
    languageSelect->reloadData();

    // Applies the switch's state to the selection, the list and the Start button.
    autoSwitchAction();
}

// Needs the controls from loadView. It can run again after a language change, since it replaces
// texts and leaves the choices alone.
void ZQSearchablePDFController::updateUILanguage()
{
    titleLabel->setText(appLocalizedString(QStringLiteral("Convert to editable PDF (OCR)")));
    languageTitleLabel->setText(appLocalizedString(QStringLiteral("OCR language recognition")));
    autoLabel->setText(appLocalizedString(QStringLiteral("OCR Auto")));
    pageRangeLabel->setText(appLocalizedString(QStringLiteral("Page Range")));
    formatLabel->setText(appLocalizedString(QStringLiteral("Format")));

    const QStringList titles = ZQOCRManager::languageTitles(m_languages);
    // Entries are retitled in place, which keeps their ticks and a current search filter. They are
    // matched by code because a filtered list no longer lines up with m_languages by position.
    for (const auto& item : languageSelect->menuitemPropertys) {
        for (qsizetype i = 0; i < m_languages.size() && i < titles.size(); ++i)
            if (m_languages.at(i).value(ZQGOCRLanguageCodeKey).toString() == item->identifier)
                item->text = titles.at(i);
    }
    languageSelect->properties()->placeholder = appLocalizedString(QStringLiteral("Select language"));
    languageSelect->reloadData();
    // The joined names are translated when they are put together, so the text has to be rebuilt
    // for the new language.
    updateLanguageSelectText();

    setText(onlyScanPageCheckBox, appLocalizedString(QStringLiteral("Only Scanned Pages")));
    loadPageRangeItems();
    setText(saveAsCheckBox, appLocalizedString(QStringLiteral("Save as new file")));
    setText(okButton, appLocalizedString(QStringLiteral("Start processing")));
    setText(cancelButton, appLocalizedString(QStringLiteral("Cancel")));
}

void ZQSearchablePDFController::loadPageRangeItems()
{
    QStringList keys;
    for (const RangeItem& item : kRangeItems)
        keys << QString::fromLatin1(item.key);
    // A custom range keeps the text typed so far.
    const QString typed = pageRangeSelect->properties()->text.value_or(QString());
    // The typed text was read just above because the entries and the selection are replaced here;
    // it is put back below if Customize is current.
    pageRangeSelect->updateMenuItemsArr(plainItems(keys));
    pageRangeSelect->selectItemAtIndex(m_pageRangeIndex, false);
    // The index is within the table: initContentView takes it from a loop over the table and
    // pageRangeChosen rejects values outside it.
    const bool custom = kRangeItems[m_pageRangeIndex].range == ZQPageRange::custom;
    pageRangeSelect->properties()->creatable = custom;
    pageRangeSelect->properties()->placeholder = custom ? appLocalizedString(QStringLiteral("e.g. 1,3-5,10")) : QString();
    if (custom) {
        pageRangeSelect->resetText(typed);
        pageRangeSelect->properties()->text = typed;
    }
    pageRangeSelect->reloadData();
}

void ZQSearchablePDFController::updateUIThemeColor()
{
    // HexArgb writes the alpha first, as #AARRGGBB, so a translucent theme colour stays
    // translucent.
    view()->setStyleSheet(QStringLiteral("#ZQSearchablePDFController { background: %1; }")
                              .arg(ComponentLibrary::shared()
                                       ->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle"))
                                       .name(QColor::HexArgb)));
    colourLabel(titleLabel, QStringLiteral("colorText/1"));
    for (QLabel* heading : {languageTitleLabel, pageRangeLabel, formatLabel})
        colourLabel(heading, QStringLiteral("colorText/2"));
    colourLabel(autoLabel, QStringLiteral("comp-form/colorText-label"));
}

// The search text must already be in lower case, since only the title is lowered here: "eng" finds
// "English" but "Eng" would not. An empty search matches every title.
MenuItems ZQSearchablePDFController::languageMenuItems(const QString& search) const
{
    MenuItems items;
    const QStringList titles = ZQOCRManager::languageTitles(m_languages);
    for (qsizetype i = 0; i < m_languages.size() && i < titles.size(); ++i) {
        const QString code = m_languages.at(i).value(ZQGOCRLanguageCodeKey).toString();
        // An entry without a code is left out, as it could be neither toggled nor stored.
        if (code.isEmpty() || (!search.isEmpty() && !titles.at(i).toLower().contains(search)))
            continue;
        // The tick is taken from m_selectedLanguageCodes, so a choice survives each rebuild of the
        // list, including one filtered by a search that hid it.
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, true, m_selectedLanguageCodes.contains(code),
                                                                 false, ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, titles.at(i), code, QVariant()));
    }
    return items;
}

// Rebuilds the families from all chosen codes instead of removing a single one. If two codes share
// a family, dropping one of them still leaves the family in place for the other.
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

// Reads the switch and does not flip it, so initContentView can call it to apply the initial state
// in the same way as a user's change.
void ZQSearchablePDFController::autoSwitchAction()
{
    const bool on = autoSwitch->properties()->open;
    autoSwitch->reloadData();
    if (model)
        model->isOpenAuto = on;
    if (on) {
        languageSelect->resetText(QString());
        // Stored before the clearing below, so that switching detection off again can read the
        // same codes back.
        storeLanguageCodes();
        m_selectedLanguageCodes.clear();
        for (const auto& item : languageSelect->menuitemPropertys)
            item->itemSelected = false;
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
        for (const auto& item : languageSelect->menuitemPropertys)
            if (m_selectedLanguageCodes.contains(item->identifier))
                item->itemSelected = true;
    }
    // The list is locked while detection is on. The button update further down reads isOpenAuto
    // and the families, so it has to follow the branches above.
    setDisabled(languageSelect, on);
    updateLanguageSelectText();
    updateOKButtonState();
    // Written as text because storedFlag compares with "1".
    store(on ? QStringLiteral("1") : QStringLiteral("0"), kAutoKey);
}

// One call serves both choosing and unchoosing: with codes A and B chosen, passing B leaves A, and
// passing B again appends it. An empty code changes no selection and only refreshes the text and
// the button.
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

// Names follow the order of m_languages, not the order of choosing: if English is listed before
// French, choosing French and then English still gives "English,French".
void ZQSearchablePDFController::updateLanguageSelectText()
{
    QStringList names;
    for (const QVariantMap& entry : m_languages) {
        // Stops as soon as there are as many names as chosen codes. A chosen code that is not in
        // m_languages adds no name.
        if (names.size() >= m_selectedLanguageCodes.size())
            break;
        if (m_selectedLanguageCodes.contains(entry.value(ZQGOCRLanguageCodeKey).toString()))
            names << appLocalizedString(entry.value(ZQGOCRLanguageStringKey).toString());
    }
    m_languageText = names.join(QLatin1Char(','));
    // The select's own selection display is emptied so that the joined names take its place.
    languageSelect->updateSelectionItemsArr({}, QString());
    languageSelect->resetText(m_languageText);
    languageSelect->properties()->text = m_languageText;
}

// Start needs a model and either detection or at least one language family. With detection off,
// unchoosing the last language therefore disables the button.
void ZQSearchablePDFController::updateOKButtonState()
{
    setDisabled(okButton, !model || (!model->isOpenAuto && model->languages.isEmpty()));
}

void ZQSearchablePDFController::componentSelectDidSelectWithView(ComponentSelect* select,
                                                                 std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (select == languageSelect) {
        // A null item becomes an empty code, which toggleLanguage takes as a refresh only.
        toggleLanguage(item ? item->identifier : QString());
        return;
    }
    if (select == pageRangeSelect && item)
        pageRangeChosen(int(plainItemIndex(pageRangeSelect, item)));
}

void ZQSearchablePDFController::componentSelectTextDidEndEditing(ComponentSelect* select)
{
    // The result can be ignored here: an invalid text has already brought up the warning, and
    // performOKAction checks the range again.
    if (select == pageRangeSelect)
        commitPageRangeText();
}

void ZQSearchablePDFController::componentSelectSearchInputDidChangedWithView(ComponentSelect* select,
                                                                             std::shared_ptr<ComponentInputProperty> search)
{
    if (select != languageSelect)
        return;
    // Lowered here because languageMenuItems compares with lower-case titles. A null search
    // property brings the full list back.
    languageSelect->refreshMenuItemsArrInVisible(languageMenuItems(search ? search->text.toLower() : QString()));
}

// Resets the search when the list closes, so the next opening shows all languages instead of the
// last matches. The ticks stay, as the rebuilt entries take them from the chosen codes.
void ZQSearchablePDFController::componentSelectDidGroupViewDismissWithView(ComponentSelect* select)
{
    if (select != languageSelect || !m_searchP)
        return;
    if (m_searchP->searchProperty)
        m_searchP->searchProperty->text.clear();
    languageSelect->updateTopMenuitemProperty(m_searchP);
    languageSelect->updateMenuItemsArr(languageMenuItems(QString()));
}

void ZQSearchablePDFController::pageRangeChosen(int index)
{
    // Also catches the -1 of an entry that was not found, before it could index the table.
    if (index < 0 || index >= int(std::size(kRangeItems)))
        return;
    m_pageRangeIndex = index;
    const ZQPageRange range = kRangeItems[index].range;
    if (model)
        model->pageRangeType = range;
    const bool custom = range == ZQPageRange::custom;
    pageRangeSelect->properties()->creatable = custom;
    if (custom) {
        // This text is later read as the page range, so Customize starts with an empty field and
        // shows the example as its placeholder.
        pageRangeSelect->resetText(QString());
        pageRangeSelect->properties()->text = QString();
        pageRangeSelect->properties()->placeholder = appLocalizedString(QStringLiteral("e.g. 1,3-5,10"));
        pageRangeSelect->reloadData();
        // Queued, so editing begins only after control has returned to the event loop and the
        // select has finished handling the choice that led here.
        QMetaObject::invokeMethod(pageRangeSelect, [field = QPointer<ComponentSelect>(pageRangeSelect)] {
            if (field)
                field->beginEditing();
        }, Qt::QueuedConnection);
    } else {
        pageRangeSelect->properties()->placeholder = QString();
        pageRangeSelect->reloadData();
    }
}

void ZQSearchablePDFController::showInvalidPageRange()
{
    showMessage(appLocalizedString(QStringLiteral("Invalid page range")));
}

void ZQSearchablePDFController::showMessage(const QString& message)
{
    if (alert)
        alert(message);
    else
        QMessageBox::warning(view(), QString(), message);
}

// Returns true when there is nothing to commit or the text was accepted. On false, the model keeps
// its earlier pageRangeString.
bool ZQSearchablePDFController::commitPageRangeText()
{
    if (!model || model->pageRangeType != ZQPageRange::custom)
        return true;
    const QString text = pageRangeSelect->properties()->text.value_or(QString());
    // A text that yields no page for this page count is invalid. An accepted one is stored as
    // typed, not as the list of indexes.
    if (ZQPageRangeTools::pageIndexes(text, pageCount).isEmpty()) {
        showInvalidPageRange();
        return false;
    }
    model->pageRangeString = text;
    return true;
}

// Serves both radios and sets each explicitly, so exactly one is selected whichever sent the
// action.
void ZQSearchablePDFController::saveAsRadioAction(ComponentRadio* sender)
{
    const bool txt = sender == saveAsTxtRadio;
    setSelected(saveAsPDFRadio, !txt);
    setSelected(saveAsTxtRadio, txt);
    if (model)
        model->saveType = txt ? ZQOCRSaveType::txt : ZQOCRSaveType::pdf;
    setDisabled(saveAsCheckBox, txt);
    // TXT forces save-as on and locks it. Calling saveAsAction carries the forced tick into the
    // model and the stored setting; going back to PDF unlocks the box but leaves it ticked.
    if (txt && !isTicked(saveAsCheckBox)) {
        setTicked(saveAsCheckBox, true);
        saveAsAction();
    }
}

void ZQSearchablePDFController::saveAsAction()
{
    const bool ticked = isTicked(saveAsCheckBox);
    if (model)
        model->saveAsPDF = ticked;
    store(ticked ? QStringLiteral("1") : QStringLiteral("0"), kSaveAsKey);
}

void ZQSearchablePDFController::onlyScanPageAction()
{
    if (model)
        model->onlyScanedPage = isTicked(onlyScanPageCheckBox);
}

void ZQSearchablePDFController::cancelAction()
{
    // A Start pressed just before may still be waiting in the timer and must not run once the form
    // is cancelled.
    m_okTimer.stop();
    cancelButton->properties()->state = ComponentState::normal;
    cancelButton->reloadData();
    storeLanguageCodes();
    if (dismiss)
        dismiss();
}

void ZQSearchablePDFController::okAction()
{
    // Starting a running timer restarts its 300 ms: presses at 0 and 200 ms give a single run at
    // 500 ms.
    m_okTimer.start();
}

void ZQSearchablePDFController::performOKAction()
{
    okButton->properties()->state = ComponentState::normal;
    okButton->reloadData();
    // Checked again because the state can change during the timer's wait, for instance when the
    // last language is unchosen.
    if (!model || okButton->properties()->isDisabled)
        return;
    const QString text = pageRangeSelect->properties()->text.value_or(QString());
    const bool custom = model->pageRangeType == ZQPageRange::custom;
    // Even Pages Only on a one-page document selects nothing, so it is refused just like a custom
    // text without a valid page.
    if ((custom && ZQPageRangeTools::pageIndexes(text, pageCount).isEmpty()) ||
        (model->pageRangeType == ZQPageRange::evenPages && pageCount == 1)) {
        showInvalidPageRange();
        return;
    }
    // For the fixed ranges the string is emptied, so a custom text committed earlier does not
    // travel along with, say, All Pages.
    model->pageRangeString = custom ? text : QString();
    storeLanguageCodes();
    // The recognition needs the layout and OCR components; a missing one is offered first.
    const QPointer<ZQSearchablePDFController> self(this);
    // The answer comes through a callback that may run after the controller is gone, hence the
    // guarded pointer.
    ZQResourceDownloadManager::checkResources(
        {ZQResourceDownloadType::layout, ZQResourceDownloadType::ocr},
        [self](const QList<ZQResourceDownloadType>& missing, const std::optional<ZQResourceError>& error) {
            if (self)
                self->componentCheckFinished(missing, error.has_value());
        });
}

// Second half of a Start, with three ways to stop before the hand-over: a failed check, no window,
// or a component still to be downloaded.
void ZQSearchablePDFController::componentCheckFinished(const QList<ZQResourceDownloadType>& missing, bool listFailed)
{
    // Tested first, so the list of missing components is used only when the check itself
    // succeeded.
    if (listFailed) {
        showMessage(appLocalizedString(QStringLiteral("Please check your network connection and try again.")));
        return;
    }
    // Asks isViewLoaded first so that view() is called only for a view that already exists.
    QWidget* window = isViewLoaded() ? view()->window() : nullptr;
    if (!window) {
        QApplication::beep();
        return;
    }
    // Nothing is handed over on this path; the finished download starts a new run, which has to
    // pass the checks itself.
    if (!missing.isEmpty()) {
        const QPointer<ZQSearchablePDFController> self(this);
        ZQResourceDownloadManager::downloadAfterDelay(missing, window, [self] {
            if (self)
                self->retryAfterDownload();
        });
        return;
    }
    // The order matters to the opener: ZQOCRSettingView notes the hand-over in callback and treats
    // a dismiss without it as a cancel.
    if (callback)
        callback(model);
    if (dismiss)
        dismiss();
}

// Goes back through the timer instead of handing over directly, so the range and the components
// are checked afresh against whatever the form holds after the download. Cancel can still stop it
// during the wait.
void ZQSearchablePDFController::retryAfterDownload()
{
    m_okTimer.stop();
    m_okTimer.start();
}
