/*
 * Blends a stroke layer over a saved background, pixel by pixel, and writes the result into the
 * canvas. Each pixel goes from bytes to floats, through the formula its blend type picks, and back
 * to clamped bytes. The background is only read, so with a separate canvas image the same
 * rectangle can be blended again as the stroke grows without the paint piling up.
 */
#include "view/BlendModes.h"

#include <algorithm>
#include <cmath>

namespace zqdraw {

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba load(const uchar* p)
{
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void store(uchar* p, const Rgba& c)
{
    auto byte = [](float v) { return uchar(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
}

// The blended pixel; the background itself where the mode writes nothing.
Rgba blendPixel(int type, const Rgba& bg, const Rgba& line, float opacity)
{
    const Rgba L{line.r * opacity, line.g * opacity, line.b * opacity, line.a * opacity};
    const bool nothing = line.a < 0.001f || L.a < 0.0001f;
    switch (type) {
    case kBlendReplace:
        return L;
    case kBlendBehind:
        if (nothing)
            return bg;
        return {L.r * (1 - bg.a) + bg.r, L.g * (1 - bg.a) + bg.g, L.b * (1 - bg.a) + bg.b, L.a * (1 - bg.a) + bg.a};
    case kBlendErase:
        if (nothing)
            return bg;
        return {bg.r * (1 - L.a), bg.g * (1 - L.a), bg.b * (1 - L.a), bg.a * (1 - L.a)};
    case kBlendBrightness:
        if (nothing)
            return bg;
        return {std::max(L.r, bg.r), std::max(L.g, bg.g), std::max(L.b, bg.b), bg.a + (1 - bg.a) * L.a};
    case kBlendMultiply: {
        if (line.a < 0.0001f || L.a < 0.0001f)
            return bg;
        const float sL = 1 - L.a, sB = 1 - bg.a, ra = bg.a + (1 - bg.a) * L.a;
        // Each premultiplied colour is laid over white, the two are multiplied, and the white
        // share of the result, 1 - ra, is taken off again. Two opaque layers at 0.5 give 0.5 * 0.5
        // - 0 = 0.25.
        auto channel = [&](float b, float l) { return (sB + b) * (sL + l) - (1 - ra); };
        return {channel(bg.r, L.r), channel(bg.g, L.g), channel(bg.b, L.b), ra};
    }
    case kBlendTarnish: {
        if (nothing)
            return bg;
        const float sL = 1 - L.a, sB = 1 - bg.a, ra = bg.a * sL + L.a;
        // The same white backing as in multiply, but the darker of the two values is kept.
        auto channel = [&](float b, float l) { return std::min(sB + b, sL + l) - (1 - ra); };
        return {channel(bg.r, L.r), channel(bg.g, L.g), channel(bg.b, L.b), ra};
    }
    case kBlendReset:
        return bg;
    default:
        return {bg.r * (1 - L.a) + L.r, bg.g * (1 - L.a) + L.g, bg.b * (1 - L.a) + L.b, bg.a * (1 - L.a) + L.a};
    }
}

}  // namespace

void blendStroke(int blendType, const QImage& background, const QImage& line, float opacity, QImage& canvas,
                 const QRect& rect)
{
    const QRect area = rect & canvas.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* bgRow = background.constScanLine(y);
        const uchar* lineRow = line.constScanLine(y);
        uchar* out = canvas.scanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            const uchar* l = lineRow + 4 * x;
            const uchar* b = bgRow + 4 * x;
            // An empty stroke pixel leaves the background bytes unchanged. Replace has to go on to
            // the blend, because there an empty pixel clears the canvas.
            if (l[3] == 0 && blendType != kBlendReplace) {
                std::copy(b, b + 4, out + 4 * x);
                continue;
            }
            store(out + 4 * x, blendPixel(blendType, load(b), load(l), opacity));
        }
    }
}

}  // namespace zqdraw
