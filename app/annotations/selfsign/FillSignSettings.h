#pragma once

#include "platform/SettingsStore.h"
#include "tools/ZQColorText.h"

#include <QColor>
#include <QVariant>

#include <optional>

// Reading the fill-and-sign tool defaults from the settings store.
namespace fillsign {

inline orlo::SettingsStore& store() { return orlo::SettingsStore::standard(); }

// A stored number; none when the key holds nothing that reads as one.
inline std::optional<double> storedNumber(const QString& key)
{
    const QVariant value = store().value(key);
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!value.isValid() || !ok)
        return std::nullopt;
    return number;
}

// A colour stored as hex text; the fallback when the key holds none.
inline QColor storedColor(const QString& key, const QColor& fallback)
{
    const QString text = store().stringForKey(key);
    return text.isEmpty() ? fallback : ZQColorText::zq_color(text, 1);
}

}  // namespace fillsign
