// The base screens' lifecycle (build, colour, title; then once per notification, never after
// destruction), the owner-password gate on files `qpdf --encrypt` restricted with the prompt
// answered by script, and sheets ended from either side.

#include "bookmarks/ZQQuickLookPanel.h"
#include "document/TPDFDocument.h"
#include "widgets/ZQSpellingPanel.h"
#include "widgets/CustomAlertView.h"
#include "widgets/base/BaseXibView.h"
#include "widgets/base/ZQBaseWindow.h"
#include "widgets/base/ZQEscapeCloser.h"
#include "widgets/base/ZQNBaseViewController.h"
#include "widgets/base/ZQNBaseWindowController.h"
#include "widgets/base/ZQOwnerPasswordGate.h"
#include "widgets/base/ZQSheet.h"
#include "widgets/base/ZQSheetPresentation.h"
#include "widgets/base/ZQTextFieldSheetController.h"

#include "platform/Document.h"
#include "platform/NotificationCenter.h"
#include "support/FixtureFolder.h"

#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

namespace {

using orlo::test::FixtureFolder;

// These strings must match the names the screens observe. With a different spelling the posts
// would reach nobody and the journals would stay empty.
const QString kAppearance = QStringLiteral("APPAppearanceChangedNotificationName");
const QString kLanguage = QStringLiteral("APPLanguageChangedNotificationName");

// Here the time is tested after a pass, so even 0 ms delivers what is already queued. The tests
// rely on this to separate what happens inside a call from what happens once events run.
void runEventsFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (waited.elapsed() < ms);
}

// On the GUI thread the hooks have run by the time this returns, which is why the tests read the
// journal straight after it. A post from another thread is delivered later, through the event
// loop.
void post(const QString& name)
{
    orlo::NotificationCenter::defaultCenter().post(name);
}

// --- the hooks ----------------------------------------------------------------------------------

using Journal = std::shared_ptr<QStringList>;

// The overrides write a word instead of doing any work, so the list shows which hooks ran, how
// often and in what order. The journal is shared with the test and can still be read after the
// controller is gone.
class JournalViewController : public ZQNBaseViewController {
public:
    explicit JournalViewController(Journal journal) : journal(std::move(journal)) {}
    void initContentView() override { *journal << "content"; }
    void updateUIThemeColor() override { *journal << "theme"; }
    void updateUILanguage() override { *journal << "language"; }
    Journal journal;
};

// Also records initData. That hook is absent from the entries expected at load and appears when a
// sheet begins, so "data" marks a refill and not a build.
class JournalWindowController : public ZQNBaseWindowController {
public:
    explicit JournalWindowController(Journal journal) : journal(std::move(journal)) {}
    void initContentView() override { *journal << "content"; }
    void updateUIThemeColor() override { *journal << "theme"; }
    void updateUILanguage() override { *journal << "language"; }
    void initData() override { *journal << "data"; }
    Journal journal;
};

// For a panel, setup is the hook that builds the content, so it writes the same word as
// initContentView does in the controllers. The names used in registerPanelFiles are those of the
// panel classes.
class JournalPanel : public BaseXibView {
    Q_OBJECT
public:
    explicit JournalPanel(Journal journal) : journal(std::move(journal)) {}
    void setup() override { *journal << "content"; }
    void updateUIThemeColor() override { *journal << "theme"; }
    void updateUILanguage() override { *journal << "language"; }
    Journal journal;
};

// A panel whose interface file holds no view.
class EmptyFilePanel : public JournalPanel {
    Q_OBJECT
public:
    using JournalPanel::JournalPanel;
};

// A panel without an interface file.
class FilelessPanel : public JournalPanel {
    Q_OBJECT
public:
    using JournalPanel::JournalPanel;
};

class JournalContentView : public ZQWindowContentBaseView {
    Q_OBJECT
public:
    explicit JournalContentView(Journal journal) : journal(std::move(journal)) {}
    void initContentView() override { *journal << "content"; }
    void setup() override
    {
        // The base setup runs first and the entry is written after it returns. "setup" as the last
        // word in the expected list therefore shows that content, theme and language had been
        // handled by then.
        ZQWindowContentBaseView::setup();
        *journal << "setup";
    }
    void updateUIThemeColor() override { *journal << "theme"; }
    void updateUILanguage() override { *journal << "language"; }
    Journal journal;
};

