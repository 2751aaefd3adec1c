/*
 * Builds small PDFs, merges them through ZQMergeRun and checks the written result with command
 * line programs such as qpdf, pdfinfo, pdftotext and pdftoppm, so these must be installed. An
 * input goes from a path to a ZQNFileAttribute entry and then through run, finish and save in that
 * order. Each of the three returns an empty optional on success and the alert text otherwise,
 * which is why success reads as ASSERT_FALSE. Two more tests call the page transform and the
 * folder walk directly. Each test works in a FixtureFolder of its own.
 */
#include "tools/ZQNFileAttribute.h"
#include "pages/ZQMergePDFPage.h"
#include "pages/ZQMergeRun.h"
#include "pages/ZQMergeTools.h"

#include "platform/pdf/PDFDocument.h"

#include "support/FixtureFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;
using orlo::test::qpdfCheck;
using orlo::test::runTool;

QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// A PDF whose pages show "<tag> <n>" and whose outline holds one top-level item per title, each
// pointing at the first page.
std::filesystem::path makeOutlinedPdf(const FixtureFolder& folder, const std::string& tag, int pages,
                                      const std::vector<std::string>& titles)
{
    // The references are written by hand, so the order of the push_back calls fixes the object
    // numbers: 1 catalog, 2 page tree, 3 outline root, 4 font, then the outline items from 5, then
    // a page and its content stream in turn. With 2 titles and 3 pages the items are 5 and 6, the
    // pages 7, 9 and 11, their streams 8, 10 and 12. An object put in between shifts every number
    // after it.
    const int items = int(titles.size());
    const int firstPage = 5 + items;
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R /Outlines 3 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(firstPage + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    // Needs at least one title: with none, First would name the first page and Last the font.
    objects.push_back("<< /Type /Outlines /First 5 0 R /Last " + std::to_string(4 + items) + " 0 R /Count "
                      + std::to_string(items) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < items; ++i) {
        // The title goes into a PDF literal string unescaped, so it must not hold a backslash or
        // an unpaired parenthesis.
        std::string item = "<< /Title (" + titles[i] + ") /Parent 3 0 R /Dest [" + std::to_string(firstPage)
            + " 0 R /Fit]";
        // Item i is object 5 + i, so its neighbours are 4 + i and 6 + i; the first item has no
        // Prev and the last no Next.
        if (i > 0)
            item += " /Prev " + std::to_string(4 + i) + " 0 R";
        if (i + 1 < items)
            item += " /Next " + std::to_string(6 + i) + " 0 R";
        objects.push_back(item + " >>");
    }
    for (int i = 0; i < pages; ++i) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Resources << /Font << /F1 4 0 R >> >>"
                          " /Contents " + std::to_string(firstPage + 2 * i + 1) + " 0 R >>");
        const std::string content = "BT /F1 20 Tf 40 150 Td (" + tag + " " + std::to_string(i + 1) + ") Tj ET";
        // Length counts the content alone, not the line break in front of endstream.
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content
                          + "\nendstream");
    }
    folder.writeFile(tag + ".pdf", orlo::test::pdfFromObjects(objects));
    return folder.file(tag + ".pdf");
}

// An empty range leaves the entry's page choice as ZQNFileAttribute sets it; any other text
// becomes a custom range, which is not checked here but by the run.
std::shared_ptr<ZQNFileAttribute> entry(const std::filesystem::path& path, const QString& range = {})
{
    auto file = std::make_shared<ZQNFileAttribute>();
    file->setFilePath(qpath(path));
    if (!range.isEmpty()) {
        file->pagesType = ZQNFileAttribute::custom;
        file->pagesString = range;
    }
    return file;
}

std::string pdftotext(const std::filesystem::path& path)
{
    return runTool({"pdftotext", path.string(), "-"}).output;
}

// Gives -1 when pdfinfo prints no page count, for example because it cannot open the file. The 6
// skips "Pages:", and stoi passes over the blanks that follow.
int pdfinfoPages(const std::filesystem::path& path)
{
    const auto info = runTool({"pdfinfo", path.string()});
    const auto at = info.output.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.output.substr(at + 6));
}

