#include "ai/AIChatView.h"
#include "ai/AINewConfigController.h"
#include "ai/AITypeItemChooseView.h"
#include "browser/ZQBrowserWindowController.h"
#include "document/TPDFDocument.h"
#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/TPDFOpenDocumentSetups.h"
#include "launch/AppDelegate.h"
#include "launch/ZQLaunchArguments.h"
#include "launch/ZQSingleInstance.h"
#include "document/ZQDocumentPageView.h"
#include "document/ZQMainDocument.h"
#include "document/ZQMainViewController.h"
#include "document/ZQReadingPosition.h"
#include "preferences/ZQPreferenceManager.h"
#include "promotions/ZQAdvertisementInfo.h"
#include "promotions/ZQAdvertisementManager.h"
#include "userfeedback/ZQFunctionGuide.h"
#include "userfeedback/ZQGuideInfo.h"
#include "platform/DocumentController.h"
#include "platform/MenuValidation.h"
#include "platform/SettingsStore.h"
#include "platform/pdf/PDFDocument.h"
#include "shell/ZQBrowserWindowList.h"
#include "shell/ZQDocumentController.h"
#include "shell/ZQLaunchIdle.h"
#include "tabs/HBBrowser.h"
#include "tabstrip/HBTabStripController.h"
#include "tabstrip/HBTabStripView.h"
#include "tabstrip/HBTabView.h"
#include "tools/ZQTools.h"
#include "view/TPDFPageLayer.h"
#include "support/FixtureFolder.h"
#include "support/QuietPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLocalServer>
#include <QSemaphore>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

using orlo::test::FixtureFolder;

