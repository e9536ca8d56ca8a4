// What the JSON rules, reader and writer share: preparing the flat rule arrays, the rule
// lookup by a counted name and the typed views of a rule.
#pragma once
#include <cstdint>

#include "foundation/json_rules.h"

// Copies every rule set's rules into its flat array, once per worker.
void ovPrepareJSONRuleSets(OvJSONWorker* worker);

// The first rule of the kind whose name has these bytes, or null.
OvJSONRule* ovFindJSONRuleWithLength(OvJSONRuleSet* ruleSet, int32_t kind, const char* name,
                                     uint64_t length);

// The rule set of an object rule (kinds 10 and 11), or null for other kinds.
OvJSONRuleSet* ovGetJSONRuleRuleSet(const OvJSONRule* rule);

// Bytes of one plain value of kinds 1 to 7, 0 for the others.
uint64_t ovGetJSONKindSize(int32_t kind);

// Distance between the elements of an array: pointers with the flag, else elements.
inline uint64_t ovGetJSONArrayStride(const OvJSONArrayRule* rule) {
    return rule->pointers ? sizeof(void*) : rule->elementSize;
}

inline OvJSONArrayRule* ovJSONArrayRule(OvJSONRule* rule) {
    return reinterpret_cast<OvJSONArrayRule*>(rule);
}
inline OvJSONPointerObjectRule* ovJSONPointerObjectRule(OvJSONRule* rule) {
    return reinterpret_cast<OvJSONPointerObjectRule*>(rule);
}
