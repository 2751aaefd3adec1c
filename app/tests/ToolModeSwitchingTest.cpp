// A document tab's toolbar mode and sub-tool put its page view into their tool mode and
// annotation type; the tab shares its view state with its toolbar items.

#include "AnnotationTestSupport.h"
#include "DocumentTestSupport.h"

#include "annotations/TPDFSquareAnnotation.h"
#include "document/ZQDocumentPageView.h"
#include "pdfview/TPDFListView.h"
#include "toolbar/ZQPDFToolbarManager.h"
#include "preferences/ZQPDFViewManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using doctest::ScriptedPrompts;
using orlo::test::FixtureFolder;

namespace {

using annotest::store;

// Records the page view's tool and type changes in order.
class SetterRecorder : public TPDFListViewDelegate {
public:
    QStringList calls;
    void PDFListViewChangedToolMode(TPDFListView*, int64_t mode) override { calls << QString("tool %1").arg(mode); }
    void PDFListViewChangedAnnotationType(TPDFListView*, int64_t type) override { calls << QString("type %1").arg(type); }
};

// A tab that counts how often it closed its measurement windows.
class CountingController : public ZQMainViewController {
public:
    int measureWindowsHidden = 0;
    void hideMeasureFloatingWindows() override { ++measureWindowsHidden; }
};

void runEventsFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class ToolModeTest : public ::testing::Test {
protected:
    FixtureFolder fixtures;
    std::shared_ptr<ScriptedPrompts> prompts = std::make_shared<ScriptedPrompts>();
    std::shared_ptr<CountingController> controller = std::make_shared<CountingController>();
    TPDFListView* view = nullptr;

    void SetUp() override
    {
        orlo::DocumentController::shared().setPrompts(prompts);
        store().remove(ZQMainViewController::kMeasureTypeKey);
        store().remove(ZQMainViewController::kDigitalSignatureKey);
    }
    void TearDown() override
    {
        store().remove(ZQMainViewController::kMeasureTypeKey);
        store().remove(ZQMainViewController::kDigitalSignatureKey);
    }
    void open(const std::filesystem::path& file)
    {
        controller->setDocument(TPDFDocument::createWithURL(QString::fromStdString(file.string())));
        view = ZQDocumentPageView::attach(*controller);
        ASSERT_TRUE(view);
    }
    void choose(int64_t mode, int64_t subTool)
    {
        controller->viewManager()->setToolMode(ZQPDFToolsMode(mode));
        controller->viewManager()->setSubToolMode(ZQPDFSubToolMode(subTool));
        controller->updatePDFViewAnnotationMode();
    }
};

// The page view's type before a case: a "type unchanged" case keeps it.
constexpr int64_t kUntouched = 77;

}  // namespace

TEST_F(ToolModeTest, EveryModeAndSubToolPutsThePageViewIntoItsTool)
{
    open(fixtures.makePdf("plain.pdf", 2));
    struct Case {
        int64_t mode;
        int64_t subTool;
        int64_t tool;
        int64_t type;
        bool hidden = false;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 0},     {0, 5, 0, 0},
        // markup
        {1, 0, 0, 0},     {1, 1, 4, 8},     {1, 2, 4, 9},     {1, 3, 4, 10},    {1, 4, 4, 11},   {1, 5, 4, 3},
        {1, 6, 4, 1},     {1, 7, 4, 14},    {1, 8, 4, 16},    {1, 9, 4, 6},     {1, 10, 4, 7},   {1, 11, 4, 5},
        {1, 12, 4, 4},    {1, 14, 4, 12},   {1, 15, 4, 13},   {1, 13, 4, 18},   {1, 20, 4, kUntouched},
        // page editing keeps the tool
        {2, 0, 0, 0},     {2, 3, 0, kUntouched},
        // content editing on a document that may be changed
        {3, 0, 7, kUntouched}, {3, 16, 7, kUntouched}, {3, 17, 7, kUntouched}, {3, 18, 8, 2},
        // crop: its preview needs the document in the page view, which this view has not loaded
        // yet, so the tab is given back rather than left with the page view hidden
        {3, 19, 0, kUntouched, false}, {3, 30, 0, kUntouched},
        // form fields
        {4, 0, 6, 0},     {4, 20, 6, 102},  {4, 21, 6, 101},  {4, 22, 6, 100},  {4, 23, 6, 104}, {4, 24, 6, 103},
        {4, 25, 6, 105},  {4, 26, 6, 106},  {4, 1, 6, kUntouched},
        // fill and sign
        {5, 0, 0, kUntouched}, {5, 27, 4, 202}, {5, 28, 4, 201}, {5, 29, 4, 203}, {5, 30, 4, 204},
        {5, 31, 4, 205},  {5, 32, 4, 207},  {5, 33, 4, 13},   {5, 1, 4, kUntouched},
        {6, 0, 0, kUntouched}, {6, 4, 0, kUntouched},
        {7, 35, 11, 209}, {7, 34, 9, 15},   {7, 0, 0, kUntouched}, {7, 36, 0, kUntouched},
        {8, 37, 12, kUntouched}, {8, 36, 0, kUntouched}, {8, 0, 0, kUntouched},
        {9, 39, 14, kUntouched}, {9, 38, 12, kUntouched}, {9, 40, 0, kUntouched},
    };
    prompts->tickSuppression = true;
    ASSERT_FALSE(view->document());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", sub-tool " << c.subTool);
        view->setToolMode(0);
        view->setAnnotationType(kUntouched);
        view->setHidden(false);
        choose(c.mode, c.subTool);
        EXPECT_EQ(view->toolMode(), c.tool);
        EXPECT_EQ(view->annotationType(), c.type);
        EXPECT_EQ(view->isHidden(), c.hidden);
    }
    // The next mode shows the page view again.
    choose(1, 1);
    EXPECT_FALSE(view->isHidden());
    runEventsFor(400);
}

