// What the work editing shares with its tests: the bound on a pasted text.
#pragma once
#include <cstdint>

// A cell is eight bytes, a byte of text one, and a chunk of 16 x 16 cells costs some 2 KiB
// however few of its cells a text fills: a text paste stops at the first character that
// would need a chunk beyond this many. That keeps a pasted layer near 36 MiB and leaves room
// for a text of a thousand lines of a thousand columns.
inline constexpr int64_t WORK_PASTE_TEXT_CHUNK_LIMIT = 16384;
