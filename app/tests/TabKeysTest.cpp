// A document tab's key table with synthetic key events, its zoom commands, and its monitors with
// two tabs in one window and a second window: keys act only in the tab that is shown.

#include "DocumentTestSupport.h"
#include "ContentEditTestSupport.h"
#include "FormFieldTestSupport.h"
#include "PageViewTestSupport.h"

#include "annotations/TPDFMarkupAnnotation.h"
#include "contentedit/ZQContentEditCallbacks.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "document/ZQDocumentPageView.h"
#include "platform/DocumentController.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "pdfview/TPDFListViewPresentation.h"
#include "shell/ZQWindowInteractionState.h"
#include "support/FixtureFolder.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "view/TPDFScrollView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <fstream>

#include <gtest/gtest.h>

namespace {

using pageviewtest::qs;
using pageviewtest::waitFor;

// A tab in a window of its own, on a document of `pages` pages of 612 × 792.
struct ShownTab {
    // The window is declared before the tab, so by member order it also outlives it.
    QWidget window;
    std::unique_ptr<ZQMainViewController> tab = std::make_unique<ZQMainViewController>();
    // Not owned here. attach() hands it out, and it must not be used once the tab is reset.
    ZQDocumentPageView* pages = nullptr;

    // The steps run in a fixed order: document, view into a layout, page view, toolbar, then the
    // loaded and appeared calls. With `into` the tab joins the caller's window, which the caller
    // has to show; `window` then stays hidden.
    explicit ShownTab(const std::filesystem::path& file, QWidget* into = nullptr)
    {
        tab->setDocument(TPDFDocument::createWithURL(qs(file)));
        QWidget* host = into ? into : &window;
        // A second tab put into the same host finds the layout already there and is added to it,
        // since a widget can have only one layout.
        if (!host->layout()) {
            auto* layout = new QVBoxLayout(host);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        host->layout()->addWidget(tab->view());
        pages = ZQDocumentPageView::attach(*tab);
        tab->initToolbar();
        if (!into) {
            window.resize(1200, 900);
            window.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        }
        waitFor(80);
        tab->PDFViewDocumentDidLoaded();
        waitFor(80);
        tab->viewDidAppear();
    }
    ~ShownTab()
    {
        // The view leaves its parent first, so the window's own child cleanup can no longer reach
        // it. The tab goes next, while `window` is still alive, because members are destroyed
        // after this body has run.
        tab->view()->setParent(nullptr);
        tab.reset();
    }
    // The answer of the table for one key, as the page view asks it.
    bool ask(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The event goes straight to the table and not through Qt's dispatch, so neither the view
        // nor an event filter sees it. False means the key was consumed, true that it goes on to
        // the view; a true answer here therefore scrolls nothing by itself.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        return tab->PDFListViewKeyDownIsContinue(pages, &event);
    }
    int64_t page() const { return pages->currentPageIndex(); }
    ZQPDFViewManager& state() { return *tab->viewManager(); }
};

class TabKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The controller is shared by the whole process, so the scripted prompts go in before a
        // tab is opened and TearDown takes them out again.
        orlo::DocumentController::shared().setPrompts(prompts);
        // Read mode is kept in the shared settings and a new tab picks it up from there. A value
        // left by another test would open this test's tab in read mode.
        orlo::SettingsStore::standard().remove(ZQMainViewController::kReadModeKey);
    }
    void TearDown() override { orlo::DocumentController::shared().setPrompts(nullptr); }
    // Page indexes start at 0, so the default six pages end at index 5, which the last-page case
    // of the key table relies on.
    std::unique_ptr<ShownTab> open(int count = 6, const std::string& name = "keys.pdf")
    {
        return std::make_unique<ShownTab>(folder.makePdf(name, count));
    }

    // Tabs are locals of the tests and go before the fixture's members, so the folder outlives the
    // documents opened from it.
    orlo::test::FixtureFolder folder;
    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();
};

