/*
 * Converts brush parameters between three forms: file records, QVariant dictionaries and the
 * properties of a ZQDrawView. Saving a view runs through paramsOfDrawView, paramDataFromParam and
 * encodeBrushFile. Loading runs through brushesWithQBRPath and then resetDrawView, which resets
 * the view, applies the entries in array order and ends with steps that depend on the combined
 * result. Both directions share the ViewParam tables, which tie an ID to a getter and a setter;
 * images, the blend shader and the older control types are handled separately.
 */
#include "brush/ZQBrushManager.h"

#include "brush/HexString.h"
#include "view/ZQDrawView.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

namespace zqdraw {

namespace {

// Scales 0..1 to 0..255 and drops the fraction: 1.0 gives 255, 0.5 gives 127. The limits come
// first because casting a float outside the int16_t range is undefined.
int16_t colourComponent(float component)
{
    const float scaled = component * 255.0f;
    const float limited = std::clamp(scaled, float(std::numeric_limits<int16_t>::min()),
                                     float(std::numeric_limits<int16_t>::max()));
    return int16_t(limited);
}

// `at` is a byte offset, and at + sizeof(T) must stay within the 16 value bytes; nothing checks
// it. Bytes not written keep the zeros that BrushRecord starts with.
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

// The record's type code alone picks the conversion. A code without a case, 4098 and 4099
// included, gives the integer 0 rather than a null value.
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
        // Parts are 16-bit numbers at bytes 0, 2, 4 and 6, in the order red, green, blue, alpha:
        // 255 becomes 1.0 and 51 becomes 0.2. Clamping keeps each part in the range of an ordinary
        // colour, whatever the file holds.
        auto part = [&](int i) { return std::clamp(loadValue<int16_t>(record, 2 * i) / 255.0, 0.0, 1.0); };
        return QColor::fromRgbF(float(part(0)), float(part(1)), float(part(2)), float(part(3)));
    }
    case kBrushTypeChar:
        // The cast to uchar keeps a byte from 0x80 up from being sign-extended: 0xE9 becomes
        // U+00E9.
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
    // A null method or an invalid value leaves its key out, so a reader sees an invalid QVariant
    // and can tell "no value" from 0. An empty but non-null method is still stored.
    if (!method.isNull())
        param.insert(kBrushParamMethodValueKey, method);
    if (value.isValid())
        param.insert(kBrushParamPropertyValueKey, value);
    return param;
}

QVariantMap ZQBrushManager::paramFromParamData(const BrushRecord& record)
{
    // Casting to uint32_t first stops sign extension: a stored ID of -1 becomes 0xFFFFFFFF, not a
    // 64-bit number full of ones.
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
    // The type entry decides how the value is stored, not the QVariant's own type: an integer 3
    // under the float code is written as 3.0.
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
        // No colour is stored as four zeros.
        const QColor colour = value.value<QColor>();
        if (!colour.isValid())
            break;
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
        // The bytes are described as a raster of size x 1 x 1, so a 500-byte image gets 500, 1, 1.
        // readRecord multiplies these three to find the payload's end, so they must match the
        // payload size.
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
    // Null strings mark both texts as absent, so neither is written.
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
    // Null leaves the text out, while an empty, non-null string is written with length 0 and so
    // still holds its place before the creation time.
    if (!creatorName.isNull())
        brush.creatorName = creatorName.toUtf8();
    if (!creatTime.isNull())
        brush.creatTime = creatTime.toUtf8();
    if (writeBrushFileAtomically(path, encodeBrushFile(version, {brush})))
        return true;
    qWarning("ZQBrushManager: the brush file %s could not be saved", qUtf8Printable(path));
    return false;
}

