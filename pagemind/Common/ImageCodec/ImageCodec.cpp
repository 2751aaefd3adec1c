// The codec libraries report failures by long jumps: every function that arms one (setjmp) holds
// only plain values, and the matrices and buffers it fills are made by its caller.

#include "Common/ImageCodec/ImageCodec.h"

#include <jerror.h>
#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>
#include <tiffio.h>
#include <webp/decode.h>
#include <webp/encode.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Pagemind::ImageCodec {

namespace {

// Whether a picture of these dimensions fits the matrices and the size limit.
bool fits(uint64_t width, uint64_t height, uint64_t channels, uint64_t sampleBytes)
{
    // Both sides are held to INT_MAX because cv::Mat counts rows and columns in int. That also
    // keeps width * height below 2^62, so the 64-bit product in the next test cannot wrap.
    if (width == 0 || height == 0 || width > uint64_t(INT_MAX) || height > uint64_t(INT_MAX))
        return false;
    // Testing the pixel count by itself first means the full product below starts from a number
    // already bounded by the limit.
    if (width * height > kMaxPictureBytes)
        return false;
    return width * height * channels * sampleBytes <= kMaxPictureBytes;
}

// The length test comes first so that memcmp does not run past a short input. The size is passed
// in because some signatures hold a zero byte ("II*\0"), where strlen would stop early.
bool startsWith(const uint8_t* bytes, size_t length, const char* magic, size_t size)
{
    return length >= size && std::memcmp(bytes, magic, size) == 0;
}

// Swaps the first and third sample of every pixel of a row: RGB(A) to BGR(A) and back.
template <typename Sample> void swapRedBlue(Sample* row, int width, int channels)
{
    // A grey row has no third sample; swapping there would exchange neighbouring pixels and run
    // past the end of the row.
    if (channels < 3)
        return;
    for (int x = 0; x < width; ++x)
        std::swap(row[x * channels], row[x * channels + 2]);
}

// ---- PNG -------------------------------------------------------------------------------------

struct PngSource {
    const uint8_t* bytes;
    size_t length;
    // Offset of the next unread byte. It stays at or below length, because pngRead refuses an
    // oversized request before advancing.
    size_t at;
};

// libpng expects exactly count bytes from this callback and has no notion of a short read, so too
// little data has to end in png_error.
void pngRead(png_structp png, png_bytep out, size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Subtracting cannot underflow, since at is at most length, whereas at + count might overflow.
    // png_error does not return: it reaches pngFail, which jumps to the setjmp armed last.
    if (count > source->length - source->at)
        png_error(png, "cut short");
    std::memcpy(out, source->bytes + source->at, count);
    source->at += count;
}

void pngWrite(png_structp png, png_bytep data, size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    // The flag carries the failure out of the handler, so the long jump inside png_error starts
    // after the caught exception has been destroyed.
    bool full = false;
    try {
        out->insert(out->end(), data, data + count);
    } catch (const std::bad_alloc&) {
        full = true;
    }
    if (full)
        png_error(png, "out of memory");
}

// pngWrite appends straight to the vector, so there is nothing to flush. A function is still
// passed because libpng would otherwise fall back to its own flush, which expects a FILE pointer.
void pngFlush(png_structp) {}

// An error handler must not return to libpng. The jump makes setjmp return 1 in pngHeader, pngRows
// or pngEncode, whichever is running; each arms the buffer anew, because a buffer armed by a
// function that has returned is no longer valid.
[[noreturn]] void pngFail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Warnings are dropped here; libpng's default would print them to stderr.
void pngQuiet(png_structp, png_const_charp) {}

// Filled by pngHeader and used by decodePng to size the matrix before any row is read.
struct PngShape {
    png_uint_32 width = 0, height = 0;
    int channels = 0;
    bool deep = false;
};

// Reads the header and sets the transformations that give OpenCV's layout: grey stays grey,
// grey with alpha and colour become B G R (A), a transparent colour or palette entry gives alpha.
bool pngHeader(png_structp png, png_infop info, PngShape& shape)
{
    // Returns 0 when armed and 1 after a jump from pngFail. Each libpng call below may end up
    // here.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    int depth = 0, color = 0;
    png_get_IHDR(png, info, &shape.width, &shape.height, &depth, &color, nullptr, nullptr, nullptr);
    png_bytep trans = nullptr;
    int transparent = 0;
    png_color_16p transColor = nullptr;
    switch (color) {
    case PNG_COLOR_TYPE_RGB:
    case PNG_COLOR_TYPE_PALETTE:
        // The count stays 0 without a tRNS chunk. For RGB, libpng reports the one transparent
        // colour as a count of 1, so both colour types gain a fourth channel by the same test.
        png_get_tRNS(png, info, &trans, &transparent, &transColor);
        shape.channels = transparent > 0 ? 4 : 3;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
    case PNG_COLOR_TYPE_RGB_ALPHA:
        shape.channels = 4;
        break;
    default:
        // Plain grey stays at one channel even when the file names a transparent grey value.
        shape.channels = 1;
    }
    shape.deep = depth == 16;
    if (!fits(shape.width, shape.height, unsigned(shape.channels), shape.deep ? 2 : 1))
        return false;
    // PNG stores 16-bit samples high byte first; the swap gives the low-byte-first order that
    // uint16_t has on little-endian machines.
    if (shape.deep)
        png_set_swap(png);
    if (shape.channels < 4)
        png_set_strip_alpha(png);
    else
        png_set_tRNS_to_alpha(png);
    if (color == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    // The colour bit is clear for grey types. Small samples are scaled to the full range, so a
    // 1-bit sample of 1 becomes 255.
    if ((color & PNG_COLOR_MASK_COLOR) == 0 && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (color & PNG_COLOR_MASK_COLOR)
        png_set_bgr(png);
    else if (shape.channels > 1)
        png_set_gray_to_rgb(png);
    // Has to precede png_read_update_info. It lets png_read_image run all passes of an interlaced
    // file over the same rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // decodePng allocates from shape alone, so the row libpng is about to write must have exactly
    // that size. For 100 pixels with 4 channels of 16 bits that is 100 * 4 * 2 = 800 bytes; any
    // difference fails the decode before a row is written.
    return png_get_rowbytes(png, info) == size_t(shape.width) * unsigned(shape.channels) * (shape.deep ? 2 : 1);
}

bool pngRows(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    // Reads on to the closing chunk, so a file that breaks off after its pixels fails as well.
    png_read_end(png, nullptr);
    (void)info;
    return true;
}

// One pointer a row lets libpng work with matrices whose rows are not contiguous. The pointers are
// good as long as the matrix keeps its buffer. The const_cast is needed for libpng's parameter
// type; the encoder only reads through them.
std::vector<png_bytep> rowPointers(const cv::Mat& picture)
{
    std::vector<png_bytep> rows(size_t(picture.rows));
    for (int y = 0; y < picture.rows; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(picture.ptr<uint8_t>(y));
    return rows;
}

cv::Mat decodePng(const uint8_t* bytes, size_t length)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    cv::Mat picture;
    if (info) {
        PngSource source{bytes, length, 0};
        png_set_read_fn(png, &source, pngRead);
        PngShape shape;
        if (pngHeader(png, info, shape)) {
            // The matrix and its row pointers are made between the two armed functions, so no long
            // jump passes over their construction.
            picture.create(int(shape.height), int(shape.width), CV_MAKETYPE(shape.deep ? CV_16U : CV_8U, shape.channels));
            std::vector<png_bytep> rows = rowPointers(picture);
            // On failure some rows may already be filled; releasing the matrix makes the caller
            // see an empty picture and not a half-decoded one.
            if (!pngRows(png, info, rows.data()))
                picture.release();
        }
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    return picture;
}

// Size, filter and compression are settled before png_write_info writes the header; the sample
// transformations follow it and act on the rows. The caller owns rows and out, so both survive a
// jump.
bool pngEncode(png_structp png, png_infop info, const cv::Mat& picture, png_bytepp rows, int level,
               std::vector<uint8_t>* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, pngWrite, pngFlush);
    const int channels = picture.channels();
    // encode admits 1, 3 or 4 channels, so whatever is neither 1 nor 3 has alpha.
    const int color = channels == 1 ? PNG_COLOR_TYPE_GRAY : channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(png, info, png_uint_32(picture.cols), png_uint_32(picture.rows), picture.depth() == CV_16U ? 16 : 8,
                 color, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // A level from 0 up is passed to zlib, capped at 9. A negative level asks for speed: the Sub
    // filter for every row, where libpng would otherwise choose, and zlib's fastest level.
    if (level >= 0) {
        png_set_compression_level(png, std::min(level, 9));
    } else {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
        png_set_compression_level(png, Z_BEST_SPEED);
    }
    // Applies to both branches: zlib then looks for runs of one repeated byte and skips the search
    // for longer matches, which is quick and suits filtered rows with flat areas.
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    // The reverse of the decoder's step: samples go from little-endian memory to PNG's
    // high-byte-first order.
    if (picture.depth() == CV_16U)
        png_set_swap(png);
    if (channels > 1)
        png_set_bgr(png);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

bool encodePng(const cv::Mat& picture, int level, std::vector<uint8_t>& out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngQuiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info) {
        std::vector<png_bytep> rows = rowPointers(picture);
        // After a failure out may hold the beginning of a file; encode empties it.
        written = pngEncode(png, info, picture, rows.data(), level, &out);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return written;
}

// ---- JPEG ------------------------------------------------------------------------------------

struct JpegErrors {
    // Must stay the first member: libjpeg hands back a pointer to the manager, and the callbacks
    // cast it to JpegErrors, which works because both share one address.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    // Set by jpegMessage while rows are read, and looked at by jpegRows once decoding is over.
    bool cutShort;
};

// libjpeg's own error_exit ends the process, so it is replaced by a jump to jpegHeader, jpegRows
// or jpegEncode, whichever armed the buffer last.
[[noreturn]] void jpegFail(j_common_ptr common)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->jump, 1);
}

// libjpeg fills a stream that ends early with grey and only warns; such a file is damaged.
void jpegMessage(j_common_ptr common, int level)
{
    // libjpeg passes level -1 for warnings and 0 or more for trace messages. Nothing is printed in
    // either case, and other warnings do not fail the decode.
    if (level < 0 && common->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegErrors*>(common->err)->cutShort = true;
}

JpegErrors* jpegErrors(JpegErrors& errors)
{
    // Fills the whole table of handlers, so the two replacements have to come after it.
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFail;
    errors.manager.emit_message = jpegMessage;
    errors.cutShort = false;
    return &errors;
}

// Four components are Adobe's CMYK (or YCCK, which libjpeg turns into CMYK); they are turned into
// B G R as OpenCV does, the rest come as grey or B G R.
bool jpegHeader(jpeg_decompress_struct* jpeg, JpegErrors* errors, const uint8_t* bytes, size_t length)
{
    if (setjmp(errors->jump))
        return false;
    // libjpeg reads from these bytes without copying them, so they must stay in place until
    // decoding ends.
    jpeg_mem_src(jpeg, bytes, static_cast<unsigned long>(length));
    if (jpeg_read_header(jpeg, TRUE) != JPEG_HEADER_OK)
        return false;
    // The output colour space can be chosen only between reading the header and starting to
    // decompress. libjpeg does not convert CMYK to RGB itself, so that case is left to cmykToBgr.
    if (jpeg->num_components == 4)
        jpeg->out_color_space = JCS_CMYK;
    else
        jpeg->out_color_space = jpeg->num_components > 1 ? JCS_EXT_BGR : JCS_GRAYSCALE;
    jpeg_start_decompress(jpeg);
    // Counted with four channels whatever the file has, which covers the widest row handled here.
    // The output size is final once decompression has started.
    return fits(jpeg->output_width, jpeg->output_height, 4, 1);
}

// The samples are taken as inverted, 255 meaning no ink, so each colour is roughly sample * k /
// 255. With k = 200, a sample of 255 gives 200 - 0 = 200, and a sample of 0 gives 200 - (51000 >>
// 8) = 200 - 199 = 1. The result lies between 0 and k, so the cast cannot wrap.
void cmykToBgr(const uint8_t* cmyk, uint8_t* bgr, int width)
{
    for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const int k = cmyk[3];
        bgr[2] = uint8_t(k - ((255 - cmyk[0]) * k >> 8));
        bgr[1] = uint8_t(k - ((255 - cmyk[1]) * k >> 8));
        bgr[0] = uint8_t(k - ((255 - cmyk[2]) * k >> 8));
    }
}

// A null cmykRow means that libjpeg writes straight into the matrix. Otherwise each row goes
// through that buffer, because four bytes a pixel would overrun a row of three.
bool jpegRows(jpeg_decompress_struct* jpeg, JpegErrors* errors, cv::Mat* picture, uint8_t* cmykRow)
{
    if (setjmp(errors->jump))
        return false;
    // jpeg_read_scanlines advances output_scanline itself, which is what ends this loop.
    while (jpeg->output_scanline < jpeg->output_height) {
        uint8_t* row = picture->ptr<uint8_t>(int(jpeg->output_scanline));
        JSAMPROW target = cmykRow ? cmykRow : row;
        if (jpeg_read_scanlines(jpeg, &target, 1) != 1)
            return false;
        if (cmykRow)
            cmykToBgr(cmykRow, row, picture->cols);
    }
    jpeg_finish_decompress(jpeg);
    // Read last, since the early-end warning may be raised at any point while rows are decoded.
    return !errors->cutShort;
}

cv::Mat decodeJpeg(const uint8_t* bytes, size_t length)
{
    jpeg_decompress_struct jpeg;
    JpegErrors errors;
    // The error manager must be in place before jpeg_create_decompress, which keeps this pointer
    // and may already use it.
    jpeg.err = &jpegErrors(errors)->manager;
    jpeg_create_decompress(&jpeg);
    cv::Mat picture;
    if (jpegHeader(&jpeg, &errors, bytes, length)) {
        const bool cmyk = jpeg.out_color_space == JCS_CMYK;
        picture.create(int(jpeg.output_height), int(jpeg.output_width), jpeg.out_color_components == 1 ? CV_8UC1 : CV_8UC3);
        // Stays empty unless the file is CMYK; made here so that its destructor is not skipped by
        // a jump out of jpegRows.
        std::vector<uint8_t> cmykRow(cmyk ? size_t(jpeg.output_width) * 4 : 0);
        if (!jpegRows(&jpeg, &errors, &picture, cmyk ? cmykRow.data() : nullptr))
            picture.release();
    }
    jpeg_destroy_decompress(&jpeg);
    return picture;
}

bool jpegEncode(jpeg_compress_struct* jpeg, JpegErrors* errors, const cv::Mat& picture, int quality,
                unsigned char** buffer, unsigned long* size)
{
    if (setjmp(errors->jump))
        return false;
    // With a null buffer and size 0, libjpeg allocates the output with malloc and enlarges it as
    // needed. Both values live in encodeJpeg, which frees the buffer after success and failure
    // alike.
    jpeg_mem_dest(jpeg, buffer, size);
    jpeg->image_width = JDIMENSION(picture.cols);
    jpeg->image_height = JDIMENSION(picture.rows);
    jpeg->input_components = picture.channels();
    // JPEG has no alpha: the BGRX layout makes libjpeg pass over the fourth byte.
    jpeg->in_color_space = picture.channels() == 1 ? JCS_GRAYSCALE : picture.channels() == 3 ? JCS_EXT_BGR : JCS_EXT_BGRX;
    // Picks the file's colour space from in_color_space, so that field must be set first; it also
    // resets the quality, so jpeg_set_quality has to follow.
    jpeg_set_defaults(jpeg);
    jpeg_set_quality(jpeg, std::clamp(quality, 0, 100), TRUE);
    jpeg_start_compress(jpeg, TRUE);
    while (jpeg->next_scanline < jpeg->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.ptr<uint8_t>(int(jpeg->next_scanline)));
        jpeg_write_scanlines(jpeg, &row, 1);
    }
    jpeg_finish_compress(jpeg);
    return true;
}

bool encodeJpeg(const cv::Mat& picture, int quality, std::vector<uint8_t>& out)
{
    if (picture.depth() != CV_8U)
        return false;
    jpeg_compress_struct jpeg;
    JpegErrors errors;
    jpeg.err = &jpegErrors(errors)->manager;
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool written = jpegEncode(&jpeg, &errors, picture, quality, &buffer, &size);
    jpeg_destroy_compress(&jpeg);
    // The buffer and size are final only after jpeg_finish_compress, so they are copied only on
    // success.
    if (written)
        out.assign(buffer, buffer + size);
    std::free(buffer);
    return written;
}

// ---- TIFF ------------------------------------------------------------------------------------

// A TIFF file in memory: read from borrowed bytes, or written into a growing buffer.
struct TiffMemory {
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    // Set for writing, null for reading; it decides which storage data() and size() refer to.
    std::vector<uint8_t>* sink = nullptr;
    // File position. A seek may put it past the end: a read there returns 0 bytes, and a write
    // enlarges the buffer.
    uint64_t at = 0;

    // Asked for anew at each use, because a resize in tiffWrite can move the vector's storage.
    const uint8_t* data() const { return sink ? sink->data() : bytes; }
    uint64_t size() const { return sink ? sink->size() : length; }
};

tmsize_t tiffRead(thandle_t handle, void* out, tmsize_t count)
{
    auto* file = static_cast<TiffMemory*>(handle);
    if (count < 0 || file->at >= file->size())
        return 0;
    // Near the end the request is cut to what is left: with 10 bytes remaining, a read of 64
    // returns 10, and libtiff sees the shortfall from the count.
    const uint64_t n = std::min<uint64_t>(uint64_t(count), file->size() - file->at);
    std::memcpy(out, file->data() + file->at, size_t(n));
    file->at += n;
    return tmsize_t(n);
}

tmsize_t tiffWrite(thandle_t handle, void* data, tmsize_t count)
{
    auto* file = static_cast<TiffMemory*>(handle);
    // Writing fails on a read-only file. The cap of twice the picture limit leaves room for tags
    // and for rows that LZW makes longer.
    if (!file->sink || count < 0 || file->at + uint64_t(count) > kMaxPictureBytes * 2)
        return -1;
    try {
        // The buffer grows only when the write ends past it. When libtiff goes back to fill in an
        // offset, the bytes are overwritten and the size stays; a gap left by a seek is filled
        // with zeros.
        if (file->at + uint64_t(count) > file->sink->size())
            file->sink->resize(size_t(file->at + uint64_t(count)));
    } catch (const std::bad_alloc&) {
        // The exception is turned into an error code here, as it must not travel through libtiff's
        // C functions.
        return -1;
    }
    std::memcpy(file->sink->data() + file->at, data, size_t(count));
    file->at += uint64_t(count);
    return count;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<TiffMemory*>(handle);
    const int64_t base = whence == SEEK_CUR ? int64_t(file->at) : whence == SEEK_END ? int64_t(file->size()) : 0;
    // toff_t is unsigned, so a step back arrives as a huge number and the cast makes it negative
    // again: 2^64 - 8 becomes -8, and from position 100 the target is 92.
    const int64_t target = base + int64_t(offset);
    if (target < 0)
        return toff_t(-1);
    file->at = uint64_t(target);
    return file->at;
}

// Nothing to close: the storage belongs to the callers of decodeTiff and encodeTiff.
int tiffClose(thandle_t)
{
    return 0;
}

toff_t tiffSize(thandle_t handle)
{
    return static_cast<TiffMemory*>(handle)->size();
}

int tiffMap(thandle_t, void**, toff_t*)
{
    // Zero tells libtiff that the file cannot be mapped, so it goes through tiffRead.
    return 0;
}

void tiffUnmap(thandle_t, void*, toff_t) {}

int tiffQuiet(TIFF*, void*, const char*, const char*, va_list)
{
    // A non-zero result marks the message as handled, which keeps libtiff from passing it on to
    // its global handlers.
    return 1;
}

// The TIFF keeps a pointer to file, so file must outlive TIFFClose. The handlers belong to this
// one handle and leave the process-wide ones alone; libtiff copies them while opening, so the
// options can be freed at once.
TIFF* openTiff(TiffMemory& file, const char* mode)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffQuiet, nullptr);
    TIFF* tiff = TIFFClientOpenExt("memory", mode, &file, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize, tiffMap,
                                   tiffUnmap, options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

// Up to 8 bits a sample through libtiff's RGBA reader, which knows every photometric and
// compression (alpha comes premultiplied, as OpenCV reads it); 16 bits a sample row by row.
cv::Mat readTiff(TIFF* tiff)
{
    uint32_t width = 0, height = 0;
    uint16_t bits = 1, samples = 1, planar = PLANARCONFIG_CONTIG, format = SAMPLEFORMAT_UINT;
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    // A missing width or height tag leaves 0, which fits refuses. Counting four channels of two
    // bytes covers both reading paths below.
    if (format != SAMPLEFORMAT_UINT || !fits(width, height, 4, 2))
        return {};
    if (bits <= 8) {
        // libtiff requires room for 1024 characters here; the text itself is not used.
        char message[1024];
        if (!TIFFRGBAImageOK(tiff, message))
            return {};
        std::vector<uint32_t> raster(size_t(width) * height);
        // The top-left orientation puts the first picture row first in the raster, which libtiff
        // otherwise fills from the bottom. The last argument stops at the first error, so a
        // damaged strip fails the read.
        if (!TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 1))
            return {};
        // Grey gives one channel even if the file carries alpha; RGB with a fourth sample gives
        // four; palette, YCbCr, CMYK and the like give three.
        const int channels = grey ? 1 : photometric == PHOTOMETRIC_RGB && samples >= 4 ? 4 : 3;
        cv::Mat picture(int(height), int(width), CV_8UC(channels));
        for (int y = 0; y < picture.rows; ++y) {
            const uint32_t* in = raster.data() + size_t(y) * width;
            uint8_t* out = picture.ptr<uint8_t>(y);
            for (int x = 0; x < picture.cols; ++x, out += channels) {
                const uint32_t pixel = in[x];
                // For grey the reader sets red, green and blue alike, so one of them is enough.
                out[0] = uint8_t(channels == 1 ? TIFFGetR(pixel) : TIFFGetB(pixel));
                if (channels > 1)
                    out[1] = uint8_t(TIFFGetG(pixel)), out[2] = uint8_t(TIFFGetR(pixel));
                if (channels > 3)
                    out[3] = uint8_t(TIFFGetA(pixel));
            }
        }
        return picture;
    }
    // White-is-zero grey is refused at 16 bits because the samples are copied as they are, without
    // inversion; the RGBA reader above takes care of it for smaller samples.
    const bool layout = grey ? samples == 1 && photometric == PHOTOMETRIC_MINISBLACK
                             : photometric == PHOTOMETRIC_RGB && (samples == 3 || samples == 4);
    if (bits != 16 || planar != PLANARCONFIG_CONTIG || !layout)
        return {};
    cv::Mat picture(int(height), int(width), CV_16UC(samples));
    // TIFFReadScanline writes a whole scanline into the row, so its size has to equal the row's:
    // 100 pixels of 3 samples make 600 bytes.
    if (TIFFScanlineSize64(tiff) != uint64_t(width) * samples * 2)
        return {};
    for (int y = 0; y < picture.rows; ++y) {
        auto* row = picture.ptr<uint16_t>(y);
        if (TIFFReadScanline(tiff, row, uint32_t(y), 0) < 0)
            return {};
        // libtiff has already brought the samples into the machine's byte order; only the colour
        // order is left, and swapRedBlue does nothing for grey.
        swapRedBlue(row, picture.cols, samples);
    }
    return picture;
}

cv::Mat decodeTiff(const uint8_t* bytes, size_t length)
{
    TiffMemory file;
    file.bytes = bytes;
    file.length = length;
    // The "m" turns memory mapping off, in line with tiffMap.
    TIFF* tiff = openTiff(file, "rm");
    if (!tiff)
        return {};
    cv::Mat picture;
    try {
        picture = readTiff(tiff);
    } catch (const std::bad_alloc&) {
        picture.release();
    }
    TIFFClose(tiff);
    return picture;
}

bool writeTiff(TIFF* tiff, const cv::Mat& picture)
{
    const int channels = picture.channels();
    const int bits = picture.depth() == CV_16U ? 16 : 8;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(picture.cols));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(picture.rows));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(channels));
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_UINT));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(channels == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    // The predictor tag belongs to the LZW codec and is known to libtiff only after the
    // compression has been set, so these two lines must keep their order.
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, uint16_t(PREDICTOR_HORIZONTAL));
    if (channels == 4) {
        // Declares that the colours are not multiplied by alpha; they are written just as the
        // matrix holds them.
        const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
    }
    // libtiff derives its strip size from the length of a row, so the size, sample and layout tags
    // must be set before.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    const size_t rowBytes = size_t(picture.cols) * size_t(channels) * size_t(bits / 8);
    // Each row is copied because the colour swap, and libtiff's predictor as well, change the
    // buffer in place, while picture belongs to the caller.
    std::vector<uint8_t> row(rowBytes);
    for (int y = 0; y < picture.rows; ++y) {
        std::memcpy(row.data(), picture.ptr<uint8_t>(y), rowBytes);
        if (bits == 16)
            swapRedBlue(reinterpret_cast<uint16_t*>(row.data()), picture.cols, channels);
        else
            swapRedBlue(row.data(), picture.cols, channels);
        if (TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0) < 0)
            return false;
    }
    // Writes out the last strip and the directory now, so that a failure is noticed; TIFFClose
    // returns nothing.
    return TIFFFlush(tiff) == 1;
}

