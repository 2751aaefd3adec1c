/*
 * Paints page tiles in two passes: tilePass draws the render's tile images into an offscreen
 * framebuffer, and blendPass puts that picture and the highlight overlay on the widget.
 * CMetalRender::render marks the tiles dirty, requests a repaint and runs the completions after
 * the buffer swap, after a one-second limit, or at once when no paint is to be awaited. Textures
 * are cached by image key and trimmed in each tile pass. Painting does nothing until initializeGL
 * has succeeded and set m_usable.
 */
#include "view/CMetalView.h"

#include <QDebug>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QTimer>

#include <cmath>
#include <set>

namespace {

// Clip position and texture coordinate: the texture's top row lands at the top of the target.
const GLfloat kQuad[] = {-1, -1, 0, 1, 1, -1, 1, 1, -1, 1, 0, 0, 1, 1, 1, 0};

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoord;
uniform float flipY;
out vec2 uv;
void main() {
    uv = texCoord;
    gl_Position = vec4(position.x, position.y * flipY, 0.0, 1.0);
})";

const char* kTileFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D tile;
out vec4 color;
void main() { color = vec4(texture(tile, uv).rgb, 1.0); })";

// Multiplied in normal mode (white leaves the page), screened in dark mode (black leaves it).
const char* kBlendFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D page;
uniform sampler2D overlay;
uniform float dark;
uniform float hasOverlay;
out vec4 color;
void main() {
    vec3 p = texture(page, uv).rgb;
    vec3 o = hasOverlay > 0.5 ? texture(overlay, uv).rgb : vec3(1.0 - dark);
    vec3 multiplied = p * o;
    vec3 screened = 1.0 - (1.0 - p) * (1.0 - o);
    color = vec4(mix(multiplied, screened, dark), 1.0);
})";

// Returns null after logging when a shader does not compile or link; initializeGL then emits
// failed() and leaves the view unusable.
std::unique_ptr<QOpenGLShaderProgram> makeProgram(const char* fragment)
{
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
        !program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !program->link()) {
        qWarning() << "Failed to create pipeline state:" << program->log();
        return nullptr;
    }
    return program;
}

}  // namespace

QSurfaceFormat CMetalView::surfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    return format;
}

CMetalView::CMetalView(CMetalRender* render, QWidget* parent) : QOpenGLWidget(parent), m_render(render)
{
    setFormat(surfaceFormat());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

CMetalView::~CMetalView()
{
    // There is no context if the widget was never initialised, and then there is nothing to
    // release.
    if (context()) {
        // The base class destroys the context later, when this object's members are gone; the
        // handler from initializeGL must not run then.
        disconnect(context(), nullptr, this, nullptr);
        makeCurrent();
        releaseGL();
        doneCurrent();
    }
}

// Needs the context current. It clears every name it deletes, so a second call finds nothing to
// delete.
void CMetalView::releaseGL()
{
    for (auto& [key, texture] : m_textures)
        glDeleteTextures(1, &texture);
    m_textures.clear();
    m_intermediate.reset();
    m_tileProgram.reset();
    m_blendProgram.reset();
    if (m_vertexBuffer)
        glDeleteBuffers(1, &m_vertexBuffer);
    if (m_vao)
        glDeleteVertexArrays(1, &m_vao);
    m_vertexBuffer = m_vao = 0;
}

void CMetalView::initializeGL()
{
    // Resolves the GL functions, so it has to come before the first gl call.
    initializeOpenGLFunctions();
    const QSurfaceFormat format = context()->format();
    // The requested format is only a wish, so what the driver actually gave is checked.
    if (format.version() < qMakePair(3, 3) || format.profile() != QSurfaceFormat::CoreProfile) {
        qWarning() << "OpenGL 3.3 core is not supported on this device";
        Q_EMIT failed();
        return;
    }
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    m_deviceTextureLimit = limit;
    m_tileProgram = makeProgram(kTileFragment);
    m_blendProgram = makeProgram(kBlendFragment);
    if (!m_tileProgram || !m_blendProgram) {
        Q_EMIT failed();
        return;
    }
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kQuad), kQuad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Each vertex is four floats, position then texture coordinate: the stride is 16 bytes and the
    // coordinate starts at byte 8.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), reinterpret_cast<void*>(2 * sizeof(GLfloat)));
    glBindVertexArray(0);
    m_usable = true;
    // The context can go while the view lives on, for instance when it moves to another window.
    // Painting then stops until initializeGL runs again for the new context.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        releaseGL();
        doneCurrent();
        m_usable = false;
    });
}

GLuint CMetalView::textureFor(const QImage& image)
{
    // The cache key changes when an image's pixels are modified, so an edited image gets a new
    // texture. A hit binds nothing, so the caller has to bind the result.
    if (auto it = m_textures.find(image.cacheKey()); it != m_textures.end())
        return it->second;
    // Uploaded by hand, row 0 first: the texture's top row is at t = 0.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The row length is given in pixels, four bytes each, so padded rows are read properly. It is
    // set back to 0 below because it would affect later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba.bytesPerLine() / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba.width(), rgba.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.constBits());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Stored under the key of the image passed in, not of the converted one, or the next look-up
    // would miss.
    m_textures[image.cacheKey()] = texture;
    return texture;
}

