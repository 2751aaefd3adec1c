/*
 * Checks the compression settings from the inside out: single panels, the table that holds five of
 * them, the sheet with Save and Cancel, and the chooser that opens the sheet. The panels edit one
 * shared ZQCompressSettingModel in place and report edits through actionBlock, which the table
 * passes on as valueChangeAction. Save writes the model to the settings store, and a model later
 * built with the custom level reads it back. The stored preset and the warning counters are shared
 * by the whole process, so the fixture clears them before each test.
 */
#include "compress/ZQCompressContentView.h"
#include "compress/ZQCompressDiscardPanelTableCellView.h"
#include "compress/ZQCompressFontsPanelTableCellView.h"
#include "compress/ZQCompressImagesPanelTableCellView.h"
#include "compress/ZQCompressSettingTableView.h"
#include "compress/ZQCompressSettingViewController.h"
#include "platform/SettingsStore.h"
#include "widgets/ZQContainerViews.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Level = ZQCompressModelsType;

// The title is a filler that no test checks. The content strings become the panel's lines, such as
// the check boxes of a discard panel; the images panel needs none.
ZQCompressSettingCellModel settingRow(ZQCompressSettingPanelType type, QStringList content = {})
{
    ZQCompressSettingCellModel row;
    row.type = type;
    row.title = QStringLiteral("Row");
    row.content = std::move(content);
    return row;
}

// "Limit 100-3600" as the user sees it: the numbers in the user's locale.
QString shownLimit(const char* limit)
{
    // mid(6) drops "Limit " with its space, so "Limit 100-3600" leaves "100-3600", which splits
    // into 100 and 3600. An English locale then shows the second as 3,600.
    const QStringList numbers = QString::fromLatin1(limit).mid(6).split(QLatin1Char('-'));
    return QStringLiteral("Limit %1-%2").arg(QLocale().toString(numbers.value(0).toLongLong()),
                                             QLocale().toString(numbers.value(1).toLongLong()));
}

}  // namespace

class CompressSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A model built with the custom level loads this preset, so a stored one would change the
        // defaults that tests count on.
        orlo::SettingsStore::standard().remove(ZQCompressSettingModel::kCustomSettingsKey);
        // A warning shows only while its counter allows it; at 0 both can show again.
        ZQCompressSettingManager::shared().fontCount = 0;
        ZQCompressSettingManager::shared().limitCount = 0;
    }
    void TearDown() override { orlo::SettingsStore::standard().remove(ZQCompressSettingModel::kCustomSettingsKey); }
};

