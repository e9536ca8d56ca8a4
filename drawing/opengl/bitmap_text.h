// ASCII text written into an OpenGL view with a built-in 5 x 9 pixel font, without the
// platform's font machinery: the font is one texture, and a string is drawn at a projected
// 3-D point with a whole-number scale in the current colour. All three calls work on the
// current OpenGL context (compatibility profile) and do nothing without one.
#pragma once
#include <cstdint>

// The font texture (80 x 54 RGBA texels, nearest filtering); 0 without a context.
uint32_t ovNewASCIIFontTexture();
void ovDeleteASCIIFontTexture(uint32_t texture);
// Draws the NUL-terminated text with its first character's lower left corner at the window
// position of (x, y, z) under the current matrices and viewport; a newline starts a line
// 10 x scale pixels lower at the same x; other control characters and bytes from 128 on
// take no room. Nothing is drawn when the point projects to infinity (w below 1e-14).
void ovDrawASCIIText(uint32_t texture, const char* text, double x, double y, double z,
                     int32_t scale);
