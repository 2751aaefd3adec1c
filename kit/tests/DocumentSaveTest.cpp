/*
 * Saves documents in several ways and judges the result from outside, with qpdf, pdftk, pikepdf
 * and a fresh TPDFDocument. The usual path is to build a PDF in a FixtureFolder, open it, edit its
 * title to raise the changed flag, write it, then check the file, the flag and the folder for
 * leftovers. Saving over the file a document was loaded from may append an update; other targets,
 * new encryption, data sources and removed pages need a whole new file. The failure tests compare
 * the old bytes and the changed flag to show that nothing was lost.
 */
#include "KitTestHelpers.h"
#include "document/TPDFDocument.h"
#include "annotations/TPDFAnnotation.h"
#include "page/TPDFPage.h"
#include "support/FileSizeLimit.h"
#include "support/Frozen.h"
#include "support/FixtureFolder.h"
#include "support/PdfFromObjects.h"
#include "support/PdfPageBytes.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cctype>
#include <ctime>
#include <functional>
#include <sstream>

using orlo::test::FileSizeLimit;
using orlo::test::FixtureFolder;
using orlo::test::Frozen;
using orlo::test::qpdfCheck;
using orlo::test::runTool;
using kittest::qpath;
using kittest::readBytes;

namespace {

// An empty password is left out of the command, so one helper serves open files and files that
// need a password. The text is returned unparsed; callers search it for the lines that qpdf
// prints.
std::string showEncryption(const std::filesystem::path& file, const std::string& password = "")
{
    std::vector<std::string> argv = {"qpdf", "--show-encryption", file.string()};
    if (!password.empty())
        argv.push_back("--password=" + password);
    return runTool(argv).output;
}

int pageCountOf(const std::filesystem::path& file, const std::string& password = "")
{
    std::vector<std::string> argv = {"qpdf", "--show-npages", file.string()};
    if (!password.empty())
        argv.push_back("--password=" + password);
    const auto r = runTool(argv);
    // -1 stands for a failed run and equals no page count expected here; stoi reads the digits and
    // ignores the line end after them.
    return r.exitCode == 0 ? std::stoi(r.output) : -1;
}

// Entries of the folder other than the ones named: a save leaves no temporary file behind.
std::vector<std::string> strayEntries(const FixtureFolder& folder, const std::set<std::string>& expected)
{
    // The listing includes names that begin with a dot, as the temporaries of a save do. It is not
    // recursive, passes over names containing .page, and collects extra entries, not absent ones.
    std::vector<std::string> stray;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (!expected.count(name) && name.find(".page") == std::string::npos)
            stray.push_back(name);
    }
    return stray;
}

void editTitle(TPDFDocument& document, const QString& title)
{
    document.setDocumentAttributes({{QStringLiteral("Title"), title}});
    // The flag has to be up before a save, or the later checks that the save cleared it would
    // prove nothing. An ASSERT in a helper leaves the helper alone, not the test that called it.
    ASSERT_TRUE(document.isNewModified());
}


}  // namespace

TEST(DocumentSave, NewTargetIsACompleteCheckedCopy)
{
    FixtureFolder folder;
    const auto source = kittest::makeDocument(folder, "source.pdf", 3);
    auto document = TPDFDocument::createWithURL(qpath(source));
    editTitle(*document, QStringLiteral("Copy"));

    const auto target = folder.file("copy.pdf");
    ASSERT_TRUE(document->writeToURL(qpath(target)));
    EXPECT_TRUE(qpdfCheck(target));
    EXPECT_EQ(pageCountOf(target), 3);
    // A save to another path clears the flag as well, though source.pdf itself still has the old
    // title.
    EXPECT_FALSE(document->isNewModified());
    EXPECT_TRUE(strayEntries(folder, {"source.pdf", "copy.pdf"}).empty());

    // Reading the title through a second object proves that it is in the file and not just in the
    // memory of the first.
    auto reopened = TPDFDocument::createWithURL(qpath(target));
    EXPECT_EQ(reopened->documentAttributesValueForKey("Title"), QStringLiteral("Copy"));
}

TEST(DocumentSave, ExistingOtherFileIsReplacedWhole)
{
    FixtureFolder folder;
    const auto source = kittest::makeDocument(folder, "source.pdf", 2);
    const auto other = kittest::makeDocument(folder, "other.pdf", 5);
    // Mode 0640 differs from what a new file usually gets, 0644 under a umask of 022 or 0600 from
    // mkstemp, so it can only remain if the save carries it over.
    std::filesystem::permissions(other, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                            std::filesystem::perms::group_read);
    auto document = TPDFDocument::createWithURL(qpath(source));
    ASSERT_TRUE(document->writeToURL(qpath(other)));
    EXPECT_TRUE(qpdfCheck(other));
    EXPECT_EQ(pageCountOf(other), 2);
    EXPECT_EQ(std::filesystem::status(other).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read)
        << "the replaced file keeps its mode";
    EXPECT_TRUE(strayEntries(folder, {"source.pdf", "other.pdf"}).empty());
}

