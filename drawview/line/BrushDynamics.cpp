/*
 * Turns a point's pressure, speed and altitude, with strengths for each, into varied brush
 * settings such as size, position, colour, angle and flow. ControlResponse merges the three inputs
 * into one factor, which most of the functions scale by before adding random jitter. Randomness
 * comes from drand48, or in debug mode largely from fixed tables looked up by index. The debug
 * flag, the last stroke angle and two scatter memories are global, so successive calls affect one
 * another. The function pointers at the end offer a second set of variants, which the smudge
 * renderer uses.
 */
#include "line/BrushDynamics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr float kPi = float(M_PI);
bool g_debug = false;
// What Radian answers when two points coincide.
float g_lastRadian = 0;
// Counts successive calls at one position, so that dabs stacked on the same point can get
// different table entries.
struct ScatterMemory {
    int64_t counter = 0;
    LPPosition last;
};
// The two scatter variants have separate memories, so calls to one do not advance the other's
// counter.
ScatterMemory g_scatterFunction;
ScatterMemory g_scatterBlock;

// Fixed tables for repeatable strokes: the first entries as documented, the rest from a fixed
// generator within the tables' bounds.
const std::array<float, 1024>& floatTable()
{
    static const std::array<float, 1024> table = [] {
        std::array<float, 1024> values{};
        uint32_t state = 169;
        for (float& v : values) {
            state = state * 1664525u + 1013904223u;
            // The top 24 bits become a fraction below 1, scaled into 0.0011 to 0.9995 and rounded
            // to four decimals. The unsigned multiplication above relies on wrapping.
            v = std::round((0.0011f + (state >> 8) / float(1 << 24) * (0.9995f - 0.0011f)) * 10000) / 10000;
        }
        values[0] = 0.3965f;
        values[1] = 0.8405f;
        values[2] = 0.3533f;
        values[3] = 0.4466f;
        return values;
    }();
    return table;
}

const std::array<int, 1024>& intTable()
{
    static const std::array<int, 1024> table = [] {
        std::array<int, 1024> values{};
        uint32_t state = 961;
        for (int& v : values) {
            state = state * 1664525u + 1013904223u;
            // The remainder is at most 1021, so generated entries lie between 2 and 1023.
            v = 2 + int((state >> 8) % 1022);
        }
        values[0] = 423;
        values[1] = 753;
        values[2] = 217;
        values[3] = 42;
        return values;
    }();
    return table;
}

float uniform(int64_t index)
{
    // In debug mode the same index gives the same number, so a function that asks twice gets one
    // value twice. Otherwise each call advances drand48.
    return g_debug ? PreRandD(int(index)) : float(drand48());
}

float pressureFactor(float p, float cp)
{
    // A pressure of -1 stands for no reading and leaves the factor neutral.
    if (cp == 0 || p == -1)
        return 1;
    const float c = std::cos(p * kPi / 2);
    const float weight = std::fabs(cp);
    // The sign picks the direction and the size the strength. At pressure 0.5, a control of 1
    // gives 0.293, a control of -1 gives 0.707, and a control of 0.5 gives 0.646.
    return cp < 0 ? (1 - weight) + weight * c : (1 - weight) + weight * (1 - c);
}

float speedFactor(float q, float cs)
{
    if (cs == 0)
        return 1;
    // Negative speeds count as 0, which keeps the square root valid. A speed of 0.25 gives a root
    // of 0.5, so a control of 0.5 yields 0.75.
    const float w = std::sqrt(std::max(q, 0.0f));
    const float weight = std::fabs(cs);
    return cs < 0 ? (1 - weight) + weight * (1 - w) : (1 - weight) + weight * w;
}

float altitudeTerm(float a, float ca)
{
    // Starts from 0 at 0.7, so there is no jump there, and reaches the full control value at 1;
    // 0.85 gives half of it.
    return ca != 0 && a >= 0.7f ? (a - 0.7f) * ca / 0.3f : 0.0f;
}

uint64_t countBlock(const LPPoint& point, uint64_t count, float amount, uint64_t index, const LPControlParams& control)
{
    // The count must be at least 1, since count - 1 is unsigned. A count of 5 with a response of
    // 0.5 gives 3; an amount of 0.5 and a draw of 0.9 then add 1, making 4.
    const double base = std::nearbyint(ControlResponse(point, control, 1) * double(count - 1)) + 1;
    double result = base;
    if (amount >= 0.00001f)
        result = base + std::nearbyint((uniform(int64_t(index)) - 0.5) * base * 2 * amount);
    // A negative result would turn into a huge count when converted.
    return result < 0 ? 0 : uint64_t(result);
}

