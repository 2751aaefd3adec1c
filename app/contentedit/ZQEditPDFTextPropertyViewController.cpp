/*
 * Fills the text editing panel from the selected areas or, with none selected, from the stored
 * text defaults, and sends changes the other way. A control's callback runs its work through
 * performGated, changes the view, writes the matching default and ends in finish, which in most
 * cases runs reloadData, so the fields show what the view reports and not what was typed. The
 * chosen preset is kept in selCustomFontType and falls back to Customize when another area becomes
 * current. Field texts and pressed items also serve as input: the modified mark and Redefine read
 * them back.
 */
#include "contentedit/ZQEditPDFTextPropertyViewController.h"

#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"
#include "contentedit/ZQAnalyticsManager.h"
#include "contentedit/ZQEditAreaValues.h"
#include "contentedit/ZQEditTextDefaults.h"
#include "editing/model/TPDFEditArea.h"
#include "menus/ComponentMenuitemProperty.h"
#include "platform/SettingsStore.h"
#include "pdfview/TPDFListView.h"
#include "preferences/UserDefaults.h"
#include "selects/ComponentSelectProperties.h"
#include "shell/ZQAppStringsAndEvents.h"

#include "controls/ComponentButton.h"
#include "tools/ZQLocalNumbers.h"

#include <algorithm>

namespace {

const QString kSizeUnit = QStringLiteral(" pt");
// Caps typed sizes only; the entries of the size menu end at 112.
constexpr double kMaximumFontSize = 288;

// These texts pair by index with presetIdentifiers(), so both must walk allValues() in the same
// order. Row 0 is Customize, rows 1 to 6 are H1 to B3.
QStringList presetItemTexts()
{
    QStringList texts;
    for (const QString& raw : ZQEditPDFTextFontTypeWrapper::allValues()) {
        // A table without the key gives the key back: English shows the preset's own name.
        const QString key = QStringLiteral("font ") + raw;
        const QString text = appLocalizedString(key);
        texts.append(text == key ? raw : text);
    }
    return texts;
}

// The settings keys serve as row identifiers, so a pick leads to its preset whatever language the
// texts are in. Each raw value has to be known to kEditPDFTextFontType, since the result of
// fromText is dereferenced directly.
QStringList presetIdentifiers()
{
    QStringList keys;
    for (const QString& raw : ZQEditPDFTextFontTypeWrapper::allValues())
        keys.append(settingsKey(*kEditPDFTextFontType.fromText(raw)));
    return keys;
}

// Tries the keys of H1 to B3 in turn, which needs those enum values to be consecutive. Customize's
// own key and an unknown identifier both end as Customize.
ZQEditPDFTextFontType typeForIdentifier(const QString& identifier)
{
    for (int type = int(ZQEditPDFTextFontType::h1Headline); type <= int(ZQEditPDFTextFontType::b3Description); ++type)
        if (identifier == settingsKey(ZQEditPDFTextFontType(type)))
            return ZQEditPDFTextFontType(type);
    return ZQEditPDFTextFontType::customize;
}

// Alignment numbers of the left, centre, right and justify items.
constexpr int64_t kItemAlignment[] = {0, 2, 1, 3};

bool pressed(const std::shared_ptr<ComponentCSelectorProperty>& item) { return item->state == ComponentState::pressed; }

// Changes the item's state only; callers follow it with reloadData() on the group that holds the
// item.
void setPressed(const std::shared_ptr<ComponentCSelectorProperty>& item, bool on)
{
    item->state = on ? ComponentState::pressed : ComponentState::normal;
}

// Used for showPalette() at construction and returned by paletteKey(), so both name the same
// palette.
const QString kPaletteKey = QStringLiteral("ZQ_Edit_Text_default_ColorsKey");

}  // namespace

