/*
 * Scales decoded rasters and turns them into JPEG, JPEG 2000 or CCITT data, and reads JPEG 2000
 * back into a raster. Both resamplers share one weighted-average core and differ in how they read
 * samples and store results. Input is tested first, since the loops and codecs index pixels from
 * the declared dimensions alone. Fatal errors arrive as a longjmp from libjpeg, a false result
 * from OpenJPEG or a MuPDF exception, and all end as a plain false, or 0 for the quality estimate.
 * Compressed bytes are collected aside and reach the caller's string only once encoding has
 * succeeded.
 */
#include "core/optimize/VTQImageCodecs.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/fitz.h>

#include <openjpeg-2.5/openjpeg.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <jpeglib.h>

bool VTQRasterImage::valid() const
{
    if (width <= 0 || height <= 0)
        return false;
    // One-bit rasters must have a single component; 8-bit ones may have 1 or 3. Four components
    // fail here, so CMYK needs its own test in JpegEncode.
    if (bitsPerComponent == 1 ? components != 1 : (bitsPerComponent != 8 || (components != 1 && components != 3)))
        return false;
    // The buffer must match exactly, neither short nor long. A 10 x 3 one-bit raster has a stride
    // of (10 + 7) / 8 = 2 bytes and so needs 6.
    const uint64_t need = static_cast<uint64_t>(stride()) * static_cast<uint64_t>(height);
    return need == pixels.size();
}

namespace {

// Weights of the source cells [i, i + 1) covering the target cell [t * scale, (t + 1) * scale).
struct Span {
    // Index of the first source cell; weights[k] belongs to cell first + k.
    int first = 0;
    std::vector<float> weights;
};

// Each target cell weighs source cells by the length of their overlap. From 5 cells to 2 the scale
// is 2.5: target 0 covers 0 to 2.5 with overlaps 1, 1, 0.5 and weights 0.4, 0.4, 0.2; target 1
// starts at cell 2 with 0.2, 0.4, 0.4. When enlarging, a target inside one source cell just copies
// it. Both counts must be positive.
std::vector<Span> spans(int from, int to)
{
    std::vector<Span> out(static_cast<size_t>(to));
    const double scale = static_cast<double>(from) / to;
    for (int t = 0; t < to; ++t) {
        const double lo = t * scale;
        // Capped at the source length, so rounding in the product cannot reach past the last cell.
        const double hi = std::min<double>(from, (t + 1) * scale);
        Span& s = out[static_cast<size_t>(t)];
        s.first = std::min(from - 1, static_cast<int>(lo));
        double total = 0;
        for (int i = s.first; i < from && i < hi; ++i) {
            const double w = std::min<double>(i + 1, hi) - std::max<double>(i, lo);
            s.weights.push_back(static_cast<float>(std::max(w, 0.0)));
            total += std::max(w, 0.0);
        }
        // If rounding leaves no overlap, the first cell takes the full weight, which also keeps
        // the division below away from zero.
        if (s.weights.empty() || total <= 0) {
            s.weights.assign(1, 1.0f);
            total = 1;
        }
        // Weights add up to 1, so a flat area keeps its value whatever the scale.
        for (float& w : s.weights)
            w = static_cast<float>(w / total);
    }
    return out;
}

// Resamples `n` interleaved components read through `sample(x, y, c)`; the horizontal pass
// comes first, so only the narrowed rows are held as floats.
template <typename Sample>
std::vector<float> resamplePlanes(Sample sample, int w, int h, int n, int tw, int th)
{
    const auto xs = spans(w, tw);
    const auto ys = spans(h, th);
    // Target width by source height. Reducing 4000 x 3000 RGB to 1000 x 750 holds 9 million floats
    // here, against 36 million for the full source.
    std::vector<float> rows(static_cast<size_t>(tw) * h * n);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < tw; ++x) {
            const Span& s = xs[static_cast<size_t>(x)];
            for (int c = 0; c < n; ++c) {
                float v = 0;
                for (size_t k = 0; k < s.weights.size(); ++k)
                    v += s.weights[k] * sample(s.first + static_cast<int>(k), y, c);
                rows[(static_cast<size_t>(y) * tw + x) * n + c] = v;
            }
        }
    std::vector<float> out(static_cast<size_t>(tw) * th * n);
    for (int y = 0; y < th; ++y) {
        const Span& s = ys[static_cast<size_t>(y)];
        for (int x = 0; x < tw; ++x)
            for (int c = 0; c < n; ++c) {
                float v = 0;
                // The vertical pass reads only the narrowed rows, never the source, so the
                // horizontal pass must have filled all of them first.
                for (size_t k = 0; k < s.weights.size(); ++k)
                    v += s.weights[k] * rows[((s.first + k) * tw + x) * n + c];
                out[(static_cast<size_t>(y) * tw + x) * n + c] = v;
            }
    }
    return out;
}

}  // namespace