bool encodeTiff(const cv::Mat& picture, std::vector<uint8_t>& out)
{
    TiffMemory file;
    file.sink = &out;
    TIFF* tiff = openTiff(file, "w");
    if (!tiff)
        return false;
    // The callbacks append to out from position 0, so it has to be empty on entry; encode clears
    // it.
    const bool written = writeTiff(tiff, picture);
    TIFFClose(tiff);
    return written;
}

// ---- BMP -------------------------------------------------------------------------------------

uint32_t le16(const uint8_t* p)
{
    // Putting the bytes together by hand works for any alignment and byte order: 34 12 gives
    // 0x1234.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t le32(const uint8_t* p)
{
    return le16(p) | le16(p + 2) << 16;
}

// One colour of a bit-field pixel, its top bits placed at the top of a byte.
struct BitField {
    uint32_t mask = 0;
    int shift = 0, bits = 0;

    // Finds the lowest set bit and the length of the run above it: 0x7C00 gives shift 10 and bits
    // 5. A zero mask returns at once, as the first loop would find no bit to stop at.
    explicit BitField(uint32_t m = 0) : mask(m)
    {
        if (!mask)
            return;
        while (!((mask >> shift) & 1))
            ++shift;
        // The test against 32 comes first because shifting a 32-bit value by 32 is undefined; a
        // mask that reaches the top bit ends here.
        while (shift + bits < 32 && ((mask >> (shift + bits)) & 1))
            ++bits;
    }
    uint8_t operator()(uint32_t pixel) const
    {
        if (!bits)
            return 0;
        const uint32_t value = (pixel & mask) >> shift;
        // A 5-bit 31 becomes 31 << 3 = 248, and a 10-bit 1023 becomes 1023 >> 2 = 255. The low
        // bits of short fields stay zero, so full intensity in 5 bits is 248.
        return uint8_t(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
    }
};

// Run-length coded palette indices (8 or 4 bits) expanded to one byte a pixel, bottom row first;
// pixels a line end or a jump passes over keep index 0. False when the end mark is missing.
bool expandRuns(const uint8_t* p, const uint8_t* end, bool four, int64_t width, int64_t height, std::vector<uint8_t>& out)
{
    int64_t x = 0, y = 0;
    const auto put = [&](uint8_t index) {
        // Pixels outside the picture are dropped, but x still moves on, so runs that are too long
        // neither write out of bounds nor spill into the next row. out must hold width * height
        // bytes.
        if (x < width && y < height)
            out[size_t(y * width + x)] = index;
        ++x;
    };
    while (end - p >= 2) {
        const int count = p[0], value = p[1];
        p += 2;
        if (count > 0) {
            // With 4 bits the high and low halves alternate: count 5 and value 0x12 give 1, 2, 1,
            // 2, 1.
            for (int i = 0; i < count; ++i)
                put(four ? uint8_t(i % 2 ? value & 15 : value >> 4) : uint8_t(value));
        } else if (value == 0) {
            x = 0, ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (end - p < 2)
                return false;
            // A jump moves right and up by two unsigned bytes; it cannot go back, so x and y stay
            // non-negative.
            x += p[0], y += p[1];
            p += 2;
        } else {
            // Values from 3 up announce that many literal pixels. With 4 bits, 5 pixels take (5 +
            // 1) / 2 = 3 bytes.
            const size_t used = four ? size_t(value + 1) / 2 : size_t(value);
            if (size_t(end - p) < used)
                return false;
            for (int i = 0; i < value; ++i)
                put(four ? uint8_t(i % 2 ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i]);
            // Literals are padded to an even length, so 3 bytes advance by 4. The minimum keeps p
            // from passing end when the padding byte is absent.
            p += std::min(used + (used & 1), size_t(end - p));
        }
    }
    return false;
}

// BMPs of 1 to 32 bits, uncompressed, bit fields or run-length coded: a grey palette gives grey,
// 32 bits with bit fields B G R A, the rest B G R.
cv::Mat decodeBmp(const uint8_t* bytes, size_t length)
{
    // 26 bytes are the 14-byte file header and the smallest information header, of 12 bytes.
    if (length < 26)
        return {};
    const uint32_t pixelsAt = le32(bytes + 10), header = le32(bytes + 14);
    int64_t width = 0, height = 0;
    uint32_t bits = 0, compression = 0, used = 0, entry = 4;
    // The 12-byte header has 16-bit dimensions, three-byte palette entries and no compression
    // field. Headers from 40 bytes up have 32-bit dimensions and four-byte entries.
    if (header == 12) {
        width = le16(bytes + 18), height = int16_t(le16(bytes + 20)), bits = le16(bytes + 24), entry = 3;
    } else if (header >= 40 && length >= 54) {
        width = int32_t(le32(bytes + 18)), height = int32_t(le32(bytes + 22));
        bits = le16(bytes + 28), compression = le32(bytes + 30), used = le32(bytes + 46);
    } else {
        return {};
    }
    // A negative height means that the first stored row is the top one. In 64 bits even -2^31 can
    // be negated; fits then refuses it as larger than INT_MAX.
    const bool topDown = height < 0;
    height = topDown ? -height : height;
    const bool fields = compression == 3 || compression == 6;
    const bool runs = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
    // Run-length data must match its depth and be stored bottom up, as expandRuns yields the
    // bottom row first. Bit fields need 16 or 32 bits, and other compressions are refused.
    if (width <= 0 || !(compression == 0 || runs || (fields && (bits == 16 || bits == 32))) || (runs && topDown))
        return {};
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return {};
    // The default for 16-bit pixels is five bits a colour. alpha begins with an empty mask, which
    // later means opaque.
    BitField blue(0x1F), green(0x3E0), red(0x7C00), alpha;
    if (bits == 32 && !fields)
        blue = BitField(0xFF), green = BitField(0xFF00), red = BitField(0xFF0000);
    if (fields) {
        // From 52 bytes up the masks are part of the header, at 14 + 40 = 54; with a shorter one
        // they follow it, which for 40 bytes is offset 54 too.
        const size_t masksAt = header >= 52 ? 54 : 14 + size_t(header);
        if (length < masksAt + 12)
            return {};
        red = BitField(le32(bytes + masksAt)), green = BitField(le32(bytes + masksAt + 4)),
        blue = BitField(le32(bytes + masksAt + 8));
        if ((header >= 56 || compression == 6) && length >= masksAt + 16)
            alpha = BitField(le32(bytes + masksAt + 12));
    }
    std::vector<cv::Vec3b> palette;
    bool colour = bits > 8;
    if (bits <= 8) {
        // Zero entries used means a full palette, and too large a number is cut: 300 at 8 bits
        // becomes 256.
        const uint32_t count = std::min<uint32_t>(used ? used : 1u << bits, 1u << bits);
        const size_t paletteAt = 14 + size_t(header);
        if (paletteAt + size_t(count) * entry > length)
            return {};
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* p = bytes + paletteAt + size_t(i) * entry;
            palette.emplace_back(p[0], p[1], p[2]);
            colour = colour || p[0] != p[1] || p[1] != p[2];
        }
        // Filled up with black to the full 2^bits entries, so that an index beyond the stored
        // palette needs no check in the pixel loop.
        palette.resize(size_t(1) << bits, cv::Vec3b(0, 0, 0));
    }
    const int channels = !colour ? 1 : bits == 32 && fields ? 4 : 3;
    // The second test keeps length - pixelsAt from wrapping below.
    if (!fits(uint64_t(width), uint64_t(height), 4, 1) || pixelsAt > length)
        return {};
    const uint8_t* rows = bytes + pixelsAt;
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, and (120 + 31) / 32 * 4 =
    // 16 bytes.
    uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
    std::vector<uint8_t> indices;
    if (runs) {
        indices.assign(size_t(width * height), 0);
        if (!expandRuns(rows, bytes + length, compression == 2, width, height, indices))
            return {};
        // From here the expanded indices pass for an unpadded 8-bit picture. Indices from 4-bit
        // runs stay below 16, which is the size of their palette.
        rows = indices.data(), stride = uint64_t(width), bits = 8;
    } else if (stride * uint64_t(height) > length - pixelsAt) {
        return {};
    }
    cv::Mat picture(int(height), int(width), CV_8UC(channels));
    for (int y = 0; y < picture.rows; ++y) {
        const uint8_t* in = rows + stride * uint64_t(topDown ? y : picture.rows - 1 - y);
        uint8_t* out = picture.ptr<uint8_t>(y);
        for (int x = 0; x < picture.cols; ++x, out += channels) {
            cv::Vec3b bgr;
            uint8_t a = 255;
            if (bits <= 8) {
                const int perByte = 8 / int(bits);
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 reads byte 1
                // shifted by 4 and x = 3 reads byte 1 shifted by 0.
                const uint32_t index = (in[x / perByte] >> ((perByte - 1 - x % perByte) * int(bits))) & ((1u << bits) - 1);
                bgr = palette[index];
            } else if (bits == 24) {
                bgr = cv::Vec3b(in[x * 3], in[x * 3 + 1], in[x * 3 + 2]);
            } else {
                const uint32_t pixel = bits == 16 ? le16(in + x * 2) : le32(in + x * 4);
                bgr = cv::Vec3b(blue(pixel), green(pixel), red(pixel));
                a = alpha.bits ? alpha(pixel) : 255;
            }
            out[0] = bgr[0];
            if (channels > 1)
                out[1] = bgr[1], out[2] = bgr[2];
            if (channels > 3)
                out[3] = a;
        }
    }
    return picture;
}

void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

// Grey with a grey palette, B G R in 24 bits, B G R A in 32, rows bottom up.
bool encodeBmp(const cv::Mat& picture, std::vector<uint8_t>& out)
{
    if (picture.depth() != CV_8U)
        return false;
    const int channels = picture.channels();
    const uint32_t paletteBytes = channels == 1 ? 1024 : 0;
    // Rounded up to a multiple of four, as decodeBmp expects: 5 pixels of 3 bytes are 15, stored
    // as 16.
    const uint64_t stride = (uint64_t(picture.cols) * unsigned(channels) + 3) / 4 * 4;
    const uint64_t pixels = stride * uint64_t(picture.rows);
    const uint32_t offset = 14 + 40 + paletteBytes;
    // The file size is stored in 32 bits, so a larger file cannot be described.
    if (pixels + offset > UINT32_MAX)
        return false;
    out.reserve(size_t(offset + pixels));
    out.push_back('B'), out.push_back('M');
    putLe(out, uint32_t(offset + pixels), 4), putLe(out, 0, 4), putLe(out, offset, 4);
    // The positive height declares the rows to be stored bottom up, which the loop below follows.
    putLe(out, 40, 4), putLe(out, uint32_t(picture.cols), 4), putLe(out, uint32_t(picture.rows), 4);
    // One plane, the bits a pixel, no compression, and an image size of 0, which the format allows
    // for uncompressed pixels.
    putLe(out, 1, 2), putLe(out, uint32_t(channels * 8), 2), putLe(out, 0, 4), putLe(out, 0, 4);
    putLe(out, 0, 4), putLe(out, 0, 4), putLe(out, 0, 4), putLe(out, 0, 4);
    // Entry 128 is 0x808080. Three equal bytes in each entry are what makes decodeBmp return a
    // single channel.
    for (uint32_t i = 0; i < paletteBytes / 4; ++i)
        putLe(out, i | i << 8 | i << 16, 4);
    const size_t rowBytes = size_t(picture.cols) * size_t(channels);
    for (int y = picture.rows - 1; y >= 0; --y) {
        const uint8_t* row = picture.ptr<uint8_t>(y);
        out.insert(out.end(), row, row + rowBytes);
        out.insert(out.end(), size_t(stride) - rowBytes, 0);
    }
    return true;
}

// ---- WebP ------------------------------------------------------------------------------------

cv::Mat decodeWebp(const uint8_t* bytes, size_t length)
{
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes, length, &features) != VP8_STATUS_OK || !fits(unsigned(features.width), unsigned(features.height), 4, 1))
        return {};
    cv::Mat picture(features.height, features.width, features.has_alpha ? CV_8UC4 : CV_8UC3);
    // The decoder writes straight into the matrix; size and stride tell it where the buffer ends
    // and how far apart the rows are.
    const size_t size = picture.total() * picture.elemSize();
    const int stride = int(picture.step);
    const uint8_t* decoded = features.has_alpha ? WebPDecodeBGRAInto(bytes, length, picture.data, size, stride)
                                                : WebPDecodeBGRInto(bytes, length, picture.data, size, stride);
    return decoded ? picture : cv::Mat();
}

