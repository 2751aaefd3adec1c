// A real window on an X server of the test's own, with a window manager as on a desktop: after
// every save (the one that writes, Save As and the Save of an unchanged document that writes
// nothing) and after a guide or a pop-up over the page put away with a click, the keys the X server hands on (Page Down,
// Space) reach the page at once, without a click. A window brought forward keeps its own windows
// above it: its guide lowest, its sheets on top. A click on a window with a sheet up leaves the
// keys with the sheet, or with the chooser the sheet opened.

#include "MenuTestSupport.h"

#include "page/TPDFPage.h"
#include "platform/SettingsStore.h"
#include "shell/ZQWidgetDocumentPrompts.h"
#include "pdfview/TPDFListView.h"
#include "inputs/ComponentInput.h"
#include "inputs/ComponentTextField.h"
#include "navigation/ComponentSidebarPageTurner.h"
#include "sidebar/ZQPDFSideBarController.h"
#include "userfeedback/ZQBetaInvitation.h"
#include "userfeedback/ZQGuideInfo.h"
#include "userfeedback/ZQGuideViews.h"
#include "view/TPDFScrollView.h"
#include "widgets/base/ZQSheet.h"
#include "widgets/base/ZQTextFieldSheetController.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>

using namespace doctest;

namespace {

// How long a step may take before the test gives up on it: the windows, the window manager and
// the X server all answer late on a machine busy with a whole parallel run.
constexpr int kWaitMs = 30000;


class KeysTest : public MenuShellTest {
protected:
    // Keys as a user types them: the X server gives them to the window that has its focus.
    static bool type(const QString& keys)
    {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"),
                      QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + keys.split(QLatin1Char(' ')));
        return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
    }
    // A click as a user's hand gives it, at a point of the screen.
    static bool clickAt(const QPoint& at)
    {
        QProcess xdotool;
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                                  QStringLiteral("click"), QStringLiteral("1")});
        return xdotool.waitForFinished(10000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
    }
    static bool clickOn(const QWidget* widget) { return clickAt(widget->mapToGlobal(widget->rect().center())); }
    // Clicks the field until it has the keys: a place taken while the window manager still moved
    // the window can miss it, and a click no widget took leaves nothing to wait for. False when
    // five clicks, each where the field is then, gave it none.
    static bool clickForKeys(const QWidget* field)
    {
        for (int click = 0; click < 5; ++click) {
            if (!clickOn(field))
                return false;
            if (waitUntil([&] { return field->hasFocus(); }, 3000))
                return true;
        }
        return false;
    }
    // The document shown in the test's window, which is active, with the keyboard on its pages;
    // null when it does not get there.
    TPDFListView* pagesWithKeyboard(const std::shared_ptr<ZQMainDocument>& document)
    {
        delegate.showPages(document);
        const std::shared_ptr<ZQMainViewController> tab = document->mainViewControllerObject();
        if (!waitUntil([&] { return tab->listView() && tab->pdfToolbarController(); }, kWaitMs))
            return nullptr;
        TPDFListView* view = tab->listView();
        QWidget* host = window->window();
        host->raise();
        host->activateWindow();
        if (!waitUntil([&] { return QApplication::activeWindow() == host; }, kWaitMs))
            return nullptr;
        view->setFocus();
        return waitUntil([&] { return QApplication::focusWidget() == view; }, kWaitMs) ? view : nullptr;
    }
};

class SaveFocusTest : public KeysTest {
protected:
    // A window manager, as on a desktop: it gives a window that comes up the focus and hands it
    // on when the window goes, which a bare X server never does.
    void SetUp() override
    {
        manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(manager.waitForStarted(10000)) << "openbox did not start";
        ASSERT_TRUE(waitUntil([] { return windowManagerRuns(); }, 10000)) << "openbox did not take the screen";
        KeysTest::SetUp();
    }
    void TearDown() override
    {
        KeysTest::TearDown();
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
};

// Counts the times a window is made active.
struct ActivationCount : QObject {
    explicit ActivationCount(QWidget* window) : m_window(window) { window->installEventFilter(this); }
    ~ActivationCount() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::WindowActivate;
        return false;
    }
    int count = 0;

private:
    QPointer<QWidget> m_window;
};

