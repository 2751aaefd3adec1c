// The picture codec against OpenCV's own: every file OpenCV (or libjpeg, for CMYK) writes reads
// back with the same type and samples, and what the codec writes OpenCV reads as it was.

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <zlib.h>

#include <opencv2/imgcodecs.hpp>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Common/ImageCodec/ImageCodec.h"
#include "support/FixtureFolder.h"

namespace codec = Pagemind::ImageCodec;

namespace {

// The seed is fixed, so one type gives the same samples on each call. Seven pixels across also
// brings row padding into play: three 8-bit channels make 21 bytes a row, which a BMP stores as
// 24.
cv::Mat pattern(int type)
{
    cv::Mat picture(5, 7, type);
    cv::RNG random(7);
    // The upper bound of fill is exclusive, so 65536 and 256 let the largest samples, 65535 and
    // 255, occur. Deep pictures need the wider range: filled below 256, one byte of each sample
    // would stay zero and its loss would go unnoticed.
    if (CV_MAT_DEPTH(type) == CV_16U)
        random.fill(picture, cv::RNG::UNIFORM, 0, 65536);
    else
        random.fill(picture, cv::RNG::UNIFORM, 0, 256);
    return picture;
}

// A smooth picture, which JPEG keeps close.
cv::Mat gradient(int channels)
{
    // Up to three channels the largest sample is 31 * 4 + 23 * 2 + 2 * 30 = 230, so nothing wraps
    // and the slopes stay smooth. A fourth channel reaches 260 in the far corner and wraps to 4;
    // it serves as the alpha that JPEG drops.
    cv::Mat picture(24, 32, CV_8UC(channels));
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.cols; ++x)
            for (int c = 0; c < channels; ++c)
                picture.ptr<uint8_t>(y)[x * channels + c] = uint8_t(x * 4 + y * 2 + c * 30);
    return picture;
}

// ASSERT_TRUE cannot be used in a function that returns a value, so a failed encode is reported
// under its extension and the caller goes on with whatever the vector holds.
std::vector<uint8_t> opencvEncode(const std::string& extension, const cv::Mat& picture, const std::vector<int>& params = {})
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(cv::imencode(extension, picture, bytes, params)) << extension;
    return bytes;
}

