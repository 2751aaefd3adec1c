/*
 * Checks how signature fields are found, read and written in small PDFs. The reading tests build a
 * document from object strings, or have it signed by this library and by pdfsig, list its fields
 * with GetDocumentSignatures and compare what a VTQPDFSignature on each field answers. The writing
 * tests start from WriteForm, which opens a document with one unsigned widget, and change its
 * reference, form entry or value. Objects are numbered from 1 by their position in the list given
 * to pdfFromObjects, so the references inside the strings depend on that order.
 */
#include "signature/class_new/VTQPDFSignature.h"
#include "signature/yopenssl/openssl_verfy.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "core/document/VTQEngineContext.h"

#include "support/FixtureFolder.h"
#include "support/TestPki.h"
#include "support/TsaResponder.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

namespace {

using orlo::test::FixtureFolder;
using orlo::test::pkiFile;
using orlo::test::runTool;

// These shared strings are meant for objects 1, 2 and 4, with the page as object 3. The form lists
// just object 5; a test that puts a second widget at 6 has to add it to the form itself.
const std::string kCatalog = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>";
const std::string kPages = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
const std::string kContents = "<< /Length 0 >>\nstream\n\nendstream";

// The argument is pasted in as raw references. Their order fixes the index by which
// VTQPDFAnnotation later picks a widget on the page.
std::string readPage(const std::string& annots)
{
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Annots [" + annots + "] >>";
}

std::string readFieldName(const VTQPDFSignature& s) { return s.GetFieldName(); }

// Uses the getters' two-step protocol: a call with a null buffer returns the size in bytes,
// terminator included, and a second call fills a buffer of that size. A missing entry has size 0,
// so there is no terminator to remove.
std::string readAscii(const VTQPDFSignature& s, unsigned long (VTQPDFSignature::*get)(void*, unsigned long) const)
{
    const unsigned long n = (s.*get)(nullptr, 0);
    std::string out(n, '\0');
    (s.*get)(out.data(), n);
    if (!out.empty())
        out.pop_back();  // the terminator
    return out;
}

// The size is in bytes here too, while the string counts 16-bit units. A three-letter name reports
// 8 bytes, which makes 4 units, and 3 remain once the terminator is removed.
std::u16string readWide(const VTQPDFSignature& s, unsigned long (VTQPDFSignature::*get)(void*, unsigned long) const)
{
    const unsigned long n = (s.*get)(nullptr, 0);
    std::u16string out(n / 2, u'\0');
    (s.*get)(out.data(), n);
    if (!out.empty())
        out.pop_back();
    return out;
}

struct ReadFixture {
    const char* name;
    std::vector<std::string> objects;
    int signatures;
    std::string fieldName;
    int pageIndex;
};

TEST(SignatureRead, SignatureListFollowsTheFieldTreeThenThePages)
{
    FixtureFolder dir;
    // 5 a signed field, 6 a parent with /FT /Sig whose kid 7 holds /V, 8 a text field with a
    // dictionary /V, 9 an unsigned signature field, 10 a parent that lists itself as a kid; the page
    // alone lists the signed widget 11 (twice) and the text widget 12.
    dir.writeFile("list.pdf", orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R 8 0 R 9 0 R 10 0 R] >> >>", kPages,
        readPage("5 0 R 7 0 R 11 0 R 12 0 R 11 0 R"), kContents,
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (first) /V << /Filter /Adobe.PPKLite >> /Rect [0 0 1 1] >>",
        "<< /FT /Sig /T (group) /Kids [7 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /V << /Filter /Adobe.PPKLite >> /Rect [0 0 1 1] >>",
        "<< /FT /Tx /T (text) /V << /Filter /Adobe.PPKLite >> >>",
        "<< /FT /Sig /T (empty) >>",
        "<< /FT /Sig /T (loop) /Kids [10 0 R] /V << >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (page only) /V << /Filter /Adobe.PPKLite >> /Rect [0 0 1 1] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (text) /V << /Filter /Adobe.PPKLite >> /Rect [0 0 1 1] >>",
    }));
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(dir.file("list.pdf").c_str(), nullptr), 0);
    const auto list = VTQPDFSignature::GetDocumentSignatures(&doc);
    std::vector<int> numbers;
    for (pdf_obj* field : list)
        numbers.push_back(pdf_to_num(vtq::ctx(), field));
    // Field 6 holds no value itself, but its kid 7 inherits /FT from it and counts. An empty
    // dictionary is value enough for 10, whose loop must not hang the walk. The text fields 8 and
    // 12 and the unsigned 9 drop out. Widget 11 comes last, and once, because the page is searched
    // after the form.
    EXPECT_EQ(numbers, (std::vector<int>{5, 7, 10, 11}));
}

