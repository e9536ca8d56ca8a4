/*
 * Keeps the tree of spaces: each space owns an ordered list of child elements, and each child
 * points back to it through its parent. Adding and removing change that list, the parent pointer
 * and the native view together, so the three agree. Background and direction flags are not copied
 * down the tree but worked out on request by climbing the parent pointers. A background change
 * therefore also redraws the spaces below, while a change of flags is simply seen by the next
 * query.
 */
#include "toolkit/space.h"

#include <cstdlib>

#include "foundation/assert.h"
#include "foundation/float_image.h"
#include "foundation/runtime.h"
#include "toolkit/native_view.h"
#include "toolkit/system_services.h"

OvTypeInfo ovSpaceType = OV_TYPE_INFO(OvSpace, ovDestructSpace, 0);

namespace {

// How strongly the alternate background shows the label colour over a row.
constexpr float alternateTint = 0.075f;

// On success the iterator is left standing on the child, so the caller can remove it without
// searching again.
bool holdsChild(OvSpace* space, const Ov_UIElement* child, OvListIterator* it) {
    ovInitListIterator(it, &space->children);
    return ovLocateListContent(it, child);
}

/*
 * Every space below inherits what this one paints, however deep it sits, so a change here
 * must reach all of them, not only the direct children.
 */
void redrawInheritingSpaces(OvSpace* space) {
    OvListIterator it;
    ovInitListIterator(&it, &space->children);
    while (ovIterateListForward(&it)) {
        auto* child = static_cast<Ov_UIElement*>(ovGetListCurrent(&it));
        if (child->type != OV_UI_SPACE) continue;
        ovRefreshUIElement(child, 0);
        redrawInheritingSpaces(reinterpret_cast<OvSpace*>(child));
    }
}

} // namespace

// A new space has no colour of its own and takes its direction from its surroundings.
void ovInitSpaceRecord(OvSpace* space, void* nativeView) {
    ovInitUIElement(&space->head, OV_UI_SPACE, nativeView);
    ovInitList(&space->children);
    space->directionFlags = OV_SPACE_DIRECTION_INHERITED;
    space->background = nullptr;
    space->alternateBackground = false;
    space->dragsWindow = false;
}

void ovDestructSpace(void* record) {
    auto* space = static_cast<OvSpace*>(record);
    std::free(space->background);
    space->background = nullptr;
    OvListIterator it;
    ovInitListIterator(&it, &space->children);
    // Children are owned, so deleting a space deletes its whole subtree. An element that should
    // outlive it must be removed first. The list is emptied only after the walk, since the
    // iterator runs over it.
    while (ovIterateListForward(&it))
        ovDelete(ovGetListCurrent(&it));
    ovClearList(&space->children);
    ovClearUIElement(&space->head);
}

// ---------------------------------------------------------------------------------------
// Children.

void ovLinkSpaceChild(OvSpace* space, Ov_UIElement* child) {
    // Handles only the record side and looks for neither a duplicate nor a former parent: the
    // child must already be out of any other list, and its native view is attached separately.
    ovAddListLast(&space->children, child);
    child->parent = &space->head;
}

// Unlike ovRemoveSpaceChild, this leaves the native view alone, and it clears the parent even when
// the child was not in the list.
void ovUnlinkChildElement(Ov_UIElement* container, Ov_UIElement* child) {
    OV_ASSERT(container->type == OV_UI_SPACE && "only spaces hold children here");
    OvListIterator it;
    if (holdsChild(reinterpret_cast<OvSpace*>(container), child, &it)) ovRemoveListCurrent(&it);
    child->parent = nullptr;
}

OvSpace* ovGetEnclosingSpace(const Ov_UIElement* element) {
    // The climb starts at the parent, so a space is never its own enclosing space; the recursion
    // in ovComputeSpaceBackground relies on that to end. Ancestors of other types are passed over.
    for (Ov_UIElement* current = element ? element->parent : nullptr; current;
         current = current->parent)
        if (current->type == OV_UI_SPACE) return reinterpret_cast<OvSpace*>(current);
    return nullptr;
}

