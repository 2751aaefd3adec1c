#pragma once

#include <cstddef>

// Gives up every page drawing kept for replay, on the engine thread. At quit the documents still
// open keep their pages, but nothing is drawn from them any more.
void VTQDropRecordedDrawings();

class VTQPDFDocument;
// Gives up the drawings kept for the pages of one document, and what MuPDF's store keeps decoded
// for it (fonts, images): a document no one looks at holds none; drawn again, it reads them anew.
// On the engine thread.
void VTQReleaseDocumentDrawings(const VTQPDFDocument* document);
// How many pages of the document keep a drawing.
size_t VTQRecordedDrawingCount(const VTQPDFDocument* document);
