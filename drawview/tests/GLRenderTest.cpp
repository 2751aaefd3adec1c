/*
 * Runs the OpenGL drawing code on a real context and checks the pixels and rectangles that come
 * out. The lower tests make a context with its layers, bind one as the target, set the blending,
 * draw dabs through a render and read pixels back. The upper ones drive whole strokes and pictures
 * through ZQDrawView, some of them on the OpenGL and CPU roads side by side. View coordinates run
 * downward while OpenGL's run upward, so many expected values include a turned y. Tolerances of a
 * few levels allow for rounding in 8-bit layers.
 */
#include "gl/ESContext.h"
#include "gl/ESGL.h"
#include "gl/ESImageRender.h"
#include "gl/ESLineRender.h"
#include "gl/ESSmudgeRender.h"
#include "gl/TextureObject.h"
#include "view/BlendModes.h"
#include "view/ZQDrawView.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// A render context with its layers at a given size, current for the test.
struct GLCanvas {
    ESContext context;
    // A constructor cannot use the ASSERT macros, so a failure here is recorded but the test goes
    // on.
    explicit GLCanvas(QSizeF size = QSizeF(200, 100))
    {
        EXPECT_TRUE(context.isValid());
        EXPECT_TRUE(context.createBufferWithSize(size));
    }
    // Gives the box as OpenGL holds it, x and y measured from the bottom left corner of the
    // target.
    QRect scissorBox()
    {
        GLint box[4] = {};
        esGL()->glGetIntegerv(GL_SCISSOR_BOX, box);
        return QRect(box[0], box[1], box[2], box[3]);
    }
    // Copies the raw bytes into the QColor, so the channels stay premultiplied: half-covered red
    // reads as (128, 0, 0, 128). The point must lie inside the canvas, because a rectangle
    // reaching past it gives a null image with no bytes to read.
    QColor canvasPixel(QPoint at)
    {
        const QImage pixel = context.imageWithRect(QRectF(at, QSizeF(1, 1)));
        const uchar* p = pixel.constBits();
        return QColor(p[0], p[1], p[2], p[3]);
    }
};

struct Rgba {
    float r, g, b, a;
};

// Scales the colour by its alpha, as the layers store it: red 0.8 at alpha 0.6 becomes 0.48.
Rgba premultiplied(float r, float g, float b, float a)
{
    return {r * a, g * a, b * a, a};
}

}  // namespace

TEST(GLRenderTest, TheViewDrawsThroughOpenGLHere)
{
    ASSERT_TRUE(ESContext::isOpenGLAvailable()) << "no OpenGL 3.3 core context on this X server";
    ZQDrawView view(QSize(40, 30));
    EXPECT_TRUE(view.usesOpenGL());
}

TEST(GLRenderTest, LayersTakeTheTruncatedSizeAndTheSmudgeLayerHalfOfIt)
{
    // Fractions are cut, not rounded, so 800.7 gives 800. Halving cuts too: 601 rows give a smudge
    // layer of 300.
    for (const auto& [asked, backing, smudge] :
         {std::tuple{QSizeF(800.7, 600.2), QSize(800, 600), QSize(400, 300)}, {QSizeF(801, 601), QSize(801, 601), QSize(400, 300)}}) {
        GLCanvas canvas(asked);
        EXPECT_EQ(QSize(canvas.context.backingWidth(), canvas.context.backingHeight()), backing);
        EXPECT_EQ(canvas.context.imageForType(ESContext::Smudge).size(), smudge);
        EXPECT_EQ(canvas.context.imageForType(ESContext::Line).size(), backing);
        GLint viewport[4] = {};
        // The viewport has to follow the target, because the smudge layer is half as large and a
        // viewport left from the canvas would draw at the wrong scale.
        canvas.context.beginRenderForType(ESContext::Smudge);
        esGL()->glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(QSize(viewport[2], viewport[3]), smudge);
        canvas.context.beginRenderForType(ESContext::Canvas);
        esGL()->glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(QSize(viewport[2], viewport[3]), backing);
    }
}

TEST(GLRenderTest, RectanglesAreCheckedAndTurnedIntoWindowCoordinates)
{
    GLCanvas canvas(QSizeF(200, 100));
    struct Case {
        QRectF rect;
        bool enabled;
    };
    // A side shorter than one pixel is refused, as is a rectangle that leaves the canvas by a
    // single pixel. Touching the far edge is allowed: 150 + 50 is exactly 200.
    for (const Case& c : {Case{{0, 0, 200, 100}, true}, {{10, 10, 0.5, 20}, false}, {{10, 10, 20, 0.5}, false},
                          {{0, 0, 201, 100}, false}, {{-1, 0, 10, 10}, false}, {{150, 50, 50, 50}, true}})
        EXPECT_EQ(canvas.context.isEnableRect(c.rect), c.enabled) << c.rect.x() << "," << c.rect.width();
    // The y is turned about the canvas height: 100 - 20 - 40 = 40. The size stays.
    EXPECT_EQ(canvas.context.gRectWithVRect(QRectF(10, 20, 30, 40)), QRect(10, 40, 30, 40));
    // The rectangle ends at 210 on a canvas 200 wide; the result is a null image, not the part
    // that lies inside.
    EXPECT_TRUE(canvas.context.imageWithRect(QRectF(190, 90, 20, 20)).isNull());
    canvas.context.readData(nullptr, QRectF(0, 0, 10, 10));  // reads nothing, harms nothing
}

