/*
 * Tests cloud text recognition against a local server, so nothing goes out to the real service.
 * The first tests call the operation's helpers directly: reading replies, building request bodies
 * and encoding pictures. The run tests give a manager the server's address and a recording
 * delegate, queue pictures from a temporary folder and compare the recorded events. Each image is
 * first announced with a start while it is queued, then gets a second start when its turn comes,
 * followed by its outcome. A run closes with "end" unless it was cancelled.
 */
#include "OCRTestSupport.h"

#include "support/FixtureFolder.h"
#include "support/LoopbackHttpServer.h"

#include "ocr/engine/ZQGOCRManager.h"
#include "ocr/engine/ZQGOCROperation.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QFile>
#include <QHostInfo>
#include <QRandomGenerator>
#include <QTcpServer>

namespace orlo::test {
namespace {

// The largest receive and send buffers the kernel gives a TCP connection (the last of the three
// figures of tcp_rmem and tcp_wmem), added up; 64 MiB where they cannot be read.
qint64 largestSocketBuffers()
{
    qint64 total = 0;
    for (const char* path : {"/proc/sys/net/ipv4/tcp_rmem", "/proc/sys/net/ipv4/tcp_wmem"}) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            return 64 * 1024 * 1024;
        // The figures are separated by tabs and end in a line break; simplified() turns these into
        // single spaces, so the split gives exactly three parts.
        const QList<QByteArray> figures = file.readAll().simplified().split(' ');
        bool ok = false;
        // When there are not three figures, ok stays false, so a wrong count and an unreadable
        // number both take the fallback below.
        const qint64 largest = figures.size() == 3 ? figures.last().toLongLong(&ok) : 0;
        // The fallback stands for both files together: whatever the first one added to the total
        // is dropped.
        if (!ok)
            return 64 * 1024 * 1024;
        total += largest;
    }
    return total;
}

// Text that does not parse gives an empty object and no error, so a slip in a literal shows up
// only as a failed comparison.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

// An empty list and no value mean different things: the first is a valid reply for a picture
// without text, the second a reply that cannot be used.
TEST(OCRCloudReplies, RepliesBecomeRunsOrNone)
{
    struct Case {
        const char* name;
        const char* reply;
        std::optional<ZQGOCRResultList> runs;
    };
    // In the last case x runs from 12 to 30 and y from 7 to 20, which gives a box at 12, 7 that is
    // 18 wide and 13 high. The stray 7 in its list is no object, yet it still yields an empty run,
    // so the number of runs matches the number of entries.
    const Case cases[] = {
        {"no annotations", R"({"responses":[{"textAnnotations":[]}]})", ZQGOCRResultList{}},
        {"an error object", R"({"responses":[{}],"error":{"code":400}})", std::nullopt},
        {"no responses", R"({"other":1})", std::nullopt},
        {"an empty response list", R"({"responses":[]})", std::nullopt},
        {"no annotation list", R"({"responses":[{"fullTextAnnotation":{}}]})", std::nullopt},
        // The service leaves out coordinates that are zero: the first vertex has only "y", so
        // all four extremes start from zero.
        {"a vertex without x",
         R"({"responses":[{"textAnnotations":[{"description":"Hi there","locale":"en","boundingPoly":{"vertices":[{"y":5},{"x":40,"y":5},{"x":40,"y":25},{"x":10,"y":25}]}}]}]})",
         ZQGOCRResultList{{"Hi there", "en", QRectF(0, 0, 40, 25)}}},
        {"full vertices",
         R"({"responses":[{"textAnnotations":[{"description":"A","boundingPoly":{"vertices":[{"x":12,"y":7},{"x":30,"y":7},{"x":30,"y":20},{"x":12,"y":20}]}},7]}]})",
         ZQGOCRResultList{{"A", "", QRectF(12, 7, 18, 13)}, {"", "", QRectF()}}},
    };
    for (const Case& c : cases) {
        const auto runs = ZQGOCROperation::responseDataResults(json(c.reply));
        // Has to stop the test on a mismatch, because the sizes below are read through the
        // optional.
        ASSERT_EQ(runs.has_value(), c.runs.has_value()) << c.name;
        if (!runs)
            continue;
        ASSERT_EQ(runs->size(), c.runs->size()) << c.name;
        for (qsizetype i = 0; i < runs->size(); ++i) {
            EXPECT_EQ(runs->at(i).text, c.runs->at(i).text) << c.name;
            EXPECT_EQ(runs->at(i).locale, c.runs->at(i).locale) << c.name;
            EXPECT_EQ(runs->at(i).textBounds, c.runs->at(i).textBounds) << c.name;
        }
    }
}

TEST(OCRCloudRequests, LanguageHintsOnlyWhenLanguagesAreChosen)
{
    const QJsonObject none = ZQGOCROperation::requestBody("AAAA", QStringList());
    const QJsonObject request = none.value("requests").toArray().first().toObject();
    EXPECT_FALSE(request.contains("imageContext"));
    // Compares the whole object, so an extra or missing field fails as well as a wrong one.
    EXPECT_EQ(request.value("features").toArray().first().toObject(), json(R"({"type":"TEXT_DETECTION","maxResults":10})"));
    EXPECT_EQ(request.value("image").toObject().value("content").toString(), "AAAA");
    // A missing list of languages and an empty one are treated alike: neither adds an image
    // context.
    EXPECT_FALSE(ZQGOCROperation::requestBody("AAAA", std::nullopt).value("requests").toArray().first().toObject().contains("imageContext"));
    const QJsonObject hinted = ZQGOCROperation::requestBody("AAAA", QStringList{"en", "fr"});
    EXPECT_EQ(hinted.value("requests").toArray().first().toObject().value("imageContext").toObject(),
              json(R"({"languageHints":["en","fr"]})"));
}

TEST(OCRCloudRequests, APictureOverFourMebibytesGoesAsJPEGUnderTheLimit)
{
    // Noise does not compress: its PNG is well over 4 MiB.
    QImage noise(1400, 1400, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    // Each pixel carries 24 random bits, so the picture holds 1400 x 1400 x 3 = 5,880,000 bytes of
    // noise, against the 4,194,304 bytes of 4 MiB. The mask sets the top byte to ff, as the RGB32
    // format expects.
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random->generate() | 0xff000000u);
    const auto base64 = ZQGOCROperation::base64EncodeImage(noise);
    ASSERT_TRUE(base64);
    const QList<QByteArray> lines = base64->split('\n');
    EXPECT_EQ(lines.first().size(), 65);  // 64 characters and the CR
    // Works on a copy, because replace() changes the array it is called on and the encoded text is
    // const.
    const QByteArray bytes = QByteArray::fromBase64(QByteArray(*base64).replace("\r\n", ""));
    // JPEG data begins with the bytes ff d8.
    EXPECT_TRUE(bytes.startsWith("\xff\xd8")) << "a JPEG";
    EXPECT_LE(bytes.size(), ZQGOCROperation::kMaxImageBytes);

    // A picture below the limit stays a PNG. The line breaks may remain in the text here, since
    // fromBase64 by default skips characters outside its alphabet.
    const QImage small = wordsPicture({"Small"}, 72, 20, QSize(100, 40));
    const auto png = ZQGOCROperation::base64EncodeImage(small);
    ASSERT_TRUE(png);
    EXPECT_TRUE(QByteArray::fromBase64(*png).startsWith("\x89PNG"));
    // A null picture and bytes that are no image both give no result, so callers have to test the
    // returned optional.
    EXPECT_FALSE(ZQGOCROperation::base64EncodeImage(QImage()));
    EXPECT_FALSE(ZQGOCROperation::compressImageData("not an image at all", 4));
}

class OCRCloudRunTest : public ::testing::Test {
protected:
    // Points the manager at the local server. Tests that need another endpoint or none change
    // cloudSettings before starting the run. The fixture holds the recorder too, so its events can
    // be read whatever the manager does with its delegate.
    std::shared_ptr<ZQGOCRManager> cloudManager()
    {
        auto manager = ZQGOCRManager::create();
        manager->OCRType = 0;
        manager->cloudSettings = ZQGOCRCloudSettings{QUrl(server.baseUrl()), QStringLiteral("test-key-0123456789")};
        manager->delegate = recorder;
        return manager;
    }
    // The order of the paths gives each image its number in the events: "start 1" belongs to
    // image1.png.
    QStringList pictures(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            const QString path = qpath(folder.file("image" + std::to_string(i) + ".png"));
            wordsPicture({QStringLiteral("Image %1").arg(i)}, 72, 20, QSize(200, 60)).save(path);
            paths << path;
        }
        return paths;
    }

