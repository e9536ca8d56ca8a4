// CRC-32 and Adler-32 against Python's zlib, over random data of awkward lengths fed in
// uneven pieces, plus the published check values.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/checksum.h"
#include "tests/support/test_support.h"

namespace {

// Each sample is hashed in one call and again in uneven pieces after a reset, and both results
// must print the same hex text as Python's zlib gives. Every run follows one order: init with a
// type, accumulate, read the result, clear. The two helpers hide that order, so the tests handle
// plain numbers. Known check values and an unknown type are tested without Python.
uint32_t checksumOf(int32_t type, const std::string& bytes) {
    OvChecksum checksum;
    ovInitChecksum(&checksum, type);
    ovAccumulateChecksum(&checksum, bytes.data(), bytes.size());
    uint32_t result = ovGetChecksumResult(&checksum);
    ovClearChecksum(&checksum);
    return result;
}

// Feeds the bytes in pieces of changing sizes (including empty ones and pieces that
// straddle the Adler reduction run), after some unrelated bytes and a reset.
uint32_t checksumInPieces(int32_t type, const std::string& bytes) {
    // An empty piece moves only the index, so the loop goes on to the next size. One round of the
    // table covers 81006 bytes, and a sample of 1 << 20 bytes starts it again about a dozen times.
    static const uint64_t pieces[] = {1, 7, 0, 255, 5553, 3, 4097, 2, 5552, 65536};
    OvChecksum checksum;
    ovInitChecksum(&checksum, type);
    ovAccumulateChecksum(&checksum, "noise", 5);
    // With an empty sample the loop below does not run, so the result shows the reset alone: 0 for
    // CRC-32, 1 for Adler-32.
    ovResetChecksum(&checksum);
    uint64_t at = 0;
    for (uint64_t i = 0; at < bytes.size(); i++) {
        uint64_t n = std::min<uint64_t>(pieces[i % std::size(pieces)], bytes.size() - at);
        ovAccumulateChecksum(&checksum, bytes.data() + at, n);
        at += n;
    }
    uint32_t result = ovGetChecksumResult(&checksum);
    ovClearChecksum(&checksum);
    return result;
}

TEST(Checksum, PublishedValues) {
    EXPECT_EQ(checksumOf(OV_CHECKSUM_CRC32, ""), 0u);
    EXPECT_EQ(checksumOf(OV_CHECKSUM_ADLER32, ""), 1u);
    EXPECT_EQ(checksumOf(OV_CHECKSUM_CRC32, "123456789"), 0xCBF43926u);
    EXPECT_EQ(checksumOf(OV_CHECKSUM_ADLER32, "Wikipedia"), 0x11E60398u);
}

TEST(Checksum, MatchesZlib) {
    std::mt19937 random(20240601);
    std::vector<std::string> samples;
    for (uint64_t length : {0, 1, 2, 3, 255, 256, 5551, 5552, 5553, 65543, 1 << 20}) {
        std::string s(length, '\0');
        for (char& c : s)
            c = static_cast<char>(random() & 0xFF);
        samples.push_back(s);
    }
    // All bytes 0xFF drive the Adler sums to their largest values before each reduction.
    samples.push_back(std::string(3 << 20, '\xFF'));

    std::string input;
    std::ostringstream lengths;
    for (const std::string& s : samples) {
        input += s;
        lengths << s.size() << ',';
    }
    // One Python run serves all samples: their bytes arrive joined on stdin, and the lengths in
    // the script cut them apart again in the same order.
    std::string script = "import sys, zlib\n"
                         "data = sys.stdin.buffer.read()\n"
                         "at = 0\n"
                         "for n in [" +
                         lengths.str() +
                         "]:\n"
                         "    s = data[at:at + n]; at += n\n"
                         "    print('%08x %08x' % (zlib.crc32(s), zlib.adler32(s)))\n";
    std::istringstream expected(vexotest::runPython(script, input));
    for (const std::string& s : samples) {
        std::string line;
        ASSERT_TRUE(std::getline(expected, line));
        char ours[32];
        std::snprintf(ours, sizeof ours, "%08x %08x", checksumOf(OV_CHECKSUM_CRC32, s),
                      checksumOf(OV_CHECKSUM_ADLER32, s));
        EXPECT_EQ(ours, line) << "length " << s.size();
        std::snprintf(ours, sizeof ours, "%08x %08x", checksumInPieces(OV_CHECKSUM_CRC32, s),
                      checksumInPieces(OV_CHECKSUM_ADLER32, s));
        EXPECT_EQ(ours, line) << "in pieces, length " << s.size();
    }
}

// Without state, accumulating and resetting must do nothing, and clearing twice must be harmless.
TEST(Checksum, UnknownTypeStaysZero) {
    OvChecksum checksum;
    ovInitChecksum(&checksum, 7);
    EXPECT_EQ(checksum.state, nullptr);
    ovAccumulateChecksum(&checksum, "abc", 3);
    ovResetChecksum(&checksum);
    EXPECT_EQ(ovGetChecksumResult(&checksum), 0u);
    ovClearChecksum(&checksum);
    ovClearChecksum(&checksum);
}

} // namespace
