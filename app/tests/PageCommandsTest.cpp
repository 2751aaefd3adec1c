// The organiser's commands: their selection rules and toasts, the owner password a restricted
// document asks for, copy and paste between documents, where a paste goes, and replacing pages by
// the files the user chooses.

#include "PageEditsTestSupport.h"

#include "DocumentTestSupport.h"

#include "pages/ZQNOrganiserServices.h"
#include "pages/ZQNExtractPDFWindowController.h"
#include "pages/ZQNSplitPDFWindowController.h"

#include "feedback/ComponentMessage.h"
#include "document/TPDFKit.h"
#include "menus/ComponentMenuitemProperty.h"
#include "platform/DocumentController.h"
#include "platform/pdf/PDFDocument.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/base/ZQOwnerPasswordGate.h"

#include <filesystem>
#include <fstream>

using namespace organisertest;

namespace {

using Grid = ZQNThumbnailBaseViewController;

// One row of the selection-rule table. Selections are zero-based page positions and each letter
// names one page, so {1, 2} on "ABCD" means B and C, and deleting them leaves "AD".
struct RuleCase {
    const char* name;
    std::set<int64_t> selection;
    std::function<void(Grid&)> command;
    QString message;      // the toast, empty for none
    std::string after;    // the pages afterwards
};

// Runs each command on a grid of its own and compares three results: the message kept by the grid,
// the toasts on screen and the page order. A refused command must leave the order as it was.
TEST(PageCommands, SelectionRulesRefuseWithAToast)
{
    // The reverse row shows that unselected pages hold their places: with {0, 1, 3} selected, A, B
    // and D are dealt back in reverse into places 0, 1 and 3 while C stays at 2, giving "DBCA".
    const std::vector<RuleCase> cases = {
        {"delete nothing", {}, [](Grid& g) { g.deletePages(); }, Grid::kNoPagesSelected, "ABCD"},
        {"delete everything", {0, 1, 2, 3}, [](Grid& g) { g.deletePages(); }, Grid::kCannotDeleteAll, "ABCD"},
        {"delete two", {1, 2}, [](Grid& g) { g.deletePages(); }, QString(), "AD"},
        {"menu delete nothing", {}, [](Grid& g) { g.deleteMenuItemAciton(); }, Grid::kNoPagesSelected, "ABCD"},
        {"menu delete everything", {0, 1, 2, 3}, [](Grid& g) { g.deleteMenuItemAciton(); }, Grid::kCannotDeleteAll,
         "ABCD"},
        {"cut nothing", {}, [](Grid& g) { g.cutMenuItemAciton(); }, Grid::kNoPagesSelected, "ABCD"},
        {"cut everything", {0, 1, 2, 3}, [](Grid& g) { g.cutMenuItemAciton(); }, Grid::kCannotDeleteAll, "ABCD"},
        {"cut one", {0}, [](Grid& g) { g.cutMenuItemAciton(); }, QString(), "BCD"},
        {"reverse one", {2}, [](Grid& g) { g.reverseSelectedPages(); }, Grid::kSelectTwoPages, "ABCD"},
        {"reverse three", {0, 1, 3}, [](Grid& g) { g.reverseSelectedPages(); }, QString(), "DBCA"},
        {"rotate nothing", {}, [](Grid& g) { g.rotatePageLeftAction(); }, Grid::kNoPagesSelected, "ABCD"},
        {"split nothing", {}, [](Grid& g) { g.splitPages(); }, Grid::kNoPagesSelected, "ABCD"},
    };
    // A named object, not a temporary: it works through its lifetime and has to last until the
    // last row has run.
    const AgreeingToQuestions agreeing;
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so no message, toast or page order is carried over from the row
        // before.
        LetteredOrganiser o("ABCD");
        o.view()->selectItems(c.selection);
        c.command(*o.grid);
        EXPECT_EQ(o.grid->lastSelectionMessage, c.message);
        const auto toasts = o.grid->view()->findChildren<ComponentMessage*>();
        // Counts the toasts exactly: a refusal shown twice fails here just as a missing one does,
        // and a command that went through must show none.
        EXPECT_EQ(toasts.size(), c.message.isEmpty() ? 0 : 1);
        EXPECT_EQ(o.order(), c.after);
    }
}

