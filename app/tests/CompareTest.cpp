/*
 * Runs the PDF compare from small generated files to the result windows. ZQCompareRun compares two
 * file entries, directly or started by the window, and its outcome feeds a manager that the views
 * show and the save sheet writes. Settings travel through the store: the sheets write them and
 * ZQCompareRequest::fromSettings reads them, so they must be stored before a request is built. The
 * two entries in ZQCompareFilesConfig::shared() are common to the sheets and the window, so the
 * fixture puts in fresh ones before each test. Alerts go to scripted prompts and are checked as
 * text.
 */
#include "DocumentTestSupport.h"

#include "compare/TPDFCompareContent.h"
#include "compare/TPDFCompareResults.h"
#include "compare/ZQCompareContentView.h"
#include "compare/ZQCompareFilesConfig.h"
#include "compare/ZQCompareManager.h"
#include "compare/ZQCompareOverlayView.h"
#include "compare/ZQCompareRun.h"
#include "compare/ZQCompareSaveWindow.h"
#include "compare/ZQCompareSettingView.h"
#include "compare/ZQCompareThumbView.h"
#include "compare/ZQCompareView.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "compare/ZQCompareWindowController.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "platform/DocumentController.h"
#include "platform/SettingsStore.h"
#include "support/FixtureFolder.h"
#include "view/TPDFScrollView.h"
#include "view/TPDFView.h"
#include "widgets/ZQBlankView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include "toolbar/ZQPDFToolbarManager.h"

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using orlo::test::runTool;

namespace {

QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// One page per line of words, at the same place on each page.
std::filesystem::path textPages(const FixtureFolder& folder, const std::string& name, const std::vector<std::string>& lines)
{
    // The words always start at x 30, y 300, so two files differ only in their text. A line goes
    // into the PDF string as it is, so it must not hold unbalanced brackets or a backslash.
    std::vector<std::string> pages;
    for (const std::string& line : lines)
        pages.push_back("%%MediaBox 0 0 300 400\n%%Font Helv Helvetica\nBT /Helv 12 Tf 30 300 Td (" + line + ") Tj ET\n");
    return folder.makePdfFromPages(name, pages);
}

// Stroked shapes only: a box and a line, the line's end given.
std::filesystem::path drawing(const FixtureFolder& folder, const std::string& name, int lineEnd)
{
    // The box runs from 20 to 180 both ways and the line starts at its left side, at y 100. Two
    // drawings made here therefore differ only in where that line ends.
    return folder.makePdfFromPages(name, {"%%MediaBox 0 0 200 200\n0 0 0 RG 4 w 20 20 160 160 re S 20 100 m " +
                                              std::to_string(lineEnd) + " 100 l S\n"});
}

// The overlay compare of two files, with the settings stored now.
ZQCompareOutcome overlayOf(const std::filesystem::path& oldFile, const std::filesystem::path& newFile)
{
    // run() hands back the finished outcome, so the local entries and the cancel flag live as long
    // as the compare needs them. Nothing raises the flag and progress is ignored.
    ZQNFileAttribute oldEntry, newEntry;
    oldEntry.setFilePath(qpath(oldFile));
    newEntry.setFilePath(qpath(newFile));
    std::atomic<bool> cancel{false};
    return ZQCompareRun::run(ZQCompareRequest::fromSettings(ZQCompareFilesType::coverting, oldEntry, newEntry), cancel,
                             [](double) {});
}

// Events are run while waiting, because timers and the window's completion need them. The
// condition is asked once more after the time is up, so a success in the last round still counts.
bool waitFor(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Reads the flag in the button's own properties; the window enables the button only while it has
// two files and no run is going on.
bool doneEnabled(const ZQCompareWindowController& window)
{
    return !window.compareView()->doneButton->properties()->isDisabled;
}

class CompareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Scripted prompts collect the alerts in a list, so a test can read them and no dialog
        // waits for an answer.
        prompts = std::make_shared<doctest::ScriptedPrompts>();
        orlo::DocumentController::shared().setPrompts(prompts);
        // A value left by another test would change what is compared or how. Only these keys are
        // removed: a test that depends on another one, such as the old fill opacity, has to remove
        // it itself.
        for (const QString& key : {ZQCompareFilesConfig::kCompareTextKey, ZQCompareFilesConfig::kCompareImageKey,
                                   ZQCompareFilesConfig::kOldRecentKey, ZQCompareFilesConfig::kNewRecentKey,
                                   ZQCompareFilesConfig::kOldStrokeColorKey, ZQCompareFilesConfig::kNewStrokeColorKey,
                                   ZQCompareFilesConfig::kBlendModeKey, ZQCompareFilesConfig::kNewFillOpacityKey,
                                   ZQCompareSaveWindow::kSavedOutputKey})
            orlo::SettingsStore::standard().remove(key);
        ZQCompareFilesConfig::shared().fileOldAttribute = std::make_shared<ZQNFileAttribute>();
        ZQCompareFilesConfig::shared().fileNewAttribute = std::make_shared<ZQNFileAttribute>();
    }
    // The document controller is shared and would otherwise keep the prompts of a test that is
    // over.
    void TearDown() override { orlo::DocumentController::shared().setPrompts(nullptr); }

    QStringList alertTexts() const
    {
        QStringList texts;
        for (const orlo::AlertRequest& alert : prompts->alerts)
            texts << alert.message;
        return texts;
    }

    // The contract pair: a word replaced on page 1, one deleted on page 2, one inserted on page 3,
    // and a fourth page only in the new version.
    void makeContract()
    {
        oldFile = textPages(folder, "contract3.pdf",
                            {"the buyer pays the price", "delivery within thirty days", "the seller keeps the goods"});
        newFile = textPages(folder, "contract4.pdf",
                            {"the buyer pays the fee", "delivery within days", "the seller keeps all the goods",
                             "a new closing clause"});
    }

    // Nothing is stored for "Compare text" and "Compare image" after SetUp, which counts as both,
    // so this is a full content compare with the default settings.
    ZQCompareOutcome compareContract()
    {
        makeContract();
        auto oldEntry = std::make_shared<ZQNFileAttribute>();
        oldEntry->setFilePath(qpath(oldFile));
        auto newEntry = std::make_shared<ZQNFileAttribute>();
        newEntry->setFilePath(qpath(newFile));
        const ZQCompareRequest request =
            ZQCompareRequest::fromSettings(ZQCompareFilesType::content, *oldEntry, *newEntry);
        std::atomic<bool> cancel{false};
        return ZQCompareRun::run(request, cancel, [](double) {});
    }

    FixtureFolder folder;
    std::filesystem::path oldFile, newFile;
    std::shared_ptr<doctest::ScriptedPrompts> prompts;
};

}  // namespace

