// The right-side host over annotations read from a file that mutool wrote: which panel each
// tool and selection shows, its title, header and header button, the guide rectangle and the
// scrolled content height; the empty state before and after a reload.

#include "PageViewTestSupport.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "controls/ComponentButton.h"
#include "document/TPDFDocument.h"
#include "navigation/ComponentEmpty.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "support/FixtureFolder.h"
#include "stamps/ZQStampController.h"
#include "stamps/ZQStampListController.h"
#include "toolbar/ZQRightSideController.h"
#include "userfeedback/ZQUserFeekbackWindowController.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

using pageviewtest::qs;
using pageviewtest::waitFor;
using Kind = ZQRightPanelKind;
using Sub = ZQPDFSubToolMode;
using Mode = ZQPDFToolsMode;

// One page whose annotations stand in the order of `kNames`; mutool writes the file.
const std::vector<std::pair<std::string, std::string>> kAnnotations = {
    {"square", "/Subtype/Square/Rect[10 10 60 60]/C[1 0 0]"},
    {"circle", "/Subtype/Circle/Rect[70 10 120 60]/C[0 0 1]"},
    {"line", "/Subtype/Line/Rect[10 70 200 90]/L[10 80 200 80]/C[0 0 0]"},
    {"arrow", "/Subtype/Line/Rect[10 100 200 120]/L[10 110 200 110]/LE[/None/OpenArrow]/C[0 0 0]"},
    {"measureLine", "/Subtype/Line/Rect[10 130 200 150]/L[10 140 200 140]/C[0 0 0]/IT/LineDimension"
                    "/Measure<</Type/Measure/R(1 in = 1 in)/X[<</U(in)/C 0.0138889>>]/D[<</U(in)/C 1>>]/A[<</U(sq in)/C 1>>]>>"},
    {"ink", "/Subtype/Ink/Rect[10 160 100 220]/InkList[[10 160 50 200 100 220]]/C[0 0 0]"},
    {"freeText", "/Subtype/FreeText/Rect[10 230 150 260]/DA(/Helv 12 Tf 0 g)/Contents(Box)"},
    {"note", "/Subtype/Text/Rect[160 230 180 250]/Contents(Note)"},
    {"stamp", "/Subtype/Stamp/Rect[200 10 300 60]/Name/Approved"},
    {"highlight", "/Subtype/Highlight/Rect[200 70 300 90]/QuadPoints[200 90 300 90 200 70 300 70]/C[1 1 0]"},
    {"underline", "/Subtype/Underline/Rect[200 100 300 120]/QuadPoints[200 120 300 120 200 100 300 100]/C[0 0 1]"},
    {"textField", "/Subtype/Widget/FT/Tx/T(name)/Rect[320 10 450 30]/DA(/Helv 10 Tf 0 g)"},
    {"checkBox", "/Subtype/Widget/FT/Btn/T(check)/Rect[320 40 340 60]"},
    {"radio", "/Subtype/Widget/FT/Btn/Ff 32768/T(radio)/Rect[320 70 340 90]"},
    {"push", "/Subtype/Widget/FT/Btn/Ff 65536/T(push)/Rect[320 100 400 120]"},
    {"list", "/Subtype/Widget/FT/Ch/T(list)/Opt[(a)(b)]/Rect[320 130 400 170]"},
    {"combo", "/Subtype/Widget/FT/Ch/Ff 131072/T(combo)/Opt[(a)(b)]/Rect[320 180 400 200]"},
    {"signatureField", "/Subtype/Widget/FT/Sig/T(sig)/Rect[320 210 450 250]"},
};

