/*
 * Smears colour along a stroke by drawing textured quads for its points, with a smudge quad
 * reading the background where the point before it lay. drawPoints picks a program, sends the
 * uniforms shared by the whole call, then walks the points, taking jitter from the BrushDynamics
 * functions and passing geometry to loadVertices. The sample position and size, the point index
 * and the last position stay in the object between calls, so a stroke can be fed in pieces as long
 * as its points arrive in order.
 */
#include "gl/ESSmudgeRender.h"

#include "gl/ESGL.h"
#include "line/BrushDynamics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

ESSmudgeRender::ESSmudgeRender() : ESLineRender(NoProgram{})
{
    // Empty strings select the built-in smudge shaders. If they fail, the show program is not
    // built either; if just the show program fails to link, smudge dabs still work and
    // hasShowProgram answers false.
    if (!setVertexShaderString(QString(), QString()))
        return;
    auto show = std::make_unique<ESProgram>(smudgeRenderShowVertexShaderString(), smudgeRenderShowFrangmentShaderString());
    if (show->link())
        m_showProgram = std::move(show);
}

ESSmudgeRender::~ESSmudgeRender() = default;

QString ESSmudgeRender::smudgeRenderSmudgeVertexShaderString()
{
    return esShaderText(QStringLiteral("Smudge_Mac(Smudge).vsh"));
}

QString ESSmudgeRender::smudgeRenderSmudgeFrangmentShaderString()
{
    return esShaderText(QStringLiteral("Smudge_Mac(Smudge).fsh"));
}

QString ESSmudgeRender::smudgeRenderShowVertexShaderString()
{
    return esShaderText(QStringLiteral("Smudge_Mac(Show).vsh"));
}

QString ESSmudgeRender::smudgeRenderShowFrangmentShaderString()
{
    return esShaderText(QStringLiteral("Smudge_Mac(Show).fsh"));
}

bool ESSmudgeRender::setVertexShaderString(const QString& vertexShader, const QString& fragmentShader)
{
    // Each empty string is replaced on its own, so a caller can override one stage and keep the
    // default for the other. The show program is not touched here.
    return useProgramWithVertexShaderString(vertexShader.isEmpty() ? smudgeRenderSmudgeVertexShaderString() : vertexShader,
                                            fragmentShader.isEmpty() ? smudgeRenderSmudgeFrangmentShaderString() : fragmentShader);
}

void ESSmudgeRender::setSmudgeTextureID(GLuint texture, GLenum unit)
{
    m_smudgeTexture = texture;
    m_smudgeTexturePosition = unit;
}

bool ESSmudgeRender::useSmudgeTexture()
{
    // With no texture set, the active unit and its binding stay as they were.
    if (m_smudgeTexture == 0)
        return false;
    QOpenGLFunctions_3_3_Core* gl = esGL();
    gl->glActiveTexture(m_smudgeTexturePosition);
    gl->glBindTexture(GL_TEXTURE_2D, m_smudgeTexture);
    ES_LOG_GL_ERRORS();
    return true;
}

float ESSmudgeRender::mixQuantityAtPointIndex(uint64_t index) const
{
    // The field starts at 0, so the floor of 1 keeps the division below valid even if the setter
    // was never called.
    const float steps = std::max(m_smudgeControlValue, 1.0f);
    // Index 0 is tested first because index - 1 would wrap round in unsigned arithmetic. With 4
    // steps and a mix quantity of 0.8, point 1 gives 0, point 3 gives 0.4, and point 5 onwards
    // gives 0.8.
    const float done = index == 0 ? 0.0f : std::min(steps, float(index - 1));
    return m_mixQuantity * done / steps;
}

QRectF ESSmudgeRender::drawPoints(const LPPoint* points, size_t count, unsigned renderType)
{
    // The layer is taken to have the buffer's size; a source of another size needs the overload
    // with a callback. The lambda ignores its argument because useSmudgeTexture binds to the same
    // stored unit that is passed in.
    return drawPoints(points, count, renderType, [this](GLenum) {
        useSmudgeTexture();
        return m_bufferSize;
    });
}

