// Images added from files and bitmaps, replaced, and taken out as PNG: the pixels that reach the
// file are the source's, alpha going into the soft mask; what is extracted is what pdfimages
// reads from the file.
#include "ObjectFixtures.h"

#include "core/document/VTQEngineContext.h"
#include "edit/VTQPDFEditImageFunctions.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orlo::test {
namespace {

// A 4 x 3 picture with opaque, half-transparent and clear pixels.
Raster alphaPicture()
{
    // Four bytes a pixel in the order red, green, blue, alpha, row by row, so that pixel i starts
    // at byte i * 4. The tests index the data this way.
    Raster r;
    r.width = 4, r.height = 3, r.channels = 4;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // Alpha depends on the column alone. The pixel at x = 1, y = 2 is number 9 and holds
            // 60, 200, 200, 128. The clear column still carries colour, and the largest products,
            // 180 and 200, fit a byte.
            const unsigned char alpha = x == 0 ? 255 : x == 1 ? 128 : x == 2 ? 64 : 0;
            r.data.insert(r.data.end(), {(unsigned char)(60 * x), (unsigned char)(100 * y), 200, alpha});
        }
    return r;
}

// pdfimages' files of one page, in its order.
std::vector<std::filesystem::path> extracted(const FixtureFolder& folder, const std::filesystem::path& pdf,
                                             const std::vector<std::string>& options = {})
{
    std::vector<std::string> argv = {"pdfimages"};
    argv.insert(argv.end(), options.begin(), options.end());
    // The folder is named after the PDF, so saved.pdf goes to images-saved, a path that some tests
    // spell out. It is not emptied first: a second run for a PDF of the same name would mix its
    // files with the earlier ones.
    const std::filesystem::path out = folder.file("images-" + pdf.stem().string());
    std::filesystem::create_directories(out);
    // The last argument is a prefix rather than a file; pdfimages adds a number and an extension
    // to it.
    argv.insert(argv.end(), {"-f", "1", "-l", "1", pdf.string(), (out / "img").string()});
    runTool(argv);
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(out))
        files.push_back(entry.path());
    // A directory iterator promises no order. The numbers in the names are zero-padded, so sorting
    // by name gives the order in which pdfimages wrote them.
    std::sort(files.begin(), files.end());
    return files;
}

// The picture goes the whole way from PNG through the saved PDF and back through an independent
// reader, so a wrong channel order or a lost mask shows up as wrong pixels.
TEST(ImageCreateTest, APngWithAlphaKeepsItsPixelsAndItsAlphaAsSoftMask)
{
    FixtureFolder folder;
    const Raster picture = alphaPicture();
    const auto png = writePng(folder, "alpha.png", picture);
    // The empty replacements take the fixture's own pictures out, so that every extracted file
    // comes from the new image.
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf", {{kImage, ""}, {kInline, ""}, {kIndexed, ""}}));
    VTQPDFEditImageArea* area = page->edit->CreateNewImageArea(png.c_str(), nullptr, {20, 20, 60, 50}, 1);
    ASSERT_NE(area, nullptr);
    // A new area goes to the end of the list.
    EXPECT_EQ(page->edit->GetEditArea(page->edit->EditAreaCount() - 1), area);
    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(page->save(saved));
    EXPECT_TRUE(qpdfCheck(saved));
    const auto files = extracted(folder, saved);
    ASSERT_EQ(files.size(), 2u) << "the image and its soft mask";
    const Raster colour = readNetpbm(files[0]), mask = readNetpbm(files[1]);
    ASSERT_EQ(colour.width, 4);
    ASSERT_EQ(mask.width, 4);
    for (int i = 0; i < 12; ++i) {
        // Alpha is the fourth byte of the source pixel, but a picture of its own in the extracted
        // files.
        const unsigned char alpha = picture.data[(size_t)i * 4 + 3];
        EXPECT_NEAR(mask.data[(size_t)i * mask.channels], alpha, 1) << i;
        if (alpha < 64)
            continue;  // too little of the colour survives premultiplying to compare
        // Opaque pixels must match exactly. At alpha 64 one step of a premultiplied byte is worth
        // 255 / 64, about 4, in the restored colour: 120 becomes 30 and comes back as 119 or 120.
        // Only the column with alpha 0 is left out, as 64 is not below the bound.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(colour.data[(size_t)i * 3 + c], picture.data[(size_t)i * 4 + c], alpha == 255 ? 0 : 4) << i;
    }
}

