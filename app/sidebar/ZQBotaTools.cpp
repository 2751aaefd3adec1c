/*
 * Reads back the filter choices stored per file: `stored` derives the settings key from a stem and
 * the file path and decodes the value found there, and the public readers turn the result into the
 * element type they promise. Strings and states are checked value by value, while colours pass
 * through unchecked.
 */
#include "sidebar/ZQBotaTools.h"

#include "annotations/list/ZQNoteOutlineFilterChoices.h"

#include "platform/SettingsStore.h"

namespace {

std::optional<QVariantList> stored(const QString& stem, const QString& filePath)
{
    return ZQNoteOutlineFilterChoices::decode(
        orlo::SettingsStore::standard().value(ZQNoteOutlineFilterChoices::fullKey(stem, filePath)));
}

// All or nothing: one value that is not a string, as in {"a", 3}, empties the whole answer instead
// of being skipped.
QStringList strings(const std::optional<QVariantList>& values)
{
    QStringList list;
    for (const QVariant& value : values.value_or(QVariantList{})) {
        if (value.typeId() != QMetaType::QString)
            return {};
        list.append(value.toString());
    }
    return list;
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

}  // namespace

QStringList ZQBotaTools::noteFilterTypes(const QString& filePath)
{
    return strings(stored(ZQNoteOutlineFilterChoices::kTypeKey, filePath));
}

QVariantList ZQBotaTools::noteFilterColors(const QString& filePath)
{
    return stored(ZQNoteOutlineFilterChoices::kColorKey, filePath).value_or(QVariantList{});
}

QStringList ZQBotaTools::noteFilterAuthors(const QString& filePath)
{
    return strings(stored(ZQNoteOutlineFilterChoices::kAuthorKey, filePath));
}

QList<int64_t> ZQBotaTools::noteFilterStates(const QString& filePath)
{
    QList<int64_t> states;
    for (const QVariant& value : stored(ZQNoteOutlineFilterChoices::kStateKey, filePath).value_or(QVariantList{})) {
        if (!isNumber(value))
            return {};
        // A whole number held as a Double, such as 2.0, also reads as state 2.
        states.append(value.toLongLong());
    }
    return states;
}
