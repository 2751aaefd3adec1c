#include "core/annots/VTQPDFAnnotation.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Tried in this order on each asset name, compared exactly: intro.MP4 is not a movie here.
const char* const kRichMediaExtensions[] = {".mov", ".mp4", ".mpv", ".3gp", ".mp3", ".acc", ".wav", ".alac", ".mpg"};

// Larger embedded media than any player is handed; a stream that inflates past it is refused
// rather than filling the disk.
constexpr size_t kMaxMediaBytes = size_t(1) << 30;

// The file name the caller chose, never a path: a name that could leave the folder writes nothing.
bool isPlainFileName(const char* name)
{
    if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
        return false;
    return std::strchr(name, '/') == nullptr;
}

// The stream's sample data: raw bytes without a filter, inflated under a single /FlateDecode,
// nothing (null) for any other filter or for empty data. The result is kept by the caller.
fz_buffer* loadSampleData(fz_context* ctx, pdf_obj* stream)
{
    fz_buffer* raw = pdf_load_raw_stream(ctx, stream);
    if (!raw)
        return nullptr;
    if (raw->len == 0 || raw->len > kMaxMediaBytes) {
        fz_drop_buffer(ctx, raw);
        return nullptr;
    }
    pdf_obj* filter = pdf_dict_get(ctx, stream, PDF_NAME(Filter));
    if (!filter)
        return raw;
    if (!pdf_name_eq(ctx, filter, PDF_NAME(FlateDecode))) {
        fz_drop_buffer(ctx, raw);
        return nullptr;
    }
    fz_stream* source = nullptr;
    fz_stream* inflate = nullptr;
    fz_buffer* out = nullptr;
    fz_var(source);
    fz_var(inflate);
    fz_var(out);
    fz_try(ctx) {
        source = fz_open_buffer(ctx, raw);
        inflate = fz_open_flated(ctx, source, 15);
        out = fz_new_buffer(ctx, raw->len * 2 < kMaxMediaBytes ? raw->len * 2 : kMaxMediaBytes);
        unsigned char chunk[64 * 1024];
        for (;;) {
            const size_t n = fz_read(ctx, inflate, chunk, sizeof chunk);
            if (n == 0)
                break;
            if (out->len + n > kMaxMediaBytes)
                fz_throw(ctx, FZ_ERROR_GENERIC, "embedded media too large");
            fz_append_data(ctx, out, chunk, n);
        }
    }
    fz_always(ctx) {
        fz_drop_stream(ctx, inflate);
        fz_drop_stream(ctx, source);
        fz_drop_buffer(ctx, raw);
    }
    fz_catch(ctx) {
        fz_drop_buffer(ctx, out);
        fz_rethrow(ctx);
    }
    return out;
}

void putLE(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Writes the bytes to a new or replaced regular file; a symbolic link at the path is not
// followed. A partial file is removed. True when every byte was written.
bool writeFile(const std::string& path, const std::string& head, const unsigned char* data, size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    auto writeAll = [fd](const unsigned char* p, size_t n) {
        while (n > 0) {
            const ssize_t w = ::write(fd, p, n);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            p += w;
            n -= static_cast<size_t>(w);
        }
        return true;
    };
    const bool ok = writeAll(reinterpret_cast<const unsigned char*>(head.data()), head.size()) && writeAll(data, size);
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

// Writes the sample data after `head` and answers the path, or "" when nothing was written.
std::string writeMedia(fz_context* ctx, fz_buffer* data, const std::string& head, const std::string& path)
{
    const bool ok = writeFile(path, head, data->data, data->len);
    fz_drop_buffer(ctx, data);
    return ok ? path : std::string();
}

}  // namespace

int VTQPDFAnnotation::HasSoundSource() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict)
        return 0;
    volatile int has = 0;
    vtq::guarded(ctx, [&] {
        has = pdf_name_eq(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(Subtype)), PDF_NAME(Sound)) &&
              pdf_is_stream(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(Sound)));
    });
    return has;
}

int VTQPDFAnnotation::GetMediaSrcType() const { return 2; }

const char* VTQPDFAnnotation::GetRichMediaUrl() const { return nullptr; }

