/*
 * Turns mouse, pen and touch input into brush strokes on a canvas image, shows it scaled to the
 * widget and keeps its undo history. Input handlers feed beginStroke, moveStroke and endStroke,
 * which pass points through the line engine to get dabs; stampDabs then draws them on the GPU when
 * there is one and on the CPU otherwise. m_canvas is the copy that painting, reading and snapshots
 * use, so what changes it on one side must reach the other. Public positions are in view units and
 * are converted to canvas pixels on the way in. A finished edit sets m_edited, and markAction
 * turns it into an undo step.
 */
#include "view/ZQDrawView.h"

#include "brush/ZQBrushManager.h"
#include "undo/ImagesUndoManager.h"
#include "view/BlendModes.h"
#include "view/LeafDrawView.h"
#include "view/ZQDrawGLRoad.h"

#include <QDateTime>
#include <QDebug>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTabletEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Four bytes a pixel with premultiplied colour: the CPU blend steps through rows by four bytes,
// and the undo snapshots are raw copies of this layout.
constexpr QImage::Format kCanvasFormat = QImage::Format_RGBA8888_Premultiplied;

QImage emptyLayer(const QSize& size)
{
    // At least one pixel each way, so the image is never made from an empty size and scale() does
    // not divide by zero.
    QImage layer(size.expandedTo(QSize(1, 1)), kCanvasFormat);
    layer.fill(Qt::transparent);
    return layer;
}

QSize doubledParentSize(const QWidget* parent)
{
    return parent ? parent->size() * 2 : QSize(2, 1);
}

}  // namespace

ZQDrawView::ZQDrawView(const QSize& canvasSize, QWidget* parent) : ZQDrawView(canvasSize, Road::Best, parent) {}

// The order matters at the end: the undo history needs the finished canvas for its first snapshot,
// and setRenderColor comes last because it hands the colour to m_leaf without a null check.
// Setters that reach the GPU test m_gl themselves, so they run the same way on the CPU road.
ZQDrawView::ZQDrawView(const QSize& canvasSize, Road road, QWidget* parent)
    : QWidget(parent), m_canvas(emptyLayer(canvasSize)), m_line(emptyLayer(canvasSize)),
      m_undo(std::make_unique<zqdraw::ImagesUndoManager>())
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AcceptTouchEvents);
    resize(canvasSize);
    m_lineParams.minRadius = 0.23f;
    m_lineParams.maxRadius = 1.0f;
    m_lineParams.startRadius = 0.3f;
    m_lineParams.endRadius = 0.23f;
    m_lineParams.strokeControlValue = 0;
    m_lineParams.radius = m_radius;
    m_lineParams.minPointsDistance = 0.5f;
    m_subLineParams.radius = 32;
    m_subLineParams.pointsDistance = 0.25f;
    m_subLineParams.minRadius = 0.23f;
    m_subLineParams.maxRadius = 1;
    m_subLineParams.startRadius = 0.3f;
    m_subLineParams.endRadius = 0.23f;
    m_subLineParams.strokeControlValue = 0;
    m_subLineParams.minPointsDistance = 0.5f;
    if (road == Road::Best)
        m_gl = ZQDrawGLRoad::create(m_canvas.size());
    if (m_gl) {
        m_gl->subRender().setRadius(32);
        m_gl->subRender().setMinRadius(0.23f);
        rebuildTip();
    } else if (road == Road::Best) {
        // Static, so the warning appears once per process however many views are made.
        static bool told = false;
        if (!told)
            qWarning("ZQDrawView: no OpenGL 3.3 core context here; strokes are drawn on the CPU with a round soft tip");
        told = true;
    }
    setSlTextureImage(QImage(QStringLiteral(":/Texture.bundle/PS_brush_11.png")));
    setMaxFlow(m_maxFlow);
    m_undo->setFilePathExtension(QString());
    // The blank canvas becomes the current item, the state that undoing the first stroke returns
    // to.
    m_undo->resetWithImageDataOfCurrentItem(canvasBytes());
    m_leaf = std::make_unique<LeafDrawView>(m_canvas.size());
    // The softened fill covers the whole widget rectangle, so it lands where the smaller leaf
    // bitmap was shown, and it takes the ordinary picture path with its redraw and undo mark.
    m_leaf->setComplention([this](const QImage& image, const QSize&) { drawImage(image, QRectF(rect())); });
    setRenderColor(m_color);
}

void ZQDrawView::setRenderColor(const QColor& color)
{
    m_color = color;
    if (m_gl && m_gl->context().changeToCurrentContext()) {
        m_gl->lineRender().setRenderColor(color);
        m_gl->smudgeRender().setRenderColor(color);
    }
    QColor leafColor = color;
    // The leaf fill takes its flow as the alpha of its colour, while the line renders get the
    // plain colour here and the flow with each stamp. That is why setFlow calls this method again.
    leafColor.setAlphaF(m_flow);
    m_leaf->setRenderColor(leafColor);
}

void ZQDrawView::setBrushType(int type)
{
    m_brushType = type;
    setRepeatedlyRenderEnabled(needRepeatedlyRender());
    // A smudge stroke replaces canvas pixels with those of the smudge layer. On switching to type
    // 3 that layer is refilled from the present canvas, as otherwise it could bring back older
    // content.
    if (type == 3 && m_gl && m_gl->context().changeToCurrentContext()) {
        m_gl->context().beginRenderForType(ESContext::Canvas);
        m_gl->imageRender().updateBGTextureAtPos(GL_TEXTURE3);
        m_gl->refillSmudgeLayer();
    }
    update();
}

void ZQDrawView::setMoistQuantity(float value)
{
    m_moistQuantity = std::clamp(value, 0.0f, 1.0f);
    if (m_gl && m_gl->context().changeToCurrentContext())
        m_gl->smudgeRender().setMoistQuantity(m_moistQuantity);
}

void ZQDrawView::setLoadQuantity(float value)
{
    m_loadQuantity = std::clamp(value, 0.0f, 1.0f);
    if (m_gl && m_gl->context().changeToCurrentContext())
        m_gl->smudgeRender().setLoadQuantity(m_loadQuantity);
}

void ZQDrawView::setMixQuantity(float value)
{
    m_mixQuantity = std::clamp(value, 0.0f, 1.0f);
    if (m_gl && m_gl->context().changeToCurrentContext())
        m_gl->smudgeRender().setMixQuantity(m_mixQuantity);
}

void ZQDrawView::setGaussianRadius(float radius)
{
    m_leaf->setGaussianRadius(radius);
}

float ZQDrawView::gaussianRadius() const
{
    return m_leaf->gaussianRadius();
}



ZQDrawView::ZQDrawView(QWidget* parent) : ZQDrawView(doubledParentSize(parent), parent) {}

ZQDrawView::~ZQDrawView() = default;

void ZQDrawView::rebuildTip()
{
    if (!m_gl)
        return;
    TexturesTool& tool = m_gl->textureTool();
    tool.setTextureType(m_textureType);
    tool.setHardness(m_hardness);
    tool.setTextureControlValue(m_textureControlValue);
    const QImage tip = m_gl->updateBrushTip(m_radius);
    // A null tip means none was made, as with type 0, and the images set earlier stay in use.
    if (!tip.isNull())
        m_textureImages = {tip};
}

void ZQDrawView::setTextureType(int type)
{
    m_textureType = type;
    // Type 0 stands for images given from outside, so there is nothing to generate and the loaded
    // tip stays until setTextureImages brings another.
    if (type != 0)
        rebuildTip();
}