TEST_F(SaveFocusTest, AClickOnTheDocumentLeavesTheKeysWithItsSheet)
{
    const auto document = openInWindow(makePdf("sheet.pdf", 12));
    ASSERT_TRUE(document);
    ASSERT_TRUE(pagesWithKeyboard(document));
    const std::shared_ptr<ZQMainViewController> tab = document->mainViewControllerObject();
    QWidget* host = window->window();
    const int tabs = window->browser()->tabCount();
    // The folder chooser the convert window opens: a window-modal dialog of the sheet.
    const auto chooserOver = [](QWidget* sheet) {
        auto* chooser = new QFileDialog(sheet);
        chooser->setAttribute(Qt::WA_DeleteOnClose);
        chooser->setFileMode(QFileDialog::Directory);
        chooser->setOption(QFileDialog::DontUseNativeDialog);
        chooser->setWindowModality(Qt::WindowModal);
        chooser->open();
        return chooser;
    };
    for (const bool withChooser : {false, true}) {
        SCOPED_TRACE(withChooser ? "a folder chooser over the go-to-page sheet" : "the go-to-page sheet");
        tab->gotoPage();
        ZQTextFieldSheetController* pageSheet = ZQTextFieldSheetController::current();
        ASSERT_TRUE(pageSheet);
        QWidget* sheet = pageSheet->window();
        ASSERT_EQ(ZQSheet::attachedSheet(host), sheet);
        QWidget* front = withChooser ? chooserOver(sheet) : sheet;
        QLineEdit* field = withChooser ? front->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : pageSheet->textField.data();
        ASSERT_TRUE(field);
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == front && front->windowHandle()->isExposed(); }, kWaitMs));
        field->setFocus();
        field->clear();

        // Beside the sheet, on the document's side bar. The window manager then hands the
        // document window the keyboard; the keys are typed once that has come and gone, as a
        // person's would be, not while the click is still on its way.
        ActivationCount hostActivations(host);
        const QPoint at = host->mapToGlobal(QPoint(40, host->height() - 60));
        ASSERT_TRUE(clickAt(at));
        waitUntil([&] { return hostActivations.count > 0; }, 2000);
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == front && field->hasFocus(); }, kWaitMs))
            << "the keyboard stayed with " << QApplication::activeWindow();
        ASSERT_TRUE(type("4 2"));
        EXPECT_TRUE(waitUntil([&] { return field->text() == "42"; }, kWaitMs)) << field->text().toStdString();
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == front && field->hasFocus(); }, kWaitMs))
            << QApplication::activeWindow();
        EXPECT_EQ(window->browser()->tabCount(), tabs);
        EXPECT_FALSE(document->isDocumentEdited());

        if (withChooser) {
            front->close();
            ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == sheet; }, kWaitMs));
        }
        ZQSheet::endSheet(host, sheet);
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == host; }, kWaitMs));
    }
}

// A bare X server, as a session without a window manager has it: nobody hands the focus on when
// a window that had it goes.
using GuideFocusTest = KeysTest;

TEST_F(SaveFocusTest, PageDownAndSpaceActRightAfterEverySave)
{
    const auto document = openInWindow(makePdf("keys.pdf", 12));
    ASSERT_TRUE(document);
    TPDFListView* view = pagesWithKeyboard(document);
    ASSERT_TRUE(view);
    const std::shared_ptr<ZQMainViewController> tab = document->mainViewControllerObject();
    QWidget* host = window->window();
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
            EXPECT_TRUE(waitUntil([&] { return scroll->value() > before; }, kWaitMs)) << key.toStdString();
        }
        view->goToPageIndex(0, false);
        waitUntil([&] { return scroll->value() == 0; }, 2000);
    }
    EXPECT_TRUE(prompts->errors.isEmpty());
}