namespace {

orlo::SettingsStore& store()
{
    return orlo::SettingsStore::standard();
}

QString qs(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Runs the event loop until `done` or `ms` have passed.
void waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void waitFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

TEST(FirstWindowSizeTest, CoversTwoThirdsOfTheScreenAtTheSameAspect)
{
    struct Case {
        std::optional<QSizeF> visible;
        QSizeF expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {QSizeF(1440, 900), QSizeF(1180.8, 738)},
        {QSizeF(1280, 720), QSizeF(1280, 720)},  // too small to scale: the whole visible area
        {QSizeF(2560, 1415), QSizeF(1974.1, 1233.8)},
        {QSizeF(3840, 1000), QSizeF(1600, 1000)},  // the height limits
        {QSizeF(1536, 960), QSizeF(1280, 800)},
        {std::nullopt, QSizeF(1280, 800)},
        {QSizeF(0, 0), QSizeF(1280, 800)},
        {QSizeF(inf, 900), QSizeF(1280, 800)},
    };
    for (const Case& c : cases) {
        const QSizeF size = AppDelegate::firstWindowSize(c.visible);
        EXPECT_NEAR(size.width(), c.expected.width(), 0.1) << (c.visible ? c.visible->width() : -1);
        EXPECT_NEAR(size.height(), c.expected.height(), 0.1) << (c.visible ? c.visible->height() : -1);
    }
}

TEST(WindowFrameTextTest, ReadsWhatItWritesAndRefusesTheRest)
{
    const QRectF frame(12.5, -40, 1180.8, 738);
    EXPECT_EQ(ZQBrowserWindowController::rectFromString(ZQBrowserWindowController::stringFromRect(frame)), frame);
    EXPECT_EQ(ZQBrowserWindowController::rectFromString("{{1, 2}, {3, 4}}"), QRectF(1, 2, 3, 4));
    for (const QString& bad : {QString(), QStringLiteral("garbage"), QStringLiteral("{{1, 2}, {3}}"),
                               QStringLiteral("{{a, 2}, {3, 4}}"), QStringLiteral("{{1, 2}, {3, 4}} trailing")})
        EXPECT_FALSE(ZQBrowserWindowController::rectFromString(bad)) << bad.toStdString();

    EXPECT_TRUE(ZQBrowserWindowController::isUsableFrame(frame));
    EXPECT_FALSE(ZQBrowserWindowController::isUsableFrame(QRectF(0, 0, 0, 500)));
    EXPECT_FALSE(ZQBrowserWindowController::isUsableFrame(QRectF(0, 0, std::nan(""), 500)));
}

TEST(WindowFrameTextTest, TheLastFrameIsKeptOnTheScreen)
{
    const QRectF screen(0, 0, 1280, 800);
    struct Case {
        const char* stored;
        std::optional<QRectF> visible;
        std::optional<QRectF> expected;
    };
    const Case cases[] = {
        {"{{100, 50}, {900, 600}}", screen, QRectF(100, 50, 900, 600)},     // on the screen: as stored
        {"{{100, 50}, {900, 600}}", std::nullopt, QRectF(100, 50, 900, 600)}, // no screen: as stored
        {"{{-3000, 50}, {900, 600}}", screen, QRectF(0, 50, 900, 600)},     // off to the left
        {"{{700, 500}, {900, 600}}", screen, QRectF(380, 200, 900, 600)},   // past the right and bottom
        {"{{10, 10}, {2000, 1000}}", screen, QRectF(0, 0, 1280, 800)},      // larger than the screen
        {"{{10, 10}, {0, 600}}", screen, std::nullopt},
        {"Show", screen, std::nullopt},
        {"", screen, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZQBrowserWindowController::lastCloseFrame(QString::fromLatin1(c.stored), c.visible), c.expected)
            << c.stored;
}

TEST(WindowFrameTest, AMovedWindowIsRecordedAndTheNextFirstWindowTakesItsFrame)
{
    store().setValue(AppDelegate::kFrameSizedKey, QStringLiteral("Show"));
    store().remove(ZQBrowserWindowController::kLastCloseFrameKey);
    ZQBrowserWindowList::shared().setNewWindowMaker([] { return ZQBrowserWindowController::makeWindow(); });
    AppDelegate delegate;
    std::shared_ptr<ZQBrowserWindowController> first = delegate.createMainBrowserWindow();
    ASSERT_TRUE(first);
    QWidget* window = first->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Recorded once it stays put, without the window closing.
    window->setGeometry(40, 30, 640, 420);
    const QString expected = ZQBrowserWindowController::stringFromRect(QRectF(40, 30, 640, 420));
    waitUntil([&] { return store().value(ZQBrowserWindowController::kLastCloseFrameKey).toString() == expected; }, 5000);
    EXPECT_EQ(store().value(ZQBrowserWindowController::kLastCloseFrameKey).toString(), expected);
    first->close();
    first.reset();

    std::shared_ptr<ZQBrowserWindowController> second = delegate.createMainBrowserWindow();
    EXPECT_EQ(second->window()->geometry(), QRect(40, 30, 640, 420));
    second->close();
    store().remove(ZQBrowserWindowController::kLastCloseFrameKey);
    store().remove(AppDelegate::kFrameSizedKey);
}

TEST(SettingsMigrationTest, CopiesTheEarlierEditionOnceWithoutPlatformKeys)
{
    QTemporaryDir dir;
    const QString suite = dir.filePath("earlier.conf");
    {
        QSettings earlier(suite, QSettings::IniFormat);
        earlier.setValue("ZQMemberIsLogin", true);
        earlier.setValue("AppleLanguages", QStringList{"de"});
        earlier.setValue("NSWindowFrame", "x");
    }
    store().remove(AppDelegate::kMigrationKey);
    store().remove("ZQMemberIsLogin");
    store().remove("AppleLanguages");

    AppDelegate::migrateSettings(suite);
    EXPECT_EQ(store().value(AppDelegate::kMigrationKey).toString(), "done");
    EXPECT_TRUE(store().value("ZQMemberIsLogin").toBool());
    EXPECT_FALSE(store().contains("AppleLanguages"));
    EXPECT_FALSE(store().contains("NSWindowFrame"));

    // A second run copies nothing, even when the earlier edition changed since.
    store().remove("ZQMemberIsLogin");
    AppDelegate::migrateSettings(suite);
    EXPECT_FALSE(store().contains("ZQMemberIsLogin"));
}

TEST(SettingsMigrationTest, MissingSuiteStillSetsTheMarker)
{
    store().remove(AppDelegate::kMigrationKey);
    AppDelegate::migrateSettings(QDir::temp().filePath("orlo-no-such-suite.conf"));
    EXPECT_EQ(store().value(AppDelegate::kMigrationKey).toString(), "done");
}

TEST(AIToolsHooksTest, TheFirstAIWindowFollowsTheRemoteSwitchOpensTheGuideAndSavesMarkTheirGuide)
{
    ZQAdvertisementManager& promotions = ZQAdvertisementManager::manager();
    const std::shared_ptr<ZQAdvertisementInfo> kept = promotions.info;
    AppDelegate::installAIToolsHooks();
    using Switch = std::optional<std::optional<QString>>;  // none: no remote record at all
    struct Case {
        const char* name;
        Switch value;
        bool shown;
    };
    const Case cases[] = {
        {"no record", std::nullopt, false}, {"no value", std::optional<QString>(), false},
        {"0", QStringLiteral("0"), false},  {"true", QStringLiteral("true"), false},
        {"empty", QString(), false},        {"1", QStringLiteral("1"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto info = std::make_shared<ZQAdvertisementInfo>();
        if (c.value)
            info->remoteControl = ZQAdvertisementRemoteControl{std::nullopt, *c.value};
        promotions.info = info;
        EXPECT_EQ(aiDeepThinkAvailable(), c.shown);
    }
    // The AI tools window opened before any document's AI pane: DeepThink in its row, and its
    // header's entry opens the function guide.
    AINewConfigWindowController* window = AINewConfigWindowController::currentWC();
    window->showAITypeChooseView(AIConfigType::none);
    EXPECT_TRUE(window->typeItemView()->buttonFor(AIConfigType::deepThink)->isVisibleTo(window));
    QPushButton* guide = window->headerView()->guideButton();
    ASSERT_TRUE(guide->isVisibleTo(window));
    const QString multiKey = ZQGuideInfo::functionGuideKey(int64_t(ZQGuideInfoType::multiAIGuide));
    orlo::SettingsStore::standard().remove(multiKey);
    guide->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ZQFunctionGuideWindowController::availableShow(int64_t(ZQGuideInfoType::multiAIGuide)));
    ZQFunctionGuideWindowController::showAIToolsGuide().close();
    window->close();

    // A saved answer marks the saving guide as shown; a failed save does not.
    const QString saveKey = ZQGuideInfo::functionGuideKey(int64_t(ZQGuideInfoType::aiResultSave));
    orlo::SettingsStore::standard().remove(saveKey);
    AIChatInfoModel answer;
    answer.aiConfigType = AIConfigType::rewrite;
    answer.infoType = AIChatInfoType::aiAnswer;
    answer.chatInfoState = AIChatInfoState::finished;
    answer.chatResult = "Saved.";
    ZQTools::setURLOpener([](const QUrl&) {});
    QTemporaryDir folder;
    ASSERT_FALSE(AIChatView::saveText(answer, folder.filePath("missing/answer.txt")));
    EXPECT_TRUE(ZQFunctionGuideWindowController::availableShow(int64_t(ZQGuideInfoType::aiResultSave)));
    ASSERT_TRUE(AIChatView::saveText(answer, folder.filePath("answer.txt")));
    EXPECT_FALSE(ZQFunctionGuideWindowController::availableShow(int64_t(ZQGuideInfoType::aiResultSave)));
    ZQTools::setURLOpener({});

    orlo::SettingsStore::standard().remove(saveKey);
    orlo::SettingsStore::standard().remove(multiKey);
    promotions.info = kept;
    setAIDeepThinkSwitch(nullptr);
    AINewConfigController::setFunctionGuideOpener(nullptr);
    AIChatView::setResultSavedHook(nullptr);
}

TEST(LaunchArgumentsTest, SplitsFilesFromSchemeURLs)
{
    const ZQLaunchArguments parsed = ZQLaunchArguments::parse(
        {"-platform", "/tmp/a.pdf", "relative.pdf", "file:///tmp/b%20c.pdf", "https://example.org/x.pdf",
         "dav.orlopdf://login?token=secret&platform=x", ""});
    EXPECT_EQ(parsed.files, (QStringList{"/tmp/a.pdf", "relative.pdf", "/tmp/b c.pdf"}));
    EXPECT_EQ(parsed.schemeURLs, (QStringList{"dav.orlopdf://login?token=secret&platform=x"}));
}

TEST(LaunchArgumentsTest, SignInRedirectStaysClosed)
{
    for (const QString& url : {QStringLiteral("dav.orlopdf://login?token=abc&platform=google"),
                               QStringLiteral("dav.orlopdf://login?state=1&token=abc&platform=apple"),
                               QStringLiteral("other://login?token=abc&platform=google")})
        EXPECT_FALSE(handleSignInRedirect(url)) << url.toStdString();
}

TEST(SingleInstanceMessageTest, KeepsOnlyAbsolutePathsOfExistingFiles)
{
    FixtureFolder folder;
    const QString pdf = qs(folder.makePdf("a.pdf"));
    QByteArray message = ZQSingleInstance::encode({pdf});
    message += "relative.pdf\n/no/such/file.pdf\n" + QFile::encodeName(qs(folder.path())) + "\n";
    EXPECT_EQ(ZQSingleInstance::decode(message), QStringList{pdf});

    const QByteArray huge(ZQSingleInstance::kMaxMessageSize + 1, 'a');
    EXPECT_TRUE(ZQSingleInstance::decode(huge).isEmpty());
}

TEST(SingleInstanceTest, ALaterStartHandsItsFilesToTheRunningOneAndWaitsForItsWord)
{
    FixtureFolder folder;
    const QString pdf = qs(folder.makePdf("a.pdf"));
    const QString key = QStringLiteral("orlo-test-%1").arg(QCoreApplication::applicationPid());
    ZQSingleInstance running(key);
    ZQSingleInstance later(key);
    EXPECT_TRUE(running.serverName().startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)))
        << "in the user's runtime folder: " << running.serverName().toStdString();
    EXPECT_FALSE(later.forwardToRunningInstance({pdf}, 200));  // nobody listens yet

    // A later start is another process; here it sends from its own thread.
    const auto forwardFromAnotherThread = [&](int timeoutMs, bool& forwarded, std::atomic<bool>& done) {
        return std::thread([&, timeoutMs] {
            forwarded = later.forwardToRunningInstance({pdf}, timeoutMs);
            done = true;
        });
    };
    {
        // A copy that holds the socket but never answers (its display gone) does not keep the
        // start: after the timeout it starts as the app itself.
        QLocalServer silent;
        ASSERT_TRUE(silent.listen(running.serverName()));
        bool forwarded = true;
        std::atomic<bool> done = false;
        QElapsedTimer timer;
        timer.start();
        std::thread sender = forwardFromAnotherThread(1000, forwarded, done);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        sender.join();
        EXPECT_FALSE(forwarded);
        EXPECT_GE(timer.elapsed(), 900);
        EXPECT_LT(timer.elapsed(), 3000);
    }

    // The running app answers before it opens the files: an open that keeps it longer than the
    // later start waits (a large file on a loaded machine) still ends that start.
    QStringList received;
    ASSERT_TRUE(running.listen([&](const QStringList& paths) {
        received = paths;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    }));
    bool forwarded = false;
    std::atomic<bool> done = false;
    std::thread sender = forwardFromAnotherThread(1000, forwarded, done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    sender.join();
    EXPECT_TRUE(forwarded) << "acknowledged";
    EXPECT_EQ(received, QStringList{pdf});
}

namespace {

// A page view made inside a tab that is laid out only later, as the app does.
ZQDocumentPageView& pageViewInTab(QWidget& tab, const std::shared_ptr<TPDFDocument>& document)
{
    auto* layout = new QVBoxLayout(&tab);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new ZQDocumentPageView(document);
    layout->addWidget(view);
    return *view;
}

}  // namespace

// What the load puts beside the pages (the left pane) is laid out within the binding, while the
// first tiles are held back: the page view has its final size before its first page is drawn.
TEST(DocumentPageViewTest, ThePanesTheLoadAddsAreLaidOutBeforeTheFirstPageIsDrawn)
{
    FixtureFolder folder;
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(qs(folder.makePdf("two.pdf", 2)));
    QWidget tab;
    auto* layout = new QHBoxLayout(&tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* view = new ZQDocumentPageView(document);
    layout->addWidget(view);
    QObject::connect(view, &ZQDocumentPageView::documentDidLoad, view, [&] {
        auto* pane = new QWidget;
        pane->setFixedWidth(150);
        layout->insertWidget(0, pane);
        pane->show();
    });
    tab.resize(600, 400);
    int widthAtFirstPage = -1;
    QObject::connect(view, &ZQDocumentPageView::firstPageDrawn, view, [&] { widthAtFirstPage = view->width(); });
    tab.show();
    EXPECT_EQ(view->width(), 450) << "laid out a turn later, after the first tiles were asked for";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    QElapsedTimer waited;
    waited.start();
    while (widthAtFirstPage < 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(widthAtFirstPage, 450);
}

// The first page is reported once every page in view is drawn: what waits for the report (the
// launch's home tab) would otherwise hold the GUI thread while the pages below it still draw.
TEST(DocumentPageViewTest, TheFirstPageIsReportedWhenEveryPageInViewIsDrawn)
{
    FixtureFolder folder;
    // Small pages, several in view, each with enough to draw that one drawing thread takes them
    // one after another.
    std::string content = "%%MediaBox 0 0 300 200\n";
    for (int i = 0; i < 4000; ++i)
        content += std::to_string(i % 290) + " " + std::to_string(i % 190) + " 6 6 re f\n";
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(
        qs(folder.makePdfFromPages("small.pdf", std::vector<std::string>(6, content))));
    QThreadPool& pool = TPDFPageLayer::renderPool();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    QWidget tab;
    ZQDocumentPageView& view = pageViewInTab(tab, document);
    int reported = 0;
    bool drawingAtReport = true;
    QObject::connect(&view, &ZQDocumentPageView::firstPageDrawn, [&] {
        ++reported;
        drawingAtReport = view.isDrawingPageContent();
    });
    tab.resize(400, 900);
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    QElapsedTimer waited;
    waited.start();
    while (reported == 0 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    pool.setMaxThreadCount(threads);
    EXPECT_EQ(reported, 1);
    EXPECT_FALSE(drawingAtReport) << "reported while pages in view were still being drawn";
}

TEST(DocumentPageViewTest, WheelZoomsAndFirstPageIsReportedOnce)
{
    FixtureFolder folder;
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(qs(folder.makePdf("three.pdf", 3)));
    QWidget tab;
    ZQDocumentPageView& view = pageViewInTab(tab, document);
    int reported = 0;
    QObject::connect(&view, &ZQDocumentPageView::firstPageDrawn, [&] { ++reported; });
    tab.resize(500, 400);
    tab.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    EXPECT_EQ(view.pageCount(), 3);
    EXPECT_TRUE(view.autoScales());
    // The pages fit the width the tab gives the view, not the width it had when it was made.
    const double pageWidth = document->pageAtIndex(0)->boundsForBox(kTPDFDisplayBoxMediaBox).width();
    EXPECT_GT(view.scaleFactor() * pageWidth, 0.8 * view.width());
    EXPECT_LE(view.scaleFactor() * pageWidth, view.width());
    for (int i = 0; i < 250 && reported == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(reported, 1);

    // The zoom keys are the window's menu bar's (MainMenuTest); the wheel is the view's own.
    view.setScaleFactor(1.0);
    QWidget* target = view.pdfScrollView();
    ASSERT_TRUE(target);
    // Ctrl+wheel zooms the view around the pointer.
    QWidget* viewport = view.pdfScrollView()->viewport();
    const QPointF at(100, 100);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
    waitFor(600);
    EXPECT_GT(view.scaleFactor(), 1.0);
    view.setScaleFactor(1.0);
    waitFor(100);
    // More pages drawn later are no second report.
    view.goToPageIndex(2, false);
    waitFor(300);
    EXPECT_EQ(reported, 1);
}

namespace {

// Two tabs of three pages each that switch as the window's stack does: the tab left is hidden,
// the other shown. Each document has its platform copy from the start, as a file the app opens
// does, so that its pages are drawn on the drawing threads. Not shown yet.
struct TwoTabs {
    FixtureFolder folder;
    QStackedWidget tabs;
    ZQDocumentPageView* first = add("first.pdf");
    ZQDocumentPageView* second = add("second.pdf");

    TwoTabs() { tabs.resize(500, 400); }
    ZQDocumentPageView* add(const char* name)
    {
        const QString path = qs(folder.makePdf(name, 3));
        const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(path);
        document->setPdfDocument(orlo::PDFDocument::open(path));
        auto* view = new ZQDocumentPageView(document);
        tabs.addWidget(view);
        return view;
    }
};

}  // namespace

TEST(DocumentPageViewTest, AHiddenTabGivesBackItsTilesAndDrawsThemWhenShownAgain)
{
    TwoTabs two;
    QStackedWidget& tabs = two.tabs;
    ZQDocumentPageView* const first = two.first;
    ZQDocumentPageView* const second = two.second;
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    waitUntil([&] { return first->drawnTileCount() > 0; }, 5000);
    ASSERT_GT(first->drawnTileCount(), 0u);
    const int page = 1;
    first->goToPageIndex(page, false);
    waitFor(200);
    // The text of its three pages read: each page keeps a text page.
    for (uint64_t i = 0; i < 3; ++i)
        ASSERT_TRUE(first->document()->pageAtIndex(i)->withTextPage([](auto&) {}));
    const int64_t keptText = TPDFPage::keptTextPageCount();
    const std::shared_ptr<TPDFPage> pageObject = first->document()->pageAtIndex(0);

    tabs.setCurrentWidget(second);
    waitUntil([&] { return second->drawnTileCount() > 0; }, 5000);
    EXPECT_GT(second->drawnTileCount(), 0u);
    waitFor(200);
    EXPECT_EQ(first->drawnTileCount(), 0u) << "tiles of a hidden tab, in the view and in the shared cache";
    EXPECT_EQ(TPDFPage::keptTextPageCount(), keptText - 3) << "text pages of a hidden tab";
    EXPECT_EQ(first->document()->pageAtIndex(0), pageObject) << "the page objects stay";
    // Zoomed or moved while behind (as a tab opened behind is, when its reading position and
    // zoom come back), it draws nothing nobody sees.
    first->setScaleFactor(first->scaleFactor() * 1.25);
    first->goToPageIndex(2, false);
    first->goToPageIndex(page, false);
    waitFor(300);
    EXPECT_EQ(first->drawnTileCount(), 0u) << "tiles of a hidden tab zoomed and moved";

    tabs.setCurrentWidget(first);
    waitUntil([&] { return first->drawnTileCount() > 0; }, 5000);
    EXPECT_GT(first->drawnTileCount(), 0u) << "drawn again when shown";
    EXPECT_EQ(first->currentPageIndex(), page) << "the view itself is kept";
    waitFor(200);
    EXPECT_EQ(second->drawnTileCount(), 0u);
}

// A tile that finishes drawing just before its tab goes behind another reaches the GUI thread
// after the tab gave its tiles back: it is not kept for a tab nobody sees (ten files opened at
// once each held their first screen so).
TEST(DocumentPageViewTest, ATileDrawnJustBeforeItsTabWentBehindIsNotKept)
{
    TwoTabs two;
    QStackedWidget& tabs = two.tabs;
    ZQDocumentPageView* const first = two.first;
    ZQDocumentPageView* const second = two.second;
    // The drawing threads are held, so the first tab's tiles wait for them: it is still drawing
    // when it is looked at.
    QThreadPool& pool = TPDFPageLayer::renderPool();
    const int threads = pool.maxThreadCount();
    pool.setMaxThreadCount(1);
    QSemaphore held;
    pool.start([&held] { held.acquire(); });
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    waitUntil([&] { return first->isDrawingPageContent(); }, 5000);
    const bool drawing = first->isDrawingPageContent();
    // The tiles are drawn to their end while the GUI thread is busy; only then is the tab left.
    held.release();
    pool.waitForDone();
    pool.setMaxThreadCount(threads);
    ASSERT_TRUE(drawing);
    tabs.setCurrentWidget(second);
    waitUntil([&] { return second->drawnTileCount() > 0; }, 5000);
    waitFor(200);
    EXPECT_EQ(first->drawnTileCount(), 0u) << "tiles of a tab left while they were on their way";
    tabs.setCurrentWidget(first);
    waitUntil([&] { return first->drawnTileCount() > 0; }, 5000);
    EXPECT_GT(first->drawnTileCount(), 0u) << "drawn again when shown";
}

namespace {

// The size of every document page view at each of its paints, and of its children's.
class PageViewPaints : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            for (QObject* at = watched; at; at = at->parent())
                if (auto* view = qobject_cast<ZQDocumentPageView*>(at)) {
                    sizes.append(view->size());
                    break;
                }
        return false;
    }
    QList<QSize> sizes;
};

}  // namespace

// A launch with a file, as main() runs it: the window comes up once, and its page view is not
// painted at the whole tab's size before the toolbar and the left pane are laid out around it.
TEST(LaunchWindowTest, ALaunchWithAFileFirstPaintsItsPageViewAtTheSizeItKeeps)
{
    FixtureFolder folder;
    const QString file = qs(folder.makePdf("launched.pdf", 3));
    store().remove(AppDelegate::kLastOpenFilepathsKey);
    PageViewPaints paints;
    qApp->installEventFilter(&paints);
    ZQLaunchIdle::hold();
    AppDelegate delegate;
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    delegate.applicationOpenFiles({file});
    const auto window = std::dynamic_pointer_cast<ZQBrowserWindowController>(ZQBrowserWindowList::shared().mainWindowController());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->window()->isVisible()) << "shown in the turn the file came";
    ZQDocumentController& documents = *ZQDocumentController::shared();
    const auto pageView = [&]() -> ZQDocumentPageView* {
        const auto tab = documents.documents().size() == 1
                             ? std::dynamic_pointer_cast<ZQMainDocument>(documents.documents().front()) : nullptr;
        const auto controller = tab ? tab->mainViewControllerObject() : nullptr;
        return controller ? qobject_cast<ZQDocumentPageView*>(controller->listView()) : nullptr;
    };
    // The first page drawn ends the launch's hold; the layout a turn after it is the settled one.
    waitUntil([&] { return pageView() && !ZQLaunchIdle::isHeld() && !paints.sizes.isEmpty(); }, 20000);
    waitFor(300);
    qApp->removeEventFilter(&paints);
    ZQDocumentPageView* view = pageView();
    ASSERT_TRUE(view);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window->window()));
    ASSERT_FALSE(paints.sizes.isEmpty());
    const auto text = [](QSize size) { return std::to_string(size.width()) + "x" + std::to_string(size.height()); };
    EXPECT_EQ(text(paints.sizes.front()), text(view->size())) << "at the first paint";
    const auto other = std::find_if(paints.sizes.begin(), paints.sizes.end(), [&](QSize size) { return size != view->size(); });
    EXPECT_TRUE(other == paints.sizes.end()) << "painted at " << text(*other) << " on the way";

    delegate.terminate();
    waitUntil([&] { return documents.documents().isEmpty(); }, 20000);
    HBBrowser::setApplicationExitHandler({});
    ZQBrowserWindowList::shared().setNewWindowMaker({});
    store().remove(AppDelegate::kLastOpenFilepathsKey);
}

TEST(QuitRecordTest, RemembersOnlyDocumentsWithFiles)
{
    AppDelegate delegate;
    ASSERT_EQ(ZQDocumentController::shared()->documents().size(), 0);
    store().setValue(AppDelegate::kLastOpenFilepathsKey, QStringList{"/old.pdf"});
    delegate.applicationWillTerminate();
    // No documents: the record is removed, not set to an empty list.
    EXPECT_FALSE(store().contains(AppDelegate::kLastOpenFilepathsKey));
}

namespace {

// The tab view at a place of the window's tab strip model.
HBTabView* tabAt(HBBrowserWindowController& controller, int index)
{
    for (int i = 0; i < controller.browser()->tabCount(); ++i)
        if (HBTabView* view = controller.tabStripController()->viewAtIndex(i);
            view && controller.tabStripController()->modelIndexForTabView(view) == index)
            return view;
    return nullptr;
}

// Three one-page files a, b and c opened at a launch, in the window the launch made beside its
// home tab. The app's handlers and the quit's record are cleared when it goes.
struct ThreeFilesLaunched {
    FixtureFolder folder;
    QString a, b, c;
    AppDelegate delegate;
    std::shared_ptr<ZQBrowserWindowController> window;

    void open()
    {
        a = qs(folder.makePdf("a.pdf", 1));
        b = qs(folder.makePdf("b.pdf", 1));
        c = qs(folder.makePdf("c.pdf", 1));
        store().remove(AppDelegate::kLastOpenFilepathsKey);
        delegate.applicationWillFinishLaunching();
        delegate.applicationOpenFiles({a, b, c});
        waitUntil([&] { return documents().documents().size() == 3; }, 20000);
        ASSERT_EQ(documents().documents().size(), 3);
        window = std::dynamic_pointer_cast<ZQBrowserWindowController>(ZQBrowserWindowList::shared().mainWindowController());
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));
        ASSERT_EQ(window->browser()->tabCount(), 4) << "the home tab and the three files";
    }
    static ZQDocumentController& documents() { return *ZQDocumentController::shared(); }
    ~ThreeFilesLaunched()
    {
        HBBrowser::setApplicationExitHandler({});
        ZQBrowserWindowList::shared().setNewWindowMaker({});
        store().remove(AppDelegate::kLastOpenFilepathsKey);
    }
};

}  // namespace

