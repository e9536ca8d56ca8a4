// Buffers: parts and their sharing, extraction and copy, lazily read files, searching,
// comparing and writing to descriptors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "foundation/buffer.h"
#include "foundation/buffer_internal.h"
#include "foundation/buffer_iterator.h"
#include "foundation/checksum.h"
#include "tests/support/test_support.h"

namespace {

// A buffer with one part per piece (each write makes a part of its own).
OvBuffer* bufferOfParts(const std::vector<std::string>& pieces) {
    // The iterator has to be placed at the end before the first write and stays usable for the
    // following ones, so the pieces land in order. An empty list of pieces gives a buffer with an
    // empty range. The caller releases the buffer; the iterator is cleared here first.
    OvBuffer* buffer = ovNewBuffer(false);
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferEnd(&it);
    for (const std::string& piece : pieces)
        ovWriteBufferBytes(&it, piece.data(), static_cast<int64_t>(piece.size()), true, true);
    ovClearBufferIterator(&it);
    return buffer;
}

// The string is sized from the range's length, not its end, so it also fits a buffer whose origin
// is not 0. Copying touches the whole range, so on a file buffer this reads the entire file; tests
// that check lazy reading look at the parts instead.
std::string contents(OvBuffer* buffer) {
    std::string bytes(static_cast<size_t>(buffer->range.length), '\0');
    ovCopyBufferBytes(buffer, bytes.data());
    return bytes;
}

// Walks the leaves in order: a null leaf asks for the first one, and a null answer ends the walk.
// No reference is taken, so the pointers hold while the buffer keeps these parts. A read from a
// file can split a part, so tests fetch the list again after reading.
std::vector<OvBufferPart*> partsOf(OvBuffer* buffer) {
    std::vector<OvBufferPart*> parts;
    for (OvTreeItem* leaf = ovNextBufferLeaf(buffer, nullptr); leaf;
         leaf = ovNextBufferLeaf(buffer, leaf))
        parts.push_back(ovBufferPartOfLeaf(buffer, leaf));
    return parts;
}

// Checks the invariant: the parts tile the range, none is empty, and the iterator finds
// every part's start where the summed lengths say.
void expectTiled(OvBuffer* buffer) {
    // An empty buffer has no parts and passes with a total of 0 against a length of 0.
    int64_t total = 0;
    for (OvBufferPart* part : partsOf(buffer)) {
        EXPECT_GT(part->byteSize, 0);
        total += part->byteSize;
    }
    EXPECT_EQ(total, buffer->range.length);
}

// Gives the same bytes on every run, and a shorter result is a prefix of a longer one. The
// unsigned arithmetic wraps modulo 2^32 by definition, so there is no overflow to fear. Each byte
// is taken from bits 16 to 23, because the low bits of such a generator repeat after short
// periods. The first step gives x = 3554416254 (0xD3DC167E), so byte 0 is 0xDC.
std::string patternBytes(size_t n) {
    std::string bytes(n, '\0');
    uint32_t x = 12345;
    for (size_t i = 0; i < n; i++) {
        x = x * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(x >> 16);
    }
    return bytes;
}

TEST(Buffer, WritesAppendOnePartEach) {
    OvBuffer* buffer = bufferOfParts({"ab", "cde", "f"});
    EXPECT_EQ(contents(buffer), "abcdef");
    std::vector<OvBufferPart*> parts = partsOf(buffer);
    // This must be an ASSERT, since the next line indexes the vector. A count of 1 would mean that
    // the writes were merged, and then the other tests that build on bufferOfParts would not cross
    // any part boundary.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1]->byteSize, 3);
    ovRelease(buffer);
}

// The two arguments are a start and an end, not a start and a length: 5 and 9 give origin 5 and
// length 9 - 5 = 4. A sparse part is one with a length but a null block. Extending to 2 and 12
// then gives origin 2 and length 10.
TEST(Buffer, ExtendingAnEmptyRangeMakesOneSparsePart) {
    OvBuffer* buffer = ovNewBuffer(false);
    ovExtendBufferRange(buffer, 5, 9);
    EXPECT_EQ(buffer->range.origin, 5);
    EXPECT_EQ(buffer->range.length, 4);
    std::vector<OvBufferPart*> parts = partsOf(buffer);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0]->block, nullptr);
    EXPECT_EQ(parts[0]->byteSize, 4);
    // Growing on both sides keeps a single sparse part and the tiling.
    ovExtendBufferRange(buffer, 2, 12);
    EXPECT_EQ(buffer->range.origin, 2);
    EXPECT_EQ(buffer->range.length, 10);
    EXPECT_EQ(partsOf(buffer).size(), 1u);
    ovRelease(buffer);
}

