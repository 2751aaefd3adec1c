#pragma once

#include <cstdint>

// The records of the shape recogniser. Points are in recognition units: the view's canvas
// coordinates divided by its recognition scale.

struct ShapePoint {
    float x = 0;
    float y = 0;
};

// A point of the drawing side (canvas coordinates in double precision).
struct ShapeVertex {
    double x = 0;
    double y = 0;
};

// Shape type codes of ShapeResult::type.
enum ShapeType : int32_t {
    kShapeLine = 0,
    kShapeTriangle = 1,
    kShapeRectangle = 2,
    kShapeCircle = 3,
    kShapeEllipse = 4,
    kShapeQuadrangle = 5,
    kShapeFoldLine = 6,
    kShapeConic = 7,
    kShapeArrow = 8,
    kShapeParallelogram = 9,
    kShapeNone = 10,
};

struct ShapeTwoPoints {
    ShapePoint start;
    ShapePoint end;
};

struct ShapeThreePoints {
    ShapePoint corners[3];
};

struct ShapeCircle {
    ShapePoint centre;
    int32_t radius;
};

struct ShapeEllipse {
    float width;
    float height;
    ShapePoint centre;
    double angle;  // radians
};

// Four corners in order around the shape and the angle (radians) at which it was found.
struct ShapeRect {
    ShapePoint corners[4];
    double angle = 0;
};

// A heap array of points owned by whoever holds the record (see ZQDrawView::freeShapeMemory).
struct ShapePointList {
    ShapePoint* points;
    int32_t count;
};

struct ShapeFourPoints {
    ShapePoint corners[4];
};

struct ShapeResult {
    int32_t type = kShapeNone;
    union Output {
        ShapeTwoPoints line;
        ShapeThreePoints triangle;
        ShapeCircle circle;
        ShapeEllipse ellipse;
        ShapeRect rect;
        ShapePointList fold;
        float conic[6];
        ShapeFourPoints quad;   // quadrangle and parallelogram
        ShapeFourPoints arrow;  // tail, tip, first and second barb end
        Output() : rect{} {}
    } output;
};

struct ShapeTriangle {
    ShapePoint corners[3];
    double area = 0;
};

struct ShapeQuad {
    ShapePoint corners[4];
    double area = 0;
};
