// A copy of a widget is a field of its own: it carries what it took from the fields above it and
// is no kid of the source's field, in the source's document and in another. (A radio button's
// copy joins its group: FieldTreeTest.)
#include "FormFixtures.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <memory>

using namespace orlo::test;

namespace {

// The entries of a dictionary that say which field it is, "key=value" each, in this order.
std::string fieldEntries(pdf_obj* dict)
{
    // Each key is read from the dictionary itself and not looked up through /Parent, so an entry
    // shows here only if it is stored in that very widget. That is how the test tells a value the
    // copy carries from one it would merely inherit.
    fz_context* ctx = vtq::ctx();
    std::string out;
    for (const char* key : {"Parent", "T", "FT", "Ff", "V", "DA", "Opt", "MaxLen"}) {
        pdf_obj* value = pdf_dict_gets(ctx, dict, key);
        // An absent entry leaves no trace, so an expected string without Parent= or T= also checks
        // that the copy has neither.
        if (!value)
            continue;
        // Arrays show only their length, so two list items give Opt=[2]. Anything else, such as
        // the dictionary a /Parent leads to, gives a question mark: its presence is compared, not
        // its content.
        std::string text;
        if (pdf_is_name(ctx, value))
            text = std::string("/") + pdf_to_name(ctx, value);
        else if (pdf_is_string(ctx, value))
            text = std::string("(") + pdf_to_text_string(ctx, value) + ")";
        else if (pdf_is_int(ctx, value))
            text = std::to_string(pdf_to_int(ctx, value));
        else if (pdf_is_array(ctx, value))
            text = "[" + std::to_string(pdf_array_len(ctx, value)) + "]";
        else
            text = "?";
        out += (out.empty() ? "" : " ") + std::string(key) + "=" + text;
    }
    return out;
}

}  // namespace

TEST(WidgetCopy, TakesWhatItsFieldsGaveItAndLeavesThem)
{
    const struct {
        const char* name;
        std::vector<std::string> objects;  // objects 5 on: the page lists 6
        // What the copy's own dictionary must hold. In the first case Ff=1 comes from the
        // grandparent, object 7, the type, value and MaxLen from object 5, and DA is the widget's
        // own 9 point entry, not the field's 12; neither field's name is taken.
        std::string copied;
    } cases[] = {
        {"a text field's widget takes the field's type, value and defaults; its own entries win",
         {"<< /T (name) /Parent 7 0 R /FT /Tx /V (Ann) /DA (/Helv 12 Tf 0 g) /MaxLen 10 /Kids [6 0 R] >>",
          "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /DA (/Helv 9 Tf 0 g) /Rect [20 20 100 40] >>",
          "<< /T (form) /Ff 1 /Kids [5 0 R] >>"},
         "FT=/Tx Ff=1 V=(Ann) DA=(/Helv 9 Tf 0 g) MaxLen=10"},
        {"a list box's widget takes the items",
         {"<< /T (fruit) /FT /Ch /Opt [(Apple) (Pear)] /Kids [6 0 R] >>",
          "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /Rect [20 20 100 40] >>"},
         "FT=/Ch Opt=[2]"},
        {"a check box's widget leaves the export values of the field's widgets",
         {"<< /T (agree) /FT /Btn /V /1 /Opt [(A) (B)] /Kids [6 0 R] >>",
          "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /AS /1 /Rect [20 20 40 40] >>"},
         "FT=/Btn V=/1"},
        {"a field under a parent keeps its own name and takes none",
         {"<< /T (a) /Kids [6 0 R] >>", "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /T (b) /FT /Tx /Rect [20 20 100 40] >>"},
         "T=(b) FT=/Tx"},
        {"a /Parent chain that loops ends",
         {"<< /T (x) /FT /Tx /Parent 6 0 R >>", "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /Rect [20 20 100 40] >>"},
         "FT=/Tx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto open = openPage(annotPdf(folder, "form.pdf", c.objects, "6 0 R"));
        auto other = openPage(blankPage(folder, "other.pdf"));
        std::unique_ptr<VTQPDFAnnotation> source(VTQPDFAnnotation::LoadAnnotation(open.page.get(), 0));
        ASSERT_TRUE(source);
        const std::string before = fieldEntries(source->GetDict());
        // The null needs its cast, since a braced list in a range for must have elements of one
        // type. Null stands for the source's own document.
        for (VTQPDFDocument* target : {static_cast<VTQPDFDocument*>(nullptr), other.doc.get()}) {
            SCOPED_TRACE(target ? "into another document" : "in its own document");
            VTQPDFAnnotation copy(*source, target);
            ASSERT_TRUE(copy.IsValid());
            EXPECT_EQ(fieldEntries(copy.GetDict()), c.copied);
        }
        // Checked after both copies, so a change made by either one shows.
        EXPECT_EQ(fieldEntries(source->GetDict()), before) << "the source keeps its field";
    }
}