// Builds the rows from top to bottom without reading the selection or the defaults, which is left
// to reloadData(). The selector items are made in the initialiser list because the groups in the
// body take them.
ZQEditPDFTextPropertyViewController::ZQEditPDFTextPropertyViewController(QWidget* parent)
    : ZQContentEditPanel(ZQRightPanelKind::editText, parent),
      familyNames(TPDFFont::familyNames()),
      fontStyle_boldItem(selectorItem(QStringLiteral("fontStyle_bold"))),
      fontStyle_ItalityItem(selectorItem(QStringLiteral("fontStyle_Itality"))),
      fontAlign_leftItem(selectorItem(QStringLiteral("fontAlign_left"))),
      fontAlign_centerItem(selectorItem(QStringLiteral("fontAlign_center"))),
      fontAlign_rightItem(selectorItem(QStringLiteral("fontAlign_right"))),
      fontAlign_justifyItem(selectorItem(QStringLiteral("fontAlign_justify")))
{
    fontLabel = addCaption(QStringLiteral("Font"));
    QWidget* presetRow = addRow();
    fontTitleSelect = addSelect(presetRow, false, QString(), std::nullopt, std::nullopt, presetItemTexts(), presetIdentifiers());
    fontTitleButton = addButton(presetRow, componentButtonType::textGray, ComponentSize::s, QStringLiteral("toolbar_more"),
                                std::nullopt, false, [this](ComponentButton*) { fontTitleButtonClicked(); });

    fontNameSelect = addSelect(addRow(), false, QString(), std::nullopt, std::nullopt, familyNames, familyNames);
    QWidget* styleRow = addRow();
    fontStyleSelect = addSelect(styleRow, false, QString(), std::nullopt, std::nullopt, {});
    // The text carries the unit and the identifier is the bare number, as in "12 pt" and "12".
    QStringList sizes, sizeIds;
    for (int size : {6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 40, 48, 64, 80, 96, 112}) {
        sizes.append(QString::number(size) + kSizeUnit);
        sizeIds.append(QString::number(size));
    }
    fontSizeSelect = addSelect(styleRow, true, QStringLiteral("12 pt"), kSizeUnit, QStringLiteral("0123456789"), sizes, sizeIds);

    QWidget* toggles = addRow();
    fontStyleGroup = new ComponentCSelectorGroup(toggles);
    // 36 pixels an item: 72 for the two here, 144 for the four alignment items below.
    fontStyleGroup->setFixedSize(72, 32);
    fontStyleGroup->delegate = this;
    fontStyleGroup->updateItemProperty({fontStyle_boldItem, fontStyle_ItalityItem});
    toggles->layout()->addWidget(fontStyleGroup);
    fontAlignmentGroup = new ComponentCSelectorGroup(toggles);
    fontAlignmentGroup->setFixedSize(144, 32);
    fontAlignmentGroup->delegate = this;
    fontAlignmentGroup->updateItemProperty({fontAlign_leftItem, fontAlign_centerItem, fontAlign_rightItem, fontAlign_justifyItem});
    toggles->layout()->addWidget(fontAlignmentGroup);
    // The cast needs addRow() to give its row a QBoxLayout. The stretch takes up the spare width
    // after the two groups.
    static_cast<QBoxLayout*>(toggles->layout())->addStretch();

    colorLabel = addCaption(QStringLiteral("Color"));
    colorGroup = new ComponentCColorGroup(this);
    colorGroup->setFixedHeight(32);
    colorGroup->delegate = this;
    m_column->addWidget(colorGroup);
    showPalette(colorGroup, kPaletteKey);
    addOpacityRow(&colorSlider, &colorOpacitySelect, QStringLiteral("100%"));
    buildAlignment();
    m_column->addStretch();
}

// --- refresh ---

void ZQEditPDFTextPropertyViewController::resetFontTitleToCustomize()
{
    // The button is disabled together with the move to row 0, because Redefine and Reset change
    // nothing for Customize.
    fontTitleSelect->selectItemAtIndex(0, false);
    fontTitleButton->properties()->isDisabled = true;
    fontTitleButton->reloadData();
    selCustomFontType = ZQEditPDFTextFontType::customize;
}

