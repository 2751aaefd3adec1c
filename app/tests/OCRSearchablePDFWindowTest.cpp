/*
 * Drives the searchable-PDF settings sheet through clicks and its own select-handler methods, then
 * compares the model, the controls, the stored settings and the callbacks with what each choice
 * should give. The fixture clears the stored choices and installs component records before a test.
 * Its open() builds a sheet whose alert, callback and dismiss hooks write to fixture fields, and
 * start() presses on and waits for one of the possible answers. Tests that need a stored choice
 * write it before open(), because the sheet takes its starting state from the store.
 */
#include "OCRTestSupport.h"

#include "ocr/engine/ZQOCRLanguages.h"
#include "ocr/panels/ZQOCRSettingView.h"
#include "ocr/panels/ZQOCRSettingWindowController.h"
#include "ocr/panels/ZQSearchablePDFController.h"

#include "shell/ZQDataManager.h"

#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "controls/ComponentSwitch.h"
#include "selects/ComponentSelect.h"
#include "theme/ComponentLibrary.h"

#include <QTest>

namespace orlo::test {
namespace {

// The language list's entry of the code ticked or not, and reported as the list reports a click.
void setLanguage(ZQSearchablePDFController& window, const QString& code, bool chosen)
{
    // An item already in the wanted state is skipped, so nothing is reported for it, and a code
    // missing from the list does nothing. While a search narrows the list, only the entries found
    // can be reached.
    for (const auto& item : window.languageItems())
        if (item->identifier == code && item->itemSelected != chosen) {
            // The tick is changed before the report, so the controller already sees the new state
            // when it handles the selection.
            item->itemSelected = chosen;
            window.componentSelectDidSelectWithView(window.languageSelect, item);
        }
}

// Hands a search text straight to the controller's search handler, without typing into a field.
void search(ZQSearchablePDFController& window, const QString& text)
{
    // The text is the eleventh argument; the others are only there to complete the property
    // object.
    auto field = std::make_shared<ComponentInputProperty>(ComponentSize::s, ComponentState::normal, false, QString(), false,
                                                          false, false, false, std::nullopt, std::nullopt, text,
                                                          ComponentTextAlignment::natural, true, std::nullopt, std::nullopt,
                                                          false);
    window.componentSelectSearchInputDidChangedWithView(window.languageSelect, field);
}

// Picks a page-range entry by its position in the menu: 0 is the current page, 2 odd pages, 3 even
// pages and 4 a custom range. `typed` matters to the custom entry; the others are given an empty
// string.
void chooseRange(ZQSearchablePDFController& window, int index, const QString& typed)
{
    // The selection comes first, so that `typed` replaces whatever selecting the entry put into
    // the field. Field and property are both set, so that they agree whichever one the controller
    // reads.
    window.componentSelectDidSelectWithView(window.pageRangeSelect, window.pageRangeSelect->menuitemPropertys.at(index));
    window.pageRangeSelect->inputField->setText(typed);
    window.pageRangeSelect->properties()->text = typed;
}

// Keeps what the sheet reported in fields that grow over a test, so a test that opens several
// sheets has to clear them between runs.
class SearchablePDFWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without this a choice stored by an earlier test would decide how the next sheet opens;
        // TearDown leaves these keys alone.
        for (const char* key : {"searchablePDFAuto", "searchablePDFSaveAs", "searchablePDFLanguageCodes"})
            orlo::SettingsStore::standard().remove(QString::fromLatin1(key));
        // With the records in place and the network reported offline, the component check in
        // start() answers from the records.
        installComponentsForTesting();
    }
    void TearDown() override { installComponentsForTesting(false); }
    // Opens a sheet on a document of `pageCount` pages. Model, page count and hooks are set before
    // view() is first asked for, so they are in place when the controls are. The hooks capture the
    // fixture, so the sheet must not outlive the test.
    std::unique_ptr<ZQSearchablePDFController> open(int64_t pageCount = 5)
    {
        auto window = std::make_unique<ZQSearchablePDFController>();
        window->model = ZQSearchablePDFController::openerModel("/tmp/scan.pdf");
        window->pageCount = pageCount;
        window->alert = [this](const QString& message) { alerts << message; };
        window->callback = [this](std::shared_ptr<ZQOCRModel> model) { handedOver.push_back(model); };
        window->dismiss = [this] { ++dismissed; };
        window->view();
        return window;
    }
    // Calls okAction() directly, so neither a disabled button nor its handling of quick presses
    // plays a part. A timeout is not reported here; it shows in the caller's expectations.
    void start(ZQSearchablePDFController& window)
    {
        // Counts from before the press, so that an alert or hand-over left from an earlier step
        // does not end the wait at once.
        const size_t before = handedOver.size();
        const qsizetype alerted = alerts.size();
        window.okAction();
        // The component check answers on a later pass of the event loop.
        waitUntil([&] { return handedOver.size() > before || alerts.size() > alerted || visibleMessageBox(); }, 2000);
        // Goes on a little after the first answer, so that a second hand-over or a late alert
        // would still be counted.
        spinFor(150);
    }

