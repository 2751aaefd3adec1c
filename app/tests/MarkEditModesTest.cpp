// The watermark and background edit modes opened in a document's tab: the preview copy, the
// panels and lists, Apply into the document (read back with poppler and qpdf) and Exit.
#include "AppearanceTestSupport.h"
#include "MarkModeTestSupport.h"
#include "shell/ZQOCLanguage.h"
#include "controls/ComponentButton.h"
#include "navigation/ComponentEmpty.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "document/ZQMenuTargets.h"
#include "marks/TPDFDocumentMarks.h"
#include "pages/ZQEditToolbarView.h"
#include "pages/ZQMarkEditModes.h"
#include "pages/ZQWatermarkSaveWindow.h"
#include "pdfview/TPDFListView.h"
#include "platform/UndoManager.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "support/FixtureFolder.h"
#include "support/Frozen.h"
#include "support/PopplerWords.h"
#include "tools/ZQPageUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include <cmath>

using namespace savingtest;
using orlo::test::runTool;

namespace {

// It must be a single word that the fixture pages do not contain: hasWord compares whole words,
// and the pages made by fourPages carry just Body1 to Body4.
const QString kWord = QStringLiteral("CONFIDENTIAL");

// The page as pdftoppm draws it at 36 dots per inch.
QImage rendered(const QString& file, int page)
{
    // The page number goes into the name so that renderings of two pages of one file do not
    // overwrite each other. With -singlefile pdftoppm adds no number of its own, so the picture is
    // exactly the stem plus ".png".
    const QString stem = file + QStringLiteral("-r%1").arg(page);
    runTool({"pdftoppm", "-r", "36", "-png", "-singlefile", "-f", std::to_string(page), "-l", std::to_string(page),
             file.toStdString(), stem.toStdString()});
    // At 36 dots per inch a point is half a pixel, so a 400 by 500 point page becomes 200 by 250
    // pixels. The pixel positions used in the tests below rest on this. A picture that cannot be
    // loaded gives a null QImage.
    return QImage(stem + QStringLiteral(".png"));
}

// Pages count from one here, as they do for rendered. The comparison is for the whole word, so a
// longer word that merely contains the text does not count as found.
bool hasWord(const QString& file, int page, const QString& word)
{
    for (const auto& found : orlo::test::popplerWords(file.toStdString(), page))
        if (QString::fromStdString(found.text) == word)
            return true;
    return false;
}

// The left edge of the word on the page, in points.
std::optional<float> wordLeft(const QString& file, const QString& word)
{
    // Looks at page 1 and takes the first match. An absent word gives nullopt rather than 0, so a
    // caller can tell "no text" from text at the very edge.
    for (const auto& found : orlo::test::popplerWords(file.toStdString(), 1))
        if (QString::fromStdString(found.text) == word)
            return found.xMin;
    return std::nullopt;
}

// Types the text into the select's field and ends editing, as leaving the field does.
void typeInto(ComponentSelect* select, const QString& text)
{
    // Setting the text from code does not end editing, so the handler is called directly. Without
    // it the field would show the new text while the model could still hold the old value.
    select->inputField->setText(text);
    select->textFieldDidEndEditingNotification();
}

}  // namespace

// Runs each test against empty template stores and fresh default marks. The managers are shared by
// the whole process, and whether a mode opens on its list or on its add panel depends on what they
// hold, so leftovers from one test would change the next.
class MarkEditModesTest : public MarkModeTest {
protected:
    void SetUp() override
    {
        MarkModeTest::SetUp();
        ZQWatermarkManager::manager().deleteAllTemplates();
        ZQBackgroundManager::manager().deleteAllTemplates();
        // With no templates the panel opens on these defaults, so they are replaced too; emptying
        // the list of templates is not relied on to reset them.
        ZQWatermarkManager::manager().defaultWatermarkData = ZQWatermarkModel::defaultWDData();
        ZQBackgroundManager::manager().defaultModel = std::make_shared<ZQBackgroundModel>();
    }
    void TearDown() override
    {
        // The stores are emptied before the base class tears down, the reverse of the order in
        // SetUp.
        ZQWatermarkManager::manager().deleteAllTemplates();
        ZQBackgroundManager::manager().deleteAllTemplates();
        MarkModeTest::TearDown();
    }

    // Four pages with a dark word on each, as mutool makes them.
    QString fourPages()
    {
        // Each page has its own word, Body1 to Body4, so a test can tell which page it reads. The
        // baseline at 440 of 500 lies 60 points below the top, which is row 30 of the rendered
        // picture; the corners stay blank for colour checks.
        std::vector<std::string> pages;
        for (int i = 1; i <= 4; ++i)
            pages.push_back("%%MediaBox 0 0 400 500\n%%Font F1 Helvetica\nBT /F1 30 Tf 40 440 Td (Body" + std::to_string(i) +
                            ") Tj ET\n");
        // The file name is fixed, so a test that needs several such documents has to copy the
        // result to a name of its own.
        return QString::fromStdString(fixtures.makePdfFromPages("four.pdf", pages).string());
    }

    // The type picks just the menu action, and a type other than watermark opens the background
    // mode. Mode is the controller class expected to come up, so the two arguments have to agree.
    template <class Mode>
    Mode* openMode(ZQMainViewController& tab, ZQPDFEditModeType type)
    {
        return openModeBy<Mode>(tab, type == ZQPDFEditModeType::watermark ? QStringLiteral("showWatermarkWindow")
                                                                           : QStringLiteral("showBackgroundWindow"));
    }
    // A text watermark typed into the add panel, in front, unrotated and centred.
    static void typeWatermark(ZQWatermarkController& mode, const QString& text)
    {
        // The text goes in through the editor, as typing would, while rotation, size and colour
        // are written into the model and reloadData then brings the controls into line. Placement
        // is left as the panel's model has it. No rotation keeps the word easy to find with
        // poppler, and the strong red is what the pixel scans look for.
        ZQNWatermarkPropertyController& panel = *mode.propertyController();
        panel.textAreaView()->setPlainText(text);
        panel.watermarkData->rotation = 0;
        panel.watermarkData->fontSize = 40;
        panel.watermarkData->textColor = QColor(200, 0, 0);
        panel.reloadData();
    }
};