// One kind of screen. The make function builds it and brings it to its loaded state, atLoad is the
// exact journal at that moment, and observes tells whether notifications must reach it afterwards.
struct HookCase {
    const char* name;
    std::function<std::unique_ptr<QObject>(Journal)> make;
    QStringList atLoad;
    bool observes;
};

// The panels' interface files, once per program.
void registerPanelFiles()
{
    // Two tests call this in one process. The flag keeps the second call from registering the same
    // objects again.
    static bool registered = false;
    if (!registered) {
        BaseXibView::mainBundle().registerObject("JournalPanel", [] {
            auto view = std::make_unique<QWidget>();
            view->setObjectName("fromFile");
            return view;
        });
        // Later top-level views are ignored.
        BaseXibView::mainBundle().registerObject("JournalPanel", [] { return std::make_unique<QWidget>(); });
        // A plain QObject is no widget, so this file has a top-level object but nothing that can
        // serve as the content view.
        BaseXibView::mainBundle().registerObject("EmptyFilePanel", [] { return std::make_unique<QObject>(); });
        registered = true;
    }
}

// Takes each kind of screen through one script: build, one language change, two appearance
// changes, destruction, then both notifications again. The journal is cleared between steps, so
// each expectation covers its own step.
TEST(BaseScreensTest, BuildColourTitleThenOneHookPerNotificationAndNoneAfterDestruction)
{
    registerPanelFiles();
    const HookCase cases[] = {
        {"view controller",
         [](Journal j) {
             auto c = std::make_unique<JournalViewController>(j);
             // Asking for the view loads it, so the hooks have run before the journal is compared.
             // The window controller does the same through window().
             c->view();
             return std::unique_ptr<QObject>(std::move(c));
         },
         {"content", "theme", "language"}, true},
        {"window controller",
         [](Journal j) {
             auto c = std::make_unique<JournalWindowController>(j);
             c->window();
             return std::unique_ptr<QObject>(std::move(c));
         },
         {"content", "theme", "language"}, true},
        {"panel with a file", [](Journal j) { return std::unique_ptr<QObject>(BaseXibView::create<JournalPanel>(j)); },
         {"content", "theme", "language"}, true},
        {"panel whose file has no view",
         [](Journal j) { return std::unique_ptr<QObject>(BaseXibView::create<EmptyFilePanel>(j)); },
         {"content", "theme", "language"}, true},
        {"panel without a file",
         [](Journal j) { return std::unique_ptr<QObject>(BaseXibView::create<FilelessPanel>(j)); }, {"content"}, false},
        {"content view",
         [](Journal j) { return std::unique_ptr<QObject>(ZQWindowContentBaseView::create<JournalContentView>(j)); },
         {"content", "theme", "language", "setup"}, true},
    };
    for (const HookCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto journal = std::make_shared<QStringList>();
        std::unique_ptr<QObject> screen = c.make(journal);
        // Comparing the whole list checks the order and the count together: a hook that ran twice,
        // or a title set before the content was built, would fail here.
        EXPECT_EQ(*journal, c.atLoad);
        journal->clear();
        post(kLanguage);
        // Exactly one entry for one post. A screen registered twice would write "language" two
        // times.
        EXPECT_EQ(*journal, c.observes ? QStringList{"language"} : QStringList{});
        journal->clear();
        post(kAppearance);
        // Posting twice shows that the observer stays registered after its first call: two posts
        // must give two "theme" entries.
        post(kAppearance);
        EXPECT_EQ(*journal, c.observes ? QStringList({"theme", "theme"}) : QStringList{});
        // The screen is destroyed before the journal is cleared, so words written during
        // destruction are not counted. An entry after this point would mean that an observer had
        // outlived its screen.
        screen.reset();
        journal->clear();
        post(kLanguage);
        post(kAppearance);
        EXPECT_TRUE(journal->isEmpty());
    }
}

