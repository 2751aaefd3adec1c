#pragma once

#include <cstdint>
#include <string>

typedef struct fz_context fz_context;
typedef struct pdf_obj pdf_obj;

// The standard security handler computed by the engine itself, so that passwords can be checked
// without touching the open document's key and so that the writer controls every entry of the
// dictionary it writes.
struct VTQSecurity {
    enum Method { None, RC4, AESV2, AESV3 };
    Method strings = None;
    Method streams = None;
    Method embeddedFiles = None;
    bool encryptMetadata = true;
    std::string key;  // the file encryption key

    bool active() const { return strings != None || streams != None || embeddedFiles != None; }
};

namespace vtq::security {

enum class PasswordKind { None, User, Owner };

// Which password `password` is for the standard-security dictionary `encrypt` (and the first
// identifier element `id0`); the owner password wins when it is both. Fills `out` with the methods
// and the file key when the password is valid. None when the dictionary is not usable.
PasswordKind authenticate(fz_context* ctx, pdf_obj* encrypt, const std::string& id0,
                          const std::string& password, VTQSecurity* out);

// Whether `password` opens the document as its user password.
bool isUserPassword(fz_context* ctx, pdf_obj* encrypt, const std::string& id0, const std::string& password);

// Computes /O, /U (and for revision 6 /OE, /UE, /Perms) into `encrypt`, whose /V, /R, /P, /CF,
// /EncryptMetadata are already set, and the methods and key into `out`. False on failure.
bool create(fz_context* ctx, pdf_obj* encrypt, const std::string& id0, const std::string& userPassword,
            const std::string& ownerPassword, VTQSecurity* out);

// Encrypts the bytes of a string or stream of object `num`, generation `gen`, with `method`.
std::string encrypt(const VTQSecurity& security, VTQSecurity::Method method, int num, int gen,
                    const std::string& data);

// `count` random bytes from the system's source.
std::string randomBytes(size_t count);

}  // namespace vtq::security
