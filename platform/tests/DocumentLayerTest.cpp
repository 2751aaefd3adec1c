/*
 * Exercises the document layer without windows: change counting against undo, opening and recent
 * files, saving, exporting, the close prompt and menu validation. The fixture plugs scripted
 * prompts and a plain-text document type into the shared DocumentController, so a test queues its
 * answers first, then calls the document and checks what came back. Completions write into locals
 * captured by reference and are checked straight after the call, so the tests count on answers
 * arriving before the call returns. The controller outlives each test, which is why setup and
 * teardown put its state back.
 */
#include "platform/Document.h"
#include "platform/DocumentController.h"
#include "platform/MenuValidation.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

using namespace orlo;

namespace {

// The recent documents live in the settings store: keep them out of the user's own.
const bool g_privateSettings = [] {
    // Static, so the folder outlives this lambda and is removed only when the program exits.
    static QTemporaryDir settingsFolder;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsFolder.path()));
    return true;
}();

// Answers every prompt from a script; a prompt with no scripted answer waits until `answerNow`.
class ScriptedPrompts : public DocumentPrompts {
public:
    // Taken from the front, one for each askToSave; a test pushes them before the call that
    // prompts.
    std::deque<SaveChoice> choices;
    std::deque<std::optional<SavePanelResult>> panels;
    // Holds one unanswered prompt, the latest; the test calls it to give the answer.
    std::function<void(SaveChoice)> pendingChoice;
    QList<DocumentError> errors;
    int asked = 0;

    void askToSave(const Document&, std::function<void(SaveChoice)> answer) override
    {
        ++asked;
        if (choices.empty()) {
            pendingChoice = std::move(answer);
            return;
        }
        const SaveChoice choice = choices.front();
        // Removed before the answer is given, so a prompt raised from within that answer would
        // take the next choice and not this one again.
        choices.pop_front();
        answer(choice);
    }
    void runSavePanel(const Document&, const SavePanelRequest&,
                      std::function<void(std::optional<SavePanelResult>)> answer) override
    {
        // Stays empty when nothing is scripted, which gives the caller the same answer as a
        // scripted empty result.
        std::optional<SavePanelResult> result;
        if (!panels.empty()) {
            result = panels.front();
            panels.pop_front();
        }
        answer(result);
    }
    void runAlert(const Document*, const AlertRequest&, std::function<void(int)> answer) override { answer(0); }
    void presentError(const Document*, const DocumentError& error) override { errors.append(error); }
    void beep() override {}
};

// A document of text: its bytes are what it was given, written as they stand.
class TextDocument : public Document {
public:
    QByteArray contents;
    // Cannot fail, so an error seen in a test comes from somewhere other than parsing the
    // contents.
    bool readFromData(const QByteArray& data, const QString&, DocumentError*) override
    {
        contents = data;
        return true;
    }
    std::optional<QByteArray> dataOfType(const QString&, DocumentError*) override { return contents; }
};

// Gives each test its own folder and prompts, while the DocumentController stays the same object
// for the whole program.
class DocumentLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        prompts = std::make_shared<ScriptedPrompts>();
        DocumentController::shared().setPrompts(prompts);
        // The factory ignores the type it is asked for, so each document it makes is a
        // TextDocument and open() can downcast it.
        DocumentController::shared().setDocumentFactory(
            [](const QString&) -> std::shared_ptr<Document> { return std::make_shared<TextDocument>(); });
        // The list would otherwise carry over paths from earlier tests, and the tests compare it
        // exactly.
        DocumentController::shared().clearRecentDocuments();
    }
    // A document that a test left open would still be registered when the next one looks at the
    // controller's documents.
    void TearDown() override
    {
        for (const auto& document : DocumentController::shared().documents())
            DocumentController::shared().removeDocument(document.get());
        DocumentController::shared().setPrompts(nullptr);
    }
    // The file is closed, and its bytes flushed, when the local QFile goes out of scope on return,
    // so callers can open the path at once.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Returns null if no document was delivered by the time the call returns, so callers that
    // depend on it assert the result first.
    std::shared_ptr<TextDocument> open(const QString& path)
    {
        std::shared_ptr<Document> opened;
        DocumentController::shared().openDocumentWithContentsOfURL(
            path, true, [&](std::shared_ptr<Document> document, bool, std::optional<DocumentError>) { opened = document; });
        return std::dynamic_pointer_cast<TextDocument>(opened);
    }

    QTemporaryDir folder;
    std::shared_ptr<ScriptedPrompts> prompts;
};

