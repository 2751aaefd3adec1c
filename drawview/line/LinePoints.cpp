/*
 * Builds a stroke piece by piece: the start call resets the state, and each append call sums up
 * its input until more than trackNum points are waiting or the stroke ends, then makes one
 * straight or curved piece. spacePiece walks the piece by arc length and doStroke sizes each dab,
 * blending from the record's segment values to the g_newSeg targets. Leftover length, last radius
 * and smoothed inputs are written back, so the next piece continues the spacing. This state is
 * split between the selected record and the globals, so a stroke must start and end on one record.
 */
#include "line/LinePoints.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

_LPParaObj g_defaultRecord;
_LPParaObj* g_record = &g_defaultRecord;
std::vector<LPPoint> g_trace;
std::vector<LPPoint> g_lastPoints;
// Values doStroke reaches at the end of the current piece; they must be set before any dab is
// placed.
float g_newSegPressure = 0;
float g_newSegAltitude = 0;
float g_newSegSpeed = 0;
bool g_needStartDur = false;
bool g_needEnd = false;
float g_strokeMinRadius = 0;
bool g_randomSeeded = false;

LPPosition lerp(LPPosition a, LPPosition b, float f)
{
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
}

LPPosition midpoint(LPPosition a, LPPosition b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// The radius of one dab at arc length s of a piece of length L; stores it when above 0.
float doStroke(LPPosition q, float s, float L)
{
    _LPParaObj& r = *g_record;
    const float t = L > 0 ? s / L : 1.0f;
    float pr = -1;
    // A target of -1 leaves pr at -1, which skips the pressure term; clamping it would turn it
    // into a real pressure of 0.
    if (g_newSegPressure != -1)
        pr = std::max(0.0f, std::min(1.0f, r.segmentPressure + (g_newSegPressure - r.segmentPressure) * t));
    const float a = clamp01(r.segmentAltitude + (g_newSegAltitude - r.segmentAltitude) * t);
    const float v = clamp01(r.segmentSpeed + (g_newSegSpeed - r.segmentSpeed) * t);
    const float mn = r.minRadius, mx = r.maxRadius, mid = (mn + mx) / 2;
    const float cp = r.radiusControl.pressure, ca = r.radiusControl.altitude, cv = r.radiusControl.speed;
    float ratio = mid;
    if (cp != 0 && pr != -1) {
        const float cosine = std::cos(pr * float(M_PI) / 2);
        if (cp < 0) {
            const float lo = std::max(0.0f, mid - std::sqrt(std::fabs(cp)));
            ratio = lo + (mid - lo) * cosine;
        } else {
            // With cp 0.5 and a range of 0.2 to 1, lo is 0.4 and hi is 1: the ratio rises from 0.4
            // at no pressure to 1 at full pressure.
            const float lo = cp * mn + (1 - cp) * mid;
            const float hi = std::min(mid + cp, mx);
            ratio = lo + (hi - lo) * (1 - cosine);
        }
    }
    // v is 1 for slow and 0 for fast movement. A positive cv pulls the ratio toward mn when fast,
    // a negative one when slow.
    if (cv > 0) {
        const float base = (1 - cv) * ratio + cv * mn;
        ratio = base + (ratio - base) * std::sqrt(v);
    } else if (cv < 0) {
        const float base = (1 + cv) * ratio - cv * mn;
        ratio = base + (ratio - base) * (1 - std::sqrt(v));
    }
    ratio = std::max(std::min(ratio, mx), mn);
    // Added after the clamp, so it can exceed mx: a at 0.85 with ca 0.4 adds 0.2.
    if (ca != 0 && a >= 0.7f)
        ratio += (a - 0.7f) * ca / 0.3f;
    const float R = r.radius;
    float radius = ratio * R;
    if (g_needStartDur) {
        // strokeLength does not yet include this piece, so u is the distance from the stroke's
        // start. With startRadius 0.2 and a control value of 100, u 50 caps the radius at 0.6 R.
        const float u = s + r.strokeLength;
        if (u <= r.strokeControlValue)
            radius = std::min(radius, R * (r.startRadius + (1 - r.startRadius) * u / r.strokeControlValue));
        else
            g_needStartDur = false;
    }
    // Replaces the radius found above, start taper included, by a blend from the previous dab's
    // radius to the end radius.
    if (g_needEnd)
        radius = r.lastRadius + (r.endRadius * R - r.lastRadius) * t;
    // A radiusTingle of 0.4 draws between 0.6 and 1 times the radius; the floor applies only when
    // jitter is on.
    if (std::fabs(r.radiusTingle) >= 0.001f) {
        const float lo = (1 - r.radiusTingle) * radius;
        radius = lo + (radius - lo) * lpRandom();
        radius = std::max(radius, g_strokeMinRadius);
    }
    if (radius > 0)
        g_trace.push_back({q, radius, {pr, a, v}});
    return radius;
}

// Places dabs along a piece of length L; `at` maps an arc length and the parameter of the
// previous dab to a position and that dab's parameter.
template <typename At>
int spacePiece(float L, At at)
{
    _LPParaObj& r = *g_record;
    const size_t before = g_trace.size();
    const float step0 = r.lastRadius * r.pointsDistance;
    const float c = r.carriedLength;
    // carriedLength is the distance since the last dab. With lastRadius 20 and pointsDistance 0.15
    // the step is 3, so a carried 1 puts dabs of that radius at 2, 5 and 8 of a piece of length 10
    // and carries 2 on.
    if (c + L > step0 - 0.001f) {
        float s = step0 - c;
        float lastS = -1;
        float param = 0;
        // A piece of no length takes at most one dab, at its start.
        while (s < L + 0.001f && !(L <= 0 && lastS >= 0)) {
            const LPPosition q = at(s, param);
            const float radius = doStroke(q, s, L);
            lastS = s;
            s += std::max(r.minPointsDistance, r.pointsDistance * radius);
        }
        float carried = lastS >= 0 ? L - lastS : c + L;
        r.carriedLength = std::fabs(carried) < 0.001f ? 0 : carried;
    } else {
        r.carriedLength = c + L;
    }
    r.strokeLength += L;
    return int(g_trace.size() - before);
}

int doSegment(LPPosition a, LPPosition b)
{
    const float L = lpEuclidDistanceOfTwoPosition(a, b);
    return spacePiece(L, [&](float s, float&) { return L > 0 ? lerp(a, b, s / L) : a; });
}

// The first dab is placed with length 1 so that t is 0 and it takes the starting values. Its
// radius must be stored before doSegment, which derives the first step from it.
int doStartStroke(LPPosition a, LPPosition b)
{
    const size_t before = g_trace.size();
    g_record->lastRadius = doStroke(a, 0, 1);
    const int first = int(g_trace.size() - before);
    return first + doSegment(a, b);
}

int doBezierCurve(LPPosition p0, LPPosition p1, LPPosition p2)
{
    // A control point midway between the ends makes A and B 0, for which the closed length formula
    // yields 0, so straight pieces bypass it.
    if (lp3PositionInLineWithOrder(p0, p1, p2))
        return doSegment(p0, p2);
    float A, B, C;
    lpGetParaOfBezierLength(p0, p1, p2, &A, &B, &C);
    const float L = lpLengthOfQuadraticBezierGivenParam(A, B, C, 1);
    return spacePiece(L, [&](float s, float& param) {
        param = lpGetTInBezierGivenLengthAndParam(A, B, C, s, param);
        const float t = param;
        return LPPosition{(1 - t) * (1 - t) * p0.x + 2 * t * (1 - t) * p1.x + t * t * p2.x,
                          (1 - t) * (1 - t) * p0.y + 2 * t * (1 - t) * p1.y + t * t * p2.y};
    });
}

}  // namespace

