/*
 * Implements what the element types share: the head's life, command and shortcut dispatch, mouse
 * tracking, tree walks, rectangles and refreshing. An event enters at one element and climbs the
 * parent links until a reaction takes it, so a record has to be initialised and given its parent
 * before commands can reach the elements above it. Rectangles go through a table of operations for
 * each type, with the native view's frame as the fallback. That table and the declined flag are
 * the state shared by all elements; the rest lives in each head.
 */
#include "toolkit/ui_element.h"

#include <cstdlib>

#include "foundation/assert.h"
#include "foundation/runtime.h"
#include "toolkit/application.h"
#include "toolkit/font.h"
#include "toolkit/insets.h"
#include "toolkit/key_stroke.h"
#include "toolkit/native_view.h"
#include "toolkit/screen.h"
#include "toolkit/space.h"
#include "toolkit/window.h"

namespace {

const OvUIElementOps plainOps = {};
// One slot per element type, shared by all elements of that type. A slot stays null until a table
// is installed for the type.
const OvUIElementOps* typeOps[OV_UI_ELEMENT_TYPE_COUNT] = {};

constexpr OvRect unitRect = {{0, 0}, {1, 1}};

// Set by a reaction that leaves its command to others, for the dispatch that runs it.
bool declined = false;

bool isKnownType(int32_t type) {
    return type >= 0 && type < OV_UI_ELEMENT_TYPE_COUNT;
}

// Gives the first entry for the command, or null. The cast is there because the iterator takes a
// mutable list; the walk itself only reads.
OvEventReaction* findReaction(const Ov_UIElement* element, uint32_t command) {
    OvListIterator it;
    ovInitListIterator(&it, const_cast<OvList*>(&element->reactions));
    while (ovIterateListForward(&it)) {
        auto* reaction = static_cast<OvEventReaction*>(ovGetListCurrent(&it));
        if (reaction->command == command) return reaction;
    }
    return nullptr;
}

bool isMouseTrackingCommand(uint32_t command) {
    return command == OV_UI_MOUSE_MOVED || command == OV_UI_MOUSE_ENTERED ||
           command == OV_UI_MOUSE_EXITED;
}

/*
 * Tracking lives on the view that receives the pointer: a window's is its content space.
 */
Ov_UIElement* trackingTarget(Ov_UIElement* element) {
    // The result is null for a window without a content space, so the caller checks it before
    // retaining tracking.
    if (element->type != OV_UI_WINDOW) return element;
    return reinterpret_cast<Ov_UIElement*>(reinterpret_cast<OvWindow*>(element)->contentSpace);
}

constexpr uint32_t modifierPairs[] = {OV_KEY_MODIFIER_SHIFT, OV_KEY_MODIFIER_CONTROL,
                                      OV_KEY_MODIFIER_OPTION, OV_KEY_MODIFIER_COMMAND};

/*
 * A pair counts as pressed only with both of its bits, so a stray single bit never matches.
 */
bool sameModifiers(uint32_t a, uint32_t b) {
    // Bits outside the four pairs are ignored. With one bit of the shift pair set in a and none in
    // b, shift counts as released in both, so they still agree.
    for (uint32_t pair : modifierPairs)
        if (((a & pair) == pair) != ((b & pair) == pair)) return false;
    return true;
}

// Adds field by field and is no union: b is an offset and a growth. {10, 20, 100, 21} plus insets
// {-2, -3, 4, 6} gives {8, 17, 104, 27}, and subtractRects undoes it.
OvRect addRects(OvRect a, OvRect b) {
    return {{a.pos.x + b.pos.x, a.pos.y + b.pos.y},
            {a.size.width + b.size.width, a.size.height + b.size.height}};
}

OvRect subtractRects(OvRect a, OvRect b) {
    return {{a.pos.x - b.pos.x, a.pos.y - b.pos.y},
            {a.size.width - b.size.width, a.size.height - b.size.height}};
}

// Recurses together with ovRefreshUIElementResolution: a child that is itself a space comes back
// here with its own children, so the whole subtree is reached.
void refreshChildrenResolution(OvSpace* space) {
    if (!space) return;
    OvListIterator it;
    ovInitListIterator(&it, &space->children);
    while (ovIterateListForward(&it))
        ovRefreshUIElementResolution(static_cast<Ov_UIElement*>(ovGetListCurrent(&it)));
}

} // namespace

