// The document information window over files whose facts poppler and qpdf report: the record, the
// fonts, the security section, and the General edits saved through the tab's document.
#include "SavingTestSupport.h"
#include "TabContentsStub.h"

#include "annotations/TPDFRedactAnnotation.h"
#include "annotations/extensions/TPDFRedactAnnotationExtension.h"
#include "controls/ComponentButton.h"
#include "document/TPDFDocument.h"
#include "document/ZQMainViewController.h"
#include "security/ZQInfoAdvancedView.h"
#include "security/ZQInfoDescriptionView.h"
#include "security/ZQInfoFontManager.h"
#include "security/ZQInfoFontView.h"
#include "security/ZQInfoSecurityView.h"
#include "security/ZQInfoWindowController.h"
#include "signature/TPDFSignature.h"
#include "support/FixtureFolder.h"
#include "widgets/base/ZQSheet.h"

#include <QLabel>
#include <QLocale>

#include <map>
#include <sstream>

using namespace savingtest;
using orlo::test::runTool;

namespace {

// pdfinfo's "Key: value" lines.
std::map<std::string, std::string> pdfinfo(const QString& path, const std::string& password = {})
{
    std::vector<std::string> argv{"pdfinfo"};
    // The password option is added only when there is a password, so a file that opens freely is
    // read with plain arguments.
    if (!password.empty())
        argv.insert(argv.end(), {"-upw", password});
    argv.push_back(path.toStdString());
    std::map<std::string, std::string> lines;
    std::istringstream in(runTool(argv).output);
    for (std::string line; std::getline(in, line);) {
        // Splitting at the first colon keeps values that hold colons themselves, such as times, in
        // one piece. "Pages:   2" becomes the key "Pages" and the value "2".
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string value = line.substr(colon + 1);
        // For a value of blanks only, the search gives npos and erase clears the whole string, so
        // the key stays with an empty value.
        value.erase(0, value.find_first_not_of(' '));
        lines[line.substr(0, colon)] = value;
    }
    return lines;
}

// An invalid QVariant, as a missing key returns, becomes an empty string here, so comparisons fail
// with readable text.
std::string qs(const QVariant& value)
{
    return value.toString().toStdString();
}

}  // namespace

