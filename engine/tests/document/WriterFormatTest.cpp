/*
 * Checks the writer's output at the level of bytes and return values. Cross-reference entries are
 * formatted directly, a new document is written into memory to compare its header and byte count,
 * and the stdio callbacks run against real files. The memory sink and the file record both work by
 * passing a pointer to their FPDF_FILEWRITE base as the callback's first argument.
 */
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
    // The offsets step over the signed 32-bit limit, 2147483647 to 2147483648, and end at the
    // largest that ten digits hold.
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
        // An entry is exactly 20 bytes: ten digits, a space, five digits, a space, the letter and
        // a two-byte line end.
        EXPECT_EQ(std::string(out, 20), c.expected);
    }
    char out[21];
    // Refused rather than cut short: an offset of eleven digits, a negative offset, and a
    // generation above 65535.
    EXPECT_FALSE(VTQFormatXrefEntry(10000000000LL, 0, 'n', out));
    EXPECT_FALSE(VTQFormatXrefEntry(-1, 0, 'n', out));
    EXPECT_FALSE(VTQFormatXrefEntry(0, 70000, 'n', out));
}

}  // namespace

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQFileAccess.h"
#include "core/document/VTQPDFDocument.h"

#include <cstdio>

namespace {

struct Collected {
    // Has to stay the first member, because collectBytes casts the pointer to it back to the whole
    // struct.
    FPDF_FILEWRITE base;
    std::string bytes;
};

int collectBytes(FPDF_FILEWRITE* self, const void* data, unsigned long size)
{
    reinterpret_cast<Collected*>(self)->bytes.append(static_cast<const char*>(data), size);
    return 1;
}

TEST(WriterFormatTest, FileVersionOfTheHeader)
{
    VTQPDFDocument doc;
    ASSERT_TRUE(doc.CreateNewDocument());
    Collected out;
    out.base.WriteBlock = collectBytes;
    VTQPDFCreator creator(doc.GetDocument(), &out.base);
    // The number is ten times the version, so 14 gives 1.4. A refused number does not stop a later
    // valid one.
    EXPECT_FALSE(creator.SetFileVersion(18));
    EXPECT_FALSE(creator.SetFileVersion(9));
    EXPECT_TRUE(creator.SetFileVersion(14));
    ASSERT_TRUE(creator.Create(0));
    EXPECT_TRUE(creator.Continue());
    EXPECT_EQ(out.bytes.compare(0, 10, "%PDF-1.4\r\n"), 0);
    EXPECT_EQ(creator.BytesWritten(), static_cast<int64_t>(out.bytes.size()));
}

TEST(WriterFormatTest, WriteBlockReportsShortWrites)
{
    FILE* full = fopen("/dev/full", "wb");
    if (!full)
        GTEST_SKIP() << "no /dev/full";
    // Without buffering the write reaches the device at once and fails there; a buffered one would
    // seem to succeed until the flush.
    setvbuf(full, nullptr, _IONBF, 0);
    VTQFileWrite record;
    record.base.WriteBlock = ::WriteBlock;
    record.file = full;
    const char data[] = "some bytes";
    EXPECT_EQ(::WriteBlock(&record.base, data, sizeof data), 0);
    fclose(full);

    FILE* temp = tmpfile();
    ASSERT_NE(temp, nullptr);
    record.file = temp;
    EXPECT_EQ(::WriteBlock(&record.base, data, sizeof data), 1);
    rewind(temp);
    unsigned char back[64] = {};
    // Asks for 64 bytes and gets the 11 there are, the text with its terminating zero. Reading
    // starts at the stream's own position, hence the rewind.
    EXPECT_EQ(GetBlock(temp, 12345, back, sizeof back), sizeof data);  // the position is not used
    EXPECT_STREQ(reinterpret_cast<char*>(back), "some bytes");
    fclose(temp);
}

}  // namespace
