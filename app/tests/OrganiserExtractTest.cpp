/*
 * Runs the thumbnail grid's page extraction on a five-page document and checks the files it
 * writes. The fixture starts an extraction, then serves the event loop until the result code and
 * the list of written paths arrive. The hook that would reveal the files is replaced by one that
 * records them, so the tests can compare what was written with what was to be shown.
 */
#include "pages/ZQNThumbnailBaseViewController.h"

#include "document/TPDFDocument.h"

#include "support/FixtureFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using orlo::test::FixtureFolder;
using orlo::test::runTool;

// Builds the fixture file, the grid and an existing output folder anew for each test, so the
// folder numbering and the recorded files start from nothing.
class OrganiserExtractTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto path = fixtures.makePdf("Q1.final.pdf", 5);
        grid = std::make_unique<ZQNThumbnailBaseViewController>(
            TPDFDocument::createWithURL(QString::fromStdString(path.string())));
        grid->revealFiles = [this](const QStringList& files) { revealed = files; };
        out = QString::fromStdString((fixtures.path() / "out").string());
        QDir().mkpath(out);
    }

    // A target without a value stands for a cancelled choice. With separate set the target is a
    // folder, otherwise the file to write. If no answer comes within 20 seconds the code is -1 and
    // the list is empty.
    std::pair<int, QStringList> extract(const std::optional<QString>& target, const std::set<int64_t>& pages,
                                        bool separate)
    {
        std::optional<std::pair<int, QStringList>> answer;
        grid->extractPagesTo(target, pages, separate, false,
                             [&](int code, const QStringList& written) { answer = {code, written}; });
        QElapsedTimer clock;
        clock.start();
        // The answer may come from the event loop, so events are served in slices of at most 20 ms
        // and the flag is looked at between them.
        while (!answer && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return answer.value_or(std::pair<int, QStringList>{-1, {}});
    }

    FixtureFolder fixtures;
    std::unique_ptr<ZQNThumbnailBaseViewController> grid;
    QString out;
    QStringList revealed;
};

TEST_F(OrganiserExtractTest, OneFileOfTheChosenPages)
{
    // The set holds indexes from 0 and the name shows page numbers from 1: 0, 1, 2 join to "1-3"
    // and 4 becomes "5". The name drops only the last extension and keeps "Q1.final".
    EXPECT_EQ(grid->extractFileName({0, 1, 2, 4}), "Q1.final pages 1-3,5.pdf");
    const QString file = out + "/pages.pdf";
    const auto [code, written] = extract(file, {0, 1, 2, 4}, false);
    EXPECT_EQ(code, ZQNThumbnailBaseViewController::kExtractWritten);
    EXPECT_EQ(written, QStringList{file});
    EXPECT_EQ(revealed, QStringList{file});
    EXPECT_NE(runTool({"pdfinfo", file.toStdString()}).output.find("Pages:           4"), std::string::npos);
}

TEST_F(OrganiserExtractTest, OneFilePerPageInAFreshFolder)
{
    auto [code, written] = extract(out, {1, 3}, true);
    EXPECT_EQ(code, ZQNThumbnailBaseViewController::kExtractWritten);
    // Here the name is cut at the first dot, "Q1", and indexes 1 and 3 become pages 2 and 4.
    EXPECT_EQ(written, (QStringList{out + "/Q1_extract/Q1 page 2.pdf", out + "/Q1_extract/Q1 page 4.pdf"}));
    std::tie(code, written) = extract(out, {0}, true);
    // Q1_extract exists from the run above, so the second run takes the next free name and leaves
    // the first files alone.
    EXPECT_EQ(written, QStringList{out + "/Q1_extract1/Q1 page 1.pdf"});
}

TEST_F(OrganiserExtractTest, CancelAndFailureCodes)
{
    EXPECT_EQ(extract(std::nullopt, {0}, false).first, ZQNThumbnailBaseViewController::kExtractCancelled);
    revealed.clear();
    // A folder that doesn't exist is a failure, for one file and for separate files alike, and
    // nothing is revealed.
    EXPECT_EQ(extract(out + "/missing/pages.pdf", {0}, false).first, ZQNThumbnailBaseViewController::kExtractFailed);
    EXPECT_EQ(extract(out + "/missing", {0}, true).first, ZQNThumbnailBaseViewController::kExtractFailed);
    EXPECT_TRUE(revealed.isEmpty());
}

}  // namespace
