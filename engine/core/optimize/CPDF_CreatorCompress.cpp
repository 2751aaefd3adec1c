/*
 * Writes a whole PDF from a loaded MuPDF document to the caller's sink, with chosen objects packed
 * into compressed object streams and one cross-reference stream at the end. Create drives a fixed
 * sequence: the plan is checked and new numbers are assigned, then header, single objects, object
 * streams and cross-reference stream follow. m_entries ties the steps together: packed objects are
 * entered before any byte is written, the others when their position is known, and the last step
 * turns the map into the table. Plan, version and removal of security therefore have to be set
 * before Create.
 */
#include "core/optimize/CPDF_CreatorCompress.h"

#include "core/document/VTQEngineContext.h"
#include "core/document/VTQFileAccess.h"
#include "core/document/VTQPDFCreator.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>

// The output buffer in front of the caller's sink: large blocks for the callback, a 64-bit
// position, and the first failure sticks.
class CPDF_CreatorCompress::Archive {
public:
    explicit Archive(FPDF_FILEWRITE* sink) : m_sink(sink) { m_buffer.reserve(kSize); }
    // Bytes still buffered go out here, but a failure can no longer be reported, so Create flushes
    // by itself before it claims success.
    ~Archive() { flush(); }

    bool write(const char* data, size_t size)
    {
        if (m_failed || !m_sink || !m_sink->WriteBlock)
            return fail();
        // Compared by subtraction, so that the check itself cannot overflow.
        if (size > static_cast<uint64_t>(INT64_MAX - m_position))
            return fail();
        // Fills the block and hands it on when full: 40000 bytes into an empty buffer make one
        // block of 32768 and leave 7232 waiting. m_position counts the waiting bytes too, so it is
        // the file offset of the next byte whether or not the sink has received the ones before
        // it.
        while (size > 0) {
            const size_t room = kSize - m_buffer.size();
            const size_t take = std::min(room, size);
            m_buffer.insert(m_buffer.end(), data, data + take);
            data += take;
            size -= take;
            m_position += static_cast<int64_t>(take);
            if (m_buffer.size() == kSize && !flush())
                return false;
        }
        return true;
    }
    bool write(const std::string& s) { return write(s.data(), s.size()); }
    bool flush()
    {
        if (m_failed)
            return false;
        if (m_buffer.empty())
            return true;
        // WriteBlock reports failure with 0. The buffer is emptied either way and nothing is
        // retried, since fail() makes later writes and flushes return false.
        const bool ok = m_sink->WriteBlock(m_sink, m_buffer.data(), static_cast<unsigned long>(m_buffer.size())) != 0;
        m_buffer.clear();
        return ok || fail();
    }
    int64_t position() const { return m_position; }
    bool failed() const { return m_failed; }

private:
    bool fail()
    {
        m_failed = true;
        return false;
    }
    static constexpr size_t kSize = 32768;
    FPDF_FILEWRITE* m_sink;
    std::vector<char> m_buffer;
    int64_t m_position = 0;
    bool m_failed = false;
};

