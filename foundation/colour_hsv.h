// Hue-based forms of a colour for colour pickers: HSV, and this library's HSL, whose
// second component is the chroma (not the usual HSL saturation). Both are three floats:
// hue in degrees (0 up to 360), then the two components.
#pragma once

#include "foundation/colour.h"

// hsv = {hue, saturation, value}; alpha is not read.
void ovConvertRGBToHSV(float hsv[3], const OvColor* rgb);
// Alpha becomes 1.
void ovConvertHSVToRGB(OvColor* rgb, const float hsv[3]);
// hsl = {hue, chroma = s v, lightness = v - chroma / 2}.
void ovConvertHSVToHSL(float hsl[3], const float hsv[3]);
void ovConvertHSLToHSV(float hsv[3], const float hsl[3]);
