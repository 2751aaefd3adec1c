/*
 * Draws a stroke as textured quads placed along its points, under one shader program. Setters
 * store the brush values and, where a value feeds a t_ flag, recompute the flags; drawPoints reads
 * the flags to choose between a uniform sent once per call and one sent per dab. A stroke begins
 * with resetLineProporty and may span several drawPoints calls, since the point index and last
 * position carry over. Each dab gets its position, tip, colour, flow, angle, roundness and size
 * before it widens the dirty box and is drawn.
 */
#include "gl/ESLineRender.h"

#include "gl/ESGL.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

// A control counts as set as soon as one of its three responses is non-zero, negative values
// included.
bool isSet(const LPControlParams& c)
{
    return c.pressure != 0 || c.altitude != 0 || c.speed != 0;
}

}  // namespace

float& ESLineRender::currentLineRadian()
{
    static float radian = 0;
    return radian;
}

// Two empty strings select the default shaders. A virtual call in a constructor runs this class's
// version, not a subclass override, so a subclass with its own program starts from the NoProgram
// constructor instead.
ESLineRender::ESLineRender()
{
    setVertexShaderString(QString(), QString());
}

ESLineRender::~ESLineRender() = default;

QString ESLineRender::lineRenderNormalVertexShaderString()
{
    return esShaderText(QStringLiteral("Line_Mac.vsh"));
}

QString ESLineRender::lineRenderNormalFrangmentShaderString()
{
    return esShaderText(QStringLiteral("Line_Mac.fsh"));
}

// Each text falls back to its default on its own, so a caller may replace just one of the two
// shaders.
bool ESLineRender::setVertexShaderString(const QString& vertexShader, const QString& fragmentShader)
{
    QString v = vertexShader.isEmpty() ? lineRenderNormalVertexShaderString() : vertexShader;
    QString f = fragmentShader.isEmpty() ? lineRenderNormalFrangmentShaderString() : fragmentShader;
    // GLSL has no _Bool type, so the word is rewritten to bool before compiling. The replacement
    // works on the local copies and leaves the caller's strings alone.
    return useProgramWithVertexShaderString(v.replace(QStringLiteral("_Bool"), QStringLiteral("bool")),
                                            f.replace(QStringLiteral("_Bool"), QStringLiteral("bool")));
}

void ESLineRender::setTextureImages(const QList<QImage>& images, GLenum unit)
{
    ESBaseRender::setTextureImages(images, unit);
    // This flag depends on the loaded texture rather than on a setter's value, so it is refreshed
    // here and not in updateFlags.
    t_mulTextures = m_brushTexture && m_brushTexture->vertiesCount() >= 2;
}

// Derives the t_ flags from the stored amounts and controls. Code that writes one of these fields
// directly must call this afterwards, or drawPoints works from old flags. Float amounts are
// compared with 0.00001, so a hue amount of 0.000001 counts as none.
void ESLineRender::updateFlags()
{
    t_colorTingle = m_colorTingle > 0.00001f || isSet(m_colorControl);
    t_hsvTingle = m_hueTingle > 0.00001f || m_saturationTingle > 0.00001f || m_brightnessTingle > 0.00001f;
    t_colorTendecy = t_colorTingle || t_hsvTingle;
    t_transmissionTendecy = m_flowTingle > 0.00001f || m_decay != 0 || isSet(m_flowControl);
    t_needRadianTingle = m_moveRadianEnable || m_radianTingle >= 0.00001f || isSet(m_radianControl);
    // A fixed angle also turns the dab's extents, so this is wider than t_needRadianTingle; abs
    // lets negative angles count.
    t_needSizeTingle = t_needRadianTingle || std::abs(m_radian) > 0.00001f;
    t_needRoundnessTingle = m_roundnessTingle >= 0.00001f || isSet(m_roundnessControl);
    t_distributionEnabled = m_distribution >= 0.00001f || isSet(m_distributionControl);
    t_radiusTingleEnabled = m_radiusTingle >= 0.00001f;
}

