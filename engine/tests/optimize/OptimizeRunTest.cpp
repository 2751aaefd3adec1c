/*
 * Runs the optimiser on small hand-written PDFs and checks what each flag bit removes, keeps or
 * re-encodes. Most tests take one path: MiniPdf builds a source, optimizeFile saves an optimised
 * copy of it, qpdf checks the copy, and inspect reopens it with MuPDF to look at objects, keys and
 * streams. Many checks name objects by number, so a fixture's add, reserve and addPage calls must
 * keep their order, and the run is expected to keep those numbers. Objects 1 and 2 are the catalog
 * and the page tree, and fixture objects start at 3. The OptimizeSteps tests instead call single
 * steps of Optimize on an open document, without saving.
 */
#include "OptimizeFixtures.h"

#include "core/analysis/VTQPDFDescern.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQFileAccess.h"
#include "core/document/VTQPDFDocument.h"
#include "core/optimize/OPT_OPTIMIZE.h"
#include "core/optimize/Optimize.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace orlo::test;

namespace {

// Everything but the image settings and the bits that remove things: what stays must stay.
constexpr uint32_t kNothingRemoved = 0;

// The fixtures here are tiny, and a save that would come out larger than its source writes the
// source instead (a case of its own below). So that these tests see what a run does to the
// document, the run reads a copy of the fixture with a long comment after its end, which every
// rewrite drops (short enough that readers still find the cross-reference table behind it).
std::filesystem::path withTrailingComment(const std::filesystem::path& in)
{
    std::filesystem::path padded = in;
    // The suffix is appended to the name itself, so "entries.pdf" gets a sibling
    // "entries.pdf.padded.pdf" in the same folder and the fixture is not touched.
    padded += ".padded.pdf";
    // Tests that loop over flags pass the same input again and again, so the copy from the round
    // before has to be replaced. Without overwrite_existing, copy_file would throw in the second
    // round.
    std::filesystem::copy_file(in, padded, std::filesystem::copy_options::overwrite_existing);
    // The leading line break makes sure that the percent sign opens a comment on a line of its
    // own. The addition is 2 + 800 + 1 = 803 bytes, which stays below the 1024 bytes at the end of
    // a file that readers commonly search for startxref. The stream is a temporary, so it is
    // flushed and closed at the end of this statement, before anybody opens the copy.
    std::ofstream(padded, std::ios::binary | std::ios::app) << "\n%" << std::string(800, 'x') << "\n";
    return padded;
}

// Loads the padded copy of `in`, sets the flag, writes the optimised file to `out` and hands `out`
// back so that calls can be nested. Without `result` a failed save fails the test; with it the
// caller judges the outcome, while the checks on loading, options and the kept source still apply.
// The checks are EXPECT and not ASSERT because gtest's fatal assertions need a function that
// returns void.
std::filesystem::path optimizeFile(const std::filesystem::path& in, const std::filesystem::path& out, uint32_t flag,
                                   const std::string& password = {}, bool* result = nullptr)
{
    VTQPDFDocument document;
    const auto source = withTrailingComment(in);
    // An empty password is passed on as a null pointer, which is how the tests open unprotected
    // files.
    EXPECT_EQ(document.LoadDocument(source.c_str(), password.empty() ? nullptr : password.c_str()), 0);
    OPT_OPTIMIZE options;
    // Just the flag is replaced. The other members, the image settings among them, stay as a fresh
    // OPT_OPTIMIZE has them, so flag 0 still means a full run with the record's own image
    // settings.
    options.flag = flag;
    EXPECT_TRUE(document.SetOptimizeOptions(options));
    const bool ok = document.OptimizeSaveAsCopy(out.c_str(), 0);
    // Guards the padding trick: had the run written the source through because the result was no
    // smaller, the tests would go on to examine a file in which nothing was optimised.
    EXPECT_FALSE(document.OptimizeKeptSource());
    if (result)
        *result = ok;
    else
        EXPECT_TRUE(ok);
    return out;
}

bool hasResource(fz_context* ctx, pdf_document* doc, int page, const char* category, const char* name);

// Reads a document and hands it to `check`; the document is closed afterwards.
template <typename F>
void inspect(const std::filesystem::path& file, F&& check, const char* password = nullptr)
{
    pdf_document* doc = openDocument(file);
    // ASSERT leaves this function, not the test that called it. The test is then marked as failed
    // and goes on, but `check` has not run.
    ASSERT_NE(doc, nullptr);
    fz_context* ctx = vtq::ctx();
    if (password)
        pdf_authenticate_password(ctx, doc, password);
    // The document stays open just for the length of this call, so `check` must not keep object
    // pointers from it. An ASSERT inside the callback returns from the callback alone, which means
    // that closeDocument below is still reached.
    check(ctx, doc);
    closeDocument(doc);
}

// Whether object `num` is a live object of the document (an object number past the end is not).
bool objectExists(fz_context* ctx, pdf_document* doc, int num)
{
    // fz_try is built on setjmp, and a local that changes inside the block and is read after a
    // jump has a dependable value only when it is volatile.
    volatile bool there = false;
    fz_try(ctx) {
        if (num < pdf_xref_len(ctx, doc)) {
            pdf_obj* o = pdf_load_object(ctx, doc, num);
            // A freed cross-reference entry loads as PDF's null object and not as a null pointer,
            // so the pointer alone would not tell a freed object from a live one. pdf_load_object
            // returns a reference of the caller's own, hence the drop that follows.
            there = !pdf_is_null(ctx, o);
            pdf_drop_obj(ctx, o);
        }
    }
    // An object that cannot be read counts as not there, and the error ends here instead of
    // leaving the test.
    fz_catch(ctx) {
        there = false;
    }
    return there;
}

// The result is borrowed from the document: it must not be dropped and is invalid once the
// document is closed. It may be an indirect reference, which the MuPDF dictionary functions
// resolve by themselves.
pdf_obj* catalog(fz_context* ctx, pdf_document* doc)
{
    return pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
}

// Pages count from 0 here, while renderPage counts them from 1, so index 1 and render page 2 are
// the same page. The result is borrowed like the catalog's, and MuPDF throws when the index is
// outside the page tree.
pdf_obj* pageDict(fz_context* ctx, pdf_document* doc, int index)
{
    return pdf_lookup_page_obj(ctx, doc, index);
}

// The keys of `path` (names separated by "/", from the catalog), or "" when missing.
bool hasPath(fz_context* ctx, pdf_document* doc, const std::string& path)
{
    // Answers yes or no. It starts at the catalog and goes down one key at a time, and the first
    // key that is missing ends the walk with false. "StructTreeRoot/K/Alt" therefore needs all
    // three keys, and fails as well when just the tree root is gone. The last key counts by its
    // presence, whatever its value refers to.
    pdf_obj* obj = catalog(ctx, doc);
    std::stringstream in(path);
    std::string key;
    while (std::getline(in, key, '/')) {
        // A pseudo-key for what lies beside the catalog: it swaps the current object for the
        // trailer, so "trailer/Info" looks up /Info there and not in the catalog.
        if (key == "trailer") {
            obj = pdf_trailer(ctx, doc);
            continue;
        }
        // References are resolved on the way down, and a value that is not a dictionary gives null
        // for whatever key is asked. An array therefore ends the walk, and fixtures that are
        // examined by path hold direct or referenced dictionaries along it.
        obj = pdf_dict_gets(ctx, obj, key.c_str());
        if (!obj)
            return false;
    }
    return true;
}

// The listing shows dictionaries, keys and strings but not the data of streams. Searching it
// proves something about the object structure, while page text and metadata packets have to be
// checked with other tools.
std::string qpdfJson(const std::filesystem::path& file)
{
    return runTool({"qpdf", "--json", file.string()}).output;
}

// Set by documentWithEntries. The information dictionary hangs on the trailer, which is written by
// MiniPdf::write, so the caller needs its number to pass the /Info entry there. It has to be read
// after the fixture was built.
int kInfoNum = 0;

// A one-page document whose catalog holds every document-level entry the options can remove.
MiniPdf documentWithEntries()
{
    MiniPdf pdf;
    const int page = pdf.addPage("BT /F1 24 Tf 72 700 Td (Entries) Tj ET",
                                 "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>");
    // The item names the outline root as its parent and the root names the item as first and last.
    // One number has to be known before either body exists, so the item's is reserved here and its
    // body set afterwards.
    const int item = pdf.reserve();
    const int outlines = pdf.add("<< /Type /Outlines /First " + std::to_string(item) + " 0 R /Last " +
                                 std::to_string(item) + " 0 R /Count 1 >>");
    pdf.set(item, "<< /Title (Start) /Parent " + std::to_string(outlines) + " 0 R /Dest [" + std::to_string(page) +
                      " 0 R /Fit] >>");
    const int metadata = pdf.addStream("/Type /Metadata /Subtype /XML", "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
    const int info = pdf.add("<< /Title (Entries) /Producer (fixture) >>");
    // One script object serves three places: the /WC and /WS actions and the JavaScript name tree.
    // Removing scripts means removing each of these references, not just the object.
    const int js = pdf.add("<< /S /JavaScript /JS (app.alert\\(1\\);) >>");
    const int file = pdf.addStream("/Type /EmbeddedFile", "attached");
    // Replaces the body of object 1, so /Pages 2 0 R has to be repeated or the document loses its
    // pages. Some dictionaries are mixed on purpose for the checks: /ViewerPreferences holds print
    // settings beside /HideToolbar, and /Names holds three trees that go under three different
    // bits. The structure root's /K is a plain dictionary and not an array so that hasPath can
    // reach /Alt through it.
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /Outlines " + std::to_string(outlines) + " 0 R /Metadata " +
                   std::to_string(metadata) + " 0 R /PageLabels << /Nums [0 << /S /r >>] >>"
                   " /StructTreeRoot << /Type /StructTreeRoot /K << /S /Figure /Alt (A picture) >> >>"
                   " /MarkInfo << /Marked true >>"
                   " /ViewerPreferences << /PrintScaling /None /Duplex /Simplex /NumCopies 2 /HideToolbar true >>"
                   " /AA << /WC " + std::to_string(js) + " 0 R /WS " + std::to_string(js) + " 0 R >>"
                   " /Names << /Dests << /Names [(start) [" + std::to_string(page) + " 0 R /Fit]] >>"
                   " /JavaScript << /Names [(hello) " + std::to_string(js) + " 0 R] >>"
                   " /EmbeddedFiles << /Names [(a.txt) << /Type /Filespec /F (a.txt) /EF << /F " +
                   std::to_string(file) + " 0 R >> >>] >> >> >>");
    kInfoNum = info;
    return pdf;
}

}  // namespace

// Each bit takes its entries and only those; the rest of the catalog stays.
TEST(OptimizeRun, DocumentEntriesGoOnlyUnderTheirBits)
{
    // `gone` lists the paths expected to be missing after a run with `flag`. Each other path of
    // `all` must still be there, so a case that removes too much fails just like one that removes
    // too little.
    struct Case {
        uint32_t flag;
        std::vector<std::string> gone;
    };
    // Holds parents beside their children, because a child can go alone: OPT_RM_ALT_TEXT takes
    // StructTreeRoot/K/Alt and leaves StructTreeRoot/K. A path added here is checked in each case
    // below.
    const std::vector<std::string> all = {"Outlines",       "Metadata",          "trailer/Info",
                                          "PageLabels",     "StructTreeRoot/K",  "ViewerPreferences/PrintScaling",
                                          "Names/Dests",    "Names/JavaScript",  "AA/WC",
                                          "Names/EmbeddedFiles", "ViewerPreferences/HideToolbar",
                                          "StructTreeRoot/K/Alt", "StructTreeRoot", "MarkInfo"};
    // When a parent goes, the paths below it have to be listed too, since hasPath cannot get past
    // the missing key; that is why the tag bit names three StructTreeRoot paths. PageLabels and
    // HideToolbar are in no list: the bit for labels and tags leaves page labels alone, and the
    // print bit leaves the toolbar setting.
    const std::vector<Case> cases = {
        {0, {}},
        {OPT_RM_BOOKMARKS, {"Outlines"}},
        {OPT_RM_METADATA, {"Metadata"}},
        {OPT_RM_DOC_INFO, {"trailer/Info"}},
        {OPT_RM_LABELS_AND_TAGS, {"StructTreeRoot", "StructTreeRoot/K", "StructTreeRoot/K/Alt", "MarkInfo"}},
        {OPT_RM_ALT_TEXT, {"StructTreeRoot/K/Alt"}},
        {OPT_RM_PRINT_SETTINGS, {"ViewerPreferences/PrintScaling"}},
        {OPT_RM_NAMED_DESTS, {"Names/Dests"}},
        {OPT_RM_JAVASCRIPT, {"Names/JavaScript", "AA/WC"}},
        {OPT_RM_ATTACHMENTS, {"Names/EmbeddedFiles"}},
    };
    FixtureFolder folder;
    MiniPdf pdf = documentWithEntries();
    // The second argument is added to the trailer. Without it the information dictionary would be
    // an object that nothing refers to, and "trailer/Info" would be missing from the start.
    const auto in = pdf.write(folder.file("entries.pdf"), "/Info " + std::to_string(kInfoNum) + " 0 R");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        const auto out = optimizeFile(in, folder.file("out.pdf"), c.flag);
        EXPECT_TRUE(qpdfCheck(out));
        inspect(out, [&](fz_context* ctx, pdf_document* doc) {
            for (const std::string& path : all) {
                const bool expectGone = std::find(c.gone.begin(), c.gone.end(), path) != c.gone.end();
                EXPECT_EQ(hasPath(ctx, doc, path), !expectGone) << path;
            }
        });
    }
}