// The case names below use Mac words for these: Command is Ctrl, Option is Alt and Control is
// Meta.
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Alt = Qt::AltModifier;
constexpr auto Meta = Qt::MetaModifier;
constexpr auto Shift = Qt::ShiftModifier;

TEST_F(TabKeysTest, WhileAGuideShowsEveryKeyIsConsumedAndChangesNothing)
{
    auto shown = open();
    // Both hooks capture by reference, so changing `guide` later changes the hook's answer without
    // installing it again.
    bool guide = true;
    int bookmarks = 0;
    shown->tab->keyHooks().isGuideWindowShown = [&guide] { return guide; };
    shown->tab->keyHooks().addBookmarkForCurrentPage = [&bookmarks] { ++bookmarks; };
    // The list mixes keys that would otherwise turn pages, add a bookmark, open the right panel or
    // choose a tool with Q, which the table normally lets through. Each must answer false here.
    const std::vector<std::pair<int, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_Down, {}}, {Qt::Key_Right, {}}, {Qt::Key_Space, {}}, {Qt::Key_Escape, {}}, {Qt::Key_B, Ctrl},
        {Qt::Key_F4, {}}, {Qt::Key_1, Alt}, {Qt::Key_Return, {}}, {Qt::Key_Backspace, {}}, {Qt::Key_Q, {}},
    };
    for (const auto& [key, modifiers] : keys) {
        EXPECT_FALSE(shown->ask(key, modifiers)) << key;
        EXPECT_EQ(shown->page(), 0);
        EXPECT_FALSE(shown->state().showRightSide());
        EXPECT_EQ(bookmarks, 0);
    }
    // Q was refused inside the loop and now goes on, so the guide alone made the difference.
    guide = false;
    EXPECT_TRUE(shown->ask(Qt::Key_Q));
}

TEST_F(TabKeysTest, CtrlBWithoutAHookTogglesTheCurrentPagesBookmark)
{
    auto shown = open();
    const auto document = shown->pages->document();
    // The page has to start without a bookmark, or the two presses would be read the wrong way
    // round. The second press tells a toggle from a command that only adds.
    ASSERT_FALSE(document->bookmarkForPageIndex(0));
    shown->ask(Qt::Key_B, Ctrl);
    EXPECT_TRUE(document->bookmarkForPageIndex(0));
    shown->ask(Qt::Key_B, Ctrl);
    EXPECT_FALSE(document->bookmarkForPageIndex(0));
}