void ESLineRender::setRadiusTingle(float value) { m_radiusTingle = value; updateFlags(); }
void ESLineRender::setDistribution(float value) { m_distribution = value; updateFlags(); }
void ESLineRender::setRadian(float value) { m_radian = value; updateFlags(); }
void ESLineRender::setMoveRadianEnable(bool on) { m_moveRadianEnable = on; updateFlags(); }
void ESLineRender::setRadianTingle(float value) { m_radianTingle = value; updateFlags(); }
void ESLineRender::setRoundnessTingle(float value) { m_roundnessTingle = value; updateFlags(); }
void ESLineRender::setFlowTingle(float value) { m_flowTingle = value; updateFlags(); }
void ESLineRender::setDecay(float value) { m_decay = value; updateFlags(); }
void ESLineRender::setColorTingle(float value) { m_colorTingle = value; updateFlags(); }
void ESLineRender::setDistributionControl(LPControlParams control) { m_distributionControl = control; updateFlags(); }
void ESLineRender::setDistributionCountControl(LPControlParams control) { m_distributionCountControl = control; updateFlags(); }
void ESLineRender::setRadianControl(LPControlParams control) { m_radianControl = control; updateFlags(); }
void ESLineRender::setRoundnessControl(LPControlParams control) { m_roundnessControl = control; updateFlags(); }
void ESLineRender::setFlowControl(LPControlParams control) { m_flowControl = control; updateFlags(); }
void ESLineRender::setColorControl(LPControlParams control) { m_colorControl = control; updateFlags(); }

void ESLineRender::setHSVTingle(float hue, float saturation, float brightness)
{
    m_hueTingle = hue;
    m_saturationTingle = saturation;
    m_brightnessTingle = brightness;
    updateFlags();
}

void ESLineRender::setBackRenderColor(const QColor& color)
{
    m_backRenderColor = color;
    // An invalid colour becomes black. toRgb comes first because the colour may be held in another
    // model, such as HSV; the floats are kept for dabColour.
    const QColor rgb = color.isValid() ? color.toRgb() : QColor(Qt::black);
    m_backR = float(rgb.redF());
    m_backG = float(rgb.greenF());
    m_backB = float(rgb.blueF());
}

// Needs a current GL context. A null image only clears m_maskImage, which is enough to turn the
// mask off, because drawPoints tests that image before it looks at the texture.
void ESLineRender::setMaskImage(const QImage& image)
{
    m_maskImage = QImage();
    ES_LOG_GL_ERRORS();
    if (image.isNull())
        return;
    m_maskImage = image;
    // Drops the old texture before the new one is built, so the two do not exist side by side.
    m_maskTexture.reset();
    esGL()->glActiveTexture(GL_TEXTURE7);
    ES_LOG_GL_ERRORS();
    m_maskTexture = std::make_unique<TextureObject>(image);
    m_maskTexturePositon = GL_TEXTURE7;
    ES_LOG_GL_ERRORS();
}

// True when a dab depends on the stroke direction. Scattering on two axes does not ask for it by
// itself, while one-axis scattering does. When true, drawPoints may hold back the first point of a
// stroke until a direction is known.
bool ESLineRender::needMoveRadianSupport() const
{
    return m_moveRadianEnable || m_startRadianEnable || (m_distribution != 0 && !m_disTwoAxes);
}

// The order matters: the colour jitter mixes from the base colour first, and the HSV jitter then
// works on that result.
RgbType ESLineRender::dabColour(const LPPoint& point) const
{
    RgbType colour = RgbTypeMake(m_red, m_green, m_blue);
    if (t_colorTingle)
        colour = ColorTingle(point, colour, RgbTypeMake(m_backR, m_backG, m_backB), m_colorTingle, int64_t(m_pointIndex),
                             m_colorControl);
    if (t_hsvTingle)
        colour = HSVTingle(colour, m_hueTingle, m_saturationTingle, m_brightnessTingle);
    return colour;
}

