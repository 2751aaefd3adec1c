// Saving in a real window on an X server of the test's own, with a window manager as on a desktop:
// after every save, the one that writes, Save As and the Save of an unchanged document that
// writes nothing, the keys the X server hands on (Page Down, Space) reach the page at once,
// without a click.

#include "MenuTestSupport.h"

#include "page/TPDFPage.h"
#include "pdfview/TPDFListView.h"
#include "view/TPDFScrollView.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QScrollBar>

using namespace doctest;

namespace {

class SaveFocusTest : public MenuShellTest {
protected:
    // A window manager, as on a desktop: it gives a window that comes up the focus and hands it
    // on when the window goes, which a bare X server never does.
    void SetUp() override
    {
        manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(manager.waitForStarted(10000)) << "openbox did not start";
        ASSERT_TRUE(waitUntil([] { return windowManagerRuns(); }, 10000)) << "openbox did not take the screen";
        MenuShellTest::SetUp();
    }
    void TearDown() override
    {
        MenuShellTest::TearDown();
        manager.terminate();
        manager.waitForFinished(5000);
    }
    static bool windowManagerRuns()
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        return xprop.waitForFinished(5000) && xprop.readAllStandardOutput().contains("window id");
    }
    QProcess manager;

    // Keys as a user types them: the X server gives them to the window that has its focus.
    static bool type(const QString& keys)
    {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
        return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
    }
};

TEST_F(SaveFocusTest, PageDownAndSpaceActRightAfterEverySave)
{
    const auto document = openInWindow(makePdf("keys.pdf", 12));
    ASSERT_TRUE(document);
    delegate.showPages(document);
    const std::shared_ptr<ZQMainViewController> tab = document->mainViewControllerObject();
    ASSERT_TRUE(waitUntil([&] { return tab->listView() && tab->pdfToolbarController(); }, 5000));
    TPDFListView* view = tab->listView();
    QWidget* host = window->window();
    host->raise();
    host->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == host; }, 5000));
    view->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == view; }, 5000));
    QScrollBar* scroll = view->pdfScrollView()->verticalScrollBar();

    const QString copy = path("copy.pdf");
    struct Case {
        const char* name;
        std::function<void()> before;
        QString keys;
        std::function<bool()> done;
    };
    const QByteArray untouched = readAll(document->fileURL());
    const Case cases[] = {
        {"Save of the unchanged document", [] {}, "ctrl+s", [&] { return readAll(document->fileURL()) == untouched; }},
        {"Save after an edit",
         [&] {
             view->document()->pageAtIndex(0)->setRotation(90);
             tab->recordIsPDFDocumentEdited();
         },
         "ctrl+s", [&] { return !document->isDocumentEdited() && readAll(document->fileURL()) != untouched; }},
        {"Save As",
         [&] {
             view->document()->pageAtIndex(1)->setRotation(90);
             tab->recordIsPDFDocumentEdited();
             prompts->panels.push_back(orlo::SavePanelResult{copy, ZQMainDocument::kPDFType});
         },
         "ctrl+shift+s", [&] { return !document->isDocumentEdited() && QFileInfo::exists(copy); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        ASSERT_TRUE(type(c.keys));
        ASSERT_TRUE(waitUntil(c.done, 10000));
        // The save's sheet, when there was one, has gone and given the window back.
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == host && QApplication::focusWidget() == view; },
                              5000));
        for (const QString& key : {QStringLiteral("Next"), QStringLiteral("space")}) {
            const int before = scroll->value();
            ASSERT_TRUE(type(key));
            EXPECT_TRUE(waitUntil([&] { return scroll->value() > before; }, 5000)) << key.toStdString();
        }
        view->goToPageIndex(0, false);
        waitUntil([&] { return scroll->value() == 0; }, 2000);
    }
    EXPECT_TRUE(prompts->errors.isEmpty());
}

}  // namespace