// Nothing is selected, so the delete is refused, yet its event still has to be recorded: the
// recording must not depend on the selection check passing.
TEST(PageCommands, DeleteRecordsItsEventEvenWhenItRefuses)
{
    LetteredOrganiser o("AB");
    // The event list is shared by the whole process. Without clearing it, events from earlier
    // tests would be counted below.
    ZQEventManager::shared().clearEvents();
    o.grid->deletePages();
    ASSERT_EQ(ZQEventManager::shared().events().size(), 1);
    EXPECT_EQ(ZQEventManager::shared().events()[0], (ZQEventManager::Event{"Subtbr", "PageEdit", "PageEdit_Delete", 2}));
}

// A document whose owner forbids putting pages together, with the prompt's answers scripted.
struct RestrictedOrganiser : LetteredOrganiser {
    // One entry for each prompt opened, not for each password typed: a wrong password followed by
    // the right one in the same prompt adds a single entry. The list grows over the whole test.
    std::vector<QString> asked;
    // Replies taken from the front: a result code and the password typed. The tests use 1 for
    // Cancel and 0 for a password that was entered.
    std::deque<std::pair<int, QString>> answers;
    // The base first makes an ordinary "ABCD" file, then an encrypted copy is opened in its place.
    // Its user password is empty, so it opens without asking, while "owner" is what lifts the ban
    // on assembling pages.
    RestrictedOrganiser() : LetteredOrganiser("ABCD", "Plain.pdf")
    {
        open(folder.encrypt(folder.file("Plain.pdf"), "Locked.pdf", "", "owner", 256, {"--assemble=n"}));
        // The prompt captures this, so the fixture has to stay where it is for as long as the gate
        // can call it.
        grid->ownerPasswordGate().setPrompt([this](const QString& url, std::function<bool(int, const QString&)> answer) {
            asked.push_back(url);
            // Answers until one is accepted or the script runs out. With "wrong" then "owner", the
            // first call returns false, the loop goes round again, and the second returns true and
            // ends the prompt. Each reply is taken off before it is given, so it cannot be used
            // twice.
            while (!answers.empty()) {
                const auto [result, password] = answers.front();
                answers.pop_front();
                if (answer(result, password))
                    return;
            }
        });
    }
};

// Follows one document from locked to unlocked, so the steps depend on their order: the count of
// prompts adds up from 0 to 1 to 2 and the selection made before Cancel is still there for the
// next delete.
TEST(PageCommands, ARestrictedDocumentAsksOnceAndTheCommandRunsAgain)
{
    const AgreeingToQuestions agreeing;
    RestrictedOrganiser o;
    // Checks the fixture itself: on a document that allowed assembly, the missing prompt in the
    // first step would prove nothing.
    ASSERT_FALSE(o.document->allowsDocumentAssembly());
    o.view()->selectItems({1});

    // Every page selected: the count is refused before any question.
    o.view()->selectItems({0, 1, 2, 3});
    o.grid->deletePages();
    drain();
    EXPECT_TRUE(o.asked.empty());
    EXPECT_EQ(o.grid->lastSelectionMessage, Grid::kCannotDeleteAll);

    // Cancel changes nothing.
    o.view()->selectItems({1});
    // The page count and the permission are both checked after this Cancel, as either a delete
    // that ran anyway or an unlock without a password would be wrong.
    o.answers = {{1, QString()}};
    o.grid->deletePages();
    drain();
    EXPECT_EQ(o.asked.size(), 1u);
    EXPECT_EQ(o.document->pageCount(), 4u);
    EXPECT_FALSE(o.document->allowsDocumentAssembly());

    // A wrong password is asked again; the right one unlocks and the delete runs once.
    o.answers = {{0, QStringLiteral("wrong")}, {0, QStringLiteral("owner")}};
    // The selection is not set again: B is still selected from the cancelled attempt, so the
    // command run after unlocking turns "ABCD" into "ACD".
    o.grid->deletePages();
    drain();
    EXPECT_EQ(o.asked.size(), 2u);
    EXPECT_TRUE(o.document->allowsDocumentAssembly());
    EXPECT_EQ(o.order(), "ACD");
    // A single change for the whole test so far: the refused and the cancelled deletes report
    // none, and the one that asked must not run both before and after the password.
    EXPECT_EQ(o.owner.changes, 1);

    // Unlocked now: the next command asks nothing.
    o.view()->selectItems({0});
    o.grid->rotatePageRightAction();
    drain();
    EXPECT_EQ(o.asked.size(), 2u);
    EXPECT_EQ(o.page(0)->rotation(), 90);
}

