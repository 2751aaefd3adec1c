#pragma once

#include "gl/ESContext.h"
#include "gl/ESImageRender.h"
#include "gl/ESLineRender.h"
#include "gl/ESSmudgeRender.h"
#include "gl/TextureObject.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <memory>
#include <vector>

// The drawing view's canvas on the GPU: the render context with its four layers, the image
// render that composites the line layer over the background copy in the blend mode, and the
// line render that stamps the dabs. The view keeps an upright copy of the canvas pixels, which
// every step refreshes over the rectangle it changed.
class ZQDrawGLRoad {
public:
    // Null when this machine gives no OpenGL 3.3 core context or the layers cannot be made.
    static std::unique_ptr<ZQDrawGLRoad> create(QSize canvasSize);

    ESContext& context() { return m_context; }
    ESLineRender& lineRender() { return *m_line; }
    // Stamps the sub line, the stroke's second line with a radius, spacing and tip of its own,
    // into the sub-line layer; while it is on, the stroke shows only where both lines laid paint.
    ESLineRender& subRender() { return *m_subLine; }
    ESImageRender& imageRender() { return *m_image; }
    ESSmudgeRender& smudgeRender() { return *m_smudge; }
    TexturesTool& textureTool() { return m_tool; }

    // The tip the line render stamps, rebuilt at the radius while the tip type is not 0; gives
    // the new tip (a null image when none was made).
    QImage updateBrushTip(float radius);
    void setTextureImages(const QList<QImage>& images);

    // A stroke begins: the line layer is emptied and the background refreshed from the canvas.
    void beginLayers();
    // Stamps the dabs into the line layer (or smudges them in the smudge layer), and the sub
    // line's into the sub-line layer, and composites what they touched; gives that rectangle
    // (empty when nothing was drawn) and copies it into `canvas`.
    QRect stamp(const std::vector<LPPoint>& dabs, const std::vector<LPPoint>& subDabs, float flow, bool smudge,
                QImage& canvas);
    // Whether strokes are masked by the sub line.
    void setRepeatedlyRender(bool on);
    // The smudge layer becomes a copy of the background.
    void refillSmudgeLayer();
    // The whole canvas filled with a premultiplied colour.
    void clear(const QColor& color, QImage& canvas);
    // Stamps a picture as one textured quad of `size` canvas pixels at `center`, turned by
    // `radian`: composed over the canvas, or replacing the pixels under it; the view's blend
    // type is given back afterwards. Gives the changed rectangle, copied into `canvas`.
    QRect place(const QImage& image, QSizeF size, QPointF center, double radian, bool replace, int blendType, QImage& canvas);
    // Puts the pixels of `canvas` inside `rect` back on the GPU canvas.
    void write(const QImage& canvas, const QRect& rect);

private:
    explicit ZQDrawGLRoad(QSize canvasSize);
    void composite(const QRect& rect);
    void compositeSmudge(const QRect& rect);
    void readBack(const QRect& rect, QImage& canvas);

    ESContext m_context;
    QSize m_size;
    std::unique_ptr<ESImageRender> m_image;
    std::unique_ptr<ESLineRender> m_line;
    std::unique_ptr<ESLineRender> m_subLine;
    std::unique_ptr<ESSmudgeRender> m_smudge;
    TexturesTool m_tool;
};
