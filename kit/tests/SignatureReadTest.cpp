#include "SignatureTestSupport.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "page/TPDFPage.h"

#include "support/TsaResponder.h"

#include "signature/yopenssl/openssl_verfy.h"

#include <QTimeZone>

#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <thread>

using orlo::test::FixtureFolder;
using orlo::test::pkiFile;
using orlo::test::runTool;
using sigtest::qpath;

namespace {

// A page whose signature fields carry the given signature dictionaries (objects 5 on), each listed
// in the form; `onPage` false leaves the field off every page.
std::filesystem::path fieldsPdf(const FixtureFolder& dir, const std::string& name, const std::vector<std::string>& values,
                                bool onPage = true, const std::string& catalogEntries = "")
{
    std::vector<std::string> objects = {"", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "",
                                        "<< /Length 0 >>\nstream\n\nendstream"};
    std::string fields, annots;
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string field = std::to_string(5 + 2 * i), value = std::to_string(6 + 2 * i);
        fields += field + " 0 R ";
        if (onPage)
            annots += field + " 0 R ";
        objects.push_back("<< /Type /Annot /Subtype /Widget /FT /Sig /T (F" + std::to_string(i) + ") /V " + value
                          + " 0 R /Rect [10 10 110 60] " + (onPage ? "/P 3 0 R " : "") + ">>");
        objects.push_back(values[i]);
    }
    objects[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields + "] >> " + catalogEntries + ">>";
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Annots [" + annots + "] >>";
    dir.writeFile(name, orlo::test::pdfFromObjects(objects));
    return dir.file(name);
}

std::string hexOf(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace

TEST(SignatureRead, OursAndPopplersSignaturesAreListedWithTheirEntries)
{
    FixtureFolder dir;
    const auto ours = sigtest::signedByUs(dir, "ours.pdf", "Approved");
    const auto both = sigtest::signedByPoppler(dir, ours, "both.pdf");
    auto document = TPDFDocument::createWithURL(qpath(both));
    const auto list = document->signatures();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(document->mSignatures().size(), 2u);

    struct Case {
        QString field;
        std::optional<QString> reason;
        std::optional<QString> location;
        TPDFSignaturePermissions permissions;
        QRectF bounds;
    } cases[] = {
        // An approval signature: its DocMDP reference is not in force without the catalog's /Perms.
        {"Approval", QString("Approved"), QString("Berlin"), TPDFSignaturePermissionsFormFillingAndAnnotations,
         QRectF(20, 200, 200, 50)},
        {"Other", QString("Because"), std::nullopt, TPDFSignaturePermissionsFormFillingAndAnnotations, QRectF()},
    };
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].field.toStdString());
        auto& s = (*list)[i];
        EXPECT_EQ(s->fieldName(), cases[i].field);
        // Neither writes a Name: it falls back to the signer's common name.
        EXPECT_EQ(s->name(), QString::fromUtf8("Jürgen Grüße"));
        EXPECT_EQ(s->reason(), cases[i].reason);
        EXPECT_EQ(s->location(), cases[i].location);
        EXPECT_EQ(s->filter(), QString("Adobe.PPKLite"));
        EXPECT_EQ(s->subFilter(), QString("adbe.pkcs7.detached"));
        EXPECT_EQ(s->permissions(), cases[i].permissions);
        if (!cases[i].bounds.isNull()) {
            EXPECT_EQ(s->bounds(), cases[i].bounds);
        }
        EXPECT_EQ(s->pageIndexWithDocument(document), 0u);
        ASSERT_TRUE(s->date());
        EXPECT_LT(std::abs(s->date()->secsTo(QDateTime::currentDateTime())), 3600);
        ASSERT_EQ(s->signers().size(), 1u);
        ASSERT_TRUE(s->signers()[0]->certificates());
        EXPECT_EQ(s->signers()[0]->certificates()->back()->subjectDict().value("CN"), QString::fromUtf8("Jürgen Grüße"));
        auto widget = s->signatureWidgetAnnotationWithDocument(document);
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->fieldName(), cases[i].field);
        EXPECT_EQ(s->signatureWidgetAnnotationWithDocument(document), widget) << "kept";
    }
    EXPECT_FALSE(TPDFDocument::create()->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}).size());
}

