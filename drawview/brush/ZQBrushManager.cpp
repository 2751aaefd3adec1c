#include "brush/ZQBrushManager.h"

#include "brush/HexString.h"
#include "view/ZQDrawView.h"

#include <QColor>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace zqdraw {

namespace {

int16_t colourComponent(float component)
{
    const float scaled = component * 255.0f;
    const float limited = std::clamp(scaled, float(std::numeric_limits<int16_t>::min()),
                                     float(std::numeric_limits<int16_t>::max()));
    return int16_t(limited);
}

template <typename T>
void storeValue(BrushRecord& record, T value, int at = 0)
{
    qToLittleEndian<T>(value, record.value.data() + at);
}

template <typename T>
T loadValue(const BrushRecord& record, int at = 0)
{
    return qFromLittleEndian<T>(record.value.data() + at);
}

QVariant readPayloadValue(const BrushRecord& record)
{
    switch (record.type) {
    case kBrushTypeBoolean:
        return record.value[0] != 0;
    case kBrushTypeInt32:
        return loadValue<int32_t>(record);
    case kBrushTypeFloat:
        return loadValue<float>(record);
    case kBrushTypeDouble:
        return loadValue<double>(record);
    case kBrushTypeColor: {
        auto part = [&](int i) { return std::clamp(loadValue<int16_t>(record, 2 * i) / 255.0, 0.0, 1.0); };
        return QColor::fromRgbF(float(part(0)), float(part(1)), float(part(2)), float(part(3)));
    }
    case kBrushTypeChar:
        return QString(QChar(uchar(record.value[0])));
    case kBrushTypeText:
        return hex::baseString(QString::fromLatin1(record.payload));
    case kBrushTypeRaster:
        return record.payload;
    default:
        return 0;
    }
}

}  // namespace

QVariantMap ZQBrushManager::paramWithID(uint64_t id, const QString& method, const QVariant& value, uint64_t type)
{
    QVariantMap param;
    param.insert(kBrushParamIDValueKey, qulonglong(id));
    param.insert(kBrushParamPropertyTypeKey, qulonglong(type));
    if (!method.isNull())
        param.insert(kBrushParamMethodValueKey, method);
    if (value.isValid())
        param.insert(kBrushParamPropertyValueKey, value);
    return param;
}

QVariantMap ZQBrushManager::paramFromParamData(const BrushRecord& record)
{
    return paramWithID(uint64_t(uint32_t(record.id)), QString::fromUtf8(record.name), readPayloadValue(record),
                       uint64_t(uint32_t(record.type)));
}

BrushRecord ZQBrushManager::paramDataFromParam(const QVariantMap& param)
{
    BrushRecord record;
    record.id = int32_t(param.value(kBrushParamIDValueKey).toLongLong());
    record.type = int32_t(param.value(kBrushParamPropertyTypeKey).toLongLong());
    record.name = param.value(kBrushParamMethodValueKey).toString().toUtf8();
    const QVariant value = param.value(kBrushParamPropertyValueKey);
    switch (record.type) {
    case kBrushTypeBoolean:
        record.value[0] = value.toBool() ? 1 : 0;
        break;
    case kBrushTypeInt32:
        storeValue<int32_t>(record, value.toInt());
        break;
    case kBrushTypeFloat:
        storeValue<float>(record, value.toFloat());
        break;
    case kBrushTypeDouble:
        storeValue<double>(record, value.toDouble());
        break;
    case kBrushTypeColor: {
        const QColor colour = value.value<QColor>();
        storeValue<int16_t>(record, colourComponent(colour.redF()), 0);
        storeValue<int16_t>(record, colourComponent(colour.greenF()), 2);
        storeValue<int16_t>(record, colourComponent(colour.blueF()), 4);
        storeValue<int16_t>(record, colourComponent(colour.alphaF()), 6);
        break;
    }
    case kBrushTypeChar: {
        const QByteArray text = value.toString().toUtf8();
        record.value[0] = text.isEmpty() ? 0 : text[0];
        break;
    }
    case kBrushTypeText:
        record.payload = hex::hexString(value.toString()).toUtf8();
        break;
    case kBrushTypeRaster:
        record.payload = value.toByteArray();
        storeValue<int32_t>(record, int32_t(record.payload.size()), 0);
        storeValue<int32_t>(record, 1, 4);
        storeValue<int32_t>(record, 1, 8);
        break;
    default:
        break;
    }
    return record;
}