// Without templates the panel opens on the store's defaults with its text editing; with one, the
// list opens on the first template, which the preview shows.
TEST_F(MarkEditModesTest, TheWatermarkModeOpensOnThePanelOrOnTheList)
{
    struct Case {
        bool stored;
        ZQPDFEditSubModeType subType;
    };
    // The order of the cases matters: the template added in the second round stays in the store,
    // so the round that needs an empty store has to come first.
    for (const Case c : {Case{false, ZQPDFEditSubModeType::add}, Case{true, ZQPDFEditSubModeType::templates}}) {
        SCOPED_TRACE(c.stored);
        if (c.stored) {
            auto model = ZQWatermarkModel::defaultWDData();
            model->text = kWord;
            model->watermarkName = QStringLiteral("First");
            ASSERT_TRUE(ZQWatermarkManager::manager().addTemplate(model));
        }
        const auto tab = openShown(c.stored ? makePdf("with.pdf", 2) : makePdf("without.pdf", 2));
        ASSERT_TRUE(tab);
        auto* mode = openMode<ZQWatermarkController>(*tab, ZQPDFEditModeType::watermark);
        ASSERT_TRUE(mode);
        EXPECT_EQ(mode->editSubType, c.subType);
        // The bar keeps its own copy of the sub mode and of the Apply state, so both are checked
        // against the mode and not just the mode itself.
        EXPECT_EQ(bar(*tab)->editSubType, c.subType);
        EXPECT_EQ(mode->propertyController()->isVisible(), !c.stored);
        EXPECT_EQ(mode->templatesController()->isVisible(), c.stored);
        EXPECT_TRUE(mode->canApply());
        EXPECT_TRUE(bar(*tab)->applyEnable);
        if (c.stored) {
            EXPECT_EQ(mode->currentWatermark(), ZQWatermarkManager::manager().watermarks().front());
            // The preview's mark is built after a delay, so it is waited for rather than expected
            // at once.
            EXPECT_TRUE(waitUntil([&] { return mode->currentTPDFWatermark() != nullptr; }));
        } else {
            // With the focus already in the text area, a user can type the watermark straight
            // away.
            EXPECT_EQ(tab->view()->window()->focusWidget(), mode->propertyController()->textAreaView());
        }
        // The mode covers the whole tab, toolbar and panes included.
        EXPECT_EQ(tab->markEditMode()->geometry(), tab->view()->rect());
        press(bar(*tab)->exitButton());
        panels->alertAnswers = {1};
        QCoreApplication::processEvents();
    }
}

// A burst of typing rebuilds the preview's mark once, after the delay, and the page the engine
// draws changes; the user's file and document stay as they were, and Exit brings the tab back.
TEST_F(MarkEditModesTest, TypingRebuildsThePreviewOnceAndExitLeavesTheDocumentUntouched)
{
    const QString file = fourPages();
    // Taken before the document is opened, so that a write at any later point of the test would
    // show in the comparison at the end.
    const QByteArray before = checksum(file);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    QWidget* toolbar = tab->toolbarBox();
    // toolbarBox can be null, so the visibility is remembered with that case covered and compared
    // after Exit under the same condition.
    const bool toolbarShown = toolbar && toolbar->isVisible();
    auto* mode = openMode<ZQWatermarkController>(*tab, ZQPDFEditModeType::watermark);
    ASSERT_TRUE(mode);
    EXPECT_NE(mode->pdfDocument, tab->document()) << "the preview is a copy";
    // Opening the mode may itself schedule a rebuild. Waiting past the delay lets it finish, so
    // that the count taken below is settled and further rebuilds come from the typing.
    waitFor(ZQWatermarkController::kRebuildDelayMs + 100);
    const auto page = mode->pdfDocument->pageAtIndex(0);
    // 200 by 250 has the proportions of the 400 by 500 point page, so the thumbnail is the page at
    // half size.
    const QImage first = mode->pdfDocument->pageAtIndex(0)->thumbnailOfSize(QSizeF(200, 250));

    const int rebuilds = mode->rebuildCount();
    QTextEdit* text = mode->propertyController()->textAreaView();
    text->setFocus();
    // Selecting everything makes the first key replace the default text; otherwise the word would
    // be added to it and the model's text would not equal kWord.
    text->selectAll();
    // This sends twelve separate key presses, hence twelve text changes, which have to end in one
    // rebuild.
    QTest::keyClicks(text, kWord);
    EXPECT_EQ(mode->rebuildCount(), rebuilds) << "nothing is rebuilt while typing";
    EXPECT_TRUE(waitUntil([&] { return mode->rebuildCount() > rebuilds; }));
    // The first rebuild has just been seen. Another full delay gives a wrongly queued second one
    // time to run, so the exact count that follows means something.
    waitFor(ZQWatermarkController::kRebuildDelayMs + 100);
    EXPECT_EQ(mode->rebuildCount(), rebuilds + 1);
    EXPECT_EQ(*mode->propertyController()->watermarkData->text, kWord);
    const QImage second = mode->pdfDocument->pageAtIndex(0)->thumbnailOfSize(QSizeF(200, 250));
    EXPECT_NE(first, second);

    // Opacity, rotation, position and tiling go into the model.
    ZQNWatermarkPropertyController& panel = *mode->propertyController();
    // The typed number is a percentage and the model holds a fraction: "50" is stored as 0.5, and
    // the field is then rewritten as "50%", as checked below.
    typeInto(panel.opacitySelect(), QStringLiteral("50"));
    typeInto(panel.rotateSelect(), QStringLiteral("-45"));
    // The choice (2, 0) in the grid is stored as vertical 0 and horizontal 0, so the model does
    // not number the positions as the grid does.
    panel.componentCPositionDidChoose(panel.positionItemView(), 2, 0);
    // The click is aimed at the left end, 6 pixels in and halfway down, where the box is drawn. By
    // default mouseClick would hit the middle of the widget.
    QTest::mouseClick(panel.tileCheckbox(), Qt::LeftButton, {}, QPoint(6, panel.tileCheckbox()->height() / 2));
    EXPECT_DOUBLE_EQ(panel.watermarkData->opacity, 0.5);
    EXPECT_DOUBLE_EQ(panel.watermarkData->rotation, -45);
    EXPECT_EQ(panel.watermarkData->verticalPosition, 0);
    EXPECT_EQ(panel.watermarkData->horizontalPosition, 0);
    EXPECT_TRUE(panel.watermarkData->isTilePage);
    // A tiled mark repeats over the page, so a single position has no meaning: the grid is
    // switched off and the tile spacing becomes editable instead.
    EXPECT_FALSE(panel.positionItemView()->isEnabled());
    EXPECT_FALSE(panel.tileHorizontalInput()->properties()->isDisabled);
    EXPECT_EQ(panel.opacitySelect()->properties()->text, QStringLiteral("50%"));

    // Exit with settings not applied asks; "Don't Apply" leaves with nothing written.
    panels->alertAnswers = {1};
    press(bar(*tab)->exitButton());
    EXPECT_FALSE(tab->markEditMode());
    EXPECT_FALSE(tab->myDocument()->isDocumentEdited());
    EXPECT_EQ(tab->viewManager()->editType(), ZQPDFEditModeType::none);
    // The edits went into the preview's copy, so the tab's own document must carry no watermark
    // even though the preview showed one.
    EXPECT_FALSE(TPDFDocumentMarks::watermarks(tab->document()).has_value());
    EXPECT_EQ(checksum(file), before);
    EXPECT_TRUE(tab->listView()->isVisible());
    if (toolbar) {
        EXPECT_EQ(toolbar->isVisible(), toolbarShown);
    }
    (void)page;
}

