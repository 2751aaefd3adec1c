#pragma once

// The model package's cipher and header checksum. Each enciphered region of a package (the
// record length, the header record, the index, every entry) is deciphered by itself from its
// first byte: ChaCha20 restarted at block counter 0 for every region, so deciphering the leading
// part of a region gives the leading part of the whole. The key is a constant of the format (it
// obscures the networks in the file; it protects nothing and is no secret).

#include <cstddef>
#include <cstdint>

namespace Pagemind::Component::ModelCodec {

// Enciphering and deciphering are the same operation. False only when the cipher cannot run.
bool ApplyPackageCipher(uint8_t* bytes, size_t length);

// CRC-16/KERMIT: the CCITT polynomial processed least significant bit first, initial 0.
uint16_t Crc16Kermit(const uint8_t* bytes, size_t length);

}  // namespace Pagemind::Component::ModelCodec
