// Drawing while editing: the page below the edited text comes from a cache, and the result is
// what a full render of the page gives.
#include "EditPageFixtures.h"

#include "core/page/VTQPDFBitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace orlo::test;

namespace {

struct BitmapDeleter {
    void operator()(VTQBitmap* b) const { VTQPDFBitmap_Destroy(b); }
};
using Bitmap = std::unique_ptr<VTQBitmap, BitmapDeleter>;

Bitmap whiteBitmap(int width, int height)
{
    Bitmap b(VTQPDFBitmap_Create(width, height, VTQPDFBitmap_Argb));
    VTQPDFBitmap_FillRect(b.get(), 0, 0, width, height, 0xFFFFFFFF);
    return b;
}

// The share of pixels that differ by more than 48 in a channel, as the page tests count them.
double differing(const VTQBitmap& a, const VTQBitmap& b)
{
    if (a.width != b.width || a.height != b.height)
        return 1;
    long count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t* p = a.buffer + (size_t)y * a.stride + x * 4;
            const uint8_t* q = b.buffer + (size_t)y * b.stride + x * 4;
            for (int c = 0; c < 4; ++c)
                if (std::abs(p[c] - q[c]) > 48) {
                    ++count;
                    break;
                }
        }
    return (double)count / ((double)a.width * a.height);
}

std::filesystem::path makeLayeredPage(const FixtureFolder& folder)
{
    // A grey panel under the text, the text, and a red bar over part of it.
    std::string content = "0.8 g 40 560 260 160 re f\n";
    const char* lines[3] = {"Aardvarks wander over a dry plain", "looking for termites and ants while",
                            "the evening light slowly fades."};
    for (int i = 0; i < 3; ++i)
        content += "BT /F3 10 Tf 0 g 1 0 0 1 50 " + std::to_string(700 - 12 * i) + " Tm (" + lines[i] + ") Tj ET\n";
    content += "1 0 0 rg 200 670 30 40 re f\n";
    return makeTextPdf(folder, "layered.pdf", content);
}

}  // namespace

TEST(EditRenderTest, TheCachedRenderEqualsAFullRenderAfterEditsMovesAndAZoomChange)
{
    FixtureFolder folder;
    auto page = openForEditing(makeLayeredPage(folder));
    VTQPDFEditCharRange range;
    VTQPDFEditTextArea* area = page->findWord("termites", range);
    ASSERT_NE(area, nullptr);
    std::vector<int> levels = area->GetLevels();
    ASSERT_FALSE(levels.empty());
    const int lowest = *std::min_element(levels.begin(), levels.end());
    ASSERT_GT(lowest, 0) << "the panel lies below the text";

    auto check = [&](const char* step, int width, int height) {
        SCOPED_TRACE(step);
        Bitmap cached = whiteBitmap(width, height), full = whiteBitmap(width, height);
        ASSERT_TRUE(page->edit->RenderEditPage(cached.get(), 0, 0, width, height, 0, FPDF_ANNOT, 0, page->areas()));
        page->page->RenderBitmap(full.get(), 0, 0, width, height, 0, FPDF_ANNOT, 0, -1);
        EXPECT_LE(differing(*cached, *full), 0.0005);
    };

    // No area: a plain render, and no cache.
    Bitmap plain = whiteBitmap(306, 396), reference = whiteBitmap(306, 396);
    page->edit->RenderEditPage(plain.get(), 0, 0, 306, 396, 0, FPDF_ANNOT, 0, {});
    page->page->RenderBitmap(reference.get(), 0, 0, 306, 396, 0, FPDF_ANNOT, 0, -1);
    EXPECT_EQ(differing(*plain, *reference), 0);
    EXPECT_FALSE(page->edit->HasRenderCache());

    check("first render", 306, 396);
    EXPECT_TRUE(page->edit->HasRenderCache());
    EXPECT_EQ(page->edit->GetCachedLevel(), lowest);

    area->InsertText(range.begin_pos, "hungry ", 1, true);
    check("after typing", 306, 396);
    page->findWord("evening", range);
    area->DeleteChars(range, true);
    check("after deleting", 306, 396);

    area->MoveToTheTop(1);
    EXPECT_FALSE(page->edit->HasRenderCache()) << "a stacking move drops the cache";
    check("after moving to the top", 306, 396);
    levels = area->GetLevels();
    EXPECT_EQ(page->edit->GetCachedLevel(), *std::min_element(levels.begin(), levels.end()));

    check("zoomed in", 612, 792);
    page->edit->Undo();
    check("after undoing the move", 612, 792);

    // The matrix form, at twice the size, with a clip of the bitmap.
    Bitmap cached = whiteBitmap(1224, 1584), full = whiteBitmap(1224, 1584);
    FS_MATRIX twice {2, 0, 0, 2, 0, 0};
    FS_RECTF clip {0, 0, 1224, 1584};
    ASSERT_TRUE(page->edit->RenderEditPageWithMatrix(cached.get(), twice, clip, FPDF_ANNOT, 0, page->areas()));
    fz_matrix m = fz_scale(2, 2);
    page->page->RenderBitmapWithMatrix(full.get(), &m, &clip, FPDF_ANNOT, 0);
    EXPECT_LE(differing(*cached, *full), 0.0005);
    // Red first, as the kit asks for its tiles: the red bar stays red through the cache.
    Bitmap cachedRgb = whiteBitmap(1224, 1584), fullRgb = whiteBitmap(1224, 1584);
    ASSERT_TRUE(page->edit->RenderEditPageWithMatrix(cachedRgb.get(), twice, clip, FPDF_ANNOT | FPDF_REVERSE_BYTE_ORDER,
                                                     0, page->areas()));
    EXPECT_TRUE(page->edit->HasRenderCache());
    page->page->RenderBitmapWithMatrix(fullRgb.get(), &m, &clip, FPDF_ANNOT | FPDF_REVERSE_BYTE_ORDER, 0);
    EXPECT_LE(differing(*cachedRgb, *fullRgb), 0.0005);
    page->edit->EndEdit();
    EXPECT_FALSE(page->edit->HasRenderCache());
}