    QStringList alerts;
    std::vector<std::shared_ptr<ZQOCRModel>> handedOver;
    int dismissed = 0;
};

TEST_F(SearchablePDFWindowTest, StoredChoicesAreReadByTheirRules)
{
    EXPECT_TRUE(ZQSearchablePDFController::storedAutoDetection()) << "missing reads as on";
    struct Case {
        QVariant stored;
        bool read;
    };
    // Only "1" reads as on; another non-empty text such as "yes" is off, not on.
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"yes", false}}) {
        ZQDataManager::shared().udSetValue(c.stored, "searchablePDFSaveAs", true);
        EXPECT_EQ(ZQSearchablePDFController::storedSaveAsNewFile(), c.read) << c.stored.toString().toStdString();
    }
    ZQDataManager::shared().udSetValue(QStringList{"fr-FR", "ja"}, "searchablePDFLanguageCodes", true);
    EXPECT_EQ(ZQSearchablePDFController::storedLanguageCodes(), QStringList({"fr-FR", "ja"}));
    // One entry that is no string discards the whole list: "fr-FR" is not kept on its own.
    ZQDataManager::shared().udSetValue(QVariantList{"fr-FR", 3}, "searchablePDFLanguageCodes", true);
    EXPECT_TRUE(ZQSearchablePDFController::storedLanguageCodes().isEmpty());
    const auto model = ZQSearchablePDFController::openerModel("/tmp/a.pdf");
    EXPECT_EQ(model->ocrType, 2);
    EXPECT_EQ(model->languageType, 16);
    EXPECT_EQ(model->fileUrl, QUrl::fromLocalFile("/tmp/a.pdf"));
}

TEST_F(SearchablePDFWindowTest, StartNeedsALanguageUnlessDetectionIsAutomatic)
{
    // Detection has to be off for the language choice to count, and no language is stored, so the
    // sheet opens with Start disabled.
    ZQDataManager::shared().udSetValue("0", "searchablePDFAuto", true);
    auto window = open();
    EXPECT_FALSE(window->autoSwitch->properties()->open);
    EXPECT_TRUE(window->okButton->properties()->isDisabled);
    setLanguage(*window, "fr", true);
    EXPECT_FALSE(window->okButton->properties()->isDisabled);
    setLanguage(*window, "german", true);  // the same script family
    // French and German share the value 6, which is held once. Unticking French must therefore
    // leave 6 in place while German is still chosen; only when German goes too is Start disabled
    // again.
    EXPECT_EQ(window->model->languages, QList<int64_t>({6}));
    EXPECT_EQ(window->languageSelectText(), "French,German");
    setLanguage(*window, "fr", false);
    EXPECT_EQ(window->model->languages, QList<int64_t>({6}));
    EXPECT_FALSE(window->okButton->properties()->isDisabled);
    setLanguage(*window, "german", false);
    EXPECT_TRUE(window->okButton->properties()->isDisabled);

    // Switching detection on keeps the chosen codes for later and clears the choice.
    setLanguage(*window, "japan", true);
    // The choice is written to the store as it is cleared from the sheet: "japan" is in the stored
    // codes while selectedLanguageCodes() is empty. The second click reads it back from there.
    click(window->autoSwitch);
    EXPECT_TRUE(window->autoSwitch->properties()->open);
    EXPECT_FALSE(window->okButton->properties()->isDisabled);
    EXPECT_TRUE(window->languageSelect->properties()->isDisabled);
    EXPECT_TRUE(std::none_of(window->languageItems().begin(), window->languageItems().end(),
                             [](const auto& item) { return item->itemSelected; }));
    EXPECT_TRUE(window->selectedLanguageCodes().isEmpty());
    EXPECT_EQ(window->model->languageType, 16);
    EXPECT_EQ(ZQSearchablePDFController::storedLanguageCodes(), QStringList({"japan"}));
    EXPECT_EQ(orlo::SettingsStore::standard().stringForKey("searchablePDFAuto"), "1");
    click(window->autoSwitch);
    EXPECT_EQ(window->selectedLanguageCodes(), QStringList({"japan"}));
    EXPECT_FALSE(window->languageSelect->properties()->isDisabled);
    // The field shows the language's display name, not its code "japan".
    EXPECT_EQ(window->languageSelect->inputField->text(), "Japanese");
}

