/*
 * Pins down the behaviour of the byte buffer, the string splitter and the blocking queue,
 * including results that callers may not expect. The buffer tests cover byte order, growth on
 * indexed writes, reads past the end and operations on the whole content. The queue test uses a
 * second thread to show that a full queue holds up its producer until something is taken.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Common/SDKInterfaces/BlockingQueue.h"
#include "Common/SDKInterfaces/ByteBuffer.h"

namespace {

// Reads the whole content whatever the read position is, and leaves that position alone, so a test
// can look at the bytes and go on reading.
std::vector<uint8_t> bytesOf(ByteBuffer& buffer)
{
    std::string text;
    buffer.getString(text);
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(ByteBufferTest, TypedWritesAndReads)
{
    ByteBuffer buffer;
    buffer.putInt(0x01020304);
    EXPECT_EQ(buffer.size(), 4u);
    // The low byte comes first.
    EXPECT_EQ(bytesOf(buffer), (std::vector<uint8_t>{4, 3, 2, 1}));
    EXPECT_EQ(buffer.getInt(), 0x01020304u);
    EXPECT_EQ(buffer.bytesRemaining(), 0u);

    ByteBuffer mixed;
    mixed.putChar('x');
    mixed.putShort(0xBEEF);
    mixed.putLong(0x1122334455667788ull);
    mixed.putFloat(1.5f);
    mixed.putDouble(-2.25);
    mixed.putString("ab");
    EXPECT_EQ(mixed.getChar(), 'x');
    EXPECT_EQ(mixed.getShort(), 0xBEEF);
    EXPECT_EQ(mixed.getLong(), 0x1122334455667788ull);
    EXPECT_EQ(mixed.getFloat(), 1.5f);
    EXPECT_EQ(mixed.getDouble(), -2.25);
    EXPECT_EQ(mixed.get(), 'a');
    EXPECT_EQ(mixed.peek(), 'b');
    // An indexed read: the char takes index 0, so index 1 holds the low byte of 0xBEEF.
    EXPECT_EQ(mixed.get(1), 0xEF);
}

TEST(ByteBufferTest, AbsoluteWritesGrowByTheOldSizePlusIndex)
{
    // The short needs bytes 10 and 11. A buffer of 12 already has them and stays as it is; one of
    // 11 grows by 10 + 2 to 23, and not just to 12.
    struct Case {
        uint32_t start_size;
        uint32_t expected_size;
    } cases[] = {{0, 12}, {12, 12}, {11, 23}};
    for (const auto& c : cases) {
        ByteBuffer buffer;
        buffer.resize(c.start_size);
        buffer.putShort(7, 10);
        EXPECT_EQ(buffer.size(), c.expected_size) << c.start_size;
        EXPECT_EQ(buffer.getShort(10), 7);
        buffer.putChar('z');  // relative writes go on after the absolute one
        EXPECT_EQ(buffer.get(12), 'z');
    }
    ByteBuffer indexed;
    const uint8_t raw[] = {1, 2, 3};
    indexed.putBytes(raw, 3, 5);
    EXPECT_EQ(indexed.size(), 8u);
}

TEST(ByteBufferTest, ReadsPastTheEnd)
{
    const uint8_t three[] = {1, 2, 3};
    ByteBuffer buffer(three, 3);
    EXPECT_EQ(buffer.getInt(), 0u);
    // The failed read still moves the position on by 4, so the unsigned 3 - 4 wraps round.
    EXPECT_EQ(buffer.bytesRemaining(), UINT32_MAX);
    uint8_t out[4] = {9, 9, 9, 9};
    ByteBuffer again(three, 3);
    again.get();
    again.getBytes(out, 4);
    // Two bytes were left after the single read; the rest of the output is filled with zeros and
    // does not keep its nines.
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{2, 3, 0, 0}));
}

TEST(ByteBufferTest, WholeBufferOperations)
{
    const uint8_t raw[] = {0x41, 0x00, 0x41, 0x42};
    ByteBuffer a(raw, 4), b(raw, 4);
    a.setName("first");
    a.get();
    // Neither the name nor the read position takes part in the comparison.
    EXPECT_TRUE(a.equals(&b));
    std::unique_ptr<ByteBuffer> copy(a.clone());
    EXPECT_EQ(copy->get(), 0x41);  // a clone starts reading at 0
    EXPECT_EQ(copy->getName(), "");

    a.replace(0x41, 0x5A);
    EXPECT_EQ(bytesOf(a), (std::vector<uint8_t>{0x5A, 0, 0x41, 0x42}));  // the zero ends the scan
    b.replace(0x00, 0x2E);
    EXPECT_EQ(bytesOf(b), (std::vector<uint8_t>{0x41, 0x2E, 0x41, 0x42}));

    ByteBuffer joined;
    joined.put(&b);
    // Appending a buffer to itself has to stop at its old size, which gives 4 + 4 bytes.
    joined.put(&joined);
    EXPECT_EQ(joined.size(), 8u);
    joined.clear();
    EXPECT_EQ(joined.size(), 0u);
}

TEST(ByteBufferTest, PrintsHex)
{
    const uint8_t raw[] = {0x0A, 0xFF};
    ByteBuffer buffer(raw, 2);
    testing::internal::CaptureStdout();
    buffer.printHex();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ByteBuffer  Length: 2. Hex Print\n0x0a 0xff \n");
}

TEST(StringSplitTest, Table)
{
    // With "::" the whole delimiter is searched for but one character is skipped, so the second
    // colon stays with the next piece. Empty text gives no piece at all, while an empty delimiter
    // gives the text unsplit.
    struct Case {
        std::string text, delimiter;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a\nb", "\n", {"a", "b"}},
        {"a\n", "\n", {"a", ""}},
        {"", "\n", {}},
        {"a::b", "::", {"a", ":b"}},
        {"a\n\nb", "\n", {"a", "", "b"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> out;
        Pagemind::StringSplit(c.text, c.delimiter, out);
        EXPECT_EQ(out, c.pieces) << c.text;
    }
    EXPECT_EQ(StringCodec::WCToMB(L"x"), nullptr);
}

TEST(BlockingQueueTest, FullQueueWaitsForATake)
{
    BlockingQueue queue;
    queue.SetCapacity(0);
    queue.SetCapacity(1);
    queue.Put("one");
    std::atomic<bool> second_put{false};
    std::thread producer([&] {
        queue.Put("two");
        second_put = true;
    });
    // Gives the producer time to reach its Put, which must wait because the single place is taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(second_put);
    EXPECT_EQ(queue.Take(), "one");
    producer.join();
    EXPECT_TRUE(second_put);
    EXPECT_EQ(queue.Front(), "two");
    EXPECT_EQ(queue.Back(), "two");
    EXPECT_EQ(queue.Size(), 1u);
    EXPECT_FALSE(queue.Empty());
}

}  // namespace
