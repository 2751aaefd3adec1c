// Times one keystroke in a 300-word paragraph of an edited page, from the call into the text
// area to its rebuilt page objects (target: 16 ms), and the page render that shows it, with the
// cache below the edited text and without it. Prints every figure.
//   engine_editpage_bench [work folder] [keystrokes=50]
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPageObjectOrder.h"
#include "core/render/VTQSubsetRender.h"
#include "edit/VTQPDFEditPage.h"
#include "edit/VTQPDFEditTextArea.h"
#include "edit/VTQPDFEditTextBlock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The generator below draws an index from 0 to 15, so the list must keep 16 entries.
const char* kWords[] = {"council", "river", "market", "weather", "school", "bridge", "harvest", "festival",
                        "station", "library", "museum", "garden", "report", "season", "village", "street"};

// A page with a background of 3,000 small rectangles, a heading, a 300-word paragraph set in
// lines of Times, and a column beside it.
fs::path writePage(const fs::path& folder)
{
    std::ostringstream s;
    s << "%%MediaBox 0 0 612 792\n%%Font F1 Times-Roman\n%%Font F2 Helvetica-Bold\n";
    // A patterned background below the text: what the cache keeps from being drawn again.
    for (int i = 0; i < 3000; ++i)
        s << (i % 7) / 10.0 + 0.3 << " g " << (i % 60) * 10 << ' ' << (i / 60) * 15 << " 8 12 re f\n";
    // Sets the fill back to black first; otherwise the text would take the grey of the last
    // rectangle.
    s << "0 g BT /F2 18 Tf 1 0 0 1 50 740 Tm (The weekly report) Tj ET\n";
    // The seed is fixed, so the paragraph and its line breaks are the same in every run.
    unsigned seed = 11;
    auto word = [&] { seed = seed * 1103515245u + 12345u; return kWords[(seed >> 16) % 16]; };
    int words = 0;
    float y = 710;
    // A line takes words until it has 60 or more characters, so it can run a little over: at 58
    // characters, "festival" and its space bring it to 67. The second test stops the last line at
    // exactly 300 words.
    while (words < 300) {
        std::string line;
        while (line.size() < 60 && words < 300) {
            line += std::string(line.empty() ? "" : " ") + word();
            ++words;
        }
        s << "BT /F1 10 Tf 1 0 0 1 50 " << y << " Tm (" << line << ") Tj ET\n";
        y -= 12;
    }
    // Twenty lines of two words at x = 420, from y = 710 down to 710 - 11 * 19 = 501, to the right
    // of the paragraph.
    for (int i = 0; i < 20; ++i)
        s << "BT /F1 9 Tf 1 0 0 1 420 " << 710 - 11 * i << " Tm (" << word() << ' ' << word() << ") Tj ET\n";
    fs::path description = folder / "keystroke.txt", pdf = folder / "keystroke.pdf";
    // The file is closed at the end of this statement, before mutool is started to read it.
    std::ofstream(description) << s.str();
    std::string command = "mutool create -o '" + pdf.string() + "' '" + description.string() + "'";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "mutool create failed\n");
        std::exit(1);
    }
    return pdf;
}

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Collects the times of one kind of step. An empty collection gives 0 for both results.
struct Figures {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double median()
    {
        // Sorts the stored values in place, so the order in which they were measured is lost;
        // worst doesn't depend on that order.
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }
    double worst() { return values.empty() ? 0 : *std::max_element(values.begin(), values.end()); }
};

}  // namespace

