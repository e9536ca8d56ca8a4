/*
 * Keeps the variants of one picture, each for a pixel size, skin and interaction, and makes
 * missing ones on demand. A request first runs the maker of a deferred set, then searches the
 * list, and only then derives the variant: another size from the same look at the base size, a
 * pressed or hover look from the normal one, a skin's normal look from the base. What is made is
 * stored, so the next such request finds it. The first list entry is the base all this starts
 * from, so its place must be kept.
 */
#include "toolkit/image_set.h"

#include <cstdlib>

#include "foundation/assert.h"
#include "foundation/colour_pixels.h"
#include "foundation/runtime.h"
#include "toolkit/system_services.h"

OvTypeInfo ovImageSetType = OV_TYPE_INFO(OvImageSet, ovDestructImageSet, 1);

namespace {

// The base is simply the variant that stands first. Completion has to come before the look at the
// list, which is empty while a set is still deferred.
OvImageSetVariant* baseVariant(OvImageSet* set) {
    ovCompleteImageSet(set);
    return static_cast<OvImageSetVariant*>(ovGetListFirst(&set->variants));
}

bool isVariant(const OvImageSetVariant* v, uint32_t pixelWidth, uint32_t pixelHeight, uint32_t skin,
               uint32_t interaction) {
    return v->image->width == pixelWidth && v->image->height == pixelHeight && v->skin == skin &&
           v->interaction == interaction;
}

OvImageSetVariant* newVariant(OvFloatImage* image, uint32_t skin, uint32_t interaction) {
    auto* variant = static_cast<OvImageSetVariant*>(ovMallocOrFail(sizeof(OvImageSetVariant)));
    // The variant takes its own reference, so the caller keeps its one and must still release an
    // image it made.
    variant->image = static_cast<OvFloatImage*>(ovRetain(image));
    variant->platformImage = ovNewPlatformImageWithFloatImage(image);
    variant->skin = skin;
    variant->interaction = interaction;
    return variant;
}

/*
 * Stores a variant made here and gives up the maker's reference to its image.
 */
OvImageSetVariant* storeMade(OvImageSet* set, OvFloatImage* made, uint32_t skin,
                             uint32_t interaction) {
    OvImageSetVariant* variant = ovAddImageSetVariant(set, made, skin, interaction);
    ovRelease(made);
    return variant;
}

void fillBytes(OvColor* color, uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t bytes[4] = {r, g, b, 255};
    ovFillColorWithUInt8(color, bytes, OV_PIXEL_RGBA);
}

} // namespace

OvImageSet* ovNewImageSet(OvFloatImage* baseImage, uint64_t baseWidth, uint64_t baseHeight,
                          int32_t tintMode) {
    // With a null maker the set counts as made already, so adding the base below starts nothing.
    // Being the first variant added is what makes it the base.
    OvImageSet* set =
        ovNewDeferredImageSet(baseWidth, baseHeight, tintMode, nullptr, nullptr, nullptr);
    ovAddImageSetVariant(set, baseImage, OV_SKIN_AS_GIVEN, OV_INTERACTION_NORMAL);
    return set;
}

OvImageSet* ovNewImageSetCopy(OvImageSet* set) {
    // Only the base goes into the copy, and its image is shared by reference; the copy makes its
    // other variants anew when asked. A deferred source is completed by this.
    return ovNewImageSet(baseVariant(set)->image, set->baseWidth, set->baseHeight, set->tintMode);
}

OvImageSet* ovNewDeferredImageSet(uint64_t baseWidth, uint64_t baseHeight, int32_t tintMode,
                                  OvImageSetMaker maker, OvImageSetMakerDrop drop, void* context) {
    auto* set = ovNewStructOf<OvImageSet>(&ovImageSetType);
    ovInitList(&set->variants);
    set->baseWidth = baseWidth;
    set->baseHeight = baseHeight;
    set->tintMode = tintMode;
    set->maker = maker;
    set->makerDrop = drop;
    set->makerContext = context;
    return set;
}

/*
 * The maker is taken off before it runs, so that what it calls on the set finds it made.
 */
void ovCompleteImageSet(OvImageSet* set) {
    OvImageSetMaker maker = set->maker;
    if (!maker) return;
    void* context = set->makerContext;
    OvImageSetMakerDrop drop = set->makerDrop;
    // Left in place, the maker would be started again by its own first call to
    // ovAddImageSetVariant, which completes the set before adding, and so on without end.
    set->maker = nullptr;
    set->makerDrop = nullptr;
    set->makerContext = nullptr;
    maker(set, context);
    // Runs once the maker is done with the context. The set no longer knows the drop function, so
    // destruct cannot call it a second time.
    if (drop) drop(context);
    // A maker may add nothing, for instance when it fails. One transparent pixel then serves as
    // the base, so that later requests have something to resample or tint.
    if (ovGetListCount(&set->variants) == 0) {
        OvColor clear = {0, 0, 0, 0};
        OvFloatImage* pixel = ovNewFloatImage(1, 1, &clear);
        ovAddImageSetVariant(set, pixel, OV_SKIN_AS_GIVEN, OV_INTERACTION_NORMAL);
        ovRelease(pixel);
    }
}

