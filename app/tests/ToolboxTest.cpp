/*
 * Checks the app's tool classes, from file kinds, paths and scan detection to language tables,
 * alerts, debouncing, desktop programs and small widget helpers. Many tests walk a table of cases,
 * with the boundary values as rows of their own. Tests that would open a web page or run a desktop
 * program first install a recording function and clear it again with an empty one. Settings are
 * shared by the whole process, so a test that depends on a stored key removes it before or after
 * use. Work that crosses threads is awaited with a time limit while the GUI thread stays free to
 * answer.
 */
#include "DocumentTestSupport.h"

#include "document/TPDFDocument.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "shell/ZQSavePanelAccessoryController.h"
#include "tools/ZQAlertTool.h"
#include "shell/ZQOCLanguage.h"
#include "tools/ZQNConvertTool.h"
#include "tools/ZQTools.h"
#include "tools/extensions/ZQInterfaceExtensions.h"
#include "tools/extensions/ZQMenuExtensions.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include <atomic>

using namespace doctest;

namespace {

class ToolboxTest : public DocumentShellTest {};

// A document of `textPages` pages of words, then `imagePages` pages that draw one picture over
// the page, as a scanner gives, then `blankPages` that draw nothing, made by mutool.
std::shared_ptr<TPDFDocument> mixedDocument(const QString& folder, int textPages, int imagePages, int blankPages = 0)
{
    QDir().mkpath(folder);
    QImage picture(300, 400, QImage::Format_RGB32);
    picture.fill(QColor(236, 232, 220));
    QPainter painter(&picture);
    // Bars of varying width imitate lines of print: row 20 gives a width of 220, row 68 gives 208.
    // Even the widest possible, 259 after a margin of 20, ends inside the 300-pixel picture.
    for (int row = 20; row < 380; row += 16)
        painter.fillRect(20, row, 200 + row % 60, 6, Qt::black);
    painter.end();
    const QString png = folder + "/scan.png";
    picture.save(png);
    const std::string out = (folder + "/mixed.pdf").toStdString();
    // These four words are fixed and the page files follow them, so a size of 4 further down means
    // that no page was asked for.
    std::vector<std::string> command = {"mutool", "create", "-o", out};
    const auto page = [&](const QString& content) {
        // The command's length numbers the file: the first page is page4.txt, the next page5.txt.
        // Since every page adds one word, no two pages share a name.
        const QString file = folder + QStringLiteral("/page%1.txt").arg(command.size());
        QFile text(file);
        text.open(QIODevice::WriteOnly);
        // The QFile is local to the lambda, so its destructor flushes and closes the text before
        // mutool reads it.
        text.write(content.toUtf8());
        command.push_back(file.toStdString());
    };
    for (int i = 0; i < textPages; ++i)
        page("%%MediaBox 0 0 200 200\n%%Font F1 Helvetica\nBT /F1 12 Tf 20 150 Td (Words on a page of text) Tj ET\n");
    // An image in PDF fills a unit square; the cm matrix scales that to 200 by 200, so the picture
    // covers the whole MediaBox.
    for (int i = 0; i < imagePages; ++i)
        page("%%MediaBox 0 0 200 200\n%%Image Im0 " + png + "\nq 200 0 0 200 0 0 cm /Im0 Do Q\n");
    // The page has a size but no drawing operators, which makes it neither text nor scan.
    for (int i = 0; i < blankPages; ++i)
        page("%%MediaBox 0 0 200 200\n");
    // With no page files there is nothing to hand to mutool, so the empty document comes from
    // TPDFDocument itself.
    if (command.size() == 4)
        return TPDFDocument::create();
    // A failed run gives null instead of a document, which the table of page mixes stops on before
    // it counts pages.
    if (runTool(command).exitCode != 0)
        return nullptr;
    return TPDFDocument::createWithURL(QString::fromStdString(out));
}

}  // namespace

