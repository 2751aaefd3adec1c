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

struct Signed {
    std::shared_ptr<TPDFDocument> document;
    std::shared_ptr<TPDFSignature> signature;
};

Signed signedWith(const FixtureFolder& dir, const std::string& name, int64_t permissions = 2)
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

const QString kSigner = QString::fromUtf8("\"Jürgen Grüße <jg@example.test>\"");

}  // namespace

TEST(SignatureStatePanel, EveryLineFollowsTheVerdict)
{
    FixtureFolder dir;
    sigapp::trustOnly({"good.pem"});
    Signed made = signedWith(dir, "good.pdf");
    const auto& signer = made.signature->signers().front();
    ASSERT_TRUE(signer->isSignVerified());
    ASSERT_TRUE(signer->isCertTrusted());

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
    CDSignatureCertificateStateViewController panel;
    panel.signature = made.signature;
    for (const auto& c : cases) {
        signer->setIsSignVerified(c.verified);
        signer->setIsCertTrusted(c.trusted);
        panel.reloadData();
        const CDSignatureStateTexts& texts = panel.texts();
        EXPECT_EQ(texts.imageName, c.image);
        EXPECT_EQ(panel.imageView()->property("imageName").toString(), c.image);
        EXPECT_EQ(texts.headline, c.headline);
        ASSERT_EQ(texts.lines.size(), 5);
        EXPECT_EQ(texts.lines[0], c.integrity);
        EXPECT_EQ(texts.lines[2], "- Allow form filling and signing (the signature remains valid)");
        EXPECT_EQ(texts.lines[3], c.identity);
        EXPECT_EQ(texts.lines[4], "- Signing time from local system clock");
        const QString date = signatureStateDateText(*made.signature->date());
        EXPECT_EQ(texts.signingTime, "Signing Time:" + date);
        EXPECT_EQ(texts.lines[1], "- Signature Verified At:" + date);
        EXPECT_EQ(texts.summaryTitle, QString("Validity Summary") + QChar(0xFF1A));
    }
}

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

TEST(SignatureStatePanel, PermissionLines)
{
    const struct {
        int64_t permissions;
        const char* line;
    } cases[] = {
        {0, "- Allow form filling and signing (the signature remains valid)"},
        {1, "- Any changes will invalidate the signature"},
        {2, "- Allow form filling and signing (the signature remains valid)"},
        {3, "- Allow form filling, signing, and annotation creation and editing (the signature remains valid)"},
    };
    sigapp::trustOnly({"good.pem"});
    for (const auto& c : cases) {
        FixtureFolder dir;
        Signed made = signedWith(dir, "p.pdf", c.permissions);
        if (!made.signature)
            continue;
        EXPECT_EQ(signatureStateTexts(made.signature).lines[2], c.line) << c.permissions;
    }
}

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
    const QDateTime local = instant.toTimeZone(QTimeZone::systemTimeZone());
    const QString text = signatureStateDateText(instant);
    EXPECT_TRUE(text.startsWith(local.toString("yyyy/MM/dd HH:mm:ss") + " GMT")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("Z") || text.contains(QRegularExpression("GMT[+-]\\d\\d:\\d\\d$"))) << text.toStdString();
}

TEST(SignatureStatePanel, ButtonsReportToTheOpener)
{
    CDSignatureCertificateStateViewController panel;
    QList<int> codes;
    panel.closeButton()->click();  // no block: nothing
    panel.actionBlock = [&](CDSignatureCertificateStateViewController*, int code) { codes << code; };
    panel.closeButton()->click();
    panel.signPropertiesButtonClick();
    EXPECT_EQ(codes, (QList<int>{1, 2}));
}
