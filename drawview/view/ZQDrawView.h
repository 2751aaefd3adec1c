#pragma once

#include "line/LinePoints.h"
#include "shape/ShapeTypes.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QVariantList>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>
#include <mutex>
#include <vector>

class LeafDrawView;
class ZQDrawGLRoad;
class ZQDrawView;

namespace zqdraw {
class ImagesUndoManager;
}

// The optional reports of a drawing view to its delegate.
class ZQDrawViewDelegate {
public:
    virtual ~ZQDrawViewDelegate() = default;
    virtual void drawViewDidDrawBegin(ZQDrawView*, const QPointF& point) { (void)point; }
    virtual void drawViewDidDrawEnd(ZQDrawView*, const QPointF& point) { (void)point; }
    virtual void drawViewDidUpdateUndoStatus(ZQDrawView*, bool canUndo) { (void)canUndo; }
    virtual void drawViewDidUpdateRedoStatus(ZQDrawView*, bool canRedo) { (void)canRedo; }
};

// A painting surface: mouse and pen strokes become dabs of a brush tip, spaced along the
// smoothed path by the stroke point generator, gathered in a line layer and composited onto the
// canvas in the blend mode. The canvas lives in OpenGL framebuffers of an off-screen context
// (OpenGL 3.3 core); on a machine without one the view draws on the CPU, with a round soft tip,
// and says so once in the log (usesOpenGL() tells which). The view keeps an upright copy of the
// canvas pixels, refreshed over each step's rectangle, and shows it scaled to its own size, so
// a canvas twice the view's size gives two canvas pixels per point. Undo and redo restore
// whole-canvas snapshots.
class ZQDrawView : public QWidget {
    Q_OBJECT
public:
    // The canvas takes `canvasSize` pixels (at least 1 x 1).
    explicit ZQDrawView(const QSize& canvasSize, QWidget* parent = nullptr);
    // A canvas of twice the parent's size, or 2 x 1 pixels without a parent.
    explicit ZQDrawView(QWidget* parent = nullptr);
    ~ZQDrawView() override;

    QSize bufferSize() const { return m_canvas.size(); }
    // Whether strokes are drawn by the GPU.
    bool usesOpenGL() const { return m_gl != nullptr; }
    // View size over canvas size, per dimension.
    QSizeF scale() const;

    // Brush properties, clamped as they are set.
    void setRenderColor(const QColor& color);
    QColor renderColor() const { return m_color; }
    void setRadius(float radius);
    float radius() const { return m_radius; }
    void setFlow(float flow);
    float flow() const { return m_flow; }
    void setMinRadius(float value);
    float minRadius() const { return m_lineParams.minRadius; }
    void setMaxRadius(float value);
    float maxRadius() const { return m_lineParams.maxRadius; }
    void setStartRadius(float value);
    float startRadius() const { return m_lineParams.startRadius; }
    void setEndRadius(float value);
    float endRadius() const { return m_lineParams.endRadius; }
    // 3 is the smudge brush, which smears the colour under the stroke along it (on the GPU
    // road; the CPU road stamps plain dabs for it); 4 is the blurred-path brush, which fills
    // what the stroke encloses; others stamp dabs.
    void setBrushType(int type);
    int brushType() const { return m_brushType; }
    // The blur of the blurred-path brush, at least 1.
    void setGaussianRadius(float radius);
    float gaussianRadius() const;
    // The default brush: line brush, blend normal, flow 1, radius 32, spacing 0.2, radius range
    // 0..1 with start and end at 0.4 of the radius, smudge moisture 0.5, load and mix 1, round
    // unturned unmirrored dabs without scatter or jitter; the colour and the tip stay.
    void resetParams();
    // The blend mode of strokes over the canvas (types 1..9 of zqdraw::BlendType); 0 is refused.
    void setBlendType(int type);
    int blendType() const { return m_blendType; }
    void setPointsDistance(float value);
    float pointsDistance() const { return m_lineParams.pointsDistance; }

    // The brush tip (GPU road): 1 soft disc, 2 ring, 3 rounded rectangle, each rebuilt at the
    // radius; 0 keeps the images given to setTextureImages. Hardness is clamped to 0..1; the
    // control value is the ring's width or the rectangle's aspect.
    void setTextureType(int type);
    int textureType() const { return m_textureType; }
    void setHardness(float hardness);
    float hardness() const { return m_hardness; }
    void setTextureControlValue(float value);
    float textureControlValue() const { return m_textureControlValue; }
    // Tip images (up to 16, one chosen per dab when there are several); an empty list is
    // ignored. The library's own tips are ":/Texture.bundle/round-soft.png" and
    // ":/Texture.bundle/textured.png".
    void setTextureImages(const QList<QImage>& images);

