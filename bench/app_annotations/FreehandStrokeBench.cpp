// A 10,000-sample freehand stroke fed to the pen's smoothing one sample at a time, as the page
// view feeds it while the mouse moves. Each sample touches only the end of the path, so the last
// 1,000 samples should cost what the first 1,000 do (within 20%). The best of several rounds is
// taken for each block, to keep the machine's noise out of the ratio.

#include "annotations/extensions/TPDFInkAnnotationExtension.h"

#include <QElapsedTimer>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

constexpr int kSamples = 10000;
constexpr int kBlock = 1000;
constexpr int kRounds = 15;

// A wandering hand: a slow spiral with a small tremor.
std::vector<QPointF> samples()
{
    std::vector<QPointF> points;
    points.reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const double t = i * 0.01;
        points.emplace_back(300 + (50 + t) * std::cos(t) + std::sin(i * 1.7), 400 + (50 + t) * std::sin(t) + std::cos(i * 2.3));
    }
    return points;
}

}  // namespace

int main()
{
    const std::vector<QPointF> points = samples();
    double bestFirst = std::numeric_limits<double>::max(), bestLast = bestFirst;
    int elements = 0;
    for (int round = 0; round < kRounds; ++round) {
        QPainterPath path;
        QElapsedTimer timer;
        double first = 0, last = 0;
        for (int i = 0; i < kSamples; ++i) {
            const bool timed = i < kBlock || i >= kSamples - kBlock;
            if (timed)
                timer.start();
            TPDFInkAnnotationExtension::addPoint(points[size_t(i)], path);
            if (timed)
                (i < kBlock ? first : last) += double(timer.nsecsElapsed());
        }
        bestFirst = std::min(bestFirst, first);
        bestLast = std::min(bestLast, last);
        elements = path.elementCount();
    }
    const double ratio = bestLast / bestFirst;
    std::printf("freehand stroke of %d samples (%d path elements)\n", kSamples, elements);
    std::printf("first %d samples: %.1f us (%.0f ns each)\n", kBlock, bestFirst / 1000, bestFirst / kBlock);
    std::printf("last %d samples:  %.1f us (%.0f ns each)\n", kBlock, bestLast / 1000, bestLast / kBlock);
    std::printf("last / first: %.2f (target at most 1.20): %s\n", ratio, ratio <= 1.2 ? "met" : "NOT met");
    return ratio <= 1.2 ? 0 : 1;
}