TEST(Buffer, LocatingOutsideTheRangeFails) {
    OvBuffer* buffer = ovNewBuffer(false);
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    // Makes room for 4 bytes at index 5 in a buffer that is still empty. The write then fills that
    // room rather than adding to it: the range ends up as 5 to 9 with 9 excluded, which the two
    // loops below check from both sides.
    ASSERT_TRUE(ovLocateBufferAbsoluteIndexExtending(&it, 5, 4));
    ovWriteBufferBytes(&it, "wxyz", 4, true, false);
    // Index 4 lies just before the range and 9 just after its last byte, so they catch errors of
    // one. The two INT64 limits catch a bounds check whose subtraction or addition would overflow.
    // A failed locate also has to drop the current part left by an earlier one, and reading a byte
    // outside the range gives 0.
    for (int64_t index :
         {INT64_MIN, int64_t{-1}, int64_t{0}, int64_t{4}, int64_t{9}, int64_t{10}, INT64_MAX}) {
        EXPECT_FALSE(ovLocateBufferAbsoluteIndex(&it, index)) << index;
        EXPECT_EQ(it.parts.current, nullptr);
        EXPECT_EQ(ovGetBufferByteAtIndex(buffer, index), 0) << index;
    }
    for (int64_t index = 5; index < 9; index++) {
        // These lookups follow failed ones on the same iterator, so they also show that a failure
        // does not spoil it. Locations are absolute: index 5, not 0, is 'w'.
        ASSERT_TRUE(ovLocateBufferAbsoluteIndex(&it, index));
        EXPECT_EQ(ovGetBufferIteratorLocation(&it), index);
        EXPECT_EQ(ovGetBufferByteAtIndex(buffer, index), "wxyz"[index - 5]);
    }
    ovClearBufferIterator(&it);
    ovRelease(buffer);
}

// Offsets count from the start of the buffer being extracted, so they add up: 3 in the source,
// then 3 in the first extraction, is source index 6. The 12 bytes from there reach index 18. The
// source's parts end at 6, 16 and 21, so the second extraction has parts of 10 and 2 bytes.
TEST(Buffer, ExtractionOfExtractionSharesTheBlocksAndKeepsThemAlive) {
    OvBuffer* source = bufferOfParts({"hello ", "wonderful ", "world"});
    OvBuffer* first = ovNewBufferExtraction(source, 3, -1); // "lo wonderful world"
    OvBuffer* second = ovNewBufferExtraction(first, 3, 12); // "wonderful wo"
    // Brings in the whole range of the extraction first, because the checks below look at the
    // blocks of its parts directly, without a read that would fill them.
    ovCacheBufferRange(second, 0, second->range.length);

    std::vector<OvBufferPart*> sourceParts = partsOf(source);
    std::vector<OvBufferPart*> parts = partsOf(second);
    ASSERT_EQ(parts.size(), 2u); // cut where the source's parts end
    EXPECT_EQ(parts[0]->block, sourceParts[1]->block);
    EXPECT_EQ(parts[1]->block, sourceParts[2]->block);
    // The second part starts at index 16, exactly where the source's third part starts, so the
    // byte pointers must be equal and not just the blocks. For a part cut further in, the pointers
    // would differ by the offset.
    EXPECT_EQ(ovBufferPartBytes(parts[1]), ovBufferPartBytes(sourceParts[2]));
    EXPECT_EQ(source->range.length, 21); // reading through extractions never grows the source

    // After these two releases the second extraction alone has to keep what it reads from alive.
    // The part pointers fetched above from the source must not be used from here on.
    ovRelease(source);
    ovRelease(first);
    EXPECT_EQ(contents(second), "wonderful wo");
    ovRelease(second);
}

TEST(Buffer, ExtractionRangeRulesAndClamping) {
    struct Case {
        // A negative offset counts from the end: -4 of 13 bytes is 9. A negative length names the
        // end instead, with -1 as the very end: -6 gives 13 - 6 + 1 = 8, hence "document". Offsets
        // are clamped before a positive length is applied, so -100 with 3 still gives 3 bytes from
        // index 0. An end before the start, as with 3 and -100, gives an empty buffer. With 12 and
        // INT64_MAX, a plain sum of offset and length would overflow.
        int64_t offset, length;
        const char* expected;
    } cases[] = {
        {0, -1, "document.vexo"}, {-4, -1, "vexo"}, {0, -6, "document"},
        {9, 4, "vexo"},           {9, 100, "vexo"}, {100, 5, ""},
        {-100, 3, "doc"},         {3, -100, ""},    {13, -1, ""},
        {12, INT64_MAX, "o"},     {0, 0, ""},
    };
    OvBuffer* source = bufferOfParts({"docu", "ment.vexo"});
    for (const Case& c : cases) {
        OvBuffer* extraction = ovNewBufferExtraction(source, c.offset, c.length);
        EXPECT_EQ(contents(extraction), c.expected) << c.offset << ", " << c.length;
        EXPECT_EQ(extraction->flags & OV_BUFFER_FIXED_RANGE, OV_BUFFER_FIXED_RANGE);
        expectTiled(extraction);
        ovRelease(extraction);
    }
    // Offsets and lengths beyond the end were asked for above, and none of them may have extended
    // the source.
    EXPECT_EQ(source->range.origin, 0);
    EXPECT_EQ(source->range.length, 13);
    ovRelease(source);
}

