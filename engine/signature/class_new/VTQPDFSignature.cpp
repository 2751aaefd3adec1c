/*
 * Signs a document's signature fields and reads, edits, removes and restores their values, working
 * on MuPDF objects for the PDF side and OpenSSL PKCS#7 and timestamp structures for the value. A
 * signing first writes the field's entries in memory, then builds an incremental update with a
 * placeholder in a buffer, fills in its byte range, appends it to a copy of the source file, signs
 * the two ranges around the placeholder as read from that copy, and writes the hex digits into the
 * gap. The entries that signing touches are remembered before the first edit and put back when the
 * signing fails. Reading starts in the constructors, which parse the value into a PKCS#7 structure
 * and one object per signer. The remaining routines search, copy and append to files.
 */
#include "signature/class_new/VTQPDFSignature.h"

#include "core/annots/VTQPDFAnnotation.h"
#include "core/annots/VTQPDFDictEngine.h"
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQFileAccess.h"
#include "core/document/VTQGuarded.h"
#include "core/document/VTQPDFCreator.h"
#include "core/document/VTQPDFDocument.h"
#include "core/document/VTQSignatureValues.h"
#include "core/document/VTQStringUtils.h"
#include "core/forms/VTQPDFWidgetSignature.h"
#include "core/page/VTQPDFPage.h"
#include "common/mupdf/PageTreeWalk.h"
#include "signature/class_new/VTQPDFX509.h"
#include "signature/yopenssl/bf_segments.h"
#include "signature/yopenssl/openssl_verfy.h"
#include "signature/yopenssl/pkcs7_sign.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <openssl/err.h>
#include <openssl/ts.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <cstdint>
#include <cstdlib>

