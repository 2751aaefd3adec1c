/*
 * Runs documents in app windows through closing, opening, form editing and password entry, and
 * checks what is left afterwards. A test queues the answers to coming questions in
 * prompts->choices and prompts->panels, acts through the browser or its window controller, then
 * reads the leftover answers, the tabs and the document register. An answer still in the queue
 * shows that a question was not asked. Loading and some closes finish in later passes of the event
 * loop, so their results are waited for. The recent list and the application's appearance outlive
 * a single action, so the tests that depend on them set them first and put them back at the end.
 */
#include "AppWindowTestSupport.h"

#include "browser/ZQBrowser.h"
#include "browser/ZQBrowserWindowController.h"
#include "browser/ZQMainMenu.h"
#include "launch/AppDelegate.h"
#include "document/ZQDocumentPageView.h"
#include "document/ZQMainDocument.h"
#include "home/ZQFileSearchView.h"
#include "home/ZQHomeRightView.h"
#include "home/ZQNHomeViewController.h"
#include "tabstrip/ZQToolbarRightView.h"
#include "widgets/ZQPasswordInputWindow.h"
#include "widgets/ZQSecureTextFiled.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "editors/TPDFTextFieldView.h"
#include "pdfview/TPDFListView.h"
#include "platform/DocumentController.h"
#include "theme/Appearance.h"

#include <QApplication>

#include <algorithm>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QToolButton>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <QFile>

using namespace doctest;

namespace {

// Documents in real app windows, with every prompt answered from the script.
class AppWindowTest : public AppWindowShellTest {
protected:
    // Three documents, each with a change not saved; the middle one is the current document.
    std::vector<std::shared_ptr<ZQMainDocument>> openThreeEdited()
    {
        // The tabs end up as home at index 0, then a, b and c at 1 to 3; the closing tests count
        // on that order.
        std::vector<std::shared_ptr<ZQMainDocument>> documents;
        for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) {
            documents.push_back(open(makePdf(name)));
            // Only the change count is raised, the file on disk stays as it was; that is enough
            // for isDocumentEdited() and so for the question on closing.
            documents.back()->zq_updateChangeCount(orlo::Document::ChangeDone);
        }
        // The current document is set by hand to b, so it is neither the first nor the last one
        // that a closing run meets.
        controller().setCurrentDocument(documents[1]);
        return documents;
    }
};

}  // namespace

TEST_F(AppWindowTest, TheWindowIsTheDelegateOfBothRightStripViews)
{
    // This local hides the fixture's controller() function, so the document controller cannot be
    // reached by that name inside this test.
    auto* controller = dynamic_cast<ZQBrowserWindowController*>(window.get());
    ASSERT_NE(controller, nullptr);
    for (ZQToolbarRightView* strip : {controller->rightStripView(), controller->homeRightStripView()})
        EXPECT_EQ(strip->delete_, static_cast<ZQToolbarRightViewDelegate*>(controller));
}

// The menu bar has no background of its own: its titles are drawn on the window's colour, which
// is dark in the dark appearance.
TEST_F(AppWindowTest, TheMenuBarsTitlesReadOnTheWindowInBothAppearances)
{
    auto* controller = dynamic_cast<ZQBrowserWindowController*>(window.get());
    ASSERT_NE(controller, nullptr);
    QWidget* frame = controller->window();
    QMenuBar* bar = ZQMainMenu::menuBarOf(*frame);
    ASSERT_NE(bar, nullptr);
    // Light follows dark, so the second round also shows that the colours follow a switch and do
    // not stay as first set.
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ComponentAppearance::setApplicationAppearance(dark);
        controller->updateViewColor();
        // Read anew in each round, after the colours were updated, because the ground itself
        // changes. Lightness runs from 0 to 255: on a ground of 40 a title needs more than 160, on
        // one of 240 less than 120.
        const int ground = frame->palette().color(QPalette::Window).lightness();
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
            EXPECT_GT(std::abs(bar->palette().color(role).lightness() - ground), 120) << int(role);
    }
    // The appearance belongs to the whole application, so the forced one is dropped for the tests
    // that follow. The checks in the loop are EXPECTs, which do not return, so a failed one still
    // gets here.
    ComponentAppearance::setApplicationAppearance(std::nullopt);
    controller->updateViewColor();
}

