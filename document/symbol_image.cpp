// Symbols rendered into float images through a screen painter.
#include "document/symbol_image.h"

#include <algorithm>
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

bool symbolImagesRenderable() {
    return hook<&SymbolImageHooks::sharedPainter>()() != nullptr;
}

OvFloatImage* symbolRenderImage(const Symbol* symbol, uint32_t sizeIndex, double zoom,
                                OvRect visible) {
    return symbolRenderImageInto(symbol, hook<&SymbolImageHooks::oversampling>()(), sizeIndex, zoom,
                                 visible);
}

OvFloatImage* symbolRenderImageInto(const Symbol* symbol, int32_t oversampling, uint32_t sizeIndex,
                                    double zoom, OvRect visible) {
    return symbolRenderImageWith(hook<&SymbolImageHooks::sharedPainter>()(), symbol, oversampling,
                                 sizeIndex, zoom, visible);
}

namespace {

// How an image of a request comes about: copied from the empty-symbol picture, drawn (and
// to be read back), or not at all.
struct PendingImage {
    OvFloatImage* ready;
    int32_t oversampling; // of a drawn image; 0 when nothing was drawn
    uint32_t side;
};

/*
 * An empty symbol shows the application's crossed circle instead of a blank button, so
 * that an unused slot can be told from a transparent drawing. The image is rendered n times
 * larger and halved n times down: the screen engines' own edge smoothing differs, the box
 * filter of the halving does not.
 */
PendingImage beginImage(Painter* painter, const Symbol* symbol, int32_t oversampling,
                        uint32_t sizeIndex, double zoom, OvRect visible) {
    int64_t edge = interfaceIconSize(sizeIndex);
    if (symbolIsEmpty(symbol)) {
        OvFloatImage* empty = hook<&SymbolImageHooks::emptySymbolImage>()(sizeIndex);
        return {empty ? ovNewFloatImageCopy(empty) : nullptr, 0, 0};
    }
    if (!painter) return {nullptr, 0, 0};
    int32_t n = oversampling < 1 ? 1 : oversampling;
    double side = n * std::floor(zoom * static_cast<double>(edge));
    if (!(side >= 1)) return {nullptr, 0, 0};

    painterBeginDrawing(painter, OvRect{{0, 0}, {side, side}});
    painterSetScale(painter, zoom);
    const OvColor clear{0, 0, 0, 0};
    painterBeginPage(painter, &clear, visible);
    symbolDraw(symbol, painter, false);
    painterEndPage(painter);
    return {nullptr, n, static_cast<uint32_t>(side)};
}

/*
 * The read-back bytes are taken as they come (RGBA, bottom row first), which is also the
 * float image's row order.
 */
OvFloatImage* finishImage(Painter* painter, const PendingImage& pending) {
    if (pending.oversampling == 0) return pending.ready;
    PixelReadback pixels{};
    painterReadPixels(painter, &pixels);
    painterEndDrawing(painter);

    uint32_t width = pending.side;
    OvFloatImage* image = nullptr;
    if (pixels.pixels && pixels.width == width && pixels.height == width) {
        image = ovNewFloatImage(width, width, nullptr);
        ovFillFloatImageWithUInt8(image, pixels.pixels, false, OV_PIXEL_RGBA);
    }
    std::free(pixels.pixels);
    for (int32_t n = pending.oversampling; image && n > 1; n /= 2) {
        OvFloatImage* half = ovNewFloatImageHalfSize(image);
        ovRelease(image);
        image = half;
    }
    return image;
}

constexpr int32_t kMostBatchPainters = 16;

} // namespace

OvFloatImage* symbolRenderImageWith(Painter* painter, const Symbol* symbol, int32_t oversampling,
                                    uint32_t sizeIndex, double zoom, OvRect visible) {
    return finishImage(painter,
                       beginImage(painter, symbol, oversampling, sizeIndex, zoom, visible));
}

/*
 * Each painter draws one image of a run before the first is read back, and a painter is
 * only drawn on again after its image was read, so every image is drawn exactly as alone.
 * The images of one run are handed over while the device draws the next, so that the
 * caller's own work on them overlaps the device's.
 */
void symbolRenderImages(const SymbolImageRequest* requests, int32_t count, SymbolImageReady ready,
                        void* arg) {
    Painter* painters[kMostBatchPainters] = {hook<&SymbolImageHooks::sharedPainter>()()};
    int32_t painterCount = 1;
    if (installed->batchPainters && painters[0])
        painterCount = installed->batchPainters(painters, kMostBatchPainters);
    if (painterCount < 1) {
        painters[0] = nullptr;
        painterCount = 1;
    }
    int32_t oversampling = hook<&SymbolImageHooks::oversampling>()();
    // The empty-symbol picture may itself be drawn when first asked for: it is asked for
    // here, before any painter holds an image of the run.
    for (int32_t i = 0; i < count; i++)
        if (symbolIsEmpty(requests[i].symbol))
            hook<&SymbolImageHooks::emptySymbolImage>()(requests[i].sizeIndex);
    PendingImage pending[kMostBatchPainters];
    OvFloatImage* done[kMostBatchPainters] = {};
    int32_t doneFirst = 0, doneCount = 0;
    for (int32_t first = 0; first < count; first += painterCount) {
        int32_t run = std::min(painterCount, count - first);
        for (int32_t i = 0; i < run; i++) {
            const SymbolImageRequest& r = requests[first + i];
            pending[i] =
                beginImage(painters[i], r.symbol, oversampling, r.sizeIndex, r.zoom, r.visible);
        }
        for (int32_t i = 0; i < doneCount; i++)
            ready(arg, doneFirst + i, done[i]);
        for (int32_t i = 0; i < run; i++)
            done[i] = finishImage(painters[i], pending[i]);
        doneFirst = first;
        doneCount = run;
    }
    for (int32_t i = 0; i < doneCount; i++)
        ready(arg, doneFirst + i, done[i]);
}