// Without its file a file attachment annotation is broken (readers report its missing /FS
// entry): it goes with the attached files, its pop-up with it; other annotations stay.
TEST(OptimizeRun, AttachmentsGoWithTheirAnnotations)
{
    FixtureFolder folder;
    MiniPdf pdf;
    // The text serves as a marker: the last lines of the test search the expanded output for it.
    // The file name notes.txt is a second marker, for the annotation and its file specification.
    const int file = pdf.addStream("/Type /EmbeddedFile", "attached text");
    // The attachment names its pop-up and the pop-up names its parent, so one number has to be
    // reserved first.
    const int attachment = pdf.reserve();
    const int popup = pdf.add("<< /Type /Annot /Subtype /Popup /Rect [100 500 300 600] /Parent " +
                              std::to_string(attachment) + " 0 R >>");
    pdf.set(attachment, "<< /Type /Annot /Subtype /FileAttachment /Rect [72 700 92 720] /Name /PushPin"
                        " /Contents (notes.txt) /Popup " + std::to_string(popup) + " 0 R /FS << /Type /Filespec"
                        " /F (notes.txt) /EF << /F " + std::to_string(file) + " 0 R >> >> >>");
    const int note = pdf.add("<< /Type /Annot /Subtype /Square /Rect [200 200 300 300] /C [1 0 0] >>");
    // All three annotations are listed on the page. The run has to drop the attachment and its
    // pop-up and close the gap, which leaves an array of length 1 that holds the square.
    pdf.addPage("BT /F1 24 Tf 72 650 Td (Attached) Tj ET",
                "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>", 612, 792,
                "/Annots [" + std::to_string(attachment) + " 0 R " + std::to_string(popup) + " 0 R " +
                    std::to_string(note) + " 0 R]");
    const auto in = pdf.write(folder.file("attached.pdf"));
    const auto out = optimizeFile(in, folder.file("out.pdf"), OPT_RM_ATTACHMENTS);
    EXPECT_TRUE(qpdfCheck(out));
    inspect(out, [&](fz_context* ctx, pdf_document* doc) {
        pdf_obj* annots = pdf_dict_get(ctx, pageDict(ctx, doc, 0), PDF_NAME(Annots));
        ASSERT_EQ(pdf_array_len(ctx, annots), 1);
        EXPECT_TRUE(pdf_name_eq(ctx, pdf_dict_get(ctx, pdf_array_get(ctx, annots, 0), PDF_NAME(Subtype)),
                                PDF_NAME(Square)));
    });
    // At 36 dpi the 612 by 792 page becomes a 306 by 396 picture, enough for poppler to go through
    // the page and its annotations. The output has to be empty because a broken annotation would
    // be reported there, even with exit code 0.
    const ToolResult shown = runTool({"pdftoppm", "-r", "36", "-png", out.string(), folder.file("page").string()});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(shown.output, "");
    // Nothing of the file is left, reachable or not.
    const auto expanded = folder.file("out.qdf");
    // QDF mode writes streams uncompressed, and disabling object streams keeps dictionaries out of
    // compressed containers. A plain byte search would otherwise miss a marker that sits in
    // compressed data.
    ASSERT_EQ(runTool({"qpdf", "--qdf", "--object-streams=disable", out.string(), expanded.string()}).exitCode, 0);
    std::ifstream read(expanded, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("attached text"), std::string::npos);
    EXPECT_EQ(bytes.find("notes.txt"), std::string::npos);
}

// A tagged page: marked text, a form XObject with marked content of its own, a link and a text
// field, all in the structure tree; an outline item names an element (/SE), another a
// structure destination (/SD). Each element carries text of its own, so that a structure object
// left in the file, reachable or not, shows in qpdf's listing of every object.
MiniPdf taggedDocument()
{
    MiniPdf pdf;
    // Structure elements refer to their parent, their children, the page and the annotations, and
    // several of those refer back, so the numbers are taken first and the bodies set further down.
    // The declarators are evaluated from left to right, so the tree is object 3 and the document
    // element object 4.
    const int tree = pdf.reserve(), document = pdf.reserve(), para = pdf.reserve(), figure = pdf.reserve();
    const int linkElement = pdf.reserve(), formElement = pdf.reserve(), parentKids = pdf.reserve();
    const auto ref = [](int num) { return std::to_string(num) + " 0 R"; };
    const int layer = pdf.add("<< /Type /OCG /Name (Layer) >>");
    // The form has marked content of its own, and its /MCID 0 is independent of the /MCID 0 on the
    // page. /StructParents 2 is its key in the parent tree. The words drawn here are what the test
    // looks for to prove that text inside forms survives.
    const int form = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /StructParents 2"
                                   " /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>",
                                   "/Span << /MCID 0 >> BDC BT /F1 12 Tf 72 600 Td (Form words) Tj ET EMC");
    // /StructParent in the singular, with key 1: an annotation belongs to one element as a whole,
    // whereas pages and forms use /StructParents for a list of elements.
    const int link = pdf.add("<< /Type /Annot /Subtype /Link /Rect [72 690 200 720] /Border [0 0 0]"
                             " /A << /S /URI /URI (https://example.org/) >> /StructParent 1 >>");
    const int widget = pdf.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Field words)"
                               " /Rect [72 500 300 520] /DA (/Helv 10 Tf 0 g) /StructParent 3 >>");
    // The content has two kinds of marked content: /P with an MCID belongs to the tags, while /OC
    // /L puts the form on a layer. Discarding the tags must leave the second kind and its
    // /Properties entry alone.
    const int page = pdf.addPage("/P << /MCID 0 >> BDC BT /F1 24 Tf 72 700 Td (Tagged words) Tj ET EMC"
                                 " /OC /L BDC /Fm Do EMC",
                                 "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>"
                                 " /XObject << /Fm " + ref(form) + " >> /Properties << /L " + ref(layer) + " >> >>",
                                 612, 792, "/StructParents 0 /Tabs /S /Annots [" + ref(link) + " " + ref(widget) + "]");
    // The parent tree reaches its numbers through a /Kids node, so it has a level that removal
    // must pass through. Keys 0 to 3 are taken by the page, the link, the form and the field,
    // hence the next free key 4. The role map, class map and ID tree give the test further keys
    // that have to disappear.
    pdf.set(tree, "<< /Type /StructTreeRoot /K " + ref(document) + " /ParentTree << /Kids [" + ref(parentKids) +
                      "] >> /ParentTreeNextKey 4 /RoleMap << /Heading /H1 >>"
                      " /ClassMap << /Boxed << /O /Layout /Placement /Block >> >>"
                      " /IDTree << /Names [(paragraph-id) " + ref(para) + "] >> >>");
    pdf.set(document, "<< /Type /StructElem /S /Document /P " + ref(tree) + " /K [" + ref(para) + " " + ref(figure) +
                          " " + ref(linkElement) + " " + ref(formElement) + "] >>");
    pdf.set(para, "<< /Type /StructElem /S /P /P " + ref(document) + " /Pg " + ref(page) +
                      " /ID (paragraph-id) /T (Paragraph title) /C /Boxed /K 0 >>");
    // /Stm says that MCID 0 is to be looked up in the form; without it the number would mean the
    // marked text of the page.
    pdf.set(figure, "<< /Type /StructElem /S /Figure /P " + ref(document) + " /Pg " + ref(page) +
                        " /Alt (Figure description) /K << /Type /MCR /Stm " + ref(form) + " /MCID 0 >> >>");
    // Refers to the annotation as a whole through an object reference. Link and widget are thus
    // reachable from the tree as well as from the page, and dropping the tree must not take them
    // along.
    pdf.set(linkElement, "<< /Type /StructElem /S /Link /P " + ref(document) + " /T (Link title)"
                             " /K << /Type /OBJR /Obj " + ref(link) + " /Pg " + ref(page) + " >> >>");
    pdf.set(formElement, "<< /Type /StructElem /S /Form /P " + ref(document) + " /T (Form title)"
                             " /K << /Type /OBJR /Obj " + ref(widget) + " >> >>");
    // The shape of a value follows its owner. Keys 0 and 2 belong to content streams and hold
    // arrays indexed by MCID, so key 0 at index 0 is the paragraph; keys 1 and 3 belong to
    // annotations and hold the element itself. /Limits has to match the lowest and highest key.
    pdf.set(parentKids, "<< /Limits [0 3] /Nums [0 [" + ref(para) + "] 1 " + ref(linkElement) + " 2 [" + ref(figure) +
                            "] 3 " + ref(formElement) + "] >>");
    const int outlines = pdf.reserve(), first = pdf.reserve(), second = pdf.reserve();
    pdf.set(outlines, "<< /Type /Outlines /First " + ref(first) + " /Last " + ref(second) + " /Count 2 >>");
    // Carries an ordinary /Dest beside /SE. The item has to survive with its destination and lose
    // just the structure key.
    pdf.set(first, "<< /Title (Words) /Parent " + ref(outlines) + " /Next " + ref(second) + " /Dest [" + ref(page) +
                       " /Fit] /SE " + ref(para) + " >>");
    // The same for an action: /SD names an element, /D the page. The test later finds
    // Outlines/Last/A/D and no trace of /SD.
    pdf.set(second, "<< /Title (Picture) /Parent " + ref(outlines) + " /Prev " + ref(first) + " /A << /S /GoTo /D [" +
                        ref(page) + " /XYZ 0 600 0] /SD [" + ref(figure) + " /XYZ 0 600 0] >> >>");
    const int metadata = pdf.addStream("/Type /Metadata /Subtype /XML",
                                       "<x:xmpmeta xmlns:x='adobe:ns:meta/'><pdfuaid:part>1</pdfuaid:part></x:xmpmeta>");
    // Beside the tag entries this catalog holds things that are easily taken for part of them:
    // language, page labels, named destinations, form fields, layers and metadata. The test checks
    // that they stay.
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot " + ref(tree) + " /MarkInfo << /Marked true >>"
                   " /Lang (en-GB) /PageLabels << /Nums [0 << /S /r >>] >> /Outlines " + ref(outlines) +
                   " /Names << /Dests << /Names [(top) [" + ref(page) + " /Fit]] >> >>"
                   " /AcroForm << /Fields [" + ref(widget) + "] /DA (/Helv 10 Tf 0 g) >>"
                   " /OCProperties << /OCGs [" + ref(layer) + "] /D << /Order [" + ref(layer) + "] >> >>"
                   " /Metadata " + ref(metadata) + " >>");
    return pdf;
}