TEST(SignatureRead, DictionaryEntriesOfHandMadeFields)
{
    FixtureFolder dir;
    // Field 5: every text entry; kid 6 of parent 7 (name from the parent, page from /P); 8 a
    // UTF-16 name without /P; 9 with /P at a non-page.
    dir.writeFile("entries.pdf", orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 7 0 R 8 0 R 9 0 R] >> >>", kPages,
        readPage("5 0 R 6 0 R 8 0 R 9 0 R"), kContents,
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (own) /P 3 0 R /Rect [1.5 2 3 4.25] /V << /Type /Sig "
        "/Name <FEFF004A00FC0072> /Reason (R\\351ason) /Location (Here) /M (D:20240102030405+05'30') "
        "/Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached >> >>",
        "<< /Type /Annot /Subtype /Widget /Parent 7 0 R /P 3 0 R /Rect [0 0 1 1] /V << /Type /Sig >> >>",
        "<< /FT /Sig /T (parent) /Kids [6 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T <FEFF00E9> /Rect [0 0 1 1] /V << /Type /Sig >> >>",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (odd) /P 4 0 R /Rect [0 0 1 1] /V << /Type /Sig >> >>",
    }));
    VTQPDFDocument doc;
    ASSERT_EQ(doc.LoadDocument(dir.file("entries.pdf").c_str(), nullptr), 0);
    const auto list = VTQPDFSignature::GetDocumentSignatures(&doc);
    // The parent 7 has no /V and is replaced by its kid, so the indexes 0 to 3 stand for the
    // objects 5, 6, 8 and 9.
    ASSERT_EQ(list.size(), 4u);
    VTQPDFSignature own(&doc, list[0]);
    // The name is stored as UTF-16 with a byte order mark, the reason in the one-byte PDF
    // encoding, where octal 351 is the accented e. The wide getter gives UTF-16 for both, and the
    // string getter gives UTF-8.
    EXPECT_EQ(readWide(own, &VTQPDFSignature::GetName), u"J\u00fcr");
    EXPECT_EQ(readWide(own, &VTQPDFSignature::GetReason), u"R\u00e9ason");
    // The literal is split because a hex escape takes in as many hex digits as follow, and the "a"
    // of "ason" is one.
    EXPECT_EQ(own.GetReason(), "R\xC3\xA9" "ason");
    EXPECT_EQ(own.GetLocation(), "Here");
    EXPECT_EQ(readAscii(own, &VTQPDFSignature::GetTime), "D:20240102030405+05'30'");
    EXPECT_EQ(readAscii(own, &VTQPDFSignature::GetFilter), "Adobe.PPKLite");
    EXPECT_EQ(readAscii(own, &VTQPDFSignature::GetSubFilter), "adbe.pkcs7.detached");
    // Here the only time is the /M entry, which answers 1. The bare field at the end of this test
    // has no time at all and answers 0.
    EXPECT_EQ(own.GetTimestampSource(), 1);
    EXPECT_TRUE(own.GetSigners().empty());
    _VTQ_SIG_RECT rect;
    ASSERT_EQ(own.GetRect(&rect), 1);
    EXPECT_FLOAT_EQ(rect.left, 1.5f);
    // The PDF y axis points up, so the top edge is the larger y, the last number of /Rect.
    EXPECT_FLOAT_EQ(rect.top, 4.25f);

    struct Case {
        size_t index;
        std::string fieldName;
        int page;
    } cases[] = {{0, "own", 0}, {1, "parent", 0}, {2, std::string("\xFE\xFF\x00\xE9", 4), -1}, {3, "odd", -1}};
    // Field names come back as the raw string bytes, so the UTF-16 name keeps its FE FF mark and
    // needs an explicit length because of the zero byte. The page follows from /P alone: the third
    // field is listed by the page but has no /P and answers -1, as does the fourth, whose /P names
    // a content stream.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        VTQPDFSignature s(&doc, list[c.index]);
        EXPECT_EQ(readFieldName(s), c.fieldName);
        EXPECT_EQ(s.GetPageIndex(&doc), c.page);
    }
    VTQPDFSignature bare(&doc, list[1]);
    // A missing entry needs 0 bytes, not the size of an empty string with its terminator.
    EXPECT_EQ(bare.GetName(nullptr, 0), 0u);
    EXPECT_EQ(bare.GetFilter(nullptr, 0), 0u);
    EXPECT_EQ(bare.GetTimestampSource(), 0);
}