namespace {

// Copies the bytes and leaves the caller's reference alone, so the caller still has to drop the
// buffer. A null buffer gives an empty string.
std::string takeBuffer(fz_context* ctx, fz_buffer* buffer)
{
    unsigned char* data = nullptr;
    const size_t size = buffer ? fz_buffer_storage(ctx, buffer, &data) : 0;
    std::string s(reinterpret_cast<const char*>(data), size);
    return s;
}

// Output callback for pdf_encrypt_data: `arg` is the fz_buffer that collects the encrypted pieces.
void appendToBuffer(fz_context* ctx, void* arg, const unsigned char* data, size_t size)
{
    fz_append_data(ctx, static_cast<fz_buffer*>(arg), data, size);
}

// An entry is in use as 'n' (at a file position) or 'o' (inside an object stream). For 'o' MuPDF
// keeps the index within the stream in `gen`, so the generation is given as 0, the only one such
// an object can have. `generation` is left untouched when the result is true.
bool isFree(fz_context* ctx, pdf_document* doc, int num, int* generation)
{
    pdf_xref_entry* entry = pdf_get_xref_entry_no_null(ctx, doc, num);
    if (!entry || (entry->type != 'n' && entry->type != 'o'))
        return true;
    *generation = entry->type == 'n' ? entry->gen : 0;
    return false;
}

// Streams whose work the new cross-reference stream and object streams take over.
bool isOldXrefStructure(fz_context* ctx, pdf_obj* object)
{
    pdf_obj* type = pdf_dict_get(ctx, object, PDF_NAME(Type));
    return pdf_name_eq(ctx, type, PDF_NAME(ObjStm)) || pdf_name_eq(ctx, type, PDF_NAME(XRef));
}

// Whether MuPDF holds object `num` in memory now.
bool isCached(fz_context* ctx, pdf_document* doc, int num)
{
    pdf_xref_entry* entry = pdf_get_xref_entry_no_null(ctx, doc, num);
    return entry && entry->obj;
}

// Drops MuPDF's copy of an object the writer loaded and nobody else holds, so writing a large
// file does not keep all of it in memory. Objects that were in memory before, and streams
// with data in memory, stay.
void unload(fz_context* ctx, pdf_document* doc, int num)
{
    // Runs inside the callers' fz_always blocks, so it catches its own errors and ignores them: a
    // failed unload costs memory, not the save. A count of 1 means that only the cross-reference
    // entry holds the object, which is why callers drop their own reference first.
    fz_try(ctx) {
        pdf_xref_entry* entry = pdf_get_xref_entry_no_null(ctx, doc, num);
        if (entry && entry->obj && !entry->stm_buf && (entry->type == 'n' || entry->type == 'o') &&
            pdf_obj_refs(ctx, entry->obj) == 1) {
            pdf_drop_obj(ctx, entry->obj);
            entry->obj = nullptr;
        }
    }
    fz_catch(ctx) {
    }
}

std::string randomId()
{
    std::random_device device;
    std::string id(16, '\0');
    for (size_t i = 0; i < id.size(); i += 4) {
        const uint32_t word = device();
        std::memcpy(&id[i], &word, 4);
    }
    return id;
}

// Writes bytes as a PDF literal string. Brackets and backslashes get a backslash in front, and
// bytes outside 32 to 126 become three octal digits: 13 turns into \015, which a reader cannot
// normalise as it would a bare line end.
std::string literal(const std::string& bytes)
{
    std::string s = "(";
    for (unsigned char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c < 32 || c > 126) {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            s += octal;
        } else {
            s += static_cast<char>(c);
        }
    }
    return s + ")";
}