TEST(SignatureRead, SigningTimesHonourTheirZone)
{
    const QDateTime local(QDate(2023, 6, 15), QTime(12, 34, 56));
    const QDateTime utc(QDate(2023, 6, 15), QTime(12, 34, 56), Qt::UTC);
    struct Case {
        const char* text;
        std::optional<QDateTime> expected;
    } cases[] = {
        {"D:20230615123456+08'00'", utc.addSecs(-8 * 3600)},
        {"D:20230615123456-05'30'", utc.addSecs(5 * 3600 + 30 * 60)},
        {"20230615123456Z", utc},
        {"D:202306151234+00'00'", utc.addSecs(-56)},
        {"D:20230615123456", local},
        {"20230615", QDateTime(QDate(2023, 6, 15), QTime(0, 0))},
        {"D:2023", std::nullopt},
        {"D:", std::nullopt},
        {"D:20231315123456Z", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = TPDFSignature::dateFromPDFText(c.text);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_EQ(got->toMSecsSinceEpoch(), c.expected->toMSecsSinceEpoch());
        }
    }
}

TEST(SignatureRead, PermissionLevelsAndFieldsWithoutAPage)
{
    FixtureFolder dir;
    const std::string sig = "/Type /Sig /Filter /Adobe.PPKLite /M (D:20230615123456Z) ";
    const auto docMdp = [&](int p) {
        return "<< " + sig + "/Reference [<< /TransformMethod /DocMDP /TransformParams << /P " + std::to_string(p)
               + " >> >>] >>";
    };
    // Only a certification (the catalog's /Perms /DocMDP names it) restricts changes; the same
    // reference on any other signature does not.
    const std::string certifies = "/Perms << /DocMDP 6 0 R >> ";
    const struct {
        const char* name;
        std::string value;
        std::string catalog;
        TPDFSignaturePermissions expected;
    } cases[] = {
        {"certified, P 0", docMdp(0), certifies, TPDFSignaturePermissionsFormFilling},
        {"certified, P 4", docMdp(4), certifies, TPDFSignaturePermissionsFormFilling},
        {"certified, P 1", docMdp(1), certifies, TPDFSignaturePermissionsNoChanges},
        {"certified, P 3", docMdp(3), certifies, TPDFSignaturePermissionsFormFillingAndAnnotations},
        {"reference alone, P 1", docMdp(1), "", TPDFSignaturePermissionsFormFillingAndAnnotations},
        {"reference alone, P 2", docMdp(2), "", TPDFSignaturePermissionsFormFillingAndAnnotations},
        {"/Perms naming another", docMdp(1), "/Perms << /DocMDP 4 0 R >> ",
         TPDFSignaturePermissionsFormFillingAndAnnotations},
        {"certified UR3", "<< " + sig + "/Reference [<< /TransformMethod /UR3 /TransformParams << /P 1 >> >>] >>",
         certifies, TPDFSignaturePermissionsFormFillingAndAnnotations},
        {"no reference", "<< " + sig + ">>", certifies, TPDFSignaturePermissionsFormFillingAndAnnotations},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = TPDFDocument::createWithURL(qpath(fieldsPdf(dir, "levels.pdf", {c.value}, true, c.catalog)));
        const auto list = document->signatures();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ(list->front()->permissions(), c.expected);
        // No PKCS#7: no signer, so no name to fall back on.
        EXPECT_TRUE(list->front()->signers().empty());
        EXPECT_FALSE(list->front()->name());
        EXPECT_FALSE(list->front()->verifySignature(document));
    }

    const auto off = fieldsPdf(dir, "off.pdf", {"<< " + sig + ">>"}, false);
    auto offDocument = TPDFDocument::createWithURL(qpath(off));
    const auto offList = offDocument->signatures();
    ASSERT_TRUE(offList && offList->size() == 1);
    EXPECT_EQ(offList->front()->pageIndexWithDocument(offDocument), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(offList->front()->pageIndexWithDocument(nullptr), 0u);
    EXPECT_FALSE(offList->front()->signatureWidgetAnnotationWithDocument(offDocument));
}

TEST(SignatureVerify, AFileAlteredAfterAVerificationNoLongerVerifies)
{
    FixtureFolder dir;
    const auto file = sigtest::signedByUs(dir, "signed.pdf");
    auto document = TPDFDocument::createWithURL(qpath(file));
    auto signature = document->signatures().value().at(0);
    EXPECT_FALSE(signature->modifyInfos());
    signature->verifySignatureWithDocument(document);
    auto signer = signature->signers().at(0);
    EXPECT_TRUE(signer->isSignVerified());
    ASSERT_TRUE(signer->authenDate());
    ASSERT_TRUE(signature->modifyInfos());
    EXPECT_TRUE(signature->modifyInfos()->empty());
    EXPECT_EQ(signature->documentState(), TPDFSignatureDocumentStateUnchanged);
    EXPECT_TRUE(signature->coversWholeDocument());
    EXPECT_TRUE(signature->verifySignature(document));
    EXPECT_TRUE(signature->verifyDocument(document));

    // One byte of the signed page content changes under the same open document.
    std::string bytes = signtest::fileBytes(file);
    // The binary comment on the second line lies inside the first signed range.
    const auto at = bytes.find('\n');
    ASSERT_LT(at + 2, bytes.size());
    bytes[at + 2] = char(bytes[at + 2] ^ 1);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    signature->verifySignatureWithDocument(document);
    EXPECT_FALSE(signer->isSignVerified());
    EXPECT_EQ(signature->documentState(), TPDFSignatureDocumentStateUnknown);
    EXPECT_FALSE(signature->verifySignature(document));
}

// What became of the document after a signature, for signatures made by the kit (approval and
// certifications of each level) and by pdfsig, each followed by one change saved by mutool as an
// incremental update: only a certification lets the changes its level allows read as permitted.
TEST(SignatureVerify, ChangesAfterSigningFollowTheCertificationLevel)
{
    FixtureFolder dir;
    sigtest::trustOnly({"good.pem"});
    const auto form = signtest::twoWidgetPdf(dir, "form.pdf", "Second", {});
    const std::string id = signtest::digitalId(dir);
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
    const auto onEngine = [](const std::function<void()>& work) {
        CTaskQueueManager::sharedManager()->submitSyncTask(work);
    };
    // The same form whose first field already holds the signature dictionary the catalog names
    // as its certification; signing fills that dictionary in.
    dir.writeFile("certifiable.pdf",
                  orlo::test::pdfFromObjects({
                      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> /Perms << /DocMDP 7 0 R >> >>",
                      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Annots [5 0 R 6 0 R] >>",
                      "<< /Length 26 >>\nstream\n0 0 1 rg 10 10 50 50 re f\nendstream",
                      "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /V 7 0 R /Rect [20 200 220 250] /F 4 "
                      "/P 3 0 R >>",
                      "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Second) /Rect [20 100 220 150] /F 4 /P 3 0 R >>",
                      "<< /Type /Sig >>",
                  }));
    const auto signedByKit = [&](const std::string& name, int permission, bool certification) {
        int result = 0;
        onEngine([&] {
            result = signtest::signWidget(certification ? dir.file("certifiable.pdf") : form, dir.file(name), 0, sign,
                                          nullptr, nullptr, nullptr, permission);
        });
        EXPECT_EQ(result, 1);
        return dir.file(name);
    };
    const struct Signer {
        const char* name;
        std::filesystem::path file;
        QString field;
    } signers[] = {
        {"approval, DocMDP 2 in its reference", signedByKit("approval.pdf", 2, false), "Approval"},
        {"certification P 1", signedByKit("p1.pdf", 1, true), "Approval"},
        {"certification P 2", signedByKit("p2.pdf", 2, true), "Approval"},
        {"certification P 3", signedByKit("p3.pdf", 3, true), "Approval"},
        {"pdfsig, no reference", sigtest::signedByPoppler(dir, form, "pdfsig.pdf"), "Other"},
    };

    constexpr auto U = TPDFSignatureDocumentStateUnchanged, P = TPDFSignatureDocumentStatePermittedChanges,
                   C = TPDFSignatureDocumentStateChanged;
    const std::string freeText =
        "var a = doc.addObject(doc.newDictionary()); a.put('Type', doc.newName('Annot'));"
        "a.put('Subtype', doc.newName('FreeText')); a.put('Rect', [20, 20, 280, 60]); a.put('P', doc.findPage(0));"
        "a.put('Contents', doc.newString('VOID - PAID 0 EUR')); a.put('DA', doc.newString('/Helv 12 Tf 1 0 0 rg'));"
        "doc.findPage(0).get('Annots').push(a);";
    const std::string emptyField =
        "var w = doc.addObject(doc.newDictionary()); w.put('Type', doc.newName('Annot'));"
        "w.put('Subtype', doc.newName('Widget')); w.put('FT', doc.newName('Sig')); w.put('T', doc.newString('Third'));"
        "w.put('Rect', [20, 20, 220, 60]); w.put('P', doc.findPage(0)); doc.findPage(0).get('Annots').push(w);"
        "form.get('Fields').push(w);";
    const std::string content = "doc.findPage(0).put('Contents', doc.addStream('1 0 0 rg 10 10 50 50 re f', null));";
    // Per signer, in the order above: approval, P 1, P 2, P 3, pdfsig.
    const struct Change {
        const char* name;
        std::string script;  // empty with `countersign`: no change, or the second field signed
        bool countersign;
        TPDFSignatureDocumentState states[5];
    } changes[] = {
        {"no change", "", false, {U, U, U, U, U}},
        {"free-text annotation added", freeText, false, {C, C, C, P, C}},
        {"empty signature field added", emptyField, false, {C, C, P, P, C}},
        {"second field signed", "", true, {C, C, P, P, C}},
        {"page content replaced", content, false, {C, C, C, C, C}},
    };
    for (size_t s = 0; s < std::size(signers); ++s) {
        const Signer& signer = signers[s];
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(signer.name) + ", " + change.name);
            std::filesystem::path file = signer.file;
            if (change.countersign) {
                file = dir.file("countersigned.pdf");
                int result = 0;
                onEngine([&] { result = signtest::signWidget(signer.file, file, 1, sign); });
                ASSERT_EQ(result, 1);
            } else if (!change.script.empty()) {
                file = signtest::changedAfterSigning(dir, signer.file, change.script);
                ASSERT_FALSE(file.empty());
            }
            auto document = TPDFDocument::createWithURL(qpath(file));
            std::shared_ptr<TPDFSignature> signature;
            for (const auto& candidate : document->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}))
                if (candidate->fieldName() == signer.field)
                    signature = candidate;
            ASSERT_TRUE(signature);
            signature->verifySignatureWithDocument(document);
            ASSERT_FALSE(signature->signers().empty());
            EXPECT_TRUE(signature->signers().front()->isSignVerified()) << "the signed bytes are untouched";
            EXPECT_EQ(signature->isCertification(), s >= 1 && s <= 3);
            const TPDFSignatureDocumentState expected = change.states[s];
            EXPECT_EQ(signature->documentState(), expected);
            EXPECT_EQ(signature->coversWholeDocument(), expected == U);
            ASSERT_TRUE(signature->modifyInfos());
            EXPECT_EQ(signature->modifyInfos()->empty(), expected == U);
        }
    }
}

