/*
 * Drives a drawing view through its public calls and through synthetic mouse and touch events,
 * then checks the pixels, undo states and delegate calls that result. Each test builds its own
 * surface, so no ink, setting or history passes from one test to the next. Strokes and image
 * positions go in as view points while the canvas is read in pixels, so the point (80, 50) is
 * looked up at (160, 100). The view is a widget, so a Qt application object must exist before a
 * test runs. Expected pixels come from geometry, from blend formulas kept here, or from stored
 * reference images, which one environment variable makes the run write instead of compare.
 */
#include "brush/ZQBrushManager.h"
#include "view/LeafDrawView.h"
#include "view/ZQDrawView.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTouchEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A canvas of 400 x 300 pixels shown at 200 x 150 points: two pixels per point.
struct DrawSurface {
    ZQDrawView view{QSize(400, 300)};
    DrawSurface()
    {
        // The 2:1 ratio is built into the sample positions of nearly all the tests; changing
        // either size means recomputing them.
        view.resize(200, 150);
        view.setRenderColor(Qt::black);
        view.setRadius(20);
    }

    // Sends one event and returns once the view has handled it, since sendEvent is synchronous. A
    // caller can therefore read pixels or state straight afterwards without running an event loop.
    void mouse(QEvent::Type type, QPointF at)
    {
        // Qt reports no changed button for a move, whereas press and release name the left one.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // The held set is the state after the event, so it is already empty on release but still
        // holds the left button during moves.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    }
};

// Takes pixel coordinates of the given image, so callers double view points for the canvas but not
// for the view-size image. The result runs from 0 to 255.
int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// Gives the upper half of a circle from right to left, as steps + 1 points. With centre (100,
// 100), radius 60 and 24 steps it starts at (160, 100), reaches (100, 40) at i = 12 and ends at
// (40, 100). The count divides the angle, so it must be above zero.
std::vector<QPointF> arc(QPointF centre, double radius, int steps)
{
    std::vector<QPointF> points;
    for (int i = 0; i <= steps; ++i) {
        const double a = M_PI * i / steps;
        // The sine is subtracted because y grows downwards on the screen.
        points.push_back(centre + QPointF(radius * std::cos(a), -radius * std::sin(a)));
    }
    return points;
}

// The GPU road draws with its own tip, so it has references of its own ("-gl").
QString referencePath(const char* name, bool openGL)
{
    // A name such as "curved-stroke" becomes references/curved-stroke.png, or
    // references/curved-stroke-gl.png for the GPU, below the directory named by the environment
    // variable.
    return QDir(qEnvironmentVariable("ORLO_TEST_SOURCE_DIR"))
        .filePath(QStringLiteral("references/%1%2.png").arg(QLatin1String(name), openGL ? QStringLiteral("-gl") : QString()));
}

// The share of pixels whose channels differ by more than 2 levels.
double differingShare(const QImage& a, const QImage& b)
{
    // Both images get the same byte layout first, so the loops can compare raw bytes. In
    // premultiplied form a fully transparent pixel has no colour left that could count as a
    // difference.
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // Images of unequal size count as wholly different; this also keeps the loops from reading
    // past the smaller one.
    if (x.size() != y.size())
        return 1;
    qint64 differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width(); ++i) {
            for (int c = 0; c < 4; ++c) {
                // The bytes are promoted to int before the subtraction, so the difference can go
                // negative and abs sees its true size.
                if (std::abs(p[4 * i + c] - q[4 * i + c]) > 2) {
                    ++differing;
                    // A pixel counts once however many of its channels differ; without this the
                    // share could exceed 1.
                    break;
                }
            }
        }
    }
    return double(differing) / (x.width() * x.height());
}

}  // namespace

// The stroke runs along canvas row 100 from x = 40 to x = 280. The samples from 60 to 260 stay 20
// pixels clear of both ends, where coverage may fall off.
TEST(DrawViewTest, AStrokeInksAlongItsPathInCanvasPixels)
{
    DrawSurface surface;
    EXPECT_EQ(surface.view.bufferSize(), QSize(400, 300));
    surface.view.drawStroke({{20, 50}, {60, 50}, {100, 50}, {140, 50}});
    const QImage& canvas = surface.view.canvasImage();
    // The CPU tip is solid to 0.7 of its radius; the GPU's soft disc of hardness 0 peaks at
    // its centre only, and overlapping dabs keep the middle of the line nearly opaque.
    const int core = surface.view.usesOpenGL() ? 200 : 255;
    for (int x = 60; x <= 260; x += 20)
        EXPECT_GE(alphaAt(canvas, x, 100), core) << x;
    // This sample is 30 rows below the line, and the next one is 70 pixels past its end at 280.
    EXPECT_EQ(alphaAt(canvas, 160, 130), 0) << "beyond the dab radius";
    EXPECT_EQ(alphaAt(canvas, 350, 100), 0) << "past the stroke's end";
    // The view-size image shows the same stroke at half the size.
    EXPECT_EQ(surface.view.canvas().size(), QSize(200, 150));
    // View pixel (80, 50) is canvas pixel (160, 100), which lies on the line.
    EXPECT_GE(alphaAt(surface.view.canvas(), 80, 50), core);
}

