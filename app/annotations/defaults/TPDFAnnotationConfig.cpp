/*
 * Maps a kind to its settings key through the defaults table and reads or writes the value there.
 * An empty key means that the kind keeps nothing: reads then give 1 and writes do nothing.
 */
#include "annotations/defaults/TPDFAnnotationConfig.h"

#include "annotations/defaults/TPDFAnnotationDefaults.h"
#include "platform/SettingsStore.h"
#include "preferences/UserDefaults.h"

#include <QString>

namespace {
// The markup kinds and the pen keep their keys in the defaults table.
QString opacityKey(CAnnotationType type)
{
    // Covers kinds 8 to 11 and 14. A kind outside them gives an empty key even if the table has an
    // opacity row for it.
    const bool kept = (type >= kCAnnotationTypeHighlight && type <= kCAnnotationTypeStrikeOut) || type == kCAnnotationTypeInk;
    return kept ? TPDFAnnotationDefaults::key(type, QStringLiteral("opacity")).value_or(QString()) : QString();
}

QString colorKey(CAnnotationType type)
{
    const bool kept = type >= kCAnnotationTypeHighlight && type <= kCAnnotationTypeStrikeOut;
    return kept ? TPDFAnnotationDefaults::key(type, QStringLiteral("color")).value_or(QString()) : QString();
}
}  // namespace

TPDFAnnotationConfig& TPDFAnnotationConfig::shared()
{
    static TPDFAnnotationConfig config;
    return config;
}

double TPDFAnnotationConfig::defaultOpacity(CAnnotationType type) const
{
    // The key lookup covers squiggly too, so without this early return it would read its stored
    // opacity: after storing 0.5 for kind 10, this still answers 1.
    if (type == kCAnnotationTypeSquiggly)
        return 1;
    const QString key = opacityKey(type);
    return key.isEmpty() ? 1 : userDefaultsCGFloat(key).value_or(1);
}

void TPDFAnnotationConfig::updateDefaultOpacity(double opacity, CAnnotationType type) const
{
    const QString key = opacityKey(type);
    if (key.isEmpty())
        return;
    orlo::SettingsStore::standard().setValue(key, opacity);
    orlo::SettingsStore::standard().synchronize();
}

void TPDFAnnotationConfig::updateDefaultColor(const QColor& color, CAnnotationType type) const
{
    const QString key = colorKey(type);
    if (!key.isEmpty())
        setUserDefaultsColor(color, key);
}