TEST_F(ToolboxTest, FileKindsGoByTheExtensionAlone)
{
    struct Case {
        const char* extension;
        bool image, pdf, office;
    };
    // Letter case makes no difference, and a kind that is in none of the three groups, such as
    // webp or rtf, answers false three times. The last row shows that a whole path is not taken
    // apart: the caller must pass the bare extension.
    for (const Case& c : std::vector<Case>{{"jpg", true, false, false},
                                           {"JPG", true, false, false},
                                           {"Jpeg", true, false, false},
                                           {"HEIC", true, false, false},
                                           {"pdf", false, true, false},
                                           {"PdF", false, true, false},
                                           {"docx", false, false, true},
                                           {"PPTX", false, false, true},
                                           {"odt", false, false, true},
                                           {"ODS", false, false, true},
                                           {"odp", false, false, true},
                                           {"rtf", false, false, false},
                                           {"txt", false, false, false},
                                           {"webp", false, false, false},
                                           {"key", false, false, false},
                                           {"pages", false, false, false},
                                           {"numbers", false, false, false},
                                           {"/tmp/a.jpg", false, false, false}}) {
        EXPECT_EQ(ZQNConvertTool::isImageType(c.extension), c.image) << c.extension;
        EXPECT_EQ(ZQNConvertTool::isPDFType(c.extension), c.pdf) << c.extension;
        EXPECT_EQ(ZQNConvertTool::isOfficeType(c.extension), c.office) << c.extension;
    }
    // The answer is a MIME type, whatever the method's name suggests.
    EXPECT_EQ(ZQTools::UTIforFileExtension("pdf"), "application/pdf");
}

TEST_F(ToolboxTest, UniquePathsNeverMeetAnExistingFile)
{
    // The files cover the ways a name can be taken: with an extension, without one, by a folder,
    // and with the first number in use as well.
    fixtures.writeFile("a.pdf", "x");
    fixtures.writeFile("README", "x");
    QDir().mkpath(path("Out"));
    fixtures.writeFile("b.pdf", "x");
    fixtures.writeFile("b(1).pdf", "x");
    struct Case {
        const char* given;
        const char* expected;
    };
    // A free path comes back unchanged. A taken one gets a number before its extension, or at the
    // end if it has none; as b.pdf and b(1).pdf both exist, the count goes on to b(2).pdf.
    for (const Case& c : std::vector<Case>{{"missing.pdf", "missing.pdf"},
                                           {"a.pdf", "a(1).pdf"},
                                           {"b.pdf", "b(2).pdf"},
                                           {"Out", "Out(1)"},
                                           {"README", "README(1)"}})
        EXPECT_EQ(ZQTools::getUniqueFilePathWithFilePath(path(c.given)), path(c.expected)) << c.given;
}

TEST_F(ToolboxTest, TheSizeTestCountsTenMebibytesAsLarge)
{
    // The limit is 10 x 1024 x 1024 = 10485760 bytes and belongs to the large side, although the
    // method's name says greater than. One byte less is not large.
    for (const auto& [bytes, large] : std::vector<std::pair<qint64, bool>>{{10485759, false}, {10485760, true}, {0, false}}) {
        QFile file(path("sized.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Setting the length is enough, as the test looks at the size and not at the content; this
        // avoids writing ten megabytes of data.
        ASSERT_TRUE(file.resize(bytes));
        file.close();
        EXPECT_EQ(ZQTools::isFileGreaterThan10MBAtPath(path("sized.bin")), large) << bytes;
    }
    // A file that does not exist counts as not large rather than as an error.
    EXPECT_FALSE(ZQTools::isFileGreaterThan10MBAtPath(path("nothing.bin")));
}

TEST_F(ToolboxTest, ScannedPagesAreCountedAgainstHalfTheDocument)
{
    struct Case {
        int textPages;
        int imagePages;
        int blankPages;  // pages that draw nothing, as a new document's: no scans
        bool any;
        bool mostly;
    };
    // One scan is enough for the first answer; the second needs scans on at least half of the
    // pages. Two of four is exactly half and passes, two of five does not. Blank pages add to the
    // total but not to the scans, so 1+1+2 is one in four and fails. A document without pages is
    // neither, though zero is half of zero.
    for (const Case& c : std::vector<Case>{{0, 1, 0, true, true},
                                           {2, 2, 0, true, true},
                                           {3, 2, 0, true, false},
                                           {1, 0, 0, false, false},
                                           {0, 0, 2, false, false},
                                           {1, 1, 2, true, false},
                                           {0, 0, 0, false, false}}) {
        // The three counts go into the folder name, so the rows do not overwrite one another's
        // pages or PDF.
        const auto document = mixedDocument(path(QStringLiteral("mixed-%1-%2-%3").arg(c.textPages).arg(c.imagePages).arg(c.blankPages).toStdString()),
                                            c.textPages, c.imagePages, c.blankPages);
        ASSERT_TRUE(document);
        ASSERT_EQ(document->pageCount(), uint64_t(c.textPages + c.imagePages + c.blankPages));
        EXPECT_EQ(ZQTools::isImageDocumentWithPdfDocument(document), c.any)
            << c.textPages << "+" << c.imagePages << "+" << c.blankPages;
        EXPECT_EQ(ZQTools::isImageDocumentPageGreaterThanOrEqualTo_50WithPdfDocument(document), c.mostly)
            << c.textPages << "+" << c.imagePages << "+" << c.blankPages;
    }
    // A missing document or page is answered with false, so callers may pass null.
    EXPECT_FALSE(ZQTools::isImageDocumentWithPdfDocument(nullptr));
    EXPECT_FALSE(ZQTools::isImagePageWithPage(nullptr));

    // The callback form answers on the GUI thread.
    std::optional<bool> answer;
    Qt::HANDLE thread = nullptr;
    const auto scan = mixedDocument(path("async"), 0, 1);
    // The callback writes to locals of this test through references, so the wait below has to keep
    // them in scope until the answer is in.
    ZQTools::isImageDocumentAsyncWithPdfDocument(scan, [&](bool scanned) {
        answer = scanned;
        thread = QThread::currentThreadId();
    });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, 5000));
    EXPECT_TRUE(*answer);
    // currentThreadId is static and gives the id of the calling thread, whichever object it is
    // reached through. The comparison therefore asks whether the callback ran on the thread that
    // runs this test.
    EXPECT_EQ(thread, QCoreApplication::instance()->thread()->currentThreadId());
}

