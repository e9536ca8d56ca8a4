// TEMPORARY until the palette window exists: there is no tip line, so a tip shows nothing.
// Remove this file when the palette window defines the tip functions.
#include "app/palette_tips.h"

void paletteWindowShowTip(const char*, const char*) {}
void paletteWindowShowTipTimed(const char*, const char*) {}
void paletteWindowHideTip() {}
