#pragma once

#include "support/FixtureFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orlo::test {

// A page rendered by pdftoppm (an independent renderer), as RGB bytes.
struct Rendering {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    bool valid() const { return width > 0 && height > 0; }
};

Rendering renderPage(const FixtureFolder& folder, const std::filesystem::path& pdf, int page = 1, int dpi = 36);

// The share of pixels (0..1) whose colour differs by more than `tolerance` in any channel,
// counted inside the rectangle given in pixels of the rendering (the whole page when empty).
double differingShare(const Rendering& a, const Rendering& b, int tolerance = 48,
                      int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1);

// A one-page document with a 200 x 200 page whose resources hold one of each kind: colour
// spaces (Separation, DeviceN, Indexed, ICC-based, Lab), patterns (tiling, shading), a shading,
// graphics states (transparency, a soft mask), an image, nested forms, fonts (a direct font
// dictionary with its own widths and a standard one) and an optional-content group that is off.
// Each string of `contents` is one content stream of the page.
std::filesystem::path makeResourcePage(const FixtureFolder& folder, const std::string& name,
                                       const std::vector<std::string>& contents);

}  // namespace orlo::test