TEST(SignatureRead, SignaturesMadeByUsAndByPdfsig)
{
    FixtureFolder dir;
    const std::string db = orlo::test::nssDatabaseWithSigner(dir.path());
    ASSERT_FALSE(db.empty());
    dir.writeFile("blank.pdf", orlo::test::pdfFromObjects({"<< /Type /Catalog /Pages 2 0 R >>", kPages, readPage(""),
                                                           kContents}));
    const auto theirs = runTool({"pdfsig", "-nssdir", db, "-add-signature", "-nick", "signer", "-reason", "Because",
                                 "-new-signature-field-name", "Other", dir.file("blank.pdf").string(),
                                 dir.file("theirs.pdf").string()});
    ASSERT_EQ(theirs.exitCode, 0) << theirs.output;

    // Ours, with a signer time stamp and then a document time stamp.
    orlo::test::TsaResponder tsa;
    // The send callback stays set until it is replaced, so it is reset to null after signing; the
    // responder it serves lives only as long as this test.
    SetCallBack_HTTPsend(orlo::test::loopbackHttpSend);
    const std::string url = tsa.url();
    dir.writeFile("form.pdf", orlo::test::pdfFromObjects({kCatalog, kPages, readPage("5 0 R 6 0 R"), kContents,
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Mine) /Rect [10 20 110 70] /F 4 /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Stamp) /Rect [10 90 110 140] /F 4 /P 3 0 R >>"}));
    // This file is left in the folder by the NSS database helper, which therefore has to run
    // first.
    const std::string p12 = dir.file("nss-id.p12").string();
    VTQPDFSignPKCS12 pkcs12(p12.c_str(), "pw", url.c_str());
    VTQPDFSignTimestamp stamp(url.c_str());
    // The second pass signs the output of the first, so stamped.pdf ends up with both signatures:
    // the PKCS#12 one on widget 0 and the document time stamp on widget 1.
    for (auto [widget, from, to, sign] : {std::tuple{0, "form.pdf", "mine.pdf", static_cast<VTQPDFSign*>(&pkcs12)},
                                          std::tuple{1, "mine.pdf", "stamped.pdf", static_cast<VTQPDFSign*>(&stamp)}}) {
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(dir.file(from).c_str(), nullptr), 0);
        VTQPDFPage page(&doc, 0);
        VTQPDFAnnotation annot(&page, widget);
        VTQPDFSignature signature(&annot);
        // The first widget is already listed in the form and the second is added now. Both answers
        // are fine here, and only a refusal stops the test.
        ASSERT_NE(signature.AddToAcroForm(&doc), VTQPDFSignature::kFormRefused);
        VTQ_SigRef ref;
        ref.type = VTQ_SigRef::kDocMDP;
        // The reference has to be set before the reason: it creates the signature dictionary,
        // without which SetReason returns false.
        ASSERT_TRUE(signature.SetReference(&ref, &doc));
        ASSERT_TRUE(signature.SetReason("Mine"));
        ASSERT_EQ(signature.AddSign(sign, &doc, dir.file(from).c_str(), dir.file(to).c_str()), 1) << to;
    }
    SetCallBack_HTTPsend(nullptr);

    // The last column tells where the time comes from: 1 for the /M entry alone, 2 for a time
    // stamp on the signer, 3 for a signature that is itself a time stamp token.
    struct Case {
        const char* file;
        size_t index;
        std::string field;
        std::string reason;
        std::string subFilter;
        int page;
        int timestampSource;
    } cases[] = {
        {"theirs.pdf", 0, "Other", "Because", "adbe.pkcs7.detached", 0, 1},
        {"stamped.pdf", 0, "Mine", "Mine", "adbe.pkcs7.detached", 0, 2},
        {"stamped.pdf", 1, "Stamp", "Mine", "ETSI.RFC3161", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.field);
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(dir.file(c.file).c_str(), nullptr), 0);
        const auto list = VTQPDFSignature::GetDocumentSignatures(&doc);
        ASSERT_GT(list.size(), c.index);
        VTQPDFSignature s(&doc, list[c.index]);
        EXPECT_EQ(s.GetFieldName(), c.field);
        EXPECT_EQ(s.GetReason(), c.reason);
        EXPECT_EQ(readAscii(s, &VTQPDFSignature::GetFilter), "Adobe.PPKLite");
        EXPECT_EQ(readAscii(s, &VTQPDFSignature::GetSubFilter), c.subFilter);
        // The signing time is the real clock time, so the check stops at the prefix and the
        // century.
        EXPECT_EQ(readAscii(s, &VTQPDFSignature::GetTime).compare(0, 4, "D:20"), 0);
        EXPECT_EQ(s.GetPageIndex(&doc), c.page);
        EXPECT_EQ(s.GetTimestampSource(), c.timestampSource);
        ASSERT_EQ(s.GetSigners().size(), 1u);
        EXPECT_NE(s.GetPKCS7Cert(), nullptr);
        if (c.timestampSource == 3) {
            EXPECT_TRUE(s.IsTimestampToken());
            // Fourteen digits from year to second and the closing Z make 15 characters.
            EXPECT_EQ(s.GetTimestampTime().size(), 15u);
            EXPECT_EQ(s.GetTimestampTime().back(), 'Z');
        } else {
            EXPECT_NE(s.GetSigners()[0]->GetCertificate(), nullptr);
        }
    }
}

