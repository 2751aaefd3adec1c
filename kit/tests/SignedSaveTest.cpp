// Saving a signed document: every save writes an update after the signed bytes, so that poppler
// still finds each signature valid, and what can only rewrite the file waits for the user's yes.
#include "SignatureTestSupport.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFSquareAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "page/TPDFPage.h"

#include "support/PdfFromObjects.h"

#include <functional>
#include <set>

using orlo::test::FixtureFolder;
using orlo::test::runTool;
using sigtest::drawnText;
using sigtest::qpath;
using sigtest::signedWithFace;
using signtest::fileBytes;

namespace {

// A page with a text field "Name", a check box "Agree" and two signature fields, "Approval"
// (widget 0, signed by the good leaf) and "Second" (widget 1, unsigned), under a blue square.
// `asksForAppearances`: the form has readers make the fields' appearances (NeedAppearances);
// `streams`: the file keeps its objects and its cross-reference table in streams.
std::filesystem::path signedForm(const FixtureFolder& dir, const std::string& name, bool asksForAppearances = false,
                                 bool streams = false)
{
    const std::string off = "<< /Length 0 >>\nstream\n\nendstream";
    const std::string on = "<< /Length 19 >>\nstream\n0 g 2 2 10 10 re f\nendstream";
    dir.writeFile(name + ".raw",
                  orlo::test::pdfFromObjects({
                      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R 7 0 R 8 0 R]" +
                      std::string(" /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 9 0 R >> >>") +
                          (asksForAppearances ? " /NeedAppearances true" : "") + " >> >>",
                      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 4 0 R"
                      " /Annots [5 0 R 6 0 R 7 0 R 8 0 R] >>",
                      "<< /Length 26 >>\nstream\n0 0 1 rg 10 10 50 50 re f\nendstream",
                      "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [20 200 220 250] /F 4 /P 3 0 R >>",
                      "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Second) /Rect [20 100 220 150] /F 4 /P 3 0 R >>",
                      "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /Rect [20 300 220 320] /F 4 /P 3 0 R"
                      " /DA (/Helv 12 Tf 0 g) >>",
                      "<< /Type /Annot /Subtype /Widget /FT /Btn /T (Agree) /Rect [240 300 254 314] /F 4 /P 3 0 R"
                      " /V /Off /AS /Off /AP << /N << /Yes 10 0 R /Off 11 0 R >> >> >>",
                      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                      on,
                      off,
                  }));
    const auto form = dir.file(name + ".form.pdf");
    std::vector<std::string> qpdf = {"qpdf", dir.file(name + ".raw").string(), form.string()};
    if (streams)
        qpdf.insert(qpdf.begin() + 1, "--object-streams=generate");
    const auto made = runTool(qpdf);
    EXPECT_EQ(made.exitCode, 0) << made.output;
    const std::string id = signtest::digitalId(dir, {}, name + ".p12");
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
    int result = 0;
    CTaskQueueManager::sharedManager()->submitSyncTask(
        [&] { result = signtest::signWidget(form, dir.file(name), 0, sign, nullptr, "Approved", "Berlin"); });
    EXPECT_EQ(result, 1);
    return dir.file(name);
}

template <class Widget>
std::shared_ptr<Widget> field(const std::shared_ptr<TPDFDocument>& document, const QString& name)
{
    auto page = document->pageAtIndex(0);
    for (const auto& annotation : page ? page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{})
                                       : std::vector<std::shared_ptr<TPDFAnnotation>>{})
        if (auto widget = std::dynamic_pointer_cast<Widget>(annotation))
            if (widget->fieldName() == name)
                return widget;
    return nullptr;
}

struct Verdicts {
    int valid = 0;
    int total = 0;
    int whole = 0;  // signatures that cover the whole file
};

// What poppler says of every signature of the file.
Verdicts poppler(const std::filesystem::path& file, std::string* text = nullptr)
{
    const std::string out = runTool({"pdfsig", "-no-ocsp", "-nocert", file.string()}).output;
    if (text)
        *text = out;
    Verdicts verdicts;
    const auto count = [&](const std::string& needle) {
        int n = 0;
        for (size_t at = out.find(needle); at != std::string::npos; at = out.find(needle, at + 1))
            ++n;
        return n;
    };
    verdicts.valid = count("Signature Validation: Signature is Valid.");
    verdicts.total = count("Signature Validation: ");
    verdicts.whole = count("Total document signed");
    return verdicts;
}

