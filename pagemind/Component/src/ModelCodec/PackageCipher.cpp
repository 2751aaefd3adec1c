/*
 * Applies the package cipher to a buffer in place and computes a checksum over bytes. The two
 * functions share no state: each cipher call builds its own context from the constant key and
 * counter block, so a region has to be passed from its first byte and in a single call.
 */
#include "Component/src/ModelCodec/PackageCipher.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace Pagemind::Component::ModelCodec {

namespace {
const uint8_t kFormatKey[32] = {
    0x50, 0x61, 0x67, 0x65, 0x6d, 0x69, 0x6e, 0x64, 0x20, 0x6d, 0x6f, 0x64, 0x65, 0x6c, 0x20, 0x70,
    0x61, 0x63, 0x6b, 0x61, 0x67, 0x65, 0x20, 0x66, 0x6f, 0x72, 0x6d, 0x61, 0x74, 0x20, 0x76, 0x33,
};
// Block counter 0 (little-endian, four bytes) followed by a fixed nonce.
const uint8_t kCounterAndNonce[16] = {0, 0, 0, 0, 0x6f, 0x72, 0x6c, 0x6f, 0x2d, 0x70, 0x61, 0x67, 0x65, 0x6d, 0x6e, 0x64};
}  // namespace

bool ApplyPackageCipher(uint8_t* bytes, size_t length)
{
    if (length == 0)
        return true;
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_chacha20(), nullptr, kFormatKey, kCounterAndNonce) != 1)
        return false;
    size_t done = 0;
    while (done < length) {
        // The library takes the length as an int, so a longer buffer goes through in pieces. The
        // context carries the keystream position from one piece to the next.
        const int chunk = int(std::min<size_t>(length - done, size_t(INT_MAX / 2)));
        int written = 0;
        if (EVP_EncryptUpdate(context.get(), bytes + done, &written, bytes + done, chunk) != 1 || written != chunk)
            return false;
        done += size_t(chunk);
    }
    return true;
}

uint16_t Crc16Kermit(const uint8_t* bytes, size_t length)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0x8408) : uint16_t(crc >> 1);
    }
    return crc;
}

}  // namespace Pagemind::Component::ModelCodec
