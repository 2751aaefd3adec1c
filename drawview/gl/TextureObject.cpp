/*
 * Builds mipmapped GL textures from images or raw pixels, and computes the alpha masks used as
 * brush tips. Each TextureObject constructor fixes the texture size first, because the cell
 * coordinates are fractions of it, then fills the cells and uploads through bindTexture. Input
 * that cannot be used leaves the texture id at 0, which the other methods treat as having no
 * texture. TexturesTool is independent of GL and hands its pixels out as an image or a byte
 * vector.
 */
#include "gl/TextureObject.h"

#include "gl/ESGL.h"

#include <QPainter>

#include <cmath>
#include <cstring>

namespace {

constexpr QImage::Format kTextureFormat = QImage::Format_RGBA8888_Premultiplied;

}  // namespace

TextureObject::TextureObject(const QImage& image)
{
    if (image.isNull())
        return;
    // Must be set before loading, which lays the image out at this size. A side above 2048 is
    // squeezed to fit.
    m_size = QSize(std::min(2048, ExponentialWithInter(image.width())), std::min(2048, ExponentialWithInter(image.height())));
    loadTextureWithImages({image});
}

TextureObject::TextureObject(const QList<QImage>& images, int quality) : m_size(quality, quality)
{
    if (quality > 0)
        loadTextureWithImages(images);
}

TextureObject::TextureObject(const uchar* data, QSize size)
{
    if (!data || size.width() <= 0 || size.height() <= 0)
        return;
    m_size = QSize(ExponentialWithInter(size.width()), ExponentialWithInter(size.height()));
    // Zero-filled, so the padding beyond the given pixels is transparent.
    std::vector<uchar> buffer(size_t(m_size.width()) * m_size.height() * 4, 0);
    const size_t row = size_t(size.width()) * 4;
    // Rows are copied one by one because the two strides differ: for a 3 pixel row in a 4 pixel
    // texture, the source advances 12 bytes and the buffer 16. The caller's data must be tightly
    // packed.
    for (int k = 0; k < size.height(); ++k)
        std::memcpy(buffer.data() + size_t(k) * m_size.width() * 4, data + size_t(k) * row, row);
    m_vertiesCount = 1;
    setCell(0, QRectF(0, 0, size.width(), size.height()));
    m_textureID = bindTexture(buffer.data(), m_textureID);
}

TextureObject::~TextureObject()
{
    destoryTexture();
}

// The images are drawn into a layout with row 0 at the top, stored bottom row first, so each
// lands upright in GL terms; an image larger than its cell is squeezed to the cell.
bool TextureObject::loadTextureWithImages(const QList<QImage>& images)
{
    const int W = m_size.width(), H = m_size.height();
    QImage layout(W, H, kTextureFormat);
    layout.fill(Qt::transparent);
    const int count = int(images.size());
    // Two to four images give a 2 x 2 grid and five or more a 4 x 4 grid; images past the
    // sixteenth are left out.
    m_vertiesCount = count < 2 ? 1 : (count <= 4 ? 4 : 16);
    const int grid = m_vertiesCount == 1 ? 1 : (m_vertiesCount == 4 ? 2 : 4);
    const int cellW = W / grid, cellH = H / grid;
    QPainter painter(&layout);
    for (int i = 0; i < std::min(count, 16); ++i) {
        const QImage& image = images[i];
        // A null image leaves its cell blank, and the images after it keep their own indexes.
        if (image.isNull())
            continue;
        const int column = i % grid, row = i / grid;
        // An image smaller than its cell keeps its size and sits in the top left corner. In a 512
        // texture with a 4 x 4 grid, index 4 goes to (0, 128); if it fills the cell, v runs from
        // 0.5 to 0.75.
        const QRect rect(cellW * column, cellH * row, std::min(cellW, image.width()), std::min(cellH, image.height()));
        painter.drawImage(rect, image.convertToFormat(kTextureFormat));
        // In texture terms v runs from the bottom row of the stored layout.
        setCell(unsigned(i), QRectF(rect.x(), H - rect.y() - rect.height(), rect.width(), rect.height()));
    }
    // The painter has to finish before the layout's pixels are read.
    painter.end();
    const QImage stored = layout.mirrored(false, true);
    m_textureID = bindTexture(stored.constBits(), m_textureID);
    return m_textureID != 0;
}

void TextureObject::setCell(unsigned index, const QRectF& rect)
{
    const float W = float(m_size.width()), H = float(m_size.height());
    const float uMin = float(rect.x()) / W, vMin = float(rect.y()) / H;
    const float uMax = float(rect.x() + rect.width()) / W, vMax = float(rect.y() + rect.height()) / H;
    // The first corner is repeated at the end so that a reader can skip one pair and still get
    // four corners, as the smudge renderer does to start from the top left.
    m_cells[index] = {uMin, vMin, uMin, vMax, uMax, vMax, uMax, vMin, uMin, vMin};
}

const TextureObject::Cell& TextureObject::vertiesOfTextureIndex(unsigned index) const
{
    return m_cells[index < m_vertiesCount ? index : 0];
}

GLuint TextureObject::bindTexture(const uchar* data, GLuint texture)
{
    QOpenGLFunctions_3_3_Core* gl = esGL();
    if (!gl || !data)
        return 0;
    // A name passed in is reused and its contents replaced; a new one is made just for 0.
    if (texture == 0)
        gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lets rows start at any byte, and remains in force for later uploads in this context.
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_size.width(), m_size.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    // The minifying filter reads mipmaps, so without this step the texture would be incomplete and
    // could not be sampled properly.
    gl->glGenerateMipmap(GL_TEXTURE_2D);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    ES_LOG_GL_ERRORS();
    return texture;
}

