/*
 * Sets up an off-screen OpenGL 3.3 core context, keeps four layers to draw into, and moves pixels
 * between them and QImage. createBufferWithSize must succeed before a pass; beginRenderForType
 * then binds one layer, sets its viewport and records it as current, and the scissor methods clip
 * the drawing until finishRender. The read-backs bind another layer for a moment and use that
 * record to bind the current one again. A null m_context marks a context that could not be made,
 * which changeToCurrentContext reports as false to the methods that ask it.
 */
#include "gl/ESContext.h"

#include "gl/ESGL.h"

#include <QDebug>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <algorithm>
#include <cmath>

namespace {

QSurfaceFormat coreFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    return format;
}

// The driver may answer a request with another version or profile, so the format it really gave is
// tested. Pairs compare the major number first: (4, 1) passes and (3, 2) does not.
bool isCore33(const QSurfaceFormat& format)
{
    return format.version() >= qMakePair(3, 3) && format.profile() == QSurfaceFormat::CoreProfile;
}

}  // namespace

// A successful probe makes itself current and its destructor releases it, so the first call leaves
// no context current on the thread. Later calls only return the stored answer.
bool ESContext::isOpenGLAvailable()
{
    static const bool available = [] {
        ESContext probe;
        return probe.isValid();
    }();
    return available;
}

ESContext::ESContext(QOpenGLContext* shareContext)
{
    m_surface = std::make_unique<QOffscreenSurface>();
    m_surface->setFormat(coreFormat());
    m_surface->create();
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(coreFormat());
    if (shareContext)
        m_context->setShareContext(shareContext);
    // The order matters: the real format is known only after create(), and esGL() looks its
    // functions up through the current context. A failure at any step drops the context, which is
    // what isValid() tests.
    if (!m_surface->isValid() || !m_context->create() || !isCore33(m_context->format())
        || !m_context->makeCurrent(m_surface.get()) || !esGL())
        m_context.reset();
}

ESContext::~ESContext()
{
    if (!m_context)
        return;
    // The framebuffers must go while the context can still be made current, since their GL names
    // are deleted through it.
    destoryBuffer();
    m_context->doneCurrent();
}

bool ESContext::isValid() const
{
    return m_context != nullptr;
}

bool ESContext::changeToCurrentContext()
{
    if (!m_context)
        return false;
    if (QOpenGLContext::currentContext() != m_context.get())
        m_context->makeCurrent(m_surface.get());
    return true;
}

void ESContext::setEnable(bool enable, GLenum capability)
{
    QOpenGLFunctions_3_3_Core* gl = esGL();
    if (bool(gl->glIsEnabled(capability)) == enable)
        return;
    if (enable)
        gl->glEnable(capability);
    else
        gl->glDisable(capability);
}

bool ESContext::enableForProporty(GLenum capability)
{
    return esGL()->glIsEnabled(capability);
}

void ESContext::setBlendModeWithColorEquation(GLenum colorEquation, GLenum alphaEquation)
{
    setEnable(true, GL_BLEND);
    esGL()->glBlendEquationSeparate(colorEquation, alphaEquation);
}

void ESContext::setBlendWithSCFactor(GLenum sc, GLenum dc, GLenum sa, GLenum da)
{
    setEnable(true, GL_BLEND);
    esGL()->glBlendFuncSeparate(sc, dc, sa, da);
}

void ESContext::setBlendWithSFactor(GLenum s, GLenum d)
{
    setEnable(true, GL_BLEND);
    esGL()->glBlendFunc(s, d);
}

