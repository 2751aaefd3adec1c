#include "SignatureTestSupport.h"

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "page/TPDFPage.h"

#include "support/FileSizeLimit.h"
#include "support/Frozen.h"

#include <sys/mount.h>

#include <set>

using orlo::test::FixtureFolder;
using orlo::test::runTool;
using sigtest::qpath;
using signtest::fileBytes;

namespace {

std::shared_ptr<TPDFSignatureWidgetAnnotation> fieldNamed(const std::shared_ptr<TPDFDocument>& document, const QString& name)
{
    auto page = document->pageAtIndex(0);
    if (!page)
        return nullptr;
    for (const auto& annotation : page->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}))
        if (auto widget = std::dynamic_pointer_cast<TPDFSignatureWidgetAnnotation>(annotation))
            if (widget->fieldName() == name)
                return widget;
    return nullptr;
}

std::set<std::string> entriesOf(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// What poppler says of every signature of the file.
std::string popplerVerdict(const std::filesystem::path& file)
{
    return runTool({"pdfsig", "-no-ocsp", "-nocert", file.string()}).output;
}

// A tmpfs of its own, for as long as the object lives; none without the right to mount.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& at, const char* size) : m_at(at)
    {
        std::filesystem::create_directories(at);
        m_mounted = mount("tmpfs", at.c_str(), "tmpfs", 0, size) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            umount(m_at.c_str());
    }
    bool mounted() const { return m_mounted; }

private:
    std::filesystem::path m_at;
    bool m_mounted = false;
};

}  // namespace

TEST(SignatureSigning, TheSignedFileIsTheOldFileAndAValidSignature)
{
    FixtureFolder dir;
    sigtest::trustOnly({});
    const auto form = signtest::twoWidgetPdf(dir, "form.pdf", "Second", {});
    const std::string id = signtest::digitalId(dir);
    const std::string before = fileBytes(form);

    auto document = TPDFDocument::createWithURL(qpath(form));
    auto widget = fieldNamed(document, "Approval");
    ASSERT_TRUE(widget);
    const auto target = dir.file("signed.pdf");
    ASSERT_TRUE(document->writeSignatureToURL(qpath(target), widget, QString::fromStdString(id), "pw", QString("Berlin"),
                                              QString("Approved"), 0));
    EXPECT_EQ(fileBytes(form), before) << "the source stays";
    // So does the open source document: nothing to save, and a copy saved from it is unsigned.
    EXPECT_FALSE(document->isModified());
    EXPECT_FALSE(widget->isSigned());
    ASSERT_TRUE(document->writeToURL(qpath(dir.file("copy.pdf"))));
    const std::string copied = popplerVerdict(dir.file("copy.pdf"));
    EXPECT_EQ(copied.find("Signature Validation"), std::string::npos) << copied;
    EXPECT_NE(copied.find("Approval\n  The signature form field is not signed."), std::string::npos) << copied;
    const auto form2 = runTool({"mutool", "show", dir.file("copy.pdf").string(), "trailer/Root/AcroForm"});
    EXPECT_EQ(form2.exitCode, 0) << form2.output;
    EXPECT_EQ(form2.output.find("SigFlags"), std::string::npos) << form2.output;
    EXPECT_TRUE(orlo::test::qpdfCheck(target));
    EXPECT_NE(popplerVerdict(target).find("Signature is Valid"), std::string::npos) << popplerVerdict(target);
    const auto compared = runTool({"cmp", "-n", std::to_string(before.size()), form.string(), target.string()});
    EXPECT_EQ(compared.exitCode, 0) << compared.output;
    EXPECT_EQ(entriesOf(dir.path()).count("signed.pdf"), 1u);
    for (const auto& name : entriesOf(dir.path()))
        EXPECT_EQ(name.find(".sign-"), std::string::npos) << name;

    // The signer's certificate is trusted from now on, and the signature reads back.
    EXPECT_EQ(QDir(TPDFSignatureTrustStore::userTrustFolder()).entryList({"*.crt"}, QDir::Files).size(), 1);
    auto reopened = TPDFDocument::createWithURL(qpath(target));
    auto signature = reopened->signatures().value().at(0);
    EXPECT_EQ(signature->fieldName(), QString("Approval"));
    EXPECT_EQ(signature->reason(), QString("Approved"));
    EXPECT_EQ(signature->location(), QString("Berlin"));
    // An approval signature restricts nothing.
    EXPECT_EQ(signature->permissions(), TPDFSignaturePermissionsFormFillingAndAnnotations);
    EXPECT_TRUE(signature->signers().at(0)->isCertTrusted());
    signature->verifySignatureWithDocument(reopened);
    EXPECT_TRUE(signature->signers().at(0)->isSignVerified());

    // Signing the second field onto the file itself keeps the first signature valid.
    auto second = fieldNamed(reopened, "Second");
    ASSERT_TRUE(second);
    const std::string once = fileBytes(target);
    // This one marks its appearance as a signature appearance.
    ASSERT_TRUE(reopened->writeSignatureToURL(qpath(target), second, QString::fromStdString(id), "pw", std::nullopt,
                                              std::nullopt, true, 0));
    const std::string verdict = popplerVerdict(target);
    EXPECT_EQ(fileBytes(target).compare(0, once.size(), once), 0);
    size_t valid = 0;
    for (size_t at = verdict.find("Signature is Valid"); at != std::string::npos; at = verdict.find("Signature is Valid", at + 1))
        ++valid;
    EXPECT_EQ(valid, 2u) << verdict;
    EXPECT_TRUE(orlo::test::qpdfCheck(target));
    EXPECT_EQ(QDir(TPDFSignatureTrustStore::userTrustFolder()).entryList({"*.crt"}, QDir::Files).size(), 1) << "once";
    auto twice = TPDFDocument::createWithURL(qpath(target));
    EXPECT_FALSE(fieldNamed(twice, "Approval")->isDynamicSignAppearance());
    EXPECT_TRUE(fieldNamed(twice, "Second")->isDynamicSignAppearance());
}