namespace {

// Also the size of a stack buffer in the copy loop, so it has to stay small enough for the stack.
constexpr int kCopyBlock = 10240;
// Besides the read size this is the longest text SearchFlagByFile accepts, because a match has to
// fit inside one block.
constexpr long kSearchBlock = 16384;
constexpr int64_t kLargestOffset = 2147483647;  // byte ranges are 32-bit signed numbers
constexpr int64_t kSignatureOverhead = 2048;     // algorithm identifiers, signer info, DER lengths
constexpr int64_t kTimestampReserve = 6144;
constexpr int64_t kDocTimestampReserve = 8192;
// Written as the field's /F entry: 132 is 128 + 4, the Locked and Print bits of the PDF annotation
// flags.
constexpr int kFlagsPrintLocked = 132;

// Follows a chain of references to the object itself and answers null when that throws. The result
// is borrowed from the document and must not be dropped. The pointer is volatile because fz_try is
// built on setjmp, after which a plain changed local would have no defined value.
pdf_obj* sigResolve(fz_context* ctx, pdf_obj* obj)
{
    pdf_obj* volatile out = nullptr;
    fz_try(ctx) {
        out = pdf_resolve_indirect_chain(ctx, obj);
    }
    fz_catch(ctx) {
        out = nullptr;
    }
    return out;
}

// Looks a key up and resolves both the dictionary and the value. A null or non-dictionary argument
// gives null, so calls can be nested to walk a path without a test at each step. The result is the
// object itself, no longer the reference, so a caller that needs an object number must use
// pdf_dict_get instead.
pdf_obj* sigGet(fz_context* ctx, pdf_obj* dict, pdf_obj* key)
{
    pdf_obj* d = sigResolve(ctx, dict);
    return pdf_is_dict(ctx, d) ? sigResolve(ctx, pdf_dict_get(ctx, d, key)) : nullptr;
}

// Copies the text out of the PDF string object, so the result does not depend on the object's
// life. Anything but a string, and a string whose conversion throws, gives an empty result.
std::string sigUtf8(fz_context* ctx, pdf_obj* str)
{
    if (!pdf_is_string(ctx, str))
        return {};
    const char* volatile text = nullptr;
    fz_try(ctx) {
        text = pdf_to_text_string(ctx, str);
    }
    fz_catch(ctx) {
        text = nullptr;
    }
    return text ? std::string(text) : std::string();
}

// The size protocol of the buffer getters: the needed size is the answer in each case, and bytes
// are copied only when all of them fit. With 12 bytes to give and a length of 10, the buffer stays
// untouched and the answer is 12, so a caller can ask with a null buffer first.
unsigned long copyOut(const std::string& bytes, void* buffer, unsigned long length)
{
    if (buffer && length >= bytes.size())
        std::memcpy(buffer, bytes.data(), bytes.size());
    return static_cast<unsigned long>(bytes.size());
}

// A text entry as UTF-16LE with its two-byte terminator.
unsigned long sigTextOut(fz_context* ctx, pdf_obj* str, void* buffer, unsigned long length)
{
    if (!pdf_is_string(ctx, str))
        return 0;
    const std::string utf8 = sigUtf8(ctx, str);
    // Each conversion runs twice, once with a null destination to learn the size and once into a
    // buffer of exactly that size.
    const long count = UTF8ToWideString(utf8.c_str(), 0, nullptr);
    std::wstring wide(static_cast<size_t>(count), L'\0');
    UTF8ToWideString(utf8.c_str(), 0, wide.data());
    const long bytes = WideStringToUTF16LE(wide.c_str(), static_cast<unsigned int>(wide.size()), nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideStringToUTF16LE(wide.c_str(), static_cast<unsigned int>(wide.size()), out.data());
    return copyOut(out, buffer, length);
}

// Adds the terminator to the bytes themselves so that copyOut counts it: a name of 11 characters
// is reported as 12. The explicit size keeps zeros inside the data.
std::string bytesWithZero(const char* data, size_t size)
{
    std::string out(data, size);
    out += '\0';
    return out;
}

std::wstring sigWide(const std::string& utf8)
{
    const long count = UTF8ToWideString(utf8.c_str(), 0, nullptr);
    std::wstring wide(static_cast<size_t>(count), L'\0');
    UTF8ToWideString(utf8.c_str(), 0, wide.data());
    return wide;
}

std::string sigNarrow(const std::wstring& wide)
{
    const long count = WideStringToUTF8(wide.c_str(), static_cast<unsigned int>(wide.size()), nullptr);
    std::string out(static_cast<size_t>(count), '\0');
    WideStringToUTF8(wide.c_str(), static_cast<unsigned int>(wide.size()), out.data());
    return out;
}


// The catalog dictionary itself, borrowed from the document, or null when /Root is no dictionary
// or reading it throws. Callers change the document through this pointer.
pdf_obj* catalogOf(fz_context* ctx, pdf_document* doc)
{
    pdf_obj* volatile root = nullptr;
    fz_try(ctx) {
        root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
        root = pdf_is_dict(ctx, root) ? pdf_resolve_indirect(ctx, root) : nullptr;
    }
    fz_catch(ctx) {
        root = nullptr;
    }
    return root;
}

// Names of the rights bits, in bit order.
const char* const kAnnotRights[] = {"Create", "Delete", "Modify", "Copy", "Import", "Export", "Online", "SummaryView"};
const char* const kFormRightsWritten[] = {"Add", "Delete", "FillIn", "Import", "Export", "Online", "SubmitStandalone",
                                          "SpawnTemplate", "BarcodePlaintext"};
const char* const kFormRightsRead[] = {"Add", "Delete", "FillIn", "Import", "Export", "SubmitStandalone",
                                       "SpawnTemplate", "BarcodePlaintext", "Online"};
const char* const kEfRights[] = {"Create", "Delete", "Modify", "Import"};
// The place in this list plus one is the action's number, so Include at index 1 is action 2.
// GetReference and SetReference both rely on this order.
const char* const kActions[] = {"All", "Include", "Exclude"};

// Turns an array of right names into bits by their place in `names`: [/Delete /Import] read with
// kEfRights gives 2 + 8 = 10. Strings are accepted as well as names, an unknown entry adds
// nothing, a repeated one sets the same bit again, and a missing array gives 0.
template <size_t N>
uint32_t readRights(fz_context* ctx, pdf_obj* array, const char* const (&names)[N])
{
    uint32_t bits = 0;
    const int n = pdf_is_array(ctx, array) ? pdf_array_len(ctx, array) : 0;
    for (int i = 0; i < n; ++i) {
        pdf_obj* item = sigResolve(ctx, pdf_array_get(ctx, array, i));
        const char* text = pdf_is_name(ctx, item) ? pdf_to_name(ctx, item)
                                                  : pdf_is_string(ctx, item) ? pdf_to_str_buf(ctx, item) : "";
        for (size_t b = 0; b < N; ++b)
            if (std::strcmp(text, names[b]) == 0)
                bits |= 1u << b;
    }
    return bits;
}

// The reverse of readRights: 10 with kEfRights writes [/Delete /Import]. With no bits set nothing
// is written and an array already under the key stays; otherwise that array is replaced. Bits at
// or above the length of `names` are ignored.
template <size_t N>
void writeRights(fz_context* ctx, pdf_obj* params, pdf_obj* key, uint32_t bits, const char* const (&names)[N])
{
    if (bits == 0)
        return;
    pdf_obj* array = pdf_dict_put_array(ctx, params, key, static_cast<int>(N));
    for (size_t b = 0; b < N; ++b)
        if (bits & (1u << b))
            pdf_array_push_name(ctx, array, names[b]);
}

// "D:YYYYMMDDHHmmSS+hh'mm'" of the local time at `now`, with the zone's offset then.
std::string signingTime(time_t now)
{
    tm local {};
    localtime_r(&now, &local);
    char date[32];
    strftime(date, sizeof date, "D:%Y%m%d%H%M%S", &local);
    const long offset = local.tm_gmtoff;
    // The sign is printed separately, so the hours and minutes come from the absolute offset:
    // -12600 seconds is 210 minutes and gives -03'30'.
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    char zone[48];
    snprintf(zone, sizeof zone, "%c%02ld'%02ld'", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return std::string(date) + zone;
}

// Compares device and inode instead of the paths, so another spelling, a symbolic link or a hard
// link to one file still counts as the same file. When either file cannot be examined the answer
// is false.
bool sameFile(const std::string& a, const char* b)
{
    struct stat sa {}, sb {};
    return b && stat(a.c_str(), &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A missing file gives -1, which keeps it apart from an empty one.
int64_t fileSize(const char* path)
{
    struct stat info {};
    return stat(path, &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
}

// Collects the incremental update in memory. `base` has to stay the first member, because
// keepUpdate is handed a pointer to it and casts that back to the whole record.
struct SignatureUpdate {
    FPDF_FILEWRITE base;
    std::string bytes;
};

// The writer's callback. An exception from a failed allocation is turned into the answer 0, so it
// does not travel through the writer that called.
int keepUpdate(FPDF_FILEWRITE* self, const void* data, unsigned long size)
{
    try {
        reinterpret_cast<SignatureUpdate*>(self)->bytes.append(static_cast<const char*>(data), size);
    } catch (...) {
        return 0;
    }
    return 1;
}

// Overwrites bytes in place and leaves flushing to the caller. The file must be open for update
// without truncation.
bool writeAt(FILE* file, int64_t offset, const std::string& bytes)
{
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 &&
           fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// True only when the full size was read. After a short read `out` still has the requested size,
// with zeros where nothing arrived.
bool readAt(FILE* file, int64_t offset, size_t size, std::string* out)
{
    out->assign(size, '\0');
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 && fread(out->data(), 1, size, file) == size;
}

// The DER of a signature value made by `sign` over the two ranges of the file.
unsigned char* signRanges(VTQPDFSign* sign, const char* path, const long long ranges[4], int* length)
{
    BIO* file = BIO_new_file(path, "rb");
    BIO* reader = BIO_new(BIO_f_segments());
    unsigned char* der = nullptr;
    // The ranges are two pairs of offset and length, hence the count of 2 for four numbers.
    if (file && reader && BIO_set_segments(reader, ranges, 2)) {
        BIO* chain = BIO_push(reader, file);
        // From here the chain owns both parts and BIO_free_all releases them. Clearing the two
        // pointers turns the frees at the end into no-ops, while on the path that never built a
        // chain they still release whatever was made.
        file = reader = nullptr;
        BIO_seek(chain, 0);
        der = sign->Sign(chain, length);
        BIO_free_all(chain);
    }
    BIO_free(reader);
    BIO_free(file);
    // Empties OpenSSL's error queue, so a later call does not pick up an error left from this one.
    ERR_clear_error();
    return der;
}

}  // namespace

// ---- signers ----

VTQPDFSigner::VTQPDFSigner(PKCS7* parent, PKCS7_SIGNER_INFO* info, bool readTimestamp) : m_info(info)
{
    if (!info)
        return;
    // The token sits in the signer's unauthenticated attributes as a PKCS#7 sequence of its own.
    // The parsed copy is handed to a nested VTQPDFSignature, which frees it. That object is given
    // `info` as its signer, and this makes its own signers skip this step, so the nesting ends
    // after one level.
    if (ASN1_TYPE* attr = readTimestamp ? PKCS7_get_attribute(info, NID_id_smime_aa_timeStampToken) : nullptr;
        attr && attr->type == V_ASN1_SEQUENCE && attr->value.sequence) {
        const unsigned char* p = ASN1_STRING_get0_data(attr->value.sequence);
        if (PKCS7* token = d2i_PKCS7(nullptr, &p, ASN1_STRING_length(attr->value.sequence)))
            m_timestamp = std::make_unique<VTQPDFSignature>(token, info);
    }
    // The certificate is looked up among those the parent carries. When it is not there, m_cert
    // stays null although the signer exists.
    if (parent)
        if (X509* cert = PKCS7_cert_from_signer_info(parent, info))
            m_cert = std::make_unique<VTQPDFX509>(cert);
    ERR_clear_error();
}

VTQPDFSigner::~VTQPDFSigner() = default;

// ---- signing objects ----

unsigned char* VTQPDFSignPKCS12::Sign(BIO* data, int* length)
{
    // Cleared before the first possible return, so a failed call does not leave an old length
    // behind.
    if (length)
        *length = 0;
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    STACK_OF(X509)* extra = nullptr;
    if (!data || !OpenPkcs12Identity(m_path, m_password, &cert, &key, &extra))
        return nullptr;
    unsigned char* der = SignByPkcs7(cert, key, extra, data, length, m_url);
    X509_free(cert);
    EVP_PKEY_free(key);
    FreeCertificates(extra);
    return der;
}

// An estimate of how many bytes the finished DER may take, before it is hex encoded. It opens the
// identity just to measure it, so a wrong password or path shows up as 0, which signProcess
// refuses before any entry is changed.
int64_t VTQPDFSignPKCS12::ReserveSize()
{
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    STACK_OF(X509)* extra = nullptr;
    if (!OpenPkcs12Identity(m_path, m_password, &cert, &key, &extra))
        return 0;
    // i2d_X509 with a null destination only returns the length, and the key size stands for the
    // signature. A 1200-byte certificate, a 256-byte key and one extra certificate of 1500 bytes
    // give 2048 + 1200 + 256 + 1500 = 5004; a timestamp address raises that to 11148.
    int64_t size = kSignatureOverhead + i2d_X509(cert, nullptr) + EVP_PKEY_get_size(key);
    for (int i = 0; i < sk_X509_num(extra); ++i)
        size += i2d_X509(sk_X509_value(extra, i), nullptr);
    if (m_url && *m_url)
        size += kTimestampReserve;
    X509_free(cert);
    EVP_PKEY_free(key);
    FreeCertificates(extra);
    return size;
}

// Here the whole value is a timestamp token over the data, with no identity of its own. Returns an
// OpenSSL allocation that signProcess frees, or null when there is no address, no response or no
// token.
unsigned char* VTQPDFSignTimestamp::Sign(BIO* data, int* length)
{
    if (length)
        *length = 0;
    if (!m_url || !data)
        return nullptr;
    TS_RESP* response = Gernate_timestamp(m_url, data, nullptr);
    PKCS7* token = response ? TS_RESP_get_token(response) : nullptr;
    unsigned char* der = nullptr;
    // With a null destination pointer i2d_PKCS7 allocates the buffer itself. This has to come
    // before TS_RESP_free, because the token belongs to the response.
    const int size = token ? i2d_PKCS7(token, &der) : -1;
    TS_RESP_free(response);
    if (size <= 0) {
        OPENSSL_free(der);
        return nullptr;
    }
    if (length)
        *length = size;
    return der;
}

// 8192 + 6144 = 14336 bytes with an address. Without one the 0 makes signProcess refuse the
// signing.
int64_t VTQPDFSignTimestamp::ReserveSize() { return m_url && *m_url ? kDocTimestampReserve + kTimestampReserve : 0; }

// ---- the signature object ----

struct VTQPDFSignature::Saved {
    // Kept for the destructor, which needs a context to drop the references below.
    fz_context* ctx = nullptr;
    // Field entries signing writes, and the form's; null where the entry was absent.
    pdf_obj* v = nullptr;
    pdf_obj* f = nullptr;
    pdf_obj* p = nullptr;
    pdf_obj* lock = nullptr;
    pdf_obj* perms = nullptr;  // the catalog's
    // Tells a catalog without a form from one whose form must be put back: restoreState removes
    // /AcroForm altogether when this is false.
    bool hadForm = false;
    // The catalog's entry as it stood, reference or direct dictionary, so that the same object
    // goes back.
    pdf_obj* formRef = nullptr;
    pdf_obj* sigFlags = nullptr;
    pdf_obj* fieldsValue = nullptr;
    // Kept one by one because AddToAcroForm pushes into the existing array: a reference to the
    // array alone would show the added field too.
    std::vector<pdf_obj*> fieldItems;
    bool hadFieldsArray = false;

    ~Saved()
    {
        for (pdf_obj* o : {v, f, p, lock, perms, formRef, sigFlags, fieldsValue})
            pdf_drop_obj(ctx, o);
        for (pdf_obj* o : fieldItems)
            pdf_drop_obj(ctx, o);
    }
};

// Stores the field without taking a reference, so the document or another holder must keep it
// alive as long as this object. The document is needed later by rememberState, which saves nothing
// without it.
VTQPDFSignature::VTQPDFSignature(VTQPDFDocument* document, pdf_obj* field) : m_field(field), m_document(document)
{
    LoadPKCS7(nullptr);
}

VTQPDFSignature::VTQPDFSignature(VTQPDFAnnotation* annotation)
    : m_field(annotation ? annotation->GetDict() : nullptr),
      m_document(annotation ? annotation->GetDocument() : nullptr),
      m_annotation(annotation)
{
    LoadPKCS7(nullptr);
}

// For a timestamp token found inside a signer. It takes over `token`, which the destructor frees,
// and has neither field nor document, so the methods that read or edit a field answer with
// nothing. The stored signer is what stops its own signers from looking for further tokens.
VTQPDFSignature::VTQPDFSignature(PKCS7* token, PKCS7_SIGNER_INFO* signer) : m_signerInfo(signer)
{
    LoadPKCS7(token);
}

VTQPDFSignature::~VTQPDFSignature()
{
    // The signers go first because they refer to signer records that belong to m_p7.
    m_signers.clear();
    PKCS7_free(m_p7);
}

std::vector<pdf_obj*> VTQPDFSignature::GetDocumentSignatures(VTQPDFDocument* document)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!ctx || !doc)
        return {};
    return VTQSignatureFields(ctx, doc);
}

// A field counts as signed once its value has a /ByteRange array. A value that so far holds only
// its type or a /Reference, as the preparing methods make it, is not counted.
int VTQPDFSignature::CountSignedFields(VTQPDFDocument* document)
{
    fz_context* ctx = vtq::ctx();
    int count = 0;
    for (pdf_obj* field : GetDocumentSignatures(document))
        if (pdf_is_array(ctx, sigGet(ctx, sigGet(ctx, field, PDF_NAME(V)), PDF_NAME(ByteRange))))
            ++count;
    return count;
}

// The edits are first gathered for the whole document and then applied together.
bool VTQPDFSignature::DropSignatureValues(VTQPDFDocument* document)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    return ctx && doc && VTQApplyEntryEdits(ctx, doc, VTQSignatureValueEdits(ctx, doc));
}

// The object numbers of the widgets whose field holds a signature value, taken from the same edit
// list that DropSignatureValues applies. To be useful it has to run before that call, since
// afterwards the values are gone.
std::vector<int> VTQPDFSignature::SignedWidgets(VTQPDFDocument* document)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!ctx || !doc)
        return {};
    std::vector<int> widgets;
    std::set<int> seen;
    for (const VTQEntryEdit& edit : VTQSignatureValueEdits(ctx, doc)) {
        // Only edits of a field's own /V matter here; those with a longer path or another key are
        // passed over. MuPDF's predefined names are constants, so comparing pointers is enough.
        if (edit.path.size() != 1 || edit.path.front() != PDF_NAME(V))
            continue;
        vtq::guarded(ctx, [&] {
            pdf_obj* field = pdf_load_object(ctx, doc, edit.num);
            pdf_obj* kids = pdf_dict_get(ctx, field, PDF_NAME(Kids));
            // A field merged with its widget, or one without kids, stands for itself. Otherwise
            // its direct kids that are widgets are taken, and `seen` keeps a widget from being
            // listed twice.
            if (pdf_name_eq(ctx, pdf_dict_get(ctx, field, PDF_NAME(Subtype)), PDF_NAME(Widget)) || !pdf_is_array(ctx, kids)) {
                if (seen.insert(edit.num).second)
                    widgets.push_back(edit.num);
            } else {
                for (int i = 0, n = pdf_array_len(ctx, kids); i < n; ++i) {
                    pdf_obj* kid = pdf_array_get(ctx, kids, i);
                    if (pdf_is_indirect(ctx, kid) &&
                        pdf_name_eq(ctx, pdf_dict_get(ctx, kid, PDF_NAME(Subtype)), PDF_NAME(Widget)) &&
                        seen.insert(pdf_to_num(ctx, kid)).second)
                        widgets.push_back(pdf_to_num(ctx, kid));
                }
            }
            pdf_drop_obj(ctx, field);
        });
    }
    return widgets;
}

namespace {

// The page index and the place in its /Annots of each widget listed there: on the page the
// widget names when that page lists it, otherwise on the first page that does. The pages are
// read once for all the widgets.
std::map<int, std::pair<int, int>> placesOfWidgets(fz_context* ctx, pdf_document* doc, const std::vector<int>& widgets)
{
    std::map<int, std::pair<int, int>> places;
    if (widgets.empty())
        return places;
    int count = 0;
    if (!vtq::guarded(ctx, [&] { count = pdf_count_pages(ctx, doc); }) || count <= 0)
        return places;
    // Where each widget is listed: the first place on each page that lists it.
    std::map<int, std::vector<std::pair<int, int>>> listed;
    for (const int widget : widgets)
        listed[widget];
    // The page objects in one walk; a tree not read whole that way is looked up page by page.
    const std::vector<pdf_obj*> walked = orlo::mupdf::pagesInOneWalk(ctx, doc, count);
    // Page index by page object number, filled only when the single walk succeeded. When one page
    // object stands in the tree twice, the first index is kept.
    std::map<int, int> pageOfObject;
    for (int page = 0; page < count; ++page) {
        vtq::guarded(ctx, [&] {
            pdf_obj* object = walked.empty() ? pdf_lookup_page_obj(ctx, doc, page) : walked[size_t(page)];
            if (!walked.empty() && pdf_is_indirect(ctx, object))
                pageOfObject.emplace(pdf_to_num(ctx, object), page);
            pdf_obj* annots = pdf_dict_get(ctx, object, PDF_NAME(Annots));
            for (int a = 0, n = pdf_array_len(ctx, annots); a < n; ++a) {
                // A direct annotation has the object number 0 and so matches no widget.
                const auto found = listed.find(pdf_to_num(ctx, pdf_array_get(ctx, annots, a)));
                // Pages are visited in ascending order, so looking at the last entry is enough to
                // keep only the first place on each page.
                if (found != listed.end() && (found->second.empty() || found->second.back().first != page))
                    found->second.emplace_back(page, a);
            }
        });
    }
    for (const auto& entry : listed) {
        // Plain names rather than a structured binding: the lambda below reads them.
        const auto widget = entry.first;
        const auto& on = entry.second;
        if (on.empty())
            continue;
        // The value -1 matches no page, so a widget whose /P is missing or leads nowhere falls
        // back to the first page that lists it.
        int named = -1;
        vtq::guarded(ctx, [&] {
            pdf_obj* dict = pdf_load_object(ctx, doc, widget);
            pdf_obj* owner = pdf_dict_get(ctx, dict, PDF_NAME(P));
            pdf_drop_obj(ctx, dict);  // the page is the document's, kept by its object
            if (!owner)
                return;
            if (walked.empty()) {
                named = pdf_lookup_page_number(ctx, doc, owner);
            } else if (const auto page = pageOfObject.find(pdf_to_num(ctx, owner));
                       pdf_is_indirect(ctx, owner) && page != pageOfObject.end()) {
                named = page->second;
            }
        });
        // For a widget listed at place 0 on page 2 and place 3 on page 5, `on` is {(2,0), (5,3)}.
        // If its /P names page 5 the result is (5,3); without a usable /P it is (2,0).
        const auto onNamed = std::find_if(on.begin(), on.end(), [named](const auto& place) { return place.first == named; });
        places[widget] = onNamed != on.end() ? *onNamed : on.front();
    }
    return places;
}

}  // namespace

// Page indexes counted from 0, ascending and without repeats, which the set takes care of. A
// signed widget that no page lists contributes nothing.
std::vector<int> VTQPDFSignature::PagesOfSignedFields(VTQPDFDocument* document)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!ctx || !doc)
        return {};
    std::set<int> pages;
    for (const auto& [widget, place] : placesOfWidgets(ctx, doc, SignedWidgets(document)))
        pages.insert(place.first);
    return {pages.begin(), pages.end()};
}

