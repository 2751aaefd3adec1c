/*
 * Drives the editors that the view lays over form fields and text boxes, and checks the
 * annotations and saved files afterwards. A test opens an editor through the view, types into its
 * inner widget with QTest and commits; a typed field value reaches the annotation on commit, a
 * text box's contents at each key. Opening another field's editor commits and closes the one
 * before, so widget pointers must be fetched again. Files are read back with qpdf or pdftotext,
 * independently of the kit. Undo steps, tab order, length limits and refreshing the view's engine
 * document follow the same pattern.
 */
#include "KitTestHelpers.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "document/TPDFTemporaryFolder.h"
#include "editors/TPDFChoiceWidgetComboxView.h"
#include "editors/TPDFChoiceWidgetView.h"
#include "editors/TPDFEditorTextLimit.h"
#include "editors/TPDFFreeTextView.h"
#include "editors/TPDFTextFieldView.h"
#include "editors/TPDFTextView.h"
#include "page/TPDFPage.h"
#include "view/TPDFView.h"

#include "platform/UndoManager.h"
#include "platform/pdf/PDFDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <sstream>

namespace {

using orlo::test::FixtureFolder;

// Page 0: a text field, a multi-line field, a combo box, a list box, a radio group of two
// buttons and a text box. Page 1 is turned 90 degrees: a text field that keeps the page's
// orientation, one turned with the page, and a text box.
std::filesystem::path makeForm(const FixtureFolder& folder, const std::string& name)
{
    // An object's number is its place in this list plus one, so inserting or reordering entries
    // breaks the references between them.
    const std::vector<std::string> objects = {
        /* 1 */ "<</Type/Catalog/Pages 2 0 R/AcroForm 3 0 R>>",
        /* 2 */ "<</Type/Pages/Count 2/Kids[5 0 R 6 0 R]>>",
        /* 3 */ "<</Fields[10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 20 0 R 21 0 R 23 0 R 24 0 R 29 0 R 32 0 R]/DA(/Helv 0 Tf 0 g)"
                "/DR<</Font<</Helv 4 0 R>>>>>>",
        /* 4 */ "<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>",
        /* 5 */ "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Annots[10 0 R 11 0 R 12 0 R 13 0 R 15 0 R 16 0 R 17 0 R 23 0 R 24 0 R 25 0 R 26 0 R 27 0 R 28 0 R 29 0 R 32 0 R]>>",
        /* 6 */ "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Rotate 90/Annots[20 0 R 21 0 R 22 0 R]>>",
    };
    // These objects carry their own numbers. /Ff decides the kind of field the tests expect: 4096
    // makes "notes" multi-line, 8192 makes "pin" a password, 131072 makes a combo box and 393216
    // an editable one. The value "Paris" of "city" is deliberately none of its options. "many"
    // lies at the bottom of the page, where a list has no room below it. The text boxes 25 to 28
    // differ in their own turn.
    std::map<int, std::string> more = {
        {10, "<</Type/Annot/Subtype/Widget/FT/Tx/T(name)/V(Alice)/Rect[72 700 272 720]/DA(/Helv 12 Tf 0 0 1 rg)/P 5 0 R/F 4>>"},
        {11, "<</Type/Annot/Subtype/Widget/FT/Tx/Ff 4096/T(notes)/V(line one)/Rect[72 600 272 680]/DA(/Helv 10 Tf 0 g)/P 5 0 R/F 4>>"},
        {12, "<</Type/Annot/Subtype/Widget/FT/Ch/Ff 131072/T(colour)/Opt[(Red)(Green)(Blue)]/V(Red)/Rect[72 560 272 580]"
             "/DA(/Helv 12 Tf 0 g)/P 5 0 R/F 4>>"},
        {13, "<</Type/Annot/Subtype/Widget/FT/Ch/T(size)/Opt[[(s)(Small)][(m)(Medium)][(l)(Large)]]/V(m)/Rect[300 500 400 580]"
             "/DA(/Helv 12 Tf 0 g)/P 5 0 R/F 4>>"},
        {14, "<</FT/Btn/Ff 49152/T(choice)/V/A/Kids[15 0 R 16 0 R]>>"},
        {15, "<</Type/Annot/Subtype/Widget/Parent 14 0 R/Rect[72 450 92 470]/AS/A/AP<</N<</A 30 0 R/Off 31 0 R>>>>/P 5 0 R/F 4>>"},
        {16, "<</Type/Annot/Subtype/Widget/Parent 14 0 R/Rect[100 450 120 470]/AS/Off/AP<</N<</B 30 0 R/Off 31 0 R>>>>/P 5 0 R/F 4>>"},
        {17, "<</Type/Annot/Subtype/FreeText/Rect[300 650 500 680]/Contents(Hello)/DA(/Helv 12 Tf 1 0 0 rg)/C[1 1 0.8]"
             "/BS<</W 1>>/P 5 0 R/F 4>>"},
        {20, "<</Type/Annot/Subtype/Widget/FT/Tx/T(across)/V(x)/Rect[72 700 272 720]/MK<</BG[0.8 0.9 1]>>/DA(/Helv 12 Tf 0 g)/P 6 0 R/F 4>>"},
        {21, "<</Type/Annot/Subtype/Widget/FT/Tx/T(along)/V(y)/Rect[72 600 92 700]/MK<</R 90>>/DA(/Helv 12 Tf 0 g)/P 6 0 R/F 4>>"},
        {22, "<</Type/Annot/Subtype/FreeText/Rect[300 300 500 340]/Contents(Turned)/DA(/Helv 12 Tf 0 g)/P 6 0 R/F 4>>"},
        {23, "<</Type/Annot/Subtype/Widget/FT/Ch/Ff 131072/T(many)/Opt[(1)(2)(3)(4)(5)(6)(7)(8)(9)(10)]/Rect[72 20 272 40]"
             "/DA(/Helv 12 Tf 0 g)/P 5 0 R/F 4>>"},
        {24, "<</Type/Annot/Subtype/Widget/FT/Ch/Ff 131072/T(two)/Opt[(yes)(no)]/Rect[300 400 400 420]"
             "/DA(/Helv 12 Tf 0 g)/P 5 0 R/F 4>>"},
        {25, "<</Type/Annot/Subtype/FreeText/Rect[300 100 400 130]/Rotate 180/Contents(b)/DA(/Helv 12 Tf 0 g)/P 5 0 R/F 4>>"},
        {26, "<</Type/Annot/Subtype/FreeText/Rect[420 100 450 200]/Rotate 90/Contents(l)/DA(/Helv 12 Tf 0 g)/P 5 0 R/F 4>>"},
        {27, "<</Type/Annot/Subtype/FreeText/Rect[470 100 500 200]/Rotate 270/Contents(r)/DA(/Helv 12 Tf 0 g)/P 5 0 R/F 4>>"},
        {28, "<</Type/Annot/Subtype/FreeText/Rect[520 100 560 140]/Rotate 45/Contents(n)/DA(/Helv 12 Tf 0 g)/P 5 0 R/F 4>>"},
        {29, "<</Type/Annot/Subtype/Widget/FT/Tx/Ff 8192/T(pin)/Rect[300 200 400 220]/DA(/Helv 12 Tf 0 g)/P 5 0 R/F 4>>"},
        {32, "<</Type/Annot/Subtype/Widget/FT/Ch/Ff 393216/T(city)/Opt[(Oslo)(Rome)]/V(Paris)/Rect[300 240 400 260]"
             "/DA(/Helv 12 Tf 0 g)/P 5 0 R/F 4>>"},
        {30, "<</Type/XObject/Subtype/Form/BBox[0 0 20 20]/Length 8>> stream\n0 0 m S\nendstream"},
        {31, "<</Type/XObject/Subtype/Form/BBox[0 0 20 20]/Length 0>> stream\n\nendstream"},
    };
    std::ostringstream raw;
    raw << "%PDF-1.7\n";
    for (size_t i = 0; i < objects.size(); ++i)
        raw << (i + 1) << " 0 obj " << objects[i] << " endobj\n";
    for (const auto& [number, text] : more)
        raw << number << " 0 obj " << text << " endobj\n";
    // The raw text has no cross-reference table. qpdf finds the objects by reading through the
    // file and writes it out again with a table, so the numbers used above need not hold in the
    // result.
    raw << "trailer <</Size 32/Root 1 0 R>>\n%%EOF\n";
    folder.writeFile(name + ".raw", raw.str());
    orlo::test::runTool({"qpdf", folder.file(name + ".raw").string(), folder.file(name).string()});
    return folder.file(name);
}

// Field values as qpdf reads them: full name to value.
std::map<std::string, std::string> fieldValues(const std::filesystem::path& file)
{
    // Limited to the form, which keeps the output small and gives inherited names and values
    // already worked out for each field.
    const auto result = orlo::test::runTool({"qpdf", "--json", "--json-key=acroform", file.string()});
    std::map<std::string, std::string> values;
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object();
    for (const QJsonValue& field : root.value("acroform").toObject().value("fields").toArray()) {
        const QJsonObject f = field.toObject();
        // Radio kids are listed once each; the group's value is the same for all of them. Text
        // comes as "u:text", names as "/Name".
        QString value = f.value("value").toString();
        // "u:Alice" becomes "Alice", while a radio group's "/B" keeps its slash, so the two kinds
        // of value stay distinct.
        if (value.startsWith("u:"))
            value = value.mid(2);
        values[f.value("fullname").toString().toStdString()] = value.toStdString();
    }
    return values;
}

// An entry of the text box whose rectangle has that top edge, as qpdf reads it ("u:text" for
// text strings, numbers as they print); qpdf numbers the objects itself.
std::string freeTextEntry(const std::filesystem::path& file, double top, const std::string& key)
{
    const auto result = orlo::test::runTool({"qpdf", "--json", "--json-key=qpdf", file.string()});
    const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(result.output)).object();
    const QJsonObject objects = root.value("qpdf").toArray().at(1).toObject();
    for (const QString& name : objects.keys()) {
        const QJsonObject dict = objects.value(name).toObject().value("value").toObject();
        // The fourth number of /Rect is the top edge, 680 for the box with "Hello". The comparison
        // is exact, so this finds a box only as long as its top edge has not moved.
        if (dict.value("/Subtype").toString() != "/FreeText" || dict.value("/Rect").toArray().at(3).toDouble() != top)
            continue;
        const QJsonValue entry = dict.value(QString::fromStdString(key));
        // A number such as /Q 1 comes back as "1". A missing entry gives an empty string, which
        // differs from an empty text value, "u:".
        if (entry.isDouble())
            return QString::number(entry.toDouble()).toStdString();
        return entry.toString().toStdString();
    }
    // Unlike an empty string, this cannot be mistaken for a missing entry of a box that was found.
    return "(no such text box)";
}