// Writes the PDF source by hand and lets mutool turn it into a proper file. Objects 1 to 4 are the
// catalog, page tree, page and empty content; annotation i becomes object 5 + i, so the square is
// 5 and the signature field, at index 17, is 22.
std::filesystem::path makeAnnotatedPdf(const orlo::test::FixtureFolder& folder)
{
    std::string body = "%PDF-1.7\n1 0 obj<</Type/Catalog/Pages 2 0 R/AcroForm<</Fields[";
    const int first = 5;
    std::string fields;
    // Widgets are form fields and annotations in one object, so they are listed in the form's
    // field array as well as in the page's annotation array. Here those are objects 16 to 22.
    for (size_t i = 0; i < kAnnotations.size(); ++i)
        if (kAnnotations[i].second.find("/Widget") != std::string::npos)
            fields += std::to_string(first + int(i)) + " 0 R ";
    body += fields + "]/DA(/Helv 0 Tf 0 g)>>>>endobj\n";
    body += "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n";
    std::string annots;
    // The array follows kAnnotations, and SetUp relies on that order to give each annotation read
    // back its name.
    for (size_t i = 0; i < kAnnotations.size(); ++i)
        annots += std::to_string(first + int(i)) + " 0 R ";
    body += "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Contents 4 0 R/Annots[" + annots + "]>>endobj\n";
    body += "4 0 obj<</Length 0>>stream\n\nendstream endobj\n";
    // Each details string starts with a slash, which ends the number before it, so no space is
    // needed between them. The object number must be computed just as in the two reference lists
    // above.
    for (size_t i = 0; i < kAnnotations.size(); ++i)
        body += std::to_string(first + int(i)) + " 0 obj<</Type/Annot/P 3 0 R/F 4" + kAnnotations[i].second + ">>endobj\n";
    // The raw text has no cross-reference table and no startxref entry. mutool finds the objects
    // by itself and writes the output with a table, which spares this function from counting byte
    // offsets.
    body += "trailer<</Root 1 0 R>>\n%%EOF\n";
    folder.writeFile("raw.pdf", body);
    const auto clean = orlo::test::runTool({"mutool", "clean", folder.file("raw.pdf").string(),
                                            folder.file("annotated.pdf").string()});
    // EXPECT is used because ASSERT can't stand in a function that returns a value. If the tool
    // fails, its output is shown and the path is still returned, so the document checks in SetUp
    // then fail as well.
    EXPECT_EQ(clean.exitCode, 0) << clean.output;
    return folder.file("annotated.pdf");
}

// The document is read once for the suite, while the page view, window, host and tool state are
// new for each test. Tests may change selection and tools freely, but changes to the annotations
// themselves would be seen by the tests that follow.
class RightSidePanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new orlo::test::FixtureFolder;
        // The shared pointer sits on the heap so that its release is tied to the end of the suite
        // and not to the destruction of static objects at program exit.
        document = new std::shared_ptr<TPDFDocument>(TPDFDocument::createWithURL(qs(makeAnnotatedPdf(*folder))));
    }
    static void TearDownTestSuite()
    {
        // The document is released before the folder that holds its file.
        delete document;
        delete folder;
    }
    void SetUp() override
    {
        view.resize(600, 700);
        view.setDocument(*document);
        const std::shared_ptr<TPDFPage> page = (*document)->pageAtIndex(0);
        ASSERT_TRUE(page && page->annotations());
        const auto& list = *page->annotations();
        // Names are given by position, so the counts have to agree first. With a missing or extra
        // annotation the loop would attach wrong names or index past the table.
        ASSERT_EQ(list.size(), kAnnotations.size());
        for (size_t i = 0; i < list.size(); ++i)
            byName[kAnnotations[i].first] = list[i];
        window.resize(1200, 900);
        // The window is the host's parent and deletes it, so there is no delete in the fixture.
        // Neither is shown by default, which is why the tests ask isVisibleTo(host): isVisible()
        // would be false for everything in it.
        host = new ZQRightSideController(&window);
        // The host takes the right-hand 264 of the 1200 wide window: 936 + 264 = 1200.
        host->setGeometry(936, 0, 264, 900);
        // The host shares this state object with the fixture, so choose() can change the tool
        // afterwards without handing it over again.
        host->viewManager = state;
        host->pdfView = &view;
    }

    // Brings the host to a given tool and selection. State and selection are set first, because
    // the host reads both when it picks the panel; reloadData() comes last and refreshes the panel
    // just chosen. An unknown name throws from at().
    void choose(Mode mode, Sub sub, const std::vector<std::string>& names)
    {
        state->setToolMode(mode);
        state->setSubToolMode(sub);
        std::vector<std::shared_ptr<TPDFAnnotation>> selection;
        for (const std::string& name : names)
            selection.push_back(byName.at(name));
        view.updateActiveAnnotationsWithoutDelegate(selection);
        host->updateContentViewController();
        host->reloadData();
    }

    static orlo::test::FixtureFolder* folder;
    static std::shared_ptr<TPDFDocument>* document;
    // Declared before the window on purpose of lifetime: members are destroyed in reverse order,
    // so the window and the host in it go first, and the host's pointer to this view stays valid
    // until then.
    TPDFListView view;
    QWidget window;
    ZQRightSideController* host = nullptr;
    std::shared_ptr<ZQPDFViewManager> state = std::make_shared<ZQPDFViewManager>();
    std::map<std::string, std::shared_ptr<TPDFAnnotation>> byName;
};
orlo::test::FixtureFolder* RightSidePanelTest::folder = nullptr;
std::shared_ptr<TPDFDocument>* RightSidePanelTest::document = nullptr;

