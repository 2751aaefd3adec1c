/*
 * Tests how a document window enters a presentation, and the full-screen window that is opened for
 * it. Entering posts a series of notifications, creates the new window as a child of the document
 * window, hands it to the window controller, adds the provider's content and links the interaction
 * state of both windows. Controller, Provider and Looker stand in for the partners in this
 * exchange, while Heard records the window's answers at the moment each notification arrives.
 * Settings has to be created before the window code runs, because it decides about fades and the
 * window level. Other tests cover fading, Esc, close requests and the search for the current
 * window.
 */
#include "presentation/ZQFullScreenWindow.h"

#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "shell/ZQWindowInteractionState.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using P = ZQWindowPresentation;
using M = ZQInteractionMode;
using State = ZQWindowInteractionState;

orlo::SettingsStore& settings()
{
    return orlo::SettingsStore::standard();
}

// Without a compositor fades only cost time: they are off unless a case turns them on.
struct Settings {
    // The stored key disables animations, so the argument is inverted before it is saved. A test
    // declares this object first, which also makes it the last to be destroyed, after the windows
    // that use the settings.
    Settings(bool animations = false, bool normalLevel = false)
    {
        settings().setValue(P::kDisableAnimationsKey, !animations);
        settings().setValue(P::kUseNormalLevelKey, normalLevel);
    }
    ~Settings()
    {
        // The store is shared, so the keys are removed rather than set back to some value. Later
        // tests then find them unset.
        settings().remove(P::kDisableAnimationsKey);
        settings().remove(P::kUseNormalLevelKey);
    }
};

struct Controller : QObject, ZQFullScreenWindowController {
    QList<QWidget*> windows;
    int cancels = 0;
    bool answersEsc = true;
    void setWindow(QWidget* window) override { windows << window; }
    bool cancelOperation(QWidget*) override
    {
        // The bool adds 1 or 0, so only an Esc that the controller answers is counted.
        cancels += answersEsc;
        return answersEsc;
    }
};

struct Provider : ZQInteractionProviderProtocol {
    QPointer<QWidget> content;
    bool give = true;
    QWidget* providerContentViewWithFullScreenWindow(QWidget* window, double inset) override
    {
        EXPECT_EQ(inset, 0);
        if (!give)
            return nullptr;
        // The content is a child of the presentation window and is deleted with it. The QPointer
        // then turns null instead of dangling.
        content = new QWidget(window);
        // A plain QWidget does not accept focus, and the first test checks that the content
        // receives it.
        content->setFocusPolicy(Qt::StrongFocus);
        content->setGeometry(window->rect());
        content->show();
        return content;
    }
};

// Every presentation notification about the window, with what the window answered then.
struct Heard {
    // One notification as it arrived, with the state of the window at that instant.
    struct Entry {
        QString name;
        QVariantMap userInfo;
        M mode;
        bool canEnter, canExit;
    };
    QList<Entry> entries;
    // The callbacks capture this, so a Heard must stay where it was created for as long as its
    // observers are active.
    std::vector<orlo::ObserverToken> tokens;
    explicit Heard(QWidget* window)
    {
        for (const QString& name : {P::willEnterInteractionModeNotification, P::willShowFullScreenNotification,
                                    P::didShowFullScreenNotification, P::didAddContentViewNotification,
                                    P::didEnterInteractionModeNotification}) {
            tokens.push_back(orlo::NotificationCenter::defaultCenter().addObserver(
                name, window, [this, window](const orlo::Notification& n) {
                    // The mode and both answers are read inside the callback. Read after entering,
                    // they would show only the final state and not the steps in between.
                    entries.push_back({n.name, n.userInfo, State::interactionMode(window),
                                       P::canEnterPresentation(window), P::canExitPresentation(window)});
                }));
        }
    }
    QStringList names() const
    {
        QStringList list;
        for (const Entry& e : entries)
            list << e.name;
        return list;
    }
};