// High byte first, as cross-reference fields need: 0x1234 in 4 bytes gives 00 00 12 34. Higher
// bits that do not fit are cut off without notice, so the value has to be in range beforehand.
void putBigEndian(std::string& out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

// m_crypt points into the document and m_archive keeps the sink, so both have to outlive this
// writer.
CPDF_CreatorCompress::CPDF_CreatorCompress(pdf_document* document, FPDF_FILEWRITE* sink)
    : m_document(document), m_ctx(vtq::ctx()), m_archive(std::make_unique<Archive>(sink))
{
    if (m_document)
        m_crypt = m_document->crypt;
}

CPDF_CreatorCompress::~CPDF_CreatorCompress() = default;

void CPDF_CreatorCompress::RemoveSecurity()
{
    m_securityRemoved = true;
    m_crypt = nullptr;
}

bool CPDF_CreatorCompress::SetFileVersion(int version)
{
    if (version < 10 || version > 17)
        return false;
    m_fileVersion = version;
    return true;
}

pdf_crypt* CPDF_CreatorCompress::GetCryptoHandler() const
{
    return m_crypt;
}

void CPDF_CreatorCompress::SetObjectStreams(std::vector<std::vector<uint32_t>> streams)
{
    m_plan = std::move(streams);
}

bool CPDF_CreatorCompress::CanPack(pdf_document* document, uint32_t num)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !document || num == 0)
        return false;
    // Volatile because fz_try is built on setjmp: a plain local changed inside it could hold a
    // stale value after an error. wasCached starts as true so that an error before the check
    // unloads nothing.
    volatile bool ok = false;
    volatile bool wasCached = true;
    pdf_obj* volatile object = nullptr;
    fz_try(ctx) {
        int generation = 0;
        // The order matters: the range check comes before any lookup of `num`, and isFree fills
        // `generation` before it is compared.
        if (static_cast<int64_t>(num) < pdf_xref_len(ctx, document) &&
            !isFree(ctx, document, static_cast<int>(num), &generation) && generation == 0 &&
            !pdf_obj_num_is_stream(ctx, document, static_cast<int>(num))) {
            // A reader needs the encryption dictionary before it can decrypt anything, so it
            // cannot sit inside a stream that is itself encrypted.
            pdf_obj* encrypt = pdf_dict_get(ctx, pdf_trailer(ctx, document), PDF_NAME(Encrypt));
            const bool isEncrypt = pdf_is_indirect(ctx, encrypt) && pdf_to_num(ctx, encrypt) == static_cast<int>(num);
            wasCached = isCached(ctx, document, static_cast<int>(num));
            // Loading shows that the object can be read at all; writeObjectStream later gives up
            // the whole save if a packed object fails to load.
            object = pdf_load_object(ctx, document, static_cast<int>(num));
            ok = !isEncrypt && object != nullptr;
        }
    }
    fz_always(ctx) {
        pdf_drop_obj(ctx, object);
        if (!wasCached)
            unload(ctx, document, static_cast<int>(num));
    }
    fz_catch(ctx) {
        ok = false;
    }
    return ok;
}

int64_t CPDF_CreatorCompress::BytesWritten() const
{
    return m_archive->position();
}

bool CPDF_CreatorCompress::Create(uint32_t flags)
{
    m_stage = -1;
    if (!m_ctx || !m_document || (flags & 1u))
        return false;
    m_stage = 0;
    m_entries.clear();
    m_streams.clear();
    m_objStmNums.clear();
    // run() can end with a partly filled block in the archive, so success also needs this flush.
    // Stage 100 is what Continue() tests.
    const bool ok = run() && m_archive->flush();
    m_stage = ok ? 100 : -1;
    return ok;
}

bool CPDF_CreatorCompress::run()
{
    volatile int length = 0;
    volatile int encryptNum = 0;
    fz_try(m_ctx) {
        length = pdf_xref_len(m_ctx, m_document);
        pdf_obj* encrypt = pdf_dict_get(m_ctx, pdf_trailer(m_ctx, m_document), PDF_NAME(Encrypt));
        encryptNum = pdf_is_indirect(m_ctx, encrypt) ? pdf_to_num(m_ctx, encrypt) : 0;
    }
    fz_catch(m_ctx) {
        return false;
    }
    if (length < 1)
        return false;
    // Object numbers run from 0 to length - 1: a table of 41 entries gives 40 as the last number.
    m_lastObjNum = static_cast<uint32_t>(length - 1);
    m_encryptNum = static_cast<uint32_t>(encryptNum);

    // The plan as it can be written: eligible numbers, each once, at most 65535 to a stream
    // (the index field has two bytes).
    std::set<uint32_t> taken;
    for (const auto& planned : m_plan) {
        std::vector<uint32_t> stream;
        std::vector<uint32_t> sorted = planned;
        std::sort(sorted.begin(), sorted.end());
        for (uint32_t num : sorted) {
            // `taken` spans all lists, so a number planned twice is packed once, in the first list
            // that names it. An existing object refused here gets no entry and is picked up by
            // writeObjects as an object of its own.
            if (num > m_lastObjNum || taken.count(num) || !CanPack(m_document, num))
                continue;
            if (m_crypt && num == m_encryptNum)
                continue;
            taken.insert(num);
            stream.push_back(num);
            if (stream.size() == 65535) {
                m_streams.push_back(std::move(stream));
                stream.clear();
            }
        }
        if (!stream.empty())
            m_streams.push_back(std::move(stream));
    }
    // New numbers start behind the source's last one: with 40 as the last and two object streams,
    // the streams get 41 and 42 and the cross-reference stream gets 43.
    uint32_t next = m_lastObjNum + 1;
    for (size_t i = 0; i < m_streams.size(); ++i) {
        m_objStmNums.push_back(next++);
        // Entered before anything is written, because writeObjects takes a number found in
        // m_entries as packed and skips it. k is the object's place in its stream, which is how
        // the table addresses it.
        for (size_t k = 0; k < m_streams[i].size(); ++k)
            m_entries[m_streams[i][k]] = Entry{2, 0, m_objStmNums.back(), static_cast<uint32_t>(k), 0};
    }
    m_xrefNum = next;

    initID();
    m_stage = 10;
    if (!writeHeader())
        return false;
    m_stage = 20;
    if (!writeObjects())
        return false;
    m_stage = 25;
    if (!writeObjectStreams())
        return false;
    m_stage = 80;
    // Taken once everything else is written: the offset at which the cross-reference stream itself
    // begins, used in its own entry and again behind startxref.
    m_xrefStart = m_archive->position();
    m_stage = 90;
    return writeXrefStream();
}

