#include "platform/pdf/PDFDocument.h"

#include "support/FixtureFolder.h"
#include "support/PdfFromObjects.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>
#include <map>

using namespace orlo;
using orlo::test::FixtureFolder;
using orlo::test::qpdfCheck;
using orlo::test::runTool;

namespace {

QString qs(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

QByteArray readBytes(const std::filesystem::path& p)
{
    QFile f(qs(p));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The "Page N" labels of a file in reading order, as mutool extracts them.
std::vector<int> pageLabels(const std::filesystem::path& file)
{
    const auto r = runTool({"mutool", "draw", "-F", "txt", "-o", "-", file.string()});
    std::vector<int> labels;
    const std::string& text = r.output;
    for (size_t at = text.find("Page "); at != std::string::npos; at = text.find("Page ", at + 1)) {
        size_t end = at + 5;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end > at + 5)
            labels.push_back(std::stoi(text.substr(at + 5, end - at - 5)));
    }
    return labels;
}

int qpdfPageCount(const std::filesystem::path& file)
{
    const auto r = runTool({"qpdf", "--show-npages", file.string()});
    return r.exitCode == 0 ? std::stoi(r.output) : -1;
}

// `mutool pages` of one page: its boxes and rotation as another reader sees them.
std::string mutoolPageInfo(const std::filesystem::path& file, int pageNumber)
{
    return runTool({"mutool", "pages", file.string(), std::to_string(pageNumber)}).output;
}

bool isDark(const QColor& c) { return c.red() < 64 && c.green() < 64 && c.blue() < 64; }
bool isLight(const QColor& c) { return c.red() > 192 && c.green() > 192 && c.blue() > 192; }

// pdftoppm's picture of one page at 72 dpi: one pixel per point, as our scale 1.
QImage pdftoppm(const FixtureFolder& folder, const std::filesystem::path& pdf, int page = 1)
{
    const std::string prefix = folder.file("ppm").string();
    const auto r = runTool({"pdftoppm", "-r", "72", "-f", std::to_string(page), "-l", std::to_string(page),
                            "-singlefile", pdf.string(), prefix});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return QImage(QString::fromStdString(prefix + ".ppm"));
}

// The share of pixels on which both pictures agree on dark versus light.
double agreement(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    int64_t same = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            same += isDark(a.pixelColor(x, y)) == isDark(b.pixelColor(x, y));
    return double(same) / (double(a.width()) * a.height());
}

// A 300 x 400 page with a black box from (100, 200) to (150, 280) in page space.
const std::string kBoxPage = "%%MediaBox 0 0 300 400\n0 0 0 rg 100 200 50 80 re f\n";

}  // namespace

TEST(PDFDocumentOpen, ReadsPagesOfEveryFileShape)
{
    FixtureFolder folder;
    const auto plain = folder.makePdf("plain.pdf", 3, 500, 700);
    struct Case {
        const char* name;
        std::filesystem::path file;
    } cases[] = {
        {"plain", plain},
        {"object streams", folder.withObjectStreams(plain, "objstm.pdf")},
        {"damaged cross-reference", folder.damageXref(plain, "damaged.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& doc : {PDFDocument::open(qs(c.file)), PDFDocument::openData(readBytes(c.file))}) {
            ASSERT_TRUE(doc);
            EXPECT_FALSE(doc->isLocked());
            EXPECT_FALSE(doc->isEncrypted());
            ASSERT_EQ(doc->pageCount(), 3);
            EXPECT_EQ(doc->pageAtIndex(2)->boundsForBox(PDFDisplayBox::MediaBox), QRectF(0, 0, 500, 700));
            EXPECT_FALSE(doc->pageAtIndex(3));
            EXPECT_FALSE(doc->pageAtIndex(-1));
        }
    }
    EXPECT_EQ(PDFDocument::open(qs(plain))->documentURL(), qs(plain));
}

// The sizes a layout of the file's pages takes: each page's crop box within its media box (both
// inherited from the page tree), turned by its rotation, in the file's order.
TEST(PDFDocumentOpen, FilePageSizesAreThePagesAsShown)
{
    FixtureFolder folder;
    struct Case {
        const char* name;
        const char* page;  // the page dictionary's own entries
        QSizeF shown;
    };
    const Case cases[] = {
        {"the tree's media box", "", QSizeF(400, 600)},
        {"its own media box", "/MediaBox [0 0 300 500]", QSizeF(300, 500)},
        {"turned a quarter", "/MediaBox [0 0 300 500] /Rotate 90", QSizeF(500, 300)},
        {"turned back a quarter", "/MediaBox [0 0 300 500] /Rotate -90", QSizeF(500, 300)},
        {"a crop box within", "/MediaBox [0 0 300 500] /CropBox [10 20 110 220]", QSizeF(100, 200)},
        {"a crop box beyond the media box", "/MediaBox [0 0 300 500] /CropBox [200 400 400 600]", QSizeF(100, 100)},
    };
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (size_t i = 0; i < std::size(cases); ++i)
        kids += std::to_string(3 + i) + " 0 R ";
    objects.push_back("<< /Type /Pages /MediaBox [0 0 400 600] /Count " + std::to_string(std::size(cases)) + " /Kids [" +
                      kids + "] >>");
    for (const Case& c : cases)
        objects.push_back(std::string("<< /Type /Page /Parent 2 0 R ") + c.page + " >>");
    folder.writeFile("boxes.pdf", orlo::test::pdfFromObjects(objects));
    const auto doc = PDFDocument::open(qs(folder.file("boxes.pdf")));
    ASSERT_TRUE(doc);
    // Pages moved in the document leave the file's order as it is.
    ASSERT_TRUE(doc->movePage(0, 3));
    const std::vector<QSizeF> sizes = doc->filePageSizes();
    ASSERT_EQ(sizes.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(sizes[i].width(), cases[i].shown.width(), 0.01);
        EXPECT_NEAR(sizes[i].height(), cases[i].shown.height(), 0.01);
    }
    // A document made in memory has no file to read them from.
    EXPECT_TRUE(PDFDocument::create()->filePageSizes().empty());
}

// The page's width as its document reads it: which file's bytes it shows.
double pageWidth(const std::shared_ptr<PDFDocument>& doc)
{
    return doc->pageAtIndex(0)->boundsForBox(PDFDisplayBox::MediaBox).width();
}

TEST(PDFDocumentOpen, DocumentsOfOneFileOrAnExactCopyReadOneSource)
{
    FixtureFolder folder;
    const auto file = folder.makePdfFromPages("a.pdf", {kBoxPage});
    std::filesystem::copy_file(file, folder.file("copy.pdf"));
    // As long as the file, one digit apart: a page 100 points narrower.
    const std::string bytes = folder.readFile("a.pdf");
    const size_t at = bytes.find("/MediaBox[0 0 300 400]");
    ASSERT_NE(at, std::string::npos);
    const auto variant = [&](const char* name, char digit) {
        std::string changed = bytes;
        changed[at + 14] = digit;
        folder.writeFile(name, changed);
        return folder.file(name);
    };
    variant("twin.pdf", '2');
    const auto locked = folder.encrypt(file, "locked.pdf", "user", "owner", 128);

    auto first = PDFDocument::open(qs(file));
    ASSERT_TRUE(first);
    ASSERT_EQ(pageWidth(first), 300);
    struct Case {
        const char* name;
        std::filesystem::path file;
        uint64_t opened;  // MuPDF documents opened for it
        double width;     // 0: locked
    } cases[] = {
        {"the same file again", file, 0, 300},
        {"a copy of its bytes", folder.file("copy.pdf"), 0, 300},
        {"a file of its size with other bytes", folder.file("twin.pdf"), 1, 200},
        {"an encrypted file (its unlocking is its own)", locked, 1, 0},
        {"the encrypted file again", locked, 1, 0},
    };
    std::vector<std::shared_ptr<PDFDocument>> open;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = PDFDocument::openCount();
        const auto doc = PDFDocument::open(qs(c.file));
        ASSERT_TRUE(doc);
        EXPECT_EQ(PDFDocument::openCount() - before, c.opened);
        EXPECT_EQ(doc->documentURL(), qs(c.file));
        EXPECT_EQ(doc->isLocked(), c.width == 0);
        if (c.width > 0) {
            EXPECT_EQ(pageWidth(doc), c.width);
        }
        open.push_back(doc);
    }
    // One encrypted document unlocked leaves the other locked.
    ASSERT_TRUE(open[3]->unlockWithPassword(QStringLiteral("user")));
    EXPECT_TRUE(open[4]->isLocked());

    // Saved over (a new file renamed in place), the file is read anew; a document still open
    // keeps what it showed.
    std::filesystem::rename(variant("new.pdf", '1'), file);
    uint64_t before = PDFDocument::openCount();
    const auto saved = PDFDocument::open(qs(file));
    EXPECT_EQ(PDFDocument::openCount() - before, 1u);
    EXPECT_EQ(pageWidth(saved), 100);
    EXPECT_EQ(pageWidth(first), 300);

    // Once no document reads a source it is closed: the copy is opened anew.
    open.clear();
    first.reset();
    before = PDFDocument::openCount();
    EXPECT_EQ(pageWidth(PDFDocument::open(qs(folder.file("copy.pdf")))), 300);
    EXPECT_EQ(PDFDocument::openCount() - before, 1u);
}

// A document of a copy that shares its source with the file it copies keeps showing its own
// file's pages after the other file is given new bytes, in place or by a rename, before the copy
// read those pages.
TEST(PDFDocumentOpen, ACopyReadsItsOwnFileAfterTheSharedOneChanged)
{
    // Five pages, each a box at its own place, so that every page's picture tells which it is.
    const auto pages = [](int shift) {
        std::vector<std::string> list;
        for (int i = 0; i < 5; ++i)
            list.push_back("%%MediaBox 0 0 200 200\n0 0 0 rg " + std::to_string(10 + 30 * ((i + shift) % 5)) +
                           " 20 20 150 re f\n");
        return list;
    };
    struct Case {
        const char* name;
        bool byRename;
        int otherPages;  // of the file's new bytes; 0: an update appended to its bytes
    } cases[] = {
        {"grown in place by an appended update", false, 0},
        {"written in place, same page count", false, 5},
        {"written in place, fewer pages", false, 2},
        {"renamed over", true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureFolder folder;
        const auto a = folder.makePdfFromPages("a.pdf", pages(0));
        const auto b = folder.file("b.pdf");
        std::filesystem::copy_file(a, b);
        std::vector<QImage> expected;
        {
            const auto own = PDFDocument::openData(QByteArray::fromStdString(folder.readFile("b.pdf")));
            for (int i = 0; i < 5; ++i)
                expected.push_back(own->pageAtIndex(i)->imageForBox(PDFDisplayBox::MediaBox, 1.0));
        }
        const auto first = PDFDocument::open(qs(a));
        const uint64_t before = PDFDocument::openCount();
        const auto copy = PDFDocument::open(qs(b));
        ASSERT_EQ(PDFDocument::openCount(), before) << "the copy shares the file's source";
        ASSERT_EQ(copy->pageCount(), 5);

        std::vector<std::string> other = pages(2);
        other.resize(size_t(std::max(c.otherPages, 1)));
        const auto changed = folder.makePdfFromPages("changed.pdf", other);
        if (c.otherPages == 0) {
            std::ofstream(a, std::ios::binary | std::ios::app) << "\n% an update's bytes\n";
        } else if (c.byRename) {
            std::filesystem::rename(changed, a);
        } else {
            const std::string bytes = folder.readFile("changed.pdf");
            std::ofstream out(a, std::ios::binary | std::ios::trunc);  // the same inode, new bytes
            out << bytes;
        }
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(copy->pageAtIndex(i)->imageForBox(PDFDisplayBox::MediaBox, 1.0), expected[size_t(i)]);
            // The parsed bytes are still in the grown file: its own document reads them too.
            if (c.otherPages == 0) {
                EXPECT_EQ(first->pageAtIndex(i)->imageForBox(PDFDisplayBox::MediaBox, 1.0), expected[size_t(i)]);
            }
        }
    }
}

TEST(PDFDocumentOpen, RefusesWhatIsNoPdf)
{
    FixtureFolder folder;
    folder.writeFile("text.pdf", "this is not a PDF at all\n");
    EXPECT_FALSE(PDFDocument::open(qs(folder.file("text.pdf"))));
    EXPECT_FALSE(PDFDocument::open(qs(folder.file("missing.pdf"))));
    EXPECT_FALSE(PDFDocument::open(QString()));
    EXPECT_FALSE(PDFDocument::openData(QByteArray()));
    EXPECT_FALSE(PDFDocument::openData(QByteArray("%PDF-1.7\ngarbage")));

    // A page tree that claims a billion pages gets no billion entries.
    const auto liar = PDFDocument::openData(
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1000000000 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >> endobj\n"
        "trailer << /Root 1 0 R >>\n%%EOF\n");
    ASSERT_TRUE(liar);
    EXPECT_GE(liar->pageCount(), 1);
    EXPECT_LE(liar->pageCount(), 10);
    EXPECT_FALSE(liar->pageAtIndex(0)->imageForBox(PDFDisplayBox::MediaBox, 1).isNull());
}

TEST(PDFDocumentLock, EncryptedDocumentOpensLockedAndUnlocksWithEitherPassword)
{
    FixtureFolder folder;
    const auto plain = folder.makePdf("plain.pdf", 2);
    struct Case {
        int bits;
        const char* password;
        bool unlocks;
    } cases[] = {
        {128, "user", true}, {128, "owner", true}, {128, "wrong", false}, {128, "", false},
        {256, "user", true}, {256, "owner", true}, {256, "wrong", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " " + c.password);
        const auto file = folder.encrypt(plain, "enc" + std::to_string(c.bits) + ".pdf", "user", "owner", c.bits);
        const auto doc = PDFDocument::open(qs(file));
        ASSERT_TRUE(doc);
        EXPECT_TRUE(doc->isEncrypted());
        EXPECT_TRUE(doc->isLocked());
        EXPECT_EQ(doc->pageCount(), 0);
        EXPECT_FALSE(doc->insertPage(PDFPage::blankPage({100, 100}), 0));
        EXPECT_TRUE(doc->dataRepresentation().isEmpty());

        EXPECT_EQ(doc->unlockWithPassword(QString::fromUtf8(c.password)), c.unlocks);
        EXPECT_EQ(doc->isLocked(), !c.unlocks);
        EXPECT_EQ(doc->pageCount(), c.unlocks ? 2 : 0);
        if (c.unlocks) {
            EXPECT_FALSE(doc->pageAtIndex(0)->imageForBox(PDFDisplayBox::CropBox, 0.5).isNull());
            // The copy is written without encryption, readable by another reader.
            ASSERT_TRUE(doc->writeToFile(qs(folder.file("decrypted.pdf"))));
            EXPECT_TRUE(qpdfCheck(folder.file("decrypted.pdf")));
            EXPECT_EQ(pageLabels(folder.file("decrypted.pdf")), (std::vector<int>{1, 2}));
        }
    }
}

TEST(PDFDocumentLock, EmptyUserPasswordIsEncryptedButNotLocked)
{
    FixtureFolder folder;
    const auto file = folder.encrypt(folder.makePdf("plain.pdf", 1), "enc.pdf", "", "owner", 128);
    const auto doc = PDFDocument::open(qs(file));
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->isEncrypted());
    EXPECT_FALSE(doc->isLocked());
    EXPECT_EQ(doc->pageCount(), 1);
    EXPECT_TRUE(doc->unlockWithPassword("anything"));
}

