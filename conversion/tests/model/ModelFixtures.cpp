/*
 * Writes the given content to a one-page PDF, loads it through PDFManager and has its pictures
 * made, in that order, and parses JSON for the tests' checks.
 */
#include "ModelFixtures.h"

#include "conversion/input/pdf_manager.h"
#include "support/NumberText.h"

namespace orlo::test {

void PageAnalysisTest::loadPage(double width, double height, const std::string& content)
{
    using nimbra::base::PDFManager;
    const auto pdf = folder.makePdfFromPages(
        "page.pdf", {"%%MediaBox 0 0 " + orlo::test::decimalText(width) + " " + orlo::test::decimalText(height) + "\n" + content});
    ASSERT_EQ(PDFManager::load_document(pdf.string(), ""), nimbra::base::kSuccess);
    ASSERT_NE(PDFManager::load_page(0), nullptr);
    ASSERT_FALSE(PDFManager::get_image_path("", 0).empty());
}

rapidjson::Document parsed(const std::string& json)
{
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    // An ASSERT would not compile here, since it returns without a value.
    EXPECT_FALSE(doc.HasParseError()) << json;
    return doc;
}

}  // namespace orlo::test