// A typed offset of 10 mm moves the applied text by 28.35 pt, and the text is found in the file.
TEST_F(MarkEditModesTest, ATypedOffsetInMillimetresMovesTheAppliedText)
{
    // The first run has offset 0 and the second 10 mm, each on a new document. Comparing the two
    // left edges cancels out where the text would lie without an offset.
    std::optional<float> left[2];
    for (int i = 0; i < 2; ++i) {
        const auto tab = openShown(makePdf("offset" + std::to_string(i) + ".pdf", 1));
        ASSERT_TRUE(tab);
        auto* mode = openMode<ZQWatermarkController>(*tab, ZQPDFEditModeType::watermark);
        ASSERT_TRUE(mode);
        typeWatermark(*mode, kWord);
        ComponentInputNumber* x = mode->propertyController()->positionXInput();
        x->inputField->setText(QString::number(i == 0 ? 0 : 10));
        x->textFieldDidEndEditingNotification();
        // The field takes millimetres and the model holds points: 10 mm * 72 / 25.4 = 28.3465 pt.
        EXPECT_NEAR(mode->propertyController()->watermarkData->tx, i == 0 ? 0 : 28.3465, 0.001);
        const QString out = applyAndWrite(*tab, "offset-out" + std::to_string(i) + ".pdf");
        left[i] = wordLeft(out, kWord);
        // Has to stop the test when the word is missing, because the two values are dereferenced
        // after the loop.
        ASSERT_TRUE(left[i]) << "no watermark text in " << out.toStdString();
    }
    EXPECT_NEAR(*left[1] - *left[0], 28.35, 0.5);
}