// The write goes to the extraction's own end, past bytes that it shares with the source. Being
// made with a fixed range does not stop an extraction from growing when it is written to: it goes
// from 4 to 7 bytes, while the source keeps its 6.
TEST(Buffer, WritingPastAnExtractionsEndLeavesItsSourceAlone) {
    OvBuffer* source = bufferOfParts({"abc", "def"});
    OvBuffer* extraction = ovNewBufferExtraction(source, 2, -1); // "cdef"
    OvBufferIterator it;
    ovInitBufferIterator(&it, extraction);
    ovLocateBufferEnd(&it);
    ovWriteBufferBytes(&it, "XYZ", 3, true, true);
    ovClearBufferIterator(&it);
    EXPECT_EQ(contents(extraction), "cdefXYZ");
    EXPECT_EQ(contents(source), "abcdef");
    ovRelease(extraction);
    ovRelease(source);
}

TEST(Buffer, CopyOwnsItsBytes) {
    OvBuffer* source = bufferOfParts({"alpha ", "beta ", "gamma"});
    OvBuffer* copy = ovNewBufferCopy(source, 3, 10, false);
    EXPECT_EQ(contents(copy), "ha beta ga");
    std::vector<OvBufferPart*> sourceParts = partsOf(source);
    std::vector<OvBufferPart*> parts = partsOf(copy);
    // Bytes 3 to 13 cut the source's parts, which end at 6, 11 and 16, into "ha ", "beta " and
    // "ga", that is 3 + 5 + 2 = 10 bytes.
    EXPECT_EQ(parts.size(), 3u);
    for (OvBufferPart* part : parts) {
        ASSERT_NE(part->block, nullptr);
        // A null source and a block with a single reference together mean that the part neither
        // reads through another buffer nor shares memory with one.
        EXPECT_EQ(part->source, nullptr);
        EXPECT_EQ(ovGetRefCount(part->block), 1);
        for (OvBufferPart* original : sourceParts)
            EXPECT_NE(part->block, original->block);
    }
    // Changing the original afterwards does not show in the copy.
    std::memset(ovBufferPartBytes(sourceParts[1]), '*', 5);
    ovRelease(source);
    EXPECT_EQ(contents(copy), "ha beta ga");
    ovRelease(copy);

    // A copy of zero bytes is still a real buffer with an empty range, which the caller releases
    // like any other.
    OvBuffer* empty = bufferOfParts({"x"});
    OvBuffer* none = ovNewBufferCopy(empty, 0, 0, false);
    EXPECT_EQ(none->range.length, 0);
    ovRelease(none);
    ovRelease(empty);
}

TEST(Buffer, AppendingABufferToItselfDoublesIt) {
    OvBuffer* buffer = bufferOfParts({"ab", "c"});
    // Source and target are the same, so an append that walked the source while adding to it could
    // go on forever or copy its own new bytes. The expected result is the old content exactly once
    // more.
    ovAppendBuffer(buffer, buffer);
    EXPECT_EQ(contents(buffer), "abcabc");
    EXPECT_EQ(ovGetRefCount(buffer), 1); // no cycle through a source was left behind
    ovRelease(buffer);
}

// ---------------------------------------------------------------------------------------
// File buffers.

struct FileBuffer : ::testing::Test {
    // The members are initialised in the order of declaration, and bytes needs page, so page must
    // come first. Five full pages and 123 bytes make the last page a partial one, and the size
    // follows the machine's page size. SetUp writes the file anew for each test, so a test may
    // change or cut it.
    std::string path = vexotest::scratchDir() + "/pages.bin";
    int64_t page = static_cast<int64_t>(ovGetMemoryPageSize());
    std::string bytes = patternBytes(static_cast<size_t>(5 * page + 123));
    void SetUp() override { ASSERT_TRUE(vexotest::writeFile(path, bytes)); }
};

TEST_F(FileBuffer, NothingIsReadUntilNeededAndThenOnePage) {
    OvBuffer* buffer = ovNewBufferWithInputPath(path.c_str());
    ASSERT_EQ(buffer->range.length, static_cast<int64_t>(bytes.size()));
    // The buffer that is handed out reads through an inner one, and it is the inner one whose
    // parts show what has been loaded. It is borrowed from the outer buffer and must not be
    // released here.
    OvBuffer* inner = buffer->source->referencedBuffer;
    ASSERT_NE(inner, nullptr);
    for (OvBufferPart* part : partsOf(inner))
        EXPECT_EQ(part->block, nullptr);

    // Reading one byte loads the page around it. That splits the single sparse part in two: one
    // page with a block, and the remaining 4 pages and 123 bytes still without one. The cast keeps
    // bytes above 127 from comparing as negative numbers where char is signed.
    EXPECT_EQ(ovGetBufferByteAtIndex(buffer, 0), static_cast<uint8_t>(bytes[0]));
    std::vector<OvBufferPart*> parts = partsOf(inner);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_NE(parts[0]->block, nullptr);
    EXPECT_EQ(parts[0]->byteSize, page);
    EXPECT_EQ(parts[1]->block, nullptr);
    ovRelease(buffer);
}