// The cases share one tab and run in the order listed, so each starts from the state the one
// before it left. Moving or removing a case can break its neighbours.
TEST_F(TabKeysTest, TableAnswersAndActions)
{
    auto shown = open();
    int bookmarks = 0;
    shown->tab->keyHooks().addBookmarkForCurrentPage = [&bookmarks] { ++bookmarks; };
    TPDFListView& view = *shown->pages;
    // `setUp` and `check` may be empty functions and are tested before being called. `answer` is
    // what the table must return: false for consumed, true for passed on.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool answer;
        std::function<void()> check;
    };
    // Shows single pages and goes to index 2, which has neighbours on both sides: one step forward
    // gives 3, one step back gives 1. Cases that turn pages start here, so they do not depend on
    // where the last one ended.
    const auto single = [&view] {
        view.setIsPageContinuous(false);
        view.setDisplayViewMode(0);
        view.layoutDocumentView();
        view.goToPageIndex(2, false);
    };
    // Two pairs depend on their order: "B alone" expects the count still at 1 from the case before
    // it, and F4 with modifiers closes the panel that plain F4 has just opened.
    const std::vector<Case> cases = {
        {"Command+B adds a bookmark", {}, Qt::Key_B, Ctrl, false, [&] { EXPECT_EQ(bookmarks, 1); }},
        {"B alone goes on", {}, Qt::Key_B, {}, true, [&] { EXPECT_EQ(bookmarks, 1); }},
        {"Option+1 chooses text selection", {}, Qt::Key_1, Alt, true,
         [&] { EXPECT_EQ(shown->state().viewToolsType(), ZQPDFViewToolsType::select); }},
        {"Option+2 the hand", {}, Qt::Key_2, Alt, true,
         [&] { EXPECT_EQ(shown->state().viewToolsType(), ZQPDFViewToolsType::scroll); }},
        {"Option+5 area zoom", {}, Qt::Key_5, Alt, true,
         [&] { EXPECT_EQ(shown->state().viewToolsType(), ZQPDFViewToolsType::areaZoom); }},
        {"F4 opens the right panel", {}, Qt::Key_F4, {}, true, [&] { EXPECT_TRUE(shown->state().showRightSide()); }},
        {"F4 with modifiers closes it", {}, Qt::Key_F4, Ctrl | Shift | Alt, true,
         [&] { EXPECT_FALSE(shown->state().showRightSide()); }},
        {"Space turns to the next page", single, Qt::Key_Space, {}, false, [&] { EXPECT_EQ(shown->page(), 3); }},
        {"Down without a scroller turns the page", single, Qt::Key_Down, {}, false, [&] { EXPECT_EQ(shown->page(), 3); }},
        {"Up without a scroller turns back", single, Qt::Key_Up, {}, false, [&] { EXPECT_EQ(shown->page(), 1); }},
        {"Right turns forward", single, Qt::Key_Right, Ctrl, false, [&] { EXPECT_EQ(shown->page(), 3); }},
        {"Left turns back", single, Qt::Key_Left, {}, false, [&] { EXPECT_EQ(shown->page(), 1); }},
        {"Right on the last page goes on to the view", [&] { single(); view.goToPageIndex(5, false); }, Qt::Key_Right,
         {}, true, [&] { EXPECT_EQ(shown->page(), 5); }},
        {"Down in a continuous view scrolls", [&] { view.setIsPageContinuous(true); }, Qt::Key_Down, {}, true, {}},
        {"Control+Command+H chooses the highlight in markup",
         [&] { shown->tab->pdfToolbarController()->selectItem(QStringLiteral("ZQPDFToolbar_Form_Identifier")); },
         Qt::Key_H, Ctrl | Meta, true,
         [&] {
             // The set-up selected the form item in the toolbar, so the shortcut has to set the
             // mode as well as the sub tool.
             EXPECT_EQ(shown->state().toolMode(), ZQPDFToolsMode::markup);
             EXPECT_EQ(shown->state().subToolMode(), ZQPDFSubToolMode::highlight);
         }},
        {"Control+Command+comma the distance measure", {}, Qt::Key_Comma, Ctrl | Meta, true,
         [&] { EXPECT_EQ(shown->state().subToolMode(), ZQPDFSubToolMode::measure); }},
        {"Command+Shift+T the text editing tool", {}, Qt::Key_T, Ctrl | Shift, true,
         [&] { EXPECT_EQ(shown->state().toolMode(), ZQPDFToolsMode::edit); }},
        {"an unknown key goes on", {}, Qt::Key_Q, {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setUp)
            c.setUp();
        // Gives layout and scrollers time to follow the set-up, since the arrow keys answer by
        // whether the view can scroll.
        waitFor(20);
        EXPECT_EQ(shown->ask(c.key, c.modifiers), c.answer);
        if (c.check)
            c.check();
    }
}

