/*
 * Checks how brush parameters enter a ZQDrawView and come out again, and how some of them change a
 * stroke. Arrays are applied through resetWithParams, resetDrawView or a brush file, and
 * paramsOfDrawView turns the view's state back into an array. Applying an array first restores the
 * default brush, apart from a few settings that stay, so one view can be used for several arrays
 * in turn. The version passed with an array matters: 100 turns control types into weights, while
 * 200 takes the weights as given. The last test compares pixels and is skipped without OpenGL.
 */
#include "brush/ZQBrushAccessors.h"
#include "brush/ZQBrushManager.h"
#include "gl/ESImageRender.h"
#include "view/ZQDrawView.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace zqdraw;

namespace {

// The method name stays empty because the view applies an entry by its ID.
QVariantMap param(uint32_t id, const QVariant& value, int32_t type = kBrushTypeFloat)
{
    return ZQBrushManager::paramWithID(id, QString(), value, uint64_t(type));
}

// The value that the view's parameter array holds for an ID (the first entry of it).
QVariant valueOf(const ZQDrawView& view, uint32_t id)
{
    // An entry without a value gives an invalid QVariant, and an ID that is not in the array gives
    // the text "absent", so a failed check shows which of the two happened.
    for (const QVariant& entry : ZQBrushManager::paramsOfDrawView(&view)) {
        const QVariantMap map = entry.toMap();
        if (map.value(kBrushParamIDValueKey).toUInt() == id)
            return map.value(kBrushParamPropertyValueKey);
    }
    return QVariant(QStringLiteral("absent"));
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // The type of one side is enough to choose the comparison, because a value can change type on
    // its way through the view: 0x200d goes in as the float 1.0 but is declared boolean. Numbers
    // may differ by less than 1e-5 to allow for float rounding.
    if (a.metaType().id() == QMetaType::QColor || b.metaType().id() == QMetaType::QColor)
        return a.value<QColor>() == b.value<QColor>();
    if (a.metaType().id() == QMetaType::Bool || b.metaType().id() == QMetaType::Bool)
        return a.toBool() == b.toBool();
    return std::abs(a.toDouble() - b.toDouble()) < 1e-5;
}

QImage tile(QColor colour, int size = 8)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A row of points across the canvas, in view points.
std::vector<QPointF> row(double y)
{
    std::vector<QPointF> points;
    // Both ends are included: steps of 2 from 30 to 170 give 71 points.
    for (double x = 30; x <= 170; x += 2)
        points.push_back({x, y});
    return points;
}

}  // namespace

