/*
 * Signs, alters and reopens small PDF fixtures, then checks what the signature panel says about
 * them: image name, headline, five lines of detail and times. Most tests call signatureStateTexts
 * directly on a signature read back from the file, while two drive the panel itself through
 * reloadData and its buttons. A test that needs a verdict sets the trusted certificates first,
 * opens the document and calls verifySignatureWithDocument before reading texts. The last test
 * also runs each altered file through pdfsig, so the expected verdicts rest on a second
 * implementation.
 */
#include "SignatureTestSupport.h"

#include "signature/TPDFSignature.h"
#include "signature/TPDFSigner.h"
#include "signatures/digitalid/CDSignatureCertificateStateViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QTimeZone>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using sigapp::qpath;

namespace {

// Holds the document next to the signature taken from it, so a test that keeps the result keeps
// both.
struct Signed {
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<TPDFSignature> signature;
};

// Signs a fixture, opens it and verifies each signature that has signers; if there are several,
// the last one is returned. Fields not yet signed have no signers and are passed over. The check
// at the end is an EXPECT because a fatal ASSERT can only be used in a function returning void.
Signed signedWith(const FixtureFolder& dir, const std::string& name, int64_t permissions = 0)
{
    Signed made;
    made.document = TPDFDocument::createWithURL(qpath(sigapp::signedPdf(dir, name, permissions)));
    for (const auto& signature : made.document->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}))
        if (!signature->signers().empty()) {
            signature->verifySignatureWithDocument(made.document);
            made.signature = signature;
        }
    EXPECT_TRUE(made.signature);
    return made;
}

// The quotation marks belong to the expected headline text, and the umlauts check that a non-ASCII
// signer name comes through intact.
const QString kSigner = QString::fromUtf8("\"Jürgen Grüße <jg@example.test>\"");

}  // namespace

// Verifies a real signature once, then overrides the two flags on its signer to reach all four
// combinations. The signing and check times stay those of the real signature throughout.
TEST(SignatureStatePanel, EveryLineFollowsTheVerdict)
{
    FixtureFolder dir;
    sigapp::trustOnly({"good.pem"});
    Signed made = signedWith(dir, "good.pdf");
    const auto& signer = made.signature->signers().front();
    // Both flags must start out true from real verification; otherwise the forced values below
    // would be tested on a signature that was never good.
    ASSERT_TRUE(signer->isSignVerified());
    ASSERT_TRUE(signer->isCertTrusted());

    // The integrity line follows `verified` alone and the identity line follows `trusted` alone,
    // while image and headline let a failed verification win. So false/true gives "Invalid
    // signature" together with "Signer Identity: Valid", and only true/false gives "Unknown
    // signature".
    const struct {
        bool verified, trusted;
        const char* image;
        QString headline;
        const char* integrity;
        const char* identity;
    } cases[] = {
        {true, true, "ZQNImageNameSigntureVerifySuccess", "Valid signature: Signer " + kSigner,
         "- The document has not been modified since signing", "- Signer Identity: Valid"},
        {true, false, "ZQNImageNameSigntureTrustedFailure", "Unknown signature: Signer " + kSigner,
         "- The document has not been modified since signing", "- Signer Identity: Invalid"},
        {false, true, "ZQNImageNameSigntureVerifyFailures", "Invalid signature: Signer " + kSigner,
         "- The signature is corrupted, unable to verify document integrity", "- Signer Identity: Valid"},
        {false, false, "ZQNImageNameSigntureVerifyFailures", "Invalid signature: Signer " + kSigner,
         "- The signature is corrupted, unable to verify document integrity", "- Signer Identity: Invalid"},
    };
    // One panel serves all four rows, so reloadData has to replace everything left from the row
    // before.
    CDSignatureCertificateStateViewController panel;
    panel.signature = made.signature;
    for (const auto& c : cases) {
        signer->setIsSignVerified(c.verified);
        signer->setIsCertTrusted(c.trusted);
        panel.reloadData();
        const CDSignatureStateTexts& texts = panel.texts();
        EXPECT_EQ(texts.imageName, c.image);
        // The widget is checked as well as the texts, since the name could be right in the texts
        // and never reach the image view.
        EXPECT_EQ(panel.imageView()->property("imageName").toString(), c.image);
        EXPECT_EQ(texts.headline, c.headline);
        // Fatal, because the indexes 0 to 4 below need all five lines.
        ASSERT_EQ(texts.lines.size(), 5);
        EXPECT_EQ(texts.lines[0], c.integrity);
        // The fixture was signed with permissions 0, which makes it an approval signature whatever
        // the two flags say.
        EXPECT_EQ(texts.lines[2], "- Approval signature: any change after signing is shown as a change");
        EXPECT_EQ(texts.lines[3], c.identity);
        EXPECT_EQ(texts.lines[4], "- Signing time from local system clock");
        EXPECT_EQ(texts.signingTime, "Signing Time:" + signatureStateDateText(*made.signature->date()));
        EXPECT_EQ(texts.lines[1], "- Signature Verified At:" + signatureStateDateText(*signer->authenDate()));
        // The title ends in the character U+FF1A, not the ASCII colon U+003A, so replacing one
        // with the other breaks the comparison.
        EXPECT_EQ(texts.summaryTitle, QString("Validity Summary") + QChar(0xFF1A));
    }
}

