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
#include "annotations/widgets/ButtonWidgetTools.h"
#include "document/TPDFDocument.h"
#include "editors/TPDFChoiceWidgetView.h"
#include "editors/TPDFTextFieldView.h"
#include "editors/TPDFTextView.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "view/TPDFScrollView.h"
#include "support/FixtureFolder.h"
#include "support/FormTree.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <map>
#include <optional>

using orlo::test::FixtureFolder;
using orlo::test::pdftkFields;
using pageviewtest::drain;
using pageviewtest::PagePointer;
using pageviewtest::qs;
using pageviewtest::ShownView;
using pageviewtest::waitFor;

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

TEST(PageFormFieldsTest, FieldsKeepToThePage)
{
    // The 612-wide page at half size, with grey beside it: x 650 is in it.
    const QPointF beside(650, 400);
    const struct {
        const char* name;
        int64_t type;
        QPointF press, release;
        std::optional<QRectF> expected;
    } cases[] = {
        {"radio button clicked beside the page", 100, beside, beside, std::nullopt},
        {"check box clicked beside the page", 101, beside, beside, std::nullopt},
        {"text field clicked beside the page", 102, beside, beside, std::nullopt},
        {"signature field clicked beside the page", 106, beside, beside, std::nullopt},
        {"text field dragged along beside the page", 102, beside, {650, 370}, std::nullopt},
        {"combo box dragged along beside the page", 103, beside, {640, 430}, std::nullopt},
        {"text field dragged in from beside", 102, beside, {500, 380}, QRectF(500, 380, 107, 20)},
        {"list box dragged in from beside", 104, beside, {500, 380}, QRectF(500, 380, 107, 20)},
        {"push button dragged in from beside", 105, beside, {500, 380}, QRectF(500, 380, 107, 20)},
        {"signature field dragged in from beside", 106, beside, {500, 380}, QRectF(500, 380, 107, 20)},
        {"check box clicked by the edge", 101, {610, 400}, {610, 400}, QRectF(587, 390, 20, 20)},
        {"text field clicked by the edge", 102, {600, 400}, {600, 400}, QRectF(507, 390, 100, 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FormView form;
        TPDFListView& view = form.shown.view;
        const auto page = form.shown.page();
        view.setScaleFactor(0.5);
        drain();
        form.tool(c.type);
        PagePointer pointer{view, page};
        ASSERT_FALSE(view.pageForPoint(pointer.at(beside), false)) << "the press is beside the page";
        if (c.press == c.release) {
            pointer.press(c.press);
            pointer.release(c.press);
        } else {
            pointer.drag(c.press, c.release);
        }
        drain();
        EXPECT_EQ(annotationCount(page), c.expected ? 1u : 0u);
        if (c.expected && annotationCount(page) == 1)
            expectNear(page->annotations()->front()->bounds(), *c.expected, 1);
    }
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
        if (type == 102) {
            EXPECT_TRUE(view.activeAnnotations().empty()) << "the press only deselected";
        }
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

namespace {

// A form laid out in rows (name, city, agree, two size buttons side by side, fruit, colour,
// comment) whose page lists its widgets in another order and names no /Tabs.
std::string rowsForm()
{
    const std::string on = "0 g 4 4 10 10 re f", off = "0 G 0.5 0.5 17 17 re S";
    const auto face = [](const std::string& ops) {
        return "<< /Type /XObject /Subtype /Form /BBox [0 0 18 18] /Length " + std::to_string(ops.size()) +
               " >>\nstream\n" + ops + "\nendstream";
    };
    return orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R 6 0 R 7 0 R 10 0 R 11 0 R 12 0 R]"
        " /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 13 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]"
        " /Annots [12 0 R 6 0 R 9 0 R 4 0 R 10 0 R 8 0 R 11 0 R 5 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [72 700 300 720] /DA (/Helv 12 Tf 0 g) /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (city) /Rect [72 650 300 670] /DA (/Helv 12 Tf 0 g) /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Off /AS /Off /Rect [72 600 90 618] /P 3 0 R"
        " /AP << /N << /Yes 14 0 R /Off 15 0 R >> >> >>",
        "<< /FT /Btn /Ff 49152 /T (size) /V /Off /Kids [8 0 R 9 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /Parent 7 0 R /AS /Off /Rect [72 550 90 568] /P 3 0 R"
        " /AP << /N << /S 14 0 R /Off 15 0 R >> >> >>",
        "<< /Type /Annot /Subtype /Widget /Parent 7 0 R /AS /Off /Rect [150 550 168 568] /P 3 0 R"
        " /AP << /N << /L 14 0 R /Off 15 0 R >> >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (fruit) /Opt [(Apple) (Pear)] /V (Apple)"
        " /Rect [72 500 300 520] /DA (/Helv 12 Tf 0 g) /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Widget /FT /Ch /T (colour) /Opt [(Red) (Blue)] /Rect [72 420 300 480]"
        " /DA (/Helv 12 Tf 0 g) /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /Ff 4096 /T (comment) /Rect [72 300 300 400] /DA (/Helv 12 Tf 0 g) /P 3 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        face(on),
        face(off),
    });
}

// The keyboard on a page view's form, as the user's hand gives it: each key goes to the open
// editor's typing widget, else to the view.
struct FormKeys {
    TPDFListView& view;

    // The field that has the keyboard: its editor's, or the one the keyboard rests on without an
    // editor (the buttons of one field told apart by their left edges).
    QString current() const
    {
        if (auto* field = view.textWidgetField())
            return field->widget()->fieldName();
        if (auto* text = view.textWidgetView())
            return text->widget()->fieldName();
        if (auto* list = view.choiceWidgetView())
            return list->widget()->fieldName() + (list->isListChoice() ? QString() : QStringLiteral(" open"));
        if (const auto button = view.focusedButtonWidget())
            return button->fieldName() + QLatin1Char('@') + QString::number(button->bounds().x());
        if (const auto field = view.keyboardField())
            return field->fieldName();
        return {};
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* typing = &view;
        if (auto* field = view.textWidgetField())
            typing = field->textField();
        else if (auto* text = view.textWidgetView())
            typing = text->textView();
        else if (auto* list = view.choiceWidgetView())
            typing = list->tabview();
        QTest::keyClick(typing, key, modifiers);
        drain();
    }
};

// The fields' values as qpdf reads them.
std::map<QString, QString> fieldValues(const std::filesystem::path& file)
{
    const auto json = orlo::test::runTool({"qpdf", "--json", "--json-key=acroform", file.string()});
    std::map<QString, QString> values;
    const QJsonArray fields = QJsonDocument::fromJson(QByteArray::fromStdString(json.output))
                                  .object()["acroform"].toObject()["fields"].toArray();
    for (const QJsonValue& field : fields)
        values[field["fullname"].toString()] = field["value"].toString();
    return values;
}

}  // namespace