_LPParaObj* lpSetParaObj(_LPParaObj* record)
{
    _LPParaObj* previous = g_record;
    g_record = record ? record : &g_defaultRecord;
    return previous;
}

// Points into the record selected at the time of the call. Ids outside the list, such as 4, give
// null; the caller must cast to the field's real type.
void* lpGetPropertyPointer(int id)
{
    _LPParaObj& r = *g_record;
    switch (id) {
    case kLPRadius: return &r.radius;
    case kLPPointsDistanceEnabled: return &r.pointsDistanceEnabled;
    case kLPPointsDistance: return &r.pointsDistance;
    case kLPRadiusTingle: return &r.radiusTingle;
    case kLPRadiusControlSpeed: return &r.radiusControl.speed;
    case kLPRadiusControlPressure: return &r.radiusControl.pressure;
    case kLPRadiusControlAltitude: return &r.radiusControl.altitude;
    case kLPMinRadius: return &r.minRadius;
    case kLPMaxRadius: return &r.maxRadius;
    case kLPSmoothEnabled: return &r.smoothEnabled;
    case kLPSpeedSencitive: return &r.speedSencitive;
    case kLPSensitivity: return &r.sensitivity;
    case kLPStartRadius: return &r.startRadius;
    case kLPEndRadius: return &r.endRadius;
    case kLPTrackNum: return &r.trackNum;
    case kLPStrokeControlValue: return &r.strokeControlValue;
    case kLPMinPointsDistance: return &r.minPointsDistance;
    default: return nullptr;
    }
}

// Each accessor writes only a field of its own kind, so a mismatched call cannot write past one.
namespace {
bool isFlag(int id)
{
    return id == kLPPointsDistanceEnabled || id == kLPSmoothEnabled;
}
}  // namespace