// Keeps the source's first identifier and makes a new second one, the PDF way of marking a changed
// version of the same file. Without a usable /ID both halves get the same random value.
void CPDF_CreatorCompress::initID()
{
    m_id0.clear();
    m_id1.clear();
    volatile bool haveSource = false;
    fz_buffer* volatile first = nullptr;
    fz_try(m_ctx) {
        pdf_obj* id = pdf_dict_get(m_ctx, pdf_trailer(m_ctx, m_document), PDF_NAME(ID));
        if (pdf_is_array(m_ctx, id) && pdf_is_string(m_ctx, pdf_array_get(m_ctx, id, 0))) {
            pdf_obj* s = pdf_array_get(m_ctx, id, 0);
            first = fz_new_buffer_from_copied_data(m_ctx, reinterpret_cast<const unsigned char*>(pdf_to_str_buf(m_ctx, s)),
                                                   pdf_to_str_len(m_ctx, s));
            haveSource = true;
        }
    }
    fz_catch(m_ctx) {
        haveSource = false;
    }
    if (haveSource) {
        m_id0 = takeBuffer(m_ctx, first);
        m_id1 = randomId();
    } else {
        m_id0 = randomId();
        m_id1 = m_id0;
    }
    fz_drop_buffer(m_ctx, first);
    // The key of an encrypted file is derived from its first identifier: a file without one
    // keeps having none rather than getting one its key does not match.
    m_writeID = haveSource || !m_crypt;
}

bool CPDF_CreatorCompress::writeHeader()
{
    volatile int version = m_fileVersion;
    if (!version) {
        fz_try(m_ctx) {
            version = pdf_version(m_ctx, m_document);
        }
        fz_catch(m_ctx) {
            version = 17;
        }
    }
    // The version set by the caller, else the source's, else 17 when that cannot be read, is
    // forced into 15 to 17: 14 becomes 15 and 20 becomes 17. The second header line is a PDF
    // comment of bytes above 127, the usual mark of a binary file.
    const int shown = std::clamp(static_cast<int>(version), 15, 17);
    std::string header = "%PDF-1." + std::to_string(shown % 10) + "\r\n%\xA1\xB3\xC5\xD7\r\n";
    return m_archive->write(header);
}

// The entry is made before the first byte goes out, so its position is that of the object number,
// where a reader looks for the object. For a stream, `dict` must already carry a /Length equal to
// data.size(); the line end before endstream is not counted in it.
bool CPDF_CreatorCompress::writeIndirect(uint32_t num, int gen, const std::string& dict, const std::string& data,
                                         bool isStream)
{
    m_entries[num] = Entry{1, m_archive->position(), 0, 0, gen};
    std::string out = std::to_string(num) + " " + std::to_string(gen) + " obj\r\n" + dict;
    if (isStream) {
        out += "stream\r\n";
        if (!m_archive->write(out) || !m_archive->write(data))
            return false;
        out = "\r\nendstream";
    }
    out += "\r\nendobj\r\n";
    return m_archive->write(out);
}

