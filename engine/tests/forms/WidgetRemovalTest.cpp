// A widget taken off its page leaves its field and the form; put back it stands where it stood.
#include "FormFixtures.h"

#include "core/forms/VTQPDFWidget.h"
#include "support/FormTree.h"

#include <memory>

using namespace orlo::test;

namespace {

// The left edge tells the widgets apart: each is 80 wide and 20 high, so left 120 gives /Rect [120
// 20 200 40], and the expected trees name it @120.
std::string widget(const std::string& extra, int left)
{
    return "<< /Type /Annot /Subtype /Widget /P 3 0 R /Rect [" + std::to_string(left) + " 20 " +
           std::to_string(left + 80) + " 40] " + extra + " >>";
}

}  // namespace

// Each removal leaves no widget in a field's /Kids on no page and no field without a widget in the
// form; undone last first, every array is as it was, in its order; done again, it is gone again.
TEST(WidgetRemoval, AWidgetLeavesItsFieldAndAFieldLeftWithoutOneLeavesTheForm)
{
    const struct {
        const char* name;
        std::vector<std::string> objects;  // objects 5 on: the page lists 6 and 7, 8 is the form
        std::vector<int> removed;          // widgets by their place in /Annots before any removal
        // The expected tree after the removals, a line each for the form's fields, its calculation
        // order and the page's annotations. "Fields: agree[@120]{B}" is the field agree with the
        // widget at 120 and the one export value left after A went with the widget at 20.
        std::vector<std::string> after;
    } cases[] = {
        {"a text field shown twice keeps the other widget and stays a field",
         {"<< /FT /Tx /T (name) /V (Ann) /Kids [6 0 R 7 0 R] >>", widget("/Parent 5 0 R", 20),
          widget("/Parent 5 0 R", 120), "<< /Fields [5 0 R] /CO [5 0 R] >>"},
         {0},
         {"Fields: name[@120]", "CO: name[@120]", "Annots: 120"}},
        {"a text field losing both widgets leaves the form and its calculation order",
         {"<< /FT /Tx /T (name) /V (Ann) /Kids [6 0 R 7 0 R] >>", widget("/Parent 5 0 R", 20),
          widget("/Parent 5 0 R", 120), "<< /Fields [5 0 R] /CO [5 0 R] >>"},
         {1, 0},
         {"Fields: ", "CO: ", "Annots: "}},
        {"a check box takes its export value out of the field's /Opt",
         {"<< /FT /Btn /T (agree) /V /B /Opt [(A) (B)] /Kids [6 0 R 7 0 R] >>", widget("/Parent 5 0 R /AS /Off", 20),
          widget("/Parent 5 0 R /AS /B", 120), "<< /Fields [5 0 R] >>"},
         {0},
         {"Fields: agree[@120]{B}", "CO: ", "Annots: 120"}},
        {"a list box keeps its items, which are no export values",
         {"<< /FT /Ch /T (fruit) /Opt [(Apple) (Pear)] /Kids [6 0 R 7 0 R] >>", widget("/Parent 5 0 R", 20),
          widget("/Parent 5 0 R", 120), "<< /Fields [5 0 R] >>"},
         {1},
         {"Fields: fruit[@20]{Apple,Pear}", "CO: ", "Annots: 20"}},
        {"a push button of two widgets keeps one",
         {"<< /FT /Btn /Ff 65536 /T (go) /Kids [6 0 R 7 0 R] >>", widget("/Parent 5 0 R", 20),
          widget("/Parent 5 0 R", 120), "<< /Fields [5 0 R] >>"},
         {1},
         {"Fields: go[@20]", "CO: ", "Annots: 20"}},
        {"a field that is its widget leaves its parent, and the parent left empty leaves the form",
         {"<< /T (a) /Kids [6 0 R] >>", widget("/Parent 5 0 R /FT /Tx /T (b)", 20), widget("/FT /Tx /T (c)", 120),
          "<< /Fields [5 0 R 7 0 R] >>"},
         {0},
         {"Fields: c@120", "CO: ", "Annots: 120"}},
        {"a top-level field that is its widget comes back to its own place in the form",
         {"<< >>", widget("/FT /Tx /T (b)", 20), widget("/FT /Tx /T (c)", 120), "<< /Fields [6 0 R 7 0 R] /CO [6 0 R] >>"},
         {0},
         {"Fields: c@120", "CO: ", "Annots: 120"}},
        {"a /Parent chain that loops is walked once",
         {"<< /T (a) /Kids [6 0 R] /Parent 6 0 R >>", widget("/Parent 5 0 R /FT /Tx /T (b)", 20),
          widget("/FT /Tx /T (c)", 120), "<< /Fields [5 0 R 7 0 R] >>"},
         {0},
         {"Fields: c@120", "CO: ", "Annots: 120"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto open = openPage(annotPdf(folder, "form.pdf", c.objects, "6 0 R 7 0 R", "/AcroForm 8 0 R"));
        std::vector<std::unique_ptr<VTQPDFWidget>> widgets;
        // Both widgets are loaded before anything is removed, so the numbers in removed keep
        // meaning the same widget: with {1, 0} the second entry is still the page's first widget,
        // however short the list has become.
        for (int i = 0; i < 2; ++i)
            widgets.push_back(std::make_unique<VTQPDFWidget>(open.page.get(), i));
        int round = 0;
        // The tree is read from a newly saved file, not from the open document, so it shows what
        // removal and return leave in the output. A new name for each call, round0.pdf, round1.pdf
        // and so on, keeps one save apart from the next.
        auto tree = [&] {
            const std::string name = "round" + std::to_string(round++) + ".pdf";
            saveAndJson(*open.doc, folder, name);
            return formTree(folder.file(name));
        };
        const auto original = tree();
        // What one removal must keep for its undo: the page's places go to ReturnToPage, the
        // form's to ReturnToForm.
        struct Removal {
            VTQPDFAnnotation::AnnotPlaces annots;
            VTQFormPlaces form;
        };
        std::vector<Removal> removals;
        auto removeAll = [&] {
            // The records of an earlier round are dropped, as the second removal fills in new
            // places for the same widgets.
            removals.clear();
            for (int i : c.removed) {
                Removal r;
                r.annots = widgets[size_t(i)]->RemoveFromPageKeepingPlaces(open.page.get(), &r.form);
                ASSERT_FALSE(r.annots.empty()) << i;
                removals.push_back(std::move(r));
            }
        };
        removeAll();
        EXPECT_EQ(tree(), c.after) << "removed";
        // The last removed goes back first, because a later record was taken when the earlier
        // widgets were already gone. For {1, 0}, k is 1 and then 0, so widget 0 returns before
        // widget 1. The test k-- > 0 compares before it lowers k, which lets an unsigned index
        // reach 0 and stop.
        for (size_t k = removals.size(); k-- > 0;) {
            VTQPDFWidget& back = *widgets[size_t(c.removed[k])];
            ASSERT_EQ(back.ReturnToPage(open.page.get(), removals[k].annots), 1);
            ASSERT_EQ(back.ReturnToForm(removals[k].form), 1);
        }
        EXPECT_EQ(tree(), original) << "undone";
        removeAll();
        EXPECT_EQ(tree(), c.after) << "redone";
    }
}