bool TextureObject::useAtPosition(GLenum unit)
{
    if (m_textureID == 0)
        return false;
    QOpenGLFunctions_3_3_Core* gl = esGL();
    gl->glActiveTexture(unit);
    gl->glBindTexture(GL_TEXTURE_2D, m_textureID);
    return true;
}

void TextureObject::destoryTexture()
{
    if (m_textureID == 0)
        return;
    // Deletion needs GL functions; without them the id is simply cleared, which also makes a
    // second call harmless.
    if (QOpenGLFunctions_3_3_Core* gl = esGL()) {
        gl->glBindTexture(GL_TEXTURE_2D, 0);
        gl->glDeleteTextures(1, &m_textureID);
    }
    m_textureID = 0;
}

float TexturesTool::distanceOfPoint(float x0, float y0, float x1, float y1)
{
    const float dx = x0 - x1, dy = y0 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

float TexturesTool::alphaOfValue(float value, float ref)
{
    // Full at a value of 0 or below, and falling to nothing at ref. Callers must keep ref above
    // zero.
    return std::clamp(1.0f - value / ref, 0.0f, 1.0f);
}

QImage TexturesTool::textureImageWithSize(int n) const
{
    // The user image comes back at its own size; n is ignored.
    if (m_type == 0)
        return m_image;
    const int size = n < 4 ? 3 : n;
    QImage tip(size, size, kTextureFormat);
    // Four bytes a pixel leave no padding at the end of a scan line, so the tightly packed layout
    // written here fits the image.
    processTextureData(tip.bits(), size);
    return tip;
}

std::vector<uchar> TexturesTool::textureDataWithSize(int n) const
{
    const int size = n < 4 ? 3 : n;
    std::vector<uchar> data(size_t(size) * size * 4);
    processTextureData(data.data(), size);
    return data;
}

// Values are computed for one quadrant and mirrored into the other three.
void TexturesTool::processTextureData(uchar* data, int n) const
{
    // Clears the colour bytes too, which stay 0. Type 0 and unknown types stop after this, leaving
    // an empty tip.
    std::memset(data, 0, size_t(n) * n * 4);
    if (m_type < 1 || m_type > 3)
        return;
    const int half = n / 2;
    auto put = [&](int i, int j, uchar alpha) { data[(size_t(i) * n + j) * 4 + 3] = alpha; };
    for (int i = 0; i <= half; ++i) {
        for (int j = 0; j <= half; ++j) {
            const float d = distanceOfPoint(float(j), float(i), float(half), float(half));
            uchar alpha = 0;
            if (m_type == 1) {
                // Solid up to inner, then a squared fade to the rim. With half 20 and hardness
                // 0.5, inner is 9.5 and the falloff 10.5, so a distance of 14.75 gives 0.5,
                // squared to 0.25, and an alpha of 63.
                const float inner = 0.95f * m_hardness * half;
                const float falloff = half - inner;
                const float a = falloff > 0.001f ? alphaOfValue(d - inner, falloff) : (d <= half ? 1.0f : 0.0f);
                alpha = uchar(255 * a * a);
            } else if (m_type == 2) {
                const float width = std::max(2.0f, m_control);
                // R is the middle of the band, placed so that its outer edge touches the tip's
                // edge. With half 20, width 6 and hardness 0, R is 17 and the fade is 3 wide; a
                // distance of 18.5 gives half strength, scaled by 0.3 to an alpha of 38.
                const float R = half - width / 2, k = width / 2;
                const float f = (1 - 0.85f * m_hardness) * k;
                const float inner = std::max(0.0f, k - f);
                const float e = std::abs(d - R);
                const float a = f > 0.001f ? alphaOfValue(e - inner, f) : (e <= inner ? 1.0f : 0.0f);
                alpha = uchar(a * (0.3f + 0.7f * m_hardness) * 255);
            } else {
                const float c = m_control;
                // The control value is an aspect ratio: with half 20, 0.5 gives half-sides of 10
                // by 20, and 2 gives 20 by 10. The floor of 0.01 keeps the width above zero.
                const float W2 = half * (c > 1 ? 1.0f : std::max(0.01f, c));
                const float H2 = half / (c < 1 ? 1.0f : std::max(0.01f, c));
                const float f = (1 - 0.95f * m_hardness) * std::min(W2, H2);
                const float iW = W2 - f, iH = H2 - f;
                const float x = float(half - j), y = float(half - i);
                const float fx = x > W2 ? 0.0f : (x <= iW ? 1.0f : 1 - (x - iW) / f);
                const float fy = y > H2 ? 0.0f : (y <= iH ? 1.0f : 1 - (y - iH) / f);
                float a;
                // Beyond both inner edges the fade is measured from the inner corner, which rounds
                // the shape. With inner edges at 0 and f 20, the pixel offset (6, 8) is 10 away
                // and gets half strength.
                if (x > iW && y > iH) {
                    const float dc = distanceOfPoint(x, y, iW, iH);
                    a = dc > f ? 0.0f : 1 - dc / f;
                } else {
                    a = std::min(fx, fy);
                }
                alpha = uchar(255 * std::clamp(a, 0.0f, 1.0f));
            }
            put(i, j, alpha);
            // In an even-sized disc or ring the centre value goes to a single pixel. At n = 8, the
            // mirrored writes would spread it over rows and columns 3 and 4.
            if (m_type != 3 && i == half && j == half)
                continue;
            put(i, n - 1 - j, alpha);
            put(n - 1 - i, j, alpha);
            put(n - 1 - i, n - 1 - j, alpha);
        }
    }
}
