#include "view/ZQDrawView.h"

#include "brush/ZQBrushManager.h"
#include "undo/ImagesUndoManager.h"
#include "view/BlendModes.h"
#include "view/LeafDrawView.h"
#include "view/ZQDrawGLRoad.h"

#include <QDateTime>
#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTabletEvent>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr QImage::Format kCanvasFormat = QImage::Format_RGBA8888_Premultiplied;

QImage emptyLayer(const QSize& size)
{
    QImage layer(size.expandedTo(QSize(1, 1)), kCanvasFormat);
    layer.fill(Qt::transparent);
    return layer;
}

QSize doubledParentSize(const QWidget* parent)
{
    return parent ? parent->size() * 2 : QSize(2, 1);
}

}  // namespace

ZQDrawView::ZQDrawView(const QSize& canvasSize, QWidget* parent)
    : QWidget(parent), m_canvas(emptyLayer(canvasSize)), m_line(emptyLayer(canvasSize)),
      m_undo(std::make_unique<zqdraw::ImagesUndoManager>())
{
    setAttribute(Qt::WA_TranslucentBackground);
    resize(canvasSize);
    m_lineParams.minRadius = 0.23f;
    m_lineParams.maxRadius = 1.0f;
    m_lineParams.startRadius = 0.3f;
    m_lineParams.endRadius = 0.23f;
    m_lineParams.radius = m_radius;
    m_lineParams.minPointsDistance = 0.5f;
    m_gl = ZQDrawGLRoad::create(m_canvas.size());
    if (m_gl) {
        rebuildTip();
    } else {
        static bool told = false;
        if (!told)
            qWarning("ZQDrawView: no OpenGL 3.3 core context here; strokes are drawn on the CPU with a round soft tip");
        told = true;
    }
    m_undo->setFilePathExtension(QString());
    m_undo->resetWithImageDataOfCurrentItem(canvasBytes());
    m_leaf = std::make_unique<LeafDrawView>(m_canvas.size());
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
    leafColor.setAlphaF(m_flow);
    m_leaf->setRenderColor(leafColor);
}

void ZQDrawView::setBrushType(int type)
{
    m_brushType = type;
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
    m_gl->updateBrushTip(m_radius);
}

void ZQDrawView::setTextureType(int type)
{
    m_textureType = type;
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
    if (m_textureType == 2 || m_textureType == 3)
        rebuildTip();
}

void ZQDrawView::setTextureImages(const QList<QImage>& images)
{
    if (images.isEmpty())
        return;
    m_textureType = 0;
    if (m_gl)
        m_gl->setTextureImages(images);
}

void ZQDrawView::beginLayers()
{
    m_line.fill(Qt::transparent);
    m_lineRect = QRect();
    m_background = m_canvas.copy();
    if (m_gl)
        m_gl->beginLayers();
}

void ZQDrawView::restoreBackground()
{
    if (m_background.isNull())
        return;
    m_canvas = m_background;
    if (m_gl)
        m_gl->write(m_canvas, m_canvas.rect());
}

QSizeF ZQDrawView::scale() const
{
    if (width() <= 0 || height() <= 0)
        return {1, 1};
    return {double(width()) / m_canvas.width(), double(height()) / m_canvas.height()};
}

void ZQDrawView::setRadius(float radius)
{
    m_radius = std::clamp(radius, 2.0f, 1280.0f);
    m_lineParams.radius = m_radius;
    if (m_gl && m_gl->context().changeToCurrentContext()) {
        m_gl->lineRender().setRadius(m_radius);
        m_gl->smudgeRender().setRadius(m_radius);
    }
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
    m_lineParams.minRadius = std::clamp(value, 0.0f, 1.0f);
}

void ZQDrawView::setMaxRadius(float value)
{
    m_lineParams.maxRadius = std::clamp(value, 0.0f, 1.0f);
}

void ZQDrawView::setStartRadius(float value)
{
    m_lineParams.startRadius = std::clamp(value, 0.0f, 1.0f);
}

void ZQDrawView::setEndRadius(float value)
{
    m_lineParams.endRadius = std::clamp(value, 0.0f, 1.0f);
}

void ZQDrawView::resetParams()
{
    setBlendType(1);
    setFlow(1);
    setRadius(32);
    setPointsDistance(0.2f);
    setMinRadius(0);
    setStartRadius(0.4f);
    setEndRadius(0.4f);
    setBrushType(0);
    setMoistQuantity(0.5f);
    setLoadQuantity(1);
    setMixQuantity(1);
    setRoundness(1);
    setRadian(0);
    setFlipX(false);
    setFlipY(false);
    setDistribution(0);
    setRadianTingle(0);
    setRoundnessTingle(0);
    setFlowTingle(0);
}

