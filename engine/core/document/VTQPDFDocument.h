#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

    // --- actions, destinations, outline and bookmarks ---
    // The catalog's /Outlines; an empty handle when there is none.
    class VTQPDFOutline GetOutlineRoot();
    // Null removes the outline; a handle on a direct dictionary is refused.
    bool SetOutlineRoot(class VTQPDFOutline* outline);
    // A new empty outline dictionary that replaces the catalog's /Outlines.
    class VTQPDFOutline NewOutlineRoot();
    // Page bookmarks, kept below a hidden first item of the outline; newest first.
    std::vector<class VTQPDFBookmark> GetBookmarks();
    class VTQPDFBookmark AddBookmark(int pageIndex);
    bool RemoveBookmark(int pageIndex);

    // --- form fields and calculation ---
    // Gathers top-level fields that share a full name as the kids of one parent field.
    bool ResetFields();
    // The value of the first top-level field whose /T is `name`: the number at its end, or the
    // text with every UTF-16 unit reduced to its low byte.
    float getFieldValue(char* name);
    std::string getFieldText(char* name);
    // UTF-8 (up to a zero byte) as UTF-16LE with a terminator; `count` is in code units.
    // Returns the bytes needed and copies only when they fit.
    static unsigned long GetWstr(const std::string& utf8, void* buffer, unsigned long count);
    // The calculation order (/CO of the form) by the fields' partial names.
    bool SetCaculateOrder(const std::vector<std::string>& names);
    std::vector<std::string> GetCaculateOrder();
    // Names of the barcode fields of the form's XFA template.
    std::vector<std::string> GetBarCodeAcroForm();

private:
    pdf_document* m_document = nullptr;
    int32_t m_encrypted = 0;
    int32_t m_locked = 0;

    // --- state of saving and encryption ---

    // --- state of pages ---

    // --- state of navigation and forms ---
};