void ZQDrawView::setHardness(float hardness)
{
    m_hardness = std::clamp(hardness, 0.0f, 1.0f);
    if (m_textureType != 0)
        rebuildTip();
}

void ZQDrawView::setTextureControlValue(float value)
{
    m_textureControlValue = value;
    // Only types 2 and 3 rebuild at once; for the others the value is kept and handed over at the
    // next rebuild.
    if (m_textureType == 2 || m_textureType == 3)
        rebuildTip();
}

void ZQDrawView::setTextureImages(const QList<QImage>& images)
{
    if (images.isEmpty())
        return;
    // Type 0 stops later radius, hardness and control changes from replacing these images with a
    // generated tip.
    m_textureType = 0;
    m_textureImages = images;
    if (m_gl)
        m_gl->setTextureImages(images);
}

void ZQDrawView::beginLayers()
{
    m_line.fill(Qt::transparent);
    m_lineRect = QRect();
    // The canvas as it was before the stroke. The CPU blend reads it for each stamp, and a
    // cancelled stroke is undone by putting it back.
    m_background = m_canvas.copy();
    if (m_gl)
        m_gl->beginLayers();
}

void ZQDrawView::restoreBackground()
{
    // The background is null outside a stroke, since compositeLine drops it, so calling this then
    // changes nothing.
    if (m_background.isNull())
        return;
    m_canvas = m_background;
    if (m_gl)
        m_gl->write(m_canvas, m_canvas.rect());
}

QSizeF ZQDrawView::scale() const
{
    // View units per canvas pixel on each axis: a canvas 1000 wide in a widget 500 wide gives 0.5.
    // A widget without area counts as 1 to 1, because toCanvas divides by these values.
    if (width() <= 0 || height() <= 0)
        return {1, 1};
    return {double(width()) / m_canvas.width(), double(height()) / m_canvas.height()};
}

void ZQDrawView::setRadius(float radius)
{
    // One radius feeds the line engine, both GPU renders, the related sub line and the generated
    // tip. The sub line is updated after m_radius is set because its own radius is computed from
    // it.
    m_radius = std::clamp(radius, 2.0f, 1280.0f);
    m_lineParams.radius = m_radius;
    if (m_gl && m_gl->context().changeToCurrentContext()) {
        m_gl->lineRender().setRadius(m_radius);
        m_gl->smudgeRender().setRadius(m_radius);
    }
    updateSubLineRadius();
    if (m_textureType != 0)
        rebuildTip();
}

void ZQDrawView::setFlow(float flow)
{
    m_flow = std::clamp(flow, 0.0f, 1.0f);
    setRenderColor(m_color);
}

void ZQDrawView::setMinRadius(float value)
{
    // The main line and the sub line share these radius shares, so each of the four setters writes
    // both parameter sets.
    m_lineParams.minRadius = m_subLineParams.minRadius = std::clamp(value, 0.0f, 1.0f);
    toLineRenders([&](ESLineRender& r) { r.setMinRadius(m_lineParams.minRadius); });
    if (m_gl)
        m_gl->subRender().setMinRadius(m_lineParams.minRadius);
}

void ZQDrawView::setMaxRadius(float value)
{
    m_lineParams.maxRadius = m_subLineParams.maxRadius = std::clamp(value, 0.0f, 1.0f);
}

void ZQDrawView::setStartRadius(float value)
{
    m_lineParams.startRadius = m_subLineParams.startRadius = std::clamp(value, 0.0f, 1.0f);
}

void ZQDrawView::setEndRadius(float value)
{
    m_lineParams.endRadius = m_subLineParams.endRadius = std::clamp(value, 0.0f, 1.0f);
}

// Applies one setter to the line render and the smudge render, so a brush keeps its shape when the
// brush type changes. The sub render is not included. Without a GPU, or when the context cannot be
// made current, nothing is called, but the setters have stored the value already.
template <typename Apply>
void ZQDrawView::toLineRenders(Apply apply)
{
    if (m_gl && m_gl->context().changeToCurrentContext()) {
        apply(m_gl->lineRender());
        apply(static_cast<ESLineRender&>(m_gl->smudgeRender()));
    }
}

void ZQDrawView::setRoundness(float value)
{
    m_roundness = std::clamp(value, 0.0f, 1.0f);
    toLineRenders([&](ESLineRender& r) { r.setRoundness(m_roundness); });
}

void ZQDrawView::setRoundnessTingle(float value)
{
    m_roundnessTingle = value;
    toLineRenders([&](ESLineRender& r) { r.setRoundnessTingle(value); });
}

void ZQDrawView::setRoundnessControl(LPControlParams control)
{
    m_roundnessControl = control;
    toLineRenders([&](ESLineRender& r) { r.setRoundnessControl(control); });
}

void ZQDrawView::setMinRoundness(float value)
{
    // The floor of 0.01 wins over the caller's value, so the 0 that resetParams passes is stored
    // as 0.01.
    m_minRoundness = std::max(std::min(value, 1.0f), 0.01f);
    toLineRenders([&](ESLineRender& r) { r.setMinRoundness(m_minRoundness); });
}

void ZQDrawView::setRadian(float value)
{
    m_radian = value;
    toLineRenders([&](ESLineRender& r) { r.setRadian(value); });
}

void ZQDrawView::setRadianTingle(float value)
{
    m_radianTingle = value;
    toLineRenders([&](ESLineRender& r) { r.setRadianTingle(value); });
}

void ZQDrawView::setRadianControl(LPControlParams control)
{
    m_radianControl = control;
    toLineRenders([&](ESLineRender& r) { r.setRadianControl(control); });
}

void ZQDrawView::setStartRadianEnable(bool on)
{
    m_startRadianEnable = on;
    toLineRenders([&](ESLineRender& r) { r.setStartRadianEnable(on); });
}

void ZQDrawView::setMoveRadianEnable(bool on)
{
    m_moveRadianEnable = on;
    toLineRenders([&](ESLineRender& r) { r.setMoveRadianEnable(on); });
}

void ZQDrawView::setFlipX(bool value)
{
    m_flipX = value;
    toLineRenders([&](ESLineRender& r) { r.setFlipX(value); });
}

void ZQDrawView::setFlipY(bool value)
{
    m_flipY = value;
    toLineRenders([&](ESLineRender& r) { r.setFlipY(value); });
}

void ZQDrawView::setFlipXTingle(bool on)
{
    m_flipXTingle = on;
    toLineRenders([&](ESLineRender& r) { r.setFlipXTingle(on); });
}

void ZQDrawView::setFlipYTingle(bool on)
{
    m_flipYTingle = on;
    toLineRenders([&](ESLineRender& r) { r.setFlipYTingle(on); });
}

void ZQDrawView::setDistribution(float value)
{
    m_distribution = value;
    toLineRenders([&](ESLineRender& r) { r.setDistribution(value); });
}

void ZQDrawView::setDisTwoAxes(bool on)
{
    m_disTwoAxes = on;
    toLineRenders([&](ESLineRender& r) { r.setDisTwoAxes(on); });
}

void ZQDrawView::setDistributionControl(LPControlParams control)
{
    m_distributionControl = control;
    toLineRenders([&](ESLineRender& r) { r.setDistributionControl(control); });
}

void ZQDrawView::setDistributionCount(float value)
{
    m_distributionCount = std::max(value, 1.0f);
    // The fraction is kept in the field but cut for the renders: 2.7 is stored as 2.7 and drawn as
    // 2.
    toLineRenders([&](ESLineRender& r) { r.setDistributionCount(uint64_t(m_distributionCount)); });
}