// Discarding the tags takes the whole structure tree out of the file, with every key that points
// into it; everything else the document holds stays, and so does its text.
TEST(OptimizeRun, DiscardedTagsLeaveNothingOfTheStructure)
{
    FixtureFolder folder;
    const auto in = taggedDocument().write(folder.file("tagged.pdf"));
    // The text of the source is the yardstick: whatever pdftotext reads from the optimised file
    // has to equal it character for character.
    const std::string text = runTool({"pdftotext", in.string(), "-"}).output;
    // Makes sure the comparison means something. If pdftotext failed or skipped the form, two
    // empty or shortened texts could agree and the test would pass for the wrong reason.
    ASSERT_NE(text.find("Form words"), std::string::npos);
    // The second round adds the clean-up of empty objects, since removing the tree could leave
    // hollow dictionaries for it to act on. The cast gives both elements the same type, which a
    // braced list in a range-based loop requires.
    for (const uint32_t flag : {uint32_t(OPT_RM_LABELS_AND_TAGS), OPT_RM_LABELS_AND_TAGS | OPT_RM_EMPTY_OBJECTS}) {
        SCOPED_TRACE(flag);
        const auto out = optimizeFile(in, folder.file("out.pdf"), flag);
        EXPECT_TRUE(qpdfCheck(out));
        EXPECT_EQ(runTool({"pdftotext", out.string(), "-"}).output, text);
        // The blanks follow pdfinfo's column layout. With other spacing the search would find
        // nothing and pass whatever the file says.
        EXPECT_EQ(runTool({"pdfinfo", out.string()}).output.find("Tagged:          yes"), std::string::npos);
        EXPECT_EQ(runTool({"pdfinfo", "-meta", out.string()}).output.find("pdfuaid"), std::string::npos);
        // qpdf lists every object the file holds, referenced or not.
        const std::string objects = qpdfJson(out);
        // Keys are searched together with their quotes, so "/SE" does not match a longer key that
        // begins with it and "/StructParent" is told apart from "/StructParents". The plain
        // phrases are the IDs, titles and descriptions that the elements carried.
        for (const char* gone : {"\"/StructTreeRoot\"", "\"/StructElem\"", "\"/MarkInfo\"", "\"/ParentTree\"",
                                 "\"/RoleMap\"", "\"/ClassMap\"", "\"/IDTree\"", "\"/MCR\"", "\"/OBJR\"",
                                 "\"/StructParent\"", "\"/StructParents\"", "\"/SE\"", "\"/SD\"", "paragraph-id",
                                 "Paragraph title", "Figure description", "Link title", "Form title"})
            EXPECT_EQ(objects.find(gone), std::string::npos) << gone;
        inspect(out, [&](fz_context* ctx, pdf_document* doc) {
            for (const char* kept : {"PageLabels", "Lang", "Metadata", "Names/Dests", "OCProperties/OCGs",
                                     "Outlines/First/Dest", "Outlines/Last/A/D"})
                EXPECT_TRUE(hasPath(ctx, doc, kept)) << kept;
            // pdf_dict_getp takes a path separated by slashes. A length of 1 means that the text
            // field is still registered with the form, not just drawn on the page.
            EXPECT_EQ(pdf_array_len(ctx, pdf_dict_getp(ctx, catalog(ctx, doc), "AcroForm/Fields")), 1);
            pdf_obj* page = pageDict(ctx, doc, 0);
            pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
            // Link first, widget second, in the order of the source. The ASSERT protects the
            // indexed access to the link below.
            ASSERT_EQ(pdf_array_len(ctx, annots), 2);
            EXPECT_STREQ(pdf_to_text_string(ctx, pdf_dict_getp(ctx, pdf_array_get(ctx, annots, 0), "A/URI")),
                         "https://example.org/");
            EXPECT_TRUE(pdf_is_stream(ctx, pdf_dict_getp(ctx, page, "Resources/XObject/Fm")));
        });
    }
}

// A file without tags is no PDF/UA file: discarding the tags takes the claim out of the XMP
// packet, however the packet states it, and leaves the rest of the packet byte for byte. The
// packet is compressed, but for a PDF/A file's, which stays plain text; one that claims nothing
// is not rewritten.
TEST(OptimizeRun, DiscardedTagsTakeThePdfUAClaimWithThem)
{
    // Head, descriptions and tail are separate strings so that each case can be written as a sum
    // of parts, and the expected packet as the same sum without the claim. Since the comparison is
    // by bytes, line breaks and quotes in these parts matter.
    const std::string head = "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                             "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                             "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n";
    const std::string tail = "</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    const std::string dc = "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                           " <dc:format>application/pdf</dc:format>\n</rdf:Description>\n";
    const std::string pdfa = "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
                             " <pdfaid:part>2</pdfaid:part><pdfaid:conformance>A</pdfaid:conformance>\n"
                             "</rdf:Description>\n";
    // One way of stating the claim, or of not stating it, with what the engine makes of the source
    // and what the packet must be afterwards.
    struct Case {
        const char* name;
        std::string packet;
        std::string lean;  // the packet after the run
        bool pdfUA;  // the engine takes the source for PDF/UA
        bool compressed;
    };
    // Where the claim stands alone, its whole description goes; where it has neighbours, just the
    // property and its namespace declaration go and the rest keeps its line breaks. In the third
    // case the claim is an attribute under the prefix `ua`, so it has to be found by its namespace
    // and not by the usual prefix. The engine does not class that source or the PDF/A one as
    // PDF/UA, and still the claim has to disappear from both.
    const std::vector<Case> cases = {
        {"the claim in a description of its own", head + dc +
             "<rdf:Description rdf:about=\"\"\n    xmlns:pdfuaid=\"http://www.aiim.org/pdfua/ns/id/\">\n"
             "  <pdfuaid:part>1</pdfuaid:part>\n</rdf:Description>\n" + tail,
         head + dc + tail, true, true},
        {"the claim beside other properties, as the PDF/UA conversion writes it", head +
             "<rdf:Description rdf:about=\"\"\n xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
             " xmlns:pdfuaid=\"http://www.aiim.org/pdfua/ns/id/\">\n<pdfuaid:part>1</pdfuaid:part>\n"
             "<dc:format>application/pdf</dc:format>\n</rdf:Description>\n" + tail,
         head + "<rdf:Description rdf:about=\"\"\n xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
             "<dc:format>application/pdf</dc:format>\n</rdf:Description>\n" + tail, true, true},
        {"the claim as an attribute, under a prefix of the packet's own", head + dc +
             "<rdf:Description rdf:about='' xmlns:ua='http://www.aiim.org/pdfua/ns/id/' ua:part='1'/>\n" + tail,
         head + dc + tail, false, true},
        {"a claim beside PDF/A's", head +
             "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\""
             " xmlns:pdfuaid=\"http://www.aiim.org/pdfua/ns/id/\">\n"
             " <pdfaid:part>2</pdfaid:part><pdfaid:conformance>A</pdfaid:conformance>\n"
             " <pdfuaid:part>1</pdfuaid:part>\n</rdf:Description>\n" + tail,
         head + pdfa + tail, false, false},
        {"a packet that claims nothing of PDF/UA", head + pdfa + dc + tail, head + pdfa + dc + tail, false, false},
    };
    FixtureFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MiniPdf pdf;
        // The smallest structure that makes the document a tagged one: a root with a single
        // paragraph element for the marked text of the page.
        const int tree = pdf.reserve(), element = pdf.reserve();
        const int page = pdf.addPage("/P << /MCID 0 >> BDC BT /F1 24 Tf 72 700 Td (Tagged) Tj ET EMC",
                                     "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>",
                                     612, 792, "/StructParents 0");
        pdf.set(tree, "<< /Type /StructTreeRoot /K " + std::to_string(element) + " 0 R >>");
        pdf.set(element, "<< /Type /StructElem /S /P /P " + std::to_string(tree) + " 0 R /Pg " + std::to_string(page) +
                             " 0 R /K 0 >>");
        // The packet goes in without a filter, and the flag used below does not include the bit
        // that Flate-codes plain streams. A FlateDecode filter in the result therefore comes from
        // the rewriting of the packet itself.
        const int metadata = pdf.addStream("/Type /Metadata /Subtype /XML", c.packet);
        pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot " + std::to_string(tree) +
                       " 0 R /MarkInfo << /Marked true >> /Metadata " + std::to_string(metadata) + " 0 R >>");
        const auto in = pdf.write(folder.file("claimed.pdf"));
        // Checks the fixture before the run. 4 is the format value that this test takes for
        // PDF/UA; if the engine did not recognise the source as the case says, the check after the
        // run would prove nothing.
        inspect(in, [&](fz_context*, pdf_document* doc) { EXPECT_EQ(VTQPDFDescern(doc).GetType().format == 4, c.pdfUA); });

        const auto out = optimizeFile(in, folder.file("out.pdf"), OPT_RM_LABELS_AND_TAGS);
        EXPECT_TRUE(qpdfCheck(out));
        // pdfinfo prints the decoded packet and ends it with a line break of its own, which
        // accounts for the added "\n". Otherwise the packet has to match to the byte.
        EXPECT_EQ(runTool({"pdfinfo", "-meta", out.string()}).output, c.lean + "\n");
        inspect(out, [&](fz_context* ctx, pdf_document* doc) {
            // No case may come out as PDF/UA, including those that were not taken for it before.
            EXPECT_NE(VTQPDFDescern(doc).GetType().format, 4);
            EXPECT_FALSE(hasPath(ctx, doc, "MarkInfo"));
            pdf_obj* stream = pdf_dict_get(ctx, catalog(ctx, doc), PDF_NAME(Metadata));
            EXPECT_EQ(pdf_name_eq(ctx, pdf_dict_get(ctx, stream, PDF_NAME(Filter)), PDF_NAME(FlateDecode)), c.compressed);
        });
    }
}

// The run works on a copy: the open document keeps what the optimised file lost, and an
// ordinary save afterwards writes all of it.
TEST(OptimizeRun, OpenDocumentIsUntouchedAndSavesInFull)
{
    FixtureFolder folder;
    MiniPdf pdf = documentWithEntries();
    const auto in = pdf.write(folder.file("entries.pdf"), "/Info " + std::to_string(kInfoNum) + " 0 R");
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(in.c_str(), nullptr), 0);
    OPT_OPTIMIZE options;
    // The value 0x0A7A00FF is what a document without settings of its own reports as its flag, as
    // ProgressAndDefaultOptions checks. The bits named after it make sure that the information
    // dictionary, metadata, attachments and scripts go in this run.
    options.flag = 0x0A7A00FF | OPT_RM_DOC_INFO | OPT_RM_METADATA | OPT_RM_ATTACHMENTS | OPT_RM_JAVASCRIPT;
    ASSERT_TRUE(document.SetOptimizeOptions(options));
    const auto optimized = folder.file("optimized.pdf");
    ASSERT_TRUE(document.OptimizeSaveAsCopy(optimized.c_str(), 0));
    EXPECT_TRUE(qpdfCheck(optimized));
    // Shows first that the run did remove things. Without that, finding the entries in the open
    // document would say nothing about the copy.
    inspect(optimized, [&](fz_context* ctx, pdf_document* doc) {
        EXPECT_FALSE(hasPath(ctx, doc, "Outlines"));
        EXPECT_FALSE(hasPath(ctx, doc, "Metadata"));
    });

    fz_context* ctx = vtq::ctx();
    // Looks into the MuPDF document that the VTQPDFDocument object holds, not into a file, so a
    // run that edited it in place would show here.
    pdf_obj* root = catalog(ctx, document.GetDocument());
    EXPECT_TRUE(pdf_dict_get(ctx, root, PDF_NAME(Outlines)));
    EXPECT_TRUE(pdf_dict_get(ctx, root, PDF_NAME(Metadata)));
    const auto saved = folder.file("saved.pdf");
    // A full save writes the document from memory. The paths checked afterwards are those whose
    // entries the optimised file lost, so damage to the open document that the two checks above
    // miss would show in this file.
    ASSERT_TRUE(document.SaveAsCopy(saved.c_str(), VTQPDFDocumentSaveFull, 0));
    inspect(saved, [&](fz_context* ctx, pdf_document* doc) {
        for (const char* path : {"Outlines/First", "Metadata", "trailer/Info", "Names/EmbeddedFiles", "Names/JavaScript"})
            EXPECT_TRUE(hasPath(ctx, doc, path)) << path;
    });
}

// A cancelled run writes nothing, reports failure and leaves the target as it was.
TEST(OptimizeRun, CancelledRunWritesNothing)
{
    FixtureFolder folder;
    const auto in = folder.makePdf("three.pdf", 3);
    // The target already exists and has recognisable content. A run that opened it for writing
    // before noticing the cancellation would leave it empty.
    folder.writeFile("target.pdf", "the user's file");
    // Counts the entries of the fixture folder. A temporary file that the run writes beside its
    // target and leaves behind would raise the count.
    auto countFiles = [&] {
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
            ++files;
        return files;
    };
    const std::size_t before = countFiles();
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(in.c_str(), nullptr), 0);
    OPT_OPTIMIZE options;
    // The request is set before the run starts, so this covers a run that finds itself cancelled
    // from the beginning, not one that is stopped halfway.
    options.canceled = true;
    ASSERT_TRUE(document.SetOptimizeOptions(options));
    EXPECT_FALSE(document.OptimizeSaveAsCopy(folder.file("target.pdf").c_str(), 0));
    EXPECT_EQ(folder.readFile("target.pdf"), "the user's file");
    EXPECT_EQ(countFiles(), before);  // no temporary left behind

    // Without a document or target nothing is tried.
    VTQPDFDocument empty;
    EXPECT_FALSE(empty.OptimizeSaveAsCopy(folder.file("x.pdf").c_str(), 0));
    EXPECT_FALSE(empty.GetOptimizeOptions(options));
    // The cast chooses the overload: OptimizeSaveAsCopy also takes a pointer to a write record,
    // and a bare nullptr would fit both.
    EXPECT_FALSE(document.OptimizeSaveAsCopy(static_cast<const char*>(nullptr), 0));
}

