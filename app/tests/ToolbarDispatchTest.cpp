// The tab's side of toolbar clicks, offscreen on a document tab: each family of identifiers does
// what its tab list says, and the shared closing steps run for every click.

#include "DocumentTestSupport.h"

#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "feedback/ComponentMessage.h"
#include "document/ZQDocumentPageView.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "platform/DocumentController.h"
#include "selects/ComponentSelect.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "text/TPDFSelection.h"
#include "toolbar/ZQPDFToolbarController.h"
#include "toolbar/ZQPDFToolbarManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;

QString id(const char* middle)
{
    return ZQPDFToolbarManager::identifier(QString::fromLatin1(middle));
}

class ToolbarDispatchTest : public ::testing::Test {
protected:
    FixtureFolder fixtures;
    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();
    std::unique_ptr<ZQMainViewController> tab;

    void SetUp() override
    {
        orlo::DocumentController::shared().setPrompts(prompts);
        tab = std::make_unique<ZQMainViewController>();
        tab->setDocument(TPDFDocument::createWithURL(QString::fromStdString(fixtures.makePdf("dispatch.pdf").string())));
        ASSERT_TRUE(ZQDocumentPageView::attach(*tab));
        // The page view takes the document when it is first shown; offscreen it is handed over.
        if (!tab->listView()->document())
            tab->listView()->setDocument(tab->document());
        tab->initToolbar();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ZQEventManager::shared().clearEvents();
    }
    void TearDown() override { tab.reset(); }

    ZQPDFViewManager& state() { return *tab->viewManager(); }
    ZQPDFToolbarManager& items() { return *tab->toolbarManager(); }
    TPDFListView& pages() { return *tab->listView(); }
    std::shared_ptr<TPDFPage> firstPage() { return pages().document()->pageAtIndex(0); }
    // The click as the secondary toolbar reports it, its state already set.
    void choose(ZQPDFToolsMode mode, ZQPDFSubToolMode tool, const QString& identifier)
    {
        state().setToolMode(mode);
        state().setSubToolMode(tool);
        tab->zqPDFToolbarControllerDidToolbarItemClicked(identifier);
    }
    void selectAllText()
    {
        const std::shared_ptr<TPDFPage> page = firstPage();
        pages().setCurrentSelection(page->selectionForRect(page->boundsForBox(kTPDFDisplayBoxMediaBox)));
        ASSERT_TRUE(pages().currentSelection());
    }
    size_t annotationCount()
    {
        const auto& list = firstPage()->annotations();
        return list ? list->size() : 0;
    }
};

TEST_F(ToolbarDispatchTest, AMarkupToolOverSelectedTextMakesItsAnnotationAndSingleModePutsTheToolDown)
{
    struct Case {
        ZQPDFSubToolMode tool;
        const char* middle;
        bool continuous;
        bool makes;
    };
    const Case cases[] = {
        {ZQPDFSubToolMode::highlight, "highlight", false, true},
        {ZQPDFSubToolMode::underline, "underline", true, true},
        {ZQPDFSubToolMode::note, "note", false, false},
        {ZQPDFSubToolMode::pen, "pen", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle);
        selectAllText();
        state().setMarkup_isContinue(c.continuous);
        state().setMarkup_ContinueEnable(true);
        const size_t before = annotationCount();
        choose(ZQPDFToolsMode::markup, c.tool, id(c.middle));
        EXPECT_EQ(annotationCount(), before + (c.makes ? 1 : 0));
        EXPECT_EQ(pages().currentSelection() == nullptr, c.makes) << "the selection goes with its annotation";
        const bool putDown = c.makes && !c.continuous;
        EXPECT_EQ(state().subToolMode(), putDown ? ZQPDFSubToolMode::none : c.tool);
        if (putDown) {
            EXPECT_FALSE(state().markup_ContinueEnable());
        }
        pages().clearSelection();
    }
}

