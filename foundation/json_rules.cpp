/*
 * Builds the records that describe how structure fields map to JSON members, and frees them again.
 * Constructors hand out unattached rules; ovAddJSONRule names one and gives it to a set, and the
 * worker keeps the sets, so ovDeleteJSONWorker releases the whole tree. Object rules only refer to
 * another set, while array rules own their element rule. Before reading or writing,
 * ovPrepareJSONRuleSets copies the rule pointers of each set into a flat array, which lookups then
 * use instead of the stack. Sets and rules therefore have to be complete before that call.
 */
#include "foundation/json_rules.h"

#include <cstdlib>
#include <cstring>

#include "foundation/assert.h"
#include "foundation/json_internal.h"
#include "foundation/runtime.h"

namespace {

/*
 * Rule records are made once at start-up, a worker for each read: running out of memory
 * goes through ovAllocationFailed to the command that reads, which reports it (at start-up
 * nothing catches it, and the program ends).
 */
void* allocateRule(uint64_t size) {
    return ovCallocOrFail(1, size);
}

// The record comes zeroed, so name stays null and nameLength 0 until ovAddJSONRule fills them in.
// An element rule never passes through there and remains nameless.
OvJSONRule* newPlainRule(int32_t kind, uint64_t offset) {
    auto* rule = static_cast<OvJSONRule*>(allocateRule(sizeof(OvJSONRule)));
    rule->kind = kind;
    rule->offset = offset;
    return rule;
}

void deleteRule(OvJSONRule* rule);

// Common builder of the four array forms. The meaning of count depends on kind: a number of
// elements for a fixed array, the byte offset of the count field for a dynamic one.
OvJSONRule* newArrayRule(int32_t kind, uint64_t offset, uint64_t count, uint64_t elementSize,
                         bool pointers, OvJSONRule* elementRule) {
    OV_ASSERT(elementRule && "an array rule needs an element rule");
    OV_ASSERT(elementSize > 0 && "array elements need a size");
    OvJSONArrayRule* rule;
    {
        // The element rule already belongs to this function, so a failing allocation must free it,
        // with any rules nested below it. The guard covers just this allocation; afterwards the
        // new array rule is the owner.
        OvOnFailure dropElementRule{[&] { deleteRule(elementRule); }};
        rule = static_cast<OvJSONArrayRule*>(allocateRule(sizeof(OvJSONArrayRule)));
    }
    rule->head.kind = kind;
    rule->head.offset = offset;
    rule->count = count;
    int32_t elementKind = elementRule->kind;
    // Plain kinds 1 to 7 are kept, everything else becomes 0. An element rule of kind 3 (int32)
    // gives 3, one of kind 9 (fixed array) or 10 (object) gives 0, and its real kind is then found
    // in elementRule->kind.
    rule->elementKind = elementKind >= OV_JSON_BOOL && elementKind <= OV_JSON_STRING
                            ? elementKind
                            : static_cast<int32_t>(OV_JSON_OBJECTS);
    // A plain field must end inside its element: a double at offset 4 of an 8-byte element needs 4
    // + 8 = 12 bytes and fails, at offset 0 it just fits. Objects and arrays have no size here and
    // are not checked.
    OV_ASSERT((rule->elementKind == OV_JSON_OBJECTS ||
               elementRule->offset + ovGetJSONKindSize(elementKind) <= elementSize) &&
              "the element rule's field lies outside the element");
    rule->elementSize = elementSize;
    rule->pointers = pointers;
    rule->elementRule = elementRule;
    // The head is the first member, so its address is also that of the whole record. The casts
    // back to the array rule and the std::free in deleteRule depend on this.
    return &rule->head;
}

/*
 * Frees a rule with the element rules it owns (arrays of arrays nest them).
 */
void deleteRule(OvJSONRule* rule) {
    // Walks the chain of element rules in a loop. For an array of int32 arrays it frees the outer
    // rule, the inner one, then the int32 rule, where next stays null. The rule set of an object
    // rule is not followed, as the worker frees it and several rules may refer to it.
    while (rule) {
        OvJSONRule* next = nullptr;
        // The link has to be read before the record that holds it is freed.
        if (rule->kind == OV_JSON_DYNAMIC_ARRAY || rule->kind == OV_JSON_FIXED_ARRAY)
            next = ovJSONArrayRule(rule)->elementRule;
        std::free(rule);
        rule = next;
    }
}

} // namespace

