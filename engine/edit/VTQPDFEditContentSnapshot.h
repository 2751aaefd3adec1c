#pragma once

#include <string>

class VTQPDFPage;

// The bytes of a page's content as they stood when editing began. Drawing an edit page writes
// its changes into the page's content, so dropping uncommitted edits has to put these back.
class VTQPDFEditContentSnapshot {
public:
    // Reads every content stream of the page, in order; an empty snapshot when none is read.
    explicit VTQPDFEditContentSnapshot(VTQPDFPage* page);
    bool IsValid() const { return m_valid; }
    // Makes one new content stream of the saved bytes the page's content. False, changing
    // nothing, for an invalid snapshot or page.
    bool Restore(VTQPDFPage* page) const;

private:
    std::string m_bytes;
    bool m_valid = false;
};
