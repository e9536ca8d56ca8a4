// TEMPORARY until the platform layer owns the mouse pointer: there is no pointer to hide.
// Remove this file when the platform layer defines ovHideMouseUntilMovement.
#include "toolkit/mouse_hiding.h"

void ovHideMouseUntilMovement(bool) {}
