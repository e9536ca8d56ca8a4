// Plain structures read from and written to JSON text without a document tree: a rule set
// describes a structure once (one rule per member: kind of value and byte offset of the
// field), and a JSON worker owns the rule sets and the tokenizer state that the reader
// (json_reader.h) and the writer (json_writer.h) share.
#pragma once
#include <cstdint>

#include "foundation/stack.h"

struct OvJSONRuleSet;

// What a rule's field holds.
enum OvJSONKind : int32_t {
    OV_JSON_OBJECTS = 0,         // element kind of arrays whose elements are objects or arrays
    OV_JSON_BOOL = 1,            // one byte, 0 or 1
    OV_JSON_INT8 = 2,            // one byte; read from -128 to 255, written as 0 to 255
    OV_JSON_INT32 = 3,           // int32_t
    OV_JSON_INT64 = 4,           // int64_t
    OV_JSON_DOUBLE = 5,          // double
    OV_JSON_FLOAT = 6,           // float
    OV_JSON_STRING = 7,          // char* to a malloc'ed NUL-terminated copy (caller frees)
    OV_JSON_DYNAMIC_ARRAY = 8,   // pointer to a malloc'ed array (caller frees), count field
    OV_JSON_FIXED_ARRAY = 9,     // the elements themselves, a fixed number of them
    OV_JSON_OBJECT = 10,         // an embedded structure
    OV_JSON_POINTER_OBJECT = 11, // pointer to a malloc'ed structure (caller frees), or null
};

// Token types of ovNextJSONToken.
enum OvJSONToken : int32_t {
    OV_JSON_TOKEN_END = 1,            // end of the text (also where reading was stopped)
    OV_JSON_TOKEN_NULL = 2,           // the word null
    OV_JSON_TOKEN_BOOL = 3,           // value in lastInteger
    OV_JSON_TOKEN_NUMBER = 4,         // value in lastNumber (and lastInteger when exact)
    OV_JSON_TOKEN_STRING = 5,         // value in lastString (escapes not decoded)
    OV_JSON_TOKEN_ARRAY_START = 6,    // "["
    OV_JSON_TOKEN_ARRAY_END = 7,      // "]"
    OV_JSON_TOKEN_OBJECT_START = 8,   // "{"
    OV_JSON_TOKEN_OBJECT_END = 9,     // "}"
    OV_JSON_TOKEN_COMMA = 10,         // one that is not skipped (outside arrays and objects)
    OV_JSON_TOKEN_COLON = 11,         // one that follows no key
    OV_JSON_TOKEN_STRAY_BRACKET = 12, // a "]" that closes no array
    OV_JSON_TOKEN_STRAY_BRACE = 13,   // a "}" that closes no complete object
    OV_JSON_TOKEN_OTHER = 14,         // any other character
    OV_JSON_TOKEN_WORD = 15,          // a word other than true, false and null
};

// Nesting states, one per level.
enum OvJSONState : uint32_t {
    OV_JSON_STATE_TOP = 0,      // the top level
    OV_JSON_STATE_ARRAY = 1,    // in an array
    OV_JSON_STATE_KEY = 2,      // in an object, expecting a key
    OV_JSON_STATE_KEY_READ = 3, // in an object, key read
    OV_JSON_STATE_VALUE = 4,    // in an object, after the colon
};

inline constexpr uint64_t OV_JSON_NESTING_STATES = 32; // depths 0 to 31

// Head of every rule (malloc; owned by its rule set, or by its array rule as element rule).
struct OvJSONRule {
    const char* name;    // member name (not copied), or null for element rules
    uint64_t nameLength; // strlen of the name; 0: the rule has no name
    int32_t kind;        // OvJSONKind
    uint64_t offset;     // byte offset of the field in the structure
};

// Kinds 8 and 9.
struct OvJSONArrayRule {
    OvJSONRule head;
    uint64_t count;          // kind 9: number of elements; kind 8: offset of the uint64 count
    int32_t elementKind;     // 1 to 7 for plain values, 0 for objects and arrays
    uint64_t elementSize;    // bytes of one element (of one pointed element with the flag)
    bool pointers;           // the array holds pointers to separately allocated elements
    OvJSONRule* elementRule; // owned; its offset is taken within the element
};

// Kind 10.
struct OvJSONObjectRule {
    OvJSONRule head;
    OvJSONRuleSet* ruleSet; // of the embedded structure
};

// Kind 11.
struct OvJSONPointerObjectRule {
    OvJSONRule head;
    uint64_t size;          // bytes of the pointed structure
    OvJSONRuleSet* ruleSet; // of the pointed structure
};

// The rules of one structure type (malloc; owned by its worker).
struct OvJSONRuleSet {
    OvStack rules;      // OvJSONRule* in the order they were added
    OvJSONRule** flat;  // copy of the rules made before the first read or write, or null
    uint64_t flatCount; // rules in flat
};

