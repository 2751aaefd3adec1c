#include "ObjectFixtures.h"
#include <gtest/gtest.h>
#include <cstdio>
namespace orlo::test {
TEST(Debug, Frames)
{
    FixtureFolder folder;
    const auto source = makeObjectPage(folder, "source.pdf");
    auto page = openObjectPage(source);
    for (int i = 0; i < page->edit->EditAreaCount(); ++i) {
        auto* a = page->edit->GetEditArea(i);
        _VTQ_RECT r = a->GetFrame();
        printf("%d img%d path%d sh%d form%d text%d  %g %g %g %g level %d\n", i, a->IsImageArea(), a->IsPathArea(), a->IsShadingArea(), a->IsFormArea(), a->IsTextArea(), r.left, r.bottom, r.right, r.top, a->GetLevel());
    }
    auto* img = page->find<VTQPDFEditImageArea>(20, 155);
    img->Rotate(37, 1);
    page->save(folder.file("e.pdf"));
    page->edit->Undo();
    page->save(folder.file("u.pdf"));
    runTool({"cp", folder.file("e.pdf").string(), "/tmp/objedit-e.pdf"});
    runTool({"cp", folder.file("u.pdf").string(), "/tmp/objedit-u.pdf"});
}
}
namespace orlo::test {
TEST(Debug, Png)
{
    FixtureFolder folder;
    Raster r; r.width = 4; r.height = 3; r.channels = 4;
    for (int i = 0; i < 12; ++i) r.samples.insert(r.samples.end(), {(unsigned char)(20*i), 50, 200, (unsigned char)(i%4==3?0:255-60*(i%4))});
    const auto png = writePng(folder, "alpha.png", r);
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf", {{kImage, ""}, {kInline, ""}, {kIndexed, ""}}));
    page->edit->CreateNewImageArea(png.c_str(), nullptr, {20, 20, 60, 50}, 1);
    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(3, 2, VTQPDFBitmap_Rgb32);
    FPDF_BITMAP mask = VTQPDFBitmap_Create(3, 2, VTQPDFBitmap_8bpp);
    printf("mask stride %d\n", mask->stride);
    for (int i = 0; i < 6; ++i) mask->buffer[(size_t)(i / 3) * mask->stride + (size_t)(i % 3)] = (uint8_t)(i * 40);
    page->edit->CreateNewImageArea(bitmap, mask, {30, 30, 30, 60}, 1);
    page->save(folder.file("s.pdf"));
    runTool({"cp", folder.file("s.pdf").string(), "/tmp/objedit-s.pdf"});
}
}
