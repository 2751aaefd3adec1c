/*
 * Runs a file update checker against a real PDF in a temporary folder and looks at what it offers
 * when that file changes. A fake document stands between the two: the checker reads the path,
 * edited flag and window from it, and the reloads it asks for are counted there. A test makes a
 * checker, writes to the file, lets the event loop run until an alert shows or the time is up,
 * then clicks a button by its title. Several tests run the same steps twice, once with file events
 * and once with polling. The settings store is shared by the whole process, so each test sets the
 * keys it needs before making a checker and removes them at the end.
 */
#include "shell/SKFileUpdateChecker.h"

#include "platform/SettingsStore.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Without the end marker the bytes stand for a file that another program is still writing.
QByteArray pdfBytes(const QByteArray& body, bool withEnd = true)
{
    return "%PDF-1.4\n" + body + (withEnd ? "\n%%EOF\n" : "\n");
}

// The default mode empties the file first, while Append keeps what is there. The bytes are flushed
// when the local QFile is destroyed, so they are on disk once this returns. A failed assertion
// leaves this helper but not the calling test.
void writeFile(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly)
{
    QFile file(path);
    ASSERT_TRUE(file.open(mode));
    file.write(bytes);
}

// Moves the file's modification date further into the future each time, past what a poll saw.
void setModified(const QString& path)
{
    // Shared by all tests in the process, so the dates keep rising: 5 seconds ahead, then 10, then
    // 15. Two writes within the same clock second therefore still get different dates.
    static int secondsAhead = 0;
    secondsAhead += 5;
    QFile file(path);
    // The file must be open for its date to be set; opening it for reading leaves the contents
    // alone.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    file.setFileTime(QDateTime::currentDateTime().addSecs(secondsAhead), QFileDevice::FileModificationTime);
}

// A document over a file; its reloads are counted and can be made to fail.
class FakeDocument : public SKFileUpdateChecker::Document {
public:
    QString fileURL() const override { return path; }
    QString fileType() const override { return QStringLiteral("com.adobe.pdf"); }
    bool isDocumentEdited() const override { return edited; }
    QWidget* windowForSheet() const override { return window; }
    bool revertToContentsOfURL(const QString& url, const QString&, QString* error) override
    {
        // Counted before the failure is decided, so a failed reload counts as well.
        ++reloads;
        if (failReload) {
            *error = QStringLiteral("cannot read ") + url;
            return false;
        }
        return true;
    }
    QString path;
    bool edited = false;
    bool failReload = false;
    int reloads = 0;
    QWidget* window = nullptr;
};

class FileUpdateCheckerTest : public ::testing::Test {
protected:
    // The settings are in place and pending events have run before a test makes its checker. The
    // file is already complete at that point, so the first change a checker can see is one the
    // test makes itself.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        settings().setValue(SKFileUpdateChecker::kAutoCheckFileUpdateKey, true);
        settings().setValue(SKFileUpdateChecker::kAutoReloadFileUpdateKey, false);
        QCoreApplication::processEvents();
        document.path = folder.filePath("doc.pdf");
        writeFile(document.path, pdfBytes("first"));
        window.resize(400, 300);
        window.show();
        document.window = &window;
    }
    // The store outlives the fixture, and values left in it would reach the tests that run later.
    void TearDown() override
    {
        settings().remove(SKFileUpdateChecker::kAutoCheckFileUpdateKey);
        settings().remove(SKFileUpdateChecker::kAutoReloadFileUpdateKey);
    }
    static orlo::SettingsStore& settings() { return orlo::SettingsStore::standard(); }

    // The mode is chosen and the file reported as read before watching is enabled. Tests change
    // the file after this returns, so what is on disk now is the state that later changes are
    // measured against.
    std::unique_ptr<SKFileUpdateChecker> makeChecker(bool polling = false)
    {
        auto checker = std::make_unique<SKFileUpdateChecker>(&document);
        checker->setForcePolling(polling);
        checker->didUpdateFromURL(document.path);
        checker->setEnabled(true);
        return checker;
    }
    // Waits for the alert; none within the time gives null.
    static QMessageBox* waitForAlert(SKFileUpdateChecker& checker, int ms = 1500)
    {
        (void)QTest::qWaitFor([&] { return checker.alert() != nullptr; }, ms);
        // The outcome of the wait can be dropped, because the pointer itself tells an alert from a
        // timeout.
        return checker.alert();
    }
    // Finds the button by its text, since the order of buttons in a message box depends on the
    // platform style. The click is delivered at once, so callers can check the reload count on the
    // next line.
    static void answer(SKFileUpdateChecker& checker, const QString& title)
    {
        ASSERT_NE(checker.alert(), nullptr);
        for (QAbstractButton* button : checker.alert()->buttons()) {
            if (button->text() == title) {
                button->click();
                return;
            }
        }
        FAIL() << "no button " << title.toStdString();
    }
    // Sorted for the same reason, so expected lists are written alphabetically: Auto, No, Yes.
    static QStringList buttonTitles(const QMessageBox* alert)
    {
        QStringList titles;
        for (QAbstractButton* button : alert->buttons())
            titles << button->text();
        titles.sort();
        return titles;
    }

    // Checkers are locals of the test bodies and point to this document. They are destroyed before
    // the fixture's members, so the document and window outlive them.
    QTemporaryDir folder;
    FakeDocument document;
    QWidget window;
};

