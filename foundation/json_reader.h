// Reads JSON text straight into structures by the rules of a JSON worker, with a small
// tokenizer that keeps one nesting state per level. Nothing is reported: members without a
// rule, values that do not fit their field and malformed pieces are passed over.
#pragma once
#include <cstdint>

#include "foundation/json_rules.h"

// Reads the NUL-terminated text into the structure with the top-level rule set (the length
// is not used: reading stops at the NUL). The top level is read like the members of an
// object without keys, so a nameless rule receives a top-level value. Strings, arrays and
// structures that the read allocates with malloc belong to the caller; a field that receives
// one is overwritten, not freed. In a fixed array every value, null included, takes the
// next position. Without a rule set the text is only scanned.
void ovReadJSONIntoStruct(OvJSONWorker* worker, void* structure, const char* text, uint64_t length);

// The next token (OvJSONToken) at the worker's position; keys of objects are taken into
// lastKey on the way. An array or object opened beyond the last nesting state stops the
// text there: the token is the end of the text, and so is every later one.
int32_t ovNextJSONToken(OvJSONWorker* worker);