// Resets each given widget in `copy` and draws its empty face. The numbers are expected to be
// those of SignedWidgets, gathered while the values were still there. A widget on no page is
// skipped and does not count as a failure.
bool VTQPDFSignature::DrawUnsigned(VTQPDFDocument* copy, const std::vector<int>& widgets)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = copy ? copy->GetDocument() : nullptr;
    if (!ctx || !doc)
        return false;
    const auto places = placesOfWidgets(ctx, doc, widgets);
    // The flag is tested last in the expression below, so a failed reset does not keep the
    // following widgets from being reset.
    bool cleared = true;
    std::map<int, std::unique_ptr<VTQPDFPage>> pages;
    for (const auto& [widget, place] : places) {
        // One page object is made per page and shared by the widgets on it. The map outlives each
        // `field`, which holds a plain pointer to its page.
        auto& page = pages[place.first];
        if (!page)
            page = std::make_unique<VTQPDFPage>(copy, place.first);
        VTQPDFWidgetSignature field(page.get(), place.second);
        // The signed face goes with what the copy still holds of the value; then the field is
        // drawn as an empty one where the form says how, as the open document draws it after
        // the same drop. Without a face it reads as an empty field all the same.
        cleared = field.GetDictEngine() && field.GetDictEngine()->ResetSignature() && cleared;
        field.UpdateAp(0);
    }
    return cleared;
}

// Looked up again on each call, because signing, removing and restoring all replace or delete /V.
// The dictionary is borrowed; null means there is no value yet.
pdf_obj* VTQPDFSignature::signatureDict() const
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* v = m_field && ctx ? sigGet(ctx, m_field, PDF_NAME(V)) : nullptr;
    return pdf_is_dict(ctx, v) ? v : nullptr;
}

// Parses the field's /Contents when `p7` is null, otherwise takes over the structure given. On a
// missing, empty or unreadable value it answers 0 and leaves what was loaded before as it is. A
// success replaces the signers, the timestamp flag and its time together.
int VTQPDFSignature::LoadPKCS7(PKCS7* p7)
{
    fz_context* ctx = vtq::ctx();
    if (!p7) {
        pdf_obj* contents = ctx ? sigGet(ctx, signatureDict(), PDF_NAME(Contents)) : nullptr;
        if (!pdf_is_string(ctx, contents) || pdf_to_str_len(ctx, contents) == 0)
            return 0;
        // The value is padded with zeros to the reserved size: only its DER prefix is parsed.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(pdf_to_str_buf(ctx, contents));
        p7 = d2i_PKCS7(nullptr, &p, static_cast<long>(pdf_to_str_len(ctx, contents)));
        if (!p7) {
            ERR_clear_error();
            return 0;
        }
    }
    // The old signers refer into the old structure, so they are dropped before it is freed.
    m_signers.clear();
    PKCS7_free(m_p7);
    m_p7 = p7;
    if (PKCS7_type_is_signed(p7)) {
        STACK_OF(PKCS7_SIGNER_INFO)* infos = PKCS7_get_signer_info(p7);
        // Signers look for a timestamp token only when this object is itself no such token, that
        // is when it has no m_signerInfo.
        for (int i = 0; i < sk_PKCS7_SIGNER_INFO_num(infos); ++i)
            m_signers.push_back(
                std::make_unique<VTQPDFSigner>(p7, sk_PKCS7_SIGNER_INFO_value(infos, i), m_signerInfo == nullptr));
    }
    m_isTimestamp = 0;
    m_timestampTime.clear();
    // The conversion succeeds only for a PKCS#7 whose content is timestamp information, so its
    // result decides between an ordinary signature and a timestamp. The errors it leaves for an
    // ordinary one are cleared below.
    if (TS_TST_INFO* info = PKCS7_to_TS_TST_INFO(p7)) {
        const ASN1_GENERALIZEDTIME* when = TS_TST_INFO_get_time(info);
        m_isTimestamp = 1;
        if (when)
            m_timestampTime.assign(reinterpret_cast<const char*>(ASN1_STRING_get0_data(when)),
                                   static_cast<size_t>(ASN1_STRING_length(when)));
        TS_TST_INFO_free(info);
    }
    ERR_clear_error();
    return 1;
}

// Like the other buffer getters, this answers the needed size in bytes with the terminator
// counted, and 0 when the entry is missing or of another type.
unsigned long VTQPDFSignature::GetName(void* buffer, unsigned long length) const
{
    fz_context* ctx = vtq::ctx();
    return ctx ? sigTextOut(ctx, sigGet(ctx, signatureDict(), PDF_NAME(Name)), buffer, length) : 0;
}

unsigned long VTQPDFSignature::GetLocation(void* buffer, unsigned long length) const
{
    fz_context* ctx = vtq::ctx();
    return ctx ? sigTextOut(ctx, sigGet(ctx, signatureDict(), PDF_NAME(Location)), buffer, length) : 0;
}