void ovSetUIElementTypeOps(int32_t type, const OvUIElementOps* ops) {
    OV_ASSERT(isKnownType(type) && "element type out of range");
    // Only the pointer is kept, so the table must live as long as elements of the type are used.
    // Null brings back the plain behaviour.
    typeOps[type] = ops;
}

const OvUIElementOps* ovGetUIElementTypeOps(int32_t type) {
    // The plain table has every slot null, so callers test the slot they want and never the table.
    if (!isKnownType(type) || !typeOps[type]) return &plainOps;
    return typeOps[type];
}

// ---------------------------------------------------------------------------------------
// Head.

void ovInitUIElement(Ov_UIElement* element, int32_t type, void* native) {
    element->type = type;
    element->parent = nullptr;
    ovInitList(&element->reactions);
    ovInitList(&element->shortcuts);
    element->flags = 0;
    element->native = native;
    element->mouseTrackingCount = 0;
    element->trackingAreaCount = 0;
    element->trackingArea = nullptr;
    // Comes last, so the native object is tied to a record whose fields are all set. An element
    // may have no native object; clearing it then skips the untying and the release.
    if (native) ovAssociateNativeWithElement(element, native);
}

/*
 * The native object is untied before it is released, so that events still queued for a view
 * that is about to go find no record to dispatch to.
 */
void ovClearUIElement(Ov_UIElement* element) {
    // The area goes first, while the element still holds its native object. Fields are emptied as
    // they are freed, so clearing a second time finds nothing left to free.
    if (element->trackingArea) ovRemoveTrackingArea(element, element->trackingArea);
    element->trackingArea = nullptr;
    element->trackingAreaCount = 0;
    OvListIterator it;
    ovInitListIterator(&it, &element->reactions);
    while (ovIterateListForward(&it))
        std::free(ovGetListCurrent(&it));
    // The loop above frees the reactions the list points to; this empties the list itself, which
    // would otherwise hold dangling pointers.
    ovClearList(&element->reactions);
    ovInitListIterator(&it, &element->shortcuts);
    while (ovIterateListForward(&it))
        ovFreeKeyboardShortcutReaction(
            static_cast<OvKeyboardShortcutReaction*>(ovGetListCurrent(&it)));
    ovClearList(&element->shortcuts);
    if (element->native) {
        ovRemoveNativeElementAssociation(element->native);
        ovReleaseNativeObject(element->native);
        element->native = nullptr;
    }
}

void ovDestructPlainElement(void* element) {
    ovClearUIElement(static_cast<Ov_UIElement*>(element));
}

/*
 * Check boxes, radios, text boxes and text fields keep their font right after the head.
 */
void ovDestructElementWithFont(void* element) {
    // Stands in for the real record types through their common beginning. A type that uses this
    // destructor must keep its font pointer directly after the head, or another field would be
    // released as a font.
    struct WithFont {
        Ov_UIElement head;
        OvFont* font;
    };
    auto* record = static_cast<WithFont*>(element);
    if (record->font) ovRelease(record->font);
    record->font = nullptr;
    ovClearUIElement(&record->head);
}

void* ovGetUIElementNativePtr(const Ov_UIElement* element) {
    return element ? element->native : nullptr;
}

uint32_t ovGetUIElementFlags(const Ov_UIElement* element) {
    return element->flags;
}

void ovSetUIElementFlags(Ov_UIElement* element, uint32_t flags) {
    element->flags = flags;
}

// ---------------------------------------------------------------------------------------
// Reactions.

OvEventReaction* ovNewEventReaction(void* controller, OvReactionCallback callback,
                                    uint32_t command) {
    auto* reaction = static_cast<OvEventReaction*>(ovMallocOrFail(sizeof(OvEventReaction)));
    reaction->controller = controller;
    reaction->callback = callback;
    reaction->command = command;
    return reaction;
}

/*
 * The tracking count added here is never given back: reactions stay until the element goes,
 * and clearing the element removes its area whatever the count.
 */