// Works in three steps: settle the current area, collect its values or the defaults into
// optionals, then write them to the controls. An empty optional means there is no single value to
// show; it ends as "-" in a field and as no pressed alignment item.
void ZQEditPDFTextPropertyViewController::reloadData()
{
    ZQRightSidePanel::reloadData();
    TPDFListView* view = pdfView;
    const TPDFEditAreaList areas = view ? view->selectedEditTextAreas() : TPDFEditAreaList{};
    if (areas.empty()) {
        // Only the change from a selection to none resets the preset. While nothing is selected, a
        // preset picked for the defaults thus survives the refresh that finish() runs right after
        // it.
        if (currentArea) {
            currentArea.reset();
            resetFontTitleToCustomize();
        }
        alignmentBGView->hide();
    } else {
        alignmentBGView->setVisible(areas.size() >= 2);
        // Passes false for exactly two areas and true for three or more.
        if (areas.size() >= 2)
            setMultipleSelection(areas.size() != 2);
        // The first selected area is the current one. As long as sameEditArea() finds it
        // unchanged, the chosen preset outlives the refresh after each edit; moving to another
        // area drops it.
        if (!currentArea || !sameEditArea(currentArea, areas.front())) {
            currentArea = areas.front();
            resetFontTitleToCustomize();
        }
    }

    std::optional<QString> family, style;
    std::optional<double> size, opacity;
    std::optional<int64_t> alignment;
    std::optional<QColor> color;
    bool bold = false, italic = false;
    // Reads the first area alone; the comparison of several areas further down clears the values
    // that differ.
    if (currentArea && view) {
        if (const auto font = view->editingSelectionCFontWithTextArea(currentArea)) {
            family = font->familyName();
            if (font->styleName() && !font->styleName()->isEmpty())
                style = font->styleName();
        }
        size = view->editingSelectionFontSizeByRangeEditArea(currentArea);
        bold = view->isBoldCurrentSelectionByRangeEditArea(currentArea);
        italic = view->isItalicCurrentSelectionByRangeEditArea(currentArea);
        alignment = view->currentSelectionAlignmentByRangeEditArea(currentArea);
        if (const auto colors = view->fontColors({currentArea}))
            color = colors->front();
        if (const auto values = view->opacities({currentArea}))
            opacity = std::clamp(values->front(), 0.0, 1.0);
    } else if (!currentArea) {
        // Without a view the area list is empty and currentArea has been cleared above, so the
        // defaults are shown in that case too.
        const ZQEditTextDefaults::Values defaults = ZQEditTextDefaults::read();
        family = defaults.family;
        style = defaults.style;
        size = defaults.size;
        bold = defaults.bold;
        italic = defaults.italic;
        alignment = defaults.alignment;
        color = defaults.color;
        opacity = defaults.opacity;
    }
    // Bold and italic have no mixed state: where areas differ they show as off, so the next click
    // turns them on for the selection. The other values are emptied instead.
    if (areas.size() >= 2) {
        if (textAreasDifferInFontFamily(areas, view))
            family.reset();
        if (textAreasDifferInFontStyle(areas, view))
            style.reset();
        if (textAreasDifferInFontSize(areas, view))
            size.reset();
        if (textAreasDifferInBold(areas, view))
            bold = false;
        if (textAreasDifferInItalic(areas, view))
            italic = false;
        if (textAreasDifferInAlignment(areas, view))
            alignment.reset();
        if (textAreasDifferInFontColor(areas, view))
            color.reset();
        if (editAreasDifferInOpacity(areas, view))
            opacity.reset();
    }

    if (selCustomFontType == ZQEditPDFTextFontType::customize)
        fontTitleSelect->selectItemAtIndex(0, false);
    const QString dash = QStringLiteral("-");
    fontNameSelect->properties()->text = family.value_or(dash);
    // The style list follows the family, so a mixed or missing family offers no styles. A missing
    // style empties the list again just below, even when the family is known.
    setItems(fontStyleSelect, family ? stylesOf(*family) : QStringList{}, family ? stylesOf(*family) : QStringList{});
    fontNameSelect->reloadData();
    if (!style)
        setItems(fontStyleSelect, {}, {});
    fontStyleSelect->properties()->text = style.value_or(dash);
    fontStyleSelect->reloadData();
    // A size of -1 is treated like a missing one.
    fontSizeSelect->properties()->text = !size || *size == -1 ? dash : localNumberText(*size, 0);
    fontSizeSelect->reloadData();
    setPressed(fontStyle_boldItem, bold);
    setPressed(fontStyle_ItalityItem, italic);
    fontStyleGroup->reloadData();
    // toggleStyle() negates these two, so they have to follow the shown state at each refresh.
    isBold = bold;
    isItality = italic;
    const std::shared_ptr<ComponentCSelectorProperty> alignmentItems[] = {fontAlign_leftItem, fontAlign_centerItem,
                                                                          fontAlign_rightItem, fontAlign_justifyItem};
    // Item i stands for kItemAlignment[i]: an alignment of 2 presses the second item, centre.
    // Without a value none is pressed.
    for (int i = 0; i < 4; ++i)
        setPressed(alignmentItems[i], alignment && *alignment == kItemAlignment[i]);
    fontAlignmentGroup->reloadData();
    showColor(colorGroup, color, false);
    // The slider cannot show "-" and rests at 0 when there is no single opacity. Its percent is a
    // fraction: 0.5 here gives 50 in the field beside it.
    colorSlider->properties()->percent = opacity.value_or(0);
    colorOpacitySelect->properties()->text = opacity ? localNumberText(*opacity * 100, 0) : dash;
    colorSlider->reloadData();
    colorOpacitySelect->reloadData();
    // Has to come last, because it compares the preset with the texts and states just written.
    updateFontTitleModifiedMark();
}