TEST(DrawViewTest, TheRadiusIsClampedAndShapesTheWidth)
{
    DrawSurface surface;
    // The accepted range is 2 to 1280: 1 is raised, 5000 is lowered and 50 passes unchanged. The
    // first pair spells out its type because the element type of the list is deduced from it.
    for (const auto& [asked, kept] : {std::pair{1.0f, 2.0f}, {50.0f, 50.0f}, {5000.0f, 1280.0f}}) {
        surface.view.setRadius(asked);
        EXPECT_EQ(surface.view.radius(), kept);
    }
    // A line is as wide as its dabs, which lie between the smallest and the full radius (the
    // speed factor decides where): twice the radius gives twice the width.
    const auto widthAt = [](float radius) {
        // A new surface for each width keeps the second line from being counted on top of the
        // first.
        DrawSurface drawn;
        drawn.view.setRadius(radius);
        drawn.view.drawStroke({{20, 75}, {60, 75}, {100, 75}, {140, 75}, {180, 75}});
        const QImage& canvas = drawn.view.canvasImage();
        int inked = 0;
        // Walks down canvas column 200, the middle of the stroke, and counts each pixel with any
        // ink, however faint. For a horizontal line that count is its width.
        for (int y = 0; y < 300; ++y)
            inked += alphaAt(canvas, 200, y) > 0;
        return inked;
    };
    const int wide = widthAt(40), narrow = widthAt(20);
    // The lower bound is 9.2, so at least 10 pixels. The upper bound is the radius value itself
    // rather than twice it: a setting of 40 gives a line at most 40 canvas pixels wide.
    EXPECT_GE(wide, 40 * 0.23);
    EXPECT_LE(wide, 40);
    // Widths are whole pixels, so the ratio may lie between 1.7 and 2.3.
    EXPECT_NEAR(double(wide) / narrow, 2.0, 0.3) << wide << " and " << narrow;
}

// Compares the whole view before and after each move and requires that any changed pixel lies in
// the rectangle the view reports. A rectangle that is too small would leave stale pixels on the
// screen when only that part is repainted.
TEST(DrawViewTest, EachStepChangesOnlyItsDirtyRectangle)
{
    DrawSurface surface;
    surface.mouse(QEvent::MouseButtonPress, {20, 20});
    QImage before;
    const std::vector<QPointF> path = arc({100, 100}, 60, 24);
    for (const QPointF& at : path) {
        // The picture from this first grab is dropped. It makes the view paint once, so that work
        // left over from the previous move does not show up as a change caused by the next one.
        surface.view.grab();  // the line layer is drawn into the view image with the canvas
        before = surface.view.grab().toImage();
        surface.mouse(QEvent::MouseMove, at);
        const QImage after = surface.view.grab().toImage();
        // In view pixels the dirty canvas rectangle is half as large; one pixel of rounding.
        const QRect dirty = surface.view.lastDirtyRect();
        // A dirty rectangle at 100,60 of 50 x 40 becomes 49,29 of 28 x 23, which covers columns 49
        // to 76 and rows 29 to 51: the halved area plus a margin on every side.
        const QRect viewDirty(dirty.x() / 2 - 1, dirty.y() / 2 - 1, dirty.width() / 2 + 3, dirty.height() / 2 + 3);
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                if (!viewDirty.contains(x, y) && before.pixel(x, y) != after.pixel(x, y)) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " outside the dirty rectangle changed";
                    // Stops at the first stray pixel, since one wrong rectangle could otherwise
                    // report thousands of failures.
                    return;
                }
            }
        }
    }
    surface.mouse(QEvent::MouseButtonRelease, path.back());
    // The arc's top is at view point (100, 40). This shows that the moves really drew, as an
    // unchanged view would pass the comparison above too.
    EXPECT_GT(alphaAt(surface.view.canvasImage(), 200, 80), 0) << "the top of the arc";
}

TEST(DrawViewTest, StrokesMatchTheirReferenceImages)
{
    // The name is also the stem of the reference file, so renaming a case means renaming its
    // images.
    struct Case {
        const char* name;
        std::vector<QPointF> points;
    };
    const Case cases[] = {
        {"straight-stroke", {{20, 30}, {50, 60}, {80, 90}, {110, 120}, {150, 130}}},
        {"curved-stroke", arc({100, 120}, 70, 30)},
    };
    // Same-build references: at most 0.5 % of the pixels may differ by more than 2 levels.
    for (const Case& c : cases) {
        DrawSurface surface;
        surface.view.setRenderColor(QColor(30, 90, 200));
        surface.view.drawStroke(c.points);
        const QImage canvas = surface.view.canvasImage();
        const QString path = referencePath(c.name, surface.view.usesOpenGL());
        // With this variable set the test writes the canvases as new references and skips the
        // comparison, so such a run proves nothing about the drawing.
        if (qEnvironmentVariableIsSet("ORLO_WRITE_DRAWVIEW_REFERENCES")) {
            canvas.save(path);
            continue;
        }
        const QImage reference(path);
        // A missing or unreadable file loads as a null image. Stopping here reports the path
        // rather than a puzzling share of 1 from the size check.
        ASSERT_FALSE(reference.isNull()) << path.toStdString();
        // The canvas has 120000 pixels, so fewer than 600 may differ.
        EXPECT_LT(differingShare(canvas, reference), 0.005) << c.name;
    }
}

TEST(DrawViewTest, UndoGoesBackByteForByteAndRedoReturnsEachStep)
{
    DrawSurface surface;
    surface.view.setAutoMark(true);
    surface.view.clearWithColor(QColor(255, 255, 255, 128));
    // Drops the history after the background is laid down, which makes that background the state
    // where undo must stop.
    surface.view.resetUndoManager();
    // Index 0 holds the background and index i + 1 the canvas after stroke i. The deep copies keep
    // later strokes from changing the stored states.
    std::vector<QImage> steps{surface.view.canvasImage().copy()};
    for (int i = 0; i < 6; ++i) {
        surface.view.setRenderColor(QColor::fromHsv(60 * i, 200, 200));
        // Each stroke starts 20 points to the right of the previous one; the last runs from (110,
        // 10) to (130, 140).
        surface.view.drawStroke({{10.0 + 20 * i, 10}, {30.0 + 20 * i, 140}});
        steps.push_back(surface.view.canvasImage().copy());
    }
    // Six strokes are undone in six steps: the first undo must restore steps[5] and the last
    // steps[0]. Equality is exact, with no tolerance for rounding.
    for (int i = 5; i >= 0; --i) {
        ASSERT_TRUE(surface.view.undo());
        EXPECT_EQ(surface.view.canvasImage(), steps[size_t(i)]) << i;
    }
    EXPECT_FALSE(surface.view.canUndo());
    EXPECT_FALSE(surface.view.undo());
    // Redo starts from the background, so its first result is steps[1] and its sixth the finished
    // canvas.
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(surface.view.redo());
        EXPECT_EQ(surface.view.canvasImage(), steps[size_t(i)]) << i;
    }
    EXPECT_FALSE(surface.view.canRedo());
}