// The copied pages live in the shared thumbnail manager rather than in either grid, which is how
// they get from one document to the other. Paste is called with no menu row here, so the place
// comes from the selection alone.
TEST(PageCommands, CopyInOneDocumentAndPasteIntoAnother)
{
    LetteredOrganiser a("ABCD", "A.pdf");
    LetteredOrganiser b("XYZ", "B.pdf");
    a.view()->selectItems({1, 3});
    a.grid->copyMenuItemAciton();
    ASSERT_EQ(ZQNThumbnailManager::manager().copyPages.size(), 2u);
    // The clipboard keeps the pages as they were copied.
    a.grid->deletePages({1});

    // With X selected the pages go in after it, giving "XBDYZ", and the two new ones at 1 and 2
    // become the selection. B arrives although it has been deleted from its own document.
    b.view()->selectItems({0});
    b.grid->pastMenuItemAcitonWithMenuitemProperty(nullptr);
    EXPECT_EQ(b.order(), "XBDYZ");
    EXPECT_EQ(b.view()->selectionIndexPaths(), (std::set<int64_t>{1, 2}));
    // Pasting again puts the same pages in again, as a step of its own.
    drain();
    // With neither a selection nor a menu point the paste goes to the end, so "XBDYZ" becomes
    // "XBDYZBD". One undo then takes out these two pages and leaves the first paste in place.
    b.view()->selectItems({});
    b.grid->pastMenuItemAcitonWithMenuitemProperty(nullptr);
    EXPECT_EQ(b.order(), "XBDYZBD");
    ASSERT_TRUE(b.undo.undo());
    EXPECT_EQ(b.order(), "XBDYZ");

    // Copy with nothing selected empties the clipboard: a paste then inserts nothing.
    a.view()->selectItems({});
    a.grid->copyMenuItemAciton();
    EXPECT_TRUE(ZQNThumbnailManager::manager().copyPages.empty());
    drain();
    b.grid->pastMenuItemAcitonWithMenuitemProperty(nullptr);
    EXPECT_EQ(b.order(), "XBDYZ");
    EXPECT_TRUE(b.view()->selectionIndexPaths().empty());
    // An empty paste leaves no step behind: undo takes the first paste out.
    ASSERT_TRUE(b.undo.undo());
    EXPECT_EQ(b.order(), "XYZ");
}

// Checks the place worked out for a point first, which inserts nothing, and then one real paste
// through a menu row. The selection is emptied after copying, since a selected page would
// otherwise decide the place.
TEST(PageCommands, APasteWithNothingSelectedGoesWhereTheMenuWasOpened)
{
    LetteredOrganiser o("ABCDEFGHIJ");
    o.view()->selectItems({0});
    o.grid->copyMenuItemAciton();
    o.view()->selectItems({});
    QWidget* box = o.grid->backViewBox();
    // Gives a cell's rectangle in the coordinates of the box around the grid, trimmed by 12 on the
    // left and right and by 8 at the top and bottom. A point 6 to the right of this frame
    // therefore still lies in the cell's own outer strip.
    auto frameOf = [&](int64_t item) {
        QRect r = o.view()->visualRect(o.view()->model()->index(int(item), 0));
        r.adjust(12, 8, -12, -8);
        return QRect(o.view()->viewport()->mapTo(box, r.topLeft()), r.size());
    };
    // The grid's rows: find the first cell of the second row.
    int64_t secondRow = 1;
    // Finds the row break by comparing top edges, so the test does not depend on how many cells
    // fit in a row. It does need the ten pages to take more than one row.
    while (frameOf(secondRow).top() == frameOf(0).top())
        ++secondRow;
    const QRect rowStart = frameOf(secondRow);
    const QRect third = frameOf(secondRow + 2);
    const QRect last = frameOf(9);
    struct Click {
        const char* name;
        QPoint at;
        int64_t index;
    };
    // With four cells in a row, for example, the second row begins at 4: its margin gives 4, the
    // gap after its third cell (item 6) gives 7, and a point below the last row gives 10, which is
    // the end of the document.
    const std::vector<Click> clicks = {
        {"in the left margin", QPoint(10, rowStart.center().y()), secondRow},
        {"between cells", QPoint(third.right() + 6, third.center().y()), secondRow + 3},
        {"below the last row", QPoint(last.center().x(), last.bottom() + 30), 10},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.name);
        EXPECT_EQ(o.grid->pasteIndexAtPoint(click.at), click.index);
    }
    // Through the menu row, whose point is in window coordinates.
    const QPointF windowPoint = box->mapTo(box->window(), clicks[1].at);
    // The last argument is what matters here: the row carries the point where the menu was opened.
    // The point is mapped to the window first, so the paste has to map it back to reach the same
    // gap.
    auto row = std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                           ComponentState::normal, std::nullopt, std::nullopt,
                                                           std::nullopt, QString(), QString(), QVariant(windowPoint));
    o.grid->pastMenuItemAcitonWithMenuitemProperty(row);
    // The copy of A lands in the gap, while the first A stays at 0, so the document grows from ten
    // pages to eleven.
    EXPECT_EQ(o.fileOrderAt(secondRow + 3), 'A');
    EXPECT_EQ(o.document->pageCount(), 11u);
}

