#include "core/document/VTQPDFCreator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WriterFormatTest, CrossReferenceEntriesHoldSixtyFourBitOffsets)
{
    struct Case {
        int64_t offset;
        int gen;
        char type;
        const char* expected;
    };
    const Case cases[] = {
        {0, 65535, 'f', "0000000000 65535 f\r\n"},
        {17, 0, 'n', "0000000017 00000 n\r\n"},
        {2147483647LL, 2, 'n', "2147483647 00002 n\r\n"},
        {2147483648LL, 0, 'n', "2147483648 00000 n\r\n"},
        {3000000000LL, 7, 'n', "3000000000 00007 n\r\n"},
        {5000000000LL, 0, 'n', "5000000000 00000 n\r\n"},
        {9999999999LL, 0, 'n', "9999999999 00000 n\r\n"},
    };
    for (const auto& c : cases) {
        char out[21];
        ASSERT_TRUE(VTQFormatXrefEntry(c.offset, c.gen, c.type, out)) << c.offset;
        EXPECT_EQ(std::string(out, 20), c.expected);
    }
    char out[21];
    EXPECT_FALSE(VTQFormatXrefEntry(10000000000LL, 0, 'n', out));
    EXPECT_FALSE(VTQFormatXrefEntry(-1, 0, 'n', out));
    EXPECT_FALSE(VTQFormatXrefEntry(0, 70000, 'n', out));
}

}  // namespace
