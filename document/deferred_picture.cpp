#include "document/deferred_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "document/symbol.h"
#include "document/symbol_image.h"
#include "document/symbol_primitive.h"
#include "foundation/assert.h"
#include "foundation/float_image.h"
#include "foundation/runtime.h"
#include "toolkit/image_set.h"

struct DeferredPicture {
    int32_t refs;
    Symbol* shapes; // owned until rendered
    uint32_t sizeIndex;
    double zoom;
    OvRect visible;
    OvFloatImage* image; // retained once rendered; null when nothing could be
    bool rendered;
};

namespace {

// What one deferred set is made from.
struct SetMaking {
    OvImageSet* set;          // the set it makes, listed until made or gone
    const void* group;        // null: made in the idle time; else with its group when shown
    DeferredPicture* picture; // null for a number's set
    DeferredPictureComposer compose;
    DeferredNumberComposer composeNumber;
    int32_t number;
    uint32_t size;
};

// The sets waiting for the idle-time making, oldest first. The queue holds no reference: a
// set nobody holds any more goes unmade and leaves the queue as it is freed.
std::vector<OvImageSet*> queue;
// The sets of groups, made a group at a time when one of them is first used.
std::vector<OvImageSet*> grouped;
void (*onQueued)() = nullptr;

SetMaking* makingOf(const OvImageSet* set) {
    return static_cast<SetMaking*>(set->makerContext);
}

template <typename Record> Primitive* copyRecord(const Primitive* source, OvTypeInfo* type) {
    auto* copy = ovNewStructOf<Record>(type);
    *copy = *reinterpret_cast<const Record*>(source);
    return reinterpret_cast<Primitive*>(copy);
}

/*
 * The primitives record for record, as drawn: a symbol's Code text need not be what they
 * were made from (the interface pictures have none), so they are not parsed anew.
 */
Symbol* copyShapes(const Symbol* source) {
    Symbol* copy = symbolCreate();
    copy->ascii = source->ascii;
    copy->large = source->large;
    copy->invertBlack = source->invertBlack;
    OvListIterator it;
    ovInitListIterator(&it, const_cast<OvList*>(&source->primitives));
    while (ovIterateListForward(&it)) {
        auto* primitive = static_cast<const Primitive*>(ovGetListCurrent(&it));
        Primitive* made = nullptr;
        switch (primitive->kind) {
        case PRIMITIVE_KIND_LINE:
            made = copyRecord<LinePrimitive>(primitive, &linePrimitiveType);
            break;
        case PRIMITIVE_KIND_CIRCLE:
            made = copyRecord<CirclePrimitive>(primitive, &circlePrimitiveType);
            break;
        case PRIMITIVE_KIND_RECT:
            made = copyRecord<RectPrimitive>(primitive, &rectPrimitiveType);
            break;
        case PRIMITIVE_KIND_TRIANGLE:
            made = copyRecord<TrianglePrimitive>(primitive, &trianglePrimitiveType);
            break;
        default:
            break;
        }
        if (made) symbolAppendPrimitive(copy, made);
    }
    return copy;
}

void dropShapes(DeferredPicture* picture) {
    if (picture->shapes) ovDelete(picture->shapes);
    picture->shapes = nullptr;
}

/*
 * The pictures of the sets not rendered yet, drawn as one run so that the device is waited
 * for once for several; each picture once, however many sets share it.
 */
void renderAsRun(const std::vector<DeferredPicture*>& wanted) {
    std::vector<DeferredPicture*> pictures;
    std::vector<SymbolImageRequest> requests;
    for (DeferredPicture* picture : wanted) {
        if (!picture || picture->rendered ||
            std::find(pictures.begin(), pictures.end(), picture) != pictures.end())
            continue;
        pictures.push_back(picture);
        requests.push_back({picture->shapes, picture->sizeIndex, picture->zoom, picture->visible});
    }
    symbolRenderImagesEach(requests.data(), static_cast<int32_t>(requests.size()),
                           [&](int32_t index, OvFloatImage* image) {
                               DeferredPicture* picture = pictures[static_cast<size_t>(index)];
                               picture->image = image;
                               picture->rendered = true;
                           });
    for (DeferredPicture* picture : pictures)
        dropShapes(picture);
}

/*
 * The composer's set lends its variants; its size and tint mode were known when the
 * deferred set was made, and they must agree. The first set of a group to be used draws the
 * pictures of its whole group: a panel shows them all at once.
 */
void makeSet(OvImageSet* set, void* context) {
    auto* making = static_cast<SetMaking*>(context);
    OvImageSet* made = nullptr;
    if (making->picture) {
        if (!making->picture->rendered) {
            // This set's maker is already taken off: its own picture goes first.
            std::vector<DeferredPicture*> wanted = {making->picture};
            if (making->group) {
                for (OvImageSet* other : grouped)
                    if (ovIsImageSetDeferred(other) && makingOf(other)->group == making->group)
                        wanted.push_back(makingOf(other)->picture);
            }
            renderAsRun(wanted);
        }
        made = making->compose(making->picture->image, making->size);
    } else {
        made = making->composeNumber(making->number, making->size);
    }
    if (!made) return;
    OV_ASSERT(made->baseWidth == set->baseWidth && made->baseHeight == set->baseHeight &&
              "a deferred set is made at the size it was promised");
    set->tintMode = made->tintMode;
    ovMoveImageSetVariants(set, made);
    ovRelease(made);
}

void leave(std::vector<OvImageSet*>& list, const OvImageSet* set) {
    auto at = std::find(list.begin(), list.end(), set);
    if (at != list.end()) list.erase(at);
}

void dropMaking(void* context) {
    auto* making = static_cast<SetMaking*>(context);
    leave(making->group ? grouped : queue, making->set);
    if (making->picture) deferredPictureRelease(making->picture);
    std::free(making);
}

OvImageSet* newSet(SetMaking making, uint64_t edge) {
    auto* context = static_cast<SetMaking*>(ovMallocOrFail(sizeof(SetMaking)));
    *context = making;
    if (making.picture) making.picture->refs++;
    OvImageSet* set = ovNewDeferredImageSet(edge, edge, 0, makeSet, dropMaking, context);
    context->set = set;
    if (making.group) {
        grouped.push_back(set);
        return set;
    }
    bool first = queue.empty();
    queue.push_back(set);
    if (first && onQueued) onQueued();
    return set;
}

} // namespace

