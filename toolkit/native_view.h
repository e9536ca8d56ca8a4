// What the element model asks of the platform's native objects: the tie between a record
// and its native object, releasing it, the frame of a native view (y up, in its parent),
// redisplay, visibility and mouse-tracking areas. Implemented by the platform layer
// (toolkit/qt/); the records never see a platform type.
#pragma once

#include "foundation/rect.h"
#include "toolkit/ui_element.h"

// The record a native object belongs to; null for null or for one no record holds (any more).
void ovAssociateNativeWithElement(Ov_UIElement* element, void* native);
void ovRemoveNativeElementAssociation(void* native);
Ov_UIElement* ovGetUIElementOfNative(void* native);

// Gives up the record's native object: a view is hidden, taken out of its parent and deleted
// at the start of the next loop pass (a reaction may be running inside it). The application
// object itself belongs to the program's entry and stays.
void ovReleaseNativeObject(void* native);

// The frame of a native view in its parent's coordinates, y up; all zero for null. Setting it
// keeps the frame as given (a negative size shows empty) and places the view from it.
OvRect ovGetNativeViewFrame(void* native);
void ovSetNativeViewFrame(void* native, OvRect rect);
void ovSetNativeViewVisible(void* native, bool visible);

// The element's view is drawn again at the next paint.
void ovSetUIElementNeedsDisplay(Ov_UIElement* element);
// The same after the delay, unless the element has gone by then.
void ovSetUIElementNeedsDisplayLater(Ov_UIElement* element, double delaySeconds);

// Tab from the first text field or text box goes to the second (nothing for other types).
void ovSetNextKeyElement(Ov_UIElement* first, Ov_UIElement* second);

// Tracking areas: entered, exited and moved reach the element's view while the area exists
// and the program is active. The area is the view's; the element keeps the returned handle.
void* ovAddTrackingArea(Ov_UIElement* element);
void ovRemoveTrackingArea(Ov_UIElement* element, void* area);