// One row of the table. A panel without a value means that the host shows its empty state; the
// title is then expected to be empty too.
struct PanelCase {
    const char* what;
    Mode mode;
    Sub sub;
    std::vector<std::string> selection;
    std::optional<Kind> panel;
    QString title;
    bool headerShown;
    QString button;  // the header button's image, empty when hidden
};

// The cases run one after the other on the same host, so they also show that no title, button or
// panel is left over from the case before.
TEST_F(RightSidePanelTest, ChoosesThePanelTitleAndHeaderForTheToolAndSelection)
{
    // The rows show which input wins. The markup, pen and eraser tools override a selected
    // annotation, and the measure tool turns a plain line into a measurement. With no such tool
    // the selection decides, and a mixed one such as square and circle gives no panel. Edit mode
    // takes no notice of a selected ink annotation.
    const std::vector<PanelCase> cases = {
        {"square", Mode::markup, Sub::none, {"square"}, Kind::shape, "Rectangle", true, ""},
        {"circle", Mode::markup, Sub::none, {"circle"}, Kind::shape, "Circle", true, ""},
        {"square and circle hide the header", Mode::markup, Sub::none, {"square", "circle"}, std::nullopt, "", true, ""},
        {"plain line", Mode::markup, Sub::none, {"line"}, Kind::line, "Line", true, ""},
        {"arrow", Mode::markup, Sub::none, {"arrow"}, Kind::line, "Arrow", true, ""},
        {"measure line", Mode::markup, Sub::none, {"measureLine"}, Kind::measure, "Measure", true, "stampDynamic_Setting"},
        {"plain line under the measure tool", Mode::markup, Sub::measure, {"line"}, Kind::measure, "Measure", true,
         "stampDynamic_Setting"},
        {"ink", Mode::markup, Sub::none, {"ink"}, Kind::pen, "Freehand", true, ""},
        {"free text", Mode::markup, Sub::none, {"freeText"}, Kind::textBox, "Text", true, ""},
        {"free text under the date tool", Mode::fill, Sub::fillDate, {"freeText"}, Kind::fillDate, "Date", true, ""},
        {"note", Mode::markup, Sub::none, {"note"}, Kind::note, "Note", true, ""},
        {"stamp", Mode::markup, Sub::none, {"stamp"}, Kind::stamp, "Stamp", true, ""},
        {"highlight", Mode::markup, Sub::none, {"highlight"}, Kind::markup, "Highlight", true, ""},
        {"underline", Mode::markup, Sub::none, {"underline"}, Kind::markup, "Underline", true, ""},
        {"markup tool wins over a square", Mode::markup, Sub::strikethrough, {"square"}, Kind::markup, "Strikethrough",
         true, ""},
        {"pen wins over a circle", Mode::markup, Sub::pen, {"circle"}, Kind::pen, "Freehand", true, ""},
        {"eraser wins over a stamp", Mode::markup, Sub::eraser, {"stamp"}, Kind::eraser, "Eraser", true, ""},
        {"content selection shows crop", Mode::markup, Sub::none, {"ink"}, Kind::crop, "Crop", true, "icon_recover"},
        {"nothing selected, no tool", Mode::markup, Sub::none, {}, std::nullopt, "", true, ""},
        {"stamp tool", Mode::markup, Sub::stamp, {}, Kind::stampList, "Stamp", true, ""},
        {"sign tool", Mode::markup, Sub::sign, {}, Kind::signatureList, "Sign", true, ""},
        {"fill tick tool", Mode::fill, Sub::fillTick, {}, Kind::fillTick, "Fill", true, ""},
        {"extract text", Mode::tools, Sub::toolsExtractText, {}, Kind::extractText, "Extract Text from Selection", true,
         "tools_report"},
        {"text field", Mode::form, Sub::none, {"textField"}, Kind::formText, "Text Field", true, ""},
        {"check box", Mode::form, Sub::none, {"checkBox"}, Kind::formCheckBox, "Check Box", true, ""},
        {"radio button", Mode::form, Sub::none, {"radio"}, Kind::formRadio, "Radio Button", true, ""},
        {"push button", Mode::form, Sub::none, {"push"}, Kind::formButton, "Button", true, ""},
        {"list box", Mode::form, Sub::none, {"list"}, Kind::formList, "List", true, ""},
        {"combo box", Mode::form, Sub::none, {"combo"}, Kind::formList, "Combo Box", true, ""},
        {"signature field", Mode::form, Sub::none, {"signatureField"}, Kind::formDigitalSign, "Signature", true, ""},
        {"text field and check box", Mode::form, Sub::none, {"textField", "checkBox"}, std::nullopt, "", true, ""},
        {"a stamp outside the form mode", Mode::form, Sub::none, {"stamp"}, std::nullopt, "", true, ""},
        {"edit link", Mode::edit, Sub::editLink, {"stamp"}, Kind::link, "Link", true, ""},
        {"edit crop", Mode::edit, Sub::editCrop, {}, Kind::crop, "Crop", true, "icon_recover"},
        {"edit text with no area", Mode::edit, Sub::editText, {}, Kind::editText, "Edit Text", true, ""},
        {"edit mode ignores annotations", Mode::edit, Sub::none, {"ink"}, std::nullopt, "", true, ""},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The case is recognised by its label, so renaming that row means changing this text as
        // well. Every other row sets the type back to select; the same ink annotation then gives
        // the pen panel instead of crop.
        state->setViewToolsType(std::string(c.what) == "content selection shows crop" ? ZQPDFViewToolsType::contentSelection
                                                                                      : ZQPDFViewToolsType::select);
        choose(c.mode, c.sub, c.selection);
        ZQRightSidePanel* shown = host->contentViewController();
        // A wrong panel ends the whole test, since the title and header checks below would only
        // repeat the failure. The kind is printed by name, with a guard for the case that there is
        // no panel.
        ASSERT_EQ(shown ? std::optional<Kind>(shown->kind()) : std::nullopt, c.panel)
            << (shown ? ZQRightSidePanel::kindName(shown->kind()).toStdString() : "none");
        EXPECT_EQ(host->titleLabel->text(), c.title);
        EXPECT_EQ(host->headerBGView->isVisibleTo(host), c.headerShown);
        EXPECT_EQ(host->headerButtonImageName(), c.button);
        // The image name and the visibility of the button have to agree: it shows exactly when a
        // name is set.
        EXPECT_EQ(host->headerRightButton->isVisibleTo(host), !c.button.isEmpty());
        // The empty view and a panel exclude each other.
        EXPECT_EQ(host->emptyView->isVisibleTo(host), !c.panel.has_value());
    }
}