// The clipboard, the scanner, the open panel and the conversion, answered by the test.
struct FakeIntake : FakeConversion {
    // Null stands for a clipboard with nothing usable on it.
    std::shared_ptr<TPDFDocument> clipboard;
    // Kept instead of called at once, so the test can change the selection between opening the
    // scanner and the arrival of the page.
    std::function<void(const QString&)> scanned;
    std::set<int64_t> resizePages;
    std::function<void()> resized;
    QStringList chosen;
    // Counts the open panels, to show that a refused command never gets as far as asking for
    // files.
    int panels = 0;
    std::shared_ptr<TPDFDocument> documentFromClipboard() override { return clipboard; }
    QStringList chooseFiles(QWidget*, const QStringList&, bool) override
    {
        ++panels;
        return chosen;
    }
    void openScanner(std::function<void(const QString&)> imported) override { scanned = std::move(imported); }
    void openResizeWindow(QWidget*, const std::shared_ptr<TPDFDocument>&, const std::set<int64_t>& pages,
                          std::function<void()> finished) override
    {
        resizePages = pages;
        resized = std::move(finished);
    }
};

// One document goes through all the steps, so each order builds on the one before. The fake
// records what it is handed and the test calls the stored completions itself.
TEST(PageCommands, ClipboardScannerResizeAndSplitOpenWhatDoesTheWork)
{
    LetteredOrganiser o("ABCDEFGHIJ");
    auto intake = std::make_shared<FakeIntake>();
    ZQNOrganiserServices::setShared(intake);

    // The clipboard's pages go after the selected page; the first of them alone is selected.
    intake->clipboard = o.lettered("Clip.pdf", "XY");
    o.view()->selectItems({2});
    o.grid->insertFromClipboard();
    // X and Y land at positions 3 and 4 after C. The selection holds position 3 alone, which the
    // owner shows counted from one, as "4".
    EXPECT_EQ(o.order(), "ABCXYDEFGHIJ");
    EXPECT_EQ(o.view()->selectionIndexPaths(), std::set<int64_t>{3});
    EXPECT_EQ(o.owner.shownRange(), "4");
    // Nothing usable there: nothing happens.
    intake->clipboard = nullptr;
    o.grid->insertFromClipboard();
    EXPECT_EQ(o.document->pageCount(), 12u);

    // The scanned page goes after the page that was selected when the scanner opened.
    o.view()->selectItems({6});
    o.grid->insertFromScanner();
    ASSERT_TRUE(intake->scanned);
    QImage scan(30, 30, QImage::Format_RGB32);
    scan.fill(Qt::white);
    const QString path = qs(o.folder.file("scan.png"));
    ASSERT_TRUE(scan.save(path));
    // Moves the selection before the scan arrives. The page must still go to 7, after the page
    // selected when the scanner opened; following the current selection would put it at 1.
    o.view()->selectItems({0});
    intake->scanned(path);
    // The underscore stands for a page without a letter, here the scanned picture.
    EXPECT_EQ(o.fileOrderAt(7), '_');

    o.view()->selectItems({1, 4});
    o.grid->resizePages();
    EXPECT_EQ(intake->resizePages, (std::set<int64_t>{1, 4}));
    ASSERT_TRUE(intake->resized);
    intake->resized();
    EXPECT_EQ(o.owner.resizes, 1);
    ZQNOrganiserServices::setShared(nullptr);

    // The selection {1, 4} made for resizing is still in force, which is why the sheet is expected
    // to hold two index paths.
    o.grid->splitPages();
    auto* split = qobject_cast<ZQNSplitPDFWindowController*>(o.grid->lastSheet.data());
    ASSERT_TRUE(split);
    EXPECT_EQ(split->orgDocument, o.document);
    EXPECT_EQ(split->selectionIndexPaths.size(), 2u);
    split->endOwnSheet();
}

