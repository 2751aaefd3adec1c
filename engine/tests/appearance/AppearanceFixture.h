#pragma once

#include "../render/RenderTestSupport.h"

#include "core/appearance/VTQPDFAPEngineFX.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

typedef struct pdf_obj pdf_obj;

namespace orlo::test {

// A one-page document (300 by 300 unless told) whose /Annots are the given dictionary bodies, in
// order; annotation i is object 4 + i, and the extra objects follow the annotations.
class AppearanceFixture {
public:
    explicit AppearanceFixture(const std::vector<std::string>& annots, const std::vector<std::string>& extras = {},
                               const std::string& mediaBox = "0 0 300 300");
    // Opens an existing file instead.
    struct FromFile {};
    AppearanceFixture(FromFile, const std::filesystem::path& file);

    pdf_obj* annot(int index) const;
    VTQPDFAPEngineFX engine(int index) const;
    // The decoded data of annotation i's /AP /N; empty when there is none.
    std::string content(int index) const;
    // /AP /N of annotation i (borrowed), null when none.
    pdf_obj* appearance(int index) const;
    // A numeric array entry of a dictionary as floats.
    static std::vector<float> numbers(pdf_obj* dict, const char* key);
    // A number under a path ("Resources/ExtGState/FXE1/ca"), NaN when absent.
    static float number(pdf_obj* dict, const char* path);

    // Saves a full copy, checks it with qpdf and checks that no appearance holds an exponent.
    std::filesystem::path save(const std::string& name) const;
    PpmImage render(const std::filesystem::path& file, int dpi) const;

    FixtureFolder folder;
    std::unique_ptr<VTQPDFDocument> doc;
    std::unique_ptr<VTQPDFPage> page;
};

// The colour of a 72 dpi render at a point of page space (y up) of a page `height` high.
uint32_t pageColor(const PpmImage& image, int x, int y, int height = 300);
// A pixel with little green (a dark or saturated red or blue stroke) within one pixel of the point.
bool darkNear(const PpmImage& image, int x, int y, int height = 300);

// True when `text` holds a number written with an exponent (a digit, e, a sign, a digit).
bool hasExponent(const std::string& text);

// The decoded data of a stream; empty when it cannot be read.
std::string streamText(pdf_obj* stream);

// The lines of a content text, split at line feeds.
std::vector<std::string> linesOf(const std::string& text);

}  // namespace orlo::test
