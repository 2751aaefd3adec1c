#pragma once

#include <QImage>
#include <QList>
#include <QSize>

#include <qopengl.h>

#include <algorithm>
#include <array>
#include <vector>

// One GL texture made from an image, an atlas of up to 16 images, or raw pixels, with the
// texture coordinates of each atlas cell. Needs a current GL context.
class TextureObject {
public:
    // Ten floats a cell: the five (u, v) pairs tracing its outline from (uMin, vMin); vMax is
    // the image's top edge.
    using Cell = std::array<float, 10>;

    // At the smallest powers of two that hold the image (each at most 2048).
    explicit TextureObject(const QImage& image);
    // An atlas of quality x quality pixels: one cell, a 2 x 2 or a 4 x 4 grid by the count.
    TextureObject(const QList<QImage>& images, int quality);
    // Rows given bottom first (GL order), premultiplied RGBA; at powers of two that hold them.
    TextureObject(const uchar* data, QSize size);
    ~TextureObject();
    TextureObject(const TextureObject&) = delete;
    TextureObject& operator=(const TextureObject&) = delete;

    GLuint textureID() const { return m_textureID; }
    bool didInit() const { return m_textureID != 0; }
    bool isEnabled() const { return m_textureID != 0; }
    QSize pixSize() const { return m_size; }
    int qualityType() const { return std::max(m_size.width(), m_size.height()); }
    unsigned vertiesCount() const { return m_vertiesCount; }
    // An index not below vertiesCount gives cell 0.
    const Cell& vertiesOfTextureIndex(unsigned index) const;
    const Cell& verties() const { return m_cells[0]; }

    bool use() { return useAtPosition(GL_TEXTURE0); }
    bool useAtPosition(GLenum unit);
    void destoryTexture();

private:
    bool loadTextureWithImages(const QList<QImage>& images);
    void setCell(unsigned index, const QRectF& rect);
    GLuint bindTexture(const uchar* data, GLuint texture);

    GLuint m_textureID = 0;
    QSize m_size;
    unsigned m_vertiesCount = 1;
    std::array<Cell, 16> m_cells{};
};

// Brush tips: grey-scale alpha masks (R = G = B = 0) of a given size from a tip type, a
// hardness and a control value, or a user image for type 0.
class TexturesTool {
public:
    // 0 user image, 1 soft disc, 2 ring, 3 rounded rectangle; any other type is an empty tip.
    void setTextureType(int type) { m_type = type; }
    int textureType() const { return m_type; }
    void setHardness(float hardness) { m_hardness = hardness; }
    float hardness() const { return m_hardness; }
    void setTextureControlValue(float value) { m_control = value; }
    float textureControlValue() const { return m_control; }
    void setImage(const QImage& image) { m_image = image; }
    const QImage& image() const { return m_image; }

    // A tip of n x n pixels (3 x 3 below 4), premultiplied RGBA; the user image for type 0.
    QImage textureImageWithSize(int n) const;
    // The tip's pixels, n x n x 4 bytes; all zero for type 0.
    std::vector<uchar> textureDataWithSize(int n) const;
    void processTextureData(uchar* data, int n) const;

    static float distanceOfPoint(float x0, float y0, float x1, float y1);
    static float alphaOfValue(float value, float ref);

private:
    int m_type = 1;
    float m_hardness = 0;
    float m_control = 0;
    QImage m_image;
};