// The blend equation only adds, so the factors decide the result. Type 0 multiplies the target by
// one minus the source alpha and adds nothing: a source alpha of 0.25 leaves 75% of every channel.
void ESContext::setBlendModelForType(unsigned type)
{
    setBlendModeWithColorEquation(GL_FUNC_ADD, GL_FUNC_ADD);
    if (type == 0)
        setBlendWithSFactor(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    else if (type == 2)
        setBlendWithSFactor(GL_ONE, GL_ZERO);
    else
        setBlendWithSFactor(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Replaces all four layers, so earlier pixels are lost. The size is cut to whole pixels and held
// at 1 or more: 800.7 by 0 becomes 800 by 1.
bool ESContext::createBufferWithSize(QSizeF size)
{
    if (!changeToCurrentContext())
        return false;
    destoryBuffer();
    m_backingWidth = std::max(1, int(size.width()));
    m_backingHeight = std::max(1, int(size.height()));
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
    format.setInternalTextureFormat(GL_RGBA8);
    for (unsigned type = Canvas; type <= Smudge; ++type) {
        auto buffer = std::make_unique<QOpenGLFramebufferObject>(targetSize(type), format);
        if (!buffer->isValid()) {
            qWarning("Failed to make complete framebuffer object %x, line %d", esGL()->glCheckFramebufferStatus(GL_FRAMEBUFFER),
                     __LINE__);
            return false;
        }
        QOpenGLFunctions_3_3_Core* gl = esGL();
        gl->glBindTexture(GL_TEXTURE_2D, buffer->texture());
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glBindTexture(GL_TEXTURE_2D, 0);
        // New storage holds whatever the driver had: every layer starts transparent.
        buffer->bind();
        gl->glViewport(0, 0, buffer->width(), buffer->height());
        // glClear obeys the scissor box, so a test left on by an earlier pass would leave part of
        // the new layer uncleared.
        setEnable(false, GL_SCISSOR_TEST);
        gl->glClearColor(0, 0, 0, 0);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        m_frameBuffer[type] = std::move(buffer);
    }
    beginRenderForType(Canvas);
    m_currentRenderType = Canvas;
    return true;
}

// The smudge layer keeps the size it was made with.
bool ESContext::resizeWithSize(QSizeF size)
{
    if (!m_frameBuffer[Smudge])
        return createBufferWithSize(size);
    // createBufferWithSize destroys every layer, so the smudge layer is moved out first. Going
    // from 800x600 to 1000x600 makes a new one of 500x300, which differs from the old 400x300, so
    // the old one goes back with its pixels. At an equal size the new, transparent one stays.
    std::unique_ptr<QOpenGLFramebufferObject> smudge = std::move(m_frameBuffer[Smudge]);
    const QSize smudgeSize = smudge->size();
    if (!createBufferWithSize(size))
        return false;
    if (smudgeSize != m_frameBuffer[Smudge]->size())
        m_frameBuffer[Smudge] = std::move(smudge);
    return true;
}

void ESContext::destoryBuffer()
{
    if (!changeToCurrentContext())
        return;
    // Unbinding first keeps a framebuffer from being deleted while it is still the drawing target.
    QOpenGLFramebufferObject::bindDefault();
    for (auto& buffer : m_frameBuffer)
        buffer.reset();
}

QSize ESContext::targetSize(unsigned type) const
{
    // Integer division rounds down and the floor of 1 keeps the layer usable: an 801x1 canvas has
    // a 400x1 smudge layer.
    if (type == Smudge)
        return {std::max(1, m_backingWidth / 2), std::max(1, m_backingHeight / 2)};
    return {m_backingWidth, m_backingHeight};
}

void ESContext::beginRenderForType(unsigned type)
{
    // A refused call changes nothing, so the recorded type still names the layer bound last.
    if (type > Smudge || !changeToCurrentContext() || !m_frameBuffer[type])
        return;
    m_currentRenderType = type;
    m_frameBuffer[type]->bind();
    const QSize size = targetSize(type);
    esGL()->glViewport(0, 0, size.width(), size.height());
    // The last pass's box was worked out for another target, so each pass starts unclipped and has
    // to set its own.
    setEnable(false, GL_SCISSOR_TEST);
}

// Drawing is finished before anything reads the targets back.
void ESContext::finishRender()
{
    if (!changeToCurrentContext())
        return;
    // glFlush hands the queued commands to the driver and does not wait for them.
    esGL()->glFlush();
    setEnable(false, GL_SCISSOR_TEST);
}

void ESContext::scissorRect(const QRectF& rect)
{
    scissorFromRect(QRectF(0, 0, m_backingWidth, m_backingHeight), rect);
}

// Scales a top-left rectangle from the space of `from` to the target and adds a pixel of margin.
// With `from` 100x100 and a target of 200x200, x from 10.6 to 20.2 becomes 19 to 41: 10 * 2 - 1
// and 20 * 2 + 1.
void ESContext::scissorFromRect(const QRectF& from, const QRectF& rect)
{
    const QSizeF S = m_currentRenderType == Canvas && !m_viewSize.isEmpty() ? m_viewSize
                                                                            : QSizeF(m_backingWidth, m_backingHeight);
    const double kx = S.width() / from.width(), ky = S.height() / from.height();
    const QRectF r = rect.normalized();
    // Capping at s before taking 1 off keeps the low edge inside the target. Together with the
    // lowest high edge of 1, a rectangle wholly outside still gives a box one pixel across, not a
    // negative size, which glScissor rejects.
    auto low = [](double minimum, double k, double s) {
        const double v = std::min(std::trunc(minimum) * k, s) - 1;
        return v < 0 ? 0 : int(v);
    };
    auto high = [](double maximum, double k, double s) {
        double v = std::trunc(maximum) * k;
        v = v < 0 ? 1 : v + 1;
        return int(v < s ? v : s);
    };
    const int x0 = low(r.left(), kx, S.width()), y0 = low(r.top(), ky, S.height());
    const int x1 = high(r.right(), kx, S.width()), y1 = high(r.bottom(), ky, S.height());
    setEnable(true, GL_SCISSOR_TEST);
    // GL counts y from the bottom, so the box starts at the height less its lower edge: 19 to 41
    // in a target 200 high starts at 159 and is 22 high.
    esGL()->glScissor(x0, int(S.height() - y1), x1 - x0, y1 - y0);
}

void ESContext::scissorForPoints(const LPPoint* points, size_t count)
{
    scissorFromRect(QRectF(0, 0, m_backingWidth, m_backingHeight), points, count);
}

// Boxes all the dabs. A point's radius is used as the full side of its square, so half of it plus
// one pixel is the reach: radius 10 at (50, 40) covers 44 to 56 by 34 to 46.
void ESContext::scissorFromRect(const QRectF& from, const LPPoint* points, size_t count)
{
    float minX = float(from.width()), minY = float(from.height()), maxX = 0, maxY = 0;
    for (size_t i = 0; i < count; ++i) {
        const float pad = points[i].radius / 2 + 1;
        minX = std::min(minX, points[i].position.x - pad);
        minY = std::min(minY, points[i].position.y - pad);
        maxX = std::max(maxX, points[i].position.x + pad);
        maxY = std::max(maxY, points[i].position.y + pad);
    }
    // No points: the rectangle is the from-rectangle's size turned inside out, which normalises
    // to the whole target.
    scissorFromRect(from, QRectF(minX, minY, maxX - minX, maxY - minY));
}

bool ESContext::isEnableRect(const QRectF& rect) const
{
    // Touching the edges is allowed: on an 800x600 canvas the whole canvas passes, while the same
    // size moved right by 1 is refused.
    return QRectF(0, 0, m_backingWidth, m_backingHeight).contains(rect) && rect.width() >= 1 && rect.height() >= 1;
}

// Truncates the edges and subtracts them, so a rectangle that isEnableRect accepts does not become
// empty. On a canvas 600 high, (10.5, 20, 30, 40) gives x 10, y 540, width 30 and height 40.
QRect ESContext::gRectWithVRect(const QRectF& rect) const
{
    const double H = m_backingHeight;
    const int x = int(rect.left()), y = int(H - rect.bottom());
    return QRect(x, y, int(rect.right()) - x, int(H - rect.top()) - y);
}

// The buffer needs 4 bytes for each pixel of gRectWithVRect's result, which can be wider than
// `rect`: x 10.6 with width 1.5 spans 10 to 12, so 2 pixels.
void ESContext::readData(uchar* buffer, const QRectF& rect)
{
    if (!buffer || !isEnableRect(rect) || !changeToCurrentContext())
        return;
    const QRect g = gRectWithVRect(rect);
    m_frameBuffer[Canvas]->bind();
    QOpenGLFunctions_3_3_Core* gl = esGL();
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl->glReadPixels(g.x(), g.y(), g.width(), g.height(), GL_RGBA, GL_UNSIGNED_BYTE, buffer);
    if (m_currentRenderType != Canvas)
        m_frameBuffer[m_currentRenderType]->bind();
}

// Takes the rectangle in GL window coordinates and the target's own pixels, so callers convert
// canvas rectangles first.
QImage ESContext::readTarget(unsigned type, QRect glRect)
{
    if (type > Smudge || !m_frameBuffer[type] || glRect.isEmpty() || !changeToCurrentContext())
        return QImage();
    QImage image(glRect.size(), QImage::Format_RGBA8888_Premultiplied);
    m_frameBuffer[type]->bind();
    QOpenGLFunctions_3_3_Core* gl = esGL();
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // QImage rows are 4-byte aligned, and 4 bytes a pixel keeps them packed.
    gl->glReadPixels(glRect.x(), glRect.y(), glRect.width(), glRect.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    // Puts the layer of the running pass back, so a read-back in the middle of it does not
    // redirect later draws.
    if (m_currentRenderType != type && m_frameBuffer[m_currentRenderType])
        m_frameBuffer[m_currentRenderType]->bind();
    // The one place where framebuffer rows become upright.
    image.mirror(false, true);
    return image;
}

QImage ESContext::imageWithRect(const QRectF& rect)
{
    if (!isEnableRect(rect))
        return QImage();
    return readTarget(Canvas, gRectWithVRect(rect));
}

QImage ESContext::imageForType(unsigned type)
{
    return readTarget(type, QRect(QPoint(0, 0), targetSize(type)));
}

void ESContext::writeCanvas(const QImage& image, QPoint topLeft)
{
    if (image.isNull() || !changeToCurrentContext() || !m_frameBuffer[Canvas])
        return;
    // Only the overlap with the canvas is written. A 100x100 image at (-20, 10) leaves the area
    // (0, 10, 80, 100), which is read from (20, 0) in the image.
    const QRect area = QRect(topLeft, image.size()) & QRect(0, 0, m_backingWidth, m_backingHeight);
    if (area.isEmpty())
        return;
    const QImage rows = image.copy(area.translated(-topLeft))
                            .convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                            .mirrored(false, true);
    QOpenGLFunctions_3_3_Core* gl = esGL();
    gl->glBindTexture(GL_TEXTURE_2D, m_frameBuffer[Canvas]->texture());
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A texture upload replaces the pixels directly, with no blending or scissor. The rows were
    // flipped above, so the area starts at its bottom edge: 600 - 10 - 100 = 490 for the same
    // image on a canvas 600 high.
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, area.x(), m_backingHeight - area.y() - area.height(), area.width(), area.height(),
                        GL_RGBA, GL_UNSIGNED_BYTE, rows.constBits());
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    ES_LOG_GL_ERRORS();
}

// The framebuffer object owns this name, and 0 means there is no layer yet. Ask again after
// creating or resizing the buffers, because a stored name dies with its layer.
GLuint ESContext::canvasTexture() const
{
    return m_frameBuffer[Canvas] ? m_frameBuffer[Canvas]->texture() : 0;
}

GLuint ESContext::lineTexture() const
{
    return m_frameBuffer[Line] ? m_frameBuffer[Line]->texture() : 0;
}

GLuint ESContext::subLineTexture() const
{
    return m_frameBuffer[SubLine] ? m_frameBuffer[SubLine]->texture() : 0;
}

GLuint ESContext::smudgeTexture() const
{
    return m_frameBuffer[Smudge] ? m_frameBuffer[Smudge]->texture() : 0;
}
