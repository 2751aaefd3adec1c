// Source synchronisation: pdfsync files written here, SyncTeX data made by pdflatex, both search
// directions, hostile lines, termination; the sync dot's steps.
#include "pdfview/SKPDFSynchronizer.h"
#include "pdfview/ZQSyncDot.h"

#include "support/FixtureFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

using orlo::test::FixtureFolder;

namespace {

// Only for ASCII-safe test paths, as `path.string()` is read back as UTF-8.
QString qs(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Builds a bare PDF with `count` empty pages of 612 by 792. Objects are numbered by their place in
// the vector: catalog 1, page tree 2, pages from 3, so two pages give the kids "3 0 R 4 0 R ". The
// references written into the objects rest on that order.
std::string pagesPdf(int count)
{
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (int i = 0; i < count; ++i)
        kids += std::to_string(3 + i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
    for (int i = 0; i < count; ++i)
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    return orlo::test::pdfFromObjects(objects);
}

// Keeps what the synchronizer reports, so tests can check how many answers came as well as what
// they say; an unwanted answer shows as a grown vector.
struct Told : SKPDFSynchronizerDelegate {
    std::vector<std::pair<int64_t, QString>> lines;
    struct Location {
        QPointF point;
        uint64_t page;
        int64_t options;
    };
    std::vector<Location> locations;
    void synchronizerFoundLine(SKPDFSynchronizer*, int64_t line, const QString& file) override { lines.push_back({line, file}); }
    void synchronizerFoundLocation(SKPDFSynchronizer*, const QPointF& point, uint64_t page, int64_t options) override
    {
        locations.push_back({point, page, options});
    }
};

// Waits for the work queue, then lets the main queue deliver.
void settle(SKPDFSynchronizer& sync)
{
    // Draining comes first: an answer not yet worked out has posted nothing for the loop below to
    // deliver, and a check that nothing was told would pass too early.
    sync.drain();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

constexpr const char* kPdfsync = R"(doc
version 1
l 1 5
l 2 9
l 3 12
l 4 7
l 5 11
s 1
p 1 6553600 13107200
p* 12 6553600 13107200
p 2 6553600 6553600
p 4 3276800 6553600
s
p 3 100 100
p+ 5 13107200 6553600
s 999999999
("sub.tex"
l 6 3
)
x ignored line
l bad line
)";

struct PdfsyncFolder {
    FixtureFolder folder;
    // Declared after `folder`, so it is destroyed first.
    SKPDFSynchronizer sync;
    // The files are written before setFileName points the synchronizer at the PDF. Its three pages
    // are the limit that the page checks count on.
    PdfsyncFolder(const std::string& pdfsync = kPdfsync)
    {
        folder.writeFile("doc.pdf", pagesPdf(3));
        folder.writeFile("doc.tex", "x");
        folder.writeFile("doc.pdfsync", pdfsync);
        sync.setFileName(qs(folder.file("doc.pdf")));
    }
    // Qt gives an empty string here for a file that does not exist, so this suits only names
    // already written to the folder.
    QString path(const char* name) { return QFileInfo(qs(folder.file(name))).canonicalFilePath(); }
};

}  // namespace

TEST(SynchronizerTest, SourceFilesResolve)
{
    PdfsyncFolder f;
    f.folder.writeFile("intro.tex", "x");
    f.folder.writeFile("quoted.tex", "x");
    const QString dir = QFileInfo(qs(f.folder.file("doc.pdf"))).canonicalPath();
    // A pair of quotes with nothing between them stays as it is instead of becoming an empty name.
    // `intro` gains .tex only when asked for as TeX, and missing.TEX, which is not on disk, keeps
    // its extension and gets no second one.
    struct Case {
        const char* name;
        bool isTeX, removeQuotes;
        QString expected;
    } cases[] = {
        {"\"quoted.tex\"", true, true, dir + "/quoted.tex"},
        {"\"\"", true, true, dir + "/\"\""},
        {"intro", true, false, dir + "/intro.tex"},
        {"intro", false, false, dir + "/intro"},
        {"missing.TEX", true, false, dir + "/missing.TEX"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.sync.sourceFileForFileName(c.name, c.isTeX, c.removeQuotes), c.expected) << c.name;
    EXPECT_EQ(f.sync.defaultSourceFile(), dir + "/doc.tex");
}

TEST(SynchronizerTest, PdfsyncRecordsPagesAndBounds)
{
    PdfsyncFolder f;
    ASSERT_TRUE(f.sync.loadPdfsyncFile(qs(f.folder.file("doc.pdfsync"))));
    EXPECT_TRUE(f.sync.isPdfsync());
    ASSERT_EQ(f.sync.pages().size(), 3u) << "a page number past the PDF's pages is held to its count";
    // Record 12, marked with *, sits at (100, 200) on the first page, sorted top down.
    const auto& first = f.sync.pages()[0];
    // These are records 1, 12, 2 and 4. The order is (100, 200) twice, then (50, 100), then (100,
    // 100): larger y first, then smaller x.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0]->point, QPointF(100, 200));
    EXPECT_EQ(first.back()->point, QPointF(100, 100));
    EXPECT_EQ(first[2]->point, QPointF(50, 100)) << "equal heights left to right";
    const auto* lines = f.sync.linesForFile(f.path("doc.tex").toUpper());
    ASSERT_TRUE(lines) << "source paths compare without case";
    // The five `l` lines outside sub.tex; neither record 12, which has no line, nor `l bad line`
    // adds to them.
    ASSERT_EQ(lines->size(), 5u);
    EXPECT_EQ(lines->front()->line, 5);
    // sub.tex is never written to disk, so its canonical path would be empty; it is made from that
    // of doc.pdf instead.
    const auto* sub = f.sync.linesForFile(f.path("doc.pdf").replace("doc.pdf", "sub.tex"));
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->size(), 1u);

    // Before any page a record has no page, not 2^64 − 1.
    PdfsyncFolder early("doc\nversion 1\nl 1 4\np 1 100 100\ns 1\n");
    ASSERT_TRUE(early.sync.loadPdfsyncFile(qs(early.folder.file("doc.pdfsync"))));
    const auto* records = early.sync.linesForFile(early.path("doc.tex"));
    ASSERT_TRUE(records);
    EXPECT_EQ(records->front()->pageIndex, SKPDFSynchronizer::kNotFound);
    EXPECT_TRUE(early.sync.pages()[0].empty());

    // An `s` line without a number adds one page; with a number, up to it.
    PdfsyncFolder pages("doc\nversion 1\ns\ns\ns\ns\n");
    ASSERT_TRUE(pages.sync.loadPdfsyncFile(qs(pages.folder.file("doc.pdfsync"))));
    // Four `s` lines meet a three-page PDF, so the fourth adds nothing.
    EXPECT_EQ(pages.sync.pages().size(), 3u);

    PdfsyncFolder broken("doc\nrevision 1\nl 1 4\n");
    EXPECT_FALSE(broken.sync.loadPdfsyncFile(qs(broken.folder.file("doc.pdfsync"))));
}

TEST(SynchronizerTest, PdfsyncSearchesBothWays)
{
    PdfsyncFolder f;
    ASSERT_TRUE(f.sync.loadPdfsyncFile(qs(f.folder.file("doc.pdfsync"))));
    const QString tex = f.path("doc.tex");
    struct Forward {
        int64_t line;
        int64_t expectedLine;
    } forwards[] = {{9, 9}, {10, 9}, {12, 12}, {6, 5}, {8, 7}};
    for (const auto& c : forwards) {
        uint64_t page = SKPDFSynchronizer::kNotFound;
        QPointF point;
        ASSERT_TRUE(f.sync.pdfsyncFindPage(page, point, c.line, tex)) << c.line;
        const auto* lines = f.sync.linesForFile(tex);
        const auto match = std::find_if(lines->begin(), lines->end(), [&](const auto& r) { return r->line == c.expectedLine; });
        ASSERT_NE(match, lines->end());
        EXPECT_EQ(point, (*match)->point) << c.line;
        EXPECT_EQ(page, (*match)->pageIndex) << c.line;
    }
    uint64_t page = 0;
    QPointF point;
    EXPECT_FALSE(f.sync.pdfsyncFindPage(page, point, 3, f.path("doc.tex") + ".none"));

    // Backward: inside the rectangle the horizontally nearest wins; else the nearer of the two
    // records around it.
    int64_t line = 0;
    QString file;
    ASSERT_TRUE(f.sync.pdfsyncFindFileLine(line, file, {60, 100}, QRectF(40, 90, 80, 20), 0));
    EXPECT_EQ(line, 7) << "(50, 100) is nearer across than (100, 100)";
    EXPECT_EQ(file, tex);
    // The rectangle spans y 130 to 150 and holds no record. Only height counts then: the record
    // below is (50, 100), 40 down but about 64 away in a straight line, which would lose to the 60
    // above.
    ASSERT_TRUE(f.sync.pdfsyncFindFileLine(line, file, {100, 140}, QRectF(90, 130, 20, 20), 0));
    EXPECT_EQ(line, 7) << "60 to the record above, 40 to the one below";
    EXPECT_FALSE(f.sync.pdfsyncFindFileLine(line, file, {0, 0}, QRectF(0, 0, 1, 1), 7));
}

TEST(SynchronizerTest, QueuedRequestsReachTheDelegateUntilTerminated)
{
    PdfsyncFolder f;
    auto told = std::make_shared<Told>();
    f.sync.setDelegate(told);
    f.sync.findPageAndLocationForLine(12, std::nullopt, 2 | 8);
    f.sync.findFileAndLineForLocation({100, 100}, QRectF(90, 90, 20, 20), QRectF(0, 0, 612, 792), 0);
    settle(f.sync);
    ASSERT_EQ(told->locations.size(), 1u);
    EXPECT_EQ(told->locations[0].page, 1u);
    EXPECT_EQ(told->locations[0].options, 8) << "pdfsync clears the SyncTeX bit and keeps the others";
    ASSERT_EQ(told->lines.size(), 1u);
    EXPECT_EQ(told->lines[0].first, 9);

    f.sync.terminate();
    EXPECT_FALSE(f.sync.shouldKeepRunning());
    f.sync.findPageAndLocationForLine(12, std::nullopt, 0);
    settle(f.sync);
    EXPECT_EQ(told->locations.size(), 1u) << "nothing after terminate";

    // No sync data at all: nothing is told.
    FixtureFolder bare;
    bare.writeFile("lone.pdf", pagesPdf(1));
    SKPDFSynchronizer lone;
    lone.setFileName(qs(bare.file("lone.pdf")));
    // The same recorder serves again, so a count still at one shows that this PDF told nothing.
    lone.setDelegate(told);
    lone.findPageAndLocationForLine(1, std::nullopt, 0);
    settle(lone);
    EXPECT_EQ(told->locations.size(), 1u);
}

TEST(SynchronizerTest, SynctexFromPdflatex)
{
    FixtureFolder folder;
    folder.writeFile("paper.tex", "\\documentclass{article}\n\\begin{document}\nFirst line of text.\n\n"
                                  "\\newpage\nSecond page text.\n\\end{document}\n");
    const auto made = orlo::test::runTool({"pdflatex", "-synctex=1", "-interaction=nonstopmode",
                                           "-output-directory=" + folder.path().string(), folder.file("paper.tex").string()});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    SKPDFSynchronizer sync;
    sync.setFileName(qs(folder.file("paper.pdf")));
    ASSERT_TRUE(sync.loadSyncFileIfNeeded());
    EXPECT_FALSE(sync.isPdfsync());
    EXPECT_TRUE(sync.syncFileName().endsWith("paper.synctex.gz")) << sync.syncFileName().toStdString();

    uint64_t page = SKPDFSynchronizer::kNotFound;
    QPointF point;
    const QString tex = QFileInfo(qs(folder.file("paper.tex"))).canonicalFilePath();
    ASSERT_TRUE(sync.synctexFindPage(page, point, 5, tex));
    EXPECT_EQ(page, 1u) << "line 6 of the file (5 counted from 0) is on the second page";
    EXPECT_GT(point.y(), 0);

    // The round trip gives back the same page index, with the point moved 5 to the right and y
    // turned over by 792, the height also passed in the bounds: a place 100 from the top is asked
    // for as 692.
    int64_t line = -1;
    QString file;
    // SyncTeX's y runs down from the top: the place found forward is asked back in page space.
    ASSERT_TRUE(sync.synctexFindFileLine(line, file, {point.x() + 5, 792 - point.y()}, QRectF(0, 0, 612, 792), page));
    EXPECT_EQ(line, 5);
    EXPECT_EQ(file, tex);
}

TEST(SyncDotTest, TenStepsThenAnEnd)
{
    std::vector<bool> told;
    ZQSyncDot dot({10, 10}, nullptr, [&](bool finished) { told.push_back(finished); });
    QTimer repeating;
    // No event loop runs in this test, so the timers never fire; the steps come from calling
    // animate and finish directly.
    repeating.start(1000);
    for (int i = 0; i < 9; ++i)
        dot.animate(&repeating);
    // Nine steps leave no end timer. The tenth stops the repeating timer and starts the single
    // shot that replaces it.
    EXPECT_FALSE(dot.timer);
    dot.animate(&repeating);
    ASSERT_TRUE(dot.timer);
    EXPECT_EQ(dot.timer->interval(), 5000);
    EXPECT_TRUE(dot.timer->isSingleShot());
    EXPECT_FALSE(repeating.isActive());
    ASSERT_EQ(told.size(), 10u);
    // Checked before finish, which appends the one `true`.
    EXPECT_TRUE(std::none_of(told.begin(), told.end(), [](bool b) { return b; }));
    dot.finish(dot.timer);
    EXPECT_EQ(told.back(), true);

    // Without a callback, finish must still stop the timer it is given.
    ZQSyncDot silent({0, 0}, nullptr, nullptr);
    QTimer ending;
    ending.start(5000);
    silent.finish(&ending);
    EXPECT_FALSE(ending.isActive());
}