TEST_F(ToolboxTest, TemporaryCopiesOfSameNamedDocumentsKeepApart)
{
    // Both files are called report.pdf and differ in their page counts, 1 and 3, so a copy that
    // overwrote the other would show up in the count.
    QDir().mkpath(path("one"));
    QDir().mkpath(path("two"));
    const QString first = QString::fromStdString(fixtures.makePdf("one/report.pdf", 1).string());
    const QString second = QString::fromStdString(fixtures.makePdf("two/report.pdf", 3).string());
    const auto a = TPDFDocument::createWithURL(first);
    const auto b = TPDFDocument::createWithURL(second);
    // The same name is passed for both documents, so the paths must be kept apart by something
    // other than the name.
    const std::optional<QString> copyA = ZQTools::saveDocumentToTempWithDocument(a, "report", false);
    const std::optional<QString> copyB = ZQTools::saveDocumentToTempWithDocument(b, "report", false);
    ASSERT_TRUE(copyA && copyB);
    EXPECT_NE(*copyA, *copyB);
    EXPECT_EQ(TPDFDocument::createWithURL(*copyA)->pageCount(), 1u);
    EXPECT_EQ(TPDFDocument::createWithURL(*copyB)->pageCount(), 3u);
    EXPECT_TRUE(orlo::test::qpdfCheck(copyA->toStdString()));
    // In the user's private folder, and the documents themselves left as they were.
    EXPECT_EQ(QFileInfo(QFileInfo(*copyA).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFileDevice::Permissions());
    // Saving a copy must not move the open document to the copy's address, or later saves would
    // miss the user's own file.
    EXPECT_EQ(a->documentURL().value_or(QString()), first);

    // This form hands back an opened document instead of a path, and must keep the two apart in
    // the same way.
    const auto openedA = ZQTools::saveDocumentToTemporaryDirectoryWithDocument(a);
    const auto openedB = ZQTools::saveDocumentToTemporaryDirectoryWithDocument(b);
    ASSERT_TRUE(openedA && openedB);
    EXPECT_NE(openedA->documentURL(), openedB->documentURL());
    EXPECT_EQ(openedB->pageCount(), 3u);

    // An encrypted document's copy is opened with its password.
    const QString locked = QString::fromStdString(fixtures.encrypt(fixtures.makePdf("plain.pdf"), "locked.pdf", "user", "owner", 256).string());
    const auto encrypted = TPDFDocument::createWithURL(locked);
    // The save call below takes no password, so the copy can be unlocked only with what the
    // document keeps from this step.
    ASSERT_TRUE(encrypted->unlockWithPassword("user"));
    const auto copy = ZQTools::saveDocumentToTemporaryDirectoryWithDocument(encrypted);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isLocked());
}

