// The AATL and EUTL trust lists: certificates read from the XML embedded in a trust-list PDF.

#include "signature/class_new/VTQPDFSignature.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "signature/class_new/VTQPDFX509.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <tinyxml2.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace {

// The result of the last load, shared by all signatures in the process. The two vectors hold SHA-1
// digests as colon hex, and the lock must be held for any access to the fields.
struct TrustLists {
    std::mutex lock;
    std::vector<std::string> aatl;
    std::vector<std::string> eutl;
    std::string trustPath;
};

TrustLists& trustLists()
{
    // A static local is created once, on first use, even when several threads arrive together.
    static TrustLists lists;
    return lists;
}

// The decoded embedded file of a trust list: /Names /EmbeddedFiles /Names of exactly one pair.
bool embeddedXml(const char* listPath, std::string* out)
{
    VTQPDFDocument doc;
    fz_context* ctx = vtq::ctx();
    if (!ctx || doc.LoadDocument(listPath, nullptr) != 0 || !doc.GetDocument())
        return false;
    pdf_document* pdf = doc.GetDocument();
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, pdf), PDF_NAME(Root));
    pdf_obj* names = pdf_dict_getp(ctx, root, "Names/EmbeddedFiles/Names");
    // A name array alternates names and file specifications, so one embedded file gives a length
    // of 2 and its specification sits at index 1.
    if (!pdf_is_array(ctx, names) || pdf_array_len(ctx, names) != 2)
        return false;
    pdf_obj* file = pdf_dict_getp(ctx, pdf_array_get(ctx, names, 1), "EF/F");
    if (!pdf_is_stream(ctx, file))
        return false;
    if (!pdf_is_indirect(ctx, file) || !VTQ_LoadStreamBytes(pdf, pdf_to_num(ctx, file), false, out))
        return false;
    return true;
}

// Makes the folder part of the prefix, owner only, when it is missing.
void makeTrustFolder(const std::string& prefix)
{
    // The prefix may end in a slash or in the start of a file name; what follows the last slash is
    // not part of the folder. Only the last folder level is made, so its parent must exist.
    const size_t slash = prefix.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return;
    const std::string folder = prefix.substr(0, slash);
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0)
        mkdir(folder.c_str(), 0700);
}

bool writePrivateFile(const std::string& path, const std::string& text)
{
    // O_NOFOLLOW makes the open fail when the last path component is a symbolic link. The mode
    // 0600 applies to newly made files, while an existing file keeps its own mode and loses its
    // content.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        // write may store fewer bytes than asked, so the loop goes on from `done`. An interrupted
        // call is repeated, while any other failure ends the loop.
        ok = n > 0 || (n < 0 && errno == EINTR);
        if (n > 0)
            done += static_cast<size_t>(n);
    }
    // The descriptor is closed even after a failed write, and an error from close also counts as
    // failure.
    return close(fd) == 0 && ok;
}

}  // namespace

// Writes each certificate of the list to a numbered PEM file. With the prefix "certs/" and *next
// at 3, the first one goes to "certs/3.pem".
void GetCerts(const char* listPath, const char* trustPath, int* next)
{
    std::string xml;
    if (!listPath || !trustPath || !next || !embeddedXml(listPath, &xml))
        return;
    // TinyXML-2 knows no DTD: no external entity is ever fetched or expanded.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
        return;
    tinyxml2::XMLElement* root = doc.FirstChildElement("SecuritySettings");
    tinyxml2::XMLElement* identities = root ? root->FirstChildElement("TrustedIdentities") : nullptr;
    for (tinyxml2::XMLElement* id = identities ? identities->FirstChildElement("Identity") : nullptr; id;
         id = id->NextSiblingElement("Identity")) {
        tinyxml2::XMLElement* cert = id->FirstChildElement("Certificate");
        if (!cert)
            continue;
        const char* body = cert->GetText();
        const std::string pem = std::string("-----BEGIN CERTIFICATE-----\n") + (body ? body : "") +
                                "\n-----END CERTIFICATE-----";
        // The number advances only after a successful write, so the files form a gapless run for
        // GetCertsSHA1. A failed number is used again for the next certificate.
        if (writePrivateFile(std::string(trustPath) + std::to_string(*next) + ".pem", pem))
            ++*next;
    }
}

// Reads the files first to end - 1 back. One that yields no certificate is left out, so the result
// can be shorter than the range.
void GetCertsSHA1(int first, int end, std::vector<std::string>& out, const char* trustPath)
{
    out.clear();
    for (int n = first; trustPath && n < end; ++n) {
        const std::string path = std::string(trustPath) + std::to_string(n) + ".pem";
        VTQPDFX509 cert(path.c_str(), VTQPDFX509::FORMAT_PEM);
        std::string digest = cert.GetX509() ? cert.GetSHA1Digest() : std::string();
        if (!digest.empty())
            out.push_back(std::move(digest));
    }
}

int VTQPDFSignature::LoadAATLandEUTL(const char* aatlPath, const char* eutlPath, const char* trustPath)
{
    if (!aatlPath || !eutlPath || !trustPath)
        return 0;
    TrustLists& lists = trustLists();
    std::lock_guard<std::mutex> hold(lists.lock);
    lists.aatl.clear();
    lists.eutl.clear();
    makeTrustFolder(trustPath);
    int next = 0;
    GetCerts(aatlPath, trustPath, &next);
    if (next > 0)
        GetCertsSHA1(0, next, lists.aatl, trustPath);
    // The second list continues the numbering of the first: with three AATL files, 0 to 2, the
    // EUTL files start at 3. Restarting at 0 would overwrite the first list.
    const int eutlFirst = next;
    GetCerts(eutlPath, trustPath, &next);
    if (next > eutlFirst)
        GetCertsSHA1(eutlFirst, next, lists.eutl, trustPath);
    if (next == 0)
        return 0;
    // Set only after at least one file was written. When none was, both digest lists are empty,
    // which IsSignatureInAATLorEUTL treats as not loaded.
    lists.trustPath = trustPath;
    return 1;
}

// Returns 0 for the AATL, 1 for the EUTL and 2 for neither or when nothing is loaded. A digest in
// both lists counts as AATL, since that list is searched first.
int VTQPDFSignature::IsSignatureInAATLorEUTL() const
{
    TrustLists& lists = trustLists();
    std::lock_guard<std::mutex> hold(lists.lock);
    if (lists.trustPath.empty() || (lists.aatl.empty() && lists.eutl.empty()) || m_signers.empty() ||
        !m_signers.front()->GetCertificate())
        return 2;
    VTQPDFX509* signer = m_signers.front()->GetCertificate();
    STACK_OF(X509)* carried = GetPKCS7Cert();
    // The return value is not needed, because a chain built by an earlier call is kept and used
    // again. The stored prefix serves as the folder here, so it has to name the folder itself.
    signer->VerifyGetChain(carried, lists.trustPath.c_str());
    // The last link is the far end of the chain; a signer without further links stands for itself.
    const VTQPDFX509* last = signer->GetChain().empty() ? signer : signer->GetChain().back();
    const std::string digest = last->GetSHA1Digest();
    for (const std::string& d : lists.aatl)
        if (d == digest)
            return 0;
    for (const std::string& d : lists.eutl)
        if (d == digest)
            return 1;
    return 2;
}
