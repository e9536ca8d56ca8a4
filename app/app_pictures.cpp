// The App's picture sets: rendered from their shape lists, then composed.
#include "app/app_pictures.h"

#include "app/app.h"
#include "app/icon_compose.h"
#include "app/picture_shapes.h"
#include "document/deferred_picture.h"
#include "document/symbol.h"
#include "document/symbol_image.h"
#include "foundation/float_image.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_size.h"
#include "toolkit/cursor.h"
#include "toolkit/image_set.h"
#include "toolkit/system_services.h"

namespace {

// Icons and cursors use source squares of the same edge and differ only in origin, so a shape list
// has to be rendered with the square it was drawn for, or its picture comes out shifted.
constexpr OvRect ICON_SOURCE{{PICTURE_ICON_ORIGIN, PICTURE_ICON_ORIGIN},
                             {PICTURE_SOURCE_EDGE, PICTURE_SOURCE_EDGE}};
constexpr OvRect CURSOR_SOURCE{{PICTURE_CURSOR_ORIGIN, PICTURE_CURSOR_ORIGIN},
                               {PICTURE_SOURCE_EDGE, PICTURE_SOURCE_EDGE}};

/*
 * Renders the shape list and deletes it.
 */
OvFloatImage* render(Symbol* shapes, uint32_t size, double scale, OvRect source) {
    OvFloatImage* image = symbolRenderImage(shapes, size, scale, source);
    ovDelete(shapes);
    return image;
}

/*
 * Shape lists rendered as one run, each picture handed to `each` (index, image) as it comes
 * back while the device draws the next ones; the lists are deleted after.
 */
struct PictureRun {
    // add makes no check against this limit, so a caller must keep a run to 50 lists. The runs
    // built here hold five.
    static constexpr int32_t kMost = 50;
    SymbolImageRequest requests[kMost];
    Symbol* shapes[kMost];
    int32_t count = 0;

    void add(Symbol* list, uint32_t size, double scale, OvRect source) {
        // A request and its list share one index, and render hands that index back with the
        // picture. The order of the add calls therefore decides which slot a picture lands in.
        requests[count] = {list, size, scale, source};
        shapes[count++] = list;
    }
    template <typename Each> void render(Each&& each) {
        // The requests point at the shape lists, so the lists are deleted only after this call
        // returns.
        symbolRenderImagesEach(requests, count, each);
        for (int32_t i = 0; i < count; i++)
            ovDelete(shapes[i]);
        // Resetting the count makes the run empty again; otherwise a second render would use the
        // deleted lists.
        count = 0;
    }
    // images needs a slot for every list added. The old slot contents are overwritten without
    // being released, and the caller becomes responsible for releasing the new pictures.
    void render(OvFloatImage** images) {
        render([images](int32_t i, OvFloatImage* image) { images[i] = image; });
    }
};

// Empty slots are normal here, and each slot is cleared after its release, so calling this twice,
// or on sets never built, does nothing more.
void releaseSets(OvImageSet** sets, int32_t count) {
    for (int32_t i = 0; i < count; i++) {
        if (sets[i]) ovRelease(sets[i]);
        sets[i] = nullptr;
    }
}

// Tool pictures that keep a highlighted state, plain ones and those without a picture.
enum ToolComposition { PAIR, TINTED_ONLY, PLAIN, NO_PICTURE };

// Picks the composition by slot number in the tool icon arrays. A number not listed gets both
// states: 10 is a PAIR, 6 has only the tinted set, 9 is shown untinted and 28 leaves both slots
// null.
ToolComposition toolComposition(int32_t picture) {
    switch (picture) {
    case 6:
    case 7:
    case 8:
    case 19:
    case 20:
    case 35:
    case 41:
    case 44:
    case 46:
    case 47:
    case 48:
        return TINTED_ONLY;
    case 9:
    case 18:
        return PLAIN;
    case 28:
        return NO_PICTURE;
    default:
        return PAIR;
    }
}

/*
 * Pictures rendered at size 1 and composed there, tinted and highlighted, when first shown.
 */
void composeMediumPairs(OvImageSet** normal, OvImageSet** selected, int32_t count,
                        Symbol* (*shapesOf)(int32_t), double scale) {
    auto edge = static_cast<uint64_t>(interfaceIconSize(INTERFACE_SIZE_MEDIUM));
    for (int32_t n = 0; n < count; n++) {
        Symbol* shapes = shapesOf(n);
        // Both states draw on one deferred picture. The shape list is deleted straight away,
        // although the drawing happens later.
        DeferredPicture* picture =
            deferredPictureCreate(shapes, INTERFACE_SIZE_MEDIUM, scale, ICON_SOURCE);
        ovDelete(shapes);
        normal[n] = deferredPictureNewSet(picture, iconComposeTinted, INTERFACE_SIZE_MEDIUM, edge);
        selected[n] =
            deferredPictureNewSet(picture, iconComposeHighlighted, INTERFACE_SIZE_MEDIUM, edge);
        // Ends this function's own hold; the two sets go on using the picture.
        deferredPictureRelease(picture);
    }
}

using IconComposer = OvImageSet* (*)(OvFloatImage*, uint32_t);

/*
 * One tool picture rendered and composed into its slots at the tools' size; a null
 * `composeHighlighted` leaves the highlighted slot empty.
 */
void addToolIcon(OvImageSet* normal[49], OvImageSet* highlighted[49], int32_t picture,
                 OvFloatImage* image, IconComposer composeNormal, IconComposer composeHighlighted) {
    // The tools' size is read again here, so it must not change between rendering the image and
    // this call. The image stays the caller's to release.
    normal[picture] = composeNormal(image, prefsGetToolsSize());
    highlighted[picture] =
        composeHighlighted ? composeHighlighted(image, prefsGetToolsSize()) : nullptr;
}

} // namespace