TEST_F(FileUpdateCheckerTest, ACompleteFileIsRecognisedByItsEndMarker)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool complete;
    };
    const QByteArray padding(2000, 'x');
    // The marker has to lie in the last 1024 bytes. In the fourth case 5 marker bytes and 1019
    // spaces make exactly 1024, so it just counts; in the third, 2000 bytes follow it. The name
    // picks the marker: dvi and xdv files, in either letter case, need four closing 0xDF bytes, so
    // three are too few and %%EOF does not help. A name without an extension is held to %%EOF.
    const Case cases[] = {
        {"a.pdf", pdfBytes("body"), true},
        {"a.pdf", pdfBytes("body", false), false},
        {"a.pdf", "%PDF-1.4\n%%EOF\n" + padding, false},  // the marker before the last 1024 bytes
        {"a.pdf", padding + "%%EOF" + QByteArray(1019, ' '), true},
        {"a.PDF", "%%EO", false},
        {"noextension", "%%EOF", true},
        {"a.pdf", "", false},
        {"a.dvi", "dvi" + QByteArray(4, char(0xDF)), true},
        {"a.XDV", "xdv" + QByteArray(3, char(0xDF)), false},
        {"a.dvi", "%%EOF", false},
    };
    for (const Case& c : cases) {
        const QString path = folder.filePath(c.name);
        // Most cases reuse one name, which works because each write empties the file first.
        writeFile(path, c.bytes);
        EXPECT_EQ(SKFileUpdateChecker::isCompleteFile(path), c.complete) << c.name << " " << c.bytes.right(20).toStdString();
    }
    // A pdfd folder counts as complete once a file with its name plus ".pdf" stands beside it. The
    // single byte in that file has no end marker, so its presence is enough.
    QDir().mkpath(folder.filePath("b.pdfd"));
    EXPECT_FALSE(SKFileUpdateChecker::isCompleteFile(folder.filePath("b.pdfd")));
    writeFile(folder.filePath("b.pdfd.pdf"), "x");
    EXPECT_TRUE(SKFileUpdateChecker::isCompleteFile(folder.filePath("b.pdfd")));
}

TEST_F(FileUpdateCheckerTest, AnOutsideRewriteIsOfferedOnceItIsComplete)
{
    // Both passes share one document, so its reload count runs on: 1 after the events pass, 2
    // after the polling pass.
    for (const bool polling : {false, true}) {
        SCOPED_TRACE(polling ? "polling" : "file events");
        auto checker = makeChecker(polling);
        EXPECT_EQ(checker->isWatchingByEvents(), !polling);
        EXPECT_EQ(checker->isPolling(), polling);
        // A writer still busy: no marker yet.
        writeFile(document.path, pdfBytes("half", false));
        setModified(document.path);
        // Silence has to be waited out in full, and for longer when polling, so that a poll has
        // time to come round.
        EXPECT_EQ(waitForAlert(*checker, polling ? 2500 : 800), nullptr);
        // The change is noted although nothing is offered yet, and no update counts as being under
        // way.
        EXPECT_TRUE(checker->fileChangedOnDisk());
        EXPECT_FALSE(checker->isUpdatingFile());
        // Adding just the marker completes the same file, and that second change is what brings
        // the alert.
        writeFile(document.path, "\n%%EOF\n", QIODevice::Append);
        setModified(document.path);
        QMessageBox* alert = waitForAlert(*checker, polling ? 3000 : 1500);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->text(), "File Updated");
        EXPECT_EQ(buttonTitles(alert), QStringList({"Auto", "No", "Yes"}));
        EXPECT_TRUE(alert->informativeText().contains("Choosing Auto"));
        answer(*checker, "Yes");
        EXPECT_EQ(document.reloads, polling ? 2 : 1);
        EXPECT_FALSE(checker->fileChangedOnDisk());
        EXPECT_FALSE(checker->isUpdatingFile());
    }
}