// Decoding and compressing again would change the bytes even where the picture looks the same, so
// whole files are compared.
TEST(ImageCreateTest, AJpegIsStoredAsItIs)
{
    FixtureFolder folder;
    const auto jpeg = makeJpeg(folder, "blocks");
    ASSERT_TRUE(std::filesystem::exists(jpeg));
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf", {{kImage, ""}, {kInline, ""}, {kIndexed, ""}}));
    ASSERT_NE(page->edit->CreateNewImageArea(jpeg.c_str(), nullptr, {20, 20, 84, 52}, 1), nullptr);
    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(page->save(saved));
    // With -j pdfimages writes JPEG streams out unchanged instead of decoding them, which makes
    // the byte comparison possible.
    const auto files = extracted(folder, saved, {"-j"});
    // A single file also shows that no soft mask was added.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".jpg");
    EXPECT_EQ(folder.readFile("images-saved/" + files[0].filename().string()), folder.readFile(jpeg.filename().string()));
}

TEST(ImageCreateTest, TheToolboxInsertsJpegsAndMaskedBitmapsAndReadsFromMemory)
{
    FixtureFolder folder;
    const auto jpeg = makeJpeg(folder, "blocks");
    const auto png = writePng(folder, "alpha.png", alphaPicture());
    // The fixture's own pictures stay here, so objects and extracted files are counted relative to
    // what was there before.
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    VTQPDFPage* p = page->page.get();
    const int objects = p->CountObjects();

    EXPECT_EQ(ZPDFInsertJpegImage(p, png.c_str()), nullptr) << "only a JPEG is stored as it is";
    EXPECT_EQ(ZPDFInsertJpegImage(p, folder.file("missing.jpg").c_str()), nullptr);
    // Neither refused file may leave an object behind.
    EXPECT_EQ(p->CountObjects(), objects);
    VTQImageObject* unit = ZPDFInsertJpegImage(p, jpeg.c_str());
    ASSERT_NE(unit, nullptr);
    // The inserted JPEG keeps a scale of 1 and no offset, so it covers one unit at the origin
    // until a caller sets its matrix.
    EXPECT_EQ(unit->matrix.a, 1);
    EXPECT_EQ(unit->matrix.d, 1);
    EXPECT_EQ(unit->matrix.e, 0);
    EXPECT_EQ(unit->matrix.f, 0);

    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(3, 2, VTQPDFBitmap_Rgb32);
    FPDF_BITMAP mask = VTQPDFBitmap_Create(3, 2, VTQPDFBitmap_8bpp);
    for (int i = 0; i < 6; ++i) {
        // Colour bytes lie in the order blue, green, red, so offset 1 is green. Rows are stepped
        // by stride, which may be more than the width times the pixel size: i = 4 is row 1, column
        // 1.
        bitmap->buffer[(size_t)(i / 3) * bitmap->stride + (size_t)(i % 3) * 4 + 1] = 255;  // green
        mask->buffer[(size_t)(i / 3) * mask->stride + (size_t)(i % 3)] = (uint8_t)(i * 40);
    }
    // The copy is what gets inserted, so its pixels also have to survive the trip into the page.
    FPDF_BITMAP copy = CopyBitmap(bitmap);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->buffer, bitmap->buffer);
    EXPECT_EQ(std::string((char*)copy->buffer, size_t(copy->stride) * 2), std::string((char*)bitmap->buffer, size_t(bitmap->stride) * 2));
    EXPECT_EQ(CopyBitmap(nullptr), nullptr);
    VTQImageObject* masked = ZPDFInsertsMaskImage(p, copy, fz_make_matrix(30, 0, 0, 20, 100, 100), mask);
    // All three bitmaps go away well before the save, so the image object must not depend on their
    // buffers.
    VTQPDFBitmap_Destroy(copy);
    VTQPDFBitmap_Destroy(bitmap);
    VTQPDFBitmap_Destroy(mask);
    ASSERT_NE(masked, nullptr);
    EXPECT_EQ(masked->matrix.e, 100);

    // Starting from 99 shows that a failed read sets the length to 0 rather than leaving it alone.
    unsigned long length = 99;
    EXPECT_EQ(Read_Filew(folder.file("missing.png").c_str(), &length), nullptr);
    EXPECT_EQ(length, 0u);
    unsigned char* bytes = Read_Filew(png.c_str(), &length);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string((char*)bytes, length), folder.readFile("alpha.png"));
    // The bytes belong to the test and are freed only after the last use of this reader.
    PDFiumMemBufferFileRead memory(bytes, length);
    unsigned char probe[4];
    // Four bytes from length - 2 would run two past the end; the read must fail as a whole.
    EXPECT_EQ(memory.access()->m_GetBlock(memory.access()->m_Param, length - 2, probe, 4), 0) << "past the end";
    EXPECT_NE(ZPDFCreateImageFromFile(p, memory.access(), {10, 20, 110, 70}), nullptr);
    std::free(bytes);
    // The JPEG, the masked bitmap and the PNG make three; the soft masks are not page objects.
    EXPECT_EQ(p->CountObjects(), objects + 3);

    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(page->save(saved));
    EXPECT_TRUE(qpdfCheck(saved));
    // Pictures already in the source are counted apart, leaving 1 + 2 + 2 = 5 for the three
    // insertions.
    const auto before = extracted(folder, folder.file("source.pdf"), {"-j"});
    const auto files = extracted(folder, saved, {"-j"});
    EXPECT_EQ(files.size(), before.size() + 5) << "the JPEG, the masked bitmap and its mask, the PNG and its alpha";
    const std::string jpegBytes = folder.readFile(jpeg.filename().string());
    // The JPEG's place among the other pictures does not matter, so any file with the same bytes
    // will do.
    EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const std::filesystem::path& f) {
        return folder.readFile("images-saved/" + f.filename().string()) == jpegBytes;
    })) << "the JPEG's bytes stored as they are";
}