void ZQDrawView::setDistributionCountTingle(float value)
{
    m_distributionCountTingle = value;
    toLineRenders([&](ESLineRender& r) { r.setDistributionCountTingle(value); });
}

void ZQDrawView::setDistributionCountControl(LPControlParams control)
{
    m_distributionCountControl = control;
    toLineRenders([&](ESLineRender& r) { r.setDistributionCountControl(control); });
}

void ZQDrawView::setFlowTingle(float value)
{
    m_flowTingle = value;
    toLineRenders([&](ESLineRender& r) { r.setFlowTingle(value); });
}

void ZQDrawView::setFlowControl(LPControlParams control)
{
    m_flowControl = control;
    toLineRenders([&](ESLineRender& r) { r.setFlowControl(control); });
}

void ZQDrawView::setDecay(float value)
{
    m_decay = value;
    toLineRenders([&](ESLineRender& r) { r.setDecay(value); });
}

void ZQDrawView::setMinFlow(float value)
{
    // Never quite zero: the 0 from resetParams becomes 0.0001.
    m_minFlow = std::max(value, 0.0001f);
    toLineRenders([&](ESLineRender& r) { r.setMinFlow(m_minFlow); });
}

void ZQDrawView::setMaxFlow(float value)
{
    m_maxFlow = std::max(value, 0.0001f);
    toLineRenders([&](ESLineRender& r) { r.setMaxFlow(m_maxFlow); });
}

void ZQDrawView::setOpacity(float value)
{
    m_opacity = std::clamp(value, 0.0f, 1.0f);
    toLineRenders([&](ESLineRender& r) { r.setOpacity(m_opacity); });
    // The image render composites the line layer, so it needs the opacity as well. On the CPU road
    // stampDabs multiplies it with the flow instead.
    if (m_gl)
        m_gl->imageRender().setOpacity(m_opacity);
}

void ZQDrawView::setBackRenderColor(const QColor& color)
{
    m_backColor = color;
    toLineRenders([&](ESLineRender& r) { r.setBackRenderColor(color); });
}

void ZQDrawView::setColorFul(bool on)
{
    m_colorFul = on;
    if (m_gl && m_gl->context().changeToCurrentContext()) {
        m_gl->lineRender().setColorFul(on);
        // The smudge render stays out of this mode whatever the argument is.
        m_gl->smudgeRender().setColorFul(false);
    }
}

void ZQDrawView::setColorTingle(float value)
{
    m_colorTingle = value;
    if (m_gl && m_gl->context().changeToCurrentContext())
        m_gl->lineRender().setColorTingle(value);
}

void ZQDrawView::setColorControl(LPControlParams control)
{
    m_colorControl = control;
    toLineRenders([&](ESLineRender& r) { r.setColorControl(control); });
}

void ZQDrawView::setHueTingle(float value)
{
    m_hueTingle = value;
    // The renders take hue, saturation and brightness in one call, so each of the three setters
    // passes the stored values of the other two along.
    toLineRenders([&](ESLineRender& r) { r.setHSVTingle(m_hueTingle, m_saturationTingle, m_brightnessTingle); });
}

void ZQDrawView::setSaturationTingle(float value)
{
    m_saturationTingle = value;
    toLineRenders([&](ESLineRender& r) { r.setHSVTingle(m_hueTingle, m_saturationTingle, m_brightnessTingle); });
}

void ZQDrawView::setBrightnessTingle(float value)
{
    m_brightnessTingle = value;
    toLineRenders([&](ESLineRender& r) { r.setHSVTingle(m_hueTingle, m_saturationTingle, m_brightnessTingle); });
}

void ZQDrawView::setLineProcessType(int type)
{
    m_lineProcessType = type;
    toLineRenders([&](ESLineRender& r) { r.setLineProcessType(type); });
    if (m_gl)
        m_gl->imageRender().setLineProcessType(type);
}

void ZQDrawView::setSmudgeControl(bool on)
{
    m_smudgeControl = on;
    if (m_gl && m_gl->context().changeToCurrentContext())
        m_gl->smudgeRender().setSmudgeControl(on);
}

void ZQDrawView::setSmudgeControlValue(float value)
{
    m_smudgeControlValue = std::max(value, 1.0f);
    if (m_gl && m_gl->context().changeToCurrentContext())
        m_gl->smudgeRender().setSmudgeControlValue(m_smudgeControlValue);
}

void ZQDrawView::setPointsDistanceEnabled(bool on)
{
    m_lineParams.pointsDistanceEnabled = on;
}

void ZQDrawView::setSmoothEnabled(bool on)
{
    m_lineParams.smoothEnabled = on;
    m_subLineParams.smoothEnabled = on;
}

void ZQDrawView::setSpeedSencitive(float value)
{
    m_lineParams.speedSencitive = std::clamp(value, 0.0f, 1.0f);
    m_subLineParams.speedSencitive = m_lineParams.speedSencitive;
}

void ZQDrawView::setSensitivity(float value)
{
    m_lineParams.sensitivity = value;
    m_subLineParams.sensitivity = value;
}

void ZQDrawView::setStrokeControlValue(float value)
{
    m_lineParams.strokeControlValue = value;
    m_subLineParams.strokeControlValue = value;
}

void ZQDrawView::setRadiusTingle(float value)
{
    m_lineParams.radiusTingle = value;
    toLineRenders([&](ESLineRender& r) { r.setRadiusTingle(value); });
}

void ZQDrawView::setRadiusControl(LPControlParams control)
{
    m_lineParams.radiusControl = control;
    m_subLineParams.radiusControl = control;
}

void ZQDrawView::setTrackNum(uint64_t value)
{
    m_trackNum = value;
    m_lineParams.trackNum = int32_t(value);
    // The sub line stays at 0 whatever the main line is given.
    m_subLineParams.trackNum = 0;
}

void ZQDrawView::setTextureTingleEnabled(bool on)
{
    m_textureTingleEnabled = on;
    toLineRenders([&](ESLineRender& r) { r.setTextureTingleEnabled(on); });
}

void ZQDrawView::setTextureControl(LPControlParams control)
{
    m_textureControl = control;
    toLineRenders([&](ESLineRender& r) { r.setTextureControl(control); });
}

void ZQDrawView::setNeedMaskTexture(bool on)
{
    m_needMaskTexture = on;
    if (m_gl)
        m_gl->lineRender().setNeedMaskTexture(on);
}

void ZQDrawView::setMaskScale(float value)
{
    m_maskScale = value;
    if (m_gl)
        m_gl->lineRender().setMaskScale(value);
}

void ZQDrawView::setMaskImage(const QImage& image)
{
    // A null image is passed on as well, which is how resetParams removes the mask;
    // setSlTextureImage, by contrast, ignores one.
    m_maskImage = image;
    if (m_gl && m_gl->context().changeToCurrentContext()) {
        m_gl->context().beginRenderForType(ESContext::Line);
        m_gl->lineRender().setMaskImage(image);
    }
}

void ZQDrawView::setRepeatedlyRenderEnabled(bool on)
{
    m_repeatedlyRenderEnabled = on;
    if (m_gl)
        m_gl->setRepeatedlyRender(needRepeatedlyRender());
}

void ZQDrawView::setSlTextureImage(const QImage& image)
{
    if (image.isNull())
        return;
    m_slTextureImage = image;
    if (m_gl && m_gl->context().changeToCurrentContext()) {
        m_gl->context().beginRenderForType(ESContext::Canvas);
        m_gl->subRender().setTextureImage(image, GL_TEXTURE2);
    }
}

