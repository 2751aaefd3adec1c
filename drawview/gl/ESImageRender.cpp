/*
 * Blends a stroke layer or an image with a copy of the canvas, using one shader program for each
 * blend type. A caller picks the type, copies the canvas with one of the updateBGTexture methods,
 * hands over the layer textures and calls drawPoints, which binds what is set and draws one quad
 * for each point. The GL context must be current throughout. Only the background copy is deleted
 * here; the line and sub-line textures are borrowed names.
 */
#include "gl/ESImageRender.h"

#include "gl/ESGL.h"

#include <algorithm>
#include <cmath>

namespace {

// The index is the blend type less one. The null entry is type 3, which has no file, so code that
// walks the table must skip it.
const char* const kFragmentFiles[] = {
    "ImageRender_Mac(normal).fsh",   "ImageRender_Mac(replace).fsh",  nullptr,
    "ImageRender_Mac(behand).fsh",   "ImageRender_Mac(erase).fsh",    "ImageRender_Mac(tarnish).fsh",
    "ImageRender_Mac(brightness).fsh", "ImageRender_Mac(multiply).fsh", "ImageRender_Mac(reset).fsh",
};

GLint unitNumber(GLenum unit)
{
    return GLint(unit - GL_TEXTURE0);
}

}  // namespace

ESImageRender::ESImageRender(QSizeF bufferSize)
{
    m_bufferSize = bufferSize;
    // Loads the program of type 1, which matches the starting value of m_blendType.
    useProgramWithVertexShaderString(imageRenderVertexShaderString(), fragmentShaderStringForBlendType(1));
}

ESImageRender::~ESImageRender()
{
    if (m_bgTexture)
        if (QOpenGLFunctions_3_3_Core* gl = esGL())
            gl->glDeleteTextures(1, &m_bgTexture);
}

QString ESImageRender::imageRenderVertexShaderString()
{
    return esShaderText(QStringLiteral("ImageRender_Mac.vsh"));
}

QString ESImageRender::fragmentShaderStringForBlendType(int type)
{
    // Type 5 reads entry 4, while 3 and numbers outside 1 to 9 fall back to entry 0, so the null
    // entry is not reached.
    const int index = type >= 2 && type <= 9 && type != 3 ? type - 1 : 0;
    return esShaderText(QString::fromLatin1(kFragmentFiles[index]));
}

int ESImageRender::blendTypeOfFragmentShaderString(const QString& text)
{
    if (text == QStringLiteral("--"))
        return 3;
    // Compares the whole text and loads the files again on every call, so this is not meant for
    // use per dab.
    for (int i = 0; i < 9; ++i) {
        if (kFragmentFiles[i] && esShaderText(QString::fromLatin1(kFragmentFiles[i])) == text)
            return i + 1;
    }
    return 0;
}

void ESImageRender::setBlendType(int type)
{
    if (type == 0)
        return;
    // The type is stored only once its program is in use, so blendType() keeps naming the mode
    // that draws.
    if (useProgramWithVertexShaderString(vertexShaderStringForBlendType(type), fragmentShaderStringForBlendType(type)))
        m_blendType = type;
}

void ESImageRender::removeProgramWithVertexShaderString(const QString& vertexShader, const QString& fragmentShader)
{
    // Worked out before the base class acts, so the answer does not depend on what removal does to
    // the stored texts. Removing the pair in use then goes back to the normal mode.
    const bool current = vertexShader == m_vertexShaderString && fragmentShader == m_fragmentShaderString;
    ESBaseRender::removeProgramWithVertexShaderString(vertexShader, fragmentShader);
    if (current)
        setBlendType(1);
}

void ESImageRender::updateBGTextureAtPos(GLenum unit)
{
    updateBGTextureAtOrigin(QPointF(0, 0), m_bufferSize, unit);
}

void ESImageRender::updateBGTextureAtOrigin(QPointF origin, QSizeF size, GLenum unit)
{
    // The size is recorded just before the first copy makes the texture, and drawPoints passes it
    // to the shader. An 800x600 buffer gives 1024x1024.
    if (m_bgTexture == 0)
        m_bgTextureSize = QSize(ExponentialWithInter(int(m_bufferSize.width())), ExponentialWithInter(int(m_bufferSize.height())));
    // Turns the top-left origin into the bottom-left one the copy expects: y 10 with height 100 in
    // a buffer 600 high becomes 490.
    updateTextureAtOrigin(QPointF(origin.x(), m_bufferSize.height() - origin.y() - size.height()), size, &m_bgTexture, unit);
    m_bgTexturePosition = unit;
}

namespace {

// False for texture 0 lets callers skip the matching sampler uniform. On success the unit stays
// the active one.
bool bindAt(GLuint texture, GLenum unit)
{
    if (texture == 0)
        return false;
    QOpenGLFunctions_3_3_Core* gl = esGL();
    gl->glActiveTexture(unit);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    return true;
}

}  // namespace

bool ESImageRender::useBGTexture()
{
    return bindAt(m_bgTexture, m_bgTexturePosition);
}

bool ESImageRender::useLineTexture()
{
    return bindAt(m_lineTexture, m_lineTexturePosition);
}

bool ESImageRender::useSubLineTexture()
{
    return bindAt(m_subLineTexture, m_subLineTexturePosition);
}