TEST_F(CompareTest, StoredSettingsReadBackAndFallBack)
{
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    // Unset: the fixed values.
    EXPECT_EQ(ZQCompareFilesConfig::oldStrokeColor(), QColor(245, 40, 27));
    // The fallback of the new file's opacity is 1. The old file's is another one, 0.4, as the
    // Cancel case of the overlay sheet test shows.
    EXPECT_DOUBLE_EQ(ZQCompareFilesConfig::newFillOpacity(), 1);
    EXPECT_EQ(ZQCompareFilesConfig::blendMode(), 4);
    // A colour written by the app, and one written as a plain array of numbers, both read.
    ZQCompareFilesConfig::setStoredColor(ZQCompareFilesConfig::kOldStrokeColorKey, QColor(10, 20, 30));
    EXPECT_EQ(ZQCompareFilesConfig::oldStrokeColor(), QColor(10, 20, 30));
    // The numbers are shares from 0 to 1, so 1.0 in the middle becomes a green of 255.
    store.setValue(ZQCompareFilesConfig::kNewStrokeColorKey, QVariantList{0.0, 1.0, 0.0});
    EXPECT_EQ(ZQCompareFilesConfig::newStrokeColor(), QColor(0, 255, 0));
    // Text with blanks between the numbers is read as well, here with a fourth number after the
    // three colour shares.
    store.setValue(ZQCompareFilesConfig::kNewStrokeColorKey, QStringLiteral("0 0 1 1"));
    EXPECT_EQ(ZQCompareFilesConfig::newStrokeColor(), QColor(0, 0, 255));
    // Out of range or the wrong count: the fallback.
    store.setValue(ZQCompareFilesConfig::kNewStrokeColorKey, QVariantList{2.0, 0.0, 0.0});
    // One share of 2.0 discards the whole colour. Cutting it to 1.0 would give red instead of the
    // default.
    EXPECT_EQ(ZQCompareFilesConfig::newStrokeColor(), ZQCompareFilesConfig::defaultNewStrokeColor());

    struct Case {
        QVariant text, image;
        unsigned type;
    };
    // Text alone gives 0, images alone 1 and both 2. Neither one also gives 2, and so does an
    // empty store, so a compare never runs with nothing to look at.
    const Case cases[] = {{true, false, 0}, {false, true, 1}, {true, true, 2}, {false, false, 2}, {{}, {}, 2}};
    for (const Case& c : cases) {
        // Both keys go first, since an invalid QVariant in the table means that the key is not
        // written at all for that case.
        store.remove(ZQCompareFilesConfig::kCompareTextKey);
        store.remove(ZQCompareFilesConfig::kCompareImageKey);
        if (c.text.isValid())
            store.setValue(ZQCompareFilesConfig::kCompareTextKey, c.text);
        if (c.image.isValid())
            store.setValue(ZQCompareFilesConfig::kCompareImageKey, c.image);
        EXPECT_EQ(ZQCompareFilesConfig::contentCompareType(), c.type) << c.text.toString().toStdString();
    }

    // The overlay sheet stores what its controls hold; Reset brings the fixed values back.
    ZQCompareCoveringSettingView sheet;
    // Typing is imitated in two steps: the text is put into the field and the end of editing is
    // reported. The store changes only with the confirm call: 25 percent becomes 0.25.
    sheet.opacityNewTextField->properties()->text = QStringLiteral("25");
    sheet.opacityTextDidEndEditing(sheet.opacityNewTextField);
    sheet.confirmButtonAction();
    EXPECT_DOUBLE_EQ(ZQCompareFilesConfig::newFillOpacity(), 0.25);
    // Reset writes to the store at once, without a confirm after it.
    sheet.resetButtonAction();
    EXPECT_DOUBLE_EQ(ZQCompareFilesConfig::newFillOpacity(), 1);
    EXPECT_DOUBLE_EQ(ZQCompareFilesConfig::oldFillOpacity(), 1);
    EXPECT_EQ(ZQCompareFilesConfig::oldStrokeColor(), QColor(245, 40, 27));
}

// Each case edits a new sheet and then looks at the store, the two file entries and the sheet's
// own fields. Where an edit ends with Cancel, the sheet has gone back to what is stored, which
// stands for closing and reopening it.
TEST_F(CompareTest, OverlaySheetEditsReachTheStoreOnlyThroughOkAndReset)
{
    using Sheet = ZQCompareCoveringSettingView;
    const auto type = [](Sheet& sheet, ComponentInputNumber* field, const char* text) {
        field->properties()->text = QString::fromLatin1(text);
        sheet.opacityTextDidEndEditing(field);
    };
    const auto typeRange = [](Sheet& sheet, ComponentSelect* select, const char* range) {
        // Item 3 is the custom range. Choosing it empties the text so that a range can be typed,
        // which is why the text is checked before it is filled in.
        select->selectItemAtIndex(3, true);
        EXPECT_EQ(select->properties()->text, std::optional<QString>(QString()));
        select->properties()->text = QString::fromLatin1(range);
        sheet.componentSelectTextDidEndEditing(select);
    };
    // These references stay good over all cases because the loop below assigns new values to the
    // two entries and does not replace the objects.
    const ZQNFileAttribute& oldEntry = *ZQCompareFilesConfig::shared().fileOldAttribute;
    const ZQNFileAttribute& newEntry = *ZQCompareFilesConfig::shared().fileNewAttribute;
    struct Case {
        const char* name;
        std::function<void(Sheet&)> edit;
        std::function<void(Sheet&)> check;
    };
    const std::vector<Case> cases = {
        {"50 percent is stored as a half and shown whole",
         [&](Sheet& s) {
             type(s, s.opacityOldTextField, "50");
             s.confirmButtonAction();
         },
         [](Sheet& s) {
             EXPECT_DOUBLE_EQ(ZQCompareFilesConfig::oldFillOpacity(), 0.5);
             EXPECT_EQ(s.opacityOldTextField->properties()->text, "50");
         }},
        {"an emptied field stores 0",
         [&](Sheet& s) {
             // An empty field counts as 0 percent and not as unchanged; after the confirm the
             // field shows the 0 itself.
             type(s, s.opacityNewTextField, "");
             s.confirmButtonAction();
         },
         [](Sheet& s) {
             EXPECT_DOUBLE_EQ(ZQCompareFilesConfig::newFillOpacity(), 0);
             EXPECT_EQ(s.opacityNewTextField->properties()->text, "0");
         }},
        {"a third shows as 33",
         [](Sheet& s) {
             // Set directly in the sheet's working copy, as a share that whole percents cannot
             // give. 0.333 is 33.3 percent, shown as 33.
             s.tempConfig.oldFillOpacity = 0.333;
             s.reloadData();
         },
         [](Sheet& s) { EXPECT_EQ(s.opacityOldTextField->properties()->text, "33"); }},
        {"Hard Light is blend mode 8; the stored 4 shows Darken",
         [](Sheet& s) {
             // An item's position is not the stored number: the item at position 4 is stored as 8,
             // while a stored 4 selects Darken.
             EXPECT_EQ(s.modelSelectView->properties()->text, "Darken");
             s.modelSelectView->selectItemAtIndex(4, true);
             s.confirmButtonAction();
         },
         [](Sheet&) { EXPECT_EQ(ZQCompareFilesConfig::blendMode(), 8); }},
        {"a typed range for the new file leaves the old file on all pages",
         [&](Sheet& s) {
             // The range is confirmed for the new side only, so a mix-up of the two sides would
             // show in the old entry's bAllPage.
             typeRange(s, s.newFileRangeSelectView, "2-4");
             s.confirmButtonAction();
         },
         [&](Sheet&) {
             EXPECT_EQ(newEntry.pagesType, ZQNFileAttribute::custom);
             EXPECT_FALSE(newEntry.bAllPage);
             EXPECT_EQ(newEntry.pagesString, "2-4");
             EXPECT_TRUE(oldEntry.bAllPage);
         }},
        {"odd pages keep the range typed before",
         [&](Sheet& s) {
             // The typed text survives a change to odd pages. pagesType decides which pages are
             // meant, so the old "1,3" stays in the entry without being used.
             typeRange(s, s.oldFileRangeSelectView, "1,3");
             s.oldFileRangeSelectView->selectItemAtIndex(1, true);
             s.confirmButtonAction();
         },
         [&](Sheet&) {
             EXPECT_EQ(oldEntry.pagesType, ZQNFileAttribute::oddPage);
             EXPECT_EQ(oldEntry.pagesString, "1,3");
         }},
        {"a stored typed range reopens with the custom item and its text",
         [&](Sheet& s) {
             // Cancel after the confirm loads the sheet again from the stored state, so the check
             // sees what a reopened sheet shows.
             typeRange(s, s.oldFileRangeSelectView, "5-6");
             s.confirmButtonAction();
             s.cancelButtonAction();
         },
         [](Sheet& s) {
             EXPECT_EQ(s.oldFileRangeSelectView->indexOfSelect(), 3);
             EXPECT_EQ(s.oldFileRangeSelectView->properties()->text, "5-6");
             EXPECT_TRUE(s.oldFileRangeSelectView->properties()->creatable);
         }},
        {"the checked fill box stores no fill",
         [](Sheet& s) {
             // The mark is set by hand before the action is called, in the place of a real click
             // on the box.
             s.fillInButton->properties()->checkboxType = componentCheckboxType::selected;
             s.fillInButtonAction(s.fillInButton);
             s.confirmButtonAction();
         },
         [](Sheet&) { EXPECT_TRUE(ZQCompareFilesConfig::isNoFill()); }},
        {"Cancel throws edits away and shows the stored values",
         [&](Sheet& s) {
             type(s, s.opacityOldTextField, "20");
             // An alpha of 51 is 51/255, or 0.2. Both this opacity and the colour have to be gone
             // after Cancel.
             s.colorChange(0, QColor(0, 255, 0, 51));
             s.cancelButtonAction();
         },
         [](Sheet& s) {
             // With nothing stored the old fill opacity reads 0.4, shown as 40. Reset stores 1
             // instead, so an unset value and a reset one are not the same.
             EXPECT_DOUBLE_EQ(ZQCompareFilesConfig::oldFillOpacity(), 0.4);
             EXPECT_EQ(s.opacityOldTextField->properties()->text, "40");
             EXPECT_EQ(s.tempConfig.oldStrokeColor, QColor(245, 40, 27));
         }},
        {"a panel colour sets the stroke colour and its opacity",
         [](Sheet& s) {
             // The panel's colour is split in two for the store: an opaque green and an opacity of
             // 153/255, which is 0.6. The swatch shows both joined again.
             s.colorChange(1, QColor(0, 255, 0, 153));
             s.confirmButtonAction();
         },
         [](Sheet& s) {
             EXPECT_EQ(ZQCompareFilesConfig::newStrokeColor(), QColor(0, 255, 0));
             EXPECT_NEAR(ZQCompareFilesConfig::newStrokeOpacity(), 0.6, 0.01);
             EXPECT_EQ(s.swatch(1)->properties()->color, QColor(0, 255, 0, 153));
         }},
        {"Reset stores the defaults, and a Cancel after it keeps them",
         [&](Sheet& s) {
             type(s, s.opacityOldTextField, "20");
             s.modelSelectView->selectItemAtIndex(0, true);
             // Other values are stored first. If Reset changed only the sheet, the Cancel after it
             // would bring back the 20 percent and blend item 0.
             s.confirmButtonAction();
             s.resetButtonAction();
             s.cancelButtonAction();
         },
         [&](Sheet& s) {
             EXPECT_DOUBLE_EQ(ZQCompareFilesConfig::oldFillOpacity(), 1);
             EXPECT_EQ(ZQCompareFilesConfig::blendMode(), 4);
             EXPECT_EQ(s.opacityOldTextField->properties()->text, "100");
             EXPECT_EQ(s.modelSelectView->properties()->text, "Darken");
             EXPECT_TRUE(oldEntry.bAllPage);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& key : {ZQCompareFilesConfig::kOldFillOpacityKey, ZQCompareFilesConfig::kNewFillOpacityKey,
                                   ZQCompareFilesConfig::kBlendModeKey, ZQCompareFilesConfig::kNoFillKey,
                                   ZQCompareFilesConfig::kOldStrokeColorKey, ZQCompareFilesConfig::kNewStrokeColorKey,
                                   ZQCompareFilesConfig::kNewStrokeOpacityKey})
            orlo::SettingsStore::standard().remove(key);
        *ZQCompareFilesConfig::shared().fileOldAttribute = ZQNFileAttribute();
        *ZQCompareFilesConfig::shared().fileNewAttribute = ZQNFileAttribute();
        // The sheet is made only now, after the keys are removed and the entries are reset, so
        // each case starts from the defaults whatever the one before it stored.
        Sheet sheet;
        c.edit(sheet);
        c.check(sheet);
    }
}

TEST_F(CompareTest, ContentSheetColoursAreStoredOnOkOnly)
{
    ZQCompareContentSettingView sheet;
    // Position 0 is the replace colour and position 2, used below, the delete colour.
    // colorChange() takes the same positions.
    EXPECT_EQ(sheet.replaceColorItem, sheet.swatch(0));
    // A colour picked and cancelled stays out of the store and out of the reopened sheet.
    sheet.colorChange(0, QColor(10, 20, 30, 128));
    // Cancel has to undo the working copy too. If the picked colour stayed in tempConfig, the next
    // confirm would store it together with the delete colour.
    sheet.cancelButtonAction();
    EXPECT_EQ(ZQCompareFilesConfig::replaceColor(), ZQCompareFilesConfig::defaultReplaceColor());
    EXPECT_EQ(sheet.tempConfig.replaceColor, ZQCompareFilesConfig::defaultReplaceColor());
    sheet.colorChange(2, QColor(10, 20, 30, 128));
    sheet.confirmButtonAction();
    EXPECT_EQ(ZQCompareFilesConfig::deleteColor(), QColor(10, 20, 30));
    // The alpha of 128 is stored apart from the colour, as 128/255 or about 0.502, so the check
    // allows a small distance from 0.5.
    EXPECT_NEAR(ZQCompareFilesConfig::deleteOpacity(), 0.5, 0.01);
    sheet.resetButtonAction();
    EXPECT_EQ(ZQCompareFilesConfig::deleteColor(), ZQCompareFilesConfig::defaultDeleteColor());
    EXPECT_DOUBLE_EQ(ZQCompareFilesConfig::deleteOpacity(), 0.4);
}

TEST_F(CompareTest, RecentFilesPerSideSurviveARestartAndSkipDeletedFiles)
{
    const auto a = folder.makePdf("a.pdf");
    const auto b = folder.makePdf("b.pdf");
    // The false argument means the old side and true the new side, each with a list of its own.
    // New paths go to the front, so a and then b read back as b, a.
    ZQCompareFilesConfig::addRecentPath(qpath(a), false);
    ZQCompareFilesConfig::addRecentPath(qpath(b), false);
    ZQCompareFilesConfig::addRecentPath(qpath(a), false);  // already there: stays where it is
    ZQCompareFilesConfig::addRecentPath(qpath(b), true);
    EXPECT_EQ(ZQCompareFilesConfig::recentPaths(false), QStringList({qpath(b), qpath(a)}));
    EXPECT_EQ(ZQCompareFilesConfig::recentPaths(true), QStringList({qpath(b)}));
    // The values must be written to disk before the second store below opens the same file, or it
    // would not see them.
    ASSERT_TRUE(orlo::SettingsStore::standard().synchronize());
    // A second store on the same file is the next launch.
    orlo::SettingsStore next(orlo::SettingsStore::standard().fileName());
    EXPECT_EQ(next.value(ZQCompareFilesConfig::kOldRecentKey).toStringList(), QStringList({qpath(b), qpath(a)}));
    std::filesystem::remove(a);
    // Nothing was called to tidy the list: a file missing on disk is left out when the list is
    // read.
    EXPECT_EQ(ZQCompareFilesConfig::recentPaths(false), QStringList({qpath(b)}));

    ZQCompareWindowController window;
    QMenu* menu = window.recentMenu(false);
    // The signal is sent by hand, as if the menu were about to open, so that its entries are those
    // of this moment without a menu popping up.
    emit menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("b.pdf"));
}

