/*
 * Scales a drawing rectangle to device pixels and cuts it to a read-back target; the whole-pixel
 * values are clamped to int range first, so the later sums cannot overflow 64 bits.
 */
#include "drawing/screen_pixels.h"

#include <algorithm>

int64_t screenWholePixels(double value) {
    // NaN fails every comparison, so the negated test catches it before the cast.
    if (!(value > -2147483647.0)) return value != value ? 0 : -2147483647;
    if (value > 2147483647.0) return 2147483647;
    return static_cast<int64_t>(value);
}

/*
 * The origin is scaled like the size, so that a rectangle that does not start at 0 still
 * names the same pixels as its size does.
 */
ScreenPixels screenPixelsOf(const Painter* painter, OvRect rect) {
    double scale = painterGetPixelScale(painter);
    rect.pos.x *= scale;
    rect.pos.y *= scale;
    rect.size.width *= scale;
    rect.size.height *= scale;
    ScreenPixels out;
    out.rect = rect;
    out.x = screenWholePixels(rect.pos.x);
    out.y = screenWholePixels(rect.pos.y);
    out.width = static_cast<uint64_t>(std::max<int64_t>(screenWholePixels(rect.size.width), 0));
    out.height = static_cast<uint64_t>(std::max<int64_t>(screenWholePixels(rect.size.height), 0));
    return out;
}

ScreenPixels screenReadRegion(const ScreenPixels& pixels, int64_t targetWidth,
                              int64_t targetHeight) {
    int64_t x0 = std::max<int64_t>(pixels.x, 0), y0 = std::max<int64_t>(pixels.y, 0);
    // The end is exclusive: x -5 and width 20 on a target 10 wide give x0 0, x1 10.
    int64_t x1 = std::min(pixels.x + static_cast<int64_t>(pixels.width), targetWidth);
    int64_t y1 = std::min(pixels.y + static_cast<int64_t>(pixels.height), targetHeight);
    ScreenPixels out = pixels;
    out.x = x0;
    out.y = y0;
    // With x0 12 and x1 10 the bare difference would wrap to a huge unsigned width.
    out.width = x1 > x0 ? static_cast<uint64_t>(x1 - x0) : 0;
    out.height = y1 > y0 ? static_cast<uint64_t>(y1 - y0) : 0;
    return out;
}
