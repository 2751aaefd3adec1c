// Web pages and local HTML files made into PDFs through the web module, from pages of a local
// HTTP server; and the "New From Web Page" sheet in front of it.

#include "convert/ZQURLCreatePDFWindowController.h"
#include "conversion/ZQURLToPDF.h"
#include "support/LoopbackHttpServer.h"
#include "widgets/ZQWebEngineModule.h"

#include "controls/ComponentButton.h"
#include "platform/DocumentController.h"
#include "support/QuietPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcessEnvironment>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// What a conversion's callback reported. The tests expect a file on success and an error on
// failure, so both are optional.
struct Outcome {
    bool called = false;
    // Counts the callback's runs, so that a second report of the same conversion shows up.
    int calls = 0;
    std::optional<QString> file;
    std::optional<orlo::DocumentError> error;
};

// Starts a conversion and runs the event loop until the callback has come or 30 seconds have
// passed. A timeout is not reported here: the outcome comes back with called still false, and the
// caller has to check it or the file or error.
std::shared_ptr<Outcome> convertPage(const QString& address, const QString& folder)
{
    // Shared with the callback, which captures it by value, so a callback that comes after this
    // function has returned still writes to a living object.
    auto outcome = std::make_shared<Outcome>();
    ZQURLToPDF::shareInstance().convertWebPage(address, folder, [outcome](const auto& file, const auto& error) {
        outcome->called = true;
        ++outcome->calls;
        outcome->file = file;
        outcome->error = error;
    });
    (void)QTest::qWaitFor([&] { return outcome->called; }, 30000);
    return outcome;
}

// pdfinfo's report, with a size line for each page.
QString pdfInfo(const QString& pdf)
{
    // Needs poppler's command line tools on the path. If pdfinfo cannot start, the result is empty
    // and the caller's search for the page count fails.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9999"), pdf});
    info.waitForFinished(20000);
    return QString::fromUtf8(info.readAllStandardOutput());
}

// Title and body go in as they are, so a caller has to escape text that is not meant as markup.
QString page(const QString& title, const QString& body)
{
    // Both texts are passed to one arg() call, so a "%2" inside the title would not be replaced by
    // the body.
    return QStringLiteral("<!DOCTYPE html><html><head><title>%1</title><style>body{margin:0}</style></head><body>%2</body></html>").arg(title, body);
}

orlotest::HttpAnswer html(const QString& text)
{
    return orlotest::HttpAnswer{200, "text/html; charset=utf-8", text.toUtf8()};
}

// Gives each test a fresh temporary folder and a local server. The PDFs go to a subfolder, so
// other files of a test, such as an HTML source, do not appear in written().
class WebPageToPDFTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(m_server.isListening());
        QDir().mkpath(out());
    }
    QString out() const { return m_folder.filePath(QStringLiteral("out")); }
    // Hidden files are listed too, so a hidden leftover of a conversion also counts as written.
    QStringList written() const { return QDir(out()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

    QTemporaryDir m_folder;
    orlotest::LoopbackHttpServer m_server;
};

// The text of one page of the PDF, as poppler reads it.
QString pageText(const QString& pdf, int page)
{
    QProcess text;
    // The same number for first and last page limits the text to that page, and "-" sends it to
    // standard output instead of a file.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                                             pdf, QStringLiteral("-")});
    text.waitForFinished(20000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

TEST_F(WebPageToPDFTest, APageIsLaidOutOnPagesOfTheUsersPaper)
{
    // Wider than any paper and taller than several sheets: the words wrap to the paper's width.
    QString words;
    for (int n = 1; n <= 400; ++n)
        words += QStringLiteral("word%1 ").arg(n);
    m_server.route("GET", "/long", html(page(QStringLiteral("Long page"),
                                             QStringLiteral("<h1>Top words</h1><p style='font-size:28px'>%1</p><p>Bottom words</p>").arg(words))));
    // The default locale decides the paper. Letter is 8.5 by 11 inches, so 8.5 * 72 = 612 points;
    // A4 is 210 mm wide, so 210 / 25.4 * 72 = 595.28 points.
    const struct {
        QLocale locale;
        double width, height;  // points
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 612, 792},
        {QLocale(QLocale::German, QLocale::Germany), 595.28, 841.89},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), 595.28, 841.89},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // The default locale is global to the process. It is put back before the first assertion,
        // because a failing ASSERT returns at once and would leave later tests in this locale.
        QLocale::setDefault(c.locale);
        const auto outcome = convertPage(m_server.url(QStringLiteral("/long")).toString(), out());
        QLocale::setDefault(QLocale::system());
        ASSERT_TRUE(outcome->called);
        ASSERT_FALSE(outcome->error) << outcome->error->message.toStdString();
        ASSERT_TRUE(outcome->file);
        const QString text = pdfInfo(*outcome->file);
        const auto count = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)\\n")).match(text);
        ASSERT_TRUE(count.hasMatch()) << text.toStdString();
        const int pages = count.captured(1).toInt();
        EXPECT_GE(pages, 2) << text.toStdString();
        // Every page the paper, none a strip of the screen's width.
        int sized = 0;
        // Walks through the size lines of the report and counts them in sized. One point of
        // tolerance allows for rounding of the paper's size.
        for (auto size = QRegularExpression(QStringLiteral("Page +\\d+ size:\\s+([0-9.]+) x ([0-9.]+) pts")).globalMatch(text); size.hasNext(); ++sized) {
            const auto match = size.next();
            EXPECT_NEAR(match.captured(1).toDouble(), c.width, 1);
            EXPECT_NEAR(match.captured(2).toDouble(), c.height, 1);
        }
        // Without this count a report that has no size lines would pass, since the loop above
        // would have checked nothing.
        EXPECT_EQ(sized, pages);
        EXPECT_TRUE(pageText(*outcome->file, 1).contains(QStringLiteral("Top words")));
        // The last words must be on the last page: nothing was cut off below the first sheet, and
        // no blank page follows.
        EXPECT_TRUE(pageText(*outcome->file, pages).contains(QStringLiteral("Bottom words")));
        // Each round converts the same title, so the file makes way before the next locale's PDF
        // is written.
        QFile::remove(*outcome->file);
    }
}