bool ZQBrushManager::saveParams(const QVariantList& params, int32_t version, const QString& name, const QString& path)
{
    return saveParams(params, version, name, QString(), QString(), path);
}

bool ZQBrushManager::saveParams(const QVariantList& params, int32_t version, const QString& name,
                                const QString& creatorName, const QString& creatTime, const QString& path)
{
    if (path.isEmpty())
        return false;
    BrushFileBrush brush;
    brush.name = name.toUtf8();
    for (const QVariant& param : params)
        brush.records.push_back(paramDataFromParam(param.toMap()));
    if (!creatorName.isNull())
        brush.creatorName = creatorName.toUtf8();
    if (!creatTime.isNull())
        brush.creatTime = creatTime.toUtf8();
    if (writeBrushFileAtomically(path, encodeBrushFile(version, {brush})))
        return true;
    std::printf("Save brush file(%s) error!", QFile::encodeName(path).constData());
    std::fflush(stdout);
    return false;
}

namespace {

// The parameters of the view's brush properties: ID, setter name and type.
struct ViewParam {
    uint64_t id;
    const char* method;
    int32_t type;
};
constexpr ViewParam kViewParams[] = {
    {0x1002, "setBlendType:", kBrushTypeInt32},
    {0x1003, "setRenderColor:", kBrushTypeColor},
    {0x2002, "setRadius:", kBrushTypeFloat},
    {0x1007, "setFlow:", kBrushTypeFloat},
    {0x2008, "setPointsDistance:", kBrushTypeFloat},
    {0x3006, "setMinRadius:", kBrushTypeFloat},
    {0x3016, "setMaxRadius:", kBrushTypeFloat},
    {0x3009, "setStartRadius:", kBrushTypeFloat},
    {0x300b, "setEndRadius:", kBrushTypeFloat},
    {0x1001, "setBrushType:", kBrushTypeInt32},
    {0x1008, "setMoistQuantity:", kBrushTypeFloat},
    {0x1009, "setLoadQuantity:", kBrushTypeFloat},
    {0x100a, "setMixQuantity:", kBrushTypeFloat},
    {0x200a, "setTextureType:", kBrushTypeInt32},
    {0x200b, "setHardness:", kBrushTypeFloat},
    {0x200c, "setTextureControlValue:", kBrushTypeFloat},
    {0x2006, "setRoundness:", kBrushTypeFloat},
    {0x2005, "setRadian:", kBrushTypeFloat},
    {0x2003, "setFlipX:", kBrushTypeBoolean},
    {0x2004, "setFlipY:", kBrushTypeBoolean},
    {0x4003, "setDistribution:", kBrushTypeFloat},
    {0x300d, "setRadianTingle:", kBrushTypeFloat},
    {0x3010, "setRoundnessTingle:", kBrushTypeFloat},
    {0x6006, "setFlowTingle:", kBrushTypeFloat},
};

QVariant viewValue(const ZQDrawView& view, uint64_t id)
{
    switch (id) {
    case 0x1002: return view.blendType();
    case 0x1003: return view.renderColor();
    case 0x2002: return view.radius();
    case 0x1007: return view.flow();
    case 0x2008: return view.pointsDistance();
    case 0x3006: return view.minRadius();
    case 0x3016: return view.maxRadius();
    case 0x3009: return view.startRadius();
    case 0x300b: return view.endRadius();
    case 0x1001: return view.brushType();
    case 0x1008: return view.moistQuantity();
    case 0x1009: return view.loadQuantity();
    case 0x100a: return view.mixQuantity();
    case 0x200a: return view.textureType();
    case 0x200b: return view.hardness();
    case 0x200c: return view.textureControlValue();
    case 0x2006: return view.roundness();
    case 0x2005: return view.radian();
    case 0x2003: return view.flipX();
    case 0x2004: return view.flipY();
    case 0x4003: return view.distribution();
    case 0x300d: return view.radianTingle();
    case 0x3010: return view.roundnessTingle();
    case 0x6006: return view.flowTingle();
    default: return QVariant();
    }
}

void applyViewValue(ZQDrawView& view, uint64_t id, const QVariant& value)
{
    switch (id) {
    case 0x1002: view.setBlendType(value.toInt()); break;
    case 0x1003: view.setRenderColor(value.value<QColor>()); break;
    case 0x2002: view.setRadius(value.toFloat()); break;
    case 0x1007: view.setFlow(value.toFloat()); break;
    case 0x2008: view.setPointsDistance(value.toFloat()); break;
    case 0x3006: view.setMinRadius(value.toFloat()); break;
    case 0x3016: view.setMaxRadius(value.toFloat()); break;
    case 0x3009: view.setStartRadius(value.toFloat()); break;
    case 0x300b: view.setEndRadius(value.toFloat()); break;
    case 0x1001: view.setBrushType(value.toInt()); break;
    case 0x1008: view.setMoistQuantity(value.toFloat()); break;
    case 0x1009: view.setLoadQuantity(value.toFloat()); break;
    case 0x100a: view.setMixQuantity(value.toFloat()); break;
    case 0x200a: view.setTextureType(value.toInt()); break;
    case 0x200b: view.setHardness(value.toFloat()); break;
    case 0x200c: view.setTextureControlValue(value.toFloat()); break;
    case 0x2006: view.setRoundness(value.toFloat()); break;
    case 0x2005: view.setRadian(value.toFloat()); break;
    case 0x2003: view.setFlipX(value.toBool()); break;
    case 0x2004: view.setFlipY(value.toBool()); break;
    case 0x4003: view.setDistribution(value.toFloat()); break;
    case 0x300d: view.setRadianTingle(value.toFloat()); break;
    case 0x3010: view.setRoundnessTingle(value.toFloat()); break;
    case 0x6006: view.setFlowTingle(value.toFloat()); break;
    default: break;
    }
}

}  // namespace