TEST_F(ToolboxTest, LanguageNumbersPickTheirTables)
{
    // The language number is read from the shared settings, so each row stores its number first
    // and then asks for the text.
    orlo::SettingsStore& store = orlo::SettingsStore::standard();
    struct Case {
        QVariant setting;
        const char* key;
        const char* text;
    };
    // 15 and -1 name no table and read English, while 7, 3 and 10 give German, Chinese and
    // Japanese. A key that the chosen table lacks comes back as the text itself, so a missing
    // translation still shows readable words.
    for (const Case& c : std::vector<Case>{{1, "File", "File"},
                                           {15, "File", "File"},
                                           {-1, "File", "File"},
                                           {7, "File", "Ablage"},
                                           {3, "File", "檔案"},
                                           {3, "Merge PDF Files...", "Merge PDF Files..."},  // not in the table
                                           {10, "Copy", "コピー"}}) {
        store.setValue(ZQOCLanguage::kLanguageKey, c.setting);
        EXPECT_EQ(ZQOCLanguage::defaults().localizedString(QString::fromUtf8(c.key)), QString::fromUtf8(c.text))
            << c.setting.toInt() << " " << c.key;
    }
    // No key gives an empty string, not a fallback text.
    EXPECT_EQ(ZQOCLanguage::defaults().localizedString(std::nullopt), QString());
    // Outside 0 to 14 the newer screens' lookup follows the system instead of English.
    store.setValue(ZQOCLanguage::kLanguageKey, 99);
    // The expected text is looked up and not written out, since it depends on the language of the
    // machine that runs the test.
    EXPECT_EQ(appLocalizedString("File"), ZQOCLanguage::lookup(ZQOCLanguage::systemFolder(), "File"));
    // A system language without a table reads English, not the tables' keys.
    ASSERT_TRUE(ZQOCLanguage::systemFolder());
    // Other system languages would give other folders, so the fixed texts are checked just under
    // the C locale.
    if (QLocale::system().name() == QLatin1String("C")) {
        EXPECT_EQ(*ZQOCLanguage::systemFolder(), QStringLiteral("en"));
        // Here key and English text differ, which tells a real table entry from a key that was
        // merely echoed back.
        EXPECT_EQ(appLocalizedString("Toolbar Page"), QStringLiteral("Page"));
    }
    // Without this the number 99 would stay in the shared settings and change the language for
    // later tests.
    store.remove(ZQOCLanguage::kLanguageKey);
    // Numbers 1 to 14 must lead to a strings file in the app's built-in resources; the two
    // neighbours, 0 and 15, have no folder.
    for (int64_t n = 1; n <= 14; ++n)
        EXPECT_TRUE(QFile::exists(":/orlopdf/lang/" + ZQOCLanguage::folderForNumber(n).value() + ".lproj/Localizable.strings")) << n;
    EXPECT_FALSE(ZQOCLanguage::folderForNumber(0));
    EXPECT_FALSE(ZQOCLanguage::folderForNumber(15));
}

TEST_F(ToolboxTest, AlertsAnswerTheButtonCodeOnTheGuiThread)
{
    // Scripted answers are button positions counted from zero, and the returned code is 1000 plus
    // the position: 1 picks Cancel and gives 1001. The script holds one entry, so the next alerts
    // get the first button, 1000.
    prompts->alertAnswers = {1};
    EXPECT_EQ(ZQAlertTool::runModel(ZQAlertTool::Critical, "m", "i", {"OK", "Cancel"}), 1001);
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts.first().style, orlo::AlertRequest::Style::Critical);

    // On the GUI thread the completion runs before the call returns.
    int answered = 0;
    ZQAlertTool::runModel(ZQAlertTool::Warning, "m", "i", {"OK"}, [&](int code) { answered = code; });
    EXPECT_EQ(answered, 1000);

    // From another thread: the call returns first, the alert and completion run on the GUI thread.
    std::atomic<int> fromWorker{0};
    std::atomic<bool> returned{false};
    std::atomic<bool> completionOnGui{false};
    // Read here, on the test's own thread, so that the completion has the GUI thread's id to
    // compare with.
    Qt::HANDLE gui = QThread::currentThreadId();
    std::unique_ptr<QThread> worker(QThread::create([&] {
        ZQAlertTool::runModel(ZQAlertTool::Warning, "m", "i", {"OK", "Cancel"}, [&](int code) {
            // Stored before the code, because the wait below ends once fromWorker is nonzero and
            // the thread check must be settled by then.
            completionOnGui = QThread::currentThreadId() == gui;
            fromWorker = code;
        });
        returned = true;
    }));
    worker->start();
    // The alert and its completion need this thread, so the test waits for the answer first and
    // joins the worker afterwards.
    ASSERT_TRUE(waitUntil([&] { return returned.load() && fromWorker.load() != 0; }, 5000));
    worker->wait();
    EXPECT_EQ(fromWorker.load(), 1000);
    EXPECT_TRUE(completionOnGui.load());

    // The blocking form from a worker waits for the GUI thread's answer.
    std::atomic<int> blocking{0};
    prompts->alertAnswers = {2};
    // Without a completion the call returns the code itself, so it has to hold the worker until
    // the alert is answered. The third button, position 2, gives 1002.
    std::unique_ptr<QThread> waiter(QThread::create([&] { blocking = ZQAlertTool::runModel(0, "m", "i", {"A", "B", "C"}); }));
    waiter->start();
    // Calling wait() first would lock up: the worker would be waiting for the GUI thread's answer
    // and the GUI thread for the worker's end.
    ASSERT_TRUE(waitUntil([&] { return blocking.load() != 0; }, 5000));
    waiter->wait();
    EXPECT_EQ(blocking.load(), 1002);
}