void ZQDrawView::setRoundness(float value)
{
    m_roundness = value;
    if (m_gl && m_gl->context().changeToCurrentContext()) {
        m_gl->lineRender().setRoundness(value);
        m_gl->smudgeRender().setRoundness(value);
    }
}

void ZQDrawView::setRadian(float value)
{
    m_radian = value;
    if (m_gl && m_gl->context().changeToCurrentContext()) {
        m_gl->lineRender().setRadian(value);
        m_gl->smudgeRender().setRadian(value);
    }
}

void ZQDrawView::setFlipX(bool value)
{
    m_flipX = value;
    if (m_gl && m_gl->context().changeToCurrentContext()) {
        m_gl->lineRender().setFlipX(value);
        m_gl->smudgeRender().setFlipX(value);
    }
}

void ZQDrawView::setFlipY(bool value)
{
    m_flipY = value;
    if (m_gl && m_gl->context().changeToCurrentContext()) {
        m_gl->lineRender().setFlipY(value);
        m_gl->smudgeRender().setFlipY(value);
    }
}

void ZQDrawView::setDistribution(float value)
{
    m_distribution = value;
    if (m_gl && m_gl->context().changeToCurrentContext()) {
        m_gl->lineRender().setDistribution(value);
        m_gl->smudgeRender().setDistribution(value);
    }
}

void ZQDrawView::setRadianTingle(float value)
{
    m_radianTingle = value;
    if (m_gl && m_gl->context().changeToCurrentContext()) {
        m_gl->lineRender().setRadianTingle(value);
        m_gl->smudgeRender().setRadianTingle(value);
    }
}

void ZQDrawView::setRoundnessTingle(float value)
{
    m_roundnessTingle = value;
    if (m_gl && m_gl->context().changeToCurrentContext()) {
        m_gl->lineRender().setRoundnessTingle(value);
        m_gl->smudgeRender().setRoundnessTingle(value);
    }
}

void ZQDrawView::setFlowTingle(float value)
{
    m_flowTingle = value;
    if (m_gl && m_gl->context().changeToCurrentContext()) {
        m_gl->lineRender().setFlowTingle(value);
        m_gl->smudgeRender().setFlowTingle(value);
    }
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
    if (type == 0)
        return;
    if (!m_gl) {
        m_blendType = type;
        return;
    }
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
    return QRectF(canvasRect.x() * s.width(), canvasRect.y() * s.height(), canvasRect.width() * s.width(),
                  canvasRect.height() * s.height())
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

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
    m_drawing = true;
    m_editedBeforeStroke = m_edited;
    beginLayers();
    const QPointF p = toCanvas(viewPoint);
    addRecognitionPoint(p);
    if (m_brushType == 4 && !m_enableRecogition) {
        m_leaf->drawWithBegin(p);
        if (ZQDrawViewDelegate* delegate = drawDelegate())
            delegate->drawViewDidDrawBegin(this, p);
        return;
    }
    _LPParaObj* previous = lpSetParaObj(&m_lineParams);
    lpStartLineWithParams({float(p.x()), float(p.y())}, pressure, altitude);
    lpSetParaObj(previous);
    if (ZQDrawViewDelegate* delegate = drawDelegate())
        delegate->drawViewDidDrawBegin(this, p);
}

void ZQDrawView::moveStroke(const QPointF& viewPoint, float pressure, float altitude, bool isEnd)
{
    if (!m_drawing)
        return;
    const QPointF p = toCanvas(viewPoint);
    if (!isEnd)
        addRecognitionPoint(p);
    if (m_brushType == 4 && !m_enableRecogition) {
        if (!isEnd) {
            m_leaf->drawWithMove(p);
            update();
        }
        return;
    }
    _LPParaObj* previous = lpSetParaObj(&m_lineParams);
    lpAppendingLineWithParams(isEnd ? 1 : 0, {float(p.x()), float(p.y())}, pressure, altitude);
    const std::vector<LPPoint> dabs = lpLastLineSegmentPoints();
    lpSetParaObj(previous);
    stampDabs(dabs);
}