TEST_F(CompressSettingsTest, ImagesPanelForcesResolutionsIntoRangeBeforeStoring)
{
    struct Case {
        const char* label;
        const char* threshold;
        const char* target;
        bool editThreshold;  // else the target field's editing ends
        const char* shownThreshold;
        const char* shownTarget;
        const char* thresholdLimit;  // none: hidden
        const char* targetLimit;
        // ppi receives the threshold and maxPpi the target.
        int64_t ppi, maxPpi;
    };
    // The threshold is forced into 100 to 3600, and editing it sets the target to two thirds,
    // rounded down: 100 gives 66, 3600 gives 2400. Editing the target forces it between a tenth of
    // the threshold and the threshold: 300 allows 30 to 300. An empty target is judged as 100,
    // which is below 200 for a threshold of 2000 but within 50 to 500 for 500, where the field
    // stays empty and 0 is stored. Text that is no integer is left in its field and also stored as
    // 0.
    const std::vector<Case> cases = {
        {"threshold emptied", "", "150", true, "100", "66", "Limit 100-3600", nullptr, 100, 66},
        {"threshold too high", "5000", "150", true, "3600", "2400", "Limit 100-3600", nullptr, 3600, 2400},
        {"threshold in range", "150", "150", true, "150", "100", nullptr, nullptr, 150, 100},
        {"target above threshold", "300", "500", false, "300", "300", nullptr, "Limit 30-300", 300, 300},
        {"target below a tenth", "300", "20", false, "300", "30", nullptr, "Limit 30-300", 300, 30},
        {"empty target counts as 100, too low", "2000", "", false, "2000", "200", nullptr, "Limit 200-2000", 2000, 200},
        {"empty target passes and stores 0", "500", "", false, "500", "", nullptr, nullptr, 500, 0},
        {"no integer", "12a", "100", false, "12a", "100", nullptr, nullptr, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ZQCompressImagesPanelTableCellView panel;
        auto model = std::make_shared<ZQCompressSettingModel>(Level::custom);
        panel.setModel(settingRow(ZQCompressSettingPanelType::images));
        panel.setData(model);
        int reported = 0;
        // The panel must hand back the very model it was given, not a copy, since the other panels
        // edit the same one.
        panel.actionBlock = [&](ZQBaseCompressTableCellView*, ZQCompressSettingModel* edited) {
            EXPECT_EQ(edited, model.get());
            ++reported;
        };
        panel.imageTextField()->setText(QString::fromLatin1(c.threshold));
        panel.imageAboveTextField()->setText(QString::fromLatin1(c.target));
        // setText does not end editing by itself, so the call is made by hand. The field passed in
        // decides which of the two rules applies.
        panel.componentInputDidEndEditing(c.editThreshold ? panel.imageTextField() : panel.imageAboveTextField());
        EXPECT_EQ(panel.imageTextField()->text(), c.shownThreshold);
        EXPECT_EQ(panel.imageAboveTextField()->text(), c.shownTarget);
        // A limit is shown only beside the field that was edited, and only if its value had to be
        // changed.
        EXPECT_EQ(!panel.imagePPIAlertLabel()->isHidden(), c.thresholdLimit != nullptr);
        if (c.thresholdLimit) {
            EXPECT_EQ(panel.imagePPIAlertLabel()->text(), shownLimit(c.thresholdLimit));
        }
        EXPECT_EQ(!panel.imageAbovePPIAlertLabel()->isHidden(), c.targetLimit != nullptr);
        if (c.targetLimit) {
            EXPECT_EQ(panel.imageAbovePPIAlertLabel()->text(), shownLimit(c.targetLimit));
        }
        EXPECT_EQ(model->ppi, c.ppi);
        EXPECT_EQ(model->maxPpi, c.maxPpi);
        // One end of editing gives one report, even where it rewrites both fields.
        EXPECT_EQ(reported, 1);
    }
}

TEST_F(CompressSettingsTest, QualityAndFontsWriteIntoTheSharedModelAndShowItOnReload)
{
    auto model = std::make_shared<ZQCompressSettingModel>(Level::medium);
    ZQCompressImagesPanelTableCellView images;
    images.setModel(settingRow(ZQCompressSettingPanelType::images));
    images.setData(model);
    int reported = 0;
    images.actionBlock = [&](ZQBaseCompressTableCellView*, ZQCompressSettingModel*) { ++reported; };
    EXPECT_EQ(images.qualityCombox()->currentIndex(), int(ZQCompressImageQualityType::medium));
    // Moving the box by code does not report a change. Only the two qualityChosen calls count,
    // which makes the 2 expected below.
    images.qualityCombox()->setCurrentIndex(2);
    images.qualityChosen(2);
    EXPECT_EQ(model->imageQualityType, ZQCompressImageQualityType::hight);
    // There is no quality with index 7; such an index falls back to medium instead of being
    // stored.
    images.qualityChosen(7);
    EXPECT_EQ(model->imageQualityType, ZQCompressImageQualityType::medium);
    EXPECT_EQ(reported, 2);
    // A reload shows the model's quality without reporting a change.
    model->imageQualityType = ZQCompressImageQualityType::low;
    // The model was changed behind the panel's back, so only a reload brings the box to low, at
    // index 0.
    images.reloadData();
    EXPECT_EQ(images.qualityCombox()->currentIndex(), 0);
    EXPECT_EQ(reported, 2);

    ZQCompressFontsPanelTableCellView fonts;
    fonts.setModel(settingRow(ZQCompressSettingPanelType::fonts, {QStringLiteral("Unembed Any Font")}));
    fonts.setData(model);
    // Counts on in the same variable: 2 reports from the images panel and one for each of the two
    // clicks below make 4.
    fonts.actionBlock = [&](ZQBaseCompressTableCellView*, ZQCompressSettingModel*) { ++reported; };
    EXPECT_EQ(fonts.fontButton()->text(), "Unembed Any Font");
    EXPECT_FALSE(fonts.fontButton()->isChecked());
    fonts.fontButton()->click();
    EXPECT_TRUE(model->fontUnembed);
    EXPECT_TRUE(fonts.fontButton()->isChecked());
    fonts.fontButton()->click();
    EXPECT_FALSE(model->fontUnembed);
    EXPECT_EQ(reported, 4);
}

TEST_F(CompressSettingsTest, DiscardPanelsToggleTheBitOfTheirLineOnly)
{
    struct Case {
        ZQCompressSettingPanelType type;
        int lines;
        // A pointer to member lets one loop check all three panels, each against the option field
        // that its type has to write.
        int64_t ZQCompressSettingModel::*options;
    };
    const Case cases[] = {
        {ZQCompressSettingPanelType::discardObject, 5, &ZQCompressSettingModel::objectOptions},
        {ZQCompressSettingPanelType::discardUserData, 5, &ZQCompressSettingModel::userDataOptions},
        {ZQCompressSettingPanelType::discardOtherData, 2, &ZQCompressSettingModel::otherDataOptions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        auto model = std::make_shared<ZQCompressSettingModel>(Level::medium);
        // Bits beyond the panel's lines stay as they are.
        (*model).*c.options = 0b1100101;
        // Bits 0, 2, 5 and 6 are set. With five lines, bits 5 and 6 have no check box; with two
        // lines, bits 2, 5 and 6 have none.
        const int64_t before = (*model).*c.options;
        ZQCompressDiscardPanelTableCellView panel;
        QStringList lines;
        for (int i = 0; i < c.lines; ++i)
            lines << QStringLiteral("line %1").arg(i);
        panel.setModel(settingRow(c.type, lines));
        panel.setData(model);
        int reported = 0;
        panel.actionBlock = [&](ZQBaseCompressTableCellView*, ZQCompressSettingModel*) { ++reported; };
        ASSERT_EQ(panel.checkBoxes().size(), c.lines);
        for (int i = 0; i < c.lines; ++i)
            EXPECT_EQ(panel.checkBoxes().at(i)->isChecked(), bool(before & (int64_t(1) << i))) << i;
        for (int i = 0; i < c.lines; ++i) {
            panel.checkBoxes().at(i)->click();
            EXPECT_EQ((*model).*c.options, before ^ (int64_t(1) << i)) << i;
            EXPECT_EQ(panel.checkBoxes().at(i)->isChecked(), !(before & (int64_t(1) << i))) << i;
            // The second click restores the starting value, so each line is tested from the same
            // state.
            panel.checkBoxes().at(i)->click();
            EXPECT_EQ((*model).*c.options, before) << i;
        }
        EXPECT_EQ(reported, 2 * c.lines);
    }
}

TEST_F(CompressSettingsTest, SheetRowsShareOneModelAndTheWidthOnlyGrows)
{
    ZQCompressSettingTableView table;
    auto model = std::make_shared<ZQCompressSettingModel>(Level::custom);
    table.setModel(model);
    ASSERT_EQ(table.datas().size(), 5);
    // The order of the rows is fixed, and each number is the count of lines in that row. The three
    // discard rows add up to twelve options.
    const std::vector<std::pair<ZQCompressSettingPanelType, int>> rows = {
        {ZQCompressSettingPanelType::images, 0},          {ZQCompressSettingPanelType::fonts, 1},
        {ZQCompressSettingPanelType::discardObject, 5},   {ZQCompressSettingPanelType::discardUserData, 5},
        {ZQCompressSettingPanelType::discardOtherData, 2}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table.datas().at(i).type, rows[i].first);
        EXPECT_EQ(table.datas().at(i).content.size(), rows[i].second);
        // Compares addresses: all cells work on the one model, so an edit in one row is seen by
        // the others.
        EXPECT_EQ(table.cell(i)->data(), model.get());
    }
    int edits = 0;
    table.valueChangeAction = [&](ZQCompressSettingTableView*, ZQCompressSettingModel* edited) {
        EXPECT_EQ(edited, model.get());
        ++edits;
    };
    // The cast is unchecked and relies on row 2 being the discardObject panel, as the loop above
    // has verified. Reordering the rows means changing this index too.
    auto* discard = static_cast<ZQCompressDiscardPanelTableCellView*>(table.cell(2));
    discard->checkBoxes().at(4)->click();
    EXPECT_EQ(edits, 1);
    // A custom model without a stored preset starts with 15, the first four lines; clicking the
    // fifth adds 16 and gives 31.
    EXPECT_EQ(model->objectOptions, 15 ^ 16);

    std::vector<int> widened;
    table.frameChangeAction = [&](int width) { widened.push_back(width); };
    auto* images = static_cast<ZQCompressImagesPanelTableCellView*>(table.cell(0));
    // 480 is not passed on, 520 is, and 510 is dropped again because the table has already grown
    // to 520.
    for (const int width : {480, 520, 510})
        images->frameChangeAction(width);
    EXPECT_EQ(widened, std::vector<int>{520});
}

TEST_F(CompressSettingsTest, SaveStoresTheCustomPresetFirstAndCancelStoresNothing)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    {
        ZQCompressSettingViewController sheet;
        // Starts from the low level so that the checks after Save can show the model itself being
        // turned into a custom one.
        auto model = std::make_shared<ZQCompressSettingModel>(Level::low);
        sheet.setModel(model);
        // The sheet holds the same model, so this stands for an edit made in one of its panels.
        model->ppi = 333;
        bool cancelled = false;
        sheet.cancelAction = [&](ZQCompressSettingViewController*) { cancelled = true; };
        sheet.cancelButton()->click();
        EXPECT_TRUE(cancelled);
        EXPECT_FALSE(store.value(ZQCompressSettingModel::kCustomSettingsKey).isValid());
        // No Save handler: nothing is stored either.
        sheet.doneButton()->click();
        EXPECT_FALSE(store.value(ZQCompressSettingModel::kCustomSettingsKey).isValid());

        bool stored = false;
        sheet.doneAction = [&](ZQCompressSettingViewController*) {
            // Looks into the store from inside the callback, so stored becomes true only if the
            // preset was written before doneAction ran.
            stored = store.value(ZQCompressSettingModel::kCustomSettingsKey).typeId() == QMetaType::QVariantMap;
        };
        sheet.doneButton()->click();
        EXPECT_TRUE(stored);
        EXPECT_EQ(model->modelsType, Level::custom);
        EXPECT_TRUE(model->isCustom);
    }
    // The sheet and its model are gone by now, so 333 can only come from the settings store.
    const ZQCompressSettingModel reread(Level::custom);
    EXPECT_EQ(reread.ppi, 333);
    EXPECT_EQ(reread.modelsType, Level::custom);
}

