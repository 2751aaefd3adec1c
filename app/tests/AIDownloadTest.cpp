/*
 * Runs the download manager against a local HTTP server and checks what reaches the completion,
 * the alert presenter and the disk. Each test starts with a target file holding OLD, so a
 * replaced, an untouched and a lost file can be told apart. A test sets the server's answer,
 * starts the download and waits for the outcome before it looks at files or alerts. Alerts arrive
 * through a callback and are kept behind a mutex.
 */
#include "AITestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using aitest::AIOutcome;
using orlotest::HttpAnswer;

// Writes the response by hand so that the address goes out exactly as given. The zero length and
// the closed connection tell the client that no body follows.
HttpAnswer redirectTo(const QByteArray& location)
{
    HttpAnswer answer;
    answer.raw = "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    return answer;
}

class AIDownloadTest : public aitest::AIRequestTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, before this one adds its folder and presenter.
        AIRequestTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        target = folder.filePath("translated.pdf");
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("OLD");
        // Collects messages instead of showing them. The lock is there because the presenter may
        // be called from another thread than the test's.
        ZQAIRequestServerManager::setAlertPresenter([this](const QString& message) {
            QMutexLocker lock(&alertMutex);
            alerts << message;
        });
    }

    QByteArray targetBytes() const
    {
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
    QStringList shownAlerts()
    {
        QMutexLocker lock(&alertMutex);
        return alerts;
    }
    // What the folder holds besides the target: no temporary file stays behind.
    QStringList leftovers() const
    {
        // Hidden files are included, since a temporary file may have a name that starts with a
        // dot.
        QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll("translated.pdf");
        return names;
    }

    QTemporaryDir folder;
    QString target;
    QMutex alertMutex;
    QStringList alerts;
};

TEST_F(AIDownloadTest, ACompleteTransferReplacesTheTarget)
{
    server.route("GET", "/oss/t.pdf", {200, "application/pdf", "%PDF-translated"});
    AIOutcome outcome;
    // The name argument differs from the target's on purpose: the file must end up at the target
    // path whatever that name says.
    ZQAIRequestServerManager::defaultManager().downloadFileWithFilePath(server.baseUrl() + "/oss/t.pdf", "other-name.pdf",
                                                                        target, outcome.completion());
    // Checked before waiting: the path is already set when the call returns.
    EXPECT_EQ(ZQAIRequestServerManager::defaultManager().downFileUrl(), target);
    ASSERT_TRUE(outcome.wait());
    // The completion runs exactly once, and not on the GUI thread.
    EXPECT_EQ(outcome.calls.load(), 1);
    EXPECT_FALSE(outcome.onGuiThread);
    EXPECT_TRUE(outcome.success());
    EXPECT_EQ(outcome.content(), target);
    EXPECT_EQ(targetBytes(), "%PDF-translated");
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
    EXPECT_TRUE(shownAlerts().isEmpty());
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests().first().header("authorization").isEmpty()) << "the file address gets no token";
}

TEST_F(AIDownloadTest, AFailedTransferLeavesTheTargetAsItWas)
{
    // Covers error statuses, redirects that cannot be followed and connections that end early. The
    // cut-off case sends part of a body, which must not reach the target.
    const std::pair<const char*, HttpAnswer> cases[] = {
        {"not found", {404, "text/html", "<html>no such file</html>"}},
        {"server error", {500, "text/plain", "oops"}},
        {"a redirect without an address", {302, "text/html", "<html>moved</html>"}},
        {"not modified", {304, "text/html", ""}},
        {"a redirect to a local file", redirectTo("file:///etc/hostname")},
        {"cut off", HttpAnswer::cutOff("%PDF-half")},
        {"dropped", HttpAnswer::dropped()},
    };
    for (const auto& [name, answer] : cases) {
        SCOPED_TRACE(name);
        server.route("GET", "/oss/t.pdf", answer);
        {
            // The inner scope releases the lock before the download starts. The presenter and
            // shownAlerts take the same non-recursive mutex and would otherwise block.
            QMutexLocker lock(&alertMutex);
            alerts.clear();
        }
        AIOutcome outcome;
        ZQAIRequestServerManager::defaultManager().downloadFileWithFilePath(server.baseUrl() + "/oss/t.pdf", "t.pdf",
                                                                            target, outcome.completion());
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.calls.load(), 1);
        EXPECT_FALSE(outcome.success());
        EXPECT_TRUE(outcome.content().startsWith("Download failed:")) << outcome.content().toStdString();
        // Exactly one alert, with the same text the completion receives.
        EXPECT_EQ(shownAlerts(), QStringList{outcome.content()});
        EXPECT_EQ(targetBytes(), "OLD");
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(", ").toStdString();
    }
}

TEST_F(AIDownloadTest, OnlyWebAddressesAreFetched)
{
    // Each address fails for its own reason: empty, not an address, a scheme other than http or
    // https, or https without a host.
    for (const char* address : {"", "not a link", "file:///etc/passwd", "ftp://127.0.0.1/t.pdf", "data:,hello",
                                "https:///no-host"}) {
        SCOPED_TRACE(address);
        {
            QMutexLocker lock(&alertMutex);
            alerts.clear();
        }
        AIOutcome outcome;
        ZQAIRequestServerManager::defaultManager().downloadFileWithFilePath(address, "t.pdf", target,
                                                                            outcome.completion());
        ASSERT_TRUE(outcome.wait());
        EXPECT_EQ(outcome.calls.load(), 1);
        EXPECT_FALSE(outcome.success());
        EXPECT_EQ(outcome.content(), "Invalid file link");
        EXPECT_EQ(shownAlerts(), QStringList{"Invalid file link"});
        // A refused address leaves no target path behind, unlike an accepted download, where it is
        // set at once.
        EXPECT_TRUE(ZQAIRequestServerManager::defaultManager().downFileUrl().isEmpty());
        EXPECT_EQ(targetBytes(), "OLD");
    }
    // The server saw no request from any of the addresses, so they were refused before anything
    // was sent to it.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AIDownloadTest, AFolderThatCannotBeWrittenIsASaveFailure)
{
    server.route("GET", "/oss/t.pdf", {200, "application/pdf", "%PDF-translated"});
    AIOutcome outcome;
    // The server answers 200, so the failure can come only from saving: the folders in the target
    // path do not exist.
    ZQAIRequestServerManager::defaultManager().downloadFileWithFilePath(
        server.baseUrl() + "/oss/t.pdf", "t.pdf", folder.filePath("missing/folder/t.pdf"), outcome.completion());
    ASSERT_TRUE(outcome.wait());
    EXPECT_EQ(outcome.calls.load(), 1);
    EXPECT_FALSE(outcome.success());
    EXPECT_TRUE(outcome.content().startsWith("Failed to save file:")) << outcome.content().toStdString();
    // The missing folders are not created to make room for the file.
    EXPECT_FALSE(QFile::exists(folder.filePath("missing/folder/t.pdf")));
}

}  // namespace