TEST(GLRenderTest, ScissorBoxesStayInsideTheTarget)
{
    GLCanvas canvas(QSizeF(200, 100));
    canvas.context.beginRenderForType(ESContext::Line);
    struct Case {
        QRectF rect;
        QRect box;  // GL window coordinates
    };
    // In the first case x is 20 - 1 = 19 and the width 30 + 2 = 32, while y is 100 - (10 + 40) - 1
    // = 49. In the second the padded span -16 to 16 is cut to 0 to 16 on both axes, which turned
    // upward starts at 100 - 16 = 84.
    const Case cases[] = {
        {{20, 10, 30, 40}, {19, 49, 32, 42}},   // padded by a pixel, y turned upward
        {{-15, -5, 30, 20}, {0, 84, 16, 16}},   // starts left of and above the target
        {{180, 80, 50, 50}, {179, 0, 21, 21}},  // ends past it
        {{-30, -30, 10, 10}, {0, 99, 1, 1}},    // wholly before it: the high corner is 1
    };
    for (const Case& c : cases) {
        canvas.context.scissorRect(c.rect);
        EXPECT_TRUE(ESContext::enableForProporty(GL_SCISSOR_TEST));
        EXPECT_EQ(canvas.scissorBox(), c.box) << c.rect.x() << "," << c.rect.y();
    }
    canvas.context.scissorForPoints(nullptr, 0);
    EXPECT_EQ(canvas.scissorBox(), QRect(0, 0, 200, 100)) << "no points: the whole target";
    const LPPoint dab{{100, 50}, 20, {}};
    // The dab's half size of 10 gets two more pixels on each side, so the box runs from 88 to 112
    // across and, turned upward, from 38 to 62.
    canvas.context.scissorForPoints(&dab, 1);
    EXPECT_EQ(canvas.scissorBox(), QRect(88, 38, 24, 24));
    // Ending the render must switch the scissor test off, or the last dab's box would also clip
    // what is drawn next.
    canvas.context.finishRender();
    EXPECT_FALSE(ESContext::enableForProporty(GL_SCISSOR_TEST));
}