TEST(PDFDocumentPages, EditsKeepTheRightOrderAndRefuseBadIndexes)
{
    FixtureFolder folder;
    const auto file = folder.makePdf("four.pdf", 4);
    auto labelsOf = [](const PDFDocument& doc, const std::vector<std::shared_ptr<PDFPage>>& original) {
        std::vector<int> labels;
        for (int64_t i = 0; i < doc.pageCount(); ++i)
            labels.push_back(int(std::find(original.begin(), original.end(), doc.pageAtIndex(i)) - original.begin()) + 1);
        return labels;
    };
    struct Case {
        const char* name;
        std::function<bool(PDFDocument&)> edit;
        bool succeeds;
        std::vector<int> expected;
    } cases[] = {
        {"remove first", [](PDFDocument& d) { return d.removePageAtIndex(0); }, true, {2, 3, 4}},
        {"remove last", [](PDFDocument& d) { return d.removePageAtIndex(3); }, true, {1, 2, 3}},
        {"remove past end", [](PDFDocument& d) { return d.removePageAtIndex(4); }, false, {1, 2, 3, 4}},
        {"remove negative", [](PDFDocument& d) { return d.removePageAtIndex(-1); }, false, {1, 2, 3, 4}},
        {"exchange", [](PDFDocument& d) { return d.exchangePageAtIndex(0, 3); }, true, {4, 2, 3, 1}},
        {"exchange with itself", [](PDFDocument& d) { return d.exchangePageAtIndex(2, 2); }, true, {1, 2, 3, 4}},
        {"exchange out of range", [](PDFDocument& d) { return d.exchangePageAtIndex(0, 4); }, false, {1, 2, 3, 4}},
        {"move forward", [](PDFDocument& d) { return d.movePage(0, 2); }, true, {2, 3, 1, 4}},
        {"move backward", [](PDFDocument& d) { return d.movePage(3, 0); }, true, {4, 1, 2, 3}},
        {"move out of range", [](PDFDocument& d) { return d.movePage(1, 4); }, false, {1, 2, 3, 4}},
        {"insert own page again", [](PDFDocument& d) { return d.insertPage(d.pageAtIndex(0), 4); }, true, {1, 2, 3, 4, 1}},
        {"insert past end", [](PDFDocument& d) { return d.insertPage(d.pageAtIndex(0), 5); }, false, {1, 2, 3, 4}},
        {"insert null", [](PDFDocument& d) { return d.insertPage(nullptr, 0); }, false, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = PDFDocument::open(qs(file));
        ASSERT_TRUE(doc);
        std::vector<std::shared_ptr<PDFPage>> original;
        for (int64_t i = 0; i < doc->pageCount(); ++i)
            original.push_back(doc->pageAtIndex(i));
        EXPECT_EQ(c.edit(*doc), c.succeeds);
        EXPECT_EQ(labelsOf(*doc, original), c.expected);
        // What the list says is what gets written.
        ASSERT_TRUE(doc->writeToFile(qs(folder.file("out.pdf"))));
        EXPECT_EQ(pageLabels(folder.file("out.pdf")), c.expected);
    }
}

TEST(PDFDocumentPages, IndexForPageFindsThePageObject)
{
    FixtureFolder folder;
    const auto doc = PDFDocument::open(qs(folder.makePdf("two.pdf", 2)));
    const auto second = doc->pageAtIndex(1);
    EXPECT_EQ(doc->indexForPage(second), 1);
    EXPECT_EQ(doc->indexForPage(second->copy()), PDFDocument::NotFound);
    EXPECT_EQ(doc->indexForPage(nullptr), PDFDocument::NotFound);
    ASSERT_TRUE(doc->removePageAtIndex(1));
    EXPECT_EQ(doc->indexForPage(second), PDFDocument::NotFound);
}

TEST(PDFDocumentWrite, CombinesPagesOfSeveralSourcesWithTheirOwnGeometry)
{
    FixtureFolder folder;
    const auto a = PDFDocument::open(qs(folder.makePdf("a.pdf", 2)));
    const auto b = PDFDocument::open(qs(folder.makePdf("b.pdf", 3, 400, 500)));
    ASSERT_TRUE(a && b);
    const auto result = PDFDocument::create();
    EXPECT_EQ(result->pageCount(), 0);
    EXPECT_FALSE(result->isLocked());

    // b's third page, turned, then a's pages, a blank page and b's first page with a new media box.
    auto turned = b->pageAtIndex(2)->copy();
    ASSERT_TRUE(turned->setRotation(90));
    ASSERT_TRUE(result->insertPage(turned, 0));
    ASSERT_TRUE(result->insertPage(a->pageAtIndex(0), 1));
    ASSERT_TRUE(result->insertPage(a->pageAtIndex(1), 2));
    ASSERT_TRUE(result->insertPage(PDFPage::blankPage({200, 100}), 3));
    auto resized = b->pageAtIndex(0)->copy();
    resized->setBoundsForBox(QRectF(0.00001, 0, 300.25, 450), PDFDisplayBox::MediaBox);
    ASSERT_TRUE(result->insertPage(resized, 4));

    // The sources are not changed by what the pages of the result do.
    EXPECT_EQ(b->pageAtIndex(2)->rotation(), 0);
    EXPECT_EQ(b->pageAtIndex(0)->boundsForBox(PDFDisplayBox::MediaBox), QRectF(0, 0, 400, 500));

    const auto out = folder.file("result.pdf");
    ASSERT_TRUE(result->writeToFile(qs(out)));
    EXPECT_TRUE(qpdfCheck(out));
    EXPECT_EQ(qpdfPageCount(out), 5);
    EXPECT_EQ(pageLabels(out), (std::vector<int>{3, 1, 2, 1}));
    EXPECT_NE(mutoolPageInfo(out, 1).find("<Rotate v=\"90\" />"), std::string::npos) << mutoolPageInfo(out, 1);
    EXPECT_NE(mutoolPageInfo(out, 4).find("r=\"200\" t=\"100\""), std::string::npos) << mutoolPageInfo(out, 4);
    EXPECT_NE(mutoolPageInfo(out, 5).find("r=\"300.25\""), std::string::npos) << mutoolPageInfo(out, 5);
    // Other readers reject exponents.
    const QByteArray bytes = readBytes(out);
    EXPECT_FALSE(bytes.contains("e-0")) << "a number was written with an exponent";

    // The same bytes from dataRepresentation.
    const auto reopened = PDFDocument::openData(result->dataRepresentation());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->pageCount(), 5);
    EXPECT_EQ(reopened->pageAtIndex(0)->rotation(), 90);
}