// Turns the pressed item back into an alignment number, the reverse of what reloadData() does with
// kItemAlignment. No pressed item gives 0, the same as left.
int64_t ZQEditPDFTextPropertyViewController::shownAlignment() const
{
    if (pressed(fontAlign_centerItem))
        return 2;
    if (pressed(fontAlign_rightItem))
        return 1;
    if (pressed(fontAlign_justifyItem))
        return 3;
    return 0;
}

// Puts "* " before the preset's name when the shown values depart from its record and takes it off
// when they agree again. Colour and opacity are not part of a preset, so they are not compared.
void ZQEditPDFTextPropertyViewController::updateFontTitleModifiedMark()
{
    const int index = fontTitleSelect->indexOfSelect();
    // Customize in row 0 is never marked. Commonly has no row, so a row's type is its index plus
    // one: row 1 is type 2, H1.
    if (index < 1 || index > 6)
        return;
    const auto preset = ZQEditPDFTextManager::manager().fontObject(ZQEditPDFTextFontType(index + 1));
    const QString family = fontNameSelect->properties()->text.value_or(QString());
    const QString style = fontStyleSelect->properties()->text.value_or(QString());
    // A field with no text at all counts as 12, while one showing "-" gives no number and so marks
    // the preset as changed.
    const std::optional<double> size =
        fontSizeSelect->properties()->text ? numberInText(*fontSizeSelect->properties()->text, kSizeUnit) : 12.0;
    const bool changed = family != preset->fontName || style != preset->fontStyle || !size || *size != preset->fontSize ||
                         pressed(fontStyle_boldItem) != preset->bold || pressed(fontStyle_ItalityItem) != preset->italic ||
                         shownAlignment() != preset->alignment;
    // The check for an existing mark keeps repeated refreshes from stacking them. "* H1 Headline"
    // loses two characters, the length of the mark, and reads "H1 Headline" again.
    QString title = fontTitleSelect->properties()->text.value_or(QString());
    const QString mark = QStringLiteral("* ");
    if (changed && !title.startsWith(mark))
        title.prepend(mark);
    else if (!changed && title.startsWith(mark))
        title.remove(0, 2);
    fontTitleSelect->properties()->text = title;
    fontTitleSelect->reloadData();
}