// Covers the three sources of a content view: the first view in the file, a plain widget when the
// file has none, and null when no file is registered.
TEST(BaseScreensTest, PanelsTakeTheFirstViewOfTheirFileOrAPlainOne)
{
    registerPanelFiles();
    auto journal = std::make_shared<QStringList>();
    std::unique_ptr<JournalPanel> withFile(BaseXibView::create<JournalPanel>(journal));
    // This must be an ASSERT, since the next line dereferences the pointer.
    ASSERT_TRUE(withFile->contentView());
    EXPECT_EQ(withFile->contentView()->objectName(), "fromFile");
    // The panel is shown before the geometry is read, so that the new size has reached the content
    // view: it fills the whole 200 by 80.
    withFile->resize(200, 80);
    withFile->show();
    EXPECT_EQ(withFile->contentView()->geometry(), QRect(0, 0, 200, 80)) << "pinned to all four edges";

    std::unique_ptr<EmptyFilePanel> empty(BaseXibView::create<EmptyFilePanel>(journal));
    ASSERT_TRUE(empty->contentView());
    // The substitute view has no children, which tells it from a content view with something built
    // inside.
    EXPECT_TRUE(empty->contentView()->children().isEmpty());
    std::unique_ptr<FilelessPanel> fileless(BaseXibView::create<FilelessPanel>(journal));
    EXPECT_FALSE(fileless->contentView());
}

// The hook touches widgets, so it has to run on the GUI thread whichever thread posts.
TEST(BaseScreensTest, ALanguageChangeFromAnotherThreadRetitlesOnTheGuiThread)
{
    auto journal = std::make_shared<QStringList>();
    JournalViewController controller(journal);
    controller.view();
    journal->clear();
    // join() makes sure the post is complete before the first check. As this thread has run no
    // events since, an entry found now could only have been written on the posting thread.
    std::thread([] { post(kLanguage); }).join();
    EXPECT_TRUE(journal->isEmpty()) << "not on the posting thread";
    runEventsFor(20);
    EXPECT_EQ(*journal, QStringList{"language"});
}

// Three parts: a toast that arrives through the event loop, one whose controller goes while the
// request is waiting, and one asked for on the GUI thread.
TEST(BaseScreensTest, ToastsFromAnyThreadShowInTheViewOnlyWhileTheControllerLives)
{
    auto journal = std::make_shared<QStringList>();
    auto controller = std::make_unique<JournalViewController>(journal);
    QWidget* view = controller->view();
    view->resize(400, 300);
    std::thread([&] { controller->showToast("Saved"); }).join();
    EXPECT_FALSE(view->findChild<CustomAlertView*>()) << "moved to the GUI thread";
    runEventsFor(20);
    EXPECT_TRUE(view->findChild<CustomAlertView*>());

    auto gone = std::make_unique<JournalViewController>(journal);
    // A QPointer turns null when its widget is destroyed, so the test can ask about the view
    // without touching freed memory.
    QPointer<QWidget> goneView = gone->view();
    std::thread([&] { gone->showToast("Saved"); }).join();
    // The controller goes after the request was made but before events run. The waiting request
    // must then do nothing and not reach for the old controller.
    gone.reset();
    runEventsFor(20);
    EXPECT_FALSE(goneView) << "the view went with its controller, and nothing was shown";

    JournalWindowController windowController(journal);
    windowController.window()->resize(300, 200);
    // Called on the GUI thread, so the toast has to be there at once: no events are run before the
    // search below.
    windowController.showToast("Copied");
    auto* base = qobject_cast<ZQBaseWindow*>(windowController.window());
    ASSERT_TRUE(base);
    EXPECT_TRUE(base->contentView()->findChild<CustomAlertView*>()) << "in the window's content view";
}

// --- the gate -----------------------------------------------------------------------------------

struct Answer {
    // In these scripts 0 submits the password and 1 cancels, with the password left empty.
    int result;
    QString password;
};

// Gives each test a gate whose prompt is played by a script. The gate is declared after the
// context it points to, so it is destroyed first.
class OwnerPasswordGateTest : public ::testing::Test {
protected:
    FixtureFolder fixtures;
    QObject context;
    ZQOwnerPasswordGate gate{&context};
    std::deque<Answer> answers;
    int promptsShown = 0;
    QList<std::pair<bool, QString>> callbacks;