// The top-level outline titles as qpdf reads them.
QStringList outlineTitles(const std::filesystem::path& path)
{
    const auto json = runTool({"qpdf", "--json", "--json-key=outlines", path.string()});
    // Output that is not JSON ends as an empty list, so an empty result alone does not prove that
    // the file was readable. Nested items are not visited.
    const QJsonArray outlines =
        QJsonDocument::fromJson(QByteArray::fromStdString(json.output)).object().value("outlines").toArray();
    QStringList titles;
    for (const auto& item : outlines)
        titles << item.toObject().value("title").toString();
    return titles;
}

// Positions of each needle in the text, or npos when one is missing.
bool inOrder(const std::string& text, const std::vector<std::string>& needles)
{
    // Each search starts behind the previous hit, so the needles must follow one another without
    // overlapping, with any text between them. "Beta 4" before "Beta 2" in the text fails for the
    // needles {"Beta 2", "Beta 4"}.
    size_t at = 0;
    for (const std::string& needle : needles) {
        at = text.find(needle, at);
        if (at == std::string::npos)
            return false;
        at += needle.size();
    }
    return true;
}

class MergeRunTest : public ::testing::Test {
protected:
    FixtureFolder folder;
};

TEST_F(MergeRunTest, MergesChosenPagesWithOutlinesAndAnImage)
{
    const auto a = makeOutlinedPdf(folder, "Alpha", 3, {"A one", "A two"});
    const auto b = makeOutlinedPdf(folder, "Beta", 4, {"B one"});
    const auto c = makeOutlinedPdf(folder, "Gamma", 2, {"C one", "C two"});
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(qpath(folder.file("Picture.png"))));
    QDir().mkpath(qpath(folder.file("temp")));
    const auto image = ZQMergeRun::entryForImage(qpath(folder.file("Picture.png")), qpath(folder.file("temp")));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->fileName, "Picture.png");

    ZQMergeRun merge;
    // Two pages of Alpha, two of Beta, the picture and one of Gamma make the 6 pages expected
    // below. The range "4,2" is typed backwards on purpose: Beta's pages are expected in document
    // order, 2 before 4.
    ASSERT_FALSE(merge.run({entry(a, "1-2"), entry(b, "4,2"), image, entry(c, "2")}));
    EXPECT_EQ(merge.fileName(), "Alpha_Merged");
    ASSERT_FALSE(merge.finish(std::nullopt));
    const auto out = folder.file("out.pdf");
    ASSERT_FALSE(merge.save(qpath(out), qpath(a)));

    EXPECT_TRUE(qpdfCheck(out));
    EXPECT_EQ(pdfinfoPages(out), 6);
    EXPECT_TRUE(inOrder(pdftotext(out), {"Alpha 1", "Alpha 2", "Beta 2", "Beta 4", "Gamma 2"}));
    // Every outline item points at its file's first page, which was not chosen from Beta or Gamma;
    // their titles are expected all the same.
    EXPECT_EQ(outlineTitles(out), (QStringList{"A one", "A two", "B one", "C one", "C two"}));
}