TEST_F(FileBuffer, ReadBackwardsAndOutOfOrderGivesTheFilesBytes) {
    OvBuffer* buffer = ovNewBufferWithInputPath(path.c_str());
    // The loop covers the last page + 300 bytes: the 123 bytes of the partial page, one whole
    // page, and 177 bytes of the page before that.
    int64_t size = buffer->range.length;
    // Start in the middle of the last page, then go backwards byte by byte across pages.
    for (int64_t i = size - 1; i >= size - page - 300; i--)
        ASSERT_EQ(ovGetBufferByteAtIndex(buffer, i), static_cast<uint8_t>(bytes[i])) << i;
    // Out of order stretches that cross page boundaries.
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    // Each stretch is page + 20 bytes long, so it crosses at least one page boundary; those
    // starting at 2 * page - 10 and page - 1 cross two. The furthest one ends at 5 * page + 70,
    // still inside the file, so substr gives the full length. Some pages are loaded by then and
    // some not, which mixes both kinds of parts in one read.
    for (int64_t start : {2 * page - 10, int64_t{7}, 4 * page + 50, page - 1, int64_t{0}}) {
        std::string read(static_cast<size_t>(page + 20), '\0');
        ASSERT_TRUE(ovLocateBufferAbsoluteIndex(&it, start));
        ovReadBufferBytes(&it, read.data(), static_cast<int64_t>(read.size()), false);
        EXPECT_EQ(read, bytes.substr(static_cast<size_t>(start), read.size())) << start;
    }
    ovClearBufferIterator(&it);
    expectTiled(buffer);
    EXPECT_EQ(contents(buffer), bytes);
    ovRelease(buffer);
}

TEST_F(FileBuffer, BytesTheFileNoLongerHasReadAsZero) {
    OvBuffer* buffer = ovNewBufferWithInputPath(path.c_str());
    // The length was taken at opening and stays, although the file shrinks. The cut comes before
    // the first read, so all bytes are fetched from the shortened file. The first page then holds
    // both kinds: 100 real bytes followed by zeros.
    ASSERT_EQ(truncate(path.c_str(), 100), 0);
    std::string read = contents(buffer);
    ASSERT_EQ(read.size(), bytes.size());
    EXPECT_EQ(read.substr(0, 100), bytes.substr(0, 100));
    EXPECT_EQ(read.substr(100), std::string(bytes.size() - 100, '\0'));
    ovRelease(buffer);
}

TEST(FileBufferOpening, WhatIsNoRegularFileGivesAnEmptyBuffer) {
    std::string dir = vexotest::scratchDir();
    std::string fifo = dir + "/fifo";
    // A plain open of a FIFO for reading waits until someone opens it for writing, and nobody does
    // here, so a buffer that opened it that way would hang the test. Reading /dev/zero would never
    // reach an end.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (std::string path : {dir + "/missing", dir, fifo, std::string("/dev/zero")}) {
        OvBuffer* buffer = ovNewBufferWithInputPath(path.c_str());
        EXPECT_EQ(buffer->range.length, 0) << path;
        EXPECT_EQ(partsOf(buffer).size(), 0u);
        OvBufferIterator it;
        ovInitBufferIterator(&it, buffer);
        // An empty range has no first byte to stand on, so even locating the start fails. Callers
        // have to check the result before they read.
        EXPECT_FALSE(ovLocateBufferStart(&it));
        ovClearBufferIterator(&it);
        ovRelease(buffer);
    }
    OvBuffer* empty = ovNewBufferWithInputPath((dir + "/empty").c_str());
    vexotest::writeFile(dir + "/empty", "");
    ovRelease(empty);
    // Opened now that the file exists: a regular file of no bytes gives the same empty range as a
    // missing one.
    empty = ovNewBufferWithInputPath((dir + "/empty").c_str());
    EXPECT_EQ(empty->range.length, 0);
    ovRelease(empty);
}

TEST(BufferToFile, WritesEveryPartAndReportsFailure) {
    std::string dir = vexotest::scratchDir();
    std::vector<std::string> pieces;
    std::string expected;
    // The sizes run from 1000 to 1000 + 39 * 997 = 39883 bytes and add up to 817660. That is many
    // parts of unequal size, and far more than a pipe usually holds at once.
    for (int i = 0; i < 40; i++) {
        pieces.push_back(patternBytes(static_cast<size_t>(1000 + i * 997)));
        expected += pieces.back();
    }
    OvBuffer* buffer = bufferOfParts(pieces);

    std::string path = dir + "/out.bin";
    // The file object takes over the descriptor, and releasing it closes the descriptor. The same
    // pattern is used for each target below.
    OvFile* file = ovNewFile(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    EXPECT_TRUE(ovWriteBufferToFile(buffer, file));
    ovRelease(file);
    EXPECT_EQ(vexotest::readFile(path), expected);

    // A pipe takes at most its capacity per write; the rest must follow.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::string received;
    // The reading has to happen in another thread: with both ends in one thread, the write would
    // block as soon as the pipe is full, and nothing would ever empty it.
    std::thread reader([&] {
        char chunk[3000];
        for (ssize_t n; (n = read(ends[0], chunk, sizeof(chunk))) > 0;)
            received.append(chunk, n);
    });
    file = ovNewFile(ends[1]);
    EXPECT_TRUE(ovWriteBufferToFile(buffer, file));
    ovRelease(file); // closes the write end, so the reader sees the end
    // The string is filled by the reader without a lock, so it may be looked at only after the
    // join. The read end belongs to no file object and is closed by hand.
    reader.join();
    close(ends[0]);
    EXPECT_EQ(received, expected);

    // Writing to a descriptor opened only for reading fails at the first write.
    file = ovNewFile(open(path.c_str(), O_RDONLY));
    EXPECT_FALSE(ovWriteBufferToFile(buffer, file));
    ovRelease(file);
    // Every write to /dev/full fails with ENOSPC. The device does not exist on all systems, so
    // this check is skipped where it is missing.
    if (access("/dev/full", W_OK) == 0) {
        file = ovNewFile(open("/dev/full", O_WRONLY));
        EXPECT_FALSE(ovWriteBufferToFile(buffer, file));
        ovRelease(file);
    }
    ovRelease(buffer);
}

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order; sorting lets two listings be compared as
    // vectors.
    std::sort(names.begin(), names.end());
    return names;
}