// Each parameter is set through an array, saved in a brush file, read back and applied to a
// second view, whose array then holds the value again. The values are not the defaults, so a
// parameter that no property keeps cannot pass.
TEST(BrushParamsTest, EveryParameterSurvivesAFileAndAnotherView)
{
    struct Case {
        uint32_t id;
        QVariant value;
        int32_t type;
    };
    // Some of these values depend on each other. With relation type 1 (0x4012) the sub line's
    // radius 0x400d is the radius 0x2002 plus the relation value 0x4013, so a change to 77, -20 or
    // 57 needs a matching change to the others.
    const std::vector<Case> cases = {
        {0x1001, 2, kBrushTypeInt32}, {0x1002, 8, kBrushTypeInt32}, {0x1003, QColor(255, 0, 51), kBrushTypeColor},
        {0x1004, QColor(0, 255, 0), kBrushTypeColor}, {0x1005, true, kBrushTypeBoolean}, {0x1006, 0.5f, kBrushTypeFloat},
        {0x1007, 0.25f, kBrushTypeFloat}, {0x1008, 0.7f, kBrushTypeFloat}, {0x1009, 0.4f, kBrushTypeFloat},
        {0x100a, 0.6f, kBrushTypeFloat}, {0x100b, false, kBrushTypeBoolean}, {0x100c, 12.0f, kBrushTypeFloat},
        {0x100d, 3, kBrushTypeInt32}, {0x2002, 77.0f, kBrushTypeFloat}, {0x2003, true, kBrushTypeBoolean},
        {0x2004, true, kBrushTypeBoolean}, {0x2005, 0.3f, kBrushTypeFloat}, {0x2006, 0.5f, kBrushTypeFloat},
        {0x2007, false, kBrushTypeBoolean}, {0x2008, 0.5f, kBrushTypeFloat}, {0x200a, 2, kBrushTypeInt32},
        {0x200b, 0.8f, kBrushTypeFloat}, {0x200c, 3.0f, kBrushTypeFloat}, {0x200d, 1.0f, kBrushTypeBoolean},
        {0x200e, 1.0f, kBrushTypeBoolean}, {0x3002, 0.2f, kBrushTypeFloat}, {0x3006, 0.1f, kBrushTypeFloat},
        {0x3007, 0.6f, kBrushTypeFloat}, {0x3008, 20.0f, kBrushTypeFloat}, {0x3009, 0.2f, kBrushTypeFloat},
        {0x300a, 4.0f, kBrushTypeFloat}, {0x300b, 0.6f, kBrushTypeFloat}, {0x300c, 3, kBrushTypeInt32},
        {0x300d, 0.2f, kBrushTypeFloat}, {0x3010, 0.4f, kBrushTypeFloat}, {0x3011, 0.3f, kBrushTypeFloat},
        {0x3014, true, kBrushTypeBoolean}, {0x3015, true, kBrushTypeBoolean}, {0x3016, 0.9f, kBrushTypeFloat},
        {0x4002, true, kBrushTypeBoolean}, {0x4003, 2.0f, kBrushTypeFloat}, {0x4006, 3.0f, kBrushTypeFloat},
        {0x4007, 0.5f, kBrushTypeFloat}, {0x400a, true, kBrushTypeBoolean}, {0x400d, 57.0f, kBrushTypeFloat},
        {0x400e, 0.4f, kBrushTypeFloat}, {0x400f, 1.5f, kBrushTypeFloat}, {0x4010, true, kBrushTypeBoolean},
        {0x4011, 2.0f, kBrushTypeFloat}, {0x4012, 1, kBrushTypeInt32}, {0x4013, -20.0f, kBrushTypeFloat},
        {0x5002, 0.3f, kBrushTypeFloat}, {0x5005, 0.1f, kBrushTypeFloat}, {0x5006, 0.2f, kBrushTypeFloat},
        {0x5007, 0.3f, kBrushTypeFloat}, {0x6006, 0.1f, kBrushTypeFloat}, {0x6008, 0.05f, kBrushTypeFloat},
        {0x6009, 0.2f, kBrushTypeFloat}, {0x600c, 0.8f, kBrushTypeFloat}, {0x7004, false, kBrushTypeBoolean},
        {0x8002, true, kBrushTypeBoolean}, {0x800d, true, kBrushTypeBoolean}, {0x800e, 2.0f, kBrushTypeFloat},
    };
    // The eight controls, each weight with a value of its own.
    std::vector<Case> all = cases;
    // The value comes from the control's high byte: 0x3102 has 0x31 = 49 and weight 2, which gives
    // 0.49 + 0.2 = 0.69. No two of the 24 values are equal, so a weight kept under the wrong
    // control or position is noticed.
    for (uint32_t control : {0x3100u, 0x3200u, 0x3300u, 0x4100u, 0x4200u, 0x5100u, 0x6100u, 0x8100u}) {
        for (uint32_t weight = 1; weight <= 3; ++weight)
            all.push_back({control + weight, float(control >> 8) / 100 + float(weight) / 10, kBrushTypeFloat});
    }
    QVariantList params;
    for (const Case& c : all)
        params.append(param(c.id, c.value, c.type));

    ZQDrawView defaults(QSize(64, 64));
    defaults.resetParams();
    ZQDrawView source(QSize(64, 64));
    ASSERT_TRUE(ZQBrushManager::resetDrawView(&source, params, 200));
    QTemporaryDir folder;
    ASSERT_TRUE(ZQBrushManager::saveParamsWithDrawView(&source, "every", folder.filePath("brush")));
    ZQDrawView target(QSize(64, 64));
    ASSERT_TRUE(target.resetWithQBRPath(folder.filePath("brush")));
    for (const Case& c : all) {
        SCOPED_TRACE(QString::number(c.id, 16).toStdString());
        EXPECT_FALSE(sameValue(valueOf(defaults, c.id), c.value));
        // Checking both views tells a value lost while the array was applied from one lost in the
        // file or in the second view.
        EXPECT_TRUE(sameValue(valueOf(source, c.id), c.value)) << valueOf(source, c.id).toString().toStdString();
        EXPECT_TRUE(sameValue(valueOf(target, c.id), c.value)) << valueOf(target, c.id).toString().toStdString();
    }
    // The typed accessors read the same array.
    // (The sub line's radius is 77 - 20 by the relation.)
    const ZQBrush brush(ZQBrushManager::paramsOfDrawView(&target));
    // Weight 2 of a control is its pressure and weight 3 its altitude, so these lines read back
    // 0x3102 and 0x8103.
    EXPECT_FLOAT_EQ(brush.radiusControl().pressure, 0.49f + 0.2f);
    EXPECT_FLOAT_EQ(brush.textureControl().altitude, 1.29f + 0.3f);
    EXPECT_TRUE(brush.moveRadianEnable());
    EXPECT_EQ(brush.backRenderColor(), QColor(0, 255, 0));
}