// Most significant byte first, the order PNG uses for lengths, sizes and checksums: 7 goes out as
// 0, 0, 0, 7.
void putBe32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// Exactly four characters are taken from the type, so it must point to at least that many. Empty
// data still gives a whole chunk of 12 bytes, which is how IEND is written.
void pngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data)
{
    putBe32(png, uint32_t(data.size()));
    // Taken after the length, because the checksum covers the type and the data but not the
    // length. It is an index and not a pointer, since the inserts below may move the vector's
    // storage.
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    putBe32(png, uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

// A PNG of the layouts OpenCV does not write: grey with alpha and palettes, 8 bits a sample.
std::vector<uint8_t> handMadePng(int width, int height, int colorType, int depth, const std::vector<uint8_t>& rows,
                                 const std::vector<uint8_t>& palette = {}, const std::vector<uint8_t>& transparency = {})
{
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    putBe32(header, uint32_t(width));
    putBe32(header, uint32_t(height));
    // Depth and colour type, then the compression, filter and interlace methods, each 0. With the
    // two sizes this makes the 13 bytes an IHDR must have.
    header.insert(header.end(), {uint8_t(depth), uint8_t(colorType), 0, 0, 0});
    pngChunk(png, "IHDR", header);
    // The order is PNG's: the palette comes before the transparency that refers to its entries,
    // and both come before the samples.
    if (!palette.empty())
        pngChunk(png, "PLTE", palette);
    if (!transparency.empty())
        pngChunk(png, "tRNS", transparency);
    // Goes into compress as the room available and comes back as the bytes used, so the vector has
    // to be cut to it afterwards or IDAT would end in unused zeros.
    uLongf size = compressBound(uLong(rows.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, rows.data(), uLong(rows.size()));
    packed.resize(size);
    // Without rows the file is just the signature, IHDR and IEND, enough to state a size without
    // carrying its samples.
    if (!rows.empty())
        pngChunk(png, "IDAT", packed);
    pngChunk(png, "IEND", {});
    return png;
}

// Rows with the filter byte PNG puts before each.
std::vector<uint8_t> filtered(int height, int rowBytes, int seed)
{
    // The row length is in bytes and not pixels, so grey with alpha passes 7 * 2. Filter 0 means
    // the bytes are stored as they are. With seed 3, the byte at x = 1, y = 1 is 37 + 91 + 3 =
    // 131.
    std::vector<uint8_t> rows;
    for (int y = 0; y < height; ++y) {
        rows.push_back(0);
        for (int x = 0; x < rowBytes; ++x)
            rows.push_back(uint8_t((x * 37 + y * 91 + seed) & 0xff));
    }
    return rows;
}

// Least significant byte first, as BMP stores its numbers: 118 goes out as 118, 0, 0, 0.
void putLe32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

// A run-length coded BMP (what OpenCV reads but does not write) of 6 x 3 pixels over a palette of
// 16 colours: runs, literal stretches with their padding, line ends and the end mark.
std::vector<uint8_t> runLengthBmp(bool four)
{
    // In the 8-bit stream 3, 1 is three pixels of colour 1; 0, 3, 2, 3, 4, 0 is three literal
    // pixels and a byte that evens the stretch; 0, 0 ends the line and 0, 1 the picture. A literal
    // count must be 3 or more, as 0, 1 and 2 after a zero are commands. In the 4-bit stream a run
    // alternates two colours, so 3, 0x12 gives 1, 2, 1. Each line comes to six pixels, and the
    // first one coded is the bottom row.
    const std::vector<uint8_t> runs = four ? std::vector<uint8_t>{3, 0x12, 0, 3, 0x34, 0x50, 0, 0, 6, 0x67, 0, 0, 0, 4, 0x9a, 0xbc, 2, 0xff, 0, 1}
                                           : std::vector<uint8_t>{3, 1, 0, 3, 2, 3, 4, 0, 0, 0, 6, 5, 0, 0, 0, 4, 9, 10, 11, 12, 2, 15, 0, 1};
    std::vector<uint8_t> bmp = {'B', 'M'};
    // File header, info header and 16 palette entries of 4 bytes: the samples start at 118.
    const uint32_t offset = 14 + 40 + 16 * 4;
    putLe32(bmp, offset + uint32_t(runs.size())), putLe32(bmp, 0), putLe32(bmp, offset);
    putLe32(bmp, 40), putLe32(bmp, 6), putLe32(bmp, 3);
    bmp.insert(bmp.end(), {1, 0, uint8_t(four ? 4 : 8), 0});
    // The compression field: 2 is 4-bit run-length coding, 1 is 8-bit. It has to agree with the
    // bit count just written.
    putLe32(bmp, four ? 2 : 1), putLe32(bmp, uint32_t(runs.size())), putLe32(bmp, 0), putLe32(bmp, 0);
    putLe32(bmp, 16), putLe32(bmp, 0);
    // The low byte comes first, so an entry reads blue, green, red, 0. Entry 1 is 16, 246, 5. The
    // largest values, 240, 255 and 75, fit their bytes, so no colour spills into the next.
    for (uint32_t i = 0; i < 16; ++i)
        putLe32(bmp, (i * 16) | (255 - i * 9) << 8 | (i * 5) << 16);
    bmp.insert(bmp.end(), runs.begin(), runs.end());
    return bmp;
}

std::vector<uint8_t> cmykJpeg()
{
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer and size 0, libjpeg allocates the memory itself and leaves it to the
    // caller to free.
    jpeg_mem_dest(&jpeg, &buffer, &size);
    // The colour space and component count must be set before jpeg_set_defaults, which derives the
    // file's own colour space and tables from them.
    jpeg.image_width = 16, jpeg.image_height = 8, jpeg.input_components = 4, jpeg.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&jpeg);
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<uint8_t> row(16 * 4);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and shifts the samples
    // of each row by 20. Values past 255 wrap.
    while (jpeg.next_scanline < jpeg.image_height) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = uint8_t(i * 4 + jpeg.next_scanline * 20);
        JSAMPROW at = row.data();
        jpeg_write_scanlines(&jpeg, &at, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    // Size and buffer are final only after jpeg_finish_compress. The buffer outlives
    // jpeg_destroy_compress, so it is copied here and then freed.
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

// The largest absolute difference of a single sample in any channel, so one bad sample is not
// averaged away. Both pictures must have the same size and type or cv::norm throws, hence the
// assertions the callers make first.
double largestDifference(const cv::Mat& a, const cv::Mat& b)
{
    return cv::norm(a.reshape(1), b.reshape(1), cv::NORM_INF);
}

struct DecodeCase {
    const char* name;
    std::vector<uint8_t> bytes;
    // -1 leaves the type open: the case then asks only that both readers agree.
    int type;  // as OpenCV reads it
    // Largest difference allowed per sample: 0 for lossless files, 1 for JPEG, where decoders may
    // round differently.
    double tolerance;
};

std::vector<DecodeCase> decodeCases()
{
    // The seeds differ on purpose of the data: with 0 the first palette index is 0, the entry
    // whose alpha is 0 in the transparency case. That list has four entries; PNG treats the
    // colours beyond it as opaque.
    const std::vector<uint8_t> greyAlphaRows = filtered(5, 7 * 2, 3), paletteRows = filtered(5, 7, 0);
    std::vector<uint8_t> palette;
    for (int i = 0; i < 256; ++i)
        palette.insert(palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)});
    // Nine pixels of 2 bits need 18 bits, so three bytes follow the filter byte. In the first row
    // 0x1b holds 0, 1, 2, 3, then 0xe4 holds 3, 2, 1, 0, and 0x40 gives the ninth pixel, 1, with
    // six spare bits.
    std::vector<uint8_t> twoBitRows;
    for (int y = 0; y < 5; ++y)
        twoBitRows.insert(twoBitRows.end(), {0, uint8_t(0x1b + y), 0xe4, 0x40});
    return {
        {"png grey", opencvEncode(".png", pattern(CV_8UC1)), CV_8UC1, 0},
        {"png colour", opencvEncode(".png", pattern(CV_8UC3)), CV_8UC3, 0},
        {"png alpha", opencvEncode(".png", pattern(CV_8UC4)), CV_8UC4, 0},
        {"png 16-bit grey", opencvEncode(".png", pattern(CV_16UC1)), CV_16UC1, 0},
        {"png 16-bit colour", opencvEncode(".png", pattern(CV_16UC3)), CV_16UC3, 0},
        {"png grey and alpha", handMadePng(7, 5, 4, 8, greyAlphaRows), CV_8UC4, 0},
        {"png palette", handMadePng(7, 5, 3, 8, paletteRows, palette), CV_8UC3, 0},
        {"png palette with alpha", handMadePng(7, 5, 3, 8, paletteRows, palette, {0, 128, 255, 9}), CV_8UC4, 0},
        {"png 2-bit grey", handMadePng(9, 5, 0, 2, twoBitRows), CV_8UC1, 0},
        {"jpeg grey", opencvEncode(".jpg", gradient(1)), CV_8UC1, 1},
        {"jpeg colour", opencvEncode(".jpg", gradient(3)), CV_8UC3, 1},
        {"jpeg cmyk", cmykJpeg(), CV_8UC3, 1},
        {"tiff grey", opencvEncode(".tiff", pattern(CV_8UC1)), CV_8UC1, 0},
        {"tiff colour", opencvEncode(".tiff", pattern(CV_8UC3)), CV_8UC3, 0},
        {"tiff alpha", opencvEncode(".tiff", pattern(CV_8UC4)), CV_8UC4, 0},
        {"tiff 16-bit colour", opencvEncode(".tiff", pattern(CV_16UC3)), CV_16UC3, 0},
        {"bmp grey", opencvEncode(".bmp", pattern(CV_8UC1)), CV_8UC1, 0},
        {"bmp colour", opencvEncode(".bmp", pattern(CV_8UC3)), CV_8UC3, 0},
        {"bmp 32-bit", opencvEncode(".bmp", pattern(CV_8UC4)), -1, 0},
        {"bmp run-length 8", runLengthBmp(false), CV_8UC3, 0},
        {"bmp run-length 4", runLengthBmp(true), CV_8UC3, 0},
        {"webp colour", opencvEncode(".webp", pattern(CV_8UC3), {cv::IMWRITE_WEBP_QUALITY, 101}), CV_8UC3, 0},
        {"webp alpha", opencvEncode(".webp", pattern(CV_8UC4), {cv::IMWRITE_WEBP_QUALITY, 101}), CV_8UC4, 0},
    };
}

}  // namespace

TEST(ImageCodecTest, ReadsEveryLayoutAsOpenCvDoes)
{
    for (const DecodeCase& c : decodeCases()) {
        // IMREAD_UNCHANGED keeps alpha and 16-bit depth; the default would turn each picture into
        // 8-bit colour and hide differences in type.
        const cv::Mat theirs = cv::imdecode(c.bytes, cv::IMREAD_UNCHANGED);
        const cv::Mat ours = codec::decode(c.bytes.data(), c.bytes.size());
        ASSERT_FALSE(theirs.empty()) << c.name;
        ASSERT_FALSE(ours.empty()) << c.name;
        if (c.type >= 0) {
            EXPECT_EQ(theirs.type(), c.type) << c.name;
        }
        ASSERT_EQ(ours.type(), theirs.type()) << c.name;
        ASSERT_EQ(ours.size(), theirs.size()) << c.name;
        EXPECT_LE(largestDifference(ours, theirs), c.tolerance) << c.name;
    }
}

TEST(ImageCodecTest, DamagedShortAndUnknownInputReadsAsNothing)
{
    for (const DecodeCase& c : decodeCases()) {
        // The cuts leave nothing, part of a signature or header, half the file, and all but the
        // end. In a PNG the last 14 bytes are the 12 of IEND and two of the checksum before it. If
        // an encode had failed and left no bytes, the subtraction would wrap round, and the min
        // below brings it back to 0.
        for (const size_t kept : {size_t(0), size_t(1), size_t(9), c.bytes.size() / 2, c.bytes.size() - 14}) {
            const cv::Mat cut = codec::decode(c.bytes.data(), std::min(kept, c.bytes.size()));
            EXPECT_TRUE(cut.empty()) << c.name << " cut to " << kept;
        }
    }
    const std::string text = "no picture at all, just words";
    EXPECT_TRUE(codec::decode(reinterpret_cast<const uint8_t*>(text.data()), text.size()).empty());
    EXPECT_TRUE(codec::decode(nullptr, 10).empty());
    std::vector<uint8_t> png = opencvEncode(".png", pattern(CV_8UC3));
    png[40] ^= 0xff;  // inside the compressed samples: the checksum no longer holds
    EXPECT_TRUE(codec::decode(png.data(), png.size()).empty());
}

TEST(ImageCodecTest, PicturesTooLargeAreRefusedFromTheirHeader)
{
    // 50,000 x 50,000 colour: 7.5 GB of samples.
    const std::vector<uint8_t> png = handMadePng(50000, 50000, 2, 8, {});
    EXPECT_TRUE(codec::decode(png.data(), png.size()).empty());
    std::vector<uint8_t> bmp = opencvEncode(".bmp", pattern(CV_8UC3));
    const int32_t side = 60000;
    // Width and height lie at 18 and 22: after the 14-byte file header and the 4-byte size of the
    // info header. The claim becomes 60000 x 60000 x 3, or 10.8 GB, over a file of a few pixels.
    std::memcpy(bmp.data() + 18, &side, 4);
    std::memcpy(bmp.data() + 22, &side, 4);
    EXPECT_TRUE(codec::decode(bmp.data(), bmp.size()).empty());
    // A negative BMP height means rows stored top down, and the reader needs its absolute value.
    // That of INT32_MIN does not fit in 32 bits.
    const int32_t most = INT32_MIN;  // a height that cannot be turned round
    std::memcpy(bmp.data() + 22, &most, 4);
    EXPECT_TRUE(codec::decode(bmp.data(), bmp.size()).empty());
}

TEST(ImageCodecTest, WrittenFilesReadBackAsTheyWere)
{
    struct Case {
        codec::Format format;
        int type;
    };
    // Each pair must survive without loss, WebP and JPEG 2000 included, with the default options.
    // JPEG is left out, as it changes samples.
    const Case cases[] = {
        {codec::Format::Png, CV_8UC1},       {codec::Format::Png, CV_8UC3},       {codec::Format::Png, CV_8UC4},
        {codec::Format::Png, CV_16UC1},      {codec::Format::Png, CV_16UC4},      {codec::Format::Tiff, CV_8UC1},
        {codec::Format::Tiff, CV_8UC3},      {codec::Format::Tiff, CV_16UC3},     {codec::Format::Bmp, CV_8UC1},
        {codec::Format::Bmp, CV_8UC3},       {codec::Format::Webp, CV_8UC3},      {codec::Format::Webp, CV_8UC4},
        {codec::Format::Jpeg2000, CV_8UC1},  {codec::Format::Jpeg2000, CV_8UC3},
    };
    for (const Case& c : cases) {
        const cv::Mat picture = pattern(c.type);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(codec::encode(picture, c.format, bytes)) << int(c.format) << " " << c.type;
        const cv::Mat theirs = cv::imdecode(bytes, cv::IMREAD_UNCHANGED);
        ASSERT_EQ(theirs.type(), picture.type()) << int(c.format) << " " << c.type;
        EXPECT_EQ(largestDifference(theirs, picture), 0) << int(c.format) << " " << c.type;
        // JPEG 2000 is checked through OpenCV's reader alone.
        if (c.format != codec::Format::Jpeg2000) {
            const cv::Mat ours = codec::decode(bytes.data(), bytes.size());
            ASSERT_EQ(ours.type(), picture.type()) << int(c.format) << " " << c.type;
            EXPECT_EQ(largestDifference(ours, picture), 0) << int(c.format) << " " << c.type;
        }
    }
    // A grey picture is written as colour by WebP; a greyscale JPEG stays grey, colour with alpha
    // loses the alpha.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(codec::encode(pattern(CV_8UC1), codec::Format::Webp, bytes));
    EXPECT_EQ(cv::imdecode(bytes, cv::IMREAD_UNCHANGED).type(), CV_8UC3);
    ASSERT_TRUE(codec::encode(gradient(4), codec::Format::Jpeg, bytes));
    EXPECT_EQ(cv::imdecode(bytes, cv::IMREAD_UNCHANGED).type(), CV_8UC3);
}

TEST(ImageCodecTest, JpegFollowsItsQualityAndPngItsCompression)
{
    for (const int channels : {1, 3}) {
        const cv::Mat picture = gradient(channels);
        std::vector<uint8_t> fine, coarse;
        codec::EncodeOptions options;
        // The first encode uses the default quality, so the size comparison also requires that
        // default to give a larger file than 20 does.
        ASSERT_TRUE(codec::encode(picture, codec::Format::Jpeg, fine, options));
        options.jpegQuality = 20;
        ASSERT_TRUE(codec::encode(picture, codec::Format::Jpeg, coarse, options));
        EXPECT_LT(coarse.size(), fine.size()) << channels;
        const cv::Mat back = cv::imdecode(fine, cv::IMREAD_UNCHANGED);
        ASSERT_EQ(back.type(), picture.type());
        // The mean error per sample: the sum of absolute differences over 24 * 32 * channels, so
        // for colour a sum below 4608 passes.
        EXPECT_LT(cv::norm(back, picture, cv::NORM_L1) / double(picture.total() * size_t(channels)), 2.0) << channels;
        EXPECT_LE(largestDifference(codec::decode(fine.data(), fine.size()), back), 1) << channels;
    }
    cv::Mat flat(200, 200, CV_8UC3, cv::Scalar(10, 200, 30));
    // The rectangle shares the picture's memory, so the noise lands in its top 20 rows. That is
    // 12,000 of 120,000 bytes which hardly compress, while the rest shrinks to almost nothing.
    cv::randu(flat(cv::Rect(0, 0, 200, 20)), 0, 256);
    std::vector<uint8_t> stored, packed;
    codec::EncodeOptions options;
    options.pngCompression = 0;
    ASSERT_TRUE(codec::encode(flat, codec::Format::Png, stored, options));
    options.pngCompression = 9;
    ASSERT_TRUE(codec::encode(flat, codec::Format::Png, packed, options));
    // Uncompressed, the file must exceed the 120,000 sample bytes, since filter bytes and chunk
    // headers come on top.
    EXPECT_GT(stored.size(), flat.total() * 3);
    EXPECT_LT(packed.size(), stored.size() / 4);
    EXPECT_EQ(largestDifference(cv::imdecode(packed, cv::IMREAD_UNCHANGED), flat), 0);
}

TEST(ImageCodecTest, PicturesNoFormatHoldsAreRefused)
{
    // Starts filled, so that the check after the first refusal shows the output was emptied and
    // not just left alone.
    std::vector<uint8_t> bytes = {1, 2, 3};
    EXPECT_FALSE(codec::encode(cv::Mat(), codec::Format::Png, bytes));
    EXPECT_TRUE(bytes.empty());
    // Refused in turn: two channels, floating-point samples, and 16-bit samples in the two formats
    // limited to 8 bits here.
    EXPECT_FALSE(codec::encode(cv::Mat(4, 4, CV_8UC2), codec::Format::Png, bytes));
    EXPECT_FALSE(codec::encode(cv::Mat(4, 4, CV_32FC1), codec::Format::Tiff, bytes));
    EXPECT_FALSE(codec::encode(cv::Mat(4, 4, CV_16UC3), codec::Format::Jpeg, bytes));
    EXPECT_FALSE(codec::encode(cv::Mat(4, 4, CV_16UC3), codec::Format::Bmp, bytes));
}

TEST(ImageCodecTest, FilesAreNamedByTheirExtension)
{
    // Covers an extension in capitals, a dot that belongs to a folder and not to the file, and
    // names with no known extension, which give no format.
    const struct {
        const char* path;
        std::optional<codec::Format> format;
    } cases[] = {
        {"a/page.png", codec::Format::Png},  {"page.JPG", codec::Format::Jpeg},  {"p.jpeg", codec::Format::Jpeg},
        {"p.tif", codec::Format::Tiff},      {"p.tiff", codec::Format::Tiff},    {"p.bmp", codec::Format::Bmp},
        {"p.webp", codec::Format::Webp},     {"p.jp2", codec::Format::Jpeg2000}, {"p.unknown", std::nullopt},
        {"dir.png/page", std::nullopt},      {"page", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(codec::formatOfPath(c.path), c.format) << c.path;

    orlo::test::FixtureFolder folder;
    const cv::Mat picture = pattern(CV_8UC3);
    // Only sizes are compared, because JPEG does not keep the samples. The format comes from the
    // path alone.
    for (const char* name : {"out.png", "out.jpg", "out.tiff", "out.bmp", "out.webp"}) {
        const std::string path = folder.file(name).string();
        ASSERT_TRUE(codec::write(path, picture)) << name;
        const cv::Mat back = codec::read(path);
        ASSERT_EQ(back.size(), picture.size()) << name;
        EXPECT_EQ(cv::imread(path, cv::IMREAD_UNCHANGED).size(), picture.size()) << name;
    }
    // An unknown extension must fail without leaving an empty file behind, and a missing folder is
    // an error, not something to create.
    EXPECT_FALSE(codec::write(folder.file("out.unknown").string(), picture));
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.unknown")));
    EXPECT_FALSE(codec::write(folder.file("missing/out.png").string(), picture));
    EXPECT_TRUE(codec::read(folder.file("none.png").string()).empty());
}