TEST(DocumentSave, TheNextSaveRemovesWhatASaveKilledPartWayLeft)
{
    FixtureFolder folder;
    const auto source = kittest::makeDocument(folder, "source.pdf", 2);
    auto document = TPDFDocument::createWithURL(qpath(source));
    // Temporaries of earlier saves of copy.pdf, killed an hour ago, and look-alikes that are not
    // ours to remove.
    for (const char* name : {".copy.pdf.a1B2c3", ".copy.pdf.ZZZZZZ"}) {
        folder.writeFile(name, "%PDF-1.7 cut short");
        // Both times move back 3600 seconds, and this comes after the write, which would set them
        // to now. What follows therefore holds for old leftovers and says nothing of fresh ones.
        const struct timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, folder.file(name).c_str(), hourAgo, 0), 0);
    }
    // Each name misses the form .copy.pdf. plus six letters or digits in one respect: four
    // characters, seven characters, no leading dot, another file's name, a hyphen.
    const std::set<std::string> kept = {".copy.pdf.keep", ".copy.pdf.a1B2c3d", "copy.pdf.a1B2c3",
                                        ".other.pdf.a1B2c3", ".copy.pdf.a-B2c3"};
    for (const std::string& name : kept)
        folder.writeFile(name, "not a temporary of a save of copy.pdf");
    // "Folder" has six letters and fits the form, but it is a directory.
    std::filesystem::create_directory(folder.file(".copy.pdf.Folder"));

    ASSERT_TRUE(document->writeToURL(qpath(folder.file("copy.pdf"))));
    EXPECT_TRUE(qpdfCheck(folder.file("copy.pdf")));
    std::set<std::string> expected = kept;
    expected.insert({"source.pdf", "copy.pdf", ".copy.pdf.Folder"});
    EXPECT_TRUE(strayEntries(folder, expected).empty());
    EXPECT_FALSE(std::filesystem::exists(folder.file(".copy.pdf.a1B2c3")));
    EXPECT_FALSE(std::filesystem::exists(folder.file(".copy.pdf.ZZZZZZ")));
}

TEST(DocumentSave, SavingThroughALinkReplacesTheLinkedFile)
{
    FixtureFolder folder;
    const auto source = kittest::makeDocument(folder, "source.pdf", 2);
    const auto real = kittest::makeDocument(folder, "real.pdf", 5);
    const auto link = folder.file("link.pdf");
    std::filesystem::create_symlink(real, link);
    auto document = TPDFDocument::createWithURL(qpath(source));
    ASSERT_TRUE(document->writeToURL(qpath(link)));
    // A rename onto link.pdf itself would put a plain file in place of the link; is_symlink looks
    // at the link without following it.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(pageCountOf(real), 2);
    EXPECT_TRUE(qpdfCheck(real));
}

TEST(DocumentSave, InPlaceSaveAppendsOneUpdateAfterTheLoadedBytes)
{
    FixtureFolder folder;
    const auto path = kittest::makeDocument(folder, "doc.pdf", 2);
    // Read before the document opens the file, and kept as the reference for both rounds: after
    // the second save too, the file has to begin with these bytes.
    const std::string loaded = readBytes(path);
    auto document = TPDFDocument::createWithURL(qpath(path));

    for (const QString& title : {QStringLiteral("First"), QStringLiteral("Second")}) {
        SCOPED_TRACE(title.toStdString());
        editTitle(*document, title);
        ASSERT_TRUE(document->writeToURL(qpath(path)));
        EXPECT_FALSE(document->isNewModified());
        const std::string saved = readBytes(path);
        // An append can only make the file longer, and the prefix check that follows needs at
        // least loaded.size() bytes.
        ASSERT_GT(saved.size(), loaded.size());
        EXPECT_EQ(saved.compare(0, loaded.size(), loaded), 0) << "the bytes of the load stay as they were";
        EXPECT_TRUE(qpdfCheck(path));
        auto reopened = TPDFDocument::createWithURL(qpath(path));
        EXPECT_EQ(reopened->documentAttributesValueForKey("Title"), title);
    }
    EXPECT_TRUE(strayEntries(folder, {"doc.pdf"}).empty());
}

