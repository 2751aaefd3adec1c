/*
 * Loads a PDF through MuPDF, reports its security and information entries, and saves it as a full
 * rewrite or as an update appended to the bytes it came from. Both loaders end in finishLoad,
 * which records the size and last cross-reference position that updates build on. Before an
 * update, updateBase or diskBase confirms that base, and VTQPDFCreator then writes on top of it.
 * After a successful save the m_base and m_sink fields and the two maps of carried objects move on
 * together, so their order of assignment matters. The encryption setters just fill m_crypt, which
 * takes effect at the next save.
 */
#include "core/document/VTQPDFDocument.h"

#include "core/appearance/VTQAPStream.h"
#include "core/appearance/VTQRS_FontMap.h"
#include "core/content/VTQImportedNavigation.h"
#include "core/document/VTQReplaceFile.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQLibrary.h"
#include "core/document/VTQPDFCreator.h"
#include "core/document/VTQXMPDates.h"
#include "core/fonts/CropFont.h"
#include "core/fonts/VTQPDFFont.h"
#include "core/navigation/VTQNavigationHelpers.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// At most this many bytes from the start, and kTailPrint bytes from the end, are kept as a
// fingerprint to recognise the source file later. A shorter file is kept whole.
constexpr size_t kHeadPrint = 4096;

// Counts attempts, not successes: it is raised just before MuPDF opens the source, so a damaged
// file counts while a missing one, refused earlier, does not.
std::atomic<uint64_t> g_openCount{0};
constexpr size_t kTailPrint = 1024;

// The documents loaded from a path and that path. Used only from the engine queue.
std::map<const VTQPDFDocument*, std::string>& docPaths()
{
    // Allocated once and never freed, so a document destroyed while the process exits can still
    // remove its entry.
    static auto* paths = new std::map<const VTQPDFDocument*, std::string>();
    return *paths;
}

// Fills `out` with exactly `length` bytes or returns false. A short read is continued, while
// reaching the end of the file early is a failure, after which the content of `out` must not be
// used. The position of the descriptor does not move.
bool readAt(int fd, int64_t offset, size_t length, std::string* out)
{
    out->assign(length, '\0');
    size_t done = 0;
    while (done < length) {
        const ssize_t n = pread(fd, out->data() + done, length - done, static_cast<off_t>(offset + done));
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The offset after the last "startxref" in the end of a file, or -1.
int64_t lastStartxref(const std::string& tail)
{
    const size_t at = tail.rfind("startxref");
    if (at == std::string::npos)
        return -1;
    // Nine is the length of the keyword. The number may follow after spaces, tabs or line ends, so
    // a keyword, a line end and 1234 give 1234.
    size_t i = at + 9;
    while (i < tail.size() && (tail[i] == ' ' || tail[i] == '\r' || tail[i] == '\n' || tail[i] == '\t'))
        ++i;
    int64_t value = 0;
    size_t digits = 0;
    // Eighteen digits stay below 10^18, which fits in 64 signed bits, so the multiplication cannot
    // overflow on a garbage tail.
    while (i < tail.size() && tail[i] >= '0' && tail[i] <= '9' && digits < 18) {
        value = value * 10 + (tail[i] - '0');
        ++i;
        ++digits;
    }
    // The digit count tells a real offset of 0 from a keyword with no number behind it.
    return digits ? value : -1;
}

// Writes the low byte first whatever the byte order of the machine: 0x20AC becomes AC 20. Values
// above 0xFFFF must be split into surrogates before the call.
void appendUtf16(std::string& out, uint32_t unit)
{
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>((unit >> 8) & 0xFF));
}

// UTF-8 (as MuPDF gives text) to UTF-16LE code units, two bytes each.
std::string utf8ToUtf16le(const char* text)
{
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t c = *p;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c = extra == 3 ? (c & 0x07) : extra == 2 ? (c & 0x0F) : extra == 1 ? (c & 0x1F) : c;
        ++p;
        // The loop stops at the first byte that is not a continuation byte. The terminating zero
        // is such a byte, so a sequence cut off at the end of the text is never read past it, and
        // the leftover count turns it into U+FFFD below.
        for (; extra > 0 && (*p & 0xC0) == 0x80; --extra, ++p)
            c = (c << 6) | (*p & 0x3F);
        if (extra > 0 || c > 0x10FFFF)
            c = 0xFFFD;
        // Code points beyond 16 bits become a surrogate pair. U+1F600 less 0x10000 is 0xF600; its
        // upper ten bits give 0xD83D and its lower ten bits 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            appendUtf16(out, 0xD800 + (c >> 10));
            appendUtf16(out, 0xDC00 + (c & 0x3FF));
        } else {
            appendUtf16(out, c);
        }
    }
    return out;
}

// The reverse direction, with `count` in 16-bit units rather than bytes. A zero unit does not end
// the text.
std::string utf16leToUtf8(const unsigned short* text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        uint32_t c = text[i];
        // Both halves must be present and in order to be joined, and the second is then skipped.
        // 0xD83D followed by 0xDE00 gives U+1F600 again; a half on its own becomes U+FFFD.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        char buffer[8];
        // fz_runetochar returns the number of bytes it wrote and adds no terminator, hence the
        // explicit length in the append.
        const int n = fz_runetochar(buffer, static_cast<int>(c));
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

// Sorts a failed open into 5 for encryption that is not supported, 2 for a path that cannot be
// read and 3 for the rest. The first case rests on the wording of MuPDF's messages, so check these
// strings when MuPDF is updated. A source without a path passes null and skips the access test.
int openErrorCode(const char* message, const char* path)
{
    if (message && (strstr(message, "encryption handler") || strstr(message, "unsupported encryption") ||
                    strstr(message, "unknown encryption")))
        return 5;
    if (path && access(path, R_OK) != 0)
        return 2;
    return 3;
}

}  // namespace

// The settings object exists from the start, so setters and savers use m_crypt without a null
// check.
VTQPDFDocument::VTQPDFDocument() : m_crypt(std::make_unique<VTQPDFCrypt>()) {}

VTQPDFDocument::~VTQPDFDocument()
{
    // The map is keyed by address. An entry left behind could give its path to a later document
    // allocated at the same place.
    docPaths().erase(this);
    fz_context* ctx = vtq::ctx();
    // Pages still held give nothing back once the document is gone: their dictionaries go now.
    std::lock_guard guard(m_keptPageDictsLock);
    if (ctx)
        for (pdf_obj* dict : m_keptPageDicts)
            pdf_drop_obj(ctx, dict);
    m_keptPageDicts.clear();
    if (m_document) {
        // Both caches are told while the pointer still refers to a live document; the drop comes
        // after them.
        VTQRS_FontMap::ForgetDocument(m_document);
        vtq::ap::forgetSharedStreams(m_document);
        if (ctx)
            pdf_drop_document(ctx, m_document);
    }
}

// Takes one reference on the dictionary and records it, so that either ReleasePageDict or the
// destructor can give it back, whichever comes first. Returns the same pointer, or null without a
// context or a dictionary.
pdf_obj* VTQPDFDocument::KeepPageDict(pdf_obj* dict)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !dict)
        return nullptr;
    std::lock_guard guard(m_keptPageDictsLock);
    m_keptPageDicts.insert(dict);
    return pdf_keep_obj(ctx, dict);
}

// The record decides whether a reference is still owed: a dictionary that is not recorded is
// ignored, which prevents a second drop. Erasing by iterator removes one entry for the one
// reference dropped.
void VTQPDFDocument::ReleasePageDict(pdf_obj* dict)
{
    std::lock_guard guard(m_keptPageDictsLock);
    const auto kept = m_keptPageDicts.find(dict);
    if (kept == m_keptPageDicts.end())
        return;
    m_keptPageDicts.erase(kept);
    if (fz_context* ctx = vtq::ctx())
        pdf_drop_obj(ctx, dict);
}

