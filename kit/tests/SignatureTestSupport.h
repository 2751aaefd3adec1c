// What the kit's signature tests share: signed files made with the test PKI, the user's trusted
// certificates emptied and filled, and a look at a signed file through poppler and qpdf.
#pragma once

#include "KitTestHelpers.h"
#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "queues/CTaskQueueManager.h"
#include "signature/TPDFSignature.h"
#include "signature/TPDFSignatureCertificate.h"
#include "signature/TPDFSignatureConfig.h"
#include "signature/TPDFSignatureTrustStore.h"
#include "signature/TPDFSigner.h"

#include "support/FixtureFolder.h"
#include "support/SignTestSupport.h"
#include "support/TestPki.h"

#include <QDateTime>
#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace sigtest {

using kittest::qpath;

// The user's trusted certificates hold exactly these files of the test PKI.
inline void trustOnly(const std::vector<std::string>& names)
{
    QDir(TPDFSignatureTrustStore::userTrustFolder()).removeRecursively();
    ASSERT_TRUE(TPDFSignatureTrustStore::makePrivateFolder(TPDFSignatureTrustStore::userTrustFolder()));
    for (const auto& name : names)
        ASSERT_TRUE(QFile::copy(qpath(orlo::test::pkiFile(name)),
                                TPDFSignatureTrustStore::userTrustFolder() + "/" + QString::fromStdString(name)));
}

// The two-widget page with "Approval" signed by the good leaf (DocMDP 2) into `name`.
inline std::filesystem::path signedByUs(const orlo::test::FixtureFolder& dir, const std::string& name,
                                        const char* reason = nullptr, const char* url = nullptr)
{
    const auto form = signtest::twoWidgetPdf(dir, name + ".form.pdf", "Second", {});
    const std::string id = signtest::digitalId(dir, {}, name + ".p12");
    VTQPDFSignPKCS12 sign(id.c_str(), "pw", url);
    int result = 0;
    // On the engine queue, whose thread owns the engine's context.
    CTaskQueueManager::sharedManager()->submitSyncTask(
        [&] { result = signtest::signWidget(form, dir.file(name), 0, sign, nullptr, reason, "Berlin"); });
    EXPECT_EQ(result, 1);
    return dir.file(name);
}

// The text the first page shows, its annotations' faces included, as poppler draws them (MuPDF
// draws a signature field without a value in a face of its own).
inline std::string drawnText(const std::filesystem::path& pdf)
{
    return orlo::test::runTool({"pdftotext", "-q", "-f", "1", "-l", "1", pdf.string(), "-"}).output;
}

// The form of twoWidgetPdf with "Approval" signed by the good leaf under a face that names
// "Zebedee", at that time, into "signed.pdf".
inline std::filesystem::path signedWithFace(const orlo::test::FixtureFolder& dir, const QDateTime& signedAt = QDateTime())
{
    const auto form = signtest::twoWidgetPdf(dir, "form.pdf", "Second", {});
    const std::string id = signtest::digitalId(dir);
    auto source = TPDFDocument::createWithURL(qpath(form));
    std::shared_ptr<TPDFSignatureWidgetAnnotation> approval;
    for (const auto& annotation : source->pageAtIndex(0)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{}))
        if (auto widget = std::dynamic_pointer_cast<TPDFSignatureWidgetAnnotation>(annotation);
            widget && widget->fieldName() == "Approval")
            approval = widget;
    EXPECT_TRUE(approval);
    TPDFSignatureConfig look;
    look.isDrawOnlyContent = true;
    look.contents = {{"Signed by", "Zebedee"}};
    if (approval)
        approval->signAppearanceConfig(look);
    const auto file = dir.file("signed.pdf");
    EXPECT_TRUE(approval && source->writeSignatureToURL(qpath(file), approval, QString::fromStdString(id), "pw",
                                                        std::nullopt, std::nullopt, 0, signedAt));
    EXPECT_NE(drawnText(file).find("Zebedee"), std::string::npos) << drawnText(file);
    return file;
}

// pdfsig's own signature of `source` in a new field "Other", written to `name`.
inline std::filesystem::path signedByPoppler(const orlo::test::FixtureFolder& dir, const std::filesystem::path& source,
                                             const std::string& name)
{
    const std::string db = orlo::test::nssDatabaseWithSigner(dir.path());
    EXPECT_FALSE(db.empty());
    const auto made = orlo::test::runTool({"pdfsig", "-nssdir", db, "-add-signature", "-nick", "signer", "-reason",
                                           "Because", "-new-signature-field-name", "Other", source.string(),
                                           dir.file(name).string()});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return dir.file(name);
}

// What qpdf shows of object `number` of the file: its value, or with `raw` its stream's bytes as
// stored.
inline std::string shownObject(const std::filesystem::path& file, int number, bool raw = false)
{
    std::vector<std::string> argv = {"qpdf", "--show-object=" + std::to_string(number)};
    if (raw)
        argv.push_back("--raw-stream-data");
    argv.push_back(file.string());
    return orlo::test::runTool(argv).output;
}

// The object number an entry of a shown value refers to ("/N 12 0 R" for "/N "); 0 for none.
inline int referenceAfter(const std::string& shown, const std::string& key)
{
    const size_t at = shown.find(key);
    return at == std::string::npos ? 0 : std::atoi(shown.c_str() + at + key.size());
}

// The objects that the file's updates after its first `bytes` bytes write: those its
// cross-reference places at or past them, an object in an object stream by where that stream is.
inline std::set<int> objectsWrittenAfter(const std::filesystem::path& file, size_t bytes)
{
    std::map<int, long long> offsets;
    std::map<int, int> inStream;
    std::istringstream table(orlo::test::runTool({"qpdf", "--show-xref", file.string()}).output);
    for (std::string line; std::getline(table, line);) {
        const int number = std::atoi(line.c_str());
        if (const size_t at = line.find("offset = "); at != std::string::npos)
            offsets[number] = std::atoll(line.c_str() + at + 9);
        else if (const size_t in = line.find("stream = "); in != std::string::npos)
            inStream[number] = std::atoi(line.c_str() + in + 9);
    }
    for (const auto& [number, stream] : inStream)
        offsets[number] = offsets.count(stream) ? offsets[stream] : 0;
    std::set<int> written;
    for (const auto& [number, offset] : offsets)
        if (offset >= static_cast<long long>(bytes))
            written.insert(number);
    return written;
}

}  // namespace sigtest
