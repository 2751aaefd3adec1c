/*
 * Drives the OCR panels without running a recognition: tests write to the shared model or call the
 * handlers a click would reach, then read back the widgets, the model and the callbacks. The area
 * view is tested alone first, then inside the extract-text panel, which adds saving and a
 * remembered language. The batch panel has a fixture that records the runs it would start. Model
 * fields are plain data, so a test that writes one calls a reload before checking the screen.
 * Remembered languages pass through the settings store, which outlives a single panel.
 */
#include "OCRTestSupport.h"

#include "support/FixtureFolder.h"

#include "ocr/panels/ZQBatchOCRView.h"
#include "ocr/panels/ZQExtractTextController.h"
#include "ocr/panels/ZQOCRAreaView.h"

#include "shell/ZQDataManager.h"
#include "userfeedback/ZQUserFeekbackWindowController.h"

#include "controls/ComponentSwitch.h"
#include "feedback/ComponentProgressCircle.h"

#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QProgressBar>

namespace orlo::test {
namespace {

TEST(OCRAreaView, TheLanguageListSearchesAndRemembersTheChoice)
{
    ZQOCRAreaView view;
    auto model = std::make_shared<ZQOCRModel>();
    // Cleared before the view gets the model, so the list opens on automatic detection, row 0.
    model->languageStringKey.clear();
    view.setModel(model);
    const QStringList all = view.visibleTitles();
    // Stops the test here if the list is too short, since at() below needs the row to exist.
    ASSERT_GT(all.size(), 10);
    EXPECT_EQ(all.first(), "OCR Auto Detection");
    EXPECT_EQ(all.at(1), "Abaza - Абаза");
    EXPECT_EQ(view.selectIndex, 0);

    EXPECT_EQ(view.languageSelectButton->inputField->text(), "OCR Auto Detection");
    ASSERT_TRUE(view.searchRow());
    EXPECT_EQ(view.searchRow()->type, MenuItemType::search);

    // Stands in for typing: the text goes into the search row first, because the handler is given
    // that row's property and filters by it.
    const auto search = [&](const QString& text) {
        view.searchRow()->searchProperty->text = text;
        view.componentSelectSearchInputDidChangedWithView(view.languageSelectButton, view.searchRow()->searchProperty);
    };
    // Upper case on purpose, as the match ignores case. The automatic row is filtered out like any
    // other that does not match.
    search("GERM");
    EXPECT_EQ(view.visibleTitles(), QStringList({"German - Deutsch"}));
    int changes = 0;
    view.languageChangeAction = [&](ZQOCRAreaView*) { ++changes; };
    // The one row the search left is German, the 25th of the list sorted by English name.
    view.componentSelectDidSelectWithView(view.languageSelectButton, view.languageSelectButton->menuitemPropertys.first());
    EXPECT_EQ(model->language, "de-DE");
    EXPECT_EQ(model->languageStringKey, "German");
    // The index counts in the full list. German was row 0 of the filtered one, so storing the
    // clicked position would select automatic detection instead.
    EXPECT_EQ(view.selectIndex, 24);
    // The on-device code is what gets remembered, and a new extract-text panel looks its language
    // up by that code.
    EXPECT_EQ(orlo::SettingsStore::standard().stringForKey(ZQOCRAreaView::languageCodeKey), "de-DE");
    search("zzz");
    EXPECT_TRUE(view.visibleTitles().isEmpty());
    // Dismissing must clear the search text as well as the filter; otherwise the list would reopen
    // complete under a leftover "zzz".
    view.componentSelectDidGroupViewDismissWithView(view.languageSelectButton);
    EXPECT_EQ(view.visibleTitles(), all) << "closing the list brings every row back";
    EXPECT_TRUE(view.searchRow()->searchProperty->text.isEmpty());
    view.reloadData();
    EXPECT_EQ(view.languageSelectButton->inputField->text(), "German - Deutsch");

    // With the full list back, the first row is automatic detection. It is expressed by an empty
    // code and an empty name, not by a code of its own.
    view.componentSelectDidSelectWithView(view.languageSelectButton, view.languageSelectButton->menuitemPropertys.first());
    EXPECT_TRUE(model->language.isEmpty());
    EXPECT_TRUE(model->languageStringKey.isEmpty());
    // One call for German and one for automatic. The search for "zzz" and the dismissal in between
    // changed no language and must not count.
    EXPECT_EQ(changes, 2);
}

TEST(OCRAreaView, CopyPutsTheTextOnTheClipboardAndTheEmptyStateFollowsTheText)
{
    ZQOCRAreaView view;
    view.resize(300, 400);
    auto model = std::make_shared<ZQOCRModel>();
    view.setModel(model);
    EXPECT_TRUE(view.copyButton->properties()->isDisabled);
    // The view is never shown in this test, so isVisible() would be false throughout.
    // isVisibleTo() asks whether the label would appear if its parent did.
    EXPECT_TRUE(view.emptyLabel->isVisibleTo(&view));
    EXPECT_EQ(view.emptyLabel->text(), "Extraction results will appear here");
    // Tells "nothing extracted yet" from "extracted, but found nothing"; both have an empty text,
    // so the text alone cannot decide the wording.
    view.isNoDataFlag = true;
    view.reloadData();
    EXPECT_EQ(view.emptyLabel->text(), "No Results");

    model->text = "Recognised words";
    // With text present the empty label goes away even though isNoDataFlag is still set.
    view.reloadData();
    EXPECT_FALSE(view.copyButton->properties()->isDisabled);
    EXPECT_FALSE(view.emptyLabel->isVisibleTo(&view));
    EXPECT_EQ(view.text(), "Recognised words");
    click(view.copyButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "Recognised words");
    ASSERT_TRUE(view.toolTipView);
    EXPECT_EQ(view.toolTipView->text(), "Copied");

    // Loading disables Copy although the earlier text is still in the model, and keeps the empty
    // label from showing behind the spinner.
    view.indicatorLoading();
    EXPECT_TRUE(view.copyButton->properties()->isDisabled);
    EXPECT_TRUE(view.loadingBackgroundView->isVisibleTo(&view));
    EXPECT_EQ(view.loadingProgress->properties()->progressSubType, componentProgressSubType(4)) << "the spinner";
    EXPECT_FALSE(view.emptyLabel->isVisibleTo(&view));
    view.indicatorEndLoading();
    EXPECT_FALSE(view.loadingBackgroundView->isVisibleTo(&view));
    // Ending the loading state removes the overlay; this reload then derives the Copy button from
    // the model's text again.
    view.reloadData();
    EXPECT_FALSE(view.copyButton->properties()->isDisabled);
}

TEST(OCRAreaView, EachPlanRadioStoresItsOwnPlan)
{
    ZQOCRAreaView view;
    auto model = std::make_shared<ZQOCRModel>();
    view.setModel(model);
    int changes = 0;
    view.changeAction = [&](ZQOCRAreaView*, const std::shared_ptr<ZQOCRModel>&) { ++changes; };
    click(view.OCRPlan1Button);
    // Stored plans count from 0 while the buttons count from 1, so the first button stores 0 and
    // the second 1.
    EXPECT_EQ(model->ocrType, 0);
    EXPECT_TRUE(ticked(view.OCRPlan1Button));
    EXPECT_FALSE(ticked(view.OCRPlan2Button));
    // Choosing a plan leaves the language name empty, that is, on automatic detection.
    EXPECT_TRUE(model->languageStringKey.isEmpty());
    click(view.OCRPlan2Button);
    EXPECT_EQ(model->ocrType, 1);
    EXPECT_TRUE(ticked(view.OCRPlan2Button));
    EXPECT_FALSE(ticked(view.OCRPlan1Button));
    EXPECT_EQ(changes, 2);
    // A missing tooltip becomes an empty string, which makes the check fail instead of reading an
    // empty optional.
    EXPECT_TRUE(view.OCRPlan2Button->toolTip().value_or("").contains("Tesseract"));
}

TEST(OCRExtractText, SaveNeedsTextAndAnIdlePanel)
{
    // Written before the panel is built, because the constructor is what reads the remembered
    // code. That is also why the next code needs a second panel.
    ZQDataManager::shared().udSetValue("xx-unknown", ZQOCRAreaView::languageCodeKey, true);
    ZQExtractTextController unknown;
    EXPECT_TRUE(unknown.model->language.isEmpty()) << "a code the list lacks leaves automatic detection";
    EXPECT_TRUE(unknown.model->languageStringKey.isEmpty());

    ZQDataManager::shared().udSetValue("fr-FR", ZQOCRAreaView::languageCodeKey, true);
    ZQExtractTextController panel;
    EXPECT_EQ(panel.kind(), ZQRightPanelKind::extractText);
    EXPECT_EQ(panel.model->language, "fr-FR");
    // The store holds just the code; the name is found again through the language list.
    EXPECT_EQ(panel.model->languageStringKey, "French");
    EXPECT_EQ(panel.model->showType, ZQOCRShowType::area);
    EXPECT_TRUE(panel.saveButton->properties()->isDisabled);

    panel.model->text = "Extracted";
    panel.areaView->reloadData();
    // Save follows the model's text, but changing the text does not notify the button, so it has
    // to be updated explicitly.
    panel.updateSaveButtonState();
    EXPECT_FALSE(panel.saveButton->properties()->isDisabled);
    panel.isDisable = true;  // a recognition runs
    // Setting isDisable does nothing visible by itself; this call applies it. Save is blocked here
    // although there is text, since a running recognition may still replace it.
    panel.reloadOnMainThread();
    EXPECT_TRUE(panel.saveButton->properties()->isDisabled);
    EXPECT_TRUE(panel.areaView->languageSelectButton->properties()->isDisabled);
    panel.isDisable = false;
    panel.reloadOnMainThread();
    EXPECT_FALSE(panel.areaView->languageSelectButton->properties()->isDisabled);

    std::shared_ptr<ZQOCRModel> saved;
    panel.doneAction = [&](ZQExtractTextController*, const std::shared_ptr<ZQOCRModel>& model) { saved = model; };
    click(panel.saveButton);
    // Compares pointers: the owner receives the panel's own model, not a copy, so later changes in
    // the panel show through it.
    ASSERT_EQ(saved, panel.model);
    // Both refreshes run before the texts are checked, so a refresh that dropped or replaced a
    // caption would be noticed.
    panel.updateUILanguage();
    panel.updateUIThemeColor();
    EXPECT_EQ(panel.saveButton->properties()->buttonText.value_or(""), "Save as TXT");
    EXPECT_EQ(panel.description(), "Highlight the content you want to extract in the document.");
    EXPECT_TRUE(panel.despLabel->text().contains("Highlight the content"));
    FixtureFolder folder;
    const QString file = qpath(folder.file("area.txt"));
    ASSERT_TRUE(ZQExtractTextController::writeText("Extracted äöü", file));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Reads raw bytes and decodes them as UTF-8. The umlauts take two bytes each in UTF-8, so a
    // file in a one-byte encoding would not compare equal.
    EXPECT_EQ(QString::fromUtf8(written.readAll()), "Extracted äöü");

    // The owner hears of a new language before the view is refreshed.
    QStringList order;
    // Records the selected row at the moment of the call, not afterwards, so the entry shows what
    // the owner can already rely on.
    panel.languageChangeAction = [&](ZQExtractTextController*, const std::shared_ptr<ZQOCRModel>& model) {
        order << "owner " + model->language + " " + QString::number(panel.areaView->selectIndex);
    };
    panel.areaView->chooseLanguageRow(33);
    // Both the code and the index are new by the time the owner is told, and the single entry
    // shows that one choice makes one call.
    EXPECT_EQ(order, QStringList({"owner it-IT 33"}));
}

// Collects what the batch panel would hand to its owner: started batches in runs, messages in
// alerts. Components are installed before each test, so a test about missing ones has to remove
// them itself.
class BatchOCRViewTest : public ::testing::Test {
protected:
    // Two clicks; waits for the run (the component check answers on a later pass), then a little
    // longer for a second one that must not come.
    void apply()
    {
        // Counted first, so a run left from an earlier apply() does not end the wait. A message
        // box ends it too, for the case where the panel asks instead of running.
        const size_t before = runs.size();
        panel.saveButtonClicked();
        panel.saveButtonClicked();
        waitUntil([&] { return runs.size() > before || visibleMessageBox(); }, 2000);
        spinFor(150);
    }
    ZQBatchOCRView panel;
    std::vector<std::shared_ptr<ZQOCRModel>> runs;
    void SetUp() override
    {
        installComponentsForTesting();
        panel.batchExport = [this](ZQBatchOCRView*, const std::shared_ptr<ZQOCRModel>& model) { runs.push_back(model); };
        // Messages go into a list, so a test can check that none was raised.
        panel.alert = [this](const QString& message) { alerts << message; };
    }
    void TearDown() override { installComponentsForTesting(false); }
    QStringList alerts;
};

TEST_F(BatchOCRViewTest, ApplyOffersMissingComponentsBeforeTheBatch)
{
    // Undoes part of SetUp: with the bundle folder gone, the component check made on Apply has to
    // fail.
    QDir(ZQResourceDownloadManager::pagemindBundlePath()).removeRecursively();
    panel.setFilesData({"/tmp/a.pdf"});
    panel.show();
    apply();
    EXPECT_TRUE(runs.empty());
    QMessageBox* prompt = visibleMessageBox();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->text(), "Please download the OCR component first");
    // Closes the prompt so that it does not stay open into the next test. Declining is expected to
    // raise no further message.
    prompt->reject();
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(BatchOCRViewTest, ApplyNeedsFilesAndALanguageOrAutomaticDetection)
{
    // Automatic detection is on from the start, so the missing files are the sole reason for the
    // disabled button here.
    EXPECT_TRUE(panel.applyButton->properties()->isDisabled) << "no files";
    panel.setFilesData({"/tmp/a.pdf"});
    EXPECT_TRUE(!panel.applyButton->properties()->isDisabled) << "automatic detection from the start";
    apply();
    // Stops the test on any other count, since the lines below index into runs.
    ASSERT_EQ(runs.size(), 1u) << "two clicks, one run";
    EXPECT_TRUE(runs[0]->isOpenAuto);
    // Automatic detection travels as isOpenAuto with an empty family list, so the receiver has to
    // look at the flag and not treat the empty list as a mistake.
    EXPECT_TRUE(runs[0]->languages.isEmpty());
    EXPECT_TRUE(runs[0]->saveAsPDF);
    EXPECT_EQ(runs[0]->saveType, ZQOCRSaveType::pdf);

    // Turns detection off. The list becomes usable, but with nothing chosen Apply is blocked even
    // though a file is present.
    click(panel.autoSwitch);
    EXPECT_TRUE(panel.applyButton->properties()->isDisabled);
    EXPECT_FALSE(panel.languageSelect->properties()->isDisabled);
    // Ticked in the list as the list reports it.
    for (const char* code : {"fr", "es", "japan"})
        for (const auto& item : panel.languageSelect->menuitemPropertys)
            if (item->identifier == code) {
                // The tick is set before the handler is called, so the handler finds the item in
                // its new state.
                item->itemSelected = true;
                panel.componentSelectDidSelectWithView(panel.languageSelect, item);
            }
    EXPECT_EQ(panel.languageCodes(), QStringList({"fr", "es", "japan"}));
    // The codes above keep the order of choosing, while the field shows the names in list order:
    // Japanese comes before Spanish although it was chosen last.
    EXPECT_EQ(panel.languageSelect->inputField->text(), "French - Français,Japanese - 日本語,Spanish - Español");
    EXPECT_TRUE(!panel.applyButton->properties()->isDisabled);
    apply();
    ASSERT_EQ(runs.size(), 2u);
    // French and Spanish share family 6 and Japanese is family 5, so three chosen languages become
    // two families, in the order first met.
    EXPECT_EQ(runs[1]->languages, QList<int64_t>({6, 5}));

    // While a batch runs, Cancel takes the place of Apply and the settings are locked. Cancel
    // itself has to stay clickable, which the next click proves.
    panel.setIsDisable(true);
    EXPECT_FALSE(panel.applyButton->isVisibleTo(&panel));
    EXPECT_TRUE(panel.cancelButton->isVisibleTo(&panel));
    EXPECT_TRUE(panel.saveAsTxtRadio->properties()->isDisabled);
    EXPECT_TRUE(panel.languageSelect->properties()->isDisabled);
    int cancels = 0;
    panel.cancelAction = [&](ZQBatchOCRView*) { ++cancels; };
    click(panel.cancelButton);
    EXPECT_EQ(cancels, 1);
    panel.setIsDisable(false);
    EXPECT_FALSE(panel.saveAsTxtRadio->properties()->isDisabled);
}

TEST_F(BatchOCRViewTest, SwitchingTheOutputClearsTheLanguages)
{
    panel.setFilesData({"/tmp/a.pdf", "/tmp/b.pdf"});
    click(panel.autoSwitch);
    // PDF output uses document-AI codes, hence "german"; the text output below knows the same
    // language as "de-DE".
    panel.setLanguageChosen("german", true);
    click(panel.saveAsTxtRadio);
    EXPECT_TRUE(ticked(panel.saveAsTxtRadio));
    EXPECT_FALSE(ticked(panel.saveAsPDFRadio));
    EXPECT_EQ(panel.languageSelect->properties()->type, ComponentSelectType::single);
    // A choice made for one output is not carried to the other. With detection off and nothing
    // chosen, Apply is blocked again.
    EXPECT_TRUE(panel.languageCodes().isEmpty());
    EXPECT_TRUE(panel.applyButton->properties()->isDisabled);
    EXPECT_FALSE(panel.onlyScanPageCheckBox->isVisibleTo(&panel));
    // One language for text output: a second choice replaces the first.
    panel.setLanguageChosen("de-DE", true);
    panel.setLanguageChosen("japan", true);
    EXPECT_EQ(panel.languageCodes(), QStringList({"japan"}));
    apply();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->language, "japan");
    // The family of "japan". Text output sends one code with its family and name, where PDF output
    // sends a list of families.
    EXPECT_EQ(runs[0]->languageType, 5);
    EXPECT_EQ(runs[0]->languageStringKey, "Japanese");