void ovAddUIReaction(Ov_UIElement* element, uint32_t command, OvReactionCallback callback,
                     void* controller) {
    // The first registration wins: for a command already present, the new callback and controller
    // are dropped and the tracking counts do not move.
    if (findReaction(element, command)) return;
    ovAddListLast(&element->reactions, ovNewEventReaction(controller, callback, command));
    if (!isMouseTrackingCommand(command)) return;
    // Reactions for 6 and 7 on one window bring its own count to 2 and add two retains on its
    // content space, where they share a single native area.
    element->mouseTrackingCount++;
    if (Ov_UIElement* target = trackingTarget(element)) ovRetainUIElementTracking(target);
}

bool ovHasUIReaction(const Ov_UIElement* element, uint32_t command) {
    return findReaction(element, command) != nullptr;
}

/*
 * Entered and exited belong to the element itself (a pointer crossing into a child must not
 * look like the parent being entered) and never reach the platform. Every other command
 * climbs to the first element with a reaction for it; nothing is skipped on the way.
 */
bool ovDispatchUICommand(Ov_UIElement* element, uint32_t command) {
    if (!element) return false;
    if (command == OV_UI_MOUSE_ENTERED || command == OV_UI_MOUSE_EXITED) {
        if (OvEventReaction* reaction = findReaction(element, command))
            reaction->callback({element, command, reaction->controller});
        // True even when the element has no reaction, unlike the climb below, which answers false
        // when nobody takes the command.
        return true;
    }
    for (Ov_UIElement* current = element; current; current = current->parent) {
        if (OvEventReaction* reaction = findReaction(current, command)) {
            // A reaction may dispatch another command while it runs. Saving the flag here and
            // restoring it afterwards keeps the inner dispatch from wiping out or faking a decline
            // of the outer one.
            bool outer = declined;
            declined = false;
            reaction->callback({current, command, reaction->controller});
            bool taken = !declined;
            declined = outer;
            // Returns without touching the element again once the command is taken. After a
            // decline the loop still reads the parent link, so a reaction that declines must leave
            // its element alive.
            if (taken) return true;
        }
    }
    return false;
}

void ovDeclineUICommand() {
    // Only leaves a mark; the climb reads it after the callback returns and clears it before the
    // next reaction runs.
    declined = true;
}

// ---------------------------------------------------------------------------------------
// Keyboard shortcuts.

void ovAddUIKeyboardShortcut(Ov_UIElement* element, OvKeyStroke* keyStroke,
                             OvReactionCallback callback, void* controller) {
    auto* shortcut = static_cast<OvKeyboardShortcutReaction*>(
        ovMallocOrFail(sizeof(OvKeyboardShortcutReaction)));
    shortcut->controller = controller;
    shortcut->callback = callback;
    shortcut->shortcut = keyStroke;
    // Duplicates are not refused. Matching reads the list from the front, so of two equal strokes
    // on one element the one added first runs.
    ovAddListLast(&element->shortcuts, shortcut);
}

void ovFreeKeyboardShortcutReaction(OvKeyboardShortcutReaction* shortcut) {
    // The key stroke belongs to the entry and is deleted with it, so the caller must not delete a
    // stroke it has handed over.
    ovDelete(shortcut->shortcut);
    std::free(shortcut);
}

/*
 * The focused element's own shortcuts come first, then each ancestor's up to the
 * application, where the program's application-wide shortcuts live. The callback learns of
 * the application, not of the element where the shortcut hung.
 */