// Gives each test a fresh form, opened in a shown view. Tests that change to another document must
// also put it into the document member, because the lookups and save() work on that.
class ViewEditorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = makeForm(folder, "form.pdf");
        document = TPDFDocument::createWithURL(kittest::qpath(path));
        ASSERT_EQ(document->pageCount(), 2u);
        view = std::make_unique<TPDFView>();
        view->resize(700, 900);
        view->show();
        view->setDocument(document);
        kittest::drainMainQueue();
        // Right after setDocument the view may not have its engine document yet; the tests that
        // refresh it need one to start from.
        ASSERT_TRUE(kittest::spinUntil([&] { return view->pdfDocument() != nullptr; }));
    }

    // Finds the index-th annotation of type T, counted from 0 among those of that type in the
    // page's own order. Null means there is no such page, no annotation list or too few of that
    // type.
    template <class T>
    std::shared_ptr<T> annotation(uint64_t pageIndex, int index)
    {
        auto page = document->pageAtIndex(pageIndex);
        if (!page || !page->annotations())
            return nullptr;
        // The index is counted down only when the type matches, since && stops before it
        // otherwise. For button 1 on page 0, the first radio button takes the index from 1 to 0
        // and the second one is returned.
        for (const auto& a : *page->annotations())
            if (auto typed = std::dynamic_pointer_cast<T>(a); typed && index-- == 0)
                return typed;
        return nullptr;
    }
    // Goes through the page's text fields until the name matches. It ends because annotation()
    // returns null past the last one, which is then the answer for an unknown name.
    std::shared_ptr<TPDFTextWidgetAnnotation> textField(uint64_t pageIndex, const QString& name)
    {
        for (int i = 0;; ++i) {
            auto field = annotation<TPDFTextWidgetAnnotation>(pageIndex, i);
            if (!field || field->fieldName() == name)
                return field;
        }
    }
    // The same search among the choice fields, but on page 0 alone, where all of the form's combo
    // and list boxes are.
    std::shared_ptr<TPDFChoiceWidgetAnnotation> choice(const QString& name)
    {
        for (int i = 0;; ++i) {
            auto field = annotation<TPDFChoiceWidgetAnnotation>(0, i);
            if (!field || field->fieldName() == name)
                return field;
        }
    }
    // Saves the fixture's current document and has qpdf check the file; warnings fail the test as
    // well as errors, since the exit code must be 0. Saving twice under one name overwrites the
    // first file.
    std::filesystem::path save(const std::string& name)
    {
        const auto out = folder.file(name);
        EXPECT_TRUE(document->writeToURL(kittest::qpath(out)));
        const auto check = orlo::test::runTool({"qpdf", "--check", out.string()});
        EXPECT_EQ(check.exitCode, 0) << check.output;
        return out;
    }
    // Selects all, deletes, and types the text line by line.
    static void replaceText(QWidget* target, const QString& text)
    {
        // The selection is deleted with a key of its own. Typing would replace it anyway, but with
        // an empty text nothing is typed and the old value would stay.
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Backspace);
        const QStringList lines = text.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            // Return goes before every line but the first, so "a\nb" is one Return between two
            // lines and an empty text is none.
            if (i)
                QTest::keyClick(target, Qt::Key_Return);
            QTest::keyClicks(target, lines[i]);
        }
    }

    // Destroyed from the bottom up: the view goes before the document, and the folder with the
    // files goes last. A test may also reset the view early to see what it does on leaving.
    FixtureFolder folder;
    std::filesystem::path path;
    std::shared_ptr<TPDFDocument> document;
    std::unique_ptr<TPDFView> view;
};

TEST_F(ViewEditorsTest, FieldsEditedInPlaceAreSavedAsTheirValues)
{
    auto name = textField(0, "name");
    ASSERT_TRUE(name);
    view->editAnnotationTextWidget(name);
    ASSERT_TRUE(view->textWidgetField());
    EXPECT_TRUE(view->isEditFormText());
    QLineEdit* line = view->textWidgetField()->textField();
    EXPECT_EQ(line->text(), "Alice");
    replaceText(line, "Bob");

    // Opening the next field commits the one before.
    auto notes = textField(0, "notes");
    ASSERT_TRUE(notes && notes->isMultiline());
    view->editAnnotationTextWidget(notes);
    // The one-line editor and the multi-line editor are different widgets with separate getters,
    // so the first is gone while the second is open.
    EXPECT_FALSE(view->textWidgetField());
    EXPECT_EQ(name->stringValue(), "Bob");
    ASSERT_TRUE(view->textWidgetView());
    QPlainTextEdit* text = view->textWidgetView()->textView();
    EXPECT_EQ(text->toPlainText(), "line one");
    // Moves to the end of the text first, so that the new line follows "line one" wherever the
    // cursor was.
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, "line two");
    view->commitEditFormText();
    EXPECT_FALSE(view->isEditFormText());

    // The combo box's drop-down list takes the row the keys go to and closes on Return, with
    // the keyboard left on the field.
    auto colour = choice("colour");
    ASSERT_TRUE(colour && !colour->isListChoice());
    view->editAnnotationChoiceWidget(colour);
    ASSERT_TRUE(view->choiceWidgetView());
    // The list widget belongs to the open editor; the pointer is fetched again when the list box
    // is opened further down.
    QListWidget* list = view->choiceWidgetView()->tabview();
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentRow(), 0);
    // End goes to the last of three rows. The choice is already on the field while the list is
    // still open, and Return then only closes it.
    QTest::keyClick(list, Qt::Key_End);
    kittest::drainMainQueue();
    EXPECT_TRUE(view->choiceWidgetView());
    EXPECT_EQ(colour->selectItemAtIndex(), 2);
    QTest::keyClick(list, Qt::Key_Return);
    kittest::drainMainQueue();
    EXPECT_FALSE(view->choiceWidgetView());
    EXPECT_EQ(view->keyboardField(), colour);
    EXPECT_EQ(colour->selectItemAtIndex(), 2);

    // The list box stays open until committed.
    auto size = choice("size");
    ASSERT_TRUE(size && size->isListChoice());
    view->editAnnotationChoiceWidget(size);
    list = view->choiceWidgetView()->tabview();
    // The stored value "m" is the second option, so row 1 is chosen on opening, and Down moves it
    // to "Large".
    EXPECT_EQ(list->currentRow(), 1);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(view->choiceWidgetView());
    view->commitEditFormText();

    // Radio buttons: the clicked one goes on, the other one of its field off.
    auto first = annotation<TPDFButtonWidgetAnnotation>(0, 0);
    auto second = annotation<TPDFButtonWidgetAnnotation>(0, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->controlType(), 1);
    EXPECT_EQ(first->state(), 1);
    // Switches the given button on as a click would. The two buttons share one parent field, so
    // the first must go off with it.
    view->updateStateWithRadioButton(second);
    EXPECT_EQ(first->state(), 0);
    EXPECT_EQ(second->state(), 1);
    EXPECT_TRUE(document->isModified());

    // A list box is saved with its export value "l", not with the "Large" it shows, and a radio
    // group with the name of the button that is on. "across" was never opened and must keep its
    // value.
    const auto values = fieldValues(save("edited.pdf"));
    EXPECT_EQ(values.at("name"), "Bob");
    EXPECT_EQ(values.at("notes"), "line one\nline two");
    EXPECT_EQ(values.at("colour"), "Blue");
    EXPECT_EQ(values.at("size"), "l");
    EXPECT_EQ(values.at("choice"), "/B");
    EXPECT_EQ(values.at("across"), "x");
}

