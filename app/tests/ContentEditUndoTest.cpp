// Undo and Redo in content editing, from the toolbar and the Edit menu: they step the edited
// page's own history, never the document's undo steps, and the toolbar items follow it. Once the
// mode is left, its edits are one undo step of the document.
#include "ContentEditTestSupport.h"

#include "contentedit/ZQContentEditCallbacks.h"
#include "document/ZQMainViewController.h"
#include "platform/MenuValidation.h"
#include "platform/ResponderChain.h"
#include "platform/UndoManager.h"
#include "browser/ZQMainMenu.h"
#include "tabs/HBTabStripModel.h"
#include "controls/ComponentButton.h"
#include "pages/ZQEditToolbarView.h"
#include "pages/ZQEditDocumentController.h"
#include "pages/ZQMarkEditModes.h"
#include "pdfview/ZQNThumbnail.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "preferences/ZQPDFViewManager.h"
#include "support/PdfPageBytes.h"
#include "support/PopplerWords.h"

#include <QAction>
#include <QApplication>

using namespace contentedittest;

namespace {

// The Edit menu's items as the menu bar would validate and send them, and the toolbar's items.
class ContentEditCommands : public savingtest::SavingTest {
public:
    // With the focus off the page.
    bool menu(const char* action, bool* enabled = nullptr)
    {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        QAction probe;
        orlo::MenuValidation::setItem(probe, QString::fromLatin1(action));
        const ZQMainMenu::Chain chain = ZQMainMenu::chainFor(windows.front()->window());
        const bool valid = orlo::ResponderChain::validate(chain.links, probe);
        if (enabled)
            *enabled = valid;
        const bool done = ZQMainMenu::dispatch(probe, windows.front()->window());
        savingtest::waitFor(20);
        return done;
    }
    static void toolbar(ZQMainViewController& tab, const char* item)
    {
        tab.zqPDFToolbarControllerDidToolbarItemClicked(QString::fromLatin1(item));
        savingtest::waitFor(20);
    }
};

class ContentEditUndoTest : public ContentEditCommands {
public:
    void SetUp() override
    {
        ContentEditCommands::SetUp();
        const auto path = contentFixture(folder, "undo.pdf");
        tab = openShown(qs(path));
        ASSERT_TRUE(tab);
        view = tab->listView();
        ASSERT_TRUE(view);
        tab->viewManager()->setToolMode(ZQPDFToolsMode::edit);
        tab->toolbarToolModeChanged();
        savingtest::waitFor(50);
        ASSERT_TRUE(view->isEditing());
        // A step the tab took before the mode: content editing must leave it alone.
        tab->myDocument()->undoManager().registerUndo(this, [this] { ++documentUndos; });
        savingtest::waitFor(20);
    }
    void TearDown() override
    {
        tab->myDocument()->undoManager().removeAllActionsWithTarget(this);
        tab.reset();
        ContentEditCommands::TearDown();
    }
    std::shared_ptr<TPDFPage> page() const { return tab->document()->pageAtIndex(0); }
    // The left edge of the first picture on the page.
    double pictureLeft() const
    {
        for (const TPDFEditAreaRecord& record : editAreaRecords(page()))
            if (record.image)
                return record.clip.left();
        return -1;
    }
    void movePicture(double dx)
    {
        for (const TPDFEditAreaRecord& record : editAreaRecords(page()))
            if (record.image) {
                const auto area = wrapEditAreaRecord(page(), record, record.clip);
                view->updateEditingAreas({area});
                view->moveEditArea(area, QPointF(dx, 0));
                break;
            }
        savingtest::waitFor(20);
        tab->updateUndoRedoState();
    }
    bool toolbarCanUndo() const { return !tab->toolbarManager()->undoProperty->isDisabled; }
    bool toolbarCanRedo() const { return !tab->toolbarManager()->redoProperty->isDisabled; }
    void toolbar(const char* item) { ContentEditCommands::toolbar(*tab, item); }

