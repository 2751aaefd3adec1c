/*
 * Reads and writes single settings in the standard store, judging a scalar by its text so that a
 * value set in this run and one reloaded from the file parse alike. The number, string and boolean
 * readers go through textUnder and storedText; colours and font names insist on stored text, and
 * lists travel as marked JSON bytes. A reader answers none, or an empty list, when the value is of
 * another kind, so callers supply their own defaults.
 */
#include "preferences/UserDefaults.h"

#include "platform/SettingsStore.h"
#include "tools/ZQColorText.h"

#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

std::optional<QString> textUnder(const QString& key)
{
    return storedText(store().value(key));
}

// Lists are kept as JSON array bytes: the store's file keeps bytes exactly, and the JSON keeps
// each element's kind.
const QByteArray kListMark = QByteArrayLiteral("orlo-list:");

}  // namespace

std::optional<QString> storedText(const QVariant& value)
{
    // The type is matched exactly instead of asking QVariant to convert, since it would also turn
    // byte arrays and one-element text lists into strings. A stored 2.0 becomes "2" and so reads
    // as a whole number too.
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toString();
    default:
        return std::nullopt;
    }
}

std::optional<QColor> userDefaultsColor(const QString& key)
{
    const QVariant value = store().value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return ZQColorText::zq_color(value.toString(), 1.0f);
}

std::optional<double> userDefaultsCGFloat(const QString& key)
{
    const auto text = textUnder(key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double number = text->trimmed().toDouble(&ok);
    // Qt parses "nan" and "inf" as doubles, so the finite test is what keeps them out.
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

std::optional<QString> userDefaultsString(const QString& key)
{
    return textUnder(key);
}

std::optional<int64_t> userDefaultsInt(const QString& key)
{
    const auto text = textUnder(key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // Parsed as an integer first because a double cannot hold every 64-bit value: 9007199254740993
    // would come back as 9007199254740992.
    const qlonglong whole = text->trimmed().toLongLong(&ok);
    if (ok)
        return int64_t(whole);
    const double number = text->trimmed().toDouble(&ok);
    // Text such as "1e3" arrives here and gives 1000, while 2.5 differs from its truncation and
    // gives none. The bound lies below 2^63, about 9.22e18, so the cast cannot overflow.
    if (ok && std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 9.0e18)
        return int64_t(number);
    return std::nullopt;
}

std::optional<bool> userDefaultsBool(const QString& key)
{
    const auto text = textUnder(key);
    if (!text)
        return std::nullopt;
    // Numbers are not booleans here: a stored 1 has the text "1" and gives none.
    if (text->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text->compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

bool userDefaultsHasArray(const QString& key)
{
    const QVariant value = store().value(key);
    const int type = value.typeId();
    return type == QMetaType::QVariantList || type == QMetaType::QStringList ||
           (type == QMetaType::QByteArray && value.toByteArray().startsWith(kListMark));
}

QVariantList userDefaultsArray(const QString& key)
{
    const QVariant value = store().value(key);
    switch (value.typeId()) {
    case QMetaType::QVariantList:
        return value.toList();
    case QMetaType::QStringList: {
        QVariantList list;
        for (const QString& item : value.toStringList())
            list.append(item);
        return list;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // Bytes without the mark are some other data and count as no list, in agreement with
        // userDefaultsHasArray.
        if (!bytes.startsWith(kListMark))
            return {};
        const QJsonDocument json = QJsonDocument::fromJson(bytes.mid(kListMark.size()));
        return json.isArray() ? json.array().toVariantList() : QVariantList();
    }
    default:
        return {};
    }
}

void setUserDefaultsColor(const std::optional<QColor>& color, const QString& key)
{
    if (color && color->isValid())
        store().setValue(key, ZQColorText::toHexString(*color, true));
    else
        store().remove(key);
    store().synchronize();
}

void setUserDefaultsArray(const QVariantList& list, const QString& key)
{
    store().setValue(key, kListMark + QJsonDocument(QJsonArray::fromVariantList(list)).toJson(QJsonDocument::Compact));
}

std::optional<QFont> fontForNameKey(const QString& nameKey, const QString& sizeKey)
{
    const QVariant name = store().value(nameKey);
    if (name.typeId() != QMetaType::QString || !QFontDatabase::hasFamily(name.toString()))
        return std::nullopt;
    QFont font(name.toString());
    // A missing or unreadable size becomes 0 and leaves the font at its default size, as
    // setPointSizeF accepts only sizes above 0.
    const double size = userDefaultsCGFloat(sizeKey).value_or(0);
    if (size > 0)
        font.setPointSizeF(size);
    return font;
}
