#pragma once

#include <QString>

#include <cstdint>

// The units the measuring tools offer, with the length of one PDF point in each, and the
// precision steps of the number format. One table for the process.
class TPDFMeasureConstants {
public:
    static const TPDFMeasureConstants& sharedInstance();

    const int64_t precisionValueZero = 1;
    const int64_t precisionValueOne = 10;
    const int64_t precisionValueTwo = 100;
    const int64_t precisionValueThree = 1000;
    const int64_t precisionValueFour = 10000;

    const QString tpdfPt = QStringLiteral("pt");
    const QString tpdfIn = QStringLiteral("in");
    const QString tpdfMm = QStringLiteral("mm");
    const QString tpdfCm = QStringLiteral("cm");
    const QString tpdfM = QStringLiteral("m");
    const QString tpdfKm = QStringLiteral("km");
    const QString tpdfFt = QStringLiteral("ft");
    const QString tpdfYd = QStringLiteral("yd");
    const QString tpdfMi = QStringLiteral("mi");

    // The values the application has always shown, some of them a little off the exact
    // conversion (centimetres, feet, yards and miles): stored measurements were made with them.
    const double ptPt = 1.0;
    const double ptIn = 0.013888888888888888;
    const double ptMm = 0.35277777777777775;
    const double ptCm = 0.0352778;
    const double ptM = 0.00035277777777777776;
    const double ptKm = 3.527777777777778e-07;
    const double ptFt = 0.001157407361111111;
    const double ptYd = 0.00038580249999999993;
    const double ptMi = 2.1916666666666668e-07;

private:
    TPDFMeasureConstants() = default;
};
