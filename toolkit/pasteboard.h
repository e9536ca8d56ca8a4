// The general pasteboard as the editor's copy and paste see it: document fragments travel as
// the bytes of a buffer under the private type "ovlib.ovbuffer.snipplet", and plain text from
// other programs is read when no fragment is there. Implemented by the platform layer
// (toolkit/qt/).
#pragma once
#include <cstdint>

#include "foundation/buffer.h"
#include "foundation/string.h"

// The private pasteboard type; its content is a fragment's bytes exactly.
inline constexpr const char OV_PASTEBOARD_SNIPPLET_TYPE[] = "ovlib.ovbuffer.snipplet";

// Bounds on what a paste takes from outside: a fragment is refused above 256 MiB (far beyond
// the chunk text of any selection, yet its private copy stays affordable), plain text above
// 64 MiB of UTF-8 (it becomes typed characters, one cell each; the platform's UTF-16 form and
// the conversion cost a few times that).
inline constexpr int64_t OV_PASTEBOARD_FRAGMENT_LIMIT = int64_t{256} << 20;
inline constexpr int64_t OV_PASTEBOARD_TEXT_LIMIT = int64_t{64} << 20;

// Writing: clear, put the fragment, finish.
void ovClearPasteboard();
// Puts a private copy of the buffer's whole range, so later changes of the buffer do not
// reach the pasteboard; adds to what this program wrote since the last clear.
void ovPutPasteboardBuffer(OvBuffer* buffer);
void ovFinishPasteboardWrite(); // ends a write; nothing to do on this platform
// Clears the pasteboard and puts the string's text (up to a NUL byte) as plain text.
void ovPutPasteboardString(const OvString* string);

// Reading.
// A new buffer (ovRelease it) with the bytes of the fragment on the pasteboard; null when
// there is none or it is above OV_PASTEBOARD_FRAGMENT_LIMIT.
OvBuffer* ovNewBufferFromPasteboard();
// A new string (ovDelete it) with the pasteboard's plain text in UTF-8, up to its first NUL;
// empty when there is none or it is above OV_PASTEBOARD_TEXT_LIMIT.
OvString* ovNewStringFromPasteboard();