namespace {

// How a parameter's value reaches its property: the kinds differ in the conversion.
enum class ParamKind { Float, WholeFloat, Bool, FloatFlag, Int, UInt64, Color, Control };

// One entry of the view's brush: its ID, setter name, type code and the property behind it.
struct ViewParam {
    // Must be unique across all tables, because findParam stops at the first match.
    uint32_t id;
    const char* method;
    int32_t type;
    QVariant (*get)(const ZQDrawView&);
    // Must cope with the integer 0, which resetDrawView passes for an entry without a value.
    void (*set)(ZQDrawView&, const QVariant&);
};

template <auto Get>
QVariant getValue(const ZQDrawView& view)
{
    return QVariant::fromValue((view.*Get)());
}

// The table gives such a parameter the Boolean type code, yet the dictionary holds 1.0 or 0.0.
// paramDataFromParam applies toBool(), so the file still gets a byte of 1 or 0.
template <auto Get>
QVariant getFloatFlag(const ZQDrawView& view)
{
    return (view.*Get)() ? 1.0f : 0.0f;
}

// Keeps the low 32 bits as a signed number, which is what the file's 32-bit integer type can hold.
template <auto Get>
QVariant getLow32(const ZQDrawView& view)
{
    return int32_t((view.*Get)());
}

template <auto Set>
void setFloat(ZQDrawView& view, const QVariant& value)
{
    (view.*Set)(value.toFloat());
}

// Counts are applied as their whole part.
template <auto Set>
void setWholeFloat(ZQDrawView& view, const QVariant& value)
{
    (view.*Set)(std::trunc(value.toFloat()));
}

template <auto Set>
void setBool(ZQDrawView& view, const QVariant& value)
{
    (view.*Set)(value.toBool());
}

// Reads 64 bits and keeps the low 32, so 3000000000 reaches the setter as -1294967296.
template <auto Set>
void setInt(ZQDrawView& view, const QVariant& value)
{
    (view.*Set)(int32_t(value.toLongLong()));
}

template <auto Set>
void setUInt64(ZQDrawView& view, const QVariant& value)
{
    (view.*Set)(value.toULongLong());
}

// A view without the colour gives an entry without a value.
template <auto Get>
QVariant getColor(const ZQDrawView& view)
{
    const QColor colour = (view.*Get)();
    // The invalid QVariant makes paramWithID leave the value key out.
    return colour.isValid() ? QVariant(colour) : QVariant();
}

// A value that is no colour leaves the colour as it is, so that a damaged brush never leaves
// the pen without one.
template <auto Set>
void setColor(ZQDrawView& view, const QVariant& value)
{
    // The type is tested first because value<QColor>() may convert from other types. The integer 0
    // passed for an entry without a value is refused here too, so the colour set by resetParams
    // stays.
    if (value.metaType().id() == QMetaType::QColor && value.value<QColor>().isValid())
        (view.*Set)(value.value<QColor>());
}

// The weight that an ID carries: ..01 speed, ..02 pressure, ..03 altitude.
template <auto Get, auto Weight>
QVariant getWeight(const ZQDrawView& view)
{
    return (view.*Get)().*Weight;
}

template <auto Get, auto Set, auto Weight>
void setWeight(ZQDrawView& view, const QVariant& value)
{
    // Reads the whole triple, changes one weight and writes it back. The three IDs of a control
    // can thus arrive in any order without undoing each other.
    LPControlParams control = (view.*Get)();
    control.*Weight = value.toFloat();
    (view.*Set)(control);
}

// The getter and setter names are both passed because the preprocessor cannot change the case of a
// letter. ZQ_FLOAT(0x2002, radius, Radius) ties radius() to setRadius() and stores the method text
// "setRadius:".
#define ZQ_FLOAT(id, name, Name) {id, "set" #Name ":", kBrushTypeFloat, &getValue<&ZQDrawView::name>, &setFloat<&ZQDrawView::set##Name>}
#define ZQ_WHOLE(id, name, Name) {id, "set" #Name ":", kBrushTypeFloat, &getValue<&ZQDrawView::name>, &setWholeFloat<&ZQDrawView::set##Name>}
#define ZQ_BOOL(id, name, Name) {id, "set" #Name ":", kBrushTypeBoolean, &getValue<&ZQDrawView::name>, &setBool<&ZQDrawView::set##Name>}
#define ZQ_FLAG(id, name, Name) {id, "set" #Name ":", kBrushTypeBoolean, &getFloatFlag<&ZQDrawView::name>, &setBool<&ZQDrawView::set##Name>}
// The three integer macros share one type code and differ in access: ZQ_INT reads the low 32 bits
// and sets an int32_t, ZQ_UINT64 reads the property's own type and sets 64 bits, and ZQ_LOW32
// reads the low 32 bits but sets 64.
#define ZQ_INT(id, name, Name) {id, "set" #Name ":", kBrushTypeInt32, &getLow32<&ZQDrawView::name>, &setInt<&ZQDrawView::set##Name>}
#define ZQ_UINT64(id, name, Name) {id, "set" #Name ":", kBrushTypeInt32, &getValue<&ZQDrawView::name>, &setUInt64<&ZQDrawView::set##Name>}
#define ZQ_LOW32(id, name, Name) {id, "set" #Name ":", kBrushTypeInt32, &getLow32<&ZQDrawView::name>, &setUInt64<&ZQDrawView::set##Name>}
#define ZQ_COLOR(id, name, Name) {id, "set" #Name ":", kBrushTypeColor, &getColor<&ZQDrawView::name>, &setColor<&ZQDrawView::set##Name>}
#define ZQ_WEIGHT(id, name, Name, weight) \
    {id, "set" #Name ":", kBrushTypeFloat, &getWeight<&ZQDrawView::name, &LPControlParams::weight>, \
     &setWeight<&ZQDrawView::name, &ZQDrawView::set##Name, &LPControlParams::weight>}
// Expands to three table entries: a base of 0x3100 gives 0x3101 for speed, 0x3102 for pressure and
// 0x3103 for altitude.
#define ZQ_CONTROL(id, name, Name) \
    ZQ_WEIGHT(id + 1, name, Name, speed), ZQ_WEIGHT(id + 2, name, Name, pressure), ZQ_WEIGHT(id + 3, name, Name, altitude)

// The parameters up to the tip images, then those after them, in the order brush files keep.
const ViewParam kParamsBeforeTips[] = {
    ZQ_INT(0x1001, brushType, BrushType),
    ZQ_INT(0x1002, blendType, BlendType),
    ZQ_COLOR(0x1003, renderColor, RenderColor),
    ZQ_FLOAT(0x1006, opacity, Opacity),
    ZQ_FLOAT(0x2002, radius, Radius),
    ZQ_FLOAT(0x1007, flow, Flow),
    ZQ_UINT64(0x300c, trackNum, TrackNum),
    ZQ_FLOAT(0x1008, moistQuantity, MoistQuantity),
    ZQ_FLOAT(0x1009, loadQuantity, LoadQuantity),
    ZQ_FLOAT(0x100a, mixQuantity, MixQuantity),
    ZQ_BOOL(0x100b, smudgeControl, SmudgeControl),
    ZQ_FLOAT(0x100c, smudgeControlValue, SmudgeControlValue),
    ZQ_INT(0x200a, textureType, TextureType),
    ZQ_FLOAT(0x200b, hardness, Hardness),
    ZQ_FLOAT(0x200c, textureControlValue, TextureControlValue),
};
// The tables are split where image entries belong, since those do not fit a getter and setter
// pair. A parameter added to an existing table is saved and loaded without further code; a new
// table must also be listed in findParam and paramsOfDrawView.
const ViewParam kParamsBeforeMask[] = {
    ZQ_BOOL(0x2003, flipX, FlipX),
    ZQ_BOOL(0x2004, flipY, FlipY),
    ZQ_BOOL(0x800d, needMaskTexture, NeedMaskTexture),
    ZQ_FLOAT(0x800e, maskScale, MaskScale),
};
const ViewParam kParamsBeforeSubLineImage[] = {
    ZQ_BOOL(0x2007, pointsDistanceEnabled, PointsDistanceEnabled),
    ZQ_FLOAT(0x2008, pointsDistance, PointsDistance),
    ZQ_BOOL(0x7004, smoothEnabled, SmoothEnabled),
    ZQ_FLOAT(0x3008, sensitivity, Sensitivity),
    ZQ_FLOAT(0x3007, speedSencitive, SpeedSencitive),
    ZQ_BOOL(0x1005, colorFul, ColorFul),
    ZQ_INT(0x100d, lineProcessType, LineProcessType),
    ZQ_FLOAT(0x3006, minRadius, MinRadius),
    ZQ_FLOAT(0x3016, maxRadius, MaxRadius),
    ZQ_FLOAT(0x3009, startRadius, StartRadius),
    ZQ_FLOAT(0x300a, strokeControlValue, StrokeControlValue),
    ZQ_FLOAT(0x300b, endRadius, EndRadius),
    ZQ_FLOAT(0x3002, radiusTingle, RadiusTingle),
    ZQ_CONTROL(0x3100, radiusControl, RadiusControl),
    ZQ_BOOL(0x4002, disTwoAxes, DisTwoAxes),
    ZQ_FLOAT(0x4003, distribution, Distribution),
    ZQ_CONTROL(0x4100, distributionControl, DistributionControl),
    ZQ_WHOLE(0x4006, distributionCount, DistributionCount),
    ZQ_FLOAT(0x4007, distributionCountTingle, DistributionCountTingle),
    ZQ_CONTROL(0x4200, distributionCountControl, DistributionCountControl),
    ZQ_FLOAT(0x2005, radian, Radian),
    ZQ_FLAG(0x200d, startRadianEnable, StartRadianEnable),
    ZQ_FLAG(0x200e, moveRadianEnable, MoveRadianEnable),
    ZQ_BOOL(0x3014, flipXTingle, FlipXTingle),
    ZQ_BOOL(0x3015, flipYTingle, FlipYTingle),
    ZQ_FLOAT(0x300d, radianTingle, RadianTingle),
    ZQ_CONTROL(0x3200, radianControl, RadianControl),
    ZQ_FLOAT(0x2006, roundness, Roundness),
    ZQ_FLOAT(0x3010, roundnessTingle, RoundnessTingle),
    ZQ_FLOAT(0x3011, minRoundness, MinRoundness),
    ZQ_CONTROL(0x3300, roundnessControl, RoundnessControl),
    ZQ_FLOAT(0x6009, minFlow, MinFlow),
    ZQ_FLOAT(0x600c, maxFlow, MaxFlow),
    ZQ_FLOAT(0x6006, flowTingle, FlowTingle),
    ZQ_CONTROL(0x6100, flowControl, FlowControl),
    ZQ_FLOAT(0x6008, decay, Decay),
    ZQ_BOOL(0x8002, textureTingleEnabled, TextureTingleEnabled),
    ZQ_CONTROL(0x8100, textureControl, TextureControl),
    ZQ_COLOR(0x1004, backRenderColor, BackRenderColor),
    ZQ_FLOAT(0x5002, colorTingle, ColorTingle),
    ZQ_CONTROL(0x5100, colorControl, ColorControl),
    ZQ_FLOAT(0x5005, hueTingle, HueTingle),
    ZQ_FLOAT(0x5006, saturationTingle, SaturationTingle),
    ZQ_FLOAT(0x5007, brightnessTingle, BrightnessTingle),
    ZQ_BOOL(0x400a, repeatedlyRenderEnabled, RepeatedlyRenderEnabled),
};
// Written last, after the optional sub-line image. resetDrawView may still change
// slRadiusRelationType after it has applied these entries.
const ViewParam kParamsAfterSubLineImage[] = {
    ZQ_FLOAT(0x400d, slRadius, SlRadius),
    ZQ_FLOAT(0x400e, slPointsDistance, SlPointsDistance),
    ZQ_FLOAT(0x400f, slDistribution, SlDistribution),
    ZQ_BOOL(0x4010, slDistbTwoAxes, SlDistbTwoAxes),
    ZQ_WHOLE(0x4011, slDistbCount, SlDistbCount),
    ZQ_LOW32(0x4012, slRadiusRelationType, SlRadiusRelationType),
    ZQ_FLOAT(0x4013, relationValue, RelationValue),
};

#undef ZQ_CONTROL
#undef ZQ_WEIGHT
#undef ZQ_COLOR
#undef ZQ_LOW32
#undef ZQ_UINT64
#undef ZQ_INT
#undef ZQ_FLAG
#undef ZQ_BOOL
#undef ZQ_WHOLE
#undef ZQ_FLOAT

// These IDs must not appear in a table: resetDrawView asks findParam first and would then never
// reach their branches.
constexpr uint32_t kTipImageID = 0x2001;
constexpr uint32_t kMaskImageID = 0x800f;
constexpr uint32_t kSubLineImageID = 0x400b;
constexpr uint32_t kBlendShaderID = 0x9006;

// Null means the ID is an image, the blend shader, an older control or unknown, and resetDrawView
// tells these apart by further tests. The pointer leads into a constant table and stays valid.
const ViewParam* findParam(uint32_t id)
{
    for (std::span<const ViewParam> table : {std::span<const ViewParam>(kParamsBeforeTips), std::span<const ViewParam>(kParamsBeforeMask),
                                             std::span<const ViewParam>(kParamsBeforeSubLineImage),
                                             std::span<const ViewParam>(kParamsAfterSubLineImage)}) {
        for (const ViewParam& param : table)
            if (param.id == id)
                return &param;
    }
    return nullptr;
}

// A null image cannot be saved as PNG and gives an empty array.
QByteArray pngData(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage imageFromData(const QVariant& value)
{
    if (!value.isValid())
        return QImage();
    // No format is named, so Qt detects it from the bytes; bytes it cannot decode give a null
    // image.
    return QImage::fromData(value.toByteArray());
}

void appendParams(QVariantList& params, const ZQDrawView& view, std::span<const ViewParam> table)
{
    for (const ViewParam& param : table)
        params.append(ZQBrushManager::paramWithID(param.id, QString::fromLatin1(param.method), param.get(view),
                                                  uint64_t(param.type)));
}

// The controls of the older parameter set: a switch per group and a control type per
// property, each type one of the weight triples (pressure, altitude, speed) of its table.
struct LegacyControls {
    // The defaults mean "no control": a switch that is off or a type of 0, below the first row,
    // makes legacyControl return its default.
    bool sizeSwitch = false, distributionSwitch = false, colorSwitch = false, flowSwitch = false, textureSwitch = false;
    int64_t radiusType = 0, radianType = 0, roundnessType = 0, distributionType = 0, distributionCountType = 0;
    int64_t colorType = 0, flowType = 0, textureType = 0;

    // Only collects values, because a switch and its type may come in either order. A repeated ID
    // overwrites the earlier value, and false tells that the ID is none of these.
    bool remember(uint32_t id, const QVariant& value)
    {
        switch (id) {
        case 0x3001: sizeSwitch = value.toBool(); return true;
        case 0x3003: radiusType = value.toLongLong(); return true;
        case 0x300e: radianType = value.toLongLong(); return true;
        case 0x3012: roundnessType = value.toLongLong(); return true;
        case 0x4001: distributionSwitch = value.toBool(); return true;
        case 0x4004: distributionType = value.toLongLong(); return true;
        case 0x4008: distributionCountType = value.toLongLong(); return true;
        case 0x5001: colorSwitch = value.toBool(); return true;
        case 0x5003: colorType = value.toLongLong(); return true;
        case 0x6001: flowSwitch = value.toBool(); return true;
        case 0x6007: flowType = value.toLongLong(); return true;
        case 0x8001: textureSwitch = value.toBool(); return true;
        case 0x8005: textureType = value.toLongLong(); return true;
        default: return false;
        }
    }
};

enum class LegacyTable { Radius, Angle, Other };

LPControlParams legacyControl(LegacyTable table, bool on, int64_t type)
{
    // Rows for types 3 to 12 as (pressure, altitude, speed); {9, 9, 9} is out of range.
    static constexpr float kOut = 9;
    static constexpr float kRadius[10][3] = {{1, 0, 1}, {-1, 0, -1}, {0, 1, 1}, {0, 1, -1}, {1, 0, 0},
                                             {-1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 1, 1}, {kOut, kOut, kOut}};
    static constexpr float kAngle[10][3] = {{1, 0, 1}, {-1, 0, -1}, {0, 0, 0}, {0, 0, 0}, {0, 1, 1},
                                            {0, 1, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 1, 0}};
    static constexpr float kOther[10][3] = {{1, 0, 1}, {-1, 0, -1}, {0, 1, 1}, {0, 1, -1}, {1, 0, 0},
                                            {-1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {kOut, kOut, kOut}, {kOut, kOut, kOut}};
    // The index below is type - 3, so this test keeps it within 0 to 9.
    if (!on || type < 3 || type > 12)
        return {};
    const float(&rows)[10][3] = table == LegacyTable::Radius ? kRadius : table == LegacyTable::Angle ? kAngle : kOther;
    // For the Radius table, type 4 takes row 1, {-1, 0, -1}: pressure -1, altitude 0, speed -1.
    // Type 12 takes row 9, which is marked out of range and gives the default control.
    const float* row = rows[type - 3];
    // Testing one column is enough because a marked row holds kOut in all three, and comparing
    // floats exactly works because both sides are the same constant.
    if (row[0] == kOut)
        return {};
    return {row[0], row[1], row[2]};
}

// Replaces all eight controls and both maxima, including values that table entries have just set,
// so it must run after the entries are applied. One size switch governs radius, radian and
// roundness, and the distribution switch governs both distribution controls.
void convertLegacyControls(ZQDrawView& view, const LegacyControls& legacy)
{
    view.setMaxRadius(1);
    view.setMaxFlow(1);
    view.setRadiusControl(legacyControl(LegacyTable::Radius, legacy.sizeSwitch, legacy.radiusType));
    view.setRadianControl(legacyControl(LegacyTable::Angle, legacy.sizeSwitch, legacy.radianType));
    view.setRoundnessControl(legacyControl(LegacyTable::Other, legacy.sizeSwitch, legacy.roundnessType));
    view.setDistributionControl(legacyControl(LegacyTable::Other, legacy.distributionSwitch, legacy.distributionType));
    view.setDistributionCountControl(
        legacyControl(LegacyTable::Other, legacy.distributionSwitch, legacy.distributionCountType));
    view.setColorControl(legacyControl(LegacyTable::Other, legacy.colorSwitch, legacy.colorType));
    view.setFlowControl(legacyControl(LegacyTable::Other, legacy.flowSwitch, legacy.flowType));
    view.setTextureControl(legacyControl(LegacyTable::Other, legacy.textureSwitch, legacy.textureType));
}

}  // namespace

QVariantList ZQBrushManager::paramsOfDrawView(const ZQDrawView* view)
{
    QVariantList params;
    if (!view)
        return params;
    appendParams(params, *view, kParamsBeforeTips);
    // Tips are saved only for texture type 0, the same condition under which resetDrawView applies
    // them. Each image becomes its own entry with the shared ID.
    if (view->textureType() == 0) {
        for (const QImage& image : view->textureImages())
            params.append(paramWithID(kTipImageID, QStringLiteral("setTextureImages:"), pngData(image), kBrushTypeRaster));
    }
    appendParams(params, *view, kParamsBeforeMask);
    const QImage mask = view->maskImage();
    // The mask entry is written even without a mask, then with no value. In a file it becomes a
    // raster of 0 bytes, which decodes to a null image and is skipped on loading. The sub-line
    // image, in contrast, is left out when null.
    params.append(paramWithID(kMaskImageID, QStringLiteral("setMaskImage:"), mask.isNull() ? QVariant() : QVariant(pngData(mask)),
                              kBrushTypeRaster));
    appendParams(params, *view, kParamsBeforeSubLineImage);
    const QImage subLine = view->slTextureImage();
    if (!subLine.isNull())
        params.append(paramWithID(kSubLineImageID, QStringLiteral("setSlTextureImage:"), pngData(subLine), kBrushTypeRaster));
    appendParams(params, *view, kParamsAfterSubLineImage);
    return params;
}

bool ZQBrushManager::resetDrawView(ZQDrawView* view, const QVariantList& params, int32_t version)
{
    if (!view)
        return false;
    // Comes first so that parameters missing from the array get the view's reset values instead of
    // those of the previous brush.
    view->resetParams();
    QList<QImage> tips;
    LegacyControls legacy;
    for (const QVariant& entry : params) {
        const QVariantMap param = entry.toMap();
        const uint32_t id = uint32_t(param.value(kBrushParamIDValueKey).toULongLong());
        const QVariant value = param.value(kBrushParamPropertyValueKey);
        if (const ViewParam* known = findParam(id)) {
            // An entry without a value sets 0, unlike a missing entry, which leaves the reset
            // value. Colour setters ignore this 0.
            known->set(*view, value.isValid() ? value : QVariant(0));
        } else if (id == kTipImageID) {
            // Tips are gathered and handed over together after the loop, when the texture type is
            // known wherever its entry stood.
            const QImage image = imageFromData(value);
            if (!image.isNull())
                tips.append(image);
        } else if (id == kSubLineImageID || id == kMaskImageID) {
            const QImage image = imageFromData(value);
            // An empty or undecodable image leaves the view as resetParams made it.
            if (image.isNull())
                continue;
            if (id == kSubLineImageID)
                view->setSlTextureImage(image);
            else
                view->setMaskImage(image);
        } else if (id == kBlendShaderID) {
            view->setBlendFragmentShaderString(value.toString());
        } else {
            // The result is ignored, so unknown IDs are passed over and do not fail the load.
            legacy.remember(id, value);
        }
    }
    // Only version 100 uses the older switches and types. saveParamsWithDrawView writes version
    // 200, so its files keep the weights they store.
    if (version == 100)
        convertLegacyControls(*view, legacy);
    if (view->textureType() == 0) {
        if (tips.isEmpty())
            view->m_textureImages.clear();
        else
            view->setTextureImages(tips);
    }
    // With repeated rendering on, a relation type of 0 is replaced by 2. Both properties come from
    // entries of the array, so the test has to wait until the loop has applied them.
    if (view->repeatedlyRenderEnabled() && view->slRadiusRelationType() == 0)
        view->setSlRadiusRelationType(2);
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
    // Checked before the view is touched: an unreadable file or one without brushes leaves the
    // view as it was.
    if (!brushes || brushes->isEmpty())
        return false;
    // Of several brushes in the file, the last one is used. The file's version goes along because
    // it decides whether the older controls are converted.
    return resetDrawView(view, brushes->last().toMap().value(kBrushParamsKey).toList(), version);
}

// Nullopt means the path is empty or the file cannot be opened or decoded; an empty list means a
// readable file without brushes. After damage behind the header, `version` is set even though the
// result is nullopt.
std::optional<QVariantList> ZQBrushManager::brushesWithQBRPath(const QString& path, int32_t* version)
{
    if (path.isEmpty()) {
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("ZQBrushManager: the brush file %s does not open", qUtf8Printable(path));
        return std::nullopt;
    }
    const std::optional<BrushFileContent> content = decodeBrushFile(file.readAll(), version);
    if (!content) {
        qWarning("ZQBrushManager: the brush file %s is damaged", qUtf8Printable(path));
        return std::nullopt;
    }
    QVariantList brushes;
    for (const BrushFileBrush& brush : content->brushes) {
        QVariantMap entry;
        const QString name = QString::fromUtf8(brush.name);
        // fromUtf8 replaces invalid bytes, so encoding the text again and comparing shows whether
        // the name was valid UTF-8. If it was not, the key is left out and
        // ZQBrushInfo::brushName() gives a null string.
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
