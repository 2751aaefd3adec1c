// The "Measure Settings" sheet: what it shows for the selected measurement or the tool's
// defaults, what OK writes to the measurement, its file and the defaults, and the refused
// page lengths.

#include "MeasureTestSupport.h"
#include "PanelTestSupport.h"

#include "annotations/TPDFMeasureConstants.h"
#include "annotations/TPDFMeasureInfo.h"
#include "annotations/defaults/TPDFMeasureDefaultInfo.h"
#include "inputs/ComponentTextField.h"
#include "panels/CDistanceSettingWindowController.h"

#include <QLocale>

#include <gtest/gtest.h>

using measuretest::local;
using measuretest::MeasurePage;

namespace {

// The text as typed or formatted in a number field.
QString shown(ComponentInput* input)
{
    return input->inputField->text();
}

// The same for a drop-down, whose current choice is the text in its field.
QString chosen(ComponentSelect* select)
{
    return select->inputField->text();
}

// Counts what the sheet reports. OK arrives as an update; Cancel arrives through the other method
// with a null info, which is how the two are told apart.
struct Told : CDistanceSettingWindowControllerDelegate {
    int updates = 0, cancels = 0;
    void distanceSettingWindowControllerDidUpdate(CDistanceSettingWindowController*) override { ++updates; }
    void distanceSettingWindowControllerUpdateMeasureInfo(CDistanceSettingWindowController*,
                                                          const std::shared_ptr<TPDFMeasureInfo>& info) override
    {
        EXPECT_FALSE(info);
        ++cancels;
    }
};

class MeasureSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { annotest::clearKeys(measuretest::measureKeys()); }
    void TearDown() override { annotest::clearKeys(measuretest::measureKeys()); }

    // A sheet over the page view, measuring `type`, with its alerts counted.
    void open(int64_t type)
    {
        // Replaces any sheet opened before, so a test can call this again to read fresh values.
        // The view, type, delegate and alert hook are set before the sheet begins. The hook
        // collects messages in a list instead of putting up a box that would wait for a click.
        sheet = std::make_unique<CDistanceSettingWindowController>();
        sheet->pdfView = &page.view;
        sheet->annotationType = type;
        sheet->delegate = &told;
        sheet->showAlert = [this](const QString& message) { alerts << message; };
        sheet->own_beginSheetModalFor(nullptr, [](const std::optional<QString>&) {});
    }
    // A distance of 144 pt, 2 inches, made the active annotation so that the next sheet opened
    // shows it. Callers check the result for null.
    std::shared_ptr<TPDFLineAnnotation> drawDistance()
    {
        auto line = page.drawDistance({100, 300}, {244, 300});
        page.view.updateActiveAnnotations({line});
        return line;
    }

    // The sheet keeps raw pointers to the page's view and to the delegate, so both are declared
    // before it and outlive it.
    MeasurePage page;
    Told told;
    QStringList alerts;
    std::unique_ptr<CDistanceSettingWindowController> sheet;
};

}  // namespace

TEST_F(MeasureSettingsTest, ShowsTheSelectedMeasurementOrTheToolDefaults)
{
    // An empty store while perimeters are drawn.
    page.choose(20);
    open(20);
    EXPECT_EQ(shown(sheet->rulerBaseInput), "1");
    EXPECT_EQ(shown(sheet->rulerTranslateInput), "1");
    EXPECT_EQ(chosen(sheet->rulerBaseSelect), "cm");
    EXPECT_EQ(chosen(sheet->rulerTranslateSelect), "cm");
    EXPECT_EQ(chosen(sheet->precisionSelect), local("0.01"));

    const auto line = drawDistance();
    ASSERT_TRUE(line && line->measureInfo());
    // A scale unlike the defaults in every field, so that a field still showing a default would be
    // noticed. A precision of 1000 is thousandths, shown as 0.001.
    auto info = line->measureInfo();
    info->rulerBase = 2.5, info->rulerBaseUnit = "in", info->rulerTranslate = 10, info->rulerTranslateUnit = "ft";
    info->precision = 1000;
    line->setMeasureInfo(info);
    open(18);
    EXPECT_EQ(shown(sheet->rulerBaseInput), local("2.5"));
    EXPECT_EQ(shown(sheet->rulerTranslateInput), "10");
    EXPECT_EQ(chosen(sheet->rulerBaseSelect), "in");
    EXPECT_EQ(chosen(sheet->rulerTranslateSelect), "ft");
    EXPECT_EQ(chosen(sheet->precisionSelect), local("0.001"));

    // A base of 0.125 shows at most two decimals; a unit outside the lists keeps the choice.
    info->rulerBase = 0.125, info->rulerTranslateUnit = "furlong";
    // The info was changed in place, without another setMeasureInfo, so this relies on the
    // measurement holding that same object. The base 0.125 is rounded up to 0.13. The unknown unit
    // leaves the new sheet on its initial cm, not on the ft shown before.
    open(18);
    EXPECT_EQ(shown(sheet->rulerBaseInput), local("0.13"));
    EXPECT_EQ(chosen(sheet->rulerTranslateSelect), "cm");
}