bool CPDF_CreatorCompress::writeObjects()
{
    for (uint32_t num = 1; num <= m_lastObjNum; ++num) {
        if (m_entries.count(num))
            continue;  // packed
        // The new trailer does not refer to the encryption dictionary once security is removed, so
        // it is not carried over.
        if (m_securityRemoved && num == m_encryptNum)
            continue;
        if (!writeOldObject(num))
            return false;
    }
    return true;
}

// Writes one object that was not packed. Free numbers, old object streams and old cross-reference
// streams are passed over, and an unreadable object is left out; these cases return true. A failed
// write to the archive returns false, which ends the save.
bool CPDF_CreatorCompress::writeOldObject(uint32_t num)
{
    {
        fz_buffer* volatile raw = nullptr;
        fz_buffer* volatile text = nullptr;
        fz_buffer* volatile data = nullptr;
        pdf_obj* volatile object = nullptr;
        pdf_obj* volatile copy = nullptr;
        volatile int gen = 0;
        volatile bool skip = false;
        volatile bool isStream = false;
        volatile bool failed = false;
        volatile bool wasCached = true;
        fz_output* volatile out = nullptr;
        fz_try(m_ctx) {
            int generation = 0;
            if (isFree(m_ctx, m_document, static_cast<int>(num), &generation)) {
                skip = true;
            } else {
                gen = generation;
                wasCached = isCached(m_ctx, m_document, static_cast<int>(num));
                object = pdf_load_object(m_ctx, m_document, static_cast<int>(num));
                isStream = pdf_obj_num_is_stream(m_ctx, m_document, static_cast<int>(num));
                if (isStream && isOldXrefStructure(m_ctx, object)) {
                    skip = true;
                } else {
                    // The encryption dictionary's own strings stay plain, since a reader needs
                    // them to work out the key.
                    const bool isEncrypt = num == m_encryptNum;
                    pdf_crypt* crypt = isEncrypt ? nullptr : m_crypt;
                    text = fz_new_buffer(m_ctx, 256);
                    out = fz_new_output_with_buffer(m_ctx, text);
                    if (isStream) {
                        // Raw data still has the stream's filters applied, so it matches the
                        // /Filter that the dictionary keeps. `data` gets a reference of its own,
                        // because `raw` is dropped in fz_always while `data` is read after it.
                        raw = pdf_load_raw_stream_number(m_ctx, m_document, static_cast<int>(num));
                        data = fz_keep_buffer(m_ctx, raw);
                        // A file may declare that its metadata stays readable without the key.
                        // Encrypting it here would contradict that declaration in the encryption
                        // dictionary, which is carried over.
                        const bool plainMetadata =
                            crypt && !pdf_crypt_encrypt_metadata(m_ctx, crypt) &&
                            pdf_name_eq(m_ctx, pdf_dict_get(m_ctx, object, PDF_NAME(Type)), PDF_NAME(Metadata));
                        if (plainMetadata)
                            crypt = nullptr;
                        if (crypt) {
                            unsigned char* bytes = nullptr;
                            const size_t size = fz_buffer_storage(m_ctx, raw, &bytes);
                            fz_buffer* encrypted = fz_new_buffer(m_ctx, size + 32);
                            fz_drop_buffer(m_ctx, data);
                            data = encrypted;
                            pdf_encrypt_data(m_ctx, crypt, static_cast<int>(num), gen, appendToBuffer, encrypted,
                                             bytes, size);
                        }
                        // /Length is set on a copy, so the document's own dictionary stays as it
                        // was. It is measured after encryption, because AES output is longer than
                        // its input.
                        copy = pdf_copy_dict(m_ctx, object);
                        pdf_dict_put_int(m_ctx, copy, PDF_NAME(Length),
                                         static_cast<int64_t>(fz_buffer_storage(m_ctx, data, nullptr)));
                        pdf_print_encrypted_obj(m_ctx, out, copy, 1, 0, crypt, static_cast<int>(num), gen);
                    } else {
                        pdf_print_encrypted_obj(m_ctx, out, object, 1, 0, crypt, static_cast<int>(num), gen);
                    }
                    fz_close_output(m_ctx, out);
                }
            }
        }
        fz_always(m_ctx) {
            fz_drop_buffer(m_ctx, raw);
            fz_drop_output(m_ctx, out);
            pdf_drop_obj(m_ctx, copy);
            pdf_drop_obj(m_ctx, object);
            if (!wasCached)
                unload(m_ctx, m_document, static_cast<int>(num));
        }
        fz_catch(m_ctx) {
            // An object that cannot be read is left out, and listed as free.
            failed = true;
        }
        bool ok = true;
        // Both buffers are dropped only after this copy. For an object that is no stream `data` is
        // still null and gives an empty string.
        if (!skip && !failed)
            ok = writeIndirect(num, gen, takeBuffer(m_ctx, text), takeBuffer(m_ctx, data), isStream);
        fz_drop_buffer(m_ctx, text);
        fz_drop_buffer(m_ctx, data);
        return ok;
    }
}