QPointF ESLineRender::dabFlip() const
{
    double fx = m_flipX ? -1 : 1, fy = m_flipY ? -1 : 1;
    if (m_flipXTingle || m_flipYTingle) {
        // One number decides both axes, so with both jitters on a dab is mirrored on both or on
        // neither. An odd number negates the fixed factor: with m_flipX and m_flipXTingle set, fx
        // goes from -1 to 1.
        const int flipRandom = m_isDebug ? PreRandI(int(m_pointIndex)) : std::rand();
        if (flipRandom % 2 != 0) {
            fx = m_flipXTingle ? -fx : fx;
            fy = m_flipYTingle ? -fy : fy;
        }
    }
    return {fx, fy};
}

void ESLineRender::addDab(DirtyBox& box, LPPosition centre, QSizeF half) const
{
    // The extra pixel on each side leaves room for soft edges and for the rounding below.
    box.minX = std::min(box.minX, centre.x - float(half.width()) - 1);
    box.minY = std::min(box.minY, centre.y - float(half.height()) - 1);
    box.maxX = std::max(box.maxX, centre.x + float(half.width()) + 1);
    box.maxY = std::max(box.maxY, centre.y + float(half.height()) + 1);
    if (!m_needScissor)
        return;
    QOpenGLFunctions_3_3_Core* gl = esGL();
    gl->glEnable(GL_SCISSOR_TEST);
    // GL measures the scissor from the bottom edge while the box runs from the top, hence height
    // minus maxY. In a buffer 100 high, a box from y 10 to 30 gives a scissor at y 70 with height
    // 20.
    gl->glScissor(int(std::nearbyint(box.minX)), int(std::nearbyint(float(m_bufferSize.height()) - box.maxY)),
                  int(std::nearbyint(box.maxX - box.minX)), int(std::nearbyint(box.maxY - box.minY)));
}

// Cuts the box to the buffer: in a buffer 100 wide, x from -5 to 20 becomes 0 with width 20. A box
// no dab has widened comes out as (Bw, Bh, 0, 0), the same empty result drawPoints gives when it
// returns early.
QRectF ESLineRender::clippedRect(const DirtyBox& box) const
{
    const float Bw = float(m_bufferSize.width()), Bh = float(m_bufferSize.height());
    const float x0 = std::max(0.0f, box.minX), y0 = std::max(0.0f, box.minY);
    const float w = std::max(0.0f, std::min(box.maxX, Bw) - x0), h = std::max(0.0f, std::min(box.maxY, Bh) - y0);
    return QRectF(x0, y0, w, h);
}

// Call this before the first point of each stroke; otherwise the new stroke takes its first
// direction from the end of the previous one.
void ESLineRender::resetLineProporty()
{
    m_pointIndex = 0;
    m_lastPosition = LPPosition{};
    // drand48 gives a value from 0 up to but not including 1, so the start angle stays below a
    // full turn. It is used only while m_startRadianEnable is set.
    const float u = m_isDebug ? PreRandD(1) : float(drand48());
    m_startRadian = float(2 * std::numbers::pi) * u;
}

