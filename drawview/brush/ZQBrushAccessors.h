/*
 * Gives typed read access to brush data held in generic QVariant maps and lists. ZQBrushInfo wraps
 * one brush dictionary, its brushParams() can feed a ZQBrush, and ZQBrush finds parameters by ID
 * through ZQBrushValue. Its accessors pair a fixed ID with a conversion, and IDs that also stand
 * in the tables of ZQBrushManager.cpp must stay equal in both places. Nothing is cached: a
 * parameter lookup searches the array again, and an image is decoded anew on each call.
 */
#pragma once

#include "line/LinePoints.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>

namespace zqdraw {

// Read-only views of the brush data of brush files and parameter arrays. A missing value
// reads as 0, false, a null string or colour, or a null image.

// A brush dictionary, as the brush file reader gives it.
class ZQBrushInfo {
public:
    // The map is taken by value and moved in, so later changes to the caller's map do not show
    // here.
    explicit ZQBrushInfo(QVariantMap brush) : m_brush(std::move(brush)) {}
    // Also null when the name bytes in the file were not valid UTF-8, because brushesWithQBRPath
    // then leaves the key out.
    QString brushName() const;
    QVariantList brushParams() const;
    // The version belongs to the whole file; brushesWithQBRPath copies it into each brush
    // dictionary.
    int32_t brushVersion() const;
    QString brushCreatorName() const;
    QString brushCreatTime() const;

private:
    QVariantMap m_brush;
};

// One parameter dictionary.
class ZQBrushValue {
public:
    explicit ZQBrushValue(QVariantMap param) : m_param(std::move(param)) {}
    int32_t key() const;
    QString method() const;
    // Null when the dictionary has no value key, which paramWithID leaves out for an invalid
    // value.
    QVariant paramValue() const;
    int32_t type() const;

private:
    QVariantMap m_param;
};

// A parameter array (one brush), with an accessor per brush parameter.
class ZQBrush {
public:
    explicit ZQBrush(QVariantList params) : m_params(std::move(params)) {}
    // The value of the first parameter with this ID; null when there is none.
    QVariant paramValueForKey(int32_t id) const;

    // A stored 0 and a missing parameter look the same here. Where the difference matters, test
    // paramValueForKey(id).isValid() instead.
    int32_t brushType() const { return intOf(0x1001); }
    int32_t blendType() const { return intOf(0x1002); }
    int32_t textureType() const { return intOf(0x200a); }
    int32_t lineProcessType() const { return intOf(0x100d); }
    // Handed out as 64 bits, although brush files store this parameter with the 32-bit integer
    // type code.
    uint64_t trackNum() const { return paramValueForKey(0x300c).toULongLong(); }
    uint64_t slRadiusRelationType() const { return paramValueForKey(0x4012).toULongLong(); }

    // The view tables give the IDs of this group the Boolean type code, so after loading from a
    // file their values are real bools.
    bool flipX() const { return boolOf(0x2003); }
    bool flipY() const { return boolOf(0x2004); }
    bool needMaskTexture() const { return boolOf(0x800d); }
    bool pointsDistanceEnabled() const { return boolOf(0x2007); }
    bool smoothEnabled() const { return boolOf(0x7004); }
    bool colorFul() const { return boolOf(0x1005); }
    bool disTwoAxes() const { return boolOf(0x4002); }
    bool textureTingleEnabled() const { return boolOf(0x8002); }
    bool repeatedlyRenderEnabled() const { return boolOf(0x400a); }
    bool slDistbTwoAxes() const { return boolOf(0x4010); }
    // Stored as float numbers: true when the whole part is not 0 (1.0 true, 0.5 false).
    bool smudgeControl() const { return floatFlagOf(0x100b); }
    // An array made by paramsOfDrawView holds 1.0 or 0.0 here, while one read from a file with the
    // Boolean type code holds a bool. Going through toFloat() accepts both.
    bool startRadianEnable() const { return floatFlagOf(0x200d); }
    bool moveRadianEnable() const { return floatFlagOf(0x200e); }
    bool flipXTingle() const { return floatFlagOf(0x3014); }
    bool flipYTingle() const { return floatFlagOf(0x3015); }