TEST(GLRenderTest, ReadBackIsUprightAndTheRawReadKeepsFramebufferOrder)
{
    GLCanvas canvas(QSizeF(4, 4));
    QImage rows(4, 4, QImage::Format_RGBA8888_Premultiplied);
    rows.fill(Qt::blue);
    for (int x = 0; x < 4; ++x)
        rows.setPixelColor(x, 0, Qt::red);  // the top row
    // The image starts with its top row and the framebuffer with its bottom one, so the red row
    // tells at once whether writing and reading turn the picture the same way.
    canvas.context.writeCanvas(rows, QPoint(0, 0));
    const QImage upright = canvas.context.imageWithRect(QRectF(0, 0, 4, 4));
    EXPECT_EQ(upright.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(upright.pixelColor(0, 3), QColor(Qt::blue));
    EXPECT_EQ(canvas.context.imageForType(ESContext::Canvas), upright);
    // The buffer belongs to the caller and holds four bytes for each of the 16 pixels. A row takes
    // 16 bytes, so index 3 * 16 is the red byte of the last row's first pixel.
    uchar raw[4 * 4 * 4] = {};
    canvas.context.readData(raw, QRectF(0, 0, 4, 4));
    EXPECT_EQ(raw[0], 0) << "the first row read is the bottom one";
    EXPECT_EQ(raw[2], 255);
    EXPECT_EQ(raw[3 * 16 + 0], 255) << "the last row read is the top one";
}

TEST(GLRenderTest, BlendTypesEraseReplaceOrComposeOver)
{
    GLCanvas canvas(QSizeF(32, 32));
    ESBaseRender render;
    render.setBufferSize(QSizeF(32, 32));
    ASSERT_TRUE(render.setVertexShaderString(QString(), QString()));
    render.setRenderColor(QColor(255, 0, 0));
    render.setFlow(0.5f);
    const LPPoint dab{{16, 16}, 10, {}};
    struct Case {
        unsigned type;
        QColor want;  // premultiplied channels over opaque white
    };
    // The flow of 0.5 makes the dab (0.5, 0, 0, 0.5) premultiplied. Type 0 keeps 1 - 0.5 of the
    // white in every channel, type 2 stores the dab itself, and types 1 and 7 add the dab to half
    // of the white: red 0.5 + 0.5 = 1, green 0 + 0.5.
    for (const Case& c : {Case{0, QColor(128, 128, 128, 128)}, {2, QColor(128, 0, 0, 128)}, {1, QColor(255, 128, 128, 255)},
                          {7, QColor(255, 128, 128, 255)}}) {
        // The target is bound before the clear, which acts on whatever is bound, and each type
        // starts from fresh white so that no earlier dab shows through.
        canvas.context.beginRenderForType(ESContext::Canvas);
        render.clearWithRed(1, 1, 1, 1);
        canvas.context.setBlendModelForType(c.type);
        render.drawPoints(&dab, 1);
        const QColor got = canvas.canvasPixel(QPoint(16, 16));
        EXPECT_NEAR(got.red(), c.want.red(), 1) << c.type;
        EXPECT_NEAR(got.green(), c.want.green(), 1) << c.type;
        EXPECT_NEAR(got.alpha(), c.want.alpha(), 1) << c.type;
        EXPECT_EQ(canvas.canvasPixel(QPoint(2, 2)), QColor(255, 255, 255)) << "outside the dab";
    }
}

TEST(GLRenderTest, RendersGiveTheRectanglesTheirDabsTouch)
{
    GLCanvas canvas(QSizeF(200, 160));
    ESBaseRender base;
    base.setBufferSize(QSizeF(200, 160));
    ASSERT_TRUE(base.setVertexShaderString(QString(), QString()));
    // With no points the rectangle is inside out, starting at the far corner with a negative size.
    // isEmpty() is true for it, but a comparison of its width with zero is not.
    EXPECT_EQ(base.drawPoints(nullptr, 0), QRectF(200, 160, -200, -160));
    const LPPoint small{{50, 60}, 10, {}};
    // Half of 10 plus one pixel of padding is 6, so the rectangle starts at 50 - 6 = 44 and is 12
    // wide.
    EXPECT_EQ(base.drawPoints(&small, 1), QRectF(44, 54, 12, 12));

    ESImageRender image(QSizeF(200, 160));
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.drawPoints(nullptr, 0), QRectF(200, 160, -200, -160));
    // Roundness shortens the height only: 20 by 20 becomes 20 by 10 about the same centre, and
    // this render adds no padding.
    image.setRoundness(0.5f);
    const LPPoint wide{{100, 100}, 20, {}};
    EXPECT_EQ(image.drawPoints(&wide, 1), QRectF(90, 95, 20, 10));
    // A quarter turn swaps the two sides, which shows that the rectangle is taken from the turned
    // corners and not from the unturned quad.
    image.setRadian(float(std::numbers::pi / 2));
    const QRectF turned = image.drawPoints(&wide, 1);
    EXPECT_NEAR(turned.width(), 10, 1);
    EXPECT_NEAR(turned.height(), 20, 1);

    ESLineRender line;
    ASSERT_TRUE(line.isValid());
    line.setBufferSize(QSizeF(200, 160));
    // The line render's rectangle for no points has a size of zero instead of a negative one.
    EXPECT_EQ(line.drawPoints(nullptr, 0), QRectF(200, 160, 0, 0));
    line.setTextureImage(TexturesTool().textureImageWithSize(16));
    const LPPoint two{{40, 40}, 2, {}};
    EXPECT_EQ(line.drawPoints(&two, 1), QRectF(38, 38, 4, 4)) << "half-extent 1";
    // The half-extent of 1 is raised to 1.5 in this mode, and a pixel of padding makes it 2.5: 40
    // - 2.5 = 37.5.
    line.setLineProcessType(1);
    EXPECT_EQ(line.drawPoints(&two, 1), QRectF(37.5, 37.5, 5, 5)) << "small points keep 1.5";
    // Half of 20 plus one is 11, so the dab spans -11 to 11 on both axes and the part below zero
    // is cut off.
    const LPPoint corner{{0, 0}, 20, {}};
    EXPECT_EQ(line.drawPoints(&corner, 1), QRectF(0, 0, 11, 11)) << "clipped at the buffer";
}

TEST(GLRenderTest, ProgramsCompileOnceAndBlendTypesAreKeptOnlyWhenTheyWork)
{
    GLCanvas canvas;
    ESImageRender image(QSizeF(200, 100));
    ASSERT_TRUE(image.isValid());
    // The count is taken after construction, so the normal mode's program is already in it and
    // only the first switch to 8 may add one.
    const size_t compiled = image.programCount();
    image.setBlendType(8);
    image.setBlendType(1);
    image.setBlendType(8);
    EXPECT_EQ(image.programCount(), compiled + 1) << "the second multiply only switches";
    EXPECT_EQ(image.blendType(), 8);
    image.setBlendType(0);
    EXPECT_EQ(image.blendType(), 8) << "0 is refused";
    // Type 3 is reported under its own number but shares the shader of type 1, so the type cannot
    // be told from the current shader alone.
    image.setBlendType(3);
    EXPECT_EQ(image.blendType(), 3);
    EXPECT_EQ(image.fragmentShaderString(), ESImageRender::fragmentShaderStringForBlendType(1));
    image.setBlendType(12);
    EXPECT_EQ(image.blendType(), 12);
    // The way back from shader text to type knows the built-in sources; the text \"--\" counts as
    // type 3, and a shader it does not know gives 0, the same number setBlendType refuses.
    EXPECT_EQ(ESImageRender::blendTypeOfFragmentShaderString(ESImageRender::fragmentShaderStringForBlendType(8)), 8);
    EXPECT_EQ(ESImageRender::blendTypeOfFragmentShaderString(QStringLiteral("--")), 3);
    EXPECT_EQ(ESImageRender::blendTypeOfFragmentShaderString(QStringLiteral("void main() {}")), 0);

    // A program that does not compile is not taken: the current one stays.
    const QString vertex = image.vertexShaderString(), fragment = image.fragmentShaderString();
    // The vertex shader is good and only the fragment shader is broken, so this shows that one bad
    // half is enough to refuse the pair.
    EXPECT_FALSE(image.useProgramWithVertexShaderString(vertex, QStringLiteral("#version 150\nnot glsl")));
    EXPECT_EQ(image.fragmentShaderString(), fragment);
    // Removing the current program goes back to the normal mode first.
    image.setBlendType(5);
    // Falling back before the removal keeps the render from being left with a program that is
    // gone; the existence check below shows that the removal still took place.
    image.removeProgramWithVertexShaderString(image.vertexShaderString(), image.fragmentShaderString());
    EXPECT_EQ(image.blendType(), 1);
    EXPECT_FALSE(image.isExistWithVertexShaderString(vertex, ESImageRender::fragmentShaderStringForBlendType(5)));
}