// Works in two stages: uniforms that hold for the whole call are set first, then the loop sets
// those that vary per dab. The two stages test the same t_ flags in opposite senses, so a new
// dynamic value needs both halves.
QRectF ESLineRender::drawPoints(const LPPoint* points, size_t count)
{
    const float Bw = float(m_bufferSize.width()), Bh = float(m_bufferSize.height());
    // Without a program or a brush tip there is nothing to stamp.
    if (count == 0 || !m_program || !m_brushTexture)
        return QRectF(Bw, Bh, 0, 0);
    QOpenGLFunctions_3_3_Core* gl = esGL();
    auto uniform = [&](const char* name) { return GLint(m_program->uniformIndex(QString::fromLatin1(name))); };
    SetDebugModel(m_isDebug ? 1 : 0);
    float R = m_roundness;
    const float theta0 = m_radian + (m_startRadianEnable ? m_startRadian : 0);
    ES_LOG_GL_ERRORS();
    m_program->use();
    ES_LOG_GL_ERRORS();
    const bool useMask = m_needMaskTexture && !m_maskImage.isNull();
    gl->glUniform1i(uniform("u_useMask"), useMask ? 1 : 0);
    if (useMask && m_maskTexture && m_maskTexture->useAtPosition(m_maskTexturePositon)) {
        const TextureObject::Cell& cell = m_maskTexture->verties();
        const float W = float(m_maskTexture->pixSize().width()), H = float(m_maskTexture->pixSize().height());
        // Entries 0, 1 and 4, 5 are read as opposite corners of the mask's area in its texture.
        const float uMin = cell[0], vMin = cell[1], uMax = cell[4], vMax = cell[5];
        gl->glUniform1i(uniform("u_maskTexture"), GLint(m_maskTexturePositon - GL_TEXTURE0));
        // The repeat size is rounded down to whole pixels: an image 25 wide at scale 0.5 repeats
        // every 12.
        gl->glUniform2f(uniform("u_maskSize"), std::floor(m_maskScale * float(m_maskImage.width())),
                        std::floor(m_maskScale * float(m_maskImage.height())));
        // Insets the area by one texel on each side, so sampling at the edge does not pick up
        // neighbouring texels. With W 64 and u from 0 to 1, the base is 1/64 and the extent 62/64.
        gl->glUniform4f(uniform("u_maskBaseCoord"), uMin + 1 / W, vMin + 1 / H, (uMax - uMin) - 2 / W, (vMax - vMin) - 2 / H);
    }
    ES_LOG_GL_ERRORS();
    if (!t_colorTendecy)
        gl->glUniform4f(uniform("a_color"), m_red, m_green, m_blue, 1);
    if (m_colorFul) {
        gl->glUniform1f(uniform("u_hueTingle"), t_hsvTingle ? m_hueTingle : 0);
        gl->glUniform1f(uniform("u_saturationTingle"), t_hsvTingle ? m_saturationTingle : 0);
        gl->glUniform1f(uniform("u_brightnessTingle"), t_hsvTingle ? m_brightnessTingle : 0);
    }
    gl->glUniform1i(uniform("u_colorful"), m_colorFul ? 1 : 0);
    const float F = m_flow;
    if (!t_transmissionTendecy)
        gl->glUniform1f(uniform("u_flow"), F);
    ES_LOG_GL_ERRORS();
    // Choosing a tip needs at least two of them and a random or control-driven choice; otherwise
    // each dab uses tip 0.
    const bool tipJitter = t_mulTextures && (m_textureTingleEnabled || isSet(m_textureControl));
    m_brushTexture->useAtPosition(m_texturePosition);
    gl->glUniform1i(uniform("u_brushTexture"), GLint(m_texturePosition - GL_TEXTURE0));
    if (!t_needRadianTingle)
        gl->glUniform1f(uniform("a_radian"), theta0);
    gl->glUniform2f(uniform("u_viewSize"), Bw, Bh);
    if (!t_needRoundnessTingle)
        gl->glUniform1f(uniform("u_roundness"), R);
    ES_LOG_GL_ERRORS();

    static const float square[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    DirtyBox box = emptyBox();
    for (size_t i = 0; i < count; ++i) {
        const LPPoint& P = points[i];
        // Counted before anything can skip the point, so the first point of a stroke has index 1
        // and skipped points still use up an index.
        ++m_pointIndex;
        const LPPosition centre = P.position;
        // With bit 2 set, dabs of radius below 3 get less flow: radius 1.5 gives phi 0.5 and
        // halves it.
        const float phi = (m_lineProcessType & 2) ? P.radius / 3 : 1.0f;
        // With bit 1 set, the half size does not drop below 1.5 for thin points. Otherwise it is
        // half of radius: radius 10 gives 5.
        const float pointHalf = (m_lineProcessType & 1) && P.radius < 3.0f ? 1.5f : P.radius / 2;
        if (needMoveRadianSupport()) {
            // A repeated position has no direction of its own, so the previous one is kept.
            const bool samePlace = m_lastPosition.x == centre.x && m_lastPosition.y == centre.y;
            if (!samePlace) {
                if (m_pointIndex == 1 || (m_lastPosition.x == 0 && m_lastPosition.y == 0)) {
                    // The first point has no predecessor and looks ahead to the second. If it
                    // arrives alone, it is remembered and not drawn, and the next call measures
                    // its direction from it.
                    if (count >= 2 && i == 0) {
                        currentLineRadian() = -Radian(P.position, points[1].position);
                    } else {
                        m_lastPosition = centre;
                        continue;
                    }
                } else {
                    currentLineRadian() = -Radian(m_lastPosition, centre);
                }
            }
        }
        uint64_t n = std::max<uint64_t>(1, m_distributionCount);
        if (m_distributionCount != 0 || m_distributionCountTingle != 0)
            n = distributionCountTingleBlock(P, n, m_distributionCountTingle, m_pointIndex, m_distributionCountControl);
        for (uint64_t k = 0; k < n; ++k) {
            LPPosition dabCentre = centre;
            // Restarts from the point's size for each dab, so radius jitter does not build up
            // across the dabs of one point.
            float s = pointHalf;
            if (t_distributionEnabled)
                dabCentre = positionTingleBlock(P, m_distribution, m_disTwoAxes, int64_t(m_pointIndex), currentLineRadian(),
                                                m_distributionControl);
            const unsigned tip = tipJitter ? unsigned(TextureIndexTingle(P, m_numberOfTexture, m_textureTingleEnabled, m_pointIndex, m_textureControl)) : 0;
            const TextureObject::Cell& cell = m_brushTexture->vertiesOfTextureIndex(tip);
            loadQuad(square, cell.data() + 2);
            ES_LOG_GL_ERRORS();
            if (t_colorTendecy) {
                const RgbType colour = dabColour(P);
                gl->glUniform4f(uniform("a_color"), colour.r, colour.g, colour.b, 1);
            }
            // Drawn even when m_colorFul is off, so outside debug mode the drand48 sequence
            // advances here once per dab.
            const float r = m_isDebug ? PreRandD(int(m_pointIndex)) : float(drand48());
            if (m_colorFul)
                gl->glUniform1f(uniform("u_rand"), r);
            ES_LOG_GL_ERRORS();
            if (t_transmissionTendecy) {
                const float f = flowTingleBlock(P, m_flow, m_flowTingle, m_decay, m_minFlow, m_maxFlow, int64_t(m_pointIndex),
                                                m_flowControl);
                gl->glUniform1f(uniform("u_flow"), std::min(phi, 1.0f) * f);
            } else if (phi < 1) {
                gl->glUniform1f(uniform("u_flow"), phi * F);
            }
            float theta = theta0;
            if (t_needRadianTingle) {
                theta = RadianTingle(P, theta0, currentLineRadian(), m_radianTingle, m_moveRadianEnable, int64_t(m_pointIndex),
                                     m_radianControl);
                gl->glUniform1f(uniform("a_radian"), theta);
            }
            if (t_needRoundnessTingle) {
                R = roundnessTingleBlock(P, m_roundness, m_roundnessTingle, m_minRoundness, int64_t(m_pointIndex), m_roundnessControl);
                gl->glUniform1f(uniform("u_roundness"), R);
            }
            // A point with a single dab keeps its exact size. The second argument is a half size
            // like s: m_radius 40 and m_minRadius 0.25 give 5.
            if (n != 1 && t_radiusTingleEnabled)
                s = radiusTingleBlock(s, m_minRadius * m_radius * 0.5f, m_radiusTingle);
            gl->glUniform1f(uniform("a_pointSize"), s);
            const QPointF flip = dabFlip();
            gl->glUniform2f(uniform("a_flip"), float(flip.x()), float(flip.y()));
            gl->glUniform2f(uniform("a_center"), dabCentre.x, dabCentre.y);
            // Roundness flattens the height only: s 10 with R 0.5 gives half extents of 10 by 5
            // before rotation.
            QSizeF half(s, R * s);
            if (t_needSizeTingle)
                half = CGSizeApplyRotation(half, theta);
            // Must come before drawQuad: with m_needScissor on, the scissor has to include this
            // dab already, or the dab would be cut off.
            addDab(box, dabCentre, half);
            ES_LOG_GL_ERRORS();
            drawQuad();
        }
        // Keeps the point's own position, not the scattered dabCentre, so scattering does not
        // disturb the stroke direction.
        m_lastPosition = centre;
    }
    return clippedRect(box);
}