void ZQDrawView::setSlRadius(float value)
{
    m_slRadius = std::max(value, 1.0f);
    m_subLineParams.radius = m_slRadius;
    if (m_gl)
        m_gl->subRender().setRadius(m_slRadius);
    // A radius set by hand redefines the relation instead of being overruled by it: type 2 keeps
    // the ratio to the main radius, type 1 the difference. With main 32 and sub 16 they store 0.5
    // and -16, so a main radius of 64 later gives 32 or 48.
    if (m_slRadiusRelationType == 2)
        m_relationValue = m_slRadius / m_radius;
    else if (m_slRadiusRelationType == 1)
        m_relationValue = m_slRadius - m_radius;
}

void ZQDrawView::setSlPointsDistance(float value)
{
    m_slPointsDistance = std::max(value, 0.01f);
    m_subLineParams.pointsDistance = m_slPointsDistance;
}

void ZQDrawView::setSlDistribution(float value)
{
    m_slDistribution = value;
    if (m_gl)
        m_gl->subRender().setDistribution(value);
}

void ZQDrawView::setSlDistbTwoAxes(bool on)
{
    m_slDistbTwoAxes = on;
    if (m_gl)
        m_gl->subRender().setDisTwoAxes(on);
}

void ZQDrawView::setSlDistbCount(float value)
{
    m_slDistbCount = value;
    if (m_gl)
        m_gl->subRender().setDistributionCount(uint64_t(std::max(value, 0.0f)));
}

void ZQDrawView::setSlRadiusRelationType(uint64_t type)
{
    m_slRadiusRelationType = type;
    // Setting the same radius again makes setSlRadius work out the relation value for the new
    // type, so switching type does not make the sub line jump.
    setSlRadius(m_slRadius);
}

void ZQDrawView::setRelationValue(float value)
{
    m_relationValue = value;
    updateSubLineRadius();
}

// With a relation the sub line's radius follows the main radius.
void ZQDrawView::updateSubLineRadius()
{
    float value = 0;
    if (m_slRadiusRelationType == 2)
        value = m_radius * m_relationValue;
    else if (m_slRadiusRelationType == 1)
        value = m_radius + m_relationValue;
    else
        return;
    // A large negative difference could take the radius below zero, so it stops at 1. Other
    // relation types have returned above and leave the radius alone.
    m_slRadius = std::max(value, 1.0f);
    m_subLineParams.radius = m_slRadius;
    if (m_gl)
        m_gl->subRender().setRadius(m_slRadius);
}

void ZQDrawView::setBlendFragmentShaderString(const QString& text)
{
    // The text is only used to recognise a blend type, first as given and then with _Bool spelled
    // as bool. Text that matches nothing falls back to type 1, and the string kept is the one
    // belonging to the type in force, not the caller's.
    QString shader = text;
    shader.replace(QStringLiteral("_Bool"), QStringLiteral("bool"));
    int type = ESImageRender::blendTypeOfFragmentShaderString(text);
    if (type == 0)
        type = ESImageRender::blendTypeOfFragmentShaderString(shader);
    setBlendType(type == 0 ? 1 : type);
    m_blendFragmentShaderString = ESImageRender::fragmentShaderStringForBlendType(m_blendType);
}

// The default brush: the properties in the order brush files expect them to be reset.
void ZQDrawView::resetParams()
{
    setBrushType(0);
    setBlendType(1);
    setMoistQuantity(0.5f);
    setLoadQuantity(1);
    setMixQuantity(1);
    setColorFul(false);
    setOpacity(1);
    setFlow(1);
    setTextureType(0);
    setHardness(0.5f);
    setRadius(32);
    setFlipX(false);
    setFlipY(false);
    setRadian(0);
    setRoundness(1);
    setPointsDistanceEnabled(true);
    setPointsDistance(0.2f);
    setRadiusTingle(0);
    setRadiusControl({});
    setMinRadius(0);
    setSensitivity(50);
    setSpeedSencitive(0.3f);
    setStartRadius(0.4f);
    setStrokeControlValue(1);
    setEndRadius(0.4f);
    setTrackNum(0);
    setRadianTingle(0);
    setRadianControl({});
    setRoundnessTingle(0);
    setRoundnessControl({});
    setMinRoundness(0);
    setFlipXTingle(false);
    setFlipYTingle(false);
    setDisTwoAxes(false);
    setDistribution(0);
    setDistributionControl({});
    setDistributionCount(1);
    setDistributionCountTingle(0);
    setDistributionCountControl({});
    setTextureTingleEnabled(false);
    setTextureControl({});
    setNeedMaskTexture(false);
    setMaskScale(1);
    setMaskImage(QImage());
    setRepeatedlyRenderEnabled(false);
    setSlTextureImage(QImage(QStringLiteral(":/Texture.bundle/柔角 30 1.png")));
    // Placed after setRadius, which may have moved the sub radius under a relation left by the
    // previous brush. The relation itself is switched off a few steps later, so the radius stays
    // at 32.
    setSlRadius(32);
    setSlPointsDistance(0.2f);
    setSlDistribution(0);
    setSlDistbTwoAxes(false);
    setSlDistbCount(1);
    setSlRadiusRelationType(0);
    setRelationValue(0);
    setColorTingle(0);
    setColorControl({});
    setHueTingle(0);
    setSaturationTingle(0);
    setBrightnessTingle(0);
    setFlowTingle(0);
    setFlowControl({});
    setDecay(0);
    setMinFlow(0);
    setSmoothEnabled(true);
}

bool ZQDrawView::resetWithParams(const QVariantList& params, int32_t version)
{
    return zqdraw::ZQBrushManager::resetDrawView(this, params, version);
}

bool ZQDrawView::resetWithQBRPath(const QString& path)
{
    return zqdraw::ZQBrushManager::resetDrawViewWithQBRFile(this, path);
}

void ZQDrawView::setBlendType(int type)
{
    // Type 0 means no type and leaves the present one.
    if (type == 0)
        return;
    if (!m_gl) {
        m_blendType = type;
        return;
    }
    // With a GPU the stored type is what the render reports back. If the context cannot be made
    // current both keep the old type, so the field does not drift away from what is drawn.
    if (!m_gl->context().changeToCurrentContext())
        return;
    m_gl->imageRender().setBlendType(type);
    m_blendType = m_gl->imageRender().blendType();
}

void ZQDrawView::setPointsDistance(float value)
{
    m_lineParams.pointsDistance = std::max(value, 0.01f);
}