TEST_F(ViewEditorsTest, OneClickOnAListBoxChoosesTheRowUnderThePointer)
{
    auto size = choice("size");
    ASSERT_TRUE(size && size->isListChoice());
    ASSERT_EQ(size->stringValue(), "m");
    // Just inside the field's top edge: the first row, "Small".
    const QRectF field = view->convertRectFromPage(size->bounds(), size->page());
    // Three pixels below the top edge falls inside the first row. The row chosen before is the
    // second, so a click that merely opened the editor would leave row 1.
    const QPoint at(int(field.center().x()), int(field.top()) + 3);
    // One click does both: it opens the list and chooses the row under the pointer, without a
    // second click on the list.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(view->choiceWidgetView());
    QListWidget* list = view->choiceWidgetView()->tabview();
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(size->selectItemAtIndex(), 0);
    view->commitEditFormText();
    EXPECT_EQ(size->stringValue(), "s");
}

TEST_F(ViewEditorsTest, OpeningAndClosingEditorsLeavesTheDocumentAsItWas)
{
    auto name = textField(0, "name");
    auto notes = textField(0, "notes");
    auto free = annotation<TPDFFreeTextAnnotation>(0, 0);
    ASSERT_TRUE(name && notes && free);
    // Every editor kind is opened and closed here without a key being pressed. The modified flag
    // at the end tells whether one of them wrote something back although nothing had changed.
    view->editAnnotationTextWidget(name);
    kittest::drainMainQueue();
    // The stored value stays while the editor covers the field.
    EXPECT_EQ(name->stringValue(), "Alice");
    view->editAnnotationTextWidget(notes);
    kittest::drainMainQueue();
    view->editAnnotationChoiceWidget(choice("size"));
    kittest::drainMainQueue();
    view->commitEditFormText();
    // The same field can be edited in a drop-down list or in a combo box; this goes through the
    // second way.
    view->editAnnotationChoiceWidgetInComboBox(choice("colour"));
    view->commitEditFormText();
    view->editAnnotationFreeText(free);
    kittest::drainMainQueue();
    view->commitEditAnnotationFreeText(nullptr);
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(name->stringValue(), "Alice");
    EXPECT_EQ(notes->stringValue(), "line one");
    EXPECT_EQ(choice("size")->stringValue(), "m");
    EXPECT_EQ(free->contents(), "Hello");
}

TEST_F(ViewEditorsTest, EmptiedValuesAreWrittenBackEmpty)
{
    auto name = textField(0, "name");
    view->editAnnotationTextWidget(name);
    // An empty text makes replaceText select and delete without typing anything.
    replaceText(view->textWidgetField()->textField(), QString());
    view->commitEditFormText();
    EXPECT_EQ(name->stringValue(), "");

    auto notes = textField(0, "notes");
    view->editAnnotationTextWidget(notes);
    replaceText(view->textWidgetView()->textView(), QString());
    view->commitEditFormText();

    // An editable combo box's typed value, emptied.
    auto colour = choice("colour");
    // This field allows no typed text: the combo box opens at row 0, "Red", is not editable and is
    // committed unchanged.
    view->editAnnotationChoiceWidgetInComboBox(colour);
    ASSERT_TRUE(view->choiceWidgetDavBoxView());
    EXPECT_EQ(view->choiceWidgetDavBoxView()->comboxView()->currentIndex(), 0);
    EXPECT_FALSE(view->choiceWidgetDavBoxView()->comboxView()->isEditable());
    view->commitEditFormText();

    auto free = annotation<TPDFFreeTextAnnotation>(0, 0);
    view->editAnnotationFreeText(free);
    ASSERT_TRUE(view->freeTextView());
    replaceText(view->freeTextView()->contentsShowView(), QString());
    view->commitEditAnnotationFreeText(nullptr);
    EXPECT_EQ(free->contents(), "");

    const auto out = save("cleared.pdf");
    const auto values = fieldValues(out);
    EXPECT_EQ(values.at("name"), "");
    EXPECT_EQ(values.at("notes"), "");
    // "u:" is an empty text that is present in the file. A box whose /Contents had been removed
    // would give an empty string here.
    EXPECT_EQ(freeTextEntry(out, 680, "/Contents"), "u:");
    // The emptied box's appearance draws no text any more.
    const auto text = orlo::test::runTool({"pdftotext", "-f", "1", "-l", "1", out.string(), "-"});
    EXPECT_EQ(text.output.find("Hello"), std::string::npos) << text.output;
    EXPECT_EQ(text.output.find("Alice"), std::string::npos) << text.output;
}

TEST_F(ViewEditorsTest, TextBoxTakesEachChangeAndGrowsKeepingItsTopEdge)
{
    auto free = annotation<TPDFFreeTextAnnotation>(0, 0);
    ASSERT_TRUE(free);
    const QRectF before = free->bounds();
    // The check needs the very annotation whose editor is open: it is false before opening, and
    // false for a text field while the text box is edited.
    EXPECT_FALSE(view->isEditWithCurrentFreeText(free));
    view->editAnnotationFreeText(free);
    ASSERT_TRUE(view->freeTextView());
    EXPECT_TRUE(view->isEditWithCurrentFreeText(free));
    EXPECT_FALSE(view->isEditWithCurrentFreeText(textField(0, "name")));
    EXPECT_TRUE(free->isEditingAnnotation());
    // The page must not draw the box while the editor covers it, or the text would show twice;
    // closing the editor turns this back.
    EXPECT_FALSE(free->annotationShouldDisplay());
    CustomTextView* text = view->freeTextView()->contentsShowView();
    EXPECT_EQ(text->toPlainText(), "Hello");
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(text, " world");
    // A text box takes over each change as it is typed, before any commit. The longer text still
    // fits on its line, so the rectangle has not changed.
    EXPECT_EQ(free->contents(), "Hello world");
    EXPECT_EQ(free->bounds(), before);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, "more");
    }
    const QRectF grown = free->bounds();
    EXPECT_GT(grown.height(), before.height());
    // Page coordinates run upwards, so the top edge is y plus height. The box grows by lowering y,
    // and the sum must stay the same.
    EXPECT_DOUBLE_EQ(grown.y() + grown.height(), before.y() + before.height());
    EXPECT_DOUBLE_EQ(grown.x(), before.x());

    // Restyling reaches only the editor of that annotation.
    view->setEditAnnotationFreeAlignment(2, textField(0, "name"));
    EXPECT_EQ(free->alignment(), 0);
    view->setEditAnnotationFreeAlignment(2, free);
    EXPECT_EQ(free->alignment(), 2);

    // Committing with another annotation still closes the editor.
    view->commitEditAnnotationFreeText(textField(0, "name"));
    EXPECT_FALSE(view->freeTextView());
    EXPECT_FALSE(free->isEditingAnnotation());
    EXPECT_TRUE(free->annotationShouldDisplay());

    const auto out = save("freetext.pdf");
    // The top edge is still 680 after growing, which is why the box can be found by it.
    EXPECT_EQ(freeTextEntry(out, 680, "/Contents"), "u:Hello world\nmore\nmore\nmore");
    // The typed text is in the rich text too, which other readers show before the contents.
    EXPECT_NE(freeTextEntry(out, 680, "/RC").find("&#119;&#111;&#114;&#108;&#100;"), std::string::npos)
        << freeTextEntry(out, 680, "/RC");
    // The annotation's alignment 2 is stored as /Q 1: the two number their alignments differently,
    // and /Q 1 is the PDF value for centred text.
    EXPECT_EQ(freeTextEntry(out, 680, "/Q"), "1");
    const auto text2 = orlo::test::runTool({"pdftotext", "-f", "1", "-l", "1", out.string(), "-"});
    EXPECT_NE(text2.output.find("Hello world"), std::string::npos) << text2.output;
}

