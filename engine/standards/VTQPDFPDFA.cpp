#include "standards/VTQPDFPDFA.h"

#include "core/analysis/VTQPDFDescern.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFDocument.h"
#include "standards/ToPDFA1.h"
#include "standards/ToPDFA2.h"
#include "standards/VTQPDFE1.h"

#include <mupdf/pdf.h>

#include <cstring>
#include <fstream>
#include <iterator>

bool VTQIsICCProfile(const unsigned char* bytes, size_t size)
{
    // An ICC header is 128 bytes with the signature "acsp" at offset 36.
    constexpr size_t kHeaderSize = 128;
    constexpr size_t kSignatureOffset = 36;
    return bytes && size >= kHeaderSize && std::memcmp(bytes + kSignatureOffset, "acsp", 4) == 0;
}

bool VTQReadIntentProfile(const std::string& path, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    if (path.empty())
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || !VTQIsICCProfile(bytes.data(), bytes.size())) {
        bytes.clear();
        return false;
    }
    return true;
}

namespace {

// The profile a conversion gets: the caller's bytes when there are any, else the intent file.
bool resolveProfile(const std::string& intentPath, const unsigned char*& profile, size_t& size,
                    std::vector<unsigned char>& storage)
{
    if (profile && size != 0)
        return true;
    if (!VTQReadIntentProfile(intentPath, storage))
        return false;
    profile = storage.data();
    size = storage.size();
    return true;
}

}  // namespace

bool VTQRemoveCatalogMetadata(pdf_document* document)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document)
        return false;
    volatile bool found = false;
    const bool ok = vtq::guarded(ctx, [&] {
        pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, document), PDF_NAME(Root));
        if (!pdf_is_dict(ctx, root))
            return;
        pdf_dict_del(ctx, root, PDF_NAME(Metadata));
        found = true;
    });
    return ok && found;
}

VTQPDFPDFA::VTQPDFPDFA(pdf_document* document) : m_document(document)
{
    VTQPDFDescernPdfa descern(document);
    const int declared = document ? descern.GetType() : 0;
    if (declared >= PDFATypeNone && declared <= PDFATypeA3b)
        m_declared = static_cast<PDFAType>(declared);
}

bool VTQPDFPDFA::GeneratePDF()
{
    return VTQRemoveCatalogMetadata(m_document);
}

bool VTQPDFPDFA::GenerateDoc(PDFAType type, const unsigned char* profile, size_t size)
{
    if (type == PDFATypeNone)
        return GeneratePDF();
    if (!m_document)
        return false;
    std::vector<unsigned char> storage;
    // A file that declares PDF/A must carry a real profile as its output intent.
    if (!resolveProfile(m_intentPath, profile, size, storage) || !VTQIsICCProfile(profile, size))
        return false;
    switch (type) {
    case PDFATypeA1a:
    case PDFATypeA1b: {
        ToPDFA1 converter(m_document);
        converter.level = type == PDFATypeA1a ? 1 : 2;
        return converter.GeneratePDFA(profile, int64_t(size));
    }
    case PDFATypeA2a:
    case PDFATypeA2u:
    case PDFATypeA2b: {
        ToPDFA2 converter(m_document);
        converter.level = type;
        return converter.SetOutputIntent(profile, size) && converter.GeneratePDFA();
    }
    default:
        // No PDF/A-3 converter in this build: no conversion happened, so none is reported.
        return false;
    }
}

bool VTQPDFE::GeneratePDF()
{
    return m_document && VTQRemoveCatalogMetadata(m_document->GetDocument());
}

bool VTQPDFE::GenerateDoc(PDFEType type, const unsigned char* profile, size_t size)
{
    if (type == PDFETypeNone)
        return GeneratePDF();
    if (!m_document || !m_document->GetDocument())
        return false;
    std::vector<unsigned char> storage;
    if (!resolveProfile(m_intentPath, profile, size, storage) || !VTQIsICCProfile(profile, size))
        return false;
    if (type != PDFETypeE1)
        return false;  // No PDF/E-2 converter in this build.
    m_document->FontSubset();
    return VTQPDFE1(m_document->GetDocument()).GeneratePDFE(profile, size);
}
