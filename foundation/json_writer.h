// Writes plain structures as JSON text by the rules of a JSON worker, in rule order.
#pragma once

#include "foundation/buffer.h"
#include "foundation/json_rules.h"

// A new buffer (release it) with the members of the top-level rule set, without braces
// around the top level: each member followed by "," and a separator, the last by the
// separator alone. The separator is a newline in multiline mode (with two spaces of indent
// per level), else a space. Numbers use the C locale; doubles and floats are written in
// their shortest form that reads back to the same value, and as null when not finite.
// Strings are written between quotes as they stand, without escaping.
OvBuffer* ovWriteJSONFromStruct(OvJSONWorker* worker, const void* structure, bool multiline);