bool ovRunKeyboardShortcut(Ov_UIElement* start, const OvKeyStroke* stroke) {
    for (Ov_UIElement* current = start; current; current = current->parent) {
        OvListIterator it;
        ovInitListIterator(&it, &current->shortcuts);
        while (ovIterateListForward(&it)) {
            auto* entry = static_cast<OvKeyboardShortcutReaction*>(ovGetListCurrent(&it));
            const OvKeyStroke* key = entry->shortcut;
            // Both the key code and the modifiers must agree; a mismatch moves on to the next
            // entry and, after the last one, to the parent.
            if (key->keyCode != stroke->keyCode) continue;
            if (!sameModifiers(key->modifiers, stroke->modifiers)) continue;
            entry->callback({ovGetApplication(), OV_UI_KEYBOARD_SHORTCUT, entry->controller});
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------
// Tracking.

void ovRetainUIElementTracking(Ov_UIElement* element) {
    // Tests the count before raising it: going from 0 to 1 makes the area, and later retains only
    // count.
    if (element->trackingAreaCount++ == 0) element->trackingArea = ovAddTrackingArea(element);
}

void ovReleaseUIElementTracking(Ov_UIElement* element) {
    // Ignores a release without a retain, such as one after the element was cleared. Without this
    // the unsigned count would wrap to its maximum, and the next retain would make no area.
    if (element->trackingAreaCount == 0) return;
    if (--element->trackingAreaCount > 0) return;
    if (element->trackingArea) ovRemoveTrackingArea(element, element->trackingArea);
    element->trackingArea = nullptr;
}

void ovRefreshUIElementTracking(Ov_UIElement* element) {
    // Replaces the area without changing the count, so existing retains stay valid. An element
    // that is not tracked stays so.
    if (!element->trackingArea) return;
    ovRemoveTrackingArea(element, element->trackingArea);
    element->trackingArea = ovAddTrackingArea(element);
}

// ---------------------------------------------------------------------------------------
// Tree.

Ov_UIElement* ovGetUIElementParent(const Ov_UIElement* element) {
    return element ? element->parent : nullptr;
}

void ovSetUIElementParent(Ov_UIElement* element, Ov_UIElement* parent) {
    // Sets the upward link alone; the parent's list of children is not touched, so whoever calls
    // this keeps the two in step.
    element->parent = parent;
}

Ov_UIElement* ovGetUIElementWindow(Ov_UIElement* element) {
    for (Ov_UIElement* current = element; current; current = current->parent)
        if (current->type == OV_UI_WINDOW) return current;
    return nullptr;
}

double ovGetUIElementResolutionFactor(const Ov_UIElement* element) {
    for (const Ov_UIElement* current = element; current; current = current->parent)
        if (current->type == OV_UI_SCREEN)
            return reinterpret_cast<const OvScreen*>(current)->backingScaleFactor;
    // Reached when no screen lies above, as for an element not yet added to anything.
    return 1.0;
}

// ---------------------------------------------------------------------------------------
// Geometry.

OvRect ovGetUIElementNativeRect(Ov_UIElement* element) {
    if (!element) return unitRect;
    switch (element->type) {
    case OV_UI_APPLICATION:
        return reinterpret_cast<OvApplication*>(element)->screensRect;
    case OV_UI_SCREEN:
        return reinterpret_cast<OvScreen*>(element)->frame;
    case OV_UI_WINDOW:
        return ovGetWindowContentRect(reinterpret_cast<OvWindow*>(element));
    case OV_UI_MENU:
    case OV_UI_MENU_ITEM:
        return unitRect;
    default:
        break;
    }
    // The operations lookup would accept an unknown type and hand out the plain table, so this
    // check is what keeps such an element from being treated as a native view.
    if (!isKnownType(element->type)) return unitRect;
    const OvUIElementOps* ops = ovGetUIElementTypeOps(element->type);
    if (ops->getNativeRect) return ops->getNativeRect(element);
    return ovGetNativeViewFrame(element->native);
}

void ovSetUIElementNativeRect(Ov_UIElement* element, OvRect rect) {
    if (!element || !isKnownType(element->type)) return;
    switch (element->type) {
    case OV_UI_APPLICATION:
    case OV_UI_SCREEN:
    case OV_UI_MENU:
    case OV_UI_MENU_ITEM:
        // The rectangles of these types cannot be set through here, and the call is silently
        // ignored.
        return;
    case OV_UI_WINDOW:
        ovSetWindowContentRect(reinterpret_cast<OvWindow*>(element), rect);
        return;
    default:
        break;
    }
    const OvUIElementOps* ops = ovGetUIElementTypeOps(element->type);
    if (ops->setNativeRect)
        ops->setNativeRect(element, rect);
    else
        ovSetNativeViewFrame(element->native, rect);
}

OvRect ovGetUIElementRect(Ov_UIElement* element) {
    if (!element) return unitRect;
    OvRect native = ovGetUIElementNativeRect(element);
    // Insets are looked up by the native height, the same height ovSetUIElementRect settles on, so
    // that setting and reading agree.
    return subtractRects(native, ovGetUIElementInsetsForHeight(element, native.size.height));
}

/*
 * The insets are taken for the native height this rectangle gives, so that an inset that
 * depends on the height agrees with what reading the rectangle back subtracts.
 */
void ovSetUIElementRect(Ov_UIElement* element, OvRect rect) {
    if (!element) return;
    // A first estimate from the library height. If the insets add 4 to a height of 21, the native
    // height becomes 25, and the insets are looked up again for 25, as reading back will do.
    OvRect insets = ovGetUIElementInsetsForHeight(element, rect.size.height);
    double nativeHeight = rect.size.height + insets.size.height;
    insets = ovGetUIElementInsetsForHeight(element, nativeHeight);
    ovSetUIElementNativeRect(element, addRects(rect, insets));
}

/*
 * Each step up adds the parent's library origin; the walk stops after adding a window's
 * content rectangle (screen coordinates), or at a screen or the application.
 */
OvRect ovGetUIElementRectAbsolute(Ov_UIElement* element) {
    OvRect rect = ovGetUIElementRect(element);
    Ov_UIElement* current = element;
    // A control at (10, 20) in a content space at (0, 0) of a window whose content lies at (300,
    // 200) ends at (310, 220). A window passed in is returned as it is, being in screen
    // coordinates already. The size never changes.
    while (current && current->type != OV_UI_APPLICATION && current->type != OV_UI_SCREEN &&
           current->type != OV_UI_WINDOW && current->parent) {
        current = current->parent;
        OvRect parent = ovGetUIElementRect(current);
        rect.pos.x += parent.pos.x;
        rect.pos.y += parent.pos.y;
    }
    return rect;
}

bool ovIsUIElementSizeFree(const Ov_UIElement* element) {
    if (!element) return true;
    switch (element->type) {
    case OV_UI_CHECK_BOX:
    case OV_UI_LABEL:
    case OV_UI_MENU_ITEM:
    case OV_UI_RADIO:
    case OV_UI_SELECT:
    case OV_UI_SLIDER:
    case OV_UI_TEXT_FIELD:
        // Decided before the table is consulted, so an isSizeFree slot has no effect for these
        // types. Types outside this list are free unless their slot says otherwise.
        return false;
    default:
        break;
    }
    const OvUIElementOps* ops = ovGetUIElementTypeOps(element->type);
    return ops->isSizeFree ? ops->isSizeFree(element) : true;
}

// ---------------------------------------------------------------------------------------
// Redraw and resolution.

void ovRefreshUIElement(Ov_UIElement* element, double delaySeconds) {
    if (!element) return;
    // NaN is not equal to 0, so it takes the delayed path along with negative delays.
    if (delaySeconds == 0)
        ovSetUIElementNeedsDisplay(element);
    else
        ovSetUIElementNeedsDisplayLater(element, delaySeconds);
}

void ovRefreshUIElementResolution(Ov_UIElement* element) {
    if (!element) return;
    switch (element->type) {
    case OV_UI_SPACE:
        refreshChildrenResolution(reinterpret_cast<OvSpace*>(element));
        // Containers only pass the refresh on to their children and return, so a refreshResolution
        // slot would not be called for a space or a window.
        return;
    case OV_UI_WINDOW:
        refreshChildrenResolution(reinterpret_cast<OvWindow*>(element)->contentSpace);
        return;
    default:
        break;
    }
    const OvUIElementOps* ops = ovGetUIElementTypeOps(element->type);
    if (ops->refreshResolution) ops->refreshResolution(element);
}

void ovRefreshSpaceChildrenResolution(Ov_UIElement* space) {
    // The cast is unchecked: the element must be a space, or null, which does nothing.
    refreshChildrenResolution(reinterpret_cast<OvSpace*>(space));
}

void ovRefreshWindowContentResolution(Ov_UIElement* window) {
    // Goes straight to the children of the content space; a window without one has nothing to
    // refresh.
    refreshChildrenResolution(reinterpret_cast<OvWindow*>(window)->contentSpace);
}
