// A rename through a widget names the field the widget shows, so that every widget of it takes
// the name; the name state taken before puts the old name back, the one taken after the new.
#include "FormFixtures.h"

#include "core/forms/VTQPDFFieldState.h"
#include "core/forms/VTQPDFWidget.h"
#include "support/FormTree.h"

#include <memory>

using namespace orlo::test;

namespace {

// The left edge doubles as the widget's label: formTree's lines show a widget as @ and that
// number, so left 20 gives a /Rect of [20 20 100 40] and reads as @20. What the caller passes as
// extra goes into the dictionary as it stands, and so decides whether the widget is a bare kid or
// a field of its own.
std::string widget(const std::string& extra, int left)
{
    return "<< /Type /Annot /Subtype /Widget /P 3 0 R /Rect [" + std::to_string(left) + " 20 " +
           std::to_string(left + 80) + " 40] " + extra + " >>";
}

}  // namespace

// The form is written out four times for a case: as built, renamed, put back and renamed again.
// Between those readings only the name may differ; the calculation order and the order of the
// page's widgets stay.
TEST(FieldRename, TheFieldHoldingTheWidgetIsRenamedAndItsNameStatePutsTheOldNameBack)
{
    const struct {
        const char* name;
        std::vector<std::string> objects;  // objects 5 on: the page lists 6 and 7, 8 is the form
        int renamed;                       // the widget by its place in /Annots
        // In these lines brackets hold what is below a field, so Name[@20,@120] is one field with
        // two widgets and a[b@20] is field b under parent a.
        std::vector<std::string> before, after;
        const char* other;                 // the other widget's full name after the rename
        const char* parent;                // what the rename keeps before the field's own name
    } cases[] = {
        {"a text field shown twice",
         {"<< /FT /Tx /T (Name) /V (Ann) /Kids [6 0 R 7 0 R] >>", widget("/Parent 5 0 R", 20),
          widget("/Parent 5 0 R", 120), "<< /Fields [5 0 R] >>"},
         1,
         {"Fields: Name[@20,@120]", "CO: ", "Annots: 20,120"},
         {"Fields: New[@20,@120]", "CO: ", "Annots: 20,120"},
         "New", ""},
        {"a check box of two widgets",
         {"<< /FT /Btn /T (Agree) /V /Yes /Kids [6 0 R 7 0 R] >>", widget("/Parent 5 0 R /AS /Yes", 20),
          widget("/Parent 5 0 R /AS /Yes", 120), "<< /Fields [5 0 R] >>"},
         0,
         {"Fields: Agree[@20,@120]", "CO: ", "Annots: 20,120"},
         {"Fields: New[@20,@120]", "CO: ", "Annots: 20,120"},
         "New", ""},
        {"a widget that is its own field",
         {"<< >>", widget("/FT /Tx /T (b)", 20), widget("/FT /Tx /T (c)", 120), "<< /Fields [6 0 R 7 0 R] >>"},
         0,
         {"Fields: b@20 c@120", "CO: ", "Annots: 20,120"},
         {"Fields: New@20 c@120", "CO: ", "Annots: 20,120"},
         "c", ""},
        {"a widget that is its own field under a parent keeps the parent's name",
         {"<< /T (a) /Kids [6 0 R] >>", widget("/Parent 5 0 R /FT /Tx /T (b)", 20), widget("/FT /Tx /T (c)", 120),
          "<< /Fields [5 0 R 7 0 R] >>"},
         0,
         {"Fields: a[b@20] c@120", "CO: ", "Annots: 20,120"},
         {"Fields: a[New@20] c@120", "CO: ", "Annots: 20,120"},
         "c", "a"},
        {"a /Parent chain that loops without a name names the widget",
         {"<< /Kids [6 0 R] /Parent 6 0 R >>", widget("/Parent 5 0 R /FT /Tx", 20), widget("/FT /Tx /T (c)", 120),
          "<< /Fields [5 0 R 7 0 R] >>"},
         0,
         {"Fields: [@20] c@120", "CO: ", "Annots: 20,120"},
         {"Fields: [New@20] c@120", "CO: ", "Annots: 20,120"},
         "c", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto open = openPage(annotPdf(folder, "form.pdf", c.objects, "6 0 R 7 0 R", "/AcroForm 8 0 R"));
        VTQPDFWidget renamed(open.page.get(), c.renamed);
        // A new file name for each reading keeps one saved state from overwriting another.
        int round = 0;
        auto tree = [&] {
            const std::string name = "round" + std::to_string(round++) + ".pdf";
            saveAndJson(*open.doc, folder, name);
            return formTree(folder.file(name));
        };
        ASSERT_EQ(tree(), c.before);
        const std::string old = renamed.GetFieldFullName();
        EXPECT_EQ(renamed.GetFieldParentFullName(), c.parent);
        // Taken before the rename, since it holds the name as it stands at this moment.
        const VTQPDFFieldState before = VTQPDFFieldState::CaptureName(&renamed);
        ASSERT_FALSE(before.IsEmpty());
        auto name = utf16("New");
        ASSERT_EQ(renamed.RenameField(name.data(), int(name.size())), 1);
        EXPECT_EQ(tree(), c.after);
        // There are two widgets, so 1 - renamed is the other one: a kid of the same field answers
        // New, a separate field keeps its c.
        EXPECT_EQ(VTQPDFWidget(open.page.get(), 1 - c.renamed).GetFieldFullName(), c.other);
        // This has to come before the restore, while New is still in the form; the last step
        // applies it.
        const VTQPDFFieldState after = before.CaptureAgain(&renamed);
        EXPECT_NE(after, before);
        ASSERT_EQ(before.Restore(&renamed), 1);
        EXPECT_EQ(tree(), c.before) << "the old name is back";
        EXPECT_EQ(renamed.GetFieldFullName(), old);
        ASSERT_EQ(after.Restore(&renamed), 1);
        EXPECT_EQ(tree(), c.after) << "and the new one again";
    }
}