TEST(DocumentSave, WithOptionsWritesTheAskedEncryption)
{
    struct Case {
        const char* name;
        QVariantMap options;
        std::string password;  // to read the written file with
        std::vector<std::string> expected;
        std::vector<std::string> loadedRestriction = {};  // qpdf options of an owner-protected source
    };
    // Levels 0, 1 and 2 give RC4, AESv2 and AESv3, and 7 falls back to RC4. An Allows key that is
    // absent keeps the permission of the load: the last row denies printing only, yet extraction
    // stays denied because its source was made with --extract=n. Rows without a UserPassword are
    // read with an empty password.
    const Case cases[] = {
        {"RC4", {{"UserPassword", "u"}, {"OwnerPassword", "o"}, {"encryptionLevel", 0}}, "u", {"stream encryption method: RC4"}},
        {"AES 128", {{"UserPassword", "u"}, {"OwnerPassword", "o"}, {"encryptionLevel", 1}}, "u",
         {"stream encryption method: AESv2"}},
        {"AES 256", {{"UserPassword", "u"}, {"OwnerPassword", "o"}, {"encryptionLevel", 2}}, "u",
         {"stream encryption method: AESv3"}},
        {"unknown level counts as RC4", {{"OwnerPassword", "o"}, {"encryptionLevel", 7}}, "", {"stream encryption method: RC4"}},
        {"printing denied, the rest as loaded",
         {{"OwnerPassword", "o"}, {"encryptionLevel", 2}, {"AllowsPrinting", false}}, "",
         {"print low resolution: not allowed", "extract for any purpose: allowed", "modify annotations: allowed",
          "modify document assembly: allowed"}},
        {"copying and commenting denied",
         {{"OwnerPassword", "o"}, {"encryptionLevel", 1}, {"AllowsCopying", false}, {"AllowsCommenting", false}}, "",
         {"extract for any purpose: not allowed", "modify annotations: not allowed", "print high resolution: allowed"}},
        {"printing denied, copying kept denied from the load",
         {{"OwnerPassword", "o2"}, {"encryptionLevel", 2}, {"AllowsPrinting", false}}, "",
         {"print low resolution: not allowed", "extract for any purpose: not allowed", "modify annotations: allowed"},
         {"--extract=n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        auto path = kittest::makeDocument(folder, "doc.pdf", 2);
        // The restricted source has an empty user password, so it opens without unlocking, and its
        // owner password o differs from the o2 that the save sets.
        if (!c.loadedRestriction.empty())
            path = folder.encrypt(path, "restricted.pdf", "", "o", 256, c.loadedRestriction);
        auto document = TPDFDocument::createWithURL(qpath(path));
        editTitle(*document, QStringLiteral("Protected"));
        const auto target = folder.file("protected.pdf");
        ASSERT_TRUE(document->writeToURL(qpath(target), c.options));
        EXPECT_FALSE(document->isNewModified());
        EXPECT_TRUE(qpdfCheck(target, c.password));
        EXPECT_EQ(pageCountOf(target, c.password), 2);
        const std::string shown = showEncryption(target, c.password);
        for (const auto& line : c.expected)
            EXPECT_NE(shown.find(line), std::string::npos) << line << " not in\n" << shown;

        // The settings stay for later saves of the document: its own file now gets them too.
        ASSERT_TRUE(document->writeToURL(qpath(path)));
        EXPECT_TRUE(qpdfCheck(path, c.password));
        EXPECT_EQ(showEncryption(path, c.password).find("File is not encrypted"), std::string::npos);
    }
}

TEST(DocumentSave, PendingPasswordsMakeTheNextSaveACompleteEncryptedCopy)
{
    FixtureFolder folder;
    const auto path = kittest::makeDocument(folder, "doc.pdf", 1);
    const std::string loaded = readBytes(path);
    auto document = TPDFDocument::createWithURL(qpath(path));
    // Asking for passwords counts as a change by itself, with no edit of the content.
    document->setPasswordOptions({{"UserPassword", "u"}, {"OwnerPassword", "o"}, {"encryptionLevel", 2}});
    EXPECT_TRUE(document->isNewModified());
    ASSERT_TRUE(document->writeToURL(qpath(path)));
    EXPECT_FALSE(document->isNewModified());
    // Encryption changes the bytes of the strings and streams already in the file, so an appended
    // update is not possible and the old bytes must not reappear as a prefix.
    EXPECT_NE(readBytes(path).compare(0, loaded.size(), loaded), 0) << "rewritten, not appended to";
    EXPECT_TRUE(qpdfCheck(path, "u"));
    EXPECT_NE(showEncryption(path, "u").find("AESv3"), std::string::npos);
}

TEST(DocumentSave, DecryptedCopyHasNoSecurity)
{
    FixtureFolder folder;
    const auto plain = kittest::makeDocument(folder, "plain.pdf", 2);
    for (const char* level : {"rc4", "aes256"}) {
        SCOPED_TRACE(level);
        const std::string name = std::string("locked-") + level + ".pdf";
        const auto path = std::string(level) == "rc4" ? folder.encrypt(plain, name, "u", "o", 128)
                                                      : folder.encrypt(plain, name, "u", "o", 256);
        auto document = TPDFDocument::createWithURL(qpath(path));
        ASSERT_TRUE(document->unlockWithPassword(QStringLiteral("u")));
        const auto target = folder.file(std::string("open-") + level + ".pdf");
        ASSERT_TRUE(document->writeDecryptToURL(qpath(target)));
        EXPECT_TRUE(qpdfCheck(target));
        EXPECT_NE(showEncryption(target).find("File is not encrypted"), std::string::npos);
        EXPECT_EQ(pageCountOf(target), 2);
    }
}

TEST(DocumentSave, AfterItsFileWasReplacedTheNextSaveIsNoStaleUpdate)
{
    FixtureFolder folder;
    const auto plain = kittest::makeDocument(folder, "plain.pdf", 2);
    // With an empty user password the file opens at once although it is encrypted and restricted;
    // its decrypted copy has other bytes and other offsets.
    const auto path = folder.encrypt(plain, "doc.pdf", "", "o", 256, {"--print=none"});
    auto document = TPDFDocument::createWithURL(qpath(path));
    ASSERT_FALSE(document->error().has_value());

    // The decrypted copy over its own file changes every offset the load knew.
    ASSERT_TRUE(document->writeDecryptToURL(qpath(path)));
    EXPECT_TRUE(qpdfCheck(path));
    editTitle(*document, QStringLiteral("After"));
    // The document was loaded from the encrypted bytes. An update appended with their offsets
    // would point into the wrong places of the decrypted file, so this save must take the replaced
    // file into account. The qpdf check and the reopened page count would show a broken table.
    ASSERT_TRUE(document->writeToURL(qpath(path)));
    EXPECT_TRUE(qpdfCheck(path));
    auto reopened = TPDFDocument::createWithURL(qpath(path));
    EXPECT_FALSE(reopened->error().has_value());
    EXPECT_EQ(reopened->pageCount(), 2u);
    EXPECT_EQ(reopened->documentAttributesValueForKey("Title"), QStringLiteral("After"));
}

TEST(DocumentSave, DocumentFromDataAlwaysWritesCompleteCopies)
{
    FixtureFolder folder;
    const auto source = kittest::makeDocument(folder, "source.pdf", 2);
    const std::string bytes = readBytes(source);
    // The document gets bytes and no path, so writing to source.pdf, whose content is identical,
    // must not be taken for a save in place.
    auto document = TPDFDocument::createWithData(QByteArray::fromStdString(bytes));
    editTitle(*document, QStringLiteral("From data"));
    ASSERT_TRUE(document->writeToURL(qpath(source)));
    const std::string saved = readBytes(source);
    EXPECT_TRUE(qpdfCheck(source));
    // An update would leave the loaded bytes as a prefix, and the comparison would then give 0.
    EXPECT_NE(saved.compare(0, bytes.size(), bytes), 0) << "a complete copy, not an update";

    const auto data = document->dataRepresentation();
    ASSERT_TRUE(data.has_value());
    folder.writeFile("data.pdf", data->toStdString());
    EXPECT_TRUE(qpdfCheck(folder.file("data.pdf")));
}

TEST(DocumentSave, FailedSavesLoseNothing)
{
    struct Case {
        const char* name;
        bool inPlace;
    };
    // The first row aims at a file with other content, the second at the loaded file, because the
    // two take different paths: one replaces a file, the other appends to it.
    for (const Case c : {Case{"copy over another file", false}, Case{"in place", true}}) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto path = kittest::makeDocument(folder, "doc.pdf", 2);
        const auto other = kittest::makeDocument(folder, "other.pdf", 4);
        const auto target = c.inPlace ? path : other;
        const std::string before = readBytes(target);
        auto document = TPDFDocument::createWithURL(qpath(path));
        editTitle(*document, QStringLiteral("Unsaved"));

        {
            // The limit ends with the block, so that the last save of the round, which must
            // succeed, is not bound by it.
            FileSizeLimit fullDisk(64);
            EXPECT_FALSE(document->writeToURL(qpath(target)));
        }
        EXPECT_EQ(readBytes(target), before) << "full disk";
        EXPECT_TRUE(document->isNewModified()) << "the change is still unsaved";
        EXPECT_TRUE(strayEntries(folder, {"doc.pdf", "other.pdf"}).empty());

        {
            // Both are frozen because either alone leaves a way through: a writable folder allows
            // a rename over the file, a writable file allows writing into it.
            Frozen frozenFolder(folder.path());
            Frozen frozenFile(target);
            // A user such as root writes in spite of the mode, and then the refusals below cannot
            // be tested. The skip ends the whole test, with any round still to come.
            if (!frozenFolder.frozen() || !frozenFile.frozen())
                GTEST_SKIP() << "this machine cannot make a folder read-only for this user";
            // Plain, encrypting and decrypting saves must each refuse; none may clear the flag or
            // leave a temporary.
            EXPECT_FALSE(document->writeToURL(qpath(target)));
            EXPECT_FALSE(document->writeToURL(qpath(target), QVariantMap{{"OwnerPassword", "o"}}));
            EXPECT_FALSE(document->writeDecryptToURL(qpath(target)));
        }
        EXPECT_EQ(readBytes(target), before) << "read-only file and folder";
        EXPECT_TRUE(document->isNewModified());
        EXPECT_TRUE(strayEntries(folder, {"doc.pdf", "other.pdf"}).empty());

        // Nothing was lost: the same save works once the disk takes it.
        ASSERT_TRUE(document->writeToURL(qpath(target)));
        EXPECT_TRUE(qpdfCheck(target));
        EXPECT_FALSE(document->isNewModified());
    }
}

TEST(DocumentSave, WithoutEngineDocumentOrPathNothingIsWritten)
{
    FixtureFolder folder;
    // createWithURL returns an object even for an absent file; the writing calls on it have to
    // report failure rather than crash.
    auto missing = TPDFDocument::createWithURL(qpath(folder.file("absent.pdf")));
    EXPECT_FALSE(missing->writeToURL(qpath(folder.file("out.pdf"))));
    EXPECT_FALSE(missing->writeDecryptToURL(qpath(folder.file("out.pdf"))));
    EXPECT_FALSE(missing->dataRepresentation().has_value());
    EXPECT_FALSE(missing->isOldModified());
    auto document = TPDFDocument::createWithURL(qpath(kittest::makeDocument(folder, "doc.pdf")));
    EXPECT_FALSE(document->writeToURL(QString()));
    EXPECT_FALSE(QFileInfo::exists(qpath(folder.file("out.pdf"))));
}

TEST(DocumentSave, FlattenedAndAnnotationFreeCopiesLeaveTheDocumentAsItWas)
{
    struct Case {
        const char* name;
        bool flatten;
        bool encrypted;
    };
    const Case cases[] = {
        {"flattened", true, false},
        {"flattened, encrypted", true, true},
        {"without annotations", false, false},
        {"without annotations, encrypted", false, true},
    };
    const std::string appearance = "1 0 0 rg 0 0 100 50 re f";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        // pagesFile numbers the extra objects from 100: the square 100 with its appearance 101,
        // the note 102 and the highlight 103. Of the three annotations the square alone has an
        // /AP, so it is the one that flattening can draw into the page.
        const auto plain = kittest::pagesFile(
            folder, "plain.pdf",
            {"/MediaBox[0 0 612 792]/Annots[100 0 R 102 0 R]", "/MediaBox[0 0 612 792]/Annots[103 0 R]"},
            {"<</Type/Annot/Subtype/Square/Rect[100 100 200 150]/F 4/AP<</N 101 0 R>>>>",
             "<</Type/XObject/Subtype/Form/BBox[0 0 100 50]/Length " + std::to_string(appearance.size()) + ">> stream\n" +
                 appearance + "\nendstream",
             "<</Type/Annot/Subtype/Text/Rect[50 700 70 720]/Contents(note)>>",
             "<</Type/Annot/Subtype/Highlight/Rect[150 120 300 140]/QuadPoints[150 140 300 140 150 120 300 120]>>"});
        const auto path = c.encrypted ? folder.encrypt(plain, "doc.pdf", "u", "o", 256) : plain;
        const std::string password = c.encrypted ? "u" : "";
        auto document = TPDFDocument::createWithURL(qpath(path));
        if (c.encrypted) {
            ASSERT_TRUE(document->unlockWithPassword(QStringLiteral("u")));
        }
        editTitle(*document, QStringLiteral("Derived"));

        const auto target = folder.file("derived.pdf");
        ASSERT_TRUE(c.flatten ? document->writeFlattenToURL(qpath(target)) : document->writeContentToURL(qpath(target)));
        // Writing a derived copy clears the flag too, although the document in memory is left as
        // it was.
        EXPECT_FALSE(document->isNewModified());
        EXPECT_TRUE(qpdfCheck(target, password));
        EXPECT_EQ(pageCountOf(target, password), 2);
        const std::string shown = showEncryption(target, password);
        // Not finding the phrase has to coincide with c.encrypted, so an encrypted source gives an
        // encrypted copy and a plain one a plain copy.
        EXPECT_EQ(shown.find("File is not encrypted") == std::string::npos, c.encrypted) << shown;

        auto written = TPDFDocument::createWithURL(qpath(target));
        if (c.encrypted) {
            ASSERT_TRUE(written->unlockWithPassword(QStringLiteral("u")));
        }
        const auto& first = *written->pageAtIndex(0)->annotations();
        const auto& second = *written->pageAtIndex(1)->annotations();
        if (c.flatten) {
            // The square had an appearance and is page content now; the two without one stay.
            ASSERT_EQ(first.size(), 1u);
            EXPECT_EQ(first.front()->type(), QStringLiteral("Note"));
            ASSERT_EQ(second.size(), 1u);
            EXPECT_EQ(second.front()->type(), QStringLiteral("Highlight"));
        } else {
            EXPECT_TRUE(first.empty());
            EXPECT_TRUE(second.empty());
        }
        EXPECT_EQ(document->pageAtIndex(0)->annotations()->size(), 2u) << "the document in memory keeps them";
        EXPECT_EQ(document->pageAtIndex(1)->annotations()->size(), 1u);
        EXPECT_TRUE(strayEntries(folder, {"plain.pdf", "doc.pdf", "derived.pdf"}).empty());
    }
}