TEST(SignatureSigning, AFailedSigningLeavesTheTargetAsItWas)
{
    FixtureFolder dir;
    const auto form = signtest::twoWidgetPdf(dir, "form.pdf", "Second", {});
    const std::string id = signtest::digitalId(dir);
    dir.writeFile("old.pdf", "the user's old file");
    const auto target = dir.file("old.pdf");
    auto document = TPDFDocument::createWithURL(qpath(form));
    auto widget = fieldNamed(document, "Approval");
    ASSERT_TRUE(widget);
    const auto sign = [&](const std::filesystem::path& to, const char* password) {
        return document->writeSignatureToURL(qpath(to), widget, QString::fromStdString(id), password, std::nullopt,
                                             std::nullopt, 2);
    };
    const auto untouched = [&](const char* what) {
        EXPECT_EQ(fileBytes(target), "the user's old file") << what;
        EXPECT_EQ(entriesOf(dir.path()), (std::set<std::string>{"form.pdf", "form.pdf.raw", "id.p12", "old.pdf"})) << what;
    };

    EXPECT_FALSE(sign(target, "wrong"));
    EXPECT_EQ(document->signingFailure(), TPDFSigningFailure::DigitalID);
    untouched("wrong password");
    EXPECT_FALSE(document->writeSignatureToURL(qpath(target), widget, qpath(dir.file("missing.p12")), "pw", std::nullopt,
                                               std::nullopt, 2));
    EXPECT_EQ(document->signingFailure(), TPDFSigningFailure::DigitalID);
    untouched("no digital ID");
    {
        orlo::test::FileSizeLimit fullDisk(4096);
        EXPECT_FALSE(sign(target, "pw"));
    }
    untouched("writes past the limit");
    {
        orlo::test::Frozen frozenFolder(dir.path());
        orlo::test::Frozen frozenFile(target);
        if (frozenFolder.frozen() && frozenFile.frozen()) {
            EXPECT_FALSE(sign(target, "pw"));
            EXPECT_EQ(document->signingFailure(), TPDFSigningFailure::Target);
        }
    }
    untouched("read-only file and folder");

    // A disk that holds the old file but not the signed one.
    SmallDisk disk(dir.file("disk"), "size=24k");
    if (disk.mounted()) {
        const auto onDisk = dir.file("disk") / "old.pdf";
        std::filesystem::copy_file(target, onDisk);
        {
            std::ofstream filler(dir.file("disk") / "filler", std::ios::binary);
            filler << std::string(12 * 1024, 'x');
        }
        EXPECT_FALSE(sign(onDisk, "pw"));
        EXPECT_EQ(fileBytes(onDisk), "the user's old file") << "full disk";
        EXPECT_EQ(entriesOf(dir.file("disk")), (std::set<std::string>{"filler", "old.pdf"}));
    }

    // Nothing was lost on the way: the same signing works where it can be written.
    EXPECT_TRUE(sign(target, "pw"));
    EXPECT_NE(popplerVerdict(target).find("Signature is Valid"), std::string::npos);
}

