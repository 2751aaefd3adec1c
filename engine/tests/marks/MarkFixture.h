#pragma once

#include "../render/RenderTestSupport.h"

#include "core/document/VTQPDFDocument.h"

#include <gtest/gtest.h>
#include <mupdf/fitz.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

typedef struct pdf_obj pdf_obj;

namespace orlo::test {

// A document made by mutool from page descriptions ("%%MediaBox 0 0 300 400", "%%Rotate 90",
// content operators), opened in the engine, with what the marks' tests read back.
class MarkFixture {
public:
    explicit MarkFixture(const std::vector<std::string>& pages);

    // Saves a full copy, checked by qpdf and mutool.
    std::filesystem::path save(const std::string& name) const;
    // Saves and opens the copy in place of the document.
    void reopen(const std::string& name);
    pdf_obj* page(int index) const;
    // The decoded settings XML of the first piece of `kind` on the page; empty when none.
    std::string settingsText(int index, const char* kind) const;

    FixtureFolder folder;
    std::unique_ptr<VTQPDFDocument> doc;
};

// The box of the pixels darker than `level` in every channel, in image pixels (y down);
// empty (x0 > x1) when there is none.
struct PixelBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool empty() const { return x1 < x0; }
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};
PixelBox darkBox(const PpmImage& image, int level = 128);

// One page of a file rendered by poppler at 72 dpi.
PpmImage renderPage(const FixtureFolder& folder, const std::filesystem::path& pdf, int page);

// qpdf's JSON description of a file.
std::string qpdfJson(const std::filesystem::path& pdf);
// The text poppler finds in a file.
std::string popplerText(const std::filesystem::path& pdf);

}  // namespace orlo::test