unsigned long VTQPDFSignature::GetReason(void* buffer, unsigned long length) const
{
    fz_context* ctx = vtq::ctx();
    return ctx ? sigTextOut(ctx, sigGet(ctx, signatureDict(), PDF_NAME(Reason)), buffer, length) : 0;
}

std::string VTQPDFSignature::GetLocation() const
{
    fz_context* ctx = vtq::ctx();
    return ctx ? sigUtf8(ctx, sigGet(ctx, signatureDict(), PDF_NAME(Location))) : std::string();
}

std::string VTQPDFSignature::GetReason() const
{
    fz_context* ctx = vtq::ctx();
    return ctx ? sigUtf8(ctx, sigGet(ctx, signatureDict(), PDF_NAME(Reason))) : std::string();
}

// Gives the bytes of /M as stored, with one zero added, and does not interpret the date.
unsigned long VTQPDFSignature::GetTime(void* buffer, unsigned long length) const
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* m = ctx ? sigGet(ctx, signatureDict(), PDF_NAME(M)) : nullptr;
    if (!pdf_is_string(ctx, m))
        return 0;
    return copyOut(bytesWithZero(pdf_to_str_buf(ctx, m), pdf_to_str_len(ctx, m)), buffer, length);
}

unsigned long VTQPDFSignature::GetFilter(void* buffer, unsigned long length) const
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* name = ctx ? sigGet(ctx, signatureDict(), PDF_NAME(Filter)) : nullptr;
    if (!pdf_is_name(ctx, name))
        return 0;
    const char* text = pdf_to_name(ctx, name);
    return copyOut(bytesWithZero(text, std::strlen(text)), buffer, length);
}

unsigned long VTQPDFSignature::GetSubFilter(void* buffer, unsigned long length) const
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* name = ctx ? sigGet(ctx, signatureDict(), PDF_NAME(SubFilter)) : nullptr;
    if (!pdf_is_name(ctx, name))
        return 0;
    const char* text = pdf_to_name(ctx, name);
    return copyOut(bytesWithZero(text, std::strlen(text)), buffer, length);
}

// The field's own /T or, without one, that of its direct parent; the names along the tree are not
// joined. The bytes are returned as stored, so a UTF-16 name keeps that form here, unlike the text
// of GetLocation.
std::string VTQPDFSignature::GetFieldName() const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_field)
        return {};
    pdf_obj* t = sigGet(ctx, m_field, PDF_NAME(T));
    if (!t)
        t = sigGet(ctx, sigGet(ctx, m_field, PDF_NAME(Parent)), PDF_NAME(T));
    return pdf_is_string(ctx, t) ? std::string(pdf_to_str_buf(ctx, t), pdf_to_str_len(ctx, t)) : std::string();
}

// The page index from 0, found through the widget's /P alone. It is -1 when /P is missing, does
// not lead to a dictionary of /Type /Page, or is not found in the page tree.
int VTQPDFSignature::GetPageIndex(VTQPDFDocument* document) const
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!ctx || !doc || !m_field)
        return -1;
    // By object number: the reference itself, not the dictionary it leads to.
    pdf_obj* page = pdf_dict_get(ctx, sigResolve(ctx, m_field), PDF_NAME(P));
    if (!pdf_is_dict(ctx, page) || !pdf_name_eq(ctx, sigGet(ctx, page, PDF_NAME(Type)), PDF_NAME(Page)))
        return -1;
    volatile int index = -1;
    fz_try(ctx) {
        index = pdf_lookup_page_number(ctx, doc, page);
    }
    fz_catch(ctx) {
        index = -1;
    }
    return index;
}

int VTQPDFSignature::GetRect(_VTQ_SIG_RECT* rect) const
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_field || !rect)
        return 0;
    pdf_obj* r = sigGet(ctx, m_field, PDF_NAME(Rect));
    // The numbers are taken in stored order, without sorting the corners. A missing or non-numeric
    // entry reads as 0, so a field without /Rect still answers 1 with four zeros.
    auto at = [&](int i) { return static_cast<float>(pdf_to_real(ctx, sigResolve(ctx, pdf_array_get(ctx, r, i)))); };
    *rect = {at(0), at(1), at(2), at(3)};
    return 1;
}

// The stack belongs to m_p7: the caller must not free it, and it ends with the next successful
// LoadPKCS7 or with this object. Null when nothing is loaded or the structure is of a kind that
// carries no certificates.
STACK_OF(X509)* VTQPDFSignature::GetPKCS7Cert() const
{
    if (!m_p7)
        return nullptr;
    if (PKCS7_type_is_signed(m_p7))
        return m_p7->d.sign ? m_p7->d.sign->cert : nullptr;
    if (PKCS7_type_is_signedAndEnveloped(m_p7))
        return m_p7->d.signed_and_enveloped ? m_p7->d.signed_and_enveloped->cert : nullptr;
    return nullptr;
}

bool VTQPDFSignature::GetReference(VTQ_SigRef* ref) const
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* list = ctx && ref ? sigGet(ctx, signatureDict(), PDF_NAME(Reference)) : nullptr;
    if (!pdf_is_array(ctx, list))
        return false;
    pdf_obj* first = sigResolve(ctx, pdf_array_get(ctx, list, 0));
    // Here the answer is true although `ref` was left untouched, so a caller must set the type
    // beforehand to be able to tell.
    if (!pdf_is_dict(ctx, first))
        return true;
    pdf_obj* params = sigGet(ctx, first, PDF_NAME(TransformParams));
    if (!pdf_is_dict(ctx, params))
        return false;
    ref->permission = pdf_to_int(ctx, sigGet(ctx, params, PDF_NAME(P)));
    pdf_obj* method = sigGet(ctx, first, PDF_NAME(TransformMethod));
    if (pdf_name_eq(ctx, method, PDF_NAME(DocMDP))) {
        ref->type = VTQ_SigRef::kDocMDP;
    } else if (pdf_is_name(ctx, method) && std::strcmp(pdf_to_name(ctx, method), "UR3") == 0) {
        ref->type = VTQ_SigRef::kUR3;
        ref->annotRights |= readRights(ctx, sigGet(ctx, params, PDF_NAME(Annots)), kAnnotRights);
        ref->formRights |= readRights(ctx, sigGet(ctx, params, PDF_NAME(Form)), kFormRightsRead);
        ref->efRights |= readRights(ctx, sigGet(ctx, params, PDF_NAME(EF)), kEfRights);
    } else if (pdf_name_eq(ctx, method, PDF_NAME(FieldMDP))) {
        ref->type = VTQ_SigRef::kFieldMDP;
        pdf_obj* fields = sigGet(ctx, params, PDF_NAME(Fields));
        const int n = pdf_is_array(ctx, fields) ? pdf_array_len(ctx, fields) : 0;
        for (int i = 0; i < n; ++i)
            ref->fields.push_back(sigWide(sigUtf8(ctx, sigResolve(ctx, pdf_array_get(ctx, fields, i)))));
        pdf_obj* action = sigGet(ctx, params, PDF_NAME(Action));
        // An action is recorded as its index plus one; an unknown or missing name leaves
        // `ref->action` as the caller had it.
        for (int a = 0; a < 3; ++a)
            if (pdf_is_name(ctx, action) && std::strcmp(pdf_to_name(ctx, action), kActions[a]) == 0)
                ref->action = a + 1;
    }
    return true;
}

// Ranks where the signing time comes from: 3 when the value is itself a timestamp, 2 when a signer
// carries a timestamp token, 1 when there is only the signer's own statement in /M, and 0 when
// there is no time at all.
int VTQPDFSignature::GetTimestampSource() const
{
    if (m_isTimestamp)
        return 3;
    for (const auto& signer : m_signers)
        if (signer->GetTimestamp())
            return 2;
    fz_context* ctx = vtq::ctx();
    pdf_obj* m = ctx ? sigGet(ctx, signatureDict(), PDF_NAME(M)) : nullptr;
    return pdf_is_string(ctx, m) && pdf_to_str_len(ctx, m) > 0 ? 1 : 0;
}

int VTQPDFSignature::IsSameAnnotDict(VTQPDFAnnotation* annotation) const
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* mine = m_annotation ? m_annotation->GetDict() : m_field;
    if (!ctx || !annotation || !annotation->GetDict() || !mine)
        return 0;
    // Identity goes by object number. A direct dictionary has the number 0, so two of them are not
    // taken for the same annotation.
    const int a = pdf_to_num(ctx, annotation->GetDict());
    return a > 0 && a == pdf_to_num(ctx, mine) ? 1 : 0;
}

// Works only on an existing value, so CreateSignatureValue or SetReference has to come first. Null
// is written as an empty string.
bool VTQPDFSignature::SetLocation(const char* utf8)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* sig = signatureDict();
    if (!ctx || !sig)
        return false;
    rememberState();
    return vtq::guarded(ctx, [&] { pdf_dict_put_text_string(ctx, sig, PDF_NAME(Location), utf8 ? utf8 : ""); });
}

bool VTQPDFSignature::SetReason(const char* utf8)
{
    fz_context* ctx = vtq::ctx();
    pdf_obj* sig = signatureDict();
    if (!ctx || !sig)
        return false;
    rememberState();
    return vtq::guarded(ctx, [&] { pdf_dict_put_text_string(ctx, sig, PDF_NAME(Reason), utf8 ? utf8 : ""); });
}

// Makes sure /V is a reference to a dictionary of its own and keeps one that already is. The value
// has to be a separate object because signProcess passes its object number to the writer and
// refuses without one.
bool VTQPDFSignature::CreateSignatureValue(VTQPDFDocument* document)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!m_field || !ctx || !doc)
        return false;
    rememberState();
    return vtq::guarded(ctx, [&] {
        pdf_obj* field = pdf_resolve_indirect(ctx, m_field);
        pdf_obj* v = pdf_dict_get(ctx, field, PDF_NAME(V));
        if (pdf_is_indirect(ctx, v) && pdf_is_dict(ctx, v))
            return;
        pdf_obj* made = pdf_add_new_dict(ctx, doc, 8);
        // The field takes over the reference, and `made` stays usable in the next line because the
        // field now holds it.
        pdf_dict_put_drop(ctx, field, PDF_NAME(V), made);
        pdf_dict_put(ctx, pdf_resolve_indirect(ctx, made), PDF_NAME(Type), PDF_NAME(Sig));
    });
}

