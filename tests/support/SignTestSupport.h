// What the signing and verification tests both make: a page with two signature widgets, a
// digital ID of the test PKI's good leaf, and a widget signed into a new file.
#pragma once

#include "signature/class_new/VTQPDFSignature.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include "support/FixtureFolder.h"
#include "support/TestPki.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace signtest {

inline std::string fileBytes(const std::filesystem::path& path)
{
    std::stringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

// One page with two unsigned signature widgets, "Approval" and `second` (objects 5 and 6); only
// the first is listed in the form. Written by qpdf with `qpdfOptions`.
inline std::filesystem::path twoWidgetPdf(const orlo::test::FixtureFolder& dir, const std::string& name,
                                          const std::string& second, const std::vector<std::string>& qpdfOptions)
{
    dir.writeFile(name + ".raw",
                  orlo::test::pdfFromObjects({
                      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>",
                      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Annots [5 0 R 6 0 R] >>",
                      "<< /Length 26 >>\nstream\n0 0 1 rg 10 10 50 50 re f\nendstream",
                      "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [20 200 220 250] /F 4 /P 3 0 R >>",
                      "<< /Type /Annot /Subtype /Widget /FT /Sig /T (" + second
                          + ") /Rect [20 100 220 150] /F 4 /P 3 0 R >>",
                  }));
    std::vector<std::string> argv = {"qpdf"};
    argv.insert(argv.end(), qpdfOptions.begin(), qpdfOptions.end());
    argv.push_back(dir.file(name + ".raw").string());
    argv.push_back(dir.file(name).string());
    const auto made = orlo::test::runTool(argv);
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return dir.file(name);
}

// A PKCS#12 digital ID (password "pw") of the good leaf with its chain, made anew by openssl with
// `extra` options.
inline std::string digitalId(const orlo::test::FixtureFolder& dir, const std::vector<std::string>& extra = {},
                             const std::string& name = "id.p12")
{
    using orlo::test::pkiFile;
    std::vector<std::string> argv = {"openssl", "pkcs12", "-export", "-inkey", pkiFile("good.key").string(),
                                     "-in", pkiFile("good.pem").string(), "-certfile", pkiFile("chain.pem").string(),
                                     "-passout", "pass:pw", "-out", dir.file(name).string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    const auto made = orlo::test::runTool(argv);
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return dir.file(name).string();
}

// Makes the document's one signed field its certification: the catalog's /Perms /DocMDP names
// the field's signature dictionary (made by SetReference).
inline void certify(VTQPDFDocument& doc)
{
    fz_context* ctx = vtq::ctx();
    const auto fields = VTQPDFSignature::GetDocumentSignatures(&doc);
    ASSERT_EQ(fields.size(), 1u);
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc.GetDocument()), PDF_NAME(Root));
    pdf_obj* perms = pdf_dict_put_dict(ctx, root, PDF_NAME(Perms), 1);
    pdf_dict_put(ctx, perms, PDF_NAME(DocMDP), pdf_dict_get(ctx, fields.front(), PDF_NAME(V)));
}

// Opens `source` and signs widget `widget` of page 0 into `destination` with `sign`, under a DocMDP
// reference with level `permission`; with `reason` and `location` when given. `beforeSigning`
// (certify, say) sees the document once the reference is set.
inline int signWidget(const std::filesystem::path& source, const std::filesystem::path& destination, int widget,
                      VTQPDFSign& sign, const char* password = nullptr, const char* reason = nullptr,
                      const char* location = nullptr, int permission = 2,
                      const std::function<void(VTQPDFDocument&)>& beforeSigning = {})
{
    VTQPDFDocument doc;
    EXPECT_EQ(doc.LoadDocument(source.c_str(), password), 0);
    VTQPDFPage page(&doc, 0);
    VTQPDFAnnotation annot(&page, widget);
    VTQPDFSignature signature(&annot);
    if (signature.AddToAcroForm(&doc) == VTQPDFSignature::kFormRefused)
        return 0;
    VTQ_SigRef ref;
    ref.type = VTQ_SigRef::kDocMDP;
    ref.permission = permission;
    ref.action = VTQ_SigRef::kAll;
    EXPECT_TRUE(signature.SetReference(&ref, &doc));
    if (beforeSigning)
        beforeSigning(doc);
    if (reason) {
        EXPECT_TRUE(signature.SetReason(reason));
    }
    if (location) {
        EXPECT_TRUE(signature.SetLocation(location));
    }
    return signature.AddSign(&sign, &doc, source.c_str(), destination.c_str());
}

// `signedFile` changed by the mutool script `script` (over `doc`, `field(name)` and `square()`, the
// fourth annotation of page 1) and saved as an incremental update to `name`; empty when that
// failed.
inline std::filesystem::path changedAfterSigning(const orlo::test::FixtureFolder& dir,
                                                 const std::filesystem::path& signedFile, const std::string& script,
                                                 const std::string& name = "changed.pdf")
{
    const auto changed = dir.file(name);
    dir.writeFile(name + ".js", "var doc = new PDFDocument(scriptArgs[0]);\n"
                                "var form = doc.getTrailer().get('Root').get('AcroForm');\n"
                                "function field(t) { var l = form.get('Fields');\n"
                                "  for (var i = 0; i < l.length; ++i)\n"
                                "    if (l.get(i).get('T').asString() == t) return l.get(i); }\n"
                                "function square() { return doc.findPage(0).get('Annots').get(3); }\n" +
                                    script + "\ndoc.save(scriptArgs[1], 'incremental');\n");
    const auto ran = orlo::test::runTool(
        {"mutool", "run", dir.file(name + ".js").string(), signedFile.string(), changed.string()});
    EXPECT_EQ(ran.exitCode, 0) << ran.output;
    const std::string before = fileBytes(signedFile);
    EXPECT_EQ(fileBytes(changed).compare(0, before.size(), before), 0) << "not an incremental update";
    return ran.exitCode == 0 ? changed : std::filesystem::path();
}

}  // namespace signtest