void ZQEditPDFTextPropertyViewController::updateFontTitleMenu()
{
    // Replacing the items calls for a new selection, and m_selectIdx holds the row last picked in
    // the menu. If the preset has fallen back to Customize since, the reloadData() at the end of
    // updateLanguageAndTheme() returns to row 0.
    setItems(fontTitleSelect, presetItemTexts(), presetIdentifiers());
    fontTitleSelect->selectItemAtIndex(m_selectIdx, false);
}

void ZQEditPDFTextPropertyViewController::updateUILanguage()
{
    updateFontTitleMenu();
    fontLabel->setText(appLocalizedString(QStringLiteral("Font")));
    colorLabel->setText(appLocalizedString(QStringLiteral("Color")));
}

// --- actions ---

void ZQEditPDFTextPropertyViewController::finish(bool refresh)
{
    // Callers finish only after changing the view, so this refresh reads the new values. The event
    // is tracked with or without a refresh.
    if (refresh)
        reloadData();
    ZQAnalyticsManager::manager().trackEditTextEvent();
}

// Without a view only the default changes, which lets the panel set the look of new text on its
// own. The other apply methods work the same way.
void ZQEditPDFTextPropertyViewController::applyFont(const TPDFFont& font)
{
    if (pdfView)
        pdfView->setSelectionFont(font);
    ZQEditTextDefaults::saveEditTextDefaultFont(font);
}

// Takes the size as it is: both callers have already refused values of 0 or less. The view gets it
// area by area, unlike the font, which is set in one call.
void ZQEditPDFTextPropertyViewController::applySize(double size)
{
    if (pdfView)
        for (const auto& area : pdfView->selectedEditTextAreas())
            pdfView->setEditingSelectionFontSize(size, area, false);
    ZQEditTextDefaults::write(ZQEditTextDefaults::kFontSizeKey, size);
}

// Expects a fraction from 0 to 1 and gives it to each of editingAreas(), not just to the selected
// ones.
void ZQEditPDFTextPropertyViewController::applyOpacity(double opacity)
{
    if (pdfView)
        for (const auto& area : pdfView->editingAreas())
            pdfView->setOpacityEditArea(area, opacity);
    ZQEditTextDefaults::write(ZQEditTextDefaults::kOpacityKey, opacity);
}

void ZQEditPDFTextPropertyViewController::componentSelectDidSelectWithView(ComponentSelect* select,
                                                                           std::shared_ptr<ComponentMenuitemProperty> item)
{
    performGated([this, select, item] {
        // With no item nothing is applied, but the refresh puts the current values back into the
        // fields.
        if (!item)
            return finish(true);
        const QString unit = select->properties()->textUnit.value_or(QString());
        if (select == fontTitleSelect) {
            // Remembered for updateFontTitleMenu(), which has to select the row again after
            // replacing the texts.
            m_selectIdx = fontTitleSelect->indexOfSelect();
            selCustomFontType = typeForIdentifier(item->identifier);
            fontTitleButton->properties()->isDisabled = selCustomFontType == ZQEditPDFTextFontType::customize;
            fontTitleButton->reloadData();
            applyFontPreset(selCustomFontType);
        } else if (select == fontNameSelect) {
            // The style shown so far may not exist in the new family, so the family's first style
            // is taken.
            applyFont(TPDFFont(item->text, stylesOf(item->text).front()));
        } else if (select == fontStyleSelect) {
            applyFont(TPDFFont(fontNameSelect->properties()->text.value_or(QStringLiteral("Helvetica")), item->text));
        } else if (select == fontSizeSelect) {
            if (const auto size = numberInText(item->text, unit); size && *size > 0)
                applySize(*size);
        } else if (select == colorOpacitySelect) {
            // A choice of 50 percent becomes an opacity of 0.5.
            if (const auto percent = numberInText(item->text, unit))
                applyOpacity(std::clamp(*percent / 100, 0.0, 1.0));
        }
        finish(true);
    });
}