TEST_F(ToolboxTest, DebouncingRunsOnlyTheLastOfABurst)
{
    DebounceManager debounce;
    QStringList ran;
    QElapsedTimer clock;
    clock.start();
    qint64 lastCall = 0;
    qint64 ranAt = 0;
    // The calls come about 100 ms apart, well inside the 0.3 s delay, so a new one arrives while
    // the one before is still pending and replaces it.
    for (const char* name : {"first", "second", "third"}) {
        lastCall = clock.elapsed();
        // The name is copied because the loop variable has moved on by the time the action runs;
        // the list and the times are shared by reference.
        debounce.debounce(0.3, [&, name] {
            ran.append(name);
            ranAt = clock.elapsed();
        });
        // Events are handled during the gap, so an earlier action that had not been dropped would
        // get its chance to run and spoil the list.
        const qint64 until = clock.elapsed() + 100;
        while (clock.elapsed() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_TRUE(waitUntil([&] { return !ran.isEmpty(); }, 2000));
    // The condition cannot come true, so this simply waits 400 ms with events running. That is
    // longer than the delay, so a leftover action would have shown itself by then.
    waitUntil([] { return false; }, 400);
    EXPECT_EQ(ran, QStringList{"third"});
    // Measured from the last call, not the first. The 10 ms of slack below 300 allow for rounding
    // and for a timer that fires slightly early.
    EXPECT_GE(ranAt - lastCall, 290);
}

TEST_F(ToolboxTest, SmallValueTypesAndAppFacts)
{
    // 6 and 4 are the last valid numbers of their types; the next one up, and a negative one, give
    // no value instead of a wrong case.
    EXPECT_EQ(zqPageRangeFromRawValue(6), ZQPageRange::verticalPages);
    EXPECT_FALSE(zqPageRangeFromRawValue(7));
    EXPECT_FALSE(zqPageRangeFromRawValue(-1));
    EXPECT_EQ(zqPageRangeDisplayText(ZQPageRange::oddPages), "Odd Pages Only");
    EXPECT_EQ(zqPDFZoomTypeFromRawValue(4), ZQPDFZoomType::zoomOut);
    EXPECT_FALSE(zqPDFZoomTypeFromRawValue(5));

    // An empty short version counts as missing, so the build number 412 is used. With neither key
    // present the answer is 1.0.0.
    EXPECT_EQ(ZQTools::getAppVersion(QVariantMap{{"CFBundleShortVersionString", ""}, {"CFBundleVersion", "412"}}), "412");
    EXPECT_EQ(ZQTools::getAppVersion(QVariantMap{}), "1.0.0");
    EXPECT_EQ(ZQTools::getAppVersion(QVariantMap{{"CFBundleShortVersionString", "3.2.0"}}), "3.2.0");
    EXPECT_EQ(ZQTools::getAppName(), "OrloPDF");
    EXPECT_EQ(ZQTools::getAPPUserSourceKey(), "Normal");
    const QString subject = ZQTools::supportMailSubject("Report a Bug");
    EXPECT_TRUE(subject.startsWith("OrloPDF - "));
    // The subject is a list of fields separated by semicolons. section counts from 0, so this is
    // the second field, the topic.
    EXPECT_EQ(subject.section(';', 1, 1), "Report a Bug");

    // The setting is a list in order of preference, and the first entry is the answer.
    orlo::SettingsStore::standard().setValue("AppleLanguages", QStringList{"zh-Hant-HK", "en"});
    EXPECT_EQ(ZQTools::getLanguageType(), "zh-Hant-HK");
    orlo::SettingsStore::standard().remove("AppleLanguages");
    // Number 0 leaves the choice to the language tag, which must contain the script: zh-Hant-HK
    // gets the Chinese guide, plain zh-HK the English name. Numbers 3 and 2 decide by themselves,
    // even with en-US beside them.
    EXPECT_EQ(ZQTools::quickStartGuideName(0, "zh-Hant-HK"), "OrloPDF 新手入門指南");
    EXPECT_EQ(ZQTools::quickStartGuideName(0, "zh-HK"), "Quick Start Guide");
    EXPECT_EQ(ZQTools::quickStartGuideName(3, "en-US"), "OrloPDF 新手入門指南");
    EXPECT_EQ(ZQTools::quickStartGuideName(2, "en-US"), "OrloPDF 新用户指南");
}

TEST_F(ToolboxTest, WebPagesAndTheRatingRequest)
{
    QList<QUrl> opened;
    // From here on addresses are collected instead of opened, so the test can count them and read
    // them.
    ZQTools::setURLOpener([&](const QUrl& url) { opened.append(url); });
    ZQTools::openChangePasswordWebsiteWithToken(std::nullopt);
    ZQTools::openAdminDashboardWebsiteWithToken(QString("t&k"));
    ZQTools::openURLWithUrlString(QString("not a url"));
    ZQTools::openURLWithUrlString(std::nullopt);
    // Four calls give two pages: the malformed address and the missing one are dropped without
    // opening anything. The missing token still opens its page, with an empty value.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].toString().endsWith("/account/change-password?token="));
    // Without a file manager that selects files, Show in Folder opens the file's folder.
    ZQTools::viewFileAt(makePdf("shown.pdf"));
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[2], QUrl::fromLocalFile(QString::fromStdString(fixtures.path().string())));
    opened.removeLast();
    // The fully encoded form is needed to see the escape. The ampersand inside the token has to
    // travel as %26, or it would end the token and begin another parameter.
    EXPECT_TRUE(opened[1].toString(QUrl::FullyEncoded).endsWith("/login/choosing-account?token=t%26k&redirect=/dashboard"));

    // The first request is recorded and told once; the page opens every time.
    orlo::SettingsStore::standard().remove(ZQTools::kRateUsKey);
    int told = 0;
    const orlo::ObserverToken token = orlo::NotificationCenter::defaultCenter().addObserver(
        ZQTools::kRateUsNotification, nullptr, [&](const orlo::Notification&) { ++told; });
    opened.clear();
    ZQTools::rateUs();
    ZQTools::rateUs();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(orlo::SettingsStore::standard().value(ZQTools::kRateUsKey).toBool());
    // The opener refers to the local list, so it has to go before the list does.
    ZQTools::setURLOpener({});
}

TEST_F(ToolboxTest, TheDefaultReaderRoleIsTakenAndGivenBack)
{
    // The desktop's handler list, as xdg-mime would keep it.
    QString handler = "org.gnome.Evince.desktop";
    QList<QStringList> runs;
    // Answers as xdg-mime does: a query prints the current handler and a line end, and any other
    // call stores a new one. In a call such as default app.desktop application/pdf, position 1 is
    // the desktop file.
    ZQTools::setToolRunner([&](const QString& program, const QStringList& arguments) {
        runs.append(QStringList{program} + arguments);
        if (arguments.value(0) == "query")
            return ZQTools::ToolRun{0, handler + "\n"};
        handler = arguments.value(1);
        return ZQTools::ToolRun{0, QString()};
    });
    // A handler remembered from an earlier run could otherwise be the one given back.
    orlo::SettingsStore::standard().remove(ZQTools::kEarlierPDFHandlerKey);
    EXPECT_FALSE(ZQTools::isDefaultPDFReader());
    EXPECT_TRUE(ZQTools::setDefaultPDFReader(true));
    EXPECT_TRUE(ZQTools::isDefaultPDFReader());
    EXPECT_TRUE(ZQTools::setDefaultPDFReader(false));
    // Giving the role back restores the program that held it before, so its name must be saved
    // when the role is taken. The line end printed by the query must not end up in that name.
    EXPECT_EQ(handler, "org.gnome.Evince.desktop");
    EXPECT_FALSE(ZQTools::isDefaultPDFReader());
    for (const QStringList& run : runs)
        EXPECT_EQ(run.first(), "xdg-mime");
    ZQTools::setToolRunner({});
}

TEST_F(ToolboxTest, MenuShortHands)
{
    QMenu menu;
    for (int i = 0; i < 3; ++i)
        ZQMenuExtensions::addItem(menu, QString("item %1").arg(i), std::nullopt, {}, nullptr, i);
    // Three items are already there, so this one lands at position 3. An unknown image name leaves
    // the icon empty but still adds the item, and the number 7 is kept in the action's orloTag
    // property.
    QAction* fourth = ZQMenuExtensions::addItem(menu, "fourth", QString("no-such-image-name"), {}, &menu, 7);
    EXPECT_EQ(menu.actions().indexOf(fourth), 3);
    EXPECT_TRUE(fourth->icon().isNull());
    EXPECT_EQ(fourth->property("orloTag").toInt(), 7);
    EXPECT_TRUE(fourth->shortcut().isEmpty());
    QAction* first = ZQMenuExtensions::insertItem(menu, "first", std::nullopt, {}, nullptr, 0, 0);
    EXPECT_EQ(menu.actions().indexOf(first), 0);

    QAction* folder = ZQMenuExtensions::addItemWithSubmenuAndTitle(menu, "Folder");
    ASSERT_TRUE(folder->menu());
    EXPECT_EQ(folder->menu()->title(), "Folder");
    EXPECT_TRUE(folder->menu()->actions().isEmpty());

    // An action runs while its target lives.
    auto target = std::make_unique<QObject>();
    int runs = 0;
    // The action belongs to the menu and outlives the target. Triggering it after the target is
    // gone is still a valid call, but the handler no longer runs, so the count stays at 1.
    QAction* bound = ZQMenuExtensions::addItem(menu, "bound", std::nullopt, [&](QAction*) { ++runs; }, target.get());
    bound->trigger();
    target.reset();
    bound->trigger();
    EXPECT_EQ(runs, 1);

    // Twice as wide as high, so the single 16 by 16 size reported below cannot be the picture's
    // own.
    QPixmap wide(32, 16);
    wide.fill(Qt::red);
    ZQMenuExtensions::setImageAndSize(*bound, QIcon(wide));
    EXPECT_EQ(bound->icon().availableSizes(), QList<QSize>{QSize(16, 16)});
}

TEST_F(ToolboxTest, TheOpenAfterSavingBoxRemembersTheClick)
{
    orlo::SettingsStore::standard().remove(ZQSavePanelAccessoryController::kAutoOpenKey);
    {
        // The inner scope destroys this controller before the second is made, so the choice can
        // reach the second one only by way of the settings.
        ZQSavePanelAccessoryController first;
        EXPECT_FALSE(first.needOpen());
        EXPECT_FALSE(first.openAutomaticButton()->isChecked());
        EXPECT_EQ(first.openAutomaticButton()->text(), "Open the document after saving");
        // click() acts like the user's click and also emits clicked, whereas setChecked would emit
        // toggled alone.
        first.openAutomaticButton()->click();
        EXPECT_TRUE(first.needOpen());
    }
    // The panel was cancelled; the next one starts ticked.
    ZQSavePanelAccessoryController second;
    EXPECT_TRUE(second.needOpen());
    EXPECT_TRUE(second.openAutomaticButton()->isChecked());
    orlo::SettingsStore::standard().remove(ZQSavePanelAccessoryController::kAutoOpenKey);
}

TEST_F(ToolboxTest, SupportMailsAndTheGuideFallBack)
{
    QList<QStringList> runs;
    ZQTools::setToolRunner([&](const QString& program, const QStringList& arguments) {
        runs.append(QStringList{program} + arguments);
        return ZQTools::ToolRun{0, QString()};
    });
    ZQTools::reportBug();
    ZQTools::feekback();
    // Cleared before the checks, so a failed ASSERT cannot leave the runner behind with a
    // reference to this test's list.
    ZQTools::setToolRunner({});
    ASSERT_EQ(runs.size(), 2);
    // Position 0 is the program, then come the option, the subject and the recipient's address.
    EXPECT_EQ(runs[0].value(0), "xdg-email");
    EXPECT_EQ(runs[0].value(1), "--subject");
    EXPECT_EQ(runs[0].value(2).section(';', 1, 1), "Report a Bug");
    EXPECT_EQ(runs[1].value(2).section(';', 1, 1), "Feedback");
    EXPECT_TRUE(runs[0].value(3).contains('@'));

    // This build ships no quick-start guide: the help pages open instead.
    QList<QUrl> opened;
    ZQTools::setURLOpener([&](const QUrl& url) { opened.append(url); });
    ZQTools::openQuickStartStudy();
    ZQTools::setURLOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().path().endsWith("/help"));
}

