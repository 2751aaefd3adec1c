// libFuzzer target: open -> pages -> page objects -> text -> search -> render, on any bytes.
// Built with the CMake option ORLO_FUZZ (fuzz/build.sh), never by the default build.

#include "FuzzInput.h"

#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFDocument.h"
#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"
#include "core/page/VTQPDFTextPage.h"
#include "core/page/VTQPDFTextPageFind.h"

#include <cstdio>
#include <cstdint>
#include <string>
#include <unistd.h>

namespace {

const std::string& inputPath()
{
    static const std::string path = fuzzInputPath("orlo-fuzz-");
    return path;
}

void exercise(VTQPDFPage& page)
{
    page.ParseContent();
    page.GetCropBounds();
    VTQForEachPageObject(page.GetObjects(), [](const VTQPageObject& o, int) { (void)o.optionalContent(); });

    VTQPDFTextPage text(&page);
    // The characters-only reading of whole-document text goes through the content on its own.
    (void)VTQPDFTextPage(&page, VTQPDFTextPage::TextOnly {}).GetCountChars();
    int count = text.GetCountChars();
    if (count > 0) {
        std::vector<unsigned short> buffer((size_t)count + 1);
        text.GetText({0, count}, buffer.data());
        _VTQ_RECT b = page.GetBounds();
        text.GetSelectionsByLineForRect(b);
        text.GetSelectionsByTextForRange({0, -1});
        _VTQ_POINT mid {(b.left + b.right) / 2, (b.bottom + b.top) / 2};
        text.GetSelectionForWordAtPos(mid, {5, 5});
        text.GetSelectionForLineAtPos(mid, {5, 5});
        text.GetCharsRangeAtPos({b.left, b.top}, {b.right, b.bottom}, {2, 2});
        VTQPDFTextPageFind find;
        const unsigned short pattern[] = {'e', 0};
        find.FindStart(&text, pattern, VTQPDFSearchMatchWholeWord, -1);
        _VTQ_RANGE r;
        for (int i = 0; i < 8 && find.FindNext(&r); ++i) {
        }
    }

    std::string xml = page.GetPathXML(page.GetBounds());
    page.ReadPathXML(page.GetBounds(), xml.data(), xml.size());

    _VTQ_SIZE size = page.GetSize();
    int w = std::min(200, std::max(1, (int)(size.width / 4))), h = std::min(200, std::max(1, (int)(size.height / 4)));
    if (FPDF_BITMAP bitmap = VTQPDFBitmap_Create(w, h, VTQPDFBitmap_Argb)) {
        page.RenderBitmap(bitmap, 0, 0, w, h, 0, FPDF_ANNOT | VTQ_RENDER_DARK, 1, -1);
        VTQPDFBitmap_Destroy(bitmap);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VTQLibrary::VTQInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!writeFuzzInput(inputPath(), data, size))
        return 0;
    VTQPDFDocument doc;
    if (doc.LoadDocument(inputPath().c_str(), "") == 0) {
        int pages = std::min(doc.GetPageCount(), 4);
        for (int i = 0; i < pages; ++i) {
            VTQPDFPage page(&doc, i);
            exercise(page);
        }
    }
    return 0;
}