// Five files are chosen: a picture, two locked PDFs, an open PDF and a text file. The pages go in
// by kind rather than strictly as chosen, and B and C make room for them.
TEST(PageCommands, ReplaceTakesTheChosenFilesInTheirOrder)
{
    LetteredOrganiser o("ABCDE");
    auto intake = std::make_shared<FakeIntake>();
    ZQNOrganiserServices::setShared(intake);
    // Nothing selected: refused before any panel.
    o.grid->replacePDFAction();
    EXPECT_EQ(o.grid->lastSelectionMessage, Grid::kNoPagesSelected);
    EXPECT_EQ(intake->panels, 0);

    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString png = qs(o.folder.file("one.png"));
    ASSERT_TRUE(image.save(png));
    o.lettered("P.pdf", "P");
    o.lettered("Q.pdf", "Q");
    o.lettered("R.pdf", "R");
    const QString lockedQ = qs(o.folder.encrypt(o.folder.file("Q.pdf"), "LockedQ.pdf", "q", "qo", 256));
    const QString lockedR = qs(o.folder.encrypt(o.folder.file("R.pdf"), "LockedR.pdf", "r", "ro", 256));
    o.folder.writeFile("notes.txt", "ignored");
    intake->chosen = {png, lockedQ, qs(o.folder.file("P.pdf")), lockedR, qs(o.folder.file("notes.txt"))};
    std::vector<QString> asked;
    // Called once for each locked file, in the order chosen. The answer's first argument tells a
    // typed password from Cancel, and cancelling one file must not end the questions for the rest.
    o.grid->filePasswordPrompt = [&](QWidget*, const QString& path, int, std::function<bool(bool, const QString&)> answer) {
        asked.push_back(path);
        // The first is cancelled; the second is still asked for.
        if (path == lockedQ)
            answer(false, QString());
        else
            EXPECT_TRUE(answer(true, QStringLiteral("r")));
    };
    o.view()->selectItems({1, 2});
    o.grid->replacePDFAction();
    ZQNOrganiserServices::setShared(nullptr);
    EXPECT_EQ(asked, (std::vector<QString>{lockedQ, lockedR}));
    EXPECT_TRUE(o.grid->lockedFiles.isEmpty());
    // The open PDF first, then the unlocked one, then the image.
    EXPECT_EQ(o.order(), "APR_DE");
    // P, the unlocked R and the picture make three. The cancelled Q and the text file are not
    // handed on.
    EXPECT_EQ(o.owner.insertedDocuments, 3);
    // Taking out B and C and putting in all three documents is one step, so a single undo restores
    // the order.
    ASSERT_TRUE(o.undo.undo());
    EXPECT_EQ(o.order(), "ABCDE");
}

// Ends in a bar because alerts() joins the message and the informative text with one, and this
// alert has no informative text.
const std::string kDamagedFile =
    "An error occurred while opening this document. The file is damaged and could not be repaired.|";

// An organiser whose intake shows each file it took in to the test before the replace command
// looks at it: another program may change the file after the kit opened it.
struct TouchedOrganiser : ZQNPageEditViewController {
    using ZQNPageEditViewController::ZQNPageEditViewController;
    // Called with each path as its progress is reported, before the report is passed on. That
    // order lets a test change the file before the command's own handler sees it. May be left
    // empty.
    std::function<void(const QString& path)> touch;
    // Loads through the base class and only wraps the progress callback; the completion passes
    // through untouched. The wrapper captures this, so the controller must outlive the loading.
    void loadDocuments(const QStringList& paths, int passwordKind, std::function<void(const IntakeProgress&)> progress,
                       std::function<void(const Documents&)> completion) override
    {
        ZQNPageEditViewController::loadDocuments(
            paths, passwordKind,
            [this, progress](const IntakeProgress& entry) {
                if (touch)
                    touch(entry.path);
                if (progress)
                    progress(entry);
            },
            std::move(completion));
    }
};

