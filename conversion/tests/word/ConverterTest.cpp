// The Word converter behind the front door: PDFs made by mutool converted through the Word entry
// point and its flat forwarder, with the landed preprocessor and layout stage standing in for
// the page parser; the result of writing reaches the caller, and a failed or cancelled
// conversion leaves no partial file and touches no file that is there.

#include "AnalysedPages.h"
#include "WordFixtures.h"


#include "conversion/nimbra_conversion.h"
#include "conversion/nimbrakit_conversion_c.h"
#include "conversion/writers/word/docx.h"
#include "input/InputFixtures.h"

namespace word_fixtures {
namespace {

using nimbra::conversion::TPDFConversion;
using nimbra::conversion::docx::Docx;

std::string page_of(const std::string& content) { return "%%MediaBox 0 0 612 792\n%%Font F1 Helvetica\n" + content; }

class ConverterTest : public orlo::test::InputTest {
protected:
    std::filesystem::path pdf(const std::vector<std::string>& contents)
    {
        std::vector<std::string> pages;
        for (const std::string& c : contents)
            pages.push_back(page_of(c));
        return folder.makePdfFromPages("in.pdf", pages);
    }
};

TEST_F(ConverterTest, WordEntryPointWritesTheDocument)
{
    const AnalysedPages parser;
    const auto input = pdf({text_at(72, 100, "First page text") , text_at(72, 100, "Second page text")});
    const auto output = folder.file("out.docx");
    ASSERT_EQ(TPDFConversion::StartPDFToWord(input.c_str(), "", output.c_str(), {}, nullptr), nimbra::base::kSuccess);
    ASSERT_TRUE(std::filesystem::exists(output));
    EXPECT_TRUE(orlo::test::docx::WellFormedPackage(output));
    const auto view = orlo::test::docx::ReadWithPythonDocx(output);
    EXPECT_EQ(view.error, "");
    EXPECT_EQ(office_words(folder, output), words_of("First page text Second page text"));
    // No temporary file is left beside the output.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        files += e.path().extension() == ".docx" || e.path().filename().string().rfind(".out.docx", 0) == 0 ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

TEST_F(ConverterTest, FlatForwarderAndOneDocumentPerPage)
{
    const AnalysedPages parser;
    const auto input = pdf({text_at(72, 100, "one"), text_at(72, 100, "two")});
    std::filesystem::create_directories(folder.file("per-page"));
    TPDF_ConvertOptions options{};
    options.output_document_per_page = true;
    const auto output = folder.file("per-page");
    EXPECT_EQ(TPDF_StartPDFToWord(input.c_str(), "", output.c_str(), options, nullptr), 0);
    std::vector<std::string> written;
    for (const auto& e : std::filesystem::directory_iterator(output))
        if (e.path().extension() == ".docx")
            written.push_back(e.path().string());
    EXPECT_EQ(written.size(), 2u);
}

TEST_F(ConverterTest, UnwritableOutputIsReportedAndNothingIsLeft)
{
    const AnalysedPages parser;
    const auto input = pdf({text_at(72, 100, "text")});
    // The output's folder is a file: no temporary file can be made beside the output.
    folder.writeFile("not-a-folder", "x");
    const auto output = folder.file("not-a-folder") / "out.docx";
    EXPECT_EQ(TPDFConversion::StartPDFToWord(input.c_str(), "", output.c_str(), {}, nullptr),
              nimbra::base::kOutputWriteFailed);
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(ConverterTest, CancelledConversionWritesNothingAndKeepsTheFileThere)
{
    const AnalysedPages parser;
    const auto input = pdf({text_at(72, 100, "text")});
    const auto output = folder.file("keep.docx");
    nimbra::base::ConvertOptions options;
    options.enable_ai_layout = false;
    {
        Docx converter(input.string(), "", output.string(), options);
        ASSERT_TRUE(converter.is_valid());
        EXPECT_EQ(converter.process_page(0, nullptr), nimbra::base::kSuccess);
        converter.cancel();
        EXPECT_EQ(converter.finish(), nimbra::base::kCancelled);
        EXPECT_EQ(converter.finish(), nimbra::base::kCancelled);
    }
    EXPECT_FALSE(std::filesystem::exists(output));
    // A file at the output path: a cancel leaves it byte for byte, and a destructor without
    // a finish step still writes a valid converter's document beside it (never over it).
    folder.writeFile("keep.docx", "precious");
    {
        Docx converter(input.string(), "", output.string(), options);
        converter.process_page(0, nullptr);
        converter.cancel();
    }
    EXPECT_EQ(folder.readFile("keep.docx"), "precious");
    std::string written;
    {
        Docx converter(input.string(), "", output.string(), options);
        converter.process_page(0, nullptr);
        written = converter.get_output_path();
        EXPECT_EQ(converter.finish(), nimbra::base::kSuccess);
    }
    EXPECT_NE(written, output.string());
    EXPECT_TRUE(orlo::test::docx::WellFormedPackage(written));
    EXPECT_EQ(folder.readFile("keep.docx"), "precious");
}

}  // namespace
}  // namespace word_fixtures
