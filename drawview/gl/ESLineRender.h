#pragma once

#include "gl/ESBaseRender.h"
#include "line/BrushDynamics.h"

// Stamps brush dabs: for each stroke point one or more textured quads with their own centre,
// size, rotation, roundness, mirroring, colour and flow, varied by the brush dynamics.
class ESLineRender : public ESBaseRender {
public:
    ESLineRender();
    ~ESLineRender() override;

    bool isValid() const { return m_program != nullptr; }
    static QString lineRenderNormalVertexShaderString();
    static QString lineRenderNormalFrangmentShaderString();
    bool setVertexShaderString(const QString& vertexShader, const QString& fragmentShader) override;
    void setTextureImages(const QList<QImage>& images, GLenum unit = GL_TEXTURE0) override;

    // Starts a stroke: point index 0, no previous position, a new start angle.
    void resetLineProporty();
    // Draws the dabs of the points; gives the rectangle they may have touched, inside the buffer.
    QRectF drawPoints(const LPPoint* points, size_t count) override;
    uint64_t pointIndex() const { return m_pointIndex; }

    void setIsDebug(bool on) { m_isDebug = on; }
    void setRadius(float value) { m_radius = value; }
    void setMinRadius(float value) { m_minRadius = value; }
    void setRadiusTingle(float value);
    void setBackRenderColor(const QColor& color);
    void setColorFul(bool on) { m_colorFul = on; }
    void setFlipX(bool on) { m_flipX = on; }
    void setFlipY(bool on) { m_flipY = on; }
    // Mirrors each dab at random on that axis.
    void setFlipXTingle(bool on) { m_flipXTingle = on; }
    void setFlipYTingle(bool on) { m_flipYTingle = on; }
    void setDistribution(float value);
    void setDisTwoAxes(bool on) { m_disTwoAxes = on; }
    void setDistributionCount(uint64_t value) { m_distributionCount = value; }
    void setDistributionCountTingle(float value) { m_distributionCountTingle = value; }
    void setRadian(float value);
    void setStartRadianEnable(bool on) { m_startRadianEnable = on; }
    void setMoveRadianEnable(bool on);
    void setRadianTingle(float value);
    void setRoundness(float value) { m_roundness = value; }
    float roundness() const { return m_roundness; }
    void setRoundnessTingle(float value);
    void setFlowTingle(float value);
    void setDecay(float value);
    void setMinFlow(float value) { m_minFlow = value; }
    void setMaxFlow(float value) { m_maxFlow = value; }
    void setColorTingle(float value);
    void setHSVTingle(float hue, float saturation, float brightness);
    // A mask weights every dab by the image's alpha, repeated over the canvas at `maskScale`.
    void setMaskImage(const QImage& image);
    void setNeedMaskTexture(bool on) { m_needMaskTexture = on; }
    void setMaskScale(float value) { m_maskScale = value; }
    // With several tips, each dab picks one at random or by the control's response.
    void setTextureTingleEnabled(bool on) { m_textureTingleEnabled = on; }
    void setTextureControl(LPControlParams control) { m_textureControl = control; }
    // How strongly a point's pressure, altitude and speed drive each dynamic value.
    void setDistributionControl(LPControlParams control);
    void setDistributionCountControl(LPControlParams control);
    void setRadianControl(LPControlParams control);
    void setRoundnessControl(LPControlParams control);
    void setMinRoundness(float value) { m_minRoundness = value; }
    void setFlowControl(LPControlParams control);
    void setColorControl(LPControlParams control);

    bool needMoveRadianSupport() const;

protected:
    // For a subclass that sets its own program: every property starts at 0.
    struct NoProgram {};
    explicit ESLineRender(NoProgram) {}
    // The stroke direction, shared by every line render: one view draws at a time.
    static float& currentLineRadian();

    // Corners of the rectangle a call's dabs touch, starting inside out.
    struct DirtyBox {
        float minX, minY, maxX = 0, maxY = 0;
    };
    DirtyBox emptyBox() const { return {float(m_bufferSize.width()), float(m_bufferSize.height())}; }
    // The dab's colour after the colour and HSV jitter.
    RgbType dabColour(const LPPoint& point) const;
    // The mirroring factors with the random flips.
    QPointF dabFlip() const;
    // Widens the box by a dab of these half-extents (plus a pixel) and, with needScissor,
    // limits drawing to the box so far.
    void addDab(DirtyBox& box, LPPosition centre, QSizeF half) const;
    // The box inside the buffer.
    QRectF clippedRect(const DirtyBox& box) const;
    void updateFlags();

    bool m_isDebug = false;
    float m_radius = 0;
    float m_minRadius = 0;
    float m_radiusTingle = 0;
    QColor m_backRenderColor;
    float m_backR = 0, m_backG = 0, m_backB = 0;
    bool m_colorFul = false;
    bool m_flipX = false, m_flipY = false;
    bool m_flipXTingle = false, m_flipYTingle = false;
    float m_distribution = 0;
    bool m_disTwoAxes = false;
    LPControlParams m_distributionControl;
    uint64_t m_distributionCount = 0;
    float m_distributionCountTingle = 0;
    LPControlParams m_distributionCountControl;
    float m_radian = 0;
    bool m_startRadianEnable = false;
    bool m_moveRadianEnable = false;
    float m_radianTingle = 0;
    LPControlParams m_radianControl;
    float m_roundness = 1;
    float m_roundnessTingle = 0;
    float m_minRoundness = 0;
    LPControlParams m_roundnessControl;
    float m_minFlow = 0, m_maxFlow = 0;
    float m_flowTingle = 0;
    LPControlParams m_flowControl;
    float m_decay = 0;
    float m_colorTingle = 0;
    LPControlParams m_colorControl;
    float m_hueTingle = 0, m_saturationTingle = 0, m_brightnessTingle = 0;
    bool m_needMaskTexture = false;
    float m_maskScale = 1;
    QImage m_maskImage;
    std::unique_ptr<TextureObject> m_maskTexture;
    GLenum m_maskTexturePositon = 0;
    bool m_textureTingleEnabled = false;
    LPControlParams m_textureControl;

    uint64_t m_pointIndex = 0;
    float m_startRadian = 0;
    LPPosition m_lastPosition;

    bool t_colorTingle = false, t_hsvTingle = false, t_colorTendecy = false, t_transmissionTendecy = false;
    bool t_mulTextures = false, t_needRadianTingle = false, t_needSizeTingle = false, t_needRoundnessTingle = false;
    bool t_distributionEnabled = false, t_radiusTingleEnabled = false;
};