// The builders give a picture for a JPEG, kept compressed as it is, and for a PNG, decoded; for
// anything else, for nothing and without a document, none.
TEST(ImageCreateTest, TheBuildersGiveAPictureOnlyForAJpegOrAPng)
{
    FixtureFolder folder;
    const std::string jpeg = makeJpeg(folder, "blocks").string();
    const std::string png = writePng(folder, "alpha.png", alphaPicture()).string();
    folder.writeFile("text.png", "this is not a picture at all");
    // The opening bytes of a JPEG alone must not be enough to yield a picture.
    folder.writeFile("short.jpg", "\xFF\xD8\xFF");
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    pdf_document* document = page->page->GetPDFDocument();
    fz_context* ctx = vtq::ctx();
    enum class Kind { none, jpeg, decoded };
    // What a built picture is: none, the JPEG's own bytes, or decoded pixels.
    const auto kindOf = [&](fz_image* image, int width) {
        if (!image)
            return Kind::none;
        EXPECT_EQ(image->w, width);
        // The buffer is borrowed from the image and lives no longer than it does, so the kind is
        // worked out before the drop.
        fz_compressed_buffer* kept = fz_compressed_image_buffer(ctx, image);
        // A compressed buffer of another type, or none at all, counts as decoded.
        const Kind kind = kept && kept->params.type == FZ_IMAGE_JPEG ? Kind::jpeg : Kind::decoded;
        // The helper gives up the caller's reference, so a built image can be passed to it only
        // once.
        fz_drop_image(ctx, image);
        return kind;
    };
    const int jpegWidth = 32;  // the fixture's two squares at 72 pixels an inch
    struct Case {
        const char* name;
        std::string file;
        Kind expected;
        int width;
    };
    // A width of 0 is never compared, because the helper returns early when there is no image.
    const Case cases[] = {
        {"a JPEG", jpeg, Kind::jpeg, jpegWidth},
        {"a PNG", png, Kind::decoded, 4},
        {"text", folder.file("text.png").string(), Kind::none, 0},
        {"three bytes that start a JPEG", folder.file("short.jpg").string(), Kind::none, 0},
        {"no file there", folder.file("missing.png").string(), Kind::none, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kindOf(GetImageFromPath(document, c.file.c_str(), nullptr), c.width), c.expected) << "by path";
        unsigned long length = 0;
        // For the missing file this gives null and length 0, so the reader below is an empty one;
        // freeing null afterwards does nothing.
        unsigned char* bytes = Read_Filew(c.file.c_str(), &length);
        PDFiumMemBufferFileRead memory(bytes, length);
        EXPECT_EQ(kindOf(GetImageFromFile(document, memory.access()), c.width), c.expected) << "through a file access";
        std::free(bytes);
        // A missing document gives null even for the rows whose file is good.
        EXPECT_EQ(GetImageFromPath(nullptr, c.file.c_str(), nullptr), nullptr) << "no document";
    }
    EXPECT_EQ(GetImageFromPath(document, "", nullptr), nullptr);
    EXPECT_EQ(GetImageFromPath(document, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetImageFromFile(document, nullptr), nullptr);

    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(3, 2, VTQPDFBitmap_Rgb32);
    EXPECT_EQ(kindOf(GetImageFromBitmap(document, bitmap, nullptr), 3), Kind::decoded);
    EXPECT_EQ(GetImageFromBitmap(nullptr, bitmap, nullptr), nullptr);
    EXPECT_EQ(GetImageFromBitmap(document, nullptr, nullptr), nullptr);
    VTQPDFBitmap_Destroy(bitmap);
}

// A new image object stands apart from the page until it is appended; placed in a rectangle its
// unit square fills it.
TEST(ImageCreateTest, ANewImageObjectIsNotOnThePageAndFillsItsRectangleOnceAppended)
{
    FixtureFolder folder;
    const auto png = writePng(folder, "alpha.png", alphaPicture());
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    VTQPDFPage* p = page->page.get();
    const int objects = p->CountObjects();
    EXPECT_EQ(ZPDFCreateImageObjWithPage(nullptr), nullptr);
    EXPECT_NE(GetNewCPDFpobj(nullptr), nullptr) << "no document is asked for";
    // The object belongs to the test, and the unchanged count below shows that the page has not
    // taken it in.
    const std::unique_ptr<VTQImageObject> made = ZPDFCreateImageObjWithPage(p);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->image, nullptr);
    EXPECT_EQ(p->CountObjects(), objects);

    // This call does append; the page then owns the object and the returned pointer must not be
    // deleted.
    VTQImageObject* placed = ZPDFCreateImageFromPath(p, png.c_str(), nullptr, {10, 20, 110, 70});
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(p->CountObjects(), objects + 1);
    const fz_matrix m = placed->matrix;
    // The scales are the sides of the rectangle, 110 - 10 = 100 and 70 - 20 = 50, and the offset
    // is its lower left corner, 10 and 20.
    EXPECT_EQ(std::vector<float>({m.a, m.b, m.c, m.d, m.e, m.f}), std::vector<float>({100, 0, 0, 50, 10, 20}));
}

