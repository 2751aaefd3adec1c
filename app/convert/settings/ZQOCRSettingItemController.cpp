/*
 * Runs the OCR options block of a conversion panel: it turns a list of language entries into menu
 * entries, lays out the controls and records the user's choices in a shared model. The base class
 * keeps the language list, its display names and the chosen codes; the derived class adds the
 * controls, built on the first call of view(). User actions arrive through the switch and check
 * box targets and the select's delegate methods, which write the model before they tell the owner.
 * The chosen codes live both in selectedLanguageCodes and in the model, so a change to one must be
 * made to the other.
 */
#include "convert/settings/ZQOCRSettingItemController.h"

#include "ocr/engine/ZQOCRLanguages.h"
#include "ocr/panels/ZQOCRComponents.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"

#include "controls/ComponentCheckBox.h"
#include "controls/ComponentSwitch.h"
#include "inputs/ComponentInputProperty.h"

#include <QGridLayout>
#include <QLabel>

using namespace ZQOCRComponents;

namespace {

// An entry without a code gives an empty string, which the selection handler treats as no choice.
QString codeOf(const QVariantMap& entry)
{
    return entry.value(ZQGOCRLanguageCodeKey).toString();
}

}  // namespace

// A null model is replaced by a fresh default one, so the other methods use m_model without a
// check. The chosen codes start from those the model already holds.
ZQOCRLanguageItemController::ZQOCRLanguageItemController(std::shared_ptr<ZQOCRLanguageModel> model,
                                                         const QList<QVariantMap>& languages, bool isMultiSelect,
                                                         QObject* parent)
    : QObject(parent), m_model(model ? std::move(model) : std::make_shared<ZQOCRLanguageModel>())
{
    storeLanguages(languages, isMultiSelect);
    selectedLanguageCodes = m_model->languageCodes;
}

void ZQOCRLanguageItemController::storeLanguages(const QList<QVariantMap>& languages, bool isMultiSelect)
{
    m_languages = languages;
    m_isMultiSelect = isMultiSelect;
    // The names are translated here and cached, so a change of the interface language has to store
    // the list again.
    m_languageNames = languageDisplayNames(languages);
}

QStringList ZQOCRLanguageItemController::languageDisplayNames(const QList<QVariantMap>& languages)
{
    QStringList names;
    for (const QVariantMap& entry : languages) {
        const QString english = entry.value(ZQGOCRLanguageStringKey).toString();
        const QString local = entry.value(ZQGOCRLanguageLocalStringKey).toString();
        if (!english.isEmpty() && !local.isEmpty())
            names << appLocalizedString(english) + QStringLiteral(" - ") + local;
    }
    return names;
}

MenuItems ZQOCRLanguageItemController::languageMenuItems(const QString& searchText) const
{
    MenuItems items;
    for (const QVariantMap& entry : m_languages) {
        // The name is computed per entry, so an entry without both names cannot shift the codes.
        const QString name = languageDisplayNames({entry}).value(0);
        // Only the name is lowered here, so the search text must already be in lower case. Both
        // halves of the name count: "ger" and "deu" each find "German - Deutsch".
        if (name.isEmpty() || (!searchText.isEmpty() && !name.toLower().contains(searchText)))
            continue;
        const QString code = codeOf(entry);
        // The mark comes from the chosen codes and not from the previous menu entries, so a choice
        // survives filtering and rebuilding the list.
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, m_isMultiSelect,
                                                                 selectedLanguageCodes.contains(code), false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, name, code, QVariant()));
    }
    return items;
}

ZQOCRSettingItemController::ZQOCRSettingItemController(std::shared_ptr<ZQOCRLanguageModel> model,
                                                       const QList<QVariantMap>& languages, bool isMultiSelect,
                                                       QObject* parent)
    : ZQOCRLanguageItemController(std::move(model), languages, isMultiSelect, parent)
{
}

ZQOCRSettingItemController::~ZQOCRSettingItemController()
{
    // The view is made without a parent, but a parent given to it later may destroy it first. The
    // QPointer is then null and the delete does nothing.
    delete m_view.data();
}

