#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <optional>

// Typed reads and writes of single settings of the standard store.
//
// The store's file gives numbers and booleans back as text once a new process reads it, so a
// read goes by the value's text: a value is of the kind asked when its text parses as that kind
// (numbers in the C locale, booleans as "true" or "false"). Lists go through a codec of their
// own (setUserDefaultsArray), so that empty, one-element and number lists read back as written.

// The text as a hex colour (eight digits carry alpha, see ZQColorText); none when absent or not
// text.
std::optional<QColor> userDefaultsColor(const QString& key);
std::optional<double> userDefaultsCGFloat(const QString& key);
std::optional<QString> userDefaultsString(const QString& key);
// Only when the number converts exactly: 2.5 gives none.
std::optional<int64_t> userDefaultsInt(const QString& key);
// Three states: absent or not a boolean is none.
std::optional<bool> userDefaultsBool(const QString& key);
// Elements of any kind; an empty list when absent or not a list.
QVariantList userDefaultsArray(const QString& key);
// Whether a list, empty or not, is stored under the key.
bool userDefaultsHasArray(const QString& key);

// Writes "#RRGGBBAA" and synchronises the store; no colour removes the key.
void setUserDefaultsColor(const std::optional<QColor>& color, const QString& key);
// Writes the list in the list codec (strings, numbers and booleans keep their kind); does not
// synchronise.
void setUserDefaultsArray(const QVariantList& list, const QString& key);

// The installed font named under nameKey at the size under sizeKey (0, the default size, when
// none is stored); none without a stored name or such a font.
std::optional<QFont> fontForNameKey(const QString& nameKey, const QString& sizeKey);

// The text a stored scalar reads back as from the store's file: booleans "true"/"false",
// numbers in their shortest C-locale form; none for lists, data and absent values.
std::optional<QString> storedText(const QVariant& value);