LPPosition scatter(ScatterMemory& memory, bool alwaysTurn, const LPPoint& point, float distribution, bool twoAxes,
                   int64_t index, float angle, const LPControlParams& control)
{
    // A signed distance, at most half of distribution times radius at full response.
    const float A = (uniform(index) - 0.5f) * distribution * point.radius * ControlResponse(point, control, 1);
    if (point.position.x == memory.last.x && point.position.y == memory.last.y) {
        ++memory.counter;
    } else {
        memory.counter = 0;
        memory.last = point.position;
    }
    const LPPosition p = point.position;
    // The offset lies on a single line. Given the negated stroke direction, as the smudge renderer
    // passes it, that line is at right angles to the stroke: an angle of 0 moves y alone.
    if (!twoAxes && !alwaysTurn)
        return {p.x + A * std::sin(angle), p.y + A * std::cos(angle)};
    // The counter shifts the table index for repeated dabs: index 5 with a counter of 2 looks up
    // 133.
    const float psi = 2 * kPi * uniform(64 * memory.counter + index);
    // The cosine shortens or reverses the offset but keeps it on the same line; with two axes,
    // below, the offset turns freely.
    if (!twoAxes)
        return {p.x + A * std::cos(psi) * std::sin(angle), p.y + A * std::cos(psi) * std::cos(angle)};
    return {p.x + A * std::sin(angle + psi), p.y + A * std::cos(angle + psi)};
}

float roundnessBase(const LPPoint& point, float roundness, const LPControlParams& control)
{
    const float h = std::clamp(ControlResponse(point, control, 1), 0.0f, 1.0f);
    // Two straight pieces: 0 gives 0, 0.5 gives the set roundness and 1 gives a full 1. With
    // roundness 0.4, a response of 0.25 gives 0.2 and 0.75 gives 0.7.
    return h < 0.5f ? 2 * h * roundness : roundness + 2 * (h - 0.5f) * (1 - roundness);
}

float flowWith(bool weighted, const LPPoint& point, float flow, float amount, float decay, float lo, float hi,
               int64_t index, const LPControlParams& control)
{
    float x = flow;
    if (amount >= 0.00001f) {
        const float e = amount * flow;
        // The upward room is cut so that jitter does not pass 1. Flow 0.8 with amount 0.5 has e at
        // 0.4 and w at 0.6, so x runs from 0.4 to 1.
        const float w = std::min(e, 1 - flow) + e;
        x = flow + uniform(index) * w - e;
    }
    const float o = std::clamp(x, 0.0f, 1.0f);
    // Decay takes over completely: the pressure, speed, altitude and limits below are not applied.
    // With a decay of 100, index 25 keeps 0.75 of the flow, and index 100 onwards gives 0.
    if (decay > 1)
        return o * std::max(0.0f, decay - float(index)) / decay;
    const float p = point.controlParams.pressure;
    const float cp = control.pressure;
    float f = 1;
    if (cp != 0 && p != -1) {
        const float c = std::cos(p * kPi / 2);
        // The two variants differ here: the weighted one starts from the pressure strength, the
        // other from the lower limit.
        const float from = weighted ? 1 - std::fabs(cp) : lo;
        f = cp < 0 ? from + (hi - from) * c : from + (hi - from) * (1 - c);
    }
    f *= speedFactor(point.controlParams.speed, control.speed);
    f = std::max(std::min(f, hi), lo);
    if (control.altitude != 0 && point.controlParams.altitude >= 0.7f) {
        // Altitude is subtracted here, whereas ControlResponse adds it, so the limits have to be
        // applied again.
        f -= altitudeTerm(point.controlParams.altitude, control.altitude);
        f = std::max(std::min(f, hi), lo);
    }
    // The limits bound the factor, not the flow itself: a lower limit of 0.2 on a flow of 0.5
    // allows 0.1.
    return f * o;
}

}  // namespace

RgbType RgbTypeMake(float r, float g, float b)
{
    return {r, g, b};
}

HsvType HsvTypeMake(float h, float s, float v)
{
    return {h, s, v};
}

HsvType Rgb_to_Hsv(RgbType c)
{
    const float m = std::min({c.r, c.g, c.b});
    const float M = std::max({c.r, c.g, c.b});
    // Grey has no hue, and the division below would be by zero.
    if (M == m)
        return {0, 0, M};
    const float d = c.r == m ? c.g - c.b : c.g == m ? c.b - c.r : c.r - c.g;
    // The smallest channel selects the third of the colour circle. Green has red smallest, so hue
    // is (3 - 1) / 6, a third. Pure red comes out as 1, not 0, which Hsv_to_Rgb has to accept.
    const float j = c.r == m ? 3 : c.g == m ? 5 : 1;
    return {(j - d / (M - m)) / 6, (M - m) / M, M};
}