TEST_F(DocumentLayerTest, ChangeCountFollowsTheUndoManager)
{
    TextDocument document;
    UndoManager& undo = document.undoManager();
    // With grouping by event off, the explicit begin and end calls alone decide what one undo step
    // is.
    undo.setGroupsByEvent(false);
    // An edit whose inverse registers the edit again, so it can be redone.
    std::function<void()> edit = [&] { undo.registerUndo(&document, edit); };
    undo.beginUndoGrouping();
    edit();
    undo.endUndoGrouping();
    // One closed group counts as one change: the count goes 0 to 1, back to 0 on undo, and to 1
    // again on redo.
    EXPECT_EQ(document.changeCount(), 1);
    EXPECT_TRUE(document.isDocumentEdited());
    undo.undo();
    EXPECT_EQ(document.changeCount(), 0);
    undo.redo();
    EXPECT_EQ(document.changeCount(), 1);
    document.updateChangeCount(Document::ChangeCleared);
    EXPECT_FALSE(document.isDocumentEdited());
}

// Once an undo has gone back past the saved state, a new change drops the redo that led there:
// no undo or redo reaches the saved state again until the next save.
TEST_F(DocumentLayerTest, AChangeAfterAnUndoPastTheSaveStaysEditedUntilSaved)
{
    TextDocument document;
    UndoManager& undo = document.undoManager();
    undo.setGroupsByEvent(false);
    std::function<void()> edit = [&] { undo.registerUndo(&document, edit); };
    // One undoable change in a group of its own, so each undo or redo below moves by exactly one
    // step.
    const auto step = [&] {
        undo.beginUndoGrouping();
        edit();
        undo.endUndoGrouping();
    };
    step();
    document.updateChangeCount(Document::ChangeCleared);
    undo.undo();
    EXPECT_TRUE(document.isDocumentEdited());
    // A bare counter would go 0 at the save, -1 after the undo and 0 again here, and call the
    // document unedited although its state is not the saved one.
    step();
    EXPECT_TRUE(document.isDocumentEdited());
    undo.undo();
    EXPECT_TRUE(document.isDocumentEdited());
    undo.redo();
    EXPECT_TRUE(document.isDocumentEdited());
    // A change the undo manager does not know of, made there, is no way back either.
    document.updateChangeCount(Document::ChangeCleared);
    // Goes one step behind the saved state, so the ChangeDone that follows would bring a bare
    // counter from -1 back to 0.
    ASSERT_TRUE(undo.undo());
    document.updateChangeCount(Document::ChangeDone);
    EXPECT_TRUE(document.isDocumentEdited());

    // Saved again, the saved state is the new one, and undo and redo reach it.
    document.updateChangeCount(Document::ChangeCleared);
    EXPECT_FALSE(document.isDocumentEdited());
    // ChangeDone did not pass through the undo manager, so the step undone above can still be
    // redone from the newly saved state.
    ASSERT_TRUE(undo.redo());
    EXPECT_TRUE(document.isDocumentEdited());
    ASSERT_TRUE(undo.undo());
    EXPECT_FALSE(document.isDocumentEdited());
}