void ZQEditPDFTextPropertyViewController::componentSelectTextDidEndEditing(ComponentSelect* select)
{
    performGated([this, select] {
        const std::optional<QString> text = select->properties()->text;
        const QString unit = select->properties()->textUnit.value_or(QString());
        // A text that is no number, or a size of 0, is refused: the refresh shows the value again.
        const std::optional<double> number = text ? numberInText(*text, unit) : std::nullopt;
        // Typed values are limited rather than refused when too large: a size of 500 becomes 288,
        // and 150 percent becomes an opacity of 1.
        if (number && select == fontSizeSelect && *number > 0)
            applySize(std::min(*number, kMaximumFontSize));
        else if (number && select == colorOpacitySelect)
            applyOpacity(std::clamp(*number / 100, 0.0, 1.0));
        finish(true);
    });
}

void ZQEditPDFTextPropertyViewController::componentSliderDidUpdate(ComponentSlider* slider)
{
    performGated([this, slider] {
        // The slider's percent is already a fraction, so it is not divided by 100 as the typed
        // value is.
        applyOpacity(slider->properties()->percent);
        finish(true);
    });
}

QString ZQEditPDFTextPropertyViewController::paletteKey(ComponentCColorGroup* group) const
{
    return group == colorGroup ? kPaletteKey : QString();
}

void ZQEditPDFTextPropertyViewController::chooseColor(const std::optional<QColor>& color)
{
    performGated([this, color] { applyColor(colorGroup, color, true); });
}

// An empty colour is passed on to the view but not stored, so the default keeps its last colour.
// It finishes without a refresh, whatever the last argument says.
void ZQEditPDFTextPropertyViewController::applyColor(ComponentCColorGroup*, const std::optional<QColor>& color, bool)
{
    if (pdfView)
        pdfView->setSelectionFontColor(color);
    if (color)
        setUserDefaultsColor(*color, ZQEditTextDefaults::kColorKey);
    finish(false);
}

void ZQEditPDFTextPropertyViewController::componentCSelectorGroupDidChoose(ComponentCSelectorGroup*,
                                                                           ComponentCSelectorItem* item)
{
    if (item && item->properties())
        toggleStyle(item->properties()->identifier);
}

void ZQEditPDFTextPropertyViewController::fontTitleButtonClicked()
{
    // The identifiers stay untranslated, so presetMenuChoice() can compare them in any language.
    showMenu(fontTitleGroup, fontTitleButton,
             {appLocalizedString(QStringLiteral("Redefine")), appLocalizedString(QStringLiteral("Reset"))},
             {QStringLiteral("Redefine"), QStringLiteral("Reset")});
}

void ZQEditPDFTextPropertyViewController::menuChoice(ComponentGroup* group, const QString& identifier)
{
    if (group == fontTitleGroup)
        presetMenuChoice(identifier);
}

// Bold and italic are flipped from isBold and isItality, the state at the last refresh, and not
// from the clicked item. An alignment is set outright, so choosing the pressed one again just
// writes the same value.
void ZQEditPDFTextPropertyViewController::toggleStyle(const QString& identifier)
{
    performGated([this, identifier] {
        // Must keep the order of kItemAlignment: "fontAlign_right" has index 2 and so gives
        // alignment 1.
        static const QStringList kAlignments{"fontAlign_left", "fontAlign_center", "fontAlign_right", "fontAlign_justify"};
        if (identifier == QLatin1String("fontStyle_bold")) {
            if (pdfView)
                pdfView->setSelectionBold(!isBold);
            ZQEditTextDefaults::write(ZQEditTextDefaults::kBoldKey, !isBold);
        } else if (identifier == QLatin1String("fontStyle_Itality")) {
            if (pdfView)
                pdfView->setSelectionItalic(!isItality);
            ZQEditTextDefaults::write(ZQEditTextDefaults::kItalicKey, !isItality);
        } else if (const qsizetype index = kAlignments.indexOf(identifier); index >= 0) {
            if (pdfView)
                pdfView->setSelectionAlignment(kItemAlignment[index]);
            // The cast picks a type QVariant has a constructor for; int64_t is plain long on some
            // platforms.
            ZQEditTextDefaults::write(ZQEditTextDefaults::kAlignmentKey, qlonglong(kItemAlignment[index]));
        }
        finish(true);
    });
}