TEST_F(TabKeysTest, ArrowsAnswerByTheScrollers)
{
    auto shown = open(3);
    TPDFListView& view = *shown->pages;
    // A scale that needs both scrollers.
    view.setAutoScales(false);
    // At scale 3 a page of 612 × 792 measures 1836 × 2376, more than the 1200 × 900 window can
    // show in either direction.
    view.setScaleFactor(3);
    view.setIsPageContinuous(false);
    // The scrollers follow the layout, which a loaded machine makes late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->tab->pdfViewCanHorizontalScroll(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown->tab->pdfViewCanVerticalScroll(); }, 5000));
    // With a scroller to move, the arrows are left to the view, so the table answers true and must
    // not turn the page: it stays at 0.
    EXPECT_TRUE(shown->ask(Qt::Key_Right));
    EXPECT_TRUE(shown->ask(Qt::Key_Down));
    EXPECT_EQ(shown->page(), 0);
    // Scrollers switched off: the keys turn pages.
    view.documentView()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.documentView()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scale is still 3 and the page still wider than the window, so the answer follows the
    // scroll bar policy and not the page size alone.
    EXPECT_FALSE(shown->tab->pdfViewCanHorizontalScroll());
    EXPECT_FALSE(shown->ask(Qt::Key_Right));
    EXPECT_EQ(shown->page(), 1);
}

TEST_F(TabKeysTest, EscapeLeavesReadModeAndTheToolsItEnds)
{
    auto shown = open();
    // The flag and the call belong together: the flag records the mode, and openPDFReadMode() then
    // applies it to the tab.
    shown->state().setIsPDFReadMode(true);
    shown->tab->openPDFReadMode();
    // Escape answers true although it has just left read mode, so the key still goes on to the
    // view.
    EXPECT_TRUE(shown->ask(Qt::Key_Escape));
    EXPECT_FALSE(shown->state().isPDFReadMode());
    // The stored value has to fall with the flag, or the next tab opened would start in read mode
    // again.
    EXPECT_FALSE(orlo::SettingsStore::standard().value(ZQMainViewController::kReadModeKey).toBool());

    // The four tools Escape leaves through their toolbar item answer false.
    struct Tool {
        const char* item;
        ZQPDFToolsMode mode;
        ZQPDFSubToolMode subTool;
    };
    const Tool tools[] = {
        {"ZQPDFToolbar_Scan_Identifier", ZQPDFToolsMode::scan, ZQPDFSubToolMode::scanExtractText},
        {"ZQPDFToolbar_Tools_Identifier", ZQPDFToolsMode::tools, ZQPDFSubToolMode::toolsExtractText},
    };
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.item);
        // Mode and sub tool are written straight into the state, without a toolbar click, so each
        // round starts from a known pair whatever the previous Escape left.
        shown->state().setToolMode(tool.mode);
        shown->state().setSubToolMode(tool.subTool);
        EXPECT_FALSE(shown->ask(Qt::Key_Escape));
    }
    // The counterpart: with a markup tool chosen, Escape is passed on.
    shown->state().setToolMode(ZQPDFToolsMode::markup);
    shown->state().setSubToolMode(ZQPDFSubToolMode::highlight);
    EXPECT_TRUE(shown->ask(Qt::Key_Escape));
}

TEST_F(TabKeysTest, EqualsAndMinusChangeTheBorderOfShapesOnly)
{
    const auto file = folder.file("shapes.pdf");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // on disk before the tab opens it.
    std::ofstream(file, std::ios::binary) << annotest::pdfWithAnnotations({
        "<< /Type /Annot /Subtype /Square /Rect [100 100 180 160] /BS << /W 17.5 >> /C [1 0 0] >>",
        "<< /Type /Annot /Subtype /Highlight /Rect [100 300 180 320] /QuadPoints [100 320 180 320 100 300 180 300]"
        " /BS << /W 2 >> /C [1 1 0] >>",
    }).toStdString();
    ShownTab shown(file);
    TPDFListView& view = *shown.pages;
    const auto all = view.document()->pageAtIndex(0)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    // value_or() turns a page without a list into an empty one, and this check then stops the test
    // before all[0] and all[1] are read.
    ASSERT_EQ(all.size(), 2u);
    const auto square = all[0], highlight = all[1];
    // The keys work on the active annotations, so the square has to be made active before the
    // first press.
    view.updateActiveAnnotations({square});
    EXPECT_TRUE(shown.ask(Qt::Key_Equal));
    // The width starts at 17.5, just under the upper limit. The first press has to land on 18 and
    // the second has to stay there.
    EXPECT_DOUBLE_EQ(square->borderWidth(), 18);
    EXPECT_TRUE(shown.ask(Qt::Key_Equal));
    EXPECT_DOUBLE_EQ(square->borderWidth(), 18) << "at most 18";
    // The same at the lower end: from 1.5, two presses must end at exactly 1, not below it.
    square->setBorderWidth(1.5);
    EXPECT_TRUE(shown.ask(Qt::Key_Minus));
    EXPECT_TRUE(shown.ask(Qt::Key_Minus));
    EXPECT_DOUBLE_EQ(square->borderWidth(), 1) << "at least 1";

    // A text markup takes no width from these keys.
    const double width = highlight->borderWidth();
    // The table answers true for the highlight as it did for the square, so the unchanged width is
    // the only sign that the key was ignored.
    view.updateActiveAnnotations({highlight});
    EXPECT_TRUE(shown.ask(Qt::Key_Equal));
    EXPECT_DOUBLE_EQ(highlight->borderWidth(), width);
}

