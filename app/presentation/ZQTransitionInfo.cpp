/*
 * Converts a transition setting to and from a dictionary, and carries that dictionary over the
 * pasteboard. Writing goes from properties() through a serialised property list into the MIME
 * data, and reading runs the same path backwards into setProperties(). Reading starts from a
 * record with default values, so fields the data lacks keep those defaults. The page index and the
 * label are not part of the dictionary and do not survive the trip.
 */
#include "presentation/ZQTransitionInfo.h"

#include "shell/PropertyList.h"

#include <QMimeData>

QVariantMap ZQTransitionInfo::properties() const
{
    return {
        {SKTransitionController::kStyleNameKey, SKTransitionController::nameForStyle(transitionStyle).value_or(QString())},
        {SKTransitionController::kDurationKey, double(duration)},
        {SKTransitionController::kShouldRestrictKey, shouldRestrict},
    };
}

namespace {

// Booleans count as numbers, so a duration of true reads as 1 and a restriction of 0 as false.
// Text does not: "2.5" leaves the duration alone.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

}  // namespace

void ZQTransitionInfo::setProperties(const QVariantMap& properties)
{
    // Presence is tested apart from type, because an absent name keeps the style while one of the
    // wrong type is looked up as no name at all.
    if (properties.contains(SKTransitionController::kStyleNameKey)) {
        const QVariant name = properties.value(SKTransitionController::kStyleNameKey);
        transitionStyle = SKTransitionController::styleForName(
            name.typeId() == QMetaType::QString ? std::optional<QString>(name.toString()) : std::nullopt);
    }
    // An absent key gives an invalid variant, which isNumber rejects, so no separate test for
    // presence is needed.
    const QVariant seconds = properties.value(SKTransitionController::kDurationKey);
    if (isNumber(seconds))
        duration = seconds.toFloat();
    const QVariant restrict = properties.value(SKTransitionController::kShouldRestrictKey);
    if (isNumber(restrict))
        shouldRestrict = restrict.toBool();
}

QString ZQTransitionInfo::description() const
{
    QStringList entries;
    const QVariantMap shown = properties();
    // The map iterates in key order, so the lines come out sorted by key and not in the order
    // properties() lists them.
    for (auto it = shown.constBegin(); it != shown.constEnd(); ++it)
        entries << QStringLiteral("    %1 = %2;").arg(it.key(), it.value().toString());
    return QStringLiteral("<ZQTransitionInfo 0x%1> {\n%2\n}")
        .arg(quintptr(this), 0, 16)
        .arg(entries.join(QLatin1Char('\n')));
}

ZQTransitionInfo::ReadingOption ZQTransitionInfo::readingOptionsForType(const QString& type)
{
    return type == kPasteboardType ? ReadingOption::asPropertyList : ReadingOption::asData;
}

std::optional<QVariantMap> ZQTransitionInfo::pasteboardPropertyListForType(const QString& type) const
{
    if (type != kPasteboardType)
        return std::nullopt;
    return properties();
}

ZQTransitionInfo ZQTransitionInfo::fromPasteboardPropertyList(const QVariant& propertyList, const QString& type)
{
    ZQTransitionInfo info;
    // Anything but a dictionary is treated as an empty one, leaving style 0, a duration of 1 and
    // no restriction.
    if (type == kPasteboardType)
        info.setProperties(propertyList.typeId() == QMetaType::QVariantMap ? propertyList.toMap() : QVariantMap());
    return info;
}

void ZQTransitionInfo::writeTo(QMimeData& data) const
{
    data.setData(kPasteboardType, writePropertyList(properties()));
}

std::optional<ZQTransitionInfo> ZQTransitionInfo::readFrom(const QMimeData& data)
{
    if (!data.hasFormat(kPasteboardType))
        return std::nullopt;
    // Data that cannot be parsed gives no record, but a readable list that is not a dictionary
    // still gives one with default values.
    const std::optional<QVariant> list = readPropertyList(data.data(kPasteboardType));
    if (!list)
        return std::nullopt;
    return fromPasteboardPropertyList(*list, kPasteboardType);
}
