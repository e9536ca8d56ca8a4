// What a read of hostile input may cost: fragments and files shaped to make the most of each
// input byte (long edges, many chunks, cells on chunk corners, full chunks, one endless Data
// line, random bytes) cost at most the read budget's bytes per input byte plus its base, at
// the heap's worst moment; those that would cost more stop with the fatal message that the
// input is too large. A document of long lines that the program wrote itself reads whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/canvas_element_edge.h"
#include "document/document.h"
#include "document/file_head.h"
#include "document/layer.h"
#include "document/read_budget.h"
#include "document/reader_message.h"
#include "document/text_format.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/string.h"
#include "tests/support/heap_peak.h"
#include "tests/support/layer_walk.h"
#include "tests/support/hostile_fragments.h"
#include "tests/support/work_environment.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::WorkEnvironment);

int64_t allowedFor(size_t inputBytes) {
    return READ_BUDGET_BASE_BYTES +
           READ_BUDGET_BYTES_PER_INPUT_BYTE * static_cast<int64_t>(inputBytes);
}

// What one read left: its messages' codes and fatal flags, and its heap growth at worst.
struct ReadOutcome {
    int64_t peak = 0;
    bool tooLarge = false;  // the message of an input too large is there
    bool tooLargeFatal = false;
    uint64_t messages = 0;
};

void noteMessages(OvList* messages, ReadOutcome* out) {
    OvListIterator it;
    ovInitListIterator(&it, messages);
    while (ovIterateListForward(&it)) {
        auto* m = static_cast<const ReadMessage*>(ovGetListCurrent(&it));
        if (readMessageGetCode(m) == READ_MESSAGE_INPUT_TOO_LARGE) {
            out->tooLarge = true;
            out->tooLargeFatal = readMessageIsFatal(m);
        }
    }
    out->messages = ovGetListCount(messages);
    readMessageClearList(messages);
}

// The fragment through the clipboard's reader, into a new layer.
ReadOutcome readFragment(const std::string& text) {
    OvBuffer* buffer =
        ovNewBufferWithConstData(text.data(), static_cast<int64_t>(text.size()));
    ReadOutcome out;
    OvList messages;
    ovInitList(&messages);
    {
        vexotest::HeapPeakScope scope;
        Layer* layer = layerCreate(false);
        OvBufferIterator it;
        ovInitBufferIterator(&it, buffer);
        ovLocateBufferStart(&it);
        layerReadChunks(layer, &it, 16, true, 5, &messages);
        ovClearBufferIterator(&it);
        out.peak = scope.growth();
        ovRelease(layer);
    }
    noteMessages(&messages, &out);
    ovRelease(buffer);
    return out;
}

// The whole file through the opener's reader, into a new document.
ReadOutcome readFile(const std::string& file, Document** kept = nullptr) {
    OvBuffer* buffer =
        ovNewBufferWithConstData(file.data(), static_cast<int64_t>(file.size()));
    ReadOutcome out;
    OvList messages;
    ovInitList(&messages);
    {
        Document* document = documentCreate(nullptr);
        vexotest::HeapPeakScope scope;
        documentReadHead(document, buffer, &messages);
        out.peak = scope.growth();
        if (kept)
            *kept = document;
        else
            documentDestroy(document);
    }
    noteMessages(&messages, &out);
    ovRelease(buffer);
    return out;
}

struct HostileCase {
    vexotest::HostileShape shape;
    bool tooLarge; // the shape costs more than the budget per byte
};

class HostileFragment : public ::testing::TestWithParam<HostileCase> {};

// Two MiB each: a second or two for all of them, and far past the base for the costly ones.
constexpr size_t kFragmentBytes = size_t{2} << 20;

