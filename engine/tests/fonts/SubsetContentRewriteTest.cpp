/*
 * Takes hand-written PDF files through a save with font subsetting and requires that each page
 * keeps its text and its look while the fonts pdffonts lists change as expected. A table row holds
 * the whole file, the pages to mark changed, and the keys and font rows to expect. The one test
 * writes the row's file, has qpdf accept it, saves it through saveChanged and compares input and
 * output page by page. The fixture fonts are not embedded, so an embedded font in the output can
 * only come from the save.
 */
#include "PageFixtures.h"
#include "SubsetChecks.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/fonts/VTQPDFFont.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <regex>

using orlo::test::FixtureFolder;
using orlo::test::runTool;
using orlo::test::streamObject;
using namespace subsetcheck;

// The save with font subsetting reads the content of changed pages as it stands and writes only
// the text of replaced fonts again: these files are saved with their pages marked changed but
// their content untouched, so what the save reads is the fixture's own operators.
namespace {

// References inside the object strings are plain numbers, so adding an object in the middle of a
// row means renumbering what follows it.
struct Case {
    const char* name;
    std::vector<std::string> objects;  // the file, object 1 first
    // Pages 1 to this number are compared, changed or not, so it has to agree with the count given
    // to catalogAndPages.
    int pages;
    std::vector<int> changed;          // pages marked changed, from 0
    std::vector<std::string> failed;   // the keys the save reports
    std::vector<std::string> fontRows;  // pdffonts rows the saved file must have
};

// kCases copies these strings while it is being built, so they must stand above it: objects at
// namespace scope in one file are initialised from top to bottom.
const std::string kSans = simpleFont("DejaVuSans");
const std::string kMono = simpleFont("DejaVuSansMono", fontfixture::dejaVu("DejaVuSansMono.ttf"));
// A subset shows as six capitals and a plus sign before the name; the three "yes" columns are
// embedded, subset and Unicode map.
const std::string kSubsetSans = R"(\n[A-Z]{6}\+DejaVuSans +CID TrueType +Identity-H +yes +yes +yes)";
// The leading line break ties the name to the start of a row, so a tagged "ABCDEF+DejaVuSans" does
// not match, and the blank after the name keeps DejaVuSansMono out.
const std::string kPlainSans = R"(\nDejaVuSans +TrueType +WinAnsi +no)";
const std::string kForm = "/Type /XObject /Subtype /Form /BBox [0 0 400 300] ";

// Gives only the page tree node, which has to be object 2; each row writes the catalog itself. The
// pages must follow directly: for three pages the kids are objects 3, 4 and 5.
std::string catalogAndPages(int pages)
{
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(3 + i) + " 0 R ";
    return "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
}

// The contents are pasted in as they are, so they may be one reference, an array of references, or
// a reference to an array object. What is passed as extra lands inside the page dictionary, after
// the resources.
std::string page(const std::string& contents, const std::string& resources, const std::string& extra = "")
{
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents " + contents + " /Resources " + resources +
           extra + " >>";
}

// Every printable ASCII character: the subset's glyph ids reach the bytes a literal string
// must escape (line ends, parentheses, backslash).
std::string printable(char first, char last)
{
    std::string text;
    // Both ends are included. The last character must stay below the highest char value, or the
    // loop could not step past it.
    for (char c = first; c <= last; ++c) {
        if (c == '(' || c == ')' || c == '\\')
            text += '\\';
        text += c;
    }
    return text;
}

// Where a changed and an unchanged page share a font, both patterns are expected: the changed page
// moves to the subset and the other keeps the plain font, even if they draw the same content
// stream. The annotation row marks no page at all, yet the appearance's font must come out as a
// subset while the page's font stays plain. In the graphics state row one use of the font cannot
// be moved, so the Tf use of the same font stays plain too and the key is reported.
const Case kCases[] = {
    {"operators of every kind, a text object across two content streams and an inline image",
     {"<< /Type /Catalog /Pages 2 0 R >>", catalogAndPages(1), page("[4 0 R 5 0 R]", "<< /Font << /F1 6 0 R >> >>"),
      streamObject("", "BT /F1 18 Tf 20 260 Td 3 Tw 0.5 Tc (Word and letter spacing) Tj ET\n"
                       "BT /F1 14 Tf 24 TL 20 230 Td (Next line) ' 6 1 (Quoted  with spacing) \" ET\n"
                       "q 40 0 0 40 300 20 cm BI /W 2 /H 2 /BPC 8 /CS /G ID \x10\x80\xF0\x40 EI Q\n"
                       "BT /F1 18 Tf 20 150 Td\n"),
      streamObject("", "[(Ke) -300 (rn\\(ed\\)) 120 (\\134 and \\101\\102)] TJ\n0 -30 Td <48657820737472696E67> Tj ET\n"),
      kSans},
     1, {0}, {}, {kSubsetSans}},
    {"one font on two changed pages and an unchanged one, a content stream all three draw",
     {"<< /Type /Catalog /Pages 2 0 R >>", catalogAndPages(3), page("[6 0 R 7 0 R]", "9 0 R"),
      page("[6 0 R 8 0 R]", "9 0 R"), page("6 0 R", "9 0 R"),
      streamObject("", "BT /F1 20 Tf 20 260 Td (Shared line) Tj ET\n"),
      streamObject("", "BT /F1 20 Tf 20 200 Td (Only on the first: xyz) Tj ET\n"),
      streamObject("", "BT /F1 20 Tf 20 200 Td (Only on the second: QWK) Tj ET\n"), "<< /Font << /F1 10 0 R >> >>",
      kSans},
     3, {0, 1}, {}, {kSubsetSans, kPlainSans}},
    {"a list of content streams a changed and an unchanged page share",
     {"<< /Type /Catalog /Pages 2 0 R >>", catalogAndPages(2), page("5 0 R", "<< /Font << /F1 7 0 R >> >>"),
      page("5 0 R", "<< /Font << /F1 7 0 R >> >>"), "[6 0 R]",
      streamObject("", "BT /F1 20 Tf 20 260 Td (Listed once, drawn twice) Tj ET\n"), kSans},
     2, {0}, {}, {kSubsetSans, kPlainSans}},
    {"a font only an annotation's appearance shows, on an unchanged page",
     {"<< /Type /Catalog /Pages 2 0 R >>", catalogAndPages(1),
      page("4 0 R", "<< /Font << /F1 5 0 R >> >>", " /Annots [6 0 R]"),
      streamObject("", "BT /F1 20 Tf 20 260 Td (Page text) Tj ET\n"), kSans,
      "<< /Type /Annot /Subtype /FreeText /Rect [20 20 380 80] /DA (/M1 18 Tf 0 g) /AP << /N 7 0 R >> >>",
      streamObject("/Type /XObject /Subtype /Form /BBox [0 0 360 60] /Resources << /Font << /M1 8 0 R >> >>",
                   "BT /M1 18 Tf 10 20 Td (Mono note: 0Oo1lI) Tj ET\n"),
      kMono},
     1, {}, {}, {kPlainSans, R"(\n[A-Z]{6}\+DejaVuSansMono +CID TrueType +Identity-H +yes +yes +yes)"}},
    {"forms within forms, the inner one without resources of its own",
     {"<< /Type /Catalog /Pages 2 0 R >>", catalogAndPages(1),
      page("4 0 R", "<< /Font << /F1 7 0 R >> /XObject << /Outer 5 0 R >> >>"),
      streamObject("", "BT /F1 20 Tf 20 260 Td (Page) Tj ET\n/Outer Do\n"),
      streamObject(kForm + "/Resources << /Font << /F1 7 0 R >> /XObject << /Inner 6 0 R >> >>",
                   "BT /F1 20 Tf 20 200 Td (Outer form) Tj ET\n/Inner Do\n"),
      streamObject(kForm, "BT /F1 20 Tf 20 140 Td (Inner form: jqvz) Tj ET\n"), kSans},
     1, {0}, {}, {kSubsetSans}},
    {"a font a graphics state sets keeps its text and is reported",
     {"<< /Type /Catalog /Pages 2 0 R >>", catalogAndPages(1),
      page("4 0 R", "<< /Font << /F1 5 0 R >> /ExtGState << /G1 << /Font [5 0 R 20] >> >> >>"),
      streamObject("", "BT /G1 gs 20 260 Td (Set by gs) Tj ET\nBT /F1 20 Tf 20 200 Td (Set by Tf) Tj ET\n"), kSans},
     1, {0}, {"DejaVuSans"}, {kPlainSans}},
    {"showing operators that draw nothing, among those that do, in hexadecimal and literal strings",
     {"<< /Type /Catalog /Pages 2 0 R >>", catalogAndPages(1), page("4 0 R", "<< /Font << /F1 5 0 R >> >>"),
      streamObject("", "BT /F1 20 Tf 20 260 Td () Tj [] TJ [<> -300 ()] TJ <4869> Tj\n"
                       "[(Empty) -250 () 40 <2074686F7567682C> ()] TJ 0 -40 Td <> Tj (then a line) Tj ET\n"),
      kSans},
     1, {0}, {}, {kSubsetSans}},
    {"every printable character",
     {"<< /Type /Catalog /Pages 2 0 R >>", catalogAndPages(1), page("4 0 R", "<< /Font << /F1 5 0 R >> >>"),
      streamObject("", "BT /F1 11 Tf 10 260 Td (" + printable(' ', 'O') + ") Tj 0 -30 Td (" + printable('P', '~') +
                           ") Tj ET\n"),
      kSans},
     1, {0}, {}, {kSubsetSans}},
};

// Saves the file with the given pages marked changed (their content as it was) and returns the
// keys the save reports.
std::vector<std::string> saveChanged(const std::filesystem::path& in, const std::filesystem::path& out,
                                     const std::vector<int>& pages)
{
    VTQPDFDocument doc;
    EXPECT_EQ(doc.LoadDocument(in.c_str(), nullptr), 0);
    for (int index : pages) {
        VTQPDFPage changed(&doc, index);
        // Zero is the default rotation, so this touches the page dictionary without altering how
        // the page looks, and the content streams stay as the fixture wrote them. An empty page
        // list leaves the document unmarked.
        pdf_dict_put_int(vtq::ctx(), changed.GetPageDict(), PDF_NAME(Rotate), 0);
    }
    EXPECT_TRUE(doc.SaveAsCopy(out.c_str(), VTQPDFDocumentSaveFull, 1));
    return doc.GetSubsetResult();
}

}  // namespace