TEST(PDFDocumentWrite, EmptyDocumentAndPageWithoutReferenceAreWrittenAsValidFiles)
{
    FixtureFolder folder;
    const auto doc = PDFDocument::create();
    ASSERT_TRUE(doc->writeToFile(qs(folder.file("empty.pdf"))));
    EXPECT_TRUE(qpdfCheck(folder.file("empty.pdf")));
    EXPECT_EQ(qpdfPageCount(folder.file("empty.pdf")), 0);

    auto bare = std::make_shared<PDFPage>();
    EXPECT_FALSE(bare->hasPageRef());
    bare->setBoundsForBox(QRectF(0, 0, 144, 72), PDFDisplayBox::MediaBox);
    ASSERT_TRUE(doc->insertPage(bare, 0));
    ASSERT_TRUE(doc->writeToFile(qs(folder.file("bare.pdf"))));
    EXPECT_TRUE(qpdfCheck(folder.file("bare.pdf")));
    EXPECT_NE(mutoolPageInfo(folder.file("bare.pdf"), 1).find("r=\"144\" t=\"72\""), std::string::npos);
}

TEST(PDFDocumentWrite, ReplacesTheTargetOnlyWithACompleteFile)
{
    FixtureFolder folder;
    const auto source = folder.makePdf("source.pdf", 3);
    const auto doc = PDFDocument::open(qs(source));
    ASSERT_TRUE(doc->removePageAtIndex(0));

    // Writing over the file the document reads from: the pages still come from the old file.
    ASSERT_TRUE(doc->writeToFile(qs(source)));
    EXPECT_TRUE(qpdfCheck(source));
    EXPECT_EQ(pageLabels(source), (std::vector<int>{2, 3}));
    EXPECT_FALSE(doc->pageAtIndex(0)->imageForBox(PDFDisplayBox::MediaBox, 0.25).isNull());

    // A failed write leaves the target as it was and no temporary file behind.
    const auto locked = PDFDocument::open(qs(folder.encrypt(source, "locked.pdf", "u", "o", 128)));
    const QByteArray before = readBytes(source);
    EXPECT_FALSE(locked->writeToFile(qs(source)));
    EXPECT_EQ(readBytes(source), before);
    EXPECT_FALSE(doc->writeToFile(qs(folder.file("no such folder/out.pdf"))));
    int pdfs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        pdfs += entry.path().extension() == ".pdf";
    EXPECT_EQ(pdfs, 2);  // source.pdf and locked.pdf
}