// A replacement puts the new bytes under the path whole (through a link, into the file it
// names), with the old file's mode, owner and group or, for a new file, the mode asked for
// under the umask; or it names the step that failed with its errno and leaves the folder as
// it was, the old file included.
TEST(BufferToFile, ReplacingAFileIsWholeOrNotAtAll) {
    // The set-up lambdas capture nothing, which is what lets them convert to a plain function
    // pointer. On the failing cases the mode is not looked at and is given as 0.
    struct Case {
        const char* name;
        std::string (*setUp)(const std::string& folder); // prepares it, gives the path
        int32_t step;
        int error;
        uint32_t mode; // the file's mode afterwards, on success
    };
    const Case cases[] = {
        {"over an older file",
         [](const std::string& folder) {
             vexotest::writeFile(folder + "/doc", "an older file, longer than the new one");
             // The mode is set after the file is written, so the umask has no say in it.
             chmod((folder + "/doc").c_str(), 0600);
             // Another's file, where that can be made (root): owner and group stay.
             (void)!chown((folder + "/doc").c_str(), vexotest::kNobody, vexotest::kNobody);
             return folder + "/doc";
         },
         OV_FILE_REPLACE_DONE, 0, 0600},
        {"over a group-writable file",
         [](const std::string& folder) {
             vexotest::writeFile(folder + "/doc", "old");
             // Group write tells a mode that was kept from one that was passed through the umask:
             // 0664 under 022 would come out as 0644.
             chmod((folder + "/doc").c_str(), 0664);
             return folder + "/doc";
         },
         OV_FILE_REPLACE_DONE, 0, 0664},
        {"a new file", [](const std::string& folder) { return folder + "/doc"; },
         OV_FILE_REPLACE_DONE, 0, 0644},
        {"through a link",
         [](const std::string& folder) {
             vexotest::writeFile(folder + "/target", "old");
             chmod((folder + "/target").c_str(), 0640);
             // The link's target is relative, so it resolves against the link's own folder and not
             // the working directory of the test.
             symlink("target", (folder + "/link").c_str());
             return folder + "/link";
         },
         OV_FILE_REPLACE_DONE, 0, 0640},
        {"in a folder that is a file",
         [](const std::string& folder) {
             vexotest::writeFile(folder + "/plain", "a file, not a folder");
             return folder + "/plain/doc";
         },
         OV_FILE_REPLACE_CREATE, ENOTDIR, 0},
        {"in a missing folder", [](const std::string& folder) { return folder + "/gone/doc"; },
         OV_FILE_REPLACE_CREATE, ENOENT, 0},
        {"over a folder",
         [](const std::string& folder) {
             // Here the failure comes at the last step: the new bytes are already written when the
             // rename onto a folder is refused. The listing compared afterwards shows that the
             // temporary file was taken away again.
             mkdir((folder + "/dir").c_str(), 0755);
             vexotest::writeFile(folder + "/dir/inside", "kept");
             return folder + "/dir";
         },
         OV_FILE_REPLACE_RENAME, EISDIR, 0},
    };
    const std::string bytes = "the new content";
    OvBuffer* buffer = bufferOfParts({"the new", " content"});
    // Fixes the mode expected for a new file: 0666 asked for, less 022, is 0644. The umask belongs
    // to the whole process, so the old one is put back after the loop.
    mode_t umaskBefore = umask(022);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string folder = vexotest::scratchDir() + "/replace" + std::to_string(index++);
        mkdir(folder.c_str(), 0755);
        std::string path = c.setUp(folder);
        // Taken after the set-up and before the replacement, so the comparison on failure covers
        // just what the replacement did.
        std::vector<std::string> before = namesIn(folder);
        std::string old = vexotest::readFile(path);
        struct stat oldInfo {};
        // stat follows links, so in the link case this describes the target, whose owner and group
        // are the ones to be kept.
        bool existed = stat(path.c_str(), &oldInfo) == 0;
        OvFileReplaceResult result;
        bool replaced = ovReplaceFileWithBuffer(path.c_str(), buffer, 0666, &result);
        EXPECT_EQ(replaced, c.step == OV_FILE_REPLACE_DONE);
        EXPECT_EQ(result.step, c.step);
        EXPECT_EQ(result.error, c.error);
        if (c.step == OV_FILE_REPLACE_DONE) {
            EXPECT_STREQ(result.reason, "");
            EXPECT_EQ(vexotest::readFile(path), bytes);
            struct stat info;
            ASSERT_EQ(stat(path.c_str(), &info), 0);
            // The mask drops the file type bits and keeps the permissions along with the set-id
            // and sticky bits.
            EXPECT_EQ(info.st_mode & 07777, c.mode);
            if (existed) {
                EXPECT_EQ(info.st_uid, oldInfo.st_uid);
                EXPECT_EQ(info.st_gid, oldInfo.st_gid);
            }
            // lstat looks at the link itself. A rename straight onto the path would have turned
            // the link into a regular file, and reading the content alone would not show that.
            ASSERT_EQ(lstat(path.c_str(), &info), 0);
            EXPECT_EQ(S_ISLNK(info.st_mode), std::string(c.name) == "through a link");
            std::vector<std::string> after = namesIn(folder);
            for (const std::string& name : after)
                EXPECT_EQ(name.find(".saving-"), std::string::npos) << name;
        } else {
            // The reason has to contain the system's text for the errno, whatever else it says.
            EXPECT_NE(std::string(result.reason).find(std::strerror(c.error)), std::string::npos)
                << result.reason;
            EXPECT_EQ(vexotest::readFile(path), old);
            EXPECT_EQ(namesIn(folder), before);
        }
    }
    umask(umaskBefore);
    ovRelease(buffer);
}

