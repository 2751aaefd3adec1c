/*
 * Checks that Qt WebEngine enters the process only when ZQSSOWebSurface::create is called, and
 * that the surface then shows a page from a loopback server and hands back its text. Load and text
 * results arrive through callbacks, so the test runs the event loop until each has set its flag.
 */
#include "members/login/ZQSSOWebSurface.h"
#include "support/LoopbackHttpServer.h"

#include <QFile>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool webEngineLoaded()
{
    // On Linux this file lists the libraries mapped into the process by path. If it cannot be
    // opened, the answer is false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

}  // namespace

// The app links no Qt WebEngine: the single sign-on window's web part comes from its module the
// first time it is asked for, and shows and reads pages from there.
TEST(SSOModuleTest, TheWebPartLoadsOnFirstUseAndReadsAPage)
{
    orlotest::LoopbackHttpServer server;
    ASSERT_TRUE(server.isListening());
    server.route("GET", "/sso/done", orlotest::HttpAnswer{200, "text/html", R"(<html><body>{"code":200}</body></html>)"});
    // Has to come before create, and holds only while nothing earlier in the same process has
    // loaded the engine.
    EXPECT_FALSE(webEngineLoaded()) << "nothing of the web engine before the first use";

    std::unique_ptr<ZQSSOWebSurface> web(ZQSSOWebSurface::create());
    ASSERT_TRUE(web);
    EXPECT_TRUE(webEngineLoaded());
    QWidget window;
    new QVBoxLayout(&window);
    window.resize(400, 300);
    window.show();
    bool finished = false, ok = false;
    QUrl shown;
    // The view is returned at once, while the callback reports the result and the final address
    // later.
    QWidget* view = web->load(&window, server.url("/sso/done"), [&](bool loaded, const QUrl& address) {
        finished = true;
        ok = loaded;
        shown = address;
    });
    ASSERT_TRUE(view);
    EXPECT_EQ(web->view(), view);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 20000));
    EXPECT_TRUE(ok);
    EXPECT_EQ(shown, server.url("/sso/done"));
    QString text;
    bool read = false;
    web->pageText([&](const QString& page) {
        text = page;
        read = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return read; }, 5000));
    EXPECT_EQ(text, QStringLiteral(R"({"code":200})"));
    web->deleteView();
    EXPECT_FALSE(web->view());
    web->clearWebsiteData();
}
