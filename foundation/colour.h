// The float colour that palettes, output devices, interface elements and float images
// pass around: straight (not premultiplied) red, green, blue and alpha, nominally 0 to 1.
#pragma once

struct OvColor {
    float red;   // 0..1
    float green; // 0..1
    float blue;  // 0..1
    float alpha; // 0 transparent .. 1 opaque; the other components are not multiplied by it
};

// Filling and copying; the colour to fill comes first.
void ovFillColor(OvColor* color, float red, float green, float blue, float alpha);
void ovFillColorWithCopy(OvColor* destination, const OvColor* source); // one 16-byte move
void ovCopyColor(OvColor* destination, const OvColor* source);         // component-wise
void ovFillColorWithTransparent(OvColor* color);                       // all four 0
float ovGetColorAlpha(const OvColor* color);

// Red, green and blue become one minus their value; alpha is kept.
void ovInvertColor(OvColor* color);