TEST_F(ToolModeTest, TheMeasurementTypeIsTheLastOneChosen)
{
    open(fixtures.makePdf("plain.pdf"));
    for (const auto& [stored, type] : {std::pair{QVariant(17), int64_t(17)}, std::pair{QVariant("17"), int64_t(17)},
                                       std::pair{QVariant("a line"), int64_t(18)}, std::pair{QVariant(2.5), int64_t(18)}}) {
        store().setValue(ZQMainViewController::kMeasureTypeKey, stored);
        annotest::reopenStore({ZQMainViewController::kMeasureTypeKey});
        view->setAnnotationType(0);
        choose(1, 13);
        EXPECT_EQ(view->annotationType(), type) << stored.toString().toStdString();
    }
}

TEST_F(ToolModeTest, RedactionAndSignatureFieldsSetTheTypeBeforeTheTool)
{
    open(fixtures.makePdf("plain.pdf"));
    const auto recorder = std::make_shared<SetterRecorder>();
    view->setPdfListViewDelegate(recorder);
    prompts->tickSuppression = true;
    struct Case {
        int64_t subTool;
        QStringList calls;
    };
    for (const Case& c : std::vector<Case>{{34, {"tool 0", "type 15", "tool 9"}}, {35, {"tool 0", "type 209", "tool 11"}}}) {
        choose(1, 1);
        recorder->calls.clear();
        choose(7, c.subTool);
        EXPECT_EQ(recorder->calls, c.calls) << c.subTool;
    }
}

TEST_F(ToolModeTest, AnOpenDocumentMarkEditorHidesThePageView)
{
    open(fixtures.makePdf("plain.pdf"));
    for (const int64_t editor : {1, 2, 3, 4}) {
        controller->viewManager()->setEditType(ZQPDFEditModeType(editor));
        choose(3, 16);
        EXPECT_TRUE(view->isHidden()) << editor;
        EXPECT_EQ(view->toolMode(), 0);
    }
    controller->viewManager()->setEditType(ZQPDFEditModeType::none);
    choose(3, 16);
    EXPECT_FALSE(view->isHidden());
    EXPECT_EQ(view->toolMode(), 7);
}

