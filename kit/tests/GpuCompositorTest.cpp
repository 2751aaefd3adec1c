/*
 * Checks the compositors that put page tiles and an annotation overlay together into one frame.
 * The parameterised tests run the same cases on the software and the OpenGL kind: they load tiles
 * and overlay, render, wait for the completion and compare pixels of the frame read back. Further
 * tests compare both kinds with each other, and check the choice of the kind and the limits on
 * image sizes. Where OpenGL is not available its cases are skipped, unless the environment demands
 * it.
 */
#include "KitTestHelpers.h"

#include "view/CMetalShared.h"
#include "view/CMetalView.h"
#include "view/CRender.h"

#include <QPainter>
#include <QWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 20 × 20 tile, green over red: its top shows which way up it landed.
QImage twoToneTile(QColor top = Qt::green, QColor bottom = Qt::red)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(bottom);
    // The painter is a temporary, so it is gone at the end of this statement and the image is no
    // longer being painted on when it is returned.
    QPainter(&image).fillRect(0, 0, 20, 10, top);
    return image;
}

QImage plain(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Skips a GL case where there is no OpenGL 3.3 core context, except in the run on Mesa's
// software rasteriser, where the context must be there and a skip would hide the GL road.
#define SKIP_WITHOUT_OPENGL(why)                                                          \
    do {                                                                                  \
        if (!CRender::isOpenGLAvailable()) {                                              \
            if (qEnvironmentVariableIsSet("ORLO_KIT_EXPECT_GL"))                          \
                FAIL() << "no OpenGL 3.3 core context on the software rasteriser";       \
            GTEST_SKIP() << why;                                                          \
        }                                                                                 \
    } while (false)

// Colours are compared channel by channel and alpha is left out.
bool near(QRgb a, QRgb b, int tolerance = 2)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The fraction of pixels further apart than the tolerance.
double mismatch(const QImage& a, const QImage& b, int tolerance = 2)
{
    // Frames of different size count as wholly different, which also keeps the loops from reading
    // outside the smaller one.
    if (a.size() != b.size())
        return 1;
    int64_t off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            off += !near(a.pixel(x, y), b.pixel(x, y), tolerance);
    return double(off) / (int64_t(a.width()) * a.height());
}

// A compositor of either kind in a shown 40 × 20 window: two tiles side by side at scale 2,
// the drawn area 20 × 10 points, so one intermediate pixel is one pixel of the frame.
class Compositor {
public:
    explicit Compositor(bool openGL)
    {
        host.resize(40, 20);
        render = openGL ? std::unique_ptr<CRender>(std::make_unique<CMetalRender>(&host))
                        : std::unique_ptr<CRender>(std::make_unique<CSoftwareRender>(&host));
        render->view()->setGeometry(0, 0, 40, 20);
        host.show();
        // Exposure arrives through the event loop, so the wait has to keep events running; nothing
        // is rendered before that.
        kittest::spinUntil([&] { return host.windowHandle() && host.windowHandle()->isExposed(); });
        render->setRenderSize(QSizeF(40, 20));
        render->setRenderScale(2);
        // Each tile has 20 pixels for 10 points, which at scale 2 is one texel for one pixel. No
        // resampling blurs the colours the tests probe.
        render->loadTextureWithImageRefs({{twoToneTile(), QRectF(0, 0, 10, 10), 2},
                                          {twoToneTile(Qt::blue, Qt::white), QRectF(10, 0, 10, 10), 2}});
    }
    // Renders, waits for the completion and answers the frame.
    QImage frame()
    {
        int done = 0;
        render->render([&] { ++done; });
        EXPECT_EQ(done, 0) << "the completion comes later, on the main queue";
        EXPECT_TRUE(kittest::spinUntil([&] { return done > 0; }));
        // Whatever is still queued runs here, so a second completion would be counted while the
        // counter is still in scope.
        kittest::drainMainQueue();
        EXPECT_EQ(done, 1);
        // One common pixel format lets frames of both kinds be compared directly.
        return render->screenImage().convertToFormat(QImage::Format_RGB32);
    }
    // Declared before the render, the window is destroyed after it, so the compositor never
    // outlives the widget it was built on.
    QWidget host;
    std::unique_ptr<CRender> render;
};

class CompositorTest : public ::testing::TestWithParam<bool> {
protected:
    // A skip or a failure raised during set-up also keeps the test body from running, so the
    // bodies need no check of their own.
    void SetUp() override
    {
        if (GetParam())
            SKIP_WITHOUT_OPENGL("no OpenGL 3.3 core context here: the software compositor is the one used");
    }
};

TEST_P(CompositorTest, TilesLandUprightWhereTheirRectanglesSay)
{
    Compositor c(GetParam());
    const QImage frame = c.frame();
    ASSERT_EQ(frame.size(), QSize(40, 20));
    struct Probe {
        QPoint at;
        QColor color;
    };
    // The left tile fills x 0 to 19 and the right one 20 to 39, with the colour change at y 10.
    // The probes keep away from these edges. A flipped tile would show red at (5, 2), and swapped
    // tiles would show blue there.
    const Probe probes[] = {{{5, 2}, Qt::green}, {{5, 17}, Qt::red}, {{35, 2}, Qt::blue}, {{35, 17}, Qt::white}};
    for (const Probe& p : probes)
        EXPECT_TRUE(near(frame.pixel(p.at), p.color.rgb())) << p.at.x() << "," << p.at.y() << " is " << std::hex
                                                              << frame.pixel(p.at);
}

TEST_P(CompositorTest, OverlayIsMultipliedAndScreenedInDarkMode)
{
    Compositor c(GetParam());
    // One pixel a point: yellow over the top half of the left tile.
    QImage overlay = plain(20, 10, Qt::white);
    QPainter(&overlay).fillRect(0, 0, 10, 5, Qt::yellow);
    c.render->loadAnnotationTextureWithImageRef(overlay);
    QImage frame = c.frame();
    EXPECT_TRUE(near(frame.pixel(5, 2), qRgb(0, 255, 0))) << "green times yellow stays green";
    EXPECT_TRUE(near(frame.pixel(5, 17), qRgb(255, 0, 0))) << "white leaves the page";
    c.render->loadAnnotationTextureWithImageRef(plain(20, 10, QColor(0, 0, 128)));
    frame = c.frame();
    EXPECT_TRUE(near(frame.pixel(5, 17), qRgb(0, 0, 0), 3)) << "red times navy";

    // Screening works the other way round from multiplying: black changes nothing and white would
    // cover the page. The overlay's empty parts must therefore be black in dark mode. Green (0,
    // 255, 0) screened with blue (0, 0, 255) gives (0, 255, 255).
    QImage darkOverlay = plain(20, 10, Qt::black);
    QPainter(&darkOverlay).fillRect(0, 0, 10, 5, QColor(0, 0, 255));
    c.render->loadAnnotationTextureWithImageRef(darkOverlay);
    c.render->setIsDarkModel(true);
    frame = c.frame();
    EXPECT_TRUE(near(frame.pixel(5, 2), qRgb(0, 255, 255))) << "green screened with blue";
    EXPECT_TRUE(near(frame.pixel(5, 17), qRgb(255, 0, 0))) << "black leaves the page";
}

TEST_P(CompositorTest, PassesThatDrawNoTilesShowThePreviousOnesAndStillComplete)
{
    struct Case {
        const char* name;
        QSizeF renderSize;
        double renderScale;
        bool emptyList;
    };
    // Each case stops the tile pass for a different reason. In the last one the tile was made for
    // scale 2 while the render scale is 3.
    const Case cases[] = {
        {"no tiles", {40, 20}, 2, true},
        {"render size 9 wide", {9, 500}, 2, false},
        {"tiles of another scale", {40, 20}, 3, false},
    };
    for (const Case& k : cases) {
        Compositor c(GetParam());
        const QImage before = c.frame();
        // The tile is black so that drawing it by mistake would change the left half of the frame.
        c.render->loadTextureWithImageRefs({{plain(20, 20, Qt::black), QRectF(0, 0, 10, 10), 2}});
        if (k.emptyList)
            c.render->loadTextureWithImageRefs({});
        c.render->setRenderSize(k.renderSize);
        c.render->setRenderScale(k.renderScale);
        EXPECT_FALSE(c.render->tilePassRuns()) << k.name;
        // The frame has 800 pixels, so a single wrong one is 0.00125 and already too much. Calling
        // frame() also checks that the pass completes exactly once although it draws no tiles.
        EXPECT_LT(mismatch(c.frame(), before), 0.001) << k.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CompositorTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OpenGL" : "Software"; });

TEST(CompositorTest, OpenGLFrameEqualsTheSoftwareFrame)
{
    SKIP_WITHOUT_OPENGL("no OpenGL 3.3 core context: the fallback is checked by the software cases");
    QImage overlay = plain(20, 10, Qt::white);
    QPainter(&overlay).fillRect(3, 1, 12, 6, QColor(255, 230, 0));
    for (bool dark : {false, true}) {
        // Indexed by the kind: 0 is the software frame, 1 the OpenGL frame.
        QImage frames[2];
        for (bool gl : {false, true}) {
            Compositor c(gl);
            c.render->loadAnnotationTextureWithImageRef(overlay);
            c.render->setIsDarkModel(dark);
            frames[gl] = c.frame();
        }
        // Less than 0.01 of 800 pixels allows at most 7 to differ by more than 3 in a channel,
        // which leaves room for rounding at the overlay's edges.
        EXPECT_LT(mismatch(frames[0], frames[1], 3), 0.01) << (dark ? "dark" : "normal");
    }
}

TEST(CompositorTest, TheCreatedCompositorFallsBackWithoutOpenGL)
{
    QWidget host;
    auto render = CRender::create(&host);
    EXPECT_EQ(render->isOpenGL(), CRender::isOpenGLAvailable());
    EXPECT_EQ(render->view()->parentWidget(), &host);
}

TEST(CompositorTest, ImagesAreFittedToTheTextureLimit)
{
    struct Case {
        QSize image;
        int64_t limit;
        QSize fitted;
    };
    // The longer side is brought to the limit and the other follows in proportion: 1638 / 2000 is
    // 0.819, so 1000 becomes 819. An image exactly at the limit keeps its size.
    const Case cases[] = {
        {{2000, 1000}, 1638, {1638, 819}},
        {{500, 3000}, 1200, {200, 1200}},
        {{1200, 800}, 1200, {1200, 800}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRender::checkImageRef(plain(c.image.width(), c.image.height(), Qt::red), c.limit).size(), c.fitted);
    CSoftwareRender render(nullptr);
    EXPECT_TRUE(render.loadTextureWithCGImage(QImage()).isNull());
    // Here each side is cut on its own: 40 becomes 16, while 10 stays and is not scaled along.
    render.setMaxTextureSize(16);
    render.setRenderSize(QSizeF(40, 10));
    EXPECT_EQ(render.intermediateSize(), QSize(16, 10));
}

TEST(CompositorTest, AnOverlayWiderThanTheDeviceTakesKeepsTheOldOne)
{
    CSoftwareRender render(nullptr);
    const QImage first = plain(4, 4, Qt::yellow);
    render.loadAnnotationTextureWithImageRef(first);
    // One pixel too wide but only one high, which keeps the image small in memory.
    render.loadAnnotationTextureWithImageRef(plain(int(CMetalShared::maxTextureWidthSupport()) + 1, 1, Qt::red));
    // Equal cache keys mean the very same image data, not just an image that looks alike.
    EXPECT_EQ(render.highlightTexture().cacheKey(), first.cacheKey());
}

}  // namespace