// Progress is reported for every page, and the defaults of a document are the record's.
TEST(OptimizeRun, ProgressAndDefaultOptions)
{
    FixtureFolder folder;
    const auto in = folder.makePdf("three.pdf", 3);
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(in.c_str(), nullptr), 0);
    OPT_OPTIMIZE options;
    // Set to 0 so that the expected value below can only come from GetOptimizeOptions and not from
    // the constructor of the record.
    options.flag = 0;
    ASSERT_TRUE(document.GetOptimizeOptions(options));
    EXPECT_EQ(options.flag, 0x0A7A00FFu);
    EXPECT_EQ(options.mon_image_opt.compress_type, 3);

    // The progress callback is a lambda without captures and can reach nothing but statics. Being
    // static, the vector keeps its content when the test is repeated in one process, so it is
    // cleared first.
    static std::vector<int> seen;
    seen.clear();
    // The pages are reported by index, 0 to 2 for three pages, and in order. The return value 0
    // lets the run go on; AnnotationsByKind returns numbers above zero and its run completes too.
    options.progress = [](int page) {
        seen.push_back(page);
        return 0;
    };
    ASSERT_TRUE(document.SetOptimizeOptions(options));
    const auto out = folder.file("out.pdf");
    ASSERT_TRUE(document.OptimizeSaveAsCopy(out.c_str(), 0));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(qpdfCheck(out));
    // renderPage counts from 1, unlike the indexes reported above. The narrow limit of 0.1 leaves
    // no room for visible change.
    for (int page = 1; page <= 3; ++page)
        EXPECT_LT(meanDifference(renderPage(in, page, 36), renderPage(out, page, 36)), 0.1) << page;
    EXPECT_LE(std::filesystem::file_size(out), std::filesystem::file_size(in));
    // The output holds object streams and one cross-reference stream.
    const std::string json = qpdfJson(out);
    // Object streams show that the file was written anew in the compact form. This test loads the
    // fixture without the padding, so the size check above compares with the real source.
    EXPECT_NE(json.find("/ObjStm"), std::string::npos);
}

// Invalid outline items go; valid ones, items with children and a looping outline stay intact.
TEST(OptimizeRun, InvalidBookmarksAreUnlinked)
{
    FixtureFolder folder;
    MiniPdf pdf;
    const int page = pdf.addPage("", "<< >>");  // 3, 4
    // The page takes numbers 3 and 4, its content and its dictionary, so the following add calls
    // give 5 to 9 in this order. The bodies below write these numbers out; an object added in
    // between would shift them and break the links.
    const int outlines = 5, a = 6, b = 7, c = 8, d = 9;
    pdf.add("<< /Type /Outlines /First 6 0 R /Last 9 0 R /Count 4 >>");
    // Has neither a destination nor an action, so it leads nowhere and has to go, although its
    // links are sound.
    pdf.add("<< /Title (no destination) /Parent 5 0 R /Next 7 0 R >>");
    pdf.add("<< /Title (to the page) /Parent 5 0 R /Prev 6 0 R /Next 8 0 R /Dest [" + std::to_string(page) +
            " 0 R /Fit] >>");
    pdf.add("<< /Title (web) /Parent 5 0 R /Prev 7 0 R /Next 9 0 R /A << /S /URI /URI (https://example.org) >> >>");
    // Here 99 is a page index and not a reference. The document has one page, so the target cannot
    // exist. As the last item it also tests that the root's /Last is moved.
    pdf.add("<< /Title (to a page that is gone) /Parent 5 0 R /Prev 8 0 R /A << /S /GoTo /D [99 /Fit] >> >>");
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >>");
    const auto in = pdf.write(folder.file("outline.pdf"));
    // Of the chain 6, 7, 8, 9 the first and the last item are invalid. Afterwards the root has to
    // say /First 7, /Last 8 and /Count 2, the new first item must have no /Prev and the new last
    // one no /Next.
    const auto out = optimizeFile(in, folder.file("out.pdf"), OPT_RM_INVALID_BOOKMARK);
    EXPECT_TRUE(qpdfCheck(out));
    inspect(out, [&](fz_context* ctx, pdf_document* doc) {
        pdf_obj* root = pdf_dict_get(ctx, catalog(ctx, doc), PDF_NAME(Outlines));
        EXPECT_EQ(pdf_to_num(ctx, pdf_dict_get(ctx, root, PDF_NAME(First))), b);
        EXPECT_EQ(pdf_to_num(ctx, pdf_dict_get(ctx, root, PDF_NAME(Last))), c);
        EXPECT_EQ(pdf_dict_get_int(ctx, root, PDF_NAME(Count)), 2);
        pdf_obj* second = pdf_dict_get(ctx, root, PDF_NAME(First));
        EXPECT_FALSE(pdf_dict_get(ctx, second, PDF_NAME(Prev)));
        EXPECT_EQ(pdf_to_num(ctx, pdf_dict_get(ctx, second, PDF_NAME(Next))), c);
        EXPECT_FALSE(pdf_dict_get(ctx, pdf_dict_get(ctx, second, PDF_NAME(Next)), PDF_NAME(Next)));
    });
    (void)outlines;
    (void)a;
    (void)d;

    // An outline whose last item points back to the first: the walk ends, nothing valid is lost.
    MiniPdf loop;
    const int p2 = loop.addPage("", "<< >>");
    loop.add("<< /Type /Outlines /First 6 0 R /Last 7 0 R /Count 2 >>");
    loop.add("<< /Title (one) /Parent 5 0 R /Next 7 0 R /Dest [" + std::to_string(p2) + " 0 R /Fit] >>");
    // Both items are valid and the second names the first as its next, so following /Next alone
    // would go round for ever. The run has to remember where it has been and still leave /First
    // and /Count as they were.
    loop.add("<< /Title (two) /Parent 5 0 R /Prev 6 0 R /Next 6 0 R /Dest [" + std::to_string(p2) + " 0 R /Fit] >>");
    loop.set(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >>");
    const auto loopOut = optimizeFile(loop.write(folder.file("loop.pdf")), folder.file("loop-out.pdf"),
                                      OPT_RM_INVALID_BOOKMARK);
    inspect(loopOut, [&](fz_context* ctx, pdf_document* doc) {
        pdf_obj* root = pdf_dict_get(ctx, catalog(ctx, doc), PDF_NAME(Outlines));
        EXPECT_EQ(pdf_to_num(ctx, pdf_dict_get(ctx, root, PDF_NAME(First))), 6);
        EXPECT_EQ(pdf_dict_get_int(ctx, root, PDF_NAME(Count)), 2);
    });
}

namespace {

// A page with one annotation of each kind the options tell apart.
MiniPdf annotationPage()
{
    MiniPdf pdf;
    const int annots = 5;
    // The annotation array is named here before it exists. That works because the page takes 3 and
    // 4, which makes the next object number 5.
    const int page = pdf.addPage("", "<< >>", 612, 792, "/Annots 5 0 R");  // 3, 4
    // Seven annotations follow in exactly this order. The tests name them by the numbers 6 to 12,
    // so a new kind belongs at the end, with its number added here.
    pdf.add("[6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R]");  // 5
    pdf.add("<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Dest [" + std::to_string(page) + " 0 R /Fit] >>");  // 6
    // Object 99 does not exist, which makes this the invalid link; the link before it differs only
    // in that its page is real.
    pdf.add("<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /Dest [99 0 R /Fit] >>");  // 7 leads nowhere
    pdf.add("<< /Type /Annot /Subtype /Text /Rect [20 20 40 40] /Contents (note) >>");  // 8
    // The submit action sits in /A, while the next button has its reset under /AA as a mouse-down
    // action. The two places are handled differently when bits are combined, as
    // FormActionsAndScripts shows.
    pdf.add("<< /Type /Annot /Subtype /Widget /FT /Btn /T (send) /Rect [50 50 90 70]"
            " /A << /S /SubmitForm /F << /FS /URL /F (https://example.org) >> >> >>");  // 9
    pdf.add("<< /Type /Annot /Subtype /Widget /FT /Btn /T (press) /Rect [50 80 90 100]"
            " /AA << /D << /S /ResetForm >> >> >>");  // 10
    pdf.add("<< /Type /Annot /Subtype /Sound /Rect [100 100 120 120] >>");  // 11
    // Three scripts and one hide action share the same dictionary. Removing scripts has to look at
    // the type of each action: /K, /F and /Fo run JavaScript, but /Bl does not and has to stay.
    pdf.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [50 110 150 130]"
            " /AA << /K << /S /JavaScript /JS (1) >> /F << /S /JavaScript /JS (2) >>"
            " /Fo << /S /JavaScript /JS (3) >> /Bl << /S /Hide /T (name) >> >> >>");  // 12
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [9 0 R 10 0 R 12 0 R] >> >>");
    (void)annots;
    return pdf;
}

// Gives the object numbers in the order of the array. MuPDF reports length 0 for an array that is
// missing, so a page that lost its /Annots entry and one with an empty array both give an empty
// list.
std::vector<int> annotNumbers(fz_context* ctx, pdf_document* doc)
{
    std::vector<int> nums;
    pdf_obj* annots = pdf_dict_get(ctx, pageDict(ctx, doc, 0), PDF_NAME(Annots));
    for (int i = 0; i < pdf_array_len(ctx, annots); ++i)
        nums.push_back(pdf_to_num(ctx, pdf_array_get(ctx, annots, i)));
    return nums;
}

}  // namespace

TEST(OptimizeRun, AnnotationsByKind)
{
    struct Case {
        uint32_t flag;
        std::vector<int> kept;
    };
    // The kinds overlap. OPT_RM_COMMENTS takes everything that is not a form field, links and the
    // sound (11) included, and leaves 9, 10 and 12; OPT_RM_FORM_FIELDS takes exactly those three.
    // The sound is also multimedia, so it goes under either bit, and both of the first two bits
    // together empty the page.
    const std::vector<Case> cases = {
        {0, {6, 7, 8, 9, 10, 11, 12}},
        {OPT_RM_INVALID_LINK, {6, 8, 9, 10, 11, 12}},
        {OPT_RM_COMMENTS, {9, 10, 12}},
        {OPT_RM_FORM_FIELDS, {6, 7, 8, 11}},
        {OPT_RM_COMMENTS | OPT_RM_FORM_FIELDS, {}},
        {OPT_RM_MULTIMEDIA, {6, 7, 8, 9, 10, 12}},
        {OPT_RM_FORM_FIELDS | OPT_RM_MULTIMEDIA, {6, 7, 8}},
    };
    FixtureFolder folder;
    const auto in = annotationPage().write(folder.file("annots.pdf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        const auto out = optimizeFile(in, folder.file("out.pdf"), c.flag);
        EXPECT_TRUE(qpdfCheck(out));
        inspect(out, [&](fz_context* ctx, pdf_document* doc) { EXPECT_EQ(annotNumbers(ctx, doc), c.kept); });
    }

    // Every removed annotation is reported, and the page once more.
    static int reports = 0;
    // Reset because the counter is static, which the callback without captures needs, and keeps
    // its value over repeated runs of the test.
    reports = 0;
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(in.c_str(), nullptr), 0);
    OPT_OPTIMIZE options;
    options.flag = OPT_RM_COMMENTS | OPT_RM_FORM_FIELDS;
    // Counts the calls and returns the count. The value is above zero from the first call on and
    // the save still has to succeed, so a non-zero result does not stop the run.
    options.progress = [](int) { return ++reports; };
    ASSERT_TRUE(document.SetOptimizeOptions(options));
    ASSERT_TRUE(document.OptimizeSaveAsCopy(folder.file("none.pdf").c_str(), 0));
    // Both bits together remove all seven annotations of the page, one report each, and the single
    // page adds one more.
    EXPECT_EQ(reports, 7 + 1);
}