void lpSetPropertyi(int id, int32_t value)
{
    if (id == kLPTrackNum)
        g_record->trackNum = value;
}

void lpSetPropertyf(int id, float value)
{
    if (void* field = lpGetPropertyPointer(id); field && !isFlag(id) && id != kLPTrackNum)
        *static_cast<float*>(field) = value;
}

void lpSetPropertyb(int id, bool value)
{
    if (isFlag(id))
        *static_cast<bool*>(lpGetPropertyPointer(id)) = value;
}

int32_t lpGetPropertyi(int id)
{
    return id == kLPTrackNum ? g_record->trackNum : 0;
}

float lpGetPropertyf(int id)
{
    void* field = lpGetPropertyPointer(id);
    return field && !isFlag(id) && id != kLPTrackNum ? *static_cast<float*>(field) : 0.0f;
}

bool lpGetPropertyb(int id)
{
    return isFlag(id) && *static_cast<bool*>(lpGetPropertyPointer(id));
}

void lpStartLineWithParams(LPPosition position, float pressure, float altitude)
{
    _LPParaObj& r = *g_record;
    g_needStartDur = false;
    g_needEnd = false;
    r.phase = 0;
    r.lastPosition = r.segmentPosition = r.segmentMidPosition = position;
    r.segmentPressure = pressure;
    r.segmentAltitude = altitude;
    r.segmentSpeed = 1;
    if (std::fabs(r.startRadius) >= 0.001f) {
        // Without a taper length, startRadius becomes the initial speed value and acts through the
        // speed response instead.
        if (std::fabs(r.strokeControlValue) < 0.001f)
            r.segmentSpeed = r.startRadius;
        else
            g_needStartDur = true;
    }
    r.carriedLength = r.strokeLength = r.lastRadius = 0;
    r.pendingCount = 0;
    r.pendingLength = r.pendingPressure = r.pendingAltitude = r.previousPendingLength = 0;
    g_trace.clear();
    g_trace.reserve(10);
    g_strokeMinRadius = r.minRadius * r.radius;
}

void lpStartLine(LPPosition position)
{
    lpStartLineWithParams(position, 1, 1);
}

unsigned lpAppendingLineWithParams(int isEnd, LPPosition p, float pressure, float altitude)
{
    _LPParaObj& r = *g_record;
    const int old = r.pendingCount;
    const int n = old + 1;
    r.pendingCount = n;
    r.pendingLength += lpEuclidDistanceOfTwoPosition(p, r.lastPosition);
    r.lastPosition = p;
    r.pendingPressure += pressure;
    r.pendingAltitude += altitude;
    const int phaseBefore = r.phase;
    LPPosition m;
    float f;
    if (isEnd) {
        r.phase = 3;
        if (std::fabs(r.endRadius) >= 0.001f)
            g_needEnd = true;
        m = p;
        f = r.segmentSpeed;
    } else {
        // With trackNum 2, two points only add to the sums and the third makes the piece.
        if (old < r.trackNum) {
            g_lastPoints.clear();
            return 0;
        }
        m = midpoint(r.segmentPosition, p);
        float v;
        if (r.phase == 0) {
            v = r.pendingLength / float(n);
            r.phase = 1;
        } else {
            // Mean step over two pieces: the previous one took trackNum + 1 points, this one old +
            // 1. With trackNum 0, lengths 20 and 30 give 25.
            v = (r.pendingLength + r.previousPendingLength) / float(r.trackNum + old + 2);
            r.phase = 2;
        }
        // Slow input maps to 1, fast to 0: with sensitivity 50, a mean step of 25 gives 0.5 and
        // one below 5 gives 1.
        f = v < 0.1f * r.sensitivity ? 1.0f : std::max(0.0f, 1 - v / r.sensitivity);
    }
    g_trace.clear();
    g_newSegSpeed = r.speedSencitive * f + (1 - r.speedSencitive) * r.segmentSpeed;
    // The -1 marker is passed on exactly because doStroke tests it for equality; other pressures
    // are smoothed, so 1 followed by 0.5 gives 0.9.
    g_newSegPressure = pressure == -1 && r.segmentPressure == -1
                           ? -1.0f
                           : 0.8f * r.segmentPressure + 0.2f * r.pendingPressure / float(n);
    g_newSegAltitude = r.pendingAltitude / float(n);

    if (!r.pointsDistanceEnabled) {
        // Equal s and L give this dab the end values. spacePiece does not run here, so
        // strokeLength is advanced by hand for the start taper.
        doStroke(p, r.pendingLength, r.pendingLength);
        r.strokeLength += r.pendingLength;
    } else if (!r.smoothEnabled) {
        if (phaseBefore == 0)
            doStartStroke(r.segmentPosition, p);
        else
            doSegment(r.segmentPosition, p);
    } else if (phaseBefore == 0) {
        doStartStroke(r.segmentPosition, m);
    } else {
        const float d = lpEuclidDistanceOfTwoPosition(r.segmentMidPosition, r.segmentPosition);
        // A short span pulls the control point back toward the old midpoint and flattens the
        // curve: d 7.5 gives w 0.5, and from 30 on w is 1.
        const float w = std::sqrt(std::min(d, 30.0f) / 30.0f);
        const LPPosition c = lerp(r.segmentMidPosition, r.segmentPosition, w);
        doBezierCurve(r.segmentMidPosition, c, m);
    }

    // Stored only after the dabs are placed, since doStroke blends from the old values.
    r.segmentMidPosition = m;
    r.segmentPosition = p;
    r.segmentPressure = g_newSegPressure;
    r.segmentAltitude = g_newSegAltitude;
    r.segmentSpeed = g_newSegSpeed;
    r.previousPendingLength = r.pendingLength;
    r.pendingCount = 0;
    r.pendingLength = r.pendingPressure = r.pendingAltitude = 0;

    g_lastPoints = g_trace;
    if (!g_lastPoints.empty())
        r.lastRadius = g_lastPoints.back().radius;
    if (isEnd)
        std::vector<LPPoint>().swap(g_trace);
    return unsigned(g_lastPoints.size());
}

