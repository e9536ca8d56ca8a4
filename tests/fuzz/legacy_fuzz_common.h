// Shared by the fuzz targets of the binary document readers: the input's first byte picks
// the byte order (bit 0 set: big-endian), the rest follows a file head of the target's
// version. Whatever the bytes, the read must end, and only values the model can hold may
// arrive in the document.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/cell.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/file_head.h"
#include "document/layer.h"
#include "document/reader_message.h"
#include "foundation/buffer.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/layer_walk.h"

namespace legacyfuzz {

inline void check(bool condition) {
    if (!condition) std::abort();
}

inline char scratch[] = "/tmp/vexo_legacy_fuzz_XXXXXX";

// Once per process: the runtime, preferences in a scratch folder, chunks and a notifier.
inline void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    ovStartRuntime();
    if (mkdtemp(scratch)) {
        setenv("XDG_CONFIG_HOME", scratch, 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch, ec);
        });
    }
    prefsRegisterAll();
    chunkModuleInit(16);
    ovSetCurrentNotifier(ovNewNotifier());
}

inline void checkLayer(Layer* layer) {
    vexotest::forEachChunkCell(layer, [](int64_t, int64_t, Cell c) {
        check(cellCodeIsStorable(c.code) && c.colour == 0);
    });
    vexotest::forEachLayerElement(layer, [](const Element* element) {
        if (element->kind != ELEMENT_EDGE) return;
        const auto* edge = reinterpret_cast<const Edge*>(element);
        OvPos a = edgeGetStartPosition(edge), b = edgeGetEndPosition(edge);
        check(edgeEndsAreValid(a.x, a.y, b.x, b.y));
        check(edgeGetLineThickness(edge) == LINE_THICKNESS_THIN && edgeGetColor(edge) == 0);
        check((edgeGetStartArrowHead(edge) | 2) == 2 && (edgeGetEndArrowHead(edge) | 2) == 2);
    });
}

inline int read(int version, const uint8_t* data, size_t size) {
    setUp();
    bool big = size > 0 && (data[0] & 1);
    std::string file = "DAVOROVAROVU";
    file += big ? "SUWY" : "YWUS";
    file += static_cast<char>(big ? 0 : version);
    file += static_cast<char>(big ? version : 0);
    if (size > 1) file.append(reinterpret_cast<const char*>(data + 1), size - 1);

    // Making a document costs far more than most reads (its symbols are built anew), so one
    // document serves every input, with a fresh layer each time.
    static Document* document = documentCreate(nullptr);
    ovRelease(document->layer);
    document->layer = layerCreate(true);
    OvBuffer* buffer = ovNewBufferWithConstData(file.data(), static_cast<int64_t>(file.size()));
    OvList messages;
    ovInitList(&messages);
    documentReadHead(document, buffer, &messages);
    check(ovGetListCount(&messages) <= READ_MESSAGE_LIST_LIMIT);
    OvListIterator it;
    ovInitListIterator(&it, &messages);
    while (ovIterateListForward(&it)) {
        int32_t code = readMessageGetCode(static_cast<ReadMessage*>(ovGetListCurrent(&it)));
        check(code >= READ_MESSAGE_UNRECOGNIZED_CONTENTS && code < READ_MESSAGE_CODE_COUNT);
    }
    readMessageClearList(&messages);
    checkLayer(documentGetLayer(document));
    ovRelease(buffer);
    ovRunNotifier();
    ovCollectGarbage();
    return 0;
}

} // namespace legacyfuzz