// Eight floats a vertex: position (x, y, 0, 1), brush coordinate, background coordinate.
void ESSmudgeRender::loadVertices(const float (*positions)[2], const float* texCoords, const float* bgCoords)
{
    QOpenGLFunctions_3_3_Core* gl = esGL();
    ESProgram* program = m_program;
    float vertices[4][8];
    for (int i = 0; i < 4; ++i) {
        vertices[i][0] = positions[i][0];
        vertices[i][1] = positions[i][1];
        vertices[i][2] = 0;
        vertices[i][3] = 1;
        vertices[i][4] = texCoords[2 * i];
        vertices[i][5] = texCoords[2 * i + 1];
        vertices[i][6] = bgCoords ? bgCoords[2 * i] : 0;
        vertices[i][7] = bgCoords ? bgCoords[2 * i + 1] : 0;
    }
    // Uploads to whatever array buffer is bound, so one must be bound by now. The attribute
    // pointers set below refer to that same buffer.
    gl->glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    const auto attribute = [&](const char* name, int size, int offset) {
        const GLint location = GLint(program->attributeIndex(QString::fromLatin1(name)));
        // A negative location means the attribute is absent; converting it to GLuint would give a
        // huge index.
        if (location < 0)
            return;
        // The stride of 32 bytes is the eight floats of a vertex; offsets 16 and 24 skip four and
        // six floats.
        gl->glVertexAttribPointer(GLuint(location), size, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(intptr_t(offset)));
        gl->glEnableVertexAttribArray(GLuint(location));
    };
    attribute("a_position", 4, 0);
    attribute("a_texCoord", 2, 16);
    if (bgCoords)
        attribute("a_bgCoord", 2, 24);
}