unsigned lpAppendingLine(int isEnd, LPPosition position)
{
    return lpAppendingLineWithParams(isEnd, position, 1, 0);
}

const std::vector<LPPoint>& lpLastLineSegmentPoints()
{
    return g_lastPoints;
}

float lpEuclidDistanceOfTwoPosition(LPPosition a, LPPosition b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

float lpCrossProduct(LPPosition o, LPPosition a, LPPosition b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// A negative dot product puts a and c on opposite sides of b: for a (0,0) and c (10,0), b at (5,0)
// gives -25 and passes, b at (15,0) gives 75 and fails.
bool lp3PositionInLineWithOrder(LPPosition a, LPPosition b, LPPosition c)
{
    const float dot = (a.x - b.x) * (c.x - b.x) + (a.y - b.y) * (c.y - b.y);
    return std::fabs(lpCrossProduct(a, b, c)) < 0.101f && dot < 0.101f;
}

void lpGetParaOfBezierLength(LPPosition p0, LPPosition p1, LPPosition p2, float* A, float* B, float* C)
{
    const float ax = p0.x - 2 * p1.x + p2.x, ay = p0.y - 2 * p1.y + p2.y;
    const float bx = 2 * (p1.x - p0.x), by = 2 * (p1.y - p0.y);
    *A = 4 * (ax * ax + ay * ay);
    *B = 4 * (ax * bx + ay * by);
    *C = bx * bx + by * by;
}

// Closed form of the integral of sqrt(A t^2 + B t + C) from 0 to t. The 0.001 terms keep the
// logarithms and the division finite when the coefficients vanish.
float lpLengthOfQuadraticBezierGivenParam(float A, float B, float C, float t)
{
    const double a = A, b = B, c = C, tt = t;
    const double S = std::sqrt(std::max(0.0, a * tt * tt + b * tt + c));
    const double sa = std::sqrt(a), sc = std::sqrt(c);
    const double top = 2 * sa * (2 * a * tt * S + b * (S - sc))
                       + (b * b - 4 * a * c) * (std::log(b + 2 * std::sqrt(a * c) + 0.001) - std::log(2 * a * tt + b + 2 * sa * S + 0.001));
    return float(top / (8 * std::pow(a, 1.5) + 0.001));
}

// Bisection that relies on the length growing with t. Starting at the previous dab's parameter is
// valid because dabs only move forward; it stops within 0.01 of the length or at an interval of
// about 0.001.
float lpGetTInBezierGivenLengthAndParam(float A, float B, float C, float length, float tStart)
{
    float lo = tStart, hi = 1.001f;
    if (lo + 0.001f >= 1.001f)
        return lo;
    while (hi > lo + 0.001f) {
        const float mid = (lo + hi) / 2;
        const float at = lpLengthOfQuadraticBezierGivenParam(A, B, C, mid);
        if (std::fabs(at - length) < 0.01f)
            return mid;
        if (at < length)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

// Dividing by 2^31 spans 0 to 1 where RAND_MAX is 2147483647; a smaller RAND_MAX narrows the
// range.
float lpRandom()
{
    if (!g_randomSeeded) {
        std::srand(unsigned(std::time(nullptr)));
        g_randomSeeded = true;
    }
    return float(double(std::rand()) / 2147483648.0);
}

void lpSeedRandom(unsigned seed)
{
    std::srand(seed);
    g_randomSeeded = true;
}
