// The tip line of the palette: a short title with an optional value, shown at once and
// hidden a moment after the last hide request (the timed form asks for that itself).
#pragma once

void paletteWindowShowTip(const char* title, const char* value);      // value may be null
void paletteWindowShowTipTimed(const char* title, const char* value); // value may be null
void paletteWindowHideTip();