// One unsigned widget (5) on the page, listed or not in the form, for the writing side.
struct WriteForm {
    FixtureFolder dir;
    VTQPDFDocument doc;
    std::unique_ptr<VTQPDFPage> page;
    std::unique_ptr<VTQPDFAnnotation> annot;
    explicit WriteForm(const std::string& catalog, const std::string& widgetExtra = "")
    {
        // The extra text lands inside the widget's dictionary, so it has to be whole key and value
        // pairs. Object 6 is an empty stream such text can point to, for example as an appearance.
        dir.writeFile("w.pdf", orlo::test::pdfFromObjects({catalog, kPages, readPage("5 0 R"), kContents,
            "<< /Type /Annot /Subtype /Widget /FT /Sig /T (W) /Rect [0 0 10 10] /P 3 0 R " + widgetExtra + ">>",
            "<< /Length 0 >>\nstream\n\nendstream"}));
        // The fatal ASSERT macros return from the function and cannot be used in a constructor, so
        // a failed load is recorded but does not stop here.
        EXPECT_EQ(doc.LoadDocument(dir.file("w.pdf").c_str(), nullptr), 0);
        page = std::make_unique<VTQPDFPage>(&doc, 0);
        annot = std::make_unique<VTQPDFAnnotation>(page.get(), 0);
    }
    // The annotation goes before its page, and both go while the document is still open; the
    // document itself is closed after this body, with the other members.
    ~WriteForm()
    {
        annot.reset();
        page.reset();
    }
};