// Fixture for tests that share one window controller across the whole process. Whatever a test
// leaves in it, an open sheet or a chosen section, would reach the next test, so TearDown puts
// both back.
class InfoWindowTest : public SavingTest {
protected:
    // Two pages, US Letter then A4, with a font each and the information dictionary, as mutool
    // makes them and qpdf rewrites them, so that our reading is checked against poppler's.
    QString infoFixture(const std::string& name, const std::string& info)
    {
        // The "plain-" file stays in the fixture folder. Later tests open it as the example of a
        // file without an information dictionary.
        const std::filesystem::path plain = fixtures.makePdfFromPages(
            "plain-" + name, {"%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\nBT /F1 12 Tf 72 700 Td (Letter) Tj ET\n",
                              "%%MediaBox 0 0 595 842\n%%Font F2 /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n"
                              "BT /F2 12 Tf 72 700 Td (A4) Tj ET\n"});
        // The dictionary goes in as an update of one object and a trailer that names it.
        std::string bytes = fixtures.readFile("plain-" + name);
        // Reads the number after the first occurrence of the key at or after the given position.
        // std::stol skips leading white space, so it also reads the number on the line below
        // startxref. A missing key gives 0.
        const auto number = [&](const std::string& key, size_t from) {
            const size_t at = bytes.find(key, from);
            return at == std::string::npos ? 0L : std::stol(bytes.substr(at + key.size()));
        };
        // The last trailer is the one in force. The search needs a file with a plain trailer
        // keyword, not one whose cross-reference table is a stream.
        const size_t trailer = bytes.rfind("trailer");
        // /Size is one more than the highest object number, so it is itself the next free number.
        // With /Size 9 the dictionary becomes object 9 and the new trailer says /Size 10.
        const long size = number("/Size", trailer);
        const long root = number("/Root", trailer);
        const long previous = number("startxref", bytes.rfind("startxref"));
        // Taken before anything is appended: this is the byte position at which the new object
        // starts, and the cross-reference entry must name exactly that.
        const size_t offset = bytes.size();
        bytes += std::to_string(size) + " 0 obj\n<<" + info + ">>\nendobj\n";
        const size_t xref = bytes.size();
        char entry[32];
        // A cross-reference entry is exactly 20 bytes: ten digits, a space, five digits, a space,
        // the letter n and a two-byte line end, here a space and a newline.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        // The section lists one entry, for the new object. /Prev points to the earlier table,
        // through which the older objects are still found; without it the pages would be lost.
        bytes += "xref\n" + std::to_string(size) + " 1\n" + entry + "trailer\n<</Size " + std::to_string(size + 1) +
                 "/Root " + std::to_string(root) + " 0 R/Info " + std::to_string(size) + " 0 R/Prev " +
                 std::to_string(previous) + ">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        fixtures.writeFile("update-" + name, bytes);
        // qpdf reads the updated file and writes it out anew, so the tests open a file with a
        // single, consistent table. A failure is recorded but does not stop the test here.
        const auto rewritten = runTool({"qpdf", fixtures.file("update-" + name).string(), fixtures.file(name).string()});
        EXPECT_EQ(rewritten.exitCode, 0) << rewritten.output;
        return path(name);
    }
    static ZQInfoWindowController& window() { return ZQInfoWindowController::shared(); }
    // Stands in for typing: the text is set first, then the view's change handler is called, so
    // the handler finds the new value.
    static void type(ComponentInput* input, const QString& text)
    {
        input->properties()->text = text;
        window().descriptionView->componentInputDidChanged(input);
    }
    static bool doneEnabled() { return !window().doneButton->properties()->isDisabled; }
    // Does nothing for a window that was never loaded or is no sheet at the moment, so TearDown
    // can call it after every test. The loaded check comes first so that window() is not asked of
    // an unloaded controller.
    void closeSheet()
    {
        if (window().isWindowLoaded() && ZQSheet::sheetParent(window().window()))
            window().cancelButtonAction();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The sheet goes before the base class takes down its own state, since it still refers to
        // a tab's document. The section returns to General because the font test leaves another
        // one chosen.
        closeSheet();
        window().selectSection(ZQInfoWindowController::general);
        SavingTest::TearDown();
    }
};

TEST_F(InfoWindowTest, RecordEqualsPdfinfo)
{
    const QString file = infoFixture("facts.pdf", "/Title (Quarterly report)/Author (Ada Lovelace)/Creator (Writer)"
                                                   "/Keywords (alpha, beta)");
    const auto document = TPDFDocument::createWithURL(file);
    ASSERT_TRUE(document);
    const QVariantMap info = ZQInfoWindowController::infoDictionary(document, file);
    const auto expected = pdfinfo(file);
    for (const char* key : {"Title", "Author", "Creator", "Producer", "Keywords"}) {
        // Keys that pdfinfo does not print are skipped, so the loop alone could pass with nothing
        // compared. The fixed title below makes sure that at least one entry was really read.
        if (expected.count(key)) {
            EXPECT_EQ(qs(info.value(key)), expected.at(key)) << key;
        }
    }
    EXPECT_EQ(qs(info.value("Title")), "Quarterly report");
    EXPECT_EQ(info.value("PageCount").toString().toStdString(), expected.at("Pages"));
    EXPECT_EQ(qs(info.value("Version")), expected.at("PDF version"));
    EXPECT_EQ(qs(info.value("FileName")), "facts.pdf");
    EXPECT_EQ(info.value("FileSize").toLongLong(), QFileInfo(file).size());
    // The last page gives the size: A4 is whole millimetres.
    EXPECT_EQ(qs(info.value("PageSize")), "210 x 297 mm");
    // 595 is the width of the second page in points; the first page would give 612.
    EXPECT_EQ(info.value("PageWidth").toDouble(), 595);
    EXPECT_FALSE(info.value("ZQInfoOpenPWKey").toBool());
    EXPECT_FALSE(info.value("Encrypted").toBool());
    // The file names no dates: none are shown, whatever its times on the disk.
    EXPECT_FALSE(info.contains("ZQInfoModifyDateKey"));
    EXPECT_FALSE(info.contains("ZQInfoCreateDateKey"));
    // A Letter page is not: two decimals, in the user's own decimal point.
    const QString letter = QString::fromStdString(
        fixtures.makePdfFromPages("letter.pdf", {"%%MediaBox 0 0 612 792\n"}).string());
    // The separator is taken from the locale, so the expected text also holds where a comma is
    // used.
    const QString point = QLocale().decimalPoint();
    EXPECT_EQ(ZQInfoWindowController::infoDictionary(TPDFDocument::createWithURL(letter), letter).value("PageSize").toString(),
              QStringLiteral("216") + point + QStringLiteral("00 x 279") + point + QStringLiteral("36 mm"));
    // The Advanced section: the size in kilobytes with two decimals, the page count.
    ZQInfoAdvancedView advanced;
    // 2048 bytes divided by 1024 give "2.00 KB". The record holds only these two keys, so row 1
    // has no value and must stay empty.
    advanced.info = QVariantMap{{"FileSize", 2048.0}, {"PageCount", 12}};
    advanced.reloadData();
    EXPECT_EQ(advanced.titleValueLabel[3]->text(), QStringLiteral("2") + point + QStringLiteral("00 KB"));
    EXPECT_EQ(advanced.titleValueLabel[5]->text(), QStringLiteral("12"));
    EXPECT_EQ(advanced.titleValueLabel[1]->text(), QString());
}