// Enters the field's value in the catalog's /Perms as the certifying signature. SetReference with
// the DocMDP type must have run before, since that reference is what is checked first.
bool VTQPDFSignature::SetCertification(VTQPDFDocument* document)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    VTQ_SigRef ref;
    // Set because GetReference can answer true without filling in a type.
    ref.type = VTQ_SigRef::kNone;
    if (!m_field || !ctx || !doc || !GetReference(&ref) || ref.type != VTQ_SigRef::kDocMDP)
        return false;
    pdf_obj* value = pdf_dict_get(ctx, sigResolve(ctx, m_field), PDF_NAME(V));
    if (!pdf_is_indirect(ctx, value))
        return false;
    // A certification has to be the document's first signature, so it is refused as soon as
    // another field already has a value with a /ByteRange.
    const int own = pdf_to_num(ctx, m_field);
    for (pdf_obj* other : GetDocumentSignatures(document))
        if (pdf_to_num(ctx, other) != own && pdf_is_array(ctx, sigGet(ctx, sigGet(ctx, other, PDF_NAME(V)), PDF_NAME(ByteRange))))
            return false;
    pdf_obj* catalog = catalogOf(ctx, doc);
    pdf_obj* named = sigGet(ctx, sigGet(ctx, catalog, PDF_NAME(Perms)), PDF_NAME(DocMDP));
    if (named && pdf_to_num(ctx, named) != pdf_to_num(ctx, value))
        return false;
    rememberState();
    return vtq::guarded(ctx, [&] {
        // A copy of the catalog's /Perms, which may hold usage rights: the one kept for
        // RestoreDocument stays as it was.
        pdf_obj* old = sigResolve(ctx, pdf_dict_get(ctx, catalog, PDF_NAME(Perms)));
        pdf_obj* perms = pdf_is_dict(ctx, old) ? pdf_copy_dict(ctx, old) : pdf_new_dict(ctx, doc, 1);
        pdf_dict_put_drop(ctx, catalog, PDF_NAME(Perms), perms);
        pdf_dict_put(ctx, perms, PDF_NAME(DocMDP), value);
    });
}

// Writes the first /Reference entry of the value and its parameters, reusing what is already
// there, so a second call changes the entry instead of adding one. The call to
// CreateSignatureValue also remembers the earlier state, before the edits below.
bool VTQPDFSignature::SetReference(const VTQ_SigRef* ref, VTQPDFDocument* document)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!ref || ref->type == VTQ_SigRef::kNone || !m_field || !ctx || !doc)
        return false;
    if (ref->type != VTQ_SigRef::kDocMDP && ref->type != VTQ_SigRef::kUR3 && ref->type != VTQ_SigRef::kFieldMDP)
        return false;
    if (!CreateSignatureValue(document))
        return false;
    return vtq::guarded(ctx, [&] {
        pdf_obj* field = pdf_resolve_indirect(ctx, m_field);
        pdf_obj* sig = pdf_resolve_indirect(ctx, pdf_dict_get(ctx, field, PDF_NAME(V)));
        pdf_obj* list = pdf_dict_get(ctx, sig, PDF_NAME(Reference));
        if (!pdf_is_array(ctx, list))
            list = pdf_dict_put_array(ctx, sig, PDF_NAME(Reference), 1);
        pdf_obj* first = pdf_array_get(ctx, list, 0);
        if (!pdf_is_dict(ctx, first)) {
            first = pdf_array_push_dict(ctx, list, 4);
            pdf_dict_put(ctx, first, PDF_NAME(Type), PDF_NAME(SigRef));
        }
        pdf_obj* params = pdf_dict_get(ctx, first, PDF_NAME(TransformParams));
        if (!pdf_is_dict(ctx, params)) {
            pdf_obj* made = pdf_add_new_dict(ctx, doc, 4);
            pdf_dict_put_drop(ctx, first, PDF_NAME(TransformParams), made);
            params = pdf_resolve_indirect(ctx, made);
            pdf_dict_put(ctx, params, PDF_NAME(Type), PDF_NAME(TransformParams));
        } else {
            params = pdf_resolve_indirect(ctx, params);
        }
        // A permission of 0 means not given: a /P that is already there stays.
        if (ref->permission != 0)
            pdf_dict_put_int(ctx, params, PDF_NAME(P), ref->permission);
        if (ref->type == VTQ_SigRef::kDocMDP) {
            pdf_dict_put(ctx, first, PDF_NAME(TransformMethod), PDF_NAME(DocMDP));
        } else if (ref->type == VTQ_SigRef::kUR3) {
            pdf_dict_put_name(ctx, first, PDF_NAME(TransformMethod), "UR3");
            pdf_dict_put_name(ctx, params, PDF_NAME(V), "2.2");
            writeRights(ctx, params, PDF_NAME(Annots), ref->annotRights, kAnnotRights);
            writeRights(ctx, params, PDF_NAME(Form), ref->formRights, kFormRightsWritten);
            writeRights(ctx, params, PDF_NAME(EF), ref->efRights, kEfRights);
        } else {
            pdf_dict_put(ctx, first, PDF_NAME(TransformMethod), PDF_NAME(FieldMDP));
            pdf_dict_put_name(ctx, params, PDF_NAME(V), "1.2");
            // A field lock is described twice, in the signature's parameters and in a /Lock
            // dictionary of the field itself. Both get the same field names and action, so they
            // have to be changed together.
            pdf_obj* lockRef = pdf_add_new_dict(ctx, doc, 3);
            pdf_dict_put_drop(ctx, field, PDF_NAME(Lock), lockRef);
            pdf_obj* lock = pdf_resolve_indirect(ctx, lockRef);
            pdf_dict_put_name(ctx, lock, PDF_NAME(Type), "SigFieldLock");
            if (!ref->fields.empty()) {
                // One array is put into both dictionaries. Each of them takes its own reference,
                // and the local one is dropped in fz_always whether or not a push throws.
                pdf_obj* names = pdf_new_array(ctx, doc, static_cast<int>(ref->fields.size()));
                fz_try(ctx) {
                    for (const std::wstring& name : ref->fields)
                        pdf_array_push_text_string(ctx, names, sigNarrow(name).c_str());
                    pdf_dict_put(ctx, params, PDF_NAME(Fields), names);
                    pdf_dict_put(ctx, lock, PDF_NAME(Fields), names);
                }
                fz_always(ctx) {
                    pdf_drop_obj(ctx, names);
                }
                fz_catch(ctx) {
                    fz_rethrow(ctx);
                }
            }
            // The range test guards the index into kActions, where action 1 stands at index 0.
            if (ref->action >= VTQ_SigRef::kAll && ref->action <= VTQ_SigRef::kExclude) {
                pdf_dict_put_name(ctx, params, PDF_NAME(Action), kActions[ref->action - 1]);
                pdf_dict_put_name(ctx, lock, PDF_NAME(Action), kActions[ref->action - 1]);
            }
        }
    });
}

// Lists the field in the form's /Fields, making the form and the array when they are missing. This
// has to happen before signing: UpdateSigFlags fails without a /Fields array, and signProcess then
// gives up.
int VTQPDFSignature::AddToAcroForm(VTQPDFDocument* document)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!ctx || !doc || !m_field || !pdf_is_indirect(ctx, m_field) ||
        !pdf_name_eq(ctx, sigGet(ctx, m_field, PDF_NAME(Subtype)), PDF_NAME(Widget)))
        return kFormRefused;
    pdf_obj* catalog = catalogOf(ctx, doc);
    if (!catalog)
        return kFormRefused;
    rememberState();
    // Stays at refused unless the guarded edit gets as far as setting another result.
    volatile int result = kFormRefused;
    vtq::guarded(ctx, [&] {
        pdf_obj* form = pdf_dict_get(ctx, catalog, PDF_NAME(AcroForm));
        if (!pdf_is_dict(ctx, form)) {
            pdf_obj* made = pdf_add_new_dict(ctx, doc, 2);
            pdf_dict_put_drop(ctx, catalog, PDF_NAME(AcroForm), made);
            form = made;
        }
        form = pdf_resolve_indirect(ctx, form);
        pdf_obj* fields = pdf_dict_get(ctx, form, PDF_NAME(Fields));
        if (!pdf_is_array(ctx, fields)) {
            pdf_obj* made = pdf_add_new_array(ctx, doc, 1);
            pdf_dict_put_drop(ctx, form, PDF_NAME(Fields), made);
            fields = made;
        }
        fields = pdf_resolve_indirect(ctx, fields);
        const int num = pdf_to_num(ctx, m_field);
        const int n = pdf_array_len(ctx, fields);
        // Compares object numbers in the top-level array only, which keeps a second call from
        // listing the field twice.
        for (int i = 0; i < n; ++i) {
            pdf_obj* item = pdf_array_get(ctx, fields, i);
            if (pdf_is_dict(ctx, item) && pdf_to_num(ctx, item) == num) {
                result = kFormAlreadyListed;
                return;
            }
        }
        pdf_array_push(ctx, fields, m_field);
        result = kFormAdded;
    });
    return result;
}

// Takes the field out of /Fields but leaves its widget on the page and its value in place. The
// answer is 1 only when the entry was found. The index it stood at is lost here, so CaptureRemoved
// has to run first if the removal is to be undone.
int VTQPDFSignature::RemoveFromAcroForm(VTQPDFDocument* document)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!ctx || !doc || !m_field || !pdf_is_indirect(ctx, m_field))
        return 0;
    pdf_obj* fields = sigGet(ctx, sigGet(ctx, catalogOf(ctx, doc), PDF_NAME(AcroForm)), PDF_NAME(Fields));
    if (!pdf_is_array(ctx, fields))
        return 0;
    const int num = pdf_to_num(ctx, m_field);
    volatile int result = 0;
    vtq::guarded(ctx, [&] {
        const int n = pdf_array_len(ctx, fields);
        for (int i = 0; i < n; ++i) {
            pdf_obj* item = pdf_array_get(ctx, fields, i);
            if (pdf_is_dict(ctx, item) && pdf_to_num(ctx, item) == num) {
                pdf_array_delete(ctx, fields, i);
                result = 1;
                return;
            }
        }
    });
    return result;
}

