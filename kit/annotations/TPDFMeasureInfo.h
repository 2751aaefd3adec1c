#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

struct MeasureInfo;

// The scale and number format of a measurement, and the text the engine last formatted for it.
// A plain record: setting a field does nothing until the record is given to an annotation again.
class TPDFMeasureInfo {
public:
    TPDFMeasureInfo();
    virtual ~TPDFMeasureInfo() = default;

    // Points to `unit`; kept for the caller, never handed to the engine (nor `unit`,
    // `unitPosition`).
    double factor;
    QString unit;
    QString decimalSymbol = QStringLiteral(".");
    QString thousandSymbol = QStringLiteral("");
    // "D" decimal, else the PDF number format's fraction forms.
    QString display = QStringLiteral("D");
    // 10 to the number of decimal places, or the denominator of a fraction.
    int64_t precision;
    QString unitPrefix = QStringLiteral(" ");
    QString unitSuffix = QStringLiteral("");
    QString unitPosition = QStringLiteral("S");
    // `rulerBase` of `rulerBaseUnit` on the page stand for `rulerTranslate` of
    // `rulerTranslateUnit`, the unit measurements are reported in.
    double rulerBase = 1.0;
    QString rulerBaseUnit;
    double rulerTranslate = 1.0;
    QString rulerTranslateUnit;
    std::optional<QString> formatValue;
    // Bits: 1 area, 2 length, 4 radius, 8 diameter, 16 angle.
    int64_t captionType = 0;

    // 0 distance, 1 perimeter, 2 area; -1 for the plain record.
    virtual int64_t mesureType() const { return -1; }
    // A record of the same kind holding the same values.
    virtual std::shared_ptr<TPDFMeasureInfo> duplicate() const { return std::make_shared<TPDFMeasureInfo>(*this); }

    // The engine's record for this one: its defaults, then the scale and number format copied,
    // with the caption type given.
    MeasureInfo engineRecord(int captionType) const;
    // Takes the scale and number format of an engine record.
    void takeEngineRecord(const MeasureInfo& record);
};

// The measurement of a line, with its leader lines.
class TPDFDistanceMeasureInfo : public TPDFMeasureInfo {
public:
    double leadLength = 0;
    double leadOffset = 0;
    double leadExtentsion = 0;
    int64_t mesureType() const override { return 0; }
    std::shared_ptr<TPDFMeasureInfo> duplicate() const override
    {
        return std::make_shared<TPDFDistanceMeasureInfo>(*this);
    }
};

// The measurement of a polyline.
class TPDFPerimeterMeasureInfo : public TPDFMeasureInfo {
public:
    int64_t mesureType() const override { return 1; }
    std::shared_ptr<TPDFMeasureInfo> duplicate() const override
    {
        return std::make_shared<TPDFPerimeterMeasureInfo>(*this);
    }
};

// The measurement of a polygon: area and length shown unless told otherwise.
class TPDFAreaMeasureInfo : public TPDFMeasureInfo {
public:
    TPDFAreaMeasureInfo() { captionType = 3; }
    int64_t mesureType() const override { return 2; }
    std::shared_ptr<TPDFMeasureInfo> duplicate() const override { return std::make_shared<TPDFAreaMeasureInfo>(*this); }
};
