/*
 * Builds brushes from hand-made parameter lists and checks what the typed accessors make of them.
 * Single values come from the first entry with the ID, missing ones read as zero, false, null or
 * invalid, and pictures are decoded from their stored bytes. The helpers param and png make the
 * entries, and the tests share no state.
 */
#include "brush/ZQBrushAccessors.h"
#include "brush/ZQBrushManager.h"

#include <QBuffer>

#include <gtest/gtest.h>

using zqdraw::ZQBrush;
using zqdraw::ZQBrushInfo;
using zqdraw::ZQBrushManager;
using zqdraw::ZQBrushValue;

namespace {

// The default type accompanies the float entries; whole numbers, booleans, text and pictures pass
// their own code.
QVariantMap param(uint64_t id, const QVariant& value, uint64_t type = 4101)
{
    return ZQBrushManager::paramWithID(id, QStringLiteral("set:"), value, type);
}

// PNG is lossless, so the tests can compare decoded pixels exactly with the colour put in.
QByteArray png(QColor colour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

TEST(BrushAccessorsTest, ParametersReadTypedWithTheFirstOfAnIDWinning)
{
    const ZQBrush brush(QVariantList{param(0x2002, 40.0f), param(0x2002, 12.0f), param(0x1002, 8, 4100),
                                     param(0x2003, true, 4097), param(0x3014, 1.0f), param(0x3015, 0.9f),
                                     param(0x3102, 0.7f), param(0x300c, qulonglong(1) << 40, 4100),
                                     param(0x1003, QColor(10, 20, 30)), param(0x9006, QStringLiteral("void main() {}"), 4105)});
    EXPECT_FLOAT_EQ(brush.radius(), 40) << "the first entry of 0x2002";
    EXPECT_EQ(brush.blendType(), 8);
    EXPECT_TRUE(brush.flipX());
    EXPECT_FALSE(brush.flipY()) << "missing reads as false";
    EXPECT_TRUE(brush.flipXTingle()) << "1.0 is true";
    EXPECT_FALSE(brush.flipYTingle()) << "0.9 cuts to 0";
    // Only the pressure entry is in the list, so the other two parts show the default of 0.
    const LPControlParams control = brush.radiusControl();
    EXPECT_FLOAT_EQ(control.pressure, 0.7f);
    EXPECT_FLOAT_EQ(control.altitude, 0);
    EXPECT_FLOAT_EQ(control.speed, 0);
    // This value needs more than 32 bits, so reading it through a narrower integer would fail
    // here.
    EXPECT_EQ(brush.trackNum(), uint64_t(1) << 40);
    EXPECT_EQ(brush.renderColor(), QColor(10, 20, 30));
    EXPECT_EQ(brush.blendFragmentShaderString(), QStringLiteral("void main() {}"));
    // Null, not merely empty, tells a missing text from one stored as empty.
    EXPECT_TRUE(brush.baselineVertexShaderString().isNull());

    const ZQBrush empty(QVariantList{});
    EXPECT_FALSE(empty.paramValueForKey(0x2002).isValid());
    EXPECT_FLOAT_EQ(empty.radius(), 0);
    EXPECT_FALSE(empty.renderColor().isValid());
    EXPECT_TRUE(empty.textureImages().isEmpty());
}

TEST(BrushAccessorsTest, ImagesDecodeFromTheirBytesAndUndecodableOnesAreSkipped)
{
    const ZQBrush brush(QVariantList{param(0x2001, png(Qt::red), 4106), param(0x2001, QByteArray("not a picture"), 4106),
                                     param(0x2001, png(Qt::blue), 4106), param(0x800f, QByteArray("broken"), 4106),
                                     param(0x400b, png(Qt::green), 4106)});
    // Unlike the single-value accessors, this one gathers every entry of its ID. The broken entry
    // sits between two good ones, so a count of two with blue second shows that it neither ends
    // the list nor leaves a blank image.
    const QList<QImage> tips = brush.textureImages();
    ASSERT_EQ(tips.size(), 2);
    EXPECT_EQ(tips[0].pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(tips[1].pixelColor(0, 0), QColor(Qt::blue));
    // The entry exists but cannot be decoded, which reads as a null image.
    EXPECT_TRUE(brush.maskImage().isNull());
    EXPECT_EQ(brush.slTextureImage().pixelColor(1, 1), QColor(Qt::green));
}

TEST(BrushAccessorsTest, BrushAndParameterDictionariesReadTheirKeys)
{
    QVariantMap dictionary;
    dictionary.insert(zqdraw::kBrushNameKey, QStringLiteral("Pencil"));
    dictionary.insert(zqdraw::kBrushVersionKey, 200);
    dictionary.insert(zqdraw::kBrushParamsKey, QVariantList{param(0x2002, 5.0f)});
    const ZQBrushInfo info(dictionary);
    EXPECT_EQ(info.brushName(), QStringLiteral("Pencil"));
    EXPECT_EQ(info.brushVersion(), 200);
    EXPECT_EQ(info.brushParams().size(), 1);
    EXPECT_TRUE(info.brushCreatorName().isNull()) << "saved without a creator";
    EXPECT_TRUE(info.brushCreatTime().isNull());
    // An empty dictionary gives 0, so a version of 0 can mean that none was saved.
    EXPECT_EQ(ZQBrushInfo(QVariantMap{}).brushVersion(), 0);

    const ZQBrushValue value(param(0x2002, 5.0f));
    EXPECT_EQ(value.key(), 0x2002);
    EXPECT_EQ(value.method(), QStringLiteral("set:"));
    EXPECT_FLOAT_EQ(value.paramValue().toFloat(), 5);
    EXPECT_EQ(value.type(), 4101);
    EXPECT_EQ(ZQBrushValue(QVariantMap{}).key(), 0);
}
