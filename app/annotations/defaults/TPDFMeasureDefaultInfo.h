#pragma once

#include "annotations/TPDFAnnotation.h"
#include "fonts/TPDFFont.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The remembered settings of the four measurement tools, one settings key per measurement type
// and value: 17 rectangle area, 18 distance, 19 polygon area, 20 perimeter. Reading never fails:
// a key that is absent or holds a value of another kind gives the built-in value, and so does a
// type outside 17 to 20. Every writer synchronises the store at once; writers ignore a type that
// keeps no such key.
class TPDFMeasureDefaultInfo {
public:
    // The scale: rulerBase of rulerBaseUnit on the page stand for rulerTranslate of
    // rulerTranslateUnit. A distance ruler base not above 0 reads as 1.
    static double rulerBase(int64_t type);
    static QString rulerBaseUnit(int64_t type);
    static double rulerTranslate(int64_t type);
    static QString rulerTranslateUnit(int64_t type);
    // 1, 10, 100, 1000 or 10000: a power of ten for the decimals shown.
    static int64_t precision(int64_t type);

    static QColor defaultBorderColor(int64_t type);
    // Area types only; the clear colour otherwise and when unset.
    static QColor defaultInteriorColor(int64_t type);
    static double defaultOpacity(int64_t type);
    static int64_t defaultLineStyle(int64_t type);
    static double defaultLineWidth(int64_t type);
    // Never empty: [1] when unset, unreadable or empty.
    static std::vector<double> defaultDashPattern(int64_t type);
    // Distance and perimeter; 0 otherwise.
    static int64_t defaultStartStyle(int64_t type);
    static int64_t defaultEndStyle(int64_t type);
    static QString defaultFontName(int64_t type);
    static QString defaultFontStyle(int64_t type);
    static double defaultFontSize(int64_t type);
    static QColor defaultFontColor(int64_t type);
    // Area types: true while unset, false for a stored value that is no boolean; false for the
    // other types.
    static bool showsLength(int64_t type);
    static bool showsArea(int64_t type);
    static bool displayArea(int64_t type) { return showsArea(type); }
    static bool displayLength(int64_t type) { return showsLength(type); }

    // A new border of the type's style, width and dash pattern.
    static TPDFBorder default_measure_BorderWithAnnotationType(int64_t type);

    static void saveRulerBase(int64_t type, double value);
    static void saveRulerBaseUnit(int64_t type, const QString& unit);
    static void saveRulerTranslate(int64_t type, double value);
    static void saveRulerTranslateUnit(int64_t type, const QString& unit);
    static void savePrecision(int64_t type, int64_t value);
    // No colour stores nothing.
    static void saveBorderColor(int64_t type, const std::optional<QColor>& color);
    static void saveFontColor(int64_t type, const std::optional<QColor>& color);
    static void saveOpacity(int64_t type, double value);
    static void saveLineStyle(int64_t type, int64_t value);
    static void saveLineWidth(int64_t type, double value);
    // Stored as a one-element list.
    static void saveDashPattern(int64_t type, double value);
    static void saveStartStyle(int64_t type, int64_t value);
    static void saveEndStyle(int64_t type, int64_t value);
    // The family (empty without one), then the style only when the font has one.
    static void saveFont(int64_t type, const TPDFFont& font);
    static void saveFontSize(int64_t type, double value);
    static void saveDisplay(int64_t type, bool showLength, bool showArea);
};
