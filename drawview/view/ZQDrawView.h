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
class ZQBrushManager;
}

// The optional reports of a drawing view to its delegate.
// The steps of a stroke: each begin, move and end is first offered to the delegate, which may
// answer another point (view coordinates) to draw instead, then announced before it is drawn,
// and told once drawn (begin and move in canvas coordinates). A move dropped as too close to
// the last one is announced but not told.
class ZQDrawViewDelegate {
public:
    virtual ~ZQDrawViewDelegate() = default;
    virtual QPointF drawViewShouldDrawBegin(ZQDrawView*, const QPointF& point) { return point; }
    virtual void drawViewWillDrawBegin(ZQDrawView*, const QPointF& point) { (void)point; }
    virtual void drawViewDidDrawBegin(ZQDrawView*, const QPointF& point) { (void)point; }
    virtual QPointF drawViewShouldDrawMove(ZQDrawView*, const QPointF& point) { return point; }
    virtual void drawViewWillDrawMove(ZQDrawView*, const QPointF& point) { (void)point; }
    virtual void drawViewDidDrawMove(ZQDrawView*, const QPointF& point) { (void)point; }
    virtual QPointF drawViewShouldDrawEnd(ZQDrawView*, const QPointF& point) { return point; }
    virtual void drawViewWillDrawEnd(ZQDrawView*, const QPointF& point) { (void)point; }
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
    // Applying a brush may leave the view without tip images.
    friend class zqdraw::ZQBrushManager;

public:
    // The road that draws: OpenGL where an OpenGL 3.3 core context can be made, else the CPU;
    // or the CPU whatever the machine offers (to set the two roads' pixels side by side).
    enum class Road { Best, CPU };

    // The canvas takes `canvasSize` pixels (at least 1 x 1).
    explicit ZQDrawView(const QSize& canvasSize, QWidget* parent = nullptr);
    ZQDrawView(const QSize& canvasSize, Road road, QWidget* parent = nullptr);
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
    // The default brush: line brush, blend normal, flow and opacity 1, radius 32, spacing 0.2,
    // radius range 0..1 with start and end at 0.4 of the radius, smudge moisture 0.5, load and
    // mix 1, user tips of hardness 0.5, round unturned unmirrored dabs without scatter, jitter,
    // controls or mask, no sub line. The colours, smudge ramp, line processing, tip control value
    // and images, maximum radius and flow, start and move angles and the blend text stay.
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
    // ":/Texture.bundle/textured.png" (also under the names "柔角 30 1.png" and "PS_brush_11.png").
    void setTextureImages(const QList<QImage>& images);
    QList<QImage> textureImages() const { return m_textureImages; }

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
    // the dab's height over its width (0..1), radian its turn; the jitter amounts vary them per
    // dab, and each control weighs how strongly a point's pressure, altitude and speed drive the
    // value.
    void setRoundness(float value);
    float roundness() const { return m_roundness; }
    void setRoundnessTingle(float value);
    float roundnessTingle() const { return m_roundnessTingle; }
    void setRoundnessControl(LPControlParams control);
    LPControlParams roundnessControl() const { return m_roundnessControl; }
    // At most 1; below 0.01 becomes 0.01.
    void setMinRoundness(float value);
    float minRoundness() const { return m_minRoundness; }
    void setRadian(float value);
    float radian() const { return m_radian; }
    void setRadianTingle(float value);
    float radianTingle() const { return m_radianTingle; }
    void setRadianControl(LPControlParams control);
    LPControlParams radianControl() const { return m_radianControl; }
    // A random start angle per stroke; dabs turned along the stroke's direction.
    void setStartRadianEnable(bool on);
    bool startRadianEnable() const { return m_startRadianEnable; }
    void setMoveRadianEnable(bool on);
    bool moveRadianEnable() const { return m_moveRadianEnable; }
    void setFlipX(bool value);
    bool flipX() const { return m_flipX; }
    void setFlipY(bool value);
    bool flipY() const { return m_flipY; }
    void setFlipXTingle(bool on);
    bool flipXTingle() const { return m_flipXTingle; }
    void setFlipYTingle(bool on);
    bool flipYTingle() const { return m_flipYTingle; }
    // Scatter across the stroke (or along both axes), and dabs per point (at least 1; the
    // renders use its whole part).
    void setDistribution(float value);
    float distribution() const { return m_distribution; }
    void setDisTwoAxes(bool on);
    bool disTwoAxes() const { return m_disTwoAxes; }
    void setDistributionControl(LPControlParams control);
    LPControlParams distributionControl() const { return m_distributionControl; }
    void setDistributionCount(float value);
    float distributionCount() const { return m_distributionCount; }
    void setDistributionCountTingle(float value);
    float distributionCountTingle() const { return m_distributionCountTingle; }
    void setDistributionCountControl(LPControlParams control);
    LPControlParams distributionCountControl() const { return m_distributionCountControl; }
    // Flow per dab: jitter, decay along the stroke, control and its range (each at least 0.0001).
    void setFlowTingle(float value);
    float flowTingle() const { return m_flowTingle; }
    void setFlowControl(LPControlParams control);
    LPControlParams flowControl() const { return m_flowControl; }
    void setDecay(float value);
    float decay() const { return m_decay; }
    void setMinFlow(float value);
    float minFlow() const { return m_minFlow; }
    void setMaxFlow(float value);
    float maxFlow() const { return m_maxFlow; }

