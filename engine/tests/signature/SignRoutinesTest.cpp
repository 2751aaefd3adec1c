/*
 * Checks the plain helper functions behind signing: hex text, random letters, directory paths, the
 * search for the last cross-reference keyword, and the callback that appends signed output to a
 * file. The tests call the helpers directly, on local buffers or on small files in a fixture
 * folder, and make no signature. Where a table of cases is used, SCOPED_TRACE names the current
 * row in a failure message. No state passes from one test to the next.
 */
#include "core/document/VTQPDFDocument.h"
#include "signature/class_new/VTQPDFSignature.h"

#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using orlo::test::FixtureFolder;

TEST(SignRoutines, HexToStrWritesSpacedUpperCaseDigits)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* text;
    } cases[] = {
        {"empty", "", ""},
        {"one byte", "\x0a", "0A "},
        {"high bits and zero", std::string("\xff\x00\x7f", 3), "FF 00 7F "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
        // A null pointer makes HexToStr allocate the text; the caller then owns it and releases it
        // with free. Three bytes give 3 * 3 = 9 characters, because a space also follows the last
        // pair.
        char* made = nullptr;
        EXPECT_EQ(HexToStr(bytes, c.bytes.size(), &made), static_cast<long long>(std::strlen(c.text)));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made, c.text);
        free(made);

        char given[16];
        std::memset(given, 'x', sizeof given);
        char* into = given;
        EXPECT_EQ(HexToStr(bytes, c.bytes.size(), &into, sizeof given), static_cast<long long>(std::strlen(c.text)));
        EXPECT_EQ(into, given);
        EXPECT_STREQ(given, c.text);
    }
}

TEST(SignRoutines, HexToStrRefusesATooSmallBufferAndWritesNothing)
{
    // Two bytes need six characters for digits and spaces plus a terminator, so just the
    // terminator fails to fit in six. This catches a size check that forgets it.
    const unsigned char bytes[] = {1, 2};
    char given[6];
    std::memset(given, 'x', sizeof given);
    char* into = given;
    EXPECT_EQ(HexToStr(bytes, 2, &into, sizeof given), -1);  // needs 7
    EXPECT_EQ(std::string(given, sizeof given), "xxxxxx");
    EXPECT_EQ(HexToStr(bytes, 2, nullptr), -1);
}

TEST(SignRoutines, RandStrGivesLettersFromAToX)
{
    EXPECT_FALSE(RandStr(nullptr, 4));
    char buffer[65];
    std::memset(buffer, '#', sizeof buffer);
    ASSERT_TRUE(RandStr(buffer, 64));
    EXPECT_EQ(buffer[64], '\0');
    for (int i = 0; i < 64; ++i)
        EXPECT_TRUE(buffer[i] >= 'a' && buffer[i] <= 'x') << buffer[i];
    // A count of 0 still writes the terminator, so the buffer needs one byte more than the count.
    char empty[1] = {'#'};
    ASSERT_TRUE(RandStr(empty, 0));
    EXPECT_EQ(empty[0], '\0');
}

TEST(SignRoutines, OperatePathEndsTheDirectoryWithASlash)
{
    // Null and empty differ: null gives an empty string, an empty path gives "." without a slash.
    struct Case {
        const char* path;
        const char* directory;
    } cases[] = {
        {nullptr, ""},       {"", "."},         {"cache", "cache/"},
        {"cache/", "cache/"}, {"/tmp", "/tmp/"}, {"/", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "(none)");
        EXPECT_EQ(OperatePath(c.path), c.directory);
    }
}

TEST(SignRoutines, GetDocLastXrefOffsetFindsTheLastKeywordNearTheEnd)
{
    FixtureFolder dir;
    const std::string page = "%PDF-1.4\n1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n"
                             "2 0 obj <</Type/Pages/Kids[3 0 R]/Count 1>> endobj\n"
                             "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 612 792]>> endobj\n"
                             "trailer <</Root 1 0 R/Size 4>>\n";
    const std::string update = "4 0 obj <</Title(x)>> endobj\ntrailer <</Root 1 0 R/Size 5>>\n";
    struct Case {
        const char* name;
        std::string bytes;
        long long expected;  // -1: the offset of the last "startxref" in the bytes
    } cases[] = {
        {"one revision", page + "startxref\n0\n%%EOF\n", -1},
        {"the last of two revisions", page + "startxref\n0\n%%EOF\n" + update + "startxref\n0\n%%EOF\n", -1},
        {"beyond the 4096 bytes searched", page + "startxref\n0\n%%EOF\n" + std::string(5000, ' '), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.writeFile("doc.pdf", c.bytes);
        const std::string path = dir.file("doc.pdf").string();
        VTQPDFDocument doc;
        ASSERT_EQ(doc.LoadDocument(path.c_str(), nullptr), 0);
        // In the padded case 5000 spaces push the keyword out of the searched tail, so the answer
        // is 0, the same as for a null document.
        const long long expected = c.expected < 0 ? static_cast<long long>(c.bytes.rfind("startxref")) : c.expected;
        EXPECT_EQ(GetDocLastXrefOffset(&doc), expected);
    }
    EXPECT_EQ(GetDocLastXrefOffset(nullptr), 0);
}

TEST(SignRoutines, SignWriteBlockAppendsAndKeepsTheTotalInside32Bits)
{
    FixtureFolder dir;
    // A block of three bytes fits at kMax - 3, which lands on the limit, but not at kMax - 2;
    // there neither the total nor the file may change.
    constexpr int32_t kMax = 2147483647;
    struct Case {
        const char* name;
        int32_t total;
        std::string block;
        int result;
        int32_t after;
    } cases[] = {
        {"small block", 100, "abc", 1, 103},
        {"empty block", 100, "", 1, 100},
        {"reaches the largest total", kMax - 3, "abc", 1, kMax},
        {"one byte past it", kMax - 2, "abc", 0, kMax - 2},
        {"already at it", kMax, "a", 0, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.file("sink.bin");
        dir.writeFile("sink.bin", "head");
        FILE* file = fopen(path.c_str(), "ab");
        ASSERT_NE(file, nullptr);
        VTQSignFileWrite sink;
        sink.base.WriteBlock = SignWriteBlock;
        sink.file = file;
        sink.total = c.total;
        EXPECT_EQ(sink.base.WriteBlock(&sink.base, c.block.data(), static_cast<unsigned long>(c.block.size())),
                  c.result);
        EXPECT_EQ(sink.total, c.after);
        // Closing flushes the stream's buffer; read earlier, the file could still lack the
        // appended bytes.
        fclose(file);
        std::stringstream bytes;
        bytes << std::ifstream(path, std::ios::binary).rdbuf();
        EXPECT_EQ(bytes.str(), c.result ? "head" + c.block : std::string("head"));
    }
    VTQSignFileWrite closed;
    EXPECT_EQ(SignWriteBlock(&closed.base, "a", 1), 0);
}

}  // namespace
