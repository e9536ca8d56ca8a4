// Images that the interface shows at several resolutions, in several colour skins and in
// several interaction states. A set keeps its base image and every variant asked for,
// making missing ones from the base by resampling and tinting, each with its platform image.
#pragma once
#include <cstdint>

#include "foundation/colour.h"
#include "foundation/float_image.h"
#include "foundation/list.h"
#include "foundation/runtime.h"

// Stored numbers.
enum OvSkin : uint32_t {
    OV_SKIN_AS_GIVEN = 0, // the base's own colours
    OV_SKIN_LIGHT = 1,
    OV_SKIN_DARK = 2,
    OV_SKIN_SYSTEM = 3, // the system's colours
};

// Stored numbers; disabled is served by the normal variant and never stored.
enum OvImageInteraction : uint32_t {
    OV_INTERACTION_NORMAL = 0,
    OV_INTERACTION_PRESSED = 1,
    OV_INTERACTION_HOVER = 2,
    OV_INTERACTION_DISABLED = 3,
};

// One stored variant (malloc), freed with ovFreeImageSetVariant.
struct OvImageSetVariant {
    OvFloatImage* image;  // retained; its pixel size is the variant's resolution
    void* platformImage;  // made from the image when the variant is stored (owned)
    uint32_t skin;        // OvSkin
    uint32_t interaction; // OvImageInteraction
};

// Fills a deferred set's variants, the base first; the context is the maker's to free.
struct OvImageSet;
using OvImageSetMaker = void (*)(OvImageSet* set, void* context);
using OvImageSetMakerDrop = void (*)(void* context);

// Pooled, reference-counted: ended with ovRelease, which frees every variant.
struct OvImageSet {
    OvList variants;    // OvImageSetVariant*: the base first, then in the order made or set
    uint64_t baseWidth; // size in points at which the set is shown
    uint64_t baseHeight;
    int32_t tintMode; // OvBlendMode applying a skin colour to the base; 0 keeps the colours
    // Until a deferred set is first used: what makes its variants, and its context.
    OvImageSetMaker maker;
    OvImageSetMakerDrop makerDrop;
    void* makerContext;
};

extern OvTypeInfo ovImageSetType;

// Creation; each returns a new set (ovRelease it). The base image is retained.
OvImageSet* ovNewImageSet(OvFloatImage* baseImage, uint64_t baseWidth, uint64_t baseHeight,
                          int32_t tintMode);
OvImageSet* ovNewImageSetCopy(OvImageSet* set); // same base image, size and tint mode
// A set whose variants are made by `maker` when anything first asks for one, so that a
// picture nobody shows yet costs nothing. A maker that adds no variant leaves a clear pixel
// as the base. `drop` (may be null) frees the context, made or not; a null maker gives a set
// without variants yet.
OvImageSet* ovNewDeferredImageSet(uint64_t baseWidth, uint64_t baseHeight, int32_t tintMode,
                                  OvImageSetMaker maker, OvImageSetMakerDrop drop, void* context);
// Makes a deferred set's variants now; nothing for a set that has them.
void ovCompleteImageSet(OvImageSet* set);
bool ovIsImageSetDeferred(const OvImageSet* set);
void ovDestructImageSet(void* set);

void ovGetImageSetBaseSize(const OvImageSet* set, uint64_t* width, uint64_t* height);

// The variant of that pixel size, skin and interaction, made and stored when missing; null
// for an interaction above 3. The invert flag inverts the skin colour of a newly made skin
// variant unless the current appearance is dark. The set keeps what these return.
OvImageSetVariant* ovGetImageSetVariant(OvImageSet* set, uint32_t pixelWidth, uint32_t pixelHeight,
                                        uint32_t skin, uint32_t interaction, bool invert);
OvFloatImage* ovGetImageSetImage(OvImageSet* set, uint32_t pixelWidth, uint32_t pixelHeight,
                                 uint32_t skin, uint32_t interaction, bool invert);
void* ovGetImageSetPlatformImage(OvImageSet* set, uint32_t pixelWidth, uint32_t pixelHeight,
                                 uint32_t skin, uint32_t interaction, bool invert);

// Gives a hand-made variant: replaces a stored one of the same pixel size, skin and
// interaction. The image is retained.
void ovSetImageSetVariant(OvImageSet* set, OvFloatImage* image, uint32_t skin,
                          uint32_t interaction);

// The single steps: lookup without making (null when missing), appending without lookup
// (retains the image, makes the platform image), freeing one unlinked variant.
OvImageSetVariant* ovFindImageSetVariant(OvImageSet* set, uint32_t pixelWidth, uint32_t pixelHeight,
                                         uint32_t skin, uint32_t interaction);
OvImageSetVariant* ovAddImageSetVariant(OvImageSet* set, OvFloatImage* image, uint32_t skin,
                                        uint32_t interaction);
void ovFreeImageSetVariant(OvImageSetVariant* variant);
// Moves every variant of `from` to the end of `into`, in their order; `from` is left empty.
void ovMoveImageSetVariants(OvImageSet* into, OvImageSet* from);

// The colours of a skin (0 to 3): text, accent (interaction tints) and link colour.
void ovFillSkinTextColor(OvColor* color, uint32_t skin);
void ovFillSkinAccentColor(OvColor* color, uint32_t skin);
void ovFillSkinLinkColor(OvColor* color, uint32_t skin);
