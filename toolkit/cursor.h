// The mouse pointer: cursors made from image sets with a hot spot, showing and hiding, and
// moving the pointer onto an element. Hiding while typing is toolkit/mouse_hiding.h.
// Implemented in toolkit/qt/.
#pragma once

#include "toolkit/image_set.h"
#include "toolkit/ui_element.h"

// A new cursor (ovReleaseNativeObject it) of the set's normal variant at the screen's scale,
// with the hot spot at (x, y - 1) of the set's base size, y down.
void* ovNewCursor(OvImageSet* set, double hotSpotX, double hotSpotY);
// Makes the cursor the program's; null gives the arrow back.
void ovSetCursor(void* cursor);
// Show or hide the pointer when the application's cursor-visible flag says otherwise.
void ovShowMouse();
void ovHideMouse();
// Moves the pointer to the centre of the element's absolute rectangle.
void ovWarpMouseToElementCenter(Ov_UIElement* element);