VTQRasterImage VTQResample(const VTQRasterImage& source, int width, int height)
{
    // Returned as it is on bad input: its zero width makes valid() false, which is how a caller
    // recognises failure.
    VTQRasterImage out;
    if (!source.valid() || source.bitsPerComponent != 8 || width <= 0 || height <= 0)
        return out;
    const size_t stride = source.stride();
    const int n = source.components;
    const auto result = resamplePlanes(
        [&](int x, int y, int c) { return static_cast<float>(source.pixels[y * stride + static_cast<size_t>(x) * n + c]); },
        source.width, source.height, n, width, height);
    out.width = width;
    out.height = height;
    out.components = n;
    out.bitsPerComponent = 8;
    out.pixels.resize(result.size());
    // Adding 0.5 before the truncating cast rounds to nearest, so 127.5 becomes 128. The clamp has
    // to precede the cast, because converting an out-of-range float to uint8_t is undefined.
    for (size_t i = 0; i < result.size(); ++i)
        out.pixels[i] = static_cast<uint8_t>(std::clamp(result[i] + 0.5f, 0.0f, 255.0f));
    return out;
}

VTQRasterImage VTQResampleMono(const VTQRasterImage& source, int width, int height)
{
    VTQRasterImage out;
    if (!source.valid() || source.bitsPerComponent != 1 || width <= 0 || height <= 0)
        return out;
    const size_t stride = source.stride();
    // Bits are read as 1.0 for white, so the average is the white share of the covered area. Pixel
    // x = 10 sits in byte 1, shifted right by 5.
    const auto white = resamplePlanes(
        [&](int x, int y, int) { return (source.pixels[y * stride + x / 8] >> (7 - x % 8)) & 1 ? 1.0f : 0.0f; },
        source.width, source.height, 1, width, height);
    out.width = width;
    out.height = height;
    out.components = 1;
    out.bitsPerComponent = 1;
    const size_t outStride = out.stride();
    // Starts all black with clear padding bits; the loop only sets white ones. A share of exactly
    // 0.5 fails the strict comparison and stays black.
    out.pixels.assign(outStride * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (white[static_cast<size_t>(y) * width + x] > 0.5f)
                out.pixels[y * outStride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    return out;
}

// ---- JPEG ----

namespace {

// The libjpeg manager must stay the first member: jpegErrorExit receives a pointer to it and casts
// that back to the whole struct to find the jump buffer.
struct JpegError {
    jpeg_error_mgr base;
    jmp_buf jump;
};

extern "C" void jpegErrorExit(j_common_ptr info)
{
    // Back to the caller's setjmp: a fatal error never returns into the library.
    longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

extern "C" void jpegSilent(j_common_ptr) {}
extern "C" void jpegSilentLevel(j_common_ptr, int) {}

// An error manager that says nothing and jumps back on a fatal error.
jpeg_error_mgr* silentErrors(JpegError& error)
{
    // Fills in the default handlers, so it has to run before the three overrides below or it would
    // undo them.
    jpeg_error_mgr* manager = jpeg_std_error(&error.base);
    error.base.error_exit = jpegErrorExit;
    error.base.output_message = jpegSilent;
    error.base.emit_message = jpegSilentLevel;
    return manager;
}

// Only plain C data lives between setjmp and longjmp here, so nothing with a destructor is skipped.
// CMYK is stored as it is, without Adobe's marker: PDF readers take a DCT image's samples as they
// decode (MuPDF and Ghostscript draw an inverted Adobe JPEG as a negative unless a /Decode
// array turns it back), and with no marker no reader has a reason to invert it.
int jpegCompress(const unsigned char* pixels, int width, int height, int components, int quality,
                 unsigned char** outBuffer, unsigned long* outSize)
{
    jpeg_compress_struct info;
    JpegError error;
    // A zeroed struct lets the error branch destroy it even when creation itself fails. The error
    // manager is set before creation because creation can already report through it.
    std::memset(&info, 0, sizeof info);
    info.err = silentErrors(error);
    *outBuffer = nullptr;
    *outSize = 0;
    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(components);
    // Armed before the first library call that can fail, since error_exit jumps here from any of
    // them.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(*outBuffer);
        *outBuffer = nullptr;
        *outSize = 0;
        return 0;
    }
    jpeg_create_compress(&info);
    // The null buffer makes libjpeg allocate and grow its own with malloc, so the caller must
    // release it with free. Pointer and size are final only after jpeg_finish_compress.
    jpeg_mem_dest(&info, outBuffer, outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    // Set before jpeg_set_defaults, which picks the file's colour space and tables from it.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    if (components == 4) {
        // Choosing CMYK turns the Adobe marker on, so the flag is cleared after this call, not
        // before.
        jpeg_set_colorspace(&info, JCS_CMYK);
        info.write_Adobe_marker = FALSE;
    }
    // Quality 0 skips this block and keeps the library's default tables. TRUE limits table entries
    // to 255, as baseline JPEG requires.
    if (quality > 0) {
        jpeg_set_quality(&info, quality, TRUE);
        info.optimize_coding = TRUE;
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The cast only satisfies libjpeg's non-const row type; the encoder reads the row. The
        // library advances next_scanline itself, which moves the loop on.
        JSAMPROW row = const_cast<unsigned char*>(pixels + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 1;
}

// libjpeg's reading of a JPEG's header: its first quantisation table (in natural order), or
// false when the bytes are no JPEG. Only plain C data lives between setjmp and longjmp.
bool firstQuantTable(const unsigned char* data, size_t size, unsigned (&table)[64])
{
    jpeg_decompress_struct info;
    JpegError error;
    std::memset(&info, 0, sizeof info);
    info.err = silentErrors(error);
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    // TRUE makes a stream holding tables but no image an error, which lands in the setjmp branch.
    // No pixels are decoded.
    jpeg_read_header(&info, TRUE);
    // Slot 0 may be empty in a readable file, and then the result is false too. The table belongs
    // to the decompressor, so its values are copied out before the destroy call.
    const JQUANT_TBL* quant = info.quant_tbl_ptrs[0];
    if (quant)
        for (int i = 0; i < 64; ++i)
            table[i] = quant->quantval[i];
    jpeg_destroy_decompress(&info);
    return quant != nullptr;
}

}  // namespace

bool JpegEncode(const VTQRasterImage& bitmap, std::string& out, int quality)
{
    // The CMYK counterpart of valid(): positive size, 8 bits and exactly four bytes per pixel.
    const bool cmyk = bitmap.components == 4 && bitmap.bitsPerComponent == 8 && bitmap.width > 0 && bitmap.height > 0 &&
                      bitmap.pixels.size() == uint64_t(bitmap.width) * uint64_t(bitmap.height) * 4;
    if ((!bitmap.valid() && !cmyk) || bitmap.bitsPerComponent != 8 || quality < 0 || quality > 100)
        return false;
    if (bitmap.width > JPEG_MAX_DIMENSION || bitmap.height > JPEG_MAX_DIMENSION)
        return false;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (!jpegCompress(bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.components, quality, &buffer, &size))
        return false;
    bool ok = buffer && size > 0;
    if (ok) {
        // An allocation failure in the string is caught so that the malloc buffer is still freed
        // below.
        try {
            out.assign(reinterpret_cast<const char*>(buffer), size);
        } catch (...) {
            ok = false;
        }
    }
    std::free(buffer);
    return ok;
}

int JpegQuality(const unsigned char* data, size_t size)
{
    static const unsigned kLuminance[64] = {
        16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,  14, 13, 16, 24,  40,  57,
        69, 56, 14, 17, 22, 29,  51,  87,  80,  62, 18, 22, 37, 56,  68,  109, 103, 77, 24, 35,  55,  64,
        81, 104, 113, 92, 49, 64, 78,  87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    unsigned table[64] = {};
    // The size limit keeps the later cast to unsigned long lossless where that type has 32 bits.
    if (!data || size == 0 || size > 0xFFFFFFFFu || !firstQuantTable(data, size, table))
        return 0;
    // The table's scale (in percent) of the standard one. libjpeg holds the table read in
    // natural order, the order of the standard table here: compared in the file's zigzag order
    // instead, the estimate came out several steps low (53 for a JPEG of quality 60).
    double scale = 0;
    for (int i = 0; i < 64; ++i)
        scale += 100.0 * table[i] / kLuminance[i];
    scale /= 64;
    // Inverts libjpeg's scaling rule. A mean scale of 80 gives (200 - 80) / 2 = 60, and 200 gives
    // 5000 / 200 = 25; at 100 both branches give 50. The division runs only above 100, so an
    // all-zero table cannot divide by zero.
    const int quality = scale <= 100 ? int(std::lround((200 - scale) / 2)) : int(std::lround(5000 / scale));
    // Very coarse tables, with a scale above 10000, would round to 0, which is reserved for
    // unreadable data, so they are raised to 1.
    return std::clamp(quality, 1, 100);
}

// ---- JPEG 2000 ----

namespace {

// The write position is kept apart from the data's length because the JP2 writer goes back to fill
// in box lengths after writing what follows them.
struct MemorySink {
    std::string data;
    size_t position = 0;
};

OPJ_SIZE_T sinkWrite(void* buffer, OPJ_SIZE_T length, void* user)
{
    auto* sink = static_cast<MemorySink*>(user);
    try {
        // Grows only when the write passes the end, so rewriting an earlier box keeps the bytes
        // after it. A gap left by a skip or seek is filled with zeros by resize.
        if (sink->position + length > sink->data.size())
            sink->data.resize(sink->position + length);
        std::memcpy(sink->data.data() + sink->position, buffer, length);
    } catch (...) {
        // OpenJPEG takes this value as a failed write; an exception must not travel through its C
        // frames.
        return static_cast<OPJ_SIZE_T>(-1);
    }
    sink->position += length;
    return length;
}

OPJ_OFF_T sinkSkip(OPJ_OFF_T count, void* user)
{
    auto* sink = static_cast<MemorySink*>(user);
    // A backward skip may not pass the start: at position 10, a count of -12 is refused and the
    // position stays.
    if (count < 0 && static_cast<uint64_t>(-count) > sink->position)
        return -1;
    sink->position = static_cast<size_t>(static_cast<OPJ_OFF_T>(sink->position) + count);
    return count;
}

OPJ_BOOL sinkSeek(OPJ_OFF_T position, void* user)
{
    if (position < 0)
        return OPJ_FALSE;
    // Moving beyond the end is allowed and allocates nothing; the next write extends the data.
    static_cast<MemorySink*>(user)->position = static_cast<size_t>(position);
    return OPJ_TRUE;
}

void opjQuiet(const char*, void*) {}

}  // namespace

bool JpxEncode(const VTQRasterImage& bitmap, const IMAGE_OPT& options, std::string& out)
{
    if (!bitmap.valid() || bitmap.bitsPerComponent != 8)
        return false;
    const int n = bitmap.components;

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.cp_tdx = static_cast<int>(options.tile_size);
    parameters.cp_tdy = static_cast<int>(options.tile_size);
    parameters.tile_size_on = OPJ_FALSE;
    parameters.tcp_numlayers = 4;
    for (int layer = 0; layer < 4; ++layer)
        parameters.tcp_distoratio[layer] = static_cast<float>(options.quality);
    // Makes OpenJPEG read tcp_distoratio as target PSNR values, not as compression ratios.
    parameters.cp_fixed_quality = 1;
    // The multiple component transform works on three colour planes, so grey goes without it.
    parameters.tcp_mct = n >= 3 ? 1 : 0;

    // Three entries suffice only because valid() admits no more than three components; allowing a
    // fourth there would overrun this array.
    opj_image_cmptparm_t components[3];
    std::memset(components, 0, sizeof components);
    for (int c = 0; c < n; ++c) {
        components[c].dx = static_cast<OPJ_UINT32>(parameters.subsampling_dx);
        components[c].dy = static_cast<OPJ_UINT32>(parameters.subsampling_dy);
        components[c].w = static_cast<OPJ_UINT32>(bitmap.width);
        components[c].h = static_cast<OPJ_UINT32>(bitmap.height);
        components[c].prec = 8;
        components[c].sgnd = 0;
    }
    opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(n), components,
                                          n == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    if (!image)
        return false;
    // opj_image_create sizes the planes from the component parameters but leaves the image's own
    // bounds to the caller.
    image->x0 = 0;
    image->y0 = 0;
    image->x1 = static_cast<OPJ_UINT32>(bitmap.width);
    image->y1 = static_cast<OPJ_UINT32>(bitmap.height);
    const size_t count = static_cast<size_t>(bitmap.width) * bitmap.height;
    // Splits interleaved bytes into one integer plane per component: for RGB, pixel 2's green
    // comes from byte 2 * 3 + 1 = 7.
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < n; ++c)
            image->comps[c].data[i] = bitmap.pixels[i * n + c];

    bool ok = false;
    MemorySink sink;
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    opj_stream_t* stream = opj_stream_create(1u << 20, OPJ_FALSE);
    if (codec && stream) {
        opj_set_info_handler(codec, opjQuiet, nullptr);
        opj_set_warning_handler(codec, opjQuiet, nullptr);
        opj_set_error_handler(codec, opjQuiet, nullptr);
        opj_stream_set_write_function(stream, sinkWrite);
        opj_stream_set_skip_function(stream, sinkSkip);
        opj_stream_set_seek_function(stream, sinkSeek);
        // No free function is passed because the sink is a local that outlives the stream, which
        // is destroyed further down.
        opj_stream_set_user_data(stream, &sink, nullptr);
        // The calls must run in this order, and && stops at the first failure. Ending the
        // compression completes the file, so its result counts as well.
        ok = opj_setup_encoder(codec, &parameters, image) && opj_start_compress(codec, image, stream) &&
             opj_encode(codec, stream) && opj_end_compress(codec, stream);
    }
    // Either handle may have been created without the other, so they are released separately, on
    // success and failure alike.
    if (stream)
        opj_stream_destroy(stream);
    if (codec)
        opj_destroy_codec(codec);
    opj_image_destroy(image);
    if (!ok || sink.data.empty())
        return false;
    out = std::move(sink.data);
    return true;
}

bool JpxDecode(const std::string& data, VTQRasterImage& out, uint64_t maxBytes)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || data.empty())
        return false;
    // Both pointers change inside fz_try, which rests on setjmp; volatile and fz_var keep their
    // values dependable after a jump.
    fz_pixmap* volatile decoded = nullptr;
    fz_pixmap* volatile rgb = nullptr;
    fz_var(decoded);
    fz_var(rgb);
    fz_try(ctx) {
        decoded = fz_load_jpx(ctx, reinterpret_cast<const unsigned char*>(data.data()), data.size(), nullptr);
        rgb = fz_convert_pixmap(ctx, decoded, fz_device_rgb(ctx), nullptr, nullptr, fz_default_color_params, 0);
    }
    // Runs on both paths, and dropping a null pixmap is harmless. The conversion is the last step
    // of the try block, so a failure leaves no RGB pixmap to release.
    fz_always(ctx) {
        fz_drop_pixmap(ctx, decoded);
    }
    fz_catch(ctx) {
        return false;
    }
    const int w = fz_pixmap_width(ctx, rgb), h = fz_pixmap_height(ctx, rgb);
    const uint64_t rowBytes = uint64_t(w) * 3;
    // The limit counts the packed RGB size in 64 bits, before the vector is allocated: 8000 x 8000
    // needs 192,000,000 bytes and passes the default of 268,435,456, while 10000 x 10000 needs
    // 300,000,000 and fails.
    bool ok = w > 0 && h > 0 && fz_pixmap_components(ctx, rgb) == 3 && rowBytes * uint64_t(h) <= maxBytes;
    if (ok) {
        try {
            VTQRasterImage image;
            image.width = w;
            image.height = h;
            image.components = 3;
            image.pixels.resize(size_t(rowBytes) * size_t(h));
            const unsigned char* samples = fz_pixmap_samples(ctx, rgb);
            const ptrdiff_t stride = fz_pixmap_stride(ctx, rgb);
            // Copied row by row because the pixmap's stride may differ from the packed row length
            // that VTQRasterImage requires.
            for (int y = 0; y < h; ++y)
                std::copy_n(samples + y * stride, rowBytes, image.pixels.begin() + ptrdiff_t(size_t(y) * rowBytes));
            out = std::move(image);
        } catch (...) {
            ok = false;
        }
    }
    fz_drop_pixmap(ctx, rgb);
    return ok;
}

// ---- CCITT ----

bool CCITTEncode(const VTQRasterImage& bitmap, bool group4, std::string& out)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !bitmap.valid() || bitmap.bitsPerComponent != 1)
        return false;
    // MuPDF's fax encoders take 1 as black.
    std::vector<uint8_t> inverted(bitmap.pixels.size());
    // Works on a copy because the source is const and stores white as 1.
    for (size_t i = 0; i < inverted.size(); ++i)
        inverted[i] = static_cast<uint8_t>(~bitmap.pixels[i]);
    fz_buffer* volatile buffer = nullptr;
    fz_try(ctx) {
        buffer = group4 ? fz_compress_ccitt_fax_g4(ctx, inverted.data(), bitmap.width, bitmap.height)
                        : fz_compress_ccitt_fax_g3(ctx, inverted.data(), bitmap.width, bitmap.height);
    }
    fz_catch(ctx) {
        return false;
    }
    unsigned char* data = nullptr;
    // The pointer refers to the buffer's own storage, so the bytes are copied out before the
    // buffer is dropped.
    const size_t size = fz_buffer_storage(ctx, buffer, &data);
    bool ok = size > 0;
    if (ok) {
        try {
            out.assign(reinterpret_cast<const char*>(data), size);
        } catch (...) {
            ok = false;
        }
    }
    fz_drop_buffer(ctx, buffer);
    return ok;
}