TEST_F(TabKeysTest, DeleteOnAFormFieldNeedsTheRightToChangeTheDocument)
{
    // `denied` holds the restrictions for the encrypted copy, `answer` the table's result and
    // `prompts` how often the owner password must be asked for.
    struct Case {
        const char* name;
        std::vector<std::string> denied;
        bool answer;
        int prompts;
    };
    const std::vector<Case> cases = {
        {"unrestricted", {}, true, 0},
        // Filling fields is allowed, removing one is a change of the document.
        {"fill only", {"--modify=form"}, false, 1},
        {"nothing", {"--modify=none"}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own form, with the case name in the file name, so no round opens a
        // file that another has changed.
        const auto form = formtest::makeForm(folder, std::string("form-") + c.name + ".pdf");
        // The unrestricted case opens the form as it was made; the others open an encrypted copy
        // carrying the restrictions of the case.
        const auto file = c.denied.empty() ? form
                                           : folder.encrypt(form, std::string("locked-") + c.name + ".pdf", "", "owner",
                                                            256, c.denied);
        ShownTab shown(file);
        int prompted = 0;
        // Installed before the key is sent. It counts the request and answers at once, so no
        // dialog waits for input. The counter is captured by reference and has to be read while
        // this round's tab is alive.
        shown.tab->setOwnerPasswordPrompt([&prompted](const QString&, std::function<bool(int, const QString&)> answer) {
            ++prompted;
            answer(1, QString());
        });
        const auto page = shown.pages->document()->pageAtIndex(0);
        std::shared_ptr<TPDFAnnotation> field;
        // There is no break, so the last form field on the page is the one kept. Any will do, as
        // only its type matters here.
        for (const auto& annotation : page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}))
            if (std::dynamic_pointer_cast<TPDFWidgetAnnotation>(annotation))
                field = annotation;
        ASSERT_TRUE(field);
        shown.pages->updateActiveAnnotations({field});
        EXPECT_EQ(shown.ask(Qt::Key_Backspace), c.answer);
        // The count is read after a pause, so a prompt that comes up after the key has answered is
        // counted too.
        waitFor(50);
        EXPECT_EQ(prompted, c.prompts);
    }
}

TEST_F(TabKeysTest, DeleteOfACommentNeedsTheRightToComment)
{
    const auto file = folder.encrypt(folder.makePdf("plain.pdf", 1), "no-comments.pdf", "", "owner", 256,
                                     {"--annotate=n"});
    ShownTab shown(file);
    int prompted = 0;
    shown.tab->setOwnerPasswordPrompt([&prompted](const QString&, std::function<bool(int, const QString&)> answer) {
        ++prompted;
        answer(1, QString());
    });
    // The test has made no annotation active, yet the restricted document refuses the key and asks
    // for the owner password once.
    EXPECT_FALSE(shown.ask(Qt::Key_Backspace));
    waitFor(50);
    EXPECT_EQ(prompted, 1);
    // An unrestricted document for comparison, with the other delete key: there the key goes on.
    // The restricted tab stays open beside it.
    auto plain = open(1, "open.pdf");
    EXPECT_TRUE(plain->ask(Qt::Key_Delete));
}

