/*
 * Converts text between 7-bit ASCII, UTF-8, UTF-16 and wide characters, looks up PDF objects by
 * key path, writes and reads hexadecimal, computes MD5 digests and loads files. Each encoding
 * conversion builds its complete result in a vector and passes it to emit, so the measuring call
 * and the copying call run the same code and agree on the count. The path lookup cuts a local copy
 * of the path with vtq_strsep and relies on the shared MuPDF context, while the other functions
 * keep no state between calls.
 */
#include "core/document/VTQStringUtils.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/stat.h>

namespace {

const char zEncode[] = "0123456789abcdef";
const char zEncodeUpper[] = "0123456789ABCDEF";

// The count returned is in units, but memcpy needs bytes, hence the multiplication by
// sizeof(Unit). An empty vector may have a null data pointer, so nothing is copied then and the
// answer is 0.
template <typename Unit>
long emit(const std::vector<Unit>& units, Unit* dest)
{
    if (dest && !units.empty())
        std::memcpy(dest, units.data(), units.size() * sizeof(Unit));
    return static_cast<long>(units.size());
}

// Reads up to the NUL and takes the payload bits of the lead byte first, then six bits from each
// continuation byte. For C3 A9 the lead gives 0xC3 & 0x1F = 3 and the next byte gives 0x29, so the
// code is 3 << 6 | 0x29 = 0xE9.
std::vector<wchar_t> decodeUTF8(const unsigned char* s)
{
    std::vector<wchar_t> out;
    while (*s) {
        const unsigned char lead = *s;
        int extra = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            extra = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            extra = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            extra = 3;
        } else {
            ++s;  // a stray continuation or invalid lead byte carries no character
            continue;
        }
        ++s;
        int i = 0;
        // The byte is tested before it is consumed. The closing NUL is no continuation byte, so a
        // string cut in the middle of a sequence ends the loop instead of being read past its end.
        for (; i < extra && (*s & 0xC0) == 0x80; ++i, ++s)
            code = (code << 6) | (*s & 0x3F);
        // A sequence with too few continuation bytes gives no character. The byte that broke it
        // has not been consumed and is read next as a lead byte of its own.
        if (i == extra)
            out.push_back(static_cast<wchar_t>(code));
    }
    return out;
}

