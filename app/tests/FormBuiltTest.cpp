/*
 * A round-trip test for form fields: widgets are placed on page 0 of an open document, edited
 * through property panels, saved, and judged from the saved file alone. Two helpers carry the
 * setup: one places and names a widget, the other binds a panel to it. The checks then run in two
 * passes over one table of expected fields, first on the dictionaries in qpdf's JSON, then on
 * pixels in a rendered page. Edits must all come before the save, since nothing later reads the
 * panels.
 */
#include "FormFieldTestSupport.h"

#include "annotations/widgets/ButtonWidgetTools.h"
#include "annotations/widgets/ChoiceWidgetTools.h"
#include "formfields/FormsButtonController.h"
#include "formfields/FormsListController.h"
#include "formfields/FormsTextFieldController.h"
#include "annotations/widgets/TextWidgetTools.h"
#include "annotations/widgets/WidgetTools.h"
#include "document/ZQPropertyPanels.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// Every field kind made with the tools, named as the form tools name them, changed through the
// panels, saved and read back by qpdf and drawn by poppler.
class FormBuilt : public ::testing::Test, public formtest::FormFixture {
protected:
    void SetUp() override { open(); }
    // The cast is unchecked, so Panel must be the class that makePropertyPanel creates for this
    // kind. The view and the active annotation are set before reloadData, so the panel loads with
    // its target in place. The caller owns the panel, and the blocks in the test destroy it before
    // the next one is made.
    template <class Panel>
    std::unique_ptr<Panel> panelFor(ZQRightPanelKind kind, const std::shared_ptr<TPDFAnnotation>& field)
    {
        std::unique_ptr<Panel> panel(static_cast<Panel*>(makePropertyPanel(kind)));
        panel->pdfView = &view;
        view.updateActiveAnnotations({field});
        panel->reloadData();
        return panel;
    }
    // The name arrives already computed: callers evaluate getValidNameInPage as an argument, so it
    // runs before this field is added to the page.
    void place(const std::shared_ptr<TPDFWidgetAnnotation>& field, const QString& name)
    {
        document->pageAtIndex(0)->addAnnotation(field);
        field->setFieldName(name);
        // As the panels change colours: through the form tools' bulk path.
        WidgetTools::eachField({field}, &view, [](TPDFWidgetAnnotation& f) { f.setBorderColor(QColor(255, 0, 0)); });
    }
};

// One row per field. The flags hold only the bits that survive the mask in the test, and the rect
// is in page coordinates, with y growing upwards.
struct Expected {
    QString name;
    QString type;
    int flags;
    QRectF rect;
};

}  // namespace

