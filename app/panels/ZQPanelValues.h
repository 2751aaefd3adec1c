#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TPDFAnnotation;

// The property that annotationsDiffer compares. The codes travel by number between panels and
// must keep these values.
enum class AnnotationPropertyKind : uint8_t {
    color = 0,
    opacity = 1,
    interiorColor = 2,
    fontName = 3,
    fontStyle = 4,
    fontSize = 5,
    alignment = 6,
    fontColor = 7,
    borderStyle = 8,
    borderColor = 9,
    lineWidth = 10,
    dashPattern = 11,
    iconType = 12,
    rotation = 13,
};

// The whole text as one number in the C locale's strtod syntax (hex, inf and nan included);
// none for an empty text, a leading blank or anything left after the number.
std::optional<double> doubleFromString(const QString& text);
// Equal once both are written with three decimals.
bool numbersEqualAtThreeDecimals(double a, double b);
// Equal component by component at three decimals; a missing colour is the clear colour.
bool colorsEqual(const std::optional<QColor>& a, const std::optional<QColor>& b);

using ZQAnnotationList = std::vector<std::shared_ptr<TPDFAnnotation>>;
// Whether the property holds more than one value among the annotations (a mixed value).
bool annotationsDiffer(const ZQAnnotationList& annotations, AnnotationPropertyKind property);
// Whether the list mixes kinds; a square and a circle are one kind.
bool annotationsOfDifferentKinds(const ZQAnnotationList& annotations);
// Whether every annotation is a stamp or a signature, fill-and-sign marks excepted.
bool allStampsOrSignatures(const ZQAnnotationList& annotations);

// What the panels' value fields show: the value in the user's locale with at most `decimals`
// digits, rounded as the C library rounds ("%.0f", halves to even), and the unit ("%" or " pt").
QString panelValueText(double value, const QString& unit, int decimals = 0);
// A typed or chosen text without the unit's characters, read as a number in the user's locale
// (or in the C form); 0 when it is none.
double panelNumberFromText(const QString& text, const QString& unit);