    // The stroke's opacity over the canvas, 0..1.
    void setOpacity(float value);
    float opacity() const { return m_opacity; }
    // The second colour that the colour jitter mixes in.
    void setBackRenderColor(const QColor& color);
    QColor backRenderColor() const { return m_backColor; }
    // Each dab's hue, saturation and brightness moved at random within the HSV jitter amounts
    // (line brush only).
    void setColorFul(bool on);
    bool colorFul() const { return m_colorFul; }
    void setColorTingle(float value);
    float colorTingle() const { return m_colorTingle; }
    void setColorControl(LPControlParams control);
    LPControlParams colorControl() const { return m_colorControl; }
    void setHueTingle(float value);
    float hueTingle() const { return m_hueTingle; }
    void setSaturationTingle(float value);
    float saturationTingle() const { return m_saturationTingle; }
    void setBrightnessTingle(float value);
    float brightnessTingle() const { return m_brightnessTingle; }
    // Bit 1: dabs below 3 pixels are drawn 3 pixels wide; bit 2: thin dabs are thinned in flow.
    void setLineProcessType(int type);
    int lineProcessType() const { return m_lineProcessType; }
    // The smudge ramp: on or off, and over how many points (at least 1).
    void setSmudgeControl(bool on);
    bool smudgeControl() const { return m_smudgeControl; }
    void setSmudgeControlValue(float value);
    float smudgeControlValue() const { return m_smudgeControlValue; }

    // The stroke point generator's settings (both lines unless said otherwise).
    void setPointsDistanceEnabled(bool on);
    bool pointsDistanceEnabled() const { return m_lineParams.pointsDistanceEnabled; }
    void setSmoothEnabled(bool on);
    bool smoothEnabled() const { return m_lineParams.smoothEnabled; }
    // 0..1.
    void setSpeedSencitive(float value);
    float speedSencitive() const { return m_lineParams.speedSencitive; }
    void setSensitivity(float value);
    float sensitivity() const { return m_lineParams.sensitivity; }
    void setStrokeControlValue(float value);
    float strokeControlValue() const { return m_lineParams.strokeControlValue; }
    // The main line's radius jitter.
    void setRadiusTingle(float value);
    float radiusTingle() const { return m_lineParams.radiusTingle; }
    void setRadiusControl(LPControlParams control);
    LPControlParams radiusControl() const { return m_lineParams.radiusControl; }
    // Tracks of the main line; the sub line has none.
    void setTrackNum(uint64_t value);
    uint64_t trackNum() const { return m_trackNum; }

