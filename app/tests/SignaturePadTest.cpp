#include "stamps/CDSDrawView.h"
#include "stamps/ZQDrawSignatureView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QTouchEvent>

#include <gtest/gtest.h>

namespace {

void sendMouse(QWidget& pad, QEvent::Type type, QPointF at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, pad.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&pad, &event);
}

// A press at the first point and a drag through the others, without the release.
void drag(QWidget& pad, const QList<QPointF>& points)
{
    sendMouse(pad, QEvent::MouseButtonPress, points.front());
    for (qsizetype i = 1; i < points.size(); ++i)
        sendMouse(pad, QEvent::MouseMove, points[i]);
}

QList<QPointF> line(int count, QPointF from = {10, 10}, QPointF step = {10, 5})
{
    QList<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.push_back(from + step * i);
    return points;
}

int curves(const QPainterPath& path)
{
    int n = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        n += path.elementAt(i).type == QPainterPath::CurveToElement;
    return n;
}

bool onlyMoves(const QPainterPath& path)
{
    for (int i = 0; i < path.elementCount(); ++i)
        if (path.elementAt(i).type != QPainterPath::MoveToElement)
            return false;
    return path.elementCount() > 0;
}

QPointF startOfFirstCurve(const QPainterPath& path)
{
    for (int i = 1; i < path.elementCount(); ++i)
        if (path.elementAt(i).type == QPainterPath::CurveToElement)
            return path.elementAt(i - 1);
    return {};
}

template <class Pad>
std::unique_ptr<Pad> makePad()
{
    auto pad = std::make_unique<Pad>();
    pad->resize(300, 150);
    return pad;
}

}  // namespace

TEST(SignaturePads, TheFirstCurveComesAtTheFourthDragPointAndStartsAtThePress)
{
    auto pad = makePad<ZQDrawSignatureView>();
    const QList<QPointF> points = line(8);
    int changes = 0;
    pad->changeDrawCallback = [&](bool) { ++changes; };
    drag(*pad, points.mid(0, 4));
    EXPECT_EQ(curves(pad->bezierPath()), 0);
    sendMouse(*pad, QEvent::MouseMove, points[4]);
    EXPECT_EQ(curves(pad->bezierPath()), 1);
    EXPECT_EQ(startOfFirstCurve(pad->bezierPath()), points[0]);
    EXPECT_EQ(changes, 1);
}

TEST(SignaturePads, TheAppearancePadDrawsItsFirstCurveAtTheSeventhDragPointFromTheThird)
{
    auto pad = makePad<CDSDrawView>();
    const QList<QPointF> points = line(9);
    drag(*pad, points.mid(0, 7));
    EXPECT_EQ(curves(pad->bezierPath()), 0);
    sendMouse(*pad, QEvent::MouseMove, points[7]);
    EXPECT_EQ(curves(pad->bezierPath()), 1);
    EXPECT_EQ(startOfFirstCurve(pad->bezierPath()), points[3]);
}

TEST(SignaturePads, OneToThreeDragPointsGiveMoveTosOnly)
{
    for (int drags = 0; drags <= 3; ++drags) {
        SCOPED_TRACE(drags);
        auto pad = makePad<ZQDrawSignatureView>();
        drag(*pad, line(drags + 1));
        sendMouse(*pad, QEvent::MouseButtonRelease, line(drags + 1).back());
        if (drags == 0) {
            EXPECT_EQ(pad->bezierPath().elementCount(), 0) << "a click draws nothing";
            EXPECT_FALSE(pad->signatureImage());
            continue;
        }
        EXPECT_TRUE(onlyMoves(pad->bezierPath()));
        const auto image = pad->signatureImage();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->deviceIndependentSize(), QSizeF(300, 150)) << "the pad's size, at 300 dpi";
        EXPECT_EQ(image->size(), QSize(1250, 625));
        EXPECT_EQ(image->pixelColor(80, 60).alpha(), 0) << "nothing is visible";
    }
}

TEST(SignaturePads, LeavingAndReenteringTheAppearancePadDrawsNoJoiningSegment)
{
    auto pad = makePad<CDSDrawView>();
    // In the left part, out beyond the right edge, and back in on the right.
    QList<QPointF> points = line(9, {10, 20}, {5, 0});
    points += line(6, {320, 100}, {5, 0});
    points += line(9, {260, 100}, {4, 0});
    drag(*pad, points);
    sendMouse(*pad, QEvent::MouseButtonRelease, points.back());
    for (const QPolygonF& part : pad->bezierPath().toSubpathPolygons()) {
        if (part.size() < 2)
            continue;
        const QRectF box = part.boundingRect();
        EXPECT_FALSE(box.left() < 60 && box.right() > 250) << "a segment joins the exit and the re-entry";
    }
    EXPECT_GT(curves(pad->bezierPath()), 1);
}