TEST(PDFPageGeometry, BoxesFollowTheRulesOfInheritanceAndLimits)
{
    FixtureFolder folder;
    // A crop box that reaches outside the media box, and a trim box.
    const auto file = folder.makePdf("p.pdf", 1, 300, 400);
    const auto doc = PDFDocument::open(qs(file));
    auto page = doc->pageAtIndex(0);
    EXPECT_EQ(page->boundsForBox(PDFDisplayBox::CropBox), QRectF(0, 0, 300, 400));
    EXPECT_EQ(page->boundsForBox(PDFDisplayBox::TrimBox), QRectF(0, 0, 300, 400));

    page->setBoundsForBox(QRectF(250, 350, -200, -300), PDFDisplayBox::CropBox);  // given reversed
    EXPECT_EQ(page->boundsForBox(PDFDisplayBox::CropBox), QRectF(50, 50, 200, 300));
    EXPECT_EQ(page->boundsForBox(PDFDisplayBox::ArtBox), QRectF(50, 50, 200, 300));  // defaults to crop
    page->setBoundsForBox(QRectF(-10, -10, 100, 100), PDFDisplayBox::TrimBox);
    EXPECT_EQ(page->boundsForBox(PDFDisplayBox::TrimBox), QRectF(0, 0, 90, 90));  // limited to media
    page->setBoundsForBox(QRectF(0, 0, 100, 100), static_cast<PDFDisplayBox>(7));
    EXPECT_EQ(page->boundsForBox(static_cast<PDFDisplayBox>(7)), QRectF());

    PDFPage bare;
    EXPECT_EQ(bare.boundsForBox(PDFDisplayBox::MediaBox), QRectF());
    EXPECT_EQ(bare.boundsForBox(PDFDisplayBox::CropBox), QRectF());
    EXPECT_TRUE(bare.imageForBox(PDFDisplayBox::MediaBox, 1).isNull());
}