struct DocumentWindow {
    QWidget window;
    Controller controller;
    DocumentWindow()
    {
        window.resize(400, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        P::setWindowController(&window, &controller);
    }
    ZQFullScreenWindow* presentation() const
    {
        // Looks among direct children by object name, so the fade cover, which has another name,
        // is not mistaken for it. The result is null while no presentation window exists.
        return window.findChild<ZQFullScreenWindow*>("ZQPresentationWindow", Qt::FindDirectChildrenOnly);
    }
};

TEST(PresentationWindowTest, EnteringPostsInOrderAndTheWindowAnswersAtEachStep)
{
    Settings off;
    DocumentWindow document;
    Provider provider;
    Heard heard(&document.window);
    P::enterPresentationWithProvider(&document.window, &provider);

    EXPECT_EQ(heard.names(), (QStringList{P::willEnterInteractionModeNotification, P::willShowFullScreenNotification,
                                           P::didShowFullScreenNotification, P::didAddContentViewNotification,
                                           P::didEnterInteractionModeNotification}));
    // Entries up to index 4 are read below, so any other number has to stop the test.
    ASSERT_EQ(heard.entries.size(), 5);
    // Before the change: as it was; during it: neither; after it: presenting.
    EXPECT_EQ(heard.entries[0].mode, M::normal);
    EXPECT_TRUE(heard.entries[0].canEnter);
    // The user info already carries the mode number 2 while the window itself still answers
    // normal.
    EXPECT_EQ(heard.entries[0].userInfo.value(P::interactionModeKey).toLongLong(), 2);
    // In these three steps the change is under way, and the window must refuse both entering and
    // leaving, so that a listener cannot start a second change in the middle of the first.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(heard.entries[i].canEnter) << i;
        EXPECT_FALSE(heard.entries[i].canExit) << i;
    }
    EXPECT_EQ(heard.entries[4].mode, M::presentation);
    EXPECT_TRUE(heard.entries[4].canExit);
    for (int i : {1, 2, 4}) {
        const QVariant value = heard.entries[i].userInfo.value(P::fullScreenWindowKey);
        // A missing key would give an invalid QVariant, so the type check proves that the entry is
        // really there.
        EXPECT_EQ(value.typeId(), QMetaType::QString) << i;
        EXPECT_EQ(value.toString(), QString()) << i;
    }
    EXPECT_TRUE(heard.entries[3].userInfo.isEmpty());