TEST(BrushParamsTest, ImagesTravelAsPngAndAMissingMaskAsAnEntryWithoutValue)
{
    ZQDrawView source(QSize(64, 64));
    source.setTextureImages({tile(Qt::red), tile(Qt::green), tile(Qt::blue)});
    source.setMaskImage(tile(QColor(0, 0, 0, 128), 4));
    source.setSlTextureImage(tile(Qt::white, 6));
    const QVariantList params = ZQBrushManager::paramsOfDrawView(&source);
    // Three tip entries right after the tip's control value.
    int at = -1;
    for (int i = 0; i < params.size(); ++i)
        if (params[i].toMap().value(kBrushParamIDValueKey).toUInt() == 0x200c)
            at = i;
    ASSERT_GE(at, 0);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(params[at + i].toMap().value(kBrushParamIDValueKey).toUInt(), 0x2001u);
        EXPECT_EQ(params[at + i].toMap().value(kBrushParamMethodValueKey).toString(), "setTextureImages:");
    }

    ZQDrawView target(QSize(64, 64));
    ASSERT_TRUE(target.resetWithParams(params, 200));
    // The images are told apart by colour: green in the middle shows that their order is kept. The
    // assertion also guards the index below.
    ASSERT_EQ(target.textureImages().size(), 3);
    EXPECT_EQ(target.textureImages()[1].pixelColor(3, 3), QColor(Qt::green));
    EXPECT_EQ(target.maskImage().size(), QSize(4, 4));
    EXPECT_EQ(qAlpha(target.maskImage().pixel(1, 1)), 128);
    EXPECT_EQ(target.slTextureImage().size(), QSize(6, 6));

    // Without a mask the entry is there without a value, and applying it leaves no mask; bytes
    // that are no image leave the sub-line image as it was.
    ZQDrawView plain(QSize(64, 64));
    plain.setTextureType(1);
    QVariantList plainParams = ZQBrushManager::paramsOfDrawView(&plain);
    // The exact length for a view without tip images. A parameter added to paramsOfDrawView
    // changes this number.
    EXPECT_EQ(plainParams.size(), 89);
    bool maskEntry = false;
    for (const QVariant& entry : plainParams) {
        const QVariantMap map = entry.toMap();
        EXPECT_NE(map.value(kBrushParamIDValueKey).toUInt(), 0x2001u);
        if (map.value(kBrushParamIDValueKey).toUInt() == 0x800f) {
            maskEntry = true;
            EXPECT_FALSE(map.contains(kBrushParamPropertyValueKey));
        }
    }
    EXPECT_TRUE(maskEntry);
    // The target is used again because it still holds a mask and a sub-line image from the first
    // half. Without them, the null mask below would prove nothing.
    plainParams.append(param(0x400b, QByteArray("not a picture"), kBrushTypeRaster));
    ASSERT_TRUE(target.resetWithParams(plainParams, 200));
    EXPECT_TRUE(target.maskImage().isNull());
    EXPECT_FALSE(target.slTextureImage().isNull());
}