TEST_F(SearchablePDFWindowTest, TextOutputSavesAsANewFile)
{
    // Starts from off, so that the tick seen below can only come from choosing text output.
    ZQDataManager::shared().udSetValue("0", "searchablePDFSaveAs", true);
    auto window = open();
    EXPECT_FALSE(ticked(window->saveAsCheckBox));
    EXPECT_TRUE(ticked(window->saveAsPDFRadio));
    click(window->saveAsTxtRadio);
    EXPECT_EQ(window->model->saveType, ZQOCRSaveType::txt);
    EXPECT_TRUE(ticked(window->saveAsTxtRadio));
    EXPECT_FALSE(ticked(window->saveAsPDFRadio));
    EXPECT_TRUE(ticked(window->saveAsCheckBox));
    EXPECT_TRUE(window->saveAsCheckBox->properties()->isDisabled);
    // This flag follows the save-as-new-file box, not the format: it is true here although
    // saveType is txt.
    EXPECT_TRUE(window->model->saveAsPDF);
    EXPECT_EQ(orlo::SettingsStore::standard().stringForKey("searchablePDFSaveAs"), "1");
    click(window->saveAsCheckBox);  // disabled: stays ticked
    EXPECT_TRUE(ticked(window->saveAsCheckBox));
    // Going back to PDF frees the box but does not bring back the earlier "0": the tick forced by
    // text output was stored as "1" and stays until it is clicked away.
    click(window->saveAsPDFRadio);
    EXPECT_EQ(window->model->saveType, ZQOCRSaveType::pdf);
    EXPECT_FALSE(window->saveAsCheckBox->properties()->isDisabled);
    EXPECT_TRUE(ticked(window->saveAsCheckBox));
    click(window->saveAsCheckBox);
    EXPECT_FALSE(window->model->saveAsPDF);
    EXPECT_EQ(orlo::SettingsStore::standard().stringForKey("searchablePDFSaveAs"), "0");
    EXPECT_TRUE(window->model->onlyScanedPage);
    click(window->onlyScanPageCheckBox);
    EXPECT_FALSE(window->model->onlyScanedPage);
}

TEST_F(SearchablePDFWindowTest, StartChecksThePageRangeAndHandsTheModelOverOnce)
{
    struct Case {
        int64_t pageCount;
        int rangeIndex;
        QString text;
        bool accepted;
    };
    // Index 4 takes its pages from the text: with 5 pages "1,3-4" names 1, 3 and 4 and passes,
    // while "9" names no page of the document.
    const Case cases[] = {
        {1, 3, "", false},      // even pages of a one-page document
        {1, 2, "", true},       // odd pages of it
        {5, 4, "", false},      // a custom range left empty
        {5, 4, "9", false},     // past the end
        {5, 4, "1,3-4", true},
        {5, 0, "", true},       // the current page
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the records of the previous case are emptied first.
        alerts.clear();
        handedOver.clear();
        dismissed = 0;
        auto window = open(c.pageCount);
        chooseRange(*window, c.rangeIndex, c.text);
        start(*window);
        EXPECT_EQ(handedOver.size(), c.accepted ? 1u : 0u) << c.rangeIndex << " " << c.text.toStdString();
        EXPECT_EQ(alerts, c.accepted ? QStringList() : QStringList({"Invalid page range"})) << c.text.toStdString();
        // A refused range leaves the sheet open for correction; only a hand-over dismisses it.
        EXPECT_EQ(dismissed, c.accepted ? 1 : 0);
        if (c.accepted && c.rangeIndex == 4) {
            EXPECT_EQ(handedOver.front()->pageRangeString, c.text);
        }
    }
    // Three presses within 0.3 s: one run.
    handedOver.clear();
    // These presses go through the button itself, unlike start(), because its handling of repeated
    // presses is what is tested.
    auto window = open();
    for (int i = 0; i < 3; ++i)
        click(window->okButton);
    waitUntil([&] { return !handedOver.empty(); }, 2000);
    // The wait above ends with the first hand-over; this gives a second one time to arrive before
    // the count.
    spinFor(150);
    EXPECT_EQ(handedOver.size(), 1u);
}

