/*
 * Resolves a palette key to a list of colours in two steps: the key table names a built-in
 * palette, and the palette table holds its colour texts. Reading prefers the list in the settings
 * store and falls back to the built-in one; writing turns colours into texts and synchronises the
 * store at once. The manager object holds no colours itself, so every read goes back to the store.
 * The property getters and setters of the class end up in the same read and write methods.
 */
#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"

#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "tools/ZQColorText.h"

#include <QHash>

#include <vector>

namespace {

using M = ZQAnnotationPropertiesColorManager;

// "-" stands for transparent black (#000000 at alpha 0), the clear colour.
const QHash<QString, QStringList>& builtIn()
{
    // Several keys share one palette, so editing an entry here changes the defaults of all of
    // them: "Markup" serves underline, wavy line, strike-through and more. Lists already stored by
    // users are not affected. The lengths may differ, as "Other" has four colours where the rest
    // have five.
    static const QHash<QString, QStringList> palettes = {
        {"Highlight", {"#FFE500", "#FF7E7E", "#3EEDB0", "#6DD3FF", "#A37EFF"}},
        {"Note", {"#FF7E7E", "#FFCB11", "#3EEDB0", "#6DD3FF", "#A37EFF"}},
        {"Markup", {"#FC1F1F", "#FF9000", "#00E192", "#00AFF9", "#692CFF"}},
        {"Outline", {"#FC1F1F", "#FF9000", "#00E192", "#00AFF9", "#000000"}},
        {"Shape fill", {"-", "#FC1F1F", "#FF9000", "#00E192", "#000000"}},
        {"Ink", {"#FC1F1F", "#FF9000", "#00E192", "#00AFF9", "#252629"}},
        {"Text", {"#000000", "#FC1F1F", "#FF9000", "#00E192", "#00AFF9"}},
        {"Text fill", {"-", "#FFADAD", "#FFD59F", "#9EF6D7", "#92DEFF"}},
        {"Other", {"#FFFE54", "#EA3323", "#EF8633", "#75FA4C"}},
        {"Anchored note", {"#FFD573", "#F859C8", "#1AD598", "#68ACF8", "#9462FF"}},
        {"Form text", {"#000000", "#0673ED", "#FC1F1F", "#FF9000", "#692CFF"}},
        {"Form border", {"-", "#000000", "#FC1F1F", "#00AFF9", "#692CFF"}},
        {"Form fill", {"-", "#FFFFFF", "#FFADAD", "#92DEFF", "#B799FF"}},
        {"Date text", {"#000000", "#0673ED", "#FB1F1E", "#FF9000", "#692CFF"}},
        {"Date fill", {"-", "#FFFFFF", "#D3F2FF", "#FFDEDE", "#EBEBEB"}},
        {"Dark", {"#000000", "#0773ED", "#FC1F1F", "#FF9000", "#692CFF"}},
        {"Measure fill", {"-", "#D3F2FF", "#FFDEDE", "#FFF4CC", "#E5DBFF"}},
        {"Background", {"#F7F7F7", "#FFDEDE", "#D3F2FF", "#DDFCF1", "#FFF4CC"}},
        {"Watermark", {"#CDCDCD", "#FFADAD", "#92DEFF", "#ABF7DC", "#FFDD63"}},
    };
    return palettes;
}

// Each palette key and its built-in palette, in the order of the properties.
const std::vector<std::pair<QString, QString>>& keyTable()
{
    // The second text must match a palette name above letter for letter; a misspelt one raises no
    // error and simply yields an empty default palette.
    static const std::vector<std::pair<QString, QString>> keys = {
        {M::markHighlightColorsKey, "Highlight"},
        {M::markHighlight_Underline_ColorsKey, "Markup"},
        {M::markHighlight_Wavyline_ColorsKey, "Markup"},
        {M::markHighlight_StrikeThrough_ColorsKey, "Markup"},
        {M::markOtherColorsKey, "Markup"},
        {M::noteColorsKey, "Note"},
        {M::rectangle_ColorsKey, "Outline"},
        {M::rectangle_Fill_ColorsKey, "Shape fill"},
        {M::circle_ColorsKey, "Outline"},
        {M::circle_Fill_ColorsKey, "Shape fill"},
        {M::lineColorsKey, "Outline"},
        {M::arrowColorsKey, "Outline"},
        {M::inkColorsKey, "Ink"},
        {M::freeTextColorsKey, "Text"},
        {M::freeText_BorderColorsKey, "Text"},
        {M::freeText_FillColorsKey, "Text fill"},
        {M::measureFontColorsKey, "Dark"},
        {M::measure_Border_ColorsKey, "Dark"},
        {M::measure_Fill_ColorsKey, "Measure fill"},
        {M::form_Text_Font_ColorsKey, "Form text"},
        {M::form_Text_BorderColorsKey, "Form border"},
        {M::form_Text_Fill_ColorsKey, "Form fill"},
        {M::form_Check_Font_ColorsKey, "Form text"},
        {M::form_Check_BorderColorsKey, "Form border"},
        {M::form_Check_Fill_ColorsKey, "Form fill"},
        {M::form_Radio_Font_ColorsKey, "Form text"},
        {M::form_Radio_BorderColorsKey, "Form border"},
        {M::form_Radio_Fill_ColorsKey, "Form fill"},
        {M::form_Button_Font_ColorsKey, "Form text"},
        {M::form_Button_BorderColorsKey, "Form border"},
        {M::form_Button_Fill_ColorsKey, "Form fill"},
        {M::form_ChoiceList_Font_ColorsKey, "Form text"},
        {M::form_ChoiceList_BorderColorsKey, "Form border"},
        {M::form_ChoiceList_Fill_ColorsKey, "Form fill"},
        {M::form_Dropdown_Font_ColorsKey, "Form text"},
        {M::form_Dropdown_BorderColorsKey, "Form border"},
        {M::form_Dropdown_Fill_ColorsKey, "Form fill"},
        {M::fill_tickColorsKey, "Text"},
        {M::selfSign_Date_ColorsKey, "Date text"},
        {M::selfSign_Date_Fill_ColorsKey, "Date fill"},
        {M::createSignDrawColorsKey, "Dark"},
        {M::backgroundColorsKey, "Background"},
        {M::watermark_ColorsKey, "Watermark"},
        {M::edit_Text_ColorsKey, "Dark"},
        {M::otherColorsKey, "Other"},
        {M::pptColorsKey, "Markup"},
        {M::linkAppearanceColorsKey, "Dark"},
        {M::anchoredNoteColorsKey, "Anchored note"},
    };
    return keys;
}

// A linear search that returns the first match. An unlisted key gives an empty name, which callers
// take as "no palette".
QString paletteOf(const QString& key)
{
    for (const auto& [paletteKey, palette] : keyTable())
        if (paletteKey == key)
            return palette;
    return {};
}

}  // namespace

