/*
 * Checks how documents are converted to PDF standards: the mapping between type numbers and modes,
 * the standard and language a file claims, and the copies written as plain, print, accessible or
 * archival PDF. Inputs get their metadata from pikepdf in a separate process, and outputs are
 * examined with qpdf, pikepdf and the pdfinfo and pdftotext tools, so the verdict does not rest on
 * the kit's own reader alone. Several tests take the state before a write (file bytes, temporary
 * folder listing) and compare it afterwards, so the snapshot has to come before the call under
 * test.
 */
#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "document/TPDFStandardMode.h"
#include "document/TPDFTemporaryFolder.h"
#include "support/FixtureFolder.h"

#include <QDir>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;
using orlo::test::qpdfCheck;
using orlo::test::runTool;
using kittest::qpath;
using kittest::readBytes;

namespace {

// What the user's temporary folder holds now.
QStringList temporaryEntries()
{
    // Only file names are listed, sorted by QDir's default order, so two lists are equal when the
    // same files exist. Subfolders and changed contents go unnoticed, and another process writing
    // here between two calls would make a comparison fail.
    return QDir(TPDFTemporaryFolder::path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
}

// A one-page file whose catalog names an XMP packet, made by mutool and qpdf.
std::filesystem::path withPacket(const FixtureFolder& folder, const std::string& name, const std::string& packet)
{
    // The intermediate files take their names from the target, for example claimed.pdf.plain.pdf
    // and claimed.pdf.xml, so two calls in one folder need different names.
    const auto plain = folder.makePdf(name + ".plain.pdf");
    folder.writeFile(name + ".xml", packet);
    const auto target = folder.file(name);
    // With -c, sys.argv[0] is "-c" itself, so the paths start at index 1: plain file, packet,
    // target. The language is set on every file made here, and the language test depends on that.
    const auto made = runTool({"/usr/bin/python3", "-c",
        "import sys, pikepdf\n"
        "pdf = pikepdf.open(sys.argv[1])\n"
        "pdf.Root.Metadata = pdf.make_stream(open(sys.argv[2], 'rb').read())\n"
        "pdf.Root.Lang = 'fr-FR'\n"
        "pdf.save(sys.argv[3])\n",
        plain.string(), folder.file(name + ".xml").string(), target.string()});
    // A fatal ASSERT needs a function returning void, so a failed script is only recorded and the
    // path is returned anyway. The caller's own check on the opened document then stops the test.
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return target;
}

// Puts the RDF envelope around a description. The text goes in unescaped and has to declare its
// own namespace prefixes, since only x and rdf are declared here.
std::string packet(const std::string& description)
{
    return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>" +
        description + "</rdf:RDF></x:xmpmeta>";
}

// Part 2 with conformance U is read back as typenum 2 and partType 3, which is type 4 in the table
// of the first test.
const std::string kPDFA2u = packet("<rdf:Description xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/'>"
                                   "<pdfaid:part>2</pdfaid:part><pdfaid:conformance>U</pdfaid:conformance>"
                                   "</rdf:Description>");

// The catalog keys of `file`, then whether the trailer has /Encrypt and /ID, read by pikepdf.
std::string catalogKeys(const std::filesystem::path& file)
{
    // Prints a line such as "['/Lang', '/Pages', '/Type'] False True", with /Encrypt first and /ID
    // second. The exit code is not checked: if the script fails, the error text is returned, and a
    // search for "False True" then finds nothing.
    const auto r = runTool({"/usr/bin/python3", "-c",
                            "import sys, pikepdf\n"
                            "pdf = pikepdf.open(sys.argv[1])\n"
                            "print(sorted(k for k in pdf.Root.keys()), '/Encrypt' in pdf.trailer, '/ID' in pdf.trailer)\n",
                            file.string()});
    return r.output;
}

}  // namespace

TEST(DocumentStandard, TypeNumbersAndModes)
{
    struct Case {
        int64_t type, format, typenum, partType;
    };
    // The numbers do not follow partType in order: within part 2, types 3, 4 and 5 have partType
    // 1, 3 and 2. Type 9 lies past the table, so it keeps format 1 but gets no part.
    const Case cases[] = {
        {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 1, 1, 2}, {3, 1, 2, 1}, {4, 1, 2, 3},
        {5, 1, 2, 2}, {6, 1, 3, 1}, {7, 1, 3, 3}, {8, 1, 3, 2}, {9, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const TPDFStandardMode mode = TPDFStandardMode::forPDFAType(c.type);
        EXPECT_EQ(mode.format(), c.format) << c.type;
        EXPECT_EQ(mode.typenum(), c.typenum) << c.type;
        EXPECT_EQ(mode.partType(), c.partType) << c.type;
        // Types 1 to 8 survive the round trip through a mode, while 9 comes back as 0.
        EXPECT_EQ(mode.pdfaType(), c.type <= 8 ? c.type : 0) << c.type;
    }
    // A default mode is not the same as forPDFAType(0): both have format 0, but typenum is 1 here
    // and 0 there.
    const TPDFStandardMode fresh;
    EXPECT_EQ(fresh.format(), 0);
    EXPECT_EQ(fresh.typenum(), 1);
    EXPECT_EQ(fresh.partType(), 0);
    // The default title is empty, and a PDF/UA conversion with an empty title is refused, as a
    // later test shows.
    const TPDFUAConfig config;
    EXPECT_EQ(config.lauguage(), 4);
    EXPECT_TRUE(config.title().isEmpty());
}

TEST(DocumentStandard, ClaimedStandardAndLanguage)
{
    FixtureFolder folder;
    struct Case {
        const char* what;
        std::string packet;
        int64_t format, typenum, partType, type;
    };
    // The last four numbers are format, typenum, partType and type. Typenum 1 with partType 0 are
    // the defaults of a fresh mode, so the PDF/E case equals no claim at all and PDF/UA differs
    // from it only in format.
    const Case cases[] = {
        {"PDF/A-2u", kPDFA2u, 1, 2, 3, 4},
        {"PDF/E reads as none", packet("<rdf:Description xmlns:pdfe='http://www.aiim.org/pdfe/ns/id/'>"
                                       "<pdfe:ISO_PDFEVersion>PDF/E-1</pdfe:ISO_PDFEVersion></rdf:Description>"),
         0, 1, 0, 0},
        {"PDF/UA-1", packet("<rdf:Description xmlns:pdfuaid='http://www.aiim.org/pdfua/ns/id/'>"
                            "<pdfuaid:part>1</pdfuaid:part></rdf:Description>"),
         4, 1, 0, 0},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto document = TPDFDocument::createWithURL(qpath(withPacket(folder, "claim" + std::to_string(i++) + ".pdf", c.packet)));
        ASSERT_TRUE(document);
        const TPDFStandardMode mode = document->standardType();
        EXPECT_EQ(mode.format(), c.format);
        EXPECT_EQ(mode.typenum(), c.typenum);
        EXPECT_EQ(mode.partType(), c.partType);
        EXPECT_EQ(document->type(), c.type);
        EXPECT_EQ(document->convertLauguage(), 7);  // fr-FR
    }
    // This file skips the helper that adds a packet and a language, so it shows the results when
    // neither was added.
    auto plain = TPDFDocument::createWithURL(qpath(folder.makePdf("plain.pdf")));
    EXPECT_EQ(plain->standardType().format(), 0);
    EXPECT_EQ(plain->type(), 0);
    EXPECT_EQ(plain->convertLauguage(), 0);
}

TEST(DocumentStandard, PlainCopyLeavesTheOpenDocumentAndNoTemporaryFile)
{
    FixtureFolder folder;
    const auto source = withPacket(folder, "claimed.pdf", kPDFA2u);
    // The user password is "u" and the owner password "o". The locked copy carries the same
    // packet, so both files must meet the same expectations.
    const auto encrypted = folder.encrypt(source, "locked.pdf", "u", "o", 256);
    for (const auto& file : {source, encrypted}) {
        SCOPED_TRACE(file.filename().string());
        const std::string before = readBytes(file);
        auto document = TPDFDocument::createWithURL(qpath(file));
        ASSERT_TRUE(document);
        if (document->isLocked()) {
            ASSERT_TRUE(document->unlockWithPassword(QStringLiteral("u")));
        }
        // Taken after opening and unlocking, so only files left behind by the writes can make a
        // difference.
        const QStringList temporaries = temporaryEntries();
        const auto target = folder.file("plain-" + file.filename().string());
        TPDFStandardMode mode;  // format 0: plain PDF
        ASSERT_TRUE(document->writeStandardPDFToFilePath(qpath(target), mode, QString(), std::nullopt, false));
        EXPECT_TRUE(qpdfCheck(target));
        const std::string keys = catalogKeys(target);
        EXPECT_EQ(keys.find("/Metadata"), std::string::npos) << keys;
        // False for /Encrypt means that the copy of the locked file opens without a password.
        EXPECT_NE(keys.find("False True"), std::string::npos) << "no encryption, an /ID: " << keys;
        EXPECT_EQ(readBytes(file), before);
        EXPECT_EQ(temporaryEntries(), temporaries);
        EXPECT_EQ(document->standardType().format(), 1) << "the document in memory keeps its packet";
        EXPECT_FALSE(document->isModified());
        // A format outside 1 to 4 is plain PDF.
        TPDFStandardMode seven;
        // The second write goes to the path the first one has just filled, so replacing an
        // existing target must work too.
        seven.setFormat(7);
        EXPECT_TRUE(document->writeStandardPDFToFilePath(qpath(target), seven, QString(), std::nullopt, false));
        EXPECT_EQ(temporaryEntries(), temporaries);
    }
}

TEST(DocumentStandard, RefusedConversionsWriteNothingAndLeaveNothingBehind)
{
    FixtureFolder folder;
    const auto source = folder.makePdf("source.pdf");
    auto document = TPDFDocument::createWithURL(qpath(source));
    ASSERT_TRUE(document);
    // The target exists beforehand, so a conversion that emptied it before finding its problem
    // would be caught by the byte comparison.
    folder.writeFile("existing.pdf", "old bytes");
    const auto target = folder.file("existing.pdf");
    const QStringList temporaries = temporaryEntries();

    TPDFUAConfig untitled;
    TPDFUAConfig titled;
    titled.setTitle(QStringLiteral("Report"));
    titled.setLauguage(30);
    struct Case {
        const char* what;
        int64_t format, typenum, partType;
        std::optional<TPDFUAConfig> config;
        QString profile;
    };
    // In the fifth case the target itself serves as the bad profile. The last case has format 0
    // and none.icc is never created, so an unreadable profile is refused even for plain PDF.
    const Case cases[] = {
        {"PDF/X other than 4", 2, 1, 0, std::nullopt, QString()},
        {"PDF/UA without a configuration", 4, 1, 0, std::nullopt, QString()},
        {"PDF/UA with an empty title", 4, 1, 0, untitled, QString()},
        {"PDF/X-4 with an RGB profile", 2, 4, 0, std::nullopt, document->standardProfilePath(QStringLiteral("sRGB2014"))},
        {"PDF/A-2b with a file that is no profile", 1, 2, 2, std::nullopt, qpath(folder.file("existing.pdf"))},
        {"PDF/A-3 without a converter", 1, 3, 2, std::nullopt, QString()},
        {"an unreadable profile", 0, 0, 0, std::nullopt, qpath(folder.file("none.icc"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPDFStandardMode mode;
        mode.setFormat(c.format);
        mode.setTypenum(c.typenum);
        mode.setPartType(c.partType);
        EXPECT_FALSE(document->writeStandardPDFToFilePath(qpath(target), mode, c.profile, c.config, false));
        EXPECT_EQ(readBytes(target), "old bytes");
        EXPECT_EQ(temporaryEntries(), temporaries);
    }
    // A default mode is plain PDF, which is otherwise written successfully, so the empty path is
    // the reason for this refusal.
    EXPECT_FALSE(document->writeStandardPDFToFilePath(QString(), TPDFStandardMode(), QString(), std::nullopt, false));
}

TEST(DocumentStandard, PrintAndAccessibleCopiesAreConverted)
{
    FixtureFolder folder;
    const auto source = folder.makePdf("source.pdf", 2);
    auto document = TPDFDocument::createWithURL(qpath(source));
    ASSERT_TRUE(document);
    TPDFUAConfig titled;
    titled.setTitle(QStringLiteral("Report"));
    titled.setLauguage(4);
    struct Case {
        const char* what;
        int64_t format, typenum;
        std::optional<TPDFUAConfig> config;
        const char* packet;
    };
    // The last column is searched for literally in the packet pdfinfo prints, so a different
    // prefix or spacing in the written XML would fail the test.
    const Case cases[] = {
        {"PDF/X-4 in the kit's CMYK profile", 2, 4, std::nullopt, "<pdfxid:GTS_PDFXVersion>PDF/X-4</pdfxid:GTS_PDFXVersion>"},
        {"PDF/UA-1 with its title", 4, 1, titled, "<pdfuaid:part>1</pdfuaid:part>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto target = folder.file(std::string("copy-") + std::to_string(c.format) + ".pdf");
        TPDFStandardMode mode;
        mode.setFormat(c.format);
        mode.setTypenum(c.typenum);
        // With an empty profile path PDF/X-4 succeeds, whereas the RGB profile in the previous
        // test is refused.
        ASSERT_TRUE(document->writeStandardPDFToFilePath(qpath(target), mode, QString(), c.config, false));
        EXPECT_TRUE(qpdfCheck(target));
        EXPECT_NE(runTool({"pdfinfo", "-meta", target.string()}).output.find(c.packet), std::string::npos);
        // Comparing the extracted text with that of the source shows that the conversion lost or
        // reordered none of it.
        EXPECT_EQ(runTool({"pdftotext", target.string(), "-"}).output, runTool({"pdftotext", source.string(), "-"}).output);
        EXPECT_FALSE(document->isModified());
    }
}

TEST(DocumentStandard, ArchivalCopiesAreConvertedAndTheOpenDocumentStays)
{
    FixtureFolder folder;
    const auto source = folder.makePdf("source.pdf", 2);
    auto document = TPDFDocument::createWithURL(qpath(source));
    ASSERT_TRUE(document);
    // Types 2 and 5 are parts 1 and 2, both with partType 2. The string is the part expected in
    // the copy.
    const std::pair<int64_t, const char*> types[] = {{2, "1"}, {5, "2"}};
    for (const auto& [type, part] : types) {
        SCOPED_TRACE(type);
        const auto target = folder.file("archive-" + std::to_string(type) + ".pdf");
        ASSERT_TRUE(document->writePDFAToURL(qpath(target), type));
        EXPECT_TRUE(qpdfCheck(target));
        // Reopening reads the claim from the written packet. It shows what the copy says of
        // itself, while qpdf looks at its structure.
        auto copy = TPDFDocument::createWithURL(qpath(target));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->standardType().format(), 1);
        EXPECT_EQ(copy->standardType().typenum(), std::stoi(part));
        EXPECT_EQ(copy->pageCount(), 2u);
        EXPECT_EQ(document->standardType().format(), 0) << "the open document is not converted";
        EXPECT_FALSE(document->isModified());
    }
}
