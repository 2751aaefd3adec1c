/*
 * Keeps a document's edited state in step with its undo manager and carries it through reading,
 * saving and closing. A save goes either straight to saveToURL or there by way of a panel, then
 * through writeToURL to dataOfType, and the outcome travels back in a completion. Panels and close
 * questions answer through callbacks that may run after the asking method has returned, so these
 * hold the document weakly and treat a vanished one as a cancel. That needs a document owned by a
 * shared_ptr: for any other, the weak reference is empty from the start. The base class refuses to
 * decode or encode data, which is left to subclasses.
 */
#include "platform/Document.h"

#include "platform/DocumentController.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSaveFile>

#include <map>

namespace orlo {

namespace {
// The platform's "user cancelled" code: a panel or prompt the user dismissed.
constexpr int64_t kUserCancelledCode = 3072;
const QString kCocoaErrorDomain = QStringLiteral("NSCocoaErrorDomain");

// Stands for a dismissed panel, a request refused by prepareSavePanel and a document gone before
// the answer. The message stays empty because the code alone tells the completions here to show no
// alert.
DocumentError cancelled()
{
    return {kCocoaErrorDomain, kUserCancelledCode, QString()};
}

// One table for the whole process, made on first use. It has no lock, so sheets must begin and end
// on the main thread.
std::map<const void*, int>& sheetCounts()
{
    static std::map<const void*, int> counts;
    return counts;
}
}  // namespace

namespace Sheets {
void begin(const void* window)
{
    ++sheetCounts()[window];
}

void end(const void* window)
{
    // Two sheets on one window count 2; the first end leaves 1 and the second erases the entry.
    // hasSheet tests for presence alone, so an entry must not linger at zero. Ending an unknown
    // window does nothing.
    auto it = sheetCounts().find(window);
    if (it != sheetCounts().end() && --it->second <= 0)
        sheetCounts().erase(it);
}

bool hasSheet(const void* window)
{
    return sheetCounts().count(window) != 0;
}
}  // namespace Sheets

Document::Document() : m_undoManager(std::make_unique<UndoManager>())
{
    // The handler lives in the undo manager this object owns, so it never outlives `this`.
    m_undoManager->setChangeHandler([this](UndoManager::Change change) {
        switch (change) {
        case UndoManager::Change::Done:
            updateChangeCount(ChangeDone);
            break;
        case UndoManager::Change::Undone:
            updateChangeCount(ChangeUndone);
            break;
        case UndoManager::Change::Redone:
            updateChangeCount(ChangeRedone);
            break;
        }
    });
}

Document::~Document()
{
    // Subclass parts are already gone here, so the handler is cut before the undo manager is
    // destroyed; a change reported during that destruction would otherwise reach a half-destroyed
    // document.
    m_undoManager->setChangeHandler({});
}

QString Document::displayName() const
{
    if (m_fileURL.isEmpty())
        return QStringLiteral("Untitled");
    return QFileInfo(m_fileURL).fileName();
}

void Document::updateChangeCount(int changeType)
{
    // Example: saved at 0, one undo gives -1, then a new change returns the count to 0. The
    // content is not what was saved, and the cleared flag is what still makes isDocumentEdited
    // true. A redo from -1 does lead back to the save, so it leaves the flag alone.
    switch (changeType) {
    case ChangeDone:
        // Undone past the save, a new change drops the redo that led back to the saved state:
        // no count reached from here is that state any more.
        if (m_changeCount < 0)
            m_savedStateReachable = false;
        ++m_changeCount;
        break;
    case ChangeRedone:
        ++m_changeCount;
        break;
    case ChangeUndone:
        --m_changeCount;
        break;
    case ChangeCleared:
        m_changeCount = 0;
        m_savedStateReachable = true;
        break;
    default:
        break;
    }
}

bool Document::readFromURL(const QString& path, const QString& type, DocumentError* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = {kCocoaErrorDomain, 260, file.errorString()};
        return false;
    }
    return readFromData(file.readAll(), type, error);
}