// The home tab's tools in the strip act on the front home tab's recent entries.
TEST_F(AppWindowTest, TheHomeTabsStripToolsActOnItsRecentEntries)
{
    // The local takes the name of the fixture's member, hence this->window on the right; below,
    // window means the browser window controller.
    auto* window = dynamic_cast<ZQBrowserWindowController*>(this->window.get());
    ASSERT_NE(window, nullptr);
    // The lists below are compared whole, so an entry left from elsewhere would fail them.
    controller().clearRecentDocuments();
    QStringList recent;
    // The names are picked so that the orders differ: newest first gives Mid, alpha, zeta, and by
    // name without regard to case gives alpha, Mid, zeta. A sort that minded case would put the
    // capital M first and leave the list as it was.
    for (const char* name : {"zeta.pdf", "alpha.pdf", "Mid.png"}) {
        recent << makePdf(name);
        controller().noteNewRecentDocumentURL(recent.last());
    }
    const std::shared_ptr<HBTabContents> front = browser().activeTabContents();
    ASSERT_TRUE(front && front->isHome());
    ZQHomeRightView* entries = std::dynamic_pointer_cast<ZQMainDocument>(front)->homeViewController()->rightInfoView;
    ASSERT_NE(entries, nullptr);
    ZQToolbarRightView* tools = window->homeRightStripView();
    // Reads the view's items at each call, so it gives the list as it stands after the last
    // action; an item with no URL shows up as an empty name.
    const auto shown = [&] {
        QStringList names;
        for (ZQHistoryFileItem* item : entries->items())
            names << QFileInfo(item->fileURL.value_or(QString())).fileName();
        return names;
    };
    // The entries were noted with the document controller directly, so the list is refreshed
    // before the first look at it.
    tools->homeRefreshButton->click();
    EXPECT_EQ(shown(), (QStringList{"Mid.png", "alpha.pdf", "zeta.pdf"})) << "newest first";
    tools->sortPopUpButton->setCurrentIndex(ZQToolbarRightView::byName);
    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // the test emits it itself.
    emit tools->sortPopUpButton->activated(ZQToolbarRightView::byName);
    EXPECT_EQ(shown(), (QStringList{"alpha.pdf", "Mid.png", "zeta.pdf"}));
    tools->filterPopUpButton->setCurrentIndex(ZQFileSearchView::pdfFiles);
    emit tools->filterPopUpButton->activated(ZQFileSearchView::pdfFiles);
    // The filter works on top of the sort: Mid.png goes and the other two stay in order of name.
    EXPECT_EQ(shown(), (QStringList{"alpha.pdf", "zeta.pdf"}));
    // Setting the text is enough, with no Return key; the capitals also show that the search
    // ignores case.
    tools->homeRightSearchField->setText("ZE");
    EXPECT_EQ(shown(), QStringList{"zeta.pdf"});
    // Upload asks for a file to open.
    int asked = 0;
    // Stands in for the file dialog and answers that no file was chosen, so only the asking is
    // tested. It holds the local counter by reference and must not be called once the test has
    // ended.
    entries->fileChooser = [&](QWidget*, const QString&, std::function<void(std::optional<QString>)> answer) {
        ++asked;
        answer(std::nullopt);
    };
    tools->homeUploadButton->click();
    EXPECT_EQ(asked, 1);
    tools->homeRightSearchField->clear();
    controller().clearRecentDocuments();
}