    void SetUp() override
    {
        // The answer function returns true when it has closed the prompt and false when the prompt
        // stays open. With {0, "wrong"}, {0, "owner"} the first gives false, the loop goes on, and
        // the second gives true. If the script runs out first, the prompt is left open.
        gate.setPrompt([this](const QString&, std::function<bool(int, const QString&)> answer) {
            ++promptsShown;
            // Every scripted answer goes to the same prompt until one closes it.
            while (!answers.empty()) {
                const Answer next = answers.front();
                answers.pop_front();
                if (answer(next.result, next.password))
                    return;
            }
        });
    }
    // Appends instead of overwriting, so that a callback made twice shows up as two entries.
    ZQOwnerPasswordGate::Callback record()
    {
        return [this](bool success, const QString& password) { callbacks.append({success, password}); };
    }
    // The open password is empty, so the file opens without asking, but annotating and modifying
    // are refused until "owner" is given. The "source-" prefix keeps the plain input from sharing
    // a name with the encrypted output.
    QString restricted(const std::string& name)
    {
        const auto file = fixtures.encrypt(fixtures.makePdf("source-" + name), name, "", "owner", 256,
                                           {"--annotate=n", "--modify=none"});
        return QString::fromStdString(file.string());
    }
};

// Where there is nothing to unlock, the callback comes before the call returns, with an empty
// password. Success means that the file can be read and carries no restriction; a missing or
// unreadable file answers false.
TEST_F(OwnerPasswordGateTest, AnswersAtOnceWhereNoPromptIsNeeded)
{
    const QString plain = QString::fromStdString(fixtures.makePdf("plain.pdf").string());
    fixtures.writeFile("garbage.pdf", "not a PDF at all");
    const QString garbage = QString::fromStdString(fixtures.file("garbage.pdf").string());
    struct Case {
        const char* name;
        std::optional<QString> url;
        bool success;
    };
    const Case cases[] = {
        {"no URL", std::nullopt, false},
        {"missing file", fixtures.path().string().c_str() + QStringLiteral("/missing.pdf"), false},
        {"unencrypted", plain, true},
        {"not a PDF", garbage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        callbacks.clear();
        gate.openPermissWithUrl(c.url, record());
        ASSERT_EQ(callbacks.size(), 1) << "answered before returning";
        EXPECT_EQ(callbacks[0].first, c.success);
        EXPECT_EQ(callbacks[0].second, QString());
        EXPECT_FALSE(gate.hasOpenPasswordWindow());
    }
    // Runs events once more, so that a prompt queued by one of the cases would still be counted.
    runEventsFor(10);
    EXPECT_EQ(promptsShown, 0);
}

// The gate counts as open from the moment of the call, while the prompt itself appears when events
// run. That gap lets the test make a second call, and set the answers, before the prompt is shown.
TEST_F(OwnerPasswordGateTest, ARestrictedFileAsksOnceWrongPasswordsKeepThePromptAndCancelReEnables)
{
    const QString file = restricted("restricted.pdf");
    gate.openPermissWithUrl(file, record());
    gate.openPermissWithUrl(file, record());  // dropped: a prompt is open
    EXPECT_TRUE(gate.hasOpenPasswordWindow());
    EXPECT_TRUE(callbacks.isEmpty());
    // Two answers but one prompt: "wrong" leaves it open and "owner" closes it. One callback
    // follows, from the first call; the dropped call gets none.
    answers = {{0, "wrong"}, {0, "owner"}};
    runEventsFor(10);
    EXPECT_EQ(promptsShown, 1);
    ASSERT_EQ(callbacks.size(), 1);
    EXPECT_EQ(callbacks[0], std::make_pair(true, QString("owner")));
    EXPECT_FALSE(gate.hasOpenPasswordWindow());

    callbacks.clear();
    // A cancel reports false with an empty password and must also clear the open state. Otherwise
    // the next call would be dropped like the second one above.
    answers = {{1, ""}};
    gate.openPermissWithUrl(file, record());
    runEventsFor(10);
    ASSERT_EQ(callbacks.size(), 1);
    EXPECT_EQ(callbacks[0], std::make_pair(false, QString()));
    EXPECT_FALSE(gate.hasOpenPasswordWindow()) << "the gate asks again";
    answers = {{1, ""}};
    gate.openPermissWithUrl(file, record());
    runEventsFor(10);
    // One prompt for the accepted password and one for each of the two cancels.
    EXPECT_EQ(promptsShown, 3);
}

// Here "user" does open the document, yet the gate wants owner rights. It must refuse that
// password and keep the same prompt open until "owner" arrives.
TEST_F(OwnerPasswordGateTest, AFileWithAnOpenPasswordAsksForTheOwnerPassword)
{
    const QString file = QString::fromStdString(
        fixtures.encrypt(fixtures.makePdf("source-user.pdf"), "user.pdf", "user", "owner", 256).string());
    answers = {{0, "user"}, {0, "owner"}};
    gate.openPermissWithUrl(file, record());
    runEventsFor(10);
    EXPECT_EQ(promptsShown, 1);
    ASSERT_EQ(callbacks.size(), 1);
    EXPECT_EQ(callbacks[0], std::make_pair(true, QString("owner"))) << "the user password gives no owner rights";
}

// Two things must hold before the operation runs: the gate says yes, and the document object
// already on screen then passes the permission test. The third case separates them, as the gate
// agrees but the document does not change.
TEST_F(OwnerPasswordGateTest, TheOperationRunsOnceOnlyWhenTheDocumentOnScreenGainsThePermission)
{
    const auto commenting = [](const TPDFDocument& d) { return d.allowsCommenting(); };
    struct Case {
        const char* name;
        std::deque<Answer> answers;
        bool unencryptBeforeAsking;
        int runs;
        int prompts;
    };
    const Case cases[] = {
        {"owner password", {{0, "owner"}}, false, 1, 1},
        {"cancel", {{1, ""}}, false, 0, 1},
        // The copy on disk needs no password any more: the gate says yes, but the document on
        // screen stays restricted, so nothing runs and nothing asks again.
        {"file unencrypted meanwhile", {}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = restricted(std::string("op-") + c.name + ".pdf");
        // Loaded before the file may be swapped, so its restrictions come from the encrypted copy
        // whatever is on disk later.
        const auto shown = TPDFDocument::createWithURL(file);
        ASSERT_FALSE(shown->allowsCommenting());
        if (c.unencryptBeforeAsking) {
            // copy_file without an overwrite option fails when the target exists, so the old file
            // has to go first.
            std::filesystem::remove(file.toStdString());
            std::filesystem::copy_file(fixtures.makePdf(std::string("plain-") + c.name + ".pdf"), file.toStdString());
        }
        promptsShown = 0;
        answers = c.answers;
        int runs = 0;
        gate.performWithOwnerRights(shown, commenting, [&] { ++runs; });
        runEventsFor(20);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(promptsShown, c.prompts);
        // The object on screen is itself unlocked by the owner password, so its permission changes
        // exactly in the case where the operation ran.
        EXPECT_EQ(shown->allowsCommenting(), c.runs > 0);
        EXPECT_FALSE(gate.hasOpenPasswordWindow());
    }
}

// No events are run before the first check, so the operation must have run inside the call. The
// second half repeats a cancel through the controller's own gate, which is separate from the
// fixture's and needs its own prompt.
TEST_F(OwnerPasswordGateTest, APermittedOperationRunsAtOnceAndTheControllerCarriesTheGate)
{
    const auto shown = TPDFDocument::createWithURL(QString::fromStdString(fixtures.makePdf("free.pdf").string()));
    int runs = 0;
    gate.performWithOwnerRights(shown, [](const TPDFDocument& d) { return d.allowsCommenting(); }, [&] { ++runs; });
    EXPECT_EQ(runs, 1);

    ZQNBaseViewController controller;
    controller.ownerPasswordGate().setPrompt([this](const QString&, std::function<bool(int, const QString&)> answer) {
        ++promptsShown;
        answer(1, QString());
    });
    controller.openPermissWithUrl(restricted("controller.pdf"), record());
    // The prompt is waiting but has not been shown, and the controller already reports it as open.
    EXPECT_TRUE(controller.hasOpenPasswordWindow());
    runEventsFor(10);
    EXPECT_FALSE(controller.hasOpenPasswordWindow());
    ASSERT_EQ(callbacks.size(), 1);
    EXPECT_FALSE(callbacks[0].first);
}

// --- sheets -------------------------------------------------------------------------------------

class SheetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent.resize(600, 400);
        parent.show();
    }
    ZQBaseWindow parent;
};