    orlo::test::FixtureFolder folder;
    std::shared_ptr<ZQMainViewController> tab;
    TPDFListView* view = nullptr;
    int documentUndos = 0;
};

TEST_F(ContentEditUndoTest, ToolbarAndMenuStepThePageHistory)
{
    const double before = pictureLeft();
    ASSERT_GE(before, 0);
    // Nothing edited yet: the document's own step does not light the items in the mode.
    tab->updateUndoRedoState();
    EXPECT_FALSE(toolbarCanUndo());
    EXPECT_FALSE(toolbarCanRedo());
    bool enabled = true;
    EXPECT_FALSE(menu("undo:", &enabled));
    EXPECT_FALSE(enabled);

    movePicture(50);
    EXPECT_NEAR(pictureLeft(), before + 50, 0.6);
    EXPECT_TRUE(toolbarCanUndo());
    EXPECT_FALSE(toolbarCanRedo());

    // The menu takes the move back, the toolbar brings it again.
    EXPECT_TRUE(menu("undo:", &enabled));
    EXPECT_TRUE(enabled);
    EXPECT_NEAR(pictureLeft(), before, 0.6);
    tab->updateUndoRedoState();
    EXPECT_TRUE(toolbarCanRedo());
    toolbar("ZQPDFToolbar_redo_Identifier");
    EXPECT_NEAR(pictureLeft(), before + 50, 0.6);
    EXPECT_FALSE(toolbarCanRedo());
    toolbar("ZQPDFToolbar_undo_Identifier");
    EXPECT_NEAR(pictureLeft(), before, 0.6);
    EXPECT_TRUE(menu("redo:"));
    EXPECT_NEAR(pictureLeft(), before + 50, 0.6);

    // With nothing more to redo, neither path changes anything, and the tab's older step stays.
    toolbar("ZQPDFToolbar_redo_Identifier");
    EXPECT_FALSE(menu("redo:"));
    toolbar("ZQPDFToolbar_undo_Identifier");
    toolbar("ZQPDFToolbar_undo_Identifier");
    EXPECT_NEAR(pictureLeft(), before, 0.6);
    EXPECT_EQ(documentUndos, 0);

    // Out of the mode, the tab's own step answers again.
    tab->viewManager()->setToolMode(ZQPDFToolsMode::none);
    tab->toolbarToolModeChanged();
    savingtest::waitFor(50);
    ASSERT_FALSE(view->isEditing());
    EXPECT_TRUE(toolbarCanUndo());
    toolbar("ZQPDFToolbar_undo_Identifier");
    EXPECT_EQ(documentUndos, 1);
}

// The tab of a fresh file in content editing, and what a user does there and after.
class ContentEditSessionTest : public ContentEditCommands {
public:
    // Two pages; the first is edited.
    std::shared_ptr<ZQMainViewController> editing(const std::string& name)
    {
        const auto path = contentFixture(folder, name, 2);
        const std::shared_ptr<ZQMainViewController> tab = openShown(qs(path));
        if (!tab || !tab->listView())
            return nullptr;
        setEditing(*tab, true);
        return tab->listView()->isEditing() ? tab : nullptr;
    }
    static void setEditing(ZQMainViewController& tab, bool on)
    {
        tab.viewManager()->setToolMode(on ? ZQPDFToolsMode::edit : ZQPDFToolsMode::none);
        tab.toolbarToolModeChanged();
        savingtest::waitFor(50);
    }
    // Two clicks after "Hello" in the page's first paragraph, as the user makes them, then the keys.
    static void typeAfterHello(ZQMainViewController& tab, const QString& typed, int pageIndex = 0)
    {
        TPDFListView* view = tab.listView();
        view->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
        view->goToPageIndex(pageIndex, false);
        drain();
        const std::shared_ptr<TPDFPage> page = tab.document()->pageAtIndex(uint64_t(pageIndex));
        std::optional<QRectF> frame;
        for (const TPDFEditAreaRecord& record : editAreaRecords(page))
            if (record.text && !frame)
                frame = record.frame;
        ASSERT_TRUE(frame);
        const QPointF afterHello(frame->left() + frame->width() * 5 / 11, frame->center().y());
        for (int click = 0; click < 2; ++click) {
            clickOnPage(*view, page, afterHello);
            drain();
        }
        typeKeys(*view, typed);
    }
    // The keys, sent where the keyboard is, as long as it is inside the page view.
    static void typeKeys(TPDFListView& pages, const QString& typed)
    {
        TPDFListView* view = &pages;
        for (const QChar c : typed) {
            // The offscreen platform activates every window shown, the content-editing toolbar
            // after the first key among them; on a desktop the tab's window keeps the keyboard.
            if (!view->window()->isActiveWindow()) {
                view->window()->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
            }
            QWidget* focused = QApplication::focusWidget();
            ASSERT_TRUE(focused && view->isAncestorOf(focused));
            QKeyEvent event(QEvent::KeyPress, Qt::Key_A + (c.toUpper().unicode() - 'A'), Qt::NoModifier, QString(c));
            QApplication::sendEvent(focused, &event);
            drain();
        }
    }
    // Whether the tab's title comes to say, within two seconds, that its document is edited (or not).
    static std::function<bool(bool)> titleMarks(const std::shared_ptr<ZQMainDocument>& document, const std::string& file)
    {
        const QString title = QString::fromStdString(file);
        return [document, title](bool edited) {
            return waitUntil([&] { return document->title() == (edited ? "*" + title : title); }, 2000);
        };
    }
    // The first word of the page as poppler reads it from a copy of the document.
    std::string firstWord(ZQMainViewController& tab, int pageIndex = 0)
    {
        const auto copy = folder.file("copy-" + std::to_string(++copies) + ".pdf");
        if (!tab.document()->writeCopyToURL(qs(copy)))
            return "(not written)";
        const auto words = orlo::test::popplerWords(copy, pageIndex + 1);
        return words.empty() ? std::string() : words.front().text;
    }
    orlo::test::FixtureFolder folder;
    int copies = 0;
};

TEST_F(ContentEditSessionTest, TheModesEditsAreUndoneAndRedoneAfterLeavingIt)
{
    struct Case {
        const char* name;
        bool saveInTheMode;
    };
    for (const Case& c : {Case{"unsaved", false}, Case{"saved while editing", true}}) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.saveInTheMode ? "saved" : "unsaved") + ".pdf";
        const std::shared_ptr<ZQMainViewController> tab = editing(file);
        ASSERT_TRUE(tab);
        const std::shared_ptr<ZQMainDocument> document = tab->myDocument();
        const std::vector<std::string> pages = orlo::test::pageContentAndResources(folder.file(file));
        ASSERT_EQ(pages.size(), 2u);
        const QString title = QString::fromStdString(file);
        const auto marked = [&](bool edited) {
            return waitUntil([&] { return document->title() == (edited ? "*" + title : title); }, 2000);
        };
        typeAfterHello(*tab, QStringLiteral("x"));
        EXPECT_TRUE(marked(true)) << document->title().toStdString();
        if (c.saveInTheMode) {
            document->saveDocument();
            ASSERT_TRUE(marked(false));
        }
        setEditing(*tab, false);
        ASSERT_FALSE(tab->listView()->isEditing());
        EXPECT_EQ(firstWord(*tab), "Hellox");
        // Unsaved, the document differs from its file; saved, it is the file.
        EXPECT_TRUE(marked(!c.saveInTheMode)) << document->title().toStdString();
        EXPECT_FALSE(tab->toolbarManager()->undoProperty->isDisabled);