RgbType Hsv_to_Rgb(HsvType c)
{
    float x = 6 * c.h;
    if (x == 0)
        x = 0.01f;
    const int j = int(std::floor(x));
    float f = x - float(j);
    // The middle channel rises with hue in even sectors and falls in odd ones. A hue of 0.25 at
    // full saturation and value is sector 1 with f at 0.5, giving (0.5, 1, 0).
    if (j % 2 == 0)
        f = 1 - f;
    const float m = c.v * (1 - c.s);
    const float n = c.v * (1 - c.s * f);
    switch (j) {
    case 0:
    // Sector 6 is a hue of exactly 1, which is red again.
    case 6: return {c.v, n, m};
    case 1: return {n, c.v, m};
    case 2: return {m, c.v, n};
    case 3: return {m, n, c.v};
    case 4: return {n, m, c.v};
    case 5: return {c.v, m, n};
    default: return {0, 0, 0};
    }
}

void SetDebugModel(int flag)
{
    // Just the low byte counts, so 256 switches debug mode off.
    g_debug = (flag & 0xFF) != 0;
}

float PreRandD(int index)
{
    // The mask wraps any index into the table, negative ones included: -1 reads entry 1023.
    return floatTable()[size_t(index) & 1023];
}

int PreRandI(int index)
{
    return intTable()[size_t(index) & 1023];
}

float ControlResponse(const LPPoint& point, const LPControlParams& control, float value)
{
    const LPControlParams& in = point.controlParams;
    float g = value * pressureFactor(in.pressure, control.pressure) * speedFactor(in.speed, control.speed);
    g = std::max(std::min(g, 1.0f), 0.0f);
    // Altitude is added after the clamp, so the result can leave 0 to 1; callers that need that
    // range must clamp again, as roundnessBase does.
    return g + altitudeTerm(in.altitude, control.altitude);
}

float Radian(LPPosition from, LPPosition to)
{
    const float dx = to.x - from.x, dy = to.y - from.y;
    if (std::fabs(dx) >= 0.00001f) {
        // The arctangent covers the right half-plane, and taking off pi handles leftward moves. A
        // step of (-1, 1) gives -5pi/4, the same direction as 3pi/4.
        g_lastRadian = std::atan(dy / dx) - (dx < -0.00001f ? kPi : 0.0f);
    } else if (dy < -0.00001f) {
        g_lastRadian = -kPi / 2;
    } else if (dy > 0.00001f) {
        g_lastRadian = kPi / 2;
    }
    // Coincident points pass all the branches and repeat the angle of the previous call, whichever
    // caller made it.
    return g_lastRadian;
}

float RadiusTingle(float size, float floor, float amount)
{
    // Shrinks towards the floor: size 10, floor 4, amount 0.5 and a draw of 0.5 give 8.5. It draws
    // from drand48 directly, so debug mode does not make it repeatable.
    return size - (size - floor) * float(drand48()) * amount;
}

LPPosition PositionTingle(const LPPoint& point, float distribution, bool twoAxes, int64_t index, float angle,
                          const LPControlParams& control)
{
    return scatter(g_scatterFunction, true, point, distribution, twoAxes, index, angle, control);
}

RgbType ColorTingle(const LPPoint& point, RgbType color, RgbType back, float amount, int64_t index,
                    const LPControlParams& control)
{
    // Without jitter the weight rests on the response alone; a weight of 1 gives color and 0 gives
    // back.
    const float k = amount > 0.00001f ? uniform(index) * amount : 1.0f;
    const float w = ControlResponse(point, control, k);
    return {color.r * w + back.r * (1 - w), color.g * w + back.g * (1 - w), color.b * w + back.b * (1 - w)};
}

RgbType HSVTingle(RgbType color, float th, float ts, float tb)
{
    HsvType hsv = Rgb_to_Hsv(color);
    if (th > 0.00001f) {
        // Hue moves by up to half of th either way and wraps round the circle.
        hsv.h += (float(drand48()) - 0.5f) * th;
        if (hsv.h >= 1)
            hsv.h -= 1;
        else if (hsv.h < 0)
            hsv.h += 1;
    }
    if (ts > 0.00001f)
        hsv.s += (float(drand48()) - hsv.s) * ts;
    if (tb > 0.00001f)
        hsv.v += (float(drand48()) - hsv.v) * tb;
    return Hsv_to_Rgb(hsv);
}

float RadianTingle(const LPPoint& point, float angle, float direction, float amount, bool moveEnable, int64_t index,
                   const LPControlParams& control)
{
    // Following the stroke replaces both the control response and the jitter.
    if (moveEnable)
        return angle + direction;
    // The response is a share of a full turn, so 0.25 adds a quarter turn; the jitter adds up to
    // amount times pi either way.
    const float base = ControlResponse(point, control, 1) * 2 * kPi + angle;
    return amount > 0.00001f ? base + (uniform(index) - 0.5f) * 2 * amount * kPi : base;
}