TEST_F(CompareTest, PagesPairByPositionInTheTwoSelections)
{
    // Old pages 2 and 5 of five, new pages 1 to 3 of three.
    const auto pairs = ZQComparePagePairs({2, 5}, 5, {1, 2, 3}, 3);
    // The pairs hold page indexes counted from 0, so old page 2 with new page 1 is {1, 0}. The old
    // selection ends before the new one; its third index is 7, past the last index 4 of a five
    // page document, so the new page has no partner.
    const std::vector<std::pair<int, int>> expected{{1, 0}, {4, 1}, {7, 2}};
    EXPECT_EQ(pairs, expected);
}

TEST_F(CompareTest, ContentResultListsEveryDifferenceAndTakesBothPanesThere)
{
    const ZQCompareOutcome outcome = compareContract();
    ASSERT_EQ(outcome.status, ZQCompareOutcome::finished);
    ASSERT_EQ(outcome.results.size(), 4u);
    // The manager gets the comparer, the results and both documents of the same outcome, since the
    // results' page indexes and rectangles only make sense with those documents.
    auto manager = std::make_shared<ZQCompareManager>(outcome.content, outcome.results, outcome.oldDocument,
                                                      outcome.newDocument);
    ASSERT_EQ(manager->compareResultModels.size(), 4u);
    struct Expect {
        const char* title;
        int64_t replace, remove, insert;
    };
    // The fourth page has no old partner, so its title has a dash on the old side, and the whole
    // page counts as one insertion.
    const Expect expected[] = {{"Page 1 VS Page 1", 1, 0, 0},
                               {"Page 2 VS Page 2", 0, 1, 0},
                               {"Page 3 VS Page 3", 0, 0, 1},
                               {"- VS Page 4", 0, 0, 1}};
    for (size_t i = 0; i < 4; ++i) {
        const ZQCompareResultModel& model = manager->compareResultModels[i];
        EXPECT_EQ(model.pageTitle(), QString::fromLatin1(expected[i].title)) << i;
        EXPECT_EQ(model.results->replaceCount(), expected[i].replace) << i;
        EXPECT_EQ(model.results->deleteCount(), expected[i].remove) << i;
        EXPECT_EQ(model.results->insertCount(), expected[i].insert) << i;
    }
    EXPECT_EQ(ZQCompareManager::description(manager->compareResultModels[0].compareResults[0]), "Replace Text");
    EXPECT_EQ(ZQCompareManager::description(manager->compareResultModels[3].compareResults[0]), "Insert Page");

    ZQCompareContentView view(manager);
    view.resize(1200, 800);
    view.show();
    // The panes need their size and layout before they can scroll to a rectangle.
    QApplication::processEvents();
    QTreeWidget* list = view.differenceList();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Page 2 VS Page 2");
    EXPECT_EQ(list->topLevelItem(1)->child(0)->text(0), "Delete Text");

    // Each difference: both panes show its page with its rectangle in sight.
    for (int pair = 0; pair < 3; ++pair) {
        view.selectDifference(pair, 0);
        QApplication::processEvents();
        const TPDFCompareResult& result = manager->compareResultModels[size_t(pair)].compareResults[0].result;
        for (const bool isNew : {false, true}) {
            TPDFView* pane = isNew ? view.newPDFView() : view.oldPDFView();
            const int index = isNew ? result.newPageIndex : result.oldPageIndex;
            const QRectF bounds = isNew ? result.newBounds : result.oldBounds;
            EXPECT_EQ(pane->currentPageIndex(), index) << pair << isNew;
            // Marked in red where the difference is: a deletion in the old pane alone, an
            // insertion in the new pane alone, a replacement in both.
            const bool marked = isNew ? result.type != TPDFCompareResult::Delete : result.type != TPDFCompareResult::Insert;
            // A difference without a rectangle on one side has nothing to mark there, so a
            // highlight is expected only with bounds and only on the side that the kind of
            // difference concerns.
            EXPECT_EQ(pane->highlightedSelectionView() != nullptr, marked && !bounds.isNull()) << pair << isNew;
            if (bounds.isNull())
                continue;
            // The bounds are in page coordinates. They are converted to the pane's own and then
            // only have to overlap it, so a rectangle that is partly in sight is enough.
            const QRectF shown = pane->convertRectFromPage(bounds, pane->document()->pageAtIndex(uint64_t(index)));
            EXPECT_TRUE(QRectF(pane->rect()).intersects(shown)) << pair << isNew;
        }
    }
    // The inserted page: the new pane goes to page 4.
    view.selectDifference(3, 0);
    QApplication::processEvents();
    // Page 4 has index 3. The old pane is not checked, as its document ends at index 2.
    EXPECT_EQ(view.newPDFView()->currentPageIndex(), 3);

    // A thumbnail takes both panes (Scroll Sync on) to its page.
    view.setSyncScroll(true);
    view.showThumbnails(true);
    ASSERT_EQ(view.thumbnails()->rowCount(), 4);
    // The button of the new half is clicked, yet the old pane has to follow as well, because both
    // documents have a page with index 2.
    view.thumbnails()->item(2)->coverButton(true)->click();
    EXPECT_EQ(view.oldPDFView()->currentPageIndex(), 2);
    EXPECT_EQ(view.newPDFView()->currentPageIndex(), 2);
}

