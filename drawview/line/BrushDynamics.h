#pragma once

#include "line/LinePoints.h"

#include <cstdint>

// The per-dab values of a brush: dab count, scatter, colour, rotation, roundness, size, tip,
// flow and opacity, each from a base value, a jitter amount and how strongly the point's
// pressure, altitude and speed drive it. The direction angle and the scatter counter are
// process-wide, as is the debug switch that replaces random draws by fixed tables.

struct RgbType {
    float r = 0, g = 0, b = 0;
};
struct HsvType {
    float h = 0, s = 0, v = 0;
};

RgbType RgbTypeMake(float r, float g, float b);
HsvType HsvTypeMake(float h, float s, float v);
HsvType Rgb_to_Hsv(RgbType rgb);
RgbType Hsv_to_Rgb(HsvType hsv);

void SetDebugModel(int flag);
float PreRandD(int index);
int PreRandI(int index);

// The response of a point's inputs to a control record, starting from `value`.
float ControlResponse(const LPPoint& point, const LPControlParams& control, float value);

float Radian(LPPosition from, LPPosition to);
float RadiusTingle(float size, float floor, float amount);
LPPosition PositionTingle(const LPPoint& point, float distribution, bool twoAxes, int64_t index, float angle,
                          const LPControlParams& control);
RgbType ColorTingle(const LPPoint& point, RgbType color, RgbType backColor, float amount, int64_t index,
                    const LPControlParams& control);
RgbType HSVTingle(RgbType color, float hueAmount, float saturationAmount, float brightnessAmount);
float RadianTingle(const LPPoint& point, float angle, float direction, float amount, bool moveEnable, int64_t index,
                   const LPControlParams& control);
float RoundnessTingle(const LPPoint& point, float roundness, float amount, float minimum, int64_t index,
                      const LPControlParams& control);
uint64_t DistributionCountTingle(const LPPoint& point, uint64_t count, float amount, uint64_t index,
                                 const LPControlParams& control);
uint64_t TextureIndexTingle(const LPPoint& point, uint64_t count, bool enabled, uint64_t index,
                            const LPControlParams& control);
float OpacityTingle(float opacity, float amount, uint64_t mode, uint64_t count, float minimum, int64_t index,
                    const LPControlParams& inputs);
float FlowTingle(const LPPoint& point, float flow, float amount, float decay, float minimum, float maximum,
                 int64_t index, const LPControlParams& control);

// The variants the renders call; they differ from the functions above where noted.
extern float (*const radiusTingleBlock)(float, float, float);
// The dab count without the first point's special case.
extern uint64_t (*const distributionCountTingleBlock)(const LPPoint&, uint64_t, float, uint64_t, const LPControlParams&);
// One-axis scatter straight across the stroke, with a counter of its own.
extern LPPosition (*const positionTingleBlock)(const LPPoint&, float, bool, int64_t, float, const LPControlParams&);
// Roundness pulled twice toward random values.
extern float (*const roundnessTingleBlock)(const LPPoint&, float, float, float, int64_t, const LPControlParams&);
// Flow whose pressure term reaches the maximum by the control's weight.
extern float (*const flowTingleBlock)(const LPPoint&, float, float, float, float, float, int64_t, const LPControlParams&);
