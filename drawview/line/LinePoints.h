#pragma once

#include <cstdint>
#include <vector>

// The stroke point generator: turns the input points of one stroke into dabs spaced along the
// smoothed path by arc length, each with its radius and the pressure, altitude and speed of
// that spot. Its state is process-wide: one stroke is generated at a time, on one thread.

struct LPPosition {
    float x = 0;
    float y = 0;
};

struct LPControlParams {
    float pressure = 0;
    float altitude = 0;
    float speed = 0;
};

struct LPPoint {
    LPPosition position;
    float radius = 0;
    LPControlParams controlParams;
};

// Property identifiers of a parameter record.
enum LPPropertyID : int {
    kLPRadius = 1,
    kLPPointsDistanceEnabled = 2,
    kLPPointsDistance = 3,
    kLPRadiusTingle = 5,
    kLPRadiusControlSpeed = 6,
    kLPRadiusControlPressure = 7,
    kLPRadiusControlAltitude = 8,
    kLPMinRadius = 9,
    kLPMaxRadius = 10,
    kLPSmoothEnabled = 11,
    kLPSpeedSencitive = 13,
    kLPSensitivity = 14,
    kLPStartRadius = 15,
    kLPEndRadius = 16,
    kLPTrackNum = 17,
    kLPStrokeControlValue = 18,
    kLPMinPointsDistance = 20,
};

// A parameter record with the state of the stroke it generates.
struct _LPParaObj {
    float radius = 20.0f;
    bool pointsDistanceEnabled = true;
    float pointsDistance = 0.15f;
    float radiusTingle = 0;
    LPControlParams radiusControl;
    float minRadius = 0.2f;
    float maxRadius = 1.0f;
    bool smoothEnabled = true;
    float speedSencitive = 0.3f;
    float sensitivity = 50.0f;
    float startRadius = 0;
    float endRadius = 0.1f;
    int32_t trackNum = 0;
    float strokeControlValue = 100.0f;
    float minPointsDistance = 0.5f;

    int phase = 0;
    LPPosition lastPosition;
    LPPosition segmentPosition;
    LPPosition segmentMidPosition;
    float carriedLength = 0;
    float strokeLength = 0;
    float lastRadius = 0;
    float segmentPressure = 0;
    float segmentAltitude = 0;
    float segmentSpeed = 1;
    int pendingCount = 0;
    float pendingLength = 0;
    float pendingPressure = 0;
    float pendingAltitude = 0;
    float previousPendingLength = 0;
};

// Selects the record the other functions work on (null: the built-in one); gives the previous.
_LPParaObj* lpSetParaObj(_LPParaObj* record);

void* lpGetPropertyPointer(int id);
void lpSetPropertyi(int id, int32_t value);
void lpSetPropertyf(int id, float value);
void lpSetPropertyb(int id, bool value);
int32_t lpGetPropertyi(int id);
float lpGetPropertyf(int id);
bool lpGetPropertyb(int id);

void lpStartLineWithParams(LPPosition position, float pressure, float altitude);
void lpStartLine(LPPosition position);
// Adds one input point; gives the number of dabs it made. `isEnd` marks the stroke's last point.
unsigned lpAppendingLineWithParams(int isEnd, LPPosition position, float pressure, float altitude);
unsigned lpAppendingLine(int isEnd, LPPosition position);
// The dabs of the last append call.
const std::vector<LPPoint>& lpLastLineSegmentPoints();

float lpEuclidDistanceOfTwoPosition(LPPosition a, LPPosition b);
float lpCrossProduct(LPPosition o, LPPosition a, LPPosition b);
bool lp3PositionInLineWithOrder(LPPosition a, LPPosition b, LPPosition c);
void lpGetParaOfBezierLength(LPPosition p0, LPPosition p1, LPPosition p2, float* A, float* B, float* C);
float lpLengthOfQuadraticBezierGivenParam(float A, float B, float C, float t);
float lpGetTInBezierGivenLengthAndParam(float A, float B, float C, float length, float tStart);
float lpRandom();
// Seeds the generator's random source (otherwise seeded with the time on first use), so that
// strokes with jitter repeat.
void lpSeedRandom(unsigned seed);