bool CPDF_CreatorCompress::writeObjectStreams()
{
    for (size_t i = 0; i < m_streams.size(); ++i)
        if (!writeObjectStream(i))
            return false;
    return true;
}

// Builds one object stream: a header of number and offset pairs, then the bodies in the same
// order, deflated together and, if the output is encrypted, encrypted as one piece.
bool CPDF_CreatorCompress::writeObjectStream(size_t i)
{
    {
        const uint32_t stmNum = m_objStmNums[i];
        std::string header;
        std::string bodies;
        for (uint32_t num : m_streams[i]) {
            fz_buffer* volatile text = nullptr;
            pdf_obj* volatile object = nullptr;
            fz_output* volatile out = nullptr;
            volatile bool failed = false;
            volatile bool wasCached = true;
            fz_try(m_ctx) {
                wasCached = isCached(m_ctx, m_document, static_cast<int>(num));
                object = pdf_load_object(m_ctx, m_document, static_cast<int>(num));
                text = fz_new_buffer(m_ctx, 128);
                out = fz_new_output_with_buffer(m_ctx, text);
                // Printed without encryption, since strings in an object stream are covered by the
                // encryption of the stream around them.
                pdf_print_obj(m_ctx, out, object, 1, 0);
                fz_close_output(m_ctx, out);
            }
            fz_always(m_ctx) {
                fz_drop_output(m_ctx, out);
                pdf_drop_obj(m_ctx, object);
                if (!wasCached)
                    unload(m_ctx, m_document, static_cast<int>(num));
            }
            fz_catch(m_ctx) {
                failed = true;
            }
            if (failed) {
                // Checked readable when planned; if it fails now the stream index would be
                // off, so the whole write fails rather than mislabel objects.
                fz_drop_buffer(m_ctx, text);
                return false;
            }
            // The offset counts from the first body, not from the start of the stream. Object 7
            // holding `true`, followed by object 9, gives the header "7 0 9 5 ", as `true` and its
            // line feed take 5 bytes; /First is then 8.
            header += std::to_string(num) + " " + std::to_string(bodies.size()) + " ";
            bodies += takeBuffer(m_ctx, text);
            // Bodies such as `true` or `5 0 R` would run into the next one without a separator.
            bodies += '\n';
            fz_drop_buffer(m_ctx, text);
        }
        const std::string plain = header + bodies;
        fz_buffer* volatile packed = nullptr;
        fz_buffer* volatile text = nullptr;
        pdf_obj* volatile dict = nullptr;
        fz_output* volatile out = nullptr;
        volatile bool failed = false;
        fz_try(m_ctx) {
            size_t size = 0;
            unsigned char* deflated = fz_new_deflated_data(m_ctx, &size, reinterpret_cast<const unsigned char*>(plain.data()),
                                                           plain.size(), FZ_DEFLATE_BEST);
            // The buffer takes over `deflated`, so that memory lasts only until `compressed` is
            // dropped, which has to wait until the encryption has read it.
            fz_buffer* compressed = fz_new_buffer_from_data(m_ctx, deflated, size);
            packed = compressed;
            // Compression comes first, because encrypted bytes hardly shrink. The stream's own
            // number and generation 0 are passed along, as the key can depend on them.
            if (m_crypt) {
                fz_buffer* encrypted = fz_new_buffer(m_ctx, size + 32);
                packed = encrypted;
                fz_try(m_ctx)
                    pdf_encrypt_data(m_ctx, m_crypt, static_cast<int>(stmNum), 0, appendToBuffer, encrypted,
                                     deflated, size);
                fz_always(m_ctx)
                    fz_drop_buffer(m_ctx, compressed);
                fz_catch(m_ctx)
                    fz_rethrow(m_ctx);
            }
            dict = pdf_new_dict(m_ctx, m_document, 5);
            pdf_dict_put(m_ctx, dict, PDF_NAME(Type), PDF_NAME(ObjStm));
            pdf_dict_put_int(m_ctx, dict, PDF_NAME(N), static_cast<int64_t>(m_streams[i].size()));
            pdf_dict_put_int(m_ctx, dict, PDF_NAME(First), static_cast<int64_t>(header.size()));
            pdf_dict_put(m_ctx, dict, PDF_NAME(Filter), PDF_NAME(FlateDecode));
            pdf_dict_put_int(m_ctx, dict, PDF_NAME(Length), static_cast<int64_t>(fz_buffer_storage(m_ctx, packed, nullptr)));
            text = fz_new_buffer(m_ctx, 64);
            out = fz_new_output_with_buffer(m_ctx, text);
            pdf_print_obj(m_ctx, out, dict, 1, 0);
            fz_close_output(m_ctx, out);
        }
        fz_always(m_ctx) {
            fz_drop_output(m_ctx, out);
            pdf_drop_obj(m_ctx, dict);
        }
        fz_catch(m_ctx) {
            failed = true;
        }
        bool ok = !failed && writeIndirect(stmNum, 0, takeBuffer(m_ctx, text), takeBuffer(m_ctx, packed), true);
        fz_drop_buffer(m_ctx, text);
        fz_drop_buffer(m_ctx, packed);
        return ok;
    }
}