// A sheet that ends gives the keys back to the pages: also when a click on the side bar's page
// arrows had taken them from the pages before the sheet came up, where the window, given back with
// no widget holding the keys, handed them to its first field, the side bar's page field.
TEST_F(SaveFocusTest, TheKeysGoBackToThePagesWhenASheetEnds)
{
    const auto document = openInWindow(makePdf("sheet-keys.pdf", 12));
    ASSERT_TRUE(document);
    TPDFListView* view = pagesWithKeyboard(document);
    ASSERT_TRUE(view);
    const std::shared_ptr<ZQMainViewController> tab = document->mainViewControllerObject();
    ZQPDFSideBarController* strip = tab->sideBarController();
    ASSERT_TRUE(strip && strip->pageTurnerView && strip->pageTurnerView->isVisible());
    ComponentSidebarPageTurner* turner = strip->pageTurnerView;
    QWidget* host = window->window();
    QScrollBar* scroll = view->pdfScrollView()->verticalScrollBar();
    struct Case {
        const char* name;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"the pages had the keys", [&] { view->setFocus(); }},
        {"a click on the side bar's next-page arrow", [&] {
             ASSERT_TRUE(clickOn(turner->nextPageButton));
             ASSERT_TRUE(waitUntil([&] { return view->currentPageIndex() == 1; }, kWaitMs)) << "the arrow went on a page";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->goToPageIndex(0, false);
        c.before();
        QCoreApplication::processEvents();
        tab->gotoPage();
        ZQTextFieldSheetController* pageSheet = ZQTextFieldSheetController::current();
        ASSERT_TRUE(pageSheet);
        QWidget* sheet = pageSheet->window();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == sheet; }, kWaitMs));
        ZQSheet::endSheet(host, sheet);
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == host; }, kWaitMs));
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == view; }, kWaitMs))
            << "the keys went to "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
        const int before = scroll->value();
        ASSERT_TRUE(type(QStringLiteral("Next")));
        EXPECT_TRUE(waitUntil([&] { return scroll->value() > before; }, kWaitMs)) << "Page Down reaches the pages";
        EXPECT_FALSE(turner->inputView->inputField->hasFocus());
    }
}

// A page typed into the side bar's field goes on with Return, and the keys with it: Page Down
// then reads on from that page instead of typing into the field.
TEST_F(SaveFocusTest, ReturnInThePageFieldHandsTheKeysToThePages)
{
    const auto document = openInWindow(makePdf("field-keys.pdf", 12));
    ASSERT_TRUE(document);
    TPDFListView* view = pagesWithKeyboard(document);
    ASSERT_TRUE(view);
    const std::shared_ptr<ZQMainViewController> tab = document->mainViewControllerObject();
    ZQPDFSideBarController* strip = tab->sideBarController();
    ASSERT_TRUE(strip && strip->pageTurnerView && strip->pageTurnerView->isVisible());
    QWidget* field = strip->pageTurnerView->inputView->inputField;
    ASSERT_TRUE(clickForKeys(field)) << "the field took the keys";
    ASSERT_TRUE(type(QStringLiteral("ctrl+a 5 Return")));
    ASSERT_TRUE(waitUntil([&] { return view->currentPageIndex() == 4; }, kWaitMs)) << "Return went to the page";
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == view; }, kWaitMs))
        << "the keys stayed with "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    QScrollBar* scroll = view->pdfScrollView()->verticalScrollBar();
    const int before = scroll->value();
    ASSERT_TRUE(type(QStringLiteral("Next")));
    EXPECT_TRUE(waitUntil([&] { return scroll->value() > before; }, kWaitMs)) << "Page Down reaches the pages";
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(GuideFocusTest, PageDownAndSpaceActAfterAWindowOverThePageIsPutAwayWithAClick)
{
    const auto document = openInWindow(makePdf("guide.pdf", 12));
    ASSERT_TRUE(document);
    TPDFListView* view = pagesWithKeyboard(document);
    ASSERT_TRUE(view);
    const std::shared_ptr<ZQMainViewController> tab = document->mainViewControllerObject();
    QScrollBar* scroll = view->pdfScrollView()->verticalScrollBar();
    QWidget* host = window->window();

    ZQGuideInfoWindowController& guide = ZQGuideInfoWindowController::currentWC();
    std::unique_ptr<ZQBetaInvitationPopWindow> pop;
    struct Case {
        const char* name;
        // Shows the window; answers it and the point of the screen that puts it away.
        std::function<std::pair<QWidget*, QPoint>()> show;
    };
    // The first start's guide and the point beside its card; when `broughtForward`, the document
    // window is brought forward under it as when a file is opened again, which must leave the guide
    // above it, where the click reaches it.
    const auto showGuide = [&](bool broughtForward) {
        const int64_t kind = int64_t(ZQGuideInfoType::openFileNormal);
        orlo::SettingsStore::standard().remove(ZQGuideInfo::defaultsKey(kind));
        tab->showGuideInfoWindow(kind, QRectF(300, 80, 60, 30));
        // Laid over the window where the window is now.
        waitUntil([&] { return guide.isVisible() && guide.window()->geometry() == host->geometry(); }, kWaitMs);
        ZQGuideCoverView* cover = guide.coverView();
        // The point beside the cards is found once they are laid out over the whole cover:
        // on a busy machine the layout comes after the window, and a point found before it
        // could fall on a card, which keeps the guide.
        waitUntil([&] {
            if (!guide.window()->windowHandle() || !guide.window()->windowHandle()->isExposed()
                || cover->size() != guide.window()->size())
                return false;
            const QList<QWidget*> children = cover->findChildren<QWidget*>();
            return std::any_of(children.begin(), children.end(), [](const QWidget* child) {
                return ZQGuideCoverView::isCard(child) && child->isVisible() && !child->geometry().isEmpty();
            });
        }, kWaitMs);
        if (broughtForward) {
            ZQWidgetDocumentPrompts::raiseWindow(host);
            // The X server has restacked the windows before the click is sent.
            QGuiApplication::sync();
        }
        QPoint beside(cover->width() - 10, cover->height() - 10);
        while (beside.y() > 0 && cover->isOnCard(beside))
            beside -= QPoint(0, 20);
        return std::pair{guide.window(), cover->mapToGlobal(beside)};
    };
    const Case cases[] = {
        {"a first start's guide, a click beside its card", [&] { return showGuide(false); }},
        {"a first start's guide over a window brought forward, a click beside its card", [&] { return showGuide(true); }},
        {"the beta invitation, its close button",
         [&] {
             pop = std::make_unique<ZQBetaInvitationPopWindow>(host);
             pop->move(host->geometry().topLeft() + QPoint(200, 200));
             pop->show();
             return std::pair{static_cast<QWidget*>(pop.get()), pop->closeButton->mapToGlobal(pop->closeButton->rect().center())};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [shown, at] = c.show();
        ASSERT_TRUE(waitUntil([&] { return shown->isVisible() && shown->windowHandle()->isExposed(); }, kWaitMs));
        ASSERT_TRUE(clickAt(at));
        ASSERT_TRUE(waitUntil([&] { return !shown->isVisible(); }, kWaitMs)) << "the click put it away";
        // It never took the focus: the window keeps it, and nothing gone holds the keyboard.
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == host && QGuiApplication::focusWindow() == host->windowHandle(); },
                              5000));
        for (const QString& key : {QStringLiteral("Next"), QStringLiteral("space")}) {
            const int before = scroll->value();
            ASSERT_TRUE(type(key));
            EXPECT_TRUE(waitUntil([&] { return scroll->value() > before; }, kWaitMs)) << key.toStdString();
        }
    }
}

