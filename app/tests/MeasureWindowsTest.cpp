// The floating measurement windows: the figures they show, following measurements drawn with
// the pointer on a page, at the scales and precisions the settings give.

#include "MeasureTestSupport.h"

#include "annotations/TPDFMeasureInfo.h"
#include "annotations/defaults/TPDFMeasureDefaultInfo.h"
#include "panels/CAreaMeasureInfoWindowController.h"
#include "panels/CDistanceMeasureInfoWindowController.h"
#include "panels/CPerimeterMeasureInfoWindowController.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

using measuretest::local;
using measuretest::MeasurePage;

namespace {

QString degrees(const char* text)
{
    return local(text) + QChar(0x00B0);
}

// TearDown runs even when a failed ASSERT leaves a case early, so the scales one case saves do not
// reach the next.
class MeasureWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { annotest::clearKeys(measuretest::measureKeys()); }
    void TearDown() override { annotest::clearKeys(measuretest::measureKeys()); }
};

}  // namespace

TEST_F(MeasureWindowsTest, FiguresShownFromTheirParts)
{
    // A precision is the number of steps in one unit, a power of ten: 100 shows as 0.01. Since 50
    // is not a power of ten, it gives no text at all.
    EXPECT_EQ(MeasureFigures::precisionText(1), "1");
    EXPECT_EQ(MeasureFigures::precisionText(100), local("0.01"));
    EXPECT_EQ(MeasureFigures::precisionText(10000), local("0.0001"));
    EXPECT_FALSE(MeasureFigures::precisionText(50));

    // The scale keeps the decimals the precision shows: 0.5 in no longer reads 0 in.
    const struct {
        double base;
        const char* baseUnit;
        double translate;
        const char* translateUnit;
        int64_t precision;
        const char* shown;
    } scales[] = {
        {1, "cm", 1, "cm", 100, "1 cm = 1 cm"},
        {0.5, "in", 1, "ft", 100, "0.5 in = 1 ft"},
        {2.5, "in", 10, "ft", 1000, "2.5 in = 10 ft"},
        {2.5, "in", 10, "ft", 1, "3 in = 10 ft"},
        {0.125, "cm", 2, "m", 10000, "0.125 cm = 2 m"},
    };
    // Decimals are cut to the precision but not padded: at 100 the 1 stays "1" and not "1.00". At
    // precision 1 no decimals are left, so 2.5 is shown as 3.
    for (const auto& s : scales)
        EXPECT_EQ(MeasureFigures::scaleText(s.base, s.baseUnit, s.translate, s.translateUnit, s.precision),
                  local(s.shown))
            << s.shown;

    // The value follows a four-character prefix on the first line, so "xx: 12.45 sq cm" gives
    // "12.45 sq cm". Four characters with nothing after them, or no text at all, give an empty
    // value and not an error.
    EXPECT_EQ(MeasureFigures::valueText(QStringLiteral("abcd"), false), "");
    EXPECT_EQ(MeasureFigures::valueText(std::nullopt, false), "");
    EXPECT_EQ(MeasureFigures::valueText(QStringLiteral("1234\nline two"), true), "");
    EXPECT_EQ(MeasureFigures::valueText(QStringLiteral("xx: 12.45 sq cm\n3.2 cm"), true), local("12.45 sq cm"));

    const struct {
        const char* name;
        QList<QPointF> points;
        const char* shown;
    } corners[] = {
        {"two vertices", {{0, 0}, {10, 0}}, "180.00"},
        {"right angle", {{0, 0}, {10, 0}, {10, 10}}, "90.00"},
        {"straight on", {{0, 0}, {10, 0}, {20, 0}}, "180.00"},
        {"turned back", {{0, 0}, {10, 0}, {0, 0}}, "0.00"},
        {"repeated last vertex", {{0, 0}, {10, 0}, {10, 0}}, "180.00"},
        {"repeated middle vertex", {{0, 0}, {0, 0}, {10, 10}}, "180.00"},
        // Rounding pushes the cosine of nearly parallel sides past 1.
        {"nearly straight", {{0, 0}, {0.1, 0.1}, {0.30000000000000004, 0.30000000000000004}}, "180.00"},
    };
    // The angle lies between the two sides that meet at the middle point. For the right angle they
    // run (-10, 0) and (0, 10), with a cosine of 0, so 90. Turned back, both run (-10, 0), so 0. A
    // repeated vertex makes a side of no length, which has no direction; 180 is expected there, as
    // for two vertices without a corner.
    for (const auto& c : corners) {
        const double angle = MeasureFigures::cornerAngle(c.points);
        // An arc cosine of anything past 1 is NaN, as is 0 divided by 0 for a side of no length;
        // this check tells that apart from a merely wrong angle.
        EXPECT_FALSE(std::isnan(angle)) << c.name;
        EXPECT_EQ(MeasureFigures::angleText(angle), degrees(c.shown)) << c.name;
    }
    // Direction counts: the line runs from the first point to the second, so going left gives 180
    // and not 0.
    EXPECT_EQ(MeasureFigures::angleText(MeasureFigures::lineAngle({200, 100}, {100, 100})), degrees("180.00"));
    EXPECT_EQ(MeasureFigures::angleText(MeasureFigures::lineAngle({100, 100}, {100, 200})), degrees("90.00"));
}