// Apply puts the mark on exactly the chosen pages.
TEST_F(MarkEditModesTest, ApplyMarksExactlyTheChosenPages)
{
    // The type is the number of the page choice and typed is the text for the custom range, left
    // empty for the other choices. The marked pages count from one, like the poppler and pdftoppm
    // pages they are compared with.
    struct Case {
        const char* name;
        int type;
        QString typed;
        std::vector<int> marked;  // one-based
    };
    const Case cases[] = {
        {"current", 0, {}, {2}}, {"all", 1, {}, {1, 2, 3, 4}}, {"odd", 2, {}, {1, 3}},
        {"even", 3, {}, {2, 4}}, {"custom", 4, QStringLiteral("1,3-4"), {1, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(std::string(c.name) + ".pdf");
        // fourPages writes to the same name on each call, so every round copies the result to a
        // file of its own and removes the original before the next round makes it again.
        QFile::copy(fourPages(), file);
        QFile::remove(path("four.pdf"));
        const auto tab = openShown(file);
        ASSERT_TRUE(tab);
        // The index counts from zero, so this is page 2, the page the "current" case expects. It
        // has to be shown before the mode opens, since the mode works out the current page from
        // the tab.
        tab->listView()->goToPageIndex(1, false);
        waitFor(20);
        auto* mode = openMode<ZQWatermarkController>(*tab, ZQPDFEditModeType::watermark);
        ASSERT_TRUE(mode);
        typeWatermark(*mode, kWord);
        choosePages(*tab, c.type, c.typed);
        const QString out = applyAndWrite(*tab, std::string(c.name) + "-out.pdf");
        EXPECT_TRUE(tab->myDocument()->isDocumentEdited());
        for (int page = 1; page <= 4; ++page) {
            const bool expected = std::find(c.marked.begin(), c.marked.end(), page) != c.marked.end();
            EXPECT_EQ(hasWord(out, page, kWord), expected) << "page " << page;
            // The red of the mark shows in the drawn page exactly where it is.
            const QImage image = rendered(out, page);
            // The mark is (200, 0, 0), and the limits leave room for softened edges. White paper
            // fails on green and blue, and the dark body text fails on red, so neither can pass
            // for the mark. Both loops stop at the first hit.
            bool red = false;
            for (int y = 0; y < image.height() && !red; ++y)
                for (int x = 0; x < image.width() && !red; ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    red = pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100;
                }
            EXPECT_EQ(red, expected) << "page " << page;
        }
    }
}

// Edit > Undo takes an applied mark out of the document again, Redo puts it back, for both
// kinds of mark.
TEST_F(MarkEditModesTest, UndoAndRedoOfApply)
{
    const QString file = fourPages();
    // This picture of the file before any mark is the measure for undo. The comparisons are pixel
    // for pixel, which works because both sides are drawn by the same tool at the same resolution.
    const QImage plain = rendered(file, 1);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    orlo::UndoManager& undo = tab->listView()->undoManager();
    // Writes the document as it stands in memory to a separate file and has qpdf check its
    // structure. An older file of that name is removed first, so a failed write cannot be mistaken
    // for a good one. EXPECT is used because googletest's ASSERT macros cannot stand in a function
    // that returns a value.
    const auto written = [&](const std::string& name) {
        const QString out = path(name);
        QFile::remove(out);
        EXPECT_TRUE(tab->document()->writeCopyToURL(out));
        const auto check = orlo::test::runTool({"qpdf", "--check", out.toStdString()});
        EXPECT_EQ(check.exitCode, 0) << check.output;
        return out;
    };

    auto* mode = openMode<ZQWatermarkController>(*tab, ZQPDFEditModeType::watermark);
    ASSERT_TRUE(mode);
    typeWatermark(*mode, kWord);
    // Choice 1 is all pages, which is why the loops after undo and redo look at each of the four.
    choosePages(*tab, 1);
    const QString marked = applyAndWrite(*tab, "undo-marked.pdf");
    EXPECT_TRUE(hasWord(marked, 1, kWord));
    EXPECT_TRUE(tab->myDocument()->isDocumentEdited());
    ASSERT_TRUE(undo.canUndo());
    ASSERT_TRUE(undo.undo());
    const QString undone = written("undo-undone.pdf");
    for (int page = 1; page <= 4; ++page) {
        EXPECT_FALSE(hasWord(undone, page, kWord)) << "page " << page;
        // Undo must take out just the mark, so the page's own text is checked as well as the
        // absence of the watermark.
        EXPECT_TRUE(hasWord(undone, page, QStringLiteral("Body%1").arg(page))) << "page " << page;
    }
    EXPECT_EQ(rendered(undone, 1), plain);
    // Undoing the one change made since opening also clears the edited state, so the tab would not
    // ask to save a document that equals its file.
    EXPECT_FALSE(tab->myDocument()->isDocumentEdited());
    ASSERT_TRUE(undo.canRedo());
    ASSERT_TRUE(undo.redo());
    const QString redone = written("undo-redone.pdf");
    for (int page = 1; page <= 4; ++page)
        EXPECT_TRUE(hasWord(redone, page, kWord)) << "page " << page;
    EXPECT_EQ(rendered(redone, 1), rendered(marked, 1));

    // A colour background undone leaves the page as it was before it, the watermark still on.
    auto* background = openMode<ZQBackgroundController>(*tab, ZQPDFEditModeType::background);
    ASSERT_TRUE(background);
    ZQBackgroundPropertyController& panel = *background->propertyController();
    panel.backgroundData->color = QColor(40, 200, 40);
    panel.reloadData();
    // The colour was written into the model from code, so the mode is told of the change by
    // calling its delegate method, as the panel would after a user's choice.
    background->backgroundPropertyControllerDidUpdate(&panel);
    choosePages(*tab, 1);
    const QString green = applyAndWrite(*tab, "undo-green.pdf");
    // Pixel (2, 2) is 4 points in from the corner, clear of the body text and the centred
    // watermark, so what it shows is the background.
    EXPECT_GT(rendered(green, 2).pixelColor(2, 2).green(), 150);
    ASSERT_TRUE(undo.undo());
    const QString back = written("undo-green-undone.pdf");
    // The measure is the redone file and not the plain one: the watermark applied earlier is a
    // separate step and has to survive the undo of the background.
    EXPECT_EQ(rendered(back, 2), rendered(redone, 2));
    EXPECT_TRUE(hasWord(back, 2, kWord));
}

// Opened from the Edit tab, as a user reaches them, the modes give the tab back with the Edit
// tab's strip, and the mark applied is an undo step the toolbar's Undo takes out.
TEST_F(MarkEditModesTest, AMarkAppliedFromTheEditTabCanBeUndone)
{
    const QString file = fourPages();
    const QImage plain = rendered(file, 1);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    tab->initToolbar();
    tab->pdfToolbarController()->selectItem(QStringLiteral("ZQPDFToolbar_Edit_Identifier"));
    ASSERT_EQ(tab->viewManager()->toolMode(), ZQPDFToolsMode::edit);
    // Both rounds use the same tab. The second can still be compared with the plain picture
    // because the first ends with its mark undone.
    for (const char* item : {"edit_addWatermark", "edit_addBG"}) {
        SCOPED_TRACE(item);
        const bool watermark = QLatin1String(item) == QLatin1String("edit_addWatermark");
        // The item name goes into the middle of the identifier, giving for example
        // ZQPDFToolbar_edit_addWatermark_Identifier.
        tab->zqPDFToolbarControllerDidToolbarItemClicked(QStringLiteral("ZQPDFToolbar_%1_Identifier").arg(QLatin1String(item)));
        ASSERT_TRUE(tab->markEditMode());
        if (watermark) {
            auto* mode = tab->markEditMode()->findChild<ZQWatermarkController*>();
            ASSERT_TRUE(mode);
            // The mode's copy reaches the preview's view some time after the mode opens, so the
            // test waits until the view shows it before changing the mark.
            ASSERT_TRUE(waitUntil([&] { return mode->documentPreview()->pdfView()->document() == mode->pdfDocument; }));
            typeWatermark(*mode, kWord);
        } else {
            auto* mode = tab->markEditMode()->findChild<ZQBackgroundController*>();
            ASSERT_TRUE(mode);
            ASSERT_TRUE(waitUntil([&] { return mode->documentPreview()->pdfView()->document() == mode->pdfDocument; }));
            ZQBackgroundPropertyController& panel = *mode->propertyController();
            panel.backgroundData->color = QColor(40, 200, 40);
            panel.reloadData();
            mode->backgroundPropertyControllerDidUpdate(&panel);
        }
        choosePages(*tab, 1);
        const QString marked = applyAndWrite(*tab, watermark ? "edit-tab-watermark.pdf" : "edit-tab-background.pdf");
        EXPECT_NE(rendered(marked, 1), plain);
        waitFor(50);
        EXPECT_EQ(tab->viewManager()->toolMode(), ZQPDFToolsMode::edit);
        EXPECT_EQ(tab->toolbarBoxHeight(), 80) << "the Edit tab's strip is back";
        EXPECT_TRUE(tab->myDocument()->isDocumentEdited());
        // The toolbar's Undo, as the user reaches it.
        tab->updateUndoRedoState();
        EXPECT_FALSE(tab->toolbarManager()->undoProperty->isDisabled);
        tab->zqPDFToolbarControllerDidToolbarItemClicked(QStringLiteral("ZQPDFToolbar_undo_Identifier"));
        waitFor(50);
        const QString out = path(watermark ? "edit-tab-watermark-undone.pdf" : "edit-tab-background-undone.pdf");
        QFile::remove(out);
        ASSERT_TRUE(tab->document()->writeCopyToURL(out));
        EXPECT_EQ(rendered(out, 1), plain);
        EXPECT_FALSE(hasWord(out, 1, kWord));
        EXPECT_FALSE(tab->myDocument()->isDocumentEdited());
    }
}

// Taking a mark off is an undo step of its own: Undo puts the mark back, Redo takes it off
// again, and the step before it (the mark's Apply) stays for the Undo after.
TEST_F(MarkEditModesTest, ARemovedMarkComesBackWithUndo)
{
    const QString file = fourPages();
    const QImage plain = rendered(file, 1);
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    orlo::UndoManager& undo = tab->listView()->undoManager();
    // The counter gives each written copy a new name, so no comparison can read a file left by an
    // earlier step.
    int written = 0;
    const auto copy = [&] {
        const QString out = path("removed-" + std::to_string(++written) + ".pdf");
        QFile::remove(out);
        EXPECT_TRUE(tab->document()->writeCopyToURL(out));
        return out;
    };
    for (const bool watermark : {true, false}) {
        SCOPED_TRACE(watermark ? "watermark" : "background");
        if (watermark) {
            auto* mode = openMode<ZQWatermarkController>(*tab, ZQPDFEditModeType::watermark);
            ASSERT_TRUE(mode);
            typeWatermark(*mode, kWord);
        } else {
            auto* mode = openMode<ZQBackgroundController>(*tab, ZQPDFEditModeType::background);
            ASSERT_TRUE(mode);
            ZQBackgroundPropertyController& panel = *mode->propertyController();
            panel.backgroundData->color = QColor(40, 200, 40);
            panel.reloadData();
            mode->backgroundPropertyControllerDidUpdate(&panel);
        }
        choosePages(*tab, 1);
        const QImage marked = rendered(applyAndWrite(*tab, watermark ? "to-remove-w.pdf" : "to-remove-b.pdf"), 1);
        ASSERT_NE(marked, plain);
        // Ends the current undo group. Apply and the removal run one after the other here, without
        // a user's pause between them, and must not fall into one step, or a single Undo would
        // take back both.
        undo.closeEventGroupNow();

        panels->alertAnswers = {0};
        ZQMenuTargets::shared().perform(watermark ? QStringLiteral("removeWatermark") : QStringLiteral("removeBackground"),
                                        tab.get(), {});
        EXPECT_EQ(rendered(copy(), 1), plain);
        // The page looks like the file again, yet the document counts as edited: it is two steps,
        // Apply and removal, away from the state it was opened in.
        EXPECT_TRUE(tab->myDocument()->isDocumentEdited());
        undo.closeEventGroupNow();
        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(rendered(copy(), 1), marked) << "Undo puts the mark back";
        ASSERT_TRUE(undo.redo());
        EXPECT_EQ(rendered(copy(), 1), plain) << "Redo takes it off again";
        // The stack holds Apply and then the removal. This Undo reverses the removal and brings
        // the mark back; the next one reverses the Apply. The document is then plain and unedited,
        // ready for the background round.
        ASSERT_TRUE(undo.undo());
        ASSERT_TRUE(undo.undo());
        EXPECT_EQ(rendered(copy(), 1), plain) << "the Apply before it is undone after it";
        EXPECT_FALSE(tab->myDocument()->isDocumentEdited());
    }
}

// A change of look recolours the panels; a change of language looks their texts up again.
TEST_F(MarkEditModesTest, ThePanelsFollowTheLookAndTheLanguage)
{
    ZQNWatermarkPropertyController watermark;
    ZQBackgroundPropertyController background;
    for (ZQMarkPropertyPanel* panel : std::initializer_list<ZQMarkPropertyPanel*>{&watermark, &background}) {
        // Stale texts are planted because the language has not changed yet: if the right words
        // were still in place, the test could not tell a refresh from no refresh.
        panel->scaleCheckbox()->properties()->text = QStringLiteral("stale");
        panel->rotateSelect()->setToolTip(std::optional<QString>(QStringLiteral("stale")));
        panel->fileTabProperty()->title = QStringLiteral("stale");
    }
    orlo::NotificationCenter::defaultCenter().post(QStringLiteral("APPLanguageChangedNotificationName"));
    for (ZQMarkPropertyPanel* panel : std::initializer_list<ZQMarkPropertyPanel*>{&watermark, &background}) {
        EXPECT_EQ(panel->scaleCheckbox()->properties()->text, QStringLiteral("Scale"));
        EXPECT_EQ(panel->rotateSelect()->toolTip(), std::optional<QString>(QStringLiteral("Rotate")));
        EXPECT_EQ(panel->fileTabProperty()->title, QStringLiteral("File"));
    }
    // In German the tab names a file ("Datei"), not the File menu, which reads "Ablage".
    orlo::SettingsStore::standard().setValue(ZQOCLanguage::kLanguageKey, 7);
    orlo::NotificationCenter::defaultCenter().post(QStringLiteral("APPLanguageChangedNotificationName"));
    for (ZQMarkPropertyPanel* panel : std::initializer_list<ZQMarkPropertyPanel*>{&watermark, &background})
        EXPECT_EQ(panel->fileTabProperty()->title, QStringLiteral("Datei"));
    // The general lookup of "File" gives the menu's word, so the panel's tab needs a text of its
    // own. This line shows that the two really differ in German.
    EXPECT_EQ(appLocalizedString(QStringLiteral("File")), QStringLiteral("Ablage"));
    // The setting is in a shared store, so it is removed again before the test ends; otherwise
    // later tests would run in German.
    orlo::SettingsStore::standard().remove(ZQOCLanguage::kLanguageKey);
    orlo::NotificationCenter::defaultCenter().post(QStringLiteral("APPLanguageChangedNotificationName"));
    EXPECT_EQ(watermark.fileTabProperty()->title, QStringLiteral("File"));
    // The light look is set explicitly, so the first style sheet does not depend on what was shown
    // before. The test ends on it too and leaves the look as later tests may expect it.
    appearancetest::showAppearance(false);
    const QString light = watermark.styleSheet();
    appearancetest::showAppearance(true);
    EXPECT_NE(watermark.styleSheet(), light);
    EXPECT_EQ(background.styleSheet(), watermark.styleSheet());
    appearancetest::showAppearance(false);
    EXPECT_EQ(watermark.styleSheet(), light);
}

// A colour background on pages 1 and 3 lies behind the text; an image background too.
TEST_F(MarkEditModesTest, BackgroundsOfColourAndPictureGoBehindTheText)
{
    const QString file = fourPages();
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    auto* mode = openMode<ZQBackgroundController>(*tab, ZQPDFEditModeType::background);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->editSubType, ZQPDFEditSubModeType::add);
    ZQBackgroundPropertyController& panel = *mode->propertyController();
    panel.backgroundData->color = QColor(40, 200, 40);
    panel.reloadData();
    mode->backgroundPropertyControllerDidUpdate(&panel);
    choosePages(*tab, 4, QStringLiteral("1,3"));
    // The user types pages counted from one and the mode stores indexes counted from zero, so
    // "1,3" becomes "0,2".
    EXPECT_EQ(mode->validPageString, QStringLiteral("0,2"));
    const QString out = applyAndWrite(*tab, "colour-out.pdf");
    for (int page = 1; page <= 4; ++page) {
        const QImage image = rendered(out, page);
        const QColor corner = image.pixelColor(2, 2);
        const bool green = corner.green() > 150 && corner.red() < 100;
        EXPECT_EQ(green, page == 1 || page == 3) << "page " << page;
        EXPECT_TRUE(hasWord(out, page, QStringLiteral("Body%1").arg(page))) << "the text is still there";
        // The dark text is drawn over the background.
        bool dark = false;
        // The body text has its baseline at row 30 of 250, inside the top quarter of 62 rows. The
        // green (40, 200, 40) has a lightness of 120, so a value under 60 can come from the text
        // but not from the background.
        for (int y = 0; y < image.height() / 4 && !dark; ++y)
            for (int x = 0; x < image.width() && !dark; ++x)
                dark = image.pixelColor(x, y).lightness() < 60;
        EXPECT_TRUE(dark) << "page " << page;
    }

    // A picture, chosen as a file, is copied into the template's folder and fills the page.
    const auto second = openShown(makePdf("picture.pdf", 2));
    ASSERT_TRUE(second);
    auto* pictureMode = openMode<ZQBackgroundController>(*second, ZQPDFEditModeType::background);
    ASSERT_TRUE(pictureMode);
    QImage blue(80, 100, QImage::Format_RGB32);
    blue.fill(QColor(30, 30, 220));
    const QString picture = path("blue.png");
    ASSERT_TRUE(blue.save(picture));
    ZQBackgroundPropertyController& picturePanel = *pictureMode->propertyController();
    // Switches from the colour to the file tab as a click would. From here the mark needs a
    // picture, so Apply is refused until one has been imported.
    picturePanel.componentTabsDidSelected(picturePanel.typeTabs(), picturePanel.fileTabProperty());
    EXPECT_FALSE(pictureMode->canApply()) << "no picture yet";
    picturePanel.backgroundData->isScale = true;
    picturePanel.backgroundData->scale = 1;
    // Takes the path directly, as if it had been picked in the file dialog, so no dialog has to be
    // driven.
    picturePanel.importChosenFile(picture);
    ASSERT_TRUE(picturePanel.backgroundData->imagePath);
    EXPECT_TRUE(picturePanel.backgroundData->imagePath->startsWith(ZQBackgroundManager::manager().kBackgroundImageFolder()));
    EXPECT_TRUE(pictureMode->canApply());
    // Choice 2 is the odd pages, so of the two pages the first gets the picture and the second
    // shows that it stays away elsewhere.
    choosePages(*second, 2);
    const QString pictureOut = applyAndWrite(*second, "picture-out.pdf");
    const auto isBlue = [](const QImage& image) {
        const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
        return middle.blue() > 150 && middle.red() < 100;
    };
    EXPECT_TRUE(isBlue(rendered(pictureOut, 1)));
    EXPECT_FALSE(isBlue(rendered(pictureOut, 2)));
}

// An image that cannot be copied keeps the picture the mark had and says so; an encrypted PDF
// is refused.
TEST_F(MarkEditModesTest, AChosenFileThatCannotBeUsedChangesNothing)
{
    ZQNWatermarkPropertyController panel;
    panel.watermarkData->watermarkType = 1;
    // The path need not exist: it is compared as a string, to show that a failed import leaves it
    // alone.
    panel.watermarkData->imagePath = QStringLiteral("/kept/before.png");
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString picture = path("red.png");
    ASSERT_TRUE(red.save(picture));
    {
        // The folder has to exist before it can be made unwritable. The freeze lasts for this
        // block, and the successful import further down needs the folder writable again.
        QDir().mkpath(ZQWatermarkManager::manager().watermarkImageFolder());
        const orlo::test::Frozen frozen(ZQWatermarkManager::manager().watermarkImageFolder().toStdString());
        // Some accounts, such as root, can write regardless of permissions, and the copy would
        // then succeed. GTEST_SKIP leaves the whole test, not just this block.
        if (!frozen.frozen())
            GTEST_SKIP() << "the folder cannot be made unwritable here";
        panels->alerts.clear();
        panel.importChosenFile(picture);
        EXPECT_EQ(panel.watermarkData->imagePath, QStringLiteral("/kept/before.png"));
        ASSERT_EQ(panels->alerts.size(), 1);
        EXPECT_EQ(panels->alerts.front().message, QStringLiteral("The file \"red.png\" could not be opened."));
    }
    const std::filesystem::path locked = fixtures.encrypt(fixtures.makePdf("plain.pdf"), "locked.pdf", "user", "owner", 256);
    // The alerts are cleared before each attempt, so that a count of one proves this import raised
    // exactly one message.
    panels->alerts.clear();
    panel.importChosenFile(QString::fromStdString(locked.string()));
    EXPECT_EQ(panel.watermarkData->imagePath, QStringLiteral("/kept/before.png"));
    ASSERT_EQ(panels->alerts.size(), 1);
    EXPECT_EQ(panels->alerts.front().message, QStringLiteral("Cannot select encrypted files. Please try again."));

    // The picture is copied as it is; choosing it again gives the same path.
    panel.importChosenFile(picture);
    ASSERT_TRUE(panel.watermarkData->imagePath);
    EXPECT_EQ(QFileInfo(*panel.watermarkData->imagePath).fileName(), QStringLiteral("red.png"));
    // Equal checksums show that the picture was copied byte for byte and not decoded and saved
    // again.
    EXPECT_EQ(checksum(*panel.watermarkData->imagePath), checksum(picture));
    const QString first = *panel.watermarkData->imagePath;
    // Choosing the same picture twice must not leave a second copy under another name, so the
    // stored path has to stay the same.
    panel.importChosenFile(picture);
    EXPECT_EQ(*panel.watermarkData->imagePath, first);
}

// Templates: saved as a template, renamed, edited with "Save template changes?" answered both
// ways, deleted and all deleted; every open list follows; a store that cannot write keeps the edit.
TEST_F(MarkEditModesTest, TemplatesAreSavedRenamedEditedAndDeleted)
{
    const auto tab = openShown(makePdf("templates.pdf", 2));
    ASSERT_TRUE(tab);
    auto* mode = openMode<ZQWatermarkController>(*tab, ZQPDFEditModeType::watermark);
    ASSERT_TRUE(mode);
    // This list belongs to no tab and nothing below passes it a change directly, so its contents
    // show whether the store's changes reach lists outside the mode that made them.
    ZQNWatermarkTemplateController otherList;  // as a second window would hold
    typeWatermark(*mode, kWord);
    ZQNWatermarkPropertyController& panel = *mode->propertyController();

    // Save as Template proposes the text; Save stores it and the mode returns to the list.
    press(panel.saveButton());
    // The sheet is looked for from the window, since it is put up over the window and not inside
    // the mode.
    auto* sheet = tab->view()->window()->findChild<ZQWatermarkSaveWindow*>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->nameInputView()->text(), kWord);
    sheet->nameInputView()->setText(QStringLiteral("Stamp"));
    press(sheet->saveButton());
    ASSERT_TRUE(waitUntil([] { return ZQWatermarkManager::manager().watermarks().size() == 1; }));
    waitFor(20);
    // This is the stored model itself and not a snapshot: the later checks read the new name, and
    // the text put back after Cancel, through the same pointer.
    const auto saved = ZQWatermarkManager::manager().watermarks().front();
    EXPECT_EQ(saved->watermarkName, QStringLiteral("Stamp"));
    EXPECT_EQ(mode->editSubType, ZQPDFEditSubModeType::templates);
    EXPECT_EQ(mode->templatesController()->selectedWatermark, saved);
    EXPECT_TRUE(mode->saveTemplateMessage()->isVisible());
    EXPECT_EQ(otherList.collectionView()->count(), 1) << "the other list reloaded";

    // Rename through the list's sheet.
    mode->templatesController()->renameTemplate(0);
    auto* rename = tab->view()->window()->findChild<ZQWatermarkSaveWindow*>(QString(), Qt::FindChildrenRecursively);
    ASSERT_TRUE(rename);
    // The earlier sheet was of the same class, so the title proves that the one found is the
    // rename sheet.
    EXPECT_EQ(rename->titleLabel()->text(), QStringLiteral("Rename"));
    rename->nameInputView()->setText(QString());
    EXPECT_TRUE(rename->saveButton()->properties()->isDisabled);
    rename->nameInputView()->setText(QStringLiteral("Renamed"));
    press(rename->saveButton());
    ASSERT_TRUE(waitUntil([&] { return saved->watermarkName == QStringLiteral("Renamed"); }));
    // The count is tested first, because an empty list has no item 0 to read. The name is then
    // checked both in the item's accessible text and on the card, as the two are stored
    // separately.
    ASSERT_TRUE(waitUntil([&] { return otherList.collectionView()->count() == 1 &&
                                       otherList.collectionView()->item(0)->data(Qt::AccessibleTextRole).toString() == QStringLiteral("Renamed") &&
                                       otherList.card(0)->properties()->text == QStringLiteral("Renamed"); }));

    // The card's edit button, then Exit: "Save template changes?" answered Cancel puts the
    // template back.
    ASSERT_TRUE(mode->templatesController()->card(0));
    EXPECT_EQ(mode->templatesController()->card(0)->properties()->state, ComponentState::pressed) << "the chosen card";
    press(mode->templatesController()->card(0)->editButton);
    EXPECT_EQ(mode->editSubType, ZQPDFEditSubModeType::edit);
    // The button depends on a change and not on being in edit mode, so it stays disabled until the
    // text differs from the template's.
    EXPECT_TRUE(panel.templateButton()->properties()->isDisabled) << "nothing changed yet";
    panel.textAreaView()->setPlainText(QStringLiteral("DRAFT"));
    EXPECT_FALSE(panel.templateButton()->properties()->isDisabled);
    panels->alerts.clear();
    panels->alertAnswers = {1, 1};  // Cancel the template question, then Don't Apply
    press(bar(*tab)->exitButton());
    // Two answers are ready, used in order: Cancel for the template and Don't Apply for the mark.
    // At least one alert is required, and the first has to be the template question.
    ASSERT_GE(panels->alerts.size(), 1);
    EXPECT_EQ(panels->alerts.front().message, QStringLiteral("Save template changes?"));
    EXPECT_EQ(*saved->text, kWord);
    // Turning the stored template into its dictionary and back shows that the old text is also
    // what would be saved, not just what the object holds in memory.
    EXPECT_EQ(*ZQWatermarkManager::manager().model(
                  ZQWatermarkManager::templateDictionary(*ZQWatermarkManager::manager().watermarks().front()))->text,
              kWord);
    EXPECT_FALSE(tab->markEditMode());

    // Again, answered Save: the edit is stored; with a store that cannot write, it is kept and
    // the failure shown.
    mode = openMode<ZQWatermarkController>(*tab, ZQPDFEditModeType::watermark);
    ASSERT_TRUE(mode);
    ZQNWatermarkPropertyController& again = *mode->propertyController();
    // Opens the template for editing by the delegate call that the list makes, a shorter way than
    // pressing the card's edit button as above.
    mode->templateControllerDidEditWatermarkData(mode->templatesController(), saved);
    again.textAreaView()->setPlainText(QStringLiteral("FINAL"));
    {
        const orlo::test::Frozen frozen(ZQWatermarkManager::manager().watermarkFolderPath().toStdString());
        // Where the folder cannot be frozen, just this part is left out and the test goes on. The
        // freeze ends with the block, so the Save that follows can write.
        if (frozen.frozen()) {
            panels->alerts.clear();
            press(again.templateButton());
            ASSERT_EQ(panels->alerts.size(), 1);
            EXPECT_EQ(panels->alerts.front().message, QStringLiteral("The template could not be saved."));
            EXPECT_EQ(mode->editSubType, ZQPDFEditSubModeType::edit) << "the edit stays open";
            EXPECT_EQ(*again.watermarkData->text, QStringLiteral("FINAL"));
        }
    }
    panels->alertAnswers = {0};
    press(bar(*tab)->applyButton());  // Save, then apply
    EXPECT_FALSE(tab->markEditMode());
    // A second manager on the same folder reads the templates from disk, which shows that the edit
    // was written and not just changed in the shared manager's memory.
    ZQWatermarkManager reread(ZQWatermarkManager::manager().watermarkFolderPath());
    ASSERT_EQ(reread.watermarks().size(), 1u);
    EXPECT_EQ(*reread.watermarks().front()->text, QStringLiteral("FINAL"));
    EXPECT_TRUE(TPDFDocumentMarks::watermarks(tab->document()).has_value());

    // Delete one, then all: both lists follow.
    auto other = ZQWatermarkModel::defaultWDData();
    other->text = QStringLiteral("Second");
    ASSERT_TRUE(ZQWatermarkManager::manager().addTemplate(other));
    mode = openMode<ZQWatermarkController>(*tab, ZQPDFEditModeType::watermark);
    ASSERT_TRUE(mode);
    // The store now holds the edited template and "Second", so the two deletions below take it
    // from two to one and then to none.
    ASSERT_EQ(otherList.collectionView()->count(), 2);
    panels->alertAnswers = {0};
    press(mode->templatesController()->card(0)->deleteButton);
    EXPECT_EQ(ZQWatermarkManager::manager().watermarks().size(), 1u);
    EXPECT_EQ(otherList.collectionView()->count(), 1);
    panels->alertAnswers = {0};
    mode->templatesController()->confirmDeleteAllTemplates();
    EXPECT_TRUE(ZQWatermarkManager::manager().watermarks().empty());
    EXPECT_FALSE(otherList.collectionView()->isVisible() && otherList.collectionView()->count() > 0);
    // otherList is never shown, so isVisible would be false whatever its state. isVisibleTo asks
    // whether the empty view would appear if the list were.
    EXPECT_TRUE(otherList.emptyView()->isVisibleTo(&otherList));
    EXPECT_EQ(otherList.emptyView()->properties()->emptyType, componentEmptyType::noWatermark);
    EXPECT_EQ(otherList.emptyView()->properties()->subText, QStringLiteral("Click “+” below to add a custom watermark."));
    // The mode lets go of its mark after the store has been emptied, so this is waited for;
    // without a mark there is nothing to apply.
    ASSERT_TRUE(waitUntil([&] { return mode->currentWatermark() == nullptr; }));
    EXPECT_FALSE(mode->canApply());
}