bool startsWith(const std::string& bytes, const std::string& prefix)
{
    return bytes.size() >= prefix.size() && bytes.compare(0, prefix.size(), prefix) == 0;
}

const QString kIdPassword = QStringLiteral("pw");

// Burns a redaction into the page's corner at (250, 10), so that the file takes no update.
bool redactCorner(const std::shared_ptr<TPDFDocument>& document)
{
    auto mark = std::make_shared<TPDFRedactAnnotation>();
    if (!mark->initWithDocument(document))
        return false;
    mark->setQuadrilateralPoints({{250, 10}, {290, 10}, {250, 40}, {290, 40}});
    document->pageAtIndex(0)->addAnnotation(mark);
    return !document->applyRedactions().empty();
}

// A signature field "Approval" whose value is held by the field and whose widget is its kid,
// drawn with a face naming "Zebedee"; the value claims signed bytes. Something to redact at
// (250, 10).
std::filesystem::path signedFieldWithKid(const FixtureFolder& dir)
{
    const std::string face = "BT /F1 12 Tf 10 20 Td (Signed by Zebedee) Tj ET";
    const std::string mark = "0 0 1 rg 250 10 40 30 re f";
    dir.writeFile("kid.raw",
                  orlo::test::pdfFromObjects({
                      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /SigFlags 3"
                      " /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 8 0 R >> >> >> >>",
                      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 4 0 R /Annots [6 0 R] >>",
                      "<< /Length " + std::to_string(mark.size()) + " >>\nstream\n" + mark + "\nendstream",
                      "<< /FT /Sig /T (Approval) /V 7 0 R /Kids [6 0 R] >>",
                      "<< /Type /Annot /Subtype /Widget /Parent 5 0 R /Rect [20 200 220 250] /F 4 /P 3 0 R"
                      " /AP << /N 9 0 R >> >>",
                      "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached"
                      " /ByteRange [0 100 200 300] /Contents <3000> >>",
                      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                      "<< /Type /XObject /Subtype /Form /BBox [0 0 200 50] /Resources << /Font << /F1 8 0 R >> >>"
                      " /Length " + std::to_string(face.size()) + " >>\nstream\n" + face + "\nendstream",
                  }));
    const auto file = dir.file("kid.pdf");
    const auto made = runTool({"qpdf", dir.file("kid.raw").string(), file.string()});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    EXPECT_NE(drawnText(file).find("Zebedee"), std::string::npos) << drawnText(file);
    return file;
}

// The objects of field `name` in the file: the field, its widgets (the field itself or its kids),
// its value, and each widget's normal appearance (its stream, or the streams of its states).
std::set<int> fieldObjects(const std::filesystem::path& file, const QString& name)
{
    const QJsonObject objects = kittest::objectsInFile(file);
    const auto number = [](const QJsonValue& ref) { return ref.toString().section(' ', 0, 0).toInt(); };
    const auto dictOf = [&](int object) {
        return objects.value("obj:" + QString::number(object) + " 0 R").toObject().value("value").toObject();
    };
    std::set<int> found;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const QJsonObject field = it.value().toObject().value("value").toObject();
        if (field.value("/T").toString() != "u:" + name)
            continue;
        const int own = it.key().mid(4).section(' ', 0, 0).toInt();
        found.insert({own, number(field.value("/V"))});
        std::vector<int> widgets;
        for (const auto& kid : field.value("/Kids").toArray())
            widgets.push_back(number(kid));
        if (widgets.empty())
            widgets.push_back(own);
        for (const int widget : widgets) {
            const QJsonValue normal = dictOf(widget).value("/AP").toObject().value("/N");
            found.insert({widget, number(normal)});
            for (const auto& state : normal.toObject())
                found.insert(number(state));
        }
    }
    found.erase(0);
    return found;
}

}  // namespace

