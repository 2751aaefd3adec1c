#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The engine, the kit, the conversion and the document-AI libraries write and read the numbers
// of their files through their one locale-independent helper (core/content/VTQNumberText.h,
// conversion/utils/number_text.h): this keeps the C library's locale-dependent calls out of them.
namespace {

namespace fs = std::filesystem;

const char* const kModules[] = {"engine", "kit", "conversion", "pagemind"};

// Uses that stay, each with why: "path: call".
const std::set<std::string> kAllowed = {
};

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text with its comments blanked, so that a comment may name what it avoids.
std::string withoutComments(const std::string& text)
{
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '"' || out[i] == '\'') {
            const char quote = out[i];
            for (++i; i < out.size() && out[i] != quote && out[i] != '\n'; ++i)
                if (out[i] == '\\')
                    ++i;
        } else if (out.compare(i, 2, "//") == 0) {
            for (; i < out.size() && out[i] != '\n'; ++i)
                out[i] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            const size_t end = std::min(out.find("*/", i + 2), out.size() - 2) + 2;
            for (; i < end; ++i)
                if (out[i] != '\n')
                    out[i] = ' ';
        }
    }
    return out;
}

bool wordStart(const std::string& text, size_t at)
{
    return at == 0 || !(std::isalnum((unsigned char)text[at - 1]) || text[at - 1] == '_');
}

// Every call of `name` in the text, as the text from the name to the end of its statement.
std::vector<std::string> calls(const std::string& text, const std::string& name)
{
    std::vector<std::string> found;
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        size_t open = at + name.size();
        while (open < text.size() && (text[open] == ' ' || text[open] == '\t'))
            ++open;
        if (!wordStart(text, at) || open >= text.size() || text[open] != '(')
            continue;
        const size_t end = std::min(text.find(';', open), text.size());
        found.push_back(text.substr(at, std::min<size_t>(end - at, 2000)));
    }
    return found;
}

// What is wrong with the file's calls, one "path: call" a finding.
std::vector<std::string> findings(const std::string& relative, const std::string& text)
{
    static const char* const readers[] = {"strtod", "strtof", "strtold", "atof",  "stod",    "stof",
                                          "stold",  "wcstod", "wcstof",  "sscanf", "swscanf", "as_double",
                                          "as_float"};
    static const char* const writers[] = {"printf", "sprintf", "snprintf", "fprintf", "vsnprintf", "vsprintf",
                                          "vfprintf"};
    static const std::regex floatConversion(R"(%[-+ #0']*([0-9]+|\*)?(\.([0-9]+|\*))?[fFeEgGaA])");
    std::vector<std::string> out;
    for (const char* name : readers)
        if (!calls(text, name).empty())
            out.push_back(relative + ": " + name);
    for (const char* name : writers)
        for (const std::string& call : calls(text, name))
            if (std::regex_search(call, floatConversion))
                out.push_back(relative + ": " + name);
    if (text.find("std::locale(\"\")") != std::string::npos)
        out.push_back(relative + ": std::locale(\"\")");
    return out;
}

}  // namespace

TEST(NumberCallsTest, LibrariesUseTheirNumberHelperForFileNumbers)
{
    const fs::path root = ORLO_SOURCE_ROOT;
    std::vector<std::string> found;
    std::set<std::string> used;
    for (const char* module : kModules) {
        for (const auto& entry : fs::recursive_directory_iterator(root / module)) {
            const fs::path& path = entry.path();
            const std::string relative = fs::relative(path, root).generic_string();
            const std::string extension = path.extension().string();
            if (!entry.is_regular_file() || relative.find("/tests/") != std::string::npos ||
                (extension != ".cpp" && extension != ".h" && extension != ".hpp" && extension != ".c"))
                continue;
            for (const std::string& finding : findings(relative, withoutComments(readAll(path)))) {
                if (kAllowed.count(finding))
                    used.insert(finding);
                else
                    found.push_back(finding);
            }
        }
    }
    EXPECT_TRUE(found.empty()) << "locale-dependent number calls:\n" << [&] {
        std::string list;
        for (const std::string& f : found)
            list += "  " + f + "\n";
        return list;
    }();
    for (const std::string& allowed : kAllowed)
        EXPECT_TRUE(used.count(allowed)) << "allowed but no longer there: " << allowed;
}

// The test binaries without Qt take the locale from the environment in their main, as
// QCoreApplication does, so that a run under a decimal-comma locale meets the fault.
TEST(NumberCallsTest, TestsWithoutQtTakeTheEnvironmentLocale)
{
    const fs::path root = ORLO_SOURCE_ROOT;
    for (const char* module : {"engine", "conversion", "pagemind"})
        for (const auto& entry : fs::recursive_directory_iterator(root / module))
            if (entry.path().filename() == "CMakeLists.txt") {
                EXPECT_EQ(readAll(entry.path()).find("GTest::gtest_main"), std::string::npos)
                    << fs::relative(entry.path(), root).generic_string() << " links GTest::gtest_main, not orlo_gtest_main";
            }
}
