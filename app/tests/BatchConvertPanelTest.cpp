// The batch Convert panel: the format an opener picks, the settings view per format and what it
// writes into the options, when Apply is possible, the component check before the hand-over,
// and the busy state.

#include "batch/ZQBatchConvertPDFView.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "controls/ComponentSwitch.h"
#include "convert/settings/ZQConvertSettingView.h"

#include "support/FixtureFolder.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace batchconvert {

using F = ZQBatchConvertPDFType;
using Types = ZQBatchConvertPDFView::Types;

// The fixture swaps the panel's outgoing callbacks for recorders, so a test plays both sides of an
// Apply: it presses the button, answers the component check through pending, and then looks at
// what the panel did next. That is an export, a download offer or a warning, each kept in its own
// list. The panel itself is real, so menus, settings views and button states follow its own logic.
class BatchConvertPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The completion is stored instead of called, which lets a test decide when the check ends
        // and with what result. A later check replaces the stored completion, so pending belongs
        // to the latest one.
        panel.checkResources = [this](const Types& types, ZQResourceDownloadManager::TypesCompletion completion) {
            checked << types;
            pending = std::move(completion);
        };
        // The end of the download is held back in the same way: nothing continues until the test
        // calls downloaded().
        panel.downloadResources = [this](const Types& types, QWidget*, std::function<void()> done) {
            offered << types;
            downloaded = std::move(done);
        };
        panel.showWarning = [this](const QString& message) { warnings << message; };
        panel.batchExport = [this](ZQBatchSettingItemView*, const std::shared_ptr<ZQBatchSettingItemViewModel>& data) {
            exports << data;
        };
    }
    void withFiles()
    {
        // One row is enough to make Apply possible. It is set up from a real PDF in the fixture's
        // folder.
        auto row = std::make_shared<ZQBatchProcessingTableViewModel>();
        row->setupWithFileURL(QUrl::fromLocalFile(QString::fromStdString(folder.makePdf("a.pdf").string())));
        panel.setFilesData({row});
    }
    void choose(F format)
    {
        // The position in formats() is used as the position in the menu, so both must keep the
        // same order. The format has to be one that formats() lists, because indexOf gives -1
        // otherwise and that is no menu index.
        const int index = int(ZQBatchConvertPDFView::formats().indexOf(format));
        panel.componentSelectDidSelectWithView(panel.formatSelectButton(),
                                               panel.formatSelectButton()->menuitemPropertys[index]);
    }
    template <class Setting>
    Setting* setting()
    {
        // The cast gives null when the shown format uses another settings view. EXPECT_TRUE only
        // records that and goes on, so callers assert the result before they use it.
        auto* view = dynamic_cast<Setting*>(panel.currentView()->settingView());
        EXPECT_TRUE(view);
        return view;
    }
    // The switch flipped as a click leaves it, then its action.
    static void flip(ComponentSwitch* control, ZQOCRSettingItemController* ocr, void (ZQOCRSettingItemController::*action)())
    {
        // The action takes no argument, so the switch must already hold its new state when the
        // action runs. The member pointer lets one helper serve the recognition switch and the
        // automatic detection switch.
        control->properties()->open = !control->properties()->open;
        (ocr->*action)();
    }
    bool applyEnabled() const { return !panel.convertButton()->properties()->isDisabled; }
    void pressApply()
    {
        // The panel reacts kConvertDelayMs after the press. qWait keeps the event loop turning so
        // that this can happen, and the 50 ms are a margin.
        panel.convertButton()->contendButtonClick(nullptr);
        QTest::qWait(ZQBatchConvertPDFView::kConvertDelayMs + 50);
    }

    // Declared before the panel and so destroyed after it, which keeps the files on disk for as
    // long as the panel exists.
    FixtureFolder folder;
    ZQBatchConvertPDFView panel;
    // One entry per check or per offer, each entry being the whole list of types asked for in that
    // call.
    QList<Types> checked, offered;
    ZQResourceDownloadManager::TypesCompletion pending;
    std::function<void()> downloaded;
    QStringList warnings;
    QList<std::shared_ptr<ZQBatchSettingItemViewModel>> exports;
};

}  // namespace batchconvert

