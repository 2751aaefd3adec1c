/*
 * Measures how quickly a ZQDrawView follows a brush stroke and how much memory its undo steps
 * hold. One long stroke is fed in as synthetic mouse events, each move timed together with its
 * repaint, and the sorted times give the median, 95th percentile and worst. Then 100 short strokes
 * are drawn directly, with resident memory read before, right after and 5 seconds later. The
 * figures are only printed: no target is checked.
 */
#include "view/ZQDrawView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Skips the six characters of "VmRSS:"; stol passes over the blanks and stops at the unit. Gives 0
// when no such line exists.
long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

void send(ZQDrawView& view, QEvent::Type type, QPointF at)
{
    // Qt's convention: a move names no button as its cause but reports the left one as held, and a
    // release names it but no longer counts it as held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, at, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ZQDrawView view(QSize(2000, 1500));
    view.resize(1000, 750);
    view.setRadius(50);
    view.setAutoMark(true);
    view.resetUndoManager();
    std::printf("road: %s\n", view.usesOpenGL() ? "OpenGL" : "CPU (no OpenGL 3.3 core context)");

    // A wavy stroke across the canvas, 1,000 input points about 1 point apart.
    std::vector<double> steps;
    send(view, QEvent::MouseButtonPress, {20, 375});
    for (int i = 1; i <= 1000; ++i) {
        const QPointF at(20 + i * 0.95, 375 + 200 * std::sin(i / 60.0));
        const auto start = std::chrono::steady_clock::now();
        send(view, QEvent::MouseMove, at);
        // repaint() paints at once, where update() would only queue it and leave the drawing out
        // of the measured time.
        view.repaint();
        steps.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    send(view, QEvent::MouseButtonRelease, {970, 375});
    std::sort(steps.begin(), steps.end());
    std::printf("move step: median %.3f ms, 95th percentile %.3f ms, worst %.3f ms\n", steps[steps.size() / 2],
                steps[steps.size() * 95 / 100], steps.back());

    const long before = residentKilobytes();
    for (int i = 0; i < 100; ++i)
        view.drawStroke({{10.0 + 9 * i, 20}, {10.0 + 9 * i, 700}});
    const long after = residentKilobytes();
    QThread::sleep(5);  // the snapshots beyond the cache are written out in the background
    const long settled = residentKilobytes();
    std::printf("100 undo steps: %.1f MB more resident memory at once, %.1f MB once written out (%.1f MB a canvas)\n",
                (after - before) / 1024.0, (settled - before) / 1024.0, 2000.0 * 1500 * 4 / (1024 * 1024));
    return 0;
}
