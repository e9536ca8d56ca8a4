// Hiding the mouse pointer while the user types on the canvas (toolkit/qt/).
#pragma once

// true: the pointer is hidden until the mouse moves; false: it shows again at once.
void ovHideMouseUntilMovement(bool hide);