// A file of numbered objects with a correct cross-reference table; object 1 is the catalog.
std::string pdfWithObjects(const std::vector<std::string>& objects)
{
    std::string out = "%PDF-1.7\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

TEST(PDFPageGeometry, PagesOfNestedAndBrokenTreesKeepTheirOrderAndInheritedBoxes)
{
    FixtureFolder folder;
    struct Case {
        const char* name;
        std::string pages;  // object 2, the root of the page tree
        std::string node;   // object 3, an inner node holding pages 4 and 5
        int count;
        std::vector<double> widths;
    } cases[] = {
        {"nested", "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 3 >>",
         "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /MediaBox [0 0 100 50] >>", 3, {100, 200, 300}},
        {"inner node that loops back to the root", "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 3 >>",
         "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R 2 0 R] /Count 2 /MediaBox [0 0 100 50] >>", 3,
         {100, 200, 300}},
        {"count that lies", "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>",
         "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /MediaBox [0 0 100 50] >>", 2, {100, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = pdfWithObjects({
            "<< /Type /Catalog /Pages 2 0 R >>",
            c.pages,
            c.node,
            "<< /Type /Page /Parent 3 0 R >>",
            "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 200 50] >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 50] >>",
        });
        const auto doc = PDFDocument::openData(QByteArray::fromStdString(bytes));
        ASSERT_TRUE(doc);
        ASSERT_EQ(doc->pageCount(), c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(doc->pageAtIndex(i)->boundsForBox(PDFDisplayBox::MediaBox).width(), c.widths[size_t(i)]) << i;
    }
}

// A page reads its boxes and rotation from the file when first asked: whatever is asked or set
// first, the rest are the file's.
TEST(PDFPageGeometry, WhatIsSetFirstLeavesTheRestAsTheFileHasIt)
{
    const std::string bytes = pdfWithObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /Rotate 90 /MediaBox [0 0 300 400] >>",
        "<< /Type /Page /Parent 2 0 R /TrimBox [10 20 110 220] >>",
    });
    struct Case {
        const char* name;
        std::function<void(PDFPage&)> first;
        QRectF crop, trim;
        int rotation;
    } cases[] = {
        {"crop box set", [](PDFPage& p) { p.setBoundsForBox(QRectF(0, 0, 200, 300), PDFDisplayBox::CropBox); },
         QRectF(0, 0, 200, 300), QRectF(10, 20, 100, 200), 90},
        {"rotation set", [](PDFPage& p) { p.setRotation(180); }, QRectF(0, 0, 300, 400), QRectF(10, 20, 100, 200),
         180},
        {"copied", [](PDFPage&) {}, QRectF(0, 0, 300, 400), QRectF(10, 20, 100, 200), 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = PDFDocument::openData(QByteArray::fromStdString(bytes));
        ASSERT_TRUE(doc);
        ASSERT_EQ(doc->pageCount(), 1);
        auto page = doc->pageAtIndex(0);
        c.first(*page);
        for (const auto& p : {page, page->copy()}) {
            EXPECT_EQ(p->boundsForBox(PDFDisplayBox::CropBox), c.crop);
            EXPECT_EQ(p->boundsForBox(PDFDisplayBox::TrimBox), c.trim);
            EXPECT_EQ(p->rotation(), c.rotation);
        }
    }
}

TEST(PDFPageGeometry, RotationTakesMultiplesOfNinetyOnly)
{
    struct Case {
        int given;
        bool accepted;
        int stored;
    } cases[] = {{90, true, 90}, {-90, true, 270}, {450, true, 90}, {360, true, 0}, {-540, true, 180}, {45, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        auto page = PDFPage::blankPage({100, 100});
        EXPECT_EQ(page->setRotation(c.given), c.accepted);
        EXPECT_EQ(page->rotation(), c.stored);
    }
    FixtureFolder folder;
    const auto doc = PDFDocument::open(qs(folder.makePdfFromPages("r.pdf", {"%%MediaBox 0 0 300 400\n%%Rotate 270\n"})));
    EXPECT_EQ(doc->pageAtIndex(0)->rotation(), 270);
    EXPECT_EQ(doc->pageAtIndex(0)->copy()->rotation(), 270);
}

TEST(PDFPageMade, BlankAndImagePages)
{
    struct Case {
        QSizeF size;
        bool made;
    } sizes[] = {{{200, 100}, true}, {{0, 100}, false}, {{-5, 100}, false}, {{100, 1e9}, false}};
    for (const Case& c : sizes) {
        auto page = PDFPage::blankPage(c.size);
        EXPECT_EQ(bool(page), c.made) << c.size.width() << "x" << c.size.height();
        if (page) {
            EXPECT_EQ(page->boundsForBox(PDFDisplayBox::MediaBox), QRectF(QPointF(0, 0), c.size));
        }
    }
    EXPECT_FALSE(PDFPage::fromImage(QImage()));

    // A red image with a transparent right half.
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            image.setPixelColor(x, y, QColor(0, 0, 255, 0));
    auto page = PDFPage::fromImage(image);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->boundsForBox(PDFDisplayBox::MediaBox), QRectF(0, 0, 40, 20));
    const QImage shown = page->imageForBox(PDFDisplayBox::MediaBox, 1, Qt::white);
    ASSERT_EQ(shown.size(), QSize(40, 20));
    EXPECT_EQ(shown.pixelColor(5, 10), QColor(Qt::red));
    EXPECT_TRUE(isLight(shown.pixelColor(35, 10)));

    FixtureFolder folder;
    const auto doc = PDFDocument::create();
    ASSERT_TRUE(doc->insertPage(page, 0));
    ASSERT_TRUE(doc->writeToFile(qs(folder.file("image.pdf"))));
    EXPECT_TRUE(qpdfCheck(folder.file("image.pdf")));
    const QImage other = pdftoppm(folder, folder.file("image.pdf"));
    ASSERT_EQ(other.size(), QSize(40, 20));
    EXPECT_GT(other.pixelColor(5, 10).red(), 200);
    EXPECT_LT(other.pixelColor(5, 10).green(), 60);
    EXPECT_TRUE(isLight(other.pixelColor(35, 10)));
}

// Fonts loaded ahead of a page's first picture are the ones it draws with; a font that does not
// load is passed over, and the page draws as it would have.
TEST(PDFPageRender, FontsLoadedAheadDrawTheSamePicture)
{
    FixtureFolder folder;
    const std::string brokenFont = pdfWithObjects({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R"
        " /Resources << /Font << /F1 5 0 R /F2 6 0 R >> >> >>",
        "<< /Length 55 >>\nstream\nBT /F1 24 Tf 10 40 Td (Ab) Tj /F2 24 Tf (Cd) Tj ET 0 0 20 20 re f\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Font /Subtype /TrueType /BaseFont /Broken /FontDescriptor 7 0 R >>",
        "<< /Type /FontDescriptor /FontName /Broken /FontFile2 8 0 R >>",
        "<< /Length 9 >>\nstream\nnot afont\nendstream",
    });
    folder.writeFile("broken-font.pdf", brokenFont);
    struct Case {
        const char* name;
        std::filesystem::path file;
    } cases[] = {
        {"text in Helvetica", folder.makePdf("text.pdf", 2)},
        {"a font that does not load", folder.file("broken-font.pdf")},
        {"no resources", folder.makePdfFromPages("plain.pdf", {kBoxPage})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto drawn = PDFDocument::open(qs(c.file));
        const auto ahead = PDFDocument::open(qs(c.file));
        ASSERT_TRUE(drawn && ahead);
        const QImage plain = drawn->pageAtIndex(0)->imageForBox(PDFDisplayBox::MediaBox, 1);
        ahead->pageAtIndex(0)->loadFonts();
        const QImage afterLoading = ahead->pageAtIndex(0)->imageForBox(PDFDisplayBox::MediaBox, 1);
        ASSERT_FALSE(plain.isNull());
        EXPECT_EQ(afterLoading, plain);
        // A page that shows another loads the fonts of the page it shows.
        const auto shown = PDFPage::showingPage(ahead->pageAtIndex(0), QRectF(0, 0, 100, 100), QTransform());
        ASSERT_TRUE(shown);
        shown->loadFonts();
    }
    PDFPage bare;
    bare.loadFonts();
}

// Drawn, the pages of a file whose pages share one object stream leave that stream's objects
// parsed; let go, nothing of them is left but what the store keeps (the font), and every page
// draws the same picture again from the file.
TEST(PDFPageRender, ParsedObjectsLetGoAreReadAgain)
{
    FixtureFolder folder;
    const auto doc = PDFDocument::open(qs(folder.makeStructureLastPdf("stream.pdf", 12)));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pageCount(), 12);
    std::vector<QImage> drawn;
    for (int64_t i = 0; i < doc->pageCount(); ++i) {
        drawn.push_back(doc->pageAtIndex(i)->imageForBox(PDFDisplayBox::MediaBox, 0.5));
        ASSERT_FALSE(drawn.back().isNull());
    }
    const int64_t parsed = doc->parsedObjectCount();
    EXPECT_GE(parsed, 12 + 12);  // the pages and their contents at least
    doc->releaseParsedObjects();
    EXPECT_LE(doc->parsedObjectCount(), 1);
    for (int64_t i = 0; i < doc->pageCount(); ++i)
        EXPECT_EQ(doc->pageAtIndex(i)->imageForBox(PDFDisplayBox::MediaBox, 0.5), drawn[size_t(i)]) << "page " << i;
    // A document made empty has no file to let go of.
    PDFDocument::create()->releaseParsedObjects();
}

TEST(PDFPageRender, MatchesAnotherRendererAtEveryRotation)
{
    FixtureFolder folder;
    const auto file = folder.makePdfFromPages("box.pdf", {kBoxPage});
    const auto doc = PDFDocument::open(qs(file));
    auto page = doc->pageAtIndex(0);

    const QImage upright = page->imageForBox(PDFDisplayBox::MediaBox, 1);
    ASSERT_EQ(upright.size(), QSize(300, 400));
    // The box spans x 100..150 and, with y down, rows 400-280 .. 400-200.
    EXPECT_TRUE(isDark(upright.pixelColor(125, 160)));
    EXPECT_TRUE(isLight(upright.pixelColor(125, 100)));
    EXPECT_TRUE(isLight(upright.pixelColor(90, 160)));

    for (int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        auto turned = page->copy();
        turned->setRotation(rotation);
        const QImage ours = turned->imageForBox(PDFDisplayBox::MediaBox, 1);
        auto written = PDFDocument::create();
        written->insertPage(turned, 0);
        ASSERT_TRUE(written->writeToFile(qs(folder.file("turned.pdf"))));
        const QImage theirs = pdftoppm(folder, folder.file("turned.pdf"));
        EXPECT_EQ(ours.size(), theirs.size());
        EXPECT_GT(agreement(ours, theirs), 0.99);
    }
}

TEST(PDFPageRender, RectangleAtAScaleAndWithoutAnnotations)
{
    FixtureFolder folder;
    const auto doc = PDFDocument::open(qs(folder.makePdfFromPages("box.pdf", {kBoxPage})));
    auto page = doc->pageAtIndex(0);

    // The rectangle around the box's lower left corner at 2 pixels per point.
    const QImage corner = page->imageOfRect(QRectF(90, 190, 20, 20), 2);
    ASSERT_EQ(corner.size(), QSize(40, 40));
    EXPECT_TRUE(isDark(corner.pixelColor(30, 10)));   // (105, 205): inside
    EXPECT_TRUE(isLight(corner.pixelColor(10, 10)));  // (95, 205): left of it
    EXPECT_TRUE(isLight(corner.pixelColor(30, 30)));  // (105, 195): below it

    const QImage clear = page->imageOfRect(QRectF(100, 200, 50, 80), 1, Qt::transparent);
    EXPECT_EQ(clear.pixelColor(25, 40).alpha(), 255);
    EXPECT_EQ(page->imageOfRect(QRectF(0, 0, 10, 10), 1, Qt::transparent).pixelColor(5, 5).alpha(), 0);

    for (double scale : {0.0, -1.0, 1e9})
        EXPECT_TRUE(page->imageForBox(PDFDisplayBox::MediaBox, scale).isNull()) << scale;
    EXPECT_TRUE(page->imageOfRect(QRectF(0, 0, 0, 10), 1).isNull());
}

TEST(PDFPageRender, LeavesAnnotationsOutButWritesThem)
{
    // Page 1 has no content of its own and a square annotation whose appearance fills
    // (100, 100)-(200, 200) black, with a pop-up, a link to itself and a link to page 2;
    // pdftoppm shows the square, the platform page does not.
    const std::string pdf =
        "%PDF-1.7\n"
        "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R 9 0 R] /Count 2 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R 6 0 R 7 0 R 8 0 R] >> endobj\n"
        "4 0 obj << /Type /Annot /Subtype /Square /Rect [100 100 200 200] /P 3 0 R /Popup 6 0 R"
        " /AP << /N 5 0 R >> >> endobj\n"
        "5 0 obj << /Type /XObject /Subtype /Form /BBox [0 0 100 100] /Length 21 >>\n"
        "stream\n0 0 0 rg 0 0 100 100 re f\nendstream endobj\n"
        "6 0 obj << /Type /Annot /Subtype /Popup /Rect [200 200 280 280] /Parent 4 0 R /P 3 0 R >> endobj\n"
        "7 0 obj << /Type /Annot /Subtype /Link /Rect [0 0 50 50] /Dest [3 0 R /Fit] >> endobj\n"
        "8 0 obj << /Type /Annot /Subtype /Link /Rect [50 0 90 50] /A << /S /GoTo /D [9 0 R /Fit] >> >> endobj\n"
        "9 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >> endobj\n"
        "trailer << /Root 1 0 R >>\n%%EOF\n";
    FixtureFolder folder;
    folder.writeFile("annot.pdf", pdf);
    const QImage theirs = pdftoppm(folder, folder.file("annot.pdf"));
    ASSERT_TRUE(isDark(theirs.pixelColor(150, 150)));

    const auto doc = PDFDocument::open(qs(folder.file("annot.pdf")));
    ASSERT_TRUE(doc);
    const QImage ours = doc->pageAtIndex(0)->imageForBox(PDFDisplayBox::MediaBox, 1);
    ASSERT_EQ(ours.size(), QSize(300, 300));
    EXPECT_TRUE(isLight(ours.pixelColor(150, 150)));

    // Left out of the picture only: a written copy, page 1 twice and no page 2, still has the
    // annotations; the link to page 1 points at its first copy, the one to page 2 leaves the
    // page, and neither brings the source's page tree along.
    ASSERT_TRUE(doc->removePageAtIndex(1));
    ASSERT_TRUE(doc->insertPage(doc->pageAtIndex(0), 1));
    const auto copy = folder.file("copy.pdf");
    ASSERT_TRUE(doc->writeToFile(qs(copy)));
    EXPECT_TRUE(qpdfCheck(copy));
    EXPECT_TRUE(isDark(pdftoppm(folder, copy, 2).pixelColor(150, 150)));
    const auto r = runTool({"qpdf", "--qdf", "--object-streams=disable", copy.string(), folder.file("qdf.pdf").string()});
    const QByteArray text = readBytes(folder.file("qdf.pdf"));
    EXPECT_EQ(text.count("/Type /Page\n"), 2) << r.output;
    EXPECT_EQ(text.count("/Subtype /Square"), 2);
    EXPECT_EQ(text.count("/Subtype /Popup"), 2);
    EXPECT_EQ(text.count("/Subtype /Link"), 2);
    EXPECT_EQ(text.count("/GoTo"), 0);

    // mutool's paths count pages and array entries from 1.
    auto show = [&](const std::string& path) { return runTool({"mutool", "show", copy.string(), path}).output; };
    auto firstRef = [](const std::string& array) {
        const size_t open = array.find('[');
        return array.substr(open + 2, array.find(" R", open) - open);  // "N 0 R"
    };
    const std::string firstPage = firstRef(show("trailer/Root/Pages/Kids"));
    for (const std::string page : {"1", "2"}) {
        SCOPED_TRACE(page);
        EXPECT_NE(show("pages/" + page + "/Annots/3/Dest").find(firstPage), std::string::npos);
        // The pop-up of each copy of the square belongs to that copy.
        const std::string square = firstRef(show("pages/" + page + "/Annots"));
        EXPECT_NE(show("pages/" + page + "/Annots/1/Popup").find("/Parent " + square), std::string::npos);
    }
}

TEST(PDFPageShowing, AnotherPageScaledOntoANewPage)
{
    FixtureFolder folder;
    const auto source = PDFDocument::open(qs(folder.makePdfFromPages("box.pdf", {kBoxPage})));
    const auto shown = source->pageAtIndex(0);
    // Half size, moved by (10, 20): the box lands on (60, 120)-(85, 160) of a 200 x 250 page.
    const QTransform half = QTransform::fromTranslate(10, 20).scale(0.5, 0.5);
    const auto page = PDFPage::showingPage(shown, QRectF(0, 0, 200, 250), half);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->hasPageRef());
    EXPECT_EQ(page->boundsForBox(PDFDisplayBox::CropBox), QRectF(0, 0, 200, 250));

    const QImage ours = page->imageForBox(PDFDisplayBox::MediaBox, 1);
    ASSERT_EQ(ours.size(), QSize(200, 250));
    EXPECT_TRUE(isDark(ours.pixelColor(72, 250 - 140)));
    EXPECT_TRUE(isLight(ours.pixelColor(55, 250 - 140)));

    // Only the shown page's crop box shows: a crop that leaves the box out shows nothing.
    auto cropped = shown->copy();
    cropped->setBoundsForBox(QRectF(0, 0, 100, 100), PDFDisplayBox::CropBox);
    const auto croppedPage = PDFPage::showingPage(cropped, QRectF(0, 0, 200, 250), half);
    EXPECT_TRUE(isLight(croppedPage->imageForBox(PDFDisplayBox::MediaBox, 1).pixelColor(72, 250 - 140)));

    const auto doc = PDFDocument::create();
    ASSERT_TRUE(doc->insertPage(page, 0));
    ASSERT_TRUE(doc->insertPage(croppedPage, 1));
    const auto out = folder.file("shown.pdf");
    ASSERT_TRUE(doc->writeToFile(qs(out)));
    EXPECT_TRUE(qpdfCheck(out));
    EXPECT_GT(agreement(ours, pdftoppm(folder, out, 1)), 0.99);
    EXPECT_TRUE(isLight(pdftoppm(folder, out, 2).pixelColor(72, 250 - 140)));

    EXPECT_FALSE(PDFPage::showingPage(nullptr, QRectF(0, 0, 10, 10), {}));
    EXPECT_FALSE(PDFPage::showingPage(std::make_shared<PDFPage>(), QRectF(0, 0, 10, 10), {}));
    EXPECT_FALSE(PDFPage::showingPage(page, QRectF(0, 0, 10, 10), {})) << "a page showing a page showing a page";
    EXPECT_FALSE(PDFPage::showingPage(shown, QRectF(), {}));
    EXPECT_FALSE(PDFPage::showingPage(shown, QRectF(0, 0, 10, 10), QTransform(0, 0, 0, 0, 0, 0)));
}

// pdftk's list of a file's fields: full name to value ("" for none).
std::map<std::string, std::string> pdftkFields(const std::filesystem::path& file)
{
    const auto r = runTool({"pdftk", file.string(), "dump_data_fields_utf8"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::map<std::string, std::string> fields;
    std::string name;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("FieldName: ", 0) == 0) {
            name = line.substr(11);
            fields[name];
        } else if (line.rfind("FieldValue: ", 0) == 0) {
            fields[name] = line.substr(12);
        }
    }
    return fields;
}

// A form of one page: a text field `name` that is its own widget, and a field `group` whose
// kid `city` is a widget; its default appearance and resources are the form's.
std::string formFile(const std::string& name, const std::string& city, const std::string& font)
{
    return pdfWithObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R] /NeedAppearances true /DA (/" + font +
            " 10 Tf 0 g) /DR << /Font << /" + font + " 7 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R 6 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (" + name + ") /Rect [20 200 200 220] /P 3 0 R >>",
        "<< /FT /Tx /T (group) /Kids [6 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /T (city) /V (" + city + ") /Parent 5 0 R /Rect [20 100 200 120] /P 3 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    });
}

// Merged, the fields of every file are the written file's form: their values and hierarchy
// kept, a name another field already has made unique, and each file's default appearance still
// reaching its fields.
TEST(PDFDocumentWrite, MergedFormsKeepTheirFieldsAndValues)
{
    FixtureFolder folder;
    folder.writeFile("first.pdf", formFile("Alice", "Oslo", "Helv"));
    folder.writeFile("second.pdf", formFile("Bob", "Rome", "Cour"));
    const auto first = PDFDocument::open(qs(folder.file("first.pdf")));
    const auto second = PDFDocument::open(qs(folder.file("second.pdf")));
    const auto plain = PDFDocument::open(qs(folder.makePdf("plain.pdf", 1)));
    ASSERT_TRUE(first && second && plain);
    const auto merged = PDFDocument::create();
    ASSERT_TRUE(merged->insertPage(first->pageAtIndex(0), 0));
    ASSERT_TRUE(merged->insertPage(plain->pageAtIndex(0), 1));
    ASSERT_TRUE(merged->insertPage(second->pageAtIndex(0), 2));
    // The same page again is a form of its own.
    ASSERT_TRUE(merged->insertPage(first->pageAtIndex(0), 3));
    const auto out = folder.file("merged.pdf");
    ASSERT_TRUE(merged->writeToFile(qs(out)));
    EXPECT_TRUE(qpdfCheck(out));

    const std::map<std::string, std::string> expected = {
        {"name", "Alice"},    {"group.city", "Oslo"},   {"name_2", "Bob"},
        {"group_2.city", "Rome"}, {"name_3", "Alice"}, {"group_3.city", "Oslo"}};
    const auto fields = pdftkFields(out);
    for (const auto& [name, value] : expected) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fields.count(name));
        EXPECT_EQ(fields.at(name), value);
    }
    EXPECT_EQ(fields.size(), expected.size());

    const auto show = [&](const std::string& path) { return runTool({"mutool", "show", out.string(), path}).output; };
    const std::string form = show("trailer/Root/AcroForm");
    EXPECT_NE(form.find("/NeedAppearances true"), std::string::npos) << form;
    EXPECT_NE(form.find("/DA (/Helv 10 Tf 0 g)"), std::string::npos) << form;
    const std::string fonts = show("trailer/Root/AcroForm/DR/Font");
    EXPECT_NE(fonts.find("/Helv"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("/Cour"), std::string::npos) << fonts;
    // The second file's fields (mutool counts from 1) keep its own default appearance.
    EXPECT_NE(show("trailer/Root/AcroForm/Fields/3").find("/DA (/Cour 10 Tf 0 g)"), std::string::npos)
        << show("trailer/Root/AcroForm/Fields/3");
    EXPECT_NE(show("trailer/Root/AcroForm/Fields/4").find("/DA (/Cour 10 Tf 0 g)"), std::string::npos)
        << show("trailer/Root/AcroForm/Fields/4");

    // Parents that loop back end the climb: the copy is written and has no loop.
    folder.writeFile("loop.pdf", pdfWithObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /T (w) /V (x) /Parent 5 0 R /Rect [20 20 80 40] /P 3 0 R >>",
        "<< /FT /Tx /T (a) /Parent 6 0 R >>",
        "<< /T (b) /Parent 5 0 R >>",
    }));
    const auto loop = PDFDocument::open(qs(folder.file("loop.pdf")));
    ASSERT_TRUE(loop);
    const auto looped = PDFDocument::create();
    ASSERT_TRUE(looped->insertPage(loop->pageAtIndex(0), 0));
    const auto loopOut = folder.file("loop-merged.pdf");
    ASSERT_TRUE(looped->writeToFile(qs(loopOut)));
    EXPECT_TRUE(qpdfCheck(loopOut));
    EXPECT_EQ(pdftkFields(loopOut).count("b.a.w"), 1u);

    // A file without fields gets no form.
    const auto alone = PDFDocument::create();
    ASSERT_TRUE(alone->insertPage(plain->pageAtIndex(0), 0));
    const auto bare = folder.file("bare.pdf");
    ASSERT_TRUE(alone->writeToFile(qs(bare)));
    EXPECT_EQ(runTool({"mutool", "show", bare.string(), "trailer/Root"}).output.find("AcroForm"), std::string::npos);
}