TEST_F(DocumentLayerTest, OpeningRegistersLooksUpByFileAndRemembersRecent)
{
    const QString path = writeFile("a.txt", "one");
    const auto document = open(path);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->contents, QByteArray("one"));
    // Another spelling of the same file finds the same document, reported as already open.
    bool alreadyOpen = false;
    std::shared_ptr<Document> again;
    DocumentController::shared().openDocumentWithContentsOfURL(
        folder.path() + "/./a.txt", true, [&](std::shared_ptr<Document> d, bool open, std::optional<DocumentError>) {
            again = d;
            alreadyOpen = open;
        });
    EXPECT_EQ(again, document);
    EXPECT_TRUE(alreadyOpen);
    EXPECT_EQ(DocumentController::shared().documents().size(), 1);
    // Opened twice under two spellings, the file is still listed once, by its absolute path.
    EXPECT_EQ(DocumentController::shared().recentDocumentURLs(), QStringList{QFileInfo(path).absoluteFilePath()});
    document->close();
    EXPECT_EQ(DocumentController::shared().documentForURL(path), nullptr);
}

TEST_F(DocumentLayerTest, RecentDocumentsAreNewestFirstAndCapped)
{
    for (int i = 0; i < 12; ++i)
        DocumentController::shared().noteNewRecentDocumentURL(folder.path() + QStringLiteral("/f%1.pdf").arg(i));
    // After f0 to f11 the list runs from f11 down to f2. Noting f5 again moves it to the front:
    // f5, f11, f10 and so on to f2, still ten entries.
    DocumentController::shared().noteNewRecentDocumentURL(folder.path() + "/f5.pdf");
    const QStringList recent = DocumentController::shared().recentDocumentURLs();
    ASSERT_EQ(recent.size(), 10);
    EXPECT_TRUE(recent.first().endsWith("/f5.pdf"));
    EXPECT_TRUE(recent[1].endsWith("/f11.pdf"));
    EXPECT_EQ(recent.count(folder.path() + "/f5.pdf"), 1);
}

TEST_F(DocumentLayerTest, FailedSaveKeepsFileChangeCountAndTarget)
{
    const QString path = writeFile("keep.txt", "original");
    const auto document = open(path);
    ASSERT_TRUE(document);
    document->contents = "edited";
    document->updateChangeCount(Document::ChangeDone);

    std::optional<DocumentError> outcome;
    // An empty outcome also means success, so this flag is what tells a completion that ran from
    // one that never did.
    bool called = false;
    // The parent folders do not exist, so the write has nowhere to go and must fail.
    const QString missingFolder = folder.path() + "/no/such/folder/out.txt";
    document->saveToURL(missingFolder, "txt", SaveOperation::SaveAs, [&](std::optional<DocumentError> error) {
        called = true;
        outcome = error;
    });
    ASSERT_TRUE(called);
    EXPECT_TRUE(outcome.has_value());
    EXPECT_EQ(document->fileURL(), QFileInfo(path).absoluteFilePath());
    EXPECT_TRUE(document->isDocumentEdited());

    // The outcome still holds the error of the failed save, so finding it empty proves that this
    // completion ran and reported success.
    document->saveToURL(path, "txt", SaveOperation::Save, [&](std::optional<DocumentError> error) { outcome = error; });
    EXPECT_FALSE(outcome.has_value());
    EXPECT_FALSE(document->isDocumentEdited());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("edited"));
}