// A file made by TeX shows what its information dictionary says, each entry under its own name,
// and a file that names no maker and no dates shows nothing for them.
TEST_F(InfoWindowTest, SectionsShowWhatTheFileSays)
{
    const QString file = infoFixture("tex.pdf", "/Creator (TeX)/Producer (pdfTeX-1.40.25)"
                                                "/CreationDate (D:20230615123456Z)/ModDate (D:20230616080000+02'00')");
    const QLocale locale;
    struct Case {
        QString file;
        QString created, modified, creator, producer;
    };
    // The second file is the one infoFixture starts from, before it adds the dictionary. Its
    // expected texts are null strings, which compare equal to the empty text of a label. The dates
    // use the locale's short format, as the labels do.
    const Case cases[] = {
        {file, locale.toString(QDate(2023, 6, 15), QLocale::ShortFormat),
         locale.toString(QDate(2023, 6, 16), QLocale::ShortFormat), "TeX", "pdfTeX-1.40.25"},
        {path("plain-tex.pdf"), {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const QVariantMap info = ZQInfoWindowController::infoDictionary(TPDFDocument::createWithURL(c.file), c.file);
        ZQInfoDescriptionView general;
        general.info = info;
        general.reloadData();
        EXPECT_EQ(general.createValueLabel->text(), c.created) << c.file.toStdString();
        EXPECT_EQ(general.modifiedValueLabel->text(), c.modified) << c.file.toStdString();
        // The caption is checked for both files: it stays even when there is no value to show
        // beside it.
        EXPECT_EQ(general.applicationLabel->text(), "Creator");
        EXPECT_EQ(general.applicationValueLabel->text(), c.creator) << c.file.toStdString();
        ZQInfoAdvancedView advanced;
        advanced.info = info;
        advanced.reloadData();
        EXPECT_EQ(advanced.titleLabel[0]->text(), "Producer");
        EXPECT_EQ(advanced.titleValueLabel[0]->text(), c.producer) << c.file.toStdString();
    }
}

// Every save stamps the time it was made: ModDate in the information dictionary (made where the
// file had none) and the XMP's xmp:ModifyDate, as poppler reads them.
TEST_F(InfoWindowTest, EverySaveStampsTheModificationDate)
{
    // The two dates differ by day, so the checks at the end can tell the creation date, which must
    // stay, from the modification date, which must change.
    const std::string packet =
        "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
        "<xmp:CreateDate>2023-06-15T12:34:56Z</xmp:CreateDate><xmp:ModifyDate>2023-06-16T08:00:00+02:00</xmp:ModifyDate>"
        "</rdf:Description>\n</rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
    // The strings become objects 1 to 4 in order, which the references between them rely on.
    // /Length counts the packet alone, not the newline before endstream. There is no information
    // dictionary, so the save has to make one.
    fixtures.writeFile("xmp.pdf", orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
        "<< /Type /Metadata /Subtype /XML /Length " + std::to_string(packet.size()) + " >>\nstream\n" + packet +
            "\nendstream"}));
    const QString withInfo = infoFixture("dated.pdf", "/Creator (TeX)/ModDate (D:20230616080000+02'00')");
    for (const QString& file : {withInfo, path("xmp.pdf")}) {
        // For the file without a dictionary the lookup gives an empty string, so any date written
        // by the save counts as a change.
        const std::string before = pdfinfo(file)["ModDate"];
        const auto tab = openShown(file);
        ASSERT_TRUE(tab);
        edit(*tab);
        tab->saveDocumentWithOverlookDocumentIfEdited(false);
        EXPECT_TRUE(prompts->errors.isEmpty());
        // The wait reads the rotation from the file on the disk, so the checks below see the saved
        // file and not the old one.
        ASSERT_TRUE(waitUntil([&] { return rotationOf(file) == 90; }));
        const auto read = pdfinfo(file);
        ASSERT_EQ(read.count("ModDate"), 1u) << file.toStdString();
        EXPECT_NE(read.at("ModDate"), before) << file.toStdString();
        // The document is opened again from the disk, so the date comes from the written file and
        // not from the tab's memory. A missing entry or an unreadable date both end as an empty
        // optional and fail the assertion.
        const std::optional<QString> stamp = TPDFDocument::createWithURL(file)->documentAttributesValueForKey("ModDate");
        const std::optional<QDateTime> when = stamp ? TPDFSignature::dateFromPDFText(stamp->toLatin1()) : std::nullopt;
        ASSERT_TRUE(when) << file.toStdString();
        // Ten minutes either way leave room for a slow run, yet a time zone offset wrong by one
        // hour, 3600 seconds, would still fail.
        EXPECT_LT(std::abs(when->secsTo(QDateTime::currentDateTime())), 600) << stamp->toStdString();
        EXPECT_TRUE(orlo::test::qpdfCheck(file.toStdString()));
        controller().removeDocument(tab->myDocument().get());
    }
    const std::string xmp = runTool({"pdfinfo", "-meta", path("xmp.pdf").toStdString()}).output;
    // The old modification time must be gone altogether, not joined by a second one. Below, only
    // the year of the new stamp is compared, directly after its tag.
    EXPECT_EQ(xmp.find("2023-06-16T08:00:00"), std::string::npos) << xmp;
    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_NE(xmp.find("<xmp:ModifyDate>" + year.toStdString()), std::string::npos) << xmp;
    EXPECT_NE(xmp.find("<xmp:CreateDate>2023-06-15T12:34:56Z"), std::string::npos) << "the creation stays";
}

