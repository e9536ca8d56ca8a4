// Shared by the document file tests: the program's services a document needs, documents read
// from text, and the model taken apart into plain values for comparison.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/file_head.h"
#include "document/layer.h"
#include "document/layer_internal.h"
#include "document/reader_message.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "foundation/translator.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "tests/support/test_support.h"

namespace fmt {

// Turns documents into standard containers and strings that a test can compare, after bringing up
// the services they run on. File text enters through readDocument, which gives back the document
// and its reader messages; writeDocument turns a document into text again. Cells and elements are
// each gathered by a walk over the chunks of a layer. Messages and cells come out as independent
// copies, while the point sets of elementsOf hold pointers into the layer and mean something only
// while it exists.
struct Environment : ::testing::Environment {
    OvNotifier* notifier = nullptr;
    void SetUp() override {
        // Set before the preferences are registered, so that a configuration path derived from
        // this variable lies in the scratch directory and not in the user's own settings.
        setenv("XDG_CONFIG_HOME", (vexotest::scratchDir() + "/config").c_str(), 1);
        prefsRegisterAll();
        chunkModuleInit(16);
        notifier = ovNewNotifier();
        ovSetCurrentNotifier(notifier);
        ovStartTranslator();
        l10nRegisterAll();
    }
    void TearDown() override {
        ovStopTranslator();
        // Cleared before the deletion, so that the current notifier never points to a deleted
        // object.
        ovSetCurrentNotifier(nullptr);
        ovDeleteNotifier(notifier);
        chunkModuleShutdown();
    }
};

// One message as plain values.
struct Msg {
    int32_t code;
    uint64_t line;
    std::string argument;
    bool fatal;
    bool operator==(const Msg& o) const {
        return code == o.code && line == o.line && argument == o.argument && fatal == o.fatal;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Msg& m) {
    return os << "{" << m.code << ", line " << m.line << ", \"" << m.argument << "\""
              << (m.fatal ? ", fatal" : "") << "}";
}

inline std::string text(const OvString* s) {
    // Sized in bytes, not characters, because the copy below writes straight into this storage.
    std::string out(ovGetStringByteSize(s), '\0');
    if (!out.empty()) ovCopyBufferBytes(s->buffer, out.data());
    return out;
}

// Takes the messages out of the list (destroying them).
inline std::vector<Msg> takeMessages(OvList* list) {
    std::vector<Msg> out;
    OvListIterator it;
    ovInitListIterator(&it, list);
    while (ovIterateListForward(&it)) {
        auto* m = static_cast<ReadMessage*>(ovGetListCurrent(&it));
        // A message without an argument becomes one with an empty argument, so the two compare
        // equal. The text is copied here because clearing the list destroys the messages.
        out.push_back({m->code, m->line, m->argument ? text(m->argument) : "", m->fatal != 0});
    }
    readMessageClearList(list);
    return out;
}

// A new document read from the whole file text; the messages go to *messages.
inline Document* readDocument(const std::string& file, std::vector<Msg>* messages) {
    // The caller owns the returned document. It comes back even after a fatal message, so only
    // *messages tells whether reading succeeded.
    Document* document = documentCreate(nullptr);
    OvBuffer* buffer = ovNewBufferWithConstData(file.data(), static_cast<int64_t>(file.size()));
    OvList list;
    ovInitList(&list);
    documentReadHead(document, buffer, &list);
    ovRelease(buffer);
    *messages = takeMessages(&list);
    return document;
}

inline std::string writeDocument(Document* document) {
    OvBuffer* buffer = documentWriteHead(document);
    std::string out = vexotest::bufferBytes(buffer);
    ovRelease(buffer);
    return out;
}

// Ends with a newline, so text appended to it starts on the third line.
inline const std::string kHead = "DAVOROVAROVUASCU\nVersion 5\n";

using Key = std::pair<int64_t, int64_t>;

// Every cell with a code: code and colour.
inline std::map<Key, std::pair<int, int>> cellsOf(Layer* layer) {
    std::map<Key, std::pair<int, int>> out;
    LayerChunkWalk walk;
    layerWalkAll(&walk, layer);
    Chunk* chunk;
    CellRect area;
    while (layerWalkNext(&walk, &chunk, &area)) {
        for (int64_t y = area.y; y < area.y + 16; y++)
            for (int64_t x = area.x; x < area.x + 16; x++) {
                // x and y are layer coordinates, not offsets within the chunk: an area starting at
                // x = -16 covers -16 to -1.
                Cell c = chunkGetCell(chunk, x, y, area);
                if (cellHasCode(c)) out[{x, y}] = {c.code, c.colour};
            }
    }
    return out;
}

// An edge as values: ends (six decimals, as the file keeps them), colour, thickness, heads,
// flags.
using EdgeValues = std::tuple<double, double, double, double, int, int, int, int, uint32_t>;

// Rounding both sides lets exact comparison work: 0.1234567 and 0.123457 both give 0.123457.
inline double sixDecimals(double v) {
    return std::round(v * 1e6) / 1e6;
}

struct Elements {
    // A multiset, so that two separate edges with equal values count twice.
    std::multiset<EdgeValues> edges;
    std::set<const Point*> points;   // every point listed
    std::set<const Point*> edgeEnds; // every point some edge ends at
    int64_t listings = 0;            // element listings over all chunks
    bool pointShared = false;        // a point that two edges end at
};

inline Elements elementsOf(Layer* layer) {
    Elements out;
    std::set<const Edge*> seen;
    LayerChunkWalk walk;
    layerWalkAll(&walk, layer);
    Chunk* chunk;
    CellRect area;
    while (layerWalkNext(&walk, &chunk, &area)) {
        OvListIterator li;
        ovInitListIterator(&li, &chunk->elements);
        while (ovIterateListForward(&li)) {
            auto* e = static_cast<Element*>(ovGetListCurrent(&li));
            out.listings++;
            // Whatever is not an edge is taken as a point, so a further element kind would need
            // its own branch before this cast.
            if (e->kind != ELEMENT_EDGE) {
                out.points.insert(reinterpret_cast<const Point*>(e));
                continue;
            }
            auto* edge = reinterpret_cast<const Edge*>(e);
            // An edge may be listed in several chunks. Listed in three, it adds 3 to listings but
            // only one entry to edges; without this check its own ends would also look shared.
            if (!seen.insert(edge).second) continue;
            // A failed insert means the point was already an end, either of an earlier edge or of
            // this one when it starts and ends at the same point.
            for (const Point* p : {edge->start, edge->end})
                if (!out.edgeEnds.insert(p).second) out.pointShared = true;
            out.edges.insert({sixDecimals(edge->start->x), sixDecimals(edge->start->y),
                              sixDecimals(edge->end->x), sixDecimals(edge->end->y), edge->colour,
                              edge->lineThickness, edge->startArrowHead, edge->endArrowHead,
                              edge->flags});
        }
    }
    return out;
}

} // namespace fmt