bool ovIsImageSetDeferred(const OvImageSet* set) {
    return set->maker != nullptr;
}

void ovDestructImageSet(void* record) {
    auto* set = static_cast<OvImageSet*>(record);
    // Still set only if the maker never ran; the context is then dropped without making any image.
    if (set->makerDrop) set->makerDrop(set->makerContext);
    set->maker = nullptr;
    set->makerDrop = nullptr;
    set->makerContext = nullptr;
    OvListIterator it;
    ovInitListIterator(&it, &set->variants);
    while (ovIterateListForward(&it))
        ovFreeImageSetVariant(static_cast<OvImageSetVariant*>(ovGetListCurrent(&it)));
    ovClearList(&set->variants);
}

// Answers without running the maker of a deferred set, as the base size is given at creation.
void ovGetImageSetBaseSize(const OvImageSet* set, uint64_t* width, uint64_t* height) {
    *width = set->baseWidth;
    *height = set->baseHeight;
}

OvImageSetVariant* ovFindImageSetVariant(OvImageSet* set, uint32_t pixelWidth, uint32_t pixelHeight,
                                         uint32_t skin, uint32_t interaction) {
    ovCompleteImageSet(set);
    OvListIterator it;
    ovInitListIterator(&it, &set->variants);
    while (ovIterateListForward(&it)) {
        auto* v = static_cast<OvImageSetVariant*>(ovGetListCurrent(&it));
        if (isVariant(v, pixelWidth, pixelHeight, skin, interaction)) return v;
    }
    return nullptr;
}

OvImageSetVariant* ovAddImageSetVariant(OvImageSet* set, OvFloatImage* image, uint32_t skin,
                                        uint32_t interaction) {
    ovCompleteImageSet(set);
    OvImageSetVariant* variant = newVariant(image, skin, interaction);
    ovAddListLast(&set->variants, variant);
    return variant;
}

// Hands over the variants themselves, without copying or retaining. They go behind those of the
// receiving set, which so keeps its base, and the source list is emptied so that its destruct does
// not free them again.
void ovMoveImageSetVariants(OvImageSet* into, OvImageSet* from) {
    ovCompleteImageSet(into);
    ovCompleteImageSet(from);
    OvListIterator it;
    ovInitListIterator(&it, &from->variants);
    while (ovIterateListForward(&it))
        ovAddListLast(&into->variants, ovGetListCurrent(&it));
    ovClearList(&from->variants);
}

void ovFreeImageSetVariant(OvImageSetVariant* variant) {
    ovRelease(variant->image);
    ovReleasePlatformImage(variant->platformImage);
    std::free(variant);
}

/*
 * Variants are made from the base-size variant of the same skin and interaction by
 * resampling; at the base size a skin variant is the base tinted with the skin colour, and
 * a pressed or hover variant is the skin variant with the accent colour laid atop.
 * Disabled is served by the normal variant and never stored, at any size.
 */