// "contents>page" of each annotation on page `page` (from 1) of a written file, as qpdf reads it:
// the page its /Dest or go-to action leads to, or "contents>name" for a named destination; the
// contents alone for other annotations.
std::vector<std::string> writtenLinks(const std::filesystem::path& file, int page)
{
    const auto r = runTool({"qpdf", "--json=2", "--json-key=pages", "--json-key=qpdf", file.string()});
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(r.output)).object();
    const QJsonObject objects = json["qpdf"].toArray().at(1).toObject();
    const auto value = [&](const QJsonValue& v) {
        return v.isString() && v.toString().endsWith(" R") ? objects["obj:" + v.toString()].toObject()["value"] : v;
    };
    const QJsonArray pages = json["pages"].toArray();
    const QJsonArray annots =
        value(value(pages.at(page - 1).toObject()["object"]).toObject()["/Annots"]).toArray();
    std::vector<std::string> found;
    for (const QJsonValue& ref : annots) {
        const QJsonObject annot = value(ref).toObject();
        std::string text = annot["/Contents"].toString().mid(2).toStdString();
        QJsonValue dest = value(annot["/Dest"]);
        const QJsonObject action = value(annot["/A"]).toObject();
        if (dest.isUndefined() && action["/S"] == QStringLiteral("/GoTo"))
            dest = value(action["/D"]);
        if (dest.isArray()) {
            const QString target = dest.toArray().at(0).toString();
            int index = 0;
            while (index < pages.size() && pages.at(index).toObject()["object"].toString() != target)
                ++index;
            text += ">" + std::to_string(index + 1);
        } else if (dest.isString()) {
            text += ">" + dest.toString().toStdString();
        }
        found.push_back(text);
    }
    return found;
}