// One controller takes three rounds: ended by code, closed by the user, and begun without a
// parent. The window is kept and used again between them.
TEST_F(SheetsTest, OwnSheetEndsFromEitherSideAndCallsTheHandlerKeptThen)
{
    auto journal = std::make_shared<QStringList>();
    JournalWindowController controller(journal);
    int firstCalls = 0;
    int secondCalls = 0;
    // Begin stores this function in the controller's handler field. The test replaces it before
    // the end, so in this round it must not run.
    controller.own_beginSheetModalFor(&parent, [&](const std::optional<QString>& text) {
        EXPECT_FALSE(text);
        ++firstCalls;
    });
    // initData comes last, after the content, colours and titles are in place, so it can fill
    // controls that already exist.
    EXPECT_TRUE(journal->endsWith("data"));
    EXPECT_TRUE(orlo::Sheets::hasSheet(&parent));
    EXPECT_EQ(ZQSheet::sheetParent(controller.window()), &parent);
    // The handler stored when the sheet ends is the one called.
    controller.handler = [&](const std::optional<QString>&) { ++secondCalls; };
    controller.endOwnSheet(ZQSheet::kModalResponseOK);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_FALSE(orlo::Sheets::hasSheet(&parent));
    EXPECT_FALSE(controller.window()->isVisible());

    // The user closing the sheet ends it too, once.
    controller.own_beginSheetModalFor(&parent, [&](const std::optional<QString>&) { ++firstCalls; });
    controller.window()->close();
    EXPECT_EQ(firstCalls, 1);
    EXPECT_FALSE(orlo::Sheets::hasSheet(&parent));
    // No sheet is open any more, so this call must do nothing, and the count stays at 1.
    controller.endOwnSheet();
    EXPECT_EQ(firstCalls, 1);

    // Without a parent nothing shows, but the content is refilled.
    journal->clear();
    controller.own_beginSheetModalFor(nullptr, {});
    // "data" alone: the window was loaded in the first round, so the build hooks do not run again.
    EXPECT_EQ(*journal, QStringList{"data"});
    EXPECT_FALSE(controller.window()->isVisible());
}