TEST(DrawViewTest, ClearingIsAnUndoableStepWithOrWithoutAColour)
{
    DrawSurface surface;
    surface.view.setAutoMark(true);
    surface.view.drawStroke({{20, 20}, {100, 100}});
    const QImage drawn = surface.view.canvasImage().copy();
    surface.view.clearWithColor(QColor(0, 0, 255));
    // The bottom left corner is far from the stroke, so it shows that the colour fills the whole
    // canvas.
    EXPECT_EQ(surface.view.canvasImage().pixelColor(5, 295), QColor(0, 0, 255));
    surface.view.clear();
    // Pixel (120, 120) lies on the diagonal stroke, so transparency here means that clearing
    // removed both the colour and anything beneath it.
    EXPECT_EQ(alphaAt(surface.view.canvasImage(), 120, 120), 0);
    // The two clears are separate steps: the first undo brings the blue back and the second the
    // stroke alone.
    ASSERT_TRUE(surface.view.undo());
    EXPECT_EQ(surface.view.canvasImage().pixelColor(120, 120), QColor(0, 0, 255));
    ASSERT_TRUE(surface.view.undo());
    EXPECT_EQ(surface.view.canvasImage(), drawn);
}

// Automatic marks are off in a new view, so a finished stroke leaves nothing to undo until a mark
// is taken. A second mark on an unchanged canvas is refused, which keeps empty steps out of the
// history.
TEST(DrawViewTest, WithoutAutomaticMarksOnlyMarkActionTakesASnapshot)
{
    DrawSurface surface;
    surface.view.drawStroke({{20, 20}, {100, 100}});
    EXPECT_FALSE(surface.view.canUndo());
    EXPECT_TRUE(surface.view.markAction());
    EXPECT_FALSE(surface.view.markAction()) << "nothing changed since";
    EXPECT_TRUE(surface.view.canUndo());
}

namespace {
// Keeps every undo notice in order, repeats included, so that a superfluous notice fails the
// comparison as surely as a missing one.
struct HistoryWatcher : QObject, ZQDrawViewDelegate {
    std::vector<bool> undoStates;
    int ends = 0;
    void drawViewDidUpdateUndoStatus(ZQDrawView*, bool canUndo) override { undoStates.push_back(canUndo); }
    void drawViewDidDrawEnd(ZQDrawView*, const QPointF&) override { ++ends; }
};
}  // namespace

TEST(DrawViewTest, TheDelegateHearsOfEachChangeInUndoAvailability)
{
    DrawSurface surface;
    HistoryWatcher watcher;
    surface.view.setDelegate(&watcher);
    surface.view.setAutoMark(true);
    surface.view.drawStroke({{20, 20}, {100, 100}});
    surface.view.drawStroke({{20, 100}, {100, 20}});
    surface.view.undo();
    surface.view.undo();
    surface.view.resetUndoManager();
    // The first stroke makes undo available and the second undo uses it up. The second stroke, the
    // first undo and the final reset leave the state as it was, so none of them may send a notice.
    EXPECT_EQ(watcher.undoStates, (std::vector<bool>{true, false}));
    // Two strokes give two ends; undoing them adds none.
    EXPECT_EQ(watcher.ends, 2);
}

namespace {

// Channels run from 0 to 1 with the colour already multiplied by alpha, which is the form the
// blend formulas expect.
struct Premultiplied {
    double r, g, b, a;
};

// QColor holds plain colour, so the multiplication is done here. A red of 200 at alpha 160 becomes
// 0.784 * 0.627, about 0.49.
Premultiplied premultiplied(const QColor& c)
{
    return {c.redF() * c.alphaF(), c.greenF() * c.alphaF(), c.blueF() * c.alphaF(), c.alphaF()};
}

// The modes' formulas, written out apart from the view's code.
Premultiplied expectedBlend(int type, Premultiplied bg, Premultiplied L)
{
    // bg is the canvas before the stroke and L the ink scaled by its coverage, both premultiplied,
    // as is the result.
    switch (type) {
    case 2: return L;
    // Puts the ink behind the background: it shows in proportion to what bg leaves uncovered, and
    // not at all where bg is opaque.
    case 4: return {L.r * (1 - bg.a) + bg.r, L.g * (1 - bg.a) + bg.g, L.b * (1 - bg.a) + bg.b, L.a * (1 - bg.a) + bg.a};
    // The ink's colour plays no part here; its alpha alone thins the background. An alpha of 0.6
    // leaves 40 percent of every channel.
    case 5: return {bg.r * (1 - L.a), bg.g * (1 - L.a), bg.b * (1 - L.a), bg.a * (1 - L.a)};
    case 6: {
        const double ra = bg.a * (1 - L.a) + L.a;
        // Adding 1 - alpha gives each colour as it would look over white; the darker one is kept
        // and the white left in the result, 1 - ra, is taken off again. With an opaque background
        // of 0.2 and ink of 0.4 at alpha 0.5 this is min(0.2, 0.9) - 0 = 0.2.
        auto c = [&](double b, double l) { return std::min(1 - bg.a + b, 1 - L.a + l) - (1 - ra); };
        return {c(bg.r, L.r), c(bg.g, L.g), c(bg.b, L.b), ra};
    }
    case 7: return {std::max(L.r, bg.r), std::max(L.g, bg.g), std::max(L.b, bg.b), bg.a + (1 - bg.a) * L.a};
    case 8: {
        const double ra = bg.a + (1 - bg.a) * L.a;
        // The same detour over white, but the two values are multiplied: the numbers used for type
        // 6 give 0.2 * 0.9 = 0.18.
        auto c = [&](double b, double l) { return (1 - bg.a + b) * (1 - L.a + l) - (1 - ra); };
        return {c(bg.r, L.r), c(bg.g, L.g), c(bg.b, L.b), ra};
    }
    case 9: return bg;
    // Types 1 and 3 both end up here, as ordinary ink over the background.
    default: return {bg.r * (1 - L.a) + L.r, bg.g * (1 - L.a) + L.g, bg.b * (1 - L.a) + L.b, bg.a * (1 - L.a) + L.a};
    }
}

}  // namespace

