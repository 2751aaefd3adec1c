#pragma once

#include "platform/DocumentPrompts.h"
#include "platform/MenuValidation.h"
#include "platform/UndoManager.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orlo {

class DocumentController;

// What the platform's document class gives the app: a file, a change count that follows the
// undo manager, reading and writing with save panels, the close prompt with its continuation,
// window-modal sheets and menu validation. Plain C++, held in a shared_ptr by the document
// controller while it is open. Main thread only.
class Document : public MenuValidator, public std::enable_shared_from_this<Document> {
public:
    // The platform's change types, by their values.
    enum ChangeType : int { ChangeDone = 0, ChangeUndone = 1, ChangeCleared = 2, ChangeRedone = 5 };
    using SaveCompletion = std::function<void(std::optional<DocumentError>)>;

    Document();
    ~Document() override;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The file's path; empty for a document without a file.
    const QString& fileURL() const { return m_fileURL; }
    void setFileURL(const QString& path) { m_fileURL = path; }
    const QString& fileType() const { return m_fileType; }
    void setFileType(const QString& type) { m_fileType = type; }
    // The file's name, or "Untitled" without a file.
    virtual QString displayName() const;

    // --- edited state ---
    // Changes since the last save or read: done and redone count up, undone count down.
    int64_t changeCount() const { return m_changeCount; }
    bool isDocumentEdited() const { return m_changeCount != 0 || !m_savedStateReachable; }
    virtual void updateChangeCount(int changeType);
    // Every change the undo manager reports becomes a change of this document, through
    // updateChangeCount, so a subclass's rule applies to it too.
    UndoManager& undoManager() { return *m_undoManager; }

    // --- reading ---
    // Reads the file's bytes and hands them to readFromData.
    virtual bool readFromURL(const QString& path, const QString& type, DocumentError* error);
    virtual bool readFromData(const QByteArray& data, const QString& type, DocumentError* error);

    // --- saving ---
    // Save: to the document's file, or through a save panel when it has none or its file is a
    // draft.
    virtual void saveDocument();
    // A file the app made for a new document, in a folder of its own, that the user has not yet
    // chosen a place for: saving asks where, starting in the user's documents folder.
    virtual bool isDraft() const { return false; }
    // The same, telling the completion how the save ended (a cancelled panel is an error of
    // code 3072).
    void saveDocumentWithCompletion(SaveCompletion completion);
    virtual void saveDocumentAs();
    // Export: a save panel whose file becomes no file of this document.
    virtual void saveDocumentTo();
    virtual void runModalSavePanelForSaveOperation(SaveOperation operation, SaveCompletion completion);
    // Lets a subclass change the request (formats, name) before the panel shows; false stops it.
    virtual bool prepareSavePanel(SavePanelRequest& request);
    // Writes and then sets the file, type and change count for the outcome: a failed write
    // changes none of them. The completion hears the error.
    virtual void saveToURL(const QString& path, const QString& type, SaveOperation operation,
                           SaveCompletion completion);
    // The write step; the default writes dataOfType through a finished temporary file renamed
    // over the target.
    virtual bool writeToURL(const QString& path, const QString& type, SaveOperation operation,
                            const QString& originalPath, DocumentError* error);
    virtual std::optional<QByteArray> dataOfType(const QString& type, DocumentError* error);
    // The type to write by default and the types a save panel offers.
    virtual QStringList writableTypes(SaveOperation operation) const;

    // --- closing ---
    // Asks, when the document is edited or a draft, whether to save; the continuation hears whether the
    // document may close (a failed save keeps it open).
    virtual void canCloseDocument(std::function<void(bool shouldClose)> continuation);
    // Leaves the document controller.
    virtual void close();

    // --- windows ---
    virtual void makeWindowControllers() {}
    // False when makeWindowControllers made none (the document refused to show itself).
    virtual bool hasWindowControllers() const { return true; }
    virtual void showWindows() {}
    // The window that holds this document's sheets; none keeps them with the document itself.
    virtual const void* windowForSheet() const { return nullptr; }
    // A prompt of this document (close question, save panel, alert) is waiting for its answer.
    bool hasSheet() const;

    // --- menus ---
    bool validateMenuItem(const MenuItemRef& item) override;

    DocumentPrompts& prompts() const;

protected:
    // Marks the document's window as showing a sheet until the returned ender runs.
    std::function<void()> beginSheet();
    // A completion that shows an error the user has not seen yet.
    SaveCompletion presentingErrors();

private:
    QString m_fileURL;
    QString m_fileType;
    int64_t m_changeCount = 0;
    // False once a change was made after undoing past the save: undo and redo no longer lead
    // back to what was saved, until the next save or read.
    bool m_savedStateReachable = true;
    std::unique_ptr<UndoManager> m_undoManager;
};

// Which windows are showing a window-modal sheet; a window is any key the caller chooses.
namespace Sheets {
void begin(const void* window);
void end(const void* window);
bool hasSheet(const void* window);
}

}  // namespace orlo
