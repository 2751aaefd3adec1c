#pragma once

#include <map>
#include <string>
#include <vector>

typedef struct pdf_obj pdf_obj;
class VTQPDFPage;

// What a page draws and carries as it stood before an operation that rewrites it (applying
// redaction marks): the page's /Contents, /Resources and /Annots, and every object reached from
// them short of other pages, with the raw bytes of each stream. Restoring puts all of it back,
// also objects the operation deleted, so that the operation can be undone. It holds the page's
// text, pictures and marks: it lives in memory only and is never written.
class VTQPDFPageStateSnapshot {
public:
    // What the snapshot holds: all of the above, or the page's drawing alone (/Contents and
    // /Resources), its annotations left to whoever edits them.
    enum class Parts { all, drawing };
    explicit VTQPDFPageStateSnapshot(VTQPDFPage* page, Parts parts = Parts::all);
    ~VTQPDFPageStateSnapshot();
    VTQPDFPageStateSnapshot(const VTQPDFPageStateSnapshot&) = delete;
    VTQPDFPageStateSnapshot& operator=(const VTQPDFPageStateSnapshot&) = delete;

    bool IsValid() const { return m_valid; }
    // Writes the saved objects and page entries back into the page's document; those that still
    // hold what was saved are left alone, so that a save does not write them again. The page's
    // parsed objects are stale afterwards: the caller loads the page again. False for an invalid
    // snapshot or page, or when MuPDF failed.
    bool Restore(VTQPDFPage* page) const;

private:
    struct Saved {
        pdf_obj* object = nullptr;  // a deep copy; references stay references
        int generation = 0;  // as the file lists it, and the references name it
        bool isStream = false;
        std::string raw;  // the stream's bytes, still encoded
    };
    std::map<int, Saved> m_objects;
    // The page's own entries (null when the page had none), as deep copies.
    std::vector<std::pair<int, pdf_obj*>> m_entries;
    bool m_valid = false;
};
