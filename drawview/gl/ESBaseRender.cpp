/*
 * Keeps a cache of linked shader programs keyed by their exact source pair, together with the
 * colour and texture that drawing uses, and stamps points as screen quads. Choosing shaders builds
 * a missing program, caches it and points m_program at it; the cache owns the program and
 * m_program only borrows it. Drawing then binds that program, uploads one square and redraws it
 * for each point with changed uniforms. So a program must be chosen before points are drawn, and
 * the GL context must be current throughout.
 */
#include "gl/ESBaseRender.h"

#include "gl/ESGL.h"

#include <algorithm>
#include <cmath>

ESBaseRender::ESBaseRender() = default;

ESBaseRender::~ESBaseRender() = default;

QString ESBaseRender::baseRenderVertexShaderString()
{
    return esShaderText(QStringLiteral("BaseLine_Mac.vsh"));
}

QString ESBaseRender::baseRenderFrangmentShaderString()
{
    return esShaderText(QStringLiteral("BaseLine_Mac.fsh"));
}

// An empty string selects the built-in shader for that stage alone, so a caller can replace just
// the fragment shader. Passing two empty strings returns to the default pair.
bool ESBaseRender::setVertexShaderString(const QString& vertexShader, const QString& fragmentShader)
{
    return useProgramWithVertexShaderString(vertexShader.isEmpty() ? baseRenderVertexShaderString() : vertexShader,
                                            fragmentShader.isEmpty() ? baseRenderFrangmentShaderString() : fragmentShader);
}

ESProgromObject* ESBaseRender::programObjectWithVertexShaderString(const QString& vertexShader, const QString& fragmentShader)
{
    for (const auto& entry : m_programObjects) {
        if (entry->vertexShaderString == vertexShader && entry->fragmentShaderString == fragmentShader)
            return entry.get();
    }
    return nullptr;
}

bool ESBaseRender::isExistWithVertexShaderString(const QString& vertexShader, const QString& fragmentShader)
{
    return programObjectWithVertexShaderString(vertexShader, fragmentShader) != nullptr;
}

bool ESBaseRender::addProgramWithVertexShaderString(const QString& vertexShader, const QString& fragmentShader)
{
    // False also means the pair was already cached, so the result alone does not tell a failed
    // build from a repeat.
    if (isExistWithVertexShaderString(vertexShader, fragmentShader) || !esGL())
        return false;
    esGL()->glUseProgram(0);
    auto program = std::make_unique<ESProgram>(vertexShader, fragmentShader);
    // Attribute locations have to be bound before linking, because GL applies them only at the
    // next link.
    bindAttributeForProgram(*program);
    // A program that fails to link is dropped here and never cached, so asking for the same pair
    // again builds it again.
    if (!program->link())
        return false;
    auto entry = std::make_unique<ESProgromObject>();
    entry->program = std::move(program);
    entry->vertexShaderString = vertexShader;
    entry->fragmentShaderString = fragmentShader;
    m_programObjects.push_back(std::move(entry));
    return true;
}

bool ESBaseRender::useProgramWithVertexShaderString(const QString& vertexShader, const QString& fragmentShader)
{
    // The result is ignored on purpose: the lookup that follows finds the entry whether it is new
    // or old. If there is none, the previous program and its strings stay in force.
    addProgramWithVertexShaderString(vertexShader, fragmentShader);
    ESProgromObject* entry = programObjectWithVertexShaderString(vertexShader, fragmentShader);
    if (!entry)
        return false;
    esGL()->glUseProgram(0);
    m_program = entry->program.get();
    m_vertexShaderString = vertexShader;
    m_fragmentShaderString = fragmentShader;
    return true;
}