QImage ZQDrawView::canvas() const
{
    // The result has the widget's size, not the canvas's: the canvas itself is returned when the
    // two agree or the widget has no area, and otherwise a smoothly scaled copy.
    if (size() == m_canvas.size() || width() <= 0 || height() <= 0)
        return m_canvas;
    return m_canvas.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QPointF ZQDrawView::toCanvas(const QPointF& viewPoint) const
{
    const QSizeF s = scale();
    return {viewPoint.x() / s.width(), viewPoint.y() / s.height()};
}

QRect ZQDrawView::toView(const QRect& canvasRect) const
{
    const QSizeF s = scale();
    // Rounded outwards and widened by one unit, since smooth scaling spreads a canvas pixel into
    // its neighbours. At scale 0.5 the rectangle (10, 10, 5 x 5) maps to (5, 5, 2.5 x 2.5),
    // becomes 3 x 3 and ends as (4, 4, 5 x 5).
    return QRectF(canvasRect.x() * s.width(), canvasRect.y() * s.height(), canvasRect.width() * s.width(),
                  canvasRect.height() * s.height())
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

// Opens a stroke without drawing: the delegate may shift the start, the layers are reset, and the
// line engine or the leaf brush is given its first point. Dabs come with the moves and the end
// that follow. The start is converted to canvas pixels after the delegate has answered, as the
// delegate's answer is in view units.
void ZQDrawView::beginStroke(const QPointF& viewPoint, float pressure, float altitude)
{
    if (m_enableRecogition) {
        // A stroke begun while the last one is still being turned into its shape is dropped.
        const double now = QDateTime::currentMSecsSinceEpoch() / 1000.0;
        if (m_isProcess && now - m_lastProcessTime < 1.0)
            return;
        m_isProcess = false;
        m_canAddPoint = true;
        m_points.clear();
    }
    ZQDrawViewDelegate* told = drawDelegate();
    const QPointF begun = told ? told->drawViewShouldDrawBegin(this, viewPoint) : viewPoint;
    // The delegate is fetched anew before each call, so a change made to it inside one callback
    // counts for the next.
    if (ZQDrawViewDelegate* delegate = drawDelegate())
        delegate->drawViewWillDrawBegin(this, begun);
    m_drawing = true;
    // Remembered so that removeStroke can put the flag back, leaving an earlier unmarked edit
    // still to be marked and an unedited canvas unedited.
    m_editedBeforeStroke = m_edited;
    beginLayers();
    const QPointF p = toCanvas(begun);
    m_lastRenderObject = p;
    addRecognitionPoint(p);
    if (m_brushType == 4 && !m_enableRecogition) {
        m_leaf->drawWithBegin(p);
        if (ZQDrawViewDelegate* delegate = drawDelegate())
            delegate->drawViewDidDrawBegin(this, p);
        return;
    }
    _LPParaObj* previous = nullptr;
    if (m_gl && needRepeatedlyRender()) {
        // The line engine works on whichever parameter object is current. Each line selects its
        // own, runs and puts the previous one back, so the main line, the sub line and other users
        // do not mix their states.
        previous = lpSetParaObj(&m_subLineParams);
        lpStartLineWithParams({float(p.x()), float(p.y())}, pressure, altitude);
        lpSetParaObj(previous);
    }
    previous = lpSetParaObj(&m_lineParams);
    lpStartLineWithParams({float(p.x()), float(p.y())}, pressure, altitude);
    lpSetParaObj(previous);
    if (ZQDrawViewDelegate* delegate = drawDelegate())
        delegate->drawViewDidDrawBegin(this, p);
}

// Feeds one point to the line and stamps the dabs it yields. With isEnd the point comes from
// endStroke, which has announced it already, so the move callbacks, the edge test and the minimum
// distance are skipped. Skipping the edge test also matters for cutAtEdge, which ends the stroke
// through this method and would otherwise be entered again.
void ZQDrawView::moveStroke(const QPointF& viewPoint, float pressure, float altitude, bool isEnd)
{
    if (!m_drawing)
        return;
    QPointF moved = viewPoint;
    if (!isEnd) {
        if (ZQDrawViewDelegate* delegate = drawDelegate())
            moved = delegate->drawViewShouldDrawMove(this, viewPoint);
        // Tested on the point the delegate returned, so a delegate can pull a point back inside
        // the view or push it out.
        if (cutAtEdge(moved, pressure, altitude))
            return;
        if (ZQDrawViewDelegate* delegate = drawDelegate())
            delegate->drawViewWillDrawMove(this, moved);
    }
    const QPointF p = toCanvas(moved);
    const auto toldMoved = [this, isEnd, p] {
        if (ZQDrawViewDelegate* delegate = isEnd ? nullptr : drawDelegate())
            delegate->drawViewDidDrawMove(this, p);
    };
    if (!isEnd) {
        // A point no farther than a canvas unit from the last one fed adds nothing to the line.
        if (!(m_brushType == 4 && !m_enableRecogition) && QLineF(p, m_lastRenderObject).length() <= 1.0)
            return;
        m_lastRenderObject = p;
        addRecognitionPoint(p);
    }
    if (m_brushType == 4 && !m_enableRecogition) {
        if (!isEnd) {
            m_leaf->drawWithMove(p);
            update();
        }
        toldMoved();
        return;
    }
    std::vector<LPPoint> subDabs;
    _LPParaObj* previous = nullptr;
    if (m_gl && needRepeatedlyRender()) {
        previous = lpSetParaObj(&m_subLineParams);
        lpAppendingLineWithParams(isEnd ? 1 : 0, {float(p.x()), float(p.y())}, pressure, altitude);
        // The segment belongs to the parameter object that is current, so it is copied before the
        // previous object is put back.
        subDabs = lpLastLineSegmentPoints();
        lpSetParaObj(previous);
    }
    previous = lpSetParaObj(&m_lineParams);
    lpAppendingLineWithParams(isEnd ? 1 : 0, {float(p.x()), float(p.y())}, pressure, altitude);
    const std::vector<LPPoint> dabs = lpLastLineSegmentPoints();
    lpSetParaObj(previous);
    stampDabs(dabs, subDabs);
    toldMoved();
}

bool ZQDrawView::cutAtEdge(const QPointF& viewPoint, float pressure, float altitude)
{
    const double w = width(), h = height();
    // The borders count as inside. In a view 800 wide, x = 800 draws on, while (820, 300) ends the
    // stroke at (800, 300).
    if (!m_shoudCancelDrawForPointBounds || (viewPoint.x() >= 0 && viewPoint.y() >= 0 && viewPoint.x() <= w && viewPoint.y() <= h))
        return false;
    const QPointF edge(std::clamp(viewPoint.x(), 0.0, w), std::clamp(viewPoint.y(), 0.0, h));
    // Stays set until the next press or touch begin clears it, so the rest of this sequence is
    // ignored even if the pointer comes back into the view.
    m_pointBounds = true;
    cancelDrawWithPoint(edge, pressure, altitude);
    // The sequence's last point lay beyond the edge: its end is told as well.
    if (QLineF(edge, m_lastPoint).length() >= 1.0) {
        const QPointF ended = announceEnd(edge);
        if (ZQDrawViewDelegate* delegate = drawDelegate())
            delegate->drawViewDidDrawEnd(this, ended);
        m_lineFinish = true;
        m_isProcess = false;
    }
    m_lineMove = false;
    return true;
}

QPointF ZQDrawView::announceEnd(const QPointF& viewPoint)
{
    QPointF ended = viewPoint;
    // The delegate may move the end point. Its answer is both what the next callback is told and
    // what the caller has to use from then on.
    if (ZQDrawViewDelegate* delegate = drawDelegate())
        ended = delegate->drawViewShouldDrawEnd(this, viewPoint);
    if (ZQDrawViewDelegate* delegate = drawDelegate())
        delegate->drawViewWillDrawEnd(this, ended);
    return ended;
}

// The last point is fed while m_drawing is still set, because moveStroke ignores points without
// it. The flag drops before the result is finished and marked, and the delegate hears of the end
// last, when the canvas and the history already hold the stroke.
void ZQDrawView::endStroke(const QPointF& point, float pressure, float altitude)
{
    if (!m_drawing)
        return;
    const QPointF viewPoint = announceEnd(point);
    if (m_enableRecogition) {
        endRecognisedStroke(viewPoint);
        return;
    }
    moveStroke(viewPoint, pressure, altitude, true);
    m_drawing = false;
    if (m_brushType == 4) {
        // The finished fill reaches the canvas as a picture, which takes the undo mark itself.
        m_leaf->drawWithEnd(toCanvas(viewPoint));
    } else {
        // The pixels are on the canvas already, so the mark has only to snapshot them. Without
        // automatic marking the edit stays open until markAction is called, and several strokes
        // can then share one undo step.
        compositeLine();
        if (m_autoMark)
            markAction();
    }
    if (ZQDrawViewDelegate* delegate = drawDelegate())
        delegate->drawViewDidDrawEnd(this, viewPoint);
}

// Each dab is a round soft tip as wide as its radius. The layer keeps the strongest coverage
// of the dabs over each pixel, so overlapping dabs do not build up into dark beads.
void ZQDrawView::stampDabs(const std::vector<LPPoint>& dabs, const std::vector<LPPoint>& subDabs)
{
    // Cleared first, so a call without dabs leaves an empty rectangle and not that of the previous
    // stamp.
    m_lastDirty = QRect();
    if (dabs.empty() && subDabs.empty())
        return;
    if (m_gl) {
        // The GPU draws, composites and reads the rectangle back into m_canvas, so only the
        // bookkeeping and the repaint are left here.
        m_lastDirty = m_gl->stamp(dabs, subDabs, m_flow, m_brushType == 3, m_canvas);
        m_lineRect |= m_lastDirty;
        m_edited = true;
        if (!m_lastDirty.isEmpty())
            update(toView(m_lastDirty));
        return;
    }
    QPainter painter(&m_line);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Lighten);
    painter.setPen(Qt::NoPen);
    const QColor solid = m_color;
    QColor edge = solid;
    edge.setAlpha(0);
    for (const LPPoint& dab : dabs) {
        // The LPPoint radius is used as a full width: 20 gives a tip reaching 10 pixels from its
        // centre, solid to 7 and fading from there. Very small dabs keep a half width of 0.75 so
        // that they still leave a mark.
        const double half = std::max(0.75, dab.radius / 2.0);
        const QPointF centre(dab.position.x, dab.position.y);
        QRadialGradient tip(centre, half);
        tip.setColorAt(0, solid);
        tip.setColorAt(0.7, solid);
        tip.setColorAt(1, edge);
        painter.setBrush(tip);
        painter.drawEllipse(centre, half, half);
        m_lastDirty |= QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half).toAlignedRect();
    }
    // Cut to the canvas before the blend, as dabs near the border reach beyond it.
    m_lastDirty &= m_canvas.rect();
    m_lineRect |= m_lastDirty;
    // Painting on m_line is finished before its pixels are read directly by the blend.
    painter.end();
    // Blends from the background saved at the start, not from the canvas, so a spot stamped
    // several times gets the stroke's strength once. Flow 0.5 and opacity 0.5 give 0.25 for the
    // whole line layer.
    zqdraw::blendStroke(m_blendType, m_background, m_line, m_flow * m_opacity, m_canvas, m_lastDirty);
    m_edited = true;
    update(toView(m_lastDirty));
}

