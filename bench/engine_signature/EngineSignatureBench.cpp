// Writes a 50 MB document of 20 pages, signs it with a throw-away digital ID, appends with mutool
// an update of 3,000 squares on page 1, then times Verify and VerifyDocument of the signature
// (target 1 s for both together).
//   engine_signature_bench [rounds=3] [work folder]
#include "bench/common/PdfObjects.h"
#include "core/annots/VTQPDFAnnotation.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "signature/class_new/VTQPDFSignature.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPages = 20;
// 52,428,800 / 20 gives 2,621,440 bytes for each page.
constexpr size_t kStreamBytes = 50u * 1024 * 1024 / kPages;
constexpr int kAnnotations = 3000;

bool run(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

fs::path makeSource(const fs::path& folder)
{
    // Objects 1 and 2, the catalog and the page tree, are reserved here and filled in after the
    // loop, when the list of pages is known. An object's number is its index plus one.
    std::vector<std::string> objects = {"", ""};
    std::string kids;
    std::mt19937 random(7);
    for (int p = 0; p < kPages; ++p) {
        // A content stream of incompressible image-like bytes inside a comment-free string.
        std::string data(kStreamBytes, '\0');
        // Only letters may be used: the data stands behind a % in the stream, and a line break in
        // it would end that comment and turn the rest into operators.
        for (char& c : data)
            c = static_cast<char>('a' + random() % 26);
        // The size plus one is the number of the object pushed next. Page 0 gets content 3, page 4
        // and signature field 5; page 1 gets content 6 and page 7.
        const int content = static_cast<int>(objects.size()) + 1;
        // The 8 extra bytes are the % before the data and the 7 of "\n0 0 m\n" after it. Changing
        // either text means changing this number.
        objects.push_back("<< /Length " + std::to_string(data.size() + 8) + " >>\nstream\n%" + data +
                          "\n0 0 m\nendstream");
        const int page = static_cast<int>(objects.size()) + 1;
        std::string annots = p == 0 ? " /Annots [" + std::to_string(page + 1) + " 0 R]" : "";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents " +
                          std::to_string(content) + " 0 R" + annots + " >>");
        if (p == 0)
            objects.push_back("<< /Type /Annot /Subtype /Widget /FT /Sig /T (Approval) /Rect [20 700 220 750] /F 4 "
                              "/P " + std::to_string(page) + " 0 R >>");
        kids += std::to_string(page) + " 0 R ";
    }
    // The 5 is the signature field pushed right after the first page. Another object placed before
    // it would shift the number.
    objects[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>";
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>";
    const fs::path path = folder / "source.pdf";
    std::ofstream(path, std::ios::binary) << orlo::bench::pdfFromObjects(objects);
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "orlo-signature-bench";
    fs::create_directories(folder);
    VTQLibrary::VTQInitialize();

    const fs::path source = makeSource(folder);
    const std::string key = (folder / "id.key").string(), cert = (folder / "id.pem").string();
    const std::string id = (folder / "id.p12").string();
    // The key is written without a passphrase so that the second command can read it without
    // asking. The password set for the .p12 file must be the one given to VTQPDFSignPKCS12 below.
    if (!run("openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=bench -days 2 -keyout '" + key + "' -out '" + cert +
             "' 2>/dev/null") ||
        !run("openssl pkcs12 -export -inkey '" + key + "' -in '" + cert + "' -passout pass:pw -out '" + id + "'")) {
        std::fprintf(stderr, "openssl could not make the digital ID\n");
        return 1;
    }
    const fs::path signedFile = folder / "signed.pdf";
    {
        // The block closes the document and everything built on it before mutool opens the signed
        // file.
        VTQPDFDocument doc;
        if (doc.LoadDocument(source.c_str(), nullptr) != 0)
            return 1;
        VTQPDFPage page(&doc, 0);
        // Index 0 is the signature field, the only annotation on the page at this point.
        VTQPDFAnnotation annot(&page, 0);
        VTQPDFSignature signature(&annot);
        signature.AddToAcroForm(&doc);
        VTQ_SigRef ref;
        ref.type = VTQ_SigRef::kDocMDP;
        // Level 3 of DocMDP allows annotations to be added after signing, which is the kind of
        // change the script makes.
        ref.permission = 3;
        signature.SetReference(&ref, &doc);
        VTQPDFSignPKCS12 sign(id.c_str(), "pw", nullptr);
        if (signature.AddSign(&sign, &doc, source.c_str(), signedFile.c_str()) != 1) {
            std::fprintf(stderr, "signing failed\n");
            return 1;
        }
    }
    const fs::path script = folder / "annots.js";
    // The list exists because page 1 was written with an Annots array. Positions wrap to stay on
    // the page: square 2999 starts at 2999 % 500 = 499 and 2999 % 700 = 199. The incremental save
    // appends to the file and leaves the signed bytes as they are, which the signature needs to
    // remain valid.
    std::ofstream(script) << "var doc = new PDFDocument(scriptArgs[0]); var page = doc.findPage(0);\n"
                             "var list = page.get('Annots');\n"
                             "for (var i = 0; i < " << kAnnotations << "; ++i) {\n"
                             "  var a = doc.addObject(doc.newDictionary()); a.put('Type', doc.newName('Annot'));\n"
                             "  a.put('Subtype', doc.newName('Square')); a.put('Rect', [i % 500, i % 700, i % 500 + 20, i % 700 + 20]);\n"
                             "  list.push(a); }\n"
                             "doc.save(scriptArgs[1], 'incremental');\n";
    const fs::path changed = folder / "changed.pdf";
    if (!run("mutool run '" + script.string() + "' '" + signedFile.string() + "' '" + changed.string() + "'")) {
        std::fprintf(stderr, "mutool could not append the annotations\n");
        return 1;
    }
    std::printf("fixture: %.1f MB, %d annotations after signing\n", fs::file_size(changed) / 1048576.0, kAnnotations);
    for (int r = 0; r < rounds; ++r) {
        // A new document each round keeps results held by the objects of one round out of the
        // next.
        VTQPDFDocument doc;
        if (doc.LoadDocument(changed.c_str(), nullptr) != 0)
            return 1;
        const auto list = VTQPDFSignature::GetDocumentSignatures(&doc);
        if (list.empty())
            return 1;
        VTQPDFSignature signature(&doc, list[0]);
        const auto start = Clock::now();
        // Looking up the signers is part of the time printed for Verify; -1 means that none were
        // found and Verify was not called.
        const int verified = signature.GetSigners().empty()
                                 ? -1
                                 : signature.Verify(signature.GetSigners()[0].get(), changed.c_str());
        const auto middle = Clock::now();
        // Runs on the same signature object after Verify, so its time is that of a second call and
        // not of a fresh start.
        const int permitted = signature.VerifyDocument(&doc, changed.c_str());
        const auto end = Clock::now();
        const auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
        std::printf("round %d: Verify %d in %.0f ms, VerifyDocument %d (%zu records) in %.0f ms, total %.0f ms\n",
                    r + 1, verified, ms(start, middle), permitted, signature.GetModifications().size(),
                    ms(middle, end), ms(start, end));
    }
    VTQLibrary::VTQTerminate();
    return 0;
}
