/*
 * Checks what VTQPDFAnnotation reads from and writes to the dictionaries of free-text annotations
 * and form widgets. The tests build a TestDocument from PDF source text, put the annotations on
 * the page, and only then open a VTQPDFPage and load each annotation by its index in the putAnnots
 * list. Results are checked through the getters and, for writes, also in the raw dictionaries,
 * which shows whether a value landed on the widget or on the parent field it belongs to.
 */
#include "NavigationFixture.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/page/VTQPDFPage.h"

#include <memory>

TEST(WidgetEntriesTest, DefaultAppearanceReadsFontSizeAndTheFirstColourKind)
{
    struct Case {
        const char* da;
        const char* font;
        float size;
        int components;
        float first;
    };
    // In the second row both rg and RG occur; the expected 1 is the first number of 1 0 0 RG, as 0
    // 0 1 rg would give 0. The third row has no Tf, so the font name is empty and the size 0. In
    // the last one #20 is the PDF name escape for a space.
    const Case cases[] = {
        {"/Helv 9 Tf 0.5 g", "Helv", 9, 1, 0.5f},
        {"/F1 0 Tf 0 0 1 rg 1 0 0 RG", "F1", 0, 3, 1},
        {"0 0 0 rg", "", 0, 3, 0},
        {"/Times#20New 10.5 Tf 0 0 0 1 k", "Times New", 10.5f, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.da);
        TestDocument t;
        pdf_obj* annot = t.add(std::string("<< /Type /Annot /Subtype /FreeText /Rect [0 0 10 10] /DA (") + c.da + ") >>");
        t.putAnnots({annot});
        VTQPDFPage page(t.ptr(), 0);
        // LoadAnnotation hands over a raw pointer that the caller must delete.
        std::unique_ptr<VTQPDFAnnotation> a(VTQPDFAnnotation::LoadAnnotation(&page, 0));
        ASSERT_TRUE(a);
        VTQPDFAnnotation::DefaultAppearance da;
        ASSERT_EQ(a->GetDefaultAppearance(&da), 1);
        EXPECT_EQ(da.fontName, c.font);
        EXPECT_FLOAT_EQ(da.fontSize, c.size);
        EXPECT_EQ(da.colorComponents, c.components);
        EXPECT_FLOAT_EQ(da.color[0], c.first);
    }
    // An empty or missing entry is no default appearance.
    TestDocument t;
    t.putAnnots({t.add("<< /Type /Annot /Subtype /FreeText /Rect [0 0 10 10] /DA () >>")});
    VTQPDFPage page(t.ptr(), 0);
    std::unique_ptr<VTQPDFAnnotation> a(VTQPDFAnnotation::LoadAnnotation(&page, 0));
    VTQPDFAnnotation::DefaultAppearance da;
    EXPECT_EQ(a->GetDefaultAppearance(&da), 0);
}

TEST(WidgetEntriesTest, ValuesGoOnTheFieldThatOwnsThem)
{
    TestDocument t;
    // The parent is not put among the page's annotations; the kid reaches its type, name, value
    // and default only through /Parent.
    pdf_obj* parent = t.add("<< /FT /Tx /T (group) /V (old) /DV (start) >>");
    pdf_obj* kid = t.add("<< /Type /Annot /Subtype /Widget /Rect [0 0 100 20] /DA (/Helv 12 Tf 0 g) >>");
    pdf_dict_put(t.ctx(), pdf_resolve_indirect(t.ctx(), kid), PDF_NAME(Parent), parent);
    pdf_obj* loop = t.add("<< /Type /Annot /Subtype /Widget /FT /Tx /Rect [0 0 10 10] >>");
    // A field whose parent chain runs in a circle is still read and written without end.
    pdf_dict_put(t.ctx(), pdf_resolve_indirect(t.ctx(), loop), PDF_NAME(Parent), loop);
    t.putAnnots({kid, loop});
    VTQPDFPage page(t.ptr(), 0);
    std::unique_ptr<VTQPDFAnnotation> widget(VTQPDFAnnotation::LoadAnnotation(&page, 0));
    ASSERT_TRUE(widget);
    // The type comes from the parent's /FT, as the kid has none.
    EXPECT_EQ(widget->GetWidgetType(), 3);
    EXPECT_EQ(widget->GetFieldFullName(), "group");
    EXPECT_EQ(widget->GetFieldText(), "old");
    // Five characters become five bytes, ü as FC and ß as DF, where UTF-8 would take seven. The
    // getter has to turn them back into UTF-8.
    ASSERT_EQ(widget->SetFieldText("Grüße"), 1);
    EXPECT_EQ(widget->GetFieldText(), "Grüße");
    // PDFDocEncoding, not UTF-8.
    EXPECT_EQ(t.print(t.at(parent, "V")), "<4772FCDF65>");
    // A /V on the kid would hide the parent's value from later reads.
    EXPECT_EQ(t.at(kid, "V"), nullptr);
    // Cleared, not left as it was.
    ASSERT_EQ(widget->SetFieldText(""), 1);
    EXPECT_EQ(t.print(t.at(parent, "V")), "()");
    // The reset takes /DV from the parent, so the emptied value becomes "start".
    ASSERT_EQ(widget->ResetField(), 1);
    EXPECT_EQ(widget->GetFieldText(), "start");
    ASSERT_EQ(widget->UpdateAp(0), 1);
    // The kid was declared without /AP, so this stream was made by the calls above.
    EXPECT_NE(t.at(kid, "AP/N"), nullptr);

    std::unique_ptr<VTQPDFAnnotation> circular(VTQPDFAnnotation::LoadAnnotation(&page, 1));
    ASSERT_TRUE(circular);
    // The loop has no /V anywhere, so the search up the parents must stop and give an empty text.
    EXPECT_EQ(circular->GetFieldText(), "");
    EXPECT_EQ(circular->SetFieldText("x"), 1);
    EXPECT_EQ(circular->GetFieldText(), "x");
}