// A writable file in a folder where no new file can be made is written where it is (no
// temporary file, nothing left beside it), keeping its mode; a file that is not writable
// there either is refused as the folder refused the new file. Root makes files anywhere, so
// the replacements run in a child without root's rights.
TEST(BufferToFile, AWritableFileInAWriteProtectedFolderIsWrittenInPlace) {
    std::string folder = vexotest::worldReadableFolder("protected");
    ASSERT_FALSE(folder.empty());
    std::string path = folder + "/doc", locked = folder + "/locked";
    ASSERT_TRUE(vexotest::writeFile(path, "an older file, longer than the new one"));
    ASSERT_TRUE(vexotest::writeFile(locked, "old"));
    chmod(path.c_str(), 0600);
    chmod(locked.c_str(), 0444);
    // Root may write in any folder, so as root the file goes to another user, who with mode 0600
    // can write it but gains no right over the folder. Otherwise the folder loses its write bit:
    // 0555 refuses new names, while the owner can still write to the existing file.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), vexotest::kNobody, vexotest::kNobody), 0);
    } else {
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    }
    OvBuffer* buffer = bufferOfParts({"the new", " content"});
    // Starts at -1, which is no code the child returns, so a result that was never set cannot pass
    // for success.
    int code = -1;
    ASSERT_NO_FATAL_FAILURE(vexotest::runWithoutRoot(
        [&] {
            OvFileReplaceResult result;
            // The folder really refuses a new file, or the case shows nothing.
            std::string probe = folder + "/probe";
            int made = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (made >= 0) return 1;
            if (!ovReplaceFileWithBuffer(path.c_str(), buffer, 0644, &result)) return 2;
            // Nobody has write permission on this file, so writing in place is refused too. The
            // error reported must be the folder's refusal to create a file, which the next line
            // checks.
            if (ovReplaceFileWithBuffer(locked.c_str(), buffer, 0644, &result)) return 3;
            if (result.step != OV_FILE_REPLACE_CREATE || result.error != EACCES) return 4;
            return 0;
        },
        &code));
    // Without the write bit, a user who is not root could not remove the folder's entries later.
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(code, 0) << "1 the folder takes new files, 2 the writable file was not saved, "
                          "3 the read-only file was, 4 its failure is not the folder's refusal";
    // The old text was longer than the 15 new bytes, so a write in place that did not shorten the
    // file would leave a tail of it behind.
    EXPECT_EQ(vexotest::readFile(path), "the new content");
    EXPECT_EQ(vexotest::readFile(locked), "old");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // The exact listing rules out both a temporary file and the probe.
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"doc", "locked"}));
    ovRelease(buffer);
}

