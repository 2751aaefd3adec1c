#include "toolbar/ZQViewModeThemes.h"

#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"
#include "tools/ZQColorText.h"

namespace ZQViewModeThemes {

QList<QColor> defaultThemes()
{
    return {QColor(Qt::white), QColor(245, 237, 203), QColor(201, 228, 198), QColor(Qt::black)};
}

QList<QColor> load()
{
    QList<QColor> themes;
    for (const QVariant& entry : userDefaultsArray(kThemesKey)) {
        const QString text = entry.toString().trimmed();
        if (entry.typeId() != QMetaType::QString || text.isEmpty())
            continue;
        themes << ZQColorText::zq_color(text, 1.0f);
        // Two rows of five hold every theme the pane can show.
        if (themes.size() == kMaximumCount)
            break;
    }
    // The built-in themes are always there; a list without them is not one the pane wrote.
    if (themes.size() < kBuiltInCount)
        return defaultThemes();
    return themes;
}

void save(const QList<QColor>& themes)
{
    QVariantList texts;
    for (const QColor& color : themes)
        texts << ZQColorText::toHexString(color, true);
    setUserDefaultsArray(texts, kThemesKey);
    orlo::SettingsStore::standard().synchronize();
}

}  // namespace ZQViewModeThemes
