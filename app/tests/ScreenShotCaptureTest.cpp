// Screenshots on a real X server: the area picked and adjusted on the mask, a window picked with
// the camera, the desktop after the countdown, and the ways out that make nothing.
#include "document/TPDFDocument.h"
#include "shell/ZQNewDocumentServices.h"
#include "shell/ZQScreenShotEditViewController.h"
#include "shell/ZQScreenShotMaskView.h"
#include "shell/ZQScreenShotMaskViewController.h"
#include "shell/ZQScreenShotMaskWindowController.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/FixtureFolder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Side of a pattern square in pixels. The JPEG comparison further down also uses it to find the
// edges between squares.
constexpr int kSquare = 50;
// Top left of the pattern window in screen coordinates. The drags and clicks below are written as
// plain screen points that assume this place.
const QPoint kPatternOrigin(100, 100);

// The colour of the pattern at a point of its window: a square of its own colour every 50 pixels.
QRgb patternColour(int x, int y)
{
    // Integer division picks the square. The point (60, 75) is in column 1, row 1 and gets red 77,
    // green 73, blue 148. Neighbouring squares differ in colour, so a picture cut one pixel off
    // gives mismatches along their edges.
    const int column = x / kSquare, row = y / kSquare;
    return qRgb((column * 37 + 40) % 256, (row * 53 + 20) % 256, ((column + row) * 29 + 90) % 256);
}

// A window whose right colour is known at each point, so a capture can be checked without a stored
// picture.
class PatternWindow : public QWidget {
public:
    // Without a frame and without the window manager the window lands exactly where setGeometry
    // puts it, which the pixel comparisons rely on.
    PatternWindow() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::BypassWindowManagerHint)
    {
        // Covers x 100 to 499 and y 100 to 399 on the screen: eight squares across and six down.
        setGeometry(QRect(kPatternOrigin, QSize(400, 300)));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The colour is taken at the top left of a square, which is the same for all its points.
        QPainter painter(this);
        for (int y = 0; y < height(); y += kSquare)
            for (int x = 0; x < width(); x += kSquare)
                painter.fillRect(x, y, kSquare, kSquare, QColor(patternColour(x, y)));
    }
};

// How many pixels of `image` differ from the pattern, the image's top left being `globalOrigin`.
int patternMismatches(const QImage& image, const QPoint& globalOrigin)
{
    // Counts instead of stopping at the first difference, so a failure tells a slight shift from a
    // wholly wrong picture.
    int wrong = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // From image to screen to window coordinates: with the origin (160, 175), pixel (0, 0)
            // is the window's point (60, 75).
            const QPoint at = globalOrigin + QPoint(x, y) - kPatternOrigin;
            // The mask leaves out the alpha byte, which may differ between image formats of the
            // same colour.
            if ((image.pixel(x, y) & 0xffffff) != (patternColour(at.x(), at.y()) & 0xffffff))
                ++wrong;
        }
    return wrong;
}

// Delivers the event straight to the widget and returns after it is handled; the real pointer does
// not move. `buttons` is the state after the event, so a release passes none.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& global, Qt::MouseButtons buttons)
{
    const QPointF local = widget->mapFromGlobal(QPointF(global));
    // Qt reports a move with no causing button, even while one is held down.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A whole gesture in screen points. The pointer first arrives with no button down, as a real one
// would, and the stop halfway means a resize or move has to come out right over more than one
// step.
void drag(QWidget* widget, const QPoint& from, const QPoint& to)
{
    sendMouse(widget, QEvent::MouseMove, from, Qt::NoButton);
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Sends the press alone, with no release after it.
void pressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// The capture handler is a singleton shared by the tests, while the pattern window, the captured
// picture and the call count are new for each of them.
class ScreenShotCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Exposure tells that the window is mapped, not that its pixels have reached the screen,
        // hence the extra 300 ms before a test may capture it.
        pattern = std::make_unique<PatternWindow>();
        pattern->show();
        ASSERT_TRUE(orlotest::serveUntil([&] { return pattern->windowHandle() && pattern->windowHandle()->isExposed(); }));
        orlotest::serveFor(300);
    }

    // Looked up anew on each call, because a new capture replaces the mask's controller. Don't
    // keep the pointer across startSelection, and call this only once the mask exists.
    ZQScreenShotMaskView* maskView() const
    {
        return handler().maskWindowController()->maskViewController()->screenShotMaskView();
    }
    ZQScreenShotEditViewController* panel() const
    {
        return handler().maskWindowController()->maskViewController()->editViewController();
    }
    static ZQScreenShotHandler& handler() { return ZQScreenShotHandler::shared(); }
    // Reads through the controller, which is null just after a capture starts. startSelection
    // therefore tests the controller first in its wait.
    bool maskShown() const { return handler().maskWindowController()->window()->isVisible(); }
    // Starts an area or window capture and waits for its mask.
    void startSelection(bool windowCapture)
    {
        windowCapture ? handler().captureWindow(completion) : handler().captureSelectedArea(completion);
        // Checked before the event loop runs again: the mask must not be made inside the call
        // itself.
        EXPECT_EQ(handler().maskWindowController(), nullptr) << "the screen settles first";
        ASSERT_TRUE(orlotest::serveUntil([&] { return handler().maskWindowController() && maskShown(); }, 3000));
    }

    std::unique_ptr<PatternWindow> pattern;
    // Two kinds of nothing are kept apart: no value at all, and a value holding a null image,
    // which is what a click on the bare desktop gives.
    std::optional<QImage> captured;
    // Counts the answers, so that a second one for the same capture, or one after a cancel, is
    // noticed.
    int calls = 0;
    ZQScreenShotHandler::Completion completion = [this](const std::optional<QImage>& image) {
        captured = image;
        ++calls;
    };
};