TEST(BrushParamsTest, ApplyingStartsFromTheDefaultBrushAndKeepsWhatItLeavesAlone)
{
    ZQDrawView view(QSize(64, 64));
    // These settings fall into two groups. Applying an array puts the moist quantity back to 0.5
    // and drops the tip image, but leaves the render colour and the maximum flow as they were set.
    view.setRenderColor(QColor(1, 2, 3));
    view.setMoistQuantity(0.9f);
    view.setMaxFlow(0.7f);
    view.setTextureImages({tile(Qt::red)});
    ASSERT_TRUE(ZQBrushManager::resetDrawView(&view, {param(0x300c, 5, kBrushTypeInt32)}, 200));
    EXPECT_EQ(view.trackNum(), 5u);
    EXPECT_FLOAT_EQ(view.moistQuantity(), 0.5f);
    EXPECT_EQ(view.renderColor(), QColor(1, 2, 3));
    EXPECT_FLOAT_EQ(view.maxFlow(), 0.7f);
    // The tip type is 0 after the default brush: the array's (no) tip images become the list.
    EXPECT_TRUE(view.textureImages().isEmpty());
    EXPECT_FALSE(ZQBrushManager::resetDrawView(nullptr, {}, 200));

    // One weight of a control changes only that weight.
    ASSERT_TRUE(view.resetWithParams({param(0x3102, 0.7f)}, 200));
    EXPECT_FLOAT_EQ(view.radiusControl().pressure, 0.7f);
    EXPECT_FLOAT_EQ(view.radiusControl().altitude, 0);
    EXPECT_FLOAT_EQ(view.radiusControl().speed, 0);
    // A sub line without a relation follows the radius by a factor.
    ASSERT_TRUE(view.resetWithParams({param(0x400a, true, kBrushTypeBoolean)}, 200));
    EXPECT_EQ(view.slRadiusRelationType(), 2u);
    // Counts are applied as their whole part.
    ASSERT_TRUE(view.resetWithParams({param(0x4006, 2.7f), param(0x4011, 3.9f)}, 200));
    // The fraction is dropped while the array is applied, not by the setter:
    // setDistributionCount(2.7f) called directly keeps 2.7.
    EXPECT_FLOAT_EQ(view.distributionCount(), 2);
    EXPECT_FLOAT_EQ(view.slDistbCount(), 3);
}

TEST(BrushParamsTest, SettersClampAndTheSubLineRadiusFollowsItsRelation)
{
    ZQDrawView view(QSize(64, 64));
    // Values outside a setter's range are moved to its nearest limit. The lower limits for
    // roundness, flow and sub-line distance are small positive numbers, so these never become 0;
    // the distribution count and the smudge control value start at 1.
    view.setMinRoundness(5);
    EXPECT_FLOAT_EQ(view.minRoundness(), 1);
    view.setMinRoundness(0);
    EXPECT_FLOAT_EQ(view.minRoundness(), 0.01f);
    view.setMinFlow(0);
    EXPECT_FLOAT_EQ(view.minFlow(), 0.0001f);
    view.setSlPointsDistance(0);
    EXPECT_FLOAT_EQ(view.slPointsDistance(), 0.01f);
    view.setDistributionCount(0.5f);
    EXPECT_FLOAT_EQ(view.distributionCount(), 1);
    view.setDistributionCount(2.7f);
    EXPECT_FLOAT_EQ(view.distributionCount(), 2.7f);
    view.setSmudgeControlValue(0);
    EXPECT_FLOAT_EQ(view.smudgeControlValue(), 1);

    // With relation type 2 the relation value is a factor. A sub-line radius of 10 against a
    // radius of 32 gives 10 / 32 = 0.3125, and the later radius of 64 then gives 64 * 0.3125 = 20.
    view.setRadius(32);
    view.setSlRadiusRelationType(2);
    view.setSlRadius(10);
    EXPECT_FLOAT_EQ(view.relationValue(), 0.3125f);
    view.setRadius(64);
    EXPECT_FLOAT_EQ(view.slRadius(), 20);
    // With type 1 the relation value is added to the radius: 32 + -40 = -8, which is raised to the
    // smallest sub-line radius, 1.
    view.setSlRadiusRelationType(1);
    view.setRelationValue(-40);
    view.setRadius(32);
    EXPECT_FLOAT_EQ(view.slRadius(), 1);

    // The smudge brush switches the sub line off for good.
    view.setRepeatedlyRenderEnabled(true);
    view.setBrushType(3);
    EXPECT_FALSE(view.repeatedlyRenderEnabled());
    view.setBrushType(0);
    EXPECT_FALSE(view.repeatedlyRenderEnabled());
}