// Follows one checker through No, Auto, a silent reload and an edited document. The steps build on
// each other: the reload count and the automatic mode carry over from one to the next.
TEST_F(FileUpdateCheckerTest, NoKeepsTheContentsAndAutoReloadsLaterChangesWithoutAsking)
{
    auto checker = makeChecker();
    writeFile(document.path, pdfBytes("second"));
    ASSERT_NE(waitForAlert(*checker), nullptr);
    answer(*checker, "No");
    EXPECT_EQ(document.reloads, 0);
    // Declining leaves the file marked as changed, since the document still shows the old
    // contents, but it ends the update so that the next write can be offered.
    EXPECT_TRUE(checker->fileChangedOnDisk());
    EXPECT_FALSE(checker->isUpdatingFile());

    writeFile(document.path, pdfBytes("third"));
    ASSERT_NE(waitForAlert(*checker), nullptr);
    answer(*checker, "Auto");
    EXPECT_TRUE(checker->autoReload());
    EXPECT_EQ(document.reloads, 1);

    // Automatic reloading is on now, so the count rises from 1 to 2 with no alert to answer.
    writeFile(document.path, pdfBytes("fourth"));
    (void)QTest::qWaitFor([&] { return document.reloads == 2; }, 1500);
    EXPECT_EQ(document.reloads, 2);
    EXPECT_EQ(checker->alert(), nullptr);

    // Unsaved changes are never dropped unasked, and Auto is no longer offered.
    document.edited = true;
    writeFile(document.path, pdfBytes("fifth"));
    QMessageBox* alert = waitForAlert(*checker);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(buttonTitles(alert), QStringList({"No", "Yes"}));
    EXPECT_TRUE(alert->informativeText().contains("your changes will be lost"));
    EXPECT_EQ(document.reloads, 2);
    answer(*checker, "No");
}

// With the file gone the checker falls back to polling for its path and returns to file events
// when the path exists again. The absence counts as a change on disk, yet nothing is offered until
// there is a file to read.
TEST_F(FileUpdateCheckerTest, ARemovedFileIsPolledForUntilItReturns)
{
    auto checker = makeChecker();
    ASSERT_TRUE(QFile::remove(document.path));
    (void)QTest::qWaitFor([&] { return checker->isPolling(); }, 1500);
    EXPECT_TRUE(checker->isPolling());
    EXPECT_TRUE(checker->fileChangedOnDisk());
    EXPECT_EQ(waitForAlert(*checker, 500), nullptr);
    writeFile(document.path, pdfBytes("anew"));
    ASSERT_NE(waitForAlert(*checker, 3000), nullptr);
    EXPECT_TRUE(checker->isWatchingByEvents()) << "back to file events once the file is there";
    answer(*checker, "Yes");
    EXPECT_EQ(document.reloads, 1);
}

// After a rename the old path is empty, which counts as a change. The checker does not follow the
// file to its new name, so even a complete write there brings no alert.
TEST_F(FileUpdateCheckerTest, AMovedFileIsNeverOffered)
{
    auto checker = makeChecker();
    const QString moved = folder.filePath("moved.pdf");
    ASSERT_TRUE(QFile::rename(document.path, moved));
    (void)QTest::qWaitFor([&] { return checker->fileChangedOnDisk(); }, 1500);
    EXPECT_TRUE(checker->fileChangedOnDisk());
    writeFile(moved, pdfBytes("written after the move"));
    EXPECT_EQ(waitForAlert(*checker, 2500), nullptr);
    EXPECT_EQ(document.reloads, 0);
}

// The document's own write is bracketed by pauseForOwnWrite and didUpdateFromURL. The first stops
// both kinds of watching; the second ends the pause and takes the file as it now stands for the
// known state. Two ways of saving in two modes give four passes, each ending with No, so the
// reload count stays 0 throughout.
TEST_F(FileUpdateCheckerTest, TheDocumentsOwnSavesBringNoAlert)
{
    struct Case {
        const char* name;
        bool renamedCopy;
    };
    for (const Case& c : {Case{"appended update", false}, Case{"renamed copy", true}}) {
        SCOPED_TRACE(c.name);
        for (const bool polling : {false, true}) {
            auto checker = makeChecker(polling);
            checker->pauseForOwnWrite();
            EXPECT_FALSE(checker->isWatchingByEvents());
            EXPECT_FALSE(checker->isPolling());
            if (c.renamedCopy) {
                const QString temporary = folder.filePath("save.tmp");
                writeFile(temporary, pdfBytes("saved whole"));
                // QFile::rename does not replace an existing file, so the old one has to go first.
                QFile::remove(document.path);
                ASSERT_TRUE(QFile::rename(temporary, document.path));
            } else {
                writeFile(document.path, "% update\n%%EOF\n", QIODevice::Append);
            }
            // The new date is set while the checker is still paused, so it belongs to the
            // document's own save.
            setModified(document.path);
            checker->didUpdateFromURL(document.path);
            EXPECT_FALSE(checker->isPausedForOwnWrite());
            EXPECT_EQ(waitForAlert(*checker, polling ? 2500 : 800), nullptr);
            EXPECT_FALSE(checker->fileChangedOnDisk());
            EXPECT_EQ(document.reloads, 0);
            // Watching goes on: an outside write afterwards is still offered.
            writeFile(document.path, pdfBytes("outside"));
            setModified(document.path);
            ASSERT_NE(waitForAlert(*checker, 3000), nullptr);
            answer(*checker, "No");
        }
    }
}