TEST_F(ToolbarDispatchTest, OnlyStampAndSignOpenTheRightPanelAndTheirReleaseClosesIt)
{
    struct Case {
        ZQPDFSubToolMode tool;
        const char* middle;
        bool shownBefore;
        bool shownAfter;
    };
    const Case cases[] = {
        {ZQPDFSubToolMode::stamp, "stamp", false, true},
        {ZQPDFSubToolMode::sign, "sign", false, true},
        {ZQPDFSubToolMode::rectangle, "rectangle", false, false},
        {ZQPDFSubToolMode::rectangle, "rectangle", true, true},
        {ZQPDFSubToolMode::none, "stamp", true, false},
        {ZQPDFSubToolMode::none, "highlight", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.middle) + (c.shownBefore ? " shown" : " hidden"));
        state().setShowRightSide(c.shownBefore);
        choose(ZQPDFToolsMode::markup, c.tool, id(c.middle));
        EXPECT_EQ(state().showRightSide(), c.shownAfter);
    }
    state().setShowRightSide(false);
    choose(ZQPDFToolsMode::fill, ZQPDFSubToolMode::fillSign, id("fill_sign"));
    EXPECT_TRUE(state().showRightSide());
    choose(ZQPDFToolsMode::fill, ZQPDFSubToolMode::none, id("fill_sign"));
    EXPECT_FALSE(state().showRightSide());
    // The area text tools use the panel while they are on; the whole-file recognition does not.
    choose(ZQPDFToolsMode::tools, ZQPDFSubToolMode::toolsExtractText, id("tools_ExtractText"));
    EXPECT_TRUE(state().showRightSide());
    choose(ZQPDFToolsMode::tools, ZQPDFSubToolMode::none, id("tools_OCR"));
    EXPECT_FALSE(state().showRightSide());
    choose(ZQPDFToolsMode::scan, ZQPDFSubToolMode::scanExtractText, id("scan_extractText"));
    EXPECT_TRUE(state().showRightSide());
    choose(ZQPDFToolsMode::scan, ZQPDFSubToolMode::none, id("scan_extractText"));
    EXPECT_FALSE(state().showRightSide());
}

TEST_F(ToolbarDispatchTest, TheContinueItemSaysWhichModeIsOn)
{
    state().setMarkup_ContinueEnable(true);
    state().setMarkup_isContinue(true);
    choose(ZQPDFToolsMode::markup, ZQPDFSubToolMode::pen, id("continue"));
    ASSERT_TRUE(tab->componentMessageView());
    EXPECT_EQ(tab->componentMessageView()->properties()->title, "Continuous annotation mode on");
    EXPECT_TRUE(pages().continueAddAnnotation());
    state().setMarkup_isContinue(false);
    choose(ZQPDFToolsMode::markup, ZQPDFSubToolMode::pen, id("continue"));
    EXPECT_EQ(tab->componentMessageView()->properties()->title, "Single annotation mode on");
    EXPECT_FALSE(pages().continueAddAnnotation());
}

TEST_F(ToolbarDispatchTest, UndoAndRedoShowTheirMessageEvenWithNothingToTakeBack)
{
    pages().undoManager().removeAllActions();
    for (const char* middle : {"undo", "redo"}) {
        SCOPED_TRACE(middle);
        tab->zqPDFToolbarControllerDidToolbarItemClicked(id(middle));
        ASSERT_TRUE(tab->componentMessageView());
        EXPECT_EQ(tab->componentMessageView()->properties()->title,
                  QString::fromLatin1(middle) == "undo" ? "Undo" : "Redo");
        EXPECT_TRUE(items().undoProperty->isDisabled);
    }
}

TEST_F(ToolbarDispatchTest, PageEditingStylesSetTheRangeFieldAndCommandsRecordTheirEvents)
{
    ZQPDFToolbarManager& m = items();
    m.page_pageInfo_Property->text = QStringLiteral("1-3");
    tab->zqPDFToolbarControllerDidToolbarItemClicked(id("PageEdit_page_oddPage"));
    EXPECT_FALSE(m.page_pageInfo_Property->creatable);
    EXPECT_EQ(m.page_pageInfo_Property->text, "1-3");
    tab->zqPDFToolbarControllerDidToolbarItemClicked(id("PageEdit_page_CustomPage"));
    EXPECT_TRUE(m.page_pageInfo_Property->creatable);
    EXPECT_EQ(m.page_pageInfo_Property->text, "");
    tab->zqPDFToolbarControllerDidToolbarItemClicked(id("PageEdit_page_AllPage"));
    EXPECT_FALSE(m.page_pageInfo_Property->creatable);

    // Without the organiser's grid both zoom items stay usable.
    m.page_Increase_Property->isDisabled = true;
    tab->zqPDFToolbarControllerDidToolbarItemClicked(id("PageEdit_Increase"));
    EXPECT_FALSE(m.page_Increase_Property->isDisabled);
    EXPECT_FALSE(m.page_Reduce_Property->isDisabled);

    ZQEventManager::shared().clearEvents();
    for (const char* middle : {"PageEdit_ReSize", "PageEdit_LeftRotate", "PageEdit_Delete"})
        tab->zqPDFToolbarControllerDidToolbarItemClicked(id(middle));
    const QList<ZQEventManager::Event> expected = {{"Subtbr", "PageEdit", "PageEdit_PageSize", 2},
                                                   {"Subtbr", "PageEdit", "PageEdit_Rotate", 2}};
    EXPECT_EQ(ZQEventManager::shared().events(), expected);
}

