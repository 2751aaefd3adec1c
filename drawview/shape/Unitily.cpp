/*
 * Turns each stroke into a shape record and remembers it, so that the next stroke can complete an
 * arrow. recogniseWithPoints prepares the points, stores them in the current slot and asks
 * RecogniseEleShape_P for a shape; a line or no shape goes on to RecogniseMulStrokes, which
 * compares the stroke with the slot before it. Recognition holds g_recogniseMutex while it uses
 * the global slot arrays. The shape observer is separate and has its own mutex.
 */
#include "shape/Unitily.h"

#include "shape/ShapeAdjust.h"
#include "shape/ShapeClassify.h"
#include "shape/ShapeTrace.h"

#include <cmath>
#include <QtGlobal>
#include <mutex>
#include <new>

// Each slot owns its points array, which is deleted when the slot is refilled or the cycle ends.
ShapeSavedPoints pointsSave[kShapeHistorySlots];
ShapeResult shapeResult[kShapeHistorySlots];
int32_t result[kShapeHistorySlots];
int32_t numberInput = 0;

namespace {

std::mutex g_recogniseMutex;
std::mutex g_observerMutex;
Unitily::ShapeObserver g_observer;

// In recognition units. straightBarb also uses it as the length a line must exceed to become an
// arrow's shaft.
constexpr double kJoinDistance = 35;

// A stroke already recognised as a line stays one; otherwise the fold result is taken, whatever
// its type.
ShapeResult fallback(const ShapeResult& current, const ShapeResult& fold)
{
    return current.type == kShapeLine ? current : fold;
}

ShapeResult arrowResult(double length, ShapePoint tail, ShapePoint tip)
{
    ShapeResult r;
    r.type = kShapeArrow;
    r.output.arrow = OutputArrow_1(length, tail, tip);
    shapeTrace("arrow: tip (%.1f, %.1f)", double(tip.x), double(tip.y));
    return r;
}

// Case A: a straight second stroke near an end of the line before it.
ShapeResult straightBarb(const ShapePoint* c, int32_t n, int32_t slot, const ShapeResult& current,
                         const ShapeResult& fold)
{
    const ShapeSavedPoints& before = pointsSave[slot - 1];
    const ShapePoint* p = before.points;
    const int32_t m = before.count;
    const ShapeTwoPoints line = shapeResult[slot - 1].output.line;
    const double lp = DisTwoPoint(p[0], p[m - 1]);
    // Entries 0 and 1 measure from the earlier line's first point, 2 and 3 from its last, so the
    // index of the smallest tells which end is the tip.
    const double ends[4] = {DisTwoPoint(p[0], c[0]), DisTwoPoint(p[0], c[n - 1]), DisTwoPoint(p[m - 1], c[0]),
                            DisTwoPoint(p[m - 1], c[n - 1])};
    int j = 0;
    for (int i = 1; i < 4; ++i)
        if (ends[i] < ends[j])
            j = i;
    if (!(ends[j] < kJoinDistance))
        return fallback(current, fold);
    const double lc = DisTwoPoint(c[0], c[n - 1]);
    const double pc = CountLength_P(c, n);
    // Path length over twice the chord: a chord of 50 drawn with a path of 130 gives 1.3, which
    // widens the angle limit from 80 to 90 degrees.
    const float bend = float(pc / (2 * lc));
    const float limit = bend > 1.2f || pc - lc > 100 ? 90 : 80;
    if (RecogniseArrow(pointsSave, slot, j) != 0)
        return fold;
    // The line must be clearly longer than the barb. A line of 90 with a barb of 30 gives 3 and
    // passes the 1.2 bound; a line of 120 with a barb of 40 also gives 3 but fails, as 3.0 itself
    // is excluded. A barb with a zero chord fails the upper bound.
    const double q = lp / lc;
    const double qmin = lp < 100 ? 1.2 : 3.0;
    if (!(q > qmin && q < 16))
        return fold;
    const float a = IntersectionTwoLineFab(line.start, line.end, c[0], c[n - 1]);
    shapeTrace("arrow: angle %.1f limit %.0f ratio %.2f", double(a), double(limit), q);
    if (!(a > 15 && a < limit && lp > kJoinDistance))
        return fold;
    // The index comes from the saved points but the arrow is built from the recorded line, so
    // line.start must belong to the stroke's first point.
    const bool tipAtStart = j == 0 || j == 1;
    return arrowResult(lp, tipAtStart ? line.end : line.start, tipAtStart ? line.start : line.end);
}

// Case B: a V-shaped second stroke whose fold lies near an end of the line before it.
ShapeResult foldBarb(const ShapePoint* c, int32_t n, int32_t slot, const ShapeResult& current, const ShapeResult& fold)
{
    const ShapeSavedPoints& before = pointsSave[slot - 1];
    const ShapePoint* p = before.points;
    const int32_t m = before.count;
    const ShapeTwoPoints line = shapeResult[slot - 1].output.line;
    const ShapePoint* v = fold.output.fold.points;
    const int32_t count = fold.output.fold.count;
    // With fewer than three vertices there is no inner fold to serve as the tip.
    if (count < 3)
        return fallback(current, fold);
    const ShapeNearestVertex nearest = NearestInflexion(p[0], p[m - 1], v, count);
    const bool nearStart = nearest.nearB == 0;
    if (!(DisTwoPoint(v[int32_t(nearest.index)], nearStart ? p[0] : p[m - 1]) < kJoinDistance))
        return fallback(current, fold);
    const double lp = DisTwoPoint(p[0], p[m - 1]);
    // Here the line is compared with the whole path of the V. Against a path of 200, a line of 120
    // gives 0.6 and passes 0.5, while a line of 160 gives 0.8 and fails 1.0.
    const double q = lp / CountLength_P(c, n);
    const double qmin = lp < 150 ? 0.5 : 1.0;
    if (!(q > qmin && q < 15 && lp > 15))
        return fold;
    return arrowResult(lp, nearStart ? line.end : line.start, nearStart ? line.start : line.end);
}

ShapeResult decideOpenStroke(const ShapePoint* c, int32_t n, const int32_t* codes, int32_t slot,
                             const ShapeResult& current, const ShapeResult& fold)
{
    // Slot 0 has no predecessor, so the first stroke of a cycle cannot complete an arrow. Only a
    // plain line can become a shaft: an arrow is stored as 9 and is not extended.
    if (slot <= 0 || slot >= kShapeHistorySlots || codes[slot - 1] != kHistoryLine || pointsSave[slot - 1].count < 1)
        return fallback(current, fold);
    if (fold.type == kShapeLine)
        return straightBarb(c, n, slot, current, fold);
    if (fold.type == kShapeFoldLine && fold.output.fold.count <= 5)
        return foldBarb(c, n, slot, current, fold);
    return fallback(current, fold);
}

// Only the points are released. Old codes and results may stay, because a stroke looks just one
// slot back, at an entry written earlier in the same cycle.
void releaseCycle()
{
    for (ShapeSavedPoints& slot : pointsSave) {
        delete[] slot.points;
        slot = {};
    }
}

// Evenly spaced points from the line's start to exactly its end.
void straightenSaved(ShapeSavedPoints& saved, ShapeTwoPoints line)
{
    // Slanted lines keep their drawn points. The count check also protects the division by n - 1;
    // four points from 0 to 90 land on 0, 30, 60 and 90.
    const int32_t n = saved.count;
    const bool level = line.start.y == line.end.y;
    const bool upright = !level && line.start.x == line.end.x;
    if (!(level || upright) || n < 2)
        return;
    for (int32_t i = 0; i < n; ++i) {
        ShapePoint& p = saved.points[i];
        if (level) {
            p = {line.start.x + float(i) * (line.end.x - line.start.x) / float(n - 1), line.start.y};
            // Set exactly, without rounding error, since the next stroke measures its distance
            // from this last point.
            if (i == n - 1)
                p.x = line.end.x;
        } else {
            p = {line.start.x, line.start.y + float(i) * (line.end.y - line.start.y) / float(n - 1)};
            if (i == n - 1)
                p.y = line.end.y;
        }
    }
}

}  // namespace

