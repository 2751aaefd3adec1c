// Signed documents for the app's signature tests: a page with two signature fields, the first
// signed through the kit with the test PKI's good leaf; trust set by hand.
#pragma once

#include "annotations/TPDFSignatureWidgetAnnotation.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "signature/TPDFSignature.h"
#include "signature/TPDFSignatureTrustStore.h"

#include "support/FixtureFolder.h"
#include "support/TestPki.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sigapp {

inline QString qpath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

inline std::string readBytes(const std::filesystem::path& path)
{
    std::stringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

// The user's trusted certificates hold exactly these files of the test PKI.
inline void trustOnly(const std::vector<std::string>& names)
{
    QDir(TPDFSignatureTrustStore::userTrustFolder()).removeRecursively();
    ASSERT_TRUE(TPDFSignatureTrustStore::makePrivateFolder(TPDFSignatureTrustStore::userTrustFolder()));
    for (const auto& name : names)
        ASSERT_TRUE(QFile::copy(qpath(orlo::test::pkiFile(name)),
                                TPDFSignatureTrustStore::userTrustFolder() + "/" + QString::fromStdString(name)));
}

// A one-page form with two unsigned signature fields, "Approval" and "Second"; with `pages`
// more blank pages after it.
inline std::filesystem::path formPdf(const orlo::test::FixtureFolder& dir, const std::string& name, int pages = 1)
{
    std::string kids = "3 0 R";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R] >> >>", "",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Annots [5 0 R 6 0 R] >>",
        "<< /Length 26 >>\nstream\n0 0 1 rg 10 10 50 50 re f\nendstream",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [20 200 220 250] /F 4 /P 3 0 R >>",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Second) /Rect [20 100 220 150] /F 4 /P 3 0 R >>"};
    for (int i = 1; i < pages; ++i) {
        kids += " " + std::to_string(objects.size() + 1) + " 0 R";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>");
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    dir.writeFile(name, orlo::test::pdfFromObjects(objects));
    return dir.file(name);
}

// A PKCS#12 digital ID (password "pw") of the good leaf with its chain.
inline QString digitalId(const orlo::test::FixtureFolder& dir)
{
    using orlo::test::pkiFile;
    const auto made = orlo::test::runTool({"openssl", "pkcs12", "-export", "-inkey", pkiFile("good.key").string(), "-in",
                                           pkiFile("good.pem").string(), "-certfile", pkiFile("chain.pem").string(),
                                           "-passout", "pass:pw", "-out", dir.file("id.p12").string()});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return qpath(dir.file("id.p12"));
}

// The field names of the document's signatures, in the document's order.
inline QStringList signatureFieldNames(TPDFDocument& document)
{
    QStringList names;
    for (const auto& signature : document.signatures().value_or(std::vector<std::shared_ptr<TPDFSignature>>{}))
        if (signature)
            names << signature->fieldName().value_or(QString());
    return names;
}

inline std::shared_ptr<TPDFSignatureWidgetAnnotation> fieldNamed(const std::shared_ptr<TPDFDocument>& document,
                                                                  const QString& name)
{
    for (uint64_t p = 0; p < document->pageCount(); ++p) {
        const auto page = document->pageAtIndex(p);
        if (!page || !page->annotations())
            continue;
        for (const auto& annotation : *page->annotations())
            if (auto field = std::dynamic_pointer_cast<TPDFSignatureWidgetAnnotation>(annotation);
                field && field->fieldName() == name)
                return field;
    }
    return nullptr;
}

// The form with "Approval" signed into `name`: an approval, or a certification of DocMDP level
// `permissions`; with `pages` - 1 blank pages after the form's.
inline std::filesystem::path signedPdf(const orlo::test::FixtureFolder& dir, const std::string& name,
                                       int64_t permissions = 0, int pages = 1)
{
    const auto form = formPdf(dir, name + ".form.pdf", pages);
    const QString id = digitalId(dir);
    auto document = TPDFDocument::createWithURL(qpath(form));
    EXPECT_TRUE(document);
    auto field = fieldNamed(document, "Approval");
    EXPECT_TRUE(field);
    EXPECT_TRUE(document->writeSignatureToURL(qpath(dir.file(name)), field, id, "pw", QString("Berlin"),
                                              QString("Because"), permissions));
    return dir.file(name);
}

// The signed file with a byte of the page content changed after signing.
inline std::filesystem::path tamperedPdf(const orlo::test::FixtureFolder& dir, const std::string& name)
{
    std::string bytes = readBytes(signedPdf(dir, name + ".signed.pdf"));
    const auto at = bytes.find("0 0 1 rg");
    EXPECT_NE(at, std::string::npos);
    bytes[at] = '1';
    dir.writeFile(name, bytes);
    return dir.file(name);
}