TEST(SignatureReference, WrittenTransformDataReadsBack)
{
    struct Case {
        const char* name;
        VTQ_SigRef written;
        VTQ_SigRef expected;
    };
    auto ref = [](int type, int p, uint32_t annots, uint32_t form, uint32_t ef, int action,
                  std::vector<std::wstring> fields = {}) {
        VTQ_SigRef r;
        r.type = type;
        r.permission = p;
        r.annotRights = annots;
        r.formRights = form;
        r.efRights = ef;
        r.action = action;
        r.fields = std::move(fields);
        return r;
    };
    const Case cases[] = {
        {"DocMDP without P", ref(1, 0, 0, 0, 0, 1), ref(1, 0, 0, 0, 0, 0)},
        {"DocMDP P 2", ref(1, 2, 0, 0, 0, 1), ref(1, 2, 0, 0, 0, 0)},
        // The form rights read back with their own table from bit 0x20 on.
        {"UR3", ref(2, 0, 0x81, 0x20 | 0x40 | 0x1, 0x9, 0), ref(2, 0, 0x81, 0x100 | 0x20 | 0x1, 0x9, 0)},
        {"FieldMDP with fields", ref(3, 0, 0, 0, 0, 2, {L"a.b", L"\u00e9t\u00e9"}),
         ref(3, 0, 0, 0, 0, 2, {L"a.b", L"\u00e9t\u00e9"})},
        {"FieldMDP without fields", ref(3, 0, 0, 0, 0, 1), ref(3, 0, 0, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each row keeps a /Lock or reference written by one row out of the next.
        // The DocMDP rows are written with action 1 and read back 0, since the action belongs to
        // FieldMDP.
        WriteForm form(kCatalog);
        VTQPDFSignature s(form.annot.get());
        ASSERT_TRUE(s.SetReference(&c.written, &form.doc));
        VTQ_SigRef read;
        ASSERT_TRUE(s.GetReference(&read));
        EXPECT_EQ(read.type, c.expected.type);
        EXPECT_EQ(read.permission, c.expected.permission);
        EXPECT_EQ(read.annotRights, c.expected.annotRights);
        EXPECT_EQ(read.formRights, c.expected.formRights);
        EXPECT_EQ(read.efRights, c.expected.efRights);
        EXPECT_EQ(read.action, c.expected.action);
        EXPECT_EQ(read.fields, c.expected.fields);
        // The lock dictionary of FieldMDP carries the same action and fields.
        fz_context* ctx = vtq::ctx();
        pdf_obj* lock = pdf_dict_get(ctx, form.annot->GetDict(), PDF_NAME(Lock));
        EXPECT_EQ(lock != nullptr, c.written.type == 3);
        if (lock) {
            // An empty field list leaves the /Fields key out altogether instead of writing an
            // empty array.
            EXPECT_EQ(pdf_dict_get(ctx, lock, PDF_NAME(Fields)) != nullptr, !c.written.fields.empty());
            EXPECT_STREQ(pdf_to_name(ctx, pdf_dict_get(ctx, lock, PDF_NAME(Action))),
                         c.written.action == 2 ? "Include" : "All");
        }
        // The saved file is sound.
        const auto saved = form.dir.file("saved.pdf");
        ASSERT_TRUE(form.doc.SaveAsCopy(saved.c_str(), VTQPDFDocumentSaveFull, 0));
        // qpdf exits with 3 for mere warnings, so 0 demands a file with neither errors nor
        // warnings.
        EXPECT_EQ(runTool({"qpdf", "--check", saved.string()}).exitCode, 0);
    }
}

TEST(SignatureReference, RefusedTypesAndReplacedDirectValues)
{
    WriteForm plain(kCatalog);
    VTQPDFSignature s(plain.annot.get());
    VTQ_SigRef none;
    EXPECT_FALSE(s.SetReference(&none, &plain.doc));
    EXPECT_FALSE(s.SetReference(nullptr, &plain.doc));
    EXPECT_FALSE(s.SetReason("no signature dictionary yet"));
    // A refused call must leave the widget as it was, without a half-made signature dictionary.
    EXPECT_EQ(pdf_dict_get(vtq::ctx(), plain.annot->GetDict(), PDF_NAME(V)), nullptr);

    // A direct /V is replaced by a new indirect signature dictionary; its entries are not carried over.
    WriteForm direct(kCatalog, "/V << /Reason (old) >> ");
    VTQPDFSignature d(direct.annot.get());
    VTQ_SigRef docMdp;
    docMdp.type = VTQ_SigRef::kDocMDP;
    ASSERT_TRUE(d.SetReference(&docMdp, &direct.doc));
    pdf_obj* v = pdf_dict_get(vtq::ctx(), direct.annot->GetDict(), PDF_NAME(V));
    EXPECT_TRUE(pdf_is_indirect(vtq::ctx(), v));
    EXPECT_EQ(d.GetReason(), "");
    EXPECT_TRUE(d.SetReason("new"));
    EXPECT_EQ(d.GetReason(), "new");
}

TEST(SignatureForm, AddToAndRemoveFromTheFormAndRemoveTheValue)
{
    fz_context* ctx = vtq::ctx();
    {
        // Listed already, then removed.
        WriteForm listed(kCatalog);
        VTQPDFSignature s(listed.annot.get());
        EXPECT_EQ(s.AddToAcroForm(&listed.doc), VTQPDFSignature::kFormAlreadyListed);
        EXPECT_EQ(s.RemoveFromAcroForm(&listed.doc), 1);
        // The first removal took the entry out, so a second one finds nothing and answers 0.
        EXPECT_EQ(s.RemoveFromAcroForm(&listed.doc), 0);
        EXPECT_EQ(s.AddToAcroForm(&listed.doc), VTQPDFSignature::kFormAdded);
    }
    {
        // No form at all: one is made.
        WriteForm bare("<< /Type /Catalog /Pages 2 0 R >>");
        VTQPDFSignature s(bare.annot.get());
        EXPECT_EQ(s.AddToAcroForm(&bare.doc), VTQPDFSignature::kFormAdded);
        EXPECT_EQ(s.AddToAcroForm(&bare.doc), VTQPDFSignature::kFormAlreadyListed);
        const auto saved = bare.dir.file("saved.pdf");
        ASSERT_TRUE(bare.doc.SaveAsCopy(saved.c_str(), VTQPDFDocumentSaveFull, 0));
        // qpdf reports a field here only if it can reach it from the form, so finding the name
        // shows that the new /AcroForm is really linked to the catalog.
        const auto json = runTool({"qpdf", "--json", "--json-key=acroform", saved.string()});
        EXPECT_NE(json.output.find("\"fullname\": \"W\""), std::string::npos) << json.output;
    }
    {
        // A direct dictionary or a non-widget is refused.
        WriteForm form(kCatalog);
        // This dictionary has the right subtype but no object number, so the form could not refer
        // to it. The refusal is about being direct, not about the type.
        pdf_obj* direct = pdf_new_dict(ctx, form.doc.GetDocument(), 2);
        pdf_dict_put(ctx, direct, PDF_NAME(Subtype), PDF_NAME(Widget));
        VTQPDFSignature d(&form.doc, direct);
        EXPECT_EQ(d.AddToAcroForm(&form.doc), VTQPDFSignature::kFormRefused);
        EXPECT_EQ(d.RemoveFromAcroForm(&form.doc), 0);
        pdf_drop_obj(ctx, direct);
    }
    // The value dictionary stays in both runs and loses only /Contents, while /ByteRange remains.
    // The flag decides about /AP alone: true removes the appearance, false leaves it.
    for (bool withAppearance : {false, true}) {
        SCOPED_TRACE(withAppearance);
        WriteForm form(kCatalog, "/AP << /N 6 0 R >> /V << /Contents <3000> /ByteRange [0 1 2 3] >> ");
        VTQPDFSignature s(form.annot.get());
        EXPECT_EQ(s.RemoveSignature(withAppearance), 1);
        pdf_obj* dict = form.annot->GetDict();
        pdf_obj* v = pdf_dict_get(ctx, dict, PDF_NAME(V));
        EXPECT_NE(v, nullptr);
        EXPECT_EQ(pdf_dict_get(ctx, v, PDF_NAME(Contents)), nullptr);
        EXPECT_NE(pdf_dict_get(ctx, v, PDF_NAME(ByteRange)), nullptr);
        EXPECT_EQ(pdf_dict_get(ctx, dict, PDF_NAME(AP)) == nullptr, withAppearance);
    }
}

// A signed widget counts on the page its /P names when that page lists it, otherwise on the
// first page that lists it; one no page lists is on none.
TEST(SignatureRead, PagesOfSignedFieldsPreferTheNamedPage)
{
    // Objects 3 to 5 are the pages, 6 and 7 are streams, 8 is the signed widget and 9 the unsigned
    // one. Expected pages count from 0: in the first row /P names object 5, so the answer is 2
    // although page 1 lists the widget earlier. The last row is empty because its page lists just
    // the unsigned field.
    const struct {
        const char* name;
        std::string owner;
        std::vector<std::string> annots;  // per page
        std::vector<int> pages;
    } cases[] = {
        {"named-among-two", "/P 5 0 R ", {"", "8 0 R", "9 0 R 8 0 R"}, {2}},
        {"no-owner", "", {"", "9 0 R 8 0 R", "8 0 R"}, {1}},
        {"named-page-does-not-list-it", "/P 3 0 R ", {"", "", "8 0 R"}, {2}},
        {"owner-not-a-page", "/P 7 0 R ", {"8 0 R", "8 0 R", ""}, {0}},
        {"listed-nowhere", "/P 4 0 R ", {"9 0 R", "", ""}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder dir;
        std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [8 0 R 9 0 R] >> >>",
            "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"};
        // The order of these insertions fixes the object numbers used in the rows above, so a new
        // object belongs at the end.
        for (const std::string& annots : c.annots)
            objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 6 0 R /Annots [" + annots +
                              "] >>");
        objects.push_back(kContents);
        objects.push_back("<< /Length 0 >>\nstream\n\nendstream");
        objects.push_back("<< /Type /Annot /Subtype /Widget /FT /Sig /T (signed) " + c.owner +
                          "/Rect [0 0 1 1] /V << /Type /Sig /ByteRange [0 1 2 3] /Contents <00> >> >>");
        objects.push_back("<< /Type /Annot /Subtype /Widget /FT /Sig /T (empty) /Rect [0 0 1 1] >>");
        dir.writeFile("pages.pdf", orlo::test::pdfFromObjects(objects));
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(dir.file("pages.pdf").c_str(), nullptr), 0);
        EXPECT_EQ(VTQPDFSignature::PagesOfSignedFields(&doc), c.pages);
    }
}

}  // namespace