bool encodeWebp(const cv::Mat& picture, std::vector<uint8_t>& out)
{
    if (picture.depth() != CV_8U)
        return false;
    cv::Mat colour = picture;
    if (picture.channels() == 1) {
        // WebP has no grey form, so the plane is tripled. The type differs from picture's, so
        // create gives colour a buffer of its own and the caller's pixels stay untouched.
        colour.create(picture.rows, picture.cols, CV_8UC3);
        cv::Mat planes[] = {picture, picture, picture};
        cv::merge(planes, 3, colour);
    }
    uint8_t* buffer = nullptr;
    const int stride = int(colour.step);
    const size_t size = colour.channels() == 4 ? WebPEncodeLosslessBGRA(colour.data, colour.cols, colour.rows, stride, &buffer)
                                               : WebPEncodeLosslessBGR(colour.data, colour.cols, colour.rows, stride, &buffer);
    // The encoder reports failure by a size of 0.
    if (size)
        out.assign(buffer, buffer + size);
    WebPFree(buffer);
    return size > 0;
}

// ---- JPEG 2000 -------------------------------------------------------------------------------

struct J2kSink {
    std::vector<uint8_t>* out;
    // Write position, which may lie before the end: the encoder goes back to fill in lengths it
    // learns later.
    size_t at;
};