// Fails by default, so a subclass must override this or readFromURL to be readable.
bool Document::readFromData(const QByteArray&, const QString&, DocumentError* error)
{
    if (error)
        *error = {kCocoaErrorDomain, 259, QStringLiteral("This document type cannot be read.")};
    return false;
}

Document::SaveCompletion Document::presentingErrors()
{
    // Held weakly so that a pending save does not keep a closed document alive; its error is then
    // dropped.
    std::weak_ptr<Document> weak = weak_from_this();
    return [weak](std::optional<DocumentError> error) {
        const std::shared_ptr<Document> self = weak.lock();
        if (self && error && !error->presented && error->code != kUserCancelledCode)
            self->prompts().presentError(self.get(), *error);
    };
}

void Document::saveDocument()
{
    saveDocumentWithCompletion(presentingErrors());
}

void Document::saveDocumentWithCompletion(SaveCompletion completion)
{
    if (m_fileURL.isEmpty() || isDraft())
        runModalSavePanelForSaveOperation(SaveOperation::SaveAs, std::move(completion));
    else
        saveToURL(m_fileURL, m_fileType, SaveOperation::Save, std::move(completion));
}

void Document::saveDocumentAs()
{
    runModalSavePanelForSaveOperation(SaveOperation::SaveAs, presentingErrors());
}

void Document::saveDocumentTo()
{
    runModalSavePanelForSaveOperation(SaveOperation::SaveTo, presentingErrors());
}

// A document without a type offers no types, and a panel result without one then stays untyped.
QStringList Document::writableTypes(SaveOperation) const
{
    return m_fileType.isEmpty() ? QStringList() : QStringList{m_fileType};
}

bool Document::prepareSavePanel(SavePanelRequest&)
{
    return true;
}

void Document::runModalSavePanelForSaveOperation(SaveOperation operation, SaveCompletion completion)
{
    // The answer callback keeps its own copy of this request, including whatever prepareSavePanel
    // changed, because the local one ends with this method.
    SavePanelRequest request;
    request.operation = operation;
    request.fileTypes = writableTypes(operation);
    if (!m_fileURL.isEmpty()) {
        const QFileInfo info(m_fileURL);
        request.directory = isDraft() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                      : info.absolutePath();
        request.nameFieldValue = info.fileName();
    } else {
        request.nameFieldValue = displayName();
    }
    // Refusal comes before beginSheet, so there is no sheet mark to take back.
    if (!prepareSavePanel(request)) {
        if (completion)
            completion(cancelled());
        return;
    }
    // Marked before the prompt is asked, since a prompt may answer inside the call and the ender
    // must exist by then.
    std::function<void()> endSheet = beginSheet();
    std::weak_ptr<Document> weak = weak_from_this();
    prompts().runSavePanel(*this, request,
                           [weak, operation, request, completion = std::move(completion),
                            endSheet](std::optional<SavePanelResult> result) {
                               // Runs first on every outcome, so the mark is gone before a save or
                               // completion can put up another prompt.
                               endSheet();
                               const std::shared_ptr<Document> self = weak.lock();
                               if (!self || !result) {
                                   if (completion)
                                       completion(cancelled());
                                   return;
                               }
                               QString type = result->fileType;
                               if (type.isEmpty() && !request.fileTypes.isEmpty())
                                   type = request.fileTypes.first();
                               self->saveToURL(result->path, type, operation, completion);
                           });
}

void Document::saveToURL(const QString& path, const QString& type, SaveOperation operation,
                         SaveCompletion completion)
{
    DocumentError error;
    // The old path is still in m_fileURL here, so the writer can tell where the document came
    // from.
    const bool written = writeToURL(path, type, operation, m_fileURL, &error);
    if (!written) {
        // A writer that returned false without describing the failure gets a general error, so the
        // completion has something to show.
        if (error.message.isEmpty() && error.code == 0)
            error = {kCocoaErrorDomain, 512, QStringLiteral("The document could not be saved.")};
        if (completion)
            completion(error);
        return;
    }
    // SaveTo is an export: it leaves the file, type and change count as they were. For the other
    // two, these are updated before the completion runs, so it sees the new values.
    if (operation == SaveOperation::Save || operation == SaveOperation::SaveAs) {
        m_fileURL = path;
        m_fileType = type;
        // A finished save clears the edited state whatever a subclass's change rule says.
        m_changeCount = 0;
    }
    if (completion)
        completion(std::nullopt);
}