// A flattened copy's form lists only the fields left on its pages: a field drawn into the page
// (also through a parent with kids) goes, and the form goes once nothing is left. Each drawn
// appearance is named as a form XObject, also one written as a bare stream.
TEST(DocumentSave, FlatteningTakesTheDrawnFieldsOutOfTheForm)
{
    struct Case {
        const char* name;
        std::string fields;             // the form's /Fields
        std::vector<std::string> left;  // the field names pdftk lists afterwards
    };
    // In the first row Hidden is on the page but not in /Fields, so the form ends up empty and has
    // to go.
    const Case cases[] = {
        {"every field drawn", "[5 0 R 6 0 R]", {}},
        {"a hidden field stays", "[5 0 R 6 0 R 7 0 R]", {"Hidden"}},
    };
    const std::string text = "0 0 1 rg 0 0 200 20 re f";
    const std::string check = "0 1 0 rg 2 2 10 10 re f";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        // Numbers follow the list: 3 is the page, 4 a form XObject, 5 the field Name, 6 the parent
        // field Agree with its kid 8, 7 the field Hidden, 8 the check box widget and 9 its bare
        // appearance stream. /F 4 means print; /F 6 adds the hidden bit 2, so field 7 is not drawn
        // and stays.
        folder.writeFile("raw.pdf",
                         orlo::test::pdfFromObjects({
                             "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields " + c.fields + " >> >>",
                             "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Annots [5 0 R 8 0 R 7 0 R] >>",
                             "<< /Type /XObject /Subtype /Form /BBox [0 0 200 20] /Length " +
                                 std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream",
                             "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Name) /V (Ada) /Rect [20 300 220 320] /F 4"
                             " /AP << /N 4 0 R >> >>",
                             "<< /FT /Btn /T (Agree) /Kids [8 0 R] /V /Yes >>",
                             "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Hidden) /Rect [20 200 220 220] /F 6"
                             " /AP << /N 4 0 R >> >>",
                             "<< /Type /Annot /Subtype /Widget /Parent 6 0 R /Rect [240 300 254 314] /F 4 /AS /Yes"
                             " /AP << /N << /Yes 9 0 R >> >> >>",
                             "<< /Length " + std::to_string(check.size()) + " >>\nstream\n" + check + "\nendstream",
                         }));
        const auto source = folder.file("source.pdf");
        ASSERT_EQ(runTool({"qpdf", folder.file("raw.pdf").string(), source.string()}).exitCode, 0);
        auto document = TPDFDocument::createWithURL(qpath(source));
        const auto target = folder.file("flattened.pdf");
        ASSERT_TRUE(document->writeFlattenToURL(qpath(target)));
        EXPECT_TRUE(qpdfCheck(target));

        std::vector<std::string> left;
        std::istringstream fields(runTool({"pdftk", target.string(), "dump_data_fields"}).output);
        // rfind with position 0 tests the start of the line only. The prefix has 11 characters, so
        // "FieldName: Hidden" leaves "Hidden".
        for (std::string line; std::getline(fields, line);)
            if (line.rfind("FieldName: ", 0) == 0)
                left.push_back(line.substr(11));
        EXPECT_EQ(left, c.left);
        const auto plain = folder.file("plain.pdf");
        // QDF form without object streams writes dictionaries as plain text and streams
        // uncompressed, so names and drawing operators can be found by searching the bytes.
        ASSERT_EQ(runTool({"qpdf", "--qdf", "--object-streams=disable", target.string(), plain.string()}).exitCode, 0);
        const std::string bytes = readBytes(plain);
        EXPECT_EQ(bytes.find("/AcroForm") == std::string::npos, c.left.empty());

        // The check box's appearance, drawn by the page, is a form with the widget's box.
        const size_t data = bytes.find(check);
        ASSERT_NE(data, std::string::npos);
        // Searching back from the stream data finds the head of the object that holds it; what
        // lies between is its dictionary.
        const size_t head = bytes.rfind(" obj", data);
        ASSERT_NE(head, std::string::npos);
        // qpdf writes an entry a line, an array's items too: read with single spaces.
        std::string dictionary;
        // Runs of white space become one space and leading ones vanish, so an array spread over
        // lines reads /BBox [ 0 0 14 14 ].
        for (char ch : bytes.substr(head, data - head))
            if (!std::isspace(static_cast<unsigned char>(ch)) || (!dictionary.empty() && dictionary.back() != ' '))
                dictionary += std::isspace(static_cast<unsigned char>(ch)) ? ' ' : ch;
        // Object 9 had none of these entries; the box is the size of the widget's rectangle, 254 -
        // 240 and 314 - 300, both 14.
        for (const char* entry : {"/Type /XObject", "/Subtype /Form", "/BBox [ 0 0 14 14 ]"})
            EXPECT_NE(dictionary.find(entry), std::string::npos) << entry << " in " << dictionary;
    }
}