// The canvas already holds the blended stroke; the layers are emptied for the next one.
void ZQDrawView::compositeLine()
{
    m_line.fill(Qt::transparent);
    // A null background also marks the stroke as settled: restoreBackground does nothing from here
    // on, so a late cancel cannot wipe the finished stroke.
    m_background = QImage();
    m_lineRect = QRect();
}

// The drawImage and drawData forms compose the picture over the canvas, while setImage and setData
// replace the pixels beneath it. They all end in placeImage, with rectangles, sizes and centres in
// view units.
void ZQDrawView::drawImage(const QImage& image, const QRectF& rect)
{
    placeImage(image, rect.size(), rect.center(), 0, false);
}

void ZQDrawView::drawImage(const QImage& image, const QSizeF& size, const QPointF& center, double radian)
{
    placeImage(image, size, center, radian, false);
}

void ZQDrawView::setImage(const QImage& image, const QRectF& rect)
{
    placeImage(image, rect.size(), rect.center(), 0, true);
}

void ZQDrawView::setImage(const QImage& image, const QSizeF& size, const QPointF& center, double radian)
{
    placeImage(image, size, center, radian, true);
}

// Converts the view placement to canvas pixels and draws the picture turned about its centre. At
// scale 0.5 a picture of 100 x 50 view units covers 200 x 100 canvas pixels. Both roads set
// m_edited and take the undo mark after the pixels are in m_canvas, since the snapshot is made
// from there.
void ZQDrawView::placeImage(const QImage& image, const QSizeF& size, const QPointF& center, double radian, bool replace)
{
    if (image.isNull() || (size.width() == 0 && size.height() == 0))
        return;
    const QSizeF s = scale();
    const QSizeF canvasSize(size.width() / s.width(), size.height() / s.height());
    const QPointF canvasCenter = toCanvas(center);
    if (m_gl) {
        m_lastDirty = m_gl->place(image, canvasSize, canvasCenter, radian, replace, m_blendType, m_canvas);
        m_edited = true;
        update();
        if (m_autoMark)
            markAction();
        return;
    }
    QTransform placement;
    // Qt applies the operation added last first, so the box, centred on the origin, turns about
    // its own centre and only then moves into place. Swapped, it would swing round the canvas
    // corner.
    placement.translate(canvasCenter.x(), canvasCenter.y());
    placement.rotateRadians(radian);
    const QRectF box(-canvasSize.width() / 2, -canvasSize.height() / 2, canvasSize.width(), canvasSize.height());
    QPainter painter(&m_canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(placement);
    if (replace) {
        // The picture's own pixels, transparent ones too, take the place of the canvas's.
        QPainterPath area;
        area.addRect(box);
        // Source mode is held to the turned box by this clip, which leaves the canvas around the
        // picture alone.
        painter.setClipPath(area);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    }
    painter.drawImage(box, image, QRectF(image.rect()));
    painter.end();
    m_edited = true;
    // The upright bounds of the turned box, larger than the picture itself, because the repaint
    // works with upright rectangles.
    m_lastDirty = placement.mapRect(box).toAlignedRect() & m_canvas.rect();
    update(toView(m_lastDirty));
    if (m_autoMark)
        markAction();
}

QPointF ZQDrawView::offsetWithCenter(const QPointF& center, const QPointF& point, double radian)
{
    if (std::abs(radian) < 0.0001)
        return {0, 0};
    // Turning about the anchor instead of the centre moves the centre by this much.
    const QPointF arm = center - point;
    const double c = std::cos(radian), s = std::sin(radian);
    const QPointF turned(arm.x() * c - arm.y() * s, arm.x() * s + arm.y() * c);
    return arm - turned;
}

void ZQDrawView::drawImage(const QImage& image, const QSizeF& size, const QPointF& center, double radian,
                           const QPointF& anchorPoint)
{
    // The anchor is measured from the picture's top-left corner, which is why half the size serves
    // as the centre here and not the centre in the view.
    const QPointF offset = offsetWithCenter(QPointF(size.width() / 2, size.height() / 2), anchorPoint, radian);
    drawImage(image, size, center - offset, radian);
}

namespace {

// Raw pixels come bottom row first, as the canvas is read back; null when they do not fill
// the size they claim.
QImage imageOfData(const QByteArray& data, QSize dataSize)
{
    // A 2 x 2 picture needs 16 bytes; surplus bytes are ignored. The product is worked out in 64
    // bits so that large sizes do not overflow an int.
    if (dataSize.isEmpty() || data.size() < qint64(dataSize.width()) * dataSize.height() * 4)
        return QImage();
    // This image only borrows the bytes, with no padding between rows. The flip then puts the top
    // row first, as QImage expects.
    const QImage rows(reinterpret_cast<const uchar*>(data.constData()), dataSize.width(), dataSize.height(),
                      dataSize.width() * 4, QImage::Format_RGBA8888_Premultiplied);
    return rows.mirrored(false, true);
}

}  // namespace

void ZQDrawView::drawData(const QByteArray& data, QSize dataSize, const QRectF& rect)
{
    // Data that is too short gives a null image, which placeImage ignores, so nothing is drawn or
    // marked.
    drawImage(imageOfData(data, dataSize), rect);
}

void ZQDrawView::drawData(const QByteArray& data, QSize dataSize, const QSizeF& size, const QPointF& center, double radian)
{
    drawImage(imageOfData(data, dataSize), size, center, radian);
}

void ZQDrawView::setData(const QByteArray& data, QSize dataSize, const QRectF& rect)
{
    setImage(imageOfData(data, dataSize), rect);
}

void ZQDrawView::setData(const QByteArray& data, QSize dataSize, const QSizeF& size, const QPointF& center, double radian)
{
    setImage(imageOfData(data, dataSize), size, center, radian);
}

QByteArray ZQDrawView::readData(const QRectF& rect) const
{
    const QImage region = imageWithRect(rect);
    if (region.isNull())
        return QByteArray();
    // Flipped to bottom row first, the order drawData and setData take, so the bytes can be passed
    // straight back with the region's canvas size. A region of 3 x 2 pixels gives 24 bytes.
    const QImage rows = region.convertToFormat(QImage::Format_RGBA8888_Premultiplied).mirrored(false, true);
    QByteArray data;
    data.reserve(qsizetype(rows.width()) * rows.height() * 4);
    for (int y = 0; y < rows.height(); ++y)
        data.append(reinterpret_cast<const char*>(rows.constScanLine(y)), rows.width() * 4);
    return data;
}

QImage ZQDrawView::imageWithRect(const QRectF& rect) const
{
    const QSizeF s = scale();
    const QRect canvasRect = QRectF(rect.x() / s.width(), rect.y() / s.height(), rect.width() / s.width(),
                                    rect.height() / s.height())
                                 .toAlignedRect();
    // The rectangle has to lie wholly on the canvas after rounding outwards; one that sticks out
    // is not trimmed but gives a null image. The copy comes in canvas pixels, so its size differs
    // from the one asked for when the view is scaled.
    if (!m_canvas.rect().contains(canvasRect) || canvasRect.isEmpty())
        return QImage();
    return m_canvas.copy(canvasRect);
}

void ZQDrawView::drawStroke(const std::vector<QPointF>& points)
{
    if (points.empty())
        return;
    // Full pressure and an upright pen throughout. The first point begins the stroke and the last
    // ends it, so two points make no move between them, and a single point serves as both.
    beginStroke(points.front(), 1, 1);
    for (size_t i = 1; i + 1 < points.size(); ++i)
        moveStroke(points[i], 1, 1, false);
    endStroke(points.back(), 1, 1);
}

void ZQDrawView::clear()
{
    clearWithColor(Qt::transparent);
}

void ZQDrawView::clearWithColor(const QColor& color)
{
    m_canvas.fill(color);
    // The GPU clears its layers and reads the result back over the fill above, so both sides show
    // the same colour.
    if (m_gl)
        m_gl->clear(color, m_canvas);
    m_line.fill(Qt::transparent);
    m_lineRect = QRect();
    if (m_drawing)
        m_background = m_canvas.copy();
    m_edited = true;
    update();
    if (m_autoMark)
        markAction();
}

QByteArray ZQDrawView::canvasBytes() const
{
    // A deep copy of the whole canvas, so later drawing does not change a stored snapshot. A
    // canvas of 1000 x 1000 pixels takes 4,000,000 bytes.
    return QByteArray(reinterpret_cast<const char*>(m_canvas.constBits()), m_canvas.sizeInBytes());
}

void ZQDrawView::restoreCanvas(const QByteArray& bytes)
{
    // Bytes of another length cannot belong to this canvas, and copying them would run past a
    // buffer, so the canvas is emptied instead.
    if (bytes.size() != m_canvas.sizeInBytes()) {
        m_canvas.fill(Qt::transparent);
    } else {
        std::memcpy(m_canvas.bits(), bytes.constData(), size_t(bytes.size()));
    }
    if (m_gl)
        m_gl->write(m_canvas, m_canvas.rect());
    update();
}

// Callers note both answers before they change the history and pass them here afterwards. The
// delegate hears only about an answer that flipped, so a second stroke in a row does not report
// undo as available again.
void ZQDrawView::tellHistoryChange(bool couldUndo, bool couldRedo)
{
    ZQDrawViewDelegate* delegate = drawDelegate();
    if (!delegate)
        return;
    if (couldUndo != canUndo())
        delegate->drawViewDidUpdateUndoStatus(this, canUndo());
    if (couldRedo != canRedo())
        delegate->drawViewDidUpdateRedoStatus(this, canRedo());
}

void ZQDrawView::resetUndoManager()
{
    const bool couldUndo = canUndo(), couldRedo = canRedo();
    // The present canvas becomes the only state in the history, and m_edited is cleared because
    // that snapshot already contains the edits so far.
    m_undo->resetWithImageDataOfCurrentItem(canvasBytes());
    m_edited = false;
    tellHistoryChange(couldUndo, couldRedo);
}

bool ZQDrawView::markAction()
{
    // Nothing was drawn since the last mark, so no step is added; undo would otherwise seem to do
    // nothing for it.
    if (!m_edited)
        return false;
    const bool couldUndo = canUndo(), couldRedo = canRedo();
    m_edited = false;
    m_undo->addItemWithImageData(canvasBytes());
    tellHistoryChange(couldUndo, couldRedo);
    return true;
}

bool ZQDrawView::canUndo() const
{
    return m_undo->canUndo();
}

bool ZQDrawView::canRedo() const
{
    return m_undo->canRedo();
}

bool ZQDrawView::undo()
{
    if (!canUndo())
        return false;
    const bool couldUndo = canUndo(), couldRedo = canRedo();
    // A snapshot still being moved out to its file would make the manager refuse: the step
    // the user asked for waits for it instead of being lost.
    m_undo->waitForBackgroundWork();
    const bool done = m_undo->undo();
    // After a successful step the manager's current item is the state to show. A refused step
    // leaves the canvas as it is.
    if (done)
        restoreCanvas(m_undo->currentImageDataOfItem());
    tellHistoryChange(couldUndo, couldRedo);
    return done;
}

bool ZQDrawView::redo()
{
    if (!canRedo())
        return false;
    const bool couldUndo = canUndo(), couldRedo = canRedo();
    // The same wait as in undo: the manager refuses to step while a background write is pending.
    m_undo->waitForBackgroundWork();
    const bool done = m_undo->redo();
    if (done)
        restoreCanvas(m_undo->currentImageDataOfItem());
    tellHistoryChange(couldUndo, couldRedo);
    return done;
}

void ZQDrawView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = rect();
    painter.drawImage(target, m_canvas, m_canvas.rect());
    // The leaf brush keeps its growing fill out of the canvas until the stroke ends, so it is laid
    // over the canvas here. Both images are stretched to the widget, which makes up for the
    // bitmap's smaller size.
    if (m_brushType == 4 && m_leaf->isShowing())
        painter.drawImage(target, m_leaf->image(), m_leaf->image().rect());
}