    ZQFullScreenWindow* presentation = document.presentation();
    ASSERT_TRUE(presentation);
    // The controller is handed the new window exactly once and is not told about any other.
    EXPECT_EQ(document.controller.windows, QList<QWidget*>{presentation});
    EXPECT_FALSE(document.window.isVisible());
    EXPECT_TRUE(presentation->isVisible());
    EXPECT_EQ(presentation->level(), ZQFullScreenWindow::kPopUpMenuLevel);
    EXPECT_TRUE(presentation->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(presentation->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(presentation->geometry(), document.window.screen()->geometry());
    EXPECT_EQ(State::interactionParent(presentation), &document.window);
    EXPECT_EQ(State::interactionMode(presentation), M::presentation);
    // Which widget has the application's focus depends on whether the platform activated the
    // window. Being the window's own focus widget is therefore accepted as well.
    EXPECT_EQ(QApplication::focusWidget() == provider.content || provider.content->hasFocus()
                  || presentation->focusWidget() == provider.content,
              true);
}

TEST(PresentationWindowTest, ASecondEnterBeepsAndChangesNothing)
{
    Settings off;
    DocumentWindow document;
    int beeps = 0;
    P::setBeeper([&] { ++beeps; });
    P::enterPresentationWithProvider(&document.window, nullptr);
    // Listening starts after the first entry, so anything recorded here comes from the second one.
    Heard heard(&document.window);
    P::enterPresentationWithProvider(&document.window, nullptr);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(heard.entries.isEmpty());
    EXPECT_EQ(document.window.findChildren<ZQFullScreenWindow*>("ZQPresentationWindow").size(), 1);
    // The beeper captures the local counter by reference, so it has to be taken out before the
    // function returns.
    P::setBeeper(nullptr);
}

TEST(PresentationWindowTest, NoProviderMeansNoContentAndNoContentNotification)
{
    Settings off;
    // No provider and a provider that returns null must end alike: four of the five notifications
    // are posted, without the one about content, and the window is still shown.
    for (bool withProvider : {false, true}) {
        DocumentWindow document;
        Provider provider;
        provider.give = false;
        Heard heard(&document.window);
        P::enterPresentationWithProvider(&document.window, withProvider ? &provider : nullptr);
        EXPECT_FALSE(heard.names().contains(P::didAddContentViewNotification)) << withProvider;
        EXPECT_EQ(heard.entries.size(), 4) << withProvider;
        EXPECT_TRUE(document.presentation()) << withProvider;
    }
}

TEST(PresentationWindowTest, FromTheAppsOwnFullScreenWindowOnlyTheModeChanges)
{
    Settings off;
    DocumentWindow document;
    // Only the recorded mode is set; the window is not really full screen. Entering goes by that
    // mode.
    State::setInteractionMode(&document.window, M::fullScreenWindow);
    Heard heard(&document.window);
    P::enterPresentationWithProvider(&document.window, nullptr);
    // The window already fills the screen, so the steps that show another window and add content
    // drop out, and only the first and last notifications remain.
    EXPECT_EQ(heard.names(), (QStringList{P::willEnterInteractionModeNotification, P::didEnterInteractionModeNotification}));
    EXPECT_EQ(State::interactionMode(&document.window), M::presentation);
    EXPECT_FALSE(document.presentation());
}

TEST(PresentationWindowTest, FromThePlatformFullScreenOnlyAPresentationIsWanted)
{
    Settings off;
    DocumentWindow document;
    State::setInteractionMode(&document.window, M::fullScreen);
    Heard heard(&document.window);
    P::enterPresentationWithProvider(&document.window, nullptr);
    EXPECT_TRUE(heard.entries.isEmpty());
    // The platform's full screen has to be left first, so the request is only noted in this flag.
    // The mode stays as it is and nothing is posted.
    EXPECT_TRUE(State::wantsPresentation(&document.window));
    EXPECT_EQ(State::interactionMode(&document.window), M::fullScreen);
    EXPECT_FALSE(document.presentation());
}

TEST(PresentationWindowTest, TheParentRuleKeepsBothWindowsInStep)
{
    QWidget document, presentation;
    State::setInteractionMode(&document, M::presentation);
    State::setWantsPresentation(&document, true);
    // Linking copies the parent's state at once: the presentation window answers with the mode and
    // the wish that were set on the document window before.
    ASSERT_TRUE(State::setInteractionParent(&presentation, &document));
    EXPECT_EQ(State::interactionMode(&presentation), M::presentation);
    EXPECT_TRUE(State::wantsPresentation(&presentation));
    // Setting on the presentation window sets the document window too.
    State::setSwitchingFullScreen(&presentation, true);
    EXPECT_TRUE(State::isSwitchingFullScreen(&document));
    State::setWantsPresentation(&presentation, false);
    EXPECT_FALSE(State::wantsPresentation(&document));
    State::setInteractionMode(&presentation, M::normal);
    EXPECT_EQ(State::interactionMode(&document), M::normal);
    // Without a parent the window starts over as normal with its flags off.
    State::setInteractionMode(&document, M::presentation);
    ASSERT_TRUE(State::setInteractionParent(&presentation, nullptr));
    EXPECT_EQ(State::interactionMode(&presentation), M::normal);
    // This flag was switched on above and not cleared by the test, so its being off shows that
    // unlinking resets it.
    EXPECT_FALSE(State::isSwitchingFullScreen(&presentation));
    EXPECT_FALSE(State::wantsPresentation(&presentation));
}

TEST(PresentationWindowTest, NormalLevelSettingLowersTheWindowAfterTheDocumentWindowWent)
{
    Settings normalLevel(false, true);
    DocumentWindow document;
    struct LevelAtShow : ZQFullScreenWindowController, QObject {
        // Stays at -1 if setWindow is never called, which no expected level would match.
        int level = -1;
        // The level is noted at the moment of the handover because it is lowered later. The cast
        // relies on the controller being handed nothing but ZQFullScreenWindow objects.
        void setWindow(QWidget* window) override { level = static_cast<ZQFullScreenWindow*>(window)->level(); }
    } watcher;
    // Replaces the controller that DocumentWindow installed.
    P::setWindowController(&document.window, &watcher);
    P::enterPresentationWithProvider(&document.window, nullptr);
    EXPECT_EQ(watcher.level, ZQFullScreenWindow::kPopUpMenuLevel);
    ASSERT_TRUE(document.presentation());
    // At the handover the window was still at the pop-up menu level. Once entering is complete it
    // is at 0, and the flag that keeps it on top has gone too.
    EXPECT_EQ(document.presentation()->level(), 0);
    EXPECT_FALSE(document.presentation()->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(PresentationWindowTest, FadesRunForTheirTimeOrNotAtAll)
{
    for (bool animations : {false, true}) {
        Settings setting(animations);
        ZQFullScreenWindow window;
        window.resize(100, 100);
        // A blocking fade returns only when it is finished, so the window must be visible and
        // opaque at once with either setting.
        window.fadeIn(ZQFullScreenWindow::BlockingMode::blocking);
        EXPECT_TRUE(window.isVisible()) << animations;
        EXPECT_EQ(window.windowOpacity(), 1.0) << animations;
        window.fadeOut(ZQFullScreenWindow::BlockingMode::nonBlocking);
        // With animations on, a running fade exists and the window stays visible until it ends.
        // With them off, no animation is created and the window is hidden straight away.
        EXPECT_EQ(window.animation() != nullptr, animations);
        if (animations) {
            EXPECT_TRUE(window.isVisible());
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
        }
        EXPECT_FALSE(window.isVisible()) << animations;
        // After hiding, the opacity goes back to 1, otherwise the next plain show would bring up
        // an invisible window.
        EXPECT_EQ(window.windowOpacity(), 1.0) << animations;
        // Ordering in stops a fade and shows the window opaque.
        window.fadeOut(ZQFullScreenWindow::BlockingMode::nonBlocking);
        window.orderFront();
        EXPECT_FALSE(window.animation());
        EXPECT_EQ(window.windowOpacity(), 1.0);
    }
}

TEST(PresentationWindowTest, TheCoverGoesAwayAfterItsFade)
{
    Settings off;
    DocumentWindow document;
    P::enterPresentationWithProvider(&document.window, nullptr);
    ASSERT_TRUE(document.presentation());
    // The cover is a child of the presentation window with a name of its own. It may be removed a
    // little after entering returns, hence the wait of up to two seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !document.presentation()->findChild<ZQFullScreenWindow*>("ZQFadeCover"); },
                                2000));
}

TEST(PresentationWindowTest, EscGoesToTheControllersCancelOperation)
{
    Settings off;
    DocumentWindow document;
    P::enterPresentationWithProvider(&document.window, nullptr);
    ZQFullScreenWindow* presentation = document.presentation();
    ASSERT_TRUE(presentation);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(presentation, &esc);
    EXPECT_EQ(document.controller.cancels, 1);
    // Other keys are dispatched as usual; a window without controller does nothing on Esc.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(presentation, &other);
    // The count is still 1, so a key other than Esc does not reach cancelOperation.
    EXPECT_EQ(document.controller.cancels, 1);
    ZQFullScreenWindow loose;
    // The window has no controller to ask. The check is simply that the call returns without a
    // crash.
    QCoreApplication::sendEvent(&loose, &esc);
}

// A window's delegate that counts what it hears and may refuse to close.
struct Looker : ZQWindowDelegate {
    QStringList heard;
    bool letClose = true;
    bool windowShouldClose(QWidget*) override
    {
        heard << "close";
        return letClose;
    }
    void windowDidMiniaturize(QWidget*) override { heard << "minimised"; }
    void windowDidDeminiaturize(QWidget*) override { heard << "restored"; }
};

// This controller is a window delegate as well, unlike the plain Controller. That difference
// decides whether the presentation window reports to it.
struct LookingController : Controller, Looker {};
struct LookingObject : QObject, Looker {};

TEST(PresentationWindowTest, ThePresentationWindowReportsToItsControllerWhenThatLooksAfterWindows)
{
    Settings off;
    for (const bool looks : {true, false}) {
        SCOPED_TRACE(looks ? "controller is a window delegate" : "controller is not");
        DocumentWindow document;
        LookingController controller;
        // Otherwise the plain Controller from DocumentWindow stays in place, which is not a
        // ZQWindowDelegate.
        if (looks)
            P::setWindowController(&document.window, &controller);
        LookingObject before;
        P::setWindowDelegate(&document.window, &before);
        ASSERT_EQ(P::windowDelegate(&document.window), &before);
        P::enterPresentationWithProvider(&document.window, nullptr);
        ZQFullScreenWindow* presentation = document.presentation();
        ASSERT_TRUE(presentation);
        // Entering takes the delegate off the document window, whether or not the controller can
        // take over that role.
        EXPECT_FALSE(P::windowDelegate(&document.window));
        // The delegate is one of several base classes, so its address can differ from that of the
        // controller. The cast gives the pointer that windowDelegate returns.
        EXPECT_EQ(P::windowDelegate(presentation), looks ? static_cast<ZQWindowDelegate*>(&controller) : nullptr);
        if (!looks)
            continue;
        // A close request while presenting is the controller's to answer.
        controller.letClose = false;
        // close() returns false when the delegate refuses, and the window must remain on screen.
        EXPECT_FALSE(presentation->close());
        EXPECT_TRUE(presentation->isVisible());
        presentation->setWindowState(Qt::WindowMinimized);
        presentation->setWindowState(Qt::WindowNoState);
        // Exactly one entry per event: the refused close, then minimising, then restoring.
        EXPECT_EQ(controller.heard, (QStringList{"close", "minimised", "restored"}));
        controller.letClose = true;
        EXPECT_TRUE(presentation->close());
        EXPECT_FALSE(presentation->isVisible());
        // The former delegate of the document window must not have heard about the close or the
        // state changes of the presentation window.
        EXPECT_TRUE(before.heard.isEmpty());
    }
}

TEST(PresentationWindowTest, CurrentWindowIsTheSheetOnTheActiveWindow)
{
    QWidget main;
    main.resize(300, 200);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_EQ(P::currentWindow(), &main);
    QDialog sheet(&main);
    sheet.setWindowModality(Qt::WindowModal);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // Showing the sheet may have made it the active window. Activating main again makes
    // currentWindow find the sheet by way of the window it belongs to.
    main.activateWindow();
    // Activation arrives through events, so they are given a short time to be processed.
    QTest::qWait(20);
    QWidget* current = P::currentWindow();
    // On failure the message names the class of the window that was found, or says that there was
    // none.
    EXPECT_TRUE(current == &sheet) << (current ? current->metaObject()->className() : "none");
    // A sheet on the sheet is the next level.
    QDialog second(&sheet);
    second.setWindowModality(Qt::WindowModal);
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    // Now the first sheet is activated, so the search starts one level higher and must still go on
    // to the sheet on top of it.
    sheet.activateWindow();
    QTest::qWait(20);
    EXPECT_EQ(P::currentWindow(), &second);
}

}  // namespace
