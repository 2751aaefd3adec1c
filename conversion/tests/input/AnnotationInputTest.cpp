/*
 * Writes small PDFs object by object, opens their first page and checks what the library makes of
 * the annotations on it. One test turns free text notes into text objects; the other draws a form
 * field into a bitmap and collects the fonts that appearances bring along. PDFManager keeps the
 * current document and page between its static calls, so both must be loaded before PDFUtils is
 * handed get_page(), and the fixture closes them after each test.
 */
#include "InputFixtures.h"
#include "page/PageFixtures.h"
#include "support/BulletFont.h"

#include "conversion/input/pdf_manager.h"
#include "conversion/utils/pdf_utils.h"

#include "core/page/VTQPDFBitmap.h"
#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

using nimbra::base::PDFManager;
using nimbra::utils::PDFUtils;

namespace orlo::test {
namespace {

using AnnotationInputTest = InputTest;

TEST_F(AnnotationInputTest, FreeTextAnnotationsBecomeParagraphs)
{
    // An object's number is its place in this list, counted from 1, so the references in /Annots
    // and /Kids break when an entry is inserted or moved.
    auto pdf = makeRawPdf(folder, "freetext.pdf",
                          {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R 6 0 R 7 0 R] >>",
                           "<< /Type /Annot /Subtype /FreeText /Rect [100 600 300 650] /Contents (Plain note) "
                           "/DA (/Helv 9 Tf 1 0 0 rg) >>",
                           "<< /Type /Annot /Subtype /FreeText /Rect [100 500 300 550] /Contents (Rich note) "
                           "/DA (/Helv 9 Tf 1 0 0 rg) /RC (<body><p><span style=\"font-size:9pt;color:#00ff00\">Rich "
                           "note</span></p></body>) >>",
                           "<< /Type /Annot /Subtype /FreeText /Rect [100 400 300 450] /Contents () /DA (/Helv 9 Tf) >>",
                           "<< /Type /Annot /Subtype /Square /Rect [100 300 300 350] /Contents (Not text) >>"});
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    std::vector<nimbra::base::TextObject> objects;
    PDFUtils::process_freetext(PDFManager::get_page(), objects);
    // Two of the four annotations are left: the free text with empty /Contents and the Square,
    // which has contents but is no free text, give no object.
    ASSERT_EQ(objects.size(), 2u);
    const auto& plain = objects[0].lines.at(0).spans.at(0);
    EXPECT_EQ(plain.text, "Plain note");
    EXPECT_EQ(plain.style.font_name, "Helv");
    // The style holds 12 where /DA says 9, so the size is not the file's number taken over
    // unchanged.
    EXPECT_FLOAT_EQ(plain.style.font_size, 12);
    EXPECT_EQ(plain.style.font_color, (nimbra::base::Color {255, 0, 0, 0}));
    // PDF coordinates grow upwards and positions here downwards: the upper edge at 650 on a page
    // 792 high becomes 142.
    EXPECT_FLOAT_EQ(objects[0].position.y0, 792 - 650);
    const auto& rich = objects[1].lines.at(0).spans.at(0);
    // /DA asks for red and the span in /RC for green; the rich text's own style wins.
    EXPECT_EQ(rich.style.font_color.g, 255u);
    EXPECT_EQ(rich.style.font_color.r, 0u);
}

TEST_F(AnnotationInputTest, AnAppearanceDrawsAtItsRectangleAndAppearanceFontsAreFound)
{
    std::string ttf = folder.readFile(makeBulletFont(folder, "bullets.ttf").filename().string());
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 6 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /Rect [100 100 140 120] /AP << /N 5 0 R >> >>",
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 40 20] /Resources << /Font << /F2 8 0 R >> >>",
                     "0 0 1 rg 0 0 40 20 re f BT /F2 10 Tf 2 5 Td (A) Tj ET"),
        "<< /Type /Annot /Subtype /Widget /FT /Btn /Rect [0 0 10 10] /AS /On /AP << /N << /On 7 0 R >> >> >>",
        streamObject("/Type /XObject /Subtype /Form /BBox [0 0 10 10] /Resources << /Font << /F2 8 0 R >> >>",
                     "BT /F2 10 Tf (A) Tj ET")};
    // Seven objects are in the list by now, so the font's objects start at 8, the number that /F2
    // refers to in both appearances.
    for (const std::string& body : bulletFontObjects(ttf, 8))
        objects.push_back(body);
    auto pdf = makeRawPdf(folder, "appearance.pdf", objects);
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);

    // The field's rectangle is 40 by 20 points, which at the scale of 2.5 used below fills these
    // 100 by 50 pixels exactly.
    FPDF_BITMAP bitmap = VTQPDFBitmap_Create(100, 50, VTQPDFBitmap_Argb);
    VTQPDFBitmap_FillRect(bitmap, 0, 0, 100, 50, 0xFFFFFFFF);
    EXPECT_TRUE(PDFUtils::GetAppearance(bitmap, PDFManager::get_page(), 0, (nimbra::utils::AppearanceType)5, 2.5f, FPDF_ANNOT));
    // Row 25, column 10, four bytes a pixel. White has a blue byte of 255 too, so it is the red
    // byte at 0 that proves the field was drawn.
    const uint8_t* middle = bitmap->buffer + 25 * bitmap->stride + 10 * 4;
    EXPECT_EQ(middle[0], 255);  // blue, B first
    EXPECT_EQ(middle[2], 0);
    EXPECT_FALSE(PDFUtils::GetAppearance(nullptr, PDFManager::get_page(), 0, nimbra::utils::kAppearanceNormal, 1, 0));
    VTQPDFBitmap_Destroy(bitmap);

    // The field's stream appearance brings its font; the check box's dictionary of states does not.
    nimbra::base::FontProgramMap map;
    PDFManager::get_document_font_data(map);
    ASSERT_EQ(map.size(), 1u);
    // The key is the font's full name, with the subset prefix before the plus sign.
    EXPECT_EQ(map.begin()->first, "ABCDEF+Bullets-Bold");
}

}  // namespace
}  // namespace orlo::test
