#include "signature/yopenssl/bf_segments.h"

#include "support/FixtureFolder.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <string>
#include <vector>

namespace {

// 250 bytes whose value tells their offset.
std::string countingBytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

struct SegmentChain {
    BIO* reader = nullptr;
    BIO* top = nullptr;
    SegmentChain(const std::string& file, const std::vector<long long>& pairs)
    {
        reader = BIO_new(BIO_f_segments());
        BIO* in = BIO_new_file(file.c_str(), "rb");
        EXPECT_TRUE(BIO_set_segments(reader, pairs.data(), static_cast<int>(pairs.size() / 2)));
        top = BIO_push(reader, in);
        BIO_seek(top, 0);
    }
    ~SegmentChain() { BIO_free_all(top); }
    std::string readAll(BIO* from, int chunk = 64) const
    {
        std::string out;
        std::vector<char> buf(static_cast<size_t>(chunk));
        for (int n; (n = BIO_read(from, buf.data(), chunk)) > 0;)
            out.append(buf.data(), static_cast<size_t>(n));
        return out;
    }
};

TEST(SegmentReader, DeliversTheRangesInOrderAndThenEnds)
{
    orlo::test::FixtureFolder dir;
    const std::string bytes = countingBytes(250);
    dir.writeFile("signed.bin", bytes);
    struct Case {
        const char* name;
        std::vector<long long> pairs;
        std::string expected;
    };
    const Case cases[] = {
        {"two ranges", {0, 100, 200, 50}, bytes.substr(0, 100) + bytes.substr(200, 50)},
        {"file shorter than the ranges", {0, 100, 200, 80}, bytes.substr(0, 100) + bytes.substr(200, 50)},
        {"range past the end", {0, 10, 400, 20}, bytes.substr(0, 10)},
        {"empty range between", {5, 5, 0, 0, 240, 10}, bytes.substr(5, 5) + bytes.substr(240, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int chunk : {1, 7, 64, 4096}) {
            SegmentChain chain(dir.file("signed.bin").string(), c.pairs);
            EXPECT_EQ(chain.readAll(chain.top, chunk), c.expected) << "chunk " << chunk;
            char one = 0;
            EXPECT_EQ(BIO_read(chain.top, &one, 1), 0);
        }
    }
}

TEST(SegmentReader, SeekMovesIntoTheSecondRange)
{
    orlo::test::FixtureFolder dir;
    const std::string bytes = countingBytes(250);
    dir.writeFile("signed.bin", bytes);
    SegmentChain chain(dir.file("signed.bin").string(), {0, 100, 200, 50});
    BIO_seek(chain.top, 120);
    EXPECT_EQ(chain.readAll(chain.top), bytes.substr(220, 30));
    BIO_reset(chain.top);
    EXPECT_EQ(chain.readAll(chain.top).size(), 150u);
}

TEST(SegmentReader, RefusesRangesItCannotHold)
{
    struct Case {
        const char* name;
        std::vector<long long> pairs;
    };
    const Case cases[] = {
        {"seven ranges", {0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1}},
        {"negative offset", {-1, 10}},
        {"negative length", {0, -10}},
        {"offset beyond 2^31 - 1", {2147483648LL, 1}},
        {"range ending beyond 2^31 - 1", {2147483000LL, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BIO* reader = BIO_new(BIO_f_segments());
        BIO* mem = BIO_new_mem_buf("abcdefghij", 10);
        const long long kept[] = {2, 3};
        ASSERT_TRUE(BIO_set_segments(reader, kept, 1));
        EXPECT_FALSE(BIO_set_segments(reader, c.pairs.data(), static_cast<int>(c.pairs.size() / 2)));
        BIO* top = BIO_push(reader, mem);
        BIO_seek(top, 0);
        char buf[16];
        // The earlier range still holds.
        ASSERT_EQ(BIO_read(top, buf, sizeof buf), 3);
        EXPECT_EQ(std::string(buf, 3), "cde");
        BIO_free_all(top);
    }
    BIO* other = BIO_new(BIO_s_mem());
    const long long pair[] = {0, 1};
    EXPECT_FALSE(BIO_set_segments(other, pair, 1)) << "not a segment reader";
    BIO_free(other);
}

TEST(SegmentReader, PendingQueryDuringADigestKeepsThePosition)
{
    orlo::test::FixtureFolder dir;
    const std::string bytes = countingBytes(250);
    dir.writeFile("signed.bin", bytes);
    SegmentChain chain(dir.file("signed.bin").string(), {0, 100, 200, 50});
    BIO* md = BIO_new(BIO_f_md());
    BIO_set_md(md, EVP_sha256());
    BIO* top = BIO_push(md, chain.top);
    chain.top = top;
    std::string read;
    char buf[40];
    for (int n; (n = BIO_read(top, buf, sizeof buf)) > 0;) {
        read.append(buf, static_cast<size_t>(n));
        BIO_ctrl_pending(top);
        BIO_ctrl(top, BIO_CTRL_EOF, 0, nullptr);
        BIO_flush(top);
    }
    EXPECT_EQ(read, bytes.substr(0, 100) + bytes.substr(200, 50));
    unsigned char got[EVP_MAX_MD_SIZE];
    const int gotLength = BIO_gets(md, reinterpret_cast<char*>(got), sizeof got);
    unsigned char want[EVP_MAX_MD_SIZE];
    unsigned int wantLength = 0;
    const std::string expected = bytes.substr(0, 100) + bytes.substr(200, 50);
    EVP_Digest(expected.data(), expected.size(), want, &wantLength, EVP_sha256(), nullptr);
    ASSERT_EQ(gotLength, static_cast<int>(wantLength));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got), gotLength), std::string(reinterpret_cast<char*>(want), wantLength));
}

}  // namespace