// Each mode over a known background with a half-covered stroke, on the pixel the composite
// writes, against the mode's formula in premultiplied colour.
TEST(GLRenderTest, EachBlendShaderFollowsItsFormula)
{
    using Formula = std::function<Rgba(Rgba bg, Rgba L)>;
    // Stroke over background in premultiplied form. With alphas 0.6 and 0.5 the result is 0.6 *
    // 0.5 + 0.5 = 0.8.
    const auto over = [](Rgba bg, Rgba L) { return Rgba{bg.r * (1 - L.a) + L.r, bg.g * (1 - L.a) + L.g, bg.b * (1 - L.a) + L.b, bg.a * (1 - L.a) + L.a}; };
    struct Mode {
        int type;
        Formula formula;
    };
    // Type 4 is the same formula with the operands exchanged, so the stroke goes under what is
    // there. Type 5 uses only the stroke's alpha, to thin the background, and type 9 ignores the
    // stroke altogether.
    const Mode modes[] = {
        {1, over},
        {2, [](Rgba, Rgba L) { return L; }},
        {3, over},
        {4, [](Rgba bg, Rgba L) { return Rgba{L.r * (1 - bg.a) + bg.r, L.g * (1 - bg.a) + bg.g, L.b * (1 - bg.a) + bg.b, L.a * (1 - bg.a) + bg.a}; }},
        {5, [](Rgba bg, Rgba L) { return Rgba{bg.r * (1 - L.a), bg.g * (1 - L.a), bg.b * (1 - L.a), bg.a * (1 - L.a)}; }},
        {6, [](Rgba bg, Rgba L) {
             // Adding 1 - alpha lays a colour over white, and taking off 1 - ra removes the white
             // again. For the first pair's red: min(0.4 + 0.48, 0.5 + 0.05) - 0.2 = 0.35.
             const float sL = 1 - L.a, sB = 1 - bg.a, ra = bg.a * sL + L.a;
             return Rgba{std::min(sB + bg.r, sL + L.r) - (1 - ra), std::min(sB + bg.g, sL + L.g) - (1 - ra),
                         std::min(sB + bg.b, sL + L.b) - (1 - ra), ra};
         }},
        {7, [](Rgba bg, Rgba L) { return Rgba{std::max(L.r, bg.r), std::max(L.g, bg.g), std::max(L.b, bg.b), bg.a + (1 - bg.a) * L.a}; }},
        {8, [](Rgba bg, Rgba L) {
             // As with the minimum, both colours are laid over white first, here to be multiplied:
             // (0.4 + 0.48) * (0.5 + 0.05) - 0.2 = 0.284 for the first pair's red. An empty
             // background counts as white, so an opaque stroke keeps its own colour on it.
             const float sL = 1 - L.a, sB = 1 - bg.a, ra = bg.a + (1 - bg.a) * L.a;
             return Rgba{(sB + bg.r) * (sL + L.r) - (1 - ra), (sB + bg.g) * (sL + L.g) - (1 - ra), (sB + bg.b) * (sL + L.b) - (1 - ra), ra};
         }},
        {9, [](Rgba bg, Rgba) { return bg; }},
    };
    const std::pair<Rgba, Rgba> pairs[] = {
        {premultiplied(0.8f, 0.5f, 0.2f, 0.6f), premultiplied(0.1f, 0.2f, 0.9f, 0.5f)},
        {premultiplied(1, 1, 1, 1), premultiplied(0.9f, 0.3f, 0.1f, 1)},  // multiply by opaque white gives the colour
        {premultiplied(0, 0, 0, 0), premultiplied(0.2f, 0.7f, 0.4f, 1)},
    };
    GLCanvas canvas(QSizeF(64, 64));
    ESImageRender image(QSizeF(64, 64));
    // The stroke layer stays on unit 4 for the whole test and the background copy goes to unit 3,
    // so neither binding replaces the other.
    image.setLineTextureID(canvas.context.lineTexture(), GL_TEXTURE4);
    const QRect area(16, 16, 32, 32);
    for (const Mode& mode : modes) {
        image.setBlendType(mode.type);
        ASSERT_EQ(image.blendType(), mode.type);
        for (const auto& [bg, L] : pairs) {
            // Both layers are filled with one flat colour, so it does not matter where the shader
            // samples them and only the formula decides the result.
            canvas.context.beginRenderForType(ESContext::Line);
            image.clearWithRed(L.r, L.g, L.b, L.a);
            canvas.context.beginRenderForType(ESContext::Canvas);
            image.clearWithRed(bg.r, bg.g, bg.b, bg.a);
            // The canvas is copied while it is the target and already holds the background. The
            // shader reads this copy, since a texture cannot dependably be sampled while it is
            // being drawn to.
            image.updateBGTextureAtPos(GL_TEXTURE3);
            // With factors one and zero the shader's output replaces the pixel. Any other blending
            // would mix the background in a second time.
            canvas.context.setBlendWithSCFactor(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
            image.setFlipY(true);
            image.setRoundness(1);
            // The quad runs from 16 to 48 on both axes, so (30, 30) lies inside it and (4, 4)
            // keeps the background.
            const LPPoint point{{32, 32}, 32, {1, 1, 1}};
            image.drawPoints(&point, 1);
            const QColor got = canvas.canvasPixel(QPoint(30, 30));
            const Rgba want = mode.formula(bg, L);
            EXPECT_NEAR(got.red(), want.r * 255, 2) << "type " << mode.type << " bg alpha " << bg.a;
            EXPECT_NEAR(got.green(), want.g * 255, 2) << "type " << mode.type << " bg alpha " << bg.a;
            EXPECT_NEAR(got.blue(), want.b * 255, 2) << "type " << mode.type << " bg alpha " << bg.a;
            EXPECT_NEAR(got.alpha(), want.a * 255, 2) << "type " << mode.type << " bg alpha " << bg.a;
            EXPECT_NEAR(canvas.canvasPixel(QPoint(4, 4)).alpha(), bg.a * 255, 1) << "outside the quad";
        }
    }
}

TEST(GLRenderTest, TexturesTakePowerOfTwoSizesAndAtlasCells)
{
    GLCanvas canvas;
    auto picture = [](int w, int h) {
        QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::red);
        return image;
    };
    // Each side goes up to the next power of two, 300 to 512 and 200 to 256, and stops at 2048
    // however large the picture is.
    EXPECT_EQ(TextureObject(picture(300, 200)).pixSize(), QSize(512, 256));
    EXPECT_EQ(TextureObject(picture(3000, 100)).pixSize(), QSize(2048, 128));
    // This counts the cells of the square grid, not the pictures: the grid is 1, 2 or 4 cells a
    // side here, so three pictures take 4 cells and six take 16.
    EXPECT_EQ(TextureObject(QList<QImage>{picture(8, 8)}, 128).vertiesCount(), 1u);
    EXPECT_EQ(TextureObject(QList<QImage>(3, picture(8, 8)), 256).vertiesCount(), 4u);
    EXPECT_EQ(TextureObject(QList<QImage>(6, picture(8, 8)), 256).vertiesCount(), 16u);

    const TextureObject one(QList<QImage>{picture(100, 100)}, 128);
    ASSERT_TRUE(one.didInit());
    // The reference points into `one`, which has to outlive it. Elements 0 and 1 hold the low
    // corner and 4 and 5 the high one; the picture's 100 rows end at v = 1, so they start at (128
    // - 100) / 128.
    const TextureObject::Cell& cell = one.verties();
    EXPECT_FLOAT_EQ(cell[0], 0);                  // uMin
    EXPECT_FLOAT_EQ(cell[1], 28.0f / 128);        // vMin: the image sits at the top of the layout
    EXPECT_FLOAT_EQ(cell[4], 100.0f / 128);       // uMax
    EXPECT_FLOAT_EQ(cell[5], 1);                  // vMax
    const TextureObject squeezed(QList<QImage>{picture(300, 50)}, 128);
    EXPECT_FLOAT_EQ(squeezed.verties()[4], 1) << "wider than the cell: squeezed to it";
    const TextureObject four(QList<QImage>(3, picture(8, 8)), 256);
    // Comparing addresses shows that the very same cell is returned, not just one with equal
    // numbers.
    EXPECT_EQ(&four.vertiesOfTextureIndex(7), &four.verties()) << "an index past the cells gives cell 0";

    EXPECT_FALSE(TextureObject(nullptr, QSize(4, 4)).didInit());
    const uchar pixels[2 * 2 * 4] = {};
    EXPECT_EQ(TextureObject(pixels, QSize(2, 2)).pixSize(), QSize(2, 2));
}