TEST_F(AppWindowTest, CloseAllAsksAboutEveryEditedDocumentTheCurrentOneIncluded)
{
    const auto documents = openThreeEdited();
    // The home tab and the three documents.
    ASSERT_EQ(browser().tabCount(), 4);
    prompts->choices = {orlo::SaveChoice::DontSave, orlo::SaveChoice::DontSave, orlo::SaveChoice::DontSave};

    // False does not mean that the close was refused: the run closes the tabs itself, as the empty
    // window and register below show.
    EXPECT_FALSE(window->windowShouldClose());
    EXPECT_TRUE(prompts->choices.empty());  // three questions, one for each document
    EXPECT_EQ(browser().tabCount(), 0);
    EXPECT_TRUE(controller().documents().isEmpty());
}

TEST_F(AppWindowTest, CancelEndsTheRunWithTheRemainingTabsInPlace)
{
    const auto documents = openThreeEdited();
    // The run goes from the last tab backwards: c takes Don't Save and closes, b takes Cancel, and
    // the run ends before a is asked about.
    prompts->choices = {orlo::SaveChoice::DontSave, orlo::SaveChoice::Cancel};

    window->windowShouldClose();
    // A cancelled run must also drop its closing state, not just stop.
    EXPECT_FALSE(browser().isCloseAllTabViewItem());
    ASSERT_EQ(browser().tabCount(), 3);  // the last tab went; home, a and b stay
    EXPECT_EQ(browser().tabContentsAtIndex(1), documents[0]);
    EXPECT_EQ(browser().tabContentsAtIndex(2), documents[1]);
    EXPECT_TRUE(documents[1]->isDocumentEdited());
}

TEST_F(AppWindowTest, ClosingOneTabAsksFirst)
{
    const auto documents = openThreeEdited();
    // The index stays good for both attempts, since the cancelled one leaves the tabs as they are.
    const int32_t index = browser().indexOfTabContents(documents[2].get());

    prompts->choices = {orlo::SaveChoice::Cancel};
    EXPECT_FALSE(browser().canCloseContentsAt(index));
    EXPECT_EQ(browser().tabCount(), 4);

    // canCloseContentsAt is more than a query: it puts the question, and with this answer the tab
    // is gone when it returns.
    prompts->choices = {orlo::SaveChoice::DontSave};
    browser().canCloseContentsAt(index);
    EXPECT_EQ(browser().tabCount(), 3);
    EXPECT_EQ(browser().indexOfTabContents(documents[2].get()), -1);
}