// When verification fails, the first line reports a corrupted signature and makes no claim about
// the document being modified, because a broken signature can't vouch for what was signed.
TEST(SignatureStatePanel, ModifiedDocumentIsSaidOnlyWhenTheSignatureVerified)
{
    FixtureFolder dir;
    sigapp::trustOnly({"good.pem"});
    auto document = TPDFDocument::createWithURL(qpath(sigapp::tamperedPdf(dir, "tampered.pdf")));
    std::shared_ptr<TPDFSignature> signature;
    for (const auto& candidate : document->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}))
        if (!candidate->signers().empty())
            signature = candidate;
    ASSERT_TRUE(signature);
    signature->verifySignatureWithDocument(document);
    EXPECT_EQ(signatureStateTexts(signature).lines[0],
              "- The signature is corrupted, unable to verify document integrity");
    EXPECT_EQ(signatureStateTexts(signature).imageName, "ZQNImageNameSigntureVerifyFailures");
}

// No signature is verified here: the permission line is expected to come from the structure of the
// opened file alone.
TEST(SignatureStatePanel, PermissionLinesFollowACertification)
{
    // What a later update does to the signed file: nothing, take /P out of the reference's
    // transform parameters, or take /Perms out of the catalog.
    enum Change { kAsSigned, kWithoutP, kNotNamed };
    // The row with 3 and kWithoutP expects the text of level 2, the default PDF gives a missing
    // /P. Starting from 3 makes the fallback distinguishable from the value that was signed.
    const struct {
        int64_t permissions;
        Change change;
        const char* line;
    } cases[] = {
        {0, kAsSigned, "- Approval signature: any change after signing is shown as a change"},
        {1, kAsSigned, "- Any changes will invalidate the signature"},
        {2, kAsSigned, "- Allow form filling and signing (the signature remains valid)"},
        {3, kAsSigned, "- Allow form filling, signing, and annotation creation and editing (the signature remains valid)"},
        {3, kWithoutP, "- Allow form filling and signing (the signature remains valid)"},
        // The same reference without the catalog naming the signature is an approval's.
        {1, kNotNamed, "- Approval signature: any change after signing is shown as a change"},
        {2, kNotNamed, "- Approval signature: any change after signing is shown as a change"},
    };
    sigapp::trustOnly({"good.pem"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.permissions);
        // Permissions 1, 2 and 3 each occur in two rows, so the change is needed as well to tell
        // which row failed.
        SCOPED_TRACE(int(c.change));
        // A new folder for each row lets every row use the name p.pdf without meeting the file of
        // the row before.
        FixtureFolder dir;
        const auto file = sigapp::signedPdf(dir, "p.pdf", c.permissions);
        if (c.change == kWithoutP) {
            // Follows the references to the object to be replaced: the field in object 5 names its
            // signature value, and that names its transform parameters.
            const std::string value = sigapp::entryAfter(sigapp::qpdfObject(file, "5"), "/V ", " ");
            const std::string params = sigapp::entryAfter(sigapp::qpdfObject(file, value), "/TransformParams ", " ");
            ASSERT_FALSE(params.empty());
            // Writes the same object number again without /P. The later definition takes
            // precedence, while the signed bytes before it stay as they were.
            sigapp::appendUpdate(file, {{std::stoi(params), "<< /Type /TransformParams >>"}});
        } else if (c.change == kNotNamed) {
            std::string catalog = sigapp::qpdfObject(file, "1");
            const auto perms = catalog.find("/Perms");
            ASSERT_NE(perms, std::string::npos) << catalog;
            // Cuts from "/Perms" through the first ">>" after it, with 2 for the length of ">>".
            // With "/Perms << /DocMDP 7 0 R >>" at 20, ">>" is found at 44 and 44 + 2 - 20 = 26
            // characters go. This relies on the /Perms dictionary having no dictionary nested in
            // it.
            catalog.erase(perms, catalog.find(">>", perms) + 2 - perms);
            sigapp::appendUpdate(file, {{1, catalog}});
        }
        auto document = TPDFDocument::createWithURL(qpath(file));
        std::shared_ptr<TPDFSignature> signature;
        for (const auto& candidate : document->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}))
            if (!candidate->signers().empty())
                signature = candidate;
        ASSERT_TRUE(signature);
        EXPECT_EQ(signatureStateTexts(signature).lines[2], c.line);
    }
}