// With Scroll Sync on, a vertical scroll of one pane moves the other by the same distance through
// the ratio of their zooms; the follower's own movements are ignored until the leader has stood
// still 0.25 s; zoom is never mirrored; with Scroll Sync off nothing follows.
TEST_F(CompareTest, PanesMirrorScrollDistancesThroughTheirZoomRatio)
{
    const ZQCompareOutcome outcome = compareContract();
    ASSERT_EQ(outcome.status, ZQCompareOutcome::finished);
    ZQCompareContentView view(std::make_shared<ZQCompareManager>(outcome.content, outcome.results,
                                                                 outcome.oldDocument, outcome.newDocument));
    view.resize(1200, 800);
    view.show();
    QApplication::processEvents();
    // The two zooms are set apart so that the ratio is 2 one way and one half the other; with
    // equal zooms a swapped ratio would not show.
    view.oldPDFView()->setScaleFactor(2.0);
    view.newPDFView()->setScaleFactor(1.0);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(view.oldToNewPDFScale(), 2.0);
    EXPECT_DOUBLE_EQ(view.newPDFView()->scaleFactor(), 1.0);
    QScrollBar* oldBar = view.oldPDFView()->documentView()->verticalScrollBar();
    QScrollBar* newBar = view.newPDFView()->documentView()->verticalScrollBar();
    // The bars need room for the positions used below, up to 540 in the old pane. A bar stopped at
    // its end would give wrong distances.
    ASSERT_GT(oldBar->maximum(), 600);
    ASSERT_GT(newBar->maximum(), 300);
    // The wait is longer than the 0.25 seconds after which a pane stops leading, so that the next
    // scroll can come from either side.
    const auto settle = [] { QTest::qWait(350); };

    // Off (it starts on): the other pane stays.
    view.setSyncScroll(false);
    oldBar->setValue(100);
    newBar->setValue(50);
    settle();
    oldBar->setValue(300);
    EXPECT_EQ(newBar->value(), 50);

    view.setSyncScroll(true);
    settle();
    // An old scroll of 200 halved is 100, so the new pane goes from 50 to 150. A new scroll of 100
    // doubled is 200, so the old one goes from 300 to 500. An old scroll of -300 would take the
    // new pane to -100, which stops at 0.
    struct Case {
        const char* name;
        bool fromNew;
        int by;
        int expectedOther;
    };
    // The old pane at 300 and the new at 50 when each case begins.
    for (const Case& c : {Case{"old leads, halved", false, 200, 150}, Case{"new leads, doubled", true, 100, 500},
                          Case{"below the top is the top", false, -300, 0}}) {
        SCOPED_TRACE(c.name);
        // Mirroring is off while the bars are put in place, or setting one would move the other.
        // The wait then lets an earlier leader expire before it is switched on again.
        view.setSyncScroll(false);
        oldBar->setValue(300);
        newBar->setValue(50);
        settle();
        view.setSyncScroll(true);
        QScrollBar* leader = c.fromNew ? newBar : oldBar;
        QScrollBar* follower = c.fromNew ? oldBar : newBar;
        // The follower is read right after this line with no events run in between, so the
        // mirroring has to happen inside setValue().
        leader->setValue(leader->value() + c.by);
        EXPECT_EQ(follower->value(), c.expectedOther);
        // While it leads, the follower's own scroll moves nothing back.
        const int leaderAt = leader->value();
        // The follower is scrolled within the pause. Sent back to the leader, this 40 would start
        // the two panes pushing each other.
        follower->setValue(follower->value() + 40);
        EXPECT_EQ(leader->value(), leaderAt);
        settle();
    }
    // After the pause the other pane may lead, from fresh start points.
    const int oldAt = oldBar->value();
    // The last case left the old pane at 0 and the new one at 40. A step of 10 takes the old pane
    // to 20; counting the follower's own 40 as well would take it to 100.
    newBar->setValue(newBar->value() + 10);
    EXPECT_EQ(oldBar->value(), oldAt + 20);
}

// Page jumps from a pane's toolbar: with Scroll Sync both panes go (a shorter document to its last
// page), without it only the sender's pane, and only to a page it has.
TEST_F(CompareTest, ToolbarJumpsMoveOneOrBothPanes)
{
    std::vector<std::string> twelve, five;
    // The five pages are the same as the first five of the twelve, so only the lengths of the
    // documents differ.
    for (int i = 1; i <= 12; ++i) {
        twelve.push_back("page " + std::to_string(i));
        if (i <= 5)
            five.push_back("page " + std::to_string(i));
    }
    const auto oldDocument = TPDFDocument::createWithURL(qpath(textPages(folder, "twelve.pdf", twelve)));
    const auto newDocument = TPDFDocument::createWithURL(qpath(textPages(folder, "five.pdf", five)));
    ASSERT_EQ(oldDocument->pageCount(), 12u);
    ASSERT_EQ(newDocument->pageCount(), 5u);
    // Pages are counted from 0. A jump to 9 with both panes takes the five page document to its
    // last index, 4; from its own toolbar alone the same jump is refused and it stays at 0.
    struct Case {
        const char* name;
        bool sync;
        bool fromNew;
        int page;
        int oldAt, newAt;
    };
    for (const Case& c : {Case{"both, the new to its last", true, false, 9, 9, 4},
                          Case{"both from the new bar", true, true, 3, 3, 3},
                          Case{"old alone", false, false, 9, 9, 0},
                          Case{"new alone", false, true, 2, 0, 2},
                          Case{"new alone, past its end", false, true, 9, 0, 0}}) {
        SCOPED_TRACE(c.name);
        // No comparer and no results are needed here: the two documents are enough for the panes
        // and their toolbars.
        ZQCompareContentView view(std::make_shared<ZQCompareManager>(nullptr, std::vector<std::shared_ptr<TPDFCompareResults>>{},
                                                                     oldDocument, newDocument));
        view.resize(1000, 700);
        view.show();
        QApplication::processEvents();
        view.setSyncScroll(c.sync);
        view.toolbar(c.fromNew)->gotoPage(c.page);
        // The jump is no scroll to mirror, for a second (asked before any event can end it).
        EXPECT_TRUE(view.isToolbarAction);
        QApplication::processEvents();
        EXPECT_EQ(view.oldPDFView()->currentPageIndex(), c.oldAt);
        EXPECT_EQ(view.newPDFView()->currentPageIndex(), c.newAt);
        // The flag has to fall by itself. While it is up, the scrolling caused by the jump is not
        // mirrored to the other pane.
        EXPECT_TRUE(waitFor([&] { return !view.isToolbarAction; }, 3000));
    }
}