// A dab count of three stamps three dabs on one centre: the coverage builds up as three.
TEST(GLRenderTest, SeveralDabsAPointBuildUpOnOneCentre)
{
    // Each call has a canvas and a render of its own, so no coverage is carried from one count to
    // the next.
    auto centreAlpha = [](uint64_t count) {
        GLCanvas canvas(QSizeF(64, 64));
        ESLineRender line;
        line.setBufferSize(QSizeF(64, 64));
        line.setTextureImage(TexturesTool().textureImageWithSize(32));
        line.setRenderColor(Qt::black);
        line.setFlow(0.3f);
        line.setDistributionCount(count);
        // Starts a new stroke after the settings are made and before the first point is drawn.
        line.resetLineProporty();
        canvas.context.beginRenderForType(ESContext::Canvas);
        canvas.context.setBlendModelForType(1);
        const LPPoint point{{32, 32}, 32, {1, 1, 1}};
        line.drawPoints(&point, 1);
        return canvas.canvasPixel(QPoint(32, 32)).alphaF();
    };
    const double one = centreAlpha(1);
    // Guards the next check: if nothing were drawn, both sides of it would be zero and it would
    // pass.
    EXPECT_GT(one, 0.2);
    // Each dab covers the same share of what is still bare. A single alpha of 0.3 would give 1 -
    // 0.7 * 0.7 * 0.7 = 0.657 for three.
    EXPECT_NEAR(centreAlpha(3), 1 - std::pow(1 - one, 3), 0.02);
}