    // Tips picked per dab at random, or by the control's response.
    void setTextureTingleEnabled(bool on);
    bool textureTingleEnabled() const { return m_textureTingleEnabled; }
    void setTextureControl(LPControlParams control);
    LPControlParams textureControl() const { return m_textureControl; }
    // A mask weighting every dab of the line brush by the image's alpha, tiled at maskScale.
    void setNeedMaskTexture(bool on);
    bool needMaskTexture() const { return m_needMaskTexture; }
    void setMaskScale(float value);
    float maskScale() const { return m_maskScale; }
    // A null image removes the mask.
    void setMaskImage(const QImage& image);
    QImage maskImage() const { return m_maskImage; }

    // The sub line: a second line from the same input with a radius, spacing, scatter and tip
    // of its own (GPU road, not with the smudge brush); the stroke shows only where both laid
    // paint. Its radius follows the main radius by the relation: 0 none, 1 radius plus
    // relationValue, 2 radius times relationValue.
    void setRepeatedlyRenderEnabled(bool on);
    bool repeatedlyRenderEnabled() const { return m_repeatedlyRenderEnabled; }
    bool needRepeatedlyRender() const { return m_repeatedlyRenderEnabled && m_brushType != 3; }
    // A null image is ignored.
    void setSlTextureImage(const QImage& image);
    QImage slTextureImage() const { return m_slTextureImage; }
    // At least 1.
    void setSlRadius(float value);
    float slRadius() const { return m_slRadius; }
    // Below 0.01 becomes 0.01.
    void setSlPointsDistance(float value);
    float slPointsDistance() const { return m_slPointsDistance; }
    void setSlDistribution(float value);
    float slDistribution() const { return m_slDistribution; }
    void setSlDistbTwoAxes(bool on);
    bool slDistbTwoAxes() const { return m_slDistbTwoAxes; }
    void setSlDistbCount(float value);
    float slDistbCount() const { return m_slDistbCount; }
    void setSlRadiusRelationType(uint64_t type);
    uint64_t slRadiusRelationType() const { return m_slRadiusRelationType; }
    void setRelationValue(float value);
    float relationValue() const { return m_relationValue; }