TEST(PageFormFieldsTest, TabVisitsEveryFieldWidgetInRowOrderAndSpaceTurnsTheButtons)
{
    FixtureFolder folder;
    folder.writeFile("rows.pdf", rowsForm());
    ShownView shown(TPDFDocument::createWithURL(qs(folder.file("rows.pdf"))));
    TPDFListView& view = shown.view;
    const auto page = shown.page();
    ASSERT_TRUE(page);
    FormKeys keys{view};
    const auto current = [&] { return keys.current(); };
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { keys.press(key, modifiers); };
    std::shared_ptr<TPDFTextWidgetAnnotation> name;
    for (const auto& widget : page->widgetsInTabOrder())
        if (widget->fieldName() == "name")
            name = std::dynamic_pointer_cast<TPDFTextWidgetAnnotation>(widget);
    ASSERT_TRUE(name);
    view.editAnnotationTextWidget(name);
    drain();
    const QStringList rows{"city", "agree@72", "size@72", "size@150", "fruit open", "colour", "comment", "name"};
    for (const QString& next : rows) {
        press(Qt::Key_Tab);
        EXPECT_EQ(current(), next);
        if (next == "agree@72" || next == "size@150")
            press(Qt::Key_Space);
    }
    // Back from the second size button comes the first, then the check box.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(current(), "size@72");
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(current(), "agree@72");
    view.commitEditing();

    const auto saved = folder.file("turned.pdf");
    ASSERT_TRUE(shown.document->writeToFile(qs(saved)));
    const auto values = fieldValues(saved);
    EXPECT_EQ(values.at("agree"), "/Yes");
    EXPECT_EQ(values.at("size"), "/L");
}