TEST(SignatureTrust, ThroughTheChainThroughTheLeafAndNotByAnotherSigner)
{
    FixtureFolder dir;
    const auto file = sigtest::signedByUs(dir, "trust.pdf");
    struct Case {
        const char* what;
        std::vector<std::string> trusted;
        bool expected;
    } cases[] = {
        {"root", {"root.pem"}, true},
        {"leaf", {"good.pem"}, true},
        {"nothing", {}, false},
        {"a stranger", {"stranger.pem"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sigtest::trustOnly(c.trusted);
        auto document = TPDFDocument::createWithURL(qpath(file));
        auto signer = document->signatures().value().at(0)->signers().at(0);
        EXPECT_EQ(signer->isCertTrusted(), c.expected);
        ASSERT_TRUE(signer->certificates());
        EXPECT_EQ(signer->certificates()->back()->isTrusted(), c.expected);
        EXPECT_EQ(signer->certificates()->back()->signer(), signer);
    }

    // Two signers: the good leaf (its chain carried) and a second RSA key of the intermediate,
    // whose certificate is left out. Its larger serial sorts it after the leaf in the PKCS#7.
    sigtest::trustOnly({"root.pem"});
    const std::string key = dir.file("second.key").string(), csr = dir.file("second.csr").string(),
                      cert = dir.file("second.pem").string();
    for (const std::vector<std::string>& step : {
             std::vector<std::string>{"openssl", "genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048",
                                      "-out", key},
             std::vector<std::string>{"openssl", "req", "-new", "-key", key, "-subj", "/CN=Second Signer", "-out", csr},
             std::vector<std::string>{"openssl", "x509", "-req", "-in", csr, "-CA", pkiFile("inter.pem").string(),
                                      "-CAkey", pkiFile("inter.key").string(), "-set_serial", "0x7FFF", "-days", "30",
                                      "-out", cert}}) {
        const auto done = runTool(step);
        ASSERT_EQ(done.exitCode, 0) << done.output;
    }
    dir.writeFile("data.bin", "signed data");
    dir.writeFile("carried.pem", signtest::fileBytes(pkiFile("good.pem")) + signtest::fileBytes(pkiFile("chain.pem")));
    const auto made = runTool({"openssl", "cms", "-sign", "-binary", "-outform", "DER", "-md", "sha256", "-nocerts",
                               "-signer", pkiFile("good.pem").string(), "-inkey", pkiFile("good.key").string(),
                               "-signer", cert, "-inkey", key, "-certfile", dir.file("carried.pem").string(),
                               "-in", dir.file("data.bin").string(), "-out", dir.file("two.p7s").string()});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const auto two = fieldsPdf(dir, "two.pdf",
                               {"<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /ByteRange [0 1 2 3]"
                                " /Contents <" + hexOf(signtest::fileBytes(dir.file("two.p7s"))) + "> >>"});
    auto document = TPDFDocument::createWithURL(qpath(two));
    auto signature = document->signatures().value().at(0);
    ASSERT_EQ(signature->signers().size(), 2u);
    EXPECT_TRUE(signature->signers()[0]->isCertTrusted());
    EXPECT_FALSE(signature->signers()[1]->isCertTrusted()) << "judged on its own";
    EXPECT_FALSE(signature->signers()[1]->certificates());
}

TEST(SignatureTrust, TwoThreadsDecidingAtOnceAgree)
{
    FixtureFolder dir;
    const auto file = sigtest::signedByUs(dir, "threads.pdf");
    sigtest::trustOnly({"good.pem"});
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(QFile::copy(qpath(pkiFile("stranger.pem")),
                                TPDFSignatureTrustStore::userTrustFolder() + QString("/other%1.pem").arg(i)));
    auto document = TPDFDocument::createWithURL(qpath(file));
    auto signature = document->signatures().value().at(0);
    auto certificate = signature->signers().at(0)->certificates()->back();
    std::atomic<int> untrusted{0};
    std::thread viewer([&] {
        for (int i = 0; i < 30; ++i) {
            certificate->setIsTrusted(false);
            certificate->checkCertificateIsTrusted();
            if (!certificate->isTrusted())
                ++untrusted;
        }
    });
    for (int i = 0; i < 30; ++i) {
        signature->checkCertificateIsTrusted();
        if (!signature->signers()[0]->isCertTrusted())
            ++untrusted;
    }
    viewer.join();
    EXPECT_EQ(untrusted.load(), 0);
}

TEST(SignatureRead, TheTimestampSignatureAndItsDate)
{
    FixtureFolder dir;
    orlo::test::TsaResponder tsa;
    ASSERT_TRUE(tsa.running());
    SetCallBack_HTTPsend(orlo::test::loopbackHttpSend);
    const std::string url = tsa.url();
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-2);
    const auto file = sigtest::signedByUs(dir, "stamped.pdf", nullptr, url.c_str());
    SetCallBack_HTTPsend(nullptr);
    const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(2);

    sigtest::trustOnly({"root.pem"});
    auto document = TPDFDocument::createWithURL(qpath(file));
    auto signer = document->signatures().value().at(0)->signers().at(0);
    auto timestamp = signer->timestampSignature();
    ASSERT_TRUE(timestamp);
    EXPECT_TRUE(timestamp->isAssignment());
    EXPECT_EQ(timestamp->name(), QString("Orlo Test TSA"));
    ASSERT_TRUE(timestamp->date());
    EXPECT_EQ(timestamp->date()->timeSpec(), Qt::UTC);
    EXPECT_GE(*timestamp->date(), before.addSecs(-1));
    EXPECT_LE(*timestamp->date(), after);
    ASSERT_EQ(timestamp->signers().size(), 1u);
    EXPECT_TRUE(timestamp->signers()[0]->isSignVerified());
    EXPECT_TRUE(timestamp->verifyTimestampAuthority());

    // The time-stamp signature outlives the signature it came from.
    document.reset();
    signer.reset();
    EXPECT_EQ(timestamp->name(), QString("Orlo Test TSA"));
    EXPECT_TRUE(timestamp->verifyTimestampAuthority());
}