// Builds the controls on first use. The accessors for the switches, boxes and select return null
// until this has run.
QWidget* ZQOCRSettingItemController::view()
{
    if (!m_view)
        build();
    return m_view;
}

void ZQOCRSettingItemController::build()
{
    // m_view must be set before the rest of the build: methods called further down call view()
    // themselves and would otherwise start building again.
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("ocrSettingItem"));
    auto* grid = new QGridLayout(m_view);
    grid->setContentsMargins(0, 10, 0, 8);
    grid->setVerticalSpacing(8);
    m_titleLabel = label(m_view, QStringLiteral("mac/body-s-medium"));
    m_ocrSwitch = switchControl(m_view, m_model->allowOCR);
    m_ocrSwitch->setObjectName(QStringLiteral("ocrSwitch"));
    m_autoLabel = label(m_view, QStringLiteral("mac/body-m-regular"));
    m_autoSwitch = switchControl(m_view, m_model->autoDetect);
    m_autoSwitch->setObjectName(QStringLiteral("autoSwitch"));
    m_languageSelect = select(m_view, this, true, false);
    m_languageSelect->setObjectName(QStringLiteral("languageSelect"));
    m_languageSelect->properties()->isDisabled = true;
    m_extractText = checkBox(m_view, ComponentSize::s, m_model->extractText);
    m_onlyScanPage = checkBox(m_view, ComponentSize::s, m_model->onlyScanedPage);
    grid->addWidget(m_titleLabel, 0, 0);
    grid->addWidget(m_ocrSwitch, 0, 1, Qt::AlignRight);
    grid->addWidget(m_autoLabel, 1, 0);
    grid->addWidget(m_autoSwitch, 1, 1, Qt::AlignRight);
    grid->addWidget(m_languageSelect, 2, 0, 1, 2);
    grid->addWidget(m_extractText, 3, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(m_onlyScanPage, 4, 0, 1, 2, Qt::AlignLeft);
    // The empty row 5 takes up spare height, which keeps the rows above it together at the top.
    grid->setRowStretch(5, 1);

    m_ocrSwitch->setTarget(this, [this](ComponentSwitch*) { ocrSwitchClick(); });
    m_autoSwitch->setTarget(this, [this](ComponentSwitch*) { autoSwitchAction(); });
    m_extractText->setTarget(this, [this](ComponentCheckBox*) { extractTextAction(); });
    m_onlyScanPage->setTarget(this, [this](ComponentCheckBox*) { onlyScanPageAction(); });

    applySelectMode();
    m_languageSelect->updateMenuItemsArr(languageMenuItems(QString()));
    installSearchRow();
    if (const auto empty = ComponentLibrary::shared()->image(QStringLiteral("tools_lanuage_search_empty")))
        m_languageSelect->updateEmptyIcon(*empty);
    m_languageSelect->emptyViewHeight = 220;
    m_languageSelect->reloadData();
    updateUILanguage();
    updateTextColors();
    m_hooks.observe(this, [this] { updateTextColors(); }, [this] { updateUILanguage(); });
    // A model that starts on automatic detection starts with no language chosen.
    autoSwitchAction();
}

// Needs the select to exist and the list to be stored already, as it reads the stored selection
// mode. The select can be used only while the block is enabled and the model is not on automatic
// detection.
void ZQOCRSettingItemController::applySelectMode()
{
    auto properties = m_languageSelect->properties();
    properties->type = isMultiSelect() ? ComponentSelectType::multiple : ComponentSelectType::single;
    properties->isDisabled = !m_enabled || m_model->autoDetect;
    // Several languages: the list stays open while choosing and keeps the marks.
    m_languageSelect->isGroupItemKeepState = isMultiSelect();
    m_languageSelect->clickedAutoHide = !isMultiSelect();
}

void ZQOCRSettingItemController::installSearchRow()
{
    m_searchP = ZQOCRComponents::searchRow();
    m_languageSelect->updateTopMenuitemProperty(m_searchP);
    m_languageSelect->updateEmpytString(appLocalizedString(QStringLiteral("No matching language found")));
}