uint64_t VTQPDFDocument::OpenCount()
{
    return g_openCount.load();
}

// Null for a document that was created here or read through a file-access record. The pointer
// refers into the map and is good only until that document is destroyed.
const std::string* VTQPDFDocument::SourcePath(const VTQPDFDocument* document)
{
    const auto it = docPaths().find(document);
    return it == docPaths().end() ? nullptr : &it->second;
}

// Works once per object: it refuses when a document is already held. Nothing is stored in the
// members until MuPDF has built everything.
bool VTQPDFDocument::CreateNewDocument()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || m_document)
        return false;
    pdf_document* volatile created = nullptr;
    fz_try(ctx) {
        created = pdf_create_document(ctx);
        // SetInfo writes only into an information dictionary that exists, so a new document gets
        // an empty one at once.
        pdf_dict_put_drop(ctx, pdf_trailer(ctx, created), PDF_NAME(Info), pdf_add_new_dict(ctx, created, 4));
    }
    fz_catch(ctx) {
        pdf_drop_document(ctx, created);
        return false;
    }
    m_document = created;
    // Marks a document with no source bytes. Incremental saves are refused for it, and the
    // password, version and repair queries answer as if nothing had been loaded.
    m_created = true;
    return m_document != nullptr;
}

// Returns 0 on success, 1 without a context or path or when a document is already held, 2 for a
// file that cannot be read, 3 for a damaged one, 4 for a wrong password, 5 for unsupported
// encryption and 6 when MuPDF fails while unlocking or counting pages.
int VTQPDFDocument::LoadDocument(const char* path, const char* password)
{
    m_encrypted = 0;
    m_locked = 0;
    fz_context* ctx = vtq::ctx();
    if (!ctx || !path || m_document)
        return 1;
    struct stat info {};
    // Directories, pipes and devices are refused here, before MuPDF tries to seek in them.
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode) || access(path, R_OK) != 0)
        return 2;

    pdf_document* volatile opened = nullptr;
    ++g_openCount;
    fz_try(ctx) {
        opened = pdf_open_document(ctx, path);
    }
    fz_catch(ctx) {
        return openErrorCode(fz_caught_message(ctx), path);
    }
    // finishLoad owns `opened` from here on, also when it fails, so it must not be dropped in this
    // method.
    const int code = finishLoad(opened, password);
    if (code != 0)
        return code;

    // Registered only after the load has succeeded, so a failed load leaves no path behind.
    if (!docPaths().count(this))
        docPaths()[this] = path;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        // Head and tail may overlap: a file of 3000 bytes gives a head of all 3000 and a tail of
        // its last 1024.
        const size_t head = static_cast<size_t>(std::min<int64_t>(m_loadedSize, kHeadPrint));
        const size_t tail = static_cast<size_t>(std::min<int64_t>(m_loadedSize, kTailPrint));
        if (!readAt(fd, 0, head, &m_headPrint) ||
            !readAt(fd, m_loadedSize - static_cast<int64_t>(tail), tail, &m_tailPrint)) {
            m_headPrint.clear();  // no fingerprint: no update can be based on the file
            m_tailPrint.clear();
        }
        close(fd);
    }
    return 0;
}

// Uses the same result codes as the path variant, with 1 also standing for too little memory. No
// path is registered, so later updates are based on the bytes held in memory.
int VTQPDFDocument::LoadDocument(FPDF_FILEACCESS* access, const char* password)
{
    m_encrypted = 0;
    m_locked = 0;
    fz_context* ctx = vtq::ctx();
    if (!ctx || m_document)
        return 1;
    if (!access || !access->m_GetBlock)
        return 2;
    if (access->m_FileLen == 0)
        return 3;
    // The whole source is taken into memory once: MuPDF then reads it at any position, and the
    // caller's record is needed no more.
    std::string bytes;
    // A source too large for memory ends as an error code instead of an exception leaving the
    // loader.
    try {
        bytes.resize(access->m_FileLen);
    } catch (...) {
        return 1;
    }
    constexpr unsigned long kBlock = 1 << 16;
    // Reads in blocks of 64 KiB with a shorter last one: 150000 bytes are asked for as 65536,
    // 65536 and 18928.
    for (unsigned long at = 0; at < access->m_FileLen; at += kBlock) {
        const unsigned long n = std::min(kBlock, access->m_FileLen - at);
        if (!access->m_GetBlock(access->m_Param, at, reinterpret_cast<unsigned char*>(bytes.data() + at), n))
            return 2;
    }
    // fz_open_memory borrows the bytes instead of copying them. They must be in the member before
    // the stream is opened, and stay there unchanged as long as the document may read them.
    m_sourceBytes = std::move(bytes);

    pdf_document* volatile opened = nullptr;
    fz_stream* volatile stream = nullptr;
    ++g_openCount;
    fz_try(ctx) {
        stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(m_sourceBytes.data()), m_sourceBytes.size());
        opened = pdf_open_document_with_stream(ctx, stream);
    }
    fz_always(ctx) {
        // The document holds its own reference to the stream, so this one is dropped on success
        // and on failure alike.
        fz_drop_stream(ctx, stream);
    }
    fz_catch(ctx) {
        m_sourceBytes.clear();
        return openErrorCode(fz_caught_message(ctx), nullptr);
    }
    const int code = finishLoad(opened, password);
    if (code != 0) {
        // Safe to empty only because finishLoad has already dropped the document that was reading
        // from these bytes.
        m_sourceBytes.clear();
        return code;
    }
    m_headPrint = m_sourceBytes.substr(0, kHeadPrint);
    m_tailPrint = m_sourceBytes.substr(m_sourceBytes.size() - std::min(m_sourceBytes.size(), kTailPrint));
    return 0;
}

