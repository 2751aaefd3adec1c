/*
 * Checks the self-sign marks (cross, tick, circle, line, dot) from path geometry through stored
 * defaults and bulk edits to the saved PDF. A shared fixture clears the stored settings around
 * each test and supplies the document the marks are built in. Geometry tests read paths straight
 * from a mark, while drawing tests paint marks into an image and measure the inked pixels. The
 * last two tests save a document, have command-line readers render it at one pixel a point, and
 * compare the result with the screen drawing. They update the appearance stream after styling and
 * before writing.
 */
#include "AnnotationTestSupport.h"
#include "FillSignTestSupport.h"

#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "document/TPDFDocument.h"
#include "annotations/selfsign/CSelfSignAnnotation.h"
#include "page/TPDFPage.h"
#include "support/FixtureFolder.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <sstream>

using orlo::test::FixtureFolder;

namespace {

// Type codes handed to the factory and to the per-type defaults. The code 207 used further down is
// none of these, so it gets the fallback values.
constexpr int64_t kCross = 201, kTick = 202, kCircle = 203, kLine = 204, kDot = 205;

QString qs(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

using fillsigntest::markKeys;

// Stands in for the view that bulk edits notify. It counts calls, not marks, so one edit over a
// whole list should add exactly one.
class CountingView : public TPDFAnnotationRedrawing {
public:
    int redraws = 0;
    void setNeedsDisplayMultiAnnotations(const std::vector<std::shared_ptr<TPDFAnnotation>>&) override { ++redraws; }
};

class FillSignMark : public ::testing::Test {
protected:
    // Defaults live in a store that outlasts a single test. Clearing before as well as after keeps
    // a test from seeing values left by an earlier run, and from leaving its own behind.
    void SetUp() override { annotest::clearKeys(markKeys()); }
    void TearDown() override { annotest::clearKeys(markKeys()); }

    // Builds a mark with an explicit width, so the stored default width never shows in the result.
    // Tests that look at defaults on a new mark call the factory directly. Returns null when the
    // factory does, hence the ASSERT_TRUE after most calls.
    std::shared_ptr<CSelfSignAnnotation> make(int64_t type, const QRectF& bounds, double width = 2)
    {
        auto mark = CSelfSignAnnotation::initPDFListViewNoteWithDocument(document, type);
        if (!mark)
            return nullptr;
        mark->setRect(bounds);
        mark->setLineAnnotationWidth(width);
        return mark;
    }

    // GoogleTest constructs a new fixture object for each test, so every test starts with its own
    // document and one 300 by 300 page.
    std::shared_ptr<TPDFDocument> document = annotest::documentWithPage(300, 300);
};

QList<QPointF> points(std::initializer_list<QPointF> list) { return QList<QPointF>(list); }

// Points of a flattened path without a repeated closing point.
QList<QPointF> open(QList<QPointF> line)
{
    // The size check leaves a two-point line alone even if both ends coincide, and makes front()
    // and back() valid on an empty list.
    if (line.size() > 2 && line.front() == line.back())
        line.removeLast();
    return line;
}

// A white page image of `size` pixels a side, `scale` pixels a point, with the marks drawn on it
// as the screen draws them (y up).
QImage screenWith(std::initializer_list<CSelfSignAnnotation*> marks, QSize size, double scale = 1,
                  bool antialiased = false)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    // Painter transforms apply to coordinates in reverse order of the calls: the point is scaled
    // and flipped first, then moved down by the image height. With a 100 pixel high image at scale
    // 10, page point (10, 5) lands on pixel (100, 50). Swapping the two calls would scale the
    // shift as well and put the marks outside the image.
    painter.translate(0, size.height());
    painter.scale(scale, -scale);
    for (CSelfSignAnnotation* mark : marks)
        mark->drawWithBox(0, &painter);
    return image;
}

// The extent of the pixels in `box` that pass `inked`.
template <class Inked>
QRect inkRect(const QImage& image, const QRect& box, Inked inked)
{
    // Starts as a null rectangle, which the union ignores, so the first inked pixel sets the
    // extent. With no inked pixel the null rectangle is returned. The box must lie inside the
    // image, and QRect's bottom and right are the last pixels included, hence the <= in both
    // loops.
    QRect ink;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (inked(image.pixel(x, y)))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Two extents that agree but for a pixel or two of anti-aliasing.
void expectSameExtent(const QRect& a, const QRect& b)
{
    // Compares the four edges one by one, so a shift and a change of size both show up. Two empty
    // extents would agree, so callers first make sure that there is ink on the screen side.
    for (int edge : {a.left() - b.left(), a.right() - b.right(), a.top() - b.top(), a.bottom() - b.bottom()})
        EXPECT_LE(std::abs(edge), 2) << a.x() << "," << a.y() << " " << a.width() << "x" << a.height() << " vs "
                                     << b.x() << "," << b.y() << " " << b.width() << "x" << b.height();
}

}  // namespace

// The tick in a 30 by 30 box starts one point in from the left and one above the middle (1, 16),
// dips to (10, 1) and rises to (29, 29). The line has the same ends at widths 1 and 9, so its
// stroke width does not move the geometry. The dot yields no lines at all; its look is covered by
// the drawing test.
TEST_F(FillSignMark, GeometryOfEachMarkInsideItsBounds)
{
    const struct {
        const char* what;
        int64_t type;
        QRectF bounds;
        double width;
        QList<QList<QPointF>> lines;
    } cases[] = {
        {"tick", kTick, {0, 0, 30, 30}, 2, {points({{1, 16}, {10, 1}, {29, 29}})}},
        {"cross", kCross, {10, 10, 20, 20}, 2, {points({{12, 12}, {28, 28}}), points({{12, 28}, {28, 12}})}},
        {"thin line", kLine, {0, 0, 100, 10}, 1, {points({{1, 5}, {98, 5}})}},
        {"wide line", kLine, {0, 0, 100, 10}, 9, {points({{1, 5}, {98, 5}})}},
        {"dot", kDot, {0, 0, 20, 10}, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto mark = make(c.type, c.bounds, c.width);
        ASSERT_TRUE(mark);
        auto lines = mark->getBezierLinesArray();
        for (auto& line : lines)
            line = open(line);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(FillSignMark, CircleIsARoundedRingInsetByHalfTheWidth)
{
    auto mark = make(kCircle, {0, 0, 60, 30}, 4);
    ASSERT_TRUE(mark);
    const auto paths = mark->getBezierPathsArray(nullptr);
    ASSERT_EQ(paths.size(), 1u);
    QPainterPath expected;
    // Half of width 4 is 2, so the 60 by 30 box shrinks to 56 by 26 at (2, 2), which keeps the
    // outer edge of the stroke on the bounds. Path equality compares element by element, so the
    // expected path has to be built with the same sequence of calls, the closing one included.
    expected.addRoundedRect(QRectF(2, 2, 56, 26), 10, 10);
    expected.closeSubpath();
    EXPECT_EQ(paths[0].boundingRect(), QRectF(2, 2, 56, 26));
    EXPECT_EQ(paths[0], expected);
}

TEST_F(FillSignMark, TurnedTickIsBuiltInTheLocalBoxAfterTheContextTurns)
{
    auto mark = make(kTick, {50, 60, 40, 20});
    ASSERT_TRUE(mark);
    mark->setAnnotationRotation(90);
    const QRectF bounds = mark->bounds();
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter painter(&image);
    // Passing a painter has a side effect: the call turns the painter's transform and returns the
    // path in unturned local coordinates. The painter starts at identity, so its transform
    // afterwards is the turn alone.
    const auto paths = mark->getBezierPathsArray(&painter);
    ASSERT_EQ(paths.size(), 1u);
    // Built in (0, 0, H, W); the context maps it back over the bounds.
    const QRectF local = paths[0].boundingRect();
    EXPECT_NEAR(local.left(), 1, 1e-9);
    // The local box has width and height swapped. For bounds 40 wide and 20 high it is 20 by 40,
    // so the tick's far end, one point in, lies at 39.
    EXPECT_NEAR(local.bottom(), bounds.width() - 1, 1e-9);
    const QRectF mapped = painter.transform().mapRect(local);
    EXPECT_TRUE(bounds.adjusted(-0.01, -0.01, 0.01, 0.01).contains(mapped)) << mapped.x() << " " << mapped.y();
    // The stored appearance is built without the turn.
    EXPECT_EQ(open(mark->getBezierLinesArray().front()).front(),
              QPointF(bounds.left() + 1, bounds.center().y() + 1));
}

TEST_F(FillSignMark, DotIsDrawnWithRadiusFourAroundTheCentre)
{
    auto mark = make(kDot, {0, 0, 20, 10});
    ASSERT_TRUE(mark);
    mark->setLineColor(QColor(Qt::red));
    // Page points at 10 pixels each.
    const QImage image = screenWith({mark.get()}, QSize(200, 100), 10);
    // On a white page the green channel tells red ink from background, since white has full red
    // too. The centre (10, 5) maps to pixel (100, 50), and a radius of 4 points gives 80 pixels
    // across in both directions, although the box is only 10 points high.
    const QRect ink = inkRect(image, image.rect(), [](QRgb p) { return qRed(p) > 128 && qGreen(p) < 128; });
    // QRect::center() rounds down to a whole pixel; the half moves it to the middle of that pixel.
    EXPECT_NEAR(ink.center().x() + 0.5, 100, 1.5);
    EXPECT_NEAR(ink.center().y() + 0.5, 50, 1.5);
    EXPECT_NEAR(ink.width(), 80, 2);
    EXPECT_NEAR(ink.height(), 80, 2);
}

TEST_F(FillSignMark, DefaultsPerTypeFromEmptyAndStoredSettings)
{
    for (int64_t type : {kCross, kTick, kCircle, kLine, kDot}) {
        SCOPED_TRACE(type);
        auto mark = CSelfSignAnnotation::initPDFListViewNoteWithDocument(document, type);
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->lineColor(), QColor(0, 0, 0));
        EXPECT_EQ(mark->lineOpacity(), 1);
        EXPECT_EQ(mark->lineAnnotationWidth(), 2);
    }
    for (int64_t type : {kCross, kTick, kCircle, kLine, kDot}) {
        CSelfSignAnnotation::setDefaultColor(QColor(0, 0, 255), type);
        CSelfSignAnnotation::setDefaultOpacity(0.5, type);
        CSelfSignAnnotation::setDefaultLineWidth(6, type);
    }
    // Reopening between writing and reading makes the second loop check the values the reopened
    // store gives back. The opacity 0.5 is exact in binary, so plain equality holds.
    annotest::reopenStore(markKeys());
    for (int64_t type : {kCross, kTick, kCircle, kLine, kDot}) {
        SCOPED_TRACE(type);
        auto mark = CSelfSignAnnotation::initPDFListViewNoteWithDocument(document, type);
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->lineColor(), QColor(0, 0, 255));
        EXPECT_EQ(mark->lineOpacity(), 0.5);
        // The dot keeps no width of its own.
        EXPECT_EQ(mark->lineAnnotationWidth(), type == kDot ? 2 : 6);
    }
    EXPECT_FALSE(annotest::store().contains("SKAnnotationSelfSignDotLineWidthKey"));
    // Other types: width 2, opacity 1, the clear colour; a nil colour is not stored.
    EXPECT_EQ(CSelfSignAnnotation::defaultColor(207), QColor(Qt::transparent));
    EXPECT_EQ(CSelfSignAnnotation::defaultOpacity(207), 1);
    EXPECT_EQ(CSelfSignAnnotation::defaultLineWidthWithAnnotationType(207), 2);
    CSelfSignAnnotation::setDefaultColor(std::nullopt, kCross);
    EXPECT_EQ(CSelfSignAnnotation::defaultColor(kCross), QColor(0, 0, 255));
}

// Restyling changes the marks themselves and also the defaults of each type in the list. The dot
// is the exception for width: its own width becomes 5, but no width key is stored for it.
TEST_F(FillSignMark, BulkRestylingStoresPerTypeDefaultsAndRedrawsOnce)
{
    auto dot = make(kDot, {0, 0, 10, 10});
    auto tick = make(kTick, {20, 0, 10, 10});
    ASSERT_TRUE(dot && tick);
    const CSelfSignAnnotation::List list{dot, tick};
    CountingView view;
    CSelfSignAnnotation::updateLineWidth(list, &view, 5);
    CSelfSignAnnotation::updateLineColor(list, QColor(255, 0, 0), &view);
    CSelfSignAnnotation::updateLineOpacity(list, &view, 0.25);
    // Three edits over two marks give three redraws, one for each call and not one for each mark.
    EXPECT_EQ(view.redraws, 3);
    EXPECT_EQ(dot->lineAnnotationWidth(), 5);
    EXPECT_EQ(CSelfSignAnnotation::defaultLineWidthWithAnnotationType(kTick), 5);
    EXPECT_FALSE(annotest::store().contains("SKAnnotationSelfSignDotLineWidthKey"));
    EXPECT_EQ(make(kDot, {0, 0, 10, 10})->lineAnnotationWidth(), 2);
    EXPECT_EQ(CSelfSignAnnotation::defaultColor(kDot), QColor(255, 0, 0));
    EXPECT_EQ(CSelfSignAnnotation::defaultOpacity(kTick), 0.25);
    // Without a view, or without a colour, nothing happens.
    CSelfSignAnnotation::updateLineWidth(list, nullptr, 9);
    CSelfSignAnnotation::updateLineColor(list, std::nullopt, &view);
    EXPECT_EQ(dot->lineAnnotationWidth(), 5);
    EXPECT_EQ(view.redraws, 3);
}

// Squaring takes the shorter side and keeps the corner with the smallest x and y: {10, 10, 40, 20}
// becomes {10, 10, 20, 20}, and {100, 100, 15, 30} becomes 15 by 15. It applies even when a cross
// is retyped to a cross. Circles and lines keep their rectangle.
TEST_F(FillSignMark, RetypingSquaresCrossesTicksAndDotsOnly)
{
    const struct {
        int64_t type;
        bool squared;
    } cases[] = {{kCross, true}, {kTick, true}, {kDot, true}, {kCircle, false}, {kLine, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::vector<QRectF> rects{{10, 10, 40, 20}, {100, 100, 15, 30}, {5, 200, 25, 25}};
        CSelfSignAnnotation::List list;
        for (const QRectF& r : rects)
            list.push_back(make(kCross, r));
        CountingView view;
        CSelfSignAnnotation::updateType(list, c.type, &view);
        for (size_t i = 0; i < rects.size(); ++i) {
            auto* mark = static_cast<CSelfSignAnnotation*>(list[i].get());
            const double side = std::min(rects[i].width(), rects[i].height());
            const QRectF expected = c.squared ? QRectF(rects[i].topLeft(), QSizeF(side, side)) : rects[i];
            EXPECT_EQ(mark->bounds(), expected);
            EXPECT_EQ(mark->annotationType(), c.type);
        }
        EXPECT_EQ(view.redraws, 1);
    }
}

TEST_F(FillSignMark, MixedValueQueries)
{
    auto a = make(kTick, {0, 0, 10, 10});
    auto b = make(kTick, {20, 0, 10, 10});
    EXPECT_FALSE(CSelfSignAnnotation::hasMixedColors({a}));
    EXPECT_FALSE(CSelfSignAnnotation::hasMixedTypes({a, b}));
    EXPECT_FALSE(CSelfSignAnnotation::hasMixedColors({a, b}));
    // A blue of 0.0004 is about a tenth of one 8-bit step, so the two colours count as equal
    // although QColor stores them differently.
    b->setLineColor(QColor::fromRgbF(0, 0, 0.0004f));
    EXPECT_FALSE(CSelfSignAnnotation::hasMixedColors({a, b}));
    b->setLineColor(QColor(Qt::red));
    b->setLineOpacity(0.5);
    b->setLineAnnotationWidth(3);
    b->setAnnotationType(kDot);
    EXPECT_TRUE(CSelfSignAnnotation::hasMixedColors({a, b}));
    EXPECT_TRUE(CSelfSignAnnotation::hasMixedOpacities({a, b}));
    EXPECT_TRUE(CSelfSignAnnotation::hasMixedLineWidths({a, b}));
    EXPECT_TRUE(CSelfSignAnnotation::hasMixedTypes({a, b}));
    for (const char* key : {"lineColor", "lineOpacity", "lineAnnotationWidth"})
        EXPECT_TRUE(CSelfSignAnnotation::keysForValuesToObserveForUndo().contains(key));
}

// Each kind on a page made by mutool, saved, checked by qpdf and drawn by two other readers at
// the place and in the colour the screen drawing uses.
TEST_F(FillSignMark, SavedMarksShowInOtherReadersAsOnScreen)
{
    FixtureFolder folder;
    // A 300 point page rendered at 72 dpi gives 300 by 300 pixels, which lets the reader images be
    // compared with the screen image pixel by pixel.
    const auto source = folder.makePdfFromPages("blank.pdf", {"%%MediaBox 0 0 300 300\n"});
    auto opened = TPDFDocument::createWithURL(qs(source));
    ASSERT_TRUE(opened && opened->pageCount() == 1);
    const struct {
        int64_t type;
        QRectF bounds;
        QColor color;
    } marks[] = {
        {kCross, {20, 220, 40, 40}, QColor(255, 0, 0)},   {kTick, {100, 220, 40, 40}, QColor(0, 0, 255)},
        {kCircle, {180, 220, 80, 40}, QColor(0, 128, 0)}, {kLine, {20, 120, 120, 20}, QColor(255, 0, 255)},
        {kDot, {200, 100, 40, 40}, QColor(0, 0, 0)},
    };
    std::vector<std::shared_ptr<CSelfSignAnnotation>> placed;
    for (const auto& m : marks) {
        auto mark = CSelfSignAnnotation::initPDFListViewNoteWithDocument(opened, m.type);
        ASSERT_TRUE(mark);
        mark->setRect(m.bounds);
        mark->setLineColor(m.color);
        mark->setLineAnnotationWidth(3);
        mark->updateAppearanceStream();
        opened->pageAtIndex(0)->addAnnotation(mark);
        placed.push_back(mark);
    }
    const QImage screen = screenWith({placed[0].get(), placed[1].get(), placed[2].get(), placed[3].get(),
                                      placed[4].get()}, QSize(300, 300), 1, true);
    const auto out = folder.file("marks.pdf");
    ASSERT_TRUE(opened->writeToURL(qs(out)));
    EXPECT_TRUE(orlo::test::qpdfCheck(out));
    // Every stamp carries its own appearance.
    const auto shown = orlo::test::runTool({"mutool", "show", out.string(), "grep"});
    size_t stamps = 0, withAppearance = 0;
    std::istringstream lines(shown.output);
    for (std::string line; std::getline(lines, line);)
        if (line.find("/Stamp") != std::string::npos) {
            ++stamps;
            withAppearance += line.find("/AP") != std::string::npos;
        }
    EXPECT_EQ(stamps, std::size(marks)) << shown.output;
    EXPECT_EQ(withAppearance, stamps);

    const auto popplerRun = orlo::test::runTool(
        {"pdftoppm", "-r", "72", "-png", "-singlefile", out.string(), folder.file("poppler").string()});
    ASSERT_EQ(popplerRun.exitCode, 0) << popplerRun.output;
    const auto mupdfRun = orlo::test::runTool({"mutool", "draw", "-q", "-r", "72", "-o",
                                               folder.file("mupdf.png").string(), out.string(), "1"});
    ASSERT_EQ(mupdfRun.exitCode, 0) << mupdfRun.output;
    for (const char* reader : {"poppler.png", "mupdf.png"}) {
        SCOPED_TRACE(reader);
        const QImage page = QImage(qs(folder.file(reader))).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(page.size(), screen.size());
        for (const auto& m : marks) {
            SCOPED_TRACE(m.type);
            // Inked pixels of the mark's colour on screen and in the reader, within its box and a
            // margin around it; the two sets agree but for anti-aliasing at the edges.
            const QRect box = QRect(int(m.bounds.x()) - 3, 300 - int(m.bounds.bottom()) - 3, int(m.bounds.width()) + 6,
                                    int(m.bounds.height()) + 6);
            int onScreen = 0, inReader = 0, both = 0;
            // The tolerance of 60 a channel accepts slightly blended pixels but rejects white,
            // because each mark colour has a channel far below 255.
            const auto near = [&m](QRgb pixel) {
                return std::abs(qRed(pixel) - m.color.red()) < 60 && std::abs(qGreen(pixel) - m.color.green()) < 60 &&
                       std::abs(qBlue(pixel) - m.color.blue()) < 60;
            };
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    const bool s = near(screen.pixel(x, y)), r = near(page.pixel(x, y));
                    onScreen += s, inReader += r, both += s && r;
                }
            EXPECT_GT(onScreen, 20);
            // The same strokes: one reader's ink lies within the other's, and their extents agree
            // but for a pixel or two of anti-aliasing.
            EXPECT_GT(both, 0.8 * std::min(onScreen, inReader)) << onScreen << " " << inReader << " " << both;
            expectSameExtent(inkRect(screen, box, near), inkRect(page, box, near));
        }
    }
}

// A turned tick as the screen draws it and as another reader draws the saved file.
TEST_F(FillSignMark, TurnedTickLooksTheSameOnScreenAndInTheFile)
{
    FixtureFolder folder;
    const auto source = folder.makePdfFromPages("blank.pdf", {"%%MediaBox 0 0 300 300\n"});
    auto opened = TPDFDocument::createWithURL(qs(source));
    ASSERT_TRUE(opened);
    auto mark = CSelfSignAnnotation::initPDFListViewNoteWithDocument(opened, kTick);
    ASSERT_TRUE(mark);
    mark->setRect({100, 100, 80, 40});
    mark->setLineColor(QColor(0, 0, 255));
    mark->setLineAnnotationWidth(3);
    mark->updateAppearanceStream();
    opened->pageAtIndex(0)->addAnnotation(mark);
    mark->setAnnotationRotation(90);
    // The mark already had an appearance and a place on the page before the turn, so the
    // appearance is updated again to have the rotation in place before saving.
    mark->updateAppearanceStream();
    const QImage screen = screenWith({mark.get()}, QSize(300, 300));
    const auto out = folder.file("turned.pdf");
    ASSERT_TRUE(opened->writeToURL(qs(out)));
    const auto run = orlo::test::runTool(
        {"pdftoppm", "-r", "72", "-png", "-singlefile", out.string(), folder.file("page").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage page = QImage(qs(folder.file("page.png"))).convertToFormat(QImage::Format_RGB32);
    const auto blue = [](QRgb p) { return qBlue(p) > 150 && qRed(p) < 100; };
    const QRect screenInk = inkRect(screen, screen.rect(), blue);
    // The kit turns the stored appearance as a whole; the screen turns the context: the same
    // tick.
    ASSERT_FALSE(screenInk.isEmpty());
    expectSameExtent(screenInk, inkRect(page, page.rect(), blue));
    // Unturned, the long stroke would end in the top right corner.
    const int cornerY = 300 - int(mark->bounds().bottom() - 2);
    bool screenCorner = false, readerCorner = false;
    for (int dy = 0; dy <= 3; ++dy) {
        screenCorner |= blue(screen.pixel(177, cornerY + dy));
        readerCorner |= blue(page.pixel(177, cornerY + dy));
    }
    EXPECT_FALSE(screenCorner);
    EXPECT_FALSE(readerCorner);
}