float RoundnessTingle(const LPPoint& point, float roundness, float amount, float, int64_t index,
                      const LPControlParams& control)
{
    const float base = roundnessBase(point, roundness, control);
    return amount >= 0.00001f ? base + (uniform(index) - base) * roundness * amount : base;
}

uint64_t DistributionCountTingle(const LPPoint& point, uint64_t count, float amount, uint64_t index,
                                 const LPControlParams& control)
{
    // The first point of a stroke gets a single dab, an exception that countBlock itself does not
    // make.
    return index == 1 ? 1 : countBlock(point, count, amount, index, control);
}

uint64_t TextureIndexTingle(const LPPoint& point, uint64_t count, bool enabled, uint64_t index,
                            const LPControlParams& control)
{
    // Subtracting in floating point keeps a count of 0 from wrapping; the span is then -1 and the
    // answer is 0. With 5 textures, a response of 0.25 selects index 3.
    const double span = double(count) - 1;
    if (enabled)
        return uint64_t(std::max(0.0, std::nearbyint(uniform(int64_t(index)) * span)));
    return uint64_t(std::max(0.0, std::nearbyint((1 - ControlResponse(point, control, 1)) * span)));
}

float OpacityTingle(float opacity, float amount, uint64_t mode, uint64_t count, float lo, int64_t index,
                    const LPControlParams& in)
{
    const float n = float(std::max<uint64_t>(count, 1));
    // Progress starts at 0 for index 1 and stops at 1. In mode 1 with opacity 0.9, a lower value
    // of 0.1 and a count of 4, index 3 is halfway and gives 0.5.
    const float k = std::min(float(index - 1), n) / n;
    const float span = opacity - lo;
    float base = opacity;
    switch (mode) {
    case 1: base = opacity - span * k; break;
    case 2: base = lo + span * k; break;
    case 3: base = lo + span * std::min(in.speed, in.pressure); break;
    case 4: base = lo + span * (1 - std::min(in.speed, in.pressure)); break;
    case 5: base = lo + span * std::min(in.speed, in.altitude); break;
    case 6: base = lo + span * (1 - std::min(in.speed, in.altitude)); break;
    case 7: base = lo + span * in.pressure; break;
    case 8: base = lo + span * (1 - in.pressure); break;
    case 9: base = lo + span * in.altitude; break;
    case 10: base = lo + span * (1 - in.altitude); break;
    default: break;
    }
    if (amount < 0.00001f)
        return base;
    const float e = amount * base;
    // As with flow, upward jitter is limited to the room left below 1.
    const float w = std::min(e, 1 - base) + e;
    return base + uniform(index) * w - e;
}

float FlowTingle(const LPPoint& point, float flow, float amount, float decay, float minimum, float maximum,
                 int64_t index, const LPControlParams& control)
{
    return flowWith(false, point, flow, amount, decay, minimum, maximum, index, control);
}

namespace {

LPPosition positionBlock(const LPPoint& point, float distribution, bool twoAxes, int64_t index, float angle,
                         const LPControlParams& control)
{
    return scatter(g_scatterBlock, false, point, distribution, twoAxes, index, angle, control);
}

float roundnessBlock(const LPPoint& point, float roundness, float amount, float, int64_t index,
                     const LPControlParams& control)
{
    const float base = roundnessBase(point, roundness, control);
    if (amount < 0.00001f)
        return base;
    // The jitter is applied twice, the second time to the first result. In debug mode both draws
    // are equal: base 0.6, a draw of 0.2 and a combined strength of 0.5 give 0.4, then 0.3.
    const float x = base + (uniform(index) - base) * roundness * amount;
    return x + (uniform(index) - x) * roundness * amount;
}

float flowBlock(const LPPoint& point, float flow, float amount, float decay, float minimum, float maximum,
                int64_t index, const LPControlParams& control)
{
    return flowWith(true, point, flow, amount, decay, minimum, maximum, index, control);
}

}  // namespace

float (*const radiusTingleBlock)(float, float, float) = RadiusTingle;
// Points at countBlock rather than DistributionCountTingle, so the first point may get several
// dabs.
uint64_t (*const distributionCountTingleBlock)(const LPPoint&, uint64_t, float, uint64_t, const LPControlParams&) = countBlock;
LPPosition (*const positionTingleBlock)(const LPPoint&, float, bool, int64_t, float, const LPControlParams&) = positionBlock;
float (*const roundnessTingleBlock)(const LPPoint&, float, float, float, int64_t, const LPControlParams&) = roundnessBlock;
float (*const flowTingleBlock)(const LPPoint&, float, float, float, float, float, int64_t, const LPControlParams&) = flowBlock;