TEST(GLRenderTest, TheSmudgeMixRampsInAndItsControlValueIsAtLeastOne)
{
    GLCanvas canvas;
    ESSmudgeRender smudge;
    ASSERT_TRUE(smudge.isValid());
    EXPECT_TRUE(smudge.hasShowProgram());
    smudge.setSmudgeControlValue(0.5f);
    EXPECT_EQ(smudge.smudgeControlValue(), 1);
    smudge.setSmudgeControlValue(4);
    smudge.setMixQuantity(0.8f);
    // The share is (index - 1) / 4 with a control value of 4, held at 1 from the fifth point on.
    // Point 3 gives 2 / 4, so the mix is 0.8 * 0.5 = 0.4.
    for (const auto& [index, share] : {std::pair{1, 0.0f}, {2, 0.25f}, {3, 0.5f}, {4, 0.75f}, {5, 1.0f}, {9, 1.0f}})
        EXPECT_FLOAT_EQ(smudge.mixQuantityAtPointIndex(uint64_t(index)), 0.8f * share) << index;
    smudge.setBufferSize(QSizeF(200, 100));
    EXPECT_EQ(smudge.drawPoints(nullptr, 0), QRectF(200, 100, 0, 0));
}

// Red on the left half, nothing on the right: a smudge stroke from the red into the empty part
// carries red past the edge, and a plain show copy leaves the picked-up position alone.
TEST(GLRenderTest, SmudgeCarriesColourAlongTheStroke)
{
    ZQDrawView view(QSize(200, 100));
    ASSERT_TRUE(view.usesOpenGL());
    QImage half(100, 100, QImage::Format_RGBA8888_Premultiplied);
    half.fill(QColor(220, 20, 20));
    // Only the left 100 columns are filled, so colour found right of x = 100 after the stroke must
    // have been carried there.
    view.setImage(half, QRectF(0, 0, 100, 100));
    view.setBrushType(3);
    // Blue appears nowhere in the picture, so it would give away a brush that paints its own
    // colour instead of the one it picked up.
    view.setRenderColor(Qt::blue);
    view.setRadius(20);
    std::vector<QPointF> path;
    for (int x = 60; x <= 170; x += 5)
        path.push_back({double(x), 50});
    view.drawStroke(path);
    const QImage& canvas = view.canvasImage();
    // This pixel lies 25 past the red edge, farther than the radius of 20. A dab centred on the
    // red could not have reached it, so the colour must have been passed on from dab to dab.
    const QColor carried = canvas.pixelColor(125, 50);
    EXPECT_GT(carried.alpha(), 40) << "colour reached past the edge";
    EXPECT_GT(carried.red(), carried.blue()) << "the picked-up red, not the brush's blue";
    EXPECT_EQ(qAlpha(canvas.pixel(190, 10)), 0) << "away from the stroke nothing changes";
    EXPECT_EQ(canvas.pixelColor(20, 90), QColor(220, 20, 20)) << "the red stays where the stroke was not";
}

// Smearing an even colour leaves it as it was: nothing darkens or thins.
TEST(GLRenderTest, SmudgingAnEvenColourKeepsIt)
{
    ZQDrawView view(QSize(1200, 800));
    view.resize(200, 100);
    ASSERT_TRUE(view.usesOpenGL());
    view.clearWithColor(QColor(250, 248, 240));
    view.setBrushType(3);
    view.setRadius(30);
    view.drawStroke({{20, 50}, {60, 55}, {100, 50}, {140, 45}, {180, 50}});
    // The colour may drift by a few levels, as repeated mixing rounds again and again, but the
    // alpha is compared exactly: an opaque canvas must stay opaque.
    for (const QPoint at : {QPoint(60, 52), QPoint(100, 50), QPoint(150, 48)}) {
        const QColor got = view.canvas().pixelColor(at);
        EXPECT_NEAR(got.red(), 250, 3) << at.x();
        EXPECT_NEAR(got.blue(), 240, 3) << at.x();
        EXPECT_EQ(got.alpha(), 255) << at.x();
    }
}