// What is typed into a field is an edit of the tab when it is closed in the same pass of the
// event loop: the field's value is watched for undo, and the step of that pass counts before the
// question is asked. Undo puts the value back and leaves nothing to ask about; so does an undo
// after the page view made its page objects anew, as it does 0.3 s after a layout.
TEST_F(AppWindowTest, TypingIntoAFieldMarksTheTabAndUndoPutsTheValueBack)
{
    // The objects refer to each other by their place in the list below: 1 the catalog, 2 the page
    // tree, 3 the page, 4 this field, 5 the font. Moving one means changing the references.
    const std::string field = "<< /Type /Annot /Subtype /Widget /FT /Tx /T (city) /V (Paris) /Rect [100 700 300 720] "
                              "/DA (/Helv 12 Tf 0 g) /F 4 /P 3 0 R >>";
    fixtures.writeFile("form.pdf", orlo::test::pdfFromObjects({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 12 Tf 0 g) "
        "/DR << /Font << /Helv 5 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
        field,
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    }));
    AppDelegate delegate;
    const auto document = open(path("form.pdf"));
    ASSERT_TRUE(document);
    delegate.showPages(document);
    TPDFListView* view = document->mainViewControllerObject()->listView();
    ASSERT_TRUE(view);
    // The pages arrive after showPages has returned, so the field can be looked up only once page
    // 0 is there.
    ASSERT_TRUE(waitUntil([&] { return view->document() && view->document()->pageAtIndex(0); }, 5000));
    // The field as the page has it now: a refresh of the page data replaces the objects.
    const auto city = [&] {
        // Keeps the last text field on the page, which is the only one in this form; with no
        // annotations to go through the result is null.
        std::shared_ptr<TPDFTextWidgetAnnotation> found;
        for (const auto& annotation : view->document()->pageAtIndex(0)->annotations().value_or(std::vector<std::shared_ptr<TPDFAnnotation>>()))
            if (auto text = std::dynamic_pointer_cast<TPDFTextWidgetAnnotation>(annotation))
                found = text;
        return found;
    };
    ASSERT_TRUE(city());
    // Showing a form must not count as an edit by itself, or the checks after the undo would prove
    // nothing.
    ASSERT_FALSE(document->isDocumentEdited());

    view->editAnnotationTextWidget(city());
    ASSERT_TRUE(view->textWidgetField());
    QLineEdit* line = view->textWidgetField()->textField();
    // Selects the old value, so that typing replaces Paris; without it the field could end up with
    // both words.
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(line, "Lyon");
    // No wait may be put between the typing and the close: a pass of the event loop would let the
    // change be reported in the ordinary way, and the case tested here would be lost.
    const int32_t index = browser().indexOfTabContents(document.get());
    prompts->choices = {orlo::SaveChoice::Cancel};
    EXPECT_FALSE(browser().canCloseContentsAt(index)) << "closing asks";
    EXPECT_TRUE(prompts->choices.empty()) << "the question was asked";
    EXPECT_EQ(browser().indexOfTabContents(document.get()), index);
    EXPECT_EQ(city()->stringValue(), "Lyon");
    EXPECT_TRUE(document->isDocumentEdited());
    // The star in the title may come in a later pass than the edited state, so it is waited for.
    EXPECT_TRUE(waitUntil([&] { return document->title().startsWith("*"); }, 5000)) << document->title().toStdString();

    // The change reports of the typing and of the undo arrive in later passes: they are the
    // undo step's, and count no more.
    QTest::qWait(100);
    ASSERT_TRUE(document->undoManager().undo());
    EXPECT_EQ(city()->stringValue(), "Paris");
    QTest::qWait(100);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_FALSE(document->title().startsWith("*")) << document->title().toStdString();
    // Put there to stay unused. If the close at the end asked after all, it would take this
    // answer, the tab would stay and the count of 1 checked last would be 0.
    prompts->choices = {orlo::SaveChoice::Cancel};
    // Forces the refresh that makes the page objects anew, so the redo has to find the field among
    // the new objects and cannot rely on the one that was edited.
    view->updateRender(true);
    ASSERT_TRUE(document->undoManager().redo());
    EXPECT_EQ(city()->stringValue(), "Lyon") << "the redo reaches the field after the refresh";
    QTest::qWait(100);
    EXPECT_TRUE(document->isDocumentEdited());
    // The same once more before the undo, since the redo was made on the objects of the previous
    // refresh.
    view->updateRender(true);
    ASSERT_TRUE(document->undoManager().undo());
    EXPECT_EQ(city()->stringValue(), "Paris");
    QTest::qWait(100);
    EXPECT_FALSE(document->isDocumentEdited());
    EXPECT_TRUE(browser().canCloseContentsAt(index)) << "nothing left to ask about";
    EXPECT_EQ(prompts->choices.size(), 1u);
}