TEST(QuitRecordTest, AQuitWithTwoWindowsKeepsEveryWindowsTabsInTheirOrder)
{
    ThreeFilesLaunched launched;
    ASSERT_NO_FATAL_FAILURE(launched.open());
    ZQBrowserWindowController& first = *launched.window;

    // Move Tab to New Window with b's tab: the first window keeps a and c.
    HBTabView* tabOfB = tabAt(first, 2);
    ASSERT_TRUE(tabOfB);
    HBBrowserWindowController* moved = first.moveTabToNewWindow(tabOfB);
    ASSERT_TRUE(moved);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(moved->window()));
    ASSERT_EQ(first.browser()->tabCount(), 3);
    const auto movedDocument = std::dynamic_pointer_cast<ZQMainDocument>(moved->browser()->tabContentsAtIndex(0));
    ASSERT_TRUE(movedDocument);
    ASSERT_EQ(movedDocument->fileURL(), launched.b);

    ZQDocumentController& documents = ThreeFilesLaunched::documents();
    launched.delegate.terminate();
    waitUntil([&] { return documents.documents().isEmpty(); }, 20000);
    EXPECT_TRUE(documents.documents().isEmpty()) << "the quit closed both windows";
    // Written once when the quit began, not again by the last window to close: the first
    // window's tabs, then the moved one's.
    EXPECT_EQ(store().value(AppDelegate::kLastOpenFilepathsKey).toStringList(),
              (QStringList{launched.a, launched.c, launched.b}));
}