TEST_F(ScreenShotCaptureTest, AreaIsCutFromTheScreenAfterHandlesAndSizeFields)
{
    startSelection(false);
    ZQScreenShotMaskView* mask = maskView();
    // The mask measures y upwards from its bottom edge, while the drags use screen points with y
    // going down. Expected frames are therefore written as the height less the screen y of the
    // lower edge.
    const int height = mask->height();
    drag(mask, QPoint(150, 150), QPoint(250, 230));
    // The drag ends at screen y 230, so the frame starts at height - 230; it is 250 - 150 = 100
    // wide and 230 - 150 = 80 high.
    EXPECT_EQ(mask->borderFrame, QRectF(150, height - 230, 100, 80));
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->widthStepper()->value(), 100);

    // The right handle, grabbed on the border, widens it by 30.
    drag(mask, QPoint(250, 190), QPoint(280, 190));
    EXPECT_EQ(mask->borderFrame, QRectF(150, height - 230, 130, 80));
    // The height field keeps the bottom edge where it is.
    panel()->heightStepper()->setValue(60);
    // The frame's y is unchanged while its height drops from 80 to 60, so on the screen the top
    // edge came down from 150 to 170.
    EXPECT_EQ(mask->borderFrame, QRectF(150, height - 230, 130, 60));
    // Moved by its middle: 10 to the right and 5 down.
    drag(mask, QPoint(200, 200), QPoint(210, 205));
    // Going down the screen by 5 lowers y by 5, from height - 230 to height - 235.
    EXPECT_EQ(mask->borderFrame, QRectF(160, height - 235, 130, 60));

    panel()->confirmButton()->click();
    // Unlike a window capture, the picture comes later, from the event loop.
    ASSERT_TRUE(orlotest::serveUntil([&] { return calls > 0; }, 5000));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(captured);
    ASSERT_EQ(captured->size(), QSize(130, 60));
    // The lower edge is at screen y 235 and the height is 60, so the cut starts at 175. No
    // mismatch also means that none of the mask, its border or its handles got into the picture.
    EXPECT_EQ(patternMismatches(*captured, QPoint(160, 175)), 0);
    EXPECT_FALSE(maskShown());

    // The picture as the new document's page: a valid file that renders to the same pixels.
    const orlo::test::FixtureFolder folder;
    const QString pdf = QString::fromStdString(folder.file("screenShot.pdf").string());
    const auto document = TPDFDocument::create();
    ASSERT_TRUE(document->insertPage(QSizeF(captured->size()), *captured, 0));
    ASSERT_TRUE(document->writeToURL(pdf));
    EXPECT_TRUE(orlo::test::qpdfCheck(pdf.toStdString()));
    const std::string rendered = folder.file("page").string();
    // The page is as many points in size as the picture has pixels, so 72 dpi renders one pixel
    // for each point and the two can be compared directly.
    ASSERT_EQ(orlo::test::runTool({"pdftoppm", "-png", "-r", "72", "-singlefile", pdf.toStdString(), rendered}).exitCode, 0);
    const QImage page(QString::fromStdString(rendered + ".png"));
    ASSERT_EQ(page.size(), captured->size());
    int far = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            // JPEG blurs the edges between the squares a little.
            const int inX = (160 - kPatternOrigin.x() + x) % kSquare, inY = (175 - kPatternOrigin.y() + y) % kSquare;
            // Skips three pixels on both sides of each edge between squares, and a rim of two
            // pixels around the page. With the cut at window x 60, inX starts at 10 and the first
            // upright edge falls at x 40.
            if (inX < 3 || inX > kSquare - 4 || inY < 3 || inY > kSquare - 4 || x < 2 || y < 2 || x > page.width() - 3 || y > page.height() - 3)
                continue;
            const QColor a(page.pixel(x, y)), b(captured->pixel(x, y));
            // The tolerance takes up JPEG's rounding inside a square but stays below the step
            // between side-by-side squares, whose red differs by 37.
            if (std::abs(a.red() - b.red()) > 24 || std::abs(a.green() - b.green()) > 24 || std::abs(a.blue() - b.blue()) > 24)
                ++far;
        }
    EXPECT_EQ(far, 0);
}