// The X server's top-level windows, the topmost first.
QList<WId> stackedTopFirst()
{
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    QList<WId> windows;
    if (!xwininfo.waitForFinished(5000))
        return windows;
    static const QRegularExpression line(QStringLiteral("^\\s+0x([0-9a-f]+) "));
    for (const QString& text : QString::fromLocal8Bit(xwininfo.readAllStandardOutput()).split(u'\n'))
        if (const QRegularExpressionMatch match = line.match(text); match.hasMatch())
            windows.append(WId(match.captured(1).toULongLong(nullptr, 16)));
    return windows;
}

TEST_F(GuideFocusTest, AWindowBroughtForwardKeepsItsGuideBelowItsOtherWindowsAndItsSheetsOnTop)
{
    const auto document = openInWindow(makePdf("layers.pdf", 2));
    ASSERT_TRUE(document);
    ASSERT_TRUE(pagesWithKeyboard(document));
    QWidget* host = window->window();
    // Shown the other way up: the sheet first, the guide last.
    QDialog sheet(host);
    sheet.setGeometry(QRect(host->geometry().topLeft() + QPoint(100, 100), QSize(200, 120)));
    sheet.show();
    QWidget other(host, Qt::Window);
    other.setGeometry(sheet.geometry().translated(50, 50));
    other.show();
    ZQGuideInfoWindowController& guide = ZQGuideInfoWindowController::currentWC();
    const int64_t kind = int64_t(ZQGuideInfoType::openFileNormal);
    orlo::SettingsStore::standard().remove(ZQGuideInfo::defaultsKey(kind));
    document->mainViewControllerObject()->showGuideInfoWindow(kind, QRectF(300, 80, 60, 30));
    const QList<QWidget*> shown{&sheet, &other, guide.window()};
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(shown.begin(), shown.end(), [](QWidget* w) { return w->isVisible() && w->windowHandle()->isExposed(); });
    }, kWaitMs));

    ZQWidgetDocumentPrompts::raiseWindow(host);
    QGuiApplication::sync();
    const QList<WId> topFirst{sheet.winId(), other.winId(), guide.window()->winId(), host->winId()};
    QList<WId> order;
    for (const WId id : stackedTopFirst())
        if (topFirst.contains(id))
            order.append(id);
    EXPECT_EQ(order, topFirst);
    guide.closeGuide();
}

}  // namespace