TEST(SignaturePads, TheAppearancePadsPictureIsCutToTheInk)
{
    auto pad = makePad<CDSDrawView>();
    pad->setStrokeRadius(2);
    // One straight curve from (10, 10) to (110, 10), as four drag points after a restart make it.
    drag(*pad, {{0, 10}, {1, 10}, {2, 10}, {10, 10}, {40, 10}, {70, 10}, {100, 10}, {150, 10}});
    ASSERT_EQ(curves(pad->bezierPath()), 1);
    EXPECT_EQ(pad->bezierPath().boundingRect(), QRectF(10, 10, 100, 0));
    const auto image = pad->signatureImage();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(104, 4));
    EXPECT_GT(image->pixelColor(52, 2).alpha(), 200);
    EXPECT_EQ(pad->drawBezierPath().boundingRect(), QRectF(2, 2, 100, 0));
}

TEST(SignaturePads, TheBackgroundIsCentredAtItsSizeOrShrunkToFit)
{
    auto pad = makePad<CDSDrawView>();
    struct Case {
        QSize image;
        QRectF frame;
    } cases[] = {{{100, 50}, {100, 50, 100, 50}},
                 {{600, 150}, {0, 37.5, 300, 75}},
                 {{100, 300}, {125, 0, 50, 150}},
                 {{300, 100}, {0, 25, 300, 100}}};
    for (const Case& c : cases) {
        QImage picture(c.image, QImage::Format_ARGB32);
        pad->setDrawImage(picture);
        EXPECT_EQ(pad->imageFrameInRect(QRectF(0, 0, 300, 150)), c.frame) << c.image.width() << "x" << c.image.height();
    }
    pad->clearImage();
    EXPECT_FALSE(pad->drawImage()) << "clearing also removes the background";
}

TEST(SignaturePads, KeysEndingTrackpadMode)
{
    struct Case {
        const char* name;
        bool appearancePad;
        int key;
        QString text;
        bool ends;
    } cases[] = {
        {"Escape, appearance pad", true, Qt::Key_Escape, "\x1b", true},
        {"a letter, appearance pad", true, Qt::Key_A, "a", false},
        {"Escape, create pad", false, Qt::Key_Escape, "\x1b", true},
        {"a letter, create pad", false, Qt::Key_A, "a", true},
        {"no characters, create pad", false, Qt::Key_Shift, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ZQSignaturePad> pad;
        int finished = 0;
        if (c.appearancePad) {
            auto cds = makePad<CDSDrawView>();
            cds->drawViewDidFinishTouchMode = [&](CDSDrawView*) { ++finished; };
            pad = std::move(cds);
        } else {
            auto zq = makePad<ZQDrawSignatureView>();
            zq->drawViewDidFinishTouchMode = [&] { ++finished; };
            pad = std::move(zq);
        }
        pad->setIsAcceptsTouch(true);
        EXPECT_TRUE(pad->cursorIsHidden());
        QKeyEvent key(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        QApplication::sendEvent(pad.get(), &key);
        EXPECT_EQ(pad->isAcceptsTouch(), !c.ends);
        EXPECT_EQ(pad->cursorIsHidden(), !c.ends);
        EXPECT_EQ(finished, c.ends ? 1 : 0);
    }
}

TEST(SignaturePads, TouchpadTouchesDrawAtTheirNormalisedPosition)
{
    // Made once for the process: Qt keeps registered devices until it ends.
    static QPointingDevice* touchpad = QTest::createTouchDevice(QInputDevice::DeviceType::TouchPad);
    auto pad = makePad<ZQDrawSignatureView>();
    pad->show();
    int changes = 0, ends = 0;
    pad->changeDrawCallback = [&](bool) { ++changes; };
    pad->touchEndCallback = [&](bool) { ++ends; };
    pad->setIsAcceptsTouch(true);
    // Both a mouse drag and a second finger are ignored in trackpad mode.
    QTest::touchEvent(pad.get(), touchpad).press(0, QPoint(30, 15));
    QTest::touchEvent(pad.get(), touchpad).move(0, QPoint(60, 30)).press(1, QPoint(200, 100));
    QTest::touchEvent(pad.get(), touchpad).move(0, QPoint(90, 45)).move(1, QPoint(210, 110));
    QTest::touchEvent(pad.get(), touchpad).move(0, QPoint(120, 60)).move(1, QPoint(220, 120));
    QTest::touchEvent(pad.get(), touchpad).move(0, QPoint(150, 75)).release(1, QPoint(220, 120));
    QTest::touchEvent(pad.get(), touchpad).release(0, QPoint(150, 75));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(curves(pad->bezierPath()), 1);
    const QRectF box = pad->bezierPath().boundingRect();
    EXPECT_LT(box.right(), 200) << "the second finger drew";
    pad->setIsAcceptsTouch(false);
}