// Changes visibility only, not the switch or the model. The two optional boxes also need their
// show flags, so a flag set later takes effect at the next call.
void ZQOCRSettingItemController::setOCRSwitchOn(bool on)
{
    view();
    m_autoLabel->setVisible(on);
    m_autoSwitch->setVisible(on);
    m_languageSelect->setVisible(on);
    m_extractText->setVisible(on && showExtractText);
    m_onlyScanPage->setVisible(on && showOnlyScanPage);
}

void ZQOCRSettingItemController::setControlsEnabled(bool enabled)
{
    view();
    // Remembered so that a later change of the automatic switch cannot enable the language select
    // in a disabled block.
    m_enabled = enabled;
    for (ComponentSwitch* each : {m_ocrSwitch, m_autoSwitch}) {
        each->properties()->isDisabled = !enabled;
        each->reloadData();
    }
    if (showExtractText)
        setDisabled(m_extractText, !enabled);
    if (showOnlyScanPage)
        setDisabled(m_onlyScanPage, !enabled);
    // Enabling the block does not by itself free the select: with automatic detection on it stays
    // disabled.
    setDisabled(m_languageSelect, !enabled || m_autoSwitch->properties()->open);
    updateSelectedLanguagesText();
}

void ZQOCRSettingItemController::setLanguages(const QList<QVariantMap>& languages, bool isMultiSelect)
{
    view();
    storeLanguages(languages, isMultiSelect);
    // Cleared before the menu entries are made, so the new list starts with no marks. The model
    // and the owner then receive the empty choice as well.
    selectedLanguageCodes.clear();
    applySelectMode();
    m_languageSelect->updateMenuItemsArr(languageMenuItems(QString()));
    m_languageSelect->reloadData();
    m_model->languageCodes = selectedLanguageCodes;
    updateSelectedLanguagesText();
    if (languagesDidChange)
        languagesDidChange(selectedLanguageCodes);
}

// Walks the language list, not the chosen codes, so the names follow list order. With a list of
// English, French, German and German chosen before English, the text is "English,German". A chosen
// code that is not in the list adds no name.
void ZQOCRSettingItemController::updateSelectedLanguagesText()
{
    view();
    QStringList names;
    for (const QVariantMap& entry : languages()) {
        // Stops once there is a name for each chosen code; with nothing chosen it stops at once
        // and the text is empty.
        if (names.size() >= selectedLanguageCodes.size())
            break;
        if (selectedLanguageCodes.contains(codeOf(entry)))
            names << appLocalizedString(entry.value(ZQGOCRLanguageStringKey).toString());
    }
    m_selectedText = names.join(QLatin1Char(','));
    m_languageSelect->updateSelectionItemsArr({}, QString());
    m_languageSelect->resetText(m_selectedText);
    m_languageSelect->properties()->text = m_selectedText;
    m_languageSelect->setToolTip(m_selectedText);
}

void ZQOCRSettingItemController::updateTextColors()
{
    if (!m_view)
        return;
    colourLabel(m_titleLabel, QStringLiteral("colorText/2"));
    colourLabel(m_autoLabel, QStringLiteral("comp-form/colorText-label"));
}

void ZQOCRSettingItemController::updateUILanguage()
{
    // Storing the same list again translates the display names anew. It comes before the view
    // check so that the names are current even when no controls exist yet.
    storeLanguages(languages(), isMultiSelect());
    if (!m_view)
        return;
    m_titleLabel->setText(appLocalizedString(QStringLiteral("OCR language recognition")));
    m_autoLabel->setText(appLocalizedString(QStringLiteral("Auto")));
    const QStringList& names = languageNames();
    const MenuItems& items = m_languageSelect->menuitemPropertys;
    // The list may be filtered: each entry takes the new name of its own code.
    for (const auto& item : items)
        for (qsizetype i = 0; i < languages().size() && i < names.size(); ++i)
            if (codeOf(languages().at(i)) == item->identifier)
                item->text = names.at(i);
    if (m_searchP && m_searchP->searchProperty)
        m_searchP->searchProperty->placeholder = appLocalizedString(QStringLiteral("Search"));
    m_languageSelect->updateEmpytString(appLocalizedString(QStringLiteral("No matching language found")));
    m_languageSelect->properties()->placeholder = appLocalizedString(QStringLiteral("Select language"));
    m_languageSelect->reloadData();
    updateSelectedLanguagesText();
    setText(m_extractText, appLocalizedString(QStringLiteral("Extract text content")));
    setText(m_onlyScanPage, appLocalizedString(QStringLiteral("Only Scanned Pages")));
}