// Only a page with an appearance to flatten is rewritten. The others keep their content and
// resources byte for byte, also when every page shares one resource dictionary (as some writers
// make them) or the XObject dictionary within it.
TEST(DocumentSave, FlatteningRewritesOnlyThePagesWithSomethingToFlatten)
{
    struct Case {
        const char* name;
        std::string resources;  // every page's /Resources
    };
    const Case cases[] = {
        {"resources of each page", ""},
        {"one resource dictionary", "/Resources 104 0 R"},
        {"one XObject dictionary", "/Resources<</Font<</F1 105 0 R>>/XObject 106 0 R>>"},
    };
    const std::string appearance = "1 0 0 rg 0 0 100 50 re f";
    const std::string content = "BT /F1 12 Tf 72 700 Td (Page) Tj ET q 10 0 0 10 72 600 cm /Im1 Do Q";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const std::string own = c.resources.empty() ? "/Resources<</Font<</F1 105 0 R>>/XObject<</Im1 107 0 R>>>>"
                                                    : c.resources;
        const std::string page = "/MediaBox[0 0 612 792]/Contents 103 0 R" + own;
        // Page 1 has a link, page 2 the square with an appearance, page 3 no annotation; all three
        // share content 103. In the last two cases naming the drawn square in the shared
        // dictionary 104 or 106 would change pages 1 and 3 as well, so page 2 needs resources of
        // its own.
        const auto source = kittest::pagesFile(
            folder, "source.pdf", {page + "/Annots[102 0 R]", page + "/Annots[100 0 R]", page},
            {"<</Type/Annot/Subtype/Square/Rect[100 100 200 150]/F 4/AP<</N 101 0 R>>>>",
             "<</Type/XObject/Subtype/Form/BBox[0 0 100 50]/Length " + std::to_string(appearance.size()) + ">> stream\n" +
                 appearance + "\nendstream",
             "<</Type/Annot/Subtype/Link/Rect[72 690 120 712]/Border[0 0 0]/A<</S/URI/URI(https://example.org/)>>>>",
             "<</Length " + std::to_string(content.size()) + ">> stream\n" + content + "\nendstream",
             "<</Font<</F1 105 0 R>>/XObject 106 0 R>>",
             "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
             "<</Im1 107 0 R>>",
             "<</Type/XObject/Subtype/Image/Width 1/Height 1/ColorSpace/DeviceGray/BitsPerComponent 8/Length 1>> "
             "stream\n\x80\nendstream"});
        auto document = TPDFDocument::createWithURL(qpath(source));
        ASSERT_TRUE(document);
        const auto target = folder.file("flattened.pdf");
        ASSERT_TRUE(document->writeFlattenToURL(qpath(target)));
        EXPECT_TRUE(qpdfCheck(target));

        const std::vector<std::string> before = orlo::test::pageContentAndResources(source);
        const std::vector<std::string> after = orlo::test::pageContentAndResources(target);
        // The sizes are fixed first because the lines below index up to 2.
        ASSERT_EQ(before.size(), 3u);
        ASSERT_EQ(after.size(), 3u);
        EXPECT_EQ(after[0], before[0]) << "a link has nothing to flatten";
        // The counterpart of the two equalities: page 2 has to change, or nothing was flattened.
        EXPECT_NE(after[1], before[1]);
        EXPECT_EQ(after[2], before[2]);
        auto written = TPDFDocument::createWithURL(qpath(target));
        EXPECT_TRUE(written->pageAtIndex(1)->annotations()->empty());
        EXPECT_EQ(written->pageAtIndex(0)->annotations()->size(), 1u);
    }
}