TEST_F(CompressSettingsTest, EachWarningShowsOncePerRun)
{
    // Gives the texts in the order in which the toasts are kept, oldest first.
    const auto toastTexts = [](const ZQCompressSettingViewController& sheet) {
        QStringList texts;
        for (QLabel* toast : sheet.toastViews())
            texts << toast->text();
        return texts;
    };
    ZQCompressSettingViewController sheet;
    auto model = std::make_shared<ZQCompressSettingModel>(Level::custom);
    // Every one of the twelve discard options: no few-options warning.
    model->objectOptions = 31, model->userDataOptions = 31, model->otherDataOptions = 3;
    model->fontUnembed = true;
    sheet.setModel(model);
    // Called directly, so the warnings do not depend on the sheet being shown.
    sheet.checkSettingWarnings();
    EXPECT_EQ(toastTexts(sheet), QStringList{"Unembed any font may result in incomplete display of text"});

    // Six options chosen: fewer than seven, as the message says; seven are enough.
    model->fontUnembed = false;
    model->objectOptions = 1, model->userDataOptions = 0, model->otherDataOptions = 0;
    model->userDataOptions = 0b1111;
    // One object option, four user data options and one other option make the six.
    model->otherDataOptions = 0b10;
    sheet.checkSettingWarnings();
    // The first toast is still up and counts here, so this has to run within its lifetime.
    ASSERT_EQ(sheet.toastViews().size(), 2);
    EXPECT_EQ(sheet.toastViews().at(1)->text(), "Less than 7 items selected; compression quality may be affected");
    // The second stacks 58 points below the first.
    EXPECT_EQ(sheet.toastViews().at(1)->y() - sheet.toastViews().at(0)->y(), 58);

    // Reopened in the same run: neither shows again.
    ZQCompressSettingViewController again;
    // Both reasons to warn hold again, with the unembed option set and six options chosen, so only
    // the counters can keep this sheet silent.
    model->fontUnembed = true;
    again.setModel(model);
    again.checkSettingWarnings();
    EXPECT_TRUE(again.toastViews().isEmpty());

    // With seven options chosen the first warning would not have come.
    ZQCompressSettingManager::shared().limitCount = 0;
    // One more bit makes seven options. limitCount was just reset, so the silence now comes from
    // the number chosen and not from the counter.
    model->otherDataOptions = 0b11;
    again.checkSettingWarnings();
    EXPECT_TRUE(again.toastViews().isEmpty());

    // Each toast goes three seconds after it came.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet.toastViews().isEmpty(); }, ZQCompressSettingViewController::kToastMs + 2000));
}