TEST_F(FormBuilt, EveryKindSavesAndReadsBack)
{
    const auto page = document->pageAtIndex(0);
    auto text = TextWidgetTools::initWithZQNoteBounds({50, 700, 200, 24}, document);
    place(text, TextWidgetTools::getValidNameInPage(page));
    auto list = ChoiceWidgetTools::initWithPDFListViewNoteWith(document, {50, 580, 200, 80}, true);
    place(list, ChoiceWidgetTools::getValidNameInPage(*list, page));
    auto combo = ChoiceWidgetTools::initWithPDFListViewNoteWith(document, {50, 520, 200, 24}, false);
    place(combo, ChoiceWidgetTools::getValidNameInPage(*combo, page));
    // The last argument picks the button kind: 2 gives the check box, 1 the radio button and 0 the
    // push button, matching the rows expected below.
    auto check = ButtonWidgetTools::initWithPDFListViewNoteWith(document, {300, 700, 24, 24}, 2);
    place(check, ButtonWidgetTools::getValidNameInPage(*check, page));
    auto radio = ButtonWidgetTools::initWithPDFListViewNoteWith(document, {350, 700, 24, 24}, 1);
    place(radio, QStringLiteral("Group%1").arg(view.radioButtonGroupIndex()));
    // A radio button takes its field name from the group index, and its own name within the group
    // goes into the state string instead.
    radio->setButtonWidgetStateString(ButtonWidgetTools::getValidNameInPage(*radio, page, view.radioButtonGroupIndex()));
    auto push = ButtonWidgetTools::initWithPDFListViewNoteWith(document, {300, 600, 120, 40}, 0);
    place(push, ButtonWidgetTools::getValidNameInPage(*push, page));

    {
        auto panel = panelFor<FormsTextFieldController>(ZQRightPanelKind::formText, text);
        panel->defaultValueTextarea->properties()->text = "Hello";
        panel->componentTextareaTextDidEndEditing(panel->defaultValueTextarea);
        panel->componentSelectTextDidEndEditingRemoveUnit(panel->fontSizeSelect, "14");
    }
    for (const auto& field : {list, combo}) {
        auto panel = panelFor<FormsListController>(ZQRightPanelKind::formList, field);
        for (const char* item : {"One", "Two"}) {
            // The handlers are called directly, text first and button second, once per item; two
            // rounds give the two /Opt entries checked later.
            panel->itemInput->inputField->setText(item);
            panel->componentInputDidChanged(panel->itemInput);
            panel->buttonClicked(panel->exportValueButton);
        }
    }
    {
        auto panel = panelFor<FormsButtonController>(ZQRightPanelKind::formButton, push);
        panel->componentSelectDidSelectWithView(panel->selectActionSelect,
                                                panel->selectActionSelect->menuitemPropertys.at(1));
        panel->actionResultInput->properties()->text = "orlo.example";
        panel->componentInputDidEndEditing(panel->actionResultInput);
    }

    const QJsonObject json = savedJson();
    ASSERT_FALSE(json.isEmpty());
    // Set FORM_BUILT_KEEP to a path to keep the PDF for inspection. QFile::copy does not
    // overwrite, so an existing file there stays as it was.
    if (qEnvironmentVariableIsSet("FORM_BUILT_KEEP"))
        QFile::copy(paneltest::qs(folder.file("saved.pdf")), qEnvironmentVariable("FORM_BUILT_KEEP"));
    const auto saved = folder.file("saved.pdf");
    const auto check_ = orlo::test::runTool({"qpdf", "--check", saved.string()});
    EXPECT_EQ(check_.exitCode, 0) << check_.output;

    const Expected expected[] = {
        {"Text1", "/Tx", 0, text->bounds()},
        {"List Box1", "/Ch", 0, list->bounds()},
        {"Combo Box1", "/Ch", 131072, combo->bounds()},
        {"Check Box1", "/Btn", 0, check->bounds()},
        {"Group1", "/Btn", 32768, radio->bounds()},
        {"Button1", "/Btn", 65536, push->bounds()},
    };
    std::map<QString, QJsonObject> byName;
    // The second element of the "qpdf" array maps object keys to objects. Entries without a
    // "value" give an empty dictionary and drop out at the /T test.
    for (const auto& value : json["qpdf"].toArray()[1].toObject()) {
        const QJsonObject dict = value.toObject()["value"].toObject();
        if (dict.contains("/T"))
            byName[dict["/T"].toString().mid(2)] = dict;
    }
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name.toStdString());
        // Stops the test on a missing name, before operator[] could insert an empty dictionary for
        // it.
        ASSERT_TRUE(byName.count(e.name));
        const QJsonObject& dict = byName[e.name];
        EXPECT_EQ(dict["/FT"].toString(), e.type);
        // 49152 is 32768 + 16384, so the radio row also requires the 16384 bit to be clear. Flags
        // outside the mask are ignored.
        EXPECT_EQ(dict["/Ff"].toInt() & (131072 | 49152 | 65536), e.flags);
        // The widget's look: a default appearance, the border colour in /MK, the border in /BS.
        const QJsonObject widget = dict.contains("/MK") ? dict : QJsonObject();
        EXPECT_TRUE(dict.contains("/DA") || e.type == "/Btn") << "no /DA";
        EXPECT_EQ(widget["/MK"].toObject()["/BC"].toArray(), (QJsonArray{1, 0, 0}));
        EXPECT_EQ(widget["/BS"].toObject()["/W"].toDouble(), 2);
    }
    EXPECT_TRUE(byName["Text1"]["/DA"].toString().contains("14 Tf"));
    const QJsonArray opt = byName["List Box1"]["/Opt"].toArray();
    ASSERT_EQ(opt.size(), 2);
    const QJsonObject action = byName["Button1"]["/A"].toObject();
    EXPECT_EQ(action["/URI"].toString(), "u:https://orlo.example");

    // Poppler draws each field's red border.
    const auto prefix = folder.file("page").string();
    // At 72 dpi one point is one pixel, and -singlefile writes the first page to the prefix plus
    // ".png" without a page number.
    const auto drawn = orlo::test::runTool({"pdftoppm", "-r", "72", "-png", "-singlefile", saved.string(), prefix});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    QImage image(QString::fromStdString(prefix + ".png"));
    ASSERT_FALSE(image.isNull());
    for (const Expected& e : expected) {
        int red = 0;
        // Flips y for the image, whose origin is at the top: the text field spans 700 to 724, so
        // its box starts at row 792 - 724 = 68.
        const QRect box = QRectF(e.rect.x(), 792 - e.rect.bottom(), e.rect.width(), e.rect.height()).toRect();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Pure red passes, while white fails on green, and so does an even red and white
                // blend at about (255, 128, 128).
                red += c.red() > 180 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
            }
        EXPECT_GT(red, 10) << e.name.toStdString();
    }
}
