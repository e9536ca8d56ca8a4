// Window setups as JSON by rules, the preference key of a document's setup, and the bounds
// that stored values are held to.
#include "editor/window_setup.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "document/canvas_element.h"
#include "editor/document_view.h"
#include "editor/tool_status.h"
#include "foundation/buffer.h"
#include "foundation/json_reader.h"
#include "foundation/json_rules.h"
#include "foundation/json_writer.h"
#include "foundation/string.h"
#include "toolkit/screen.h"

namespace {

// No screen is this large: a stored size beyond it is damage, not a window.
constexpr double largestWindowSide = 65536;

bool keptInKey(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '.' || byte == '_' || byte == '-';
}

bool overlaps(OvRect a, OvRect b) {
    return a.pos.x < b.pos.x + b.size.width && b.pos.x < a.pos.x + a.size.width &&
           a.pos.y < b.pos.y + b.size.height && b.pos.y < a.pos.y + a.size.height;
}

/*
 * The reader overwrites what it allocated for a member that comes again (the views' array,
 * a view's tool status) without freeing it: a text that repeats a member of one object, or
 * gives the top level twice, is refused as a whole rather than leaked.
 */
bool repeatsAMember(const char* text) {
    OvJSONWorker* scanner = ovNewJSONWorker();
    scanner->position = text;
    scanner->depth = 0;
    scanner->states[0] = OV_JSON_STATE_TOP;
    std::vector<std::vector<std::string_view>> seen(OV_JSON_NESTING_STATES);
    bool repeated = false;
    while (!repeated) {
        int32_t token = ovNextJSONToken(scanner);
        if (token == OV_JSON_TOKEN_END) break;
        bool opens = token == OV_JSON_TOKEN_ARRAY_START || token == OV_JSON_TOKEN_OBJECT_START;
        bool value = opens || token == OV_JSON_TOKEN_NULL || token == OV_JSON_TOKEN_BOOL ||
                     token == OV_JSON_TOKEN_NUMBER || token == OV_JSON_TOKEN_STRING;
        if (!value) continue;
        uint64_t level = opens ? scanner->depth - 1 : scanner->depth;
        std::string_view key(scanner->lastKey ? scanner->lastKey : "", scanner->lastKeyLength);
        if (level == 0 || !key.empty()) {
            for (std::string_view other : seen[level])
                if (other == key) repeated = true;
            seen[level].push_back(key);
        }
        if (opens) seen[scanner->depth].clear();
    }
    ovDeleteJSONWorker(scanner);
    return repeated;
}

} // namespace

OvJSONRuleSet* pointJSONRules(OvJSONWorker* worker) {
    OvJSONRuleSet* set = ovNewJSONRuleSet(worker);
    ovAddJSONRule(set, "x", ovNewJSONDoubleRule(offsetof(OvPos, x)));
    ovAddJSONRule(set, "y", ovNewJSONDoubleRule(offsetof(OvPos, y)));
    return set;
}

OvJSONRuleSet* sizeJSONRules(OvJSONWorker* worker) {
    OvJSONRuleSet* set = ovNewJSONRuleSet(worker);
    ovAddJSONRule(set, "width", ovNewJSONDoubleRule(offsetof(OvSize, width)));
    ovAddJSONRule(set, "height", ovNewJSONDoubleRule(offsetof(OvSize, height)));
    return set;
}

OvJSONRuleSet* rectJSONRules(OvJSONWorker* worker, OvJSONRuleSet* point, OvJSONRuleSet* size) {
    OvJSONRuleSet* set = ovNewJSONRuleSet(worker);
    ovAddJSONRule(set, "pos", ovNewJSONObjectRule(point, offsetof(OvRect, pos)));
    ovAddJSONRule(set, "size", ovNewJSONObjectRule(size, offsetof(OvRect, size)));
    return set;
}

/*
 * The views' array is the one member of the top level, without a name, so that the stored
 * text is a plain JSON array. The tool status is pointed to: the reader allocates it only
 * when the text has one, which tells a missing status from a stored one.
 */
OvJSONRuleSet* windowSetupJSONRules(OvJSONWorker* worker) {
    OvJSONRuleSet* point = pointJSONRules(worker);
    OvJSONRuleSet* rect = rectJSONRules(worker, point, sizeJSONRules(worker));
    OvJSONRuleSet* tools = toolStatusJSONRules(worker);
    OvJSONRuleSet* view = ovNewJSONRuleSet(worker);
    ovAddJSONRule(view, "center", ovNewJSONObjectRule(point, offsetof(ViewSetup, center)));
    ovAddJSONRule(view, "zoom", ovNewJSONDoubleRule(offsetof(ViewSetup, zoom)));
    ovAddJSONRule(view, "windowPosition",
                  ovNewJSONObjectRule(rect, offsetof(ViewSetup, windowPosition)));
    ovAddJSONRule(
        view, "toolStatus",
        ovNewJSONPointerObjectRule(offsetof(ViewSetup, toolStatus), sizeof(ToolStatus), tools));
    OvJSONRuleSet* top = ovNewJSONRuleSet(worker);
    ovAddJSONRule(top, "",
                  ovNewJSONDynamicArrayRule(offsetof(WindowSetup, views),
                                            offsetof(WindowSetup, count), sizeof(ViewSetup),
                                            ovNewJSONObjectRule(view, 0)));
    return top;
}

