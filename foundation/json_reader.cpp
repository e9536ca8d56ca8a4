#include "foundation/json_reader.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/json_internal.h"
#include "foundation/runtime.h"

namespace {

/*
 * Running out of memory ends the read through ovAllocationFailed: the command that reads
 * reports it.
 */
void* allocate(uint64_t size) {
    return ovMallocOrFail(size ? size : 1);
}

/*
 * Structures and elements made for a rule start zeroed, so members the text lacks read 0.
 */
void* allocateZeroed(uint64_t size) {
    return ovCallocOrFail(1, size ? size : 1);
}

void storePointer(char* field, void* pointer) {
    std::memcpy(field, &pointer, sizeof pointer);
}

bool integerInRange(const OvJSONWorker* worker, double low, double high, int64_t* out) {
    if (worker->integerExact) {
        if (worker->lastInteger < low || worker->lastInteger > high) return false;
        *out = worker->lastInteger;
        return true;
    }
    double value = std::trunc(worker->lastNumber);
    if (!(value >= low && value <= high)) return false;
    *out = static_cast<int64_t>(value);
    return true;
}

/*
 * The bytes that a bool or number token gives a field of a plain kind, in `out`. False
 * when the kind takes no such token or the value does not fit, so that the field keeps what
 * it had: infinite numbers (overflows), integers out of the field's range, floats beyond
 * the float range. An int8 takes -128 to 255 because it is written as its unsigned byte.
 */
bool convertValue(const OvJSONWorker* worker, int32_t token, int32_t kind, void* out) {
    if (token == OV_JSON_TOKEN_BOOL) {
        if (kind < OV_JSON_BOOL || kind > OV_JSON_INT64) return false;
    } else if (token != OV_JSON_TOKEN_NUMBER || kind < OV_JSON_BOOL || kind > OV_JSON_FLOAT) {
        return false;
    }
    if (token == OV_JSON_TOKEN_NUMBER && !std::isfinite(worker->lastNumber)) return false;
    int64_t integer = 0;
    switch (kind) {
    case OV_JSON_BOOL: {
        auto byte = static_cast<uint8_t>(worker->integerExact ? worker->lastInteger != 0
                                                              : worker->lastNumber != 0.0);
        std::memcpy(out, &byte, 1);
        return true;
    }
    case OV_JSON_INT8: {
        if (!integerInRange(worker, -128.0, 255.0, &integer)) return false;
        auto byte = static_cast<uint8_t>(integer);
        std::memcpy(out, &byte, 1);
        return true;
    }
    case OV_JSON_INT32: {
        if (!integerInRange(worker, INT32_MIN, INT32_MAX, &integer)) return false;
        auto value = static_cast<int32_t>(integer);
        std::memcpy(out, &value, 4);
        return true;
    }
    case OV_JSON_INT64: {
        // 2^63 itself is the first double beyond the range.
        if (worker->integerExact) {
            integer = worker->lastInteger;
        } else {
            double value = std::trunc(worker->lastNumber);
            if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return false;
            integer = static_cast<int64_t>(value);
        }
        std::memcpy(out, &integer, 8);
        return true;
    }
    case OV_JSON_DOUBLE: {
        double value = worker->lastNumber;
        std::memcpy(out, &value, 8);
        return true;
    }
    case OV_JSON_FLOAT: {
        // Up to half a step beyond the largest float the value still rounds to it.
        double wide = worker->lastNumber;
        if (std::fabs(wide) >= 0x1.ffffffp127) return false;
        float value = std::fabs(wide) <= FLT_MAX ? static_cast<float>(wide)
                      : wide > 0                 ? FLT_MAX
                                                 : -FLT_MAX;
        std::memcpy(out, &value, 4);
        return true;
    }
    default:
        return false;
    }
}

char* copyLastString(const OvJSONWorker* worker) {
    auto* copy = static_cast<char*>(allocate(worker->lastStringLength + 1));
    std::memcpy(copy, worker->lastString, worker->lastStringLength);
    copy[worker->lastStringLength] = 0;
    return copy;
}

/*
 * Passes over the array or object just opened, up to its end or the end of the text.
 */
void skipContainer(OvJSONWorker* worker) {
    uint64_t level = worker->depth;
    while (ovNextJSONToken(worker) != OV_JSON_TOKEN_END && worker->depth >= level) {
    }
}

void readMembers(OvJSONWorker* worker, OvJSONRuleSet* ruleSet, char* structure, uint64_t level);
void readArrayByRule(OvJSONWorker* worker, OvJSONRule* rule, char* structure);

/*
 * The object just opened, by an object rule (kind 10 or 11) of the structure.
 */
void readObjectByRule(OvJSONWorker* worker, OvJSONRule* rule, char* structure) {
    char* field = structure + rule->offset;
    if (rule->kind == OV_JSON_POINTER_OBJECT) {
        OvJSONPointerObjectRule* pointerRule = ovJSONPointerObjectRule(rule);
        auto* pointed = static_cast<char*>(allocateZeroed(pointerRule->size));
        storePointer(field, pointed);
        readMembers(worker, pointerRule->ruleSet, pointed, worker->depth);
    } else {
        readMembers(worker, ovGetJSONRuleRuleSet(rule), field, worker->depth);
    }
}

// Where the elements of an array go: a fixed slot (null past the count) or a new element
// on a stack.
struct ElementTarget {
    OvStack* stack;
    char* slot;
};

char* takeSlot(ElementTarget* target) {
    if (!target->stack) return target->slot;
    void* slot = ovPushStack(target->stack);
    std::memset(slot, 0, target->stack->elementSize);
    return static_cast<char*>(slot);
}

/*
 * The element itself, or with the pointer flag a new zeroed element stored in the slot.
 */
char* elementOf(const OvJSONArrayRule* rule, char* slot) {
    if (!rule->pointers) return slot;
    auto* element = static_cast<char*>(allocateZeroed(rule->elementSize));
    storePointer(slot, element);
    return element;
}

/*
 * One array element from a token. A value is converted before it takes a slot, so that a
 * value of the wrong kind or one that does not fit adds nothing to an allocated array.
 * Containers that the element rule cannot read are skipped.
 */
void readElement(OvJSONWorker* worker, OvJSONArrayRule* rule, int32_t token,
                 ElementTarget* target) {
    OvJSONRule* elementRule = rule->elementRule;
    switch (token) {
    case OV_JSON_TOKEN_BOOL:
    case OV_JSON_TOKEN_NUMBER: {
        uint64_t value = 0;
        if (!convertValue(worker, token, rule->elementKind, &value)) return;
        char* slot = takeSlot(target);
        if (!slot) return;
        std::memcpy(elementOf(rule, slot) + elementRule->offset, &value,
                    ovGetJSONKindSize(rule->elementKind));
        return;
    }
    case OV_JSON_TOKEN_STRING: {
        if (rule->elementKind != OV_JSON_STRING || rule->pointers) return;
        char* slot = takeSlot(target);
        if (slot) storePointer(slot + elementRule->offset, copyLastString(worker));
        return;
    }
    case OV_JSON_TOKEN_ARRAY_START: {
        bool readable =
            elementRule->kind == OV_JSON_DYNAMIC_ARRAY || elementRule->kind == OV_JSON_FIXED_ARRAY;
        char* slot = readable ? takeSlot(target) : nullptr;
        if (slot)
            readArrayByRule(worker, elementRule, elementOf(rule, slot));
        else
            skipContainer(worker);
        return;
    }
    case OV_JSON_TOKEN_OBJECT_START: {
        char* slot = ovGetJSONRuleRuleSet(elementRule) ? takeSlot(target) : nullptr;
        if (slot)
            readObjectByRule(worker, elementRule, elementOf(rule, slot));
        else
            skipContainer(worker);
        return;
    }
    default:
        return;
    }
}

/*
 * Null takes a position too: the writer gives an empty pointer element as null, and the
 * elements after it must read back into their own positions.
 */
bool takesPosition(int32_t token) {
    return token == OV_JSON_TOKEN_NULL || token == OV_JSON_TOKEN_BOOL ||
           token == OV_JSON_TOKEN_NUMBER || token == OV_JSON_TOKEN_STRING ||
           token == OV_JSON_TOKEN_ARRAY_START || token == OV_JSON_TOKEN_OBJECT_START;
}

/*
 * The elements of a fixed array go to their positions in turn; every value and container
 * takes a position whether or not it is stored, so that the later elements stay in place.
 * Elements past the count are read and dropped.
 */
void readFixedArray(OvJSONWorker* worker, OvJSONArrayRule* rule, char* field) {
    uint64_t level = worker->depth;
    uint64_t stride = ovGetJSONArrayStride(rule);
    uint64_t index = 0;
    for (;;) {
        int32_t token = ovNextJSONToken(worker);
        if (token == OV_JSON_TOKEN_END || worker->depth < level) return;
        if (!takesPosition(token)) continue;
        ElementTarget target = {nullptr, index < rule->count ? field + index * stride : nullptr};
        readElement(worker, rule, token, &target);
        if (index < rule->count) index++;
    }
}

/*
 * The elements of an allocated array are collected on a stack, whose arrays never move, so
 * that nested objects and arrays are read straight into their element. At the end the count
 * and a malloc'ed copy (null for no elements) replace what the fields held.
 */
void readDynamicArray(OvJSONWorker* worker, OvJSONArrayRule* rule, char* structure) {
    uint64_t level = worker->depth;
    OvStack elements;
    ovInitStack(&elements, ovGetJSONArrayStride(rule), 0, 0);
    ElementTarget target = {&elements, nullptr};
    for (;;) {
        int32_t token = ovNextJSONToken(worker);
        if (token == OV_JSON_TOKEN_END || worker->depth < level) break;
        readElement(worker, rule, token, &target);
    }
    uint64_t count = ovGetStackCount(&elements);
    void* array = nullptr;
    if (count) {
        array = allocate(count * elements.elementSize);
        ovDumpStack(&elements, array);
    }
    ovClearStack(&elements);
    std::memcpy(structure + rule->count, &count, sizeof count);
    storePointer(structure + rule->head.offset, array);
}

/*
 * The array just opened, by an array rule (kind 8 or 9) of the structure.
 */
void readArrayByRule(OvJSONWorker* worker, OvJSONRule* rule, char* structure) {
    OvJSONArrayRule* arrayRule = ovJSONArrayRule(rule);
    if (rule->kind == OV_JSON_DYNAMIC_ARRAY)
        readDynamicArray(worker, arrayRule, structure);
    else
        readFixedArray(worker, arrayRule, structure + rule->offset);
}

/*
 * The first rule of the kinds from first to last with the current key.
 */
OvJSONRule* findForKey(OvJSONWorker* worker, OvJSONRuleSet* ruleSet, int32_t first, int32_t last) {
    for (int32_t kind = first; kind <= last; kind++) {
        OvJSONRule* rule =
            ovFindJSONRuleWithLength(ruleSet, kind, worker->lastKey, worker->lastKeyLength);
        if (rule) return rule;
    }
    return nullptr;
}

/*
 * The members of an object at nesting level `level` (0 for the top level), up to the
 * bracket that closes the level or the end of the text. A bracket of the wrong type closes
 * the level as well, and the object ends there rather than reading the enclosing members
 * into this structure.
 */
void readMembers(OvJSONWorker* worker, OvJSONRuleSet* ruleSet, char* structure, uint64_t level) {
    for (;;) {
        int32_t token = ovNextJSONToken(worker);
        if (token == OV_JSON_TOKEN_END || worker->depth < level) return;
        OvJSONRule* rule = nullptr;
        switch (token) {
        case OV_JSON_TOKEN_BOOL:
        case OV_JSON_TOKEN_NUMBER: {
            rule = findForKey(worker, ruleSet, OV_JSON_BOOL,
                              token == OV_JSON_TOKEN_BOOL ? OV_JSON_INT64 : OV_JSON_FLOAT);
            uint64_t value = 0;
            if (rule && convertValue(worker, token, rule->kind, &value))
                std::memcpy(structure + rule->offset, &value, ovGetJSONKindSize(rule->kind));
            break;
        }
        case OV_JSON_TOKEN_STRING:
            rule = findForKey(worker, ruleSet, OV_JSON_STRING, OV_JSON_STRING);
            if (rule) storePointer(structure + rule->offset, copyLastString(worker));
            break;
        case OV_JSON_TOKEN_NULL:
            rule = findForKey(worker, ruleSet, OV_JSON_POINTER_OBJECT, OV_JSON_POINTER_OBJECT);
            if (rule) storePointer(structure + rule->offset, nullptr);
            break;
        case OV_JSON_TOKEN_ARRAY_START:
            rule = findForKey(worker, ruleSet, OV_JSON_DYNAMIC_ARRAY, OV_JSON_FIXED_ARRAY);
            if (rule)
                readArrayByRule(worker, rule, structure);
            else
                skipContainer(worker);
            break;
        case OV_JSON_TOKEN_OBJECT_START:
            rule = findForKey(worker, ruleSet, OV_JSON_OBJECT, OV_JSON_POINTER_OBJECT);
            if (rule)
                readObjectByRule(worker, rule, structure);
            else
                skipContainer(worker);
            break;
        default:
            break;
        }
    }
}

} // namespace

void ovReadJSONIntoStruct(OvJSONWorker* worker, void* structure, const char* text,
                          uint64_t length) {
    (void)length;
    ovPrepareJSONRuleSets(worker);
    worker->position = text ? text : "";
    worker->token = OV_JSON_TOKEN_END;
    worker->depth = 0;
    worker->states[0] = OV_JSON_STATE_TOP;
    worker->lastKey = "";
    worker->lastKeyLength = 0;
    auto** top = static_cast<OvJSONRuleSet**>(ovGetStackTop(&worker->ruleSets));
    if (!top) {
        while (ovNextJSONToken(worker) != OV_JSON_TOKEN_END) {
        }
        return;
    }
    readMembers(worker, *top, static_cast<char*>(structure), 0);
}