    // The smudge brush (GPU road), each 0..1: how far the wet canvas thins what the brush lays,
    // how much of the picked-up colour (against the brush colour) it carries, and how strongly
    // it lays it, ramped in over the first 25 points of a stroke.
    void setMoistQuantity(float value);
    float moistQuantity() const { return m_moistQuantity; }
    void setLoadQuantity(float value);
    float loadQuantity() const { return m_loadQuantity; }
    void setMixQuantity(float value);
    float mixQuantity() const { return m_mixQuantity; }

    // Dab shape and dynamics, handed to the line and smudge renders (GPU road): roundness is
    // the dab's height over its width, radian its turn; the jitter amounts vary them per dab.
    void setRoundness(float value);
    float roundness() const { return m_roundness; }
    void setRadian(float value);
    float radian() const { return m_radian; }
    void setFlipX(bool value);
    bool flipX() const { return m_flipX; }
    void setFlipY(bool value);
    bool flipY() const { return m_flipY; }
    void setDistribution(float value);
    float distribution() const { return m_distribution; }
    void setRadianTingle(float value);
    float radianTingle() const { return m_radianTingle; }
    void setRoundnessTingle(float value);
    float roundnessTingle() const { return m_roundnessTingle; }
    void setFlowTingle(float value);
    float flowTingle() const { return m_flowTingle; }

    // The default brush, then the parameter array's values (version 100 arrays converted);
    // false for an array that cannot be applied.
    bool resetWithParams(const QVariantList& params, int32_t version);
    // The last brush of a brush file; false when the file cannot be read or holds none.
    bool resetWithQBRPath(const QString& path);

    // With automatic marks every stroke end and clear records its own undo snapshot.
    void setAutoMark(bool on) { m_autoMark = on; }
    bool autoMark() const { return m_autoMark; }
    // The canvas as it is becomes the only state of the history.
    void resetUndoManager();
    // A snapshot of the canvas when it changed since the last one.
    bool markAction();
    bool canUndo() const;
    bool canRedo() const;
    bool undo();
    bool redo();
    // Empties the canvas (or fills it with a colour).
    void clear();
    void clearWithColor(const QColor& color);

    // An object that is also a ZQDrawViewDelegate; held weakly.
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QObject* delegate() const { return m_delegate; }

    // The canvas pixels (premultiplied RGBA), and the canvas at the view's size.
    const QImage& canvasImage() const { return m_canvas; }
    QImage canvas() const;

    // Pictures placed on the canvas, in view coordinates: composed over it (draw) or replacing
    // the pixels under them (set); by a rectangle, or by a size and centre turned by an angle
    // (radians, clockwise on the screen). Each is an edit like a stroke.
    void drawImage(const QImage& image, const QRectF& rect);
    void drawImage(const QImage& image, const QSizeF& size, const QPointF& center, double radian);
    void setImage(const QImage& image, const QRectF& rect);
    void setImage(const QImage& image, const QSizeF& size, const QPointF& center, double radian);
    // The anchor-point form: the picture turns about `anchorPoint` (in its own coordinates,
    // origin at its top left) instead of its centre.
    void drawImage(const QImage& image, const QSizeF& size, const QPointF& center, double radian, const QPointF& anchorPoint);
    // The offset that the anchor-point form subtracts from the centre; none without a turn.
    static QPointF offsetWithCenter(const QPointF& center, const QPointF& point, double radian);
    // Raw pixels (4 bytes each, premultiplied R, G, B, A, bottom row first as readData gives
    // them) placed like pictures; data shorter than dataSize claims places nothing.
    void drawData(const QByteArray& data, QSize dataSize, const QRectF& rect);
    void drawData(const QByteArray& data, QSize dataSize, const QSizeF& size, const QPointF& center, double radian);
    void setData(const QByteArray& data, QSize dataSize, const QRectF& rect);
    void setData(const QByteArray& data, QSize dataSize, const QSizeF& size, const QPointF& center, double radian);
    // The canvas region under a view rectangle as raw pixels; empty outside the canvas.
    QByteArray readData(const QRectF& rect) const;
    // The canvas region under a view rectangle; a null image outside the canvas.
    QImage imageWithRect(const QRectF& rect) const;