// Empties the signature by deleting /Contents while the value dictionary and the field's /V stay.
// The structure parsed earlier is not reloaded, so this object still answers from it.
int VTQPDFSignature::RemoveSignature(bool removeAppearance)
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_field)
        return 0;
    vtq::guarded(ctx, [&] {
        if (pdf_obj* sig = signatureDict())
            pdf_dict_del(ctx, sig, PDF_NAME(Contents));
        if (removeAppearance)
            pdf_dict_del(ctx, pdf_resolve_indirect(ctx, m_field), PDF_NAME(AP));
    });
    return 1;
}

VTQPDFSignature::Removed::~Removed()
{
    if (fz_context* ctx = vtq::ctx()) {
        pdf_drop_obj(ctx, field);
        pdf_drop_obj(ctx, value);
        pdf_drop_obj(ctx, contents);
        pdf_drop_obj(ctx, appearance);
    }
}

// Holds on to everything that RemoveSignature, RemoveValue and RemoveFromAcroForm take away, and
// therefore must be called before them. RestoreRemoved is the way back.
std::unique_ptr<VTQPDFSignature::Removed> VTQPDFSignature::CaptureRemoved(VTQPDFDocument* document) const
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!ctx || !doc || !m_field)
        return nullptr;
    std::unique_ptr<Removed> removed(new Removed);
    vtq::guarded(ctx, [&] {
        removed->field = pdf_keep_obj(ctx, m_field);
        pdf_obj* field = pdf_resolve_indirect(ctx, m_field);
        // A missing entry is stored as null, which RestoreRemoved reads as an instruction to
        // delete the key.
        removed->value = pdf_keep_obj(ctx, pdf_dict_get(ctx, field, PDF_NAME(V)));
        if (pdf_obj* sig = signatureDict())
            removed->contents = pdf_keep_obj(ctx, pdf_dict_get(ctx, sig, PDF_NAME(Contents)));
        removed->appearance = pdf_keep_obj(ctx, pdf_dict_get(ctx, field, PDF_NAME(AP)));
        pdf_obj* fields = sigGet(ctx, sigGet(ctx, catalogOf(ctx, doc), PDF_NAME(AcroForm)), PDF_NAME(Fields));
        const int num = pdf_to_num(ctx, m_field);
        for (int i = 0; pdf_is_array(ctx, fields) && i < pdf_array_len(ctx, fields); ++i)
            if (pdf_to_num(ctx, pdf_array_get(ctx, fields, i)) == num) {
                removed->fieldsIndex = i;
                break;
            }
    });
    return removed;
}

// The new object takes no reference to the field, so `removed` must outlive it unless the document
// still holds the field.
std::unique_ptr<VTQPDFSignature> VTQPDFSignature::FieldOfRemoved(const Removed& removed, VTQPDFDocument* document)
{
    if (!removed.field || !document)
        return nullptr;
    return std::make_unique<VTQPDFSignature>(document, removed.field);
}

// Deletes the field's link to its value, so the field reads as unsigned.
int VTQPDFSignature::RemoveValue()
{
    fz_context* ctx = vtq::ctx();
    if (!ctx || !m_field)
        return 0;
    vtq::guarded(ctx, [&] { pdf_dict_del(ctx, pdf_resolve_indirect(ctx, m_field), PDF_NAME(V)); });
    return 1;
}

int VTQPDFSignature::RestoreRemoved(const Removed& removed, VTQPDFDocument* document)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!ctx || !doc || !m_field)
        return 0;
    volatile int result = 0;
    vtq::guarded(ctx, [&] {
        pdf_obj* field = pdf_resolve_indirect(ctx, m_field);
        const auto put = [&](pdf_obj* dict, pdf_obj* key, pdf_obj* value) {
            if (value)
                pdf_dict_put(ctx, dict, key, value);
            else
                pdf_dict_del(ctx, dict, key);
        };
        // The value goes back first: signatureDict in the next step finds the dictionary through
        // the field's /V.
        put(field, PDF_NAME(V), removed.value);
        if (pdf_obj* sig = signatureDict(); sig && removed.contents)
            pdf_dict_put(ctx, sig, PDF_NAME(Contents), removed.contents);
        put(field, PDF_NAME(AP), removed.appearance);
        pdf_obj* fields = sigGet(ctx, sigGet(ctx, catalogOf(ctx, doc), PDF_NAME(AcroForm)), PDF_NAME(Fields));
        // A negative index means the field was not listed when it was captured, so it is not
        // listed now either.
        if (removed.fieldsIndex >= 0 && pdf_is_array(ctx, fields)) {
            const int num = pdf_to_num(ctx, m_field);
            bool listed = false;
            for (int i = 0; i < pdf_array_len(ctx, fields); ++i)
                listed = listed || pdf_to_num(ctx, pdf_array_get(ctx, fields, i)) == num;
            if (!listed)
                pdf_array_insert(ctx, fields, m_field, std::min(removed.fieldsIndex, pdf_array_len(ctx, fields)));
        }
        result = 1;
    });
    return result;
}

// ---- state kept for a failed signing ----

void VTQPDFSignature::rememberState()
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = m_document ? m_document->GetDocument() : nullptr;
    // Only the first call saves. SetReference, SetCertification, AddToAcroForm and the signing
    // itself each call this, and a failure has to lead back to the state before the earliest of
    // them.
    if (m_saved || !ctx || !doc || !m_field)
        return;
    auto saved = std::make_unique<Saved>();
    saved->ctx = ctx;
    pdf_obj* field = sigResolve(ctx, m_field);
    // Keeps the entry unresolved, so that a reference is put back as a reference. An absent entry
    // is kept as null.
    auto keep = [&](pdf_obj* dict, pdf_obj* key) { return pdf_keep_obj(ctx, pdf_dict_get(ctx, dict, key)); };
    saved->v = keep(field, PDF_NAME(V));
    saved->f = keep(field, PDF_NAME(F));
    saved->p = keep(field, PDF_NAME(P));
    saved->lock = keep(field, PDF_NAME(Lock));
    pdf_obj* catalog = catalogOf(ctx, doc);
    saved->perms = keep(catalog, PDF_NAME(Perms));
    pdf_obj* form = catalog ? pdf_dict_get(ctx, catalog, PDF_NAME(AcroForm)) : nullptr;
    saved->hadForm = pdf_is_dict(ctx, form);
    if (saved->hadForm) {
        saved->formRef = pdf_keep_obj(ctx, form);
        pdf_obj* formDict = sigResolve(ctx, form);
        saved->sigFlags = keep(formDict, PDF_NAME(SigFlags));
        saved->fieldsValue = keep(formDict, PDF_NAME(Fields));
        pdf_obj* fields = sigResolve(ctx, saved->fieldsValue);
        saved->hadFieldsArray = pdf_is_array(ctx, fields);
        for (int i = 0; saved->hadFieldsArray && i < pdf_array_len(ctx, fields); ++i)
            saved->fieldItems.push_back(pdf_keep_obj(ctx, pdf_array_get(ctx, fields, i)));
    }
    m_saved = std::move(saved);
}

void VTQPDFSignature::restoreState()
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = m_document ? m_document->GetDocument() : nullptr;
    if (!m_saved || !ctx || !doc)
        return;
    const Saved& s = *m_saved;
    // Each saved entry is put back, and a null one is deleted because the key was absent before.
    vtq::guarded(ctx, [&] {
        pdf_obj* field = pdf_resolve_indirect(ctx, m_field);
        auto put = [&](pdf_obj* dict, pdf_obj* key, pdf_obj* value) {
            if (value)
                pdf_dict_put(ctx, dict, key, value);
            else
                pdf_dict_del(ctx, dict, key);
        };
        put(field, PDF_NAME(V), s.v);
        put(field, PDF_NAME(F), s.f);
        put(field, PDF_NAME(P), s.p);
        put(field, PDF_NAME(Lock), s.lock);
        pdf_obj* catalog = catalogOf(ctx, doc);
        put(catalog, PDF_NAME(Perms), s.perms);
        // The whole form was made since the state was saved, so deleting the catalog's entry
        // undoes it and nothing below applies.
        if (!s.hadForm) {
            pdf_dict_del(ctx, catalog, PDF_NAME(AcroForm));
            return;
        }
        pdf_dict_put(ctx, catalog, PDF_NAME(AcroForm), s.formRef);
        pdf_obj* form = pdf_resolve_indirect(ctx, s.formRef);
        put(form, PDF_NAME(SigFlags), s.sigFlags);
        put(form, PDF_NAME(Fields), s.fieldsValue);
        // Putting the array back is not enough, as it is the same object that the field was pushed
        // into. It is emptied from its end and filled again from the saved items.
        if (s.hadFieldsArray) {
            pdf_obj* fields = pdf_resolve_indirect(ctx, s.fieldsValue);
            while (pdf_array_len(ctx, fields) > 0)
                pdf_array_delete(ctx, fields, pdf_array_len(ctx, fields) - 1);
            for (pdf_obj* item : s.fieldItems)
                pdf_array_push(ctx, fields, item);
        }
    });
    // Dropped so that the next attempt remembers the state anew.
    m_saved.reset();
}

// ---- signing ----