// Measures the stroke's coverage once on an empty canvas, then repeats the same stroke over a
// coloured background in each mode and compares with the formula. Radius, flow and points must be
// identical in both parts, or the measured coverage no longer applies.
TEST(DrawViewTest, EveryBlendModeFollowsItsFormulaInsideTheStroke)
{
    const QColor background(200, 120, 40, 160);
    const QColor ink(20, 60, 230);
    const float flow = 0.6f;
    const std::vector<QPointF> line{{20, 75}, {60, 75}, {100, 75}, {140, 75}, {180, 75}};
    // All three lie on the stroke's centre line, canvas row 150, at view x 60, 100 and 140.
    const QPoint samples[] = {QPoint(120, 150), QPoint(200, 150), QPoint(280, 150)};
    // The stroke's own coverage at the samples, drawn alone on an empty canvas.
    std::vector<float> coverage;
    {
        // This surface draws opaque black on a transparent canvas, so the alpha it leaves is the
        // coverage itself.
        DrawSurface alone;
        alone.view.setFlow(flow);
        alone.view.setRadius(30);
        alone.view.drawStroke(line);
        for (const QPoint at : samples)
            coverage.push_back(float(alphaAt(alone.view.canvasImage(), at.x(), at.y())) / 255);
    }
    for (int type = 1; type <= 9; ++type) {
        DrawSurface surface;
        surface.view.clearWithColor(background);
        surface.view.setBlendType(type);
        surface.view.setRenderColor(ink);
        surface.view.setFlow(flow);
        surface.view.setRadius(30);
        surface.view.drawStroke(line);
        const QImage& canvas = surface.view.canvasImage();
        // The background is read back from an untouched corner instead of being taken from the
        // constant, so the expectation starts from what the canvas really stores.
        const Premultiplied bg = premultiplied(canvas.pixelColor(5, 5));
        for (size_t i = 0; i < coverage.size(); ++i) {
            const QPoint at = samples[i];
            Premultiplied L = premultiplied(ink);
            // The ink is opaque, so after scaling L.a equals the coverage.
            L = {L.r * coverage[i], L.g * coverage[i], L.b * coverage[i], L.a * coverage[i]};
            const Premultiplied want = expectedBlend(type, bg, L);
            // The bytes are read raw, four per pixel in the order red, green, blue, alpha, because
            // pixelColor would undo the premultiplication that the expected values still have.
            const uchar* px = canvas.constScanLine(at.y()) + 4 * at.x();
            // The tolerance covers rounding in both the measured coverage and the stored result.
            EXPECT_NEAR(px[0], want.r * 255, 2.5) << "type " << type;
            EXPECT_NEAR(px[1], want.g * 255, 2.5) << "type " << type;
            EXPECT_NEAR(px[2], want.b * 255, 2.5) << "type " << type;
            EXPECT_NEAR(px[3], want.a * 255, 2.5) << "type " << type;
        }
        // Away from the stroke's region every mode keeps the background.
        const uchar* far = canvas.constScanLine(20) + 4 * 20;
        // This matters most for type 2: with no coverage its formula gives an empty pixel, so
        // applying it beyond the stroke would wipe the canvas.
        EXPECT_NEAR(far[3], bg.a * 255, 0.5) << "type " << type;
    }
    DrawSurface surface;
    surface.view.setBlendType(0);
    // The refused value leaves the view at type 1, while 12 is accepted although it has no formula
    // above.
    EXPECT_EQ(surface.view.blendType(), 1) << "type 0 is refused";
    surface.view.setBlendType(12);
    EXPECT_EQ(surface.view.blendType(), 12);
}

