#pragma once

#include <string>
#include <utility>
#include <vector>

class VTQPDFAnnotation;

// What an edit in the page view can change of a field or a text box, written as PDF syntax so
// that it outlives the objects it was read from: the field's value entries (/V, /I, /RV), the
// on/off state (/AS) of each widget of the field, and a text box's entries (/Contents, /Rect,
// /DA, /DS, /RC, /C, /Q, /BS, /Border). Restoring it puts those entries back as they were;
// the caller rebuilds the appearance of text widgets and text boxes afterwards.
class VTQPDFFieldState {
public:
    // Reads the state of the annotation's field (or of the text box); empty when unbound.
    static VTQPDFFieldState Capture(const VTQPDFAnnotation* annotation);

    bool IsEmpty() const { return m_entries.empty(); }
    bool operator==(const VTQPDFFieldState& other) const { return m_entries == other.m_entries; }
    bool operator!=(const VTQPDFFieldState& other) const { return !(*this == other); }

    // Writes the entries back into the dictionaries they came from: an entry that was absent
    // is removed. 1 on success, 0 when the document is gone or an entry cannot be written.
    int Restore(const VTQPDFAnnotation* annotation) const;

private:
    struct Entry {
        int object = 0;      // the object number of the dictionary, 0 for the annotation itself
        std::string key;
        std::string value;   // PDF syntax; empty when the entry was absent
        bool operator==(const Entry& other) const
        {
            return object == other.object && key == other.key && value == other.value;
        }
    };
    std::vector<Entry> m_entries;
};