        // Edit > Undo, whose key is Ctrl+Z.
        EXPECT_TRUE(menu("undo:"));
        EXPECT_EQ(firstWord(*tab), "Hello");
        EXPECT_TRUE(marked(c.saveInTheMode)) << document->title().toStdString();
        EXPECT_EQ(document->undoManager().redoActionName(), "Edit Content");

        toolbar(*tab, "ZQPDFToolbar_redo_Identifier");
        EXPECT_EQ(firstWord(*tab), "Hellox");
        EXPECT_TRUE(marked(!c.saveInTheMode)) << document->title().toStdString();

        document->saveDocument();
        ASSERT_TRUE(marked(false));
        EXPECT_EQ(orlo::test::popplerWords(folder.file(file)).front().text, "Hellox");
        EXPECT_TRUE(orlo::test::qpdfCheck(folder.file(file)));
        const std::vector<std::string> saved = orlo::test::pageContentAndResources(folder.file(file));
        ASSERT_EQ(saved.size(), 2u);
        EXPECT_NE(saved[0], pages[0]);
        EXPECT_EQ(saved[1], pages[1]) << "the page not edited is written as it was";
    }
}

// A picture clicked and deleted in the mode, on a page whose stream draws it between text: the
// page view and the page's thumbnail show the page without it at once, and still do once the
// view has drawn again after the selection went.
TEST_F(ContentEditSessionTest, ADeletedPictureLeavesTheViewAndTheThumbnailAtOnce)
{
    const std::shared_ptr<ZQMainViewController> tab = editing("deleted.pdf");
    ASSERT_TRUE(tab);
    TPDFListView* view = tab->listView();
    view->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
    const std::shared_ptr<TPDFPage> page = tab->document()->pageAtIndex(0);
    // The red left half of the 100 x 50 picture at (50, 150).
    const QPointF red(70, 175);
    const auto redAt = [](const QImage& image, const QPointF& at) {
        const QColor c = image.pixelColor(at.toPoint());
        return c.red() > 200 && c.green() < 100 && c.blue() < 100;
    };
    const auto viewShowsRed = [&] {
        const QImage shown = view->grab().toImage();
        const QPointF at = view->convertPointFromPage(red, page) * shown.devicePixelRatio();
        return redAt(shown, at);
    };
    const auto thumbnailShowsRed = [&] {
        ZQNThumbnail record(tab->document(), 0);
        // A drawing answers again once its file is written: the answer outlives this call.
        const auto drawn = std::make_shared<std::optional<QImage>>();
        record.generateImage(false, [drawn](const QImage& image, const std::shared_ptr<TPDFPage>&) { *drawn = image; });
        if (!waitUntil([&] { return drawn->has_value(); }, 5000) || (*drawn)->isNull())
            return true;
        const QImage& image = **drawn;
        return redAt(image, QPointF(red.x() / 400 * image.width(), (360 - red.y()) / 360 * image.height()));
    };
    ASSERT_TRUE(waitUntil(viewShowsRed, 5000));
    ASSERT_TRUE(thumbnailShowsRed());

    clickOnPage(*view, page, QPointF(100, 175));
    drain();
    ASSERT_EQ(view->editingAreas().size(), 1u);
    ASSERT_TRUE(view->editingAreas().front()->IsImageArea());
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    QTest::keyClick(focused, Qt::Key_Delete);
    drain();
    const auto records = editAreaRecords(page);
    ASSERT_EQ(std::count_if(records.begin(), records.end(), [](const TPDFEditAreaRecord& record) { return record.image; }), 2);
    EXPECT_TRUE(waitUntil([&] { return !viewShowsRed(); }, 5000)) << "the view after Delete";
    // Each check waits a while for a drawing that might bring the picture back.
    savingtest::waitFor(300);
    EXPECT_FALSE(viewShowsRed()) << "the view once laid out again";
    EXPECT_FALSE(thumbnailShowsRed());
}