// The presenter and the controller are linked both ways: the presenter holds the controller, and
// the controller knows its presenter and carries a flag. Ending from either side must remove these
// records together.
TEST_F(SheetsTest, ResponderSheetsKeepTheirRecordsUntilEndedFromEitherSide)
{
    auto journal = std::make_shared<QStringList>();
    using namespace ZQSheetPresentation;
    QList<std::pair<int, QObject*>> completions;
    const auto complete = [&](int response, QObject* presenter) { completions.append({response, presenter}); };

    // A view that is in no window presents nothing.
    QWidget loose;
    auto controller = std::make_shared<JournalWindowController>(journal);
    zq_beginSheet(&loose, controller, complete);
    // Nothing may be left behind by the refused call, since the same controller is presented
    // properly next.
    EXPECT_FALSE(zq_currentSheetController(&loose));
    EXPECT_FALSE(zq_sheetFlag(controller.get()));

    auto* presenter = new QWidget(parent.contentView());
    // A weak pointer watches the lifetime without adding to it. Once the test drops its own
    // reference, the presenter's record is the owner.
    std::weak_ptr<JournalWindowController> watch = controller;
    zq_beginSheet(presenter, controller, complete);
    EXPECT_EQ(zq_currentSheetController(presenter), controller);
    EXPECT_EQ(zq_sheetParentResponder(controller.get()), presenter);
    EXPECT_TRUE(zq_sheetFlag(controller.get()));
    controller.reset();
    EXPECT_FALSE(watch.expired()) << "the presenter keeps it alive";

    // The presented controller ends itself through its presenter, with the code.
    zq_endSheetIfNeeded(watch.lock().get(), 7);
    ASSERT_EQ(completions.size(), 1);
    EXPECT_EQ(completions[0], std::make_pair(7, static_cast<QObject*>(presenter)));
    EXPECT_FALSE(zq_currentSheetController(presenter));
    EXPECT_TRUE(watch.expired()) << "released with the records";
    zq_endSheetIfNeeded(presenter);
    EXPECT_EQ(completions.size(), 1) << "a second end does nothing";

    // From the presenter's side, without a code: the default response.
    auto second = std::make_shared<JournalWindowController>(journal);
    zq_beginSheet(presenter, second, complete);
    // With no code given, the completion gets the stop response. The test still owns this
    // controller, so its cleared flag and presenter can be read afterwards.
    zq_endSheet(presenter);
    ASSERT_EQ(completions.size(), 2);
    EXPECT_EQ(completions[1].first, ZQSheet::kModalResponseStop);
    EXPECT_FALSE(zq_sheetFlag(second.get()));
    EXPECT_FALSE(zq_sheetParentResponder(second.get()));

    // A controller shown by other means ends through its window's sheet parent.
    int ended = 0;
    // Begun directly on the window, so there is no presenter on record. Ending must fall back to
    // the window's sheet parent and still pass the code 3 on.
    ZQSheet::beginSheet(&parent, second->window(), [&](int response) {
        EXPECT_EQ(response, 3);
        ++ended;
    });
    zq_endSheetIfNeeded(second.get(), 3);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(orlo::Sheets::hasSheet(&parent));
}