bool VTQPDFSignature::AddSignValue(VTQPDFDocument* document, int mode)
{
    // Mode 0 prepares a detached PKCS#7 signature, mode 1 a document timestamp; nothing else is
    // accepted. The entries stay in memory until signProcess asks for the update.
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if ((mode != 0 && mode != 1) || !ctx || !doc || !m_field)
        return false;
    rememberState();
    pdf_obj* page = m_annotation && m_annotation->GetPage() ? m_annotation->GetPage()->GetPageDict() : nullptr;
    const std::string when = signingTime(m_signingTime ? time_t(*m_signingTime) : time(nullptr));
    return vtq::guarded(ctx, [&] {
        pdf_obj* field = pdf_resolve_indirect(ctx, m_field);
        pdf_obj* v = pdf_dict_get(ctx, field, PDF_NAME(V));
        pdf_obj* sigRef = nullptr;
        // A value made earlier is reused, so the /Reference, /Location and /Reason already written
        // into it become part of what is signed. In both cases this function holds one reference
        // of its own, dropped in fz_always.
        if (pdf_is_indirect(ctx, v) && pdf_is_dict(ctx, v))
            sigRef = pdf_keep_obj(ctx, v);
        else
            sigRef = pdf_add_new_dict(ctx, doc, 8);
        fz_try(ctx) {
            pdf_obj* sig = pdf_resolve_indirect(ctx, sigRef);
            if (page)
                pdf_dict_put(ctx, field, PDF_NAME(P), page);
            pdf_dict_put(ctx, sig, PDF_NAME(Filter), PDF_NAME(Adobe_PPKLite));
            pdf_dict_put_name(ctx, sig, PDF_NAME(SubFilter), mode == 0 ? "adbe.pkcs7.detached" : "ETSI.RFC3161");
            pdf_dict_put_name(ctx, sig, PDF_NAME(Type), mode == 0 ? "Sig" : "DocTimeStamp");
            if (mode == 1)
                pdf_dict_put_int(ctx, sig, PDF_NAME(V), 0);
            pdf_dict_put_string(ctx, sig, PDF_NAME(M), when.c_str(), when.size());
            // The four numbers are the widest the range may need, ten digits each. signProcess
            // looks for exactly this text and later fits the real numbers into the same space.
            pdf_obj* range = pdf_dict_put_array(ctx, sig, PDF_NAME(ByteRange), 4);
            for (int i = 0; i < 4; ++i)
                pdf_array_push_int(ctx, range, kLargestOffset);
            // The writer prints the placeholder of the reserved size in place of this value.
            pdf_dict_put_string(ctx, sig, PDF_NAME(Contents), "", 0);
            pdf_dict_put(ctx, field, PDF_NAME(V), sigRef);
            pdf_dict_put_int(ctx, field, PDF_NAME(F), kFlagsPrintLocked);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, sigRef);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
    });
}

// A negative `flags` asks for the value to be worked out: 1, signatures exist, or 3, which adds
// append only, once a listed field has a /V. signProcess therefore calls this after AddSignValue
// has written the field's own /V.
bool VTQPDFSignature::UpdateSigFlags(VTQPDFDocument* document, int flags)
{
    fz_context* ctx = vtq::ctx();
    pdf_document* doc = document ? document->GetDocument() : nullptr;
    if (!ctx || !doc)
        return false;
    pdf_obj* form = sigGet(ctx, catalogOf(ctx, doc), PDF_NAME(AcroForm));
    pdf_obj* fields = sigGet(ctx, form, PDF_NAME(Fields));
    if (!pdf_is_array(ctx, fields))
        return false;
    int value = flags;
    if (flags < 0) {
        value = 1;
        for (int i = 0; i < pdf_array_len(ctx, fields); ++i)
            if (pdf_dict_get(ctx, sigResolve(ctx, pdf_array_get(ctx, fields, i)), PDF_NAME(V)))
                value = 3;
    }
    return vtq::guarded(ctx, [&] { pdf_dict_put_int(ctx, form, PDF_NAME(SigFlags), value); });
}

int VTQPDFSignature::AddSign(VTQPDFSign* sign, VTQPDFDocument* document, const char* source, const char* destination)
{
    if (!source)
        return 0;
    // The copy is made from the file the document was read from.
    return signGuarded(
        sign, document, destination,
        [&](const std::string& documentFile) {
            return sameFile(documentFile, source) && YCopyFile(documentFile.c_str(), destination, true);
        },
        true);
}

// The copy is read from the stream's current position, so the caller must hand it over at the
// start; a copy that comes out shorter fails the size test in signProcess. The stream itself stays
// open.
int VTQPDFSignature::AddSign(VTQPDFSign* sign, VTQPDFDocument* document, FILE* source, const char* destination)
{
    if (!source)
        return 0;
    return signGuarded(
        sign, document, destination,
        [&](const std::string& documentFile) {
            // The open stream and the document's path must lead to the same file, judged by device
            // and inode as in sameFile.
            struct stat a {}, b {};
            return fstat(fileno(source), &b) == 0 && stat(documentFile.c_str(), &a) == 0 && a.st_dev == b.st_dev &&
                   a.st_ino == b.st_ino && YCopyFile(source, destination, true);
        },
        true);
}

// For a destination that already is a complete copy of the source: the copying step does nothing,
// and the update is appended to what is there. The length taken first lets a failure cut the file
// back instead of deleting the caller's copy.
int VTQPDFSignature::AddSignProcess(VTQPDFSign* sign, VTQPDFDocument* document, const char* destination)
{
    const int64_t before = destination ? fileSize(destination) : -1;
    if (before < 0)
        return 0;
    const int signedOk = signGuarded(
        sign, document, destination, [](const std::string&) { return true; }, false);
    if (!signedOk && fileSize(destination) != before && truncate(destination, static_cast<off_t>(before)) != 0)
        unlink(destination);  // a half-signed copy must not pass for a document
    return signedOk;
}

// Runs signProcess and undoes its effects when it fails, in memory through restoreState and on
// disk by deleting the copy. The success of a signing leaves the new entries in the open document.
int VTQPDFSignature::signGuarded(VTQPDFSign* sign, VTQPDFDocument* document, const char* destination,
                                 const std::function<bool(const std::string&)>& makeCopy, bool removeCopy)
{
    if (!sign || !document || !destination || !m_field)
        return 0;
    rememberState();
    // Set only once the copy was made, so a refusal before that point does not delete a file that
    // already stood at the destination.
    bool copied = false;
    const int signedOk = signProcess(sign, document, destination, [&](const std::string& source) {
        copied = makeCopy(source);
        return copied;
    });
    if (!signedOk) {
        restoreState();
        if (copied && removeCopy)
            unlink(destination);  // never leave a half-signed copy that looks like a document
    }
    return signedOk;
}

// Answers 1 only after the digits have reached the disk. No file is touched before `makeCopy`, so
// the refusals up to there leave only edits in memory, which signGuarded takes back.
int VTQPDFSignature::signProcess(VTQPDFSign* sign, VTQPDFDocument* document, const char* destination,
                                 const std::function<bool(const std::string&)>& makeCopy)
{
    // Checked before anything is written: a document that cannot take an update (repaired,
    // to be re-encrypted, changed on disk) and an identity that does not open are refused here.
    const std::string* source = VTQPDFDocument::SourcePath(document);
    fz_context* ctx = vtq::ctx();
    if (!ctx || !source || !document->CanSaveIncrementally() || (sign->m_mode != 0 && sign->m_mode != 1))
        return 0;
    // Never onto the document's own file.
    if (sameFile(*source, destination))
        return 0;
    // Needed now because the writer has to lay out a placeholder of two hex digits for each
    // reserved byte.
    const int64_t reserve = sign->ReserveSize();
    const int64_t sourceSize = fileSize(source->c_str());
    if (reserve <= 0 || sourceSize <= 0 || sourceSize >= kLargestOffset)
        return 0;
    if (!AddSignValue(document, sign->m_mode) || !UpdateSigFlags(document, -1))
        return 0;
    pdf_obj* sigRef = pdf_dict_get(ctx, sigResolve(ctx, m_field), PDF_NAME(V));
    const int sigNum = pdf_is_indirect(ctx, sigRef) ? pdf_to_num(ctx, sigRef) : 0;

    SignatureUpdate update {};
    update.base.version = 1;
    update.base.WriteBlock = keepUpdate;
    int64_t base = 0, at = 0;
    // The writer reports where its update begins and where the placeholder stands. A start that
    // differs from the file's present size would make each offset below wrong.
    if (sigNum <= 0 || !document->SaveSignatureUpdate(&update.base, sigNum, reserve, &base, &at) || base != sourceSize)
        return 0;
    const int64_t total = base + static_cast<int64_t>(update.bytes.size());
    const int64_t open = at + VTQPDFCreator::kByteRangeLength + VTQPDFCreator::kContentsKeyLength;  // the "<"
    const int64_t after = open + 2 * reserve + 2;                                                      // past ">"
    // These bounds also keep `local` inside the buffer for the comparison that follows.
    if (total >= kLargestOffset || at < base || after > total)
        return 0;

    // The placeholder must stand where the writer said; nothing else in the file is touched.
    const size_t local = static_cast<size_t>(at - base);
    const std::string expected = std::string("/ByteRange[ 2147483647 2147483647 2147483647 2147483647]/Contents<");
    if (update.bytes.compare(local, expected.size(), expected) != 0)
        return 0;
    char range[VTQPDFCreator::kByteRangeLength + 1];
    // The first range ends just before the "<" and the second begins just after the ">". With open
    // 100300, a reserve of 5004 and a total of 111000, `after` is 100300 + 10008 + 2 = 110310, and
    // the text ends in 0 100300 110310 690.
    const int written = snprintf(range, sizeof range, "/ByteRange[ 0 %lld %lld %lld", static_cast<long long>(open),
                                 static_cast<long long>(after), static_cast<long long>(total - after));
    // The bracket is still to be added, so the text must be at least one character shorter than
    // the placeholder.
    if (written <= 0 || written >= VTQPDFCreator::kByteRangeLength)
        return 0;
    std::string patched(range);
    // Padding with spaces keeps the length exact, so that no byte after it moves. The 31
    // characters of the example above are filled up to one below the placeholder's length, and the
    // bracket takes the last place.
    patched.resize(VTQPDFCreator::kByteRangeLength - 1, ' ');
    patched += ']';
    update.bytes.replace(local, patched.size(), patched);

    // Only here does the destination come into being, after every refusal that can be decided in
    // memory.
    if (!makeCopy(*source))
        return 0;
    // This mode opens an existing file without truncating it, which the append and the later
    // overwrite both need.
    FILE* file = fopen(destination, "rb+");
    if (!file)
        return 0;
    VTQSignFileWrite sink;
    sink.base.WriteBlock = SignWriteBlock;
    sink.file = file;
    // The copy must be the whole file the update was made for.
    bool ok = fseeko(file, 0, SEEK_END) == 0 && ftello(file) == base;
    // Starting the count at the existing size makes SignWriteBlock's limit apply to the whole file
    // and lets the end be compared with `total`. The seek in the step before has already placed
    // the writing position at the end.
    sink.total = static_cast<int32_t>(base);
    ok = ok && SignWriteBlock(&sink.base, update.bytes.data(), static_cast<unsigned long>(update.bytes.size())) &&
         sink.total == total && fflush(file) == 0;
    // Closed before signing, because signRanges opens the path again and has to read the complete
    // update.
    fclose(file);
    if (!ok)
        return 0;

    // The same numbers as in the written /ByteRange, so what is signed is what a reader of the
    // file will check.
    const long long ranges[4] = {0, open, after, total - after};
    int length = 0;
    unsigned char* der = signRanges(sign, destination, ranges, &length);
    // A DER longer than the reserve would run past the placeholder into signed bytes, so it is
    // refused. OPENSSL_free accepts null.
    if (!der || length <= 0 || length > reserve) {
        OPENSSL_free(der);
        return 0;
    }
    static const char digits[] = "0123456789ABCDEF";
    // Shorter digits are fine: a DER of 3200 bytes gives 6400 digits out of 10008, and the
    // remaining 3608 keep what the writer put there.
    std::string hex;
    hex.reserve(static_cast<size_t>(length) * 2);
    for (int i = 0; i < length; ++i) {
        hex += digits[der[i] >> 4];
        hex += digits[der[i] & 15];
    }
    OPENSSL_free(der);
    file = fopen(destination, "rb+");
    if (!file)
        return 0;
    std::string there;
    // Reads the key and its "<" back from the file before overwriting what follows, so digits are
    // not written at a wrong place. They start one byte after the bracket, inside the gap that the
    // ranges leave out.
    ok = readAt(file, open - VTQPDFCreator::kContentsKeyLength, VTQPDFCreator::kContentsKeyLength + 1, &there) &&
         there == "/Contents<" && writeAt(file, open + 1, hex) && fflush(file) == 0 && fsync(fileno(file)) == 0;
    // The close comes first in the expression so that it happens in either case, and its own
    // failure also counts.
    ok = fclose(file) == 0 && ok;
    return ok ? 1 : 0;
}