using namespace batchconvert;

TEST_F(BatchConvertPanelTest, TitlesAndOpenersPickTheFormat)
{
    // A full menu title maps to its format, and an empty string gives word, the same as "Word"
    // does.
    EXPECT_EQ(zqBatchConvertPDFTypeFromTitle(QStringLiteral("Excel (.xlsx)")), F::excel);
    EXPECT_EQ(zqBatchConvertPDFTypeFromTitle(QStringLiteral("Word")), F::word);
    EXPECT_EQ(zqBatchConvertPDFTypeFromTitle(QString()), F::word);
    EXPECT_EQ(zqBatchConvertPDFTypeRawValue(F::jpeg2000), QStringLiteral("JPEG-2000 (.jp2)"));
    QStringList shown;
    for (const auto& item : panel.formatSelectButton()->menuitemPropertys)
        shown << item->text;
    // Titles are compared exactly and in menu order, including the last two, which have no space
    // before the bracket.
    EXPECT_EQ(shown, (QStringList{"Word (.docx)", "Excel (.xlsx)", "PowerPoint (.pptx)", "Image", "RTF (.rtf)", "CSV (.csv)",
                                  "Html (.html)", "Text (.txt)", "Markdown(.md)", "Json(.json)"}));

    // The numbers are not menu positions: 4 gives csv, which is entry 5 of the menu counted from
    // 0, and 9 gives image, which is entry 3. An invalid QVariant, the string "5" and the number
    // 17 all end at word, so an opener without a usable number still gets a format.
    const std::pair<QVariant, F> openers[] = {
        {QVariant(9), F::image},  {QVariant(0), F::word},  {QVariant(), F::word},  {QVariant(QStringLiteral("5")), F::word},
        {QVariant(1), F::excel},  {QVariant(4), F::csv},   {QVariant(15), F::json}, {QVariant(16), F::markdown},
        {QVariant(17), F::word},  {QVariant(3), F::rtf},
    };
    for (const auto& [subType, format] : openers) {
        SCOPED_TRACE(subType.toString().toStdString());
        // One panel runs through the whole table, so the order of entries matters. 17 follows 16,
        // which selected markdown, so the word expected for 17 has to be chosen anew and cannot be
        // the previous choice left standing.
        panel.setSubType(subType);
        // The options, the menu and the settings view must agree after each call; a change that
        // updates one of them alone fails here.
        EXPECT_EQ(panel.data->convertPDFType, format);
        EXPECT_EQ(panel.formatSelectButton()->indexOfSelect(), ZQBatchConvertPDFView::formats().indexOf(format));
        EXPECT_EQ(panel.currentView()->type, format);
    }
    panel.setSubType(QVariant(9));
    EXPECT_TRUE(dynamic_cast<ZQBatchConverPDFImageView*>(panel.currentView()));
}

