// libFuzzer target: any bytes as the signature value (/Contents) of a signed field, verified the
// way the signatures pane does it: the PKCS#7 read with its signers, their certificates, chains
// and time-stamp tokens, every signer's signature over the byte ranges, the time stamps, the
// changes since signing against the DocMDP reference; and the same bytes as a certificate file
// the user imports, in DER and in PEM, with every field read. Built with the CMake option
// ORLO_FUZZ (fuzz/build.sh), never by the default build. Seeds: fuzz/signature-seeds (made by
// fuzz/make-signature-seeds.sh).

#include "FuzzInput.h"

#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "signature/class_new/VTQPDFSignature.h"
#include "signature/class_new/VTQPDFX509.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string& documentPath()
{
    static const std::string path = fuzzInputPath("orlo-signature-fuzz-");
    return path;
}

const std::string& certificatePath()
{
    static const std::string path = fuzzInputPath("orlo-certificate-fuzz-", ".cer");
    return path;
}

// An empty folder of trusted certificates: the chains are built from what the value carries.
const std::string& trustFolder()
{
    static const std::string path = [] {
        char name[] = "/tmp/orlo-signature-trust-XXXXXX";
        return std::string(mkdtemp(name) ? name : "/tmp");
    }();
    return path;
}

// A one-page document whose signature field holds `value`, with byte ranges that leave out
// exactly its hex string, as a signer writes them.
std::string signedDocument(const uint8_t* value, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * size);
    for (size_t i = 0; i < size; ++i) {
        hex += digits[value[i] >> 4];
        hex += digits[value[i] & 15];
    }
    const std::string placeholder = "[0 0000000000 0000000000 0000000000]";
    std::string pdf = orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> /Perms << /DocMDP 5 0 R >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (sig) /Rect [10 10 200 60] /P 3 0 R /F 4 /V 5 0 R >>",
        "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /Name (Signer) /M (D:20250101120000Z) "
        "/Reason (Approved) /Location (Here) /Reference [<< /Type /SigRef /TransformMethod /DocMDP "
        "/TransformParams << /Type /TransformParams /P 2 /V /1.2 >> >>] /ByteRange " + placeholder +
            " /Contents <" + hex + "> >>",
    });
    const size_t open = pdf.find("/Contents <") + 10, close = pdf.find('>', open) + 1;
    char ranges[64];
    std::snprintf(ranges, sizeof ranges, "[0 %010zu %010zu %010zu]", open, close, pdf.size() - close);
    pdf.replace(pdf.find(placeholder), placeholder.size(), ranges);
    return pdf;
}

void readCertificate(const VTQPDFX509& certificate)
{
    certificate.GetVersion();
    certificate.GetSerialNumber();
    for (int index = 0; index < 8; ++index) {
        certificate.GetIssuer(index);
        certificate.GetSubject(index);
    }
    certificate.GetIssuersOrSubjects(0, 0);
    certificate.GetIssuersOrSubjects(0, 1);
    certificate.GetValidDate(0);
    certificate.GetValidDate(1);
    certificate.GetSignAlgOid();
    bool isCA = false;
    long pathLength = 0;
    certificate.GetBasicConstraints(&isCA, &pathLength);
    certificate.GetAuthorityKeyIdentifier();
    certificate.GetSubjectKeyIdentifier();
    certificate.GetCRLDistributionPoints();
    certificate.GetCertificatePolicies();
    certificate.GetAuthorityInfoAccess();
    certificate.GetNetscapeCertType();
    certificate.GetKeyUsage();
    certificate.GetExtKeyUsage();
    certificate.GetKeyType();
    certificate.GetPublicKey();
    certificate.GetX509Data();
    certificate.GetMD5Digest();
    certificate.GetSHA1Digest();
    certificate.GetOcspUrl();
}

void readSignature(VTQPDFSignature& signature, VTQPDFDocument* document, const char* path)
{
    char16_t text[64];
    signature.GetName(text, sizeof text);
    signature.GetReason(text, sizeof text);
    signature.GetLocation(text, sizeof text);
    char bytes[64];
    signature.GetTime(bytes, sizeof bytes);
    signature.GetFilter(bytes, sizeof bytes);
    signature.GetSubFilter(bytes, sizeof bytes);
    signature.GetTimestampSource();
    VTQ_SigRef reference;
    signature.GetReference(&reference);
    STACK_OF(X509)* carried = signature.GetPKCS7Cert();
    for (const auto& signer : signature.GetSigners()) {
        if (!signer)
            continue;
        if (VTQPDFX509* certificate = signer->GetCertificate()) {
            readCertificate(*certificate);
            certificate->VerifyGetChain(carried, trustFolder().c_str());
            for (VTQPDFX509* link : certificate->GetChain())
                if (link)
                    readCertificate(*link);
        }
        signature.Verify(signer.get(), path);
        signature.VerifyTimestamp(signer.get(), trustFolder().c_str(), path);
        if (VTQPDFSignature* token = signer->GetTimestamp())
            readSignature(*token, nullptr, "");
    }
    if (document) {
        signature.VerifyDocument(document, path);
        signature.CheckPermissions();
        signature.IsSignatureInAATLorEUTL();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VTQLibrary::VTQInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string pdf = signedDocument(data, size);
    if (!writeFuzzInput(documentPath(), reinterpret_cast<const uint8_t*>(pdf.data()), pdf.size()))
        return 0;
    {
        VTQPDFDocument doc;
        if (doc.LoadDocument(documentPath().c_str(), "") != 0)
            std::abort();  // the document is ours: it always opens
        for (pdf_obj* field : VTQPDFSignature::GetDocumentSignatures(&doc)) {
            VTQPDFSignature signature(&doc, field);
            readSignature(signature, &doc, documentPath().c_str());
        }
    }
    if (!writeFuzzInput(certificatePath(), data, size))
        return 0;
    for (int format : {VTQPDFX509::FORMAT_DER, VTQPDFX509::FORMAT_PEM}) {
        VTQPDFX509 certificate(certificatePath().c_str(), format);
        if (certificate.GetX509())
            readCertificate(certificate);
    }
    return 0;
}