void ESBaseRender::removeProgramWithVertexShaderString(const QString& vertexShader, const QString& fragmentShader)
{
    ESProgromObject* entry = programObjectWithVertexShaderString(vertexShader, fragmentShader);
    if (!entry)
        return;
    // Fall back to the default pair before the current program is destroyed. This may grow the
    // vector, but the entry stays at its address because the vector holds it by pointer.
    if (entry->program.get() == m_program)
        setVertexShaderString(QString(), QString());
    // Still the same program when the default pair itself is being removed, or when the default
    // could not be built. Clearing the pointer keeps it from dangling after the erase.
    if (entry->program.get() == m_program)
        m_program = nullptr;
    esGL()->glUseProgram(0);
    m_programObjects.erase(std::find_if(m_programObjects.begin(), m_programObjects.end(),
                                        [entry](const auto& e) { return e.get() == entry; }));
}

// Alpha is not taken from the colour: drawPoints sends m_flow as the fourth component. An invalid
// colour draws as black.
void ESBaseRender::setRenderColor(const QColor& color)
{
    m_renderColor = color;
    if (!color.isValid()) {
        m_red = m_green = m_blue = 0;
        return;
    }
    // Converting first gives red, green and blue in the 0 to 1 range for colours stored in another
    // model, such as HSV.
    const QColor rgb = color.toRgb();
    m_red = float(rgb.redF());
    m_green = float(rgb.greenF());
    m_blue = float(rgb.blueF());
}

void ESBaseRender::setTextureImage(const QImage& image, GLenum unit)
{
    // A null image leaves the present texture, count and unit as they were.
    if (image.isNull())
        return;
    m_numberOfTexture = 1;
    m_brushTexture.reset();
    esGL()->glActiveTexture(unit);
    m_brushTexture = std::make_unique<TextureObject>(image);
    m_texturePosition = unit;
}

void ESBaseRender::setTextureImages(const QList<QImage>& images, GLenum unit)
{
    if (images.isEmpty())
        return;
    if (images.size() == 1) {
        setTextureImage(images.front(), unit);
        return;
    }
    m_numberOfTexture = unsigned(images.size());
    m_brushTexture.reset();
    esGL()->glActiveTexture(unit);
    // Four images get 256, five to nine get 512, and ten or more get 1024. Only the first sixteen
    // are handed to the texture.
    const int quality = images.size() <= 4 ? 256 : (images.size() <= 9 ? 512 : 1024);
    m_brushTexture = std::make_unique<TextureObject>(images.mid(0, 16), quality);
    m_texturePosition = unit;
}

void ESBaseRender::setTextureData(const uchar* data, QSize size, GLenum unit)
{
    m_numberOfTexture = 1;
    m_brushTexture.reset();
    esGL()->glActiveTexture(unit);
    // Null data or an empty size leaves no texture at all, unlike the image setters, which keep
    // the old one.
    if (data && !size.isEmpty())
        m_brushTexture = std::make_unique<TextureObject>(data, size);
    m_texturePosition = unit;
}

void ESBaseRender::updateTextureAtOrigin(QPointF origin, QSizeF size, GLuint* texture, GLenum unit)
{
    QOpenGLFunctions_3_3_Core* gl = esGL();
    gl->glActiveTexture(unit);
    const int W = ExponentialWithInter(int(m_bufferSize.width())), H = ExponentialWithInter(int(m_bufferSize.height()));
    // A zero name means the first call: the texture is created, its name is handed back through
    // the pointer, and the whole buffer is copied, whatever origin and size say.
    if (*texture == 0) {
        gl->glGenTextures(1, texture);
        gl->glBindTexture(GL_TEXTURE_2D, *texture);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Storage first, then only the part the framebuffer has: reading past it is undefined.
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, W, H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl->glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, int(m_bufferSize.width()), int(m_bufferSize.height()));
        ES_LOG_GL_ERRORS();
        return;
    }
    // Both edges are rounded and then clipped to the buffer and the texture. An origin x of -3.4
    // with width 10 gives x0 = 0 and x1 = 7, so seven columns are copied.
    const int x0 = std::max(0, int(std::lround(origin.x()))), y0 = std::max(0, int(std::lround(origin.y())));
    const int x1 = std::min({W, int(m_bufferSize.width()), int(std::lround(origin.x() + size.width()))});
    const int y1 = std::min({H, int(m_bufferSize.height()), int(std::lround(origin.y() + size.height()))});
    gl->glBindTexture(GL_TEXTURE_2D, *texture);
    // A region wholly outside gives a zero or negative extent, and GL rejects negative ones.
    if (x1 > x0 && y1 > y0)
        gl->glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x0, y0, x1 - x0, y1 - y0);
    ES_LOG_GL_ERRORS();
}