// The two types share the stamp panel, so a mixed selection still has a panel, unlike square and
// circle. Only the title changes: "Properties" for the mixture, "Sign" for the signature alone.
TEST_F(RightSidePanelTest, MixedKindsOfStampAndSignatureShowTheStampPanelTitledProperties)
{
    state->setToolMode(Mode::markup);
    // This signature is made in memory, not read from the file, so it has no name in byName and
    // choose() can't select it. The steps are therefore written out; the title is right without a
    // call to reloadData().
    auto signature = std::make_shared<TPDFSignatureAnnotation>();
    view.updateActiveAnnotationsWithoutDelegate({byName.at("stamp"), signature});
    host->updateContentViewController();
    ASSERT_TRUE(host->contentViewController());
    EXPECT_EQ(host->contentViewController()->kind(), Kind::stamp);
    EXPECT_EQ(host->titleLabel->text(), "Properties");
    view.updateActiveAnnotationsWithoutDelegate({signature});
    host->updateContentViewController();
    EXPECT_EQ(host->titleLabel->text(), "Sign");
}

TEST_F(RightSidePanelTest, MixedMarkupTypesHideTheHeader)
{
    choose(Mode::markup, Sub::none, {"highlight", "underline"});
    ASSERT_TRUE(host->contentViewController());
    // The header depends on the annotations the panel holds, so they are set on the panel directly
    // and reloadData() is called to have them looked at again.
    host->contentViewController()->annotations = {byName.at("highlight"), byName.at("underline")};
    host->reloadData();
    EXPECT_FALSE(host->headerBGView->isVisibleTo(host));
    // Hiding the header must also give its space back: the content's top offset falls to 0, and
    // returns to the header height once a single markup type is left.
    EXPECT_EQ(host->infoContendTopConst, 0);
    host->contentViewController()->annotations = {byName.at("highlight")};
    host->reloadData();
    EXPECT_TRUE(host->headerBGView->isVisibleTo(host));
    EXPECT_EQ(host->infoContendTopConst, ZQRightSideController::kHeaderHeight);
}