std::string VTQPDFAnnotation::LoadSoundSource(const char* folder, const char* name) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !folder || !*folder || !isPlainFileName(name))
        return std::string();
    fz_buffer* volatile data = nullptr;
    volatile int bits = 0, channels = 0, rate = 0, format = 1;
    if (!vtq::guarded(ctx, [&] {
            if (!pdf_name_eq(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(Subtype)), PDF_NAME(Sound)))
                return;
            pdf_obj* sound = pdf_dict_get(ctx, m_dict, PDF_NAME(Sound));
            if (!pdf_is_stream(ctx, sound))
                return;
            bits = pdf_dict_get_int(ctx, sound, PDF_NAME(B));
            channels = pdf_dict_get_int(ctx, sound, PDF_NAME(C));
            rate = pdf_dict_get_int(ctx, sound, PDF_NAME(R));
            pdf_obj* encoding = pdf_dict_get(ctx, sound, PDF_NAME(E));
            if (std::strcmp(pdf_to_name(ctx, encoding), "muLaw") == 0)
                format = 7;
            else if (std::strcmp(pdf_to_name(ctx, encoding), "ALaw") == 0)
                format = 6;
            data = loadSampleData(ctx, sound);
        }) ||
        !data)
        return std::string();

    std::string head;
    const int16_t b = static_cast<int16_t>(bits & 0xffff);
    if (b != 0) {
        const int16_t c = static_cast<int16_t>(channels);
        const uint32_t size = static_cast<uint32_t>(data->len);
        // In 64 bits so that hostile values wrap to the header's 32 bits instead of overflowing.
        const int64_t blockAlign = int64_t(b) * c / 8;
        const int64_t byteRate = int64_t(b) * c * int64_t(rate) / 8;
        head.reserve(44);
        head += "RIFF";
        putLE(head, size + 36, 4);
        head += "WAVEfmt ";
        putLE(head, 16, 4);
        putLE(head, static_cast<uint32_t>(format), 2);
        putLE(head, static_cast<uint16_t>(c), 2);
        putLE(head, static_cast<uint32_t>(rate), 4);
        putLE(head, static_cast<uint32_t>(byteRate), 4);
        putLE(head, static_cast<uint32_t>(blockAlign), 2);
        putLE(head, static_cast<uint16_t>(b), 2);
        head += "data";
        putLE(head, size, 4);
    }
    return writeMedia(ctx, data, head, std::string(folder) + "/" + name + ".wav");
}

std::string VTQPDFAnnotation::LoadRichMediaSource(const char* folder, const char* name) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !folder || !*folder || !isPlainFileName(name))
        return std::string();
    fz_buffer* volatile data = nullptr;
    // Our own copy of the extension, never the file's text: the asset name cannot steer the path.
    const char* volatile extension = nullptr;
    if (!vtq::guarded(ctx, [&] {
            if (!std::strcmp(pdf_to_name(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(Subtype))), "RichMedia") == 0)
                return;
            pdf_obj* names = pdf_dict_getp(ctx, m_dict, "RichMediaContent/Assets/Names");
            if (!pdf_is_array(ctx, names))
                return;
            const int count = pdf_array_len(ctx, names);
            pdf_obj* chosen = nullptr;
            for (int k = 0; k + 1 < count && !chosen; k += 2) {
                pdf_obj* key = pdf_array_get(ctx, names, k);
                const char* text = nullptr;
                if (pdf_is_string(ctx, key))
                    text = pdf_new_utf8_from_pdf_string_obj(ctx, key);
                else if (pdf_is_name(ctx, key))
                    text = pdf_to_name(ctx, key);
                else
                    continue;
                const char* dot = std::strrchr(text, '.');
                for (const char* candidate : kRichMediaExtensions) {
                    if (dot && std::strcmp(dot, candidate) == 0) {
                        extension = candidate;
                        chosen = pdf_array_get(ctx, names, k + 1);
                        break;
                    }
                }
                if (pdf_is_string(ctx, key))
                    fz_free(ctx, const_cast<char*>(text));
            }
            if (!chosen || !pdf_is_dict(ctx, chosen))
                return;
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, chosen, PDF_NAME(FS)), PDF_NAME(URL)))
                return;
            pdf_obj* file = pdf_dict_getp(ctx, chosen, "EF/F");
            if (!pdf_is_stream(ctx, file))
                return;
            data = loadSampleData(ctx, file);
        }) ||
        !data || !extension)
        return std::string();
    return writeMedia(ctx, data, std::string(), std::string(folder) + "/" + name + extension);
}