// Each case types a page and ends the sheet in one of four ways. OK and Return hand over the text
// as typed, even "x12", so checking it is left to the receiver; Cancel and Escape hand over
// nothing.
TEST_F(SheetsTest, TheGoToPageSheetHandsOverTheTextOnOkOnly)
{
    enum class End { okButton, cancelButton, returnKey, escapeKey };
    struct Case {
        const char* name;
        End end;
        QString typed;
    };
    const Case cases[] = {{"ok with a listed page", End::okButton, "3"},
                          {"ok with any text", End::okButton, "x12"},
                          {"cancel", End::cancelButton, "2"},
                          {"Return in the field", End::returnKey, "5"},
                          {"Escape", End::escapeKey, "2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* sheet = new ZQTextFieldSheetController;
        QStringList received;
        sheet->callback = [&](const QString& text) { received << text; };
        // Asking for the window comes before the first use of the label and the page box.
        sheet->window();
        EXPECT_EQ(ZQTextFieldSheetController::current(), sheet);
        EXPECT_EQ(sheet->pageLabel->text(), "Page:");
        sheet->pageBox->addItems({"1", "2", "3"});
        ZQSheet::beginSheet(&parent, sheet->window(), {});
        // Typed after the sheet has begun, so the text is what the user would leave in the field
        // and not a starting value.
        sheet->pageBox->setEditText(c.typed);
        switch (c.end) {
        case End::okButton: sheet->okButton->click(); break;
        case End::cancelButton: sheet->cancelButton->click(); break;
        case End::returnKey: QTest::keyClick(sheet->textField, Qt::Key_Return); break;
        case End::escapeKey: QTest::keyClick(sheet->textField, Qt::Key_Escape); break;
        }
        const bool ok = c.end == End::okButton || c.end == End::returnKey;
        EXPECT_EQ(received, ok ? QStringList{c.typed} : QStringList{});
        // The controller is still read here, after its sheet has ended. It must therefore outlive
        // the click or key press that ended it; events run at the end of the round.
        EXPECT_EQ(sheet->pageBox->count(), 3) << "a typed page joins no list";
        EXPECT_FALSE(sheet->window()->isVisible());
        EXPECT_FALSE(orlo::Sheets::hasSheet(&parent));
        EXPECT_EQ(ZQTextFieldSheetController::current(), nullptr);
        runEventsFor(5);
    }
}

// The content view starts at 0, 0 and has the window's full size, so the title bar takes no space
// from it. The window is on the stack, so closing it must hide it and not delete it.
TEST(BaseWindowTest, ContentRunsUnderTheTitleBarAndClosingOnlyHides)
{
    ZQBaseWindow window;
    window.resize(300, 200);
    window.show();
    EXPECT_EQ(window.contentView()->geometry(), QRect(0, 0, 300, 200));
    window.close();
    EXPECT_FALSE(window.isReleasedWhenClosed());
    window.show();
    EXPECT_TRUE(window.isVisible());
}

// A window that answers Escape itself: the key is its own, the window stays.
class KeepsEscape : public QWidget {
public:
    KeepsEscape() : QWidget(nullptr, Qt::Window) {}
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            // Adds 1 for plain Escape and 0 for Escape with a modifier. The test sends both, so
            // its final count is 1.
            escapes += event->modifiers() == Qt::NoModifier;
            event->accept();
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

// Sends Escape to one window of each kind and checks whether it closes, then shows it again and
// sends Shift+Escape, which must leave it open.
TEST(EscapeTest, EscapeClosesEveryPanelAndDialogThatLeavesTheKey)
{
    ZQEscapeCloser::install();
    ZQEscapeCloser::install();  // once is enough
    QWidget documentWindow(nullptr, Qt::Window);
    // Marks this window as one that Escape must leave open. It has no key handling of its own, so
    // without the property it would be like the plain window that closes.
    documentWindow.setProperty(ZQEscapeCloser::kStaysOpenOnEscape, true);
    documentWindow.resize(400, 300);
    documentWindow.show();
    auto* keeper = new KeepsEscape;
    int sheetEnded = 0;
    struct Case {
        const char* name;
        std::function<QWidget*()> make;  // shown; the key goes to its focus widget
        bool closes;
        // Tells whether the test deletes the window. False is needed for the two shared panels and
        // for the document window on the stack, which a unique_ptr must not delete.
        bool owned = true;  // the app's own panels live on
    };
    const Case cases[] = {
        {"the bookmark's quick look", [] { return ZQQuickLookPanel::sharedPreviewPanel(); }, true, false},
        {"the spelling panel", [] { return &ZQSpellingPanel::shared(); }, true, false},
        {"a tool window, from the field that has the keyboard", [] {
             auto* tool = new QWidget(nullptr, Qt::Tool);
             auto* field = new QLineEdit(tool);
             field->setFocus();
             return tool;
         }, true},
        {"a window of its own", [] { return new QWidget(nullptr, Qt::Window); }, true},
        {"a dialog", [] { return new QDialog; }, true},
        {"a sheet over the document window", [&] {
             auto* sheet = new QWidget;
             ZQSheet::beginSheet(&documentWindow, sheet, [&](int) { ++sheetEnded; });
             return sheet;
         }, true},
        {"the document window", [&] { return &documentWindow; }, false, false},
        {"a window that takes Escape itself", [&] { return keeper; }, false},
        {"a window in full screen", [] {
             auto* full = new QWidget(nullptr, Qt::Window);
             full->setWindowState(Qt::WindowFullScreen);
             return full;
         }, false},
    };
    // Keeps the windows until the test ends, so the keeper can still be read after the loop.
    // Declared after the document window, it is emptied before that window goes.
    std::vector<std::unique_ptr<QWidget>> made;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* window = c.make();
        if (c.owned)
            made.emplace_back(window);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // A real key press goes to the widget with the focus. In the tool window that is the line
        // edit, so Escape has to close the window from a child as well.
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(!window->isVisible(), c.closes);
        // Another key leaves every window as it is.
        window->show();
        QTest::keyClick(window, Qt::Key_Escape, Qt::ShiftModifier);
        EXPECT_TRUE(window->isVisible());
        // Hidden so that it does not take part in the next case.
        window->hide();
    }
    EXPECT_EQ(sheetEnded, 1) << "the sheet ended as its Cancel ends it";
    EXPECT_EQ(keeper->escapes, 1);
}

}  // namespace

#include "BaseControllersTest.moc"