/*
 * The child's rectangle is read and written back in the same terms (native or library), so
 * that only the origin and, when asked, the size change. Moving into this space may put the
 * child on another screen: what depends on the scale is made again.
 */
void ovAddSpaceChildPlaced(OvSpace* space, Ov_UIElement* child, bool nativeCoordinates,
                           bool keepSize, bool noPlacement, double x, double y, double width,
                           double height) {
    OvListIterator it;
    // A child is taken out of its former space first, so it never sits in two lists and is not
    // deleted twice. Adding it again to the same space moves it to the end of the list.
    if (OvSpace* previous = ovGetEnclosingSpace(child)) {
        if (holdsChild(previous, child, &it)) {
            ovRemoveListCurrent(&it);
            child->parent = nullptr;
            ovDetachChildView(child);
        }
    }
    ovAttachChildView(space, child);
    ovLinkSpaceChild(space, child);
    if (!noPlacement) {
        // The rectangle is read only after attaching, so that reading and writing both happen with
        // the child in its new parent. With keepSize, a 40 by 20 child added at (5, 8) becomes {5,
        // 8, 40, 20}, and the width and height arguments are ignored.
        OvRect rect =
            nativeCoordinates ? ovGetUIElementNativeRect(child) : ovGetUIElementRect(child);
        rect.pos = {x, y};
        if (!keepSize) rect.size = {width, height};
        if (nativeCoordinates)
            ovSetUIElementNativeRect(child, rect);
        else
            ovSetUIElementRect(child, rect);
    }
    ovRefreshUIElementResolution(child);
}

void ovAddSpaceChild(OvSpace* space, Ov_UIElement* child, double x, double y) {
    ovAddSpaceChildPlaced(space, child, false, true, false, x, y, 0, 0);
}

void ovAddSpaceChildNative(OvSpace* space, Ov_UIElement* child, double x, double y) {
    ovAddSpaceChildPlaced(space, child, true, true, false, x, y, 0, 0);
}

void ovAddSpaceChildWithRect(OvSpace* space, Ov_UIElement* child, double x, double y, double width,
                             double height) {
    ovAddSpaceChildPlaced(space, child, false, false, false, x, y, width, height);
}

void ovAddSpaceChildWithNativeRect(OvSpace* space, Ov_UIElement* child, double x, double y,
                                   double width, double height) {
    ovAddSpaceChildPlaced(space, child, true, false, false, x, y, width, height);
}

void ovAddSpaceChildUnplaced(OvSpace* space, Ov_UIElement* child) {
    ovAddSpaceChildPlaced(space, child, false, false, true, 0, 0, 0, 0);
}

// An element that is not a direct child is left untouched. A removed child is not deleted; it
// passes to the caller.
void ovRemoveSpaceChild(OvSpace* space, Ov_UIElement* child) {
    OvListIterator it;
    if (!holdsChild(space, child, &it)) return;
    ovRemoveListCurrent(&it);
    child->parent = nullptr;
    ovDetachChildView(child);
}

void ovRemoveAllSpaceChildren(OvSpace* space) {
    // Taking the first child anew each round avoids iterating over a list that shrinks. The loop
    // ends because the first entry is always found and removed.
    while (ovGetListCount(&space->children) > 0)
        ovRemoveSpaceChild(space, static_cast<Ov_UIElement*>(ovGetListFirst(&space->children)));
}

// Only direct children are moved, in native coordinates and with their size kept: with dx 10 and
// dy -4, a child at (5, 20) goes to (15, 16).
void ovShiftSpaceChildren(OvSpace* space, double dx, double dy) {
    OvListIterator it;
    ovInitListIterator(&it, &space->children);
    while (ovIterateListForward(&it)) {
        auto* child = static_cast<Ov_UIElement*>(ovGetListCurrent(&it));
        OvRect rect = ovGetUIElementNativeRect(child);
        rect.pos.x += dx;
        rect.pos.y += dy;
        ovSetUIElementNativeRect(child, rect);
    }
}

// ---------------------------------------------------------------------------------------
// Background.