// Each page toolbar offers the app's zoom presets, starting on the first; a preset picked there
// zooms that pane only, whatever "Scroll Sync" says, and the zoom ratio follows.
TEST_F(CompareTest, ToolbarZoomPresetsZoomTheirOwnPane)
{
    const auto oldDocument = TPDFDocument::createWithURL(qpath(textPages(folder, "old.pdf", {"a", "b"})));
    const auto newDocument = TPDFDocument::createWithURL(qpath(textPages(folder, "new.pdf", {"a", "b"})));
    // Only fitting to the width leaves the pane scaling itself; fitting to the page sets a zoom
    // once and autoScales stays off.
    struct Case {
        const char* identifier;
        bool fromNew;
        bool sync;
        double scale;  // 0: fitted to the pane
        bool autoScales;
    };
    const Case cases[] = {
        {"ZQPDFToolbar_Zoom_200_Identifier", false, false, 2, false},
        {"ZQPDFToolbar_Zoom_50_Identifier", true, true, 0.5, false},
        {"ZQPDFToolbar_Zoom_800_Identifier", true, false, 8, false},
        {"ZQPDFToolbar_Zoom_ActualSize_Identifier", false, true, 1, false},
        {"ZQPDFToolbar_Zoom_AdapPage_Identifier", true, false, 0, false},
        {"ZQPDFToolbar_Zoom_AdapWidth_Identifier", false, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        ZQCompareContentView view(std::make_shared<ZQCompareManager>(nullptr, std::vector<std::shared_ptr<TPDFCompareResults>>{},
                                                                     oldDocument, newDocument));
        view.resize(1000, 700);
        view.show();
        QApplication::processEvents();
        view.setSyncScroll(c.sync);
        // The pane whose toolbar is used and the one that must not change swap places with
        // fromNew, so both directions are tested by the same checks.
        TPDFView* pane = c.fromNew ? view.newPDFView() : view.oldPDFView();
        TPDFView* other = c.fromNew ? view.oldPDFView() : view.newPDFView();
        // Both start at a zoom of their own that no preset gives.
        for (TPDFView* v : {pane, other})
            v->setScaleFactor(0.3);
        ComponentSelect* select = view.toolbar(c.fromNew)->selectPercentageView();
        const MenuItems presets = ZQPDFToolbarConfig::zoomMenuItemProperties();
        ASSERT_EQ(select->menuitemPropertys.size(), presets.size());
        EXPECT_EQ(select->menuitemPropertys[0]->text, presets[0]->text) << "the field starts on the first preset";
        // The preset is looked up by its identifier, so a wrong or missing entry fails here and
        // does not pick a neighbour.
        int index = -1;
        for (int i = 0; i < select->menuitemPropertys.size(); ++i)
            if (select->menuitemPropertys[i]->identifier == QLatin1String(c.identifier))
                index = i;
        ASSERT_GE(index, 0);
        // The list has a divider at position 3 that selectItemAtIndex() does not count. A preset
        // at position 5 is therefore choice 4, while those at 0 to 2 keep their number.
        select->selectItemAtIndex(index - (index > 3 ? 1 : 0), true);  // the divider is no choice
        QApplication::processEvents();
        EXPECT_EQ(pane->autoScales(), c.autoScales);
        // A fitted zoom depends on the size of the pane, so there it is only checked that the zoom
        // has left its starting value of 0.3.
        if (c.scale > 0)
            EXPECT_DOUBLE_EQ(pane->scaleFactor(), c.scale);
        else
            EXPECT_NE(pane->scaleFactor(), 0.3);
        EXPECT_DOUBLE_EQ(other->scaleFactor(), 0.3) << "the other pane keeps its zoom";
        // The ratio is old zoom by new zoom and must be up to date after either one changes. With
        // 200 percent in the old pane it is 2 / 0.3, about 6.67.
        EXPECT_NEAR(view.oldToNewPDFScale(), view.oldPDFView()->scaleFactor() / view.newPDFView()->scaleFactor(), 1e-9);
    }
}

// The thumbnails: a row a page index up to the longer document, a half hidden where its document
// has no page; a click selects that side's page, marks only it and jumps its pane; page changes of
// the panes move the marking while no click is being followed.
TEST_F(CompareTest, ThumbnailRowsSelectAPageOfASide)
{
    const auto oldDocument = TPDFDocument::createWithURL(qpath(textPages(folder, "three.pdf", {"a", "b", "c"})));
    const auto newDocument = TPDFDocument::createWithURL(qpath(textPages(folder, "five.pdf", {"a", "b", "c", "d", "e"})));
    auto manager = std::make_shared<ZQCompareManager>(nullptr, std::vector<std::shared_ptr<TPDFCompareResults>>{},
                                                      oldDocument, newDocument);
    ZQCompareContentView view(manager);
    view.resize(1000, 900);
    view.show();
    view.showThumbnails(true);
    QApplication::processEvents();
    ZQCompareThumbView* thumbs = view.thumbnails();
    ASSERT_EQ(thumbs->rowCount(), 5);
    // The old document has three pages, so its half is hidden in rows 3 and 4. isVisibleTo() asks
    // about the half itself and does not depend on whether the window around the list is shown.
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(thumbs->item(row)->background(false)->isVisibleTo(thumbs), row < 3) << row;
        EXPECT_TRUE(thumbs->item(row)->background(true)->isVisibleTo(thumbs)) << row;
        EXPECT_EQ(thumbs->item(row)->indexLabel(true)->text(), QString::number(row + 1));
    }
    // Collects the marked halves row by row, the old half first. Comparing the whole list also
    // proves that nothing else has stayed marked.
    const auto marked = [&] {
        std::vector<std::pair<int, bool>> halves;
        for (int row = 0; row < thumbs->rowCount(); ++row)
            for (const bool isNew : {false, true})
                if (thumbs->item(row)->isMarked(isNew))
                    halves.emplace_back(row, isNew);
        return halves;
    };

    // Scroll Sync off (it starts on): the old half of row 3 alone, the old pane alone.
    view.setSyncScroll(false);
    int posted = 0;
    // Counts the notifications that tell the rows about a new selection. Only a lower limit is
    // checked, since one change may be posted more than once.
    const orlo::ObserverToken counting = orlo::NotificationCenter::defaultCenter().addObserver(
        TPDFThumbSelectChangedNoti, nullptr, [&](const orlo::Notification&) { ++posted; });
    thumbs->item(2)->coverButton(false)->click();
    EXPECT_TRUE(manager->isSelectedOldPDF);
    EXPECT_EQ(manager->pdfSelectedIndex, 2u);
    EXPECT_GE(posted, 1);
    EXPECT_EQ(marked(), (std::vector<std::pair<int, bool>>{{2, false}}));
    EXPECT_EQ(view.oldPDFView()->currentPageIndex(), 2);
    EXPECT_EQ(view.newPDFView()->currentPageIndex(), 0);
    EXPECT_TRUE(manager->isThumbItemClicked);
    // While the flag is up, page changes of the panes do not move the marking. Without this wait
    // the jump below could be taken for a result of the click and be ignored.
    EXPECT_TRUE(waitFor([&] { return !manager->isThumbItemClicked; }, 2000));

    // A page change of a pane, once the click is over, marks that pane's page and tells the rows.
    posted = 0;
    view.newPDFView()->goToPageIndex(4, false);
    QApplication::processEvents();
    EXPECT_GE(posted, 1);
    // The selected side follows the pane whose page changed, so the new pane takes the selection
    // over from the old one.
    EXPECT_FALSE(manager->isSelectedOldPDF);
    EXPECT_EQ(manager->pdfSelectedIndex, 4u);
    EXPECT_EQ(marked(), (std::vector<std::pair<int, bool>>{{4, true}}));

    // Scroll Sync on: the clicked row marks both halves and both panes go (the old to its last page).
    view.setSyncScroll(true);
    thumbs->item(3)->coverButton(true)->click();
    // The marking follows the row and not the pages shown: the old half of row 3 is marked
    // although its document has no such page and its pane stops at index 2.
    EXPECT_EQ(marked(), (std::vector<std::pair<int, bool>>{{3, false}, {3, true}}));
    EXPECT_EQ(view.newPDFView()->currentPageIndex(), 3);
    EXPECT_EQ(view.oldPDFView()->currentPageIndex(), 2);

    // The rows in sight get their pictures.
    EXPECT_TRUE(waitFor([&] { return !thumbs->item(0)->image(false)->pixmap().isNull()
                                     && !thumbs->item(0)->image(true)->pixmap().isNull(); }));
}

