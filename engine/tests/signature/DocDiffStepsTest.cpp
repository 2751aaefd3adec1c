/*
 * Tests the steps that compare a signed PDF with its current state, first each for itself and then
 * the whole run for metadata. The documents are small PDFs written as text, and a later state is
 * the signed file with an incremental update appended. The set of modified object numbers,
 * computed from both documents, feeds the page and annotation steps, which report through a
 * callback into lists kept by the test. Objects are tied to the open document they came from, so
 * they are dropped before it closes.
 */
#include "signature/class_new/VTQPDFDocDiff.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"

#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <cstdio>

namespace {

using orlo::test::FixtureFolder;

// Objects are numbered from 1 in list order. The catalog has to come first and the page tree
// second, because the catalog names object 2 as its pages.
const std::string kStepsCatalog = "<< /Type /Catalog /Pages 2 0 R >>";
const std::string kStepsPages = "<< /Type /Pages /Kids [] /Count 0 >>";

// Objects 3 and 4 are the two sides; 5 leads to 6; 7 refers to itself.
struct StepsDoc {
    // `a` and `b` are raw PDF syntax, so a side can be a bare number or array as well as a
    // dictionary. LoadDocument gives 0 on success, and EXPECT is used because ASSERT cannot stand
    // in a constructor.
    StepsDoc(const FixtureFolder& dir, const std::string& a, const std::string& b)
    {
        // Each its own file: an open document keeps reading the file it was opened from.
        static int count = 0;
        const std::string name = "steps-" + std::to_string(++count) + ".pdf";
        dir.writeFile(name, orlo::test::pdfFromObjects({kStepsCatalog, kStepsPages, a, b, "<< /Next 6 0 R >>", "(leaf)",
                                                        "<< /Self 7 0 R >>"}));
        EXPECT_EQ(doc.LoadDocument(dir.file(name).c_str(), nullptr), 0);
    }
    // The body runs before the members are destroyed, so the objects are released while `doc` is
    // still open.
    ~StepsDoc()
    {
        for (pdf_obj* o : loaded)
            pdf_drop_obj(vtq::ctx(), o);
    }
    // pdf_load_object hands over a reference. It is kept in `loaded` and dropped by the
    // destructor, so callers must not drop the result or use it after this object is gone.
    pdf_obj* object(int num)
    {
        loaded.push_back(pdf_load_object(vtq::ctx(), doc.GetDocument(), num));
        return loaded.back();
    }
    VTQPDFDocument doc;
    std::vector<pdf_obj*> loaded;
};

TEST(DocDiffSteps, CompareJudgesValuesExactlyAndArraysAsMultisets)
{
    FixtureFolder dir;
    // `result` is 0 for equal and 1 for different. Numbers may differ by a tiny amount: 0.5
    // against 0.5000001 is equal, 100 against 100.5 is not. Array order does not count but the
    // number of each element does, so [5 0 R 5 0 R] differs from [5 0 R 6 0 R] although both have
    // two entries. Object 6 is (leaf), yet a reference to it differs from a direct (leaf), since
    // references are not resolved for this.
    struct Case {
        const char* name;
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"same dictionary", "<< /A 1 /B [(x) /N true] >>", "<< /B [(x) /N true] /A 1 >>", 0},
        {"integer and equal real", "1", "1.0", 0},
        {"reals within 1e-6", "0.5", "0.5000001", 0},
        {"opacity 1 to 0.01", "<< /CA 1 >>", "<< /CA 0.01 >>", 1},
        {"half-point move", "[100 20 150 70]", "[100.5 20 150.5 70]", 1},
        {"other name", "/A", "/B", 1},
        {"other string", "(x)", "(y)", 1},
        {"other boolean", "true", "false", 1},
        {"other type", "1", "(1)", 1},
        {"key added on the current side", "<< /A 1 >>", "<< /A 1 /OpenAction 7 0 R >>", 1},
        {"key removed on the current side", "<< /A 1 /AA 7 0 R >>", "<< /A 1 >>", 1},
        {"references reordered", "[5 0 R 6 0 R]", "[6 0 R 5 0 R]", 0},
        {"reference replaced, count kept", "[5 0 R 5 0 R]", "[5 0 R 6 0 R]", 1},
        {"longer array", "[1 2]", "[1 2 3]", 1},
        {"reference against a direct value", "[6 0 R]", "[(leaf)]", 1},
        {"both null", "null", "null", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepsDoc doc(dir, c.a, c.b);
        // Run in both directions, as a key missing on either side has to count. Without a modified
        // set, equal reference numbers are enough to be equal.
        EXPECT_EQ(VTQ_CPDFOBJ_Compare(doc.object(3), doc.object(4), nullptr, nullptr), c.result);
        EXPECT_EQ(VTQ_CPDFOBJ_Compare(doc.object(4), doc.object(3), nullptr, nullptr), c.result);
    }
    StepsDoc doc(dir, "1", "1");
    // Two nulls are equal; a null against an object is a difference.
    EXPECT_EQ(VTQ_CPDFOBJ_Compare(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(VTQ_CPDFOBJ_Compare(doc.object(3), nullptr, nullptr, nullptr), 1);
}

TEST(DocDiffSteps, SameReferencesDifferOnlyWhenTheyReachAModifiedObject)
{
    FixtureFolder dir;
    StepsDoc doc(dir, "[5 0 R 7 0 R]", "[5 0 R 7 0 R]");
    // Both arrays refer to 5 and 7. With 6 modified, the search goes from 5 through /Next to 6 and
    // gives 1. If 5 is already in `visited`, it is not entered again, 6 is never reached and the
    // result is 0. With 3 modified, the search passes 5, 6 and 7, stops at 7's reference to itself
    // and gives 0.
    struct Case {
        const char* name;
        VTQ_ObjNumSet modified;
        VTQ_ObjNumSet visited;
        bool withSet;
        int compare;
        int reaches;
    } cases[] = {
        {"no modified set", {}, {}, false, 0, 0},
        {"nothing modified", {}, {}, true, 0, 0},
        {"the referenced object modified", {5}, {}, true, 1, 1},
        {"an object behind it modified", {6}, {}, true, 1, 1},
        {"behind an object already entered", {6}, {5}, true, 0, 0},
        {"a modified object out of reach, past a cycle", {3}, {}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Null and an empty set are separate cases: no set given, and a set with nothing modified.
        const VTQ_ObjNumSet* modified = c.withSet ? &c.modified : nullptr;
        // A copy, because the search adds to it. It is refilled before the second call, which
        // would otherwise skip what the first one entered.
        VTQ_ObjNumSet visited = c.visited;
        EXPECT_EQ(VTQ_CPDFOBJ_Compare(doc.object(3), doc.object(4), modified, &visited), c.compare);
        visited = c.visited;
        EXPECT_EQ(VTQ_Is_ObjContainIncRef(doc.object(4), modified, &visited), c.reaches);
        if (c.withSet && c.visited.empty()) {
            EXPECT_TRUE(visited.count(5)) << "the search records what it entered";
        }
        // Without a visited set nothing counts as entered before, so the case that starts with 5
        // visited now reaches 6 and gives 1. The search still has to end at object 7's loop by
        // itself.
        EXPECT_EQ(VTQ_Is_ObjContainIncRef(doc.object(4), modified, nullptr), c.visited.empty() ? c.reaches : 1);
    }
    const VTQ_ObjNumSet six {6};
    EXPECT_EQ(VTQ_Is_ObjContainIncRef(nullptr, &six, nullptr), 0);
    // A direct value is no reference into the set, however its number reads.
    EXPECT_EQ(VTQ_Is_ObjContainIncRef(doc.object(6), &six, nullptr), 0);
}

TEST(DocDiffSteps, ArrayContentFindsTheFirstEqualElement)
{
    FixtureFolder dir;
    StepsDoc doc(dir, "[1 /A (s) 5 0 R /A [2 3]]", "[/A 5 0 R 6 0 R 1.5 [2 3] (s) 1.0]");
    pdf_obj* probes = doc.object(4);
    // The positions searched are 0: 1, 1: /A, 2: (s), 3: 5 0 R, 4: /A, 5: [2 3]. So /A gives 1 and
    // not 4, 1.0 matches the integer at 0, the array [2 3] is found by value at 5, and 6 0 R and
    // 1.5 give -1.
    const int expected[] = {1, 3, -1, -1, 5, 2, 0};
    for (int i = 0; i < pdf_array_len(vtq::ctx(), probes); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(VTQ_CPDFOBJ_ArryContentObj(doc.object(3), pdf_array_get(vtq::ctx(), probes, i)), expected[i]);
    }
    StepsDoc empty(dir, "[]", "<< /A 1 >>");
    // Borrowed from the array in `doc`, so it is not dropped here and is valid only as long as
    // that array.
    pdf_obj* one = pdf_array_get(vtq::ctx(), doc.object(3), 0);
    EXPECT_EQ(VTQ_CPDFOBJ_ArryContentObj(empty.object(3), one), -1);
    // Object 4 is a dictionary here. Anything that is no array gives -1, like a null on either
    // side.
    EXPECT_EQ(VTQ_CPDFOBJ_ArryContentObj(empty.object(4), one), -1);
    EXPECT_EQ(VTQ_CPDFOBJ_ArryContentObj(nullptr, one), -1);
    EXPECT_EQ(VTQ_CPDFOBJ_ArryContentObj(doc.object(3), nullptr), -1);
}

// `base` with an incremental update that holds the given objects.
std::string withUpdate(const std::string& base, const std::vector<std::pair<int, std::string>>& objects, int size,
                       const std::string& trailer = std::string())
{
    // Searches from the end, so the newest table is found. 10 is the length of "startxref" with
    // its line break, and stoul stops reading at the next one.
    const size_t prev = std::stoul(base.substr(base.rfind("startxref\n") + 10));
    std::string pdf = base;
    std::string table = "xref\n";
    for (const auto& [num, text] : objects) {
        char line[32];
        // Taken before the object is appended, so the offset points at its first byte. An entry is
        // exactly 20 bytes as PDF requires: 10 digits, a space, 5 digits, a space, n, a space and
        // the line break.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", pdf.size());
        // Each object gets a subsection of its own, so the numbers need not be consecutive.
        table += std::to_string(num) + " 1\n" + line;
        pdf += std::to_string(num) + " 0 obj\n" + text + "\nendobj\n";
    }
    // Also the offset of the table, which is added only after all objects. /Prev leads to the
    // older table, where a reader finds the objects this update does not list. `size` must be the
    // highest object number plus one; callers pass 8 when the update may add object 7.
    const size_t xref = pdf.size();
    return pdf + table + "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R " + trailer + " /Prev " + std::to_string(prev) +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

TEST(DocDiffSteps, ModifiedObjectsAreTheLaterOnesThatDiffer)
{
    FixtureFolder dir;
    const std::string base = orlo::test::pdfFromObjects(
        {kStepsCatalog, kStepsPages, "<< /A 1 >>", "<< /B 2 >>", "<< /C 3 >>", "<< /Length 3 >>\nstream\nabc\nendstream"});
    dir.writeFile("signed.pdf", base);
    // Being written again is not enough to be modified; the value has to differ. With 3 changed
    // from 1 to 1.5 and 4 repeated as it was, only 3 is expected. For a stream both the dictionary
    // and the bytes count, so "abc" with a filter added is modified, and so is "abd". Object 7
    // does not exist in the base and counts as new.
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> update;
        VTQ_ObjNumSet modified;
    } cases[] = {
        {"nothing written", {}, {}},
        {"rewritten unchanged", {{3, "<< /A 1 >>"}, {6, "<< /Length 3 >>\nstream\nabc\nendstream"}}, {}},
        {"one changed, one rewritten", {{3, "<< /A 1.5 >>"}, {4, "<< /B 2 >>"}}, {3}},
        {"key added", {{5, "<< /C 3 /AA << >> >>"}}, {5}},
        {"new object", {{7, "(new)"}}, {7}},
        {"same bytes, new filter", {{6, "<< /Length 3 /Filter /ASCIIHexDecode >>\nstream\nabc\nendstream"}}, {6}},
        {"other stream bytes", {{6, "<< /Length 3 >>\nstream\nabd\nendstream"}}, {6}},
    };
    VTQPDFDocument signedDoc;
    ASSERT_EQ(signedDoc.LoadDocument(dir.file("signed.pdf").c_str(), nullptr), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwriting this name is possible because the document opened from it in the last round
        // was closed at the end of that round.
        dir.writeFile("current.pdf", withUpdate(base, c.update, 8));
        VTQPDFDocument current;
        ASSERT_EQ(current.LoadDocument(dir.file("current.pdf").c_str(), nullptr), 0);
        VTQ_ObjNumSet modified;
        EXPECT_TRUE(VTQ_GetRealModifyObjNum(signedDoc.GetDocument(), current.GetDocument(), &modified));
        EXPECT_EQ(modified, c.modified);
    }
    VTQ_ObjNumSet modified;
    // Either document or the result set missing gives false, as opposed to true with an empty set
    // for no changes.
    EXPECT_FALSE(VTQ_GetRealModifyObjNum(nullptr, signedDoc.GetDocument(), &modified));
    EXPECT_FALSE(VTQ_GetRealModifyObjNum(signedDoc.GetDocument(), nullptr, &modified));
    EXPECT_FALSE(VTQ_GetRealModifyObjNum(signedDoc.GetDocument(), signedDoc.GetDocument(), nullptr));
}

TEST(DocDiffSteps, PageAndAnnotationStepsReportWhatChanged)
{
    FixtureFolder dir;
    // Becomes object 3, with the square as 4 and the text field as 5. The updates below refer to
    // these numbers.
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R 5 0 R] >>";
    const std::string square = "<< /Type /Annot /Subtype /Square /Rect [10 10 60 60] /P 3 0 R >>";
    const std::string base = orlo::test::pdfFromObjects(
        {"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>",
         "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", page, square,
         "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /V (old) /Rect [10 100 60 120] /P 3 0 R >>"});
    dir.writeFile("signed.pdf", base);
    // Keeps rectangle and page as in the base, so only the name and value passed in can differ.
    const auto text = [](const std::string& extra) {
        return "<< /Type /Annot /Subtype /Widget /FT /Tx /Rect [10 100 60 120] /P 3 0 R " + extra + " >>";
    };
    // The kinds are record types in the order reported. A moved or hidden square gives 6, a filled
    // field 7, a rotated page 3, an added annotation 4 and a removed one 5. Renaming a field gives
    // 5 and then 4: the old one is gone and a new one is there. When the square moves, only object
    // 4 is modified, but the page step still reports it, because it follows /Annots.
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> update;
        int annot;  // the annotation the annotation step looks at
        std::vector<int> pageKinds;
        std::vector<int> annotKinds;
    } cases[] = {
        {"nothing written", {}, 4, {}, {}},
        {"page rewritten unchanged", {{3, page}}, 4, {}, {}},
        {"square moved, page untouched", {{4, "<< /Type /Annot /Subtype /Square /Rect [10.5 10 60.5 60] /P 3 0 R >>"}},
         4, {6}, {6}},
        {"square hidden", {{4, "<< /Type /Annot /Subtype /Square /Rect [10 10 60 60] /F 2 /P 3 0 R >>"}}, 4, {6}, {6}},
        {"text field filled", {{5, text("/T (Name) /V (new)")}}, 5, {7}, {7}},
        {"field renamed", {{5, text("/T (Other) /V (old)")}}, 5, {5, 4}, {5, 4}},
        {"page rotated", {{3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Rotate 90 "
                              "/Annots [4 0 R 5 0 R] >>"}},
         4, {3}, {}},
        {"square added",
         {{3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R 5 0 R 6 0 R] >>"}, {6, square}},
         4, {4}, {}},
        {"square removed", {{3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [5 0 R] >>"}}, 5, {5}, {}},
    };
    VTQPDFDocument signedDoc;
    ASSERT_EQ(signedDoc.LoadDocument(dir.file("signed.pdf").c_str(), nullptr), 0);
    fz_context* ctx = vtq::ctx();
    struct Records {
        std::vector<VTQ_DocDiff_Info> list;
        std::vector<int> kinds() const
        {
            std::vector<int> out;
            for (const VTQ_DocDiff_Info& r : list)
                out.push_back(r.type);
            return out;
        }
    };
    VTQ_DocDiff channel;
    // Captures nothing and reaches its list only through `context`. One channel can therefore
    // serve several lists, with `context` switched before each step.
    channel.report = [](void* context, const VTQ_DocDiff_Info* r) {
        static_cast<Records*>(context)->list.push_back(*r);
        return 1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.writeFile("current.pdf", withUpdate(base, c.update, 7));
        VTQPDFDocument current;
        ASSERT_EQ(current.LoadDocument(dir.file("current.pdf").c_str(), nullptr), 0);
        VTQ_ObjNumSet modified;
        ASSERT_TRUE(VTQ_GetRealModifyObjNum(signedDoc.GetDocument(), current.GetDocument(), &modified));
        // Carries both documents and the page number through the steps; the 1 set here is what the
        // page records must show.
        VTQ_CheckInfo walk;
        walk.docSigned = signedDoc.GetDocument();
        walk.docCurrent = current.GetDocument();
        walk.pageCounter = 1;
        // The steps work on references, whose object numbers lead to the modified set, so
        // references are made here instead of loading the objects. Each one is owned by the test.
        pdf_obj* pageA = pdf_new_indirect(ctx, signedDoc.GetDocument(), 3, 0);
        pdf_obj* pageB = pdf_new_indirect(ctx, current.GetDocument(), 3, 0);
        pdf_obj* annotA = pdf_new_indirect(ctx, signedDoc.GetDocument(), c.annot, 0);
        pdf_obj* annotB = pdf_new_indirect(ctx, current.GetDocument(), c.annot, 0);
        Records onPage, onAnnot;
        channel.context = &onPage;
        GetmodifyDict_Page(pageA, pageB, &modified, &channel, &walk);
        channel.context = &onAnnot;
        GetmodifyDict_Annot(annotA, annotB, &modified, &channel, &walk);
        EXPECT_EQ(onPage.kinds(), c.pageKinds);
        EXPECT_EQ(onAnnot.kinds(), c.annotKinds);
        for (const VTQ_DocDiff_Info& r : onPage.list)
            EXPECT_EQ(r.page, 1);
        if (!onPage.list.empty() && onPage.list.back().type == DIFF_ANNOT_ADDED) {
            EXPECT_NE(onPage.list.back().objectNumber, 0);
        }
        // A direct signed page is nothing to compare; a missing channel reports nothing.
        Records none;
        channel.context = &none;
        // Borrowed from the document, unlike the four references above, so it is missing from the
        // drop loop below.
        pdf_obj* direct = pdf_resolve_indirect(ctx, pageA);
        GetmodifyDict_Page(direct, pageB, &modified, &channel, &walk);
        GetmodifyDict_Page(pageA, pageB, &modified, nullptr, &walk);
        // The state of the walk is required too: without it the annotation step reports nothing.
        GetmodifyDict_Annot(annotA, annotB, &modified, &channel, nullptr);
        EXPECT_TRUE(none.list.empty());
        for (pdf_obj* o : {pageA, pageB, annotA, annotB})
            pdf_drop_obj(ctx, o);
    }
}

// The modification date a save stamps (ModDate, xmp:ModifyDate, xmp:MetadataDate) is no change
// of the document's properties; anything else in them is.
TEST(DocDiffSteps, MetadataChangesLeaveOutTheSavesDate)
{
    FixtureFolder dir;
    // The date goes into an attribute and into an element, so both ways of writing an XMP property
    // are covered, and the title is the one part that is a real change.
    const auto packet = [](const char* date, const char* title) {
        const std::string body = std::string("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                                             "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                                             "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" "
                                             "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmp:MetadataDate=\"") +
                                 date + "\"><xmp:ModifyDate>" + date + "</xmp:ModifyDate><dc:title>" + title +
                                 "</dc:title></rdf:Description></rdf:RDF></x:xmpmeta>";
        // The length comes from the text itself, so a longer or shorter title still gives a valid
        // stream.
        return "<< /Type /Metadata /Subtype /XML /Length " + std::to_string(body.size()) + " >>\nstream\n" + body +
               "\nendstream";
    };
    const std::string base = orlo::test::pdfFromObjects(
        {"<< /Type /Catalog /Pages 2 0 R /Metadata 3 0 R >>", kStepsPages, packet("2020-01-01T00:00:00Z", "Plan")});
    dir.writeFile("signed.pdf", base);
    // The base has no information dictionary, so the second case adds one with nothing but a date,
    // and that is still no change. A title beside the date is one. In XMP, new dates with the
    // title "Plan" are no change, while old dates with "Paid" are.
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> update;
        bool changed;
    } cases[] = {
        {"nothing written", {}, false},
        {"information made with the date alone", {{4, "<< /ModDate (D:20261231064500Z) >>"}}, false},
        {"information with a title", {{4, "<< /Title (Paid) /ModDate (D:20261231064500Z) >>"}}, true},
        {"XMP dates stamped", {{3, packet("2026-12-31T06:45:00Z", "Plan")}}, false},
        {"XMP title changed", {{3, packet("2020-01-01T00:00:00Z", "Paid")}}, true},
    };
    VTQPDFDocument signedDoc;
    ASSERT_EQ(signedDoc.LoadDocument(dir.file("signed.pdf").c_str(), nullptr), 0);
    VTQ_DocDiff channel;
    // Keeps only whether a metadata change was reported at all; records of other types leave the
    // flag as it is.
    channel.report = [](void* context, const VTQ_DocDiff_Info* r) {
        *static_cast<bool*>(context) |= r->type == DIFF_METADATA_CHANGED;
        return 1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The trailer names object 4 as /Info in each case. Where the update does not write it,
        // the reference leads to a missing object, which PDF treats as null, and no change may be
        // reported.
        dir.writeFile("current.pdf", withUpdate(base, c.update, 5, "/Info 4 0 R"));
        VTQPDFDocument current;
        ASSERT_EQ(current.LoadDocument(dir.file("current.pdf").c_str(), nullptr), 0);
        bool metadata = false;
        channel.context = &metadata;
        // The current file starts with the bytes of `base`, so this size marks where the signed
        // part ends and the update begins.
        GetDocsDifferent(signedDoc.GetDocument(), current.GetDocument(), (int64_t)base.size(), &channel);
        EXPECT_EQ(metadata, c.changed);
    }
}

}  // namespace
