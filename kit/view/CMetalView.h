#pragma once

#include "view/CRender.h"

#include <QOpenGLExtraFunctions>
#include <QOpenGLWidget>

#include <map>
#include <memory>

class QOpenGLFramebufferObject;
class QOpenGLShaderProgram;
class CMetalRender;

// The OpenGL view of the GPU compositor. Both passes run in paintGL on the GUI thread, which
// owns the context: the tile pass into an intermediate framebuffer (only when a render asked
// for it), then the blend pass into the widget. Textures keep their top row at t = 0; only the
// tile pass, whose viewports are measured from the top, turns y over.
class CMetalView : public QOpenGLWidget, protected QOpenGLExtraFunctions {
    Q_OBJECT
public:
    CMetalView(CMetalRender* render, QWidget* parent);
    ~CMetalView() override;
    // OpenGL 3.3, core profile.
    static QSurfaceFormat surfaceFormat();
    // False when the context came without 3.3 core or a shader failed.
    bool isUsable() const { return m_usable; }
    void setTilesDirty() { m_tilesDirty = true; }
    // A frame has been composed and painted.
    bool hasComposed() const { return m_hasComposed; }
    int64_t deviceTextureLimit() const { return m_deviceTextureLimit; }

Q_SIGNALS:
    void failed();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    GLuint textureFor(const QImage& image);
    void releaseGL();
    void tilePass();
    void blendPass();

    CMetalRender* m_render;
    bool m_usable = false;
    bool m_tilesDirty = false;
    bool m_hasComposed = false;
    int64_t m_deviceTextureLimit = 0;
    std::unique_ptr<QOpenGLShaderProgram> m_tileProgram;
    std::unique_ptr<QOpenGLShaderProgram> m_blendProgram;
    std::unique_ptr<QOpenGLFramebufferObject> m_intermediate;
    GLuint m_vao = 0;
    GLuint m_vertexBuffer = 0;
    // Uploaded images by cache key, dropped when no longer drawn.
    std::map<qint64, GLuint> m_textures;
};

// The compositor over OpenGL 3.3 core; its render completes when the frame is swapped, or at
// once while the view is not on screen (it composes when it is shown).
class CMetalRender : public CRender {
public:
    explicit CMetalRender(QWidget* parent);
    ~CMetalRender() override;
    QWidget* view() const override;
    CMetalView* metalView() const { return m_view; }
    bool isOpenGL() const override { return true; }
    void render(Completion completion) override;
    QImage screenImage() override;

private:
    friend class CMetalView;
    QPointer<CMetalView> m_view;
    bool m_waitingForSwap = false;
};