TEST_F(ToolboxTest, APopoversBackgroundJoinsItWhenItShowsAndFollowsItsSize)
{
    QWidget popover;
    popover.resize(200, 120);
    // The content is made before the background, so the background would end up above it if it
    // were merely added as the newest child.
    auto* content = new QWidget(&popover);
    content->setGeometry(popover.rect());
    EXPECT_FALSE(ZQInterfaceExtensions::popoverBackgroundColor(&popover));
    ZQInterfaceExtensions::setPopoverBackgroundColor(&popover, QColor(10, 20, 30));
    QWidget* background = ZQInterfaceExtensions::popoverBackgroundView(&popover);
    // Asking for the view must return the same object again, as a second one would leave the
    // stored colour and the visible widget apart.
    ASSERT_TRUE(background);
    EXPECT_EQ(ZQInterfaceExtensions::popoverBackgroundView(&popover), background) << "made once";
    EXPECT_EQ(ZQInterfaceExtensions::popoverBackgroundColor(&popover), QColor(10, 20, 30));
    EXPECT_FALSE(background->parentWidget()) << "not placed before the pop-over shows";

    popover.show();
    ASSERT_EQ(background->parentWidget(), &popover);
    // One pixel stays free on every side, so 200 by 120 becomes 198 by 118 starting at 1, 1. After
    // the resize to 300 by 200 it is 298 by 198.
    EXPECT_EQ(background->geometry(), QRect(1, 1, 198, 118));
    // Qt keeps sibling widgets in stacking order in children(), so the entry just before the
    // content lies directly beneath it.
    EXPECT_EQ(popover.children().indexOf(background), popover.children().indexOf(content) - 1) << "below the content";
    popover.resize(300, 200);
    EXPECT_EQ(background->geometry(), QRect(1, 1, 298, 198));
}

