#include "foundation/checksum.h"

#include <cstdlib>

#include "foundation/assert.h"
#include "foundation/runtime.h"

namespace {

constexpr uint32_t CRC32_POLYNOMIAL = 0xEDB88320u;
constexpr uint32_t ADLER_MODULUS = 65521u;
// The largest run of bytes after which the Adler sums still fit 32 bits when reduced
// only once at its end (the bound zlib calls NMAX).
constexpr uint64_t ADLER_RUN = 5552;

struct Crc32State {
    uint32_t value;
    uint32_t table[256];
};

struct Adler32State {
    uint32_t a;
    uint32_t b;
};

} // namespace

/*
 * Gives the checksum its state. The CRC table is built per checksum rather than once per
 * process: the accumulator owns everything it uses and needs no start-up hook. A type the
 * library does not know gets no state, and every later call treats it as empty.
 */
void ovInitChecksum(OvChecksum* checksum, int32_t type) {
    checksum->type = type;
    checksum->state = nullptr;
    if (type == OV_CHECKSUM_CRC32) {
        auto* crc = static_cast<Crc32State*>(ovMallocOrFail(sizeof(Crc32State)));
        if (!crc) return;
        for (uint32_t n = 0; n < 256; n++) {
            uint32_t entry = n;
            for (int bit = 0; bit < 8; bit++) {
                entry = (entry & 1) ? (entry >> 1) ^ CRC32_POLYNOMIAL : entry >> 1;
            }
            crc->table[n] = entry;
        }
        checksum->state = crc;
    } else if (type == OV_CHECKSUM_ADLER32) {
        checksum->state = ovMallocOrFail(sizeof(Adler32State));
        if (!checksum->state) return;
    } else {
        return;
    }
    ovResetChecksum(checksum);
}

void ovResetChecksum(OvChecksum* checksum) {
    if (!checksum->state) return;
    if (checksum->type == OV_CHECKSUM_CRC32) {
        static_cast<Crc32State*>(checksum->state)->value = 0xFFFFFFFFu;
    } else if (checksum->type == OV_CHECKSUM_ADLER32) {
        auto* adler = static_cast<Adler32State*>(checksum->state);
        adler->a = 1;
        adler->b = 0;
    }
}

/*
 * CRC-32 one byte at a time through the table. Adler-32 reduces its sums once per run of
 * ADLER_RUN bytes instead of after every byte; the result is the same because the sums
 * cannot overflow within a run.
 */
void ovAccumulateChecksum(OvChecksum* checksum, const void* bytes, uint64_t count) {
    if (!checksum->state || count == 0) return;
    OV_ASSERT(bytes && "ovAccumulateChecksum needs bytes");
    const auto* p = static_cast<const uint8_t*>(bytes);
    if (checksum->type == OV_CHECKSUM_CRC32) {
        auto* crc = static_cast<Crc32State*>(checksum->state);
        uint32_t value = crc->value;
        for (uint64_t i = 0; i < count; i++) {
            value = (value >> 8) ^ crc->table[(p[i] ^ value) & 0xFF];
        }
        crc->value = value;
    } else if (checksum->type == OV_CHECKSUM_ADLER32) {
        auto* adler = static_cast<Adler32State*>(checksum->state);
        uint32_t a = adler->a;
        uint32_t b = adler->b;
        while (count > 0) {
            uint64_t run = count < ADLER_RUN ? count : ADLER_RUN;
            count -= run;
            for (uint64_t i = 0; i < run; i++) {
                a += p[i];
                b += a;
            }
            p += run;
            a %= ADLER_MODULUS;
            b %= ADLER_MODULUS;
        }
        adler->a = a;
        adler->b = b;
    }
}

uint32_t ovGetChecksumResult(const OvChecksum* checksum) {
    if (!checksum->state) return 0;
    if (checksum->type == OV_CHECKSUM_CRC32) {
        return ~static_cast<const Crc32State*>(checksum->state)->value;
    }
    if (checksum->type == OV_CHECKSUM_ADLER32) {
        const auto* adler = static_cast<const Adler32State*>(checksum->state);
        return (adler->b << 16) + adler->a;
    }
    return 0;
}

void ovClearChecksum(OvChecksum* checksum) {
    std::free(checksum->state);
    checksum->state = nullptr;
}