TEST(SubsetContentRewriteTest, TextMovesToTheSubsetWithItsLookAndEveryGlyph)
{
    // The files name fonts they do not carry, so the service has to know the installed ones before
    // the first save.
    VTQLibrary::GetVTQPDFFont()->InitFont();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each row keeps the fixed file names of one row from being read by the
        // next.
        FixtureFolder folder;
        const auto in = orlo::test::makeRawPdf(folder, "in.pdf", c.objects);
        // A malformed fixture would make the later comparisons meaningless, so it ends the test,
        // with the remaining rows.
        ASSERT_EQ(runTool({"qpdf", "--check", in.string()}).exitCode, 0);
        const auto out = folder.file("out.pdf");
        EXPECT_EQ(saveChanged(in, out, c.changed), c.failed);

        const auto check = runTool({"qpdf", "--check", out.string()});
        EXPECT_EQ(check.exitCode, 0) << check.output;
        // pdffonts prints its heading first, so each font row has the line break before it that
        // the patterns require.
        const std::string fonts = runTool({"pdffonts", out.string()}).output;
        // Only the presence of these rows is checked; further fonts in the output do not fail the
        // test.
        for (const std::string& row : c.fontRows)
            EXPECT_TRUE(std::regex_search(fonts, std::regex(row))) << row << "\n" << fonts;
        for (int p = 1; p <= c.pages; ++p) {
            // The input's own extracted text is the reference, so the new glyph codes must map
            // back to the same characters.
            EXPECT_EQ(pageText(out, p), pageText(in, p)) << "page " << p;
            const auto before = render(folder, in, p, "before" + std::to_string(p));
            const auto after = render(folder, out, p, "after" + std::to_string(p));
            // On a page of 120000 pixels this allows fewer than 240 clearly different ones.
            EXPECT_LT(differing(before, after), 0.002) << "page " << p;
        }
    }
}