// A new document never saved is asked about like an edited one: Save goes through the save
// panel (a cancelled panel keeps the tab and its draft), Don't Save closes it and lets its draft
// go, Cancel keeps it.
TEST_F(AppWindowTest, ClosingANewDocumentAsksSaveDontSaveOrCancel)
{
    // An empty panel stands for a cancelled save panel; in the rows that do not save, it is just a
    // filler. closes tells whether the tab is expected to go.
    struct Case {
        const char* name;
        orlo::SaveChoice choice;
        std::optional<orlo::SavePanelResult> panel;
        bool closes;
    };
    // The file is made only to learn the fixtures' folder, where the save panel's chosen path is
    // to lie.
    const QString folder = QFileInfo(makePdf("anchor.pdf")).absolutePath();
    const std::vector<Case> cases = {
        {"save", orlo::SaveChoice::Save, orlo::SavePanelResult{folder + "/chosen.pdf", ZQMainDocument::kPDFType}, true},
        {"save, panel cancelled", orlo::SaveChoice::Save, std::nullopt, false},
        {"don't save", orlo::SaveChoice::DontSave, std::nullopt, true},
        {"cancel", orlo::SaveChoice::Cancel, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's place in the table numbers the file, draft-0.pdf to draft-3.pdf, so a draft
        // removed or kept in one row cannot affect the next. It needs c to be a reference into the
        // table, not a copy.
        const QString draft = makePdf("draft-" + std::to_string(&c - cases.data()) + ".pdf");
        const auto document = open(draft);
        ASSERT_TRUE(document);
        // No change is counted here, so the question comes from the document being new and not
        // from an edit.
        document->setIsNewCreated(true);
        prompts->choices = {c.choice};
        prompts->panels = {c.panel};
        const qsizetype asked = prompts->choices.size();
        // False in every row, also where the tab goes: the result does not tell whether the
        // document closes, so the wait below finds that out.
        EXPECT_FALSE(browser().canCloseContentsAt(browser().indexOfTabContents(document.get())));
        EXPECT_EQ(prompts->choices.size(), asked - 1) << "the question was asked";
        // The wait has to end as the row says. A tab that should go gets up to 5 s; one that
        // should stay is watched for 100 ms, and running out of time is then the right result.
        EXPECT_EQ(waitUntil([&] { return browser().indexOfTabContents(document.get()) == -1; }, c.closes ? 5000 : 100),
                  c.closes);
        const QStringList recent = orlo::DocumentController::shared().recentDocumentURLs();
        // Only the first row has a chosen path: the file must be there and the recent list must
        // name it, not the draft.
        if (c.panel) {
            EXPECT_TRUE(QFile::exists(c.panel->path));
            EXPECT_TRUE(recent.contains(c.panel->path));
        }
        EXPECT_EQ(QFile::exists(draft), !c.closes) << "a closed draft goes, a kept one stays";
        // A closed draft's file is gone, so it must not be offered as recent. A kept document is
        // closed directly here, so that its tab is not still open in the next row.
        if (c.closes)
            EXPECT_FALSE(recent.contains(QFileInfo(draft).absoluteFilePath()));
        else
            document->close();
    }
}

// Closing the window with a new document in it asks the same question; Cancel stops the close
// and keeps every tab.
TEST_F(AppWindowTest, CancelOnANewDocumentStopsClosingTheWindow)
{
    const auto kept = open(makePdf("kept.pdf"));
    const auto draft = open(makePdf("draft.pdf"));
    ASSERT_TRUE(kept && draft);
    draft->setIsNewCreated(true);
    // One answer is enough: kept.pdf has no change and is not new, so only the draft asks.
    prompts->choices = {orlo::SaveChoice::Cancel};
    const int32_t tabs = browser().tabCount();
    browser().windowDidBeginToClose();
    EXPECT_TRUE(prompts->choices.empty()) << "asked";
    EXPECT_FALSE(browser().isCloseAllTabViewItem());
    EXPECT_EQ(browser().tabCount(), tabs);
    EXPECT_TRUE(prompts->panels.empty()) << "no save panel instead of the question";
}

namespace {

// Returns the visible password window, or null after 100 rounds. Each round serves the event loop
// for about 10 ms at most and returns sooner when nothing is pending, so the limit is on rounds
// and not a fixed time. Hidden windows are passed over, as an earlier prompt may still exist.
ZQPasswordInputWindow* waitForPrompt()
{
    for (int i = 0; i < 100; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* prompt = qobject_cast<ZQPasswordInputWindow*>(widget); prompt && prompt->isVisible())
                return prompt;
    }
    return nullptr;
}

// Types the password and presses OK for Ok, Cancel for any other button. The field is not cleared
// first, so a second answer to the same prompt counts on the prompt having let go of the first
// text.
void answer(ZQPasswordInputWindow* prompt, const QString& password, QDialogButtonBox::StandardButton button)
{
    QTest::keyClicks(prompt->secureTextFiled()->activeField(), password);
    (button == QDialogButtonBox::Ok ? prompt->confirmButton() : prompt->cancelButton())->click();
    // Lets what the click has queued run before the caller looks at the result.
    QCoreApplication::processEvents();
}

}  // namespace