// The length is in bytes, and an odd last byte is ignored: 5 bytes give 2 units. A null source
// gives an empty result.
std::vector<wchar_t> decodeUTF16(const unsigned short* src, unsigned int lengthInBytes, bool bigEndian)
{
    std::vector<wchar_t> out;
    if (!src)
        return out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(src);
    const unsigned int count = lengthInBytes / 2;
    // Units are put together from single bytes, so the result depends neither on the byte order of
    // the machine nor on the alignment of the source.
    auto unit = [&](unsigned int i) -> uint32_t {
        const unsigned char a = bytes[2 * i], b = bytes[2 * i + 1];
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (unsigned int i = 0; i < count; ++i) {
        uint32_t u = unit(i);
        // A high surrogate is joined with the next unit if that is a low one. A surrogate without
        // its partner is passed on as it stands.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < count) {
            const uint32_t low = unit(i + 1);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of i
                // skips the low half, which would otherwise be read again as a character.
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        out.push_back(static_cast<wchar_t>(u));
    }
    return out;
}

// Splits the code into groups of six bits from the top: 0x20AC gives E2 82 AC. Values from
// 0x110000 up lie outside Unicode and add nothing.
void appendUTF8(std::vector<char>& out, uint32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x110000) {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The high half of a byte comes first, so 0x3F gives "3f" with the lower-case table. The table
// must hold 16 characters.
std::string hex(const unsigned char* bytes, size_t n, const char* table)
{
    std::string text;
    text.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        text.push_back(table[bytes[i] >> 4]);
        text.push_back(table[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace

long ASCLLToWideString(const char* src, unsigned int, wchar_t* dest)
{
    std::vector<wchar_t> out;
    // The top bit is cleared, not rejected, so byte 0xC1 comes out as 0x41, "A". The NUL ends the
    // text, and a null source counts as empty.
    for (const char* p = src; p && *p; ++p)
        out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p) & 0x7F));
    return emit(out, dest);
}

long UTF8ToWideString(const char* src, unsigned int, wchar_t* dest)
{
    if (!src)
        return 0;
    return emit(decodeUTF8(reinterpret_cast<const unsigned char*>(src)), dest);
}

long UTF16LEToWideString(const unsigned short* src, unsigned int lengthInBytes, wchar_t* dest)
{
    return emit(decodeUTF16(src, lengthInBytes, false), dest);
}

long UTF16BEToWideString(const unsigned short* src, unsigned int lengthInBytes, wchar_t* dest)
{
    return emit(decodeUTF16(src, lengthInBytes, true), dest);
}

long WideStringToASCLL(const wchar_t* src, unsigned int count, char* dest)
{
    std::vector<char> out;
    // The count sets the length here, so a zero character inside the text is converted like the
    // others. Codes are cut to seven bits: 0x141 becomes 0x41.
    for (unsigned int i = 0; src && i < count; ++i)
        out.push_back(static_cast<char>(static_cast<uint32_t>(src[i]) & 0x7F));
    return emit(out, dest);
}

long WideStringToUTF8(const wchar_t* src, unsigned int count, char* dest)
{
    std::vector<char> out;
    for (unsigned int i = 0; src && i < count; ++i)
        appendUTF8(out, static_cast<uint32_t>(src[i]));
    return emit(out, dest);
}

long WideStringToUTF16LE(const wchar_t* src, unsigned int count, char* dest)
{
    std::vector<char> out;
    auto put = [&out](uint32_t u) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    };
    for (unsigned int i = 0; src && i < count; ++i) {
        const uint32_t c = static_cast<uint32_t>(src[i]);
        // Undoes the pairing in decodeUTF16: 0x1F600 - 0x10000 = 0xF600, whose upper bits give
        // 0xD83D and whose low ten bits give 0xDE00.
        if (c >= 0x10000 && c < 0x110000) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c & 0xFFFF);
        }
    }
    // Runs for a null or empty source too, so the result is at least two bytes long.
    put(0);
    return emit(out, dest);
}

// Goes down one dictionary per key, so "A/B/C" needs dictionaries at A and B, while the value at C
// may be of any type other than null. The result is borrowed and must not be dropped.
pdf_obj* TPDFGetMutableObjectForPath(pdf_obj* dict, const char* path)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict || !path || !*path)
        return nullptr;
    char buffer[256];
    // The path is copied because vtq_strsep writes into its input. Paths of 256 characters or more
    // give null, which leaves room for the closing NUL in the strcpy below.
    if (std::strlen(path) >= sizeof buffer)
        return nullptr;
    std::strcpy(buffer, path);

    // MuPDF's fz_try is built on setjmp, and an ordinary local changed inside it may have lost its
    // value after a throw. That is why the result is volatile.
    pdf_obj* volatile result = nullptr;
    fz_try(ctx) {
        pdf_obj* current = dict;
        char* cursor = buffer;
        char* key = vtq_strsep(&cursor, "/");
        while (key) {
            // A doubled slash gives an empty token, which is looked up as a key like the others.
            pdf_obj* value = pdf_resolve_indirect(ctx, pdf_dict_gets(ctx, current, key));
            if (!value || pdf_is_null(ctx, value)) {
                current = nullptr;
                break;
            }
            // A trailing "/" adds no key.
            const bool last = !cursor || !*cursor;
            if (last) {
                result = value;
                break;
            }
            // Keys remain, so the value has to be a dictionary to go on. The break leaves the
            // loop, and the fz_try block still runs to its end, which a return would cut short.
            if (!pdf_is_dict(ctx, value)) {
                current = nullptr;
                break;
            }
            current = value;
            key = vtq_strsep(&cursor, "/");
        }
    }
    fz_catch(ctx) {
        result = nullptr;
    }
    return result;
}