TEST_F(SearchablePDFWindowTest, StartOffersAMissingComponentBeforeTheRun)
{
    // Takes away the installed folder but clears no download record, so a record alone must not
    // count as installed.
    QDir(ZQResourceDownloadManager::layoutBundlePath()).removeRecursively();
    auto window = open();
    window->view()->show();
    // Ends on the visible message box. The prompt must not block, since the test goes on while it
    // is still up.
    start(*window);
    EXPECT_TRUE(handedOver.empty());
    EXPECT_EQ(dismissed, 0);
    QMessageBox* prompt = visibleMessageBox();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->text(), "Please download the conversion component first");
    prompt->reject();

    // A list that cannot be read: the network alert, and the sheet stays.
    window->componentCheckFinished({}, true);
    // The whole list is compared, so this also shows that the missing component raised the prompt
    // and no alert.
    EXPECT_EQ(alerts, QStringList{"Please check your network connection and try again."});
    EXPECT_TRUE(handedOver.empty());
}

TEST_F(SearchablePDFWindowTest, ACustomRangeIsCheckedWhenItsTextIsDone)
{
    auto window = open(5);
    EXPECT_EQ(window->pageRangeSelect->inputField->text(), "All Pages");
    EXPECT_EQ(window->pageRangeSelect->menuitemPropertys.size(), 5);
    chooseRange(*window, 4, "2-4");
    EXPECT_EQ(window->model->pageRangeType, ZQPageRange::custom);
    EXPECT_TRUE(window->pageRangeSelect->properties()->creatable);
    EXPECT_EQ(window->pageRangeSelect->properties()->placeholder.value_or(""), "e.g. 1,3-5,10");
    // The typed text reaches pageRangeString once editing ends, after it has been checked against
    // the page count.
    window->componentSelectTextDidEndEditing(window->pageRangeSelect);
    EXPECT_EQ(window->model->pageRangeString, "2-4");
    // Pages count from 1, so "0" names none.
    chooseRange(*window, 4, "0");
    window->componentSelectTextDidEndEditing(window->pageRangeSelect);
    EXPECT_EQ(alerts, QStringList({"Invalid page range"}));
    EXPECT_EQ(window->model->pageRangeString, "2-4") << "a range naming no page changes nothing";
    // Leaving the custom entry also makes the field no longer editable as free text.
    chooseRange(*window, 3, "");
    EXPECT_EQ(window->model->pageRangeType, ZQPageRange::evenPages);
    EXPECT_FALSE(window->pageRangeSelect->properties()->creatable);
}

TEST_F(SearchablePDFWindowTest, CancelKeepsTheLanguagesAndCallsNothing)
{
    ZQDataManager::shared().udSetValue("0", "searchablePDFAuto", true);
    auto window = open();
    setLanguage(*window, "it", true);
    click(window->cancelButton);
    EXPECT_TRUE(handedOver.empty());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(ZQSearchablePDFController::storedLanguageCodes(), QStringList({"it"}));
    // A second sheet reads the stored code and fills the model's languages from it, without a
    // click in the list.
    auto again = open();
    EXPECT_EQ(again->selectedLanguageCodes(), QStringList({"it"}));
    EXPECT_EQ(again->model->languages, QList<int64_t>({6}));
}