    // Automatic detection with text output: the empty code, family 16, no name.
    panel.setLanguageChosen("japan", false);
    // The second click on the switch in this test, so detection is on again. The language was
    // unticked first, leaving nothing chosen.
    click(panel.autoSwitch);
    apply();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[1]->language.isEmpty());
    EXPECT_EQ(runs[1]->languageType, 16);
    EXPECT_TRUE(runs[1]->languageStringKey.isEmpty());

    click(panel.saveAsPDFRadio);
    EXPECT_EQ(panel.model->saveType, ZQOCRSaveType::pdf);
    // The scanned-pages option belongs to PDF output, so it was hidden for text and returns here.
    EXPECT_TRUE(panel.onlyScanPageCheckBox->isVisibleTo(&panel));
}

TEST_F(BatchOCRViewTest, TheReportButtonOpensTheFeedbackWindowWithTheListedFiles)
{
    FixtureFolder folder;
    QStringList listed;
    // Deliberately not in alphabetical order: had the feedback window sorted its files, "a.pdf"
    // would come first and the comparison below would fail.
    for (const char* name : {"b.pdf", "a.pdf", "scan.png"}) {
        folder.writeFile(name, "listed");
        listed << qpath(folder.file(name));
    }
    panel.setFilesData(listed);
    panel.show();
    // The button gets its real size once the panel is on screen, and the size check below depends
    // on that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    ASSERT_TRUE(panel.reportButton->isVisible());
    ASSERT_FALSE(panel.reportButton->contendButton->size().isEmpty());
    EXPECT_TRUE(panel.reportButton->properties()->onlyIcon);
    EXPECT_TRUE(panel.reportButton->properties()->icon.has_value()) << "the report icon is in the resources";
    click(panel.reportButton);
    ZQUserFeekbackWindowController& feedback = ZQUserFeekbackWindowController::shared();
    EXPECT_TRUE(feedback.window()->isVisible());
    EXPECT_EQ(feedback.typeString, "Propose a New Feature");
    EXPECT_EQ(feedback.filePaths(), listed) << "in the list's order";
    // The feedback window is shared and outlives this test, so it is hidden here rather than left
    // open for the tests that follow.
    feedback.window()->hide();
}

}  // namespace
}  // namespace orlo::test