void ZQDrawView::endStroke(const QPointF& viewPoint, float pressure, float altitude)
{
    if (!m_drawing)
        return;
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
        compositeLine();
        if (m_autoMark)
            markAction();
    }
    if (ZQDrawViewDelegate* delegate = drawDelegate())
        delegate->drawViewDidDrawEnd(this, viewPoint);
}

// Each dab is a round soft tip as wide as its radius. The layer keeps the strongest coverage
// of the dabs over each pixel, so overlapping dabs do not build up into dark beads.
void ZQDrawView::stampDabs(const std::vector<LPPoint>& dabs)
{
    m_lastDirty = QRect();
    if (dabs.empty())
        return;
    if (m_gl) {
        m_lastDirty = m_gl->stamp(dabs, m_flow, m_brushType == 3, m_canvas);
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
    m_lastDirty &= m_canvas.rect();
    m_lineRect |= m_lastDirty;
    painter.end();
    zqdraw::blendStroke(m_blendType, m_background, m_line, m_flow, m_canvas, m_lastDirty);
    m_edited = true;
    update(toView(m_lastDirty));
}

// The canvas already holds the blended stroke; the layers are emptied for the next one.
void ZQDrawView::compositeLine()
{
    m_line.fill(Qt::transparent);
    m_background = QImage();
    m_lineRect = QRect();
}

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
        painter.setClipPath(area);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    }
    painter.drawImage(box, image, QRectF(image.rect()));
    painter.end();
    m_edited = true;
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
    const QPointF offset = offsetWithCenter(QPointF(size.width() / 2, size.height() / 2), anchorPoint, radian);
    drawImage(image, size, center - offset, radian);
}

namespace {

// Raw pixels come bottom row first, as the canvas is read back; null when they do not fill
// the size they claim.
QImage imageOfData(const QByteArray& data, QSize dataSize)
{
    if (dataSize.isEmpty() || data.size() < qint64(dataSize.width()) * dataSize.height() * 4)
        return QImage();
    const QImage rows(reinterpret_cast<const uchar*>(data.constData()), dataSize.width(), dataSize.height(),
                      dataSize.width() * 4, QImage::Format_RGBA8888_Premultiplied);
    return rows.mirrored(false, true);
}

}  // namespace

void ZQDrawView::drawData(const QByteArray& data, QSize dataSize, const QRectF& rect)
{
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
    if (!m_canvas.rect().contains(canvasRect) || canvasRect.isEmpty())
        return QImage();
    return m_canvas.copy(canvasRect);
}

void ZQDrawView::drawStroke(const std::vector<QPointF>& points)
{
    if (points.empty())
        return;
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
    return QByteArray(reinterpret_cast<const char*>(m_canvas.constBits()), m_canvas.sizeInBytes());
}

void ZQDrawView::restoreCanvas(const QByteArray& bytes)
{
    if (bytes.size() != m_canvas.sizeInBytes()) {
        m_canvas.fill(Qt::transparent);
    } else {
        std::memcpy(m_canvas.bits(), bytes.constData(), size_t(bytes.size()));
    }
    if (m_gl)
        m_gl->write(m_canvas, m_canvas.rect());
    update();
}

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
    m_undo->resetWithImageDataOfCurrentItem(canvasBytes());
    m_edited = false;
    tellHistoryChange(couldUndo, couldRedo);
}

bool ZQDrawView::markAction()
{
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
    if (m_brushType == 4 && m_leaf->isShowing())
        painter.drawImage(target, m_leaf->image(), m_leaf->image().rect());
}

void ZQDrawView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        beginStroke(event->position(), 1, 1);
}

void ZQDrawView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        moveStroke(event->position(), 1, 1, false);
}

void ZQDrawView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        endStroke(event->position(), 1, 1);
}

// Pen tilt becomes an altitude from 0 (flat) to 1 (upright).
void ZQDrawView::tabletEvent(QTabletEvent* event)
{
    const double tilt = std::hypot(event->xTilt(), event->yTilt());
    const float altitude = float(std::clamp(1.0 - tilt / 90.0, 0.0, 1.0));
    const float pressure = float(event->pressure());
    switch (event->type()) {
    case QEvent::TabletPress:
        beginStroke(event->position(), pressure, altitude);
        break;
    case QEvent::TabletMove:
        moveStroke(event->position(), pressure, altitude, false);
        break;
    case QEvent::TabletRelease:
        endStroke(event->position(), pressure, altitude);
        break;
    default:
        return;
    }
    event->accept();
}