ZQAnnotationPropertiesColorManager& ZQAnnotationPropertiesColorManager::manager()
{
    // Created on the first call and shared by all callers from then on.
    static ZQAnnotationPropertiesColorManager shared;
    return shared;
}

// Follows the table order and includes the anchored-note and link-appearance keys, which
// updateDefaultColors ignores; a loop that stores through that method therefore skips those two.
QStringList ZQAnnotationPropertiesColorManager::paletteKeys()
{
    QStringList keys;
    for (const auto& entry : keyTable())
        keys.append(entry.first);
    return keys;
}

QList<QColor> ZQAnnotationPropertiesColorManager::defaultColorsWithKey(const QString& key) const
{
    QList<QColor> colors;
    // An unlisted key has no palette name, so the lookup yields an empty list and the loop does
    // not run.
    for (const QString& text : builtIn().value(paletteOf(key)))
        colors.append(text == QLatin1String("-") ? QColor(0, 0, 0, 0) : ZQColorText::zq_color(text, 1.0f));
    return colors;
}

void ZQAnnotationPropertiesColorManager::updateDefaultColors(const QList<QColor>& colors, const QString& key) const
{
    // This check exists only here. The property setters call saveColors directly, so the
    // link-appearance palette can still be stored through its own setter.
    if (paletteOf(key).isEmpty() || key == anchoredNoteColorsKey || key == linkAppearanceColorsKey)
        return;
    saveColors(colors, key);
}

QList<QColor> ZQAnnotationPropertiesColorManager::storedColors(const QString& key) const
{
    // Three outcomes: a list made only of texts is returned as it stands, even when empty; a list
    // with any other kind of item is dropped as a whole; no list at all leads to the built-in
    // palette.
    if (userDefaultsHasArray(key)) {
        const QVariantList stored = userDefaultsArray(key);
        QList<QColor> colors;
        bool allText = true;
        for (const QVariant& item : stored) {
            // One foreign item rejects everything read so far, so a caller never gets a palette
            // cut short at that item.
            if (item.typeId() != QMetaType::QString) {
                allText = false;
                break;
            }
            colors.append(ZQColorText::zq_color(item.toString(), 1.0f));
        }
        if (allText)
            return colors;
    }
    // Goes through the virtual method, so a subclass that overrides the defaults also changes this
    // fallback.
    return defaultColorsWithKey(key);
}

// Invalid colours are left out, which shortens the list and shifts later positions: five colours
// with an invalid second one are stored as four. The clear colour is valid and is kept. The key is
// not checked against the table.
void ZQAnnotationPropertiesColorManager::saveColors(const QList<QColor>& colors, const QString& key) const
{
    QVariantList texts;
    for (const QColor& color : colors)
        if (color.isValid())
            texts.append(ZQColorText::toHexString(color, true));
    setUserDefaultsArray(texts, key);
    orlo::SettingsStore::standard().synchronize();
}