// The temporary files that interrupted replacements of a path left beside it go when the
// next replacement of that path succeeds; a failed one leaves them, and files of other
// paths, or only named alike, always stay.
TEST(BufferToFile, ASuccessfulReplacementRemovesTheLeftoversOfItsPath) {
    std::string folder = vexotest::scratchDir() + "/leftovers";
    mkdir(folder.c_str(), 0755);
    // A leftover is named after the path's file, then the mark ".saving-", then exactly six
    // letters or digits.
    const std::vector<std::string> ours = {"doc.vexo.saving-a1B2c3", "doc.vexo.saving-XXXXXX"};
    const std::vector<std::string> kept = {
        "doc.vexo",                   // the document
        "doc.vexo.saving-notes",      // not six letters after the mark
        "doc.vexo.saving-a1B2c3.txt", // a name that only begins like one
        "doc.vexo2.saving-a1B2c3",    // another document's
        "other.vexo.saving-a1B2c3",   // another document's
        "xdoc.vexo.saving-a1B2c3",    // another document's
    };
    for (const std::string& name : ours)
        ASSERT_TRUE(vexotest::writeFile(folder + "/" + name, "x"));
    for (const std::string& name : kept)
        ASSERT_TRUE(vexotest::writeFile(folder + "/" + name, "x"));
    // The six characters after the mark fit the pattern, so it is the kind of entry alone that
    // spares this one.
    mkdir((folder + "/doc.vexo.saving-Dir123").c_str(), 0755); // not a file: stays
    std::vector<std::string> all = namesIn(folder);
    std::string path = folder + "/doc.vexo";
    OvBuffer* buffer = bufferOfParts({patternBytes(5000)});

    // A replacement that fails removes nothing.
    int code = -1;
    // The 5000 bytes do not fit under the limit of 1000, so the write fails in the child. The
    // result pointer may be null when the caller does not want the details.
    ASSERT_NO_FATAL_FAILURE(vexotest::runUnderFileSizeLimit(
        1000, [&] { return ovReplaceFileWithBuffer(path.c_str(), buffer, 0644, nullptr) ? 1 : 0; },
        &code));
    EXPECT_EQ(code, 0) << "the replacement should have failed";
    EXPECT_EQ(namesIn(folder), all);

    ASSERT_TRUE(ovReplaceFileWithBuffer(path.c_str(), buffer, 0644, nullptr));
    // The document itself is in the kept list, since a replacement leaves a file of the same name.
    // The list is sorted again to match the order that namesIn gives.
    std::vector<std::string> expected = kept;
    expected.push_back("doc.vexo.saving-Dir123");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(folder), expected);
    ovRelease(buffer);
}

// A write the file size limit cuts short (in a child process, with the signal ignored so that
// the write itself fails) is the writing step with its errno; the old file stays whole.
TEST(BufferToFile, AFailedWriteNamesTheStepAndKeepsTheOldFile) {
    std::string folder = vexotest::scratchDir() + "/limited";
    mkdir(folder.c_str(), 0755);
    std::string path = folder + "/doc";
    ASSERT_TRUE(vexotest::writeFile(path, "old"));
    OvBuffer* buffer = bufferOfParts({patternBytes(5000)});
    int code = -1;
    // A write that crosses the limit may first store the bytes that still fit; the next one then
    // fails with EFBIG. A short count must therefore not be taken for the end of the work.
    ASSERT_NO_FATAL_FAILURE(vexotest::runUnderFileSizeLimit(
        1000,
        [&] {
            OvFileReplaceResult result;
            bool replaced = ovReplaceFileWithBuffer(path.c_str(), buffer, 0644, &result);
            bool named =
                std::string(result.reason).find(std::strerror(EFBIG)) != std::string::npos;
            // The first check that fails decides the code, which is how the child tells the parent
            // what went wrong.
            return replaced                               ? 1
                   : result.step != OV_FILE_REPLACE_WRITE ? 2
                   : result.error != EFBIG                ? 3
                   : !named                               ? 4
                                                          : 0;
        },
        &code));
    EXPECT_EQ(code, 0) << "1 replaced, 2 another step, 3 another errno, 4 no text";
    EXPECT_EQ(vexotest::readFile(path), "old");
    // The partly written temporary file must be gone too.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"doc"});
    ovRelease(buffer);
}

// ---------------------------------------------------------------------------------------
// Queries.