// Unlocks, checks the page tree and records what an update is based on. Takes `opened`.
int VTQPDFDocument::finishLoad(pdf_document* opened, const char* password)
{
    fz_context* ctx = vtq::ctx();
    const std::string given = password ? password : "";
    bool owner = false;
    // Changed inside fz_try and read after a possible longjmp, so these two must be volatile to
    // keep their values.
    volatile int code = 0;
    volatile bool needsPassword = false;
    fz_try(ctx) {
        // Asked once, before unlocking: the question itself tries the empty password, which
        // would replace the key of a document already unlocked with its password.
        needsPassword = pdf_needs_password(ctx, opened) != 0;
        if (needsPassword) {
            // MuPDF answers with bits: 0 means the password fits neither role, and bit value 4
            // means it opened the file as owner.
            const int bits = pdf_authenticate_password(ctx, opened, given.c_str());
            if (bits == 0)
                code = 4;
            owner = (bits & 4) != 0;
        }
        // A file cut short can lose its whole page tree and still be "repaired" by MuPDF into
        // a document without pages; that is a damaged file, not an empty one. A sound file
        // whose page tree is empty stays a document without pages.
        if (code == 0 && pdf_count_pages(ctx, opened) <= 0 && opened->repair_attempted)
            code = 3;
    }
    fz_catch(ctx) {
        // A code set before the exception is more precise and is kept; 6 stands for a failure with
        // no other cause known.
        code = code ? code : 6;
    }
    if (code != 0) {
        // Dropped here on every failing path, which is why the loaders never do it themselves.
        pdf_drop_document(ctx, opened);
        if (code == 4)
            m_encrypted = m_locked = 1;
        return code;
    }

    m_document = opened;
    m_password = given;
    m_encrypted = m_document->crypt != nullptr;
    if (m_encrypted) {
        // The engine's own handler gives the key that later saves use, and the owner state of
        // a file that opened without a password but was given the owner password.
        pdf_obj* encrypt = encryptDictionary();
        const std::string id0 = firstId();
        using vtq::security::PasswordKind;
        PasswordKind kind = vtq::security::authenticate(ctx, encrypt, id0, given, &m_sourceSecurity);
        // The file may have opened with the empty password although the caller gave another that
        // fits neither role. The empty one is then tried to obtain the key, and the useless one is
        // forgotten so that GetPassword does not report it.
        if (kind == PasswordKind::None && !given.empty()) {
            kind = vtq::security::authenticate(ctx, encrypt, id0, "", &m_sourceSecurity);
            m_password.clear();
        }
        // When a password was needed, the bit from MuPDF has already settled the owner state.
        // Otherwise MuPDF was never asked about the given password, so the answer comes from the
        // handler above.
        if (!needsPassword && !given.empty())
            owner = kind == PasswordKind::Owner;
    }
    m_ownerUnlocked = owner;

    fz_try(ctx) {
        m_loadedSize = m_document->file_size;
        // Falls back to measuring the stream when MuPDF has not recorded a size.
        if (m_loadedSize <= 0 && m_document->file) {
            fz_seek(ctx, m_document->file, 0, SEEK_END);
            m_loadedSize = fz_tell(ctx, m_document->file);
        }
        // Equal now, but they part later: m_baseSize grows with each update appended to the
        // source, while m_loadedSize keeps marking where the tail fingerprint was taken.
        m_baseSize = m_loadedSize;
        m_baseStartxref = m_document->startxref;
        // The four bytes at the last cross-reference position tell its form: the word xref starts
        // a plain table, and anything else is taken as a cross-reference stream. The answer is
        // passed to the creator together with the base.
        unsigned char word[4] = {};
        fz_seek(ctx, m_document->file, m_baseStartxref, SEEK_SET);
        const size_t n = fz_read(ctx, m_document->file, word, 4);
        m_baseXrefIsStream = !(n == 4 && memcmp(word, "xref", 4) == 0);
    }
    fz_catch(ctx) {
        // A base of 0 makes updateBase and diskBase refuse updates. The document itself is usable,
        // so the load still succeeds.
        m_baseSize = 0;
    }
    return 0;
}

// The result is borrowed from the trailer: callers must not drop it or use it once the document is
// gone. Null covers no context, no document, no entry and an entry that is not a dictionary.
pdf_obj* VTQPDFDocument::encryptDictionary() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return nullptr;
    pdf_obj* volatile dict = nullptr;
    fz_try(ctx) {
        dict = pdf_dict_get(ctx, pdf_trailer(ctx, m_document), PDF_NAME(Encrypt));
        if (!pdf_is_dict(ctx, dict))
            dict = nullptr;
    }
    fz_catch(ctx) {
        dict = nullptr;
    }
    return dict;
}

// The identifier is binary and may contain zero bytes, so it is copied by length. A file without
// one gives an empty string, which is passed on to the password checks as it is. Needs a loaded
// document.
std::string VTQPDFDocument::firstId() const
{
    fz_context* ctx = vtq::ctx();
    std::string id;
    fz_try(ctx) {
        pdf_obj* first = pdf_array_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, m_document), PDF_NAME(ID)), 0);
        if (pdf_is_string(ctx, first))
            id.assign(pdf_to_str_buf(ctx, first), pdf_to_str_len(ctx, first));
    }
    fz_catch(ctx) {
        id.clear();
    }
    return id;
}

// Null means there is no loaded file, and an empty string means it opened without a password. For
// an unencrypted file it returns whatever the caller gave. The pointer lasts until m_password
// changes or the document is destroyed.
const char* VTQPDFDocument::GetPassword() const
{
    if (!m_document || m_created)
        return nullptr;
    return m_password.c_str();
}

// True when the file has no encryption, since there is nothing to unlock. On a match it also sets
// m_ownerUnlocked, which changes what GetPermissions and CheckOwnerUnlocked answer afterwards. The
// key from loading stays untouched because null is passed for the security record.
bool VTQPDFDocument::CheckOwnerPassword(const char* password)
{
    if (!m_document || m_created || !m_document->crypt)
        return true;
    pdf_obj* encrypt = encryptDictionary();
    if (!encrypt)
        return true;
    if (!password || !*password)
        return false;
    fz_context* ctx = vtq::ctx();
    const std::string id0 = firstId();
    // Tested first, so a file that uses one password for both roles is not unlocked as owner by
    // it.
    if (vtq::security::isUserPassword(ctx, encrypt, id0, password))
        return false;
    if (vtq::security::authenticate(ctx, encrypt, id0, password, nullptr) != vtq::security::PasswordKind::Owner)
        return false;
    m_ownerUnlocked = true;
    return true;
}

// An unencrypted document answers false and a missing one true, so a caller that wants to know
// whether editing is restricted has to look at the encryption first.
bool VTQPDFDocument::CheckOwnerUnlocked() const
{
    if (!m_document)
        return true;
    if (!m_document->crypt)
        return false;
    return m_ownerUnlocked;
}

// Accepts the owner password only; a matching user password gives false. Unlike CheckOwnerPassword
// it changes no state and takes null as the empty password. The second argument has no effect.
bool VTQPDFDocument::CheckPassword(const char* password, bool) const
{
    if (!m_document || m_created)
        return false;
    pdf_obj* encrypt = encryptDictionary();
    if (!encrypt)
        return true;
    return vtq::security::authenticate(vtq::ctx(), encrypt, firstId(), password ? password : "", nullptr) ==
           vtq::security::PasswordKind::Owner;
}

namespace {
// All ones stands for no restrictions, which is the answer for a document without encryption. The
// cast keeps the bits of MuPDF's signed value, so callers can shift it without sign extension.
uint32_t permissionWord(pdf_document* doc)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !doc || !doc->crypt)
        return 0xFFFFFFFFu;
    volatile uint32_t word = 0xFFFFFFFFu;
    fz_try(ctx) {
        word = static_cast<uint32_t>(pdf_crypt_permissions(ctx, doc->crypt));
    }
    fz_catch(ctx) {
        word = 0xFFFFFFFFu;
    }
    return word;
}
}  // namespace

// Gives 0 for no restrictions, 1 for a restricted document and 2 for a restricted one that is
// unlocked as owner. Unencrypted documents leave at the word test, before CheckOwnerUnlocked is
// asked.
int VTQPDFDocument::GetPermissions() const
{
    if (!m_document)
        return 0;
    const uint32_t word = permissionWord(m_document);
    if (word == 0 || word == 0xFFFFFFFFu)
        return 0;
    return 1 + (CheckOwnerUnlocked() ? 1 : 0);
}

_VTQPDFDocumentPermissionsInfo VTQPDFDocument::GetPermissionsInfo() const
{
    // The fields start at 1, so a missing document and a word of 0 both report everything as
    // allowed.
    _VTQPDFDocumentPermissionsInfo info;
    if (!m_document)
        return info;
    const uint32_t word = permissionWord(m_document);
    if (word == 0)
        return info;
    // Counts bits from 0 where the format counts from 1, so bit(2) is its bit 3. The word
    // 0xFFFFF0C4 has this bit set and the other six tested here clear: printing is allowed and
    // nothing else.
    auto bit = [word](int n) -> uint32_t { return (word >> n) & 1u; };
    info.allowsPrinting = bit(2);
    info.allowsHighQualityPrinting = bit(11);
    info.allowsCopying = bit(4);
    info.allowsDocumentChanges = bit(3);
    info.allowsDocumentAssembly = bit(10);
    info.allowsCommenting = bit(5);
    info.allowsFormFieldEntry = bit(8);
    return info;
}

