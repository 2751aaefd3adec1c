/*
 * Creates, frees and fills the engine's bitmaps and copies out their alpha. The low byte of a
 * format value is its bits per pixel, and row stride, buffer size and pixel offsets follow from
 * it. Struct and pixel buffer are allocated apart and owned together, so a bitmap made here is
 * released through VTQPDFBitmap_Destroy, which frees both.
 */
#include "core/page/VTQPDFBitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

int bitsPerPixel(int format)
{
    return format & 0xff;
}

bool supported(int format)
{
    switch (format) {
    case VTQPDFBitmap_1bpp:
    case VTQPDFBitmap_8bpp:
    case VTQPDFBitmap_Rgb:
    case VTQPDFBitmap_Rgb32:
    case VTQPDFBitmap_1bppMask:
    case VTQPDFBitmap_8bppMask:
    case VTQPDFBitmap_Argb:
        return true;
    default:
        return false;
    }
}

}  // namespace

FPDF_BITMAP VTQPDFBitmap_Create(int width, int height, VTQPDFBitmap_Format format)
{
    if (width <= 0 || height <= 0 || !supported(format))
        return nullptr;
    // Rows are padded to 4 bytes; every size is computed in 64 bits before it is trusted.
    int64_t rowBits = (int64_t)width * bitsPerPixel(format);
    // A 24-bit row of 5 pixels has 120 bits; (120 + 31) / 32 gives 4 words, so the stride is 16
    // bytes for 15 bytes of pixels.
    int64_t stride = ((rowBits + 31) / 32) * 4;
    int64_t total = stride * (int64_t)height;
    if (stride > std::numeric_limits<int>::max() || total > (int64_t)1 << 31)
        return nullptr;
    auto* bitmap = new (std::nothrow) VTQBitmap;
    if (!bitmap)
        return nullptr;
    bitmap->buffer = static_cast<uint8_t*>(std::calloc((size_t)total, 1));
    if (!bitmap->buffer) {
        delete bitmap;
        return nullptr;
    }
    bitmap->width = width;
    bitmap->height = height;
    bitmap->stride = (int)stride;
    bitmap->format = format;
    return bitmap;
}

void VTQPDFBitmap_Destroy(FPDF_BITMAP bitmap)
{
    if (!bitmap)
        return;
    std::free(bitmap->buffer);
    delete bitmap;
}

FPDF_BITMAP VTQPDFBitmap_CloneAlphaMask(FPDF_BITMAP bitmap)
{
    if (!bitmap || bitmap->format != VTQPDFBitmap_Argb || !bitmap->buffer)
        return nullptr;
    FPDF_BITMAP mask = VTQPDFBitmap_Create(bitmap->width, bitmap->height, VTQPDFBitmap_8bppMask);
    if (!mask)
        return nullptr;
    for (int y = 0; y < bitmap->height; ++y) {
        // The strides differ, so each side has its own row offset: 5 pixels take 20 bytes in the
        // source and 8 in the mask.
        const uint8_t* src = bitmap->buffer + (int64_t)y * bitmap->stride;
        uint8_t* dst = mask->buffer + (int64_t)y * mask->stride;
        for (int x = 0; x < bitmap->width; ++x)
            dst[x] = src[(int64_t)x * 4 + 3];
    }
    return mask;
}

void VTQPDFBitmap_FillRect(FPDF_BITMAP bitmap, int left, int top, int width, int height, uint32_t argb)
{
    if (!bitmap || !bitmap->buffer)
        return;
    int bpp = bitsPerPixel(bitmap->format) / 8;
    // 1-bit formats give 0 here and 8-bit ones give 1, so neither is filled.
    if (bpp < 3)
        return;
    int x0 = std::max(left, 0), y0 = std::max(top, 0);
    // The sums are 64-bit, so left 10 with a width of INT_MAX stops at the bitmap's edge instead
    // of overflowing.
    int x1 = (int)std::min<int64_t>((int64_t)left + width, bitmap->width);
    int y1 = (int)std::min<int64_t>((int64_t)top + height, bitmap->height);
    // Lowest byte first gives B, G, R, A: 0x80FF0000 is stored as 00 00 FF 80.
    uint8_t px[4] = {uint8_t(argb), uint8_t(argb >> 8), uint8_t(argb >> 16), uint8_t(argb >> 24)};
    if (bitmap->format == VTQPDFBitmap_Rgb32)
        px[3] = 0xff;
    if (x1 <= x0 || y1 <= y0)
        return;
    // One row by pixels, the others copied from it.
    uint8_t* first = bitmap->buffer + (int64_t)y0 * bitmap->stride + (int64_t)x0 * bpp;
    for (int x = 0; x < x1 - x0; ++x)
        std::memcpy(first + (int64_t)x * bpp, px, bpp);
    size_t bytes = (size_t)(x1 - x0) * bpp;
    for (int y = y0 + 1; y < y1; ++y)
        std::memcpy(bitmap->buffer + (int64_t)y * bitmap->stride + (int64_t)x0 * bpp, first, bytes);
}