// A form filled in and saved to its own file, then signed in a field made after the save: the
// save may have rewritten the file (fonts subset), so that the open document no longer reads
// what is on disk. The signing still starts from what the document holds now.
TEST(SignatureSigning, AFieldMadeAfterASaveSignsIntoAnotherFile)
{
    sigtest::trustOnly({});
    for (const bool subsetFonts : {false, true}) {
        SCOPED_TRACE(subsetFonts ? "saved whole" : "saved by an update");
        FixtureFolder dir;
        const auto form = signtest::twoWidgetPdf(dir, "form.pdf", "Second", {});
        const std::string id = signtest::digitalId(dir);
        auto document = TPDFDocument::createWithURL(qpath(form));
        auto page = document->pageAtIndex(0);
        auto text = std::make_shared<TPDFTextWidgetAnnotation>();
        ASSERT_TRUE(text->initWithDocument(document));
        page->addAnnotation(text);
        text->setBounds(QRectF(50, 550, 200, 24));
        text->setFieldName("Text1");
        text->setStringValue("Erster Wert");
        text->updateAppearanceStream();
        ASSERT_TRUE(document->writeToURL(qpath(form), subsetFonts));
        const std::string saved = fileBytes(form);

        auto field = std::make_shared<TPDFSignatureWidgetAnnotation>();
        ASSERT_TRUE(field->initWithDocument(document));
        page->addAnnotation(field);
        field->setBounds(QRectF(300, 550, 150, 50));
        field->setFieldName("Signature1");
        const auto target = dir.file("form_Signed.pdf");
        ASSERT_TRUE(document->writeSignatureToURL(qpath(target), field, QString::fromStdString(id), "pw", std::nullopt,
                                                  std::nullopt, 0));
        EXPECT_TRUE(orlo::test::qpdfCheck(target));
        const std::string verdict = popplerVerdict(target);
        EXPECT_NE(verdict.find("Signature1"), std::string::npos) << verdict;
        EXPECT_NE(verdict.find("Signature is Valid"), std::string::npos) << verdict;
        EXPECT_NE(verdict.find("Total document signed"), std::string::npos) << verdict;
        const auto objects = runTool({"qpdf", "--json=2", "--json-key=qpdf", target.string()});
        EXPECT_NE(objects.output.find("\"/V\": \"u:Erster Wert\""), std::string::npos) << "the value is signed";
        EXPECT_EQ(fileBytes(form), saved) << "the document's own file stays";
        EXPECT_FALSE(field->isSigned());
        EXPECT_EQ(document->signingFailure(), TPDFSigningFailure::None);
        // Into the replaced file itself the open document cannot sign: it would no longer match
        // the file it shows. The user is told so, and the file stays.
        const bool intoOwn = document->writeSignatureToURL(qpath(form), field, QString::fromStdString(id), "pw",
                                                           std::nullopt, std::nullopt, 0);
        EXPECT_EQ(intoOwn, !subsetFonts);
        if (subsetFonts) {
            EXPECT_EQ(document->signingFailure(), TPDFSigningFailure::Document);
            EXPECT_EQ(fileBytes(form), saved);
        }
        for (const auto& name : entriesOf(dir.path()))
            EXPECT_EQ(name.find(".sign-"), std::string::npos) << name;
    }
}