OvJSONWorker* ovNewJSONWorker() {
    auto* worker = static_cast<OvJSONWorker*>(allocateRule(sizeof(OvJSONWorker)));
    // The worker comes zeroed: its states can be freed before they are made.
    OvOnFailure dropWorker{[&] {
        std::free(worker->states);
        std::free(worker);
    }};
    worker->states =
        static_cast<uint32_t*>(allocateRule(OV_JSON_NESTING_STATES * sizeof(uint32_t)));
    worker->position = "";
    worker->token = OV_JSON_TOKEN_END;
    worker->lastString = "";
    worker->lastKey = "";
    ovInitStack(&worker->ruleSets, sizeof(OvJSONRuleSet*), 0, 0);
    return worker;
}

void ovDeleteJSONWorker(OvJSONWorker* worker) {
    if (!worker) return;
    uint64_t setCount = ovGetStackCount(&worker->ruleSets);
    for (uint64_t i = 0; i < setCount; i++) {
        auto* set = *static_cast<OvJSONRuleSet**>(ovGetStackElement(&worker->ruleSets, i));
        uint64_t ruleCount = ovGetStackCount(&set->rules);
        // Rules are freed through the stack alone; flat holds copies of the same pointers. A rule
        // must therefore be added to one set only, or it would be freed twice.
        for (uint64_t j = 0; j < ruleCount; j++)
            deleteRule(*static_cast<OvJSONRule**>(ovGetStackElement(&set->rules, j)));
        ovClearStack(&set->rules);
        // Still null when nothing was ever prepared, which std::free accepts.
        std::free(set->flat);
        std::free(set);
    }
    ovClearStack(&worker->ruleSets);
    std::free(worker->states);
    std::free(worker);
}

OvJSONRuleSet* ovNewJSONRuleSet(OvJSONWorker* worker) {
    auto* set = static_cast<OvJSONRuleSet*>(allocateRule(sizeof(OvJSONRuleSet)));
    OvOnFailure dropSet{[&] { std::free(set); }};
    ovInitStack(&set->rules, sizeof(OvJSONRule*), 0, 0);
    // Guards run in reverse order of declaration: if the push fails, the stack is cleared first
    // and the set that contains it is freed after that.
    OvOnFailure dropRules{[&] { ovClearStack(&set->rules); }};
    *static_cast<OvJSONRuleSet**>(ovPushStack(&worker->ruleSets)) = set;
    return set;
}

void ovAddJSONRule(OvJSONRuleSet* ruleSet, const char* name, OvJSONRule* rule) {
    OV_ASSERT(ruleSet && rule && "a rule goes into a rule set");
    rule->name = name;
    // A null name and an empty one both give length 0, which marks the rule as nameless.
    rule->nameLength = name ? std::strlen(name) : 0;
    OvOnFailure dropRule{[&] { deleteRule(rule); }};
    *static_cast<OvJSONRule**>(ovPushStack(&ruleSet->rules)) = rule;
}

/*
 * Searches the flat array that reads and writes use; before the first of them the rules
 * are still only on the stack, and a lookup then sees them there in the same order.
 */
OvJSONRule* ovFindJSONRuleWithLength(OvJSONRuleSet* ruleSet, int32_t kind, const char* name,
                                     uint64_t length) {
    if (ruleSet->flat) {
        for (uint64_t i = 0; i < ruleSet->flatCount; i++) {
            OvJSONRule* rule = ruleSet->flat[i];
            // Lengths are compared first, so "id" does not match "ident", and the searched name
            // needs no terminating NUL. With length 0 memcmp is skipped because a nameless rule
            // may hold a null pointer. Among rules with equal kind and name the one added first
            // wins.
            if (rule->kind == kind && rule->nameLength == length &&
                (length == 0 || std::memcmp(rule->name, name, length) == 0))
                return rule;
        }
        return nullptr;
    }
    uint64_t count = ovGetStackCount(&ruleSet->rules);
    for (uint64_t i = 0; i < count; i++) {
        auto* rule = *static_cast<OvJSONRule**>(ovGetStackElement(&ruleSet->rules, i));
        if (rule->kind == kind && rule->nameLength == length &&
            (length == 0 || std::memcmp(rule->name, name, length) == 0))
            return rule;
    }
    return nullptr;
}

OvJSONRule* ovFindJSONRule(OvJSONRuleSet* ruleSet, int32_t kind, const char* name) {
    // A null name searches for the first nameless rule of the kind.
    return ovFindJSONRuleWithLength(ruleSet, kind, name ? name : "", name ? std::strlen(name) : 0);
}