TEST_F(ToolModeTest, EditingADocumentThatForbidsChangesOnlyLetsTheSelectionGo)
{
    const auto source = fixtures.makePdf("source.pdf");
    open(fixtures.encrypt(source, "secured.pdf", "", "owner", 256, {"--modify=none"}));
    ASSERT_FALSE(controller->document()->allowsDocumentChanges());
    ASSERT_FALSE(controller->document()->isLocked());
    const auto square = annotest::make<TPDFSquareAnnotation>(controller->document(), QRectF(20, 20, 40, 40));
    view->setToolMode(4);
    view->updateActiveAnnotationsWithoutDelegate({square});
    ASSERT_EQ(view->activeAnnotations().size(), 1u);
    choose(3, 0);
    EXPECT_NE(view->toolMode(), 7);
    EXPECT_TRUE(view->activeAnnotations().empty());

    // A document that may be changed enters content editing, and starts with no undo steps.
    auto open = std::make_shared<CountingController>();
    open->setDocument(TPDFDocument::createWithURL(QString::fromStdString(source.string())));
    TPDFListView* editable = ZQDocumentPageView::attach(*open);
    ASSERT_TRUE(editable);
    editable->undoManager().beginUndoGrouping();
    editable->undoManager().registerUndo(this, [] {});
    editable->undoManager().endUndoGrouping();
    ASSERT_TRUE(editable->undoManager().canUndo());
    open->viewManager()->setToolMode(ZQPDFToolsMode::edit);
    open->updatePDFViewAnnotationMode();
    EXPECT_EQ(editable->toolMode(), 7);
    EXPECT_FALSE(editable->undoManager().canUndo());
}

TEST_F(ToolModeTest, MeasurementWindowsStayThroughMarkupMode)
{
    open(fixtures.makePdf("plain.pdf"));
    struct Step {
        int64_t mode;
        int64_t subTool;
        int hiddenAfter;
    };
    const std::vector<Step> steps = {
        {1, 13, 0},  // measuring
        {1, 1, 0},   // highlight, still markup
        {1, 13, 0},
        {4, 13, 0},  // another mode while the measurement is still the sub-tool
        {4, 20, 1},  // leaving it
        {9, 0, 2},
        {3, 16, 3},
    };
    for (const Step& s : steps) {
        controller->viewManager()->setToolMode(ZQPDFToolsMode(s.mode));
        controller->viewManager()->setSubToolMode(ZQPDFSubToolMode(s.subTool));
        controller->toolbarViewModeChanged();
        EXPECT_EQ(controller->measureWindowsHidden, s.hiddenAfter) << s.mode << " " << s.subTool;
    }
}

TEST_F(ToolModeTest, TheSignatureFieldHintShowsUntilTheUserSilencesIt)
{
    open(fixtures.makePdf("plain.pdf"));
    prompts->tickSuppression = false;
    choose(7, 35);
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].style, orlo::AlertRequest::Style::Informational);
    EXPECT_EQ(prompts->alerts[0].buttons, QStringList{"OK"});
    EXPECT_EQ(prompts->alerts[0].suppressionTitle, QStringLiteral("Do not show this message again"));
    EXPECT_TRUE(prompts->alerts[0].message.startsWith("Using your mouse, click and drag"));
    EXPECT_FALSE(store().contains(ZQMainViewController::kDigitalSignatureKey));

    choose(7, 0);
    prompts->tickSuppression = true;
    choose(7, 35);
    ASSERT_EQ(prompts->alerts.size(), 2);
    annotest::reopenStore({ZQMainViewController::kDigitalSignatureKey});
    EXPECT_EQ(store().value(ZQMainViewController::kDigitalSignatureKey).toString(), QStringLiteral("YES"));

    choose(7, 0);
    choose(7, 35);
    EXPECT_EQ(prompts->alerts.size(), 2);
    // The deferred guide checks of the protect mode run harmlessly with the guides unavailable.
    runEventsFor(400);
}

TEST_F(ToolModeTest, TheTabSharesItsViewStateAndContinuousAdding)
{
    EXPECT_FALSE(controller->toolbarManager()->pdfViewManager());
    controller->view();
    EXPECT_EQ(controller->toolbarManager()->pdfViewManager(), controller->viewManager());

    for (const bool continuing : {false, true}) {
        store().setValue(ZQPDFViewManager::kMarkupIsContinueKey, continuing);
        auto tab = std::make_shared<ZQMainViewController>();
        TPDFListView page;
        page.setContinueAddAnnotation(!continuing);
        tab->initPDFView(page);
        EXPECT_EQ(page.continueAddAnnotation(), continuing);
    }
    store().remove(ZQPDFViewManager::kMarkupIsContinueKey);

    controller->viewManager()->setViewToolsType(ZQPDFViewToolsType::select);
    controller->updatePDFViewToolsType(3);
    EXPECT_EQ(controller->viewManager()->viewToolsType(), ZQPDFViewToolsType::magnify);
}