// A failed insertion must leave no trace: no area, no page object and no undo step.
TEST(ImageCreateTest, OtherFilesAndNoFileGiveNoArea)
{
    FixtureFolder folder;
    folder.writeFile("text.png", "this is not a picture at all");
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    const int areas = page->edit->EditAreaCount(), objects = page->page->CountObjects();
    // The name ends in .png, but the content is what decides.
    EXPECT_EQ(page->edit->CreateNewImageArea(folder.file("text.png").c_str(), nullptr, {0, 0, 10, 10}, 1), nullptr);
    EXPECT_EQ(page->edit->CreateNewImageArea(folder.file("missing.png").c_str(), nullptr, {0, 0, 10, 10}, 1), nullptr);
    EXPECT_EQ(page->edit->EditAreaCount(), areas);
    EXPECT_EQ(page->page->CountObjects(), objects);
    EXPECT_FALSE(page->edit->CanUndo());
}

TEST(ImageCreateTest, ABitmapWithAMaskGetsTheMaskAsSoftMask)
{
    FixtureFolder folder;
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf", {{kImage, ""}, {kInline, ""}, {kIndexed, ""}}));
    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(3, 2, VTQPDFBitmap_Rgb32);
    FPDF_BITMAP mask = VTQPDFBitmap_Create(3, 2, VTQPDFBitmap_8bpp);
    for (int i = 0; i < 6; ++i) {
        // Offset 2 is red in the blue, green, red order.
        bitmap->buffer[(size_t)(i / 3) * bitmap->stride + (size_t)(i % 3) * 4 + 2] = 255;  // red
        mask->buffer[(size_t)(i / 3) * mask->stride + (size_t)(i % 3)] = (uint8_t)(i * 40);
    }
    // A degenerate rectangle is widened to one unit.
    VTQPDFEditImageArea* area = page->edit->CreateNewImageArea(bitmap, mask, {30, 30, 30, 60}, 1);
    VTQPDFBitmap_Destroy(bitmap);
    VTQPDFBitmap_Destroy(mask);
    ASSERT_NE(area, nullptr);
    // The rectangle had left and right both at 30, so the widened right edge is 31.
    EXPECT_FLOAT_EQ(area->GetFrame().right, 31);
    const auto saved = folder.file("saved.pdf");
    ASSERT_TRUE(page->save(saved));
    const auto files = extracted(folder, saved);
    ASSERT_EQ(files.size(), 2u);
    // The mask is the second file, after the colours it belongs to.
    const Raster soft = readNetpbm(files[1]);
    // The six values run from 0 to 200 in steps of 40 and must come back exactly, unlike alpha
    // that came with a PNG. Stepping by channels works for a grey file and a colour one alike.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(soft.data[(size_t)i * soft.channels], i * 40);
}

