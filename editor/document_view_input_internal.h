// What the pointer and the tool halves of the canvas controller share: the modifier keys,
// whether the view may edit, the cell size and the status line's texts.
#pragma once
#include <cstdint>

#include "foundation/rect.h"

struct DocumentView;

// The modifier masks of the current key stroke (toolkit/key_stroke.h).
inline constexpr uint32_t CANVAS_SHIFT = 0x03;
inline constexpr uint32_t CANVAS_CONTROL = 0x0C;
inline constexpr uint32_t CANVAS_OPTION = 0x30;
inline constexpr uint32_t CANVAS_COMMAND = 0xC0;

// The modifier is held in the last key stroke (none before the first key event).
bool canvasModifierHeld(uint32_t mask);
// The status in force allows canvas editing (state 3 or 4).
bool canvasEditingAllowed(const DocumentView* view);
// The size of a cell in points at zoom 1, from the document's grid settings.
OvSize canvasCellSize(const DocumentView* view);
// The status line's title and value, in temporary memory; either may be null.
void canvasStatusTexts(const DocumentView* view, const char** title, const char** value);