int main(int argc, char** argv)
{
    fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "orlo-editpage-bench";
    const int keystrokes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    fs::create_directories(folder);
    VTQLibrary::VTQInitialize();
    const fs::path pdf = writePage(folder);

    VTQPDFDocument doc;
    if (doc.LoadDocument(pdf.c_str(), nullptr) != 0) {
        std::fprintf(stderr, "cannot open %s\n", pdf.c_str());
        return 1;
    }
    // The edit page works on this page by pointer, so the page is declared first and parsed before
    // editing begins.
    VTQPDFPage page(&doc, 0);
    page.ParseContent();
    VTQPDFEditPage edit(&page);
    // Starting the edit is timed by itself, because it happens once and not with each keystroke.
    auto begin = Clock::now();
    edit.BeginEdit(VTQPDFEditPage::kEditText);
    const double beginMs = ms(Clock::now() - begin);

    // The area holding the long paragraph: the one with most characters.
    VTQPDFEditTextArea* area = nullptr;
    for (int i = 0; i < edit.EditAreaCount(); ++i) {
        // AsTextArea gives null for an area that isn't text, and such areas are skipped. On equal
        // sizes the first area found is kept.
        VTQPDFEditTextArea* candidate = edit.GetEditArea(i)->AsTextArea();
        if (candidate && (!area || candidate->GetTotalCharSize() > area->GetTotalCharSize()))
            area = candidate;
    }
    if (!area) {
        std::fprintf(stderr, "no text area\n");
        return 1;
    }
    // The list handed to each RenderEditPage call below; it is built once from the areas known at
    // this point.
    std::vector<VTQPDFEditArea*> areas;
    for (int i = 0; i < edit.EditAreaCount(); ++i)
        areas.push_back(edit.GetEditArea(i));

    // Twice the page size of 612 by 792 points, so one point covers two pixels in each direction.
    const int width = 1224, height = 1584;
    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(width, height, VTQPDFBitmap_Argb);
    Figures keystroke, sync, cached, uncached;
    // The caret in the middle of the paragraph, one character typed after another.
    VTQPDFEditCharPlace caret = area->CharPlaceFromIndex(area->GetTotalCharSize() / 2);
    // An untimed render before the first keystroke, so that the cost of a first drawing doesn't
    // land in the cached figures.
    edit.RenderEditPage(bitmap, 0, 0, width, height, 0, FPDF_ANNOT, 0, areas);
    for (int i = 0; i < keystrokes; ++i) {
        auto t0 = Clock::now();
        // The returned place becomes the next caret, so the letters follow one another instead of
        // all going in at the same spot. The letters run from a to z and start over at i = 26.
        caret = area->InsertChar(caret, (uint16_t)('a' + i % 26), 1, true).place;
        keystroke.add(ms(Clock::now() - t0));

        auto ts = Clock::now();
        // Timed apart from the keystroke and from the drawing, so the cost of writing the page
        // content shows as its own figure.
        edit.SyncContent();
        sync.add(ms(Clock::now() - ts));

        // Clears the bitmap to opaque white outside the timed span. The same is done before the
        // uncached render, so both start from an equal surface.
        VTQPDFBitmap_FillRect(bitmap, 0, 0, width, height, 0xFFFFFFFF);
        auto t1 = Clock::now();
        edit.RenderEditPage(bitmap, 0, 0, width, height, 0, FPDF_ANNOT, 0, areas);
        cached.add(ms(Clock::now() - t1));

        VTQPDFBitmap_FillRect(bitmap, 0, 0, width, height, 0xFFFFFFFF);
        auto t2 = Clock::now();
        // Draws the whole page for comparison. It comes after SyncContent, so it shows the same
        // edited text as the render before it.
        page.RenderBitmap(bitmap, 0, 0, width, height, 0, FPDF_ANNOT, 0, -1);
        uncached.add(ms(Clock::now() - t2));
    }
    // Of the cached render: the objects from the edited text up, drawn alone over the page.
    Figures overlay;
    // Read after the typing, so the levels are those of the area's rebuilt objects.
    std::vector<int> levels = area->GetLevels();
    std::vector<VTQPageObject*> below;
    // The smallest level is the lowest object of the edited text: levels 3001 and 3002 give 3001.
    // An area without levels uses 0.
    GetObjectsUnderIndex(below, &page, levels.empty() ? 0 : *std::min_element(levels.begin(), levels.end()));
    // A fixed ten runs, independent of the number of keystrokes, since the page no longer changes
    // here.
    for (int i = 0; i < 10; ++i) {
        auto t = Clock::now();
        RenderWithPageObjects(&page, below, bitmap, 0, 0, width, height, 0, FPDF_ANNOT, true);
        overlay.add(ms(Clock::now() - t));
    }
    // Released after the last drawing; the code below needs only its width and height variables.
    VTQPDFBitmap_Destroy(bitmap);

    std::printf("page: %d areas, paragraph of %d characters; BeginEdit %.2f ms\n", edit.EditAreaCount(),
                area->GetTotalCharSize(), beginMs);
    std::printf("keystroke to rebuilt page objects: median %.3f ms, worst %.3f ms over %d (target 16 ms)\n",
                keystroke.median(), keystroke.worst(), keystrokes);
    std::printf("writing the edit into the page content before drawing: median %.2f ms, worst %.2f ms\n", sync.median(),
                sync.worst());
    std::printf("render %dx%d with the cache below the edited text: median %.2f ms, worst %.2f ms\n", width, height,
                cached.median(), cached.worst());
    // `below` holds the objects under the edited text, so its size is the number left out of the
    // overlay drawing.
    std::printf("  of which the objects from the edited text up, drawn alone: median %.2f ms (%d of %d objects left out)\n",
                overlay.median(), (int)below.size(), page.CountObjects());
    std::printf("render %dx%d of the whole page: median %.2f ms, worst %.2f ms\n", width, height, uncached.median(),
                uncached.worst());
    return 0;
}