TEST_F(BatchConvertPanelTest, EachFormatsSettingsWriteTheOptions)
{
    choose(F::excel);
    // Kept to compare the address later, after other formats have been shown.
    ZQBatchConvertPDFItemView* excel = panel.currentView();
    auto* sheet = setting<ZQConvertExcelSettingView>();
    ASSERT_TRUE(sheet);
    sheet->chooseRadio(sheet->onlyTextRadio);
    EXPECT_FALSE(panel.data->excelContent);
    sheet->chooseRadio(sheet->allContentRadio);
    EXPECT_TRUE(panel.data->excelContent);
    sheet->chooseSheet(1);
    EXPECT_TRUE(panel.data->isAllInOneSheet);
    // The table format is a separate option: choosing it must leave the sheet choice made just
    // before as it was.
    sheet->chooseTableFormat(2);
    EXPECT_EQ(panel.data->excelWorksheet, 2);
    EXPECT_TRUE(panel.data->isAllInOneSheet);

    choose(F::word);
    auto* word = setting<ZQConvertWordSettingView>();
    ASSERT_TRUE(word);
    word->chooseLayout(1);
    EXPECT_EQ(panel.data->layoutSettingType, ZQBatchLayoutSettingType::pageLayout);
    // The action is called directly with a number outside the known layouts. pageLayout, set just
    // above, has to survive it.
    word->layoutSettingAction(5);
    EXPECT_EQ(panel.data->layoutSettingType, ZQBatchLayoutSettingType::pageLayout) << "an unknown layout changes nothing";
    choose(F::excel);
    EXPECT_EQ(panel.currentView(), excel) << "a format's view is kept";

    choose(F::csv);
    auto* csv = setting<ZQConvertCSVSettingView>();
    ASSERT_TRUE(csv);
    // The same option sits behind different entries: entry 2 sets it here, entry 1 did in the
    // Excel view. The options are shared by all formats and the flag was last seen true, so the
    // step back to entry 0 is the one that proves this view writes it.
    csv->chooseSheet(2);
    EXPECT_TRUE(panel.data->isAllInOneSheet);
    csv->chooseSheet(0);
    EXPECT_FALSE(panel.data->isAllInOneSheet);

    choose(F::json);
    auto* json = setting<ZQConvertJsonSettingView>();
    ASSERT_TRUE(json);
    json->jsonSettingAction(1);
    EXPECT_EQ(panel.data->jsonType, ZQBatchJsonSettingType::extractTables);
    json->jsonSettingAction(2);
    EXPECT_EQ(panel.data->jsonType, ZQBatchJsonSettingType::extractText);

    choose(F::image);
    auto* image = setting<ZQConvertImageSettingView>();
    ASSERT_TRUE(image);
    EXPECT_EQ(panel.data->imageDpiIndex, -1) << "untouched: the run's 150 dpi";
    // imageType takes a type number, so entry 2 becomes 9, while imageDpiIndex below takes the
    // position itself, so entry 4 stays 4.
    image->chooseFormat(2);
    EXPECT_EQ(panel.data->imageType, 9) << "PNG";
    image->chooseResolution(4);
    EXPECT_EQ(panel.data->imageDpiIndex, 4);

    // These four formats share one view class, so the cast alone does not tell them apart.
    for (const F shared : {F::ppt, F::rtf, F::text, F::markdown}) {
        choose(shared);
        EXPECT_TRUE(dynamic_cast<ZQBatchConverPDFPPTView*>(panel.currentView()));
        // The panel is not shown in this test, so isVisible() would be false for everything.
        // isVisibleTo asks whether the item would appear if the view were shown.
        EXPECT_FALSE(panel.currentView()->settingView()->pageRangeItemView()->isVisibleTo(panel.currentView()))
            << "rows keep their own ranges";
    }
}

TEST_F(BatchConvertPanelTest, ApplyNeedsFilesAndALanguageWhenDetectionIsOff)
{
    EXPECT_FALSE(applyEnabled());
    withFiles();
    EXPECT_TRUE(applyEnabled());
    ZQOCRSettingItemController* ocr = panel.currentView()->settingView()->ocrItemController();
    ASSERT_TRUE(ocr);
    flip(ocr->ocrSwitch(), ocr, &ZQOCRSettingItemController::ocrSwitchClick);
    EXPECT_TRUE(ocr->model()->allowOCR);
    EXPECT_TRUE(applyEnabled()) << "automatic detection is on";
    // With recognition on and detection off, a language is required, and none has been picked yet,
    // so Apply must close.
    flip(ocr->autoSwitch(), ocr, &ZQOCRSettingItemController::autoSwitchAction);
    EXPECT_FALSE(ocr->model()->autoDetect);
    EXPECT_FALSE(applyEnabled()) << "no language chosen";
    // Turning detection on again is enough to open Apply; no language has to be picked first.
    flip(ocr->autoSwitch(), ocr, &ZQOCRSettingItemController::autoSwitchAction);
    EXPECT_TRUE(applyEnabled());
}

