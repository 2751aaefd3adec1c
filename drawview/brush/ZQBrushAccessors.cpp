/*
 * Reads brush dictionaries and parameter arrays by key or numeric ID and converts what it finds to
 * the type asked for. The ZQBrush lookups wrap each array entry in a ZQBrushValue and compare its
 * key. Strings and images are given only when the stored QVariant has the matching type; otherwise
 * the result is null.
 */
#include "brush/ZQBrushAccessors.h"

#include "brush/ZQBrushManager.h"

namespace zqdraw {

namespace {

QString stringIn(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QString::fromLatin1(key));
    // The exact type test keeps a number or byte array from being turned into text.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QImage decoded(const QVariant& value)
{
    if (value.typeId() != QMetaType::QByteArray)
        return QImage();
    return QImage::fromData(value.toByteArray());
}

}  // namespace

QString ZQBrushInfo::brushName() const
{
    return stringIn(m_brush, kBrushNameKey);
}

QVariantList ZQBrushInfo::brushParams() const
{
    return m_brush.value(QString::fromLatin1(kBrushParamsKey)).toList();
}

int32_t ZQBrushInfo::brushVersion() const
{
    return m_brush.value(QString::fromLatin1(kBrushVersionKey)).toInt();
}

QString ZQBrushInfo::brushCreatorName() const
{
    return stringIn(m_brush, kBrushCreatorNameKey);
}

QString ZQBrushInfo::brushCreatTime() const
{
    return stringIn(m_brush, kBrushCreatTimeKey);
}

int32_t ZQBrushValue::key() const
{
    return m_param.value(QString::fromLatin1(kBrushParamIDValueKey)).toInt();
}

QString ZQBrushValue::method() const
{
    return stringIn(m_param, kBrushParamMethodValueKey);
}

QVariant ZQBrushValue::paramValue() const
{
    return m_param.value(QString::fromLatin1(kBrushParamPropertyValueKey));
}

int32_t ZQBrushValue::type() const
{
    return m_param.value(QString::fromLatin1(kBrushParamPropertyTypeKey)).toInt();
}

QVariant ZQBrush::paramValueForKey(int32_t id) const
{
    // A linear search from the front, so among duplicates the first wins. An entry that is found
    // but has no value also gives a null QVariant, just like a missing one.
    for (const QVariant& entry : m_params) {
        const ZQBrushValue param(entry.toMap());
        if (param.key() == id)
            return param.paramValue();
    }
    return QVariant();
}

QString ZQBrush::stringOf(int32_t id) const
{
    const QVariant value = paramValueForKey(id);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QImage ZQBrush::imageOf(int32_t id) const
{
    return decoded(paramValueForKey(id));
}

LPControlParams ZQBrush::controlOf(int32_t base) const
{
    LPControlParams control;
    // With base 0x3100 the pressure comes from 0x3102, the altitude from 0x3103 and the speed from
    // 0x3101.
    control.pressure = floatOf(base + 2);
    control.altitude = floatOf(base + 3);
    control.speed = floatOf(base + 1);
    return control;
}

// Walks the array itself because paramValueForKey stops at the first match, while each tip image
// is a separate entry with the same ID.
QList<QImage> ZQBrush::textureImages() const
{
    QList<QImage> images;
    for (const QVariant& entry : m_params) {
        const ZQBrushValue param(entry.toMap());
        if (param.key() != 0x2001)
            continue;
        const QImage image = decoded(param.paramValue());
        if (!image.isNull())
            images.append(image);
    }
    return images;
}

}  // namespace zqdraw