// A null signature is accepted input. It reads as a failed one: empty signer name in quotes, "-"
// for both times, and the form-filling text for permissions, not the approval text.
TEST(SignatureStatePanel, WithoutASignatureEveryLineHasItsDefault)
{
    const CDSignatureStateTexts texts = signatureStateTexts(nullptr);
    EXPECT_EQ(texts.imageName, "ZQNImageNameSigntureVerifyFailures");
    EXPECT_EQ(texts.headline, "Invalid signature: Signer \"\"");
    EXPECT_EQ(texts.signingTime, "-");
    EXPECT_EQ(texts.lines, (QStringList{"- The signature is corrupted, unable to verify document integrity", "-",
                                        "- Allow form filling and signing (the signature remains valid)",
                                        "- Signer Identity: Invalid", "- Signing time from local system clock"}));
}

TEST(SignatureStatePanel, DateTextKeepsLatinDigitsAndTheZone)
{
    const QDateTime instant(QDate(2026, 12, 28), QTime(13, 40, 5), Qt::UTC);
    // The expected text is worked out in the machine's own zone, so the test holds wherever it
    // runs: "2026/12/28 13:40:05 GMT" at UTC, "2026/12/28 15:40:05 GMT+02:00" two hours ahead.
    const QDateTime local = instant.toTimeZone(QTimeZone::systemTimeZone());
    const QString text = signatureStateDateText(instant);
    EXPECT_TRUE(text.startsWith(local.toString("yyyy/MM/dd HH:mm:ss") + " GMT")) << text.toStdString();
    // The zone once: "GMT" alone for UTC, else its offset.
    if (local.offsetFromUtc() == 0)
        EXPECT_TRUE(text.endsWith(" GMT")) << text.toStdString();
    else
        EXPECT_TRUE(text.contains(QRegularExpression("GMT[+-]\\d\\d:\\d\\d$"))) << text.toStdString();
}

TEST(SignatureStatePanel, ButtonsReportToTheOpener)
{
    CDSignatureCertificateStateViewController panel;
    QList<int> codes;
    panel.closeButton()->click();  // no block: nothing
    panel.actionBlock = [&](CDSignatureCertificateStateViewController*, int code) { codes << code; };
    panel.closeButton()->click();
    panel.signPropertiesButtonClick();
    // Close reports 1 and the properties button 2. Exactly two entries also shows that the click
    // made before the block was set was not delivered later.
    EXPECT_EQ(codes, (QList<int>{1, 2}));
}