// A quit asks about the unsaved tab before it closes any other, in its window or another one:
// Cancel leaves every tab open.
TEST(QuitRecordTest, ACancelledQuitKeepsEveryTab)
{
    // Records how many documents were open when the question came, and cancels.
    struct CountingPrompts : orlo::test::QuietPrompts {
        std::vector<qsizetype> openAtQuestion;
        void askToSave(const orlo::Document& document, std::function<void(orlo::SaveChoice)> answer) override
        {
            openAtQuestion.push_back(ThreeFilesLaunched::documents().documents().size());
            QuietPrompts::askToSave(document, std::move(answer));
        }
    };
    for (const bool ownWindow : {false, true}) {
        SCOPED_TRACE(ownWindow ? "the unsaved tab in a window of its own" : "one window");
        const auto prompts = std::make_shared<CountingPrompts>();
        orlo::DocumentController::shared().setPrompts(prompts);
        ThreeFilesLaunched launched;
        ASSERT_NO_FATAL_FAILURE(launched.open());
        ZQDocumentController& documents = ThreeFilesLaunched::documents();
        const auto unsaved = std::dynamic_pointer_cast<ZQMainDocument>(documents.documentForURL(launched.b));
        ASSERT_TRUE(unsaved);
        // A tab counts edits once its document is read.
        waitUntil([&] { return unsaved->mainViewControllerObject() && unsaved->mainViewControllerObject()->document(); },
                  20000);
        unsaved->updateChangeCount(orlo::Document::ChangeDone);
        ASSERT_TRUE(unsaved->isDocumentEdited());
        std::vector<HBBrowserWindowController*> windows{launched.window.get()};
        if (ownWindow) {
            HBBrowserWindowController* moved = launched.window->moveTabToNewWindow(tabAt(*launched.window, 2));
            ASSERT_TRUE(moved);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(moved->window()));
            windows.push_back(moved);
        }
        const auto tabCounts = [&] {
            std::vector<int> counts;
            for (HBBrowserWindowController* window : windows)
                counts.push_back(ZQBrowserWindowList::isVisible(*window) ? window->browser()->tabCount() : 0);
            return counts;
        };
        const std::vector<int> before = tabCounts();

        launched.delegate.terminate();
        waitUntil([&] { return !prompts->openAtQuestion.empty(); }, 20000);
        // The quit's next look at the windows comes a tenth of a second later.
        waitFor(500);
        EXPECT_EQ(prompts->openAtQuestion, std::vector<qsizetype>{3}) << "asked once, before any tab closed";
        ASSERT_EQ(documents.documents().size(), 3);
        EXPECT_EQ(tabCounts(), before);

        unsaved->updateChangeCount(orlo::Document::ChangeCleared);
        launched.delegate.terminate();
        waitUntil([&] { return documents.documents().isEmpty(); }, 20000);
        EXPECT_TRUE(documents.documents().isEmpty()) << "a quit with nothing unsaved closes everything";
        EXPECT_EQ(prompts->openAtQuestion.size(), 1u);
        orlo::DocumentController::shared().setPrompts(nullptr);
    }
}

