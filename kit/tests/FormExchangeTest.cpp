// Form data and whole widgets through XFDF files, the form's reset and the document's "has any
// annotation", judged on the saved files by pikepdf.

#include "KitTestHelpers.h"
#include "annotations/TPDFAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "support/PdfFromObjects.h"

#include <QFile>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using orlo::test::runTool;
using kittest::qpath;
using kittest::readBytes;

namespace {

// Two pages: a text field and a check box on the first, a field of a parent "address" on the
// second, each with the value given (empty: none) and a default value.
std::filesystem::path formFile(const FixtureFolder& folder, const std::string& name, const std::string& nameValue,
                               bool agreed, const std::string& cityValue)
{
    // The value goes in as written, so callers bring their own PDF syntax, such as "(Graz)" with
    // its brackets. An empty one leaves out /V altogether rather than writing an empty string.
    const auto value = [](const std::string& v) { return v.empty() ? std::string() : "/V " + v; };
    // The value and the appearance state are set together, because the tests read both back from
    // the saved file.
    const std::string box = agreed ? "/V /Yes /AS /Yes" : "/V /Off /AS /Off";
    // Objects count from 1 in list order: 5 is name, 6 agree, 7 the parent address and 8 its child
    // city. Inserting one in the middle would shift every reference after it. Name and agree carry
    // a /DV, city does not, and the reset test depends on that difference.
    folder.writeFile(name, orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R 7 0 R] /DA (/Helv 0 Tf 0 g) "
        "/DR << /Font << /Helv 10 0 R >> >> >> >>",
        "<< /Type /Pages /Count 2 /Kids [3 0 R 4 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [5 0 R 6 0 R] >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [8 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /P 3 0 R /FT /Tx /T (name) /Rect [50 700 250 720] /DA (/Helv 10 Tf 0 g) "
        "/DV (nobody) " + value(nameValue) + " >>",
        "<< /Type /Annot /Subtype /Widget /P 3 0 R /FT /Btn /T (agree) /Rect [50 650 70 670] /DV /Off " + box +
        " /AP << /N << /Yes 9 0 R /Off 9 0 R >> >> >>",
        "<< /T (address) /Kids [8 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /P 4 0 R /Parent 7 0 R /FT /Tx /T (city) /Rect [50 700 250 720] "
        "/DA (/Helv 10 Tf 0 g) " + value(cityValue) + " >>",
        "<< /Length 0 >>\nstream\n\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    }));
    return folder.file(name);
}

// Each terminal field of the file, as pikepdf reads it: "full name=value" with a name value's
// slash, and the check box's appearance state after a bar.
std::string fieldsInFile(const std::filesystem::path& file)
{
    // A node with /Kids but no /FT is taken as a mere parent, so its name and a dot are put before
    // those of its children: address and city give "address.city". A field without /V prints
    // nothing after the equals sign, the same as one with an empty string.
    const auto r = runTool({"/usr/bin/python3", "-c",
                            "import sys, pikepdf\n"
                            "pdf = pikepdf.open(sys.argv[1])\n"
                            "def walk(f, prefix):\n"
                            "    name = prefix + str(f.get('/T', ''))\n"
                            "    if '/Kids' in f and '/FT' not in f:\n"
                            "        for k in f.Kids: walk(k, name + '.')\n"
                            "        return\n"
                            "    v = f.get('/V')\n"
                            "    text = '' if v is None else str(v)\n"
                            "    state = ('|' + str(f.AS)) if '/AS' in f else ''\n"
                            "    print(name + '=' + text + state)\n"
                            "for f in pdf.Root.AcroForm.Fields: walk(f, '')\n",
                            file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
}

// The raw pointers serve to compare identity: equal lists mean the very same objects in the same
// order, not just equal contents. A page that answers no list counts as having none. The shared
// pointers gathered here are released on return, so the results should not be followed.
std::vector<TPDFAnnotation*> listed(TPDFDocument& document, uint64_t page)
{
    std::vector<TPDFAnnotation*> objects;
    for (const auto& a : document.pageAtIndex(page)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}))
        objects.push_back(a.get());
    return objects;
}

}  // namespace