TEST_F(ViewEditorsTest, TurnedTextBoxesGrowAlongTheirOwnLines)
{
    struct Case {
        int index;  // among the page's text boxes
        int64_t rotation;
        const char* kept;  // the edge that stays
    };
    // Index 0 is the unturned box, so the turned ones start at 1. New lines go along the box's own
    // turn: up the page at 180, which keeps the bottom edge, to the right at 90, which keeps the
    // left one, and to the left at 270, which keeps the right one.
    const Case cases[] = {{1, 180, "bottom"}, {2, 90, "left"}, {3, 270, "right"}, {4, 45, "all"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        auto box = annotation<TPDFFreeTextAnnotation>(0, c.index);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->annotationRotation(), c.rotation);
        const QRectF before = box->bounds();
        view->editAnnotationFreeText(box);
        CustomTextView* text = view->freeTextView()->contentsShowView();
        // Five more lines are more than any of the quarter-turned boxes has room for, so each of
        // them has to grow.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(text, Qt::Key_Return);
            QTest::keyClicks(text, "line");
        }
        view->commitEditAnnotationFreeText(nullptr);
        const QRectF after = box->bounds();
        const std::string kept = c.kept;
        if (kept == "all") {
            // A box at an angle between the quarter turns keeps its box.
            EXPECT_EQ(after, before);
            EXPECT_EQ(view->freeTextView(), nullptr);
            continue;
        }
        if (kept == "bottom") {
            EXPECT_DOUBLE_EQ(after.y(), before.y());
            EXPECT_GT(after.height(), before.height());
        } else if (kept == "left") {
            EXPECT_DOUBLE_EQ(after.x(), before.x());
            EXPECT_GT(after.width(), before.width());
        } else {
            // The right edge is a sum of the changed x and the changed width, so a small rounding
            // difference is allowed. The left edge at 90 is not recomputed this way and is
            // compared more strictly.
            EXPECT_NEAR(after.x() + after.width(), before.x() + before.width(), 1e-3);
            EXPECT_GT(after.width(), before.width());
        }
    }
}

TEST_F(ViewEditorsTest, TextBoxKeysFollowTheCopyPermission)
{
    auto free = annotation<TPDFFreeTextAnnotation>(0, 0);
    view->editAnnotationFreeText(free);
    CustomTextView* text = view->freeTextView()->contentsShowView();
    // A known text on the clipboard shows whether a copy took place: it is replaced here, and has
    // to survive in the second half.
    QApplication::clipboard()->setText("before");
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(text->textCursor().selectedText(), "Hello");
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "Hello");
    view->commitEditAnnotationFreeText(nullptr);

    // The same box in a copy of the file that forbids copying.
    const auto locked = folder.file("nocopy.pdf");
    // The copy opens without being unlocked but does not allow text to be taken out, as the two
    // assertions below confirm before the keys are tried.
    ASSERT_EQ(orlo::test::runTool({"qpdf", "--encrypt", "", "owner", "256", "--extract=n", "--", path.string(), locked.string()}).exitCode, 0);
    auto restricted = TPDFDocument::createWithURL(kittest::qpath(locked));
    ASSERT_FALSE(restricted->isLocked());
    ASSERT_FALSE(restricted->allowsCopying());
    view->setDocument(restricted);
    kittest::drainMainQueue();
    // The lookup below searches the fixture's document, so without this it would return the box of
    // the first file.
    document = restricted;
    free = annotation<TPDFFreeTextAnnotation>(0, 0);
    ASSERT_TRUE(free);
    view->editAnnotationFreeText(free);
    text = view->freeTextView()->contentsShowView();
    QApplication::clipboard()->setText("before");
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    // Cut is refused as a whole. Deleting the text without copying it would lose it, so the text
    // is checked together with the clipboard.
    QTest::keyClick(text, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_EQ(text->toPlainText(), "Hello");
    view->commitEditAnnotationFreeText(nullptr);
}

TEST_F(ViewEditorsTest, EditorsOnATurnedPageCoverTheFieldTurnedAsShown)
{
    struct Case {
        const char* name;
        int64_t rotation;  // the editor's turn, counter-clockwise as on the page
    };
    // Page turned 90: a field drawn with the page's own orientation turns by 270; one turned
    // with the page (its own turn equal to the page's) does not turn.
    for (const Case& c : {Case{"across", 270}, Case{"along", 0}}) {
        SCOPED_TRACE(c.name);
        auto field = textField(1, c.name);
        ASSERT_TRUE(field);
        view->editAnnotationTextWidget(field);
        TPDFTextFieldView* editor = view->textWidgetField();
        ASSERT_TRUE(editor);
        // The editor is a child of the page view, so its geometry is in that view's pixels and can
        // be compared with the converted field rectangle.
        TPDFPageView* pageView = qobject_cast<TPDFPageView*>(editor->parentWidget());
        ASSERT_TRUE(pageView);
        EXPECT_EQ(pageView->pageIndex(), 1);
        // The conversion already includes the page's turn, so a field that is wide on the page
        // gives a tall rectangle here.
        const QRectF expected = pageView->convertRectFromPage(field->bounds());
        EXPECT_NEAR(editor->geometry().x(), expected.x(), 1.5);
        EXPECT_NEAR(editor->geometry().width(), expected.width(), 1.5);
        EXPECT_NEAR(editor->geometry().height(), expected.height(), 1.5);
        EXPECT_EQ(editor->innerRotation(), c.rotation);
        // The turned line edit lies inside the editor and fills it.
        const QRectF shown = editor->innerShownRect();
        // The border width is in page units; the page scale turns it into pixels. The line edit
        // lies inside the border on each side, hence twice the width further down.
        const double inset = field->borderWidth() * TPDFEditorHost::pageScale(pageView);
        EXPECT_NEAR(shown.x(), inset, 1);
        EXPECT_NEAR(shown.y(), inset, 1);
        EXPECT_NEAR(shown.width(), editor->width() - 2 * field->borderWidth() * TPDFEditorHost::pageScale(pageView), 2);
        EXPECT_NEAR(shown.height(), editor->height() - 2 * field->borderWidth() * TPDFEditorHost::pageScale(pageView), 2);
        // At a quarter turn the line edit itself is wider than high although it is shown standing:
        // it is laid out along its text and turned as a whole.
        if (c.rotation % 180 != 0) {
            EXPECT_GT(editor->textField()->width(), editor->textField()->height());
        }
        // Typing reaches the turned field.
        replaceText(editor->textField(), "typed");
        view->commitEditFormText();
        EXPECT_EQ(field->stringValue(), "typed");
    }
    // The displayed page is turned, so the wide field shows tall.
    auto across = textField(1, "across");
    view->editAnnotationTextWidget(across);
    EXPECT_GT(view->textWidgetField()->height(), view->textWidgetField()->width());
    view->commitEditFormText();

    auto free = annotation<TPDFFreeTextAnnotation>(1, 0);
    view->editAnnotationFreeText(free);
    ASSERT_TRUE(view->freeTextView());
    EXPECT_EQ(view->freeTextView()->innerRotation(), 270);
    view->commitEditAnnotationFreeText(nullptr);

    // Neither argument changes the result when both turns are equal. The sum is not brought below
    // 360: 90 and 270 give 270 + 270 = 540, which shows the same as 180.
    EXPECT_EQ(TPDFEditorHost::editorRotation(90, 90), 0);
    EXPECT_EQ(TPDFEditorHost::editorRotation(0, 90), 90);
    EXPECT_EQ(TPDFEditorHost::editorRotation(180, 0), 180);
    EXPECT_EQ(TPDFEditorHost::editorRotation(90, 270), 540);
}