// Gives 0 for public-key security, 1 for password security and 2 for none or another handler.
// GetEncryptAlgorithm uses the value to choose which crypt filter to read.
int VTQPDFDocument::GetEncryptCategory() const
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* encrypt = m_created ? nullptr : encryptDictionary();
    if (!encrypt)
        return 2;
    volatile int category = 2;
    fz_try(ctx) {
        pdf_obj* filter = pdf_dict_get(ctx, encrypt, PDF_NAME(Filter));
        if (pdf_is_name(ctx, filter) && strcmp(pdf_to_name(ctx, filter), "Adobe.PubSec") == 0)
            category = 0;
        else if (pdf_name_eq(ctx, filter, PDF_NAME(Standard)))
            category = 1;
    }
    fz_catch(ctx) {
        category = 2;
    }
    return category;
}

_VTQPDFDocumentEncryptAlgo VTQPDFDocument::GetEncryptAlgorithm() const
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* encrypt = m_created ? nullptr : encryptDictionary();
    if (!encrypt)
        return VTQPDFDocumentEncryptAlgoNone;
    const int category = GetEncryptCategory();
    // Stays in force when the dictionary has no crypt filters, as in older files, which know RC4
    // only.
    volatile int algorithm = VTQPDFDocumentEncryptAlgoRC4;
    fz_try(ctx) {
        pdf_obj* cf = pdf_dict_get(ctx, encrypt, PDF_NAME(CF));
        if (pdf_is_dict(ctx, cf) && category != 2) {
            // The two handlers keep their settings under different names, hence the choice by
            // category. A filter whose method is not one of the three known ones is reported as
            // None.
            pdf_obj* filter = pdf_dict_gets(ctx, cf, category == 1 ? "StdCF" : "DefaultCryptFilter");
            if (pdf_is_dict(ctx, filter)) {
                pdf_obj* cfm = pdf_dict_get(ctx, filter, PDF_NAME(CFM));
                if (pdf_name_eq(ctx, cfm, PDF_NAME(V2)))
                    algorithm = VTQPDFDocumentEncryptAlgoRC4;
                else if (pdf_name_eq(ctx, cfm, PDF_NAME(AESV2)))
                    algorithm = VTQPDFDocumentEncryptAlgoAES128;
                else if (pdf_name_eq(ctx, cfm, PDF_NAME(AESV3)))
                    algorithm = VTQPDFDocumentEncryptAlgoAES256;
                else
                    algorithm = VTQPDFDocumentEncryptAlgoNone;
            }
        }
    }
    fz_catch(ctx) {
        algorithm = VTQPDFDocumentEncryptAlgoNone;
    }
    return static_cast<_VTQPDFDocumentEncryptAlgo>(algorithm);
}

// Meant to be called twice: first to learn the size, then with a buffer that large. The buffer is
// written only if everything fits, and the size needed is returned either way. An absent key in an
// existing dictionary gives 2, the terminator alone, whereas 0 means no dictionary or a failure.
unsigned long VTQPDFDocument::GetInfo(const char* key, void* buffer, unsigned long length) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document || !key)
        return 0;
    std::string text;
    volatile bool haveInfo = false;
    fz_try(ctx) {
        pdf_obj* info = pdf_dict_get(ctx, pdf_trailer(ctx, m_document), PDF_NAME(Info));
        if (pdf_is_dict(ctx, info)) {
            haveInfo = true;
            pdf_obj* value = pdf_dict_gets(ctx, info, key);
            if (pdf_is_string(ctx, value))
                text = utf8ToUtf16le(pdf_to_text_string(ctx, value));
            else if (pdf_is_name(ctx, value))
                text = utf8ToUtf16le(pdf_to_name(ctx, value));
        }
    }
    fz_catch(ctx) {
        return 0;
    }
    if (!haveInfo)
        return 0;
    // The terminator is one UTF-16 unit, so "Hi" takes 4 + 2 = 6 bytes.
    text.append(2, '\0');
    if (buffer && length >= text.size())
        memcpy(buffer, text.data(), text.size());
    return static_cast<unsigned long>(text.size());
}

// `count` is in UTF-16 units, and null text is accepted only with a count of 0. Returns false when
// the document has no information dictionary, because none is created here.
bool VTQPDFDocument::SetInfo(const char* key, const unsigned short* text, int count)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !key || !*key || !m_document || count < 0 || (!text && count > 0))
        return false;
    const std::string utf8 = utf16leToUtf8(text, count);
    fz_buffer* volatile loaded = nullptr;
    fz_buffer* volatile changed = nullptr;
    volatile bool ok = false;
    fz_try(ctx) {
        pdf_obj* trailer = pdf_trailer(ctx, m_document);
        pdf_obj* info = pdf_dict_get(ctx, trailer, PDF_NAME(Info));
        if (pdf_is_dict(ctx, info)) {
            pdf_dict_puts_drop(ctx, info, key, vtq::nav::newTextString(vtq::nav::utf16FromUTF8(utf8)));
            ok = true;
            // Readers that take the metadata stream first (PDF 2.0 leaves the information
            // dictionary behind) read the same title, author and subject.
            pdf_obj* metadata = pdf_dict_getp(ctx, trailer, "Root/Metadata");
            if (pdf_is_stream(ctx, metadata)) {
                loaded = pdf_load_stream(ctx, metadata);
                unsigned char* bytes = nullptr;
                const size_t size = fz_buffer_storage(ctx, loaded, &bytes);
                const std::string before(reinterpret_cast<const char*>(bytes), size);
                const std::string packet = VTQXMPWithInfo(before, key, utf8);
                // VTQXMPWithInfo returns the packet as it was for keys it does not map. Skipping
                // the write then keeps the stream from being marked as changed and carried by the
                // next update.
                if (packet != before) {
                    changed = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(packet.data()),
                                                             packet.size());
                    // The 0 says the bytes are not compressed. The old filter entries have to go
                    // with it, or a reader would try to decode plain text.
                    pdf_update_stream(ctx, m_document, metadata, changed, 0);
                    pdf_dict_del(ctx, metadata, PDF_NAME(Filter));
                    pdf_dict_del(ctx, metadata, PDF_NAME(DecodeParms));
                }
            }
        }
    }
    fz_always(ctx) {
        // Runs after success and after an exception; a buffer that was never made is still null,
        // which MuPDF accepts here.
        fz_drop_buffer(ctx, loaded);
        fz_drop_buffer(ctx, changed);
    }
    fz_catch(ctx) {
        ok = false;
    }
    return ok;
}

namespace {

// Where the element `name` starts and ends (past its end tag, or past "/>" when empty); npos
// when the packet has no such element.
std::pair<size_t, size_t> xmlElement(const std::string& packet, const std::string& name)
{
    // A plain text search rather than an XML parser. An empty dc:title element of 11 characters
    // that starts at position 3 gives the range 3 to 14.
    const std::string open = "<" + name;
    for (size_t at = packet.find(open); at != std::string::npos; at = packet.find(open, at + 1)) {
        const size_t after = at + open.size();
        // The character after the name must end it; otherwise a search for dc:title would also
        // stop at a longer name that begins the same way.
        if (after >= packet.size() || !(packet[after] == '>' || packet[after] == '/' || std::isspace(static_cast<unsigned char>(packet[after]))))
            continue;
        const size_t tagEnd = packet.find('>', after);
        if (tagEnd == std::string::npos)
            return {std::string::npos, std::string::npos};
        // An element closed within its own tag has no end tag, so looking further could swallow
        // text up to the end tag of a later element.
        if (packet[tagEnd - 1] == '/')
            return {at, tagEnd + 1};
        const std::string close = "</" + name + ">";
        const size_t end = packet.find(close, tagEnd);
        if (end == std::string::npos)
            return {std::string::npos, std::string::npos};
        return {at, end + close.size()};
    }
    return {std::string::npos, std::string::npos};
}

}  // namespace