TEST_F(DocumentLayerTest, ExportLeavesTheDocumentsFileAndEditedState)
{
    const QString path = writeFile("doc.txt", "text");
    const auto document = open(path);
    document->updateChangeCount(Document::ChangeDone);
    // Answers the save panel that saveDocumentTo is about to open; without it the panel would
    // count as cancelled and no copy would be written.
    prompts->panels.push_back(SavePanelResult{folder.path() + "/copy.txt", "txt"});
    document->saveDocumentTo();
    EXPECT_TRUE(QFileInfo::exists(folder.path() + "/copy.txt"));
    EXPECT_EQ(document->fileURL(), QFileInfo(path).absoluteFilePath());
    // The copy is not the document's own file, so writing it must not mark the change as saved.
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(DocumentLayerTest, ClosePromptAnswersAndTheirContinuations)
{
    struct Case {
        const char* name;
        SaveChoice choice;
        bool writable;
        bool closes;
        bool stillEdited;
    };
    const Case cases[] = {
        {"save", SaveChoice::Save, true, true, false},
        {"save fails", SaveChoice::Save, false, false, true},
        {"don't save", SaveChoice::DontSave, true, true, true},
        {"cancel", SaveChoice::Cancel, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, so the path that one case turns into a directory is not
        // used by another.
        const QString sub = folder.path() + "/" + c.name;
        QDir().mkpath(sub);
        const QString path = sub + "/doc.txt";
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        const auto document = open(path);
        ASSERT_TRUE(document);
        document->updateChangeCount(Document::ChangeDone);
        if (!c.writable) {
            // A folder where the file was: no write can replace it (whoever runs the test).
            QFile::remove(path);
            QDir().mkpath(path + "/inside");
        }
        prompts->choices.push_back(c.choice);
        std::optional<bool> closes;
        document->canCloseDocument([&](bool shouldClose) { closes = shouldClose; });
        ASSERT_TRUE(closes.has_value());
        EXPECT_EQ(*closes, c.closes);
        // Choosing not to save lets the document close but leaves it edited, since nothing was
        // written.
        EXPECT_EQ(document->isDocumentEdited(), c.stillEdited);
        // Only the failed write presents an error; cancelling is an ordinary answer and presents
        // none.
        EXPECT_EQ(prompts->errors.isEmpty(), c.writable);
        // The prompts object is shared by all the cases, so an error left here would fail the next
        // one.
        prompts->errors.clear();
        // Closes the document even where the prompt refused, so that no case leaves one registered
        // for the next.
        document->close();
    }
}

TEST_F(DocumentLayerTest, UneditedDocumentClosesWithoutAskingAndSheetShowsWhileAsking)
{
    const auto document = open(writeFile("s.txt", "s"));
    std::optional<bool> closes;
    document->canCloseDocument([&](bool shouldClose) { closes = shouldClose; });
    EXPECT_EQ(closes, std::optional<bool>(true));
    EXPECT_EQ(prompts->asked, 0);

    document->updateChangeCount(Document::ChangeDone);
    closes.reset();
    document->canCloseDocument([&](bool shouldClose) { closes = shouldClose; });
    // No choice is scripted, so the prompt is left waiting: the close is undecided and the sheet
    // stays up until pendingChoice is called below.
    EXPECT_FALSE(closes.has_value());
    EXPECT_TRUE(document->hasSheet());
    prompts->pendingChoice(SaveChoice::Cancel);
    EXPECT_FALSE(document->hasSheet());
    EXPECT_EQ(closes, std::optional<bool>(false));
}

// Approves the save action alone, and only while `allowed` is set; it refuses any other action,
// which is why "close:" ends up disabled.
class SaveValidator : public MenuValidator {
public:
    bool allowed = true;
    bool validateMenuItem(const MenuItemRef& item) override { return item.action == "saveDocument:" && allowed; }
};

TEST_F(DocumentLayerTest, MenuValidationRunsBeforeMenusAndShortcuts)
{
    QAction save, other;
    MenuValidation::setItem(save, "saveDocument:");
    MenuValidation::setItem(other, "close:", 3);
    EXPECT_EQ(MenuValidation::itemOf(other).tag, 3);
    int fired = 0;
    QObject::connect(&save, &QAction::triggered, [&] { ++fired; });
    SaveValidator validator;
    MenuValidation::validateActions({&save, &other}, &validator);
    EXPECT_TRUE(save.isEnabled());
    EXPECT_FALSE(other.isEnabled());
    // The state changed since the menu was shown: the shortcut must not fire.
    validator.allowed = false;
    // The action is still enabled from the earlier validation, so only asking the validator again
    // at this moment can stop it.
    EXPECT_FALSE(MenuValidation::triggerIfValid(save, &validator));
    EXPECT_EQ(fired, 0);
    validator.allowed = true;
    EXPECT_TRUE(MenuValidation::triggerIfValid(save, &validator));
    EXPECT_EQ(fired, 1);
}

}  // namespace

// QAction needs the GUI application object.
int main(int argc, char** argv)
{
    // Test discovery runs this program without the test's environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is being built, so the variable has to be set
    // before it.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
