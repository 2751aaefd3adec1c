#pragma once

#include "platform/DocumentPrompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace orlo {

class Document;

// The register of open documents: opening by file, lookup by file, the recent documents and the
// prompts every document asks through. One shared instance; an app installs its own subclass
// before anything asks for it. Main thread only.
class DocumentController {
public:
    static DocumentController& shared();
    // False when the shared controller exists already (it is never replaced under its users).
    static bool setShared(std::unique_ptr<DocumentController> controller);

    DocumentController();
    virtual ~DocumentController();
    DocumentController(const DocumentController&) = delete;
    DocumentController& operator=(const DocumentController&) = delete;

    QList<std::shared_ptr<Document>> documents() const { return m_documents; }
    // The open document of that file (the same file under another spelling of its path too).
    std::shared_ptr<Document> documentForURL(const QString& path) const;
    std::shared_ptr<Document> currentDocument() const { return m_current.lock(); }
    void setCurrentDocument(const std::shared_ptr<Document>& document) { m_current = document; }
    void addDocument(const std::shared_ptr<Document>& document);
    void removeDocument(const Document* document);

    // --- opening ---
    using DocumentFactory = std::function<std::shared_ptr<Document>(const QString& type)>;
    void setDocumentFactory(DocumentFactory factory) { m_factory = std::move(factory); }
    // "com.adobe.pdf" for PDF files, else the file's extension in lower case.
    virtual QString typeForContentsOfURL(const QString& path) const;
    virtual std::shared_ptr<Document> makeDocumentWithContentsOfURL(const QString& path, const QString& type,
                                                                    DocumentError* error);
    using OpenCompletion =
        std::function<void(std::shared_ptr<Document> document, bool alreadyOpen, std::optional<DocumentError> error)>;
    // An open document is shown again and reported as already open. A new one joins the
    // register and the recent documents; when displayed it makes its windows, and one that made
    // none (it refused to show itself) leaves the register again and is reported as none.
    virtual void openDocumentWithContentsOfURL(const QString& path, bool display, OpenCompletion completion);

    // --- recent documents, newest first ---
    virtual int maximumRecentDocumentCount() const { return 10; }
    QStringList recentDocumentURLs() const;
    void noteNewRecentDocumentURL(const QString& path);
    void removeRecentDocumentURL(const QString& path);
    void clearRecentDocuments();

    // --- closing ---
    // Asks each edited document in turn; the continuation hears whether all of them closed.
    void closeAllDocuments(std::function<void(bool allClosed)> continuation);

    DocumentPrompts& prompts() const { return *m_prompts; }
    void setPrompts(std::shared_ptr<DocumentPrompts> prompts);

private:
    void closeNext(QList<std::shared_ptr<Document>> remaining, std::function<void(bool)> continuation);

    QList<std::shared_ptr<Document>> m_documents;
    std::weak_ptr<Document> m_current;
    DocumentFactory m_factory;
    std::shared_ptr<DocumentPrompts> m_prompts;
};

inline constexpr char kPDFDocumentType[] = "com.adobe.pdf";

}  // namespace orlo