/*
 * Frames 0-3 are drawn in points over the size's own edge; the empty-symbol sign (frame 4)
 * is an icon and shares the icons' 36-unit source square.
 */
void appCreateButtonFrames(OvFloatImage* frames[5], uint32_t size, double scale) {
    auto edge = static_cast<double>(interfaceIconSize(size));
    // The square is centred on (0.5, 0.5). An edge of 36, for example, would run from -17.5 to
    // 18.5 on both axes.
    OvRect own{{0.5 - edge / 2, 0.5 - edge / 2}, {edge, edge}};
    PictureRun run;
    for (int32_t f = 0; f < 4; f++)
        run.add(buttonFramePrimitives(f, size), size, scale, own);
    // Added fifth, after the loop has added 0 to 3, so that its picture lands in slot 4,
    // APP_FRAME_EMPTY_SYM.
    run.add(buttonFramePrimitives(4, size), size, scale, ICON_SOURCE);
    run.render(frames);
}

// A size whose frames are still pending has only null slots here, so nothing is released for it.
void appDestroyButtonFrames(OvFloatImage* frames[5]) {
    for (int32_t f = 0; f < 5; f++) {
        if (frames[f]) ovRelease(frames[f]);
        frames[f] = nullptr;
    }
}

/*
 * The image set of a rendered cursor picture, which it takes over.
 */
OvImageSet* cursorImageSet(OvFloatImage* image) {
    // A failed rendering gives no set, and appCreateCursors then makes no cursor for that kind.
    if (!image) return nullptr;
    // The set measures 36 by 36 whatever scale the picture was rendered at.
    OvImageSet* set = ovNewImageSet(image, 36, 36, 0);
    ovRelease(image);
    return set;
}

OvImageSet* cursorRenderImage(int32_t kind, double scale) {
    return cursorImageSet(
        render(cursorPrimitives(kind), INTERFACE_SIZE_MEDIUM, scale, CURSOR_SOURCE));
}

void appCreateCursors(OvImageSet* images[5], void* cursors[5], double scale) {
    PictureRun run;
    for (int32_t kind = 0; kind < 5; kind++)
        run.add(cursorPrimitives(kind), INTERFACE_SIZE_MEDIUM, scale, CURSOR_SOURCE);
    run.render([&](int32_t kind, OvFloatImage* picture) {
        images[kind] = cursorImageSet(picture);
        // Cleared before the early return, so kind 0, or a kind without a picture, ends with a
        // null cursor. Kind 0 still keeps its image set.
        cursors[kind] = nullptr;
        if (kind == 0 || !images[kind]) return;
        // The hot spot lies half a unit short of the middle of the 36-unit set; kind 4 moves it by
        // 3 along y, from 17.5 to 20.5.
        double hotY = kind == 4 ? 20.5 : 17.5;
        cursors[kind] = ovNewCursor(images[kind], 17.5, hotY);
    });
}

void appDestroyCursors(OvImageSet* images[5], void* cursors[5]) {
    for (int32_t kind = 0; kind < 5; kind++) {
        // Cursors are platform objects with a release call of their own, and go before the image
        // sets they were made from.
        if (cursors[kind]) ovReleaseNativeObject(cursors[kind]);
        cursors[kind] = nullptr;
    }
    releaseSets(images, 5);
}

// The scale is ignored because a swatch is stacked on button frames that are already drawn at
// theirs. Those frames come from the current App through appGetButtonFrame, which draws pending
// ones on demand, so buildRebuiltSets must set up the frames before calling this.
void appCreateColorSwatches(OvImageSet* plain[50], OvImageSet* selected[50], double) {
    uint32_t size = prefsGetToolsSize();
    auto edge = static_cast<uint64_t>(interfaceIconSize(size));
    // Without the frames a swatch is stacked on there is none, as when composed at once.
    bool framed = appGetButtonFrame(APP_FRAME_BODY, size) &&
                  appGetButtonFrame(APP_FRAME_INNER, size) &&
                  appGetButtonFrame(APP_FRAME_SELECTED, size);
    for (int32_t id = 0; id < 50; id++) {
        plain[id] = selected[id] = nullptr;
        if (!framed) continue;
        // The deferred set carries only the colour number; the composer gets that instead of a
        // rendered shape list.
        plain[id] = deferredNumberNewSet(iconComposeSwatch, id, size, edge);
        selected[id] = deferredNumberNewSet(iconComposeSwatchSelected, id, size, edge);
    }
}