// The older parameter set switches groups of controls on and names each control by a type.
TEST(BrushParamsTest, OlderBrushesTurnControlTypesIntoWeights)
{
    struct Case {
        const char* what;
        QVariantList params;
        LPControlParams (ZQDrawView::*control)() const;
        LPControlParams expected;
    };
    auto b = [](uint32_t id) { return param(id, true, kBrushTypeBoolean); };
    auto t = [](uint32_t id, int type) { return param(id, type, kBrushTypeInt32); };
    // A type counts only while the switch of its own group is on, so 0x6007 under the switch
    // 0x5001 does nothing. The explicit weight in the "no switch" row has no effect either in
    // version 100. The controls do not share one numbering: 12 is out of range for the radius but
    // gives the angle an altitude weight of 1. An absent type and one out of range both give
    // zeros.
    const std::vector<Case> cases = {
        {"radius type 3", {b(0x3001), t(0x3003, 3)}, &ZQDrawView::radiusControl, {1, 0, 1}},
        {"radius type 11", {b(0x3001), t(0x3003, 11)}, &ZQDrawView::radiusControl, {1, 1, 1}},
        {"radius type 12 is out of range", {b(0x3001), t(0x3003, 12)}, &ZQDrawView::radiusControl, {0, 0, 0}},
        {"no switch", {t(0x3003, 3), param(0x3102, 0.5f)}, &ZQDrawView::radiusControl, {0, 0, 0}},
        {"angle absent", {b(0x3001), t(0x3003, 3)}, &ZQDrawView::radianControl, {0, 0, 0}},
        {"angle type 5", {b(0x3001), t(0x300e, 5)}, &ZQDrawView::radianControl, {0, 0, 0}},
        {"angle type 12", {b(0x3001), t(0x300e, 12)}, &ZQDrawView::radianControl, {0, 1, 0}},
        {"roundness type 11", {b(0x3001), t(0x3012, 11)}, &ZQDrawView::roundnessControl, {0, 0, 0}},
        {"roundness type 6", {b(0x3001), t(0x3012, 6)}, &ZQDrawView::roundnessControl, {0, 1, -1}},
        {"distribution type 8", {b(0x4001), t(0x4004, 8)}, &ZQDrawView::distributionControl, {-1, 0, 0}},
        {"distribution count type 10", {b(0x4001), t(0x4008, 10)}, &ZQDrawView::distributionCountControl, {0, 1, 0}},
        {"colour type 4", {b(0x5001), t(0x5003, 4)}, &ZQDrawView::colorControl, {-1, 0, -1}},
        {"flow type 7", {b(0x6001), t(0x6007, 7)}, &ZQDrawView::flowControl, {1, 0, 0}},
        {"flow under another switch", {b(0x5001), t(0x6007, 7)}, &ZQDrawView::flowControl, {0, 0, 0}},
        {"texture type 9", {b(0x8001), t(0x8005, 9)}, &ZQDrawView::textureControl, {0, 1, 0}},
    };
    ZQDrawView view(QSize(64, 64));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One view runs through all the rows, so they also check the reset: the row with radius
        // type 12 follows one that set all three weights to 1, and must find them back at 0.
        ASSERT_TRUE(view.resetWithParams(c.params, 100));
        const LPControlParams got = (view.*c.control)();
        EXPECT_FLOAT_EQ(got.pressure, c.expected.pressure);
        EXPECT_FLOAT_EQ(got.altitude, c.expected.altitude);
        EXPECT_FLOAT_EQ(got.speed, c.expected.speed);
        EXPECT_FLOAT_EQ(view.maxRadius(), 1);
        EXPECT_FLOAT_EQ(view.maxFlow(), 1);
    }
    // Any other version keeps the array's own weights.
    ASSERT_TRUE(view.resetWithParams({b(0x3001), t(0x3003, 3), param(0x3102, 0.5f)}, 200));
    // Under version 100 the same switch and type gave a pressure and a speed of 1. Here the type
    // is ignored and the explicit 0.5 stands.
    EXPECT_FLOAT_EQ(view.radiusControl().pressure, 0.5f);
    EXPECT_FLOAT_EQ(view.radiusControl().speed, 0);
}

