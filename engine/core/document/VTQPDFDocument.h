#pragma once

#include <cstdint>
#include <memory>
#include <string>

typedef struct pdf_document pdf_document;

// The engine's object for one PDF document: the owner of a MuPDF document plus the engine's
// per-document state. Used only from the kit's engine queue.
class VTQPDFDocument {
public:
    VTQPDFDocument();
    ~VTQPDFDocument();
    VTQPDFDocument(const VTQPDFDocument&) = delete;
    VTQPDFDocument& operator=(const VTQPDFDocument&) = delete;

    // Null before a successful create or load.
    pdf_document* GetDocument() const { return m_document; }

    bool CreateNewDocument();
    // 0 success, 1 unknown, 2 file not found, 3 not a PDF or damaged beyond repair,
    // 4 password required or wrong, 5 unsupported security handler, 6 page or content error.
    int LoadDocument(const char* path, const char* password);

    bool IsLocked() const { return m_locked != 0; }
    bool IsEncrypted() const { return m_encrypted != 0; }

    // --- passwords, permissions, information, saving and encryption ---

    // --- pages ---
    int GetPageCount() const;
    // A token that expires when this document is destroyed; pages hold it to know whether they
    // may still touch the document.
    std::weak_ptr<void> GetPageLifeToken() const { return m_pageLife; }

    // --- actions, destinations, outline and bookmarks ---

    // --- form fields and calculation ---

private:
    pdf_document* m_document = nullptr;
    int32_t m_encrypted = 0;
    int32_t m_locked = 0;

    // --- state of saving and encryption ---

    // --- state of pages ---
    std::shared_ptr<int> m_pageLife = std::make_shared<int>(0);

    // --- state of navigation and forms ---
};
