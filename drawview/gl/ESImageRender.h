#pragma once

#include "gl/ESBaseRender.h"

// Composites: draws quads that read the stroke layer (or an image) and a background copy of
// the canvas and write their blend, in one of nine modes, as the final canvas pixel.
class ESImageRender : public ESBaseRender {
public:
    // 1 normal, 2 replace, 3 reserved (normal), 4 behind, 5 erase, 6 tarnish (darken),
    // 7 brightness (lighten), 8 multiply, 9 reset.
    explicit ESImageRender(QSizeF bufferSize = QSizeF());
    ~ESImageRender() override;

    bool isValid() const { return m_program != nullptr; }
    static QString imageRenderVertexShaderString();
    static QString fragmentShaderStringForBlendType(int type);
    static QString vertexShaderStringForBlendType(int) { return imageRenderVertexShaderString(); }
    // The blend type whose fragment text this is, 0 for any other text.
    static int blendTypeOfFragmentShaderString(const QString& text);

    // 0 is refused; a mode whose program fails keeps the old one.
    void setBlendType(int type);
    int blendType() const { return m_blendType; }

    void updateBGTextureAtPos(GLenum unit);
    // Origin and size in canvas pixels with a top-left origin.
    void updateBGTextureAtOrigin(QPointF origin, QSizeF size, GLenum unit);
    GLuint bgTexture() const { return m_bgTexture; }
    QSize bgTextureSize() const { return m_bgTextureSize; }
    bool useBGTexture();
    bool useLineTexture();
    bool useSubLineTexture();
    // Layers of the render context; not deleted here.
    void setLineTextureID(GLuint texture, GLenum unit);
    void setSubLineTextureID(GLuint texture, GLenum unit);

    QRectF drawPoints(const LPPoint* points, size_t count) override;
    void removeProgramWithVertexShaderString(const QString& vertexShader, const QString& fragmentShader) override;

    void setRoundness(float value) { m_roundness = value; }
    float roundness() const { return m_roundness; }
    void setRadian(float value) { m_radian = value; }
    float radian() const { return m_radian; }
    void setFlipX(bool on) { m_flipX = on; }
    void setFlipY(bool on) { m_flipY = on; }
    // The brush texture (an image) is the source instead of the line layer, for one draw.
    void setUseLargeTexture(bool on) { m_useLargeTexture = on; }
    void setRepeatedlyRenderEnabled(bool on) { m_repeatedlyRenderEnabled = on; }
    bool repeatedlyRenderEnabled() const { return m_repeatedlyRenderEnabled; }

private:
    int m_blendType = 1;
    float m_roundness = 1;
    float m_radian = 0;
    bool m_flipX = false;
    bool m_flipY = false;
    bool m_useLargeTexture = false;
    bool m_repeatedlyRenderEnabled = false;
    GLuint m_bgTexture = 0;
    GLenum m_bgTexturePosition = GL_TEXTURE3;
    QSize m_bgTextureSize;
    GLuint m_lineTexture = 0;
    GLenum m_lineTexturePosition = GL_TEXTURE4;
    QSizeF m_lineTextureSize;
    GLuint m_subLineTexture = 0;
    GLenum m_subLineTexturePosition = GL_TEXTURE5;
};