TEST(ImageCreateTest, ExtractionOfAnUncroppedImageEqualsWhatPdfimagesReads)
{
    FixtureFolder folder;
    // The main picture is kept and the other two are removed, so the first extracted file is the
    // one under test.
    const auto source = makeObjectPage(folder, "source.pdf", {{kInline, ""}, {kIndexed, ""}});
    const Raster stored = readNetpbm(extracted(folder, source).at(0));
    auto page = openObjectPage(source);
    VTQPDFEditImageArea* area = page->find<VTQPDFEditImageArea>(20, 155);
    ASSERT_NE(area, nullptr);
    const auto png = folder.file("original.png");
    ASSERT_TRUE(area->ExtractOriginalImage(png.string()));
    const Raster out = readPng(folder, png);
    ASSERT_EQ(out.width, stored.width);
    ASSERT_EQ(out.height, stored.height);
    // The exported PNG is read as four bytes a pixel and the pdfimages file as three, hence the
    // different strides. The picture has no soft mask, so each alpha must be 255.
    for (int i = 0; i < out.width * out.height; ++i) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(out.data[(size_t)i * 4 + c], stored.data[(size_t)i * 3 + c]) << i;
        EXPECT_EQ(out.data[(size_t)i * 4 + 3], 255);
    }
    // Without a crop, turn or fade the image as seen and the original have to be the same pixels.
    ASSERT_TRUE(area->ExtractImage(folder.file("seen.png").string()));
    EXPECT_EQ(readPng(folder, folder.file("seen.png")).data, out.data);
}

TEST(ImageCreateTest, TheSeenImageIsTurnedCroppedAndFadedAsOnThePage)
{
    FixtureFolder folder;
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    VTQPDFEditImageArea* area = page->find<VTQPDFEditImageArea>(20, 155);
    ASSERT_NE(area, nullptr);
    // The quarter turn swaps the sides: the picture of 4 x 2 pixels is seen as 2 x 4.
    area->Rotate(90, 1);
    FPDF_BITMAP turned = area->GetImage();
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->width, 2);
    EXPECT_EQ(turned->height, 4);
    // Turned a quarter counter-clockwise, the top right pixel (white) is at the top left.
    const uint8_t* first = turned->buffer;
    // White gives 3 * 255 = 765 whatever the order of the three colour bytes.
    EXPECT_EQ(first[0] + first[1] + first[2], 3 * 255);
    VTQPDFBitmap_Destroy(turned);
    // Turned back first, so that the crop below applies to the upright picture.
    area->Rotate(-90, 1);

    _VTQ_RECT left {10, 150, 30, 170};
    // The crop keeps the left half, so two of the four pixel columns are seen, while the original
    // image keeps all four.
    area->CutWithRect(left, 1);
    area->SetImageTransparency(0.5f, 1);
    FPDF_BITMAP seen = area->GetImage();
    FPDF_BITMAP whole = area->GetOriginalImage();
    ASSERT_TRUE(seen && whole);
    EXPECT_EQ(seen->width, 2);
    EXPECT_EQ(whole->width, 4);
    // Byte 3 is the alpha of the first pixel: 0.5 * 255 = 127.5, hence 128 with a tolerance of 1.
    EXPECT_NEAR(seen->buffer[3], 128, 1);
    VTQPDFBitmap_Destroy(seen);
    VTQPDFBitmap_Destroy(whole);

    // The cropped picture is 2 x 2 and the thumbnail 2 x 1: one side is reduced without the other,
    // and nothing is enlarged.
    FPDF_BITMAP thumb = area->GetThumbImage(10, 1);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->width, 2);
    EXPECT_EQ(thumb->height, 1);
    VTQPDFBitmap_Destroy(thumb);
}

