// Feeds arbitrary text, gathered from a buffer of several parts, to the JSON reader with a
// recursive record of every kind, then checks that what was read writes out as text that
// reads back to the same record (the written text is a fixed point of read and write).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/json_reader.h"
#include "foundation/json_rules.h"
#include "foundation/json_writer.h"
#include "foundation/runtime.h"
#include "tests/fuzz/fuzz_buffer.h"

namespace {

struct Point {
    double x;
    double y;
};

struct Node {
    bool flag;
    int8_t small;
    int32_t medium;
    int64_t large;
    double real;
    float single;
    char* text;
    int8_t bytes[4];
    char* texts[2];
    double grid[2][2];
    Point center;
    Node* next;
    Node* fixedNodes[2];
    Node* children;
    uint64_t childCount;
    Node** pointers;
    uint64_t pointerCount;
    int32_t** boxed;
    uint64_t boxedCount;
    char** words;
    uint64_t wordCount;
    float* floats;
    uint64_t floatCount;
};

OvJSONWorker* nodeRules() {
    OvJSONWorker* w = ovNewJSONWorker();
    OvJSONRuleSet* point = ovNewJSONRuleSet(w);
    ovAddJSONRule(point, "x", ovNewJSONDoubleRule(offsetof(Point, x)));
    ovAddJSONRule(point, "y", ovNewJSONDoubleRule(offsetof(Point, y)));
    OvJSONRuleSet* node = ovNewJSONRuleSet(w);
#define N(field) offsetof(Node, field)
    ovAddJSONRule(node, "flag", ovNewJSONBoolRule(N(flag)));
    ovAddJSONRule(node, "small", ovNewJSONInt8Rule(N(small)));
    ovAddJSONRule(node, "medium", ovNewJSONInt32Rule(N(medium)));
    ovAddJSONRule(node, "large", ovNewJSONInt64Rule(N(large)));
    ovAddJSONRule(node, "real", ovNewJSONDoubleRule(N(real)));
    ovAddJSONRule(node, "single", ovNewJSONFloatRule(N(single)));
    ovAddJSONRule(node, "text", ovNewJSONStringRule(N(text)));
    ovAddJSONRule(node, "bytes", ovNewJSONFixedInt8ArrayRule(N(bytes), 4));
    ovAddJSONRule(node, "texts", ovNewJSONFixedStringArrayRule(N(texts), 2));
    ovAddJSONRule(node, "grid",
                  ovNewJSONFixedArrayRule(N(grid), 2, sizeof(double[2]),
                                          ovNewJSONFixedDoubleArrayRule(0, 2)));
    ovAddJSONRule(node, "center", ovNewJSONObjectRule(point, N(center)));
    ovAddJSONRule(node, "next", ovNewJSONPointerObjectRule(N(next), sizeof(Node), node));
    ovAddJSONRule(node, "fixedNodes",
                  ovNewJSONFixedPointerArrayRule(N(fixedNodes), 2, sizeof(Node),
                                                 ovNewJSONObjectRule(node, 0)));
    ovAddJSONRule(node, "children",
                  ovNewJSONDynamicArrayRule(N(children), N(childCount), sizeof(Node),
                                            ovNewJSONObjectRule(node, 0)));
    ovAddJSONRule(node, "pointers",
                  ovNewJSONDynamicPointerArrayRule(N(pointers), N(pointerCount), sizeof(Node),
                                                   ovNewJSONObjectRule(node, 0)));
    ovAddJSONRule(node, "boxed",
                  ovNewJSONDynamicPointerArrayRule(N(boxed), N(boxedCount), sizeof(int32_t),
                                                   ovNewJSONInt32Rule(0)));
    ovAddJSONRule(node, "words", ovNewJSONDynamicStringArrayRule(N(words), N(wordCount)));
    ovAddJSONRule(node, "floats", ovNewJSONDynamicFloatArrayRule(N(floats), N(floatCount)));
#undef N
    ovAddJSONRule(ovNewJSONRuleSet(w), "", ovNewJSONObjectRule(node, 0));
    return w;
}

void freeNode(Node* n) {
    std::free(n->text);
    for (char* t : n->texts)
        std::free(t);
    if (n->next) freeNode(n->next);
    std::free(n->next);
    for (Node* f : n->fixedNodes) {
        if (f) freeNode(f);
        std::free(f);
    }
    for (uint64_t i = 0; i < n->childCount; i++)
        freeNode(&n->children[i]);
    std::free(n->children);
    for (uint64_t i = 0; i < n->pointerCount; i++) {
        freeNode(n->pointers[i]);
        std::free(n->pointers[i]);
    }
    std::free(n->pointers);
    for (uint64_t i = 0; i < n->boxedCount; i++)
        std::free(n->boxed[i]);
    std::free(n->boxed);
    for (uint64_t i = 0; i < n->wordCount; i++)
        std::free(n->words[i]);
    std::free(n->words);
    std::free(n->floats);
}

// A NUL-terminated malloc'ed copy of the buffer, exactly sized (the caller frees it).
char* textOf(OvBuffer* buffer) {
    auto length = static_cast<size_t>(ovGetBufferLength(buffer));
    char* text = static_cast<char*>(std::malloc(length + 1));
    ovCopyBufferBytes(buffer, text);
    text[length] = 0;
    return text;
}

// Whether an object (or the top level) gives one member more than once.
bool repeatsAMember(OvJSONWorker* scanner, const char* text) {
    scanner->position = text;
    scanner->depth = 0;
    scanner->states[0] = OV_JSON_STATE_TOP;
    std::vector<std::set<std::string>> seen(OV_JSON_NESTING_STATES);
    for (;;) {
        int32_t token = ovNextJSONToken(scanner);
        if (token == OV_JSON_TOKEN_END) return false;
        bool opens = token == OV_JSON_TOKEN_ARRAY_START || token == OV_JSON_TOKEN_OBJECT_START;
        bool value = opens || token == OV_JSON_TOKEN_NULL || token == OV_JSON_TOKEN_BOOL ||
                     token == OV_JSON_TOKEN_NUMBER || token == OV_JSON_TOKEN_STRING;
        if (!value) continue;
        uint64_t level = opens ? scanner->depth - 1 : scanner->depth;
        std::string key(scanner->lastKey, scanner->lastKeyLength);
        if ((level == 0 || !key.empty()) && !seen[level].insert(key).second) return true;
        if (opens) seen[scanner->depth].clear();
    }
}

// False when the text nests deeper than the reader goes, so that reading stopped early:
// a record read near the limit writes members (arrays of arrays, nested objects) that
// reach further than the text it came from.
bool readsToTheEnd(OvJSONWorker* scanner, const std::string& text) {
    scanner->position = text.c_str();
    scanner->depth = 0;
    scanner->states[0] = OV_JSON_STATE_TOP;
    while (ovNextJSONToken(scanner) != OV_JSON_TOKEN_END) {
    }
    return scanner->position == text.c_str() + text.size();
}

std::string written(OvJSONWorker* worker, const Node* node, bool multiline) {
    OvBuffer* buffer = ovWriteJSONFromStruct(worker, node, multiline);
    char* text = textOf(buffer);
    std::string result(text);
    std::free(text);
    ovRelease(buffer);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovStartRuntime();
    static OvJSONWorker* worker = nodeRules();
    static OvJSONWorker* scanner = ovNewJSONWorker();
    OvBuffer* buffer = fuzzBufferInParts(data, size, 7);
    char* text = textOf(buffer);
    ovRelease(buffer);

    Node first;
    std::memset(&first, 0, sizeof first);
    // A member given twice makes the reader overwrite what it allocated for the first one,
    // as it is meant to; such texts are only scanned, so that every leak found is real.
    if (repeatsAMember(scanner, text))
        ovReadJSONIntoStruct(scanner, nullptr, text, size);
    else
        ovReadJSONIntoStruct(worker, &first, text, size);
    std::free(text);

    bool multiline = size && (data[0] & 1);
    std::string once = written(worker, &first, multiline);
    Node second;
    std::memset(&second, 0, sizeof second);
    ovReadJSONIntoStruct(worker, &second, once.c_str(), once.size());
    if (readsToTheEnd(scanner, once) && written(worker, &second, multiline) != once)
        __builtin_trap();

    freeNode(&second);
    freeNode(&first);
    ovCollectGarbage();
    return 0;
}
