/*
 * Writes real PDF files into a fixture folder through the ZQPageExtraction calls, then judges them
 * by what command-line readers report instead of by the return values alone. The source pages
 * carry a "Page N" line, so the text read back from a written file tells which source pages it
 * holds and in what order. expectFile does that comparison for the split, extract and append
 * tests. The later tests build a small document with shared objects and navigation by hand and
 * count what arrives in the copy.
 */
#include "pages/ZQPageExtraction.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include "support/FixtureFolder.h"
#include "support/PdfFromObjects.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

namespace {

using orlo::test::FixtureFolder;
using orlo::test::runTool;

// The pages made here must each carry a "Page N" line, because expectFile recognises a copied page
// only by that text.
std::shared_ptr<TPDFDocument> openFixture(const FixtureFolder& folder, const std::string& name, int pages)
{
    const auto path = folder.makePdf(name, pages);
    return TPDFDocument::createWithURL(QString::fromStdString(path.string()));
}

// Gives -1 when the tool fails or prints no page count. No list of expected pages has that size,
// so expectFile then reports a mismatch.
int pdfinfoPages(const QString& path)
{
    const auto info = runTool({"pdfinfo", path.toStdString()});
    const auto at = info.output.find("Pages:");
    if (info.exitCode != 0 || at == std::string::npos)
        return -1;
    // "Pages:" is six characters long; stoi skips the padding after it and stops at the end of the
    // number.
    return std::stoi(info.output.substr(at + 6));
}

// The "Page N" lines pdftotext reads from the file, in order.
std::vector<int> pageNumbersIn(const QString& path)
{
    // The final "-" sends the text to standard output, where runTool collects it.
    const auto text = runTool({"pdftotext", path.toStdString(), "-"});
    std::vector<int> numbers;
    // Pages are separated by form feeds.
    QString all = QString::fromStdString(text.output);
    // A form feed stands directly before the first line of the next page. Left in, that line would
    // not start with "Page " and its page would go uncounted.
    all.replace(QLatin1Char('\f'), QLatin1Char('\n'));
    for (const QString& line : all.split(QLatin1Char('\n'))) {
        // "Page 12" gives 12 from position 5 on. Text that is no number becomes 0, which shows up
        // as a wrong page and is not silently dropped.
        if (line.startsWith(QLatin1String("Page ")))
            numbers.push_back(line.mid(5).trimmed().toInt());
    }
    return numbers;
}

// Both the page count and the page texts are compared: the count notices an extra page without
// text, the texts notice a wrong page or order. A missing file ends this helper only; the calling
// test goes on.
void expectFile(const QString& path, const std::vector<int>& pages)
{
    SCOPED_TRACE(path.toStdString());
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(orlo::test::qpdfCheck(path.toStdString()));
    EXPECT_EQ(pdfinfoPages(path), static_cast<int>(pages.size()));
    EXPECT_EQ(pageNumbersIn(path), pages);
}

// Both ends are included: range(4, 6) is 4, 5, 6. A last below first gives an empty list.
std::vector<int> range(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

// One split and its outcome: parts has one inner list for each expected file, holding 1-based page
// numbers of the source.
struct SplitCase {
    const char* title;
    int pages;
    bool byCount;  // split into N parts, else N pages per part
    int n;
    std::vector<std::vector<int>> parts;
};

class PageSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PageSplitTest, WritesEachPartOnceWithItsPages)
{
    const SplitCase& c = GetParam();
    FixtureFolder folder;
    auto document = openFixture(folder, "source.pdf", c.pages);
    ASSERT_EQ(document->pageCount(), static_cast<uint64_t>(c.pages));
    const QString out = QString::fromStdString(folder.path().string());
    // The same n means different things to the two calls: with 10 pages and n = 3, the first makes
    // three files, while the second would put three pages in each file.
    const auto paths = c.byCount ? ZQPageExtraction::zq_splitPagesIntoFiles(*document, c.n, out, "Book")
                                 : ZQPageExtraction::zq_splitPages(*document, c.n, out, "Book");
    ASSERT_TRUE(paths.has_value());
    // The counts must agree before the loop, which indexes paths by the positions of the expected
    // parts.
    ASSERT_EQ(paths->size(), static_cast<qsizetype>(c.parts.size()));
    for (size_t i = 0; i < c.parts.size(); ++i) {
        // File numbers start at 1, so the part at index 0 is "Book 1.pdf".
        EXPECT_EQ(paths->at(i), out + QStringLiteral("/Book %1.pdf").arg(i + 1));
        expectFile(paths->at(i), c.parts[i]);
    }
}

// The two modes treat a remainder differently. Seven pages by three leave page 7 in a short file
// of its own, while ten pages into three parts give 3, 3 and 4, the last part taking the extra
// page. Asking for more parts than pages, two into five, gives one file with both pages. The
// titles become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageSplitTest,
    ::testing::Values(SplitCase{"SixByThree", 6, false, 3, {range(1, 3), range(4, 6)}},
                      SplitCase{"SevenByThree", 7, false, 3, {range(1, 3), range(4, 6), {7}}},
                      SplitCase{"ThreeByOne", 3, false, 1, {{1}, {2}, {3}}},
                      SplitCase{"TenIntoThree", 10, true, 3, {range(1, 3), range(4, 6), range(7, 10)}},
                      SplitCase{"TwoIntoFive", 2, true, 5, {range(1, 2)}},
                      SplitCase{"FourIntoOne", 4, true, 1, {range(1, 4)}}),
    [](const auto& info) { return std::string(info.param.title); });