QVariantList ZQBrushManager::paramsOfDrawView(const ZQDrawView* view)
{
    QVariantList params;
    if (!view)
        return params;
    for (const ViewParam& param : kViewParams)
        params.append(paramWithID(param.id, param.method, viewValue(*view, param.id), uint64_t(param.type)));
    return params;
}

bool ZQBrushManager::resetDrawView(ZQDrawView* view, const QVariantList& params, int32_t version)
{
    if (!view)
        return false;
    view->resetParams();
    for (const QVariant& entry : params) {
        const QVariantMap param = entry.toMap();
        const uint64_t id = param.value(kBrushParamIDValueKey).toULongLong();
        applyViewValue(*view, id, param.value(kBrushParamPropertyValueKey, 0));
    }
    // The legacy parameter set had no maximum radius: its brushes reach the full radius.
    if (version == 100)
        view->setMaxRadius(1.0f);
    return true;
}

bool ZQBrushManager::saveParamsWithDrawView(const ZQDrawView* view, const QString& name, const QString& path)
{
    return view && !path.isEmpty() && saveParams(paramsOfDrawView(view), 200, name, path);
}

bool ZQBrushManager::resetDrawViewWithQBRFile(ZQDrawView* view, const QString& path)
{
    int32_t version = 0;
    const std::optional<QVariantList> brushes = brushesWithQBRPath(path, &version);
    if (!brushes || brushes->isEmpty())
        return false;
    return resetDrawView(view, brushes->last().toMap().value(kBrushParamsKey).toList(), version);
}

std::optional<QVariantList> ZQBrushManager::brushesWithQBRPath(const QString& path, int32_t* version)
{
    if (path.isEmpty()) {
        std::printf("filename not NULL!");
        std::fflush(stdout);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("Open file(%s) error!", QFile::encodeName(path).constData());
        std::fflush(stdout);
        return std::nullopt;
    }
    const std::optional<BrushFileContent> content = decodeBrushFile(file.readAll(), version);
    if (!content) {
        std::printf("Damaged brush file(%s)!", QFile::encodeName(path).constData());
        std::fflush(stdout);
        return std::nullopt;
    }
    QVariantList brushes;
    for (const BrushFileBrush& brush : content->brushes) {
        QVariantMap entry;
        const QString name = QString::fromUtf8(brush.name);
        if (name.toUtf8() == brush.name)
            entry.insert(kBrushNameKey, name);
        entry.insert(kBrushVersionKey, content->version);
        QVariantList params;
        for (const BrushRecord& record : brush.records)
            params.append(paramFromParamData(record));
        entry.insert(kBrushParamsKey, params);
        if (brush.creatorName)
            entry.insert(kBrushCreatorNameKey, QString::fromUtf8(*brush.creatorName));
        if (brush.creatTime)
            entry.insert(kBrushCreatTimeKey, QString::fromUtf8(*brush.creatTime));
        brushes.append(entry);
    }
    return brushes;
}

}  // namespace zqdraw
