#pragma once

#include "line/LinePoints.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <qopengl.h>

#include <array>
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;

// The drawing view's OpenGL state: an off-screen OpenGL 3.3 core context every render draws
// into, four framebuffers (the canvas, the line, sub-line and half-size smudge layers), the
// scissor boxes that limit each pass and the read-back of pixels. Canvas rectangles have their
// origin at the top left; framebuffer rows run bottom first, and the read-back turns them
// upright here and nowhere else.
class ESContext {
public:
    enum RenderType : unsigned { Canvas = 0, Line = 1, SubLine = 2, Smudge = 3 };

    // Makes the context on an off-screen surface, sharing with `shareContext` when given.
    explicit ESContext(QOpenGLContext* shareContext = nullptr);
    ~ESContext();
    ESContext(const ESContext&) = delete;
    ESContext& operator=(const ESContext&) = delete;

    // False when no OpenGL 3.3 core context could be made.
    bool isValid() const;
    QOpenGLContext* context() const { return m_context.get(); }
    // Whether this machine gives an OpenGL 3.3 core context at all (asked once).
    static bool isOpenGLAvailable();

    bool changeToCurrentContext();
    static void setEnable(bool enable, GLenum capability);
    static bool enableForProporty(GLenum capability);
    void setBlendModeWithColorEquation(GLenum colorEquation, GLenum alphaEquation);
    void setBlendWithSCFactor(GLenum sc, GLenum dc, GLenum sa, GLenum da);
    void setBlendWithSFactor(GLenum s, GLenum d);
    // 0 erases by the source's alpha, 2 replaces, any other premultiplied source-over.
    void setBlendModelForType(unsigned type);

    bool createBufferWithSize(QSizeF size);
    bool resizeWithSize(QSizeF size);
    void destoryBuffer();
    void beginRenderForType(unsigned type);
    void finishRender();
    unsigned currentRenderType() const { return m_currentRenderType; }

    void scissorRect(const QRectF& rect);
    void scissorFromRect(const QRectF& from, const QRectF& rect);
    void scissorForPoints(const LPPoint* points, size_t count);
    void scissorFromRect(const QRectF& from, const LPPoint* points, size_t count);
    // Inside the canvas and at least one pixel wide and high.
    bool isEnableRect(const QRectF& rect) const;
    // A top-left-origin canvas rectangle in GL window coordinates.
    QRect gRectWithVRect(const QRectF& rect) const;

    // The canvas region into `buffer`, rows in framebuffer order; nothing for a null buffer or
    // a rectangle isEnableRect refuses.
    void readData(uchar* buffer, const QRectF& rect);
    // The canvas region, upright; a null image for a refused rectangle.
    QImage imageWithRect(const QRectF& rect);
    // The whole target of a type, upright (half size for the smudge layer).
    QImage imageForType(unsigned type);
    // Writes an upright premultiplied image into the canvas at `topLeft`.
    void writeCanvas(const QImage& image, QPoint topLeft);

    int backingWidth() const { return m_backingWidth; }
    int backingHeight() const { return m_backingHeight; }
    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(QSizeF size) { m_viewSize = size; }
    GLuint canvasTexture() const;
    GLuint lineTexture() const;
    GLuint subLineTexture() const;
    GLuint smudgeTexture() const;

private:
    QImage readTarget(unsigned type, QRect glRect);
    QSize targetSize(unsigned type) const;

    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    std::array<std::unique_ptr<QOpenGLFramebufferObject>, 4> m_frameBuffer;
    unsigned m_currentRenderType = 0;
    int m_backingWidth = 0;
    int m_backingHeight = 0;
    QSizeF m_viewSize;
};
