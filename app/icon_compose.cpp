// The seven composers of the interface pictures.
#include "app/icon_compose.h"

#include <initializer_list>

#include "app/app.h"
#include "document/palette.h"
#include "foundation/float_image.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_size.h"
#include "toolkit/image_set.h"
#include "toolkit/system_services.h"

namespace {

// An image and whether the composition made it (and so releases it).
struct Layer {
    OvFloatImage* image;
    bool owned;
};

// The palette entry's own alpha is dropped for the given one, so callers choose the shade by entry
// (0 or 8 here) and the strength by alpha.
OvColor grey(int32_t g, float alpha) {
    OvColor c = paletteGetRGBA(g);
    c.alpha = alpha;
    return c;
}

/*
 * The picture's alpha kept, its colour replaced.
 */
Layer tinted(const OvFloatImage* image, OvColor color) {
    // A null image stays a null layer, which is how compose learns that a layer is missing.
    if (!image) return Layer{nullptr, false};
    // The blend gives a new image, so the layer owns it and has to reach compose, which releases
    // it or returns it.
    return Layer{ovBlendFloatImageWithColor(image, &color, OV_BLEND_TINT, 1), true};
}

Layer frameIn(int32_t frame, uint32_t size, OvColor color) {
    return tinted(appGetButtonFrame(frame, size), color);
}

/*
 * The layers from the bottom up, each over the ones before; null when a layer is missing.
 * Every image the composition made is released except the result.
 */
OvFloatImage* compose(std::initializer_list<Layer> layers) {
    // Completeness is settled before any blending, so a missing frame gives null and not a partial
    // picture.
    bool complete = true;
    for (const Layer& l : layers)
        complete = complete && l.image;
    OvFloatImage* result = nullptr;
    if (complete) {
        // The list needs at least one layer: an empty one would pass the check above and still be
        // read here.
        const Layer& first = *layers.begin();
        result = first.image;
        // With layers A, B and C the result goes from A to AB to ABC. AB is released once ABC
        // exists, while A is left to the ownership loop at the end.
        for (auto l = layers.begin() + 1; l != layers.end(); ++l) {
            OvFloatImage* next =
                ovBlendFloatImageWithImage(result, l->image, OV_BLEND_OVER, 0, 0, 1);
            if (result != first.image) ovRelease(result);
            result = next;
        }
        // A single borrowed layer is copied, so the caller can release the result without touching
        // the input.
        if (result == first.image && !first.owned) result = ovNewFloatImageCopy(result);
    }
    // This also runs when a layer was missing, so the tinted images made for the others are
    // released. A single owned layer is itself the result and is skipped.
    for (const Layer& l : layers)
        if (l.owned && l.image && l.image != result) ovRelease(l.image);
    return result;
}

/*
 * A set of the base image at the size's icon edge, with its hover image when there is one.
 */
OvImageSet* makeSet(OvFloatImage* base, OvFloatImage* hover, uint32_t size) {
    // Takes over both references and drops them on every path, so callers must not use the images
    // afterwards. Without a base there is no set, even if a hover image was made.
    OvImageSet* set = nullptr;
    if (base) {
        auto edge = static_cast<uint64_t>(interfaceIconSize(size));
        set = ovNewImageSet(base, edge, edge, 0);
        if (hover) ovSetImageSetVariant(set, hover, OV_SKIN_SYSTEM, OV_INTERACTION_HOVER);
    }
    if (base) ovRelease(base);
    if (hover) ovRelease(hover);
    return set;
}

/*
 * A symbol's picture over the button body of the given strength, under the selection frame
 * when `selected`; `face` is the body's strength at rest, `hoverFace` under the pointer.
 */
OvFloatImage* symbolButtonFace(OvFloatImage* symbolImage, uint32_t size, int32_t g, float face,
                               bool selected) {
    // Borrowed, because the same symbol goes into the base and the hover picture and stays the
    // caller's.
    Layer image{symbolImage, false};
    if (!selected) return compose({frameIn(APP_FRAME_BODY, size, grey(g, face)), image});
    return compose({frameIn(APP_FRAME_BODY, size, grey(g, face)), image,
                    frameIn(APP_FRAME_SELECTED, size, grey(g, 1))});
}

OvImageSet* symbolButtonSet(OvFloatImage* symbolImage, uint32_t size, bool dark, float face,
                            float hoverFace, bool selected) {
    // The body and the selection frame share this palette entry; base and hover differ only in the
    // body's alpha.
    int32_t g = dark ? 8 : 0;
    OvFloatImage* base = symbolButtonFace(symbolImage, size, g, face, selected);
    OvFloatImage* hover = symbolButtonFace(symbolImage, size, g, hoverFace, selected);
    return makeSet(base, hover, size);
}

} // namespace