TEST_F(AppWindowTest, LockedDocumentAsksForItsPasswordUntilItOpensOrIsCancelled)
{
    const QString locked = QString::fromStdString(
        fixtures.encrypt(fixtures.makePdf("plain.pdf", 2), "locked.pdf", "secret", "owner", 256).string());
    AppDelegate delegate;
    const auto document = open(locked);
    ASSERT_TRUE(document);
    // The document opens while still locked; the password is asked for only when its pages are to
    // be shown.
    ASSERT_TRUE(document->mainViewControllerObject()->document()->isLocked());
    delegate.showPages(document);

    ZQPasswordInputWindow* prompt = waitForPrompt();
    ASSERT_TRUE(prompt);
    answer(prompt, "wrong", QDialogButtonBox::Ok);
    // The same window stays up after a wrong password, so the pointer is good for the second
    // answer.
    EXPECT_TRUE(prompt->isVisible());  // asked again
    EXPECT_TRUE(document->mainViewControllerObject()->document()->isLocked());
    answer(prompt, "secret", QDialogButtonBox::Ok);
    EXPECT_FALSE(document->mainViewControllerObject()->document()->isLocked());
    // The two pages are those of the plain file, which shows that the unlocked content has reached
    // the page view.
    auto* pages = document->mainViewControllerObject()->view()->findChild<ZQDocumentPageView*>();
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->pageCount(), 2);

    // Cancel closes the tab of a locked document.
    const QString other = QString::fromStdString(
        fixtures.encrypt(fixtures.makePdf("plain2.pdf"), "locked2.pdf", "secret", "owner", 256).string());
    const auto second = open(other);
    ASSERT_TRUE(second);
    delegate.showPages(second);
    // Looked up again, because this is the second document's prompt and the old pointer belongs to
    // the first one's.
    prompt = waitForPrompt();
    ASSERT_TRUE(prompt);
    answer(prompt, "", QDialogButtonBox::Cancel);
    EXPECT_EQ(browser().indexOfTabContents(second.get()), -1);
    EXPECT_NE(browser().indexOfTabContents(document.get()), -1);
}