// A window that closes hides first and goes once its tabs have closed, on a busy machine seconds
// later: a file opened meanwhile goes to a window the user sees, not into the one going away.
TEST(QuitRecordTest, AFileOpenedWhileAWindowClosesGetsAWindowOfItsOwn)
{
    FixtureFolder folder;
    const QString a = qs(folder.makePdf("a.pdf", 1));
    const QString b = qs(folder.makePdf("b.pdf", 1));
    store().remove(AppDelegate::kLastOpenFilepathsKey);
    AppDelegate delegate;
    delegate.applicationWillFinishLaunching();
    delegate.applicationOpenFiles({a});
    ZQDocumentController& documents = *ZQDocumentController::shared();
    waitUntil([&] { return documents.documents().size() == 1; }, 20000);
    const auto closing = std::dynamic_pointer_cast<ZQBrowserWindowController>(ZQBrowserWindowList::shared().mainWindowController());
    ASSERT_TRUE(closing);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(closing->window()));
    // The window's close: its tabs close (none asks anything), it hides, and it goes at a later
    // turn of the loop. The file comes before that turn.
    closing->browser()->windowDidBeginToClose();
    ASSERT_FALSE(closing->window()->isVisible());
    delegate.applicationOpenFiles({b});
    waitUntil([&] { return documents.documentForURL(b) && documents.documents().size() == 1; }, 20000);
    ASSERT_TRUE(documents.documentForURL(b));
    const auto shown = std::dynamic_pointer_cast<ZQBrowserWindowController>(ZQBrowserWindowList::shared().mainWindowController());
    ASSERT_TRUE(shown);
    EXPECT_NE(shown, closing);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(shown->window()));
    const auto opened = std::dynamic_pointer_cast<ZQMainDocument>(shown->browser()->activeTabContents());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->fileURL(), b);

    delegate.terminate();
    waitUntil([&] { return documents.documents().isEmpty(); }, 20000);
    HBBrowser::setApplicationExitHandler({});
    ZQBrowserWindowList::shared().setNewWindowMaker({});
    store().remove(AppDelegate::kLastOpenFilepathsKey);
}

