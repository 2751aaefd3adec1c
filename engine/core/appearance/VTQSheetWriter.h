#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <string>
#include <vector>

// Sheets made of other pages: each source page is drawn onto a new page as a form XObject (its
// vector content, text included), through a matrix and an optional clip.

// One source page on a sheet. The matrix takes the page as shown (origin at the lower-left corner
// of its crop box, turned by its own rotation and then by `quarterTurns` more quarter turns
// anticlockwise, sizes in points) to sheet coordinates.
struct VTQSheetPlacement {
    int page = -1;
    int quarterTurns = 0;
    fz_matrix matrix = fz_identity;
    bool clipped = false;
    fz_rect clip = fz_empty_rect;  // in sheet coordinates
};

struct VTQSheetLine {
    fz_point from{0, 0}, to{0, 0};
    float width = 0.5f;
};

// A line of text in Helvetica with its baseline starting at `origin`; Latin-1 characters only.
struct VTQSheetLabel {
    std::string text;
    fz_point origin{0, 0};
    float size = 10;
};

struct VTQSheet {
    float width = 0, height = 0;
    std::vector<VTQSheetPlacement> placements;
    std::vector<VTQSheetLine> lines;
    std::vector<VTQSheetLabel> labels;
};

// Which annotations of the source pages go onto the sheets (their normal appearances).
enum class VTQSheetAnnotations { None, All, Stamps };

// The shown size of a page: its crop box turned by its rotation. False when there is no such page.
bool VTQShownPageSize(pdf_document* source, int page, float* width, float* height);

// Writes a new PDF of the sheets, in order, into `bytes`. `creator`, when not empty, becomes the
// document's Creator. False (and `bytes` empty) when the source is missing, a sheet has no size,
// a placement names a page the source lacks, or MuPDF fails.
bool VTQWriteSheets(pdf_document* source, const std::vector<VTQSheet>& sheets, VTQSheetAnnotations annotations,
                    const std::string& creator, std::string& bytes);