// Goes through the text once, so the ampersands it inserts are not escaped again. Quotes are
// replaced only on request, since they need it inside attribute values but not in element text.
std::string VTQXMLEscaped(const std::string& text, bool quotes)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += quotes ? "&quot;" : "\""; break;
        case '\'': out += quotes ? "&apos;" : "'"; break;
        default: out += c;
        }
    }
    return out;
}

// Tries three places in turn: an existing element, then for plain texts an attribute, then a new
// description before the end of the RDF block. An unknown key, or a packet without that end, comes
// back unchanged, and SetInfo relies on this to skip the write.
std::string VTQXMPWithInfo(std::string packet, const std::string& key, const std::string& value)
{
    // One row ties a key of the information dictionary to its XMP property, the container the
    // value sits in, and the namespace needed when the property has to be added.
    struct Property {
        const char* key;
        const char* name;
        const char* array;  // "Alt", "Seq" or none for a plain text
        const char* prefix;
        const char* uri;
    };
    static const Property kProperties[] = {
        {"Title", "dc:title", "Alt", "dc", "http://purl.org/dc/elements/1.1/"},
        {"Subject", "dc:description", "Alt", "dc", "http://purl.org/dc/elements/1.1/"},
        {"Author", "dc:creator", "Seq", "dc", "http://purl.org/dc/elements/1.1/"},
        {"Keywords", "pdf:Keywords", nullptr, "pdf", "http://ns.adobe.com/pdf/1.3/"},
        {"Producer", "pdf:Producer", nullptr, "pdf", "http://ns.adobe.com/pdf/1.3/"},
        {"Creator", "xmp:CreatorTool", nullptr, "xmp", "http://ns.adobe.com/xap/1.0/"},
    };
    const Property* property = nullptr;
    for (const Property& p : kProperties)
        if (key == p.key)
            property = &p;
    if (!property)
        return packet;
    const std::string name = property->name;
    const std::string text = VTQXMLEscaped(value);
    std::string inner = text;
    // Titles and subjects are language alternatives and get a default-language item; authors are
    // an ordered list, here with the whole value as a single item.
    if (property->array)
        inner = std::string("<rdf:") + property->array + "><rdf:li" +
                (std::string(property->array) == "Alt" ? " xml:lang=\"x-default\"" : "") + ">" + text + "</rdf:li></rdf:" +
                property->array + ">";
    const std::string element = "<" + name + ">" + inner + "</" + name + ">";
    // The whole element is replaced, so titles in other languages go too and cannot contradict the
    // new one.
    if (const auto [from, to] = xmlElement(packet, name); from != std::string::npos)
        return packet.replace(from, to - from, element);
    if (!property->array) {
        // A plain text may stand as an attribute of its description.
        const std::string attribute = name + "=";
        for (size_t at = packet.find(attribute); at != std::string::npos; at = packet.find(attribute, at + 1)) {
            // White space must come before the name; otherwise the tail of a longer attribute name
            // would match as well.
            if (at == 0 || !std::isspace(static_cast<unsigned char>(packet[at - 1])))
                continue;
            const size_t quote = at + attribute.size();
            if (quote >= packet.size() || (packet[quote] != '"' && packet[quote] != '\''))
                continue;
            // The value ends at the same kind of quote that opened it, so an apostrophe within
            // double quotes does not cut it short.
            const size_t end = packet.find(packet[quote], quote + 1);
            if (end == std::string::npos)
                break;
            return packet.replace(quote + 1, end - quote - 1, text);
        }
    }
    // The added description declares its own namespace prefix, so it is valid whatever the rest of
    // the packet declares.
    const size_t end = packet.rfind("</rdf:RDF>");
    if (end == std::string::npos)
        return packet;
    return packet.insert(end, std::string("<rdf:Description rdf:about=\"\" xmlns:") + property->prefix + "=\"" +
                                  property->uri + "\">" + element + "</rdf:Description>\n");
}

// Both dates are replaced where they stand, as element or as attribute, but only the modification
// date is added when absent. The date is inserted without escaping, so it must not contain markup
// characters or quotes.
std::string VTQXMPWithModifyDate(std::string packet, const std::string& date)
{
    bool hasModifyDate = false;
    for (const std::string name : {"xmp:ModifyDate", "xmp:MetadataDate"}) {
        const std::string open = "<" + name + ">", close = "</" + name + ">", attribute = name + "=";
        if (const size_t at = packet.find(open); at != std::string::npos) {
            const size_t from = at + open.size();
            const size_t to = packet.find(close, from);
            if (to == std::string::npos)
                continue;
            packet.replace(from, to - from, date);
        } else if (const size_t at = packet.find(attribute); at != std::string::npos) {
            const size_t quote = at + attribute.size();
            if (quote >= packet.size() || (packet[quote] != '"' && packet[quote] != '\''))
                continue;
            const size_t to = packet.find(packet[quote], quote + 1);
            if (to == std::string::npos)
                continue;
            packet.replace(quote + 1, to - quote - 1, date);
        } else {
            continue;
        }
        // Reached only after a replacement took place, because the other paths continue the loop.
        // A malformed entry therefore counts as absent, and a new one is added below.
        if (name == "xmp:ModifyDate")
            hasModifyDate = true;
    }
    if (!hasModifyDate) {
        const size_t end = packet.rfind("</rdf:RDF>");
        if (end != std::string::npos)
            packet.insert(end, "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"
                               "<xmp:ModifyDate>" + date + "</xmp:ModifyDate></rdf:Description>\n");
    }
    return packet;
}


// Takes the same moment in the notation of each place and does not compare the two. Unlike SetInfo
// it creates the information dictionary when there is none.
bool VTQPDFDocument::SetModificationDate(const std::string& pdfDate, const std::string& xmpDate)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return false;
    fz_buffer* volatile loaded = nullptr;
    fz_buffer* volatile changed = nullptr;
    const bool ok = vtq::guarded(ctx, [&] {
        pdf_obj* trailer = pdf_trailer(ctx, m_document);
        pdf_obj* info = pdf_dict_get(ctx, trailer, PDF_NAME(Info));
        if (!pdf_is_dict(ctx, info)) {
            pdf_dict_put_drop(ctx, trailer, PDF_NAME(Info), pdf_add_new_dict(ctx, m_document, 1));
            info = pdf_dict_get(ctx, trailer, PDF_NAME(Info));
        }
        pdf_dict_put_drop(ctx, info, PDF_NAME(ModDate), pdf_new_text_string(ctx, pdfDate.c_str()));
        pdf_obj* metadata = pdf_dict_getp(ctx, trailer, "Root/Metadata");
        // Leaves the lambda, not the method, so the buffers are still dropped below. A document
        // without a metadata stream keeps just the dictionary entry.
        if (!pdf_is_stream(ctx, metadata))
            return;
        loaded = pdf_load_stream(ctx, metadata);
        unsigned char* bytes = nullptr;
        const size_t size = fz_buffer_storage(ctx, loaded, &bytes);
        const std::string packet = VTQXMPWithModifyDate(std::string(reinterpret_cast<const char*>(bytes), size), xmpDate);
        changed = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(packet.data()),
                                                 packet.size());
        // XMP stays plain text, as readers that scan files for it expect.
        pdf_update_stream(ctx, m_document, metadata, changed, 0);
        pdf_dict_del(ctx, metadata, PDF_NAME(Filter));
        pdf_dict_del(ctx, metadata, PDF_NAME(DecodeParms));
    });
    // There is no fz_always block here: the buffers are declared outside the lambda so that they
    // can be released once guarded has returned, whatever the outcome.
    fz_drop_buffer(ctx, loaded);
    fz_drop_buffer(ctx, changed);
    return ok;
}