TEST_F(ContentEditSessionTest, ATypedRunIsOneStepOfTheEditMenu)
{
    const std::string file = "run.pdf";
    const std::shared_ptr<ZQMainViewController> tab = editing(file);
    ASSERT_TRUE(tab);
    const std::vector<std::string> original = orlo::test::pageContentAndResources(folder.file(file));
    const auto marked = titleMarks(tab->myDocument(), file);
    typeAfterHello(*tab, QStringLiteral("abc"));
    EXPECT_TRUE(marked(true));
    // Undone in the mode, the tab is its file again; redone, it is edited again.
    EXPECT_TRUE(menu("undo:"));
    EXPECT_EQ(firstWord(*tab), "Hello");
    EXPECT_TRUE(marked(false)) << tab->myDocument()->title().toStdString();
    EXPECT_FALSE(tab->needSaveDocument());
    EXPECT_TRUE(menu("redo:"));
    EXPECT_EQ(firstWord(*tab), "Helloabc");
    EXPECT_TRUE(marked(true));
    EXPECT_TRUE(menu("undo:"));
    EXPECT_EQ(firstWord(*tab), "Hello");
    EXPECT_FALSE(menu("undo:"));
    // All taken back, the tab is its file again, and a save writes its pages as they were.
    setEditing(*tab, false);
    EXPECT_TRUE(marked(false));
    EXPECT_FALSE(tab->needSaveDocument());
    tab->myDocument()->saveDocument();
    EXPECT_TRUE(orlo::test::qpdfCheck(folder.file(file)));
    EXPECT_EQ(orlo::test::pageContentAndResources(folder.file(file)), original);
}