    FixtureFolder folder;
    orlotest::LoopbackHttpServer server;
    std::shared_ptr<RecordingOCRDelegate> recorder = std::make_shared<RecordingOCRDelegate>();
};

TEST_F(OCRCloudRunTest, ThreeImagesAreQueuedThenAnsweredOneAfterTheOther)
{
    // Successive requests take these answers in order, so the second image meets the 429. Its
    // failure must not keep the third from being sent.
    server.routeSequence("POST", "/v1/images:annotate",
                         {orlotest::HttpAnswer::json(R"({"responses":[{"textAnnotations":[{"description":"Image 0"}]}]})"),
                          orlotest::HttpAnswer::json(R"({"error":{"code":429}})", 429),
                          orlotest::HttpAnswer::json(R"({"responses":[{"textAnnotations":[]}]})")});
    auto manager = cloudManager();
    manager->recognitionImageFilePaths(pictures(3), {"en"});
    ASSERT_TRUE(waitUntil([&] { return recorder->ended; }, 20000)) << recorder->events.join(',').toStdString();
    // The first three starts come from queueing. After them an image's outcome is recorded before
    // the next one starts, which shows that requests do not overlap.
    EXPECT_EQ(recorder->events, QStringList({"run", "start 0", "start 1", "start 2", "start 0", "finish 0", "start 1",
                                             "failure 1", "start 2", "finish 2", "end"}));
    ASSERT_EQ(server.requests().size(), 3);
    const orlotest::HttpRequestRecord& first = server.requests().first();
    // The key goes in its header only, never in the address.
    EXPECT_EQ(first.header("x-goog-api-key"), "test-key-0123456789");
    EXPECT_TRUE(first.query.isEmpty());
    EXPECT_EQ(first.header("content-type"), "application/json");
    const QJsonObject body = QJsonDocument::fromJson(first.body).object();
    EXPECT_EQ(body.value("requests").toArray().first().toObject().value("imageContext").toObject(),
              json(R"({"languageHints":["en"]})"));
}