TEST_F(ToolboxTest, WindowsCentreOnTheScreenAndTitlesTakeTheirColours)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    ZQInterfaceExtensions::windowCenterDisplay(&window, true, false);
    const QRect area = window.screen()->availableGeometry();
    // Whole-pixel centres of odd and even sizes can differ by one, hence the tolerance. The frame
    // is compared, so a title bar counts as part of the window.
    EXPECT_LE(std::abs(window.frameGeometry().center().x() - area.center().x()), 1);
    EXPECT_LE(std::abs(window.frameGeometry().center().y() - area.center().y()), 1);
    // Moved to a corner first, so the next call has to do real work. It is given a child widget
    // and must find the window through it.
    window.move(area.topLeft());
    auto* inside = new QWidget(&window);
    ZQInterfaceExtensions::viewWindowCenterDisplay(inside, false);
    EXPECT_LE(std::abs(window.frameGeometry().center().x() - area.center().x()), 1);
    // A null window is accepted and ignored.
    ZQInterfaceExtensions::windowCenterDisplay(nullptr, true, true);

    QPushButton button("Title");
    button.setCheckable(true);
    QFont bold = button.font();
    bold.setBold(true);
    ZQInterfaceExtensions::setTitleColor(&button, Qt::red, bold);
    ZQInterfaceExtensions::setAlternateTitleColor(&button, Qt::blue);
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), QColor(Qt::red));
    EXPECT_TRUE(button.font().bold());
    // Changing the state is enough: the colour follows the button on and off without the setters
    // being called again.
    button.setChecked(true);
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), QColor(Qt::blue)) << "the alternate colour while on";
    button.setChecked(false);
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), QColor(Qt::red));

    QButtonGroup segments;
    QPushButton first, second;
    for (QPushButton* segment : {&first, &second})
        segment->setCheckable(true);
    // The numbers 4 and 7 differ from the positions 0 and 1, so an answer of 7 proves that the
    // button's id is returned and not its place. Nothing selected, or no group, gives -1.
    segments.addButton(&first, 4);
    segments.addButton(&second, 7);
    EXPECT_EQ(ZQInterfaceExtensions::selectedTag(&segments), -1);
    second.setChecked(true);
    EXPECT_EQ(ZQInterfaceExtensions::selectedTag(&segments), 7);
    EXPECT_EQ(ZQInterfaceExtensions::selectedTag(nullptr), -1);
}