void appDestroyColorSwatches(OvImageSet* plain[50], OvImageSet* selected[50]) {
    releaseSets(plain, 50);
    releaseSets(selected, 50);
}

OvFloatImage* gridTypeIconRender(int32_t picture, double scale) {
    return render(gridTypeIconPrimitives(picture), INTERFACE_SIZE_MEDIUM, scale, ICON_SOURCE);
}

OvFloatImage* exportIconRender(int32_t picture, double scale) {
    return render(exportIconPrimitives(picture), INTERFACE_SIZE_MEDIUM, scale, ICON_SOURCE);
}

// Unlike the grid and export pictures, which are fixed at the medium size, this follows the tools'
// size preference. The caller releases the result.
OvFloatImage* toolIconRender(int32_t picture, double scale) {
    return render(toolIconPrimitives(picture), prefsGetToolsSize(), scale, ICON_SOURCE);
}

void appCreateGridTypeIcons(OvImageSet* normal[14], OvImageSet* selected[14], double scale) {
    // The count must match APP_GRID_TYPE_ICON_COUNT, the length of the App's arrays and the limit
    // checked by appGetGridTypeIcon.
    composeMediumPairs(normal, selected, 14, gridTypeIconPrimitives, scale);
}

void appDestroyGridTypeIcons(OvImageSet* normal[14], OvImageSet* selected[14]) {
    releaseSets(normal, 14);
    releaseSets(selected, 14);
}

void appCreateExportIcons(OvImageSet* normal[5], OvImageSet* selected[5], double scale) {
    composeMediumPairs(normal, selected, 5, exportIconPrimitives, scale);
}

void appDestroyExportIcons(OvImageSet* normal[5], OvImageSet* selected[5]) {
    releaseSets(normal, 5);
    releaseSets(selected, 5);
}

// Renders and composes at once, where appCreateToolIcons defers both. The image is released
// afterwards because the composed set is kept in its place.
void toolIconAddTinted(OvImageSet* normal[49], OvImageSet* highlighted[49], int32_t picture,
                       double scale) {
    OvFloatImage* image = toolIconRender(picture, scale);
    addToolIcon(normal, highlighted, picture, image, iconComposeTinted, nullptr);
    if (image) ovRelease(image);
}

void toolIconAddPair(OvImageSet* normal[49], OvImageSet* highlighted[49], int32_t picture,
                     double scale) {
    OvFloatImage* image = toolIconRender(picture, scale);
    addToolIcon(normal, highlighted, picture, image, iconComposeTinted, iconComposeHighlighted);
    if (image) ovRelease(image);
}

void toolIconAddPlain(OvImageSet* normal[49], OvImageSet* highlighted[49], int32_t picture,
                      double scale) {
    OvFloatImage* image = toolIconRender(picture, scale);
    addToolIcon(normal, highlighted, picture, image, iconComposePlain, nullptr);
    if (image) ovRelease(image);
}

/*
 * Every tool's sets are made when first shown: the palette holds them all from its start,
 * but shows only a few tools until a panel opens.
 */
void appCreateToolIcons(OvImageSet* normal[49], OvImageSet* highlighted[49], double scale) {
    // Read once, so that the drawing and the edge given to the sets agree. The sets keep this
    // size, so a change of the preference shows only after appRebuildIcons.
    uint32_t size = prefsGetToolsSize();
    auto edge = static_cast<uint64_t>(interfaceIconSize(size));
    for (int32_t n = 0; n < 49; n++) {
        // Both slots are cleared before the composition is looked at, so a skipped picture or a
        // missing highlighted state reads as null in appGetToolIcon.
        normal[n] = nullptr;
        highlighted[n] = nullptr;
        ToolComposition composition = toolComposition(n);
        if (composition == NO_PICTURE) continue;
        Symbol* shapes = toolIconPrimitives(n);
        DeferredPicture* picture = deferredPictureCreate(shapes, size, scale, ICON_SOURCE);
        ovDelete(shapes);
        if (composition == PLAIN) {
            normal[n] = deferredPictureNewSet(picture, iconComposePlain, size, edge);
        } else {
            normal[n] = deferredPictureNewSet(picture, iconComposeTinted, size, edge);
            if (composition == PAIR)
                highlighted[n] = deferredPictureNewSet(picture, iconComposeHighlighted, size, edge);
        }
        deferredPictureRelease(picture);
    }
}

void appDestroyToolIcons(OvImageSet* normal[49], OvImageSet* highlighted[49]) {
    releaseSets(normal, 49);
    releaseSets(highlighted, 49);
}
