/*
 * Pins down the engine's string helpers: conversions between wide, UTF-8, UTF-16 and seven-bit
 * text, token splitting, hex and MD5 text, slash-separated look-up in PDF dictionaries, and
 * reading whole files. The conversion tests pass exact-size or prefilled buffers, so they also fix
 * which functions count or write a terminator. The look-up tests share a fixture that builds a
 * small object graph anew for each test. The wide-character cases put 0x1F600 in one wchar_t and
 * so need that type to be 32 bits wide.
 */
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQStringUtils.h"

#include "support/FixtureFolder.h"

#include <gtest/gtest.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstdlib>
#include <cstring>
#include <vector>

TEST(StringUtilsTest, UTF8ToWideCountsThenFillsWithoutTerminator)
{
    const char* text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a, é, €, 😀
    // A null output only counts, which lets a caller size its buffer first. The length 0 stands
    // for text that runs to its terminator: 1 + 2 + 3 + 4 bytes make four characters.
    EXPECT_EQ(UTF8ToWideString(text, 0, nullptr), 4);
    // Two places more than needed, filled with '#', so that a terminator written after the fourth
    // character would show.
    std::vector<wchar_t> buffer(6, L'#');
    EXPECT_EQ(UTF8ToWideString(text, 0, buffer.data()), 4);
    EXPECT_EQ(buffer[0], L'a');
    EXPECT_EQ(buffer[1], static_cast<wchar_t>(0xE9));
    EXPECT_EQ(buffer[2], static_cast<wchar_t>(0x20AC));
    EXPECT_EQ(buffer[3], static_cast<wchar_t>(0x1F600));
    EXPECT_EQ(buffer[4], L'#');
}

