// List symbols and font programs of pages whose text uses a bullet font made with fontTools.

#include "InputFixtures.h"
#include "page/PageFixtures.h"
#include "support/BulletFont.h"

#include "conversion/input/pdf_manager.h"

#include "core/page/VTQPDFPage.h"

#include <gtest/gtest.h>

using nimbra::base::PDFManager;
using nimbra::base::TextSpan;

namespace orlo::test {
namespace {

class FontInputTest : public InputTest {
protected:
    // Pages of the given contents, with the bullet font as /F2 and Helvetica as /F1; page
    // dictionaries are objects 3, 4, ...
    std::filesystem::path bulletPdf(const std::string& name, const std::vector<std::string>& contents)
    {
        std::string ttf = folder.readFile(makeBulletFont(folder, "bullets.ttf").filename().string());
        int pages = (int)contents.size();
        int first = 3 + 2 * pages;  // font objects after the pages and their contents
        std::string kids;
        for (int i = 0; i < pages; ++i)
            kids += std::to_string(3 + i) + " 0 R ";
        std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                            "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>"};
        for (int i = 0; i < pages; ++i)
            objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F2 " +
                              std::to_string(first) + " 0 R /F1 " + std::to_string(first + 4) +
                              " 0 R >> >> /Contents " + std::to_string(3 + pages + i) + " 0 R >>");
        for (const std::string& content : contents)
            objects.push_back(streamObject("", content));
        for (const std::string& body : bulletFontObjects(ttf, first))
            objects.push_back(body);
        objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        return makeRawPdf(folder, name, objects);
    }
    void load(const std::filesystem::path& pdf, int page = 0)
    {
        ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
        ASSERT_NE(PDFManager::load_page(page), nullptr);
    }
};

TEST_F(FontInputTest, PrivateUseBulletsMapToListSymbols)
{
    // Square, diamond, disc and blank bullets each after ordinary text; two bullets side by side;
    // the square once more on a later line.
    auto pdf = bulletPdf("bullets.pdf", {"BT /F1 12 Tf 72 700 Td (Item) Tj /F2 12 Tf (\\247) Tj ET "
                                         "BT /F1 12 Tf 72 680 Td (Item) Tj /F2 12 Tf (u) Tj ET "
                                         "BT /F1 12 Tf 72 660 Td (Item) Tj /F2 12 Tf (l) Tj ET "
                                         "BT /F1 12 Tf 72 640 Td (Item) Tj /F2 12 Tf ($) Tj ET "
                                         "BT /F1 12 Tf 72 620 Td (Item) Tj /F2 12 Tf (\\247l) Tj ET "
                                         "BT /F1 12 Tf 72 600 Td (Item) Tj /F2 12 Tf (\\247) Tj ET"});
    load(pdf);
    std::vector<TextSpan> spans;
    PDFManager::get_text_spans_chars(spans, {});
    EXPECT_TRUE(std::any_of(spans.begin(), spans.end(), [](const TextSpan& s) { return s.has_unmapped_chars; }));
    PDFManager::cal_list_symbol();
    auto map = PDFManager::get_no_unicode_map();
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(map.at(0xF0A7).replacement, 0x25A0u);
    EXPECT_EQ(map.at(0xF075).replacement, 0x2666u);
    EXPECT_EQ(map.at(0xF06C).replacement, 0x25CFu);
    EXPECT_EQ(map.at(0xF024).replacement, 0x20u);
    // The first square is the one kept, top-down at its line.
    EXPECT_NEAR(map.at(0xF0A7).rect.y1, 792 - 700, 3);
    // One group entry per qualifying character; the disc right after a square is not analysed.
    auto group = PDFManager::get_no_unicode_group();
    ASSERT_EQ(group.size(), 7u);
    EXPECT_EQ(group[5].replacement, 0u);

    // A page without such characters empties the map.
    PDFManager::close_page(PDFManager::get_page());
    load(folder.makePdf("plain.pdf"));
    PDFManager::cal_list_symbol();
    EXPECT_TRUE(PDFManager::get_no_unicode_map().empty());
}

TEST_F(FontInputTest, FontProgramsAndTextObjectStyles)
{
    auto pdf = bulletPdf("programs.pdf", {"BT /F1 12 Tf 72 700 Td (Plain) Tj ET", "BT /F2 12 Tf 72 700 Td (A) Tj ET"});
    load(pdf);
    nimbra::base::FontProgramMap map;
    EXPECT_TRUE(PDFManager::get_document_font_data(map));
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->first, "ABCDEF+Bullets-Bold");
    EXPECT_EQ(map.begin()->second.size(), folder.readFile("bullets.ttf").size());
    EXPECT_EQ(PDFManager::get_current_page_index(), 1);  // the current page is untouched

    nimbra::base::Style style;
    nimbra::base::set_font_style_from_text_object(
        static_cast<const VTQTextObject*>(PDFManager::get_page()->GetObjects().at(0).get()), style);
    EXPECT_EQ(style.font_name, "Helvetica");
    EXPECT_FALSE(style.bold);
    PDFManager::close_page(PDFManager::get_page());
    load(pdf, 1);
    nimbra::base::set_font_style_from_text_object(
        static_cast<const VTQTextObject*>(PDFManager::get_page()->GetObjects().at(0).get()), style);
    EXPECT_EQ(style.font_name, "ABCDEF+Bullets-Bold");
    EXPECT_TRUE(style.bold);
}

}  // namespace
}  // namespace orlo::test
