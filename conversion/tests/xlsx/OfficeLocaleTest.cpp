// The office files of one PDF written under the C locale and under a locale with a decimal comma,
// as a German desktop starts the program: every part of the package holds the same bytes, but
// for the time stamps and the random slide ids.

#include "writers/WriterFixtures.h"

#include <clocale>
#include <regex>

#include "conversion/nimbra_conversion.h"
#include "support/CommaLocale.h"
#include "support/NumberText.h"
#include "word/AnalysedPages.h"

namespace orlo::test {
namespace {

namespace fs = std::filesystem;
using nimbra::base::ConvertOptions;
using nimbra::base::Object;
using nimbra::conversion::TPDFConversion;

// The parts of the package with the times and random ids masked.
std::map<std::string, std::string> parts(const fs::path& package)
{
    static const std::regex volatileText(
        R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z?|\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})");
    std::map<std::string, std::string> out;
    for (const std::string& name : zipEntries(package))
        out[name] = std::regex_replace(zipEntry(package, name), volatileText, "#");
    return out;
}

TEST(OfficeLocaleTest, OfficeFilesHoldTheSameBytesUnderADecimalCommaLocale)
{
    {
        CommaLocale probe;
        if (!probe.active())
            GTEST_SKIP() << probe.why();
    }
    FixtureFolder folder;
    Rect region;
    std::string page = ruledTablePage({{"Item", "Share"}, {"apples", "12.5"}, {"pears", "0.75"}}, &region);
    // Text at sizes and places with fractions, so that every length of the files has some.
    for (int k = 0; k < 3; ++k)
        page += "BT /F1 " + decimalText(9.5 + k * 1.25) + " Tf " + decimalText(72.35 + k * 10.5) + " " +
            decimalText(600.4 - k * 17.3) + " Td (Line " + std::to_string(k) + " of the note) Tj ET\n";
    const fs::path pdf = folder.makePdfFromPages("in.pdf", {page});
    const word_fixtures::AnalysedPages parser({{0, {Object(nimbra::base::kStandardTable, region, 0.9f, 0)}}});
    ConvertOptions options;
    options.enable_ai_layout = false;
    options.excel_all_content = true;

    const struct {
        const char* extension;
        nimbra::base::ErrorCode (*convert)(const char*, const char*, const char*, const ConvertOptions&,
                                           nimbra::common::OCRCallback);
    } formats[] = {{"docx", &TPDFConversion::StartPDFToWord},
                   {"xlsx", &TPDFConversion::StartPDFToExcel},
                   {"pptx", &TPDFConversion::StartPDFToPpt}};
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    for (const auto& format : formats) {
        SCOPED_TRACE(format.extension);
        const fs::path plain = folder.file(std::string("c.") + format.extension);
        const fs::path comma = folder.file(std::string("de.") + format.extension);
        std::setlocale(LC_NUMERIC, "C");
        ASSERT_EQ(format.convert(pdf.c_str(), "", plain.c_str(), options, nullptr), 0);
        {
            CommaLocale german;
            ASSERT_EQ(format.convert(pdf.c_str(), "", comma.c_str(), options, nullptr), 0);
        }
        const auto expected = parts(plain);
        const auto actual = parts(comma);
        ASSERT_FALSE(expected.empty());
        for (const auto& [name, bytes] : expected) {
            ASSERT_TRUE(actual.count(name)) << name;
            EXPECT_EQ(actual.at(name), bytes) << name;
        }
        EXPECT_EQ(actual.size(), expected.size());
    }
    std::setlocale(LC_NUMERIC, before.c_str());
}

}  // namespace
}  // namespace orlo::test
