// Link, sound, rich-media and extra colour entries of the dictionary engine: the link's action
// and destination, embedding a wave file as a sound and writing it out again, writing a
// rich-media asset to a file, and /BC, /BG, /AFC and /OC.

#include "core/annots/VTQPDFDictEngineFX.h"

#include "core/annots/VTQPDFMediaFiles.h"
#include "core/annots/VTQPrivateKeys.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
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

// Writes the bytes to a new or replaced regular file, through a temporary file in the same
// folder renamed over the target: a failed write leaves any earlier file as it was and nothing
// half written. A symbolic link at the target is refused. True when every byte was written.
bool writeFile(const std::string& path, const std::string& head, const unsigned char* data, size_t size)
{
    // A symbolic link planted at the target is refused rather than replaced.
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode))
        return false;
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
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
    const bool ok = writeAll(reinterpret_cast<const unsigned char*>(head.data()), head.size()) && writeAll(data, size) &&
                    ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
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

bool vtqWriteFileReplacing(const std::string& path, const unsigned char* data, size_t size)
{
    return writeFile(path, std::string(), data, size);
}

// ---- colours ----

int VTQPDFDictEngineFX::SetBordorRGBColor(float r, float g, float b) { return setColor(PDF_NAME(BC), r, g, b); }
int VTQPDFDictEngineFX::GetBordorRGBColor(float* r, float* g, float* b) { return getColor(PDF_NAME(BC), r, g, b); }
int VTQPDFDictEngineFX::SetBgRGBColor(float r, float g, float b) { return setColor(PDF_NAME(BG), r, g, b); }
int VTQPDFDictEngineFX::GetBgRGBColor(float* r, float* g, float* b) { return getColor(PDF_NAME(BG), r, g, b); }
int VTQPDFDictEngineFX::GetAFCColor(float* r, float* g, float* b) { return getColor("AFC", r, g, b); }
int VTQPDFDictEngineFX::SetAFCColor(float r, float g, float b) { return setColor("AFC", r, g, b); }
int VTQPDFDictEngineFX::ClearAFCColor() { return removeKey("AFC"); }
int VTQPDFDictEngineFX::GetOCColor(float* r, float* g, float* b) { return getColor(PDF_NAME(OC), r, g, b); }
int VTQPDFDictEngineFX::SetOCColor(float r, float g, float b) { return setColor(PDF_NAME(OC), r, g, b); }
int VTQPDFDictEngineFX::ClearOCColor() { return removeKey(PDF_NAME(OC)); }

// ---- links ----

int VTQPDFDictEngineFX::SetLinkAction(VTQPDFAction action)
{
    fz_context* ctx = context();
    if (!ctx || !action.IsValid())
        return 0;
    // A detached action first takes the document, so it may refer to the document's pages.
    if (m_doc && !action.BindToDocument(m_doc))
        return 0;
    pdf_obj* value = action.GetDict();
    return vtq::guarded(ctx, [&] {
        pdf_dict_put(ctx, m_dict, PDF_NAME(A), value);
        pdf_dict_puts_drop(ctx, m_dict, vtq::keys::kLinkMark, pdf_new_string(ctx, "Vtq", 3));
        pdf_dict_del(ctx, m_dict, PDF_NAME(Dest));
    }) ? 1 : 0;
}

int VTQPDFDictEngineFX::RemoveLinkAction()
{
    fz_context* ctx = context();
    if (!ctx)
        return 0;
    return vtq::guarded(ctx, [&] {
        pdf_dict_del(ctx, m_dict, PDF_NAME(A));
        pdf_dict_dels(ctx, m_dict, vtq::keys::kLinkMark);
    }) ? 1 : 0;
}

VTQPDFAction VTQPDFDictEngineFX::GetLinkAction()
{
    fz_context* ctx = context();
    if (!ctx)
        return VTQPDFAction::Empty();
    pdf_obj* volatile action = nullptr;
    vtq::guarded(ctx, [&] {
        pdf_obj* a = pdf_dict_get(ctx, m_dict, PDF_NAME(A));
        if (pdf_is_dict(ctx, a))
            action = a;
    });
    return action ? VTQPDFAction(action) : VTQPDFAction::Empty();
}

int VTQPDFDictEngineFX::SetLinkDest(VTQPDFDestination dest)
{
    fz_context* ctx = context();
    if (!ctx || !dest.IsValid())
        return 0;
    pdf_obj* value = dest.GetDest();
    return vtq::guarded(ctx, [&] {
        pdf_dict_put(ctx, m_dict, PDF_NAME(Dest), value);
        pdf_dict_del(ctx, m_dict, PDF_NAME(A));
        pdf_dict_dels(ctx, m_dict, vtq::keys::kLinkMark);
    }) ? 1 : 0;
}

int VTQPDFDictEngineFX::RemoveLinkDest() { return removeKey(PDF_NAME(Dest)); }

VTQPDFDestination VTQPDFDictEngineFX::GetLinkDest()
{
    fz_context* ctx = context();
    if (!ctx)
        return VTQPDFDestination();
    pdf_obj* volatile dest = nullptr;
    pdf_document* volatile doc = m_doc;
    vtq::guarded(ctx, [&] {
        dest = pdf_dict_get(ctx, m_dict, PDF_NAME(Dest));
        if (!doc)
            doc = pdf_get_bound_document(ctx, m_dict);
    });
    if (!dest)
        return VTQPDFDestination();
    // Named destinations: /Names /Dests, then the catalog's /Dests, a dictionary giving its /D.
    pdf_obj* array = vtq::nav::resolveDestination(doc, dest);
    return array ? VTQPDFDestination(array) : VTQPDFDestination();
}