// Merge All Windows gathers every tab into the window it is chosen in, after its active tab. A
// window made by Move Tab to New Window has no home tab: merged into, it takes one in place of the
// home tab of the window that closes. The session recorded for the next start's Restore Previous
// Session lists the files as the merge left them.
TEST(QuitRecordTest, MergeAllWindowsGathersEveryTabIntoTheChosenWindow)
{
    for (const bool intoMovedWindow : {false, true}) {
        SCOPED_TRACE(intoMovedWindow ? "into the moved tabs' window" : "into the main window");
        ThreeFilesLaunched launched;
        ASSERT_NO_FATAL_FAILURE(launched.open());
        AppDelegate& delegate = launched.delegate;
        ZQDocumentController& documents = ThreeFilesLaunched::documents();
        const std::shared_ptr<ZQBrowserWindowController>& first = launched.window;
        QAction merge;
        orlo::MenuValidation::setItem(merge, QStringLiteral("menuItemAction_mergeAllWindow:"), 0);
        EXPECT_FALSE(delegate.validateMenuItem(merge)) << "one window: nothing to merge";

        // b and c go to a window of their own: two tabs there, a alone with the home tab here.
        auto* other = dynamic_cast<ZQBrowserWindowController*>(first->moveTabToNewWindow(tabAt(*first, 2)));
        ASSERT_TRUE(other);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(other->window()));
        waitUntil([&] { return first->browser()->tabCount() == 3 && tabAt(*first, 2); }, 20000);
        HBTabView* tabOfC = tabAt(*first, 2);
        ASSERT_TRUE(tabOfC);
        other->zq_moveTabView(tabOfC, first.get(), std::nullopt);
        waitUntil([&] { return other->browser()->tabCount() == 2; }, 20000);
        ASSERT_EQ(other->browser()->tabCount(), 2);
        ASSERT_EQ(first->browser()->tabCount(), 2);
        // As the page views recorded it when the files opened.
        TPDFOpenDocumentSetups::record();

        ZQBrowserWindowController* chosen = intoMovedWindow ? other : first.get();
        HBBrowserWindowController* left = intoMovedWindow ? static_cast<HBBrowserWindowController*>(first.get()) : other;
        // The window merged from may be freed once it closes: it is watched through the list's own
        // handle, not the raw pointer.
        std::weak_ptr<HBBrowserWindowControllerProtocol> leftWatched;
        for (const auto& controller : ZQBrowserWindowList::shared().windowControllers()) {
            if (controller.get() == chosen)
                ZQBrowserWindowList::shared().setMain(controller);
            if (controller.get() == left)
                leftWatched = controller;
        }
        ASSERT_FALSE(leftWatched.expired());
        const auto leftShown = [&] {
            const auto held = leftWatched.lock();
            return held && ZQBrowserWindowList::isVisible(*held);
        };
        ASSERT_TRUE(delegate.validateMenuItem(merge));
        delegate.performAction(merge);
        waitUntil([&] { return chosen->browser()->tabCount() == 4 && !leftShown(); }, 20000);
        ASSERT_EQ(chosen->browser()->tabCount(), 4) << "the home tab and the three files";
        EXPECT_FALSE(leftShown()) << "the window merged from closed";
        EXPECT_FALSE(delegate.validateMenuItem(merge));
        EXPECT_TRUE(chosen->browser()->tabContentsAtIndex(0)->isHome());
        QStringList merged;
        for (int i = 1; i < 4; ++i)
            if (const auto document = std::dynamic_pointer_cast<ZQMainDocument>(chosen->browser()->tabContentsAtIndex(i)))
                merged << document->fileURL();
        ASSERT_EQ(merged.size(), 3);
        QStringList session;
        for (const QVariant& setup : store().value(TPDFOpenDocumentSetups::kSettingsKey).toList())
            session << setup.toMap().value(QStringLiteral("fileName")).toString();
        EXPECT_EQ(session.join(u'|').toStdString(), merged.join(u'|').toStdString());

        delegate.terminate();
        waitUntil([&] { return documents.documents().isEmpty(); }, 20000);
        store().remove(TPDFOpenDocumentSetups::kSettingsKey);
    }
}