// The preview's own controls: the page field, typed zoom and the Apply/Exit menu.
TEST_F(MarkEditModesTest, ThePreviewsPageFieldAndZoom)
{
    const auto tab = openShown(makePdf("preview.pdf", 3));
    ASSERT_TRUE(tab);
    auto* mode = openMode<ZQWatermarkController>(*tab, ZQPDFEditModeType::watermark);
    ASSERT_TRUE(mode);
    ZQEditDocumentController& preview = *mode->documentPreview();
    // The page field counts from one and the view from zero, so page 3 is index 2. The document
    // has three pages, so the 9 below must leave the view where it is.
    preview.goToPageNumber(3);
    EXPECT_EQ(preview.pdfView()->currentPageIndex(), 2);
    EXPECT_EQ(preview.pageField()->text(), QStringLiteral("3"));
    preview.goToPageNumber(9);
    EXPECT_EQ(preview.pdfView()->currentPageIndex(), 2) << "no such page";
    preview.applyTypedZoom(QStringLiteral("150%"));
    EXPECT_NEAR(preview.pdfView()->scaleFactor(), 1.5, 0.01);
    preview.applyTypedZoom(QStringLiteral("0"));
    EXPECT_NEAR(preview.pdfView()->scaleFactor(), 1.5, 0.01) << "refused";
    // A refused zoom also puts the field back, so it shows the scale in use and not the rejected
    // "0".
    EXPECT_EQ(preview.zoomField()->text(), QStringLiteral("150%"));
    // The zoom list's presets.
    struct Preset {
        const char* identifier;
        double scale;
    };
    // The last preset does not exist and must change nothing, so its expected scale is the 0.25
    // set by the case before it. Reordering the cases would break that.
    for (const Preset p : {Preset{"ZQPDFToolbar_Zoom_400_Identifier", 4}, Preset{"ZQPDFToolbar_Zoom_ActualSize_Identifier", 1},
                           Preset{"ZQPDFToolbar_Zoom_25_Identifier", 0.25}, Preset{"ZQPDFToolbar_Zoom_Bogus_Identifier", 0.25}}) {
        preview.chooseZoomPreset(QString::fromLatin1(p.identifier));
        EXPECT_NEAR(preview.pdfView()->scaleFactor(), p.scale, 0.01) << p.identifier;
    }
    ASSERT_TRUE(preview.zoomPresetsButton()->menu());
    EXPECT_EQ(preview.zoomPresetsButton()->menu()->actions().first()->text(), QStringLiteral("Fit Width"));
    EXPECT_TRUE(mode->editControllerDidExitEnable(&preview));
    EXPECT_EQ(mode->editControllerDidApplyEnable(&preview), mode->canApply());
    panels->alertAnswers = {1};
    // The exit goes through the delegate method the preview calls, and the answer 1 leaves without
    // applying.
    mode->editControllerDidExitClicked(&preview);
    EXPECT_FALSE(tab->markEditMode());
}