// The area counts choose the panel, whatever the tool says: a text area gives the text panel even
// under the image tool. Alignment takes over for two paths or for text together with an image, and
// does without the header.
TEST_F(RightSidePanelTest, EditAreasChooseTheEditingAndAlignmentPanels)
{
    struct AreaCase {
        const char* what;
        Sub sub;
        ZQEditAreaSelection areas;
        std::optional<Kind> panel;
        bool headerShown;
    };
    // The first three counts are text, image and path areas. A single path has no panel, two have
    // the alignment panel; two images, in contrast, stay with the image panel.
    const std::vector<AreaCase> cases = {
        {"one path area", Sub::none, {0, 0, 1, 0}, std::nullopt, true},
        {"two path areas", Sub::none, {0, 0, 2, 0}, Kind::alignment, false},
        {"text and image", Sub::none, {1, 1, 0, 0}, Kind::alignment, false},
        {"a text area under edit image", Sub::editImage, {1, 0, 0, 0}, Kind::editText, true},
        {"images only", Sub::none, {0, 2, 0, 0}, Kind::editImage, true},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The host asks for the areas through this callback, so it has to be in place before
        // choose() updates the panel. The counts are captured by value.
        host->editAreaSelection = [areas = c.areas] { return areas; };
        choose(Mode::edit, c.sub, {});
        ZQRightSidePanel* shown = host->contentViewController();
        EXPECT_EQ(shown ? std::optional<Kind>(shown->kind()) : std::nullopt, c.panel);
        EXPECT_EQ(host->headerBGView->isVisibleTo(host), c.headerShown);
    }
}

// Panels are kept by the host and reused: going from sign to pen and back gives the same object.
// Pointer equality is what proves it, and the counters on the panel run on across both visits.
TEST_F(RightSidePanelTest, PanelsAreMadeOnceAndTheSignatureListAsksForANewSignatureOnlyWithoutSaved)
{
    choose(Mode::markup, Sub::sign, {});
    ZQRightSidePanel* list = host->contentViewController();
    ASSERT_TRUE(list);
    // The callback for saved signatures is not set yet, and the host treats that as having none,
    // so it asks for a new signature once.
    EXPECT_EQ(list->createSignatureCount, 1);
    host->hasSavedSignatures = [] { return true; };
    choose(Mode::markup, Sub::pen, {});
    choose(Mode::markup, Sub::sign, {});
    EXPECT_EQ(host->contentViewController(), list);
    // With saved signatures the second visit does not ask again, while the collection is reloaded
    // on each of the two visits.
    EXPECT_EQ(list->createSignatureCount, 1);
    EXPECT_EQ(list->reloadCollectionCount, 2);
    // One panel for the signature list and one for the pen; the second visit to the list added
    // none.
    EXPECT_EQ(host->panelCount(), 2);
}

