// Feeds arbitrary bytes to a symbol as its Code text, as the document reader and the
// symbol editor do, then writes the primitives back and reads that text again: the same
// primitives must come back (kinds and colours exactly, numbers to the written precision),
// and after a few rounds the text must stop changing.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "document/palette.h"
#include "document/symbol.h"
#include "document/symbol_code.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

namespace {

// Numbers in Code text order, angles in degrees as they are written.
int32_t numbersOf(const Primitive* p, double out[7], int32_t colors[2]) {
    switch (p->kind) {
    case PRIMITIVE_KIND_LINE: {
        auto* l = reinterpret_cast<const LinePrimitive*>(p);
        const double v[] = {l->x1, l->y1, l->x2, l->y2, l->width};
        std::memcpy(out, v, sizeof v);
        colors[0] = colors[1] = l->color;
        return 5;
    }
    case PRIMITIVE_KIND_CIRCLE: {
        auto* c = reinterpret_cast<const CirclePrimitive*>(p);
        const double v[] = {c->cx,
                            c->cy,
                            c->radius,
                            c->startAngle * 57.29577951308232,
                            c->endAngle * 57.29577951308232,
                            c->width};
        std::memcpy(out, v, sizeof v);
        colors[0] = c->strokeColor;
        colors[1] = c->fillColor;
        return 6;
    }
    case PRIMITIVE_KIND_RECT: {
        auto* r = reinterpret_cast<const RectPrimitive*>(p);
        const double v[] = {r->top, r->right, r->bottom, r->left, r->width};
        std::memcpy(out, v, sizeof v);
        colors[0] = r->strokeColor;
        colors[1] = r->fillColor;
        return 5;
    }
    case PRIMITIVE_KIND_TRIANGLE: {
        auto* t = reinterpret_cast<const TrianglePrimitive*>(p);
        const double v[] = {t->x1, t->y1, t->x2, t->y2, t->x3, t->y3, t->width};
        std::memcpy(out, v, sizeof v);
        colors[0] = t->strokeColor;
        colors[1] = t->fillColor;
        return 7;
    }
    default:
        __builtin_trap();
    }
}

// Every value read from text is finite, and colours are document colours, "fg" or "no".
void checkPrimitive(const Primitive* p) {
    double v[7];
    int32_t colors[2];
    int32_t n = numbersOf(p, v, colors);
    for (int32_t i = 0; i < n; i++) {
        bool angle = p->kind == PRIMITIVE_KIND_CIRCLE && (i == 3 || i == 4);
        if (!angle && !std::isfinite(v[i])) __builtin_trap();
    }
    for (int32_t id : colors)
        if (!(id >= 0 && id < 50) && id != COLOR_ID_NONE && id != COLOR_ID_FOREGROUND)
            __builtin_trap();
}

/*
 * Angles go through radians and back, which may move a value by one unit in the last place
 * each time: harmless, but visible in the digits of an angle so large that it prints
 * without decimals. Such texts are not required to settle.
 */
bool hasHugeAngle(Symbol* symbol) {
    OvListIterator it;
    ovInitListIterator(&it, &symbol->primitives);
    while (ovIterateListForward(&it)) {
        auto* p = static_cast<const Primitive*>(ovGetListCurrent(&it));
        if (p->kind != PRIMITIVE_KIND_CIRCLE) continue;
        auto* c = reinterpret_cast<const CirclePrimitive*>(p);
        if (!(std::fabs(c->startAngle) < 1e10) || !(std::fabs(c->endAngle) < 1e10)) return true;
    }
    return false;
}

// The primitives of b were read from the written text of a's.
void checkSame(Symbol* a, Symbol* b) {
    if (ovGetListCount(&a->primitives) != ovGetListCount(&b->primitives)) __builtin_trap();
    OvListIterator ia, ib;
    ovInitListIterator(&ia, &a->primitives);
    ovInitListIterator(&ib, &b->primitives);
    while (ovIterateListForward(&ia) && ovIterateListForward(&ib)) {
        auto* pa = static_cast<const Primitive*>(ovGetListCurrent(&ia));
        auto* pb = static_cast<const Primitive*>(ovGetListCurrent(&ib));
        if (pa->kind != pb->kind) __builtin_trap();
        checkPrimitive(pb);
        double va[7], vb[7];
        int32_t ca[2], cb[2];
        int32_t n = numbersOf(pa, va, ca);
        numbersOf(pb, vb, cb);
        if (ca[0] != cb[0] || ca[1] != cb[1]) __builtin_trap();
        // Six decimals at worst, relative to the size for the large values that print
        // without decimals; huge angles may overflow on their way through radians.
        for (int32_t i = 0; i < n; i++) {
            if (!std::isfinite(va[i]) || std::fabs(va[i]) > 1e12) continue;
            if (std::fabs(va[i] - vb[i]) > 6e-7 + 1e-13 * std::fabs(va[i])) __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovStartRuntime();
    paletteInit();
    char* copy = static_cast<char*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(copy, data, size);
    OvString* text = ovNewStringWithMutableUTF8Buffer(copy, static_cast<int64_t>(size), std::free);
    Symbol* symbol = symbolCreate();
    symbolSetDefinition(symbol, text);
    if (!ovEqualStrings(symbolGetDefinition(symbol), text, true)) __builtin_trap();
    ovDelete(text);

    Symbol* current = symbolCopy(symbol);
    symbolRegenerateDefinition(current);
    for (int round = 0; round < 8; round++) {
        Symbol* next = symbolCopy(current);
        checkSame(current, next);
        symbolRegenerateDefinition(next);
        bool same = ovEqualStrings(symbolGetDefinition(next), symbolGetDefinition(current), true);
        ovDelete(current);
        current = next;
        if (same) break;
        if (round == 7 && !hasHugeAngle(current)) __builtin_trap(); // the text keeps changing
    }
    ovDelete(current);
    ovDelete(symbol);
    ovCollectGarbage();
    return 0;
}