TEST(OptimizeRun, FormActionsAndScripts)
{
    FixtureFolder folder;
    const auto in = annotationPage().write(folder.file("annots.pdf"));
    struct Case {
        uint32_t flag;
        // True means that the action is still there after the run: the /A of button 9, the /AA of
        // button 10, the scripts /K and /Fo of text field 12, and its /Bl action.
        bool submitA, pressAA, keystroke, blur;
    };
    const std::vector<Case> cases = {
        {0, true, true, true, true},
        {OPT_RM_FORM_ACTIONS, false, false, true, true},
        // Among widgets only (bit 8), the mouse-down reset stays.
        {OPT_RM_FORM_ACTIONS | OPT_RM_COMMENTS, false, true, true, true},
        {OPT_RM_JAVASCRIPT, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        const auto out = optimizeFile(in, folder.file("out.pdf"), c.flag);
        inspect(out, [&](fz_context* ctx, pdf_document* doc) {
            // The widgets are loaded by object number, which relies on the run not renumbering.
            // pdf_load_object gives a reference of one's own, so each object is dropped, and only
            // after the last look at values borrowed from it.
            pdf_obj* send = pdf_load_object(ctx, doc, 9);
            EXPECT_EQ(pdf_dict_get(ctx, send, PDF_NAME(A)) != nullptr, c.submitA);
            pdf_drop_obj(ctx, send);
            pdf_obj* press = pdf_load_object(ctx, doc, 10);
            // Asks for the whole /AA dictionary: the reset was its single entry, so the emptied
            // dictionary is expected to go with it.
            EXPECT_EQ(pdf_dict_get(ctx, press, PDF_NAME(AA)) != nullptr, c.pressAA);
            pdf_obj* field = pdf_load_object(ctx, doc, 12);
            pdf_obj* aa = pdf_dict_get(ctx, field, PDF_NAME(AA));
            // /K and /Fo both hold scripts and share one expectation. /Bl is checked apart because
            // it sits in the same dictionary and must outlive them.
            EXPECT_EQ(pdf_dict_gets(ctx, aa, "K") != nullptr, c.keystroke);
            EXPECT_EQ(pdf_dict_gets(ctx, aa, "Fo") != nullptr, c.keystroke);
            EXPECT_EQ(pdf_dict_gets(ctx, aa, "Bl") != nullptr, c.blur);
            pdf_drop_obj(ctx, field);
            pdf_drop_obj(ctx, press);
        });
    }
}

namespace {

// One byte for each sample at 8 bits of grey, so 4 by 4 gives 16 bytes of mid grey. The cast makes
// the product a size_t before the multiplication. The result is a complete object body, ready for
// MiniPdf::add.
std::string imageBody(int width, int height)
{
    return MiniPdf::streamBody("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                                   std::to_string(height) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                               std::string(static_cast<size_t>(width) * height, '\x80'));
}

// Looks through inherited resources too, so it does not matter whether the dictionary is on the
// page or higher in the tree. Null passes through the nested calls, so a missing category gives
// false just as a missing name does. The page index starts at 0.
bool hasResource(fz_context* ctx, pdf_document* doc, int page, const char* category, const char* name)
{
    pdf_obj* res = pdf_dict_get_inheritable(ctx, pageDict(ctx, doc, page), PDF_NAME(Resources));
    return pdf_dict_gets(ctx, pdf_dict_gets(ctx, res, category), name) != nullptr;
}

}  // namespace

// Pictures and fonts that nothing draws leave the resources; what a later page draws from a
// shared dictionary stays.
TEST(OptimizeRun, UnusedPicturesAndFontsLeaveResources)
{
    FixtureFolder folder;
    MiniPdf pdf;
    const int im1 = pdf.add(imageBody(4, 4));  // 3
    const int im2 = pdf.add(imageBody(4, 4));  // 4
    const int f1 = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");  // 5
    const int f2 = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");  // 6
    const std::string refs = "/Im1 " + std::to_string(im1) + " 0 R /Im2 " + std::to_string(im2) + " 0 R";
    // Both pages refer to this one dictionary, so there is no separate result for page 1: what
    // page 2 draws has to be known before anything is taken out. F1 and F2 are references, while
    // F3 is written in place.
    const int shared = pdf.add("<< /XObject << " + refs + " >> /Font << /F1 " + std::to_string(f1) + " 0 R /F2 " +
                               std::to_string(f2) + " 0 R /F3 << /Type /Font /Subtype /Type1 /BaseFont /Symbol >> >> >>");
    // Page 1 draws nothing from the shared dictionary; page 2 draws Im1 and F1.
    pdf.addPage("0 0 1 rg 0 0 10 10 re f", std::to_string(shared) + " 0 R");
    pdf.addPage("q 100 0 0 100 0 0 cm /Im1 Do Q BT /F1 12 Tf 10 10 Td (x) Tj ET", std::to_string(shared) + " 0 R");
    const auto in = pdf.write(folder.file("resources.pdf"));
    const auto out = optimizeFile(in, folder.file("out.pdf"), kNothingRemoved);
    EXPECT_TRUE(qpdfCheck(out));
    inspect(out, [&](fz_context* ctx, pdf_document* doc) {
        // Both pages see the same entries because they share the dictionary. Im1 has to be there
        // for the first page too, although that page does not draw it.
        for (int page : {0, 1}) {
            EXPECT_TRUE(hasResource(ctx, doc, page, "XObject", "Im1"));
            EXPECT_FALSE(hasResource(ctx, doc, page, "XObject", "Im2"));
            EXPECT_TRUE(hasResource(ctx, doc, page, "Font", "F1"));
            EXPECT_FALSE(hasResource(ctx, doc, page, "Font", "F2"));
            EXPECT_TRUE(hasResource(ctx, doc, page, "Font", "F3"));  // a direct font stays
        }
    });
    // The second page is the one that draws from the dictionary, so this is where a picture or
    // font removed by mistake would show.
    const Raster before = renderPage(in, 2, 36), after = renderPage(out, 2, 36);
    EXPECT_LT(meanDifference(before, after), 0.5);

    // An image drawn only through a pattern is still in use.
    MiniPdf patterned;
    const int im = patterned.add(imageBody(4, 4));  // 3
    // The tile names object 5 as its resources, and object 5 lists the tile among its patterns.
    // The search for what is drawn has to follow the pattern to find Im1, and also has to stop
    // when it comes round to the same dictionary.
    const int tile = patterned.addStream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10]"
                                         " /XStep 10 /YStep 10 /Resources 5 0 R",
                                         "q 10 0 0 10 0 0 cm /Im1 Do Q");  // 4
    patterned.add("<< /XObject << /Im1 " + std::to_string(im) + " 0 R >> /Pattern << /P1 " + std::to_string(tile) +
                  " 0 R >> >>");  // 5
    patterned.addPage("/Pattern cs /P1 scn 0 0 100 100 re f", "5 0 R");
    const auto pin = patterned.write(folder.file("pattern.pdf"));
    const auto pout = optimizeFile(pin, folder.file("pattern-out.pdf"), kNothingRemoved);
    inspect(pout, [&](fz_context* ctx, pdf_document* doc) { EXPECT_TRUE(hasResource(ctx, doc, 0, "XObject", "Im1")); });
}

// Empty entries and objects nothing reaches go; positional arrays keep their entries; no page
// tree node is left with a kid that is gone.
TEST(OptimizeRun, EmptyAndUnreachableObjects)
{
    FixtureFolder folder;
    MiniPdf pdf;
    // An empty node of the page tree, given its number now and hooked into the tree further down,
    // because MiniPdf lists only real pages.
    const int empty = pdf.add("<< /Type /Pages /Kids [] /Count 0 /Parent 2 0 R >>");  // 3
    // Three things to clean away on one page: an empty /Font category, an empty /Annots array and
    // a reference to object 77, which does not exist.
    pdf.addPage("", "<< /Font << >> >>", 612, 792, "/Annots [] /Missing 77 0 R");  // 4, 5
    const int orphanData = pdf.add("<< /Unreached true >>");  // 6
    // /Nums alternates keys and values, so the empty dictionary is the value of key 0. If it were
    // dropped, key 1 would slide into its place and the pairs would be wrong; all four entries
    // have to stay.
    pdf.add("<< /Nums [0 << >> 1 << /S /D >>] >>");  // 7: page labels with an empty entry
    // Optional content with no groups, as TeX writes it: its default configuration is required.
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /PageLabels 7 0 R"
               " /OCProperties << /OCGs [] /D << /ON [] /OFF [] /Order [] >> >> >>");
    pdf.write(folder.file("empty.pdf"));
    {
        // Rewrite the page tree so the empty node is listed too (MiniPdf lists pages only).
        pdf_document* doc = openDocument(folder.file("empty.pdf"));
        fz_context* ctx = vtq::ctx();
        pdf_obj* rootKids = pdf_dict_get(ctx, pdf_dict_get(ctx, catalog(ctx, doc), PDF_NAME(Pages)), PDF_NAME(Kids));
        // The array takes over the new reference, so nothing has to be dropped here. At index 0
        // the empty node stands before the real page, and removing it has to move the page to the
        // front.
        pdf_array_insert_drop(ctx, rootKids, pdf_new_indirect(ctx, doc, empty, 0), 0);
        ASSERT_TRUE(saveWithMuPDF(doc, folder.file("in.pdf")));
        closeDocument(doc);
    }
    (void)orphanData;
    const auto out = optimizeFile(folder.file("in.pdf"), folder.file("out.pdf"), OPT_RM_EMPTY_OBJECTS);
    EXPECT_TRUE(qpdfCheck(out));
    inspect(out, [&](fz_context* ctx, pdf_document* doc) {
        EXPECT_EQ(pdf_count_pages(ctx, doc), 1);
        pdf_obj* rootKids = pdf_dict_get(ctx, pdf_dict_get(ctx, catalog(ctx, doc), PDF_NAME(Pages)), PDF_NAME(Kids));
        // The empty node is gone from the list as well as from the file, and what is left in first
        // place resolves to the page's dictionary.
        ASSERT_EQ(pdf_array_len(ctx, rootKids), 1);
        EXPECT_TRUE(pdf_is_dict(ctx, pdf_array_get(ctx, rootKids, 0)));
        pdf_obj* page = pageDict(ctx, doc, 0);
        EXPECT_FALSE(pdf_dict_get(ctx, page, PDF_NAME(Annots)));
        EXPECT_FALSE(pdf_dict_gets(ctx, page, "Missing"));
        // Resources are required, so they stay, without their empty entries.
        pdf_obj* resources = pdf_dict_get(ctx, page, PDF_NAME(Resources));
        EXPECT_TRUE(pdf_is_dict(ctx, resources));
        EXPECT_EQ(pdf_dict_len(ctx, resources), 0);
        pdf_obj* nums = pdf_dict_get(ctx, pdf_dict_gets(ctx, catalog(ctx, doc), "PageLabels"), PDF_NAME(Nums));
        EXPECT_EQ(pdf_array_len(ctx, nums), 4);
        // Object 6 was never referred to by anything, so its absence shows that unreachable
        // objects are dropped and not only unlisted.
        EXPECT_FALSE(objectExists(ctx, doc, 6));  // unreached: freed
        pdf_obj* optional = pdf_dict_get(ctx, catalog(ctx, doc), PDF_NAME(OCProperties));
        EXPECT_TRUE(pdf_is_dict(ctx, pdf_dict_get(ctx, optional, PDF_NAME(D))));
    });
}

// A page dictionary the page tree no longer holds goes with what only it reaches; what the
// live page shares with it stays.
TEST(OptimizeRun, OrphanedPagesGoWithWhatOnlyTheyUse)
{
    FixtureFolder folder;
    MiniPdf pdf;
    const int shared = pdf.add(imageBody(2, 2));  // 3
    const int own = pdf.add(imageBody(3, 3));  // 4
    pdf.addPage("q 10 0 0 10 0 0 cm /Im Do Q", "<< /XObject << /Im 3 0 R >> >>");  // 5, 6
    const int contents = pdf.addStream("", "q 10 0 0 10 0 0 cm /Im Do /Own Do Q");  // 7
    // /Parent points at the live page tree, but the tree does not list this page. Being a page
    // depends on the way down from the catalog, and the upward link must not keep the object
    // alive.
    const int orphan = pdf.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                               std::to_string(contents) + " 0 R /Resources << /XObject << /Im " + std::to_string(shared) +
                               " 0 R /Own " + std::to_string(own) + " 0 R >> >> >>");  // 8
    // Runs with no removal bit set, so leaving out orphaned pages is part of each run and not tied
    // to the clean-up of empty objects.
    const auto out = optimizeFile(pdf.write(folder.file("orphan.pdf")), folder.file("out.pdf"), kNothingRemoved);
    EXPECT_TRUE(qpdfCheck(out));
    inspect(out, [&](fz_context* ctx, pdf_document* doc) {
        auto exists = [&](int num) { return objectExists(ctx, doc, num); };
        // The first picture is also drawn by the listed page and has to stay. The second is
        // reached through the orphan alone and has to go with it, as does the orphan's content
        // stream.
        EXPECT_TRUE(exists(shared));
        EXPECT_FALSE(exists(own));
        EXPECT_FALSE(exists(orphan));
        EXPECT_FALSE(exists(contents));
    });
}

