/*
 * Loads and stores the look of new text one key at a time, so a missing value falls back on its
 * own without affecting the others, and each write is synchronised at once.
 */
#include "contentedit/ZQEditTextDefaults.h"

#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"

namespace ZQEditTextDefaults {

Values read()
{
    Values values;
    // Family, style and size fall back to what Values was built with, here 14 for the size.
    values.family = userDefaultsString(kFontNameKey).value_or(values.family);
    values.style = userDefaultsString(kFontStyleKey).value_or(values.style);
    values.size = userDefaultsCGFloat(kFontSizeKey).value_or(values.size);
    values.bold = userDefaultsBool(kBoldKey).value_or(false);
    values.italic = userDefaultsBool(kItalicKey).value_or(false);
    values.alignment = userDefaultsInt(kAlignmentKey).value_or(0);
    values.color = userDefaultsColor(kColorKey).value_or(QColor(Qt::black));
    values.opacity = userDefaultsCGFloat(kOpacityKey).value_or(1);
    return values;
}

void write(const QString& key, const QVariant& value)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(key, value);
    store.synchronize();
}

void saveEditTextDefaultFont(const TPDFFont& font)
{
    write(kFontNameKey, font.familyName().value_or(QString()));
    // A font without a style name leaves the previously stored style in place.
    if (font.styleName())
        write(kFontStyleKey, *font.styleName());
}

}  // namespace ZQEditTextDefaults