DeferredPicture* deferredPictureCreate(const Symbol* shapes, uint32_t sizeIndex, double zoom,
                                       OvRect visible) {
    auto* picture = static_cast<DeferredPicture*>(ovCallocOrFail(1, sizeof(DeferredPicture)));
    picture->refs = 1;
    picture->shapes = shapes ? copyShapes(shapes) : nullptr;
    picture->sizeIndex = sizeIndex;
    picture->zoom = zoom;
    picture->visible = visible;
    return picture;
}

void deferredPictureRelease(DeferredPicture* picture) {
    if (!picture || --picture->refs > 0) return;
    dropShapes(picture);
    if (picture->image) ovRelease(picture->image);
    std::free(picture);
}

OvImageSet* deferredPictureNewSet(DeferredPicture* picture, DeferredPictureComposer compose,
                                  uint32_t size, uint64_t edge, const void* group) {
    if (!symbolImagesRenderable()) return nullptr;
    return newSet(SetMaking{nullptr, group, picture, compose, nullptr, 0, size}, edge);
}

OvImageSet* deferredNumberNewSet(DeferredNumberComposer compose, int32_t number, uint32_t size,
                                 uint64_t edge) {
    return newSet(SetMaking{nullptr, nullptr, nullptr, nullptr, compose, number, size}, edge);
}

/*
 * The pictures of the chosen sets are drawn as one run, so that the device is waited for
 * once for several; then each set composes from its rendered picture as it would alone.
 */
bool deferredPicturesMakeSome(int32_t most) {
    size_t count = std::min(queue.size(), static_cast<size_t>(std::max(most, 0)));
    std::vector<OvImageSet*> chosen(queue.begin(), queue.begin() + static_cast<ptrdiff_t>(count));
    queue.erase(queue.begin(), queue.begin() + static_cast<ptrdiff_t>(count));
    for (OvImageSet* set : chosen)
        ovRetain(set);
    std::vector<DeferredPicture*> pictures;
    for (OvImageSet* set : chosen)
        pictures.push_back(makingOf(set)->picture);
    renderAsRun(pictures);
    for (OvImageSet* set : chosen) {
        ovCompleteImageSet(set);
        ovRelease(set);
    }
    return !queue.empty();
}

void deferredPicturesOnQueued(void (*queued)()) {
    onQueued = queued;
}

int32_t deferredPicturesQueued() {
    return static_cast<int32_t>(queue.size());
}

void deferredPicturesClear() {
    queue.clear();
    grouped.clear();
}