// Streams without a filter are Flate-coded under bit 19, and only then.
TEST(OptimizeRun, UnfilteredStreamsAreFlateCoded)
{
    FixtureFolder folder;
    MiniPdf pdf;
    pdf.addPage("0 0 1 rg 10 10 100 100 re f 0 1 0 rg 200 200 50 50 re f", "<< >>");  // content 3
    const auto in = pdf.write(folder.file("plain.pdf"));
    // Round one, with flag 0, shows that the stream stays as it is without the bit; round two sets
    // only that bit.
    for (uint32_t flag : {0u, static_cast<uint32_t>(OPT_FLATE_UNCOMPRESSED)}) {
        const auto out = optimizeFile(in, folder.file("out.pdf"), flag);
        EXPECT_TRUE(qpdfCheck(out));
        inspect(out, [&](fz_context* ctx, pdf_document* doc) {
            pdf_obj* contents = pdf_dict_get(ctx, pageDict(ctx, doc, 0), PDF_NAME(Contents));
            EXPECT_EQ(pdf_name_eq(ctx, pdf_dict_get(ctx, contents, PDF_NAME(Filter)), PDF_NAME(FlateDecode)), flag != 0);
            // pdf_load_stream gives decoded data, so both rounds expect the same text, whether the
            // stream was Flate-coded or not. The bytes belong to the buffer and are copied into a
            // string before it is dropped.
            fz_buffer* data = pdf_load_stream(ctx, contents);
            unsigned char* bytes = nullptr;
            const size_t size = fz_buffer_storage(ctx, data, &bytes);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size),
                      "0 0 1 rg 10 10 100 100 re f 0 1 0 rg 200 200 50 50 re f");
            fz_drop_buffer(ctx, data);
        });
    }
}

// An encrypted document's optimised copy keeps its encryption and opens with its password.
TEST(OptimizeRun, EncryptedDocumentStaysEncrypted)
{
    FixtureFolder folder;
    const auto plain = folder.makePdf("plain.pdf", 2);
    // Encrypts with 128-bit AES. The cipher's name AESv2 is what the checks below look for, so a
    // copy that fell back to another cipher would fail even if it asked for a password.
    const auto locked = folder.encrypt(plain, "locked.pdf", "user", "owner", 128, {"--use-aes=y"});
    const auto out = optimizeFile(locked, folder.file("out.pdf"), 0x0A7A00FF, "user");
    EXPECT_TRUE(qpdfCheck(out, "user"));
    const std::string shown = runTool({"qpdf", "--show-encryption", "--password=user", out.string()}).output;
    EXPECT_NE(shown.find("AESv2"), std::string::npos) << shown;
    EXPECT_LT(meanDifference(renderPage(plain, 1, 36), renderPage(out, 1, 36, "user")), 0.5);

    // With changes not yet saved, the copy is made by a rewrite, which keeps the security too.
    VTQPDFDocument changed;
    ASSERT_EQ(changed.LoadDocument(locked.c_str(), "user"), 0);
    // The language change is not saved, which leaves the file on disk behind the document in
    // memory. That sends the save down the path that has to write the document out first.
    ASSERT_EQ(changed.SetLanguage("fr"), 1);
    const auto changedOut = folder.file("changed.pdf");
    ASSERT_TRUE(changed.OptimizeSaveAsCopy(changedOut.c_str(), 0));
    EXPECT_TRUE(qpdfCheck(changedOut, "user"));
    EXPECT_NE(runTool({"qpdf", "--show-encryption", "--password=user", changedOut.string()}).output.find("AESv2"),
              std::string::npos);

    // Flags 3 write the optimised document without its encryption.
    pdf_document* doc = openDocument(locked);
    ASSERT_NE(doc, nullptr);
    // Outside of VTQPDFDocument nobody else hands over the password, and the strings and streams
    // of the document cannot be decrypted before this call.
    ASSERT_TRUE(pdf_authenticate_password(vtq::ctx(), doc, "user"));
    VTQPDFOptimize(doc, nullptr);
    // `base` has to stay the first member: the callback receives a pointer to it and casts that
    // back to the whole Sink.
    struct Sink {
        FPDF_FILEWRITE base;
        std::string data;
    } sink;
    // Blocks arrive one after the other and are appended, so the string holds the complete file at
    // the end. Returning 1 tells the writer that the block was taken; 0 would report a failed
    // write.
    sink.base.WriteBlock = [](FPDF_FILEWRITE* self, const void* data, unsigned long size) -> int {
        reinterpret_cast<Sink*>(self)->data.append(static_cast<const char*>(data), size);
        return 1;
    };
    EXPECT_TRUE(VTQPDFOptimize_SaveAsCopy(doc, &sink.base, 3));
    closeDocument(doc);
    // qpdf reads files, so the collected bytes go to disk first. The check runs without a
    // password, which already requires that the copy opens without one.
    folder.writeFile("open.pdf", sink.data);
    EXPECT_TRUE(qpdfCheck(folder.file("open.pdf")));
    EXPECT_NE(runTool({"qpdf", "--show-encryption", folder.file("open.pdf").string()}).output.find("not encrypted"),
              std::string::npos);
}

// Page-level objects of hidden groups leave the pages; what is hidden stays hidden, and the rest
// renders as before. A page without hidden objects keeps its content as it was.
TEST(OptimizeRun, HiddenLayersLeaveThePagesAndNothingHiddenShows)
{
    FixtureFolder folder;
    MiniPdf pdf;
    pdf.add("<< /Type /OCG /Name (Hidden) >>");  // 3
    // Hidden as a whole: its /OC entry names the group through a membership dictionary and not
    // directly, so the run has to look through that to see that the form belongs to a hidden
    // layer.
    pdf.add("<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /OC << /Type /OCMD /OCGs 3 0 R >> /Length 21 >>\n"
            "stream\n0 0 0 rg 0 0 100 100 re f\nendstream");  // 4
    // Inside a form, marked content of the hidden group: left in place, and still hidden.
    pdf.add("<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /Properties << /H 3 0 R >> >>"
            " /Length 40 >>\nstream\n/OC /H BDC 0 0 1 rg 0 0 50 50 re f EMC\nendstream");  // 5
    const std::string resources = "<< /XObject << /Fm 4 0 R /In 5 0 R >> /Properties << /H 3 0 R >> >>";
    // Four drawings in one stream: a form on the hidden layer, a red square that shows, marked
    // content of the hidden group, and a visible form with hidden content inside. The first and
    // third may leave the page; the second and fourth have to stay.
    pdf.addPage("q 2 0 0 2 100 100 cm /Fm Do Q 1 0 0 rg 300 300 50 50 re f /OC /H BDC 0 1 0 rg 0 0 60 60 re f EMC"
                " q 1 0 0 1 400 400 cm /In Do Q",
                resources);
    const std::string plainContent = "0 0 1 rg 10 10 50 50 re f";
    pdf.addPage(plainContent, "<< >>");
    // The group is hidden because the default configuration lists it under /OFF.
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [3 0 R] /D << /OFF [3 0 R] >> >> >>");
    const auto in = pdf.write(folder.file("layers.pdf"));
    const auto out = optimizeFile(in, folder.file("out.pdf"), 0x0A7A00FF | OPT_MERGE_VISIBLE_LAYERS);
    EXPECT_TRUE(qpdfCheck(out));
    for (int page : {1, 2})
        EXPECT_LT(meanDifference(renderPage(in, page, 36), renderPage(out, page, 36)), 0.1) << page;
    inspect(out, [&](fz_context* ctx, pdf_document* doc) {
        EXPECT_FALSE(hasResource(ctx, doc, 0, "XObject", "Fm"));
        EXPECT_TRUE(hasResource(ctx, doc, 0, "XObject", "In"));
        pdf_obj* config = pdf_dict_get(ctx, pdf_dict_gets(ctx, catalog(ctx, doc), "OCProperties"), PDF_NAME(D));
        // The group has to stay switched off. The form called In still has its marked content, and
        // without this entry its blue square would appear.
        EXPECT_EQ(pdf_array_len(ctx, pdf_dict_get(ctx, config, PDF_NAME(OFF))), 1);
        fz_buffer* data = pdf_load_stream(ctx, pdf_dict_get(ctx, pageDict(ctx, doc, 1), PDF_NAME(Contents)));
        unsigned char* bytes = nullptr;
        const size_t size = fz_buffer_storage(ctx, data, &bytes);
        // The second page draws nothing that is hidden, so its content has to come back byte for
        // byte and not just look the same.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), size), plainContent);
        fz_drop_buffer(ctx, data);
    });
}

// Two visible groups become one: the XObjects of the second refer to the first, which alone
// stays listed.
TEST(OptimizeRun, VisibleLayersMerge)
{
    FixtureFolder folder;
    MiniPdf pdf;
    pdf.add("<< /Type /OCG /Name (A) >>");  // 3
    pdf.add("<< /Type /OCG /Name (B) >>");  // 4
    // The picture belongs to group B through a membership dictionary, so merging has to change the
    // /OCGs entry inside it. The four bytes are the samples of a 2 by 2 grey image.
    pdf.add(MiniPdf::streamBody("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray"
                                " /BitsPerComponent 8 /OC << /Type /OCMD /OCGs 4 0 R >>",
                                std::string(4, '\x20')));  // 5
    pdf.addPage("q 50 0 0 50 10 10 cm /Im Do Q", "<< /XObject << /Im 5 0 R >> >>");
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [3 0 R 4 0 R] /D << /ON [3 0 R 4 0 R] >> >> >>");
    const auto out = optimizeFile(pdf.write(folder.file("two.pdf")), folder.file("out.pdf"), OPT_MERGE_VISIBLE_LAYERS);
    EXPECT_TRUE(qpdfCheck(out));
    inspect(out, [&](fz_context* ctx, pdf_document* doc) {
        pdf_obj* ocgs = pdf_dict_get(ctx, pdf_dict_gets(ctx, catalog(ctx, doc), "OCProperties"), PDF_NAME(OCGs));
        // B is no longer listed. Had the picture kept its reference to object 4, it would belong
        // to a group that the document does not declare.
        ASSERT_EQ(pdf_array_len(ctx, ocgs), 1);
        EXPECT_EQ(pdf_to_num(ctx, pdf_array_get(ctx, ocgs, 0)), 3);
        pdf_obj* image = pdf_load_object(ctx, doc, 5);
        EXPECT_EQ(pdf_to_num(ctx, pdf_dict_get(ctx, pdf_dict_get(ctx, image, PDF_NAME(OC)), PDF_NAME(OCGs))), 3);
        pdf_drop_obj(ctx, image);
    });
}

// Embedded programs of fonts that text uses go under bit 3; other fonts keep theirs.
TEST(OptimizeRun, EmbeddedFontProgramsGoUnderTheirBit)
{
    FixtureFolder folder;
    // Needs a real font file with a program to embed. Where it is not installed the test is
    // skipped and not failed.
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(font))
        GTEST_SKIP() << "no DejaVu Sans";
    // A page description for mutool create: the lines that begin with two percent signs set the
    // page size and load the font file as F1, and the rest is the page content.
    folder.writeFile("page.txt", "%%MediaBox 0 0 300 200\n%%Font F1 " + font + "\nBT /F1 24 Tf 20 100 Td (Embedded) Tj ET\n");
    ASSERT_EQ(runTool({"mutool", "create", "-o", folder.file("font.pdf").string(), folder.file("page.txt").string()}).exitCode, 0);
    const auto in = folder.file("font.pdf");
    for (uint32_t flag : {0u, static_cast<uint32_t>(OPT_RM_EMBED_FONT)}) {
        const auto out = optimizeFile(in, folder.file("out.pdf"), flag);
        EXPECT_TRUE(qpdfCheck(out));
        const std::string listing = runTool({"pdffonts", out.string()}).output;
        // The last line's "emb" column, fifth from the end.
        std::istringstream lines(listing);
        std::string line, last;
        // Keeps the last line that is not empty. The listing begins with its headings, and the
        // document has a single font, so that line describes it.
        while (std::getline(lines, line))
            if (!line.empty())
                last = line;
        std::istringstream words(last);
        std::vector<std::string> columns;
        for (std::string w; words >> w;)
            columns.push_back(w);
        // Counted from the end because the type of a font, such as "CID TrueType", may contain a
        // blank and shift the columns from the front. The last five words are emb, sub, uni and
        // the two numbers of the object. The check also keeps the subtraction below from wrapping
        // around on a short line.
        ASSERT_GE(columns.size(), 5u) << listing;
        EXPECT_EQ(columns[columns.size() - 5], flag == 0 ? "yes" : "no") << listing;
    }
}