OPJ_SIZE_T j2kWrite(void* data, OPJ_SIZE_T count, void* user)
{
    auto* sink = static_cast<J2kSink*>(user);
    try {
        // Grows only when the write passes the end, so going back overwrites in place; a gap left
        // by a skip or seek becomes zeros.
        if (sink->at + count > sink->out->size())
            sink->out->resize(sink->at + count);
    } catch (const std::bad_alloc&) {
        return OPJ_SIZE_T(-1);
    }
    std::memcpy(sink->out->data() + sink->at, data, count);
    sink->at += count;
    return count;
}

OPJ_OFF_T j2kSkip(OPJ_OFF_T count, void* user)
{
    auto* sink = static_cast<J2kSink*>(user);
    // A step back must not lead before the start, where the unsigned position would wrap.
    if (count < 0 && size_t(-count) > sink->at)
        return -1;
    sink->at = size_t(OPJ_OFF_T(sink->at) + count);
    return count;
}

OPJ_BOOL j2kSeek(OPJ_OFF_T to, void* user)
{
    if (to < 0)
        return OPJ_FALSE;
    static_cast<J2kSink*>(user)->at = size_t(to);
    return OPJ_TRUE;
}

void j2kQuiet(const char*, void*) {}

// Lossless (the reversible wavelet), one quality layer.
bool encodeJpeg2000(const cv::Mat& picture, std::vector<uint8_t>& out)
{
    const int channels = picture.channels();
    const bool deep = picture.depth() == CV_16U;
    opj_image_cmptparm_t parts[4];
    // Zero stands for unsigned samples and an origin at 0. Four entries suffice because encode
    // lets no more than four channels through.
    std::memset(parts, 0, sizeof(parts));
    for (int c = 0; c < channels; ++c) {
        parts[c].dx = parts[c].dy = 1;
        parts[c].w = OPJ_UINT32(picture.cols);
        parts[c].h = OPJ_UINT32(picture.rows);
        parts[c].prec = deep ? 16 : 8;
    }
    opj_image_t* image = opj_image_create(OPJ_UINT32(channels), parts, channels == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    if (!image)
        return false;
    image->x1 = OPJ_UINT32(picture.cols);
    image->y1 = OPJ_UINT32(picture.rows);
    // Marks the fourth component as opacity, so that readers do not take it for a colour.
    if (channels == 4)
        image->comps[3].alpha = 1;
    for (int y = 0; y < picture.rows; ++y) {
        for (int x = 0; x < picture.cols; ++x) {
            for (int c = 0; c < channels; ++c) {
                const int from = channels >= 3 && c < 3 ? 2 - c : c;  // B G R to R G B
                // Components are separate planes of width * height values without row padding,
                // unlike the interleaved matrix.
                const size_t at = size_t(y) * size_t(picture.cols) + size_t(x);
                image->comps[c].data[at] = deep ? picture.ptr<uint16_t>(y)[x * channels + from]
                                                : picture.ptr<uint8_t>(y)[x * channels + from];
            }
        }
    }
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    // A rate of 0 asks for no rate limit on the layer, which keeps it lossless.
    parameters.tcp_rates[0] = 0;
    parameters.cp_disto_alloc = 1;
    // Each further resolution halves the picture, so small ones allow fewer. With a shorter side
    // of 20 and 6 resolutions, 1 << 5 = 32 is too large; 5 give 16, which fits.
    while (parameters.numresolution > 1 && (1 << (parameters.numresolution - 1)) > std::min(picture.cols, picture.rows))
        --parameters.numresolution;
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    opj_set_error_handler(codec, j2kQuiet, nullptr);
    opj_set_warning_handler(codec, j2kQuiet, nullptr);
    opj_set_info_handler(codec, j2kQuiet, nullptr);
    J2kSink sink{&out, 0};
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    // The null stands for the function that would free the user data: sink is a local variable the
    // stream must not release.
    opj_stream_set_user_data(stream, &sink, nullptr);
    opj_stream_set_write_function(stream, j2kWrite);
    opj_stream_set_skip_function(stream, j2kSkip);
    opj_stream_set_seek_function(stream, j2kSeek);
    // The calls depend on each other in this order, and the chain stops at the first that fails;
    // the clean-up below runs in either case.
    const bool written = opj_setup_encoder(codec, &parameters, image) && opj_start_compress(codec, image, stream)
                         && opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    if (!written)
        out.clear();
    return written;
}

}  // namespace

