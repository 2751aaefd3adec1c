#pragma once

#include <string>
#include <utility>
#include <vector>

class VTQPDFAnnotation;

// What an edit in the page view can change of a field or a text box, written as PDF syntax so
// that it outlives the objects it was read from (a signed field's /V stays a reference to its
// signature dictionary, which must stay that object): the field's value entries (/V, /I, /RV), the
// on/off state (/AS) of each widget of the field, and a text box's entries (/Contents, /Rect,
// /DA, /DS, /RC, /C, /Q, /BS, /Border). A widget's state holds its appearance too: its /AP, with
// its streams as references, and a digest of each object the entry names. Restoring puts those
// entries back as they were; the caller rebuilds the appearance afterwards unless
// AppearanceIsAsCaptured says the one put back is still the one read.
class VTQPDFFieldState {
public:
    // Reads the state of the annotation's field (or of the text box); empty when unbound.
    static VTQPDFFieldState Capture(const VTQPDFAnnotation* annotation);
    // The state above and the field tree a renaming of the widget can change: the form's
    // /Fields, and the names, parents, members, options, values, flags and appearances of the
    // widget, of its parent fields and their members, and of every field named one of `names`
    // with its members. Empty when unbound or when the tree is too large to keep.
    static VTQPDFFieldState CaptureFieldTree(const VTQPDFAnnotation* annotation, const std::vector<std::string>& names);
    // The field's name alone: /T of the dictionary that holds it (the nearest up the /Parent
    // chain with one, else the widget), which a rename that moves no radio button changes.
    // Empty when unbound.
    static VTQPDFFieldState CaptureName(const VTQPDFAnnotation* annotation);
    // A state of the same kind as this one, read anew (the redo of a restore).
    VTQPDFFieldState CaptureAgain(const VTQPDFAnnotation* annotation) const;
    // Whether it holds the field tree: a restore may change other widgets' names and states.
    bool HoldsFieldTree() const { return m_tree; }

    bool IsEmpty() const { return m_entries.empty(); }
    // Two states are the same when their entries are: the appearance follows them and is not
    // compared (a reset makes a new one each time it clears a field).
    bool operator==(const VTQPDFFieldState& other) const { return m_entries == other.m_entries; }
    bool operator!=(const VTQPDFFieldState& other) const { return !(*this == other); }

    // Writes the entries back into the dictionaries they came from: an entry that was absent
    // is removed. 1 on success, 0 when the document is gone or an entry cannot be written.
    int Restore(const VTQPDFAnnotation* annotation) const;
    // Whether the annotation's appearance is the one the state was read with: the same /AP, and
    // each object it names holding the same value and bytes. A reset that took the appearance
    // off and made a new one left the file's own untouched, which a restore then puts back as it
    // was; an edit that drew into the streams since makes this false. False for a state without
    // the appearance (a text box, a name, one too large to keep).
    bool AppearanceIsAsCaptured(const VTQPDFAnnotation* annotation) const;

private:
    static constexpr int kAcroForm = -1;
    struct Entry {
        // the object number of the dictionary, 0 for the annotation itself, kAcroForm for the
        // document's form dictionary
        int object = 0;
        std::string key;
        std::string value;   // PDF syntax; empty when the entry was absent
        bool operator==(const Entry& other) const
        {
            return object == other.object && key == other.key && value == other.value;
        }
    };
    // An object the appearance names and its digest.
    struct Print {
        int object = 0;
        std::string digest;
        bool operator==(const Print& other) const { return object == other.object && digest == other.digest; }
    };
    // The widget's /AP and what it names; empty prints and an absent entry for a widget without
    // an appearance.
    static bool CaptureAppearance(const VTQPDFAnnotation* annotation, std::string& entry, std::vector<Print>& prints);
    std::vector<Entry> m_entries;
    bool m_holdsAppearance = false;
    std::string m_appearance;   // /AP as PDF syntax; empty when the widget had none
    std::vector<Print> m_prints;
    bool m_tree = false;
    bool m_name = false;
    std::vector<std::string> m_treeNames;
};