TEST_F(CompressSettingsTest, ChooserReportsFirstChoicesAndShowsEstimatesOfChosenLevels)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("doc.pdf");
    {
        // The inner block closes the file, and so flushes it, before the chooser is given its
        // path.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // 1048576 bytes are 1024 times 1024, which the size label has to show as exactly 1.0 M.
        out.write(QByteArray(1048576, 'x'));
    }
    ZQCompressContentView chooser;
    chooser.setIsShowCompressSize(true);
    chooser.setOriginalFilePath(file);
    std::vector<std::pair<Level, bool>> reported;
    // The flag tells whether the level is chosen for the first time in this chooser.
    chooser.selectTypeAction = [&](const std::shared_ptr<ZQCompressSettingModel>& model, bool first) {
        reported.emplace_back(model->modelsType, first);
    };
    int refreshed = 0;
    chooser.endCallBack = [&] { ++refreshed; };

    // A level's size label stays hidden until that level has been chosen.
    EXPECT_TRUE(chooser.sizeLabel(Level::hight)->isHidden());
    chooser.radio(Level::hight)->click();
    // A second click on a chosen radio button leaves it checked but is still reported, this time
    // not as a first choice.
    chooser.radio(Level::hight)->click();
    EXPECT_EQ(reported, (std::vector<std::pair<Level, bool>>{{Level::hight, true}, {Level::hight, false}}));
    EXPECT_TRUE(chooser.radio(Level::hight)->isChecked());
    EXPECT_FALSE(chooser.sizeLabel(Level::hight)->isHidden());
    EXPECT_TRUE(chooser.sizeLabel(Level::low)->isHidden());
    EXPECT_EQ(chooser.model()->ppi, 220);

    // Asks for new estimates through endCallBack and shows a waiting text until setEstimatedSize
    // delivers a value.
    chooser.updateUIFileLabelContent();
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(chooser.sizeLabel(Level::hight)->text().contains("Calculating..."));
    // 1023 bytes are 0.999 K, which rounds to 1.0 K, so the unit changes before a full 1024 bytes
    // are reached.
    chooser.setEstimatedSize(Level::hight, 1023);
    // Sizes are shown with the decimal mark of the user's locale.
    const QString one = QStringLiteral("1") + QLocale().decimalPoint() + QStringLiteral("0");
    EXPECT_TRUE(chooser.sizeLabel(Level::hight)->text().contains(one + QStringLiteral(" M \u2192 ")));
    EXPECT_TRUE(chooser.sizeLabel(Level::hight)->text().contains(one + QStringLiteral(" K</span>")));

    // Without estimates the labels of chosen levels show, empty, and nothing refreshes them.
    chooser.setIsShowCompressSize(false);
    chooser.updateUIFileLabelContent();
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(chooser.sizeLabel(Level::hight)->isHidden());
    EXPECT_TRUE(chooser.sizeLabel(Level::hight)->text().isEmpty());

    // Disabled: no radio and no settings button takes a click.
    chooser.setIsDisable(true);
    // Drops the two earlier reports, so that anything found below must come from the click on the
    // disabled button.
    reported.clear();
    QTest::mouseClick(chooser.radio(Level::low), Qt::LeftButton);
    EXPECT_TRUE(reported.empty());
    EXPECT_FALSE(chooser.settingButton()->isEnabled());
}