TEST(DrawViewTest, ImagesArePlacedByRectangleOrByCentreAndAngle)
{
    QImage picture(40, 20, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(QColor(0, 200, 0));
    // A transparent picture tells the two calls apart: setting it cuts a hole in the paper,
    // drawing it leaves the paper as it was.
    QImage clear(40, 20, QImage::Format_RGBA8888_Premultiplied);
    clear.fill(Qt::transparent);
    const QColor paper(250, 250, 250);

    struct Case {
        const char* name;
        // Chooses setImage, which replaces the pixels below, over drawImage, which blends with
        // them.
        bool replace;
        // Chooses the overload with size, centre and angle over the one with a rectangle.
        bool turned;
        const QImage* image;
        QPoint inside;   // canvas pixels
        QPoint outside;  // inside the unturned box, outside the turned one
        QColor expected;
    };
    const Case cases[] = {
        {"draw by rectangle", false, false, &picture, {120, 110}, {30, 30}, QColor(0, 200, 0)},
        {"set by rectangle", true, false, &clear, {120, 110}, {30, 30}, QColor(0, 0, 0, 0)},
        {"draw turned", false, true, &picture, {200, 190}, {170, 185}, QColor(0, 200, 0)},
        {"set turned", true, true, &clear, {200, 190}, {170, 185}, QColor(0, 0, 0, 0)},
        {"draw transparent", false, false, &clear, {120, 110}, {30, 30}, paper},
    };
    for (const Case& c : cases) {
        DrawSurface surface;
        surface.view.setAutoMark(true);
        surface.view.clearWithColor(paper);
        // The paper is laid down with automatic marks on, so its step is dropped here; otherwise
        // canUndo at the end would be true without the picture.
        surface.view.resetUndoManager();
        // The two flags select exactly one of these four calls in each case.
        if (c.turned)
            surface.view.drawImage(*c.image, QSizeF(40, 20), QPointF(100, 95), M_PI / 2);
        if (c.turned && c.replace)
            surface.view.setImage(*c.image, QSizeF(40, 20), QPointF(100, 95), M_PI / 2);
        if (!c.turned && c.replace)
            surface.view.setImage(*c.image, QRectF(40, 40, 40, 20));
        if (!c.turned && !c.replace)
            surface.view.drawImage(*c.image, QRectF(40, 40, 40, 20));
        const QImage& canvas = surface.view.canvasImage();
        if (c.turned && c.replace) {
            // For the turned hole the centre is the one pixel checked.
            EXPECT_EQ(canvas.pixelColor(200, 190).alpha(), 0) << c.name;
        } else if (!c.turned) {
            // The rectangle 40,40 40x20 is 80..160 x 80..120 in canvas pixels.
            EXPECT_EQ(canvas.pixelColor(c.inside), c.expected) << c.name;
            EXPECT_EQ(canvas.pixelColor(c.outside), paper) << c.name;
        } else {
            // Turned a quarter: 40 wide and 80 high about 200,190.
            EXPECT_EQ(canvas.pixelColor(c.inside), c.expected) << c.name;
            // The unturned box would span 160 to 240 by 170 to 210, which contains (170, 185); the
            // turned one spans 180 to 220 by 150 to 230, which does not.
            EXPECT_EQ(canvas.pixelColor(c.outside), paper) << c.name;
            // Row 160 lies above the unturned box but inside the turned one, so ink here shows
            // that the turn took place.
            EXPECT_EQ(canvas.pixelColor(200, 160), QColor(0, 200, 0)) << c.name;
        }
        // Placing a picture counts as a step even when it is transparent and changes no pixel.
        EXPECT_TRUE(surface.view.canUndo()) << c.name;
    }
    DrawSurface surface;
    surface.view.clearWithColor(QColor(10, 20, 30));
    // The rectangle is in view points and the result in canvas pixels, hence twice the size.
    EXPECT_EQ(surface.view.imageWithRect(QRectF(10, 10, 20, 5)).size(), QSize(40, 10));
    // The rectangle reaches x = 210 on a view 200 wide; it is answered with a null image and not
    // cropped.
    EXPECT_TRUE(surface.view.imageWithRect(QRectF(190, 10, 20, 5)).isNull());
}

// Sets a brush up on one view, saves it to a file and loads it into a second view that had none of
// these settings. A new brush parameter needs a setter call and a check here to be covered.
TEST(DrawViewTest, ABrushSavedFromOneViewIsAppliedToAnother)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("brush");
    DrawSurface source;
    // A brush starts from the default one: a new view's values are not all a brush's (some are
    // below what the setters accept).
    source.view.resetParams();
    source.view.setBackRenderColor(QColor(9, 8, 7));
    source.view.setBlendType(8);
    source.view.setRenderColor(QColor(255, 0, 51));
    source.view.setRadius(77);
    source.view.setFlow(0.25f);
    source.view.setPointsDistance(0.5f);
    source.view.setMinRadius(0.1f);
    source.view.setMaxRadius(0.9f);
    source.view.setStartRadius(0.2f);
    source.view.setEndRadius(0.6f);
    source.view.setBrushType(3);
    source.view.setMoistQuantity(0.7f);
    source.view.setLoadQuantity(0.4f);
    source.view.setMixQuantity(0.6f);
    source.view.setTextureType(2);
    source.view.setHardness(0.8f);
    source.view.setTextureControlValue(3);
    source.view.setRoundness(0.5f);
    source.view.setRadian(0.3f);
    source.view.setFlipX(true);
    source.view.setDistribution(2);
    source.view.setRadianTingle(0.2f);
    source.view.setRoundnessTingle(0.4f);
    source.view.setFlowTingle(0.1f);
    ASSERT_TRUE(zqdraw::ZQBrushManager::saveParamsWithDrawView(&source.view, "mine", path));

    DrawSurface target;
    ASSERT_TRUE(zqdraw::ZQBrushManager::resetDrawViewWithQBRFile(&target.view, path));
    EXPECT_EQ(target.view.blendType(), 8);
    EXPECT_EQ(target.view.renderColor(), QColor(255, 0, 51));
    EXPECT_FLOAT_EQ(target.view.radius(), 77);
    EXPECT_FLOAT_EQ(target.view.flow(), 0.25f);
    EXPECT_FLOAT_EQ(target.view.pointsDistance(), 0.5f);
    EXPECT_FLOAT_EQ(target.view.minRadius(), 0.1f);
    EXPECT_FLOAT_EQ(target.view.maxRadius(), 0.9f);
    EXPECT_FLOAT_EQ(target.view.startRadius(), 0.2f);
    EXPECT_FLOAT_EQ(target.view.endRadius(), 0.6f);
    EXPECT_EQ(target.view.brushType(), 3);
    EXPECT_FLOAT_EQ(target.view.moistQuantity(), 0.7f);
    EXPECT_FLOAT_EQ(target.view.loadQuantity(), 0.4f);
    EXPECT_FLOAT_EQ(target.view.mixQuantity(), 0.6f);
    EXPECT_EQ(target.view.textureType(), 2);
    EXPECT_FLOAT_EQ(target.view.hardness(), 0.8f);
    EXPECT_FLOAT_EQ(target.view.textureControlValue(), 3);
    EXPECT_FLOAT_EQ(target.view.roundness(), 0.5f);
    EXPECT_FLOAT_EQ(target.view.radian(), 0.3f);
    EXPECT_TRUE(target.view.flipX());
    // Flip Y was left at its default on the source, so the loaded brush must not turn it on along
    // with flip X.
    EXPECT_FALSE(target.view.flipY());
    EXPECT_FLOAT_EQ(target.view.distribution(), 2);
    EXPECT_FLOAT_EQ(target.view.radianTingle(), 0.2f);
    EXPECT_FLOAT_EQ(target.view.roundnessTingle(), 0.4f);
    EXPECT_FLOAT_EQ(target.view.flowTingle(), 0.1f);
    // Comparing the full parameter sets also catches values that have no line of their own above.
    EXPECT_EQ(zqdraw::ZQBrushManager::paramsOfDrawView(&target.view), zqdraw::ZQBrushManager::paramsOfDrawView(&source.view));

    // A legacy brush reaches the full radius; a missing file changes nothing.
    ASSERT_TRUE(zqdraw::ZQBrushManager::saveParams(zqdraw::ZQBrushManager::paramsOfDrawView(&source.view), 100, "old", path));
    ASSERT_TRUE(zqdraw::ZQBrushManager::resetDrawViewWithQBRFile(&target.view, path));
    EXPECT_FLOAT_EQ(target.view.maxRadius(), 1.0f);
    EXPECT_FALSE(zqdraw::ZQBrushManager::resetDrawViewWithQBRFile(&target.view, folder.filePath("missing")));
    // The failed load must leave the brush as it was, with the radius still at 77.
    EXPECT_FLOAT_EQ(target.view.radius(), 77);
    // A null view is reported by the return value and not dereferenced.
    EXPECT_FALSE(zqdraw::ZQBrushManager::resetDrawView(nullptr, {}, 200));
    // The view's own shortcuts apply the same.
    ASSERT_TRUE(target.view.resetWithParams(zqdraw::ZQBrushManager::paramsOfDrawView(&source.view), 200));
    EXPECT_FLOAT_EQ(target.view.maxRadius(), 0.9f);
    EXPECT_FALSE(target.view.resetWithQBRPath(folder.filePath("missing")));
}