int32_t PreprocessPoints(const ShapePoint* points, int32_t count, std::vector<ShapePoint>& output)
{
    const double length = CountLength_P(points, count);
    // The mean step, cut to a whole number: 400 units over 100 points give 4. The fmin bound keeps
    // the conversion within 32 bits.
    const int32_t spacing = count > 0 ? int32_t(std::fmin(length / count, 2147483520.0)) : 0;
    if (length > 320 && count >= 75 && spacing <= 17) {
        std::vector<ShapePoint> thinned;
        UniformSampling(points, count, thinned, spacing);
        return SubjoinPoints(thinned.data(), int32_t(thinned.size()), output);
    }
    return SubjoinPoints(points, count, output);
}

int32_t SaveResult(const ShapeResult& record)
{
    switch (record.type) {
    case kShapeLine:
        // Not the type's own 0, which is also what a slot never filled holds, so an unused slot
        // cannot pass for a line.
        return kHistoryLine;
    case kShapeArrow:
        return 9;
    case kShapeParallelogram:
    case kShapeNone:
        return -1;
    default:
        return record.type >= 1 && record.type <= 7 ? record.type : -1;
    }
}

ShapeResult RecogniseMulStrokes(const ShapePoint* points, int32_t count, const int32_t* codes, int32_t slot,
                                ShapeResult current)
{
    const ShapeResult fold = RecogniseCurveFoldLine(points, count);
    ShapeResult decided = decideOpenStroke(points, count, codes, slot, current, fold);
    // The fold line's vertices go with the record only when it is the answer.
    if (fold.type == kShapeFoldLine && !(decided.type == kShapeFoldLine && decided.output.fold.points == fold.output.fold.points))
        delete[] fold.output.fold.points;
    return decided;
}