    // A missing ID gives 0, not a sensible default: a brush without an opacity entry reads as
    // opacity 0, not 1.
    float opacity() const { return floatOf(0x1006); }
    float radius() const { return floatOf(0x2002); }
    float flow() const { return floatOf(0x1007); }
    float moistQuantity() const { return floatOf(0x1008); }
    float loadQuantity() const { return floatOf(0x1009); }
    float mixQuantity() const { return floatOf(0x100a); }
    float smudgeControlValue() const { return floatOf(0x100c); }
    float hardness() const { return floatOf(0x200b); }
    float textureControlValue() const { return floatOf(0x200c); }
    float maskScale() const { return floatOf(0x800e); }
    float pointsDistance() const { return floatOf(0x2008); }
    float speedSencitive() const { return floatOf(0x3007); }
    float sensitivity() const { return floatOf(0x3008); }
    float minRadius() const { return floatOf(0x3006); }
    float maxRadius() const { return floatOf(0x3016); }
    float startRadius() const { return floatOf(0x3009); }
    float strokeControlValue() const { return floatOf(0x300a); }
    float endRadius() const { return floatOf(0x300b); }
    float radiusTingle() const { return floatOf(0x3002); }
    float distribution() const { return floatOf(0x4003); }
    // Returned with its fraction. The view gets only the whole part through setWholeFloat, so 3.7
    // here is 3 there; slDistbCount() differs in the same way.
    float distributionCount() const { return floatOf(0x4006); }
    float distributionCountTingle() const { return floatOf(0x4007); }
    float radian() const { return floatOf(0x2005); }
    float radianTingle() const { return floatOf(0x300d); }
    float roundness() const { return floatOf(0x2006); }
    float roundnessTingle() const { return floatOf(0x3010); }
    float minRoundness() const { return floatOf(0x3011); }
    float minFlow() const { return floatOf(0x6009); }
    float maxFlow() const { return floatOf(0x600c); }
    float flowTingle() const { return floatOf(0x6006); }
    float decay() const { return floatOf(0x6008); }
    float colorTingle() const { return floatOf(0x5002); }
    float hueTingle() const { return floatOf(0x5005); }
    float saturationTingle() const { return floatOf(0x5006); }
    float brightnessTingle() const { return floatOf(0x5007); }
    float slRadius() const { return floatOf(0x400d); }
    float slPointsDistance() const { return floatOf(0x400e); }
    float slDistribution() const { return floatOf(0x400f); }
    float slDistbCount() const { return floatOf(0x4011); }
    float relationValue() const { return floatOf(0x4013); }

    // Pressure from the ID ending in 02, altitude 03, speed 01.
    LPControlParams radiusControl() const { return controlOf(0x3100); }
    // A triple takes three separate lookups. A weight whose ID is missing is 0 while the others
    // keep their values.
    LPControlParams radianControl() const { return controlOf(0x3200); }
    LPControlParams roundnessControl() const { return controlOf(0x3300); }
    LPControlParams distributionControl() const { return controlOf(0x4100); }
    LPControlParams distributionCountControl() const { return controlOf(0x4200); }
    LPControlParams colorControl() const { return controlOf(0x5100); }
    LPControlParams flowControl() const { return controlOf(0x6100); }
    LPControlParams textureControl() const { return controlOf(0x8100); }

    // An entry without a value gives an invalid QColor, so callers should test isValid() before
    // use.
    QColor renderColor() const { return paramValueForKey(0x1003).value<QColor>(); }
    QColor backRenderColor() const { return paramValueForKey(0x1004).value<QColor>(); }
    // Values of a type other than QString give a null string. Text from a brush file has already
    // been decoded from its hexadecimal form when it gets here.
    QString blendFragmentShaderString() const { return stringOf(0x9006); }
    QString baselineVertexShaderString() const { return stringOf(0x9001); }
    QString baselineFragmentShaderString() const { return stringOf(0x9002); }
    QString sublineVertexShaderString() const { return stringOf(0x9003); }
    QString sublineFragmentShaderString() const { return stringOf(0x9004); }
    // Decoded from their PNG bytes; null when absent or not decodable.
    QImage maskImage() const { return imageOf(0x800f); }
    // Callers that draw repeatedly should keep the result, since each call decodes the bytes
    // again.
    QImage slTextureImage() const { return imageOf(0x400b); }
    // Every tip image of the brush in array order; bytes that do not decode are skipped.
    QList<QImage> textureImages() const;

private:
    int32_t intOf(int32_t id) const { return paramValueForKey(id).toInt(); }
    bool boolOf(int32_t id) const { return paramValueForKey(id).toBool(); }
    // The cast cuts toward zero, so -0.5 is false as well.
    bool floatFlagOf(int32_t id) const { return int(paramValueForKey(id).toFloat()) != 0; }
    float floatOf(int32_t id) const { return paramValueForKey(id).toFloat(); }
    QString stringOf(int32_t id) const;
    QImage imageOf(int32_t id) const;
    LPControlParams controlOf(int32_t base) const;

    // The order matters: lookups take the first match, and textureImages() returns the tips in
    // this order.
    QVariantList m_params;
};

}  // namespace zqdraw
