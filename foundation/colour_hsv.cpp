#include "foundation/colour_hsv.h"

#include <cmath>

/*
 * Ties between equal maxima go to red, then green, then blue, which keeps the hue of a
 * grey or a two-channel maximum stable.
 */
void ovConvertRGBToHSV(float hsv[3], const OvColor* rgb) {
    double r = rgb->red, g = rgb->green, b = rgb->blue;
    double v = std::fmax(r, std::fmax(g, b));
    double delta = v - std::fmin(r, std::fmin(g, b));
    double s = v == 0 ? 0 : delta / v;
    double h = 0;
    if (std::fabs(delta) >= 1e-14) {
        if (r == v)
            h = (g - b) / delta;
        else if (g == v)
            h = (b - r) / delta + 2;
        else
            h = (r - g) / delta + 4;
        h *= 60;
        if (h < 0) h += 360;
    }
    hsv[0] = static_cast<float>(h);
    hsv[1] = static_cast<float>(s);
    hsv[2] = static_cast<float>(v);
}

/*
 * The hue picks one of six sectors of 60 degrees; within it one channel rises or falls
 * linearly between the minimum m and the value. A hue outside 0..360 wraps round.
 */
void ovConvertHSVToRGB(OvColor* rgb, const float hsv[3]) {
    double h = hsv[0], s = hsv[1], v = hsv[2];
    double sectorStart = std::floor(h / 60);
    double f = h / 60 - sectorStart;
    double sector = std::fmod(sectorStart, 6.0);
    if (sector < 0) sector += 6;
    if (!(sector >= 0 && sector < 6)) sector = 0; // NaN or infinite hue: no valid sector
    double chroma = s * v;
    double m = v - chroma;
    double rising = chroma * f + m;
    double falling = chroma * (1 - f) + m;
    double r, g, b;
    switch (static_cast<int>(sector)) {
    case 0:
        r = v, g = rising, b = m;
        break;
    case 1:
        r = falling, g = v, b = m;
        break;
    case 2:
        r = m, g = v, b = rising;
        break;
    case 3:
        r = m, g = falling, b = v;
        break;
    case 4:
        r = rising, g = m, b = v;
        break;
    default:
        r = v, g = m, b = falling;
        break;
    }
    ovFillColor(rgb, static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1);
}

void ovConvertHSVToHSL(float hsl[3], const float hsv[3]) {
    float chroma = hsv[1] * hsv[2];
    hsl[0] = hsv[0];
    hsl[1] = chroma;
    hsl[2] = hsv[2] - chroma / 2;
}

/*
 * The inverse of the above. A black (v = 0) divides by 0.00001 instead of 0, so that the
 * saturation stays finite.
 */
void ovConvertHSLToHSV(float hsv[3], const float hsl[3]) {
    float v = hsl[2] + hsl[1] / 2;
    hsv[0] = hsl[0];
    hsv[1] = hsl[1] / (v == 0 ? 0.00001f : v);
    hsv[2] = v;
}