namespace {

// The objects of `file` that nothing reaches from its trailer, and whether any stream of the file
// (every revision's bytes, inflated where they are compressed) still holds `text`.
struct Leftovers {
    // -1 remains if the script prints nothing, so a run without a result cannot pass for a file
    // with 0 unreferenced objects.
    int unreferenced = -1;
    bool holdsText = false;
};

// The walk starts at the trailer and notes the numbers of indirect objects, so cycles such as page
// and parent end. Streams that hold objects or the cross-reference table are not counted, as no
// object refers to them. The text search works on the raw bytes, which include earlier revisions
// that pikepdf does not list; a stream that is not deflated raises zlib.error and is covered by
// the plain search.
Leftovers leftoversOf(const std::filesystem::path& file, const std::string& text)
{
    const auto r = runTool({"/usr/bin/python3", "-c",
                            "import re, sys, zlib, pikepdf\n"
                            "pdf = pikepdf.open(sys.argv[1])\n"
                            "seen, stack = set(), [pdf.trailer]\n"
                            "while stack:\n"
                            "    o = stack.pop()\n"
                            "    if not isinstance(o, pikepdf.Object): continue\n"
                            "    if o.is_indirect:\n"
                            "        if o.objgen in seen: continue\n"
                            "        seen.add(o.objgen)\n"
                            "    if isinstance(o, pikepdf.Array): stack.extend(o)\n"
                            "    elif isinstance(o, (pikepdf.Dictionary, pikepdf.Stream)): stack.extend(o[k] for k in o.keys())\n"
                            "lost = [o for o in pdf.objects if isinstance(o, (pikepdf.Dictionary, pikepdf.Array, pikepdf.Stream))\n"
                            "        and o.objgen not in seen and not (isinstance(o, pikepdf.Stream) and o.get('/Type') in ('/ObjStm', '/XRef'))]\n"
                            "raw = open(sys.argv[1], 'rb').read()\n"
                            "held = sys.argv[2].encode() in raw\n"
                            "for m in re.finditer(rb'stream\\r?\\n', raw):\n"
                            "    try: held = held or sys.argv[2].encode() in zlib.decompressobj().decompress(raw[m.end():])\n"
                            "    except zlib.error: pass\n"
                            "print(len(lost), int(held))\n",
                            file.string(), text});
    Leftovers found;
    std::istringstream(r.output) >> found.unreferenced >> found.holdsText;
    return found;
}

std::filesystem::path pagesWithTexts(const FixtureFolder& folder, const std::string& name,
                                     const std::vector<std::string>& texts)
{
    std::vector<std::string> pages, streams;
    for (size_t i = 0; i < texts.size(); ++i) {
        // The text goes into a PDF string as it is, so it must not contain a backslash or
        // unbalanced parentheses.
        const std::string content = "BT /F1 12 Tf 20 100 Td (" + texts[i] + ") Tj ET";
        // For three texts the contents are 100 to 102 and the font 103, which is why the font is
        // added after the loop.
        pages.push_back("/MediaBox[0 0 200 200]/Resources<</Font<</F1 " + std::to_string(100 + texts.size()) +
                        " 0 R>>>>/Contents " + std::to_string(100 + i) + " 0 R");
        streams.push_back("<</Length " + std::to_string(content.size()) + ">> stream\n" + content + "\nendstream");
    }
    streams.push_back("<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>");
    return kittest::pagesFile(folder, name, pages, streams);
}

}  // namespace