// The system is asked only for setting 2; a value other than 1 and 2 draws light. The answer is
// baked into the composed pictures, so a change of appearance needs new sets.
bool iconDrawsDark() {
    uint32_t appearance = prefsGetToolsAppearance();
    return appearance == 1 || (appearance == 2 && ovGetSkinForCurrentAppearance() == OV_SKIN_DARK);
}

OvColor iconForegroundColor() {
    OvColor color;
    ovFillSkinTextColor(&color, iconDrawsDark() ? OV_SKIN_DARK : OV_SKIN_LIGHT);
    color.alpha = 1;
    return color;
}

OvImageSet* iconComposePlain(OvFloatImage* picture, uint32_t size) {
    if (!picture) return nullptr;
    return makeSet(compose({tinted(picture, iconForegroundColor())}), nullptr, size);
}

OvImageSet* iconComposeTinted(OvFloatImage* picture, uint32_t size) {
    if (!picture) return nullptr;
    OvColor fg = iconForegroundColor();
    bool dark = iconDrawsDark();
    // The picture is tinted anew for each composition, since each compose call disposes of its own
    // owned layers.
    OvFloatImage* base = compose({tinted(picture, fg)});
    OvFloatImage* hover =
        compose({frameIn(APP_FRAME_BODY, size, grey(dark ? 8 : 0, 0.15f)), tinted(picture, fg)});
    return makeSet(base, hover, size);
}

OvImageSet* iconComposeHighlighted(OvFloatImage* picture, uint32_t size) {
    if (!picture) return nullptr;
    OvColor fg = iconForegroundColor();
    OvColor ring = fg;
    ring.alpha = 0.25f;
    bool dark = iconDrawsDark();
    // At rest the body takes the palette entry opposite to the one used under the pointer: dark
    // goes from entry 0 at full alpha to entry 8 at 0.1.
    OvColor body = dark ? grey(0, 1.0f) : grey(8, 0.65f);
    OvFloatImage* base = compose({frameIn(APP_FRAME_BODY, size, body),
                                  frameIn(APP_FRAME_OUTLINE, size, ring), tinted(picture, fg)});
    OvFloatImage* hover = compose({frameIn(APP_FRAME_BODY, size, grey(dark ? 8 : 0, 0.1f)),
                                   frameIn(APP_FRAME_OUTLINE, size, ring), tinted(picture, fg)});
    return makeSet(base, hover, size);
}

OvImageSet* iconComposeSymbolButton(OvFloatImage* symbolImage, uint32_t size) {
    if (!symbolImage) return nullptr;
    bool dark = iconDrawsDark();
    // The symbol is not tinted and keeps its own colours. Hovering adds 0.2 to the body's alpha in
    // both appearances.
    return symbolButtonSet(symbolImage, size, dark, dark ? 0.75f : 0.2f, dark ? 0.95f : 0.4f,
                           false);
}

OvImageSet* iconComposeSymbolButtonSelected(OvFloatImage* symbolImage, uint32_t size) {
    if (!symbolImage) return nullptr;
    bool dark = iconDrawsDark();
    return symbolButtonSet(symbolImage, size, dark, dark ? 0.45f : 0.2f, dark ? 0.65f : 0.4f, true);
}

OvImageSet* iconComposeSwatch(int32_t colorId, uint32_t size) {
    OvColor color = paletteGetRGBA(colorId);
    int32_t ring = iconDrawsDark() ? 8 : 0;
    OvFloatImage* base = compose({frameIn(APP_FRAME_BODY, size, color)});
    OvFloatImage* hover = compose(
        {frameIn(APP_FRAME_BODY, size, color), frameIn(APP_FRAME_SELECTED, size, grey(ring, 1))});
    return makeSet(base, hover, size);
}

OvImageSet* iconComposeSwatchSelected(int32_t colorId, uint32_t size) {
    OvColor color = paletteGetRGBA(colorId);
    bool dark = iconDrawsDark();
    OvColor ring = grey(dark ? 8 : 0, 1);
    // The inner frame takes the opposite entry to the ring, so the two stay distinct on a swatch
    // of either shade.
    OvColor inner = grey(dark ? 0 : 8, 1);
    OvFloatImage* base =
        compose({frameIn(APP_FRAME_BODY, size, color), frameIn(APP_FRAME_INNER, size, inner),
                 frameIn(APP_FRAME_SELECTED, size, ring)});
    // The same three layers as the base with the upper two exchanged, so the inner frame lies over
    // the ring where they overlap.
    OvFloatImage* hover =
        compose({frameIn(APP_FRAME_BODY, size, color), frameIn(APP_FRAME_SELECTED, size, ring),
                 frameIn(APP_FRAME_INNER, size, inner)});
    return makeSet(base, hover, size);
}