QRectF ESSmudgeRender::drawPoints(const LPPoint* points, size_t count, unsigned renderType, const TextureBind& bind)
{
    const float Bw = float(m_bufferSize.width()), Bh = float(m_bufferSize.height());
    const bool smudge = renderType == 0;
    // A smudge needs the line program and a brush texture, while a copy needs just the show
    // program. The answer when nothing can be drawn is a zero-sized rectangle at the buffer's far
    // corner.
    if (count == 0 || (smudge && (!m_program || !m_brushTexture)) || (!smudge && !m_showProgram))
        return QRectF(Bw, Bh, 0, 0);
    QOpenGLFunctions_3_3_Core* gl = esGL();
    ESProgram* program = smudge ? m_program : m_showProgram.get();
    // Kept so that the swap below can be undone at the end; a return added in between would leave
    // the show program in place for later smudges.
    ESProgram* const lineProgram = m_program;
    m_program = program;  // loadVertices and the uniforms act on the program of this call
    auto uniform = [&](const char* name) { return GLint(program->uniformIndex(QString::fromLatin1(name))); };
    // The flag is global to the jitter functions, so it has to be set before the first of them is
    // called, and it stays set after this call.
    SetDebugModel(m_isDebug ? 1 : 0);
    const float R0 = m_roundness;
    const float theta0 = m_radian + (m_startRadianEnable ? m_startRadian : 0);
    program->use();
    QSizeF source;
    const float* tipCoords = nullptr;
    if (smudge) {
        // Values that stay the same for the whole call are sent once here; those with a per-dab
        // variation are sent inside the dab loop.
        if (!t_colorTendecy)
            gl->glUniform4f(uniform("a_color"), m_red, m_green, m_blue, 1);
        gl->glUniform1i(uniform("u_colorful"), m_colorFul ? 1 : 0);
        if (!t_transmissionTendecy)
            gl->glUniform1f(uniform("u_flow"), m_flow);
        gl->glUniform1f(uniform("u_moistQuantity"), m_moistQuantity);
        gl->glUniform1f(uniform("u_loadQuantity"), m_loadQuantity);
        if (!m_smudgeControl)
            gl->glUniform1f(uniform("u_mixQuantity"), m_mixQuantity);
        // Skipping the first (u, v) pair leaves the outline starting at (uMin, vMax), which
        // matches the corner order of the square below. The pointer looks into the brush texture's
        // own cell, so that object must outlive the loop.
        if (m_brushTexture->useAtPosition(m_texturePosition))
            tipCoords = m_brushTexture->verties().data() + 2;
        // A sampler uniform takes the unit's number, not its enum: GL_TEXTURE7 is sent as 7.
        gl->glUniform1i(uniform("u_brushTexture"), GLint(m_texturePosition - GL_TEXTURE0));
        if (!t_needRadianTingle)
            gl->glUniform1f(uniform("a_radian"), theta0);
        source = bind(m_smudgeTexturePosition);
        gl->glUniform1i(uniform("u_bgTexture"), GLint(m_smudgeTexturePosition - GL_TEXTURE0));
    } else {
        source = bind(m_smudgeTexturePosition);
        gl->glUniform1i(uniform("u_brushTexture"), GLint(m_smudgeTexturePosition - GL_TEXTURE0));
    }
    // An empty source would otherwise cause a division by zero in the texture coordinates.
    const float W = float(std::max(1.0, source.width())), H = float(std::max(1.0, source.height()));
    gl->glUniform2f(uniform("u_viewSize"), Bw, Bh);
    if (!smudge || !t_needRoundnessTingle)
        gl->glUniform1f(uniform("u_roundness"), R0);

    static const float square[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    static const float noTip[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    DirtyBox box = emptyBox();
    LPPosition reference;
    float referenceHalf = 0;
    for (size_t i = 0; i < count; ++i) {
        const LPPoint& P = points[i];
        const LPPosition centre = P.position;
        // With bit 2 set, a radius under 3 thins the flow in proportion: a radius of 1.5 gives
        // 0.5.
        const float phi = (m_lineProcessType & 2) ? P.radius / 3 : 1.0f;
        // Half the point's radius value is the quad's half-width. With bit 1 set, values under 3
        // are held at 1.5, so thin strokes do not shrink further.
        const float s0 = (m_lineProcessType & 1) && P.radius < 3.0f ? 1.5f : P.radius / 2;
        // A point where the last one was, and no smaller, adds nothing.
        if (i > 0 && centre.x == reference.x && centre.y == reference.y && !(s0 < referenceHalf - 0.001f))
            continue;
        reference = centre;
        referenceHalf = s0;
        // Skipped points do not reach this line, so they advance neither the index, the sample
        // position nor the last position.
        ++m_pointIndex;
        uint64_t n = 1;
        float bgCoords[8];
        bool sizeJitter = false;
        if (smudge) {
            // These still hold the previous point's values. On a fresh object the size is 0, so
            // the first dab's four corners all read one spot.
            const float tx = m_samplePosition.x, ty = m_samplePosition.y, ts = m_textureSize_2;
            const float left = (tx - ts) / W, right = (tx + ts) / W;
            // Point y runs opposite to texture v, hence Bh - ty. With Bh and H at 100, ty 30, ts
            // 10 and roundness 0.5, high is 0.75 and low is 0.65.
            const float high = (Bh - ty + R0 * ts) / H, low = (Bh - ty - R0 * ts) / H;
            const float coords[8] = {left, high, right, high, right, low, left, low};
            std::copy(coords, coords + 8, bgCoords);
            // Must follow the coordinates above, or the dab would sample under itself. The
            // undisturbed centre and size are stored, so scatter and size jitter do not move the
            // next sample.
            m_samplePosition = {std::round(centre.x), std::round(centre.y)};
            m_textureSize_2 = std::round(s0);
            if (m_smudgeControl)
                gl->glUniform1f(uniform("u_mixQuantity"), mixQuantityAtPointIndex(m_pointIndex));
            if (needMoveRadianSupport() && !(m_lastPosition.x == centre.x && m_lastPosition.y == centre.y)) {
                // The first point has no predecessor, so its direction comes from the next point,
                // if this call holds one; otherwise the old angle stays. A last position of (0, 0)
                // counts as not set.
                if (m_pointIndex == 1 || (m_lastPosition.x == 0 && m_lastPosition.y == 0)) {
                    if (count >= 2 && i + 1 < count)
                        currentLineRadian() = -Radian(P.position, points[i + 1].position);
                } else {
                    currentLineRadian() = -Radian(m_lastPosition, centre);
                }
            }
            // At least 1 goes in because the count function subtracts 1 from an unsigned value. It
            // may still answer 0, and then the point draws nothing but has already moved the
            // sample on.
            n = std::max<uint64_t>(1, m_distributionCount);
            if (m_distributionCount != 0 || m_distributionCountTingle != 0)
                n = distributionCountTingleBlock(P, n, m_distributionCountTingle, m_pointIndex, m_distributionCountControl);
            sizeJitter = m_radiusTingle >= 0.00001f && m_distributionCount >= 2;
        }
        for (uint64_t k = 0; k < n; ++k) {
            // Each dab starts again from the point's own values, so jitter does not build up from
            // one dab to the next.
            LPPosition dabCentre = centre;
            float s = s0, R = R0, theta = theta0;
            if (smudge) {
                if (t_distributionEnabled)
                    dabCentre = positionTingleBlock(P, m_distribution, m_disTwoAxes, int64_t(m_pointIndex), currentLineRadian(),
                                                    m_distributionControl);
                if (t_colorTendecy && !m_colorFul) {
                    const RgbType colour = dabColour(P);
                    gl->glUniform4f(uniform("a_color"), colour.r, colour.g, colour.b, 1);
                }
                if (t_transmissionTendecy) {
                    // The cap on phi keeps a large point from raising the flow: a radius of 6
                    // gives 2, used as 1.
                    const float f = flowTingleBlock(P, m_flow, m_flowTingle, m_decay, m_minFlow, m_maxFlow, int64_t(m_pointIndex),
                                                    m_flowControl);
                    gl->glUniform1f(uniform("u_flow"), std::min(phi, 1.0f) * f);
                } else if (phi < 1) {
                    gl->glUniform1f(uniform("u_flow"), phi * m_flow);
                }
                if (t_needRadianTingle) {
                    theta = RadianTingle(P, theta0, currentLineRadian(), m_radianTingle, m_moveRadianEnable, int64_t(m_pointIndex),
                                         m_radianControl);
                    gl->glUniform1f(uniform("a_radian"), theta);
                }
                if (m_roundnessTingle != 0 || t_needRoundnessTingle) {
                    R = roundnessTingleBlock(P, m_roundness, m_roundnessTingle, m_minRoundness, int64_t(m_pointIndex),
                                             m_roundnessControl);
                    gl->glUniform1f(uniform("u_roundness"), R);
                }
                if (sizeJitter)
                    s = radiusTingleBlock(s, m_minRadius * m_radius * 0.5f, m_radiusTingle);
                const QPointF flip = dabFlip();
                gl->glUniform2f(uniform("a_flip"), float(flip.x()), float(flip.y()));
                gl->glUniform1f(uniform("a_pointSize"), s);
                loadVertices(square, tipCoords ? tipCoords : noTip, bgCoords);
            } else {
                // The quad is in pixels and reads the source at its own place, so a source of the
                // buffer's size is copied without a shift.
                const float corners[4][2] = {{-s, -R0 * s}, {s, -R0 * s}, {s, R0 * s}, {-s, R0 * s}};
                const float left = (centre.x - s) / W, right = (centre.x + s) / W;
                const float low = (Bh - centre.y - R0 * s) / H, high = (Bh - centre.y + R0 * s) / H;
                const float coords[8] = {left, high, right, high, right, low, left, low};
                loadVertices(corners, coords, nullptr);
            }
            gl->glUniform2f(uniform("a_center"), dabCentre.x, dabCentre.y);
            // These half extents feed the dirty box alone; the quad's shape has already been sent.
            QSizeF half(s, R * s);
            if (smudge && t_needSizeTingle)
                half = CGSizeApplyRotation(half, theta);
            addDab(box, dabCentre, half);
            gl->glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
            // The next dab samples what this one left.
            gl->glFlush();
        }
        // The point's centre is kept rather than the scattered dab's, so scatter does not disturb
        // the stroke direction.
        m_lastPosition = centre;
    }
    m_program = lineProgram;
    return clippedRect(box);
}
