#pragma once

#include <QRectF>

#include <memory>
#include <optional>
#include <vector>

class TPDFEditArea;
class TPDFPage;
class VTQPDFEditArea;

// What the mouse work needs of one engine area of a page, read in one engine task for the whole
// page so that a page of thousands of areas stays fluid under the pointer.
struct TPDFEditAreaRecord {
    VTQPDFEditArea* area = nullptr;  // not owned
    bool text = false, image = false, path = false;
    QRectF frame;  // the area's frame
    QRectF clip;   // the visible rectangle of an image or path area
    bool clipKnown = false;
};

// The page's areas in page order (the last is the topmost); none without an engine page. With
// `near`, only the pictures and paths whose frame meets it have their visible rectangle read:
// the engine finds it by a walk of the page's objects, and it never lies outside the frame.
std::vector<TPDFEditAreaRecord> editAreaRecords(const std::shared_ptr<TPDFPage>& page,
                                                const std::optional<QRectF>& near = std::nullopt);
// The kind tests of an engine area, in one engine task; all false for none.
struct TPDFEditAreaKinds {
    bool text = false, image = false, path = false;
};
TPDFEditAreaKinds editAreaKinds(VTQPDFEditArea* area);

// Whether the page is open for content editing (asked on the engine queue).
bool isEditingPage(const std::shared_ptr<TPDFPage>& page);
// The rectangle an area last showed: a picture's visible rectangle, the frame of a text block or
// a path, the zero rectangle for any other kind. Called on the engine queue.
QRectF editAreaShownFrame(VTQPDFEditArea* area);

// A new wrapper of the record's kind on the page with the bounds given; none for a record of
// another kind than text, image or path.
std::shared_ptr<TPDFEditArea> wrapEditAreaRecord(const std::shared_ptr<TPDFPage>& page, const TPDFEditAreaRecord& record,
                                                 const QRectF& bounds);
// A new wrapper of an engine area of the page, of the class its kind asks for (a picture before
// a path before a text block, a plain area for any other kind), its bounds what the area shows.
// Called on the main thread.
std::shared_ptr<TPDFEditArea> wrapEngineArea(const std::shared_ptr<TPDFPage>& page, VTQPDFEditArea* area);
