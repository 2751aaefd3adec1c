#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class TPDFDocument;

// A registry of open documents by file path. The shared instance is made without a table, so it
// answers no document and keeps none: every open loads its file. The table holds documents
// weakly, so a registration never keeps a closed document alive. Used from the main thread.
class CDocumentCache {
public:
    using Table = QHash<QString, std::weak_ptr<TPDFDocument>>;

    static CDocumentCache& documentCache();

    std::shared_ptr<TPDFDocument> isExistDocument(const QString& filePath) const;
    void addDocument(const std::shared_ptr<TPDFDocument>& document);
    void removeDocument(const std::shared_ptr<TPDFDocument>& document);
    void removeDocumentWithFilePath(const QString& filePath);

    const std::optional<Table>& table() const { return m_documentCache; }
    void setTable(std::optional<Table> table) { m_documentCache = std::move(table); }

private:
    std::optional<Table> m_documentCache;
};