TEST(FormExchange, FieldValuesTravelIntoAnEmptyCopyOfTheForm)
{
    FixtureFolder folder;
    // The name is given as UTF-16 with a byte order mark and holds a letter outside ASCII, so the
    // trip through XFDF also tests the text encoding.
    auto source = TPDFDocument::createWithURL(qpath(formFile(folder, "filled.pdf", "<FEFF004A00FC00720067>", true, "(Graz)")));
    ASSERT_TRUE(source);
    const QString xfdf = qpath(folder.file("form.xfdf"));
    ASSERT_TRUE(source->exportToXFDFPath(xfdf));
    EXPECT_FALSE(source->isModified()) << "an export changes nothing";
    const std::string text = readBytes(folder.file("form.xfdf"));
    // The tags are searched without their closing bracket, so attributes or a self-closing form
    // would still be found. A form export must hold the fields and no annotations, although each
    // field here is also a widget annotation.
    EXPECT_NE(text.find("<fields"), std::string::npos) << text;
    EXPECT_EQ(text.find("<annots"), std::string::npos) << text;
    // The widget-data entry writes the same.
    ASSERT_TRUE(source->exportWidgetDataXFDFPath(qpath(folder.file("data.xfdf"))));
    EXPECT_EQ(readBytes(folder.file("data.xfdf")), text);

    // The same form with nothing filled in: the field names agree, so the imported values have
    // somewhere to go, and whatever the saved file holds beyond the defaults came from the XFDF.
    auto target = TPDFDocument::createWithURL(qpath(formFile(folder, "empty.pdf", "", false, "")));
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->importFormFromXFDFPath(xfdf));
    EXPECT_TRUE(target->isModified());
    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(target->writeToURL(qpath(saved)));
    EXPECT_TRUE(orlo::test::qpdfCheck(saved));
    // The 00FC of the source comes out as the UTF-8 bytes C3 BC. The box has changed both its
    // value and its appearance state from Off to Yes, and city was found below its parent on the
    // second page.
    EXPECT_EQ(fieldsInFile(saved), "name=J\xC3\xBCrg\nagree=/Yes|/Yes\naddress.city=Graz\n");
}

TEST(FormExchange, AFailedImportAnswersNoKeepsTheListsAndMarksTheDocument)
{
    FixtureFolder folder;
    // Well-formed XFDF with annotations but no fields, so the refusal comes from the missing form
    // data and not from the parsing.
    folder.writeFile("notes.xfdf", "<?xml version=\"1.0\"?><xfdf xmlns=\"http://ns.adobe.com/xfdf/\"><annots/></xfdf>");
    folder.writeFile("junk.xfdf", "not xml");
    // The last member tells whether the failed import still leaves the document marked as
    // modified. Only the missing path is turned away without a mark; a file that cannot be read or
    // used marks it all the same.
    const struct {
        const char* what;
        QString path;
        bool marks;
    } cases[] = {
        {"no path", QString(), false},
        {"a missing file", qpath(folder.file("missing.xfdf")), true},
        {"a folder", qpath(folder.path()), true},
        {"comments only", qpath(folder.file("notes.xfdf")), true},
        {"not XML", qpath(folder.file("junk.xfdf")), true},
    };
    for (const auto& c : cases) {
        // Each case needs a newly opened document, since a mark left by one case would hide what
        // the next one does.
        auto document = TPDFDocument::createWithURL(qpath(formFile(folder, "form.pdf", "(typed)", true, "")));
        ASSERT_TRUE(document);
        const auto before = listed(*document, 0);
        EXPECT_FALSE(document->importFormFromXFDFPath(c.path)) << c.what;
        // Pointers are compared, so a list rebuilt with equal annotations would fail here too.
        EXPECT_EQ(listed(*document, 0), before) << c.what;
        EXPECT_EQ(document->isModified(), c.marks) << c.what;
    }
    // An export with nothing to write, or with no path, answers no and makes no file.
    auto blank = TPDFDocument::createWithURL(qpath(kittest::annotatedFile(folder, {{}}, {}, {}, "blank.pdf")));
    ASSERT_TRUE(blank);
    EXPECT_FALSE(blank->exportToXFDFPath(qpath(folder.file("none.xfdf"))));
    EXPECT_FALSE(QFile::exists(qpath(folder.file("none.xfdf"))));
    EXPECT_FALSE(blank->exportToXFDFPath(QString()));
    // An empty list of names asks for all widgets, so it is the empty path that must make this
    // fail.
    EXPECT_FALSE(blank->exportCustomWidget({}, QString()));
}

