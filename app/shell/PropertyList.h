#pragma once

#include <QByteArray>
#include <QVariant>

#include <optional>

// Reads an XML property list: dict → QVariantMap, array → QVariantList, string → QString,
// integer → qlonglong, real → double, true/false → bool, data → QByteArray, date → QDateTime.
// None when the text is not a well-formed property list.
std::optional<QVariant> readPropertyList(const QByteArray& xml);

// Writes an XML property list of the same kinds (QVariantMap keys in their order); other values
// are written as their text.
QByteArray writePropertyList(const QVariant& value);