// Rule sets and tokenizer state (malloc).
struct OvJSONWorker {
    const char* position;   // next byte of the text being read
    int32_t token;          // OvJSONToken last returned
    uint64_t depth;         // current nesting level, 0 to 31
    uint32_t* states;       // OV_JSON_NESTING_STATES entries of OvJSONState
    bool prepared;          // the rule sets have their flat arrays
    OvStack ruleSets;       // OvJSONRuleSet*; the last one made is the top level
    int64_t lastInteger;    // last bool (0 or 1) or integer value
    bool integerExact;      // lastInteger holds the last number exactly
    double lastNumber;      // last number; infinite when it overflowed
    const char* lastString; // start of the last string value, in the text
    uint64_t lastStringLength;
    const char* lastKey;    // start of the current member key, in the text
    uint64_t lastKeyLength; // 0: no key
};

// Workers and rule sets.
OvJSONWorker* ovNewJSONWorker(); // release with ovDeleteJSONWorker
// Frees the worker with its rule sets and rules; what reads allocated stays with the caller.
void ovDeleteJSONWorker(OvJSONWorker* worker);
// Make the sets inner first: the set made last is the top-level one.
OvJSONRuleSet* ovNewJSONRuleSet(OvJSONWorker* worker);
// The set takes over the rule (also when memory for it runs out); the name is referred to,
// not copied. Rules added after the first read or write are not seen.
void ovAddJSONRule(OvJSONRuleSet* ruleSet, const char* name, OvJSONRule* rule);
// The first rule of the kind with the name, or null.
OvJSONRule* ovFindJSONRule(OvJSONRuleSet* ruleSet, int32_t kind, const char* name);

// Rules of plain values; offsets in bytes.
OvJSONRule* ovNewJSONBoolRule(uint64_t offset);
OvJSONRule* ovNewJSONInt8Rule(uint64_t offset);
OvJSONRule* ovNewJSONInt32Rule(uint64_t offset);
OvJSONRule* ovNewJSONInt64Rule(uint64_t offset);
OvJSONRule* ovNewJSONDoubleRule(uint64_t offset);
OvJSONRule* ovNewJSONFloatRule(uint64_t offset);
OvJSONRule* ovNewJSONStringRule(uint64_t offset);

// Arrays; each takes over its element rule, also when it cannot be made. Fixed arrays hold
// count elements at the offset; dynamic ones a pointer at the offset and a uint64 count at
// countOffset. With the pointer twins the array holds pointers, each to an element of
// elementSize bytes.
OvJSONRule* ovNewJSONFixedArrayRule(uint64_t offset, uint64_t count, uint64_t elementSize,
                                    OvJSONRule* elementRule);
OvJSONRule* ovNewJSONFixedPointerArrayRule(uint64_t offset, uint64_t count, uint64_t elementSize,
                                           OvJSONRule* elementRule);
OvJSONRule* ovNewJSONDynamicArrayRule(uint64_t offset, uint64_t countOffset, uint64_t elementSize,
                                      OvJSONRule* elementRule);
OvJSONRule* ovNewJSONDynamicPointerArrayRule(uint64_t offset, uint64_t countOffset,
                                             uint64_t elementSize, OvJSONRule* elementRule);
OvJSONRule* ovNewJSONFixedInt8ArrayRule(uint64_t offset, uint64_t count);
OvJSONRule* ovNewJSONFixedInt32ArrayRule(uint64_t offset, uint64_t count);
OvJSONRule* ovNewJSONFixedInt64ArrayRule(uint64_t offset, uint64_t count);
OvJSONRule* ovNewJSONFixedDoubleArrayRule(uint64_t offset, uint64_t count);
OvJSONRule* ovNewJSONFixedFloatArrayRule(uint64_t offset, uint64_t count);
OvJSONRule* ovNewJSONFixedStringArrayRule(uint64_t offset, uint64_t count);
OvJSONRule* ovNewJSONDynamicInt8ArrayRule(uint64_t offset, uint64_t countOffset);
OvJSONRule* ovNewJSONDynamicInt32ArrayRule(uint64_t offset, uint64_t countOffset);
OvJSONRule* ovNewJSONDynamicInt64ArrayRule(uint64_t offset, uint64_t countOffset);
OvJSONRule* ovNewJSONDynamicDoubleArrayRule(uint64_t offset, uint64_t countOffset);
OvJSONRule* ovNewJSONDynamicFloatArrayRule(uint64_t offset, uint64_t countOffset);
OvJSONRule* ovNewJSONDynamicStringArrayRule(uint64_t offset, uint64_t countOffset);

// Nested structures: embedded at the offset, or pointed to from the offset.
OvJSONRule* ovNewJSONObjectRule(OvJSONRuleSet* ruleSet, uint64_t offset);
OvJSONRule* ovNewJSONPointerObjectRule(uint64_t offset, uint64_t size, OvJSONRuleSet* ruleSet);