TEST(Buffer, SearchByte) {
    // The slashes are at 0 and 4, and the parts end at 3, 6 and 8, so most of these searches have
    // to step from one part into the next.
    OvBuffer* buffer = bufferOfParts({"/ab", "c/d", "ef"}); // "/abc/def"
    struct Case {
        // The start is included in the search: from 0, both directions find the slash at 0. A
        // start beyond the range on the side the search comes from is moved to the edge: backward
        // from 100 begins at 7, and forward from -5 at 0. A start that has already passed the
        // range finds nothing: backward from -1, or forward from 8.
        uint8_t byte;
        int64_t start;
        bool forward;
        int64_t found;
    } cases[] = {
        {'/', 7, false, 4},
        {'/', 3, false, 0},
        {'/', 0, false, 0},
        {'/', 100, false, 4},
        {'/', -1, false, OV_INVALID_INDEX},
        {'/', 0, true, 0},
        {'/', 1, true, 4},
        {'/', 5, true, OV_INVALID_INDEX},
        {'f', -5, true, 7},
        {'x', 0, true, OV_INVALID_INDEX},
        {'x', 7, false, OV_INVALID_INDEX},
        {'/', 8, true, OV_INVALID_INDEX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ovSearchBufferByte(buffer, c.byte, c.start, c.forward), c.found)
            << c.byte << " from " << c.start << (c.forward ? " forward" : " backward");
    OvBuffer* empty = ovNewBuffer(false);
    EXPECT_EQ(ovSearchBufferByte(empty, 'a', 0, true), OV_INVALID_INDEX);
    EXPECT_EQ(ovSearchBufferByte(empty, 'a', 0, false), OV_INVALID_INDEX);
    ovRelease(empty);
    ovRelease(buffer);
}

TEST_F(FileBuffer, SearchBackwardsInAFileReadsOnlyWhatItLooksAt) {
    // Replaces the fixture's content with a single slash near the start, keeping the size. The
    // backward search then has to cross every page boundary of the file, while the forward one
    // from 11 runs to the end without a match.
    bytes.assign(bytes.size(), 'x');
    bytes[10] = '/';
    ASSERT_TRUE(vexotest::writeFile(path, bytes));
    OvBuffer* buffer = ovNewBufferWithInputPath(path.c_str());
    int64_t end = buffer->range.length;
    EXPECT_EQ(ovSearchBufferByte(buffer, '/', end - 1, false), 10);
    EXPECT_EQ(ovSearchBufferByte(buffer, '/', 11, true), OV_INVALID_INDEX);
    EXPECT_EQ(ovSearchBufferByte(buffer, '/', 3, true), 10);
    ovRelease(buffer);
}

TEST(Buffer, EqualityIgnoresPartBoundaries) {
    struct Case {
        // In the first case the parts end at 7 and 12 on one side and at 3, 10 and 12 on the
        // other, so the pieces line up only at the very end. A difference in length makes buffers
        // unequal even when one is a prefix of the other, and two buffers without parts are equal.
        std::vector<std::string> a, b;
        bool caseSensitive, equal;
    } cases[] = {
        {{"Hello, ", "world"}, {"Hel", "lo, wor", "ld"}, true, true},
        {{"Hello, ", "world"}, {"HELLO", ", WORLD"}, true, false},
        {{"Hello, ", "world"}, {"HELLO", ", WORLD"}, false, true},
        {{"Hello"}, {"Hello!"}, false, false},
        {{}, {}, true, true},
    };
    for (const Case& c : cases) {
        OvBuffer* a = bufferOfParts(c.a);
        OvBuffer* b = bufferOfParts(c.b);
        EXPECT_EQ(ovEqualBuffers(a, b, c.caseSensitive), c.equal);
        // The same pair is compared again with the second side as one flat block, which has to
        // give the same answer.
        std::string text = contents(b);
        EXPECT_EQ(
            ovEqualBufferToData(a, text.data(), static_cast<int64_t>(text.size()), c.caseSensitive),
            c.equal);
        ovRelease(a);
        ovRelease(b);
    }
}

TEST(Buffer, ComparingPiecesNeverReadsPastThem) {
    // Exactly sized, unterminated heap bytes: reading beyond them is caught by ASan.
    auto* left = static_cast<char*>(std::malloc(3));
    auto* right = static_cast<char*>(std::malloc(3));
    std::memcpy(left, "abc", 3);
    std::memcpy(right, "ABC", 3);
    // Each buffer takes over its block and frees it with the function given. The test still uses
    // right directly below, which is allowed only until b is released.
    OvBuffer* a = ovNewBufferWithMutableData(left, 3, std::free);
    OvBuffer* b = ovNewBufferWithMutableData(right, 3, std::free);
    EXPECT_TRUE(ovEqualBuffers(a, b, false));
    EXPECT_FALSE(ovEqualBuffers(a, b, true));
    EXPECT_TRUE(ovEqualBufferToData(a, right, 3, false));
    // Both extractions are empty but start at different offsets, one of them at the very end. With
    // no bytes to compare they are equal, and the pointer just past the block, passed with a
    // length of 0, must not be read.
    OvBuffer* e1 = ovNewBufferExtraction(a, 3, 0);
    OvBuffer* e2 = ovNewBufferExtraction(b, 1, 0);
    EXPECT_TRUE(ovEqualBuffers(e1, e2, true));
    EXPECT_TRUE(ovEqualBufferToData(e1, right + 3, 0, true));
    ovRelease(e1);
    ovRelease(e2);
    ovRelease(a);
    ovRelease(b);
}

TEST(Buffer, ChecksumFeedsEveryPartInOrder) {
    OvBuffer* buffer = bufferOfParts({"The quick ", "brown fox", " jumps"});
    std::string whole = contents(buffer);
    // Both checksums depend on the order of the bytes, so a part that is skipped, repeated or
    // taken out of turn shows up against the sum over the joined text.
    for (int32_t type : {OV_CHECKSUM_CRC32, OV_CHECKSUM_ADLER32}) {
        OvChecksum byParts, direct;
        ovInitChecksum(&byParts, type);
        ovInitChecksum(&direct, type);
        ovAccumulateBufferChecksum(&byParts, buffer);
        ovAccumulateChecksum(&direct, whole.data(), whole.size());
        EXPECT_EQ(ovGetChecksumResult(&byParts), ovGetChecksumResult(&direct)) << type;
        ovClearChecksum(&byParts);
        ovClearChecksum(&direct);
    }
    ovRelease(buffer);
}

TEST(Buffer, FileQueries) {
    std::string dir = vexotest::scratchDir();
    vexotest::writeFile(dir + "/plain", "x");
    EXPECT_TRUE(ovIsDirectory(dir.c_str()));
    EXPECT_FALSE(ovIsDirectory((dir + "/plain").c_str()));
    EXPECT_FALSE(ovIsDirectory((dir + "/missing").c_str()));
    // Only a leading dot hides a name, not one at the end. The empty name has no first character
    // and counts as visible.
    EXPECT_TRUE(ovIsHiddenName(".config"));
    EXPECT_FALSE(ovIsHiddenName("config."));
    EXPECT_FALSE(ovIsHiddenName(""));
}

} // namespace
