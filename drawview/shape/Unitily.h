#pragma once

#include "shape/ShapeDetect.h"
#include "shape/ShapeTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The shape recogniser's driver. It keeps a history of the last strokes for the whole process,
// ten slots used in turn: a stroke may join the one before it into an arrow.

constexpr int32_t kShapeHistorySlots = 10;

// History codes: a line gives 8 (the one code read back), types 1 to 7 their own number, an
// arrow 9, a parallelogram or none -1.
constexpr int32_t kHistoryLine = 8;

extern ShapeSavedPoints pointsSave[kShapeHistorySlots];
extern ShapeResult shapeResult[kShapeHistorySlots];
extern int32_t result[kShapeHistorySlots];
extern int32_t numberInput;

// Thins a long, densely sampled stroke, then fills its wide gaps.
int32_t PreprocessPoints(const ShapePoint* points, int32_t count, std::vector<ShapePoint>& output);
// The decision for open strokes: the stroke in `slot` as a line, a fold line or the second
// stroke of an arrow, given the current result (a line or none).
ShapeResult RecogniseMulStrokes(const ShapePoint* points, int32_t count, const int32_t* codes, int32_t slot,
                                ShapeResult current);
int32_t SaveResult(const ShapeResult& record);

class Unitily {
public:
    // Points in recognition units. Recognitions of all views are serialised.
    static ShapeResult recogniseWithPoints(const std::vector<ShapeVertex>& points);

    // Announces shape points to the observer of "NeedDrawShapeNotification".
    static void postShape(const std::vector<ShapeVertex>& points);
    using ShapeObserver = std::function<void(const std::string& name, const std::vector<ShapeVertex>& shapePoints)>;
    // One observer for the process; an empty function removes it.
    static void setShapeObserver(ShapeObserver observer);
};

// Points as x, y float pairs.
void PostShape(const float* points, int32_t count);