// Replace over "ABCDE" with B and C selected, the alerts recorded and the chosen files answered.
struct Replacing {
    LetteredOrganiser o{"ABCDE"};
    std::shared_ptr<FakeIntake> intake = std::make_shared<FakeIntake>();
    std::shared_ptr<doctest::ScriptedPrompts> prompts = std::make_shared<doctest::ScriptedPrompts>();

    Replacing()
    {
        // Both shared services are set before the organiser is opened, so whatever it asks or
        // reports goes to the test's own objects.
        orlo::DocumentController::shared().setPrompts(prompts);
        ZQNOrganiserServices::setShared(intake);
        // Opens the letters again in a TouchedOrganiser. The cast in grid() relies on this:
        // opening another kind of controller later would make it invalid.
        o.open<TouchedOrganiser>(o.folder.file("Letters.pdf"));
        o.lettered("Q.pdf", "Q");
    }
    // Puts the shared services back even when a failed ASSERT leaves a test early, so the next
    // test does not meet this one's fakes.
    ~Replacing()
    {
        ZQNOrganiserServices::setShared(nullptr);
        orlo::DocumentController::shared().setPrompts(nullptr);
    }
    void replace(const QStringList& chosen)
    {
        intake->chosen = chosen;
        // Selects B and C each time, so a successful replacement reads as A, the pages of the
        // chosen files, then D and E.
        o.view()->selectItems({1, 2});
        o.grid->replacePDFAction();
    }
    QString file(const std::string& name) { return qs(o.folder.file(name)); }
    TouchedOrganiser& grid() { return static_cast<TouchedOrganiser&>(*o.grid); }
    // "message|informative text" of each alert, which is critical with one "OK".
    std::vector<std::string> alerts() const
    {
        std::vector<std::string> messages;
        for (const orlo::AlertRequest& alert : prompts->alerts) {
            EXPECT_EQ(alert.style, orlo::AlertRequest::Style::Critical);
            EXPECT_EQ(alert.buttons, QStringList{QStringLiteral("OK")});
            messages.push_back((alert.message + u'|' + alert.informativeText).toStdString());
        }
        return messages;
    }
};

void removeFile(const QString& path) { QFile::remove(path); }

// Other bytes under the name: the kit keeps reading the file it opened.
void replaceByOtherBytes(const QString& path)
{
    // Writes a second file and renames it over the first. Writing into the path directly would
    // change the very file the kit has open, instead of putting another one under its name. The
    // temporary stream is closed at the end of its statement, so the bytes are written before the
    // rename.
    const std::string fresh = path.toStdString() + ".new";
    std::ofstream(fresh) << "not a PDF any more";
    std::filesystem::rename(fresh, path.toStdString());
}

