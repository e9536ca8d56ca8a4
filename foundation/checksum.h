// Running checksums over byte streams: CRC-32 (ISO 3309, as in zlib and PNG) and Adler-32
// (RFC 1950). The accumulator is embedded in its owner; bytes may arrive in any pieces.
#pragma once
#include <cstdint>

enum OvChecksumType : int32_t {
    OV_CHECKSUM_CRC32 = 0,   // reflected polynomial 0xEDB88320
    OV_CHECKSUM_ADLER32 = 1, // sums a and b modulo 65521
};

struct OvChecksum {
    int32_t type; // an OvChecksumType; any other value makes a checksum that stays 0
    void* state;  // malloc: CRC-32 running value + 256-entry table; Adler-32 sums a, b
};

// Lifecycle. Every initialised checksum ends with ovClearChecksum.
void ovInitChecksum(OvChecksum* checksum, int32_t type);
void ovResetChecksum(OvChecksum* checksum); // back to the value of no bytes at all
void ovClearChecksum(OvChecksum* checksum); // frees the state; clearing twice is harmless

void ovAccumulateChecksum(OvChecksum* checksum, const void* bytes, uint64_t count);
// The checksum of every byte since init or reset; 0 for an unknown type.
uint32_t ovGetChecksumResult(const OvChecksum* checksum);
