#pragma once

// The recogniser's trace of its measures and decisions. It goes nowhere until a sink is set;
// the drawing view routes it to a logging category that is off by default.
using ShapeTraceEnabled = bool (*)();
using ShapeTraceWrite = void (*)(const char* line);
void setShapeTraceSink(ShapeTraceEnabled enabled, ShapeTraceWrite write);

void shapeTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
