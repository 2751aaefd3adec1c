#pragma once

#include "gl/ESProgram.h"
#include "gl/TextureObject.h"
#include "line/LinePoints.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <vector>

// The root of the drawing view's renders: brush colour, opacity and flow, the brush texture,
// the canvas size, and a cache of compiled programs keyed by their two shader texts. Draws dabs
// as plain coloured squares. Every call needs the drawing view's GL context current.
class ESBaseRender {
public:
    ESBaseRender();
    virtual ~ESBaseRender();
    ESBaseRender(const ESBaseRender&) = delete;
    ESBaseRender& operator=(const ESBaseRender&) = delete;

    static QString baseRenderVertexShaderString();
    static QString baseRenderFrangmentShaderString();

    // Empty texts stand for the render's own; false (and the old program kept) when the pair
    // does not compile or link.
    virtual bool setVertexShaderString(const QString& vertexShader, const QString& fragmentShader);
    virtual void bindAttributeForProgram(ESProgram&) {}

    ESProgromObject* programObjectWithVertexShaderString(const QString& vertexShader, const QString& fragmentShader);
    bool isExistWithVertexShaderString(const QString& vertexShader, const QString& fragmentShader);
    bool addProgramWithVertexShaderString(const QString& vertexShader, const QString& fragmentShader);
    bool useProgramWithVertexShaderString(const QString& vertexShader, const QString& fragmentShader);
    virtual void removeProgramWithVertexShaderString(const QString& vertexShader, const QString& fragmentShader);
    size_t programCount() const { return m_programObjects.size(); }
    ESProgram* program() const { return m_program; }
    const QString& vertexShaderString() const { return m_vertexShaderString; }
    const QString& fragmentShaderString() const { return m_fragmentShaderString; }

    // The colour's alpha is not used: draws send the flow in its place.
    void setRenderColor(const QColor& color);
    QColor renderColor() const { return m_renderColor; }
    void setTextureImage(const QImage& image, GLenum unit = GL_TEXTURE0);
    virtual void setTextureImages(const QList<QImage>& images, GLenum unit = GL_TEXTURE0);
    void setTextureData(const uchar* data, QSize size, GLenum unit = GL_TEXTURE0);
    TextureObject* brushTexture() const { return m_brushTexture.get(); }
    GLenum brushTexturePosition() const { return m_texturePosition; }
    unsigned numberOfTexture() const { return m_numberOfTexture; }

    // Copies a region of the bound read framebuffer (origin bottom-left) into a texture made
    // on first use at the powers of two that cover the buffer.
    void updateTextureAtOrigin(QPointF origin, QSizeF size, GLuint* texture, GLenum unit);

    void clear() { clearWithRed(0, 0, 0, 0); }
    void clearWithRed(float red, float green, float blue, float alpha);
    // Draws the dabs and gives the rectangle they touched (canvas pixels, top-left origin).
    virtual QRectF drawPoints(const LPPoint* points, size_t count);

    void setNeedScissor(bool on) { m_needScissor = on; }
    bool needScissor() const { return m_needScissor; }
    void setOpacity(float value) { m_opacity = value; }
    float opacity() const { return m_opacity; }
    void setFlow(float value) { m_flow = value; }
    float flow() const { return m_flow; }
    void setLineProcessType(int type) { m_lineProcessType = type; }
    int lineProcessType() const { return m_lineProcessType; }
    void setBufferSize(QSizeF size) { m_bufferSize = size; }
    QSizeF bufferSize() const { return m_bufferSize; }

protected:
    // Loads the 96 bytes of one quad (four vertices of position x, y, 0, 1 and u, v) and points
    // a_position and, when `withTexture`, a_texCoord at them.
    void loadQuad(const float (*corners)[2], const float* texCoords);
    void drawQuad();

    ESProgram* m_program = nullptr;
    std::unique_ptr<TextureObject> m_brushTexture;
    GLenum m_texturePosition = GL_TEXTURE0;
    float m_red = 0, m_green = 0, m_blue = 0;
    bool m_needScissor = false;
    float m_opacity = 1;
    float m_flow = 1;
    int m_lineProcessType = 0;
    QString m_vertexShaderString;
    QString m_fragmentShaderString;
    QColor m_renderColor;
    unsigned m_numberOfTexture = 0;
    std::vector<std::unique_ptr<ESProgromObject>> m_programObjects;
    QSizeF m_bufferSize;
};