OvImageSetVariant* ovGetImageSetVariant(OvImageSet* set, uint32_t pixelWidth, uint32_t pixelHeight,
                                        uint32_t skin, uint32_t interaction, bool invert) {
    // The one case that gives null, which the two image getters below pass on.
    if (interaction > OV_INTERACTION_DISABLED) return nullptr;
    OV_ASSERT(skin <= OV_SKIN_SYSTEM && "a skin above 3 has no colours");
    if (interaction == OV_INTERACTION_DISABLED) interaction = OV_INTERACTION_NORMAL;
    if (OvImageSetVariant* found =
            ovFindImageSetVariant(set, pixelWidth, pixelHeight, skin, interaction))
        return found;

    OvImageSetVariant* base = baseVariant(set);
    uint32_t baseW = base->image->width, baseH = base->image->height;
    // The inner call asks for the base size, so it cannot enter this branch again. With a 32 x 32
    // base, a first request for dark, pressed, 64 x 64 makes the normal look at 32 x 32, then the
    // pressed one, then resamples that: three variants are stored.
    if (pixelWidth != baseW || pixelHeight != baseH) {
        OvImageSetVariant* atBase =
            ovGetImageSetVariant(set, baseW, baseH, skin, interaction, invert);
        return storeMade(set, ovNewFloatImageResized(atBase->image, pixelWidth, pixelHeight), skin,
                         interaction);
    }

    if (interaction == OV_INTERACTION_NORMAL) {
        // Skin 0 at the base size is the base itself, found above.
        OvColor tint;
        ovFillSkinTextColor(&tint, skin);
        // Inversion touches the text tint alone. Pressed and hover looks get it through the normal
        // variant they are laid on, which is why the flag is passed down; the accent is never
        // inverted.
        if (invert && ovGetSkinForCurrentAppearance() != OV_SKIN_DARK) ovInvertColor(&tint);
        return storeMade(set, ovBlendFloatImageWithColor(base->image, &tint, set->tintMode, 1),
                         skin, interaction);
    }

    OvImageSetVariant* normal =
        ovGetImageSetVariant(set, pixelWidth, pixelHeight, skin, OV_INTERACTION_NORMAL, invert);
    OvColor accent;
    ovFillSkinAccentColor(&accent, skin);
    bool plain = set->tintMode == OV_BLEND_BASE;
    // Pressed is stronger than hover in either mode: 0.45 against 0.15 for a set with the base
    // blend mode, 1 against 0.5 for the others.
    float factor =
        interaction == OV_INTERACTION_PRESSED ? (plain ? 0.45f : 1.0f) : (plain ? 0.15f : 0.5f);
    return storeMade(set, ovBlendFloatImageWithColor(normal->image, &accent, OV_BLEND_ATOP, factor),
                     skin, interaction);
}

// The image stays the variant's own: no reference is added, so a caller that keeps it beyond the
// set's life must retain it.
OvFloatImage* ovGetImageSetImage(OvImageSet* set, uint32_t pixelWidth, uint32_t pixelHeight,
                                 uint32_t skin, uint32_t interaction, bool invert) {
    OvImageSetVariant* v =
        ovGetImageSetVariant(set, pixelWidth, pixelHeight, skin, interaction, invert);
    return v ? v->image : nullptr;
}

void* ovGetImageSetPlatformImage(OvImageSet* set, uint32_t pixelWidth, uint32_t pixelHeight,
                                 uint32_t skin, uint32_t interaction, bool invert) {
    OvImageSetVariant* v =
        ovGetImageSetVariant(set, pixelWidth, pixelHeight, skin, interaction, invert);
    return v ? v->platformImage : nullptr;
}

/*
 * The new variant goes to the end, except when it replaces the base: the base must stay
 * first, since every other variant is made from it.
 */
void ovSetImageSetVariant(OvImageSet* set, OvFloatImage* image, uint32_t skin,
                          uint32_t interaction) {
    ovCompleteImageSet(set);
    OvListIterator it;
    ovInitListIterator(&it, &set->variants);
    while (ovIterateListForward(&it)) {
        auto* v = static_cast<OvImageSetVariant*>(ovGetListCurrent(&it));
        // The image's own pixel size is part of the match. With a 32 x 32 base, a 64 x 64 image
        // replaces only a 64 x 64 variant of that look, or is added as a new one and then served
        // instead of a resampled base.
        if (!isVariant(v, image->width, image->height, skin, interaction)) continue;
        // Must be asked before the removal, after which another variant may stand first.
        bool wasBase = v == baseVariant(set);
        ovRemoveListCurrent(&it);
        ovFreeImageSetVariant(v);
        if (wasBase) {
            ovAddListFirst(&set->variants, newVariant(image, skin, interaction));
            return;
        }
        break;
    }
    ovAddImageSetVariant(set, image, skin, interaction);
}

void ovFillSkinTextColor(OvColor* color, uint32_t skin) {
    OV_ASSERT(skin <= OV_SKIN_SYSTEM && "a skin above 3 has no colours");
    if (skin == OV_SKIN_SYSTEM)
        ovFillLabelColor(color);
    else if (skin == OV_SKIN_DARK)
        fillBytes(color, 240, 240, 240);
    else
        fillBytes(color, 16, 16, 16);
}

void ovFillSkinAccentColor(OvColor* color, uint32_t skin) {
    OV_ASSERT(skin <= OV_SKIN_SYSTEM && "a skin above 3 has no colours");
    if (skin == OV_SKIN_SYSTEM)
        ovFillAccentColor(color);
    else
        fillBytes(color, 255, 128, 16);
}

void ovFillSkinLinkColor(OvColor* color, uint32_t skin) {
    OV_ASSERT(skin <= OV_SKIN_SYSTEM && "a skin above 3 has no colours");
    if (skin == OV_SKIN_SYSTEM)
        ovFillLinkColor(color);
    else if (skin == OV_SKIN_DARK)
        fillBytes(color, 64, 196, 240);
    else
        fillBytes(color, 16, 128, 240);
}
