#pragma once

#include "core/optimize/OPT_OPTIMIZE.h"

#include <cstdint>
#include <string>
#include <vector>

// A decoded image as the encoders take it: rows top to bottom, no padding.
// 8 bits per component with 1 (grey) or 3 (RGB) components, or 1 bit per pixel packed most
// significant bit first, where 1 is white and 0 black.
struct VTQRasterImage {
    int width = 0;
    int height = 0;
    int components = 1;
    int bitsPerComponent = 8;
    std::vector<uint8_t> pixels;

    size_t stride() const
    {
        return bitsPerComponent == 1 ? (static_cast<size_t>(width) + 7) / 8
                                     : static_cast<size_t>(width) * static_cast<size_t>(components);
    }
    bool valid() const;
};

// Area-averaging resampling of an 8-bit bitmap to the given size.
VTQRasterImage VTQResample(const VTQRasterImage& source, int width, int height);
// A 1-bit bitmap scaled to the given size: each target pixel is black when at least half of
// the area it covers is black.
VTQRasterImage VTQResampleMono(const VTQRasterImage& source, int width, int height);

// Each encoder appends nothing and returns false on failure; no error of the codec libraries
// leaves these functions in any other way.
// Baseline JPEG of 8-bit grey, RGB or CMYK (4 components, stored inverted with the Adobe
// marker, as readers take a CMYK JPEG): at `quality` (1 to 100) with optimised Huffman tables,
// or with the library's default settings for 0.
bool JpegEncode(const VTQRasterImage& bitmap, std::string& out, int quality = 0);
// The quality (1 to 100) a JPEG was written at, estimated from its first quantisation table
// against the standard luminance table libjpeg scales; 0 when the bytes are no JPEG.
int JpegQuality(const unsigned char* data, size_t size);
// JPEG 2000 in the JP2 file format, `quality` as the PSNR of the layers (8-bit grey or RGB).
bool JpxEncode(const VTQRasterImage& bitmap, const IMAGE_OPT& options, std::string& out);
// JPEG 2000 (a JP2 file or a bare codestream) decoded to 8-bit RGB; false when the data is not
// one, or its pixels would pass `maxBytes`.
bool JpxDecode(const std::string& data, VTQRasterImage& out, uint64_t maxBytes = uint64_t(256) << 20);
// CCITT Group 4 (`group4`) or Group 3 one-dimensional of a 1-bit bitmap, with the default
// PDF parameters (BlackIs1 false, no end-of-line or byte alignment).
bool CCITTEncode(const VTQRasterImage& bitmap, bool group4, std::string& out);
