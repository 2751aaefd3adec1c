#pragma once

#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFBitmap.h"
#include "support/FixtureFolder.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orlo::test {

// A bitmap owned by the test, filled white, with pixel reads in RGB order.
struct TestBitmap {
    FPDF_BITMAP bitmap = nullptr;
    TestBitmap(int width, int height, uint32_t fill = 0xFFFFFFFF);
    TestBitmap(const TestBitmap&) = delete;
    ~TestBitmap();
    uint8_t channel(int x, int y, int c) const;  // c: 0 red, 1 green, 2 blue
    uint32_t rgb(int x, int y) const;
};

// The largest difference of any channel between two bitmaps of the same size.
int maxDifference(const TestBitmap& a, const TestBitmap& b);

std::unique_ptr<VTQPDFDocument> openDocument(const std::filesystem::path& path);

// An RGB image read from a binary PPM (pdftoppm's output).
struct PpmImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    uint32_t at(int x, int y) const;
};
PpmImage popplerRender(const FixtureFolder& folder, const std::filesystem::path& pdf, int dpi);
// A binary PPM file as written by pdftoppm or mutool.
PpmImage readPpm(const std::filesystem::path& file);

// A copy of the file, beside it in the folder, whose FontFile3 programs are all `program` stored
// plain: a cut face put back whole, to draw the page as the whole face does.
std::filesystem::path withPostScriptPrograms(const FixtureFolder& folder, const std::filesystem::path& file,
                                             const std::string& program);

// The share of pixels that no pixel of the reference around them matches within 40 levels.
double mismatch(const TestBitmap& ours, const PpmImage& ref);

}  // namespace orlo::test