TEST_F(ViewEditorsTest, RefreshAfterAnEditKeepsTheChangeFlagAndTheFile)
{
    const std::string original = kittest::readBytes(path);
    auto name = textField(0, "name");
    view->editAnnotationTextWidget(name);
    replaceText(view->textWidgetField()->textField(), "Carol");
    view->commitEditFormText();
    ASSERT_TRUE(document->isModified());
    // Holding the old engine document keeps its address from being used again, so the later
    // comparison of pointers is meaningful.
    auto stale = view->pdfDocument();

    // Empty until the completion runs, which keeps "not finished yet" apart from "finished and
    // failed". It has to be reset before each further refresh.
    std::optional<bool> result;
    view->reloadPDFDocumentWithIsSaveFontSubset(false, [&](bool ok) { result = ok; });
    ASSERT_TRUE(kittest::spinUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    // A refresh is not a save: the change flag stays set and the user's file is not touched, yet
    // the view gets a new engine document with the same number of pages.
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(kittest::readBytes(path), original);
    ASSERT_TRUE(view->pdfDocument());
    EXPECT_NE(view->pdfDocument(), stale);
    // View and document must share the new engine document; one of them keeping the old one would
    // show or save something else.
    EXPECT_EQ(document->pdfDocument(), view->pdfDocument());
    EXPECT_EQ(view->pdfDocument()->pageCount(), 2);

    // The visible pages alone; a missing completion is allowed.
    result.reset();
    // No completion is given here, so its end cannot be awaited directly; the next refresh is used
    // for that.
    view->reloadPDFVisiblePagesWithIsSaveFontSubset(false, nullptr);
    // Refreshes run one after the other: this one ends after the one before.
    view->reloadPDFVisiblePagesWithIsSaveFontSubset(false, [&](bool ok) { result = ok; });
    ASSERT_TRUE(kittest::spinUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(view->pdfDocument()->pageCount(), 2);
    EXPECT_EQ(kittest::readBytes(path), original);

    // The user's save still writes the edit.
    EXPECT_EQ(fieldValues(save("after-refresh.pdf")).at("name"), "Carol");
}

TEST_F(ViewEditorsTest, RefreshReplacesOnlyTheVisiblePagesAndReopensLockedCopies)
{
    // A longer file, scrolled to its middle.
    auto longer = TPDFDocument::createWithURL(kittest::qpath(kittest::makeDocument(folder, "long.pdf", 8)));
    view->setDocument(longer);
    kittest::drainMainQueue();
    ASSERT_TRUE(kittest::spinUntil([&] { return view->pdfDocument() != nullptr; }));
    view->goToPageIndex(5, false);
    kittest::drainMainQueue();
    // Works with page indexes, because the page objects of the engine document are the ones that
    // get replaced.
    std::set<int64_t> visible;
    for (const auto& page : view->visiblePages())
        visible.insert(int64_t(longer->indexForPage(page)));
    ASSERT_FALSE(visible.empty());
    // The first page must be off screen, or there might be no page left to show that it was not
    // replaced.
    ASSERT_FALSE(visible.count(0));
    auto copy = view->pdfDocument();
    // Keeping the old pages alive makes sure that a new page cannot turn up at an old address and
    // pass for the same one.
    std::vector<std::shared_ptr<orlo::PDFPage>> before;
    for (int64_t i = 0; i < copy->pageCount(); ++i)
        before.push_back(copy->pageAtIndex(i));
    std::optional<bool> result;
    view->reloadPDFVisiblePagesWithIsSaveFontSubset(false, [&](bool ok) { result = ok; });
    ASSERT_TRUE(kittest::spinUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    ASSERT_EQ(view->pdfDocument()->pageCount(), 8);
    // Checked in both directions: a page on screen must be a new object, and one off screen must
    // still be the old one.
    for (int64_t i = 0; i < 8; ++i)
        EXPECT_EQ(view->pdfDocument()->pageAtIndex(i) != before[size_t(i)], visible.count(i) == 1) << "page " << i;
    EXPECT_FALSE(longer->isModified());

    // A file with a user password comes back unlocked with the password that opened it.
    const auto locked = folder.file("locked.pdf");
    ASSERT_EQ(orlo::test::runTool({"qpdf", "--encrypt", "user", "owner", "256", "--", path.string(), locked.string()}).exitCode, 0);
    auto secret = TPDFDocument::createWithURL(kittest::qpath(locked));
    ASSERT_TRUE(secret->isLocked());
    // The refresh opens the file again, so it needs the password given here; the view's engine
    // document would otherwise come back locked.
    ASSERT_TRUE(secret->unlockWithPassword("user"));
    view->setDocument(secret);
    kittest::drainMainQueue();
    result.reset();
    view->reloadPDFDocumentWithIsSaveFontSubset(false, [&](bool ok) { result = ok; });
    ASSERT_TRUE(kittest::spinUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    ASSERT_TRUE(view->pdfDocument());
    EXPECT_FALSE(view->pdfDocument()->isLocked());
    EXPECT_EQ(view->pdfDocument()->pageCount(), 2);
}

TEST_F(ViewEditorsTest, DocumentFromDataRefreshesThroughItsOwnTemporaryFile)
{
    auto data = TPDFDocument::createWithData(QByteArray::fromStdString(kittest::readBytes(path)));
    ASSERT_EQ(data->pageCount(), 2u);
    view->setDocument(data);
    kittest::drainMainQueue();
    // textField() looks in the fixture's document, so it has to be the one made from data.
    document = data;
    const QString folderPath = TPDFTemporaryFolder::path();
    ASSERT_FALSE(folderPath.isEmpty());
    // Listed after the document was opened, so the file it keeps for itself is part of the list
    // and only files added by the refresh would make a difference.
    const QStringList filesBefore = QDir(folderPath).entryList(QDir::Files);
    auto name = textField(0, "name");
    // Set directly on the annotation, without an editor: the refresh has to cope with a document
    // whose changes are not in its file.
    name->setStringValue("Dana");

    std::optional<bool> result;
    view->reloadPDFDocumentWithIsSaveFontSubset(false, [&](bool ok) { result = ok; });
    ASSERT_TRUE(kittest::spinUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_TRUE(data->isModified());
    EXPECT_TRUE(QDir(folderPath).exists());
    // The document's own temporary file must survive the refresh, since it was not given a file by
    // the user.
    EXPECT_TRUE(QFile::exists(data->documentPath()));
    // The refresh leaves no file of its own behind.
    EXPECT_EQ(QDir(folderPath).entryList(QDir::Files), filesBefore);
    EXPECT_EQ(view->pdfDocument()->pageCount(), 2);
}

TEST_F(ViewEditorsTest, RadioClicksFollowTheGroupsFlag)
{
    auto first = annotation<TPDFButtonWidgetAnnotation>(0, 0);
    auto second = annotation<TPDFButtonWidgetAnnotation>(0, 1);
    // A button that is on stays on.
    view->updateStateWithRadioButton(first);
    EXPECT_EQ(first->state(), 1);
    EXPECT_EQ(second->state(), 0);
    // Goes to the second button and back, so the first one is now on through a change and not
    // merely because the file said so.
    view->updateStateWithRadioButton(second);
    view->updateStateWithRadioButton(first);
    EXPECT_EQ(first->state(), 1);
    EXPECT_EQ(second->state(), 0);
    // The name of the state that is on, without the slash with which the file stores it.
    EXPECT_EQ(first->buttonWidgetStateString(), "A");
    EXPECT_FALSE(first->selcetSameNameFlag());
    EXPECT_EQ(fieldValues(save("radio.pdf")).at("choice"), "/A");

    // The field's default comes back with reset: no default clears the choice.
    first->reset();
    EXPECT_EQ(first->state(), 0);
}

TEST_F(ViewEditorsTest, DropDownListsShowAtMostSixRowsAndStayOnThePage)
{
    struct Case {
        const char* name;
        int rows;
        bool above;  // no room below the field
    };
    // "many" has ten options but shows six rows, and lies so low on the page that its list has to
    // open upwards. The other two show as many rows as they have options, below the field.
    for (const Case& c : {Case{"many", 6, true}, Case{"two", 2, false}, Case{"colour", 3, false}}) {
        SCOPED_TRACE(c.name);
        auto field = choice(c.name);
        ASSERT_TRUE(field);
        view->editAnnotationChoiceWidget(field);
        TPDFChoiceWidgetView* editor = view->choiceWidgetView();
        ASSERT_TRUE(editor);
        auto* pageView = qobject_cast<TPDFPageView*>(editor->parentWidget());
        ASSERT_TRUE(pageView);
        const QRectF box = pageView->convertRectFromPage(field->bounds());
        // The height of one row is in page units, scaled and rounded to whole pixels before it is
        // multiplied. Rounding the total instead would be off by several pixels with six rows.
        const double row = std::round(editor->getHeight(0) * TPDFEditorHost::pageScale(pageView));
        EXPECT_NEAR(editor->height(), c.rows * row + 2, 1);
        // QRect::bottom() is the last row of pixels inside the rectangle, so one is added to get
        // the edge that touches the field.
        if (c.above)
            EXPECT_NEAR(editor->geometry().bottom() + 1, box.top(), 1.5);
        else
            EXPECT_NEAR(editor->y(), box.bottom(), 1.5);
        EXPECT_LE(editor->geometry().bottom(), pageView->height());
        // A field without a value opens with no row chosen by the user, and closing it so
        // writes nothing.
        view->commitEditFormText();
    }
    EXPECT_EQ(choice("many")->stringValue(), "");
    EXPECT_FALSE(document->isModified());
    // An editor without a field still answers a row height.
    EXPECT_DOUBLE_EQ(TPDFChoiceWidgetView().getHeight(0), 20);
}

TEST_F(ViewEditorsTest, AnEditorCommitsWhenItsPageViewLeaves)
{
    auto name = textField(0, "name");
    view->editAnnotationTextWidget(name);
    TPDFTextFieldView* editor = view->textWidgetField();
    ASSERT_TRUE(editor);
    // Typed but not committed: the value is only in the editor when its page view is hidden.
    replaceText(editor->textField(), "Eve");
    // The scroll view puts a page view that leaves the screen back in its pool.
    editor->parentWidget()->hide();
    // Hiding the parent is enough to close the editor and store its text, so nothing typed is lost
    // when the user scrolls away.
    EXPECT_FALSE(view->isEditFormText());
    EXPECT_EQ(name->stringValue(), "Eve");

    // And when the view goes away.
    view->goToPageIndex(0, false);
    kittest::drainMainQueue();
    view->editAnnotationFreeText(annotation<TPDFFreeTextAnnotation>(0, 0));
    ASSERT_TRUE(view->freeTextView());
    // The cursor is not moved first: a text box opens with it at the end, so "Hello" becomes
    // "Hello!".
    QTest::keyClicks(view->freeTextView()->contentsShowView(), "!");
    view->editAnnotationTextWidget(textField(0, "notes"));
    ASSERT_TRUE(view->textWidgetView());
    replaceText(view->textWidgetView()->textView(), "kept");
    // Two editors are open at this point, one for the text box and one for the field. The
    // annotations belong to the document, which outlives the view, so they can be read afterwards.
    view.reset();
    EXPECT_EQ(textField(0, "notes")->stringValue(), "kept");
    EXPECT_EQ(annotation<TPDFFreeTextAnnotation>(0, 0)->contents(), "Hello!");
}

TEST_F(ViewEditorsTest, ANewCurrentPageClosesTheEditors)
{
    auto name = textField(0, "name");
    view->editAnnotationTextWidget(name);
    ASSERT_TRUE(view->textWidgetField());
    replaceText(view->textWidgetField()->textField(), "Page change");
    // A text box editor does not belong to the form editors: it has its own getter and its own
    // commit, so both are checked after the page change.
    view->editAnnotationFreeText(annotation<TPDFFreeTextAnnotation>(0, 0));
    ASSERT_TRUE(view->freeTextView());
    view->goToPageIndex(1, false);
    // The current page may change a little after the call, so the test waits for it before looking
    // at the editors.
    ASSERT_TRUE(kittest::spinUntil([&] { return view->currentPageIndex() == 1; }));
    EXPECT_FALSE(view->isEditFormText());
    EXPECT_FALSE(view->freeTextView());
    EXPECT_EQ(name->stringValue(), "Page change");
}

TEST_F(ViewEditorsTest, EscapeInATextBoxReachesTheView)
{
    // Watches the key presses that arrive at the view. It returns false, so the events go on to
    // the view as usual.
    struct EscapeCounter : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                ++count;
            return false;
        }
    } counter;
    view->installEventFilter(&counter);
    view->editAnnotationFreeText(annotation<TPDFFreeTextAnnotation>(0, 0));
    QTest::keyClick(view->freeTextView()->contentsShowView(), Qt::Key_Escape);
    // Exactly one: the editor must neither keep the key for itself nor let it arrive twice.
    EXPECT_EQ(counter.count, 1);
    view->removeEventFilter(&counter);
    view->commitEditAnnotationFreeText(nullptr);
}

TEST_F(ViewEditorsTest, AnEditableComboBoxTakesTypedPickedAndEmptiedValues)
{
    auto city = choice("city");
    ASSERT_TRUE(city && city->isEditable());
    // "Paris" is stored in the file but is not an option, so the field has a value without a
    // chosen row.
    EXPECT_FALSE(city->hasSelectedItem());
    struct Step {
        const char* typed;  // null: pick the option instead
        int pick;
        const char* value;
    };
    // The steps build on one another: each opens with the value left by the one before. Picking
    // option 1 has to replace the typed "Lima", and emptying has to clear the picked "Rome".
    const Step steps[] = {{"Lima", -1, "Lima"}, {nullptr, 1, "Rome"}, {"", -1, ""}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        view->editAnnotationChoiceWidgetInComboBox(city);
        QComboBox* combo = view->choiceWidgetDavBoxView()->comboxView();
        ASSERT_TRUE(combo->isEditable());
        if (step.typed) {
            // Selecting and deleting first lets the step with an empty text clear the field, as
            // typing nothing would leave it.
            combo->lineEdit()->selectAll();
            QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
            QTest::keyClicks(combo->lineEdit(), step.typed);
        } else {
            combo->setCurrentIndex(step.pick);
        }
        view->commitEditFormText();
        EXPECT_EQ(city->stringValue(), step.value);
        // Saved after each step under the same name, so the file always holds the latest value.
        EXPECT_EQ(fieldValues(save("city.pdf")).at("city"), step.value);
    }
}

TEST_F(ViewEditorsTest, APasswordFieldIsEditedWithoutShowingIt)
{
    auto pin = textField(0, "pin");
    ASSERT_TRUE(pin && pin->isPassword());
    view->editAnnotationTextWidget(pin);
    QLineEdit* line = view->textWidgetField()->textField();
    // Only the display is masked. The text itself is stored in full, as the value checked below
    // shows.
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    QTest::keyClicks(line, "1234");
    view->commitEditFormText();
    EXPECT_EQ(pin->stringValue(), "1234");
    EXPECT_EQ(textField(0, "name")->isPassword(), false);
}

TEST_F(ViewEditorsTest, OneLineFontSizeFitsTheHeight)
{
    // Stands alone, without a view or page: the font search needs the field for its font and
    // nothing else.
    TPDFTextFieldView editor;
    editor.setWidget(textField(0, "name"));
    // No content keeps the height; otherwise one size below the largest whose line fits.
    EXPECT_DOUBLE_EQ(editor.getFontSizeWithViewHeight(14, std::nullopt), 14);
    for (double height : {8.0, 20.0, 40.0}) {
        SCOPED_TRACE(height);
        const double size = editor.getFontSizeWithViewHeight(height, QString("a"));
        QFont font = textField(0, "name")->font();
        // The answer is one below the largest pixel size that fits. If 15 is the largest, the
        // answer is 14: 14 + 1 must still fit and 14 + 2 must be too high.
        font.setPixelSize(int(size) + 1);
        EXPECT_LE(QFontMetricsF(font).height(), height);
        font.setPixelSize(int(size) + 2);
        EXPECT_GT(QFontMetricsF(font).height(), height);
    }
    // The search ends at the smallest size.
    EXPECT_DOUBLE_EQ(editor.getFontSizeWithViewHeight(0.5, QString("a")), 1);
}

TEST_F(ViewEditorsTest, ChoiceMenuSelectsOnlyOptionsOfTheField)
{
    auto size = choice("size");
    // The field has options 0 to 2. One past the end and one before the start must change nothing,
    // not even the modified flag.
    view->choiceWidgetMenuItemClick(size, 3);
    view->choiceWidgetMenuItemClick(size, -1);
    EXPECT_FALSE(document->isModified());
    // The choice is written straight to the field, without an editor or a commit; option 0 is
    // stored as its export value "s".
    view->choiceWidgetMenuItemClick(size, 0);
    EXPECT_EQ(size->selectItemAtIndex(), 0);
    EXPECT_EQ(size->stringValue(), "s");
    EXPECT_EQ(fieldValues(save("menu.pdf")).at("size"), "s");
}

}  // namespace

namespace {

// A delegate that gives the view an undo manager and counts the steps it closes.
class UndoDelegate : public TPDFViewDelegate {
public:
    // Counts up for a step done or redone and down for one undone, so changeCount is the number of
    // steps in force and returns to 0 once everything is undone. The handler keeps a pointer to
    // this object, which must therefore stay where it is.
    UndoDelegate()
    {
        undo.setChangeHandler([this](orlo::UndoManager::Change change) {
            changeCount += change == orlo::UndoManager::Change::Undone ? -1 : 1;
        });
    }
    // The view gets a pointer to a manager owned by this delegate, so the delegate has to live as
    // long as edits are made.
    orlo::UndoManager* PDFViewUndoManager(TPDFView*) override { return &undo; }
    orlo::UndoManager undo;
    int changeCount = 0;
};

}  // namespace

TEST_F(ViewEditorsTest, EveryEditIsOneUndoStepThatPutsTheOldValueBack)
{
    auto delegate = std::make_shared<UndoDelegate>();
    view->setDelegate(delegate);
    auto name = textField(0, "name");
    // Fields are looked up once; undo is expected to change these same annotations, not to put new
    // ones in their place.
    auto size = choice("size");
    auto colour = choice("colour");
    auto first = annotation<TPDFButtonWidgetAnnotation>(0, 0);
    auto second = annotation<TPDFButtonWidgetAnnotation>(0, 1);
    auto free = annotation<TPDFFreeTextAnnotation>(0, 0);
    ASSERT_TRUE(name && size && colour && first && second && free);

    // Typed, emptied, chosen, turned, a text box edited: each counts at once as one step.
    view->editAnnotationTextWidget(name);
    replaceText(view->textWidgetField()->textField(), "Bob");
    view->commitEditFormText();
    EXPECT_EQ(delegate->changeCount, 1);
    view->editAnnotationTextWidget(name);
    replaceText(view->textWidgetField()->textField(), "");
    view->commitEditFormText();
    // From "Red" to option 1, "Green", through the menu and without an editor.
    view->choiceWidgetMenuItemClick(colour, 1);
    view->editAnnotationChoiceWidget(size);
    QTest::keyClick(view->choiceWidgetView()->tabview(), Qt::Key_Down);
    view->commitEditFormText();
    // The centre of the button in the view's coordinates, so this step goes through a real mouse
    // click and not through the radio call.
    const QPointF secondAt = view->convertRectFromPage(second->bounds(), second->page()).center();
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, secondAt.toPoint());
    view->editAnnotationFreeText(free);
    kittest::drainMainQueue();
    replaceText(view->freeTextView()->findChild<QPlainTextEdit*>(), "Bye");
    view->commitEditAnnotationFreeText(nullptr);
    // Six steps: typed, emptied, combo box, list box, radio button and text box. Several keys in
    // one editor still make a single step.
    EXPECT_EQ(delegate->changeCount, 6);
    EXPECT_EQ(second->state(), 1);

    // Opening and closing an editor without a change is no step.
    view->editAnnotationTextWidget(name);
    view->commitEditFormText();
    EXPECT_EQ(delegate->changeCount, 6);

    struct Step {
        const char* what;
        std::function<bool()> isBefore;
    };
    // In the reverse order of the edits, each with the values that held before its step. The name
    // appears twice: undoing the emptying gives "Bob", undoing the typing then gives "Alice".
    const std::vector<Step> backwards = {
        {"text box", [&] { return free->contents() == "Hello"; }},
        {"radio", [&] { return first->state() == 1 && second->state() == 0; }},
        {"list box", [&] { return size->stringValue() == "m"; }},
        {"combo box", [&] { return colour->stringValue() == "Red"; }},
        {"emptied", [&] { return name->stringValue() == "Bob"; }},
        {"typed", [&] { return name->stringValue() == "Alice"; }},
    };
    // Each undo is checked before the next one runs, so a step that takes back too much or too
    // little is reported by its own name.
    for (const Step& step : backwards) {
        ASSERT_TRUE(delegate->undo.undo()) << step.what;
        EXPECT_TRUE(step.isBefore()) << step.what;
    }
    EXPECT_EQ(delegate->changeCount, 0);
    EXPECT_FALSE(delegate->undo.canUndo());
    // The undone edits come back with redo, and the file holds what the view shows.
    ASSERT_TRUE(delegate->undo.redo());
    EXPECT_EQ(name->stringValue(), "Bob");
    EXPECT_EQ(delegate->changeCount, 1);
    const auto values = fieldValues(save("undone.pdf"));
    EXPECT_EQ(values.at("name"), "Bob");
    EXPECT_EQ(values.at("colour"), "Red");
    EXPECT_EQ(values.at("choice"), "/A");
}

TEST_F(ViewEditorsTest, TabGoesThroughTheFieldsInTabOrderAcrossPages)
{
    // Looks through both pages' fields in tab order by name; null if there is none.
    auto at = [&](const QString& fieldName) -> std::shared_ptr<TPDFWidgetAnnotation> {
        for (uint64_t p = 0; p < 2; ++p)
            for (auto& widget : document->pageAtIndex(p)->widgetsInTabOrder())
                if (widget->fieldName() == fieldName)
                    return widget;
        return nullptr;
    };
    // The name of the field whose editor is open, empty if none is. It is read from the editor, so
    // it shows what the user would type into.
    auto editing = [&]() -> QString {
        if (auto* field = view->textWidgetField())
            return field->widget()->fieldName();
        if (auto* text = view->textWidgetView())
            return text->widget()->fieldName();
        if (auto* list = view->choiceWidgetView())
            return list->widget()->fieldName();
        return {};
    };
    // Sends the key to the inner widget of the open editor, where a user's key would arrive.
    // Without an open editor the widget with the focus gets it. A failed assertion here leaves
    // just this lambda, not the test.
    auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* typing = QApplication::focusWidget();
        if (auto* field = view->textWidgetField())
            typing = field->textField();
        else if (auto* text = view->textWidgetView())
            typing = text->textView();
        else if (auto* list = view->choiceWidgetView())
            typing = list->tabview();
        ASSERT_TRUE(typing);
        QTest::keyClick(typing, key, modifiers);
        // Runs the work queued by the key before the caller asks which editor is open.
        kittest::drainMainQueue();
    };
    // The lookup returns the general widget type; the cast is valid because "name" is a text
    // field.
    view->editAnnotationTextWidget(std::static_pointer_cast<TPDFTextWidgetAnnotation>(at("name")));
    replaceText(view->textWidgetField()->textField(), "Tabbed");
    press(Qt::Key_Tab);
    EXPECT_EQ(editing(), "notes");
    // Tab commits the field it leaves, without a separate commit.
    EXPECT_EQ(textField(0, "name")->stringValue(), "Tabbed");
    press(Qt::Key_Tab);
    EXPECT_EQ(editing(), "colour");
    // Qt reports Tab with Shift as a key of its own, Backtab.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(editing(), "notes");
    // The last field of the first page goes on to the second page, and its last round to the
    // first field.
    view->commitEditFormText();
    // Starts directly at the last field of the first page instead of tabbing through everything
    // between.
    view->editAnnotationChoiceWidget(choice("many"));
    press(Qt::Key_Tab);
    EXPECT_EQ(editing(), "across");
    press(Qt::Key_Tab);
    EXPECT_EQ(editing(), "along");
    press(Qt::Key_Tab);
    EXPECT_EQ(editing(), "name");
    // The way round works backwards too: from the first field of the first page to the last of the
    // second.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(editing(), "along");
    view->commitEditFormText();
}