// The static calculation is checked on its own first, then the rectangle the host really stored
// after a tool was chosen.
TEST_F(RightSidePanelTest, GuideRectangleSitsOverThePanelsPropertiesInWindowCoordinates)
{
    struct GuideCase {
        Kind kind;
        bool fullScreen;
        std::optional<QRectF> rect;
    };
    // A window content 1200 × 900; in y-up terms the text box guide is at 600 and 572.
    const std::vector<GuideCase> cases = {
        {Kind::textBox, false, QRectF(940, 900 - 600 - 40, 182, 40)},
        {Kind::textBox, true, QRectF(940, 900 - 572 - 40, 182, 40)},
        {Kind::markup, false, QRectF(940, 92, 182, 40)},
        {Kind::measure, true, QRectF(940, 176, 182, 40)},
        {Kind::stamp, false, std::nullopt},
    };
    for (const GuideCase& c : cases)
        EXPECT_EQ(ZQRightSideController::guideRectFor(c.kind, QSizeF(1200, 900), c.fullScreen), c.rect)
            << ZQRightSidePanel::kindName(c.kind).toStdString();
    choose(Mode::markup, Sub::text, {});
    // The window is not in full screen, so this is the first row's rectangle with its sum worked
    // out: 260 from the top.
    EXPECT_EQ(host->lastGuideRect(), QRectF(940, 260, 182, 40));
}

TEST_F(RightSidePanelTest, ListAndMeasurePanelsScrollAtTheirContentHeight)
{
    // This test needs real layout, so unlike the others it shows the window and waits for it.
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The host is made lower than both contents, 400 against 630 and 600. A panel that was merely
    // stretched to the space available would come out smaller than expected and fail.
    host->setGeometry(936, 0, 264, 400);
    struct HeightCase {
        std::string selection;
        Mode mode;
        int height;
    };
    for (const HeightCase& c : std::vector<HeightCase>{{"list", Mode::form, 630}, {"measureLine", Mode::markup, 600}}) {
        choose(c.mode, Sub::none, {c.selection});
        ASSERT_TRUE(host->contentViewController());
        EXPECT_EQ(host->contentViewController()->height(), c.height) << c.selection;
    }
}

// A host with no state, no page view and no parent has to work. Its header is hidden from the
// start and appears with the first reload, even though there is still no panel and no title to
// show.
TEST_F(RightSidePanelTest, EmptyHostShowsNoAnnotationsThenAnEmptyHeaderAfterAReload)
{
    ZQRightSideController fresh;
    EXPECT_FALSE(fresh.contentViewController());
    EXPECT_TRUE(fresh.emptyView->isVisibleTo(&fresh));
    EXPECT_EQ(fresh.emptyView->properties()->text, "No annotations");
    EXPECT_FALSE(fresh.headerBGView->isVisibleTo(&fresh));
    EXPECT_TRUE(fresh.titleLabel->text().isEmpty());
    fresh.reloadData();
    EXPECT_TRUE(fresh.headerBGView->isVisibleTo(&fresh));
    EXPECT_FALSE(fresh.headerRightButton->isVisibleTo(&fresh));
}

