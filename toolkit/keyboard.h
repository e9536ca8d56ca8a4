// Keys as the toolkit sees them: the shortcut interceptor that looks at every key event
// before any widget, the key stroke of an event, and the character a key stroke types in the
// current keyboard layout. Key codes are the toolkit's position codes (36 Return, 48 Tab,
// 53 Escape, 76 keypad Enter, ...), whatever the layout. Implemented in toolkit/qt/.
#pragma once

#include "foundation/string.h"
#include "toolkit/key_stroke.h"

// A key code no key has: keys the toolkit does not know.
inline constexpr uint64_t OV_KEY_CODE_NONE = 0xFFFF;

// Runs the shortcut of the focused element or of an ancestor for a key press or a modifier
// change (the platform's key event), after storing the event's key stroke as the current one.
// True when a shortcut took the event, which then goes no further.
bool ovInterceptKeyboardShortcut(void* event);
// Stores the event's key stroke (and text) as the application's current one.
void ovCaptureKeyStroke(void* event);

// A new string with the character (its first whole code point) that the stroke's key types
// in the current layout; only shift changes the level. Empty when the key types none.
OvString* ovNewKeyStrokeString(const OvKeyStroke* stroke);

// The modifiers held on the keyboard right now, asked of the window system (OvKeyModifier
// pairs); 0 without an application object.
uint32_t ovGetHeldModifiers();