cv::Mat decode(const uint8_t* bytes, size_t length)
{
    if (!bytes || length == 0)
        return {};
    try {
        // The content alone picks the decoder, so a file with the wrong extension is still read.
        if (startsWith(bytes, length, "\x89PNG\r\n\x1a\n", 8))
            return decodePng(bytes, length);
        if (startsWith(bytes, length, "\xff\xd8\xff", 3))
            return decodeJpeg(bytes, length);
        // Both byte orders, each as classic TIFF (42, the character *) and BigTIFF (43, the
        // character +).
        if (startsWith(bytes, length, "II*\0", 4) || startsWith(bytes, length, "MM\0*", 4)
            || startsWith(bytes, length, "II+\0", 4) || startsWith(bytes, length, "MM\0+", 4))
            return decodeTiff(bytes, length);
        if (startsWith(bytes, length, "BM", 2))
            return decodeBmp(bytes, length);
        // RIFF also holds sound and video, so the form type at offset 8 has to be checked too.
        if (startsWith(bytes, length, "RIFF", 4) && length >= 12 && std::memcmp(bytes + 8, "WEBP", 4) == 0)
            return decodeWebp(bytes, length);
    } catch (const std::bad_alloc&) {
    } catch (const cv::Exception&) {
    }
    // Reached for an unknown signature, and when memory runs out or OpenCV throws; an empty matrix
    // is the one sign of failure.
    return {};
}

