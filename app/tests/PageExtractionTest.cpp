#include "pages/ZQPageExtraction.h"

#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"

#include "support/FixtureFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;
using orlo::test::runTool;

std::shared_ptr<TPDFDocument> openFixture(const FixtureFolder& folder, const std::string& name, int pages)
{
    const auto path = folder.makePdf(name, pages);
    return TPDFDocument::createWithURL(QString::fromStdString(path.string()));
}

int pdfinfoPages(const QString& path)
{
    const auto info = runTool({"pdfinfo", path.toStdString()});
    const auto at = info.output.find("Pages:");
    if (info.exitCode != 0 || at == std::string::npos)
        return -1;
    return std::stoi(info.output.substr(at + 6));
}

// The "Page N" lines pdftotext reads from the file, in order.
std::vector<int> pageNumbersIn(const QString& path)
{
    const auto text = runTool({"pdftotext", path.toStdString(), "-"});
    std::vector<int> numbers;
    // Pages are separated by form feeds.
    QString all = QString::fromStdString(text.output);
    all.replace(QLatin1Char('\f'), QLatin1Char('\n'));
    for (const QString& line : all.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Page ")))
            numbers.push_back(line.mid(5).trimmed().toInt());
    }
    return numbers;
}

void expectFile(const QString& path, const std::vector<int>& pages)
{
    SCOPED_TRACE(path.toStdString());
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(orlo::test::qpdfCheck(path.toStdString()));
    EXPECT_EQ(pdfinfoPages(path), static_cast<int>(pages.size()));
    EXPECT_EQ(pageNumbersIn(path), pages);
}

std::vector<int> range(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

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
    const auto paths = c.byCount ? ZQPageExtraction::zq_splitPagesIntoFiles(*document, c.n, out, "Book")
                                 : ZQPageExtraction::zq_splitPages(*document, c.n, out, "Book");
    ASSERT_TRUE(paths.has_value());
    ASSERT_EQ(paths->size(), static_cast<qsizetype>(c.parts.size()));
    for (size_t i = 0; i < c.parts.size(); ++i) {
        EXPECT_EQ(paths->at(i), out + QStringLiteral("/Book %1.pdf").arg(i + 1));
        expectFile(paths->at(i), c.parts[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageSplitTest,
    ::testing::Values(SplitCase{"SixByThree", 6, false, 3, {range(1, 3), range(4, 6)}},
                      SplitCase{"SevenByThree", 7, false, 3, {range(1, 3), range(4, 6), {7}}},
                      SplitCase{"ThreeByOne", 3, false, 1, {{1}, {2}, {3}}},
                      SplitCase{"TenIntoThree", 10, true, 3, {range(1, 3), range(4, 6), range(7, 10)}},
                      SplitCase{"TwoIntoFive", 2, true, 5, {range(1, 2)}},
                      SplitCase{"FourIntoOne", 4, true, 1, {range(1, 4)}}),
    [](const auto& info) { return std::string(info.param.title); });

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
    EXPECT_FALSE(ZQPageExtraction::zq_splitPages(*document, 2, out + "/missing/folder", "Book"));
}

TEST(PageExtractTest, NamesCutAtTheFirstDotOrTheLastExtension)
{
    FixtureFolder folder;
    auto document = openFixture(folder, "Report.final.pdf", 3);
    ASSERT_EQ(document->pageCount(), 3u);
    const QString out = QString::fromStdString((folder.path() / "out").string());
    ASSERT_TRUE(QDir().mkpath(out));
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
    EXPECT_FALSE(ZQPageExtraction::zq_appendPages(*target, {}, path));
    ASSERT_TRUE(ZQPageExtraction::zq_appendPages(*target, {document->pageAtIndex(3), document->pageAtIndex(1)}, path));
    expectFile(path, {4, 2});
}

TEST(PageAppendTest, BackgroundRunReportsOnTheGuiThread)
{
    FixtureFolder folder;
    auto document = openFixture(folder, "source.pdf", 6);
    const QString out = QString::fromStdString(folder.path().string());
    QEventLoop loop;
    std::optional<QStringList> result;
    bool onGuiThread = false;
    ZQPageExtraction::runInBackground<std::optional<QStringList>>(
        [&] { return ZQPageExtraction::zq_splitPages(*document, 3, out, "Part"); },
        [&](std::optional<QStringList> paths) {
            result = std::move(paths);
            onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            loop.quit();
        });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->size(), 2);
    EXPECT_TRUE(onGuiThread);
}

}  // namespace