// Encrypts one plain file in two ways and takes the expected permissions from qpdf's own report,
// not from a list kept here. With --print=low, for example, qpdf reports low resolution as allowed
// and high resolution as not allowed, and the record and the rows must say the same.
TEST_F(InfoWindowTest, SecuritySectionMatchesQpdf)
{
    const QString plain = infoFixture("open.pdf", "/Title (T)");
    struct Case {
        const char* name;
        std::string user;
        std::vector<std::string> restrictions;
    };
    const Case cases[] = {
        {"owner-only.pdf", "", {"--print=low", "--modify=annotate", "--extract=n"}},
        {"user-and-owner.pdf", "user", {"--print=none", "--modify=form", "--assemble=n"}},
    };
    // qpdf's line for each permission of the Security section, in its order from row 3.
    const std::pair<const char*, const char*> rows[] = {
        {"AllowsPrinting", "print low resolution"},           {"AllowsHighPrinting", "print high resolution"},
        {"ZQInfoAllowsDocumentChangesKey", "modify other"},   {"AllowsDocumentAssembly", "modify document assembly"},
        {"AllowsCopying", "extract for any purpose"},         {"AllowsCommenting", "modify annotations"},
        {"AllowsFormFieldEntry", "modify forms"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> extra = c.restrictions;
        const QString file = QString::fromStdString(
            fixtures.encrypt(plain.toStdString(), c.name, c.user, "owner", 256, extra).string());
        const auto document = TPDFDocument::createWithURL(file);
        ASSERT_TRUE(document);
        // A file with a user password stays locked until it is given. The same password goes to
        // qpdf below, so both sides look at the file with the same rights.
        if (!c.user.empty()) {
            ASSERT_TRUE(document->unlockWithPassword(QString::fromStdString(c.user)));
        }
        const QVariantMap info = ZQInfoWindowController::infoDictionary(document, file);
        EXPECT_EQ(info.value("ZQInfoOpenPWKey").toBool(), !c.user.empty());
        EXPECT_TRUE(info.value("Encrypted").toBool());
        const std::string shown = runTool({"qpdf", "--show-encryption", "--password=" + c.user, file.toStdString()}).output;
        ZQInfoSecurityView view;
        view.info = info;
        view.reloadData();
        // Row 0 tells whether a password is needed to open the file, so it follows the user
        // password. Row 1 is "Yes" in both cases, as both files have an owner password.
        EXPECT_EQ(view.titleValueLabel[0]->text(), c.user.empty() ? "No" : "Yes");
        EXPECT_EQ(view.titleValueLabel[1]->text(), "Yes");
        // Rows 0 and 1 are the passwords, so the seven permissions fill rows 2 to 8, in the order
        // of the table above.
        int row = 2;
        for (const auto& [key, line] : rows) {
            const bool allowed = shown.find(std::string(line) + ": allowed") != std::string::npos;
            // One of the two wordings has to be there. Without this check, a line that qpdf words
            // differently would pass for "not allowed".
            ASSERT_TRUE(allowed || shown.find(std::string(line) + ": not allowed") != std::string::npos) << line << shown;
            EXPECT_EQ(info.value(key).toBool(), allowed) << key;
            EXPECT_EQ(view.titleValueLabel[row++]->text(), allowed ? "Allowed" : "Restricted") << key;
        }
    }
    // Nothing known: no passwords and everything allowed.
    ZQInfoSecurityView empty;
    // A missing permission must count as allowed, while a plain toBool of a missing key would give
    // false, that is "Restricted".
    empty.info = QVariantMap();
    empty.reloadData();
    EXPECT_EQ(empty.titleValueLabel[0]->text(), "No");
    EXPECT_EQ(empty.titleValueLabel[8]->text(), "Allowed");
}

TEST_F(InfoWindowTest, FontSectionListsWhatPdffontsLists)
{
    const QString file = infoFixture("fonts.pdf", "/Title (Fonts)");
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    tab->showFileInfo();
    window().selectSection(ZQInfoWindowController::font);
    // There is nothing to edit in this section, so the sheet offers a single button that only
    // closes it.
    EXPECT_EQ(window().doneButton->properties()->buttonText, QStringLiteral("Close"));
    EXPECT_FALSE(window().cancelButton->isVisibleTo(window().window()));
    // The fonts are read in the background, and the rows are complete only once loading has ended.
    ASSERT_TRUE(waitUntil([] { return !window().isLoadingFonts(); }));
    const QList<ZQInfoFontItemView*> rows = window().fontView->rows();
    const std::string listed = runTool({"pdffonts", file.toStdString()}).output;
    ASSERT_EQ(rows.size(), 2);
    QStringList names;
    for (ZQInfoFontItemView* row : rows) {
        const auto& font = *row->fontModel->cFontSubsetInfo;
        names << font.fontName;
        // The text is cut from the font's name on, so the name has to begin its line: in pdffonts'
        // table the "emb" column starts 72 characters after the line's start. The three characters
        // read there are "yes" or "no ".
        const std::string line = listed.substr(listed.find(font.fontName.toStdString()));
        const std::string embedded = line.substr(72, 3);
        EXPECT_EQ(font.isEmmbeded, embedded == "yes") << line;
        EXPECT_EQ(row->titleLabel->property("plainText").toString(),
                  font.fontName + (font.isEmmbeded ? QStringLiteral("(Embedded Font Subset)") : QStringLiteral("(Not Embedded)")));
        // Expanding shows the details, and the substitute only for a font that is not embedded.
        EXPECT_EQ(ZQInfoFontItemView::rowHeight(row->fontModel.get()), 32);
        row->expandAction();
        // The substitute line accounts for the difference: 120 when the font is embedded, 160 when
        // it is not.
        EXPECT_EQ(row->height(), font.isEmmbeded ? 120 : 160);
        EXPECT_EQ(row->substituteFontLabel->isVisibleTo(row), !font.isEmmbeded);
    }
    // The list does not follow the pages: Helvetica is on the first page but comes second.
    EXPECT_EQ(names, (QStringList{"DejaVuSans", "Helvetica"}));
    // Shown again, the list is not read again and keeps its expanded rows.
    window().selectSection(ZQInfoWindowController::security);
    window().selectSection(ZQInfoWindowController::font);
    // Checked without waiting, so a second read started by the switch would be noticed. The
    // expanded state is kept in the font's model.
    EXPECT_FALSE(window().isLoadingFonts());
    EXPECT_TRUE(window().fontManager->models.front()->isExpand);
}

// Walks through two openings of the sheet: in the first a title is typed and put back, in the
// second title and author are really changed. Only the second may touch the file, and then only in
// the edited fields.
TEST_F(InfoWindowTest, EditedTitleAndAuthorAreSavedAndAnUntouchedWindowWritesNothing)
{
    const QString file = infoFixture("edit.pdf", "/Title (Old title)/Author (Old author)");
    const auto tab = openShown(file);
    ASSERT_TRUE(tab);
    tab->showFileInfo();
    ASSERT_TRUE(window().isWindowLoaded());
    EXPECT_EQ(ZQSheet::sheetParent(window().window()), tab->view()->window());
    // Asked again on the same window: a beep, nothing else.
    int beeps = 0;
    // The tab's beep is replaced by a counter, so the refusal can be checked without a sound.
    tab->beep = [&] { ++beeps; };
    tab->showFileInfo();
    EXPECT_EQ(beeps, 1);

    ZQInfoDescriptionView& general = *window().descriptionView;
    EXPECT_EQ(general.titleValueInput->properties()->text, "Old title");
    // The file has a dictionary but no subject, so the field is empty and can still be filled in.
    EXPECT_TRUE(general.subjectValueInput->properties()->text.isEmpty());
    EXPECT_FALSE(general.subjectValueInput->properties()->isDisabled);
    // A file without an information dictionary has nothing to fill in.
    {
        const QString bare = path("plain-edit.pdf");
        ZQInfoDescriptionView view;
        view.info = ZQInfoWindowController::infoDictionary(TPDFDocument::createWithURL(bare), bare);
        view.reloadData();
        EXPECT_TRUE(view.titleValueInput->properties()->isDisabled);
        EXPECT_TRUE(view.keywordsValueTextarea->properties()->isDisabled);
        EXPECT_FALSE(view.hasChanges());
    }
    EXPECT_FALSE(doneEnabled());
    // Nothing changed: the file stays byte for byte.
    const QByteArray before = checksum(file);
    type(general.titleValueInput, "Changed");
    EXPECT_TRUE(doneEnabled());
    // What counts is the difference from the loaded text, not that a key was pressed: typing the
    // old title again disables the button.
    type(general.titleValueInput, "Old title");
    EXPECT_FALSE(doneEnabled());
    window().continueButtonAction();
    // Lets posted work run first, so a write started by the button has a chance to show in the
    // checksum.
    QCoreApplication::processEvents();
    EXPECT_EQ(checksum(file), before);

    tab->showFileInfo();
    // Letters outside ASCII check that the text survives the way into the PDF string and back
    // through pdfinfo.
    type(window().descriptionView->titleValueInput, QStringLiteral("New title \u00E9t\u00E9"));
    type(window().descriptionView->authorValueInput, QStringLiteral("Grace Hopper"));
    EXPECT_TRUE(doneEnabled());
    window().continueButtonAction();
    // The save may finish later than the button's action, so the test waits until the file's bytes
    // differ.
    ASSERT_TRUE(waitUntil([&] { return checksum(file) != before; }));
    const auto read = pdfinfo(file);
    EXPECT_EQ(read.at("Title"), "New title \u00E9t\u00E9");
    EXPECT_EQ(read.at("Author"), "Grace Hopper");
    // Fields nobody touched were not written.
    EXPECT_EQ(read.count("Subject"), 0u);
    const auto check = runTool({"qpdf", "--check", file.toStdString()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

// The sheet follows its window: the tab chosen under it is shown and its edits go to that tab's
// file; an unlock of the shown document reads the record again, another document's does not; the
// opener is told of written edits only.
TEST_F(InfoWindowTest, FollowsTheTabChosenUnderItAndItsDocumentsUnlock)
{
    const QString first = infoFixture("first.pdf", "/Title (First)");
    const QString second = infoFixture("second.pdf", "/Title (Second)");
    const auto one = openShown(first);
    const auto two = openShown(second);
    ASSERT_TRUE(one && two);
    // The sheet belongs to a window, so it can follow from one tab to the other only if both are
    // in the same one.
    ASSERT_EQ(one->view()->window(), two->view()->window());
    one->showFileInfo();
    ZQInfoDescriptionView& general = *window().descriptionView;
    EXPECT_EQ(general.titleValueInput->properties()->text, "First");
    // The cast gives the address of the tab's delegate part, which is what the controller stores.
    EXPECT_EQ(window().delegate(), static_cast<ZQInfoWindowControllerDelegate*>(one.get()));

    postTabSelected(two.get());
    EXPECT_EQ(general.titleValueInput->properties()->text, "Second");
    EXPECT_EQ(window().delegate(), static_cast<ZQInfoWindowControllerDelegate*>(two.get()));
    // A tab of no window of the sheet's changes nothing.
    postTabSelected(nullptr);
    EXPECT_EQ(general.titleValueInput->properties()->text, "Second");

    // Unlocks: only the shown document's reads the record again.
    const std::shared_ptr<TPDFDocument> shown = window().tPDFDocument;
    ASSERT_TRUE(shown);
    // Changes the title in memory without telling the window, so the field shows "Unlocked" only
    // if the record is read again. The first notification carries the other tab's document and
    // must leave "Second" in place.
    shown->setDocumentAttributes({{QStringLiteral("Title"), QStringLiteral("Unlocked")}});
    orlo::NotificationCenter::defaultCenter().post(QString::fromLatin1(TPDFDocumentDidUnlockNotification), one->document().get());
    EXPECT_EQ(general.titleValueInput->properties()->text, "Second");
    orlo::NotificationCenter::defaultCenter().post(QString::fromLatin1(TPDFDocumentDidUnlockNotification), shown.get());
    EXPECT_EQ(general.titleValueInput->properties()->text, "Unlocked");

    struct Told : ZQInfoWindowControllerDelegate {
        int updates = 0;
        void zqInfoWindowControllerDidUpdate(ZQInfoWindowController*) override { ++updates; }
    } told;
    // Passed along with the delegate and held until the end of the test, like the delegate itself.
    const auto alive = std::make_shared<bool>(true);
    window().setDelegate(&told, alive);
    // Nothing changed: no word to the opener.
    window().continueButtonAction();
    EXPECT_EQ(told.updates, 0);
    two->showFileInfo();
    // Set again because showFileInfo makes the tab the delegate, as the check after the first
    // opening shows.
    window().setDelegate(&told, alive);
    type(window().descriptionView->titleValueInput, QStringLiteral("Second, edited"));
    const QByteArray firstBefore = checksum(first);
    window().continueButtonAction();
    // The delegate is told within the button's action itself, so this needs no wait, unlike the
    // file below.
    EXPECT_EQ(told.updates, 1);
    ASSERT_TRUE(waitUntil([&] { return pdfinfo(second).at("Title") == "Second, edited"; }));
    EXPECT_EQ(checksum(first), firstBefore);
    // Once the sheet is gone it follows nothing and tells nobody.
    EXPECT_EQ(window().delegate(), nullptr);
    // With the sheet closed, choosing a tab must not give the controller a document again.
    postTabSelected(one.get());
    EXPECT_FALSE(window().tPDFDocument);
}

// The redaction strip's Properties, as the toolbar posts it, opens the sheet of the defaults of
// new marks on the tab's window.
TEST_F(InfoWindowTest, RedactionStripPropertiesOpensTheDefaultsSheet)
{
    const auto tab = openShown(makePdf("strip.pdf"));
    ASSERT_TRUE(tab);
    tab->zqPDFToolbarControllerDidToolbarItemClicked(QStringLiteral("ZQPDFToolbar_protect_redact_Property_Identifier"));
    QWidget* sheet = ZQSheet::attachedSheet(tab->view()->window());
    ASSERT_TRUE(sheet);
    auto* content = sheet->findChild<QWidget*>(QStringLiteral("ZQRedactPropertiesWindowController"));
    // findChild looks only at descendants, so the sheet itself is checked by name as well.
    ASSERT_TRUE(content || sheet->objectName() == QStringLiteral("ZQRedactPropertiesWindowController"));
    // Defaults mode: no mark to make the defaults from.
    const QList<ComponentButton*> buttons = sheet->findChildren<ComponentButton*>();
    int shownDefaultButtons = 0;
    // Counts visible buttons only, as the button may exist in the sheet and merely be hidden in
    // this mode.
    for (ComponentButton* button : buttons)
        shownDefaultButtons += button->isVisibleTo(sheet) &&
                               button->properties()->buttonText == QStringLiteral("Make Properties Default");
    EXPECT_EQ(shownDefaultButtons, 0);
    for (ComponentButton* button : buttons)
        if (button->properties()->buttonText == QStringLiteral("Cancel"))
            button->contendButtonClick(nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ZQSheet::attachedSheet(tab->view()->window()));
}

// The page menu of a redaction mark: its Properties open the sheet on the mark, Repeat Mark Across
// Pages the page chooser, whose Apply copies the mark onto the other pages.
TEST_F(InfoWindowTest, RedactionMarkMenuOpensItsSheets)
{
    // Three pages: the mark goes on the first, which leaves two for the copies.
    const auto tab = openShown(makePdf("marks.pdf", 3));
    ASSERT_TRUE(tab);
    const std::shared_ptr<TPDFDocument> shown = tab->listView()->document();
    auto mark = TPDFRedactAnnotationExtension::initWithPDFListViewNoteWith(shown);
    ASSERT_TRUE(mark);
    mark->setBounds(QRectF(50, 50, 100, 40));
    shown->pageAtIndex(0)->addAnnotation(mark);
    QWidget* host = tab->view()->window();
    // Looks up the attached sheet on each call, since one sheet closes and another opens between
    // the calls. The assertion leaves only this lambda, not the test.
    const auto press = [&](const QString& text) {
        QWidget* sheet = ZQSheet::attachedSheet(host);
        ASSERT_TRUE(sheet);
        for (ComponentButton* button : sheet->findChildren<ComponentButton*>())
            if (button->properties()->buttonText == text && button->isVisibleTo(sheet)) {
                button->contendButtonClick(nullptr);
                QCoreApplication::processEvents();
                // Returns straight after the click, because the click may close the sheet and with
                // it the buttons still in the list.
                return;
            }
        ADD_FAILURE() << "no " << text.toStdString();
    };
    tab->showRedactPropertiesWindow(mark);
    ASSERT_TRUE(ZQSheet::attachedSheet(host));
    bool offersDefault = false;
    for (ComponentButton* button : ZQSheet::attachedSheet(host)->findChildren<ComponentButton*>())
        offersDefault |= button->properties()->buttonText == "Make Properties Default" && button->isVisibleTo(ZQSheet::attachedSheet(host));
    EXPECT_TRUE(offersDefault);
    press("Cancel");
    EXPECT_FALSE(ZQSheet::attachedSheet(host));

    // Apply is pressed without choosing any pages, so this also checks that the chooser's initial
    // choice takes in the other pages.
    tab->redactMultipageActionWithRedactAnnotations({mark});
    press("Apply");
    EXPECT_FALSE(ZQSheet::attachedSheet(host));
    // Indexes count from zero, so 1 and 2 are the second and third page; the message adds one.
    for (uint64_t index : {1u, 2u}) {
        int marks = 0;
        // A page without annotations may return an empty optional. The empty list in its place
        // counts as no marks, so the check fails cleanly.
        for (const auto& annotation : shown->pageAtIndex(index)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>()))
            marks += std::dynamic_pointer_cast<TPDFRedactAnnotation>(annotation) != nullptr;
        // Exactly one: a page left out fails, and so does a mark copied twice.
        EXPECT_EQ(marks, 1) << "page " << index + 1;
    }
}