cv::Mat read(const std::string& path)
{
    // Opened at the end, so that tellg gives the size; it gives -1 on failure, which the test
    // below refuses.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return {};
    const std::streamoff size = file.tellg();
    if (size <= 0 || uint64_t(size) > kMaxPictureBytes)
        return {};
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        return {};
    }
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return {};
    return decode(bytes.data(), bytes.size());
}

std::optional<Format> formatOfPath(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    // A slash after the last dot means that the dot belongs to a directory: "scans.png/page" has
    // no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return std::nullopt;
    std::string extension = path.substr(dot + 1);
    // Lowers ASCII letters only, so the result does not depend on the locale.
    for (char& c : extension)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    static const struct {
        const char* extension;
        Format format;
    } known[] = {
        {"bmp", Format::Bmp},   {"dib", Format::Bmp},  {"jp2", Format::Jpeg2000}, {"jpe", Format::Jpeg},
        {"jpeg", Format::Jpeg}, {"jpg", Format::Jpeg}, {"png", Format::Png},      {"tif", Format::Tiff},
        {"tiff", Format::Tiff}, {"webp", Format::Webp},
    };
    for (const auto& k : known)
        if (extension == k.extension)
            return k.format;
    return std::nullopt;
}

bool encode(const cv::Mat& picture, Format format, std::vector<uint8_t>& out, const EncodeOptions& options)
{
    out.clear();
    const int channels = picture.channels();
    // 16-bit samples count as valid for these three formats only; for the others the depth test
    // below refuses them. The encoders rely on these checks for the channel count and for a
    // non-empty picture.
    const bool deep = picture.depth() == CV_16U && (format == Format::Png || format == Format::Tiff || format == Format::Jpeg2000);
    if (picture.empty() || picture.dims != 2 || (picture.depth() != CV_8U && !deep)
        || (channels != 1 && channels != 3 && channels != 4)
        || !fits(unsigned(picture.cols), unsigned(picture.rows), unsigned(channels), deep ? 2 : 1))
        return false;
    bool written = false;
    try {
        switch (format) {
        case Format::Png:
            written = encodePng(picture, options.pngCompression, out);
            break;
        case Format::Jpeg:
            written = encodeJpeg(picture, options.jpegQuality, out);
            break;
        case Format::Jpeg2000:
            written = encodeJpeg2000(picture, out);
            break;
        case Format::Tiff:
            written = encodeTiff(picture, out);
            break;
        case Format::Bmp:
            written = encodeBmp(picture, out);
            break;
        case Format::Webp:
            written = encodeWebp(picture, out);
            break;
        }
    } catch (const std::bad_alloc&) {
        written = false;
    }
    // The encoders may leave part of a file behind; out is either complete or empty.
    if (!written)
        out.clear();
    return written;
}

bool write(const std::string& path, const cv::Mat& picture, const EncodeOptions& options)
{
    const std::optional<Format> format = formatOfPath(path);
    std::vector<uint8_t> bytes;
    // The file is opened only after encoding has succeeded, so an unknown extension or a failed
    // encode leaves an existing file as it was.
    if (!format || !encode(picture, *format, bytes, options))
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing writes out what is still buffered, so the state returned below covers opening,
    // writing and flushing.
    file.close();
    return bool(file);
}

}  // namespace Pagemind::ImageCodec