TEST_F(FileUpdateCheckerTest, AChangeDuringASheetWaitsForItsEnd)
{
    auto checker = makeChecker();
    auto* sheet = new QDialog(&window);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->show();
    writeFile(document.path, pdfBytes("second"));
    (void)QTest::qWaitFor([&] { return checker->isUpdatingFile(); }, 1500);
    // The change has been taken up, but the alert is held back while a window-modal dialog is open
    // on the document's window. Closing the dialog lets it appear.
    EXPECT_TRUE(checker->isUpdatingFile());
    EXPECT_EQ(waitForAlert(*checker, 300), nullptr);
    sheet->close();
    ASSERT_NE(waitForAlert(*checker), nullptr);
    answer(*checker, "No");
    delete sheet;
}

TEST_F(FileUpdateCheckerTest, WritesDuringTheAlertGiveOneAlertAndAFailedReloadChecksOnceMore)
{
    auto checker = makeChecker();
    writeFile(document.path, pdfBytes("second"));
    QMessageBox* first = waitForAlert(*checker);
    ASSERT_NE(first, nullptr);
    writeFile(document.path, pdfBytes("third"));
    writeFile(document.path, pdfBytes("fourth"));
    // Runs the event loop so that notices of both writes can arrive while the alert is open. The
    // same pointer afterwards shows that it was neither replaced nor joined by a second one.
    QTest::qWait(300);
    EXPECT_EQ(checker->alert(), first);

    document.failReload = true;
    answer(*checker, "Yes");
    EXPECT_EQ(document.reloads, 1);
    // The error shows on the window; the check runs again once it is dismissed.
    QMessageBox* error = nullptr;
    (void)QTest::qWaitFor([&] {
        // The checker's alert may also be a child of this window, so the error box is told apart
        // by being visible and not being that alert.
        for (QMessageBox* box : window.findChildren<QMessageBox*>()) {
            if (box->isVisible() && box != checker->alert())
                error = box;
        }
        return error != nullptr;
    }, 1000);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->informativeText().contains("cannot read")) << error->informativeText().toStdString();
    EXPECT_EQ(checker->alert(), nullptr);
    // Cleared before the error is dismissed, because closing it starts the new check, whose reload
    // is meant to succeed. The final count of 2 is one failed and one successful reload.
    document.failReload = false;
    error->close();
    ASSERT_NE(waitForAlert(*checker), nullptr);
    answer(*checker, "Yes");
    EXPECT_EQ(document.reloads, 2);
}

// Watching needs the setting, the enabled flag and a file path together, and each is taken away in
// turn. A checker that is already enabled starts watching when the setting is turned on later.
TEST_F(FileUpdateCheckerTest, TheSettingAndTheEnabledFlagDecideWhetherAnythingIsWatched)
{
    settings().setValue(SKFileUpdateChecker::kAutoCheckFileUpdateKey, false);
    QCoreApplication::processEvents();
    SKFileUpdateChecker checker(&document);
    checker.setEnabled(true);
    EXPECT_FALSE(checker.isWatchingByEvents());
    settings().setValue(SKFileUpdateChecker::kAutoCheckFileUpdateKey, true);
    (void)QTest::qWaitFor([&] { return checker.isWatchingByEvents(); }, 1000);
    EXPECT_TRUE(checker.isWatchingByEvents());
    checker.setEnabled(false);
    EXPECT_FALSE(checker.isWatchingByEvents());
    checker.setEnabled(true);
    // Enabled again just before, so the watching that ends here is ended by terminate alone.
    checker.terminate();
    EXPECT_FALSE(checker.isWatchingByEvents());
    writeFile(document.path, pdfBytes("after terminate"));
    EXPECT_EQ(waitForAlert(checker, 300), nullptr);

    // A document without a file watches nothing.
    document.path.clear();
    SKFileUpdateChecker none(&document);
    none.setEnabled(true);
    EXPECT_FALSE(none.isWatchingByEvents());
    EXPECT_FALSE(none.isPolling());
}

}  // namespace