// MuPDF packs the version into one number: 17 means 1.7, so dividing by 10 gives 1 here, and the
// remainder in GetMinorVersion gives 7. Both return 0 when there is no loaded file.
int VTQPDFDocument::GetMajorVersion() const
{
    if (!m_document || m_created)
        return 0;
    return pdf_version(vtq::ctx(), m_document) / 10;
}

int VTQPDFDocument::GetMinorVersion() const
{
    if (!m_document || m_created)
        return 0;
    return pdf_version(vtq::ctx(), m_document) % 10;
}

// A repair means MuPDF had to rebuild the cross-references by scanning. An update would refer back
// to the broken ones in the file, so CanSaveIncrementally refuses such documents.
bool VTQPDFDocument::HasRepaired() const
{
    if (!m_document || m_created)
        return false;
    return pdf_was_repaired(vtq::ctx(), m_document) != 0;
}

// ---- saving ----

void VTQPDFDocument::FontSubset()
{
    // Does nothing unless the library has a font object with at least one of its two names set.
    // The outcome is kept in m_subsetResult and does not stop the save that asked for it.
    VTQPDFFont* fonts = VTQLibrary::GetVTQPDFFont();
    if (!fonts || (fonts->GetFontName().empty() && fonts->GetOutFontName().empty()) || !m_document)
        return;
    m_subsetResult = CropFont::CropDocument(this);
}

// Whether the file at `path` is the one an update is based on now, and where it ends. It must
// begin with the bytes the document was read from; its end is the one the engine knows, or
// that plus the last update handed to a sink (the caller appended it).
bool VTQPDFDocument::diskBase(const std::string& path, int64_t* size, int64_t* startxref, bool* isStream) const
{
    // Without a fingerprint or a base size there is nothing to compare with. The output arguments
    // are written only when the method returns true.
    if (m_headPrint.empty() || m_baseSize <= 0)
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    std::string head, tail;
    // The file may have grown by appended updates but must not be shorter than it was at loading.
    // The tail is therefore compared at its old place, not at the present end of the file.
    const bool read = fstat(fd, &info) == 0 && info.st_size >= m_loadedSize &&
                      readAt(fd, 0, m_headPrint.size(), &head) &&
                      readAt(fd, m_loadedSize - static_cast<int64_t>(m_tailPrint.size()), m_tailPrint.size(), &tail);
    int64_t lastXref = -1;
    if (read) {
        std::string end;
        // The position of the newest cross-reference stands close to the end, so the last 1024
        // bytes are searched, or the whole file if it is shorter.
        const int64_t window = std::min<int64_t>(info.st_size, 1024);
        if (readAt(fd, info.st_size - window, static_cast<size_t>(window), &end))
            lastXref = lastStartxref(end);
    }
    close(fd);
    if (!read || head != m_headPrint || tail != m_tailPrint)
        return false;
    // Size and last cross-reference position must both match. With a base of 10000 bytes and an
    // update of 500 handed to a sink, a file of 10000 fits the first case and one of 10500 the
    // second; 10200 is a partly appended update and is refused.
    if (info.st_size == m_baseSize && lastXref == m_baseStartxref) {
        *size = m_baseSize;
        *startxref = m_baseStartxref;
    } else if (m_sinkBase == m_baseSize && info.st_size == m_sinkBase + m_sinkBytes && lastXref == m_sinkStartxref) {
        *size = info.st_size;
        *startxref = m_sinkStartxref;
    } else {
        return false;
    }
    *isStream = m_baseXrefIsStream;
    return true;
}

// What an update made now is based on: the source file as it stands on disk, or for a document
// read through a file-access record, the bytes it was read from.
bool VTQPDFDocument::updateBase(int64_t* size, int64_t* startxref, bool* isStream) const
{
    if (!m_document || m_created || m_baseSize <= 0)
        return false;
    // A document with a path is checked against the disk on every call, because other programs can
    // change the file at any time. Bytes held in memory cannot change that way, so their recorded
    // base is returned directly.
    if (const std::string* path = SourcePath(this))
        return diskBase(*path, size, startxref, isStream);
    *size = m_baseSize;
    *startxref = m_baseStartxref;
    *isStream = m_baseXrefIsStream;
    return true;
}

// Maps object numbers to the form an earlier update gave them, for the given base. If object 5 is
// in the base and the sink update held 5 and 8, a base that includes the latter yields 8 and the
// newer form of 5.
std::map<int, std::string> VTQPDFDocument::objectsInUpdates(int64_t baseSize) const
{
    std::map<int, std::string> carried = m_inUpdates;
    if (baseSize != m_baseSize)  // the caller appended the update last handed to a sink
        for (const auto& [num, form] : m_inSinkUpdate)
            carried[num] = form;
    return carried;
}

bool VTQPDFDocument::CanSaveIncrementally() const
{
    // Each condition rules out a sound base: a new document has none, a new password affects bytes
    // already written, a repaired file has unusable cross-references, and a replaced source is no
    // longer what the document reads.
    if (!m_document || m_created || m_crypt->HasPassword() || HasRepaired() || m_sourceReplaced ||
        m_fullSaveOnly)
        return false;
    int64_t size = 0, startxref = 0;
    bool isStream = false;
    // The numbers are thrown away, so savers call updateBase again to obtain them and must handle
    // a failure there too, as the file may have changed in between.
    return updateBase(&size, &startxref, &isStream);
}

// Writes an update that includes the signature object `signatureNum`, with `contentsBytes` passed
// on to the creator. Both outputs are set on success only. Unlike SaveAsCopy it does not record
// the update in the m_sink fields.
bool VTQPDFDocument::SaveSignatureUpdate(FPDF_FILEWRITE* sink, int signatureNum, int64_t contentsBytes,
                                         int64_t* baseSize, int64_t* byteRangeOffset)
{
    int64_t size = 0, startxref = 0;
    bool isStream = false;
    if (!sink || signatureNum <= 0 || contentsBytes <= 0 || !CanSaveIncrementally() ||
        !updateBase(&size, &startxref, &isStream))
        return false;
    VTQPDFCreator creator(m_document, sink);
    creator.SetSourceSecurity(m_sourceSecurity);
    creator.SetNewCrypt(m_crypt.get());
    creator.SetIncrementalBase(size, startxref, isStream);
    creator.SetObjectsInUpdates(objectsInUpdates(size));
    creator.SetSignatureDict(signatureNum, contentsBytes);
    // A negative offset means the signature dictionary was not among the objects written, so the
    // update is useless to the caller even if it was complete.
    if (!creator.Create(1) || creator.SignatureDictOffset() < 0)
        return false;
    *baseSize = size;
    *byteRangeOffset = creator.SignatureDictOffset();
    return true;
}