TEST_F(TabKeysTest, ZoomCommands)
{
    auto shown = open(3);
    TPDFListView& view = *shown->pages;
    // The scale at which one page fills the height left between the margins. With a view 900 high
    // and margins of 10 above and below, for example, it would be 880 / 792, about 1.11.
    const double fitHeight =
        (view.height() - view.pageBreakMargins().top - view.pageBreakMargins().bottom) / 792.0;
    // An empty `scale` means that no exact value is expected, as for fit width, whose result
    // depends on the window.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        ZQPDFZoomType type;
        bool autoScales;
        std::optional<double> scale;
    };
    // The order counts: "actual size at 1" has no set-up and relies on the case before it having
    // left the scale at 1.0.
    const std::vector<Case> cases = {
        {"fit width", [&] { view.setAutoScales(false); view.setScaleFactor(2); }, ZQPDFZoomType::autoFit, true, {}},
        {"fit height", {}, ZQPDFZoomType::fitPage, false, fitHeight},
        {"actual size", {}, ZQPDFZoomType::actualSize, false, 1.0},
        // At exactly 1.0 nothing changes.
        {"actual size at 1", {}, ZQPDFZoomType::actualSize, false, 1.0},
        {"zoom in", [&] { view.setAutoScales(false); view.setScaleFactor(1.0); }, ZQPDFZoomType::zoomIn, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setUp)
            c.setUp();
        waitFor(30);
        const double before = view.scaleFactor();
        shown->tab->selectZoom(c.type);
        waitFor(30);
        EXPECT_EQ(view.autoScales(), c.autoScales);
        if (c.scale) {
            EXPECT_NEAR(view.scaleFactor(), *c.scale, 0.01);
        }
        // The size of a step is not fixed here, only its direction.
        if (c.type == ZQPDFZoomType::zoomIn) {
            EXPECT_GT(view.scaleFactor(), before);
        }
    }
    // The last case zoomed in from 1.0, so one step out has to come back to 1.0 or less. The 1e-9
    // leaves room for rounding.
    shown->tab->selectZoom(ZQPDFZoomType::zoomOut);
    EXPECT_LT(view.scaleFactor(), 1.0 + 1e-9);

    // A document-mark editor zooms its own preview; with none open nothing zooms.
    const double scale = view.scaleFactor();
    // While the edit type is set, the command must leave the page view's scale alone. It is set
    // back to none below so that it does not affect what follows.
    shown->state().setEditType(ZQPDFEditModeType::watermark);
    shown->tab->doZoomIn();
    EXPECT_DOUBLE_EQ(view.scaleFactor(), scale);
    shown->state().setEditType(ZQPDFEditModeType::none);

    // A tab without a page view takes the commands without harm.
    ZQMainViewController empty;
    // This tab has neither a document nor a page view. Returning without a crash is all that is
    // tested.
    empty.selectZoom(ZQPDFZoomType::fitPage);
    empty.keyDownEditCmdDown();
}

TEST_F(TabKeysTest, CommandArrowsGoToTheEnds)
{
    auto shown = open(5);
    // Five pages end at index 4. Down jumps there and Left steps back to 3; of the two Rights, the
    // first reaches 4 and the second has nowhere to go. Up then returns to 0.
    shown->tab->keyDownEditCmdDown();
    EXPECT_EQ(shown->page(), 4);
    shown->tab->keyDownEditCmdLeft();
    EXPECT_EQ(shown->page(), 3);
    shown->tab->keyDownEditCmdRight();
    shown->tab->keyDownEditCmdRight();
    EXPECT_EQ(shown->page(), 4);
    shown->tab->keyDownEditCmdUp();
    EXPECT_EQ(shown->page(), 0);
    EXPECT_EQ(ZQMainViewController::fontSizes().size(), 20);
    EXPECT_FALSE(ZQMainViewController::fontSizes().contains(QStringLiteral("19")));
}