// The page view records a turn once scrolling settles; a quit or a tab closed at once after the
// turn still keeps the page shown, not the one recorded before it.
TEST(QuitRecordTest, AQuitOrATabClosedRightAfterAPageTurnKeepsThePageShown)
{
    struct Case {
        const char* name;
        std::function<void(AppDelegate&, HBBrowser&)> close;
    };
    const Case cases[] = {
        {"quit", [](AppDelegate& delegate, HBBrowser&) { delegate.terminate(); }},
        {"tab closed", [](AppDelegate&, HBBrowser& browser) { browser.closeTab(1); }},
    };
    for (const Case& c : cases) {
        FixtureFolder folder;
        const QString file = qs(folder.makePdf("turned.pdf", 6));
        store().remove(AppDelegate::kLastOpenFilepathsKey);
        AppDelegate delegate;
        delegate.applicationWillFinishLaunching();
        delegate.applicationOpenFiles({file});
        ZQDocumentController& documents = *ZQDocumentController::shared();
        const auto controller = [&]() -> std::shared_ptr<ZQMainViewController> {
            const auto tab = documents.documents().size() == 1
                                 ? std::dynamic_pointer_cast<ZQMainDocument>(documents.documents().front()) : nullptr;
            const auto made = tab ? tab->mainViewControllerObject() : nullptr;
            return made && made->document() ? made : nullptr;
        };
        const auto pageView = [&]() -> TPDFListView* {
            const auto shown = controller();
            TPDFListView* view = shown ? shown->listView() : nullptr;
            return view && view->document() && view->isVisible() ? view : nullptr;
        };
        waitUntil([&] { return controller() != nullptr; }, 20000);
        ASSERT_TRUE(controller()) << c.name;
        // Its pages, as the app shows them once a tab joins a window.
        ASSERT_TRUE(ZQDocumentPageView::attach(*controller())) << c.name;
        waitUntil([&] { return pageView() != nullptr; }, 20000);
        TPDFListView* view = pageView();
        ASSERT_TRUE(view) << c.name;
        const auto window = std::dynamic_pointer_cast<ZQBrowserWindowController>(ZQBrowserWindowList::shared().mainWindowController());
        ASSERT_TRUE(window) << c.name;
        // Once the view has laid its pages out.
        waitUntil([&] {
            view->goToPageIndex(4, false);
            return view->currentPageIndex() == 4;
        }, 20000);
        ASSERT_EQ(view->currentPageIndex(), 4) << c.name;
        c.close(delegate, *window->browser());
        waitUntil([&] { return documents.documents().isEmpty(); }, 20000);
        EXPECT_TRUE(documents.documents().isEmpty()) << c.name;
        EXPECT_EQ(ZQReadingPosition::load(file).value_or(ZQReadingPosition{-1, 0}).pageIndex, 4) << c.name;
        // The window a closed tab leaves goes too.
        delegate.terminate();
        HBBrowser::setApplicationExitHandler({});
        ZQBrowserWindowList::shared().setNewWindowMaker({});
        store().remove(AppDelegate::kLastOpenFilepathsKey);
    }
}