TEST_F(AppWindowTest, OpeningAFileGoesByItsKind)
{
    auto& w = static_cast<ZQBrowserWindowController&>(*window);
    // Has a PDF's first line and nothing usable after it, so it passes for a PDF and fails as
    // damaged, while notes.txt is turned down for its kind.
    fixtures.writeFile("broken.pdf", "%PDF-1.7\nnot a pdf at all");
    fixtures.writeFile("notes.txt", "hello");
    const QString upper = makePdf("UPPER.PDF");

    fixtures.writeFile("photo.png", "not really");
    w.openFileWithFilePath(path("photo.png"));  // left to the image tools: nothing at all
    EXPECT_TRUE(prompts->alerts.isEmpty());
    EXPECT_TRUE(eventActions().isEmpty());

    // Anything else is opened as a PDF, and says why it is none.
    w.openFileWithFilePath(path("notes.txt"));
    ASSERT_TRUE(waitUntil([&] { return !prompts->alerts.isEmpty(); }));
    EXPECT_EQ(prompts->alerts[0].message.toStdString(),
              "The file “notes.txt” could not be opened because it is not a PDF file.");
    EXPECT_EQ(prompts->alerts[0].window, window->window());

    // Alerts and events are emptied so that index 0 and the exact event list below speak of
    // broken.pdf alone.
    prompts->alerts.clear();
    ZQEventManager::shared().clearEvents();
    w.openFileWithFilePath(path("broken.pdf"));
    ASSERT_TRUE(waitUntil([&] { return !prompts->alerts.isEmpty(); }));
    EXPECT_EQ(prompts->alerts[0].message.toStdString(),
              "The file “broken.pdf” could not be opened. It is damaged and could not be repaired.");
    EXPECT_EQ(eventActions(), (QStringList{"File_Open_fail", "File_Open_All"}));
    EXPECT_TRUE(controller().documents().isEmpty());

    // The files of one drop that cannot be opened share one alert.
    prompts->alerts.clear();
    // Three paths but a count of two: the text file and the damaged one fail, and the image is
    // left aside without being counted.
    w.openFilesWithFilePaths({path("notes.txt"), path("broken.pdf"), path("photo.png")});
    ASSERT_TRUE(waitUntil([&] { return !prompts->alerts.isEmpty(); }));
    ASSERT_EQ(prompts->alerts.size(), 1);
    EXPECT_EQ(prompts->alerts[0].message, "2 files could not be opened.");

    w.openFileWithFilePath(upper);
    // Checked with no wait in between, as the document must be registered by the time the call
    // returns.
    ASSERT_EQ(controller().documents().size(), 1) << "in the register while it loads";
    const auto loading = std::dynamic_pointer_cast<ZQMainDocument>(controller().documents().first());
    EXPECT_TRUE(loading->isLoading()) << "its tab shows the loading look at once";
    EXPECT_EQ(browser().activeTabContents(), std::static_pointer_cast<HBTabContents>(loading));
    ASSERT_TRUE(waitUntil([&] { return !loading->isLoading(); }));
    // While loading, the tab has a view of its own; afterwards view() gives the main view
    // controller's, which is why this is compared only after the wait.
    EXPECT_EQ(loading->view(), loading->mainViewControllerObject()->view()) << "the loaded document fills it";
    const int32_t tabs = browser().tabCount();
    // Opening it again selects its tab and opens nothing new.
    browser().selectTabAtIndex(0);
    // No wait follows: for a file already open, its tab is selected within the call.
    w.openFileWithFilePath(upper);
    EXPECT_EQ(controller().documents().size(), 1);
    EXPECT_EQ(browser().tabCount(), tabs);
    const auto opened = std::dynamic_pointer_cast<ZQMainDocument>(controller().documents().first());
    EXPECT_EQ(browser().activeTabContents(), std::static_pointer_cast<HBTabContents>(opened));
}

TEST_F(AppWindowTest, FreePathsNumberTheBaseName)
{
    // The content does not matter here, only which names are taken.
    fixtures.writeFile("report.pdf", "x");
    fixtures.writeFile("report1.pdf", "x");
    fixtures.writeFile("scan.pdf", "x");
    struct Case {
        QString given;
        QString unique;
        QString bracketed;
    };
    // report.pdf and report1.pdf are taken, so the plain numbering goes on to report2.pdf, while
    // report(1).pdf is still free. A free path comes back unchanged, except that fetchUniquePath
    // adds .pdf to a name without an extension.
    const Case cases[] = {
        {path("report.pdf"), path("report2.pdf"), path("report(1).pdf")},
        {path("scan.pdf"), path("scan1.pdf"), path("scan(1).pdf")},
        {path("free.pdf"), path("free.pdf"), path("free.pdf")},
        {path("noext"), path("noext.pdf"), path("noext")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZQBrowserWindowController::fetchUniquePath(c.given), c.unique) << c.given.toStdString();
        EXPECT_EQ(ZQBrowserWindowController::fetchDifferentFilePathWithFilePath(c.given), c.bracketed)
            << c.given.toStdString();
    }
    const QString tag = ZQBrowserWindowController::tagString();
    EXPECT_EQ(tag.size(), 16);
    EXPECT_TRUE(std::all_of(tag.begin(), tag.end(), [](QChar c) { return c.isDigit(); }));
}
