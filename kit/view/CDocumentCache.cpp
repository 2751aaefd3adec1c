/*
 * Looks up, adds and removes documents by file path in an optional table; until setTable supplies
 * one, look-ups give null and changes do nothing.
 */
#include "view/CDocumentCache.h"

#include "document/TPDFDocument.h"

CDocumentCache& CDocumentCache::documentCache()
{
    static CDocumentCache cache;
    return cache;
}

std::shared_ptr<TPDFDocument> CDocumentCache::isExistDocument(const QString& filePath) const
{
    if (!m_documentCache)
        return nullptr;
    // An unknown path yields an empty weak pointer, so it and a document already destroyed both
    // come back as null.
    return m_documentCache->value(filePath).lock();
}

void CDocumentCache::addDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (document && m_documentCache)
        m_documentCache->insert(document->documentPath(), document);
}

void CDocumentCache::removeDocument(const std::shared_ptr<TPDFDocument>& document)
{
    if (document)
        removeDocumentWithFilePath(document->documentPath());
}

void CDocumentCache::removeDocumentWithFilePath(const QString& filePath)
{
    if (m_documentCache && !filePath.isNull())
        m_documentCache->remove(filePath);
}