// ---- sound ----

namespace {

// The samples and format of a wave file: recognised when it is RIFF/WAVE with a "fmt " chunk of
// PCM (1), A-law (6) or mu-law (7) and a "data" chunk; the chunks are walked, not assumed at
// fixed offsets. `offset` and `length` give the samples inside the file.
struct WaveFormat {
    bool recognised = false;
    int format = 0;
    int16_t channels = 0;
    int32_t rate = 0;
    int16_t bits = 0;
    size_t offset = 0;
    size_t length = 0;
};

uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

WaveFormat readWave(const std::string& file)
{
    WaveFormat wave;
    const auto* b = reinterpret_cast<const unsigned char*>(file.data());
    const size_t n = file.size();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return wave;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= n;) {
        const uint64_t size = le32(b + at + 4);
        const size_t body = at + 8;
        if (std::memcmp(b + at, "fmt ", 4) == 0 && size >= 16 && body + 16 <= n) {
            wave.format = le16(b + body);
            wave.channels = static_cast<int16_t>(le16(b + body + 2));
            wave.rate = static_cast<int32_t>(le32(b + body + 4));
            wave.bits = static_cast<int16_t>(le16(b + body + 14));
            haveFormat = true;
        } else if (std::memcmp(b + at, "data", 4) == 0) {
            if (!haveFormat)
                return wave;
            wave.offset = body;
            // A data size past the end of the file (streamed recordings write 0 or -1) takes the rest.
            wave.length = size > n - body || size == 0 ? n - body : static_cast<size_t>(size);
            wave.recognised = wave.format == 1 || wave.format == 6 || wave.format == 7;
            return wave;
        }
        at = body + static_cast<size_t>(size) + (size & 1);
        if (at < body)
            break;
    }
    return wave;
}

bool readWholeFile(const char* path, std::string& out, bool& opened)
{
    opened = false;
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    opened = true;
    char chunk[64 * 1024];
    size_t n;
    bool ok = true;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (out.size() + n > kMaxMediaBytes) {
            ok = false;
            break;
        }
        out.append(chunk, n);
    }
    ok = ok && !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

int VTQPDFDictEngineFX::SetSoundPath(const char* path)
{
    if (!path)
        return 0;
    const char* dot = std::strrchr(path, '.');
    if (!dot || std::strcmp(dot + 1, "wav") != 0)
        return 1;
    fz_context* ctx = context();
    if (!ctx || !m_doc)
        return 0;
    std::string file;
    bool opened = false;
    if (!readWholeFile(path, file, opened)) {
        if (!opened)
            std::printf("Unable to open wave file\n");
        return 0;
    }
    // Recognised wave files keep their samples only: the stream's /B, /C, /E and /R describe
    // them, and writing the sound out again adds the one header. Other files stay whole.
    const WaveFormat wave = readWave(file);
    const char* volatile samples = wave.recognised ? file.data() + wave.offset : file.data();
    volatile size_t length = wave.recognised ? wave.length : file.size();
    const char* volatile encoding = wave.format == 7 ? "muLaw" : wave.format == 6 ? "ALaw" : wave.bits == 8 ? "Raw" : "Signed";
    pdf_obj* volatile dict = nullptr;
    pdf_obj* volatile stream = nullptr;
    volatile int ok = 1;
    fz_try(ctx) {
        dict = pdf_new_dict(ctx, m_doc, 6);
        if (wave.recognised) {
            pdf_dict_put_int(ctx, dict, PDF_NAME(B), wave.bits);
            pdf_dict_put_int(ctx, dict, PDF_NAME(C), wave.channels);
            pdf_dict_put_name(ctx, dict, PDF_NAME(E), encoding);
            pdf_dict_put_int(ctx, dict, PDF_NAME(R), wave.rate);
        }
        pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(Sound));
        stream = addStream(ctx, samples, length, dict);
        pdf_dict_put(ctx, m_dict, PDF_NAME(Sound), stream);
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, stream);
        pdf_drop_obj(ctx, dict);
    }
    fz_catch(ctx) {
        ok = 0;
    }
    return ok;
}


int VTQPDFDictEngineFX::HasSoundSource()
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

int VTQPDFDictEngineFX::GetMediaSrcType() { return 2; }

const char* VTQPDFDictEngineFX::GetRichMediaUrl() { return nullptr; }

std::string VTQPDFDictEngineFX::LoadSoundSource(const char* folder, const char* name)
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

std::string VTQPDFDictEngineFX::LoadRichMediaSource(const char* folder, const char* name)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_dict || !folder || !*folder || !isPlainFileName(name))
        return std::string();
    fz_buffer* volatile data = nullptr;
    // Our own copy of the extension, never the file's text: the asset name cannot steer the path.
    const char* volatile extension = nullptr;
    if (!vtq::guarded(ctx, [&] {
            if (std::strcmp(pdf_to_name(ctx, pdf_dict_get(ctx, m_dict, PDF_NAME(Subtype))), "RichMedia") != 0)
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
