#pragma once

#include <string>
#include <vector>

class VTQPDFDocument;

// For each subtype (a name without the slash, "Widget"), the index of the first page in
// [fromPage, toPage) whose /Annots holds an annotation of it, -1 when none does; read from the
// page dictionaries alone, and stopping once every subtype is found. A large file is asked a
// range at a time, so that other work on the engine queue is served between the ranges.
std::vector<int> VTQFirstPagesWithAnnotSubtypes(const VTQPDFDocument& document, const std::vector<std::string>& subtypes,
                                                int fromPage, int toPage);

// Around a look at objects the document does not otherwise need (the census above, over a
// manual's tens of thousands of link annotations): what the engine reads from the file while it
// lives, and nothing holds when it ends, is let go then instead of staying cached for the
// document's life. It is re-read from the file when asked for again. While the document has
// unsaved changes nothing is let go: a changed object lives only in the cache.
class VTQTransientObjects {
public:
    explicit VTQTransientObjects(const VTQPDFDocument& document);
    ~VTQTransientObjects();
    VTQTransientObjects(const VTQTransientObjects&) = delete;
    VTQTransientObjects& operator=(const VTQTransientObjects&) = delete;

private:
    const VTQPDFDocument& m_document;
    bool m_marked = false;
};