void CMetalView::tilePass()
{
    const QSize size = m_render->intermediateSize();
    if (!m_intermediate || m_intermediate->size() != size)
        m_intermediate = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::NoAttachment,
                                                                    GL_TEXTURE_2D, GL_RGBA8);
    m_intermediate->bind();
    glViewport(0, 0, size.width(), size.height());
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    m_tileProgram->bind();
    // Turned over, a tile's top row lands at the framebuffer's low y, which is t = 0 when it is
    // sampled. The picture is thus stored like an uploaded image, and blendPass can draw both with
    // flipY 1.
    m_tileProgram->setUniformValue("flipY", -1.0f);
    m_tileProgram->setUniformValue("tile", 0);
    glActiveTexture(GL_TEXTURE0);
    std::set<qint64> drawn;
    for (const CImageTileItem& item : m_render->imageTextures()) {
        // The quad always fills the viewport, so the viewport places the tile: x 100, y 50, 256 by
        // 256 at scale 2 becomes 200, 100, 512 by 512.
        const QRectF r(item.rect.x() * item.scale, item.rect.y() * item.scale, item.rect.width() * item.scale,
                       item.rect.height() * item.scale);
        // With y turned over, the viewport's origin is the intermediate's top left.
        glViewport(int(std::lround(r.x())), int(std::lround(r.y())), int(std::lround(r.width())), int(std::lround(r.height())));
        glBindTexture(GL_TEXTURE_2D, textureFor(item.texture));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        drawn.insert(item.texture.cacheKey());
    }
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // Keeps only textures drawn in this pass and the current highlight's, so the cache does
        // not grow as tiles change.
        if (!drawn.count(it->first) && it->first != m_render->highlightTexture().cacheKey()) {
            glDeleteTextures(1, &it->second);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    // QOpenGLWidget draws into a framebuffer of its own, so binding 0 would miss the widget.
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

void CMetalView::blendPass()
{
    const double dpr = devicePixelRatioF();
    // The tile pass leaves the viewport at its last tile; here it covers the widget in device
    // pixels.
    glViewport(0, 0, int(std::lround(width() * dpr)), int(std::lround(height() * dpr)));
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!m_intermediate)
        return;
    const bool dark = m_render->isDarkModel();
    const QImage& overlay = m_render->highlightTexture();
    m_blendProgram->bind();
    m_blendProgram->setUniformValue("flipY", 1.0f);
    m_blendProgram->setUniformValue("page", 0);
    m_blendProgram->setUniformValue("overlay", 1);
    m_blendProgram->setUniformValue("dark", dark ? 1.0f : 0.0f);
    // Without an overlay the shader uses white in normal mode and black in dark mode, which leave
    // the page as it is. With page 0.8 and overlay 0.5, multiplying gives 0.4 and screening 0.9.
    m_blendProgram->setUniformValue("hasOverlay", overlay.isNull() ? 0.0f : 1.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_intermediate->texture());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Unit 1 is made active before textureFor, which may bind while uploading and would otherwise
    // replace the page on unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, overlay.isNull() ? 0 : textureFor(overlay));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glActiveTexture(GL_TEXTURE0);
}

void CMetalView::paintGL()
{
    if (!m_usable)
        return;
    glBindVertexArray(m_vao);
    // Both passes overwrite their target; page and overlay are mixed in the shader.
    glDisable(GL_BLEND);
    if (m_tilesDirty) {
        // Cleared even when the render declines the tile pass; the earlier intermediate picture,
        // if there is one, is then blended again.
        m_tilesDirty = false;
        if (m_render->tilePassRuns())
            tilePass();
    }
    m_hasComposed = m_intermediate != nullptr;
    blendPass();
    glBindVertexArray(0);
}

CMetalRender::CMetalRender(QWidget* parent) : m_view(new CMetalView(this, parent))
{
    QObject::connect(m_view, &QOpenGLWidget::frameSwapped, m_view, [this] {
        // The swap and the timer in render can both end a wait; exchange lets the first one
        // through and the other finds false.
        if (std::exchange(m_waitingForSwap, false))
            complete();
    });
}

CMetalRender::~CMetalRender() { delete m_view.data(); }

QWidget* CMetalRender::view() const { return m_view; }

void CMetalRender::render(Completion completion)
{
    // Added before any early return, since each path ends by calling complete().
    addCompletion(std::move(completion));
    if (!m_view)
        return complete();
    const double dpr = m_view->devicePixelRatioF();
    // Compared in device pixels. A matching frame counts only once something was composed, or the
    // first picture would never be drawn.
    if (isSameFrame((QSizeF(m_view->size()) * dpr).toSize()) && m_view->hasComposed()) {
        complete();
        return;
    }
    m_view->setTilesDirty();
    // A view not on screen paints nothing and swaps nothing: it composes when it is shown.
    if (!m_view->isVisible()) {
        complete();
        return;
    }
    // Set before the update is requested, so the swap that follows finds a wait to end.
    m_waitingForSwap = true;
    m_view->update();
    // A window that is shown but not exposed paints nothing: the pass still ends.
    QTimer::singleShot(1000, m_view, [this] {
        if (std::exchange(m_waitingForSwap, false))
            complete();
    });
}

// Renders the widget and reads it back from the GPU; gives a null image when there is no view.
QImage CMetalRender::screenImage() { return m_view ? m_view->grabFramebuffer() : QImage(); }