// gtest lists this test under PageSplitTest and the parameterised ones under Cases/PageSplitTest,
// so a filter on one name does not select the other.
TEST(PageSplitTest, NothingToSplitOrNowhereToWrite)
{
    FixtureFolder folder;
    auto empty = TPDFDocument::create();
    const QString out = QString::fromStdString(folder.path().string());
    EXPECT_FALSE(ZQPageExtraction::zq_splitPages(*empty, 2, out, "Book"));
    EXPECT_FALSE(ZQPageExtraction::zq_splitPagesIntoFiles(*empty, 2, out, "Book"));

    auto document = openFixture(folder, "source.pdf", 4);
    EXPECT_FALSE(ZQPageExtraction::zq_splitPages(*document, 0, out, "Book"));
    EXPECT_FALSE(ZQPageExtraction::zq_splitPagesIntoFiles(*document, 0, out, "Book"));
    // Missing target folders are not created; the split reports failure by returning no list.
    EXPECT_FALSE(ZQPageExtraction::zq_splitPages(*document, 2, out + "/missing/folder", "Book"));
}

// The two calls name files by different rules. From "Report.final.pdf", zq_extractEachPage keeps
// "Report" and adds " page N", while zq_extractPages keeps "Report.final" and adds "_N".
TEST(PageExtractTest, NamesCutAtTheFirstDotOrTheLastExtension)
{
    FixtureFolder folder;
    auto document = openFixture(folder, "Report.final.pdf", 3);
    ASSERT_EQ(document->pageCount(), 3u);
    const QString out = QString::fromStdString((folder.path() / "out").string());
    ASSERT_TRUE(QDir().mkpath(out));
    // Page 2 is left out on purpose: the second file must be numbered 3, after its place in the
    // source, not 2 after its place in this list.
    const std::vector<std::shared_ptr<TPDFPage>> pages = {document->pageAtIndex(0), document->pageAtIndex(2)};

    const QStringList each = ZQPageExtraction::zq_extractEachPage(*document, pages, out);
    EXPECT_EQ(each, QStringList({out + "/Report page 1.pdf", out + "/Report page 3.pdf"}));
    const QStringList numbered = ZQPageExtraction::zq_extractPages(*document, pages, out);
    EXPECT_EQ(numbered, QStringList({out + "/Report.final_1.pdf", out + "/Report.final_3.pdf"}));
    for (const QStringList& list : {each, numbered}) {
        expectFile(list.at(0), {1});
        expectFile(list.at(1), {3});
    }
    EXPECT_TRUE(ZQPageExtraction::zq_extractEachPage(*document, {}, out).isEmpty());
}

// Cutting ".x.pdf" at its first dot would leave an empty name, so the leading dot is skipped and
// "x" remains. A page that can't be written is missing from the returned list, which here makes
// the list empty.
TEST(PageExtractTest, LeadingDotsAreSkippedAndUnwritablePagesLeftOut)
{
    FixtureFolder folder;
    auto document = openFixture(folder, ".x.pdf", 2);
    const QString out = QString::fromStdString(folder.path().string());
    EXPECT_EQ(ZQPageExtraction::zq_extractEachPage(*document, {document->pageAtIndex(1)}, out),
              QStringList({out + "/x page 2.pdf"}));
    EXPECT_TRUE(ZQPageExtraction::zq_extractEachPage(*document, {document->pageAtIndex(0)}, out + "/missing").isEmpty());
}