TEST(DrawViewTest, TheBlurredPathBrushFillsWhatTheStrokeEncloses)
{
    DrawSurface surface;
    surface.view.setAutoMark(true);
    surface.view.setBrushType(4);
    surface.view.setGaussianRadius(4.5f);  // a 5 x 5 box
    surface.view.setRenderColor(QColor(200, 0, 0));
    std::vector<QPointF> square;
    // Three sides are drawn: along the top to (140, 30), down to (140, 120) and back to (40, 120).
    // The left side stays open, so the brush has to close the shape itself. The later loops start
    // at 1 to avoid repeating a corner.
    for (int i = 0; i <= 10; ++i)
        square.push_back({40.0 + 10 * i, 30});
    for (int i = 1; i <= 10; ++i)
        square.push_back({140, 30.0 + 9 * i});
    for (int i = 1; i <= 10; ++i)
        square.push_back({140.0 - 10 * i, 120});
    surface.view.drawStroke(square);
    const QImage& canvas = surface.view.canvasImage();
    // View point (90, 75) is the middle of the area, far from every drawn side, so colour here can
    // come from the fill alone.
    EXPECT_EQ(canvas.pixelColor(180, 150), QColor(200, 0, 0)) << "inside the enclosed area";
    EXPECT_EQ(canvas.pixelColor(20, 20).alpha(), 0) << "outside it";
    // The edge is softened rather than cut.
    int partial = 0;
    // Row 150 crosses the left and right edges of the shape once each, so four partly covered
    // pixels amount to two per edge.
    for (int x = 0; x < 400; ++x)
        partial += canvas.pixelColor(x, 150).alpha() > 0 && canvas.pixelColor(x, 150).alpha() < 250;
    EXPECT_GE(partial, 4);
    EXPECT_TRUE(surface.view.canUndo());
    // Fill and softened edge together form a single undo step.
    ASSERT_TRUE(surface.view.undo());
    EXPECT_EQ(surface.view.canvasImage().pixelColor(180, 150).alpha(), 0);

    // The picture is hardly larger than the blur radius, and its size must still come out
    // unchanged.
    const QImage blurred = LeafDrawView::boxblurImage(QImage(3, 3, QImage::Format_RGBA8888_Premultiplied), 2);
    EXPECT_EQ(blurred.size(), QSize(3, 3));
}

TEST(DrawViewTest, RawPixelsReadBackArePlacedAgainUprightAndShortDataIsRefused)
{
    DrawSurface surface;
    surface.view.setRenderColor(QColor(200, 30, 90));
    surface.view.drawStroke({{20, 20}, {80, 120}, {160, 40}});
    const QImage drawn = surface.view.canvasImage().copy();
    const QRectF whole(0, 0, 200, 150);  // view points
    const QByteArray pixels = surface.view.readData(whole);
    // The rectangle covers the whole view, so the data holds the full canvas at four bytes per
    // pixel, 480000 bytes in all.
    ASSERT_EQ(pixels.size(), 400 * 300 * 4);
    // The first four bytes must equal the first pixel of canvas row 299. Placing the data has to
    // reverse this order again, or the picture would come back upside down.
    EXPECT_EQ(pixels.mid(0, 4), QByteArray(reinterpret_cast<const char*>(drawn.constScanLine(299)), 4))
        << "the bottom row comes first";
    surface.view.clear();
    surface.view.setData(pixels, QSize(400, 300), whole);
    // Fewer than 120 of the 120000 pixels may differ after the round trip.
    EXPECT_LT(differingShare(surface.view.canvasImage(), drawn), 0.001);

    surface.view.clear();
    // The stated size needs 480000 bytes and 100 are given, so the call must place nothing instead
    // of reading past the end.
    surface.view.drawData(pixels.left(100), QSize(400, 300), whole);
    EXPECT_FALSE(surface.view.canUndo());
    for (int y = 0; y < 300; y += 10)
        EXPECT_EQ(alphaAt(surface.view.canvasImage(), 200, y), 0) << "nothing placed from short data";
    // The rectangle runs past the right and bottom edges of the view, and the answer is empty
    // data, not a cropped part.
    EXPECT_TRUE(surface.view.readData(QRectF(150, 100, 100, 100)).isEmpty()) << "outside the canvas";
}

