/*
 * Holds the open documents and takes them through opening and closing, with a recent-files list
 * kept in the settings store. Opening looks for the file among the open documents first, and
 * otherwise builds one through the factory, reads it, registers it and, if asked, shows it.
 * Closing all walks a copy of the register, going on to the next document only when the previous
 * one has agreed to close. Until an app supplies its own prompts, a silent set answers at once and
 * in the negative.
 */
#include "platform/DocumentController.h"

#include "platform/Document.h"
#include "platform/SettingsStore.h"

#include <QDebug>
#include <QFileInfo>

namespace orlo {

namespace {
const QString kRecentDocumentsKey = QStringLiteral("OrloRecentDocumentPaths");

// Filled once, by setShared or by the first call of shared(), whichever comes first.
std::unique_ptr<DocumentController>& sharedSlot()
{
    static std::unique_ptr<DocumentController> controller;
    return controller;
}

QString canonical(const QString& path)
{
    const QFileInfo info(path);
    // canonicalFilePath resolves links and ".." but is empty for a file that does not exist; the
    // absolute path then stands in, so a document whose file was deleted can still be found.
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? info.absoluteFilePath() : resolved;
}

// Without an app of its own to ask, nothing is saved, written or confirmed on the user's behalf.
class SilentPrompts : public DocumentPrompts {
public:
    // Cancel keeps an edited document open, so closeAllDocuments reports false under these
    // prompts.
    void askToSave(const Document&, std::function<void(SaveChoice)> answer) override { answer(SaveChoice::Cancel); }
    void runSavePanel(const Document&, const SavePanelRequest&,
                      std::function<void(std::optional<SavePanelResult>)> answer) override
    {
        answer(std::nullopt);
    }
    void runAlert(const Document*, const AlertRequest& alert, std::function<void(int)> answer) override
    {
        qWarning().noquote() << "alert:" << alert.message;
        // The caller waits on this callback, so an answer is given even when the alert names no
        // cancel button; it is then 0.
        answer(alert.cancelButton.value_or(0));
    }
    void presentError(const Document*, const DocumentError& error) override
    {
        qWarning().noquote() << "error:" << error.domain << error.code << error.message;
    }
    void beep() override {}
};
}  // namespace

DocumentController& DocumentController::shared()
{
    std::unique_ptr<DocumentController>& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<DocumentController>();
    return *slot;
}

bool DocumentController::setShared(std::unique_ptr<DocumentController> controller)
{
    // Must run before the first shared() call, which would fill the slot with a plain controller.
    // A rejected controller is destroyed when this returns.
    std::unique_ptr<DocumentController>& slot = sharedSlot();
    if (slot || !controller)
        return false;
    slot = std::move(controller);
    return true;
}

DocumentController::DocumentController() : m_prompts(std::make_shared<SilentPrompts>()) {}

DocumentController::~DocumentController() = default;

void DocumentController::setPrompts(std::shared_ptr<DocumentPrompts> prompts)
{
    // Null brings back the silent prompts, so m_prompts is never empty and prompts() can
    // dereference it unchecked.
    m_prompts = prompts ? std::move(prompts) : std::make_shared<SilentPrompts>();
}

std::shared_ptr<Document> DocumentController::documentForURL(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    // Both sides are resolved at lookup time, as the stored path may be a link or another spelling
    // of the same file.
    const QString wanted = canonical(path);
    for (const std::shared_ptr<Document>& document : m_documents)
        if (!document->fileURL().isEmpty() && canonical(document->fileURL()) == wanted)
            return document;
    return nullptr;
}

void DocumentController::addDocument(const std::shared_ptr<Document>& document)
{
    // Refusing duplicates lets removeDocument stop after the first match.
    if (document && !m_documents.contains(document))
        m_documents.append(document);
}

void DocumentController::removeDocument(const Document* document)
{
    for (qsizetype i = 0; i < m_documents.size(); ++i) {
        if (m_documents[i].get() == document) {
            // Keep the document alive until the list no longer holds it.
            const std::shared_ptr<Document> keep = m_documents.takeAt(i);
            return;
        }
    }
}

QString DocumentController::typeForContentsOfURL(const QString& path) const
{
    // "Report.PDF" gives "pdf" and so the PDF type; "a.tar.gz" gives "gz", and a name without an
    // extension gives an empty type.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("pdf") ? QString::fromLatin1(kPDFDocumentType) : suffix;
}

std::shared_ptr<Document> DocumentController::makeDocumentWithContentsOfURL(const QString& path, const QString& type,
                                                                            DocumentError* error)
{
    // A missing factory and one that returns null for this type end in the same error.
    std::shared_ptr<Document> document = m_factory ? m_factory(type) : nullptr;
    if (!document) {
        if (error)
            *error = {QStringLiteral("NSCocoaErrorDomain"), 259,
                      QStringLiteral("The file could not be opened because it is not in the right format.")};
        return nullptr;
    }
    // Set before reading, so a subclass's readFromURL can already consult them. A failed read
    // discards the document, which was not registered yet.
    document->setFileURL(QFileInfo(path).absoluteFilePath());
    document->setFileType(type);
    if (!document->readFromURL(path, type, error))
        return nullptr;
    return document;
}

void DocumentController::openDocumentWithContentsOfURL(const QString& path, bool display, OpenCompletion completion)
{
    // The open document is handed back as it is, without reading the file again.
    if (const std::shared_ptr<Document> open = documentForURL(path)) {
        if (display)
            open->showWindows();
        if (completion)
            completion(open, true, std::nullopt);
        return;
    }
    DocumentError error;
    const std::shared_ptr<Document> document = makeDocumentWithContentsOfURL(path, typeForContentsOfURL(path), &error);
    if (!document) {
        if (completion)
            completion(nullptr, false, error);
        return;
    }
    // Registered before its windows are made, so code run by makeWindowControllers already finds
    // it through the controller.
    addDocument(document);
    noteNewRecentDocumentURL(document->fileURL());
    if (display) {
        document->makeWindowControllers();
        if (!document->hasWindowControllers()) {
            // It refused to show itself (a damaged or unreadable file): it is not open.
            removeDocument(document.get());
            // No document and no error marks a refusal to show itself; a failed read passes an
            // error instead.
            if (completion)
                completion(nullptr, false, std::nullopt);
            return;
        }
        document->showWindows();
    }
    if (completion)
        completion(document, false, std::nullopt);
}

QStringList DocumentController::recentDocumentURLs() const
{
    QStringList list = SettingsStore::standard().value(kRecentDocumentsKey).toStringList();
    // Trimmed on reading too, because a subclass may have lowered the limit since the list was
    // stored. A negative limit counts as 0.
    const int max = std::max(0, maximumRecentDocumentCount());
    while (list.size() > max)
        list.removeLast();
    return list;
}

void DocumentController::noteNewRecentDocumentURL(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList list = SettingsStore::standard().value(kRecentDocumentsKey).toStringList();
    // Removing before prepending moves a known file to the front without a duplicate. With a limit
    // of 3, noting c in a, b, c gives c, a, b; noting d instead gives d, a, b.
    list.removeAll(absolute);
    list.prepend(absolute);
    const int max = std::max(0, maximumRecentDocumentCount());
    while (list.size() > max)
        list.removeLast();
    SettingsStore::standard().setValue(kRecentDocumentsKey, list);
}

void DocumentController::removeRecentDocumentURL(const QString& path)
{
    QStringList list = SettingsStore::standard().value(kRecentDocumentsKey).toStringList();
    // Both removals run, covering the absolute form and the path exactly as given. The store is
    // written only if something went.
    if (list.removeAll(QFileInfo(path).absoluteFilePath()) + list.removeAll(path) > 0)
        SettingsStore::standard().setValue(kRecentDocumentsKey, list);
}

void DocumentController::clearRecentDocuments()
{
    SettingsStore::standard().remove(kRecentDocumentsKey);
}

void DocumentController::closeAllDocuments(std::function<void(bool)> continuation)
{
    // Passes a copy of the list, so documents leaving the register on close do not disturb the
    // walk.
    closeNext(m_documents, std::move(continuation));
}

void DocumentController::closeNext(QList<std::shared_ptr<Document>> remaining, std::function<void(bool)> continuation)
{
    if (remaining.isEmpty()) {
        continuation(true);
        return;
    }
    const std::shared_ptr<Document> document = remaining.takeFirst();
    // The callback owns the document, keeping it alive while its prompt waits and through close().
    // The controller is held as a plain pointer and must outlive the prompt.
    document->canCloseDocument([this, document, remaining, continuation](bool shouldClose) {
        if (!shouldClose) {
            // With A, B and C open and B cancelled, A stays closed, C is not asked and the
            // continuation hears false.
            continuation(false);
            return;
        }
        document->close();
        closeNext(remaining, continuation);
    });
}

}  // namespace orlo
