#pragma once

#include "ContentFixtures.h"
#include "OptimizeFixtures.h"

#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFPage.h"
#include "edit/VTQPDFEditObjectAreas.h"
#include "edit/VTQPDFEditPage.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orlo::test {

// The drawings of the object page, one content snippet each, in paint order.
enum ObjectSnippet {
    kImage,     // a 4 x 2 RGB image XObject at (10, 150), 40 x 20
    kInline,    // a 2 x 2 inline RGB image at (160, 60), 20 x 20
    kIndexed,   // a 2 x 2 Indexed image at (160, 120), 20 x 20
    kStroke,    // a red line from (10, 10) to (60, 10), 2 wide
    kFill,      // a blue square (70, 10)-(100, 40)
    kCurve,     // a green curved shape from (110, 10)
    kDashed,    // a dashed black line at y 60
    kRings,     // a square with a square inside, both the same way round
    kShading,   // an axial shading clipped to (100, 100)-(150, 150)
    kForm,      // the form Fm1 (a BBox of 40 x 30 with a green rectangle) at (120, 160)
    kNested,    // Fm2, holding Fm3, holding a magenta rectangle, at (60, 80)
    kScaledForm,  // Fm4 (Matrix 2 0 0 2, BBox 10 x 10: black left half, orange right half) at (10, 176) and (70, 176)
    kSnippetCount
};

// A two-page document, 200 x 200 points: page 1 draws the snippets (the defaults unless given
// in `replaced`; an empty one draws nothing), page 2 draws Fm1 at (20, 20) and Fm4 at (120, 120). Its resources also
// hold a state of half opacity "/GSHalf" and forms "/Fm1Red" (Fm1 in red) and "/Fm3Blue" for
// references.
std::filesystem::path makeObjectPage(const FixtureFolder& folder, const std::string& name,
                                     const std::map<ObjectSnippet, std::string>& replaced = {});
std::string defaultSnippet(ObjectSnippet snippet);

// A page of a document opened for content editing of every kind.
struct ObjectPage {
    std::unique_ptr<VTQPDFDocument> doc;
    std::unique_ptr<VTQPDFPage> page;
    std::unique_ptr<VTQPDFEditPage> edit;
    ~ObjectPage();
    // The area of the kind whose frame holds the point, the topmost first; null when none.
    template <class Area>
    Area* find(float x, float y) const
    {
        for (int i = edit->EditAreaCount() - 1; i >= 0; --i) {
            auto* area = dynamic_cast<Area*>(edit->GetEditArea(i));
            if (!area)
                continue;
            _VTQ_RECT r = area->GetFrame();
            if (r.left <= x && x <= r.right && r.bottom <= y && y <= r.top)
                return area;
        }
        return nullptr;
    }
    bool save(const std::filesystem::path& path);
};
std::unique_ptr<ObjectPage> openObjectPage(const std::filesystem::path& path, int kinds = -1, int pageIndex = 0);

// The image streams pdfimages lists, as "page object type width height" lines.
std::vector<std::string> imageStreams(const std::filesystem::path& pdf);

// An image as pdfimages writes it (PPM for colour, PGM for grey).
Raster readNetpbm(const std::filesystem::path& file);
// Decodes a PNG with an independent reader (Python's zlib), as RGBA.
Raster readPng(const FixtureFolder& folder, const std::filesystem::path& file);
// Writes an RGBA PNG with an independent writer.
std::filesystem::path writePng(const FixtureFolder& folder, const std::string& name, const Raster& rgba);
// A JPEG made by pdftoppm from a page of solid colour blocks.
std::filesystem::path makeJpeg(const FixtureFolder& folder, const std::string& name);

}  // namespace orlo::test