void ovPrepareJSONRuleSets(OvJSONWorker* worker) {
    // The copies are made once per worker; a set created after this has no flat array.
    if (worker->prepared) return;
    uint64_t setCount = ovGetStackCount(&worker->ruleSets);
    for (uint64_t i = 0; i < setCount; i++) {
        auto* set = *static_cast<OvJSONRuleSet**>(ovGetStackElement(&worker->ruleSets, i));
        set->flatCount = ovGetStackCount(&set->rules);
        // An empty set still gets one slot, so that flat is not null: a null flat means "not
        // prepared" to the lookup.
        set->flat = static_cast<OvJSONRule**>(
            allocateRule((set->flatCount ? set->flatCount : 1) * sizeof(OvJSONRule*)));
        ovDumpStack(&set->rules, set->flat);
    }
    worker->prepared = true;
}

// Gives the set of a directly nested structure. Array rules return null too; for them the caller
// has to look at the element rule.
OvJSONRuleSet* ovGetJSONRuleRuleSet(const OvJSONRule* rule) {
    if (rule->kind == OV_JSON_OBJECT)
        return reinterpret_cast<const OvJSONObjectRule*>(rule)->ruleSet;
    if (rule->kind == OV_JSON_POINTER_OBJECT)
        return reinterpret_cast<const OvJSONPointerObjectRule*>(rule)->ruleSet;
    return nullptr;
}

// Bytes that a plain value takes in its field; for a string that is the pointer, not the text.
// Kinds without a fixed size, and unknown ones, give 0.
uint64_t ovGetJSONKindSize(int32_t kind) {
    switch (kind) {
    case OV_JSON_BOOL:
    case OV_JSON_INT8:
        return 1;
    case OV_JSON_INT32:
    case OV_JSON_FLOAT:
        return 4;
    case OV_JSON_INT64:
    case OV_JSON_DOUBLE:
        return 8;
    case OV_JSON_STRING:
        return sizeof(char*);
    default:
        return 0;
    }
}

// The plain constructors differ only in the kind they store. The offset is not checked here, since
// the size of the structure is not known.
OvJSONRule* ovNewJSONBoolRule(uint64_t offset) {
    return newPlainRule(OV_JSON_BOOL, offset);
}
OvJSONRule* ovNewJSONInt8Rule(uint64_t offset) {
    return newPlainRule(OV_JSON_INT8, offset);
}
OvJSONRule* ovNewJSONInt32Rule(uint64_t offset) {
    return newPlainRule(OV_JSON_INT32, offset);
}
OvJSONRule* ovNewJSONInt64Rule(uint64_t offset) {
    return newPlainRule(OV_JSON_INT64, offset);
}
OvJSONRule* ovNewJSONDoubleRule(uint64_t offset) {
    return newPlainRule(OV_JSON_DOUBLE, offset);
}
OvJSONRule* ovNewJSONFloatRule(uint64_t offset) {
    return newPlainRule(OV_JSON_FLOAT, offset);
}
OvJSONRule* ovNewJSONStringRule(uint64_t offset) {
    return newPlainRule(OV_JSON_STRING, offset);
}

OvJSONRule* ovNewJSONFixedArrayRule(uint64_t offset, uint64_t count, uint64_t elementSize,
                                    OvJSONRule* elementRule) {
    return newArrayRule(OV_JSON_FIXED_ARRAY, offset, count, elementSize, false, elementRule);
}

// elementSize is that of the pointed element, not of the slot: with count 4 and elementSize 16 the
// structure holds four pointers, not 64 bytes of elements.
OvJSONRule* ovNewJSONFixedPointerArrayRule(uint64_t offset, uint64_t count, uint64_t elementSize,
                                           OvJSONRule* elementRule) {
    return newArrayRule(OV_JSON_FIXED_ARRAY, offset, count, elementSize, true, elementRule);
}

// countOffset travels in the count parameter of newArrayRule. A pointer at byte 16 with its count
// at byte 24 is passed as offset 16, countOffset 24.
OvJSONRule* ovNewJSONDynamicArrayRule(uint64_t offset, uint64_t countOffset, uint64_t elementSize,
                                      OvJSONRule* elementRule) {
    return newArrayRule(OV_JSON_DYNAMIC_ARRAY, offset, countOffset, elementSize, false,
                        elementRule);
}