// Writes the table, which also serves as the trailer. The excluded keys describe the old
// cross-reference data or are set anew below; others, such as /Root and /Info, are carried over.
bool CPDF_CreatorCompress::writeXrefStream()
{
    // The trailer entries that stay, printed without encryption.
    static const char* const kExcluded[] = {"Encrypt", "Size", "Filter", "Index", "Length", "Prev",
                                            "W", "XRefStm", "ID", "DecodeParms", "Type", "First", "N"};
    fz_buffer* volatile trailerText = nullptr;
    fz_output* volatile out = nullptr;
    volatile bool failed = false;
    fz_try(m_ctx) {
        pdf_obj* trailer = pdf_trailer(m_ctx, m_document);
        trailerText = fz_new_buffer(m_ctx, 128);
        out = fz_new_output_with_buffer(m_ctx, trailerText);
        const int count = pdf_dict_len(m_ctx, trailer);
        for (int i = 0; i < count; ++i) {
            pdf_obj* key = pdf_dict_get_key(m_ctx, trailer, i);
            const char* name = pdf_to_name(m_ctx, key);
            bool excluded = false;
            for (const char* k : kExcluded)
                excluded = excluded || std::strcmp(name, k) == 0;
            if (excluded)
                continue;
            pdf_print_obj(m_ctx, out, key, 1, 0);
            fz_write_byte(m_ctx, out, ' ');
            pdf_print_obj(m_ctx, out, pdf_dict_get_val(m_ctx, trailer, i), 1, 0);
        }
        fz_close_output(m_ctx, out);
    }
    fz_always(m_ctx) {
        fz_drop_output(m_ctx, out);
    }
    fz_catch(m_ctx) {
        failed = true;
    }
    std::string entries = takeBuffer(m_ctx, trailerText);
    fz_drop_buffer(m_ctx, trailerText);
    if (failed)
        return false;

    // Every object in use is listed, the object streams and this stream itself among them.
    m_entries[m_xrefNum] = Entry{1, m_xrefStart, 0, 0, 0};
    std::string index;
    std::string rows;       // each entry behind its PNG "Up" predictor byte
    std::string plainRows;  // the entries as they are
    // The row above the first counts as zeros in PNG prediction, so the first row is stored
    // unchanged.
    std::string previous(7, '\0');
    int64_t runStart = -1, runEnd = -1;
    // Adds the finished run to /Index as first number and count: entries 1, 2, 3 and 7 give "1 3 7
    // 1". Before the first entry runStart is -1 and nothing is added.
    auto closeRun = [&] {
        if (runStart >= 0)
            index += std::to_string(runStart) + " " + std::to_string(runEnd - runStart + 1) + " ";
    };
    for (const auto& [num, entry] : m_entries) {
        std::string row;
        if (entry.type == 1) {
            if (entry.position < 0 || entry.position > 0xFFFFFFFFll)
                return false;  // beyond what four bytes can address
            // A row has seven bytes, split as /W[1 4 2] says: an object at offset 0x12345 with
            // generation 0 becomes 01 00 01 23 45 00 00.
            row += '\x01';
            putBigEndian(row, static_cast<uint64_t>(entry.position), 4);
            putBigEndian(row, static_cast<uint64_t>(entry.generation), 2);
        } else if (entry.type == 2) {
            row += '\x02';
            putBigEndian(row, entry.stream, 4);
            // Two bytes are enough, because run() puts at most 65535 objects into a stream, which
            // makes 65534 the highest index.
            putBigEndian(row, entry.index, 2);
        } else {
            continue;
        }
        // The map runs in ascending order, so a gap shows as a number other than runEnd + 1. The
        // first entry is at least 1 while runEnd + 1 is still 0, so it opens a run.
        if (static_cast<int64_t>(num) != runEnd + 1) {
            closeRun();
            runStart = num;
        }
        runEnd = num;
        plainRows += row;
        rows += '\x02';
        // The difference to the byte above, modulo 256: 05 below FE is stored as 07, and a reader
        // gets 05 back from FE + 07.
        for (size_t i = 0; i < 7; ++i)
            rows += static_cast<char>(static_cast<unsigned char>(row[i]) - static_cast<unsigned char>(previous[i]));
        previous = row;
    }
    closeRun();
    if (!index.empty())
        index.pop_back();

    // The predictor pays where neighbouring entries are alike; where objects of both kinds
    // alternate, the entries as they are compress better. The smaller is written.
    std::string predicted, plain;
    if (!VTQDeflate(rows, predicted, VTQDeflateEffort::Best) || !VTQDeflate(plainRows, plain, VTQDeflateEffort::Best))
        return false;
    const bool usePredictor = predicted.size() <= plain.size();
    const std::string& table = usePredictor ? predicted : plain;

    // Written directly and never encrypted: a reader has to read this stream before it can find
    // the encryption dictionary.
    std::string out2 = std::to_string(m_xrefNum) + " 0 obj\r\n<<" + entries;
    if (m_crypt && m_encryptNum)
        out2 += "/Encrypt " + std::to_string(m_encryptNum) + " 0 R";
    // /Size is one more than the highest object number, which is this stream's own.
    out2 += "/Size " + std::to_string(m_xrefNum + 1);
    if (m_writeID)
        out2 += "/ID[" + literal(m_id0) + literal(m_id1) + "]";
    out2 += "/Type/XRef/W[1 4 2]/Index[" + index + "]/Filter/FlateDecode";
    if (usePredictor)
        out2 += "/DecodeParms<</Columns 7/Predictor 12>>";
    out2 += "/Length " + std::to_string(table.size()) + ">>stream\r\n";
    if (!m_archive->write(out2) || !m_archive->write(table))
        return false;
    const std::string tail = "\r\nendstream\r\nendobj\r\nstartxref\r\n" + std::to_string(m_xrefStart) + "\r\n%%EOF\r\n";
    return m_archive->write(tail);
}
