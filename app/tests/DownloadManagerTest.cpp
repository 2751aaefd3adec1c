/*
 * Runs downloads through the shared ZQDownloadManager against a loopback HTTP server and checks
 * what the caller hears and what ends up on disk. A test routes answers on the fixture's server,
 * starts a download into the fixture's temporary folder and waits in the event loop until the
 * completion handler has run. Handlers write into a DownloadOutcome on the test's stack, one per
 * download, so mixed-up callers would show. The tests cover parallel downloads, failure and
 * cancellation over an existing file, an unknown length, and requests that cannot be carried out.
 */
#include "AccountTestSupport.h"

#include "account/ZQDownloadManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using orlotest::HttpAnswer;

// Both handlers capture this object's address, so it must stay where it is and outlive the
// download it was handed to. A copy would not receive the results.
struct DownloadOutcome {
    // A count rather than a flag, so that a completion reported twice can be told from one
    // reported once.
    int calls = 0;
    std::optional<QString> file;
    std::optional<ZQRequestError> error;
    QList<double> progress;

    ZQDownloadTask::CompletionHandler completion()
    {
        return [this](const std::optional<QString>& f, const std::optional<ZQRequestError>& e) {
            ++calls;
            file = f;
            error = e;
        };
    }
    ZQDownloadTask::ProgressHandler progressHandler()
    {
        return [this](double fraction) { progress << fraction; };
    }
    // Runs the event loop until the first completion, and returns false if none came within five
    // seconds. It does not wait for a possible second one.
    bool wait() { return QTest::qWaitFor([this] { return calls > 0; }, 5000); }
};

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    // The marker text keeps a file that cannot be opened distinct from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The file is closed when the helper returns, so the bytes are on disk before a download starts.
// The ASSERT leaves only this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class DownloadManagerTest : public accounttest::SecretFreeLogTest {
protected:
    void SetUp() override
    {
        SecretFreeLogTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    // Hidden files are listed too, so a leftover with a dot name would not go unnoticed.
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    orlotest::LoopbackHttpServer server;
    QTemporaryDir dir;
};

TEST_F(DownloadManagerTest, TwoDownloadsAtOnceReportToTheirOwnCallers)
{
    server.route("GET", "/slow.pdf", HttpAnswer{200, "application/pdf", "slow file", 200});
    server.route("GET", "/fast.pdf", HttpAnswer{200, "application/pdf", "fast file"});
    DownloadOutcome slow, fast;
    const QString slowPath = dir.filePath("slow.pdf"), fastPath = dir.filePath("fast.pdf");
    ZQDownloadManager::shared().download(server.url("/slow.pdf"), slowPath, slow.progressHandler(), slow.completion());
    ZQDownloadManager::shared().download(server.url("/fast.pdf"), fastPath, fast.progressHandler(), fast.completion());
    ASSERT_TRUE(slow.wait());
    ASSERT_TRUE(fast.wait());
    // Gives a stray second completion time to arrive before the counts are compared with exactly
    // 1.
    QTest::qWait(20);
    EXPECT_EQ(slow.calls, 1);
    EXPECT_EQ(fast.calls, 1);
    EXPECT_EQ(slow.file, slowPath);
    EXPECT_EQ(fast.file, fastPath);
    EXPECT_FALSE(slow.error);
    EXPECT_EQ(fileContents(slowPath), "slow file");
    EXPECT_EQ(fileContents(fastPath), "fast file");
    ASSERT_FALSE(fast.progress.isEmpty());
    EXPECT_DOUBLE_EQ(fast.progress.last(), 1.0);
}

TEST_F(DownloadManagerTest, AFailedOrCancelledDownloadLeavesTheOldFile)
{
    const QString target = dir.filePath("trusted.list");
    writeFile(target, "old contents");
    server.route("GET", "/missing", HttpAnswer{404, "text/plain", "gone"});
    server.route("GET", "/stalled", HttpAnswer::never());

    DownloadOutcome failed;
    ZQDownloadManager::shared().download(server.url("/missing"), target, nullptr, failed.completion());
    ASSERT_TRUE(failed.wait());
    EXPECT_FALSE(failed.file);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->httpStatus, 404);
    EXPECT_EQ(fileContents(target), "old contents");

    DownloadOutcome cancelled;
    // A QPointer turns null if the task is deleted, which the check before cancel() relies on.
    QPointer<ZQDownloadTask> task =
        ZQDownloadManager::shared().download(server.url("/stalled"), target, nullptr, cancelled.completion());
    // The server has already counted /missing, so the second request is /stalled: the cancel hits
    // a download under way, not one still to be sent.
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(task);
    task->cancel();
    ASSERT_TRUE(cancelled.wait());
    EXPECT_FALSE(cancelled.file);
    ASSERT_TRUE(cancelled.error);
    EXPECT_EQ(cancelled.error->networkError, QNetworkReply::OperationCanceledError);
    EXPECT_EQ(fileContents(target), "old contents");
    QTest::qWait(20);
    // Comparing the whole listing covers both the 404 and the cancelled download.
    EXPECT_EQ(filesInDir(), QStringList{"trusted.list"}) << "no temporary file is left behind";
    EXPECT_EQ(cancelled.calls, 1);

    // A finished download replaces it.
    server.route("GET", "/new", HttpAnswer{200, "text/plain", "new contents"});
    DownloadOutcome replaced;
    ZQDownloadManager::shared().download(server.url("/new"), target, nullptr, replaced.completion());
    ASSERT_TRUE(replaced.wait());
    EXPECT_EQ(fileContents(target), "new contents");
}

TEST_F(DownloadManagerTest, AnUnknownLengthIsReportedAsNegativeProgress)
{
    HttpAnswer streamed{200, "application/octet-stream", QByteArray(5000, 'x')};
    // Without a length no fraction can be worked out, so -1 stands for unknown; 1.0 is accepted as
    // well.
    streamed.sendLength = false;
    server.route("GET", "/stream", streamed);
    DownloadOutcome outcome;
    const QString target = dir.filePath("stream.bin");
    ZQDownloadManager::shared().download(server.url("/stream"), target, outcome.progressHandler(), outcome.completion());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.file, target);
    EXPECT_EQ(fileContents(target).size(), 5000);
    ASSERT_FALSE(outcome.progress.isEmpty());
    for (double fraction : outcome.progress)
        EXPECT_TRUE(fraction == -1.0 || fraction == 1.0) << fraction;
}

TEST_F(DownloadManagerTest, WhatCannotBeDownloadedFailsWithoutTouchingTheTarget)
{
    const QString target = dir.filePath("kept.txt");
    writeFile(target, "kept");
    server.route("GET", "/file", HttpAnswer{200, "text/plain", "body"});
    struct Case {
        const char* name;
        QUrl source;
        QString target;
        // Whether a file and an error are expected in the completion. With no target both are
        // false: the handler is still called, but with neither.
        bool file;
        bool error;
    };
    const Case cases[] = {
        {"not a web address", QUrl::fromLocalFile("/etc/hostname"), target, false, true},
        {"a target folder that does not exist", server.url("/file"), dir.filePath("no/such/dir/f.txt"), false, true},
        {"no target", server.url("/file"), QString(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DownloadOutcome outcome;
        ZQDownloadManager::shared().download(c.source, c.target, nullptr, outcome.completion());
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.file.has_value(), c.file);
        EXPECT_EQ(outcome.error.has_value(), c.error);
    }
    EXPECT_EQ(fileContents(target), "kept");
}

}  // namespace
