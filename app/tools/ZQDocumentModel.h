#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class TPDFDocument;

// The file a conversion dialog works on: where it is, the document opened from it when first
// needed, and the password that unlocks it. GUI thread.
class ZQDocumentModel {
public:
    std::optional<QString> _documentURL;
    std::optional<QString> _password;
    int64_t currentIndex = 0;
    bool isTemporaryDirectory = false;

    // Opened on first use; later calls keep it while it is there.
    std::shared_ptr<TPDFDocument> document();
    uint64_t pageCount();
    // The document's own password when it has a non-empty one, else `_password`.
    std::optional<QString> password();
    bool unlock(const QString& password);

private:
    std::shared_ptr<TPDFDocument> m_document;
};