void ESImageRender::setLineTextureID(GLuint texture, GLenum unit)
{
    if (texture == 0)
        return;
    // Takes the buffer size of this moment as the texture's size, so setBufferSize has to come
    // before this call.
    m_lineTextureSize = m_bufferSize;
    m_lineTexture = texture;
    m_lineTexturePosition = unit;
}

void ESImageRender::setSubLineTextureID(GLuint texture, GLenum unit)
{
    if (texture == 0)
        return;
    m_subLineTexture = texture;
    m_subLineTexturePosition = unit;
}

// Sets the uniforms common to all points once, then draws a quad for each and returns the box
// around them. With no points or no program the result is inside out, with negative width and
// height, so callers must not take it for a touched area.
QRectF ESImageRender::drawPoints(const LPPoint* points, size_t count)
{
    const int Bw = int(m_bufferSize.width()), Bh = int(m_bufferSize.height());
    if (count == 0 || !m_program) {
        if (m_useLargeTexture)
            m_brushTexture.reset();
        return QRectF(Bw, Bh, -Bw, -Bh);
    }
    QOpenGLFunctions_3_3_Core* gl = esGL();
    m_program->use();
    auto uniform = [&](const char* name) { return GLint(m_program->uniformIndex(QString::fromLatin1(name))); };
    gl->glUniform1f(uniform("u_opacity"), m_opacity);
    gl->glUniform1i(uniform("u_useSubLine"), m_repeatedlyRenderEnabled ? 1 : 0);
    float imageCoords[8] = {};
    const bool large = m_useLargeTexture && m_brushTexture && m_brushTexture->useAtPosition(m_texturePosition);
    if (large) {
        ES_LOG_GL_ERRORS();
        const TextureObject::Cell& cell = m_brushTexture->vertiesOfTextureIndex(0);
        // Skips the cell's first two values; the rest are the texture coordinates of the four
        // corners.
        std::copy(cell.begin() + 2, cell.end(), imageCoords);
        gl->glUniform1i(uniform("u_lineTexture"), unitNumber(m_texturePosition));
    }
    if (useBGTexture())
        gl->glUniform1i(uniform("u_bgTexture"), unitNumber(m_bgTexturePosition));
    ES_LOG_GL_ERRORS();
    gl->glUniform1f(uniform("a_radian"), m_radian);
    gl->glUniform2f(uniform("u_viewSize"), float(m_bufferSize.width()), float(m_bufferSize.height()));
    gl->glUniform2f(uniform("u_bgTextureSize"), float(m_bgTextureSize.width()), float(m_bgTextureSize.height()));
    // Starts inside out, so the first point's box replaces these limits when it lies within the
    // buffer.
    int minX = Bw, minY = Bh, maxX = 0, maxY = 0;
    for (size_t i = 0; i < count; ++i) {
        const LPPoint& p = points[i];
        const float h = p.radius / 2, r = m_roundness;
        // The radius is the quad's full width, and roundness scales only its height: radius 20
        // with roundness 0.5 gives 20 by 10.
        const float corners[4][2] = {{-h, -r * h}, {h, -r * h}, {h, r * h}, {-h, r * h}};
        float lineCoords[8];
        const float* coords = large ? imageCoords : nullptr;
        if (!m_useLargeTexture && useLineTexture()) {
            for (int k = 0; k < 4; ++k) {
                // Each corner reads the line layer at the spot it covers, with y counted from the
                // bottom. In an 800x600 buffer, a point at (400, 150) with h 10 and roundness 1
                // has its first corner at u 390 / 800 and v 440 / 600.
                lineCoords[2 * k] = (p.position.x + corners[k][0]) / float(m_lineTextureSize.width());
                lineCoords[2 * k + 1] = (float(m_bufferSize.height()) - p.position.y + corners[k][1]) / float(m_lineTextureSize.height());
            }
            coords = lineCoords;
            gl->glUniform1i(uniform("u_lineTexture"), unitNumber(m_lineTexturePosition));
            if (m_repeatedlyRenderEnabled && useSubLineTexture())
                gl->glUniform1i(uniform("u_subLineTexture"), unitNumber(m_subLineTexturePosition));
        }
        loadQuad(corners, coords);
        gl->glUniform2f(uniform("a_flip"), m_flipX ? -1.0f : 1.0f, m_flipY ? -1.0f : 1.0f);
        gl->glUniform2f(uniform("a_center"), p.position.x, p.position.y);
        QSizeF extent(h, r * h);
        if (m_radian != 0)
            extent = CGSizeApplyRotation(extent, m_radian);
        minX = std::min(minX, int(p.position.x - extent.width()));
        minY = std::min(minY, int(p.position.y - extent.height()));
        maxX = std::max(maxX, int(p.position.x + extent.width()));
        maxY = std::max(maxY, int(p.position.y + extent.height()));
        if (m_needScissor) {
            gl->glEnable(GL_SCISSOR_TEST);
            // The box covers the points drawn so far, not just this one. The test stays on after
            // the draw, until something such as ESContext::finishRender switches it off.
            gl->glScissor(minX, int(std::lround(m_bufferSize.height() - maxY)), maxX - minX, maxY - minY);
        }
        ES_LOG_GL_ERRORS();
        drawQuad();
    }
    // The image serves a single draw, so it has to be set again before the next one.
    if (m_useLargeTexture)
        m_brushTexture.reset();
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}