// Reads the state from the switch, so the controls must have been built. The model is written
// before the callback, and an owner that reads it there sees the new value.
void ZQOCRSettingItemController::ocrSwitchClick()
{
    const bool on = m_ocrSwitch->properties()->open;
    m_model->allowOCR = on;
    if (on)
        ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Subtbr"), QStringLiteral("Convert"),
                                                         QStringLiteral("Convert_ToOfficeOCR"), 2);
    setOCRSwitchOn(on);
    if (ocrSwitchCallback)
        ocrSwitchCallback(on);
}

void ZQOCRSettingItemController::autoSwitchAction()
{
    const bool on = m_autoSwitch->properties()->open;
    m_model->autoDetect = on;
    // Automatic detection and chosen languages exclude each other: turning it on drops the codes,
    // the marks and the model's copy, and reports an empty list before autoSwitchCallback runs.
    // Turning it off does not bring the earlier choice back.
    if (on) {
        selectedLanguageCodes.clear();
        for (const auto& item : m_languageSelect->menuitemPropertys)
            item->itemSelected = false;
        m_model->languageCodes.clear();
        if (languagesDidChange)
            languagesDidChange({});
    }
    setDisabled(m_languageSelect, !m_enabled || on);
    updateSelectedLanguagesText();
    if (autoSwitchCallback)
        autoSwitchCallback(on);
}

void ZQOCRSettingItemController::extractTextAction()
{
    m_model->extractText = isTicked(m_extractText);
    if (extractTextCallback)
        extractTextCallback(m_model->extractText);
}

// Unlike the extract box, this one has no callback; the owner finds the value in the model.
void ZQOCRSettingItemController::onlyScanPageAction()
{
    m_model->onlyScanedPage = isTicked(m_onlyScanPage);
}

void ZQOCRSettingItemController::componentSelectDidSelectWithView(ComponentSelect* select,
                                                                  std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (select != m_languageSelect)
        return;
    const QString code = item ? item->identifier : QString();
    if (!code.isEmpty()) {
        // Single choice replaces the code, so picking the same language again keeps it. Multiple
        // choice toggles: with A and B chosen, picking A leaves B, and picking A again gives B, A.
        if (!isMultiSelect())
            selectedLanguageCodes = {code};
        else if (selectedLanguageCodes.contains(code))
            selectedLanguageCodes.removeOne(code);
        else
            selectedLanguageCodes << code;
        m_model->languageCodes = selectedLanguageCodes;
        for (const auto& entry : m_languageSelect->menuitemPropertys)
            entry->itemSelected = selectedLanguageCodes.contains(entry->identifier);
        if (languagesDidChange)
            languagesDidChange(selectedLanguageCodes);
    }
    // An empty code leaves the choice as it was, yet with multiple choice the shown text is still
    // written again from the codes.
    if (isMultiSelect() || !code.isEmpty())
        updateSelectedLanguagesText();
}

void ZQOCRSettingItemController::componentSelectSearchInputDidChangedWithView(ComponentSelect* select,
                                                                              std::shared_ptr<ComponentInputProperty> search)
{
    if (select != m_languageSelect)
        return;
    // Lowered here because languageMenuItems() compares the text as given. A missing search
    // property counts as empty text and shows the whole list.
    const QString text = search ? search->text.toLower() : QString();
    m_languageSelect->refreshMenuItemsArrInVisible(languageMenuItems(text));
}

void ZQOCRSettingItemController::componentSelectDidGroupViewDismissWithView(ComponentSelect* select)
{
    if (select != m_languageSelect)
        return;
    // The next opening starts with an empty search row and the whole list.
    installSearchRow();
    m_languageSelect->updateMenuItemsArr(languageMenuItems(QString()));
}