// Merged files that name their destinations alike: each link leads where it led in its own
// file, through an explicit destination to the written page, and a link to a page that was not
// taken leaves its page.
TEST(PDFDocumentWrite, MergedLinksLeadWhereTheyLedInTheirOwnFile)
{
    FixtureFolder folder;
    folder.writeFile("first.pdf", pdfWithObjects({
        "<< /Type /Catalog /Pages 2 0 R /Names << /Dests << /Names [(1) [4 0 R /Fit] (2) [3 0 R /XYZ 0 100 null]] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 200] >>",
        "<< /Type /Page /Parent 2 0 R /Annots [5 0 R 6 0 R 7 0 R 8 0 R 9 0 R] >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /Contents (named) /Dest (1) >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 10 9 19] /Contents (named action) /A << /S /GoTo /D (2) >> >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 20 9 29] /Contents (by number) /Dest [1 /Fit] >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 30 9 39] /Contents (unknown) /Dest (elsewhere) >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 40 9 49] /Contents (web) /A << /S /URI /URI (https://example.invalid/) >> >>",
    }));
    folder.writeFile("second.pdf", pdfWithObjects({
        "<< /Type /Catalog /Pages 2 0 R /Dests << /1 [3 0 R /Fit] /elsewhere [3 0 R /Fit] >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 200] >>",
        "<< /Type /Page /Parent 2 0 R /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] /Contents (second) /Dest /1 >>",
    }));
    const auto first = PDFDocument::open(qs(folder.file("first.pdf")));
    const auto second = PDFDocument::open(qs(folder.file("second.pdf")));
    ASSERT_TRUE(first && second);
    struct Case {
        const char* name;
        bool withSecondPage;
        std::vector<std::string> firstLinks;  // the merged file: first's page 1, second's, first's page 2
    };
    const Case cases[] = {
        {"every target written", true, {"named>3", "named action>1", "by number>3", "web"}},
        {"the first file's second page left out", false, {"named action>1", "web"}},
    };
    for (const Case& c : cases) {
        const auto merged = PDFDocument::create();
        ASSERT_TRUE(merged->insertPage(first->pageAtIndex(0), 0));
        ASSERT_TRUE(merged->insertPage(second->pageAtIndex(0), 1));
        if (c.withSecondPage) {
            ASSERT_TRUE(merged->insertPage(first->pageAtIndex(1), 2));
        }
        const auto out = folder.file("merged.pdf");
        ASSERT_TRUE(merged->writeToFile(qs(out)));
        EXPECT_TRUE(qpdfCheck(out)) << c.name;
        EXPECT_EQ(writtenLinks(out, 1), c.firstLinks) << c.name;
        EXPECT_EQ(writtenLinks(out, 2), std::vector<std::string>{"second>2"}) << c.name;
    }
}

