// A symbol drawn into an image, for the palette's symbol buttons and the interface pictures.
// The image is rendered through the run's shared off-screen painter at an oversampling
// factor and halved down to its size; what that painter is, and the picture of an empty
// symbol, belong to the application, which installs them as hooks. Until it does (model
// tests), there is no painter and nothing is rendered.
#pragma once
#include <cstdint>
#include <type_traits>

#include "foundation/rect.h"

struct OvFloatImage;
struct Painter;
struct Symbol;

// What the renderer asks of the application. A null slot takes the default: no painter,
// oversampling 1, no empty-symbol picture.
struct SymbolImageHooks {
    // The shared off-screen painter of the run's engine; null when that engine's device
    // cannot exist here (then nothing is drawn).
    Painter* (*sharedPainter)();
    // The factor at which images are rendered before being halved down (a power of two).
    int32_t (*oversampling)();
    // The picture of a symbol without primitives at an interface size (not retained).
    OvFloatImage* (*emptySymbolImage)(uint32_t sizeIndex);
    // The painters a run of images may be drawn with at once, each holding one drawn and
    // not yet read back: the count written (at most `capacity`), the shared painter first.
    // Null: the shared painter alone, one image at a time.
    int32_t (*batchPainters)(Painter** painters, int32_t capacity);
};

// Installs the application's table (null: the defaults again); it must outlive its use.
void symbolImageInstallHooks(const SymbolImageHooks* hooks);

// The symbol at the interface size (0 small, 1 medium, 2 large, its icon edge in points)
// with the zoom in pixels per point over the visible rectangle in symbol units; a new image
// (ovRelease), or null when there is no painter to render with.
OvFloatImage* symbolRenderImage(const Symbol* symbol, uint32_t sizeIndex, double zoom,
                                OvRect visible);
// Whether there is a painter to render with now.
bool symbolImagesRenderable();
// The same at an explicit oversampling factor (1, 2, 4, ...).
OvFloatImage* symbolRenderImageInto(const Symbol* symbol, int32_t oversampling, uint32_t sizeIndex,
                                    double zoom, OvRect visible);
// The same through a given painter (a screen painter of either engine).
OvFloatImage* symbolRenderImageWith(Painter* painter, const Symbol* symbol, int32_t oversampling,
                                    uint32_t sizeIndex, double zoom, OvRect visible);

// One image of a run rendered by symbolRenderImages: symbolRenderImage's arguments.
struct SymbolImageRequest {
    const Symbol* symbol;
    uint32_t sizeIndex;
    double zoom;
    OvRect visible;
};
// Takes over the image of request `index` (null when none could be rendered).
using SymbolImageReady = void (*)(void* arg, int32_t index, OvFloatImage* image);
// Each request's image, the same pixels symbolRenderImage gives, handed to `ready` in the
// requests' order; drawn a few at a time on the batch painters, so that the device draws
// while the images before are read back and used.
void symbolRenderImages(const SymbolImageRequest* requests, int32_t count, SymbolImageReady ready,
                        void* arg);
// The same with a callable taking (index, image).
template <typename Ready>
void symbolRenderImagesEach(const SymbolImageRequest* requests, int32_t count, Ready&& each) {
    using Callable = std::remove_reference_t<Ready>;
    symbolRenderImages(
        requests, count,
        [](void* arg, int32_t index, OvFloatImage* image) {
            (*static_cast<Callable*>(arg))(index, image);
        },
        &each);
}