TEST_F(MeasureWindowsTest, DistanceFollowsThePointerAndShowsTheEdgeCases)
{
    MeasurePage page;
    // The window gets its figures from the view when reloadData is called, so each check below
    // reloads first.
    CDistanceMeasureInfoWindowController window;
    window.pdfView = &page.view;
    window.reloadData();
    // Nothing measured yet: the distance defaults.
    EXPECT_EQ(window.scaleLabel->text(), "1 cm = 1 cm");
    EXPECT_EQ(window.precisionLabel->text(), local("0.01"));
    EXPECT_TRUE(window.lengthLabel->text().isEmpty());

    const struct {
        const char* name;
        QPointF start, end;
        const char* angle;
        const char* x;
        const char* y;
    } lines[] = {
        {"right to left", {300, 200}, {156, 200}, "180.00", "144", "0"},
        {"straight up", {100, 100}, {100, 244}, "90.00", "0", "144"},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.name);
        page.choose(18);
        page.click(l.start);
        // The line exists from the first click on, before its end is set; without it there would
        // be nothing for the window to follow.
        const auto drawn = std::dynamic_pointer_cast<TPDFLineAnnotation>(page.view.clickLineAnnotation());
        ASSERT_TRUE(drawn);
        // Halfway, the window shows the line as the pointer leaves it.
        page.hover((l.start + l.end) / 2);
        // For the first line the pointer is now at (228, 200), 72 of its 144 points along. The
        // figure kept here must change once the pointer reaches the end, before the second click.
        window.reloadData();
        const QString halfway = window.lengthLabel->text();
        EXPECT_FALSE(halfway.isEmpty());
        page.hover(l.end);
        window.reloadData();
        EXPECT_NE(window.lengthLabel->text(), halfway);
        page.click(l.end);
        window.reloadData();
        EXPECT_EQ(window.angleLabel->text(), degrees(l.angle));
        // These are distances in points without a sign or unit: going from 300 to 156 gives 144,
        // not -144.
        EXPECT_EQ(window.xLabel->text(), l.x);
        EXPECT_EQ(window.yLabel->text(), l.y);
        // 144 points are 2 inches, 5.08 cm at the default scale.
        EXPECT_EQ(window.lengthLabel->text(), local("5.08 cm")) << drawn->measureInfo()->formatValue->toStdString();
    }
}

namespace {

// Points to the unit, for the page units of the settings.
double pointsPer(const QString& unit)
{
    // An inch has 72 points and 2.54 cm, so a centimetre is about 28.35 points. A unit other than
    // "in" or "cm" is taken as millimetres.
    if (unit == "in")
        return 72;
    if (unit == "cm")
        return 72 / 2.54;
    return 72 / 25.4;
}

}  // namespace

TEST_F(MeasureWindowsTest, DistanceValueAtTheScaleSet)
{
    // A line of 144 points: 2 in, 5.08 cm, 50.8 mm on the page.
    const struct {
        double base;
        const char* baseUnit;
        double translate;
        const char* translateUnit;
        int64_t precision;
    } scales[] = {
        {1, "in", 2, "ft", 1},         {1, "cm", 1, "m", 10},       {2, "cm", 3, "km", 100},
        {1, "mm", 1, "mm", 1000},      {0.5, "in", 1, "yd", 10000}, {1, "cm", 1, "cm", 100},
    };
    for (const auto& s : scales) {
        SCOPED_TRACE(QStringLiteral("%1 %2 = %3 %4 at %5").arg(s.base).arg(s.baseUnit).arg(s.translate).arg(s.translateUnit).arg(s.precision).toStdString());
        // The scale is saved before the page and window are made and the line is drawn, so that
        // the whole measurement uses it. Type 18 is the distance tool, the same number
        // drawDistance chooses.
        TPDFMeasureDefaultInfo::saveRulerBase(18, s.base);
        TPDFMeasureDefaultInfo::saveRulerBaseUnit(18, s.baseUnit);
        TPDFMeasureDefaultInfo::saveRulerTranslate(18, s.translate);
        TPDFMeasureDefaultInfo::saveRulerTranslateUnit(18, s.translateUnit);
        TPDFMeasureDefaultInfo::savePrecision(18, s.precision);
        MeasurePage page;
        CDistanceMeasureInfoWindowController window;
        window.pdfView = &page.view;
        page.drawDistance({100, 300}, {244, 300});
        window.reloadData();
        // The expected figure is worked out here independently of the window. For 2 cm = 3 km, 144
        // points are 5.08 cm, and 5.08 / 2 * 3 = 7.62 km. For 0.5 in = 1 yd, 2 / 0.5 * 1 = 4,
        // shown as 4.0000 yd at precision 10000.
        const double onPage = 144 / pointsPer(s.baseUnit);
        const double real = onPage / s.base * s.translate;
        // Precision 1000 gives 3 decimals. Rounding, not truncating, keeps a logarithm that falls
        // just below a whole number from losing one.
        const int decimals = int(std::lround(std::log10(double(s.precision))));
        const QString expected = QLocale().toString(real, 'f', decimals) + u' ' + QString::fromLatin1(s.translateUnit);
        EXPECT_EQ(window.lengthLabel->text(), expected);
        // Every precision in the table is a power of ten, so the text is present and value() does
        // not throw.
        EXPECT_EQ(window.precisionLabel->text(), MeasureFigures::precisionText(s.precision).value());
        EXPECT_EQ(window.scaleLabel->text(),
                  MeasureFigures::scaleText(s.base, s.baseUnit, s.translate, s.translateUnit, s.precision));
    }
}