TEST_F(CompareTest, AWrongStoredPasswordGivesTheAlertNotNoDifference)
{
    makeContract();
    // Opens with "open" as the user password; "owner" is the owner password and 256 the key
    // length.
    const auto locked = folder.encrypt(newFile, "locked.pdf", "open", "owner", 256);
    auto oldEntry = std::make_shared<ZQNFileAttribute>();
    oldEntry->setFilePath(qpath(oldFile));
    auto newEntry = std::make_shared<ZQNFileAttribute>();
    // The password is set before the path, so that the entry has it when it opens the file; the
    // assertion below depends on this order.
    newEntry->setPassword(QStringLiteral("open"));
    newEntry->setFilePath(qpath(locked));
    ASSERT_TRUE(newEntry->pdfDocument);
    newEntry->bAllPage = true;
    // The password the entry holds no longer opens the file.
    newEntry->setPassword(QStringLiteral("wrong"));
    // The entry gets a document that is already unlocked, so it looks ready for use. Only its
    // password text is wrong, and the compare has to notice that by itself.
    newEntry->pdfDocument = TPDFDocument::createWithURL(qpath(locked));
    newEntry->pdfDocument->unlockWithPassword(QStringLiteral("open"));
    ZQCompareWindowController window;
    // The window exists before the entries are put in, so it has to take them from the shared
    // config when the compare is started.
    ZQCompareFilesConfig::shared().fileOldAttribute = oldEntry;
    ZQCompareFilesConfig::shared().fileNewAttribute = newEntry;
    bool completed = false;
    window.contentComplete = [&](auto...) { completed = true; };
    window.convertButtonAction();
    // Checked before any events are run: the button has to be off as soon as the compare starts,
    // and it comes back when the run has ended.
    EXPECT_FALSE(doneEnabled(window)) << "one run at a time";
    ASSERT_TRUE(waitFor([&] { return !window.isRunning(); }));
    // A failed run must not call the completion, or the user would be shown an empty result as if
    // the files were equal.
    EXPECT_FALSE(completed);
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(alertTexts().first(), "locked.pdf The password is incorrect. Please reselect the file.");
    EXPECT_TRUE(doneEnabled(window));
}

TEST_F(CompareTest, TheWindowRunsTheCompareAndCancelStopsIt)
{
    makeContract();
    ZQCompareWindowController window;
    // Fills the old side only. With one file chosen there is nothing to compare, so the button
    // stays off.
    window.setFilePath(qpath(oldFile));
    EXPECT_FALSE(doneEnabled(window));
    // The new file comes by a drop; a drop of two files is refused.
    ZQBlankView* area = window.compareView()->dropArea(true);
    // The refused drop of two files comes first, while the new side is still empty. After an
    // accepted drop the button would be on and a refusal could not be seen.
    for (const QList<QUrl>& urls : {QList<QUrl>{QUrl::fromLocalFile(qpath(newFile)), QUrl::fromLocalFile(qpath(oldFile))},
                                    QList<QUrl>{QUrl::fromLocalFile(qpath(newFile))}}) {
        QMimeData data;
        data.setUrls(urls);
        // The two events are sent in the order Qt uses for a real drop. sendEvent() delivers them
        // at once, so the local data outlives both.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(area, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(area, &drop);
        EXPECT_EQ(doneEnabled(window), urls.size() == 1);
    }
    // The side shows the file: its name on the side's button, its pages in the preview.
    EXPECT_EQ(window.compareView()->fileButton(true)->properties()->buttonText, "contract4.pdf");
    // Asserted and not only expected, because the next line goes through this pointer.
    ASSERT_TRUE(window.compareView()->previewView(true)->document());
    EXPECT_EQ(window.compareView()->previewView(true)->document()->pageCount(), 4u);
    EXPECT_TRUE(window.compareView()->previewView(true)->isVisibleTo(&window));
    EXPECT_TRUE(window.compareView()->previewView(false)->isVisibleTo(&window));
    // The same file again: the alert, and the file stays.
    window.chooseFilePath(qpath(newFile), true);
    EXPECT_EQ(alertTexts(), QStringList({"There is no difference between the two documents."}));

    // Clearing "Compare text" is stored.
    ComponentCheckBox* compareText = window.compareView()->compareTextButton;
    // The first click stores its change at once, without a confirm. The second one puts it back,
    // so that the compare below still looks at the text.
    QTest::mouseClick(compareText, Qt::LeftButton);
    EXPECT_FALSE(ZQCompareFilesConfig::isCompareText());
    QTest::mouseClick(compareText, Qt::LeftButton);
    EXPECT_TRUE(ZQCompareFilesConfig::isCompareText());
    // The overlay tab hides what only a content compare looks at; the tab left chosen decides.
    ZQCompareView* view = window.compareView();
    // Called as the tab bar would call it. The window's file type follows the tab, and with it
    // what kind of compare the button starts.
    view->componentTabsDidSelected(view->tabsView, view->overlayCompareProperty);
    EXPECT_EQ(window.fileType(), ZQCompareFilesType::coverting);
    EXPECT_FALSE(compareText->isVisibleTo(&window));
    view->componentTabsDidSelected(view->tabsView, view->sideCompareProperty);
    EXPECT_EQ(window.fileType(), ZQCompareFilesType::content);
    EXPECT_TRUE(compareText->isVisibleTo(&window));

    std::vector<std::shared_ptr<TPDFCompareResults>> got;
    // The callback has to be in place before the compare starts. It copies the results, so they
    // can still be read once the run is over.
    window.contentComplete = [&](ZQCompareWindowController*, std::shared_ptr<TPDFCompareContent>,
                                 const std::vector<std::shared_ptr<TPDFCompareResults>>& results, auto, auto) {
        got = results;
    };
    window.convertButtonAction();
    ASSERT_TRUE(waitFor([&] { return !window.isRunning(); }));
    EXPECT_EQ(got.size(), 4u);

    // Cancel is read before every pair: a cancelled run hands nothing over.
    std::atomic<bool> cancelled{true};
    // The flag is already up when the run begins, so the outcome does not depend on timing. It has
    // to say cancelled, with no results from pages compared before the stop.
    const ZQCompareOutcome direct = ZQCompareRun::run(
        ZQCompareRequest::fromSettings(ZQCompareFilesType::content, *ZQCompareFilesConfig::shared().fileOldAttribute,
                                       *ZQCompareFilesConfig::shared().fileNewAttribute),
        cancelled, [](double) {});
    EXPECT_EQ(direct.status, ZQCompareOutcome::cancelled);
    EXPECT_TRUE(direct.results.empty());
}

TEST_F(CompareTest, SavingWritesTheNamedFilesWithUniqueNamesAndReportsAFolderItCannotWrite)
{
    const ZQCompareOutcome outcome = compareContract();
    ASSERT_EQ(outcome.status, ZQCompareOutcome::finished);
    auto manager = std::make_shared<ZQCompareManager>(outcome.content, outcome.results, outcome.oldDocument,
                                                      outcome.newDocument);
    const QString out = qpath(folder.file("out"));
    struct Case {
        int type;
        const char* name;
    };
    // The order matters: the fourth entry repeats the first, whose file is there by then, and so
    // gets "(1)" before the ending. The merged file has a fixed name that uses neither document's.
    const Case cases[] = {{ZQCompareSaveWindow::oldFile, "contract3_compare.pdf"},
                          {ZQCompareSaveWindow::newFile, "contract4_compare.pdf"},
                          {ZQCompareSaveWindow::mergedFile, "MergedCompareFile.pdf"},
                          {ZQCompareSaveWindow::oldFile, "contract3_compare(1).pdf"}};
    for (const Case& c : cases) {
        QString error;
        const std::optional<QString> written = ZQCompareSaveWindow::save(*manager, c.type, out, &error);
        ASSERT_TRUE(written) << error.toStdString();
        EXPECT_EQ(QFileInfo(*written).fileName(), QString::fromLatin1(c.name));
        const std::filesystem::path file = written->toStdString();
        EXPECT_TRUE(orlo::test::qpdfCheck(file));
        // qpdf lists the objects of the file as JSON. A /Highlight in it shows that the
        // differences were saved as annotations and not merely the plain document copied.
        EXPECT_NE(runTool({"qpdf", "--json", file.string()}).output.find("/Highlight"), std::string::npos) << c.name;
    }

    // A folder that cannot be written: the error, the sheet stays open, nothing is shown.
    // Under a plain file no folder can be made, whoever runs the test.
    folder.writeFile("plain", "not a folder");
    const QString locked = qpath(folder.file("plain"));
    ZQCompareSaveWindow sheet(manager);
    bool shown = false;
    sheet.showSaved = [&](const QString&) { shown = true; };
    // The folder's parent is a file, so making the folder fails even for a user who may write
    // anywhere.
    sheet.folderField()->setText(locked + QStringLiteral("/inner"));
    sheet.open();
    sheet.saveAsAction();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(alertTexts(), QStringList({"The folder cannot be written to. Choose another folder."}));
    // The folder is remembered although saving failed, so the sheet would offer the same text
    // again.
    EXPECT_EQ(orlo::SettingsStore::standard().stringForKey(ZQCompareSaveWindow::kSavedOutputKey), locked + "/inner");
}

