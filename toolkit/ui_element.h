// The element model: every interface element (the application, screens, windows, spaces,
// controls, menus, drawing views) is a record that starts with the head Ov_UIElement and
// owns one native object. Events become numbered commands that climb the element tree to the
// first element with a reaction for them; keyboard shortcuts hang on elements too.
#pragma once
#include <cstdint>

#include "foundation/list.h"
#include "foundation/rect.h"

// Stored numbers.
enum OvUIElementType : int32_t {
    OV_UI_APPLICATION = 0,  // OvApplication
    OV_UI_BUTTON = 1,       //
    OV_UI_CHECK_BOX = 2,    //
    OV_UI_IMAGE_SPACE = 3,  //
    OV_UI_LABEL = 4,        //
    OV_UI_MENU = 5,         //
    OV_UI_MENU_ITEM = 6,    //
    OV_UI_VULKAN_SPACE = 7, // the batched GPU drawing space
    OV_UI_OPENGL_SPACE = 8, //
    OV_UI_RADIO = 9,        //
    OV_UI_SCREEN = 10,      // OvScreen
    OV_UI_SELECT = 11,      //
    OV_UI_SLIDER = 12,      //
    OV_UI_SPACE = 13,       // OvSpace
    OV_UI_TEXT_BOX = 14,    //
    OV_UI_TEXT_FIELD = 15,  //
    OV_UI_WINDOW = 16,      // OvWindow
};
inline constexpr int32_t OV_UI_ELEMENT_TYPE_COUNT = 17;

// Stored numbers.
enum OvUICommand : uint32_t {
    OV_UI_REDRAW = 0,            // a drawing space must draw
    OV_UI_RESHAPE = 1,           // size, place, pixel ratio, appearance or screens changed
    OV_UI_KEY_DOWN = 2,          // also a modifier pressed
    OV_UI_KEY_UP = 3,            // also a modifier released
    OV_UI_MOUSE_DOWN = 4,        //
    OV_UI_MOUSE_UP = 5,          //
    OV_UI_MOUSE_MOVED = 6,       // moved and dragged
    OV_UI_MOUSE_ENTERED = 7,     // the element's own reaction only
    OV_UI_MOUSE_EXITED = 8,      // the element's own reaction only
    OV_UI_TRANSFORMED = 9,       // scroll wheel, magnification
    OV_UI_CLOSES = 10,           // a window is asked to close
    OV_UI_PRESSED = 11,          // controls; a window that became main
    OV_UI_EDITED = 12,           // text changed, slider value changing
    OV_UI_EDIT_FINISHED = 13,    // editing ended, slider released
    OV_UI_KEYBOARD_SHORTCUT = 14 // sent by the shortcut interceptor
};

struct OvKeyStroke;

// The head of every element record.
struct Ov_UIElement {
    int32_t type;                // OvUIElementType
    Ov_UIElement* parent;        // null for the application and for elements not yet added
    OvList reactions;            // OvEventReaction* (malloc), owned; one per command
    OvList shortcuts;            // OvKeyboardShortcutReaction* (malloc), owned
    uint32_t flags;              // only bit 0 exists, and nothing reads it
    void* native;                // the native object, owned; it points back to the record
    uint64_t mouseTrackingCount; // reactions for commands 6 to 8 added to this element
    uint64_t trackingAreaCount;  // retains of the tracking area
    void* trackingArea;          // the native tracking area while the count is above 0
};

// What a callback receives, by value. Details of the event are read from the application
// record (mouse status, key stroke), the element or the control.
struct OvReaction {
    void* uiElement;  // the element holding the reaction; the application for shortcuts
    uint32_t command; // OvUICommand
    void* controller; // as given at registration
};

typedef void (*OvReactionCallback)(OvReaction reaction);

struct OvEventReaction {
    void* controller;            //
    OvReactionCallback callback; //
    uint32_t command;            // OvUICommand
};

struct OvKeyboardShortcutReaction {
    void* controller;            //
    OvReactionCallback callback; //
    OvKeyStroke* shortcut;       // owned (ovDelete)
};

// What an element type supplies beyond the head, for the types whose native side is not a
// plain view (drawing spaces, buttons, wrapped controls). Each type's record initialisation
// installs its table; an empty slot takes the behaviour named beside it.
struct OvUIElementOps {
    OvRect (*getNativeRect)(Ov_UIElement* element);            // null: the native view's frame
    void (*setNativeRect)(Ov_UIElement* element, OvRect rect); // null: sets the view's frame
    void (*refreshResolution)(Ov_UIElement* element);          // null: nothing depends on the scale
    bool (*isSizeFree)(const Ov_UIElement* element);           // null: the type's rule
    bool (*isBordered)(const Ov_UIElement* element); // buttons drawn with a border; null: no
};
void ovSetUIElementTypeOps(int32_t type, const OvUIElementOps* ops);
const OvUIElementOps* ovGetUIElementTypeOps(int32_t type); // never null