namespace {

// A form of a radio group (S, M, L side by side, M chosen), a list box, a combo box and a date
// field, in that tab order; the list, combo and date fields have red borders 2 points wide.
std::string choicesForm()
{
    const std::string on = "0 g 4 4 10 10 re f 0 G 0.5 0.5 17 17 re S", off = "0 G 0.5 0.5 17 17 re S";
    const auto face = [](const std::string& ops) {
        return "<< /Type /XObject /Subtype /Form /BBox [0 0 18 18] /Length " + std::to_string(ops.size()) +
               " >>\nstream\n" + ops + "\nendstream";
    };
    const std::string box = " /DA (/Helv 12 Tf 0 g) /MK << /BC [1 0 0] /BG [1 1 0.9] >> /BS << /W 2 >> /P 3 0 R >>";
    return orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 8 0 R 9 0 R 10 0 R]"
        " /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 11 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R] >>",
        "<< /FT /Btn /Ff 49152 /T (size) /V /M /Kids [5 0 R 6 0 R 7 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /Parent 4 0 R /AS /Off /Rect [150 720 168 738] /P 3 0 R"
        " /AP << /N << /S 12 0 R /Off 13 0 R >> >> >>",
        "<< /Type /Annot /Subtype /Widget /Parent 4 0 R /AS /M /Rect [200 720 218 738] /P 3 0 R"
        " /AP << /N << /M 12 0 R /Off 13 0 R >> >> >>",
        "<< /Type /Annot /Subtype /Widget /Parent 4 0 R /AS /Off /Rect [250 720 268 738] /P 3 0 R"
        " /AP << /N << /L 12 0 R /Off 13 0 R >> >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Ch /T (colour) /Opt [(Red) (Green) (Blue)] /V (Green)"
        " /Rect [150 600 350 660]" + box,
        "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (fruit) /Opt [(Apple) (Pear) (Plum)] /V (Apple)"
        " /Rect [150 540 350 562]" + box,
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (date) /Rect [150 480 350 502]" + box.substr(0, box.size() - 3) +
            " /AA << /F << /S /JavaScript /JS (AFDate_FormatEx\\(\"dd/mm/yyyy\"\\);) >> >> >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        face(on),
        face(off),
    });
}

struct ChoicesForm {
    FixtureFolder folder;
    std::unique_ptr<ShownView> shown;
    ChoicesForm()
    {
        folder.writeFile("choices.pdf", choicesForm());
        shown = std::make_unique<ShownView>(TPDFDocument::createWithURL(qs(folder.file("choices.pdf"))));
    }
    TPDFListView& view() { return shown->view; }
    std::shared_ptr<TPDFWidgetAnnotation> field(const QString& name, double left = -1)
    {
        for (const auto& widget : shown->page()->widgetsInTabOrder())
            if (widget->fieldName() == name && (left < 0 || widget->bounds().x() == left))
                return widget;
        return nullptr;
    }
    void click(const QPointF& onPage)
    {
        PagePointer pointer{view(), shown->page()};
        pointer.press(onPage);
        pointer.release(onPage);
        drain();
    }
    // The field's value: the chosen option, or the radio button that is on, by its left edge.
    QString value(const QString& name)
    {
        if (auto choice = std::dynamic_pointer_cast<TPDFChoiceWidgetAnnotation>(field(name)))
            return choice->hasSelectedItem() ? (*choice->items())[size_t(choice->selectItemAtIndex())]->string.value_or(QString())
                                             : QString();
        QString on;
        for (const double left : {150, 200, 250})
            if (auto button = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(field(name, left)); button && button->state() == 1)
                on += QString::number(left);
        return on;
    }
};

}  // namespace

