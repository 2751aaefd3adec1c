// Form fields made on the page with the form tools: by a click at their default size or pulled
// out by a drag, named for their page, selected, opened for editing where they take text, one
// undo step each; the saved file holds the field.

#include "PageViewTestSupport.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/TPDFWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using pageviewtest::drain;
using pageviewtest::PagePointer;
using pageviewtest::qs;
using pageviewtest::ShownView;

namespace {

class EditRecorder : public TPDFListViewDelegate {
public:
    std::vector<std::shared_ptr<TPDFAnnotation>> edited;
    void PDFListViewEditAnnotation(TPDFListView*, const std::shared_ptr<TPDFAnnotation>& annotation) override
    {
        edited.push_back(annotation);
    }
};

size_t annotationCount(const std::shared_ptr<TPDFPage>& page)
{
    return page && page->annotations() ? page->annotations()->size() : 0;
}

void expectNear(const QRectF& actual, const QRectF& expected, double tolerance)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

struct FormView {
    ShownView shown{annotest::documentWithPage(612, 792)};
    std::shared_ptr<EditRecorder> owner = std::make_shared<EditRecorder>();
    FormView() { shown.view.setPdfListViewDelegate(owner); }
    void tool(int64_t type)
    {
        shown.view.setToolMode(6);
        shown.view.setAnnotationType(type);
    }
};

}  // namespace

TEST(PageFormFieldsTest, AClickMakesTheFieldAtItsDefaultSize)
{
    FixtureFolder folder;
    const struct {
        const char* name;
        int64_t type;
        int64_t rotation;
        QPointF press;
        QRectF expected;
        const char* fieldName;  // the start of the name
        bool edited;
    } cases[] = {
        {"text field", 102, 0, {100.4, 200.6}, {50, 191, 100, 20}, "Text", true},
        {"text field on a turned page", 102, 90, {100.4, 200.6}, {90, 151, 20, 100}, "Text", true},
        {"radio button about the press", 100, 0, {50, 50}, {40, 40, 20, 20}, "Group", false},
        {"check box", 101, 0, {50, 50}, {40, 40, 20, 20}, "", false},
        {"combo box", 103, 0, {300, 300}, {235, 280, 130, 40}, "Combo Box", true},
        {"list box", 104, 0, {300, 300}, {235, 280, 130, 40}, "List Box", true},
        {"push button", 105, 0, {300, 300}, {235, 280, 130, 40}, "", true},
        {"signature field", 106, 0, {300, 300}, {225, 290, 150, 20}, "Signature", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormView form;
        TPDFListView& view = form.shown.view;
        const auto page = form.shown.page();
        page->setRotation(c.rotation);
        drain();
        form.tool(c.type);
        PagePointer pointer{view, page};
        pointer.press(c.press);
        pointer.release(c.press);
        drain();
        ASSERT_EQ(annotationCount(page), 1u);
        const auto field = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(page->annotations()->front());
        ASSERT_TRUE(field);
        // Fields keep to whole points; a border may round the last half point.
        expectNear(field->bounds(), c.expected, 1);
        EXPECT_TRUE(field->fieldName().startsWith(QString::fromLatin1(c.fieldName))) << field->fieldName().toStdString();
        EXPECT_FALSE(field->fieldName().isEmpty());
        EXPECT_EQ(view.activeAnnotation(), field);
        EXPECT_EQ(!form.owner->edited.empty(), c.edited);
        EXPECT_EQ(view.undoManager().undoActionName(), "Add Note");

        const auto saved = folder.path() / (std::string(c.name) + ".pdf");
        ASSERT_TRUE(form.shown.document->writeToFile(qs(saved)));
        EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
        const auto json = QString::fromStdString(orlo::test::runTool({"qpdf", "--json=2", saved.string()}).output);
        EXPECT_TRUE(json.contains("\"/FT\"")) << "the saved field is a form field";
        ASSERT_TRUE(view.undoManager().undo());
        EXPECT_EQ(annotationCount(page), 0u) << "one undo takes the field away";
    }
}

TEST(PageFormFieldsTest, ADragPullsTheFieldOutAsOneUndoStep)
{
    FormView form;
    TPDFListView& view = form.shown.view;
    const auto page = form.shown.page();
    form.tool(104);
    PagePointer pointer{view, page};
    pointer.drag({100, 300}, {180, 260});
    drain();
    ASSERT_EQ(annotationCount(page), 1u);
    const auto list = std::dynamic_pointer_cast<TPDFChoiceWidgetAnnotation>(page->annotations()->front());
    ASSERT_TRUE(list);
    expectNear(list->bounds(), {100, 260, 80, 40}, 1.5);
    ASSERT_EQ(form.owner->edited.size(), 1u) << "editing starts once the drag ends";
    EXPECT_EQ(form.owner->edited.front(), list);
    ASSERT_TRUE(view.undoManager().undo());
    EXPECT_EQ(annotationCount(page), 0u);
    EXPECT_FALSE(view.undoManager().canUndo()) << "the drag was a single step";

    // A short drag still leaves a field that follows the pointer, at least 8 points a side.
    pointer.drag({300, 300}, {303, 303});
    drain();
    ASSERT_EQ(annotationCount(page), 1u);
    EXPECT_GE(page->annotations()->front()->bounds().width(), 8);
    EXPECT_GE(page->annotations()->front()->bounds().height(), 8);
}

TEST(PageFormFieldsTest, AClickThatDeselectsMakesNoFieldButASignatureField)
{
    for (const int64_t type : {102, 106}) {
        SCOPED_TRACE(type);
        FormView form;
        TPDFListView& view = form.shown.view;
        const auto page = form.shown.page();
        auto square = annotest::make<TPDFSquareAnnotation>(form.shown.document, {400, 600, 50, 50});
        view.updateActiveAnnotations({square});
        form.tool(type);
        view.updateActiveAnnotations({square});
        PagePointer pointer{view, page};
        pointer.press({200, 200});
        pointer.release({200, 200});
        drain();
        EXPECT_EQ(annotationCount(page), type == 106 ? 2u : 1u);
        if (type == 102)
            EXPECT_TRUE(view.activeAnnotations().empty()) << "the press only deselected";
    }

    // Outside the form tools no field is made: the type means nothing to them.
    FormView form;
    form.shown.view.setToolMode(0);
    form.shown.view.setAnnotationType(102);
    PagePointer pointer{form.shown.view, form.shown.page()};
    pointer.press({200, 200});
    pointer.release({200, 200});
    drain();
    EXPECT_EQ(annotationCount(form.shown.page()), 0u);
    EXPECT_FALSE(form.shown.view.addFormAnnotationWithType(7, nullptr, form.shown.page(), {10, 10, 20, 20}));
}

TEST(PageFormFieldsTest, StampsAndSignaturesAmongTheSelection)
{
    FormView form;
    const auto document = form.shown.document;
    EXPECT_FALSE(TPDFListView::isContainStampAnnotation({}));
    auto square = annotest::make<TPDFSquareAnnotation>(document, {10, 10, 20, 20}, false);
    EXPECT_FALSE(TPDFListView::isContainStampAnnotation({square}));
    auto field = std::make_shared<TPDFSignatureWidgetAnnotation>();
    ASSERT_TRUE(field->initWithDocument(document));
    EXPECT_TRUE(TPDFListView::isContainStampAnnotation({square, field}));
}