TEST_P(HostileFragment, CostsAtMostTheBudgetOrIsRefused) {
    const HostileCase& c = GetParam();
    std::string text = vexotest::hostileFragment(c.shape, kFragmentBytes);
    ReadOutcome out = readFragment(text);
    EXPECT_LE(out.peak, allowedFor(text.size()))
        << out.peak / static_cast<double>(text.size()) << " bytes per input byte";
    EXPECT_EQ(out.tooLarge, c.tooLarge);
    if (c.tooLarge) {
        EXPECT_TRUE(out.tooLargeFatal);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, HostileFragment,
    ::testing::Values(HostileCase{vexotest::HOSTILE_LONG_EDGES, true},
                      HostileCase{vexotest::HOSTILE_MANY_CHUNKS, true},
                      HostileCase{vexotest::HOSTILE_STRADDLING_CELLS, true},
                      HostileCase{vexotest::HOSTILE_FULL_CHUNKS, false},
                      HostileCase{vexotest::HOSTILE_ENDLESS_LINE, false},
                      HostileCase{vexotest::HOSTILE_RANDOM_BYTES, false}),
    [](const ::testing::TestParamInfo<HostileCase>& info) {
        return std::string(vexotest::hostileShapeName(info.param.shape));
    });

// The same shapes as the Layer section of a file: the opener gets the fatal message.
TEST(HostileFile, LongEdgesInAFileAreRefusedWithinTheBound) {
    std::string file = "DAVOROVAROVUASCU\nVersion 5\n\nSection Layer\n" +
                       vexotest::hostileFragment(vexotest::HOSTILE_LONG_EDGES, kFragmentBytes);
    ReadOutcome out = readFile(file);
    EXPECT_LE(out.peak, allowedFor(file.size()));
    EXPECT_TRUE(out.tooLarge);
    EXPECT_TRUE(out.tooLargeFatal);
}

// After a report that filled the list, the reason the read stopped is still among the
// messages the opener shows.
TEST(HostileFile, TooLargeIsShownAfterAFullReport) {
    std::string file = "DAVOROVAROVUASCU\nVersion 5\n\nSection Layer\nChunk 0 0\n";
    for (int i = 0; i < 150; i++)
        file += "Unknown" + std::to_string(i) + "\n";
    file += "End Chunk\n" +
            vexotest::hostileFragment(vexotest::HOSTILE_LONG_EDGES, size_t{1} << 20);
    OvBuffer* buffer = ovNewBufferWithConstData(file.data(), static_cast<int64_t>(file.size()));
    Document* document = documentCreate(nullptr);
    OvList messages;
    ovInitList(&messages);
    documentReadHead(document, buffer, &messages);
    EXPECT_EQ(ovGetListCount(&messages), READ_MESSAGE_LIST_LIMIT);
    auto* last = static_cast<const ReadMessage*>(ovGetListLast(&messages));
    EXPECT_EQ(readMessageGetCode(last), READ_MESSAGE_INPUT_TOO_LARGE);
    EXPECT_TRUE(readMessageIsFatal(last));
    readMessageClearList(&messages);
    documentDestroy(document);
    ovRelease(buffer);
}

// Little-endian numbers for a version 3 file.
struct LegacyBytes {
    std::string data;
    void u16(uint32_t v) { data.append({char(v & 0xff), char(v >> 8 & 0xff)}); }
    void u32(uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    void u64(uint64_t v) {
        u32(static_cast<uint32_t>(v));
        u32(static_cast<uint32_t>(v >> 32));
    }
};

/*
 * Version 3 chunks of one byte each: nine bytes of file for a chunk of the legacy grid and a
 * chunk with its own cells in the document.
 */
TEST(HostileFile, LegacyChunksOfOneByteAreRefusedWithinTheBound) {
    const uint32_t count = 200000;
    LegacyBytes b;
    b.data = "DAVOROVAROVUYWUS";
    b.u16(3);
    b.u16(0); // reserved
    b.u32(1); // one block: the contents
    b.u32(2);
    b.u32(0);
    b.u64(b.data.size() + 8);
    b.u16(1); // chunks of 1 x 1 bytes
    b.u16(1);
    b.u32(count);
    b.u32(0);
    b.u32(0);
    for (uint32_t i = 0; i < count; i++) {
        b.u32((i % 4096) * 16);
        b.u32((i / 4096) * 16);
        b.data.push_back('A');
    }
    ReadOutcome out = readFile(b.data);
    EXPECT_LE(out.peak, allowedFor(b.data.size()));
    EXPECT_TRUE(out.tooLarge);
    EXPECT_TRUE(out.tooLargeFatal);
}

/*
 * The budget must not refuse what the program writes: a drawing of long lines, many of them
 * through the same chunks, reads back whole and without a message.
 */
TEST(HostileFile, ADrawingOfLongLinesReadsWhole) {
    Document* written = documentCreate(nullptr);
    Layer* layer = documentGetLayer(written);
    for (int i = 0; i < 300; i++) {
        Point* a = layerAddJointPoint(layer, 0, i);
        Point* b = layerAddJointPoint(layer, 4000, i);
        layerAddEdge(layer, a, b, 0, LINE_THICKNESS_THIN, 0, 0, 0);
    }
    OvBuffer* bytes = documentWriteHead(written);
    std::string file(static_cast<size_t>(ovGetBufferLength(bytes)), '\0');
    ovCopyBufferBytes(bytes, file.data());
    ovRelease(bytes);
    documentDestroy(written);
    Document* read = nullptr;
    ReadOutcome out = readFile(file, &read);
    EXPECT_EQ(out.messages, 0u);
    EXPECT_FALSE(out.tooLarge);
    int64_t edges = 0;
    vexotest::forEachLayerElement(documentGetLayer(read), [&](Element* e) {
        if (e->kind == ELEMENT_EDGE) edges++;
    });
    EXPECT_EQ(edges, 300);
    documentDestroy(read);
}

} // namespace
