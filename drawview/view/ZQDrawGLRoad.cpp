/*
 * Keeps the drawing canvas in GPU layers and mirrors each change into a QImage owned by the
 * caller. A stroke starts with beginLayers, which empties the line layers and copies the canvas as
 * background; each stamp then draws dabs into a layer, composites the touched rectangle onto the
 * canvas and reads it back. Placing a picture and clearing draw on the canvas directly and end
 * with the same read-back. The layers share one context, so a step selects its target before it
 * draws.
 */
#include "view/ZQDrawGLRoad.h"

#include "gl/ESGL.h"

#include <QPainter>

std::unique_ptr<ZQDrawGLRoad> ZQDrawGLRoad::create(QSize canvasSize)
{
    if (!ESContext::isOpenGLAvailable())
        return nullptr;
    // The constructor cannot report failure, so it returns early and leaves the renders null. The
    // tests here run in that order, each pointer before the object behind it, and a half-built
    // road is destroyed on return.
    std::unique_ptr<ZQDrawGLRoad> road(new ZQDrawGLRoad(canvasSize));
    if (!road->m_context.isValid() || road->m_context.backingWidth() != canvasSize.width() || !road->m_image
        || !road->m_image->isValid() || !road->m_line || !road->m_line->isValid()
        || !road->m_subLine || !road->m_subLine->isValid() || !road->m_smudge || !road->m_smudge->isValid()
        || !road->m_smudge->hasShowProgram())
        return nullptr;
    return road;
}

ZQDrawGLRoad::ZQDrawGLRoad(QSize canvasSize) : m_size(canvasSize)
{
    if (!m_context.isValid() || !m_context.createBufferWithSize(QSizeF(canvasSize)))
        return;
    m_context.setViewSize(QSizeF(canvasSize));
    const QSizeF buffer(m_context.backingWidth(), m_context.backingHeight());
    m_image = std::make_unique<ESImageRender>(buffer);
    // The textures live on separate units for the whole life of the road: 0 a placed picture, 1
    // the line tip, 3 the background, 4 the line layer, 5 the sub-line layer, 6 the smudge tip, 7
    // the smudge layer. Reusing one of them for something else would change what a later draw
    // samples.
    m_image->setLineTextureID(m_context.lineTexture(), GL_TEXTURE4);
    m_image->setSubLineTextureID(m_context.subLineTexture(), GL_TEXTURE5);
    m_line = std::make_unique<ESLineRender>();
    m_line->setBufferSize(buffer);
    m_subLine = std::make_unique<ESLineRender>();
    m_subLine->setBufferSize(buffer);
    m_subLine->setRoundness(1);
    m_subLine->setRadianTingle(1);
    m_subLine->setRenderColor(Qt::white);
    m_smudge = std::make_unique<ESSmudgeRender>();
    m_smudge->setBufferSize(buffer);
    m_smudge->setSmudgeTextureID(m_context.smudgeTexture(), GL_TEXTURE7);
    m_smudge->setRoundness(1);
    m_smudge->setMoistQuantity(0.3f);
    m_smudge->setLoadQuantity(1);
    m_smudge->setMixQuantity(1);
    m_smudge->setSmudgeControlValue(25);
    m_smudge->setSmudgeControl(true);
    m_context.beginRenderForType(ESContext::Canvas);
    m_image->updateBGTextureAtPos(GL_TEXTURE3);
}

QImage ZQDrawGLRoad::updateBrushTip(float radius)
{
    // Type 0 means the tip came in as ready images, so nothing is built and the null result tells
    // the caller to keep what it has.
    if (m_tool.textureType() == 0 || !m_context.changeToCurrentContext())
        return QImage();
    const QImage tip = m_tool.textureImageWithSize(int(radius));
    m_line->setTextureImage(tip, GL_TEXTURE1);
    m_smudge->setTextureImage(tip, GL_TEXTURE6);
    return tip;
}

void ZQDrawGLRoad::setTextureImages(const QList<QImage>& images)
{
    if (images.isEmpty() || !m_context.changeToCurrentContext())
        return;
    // Type 0 keeps a later updateBrushTip from overwriting these images with a generated tip.
    m_tool.setTextureType(0);
    m_line->setTextureImages(images, GL_TEXTURE1);
    m_smudge->setTextureImages(images, GL_TEXTURE6);
}