// ---- file and search routines ----

long long sunday(const unsigned char* buffer, long long length, const unsigned char* pattern, long long patternLength)
{
    // An empty pattern or one longer than the buffer is not found, which also keeps the loop bound
    // from becoming negative.
    if (!buffer || !pattern || length <= 0 || patternLength <= 0 || patternLength > length)
        return -1;
    // On a mismatch the byte just behind the window decides the step. A byte that is not in the
    // pattern lets the window jump past it, by the pattern's length plus one.
    long long shift[256];
    for (long long& s : shift)
        s = patternLength + 1;
    // Later positions overwrite earlier ones, so the last occurrence counts and no match is jumped
    // over. For "abc" the steps are a 3, b 2, c 1 and 4 for anything else; in "xxabc" the byte
    // behind the first window is b, and the step of 2 lands on the match.
    for (long long i = 0; i < patternLength; ++i)
        shift[pattern[i]] = patternLength - i;
    for (long long at = 0; at <= length - patternLength;) {
        if (std::memcmp(buffer + at, pattern, static_cast<size_t>(patternLength)) == 0)
            return at;
        // There is no byte behind the last window, so the loop ends before reading one.
        if (at + patternLength >= length)
            break;
        at += shift[buffer[at + patternLength]];
    }
    return -1;
}

long long SearchFlag(const char* text, const unsigned char* buffer, long long length)
{
    return text ? sunday(buffer, length, reinterpret_cast<const unsigned char*>(text),
                         static_cast<long long>(std::strlen(text)))
                : -1;
}

// Finds a text from the stream's current position on and answers the offset counted from there, or
// -1. The position afterwards is wherever the last read ended.
long long SearchFlagByFile(const char* text, FILE* file)
{
    const long long textLength = text ? static_cast<long long>(std::strlen(text)) : 0;
    if (!file || textLength <= 0 || textLength > kSearchBlock)
        return -1;
    std::string block(static_cast<size_t>(kSearchBlock), '\0');
    long long consumed = 0;
    for (;;) {
        const size_t n = fread(block.data(), 1, block.size(), file);
        const long long found =
            SearchFlag(text, reinterpret_cast<const unsigned char*>(block.data()), static_cast<long long>(n));
        if (found >= 0)
            return consumed + found;
        // A block that is not full means the end of the file or a read error, and there is nothing
        // further to search.
        if (n < block.size())
            return -1;
        // The next block starts with the last text length - 1 bytes of this one.
        if (fseeko(file, -static_cast<off_t>(textLength - 1), SEEK_CUR) != 0)
            return -1;
        // Keeps the offset of the block's first byte in step with the seek: for a text of 10
        // characters the stream goes back 9, and the next block starts 16384 - 9 = 16375 bytes
        // later. A match lying across two blocks is so seen whole in the second.
        consumed += kSearchBlock - textLength + 1;
    }
}

// Copies from the stream's current position to its end. Without `overwrite` an existing
// destination is refused; with it the file is emptied first. After a failed copy, what was written
// so far stays at the destination.
bool YCopyFile(FILE* in, const char* destination, bool overwrite)
{
    if (!in || !destination || (!overwrite && access(destination, F_OK) == 0))
        return false;
    FILE* out = fopen(destination, "wb");
    if (!out)
        return false;
    bool ok = true;
    char buffer[kCopyBlock];
    for (size_t n; ok && (n = fread(buffer, 1, sizeof buffer, in)) > 0;)
        ok = fwrite(buffer, 1, n, out) == n;
    // A read that gives nothing ends the loop both at the end of the file and on an error, so the
    // error is asked for separately.
    ok = !ferror(in) && ok;
    // Buffered bytes may only be written out at the close, so its result is part of the success.
    ok = fclose(out) == 0 && ok;
    return ok;
}

// The source is opened before the destination, so a missing source leaves an existing destination
// as it was.
bool YCopyFile(const char* source, const char* destination, bool overwrite)
{
    if (!source || !destination)
        return false;
    FILE* in = fopen(source, "rb");
    if (!in)
        return false;
    const bool ok = YCopyFile(in, destination, overwrite);
    fclose(in);
    return ok;
}

// Has the shape of the writer's callback, but signProcess also calls it directly to append the
// update. The cast relies on `base` being the first member of VTQSignFileWrite.
int SignWriteBlock(FPDF_FILEWRITE* record, const void* data, unsigned long size)
{
    auto* sink = reinterpret_cast<VTQSignFileWrite*>(record);
    // Adding in unsigned 64-bit arithmetic avoids an overflow in the test itself, and the limit
    // ensures that `total` still fits its 32 bits. A negative total is refused before it is
    // converted.
    if (!sink || !sink->file || (size && !data) || sink->total < 0 ||
        static_cast<uint64_t>(sink->total) + size > static_cast<uint64_t>(kLargestOffset))
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (unsigned long done = 0; done < size;) {
        const size_t n = fwrite(bytes + done, 1, size - done, sink->file);
        if (n == 0)
            return 0;
        done += static_cast<unsigned long>(n);
    }
    // Counted only when the whole block is written, so after a failure `total` still shows the
    // state before the call.
    sink->total = static_cast<int32_t>(sink->total + static_cast<int64_t>(size));
    return 1;
}

// Writes each byte as two digits and a space: 1F A0 takes 6 characters plus the terminator, and
// the answer is 6. When `*out` is null a buffer is allocated, which the caller releases with free,
// and `capacity` is ignored; otherwise the given buffer must hold 3 * count + 1 bytes.
long long HexToStr(const unsigned char* bytes, size_t count, char** out, size_t capacity)
{
    // The limit on `count` keeps 3 * count + 1 from wrapping around.
    if (!out || (count && !bytes) || count > (SIZE_MAX - 1) / 3)
        return -1;
    const size_t needed = 3 * count + 1;
    char* text = *out;
    if (text && capacity < needed)
        return -1;
    if (!text && !(text = static_cast<char*>(calloc(needed, 1))))
        return -1;
    static const char digits[] = "0123456789ABCDEF";
    for (size_t i = 0; i < count; ++i) {
        text[3 * i] = digits[bytes[i] >> 4];
        text[3 * i + 1] = digits[bytes[i] & 15];
        text[3 * i + 2] = ' ';
    }
    text[3 * count] = '\0';
    *out = text;
    return static_cast<long long>(3 * count);
}

// Writes `length` letters from a to x and then a zero, so the buffer must have room for length + 1
// bytes.
bool RandStr(char* buffer, size_t length)
{
    if (!buffer)
        return false;
    // A generator of its own, so that the C library's sequence stays the caller's.
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(time(nullptr)));
    std::uniform_int_distribution<int> letter(0, 23);
    for (size_t i = 0; i < length; ++i)
        buffer[i] = static_cast<char>('a' + letter(generator));
    buffer[length] = '\0';
    return true;
}

// The offset of the last "startxref" keyword itself, not the number written after it. The answer
// is 0 when the document has no source file, the file cannot be read or is too short, or the
// keyword is not near its end.
long long GetDocLastXrefOffset(const VTQPDFDocument* document)
{
    const std::string* path = document ? VTQPDFDocument::SourcePath(document) : nullptr;
    if (!path)
        return 0;
    std::ifstream file(*path, std::ios::binary | std::ios::ate);
    if (!file)
        return 0;
    const long long size = static_cast<long long>(file.tellg());
    // The window ends 9 bytes before the end of the file, where the keyword can start at the latest.
    const long long end = size - 9;
    if (end <= 0)
        return 0;
    // Only the tail is read. For a file of 10000 bytes `end` is 9991 and `start` 5895, so the
    // window has 4096 + 9 = 4105 bytes and a keyword beginning at 9991 would still fit.
    const long long start = std::max(0LL, end - 4096);
    std::string window(static_cast<size_t>(end - start + 9), '\0');
    file.seekg(start);
    file.read(window.data(), static_cast<std::streamsize>(window.size()));
    // Cut to what was really read, so the filler zeros are not searched.
    window.resize(static_cast<size_t>(file.gcount()));
    static const std::string keyword = "startxref";
    // Searching backwards finds the newest keyword, since each incremental update adds its own at
    // the end. A hit at 4080 in the example gives 5895 + 4080 = 9975.
    const size_t found = window.rfind(keyword, static_cast<size_t>(end - start));
    return found == std::string::npos ? 0 : start + static_cast<long long>(found);
}

// Makes a directory name ready to have a file name appended: "dir" becomes "dir/", and one that
// ends in a slash is unchanged. Null gives an empty result, while an empty path gives "." without
// a slash.
std::string OperatePath(const char* path)
{
    if (!path)
        return std::string();
    std::string directory(path);
    if (directory.empty())
        return ".";
    if (directory.back() != '/')
        directory += '/';
    return directory;
}