void ESBaseRender::clearWithRed(float red, float green, float blue, float alpha)
{
    QOpenGLFunctions_3_3_Core* gl = esGL();
    gl->glClearColor(red, green, blue, alpha);
    gl->glClear(GL_COLOR_BUFFER_BIT);
}

// Needs m_program set and a buffer bound to GL_ARRAY_BUFFER. Each vertex is six floats, 24 bytes:
// four for position, then two texture coordinates starting at byte 16. Null texCoords are written
// as zeros.
void ESBaseRender::loadQuad(const float (*corners)[2], const float* texCoords)
{
    QOpenGLFunctions_3_3_Core* gl = esGL();
    float vertices[4][6];
    for (int i = 0; i < 4; ++i) {
        vertices[i][0] = corners[i][0];
        vertices[i][1] = corners[i][1];
        vertices[i][2] = 0;
        vertices[i][3] = 1;
        vertices[i][4] = texCoords ? texCoords[2 * i] : 0;
        vertices[i][5] = texCoords ? texCoords[2 * i + 1] : 0;
    }
    gl->glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    const GLint position = GLint(m_program->attributeIndex(QStringLiteral("a_position")));
    // A negative index means the program has no such attribute, so the array is left alone.
    if (position >= 0) {
        gl->glVertexAttribPointer(GLuint(position), 4, GL_FLOAT, GL_FALSE, 24, nullptr);
        gl->glEnableVertexAttribArray(GLuint(position));
    }
    const GLint coord = GLint(m_program->attributeIndex(QStringLiteral("a_texCoord")));
    if (coord >= 0) {
        gl->glVertexAttribPointer(GLuint(coord), 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(16));
        gl->glEnableVertexAttribArray(GLuint(coord));
    }
}

// The fan forms triangles 0-1-2 and 0-2-3, so the loaded corners must run around the outline, not
// zigzag.
void ESBaseRender::drawQuad()
{
    esGL()->glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    ES_LOG_GL_ERRORS();
}

QRectF ESBaseRender::drawPoints(const LPPoint* points, size_t count)
{
    // The bounds start inside out so that the first point can set them. With nothing drawn they
    // stay so, and a 100 by 80 buffer returns a rectangle of width -100 and height -80.
    double minX = m_bufferSize.width(), minY = m_bufferSize.height(), maxX = 0, maxY = 0;
    if (count > 0 && m_program) {
        QOpenGLFunctions_3_3_Core* gl = esGL();
        // Choosing a program leaves none bound in GL, and uniforms go to the bound one, so this
        // must come before them.
        m_program->use();
        gl->glUniform4f(GLint(m_program->uniformIndex(QStringLiteral("a_color"))), m_red, m_green, m_blue, m_flow);
        gl->glUniform2f(GLint(m_program->uniformIndex(QStringLiteral("u_viewSize"))), float(m_bufferSize.width()),
                        float(m_bufferSize.height()));
        static const float square[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        loadQuad(square, nullptr);
        for (size_t i = 0; i < count; ++i) {
            const LPPoint& p = points[i];
            gl->glUniform2f(GLint(m_program->uniformIndex(QStringLiteral("a_center"))), p.position.x, p.position.y);
            gl->glUniform1f(GLint(m_program->uniformIndex(QStringLiteral("a_pointSize"))), p.radius);
            drawQuad();
            // Half the size sent to the shader, plus one pixel: a radius of 10 at x = 50 covers 44
            // to 56. The result is not clipped to the buffer.
            const double pad = p.radius / 2.0 + 1;
            minX = std::min(minX, p.position.x - pad);
            minY = std::min(minY, p.position.y - pad);
            maxX = std::max(maxX, p.position.x + pad);
            maxY = std::max(maxY, p.position.y + pad);
        }
    }
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}
