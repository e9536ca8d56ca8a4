#include "foundation/colour_pixels.h"

namespace {

// One byte's share of full scale. Slightly above 1/255 on purpose: a byte read with it
// and written back through the truncating scale below comes out as the same byte.
constexpr float byteScale = 0.003921569f;

inline float fromByte(uint8_t b) {
    return b * byteScale;
}

/*
 * NaN goes to 0 with the negatives: converting it to an integer is undefined.
 */
inline uint8_t toByte(float v) {
    if (!(v > 0)) return 0;
    if (v > 1) return 255;
    return static_cast<uint8_t>(v * 255.0f);
}

/*
 * The per-pixel loop, instantiated once per layout so that the layout is decided once
 * for the whole run of pixels.
 */
template <int32_t Layout> void writePixels(uint8_t* out, const OvColor* c, uint64_t count) {
    for (uint64_t i = 0; i < count; i++, c++) {
        if constexpr (Layout == OV_PIXEL_RGBA) {
            out[0] = toByte(c->red);
            out[1] = toByte(c->green);
            out[2] = toByte(c->blue);
            out[3] = toByte(c->alpha);
            out += 4;
        } else if constexpr (Layout == OV_PIXEL_RGBA_PREMULTIPLIED) {
            out[0] = toByte(c->red * c->alpha);
            out[1] = toByte(c->green * c->alpha);
            out[2] = toByte(c->blue * c->alpha);
            out[3] = toByte(c->alpha);
            out += 4;
        } else if constexpr (Layout == OV_PIXEL_RGB) {
            out[0] = toByte(c->red);
            out[1] = toByte(c->green);
            out[2] = toByte(c->blue);
            out += 3;
        } else if constexpr (Layout == OV_PIXEL_BGR0) {
            out[0] = toByte(c->blue);
            out[1] = toByte(c->green);
            out[2] = toByte(c->red);
            out[3] = 0;
            out += 4;
        } else {
            out[0] = toByte(c->blue);
            out[1] = toByte(c->green);
            out[2] = toByte(c->red);
            out[3] = toByte(c->alpha);
            out += 4;
        }
    }
}

} // namespace

/*
 * A zero alpha byte makes the whole colour zero in every layout that has an alpha byte,
 * before anything else is read: premultiplied bytes cannot be divided by it, and the
 * straight layouts treat a transparent pixel the same way.
 */
void ovFillColorWithUInt8(OvColor* color, const uint8_t* b, int32_t layout) {
    if (layout < 0 || layout > OV_PIXEL_BGRA) return;
    if (layout != OV_PIXEL_RGB && layout != OV_PIXEL_BGR0 && b[3] == 0) {
        ovFillColorWithTransparent(color);
        return;
    }
    switch (layout) {
    case OV_PIXEL_RGBA:
        ovFillColor(color, fromByte(b[0]), fromByte(b[1]), fromByte(b[2]), fromByte(b[3]));
        break;
    case OV_PIXEL_RGBA_PREMULTIPLIED: {
        float a = b[3];
        ovFillColor(color, b[0] / a, b[1] / a, b[2] / a, fromByte(b[3]));
        break;
    }
    case OV_PIXEL_RGB:
        ovFillColor(color, fromByte(b[0]), fromByte(b[1]), fromByte(b[2]), 1);
        break;
    case OV_PIXEL_BGR0:
        ovFillColor(color, fromByte(b[2]), fromByte(b[1]), fromByte(b[0]), 1);
        break;
    default:
        ovFillColor(color, fromByte(b[2]), fromByte(b[1]), fromByte(b[0]), fromByte(b[3]));
        break;
    }
}

void ovFillUInt8ArrayWithColors(uint8_t* bytes, const OvColor* colors, int32_t layout,
                                uint64_t count) {
    switch (layout) {
    case OV_PIXEL_RGBA:
        writePixels<OV_PIXEL_RGBA>(bytes, colors, count);
        break;
    case OV_PIXEL_RGBA_PREMULTIPLIED:
        writePixels<OV_PIXEL_RGBA_PREMULTIPLIED>(bytes, colors, count);
        break;
    case OV_PIXEL_RGB:
        writePixels<OV_PIXEL_RGB>(bytes, colors, count);
        break;
    case OV_PIXEL_BGR0:
        writePixels<OV_PIXEL_BGR0>(bytes, colors, count);
        break;
    case OV_PIXEL_BGRA:
        writePixels<OV_PIXEL_BGRA>(bytes, colors, count);
        break;
    default:
        break;
    }
}
