#pragma once

#include <QRectF>

#include <memory>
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
};

// The page's areas in page order (the last is the topmost); none without an engine page.
std::vector<TPDFEditAreaRecord> editAreaRecords(const std::shared_ptr<TPDFPage>& page);
// A new wrapper of the record's kind on the page with the bounds given; none for a record of
// another kind than text, image or path.
std::shared_ptr<TPDFEditArea> wrapEditAreaRecord(const std::shared_ptr<TPDFPage>& page, const TPDFEditAreaRecord& record,
                                                 const QRectF& bounds);
