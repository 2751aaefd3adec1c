#include "toolbar/ZQViewModeThemes.h"

#include "platform/SettingsStore.h"

#include <QStringList>

namespace ZQViewModeThemes {

QList<QColor> defaultThemes()
{
    return {QColor(Qt::white), QColor(245, 237, 203), QColor(201, 228, 198), QColor(Qt::black)};
}

QString hexText(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return QStringLiteral("#%1%2%3%4")
        .arg(rgb.red(), 2, 16, QLatin1Char('0'))
        .arg(rgb.green(), 2, 16, QLatin1Char('0'))
        .arg(rgb.blue(), 2, 16, QLatin1Char('0'))
        .arg(rgb.alpha(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

namespace {
std::optional<QColor> fromHex(QString text)
{
    text = text.trimmed();
    if (text.size() == 9 && text.startsWith(QLatin1Char('#'))) {
        // #RRGGBBAA; Qt reads eight digits as #AARRGGBB.
        text = QLatin1Char('#') + text.mid(7, 2) + text.mid(1, 6);
    }
    const QColor color = QColor::fromString(text);
    if (!color.isValid())
        return std::nullopt;
    return color;
}
}  // namespace

QList<QColor> load()
{
    const QVariant stored = orlo::SettingsStore::standard().value(kThemesKey);
    QList<QColor> themes;
    for (const QString& text : stored.toStringList()) {
        if (std::optional<QColor> color = fromHex(text))
            themes << *color;
        if (themes.size() == kMaximumCount)
            break;
    }
    // The built-in themes are always there; a list without them is not ours.
    if (themes.size() < kBuiltInCount)
        return defaultThemes();
    return themes;
}

void save(const QList<QColor>& themes)
{
    QStringList texts;
    for (const QColor& color : themes)
        texts << hexText(color);
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    store.setValue(kThemesKey, texts);
    store.synchronize();
}

}  // namespace ZQViewModeThemes