// Each change made after signing, as an incremental update (or a byte changed in place): the
// panel says the signature's own validity apart from what became of the document, and agrees
// with pdfsig on both.
TEST(SignatureStatePanel, ChangesAfterSigningAreToldApartFromTheSignature)
{
    FixtureFolder dir;
    sigapp::trustOnly({"good.pem"});
    const auto original = sigapp::signedPdf(dir, "signed.pdf");
    // copy_file reports an error if the target exists, so each variant needs its own name. Every
    // copy carries the same signature as the original.
    const auto copyOf = [&](const std::string& name) {
        std::filesystem::copy_file(original, dir.file(name));
        return dir.file(name);
    };
    const auto withTitle = copyOf("title.pdf");
    const int title = sigapp::nextObjectNumber(withTitle);
    // Adds an information dictionary under an unused object number and points /Info at it, leaving
    // the pages untouched.
    sigapp::appendUpdate(withTitle, {{title, "<< /Title (Paid in full) >>"}},
                         "/Info " + std::to_string(title) + " 0 R");

    // The page as signed, with `entries` put in front of its own.
    const std::string page = sigapp::qpdfObject(original, "3");
    // pageWith adds a /Resources entry below; a page that already had one would end up with the
    // key twice.
    ASSERT_EQ(page.find("/Resources"), std::string::npos) << page;
    // Drops everything through the first "<<" and writes a new opening, so "<< /Type /Page >>"
    // becomes "<< " + entries + " /Type /Page >>".
    const auto pageWith = [&](const std::string& entries) { return "<< " + entries + page.substr(page.find("<<") + 2); };

    const auto withText = copyOf("text.pdf");
    const int text = sigapp::nextObjectNumber(withText), font = text + 1;
    const std::string red = "q 1 0 0 rg BT /F9 18 Tf 20 270 Td (PAID) Tj ET Q";
    std::string textPage = pageWith("/Resources << /Font << /F9 " + std::to_string(font) + " 0 R >> >>");
    // 15 is the length of "/Contents 4 0 R". The old stream stays first in the array, so the added
    // text is drawn after the signed content.
    textPage.replace(textPage.find("/Contents 4 0 R"), 15, "/Contents [ 4 0 R " + std::to_string(text) + " 0 R ]");
    sigapp::appendUpdate(withText, {{3, textPage},
                                    {text, "<< /Length " + std::to_string(red.size()) + " >>\nstream\n" + red + "\nendstream"},
                                    {font, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}});

    const auto withNote = sigapp::annotatedAfterSigning(dir, original, "note.pdf");

    std::string bytes = sigapp::readBytes(original);
    std::string flipped = bytes;
    // Turns the colour "0 0 1 rg" into "1 0 1 rg". The length is unchanged, so object offsets and
    // the signed byte range still fit, and only the digest differs.
    flipped[flipped.find("0 0 1 rg")] = '1';
    dir.writeFile("byte.pdf", flipped);
    // A digit of the signature value itself: the last bytes of the PKCS#7 before its padding.
    std::string value = bytes;
    // Without a space before "<", this matches the hex string of the signature and not the page's
    // "/Contents 4 0 R".
    const auto contents = value.find("/Contents<");
    ASSERT_NE(contents, std::string::npos);
    // Starts at the closing ">" and steps back over the zero padding, ending just past the last
    // nonzero digit.
    auto end = value.find('>', contents);
    while (end > contents && (value[end - 1] == '0' || value[end - 1] == '>'))
        --end;
    // Goes 40 hex digits, or 20 bytes, back from there to land inside the value and not in the
    // padding. The replacement is again one hex digit, so the file keeps its length and the string
    // still parses.
    value[end - 40] = value[end - 40] == 'A' ? 'B' : 'A';
    dir.writeFile("value.pdf", value);

    // Countersigned by the app: the second field signed into a new file.
    {
        auto document = TPDFDocument::createWithURL(qpath(original));
        ASSERT_TRUE(document->writeSignatureToURL(qpath(dir.file("counter.pdf")), sigapp::fieldNamed(document, "Second"),
                                                  sigapp::digitalId(dir), "pw", QString("Berlin"), QString("Also"), 0));
    }
    // The countersigned file must begin with the original byte for byte, or the first signature
    // would be broken instead of merely followed by an update. Comparing inside ASSERT_TRUE keeps
    // a failure from printing both files.
    ASSERT_TRUE(bytes == sigapp::readBytes(dir.file("counter.pdf")).substr(0, bytes.size()));

    const QString valid = "Valid signature: Signer " + kSigner;
    const QString changed = "Valid signature, document changed after signing: Signer " + kSigner;
    const QString invalid = "Invalid signature: Signer " + kSigner;
    const QString notChanged = "- The document has not been modified since signing";
    const QString corrupted = "- The signature is corrupted, unable to verify document integrity";
    // `signature` is an index among the signed signatures only. `valid` and `whole` are separate
    // verdicts: a new title gives true/false, since the signature holds but no longer covers the
    // whole file, while a flipped byte gives false/true.
    const struct Row {
        const char* name;
        std::filesystem::path file;
        size_t signature;
        bool valid, whole;
        TPDFSignatureDocumentState state;
        const char* image;
        QString headline, integrity;
    } rows[] = {
        {"no change", original, 0, true, true, TPDFSignatureDocumentStateUnchanged, "ZQNImageNameSigntureVerifySuccess",
         valid, notChanged},
        {"new title", withTitle, 0, true, false, TPDFSignatureDocumentStateChanged, "ZQNImageNameSigntureTrustedFailure",
         changed, "- The document has been modified since signing: document properties changed"},
        {"red text on page 1", withText, 0, true, false, TPDFSignatureDocumentStateChanged,
         "ZQNImageNameSigntureTrustedFailure", changed,
         "- The document has been modified since signing: content of page 1 changed"},
        {"free-text annotation", withNote, 0, true, false, TPDFSignatureDocumentStateChanged,
         "ZQNImageNameSigntureTrustedFailure", changed,
         "- The document has been modified since signing: annotation added on page 1"},
        {"byte in the signed range", dir.file("byte.pdf"), 0, false, true, TPDFSignatureDocumentStateUnknown,
         "ZQNImageNameSigntureVerifyFailures", invalid, corrupted},
        {"signature value", dir.file("value.pdf"), 0, false, true, TPDFSignatureDocumentStateUnknown,
         "ZQNImageNameSigntureVerifyFailures", invalid, corrupted},
        {"countersigned, first", dir.file("counter.pdf"), 0, true, false, TPDFSignatureDocumentStateChanged,
         "ZQNImageNameSigntureTrustedFailure", changed,
         "- The document has been modified since signing: signature field signed on page 1"},
        {"countersigned, second", dir.file("counter.pdf"), 1, true, true, TPDFSignatureDocumentStateUnchanged,
         "ZQNImageNameSigntureVerifySuccess", valid, notChanged},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto poppler = sigapp::pdfsigVerdicts(row.file);
        ASSERT_GT(poppler.size(), row.signature);
        EXPECT_EQ(poppler[row.signature].valid, row.valid);
        EXPECT_EQ(poppler[row.signature].whole, row.whole);

        auto document = TPDFDocument::createWithURL(qpath(row.file));
        const auto list = document->signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{});
        // Unsigned fields are filtered out so that the index means the same signature here as in
        // the pdfsig results.
        std::vector<std::shared_ptr<TPDFSignature>> signedOnes;
        for (const auto& signature : list)
            if (!signature->signers().empty())
                signedOnes.push_back(signature);
        ASSERT_GT(signedOnes.size(), row.signature);
        const auto& signature = signedOnes[row.signature];
        // One second of slack, so a check time kept in whole seconds still passes: a check at
        // 10:00:05.7 stored as 10:00:05 would otherwise fall before the start.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        signature->verifySignatureWithDocument(document);
        EXPECT_EQ(signature->signers().front()->isSignVerified(), row.valid);
        // Coverage is compared only for a valid signature; for the invalid rows the expected
        // document state is Unknown.
        if (row.valid) {
            EXPECT_EQ(signature->coversWholeDocument(), row.whole);
        }
        EXPECT_EQ(signature->documentState(), row.state);

        const CDSignatureStateTexts texts = signatureStateTexts(signature);
        EXPECT_EQ(texts.imageName, row.image);
        EXPECT_EQ(texts.headline, row.headline);
        // value() gives an empty string for a missing line, so a short list fails the comparison
        // instead of reading out of bounds.
        EXPECT_EQ(texts.lines.value(0), row.integrity);
        // An approval signature's DocMDP reference is not in force: every change after it shows.
        EXPECT_EQ(texts.lines.value(2), "- Approval signature: any change after signing is shown as a change");
        // When it was checked, not when it was signed.
        const auto checked = signature->signers().front()->authenDate();
        // Fatal, because the optional check time is dereferenced in the lines that follow.
        ASSERT_TRUE(checked);
        EXPECT_GE(*checked, before);
        EXPECT_EQ(texts.lines.value(1), "- Signature Verified At:" + signatureStateDateText(*checked));
    }
}
