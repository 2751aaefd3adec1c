/*
 * Routes a request for a PDF standard to its converter and reports success as a bool. The format
 * number of the type picks the branch: plain PDF and PDF/A share one converter, with fonts
 * embedded first for PDF/A, while PDF/X, PDF/E and PDF/UA have their own. The overloads that take
 * a path read the profile into memory and go on to those that take bytes. The PDF/UA branch draws
 * title and language from the stored config, so that has to be filled beforehand.
 */
#include "standards/VTQPDFToStandardPDF.h"

#include "core/document/VTQPDFDocument.h"
#include "standards/VTQPDFPdfX4.h"
#include "standards/VTQPDFPdfX4Font.h"
#include "standards/VTQPDFUA.h"

#include <array>
#include <fstream>

namespace {

// The order matters: a tag's position plus one is its language number, so cs-CZ is 1 and zh-MO is
// 25. The range check in GenerateDocToPDFUA has to follow if the list grows.
constexpr std::array<const char*, 25> kLanguageTags = {
    "cs-CZ", "de-DE", "en-GB", "en-US", "es-ES", "fi-FI", "fr-FR", "hu-HU", "it-IT",
    "ja-JP", "ko-KR", "nl-BE", "nl-NL", "no-NO", "pl-PL", "pt-BR", "pt-PT", "ru-RU",
    "sk-SK", "sv-SE", "tr-TR", "zh-CN", "zh-TW", "zh-HK", "zh-MO",
};

const unsigned char* bytesOf(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

// In the table level 1 stands for a, 2 for b and 3 for u. Part 1 has no level 3, so that pair,
// like any other not listed, gives PDFATypeNone.
VTQPDFAType GetPDFAType(PDFStandardType type)
{
    struct Entry {
        int32_t part, level;
        VTQPDFAType code;
    };
    static constexpr Entry kTable[] = {
        {1, 1, PDFATypeA1a}, {1, 2, PDFATypeA1b}, {2, 1, PDFATypeA2a}, {2, 3, PDFATypeA2u},
        {2, 2, PDFATypeA2b}, {3, 1, PDFATypeA3a}, {3, 3, PDFATypeA3u}, {3, 2, PDFATypeA3b},
    };
    for (const Entry& e : kTable) {
        if (e.part == type.part && e.level == type.level)
            return e.code;
    }
    return PDFATypeNone;
}

// Gives the number for a tag, not a string. The comparison is exact, so "en" or "en-us" gives 0,
// the value for no match.
int32_t StringifyLanguage(const std::string& tag)
{
    for (size_t i = 0; i < kLanguageTags.size(); ++i) {
        if (tag == kLanguageTags[i])
            return static_cast<int32_t>(i + 1);
    }
    return 0;
}

bool VTQReadProfileFile(const std::string& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    const std::streamoff size = file.tellg();
    // The file was opened at its end, so the position is its size. This turns away an empty file,
    // a failed tellg (-1) and anything of 4 GiB or more before `bytes` is touched.
    if (size <= 0 || static_cast<uint64_t>(size) >= (uint64_t(1) << 32))
        return false;
    bytes.assign(static_cast<size_t>(size), '\0');
    file.seekg(0);
    return static_cast<bool>(file.read(bytes.data(), size));
}

bool VTQPDFToStandardPDF::GenerateDocToStandardPDF(PDFStandardType type, const std::string& profilePath)
{
    if (!m_document)
        return false;
    std::string profile;
    if (!VTQReadProfileFile(profilePath, profile))
        return false;
    // `profile` lives until this call returns, which the PDF/X step depends on, as it keeps only a
    // pointer to the bytes.
    return GenerateDocToStandardPDF(type, bytesOf(profile), profile.size());
}

bool VTQPDFToStandardPDF::GenerateDocToStandardPDF(PDFStandardType type, const unsigned char* profile,
                                                   size_t size)
{
    if (!m_document)
        return false;
    switch (type.format) {
    case 0: return GenerateDocToPDFA(PDFATypeNone, profile, size);
    case 1: return GenerateDocToPDFA(type, profile, size);
    case 2: return GenerateDocToPDFX(type, profile, size);
    case 3: return GenerateDocToPDFE(type, profile, size);
    case 4: return GenerateDocToPDFUA(type, profile, size);
    default: return false;
    }
}

bool VTQPDFToStandardPDF::GenerateDocToPDFA(VTQPDFAType code, const std::string& profilePath)
{
    if (!m_document || !m_document->GetDocument())
        return false;
    std::string profile;
    if (!VTQReadProfileFile(profilePath, profile))
        return false;
    return GenerateDocToPDFA(code, bytesOf(profile), profile.size());
}

bool VTQPDFToStandardPDF::GenerateDocToPDFA(VTQPDFAType code, const unsigned char* profile, size_t size)
{
    if (!m_document || !m_document->GetDocument())
        return false;
    // The text's fonts become embedded subsets first, as in the other parts: an archive need
    // not carry whole programs for the few glyphs it shows.
    if (code != PDFATypeNone)
        VTQEmbedAllFonts(m_document);
    VTQPDFPDFA pdfa(m_document->GetDocument());
    return pdfa.GenerateDoc(code, profile, size);
}

bool VTQPDFToStandardPDF::GenerateDocToPDFA(PDFStandardType type, const unsigned char* profile, size_t size)
{
    return GenerateDocToPDFA(GetPDFAType(type), profile, size);
}

bool VTQPDFToStandardPDF::GenerateDocToPDF(PDFStandardType, const unsigned char* profile, size_t size)
{
    return GenerateDocToPDFA(PDFATypeNone, profile, size);
}

bool VTQPDFToStandardPDF::GenerateDocToPDFE(PDFStandardType type, const unsigned char* profile, size_t size)
{
    if (!m_document || type.format != 3)
        return false;
    // Part 1 selects E1; every other part selects E2.
    VTQPDFE pdfe(m_document);
    // The converter's own answer: a PDF/E step that did not convert is no success.
    return pdfe.GenerateDoc(type.part == 1 ? PDFETypeE1 : PDFETypeE2, profile, size);
}

bool VTQPDFToStandardPDF::GenerateDocToPDFX(PDFStandardType type, const unsigned char* profile, size_t size)
{
    if (!m_document || type.part != 4)
        return false;
    VTQPDFPdfX4 pdfx(m_document);
    pdfx.SetOutputIntent({profile, size});
    const bool converted = pdfx.GeneratePDFX4() == VTQPDFPdfX4::Converted;
    // Copied before `pdfx` goes out of scope, and after a failed conversion as well.
    m_removed = pdfx.RemovedAnnotations();
    return converted;
}

bool VTQPDFToStandardPDF::GenerateDocToPDFUA(PDFStandardType, const unsigned char*, size_t)
{
    if (!m_document || !m_document->GetDocument())
        return false;
    vtq::ua::Config config;
    // The title arrives as UTF-16; a lone surrogate is left out.
    for (int32_t i = 0; m_config.title && i < m_config.length; ++i) {
        const char32_t unit = m_config.title[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < m_config.length && m_config.title[i + 1] >= 0xDC00 &&
            m_config.title[i + 1] < 0xE000) {
            // Joins a surrogate pair: D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600, all in
            // hexadecimal. The extra ++i then steps over the second half.
            config.title += 0x10000 + ((unit - 0xD800) << 10) + (char32_t(m_config.title[i + 1]) - 0xDC00);
            ++i;
        } else if (unit < 0xD800 || unit >= 0xE000) {
            config.title += unit;
        }
    }
    // Numbers outside 0 to 25 fall back to 0, which StringifyLanguage also returns for an unknown
    // tag.
    config.language = m_config.language >= 0 && m_config.language <= 25 ? m_config.language : 0;
    config.retag = true;
    config.reserved = 1;
    return vtq::ua::VTQPDFToPDFUA(*m_document, config).code == vtq::ua::Converted;
}

VTQPDFAType VTQPDFToStandardPDF::GetPDFType() const
{
    if (!m_document || !m_document->GetDocument())
        return PDFATypeNone;
    return VTQPDFPDFA(m_document->GetDocument()).DeclaredType();
}

int VTQPDFToStandardPDF::SetConfig(const VTQPDFUAConfig& config)
{
    // The title is copied as a pointer, so the caller's text has to stay alive until the
    // conversion has read it.
    m_config = config;
    return 0;
}

VTQPDFUAConfig VTQPDFToStandardPDF::GetConfig()
{
    if (!m_document)
        return m_config;
    // The document's language replaces the one set before, while a stored title is replaced only
    // if the document has one. A later PDF/UA conversion uses the result.
    m_config.language = StringifyLanguage(m_document->GetLanguage());
    const unsigned long size = m_document->GetInfo("Title", nullptr, 0);
    if (size != 0) {
        auto* buffer = new unsigned short[(size + 1) / 2]();
        m_document->GetInfo("Title", buffer, size);
        m_config.title = buffer;
        // The size is in bytes and counts a two-byte terminator: a title of three units has size
        // 8, so 8 / 2 - 1 = 3. The test for 2 keeps the length from going negative.
        m_config.length = size >= 2 ? static_cast<int32_t>(size / 2 - 1) : 0;
    }
    return m_config;
}