const pdf_obj* TPDFGetObjectForPath(const pdf_obj* dict, const char* path)
{
    return TPDFGetMutableObjectForPath(const_cast<pdf_obj*>(dict), path);
}

// The text must be writable. Neighbouring delimiters give empty tokens, so "a//b" yields "a", ""
// and "b". After the last token the cursor becomes null, and the next call returns null.
char* vtq_strsep(char** cursor, const char* delimiters)
{
    if (!cursor || !*cursor)
        return nullptr;
    char* token = *cursor;
    char* end = token + std::strcspn(token, delimiters ? delimiters : "");
    if (*end) {
        *end = '\0';
        *cursor = end + 1;
    } else {
        *cursor = nullptr;
    }
    return token;
}

std::string VTQCryptToBase16(const unsigned char* digest)
{
    if (!digest)
        return {};
    return hex(digest, 16, zEncode);
}

static void md5(const void* data, size_t length, unsigned char digest[16])
{
    fz_md5 state;
    fz_md5_init(&state);
    // Null or empty data skips the update, and the result is the digest of an empty message.
    if (data && length)
        fz_md5_update(&state, static_cast<const unsigned char*>(data), length);
    fz_md5_final(&state, digest);
}

std::string VTQGenerateMD5Base16(const unsigned char* data, unsigned int length)
{
    unsigned char digest[16];
    md5(data, length, digest);
    return hex(digest, 16, zEncode);
}

std::string VTQGenerateMD5Base16_v2(const void* data, unsigned long length)
{
    unsigned char digest[16];
    md5(data, length, digest);
    return hex(digest, 16, zEncodeUpper);
}

std::string VTQCFXByteStringHexDecode(const std::string& text)
{
    std::string out;
    // Holds the high digit that waits for its partner, 0 to 15, or -1 when none waits.
    int pending = -1;
    for (char c : text) {
        if (c == '>')
            break;
        const int v = hexValue(c);
        if (v < 0)
            continue;  // white space and other bytes are skipped
        if (pending < 0) {
            pending = v;
        } else {
            out.push_back(static_cast<char>(pending << 4 | v));
            pending = -1;
        }
    }
    // "48 6>" gives the bytes 0x48 and 0x60, the lone last digit taking the upper half.
    if (pending >= 0)
        out.push_back(static_cast<char>(pending << 4));
    return out;
}

// Both outputs are written on success alone, so after a false answer the caller has nothing to
// free.
bool GetFileContent(std::string path, void** out, unsigned long& size)
{
    if (!out)
        return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        std::perror("无法打开文件");
        return false;
    }
    // Only a regular file has a length to read; a folder or device would report a bogus one.
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        // A successful fstat on a folder or device leaves errno without a matching reason, so one
        // is set for perror to print.
        errno = EISDIR;
        std::perror("无法打开文件");
        std::fclose(file);
        return false;
    }
    // Stays -1 when the seek to the end fails, so the test below catches that as well as a failing
    // ftell.
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::perror("无法读取文件长度");
        std::fclose(file);
        return false;
    }
    // malloc(0) may answer null; keep one byte so an empty file still reads as success.
    void* buffer = std::malloc(length > 0 ? static_cast<size_t>(length) : 1);
    if (!buffer) {
        std::fclose(file);
        // Set after fclose, which may change errno itself.
        errno = ENOMEM;
        std::perror("内存分配失败");
        return false;
    }
    const size_t read = length > 0 ? std::fread(buffer, 1, static_cast<size_t>(length), file) : 0;
    std::fclose(file);
    // For an empty file both sides are 0, and the one-byte buffer is handed over with size 0.
    if (read != static_cast<size_t>(length)) {
        std::free(buffer);
        std::fprintf(stderr, "读取文件不完整: %zu / %ld\n", read, length);
        return false;
    }
    *out = buffer;
    size = static_cast<unsigned long>(length);
    return true;
}