TEST_F(ToolbarDispatchTest, TheDocumentMarkCommandsRecordTheirEvents)
{
    state().setToolMode(ZQPDFToolsMode::edit);
    for (const char* middle : {"edit_removeHF", "edit_batchRemoveBates", "edit_addWatermark"})
        tab->zqPDFToolbarControllerDidToolbarItemClicked(id(middle));
    const QList<ZQEventManager::Event> expected = {{"Subtbr", "Edit", "Edit_RemoveHeader&Footer", 2},
                                                   {"Subtbr", "Edit", "Edit_BatchRemoveBatesNumber", 2}};
    EXPECT_EQ(ZQEventManager::shared().events(), expected);
}

TEST_F(ToolbarDispatchTest, TheAlignEntriesMoveBySelectedFieldsByTheirLabelsNotTheirNames)
{
    const std::shared_ptr<TPDFPage> page = firstPage();
    const std::vector<QRectF> boxes = {{100, 100, 40, 20}, {200, 300, 60, 40}, {400, 200, 20, 60}};
    TPDFListView::AnnotationList made;
    for (const QRectF& box : boxes)
        made.push_back(pages().addAnnotationWithType(6, nullptr, page, box));
    ASSERT_EQ(annotationCount(), 3u);
    state().setToolMode(ZQPDFToolsMode::form);

    // "Align Horizontally" lines the centres up on one horizontal line; nothing moves sideways.
    pages().updateActiveAnnotations(made);
    tab->zqPDFToolbarControllerDidToolbarItemClicked(id("form_Align_Vert"));
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_NEAR(made[i]->bounds().center().y(), made[0]->bounds().center().y(), 0.01) << i;
        EXPECT_DOUBLE_EQ(made[i]->bounds().left(), boxes[i].left()) << i;
    }
    // "Align Left" puts every left edge on the leftmost one.
    tab->zqPDFToolbarControllerDidToolbarItemClicked(id("form_Align_Left"));
    for (const auto& annotation : made)
        EXPECT_DOUBLE_EQ(annotation->bounds().left(), 100);
}

TEST_F(ToolbarDispatchTest, AFieldToolPutsThePageViewIntoTheFormToolWithItsFieldType)
{
    struct Case {
        ZQPDFSubToolMode tool;
        const char* middle;
        int64_t type;
    };
    const Case cases[] = {
        {ZQPDFSubToolMode::formText, "form_text", 102},    {ZQPDFSubToolMode::formCheckbox, "form_checkbox", 101},
        {ZQPDFSubToolMode::formRadio, "form_radio", 100},  {ZQPDFSubToolMode::formList, "form_list", 104},
        {ZQPDFSubToolMode::formDropdown, "form_dropdown", 103}, {ZQPDFSubToolMode::formOK, "form_OK", 105},
        {ZQPDFSubToolMode::none, "form_text", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.middle);
        choose(ZQPDFToolsMode::form, c.tool, id(c.middle));
        EXPECT_EQ(pages().toolMode(), 6);
        EXPECT_EQ(pages().annotationType(), c.type);
    }
}