// The common path for all three kinds of save. Only an incremental save fills the output
// arguments, and each of them may be null.
bool VTQPDFDocument::saveToSink(FPDF_FILEWRITE* sink, int type, int64_t* baseSize, int64_t* baseStartxref,
                                int64_t* xrefPosition, std::map<int, std::string>* carried)
{
    VTQPDFCreator creator(m_document, sink);
    creator.SetSourceSecurity(m_sourceSecurity);
    if (m_packObjects)
        creator.PackObjects();
    if (type == VTQPDFDocumentSaveWithoutSecurity) {
        // Without security means none at all, also when passwords were set for other saves.
        creator.RemoveSecurity();
        return creator.Create(0);
    }
    creator.SetNewCrypt(m_crypt.get());
    if (type == VTQPDFDocumentSaveFull)
        return creator.Create(0);

    if (!CanSaveIncrementally())
        return false;
    int64_t size = 0, startxref = 0;
    bool isStream = false;
    if (!updateBase(&size, &startxref, &isStream))
        return false;
    creator.SetIncrementalBase(size, startxref, isStream);
    creator.SetObjectsInUpdates(objectsInUpdates(size));
    if (!creator.Create(1))
        return false;
    if (carried)
        *carried = creator.UpdatedObjects();
    if (baseSize)
        *baseSize = size;
    if (baseStartxref)
        *baseStartxref = startxref;
    // With nothing written there is no new cross-reference, and the one of the base remains the
    // newest.
    if (xrefPosition)
        *xrefPosition = creator.BytesWritten() ? creator.XrefPosition() : startxref;
    return true;
}

bool VTQPDFDocument::SaveAsCopy(FPDF_FILEWRITE* sink, _VTQPDFDocumentSaveType type, int fontSubset)
{
    if (!sink || !m_document || !vtq::ctx())
        return false;
    if (fontSubset)
        FontSubset();
    // An unknown value counts as incremental, so it can never cause a rewrite or remove the
    // security.
    const int kind = type == VTQPDFDocumentSaveFull || type == VTQPDFDocumentSaveWithoutSecurity
                         ? type : VTQPDFDocumentSaveIncremental;
    // Passes every block on to the caller's sink and counts what was accepted. `base` has to stay
    // the first member, because the callback receives a pointer to it and casts that back to the
    // whole struct.
    struct Counting {
        FPDF_FILEWRITE base;
        FPDF_FILEWRITE* target;
        int64_t bytes;
    } counting{};
    counting.base.version = 1;
    counting.base.WriteBlock = [](FPDF_FILEWRITE* self, const void* data, unsigned long size) -> int {
        auto* c = reinterpret_cast<Counting*>(self);
        if (!c->target->WriteBlock || !c->target->WriteBlock(c->target, data, size))
            return 0;
        c->bytes += static_cast<int64_t>(size);
        return 1;
    };
    counting.target = sink;
    int64_t base = 0, baseXref = 0, xref = 0;
    std::map<int, std::string> carried;
    const bool ok = saveToSink(&counting.base, kind, &base, &baseXref, &xref, &carried);
    if (ok && kind == VTQPDFDocumentSaveIncremental) {
        // Must run before the assignments below: objectsInUpdates compares `base` with the old
        // m_baseSize and reads the old m_inSinkUpdate to find out whether the caller appended the
        // previous update.
        m_inUpdates = objectsInUpdates(base);
        m_inSinkUpdate = counting.bytes > 0 ? std::move(carried) : std::map<int, std::string>();
        // The base this update was made on is what the file is now (the caller may have appended
        // the last update); the update itself becomes the base once the caller appends it.
        m_baseSize = base;
        m_baseStartxref = baseXref;
        // With a base of 10000 and 500 bytes written, diskBase will next accept a file of 10000 or
        // 10500 bytes. An empty update leaves nothing to append, and -1 matches no base.
        m_sinkBase = counting.bytes > 0 ? base : -1;
        m_sinkBytes = counting.bytes;
        m_sinkStartxref = xref;
    }
    return ok;
}