TEST_F(CompareTest, OverlayDrawsBothStrokeColoursWithTheSheetsSettings)
{
    const auto oldDrawing = drawing(folder, "old.pdf", 180);
    const auto newDrawing = drawing(folder, "new.pdf", 100);
    // Settings from the overlay sheet: pure colours, full opacity, normal blending.
    ZQCompareCoveringSettingView sheet;
    // Position 0 is the old file's stroke and 1 the new file's. Both colours are opaque, which
    // also sets the stroke opacities to full.
    sheet.colorChange(0, QColor(255, 0, 0));
    sheet.colorChange(1, QColor(0, 0, 255));
    for (ComponentInputNumber* field : {sheet.opacityOldTextField, sheet.opacityNewTextField}) {
        field->properties()->text = QStringLiteral("100");
        sheet.opacityTextDidEndEditing(field);
    }
    // Item 0 is normal blending. Darken, the default, keeps the lower value of each channel, and
    // red under blue would then turn black instead of blue.
    sheet.modelSelectView->selectItemAtIndex(0, true);
    sheet.confirmButtonAction();

    // The settings are read from the store when the request is built, so the confirm above has to
    // come before this line.
    const ZQCompareOutcome outcome = overlayOf(oldDrawing, newDrawing);
    ASSERT_EQ(outcome.status, ZQCompareOutcome::finished);
    ASSERT_TRUE(outcome.comparisonDocument);

    ZQCompareOverlayView view(outcome.comparisonDocument);
    const auto saved = folder.file("overlay.pdf");
    ASSERT_TRUE(view.saveToPath(qpath(saved)));
    EXPECT_TRUE(orlo::test::qpdfCheck(saved));
    const auto png = folder.file("overlay");
    // At 72 dots per inch one pixel is one page point, so page positions can be used in the
    // picture. The option -singlefile keeps a page number out of the file name.
    ASSERT_EQ(runTool({"pdftoppm", "-png", "-r", "72", "-singlefile", saved.string(), png.string()}).exitCode, 0);
    const QImage image(qpath(png) + ".png");
    ASSERT_FALSE(image.isNull());
    // Where only the old line runs (x 100 to 180) the old colour shows; where only... the new
    // stroke is the shared part, drawn over the old one.
    const auto reddish = [](QColor c) { return c.red() > 150 && c.blue() < 100; };
    const auto bluish = [](QColor c) { return c.blue() > 150 && c.red() < 100; };
    // Rows of a picture count from the top and page heights from the bottom. The line at page
    // height 100 is therefore 100 rows above the lower edge.
    const int y = image.height() - 100;
    bool red = false, blue = false;
    // The whole row is searched, because thin strokes may have soft edges and one fixed pixel
    // could miss the full colour. It is enough that each colour shows up somewhere.
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        red = red || reddish(c);
        blue = blue || bluish(c);
    }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
}