TEST_F(ToolbarDispatchTest, MarkingForRedactionTakesThePanelDownAndPressesTheMarkButton)
{
    state().setShowRightSide(true);
    pages().setIsRedactWhite(true);
    choose(ZQPDFToolsMode::protect, ZQPDFSubToolMode::protectRedact, id("protect_redact"));
    EXPECT_FALSE(pages().isRedactWhite());
    EXPECT_FALSE(state().showRightSide());
    ZQRedactToolbarController& bar = tab->pdfToolbarController()->redactToolbar;
    EXPECT_EQ(bar.button(ZQRedactToolbarController::mark)->properties()->state, ComponentState::pressed);
    EXPECT_EQ(bar.button(ZQRedactToolbarController::whiteOut)->properties()->state, ComponentState::normal);
    tab->zqPDFToolbarControllerDidToolbarItemClicked(id("protect_redactWhite"));
    EXPECT_TRUE(pages().isRedactWhite());
}

TEST_F(ToolbarDispatchTest, AnUnknownIdentifierRunsOnlyTheClosingSteps)
{
    state().setToolMode(ZQPDFToolsMode::markup);
    state().setSubToolMode(ZQPDFSubToolMode::none);
    tab->refreshToolbarViewHeightInfo();
    ASSERT_EQ(tab->toolbarBoxHeight(), 80);
    // The toolbar set the view mode without the tab hearing of it; any click catches up the box.
    state().setToolMode(ZQPDFToolsMode::none);
    tab->zqPDFToolbarControllerDidToolbarItemClicked(QStringLiteral("ZQPDFToolbar_nothing_Identifier"));
    EXPECT_EQ(tab->toolbarBoxHeight(), 40);
    EXPECT_TRUE(ZQEventManager::shared().events().isEmpty());
}

// --- the toolbar's mode and field reports ---

TEST_F(ToolbarDispatchTest, EachViewToolPutsThePageViewIntoItsTool)
{
    const std::pair<ZQPDFViewToolsType, int64_t> cases[] = {
        {ZQPDFViewToolsType::scroll, 1},   {ZQPDFViewToolsType::magnify, 2}, {ZQPDFViewToolsType::contentSelection, 3},
        {ZQPDFViewToolsType::areaZoom, 5}, {ZQPDFViewToolsType::select, 4},
    };
    for (const auto& [tool, pageTool] : cases) {
        SCOPED_TRACE(int(tool));
        state().setViewToolsType(tool);
        tab->pdfViewToolsChanged();
        EXPECT_EQ(pages().toolMode(), pageTool);
    }
}

TEST_F(ToolbarDispatchTest, EnteringOrLeavingContentEditingRefreshesUndoAndRedo)
{
    struct Step {
        ZQPDFToolsMode mode;
        bool refreshes;
    };
    const Step steps[] = {{ZQPDFToolsMode::markup, false}, {ZQPDFToolsMode::edit, true},
                          {ZQPDFToolsMode::markup, true}, {ZQPDFToolsMode::form, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(int(step.mode));
        state().setToolMode(step.mode);
        state().setSubToolMode(ZQPDFSubToolMode::none);
        const int before = tab->undoRedoRefreshCount();
        tab->toolbarToolModeChanged();
        EXPECT_EQ(tab->undoRedoRefreshCount(), before + (step.refreshes ? 1 : 0));
    }
}

TEST_F(ToolbarDispatchTest, ATypedPageRangeOutOfTheDocumentIsRefusedAndEmptied)
{
    ComponentSelect select;
    select.setProperties(items().page_pageInfo_Property);
    const auto type = [&](const char* text, bool pageEditing) {
        state().setIsPageEditMode(pageEditing);
        items().page_pageInfo_Property->text = QString::fromLatin1(text);
        tab->pageRangeEditingEnded(&select);
    };
    type("1", true);
    EXPECT_TRUE(prompts->alerts.isEmpty());
    type("", true);
    EXPECT_TRUE(prompts->alerts.isEmpty());
    type("9", false);
    EXPECT_TRUE(prompts->alerts.isEmpty()) << "outside page editing the field is left alone";
    EXPECT_EQ(items().page_pageInfo_Property->text, "9");

    type("9", true);
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts.first().message,
              "dispatch.pdf Invalid page range or the page number is out of range. Please try again.");
    EXPECT_EQ(prompts->alerts.first().style, orlo::AlertRequest::Style::Critical);
    EXPECT_EQ(items().page_pageInfo_Property->text, "");
    state().setIsPageEditMode(false);
}

}  // namespace