// The Edit strip's items open the modes over the tab; leaving brings the page view back.
TEST_F(MarkEditModesTest, TheEditStripOpensTheModes)
{
    const auto tab = openShown(makePdf("strip.pdf", 2));
    ASSERT_TRUE(tab);
    tab->viewManager()->setToolMode(ZQPDFToolsMode::edit);
    for (const char* item : {"edit_addBG", "edit_addWatermark"}) {
        SCOPED_TRACE(item);
        tab->zqPDFToolbarControllerDidToolbarItemClicked(QStringLiteral("ZQPDFToolbar_%1_Identifier").arg(QLatin1String(item)));
        QWidget* host = tab->markEditMode();
        // The host is tested for null before its visibility, and the ASSERT ends the test here
        // because the lines below search inside it.
        ASSERT_TRUE(host && host->isVisible());
        const bool watermark = QLatin1String(item) == QLatin1String("edit_addWatermark");
        // Exactly one of the two controllers may be present, so each round checks both that the
        // right mode came up and that the other one did not.
        EXPECT_EQ(host->findChild<ZQWatermarkController*>() != nullptr, watermark);
        EXPECT_EQ(host->findChild<ZQBackgroundController*>() != nullptr, !watermark);
        EXPECT_EQ(bar(*tab)->titleLabel()->text(), watermark ? QStringLiteral("Add Watermark") : QStringLiteral("Add Background"));
        panels->alertAnswers = {1};
        press(bar(*tab)->exitButton());
        // The mode has to be gone before the next round, which opens the other one over the same
        // tab.
        EXPECT_FALSE(tab->markEditMode());
        EXPECT_TRUE(tab->listView()->isVisible());
    }
}