// Six pages, each showing a picture of its own: drawn one after the other, they leave the store
// holding six pictures, of which a trim keeps what fits; a page drawn after it reads its picture
// from the file again and looks as before.
TEST(PDFDocumentMemory, TrimmingTheStoreLetsGoOfPicturesAndPagesDrawTheSameAfter)
{
    constexpr int kPages = 6;
    constexpr int kSide = 512;  // a raw RGB picture of 768 KiB
    FixtureFolder folder;
    folder.writeFile("pictures.pdf", orlo::test::pdfWithPicturePages(kPages, kSide));
    auto document = orlo::PDFDocument::open(qs(folder.file("pictures.pdf")));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->pageCount(), kPages);
    if (orlo::PDFDocument::loadedBytes() < 0)
        GTEST_SKIP() << "the allocator cannot tell what MuPDF holds";

    const int64_t before = orlo::PDFDocument::loadedBytes();
    std::vector<QImage> drawn;
    for (int p = 0; p < kPages; ++p)
        drawn.push_back(document->pageAtIndex(p)->imageForBox(orlo::PDFDisplayBox::MediaBox, 1.0));
    const int64_t picture = int64_t(kSide) * kSide * 3;
    const int64_t loaded = orlo::PDFDocument::loadedBytes();
    ASSERT_GE(loaded - before, (kPages - 1) * picture) << "the store keeps the pictures drawn";

    orlo::PDFDocument::trimLoadedResources(loaded + picture);
    EXPECT_EQ(orlo::PDFDocument::loadedBytes(), loaded) << "under the bytes already: nothing goes";

    orlo::PDFDocument::trimLoadedResources(before + 2 * picture);
    EXPECT_LE(orlo::PDFDocument::loadedBytes(), before + 2 * picture);
    for (int p : {0, kPages - 1})
        EXPECT_EQ(document->pageAtIndex(p)->imageForBox(orlo::PDFDisplayBox::MediaBox, 1.0), drawn[p]) << p;
}