void ovSetSpaceBackgroundColor(OvSpace* space, const OvColor* color) {
    // The copy is made before the old colour is freed, so passing the space's own background is
    // fine. Null removes the colour, and what the space inherits shows again.
    OvColor* copy = nullptr;
    if (color) {
        copy = static_cast<OvColor*>(ovMallocOrFail(sizeof(OvColor)));
        *copy = *color;
    }
    std::free(space->background);
    space->background = copy;
    ovRefreshUIElement(&space->head, 0);
    redrawInheritingSpaces(space);
}

void ovSetSpaceAlternateBackground(OvSpace* space, bool alternate) {
    space->alternateBackground = alternate;
    ovRefreshUIElement(&space->head, 0);
    redrawInheritingSpaces(space);
}

bool ovGetSpaceAlternateBackground(const OvSpace* space) {
    return space->alternateBackground;
}

/*
 * The alternate tint is laid lightly over the space's own colour, and the result over what
 * the space inherits, so a row of alternate background reads as a shade of its surroundings.
 */
void ovComputeSpaceBackground(OvColor* out, const OvSpace* space) {
    // The recursion climbs to the outermost space, which starts from the window's background
    // colour; each level then lays its own mix over the result on the way back. A space without a
    // colour or tint contributes zero colours.
    OvColor inherited;
    if (const OvSpace* enclosing = ovGetEnclosingSpace(&space->head))
        ovComputeSpaceBackground(&inherited, enclosing);
    else
        ovFillWindowBackgroundColor(&inherited);
    OvColor own = {0, 0, 0, 0};
    if (space->background) own = *space->background;
    OvColor tint = {0, 0, 0, 0};
    if (space->alternateBackground) ovFillLabelColor(&tint);
    OvColor mix;
    ovBlendColors(&mix, &own, &tint, OV_BLEND_OVER, 1, false, alternateTint, false);
    ovBlendColors(out, &inherited, &mix, OV_BLEND_OVER, 1, false, 1.0f, false);
}

// ---------------------------------------------------------------------------------------
// Direction flags and the rest.

void ovSetSpaceDirectionFlags(OvSpace* space, int32_t flags) {
    // Nothing is redrawn or laid out again here.
    space->directionFlags = flags;
}

int32_t ovGetSpaceDirectionFlagsRaw(const OvSpace* space) {
    return space->directionFlags;
}

// The nearest space with flags of its own decides all of them; bits are not merged across levels.
// If the outer space is right to left and an inner one sets only vertical reversed, the inner one
// is not right to left. When every level inherits, the result is 0.
int32_t ovGetSpaceDirectionFlags(const OvSpace* space) {
    for (const OvSpace* current = space; current; current = ovGetEnclosingSpace(&current->head))
        if (current->directionFlags != OV_SPACE_DIRECTION_INHERITED) return current->directionFlags;
    return 0;
}

bool ovIsSpaceRightToLeft(const OvSpace* space) {
    return (ovGetSpaceDirectionFlags(space) & OV_SPACE_RIGHT_TO_LEFT) != 0;
}

bool ovIsSpaceVerticalReversed(const OvSpace* space) {
    return (ovGetSpaceDirectionFlags(space) & OV_SPACE_VERTICAL_REVERSED) != 0;
}

bool ovIsSpaceAxesSwapped(const OvSpace* space) {
    return (ovGetSpaceDirectionFlags(space) & OV_SPACE_AXES_SWAPPED) != 0;
}

void ovSetSpaceDragsWindow(OvSpace* space, bool drags) {
    space->dragsWindow = drags;
}

bool ovIsSpaceDraggingWindow(const OvSpace* space) {
    return space->dragsWindow;
}

void ovSetSpaceVisible(OvSpace* space, bool visible) {
    ovSetNativeViewVisible(space->head.native, visible);
}

// The rectangle, origin included, goes to the native view as it is, without the conversion that
// the library rectangle calls offer.
void ovSetSpaceSize(OvSpace* space, OvRect rect) {
    ovSetNativeViewFrame(space->head.native, rect);
}