// The image settings recompress; the page still looks like the input, and no image vanishes.
TEST(OptimizeRun, ImagesRecompressedAndKept)
{
    FixtureFolder folder;
    MiniPdf pdf;
    const int width = 600, height = 600;
    // At three bytes for each pixel this is 600 x 600 x 3 = 1,080,000 bytes of plain samples, so
    // the result is smaller than the source without any padding.
    pdf.add(MiniPdf::streamBody("/Type /XObject /Subtype /Image /Width 600 /Height 600 /ColorSpace /DeviceRGB"
                                " /BitsPerComponent 8",
                                photoSamples(width, height, 3)));  // 3
    pdf.add(MiniPdf::streamBody("/Type /XObject /Subtype /Image /Width 800 /Height 800 /ColorSpace /DeviceGray"
                                " /BitsPerComponent 1",
                                monoSamples(800, 800)));  // 4: a scan of line art
    // The matrices fix the resolution. 288 points are 4 inches, which gives 600 / 4 = 150 ppi for
    // the photo; 144 points are 2 inches and give 800 / 2 = 400 ppi for the scan. Changing either
    // one changes whether a picture is scaled down.
    pdf.addPage("q 288 0 0 288 100 100 cm /Im Do Q q 144 0 0 144 400 500 cm /Mo Do Q",
                "<< /XObject << /Im 3 0 R /Mo 4 0 R >> >>");
    const auto in = pdf.write(folder.file("photo.pdf"));
    const auto out = folder.file("out.pdf");
    VTQPDFDocument document;
    ASSERT_EQ(document.LoadDocument(in.c_str(), nullptr), 0);
    OPT_OPTIMIZE options;
    // Flate for the unfiltered samples would make them smaller than any picture coding here.
    options.flag &= ~static_cast<uint32_t>(OPT_FLATE_UNCOMPRESSED);
    // Only the setting for colour pictures is replaced. Its first number, 225, is the resolution
    // above which a picture would be scaled down; the scan uses the setting for black and white,
    // which keeps its default.
    options.col_image_opt = IMAGE_OPT(225, 150, 2, 40, 256);
    ASSERT_TRUE(document.SetOptimizeOptions(options));
    ASSERT_TRUE(document.OptimizeSaveAsCopy(out.c_str(), 0));
    EXPECT_TRUE(qpdfCheck(out));
    const auto images = listImages(out);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].enc, "jpeg");
    EXPECT_EQ(images[0].width, 600);  // 4 inches at 150 ppi: not above 225
    EXPECT_EQ(images[1].enc, "jbig2");
    EXPECT_EQ(images[1].width, 800);  // 2 inches at 400 ppi: not above 450
    EXPECT_EQ(images[1].bpc, 1);
    EXPECT_LT(std::filesystem::file_size(out), std::filesystem::file_size(in));
    // The limit is wider than in the tests without picture coding, since JPEG changes the samples
    // a little. It still catches a picture that is missing or has wrong colours.
    EXPECT_LT(meanDifference(renderPage(in, 1, 50), renderPage(out, 1, 50)), 4.0);
}

// Special attributes go from dictionaries of their type only, and only inside the clean-up of
// empty objects; what still refers to the object they named keeps it.
TEST(OptimizeRun, SpecialAttributesAndThumbnails)
{
    FixtureFolder folder;
    MiniPdf pdf;
    const int page = pdf.addPage("", "<< >>", 612, 792, "/Annots [5 0 R 6 0 R 7 0 R] /Thumb 8 0 R");  // 3, 4
    // Both text notes name the same pop-up, but only this one has /Type /Annot. The attribute list
    // below applies to dictionaries of that type, so the second note has to keep its /Popup.
    pdf.add("<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] /Popup 7 0 R >>");  // 5
    pdf.add("<< /Subtype /Text /Rect [20 0 30 10] /Popup 7 0 R >>");  // 6: no /Type
    pdf.add("<< /Type /Annot /Subtype /Popup /Rect [0 20 100 80] /Parent 5 0 R >>");  // 7
    pdf.addStream("/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", "x");  // 8
    (void)page;
    // Padded by hand because optimizeFile sets nothing but the flag, and this test needs the
    // attribute list as well.
    const auto in = withTrailingComment(pdf.write(folder.file("popups.pdf")));
    // The options hold plain pointers to these tables. As statics they outlive each document and
    // each run of the loop.
    static const char* keys[] = {"Popup"};
    static const OPT_SPECIAL_ATTR attrs[] = {{"Annot", keys, 1}};
    struct Case {
        uint32_t flag;
        // What is expected after the run: the typed note still has its /Popup, the page still has
        // its /Thumb, and the thumbnail's object 8 is still in the file.
        bool typedKeepsPopup, thumb, thumbObject;
    };
    // The attribute bit does nothing by itself and acts together with the clean-up bit. The
    // thumbnail bit removes the page's /Thumb key by itself, but object 8 stays behind, now
    // unreachable, until the clean-up bit frees it.
    const std::vector<Case> cases = {
        {OPT_RM_SPECIAL_ATTR, true, true, true},
        {OPT_RM_SPECIAL_ATTR | OPT_RM_EMPTY_OBJECTS, false, true, true},
        {OPT_RM_THUMBNAILS, true, false, true},
        {OPT_RM_THUMBNAILS | OPT_RM_EMPTY_OBJECTS, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        VTQPDFDocument document;
        ASSERT_EQ(document.LoadDocument(in.c_str(), nullptr), 0);
        OPT_OPTIMIZE options;
        options.flag = c.flag;
        options.special_attrs = attrs;
        // Has to match the number of entries in `attrs`, since the table has no end mark.
        options.special_attr_count = 1;
        ASSERT_TRUE(document.SetOptimizeOptions(options));
        const auto out = folder.file("out.pdf");
        ASSERT_TRUE(document.OptimizeSaveAsCopy(out.c_str(), 0));
        EXPECT_TRUE(qpdfCheck(out));
        inspect(out, [&](fz_context* ctx, pdf_document* doc) {
            pdf_obj* annots = pdf_dict_get(ctx, pageDict(ctx, doc, 0), PDF_NAME(Annots));
            ASSERT_EQ(pdf_array_len(ctx, annots), 3);  // the pop-up is still listed, and kept
            EXPECT_EQ(pdf_dict_get(ctx, pdf_array_get(ctx, annots, 0), PDF_NAME(Popup)) != nullptr, c.typedKeepsPopup);
            EXPECT_TRUE(pdf_dict_get(ctx, pdf_array_get(ctx, annots, 1), PDF_NAME(Popup)));
            EXPECT_TRUE(pdf_is_dict(ctx, pdf_array_get(ctx, annots, 2)));
            // The page's key and the object it named are checked apart, because the third case
            // removes the one and leaves the other.
            EXPECT_EQ(pdf_dict_gets(ctx, pageDict(ctx, doc, 0), "Thumb") != nullptr, c.thumb);
            EXPECT_EQ(objectExists(ctx, doc, 8), c.thumbObject);
        });
    }
}

// Long chains of references are walked without deep recursion, and nothing the catalog reaches
// is freed.
TEST(OptimizeRun, LongReferenceChainsStayWhole)
{
    FixtureFolder folder;
    MiniPdf pdf;
    pdf.addPage("", "<< >>");  // 3, 4
    constexpr int kChain = 20000;
    const int first = 5;
    // Item i becomes object 5 + i and points to object 6 + i, so the chain runs from 5 to 20004
    // and the last item has no /Next. A walk that called itself once for each link would be 20000
    // calls deep here.
    for (int i = 0; i < kChain; ++i)
        pdf.add("<< /Step " + std::to_string(i) + (i + 1 < kChain ? " /Next " + std::to_string(first + i + 1) + " 0 R" : "") + " >>");
    // The chain hangs on a catalog key that PDF does not define. It has to be kept simply because
    // the catalog reaches it, whatever the key is called.
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /Chain " + std::to_string(first) + " 0 R >>");
    const auto out = optimizeFile(pdf.write(folder.file("chain.pdf")), folder.file("out.pdf"), 0x0A7A00FF);
    EXPECT_TRUE(qpdfCheck(out));
    inspect(out, [&](fz_context* ctx, pdf_document* doc) {
        pdf_obj* item = pdf_dict_gets(ctx, catalog(ctx, doc), "Chain");
        int steps = 0;
        // The limit ends the loop should the chain have become a circle: `steps` then stops at
        // 20001, which differs from kChain and fails the comparison. A chain that is cut short
        // gives a smaller number.
        while (pdf_is_dict(ctx, item) && steps <= kChain) {
            ++steps;
            item = pdf_dict_get(ctx, item, PDF_NAME(Next));
        }
        EXPECT_EQ(steps, kChain);
    });
}

// Changes not yet saved are part of the optimised copy; a document read through a file-access
// record is optimised from the bytes it holds; a sink gets the whole file.
TEST(OptimizeRun, UnsavedChangesAndOtherSources)
{
    FixtureFolder folder;
    const auto in = folder.makePdf("two.pdf", 2);
    VTQPDFDocument changed;
    ASSERT_EQ(changed.LoadDocument(in.c_str(), nullptr), 0);
    // Changes the document in memory alone. The copy made below has to contain the new language,
    // which it could not if the run read the old file from disk.
    ASSERT_EQ(changed.SetLanguage("de-CH"), 1);
    const auto out = folder.file("changed.pdf");
    ASSERT_TRUE(changed.OptimizeSaveAsCopy(out.c_str(), 0));
    EXPECT_TRUE(qpdfCheck(out));
    VTQPDFDocument reread;
    ASSERT_EQ(reread.LoadDocument(out.c_str(), nullptr), 0);
    EXPECT_EQ(reread.GetLanguage(), "de-CH");
    EXPECT_EQ(reread.GetPageCount(), 2);

    const std::string bytes = folder.readFile("two.pdf");
    FPDF_FILEACCESS access;
    // The record hands out bytes on request, so `bytes` has to live as long as the document that
    // reads through it. It is declared before `fromMemory` and is therefore destroyed after it.
    access.m_FileLen = bytes.size();
    // m_Param is not const, hence the cast. The callback turns the pointer back into a const
    // string and only reads from it.
    access.m_Param = const_cast<std::string*>(&bytes);
    access.m_GetBlock = [](void* param, unsigned long position, unsigned char* buffer, unsigned long size) -> int {
        const auto* data = static_cast<const std::string*>(param);
        std::memcpy(buffer, data->data() + position, size);
        return 1;
    };
    VTQPDFDocument fromMemory;
    ASSERT_EQ(fromMemory.LoadDocument(&access, nullptr), 0);
    // Same pattern as in the encryption test: `base` comes first because the callback gets its
    // address and casts it back to the Sink.
    struct Sink {
        FPDF_FILEWRITE base;
        std::string data;
    } sink;
    sink.base.WriteBlock = [](FPDF_FILEWRITE* self, const void* data, unsigned long size) -> int {
        reinterpret_cast<Sink*>(self)->data.append(static_cast<const char*>(data), size);
        return 1;
    };
    ASSERT_TRUE(fromMemory.OptimizeSaveAsCopy(&sink.base, 0));
    folder.writeFile("sink.pdf", sink.data);
    EXPECT_TRUE(qpdfCheck(folder.file("sink.pdf")));

    // The engine's entry points: nothing without a document; an update is not offered.
    VTQPDFOptimize(nullptr, nullptr);
    EXPECT_FALSE(VTQPDFOptimize_SaveAsCopy(nullptr, &sink.base, 2));
    // This document is open and valid, so the refusal comes from flag 1 itself. The call before it
    // is refused for its null document.
    EXPECT_FALSE(VTQPDFOptimize_SaveAsCopy(fromMemory.GetDocument(), &sink.base, 1));
}

// Removing a whole outline from an item on: its children always, itself and its later siblings
// only when the siblings are walked; an outline that loops ends the walk.
TEST(OptimizeSteps, RmBookmarkUnlinksWhatItPasses)
{
    FixtureFolder folder;
    MiniPdf pdf;
    const int page = pdf.addPage("", "<< >>");  // 3, 4
    const std::string dest = " /Dest [" + std::to_string(page) + " 0 R /Fit]";
    // /Count is 4 because it includes the open child of the first item: a, a1, b and c.
    pdf.add("<< /Type /Outlines /First 6 0 R /Last 8 0 R /Count 4 >>");                          // 5
    pdf.add("<< /Title (a) /Parent 5 0 R /Next 7 0 R /First 9 0 R /Last 9 0 R /Count 1" + dest + " >>");  // 6
    pdf.add("<< /Title (b) /Parent 5 0 R /Prev 6 0 R /Next 8 0 R" + dest + " >>");                // 7
    pdf.add("<< /Title (c) /Parent 5 0 R /Prev 7 0 R" + dest + " >>");                            // 8
    pdf.add("<< /Title (a1) /Parent 6 0 R" + dest + " >>");                                       // 9
    pdf.set(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >>");
    const auto in = pdf.write(folder.file("outline.pdf"));

    // `rootChildren` lists the object numbers still found along the root's /Next chain, and
    // `childOfAStays` says whether item 6 still has its child 9.
    struct Case {
        const char* name;
        int start;
        bool walkSiblings;
        std::vector<int> rootChildren;  // what the outline root lists afterwards
        bool childOfAStays;
    } cases[] = {
        {"from the first item, siblings walked", 6, true, {}, false},
        {"from the first item alone", 6, false, {6, 7, 8}, false},
        {"from the second item on", 7, true, {6}, true},
    };
    for (const auto& c : cases) {
        pdf_document* doc = openDocument(in);
        ASSERT_NE(doc, nullptr);
        fz_context* ctx = vtq::ctx();
        Optimize optimize(doc);
        // Shared by the whole walk: it collects the numbers of the items passed, which is how an
        // outline that loops comes to an end. Each case starts with a fresh set.
        std::set<int> visited;
        // The step gets a reference and not the loaded dictionary, because it records items by
        // object number. The reference belongs to the test and is dropped after the call.
        pdf_obj* start = pdf_new_indirect(ctx, doc, c.start, 0);
        optimize.RmBookmark(start, c.walkSiblings, visited);
        pdf_drop_obj(ctx, start);
        pdf_obj* root = pdf_dict_get(ctx, catalog(ctx, doc), PDF_NAME(Outlines));
        std::vector<int> children;
        // Ten is more than the outline holds, so the limit matters only if the links were left in
        // a circle, and the comparison then fails instead of the test hanging.
        for (pdf_obj* item = pdf_dict_get(ctx, root, PDF_NAME(First)); pdf_is_dict(ctx, item) && children.size() < 10;
             item = pdf_dict_get(ctx, item, PDF_NAME(Next)))
            children.push_back(pdf_to_num(ctx, item));
        EXPECT_EQ(children, c.rootChildren) << c.name;
        EXPECT_EQ(pdf_dict_get_int(ctx, root, PDF_NAME(Count)), static_cast<int>(c.rootChildren.size()) +
                                                                     (c.childOfAStays ? 1 : 0)) << c.name;
        // Nothing is saved here, so item 6 can still be loaded after it has been unlinked from the
        // root. The first case uses this to see that its child was unlinked as well.
        pdf_obj* a = pdf_load_object(ctx, doc, 6);
        EXPECT_EQ(pdf_is_dict(ctx, pdf_dict_get(ctx, a, PDF_NAME(First))), c.childOfAStays) << c.name;
        pdf_drop_obj(ctx, a);
        EXPECT_TRUE(visited.count(c.start)) << c.name;
        closeDocument(doc);
    }

    // The last item's /Next leads back to the first, and the first item's child to its parent.
    MiniPdf loop;
    loop.addPage("", "<< >>");
    loop.add("<< /Type /Outlines /First 6 0 R /Last 7 0 R /Count 2 >>");
    // The item names itself as its first child, so the walk could get caught going down as well as
    // along /Next.
    loop.add("<< /Title (one) /Parent 5 0 R /Next 7 0 R /First 6 0 R >>");
    loop.add("<< /Title (two) /Parent 5 0 R /Prev 6 0 R /Next 6 0 R >>");
    loop.set(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >>");
    pdf_document* doc = openDocument(loop.write(folder.file("loop.pdf")));
    ASSERT_NE(doc, nullptr);
    fz_context* ctx = vtq::ctx();
    Optimize optimize(doc);
    std::set<int> visited;
    optimize.RmBookmark(pdf_dict_get(ctx, pdf_dict_get(ctx, catalog(ctx, doc), PDF_NAME(Outlines)), PDF_NAME(First)),
                        true, visited);
    // Each of the two items is entered in the set, and the fact that the call returns at all shows
    // that the walk stops at items it has already seen.
    EXPECT_EQ(visited, (std::set<int>{6, 7}));
    closeDocument(doc);
}

// Only images without a mark go; forms, direct values and marked images stay.
TEST(OptimizeSteps, RmExtraPicturesTakesUnmarkedImagesOnly)
{
    FixtureFolder folder;
    MiniPdf pdf;
    const int used = pdf.addStream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                                   "/BitsPerComponent 8", std::string(1, '\x80'));
    const int unused = pdf.addStream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                                     "/BitsPerComponent 8", std::string(1, '\x10'));
    const int form = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "");
    // Four kinds of entry in one dictionary: an image that will be marked, an image without a
    // mark, a form and a plain number. Only the second may go.
    const int xobjects = pdf.add("<< /Used " + std::to_string(used) + " 0 R /Unused " + std::to_string(unused) +
                                 " 0 R /Form " + std::to_string(form) + " 0 R /Odd 12 >>");
    pdf.addPage("/Used Do", "<< /XObject " + std::to_string(xobjects) + " 0 R >>");
    pdf_document* doc = openDocument(pdf.write(folder.file("pictures.pdf")));
    ASSERT_NE(doc, nullptr);
    fz_context* ctx = vtq::ctx();
    Optimize optimize(doc);
    // The mark is set by hand, by object number. In this test nothing reads the page content, so
    // the page's use of /Used has no influence on the result.
    optimize.object_marks[static_cast<uint32_t>(used)] = true;
    pdf_obj* dict = pdf_load_object(ctx, doc, xobjects);
    optimize.RmExtraPictures(dict);
    std::vector<std::string> keys;
    for (int i = 0; i < pdf_dict_len(ctx, dict); ++i)
        keys.push_back(pdf_to_name(ctx, pdf_dict_get_key(ctx, dict, i)));
    // Sorted so that the check does not depend on the order in which the dictionary keeps its
    // keys.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"Form", "Odd", "Used"}));
    // A page may have no pictures at all, so the step has to accept a null dictionary.
    optimize.RmExtraPictures(nullptr);
    pdf_drop_obj(ctx, dict);
    closeDocument(doc);
}