TEST_F(OCRCloudRunTest, NoEndpointFailsEveryImageWithoutARequest)
{
    auto manager = cloudManager();
    // Replaces the settings with empty ones. Every image then fails in its turn and the run still
    // reaches its end, so a caller waiting for "end" is not left hanging.
    manager->cloudSettings = ZQGOCRCloudSettings{};
    manager->recognitionImageFilePaths(pictures(2), {});
    ASSERT_TRUE(waitUntil([&] { return recorder->ended; }, 20000));
    EXPECT_EQ(recorder->events, QStringList({"run", "start 0", "start 1", "start 0", "failure 0 error", "start 1",
                                             "failure 1 error", "end"}));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(OCRCloudRunTest, PlainHttpToAnotherHostIsRefusedBeforeAnyConnection)
{
    // A listener on every address: a request to this machine's own name would reach it.
    QTcpServer anyAddress;
    // No port is given, so the system picks a free one, and serverPort() supplies it for the
    // address below.
    ASSERT_TRUE(anyAddress.listen(QHostAddress::Any));
    auto manager = cloudManager();
    manager->cloudSettings->endpoint = QUrl(QStringLiteral("http://%1:%2").arg(QHostInfo::localHostName()).arg(anyAddress.serverPort()));
    manager->recognitionImageFilePaths(pictures(1), {});
    ASSERT_TRUE(waitUntil([&] { return recorder->ended; }, 20000));
    EXPECT_EQ(recorder->events, QStringList({"run", "start 0", "start 0", "failure 0 error", "end"}));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(recorder->errors.first().contains("refused"));
    // The error text may be shown to a user, so it must not contain the key.
    EXPECT_FALSE(recorder->errors.first().contains("test-key"));
    EXPECT_FALSE(anyAddress.hasPendingConnections());
}

TEST_F(OCRCloudRunTest, AReplyPastItsCapEndsInAClearErrorWhileItArrives)
{
    // The body never finishes, so only the client's own cap can end this request.
    server.answerAll(orlotest::HttpAnswer::endlessBody());
    auto manager = cloudManager();
    manager->recognitionImageFilePaths(pictures(1), {});
    ASSERT_TRUE(waitUntil([&] { return recorder->ended; }, 60000));
    EXPECT_EQ(recorder->events, QStringList({"run", "start 0", "start 0", "failure 0 error", "end"}));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(recorder->errors.first().contains("larger than")) << recorder->errors.first().toStdString();
    // The server notices the closed connection some time after the client has reported its
    // failure, so the byte count is read only once it has stopped growing. The limit below adds
    // one further MiB as slack.
    ASSERT_TRUE(waitUntil([&] { return server.endlessBodiesClosed() == 1; }, 10000));
    // The client read no more than its cap: what the server wrote beyond it lay in the kernel's
    // buffers of the connection, which grow up to the largest the system allows (32 MiB for a
    // receiving socket on a stock kernel) while the client's thread is slow to read.
    EXPECT_LT(server.endlessBytesSent(), ZQGOCROperation::kMaxReplyBytes + largestSocketBuffers() + 1024 * 1024);
}

TEST_F(OCRCloudRunTest, CancelStopsTheRequestAndTheQueueAndSaysSoOnce)
{
    // The server never replies, so the first request is still under way when the cancel comes.
    server.answerAll(orlotest::HttpAnswer::never());
    auto manager = cloudManager();
    manager->recognitionImageFilePaths(pictures(3), {});
    // Cancelling before the request has arrived would test only the queue, not the stopping of a
    // live request.
    ASSERT_TRUE(server.waitForRequests(1));
    manager->cancelRecognition();
    // A cancelled run sends no "end" to wait for. The fixed wait leaves time for a second cancel
    // or the next image's start to appear if either were wrongly sent.
    spinFor(300);
    EXPECT_EQ(recorder->events, QStringList({"run", "start 0", "start 1", "start 2", "start 0", "cancel 0"}));
    EXPECT_EQ(server.requests().size(), 1);
    // The queue is shared by the whole process, so operations left in it would run on into later
    // tests.
    EXPECT_TRUE(ZQOCROperationQueue::sharedInstance().operations().empty());
}

// A bare host name gets https, and surrounding spaces are dropped. Plain http passes only for the
// loopback address itself: a host name that merely begins with the same digits is refused. An
// address with a user name and password in it is refused even with https. A refusal shows as an
// empty address.
TEST(OCRCloudSettings, TheEndpointIsABaseAddress)
{
    EXPECT_EQ(ZQGOCRCloudSettings::endpointFromText("vision.example.com"), QUrl("https://vision.example.com"));
    EXPECT_EQ(ZQGOCRCloudSettings::endpointFromText(" http://127.0.0.1:8080 "), QUrl("http://127.0.0.1:8080"));
    EXPECT_TRUE(ZQGOCRCloudSettings::endpointFromText("").isEmpty());
    // Page images and the key never cross the network in clear text.
    for (const char* refused : {"ftp://host", "http://vision.example.com", "http://192.0.2.7:8080", "http://127.0.0.1.example.org",
                                "https://user:pw@vision.example.com"})
        EXPECT_TRUE(ZQGOCRCloudSettings::endpointFromText(refused).isEmpty()) << refused;
}

}  // namespace
}  // namespace orlo::test
