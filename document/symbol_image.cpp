// Symbols rendered into float images through a screen painter.
#include "document/symbol_image.h"

#include <cmath>
#include <cstdlib>

#include "document/symbol.h"
#include "drawing/painter.h"
#include "foundation/colour_pixels.h"
#include "foundation/float_image.h"
#include "prefs_texts/interface_size.h"

namespace {

Painter* noPainter() {
    return nullptr;
}
int32_t noOversampling() {
    return 1;
}
OvFloatImage* noEmptyImage(uint32_t) {
    return nullptr;
}

const SymbolImageHooks defaults = {
    .sharedPainter = noPainter,
    .oversampling = noOversampling,
    .emptySymbolImage = noEmptyImage,
};

const SymbolImageHooks* installed = &defaults;

template <auto Slot> auto hook() {
    auto entry = installed->*Slot;
    return entry ? entry : defaults.*Slot;
}

} // namespace

void symbolImageInstallHooks(const SymbolImageHooks* hooks) {
    installed = hooks ? hooks : &defaults;
}

OvFloatImage* symbolRenderImage(const Symbol* symbol, uint32_t sizeIndex, double zoom,
                                OvRect visible) {
    return symbolRenderImageInto(symbol, hook<&SymbolImageHooks::oversampling>()(), sizeIndex,
                                 zoom, visible);
}

OvFloatImage* symbolRenderImageInto(const Symbol* symbol, int32_t oversampling,
                                    uint32_t sizeIndex, double zoom, OvRect visible) {
    return symbolRenderImageWith(hook<&SymbolImageHooks::sharedPainter>()(), symbol,
                                 oversampling, sizeIndex, zoom, visible);
}

/*
 * An empty symbol shows the application's crossed circle instead of a blank button, so
 * that an unused slot can be told from a transparent drawing. The image is rendered n times
 * larger and halved n times down: the screen engines' own edge smoothing differs, the box
 * filter of the halving does not. The read-back bytes are taken as they come (RGBA, bottom
 * row first), which is also the float image's row order.
 */
OvFloatImage* symbolRenderImageWith(Painter* painter, const Symbol* symbol, int32_t oversampling,
                                    uint32_t sizeIndex, double zoom, OvRect visible) {
    int64_t edge = interfaceIconSize(sizeIndex);
    if (symbolIsEmpty(symbol)) {
        OvFloatImage* empty = hook<&SymbolImageHooks::emptySymbolImage>()(sizeIndex);
        return empty ? ovNewFloatImageCopy(empty) : nullptr;
    }
    if (!painter) return nullptr;
    int32_t n = oversampling < 1 ? 1 : oversampling;
    double side = n * std::floor(zoom * static_cast<double>(edge));
    if (!(side >= 1)) return nullptr;

    painterBeginDrawing(painter, OvRect{{0, 0}, {side, side}});
    painterSetScale(painter, zoom);
    const OvColor clear{0, 0, 0, 0};
    painterBeginPage(painter, &clear, visible);
    symbolDraw(symbol, painter, false);
    painterEndPage(painter);
    PixelReadback pixels{};
    painterReadPixels(painter, &pixels);
    painterEndDrawing(painter);

    auto width = static_cast<uint32_t>(side);
    OvFloatImage* image = nullptr;
    if (pixels.pixels && pixels.width == width && pixels.height == width) {
        image = ovNewFloatImage(width, width, nullptr);
        ovFillFloatImageWithUInt8(image, pixels.pixels, false, OV_PIXEL_RGBA);
    }
    std::free(pixels.pixels);
    while (image && n > 1) {
        OvFloatImage* half = ovNewFloatImageHalfSize(image);
        ovRelease(image);
        image = half;
        n /= 2;
    }
    return image;
}