namespace {

// Collects an update in memory. As with any sink struct cast from its callback argument, `base`
// must remain first.
struct MemorySink {
    FPDF_FILEWRITE base;
    std::string bytes;
};

int memoryWrite(FPDF_FILEWRITE* self, const void* data, unsigned long size)
{
    // Running out of memory is reported as 0, a failed write, so no exception passes through the
    // code that calls the sink.
    try {
        reinterpret_cast<MemorySink*>(self)->bytes.append(static_cast<const char*>(data), size);
    } catch (...) {
        return 0;
    }
    return 1;
}

// Compares device and inode, so links and different spellings of one path count as the same file.
// False when either cannot be examined.
bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Continues after partial writes and repeats a call interrupted by a signal. A result of 0 is a
// failure, since retrying it could loop forever.
bool writeAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool VTQPDFDocument::appendUpdate(const std::string& path)
{
    // The update is made in memory first (it holds the changed objects only), then appended in
    // one write; a failed append is cut off again so the file stays as it was.
    const std::string* source = SourcePath(this);
    // Another path is allowed if the file there is a copy of the source: diskBase then tests that
    // file itself against the fingerprint.
    const bool ontoSource = source && (*source == path || sameFile(*source, path));
    int64_t size = 0, startxref = 0;
    bool isStream = false;
    if (!CanSaveIncrementally() || !(ontoSource ? updateBase(&size, &startxref, &isStream)
                                                : diskBase(path, &size, &startxref, &isStream)))
        return false;
    MemorySink memory{};
    memory.base.version = 1;
    memory.base.WriteBlock = memoryWrite;
    VTQPDFCreator creator(m_document, &memory.base);
    creator.SetSourceSecurity(m_sourceSecurity);
    creator.SetNewCrypt(m_crypt.get());
    creator.SetIncrementalBase(size, startxref, isStream);
    creator.SetObjectsInUpdates(objectsInUpdates(size));
    if (!creator.Create(1))
        return false;
    const int64_t xref = creator.XrefPosition();  // Create hands over every byte before it returns
    // No changes means success with the file untouched.
    if (memory.bytes.empty())
        return true;

    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // The size is checked again on the open descriptor. The offsets in the update assume it begins
    // exactly at `size`, and appending to a file that has grown since would make them wrong.
    // Success also requires that the data reached the disk.
    bool ok = fstat(fd, &info) == 0 && info.st_size == size && writeAll(fd, memory.bytes) && fsync(fd) == 0;
    // Truncates only if the file had the expected length before writing. If fstat failed, the
    // zeroed record cannot equal `size`, which is positive, so a file in an unknown state is not
    // cut.
    if (!ok && info.st_size == size) {
        // Cut off what part of the update got written; the caller learns of the failure either way.
        [[maybe_unused]] const int cut = ftruncate(fd, static_cast<off_t>(size));
    }
    if (close(fd) != 0)
        ok = false;
    // Only an append to the source moves the base; one to a copy leaves this document's own base
    // alone. The carried objects are collected before m_baseSize changes, for the same reason as
    // in SaveAsCopy. A base of 10000 with 500 bytes added becomes 10500.
    if (ok && ontoSource) {
        m_inUpdates = objectsInUpdates(size);
        for (const auto& [num, form] : creator.UpdatedObjects())
            m_inUpdates[num] = form;
        m_inSinkUpdate.clear();
        m_baseSize = size + static_cast<int64_t>(memory.bytes.size());
        m_baseStartxref = xref;
        // The update handed to a sink before is either part of the new base or obsolete, so it
        // must not be matched again.
        m_sinkBase = -1;
    }
    return ok;
}

// Copies the source file as the update base stands and returns that base, so SaveUpdatedCopy can
// continue right behind it. Works only for documents loaded from a path. After a failure the sink
// may already hold part of the file, which the caller has to discard.
bool VTQPDFDocument::copySource(FPDF_FILEWRITE* sink, int64_t* size, int64_t* startxref, bool* isStream)
{
    const std::string* source = SourcePath(this);
    if (!sink || !sink->WriteBlock || !m_document || !vtq::ctx() || !source || !CanSaveIncrementally() ||
        !updateBase(size, startxref, isStream))
        return false;
    const int fd = open(source->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The bytes the update is based on, exactly: a file that changed since the check is refused.
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && info.st_size == *size;
    std::string block;
    for (int64_t done = 0; ok && done < *size;) {
        // Blocks of 1 MiB limit the memory used: a file of 2.5 MiB takes three calls to the sink.
        const size_t length = static_cast<size_t>(std::min<int64_t>(*size - done, int64_t(1) << 20));
        ok = readAt(fd, done, length, &block) &&
             sink->WriteBlock(sink, block.data(), static_cast<unsigned long>(block.size())) != 0;
        done += static_cast<int64_t>(length);
    }
    close(fd);
    return ok;
}

// Pending edits are not included. The three values are required by copySource but have no use
// here.
bool VTQPDFDocument::SaveSourceCopy(FPDF_FILEWRITE* sink)
{
    int64_t size = 0, startxref = 0;
    bool isStream = false;
    return copySource(sink, &size, &startxref, &isStream);
}

// Writes the source and then the update into the same sink. The offsets fit because exactly `size`
// bytes come first. The recorded base stays as it is, since the source file does not change, and a
// false result may leave an incomplete copy in the sink.
bool VTQPDFDocument::SaveUpdatedCopy(FPDF_FILEWRITE* sink, int fontSubset)
{
    int64_t size = 0, startxref = 0;
    bool isStream = false;
    if (!copySource(sink, &size, &startxref, &isStream))
        return false;
    if (fontSubset)
        FontSubset();
    VTQPDFCreator creator(m_document, sink);
    creator.SetSourceSecurity(m_sourceSecurity);
    creator.SetNewCrypt(m_crypt.get());
    creator.SetIncrementalBase(size, startxref, isStream);
    creator.SetObjectsInUpdates(objectsInUpdates(size));
    return creator.Create(1);
}

bool VTQPDFDocument::rewriteFile(const std::string& path, int type)
{
    // Written next to the target and renamed over it when complete: the source the document
    // still reads and the user's file are never truncated, and a failure leaves both as they were.
    const std::string* source = SourcePath(this);
    const bool ontoSource = source && (*source == path || sameFile(*source, path));
    // The null outputs are fine because this path is taken for the two full kinds of save, which
    // never fill them.
    if (!VTQReplaceFile(path, [&](FPDF_FILEWRITE* sink) { return saveToSink(sink, type, nullptr, nullptr, nullptr, nullptr); }))
        return false;
    // The document goes on reading the old file, which is no longer the one at the path: an
    // update appended there would point into the wrong bytes.
    if (ontoSource)
        m_sourceReplaced = true;
    return true;
}

// Full saves and saves without security replace the file at the path, which need not exist yet. An
// incremental save needs a file there already, either the source or an identical copy of it.
bool VTQPDFDocument::SaveAsCopy(const char* path, _VTQPDFDocumentSaveType type, int fontSubset)
{
    if (!path || !*path || !m_document || !vtq::ctx())
        return false;
    if (fontSubset)
        FontSubset();
    if (type == VTQPDFDocumentSaveFull || type == VTQPDFDocumentSaveWithoutSecurity)
        return rewriteFile(path, type);
    // Any other value appends, as the sink variant does: it never truncates the file.
    return appendUpdate(path);
}

// Works in two stages: a quick scan for an object marked as changed, then, only if one is found in
// a loaded file, a closer look at whether an update would carry anything.
bool VTQPDFDocument::isDirty()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_document)
        return false;
    int len = 0;
    fz_try(ctx) {
        len = pdf_xref_len(ctx, m_document);
    }
    fz_catch(ctx) {
        len = 0;
    }
    bool changed = false;
    // Starts at 1 because object 0 is the head of the free list and holds no content.
    for (int num = 1; num < len && !changed; ++num)
        changed = VTQPDFCreator::ObjectChanged(m_document, num);
    // A new document, or one without an incremental section, has nothing to compare with, so the
    // scan result is final.
    if (!changed || m_created || m_document->num_incremental_sections <= 0)
        return changed;
    // Changes that were all taken back (every edit undone) leave nothing for an update to carry;
    // what an update carried is a change from what was read, whatever it holds now.
    VTQPDFCreator creator(m_document, nullptr);
    std::map<int, std::string> inUpdates;
    // Merges the objects of both maps by number and leaves their forms empty, so an object carried
    // twice appears once.
    for (const auto* carried : {&m_inUpdates, &m_inSinkUpdate})
        for (const auto& [num, form] : *carried)
            inUpdates[num];
    creator.SetObjectsInUpdates(std::move(inUpdates));
    return creator.UpdateCarriesChanges();
}

// ---- encryption settings ----

void VTQPDFDocument::SetUserPassword(const char* password)
{
    // Null and empty are ignored and leave an earlier password in place; ClearPasswords is the way
    // to remove it. As long as either password is set, CanSaveIncrementally returns false and only
    // full saves work.
    if (password && *password)
        m_crypt->userPassword = password;
}

void VTQPDFDocument::SetOwnerPassword(const char* password)
{
    if (password && *password)
        m_crypt->ownerPassword = password;
}

void VTQPDFDocument::ClearPasswords()
{
    m_crypt->userPassword.clear();
    m_crypt->ownerPassword.clear();
}

void VTQPDFDocument::SetEncryptAlgorithm(_VTQPDFDocumentEncryptAlgo algorithm)
{
    // None and unknown values are stored as RC4, so a password that has been set is never left
    // without a cipher.
    m_crypt->algorithm = algorithm == VTQPDFDocumentEncryptAlgoAES128   ? VTQPDFDocumentEncryptAlgoAES128
                         : algorithm == VTQPDFDocumentEncryptAlgoAES256 ? VTQPDFDocumentEncryptAlgoAES256
                                                                        : VTQPDFDocumentEncryptAlgoRC4;
}

// Any value other than 0 is stored as 1, meaning embedded files only.
void VTQPDFDocument::SetEncryptType(_VTQPDFDocumentEncryptType type) { m_crypt->attachmentsOnly = type != 0 ? 1 : 0; }

void VTQPDFDocument::SetEncryptMetadata(bool encrypt) { m_crypt->encryptMetadata = encrypt; }

void VTQPDFDocument::SetPermissionsInfo(const _VTQPDFDocumentPermissionsInfo& info)
{
    // Starts with everything allowed and clears bits. Denying printing alone gives 0xFFFFFFFB,
    // which EffectivePermissions writes as 0xFFFFFFF8. The upper bits always stay set, so the word
    // cannot become 0, which would mean it was never set.
    uint32_t word = 0xFFFFFFFFu;
    if (!info.allowsPrinting)
        word &= ~(1u << 2);
    if (!info.allowsDocumentChanges)
        word &= ~(1u << 3);
    // Copying covers two bits, the second being extraction for accessibility. GetPermissionsInfo
    // reads back only the first.
    if (!info.allowsCopying)
        word &= ~((1u << 4) | (1u << 9));
    if (!info.allowsCommenting)
        word &= ~(1u << 5);
    if (!info.allowsFormFieldEntry)
        word &= ~(1u << 8);
    if (!info.allowsDocumentAssembly)
        word &= ~(1u << 10);
    if (!info.allowsHighQualityPrinting)
        word &= ~(1u << 11);
    m_crypt->permissions = static_cast<int32_t>(word);
}