// "Bottom Toolbar" hides and shows the page toolbars of both result views; in the content view
// it and "Scroll Sync" start checked, and neither touches the other's state.
TEST_F(CompareTest, BottomToolbarHidesAndShowsThePageToolbars)
{
    const ZQCompareOutcome outcome = compareContract();
    ASSERT_EQ(outcome.status, ZQCompareOutcome::finished);
    auto manager = std::make_shared<ZQCompareManager>(outcome.content, outcome.results, outcome.oldDocument,
                                                      outcome.newDocument);
    ZQCompareContentView content(manager);
    content.resize(1200, 800);
    content.show();
    QApplication::processEvents();
    ComponentCheckBox* toolbarBox = content.toolbarCheckBox();
    EXPECT_EQ(toolbarBox->properties()->text, QStringLiteral("Bottom Toolbar"));
    EXPECT_TRUE(ZQCompareIsChecked(toolbarBox));
    EXPECT_TRUE(manager->isSyncScroll);
    EXPECT_TRUE(ZQCompareIsChecked(content.syncCheckBox()));
    // Gives the old and the new toolbar together, so one comparison catches a case where only one
    // of them changed.
    const auto toolbarsShown = [&] {
        return std::pair{content.toolbar(false)->isVisible(), content.toolbar(true)->isVisible()};
    };
    EXPECT_EQ(toolbarsShown(), std::pair(true, true));
    // The point is given because mouseClick() otherwise hits the middle of the widget, which may
    // lie beyond the box and its text.
    QTest::mouseClick(toolbarBox, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_FALSE(manager->showToolbar);
    EXPECT_FALSE(ZQCompareIsChecked(toolbarBox));
    EXPECT_EQ(toolbarsShown(), std::pair(false, false));
    EXPECT_TRUE(manager->isSyncScroll);
    QTest::mouseClick(content.syncCheckBox(), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_FALSE(manager->isSyncScroll);
    EXPECT_EQ(toolbarsShown(), std::pair(false, false)) << "Scroll Sync leaves the toolbars as they are";
    QTest::mouseClick(toolbarBox, Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_EQ(toolbarsShown(), std::pair(true, true));

    const auto oldDrawing = drawing(folder, "old.pdf", 180);
    const auto newDrawing = drawing(folder, "new.pdf", 100);
    const ZQCompareOutcome overlay = overlayOf(oldDrawing, newDrawing);
    ASSERT_EQ(overlay.status, ZQCompareOutcome::finished);
    ZQCompareOverlayWindow window(overlay.comparisonDocument);
    // The window is a local object. If it deleted itself on closing, it would be destroyed a
    // second time at the end of the test.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    QApplication::processEvents();
    ZQCompareOverlayView* view = window.overlayView();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Compare By Overlay"));
    EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Compare By Overlay"));
    QStringList labels;
    // The labels of the legend are found by their text among the view's children, as the test has
    // no accessor for them.
    for (const QLabel* label : view->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Old Document"))) << labels.join(u'|').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("New Document"))) << labels.join(u'|').toStdString();
    EXPECT_TRUE(ZQCompareIsChecked(view->toolbarCheckBox()));
    EXPECT_TRUE(view->toolbar()->isVisible());
    QTest::mouseClick(view->toolbarCheckBox(), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_FALSE(view->toolbar()->isVisible());
    QTest::mouseClick(view->toolbarCheckBox(), Qt::LeftButton, {}, QPoint(6, 10));
    EXPECT_TRUE(view->toolbar()->isVisible());
}

// A narrow result view gives its room to the pages: the legend and the check boxes go below one
// width, the page toolbars below another (the content view: the same one), whatever "Bottom
// Toolbar" says; a wider view brings back what the check box asks for.
TEST_F(CompareTest, NarrowResultViewsHideTheirLegendCheckBoxesAndToolbars)
{
    const auto oldDrawing = drawing(folder, "old.pdf", 180);
    const auto newDrawing = drawing(folder, "new.pdf", 100);
    const ZQCompareOutcome overlay = overlayOf(oldDrawing, newDrawing);
    ASSERT_EQ(overlay.status, ZQCompareOutcome::finished);
    ZQCompareOverlayView view(overlay.comparisonDocument);
    view.show();
    // Finds a label by its text and asks whether it is really on screen, which is why the view is
    // shown before the cases run. A missing label counts as hidden.
    const auto legendShown = [](QWidget& w, const QString& text) {
        for (const QLabel* label : w.findChildren<QLabel*>())
            if (label->text() == text)
                return label->isVisible();
        return false;
    };
    // Used for both views. The legend value also stands for the check boxes, which come and go
    // together with it.
    struct Case {
        int width;
        bool checked;
        bool legend;
        bool toolbar;
    };
    // The legend needs a width of 910 and the toolbar 600; each limit is tried on both sides. With
    // the box cleared the toolbar stays hidden at 1000 as well, while the legend still shows.
    const Case overlayCases[] = {
        {910, true, true, true}, {909, true, false, true}, {600, true, false, true},
        {599, true, false, false}, {1000, false, true, false}, {600, false, false, false},
    };
    for (const Case& c : overlayCases) {
        // Clicks only when the state differs, so the table can name the wanted state instead of
        // counting clicks.
        if (ZQCompareIsChecked(view.toolbarCheckBox()) != c.checked)
            QTest::mouseClick(view.toolbarCheckBox(), Qt::LeftButton, {}, QPoint(6, 10));
        view.resize(c.width, 700);
        QApplication::processEvents();
        EXPECT_EQ(view.toolbar()->isVisible(), c.toolbar) << c.width;
        EXPECT_EQ(legendShown(view, QStringLiteral("Old Document")), c.legend) << c.width;
        EXPECT_EQ(view.toolbarCheckBox()->isVisible(), c.legend) << c.width;
    }

    const ZQCompareOutcome outcome = compareContract();
    ASSERT_EQ(outcome.status, ZQCompareOutcome::finished);
    auto manager = std::make_shared<ZQCompareManager>(outcome.content, outcome.results, outcome.oldDocument,
                                                      outcome.newDocument);
    ZQCompareContentView content(manager);
    content.show();
    // Here one limit of 950 holds for the legend, the boxes and both toolbars. The last case
    // checks the box again in a wide view, and the toolbars have to come back.
    const Case contentCases[] = {
        {950, true, true, true}, {949, true, false, false}, {1200, false, true, false}, {949, false, false, false},
        {1200, true, true, true},
    };
    for (const Case& c : contentCases) {
        if (ZQCompareIsChecked(content.toolbarCheckBox()) != c.checked)
            QTest::mouseClick(content.toolbarCheckBox(), Qt::LeftButton, {}, QPoint(6, 10));
        content.resize(c.width, 800);
        QApplication::processEvents();
        EXPECT_EQ(content.syncCheckBox()->isVisible(), c.legend) << c.width;
        // The text is looked up through the same translation as the view's own, so the search does
        // not depend on the language.
        EXPECT_EQ(legendShown(content, appLocalizedString(QStringLiteral("Replace"))), c.legend) << c.width;
        EXPECT_EQ(content.toolbarCheckBox()->isVisible(), c.legend) << c.width;
        EXPECT_EQ(content.toolbar(false)->isVisible(), c.toolbar) << c.width;
        EXPECT_EQ(content.toolbar(true)->isVisible(), c.toolbar) << c.width;
    }
}

TEST_F(CompareTest, AMovedAndAReplacedImageAreListedAsImageDifferences)
{
    // The black diagonal gives each picture some content besides its colour. The colours differ,
    // so a, b and c are three different images.
    const auto picture = [&](const std::string& name, QColor color) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(color);
        for (int i = 0; i < 40; ++i)
            image.setPixelColor(i, i, Qt::black);
        const auto path = folder.file(name);
        EXPECT_TRUE(image.save(qpath(path)));
        return path.string();
    };
    const std::string a = picture("a.png", Qt::red), b = picture("b.png", Qt::green), c = picture("c.png", Qt::blue);
    // Both pictures are drawn 80 by 80 points. The first stands at x 30 and a given height, the
    // second stays at 180, 60.
    const auto page = [](const std::string& first, int firstY, const std::string& second) {
        return "%%MediaBox 0 0 300 400\n%%Image ImA " + first + "\n%%Image ImB " + second + "\nq 80 0 0 80 30 " +
               std::to_string(firstY) + " cm /ImA Do Q\nq 80 0 0 80 180 60 cm /ImB Do Q\n";
    };
    // Picture a moves from height 280 to 160, while at the second place b gives way to c without
    // any move. That makes one difference of each kind.
    oldFile = folder.makePdfFromPages("pictures3.pdf", {page(a, 280, b)});
    newFile = folder.makePdfFromPages("pictures4.pdf", {page(a, 160, c)});
    orlo::SettingsStore::standard().setValue(ZQCompareFilesConfig::kCompareTextKey, false);
    auto oldEntry = std::make_shared<ZQNFileAttribute>();
    oldEntry->setFilePath(qpath(oldFile));
    auto newEntry = std::make_shared<ZQNFileAttribute>();
    newEntry->setFilePath(qpath(newFile));
    std::atomic<bool> cancel{false};
    const ZQCompareRequest request = ZQCompareRequest::fromSettings(ZQCompareFilesType::content, *oldEntry, *newEntry);
    // Only the text setting was stored, as false. The image setting is unset and counts as on, so
    // the type is 1, images alone.
    EXPECT_EQ(request.contentType, 1u);
    const ZQCompareOutcome outcome = ZQCompareRun::run(request, cancel, [](double) {});
    ASSERT_EQ(outcome.status, ZQCompareOutcome::finished);
    ZQCompareManager manager(outcome.content, outcome.results, outcome.oldDocument, outcome.newDocument);
    ASSERT_EQ(manager.compareResultModels.size(), 1u);
    const ZQCompareResultModel& model = manager.compareResultModels.front();
    QStringList seen;
    for (const ZQCompareDifference& difference : model.compareResults) {
        EXPECT_EQ(difference.kind, ZQCompareDifference::Kind::image);
        seen << ZQCompareManager::description(difference);
    }
    // The moved picture is a change of place, the other one a replacement.
    seen.sort();
    // The list is sorted first, so the test does not depend on the order in which the two
    // differences are found.
    EXPECT_EQ(seen, QStringList({"Modify Image", "Replace Image"}));
}

TEST_F(CompareTest, AWidenedRectangleIsListedAsADrawingDifference)
{
    // The word is the same on both pages. It must not turn up in the list, although text is
    // compared as well.
    const std::string page = "%%MediaBox 0 0 300 400\n%%Font Helv Helvetica\nBT /Helv 12 Tf 30 300 Td (Plan) Tj ET\n";
    oldFile = folder.makePdfFromPages("plan1.pdf", {page + "0 0 1 rg 50 100 200 50 re f\n"});
    // The rectangle starts at x 50 in both files and its width grows from 200 to 250, so its right
    // edge moves from 250 to 300, the edge of the page.
    newFile = folder.makePdfFromPages("plan2.pdf", {page + "0 0 1 rg 50 100 250 50 re f\n"});
    ZQCompareWindowController window;
    window.setFilePath(qpath(oldFile));
    window.chooseFilePath(qpath(newFile), true);
    std::shared_ptr<TPDFCompareContent> content;
    std::vector<std::shared_ptr<TPDFCompareResults>> got;
    std::shared_ptr<TPDFDocument> oldDocument, newDocument;
    // The shared pointers are kept outside the callback, because the manager below needs the
    // comparer, results and documents after the run has ended.
    window.contentComplete = [&](ZQCompareWindowController*, std::shared_ptr<TPDFCompareContent> comparer,
                                 const std::vector<std::shared_ptr<TPDFCompareResults>>& results,
                                 std::shared_ptr<TPDFDocument> before, std::shared_ptr<TPDFDocument> after) {
        content = comparer;
        got = results;
        oldDocument = before;
        newDocument = after;
    };
    window.convertButtonAction();
    ASSERT_TRUE(waitFor([&] { return !window.isRunning(); }));
    // A failed compare would end with an alert and no results. Checking the alerts first puts
    // their text in the report.
    EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join("; ").toStdString();
    ZQCompareManager manager(content, got, oldDocument, newDocument);
    ASSERT_EQ(manager.compareResultModels.size(), 1u);
    const ZQCompareResultModel& model = manager.compareResultModels.front();
    ASSERT_EQ(model.compareResults.size(), 1u);
    const ZQCompareDifference& difference = model.compareResults.front();
    EXPECT_EQ(difference.kind, ZQCompareDifference::Kind::drawing);
    EXPECT_EQ(ZQCompareManager::description(difference), "Modify Drawing");
    // The bounds are in page coordinates and match the four numbers of the new rectangle exactly;
    // a fill has no line width that would widen them.
    EXPECT_EQ(difference.result.newBounds, QRectF(50, 100, 250, 50));
    // The total has to include drawings, not only text and image differences.
    EXPECT_EQ(model.resultCounts(), 1);
}