TEST(ViewFormTabOrderTest, PagesOrderTheirFieldsByTheirTabsEntry)
{
    FixtureFolder folder;
    struct Case {
        const char* tabs;
        std::vector<QString> order;
    };
    // Listed b, c, a: "a" top left, "b" top right, "c" below left.
    const std::vector<Case> cases = {
        {"", {"a", "b", "c"}},
        {"/Tabs/S", {"b", "c", "a"}},
        {"/Tabs/R", {"a", "b", "c"}},
        {"/Tabs/C", {"a", "c", "b"}},
    };
    for (const Case& c : cases) {
        std::ostringstream raw;
        // The annotations are listed as b, c, a. "a" and "b" share the upper row at height 300,
        // and "c" lies under "a" at the left edge, so rows, columns and the listed order each give
        // a different sequence.
        raw << "%PDF-1.7\n1 0 obj <</Type/Catalog/Pages 2 0 R/AcroForm<</Fields[4 0 R 5 0 R 6 0 R]>>>> endobj\n"
            << "2 0 obj <</Type/Pages/Count 1/Kids[3 0 R]>> endobj\n"
            << "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 400 400]" << c.tabs << "/Annots[4 0 R 5 0 R 6 0 R]>> endobj\n"
            << "4 0 obj <</Type/Annot/Subtype/Widget/FT/Tx/T(b)/Rect[200 300 300 320]>> endobj\n"
            << "5 0 obj <</Type/Annot/Subtype/Widget/FT/Tx/T(c)/Rect[10 100 110 120]>> endobj\n"
            << "6 0 obj <</Type/Annot/Subtype/Widget/FT/Tx/T(a)/Rect[10 300 110 320]>> endobj\n"
            << "trailer <</Size 7/Root 1 0 R>>\n%%EOF\n";
        // The same two files are overwritten in each case; only the page's /Tabs entry differs
        // between them.
        folder.writeFile("raw.pdf", raw.str());
        orlo::test::runTool({"qpdf", folder.file("raw.pdf").string(), folder.file("tabs.pdf").string()});
        auto document = TPDFDocument::createWithURL(kittest::qpath(folder.file("tabs.pdf")));
        ASSERT_TRUE(document && document->pageCount() == 1) << c.tabs;
        std::vector<QString> names;
        for (auto& widget : document->pageAtIndex(0)->widgetsInTabOrder())
            names.push_back(widget->fieldName());
        // By rows "a" and "b" come before "c"; by columns the left one with "a" and "c" comes
        // before "b". With /S the listed order is kept, and without an entry the order is that of
        // rows.
        EXPECT_EQ(names, c.order) << c.tabs;
    }
}

