/*
 * Implements the password side of PDF standard security for revisions 2 to 6 on top of MuPDF's
 * MD5, SHA-2, RC4 and AES primitives. Checking a password starts with reading the encryption
 * dictionary into a Params, then derives hashes or keys from the password and compares them with
 * the stored /O and /U values. Revisions 2 to 4 use an MD5 and RC4 chain that mixes in the file
 * identifier, while 5 and 6 use salted SHA-2 hashes that unwrap a stored file key. Creation runs
 * the same derivations forwards and writes the results back into the dictionary. The resulting
 * methods and file key travel in a VTQSecurity, which the caller later hands to the per-object
 * encryption. No state is kept between calls.
 */
#include "core/document/VTQStandardSecurity.h"

#include "core/document/VTQEngineContext.h"

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace vtq::security {
namespace {

// Fills passwords shorter than 32 bytes and is also the known text behind /U in revisions 2 to 4.
// Changing a byte would make existing passwords of those revisions fail.
const unsigned char kPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                    0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                    0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

using Bytes = std::string;

const unsigned char* u8(const Bytes& b) { return reinterpret_cast<const unsigned char*>(b.data()); }

// Gives the raw 16 digest bytes, not hex text, because callers cut keys out of them and hash them
// again.
Bytes md5(const Bytes& data)
{
    fz_md5 state;
    fz_md5_init(&state);
    fz_md5_update(&state, u8(data), data.size());
    unsigned char digest[16];
    fz_md5_final(&state, digest);
    return Bytes(reinterpret_cast<char*>(digest), 16);
}

// RC4 XORs a key stream over the data, so the same call encrypts and decrypts. The state starts
// afresh each time, and the output is as long as the input.
Bytes rc4(const Bytes& key, const Bytes& data)
{
    fz_arc4 state;
    fz_arc4_init(&state, u8(key), key.size());
    Bytes out(data.size(), '\0');
    fz_arc4_encrypt(&state, reinterpret_cast<unsigned char*>(out.data()), u8(data), data.size());
    return out;
}

// AES-CBC without padding; `data` is a multiple of 16 bytes.
Bytes aesCbc(const Bytes& key, const Bytes& iv, const Bytes& data, bool encrypt)
{
    fz_aes state;
    const int bits = static_cast<int>(key.size() * 8);
    if ((encrypt ? fz_aes_setkey_enc(&state, u8(key), bits) : fz_aes_setkey_dec(&state, u8(key), bits)) != 0)
        return {};
    // The cipher updates the vector as it goes, so it works on a copy and the caller's `iv` stays
    // as it was.
    unsigned char vector[16] = {};
    if (iv.size() == 16)
        memcpy(vector, iv.data(), 16);
    Bytes out(data.size(), '\0');
    fz_aes_crypt_cbc(&state, encrypt ? FZ_AES_ENCRYPT : FZ_AES_DECRYPT, data.size(), vector, u8(data),
                     reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

// Lowest byte first: 0x12345678 with a count of 3 gives 78 56 34. A `count` above 4 would shift by
// more than the value's width.
Bytes littleEndian(uint32_t value, int count)
{
    Bytes out;
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// The result is exactly 32 bytes: longer passwords are cut, and an empty one becomes the whole
// padding. A password that is already 32 bytes long passes through unchanged, which lets
// authenticate feed in what it decrypted from /O.
Bytes padded(const Bytes& password)
{
    Bytes out = password.substr(0, 32);
    out.append(reinterpret_cast<const char*>(kPadding), 32 - out.size());
    return out;
}

// Passwords of revisions 2 to 4 are PDFDocEncoding; text that is UTF-8 for Latin-1 letters is
// turned into those bytes, anything else is used as it stands.
Bytes docEncoded(const Bytes& utf8)
{
    Bytes out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size() &&
                   (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
            // Joins the two bytes into one code: C3 A9 (é) gives (3 << 6) | 0x29 = 0xE9. Lead
            // bytes C2 and C3 cover 0x80 to 0xFF; any other lead byte abandons the conversion and
            // returns the whole input, not a half-converted mix.
            out.push_back(static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F)));
            ++i;
        } else {
            return utf8;
        }
    }
    return out;
}

// A dictionary value with references followed; null when it cannot be read. Catching here keeps
// MuPDF errors from jumping over the C++ frames of the callers.
pdf_obj* get(fz_context* ctx, pdf_obj* dict, pdf_obj* key)
{
    // Volatile because MuPDF's fz_try is built on setjmp: a plain local changed inside the block
    // could hold an indeterminate value after the jump to fz_catch. The pointer returned is
    // borrowed from the document, so callers do not drop it.
    pdf_obj* volatile value = nullptr;
    fz_try(ctx) {
        value = pdf_resolve_indirect(ctx, pdf_dict_get(ctx, pdf_resolve_indirect(ctx, dict), key));
    }
    fz_catch(ctx) {
        value = nullptr;
    }
    return value;
}

// As get, for keys looked up by their text, such as "EFF".
pdf_obj* gets(fz_context* ctx, pdf_obj* dict, const char* key)
{
    pdf_obj* volatile value = nullptr;
    fz_try(ctx) {
        value = pdf_resolve_indirect(ctx, pdf_dict_gets(ctx, pdf_resolve_indirect(ctx, dict), key));
    }
    fz_catch(ctx) {
        value = nullptr;
    }
    return value;
}

// The encryption dictionary in plain C++ values, so that the derivations below need no MuPDF
// object. readParams fills it from an existing dictionary; create fills it piece by piece, as /O
// and /U do not exist yet there.
struct Params {
    int v = 0;
    int r = 0;
    int keyLength = 5;  // bytes
    uint32_t p = 0;
    bool encryptMetadata = true;
    Bytes o, u, oe, ue;
    VTQSecurity::Method strings = VTQSecurity::None;
    VTQSecurity::Method streams = VTQSecurity::None;
    VTQSecurity::Method embeddedFiles = VTQSecurity::None;
};

// Copies by length, since these strings are binary and may contain zero bytes. A missing entry or
// one of another type gives an empty string, which the size checks in readParams then reject where
// the entry is required.
Bytes stringOf(fz_context* ctx, pdf_obj* dict, pdf_obj* key)
{
    pdf_obj* value = get(ctx, dict, key);
    if (!pdf_is_string(ctx, value))
        return {};
    return Bytes(pdf_to_str_buf(ctx, value), pdf_to_str_len(ctx, value));
}

// Follows a crypt filter name through /CF to its /CFM. A missing name or Identity means the data
// is not encrypted.
VTQSecurity::Method filterMethod(fz_context* ctx, pdf_obj* encrypt, pdf_obj* name, int v)
{
    if (!pdf_is_name(ctx, name) || pdf_name_eq(ctx, name, PDF_NAME(Identity)))
        return VTQSecurity::None;
    pdf_obj* filter = get(ctx, get(ctx, encrypt, PDF_NAME(CF)), name);
    pdf_obj* cfm = get(ctx, filter, PDF_NAME(CFM));
    if (pdf_name_eq(ctx, cfm, PDF_NAME(V2)))
        return VTQSecurity::RC4;
    if (pdf_name_eq(ctx, cfm, PDF_NAME(AESV2)))
        return VTQSecurity::AESV2;
    if (pdf_name_eq(ctx, cfm, PDF_NAME(AESV3)))
        return VTQSecurity::AESV3;
    if (pdf_name_eq(ctx, cfm, PDF_NAME(None)))
        return VTQSecurity::None;
    // A filter without /CFM: the method of the version.
    return v >= 5 ? VTQSecurity::AESV3 : VTQSecurity::RC4;
}

bool readParams(fz_context* ctx, pdf_obj* encrypt, Params* p)
{
    if (!pdf_is_dict(ctx, encrypt) || !pdf_name_eq(ctx, get(ctx, encrypt, PDF_NAME(Filter)), PDF_NAME(Standard)))
        return false;
    p->v = pdf_to_int(ctx, get(ctx, encrypt, PDF_NAME(V)));
    p->r = pdf_to_int(ctx, get(ctx, encrypt, PDF_NAME(R)));
    // Read as 64 bits and then cut to 32, so a /P written as -1340 and one written as 4294965956
    // give the same bits, and with them the same key.
    p->p = static_cast<uint32_t>(pdf_to_int64(ctx, get(ctx, encrypt, PDF_NAME(P))));
    pdf_obj* em = get(ctx, encrypt, PDF_NAME(EncryptMetadata));
    p->encryptMetadata = !pdf_is_bool(ctx, em) || pdf_to_bool(ctx, em);
    p->o = stringOf(ctx, encrypt, PDF_NAME(O));
    p->u = stringOf(ctx, encrypt, PDF_NAME(U));
    p->oe = stringOf(ctx, encrypt, PDF_NAME(OE));
    p->ue = stringOf(ctx, encrypt, PDF_NAME(UE));
    if (p->r < 2 || p->r > 6)
        return false;
    if (p->v <= 2) {
        const int bits = p->v == 2 ? pdf_to_int(ctx, get(ctx, encrypt, PDF_NAME(Length))) : 40;
        // Only whole bytes from 40 to 128 bits are accepted: 128 gives 16 bytes, while 100 is no
        // multiple of 8 and falls back to 16 for version 2. Version 1 always ends up with 5.
        p->keyLength = bits >= 40 && bits <= 128 && bits % 8 == 0 ? bits / 8 : (p->v == 2 ? 16 : 5);
        p->strings = p->streams = p->embeddedFiles = VTQSecurity::RC4;
    } else if (p->v == 4 || p->v == 5) {
        p->keyLength = p->v == 5 ? 32 : 16;
        if (p->v == 4) {
            const int bits = pdf_to_int(ctx, get(ctx, encrypt, PDF_NAME(Length)));
            if (bits >= 40 && bits <= 128 && bits % 8 == 0)
                p->keyLength = bits / 8;
        }
        p->streams = filterMethod(ctx, encrypt, get(ctx, encrypt, PDF_NAME(StmF)), p->v);
        p->strings = filterMethod(ctx, encrypt, get(ctx, encrypt, PDF_NAME(StrF)), p->v);
        pdf_obj* eff = gets(ctx, encrypt, "EFF");
        // Embedded files follow the stream method unless /EFF names a filter of their own.
        p->embeddedFiles = eff ? filterMethod(ctx, encrypt, eff, p->v) : p->streams;
    } else {
        return false;
    }
    if (p->r <= 4)
        return p->o.size() >= 32 && p->u.size() >= 32;
    // 48 bytes are a 32-byte hash, an 8-byte validation salt and an 8-byte key salt. The fixed
    // substr offsets in authenticate and isUserPassword rely on this check, because substr throws
    // when its start lies past the end.
    return p->o.size() >= 48 && p->u.size() >= 48 && p->oe.size() >= 32 && p->ue.size() >= 32;
}

// The file key of revisions 2 to 4 from a (padded) user password.
Bytes keyFromUser(const Params& p, const Bytes& password, const Bytes& id0)
{
    // The order of the parts is fixed by the format; /P goes in as four bytes, lowest first. The
    // identifier is part of the input, so a file of these revisions whose first /ID element
    // changes no longer opens with its password.
    Bytes input = padded(password) + p.o.substr(0, 32) + littleEndian(p.p, 4) + id0;
    if (p.r >= 4 && !p.encryptMetadata)
        input.append(4, '\xFF');
    Bytes hash = md5(input);
    const size_t n = p.r == 2 ? 5 : static_cast<size_t>(p.keyLength);
    // Each extra round hashes only the first n bytes, unlike ownerKey, which hashes the full
    // 16-byte digest again. The two loops must not be merged.
    if (p.r >= 3)
        for (int i = 0; i < 50; ++i)
            hash = md5(hash.substr(0, n));
    return hash.substr(0, n);
}

Bytes xorKey(const Bytes& key, int value)
{
    Bytes out = key;
    for (char& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ value);
    return out;
}

// Computes the /U that belongs to a file key, both to write it and to check against it. From
// revision 3 on, the digest goes through twenty RC4 passes, the first with the key itself and then
// with it XORed by 1 to 19, and 16 filler bytes bring it to 32.
Bytes userEntry(const Params& p, const Bytes& key, const Bytes& id0)
{
    if (p.r == 2)
        return rc4(key, Bytes(reinterpret_cast<const char*>(kPadding), 32));
    Bytes x = rc4(key, md5(Bytes(reinterpret_cast<const char*>(kPadding), 32) + id0));
    for (int i = 1; i <= 19; ++i)
        x = rc4(xorKey(key, i), x);
    return x + Bytes(16, '\0');
}

Bytes ownerKey(const Params& p, const Bytes& ownerPassword)
{
    Bytes hash = md5(padded(ownerPassword));
    if (p.r >= 3)
        for (int i = 0; i < 50; ++i)
            hash = md5(hash);
    return hash.substr(0, p.r == 2 ? 5 : static_cast<size_t>(p.keyLength));
}

bool userMatches(const Params& p, const Bytes& key, const Bytes& id0)
{
    const Bytes u = userEntry(p, key, id0);
    // Only the first 16 bytes carry the digest from revision 3 on; other writers may fill the rest
    // differently, so it is not compared.
    const size_t n = p.r == 2 ? 32 : 16;
    return p.u.compare(0, n, u, 0, n) == 0;
}

// The hash of revisions 5 and 6.
Bytes hash2B(const Params& p, const Bytes& password, const Bytes& salt, const Bytes& udata)
{
    fz_sha256 s;
    fz_sha256_init(&s);
    Bytes input = password + salt + udata;
    fz_sha256_update(&s, u8(input), input.size());
    // Sized for SHA-512, since the rounds below reuse it for all three hash lengths.
    unsigned char digest[64];
    fz_sha256_final(&s, digest);
    Bytes k(reinterpret_cast<char*>(digest), 32);
    if (p.r == 5)
        return k;
    for (int round = 0;; ++round) {
        Bytes unit = password + k + udata;
        Bytes k1;
        k1.reserve(unit.size() * 64);
        // Sixty-four copies make the length a multiple of 16 whatever the password's length, as
        // unpadded CBC needs: a 5-byte password with a 32-byte k and no udata gives 37 * 64 = 2368
        // bytes, or 148 blocks.
        for (int i = 0; i < 64; ++i)
            k1 += unit;
        const Bytes e = aesCbc(k.substr(0, 16), k.substr(16, 16), k1, true);
        if (e.size() < 16)
            return {};
        int sum = 0;
        // Picks the next hash by the first 16 bytes, read as one big number, modulo 3. As 256
        // leaves remainder 1, the sum of the bytes gives the same answer: 01 02 is 258, divisible
        // by 3, and so is 1 + 2.
        for (int i = 0; i < 16; ++i)
            sum += static_cast<unsigned char>(e[i]);
        switch (sum % 3) {
        case 0: {
            fz_sha256 h;
            fz_sha256_init(&h);
            fz_sha256_update(&h, u8(e), e.size());
            fz_sha256_final(&h, digest);
            k.assign(reinterpret_cast<char*>(digest), 32);
            break;
        }
        case 1: {
            fz_sha384 h;
            fz_sha384_init(&h);
            fz_sha384_update(&h, u8(e), e.size());
            fz_sha384_final(&h, digest);
            k.assign(reinterpret_cast<char*>(digest), 48);
            break;
        }
        default: {
            fz_sha512 h;
            fz_sha512_init(&h);
            fz_sha512_update(&h, u8(e), e.size());
            fz_sha512_final(&h, digest);
            k.assign(reinterpret_cast<char*>(digest), 64);
            break;
        }
        }
        // At least 64 rounds run. The last byte must then be at most 32 in round index 63, 33 in
        // the next and so on; by index 286 the limit is 255, so the loop ends.
        if (round >= 63 && static_cast<unsigned char>(e.back()) <= round + 1 - 32)
            break;
    }
    return k.substr(0, 32);
}

// A null `out` is allowed, for callers that only want to know the kind of password.
void fillMethods(const Params& p, const Bytes& key, VTQSecurity* out)
{
    if (!out)
        return;
    out->strings = p.strings;
    out->streams = p.streams;
    out->embeddedFiles = p.embeddedFiles;
    out->encryptMetadata = p.encryptMetadata;
    out->key = key;
}

// Creation and checking cut at the same 127 bytes, so a longer password still matches itself.
Bytes utf8Password(const Bytes& password) { return password.substr(0, 127); }

}  // namespace

bool isUserPassword(fz_context* ctx, pdf_obj* encrypt, const std::string& id0, const std::string& password)
{
    Params p;
    if (!readParams(ctx, encrypt, &p))
        return false;
    if (p.r <= 4)
        return userMatches(p, keyFromUser(p, docEncoded(password), id0), id0);
    return hash2B(p, utf8Password(password), p.u.substr(32, 8), "") == p.u.substr(0, 32);
}

PasswordKind authenticate(fz_context* ctx, pdf_obj* encrypt, const std::string& id0,
                          const std::string& password, VTQSecurity* out)
{
    Params p;
    if (!readParams(ctx, encrypt, &p))
        return PasswordKind::None;

    if (p.r <= 4) {
        const Bytes pw = docEncoded(password);
        // Owner: the owner key decrypts /O into the user password.
        const Bytes okey = ownerKey(p, pw);
        Bytes user = p.o.substr(0, 32);
        if (p.r == 2) {
            user = rc4(okey, user);
        } else {
            // Undoes the twenty passes that create makes over the padded user password. Revision 2
            // has a single pass with the plain key.
            for (int i = 19; i >= 0; --i)
                user = rc4(xorKey(okey, i), user);
        }
        Bytes key = keyFromUser(p, user, id0);
        // A wrong owner password merely decrypts /O to noise; the comparison with /U is what
        // tells, so the same password is then tried as the user's.
        if (userMatches(p, key, id0)) {
            fillMethods(p, key, out);
            return PasswordKind::Owner;
        }
        key = keyFromUser(p, pw, id0);
        if (userMatches(p, key, id0)) {
            fillMethods(p, key, out);
            return PasswordKind::User;
        }
        return PasswordKind::None;
    }

    const Bytes pw = utf8Password(password);
    const Bytes u48 = p.u.substr(0, 48);
    // The first salt after the hash proves the password, and the second derives the key that
    // unwraps /OE. Owner hashes also take in the 48 bytes of /U, so replacing /U alone invalidates
    // the owner password.
    if (hash2B(p, pw, p.o.substr(32, 8), u48) == p.o.substr(0, 32)) {
        const Bytes k = hash2B(p, pw, p.o.substr(40, 8), u48);
        fillMethods(p, aesCbc(k, Bytes(16, '\0'), p.oe.substr(0, 32), false), out);
        return PasswordKind::Owner;
    }
    if (hash2B(p, pw, p.u.substr(32, 8), "") == p.u.substr(0, 32)) {
        const Bytes k = hash2B(p, pw, p.u.substr(40, 8), "");
        fillMethods(p, aesCbc(k, Bytes(16, '\0'), p.ue.substr(0, 32), false), out);
        return PasswordKind::User;
    }
    return PasswordKind::None;
}

bool create(fz_context* ctx, pdf_obj* encrypt, const std::string& id0, const std::string& userPassword,
            const std::string& ownerPassword, VTQSecurity* out)
{
    Params p;
    p.v = pdf_to_int(ctx, get(ctx, encrypt, PDF_NAME(V)));
    p.r = pdf_to_int(ctx, get(ctx, encrypt, PDF_NAME(R)));
    p.p = static_cast<uint32_t>(pdf_to_int64(ctx, get(ctx, encrypt, PDF_NAME(P))));
    pdf_obj* em = get(ctx, encrypt, PDF_NAME(EncryptMetadata));
    p.encryptMetadata = !pdf_is_bool(ctx, em) || pdf_to_bool(ctx, em);
    p.keyLength = p.v == 5 ? 32 : 16;
    p.streams = filterMethod(ctx, encrypt, get(ctx, encrypt, PDF_NAME(StmF)), p.v);
    p.strings = filterMethod(ctx, encrypt, get(ctx, encrypt, PDF_NAME(StrF)), p.v);
    pdf_obj* eff = gets(ctx, encrypt, "EFF");
    p.embeddedFiles = eff ? filterMethod(ctx, encrypt, eff, p.v) : p.streams;
    if (p.r != 4 && p.r != 6)
        return false;

    Bytes key, oe, ue, perms;
    if (p.r == 4) {
        const Bytes user = docEncoded(userPassword);
        // With no owner password given, the user password serves as both, and authenticate then
        // reports it as Owner.
        const Bytes owner = ownerPassword.empty() ? user : docEncoded(ownerPassword);
        const Bytes okey = ownerKey(p, owner);
        Bytes o = rc4(okey, padded(user));
        for (int i = 1; i <= 19; ++i)
            o = rc4(xorKey(okey, i), o);
        p.o = o;
        key = keyFromUser(p, user, id0);
        p.u = userEntry(p, key, id0);
    } else {
        const Bytes user = utf8Password(userPassword);
        const Bytes owner = ownerPassword.empty() ? user : utf8Password(ownerPassword);
        // The file key is random here and not derived from a password; /UE and /OE each hold it
        // wrapped under a key from their own password.
        key = randomBytes(32);
        const Bytes uSalts = randomBytes(16);
        // Must come before /O, whose hashes include the finished 48 bytes of /U.
        p.u = hash2B(p, user, uSalts.substr(0, 8), "") + uSalts;
        ue = aesCbc(hash2B(p, user, uSalts.substr(8, 8), ""), Bytes(16, '\0'), key, true);
        const Bytes oSalts = randomBytes(16);
        p.o = hash2B(p, owner, oSalts.substr(0, 8), p.u) + oSalts;
        oe = aesCbc(hash2B(p, owner, oSalts.substr(8, 8), p.u), Bytes(16, '\0'), key, true);
        // Builds one 16-byte AES block: 4 bytes of /P, 4 of 0xFF, one for the metadata flag, 3
        // fixed letters and 4 random bytes. It repeats the permissions under the file key, so a
        // reader can compare them with the open /P.
        Bytes plain = littleEndian(p.p, 4) + Bytes(4, '\xFF');
        plain.push_back(p.encryptMetadata ? 'T' : 'F');
        plain += "adb";
        plain += randomBytes(4);
        perms = aesCbc(key, Bytes(16, '\0'), plain, true);
    }
    const bool r6 = p.r == 6;
    volatile bool ok = true;
    // MuPDF errors leave this block by a jump that runs no destructors, so the strings are all
    // built beforehand. A failure part-way can leave some entries in the dictionary, but `out` is
    // not filled.
    fz_try(ctx) {
        pdf_dict_put_drop(ctx, encrypt, PDF_NAME(O), pdf_new_string(ctx, p.o.data(), p.o.size()));
        pdf_dict_put_drop(ctx, encrypt, PDF_NAME(U), pdf_new_string(ctx, p.u.data(), p.u.size()));
        if (r6) {
            pdf_dict_put_drop(ctx, encrypt, PDF_NAME(OE), pdf_new_string(ctx, oe.data(), oe.size()));
            pdf_dict_put_drop(ctx, encrypt, PDF_NAME(UE), pdf_new_string(ctx, ue.data(), ue.size()));
            pdf_dict_put_drop(ctx, encrypt, PDF_NAME(Perms), pdf_new_string(ctx, perms.data(), perms.size()));
        }
    }
    fz_catch(ctx) {
        ok = false;
    }
    if (!ok)
        return false;
    fillMethods(p, key, out);
    return true;
}

std::string encrypt(const VTQSecurity& security, VTQSecurity::Method method, int num, int gen,
                    const std::string& data)
{
    if (method == VTQSecurity::None || security.key.empty())
        return data;
    Bytes key = security.key;
    if (method != VTQSecurity::AESV3) {
        // Each object gets its own key from the low 3 bytes of its number and 2 of its generation,
        // so data moved to another object number must be encrypted again. A 5-byte file key gives
        // a 10-byte object key; from 11 bytes on the cap of 16 applies. AESV3 uses the file key
        // directly.
        Bytes input = key + littleEndian(static_cast<uint32_t>(num), 3) + littleEndian(static_cast<uint32_t>(gen), 2);
        if (method == VTQSecurity::AESV2)
            input += "sAlT";
        key = md5(input).substr(0, std::min<size_t>(security.key.size() + 5, 16));
    }
    if (method == VTQSecurity::RC4)
        return rc4(key, data);
    const Bytes iv = randomBytes(16);
    Bytes plain = data;
    // Padding is 1 to 16 bytes, each holding the count, so it can be removed without doubt. 20
    // bytes of data get 12 and come out as 48 with the vector in front; 16 bytes get a whole extra
    // block.
    const size_t pad = 16 - plain.size() % 16;
    plain.append(pad, static_cast<char>(pad));
    return iv + aesCbc(key, iv, plain, true);
}

std::string randomBytes(size_t count)
{
    std::string out(count, '\0');
    size_t got = 0;
    const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        // A read may deliver fewer bytes than asked for, so the next one continues where the last
        // stopped.
        while (got < count) {
            const ssize_t n = read(fd, out.data() + got, count - got);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        close(fd);
    }
    if (got < count) {
        std::random_device device;
        std::mt19937 generator(device());
        for (size_t i = got; i < count; ++i)
            out[i] = static_cast<char>(generator() & 0xFF);
    }
    return out;
}

}  // namespace vtq::security