// The text after `key` in `text` up to the first of `ends`, "" when the key is missing.
inline std::string entryAfter(const std::string& text, const std::string& key, const std::string& ends)
{
    const auto at = text.find(key);
    if (at == std::string::npos)
        return {};
    const auto from = at + key.size();
    return text.substr(from, text.find_first_of(ends, from) - from);
}

// One object of the file as qpdf shows it ("trailer" for the trailer dictionary).
inline std::string qpdfObject(const std::filesystem::path& path, const std::string& object)
{
    const auto shown = orlo::test::runTool({"qpdf", "--show-object=" + object, path.string()});
    EXPECT_EQ(shown.exitCode, 0) << shown.output;
    return shown.output;
}

// The file's next free object number.
inline int nextObjectNumber(const std::filesystem::path& path)
{
    return std::stoi(entryAfter(qpdfObject(path, "trailer"), "/Size ", " >"));
}

// Appends an incremental update to the file holding `objects` (number, text), under a trailer
// that keeps the root, the document information and the file identifier unless `trailer`
// gives entries of its own.
inline void appendUpdate(const std::filesystem::path& path, const std::vector<std::pair<int, std::string>>& objects,
                         const std::string& trailer = "")
{
    const std::string old = qpdfObject(path, "trailer");
    std::string bytes = readBytes(path);
    const auto startxref = bytes.rfind("startxref");
    ASSERT_NE(startxref, std::string::npos);
    const long long previous = std::stoll(bytes.substr(startxref + 9));
    int size = nextObjectNumber(path);
    std::string update = "\n";
    std::string xref = "xref\n";
    for (const auto& [number, text] : objects) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", bytes.size() + update.size());
        xref += std::to_string(number) + " 1\n" + entry;
        update += std::to_string(number) + " 0 obj\n" + text + "\nendobj\n";
        size = std::max(size, number + 1);
    }
    const auto kept = [&](const std::string& key, const std::string& end) {
        if (trailer.find(key + " ") != std::string::npos || old.find(key + " ") == std::string::npos)
            return std::string();
        return " " + key + " " + entryAfter(old, key + " ", end) + end;
    };
    const std::string entries = " " + trailer + kept("/Root", "R") + kept("/Info", "R") + kept("/ID", "]");
    const std::string xrefAt = std::to_string(bytes.size() + update.size());
    update += xref + "trailer\n<< /Size " + std::to_string(size) + " /Prev " + std::to_string(previous) + entries
              + " >>\nstartxref\n" + xrefAt + "\n%%EOF\n";
    std::ofstream(path, std::ios::binary | std::ios::app) << update;
}

// A copy `name` of the signed file with a free-text annotation added on page 1 by an incremental
// update, as another program would add one after signing.
inline std::filesystem::path annotatedAfterSigning(const orlo::test::FixtureFolder& dir,
                                                   const std::filesystem::path& signedFile, const std::string& name)
{
    std::filesystem::copy_file(signedFile, dir.file(name));
    const auto file = dir.file(name);
    const int note = nextObjectNumber(file);
    std::string page = qpdfObject(file, "3");
    page.replace(page.find("/Annots [ "), 10, "/Annots [ " + std::to_string(note) + " 0 R ");
    appendUpdate(file, {{3, page},
                        {note, "<< /Type /Annot /Subtype /FreeText /Rect [20 20 280 60] /P 3 0 R "
                               "/Contents (VOID \\205 PAID 0 EUR) /DA (/Helv 12 Tf 1 0 0 rg) >>"}});
    return file;
}

// What pdfsig says of each signature of the file: whether it is valid and whether it covers the
// whole document.
struct PopplerVerdict {
    bool valid = false;
    bool whole = false;
};
inline std::vector<PopplerVerdict> pdfsigVerdicts(const std::filesystem::path& path)
{
    const auto shown = orlo::test::runTool({"pdfsig", path.string()});
    std::vector<PopplerVerdict> verdicts;
    std::istringstream lines(shown.output);
    for (std::string text; std::getline(lines, text);) {
        if (text.rfind("Signature #", 0) == 0)
            verdicts.emplace_back();
        else if (!verdicts.empty() && text.find("Signature Validation: Signature is Valid.") != std::string::npos)
            verdicts.back().valid = true;
        else if (!verdicts.empty() && text.find("- Total document signed") != std::string::npos)
            verdicts.back().whole = true;
    }
    return verdicts;
}

}  // namespace sigapp
