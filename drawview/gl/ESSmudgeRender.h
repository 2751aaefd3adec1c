#pragma once

#include "gl/ESLineRender.h"

#include <functional>

// Smudge dabs: each takes the colour under the previous point of the stroke from the layer it
// draws into and smears it forward. Render type 0 draws smudge dabs; any other type copies a
// texture (the smudge layer, or what the bind callback binds) through quads (the show program).
class ESSmudgeRender : public ESLineRender {
public:
    // Binds the source texture at the unit given and answers its size.
    using TextureBind = std::function<QSizeF(GLenum unit)>;

    ESSmudgeRender();
    ~ESSmudgeRender() override;

    bool isValid() const { return m_program != nullptr; }
    bool hasShowProgram() const { return m_showProgram != nullptr; }
    static QString smudgeRenderSmudgeVertexShaderString();
    static QString smudgeRenderSmudgeFrangmentShaderString();
    static QString smudgeRenderShowVertexShaderString();
    static QString smudgeRenderShowFrangmentShaderString();
    bool setVertexShaderString(const QString& vertexShader, const QString& fragmentShader) override;

    void setSmudgeTextureID(GLuint texture, GLenum unit);
    bool useSmudgeTexture();

    QRectF drawPoints(const LPPoint* points, size_t count) override { return drawPoints(points, count, 0); }
    QRectF drawPoints(const LPPoint* points, size_t count, unsigned renderType);
    QRectF drawPoints(const LPPoint* points, size_t count, unsigned renderType, const TextureBind& bind);

    void setMoistQuantity(float value) { m_moistQuantity = value; }
    float moistQuantity() const { return m_moistQuantity; }
    void setLoadQuantity(float value) { m_loadQuantity = value; }
    float loadQuantity() const { return m_loadQuantity; }
    void setMixQuantity(float value) { m_mixQuantity = value; }
    float mixQuantity() const { return m_mixQuantity; }
    void setSmudgeControl(bool on) { m_smudgeControl = on; }
    bool smudgeControl() const { return m_smudgeControl; }
    // At least 1.
    void setSmudgeControlValue(float value) { m_smudgeControlValue = std::max(value, 1.0f); }
    float smudgeControlValue() const { return m_smudgeControlValue; }
    // The mix quantity ramped in over the first smudgeControlValue points of a stroke.
    float mixQuantityAtPointIndex(uint64_t index) const;
    LPPosition texturePosition() const { return m_samplePosition; }

private:
    void loadVertices(const float (*positions)[2], const float* texCoords, const float* bgCoords);

    std::unique_ptr<ESProgram> m_showProgram;
    GLuint m_smudgeTexture = 0;
    GLenum m_smudgeTexturePosition = GL_TEXTURE7;
    float m_moistQuantity = 0;
    float m_loadQuantity = 0;
    float m_mixQuantity = 0;
    bool m_smudgeControl = false;
    float m_smudgeControlValue = 0;
    LPPosition m_samplePosition;
    float m_textureSize_2 = 0;
};