TEST_F(BatchConvertPanelTest, ApplyChecksTheComponentsOnceAndHandsOverAfterTheDownload)
{
    withFiles();
    choose(F::html);
    auto* html = setting<ZQConvertHtmlSettingView>();
    ASSERT_TRUE(html);
    html->choosePage(2);
    flip(html->ocrItemController()->ocrSwitch(), html->ocrItemController(), &ZQOCRSettingItemController::ocrSwitchClick);
    // The second press follows after 100 ms. Whichever press the panel acts on, the two together
    // may lead to one check only.
    panel.convertButton()->contendButtonClick(nullptr);
    QTest::qWait(100);
    pressApply();
    ASSERT_EQ(checked.size(), 1) << "two presses 0.1 s apart: one check";
    // Recognition was switched on, so the ocr component is asked for after layout.
    EXPECT_EQ(checked[0], (Types{ZQResourceDownloadType::layout, ZQResourceDownloadType::ocr}));
    EXPECT_EQ(panel.data->pageIndex, 2);
    EXPECT_TRUE(panel.data->needRecognizeText);
    EXPECT_TRUE(panel.data->autoLanguage);

    // The first argument lists the components still absent, the second carries an error. With
    // layout absent, the panel has to offer the download and hold the export back.
    pending({ZQResourceDownloadType::layout}, std::nullopt);
    EXPECT_TRUE(exports.isEmpty());
    ASSERT_EQ(offered.size(), 1);
    // A finished download starts the check over instead of exporting straight away. That second
    // check has put a new completion into pending, which the test answers with nothing absent.
    downloaded();
    QTest::qWait(ZQBatchConvertPDFView::kConvertDelayMs + 50);
    ASSERT_EQ(checked.size(), 2) << "checked again after the download";
    pending({}, std::nullopt);
    ASSERT_EQ(exports.size(), 1);
    // Shared pointers compare by address, so this requires the panel's own options object and not
    // a copy.
    EXPECT_EQ(exports[0], panel.data);

    pressApply();
    // An error leads to the warning even though the list of absent components is empty; the export
    // count stays at 1.
    pending({}, ZQResourceError{});
    EXPECT_EQ(warnings, QStringList{"Please check your network connection and try again."});
    EXPECT_EQ(exports.size(), 1);
}

TEST_F(BatchConvertPanelTest, ARunDisablesTheChoicesAndSwapsApplyForCancel)
{
    withFiles();
    int cancels = 0;
    panel.cancelAction = [&](ZQBatchSettingItemView*) { ++cancels; };
    panel.setIsDisable(true);
    EXPECT_TRUE(panel.formatSelectButton()->properties()->isDisabled);
    // isHidden() tells whether the button itself was hidden, which works although the panel is not
    // on screen.
    EXPECT_TRUE(panel.convertButton()->isHidden());
    EXPECT_FALSE(panel.cancelButton()->isHidden());
    EXPECT_TRUE(panel.currentView()->settingView()->isDisable);
    panel.cancelButton()->contendButtonClick(nullptr);
    EXPECT_EQ(cancels, 1);
    // Leaving the busy state has to undo each change made on entering it, or the panel would stay
    // locked after a run.
    panel.setIsDisable(false);
    EXPECT_FALSE(panel.formatSelectButton()->properties()->isDisabled);
    EXPECT_FALSE(panel.convertButton()->isHidden());
    EXPECT_TRUE(panel.cancelButton()->isHidden());
    EXPECT_FALSE(panel.currentView()->settingView()->isDisable);
}