TEST_F(TabKeysTest, ArrowsWhileContentEditing)
{
    ShownTab shown(contentedittest::contentFixture(folder, "content.pdf", 3));
    TPDFListView& view = *shown.pages;
    view.setIsPageContinuous(false);
    view.setDisplayViewMode(0);
    view.setAutoScales(false);
    // At scale 1 a page 612 wide fits into the 1200 wide window, so there is no horizontal
    // scroller and Left and Right are free to turn pages. The assertion further down checks this.
    view.setScaleFactor(1);
    view.layoutDocumentView();
    waitFor(60);
    shown.tab->contentEditing()->beginContentEditing();
    waitFor(150);
    // The arrows answer differently while content is being edited, so the test stops here if the
    // editor did not start.
    ASSERT_TRUE(view.isEditing());
    ASSERT_EQ(shown.page(), 0);

    // Control+B is the content editor's bold, answered here.
    EXPECT_FALSE(shown.ask(Qt::Key_B, Meta));

    // No editing area: Left and Right are consumed, the page turns when it can.
    waitFor(100);
    ASSERT_FALSE(shown.tab->pdfViewCanHorizontalScroll());
    EXPECT_FALSE(shown.ask(Qt::Key_Right));
    EXPECT_EQ(shown.page(), 1);
    EXPECT_FALSE(shown.ask(Qt::Key_Left));
    EXPECT_EQ(shown.page(), 0);
    // A visible vertical scroller: Down is consumed, Up goes on to the view.
    view.setScaleFactor(4);
    // At scale 4 the page is 3168 high, well over the window. The scroller follows the layout with
    // a delay, so the test waits for it instead of checking once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.tab->pdfViewCanVerticalScroll(); }, 5000));
    const int64_t at = shown.page();
    // The reverse of normal viewing, where Down is left to the view whenever a vertical scroller
    // can move. The page must stay the same for both keys.
    EXPECT_FALSE(shown.ask(Qt::Key_Down));
    EXPECT_TRUE(shown.ask(Qt::Key_Up));
    EXPECT_EQ(shown.page(), at);
}

// --- the monitors ---