TEST_F(MergeRunTest, ChosenPageSizeFitsAndCentresEveryPage)
{
    // A landscape page filled black, and a portrait one.
    const auto wide = folder.makePdfFromPages("wide.pdf", {"%%MediaBox 0 0 842 595\n0 0 842 595 re f"});
    const auto tall = folder.makePdf("tall.pdf", 1, 300, 400);
    ZQMergeRun merge;
    ASSERT_FALSE(merge.run({entry(wide), entry(tall)}));
    // The size is in millimetres: 210 / 25.4 * 72 is 595.28 and 297 gives 841.89, and the pages
    // are expected in whole points, 595 x 842.
    ASSERT_FALSE(merge.finish(QSizeF(210, 297)));
    const auto out = folder.file("a4.pdf");
    ASSERT_FALSE(merge.save(qpath(out), qpath(wide)));
    EXPECT_TRUE(qpdfCheck(out));
    const auto info = runTool({"pdfinfo", "-f", "1", "-l", "2", out.string()});
    EXPECT_NE(info.output.find("Page    1 size:  595 x 842"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Page    2 size:  595 x 842"), std::string::npos) << info.output;
    EXPECT_TRUE(outlineTitles(out).isEmpty());

    // Scale 595/842: the black band is 420.5 points high, 210.7 from top and bottom.
    ASSERT_EQ(runTool({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-png", out.string(),
                       folder.file("page").string()}).exitCode, 0);
    const QImage page(qpath(folder.file("page-1.png")));
    ASSERT_EQ(page.size(), QSize(595, 842));
    const auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 64; };
    // At 72 dpi a pixel is a point, counted from the top. The band runs from about 211 to 631, so
    // rows 220 and 620 lie just inside it, near the left and right edges, and rows 200 and 642
    // just outside.
    EXPECT_TRUE(dark(297, 421));
    EXPECT_TRUE(dark(5, 220));
    EXPECT_TRUE(dark(590, 620));
    EXPECT_FALSE(dark(297, 200));
    EXPECT_FALSE(dark(297, 642));
}

TEST(MergePDFPageTest, RotatedPagesAreDrawnUpright)
{
    FixtureFolder folder;
    const auto path = folder.makePdfFromPages("turned.pdf", {"%%MediaBox 0 0 600 800\n%%Rotate 90\n"});
    const auto document = orlo::PDFDocument::open(qpath(path));
    ASSERT_TRUE(document);
    const auto page = document->pageAtIndex(0);
    ASSERT_EQ(page->rotation(), 90);
    // Displayed 800 wide and 600 high: on 595 x 842 the scale is min(842/600, 595/800).
    const QTransform transform = ZQMergePDFPage::drawingTransform(*page, QSizeF(595, 842));
    // The width decides: s is 0.74375, so the page is drawn 595 wide and 446.25 high with ty =
    // 197.875 left below and above. With y counted upwards, its top edge lies at 644.125.
    const double s = 595.0 / 800;
    const double ty = (842 - 600 * s) / 2;
    // The unrotated top-left corner shows at the displayed top-right, the bottom-left at the top-left.
    EXPECT_NEAR(transform.map(QPointF(0, 800)).x(), 595, 1e-6);
    EXPECT_NEAR(transform.map(QPointF(0, 800)).y(), ty + 600 * s, 1e-6);
    EXPECT_NEAR(transform.map(QPointF(0, 0)).x(), 0, 1e-6);
    EXPECT_NEAR(transform.map(QPointF(0, 0)).y(), ty + 600 * s, 1e-6);
    EXPECT_NEAR(transform.map(QPointF(600, 0)).y(), ty, 1e-6);
}

TEST_F(MergeRunTest, AlertsStopTheRun)
{
    const auto a = folder.makePdf("a.pdf", 2);
    const auto b = folder.makePdf("b.pdf", 2);
    const auto lockedPath = folder.encrypt(a, "locked.pdf", "user", "owner", 128);
    folder.writeFile("broken.pdf", "not a pdf");

    ZQMergeRun merge;
    EXPECT_EQ(merge.run({entry(a)}).value_or(""), "To start merging, please select at least 2 files.");
    // b.pdf has two pages, so page 3 is out of range.
    EXPECT_EQ(merge.run({entry(a), entry(b, "3")}).value_or(""),
              "b.pdf + Invalid page range or the page number is out of range. Please try again.");
    // The kit cannot open it, so no pages are chosen.
    EXPECT_EQ(merge.run({entry(a), entry(folder.file("broken.pdf"), "1")}).value_or(""),
              "broken.pdf + Invalid page range or the page number is out of range. Please try again.");
    // The entry is made while the file still exists, so it is the run that has to notice the loss.
    auto gone = entry(b);
    QFile::remove(qpath(b));
    EXPECT_EQ(merge.run({entry(a), gone}).value_or(""), "b.pdf File Not Exist");

    // Locked entries are skipped after "Continue"; one entry is then too few.
    const auto locked = entry(lockedPath);
    ASSERT_TRUE(locked->isLocked);
    // Both locked entries drop out and only a.pdf is left.
    const auto remaining = ZQMergeRun::unlockedFiles({locked, entry(a), entry(lockedPath)});
    ASSERT_EQ(remaining.size(), 1u);
    EXPECT_EQ(merge.run(remaining).value_or(""), "To start merging, please select at least 2 files.");

    // A custom size left at zero would give pages without area.
    ASSERT_FALSE(merge.run({entry(a), entry(a)}));
    // The run before this succeeded, so the message comes from the size check; either side being
    // zero is enough.
    EXPECT_EQ(merge.finish(QSizeF(0, 297)).value_or(""), "Please enter the correct size.");
    EXPECT_EQ(merge.finish(QSizeF(210, 0)).value_or(""), "Please enter the correct size.");

    // The folder "missing" was never made, and save is expected to report that instead of creating
    // it.
    EXPECT_EQ(merge.save(qpath(folder.file("missing/out.pdf")), qpath(a)).value_or(""), "a.pdf + Failed to merge!");
}

TEST_F(MergeRunTest, EveryRunStartsEmptyAndMaySaveOverAnInput)
{
    const auto a = makeOutlinedPdf(folder, "Alpha", 2, {"A"});
    const auto b = makeOutlinedPdf(folder, "Beta", 2, {"B"});
    ZQMergeRun merge;
    ASSERT_FALSE(merge.run({entry(a), entry(b)}));
    // The second run on the same object must replace the first: 4 pages and one title per file,
    // not 8 pages and doubled titles.
    ASSERT_FALSE(merge.run({entry(a), entry(b)}));
    ASSERT_FALSE(merge.finish(std::nullopt));
    EXPECT_EQ(merge.document()->pageCount(), 4);
    // The output path is also the first input, so the file has to come out whole although its own
    // pages are among those written.
    ASSERT_FALSE(merge.save(qpath(a), qpath(a)));
    EXPECT_TRUE(qpdfCheck(a));
    EXPECT_EQ(pdfinfoPages(a), 4);
    EXPECT_TRUE(inOrder(pdftotext(a), {"Alpha 1", "Alpha 2", "Beta 1", "Beta 2"}));
    EXPECT_EQ(outlineTitles(a), (QStringList{"A", "B"}));
}

TEST(MergeToolsTest, FolderWalkTakesPdfFilesAndEndsLinkLoops)
{
    FixtureFolder folder;
    const auto root = folder.path() / "tree";
    std::filesystem::create_directories(root / "sub");
    folder.writeFile("tree/x.PDF", "x");
    folder.writeFile("tree/sub/y.pdf", "y");
    folder.writeFile("tree/z.txt", "z");
    folder.writeFile("tree/.hidden.pdf", "h");
    // The link leads from sub back to the root. A walk that followed it without end would hang,
    // and one that went round once would list x.PDF twice, which the exact comparison below
    // catches.
    std::filesystem::create_directory_symlink(root, root / "sub" / "loop");

    QStringList files;
    ZQMergeTools::collectFiles(qpath(root), files, {"pdf", "PDF"});
    QStringList names;
    for (const QString& file : files)
        names << QFileInfo(file).fileName();
    // Sorted because the order in which a folder lists its files is not fixed. The files hold no
    // PDF data, so the name's ending decides; hidden files count too.
    names.sort();
    EXPECT_EQ(names, (QStringList{".hidden.pdf", "x.PDF", "y.pdf"}));

    QStringList none;
    // Here the start is a file, not a folder, and no endings are given: nothing is collected.
    ZQMergeTools::collectFiles(qpath(root / "z.txt"), none, {});
    EXPECT_TRUE(none.isEmpty());
}

}  // namespace