TEST(PageAppendTest, WritesThePagesInTheOrderGiven)
{
    FixtureFolder folder;
    auto document = openFixture(folder, "source.pdf", 4);
    auto target = TPDFDocument::create();
    const QString path = QString::fromStdString(folder.file("picked.pdf").string());
    // An empty page list is refused. The same target is used for the next call, so the refusal
    // must leave no page in it, or expectFile would count too many.
    EXPECT_FALSE(ZQPageExtraction::zq_appendPages(*target, {}, path));
    ASSERT_TRUE(ZQPageExtraction::zq_appendPages(*target, {document->pageAtIndex(3), document->pageAtIndex(1)}, path));
    expectFile(path, {4, 2});
}

TEST(PageAppendTest, BackgroundRunReportsOnTheGuiThread)
{
    FixtureFolder folder;
    auto document = openFixture(folder, "source.pdf", 6);
    const QString out = QString::fromStdString(folder.path().string());
    // The result is delivered through the event loop of the main thread, so the test has to run
    // one while the work goes on elsewhere.
    QEventLoop loop;
    std::optional<QStringList> result;
    bool onGuiThread = false;
    ZQPageExtraction::runInBackground<std::optional<QStringList>>(
        [&] { return ZQPageExtraction::zq_splitPages(*document, 3, out, "Part"); },
        [&](std::optional<QStringList> paths) {
            // The result stays empty both when the callback never ran and when the split failed;
            // the assertion after the loop covers both.
            result = std::move(paths);
            onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            loop.quit();
        });
    // Ends the loop after 30 seconds if no callback arrives, so the test fails at the assertion
    // and does not hang.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->size(), 2);
    EXPECT_TRUE(onGuiThread);
}

// Three pages that share one font and one form, with an outline item and a named destination
// for each page (one named in the catalogue's /Dests, one in its name tree, one item going
// through a go-to action), and a link on page 2 to page 3's named destination.
std::shared_ptr<TPDFDocument> sharedResourcesDocument(const FixtureFolder& folder)
{
    // /Length counts the data alone; the newline before endstream is not part of it.
    auto stream = [](const std::string& dict, const std::string& data) {
        return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    };
    // Each page refers to the same font, object 4, and the same form, object 11. That makes them
    // shared, and a copy made page by page would duplicate them.
    auto page = [](int contents, const std::string& extra) {
        return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 4 0 R >> "
               "/XObject << /X1 11 0 R >> >> /Contents " + std::to_string(contents) + " 0 R " + extra + " >>";
    };
    // Draws the "Page N" line that pageNumbersIn looks for, then paints the shared form so that it
    // is really used.
    auto text = [](int n) { return "BT /F1 12 Tf 20 100 Td (Page " + std::to_string(n) + ") Tj ET /X1 Do"; };
    // Objects are numbered from 1 by their place in this list: the pages are 5 to 7, the outline
    // items 8 to 10, the form 11 and the page contents 12 to 14. Inserting an entry shifts the
    // later numbers, and the references must follow.
    const std::string pdf = orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /Outlines 3 0 R /Dests << /first [5 0 R /Fit] >> "
        "/Names << /Dests << /Names [(third) [7 0 R /XYZ 0 150 null]] >> >> >>",
        "<< /Type /Pages /Kids [5 0 R 6 0 R 7 0 R] /Count 3 >>",
        "<< /Type /Outlines /First 8 0 R /Last 10 0 R /Count 3 >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        page(12, ""),
        page(13, "/Annots [<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /Border [0 0 0] /Dest (third) >>]"),
        page(14, ""),
        "<< /Title (One) /Parent 3 0 R /Next 9 0 R /Dest /first >>",
        "<< /Title (Two) /Parent 3 0 R /Prev 8 0 R /Next 10 0 R /Dest [6 0 R /Fit] >>",
        "<< /Title (Three) /Parent 3 0 R /Prev 9 0 R /A << /S /GoTo /D (third) >> >>",
        stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f"),
        stream("", text(1)),
        stream("", text(2)),
        stream("", text(3)),
    });
    folder.writeFile("shared.pdf", pdf);
    return TPDFDocument::createWithURL(QString::fromStdString(folder.file("shared.pdf").string()));
}

// How often `pattern` occurs in the file as qpdf writes it out object by object.
int objectsMatching(const QString& path, const std::string& pattern)
{
    // Without object streams and compression the dictionaries stand in the output as plain text,
    // where a pattern can find them.
    const auto qdf = runTool({"qpdf", "--qdf", "--object-streams=disable", path.toStdString(), "-"});
    const std::regex re(pattern);
    return int(std::distance(std::sregex_iterator(qdf.output.begin(), qdf.output.end(), re), std::sregex_iterator()));
}