// Head. Init sets the type, no parent, the native object (which the caller hands over), empty
// lists, zero flags and counts, and ties the native object to the record; clear removes the
// tracking area, frees reactions and shortcuts, unties and releases the native object.
void ovInitUIElement(Ov_UIElement* element, int32_t type, void* native);
void ovClearUIElement(Ov_UIElement* element);
void* ovGetUIElementNativePtr(const Ov_UIElement* element); // null for null
// The destructors that element types share: one that only clears the head (types with
// nothing of their own to free), one that releases the font that follows the head first.
void ovDestructPlainElement(void* element);
void ovDestructElementWithFont(void* element);
uint32_t ovGetUIElementFlags(const Ov_UIElement* element);
void ovSetUIElementFlags(Ov_UIElement* element, uint32_t flags);

// Reactions. A second reaction for the same command is ignored; one for 6, 7 or 8 switches on
// mouse tracking (for a window, on its content space). Dispatch runs the first reaction found
// from the element up (7 and 8: the element's own only) and answers whether one was taken;
// 7 and 8 always count as taken, so the platform never sees them.
void ovAddUIReaction(Ov_UIElement* element, uint32_t command, OvReactionCallback callback,
                     void* controller);
bool ovHasUIReaction(const Ov_UIElement* element, uint32_t command);
bool ovDispatchUICommand(Ov_UIElement* element, uint32_t command);
// Called by a running reaction that did not take its command (a key the element does not
// use): the dispatch goes on to the next element up with a reaction for the command, and
// answers false when none takes it, so that the platform's own handling has the event.
void ovDeclineUICommand();
OvEventReaction* ovNewEventReaction(void* controller, OvReactionCallback callback,
                                    uint32_t command); // malloc, freed with free()

// Keyboard shortcuts: the element takes the key stroke. Matching walks from `start` up to the
// application and runs the first shortcut whose key code and four modifier pairs agree, with
// {application, 14, controller}; true when one ran.
void ovAddUIKeyboardShortcut(Ov_UIElement* element, OvKeyStroke* keyStroke,
                             OvReactionCallback callback, void* controller);
void ovFreeKeyboardShortcutReaction(OvKeyboardShortcutReaction* shortcut);
bool ovRunKeyboardShortcut(Ov_UIElement* start, const OvKeyStroke* stroke);

// Tracking of mouse entered, exited and moved: the first retain makes the native area, the
// last release removes it; refresh renews it over the current bounds.
void ovRetainUIElementTracking(Ov_UIElement* element);
void ovReleaseUIElementTracking(Ov_UIElement* element);
void ovRefreshUIElementTracking(Ov_UIElement* element);

// Tree.
Ov_UIElement* ovGetUIElementParent(const Ov_UIElement* element); // null for null
void ovSetUIElementParent(Ov_UIElement* element, Ov_UIElement* parent);
Ov_UIElement* ovGetUIElementWindow(Ov_UIElement* element); // nearest window, itself included
// Backing scale factor of the nearest screen above the element; 1 without one.
double ovGetUIElementResolutionFactor(const Ov_UIElement* element);

// Geometry, y up. The native rectangle is the native frame (a window's content rectangle,
// the application's union of screens, a screen's frame, {0, 0, 1, 1} for menus); the library
// rectangle is the native one less the element's insets. Null elements give {0, 0, 1, 1}.
OvRect ovGetUIElementNativeRect(Ov_UIElement* element);
void ovSetUIElementNativeRect(Ov_UIElement* element, OvRect rect);
OvRect ovGetUIElementRect(Ov_UIElement* element);
void ovSetUIElementRect(Ov_UIElement* element, OvRect rect);
// The library rectangle with its origin in screen coordinates (through the enclosing window).
OvRect ovGetUIElementRectAbsolute(Ov_UIElement* element);
// False for controls with a natural height (check boxes, labels, menu items, radios,
// selects, sliders, text fields, text buttons).
bool ovIsUIElementSizeFree(const Ov_UIElement* element);

// Redraw and resolution. A delay of 0 redraws now; any other (NaN and negative ones run at
// the next turn, huge ones are capped) redraws later, and not at all once the element is gone.
void ovRefreshUIElement(Ov_UIElement* element, double delaySeconds);
void ovRefreshUIElementResolution(Ov_UIElement* element);
void ovRefreshSpaceChildrenResolution(Ov_UIElement* space);
void ovRefreshWindowContentResolution(Ov_UIElement* window);