void ZQDrawView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        penBegin(event->position(), 1, 1);
}

void ZQDrawView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        penMove(event->position(), 1, 1);
}

void ZQDrawView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        penRelease(event->position(), 1, 1);
}

// m_digitPenMoving and m_normalMoving keep pen or mouse apart from touch: while a touch stroke
// runs a press is ignored, and event() ignores a touch while the pen is down. Two inputs at once
// would feed their points into one line.
void ZQDrawView::penBegin(const QPointF& viewPoint, float pressure, float altitude)
{
    m_pointBounds = false;
    if (m_normalMoving)
        return;
    m_digitPenMoving = true;
    beginWithTouch(viewPoint, pressure, altitude);
}

void ZQDrawView::penMove(const QPointF& viewPoint, float pressure, float altitude)
{
    if (!cutAtEdge() && !m_normalMoving && m_digitPenMoving)
        moveWithTouch(viewPoint, pressure, altitude);
}

// A mouse or pen stroke always finishes through the cancel step: a short flick is taken back.
void ZQDrawView::penRelease(const QPointF& viewPoint, float pressure, float altitude)
{
    // The stroke already ended at the edge; the press that comes next starts anew.
    if (cutAtEdge())
        return;
    if (!m_normalMoving && m_digitPenMoving)
        cancelWithTouch(viewPoint, pressure, altitude);
    m_digitPenMoving = false;
}