ShapeResult Unitily::recogniseWithPoints(const std::vector<ShapeVertex>& input)
{
    ShapeResult r;
    // Returns type none without using up a slot.
    if (input.empty())
        return r;
    std::lock_guard<std::mutex> lock(g_recogniseMutex);
    shapeTrace("---- recognise %zu points (slot %d) ----", input.size(), int(numberInput));
    ShapePoint* saved = nullptr;
    int32_t n = 0;
    try {
        std::vector<ShapePoint> points;
        points.reserve(input.size());
        for (const ShapeVertex& v : input)
            points.push_back({float(v.x), float(v.y)});
        std::vector<ShapePoint> prepared;
        PreprocessPoints(points.data(), int32_t(points.size()), prepared);
        n = int32_t(prepared.size());
        if (n > 0) {
            const ShapePoint last = prepared[size_t(n - 1)];
            // At most one point is dropped from the end: one with either coordinate below 0.00001,
            // or an exact repeat of the point before it.
            const bool nearZero = double(last.x) < 0.00001 || double(last.y) < 0.00001;
            const bool repeated = n > 1 && last.x == prepared[size_t(n - 2)].x && last.y == prepared[size_t(n - 2)].y;
            if (nearZero || repeated)
                --n;
        }
        // At least one element is allocated, so the slot holds a real array even when n is 0.
        saved = new ShapePoint[size_t(n > 0 ? n : 1)];
        std::copy(prepared.begin(), prepared.begin() + n, saved);
    } catch (const std::bad_alloc&) {
        qWarning("Unitily: no memory for the shape's points");
        delete[] saved;
        return r;
    }
    // The slot changes only after the copy has succeeded; when memory runs out, the history and
    // the slot number stay as they were.
    delete[] pointsSave[numberInput].points;
    pointsSave[numberInput] = {saved, n};
    shapeTrace("preprocessed to %d points", int(n));

    r = RecogniseEleShape_P(saved, n);
    if (r.type == kShapeParallelogram) {
        const ShapePoint* q = r.output.quad.corners;
        r.output.quad = AdjustParallelogram(q[0], q[1], q[2], q[3]);
    } else if (r.type == kShapeRectangle) {
        r.output.rect = AdjusRectangle(r.output.rect);
    }
    if (n >= 3 && (r.type == kShapeLine || r.type == kShapeNone))
        r = RecogniseMulStrokes(saved, n, result, numberInput, r);
    result[numberInput] = SaveResult(r);
    // From the second slot on, a line is adjusted, and a level or upright one has its saved points
    // rewritten to match, so that the next stroke is compared with the line as returned.
    if (numberInput > 0 && r.type == kShapeLine && n >= 4) {
        r.output.line = AdjustLine(r.output.line.start, r.output.line.end);
        straightenSaved(pointsSave[numberInput], r.output.line);
    }
    // A shallow copy: a fold line's vertex array is shared with the returned record, so later
    // strokes read only output.line, and only after checking for kHistoryLine.
    shapeResult[numberInput] = r;
    shapeTrace("shape %d", int(r.type));
    // The tenth stroke ends the cycle and all saved points go at once; the history does not slide.
    if (++numberInput >= kShapeHistorySlots) {
        releaseCycle();
        numberInput = 0;
    }
    return r;
}

void Unitily::setShapeObserver(ShapeObserver observer)
{
    std::lock_guard<std::mutex> lock(g_observerMutex);
    g_observer = std::move(observer);
}

void Unitily::postShape(const std::vector<ShapeVertex>& points)
{
    // Called on a copy outside the lock, so the observer may itself call setShapeObserver without
    // deadlock.
    ShapeObserver observer;
    {
        std::lock_guard<std::mutex> lock(g_observerMutex);
        observer = g_observer;
    }
    if (observer)
        observer("NeedDrawShapeNotification", points);
}

// The count is of pairs, so twice as many floats are read; zero announces an empty list.
void PostShape(const float* points, int32_t count)
{
    std::vector<ShapeVertex> values;
    for (int32_t i = 0; i < count; ++i)
        values.push_back({double(points[2 * i]), double(points[2 * i + 1])});
    Unitily::postShape(values);
}
