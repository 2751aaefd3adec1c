/*
 * Tests the step that takes a requested standard and a profile path and hands the document to a
 * converter, along with the lookups and ICC header parsing around it. The conversion cases use the
 * catalog's /Metadata entry as a witness: a plain PDF conversion removes it, while a refused one
 * must leave it in place. Since a conversion changes its document, each case loads a new one. The
 * later tests feed real profiles and hand-made headers to the parser, then check which files are
 * accepted as a profile.
 */
#include "core/analysis/VTQPDFDescern.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFDocument.h"
#include "standards/VTQPDFICC.h"
#include "standards/VTQPDFToStandardPDF.h"
#include "StandardFixtures.h"
#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <mupdf/pdf.h>

#include <fstream>
#include <iterator>

using namespace orlo::test;
using namespace standards_test;

namespace {

// One page; the catalog holds /Metadata (object 4) and /Lang.

std::vector<std::string> catalogWithMetadata(const std::string& lang = "de-DE")
{
    // The packet declares no standard; the conversion tests only look at whether the catalog still
    // refers to it.
    const std::string packet = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
    return {
        "<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R /Lang (" + lang + ") >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>",
        streamObject("/Type /Metadata /Subtype /XML", packet),
    };
}

}  // namespace

TEST(StandardFront, PDFATypeAndLanguageTables)
{
    struct Case {
        int32_t part, level;
        VTQPDFAType code;
    };
    // The second number picks the conformance: 1 is a, 2 is b and 3 is u. Part 1 has no u, so 1/3
    // gives none, as do level 0 and the parts 0 and 4.
    const Case cases[] = {
        {1, 1, PDFATypeA1a}, {1, 2, PDFATypeA1b}, {2, 1, PDFATypeA2a}, {2, 3, PDFATypeA2u}, {2, 2, PDFATypeA2b},
        {3, 1, PDFATypeA3a}, {3, 3, PDFATypeA3u}, {3, 2, PDFATypeA3b}, {1, 3, PDFATypeNone}, {2, 0, PDFATypeNone},
        {4, 1, PDFATypeNone}, {0, 0, PDFATypeNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPDFAType({1, c.part, c.level}), c.code) << c.part << "/" << c.level;

    // The match is exact. Different case, a trailing blank or a bare language without its region
    // gives 0, the code for an unknown tag.
    const std::pair<const char*, int32_t> tags[] = {
        {"cs-CZ", 1}, {"de-DE", 2}, {"en-US", 4}, {"ja-JP", 10}, {"pt-PT", 17}, {"zh-MO", 25},
        {"DE-DE", 0}, {"de-DE ", 0}, {"de", 0}, {"", 0}, {"zh-mo", 0},
    };
    for (const auto& [tag, code] : tags)
        EXPECT_EQ(StringifyLanguage(tag), code) << '"' << tag << '"';
}

TEST(StandardFront, DispatchAnswersOnlyForConversionsThatHappened)
{
    FixtureFolder profiles;
    // 200 bytes that are not a profile: enough for plain PDF, which only needs a file that is not
    // empty, but refused by PDF/A and PDF/X-4.
    profiles.writeFile("profile.icc", std::string(200, 'x'));
    profiles.writeFile("empty.icc", "");
    const std::string profile = profiles.file("profile.icc").string();
    struct Case {
        const char* what;
        PDFStandardType type;
        std::string profile;
        bool answer;
        bool metadataLeft;
    };
    // The type's first number is the format: 0 plain, 1 PDF/A, 2 PDF/X, 3 PDF/E and 4 PDF/UA. In
    // {1, 2, 0} the pair 2/0 is not in the table, so it is handled as plain PDF and succeeds. The
    // last two rows ask for plain PDF too and still fail, because the profile has to be readable
    // and not empty whatever the format.
    const Case cases[] = {
        {"plain PDF drops the packet", {0, 0, 0}, profile, true, false},
        {"PDF/A with a pair outside the table is plain PDF", {1, 2, 0}, profile, true, false},
        {"PDF/A-1a takes no bytes that are not a profile", {1, 1, 1}, profile, false, true},
        {"PDF/A-2b neither", {1, 2, 2}, profile, false, true},
        {"PDF/A-3 has no converter", {1, 3, 2}, profile, false, true},
        {"PDF/X other than 4", {2, 1, 0}, profile, false, true},
        {"PDF/X-4 takes no bytes that are not a profile", {2, 4, 0}, profile, false, true},
        {"PDF/E-1 reports its converter's answer", {3, 1, 0}, profile, false, true},
        {"PDF/E-2 as well", {3, 2, 0}, profile, false, true},
        {"PDF/UA without a title anywhere is not tagged", {4, 1, 0}, profile, false, true},
        {"format 5", {5, 0, 0}, profile, false, true},
        {"negative format", {-1, 0, 0}, profile, false, true},
        {"empty profile fails every format", {0, 0, 0}, profiles.file("empty.icc").string(), false, true},
        {"missing profile", {0, 0, 0}, profiles.file("none.icc").string(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedPdf loaded(catalogWithMetadata());
        VTQPDFToStandardPDF front(&loaded.document);
        EXPECT_EQ(front.GenerateDocToStandardPDF(c.type, c.profile), c.answer);
        // Checks the document apart from the answer, so a converter that returns false after
        // dropping the packet is caught.
        EXPECT_EQ(loaded.catalogEntry(PDF_NAME(Metadata)) != nullptr, c.metadataLeft);
    }
    // A null document and one that never loaded a file must both be refused without a crash.
    VTQPDFToStandardPDF none(nullptr);
    EXPECT_FALSE(none.GenerateDocToStandardPDF({0, 0, 0}, profile));
    VTQPDFDocument empty;
    VTQPDFToStandardPDF noPdf(&empty);
    EXPECT_FALSE(noPdf.GenerateDocToStandardPDF({0, 0, 0}, profile));
    EXPECT_EQ(noPdf.GetPDFType(), PDFATypeNone);
}

TEST(StandardFront, ConfigurationReadBack)
{
    std::vector<std::string> objects = catalogWithMetadata("de-DE");
    objects.push_back("<< /Title (Quarterly) >>");
    LoadedPdf loaded(objects);
    // Object 5 is the title dictionary appended above. It counts as document information only once
    // the trailer refers to it, and the put takes over the new reference.
    pdf_dict_put_drop(loaded.ctx, pdf_trailer(loaded.ctx, loaded.document.GetDocument()), PDF_NAME(Info),
                      pdf_new_indirect(loaded.ctx, loaded.document.GetDocument(), 5, 0));
    VTQPDFToStandardPDF front(&loaded.document);
    // The stored title and language differ from the document's, so the checks show which source
    // won: the document's title has 9 units against 2, and de-DE is code 2 against 7.
    const unsigned short title[] = {'A', 'B'};
    EXPECT_EQ(front.SetConfig({title, 2, 7}), 0);
    const VTQPDFUAConfig config = front.GetConfig();
    EXPECT_EQ(config.language, 2);
    // Stops the test on a wrong length, since the next line reads 9 units from the pointer.
    ASSERT_EQ(config.length, 9);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(config.title), 9), u"Quarterly");
    // A title read from the document is a new array that the caller must delete. In the second
    // half GetConfig hands back the pointer given to SetConfig, here a local array, which must not
    // be deleted.
    delete[] config.title;

    // Without an information dictionary the stored title stays.
    LoadedPdf bare({"<< /Type /Catalog /Pages 2 0 R /Lang (en) >>", kPages});
    VTQPDFToStandardPDF other(&bare.document);
    other.SetConfig({title, 2, 7});
    const VTQPDFUAConfig kept = other.GetConfig();
    EXPECT_EQ(kept.title, title);
    EXPECT_EQ(kept.length, 2);
    // The language is still taken from the document: en is not in the table, so 0 replaces the
    // stored 7.
    EXPECT_EQ(kept.language, 0);
}

TEST(StandardFront, DeclaredTypeComesFromThePacket)
{
    // Part 2 with conformance U is the pair 2/3 of the type table, hence PDFATypeA2u.
    const std::string packet =
        "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/'><pdfaid:part>2</pdfaid:part>"
        "<pdfaid:conformance>U</pdfaid:conformance></rdf:Description>"
        "</rdf:RDF></x:xmpmeta>";
    LoadedPdf loaded({"<< /Type /Catalog /Pages 2 0 R /Metadata 3 0 R >>", kPages,
                      streamObject("/Type /Metadata /Subtype /XML", packet)});
    EXPECT_EQ(VTQPDFToStandardPDF(&loaded.document).GetPDFType(), PDFATypeA2u);
}

namespace {

std::string fileBytes(const std::string& path)
{
    // A file that cannot be opened gives an empty string, so callers check the size where the file
    // has to exist.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(ICCProfileHeader, ShippedProfilesAndOtherBytes)
{
    struct Case {
        const char* file;
        uint8_t space, profileClass;
    };
    const Case shipped[] = {
        {ORLO_ICC_PROFILE_DIR "/sRGB2014.icc", VTQPDFICC::kRGB, VTQPDFICC::kDisplay},
        {ORLO_ICC_PROFILE_DIR "/CoatedFOGRA39.icc", VTQPDFICC::kCMYK, VTQPDFICC::kOutput},
    };
    for (const Case& c : shipped) {
        SCOPED_TRACE(c.file);
        const std::string bytes = fileBytes(c.file);
        // A profile header takes 128 bytes, so a real profile must be longer. The assertion ends
        // the test here if the file is missing.
        ASSERT_GT(bytes.size(), 128u) << "the build makes this profile";
        VTQPDFICC icc;
        icc.ParseICC(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        EXPECT_EQ(icc.ColorSpace(), c.space);
        EXPECT_EQ(icc.ProfileClass(), c.profileClass);
    }

    // Makes a zeroed 128-byte header with the class at bytes 12 to 15 and the colour space at 16
    // to 19. Both signatures need exactly four characters, blanks included as in "Lab ", or the
    // bytes after them would move.
    auto header = [](const char* cls, const char* space) {
        std::string h(128, '\0');
        h.replace(12, 4, cls);
        h.replace(16, 4, space);
        return h;
    };
    struct Bytes {
        const char* what;
        std::string data;
        uint8_t space, profileClass;
    };
    // The expected space for the nCLR signatures is the number of colours plus 9: 5 gives 14, and
    // F, hexadecimal for 15, gives 24. The header cut to 18 bytes holds the whole class but only
    // two of the four bytes of the space, so the class is recognised and the space is not.
    const Bytes others[] = {
        {"grey input", header("scnr", "GRAY"), VTQPDFICC::kGray, VTQPDFICC::kInput},
        {"five colours", header("prtr", "5CLR"), 14, VTQPDFICC::kOutput},
        {"fifteen colours, named", header("nmcl", "FCLR"), 24, 6},
        {"Lab abstract", header("abst", "Lab "), VTQPDFICC::kLab, 5},
        {"unknown signatures", header("abcd", "WXYZ"), VTQPDFICC::kUnknownSpace, VTQPDFICC::kUnknownClass},
        {"ten bytes", std::string(10, 'R'), VTQPDFICC::kUnknownSpace, VTQPDFICC::kUnknownClass},
        {"class but no space", header("mntr", "RGB ").substr(0, 18), VTQPDFICC::kUnknownSpace, VTQPDFICC::kDisplay},
        {"a PDF", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj << >> endobj", VTQPDFICC::kUnknownSpace, VTQPDFICC::kUnknownClass},
    };
    for (const Bytes& b : others) {
        SCOPED_TRACE(b.what);
        VTQPDFICC icc;
        const auto* data = reinterpret_cast<const unsigned char*>(b.data.data());
        EXPECT_EQ(icc.SetICCType(data, b.data.size()), b.space);
        EXPECT_EQ(icc.SetProfileClasses(data, b.data.size()), b.profileClass);
        // The probes leave the object as it was made.
        EXPECT_EQ(icc.ColorSpace(), VTQPDFICC::kUnknownSpace);
    }
    VTQPDFICC empty;
    // No data at all is valid input and leaves both values unknown.
    empty.ParseICC(nullptr, 0);
    EXPECT_EQ(empty.ColorSpace(), VTQPDFICC::kUnknownSpace);
    EXPECT_EQ(empty.ProfileClass(), VTQPDFICC::kUnknownClass);
}

TEST(ICCProfileHeader, IntentFileIsReadWholeOnlyWhenItIsAProfile)
{
    FixtureFolder folder;
    std::string header(128, '\0');
    // The signature at bytes 36 to 39 marks a profile. short.icc has it but ends one byte before
    // the full header, while other.bin is long enough and lacks it, so each fails on one condition
    // alone.
    header.replace(36, 4, "acsp");
    folder.writeFile("other.bin", std::string(200, 'x'));
    folder.writeFile("empty.icc", "");
    folder.writeFile("short.icc", header.substr(0, 127));
    struct Case {
        std::string path;
        bool read;
    };
    const Case cases[] = {
        {ORLO_ICC_PROFILE_DIR "/sRGB2014.icc", true},
        {ORLO_ICC_PROFILE_DIR "/CoatedFOGRA39.icc", true},
        {folder.file("other.bin").string(), false},
        {folder.file("empty.icc").string(), false},
        {folder.file("short.icc").string(), false},
        {folder.file("none.icc").string(), false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts with old content so that a refused file is seen to empty the vector, not merely
        // to leave it alone.
        std::vector<unsigned char> bytes {1, 2, 3};
        EXPECT_EQ(VTQReadIntentProfile(c.path, bytes), c.read);
        if (c.read)
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), fileBytes(c.path));
        else
            EXPECT_TRUE(bytes.empty());
    }

    // Plain PDF needs no profile; a conversion without bytes and without a readable intent file
    // answers false and leaves the document alone.
    for (PDFAType type : {PDFATypeNone, PDFATypeA2b}) {
        LoadedPdf loaded(catalogWithMetadata());
        VTQPDFPDFA pdfa(loaded.document.GetDocument());
        // This file exists and can be read, so PDF/A-2b is refused for its content and not for a
        // missing path.
        pdfa.SetIntentPath(folder.file("other.bin").string());
        EXPECT_EQ(pdfa.GenerateDoc(type, nullptr, 0), type == PDFATypeNone);
        EXPECT_EQ(loaded.catalogEntry(PDF_NAME(Metadata)) != nullptr, type != PDFATypeNone);
    }
}