bool ZQDrawView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        auto* touch = static_cast<QTouchEvent*>(event);
        // One finger draws: any point of the set stands for the sequence.
        const QPointF at = touch->points().isEmpty() ? m_lastPoint : touch->points().first().position();
        const float pressure = touch->points().isEmpty() ? -1 : float(touch->points().first().pressure());
        if (event->type() == QEvent::TouchBegin) {
            m_pointBounds = false;
            if (m_digitPenMoving) {
                // The pen already owns the stroke. Clearing the flag makes the updates and the end
                // of this touch pass without effect.
                m_normalMoving = false;
            } else {
                m_normalMoving = true;
                beginWithTouch(at, pressure, -1);
            }
        } else if (event->type() == QEvent::TouchUpdate) {
            if (cutAtEdge())
                ;
            else if (!m_digitPenMoving && m_normalMoving)
                moveWithTouch(at, pressure, -1);
            else
                m_normalMoving = false;
        } else if (event->type() == QEvent::TouchEnd && cutAtEdge()) {
            // The stroke already ended at the edge.
        } else {
            if (!m_digitPenMoving && m_normalMoving) {
                // A lifted finger ends the stroke as drawn, while a cancelled touch goes through
                // the step that may take a short stroke back.
                if (event->type() == QEvent::TouchEnd)
                    endWithTouch(at, pressure, -1);
                else
                    cancelWithTouch(at, pressure, -1);
            }
            m_normalMoving = false;
        }
        // Qt sends no updates for a touch whose begin was not accepted and may turn it into mouse
        // events instead.
        event->accept();
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

void ZQDrawView::beginWithTouch(const QPointF& viewPoint, float pressure, float altitude)
{
    m_lineFinish = false;
    m_lineMove = false;
    m_moveCount = 0;
    // Set before the stroke begins. endWithTouch measures from here to tell a tap that stayed put
    // from one that slid.
    m_lastPoint = viewPoint;
    beginStroke(viewPoint, pressure, altitude);
}

void ZQDrawView::moveWithTouch(const QPointF& viewPoint, float pressure, float altitude)
{
    if (!m_drawing)
        return;
    m_lineMove = true;
    // Counts the move events, including those moveStroke drops for being too close, and
    // cancelWithTouch judges the stroke's length by it.
    ++m_moveCount;
    m_lastPoint = viewPoint;
    moveStroke(viewPoint, pressure, altitude, false);
}

void ZQDrawView::endWithTouch(const QPointF& viewPoint, float pressure, float altitude)
{
    if (!m_drawing)
        return;
    // Without a move the stroke is ended normally only if the lift came within one unit of the
    // press.
    if (m_lineMove || QLineF(viewPoint, m_lastPoint).length() < 1.0) {
        m_lineMove = false;
        endStroke(viewPoint, pressure, altitude);
    } else {
        // A tap that slid without a move between: nothing is drawn, the stroke is over.
        m_drawing = false;
        restoreBackground();
        const QPointF ended = announceEnd(viewPoint);
        if (ZQDrawViewDelegate* delegate = drawDelegate())
            delegate->drawViewDidDrawEnd(this, ended);
    }
    m_lineFinish = true;
}

void ZQDrawView::cancelWithTouch(const QPointF& viewPoint, float pressure, float altitude)
{
    // Three outcomes: no movement, or a finished line, draws nothing; a short movement is taken
    // back; anything longer is ended as a normal stroke.
    if (m_lineFinish || !m_lineMove) {
        // A click or tap without movement draws nothing and ends nothing.
        if (m_drawing) {
            m_drawing = false;
            if (m_brushType == 4 && !m_enableRecogition)
                m_leaf->drawWithCanceled(toCanvas(viewPoint));
            restoreBackground();
        }
    } else if (m_moveCount <= 4 && m_adjustCancelLine) {
        removeStroke(viewPoint);
    } else {
        m_lineMove = false;
        endStroke(viewPoint, pressure, altitude);
    }
    finishSequence();
}

void ZQDrawView::cancelDrawWithPoint(const QPointF& viewPoint, float pressure, float altitude)
{
    endStroke(viewPoint, pressure, altitude);
    finishSequence();
}

// Marks the sequence as over for both ways of cancelling. With m_lineFinish set, another cancel
// for the same sequence takes the first branch above and ends nothing twice.
void ZQDrawView::finishSequence()
{
    m_lineFinish = true;
    m_lineMove = false;
    m_moveCount = 0;
}

void ZQDrawView::removeStroke(const QPointF& point)
{
    if (!m_drawing)
        return;
    const QPointF viewPoint = announceEnd(point);
    m_drawing = false;
    if (m_enableRecogition) {
        m_canAddPoint = false;
        m_isProcess = false;
        // The time and the cleared m_canAddPoint close the recognition of this stroke; beginStroke
        // opens it again for the next one.
        m_lastProcessTime = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    }
    if (m_brushType == 4 && !m_enableRecogition) {
        // The leaf fill never reached the canvas, so hiding it is enough and no pixels have to be
        // put back.
        m_leaf->drawWithCanceled(toCanvas(viewPoint));
    } else {
        // Kept before the reset below, because it is the area to repaint once the old pixels are
        // back.
        const QRect touched = m_lineRect;
        m_line.fill(Qt::transparent);
        m_lineRect = QRect();
        restoreBackground();
        // The canvas is what it was before the stroke, so the flag returns to its earlier value
        // and the removed stroke adds no undo step.
        m_edited = m_editedBeforeStroke;
        update(touched.isEmpty() ? rect() : toView(touched));
    }
    if (ZQDrawViewDelegate* delegate = drawDelegate())
        delegate->drawViewDidDrawEnd(this, viewPoint);
}

// Pen tilt becomes an altitude from 0 (flat) to 1 (upright).
void ZQDrawView::tabletEvent(QTabletEvent* event)
{
    const double tilt = std::hypot(event->xTilt(), event->yTilt());
    // Tilts of 30 and 40 degrees combine to 50 and give 1 - 50 / 90, about 0.44. Two steep tilts
    // can combine to more than 90, which the clamp turns into 0.
    const float altitude = float(std::clamp(1.0 - tilt / 90.0, 0.0, 1.0));
    const float pressure = float(event->pressure());
    switch (event->type()) {
    case QEvent::TabletPress:
        penBegin(event->position(), pressure, altitude);
        break;
    case QEvent::TabletMove:
        penMove(event->position(), pressure, altitude);
        break;
    case QEvent::TabletRelease:
        penRelease(event->position(), pressure, altitude);
        break;
    default:
        return;
    }
    // Qt makes mouse events out of tablet events that are not accepted, and those would feed the
    // same stroke a second time through the mouse handlers.
    event->accept();
}