TEST_F(SearchablePDFWindowTest, TheSearchNarrowsTheLanguageList)
{
    auto window = open();
    const qsizetype all = window->languageItems().size();
    EXPECT_EQ(all, ZQOCRLanguages::convertOCRSupportLanguages().size());
    EXPECT_EQ(window->searchRow()->type, MenuItemType::search);
    // Detection is on by default, as SetUp removed its key; this turns it off so that a language
    // can be chosen.
    click(window->autoSwitch);
    setLanguage(*window, "chinese_cht", true);
    // Upper case finds the same entries as lower case: two of them, of which only the second was
    // chosen.
    search(*window, "CHIN");
    ASSERT_EQ(window->languageItems().size(), 2);
    EXPECT_FALSE(window->languageItems().at(0)->itemSelected);
    EXPECT_TRUE(window->languageItems().at(1)->itemSelected) << "a chosen language stays ticked in the search";
    search(*window, "");
    EXPECT_EQ(window->languageItems().size(), all);
    search(*window, "chin");
    window->componentSelectDidGroupViewDismissWithView(window->languageSelect);
    EXPECT_EQ(window->languageItems().size(), all) << "closing the list brings the whole list back";
}

// A change of language or look runs again over the controls that are there.
TEST_F(SearchablePDFWindowTest, LanguageAndLookReloadKeepTheChoices)
{
    ZQDataManager::shared().udSetValue("0", "searchablePDFAuto", true);
    auto window = open();
    setLanguage(*window, "fr", true);
    chooseRange(*window, 4, "1,3");
    // Called directly in place of a real change of language or theme. The custom text "1,3" must
    // survive, although the range menu's own labels are translated again.
    window->updateUILanguage();
    window->updateUIThemeColor();
    EXPECT_EQ(window->titleLabel->text(), "Convert to editable PDF (OCR)");
    EXPECT_EQ(window->okButton->properties()->buttonText.value_or(""), "Start processing");
    EXPECT_EQ(window->onlyScanPageCheckBox->properties()->text.value_or(""), "Only Scanned Pages");
    EXPECT_EQ(window->selectedLanguageCodes(), QStringList({"fr"}));
    EXPECT_EQ(window->languageSelect->inputField->text(), "French");
    EXPECT_EQ(window->pageRangeSelect->properties()->text.value_or(""), "1,3");
    ComponentLibrary* theme = ComponentLibrary::shared();
    // Compared with the theme's current value for the key instead of a fixed colour, so the check
    // holds in whichever look is active.
    EXPECT_EQ(window->titleLabel->palette().color(QPalette::WindowText), theme->getComponentColorFromKey("colorText/1"));
    EXPECT_EQ(window->autoLabel->palette().color(QPalette::WindowText),
              theme->getComponentColorFromKey("comp-form/colorText-label"));
}

// The settings window loads its view and hands Start and Cancel to its owner; it closes nothing.
TEST_F(SearchablePDFWindowTest, TheSettingsWindowHandsItsActionsToItsOwner)
{
    auto* view = new ZQOCRSettingView(ZQSearchablePDFController::openerModel("/tmp/scan.pdf"), 3);
    ZQOCRSettingWindowController window(view);
    QList<std::shared_ptr<ZQOCRModel>> started;
    int cancelled = 0;
    window.OCRAction = [&](ZQOCRSettingWindowController* sender, std::shared_ptr<ZQOCRModel> model) {
        EXPECT_EQ(sender, &window);
        started << model;
    };
    window.cancelAction = [&](ZQOCRSettingWindowController* sender) {
        EXPECT_EQ(sender, &window);
        ++cancelled;
    };
    // The view was created without a parent; being inside the window's widget tree, it is deleted
    // with it under Qt's ownership rules.
    ASSERT_TRUE(window.window()->isAncestorOf(view));
    EXPECT_EQ(window.window()->windowTitle(), "Convert to editable PDF (OCR)");
    ZQSearchablePDFController* settings = view->settingController();
    // Sends alerts to the fixture, so that a refused start ends the wait below and its message
    // appears in the failure text.
    settings->alert = [this](const QString& message) { alerts << message; };
    click(settings->cancelButton);
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(started.isEmpty());

    // Works on the same sheet after Cancel, which only told the owner. No language is needed, as
    // detection is on by default.
    settings->okAction();
    waitUntil([&] { return !started.isEmpty() || !alerts.isEmpty(); }, 2000);
    ASSERT_EQ(started.size(), 1) << alerts.join(", ").toStdString();
    // The owner receives the sheet's own model object, not a copy.
    EXPECT_EQ(started.first(), settings->model);
    EXPECT_EQ(cancelled, 1);  // a hand-over is no cancel
    EXPECT_TRUE(window.isWindowLoaded());
}

}  // namespace
}  // namespace orlo::test
