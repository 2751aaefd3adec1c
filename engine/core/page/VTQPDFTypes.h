#pragma once

#include <cstdint>

// The engine's plain value records. Page space is PDF points, origin at the bottom left of the
// page's coordinate system, y up; where an interface speaks of a device point the same record
// holds device pixels, y down.

struct _VTQ_POINT {
    float x = 0;
    float y = 0;
};

struct _VTQ_SIZE {
    float width = 0;
    float height = 0;
};

// In the order of a PDF rectangle array.
struct _VTQ_RECT {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
};

// A run of characters of a text page; no match is location -1, length 0.
struct _VTQ_RANGE {
    int32_t location = -1;
    int32_t length = 0;
};

enum VTQPDFDisplayBox : int32_t {
    VTQPDFDisplayBoxMedia = 0,
    VTQPDFDisplayBoxCrop = 1,
    VTQPDFDisplayBoxBleed = 2,
    VTQPDFDisplayBoxTrim = 3,
    VTQPDFDisplayBoxArt = 4,
};

// The device clip of a matrix render, in pixels (PDFium's field order).
struct FS_RECTF {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// Render flags. The low bits are PDFium's published ones; the last three are the engine's own.
enum VTQRenderFlags : int {
    FPDF_ANNOT = 0x01,
    FPDF_GRAYSCALE = 0x08,
    FPDF_REVERSE_BYTE_ORDER = 0x10,
    FPDF_PRINTING = 0x800,
    // Only paths are drawn, inside forms too; for the subset renders (VTQSubsetRender.h).
    VTQ_RENDER_PATHS_ONLY = 0x8000,
    VTQ_RENDER_DARK = 0x10000,
    VTQ_RENDER_NO_TEXT = 0x20000,
};