void ZQEditPDFTextPropertyViewController::presetMenuChoice(const QString& identifier)
{
    performGated([this, identifier] {
        if (identifier == QLatin1String("Redefine")) {
            // The refresh at the end compares against the new record, so the mark goes when the
            // shown values match it.
            redefineFontPreset();
        } else if (identifier == QLatin1String("Reset") && selCustomFontType != ZQEditPDFTextFontType::customize) {
            // The record has to be reset first, because applyFontPreset() reads the preset back
            // through fontObject().
            ZQEditPDFTextManager::manager().resetFontObject(selCustomFontType);
            applyFontPreset(selCustomFontType);
        }
        finish(true);
    });
}

void ZQEditPDFTextPropertyViewController::applyFontPreset(ZQEditPDFTextFontType type)
{
    applyFontPreset(pdfView, type);
}

// Uses nothing of the panel, so it can serve a view without one. Customize returns at once and
// leaves both text and defaults alone; for the other presets colour and opacity stay as they are.
void ZQEditPDFTextPropertyViewController::applyFontPreset(TPDFListView* view, ZQEditPDFTextFontType type)
{
    if (type == ZQEditPDFTextFontType::customize)
        return;
    const auto preset = ZQEditPDFTextManager::manager().fontObject(type);
    const TPDFFont font(preset->fontName, preset->fontStyle);
    if (view) {
        view->setSelectionFont(font);
        for (const auto& area : view->selectedEditTextAreas())
            view->setEditingSelectionFontSize(preset->fontSize, area, false);
        view->setSelectionBold(preset->bold);
        view->setSelectionItalic(preset->italic);
        view->setSelectionAlignment(preset->alignment);
    }
    // Written with or without a view. These are the keys reloadData() reads when nothing is
    // selected, so the panel then shows the preset's values.
    ZQEditTextDefaults::saveEditTextDefaultFont(font);
    ZQEditTextDefaults::write(ZQEditTextDefaults::kFontSizeKey, preset->fontSize);
    ZQEditTextDefaults::write(ZQEditTextDefaults::kBoldKey, preset->bold);
    ZQEditTextDefaults::write(ZQEditTextDefaults::kItalicKey, preset->italic);
    ZQEditTextDefaults::write(ZQEditTextDefaults::kAlignmentKey, qlonglong(preset->alignment));
}

// Takes the values from the controls and not from the view, so the record matches what the user
// sees, rounded size included.
void ZQEditPDFTextPropertyViewController::redefineFontPreset()
{
    if (selCustomFontType == ZQEditPDFTextFontType::customize)
        return;
    const std::optional<QString> sizeText = fontSizeSelect->properties()->text;
    const std::optional<double> size = sizeText ? numberInText(*sizeText, kSizeUnit) : 12.0;
    // A size field showing "-" (mixed sizes) keeps the preset's own size.
    const double kept = size.value_or(ZQEditPDFTextManager::manager().fontObject(selCustomFontType)->fontSize);
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // Replaces the whole record. A key left out would later read as a plain default and not as the
    // preset's built-in value, so all six values are written together.
    store.setValue(settingsKey(selCustomFontType),
                   ZQEditPDFTextManager::recordOf(fontNameSelect->properties()->text.value_or(QString()),
                                                  fontStyleSelect->properties()->text.value_or(QString()), kept,
                                                  shownAlignment(), pressed(fontStyle_boldItem),
                                                  pressed(fontStyle_ItalityItem)));
    store.synchronize();
}