// "title:page" of each top-level outline item, as qpdf reads the file.
std::vector<std::string> outlineOf(const QString& path)
{
    const auto json = runTool({"qpdf", "--json", "--json-key=outlines", path.toStdString()});
    std::vector<std::string> items;
    // Relies on the page position coming before the title within an item. An item without a target
    // page has no digits there, so it is left out of the list and the comparison fails.
    const std::regex item("\"destpageposfrom1\": (\\d+),[^}]*?\"title\": \"([^\"]*)\"");
    for (auto it = std::sregex_iterator(json.output.begin(), json.output.end(), item); it != std::sregex_iterator(); ++it)
        items.push_back((*it)[2].str() + ":" + (*it)[1].str());
    return items;
}

// "name:page" of each named destination, as poppler reads the file.
std::vector<std::string> namedDestinationsOf(const QString& path)
{
    const auto dests = runTool({"pdfinfo", "-dests", path.toStdString()});
    std::vector<std::string> names;
    // Captures the page number, skips the bracketed view and captures the quoted name. Lines of
    // another shape, such as a heading, are passed over.
    const std::regex line("^\\s*(\\d+)\\s+\\[[^\\]]*\\]\\s+\"([^\"]*)\"");
    std::istringstream lines(dests.output);
    for (std::string text; std::getline(lines, text);) {
        std::smatch m;
        if (std::regex_search(text, m, line))
            names.push_back(m[2].str() + ":" + m[1].str());
    }
    // Sorting makes the result independent of the order in which the destinations are listed.
    std::sort(names.begin(), names.end());
    return names;
}

struct SharedCase {
    const char* title;
    std::vector<int> pages;  // 1-based pages of the source, in each written file
    // The page numbers here and in destinations count in the written file: with source pages 2 and
    // 3 kept, "Two" points to page 1.
    std::vector<std::string> outline;
    std::vector<std::string> destinations;
};

class PageCopySharingTest : public ::testing::TestWithParam<SharedCase> {};

// Extracting and splitting copy what the pages share once, and bring along the outline items and
// named destinations of the pages they keep.
TEST_P(PageCopySharingTest, SharedObjectsOnceAndNavigationOfTheKeptPages)
{
    const SharedCase& c = GetParam();
    FixtureFolder folder;
    auto document = sharedResourcesDocument(folder);
    ASSERT_EQ(document->pageCount(), 3u);
    QString path;
    // The number of pages picks the route: the case with all three goes through a split into one
    // part, the others through zq_appendPages.
    if (c.pages.size() == 3) {
        const auto parts = ZQPageExtraction::zq_splitPagesIntoFiles(*document, 1, QString::fromStdString(folder.path().string()), "Part");
        ASSERT_TRUE(parts && parts->size() == 1);
        path = parts->front();
    } else {
        std::vector<std::shared_ptr<TPDFPage>> pages;
        for (int n : c.pages)
            pages.push_back(document->pageAtIndex(uint64_t(n - 1)));
        path = QString::fromStdString(folder.file("picked.pdf").string());
        ASSERT_TRUE(ZQPageExtraction::zq_appendPages(*TPDFDocument::create(), pages, path));
    }
    expectFile(path, c.pages);
    // One match means the pages still share the object; a copy for each page would give two or
    // three.
    EXPECT_EQ(objectsMatching(path, "/BaseFont /Helvetica"), 1);
    EXPECT_EQ(objectsMatching(path, "/Subtype /Form"), 1);
    EXPECT_EQ(outlineOf(path), c.outline);
    EXPECT_EQ(namedDestinationsOf(path), c.destinations);
}

// Outline items keep the order of the source even when the pages don't: with pages 3 and 1, "One"
// comes first but points to page 2. In "LastTwo" the destination "first" goes with its page, and
// page 2 never had a named one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageCopySharingTest,
    ::testing::Values(SharedCase{"SplitWhole", {1, 2, 3}, {"One:1", "Two:2", "Three:3"}, {"first:1", "third:3"}},
                      SharedCase{"LastTwo", {2, 3}, {"Two:1", "Three:2"}, {"third:2"}},
                      SharedCase{"OutOfOrder", {3, 1}, {"One:2", "Three:1"}, {"first:2", "third:1"}}),
    [](const auto& info) { return std::string(info.param.title); });

}  // namespace