// Undo and redo in the mode mark the tab as what they lead to: back where a save in the mode
// left the page the tab shows no mark, a step away on either side it does; an edit made after
// undoing past the save leaves no way back to it, and the mark stays.
TEST_F(ContentEditSessionTest, UndoBackToASaveInTheModeClearsTheMarkAndRedoPutsItBack)
{
    const std::string file = "saved.pdf";
    const std::shared_ptr<ZQMainViewController> tab = editing(file);
    ASSERT_TRUE(tab);
    const std::shared_ptr<ZQMainDocument> document = tab->myDocument();
    const auto marked = titleMarks(document, file);
    typeAfterHello(*tab, QStringLiteral("x"));
    const std::string saved = firstWord(*tab);
    document->saveDocument();
    ASSERT_TRUE(marked(false));
    ASSERT_EQ(orlo::test::popplerWords(folder.file(file)).front().text, saved);
    typeAfterHello(*tab, QStringLiteral("y"));
    const std::string after = firstWord(*tab);
    ASSERT_NE(after, saved);
    ASSERT_TRUE(marked(true));

    struct Step {
        const char* name;
        std::function<void()> act;
        std::string word;  // the page's first word after it
        bool edited;
    };
    const auto undo = [&] { EXPECT_TRUE(menu("undo:")); };
    const auto redo = [&] { EXPECT_TRUE(menu("redo:")); };
    const Step steps[] = {
        {"undone to the save", undo, saved, false},
        {"redone past it", redo, after, true},
        {"undone to it again", undo, saved, false},
        {"undone past it", undo, "Hello", true},
        {"redone to it", redo, saved, false},
        {"undone past it once more", undo, "Hello", true},
        {"a new edit there", [&] { typeAfterHello(*tab, QStringLiteral("z")); }, "Helloz", true},
        {"that edit undone", undo, "Hello", true},
        {"and redone", redo, "Helloz", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(firstWord(*tab), step.word);
        EXPECT_TRUE(marked(step.edited)) << document->title().toStdString();
        EXPECT_EQ(tab->needSaveDocument(), step.edited);
    }
}

// The ways a user leaves the mode.
struct LeavingRoute {
    const char* name;
    std::function<void(ZQMainViewController&)> leave;
};

const std::vector<LeavingRoute>& leavingRoutes()
{
    static const std::vector<LeavingRoute> routes = {
        {"the Edit tool chosen off", [](ZQMainViewController& tab) { ContentEditSessionTest::setEditing(tab, false); }},
        {"the markup tools", [](ZQMainViewController& tab) {
             tab.viewManager()->setToolMode(ZQPDFToolsMode::markup);
             tab.toolbarToolModeChanged();
             savingtest::waitFor(50);
         }},
        {"the page organiser", [](ZQMainViewController& tab) {
             tab.enterPageEditMode();
             savingtest::waitFor(50);
         }},
    };
    return routes;
}

TEST_F(ContentEditSessionTest, EditsOnTwoPagesUndoneAfterTheModeLeaveTheTabAsItsFile)
{
    enum class Save { never, betweenTheEdits, afterTheEdits };
    for (const LeavingRoute& route : leavingRoutes())
        for (const Save save : {Save::never, Save::betweenTheEdits, Save::afterTheEdits}) {
            SCOPED_TRACE(std::string(route.name) + ", save " + std::to_string(int(save)));
            const std::string file = "two-" + std::to_string(copies++) + ".pdf";
            const std::shared_ptr<ZQMainViewController> tab = editing(file);
            ASSERT_TRUE(tab);
            const std::shared_ptr<ZQMainDocument> document = tab->myDocument();
            const auto marked = titleMarks(document, file);
            typeAfterHello(*tab, QStringLiteral("x"), 0);
            if (save == Save::betweenTheEdits) {
                document->saveDocument();
                ASSERT_TRUE(marked(false));
            }
            typeAfterHello(*tab, QStringLiteral("y"), 1);
            typeAfterHello(*tab, QStringLiteral("z"), 0);
            if (save == Save::afterTheEdits) {
                document->saveDocument();
                ASSERT_TRUE(marked(false));
            }
            route.leave(*tab);
            ASSERT_FALSE(tab->listView()->isEditing());
            const std::string edited = firstWord(*tab, 0);
            EXPECT_TRUE(edited == "Helloxz" || edited == "Hellozx") << edited;
            EXPECT_EQ(firstWord(*tab, 1), "Helloy");
            EXPECT_TRUE(marked(save != Save::afterTheEdits)) << document->title().toStdString();

            // Undone, the pages are as the file was before the mode: only a save in the mode
            // leaves the tab differing from its file.
            EXPECT_TRUE(menu("undo:"));
            EXPECT_EQ(firstWord(*tab, 0), "Hello");
            EXPECT_EQ(firstWord(*tab, 1), "Hello");
            EXPECT_TRUE(marked(save != Save::never)) << document->title().toStdString();
            EXPECT_EQ(tab->needSaveDocument(), save != Save::never);
            EXPECT_TRUE(menu("redo:"));
            EXPECT_EQ(firstWord(*tab, 0), edited);
            EXPECT_EQ(firstWord(*tab, 1), "Helloy");
            EXPECT_TRUE(marked(save != Save::afterTheEdits)) << document->title().toStdString();
        }
}

TEST_F(ContentEditSessionTest, EditsAllTakenBackInTheModeLeaveNoMarkAndNoStep)
{
    for (const LeavingRoute& route : leavingRoutes())
        for (const bool saveBetween : {false, true}) {
            SCOPED_TRACE(std::string(route.name) + (saveBetween ? ", saved between" : ""));
            const std::string file = "back-" + std::to_string(copies++) + ".pdf";
            const std::shared_ptr<ZQMainViewController> tab = editing(file);
            ASSERT_TRUE(tab);
            const std::shared_ptr<ZQMainDocument> document = tab->myDocument();
            const auto marked = titleMarks(document, file);
            typeAfterHello(*tab, QStringLiteral("x"), 0);
            if (saveBetween) {
                document->saveDocument();
                ASSERT_TRUE(marked(false));
            }
            typeAfterHello(*tab, QStringLiteral("y"), 1);
            // Both edits taken back in the mode, last first, with the second page in view.
            EXPECT_TRUE(menu("undo:"));
            EXPECT_TRUE(menu("undo:"));
            EXPECT_FALSE(menu("undo:"));
            EXPECT_TRUE(marked(saveBetween)) << "in the mode: " << document->title().toStdString();
            route.leave(*tab);
            ASSERT_FALSE(tab->listView()->isEditing());
            EXPECT_EQ(firstWord(*tab, 0), "Hello");
            EXPECT_EQ(firstWord(*tab, 1), "Hello");
            // Unsaved, the tab is its file again; saved between, the file holds the first edit.
            EXPECT_TRUE(marked(saveBetween)) << document->title().toStdString();
            EXPECT_EQ(tab->needSaveDocument(), saveBetween);
            EXPECT_FALSE(document->undoManager().canUndo());
        }
}

// A watermark chosen in the mode: the mode ends first, the text typed one undo step of the
// document, and the watermark another, which Edit > Undo takes out before the typing; taken off
// from the mode, it comes back with Edit > Undo.
TEST_F(ContentEditSessionTest, AWatermarkChangedInTheModeIsAStepOfItsOwnAfterTheTyping)
{
    const std::shared_ptr<ZQMainViewController> tab = editing("marked.pdf");
    ASSERT_TRUE(tab);
    TPDFListView* view = tab->listView();
    typeAfterHello(*tab, QStringLiteral("x"));
    ASSERT_EQ(firstWord(*tab), "Hellox");
    const auto shows = [&](const std::string& word) {
        const auto copy = folder.file("marked-" + std::to_string(++copies) + ".pdf");
        if (!tab->document()->writeCopyToURL(qs(copy)))
            return false;
        const auto words = orlo::test::popplerWords(copy, 1);
        return std::any_of(words.begin(), words.end(), [&](const auto& w) { return w.text == word; });
    };

    tab->zqPDFToolbarControllerDidToolbarItemClicked(QStringLiteral("ZQPDFToolbar_edit_addWatermark_Identifier"));
    QWidget* host = tab->markEditMode();
    ASSERT_TRUE(host);
    EXPECT_FALSE(view->isEditing());
    auto* mode = host->findChild<ZQWatermarkController*>();
    ASSERT_TRUE(mode);
    ASSERT_TRUE(waitUntil([&] { return mode->documentPreview()->pdfView()->document() == mode->pdfDocument; }));
    mode->propertyController()->textAreaView()->setPlainText(QStringLiteral("Stamped"));
    mode->propertyController()->reloadData();
    host->findChild<ZQEditToolbarView*>()->applyButton()->contendButtonClick(nullptr);
    savingtest::waitFor(50);
    ASSERT_FALSE(tab->markEditMode());
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(firstWord(*tab), "Hellox");
    EXPECT_TRUE(shows("Stamped"));

    bool enabled = false;
    EXPECT_TRUE(menu("undo:", &enabled));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(shows("Stamped"));
    EXPECT_EQ(firstWord(*tab), "Hellox");
    EXPECT_TRUE(menu("undo:"));
    EXPECT_EQ(firstWord(*tab), "Hello");
    EXPECT_TRUE(menu("redo:"));
    EXPECT_TRUE(menu("redo:"));
    EXPECT_EQ(firstWord(*tab), "Hellox");
    EXPECT_TRUE(shows("Stamped"));

    // Taken off from the mode, the watermark comes back with Edit > Undo.
    setEditing(*tab, true);
    ASSERT_TRUE(view->isEditing());
    panels->alertAnswers = {0};
    tab->zqPDFToolbarControllerDidToolbarItemClicked(QStringLiteral("ZQPDFToolbar_edit_removeWatermark_Identifier"));
    savingtest::waitFor(50);
    EXPECT_FALSE(view->isEditing());
    EXPECT_FALSE(shows("Stamped"));
    EXPECT_TRUE(menu("undo:", &enabled));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(shows("Stamped"));
    EXPECT_EQ(firstWord(*tab), "Hellox");
}

// The text being typed into when the user looks at another tab takes the keys again once its tab
// is back in front, with no click: the caret blinks where it was.
TEST_F(ContentEditSessionTest, TheTextTypedIntoTakesTheKeysAgainAfterATabSwitch)
{
    const std::shared_ptr<ZQMainViewController> tab = editing("switched.pdf");
    ASSERT_TRUE(tab);
    typeAfterHello(*tab, QStringLiteral("x"));
    ASSERT_EQ(firstWord(*tab), "Hellox");
    HBTabStripModel* tabs = windows.front()->browser()->tabStripModel();
    const int32_t edited = tabs->activeIndex();
    ASSERT_TRUE(openShown(makePdf("other.pdf")));
    ASSERT_NE(tabs->activeIndex(), edited);
    tabs->selectTabContentsAtIndex(tabs->activeIndex(), true);
    drain();
    tabs->selectTabContentsAtIndex(edited, true);
    drain();
    TPDFListView* view = tab->listView();
    ASSERT_TRUE(view->isVisible());
    ASSERT_TRUE(view->isEditing());
    typeKeys(*view, QStringLiteral("y"));
    EXPECT_EQ(firstWord(*tab), "Helloxy");
}

}  // namespace