// The button compares the panel's page bounds with the view's selection rectangle: equal means
// that there is nothing to revert.
TEST_F(RightSidePanelTest, CropRevertButtonIsDisabledWhileNothingIsCropped)
{
    choose(Mode::edit, Sub::editCrop, {});
    ZQRightSidePanel* crop = host->contentViewController();
    ASSERT_TRUE(crop);
    crop->pageBounds = view.selectionRect();
    // Setting the bounds does not by itself refresh the button in this test, so the update is
    // called after each change.
    host->updateCropRecoverButton();
    EXPECT_TRUE(host->headerRightButton->properties()->isDisabled);
    crop->pageBounds = QRectF(0, 0, 10, 10);
    host->updateCropRecoverButton();
    EXPECT_FALSE(host->headerRightButton->properties()->isDisabled);
}

// The feedback button of text extraction sends the suggestion with the page view's document file,
// and with no file when there is none to send.
TEST_F(RightSidePanelTest, ExtractTextHeaderButtonOpensTheFeedbackWindowWithTheDocumentFile)
{
    // The expected attachment is the path the document itself reports, so the test does not depend
    // on where the fixture folder lies.
    const std::optional<QString> file = (*document)->documentURL();
    ASSERT_TRUE(file && !file->isEmpty());
    QFile bytes(*file);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    TPDFListView fromData;
    // The same bytes without a path: the contents are equal to the first document, so only the
    // missing file can account for the different attachment list.
    fromData.setDocument(TPDFDocument::createWithData(bytes.readAll()));
    struct FeedbackCase {
        const char* what;
        TPDFListView* view;
        QStringList attached;
    };
    const std::vector<FeedbackCase> cases = {
        {"a document read from its file", &view, {*file}},
        {"a document made from data", &fromData, {}},
        {"no page view", nullptr, {}},
    };
    // The feedback window is one shared object, so what a round leaves in it would be visible to
    // the next. That is why the type is cleared before each click and the window hidden after it.
    ZQUserFeekbackWindowController& feedback = ZQUserFeekbackWindowController::shared();
    for (const FeedbackCase& c : cases) {
        // The host's view is swapped while choose() keeps working on the fixture's own view. In
        // the last round the pointer is null, and both the panel choice and the button must cope
        // with that.
        host->pdfView = c.view;
        choose(Mode::tools, Sub::toolsExtractText, {});
        // The button's action is called directly below, so it has to be certain first that the
        // button is the report one for this panel.
        ASSERT_EQ(host->headerButtonImageName(), "tools_report") << c.what;
        feedback.typeString.clear();
        host->headerRightButtonClicked();
        EXPECT_TRUE(feedback.window()->isVisible()) << c.what;
        EXPECT_EQ(feedback.typeString, "Propose a New Feature") << c.what;
        EXPECT_EQ(feedback.filePaths(), c.attached) << c.what;
        feedback.window()->hide();
    }
}

}  // namespace

// The stamp tool and a selected stamp get the stamp panels, not the placeholder; the stamp list's
// Dynamic tab brings the header's settings button.
TEST_F(RightSidePanelTest, StampToolAndPlacedStampsShowTheStampPanels)
{
    // No annotation is selected, so the tool alone brings up the list. The cast gives null for any
    // other panel class, which the assertion catches before the pointer is used.
    choose(Mode::markup, Sub::stamp, {});
    auto* list = qobject_cast<ZQStampListController*>(host->contentViewController());
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->findChild<QLabel*>("placeholderLabel"));
    EXPECT_EQ(list->pdfView, &view);
    // Only the tab changes here and nothing is reloaded by the test, so the host itself has to
    // follow the tab: the settings button comes with the dynamic tab and goes with the custom one.
    list->chooseTab(ZQStampList_Type::dynamic);
    EXPECT_EQ(host->headerButtonImageName(), "stampDynamic_Setting");
    list->chooseTab(ZQStampList_Type::custom);
    EXPECT_EQ(host->headerButtonImageName(), "");

    choose(Mode::markup, Sub::none, {"stamp"});
    auto* stamps = qobject_cast<ZQStampController*>(host->contentViewController());
    ASSERT_TRUE(stamps);
    EXPECT_FALSE(stamps->findChild<QLabel*>("placeholderLabel"));
    // The selected stamp has to reach the panel's own list, and the empty selection from the first
    // half must not linger in it.
    EXPECT_EQ(stamps->annotations.size(), 1u);
}
