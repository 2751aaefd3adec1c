#pragma once

#include <cstdint>

// The engine's bitmap: a caller-owned pixel buffer that pages render into. 32-bit formats hold
// B, G, R(, A) in memory; alpha is straight (not premultiplied), so the alpha byte is the mask.
struct VTQBitmap {
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes per row
    int format = 0;  // a VTQPDFBitmap_Format value
    uint8_t* buffer = nullptr;
};
typedef VTQBitmap* FPDF_BITMAP;

enum VTQPDFBitmap_Format : int32_t {
    VTQPDFBitmap_1bpp = 0x001,
    VTQPDFBitmap_8bpp = 0x008,
    VTQPDFBitmap_Rgb = 0x018,
    VTQPDFBitmap_Rgb32 = 0x020,
    VTQPDFBitmap_1bppMask = 0x101,
    VTQPDFBitmap_8bppMask = 0x108,
    VTQPDFBitmap_Argb = 0x220,
};

// Null for a non-positive size, an unsupported format or a size whose buffer would not fit.
// The buffer starts zeroed.
FPDF_BITMAP VTQPDFBitmap_Create(int width, int height, VTQPDFBitmap_Format format);
void VTQPDFBitmap_Destroy(FPDF_BITMAP bitmap);
// An 8-bit mask of the alpha of a 32-bit bitmap with alpha; null when it cannot be made.
FPDF_BITMAP VTQPDFBitmap_CloneAlphaMask(FPDF_BITMAP bitmap);
// Fills a rectangle of a 32- or 24-bit bitmap with 0xAARRGGBB (alpha ignored without alpha).
void VTQPDFBitmap_FillRect(FPDF_BITMAP bitmap, int left, int top, int width, int height, uint32_t argb);
