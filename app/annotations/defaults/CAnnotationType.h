/*
 * Integer codes for the annotation kinds, grouped as ordinary tools from 0, form fields from 100
 * and fill-and-sign marks from 200. Other code compares ranges of these codes, so their order
 * matters as well as their values.
 */
#pragma once

#include <cstdint>

// The kind of annotation tool, which keys every per-kind default and switch.
using CAnnotationType = int64_t;

// Code tests 8 to 11 for text markup and 201 to 204 for fill-and-sign strokes, so a kind given a
// number inside either span would be treated as one of them. The numbering skips 206.
enum : CAnnotationType {
    kCAnnotationTypeNone = 0,
    kCAnnotationTypeNote = 1,
    kCAnnotationTypeLink = 2,
    kCAnnotationTypeFreeText = 3,
    kCAnnotationTypeLine = 4,
    kCAnnotationTypeArrow = 5,
    kCAnnotationTypeSquare = 6,
    kCAnnotationTypeCircle = 7,
    kCAnnotationTypeHighlight = 8,
    kCAnnotationTypeUnderline = 9,
    kCAnnotationTypeSquiggly = 10,
    kCAnnotationTypeStrikeOut = 11,
    kCAnnotationTypeStamp = 12,
    kCAnnotationTypeImageSignature = 13,
    kCAnnotationTypeInk = 14,
    kCAnnotationTypeRedact = 15,
    kCAnnotationTypeEraser = 16,
    kCAnnotationTypeMeasureRectangle = 17,
    kCAnnotationTypeMeasureDistance = 18,
    kCAnnotationTypePolygon = 19,
    kCAnnotationTypePolyline = 20,
    kCAnnotationTypeRadioButton = 100,
    kCAnnotationTypeCheckBox = 101,
    kCAnnotationTypeTextField = 102,
    kCAnnotationTypeComboBox = 103,
    kCAnnotationTypeListBox = 104,
    kCAnnotationTypePushButton = 105,
    kCAnnotationTypeSignatureField = 106,
    kCAnnotationTypeSelfSignText = 200,
    kCAnnotationTypeSelfSignCross = 201,
    kCAnnotationTypeSelfSignTick = 202,
    kCAnnotationTypeSelfSignCircle = 203,
    kCAnnotationTypeSelfSignLine = 204,
    kCAnnotationTypeSelfSignDot = 205,
    kCAnnotationTypeSelfSignDate = 207,
    kCAnnotationTypeTable = 208,
};