// Each row chooses one PDF in some condition and then the sound Q.pdf, which must arrive whatever
// happens to the first. The row also says whether an alert is expected.
TEST(PageCommands, ReplaceReportsAPdfThePlatformReaderCannotOpenAndGoesOn)
{
    struct Case {
        const char* name;
        std::function<QString(Replacing&)> make;     // the file chosen before Q.pdf
        std::optional<QString> password;             // typed into a password prompt; none: Cancel
        std::function<void(const QString&)> damage;  // once the kit has the file; none: left alone
        int alerts;
        int documents;  // handed to the replacement
        std::string order;
    };
    const auto sound = [](Replacing& r) {
        r.o.lettered("P.pdf", "P");
        return r.file("P.pdf");
    };
    const auto locked = [](Replacing& r) {
        r.o.lettered("P.pdf", "P");
        return qs(r.o.folder.encrypt(r.o.folder.file("P.pdf"), "Locked.pdf", "p", "po", 256));
    };
    // The document count tells what was handed over, not what gave pages: a PDF removed after the
    // kit opened it still counts, making 2, although its page is missing from "AQDE". The
    // unreadable file and the cancelled one are not handed over, which leaves 1.
    const std::vector<Case> cases = {
        {"a sound PDF", sound, {}, nullptr, 0, 2, "APQDE"},
        // The kit takes no pages that the platform reader cannot show.
        {"a PDF removed once the kit has it", sound, {}, removeFile, 1, 2, "AQDE"},
        {"a PDF whose bytes changed once the kit has it", sound, {}, replaceByOtherBytes, 1, 2, "AQDE"},
        {"a file the kit cannot read either", [](Replacing& r) {
             r.o.folder.writeFile("Broken.pdf", "%PDF-1.7 and nothing more");
             return r.file("Broken.pdf");
         }, {}, nullptr, 1, 1, "AQDE"},
        {"a locked PDF opened with its password", locked, QStringLiteral("p"), removeFile, 0, 2, "AQDE"},
        {"a locked PDF whose prompt was cancelled", locked, std::nullopt, removeFile, 0, 1, "AQDE"},
        {"an upper-case extension", [](Replacing& r) {
             r.o.lettered("P.PDF", "P");
             return r.file("P.PDF");
         }, {}, removeFile, 0, 2, "AQDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replacing r;
        const QString chosen = c.make(r);
        // No password in the row means Cancel, given as false with an empty string. The lambda
        // refers to this round's variables, which is fine as it is called during replace() below.
        r.grid().filePasswordPrompt = [&](QWidget*, const QString&, int, std::function<bool(bool, const QString&)> answer) {
            EXPECT_TRUE(answer(c.password.has_value(), c.password.value_or(QString())));
        };
        // Damages the chosen file alone; Q.pdf also passes through here and has to stay as it is.
        r.grid().touch = [&](const QString& path) {
            if (path == chosen && c.damage)
                c.damage(path);
        };
        r.replace({chosen, r.file("Q.pdf")});
        // Builds a list of that many equal alerts, so 0 expects none and 1 expects exactly the
        // damaged-file message.
        EXPECT_EQ(r.alerts(), std::vector<std::string>(size_t(c.alerts), kDamagedFile));
        EXPECT_EQ(r.o.owner.insertedDocuments, c.documents);
        EXPECT_EQ(r.o.order(), c.order);
        ASSERT_TRUE(r.o.undo.undo());
        EXPECT_EQ(r.o.order(), "ABCDE");
    }
}

// Guards against reading a file again for each check. The counters run for the whole process, so
// the test compares differences, and P.pdf and Q.pdf are both made before the first reading.
TEST(PageCommands, ReplaceReadsEachChosenPdfOnceWithTheKitAndOnceWithThePlatformReader)
{
    Replacing r;
    auto& o = r.o;
    o.lettered("P.pdf", "P");
    // The organiser's own document has its platform copy already.
    ASSERT_TRUE(o.document->pdfDocument());
    const uint64_t platformBefore = orlo::PDFDocument::openCount();
    const uint64_t allBefore = TPDFKit::documentOpenCount();
    r.replace({r.file("P.pdf"), r.file("Q.pdf")});
    EXPECT_EQ(orlo::PDFDocument::openCount() - platformBefore, 2u);
    // This counter takes in both readers: two files, each opened once by the kit and once by the
    // platform reader, make 4.
    EXPECT_EQ(TPDFKit::documentOpenCount() - allBefore, 4u);
    EXPECT_TRUE(r.prompts->alerts.isEmpty());
    EXPECT_EQ(o.order(), "APQDE");
}

// Q.pdf is chosen before the Office file, yet the converted page W comes out ahead of it, as in
// "AWQDE". A conversion that fails or yields no PDF raises one alert and Q still goes in.
TEST(PageCommands, ReplaceTakesConvertedFilesFirstAndLeavesOutThoseNoReaderOpens)
{
    struct Case {
        const char* name;
        std::function<std::optional<QString>(Replacing&, const QString& target)> convert;
        std::vector<std::string> alerts;  // message|informative text
        std::string order;
        bool kept;  // the file the conversion was to write is still there
    };
    const std::vector<Case> cases = {
        {"a sound converted file", [](Replacing& r, const QString& target) -> std::optional<QString> {
             // QFile::copy does not overwrite, so a file already at the target has to go first or
             // the copy would fail.
             QFile::remove(target);
             EXPECT_TRUE(QFile::copy(qs(r.o.folder.makePdfFromPages("W.pdf", letterPages("W"))), target));
             return target;
         }, {}, "AWQDE", true},
        {"a converted file that is no PDF", [](Replacing&, const QString& target) -> std::optional<QString> {
             std::ofstream(target.toStdString()) << "no PDF";
             return target;
         }, {kDamagedFile}, "AQDE", true},
        {"a failed conversion", [](Replacing&, const QString&) -> std::optional<QString> { return std::nullopt; },
         {"Failed to Create PDF|Failed to open the Office document. Please install LibreOffice first."},
         "AQDE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replacing r;
        // The upper-case extension is deliberate in effect: the file must be sent to conversion
        // whatever the case of its ending.
        r.o.folder.writeFile("Letter.DOCX", "words");
        r.intake->make = [&](const QString& target) { return c.convert(r, target); };
        r.replace({r.file("Q.pdf"), r.file("Letter.DOCX")});
        // Stops the test if there was no conversion, since front() on an empty list below would be
        // undefined.
        ASSERT_EQ(r.intake->calls.size(), 1u);
        EXPECT_EQ(r.alerts(), c.alerts);
        EXPECT_EQ(r.o.order(), c.order);
        // The second member of the recorded call is the path the conversion was to write. The
        // check tells a result left on disk from a failed conversion's target, which must be gone.
        EXPECT_EQ(QFileInfo::exists(r.intake->calls.front().second), c.kept);
    }
}

// Runs the same locked file twice. Alone it is asked for with the owner-password kind; with an
// Office file beside it the open-password kind is used. The same password "q" is accepted both
// times.
TEST(PageCommands, ReplaceAsksLockedFilesForTheOpenPasswordWhenOfficeFilesAreAmongThem)
{
    for (const bool withOffice : {false, true}) {
        SCOPED_TRACE(withOffice ? "with an Office file" : "PDF files only");
        Replacing r;
        const QString locked = qs(r.o.folder.encrypt(r.o.folder.file("Q.pdf"), "LockedQ.pdf", "q", "qo", 256));
        r.o.folder.writeFile("Letter.docx", "words");
        r.intake->make = [&](const QString& target) -> std::optional<QString> {
            QFile::remove(target);
            EXPECT_TRUE(QFile::copy(qs(r.o.folder.makePdfFromPages("W.pdf", letterPages("W"))), target));
            return target;
        };
        std::vector<int> kinds;
        r.grid().filePasswordPrompt = [&](QWidget*, const QString&, int kind, std::function<bool(bool, const QString&)> answer) {
            kinds.push_back(kind);
            EXPECT_TRUE(answer(true, QStringLiteral("q")));
        };
        r.replace(withOffice ? QStringList{locked, r.file("Letter.docx")} : QStringList{locked});
        // Compares the whole list, so the locked file must be asked for exactly once as well as
        // with the right kind.
        EXPECT_EQ(kinds, std::vector<int>{withOffice ? kOpenPasswordKind : kOwnerPasswordKind});
        EXPECT_EQ(r.o.order(), withOffice ? "AWQDE" : "AQDE");
    }
}

// Calls the sheet's delete callback directly, without extracting anything. The pages must go
// through the organiser's own deletion, or its undo could not bring them back.
TEST(PageCommands, ExtractedPagesTheSheetDeletesCanBeUndone)
{
    LetteredOrganiser o("ABCD");
    o.view()->selectItems({1, 3});
    o.grid->extractPDFAction();
    auto* extract = qobject_cast<ZQNExtractPDFWindowController*>(o.grid->lastSheet.data());
    ASSERT_TRUE(extract);
    // Each path holds the page position first and then 0, so the selected B and D arrive as {1, 0}
    // and {3, 0}.
    EXPECT_EQ(extract->selectionIndexPaths, (std::set<ZQIndexPath>{{1, 0}, {3, 0}}));
    // Calling an empty std::function would throw, so the test stops here if the organiser set no
    // callback.
    ASSERT_TRUE(extract->deleteHandle);
    extract->deleteHandle({1, 3});
    EXPECT_EQ(o.order(), "AC");
    ASSERT_TRUE(o.undo.undo());
    EXPECT_EQ(o.order(), "ABCD");
    extract->endOwnSheet();
}

}  // namespace