TEST(BrushParamsTest, ABlendShaderTextSelectsItsBlendType)
{
    ZQDrawView view(QSize(64, 64));
    // The parameter carries shader text, not a blend number, and the view finds 8 by recognising
    // the text. Taking it from ESImageRender keeps it equal to the text that is recognised.
    const QString multiply = ESImageRender::fragmentShaderStringForBlendType(8);
    ASSERT_TRUE(view.resetWithParams({param(0x9006, multiply, kBrushTypeText)}, 200));
    EXPECT_EQ(view.blendType(), 8);
    EXPECT_EQ(view.blendFragmentShaderString(), multiply);
    ASSERT_TRUE(view.resetWithParams({param(0x9006, QStringLiteral("void main() {}"), kBrushTypeText),
                                      param(0x9001, QStringLiteral("ignored"), kBrushTypeText)},
                                     200));
    // Text that belongs to no blend gives type 1, and the 8 of the previous array does not remain.
    EXPECT_EQ(view.blendType(), 1);
}

// On the GPU road: the opacity scales what a stroke lays, a sub line limits the stroke to where
// its own dabs reach, and a mask weighs each dab by its alpha.
TEST(BrushParamsTest, OpacitySubLineAndMaskActOnTheStroke)
{
    // A call draws on a new view, so two results differ only by what configure sets. It runs after
    // the common settings and before the stroke, and can override them. The canvas is twice the
    // size of the view in both directions, so row(75) runs along canvas row 150, where the pixels
    // are sampled below.
    auto stroke = [](auto configure) {
        ZQDrawView view(QSize(400, 300));
        view.resize(200, 150);
        view.setRenderColor(Qt::black);
        view.setRadius(40);
        configure(view);
        view.drawStroke(row(75));
        return std::pair(view.usesOpenGL(), view.canvasImage().convertToFormat(QImage::Format_ARGB32));
    };
    const auto [openGL, full] = stroke([](ZQDrawView&) {});
    if (!openGL)
        GTEST_SKIP() << "the sub line is drawn on the GPU road only";
    const auto half = stroke([](ZQDrawView& v) { v.setOpacity(0.5f); }).second;
    // Normal blend over a transparent canvas: the stroke's alpha times the opacity.
    int compared = 0;
    // Takes 20 * 5 = 100 samples around the middle of the stroke. Pixels with an alpha under 40
    // are skipped; a full alpha of 200 must become 98 to 102 in the half stroke. The count checked
    // afterwards fails a run in which too few samples were compared.
    for (int x = 100; x < 300; x += 10) {
        for (int y = 140; y < 160; y += 4) {
            const int a = qAlpha(full.pixel(x, y));
            if (a < 40)
                continue;
            ++compared;
            EXPECT_NEAR(qAlpha(half.pixel(x, y)), a * 0.5, 2.0) << x << "," << y;
        }
    }
    EXPECT_GT(compared, 20);

    // A narrow sub line (radius 6 against 40) leaves ink only near the path's middle.
    const auto masked = stroke([](ZQDrawView& v) {
        v.setRepeatedlyRenderEnabled(true);
        v.setSlRadius(6);
        v.setSlPointsDistance(0.2f);
    }).second;
    // Measures the stroke's thickness in column 200, the middle of the 400-pixel canvas. An alpha
    // of up to 8 counts as empty.
    auto inkedRows = [](const QImage& image) {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(200, y)) > 8)
                ++rows;
        return rows;
    };
    EXPECT_GT(inkedRows(full), 15);
    EXPECT_GT(inkedRows(masked), 0);
    EXPECT_LE(inkedRows(masked), inkedRows(full) / 2);

    // A mask without alpha leaves no ink while it is on, and changes nothing while it is off.
    auto withMask = [&](bool on) {
        return stroke([on](ZQDrawView& v) {
            v.setMaskImage(tile(Qt::transparent, 8));
            v.setMaskScale(1);
            v.setNeedMaskTexture(on);
        }).second;
    };
    EXPECT_EQ(inkedRows(withMask(true)), 0);
    // The images must be equal pixel by pixel, so this also relies on a stroke being repeatable:
    // the same settings must give the same pixels on a new view.
    EXPECT_EQ(withMask(false), full);
}