TEST(WidgetEntriesTest, ChoiceSelectionAndRadioStatesWriteTheFieldValue)
{
    TestDocument t;
    // The first option pairs an export value with a shown text; the second is a single string that
    // serves as both.
    pdf_obj* list = t.add("<< /Type /Annot /Subtype /Widget /FT /Ch /T (l) /Rect [0 0 50 50]"
                          " /Opt [[(a) (Apple)] (Pear)] /V (Pear) >>");
    pdf_obj* group = t.add("<< /FT /Btn /Ff 49152 /T (r) /V /One >>");
    // One empty form serves every state, since only the key names under /AP /N matter here.
    pdf_obj* on = t.addStream("<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] >>", "");
    pdf_obj* one = t.add("<< /Type /Annot /Subtype /Widget /Rect [0 0 9 9] /AS /One >>");
    pdf_obj* two = t.add("<< /Type /Annot /Subtype /Widget /Rect [9 0 18 9] /AS /Off >>");
    for (auto [kid, name] : {std::pair{one, "One"}, std::pair{two, "Two"}}) {
        pdf_obj* dict = pdf_resolve_indirect(t.ctx(), kid);
        pdf_dict_put(t.ctx(), dict, PDF_NAME(Parent), group);
        // The key beside Off is what GetOnStateName finds, so each button gets its own.
        pdf_obj* n = pdf_dict_put_dict(t.ctx(), pdf_dict_put_dict(t.ctx(), dict, PDF_NAME(AP), 1), PDF_NAME(N), 2);
        pdf_dict_puts(t.ctx(), n, name, on);
        pdf_dict_puts(t.ctx(), n, "Off", on);
    }
    t.putAnnots({list, one, two});
    VTQPDFPage page(t.ptr(), 0);
    std::unique_ptr<VTQPDFAnnotation> choice(VTQPDFAnnotation::LoadAnnotation(&page, 0));
    const auto options = choice->GetOptions();
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0], (std::pair<std::string, std::string>{"a", "Apple"}));
    EXPECT_EQ(options[1], (std::pair<std::string, std::string>{"Pear", "Pear"}));
    EXPECT_EQ(choice->GetSelectedIndexes(), std::vector<int>{1});
    // With two options the valid indexes are 0 and 1.
    EXPECT_EQ(choice->SetSelectedIndex(2), 0);
    ASSERT_EQ(choice->SetSelectedIndex(0), 1);
    // The export value is written, not the shown text "Apple", and /I follows it.
    EXPECT_EQ(t.print(t.at(list, "V")), "(a)");
    EXPECT_EQ(t.print(t.at(list, "I")), "[0]");

    std::unique_ptr<VTQPDFAnnotation> first(VTQPDFAnnotation::LoadAnnotation(&page, 1));
    std::unique_ptr<VTQPDFAnnotation> second(VTQPDFAnnotation::LoadAnnotation(&page, 2));
    EXPECT_EQ(first->GetOnStateName(), "One");
    EXPECT_EQ(first->IsChecked(), 1);
    EXPECT_EQ(second->IsChecked(), 0);
    // Checking the second button moves the group's /V from One to Two.
    ASSERT_EQ(second->SetChecked(1), 1);
    ASSERT_EQ(first->SetChecked(0), 1);
    // Turning off a button that is not the value leaves the value to the one that is.
    EXPECT_EQ(t.print(t.at(group, "V")), "/Two");
    EXPECT_EQ(t.print(t.at(one, "AS")), "/Off");
    // Now the button is the value itself, so the group falls back to Off.
    ASSERT_EQ(second->SetChecked(0), 1);
    EXPECT_EQ(t.print(t.at(group, "V")), "/Off");
}