TEST(GLRenderTest, TheStrokeDirectionNeedsASecondPointAndDebugStrokesRepeat)
{
    GLCanvas canvas(QSizeF(128, 64));
    ESLineRender line;
    line.setBufferSize(QSizeF(128, 64));
    line.setTextureImage(TexturesTool().textureImageWithSize(16));
    // Dabs now turn with the stroke, and the angle comes from two successive points, so a lone
    // first point has none and is not drawn.
    line.setMoveRadianEnable(true);
    const LPPoint first{{30, 30}, 16, {1, 1, 1}}, second{{60, 40}, 16, {1, 1, 1}};
    line.resetLineProporty();
    EXPECT_EQ(line.drawPoints(&first, 1), QRectF(128, 64, 0, 0)) << "no direction yet: no dab";
    // Forgets the point just given, so the two below form a stroke of their own.
    line.resetLineProporty();
    const LPPoint both[] = {first, second};
    EXPECT_FALSE(line.drawPoints(both, 2).isEmpty());

    // With fixed random tables the same points give the same pixels.
    line.setIsDebug(true);
    // The random changes of angle, roundness and mirroring are all on, so a table that was not
    // fixed would change the pixels between the two runs.
    line.setRadianTingle(0.5f);
    line.setRoundnessTingle(0.5f);
    line.setFlipXTingle(true);
    line.setRenderColor(Qt::black);
    // Repeats the whole sequence from a cleared canvas and a reset stroke. Without the clear the
    // second run would build up on the first, and without the reset it would start with a previous
    // point to take its direction from.
    auto draw = [&] {
        canvas.context.beginRenderForType(ESContext::Canvas);
        line.clear();
        canvas.context.setBlendModelForType(1);
        line.resetLineProporty();
        line.drawPoints(both, 2);
        return canvas.context.imageForType(ESContext::Canvas);
    };
    const QImage once = draw();
    EXPECT_EQ(draw(), once);
    line.setIsDebug(false);
}

namespace {

// The same canvas of 400 x 300 pixels shown at 200 x 150 points on each road.
struct RoadPair {
    // This view picks its road by itself, so a test that compares the two has to check
    // usesOpenGL() first. The other is held to the CPU.
    ZQDrawView gl{QSize(400, 300)};
    ZQDrawView cpu{QSize(400, 300), ZQDrawView::Road::CPU};
    RoadPair()
    {
        for (ZQDrawView* view : {&gl, &cpu}) {
            view->resize(200, 150);
            view->setRenderColor(QColor(30, 90, 200));
        }
    }
    // The scene runs twice, once for each view, so it must not keep anything from the first run
    // that changes the second.
    void apply(const std::function<void(ZQDrawView&)>& scene)
    {
        scene(gl);
        scene(cpu);
    }
};

// Gives the largest difference of the four channels, not their sum, so a limit in levels holds for
// each channel.
int channelGap(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                     std::abs(qAlpha(a) - qAlpha(b))});
}

// The share of the canvas whose channels differ by more than `levels`, and the first such pixel.
std::pair<double, QPoint> differing(const QImage& a, const QImage& b, int levels)
{
    // Images of different sizes count as wholly different, which also keeps the loop from reading
    // outside the smaller one.
    if (a.size() != b.size())
        return {1, QPoint()};
    int64_t count = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (channelGap(a.pixel(x, y), b.pixel(x, y)) > levels) {
                // The scan goes row by row, so the point kept is the topmost one, leftmost in its
                // row. With no difference it stays (-1, -1).
                if (count++ == 0)
                    first = QPoint(x, y);
            }
    return {double(count) / (a.width() * a.height()), first};
}

// Four quarters of different colours and opacities, each with a gradient: a picture flipped,
// turned the wrong way or misplaced shows in most of its pixels.
QImage quarters(QSize size)
{
    QImage picture(size, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const bool right = x >= size.width() / 2, bottom = y >= size.height() / 2;
            // The shade rises from left to right: in a picture 64 wide it goes from 60 at x = 0 to
            // 60 + 150 * 63 / 64 = 207 at the last column. A mirrored picture therefore differs
            // within a quarter too.
            const int shade = 60 + 150 * x / size.width();
            const QColor colour = right ? (bottom ? QColor(shade, 200, 40, 255) : QColor(220, shade, 30, 130))
                                        : (bottom ? QColor(20, 40, shade, 200) : QColor(240, 240, shade, 60));
            picture.setPixelColor(x, y, colour);
        }
    return picture;
}

}  // namespace

