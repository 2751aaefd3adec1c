/*
 * Opens the document at the first request that needs it and answers page count, password and
 * unlocking through that same object.
 */
#include "tools/ZQDocumentModel.h"

#include "document/TPDFDocument.h"

std::shared_ptr<TPDFDocument> ZQDocumentModel::document()
{
    // While the pointer is null every call tries again, so a failed open is not remembered.
    if (!m_document && _documentURL)
        m_document = TPDFDocument::createWithURL(*_documentURL);
    return m_document;
}

uint64_t ZQDocumentModel::pageCount()
{
    const std::shared_ptr<TPDFDocument> opened = document();
    return opened ? opened->pageCount() : 0;
}

std::optional<QString> ZQDocumentModel::password()
{
    const std::shared_ptr<TPDFDocument> opened = document();
    if (opened && opened->password() && !opened->password()->isEmpty())
        return opened->password();
    return _password;
}

bool ZQDocumentModel::unlock(const QString& password)
{
    const std::shared_ptr<TPDFDocument> opened = document();
    return opened && opened->unlockWithPassword(password);
}