void ZQDrawGLRoad::beginLayers()
{
    m_line->resetLineProporty();
    m_smudge->resetLineProporty();
    m_subLine->resetLineProporty();
    m_context.beginRenderForType(ESContext::Line);
    m_line->clear();
    m_context.beginRenderForType(ESContext::SubLine);
    m_subLine->clear();
    m_context.beginRenderForType(ESContext::Canvas);
    // The background copy has to come before the smudge refill, which samples that copy; in the
    // other order the smudge layer would start from the canvas of an earlier stroke.
    m_image->updateBGTextureAtPos(GL_TEXTURE3);
    refillSmudgeLayer();
}

void ZQDrawGLRoad::refillSmudgeLayer()
{
    m_context.beginRenderForType(ESContext::Smudge);
    m_context.setBlendWithSCFactor(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    // The smudge render's roundness is borrowed to stretch one dab over the whole layer and is put
    // back below, or the next brush dab would take the canvas's proportions.
    const float roundness = m_smudge->roundness();
    m_smudge->setRoundness(float(double(m_size.height()) / m_size.width()));
    LPPoint whole;
    whole.position = {float(m_size.width() / 2.0), float(m_size.height() / 2.0)};
    whole.radius = float(m_size.width());
    whole.controlParams = {1, 1, 1};
    m_smudge->drawPoints(&whole, 1, 1, [this](GLenum unit) {
        QOpenGLFunctions_3_3_Core* gl = esGL();
        gl->glActiveTexture(unit);
        gl->glBindTexture(GL_TEXTURE_2D, m_image->bgTexture());
        return QSizeF(m_image->bgTextureSize());
    });
    m_smudge->setRoundness(roundness);
    m_context.finishRender();
}

void ZQDrawGLRoad::setRepeatedlyRender(bool on)
{
    m_image->setRepeatedlyRenderEnabled(on);
}

QRect ZQDrawGLRoad::stamp(const std::vector<LPPoint>& dabs, const std::vector<LPPoint>& subDabs, float flow,
                          bool smudge, QImage& canvas)
{
    if (dabs.empty() && subDabs.empty())
        return QRect();
    const QRect buffer(QPoint(0, 0), m_size);
    QRect rect;
    if (!subDabs.empty()) {
        m_context.beginRenderForType(ESContext::SubLine);
        m_context.setBlendModelForType(1);
        rect |= m_subLine->drawPoints(subDabs.data(), subDabs.size()).toAlignedRect() & buffer;
    }
    if (!dabs.empty()) {
        ESLineRender& render = smudge ? static_cast<ESLineRender&>(*m_smudge) : *m_line;
        m_context.beginRenderForType(smudge ? ESContext::Smudge : ESContext::Line);
        m_context.setBlendModelForType(1);
        render.setFlow(flow);
        // The dab bounds are widened to whole pixels, so partly covered ones count, and cut to the
        // canvas. Both lines add to one rectangle, since paint on either can change the composite.
        rect |= render.drawPoints(dabs.data(), dabs.size()).toAlignedRect() & buffer;
    }
    if (rect.isEmpty())
        return QRect();
    if (smudge)
        compositeSmudge(rect);
    else
        composite(rect);
    readBack(rect, canvas);
    return rect;
}

// One quad over exactly the rectangle: its pixels become the blend of the background and the
// line layer there.
void ZQDrawGLRoad::composite(const QRect& rect)
{
    m_context.beginRenderForType(ESContext::Canvas);
    // Source factor one and destination factor zero write the quad's pixels as they are. The
    // shader has already mixed in the background, so blending with the canvas again would apply
    // the stroke twice.
    m_context.setBlendWithSCFactor(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    m_image->setFlipX(false);
    m_image->setFlipY(true);
    m_image->setUseLargeTexture(false);
    m_image->setRadian(0);
    // The quad is described as a dab: radius is its full width and roundness its height over its
    // width. A 40 x 10 rectangle at (100, 50) gives centre (120, 55), radius 40 and roundness
    // 0.25.
    m_image->setRoundness(float(double(rect.height()) / rect.width()));
    LPPoint point;
    point.position.x = float(rect.x() + rect.width() / 2.0);
    point.position.y = float(rect.y() + rect.height() / 2.0);
    point.radius = float(rect.width());
    point.controlParams = {1, 1, 1};
    m_image->drawPoints(&point, 1);
    m_context.finishRender();
}

// The smudge layer's content over the rectangle replaces the canvas's.
void ZQDrawGLRoad::compositeSmudge(const QRect& rect)
{
    m_context.beginRenderForType(ESContext::Canvas);
    m_context.setBlendWithSCFactor(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    const float roundness = m_smudge->roundness();
    m_smudge->setRoundness(float(double(rect.height()) / rect.width()));
    LPPoint point;
    point.position = {float(rect.x() + rect.width() / 2.0), float(rect.y() + rect.height() / 2.0)};
    point.radius = float(rect.width());
    point.controlParams = {1, 1, 1};
    m_smudge->drawPoints(&point, 1, 1);
    m_smudge->setRoundness(roundness);
    m_context.finishRender();
}

QRect ZQDrawGLRoad::place(const QImage& image, QSizeF size, QPointF center, double radian, bool replace, int blendType,
                          QImage& canvas)
{
    if (image.isNull() || size.width() <= 0 || size.height() <= 0)
        return QRect();
    m_context.beginRenderForType(ESContext::Canvas);
    // The normal mode composes over the canvas as it is now.
    m_image->updateBGTextureAtPos(GL_TEXTURE3);
    m_image->setBlendType(replace ? 2 : 1);
    m_context.setBlendWithSCFactor(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    m_image->setFlipX(false);
    m_image->setFlipY(false);
    m_image->setUseLargeTexture(true);
    m_image->setRadian(float(radian));
    m_image->setOpacity(1);
    m_image->setFlow(1);
    const bool repeatedly = m_image->repeatedlyRenderEnabled();
    const float opacity = m_image->opacity();
    // With the sub-line mask left on, the picture would show only where both stroke lines had laid
    // paint.
    m_image->setRepeatedlyRenderEnabled(false);
    m_image->setTextureImage(image, GL_TEXTURE0);
    m_image->setRoundness(float(size.height() / size.width()));
    LPPoint point;
    point.position = {float(center.x()), float(center.y())};
    point.radius = float(size.width());
    point.controlParams = {1, 1, 1};
    const QRectF touched = m_image->drawPoints(&point, 1);
    m_context.finishRender();
    m_image->setUseLargeTexture(false);
    m_image->setRepeatedlyRenderEnabled(repeatedly);
    m_image->setOpacity(opacity);
    m_image->setBlendType(blendType);
    // One pixel more on each side takes in the edge pixels of a turned quad before the result is
    // cut to the canvas.
    const QRect rect = touched.toAlignedRect().adjusted(-1, -1, 1, 1) & QRect(QPoint(0, 0), m_size);
    readBack(rect, canvas);
    return rect;
}

void ZQDrawGLRoad::readBack(const QRect& rect, QImage& canvas)
{
    const QImage pixels = m_context.imageWithRect(QRectF(rect));
    if (pixels.isNull())
        return;
    QPainter painter(&canvas);
    // Source mode lets transparent pixels overwrite the old ones; composed normally, erased areas
    // would keep their paint in the caller's image.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(rect.topLeft(), pixels);
}

void ZQDrawGLRoad::clear(const QColor& color, QImage& canvas)
{
    m_context.beginRenderForType(ESContext::Canvas);
    const QColor rgb = color.toRgb();
    const float a = float(rgb.alphaF());
    // The layers hold premultiplied colour, so red at alpha 0.5 is cleared as (0.5, 0, 0, 0.5).
    m_image->clearWithRed(float(rgb.redF()) * a, float(rgb.greenF()) * a, float(rgb.blueF()) * a, a);
    m_image->updateBGTextureAtPos(GL_TEXTURE3);
    m_context.beginRenderForType(ESContext::Line);
    m_line->clear();
    m_context.beginRenderForType(ESContext::SubLine);
    m_subLine->clear();
    m_context.finishRender();
    readBack(QRect(QPoint(0, 0), m_size), canvas);
}

void ZQDrawGLRoad::write(const QImage& canvas, const QRect& rect)
{
    const QRect area = rect & canvas.rect();
    if (area.isEmpty())
        return;
    m_context.writeCanvas(canvas.copy(area), area.topLeft());
}