// Three ways out in one test: Escape before an area is drawn, the panel's cancel button after it,
// and Escape while picking a window. They share one count, which must still be 0 at the end.
TEST_F(ScreenShotCaptureTest, EscapeAndCancelMakeNothing)
{
    startSelection(false);
    pressKey(maskView(), Qt::Key_Escape);
    EXPECT_FALSE(maskShown());

    startSelection(false);
    drag(maskView(), QPoint(150, 150), QPoint(250, 230));
    panel()->cancelButton()->click();
    EXPECT_FALSE(maskShown());

    startSelection(true);
    pressKey(maskView(), Qt::Key_Escape);
    EXPECT_FALSE(maskShown());
    // Leaves time for a completion that was queued in spite of the cancel.
    orlotest::serveFor(100);
    EXPECT_EQ(calls, 0);
}

TEST_F(ScreenShotCaptureTest, WindowUnderTheCameraGivesItsPixels)
{
    startSelection(true);
    ZQScreenShotMaskView* mask = maskView();
    sendMouse(mask, QEvent::MouseMove, QPoint(300, 250), Qt::NoButton);
    // The pattern window's lower edge is at screen y 400, so its frame on the mask starts at
    // height - 400.
    EXPECT_EQ(mask->windowMaskFrame(), QRectF(100, mask->height() - 400, 400, 300));
    sendMouse(mask, QEvent::MouseButtonPress, QPoint(300, 250), Qt::LeftButton);
    // No waiting here: the press alone takes the picture and calls the completion before sendMouse
    // returns.
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(captured);
    ASSERT_EQ(captured->size(), QSize(400, 300));
    EXPECT_EQ(patternMismatches(*captured, kPatternOrigin), 0);
    EXPECT_FALSE(maskShown());

    // Over the bare desktop there is no window: an empty picture.
    startSelection(true);
    // The point lies outside the pattern window, which ends at x 499 and y 399.
    sendMouse(maskView(), QEvent::MouseButtonPress, QPoint(900, 900), Qt::LeftButton);
    ASSERT_EQ(calls, 2);
    ASSERT_TRUE(captured);
    EXPECT_TRUE(captured->isNull());
}

TEST_F(ScreenShotCaptureTest, DesktopAfterTheCountdownMatchesTheRootWindow)
{
    // The controller is there as soon as this returns, unlike for an area or window capture, so
    // its label can be read at once.
    handler().captureFullScreen(2, completion);
    EXPECT_TRUE(handler().isCapturing());
    QLabel* label = handler().maskWindowController()->timeLabel();
    EXPECT_EQ(label->text(), QStringLiteral("2"));
    EXPECT_TRUE(handler().maskWindowController()->window()->isVisible());
    // Seeing the 1 shows that the label really counts down. The picture is due after it.
    ASSERT_TRUE(orlotest::serveUntil([&] { return label->text() == QStringLiteral("1"); }, 3000));
    ASSERT_TRUE(orlotest::serveUntil([&] { return calls > 0; }, 5000));
    EXPECT_FALSE(handler().isCapturing());
    ASSERT_TRUE(captured);
    const orlo::test::FixtureFolder folder;
    const std::string root = folder.file("root.png").string();
    // ImageMagick's import reads the root window independently, as the reference. Nothing on the
    // screen may change between the capture and this.
    ASSERT_EQ(orlo::test::runTool({"import", "-window", "root", root}).exitCode, 0);
    const QImage expected = QImage(QString::fromStdString(root)).convertToFormat(QImage::Format_RGB32);
    const QImage desktop = captured->convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(desktop.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < desktop.height(); ++y)
        for (int x = 0; x < desktop.width(); ++x)
            if ((desktop.pixel(x, y) & 0xffffff) != (expected.pixel(x, y) & 0xffffff))
                ++differing;
    EXPECT_EQ(differing, 0);
    // Two equally blank pictures would pass the comparison above; finding the pattern at its place
    // shows that the screen's contents were captured.
    EXPECT_EQ(patternMismatches(captured->copy(QRect(kPatternOrigin, QSize(400, 300))), kPatternOrigin), 0);

    // At once: no number shown.
    handler().captureFullScreen(0, completion);
    EXPECT_FALSE(handler().maskWindowController()->window()->isVisible());
    // The count goes on from the first capture, so the second answer makes it 2.
    ASSERT_TRUE(orlotest::serveUntil([&] { return calls == 2; }, 2000));
}

TEST_F(ScreenShotCaptureTest, EscapeOrAnAreaCaptureEndsTheCountdown)
{
    handler().captureFullScreen(3, completion);
    // Goes to the countdown's window, as no selection mask exists yet.
    pressKey(handler().maskWindowController()->window(), Qt::Key_Escape);
    EXPECT_FALSE(handler().isCapturing());
    EXPECT_FALSE(handler().maskWindowController()->window()->isVisible());

    handler().captureFullScreen(3, completion);
    EXPECT_TRUE(handler().maskWindowController()->isCountingDown());
    // The area capture replaces the countdown's window, which stops before it goes.
    startSelection(false);
    EXPECT_TRUE(maskShown());
    pressKey(maskView(), Qt::Key_Escape);
    // Longer than the three seconds of either countdown, so one that was still running would have
    // delivered its picture by now.
    orlotest::serveFor(3500);
    EXPECT_EQ(calls, 0);
}

}  // namespace