TEST_F(MeasureWindowsTest, PerimeterAndAreasFollowTheirCorners)
{
    MeasurePage page;
    CPerimeterMeasureInfoWindowController perimeter;
    perimeter.pdfView = &page.view;
    perimeter.reloadData();
    EXPECT_EQ(perimeter.scaleLabel->text(), "1 cm = 1 cm");
    EXPECT_TRUE(perimeter.lengthLabel->text().isEmpty());

    // Two sides at a right angle, 288 points long: 10.16 cm.
    page.choose(20);
    page.click({100, 100});
    page.hover({244, 100});
    page.click({244, 100});
    perimeter.reloadData();
    // With two vertices there is no corner to measure yet, and a straight 180 stands in for it.
    // The third vertex below makes the corner at (244, 100).
    EXPECT_EQ(perimeter.angleLabel->text(), degrees("180.00")) << "two vertices";
    page.hover({244, 244});
    page.click({244, 244});
    perimeter.reloadData();
    EXPECT_EQ(perimeter.angleLabel->text(), degrees("90.00"));
    // The double click that ends it repeats the last vertex.
    page.doubleClick({244, 244});
    // Drawing has ended, so the finished polyline is made the active annotation for the window to
    // show.
    page.view.updateActiveAnnotations({page.last()});
    perimeter.reloadData();
    const auto polyline = std::dynamic_pointer_cast<TPDFPolylineAnnotation>(page.last());
    ASSERT_TRUE(polyline && polyline->measureInfo());
    // The repeated vertex leaves a last side of no length, the case in which an unguarded angle
    // would turn into NaN.
    EXPECT_FALSE(perimeter.angleLabel->text().contains("nan", Qt::CaseInsensitive)) << perimeter.angleLabel->text().toStdString();
    EXPECT_EQ(perimeter.lengthLabel->text(), local("10.16 cm")) << polyline->measureInfo()->formatValue->toStdString();

    // A right triangle of 2 square inches, then a square of 4.
    const struct {
        const char* name;
        int64_t type;
        QList<QPointF> clicks;
        const char* area;
    } areas[] = {
        {"polygon area", 19, {{100, 400}, {244, 400}, {244, 544}}, "12.90 sq cm"},
        {"rectangle area", 17, {{300, 400}, {444, 544}}, "25.81 sq cm"},
    };
    // The triangle covers 144 * 144 / 2 = 10368 square points, which is 2 square inches or 12.903
    // sq cm. The square covers twice that, 25.806 sq cm, shown as 25.81.
    for (const auto& a : areas) {
        SCOPED_TRACE(a.name);
        CAreaMeasureInfoWindowController area;
        area.pdfView = &page.view;
        // One window class serves both area tools, so it is told which one before its first
        // reload; the scale and precision labels are then that tool's defaults.
        area.annotationType = a.type;
        page.choose(a.type);
        area.reloadData();
        EXPECT_EQ(area.scaleLabel->text(), "1 cm = 1 cm");
        EXPECT_EQ(area.precisionLabel->text(), local("0.01"));
        for (int i = 0; i < a.clicks.size(); ++i) {
            if (i > 0)
                page.hover(a.clicks[i]);
            page.click(a.clicks[i]);
        }
        // Only the polygon takes an open number of corners and needs a double click to end it. The
        // rectangle is complete with its second, opposite corner.
        if (a.type == 19)
            page.doubleClick(a.clicks.back());
        page.view.updateActiveAnnotations({page.last()});
        area.reloadData();
        // A rectangle measurement is a polygon annotation too, so the same cast serves both cases.
        const auto polygon = std::dynamic_pointer_cast<TPDFPolygonAnnotation>(page.last());
        ASSERT_TRUE(polygon && polygon->measureInfo());
        EXPECT_EQ(area.areaLabel->text(), local(a.area)) << polygon->measureInfo()->formatValue->toStdString();
        EXPECT_FALSE(area.angleLabel->text().contains("nan", Qt::CaseInsensitive));
    }
}