TEST_F(MeasureSettingsTest, OkWritesTheMeasurementItsFileAndTheDefaults)
{
    const auto line = drawDistance();
    ASSERT_TRUE(line && line->measureInfo());
    open(18);
    // Typed with the locale's decimal sign, as a user would. The drop-downs are set by index, so a
    // reordered list of units or precisions would break these lines.
    sheet->rulerBaseInput->inputField->setText(local("0.5"));
    sheet->rulerBaseSelect->selectItemAtIndex(0, false);       // in
    sheet->rulerTranslateInput->inputField->setText("3");
    sheet->rulerTranslateSelect->selectItemAtIndex(4, false);  // m
    sheet->precisionSelect->selectItemAtIndex(3, false);       // 0.001
    sheet->buttonItemClick_Done();
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(told.updates, 1);

    const auto info = line->measureInfo();
    // The cast mirrors a value that passes through a float. 0.5 is exact in both types, so the
    // default can be compared with plain 0.5 further down.
    EXPECT_EQ(info->rulerBase, double(0.5f));
    EXPECT_EQ(info->rulerBaseUnit, "in");
    EXPECT_EQ(info->rulerTranslate, 3);
    EXPECT_EQ(info->rulerTranslateUnit, "m");
    EXPECT_EQ(info->precision, 1000);
    // The factor belongs to the unit translated to, metres here, not to the inches of the page
    // length.
    EXPECT_DOUBLE_EQ(info->factor, TPDFMeasureConstants::sharedInstance().ptM);
    // 2 in at 0.5 in = 3 m: 12 m, measured again by the engine.
    ASSERT_TRUE(info->formatValue);
    // 144 pt is 2 in, and 2 / 0.5 * 3 = 12; the precision of 1000 gives the three decimals.
    EXPECT_TRUE(info->formatValue->contains("12.000 m")) << info->formatValue->toStdString();

    EXPECT_EQ(TPDFMeasureDefaultInfo::rulerBase(18), 0.5);
    EXPECT_EQ(TPDFMeasureDefaultInfo::rulerBaseUnit(18), "in");
    EXPECT_EQ(TPDFMeasureDefaultInfo::rulerTranslate(18), 3);
    EXPECT_EQ(TPDFMeasureDefaultInfo::rulerTranslateUnit(18), "m");
    EXPECT_EQ(TPDFMeasureDefaultInfo::precision(18), 1000);
    EXPECT_EQ(TPDFMeasureDefaultInfo::precision(20), 100) << "other types keep theirs";

    // The saved file carries the scale, written without the locale.
    orlo::test::FixtureFolder folder;
    // Reads the scale back from a saved copy, which shows that it reached the PDF's measure
    // dictionary and not just the object in memory.
    const QList<QJsonObject> saved = paneltest::savedAnnotations(*page.shown.document, folder);
    ASSERT_EQ(saved.size(), 1);
    const QJsonObject measure = saved[0]["/Measure"].toObject();
    EXPECT_EQ(measure["/R"].toString(), "u:0.5 in = 3 m");
    // In the number format /D is the precision, so the 1000 chosen in the sheet is expected
    // unchanged.
    EXPECT_EQ(measure["/D"].toArray()[0].toObject()["/D"].toInt(), 1000);
}

// Zero in several spellings, a lone decimal sign and an empty field must each be refused with
// exactly one alert.
TEST_F(MeasureSettingsTest, ARefusedPageLengthKeepsTheSheetAndWritesNothing)
{
    const auto line = drawDistance();
    ASSERT_TRUE(line);
    for (const char* typed : {"0", ".", "", "0.0"}) {
        SCOPED_TRACE(typed);
        alerts.clear();
        open(18);
        sheet->rulerBaseInput->inputField->setText(local(typed));
        // A valid 7 goes in beside the refused length. Finding 1 afterwards shows that the sheet
        // writes none of its fields when one is refused.
        sheet->rulerTranslateInput->inputField->setText("7");
        sheet->buttonItemClick_Done();
        EXPECT_EQ(alerts, QStringList{"Scale cannot be less than 0 or empty."});
        // The delegate is shared by all the rounds, so this count would also keep an update from
        // an earlier one.
        EXPECT_EQ(told.updates, 0);
        EXPECT_EQ(line->measureInfo()->rulerTranslate, 1);
        EXPECT_EQ(TPDFMeasureDefaultInfo::rulerTranslate(18), 1);
    }
    // Cancel tells the delegate and writes nothing.
    sheet->buttonItemClick_Cancel();
    EXPECT_EQ(told.cancels, 1);
    EXPECT_EQ(TPDFMeasureDefaultInfo::rulerTranslate(18), 1);
}