TEST_F(CompressSettingsTest, CustomOpensTheSheetOnceAndItsSaveReportsCustomAsFirstChoiceAgain)
{
    QWidget host;
    // The host is the parent and deletes the chooser, so there is no delete here.
    auto* chooser = new ZQCompressContentView(&host);
    host.show();
    // Keeps the shared pointers and not just the levels. The reported models stay alive, so two
    // different ones cannot end up at the same address when they are compared.
    std::vector<std::pair<std::shared_ptr<ZQCompressSettingModel>, bool>> reported;
    chooser->selectTypeAction = [&](const std::shared_ptr<ZQCompressSettingModel>& model, bool first) {
        reported.emplace_back(model, first);
    };
    // No custom settings stored: the first click opens the sheet, reporting Custom twice.
    chooser->radio(Level::custom)->click();
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_TRUE(reported[0].second);
    EXPECT_FALSE(reported[1].second);
    // The second report carries a new model, so a caller must take the latest one and not hold on
    // to the first.
    EXPECT_NE(reported[0].first, reported[1].first);
    ZQCompressSettingViewController* sheet = chooser->compressSettingViewController();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    // The sheet edits the chooser's own model, which is why edits remain there after a Cancel.
    EXPECT_EQ(sheet->model(), chooser->model());

    // Cancel: the edits stay in the model, nothing is stored.
    chooser->model()->ppi = 400;
    sheet->cancelButton()->click();
    // Cancel clears the chooser's reference to the sheet. The local pointer must not be used after
    // this and is fetched again for the next sheet.
    EXPECT_FALSE(chooser->compressSettingViewController());
    EXPECT_EQ(chooser->model()->ppi, 400);
    EXPECT_FALSE(orlo::SettingsStore::standard().value(ZQCompressSettingModel::kCustomSettingsKey).isValid());

    // From High, the settings button switches to Custom; Save reports Custom as a first choice
    // with the stored settings.
    chooser->radio(Level::hight)->click();
    // Removes the report for High, so the two expected below are the switch to Custom and the
    // Save.
    reported.clear();
    chooser->settingButton()->click();
    sheet = chooser->compressSettingViewController();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(chooser->radio(Level::custom)->isChecked());
    chooser->model()->ppi = 512;
    sheet->doneButton()->click();
    ASSERT_EQ(reported.size(), 2u);
    // Custom was already chosen earlier in this chooser, so switching back to it is no first
    // choice.
    EXPECT_FALSE(reported[0].second);
    EXPECT_TRUE(reported[1].second);
    EXPECT_EQ(reported[1].first->ppi, 512);
    // Save reports a new model built from the stored settings, not the one that the sheet was
    // editing, though both carry 512.
    EXPECT_NE(reported[1].first, reported[0].first);
    EXPECT_TRUE(chooser->radio(Level::custom)->isChecked());

    // Settings stored: Custom only selects.
    reported.clear();
    chooser->radio(Level::low)->click();
    chooser->radio(Level::custom)->click();
    // One report for each click. Had the sheet opened, as it did at the start, Custom would have
    // been reported twice and the total would be 3.
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_FALSE(chooser->compressSettingViewController());
}