TEST(ReadingPositionTest, ARememberedPageIsCheckedAgainstThePageCount)
{
    FixtureFolder folder;
    const QString file = qs(folder.makePdf("three.pdf", 3));
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(file);
    struct Case {
        QVariant pageIndex;
        QVariant scale;
        int expectedPage;
        double expectedScale;
    };
    const Case cases[] = {
        {1, 1.5, 1, 1.5},
        {2, 1.0, 2, 1.0},
        {5, 1.0, 2, 1.0},           // the file lost pages: the last page
        {-4, 1.0, 0, 1.0},          // no index: stays at the top
        {"junk", "junk", 0, 1.0},   // a damaged entry changes nothing
        {qlonglong(1) << 40, std::nan(""), 2, 1.0},
    };
    for (const Case& c : cases) {
        store().setValue(ZQPreferenceManager::pageNumberKey(file), c.pageIndex);
        store().setValue(ZQPreferenceManager::pageScaleKey(file), c.scale);
        ZQDocumentPageView view(document);
        view.resize(400, 300);
        view.show();
        view.setScaleFactor(1.0);
        ZQReadingPosition::restore(view, file);
        // The page is applied 0.15 s after the scale, later on a loaded machine.
        waitUntil([&] { return view.currentPageIndex() == c.expectedPage; }, 5000);
        waitFor(300);
        EXPECT_EQ(view.currentPageIndex(), c.expectedPage) << c.pageIndex.toString().toStdString();
        EXPECT_DOUBLE_EQ(view.scaleFactor(), c.expectedScale) << c.scale.toString().toStdString();
    }
    store().remove(ZQReadingPosition::kSettingsKey);
}

TEST(ReadingPositionTest, APageViewRecordsWhereItIsOnceScrollingSettles)
{
    FixtureFolder folder;
    const QString file = qs(folder.makePdf("five.pdf", 5));
    store().remove(ZQReadingPosition::kSettingsKey);
    ZQDocumentPageView view(TPDFDocument::createWithURL(file));
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setScaleFactor(1.0);
    for (const int page : {3, 1}) {
        view.goToPageIndex(page, false);
        waitUntil([&] {
            const std::optional<ZQReadingPosition> saved = ZQReadingPosition::load(file);
            return saved && saved->pageIndex == page;
        }, 5000);
        const std::optional<ZQReadingPosition> saved = ZQReadingPosition::load(file);
        ASSERT_TRUE(saved) << page;
        EXPECT_EQ(saved->pageIndex, page);
        EXPECT_DOUBLE_EQ(saved->scale, 1.0);
    }
    store().remove(ZQReadingPosition::kSettingsKey);
}