// Level 0 signs for approval: no DocMDP reference and no /Perms in the catalog. Levels 1 to 3
// certify: the catalog's /Perms /DocMDP names the signature dictionary that carries the
// reference, so that other readers take it for a well-formed certification.
TEST(SignatureSigning, AnApprovalHasNoDocMdpAndACertificationIsNamedByTheCatalog)
{
    sigtest::trustOnly({});
    const struct {
        int64_t permissions;
        bool certified;
        TPDFSignaturePermissions read;
    } cases[] = {
        {0, false, TPDFSignaturePermissionsFormFillingAndAnnotations},
        {1, true, TPDFSignaturePermissionsNoChanges},
        {2, true, TPDFSignaturePermissionsFormFilling},
        {3, true, TPDFSignaturePermissionsFormFillingAndAnnotations},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.permissions);
        FixtureFolder dir;
        const auto form = signtest::twoWidgetPdf(dir, "form.pdf", "Second", {});
        const std::string id = signtest::digitalId(dir);
        auto document = TPDFDocument::createWithURL(qpath(form));
        const auto target = dir.file("signed.pdf");
        ASSERT_TRUE(document->writeSignatureToURL(qpath(target), fieldNamed(document, "Approval"),
                                                  QString::fromStdString(id), "pw", std::nullopt, std::nullopt,
                                                  c.permissions));
        EXPECT_TRUE(orlo::test::qpdfCheck(target));
        EXPECT_NE(popplerVerdict(target).find("Signature is Valid"), std::string::npos) << popplerVerdict(target);
        const auto perms = runTool({"mutool", "show", target.string(), "trailer/Root/Perms/DocMDP"});
        // mutool counts array entries from 1.
        const auto value = runTool({"mutool", "show", target.string(), "trailer/Root/AcroForm/Fields/1/V"});
        EXPECT_EQ(fileBytes(target).find("/DocMDP") != std::string::npos, c.certified);
        if (c.certified) {
            EXPECT_EQ(perms.exitCode, 0) << perms.output;
            // The same object as the field's value.
            EXPECT_EQ(perms.output.substr(0, perms.output.find(" obj")), value.output.substr(0, value.output.find(" obj")));
        }
        auto reopened = TPDFDocument::createWithURL(qpath(target));
        auto signature = reopened->signatures().value().at(0);
        EXPECT_EQ(signature->isCertification(), c.certified);
        EXPECT_EQ(signature->permissions(), c.read);
        // Signed into another file: the open document has no certification of its own either.
        ASSERT_TRUE(document->writeToURL(qpath(dir.file("copy.pdf"))));
        EXPECT_EQ(fileBytes(dir.file("copy.pdf")).find("/Perms"), std::string::npos);
    }
}

// A certification is a document's first signature: once a field is signed, certifying another
// fails and leaves the target as it was, while an approval of it still signs.
TEST(SignatureSigning, OnlyTheFirstSignatureCertifies)
{
    FixtureFolder dir;
    sigtest::trustOnly({});
    const auto form = signtest::twoWidgetPdf(dir, "form.pdf", "Second", {});
    const QString id = QString::fromStdString(signtest::digitalId(dir));
    const auto once = dir.file("once.pdf");
    {
        auto document = TPDFDocument::createWithURL(qpath(form));
        ASSERT_TRUE(document->writeSignatureToURL(qpath(once), fieldNamed(document, "Approval"), id, "pw",
                                                  std::nullopt, std::nullopt, 0));
    }
    auto document = TPDFDocument::createWithURL(qpath(once));
    const auto second = fieldNamed(document, "Second");
    const auto target = dir.file("twice.pdf");
    for (const int64_t refused : {2, 4, -1}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(document->writeSignatureToURL(qpath(target), second, id, "pw", std::nullopt, std::nullopt, refused));
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    ASSERT_TRUE(document->writeSignatureToURL(qpath(target), second, id, "pw", std::nullopt, std::nullopt, 0));
    EXPECT_TRUE(orlo::test::qpdfCheck(target));
    EXPECT_EQ(fileBytes(target).find("/Perms"), std::string::npos);
    const std::string verdict = popplerVerdict(target);
    EXPECT_NE(verdict.find("Signature is Valid"), verdict.rfind("Signature is Valid")) << verdict;
}