bool Document::writeToURL(const QString& path, const QString& type, SaveOperation, const QString&,
                          DocumentError* error)
{
    const std::optional<QByteArray> data = dataOfType(type, error);
    if (!data)
        return false;
    QSaveFile file(path);
    // The checks stop at the first failure, so commit is reached only once all bytes were
    // accepted. Without a commit QSaveFile discards its temporary file and the target keeps its
    // old content.
    if (!file.open(QIODevice::WriteOnly) || file.write(*data) != data->size() || !file.commit()) {
        if (error)
            *error = {kCocoaErrorDomain, 512, file.errorString()};
        return false;
    }
    return true;
}

std::optional<QByteArray> Document::dataOfType(const QString&, DocumentError* error)
{
    if (error)
        *error = {kCocoaErrorDomain, 513, QStringLiteral("This document type cannot be written.")};
    return std::nullopt;
}

void Document::canCloseDocument(std::function<void(bool)> continuation)
{
    // A draft has no place the user chose: closing it unasked would lose it.
    if (!isDocumentEdited() && !isDraft()) {
        continuation(true);
        return;
    }
    std::function<void()> endSheet = beginSheet();
    std::weak_ptr<Document> weak = weak_from_this();
    prompts().askToSave(*this, [weak, continuation = std::move(continuation), endSheet](SaveChoice choice) {
        endSheet();
        const std::shared_ptr<Document> self = weak.lock();
        // Answering false also when the document is gone stops a chain such as closeAllDocuments
        // instead of letting it go on.
        if (!self || choice == SaveChoice::Cancel) {
            continuation(false);
            return;
        }
        if (choice == SaveChoice::DontSave) {
            continuation(true);
            return;
        }
        self->saveDocumentWithCompletion([weak, continuation](std::optional<DocumentError> error) {
            // A failed save keeps the document open, so nothing of the user's work is lost.
            if (error && !error->presented && error->code != kUserCancelledCode)
                if (const std::shared_ptr<Document> doc = weak.lock())
                    doc->prompts().presentError(doc.get(), *error);
            // A cancelled save panel arrives as an error too: no alert appears, but the document
            // stays open.
            continuation(!error);
        });
    });
}

void Document::close()
{
    // May drop the last reference to this document, so a caller that goes on using it must hold
    // its own. Nothing is asked here; canCloseDocument comes first.
    DocumentController::shared().removeDocument(this);
}

std::function<void()> Document::beginSheet()
{
    // The key is fixed now, so the ender releases the same entry even if windowForSheet later
    // changes or the document is gone.
    const void* key = windowForSheet() ? windowForSheet() : static_cast<const void*>(this);
    Sheets::begin(key);
    // Shared by all copies of the ender, so running several of them still lowers the count once.
    auto ended = std::make_shared<bool>(false);
    return [key, ended] {
        if (*ended)
            return;
        *ended = true;
        Sheets::end(key);
    };
}

bool Document::hasSheet() const
{
    // Must choose the key as beginSheet does. Documents sharing a window therefore see one
    // another's sheets.
    const void* key = windowForSheet() ? windowForSheet() : static_cast<const void*>(this);
    return Sheets::hasSheet(key);
}

bool Document::validateMenuItem(const MenuItemRef& item)
{
    // A new, unedited document can be saved but not reverted, as it has no file to go back to.
    if (item.action == QLatin1String("saveDocument:"))
        return isDocumentEdited() || m_fileURL.isEmpty();
    if (item.action == QLatin1String("revertDocumentToSaved:"))
        return isDocumentEdited() && !m_fileURL.isEmpty();
    return true;
}

DocumentPrompts& Document::prompts() const
{
    return DocumentController::shared().prompts();
}

}  // namespace orlo