// A page taken out of an unsigned document leaves nothing in its file when the document is saved
// over it: an update would keep the page's objects, in the bytes of the load or of an earlier
// update of the same session.
TEST(DocumentSave, APageRemovedBeforeASaveInPlaceLeavesNothingInTheFile)
{
    FixtureFolder folder;
    const auto other = pagesWithTexts(folder, "other.pdf", {"BroughtAlong"});
    auto source = TPDFDocument::createWithURL(qpath(other));
    ASSERT_TRUE(source);

    struct Case {
        const char* name;
        // The path is passed along since an edit may save in the middle.
        std::function<void(TPDFDocument&, const std::filesystem::path&)> edit;
        const char* removed;
        int pages;
    };
    const Case cases[] = {
        {"a page of the file deleted",
         [](TPDFDocument& document, const std::filesystem::path&) { ASSERT_TRUE(document.removePageAtIndex(1)); },
         "SecondPage", 2},
        {"an insert saved, then taken out",
         [&](TPDFDocument& document, const std::filesystem::path& path) {
             // Position 3 is behind the three pages, so the page brought in gets index 3. The save
             // puts it in the file before it is removed, and the last save has to get rid of it
             // even if the first wrote it as an update.
             ASSERT_TRUE(document.importPages(std::set<uint64_t>{0}, source, 3));
             ASSERT_TRUE(document.writeToURL(qpath(path)));
             ASSERT_TRUE(document.removePageAtIndex(3));
         },
         "BroughtAlong", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The address difference gives the index of the case, hence doc0.pdf and doc1.pdf; it
        // needs c to be a reference into cases, not a copy.
        const auto path = pagesWithTexts(folder, "doc" + std::to_string(&c - cases) + ".pdf",
                                         {"FirstPage", "SecondPage", "ThirdPage"});
        auto document = TPDFDocument::createWithURL(qpath(path));
        ASSERT_TRUE(document);
        c.edit(*document, path);
        ASSERT_TRUE(document->writeToURL(qpath(path)));
        EXPECT_TRUE(qpdfCheck(path));
        EXPECT_EQ(pageCountOf(path), c.pages);
        // Both measures are needed: an object can be unreferenced without holding the text, and
        // old bytes can hold the text though no object of the current revision does.
        const Leftovers left = leftoversOf(path, c.removed);
        EXPECT_EQ(left.unreferenced, 0);
        EXPECT_FALSE(left.holdsText) << c.removed << " is still in the file";
        // The scan must find a word that is there; otherwise its silence about the removed one
        // would mean nothing.
        EXPECT_TRUE(leftoversOf(path, "FirstPage").holdsText) << "the pages kept are there";
    }
}