/*
 * The store itself keeps every byte of a key apart, '/' and '\' (its group separators)
 * included, so the name needs no encoding of its own here; encoding it too wrote a space as
 * "%252520" into the file.
 */
OvString* windowSetupNewKey(const char* name) {
    return ovNewStringWithFormat("windowSetup_%s", name ? name : "");
}

/*
 * Older builds encoded the name before the store did: every byte outside a small safe set as
 * %XX. Documents saved then still find their setup under that key.
 */
OvString* windowSetupNewOlderKey(const char* name) {
    static const char hex[] = "0123456789ABCDEF";
    OvString* key = ovNewStringWithFormat("%s", "windowSetup_");
    OvOnFailure dropKey{[&] { ovDelete(key); }};
    for (const char* p = name ? name : ""; *p; p++) {
        auto byte = static_cast<unsigned char>(*p);
        if (keptInKey(byte))
            ovAppendStringChar(key, static_cast<char>(byte));
        else
            ovAppendStringFormat(key, "%%%c%c", hex[byte >> 4], hex[byte & 15]);
    }
    return key;
}

OvString* windowSetupNewText(const WindowSetup* setup) {
    OvJSONWorker* worker = ovNewJSONWorker();
    OvOnFailure dropWorker{[&] { ovDeleteJSONWorker(worker); }};
    windowSetupJSONRules(worker);
    OvBuffer* buffer = ovWriteJSONFromStruct(worker, setup, false);
    OvOnFailure dropBuffer{[&] { ovRelease(buffer); }};
    OvString* text = ovNewStringWithBufferExtraction(buffer, 0, ovGetBufferLength(buffer));
    ovRelease(buffer);
    ovDeleteJSONWorker(worker);
    return text;
}

void windowSetupRead(WindowSetup* setup, const char* text) {
    setup->views = nullptr;
    setup->count = 0;
    if (!text || repeatsAMember(text)) return;
    OvJSONWorker* worker = ovNewJSONWorker();
    windowSetupJSONRules(worker);
    ovReadJSONIntoStruct(worker, setup, text, 0);
    ovDeleteJSONWorker(worker);
    if (!setup->views) setup->count = 0;
}

void windowSetupFree(WindowSetup* setup) {
    for (uint64_t i = 0; i < setup->count; i++)
        std::free(setup->views[i].toolStatus);
    std::free(setup->views);
    setup->views = nullptr;
    setup->count = 0;
}

/*
 * A member that is missing reads as 0, which is no zoom at all: it counts as the zoom a new
 * view has, not as the smallest one.
 */
double viewSetupBoundZoom(double zoom) {
    if (std::isnan(zoom) || zoom <= 0) return 1;
    return std::fmin(std::fmax(zoom, DOCUMENT_VIEW_ZOOM_MIN), DOCUMENT_VIEW_ZOOM_MAX);
}

OvPos viewSetupBoundCenter(OvPos center) {
    auto bound = [](double value) {
        if (!std::isfinite(value)) return 0.0;
        return std::fmin(std::fmax(value, -ELEMENT_COORDINATE_LIMIT), ELEMENT_COORDINATE_LIMIT);
    };
    return OvPos{bound(center.x), bound(center.y)};
}

/*
 * Screens come and go between runs: a window stored on a screen that is gone would open
 * where nobody can see it.
 */
bool viewSetupIsRectUsable(OvRect rect) {
    double values[] = {rect.pos.x, rect.pos.y, rect.size.width, rect.size.height};
    for (double value : values)
        if (!std::isfinite(value)) return false;
    if (rect.size.width <= 0 || rect.size.height <= 0) return false;
    if (rect.size.width > largestWindowSide || rect.size.height > largestWindowSide) return false;
    if (std::fabs(rect.pos.x) > ELEMENT_COORDINATE_LIMIT ||
        std::fabs(rect.pos.y) > ELEMENT_COORDINATE_LIMIT)
        return false;
    uint64_t screens = ovGetScreenCount();
    if (screens == 0) return true;
    for (uint64_t i = 0; i < screens; i++) {
        OvScreen* screen = ovGetScreenAt(i);
        if (screen && overlaps(rect, ovGetScreenRect(screen))) return true;
    }
    return false;
}