TEST(ImageCreateTest, ReplacingAnImageIsUndoneWithTheOldOneBack)
{
    FixtureFolder folder;
    const auto png = writePng(folder, "alpha.png", alphaPicture());
    const auto source = makeObjectPage(folder, "source.pdf");
    auto page = openObjectPage(source);
    VTQPDFEditImageArea* old = page->find<VTQPDFEditImageArea>(20, 155);
    ASSERT_NE(old, nullptr);
    const int areas = page->edit->EditAreaCount();
    VTQPDFEditImageArea* fresh = page->edit->ReplaceImageArea(old, png.c_str(), nullptr, {10, 150, 50, 170}, 1);
    ASSERT_NE(fresh, nullptr);
    // One area leaves and one comes, so the count stays the same, but the new one goes to the end
    // of the list.
    EXPECT_EQ(page->edit->EditAreaCount(), areas);
    EXPECT_EQ(page->edit->GetEditArea(areas - 1), fresh);
    // The level is the place among the page's objects; the new image is drawn last, where the old
    // one was at 0.
    EXPECT_EQ(fresh->GetLevel(), page->page->CountObjects() - 1);
    const auto replaced = folder.file("replaced.pdf");
    ASSERT_TRUE(page->save(replaced));
    EXPECT_NE(imageStreams(replaced), imageStreams(source));

    page->edit->Undo();
    // The same pointer comes back, so a replaced area has to stay alive while the undo step can
    // still restore it.
    EXPECT_EQ(page->edit->GetEditArea(0), old);
    EXPECT_EQ(old->GetLevel(), 0);
    const auto undone = folder.file("undone.pdf");
    ASSERT_TRUE(page->save(undone));
    EXPECT_EQ(imageStreams(undone), imageStreams(source));
    // Equal streams do not prove equal placement, so the rendered pages are compared too, with at
    // most 0.1 % differing.
    EXPECT_LE(differingShare(renderPage(folder, source, 1, 72), renderPage(folder, undone, 1, 72)), 0.001);
    page->edit->Redo();
    // Redo likewise brings back the very area made above, not a new one.
    EXPECT_EQ(page->edit->GetEditArea(areas - 1), fresh);
}

TEST(ImageCreateTest, AReplacementThatCannotBeBuiltLeavesTheOldImage)
{
    FixtureFolder folder;
    auto page = openObjectPage(makeObjectPage(folder, "source.pdf"));
    VTQPDFEditImageArea* old = page->find<VTQPDFEditImageArea>(20, 155);
    // The new image has to be built before the old one is taken out; otherwise a missing file
    // would cost the page its picture.
    EXPECT_EQ(page->edit->ReplaceImageArea(old, folder.file("missing.png").c_str(), nullptr, {0, 0, 5, 5}, 1), nullptr);
    EXPECT_EQ(page->edit->GetEditArea(0), old);
    EXPECT_EQ(old->GetLevel(), 0);
    EXPECT_FALSE(page->edit->CanUndo());
}

TEST(ImageCreateTest, LargeImagesAreDrawnSmaller)
{
    // The results fit the root of the pixel count over 7680 * 4320, rounded down. 10000 x 10000 is
    // 3.01 times that, root 1.7, giving 1; 12000 x 12000 is 4.34 times, root 2.08, giving 2.
    EXPECT_EQ(GetLimitNum(7680, 4320), 1);
    EXPECT_EQ(GetLimitNum(10000, 10000), 1);
    EXPECT_EQ(GetLimitNum(12000, 12000), 2);
    EXPECT_EQ(GetLimitNum(7680 * 3, 4320 * 3), 3);
    // A picture of exactly the limit still passes; one more column goes over it.
    EXPECT_FALSE(GetLimit(7680, 4320));
    EXPECT_TRUE(GetLimit(7681, 4320));
}

}  // namespace
}  // namespace orlo::test