OvJSONRule* ovNewJSONDynamicPointerArrayRule(uint64_t offset, uint64_t countOffset,
                                             uint64_t elementSize, OvJSONRule* elementRule) {
    return newArrayRule(OV_JSON_DYNAMIC_ARRAY, offset, countOffset, elementSize, true, elementRule);
}

// In these shorthands the element is the value itself, so the element rule has offset 0 and the
// element size equals the size of its kind.
OvJSONRule* ovNewJSONFixedInt8ArrayRule(uint64_t offset, uint64_t count) {
    return ovNewJSONFixedArrayRule(offset, count, 1, ovNewJSONInt8Rule(0));
}
OvJSONRule* ovNewJSONFixedInt32ArrayRule(uint64_t offset, uint64_t count) {
    return ovNewJSONFixedArrayRule(offset, count, 4, ovNewJSONInt32Rule(0));
}
OvJSONRule* ovNewJSONFixedInt64ArrayRule(uint64_t offset, uint64_t count) {
    return ovNewJSONFixedArrayRule(offset, count, 8, ovNewJSONInt64Rule(0));
}
OvJSONRule* ovNewJSONFixedDoubleArrayRule(uint64_t offset, uint64_t count) {
    return ovNewJSONFixedArrayRule(offset, count, 8, ovNewJSONDoubleRule(0));
}
OvJSONRule* ovNewJSONFixedFloatArrayRule(uint64_t offset, uint64_t count) {
    return ovNewJSONFixedArrayRule(offset, count, 4, ovNewJSONFloatRule(0));
}
// The 8 is the size of a char* on a 64-bit platform.
OvJSONRule* ovNewJSONFixedStringArrayRule(uint64_t offset, uint64_t count) {
    return ovNewJSONFixedArrayRule(offset, count, 8, ovNewJSONStringRule(0));
}

OvJSONRule* ovNewJSONDynamicInt8ArrayRule(uint64_t offset, uint64_t countOffset) {
    return ovNewJSONDynamicArrayRule(offset, countOffset, 1, ovNewJSONInt8Rule(0));
}
OvJSONRule* ovNewJSONDynamicInt32ArrayRule(uint64_t offset, uint64_t countOffset) {
    return ovNewJSONDynamicArrayRule(offset, countOffset, 4, ovNewJSONInt32Rule(0));
}
OvJSONRule* ovNewJSONDynamicInt64ArrayRule(uint64_t offset, uint64_t countOffset) {
    return ovNewJSONDynamicArrayRule(offset, countOffset, 8, ovNewJSONInt64Rule(0));
}
OvJSONRule* ovNewJSONDynamicDoubleArrayRule(uint64_t offset, uint64_t countOffset) {
    return ovNewJSONDynamicArrayRule(offset, countOffset, 8, ovNewJSONDoubleRule(0));
}
OvJSONRule* ovNewJSONDynamicFloatArrayRule(uint64_t offset, uint64_t countOffset) {
    return ovNewJSONDynamicArrayRule(offset, countOffset, 4, ovNewJSONFloatRule(0));
}
OvJSONRule* ovNewJSONDynamicStringArrayRule(uint64_t offset, uint64_t countOffset) {
    return ovNewJSONDynamicArrayRule(offset, countOffset, 8, ovNewJSONStringRule(0));
}

// The nested set is referred to, not owned, so it must live as long as this rule; making both sets
// in the same worker ensures that.
OvJSONRule* ovNewJSONObjectRule(OvJSONRuleSet* ruleSet, uint64_t offset) {
    OV_ASSERT(ruleSet && "an object rule needs the nested rule set");
    auto* rule = static_cast<OvJSONObjectRule*>(allocateRule(sizeof(OvJSONObjectRule)));
    rule->head.kind = OV_JSON_OBJECT;
    rule->head.offset = offset;
    rule->ruleSet = ruleSet;
    return &rule->head;
}

OvJSONRule* ovNewJSONPointerObjectRule(uint64_t offset, uint64_t size, OvJSONRuleSet* ruleSet) {
    OV_ASSERT(ruleSet && "an object rule needs the nested rule set");
    auto* rule =
        static_cast<OvJSONPointerObjectRule*>(allocateRule(sizeof(OvJSONPointerObjectRule)));
    rule->head.kind = OV_JSON_POINTER_OBJECT;
    rule->head.offset = offset;
    // An embedded structure is part of its parent, but a pointed one is allocated separately, so
    // this rule must also carry its size.
    rule->size = size;
    rule->ruleSet = ruleSet;
    return &rule->head;
}
