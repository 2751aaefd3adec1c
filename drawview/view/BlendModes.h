#pragma once

#include <QImage>
#include <QRect>

namespace zqdraw {

// The canvas blend types of the drawing view.
enum BlendType : int {
    kBlendNormal = 1,
    kBlendReplace = 2,
    kBlendReserved = 3,
    kBlendBehind = 4,
    kBlendErase = 5,
    kBlendTarnish = 6,
    kBlendBrightness = 7,
    kBlendMultiply = 8,
    kBlendReset = 9,
};

// Writes into `canvas` over `rect` the blend of the stroke layer `line` over `background` (all
// premultiplied RGBA of one size), scaled by `opacity`. Types outside 2..9 blend as normal.
void blendStroke(int blendType, const QImage& background, const QImage& line, float opacity, QImage& canvas,
                 const QRect& rect);

}  // namespace zqdraw