// Filling the form, adding a mark or signing again and then saving: the file grows by an update
// after the bytes it had, and every signature in it is still valid.
TEST(SignedSave, ASaveAppendsAnUpdateAndKeepsEverySignatureValid)
{
    struct Case {
        const char* name;
        // Answers the document to save: signing opens the signed file anew, as the app does.
        std::function<std::shared_ptr<TPDFDocument>(std::shared_ptr<TPDFDocument>, const FixtureFolder&)> change;
        int signatures;
        const char* typed;  // the text field's value afterwards
    };
    const Case cases[] = {
        {"form filling",
         [](std::shared_ptr<TPDFDocument> document, const FixtureFolder&) {
             auto name = field<TPDFTextWidgetAnnotation>(document, "Name");
             auto agree = field<TPDFButtonWidgetAnnotation>(document, "Agree");
             EXPECT_TRUE(name && agree);
             name->setStringValue("Ada Lovelace");
             agree->setState(1);
             return document;
         },
         1, "Ada Lovelace"},
        {"a rectangle",
         [](std::shared_ptr<TPDFDocument> document, const FixtureFolder&) {
             auto square = std::make_shared<TPDFSquareAnnotation>();
             EXPECT_TRUE(square->initWithDocument(document));
             square->setBounds(QRectF(100, 20, 80, 40));
             document->pageAtIndex(0)->addAnnotation(square);
             document->setIsNewModified(true);
             return document;
         },
         1, ""},
        {"a second signature, then form filling",
         [](std::shared_ptr<TPDFDocument> document, const FixtureFolder& dir) {
             auto second = field<TPDFSignatureWidgetAnnotation>(document, "Second");
             const QString own = document->documentURL().value();
             EXPECT_TRUE(second && document->writeSignatureToURL(own, second,
                                                                 QString::fromStdString(signtest::digitalId(dir)),
                                                                 kIdPassword, std::nullopt, std::nullopt, 0));
             auto reopened = TPDFDocument::createWithURL(own);
             auto name = field<TPDFTextWidgetAnnotation>(reopened, "Name");
             EXPECT_TRUE(name);
             name->setStringValue("Grace Hopper");
             return reopened;
         },
         2, "Grace Hopper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder dir;
        const auto file = signedForm(dir, "signed.pdf");
        auto document = TPDFDocument::createWithURL(qpath(file));
        ASSERT_EQ(document->signedSignatureCount(), 1);
        document = c.change(document, dir);
        ASSERT_EQ(document->signedSignatureCount(), c.signatures);
        const std::string before = fileBytes(file);
        // The app asks for font subsets on every save; the update takes them.
        EXPECT_EQ(document->saveWayForURL(qpath(file), true), TPDFDocument::SaveWay::Update);
        EXPECT_EQ(document->signaturesInvalidatedBySave(qpath(file), true), 0);
        ASSERT_TRUE(document->writeToURL(qpath(file), true));
        EXPECT_FALSE(document->isModified());

        const std::string after = fileBytes(file);
        EXPECT_GT(after.size(), before.size());
        EXPECT_TRUE(startsWith(after, before)) << "the signed bytes stay as they were";
        EXPECT_TRUE(orlo::test::qpdfCheck(file));
        std::string said;
        const Verdicts verdicts = poppler(file, &said);
        EXPECT_EQ(verdicts.total, c.signatures) << said;
        EXPECT_EQ(verdicts.valid, c.signatures) << said;
        EXPECT_EQ(verdicts.whole, 0) << said;

        // What was saved is there when the file is opened again.
        auto reopened = TPDFDocument::createWithURL(qpath(file));
        EXPECT_EQ(reopened->signedSignatureCount(), c.signatures);
        auto name = field<TPDFTextWidgetAnnotation>(reopened, "Name");
        ASSERT_TRUE(name);
        EXPECT_EQ(name->stringValue(), QString::fromUtf8(c.typed));
    }
}

// Save As of a signed document copies its bytes: unchanged, the copy is the file itself; changed,
// the copy is the file plus an update, and the source is left alone.
TEST(SignedSave, SaveAsCopiesTheSignedBytes)
{
    FixtureFolder dir;
    const auto once = signedForm(dir, "once.pdf");
    // Two signatures, the second by poppler itself.
    const auto file = sigtest::signedByPoppler(dir, once, "twice.pdf");
    const std::string source = fileBytes(file);
    ASSERT_EQ(poppler(file).valid, 2);

    auto document = TPDFDocument::createWithURL(qpath(file));
    ASSERT_EQ(document->signedSignatureCount(), 2);
    const auto copy = dir.file("copy.pdf");
    EXPECT_EQ(document->saveWayForURL(qpath(copy), true), TPDFDocument::SaveWay::CopyWithUpdate);
    ASSERT_TRUE(document->writeToURL(qpath(copy), true));
    EXPECT_EQ(fileBytes(copy), source) << "an unchanged signed file's copy is the file";
    EXPECT_EQ(document->savedFilePath(), QFileInfo(qpath(copy)).canonicalFilePath());

    auto name = field<TPDFTextWidgetAnnotation>(document, "Name");
    ASSERT_TRUE(name);
    name->setStringValue("Ada Lovelace");
    const auto changed = dir.file("changed.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(changed), true));
    EXPECT_EQ(fileBytes(file), source) << "the source stays";
    EXPECT_TRUE(startsWith(fileBytes(changed), source));
    EXPECT_TRUE(orlo::test::qpdfCheck(changed));
    std::string said;
    const Verdicts verdicts = poppler(changed, &said);
    EXPECT_EQ(verdicts.valid, 2) << said;
    EXPECT_EQ(verdicts.whole, 0) << said;
    EXPECT_EQ(TPDFDocument::createWithURL(qpath(changed))->signedSignatureCount(), 2);

    // The autosave copy keeps them too.
    const auto autosaved = dir.file("autosave.pdf");
    ASSERT_TRUE(document->writeCopyToURL(qpath(autosaved), true));
    EXPECT_TRUE(startsWith(fileBytes(autosaved), source));
    EXPECT_EQ(poppler(autosaved).valid, 2);
}

// A document the user did not change is saved as its file's bytes, also when the engine made
// appearances on reading it: Save As copies them, a save onto the file adds nothing, and
// signatures stay whole.
TEST(SignedSave, AnUnchangedDocumentIsSavedAsItsBytes)
{
    struct Case {
        const char* name;
        bool asksForAppearances;
        bool signedTwice;  // else the form as it was before signing
    };
    const Case cases[] = {
        {"an unsigned form", false, false},
        {"an unsigned form asking for appearances", true, false},
        {"two signatures", false, true},
        {"two signatures on a form asking for appearances", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder dir;
        const auto once = signedForm(dir, "once.pdf", c.asksForAppearances);
        const auto file = c.signedTwice ? sigtest::signedByPoppler(dir, once, "twice.pdf") : dir.file("once.pdf.form.pdf");
        const std::string source = fileBytes(file);
        auto document = TPDFDocument::createWithURL(qpath(file));
        ASSERT_EQ(document->signedSignatureCount(), c.signedTwice ? 2 : 0);
        // Viewing the page reads its fields, which is where appearances are made.
        ASSERT_TRUE(field<TPDFTextWidgetAnnotation>(document, "Name"));
        ASSERT_FALSE(document->isModified());

        const auto copy = dir.file("copy.pdf");
        ASSERT_TRUE(document->writeUnchangedToURL(qpath(copy), true));
        EXPECT_EQ(fileBytes(copy), source);
        ASSERT_TRUE(document->writeUnchangedToURL(qpath(file), true));
        EXPECT_EQ(fileBytes(file), source);
        if (c.signedTwice) {
            std::string said;
            EXPECT_EQ(poppler(copy, &said).whole, 1) << said;
        }
    }
}

// Once a change went to another file, the own file no longer holds the document: a save the
// caller takes for unchanged still writes the change.
TEST(SignedSave, AnUnchangedSaveAfterASaveElsewhereKeepsTheChange)
{
    for (const bool isSigned : {false, true}) {
        SCOPED_TRACE(isSigned ? "signed" : "unsigned");
        FixtureFolder dir;
        const auto signedFile = signedForm(dir, "signed.pdf");
        const auto file = isSigned ? signedFile : dir.file("signed.pdf.form.pdf");
        auto document = TPDFDocument::createWithURL(qpath(file));
        field<TPDFTextWidgetAnnotation>(document, "Name")->setStringValue("Ada");
        ASSERT_TRUE(document->writeToURL(qpath(dir.file("first.pdf")), true));
        ASSERT_FALSE(document->isModified());
        const auto second = dir.file("second.pdf");
        ASSERT_TRUE(document->writeUnchangedToURL(qpath(second), true));
        auto reopened = TPDFDocument::createWithURL(qpath(second));
        ASSERT_TRUE(field<TPDFTextWidgetAnnotation>(reopened, "Name"));
        EXPECT_EQ(field<TPDFTextWidgetAnnotation>(reopened, "Name")->stringValue(), QStringLiteral("Ada"));
        EXPECT_EQ(reopened->signedSignatureCount(), isSigned ? 1 : 0);
    }
}

// Writes that can only make a complete file refuse a signed document until the user agreed, and
// then write nothing: no target, the own file as it was, the document as edited as before.
TEST(SignedSave, RewritesWaitForTheUsersAgreement)
{
    struct Case {
        const char* name;
        std::function<bool(TPDFDocument&, const QString&)> write;
        bool keepsFields = true;
    };
    const Case cases[] = {
        {"a save after a redaction", [](TPDFDocument& d, const QString& p) { return d.writeToURL(p, true); }},
        {"new passwords",
         [](TPDFDocument& d, const QString& p) {
             return d.writeToURL(p, QVariantMap{{TPDFDocumentUserPasswordOption, "user"}}, false);
         }},
        {"removing security", [](TPDFDocument& d, const QString& p) { return d.writeDecryptToURL(p); }},
        // Drawn empty, the signed field has a face to flatten into the page.
        {"flattening", [](TPDFDocument& d, const QString& p) { return d.writeFlattenToURL(p); }, false},
        {"optimising", [](TPDFDocument& d, const QString& p) { return d.writeOptimizeToURL(p, QVariantMap{}); }},
        // PDF/A takes out the widgets that have no appearance, as the signature fields here.
        {"a PDF/A copy", [](TPDFDocument& d, const QString& p) { return d.writePDFAToURL(p, 2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder dir;
        const auto file = signedForm(dir, "signed.pdf");
        const std::string before = fileBytes(file);
        auto document = TPDFDocument::createWithURL(qpath(file));
        // Burnt in, the redaction keeps the file from taking an update; the other writes rewrite
        // whatever the document holds.
        auto mark = std::make_shared<TPDFRedactAnnotation>();
        ASSERT_TRUE(mark->initWithDocument(document));
        mark->setQuadrilateralPoints({{10, 10}, {60, 10}, {10, 60}, {60, 60}});
        document->pageAtIndex(0)->addAnnotation(mark);
        ASSERT_FALSE(document->applyRedactions().empty());
        ASSERT_TRUE(document->isModified());

        EXPECT_EQ(document->saveWayForURL(qpath(file), true), TPDFDocument::SaveWay::Rewrite);
        EXPECT_EQ(document->signaturesInvalidatedBySave(qpath(file), true), 1);
        EXPECT_EQ(document->signaturesInvalidatedByRewrite(), 1);
        for (const auto& target : {file, dir.file("other.pdf")})
            EXPECT_FALSE(c.write(*document, qpath(target))) << target;
        EXPECT_EQ(fileBytes(file), before);
        EXPECT_FALSE(std::filesystem::exists(dir.file("other.pdf")));
        EXPECT_TRUE(document->isModified());

        // Once agreed, the write goes ahead. A file rewritten whole holds no signature: its
        // fields are there, unsigned, and nothing points at signed bytes it no longer has.
        document->setMayInvalidateSignatures(true);
        EXPECT_EQ(document->signaturesInvalidatedBySave(qpath(file), true), 0);
        const auto other = dir.file("other.pdf");
        ASSERT_TRUE(c.write(*document, qpath(other)));
        EXPECT_TRUE(orlo::test::qpdfCheck(other, "user"));
        // Read uncompressed and in clear, as qpdf writes it out.
        const auto plain = dir.file("plain.pdf");
        ASSERT_EQ(runTool({"qpdf", "--password=user", "--decrypt", "--qdf", "--object-streams=disable", other.string(),
                           plain.string()})
                      .exitCode,
                  0);
        const std::string bytes = fileBytes(plain);
        for (const char* left : {"/ByteRange", "/Perms", "/DocMDP", "/SigFlags 3"})
            EXPECT_EQ(bytes.find(left), std::string::npos) << left;
        const auto said = runTool({"pdfsig", "-nocert", "-no-ocsp", "-upw", "user", other.string()}).output;
        EXPECT_EQ(said.find("Signature Validation"), std::string::npos) << said;
        EXPECT_EQ(said.find("Illegal"), std::string::npos) << said;
        auto reopened = TPDFDocument::createWithURL(qpath(other));
        if (reopened->isLocked()) {
            ASSERT_TRUE(reopened->unlockWithPassword(QStringLiteral("user")));
        }
        EXPECT_EQ(reopened->signedSignatureCount(), 0);
        EXPECT_EQ(field<TPDFSignatureWidgetAnnotation>(reopened, "Approval") != nullptr, c.keepsFields);
    }
}

// The signatures are judged against the file the document was saved to: valid after an update,
// not valid after an agreed rewrite, also when that went to another file.
TEST(SignedSave, VerdictsFollowTheFileWritten)
{
    struct Case {
        const char* name;
        bool rewrite;
        bool verified;
    };
    for (const Case c : {Case{"an update", false, true}, Case{"a rewrite", true, false}}) {
        SCOPED_TRACE(c.name);
        FixtureFolder dir;
        sigtest::trustOnly({});
        const auto file = signedForm(dir, "signed.pdf");
        auto document = TPDFDocument::createWithURL(qpath(file));
        field<TPDFTextWidgetAnnotation>(document, "Name")->setStringValue("Ada");
        const auto target = dir.file("saved.pdf");
        if (c.rewrite) {
            document->setMayInvalidateSignatures(true);
            ASSERT_TRUE(document->writeDecryptToURL(qpath(target)));
        } else {
            ASSERT_TRUE(document->writeToURL(qpath(target)));
        }
        EXPECT_EQ(poppler(target).valid, c.verified ? 1 : 0);
        // After the rewrite the document holds no signature either, as the file.
        const auto signatures = document->signatures().value();
        ASSERT_EQ(signatures.size(), c.verified ? 1u : 0u);
        if (!c.verified)
            continue;
        signatures[0]->verifySignatureWithDocument(document);
        EXPECT_TRUE(signatures[0]->signers().at(0)->isSignVerified());
    }
}

// After an agreed rewrite the document says what the file says: the field is there, unsigned,
// and neither the file nor the page still shows the signed appearance. The signed file's time
// is the one asked for, to the second.
TEST(SignedSave, AnAgreedRewriteLeavesAnUnsignedFieldInTheDocumentAndTheFile)
{
    FixtureFolder dir;
    const QDateTime signedAt = QDateTime::fromSecsSinceEpoch(981173106);
    const auto file = signedWithFace(dir, signedAt);

    auto document = TPDFDocument::createWithURL(qpath(file));
    ASSERT_EQ(document->signatures().value().size(), 1u);
    EXPECT_EQ(document->signatures().value().at(0)->date(), std::optional<QDateTime>(signedAt));
    ASSERT_TRUE(redactCorner(document));
    document->setMayInvalidateSignatures(true);
    ASSERT_TRUE(document->writeToURL(qpath(file)));

    std::string said;
    EXPECT_EQ(poppler(file, &said).total, 0) << said;
    EXPECT_NE(said.find("The signature form field is not signed."), std::string::npos) << said;
    EXPECT_EQ(drawnText(file).find("Zebedee"), std::string::npos) << drawnText(file);
    // The open document: nothing signed to count or verify, and the field drawn empty.
    EXPECT_EQ(document->signedSignatureCount(), 0);
    EXPECT_TRUE(document->signatures().value().empty());
    const auto shown = field<TPDFSignatureWidgetAnnotation>(document, "Approval");
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->isSigned());
    EXPECT_EQ(shown->signature(), nullptr);
    const auto reopened = TPDFDocument::createWithURL(qpath(file));
    EXPECT_TRUE(field<TPDFSignatureWidgetAnnotation>(reopened, "Approval"));
}

// What is written from a signed document that must be rewritten (here after a redaction) holds
// no signature, and its page claims none: the signed field is drawn empty there, also one whose
// widget is a kid of the field. A copy leaves the open document signed, as it was; the
// document's own rewrite leaves it unsigned, as its file.
TEST(SignedSave, ARewriteDrawsTheSignedFieldsEmptyInWhatItWrites)
{
    struct Write {
        const char* name;
        std::function<bool(TPDFDocument&, const QString&)> write;
        bool isCopy;
    };
    const Write writes[] = {
        {"a save", [](TPDFDocument& d, const QString& p) { return d.writeToURL(p); }, false},
        {"removing security", [](TPDFDocument& d, const QString& p) { return d.writeDecryptToURL(p); }, false},
        {"a copy", [](TPDFDocument& d, const QString& p) { return d.writeCopyToURL(p); }, true},
        {"a flattened copy", [](TPDFDocument& d, const QString& p) { return d.writeFlattenToURL(p); }, true},
        {"a PDF/A copy", [](TPDFDocument& d, const QString& p) { return d.writePDFAToURL(p, 2); }, true},
        {"an optimised copy", [](TPDFDocument& d, const QString& p) { return d.writeOptimizeToURL(p, QVariantMap{}); },
         true},
        // As Reduce File Size runs it: the user's settings, progress and a cancel never asked for.
        {"a compressed copy",
         [](TPDFDocument& d, const QString& p) {
             bool written = false;
             d.writeOptimizeToURLWithOptimizeOptions(
                 p, {}, [](float, float) {}, [] { return false; }, [&](bool ok) { written = ok; });
             return written;
         },
         true},
    };
    const std::pair<const char*, std::filesystem::path (*)(const FixtureFolder&)> fixtures[] = {
        {"a signed widget", [](const FixtureFolder& dir) { return signedWithFace(dir); }},
        {"a field with its widget as a kid", signedFieldWithKid},
    };
    const auto check = [](std::filesystem::path (*make)(const FixtureFolder&), const Write& w) {
            FixtureFolder dir;
            const auto file = make(dir);
            auto document = TPDFDocument::createWithURL(qpath(file));
            ASSERT_TRUE(redactCorner(document));
            document->setMayInvalidateSignatures(true);
            const auto target = dir.file("written.pdf");
            ASSERT_TRUE(w.write(*document, qpath(target)));

            EXPECT_TRUE(orlo::test::qpdfCheck(target));
            std::string said;
            EXPECT_EQ(poppler(target, &said).total, 0) << said;
            EXPECT_EQ(drawnText(target).find("Zebedee"), std::string::npos) << drawnText(target);
            const auto shown = field<TPDFSignatureWidgetAnnotation>(document, "Approval");
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->isSigned(), w.isCopy);
            EXPECT_EQ(document->signedSignatureCount(), w.isCopy ? 1 : 0);
    };
    for (const auto& [shape, make] : fixtures)
        for (const Write& w : writes) {
            SCOPED_TRACE(std::string(shape) + ", " + w.name);
            check(make, w);
        }
}

// The optimised copy of a signed document is made from a working copy: a cancel reaches the run
// there too, which stops at the page it was asked at, writes nothing and leaves the document
// signed.
TEST(SignedSave, ACancelStopsTheOptimisedCopyOfASignedDocument)
{
    FixtureFolder dir;
    const auto form = signtest::twoWidgetPdf(dir, "form.pdf", "Second", {});
    const std::string id = signtest::digitalId(dir);
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
    const auto file = dir.file("signed.pdf");
    int result = 0;
    CTaskQueueManager::sharedManager()->submitSyncTask([&] {
        result = signtest::signWidget(form, file, 0, sign, nullptr, nullptr, nullptr, 2, [](VTQPDFDocument& doc) {
            for (int i = 1; i < 6; ++i)
                doc.InsertPage(i, {300, 300});
        });
    });
    ASSERT_EQ(result, 1);
    auto document = TPDFDocument::createWithURL(qpath(file));
    ASSERT_EQ(document->pageCount(), 6u);
    ASSERT_EQ(document->signedSignatureCount(), 1);
    document->setMayInvalidateSignatures(true);

    const auto target = dir.file("smaller.pdf");
    std::vector<float> heard;
    int asksAfterTheCancel = -1;
    std::optional<bool> written;
    document->writeOptimizeToURLWithOptimizeOptions(
        qpath(target), {}, [&](float index, float) { heard.push_back(index); },
        [&] {
            if (heard.empty() || heard.back() < 2)
                return false;
            ++asksAfterTheCancel;
            return true;
        },
        [&](bool ok) { written = ok; });
    EXPECT_EQ(written, std::optional<bool>(false));
    // A page may be heard of more than once; none after the cancel, and the run asks no more.
    EXPECT_EQ(std::set<float>(heard.begin(), heard.end()), (std::set<float>{0, 1, 2}));
    EXPECT_EQ(asksAfterTheCancel, 0);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(document->signedSignatureCount(), 1);
}

// Reset Form, agreed and undone, then saved: the signed field is as the file held it, so the save
// adds nothing of it after the signed bytes, the signature stays valid and its face is drawn.
TEST(SignedSave, AnUndoneResetLeavesTheSignedFieldOutOfTheUpdate)
{
    struct Case {
        const char* name;
        std::function<std::filesystem::path(const FixtureFolder&)> make;
        int valid;        // what pdfsig finds valid (the kid's value claims bytes it never signed)
        bool showsFace;   // the field draws "Zebedee"
        QStringList kept; // the fields of which the update holds nothing
    };
    const Case cases[] = {
        {"a signed widget with a face", [](const FixtureFolder& dir) { return signedWithFace(dir); }, 1, true,
         {"Approval"}},
        {"a field with its widget as a kid", signedFieldWithKid, 0, true, {"Approval"}},
        // The check box's reset turned it off, as it was; the text field, without an appearance
        // in the file, gets one with any save.
        {"a form with other fields", [](const FixtureFolder& dir) { return signedForm(dir, "signed.pdf"); }, 1, false,
         {"Approval", "Agree"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder dir;
        const auto file = c.make(dir);
        const std::string signedFile = fileBytes(file);
        std::set<int> untouched;
        for (const QString& name : c.kept) {
            const std::set<int> objects = fieldObjects(file, name);
            ASSERT_GE(objects.size(), 2u) << name.toStdString();
            untouched.insert(objects.begin(), objects.end());
        }
        auto document = TPDFDocument::createWithURL(qpath(file));
        ASSERT_EQ(document->signedSignatureCount(), 1);
        // As the Reset Form command does it, each field with the state it had, undone backwards.
        std::vector<std::pair<std::shared_ptr<TPDFWidgetAnnotation>, std::shared_ptr<const VTQPDFFieldState>>> kept;
        for (const auto& annotation : document->pageAtIndex(0)->annotations().value())
            if (auto widget = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(annotation)) {
                kept.emplace_back(widget, widget->editState());
                widget->reset();
            }
        ASSERT_EQ(document->signedSignatureCount(), 0);
        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
            ASSERT_TRUE(it->first->restoreEditState(it->second));
        ASSERT_EQ(document->signedSignatureCount(), 1);
        ASSERT_TRUE(document->writeToURL(qpath(file), true));

        const std::string saved = fileBytes(file);
        EXPECT_TRUE(startsWith(saved, signedFile)) << "the signed bytes stay as they were";
        EXPECT_TRUE(orlo::test::qpdfCheck(file));
        const std::set<int> updated = sigtest::objectsWrittenAfter(file, signedFile.size());
        for (const int object : untouched)
            EXPECT_FALSE(updated.count(object)) << object << ": " << sigtest::shownObject(file, object);
        std::string said;
        EXPECT_EQ(poppler(file, &said).valid, c.valid) << said;
        EXPECT_EQ(drawnText(file).find("Zebedee") != std::string::npos, c.showsFace) << drawnText(file);
    }
}

// A field filled and saved, then Reset Form agreed and undone: the document holds what the file
// holds, so a copy written then, by the writer of changes as by the copy of an unchanged
// document, is the file's bytes, and the signature stays valid. The objects the reset made, which
// the undo let go of, are no change to list.
TEST(SignedSave, AnUndoneResetAfterASaveWritesNothingNew)
{
    for (const bool streams : {false, true}) {
        SCOPED_TRACE(streams ? "cross-reference stream" : "cross-reference table");
        FixtureFolder dir;
        const auto file = signedForm(dir, "signed.pdf", false, streams);
        auto document = TPDFDocument::createWithURL(qpath(file));
        field<TPDFTextWidgetAnnotation>(document, "Name")->setStringValue("Zweiter Wert");
        ASSERT_TRUE(document->writeToURL(qpath(file), true));
        const std::string saved = fileBytes(file);
        ASSERT_EQ(poppler(file).valid, 1);

        // As the Reset Form command does it, each field with the state it had, undone backwards.
        std::vector<std::pair<std::shared_ptr<TPDFWidgetAnnotation>, std::shared_ptr<const VTQPDFFieldState>>> kept;
        for (const auto& annotation : document->pageAtIndex(0)->annotations().value())
            if (auto widget = std::dynamic_pointer_cast<TPDFWidgetAnnotation>(annotation)) {
                kept.emplace_back(widget, widget->editState());
                widget->reset();
            }
        ASSERT_EQ(document->signedSignatureCount(), 0);
        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
            ASSERT_TRUE(it->first->restoreEditState(it->second));
        ASSERT_EQ(document->signedSignatureCount(), 1);

        const struct {
            const char* name;
            std::function<bool(const QString&)> write;
        } writers[] = {
            {"the writer of changes", [&](const QString& path) { return document->writeCopyToURL(path, true); }},
            {"the copy of an unchanged document",
             [&](const QString& path) { return document->writeUnchangedToURL(path, true); }},
        };
        for (const auto& writer : writers) {
            SCOPED_TRACE(writer.name);
            const auto copy = dir.file("copy.pdf");
            ASSERT_TRUE(writer.write(qpath(copy)));
            const std::string written = fileBytes(copy);
            EXPECT_TRUE(written == saved) << "appended: " << ::testing::PrintToString(written.substr(std::min(saved.size(), written.size())));
            EXPECT_EQ(poppler(copy).valid, 1);
        }
    }
}