// Pictures placed, cleared and undone give the same pixels on the OpenGL road as on the CPU
// road; only their edges may differ, where one rasteriser covers a pixel in part and the other
// wholly or not at all.
TEST(GLRenderTest, PicturesAndClearsMatchTheCPURoad)
{
    const QImage picture = quarters(QSize(64, 48));
    struct Case {
        const char* name;
        std::function<void(ZQDrawView&)> scene;
    };
    const Case cases[] = {
        {"a translucent clear", [](ZQDrawView& v) { v.clearWithColor(QColor(40, 120, 200, 150)); }},
        {"a picture scaled over a translucent canvas",
         [&](ZQDrawView& v) {
             v.clearWithColor(QColor(200, 60, 90, 100));
             v.drawImage(picture, QRectF(30, 20, 120, 90));
         }},
        {"a picture turned about its centre",
         [&](ZQDrawView& v) {
             v.clearWithColor(QColor(250, 250, 250));
             v.drawImage(picture, QSizeF(110, 70), QPointF(100, 75), 0.4);
         }},
        {"a translucent picture set in place of the canvas",
         [&](ZQDrawView& v) {
             v.clearWithColor(QColor(10, 160, 60));
             v.setImage(picture, QSizeF(100, 80), QPointF(90, 70), -0.3);
         }},
        {"a picture placed while the blend mode multiplies",
         [&](ZQDrawView& v) {
             v.clearWithColor(QColor(90, 90, 200, 220));
             v.setBlendType(8);
             v.drawImage(picture, QRectF(10, 10, 150, 100));
         }},
        {"a picture over a canvas whose last picture was undone",
         [&](ZQDrawView& v) {
             // Marking is switched on before the first change, so that the undo has a state to go
             // back to. A failed ASSERT in here leaves only this lambda, and the comparison still
             // runs.
             v.setAutoMark(true);
             v.clearWithColor(QColor(255, 255, 255, 40));
             v.drawImage(picture, QRectF(0, 0, 200, 150));
             ASSERT_TRUE(v.undo());
             v.drawImage(picture, QSizeF(80, 60), QPointF(120, 80), 0.2);
         }},
    };
    for (const Case& c : cases) {
        // Each case gets new views, so neither a canvas nor a blend mode is left over from the
        // case before.
        RoadPair roads;
        // If OpenGL were missing, both views might draw on the CPU and agree without testing
        // anything.
        ASSERT_TRUE(roads.gl.usesOpenGL());
        ASSERT_FALSE(roads.cpu.usesOpenGL());
        roads.apply(c.scene);
        // Pixels up to 6 levels apart count as equal. On 400 x 300 pixels the limit of one per
        // cent leaves room for fewer than 1200 edge pixels.
        const auto [share, first] = differing(roads.gl.canvasImage(), roads.cpu.canvasImage(), 6);
        EXPECT_LT(share, 0.01) << c.name << ": first at " << first.x() << "," << first.y();
        // Away from every edge the two agree to the rounding of a level or two.
        EXPECT_LE(channelGap(roads.gl.canvasImage().pixel(380, 290), roads.cpu.canvasImage().pixel(380, 290)), 2) << c.name;
    }
}

// Each blend mode lays the stroke over the canvas by one formula on both roads. Their tips
// differ (the CPU's is solid to 0.7 of its radius, the OpenGL one's is an image), so the pixels
// compared are those both strokes cover wholly, found by drawing the stroke alone first.
TEST(GLRenderTest, EachBlendModeComposesAsOnTheCPURoad)
{
    // The path is in view points, and the canvas has two pixels to a point, so (100, 40) lies at
    // pixel (200, 80).
    const std::vector<QPointF> path{{20, 40}, {60, 42}, {100, 40}, {140, 38}, {180, 40}};
    const auto brush = [](ZQDrawView& v) {
        v.setRadius(60);
        v.setHardness(1);
    };
    // A first pass on empty canvases, in opaque colour and normal mode, where a pixel's alpha is
    // simply how much the stroke covers it.
    RoadPair coverage;
    coverage.apply([&](ZQDrawView& v) {
        brush(v);
        v.setRenderColor(Qt::black);
        v.drawStroke(path);
    });
    const QImage& glCover = coverage.gl.canvasImage();
    const QImage& cpuCover = coverage.cpu.canvasImage();
    // Holds the pixels that are fully opaque on both roads. Comparing soft edges would measure the
    // difference of the two tips instead of the blend formulas.
    std::vector<QPoint> core;
    for (int y = 0; y < glCover.height(); ++y)
        for (int x = 0; x < glCover.width(); ++x)
            if (qAlpha(glCover.pixel(x, y)) == 255 && qAlpha(cpuCover.pixel(x, y)) == 255)
                core.emplace_back(x, y);
    // Without this an empty list would let the comparison below pass with nothing compared.
    ASSERT_GT(core.size(), 3000u) << "the strokes share too few wholly covered pixels to compare";

    // A background of its own on each side of the canvas: colours, gradients and opacities.
    const QImage background = quarters(QSize(400, 300));
    for (int type = zqdraw::kBlendNormal; type <= zqdraw::kBlendReset; ++type) {
        RoadPair roads;
        roads.apply([&](ZQDrawView& v) {
            // The background is placed before the mode is set, so the mode applies to the stroke
            // alone.
            v.setImage(background, QRectF(0, 0, 200, 150));
            brush(v);
            v.setBlendType(type);
            // At full opacity some modes give the same pixels, for example laying over and
            // replacing; a translucent stroke keeps them apart.
            v.setOpacity(0.6f);
            v.drawStroke(path);
        });
        const QImage& gl = roads.gl.canvasImage();
        const QImage& cpu = roads.cpu.canvasImage();
        int64_t off = 0;
        QPoint first;
        // Only a pixel more than 3 levels off reaches the counter, because && stops before it
        // otherwise, and the first such pixel is kept for the message.
        for (const QPoint& at : core)
            if (channelGap(gl.pixel(at), cpu.pixel(at)) > 3 && off++ == 0)
                first = at;
        // The two colours are printed in hex as alpha, red, green and blue, so the channel that
        // differs can be read off directly.
        EXPECT_EQ(off, 0) << "blend type " << type << ": first at " << first.x() << "," << first.y() << " GL "
                          << std::hex << gl.pixel(first) << " CPU " << cpu.pixel(first);
        // Far from the stroke neither road changed the canvas.
        for (const QPoint at : {QPoint(50, 250), QPoint(350, 280)})
            EXPECT_LE(channelGap(gl.pixel(at), cpu.pixel(at)), 2) << "blend type " << type;
    }
}
