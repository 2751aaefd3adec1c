// Characters XML 1.0 cannot hold: the one filter of the XML writers, and a PDF whose text
// carries control characters converted through the front door to every XML format, each output
// read back by the program its readers use (openpyxl, python-docx, xmllint).

#include "docx/DocxChecks.h"
#include "writers/WriterFixtures.h"
#include "xlsx/WorkbookReader.h"

#include "conversion/nimbra_conversion.h"
#include "conversion/utils/nim_logger.h"
#include "conversion/writers/common/xml_text.h"

using namespace nimbra::base;
using nimbra::conversion::TPDFConversion;

namespace orlo::test {
namespace {

namespace fs = std::filesystem;

TEST(XmlTextTest, ForbiddenCharactersAreDroppedAndCounted)
{
    // Tab, line feed and carriage return are the control characters XML 1.0 allows, so they stay.
    // The count is of bytes and not of characters: U+FFFE takes three bytes and counts 3, a lead
    // byte without its continuation counts 1. The case with a zero byte gives its length, since a
    // plain literal would end at that byte.
    const struct Case {
        std::string text, expected;
        size_t dropped;
    } cases[] = {
        {"plain <&> text", "plain <&> text", 0},
        {"tab\tline\ncr\r", "tab\tline\ncr\r", 0},
        {"back\bspace\vvtab\x1F", "backspacevtab", 3},
        {std::string("nul\0end", 7), "nulend", 1},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", 0},
        {"non\xEF\xBF\xBE" "char", "nonchar", 3},  // U+FFFE, byte by byte
        {"cut\xC3", "cut", 1},
        {"sur\xED\xA0\x80rogate", "surrogate", 3},  // U+D800: the lead and two continuation bytes
    };
    for (const Case& c : cases) {
        // The counter outlives a call and is shared, so it starts from zero for each case; the
        // reset after the loop keeps the last count from reaching other tests.
        nimbra::writers::reset_dropped_xml_characters();
        EXPECT_EQ(nimbra::writers::xml_safe(c.text), c.expected) << c.text;
        EXPECT_EQ(nimbra::writers::dropped_xml_characters(), c.dropped) << c.text;
    }
    nimbra::writers::reset_dropped_xml_characters();
}

// A page whose ToUnicode map gives U+0008 and U+000B, as broken maps of real files do.
std::string controlCharacterPdf()
{
    // The map sends code 41 (the letter A) to U+0008 and 42 (B) to U+000B, and covers no other
    // code.
    const std::string cmap =
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CIDSystemInfo <</Registry (Adobe) "
        "/Ordering (UCS) /Supplement 0>> def /CMapName /Adobe-Identity-UCS def /CMapType 2 def 1 "
        "begincodespacerange <00> <FF> endcodespacerange 2 beginbfchar <41> <0008> <42> <000B> endbfchar "
        "endcmap CMapName currentdict /CMap defineresource pop end end";
    // Through the map the A and the B become control characters with a space on either side. Once
    // they are dropped the two spaces meet, which is why the tests look for "back  space" with
    // two.
    const std::string content = "BT /F1 24 Tf 72 700 Td (back A space B tab) Tj ET";
    // The objects refer to each other by their place in this list, counted from 1: the font is 4,
    // the content 5, the map 6. Reordering them breaks the references. The stream lengths are
    // computed, so both strings can be edited freely.
    return pdfFromObjects({
        "<</Type/Catalog/Pages 2 0 R>>",
        "<</Type/Pages/Kids[3 0 R]/Count 1>>",
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]/Resources<</Font<</F1 4 0 R>>>>/Contents 5 0 R>>",
        "<</Type/Font/Subtype/Type1/BaseFont/Helvetica/ToUnicode 6 0 R>>",
        "<</Length " + std::to_string(content.size()) + ">>stream\n" + content + "\nendstream",
        "<</Length " + std::to_string(cmap.size()) + ">>stream\n" + cmap + "\nendstream",
    });
}

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    // The search goes on one byte after each match, so overlapping matches count too: "aa" occurs
    // twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

class XmlOutputsTest : public InputTest {
protected:
    void TearDown() override
    {
        // The logger setting outlasts a test, so it is put back here, where it also happens after
        // a failed assertion has left the test early.
        nimbra::SetLogger(false, false);
        InputTest::TearDown();
    }
};

TEST_F(XmlOutputsTest, ControlCharactersOfThePdfLeaveEveryXmlOutputReadableWithOneLogLine)
{
    folder.writeFile("controls.pdf", controlCharacterPdf());
    const fs::path pdf = folder.file("controls.pdf");
    ConvertOptions o;
    o.enable_ai_layout = false;
    // The page holds no table, and without all content the Excel conversion would end with
    // kNoTableFound instead of a workbook.
    o.excel_all_content = true;
    using Start = ErrorCode (*)(const char*, const char*, const char*, const ConvertOptions&, nimbra::common::OCRCallback);
    // The four entry points share one signature, so a pointer to each lets one loop run them all.
    const struct Case {
        const char* name;
        Start start;
    } cases[] = {
        {"out.xlsx", &TPDFConversion::StartPDFToExcel},
        {"out.docx", &TPDFConversion::StartPDFToWord},
        {"out.pptx", &TPDFConversion::StartPDFToPpt},
        {"out.html", &TPDFConversion::StartPDFToHtml},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path output = folder.file(c.name);
        // The log line is looked for in standard output, so logging is switched on before the
        // capture starts.
        nimbra::SetLogger(false, true);
        testing::internal::CaptureStdout();
        ASSERT_EQ(c.start(pdf.c_str(), "", output.c_str(), o, nullptr), kSuccess);
        const std::string log = testing::internal::GetCapturedStdout();
        // Two characters are dropped from the page, yet the log has one line for the whole
        // conversion. Since each round captures its own output, a count carried over from the
        // round before would not be hidden.
        EXPECT_EQ(occurrences(log, "XML cannot hold"), 1u) << log;

        const std::string extension = output.extension().string();
        if (extension == ".html") {
            // With --noout xmllint prints nothing but its complaints, so an empty output means
            // that it had none, warnings included.
            const ToolResult lint = runTool({"xmllint", "--html", "--noout", output.string()});
            EXPECT_EQ(lint.exitCode, 0) << lint.output;
            EXPECT_EQ(lint.output, "");
            EXPECT_NE(folder.readFile(c.name).find("space"), std::string::npos);
            // HTML is a single file and no package, so the checks below do not apply to it.
            continue;
        }
        // For the presentation this is the last check; the workbook and the document are also read
        // for their text.
        EXPECT_TRUE(docx::WellFormedPackage(output));
        if (extension == ".xlsx") {
            const ReadWorkbook book = readWorkbook(output);
            ASSERT_TRUE(book.ok) << book.error;
            // All cell values are joined, so the check does not depend on the cell in which the
            // text landed.
            std::string text;
            for (const ReadSheet& sheet : book.sheets)
                for (const auto& [at, cell] : sheet.cells)
                    text += cell.value;
            EXPECT_NE(text.find("back  space"), std::string::npos) << text;
        } else if (extension == ".docx") {
            const docx::WordView view = docx::ReadWithPythonDocx(output);
            ASSERT_EQ(view.error, "");
            std::string text;
            for (const std::string& paragraph : view.paragraphs)
                text += paragraph;
            EXPECT_NE(text.find("back  space"), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace orlo::test