// Unlike the import of form data, which fills fields already there, this one creates the fields in
// a document that has no form.
TEST(FormExchange, WholeWidgetsOfTheNamedFieldsOrOfAllMakeNewFields)
{
    FixtureFolder folder;
    auto source = TPDFDocument::createWithURL(qpath(formFile(folder, "form.pdf", "(typed)", true, "(Graz)")));
    ASSERT_TRUE(source);
    // No names means every field. The second case must leave agree and city out of the file.
    const struct {
        QStringList names;
        std::string fields;
    } cases[] = {
        // A field below another travels under its own partial name.
        {{}, "name=typed\nagree=/Yes|/Yes\ncity=Graz\n"},
        {{QStringLiteral("name")}, "name=typed\n"},
    };
    for (const auto& c : cases) {
        const QString widgets = qpath(folder.file("widgets.xfdf"));
        ASSERT_TRUE(source->exportCustomWidget(c.names, widgets)) << c.names.join(u',').toStdString();
        // Two empty pages, as many as the source has, because city sits on the second. A new blank
        // document each time keeps the widgets of the first case out of the second.
        auto blank = TPDFDocument::createWithURL(qpath(kittest::annotatedFile(folder, {{}, {}}, {}, {}, "blank.pdf")));
        ASSERT_TRUE(blank);
        // The answer must turn from no to yes through the import alone, which shows that the new
        // widgets are seen before the document is saved.
        EXPECT_FALSE(blank->hasAnnotations());
        ASSERT_TRUE(blank->importCustomWidgetFromXFDFPath(widgets));
        EXPECT_TRUE(blank->isModified());
        EXPECT_TRUE(blank->hasAnnotations());
        const auto saved = folder.file("widgets.pdf");
        ASSERT_TRUE(blank->writeToURL(qpath(saved)));
        EXPECT_TRUE(orlo::test::qpdfCheck(saved));
        // The check box arrives with its appearance state as well as its value, so it is still
        // shown as ticked.
        EXPECT_EQ(fieldsInFile(saved), c.fields) << c.names.join(u',').toStdString();
    }
}