    // A stroke through the points (view coordinates), as the mouse draws one.
    void drawStroke(const std::vector<QPointF>& points);
    // The canvas rectangle that the last stroke step changed.
    QRect lastDirtyRect() const { return m_lastDirty; }

    // With recognition on, a finished stroke is replaced by the shape it resembles, drawn with
    // the current brush; a stroke that resembles no enabled shape leaves no ink.
    void setEnableRecogition(bool on) { m_enableRecogition = on; }
    bool enableRecogition() const { return m_enableRecogition; }
    // The recogniser sees canvas points divided by this scale (its distances act as if
    // multiplied by it); shapes are drawn at full size again.
    void setRecogPointScale(float scale) { m_recogPointScale = scale; }
    float recogPointScale() const { return m_recogPointScale; }
    // Bits of the shape types that are drawn: 0x1 line, 0x2 triangle, 0x4 circle, 0x8 ellipse,
    // 0x10 rectangle, 0x20 fold line, 0x40 quadrangle, 0x100 arrow, 0x200 parallelogram.
    void setShapesMark(int32_t mark) { m_shapesMark = mark; }
    int32_t shapesMark() const { return m_shapesMark; }
    // Draws a recognised shape (coordinates in recognition units); false when its type is not
    // drawable or not enabled. A fold line's points are scaled in place.
    bool drawShape(ShapeResult shape);
    // Releases the point array of a fold-line record.
    void freeShapeMemory(ShapeResult shape);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;

private:
    void beginStroke(const QPointF& viewPoint, float pressure, float altitude);
    void moveStroke(const QPointF& viewPoint, float pressure, float altitude, bool isEnd);
    void endStroke(const QPointF& viewPoint, float pressure, float altitude);
    QPointF toCanvas(const QPointF& viewPoint) const;
    QRect toView(const QRect& canvasRect) const;
    void stampDabs(const std::vector<LPPoint>& dabs);
    void addRecognitionPoint(const QPointF& canvasPoint);
    void endRecognisedStroke(const QPointF& viewPoint);
    void placeImage(const QImage& image, const QSizeF& size, const QPointF& center, double radian, bool replace);
    void compositeLine();
    // The stroke layers start empty over the canvas as it is.
    void beginLayers();
    // The canvas as the stroke in progress found it.
    void restoreBackground();
    void rebuildTip();
    QByteArray canvasBytes() const;
    void restoreCanvas(const QByteArray& bytes);
    void tellHistoryChange(bool couldUndo, bool couldRedo);
    ZQDrawViewDelegate* drawDelegate() const { return dynamic_cast<ZQDrawViewDelegate*>(m_delegate.data()); }

    QImage m_canvas;
    std::unique_ptr<ZQDrawGLRoad> m_gl;
    int m_textureType = 1;
    float m_hardness = 0;
    float m_textureControlValue = 0;
    float m_moistQuantity = 0.3f;
    float m_loadQuantity = 1;
    float m_mixQuantity = 1;
    float m_roundness = 1;
    float m_radian = 0;
    bool m_flipX = false;
    bool m_flipY = false;
    float m_distribution = 0;
    float m_radianTingle = 0;
    float m_roundnessTingle = 0;
    float m_flowTingle = 0;
    // The canvas as the stroke in progress found it: each step blends the line layer over it.
    QImage m_background;
    QImage m_line;
    QRect m_lineRect;
    QRect m_lastDirty;
    _LPParaObj m_lineParams;
    std::unique_ptr<zqdraw::ImagesUndoManager> m_undo;
    QColor m_color = Qt::black;
    float m_radius = 32;
    float m_flow = 1;
    int m_blendType = 1;
    int m_brushType = 0;
    std::unique_ptr<LeafDrawView> m_leaf;
    bool m_autoMark = false;
    bool m_edited = false;
    bool m_drawing = false;
    QPointer<QObject> m_delegate;

    bool m_enableRecogition = false;
    float m_recogPointScale = 1;
    int32_t m_shapesMark = 0x31F;
    // The current stroke's points for the recogniser, in recognition units.
    std::vector<ShapeVertex> m_points;
    // Recognition and the drawing of its shape are one critical section per view.
    std::mutex m_recognizeSemaphore;
    bool m_canAddPoint = true;
    bool m_isProcess = false;
    double m_lastProcessTime = 0;
    bool m_editedBeforeStroke = false;
};