// Keys in a form as the user presses them after a click: each step's key, then the field that has
// the keyboard ("… open" while a combo box's list is down) and the value of the field named.
TEST(PageFormFieldsTest, ArrowsMoveTheChoiceOfRadioGroupsListsAndComboBoxesAndTabGoesOn)
{
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* current;
        const char* field;
        const char* value;
    };
    const struct {
        const char* name;
        QPointF click;
        std::vector<Step> steps;
    } cases[] = {
        {"radio group",
         {159, 729},
         {{Qt::Key_Right, {}, "size@200", "size", "200"},
          {Qt::Key_Down, {}, "size@250", "size", "250"},
          {Qt::Key_Right, {}, "size@150", "size", "150"},
          {Qt::Key_Left, {}, "size@250", "size", "250"},
          {Qt::Key_Up, {}, "size@200", "size", "200"},
          {Qt::Key_Tab, {}, "size@250", "size", "200"},
          {Qt::Key_Tab, {}, "colour", "colour", "Green"}}},
        {"list box",
         {250, 650},
         {{Qt::Key_Down, {}, "colour", "colour", "Green"},
          {Qt::Key_Down, {}, "colour", "colour", "Blue"},
          {Qt::Key_Down, {}, "colour", "colour", "Blue"},
          {Qt::Key_Up, {}, "colour", "colour", "Green"},
          {Qt::Key_Tab, {}, "fruit open", "colour", "Green"}}},
        {"combo box: the list open, then closed",
         {250, 551},
         {{Qt::Key_Down, {}, "fruit open", "fruit", "Pear"},
          {Qt::Key_Down, {}, "fruit open", "fruit", "Plum"},
          {Qt::Key_Up, {}, "fruit open", "fruit", "Pear"},
          {Qt::Key_Return, {}, "fruit", "fruit", "Pear"},
          {Qt::Key_Down, {}, "fruit", "fruit", "Plum"},
          {Qt::Key_Down, {}, "fruit", "fruit", "Plum"},
          {Qt::Key_Up, {}, "fruit", "fruit", "Pear"},
          {Qt::Key_Down, Qt::AltModifier, "fruit open", "fruit", "Pear"},
          {Qt::Key_Space, {}, "fruit", "fruit", "Pear"},
          {Qt::Key_Tab, {}, "date", "fruit", "Pear"},
          {Qt::Key_Backtab, Qt::ShiftModifier, "fruit open", "fruit", "Pear"},
          {Qt::Key_Backtab, Qt::ShiftModifier, "colour", "fruit", "Pear"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChoicesForm form;
        FormKeys keys{form.view()};
        form.click(c.click);
        // The keys are the form's: none of them scrolls the page, also at a list's ends.
        QScrollBar* scroll = form.view().documentView()->verticalScrollBar();
        const int scrolled = scroll->value();
        for (const Step& step : c.steps) {
            SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
            keys.press(step.key, step.modifiers);
            EXPECT_EQ(keys.current(), step.current);
            EXPECT_EQ(form.value(step.field), step.value);
            EXPECT_EQ(scroll->value(), scrolled);
        }
    }
}

// A combo box whose list closed with a click on a row keeps the keyboard: the arrows go on through
// its options and Tab to the date field after it.
TEST(PageFormFieldsTest, AComboBoxChosenWithAClickGoesOnWithTab)
{
    ChoicesForm form;
    FormKeys keys{form.view()};
    form.click({250, 551});
    ASSERT_EQ(keys.current(), "fruit open");
    ASSERT_TRUE(form.view().choiceWidgetView());
    QListWidget* list = form.view().choiceWidgetView()->tabview();
    const QRect plum = list->visualItemRect(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, plum.center());
    drain();
    EXPECT_EQ(form.value("fruit"), "Plum");
    EXPECT_EQ(keys.current(), "fruit");
    keys.press(Qt::Key_Up);
    EXPECT_EQ(form.value("fruit"), "Pear");
    keys.press(Qt::Key_Tab);
    EXPECT_EQ(keys.current(), "date");
}

// The radio buttons an arrow turns off are drawn off: the page shows the group's one choice.
TEST(PageFormFieldsTest, TheRadioButtonsTurnedOffAreDrawnOff)
{
    ChoicesForm form;
    TPDFListView& view = form.view();
    FormKeys keys{view};
    const auto dark = [&](double left) {
        waitFor(200);
        const QImage shot = view.grab().toImage();
        const QPoint centre = view.convertPointFromPage({left + 9, 729}, form.shown->page()).toPoint();
        return qGray(shot.pixel(centre)) < 128;
    };
    ASSERT_TRUE(dark(200));
    form.click({159, 729});
    EXPECT_TRUE(dark(150));
    EXPECT_FALSE(dark(200));
    keys.press(Qt::Key_Left);
    EXPECT_FALSE(dark(150));
    EXPECT_TRUE(dark(250));
}

// A field keeps its box while it is edited: the editor's edge is in the field's border colour.
TEST(PageFormFieldsTest, AFieldShowsItsBorderWhileItIsEdited)
{
    const struct {
        const char* name;
        QPointF click;
    } cases[] = {{"date", {250, 491}}, {"colour", {250, 650}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChoicesForm form;
        form.click(c.click);
        waitFor(100);
        QWidget* editor = form.view().textWidgetField() ? static_cast<QWidget*>(form.view().textWidgetField())
                                                         : static_cast<QWidget*>(form.view().choiceWidgetView());
        ASSERT_TRUE(editor);
        const QImage shot = editor->grab().toImage();
        for (const QPoint edge : {QPoint(0, shot.height() / 2), QPoint(shot.width() / 2, 0),
                                  QPoint(shot.width() - 1, shot.height() / 2), QPoint(shot.width() / 2, shot.height() - 1)}) {
            const QColor seen = shot.pixelColor(edge);
            EXPECT_TRUE(seen.red() > 200 && seen.green() < 60 && seen.blue() < 60)
                << edge.x() << "," << edge.y() << " is " << seen.name().toStdString();
        }
    }
}

namespace {

std::vector<std::shared_ptr<TPDFButtonWidgetAnnotation>> pageRadios(const std::shared_ptr<TPDFPage>& page)
{
    std::vector<std::shared_ptr<TPDFButtonWidgetAnnotation>> radios;
    for (const auto& annotation : *page->annotations())
        if (auto button = std::dynamic_pointer_cast<TPDFButtonWidgetAnnotation>(annotation); button && button->controlType() == 1)
            radios.push_back(button);
    return radios;
}

// The page view of a document tab: its field edits go to the document's undo manager, where
// its other steps go.
struct TabUndo : TPDFViewDelegate {
    orlo::UndoManager undo;
    orlo::UndoManager* PDFViewUndoManager(TPDFView*) override { return &undo; }
};

// The form view of a document tab, whose radio buttons are drawn with the tool.
struct TabForm : FormView {
    std::shared_ptr<TabUndo> tab = std::make_shared<TabUndo>();
    TabForm() { shown.view.setDelegate(tab); }
    // A radio button clicked at each point; `newGroupEach`: with a new use of the tool each, which
    // starts a new group, else all with one.
    void drawRadios(std::initializer_list<QPointF> points, bool newGroupEach)
    {
        TPDFListView& view = shown.view;
        const auto page = shown.page();
        if (!newGroupEach)
            tool(100);
        for (const QPointF at : points) {
            if (newGroupEach)
                tool(100);
            PagePointer pointer{view, page};
            pointer.press(at);
            pointer.release(at);
            drain();
            view.updateActiveAnnotations({});
        }
    }
};

// The document written to the folder's next state file, which must pass qpdf --check.
std::filesystem::path savedState(const FixtureFolder& folder, TPDFDocument& document, int& round)
{
    const auto file = folder.file("state" + std::to_string(round++) + ".pdf");
    EXPECT_TRUE(document.writeToFile(qs(file)));
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", file.string()}).exitCode, 0);
    return file;
}

// A file of the folder shown in the page view of a document tab.
struct TabFile {
    ShownView shown;
    std::shared_ptr<TabUndo> tab = std::make_shared<TabUndo>();
    TabFile(const FixtureFolder& folder, const std::string& name) : shown(TPDFDocument::createWithURL(qs(folder.file(name))))
    {
        shown.view.setDelegate(tab);
    }
};

}  // namespace

// Radio buttons drawn one after another with the tool share the group name it gives them: they
// save as one field, whose value is the button chosen last, in another reader too.
TEST(PageFormFieldsTest, RadioButtonsDrawnWithTheToolSaveAsOneGroupWithTheChoice)
{
    FixtureFolder folder;
    TabForm form;
    TPDFListView& view = form.shown.view;
    const auto page = form.shown.page();
    form.drawRadios({QPointF(100, 300), QPointF(160, 300)}, false);
    const auto radios = pageRadios(page);
    ASSERT_EQ(radios.size(), 2u);
    EXPECT_EQ(radios[0]->fieldName(), "Group1");
    EXPECT_EQ(radios[1]->fieldName(), "Group1");
    EXPECT_NE(radios[0]->buttonWidgetStateString(), radios[1]->buttonWidgetStateString());

    for (size_t chosen : {0u, 1u}) {
        SCOPED_TRACE(chosen);
        view.toggleButtonWidget(radios[chosen]);
        EXPECT_EQ(radios[chosen]->state(), 1);
        EXPECT_EQ(radios[1 - chosen]->state(), 0) << "choosing one turns the other off";
        const auto saved = folder.file("chosen" + std::to_string(chosen) + ".pdf");
        ASSERT_TRUE(form.shown.document->writeToFile(qs(saved)));
        EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
        EXPECT_EQ(pdftkFields(saved), "Group1 " + radios[chosen]->buttonWidgetStateString().toStdString());
    }

    // Undoing the second button's drawing takes it out of the group, which is the first alone.
    while (pageRadios(page).size() == 2 && view.undoManager().canUndo())
        ASSERT_TRUE(view.undoManager().undo());
    ASSERT_EQ(pageRadios(page).size(), 1u);
    const auto undone = folder.file("undone.pdf");
    ASSERT_TRUE(form.shown.document->writeToFile(qs(undone)));
    EXPECT_EQ(pdftkFields(undone), "Group1 Off");
    ASSERT_TRUE(view.undoManager().redo());
    const auto redone = folder.file("redone.pdf");
    ASSERT_TRUE(form.shown.document->writeToFile(qs(redone)));
    EXPECT_EQ(pdftkFields(redone), "Group1 Off") << "one group again, nothing chosen";
    const auto json = orlo::test::runTool({"qpdf", "--json", "--json-key=acroform", redone.string()});
    QStringList parents;
    for (const QJsonValue& field :
         QJsonDocument::fromJson(QByteArray::fromStdString(json.output)).object()["acroform"].toObject()["fields"].toArray())
        parents.append(field["parent"].toString());
    ASSERT_EQ(parents.size(), 2);
    EXPECT_FALSE(parents[0].isEmpty());
    EXPECT_EQ(parents[0], parents[1]) << "both buttons are kids of the one field";
}

// The name given in the properties moves a radio button into the group of that name, or out of
// its group into a field of its own; each move is one undo step of the page view.
TEST(PageFormFieldsTest, ARadioButtonRenamedJoinsOrLeavesAGroupAsOneUndoStep)
{
    FixtureFolder folder;
    TabForm form;
    TPDFListView& view = form.shown.view;
    const auto page = form.shown.page();
    form.drawRadios({QPointF(100, 300), QPointF(160, 300), QPointF(220, 300)}, true);
    const auto radios = pageRadios(page);
    ASSERT_EQ(radios.size(), 3u);
    view.toggleButtonWidget(radios[0]);
    view.toggleButtonWidget(radios[1]);
    drain();
    int round = 0;
    const auto fields = [&] { return pdftkFields(savedState(folder, *form.shown.document, round)); };
    const std::string three = fields();
    ASSERT_EQ(std::count(three.begin(), three.end(), '|'), 2) << three;

    const std::string chosen = radios[0]->buttonWidgetStateString().toStdString();
    const struct {
        const char* name;
        size_t moved;
        QString to;
        std::string after;
    } cases[] = {
        // It joins off: the group's choice stays the first button.
        {"into the first group", 1, QStringLiteral("Group1"), "Group1 " + chosen + " | Group3 Off"},
        // The chosen one takes its choice along; the one left is the group.
        {"out of its group, which is left with one", 0, QStringLiteral("Alone"),
         "Alone " + chosen + " | Group1 Off | Group3 Off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = fields();
        ButtonWidgetTools::updateFieldName({radios[c.moved]}, c.to, &view);
        drain();
        EXPECT_EQ(radios[c.moved]->fieldName(), c.to);
        EXPECT_EQ(fields(), c.after);
        ASSERT_TRUE(view.undoManager().undo());
        EXPECT_EQ(fields(), before) << "one undo puts the groups back";
        ASSERT_TRUE(view.undoManager().redo());
        EXPECT_EQ(fields(), c.after);
    }
}

// The choice a radio button stands for, set in the properties, is the value its group takes when
// it is chosen; setting it is an undo step.
TEST(PageFormFieldsTest, ARadioButtonsChoiceIsTheValueOfItsGroup)
{
    FixtureFolder folder;
    TabForm form;
    TPDFListView& view = form.shown.view;
    const auto page = form.shown.page();
    form.drawRadios({QPointF(100, 300), QPointF(160, 300)}, false);
    const auto radios = pageRadios(page);
    ASSERT_EQ(radios.size(), 2u);
    const QString made = radios[1]->buttonWidgetStateString();
    ButtonWidgetTools::updateExportValue({radios[1]}, QStringLiteral("Large size"), &view);
    EXPECT_EQ(radios[1]->buttonWidgetStateString(), "Large size");
    view.toggleButtonWidget(radios[1]);
    const auto saved = folder.file("large.pdf");
    ASSERT_TRUE(form.shown.document->writeToFile(qs(saved)));
    EXPECT_EQ(pdftkFields(saved), "Group1 Large size");

    ASSERT_TRUE(view.undoManager().undo());
    ASSERT_TRUE(view.undoManager().undo());
    EXPECT_EQ(radios[1]->buttonWidgetStateString(), made) << "the undo gives the button its choice back";
    view.toggleButtonWidget(radios[1]);
    const auto back = folder.file("back.pdf");
    ASSERT_TRUE(form.shown.document->writeToFile(qs(back)));
    EXPECT_EQ(pdftkFields(back), "Group1 " + made.toStdString());
}

// A file made before, whose two radio buttons are fields of one name both on under "Yes", keeps
// working: choosing one turns the other off, and the saved file keeps its two fields.
TEST(PageFormFieldsTest, TwoRadioFieldsOfOneNameFromAnEarlierFileStillChooseOne)
{
    const std::string face = "<< /Type /XObject /Subtype /Form /BBox [0 0 18 18] /Length 3 >>\nstream\n0 g\nendstream";
    const std::string radio = "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 32768 /T (Group1) /V /Off /AS /Off /P 3 0 R"
                              " /AP << /N << /Yes 6 0 R /Off 6 0 R >> >> /Rect ";
    FixtureFolder folder;
    folder.writeFile("earlier.pdf", orlo::test::pdfFromObjects({
                                        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R] >> >>",
                                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R] >>",
                                        radio + "[150 720 168 738] >>",
                                        radio + "[200 720 218 738] >>",
                                        face,
                                    }));
    ShownView shown(TPDFDocument::createWithURL(qs(folder.file("earlier.pdf"))));
    const auto radios = pageRadios(shown.page());
    ASSERT_EQ(radios.size(), 2u);
    for (size_t chosen : {0u, 1u}) {
        SCOPED_TRACE(chosen);
        shown.view.toggleButtonWidget(radios[chosen]);
        EXPECT_EQ(radios[chosen]->state(), 1);
        EXPECT_EQ(radios[1 - chosen]->state(), 0);
    }
    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(shown.document->writeToFile(qs(saved)));
    EXPECT_EQ(orlo::test::runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
    EXPECT_EQ(pdftkFields(saved), "Group1 Off | Group1 Yes");
}

// A widget deleted from a field shown more than once leaves the field's /Kids with its page: the
// saved file keeps no widget on no page, a field left with none leaves the form, one left with a
// widget stays a field. Undo puts every widget back where it was, redo takes it away again.
TEST(PageFormFieldsTest, AWidgetDeletedFromAFieldOfSeveralLeavesTheFieldAndUndoPutsItBack)
{
    FixtureFolder folder;
    folder.writeFile("shown twice.pdf", orlo::test::twoWidgetFieldsPdf());
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> removed;  // page and place in its annotations
        std::vector<std::string> after;             // the form tree, the first page's widgets
    } cases[] = {
        {"the text field's widget on the second page", {{1, 0}},
         {"Fields: Name[@300] Agree[@100,@140]", "CO: ", "Annots: 300,100,140"}},
        {"one of the check box's widgets", {{0, 2}}, {"Fields: Name[@300,@400] Agree[@100]", "CO: ", "Annots: 300,100"}},
        {"both of the check box's widgets", {{0, 1}, {0, 2}}, {"Fields: Name[@300,@400]", "CO: ", "Annots: 300"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TabFile file(folder, "shown twice.pdf");
        ShownView& shown = file.shown;
        TPDFListView& view = shown.view;
        int round = 0;
        const auto tree = [&] { return orlo::test::formTree(savedState(folder, *shown.document, round)); };
        const auto original = tree();
        ASSERT_EQ(original, orlo::test::kTwoWidgetFieldsTree);
        std::vector<std::shared_ptr<TPDFAnnotation>> removed;
        for (const auto& [page, index] : c.removed)
            removed.push_back(shown.page(uint64_t(page))->annotations()->at(size_t(index)));
        for (const auto& annotation : removed)
            view.removeAnnotation(annotation);
        drain();
        EXPECT_EQ(tree(), c.after);
        while (view.undoManager().canUndo())
            ASSERT_TRUE(view.undoManager().undo());
        EXPECT_EQ(tree(), original) << "undone";
        for (size_t k = 0; k < removed.size(); ++k) {
            const auto [page, index] = c.removed[k];
            EXPECT_EQ(shown.page(uint64_t(page))->annotations()->at(size_t(index)), removed[k]) << "back in its place";
        }
        while (view.undoManager().canRedo())
            ASSERT_TRUE(view.undoManager().redo());
        EXPECT_EQ(tree(), c.after) << "redone";
    }
}

// A widget copied from a field shown more than once is pasted as a field of its own, named anew,
// as a copy of a field of one widget is: the source field keeps its widgets and the saved form
// lists every field once. Undo takes the pasted widget off the page and out of the form.
TEST(PageFormFieldsTest, AWidgetPastedFromAFieldOfSeveralIsAFieldOfItsOwn)
{
    const std::string face = "<< /Type /XObject /Subtype /Form /BBox [0 0 18 18] /Length 3 >>\nstream\n0 g\nendstream";
    const std::string text = "<< /Type /Annot /Subtype /Widget /Parent 4 0 R /P 3 0 R /Rect ";
    const std::string check = "<< /Type /Annot /Subtype /Widget /Parent 7 0 R /P 3 0 R /AS /Yes"
                              " /AP << /N << /Yes 13 0 R /Off 13 0 R >> >> /Rect ";
    const std::string radio = "<< /Type /Annot /Subtype /Widget /Parent 10 0 R /P 3 0 R"
                              " /AP << /N << /Off 13 0 R /";
    FixtureFolder folder;
    folder.writeFile("shown twice.pdf",
                     orlo::test::pdfFromObjects({
                         "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 7 0 R 10 0 R] /DA (/Helv 12 Tf 0 g) >> >>",
                         "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [5 0 R 6 0 R 8 0 R 9 0 R 11 0 R 12 0 R] >>",
                         "<< /FT /Tx /T (Name) /V (Ann) /DA (/Helv 12 Tf 0 g) /Kids [5 0 R 6 0 R] >>",
                         text + "[300 700 450 720] >>",
                         text + "[300 650 450 670] >>",
                         "<< /FT /Btn /T (Agree) /V /Yes /Kids [8 0 R 9 0 R] >>",
                         check + "[100 650 118 668] >>",
                         check + "[140 650 158 668] >>",
                         "<< /FT /Btn /Ff 49152 /T (Size) /V /Small /Kids [11 0 R 12 0 R] >>",
                         radio + "Small 13 0 R >> >> /AS /Small /Rect [100 500 118 518] >>",
                         radio + "Large 13 0 R >> >> /AS /Off /Rect [140 500 158 518] >>",
                         face,
                     }));
    const std::vector<std::string> original = {"Fields: Name[@300,@300] Agree[@100,@140] Size[@100,@140]", "CO: ",
                                               "Annots: 300,300,100,140,100,140"};
    const struct {
        const char* name;
        size_t copied;       // the widget by its place in the page's annotations
        std::string field;   // the source field, which keeps its widgets
        std::string pasted;  // the pasted field after its name: three points right of the source
    } cases[] = {
        {"a text field's widget", 0, "Name", "@303"},
        {"a check box's widget", 2, "Agree", "@103"},
        // A radio button pasted starts a group of its own, named for the view's next group.
        {"a radio button of a group", 4, "Size", "@103{Radio1}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TabFile shownFile(folder, "shown twice.pdf");
        ShownView& shown = shownFile.shown;
        TPDFListView& view = shown.view;
        int round = 0;
        const auto saved = [&] { return savedState(folder, *shown.document, round); };
        ASSERT_EQ(orlo::test::formTree(saved()), original);
        const auto source = shown.page()->annotations()->at(c.copied);
        view.updateActiveAnnotations({source});
        view.copy();
        view.paste();
        drain();
        ASSERT_EQ(shown.page()->annotations()->size(), 7u);
        const auto pasted = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(shown.page()->annotations()->back());
        ASSERT_TRUE(pasted);
        const std::string name = pasted->fieldName().toStdString();
        EXPECT_NE(name, c.field);
        EXPECT_EQ(std::dynamic_pointer_cast<TPDFWidgetAnnotation>(source)->fieldName().toStdString(), c.field);
        auto after = original;
        after[0] += " " + name + c.pasted;
        after[2] += "," + c.pasted.substr(1, 3);
        const auto file = saved();
        EXPECT_EQ(orlo::test::formTree(file), after);
        EXPECT_NE(pdftkFields(file).find(name + " "), std::string::npos) << pdftkFields(file);

        while (view.undoManager().canUndo())
            ASSERT_TRUE(view.undoManager().undo());
        EXPECT_EQ(orlo::test::formTree(saved()), original) << "undone";
        while (view.undoManager().canRedo())
            ASSERT_TRUE(view.undoManager().redo());
        EXPECT_EQ(orlo::test::formTree(saved()), after) << "redone";
    }
}