TEST(StringUtilsTest, NarrowAndWideConversions)
{
    const wchar_t e[] = {0xE9};
    char byte = 0;
    EXPECT_EQ(WideStringToASCLL(e, 1, &byte), 1);
    // Only the low seven bits survive: 0xE9 & 0x7F is 0x69, the letter i. The other direction does
    // the same below, where 0xC1 becomes 0x41.
    EXPECT_EQ(static_cast<unsigned char>(byte), 0x69);

    wchar_t wide[3];
    EXPECT_EQ(ASCLLToWideString("\xC1z", 0, wide), 2);
    EXPECT_EQ(wide[0], static_cast<wchar_t>(0x41));
    EXPECT_EQ(wide[1], L'z');

    const wchar_t smile[] = {0x1F600};
    // Unlike the UTF-8 form, this count includes a two-byte terminator: four bytes of surrogates
    // and two zeros. 0x1F600 less 0x10000 is 0xF600, whose upper and lower ten bits give D83D and
    // DE00, stored low byte first.
    EXPECT_EQ(WideStringToUTF16LE(smile, 1, nullptr), 6);
    char utf16[6];
    WideStringToUTF16LE(smile, 1, utf16);
    const unsigned char expected16[] = {0x3D, 0xD8, 0x00, 0xDE, 0, 0};
    EXPECT_EQ(std::memcmp(utf16, expected16, 6), 0);

    const wchar_t mixed[] = {L'A', 0xE9, 0x20AC, 0x1F600};
    // 1 + 2 + 3 + 4 bytes and no terminator, so the string compared below is built with an
    // explicit length.
    EXPECT_EQ(WideStringToUTF8(mixed, 4, nullptr), 10);
    char utf8[10];
    WideStringToUTF8(mixed, 4, utf8);
    EXPECT_EQ(std::string(utf8, 10), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(StringUtilsTest, UTF16ToWideJoinsSurrogates)
{
    const unsigned char le[] = {'h', 0, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xD8};  // h, 😀, lone high
    wchar_t out[4];
    // The length is in bytes, not in 16-bit units: 8 bytes are four units, and the pair joins into
    // one character, which leaves three. A high surrogate with nothing after it is passed through
    // unchanged.
    ASSERT_EQ(UTF16LEToWideString(reinterpret_cast<const unsigned short*>(le), sizeof le, out), 3);
    EXPECT_EQ(out[0], L'h');
    EXPECT_EQ(out[1], static_cast<wchar_t>(0x1F600));
    EXPECT_EQ(out[2], static_cast<wchar_t>(0xD800));

    const unsigned char be[] = {0, 'h', 0xD8, 0x3D, 0xDE, 0x00, 0x20};  // odd last byte ignored
    ASSERT_EQ(UTF16BEToWideString(reinterpret_cast<const unsigned short*>(be), sizeof be, out), 2);
    EXPECT_EQ(out[0], L'h');
    EXPECT_EQ(out[1], static_cast<wchar_t>(0x1F600));
}

TEST(StringUtilsTest, StrsepKeepsEmptyTokens)
{
    char text[] = "a,,b";
    char* cursor = text;
    std::vector<std::string> tokens;
    // An empty token is a pointer to an empty string, not null, so the loop goes on past the
    // double comma. Null comes only after the last token has set the cursor to null.
    while (char* token = vtq_strsep(&cursor, ","))
        tokens.emplace_back(token);
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(vtq_strsep(&cursor, ","), nullptr);
}

TEST(StringUtilsTest, HexAndDigests)
{
    unsigned char bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(VTQCryptToBase16(bytes), "000102030405060708090a0b0c0d0e0f");

    // RFC 1321's test vectors.
    struct Case { const char* data; const char* md5; };
    for (const Case c : {Case{"", "d41d8cd98f00b204e9800998ecf8427e"},
                         Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                         Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"}}) {
        const auto* data = reinterpret_cast<const unsigned char*>(c.data);
        const unsigned n = static_cast<unsigned>(std::strlen(c.data));
        EXPECT_EQ(VTQGenerateMD5Base16(data, n), c.md5);
        // The _v2 form differs only in letter case, so its expected text is derived from the same
        // vector.
        std::string upper = c.md5;
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(VTQGenerateMD5Base16_v2(data, n), upper);
    }
}

TEST(StringUtilsTest, HexDecode)
{
    struct Case { std::string in, out; };
    // White space and other characters that are not hex digits are skipped, but '>' ends the data.
    // A digit left alone counts as the high half of a byte: "414>4243" gives 0x41 and 0x40, and
    // "7" gives 0x70.
    const Case cases[] = {
        {"48656C6C6F", "Hello"}, {"48 65\n6c 6C6f", "Hello"}, {"414>4243", "A@"},
        {"7", std::string(1, '\x70')}, {"", ""}, {"zz41", "A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VTQCFXByteStringHexDecode(c.in), c.out) << c.in;
    // The text form of a digest reads back as its 16 bytes.
    const std::string digest = VTQGenerateMD5Base16_v2("abc", 3);
    const std::string raw = VTQCFXByteStringHexDecode(digest);
    // Must stop the test on failure, since the next call reads 16 bytes from raw.
    ASSERT_EQ(raw.size(), 16u);
    EXPECT_EQ(VTQCryptToBase16(reinterpret_cast<const unsigned char*>(raw.data())),
              "900150983cd24fb0d6963f7d28e17f72");
}

class KeyPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ctx = vtq::ctx();
        ASSERT_NE(ctx, nullptr);
        doc = pdf_create_document(ctx);
        // page << /PieceInfo 5 0 R >>, 5 0 obj << /ADBE_CompoundType << /DocSettings 7 0 R /Private 42 >> >>
        settings = pdf_add_object_drop(ctx, doc, pdf_new_name(ctx, "Watermark"));
        pdf_obj* compound = pdf_new_dict(ctx, doc, 2);
        // This call takes a reference of its own, so the fixture still holds settings and drops it
        // in TearDown. The calls ending in _drop hand theirs over, which is why compound, info and
        // infoRef are not dropped.
        pdf_dict_puts(ctx, compound, "DocSettings", settings);
        pdf_dict_puts_drop(ctx, compound, "Private", pdf_new_int(ctx, 42));
        pdf_obj* info = pdf_new_dict(ctx, doc, 1);
        pdf_dict_puts_drop(ctx, info, "ADBE_CompoundType", compound);
        pdf_obj* infoRef = pdf_add_object_drop(ctx, doc, info);
        page = pdf_new_dict(ctx, doc, 2);
        pdf_dict_puts_drop(ctx, page, "PieceInfo", infoRef);
        // No object 999 was ever added, so this key is present but its reference leads to nothing.
        pdf_dict_puts_drop(ctx, page, "Dangling", pdf_new_indirect(ctx, doc, 999, 0));
    }
    void TearDown() override
    {
        // The fixture's own two references go before the document they belong to. The context is
        // the engine's and is not dropped here.
        pdf_drop_obj(ctx, settings);
        pdf_drop_obj(ctx, page);
        pdf_drop_document(ctx, doc);
    }
    fz_context* ctx = nullptr;
    pdf_document* doc = nullptr;
    pdf_obj* page = nullptr;
    pdf_obj* settings = nullptr;
};

TEST_F(KeyPathTest, FollowsReferencesAlongThePath)
{
    const pdf_obj* found = TPDFGetObjectForPath(page, "PieceInfo/ADBE_CompoundType/DocSettings");
    ASSERT_NE(found, nullptr);
    // The result is borrowed from the graph and not dropped. The cast is needed because MuPDF's
    // accessors take a non-const pointer.
    EXPECT_STREQ(pdf_to_name(ctx, const_cast<pdf_obj*>(found)), "Watermark");
    pdf_obj* priv = TPDFGetMutableObjectForPath(page, "PieceInfo/ADBE_CompoundType/Private");
    ASSERT_NE(priv, nullptr);
    EXPECT_EQ(pdf_to_int(ctx, priv), 42);
    // A slash at the end is ignored and gives the dictionary itself, whereas an empty key at the
    // start or in the middle of a path finds nothing.
    EXPECT_TRUE(pdf_is_dict(ctx, TPDFGetMutableObjectForPath(page, "PieceInfo/ADBE_CompoundType/")));
}

TEST_F(KeyPathTest, PathsThatLeadNowhere)
{
    // Private is an integer, so a further key below it cannot be resolved and must give null
    // rather than the integer.
    for (const char* path : {"", "/PieceInfo", "Missing", "PieceInfo/ADBE_CompoundType/Private/X",
                             "Dangling", "PieceInfo//ADBE_CompoundType"})
        EXPECT_EQ(TPDFGetObjectForPath(page, path), nullptr) << path;
    EXPECT_EQ(TPDFGetObjectForPath(nullptr, "PieceInfo"), nullptr);
    EXPECT_EQ(TPDFGetObjectForPath(page, nullptr), nullptr);
}

TEST_F(KeyPathTest, PathLengthLimit)
{
    // A key of 255 characters is looked up; a path of 256 is refused.
    const std::string key255(255, 'K');
    pdf_dict_puts_drop(ctx, page, key255.c_str(), pdf_new_int(ctx, 7));
    const pdf_obj* found = TPDFGetObjectForPath(page, key255.c_str());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(pdf_to_int(ctx, const_cast<pdf_obj*>(found)), 7);
    const std::string key256(256, 'K');
    // The entry really is in the dictionary, so the null below can come only from the length limit
    // and not from a missing key.
    pdf_dict_puts_drop(ctx, page, key256.c_str(), pdf_new_int(ctx, 8));
    EXPECT_EQ(TPDFGetObjectForPath(page, key256.c_str()), nullptr);
}

TEST(GetFileContentTest, ReadsWholeFiles)
{
    orlo::test::FixtureFolder folder;
    // The explicit length keeps the zero byte and what follows; built from the literal alone, the
    // string would end after "abc".
    const std::string bytes("abc\0def", 7);
    folder.writeFile("data.bin", bytes);
    folder.writeFile("empty.bin", "");
    // An empty file is a success with size 0, not a failure.
    for (const auto& [name, expected] : {std::pair{"data.bin", bytes}, std::pair{"empty.bin", std::string()}}) {
        void* out = nullptr;
        unsigned long size = 99;
        ASSERT_TRUE(GetFileContent(folder.file(name).string(), &out, size)) << name;
        EXPECT_EQ(std::string(static_cast<char*>(out), size), expected);
        // The content is handed over to the caller, who releases it with free.
        std::free(out);
    }
}

TEST(GetFileContentTest, FailuresLeaveOutputsAlone)
{
    orlo::test::FixtureFolder folder;
    void* out = nullptr;
    unsigned long size = 99;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(GetFileContent(folder.file("missing").string(), &out, size));
    // Ends the first capture, as GoogleTest allows only one capture of a stream at a time.
    const std::string message = ::testing::internal::GetCapturedStderr();
    // The fixed part of the message is Chinese for "cannot open file".
    EXPECT_NE(message.find("无法打开文件"), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(ENOENT)), std::string::npos) << message;  // in the user's language
    // A folder opens but cannot be measured or read: it must not pass as content.
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(GetFileContent(folder.path().string(), &out, size));
    ::testing::internal::GetCapturedStderr();
    // Both still hold their starting values after two failed calls.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(size, 99u);
}