TEST_F(TabKeysTest, MonitorsActOnlyInTheShownTab)
{
    // Two tabs in one window, the second hidden as a tab switch hides it; a second window.
    QWidget window;
    // `window` is declared before the two tabs and so destroyed after them, as each tab has to
    // take its view out of a window that still exists.
    window.resize(1100, 800);
    ShownTab first(folder.makePdf("first.pdf", 4), &window);
    ShownTab second(folder.makePdf("second.pdf", 4), &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    second.tab->view()->hide();
    waitFor(100);
    auto other = open(2, "other.pdf");
    int escapes = 0;
    // The observer writes to `escapes`. The token is declared after the counter and is therefore
    // destroyed before it.
    auto token = orlo::NotificationCenter::defaultCenter().addObserver(
        ZQMainViewController::kEscNotification, nullptr, [&escapes](const orlo::Notification&) { ++escapes; });

    // Escape leaves read mode in the shown tab only.
    for (ShownTab* tab : {&first, &second})
        tab->state().setIsPDFReadMode(true);
    // Unlike ask(), keyClick sends the key through Qt's event handling, which is where the
    // monitors listen.
    QTest::keyClick(first.pages, Qt::Key_Escape);
    waitFor(30);
    EXPECT_FALSE(first.state().isPDFReadMode());
    EXPECT_TRUE(second.state().isPDFReadMode()) << "a hidden tab takes no Escape";
    // first's monitor and other's both see Escape only for their own window.
    EXPECT_EQ(escapes, 1);
    other->state().setIsPDFReadMode(true);
    QTest::keyClick(other->pages, Qt::Key_Escape);
    EXPECT_FALSE(other->state().isPDFReadMode());
    EXPECT_EQ(escapes, 2);

    // Option-scroll magnifies the shown tab's view.
    first.pages->setAutoScales(false);
    first.pages->setScaleFactor(1.0);
    const QPointF inside(200, 200);
    // Sends one wheel event with Alt held down. The delta is an angle in eighths of a degree, so
    // 120 is one notch of a usual wheel; the pixel delta stays empty. sendEvent delivers before it
    // returns, which is why the event can live on the stack.
    const auto wheel = [&](QWidget* target, QPoint delta) {
        QWheelEvent event(inside, target->mapToGlobal(inside), QPoint(), delta, Qt::NoButton, Qt::AltModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    wheel(first.pages->documentView()->viewport(), QPoint(0, 120));
    EXPECT_GT(first.pages->scaleFactor(), 1.0);
    // The horizontal form X11 gives under Alt.
    const double after = first.pages->scaleFactor();
    // With Alt held the turn can arrive on the x axis. Here -240 with no vertical part, two
    // notches backwards, has to zoom out.
    wheel(first.pages->documentView()->viewport(), QPoint(-240, 0));
    EXPECT_LT(first.pages->scaleFactor(), after);
    // Not while cropping an image.
    first.state().setSubToolMode(ZQPDFSubToolMode::editCrop);
    // The scale is taken after the sub tool is set, so the comparison covers just the one wheel
    // turn made while cropping.
    const double cropping = first.pages->scaleFactor();
    wheel(first.pages->documentView()->viewport(), QPoint(0, 120));
    EXPECT_DOUBLE_EQ(first.pages->scaleFactor(), cropping);
    first.state().setSubToolMode(ZQPDFSubToolMode::none);

    // The monitors go with the tab: no filter is left behind.
    first.tab->removeEventMonitor();
    first.tab->removeKeyEventMonitor();
    EXPECT_FALSE(first.tab->hasEventMonitor());
    first.state().setIsPDFReadMode(true);
    QTest::keyClick(first.pages, Qt::Key_Escape);
    // Read mode was switched on again and Escape sent, but the count stays at 2: nothing listens
    // for this tab any more.
    EXPECT_EQ(escapes, 2);
}

TEST_F(TabKeysTest, ClicksInTheSlideShowTurnPagesUnlessThePenShows)
{
    auto shown = open(5);
    TPDFListView& view = *shown->pages;
    view.setIsPageContinuous(false);
    // The clicks depend on both: the window must be in presentation mode, and the draw view must
    // exist before the pen can be switched on.
    ZQWindowInteractionState::setInteractionMode(&shown->window, ZQInteractionMode::presentation);
    CreatePresentationDrawView(view);
    // `x` is in the page view's coordinates, while the click goes to the scroll area's viewport,
    // so the point is mapped. The height is always the middle of the view.
    const auto click = [&](double x) {
        QTest::mouseClick(view.documentView()->viewport(), Qt::LeftButton, {},
                          view.documentView()->viewport()->mapFrom(&view, QPoint(int(x), view.height() / 2)));
        waitFor(30);
    };
    // From page 0, the click at three quarters leads to 1, the one in the middle to 2 and the one
    // at a quarter back to 1.
    click(view.width() * 0.75);
    EXPECT_EQ(shown->page(), 1);
    click(view.width() / 2.0);
    EXPECT_EQ(shown->page(), 2) << "the middle turns forward";
    click(view.width() * 0.25);
    EXPECT_EQ(shown->page(), 1);
    enterPresentationDrawMode(view);
    click(view.width() * 0.75);
    EXPECT_EQ(shown->page(), 1) << "the pen draws";
    exitPresentationDrawMode(view);
    // The pen is already off here, so the last click shows that leaving presentation mode is
    // enough to stop clicks from turning pages.
    ZQWindowInteractionState::setInteractionMode(&shown->window, ZQInteractionMode::normal);
    click(view.width() * 0.75);
    EXPECT_EQ(shown->page(), 1) << "outside the slide show a click is the view's";
}

}  // namespace