TEST(DrawViewTest, TheAnchorFormTurnsThePictureAboutItsAnchor)
{
    // A turn this small is treated as none and gives an offset of zero.
    EXPECT_EQ(ZQDrawView::offsetWithCenter({20, 10}, {0, 0}, 0.00005), QPointF(0, 0));
    QImage picture(40, 20, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(QColor(0, 0, 200));
    // Centred at (100, 75) its top-left corner is at (80, 65); a quarter turn (clockwise on the
    // screen) about that corner moves the centre to (70, 85): canvas pixels (140, 170), the
    // picture now 40 x 80 pixels upright.
    DrawSurface surface;
    surface.view.drawImage(picture, QSizeF(40, 20), QPointF(100, 75), M_PI / 2, QPointF(0, 0));
    const QImage& canvas = surface.view.canvasImage();
    // The turned picture covers 120 to 160 by 130 to 210 in canvas pixels, so this sample and the
    // next lie inside it. The unturned one covers 160 to 240 by 130 to 170, which contains (230,
    // 150).
    EXPECT_GT(alphaAt(canvas, 140, 170), 200) << "the turned picture's centre";
    EXPECT_GT(alphaAt(canvas, 140, 205), 200) << "its lower part";
    EXPECT_EQ(alphaAt(canvas, 230, 150), 0) << "inside the unturned picture only";
}

namespace {

// The ink on the canvas: how many pixels carry any.
int inkedPixels(const QImage& canvas)
{
    int inked = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            inked += qAlpha(canvas.pixel(x, y)) > 0;
    return inked;
}

void sendTouch(ZQDrawView& view, QEvent::Type type, QPointF at)
{
    // The device is static so that one touch screen serves all calls and outlives every event that
    // points to it.
    static QPointingDevice device("touch screen", 1, QInputDevice::DeviceType::TouchScreen,
                                  QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 1, 0);
    // TouchEnd and TouchCancel both report the finger as released; the event type alone tells them
    // apart.
    const QEventPoint::State state = type == QEvent::TouchBegin ? QEventPoint::State::Pressed
                                     : type == QEvent::TouchUpdate ? QEventPoint::State::Updated
                                                                   : QEventPoint::State::Released;
    // The point id is 1 in every event, which makes successive calls one finger's sequence.
    QTouchEvent event(type, &device, Qt::NoModifier, {QEventPoint(1, state, at, view.mapToGlobal(at))});
    QCoreApplication::sendEvent(&view, &event);
}

}  // namespace

// With adjusting on, a stroke released before its fifth move is taken back as accidental; with it
// off, even three moves stay. The cases sit on both sides of that limit.
TEST(DrawViewTest, MouseStrokesEndThroughTheCancelStep)
{
    struct Case {
        const char* name;
        int moves;
        bool adjust;
        bool inked;
    };
    const Case cases[] = {
        {"a click draws nothing", 0, true, false},
        {"three moves are taken back", 3, true, false},
        {"three moves stay without adjusting", 3, false, true},
        {"five moves stay", 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawSurface surface;
        surface.view.setAdjustCancelLine(c.adjust);
        surface.mouse(QEvent::MouseButtonPress, {20, 20});
        for (int i = 1; i <= c.moves; ++i) {
            surface.mouse(QEvent::MouseMove, {20.0 + 15 * i, 20.0 + 5 * i});
            // The view counts as lining from the fifth move on, and the release must clear that
            // state again.
            EXPECT_EQ(surface.view.isLining(), i >= 5);
        }
        // The release repeats the last move's position, or the press position when there were no
        // moves, so it adds no distance of its own.
        surface.mouse(QEvent::MouseButtonRelease, {20.0 + 15 * c.moves, 20.0 + 5 * c.moves});
        EXPECT_EQ(inkedPixels(surface.view.canvasImage()) > 0, c.inked);
        EXPECT_FALSE(surface.view.isLining());
    }
}

TEST(DrawViewTest, TouchSequencesOwnTheStrokeUntilTheyEnd)
{
    {
        SCOPED_TRACE("a touch drag draws and its end keeps it, short or not");
        DrawSurface surface;
        sendTouch(surface.view, QEvent::TouchBegin, {20, 20});
        sendTouch(surface.view, QEvent::TouchUpdate, {60, 40});
        // Two moves are fewer than the five a mouse stroke needs to be kept, yet an ordinary touch
        // end keeps them.
        sendTouch(surface.view, QEvent::TouchUpdate, {100, 60});
        sendTouch(surface.view, QEvent::TouchEnd, {100, 60});
        EXPECT_GT(inkedPixels(surface.view.canvasImage()), 0);
    }
    {
        SCOPED_TRACE("a cancelled short touch stroke is taken back");
        DrawSurface surface;
        sendTouch(surface.view, QEvent::TouchBegin, {20, 20});
        sendTouch(surface.view, QEvent::TouchUpdate, {60, 40});
        sendTouch(surface.view, QEvent::TouchUpdate, {100, 60});
        // The same short drag as before; the different last event is what removes the ink.
        sendTouch(surface.view, QEvent::TouchCancel, {100, 60});
        EXPECT_EQ(inkedPixels(surface.view.canvasImage()), 0);
    }
    {
        SCOPED_TRACE("a touch while the mouse draws is ignored");
        DrawSurface surface;
        surface.view.setAdjustCancelLine(false);
        surface.mouse(QEvent::MouseButtonPress, {20, 20});
        // The touch begins while the mouse button is down, so the stroke already belongs to the
        // mouse, and the later touch events must neither draw nor end it.
        sendTouch(surface.view, QEvent::TouchBegin, {150, 20});
        for (int i = 1; i <= 6; ++i)
            surface.mouse(QEvent::MouseMove, {20.0 + 10 * i, 100});
        sendTouch(surface.view, QEvent::TouchUpdate, {150, 140});
        sendTouch(surface.view, QEvent::TouchEnd, {150, 140});
        surface.mouse(QEvent::MouseButtonRelease, {80, 100});
        const QImage canvas = surface.view.canvasImage();
        // The mouse runs along y = 100 from x = 30 to x = 80, passing (50, 100); the touch went to
        // (150, 140), where nothing may appear.
        EXPECT_GT(alphaAt(canvas, 2 * 50, 2 * 100), 0) << "the mouse stroke";
        EXPECT_EQ(alphaAt(canvas, 2 * 150, 2 * 140), 0) << "no touch stroke";
    }
}

namespace {

// Records every step the view offers, announces and tells, and may move the points it is
// offered.
class StepRecorder : public QObject, public ZQDrawViewDelegate {
public:
    QStringList steps;
    QList<QPointF> toldMoves;
    // Added to every offered point, in view points. The default of zero hands the points back
    // unchanged.
    QPointF shift;

    QPointF drawViewShouldDrawBegin(ZQDrawView*, const QPointF& point) override { return offered("should begin", point); }
    void drawViewWillDrawBegin(ZQDrawView*, const QPointF&) override { steps << "will begin"; }
    void drawViewDidDrawBegin(ZQDrawView*, const QPointF&) override { steps << "did begin"; }
    QPointF drawViewShouldDrawMove(ZQDrawView*, const QPointF& point) override { return offered("should move", point); }
    void drawViewWillDrawMove(ZQDrawView*, const QPointF&) override { steps << "will move"; }
    void drawViewDidDrawMove(ZQDrawView*, const QPointF& point) override
    {
        steps << "did move";
        toldMoves << point;
    }
    QPointF drawViewShouldDrawEnd(ZQDrawView*, const QPointF& point) override { return offered("should end", point); }
    void drawViewWillDrawEnd(ZQDrawView*, const QPointF&) override { steps << "will end"; }
    void drawViewDidDrawEnd(ZQDrawView*, const QPointF&) override { steps << "did end"; }

private:
    // The three "should" calls share this path, so begin, move and end are shifted alike and the
    // stroke keeps its shape.
    QPointF offered(const char* step, const QPointF& point)
    {
        steps << step;
        return point + shift;
    }
};

}  // namespace

// Each step of a stroke is offered, announced and told in turn; the delegate's answer to an offer
// is where the ink goes, and a move too close to the last one is announced but neither drawn nor
// told.
TEST(DrawViewTest, TheDelegateIsOfferedEachStepAndMayMoveIt)
{
    DrawSurface surface;
    StepRecorder recorder;
    recorder.shift = QPointF(0, 50);
    surface.view.setDelegate(&recorder);
    surface.mouse(QEvent::MouseButtonPress, {20, 20});
    for (int i = 1; i <= 5; ++i)
        surface.mouse(QEvent::MouseMove, {20.0 + 20 * i, 20});
    surface.mouse(QEvent::MouseMove, {120.4, 20});  // 0.8 canvas units from the last
    surface.mouse(QEvent::MouseButtonRelease, {120.4, 20});
    QStringList expected = {"should begin", "will begin", "did begin"};
    for (int i = 0; i < 5; ++i)
        expected << "should move" << "will move" << "did move";
    // The sixth move is offered and announced but has no "did move", because it was too short to
    // draw; the release still ends the stroke in full.
    expected << "should move" << "will move" << "should end" << "will end" << "did end";
    EXPECT_EQ(recorder.steps, expected);
    ASSERT_EQ(recorder.toldMoves.size(), 5);
    // The first move goes to (40, 20), is shifted to (40, 70) and is told as (80, 140) in canvas
    // pixels.
    EXPECT_EQ(recorder.toldMoves.first(), QPointF(80, 140)) << "told in canvas points, where it was moved to";
    const QImage canvas = surface.view.canvasImage();
    EXPECT_GT(alphaAt(canvas, 160, 140), 0) << "the ink where the delegate moved the stroke";
    EXPECT_EQ(alphaAt(canvas, 160, 40), 0) << "none where the mouse went";

    recorder.steps.clear();
    recorder.shift = QPointF();
    sendTouch(surface.view, QEvent::TouchBegin, {20, 100});
    sendTouch(surface.view, QEvent::TouchEnd, {40, 100});
    // The finger lifts 20 points from where it landed, but without an update in between no move is
    // offered.
    EXPECT_EQ(recorder.steps, QStringList({"should begin", "will begin", "did begin", "should end", "will end", "did end"}))
        << "a tap that slid is ended without ink";
    EXPECT_EQ(alphaAt(surface.view.canvasImage(), 60, 200), 0);
}

// A stroke that leaves the view ends at its edge, and the rest of its sequence is ignored until
// the next press; with the cut turned off it goes on when it comes back.
TEST(DrawViewTest, AStrokeLeavingTheViewEndsAtItsEdge)
{
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut at the edge" : "not cut");
        DrawSurface surface;
        surface.view.setShoudCancelDrawForPointBounds(cut);
        StepRecorder recorder;
        surface.view.setDelegate(&recorder);
        surface.mouse(QEvent::MouseButtonPress, {100, 40});
        // The fifth move lands on x = 200, the view's right edge, and the one after it goes
        // beyond.
        for (int i = 1; i <= 5; ++i)
            surface.mouse(QEvent::MouseMove, {100.0 + 20 * i, 40});
        surface.mouse(QEvent::MouseMove, {230, 40});  // 30 beyond the right edge
        // The mouse comes back along y = 100, well below the first part, so ink there can come
        // from these moves alone.
        for (int i = 1; i <= 6; ++i)
            surface.mouse(QEvent::MouseMove, {200.0 - 15 * i, 100});
        surface.mouse(QEvent::MouseButtonRelease, {110, 100});
        const QImage canvas = surface.view.canvasImage();
        EXPECT_GT(alphaAt(canvas, 396, 80), 0) << "the stroke reaches the edge";
        // Canvas pixel (260, 200) is view point (130, 100) on the way back, inked only when the
        // stroke was not cut.
        EXPECT_EQ(alphaAt(canvas, 260, 200) > 0, !cut) << "what came back inside";
        if (cut) {
            EXPECT_EQ(recorder.steps.count("did end"), 2) << "the stroke ended, and the move beyond the edge ended too";
            // Five moves inside the view and the one beyond the edge are offered; the six that
            // come back are not.
            EXPECT_EQ(recorder.steps.count("should move"), 6) << "the moves after the cut are ignored";
        }

        surface.mouse(QEvent::MouseButtonPress, {20, 130});
        for (int i = 1; i <= 5; ++i)
            surface.mouse(QEvent::MouseMove, {20.0 + 20 * i, 130});
        surface.mouse(QEvent::MouseButtonRelease, {120, 130});
        // The new stroke passes view point (80, 130). Its ink shows that the cut lasts for one
        // sequence and does not block the view afterwards.
        EXPECT_GT(alphaAt(surface.view.canvasImage(), 160, 260), 0) << "the next press draws again";
    }
}