TEST_F(ViewEditorsTest, AClickOnAnotherFieldEditsItWithThatClick)
{
    auto name = textField(0, "name");
    auto pin = textField(0, "pin");
    auto size = choice("size");
    ASSERT_TRUE(name && pin && size);
    view->editAnnotationTextWidget(name);
    replaceText(view->textWidgetField()->textField(), "Clicked");
    const QPointF pinAt = view->convertRectFromPage(pin->bounds(), pin->page()).center();
    // Sent to the view, not to the open editor. The same click has to commit the old field and
    // open the new one, so that no second click is needed.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, pinAt.toPoint());
    EXPECT_EQ(name->stringValue(), "Clicked");
    ASSERT_TRUE(view->textWidgetField());
    EXPECT_EQ(view->textWidgetField()->widget(), pin);
    // A click beside every field only commits.
    const QPointF beside = view->convertPointFromPage(QPointF(560, 500), pin->page());
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, beside.toPoint());
    EXPECT_FALSE(view->isEditFormText());
}

// What is typed or pasted past a field's /MaxLen is refused in whole characters, counted in code
// points as the engine stores them; what the field held before is never cut.
TEST(EditorTextLimitTest, EditsAreCutWhereAWholeCharacterEnds)
{
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");   // U+1F600, a surrogate pair
    // Both characters start with the same code unit, so comparing before and after unit by unit
    // would put the start of the change in the middle of a pair.
    const QString grin2 = QString::fromUtf8("\xF0\x9F\x98\x81");  // the same high surrogate
    const QString acute = QString(QChar(0x0301));                  // combines with the letter before
    struct Case {
        const char* name;
        QString before;
        QString after;
        int maxLength;
        QString kept;
    };
    // In "abXYZde" with limit 5 two characters are too many, and they are taken from the end of
    // what was pasted: "abXde". With "xe" and an accent after "abc" the limit falls between the
    // letter and its mark, so both go and "abcx" is left, one below the limit. A value that was
    // already too long may get shorter but not longer, and 0 stands for no limit.
    const Case cases[] = {
        {"a key past the limit", "Holdo", "Holdou", 5, "Holdo"},
        {"a paste in the middle", "abde", "abXYZde", 5, "abXde"},
        {"a pair counts as one", "abcd", "abcd" + grin, 5, "abcd" + grin},
        {"a pair is not split", "abcd", "abcd" + grin + grin, 5, "abcd" + grin},
        {"a pair replaced by its neighbour", "a" + grin, "a" + grin2, 2, "a" + grin2},
        {"a combining sequence stays whole", "abc", "abcxe" + acute, 6, "abcxe" + acute},
        {"a combining sequence that does not fit goes whole", "abc", "abcxe" + acute, 5, "abcx"},
        {"a mark typed after its letter", "abce", "abce" + acute, 4, "abce"},
        {"a too long value can be shortened", "abcdefg", "abcdef", 5, "abcdef"},
        {"a too long value takes nothing more", "abcdefg", "abcdefgh", 5, "abcdefg"},
        {"no limit", "abc", "abcdef", 0, "abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is a range within the new text, from inclusive and to exclusive. Taking it
        // out gives the text to keep; when everything fits the range is empty.
        const tpdf_editors::TextOverflow cut = tpdf_editors::overflowOfEdit(c.before, c.after, c.maxLength);
        EXPECT_EQ(QString(c.after).remove(cut.from, cut.to - cut.from), c.kept);
    }
}

// The in-place editors of fields with /MaxLen (their own, or their parent's) take no more
// characters than it allows, typed or pasted; a value set from elsewhere is stored cut to it and
// counts as a change.
TEST(EditorTextLimitTest, FieldEditorsKeepTheFieldsMaxLen)
{
    FixtureFolder folder;
    // The objects are numbered from 1 in the order given. Object 7 is the widget of "notes" and
    // has no limit of its own: it must find the 6 in its parent, object 5.
    folder.writeFile("limited.pdf", orlo::test::pdfFromObjects({
        "<</Type/Catalog/Pages 2 0 R/AcroForm<</Fields[4 0 R 5 0 R]/DA(/Helv 0 Tf 0 g)/DR<</Font<</Helv 6 0 R>>>>>>>>",
        "<</Type/Pages/Count 1/Kids[3 0 R]>>",
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Annots[4 0 R 7 0 R 8 0 R]>>",
        "<</Type/Annot/Subtype/Widget/FT/Tx/T(code)/MaxLen 5/Rect[72 700 272 720]/DA(/Helv 12 Tf 0 g)/P 3 0 R/F 4>>",
        "<</FT/Tx/T(notes)/MaxLen 6/Ff 4096/Kids[7 0 R]>>",
        "<</Type/Font/Subtype/Type1/BaseFont/Helvetica/Encoding/WinAnsiEncoding>>",
        "<</Type/Annot/Subtype/Widget/Parent 5 0 R/Rect[72 600 272 680]/DA(/Helv 10 Tf 0 g)/P 3 0 R/F 4>>",
        "<</Type/Annot/Subtype/Widget/FT/Tx/T(free)/Rect[72 500 272 520]/DA(/Helv 12 Tf 0 g)/P 3 0 R/F 4>>",
    }));
    auto document = TPDFDocument::createWithURL(kittest::qpath(folder.file("limited.pdf")));
    ASSERT_TRUE(document && document->pageCount() == 1u);
    TPDFView view;
    view.resize(700, 900);
    view.show();
    view.setDocument(document);
    kittest::drainMainQueue();
    ASSERT_TRUE(kittest::spinUntil([&] { return view.pdfDocument() != nullptr; }));
    std::map<QString, std::shared_ptr<TPDFTextWidgetAnnotation>> fields;
    // Keyed by the full field name; the widget of "notes" gets its name from the parent as well.
    for (const auto& a : *document->pageAtIndex(0)->annotations())
        if (auto field = std::dynamic_pointer_cast<TPDFTextWidgetAnnotation>(a))
            fields[field->fieldName()] = field;
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields["code"]->maximumLength(), 5);
    EXPECT_EQ(fields["notes"]->maximumLength(), 6);
    // A field without a limit answers 0, the value that overflowOfEdit takes as no limit.
    EXPECT_EQ(fields["free"]->maximumLength(), 0);

    view.editAnnotationTextWidget(fields["code"]);
    ASSERT_TRUE(view.textWidgetField());
    QLineEdit* line = view.textWidgetField()->textField();
    // Keys past the fifth character are refused one by one, so the text stays at "Holdo".
    QTest::keyClicks(line, "Holdout 3 cafe");
    EXPECT_EQ(line->text(), "Holdo");
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClick(line, Qt::Key_Backspace);
    QApplication::clipboard()->setText("UTS");
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    // Two characters were deleted, leaving "Hol". The paste of three would make six, so just "UT"
    // goes in.
    EXPECT_EQ(line->text(), "HolUT");

    view.editAnnotationTextWidget(fields["notes"]);
    EXPECT_EQ(fields["code"]->stringValue(), "HolUT");
    ASSERT_TRUE(view.textWidgetView());
    QPlainTextEdit* text = view.textWidgetView()->textView();
    QTest::keyClicks(text, "ab");
    QTest::keyClick(text, Qt::Key_Return);
    QApplication::clipboard()->setText("cdefgh");
    QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    // The line break counts as one character: "ab" and the break make three, which leaves room for
    // three of the six pasted.
    EXPECT_EQ(text->toPlainText(), "ab\ncde");
    // Typing at the start of a full text must be refused there. Cutting at the end instead would
    // let the "x" in and lose the last "e".
    QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(text, "x");
    EXPECT_EQ(text->toPlainText(), "ab\ncde");

    view.editAnnotationTextWidget(fields["free"]);
    EXPECT_EQ(fields["notes"]->stringValue(), "ab\ncde");
    line = view.textWidgetField()->textField();
    QTest::keyClicks(line, "no limit here");
    EXPECT_EQ(line->text(), "no limit here");
    view.commitEditFormText();

    // The edits above have set the flag already; it is cleared so that the check at the end speaks
    // for the next change alone.
    document->setIsNewModified(false);
    // Set without an editor, so the limit has to be kept by the annotation itself: "Holdout" is
    // stored as "Holdo", which differs from "HolUT" and so counts as a change.
    fields["code"]->setStringValue("Holdout");
    EXPECT_EQ(fields["code"]->stringValue(), "Holdo");
    EXPECT_TRUE(document->isModified());
}