    // A blend shader's text selects the blend type it is (normal for any other text); the
    // getter gives the text of the blend now in use.
    void setBlendFragmentShaderString(const QString& text);
    QString blendFragmentShaderString() const { return m_blendFragmentShaderString; }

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
    // A stroke of at most 4 moves that its input sequence cancels (a mouse or pen is always
    // let go that way) is taken off the canvas instead of being kept; on by default.
    void setAdjustCancelLine(bool on) { m_adjustCancelLine = on; }
    bool adjustCancelLine() const { return m_adjustCancelLine; }
    // A stroke that leaves the view is ended where it crosses the edge, and the rest of its input
    // sequence is ignored until the next begins; on by default.
    void setShoudCancelDrawForPointBounds(bool on) { m_shoudCancelDrawForPointBounds = on; }
    bool shoudCancelDrawForPointBounds() const { return m_shoudCancelDrawForPointBounds; }
    // True while a stroke has had 5 moves or more and is not yet ended.
    bool isLining() const { return !m_lineFinish && m_lineMove && m_moveCount >= 5; }
    // Ends the stroke at the point and leaves the view idle.
    void cancelDrawWithPoint(const QPointF& viewPoint, float pressure, float altitude);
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
    bool event(QEvent* event) override;

private:
    // The steps of one input sequence; a mouse or pen and a touch sequence each own the
    // stroke from their begin to their end, and the other's events meanwhile are ignored.
    void penBegin(const QPointF& viewPoint, float pressure, float altitude);
    void penMove(const QPointF& viewPoint, float pressure, float altitude);
    void penRelease(const QPointF& viewPoint, float pressure, float altitude);
    void beginWithTouch(const QPointF& viewPoint, float pressure, float altitude);
    void moveWithTouch(const QPointF& viewPoint, float pressure, float altitude);
    void endWithTouch(const QPointF& viewPoint, float pressure, float altitude);
    void cancelWithTouch(const QPointF& viewPoint, float pressure, float altitude);
    void finishSequence();
    // Whether the sequence under way was cut at the view's edge, so that its events are ignored.
    bool cutAtEdge() const { return m_shoudCancelDrawForPointBounds && m_pointBounds; }
    // Ends the stroke where a move outside the view crosses its edge; false for a point inside.
    bool cutAtEdge(const QPointF& viewPoint, float pressure, float altitude);
    // The delegate's end steps for a stroke that ends without drawing; the point it draws at.
    QPointF announceEnd(const QPointF& viewPoint);
    // The stroke in progress taken off the canvas, which shows what it showed before it.
    void removeStroke(const QPointF& viewPoint);
    void beginStroke(const QPointF& viewPoint, float pressure, float altitude);
    void moveStroke(const QPointF& viewPoint, float pressure, float altitude, bool isEnd);
    void endStroke(const QPointF& viewPoint, float pressure, float altitude);
    QPointF toCanvas(const QPointF& viewPoint) const;
    QRect toView(const QRect& canvasRect) const;
    void stampDabs(const std::vector<LPPoint>& dabs, const std::vector<LPPoint>& subDabs = {});
    void addRecognitionPoint(const QPointF& canvasPoint);
    void endRecognisedStroke(const QPointF& viewPoint);
    void placeImage(const QImage& image, const QSizeF& size, const QPointF& center, double radian, bool replace);
    void compositeLine();
    // The stroke layers start empty over the canvas as it is.
    void beginLayers();
    // The canvas as the stroke in progress found it.
    void restoreBackground();
    void rebuildTip();
    // Calls `apply` on the line and the smudge render (GPU road), with the context current.
    template <typename Apply>
    void toLineRenders(Apply apply);
    void updateSubLineRadius();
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
    float m_roundnessTingle = 0;
    LPControlParams m_roundnessControl;
    float m_minRoundness = 0;
    float m_radian = 0;
    float m_radianTingle = 0;
    LPControlParams m_radianControl;
    bool m_startRadianEnable = false;
    bool m_moveRadianEnable = false;
    bool m_flipX = false;
    bool m_flipY = false;
    bool m_flipXTingle = false;
    bool m_flipYTingle = false;
    float m_distribution = 0;
    bool m_disTwoAxes = false;
    LPControlParams m_distributionControl;
    float m_distributionCount = 0;
    float m_distributionCountTingle = 0;
    LPControlParams m_distributionCountControl;
    float m_flowTingle = 0;
    LPControlParams m_flowControl;
    float m_decay = 0;
    float m_minFlow = 0;
    float m_maxFlow = 1;
    float m_opacity = 1;
    QColor m_backColor;
    bool m_colorFul = false;
    float m_colorTingle = 0;
    LPControlParams m_colorControl;
    float m_hueTingle = 0;
    float m_saturationTingle = 0;
    float m_brightnessTingle = 0;
    int m_lineProcessType = 0;
    bool m_smudgeControl = true;
    float m_smudgeControlValue = 25;
    uint64_t m_trackNum = 0;
    bool m_textureTingleEnabled = false;
    LPControlParams m_textureControl;
    bool m_needMaskTexture = false;
    float m_maskScale = 0;
    QImage m_maskImage;
    QList<QImage> m_textureImages;
    bool m_repeatedlyRenderEnabled = false;
    QImage m_slTextureImage;
    float m_slRadius = 0;
    float m_slPointsDistance = 0;
    float m_slDistribution = 0;
    bool m_slDistbTwoAxes = false;
    float m_slDistbCount = 0;
    uint64_t m_slRadiusRelationType = 0;
    float m_relationValue = 0;
    QString m_blendFragmentShaderString;
    // The sub line's generator block.
    _LPParaObj m_subLineParams;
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
    bool m_adjustCancelLine = true;
    bool m_shoudCancelDrawForPointBounds = true;
    bool m_pointBounds = false;     // the sequence was cut at the view's edge
    QPointF m_lastRenderObject;     // the last canvas point fed to the generator
    bool m_normalMoving = false;    // a touch sequence owns the stroke
    bool m_digitPenMoving = false;  // a mouse or pen sequence owns the stroke
    bool m_lineMove = false;
    bool m_lineFinish = true;
    unsigned m_moveCount = 0;
    QPointF m_lastPoint;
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