TEST(FormExchange, ResetPutsEveryPagesFieldsBackAndMarksTheDocument)
{
    FixtureFolder folder;
    auto document = TPDFDocument::createWithURL(qpath(formFile(folder, "form.pdf", "(typed)", true, "(Graz)")));
    ASSERT_TRUE(document);
    document->resetForm();
    EXPECT_TRUE(document->isModified());
    const auto saved = folder.file("reset.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(saved)));
    // Name goes from "typed" back to its default "nobody", and agree to /Off in both value and
    // state. City has no default, so its "Graz" is emptied; being on the second page, it also
    // shows that the reset does not stop at the first.
    EXPECT_EQ(fieldsInFile(saved), "name=nobody\nagree=/Off|/Off\naddress.city=\n");

    // In a document without a form the reset finds no field to change, yet it still marks the
    // document. The square must stay the same object.
    auto plain = TPDFDocument::createWithURL(
        qpath(kittest::annotatedFile(folder, {{0}}, {kittest::square(50, 60, "a box")}, {}, "plain.pdf")));
    ASSERT_TRUE(plain);
    const auto before = listed(*plain, 0);
    plain->resetForm();
    EXPECT_TRUE(plain->isModified());
    EXPECT_EQ(listed(*plain, 0), before);
}

TEST(FormExchange, AnyAnnotationOnAnyPageCounts)
{
    FixtureFolder folder;
    // Each inner list of pages stands for one page and holds indexes into annotations, so {{},
    // {0}} leaves the first page empty and puts the first annotation on the second.
    const struct {
        const char* what;
        std::vector<std::vector<int>> pages;
        std::vector<std::string> annotations;
        bool has;
    } cases[] = {
        {"none", {{}, {}}, {}, false},
        {"a note on the last page", {{}, {0}}, {"/Subtype /Text /Rect [10 10 30 30]"}, true},
        {"only a field", {{0}}, {"/Subtype /Widget /FT /Tx /T (f) /Rect [10 10 110 30]"}, true},
        {"only a link", {{0}}, {"/Subtype /Link /Rect [10 10 110 30]"}, true},
    };
    // Fields and links count just as notes do, and the search must go past an empty first page.
    for (const auto& c : cases) {
        auto document = TPDFDocument::createWithURL(qpath(kittest::annotatedFile(folder, c.pages, c.annotations)));
        ASSERT_TRUE(document) << c.what;
        EXPECT_EQ(document->hasAnnotations(), c.has) << c.what;
    }
}

TEST(FormExchange, CommentsImportedBesidePageTwosAreAllNewObjects)
{
    FixtureFolder folder;
    // The note and the target's square both sit on the second page, so the import has to add to a
    // page that already has an annotation.
    auto source = TPDFDocument::createWithURL(qpath(kittest::annotatedFile(
        folder, {{}, {0}}, {"/Subtype /Text /Rect [10 700 30 720] /Contents (imported) /NM (n1)"}, {}, "source.pdf")));
    ASSERT_TRUE(source);
    const QString xfdf = qpath(folder.file("notes.xfdf"));
    ASSERT_TRUE(source->exportAnnotationToXFDFPath(xfdf));
    auto target = TPDFDocument::createWithURL(qpath(kittest::annotatedFile(
        folder, {{}, {0}}, {"/Subtype /Square /Rect [100 100 200 200] /Contents (old)"}, {}, "target.pdf")));
    ASSERT_TRUE(target);
    const auto before = listed(*target, 1);
    ASSERT_EQ(before.size(), 1u);
    // Created after the first listing, so that loads caused by that reading are not counted.
    kittest::NotificationCounter loaded(TPDFPageDidLoadAnnotationNotification, nullptr);
    ASSERT_TRUE(target->importAnnotationFromXFDFPath(xfdf));
    EXPECT_TRUE(target->isModified());
    // The shared pointers are kept this time, because the contents are read below and the objects
    // must stay alive for it.
    const auto after = target->pageAtIndex(1)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{});
    ASSERT_EQ(after.size(), 2u);
    // The old annotation keeps its place at the front and the imported one follows it, so order
    // matters here as well as number.
    EXPECT_EQ(after[0]->contents(), QStringLiteral("old"));
    EXPECT_NE(after[0].get(), before[0]) << "the list is made anew";
    EXPECT_EQ(after[1]->contents(), QStringLiteral("imported"));
    EXPECT_EQ(loaded.count(), 2);
    // A missing file: no, the lists as they were, and the document not marked: nothing changed.
    auto other = TPDFDocument::createWithURL(qpath(folder.file("target.pdf")));
    const auto kept = listed(*other, 1);
    EXPECT_FALSE(other->importAnnotationFromXFDFPath(qpath(folder.file("missing.xfdf"))));
    EXPECT_EQ(listed(*other, 1), kept);
    // This differs from the form import, where a missing file does mark the document.
    EXPECT_FALSE(other->isModified());
    EXPECT_FALSE(other->exportAnnotationToXFDFPath(QString()));
}