// Run as root with the engine's sandbox on, the engine would end the whole app: it is not started,
// and the user is told why. Where the sandbox was turned off on purpose, it runs.
TEST(WebEngineRootCheckTest, TheAdministratorIsToldWhyUnlessTheSandboxIsOff)
{
    // The flag counts by its value, not by its presence: set to 0 it still leaves root refused.
    // Among the engine flags, --no-sandbox is found even behind another flag.
    const struct {
        const char* what;
        bool root;
        QStringList environment;
        bool refused;
    } cases[] = {
        {"a user", false, {}, false},
        {"root", true, {}, true},
        {"root, sandbox flag set to 0", true, {"QTWEBENGINE_DISABLE_SANDBOX=0"}, true},
        {"root, other engine flags", true, {"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"}, true},
        {"root, sandbox turned off", true, {"QTWEBENGINE_DISABLE_SANDBOX=1"}, false},
        {"root, --no-sandbox", true, {"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Root and environment are passed in as values, so the check can be tested without being
        // root and without changing the process's own environment.
        QProcessEnvironment environment;
        // Splits at the first "=" and keeps the rest whole:
        // "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu" becomes the name and "--disable-gpu".
        for (const QString& entry : c.environment)
            environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        // An empty reason means that the engine may run.
        const QString reason = ZQWebEngineModule::whyTheEngineCannotRun(c.root, environment);
        EXPECT_EQ(!reason.isEmpty(), c.refused) << reason.toStdString();
        if (c.refused) {
            EXPECT_TRUE(reason.contains(QStringLiteral("administrator (root)")) && reason.contains(QStringLiteral("your own user")))
                << reason.toStdString();
        }
    }
}

TEST_F(WebPageToPDFTest, PagesThatGiveNoPDFReportWhyAndWriteNothing)
{
    // This page loads without trouble but has nothing to print, so its error comes from the
    // creating step and not from the navigation.
    m_server.route("GET", "/empty", html(QStringLiteral("<!DOCTYPE html><html><head><title>Empty</title></head><body style='margin:0'></body></html>")));
    // A port that was just free, and is closed again.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // The port has to be read before close(), since a server that no longer listens reports port
    // 0.
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1/page").arg(closed.serverPort());
    closed.close();
    // The domain tells at which step a conversion failed. The name ending in .invalid is reserved
    // and does not resolve in the public DNS, so that case does not depend on a real host.
    const struct {
        const char* name;
        QString address;
        const char* domain;
        const char* says;  // none: any text
    } cases[] = {
        {"empty body", m_server.url(QStringLiteral("/empty")).toString(), ZQURLToPDF::kCreateErrorDomain, nullptr},
        {"closed port", unreachable, ZQURLToPDF::kNavigationErrorDomain, "The server refused the connection."},
        {"no address", QStringLiteral("no address at all"), ZQURLToPDF::kNavigationErrorDomain, nullptr},
        {"a host that does not resolve", QStringLiteral("http://nonexistent.invalid/"), ZQURLToPDF::kNavigationErrorDomain,
         "The server of this address could not be found. Check the address and your internet connection."},
    };
    for (const auto& c : cases) {
        const auto outcome = convertPage(c.address, out());
        ASSERT_TRUE(outcome->called) << c.name;
        EXPECT_FALSE(outcome->file) << c.name;
        ASSERT_TRUE(outcome->error) << c.name;
        EXPECT_EQ(outcome->error->domain, QString::fromLatin1(c.domain)) << c.name;
        EXPECT_FALSE(outcome->error->message.isEmpty()) << c.name;
        EXPECT_FALSE(outcome->error->message.contains(QLatin1String("net::ERR_"))) << c.name << ": the engine's code is not the message";
        if (c.says) {
            EXPECT_EQ(outcome->error->message, QString::fromLatin1(c.says)) << c.name;
        }
    }
    // Checked once after all cases, so a file left by any of the failed conversions would show
    // here.
    EXPECT_TRUE(written().isEmpty()) << written().join(u',').toStdString();
}

TEST_F(WebPageToPDFTest, TitlesNameAFileInsideTheFolder)
{
    // Slashes and leading dots must not survive into the name. A title of which nothing remains,
    // ".." or an empty one, gives way to the host, here 127.0.0.1. The 300 letters are cut to 120
    // before ".pdf" is added.
    const struct {
        QString title;
        QString expected;
    } cases[] = {
        {QStringLiteral("../../Documents/thesis"), QStringLiteral("Documents thesis.pdf")},
        {QStringLiteral(".hidden"), QStringLiteral("hidden.pdf")},
        {QStringLiteral(".."), QStringLiteral("127.0.0.1.pdf")},
        {QString(), QStringLiteral("127.0.0.1.pdf")},
        {QString(300, u'w'), QString(120, u'w') + QStringLiteral(".pdf")},
    };
    // Something to guard outside the folder, where the first title points.
    const QString outside = m_folder.filePath(QStringLiteral("Documents"));
    QDir().mkpath(outside);
    QFile guard(outside + QStringLiteral("/thesis.pdf"));
    ASSERT_TRUE(guard.open(QIODevice::WriteOnly));
    guard.write("the thesis");
    guard.close();
    int n = 0;
    for (const auto& c : cases) {
        const QString path = QStringLiteral("/titled%1").arg(++n);
        // page() inserts the title unescaped, so it is escaped here to reach the engine as plain
        // text.
        m_server.route("GET", path, html(page(c.title.toHtmlEscaped(), QStringLiteral("<p>Some words</p>"))));
        const auto outcome = convertPage(m_server.url(path).toString(), out());
        ASSERT_TRUE(outcome->file) << c.expected.toStdString();
        // absolutePath() is the folder that holds the file, so this also rules out a subfolder
        // made from a slash in the title.
        EXPECT_EQ(QFileInfo(*outcome->file).absolutePath(), QFileInfo(out()).absoluteFilePath());
        EXPECT_EQ(QFileInfo(*outcome->file).fileName(), c.expected);
    }
    ASSERT_TRUE(guard.open(QIODevice::ReadOnly));
    EXPECT_EQ(guard.readAll(), QByteArray("the thesis"));
}

// The script reloads the page 50 ms after each load, so further loads finish after the PDF has
// been made. They must not lead to a second report.
TEST_F(WebPageToPDFTest, APageThatReloadsItselfIsReportedOnce)
{
    m_server.route("GET", "/refresh", html(page(QStringLiteral("Refreshing"),
                                                QStringLiteral("<p>Words</p><script>setTimeout(function(){location.reload()},50)</script>"))));
    const auto outcome = convertPage(m_server.url(QStringLiteral("/refresh")).toString(), out());
    ASSERT_TRUE(outcome->file);
    // Leaves time for up to 30 of the 50 ms timers. A late callback would still raise calls, as
    // the outcome is shared with it.
    QTest::qWait(1500);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(written(), QStringList{QStringLiteral("Refreshing.pdf")});
}

TEST_F(WebPageToPDFTest, ALocalFileIsNamedAfterItsTitleElseItsName)
{
    const QString picture = m_folder.filePath(QStringLiteral("report.html"));
    // Without a title a local file falls back to its own base name, report.html to report.pdf,
    // where a web page falls back to its host.
    for (const auto& [title, expected] : {std::pair{QStringLiteral("Quarterly figures"), QStringLiteral("Quarterly figures.pdf")},
                                          std::pair{QString(), QStringLiteral("report.pdf")}}) {
        QFile file(picture);
        // WriteOnly truncates, so the second round replaces the first page completely.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(page(title, QStringLiteral("<p>Figures</p>")).toUtf8());
        file.close();
        auto outcome = std::make_shared<Outcome>();
        ZQURLToPDF::shareInstance().convertHTMLFile(picture, out(), [outcome](const auto& made, const auto& error) {
            outcome->called = true;
            outcome->file = made;
            outcome->error = error;
        });
        // Here the timeout itself fails the test, unlike in convertPage().
        ASSERT_TRUE(QTest::qWaitFor([&] { return outcome->called; }, 30000));
        ASSERT_TRUE(outcome->file);
        EXPECT_EQ(QFileInfo(*outcome->file).fileName(), expected);
    }
}

TEST(WebPageSheetTest, TypedAddressesGetASchemeAndNothingAtTheEnd)
{
    const struct {
        const char* typed;
        const char* loaded;  // empty: nothing is loaded
    } cases[] = {
        {"example.com", "http://example.com"},
        {"  example.com/a?b=1 ", "http://example.com/a?b=1"},
        {"https://example.org/x", "https://example.org/x"},
        {"localhost:8080/page", "http://localhost:8080/page"},
        {"files.dav", "http://files.dav"},
        {"", ""},
        {"exa mple", ""},
    };
    for (const auto& c : cases) {
        const auto url = ZQURLCreatePDFWindowController::targetURL(QString::fromUtf8(c.typed));
        if (!*c.loaded)
            EXPECT_FALSE(url) << c.typed;
        else
            EXPECT_EQ(url.value_or(QUrl()).toString(), QString::fromUtf8(c.loaded)) << c.typed;
    }
}

// Stands in for the prompts of the application: it notes each alert's message and answers at once
// with 0, so no dialog waits for a user.
class RecordingPrompts : public orlo::test::QuietPrompts {
public:
    QStringList alerts;
    void runAlert(const orlo::Document*, const orlo::AlertRequest& request, std::function<void(int)> answer) override
    {
        alerts << request.message;
        answer(0);
    }
};

TEST(WebPageSheetTest, OpenFollowsTheActiveFieldAndASuccessHandsThePathOnce)
{
    orlotest::LoopbackHttpServer server;
    server.route("GET", "/news", html(page(QStringLiteral("News"), QStringLiteral("<p>The news</p>"))));
    // Held in a shared pointer here as well, so the test can read the alerts after handing the
    // prompts to the controller.
    auto prompts = std::make_shared<RecordingPrompts>();
    orlo::DocumentController::shared().setPrompts(prompts);
    QWidget parent;
    parent.resize(600, 400);
    parent.show();
    ZQURLCreatePDFWindowController sheet;
    QStringList paths;
    int ends = 0;
    // The sheet uses one callback for two things: a call with a path hands over a finished PDF, a
    // call without one is counted in ends.
    sheet.beginSheet(&parent, [&](const std::optional<QString>& path) {
        if (path)
            paths << *path;
        else
            ++ends;
    });
    EXPECT_TRUE(sheet.openButton->properties()->isDisabled);
    // The test sets the text and then calls the input handler itself, in place of a user typing.
    sheet.inputView->properties()->text = QStringLiteral("x");
    sheet.componentInputDidChanged(sheet.inputView);
    EXPECT_FALSE(sheet.openButton->properties()->isDisabled);
    // The button follows the field that is active now: the "x" in the address field does not count
    // while the file choice is empty.
    sheet.typeRadioChanged(sheet.fileRadio);
    EXPECT_TRUE(sheet.openButton->properties()->isDisabled) << "no file chosen";
    EXPECT_TRUE(sheet.inputView->isHidden());
    // Back to the address before Open is clicked, or the sheet would look for a chosen file.
    sheet.typeRadioChanged(sheet.urlRadio);

    sheet.inputView->properties()->text = server.url(QStringLiteral("/news")).toString();
    sheet.componentInputDidChanged(sheet.inputView);
    sheet.openButtonClicked();
    // The conversion runs on after the click has returned; the sheet counts as busy until the
    // result is in.
    EXPECT_TRUE(sheet.isBusy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paths.isEmpty(); }, 30000));
    EXPECT_FALSE(sheet.isBusy());
    EXPECT_EQ(paths, QStringList{QDir(ZQURLCreatePDFWindowController::webPageFolderPath()).filePath(QStringLiteral("News.pdf"))});
    EXPECT_TRUE(sheet.inputView->properties()->text.isEmpty());
    EXPECT_TRUE(prompts->alerts.isEmpty());
    // Gives a second call with the same path time to arrive before the count is checked.
    QTest::qWait(200);
    EXPECT_EQ(paths.size(), 1);
    EXPECT_GE(ends, 1);
    // The PDF lies in the sheet's own web page folder, not in a temporary one that cleans up after
    // itself, so it is removed by hand.
    QFile::remove(paths.first());
    // The document controller is shared by the whole process, so the recorder is taken out before
    // other tests run.
    orlo::DocumentController::shared().setPrompts(nullptr);
}

}  // namespace