// A vector file compressed with every clean-up on still draws what it drew: tiling patterns keep
// their resources (required even when empty, and where they hold what the tile draws), as do
// shadings, forms and pictures; poppler reads every page without a complaint, and every page
// renders like the source within what the picture quality allows.
TEST(OptimizeRun, PatternsShadingsAndFormsKeepWhatTheyDraw)
{
    FixtureFolder folder;
    MiniPdf pdf;
    const int photo = pdf.add(MiniPdf::streamBody("/Type /XObject /Subtype /Image /Width 64 /Height 64"
                                                  " /ColorSpace /DeviceRGB /BitsPerComponent 8",
                                                  photoSamples(64, 64, 3)));  // 3
    const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");  // 4
    // An empty /Resources dictionary looks like something the clean-up of empty entries should
    // take, but a tiling pattern has to have one.
    const int bare = pdf.addStream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 12 12]"
                                   " /XStep 12 /YStep 12 /Resources << >>",
                                   "0 0 1 rg 0 0 6 6 re f");
    // The same with a /ProcSet as the only entry, so the dictionary is not empty but names nothing
    // that the tile draws.
    const int procset = pdf.addStream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 12 12]"
                                      " /XStep 12 /YStep 12 /Resources << /ProcSet [/PDF] >>",
                                      "1 0 0 rg 6 6 6 6 re f");
    const std::string refs = "/Im " + std::to_string(photo) + " 0 R";
    // This tile does need its resources: it draws the photo and a letter. Both objects are also
    // used by the page itself under the same names, so a lookup that went to the page's dictionary
    // would not be noticed by name alone.
    const int drawing = pdf.addStream("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 30 30]"
                                      " /XStep 30 /YStep 30 /Resources << /XObject << " + refs + " >> /Font << /F " +
                                          std::to_string(font) + " 0 R >> >>",
                                      "q 20 0 0 20 0 0 cm /Im Do Q BT /F 8 Tf 0 22 Td (T) Tj ET");
    const int form = pdf.addStream("/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /XObject << " +
                                       refs + " >> >>",
                                   "q 100 0 0 100 0 0 cm /Im Do Q");
    // Written in place and not as an object of its own, so the shading has no object number by
    // which it could be marked as used.
    const std::string shading = "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /Function << "
                                "/FunctionType 2 /Domain [0 1] /C0 [1 1 0] /C1 [0 0.5 1] /N 1 >> /Extend [true true] >>";
    const std::string resources = "<< /Pattern << /P1 " + std::to_string(bare) + " 0 R /P2 " +
                                  std::to_string(procset) + " 0 R /P3 " + std::to_string(drawing) +
                                  " 0 R >> /Shading << /Sh " + shading + " >> /XObject << " + refs + " /Fm " +
                                  std::to_string(form) + " 0 R >> /Font << /F " + std::to_string(font) +
                                  " 0 R >> /ProcSet [/PDF /Text /ImageC] >>";
    // Draws each resource once, in places that do not overlap: the three patterns, the shading
    // inside a clip, the form, the photo and a line of text. Whatever gets lost leaves a visible
    // gap in the comparison below.
    const std::string content = "/Pattern cs /P1 scn 20 20 160 160 re f /P2 scn 200 20 160 160 re f "
                                "/P3 scn 20 200 160 160 re f q 200 200 160 160 re W n /Sh sh Q "
                                "q 1 0 0 1 400 20 cm /Fm Do Q q 100 0 0 100 400 200 cm /Im Do Q "
                                "BT /F 18 Tf 20 400 Td (Shapes and tiles) Tj ET";
    pdf.addPage(content, resources, 520, 440);
    // A second page with the same content and the same objects. Pictures, patterns and the form
    // are thus met twice in one run, and the second meeting must not undo or spoil the first.
    pdf.addPage(content, resources, 520, 440);
    const auto in = pdf.write(folder.file("vector.pdf"));
    const auto out = optimizeFile(in, folder.file("out.pdf"), 0x0A7A00FF);
    EXPECT_TRUE(qpdfCheck(out));
    inspect(out, [&](fz_context* ctx, pdf_document* doc) {
        pdf_obj* patterns = pdf_dict_getp(ctx, pdf_dict_get_inheritable(ctx, pageDict(ctx, doc, 0), PDF_NAME(Resources)),
                                          "Pattern");
        // The number is asserted first because the loop below goes over three entries by position.
        ASSERT_EQ(pdf_dict_len(ctx, patterns), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(pdf_is_dict(ctx, pdf_dict_get(ctx, pdf_dict_get_val(ctx, patterns, i), PDF_NAME(Resources))))
                << pdf_to_name(ctx, pdf_dict_get_key(ctx, patterns, i));
    });
    for (int page = 1; page <= 2; ++page) {
        // One page for each call, so that a complaint or a failure can be traced to its page. At
        // 72 dpi a point is a pixel, which makes the picture 520 by 440.
        const ToolResult shown = runTool({"pdftoppm", "-r", "72", "-f", std::to_string(page), "-l",
                                          std::to_string(page), "-png", out.string(), folder.file("page").string()});
        EXPECT_EQ(shown.exitCode, 0);
        EXPECT_EQ(shown.output, "") << "page " << page;
        EXPECT_LT(meanDifference(renderPage(in, page, 72), renderPage(out, page, 72)), 2.0) << "page " << page;
    }
}
