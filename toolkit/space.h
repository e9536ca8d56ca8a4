// Spaces: the toolkit's containers. A space holds elements as children, paints a background
// that it may inherit from the spaces around it, carries the text-direction and stacking
// flags that labels and the layout builder read, turns mouse and key events on its own area
// into commands, and can drag a window that has no title bar.
#pragma once
#include <cstdint>

#include "foundation/colour.h"
#include "foundation/list.h"
#include "foundation/rect.h"
#include "foundation/runtime.h"
#include "toolkit/ui_element.h"

// Direction flag bits; the whole value 128 inherits the enclosing space's flags.
enum OvSpaceDirection : int32_t {
    OV_SPACE_RIGHT_TO_LEFT = 1,     //
    OV_SPACE_VERTICAL_REVERSED = 2, // stacking starts at the bottom
    OV_SPACE_AXES_SWAPPED = 4,      // width and height axes exchanged
    OV_SPACE_DIRECTION_INHERITED = 128,
};

// Pooled, uncounted (ovDelete); element type 13.
struct OvSpace {
    Ov_UIElement head;        //
    OvList children;          // Ov_UIElement*, owned: deleting the space deletes them
    int32_t directionFlags;   // OvSpaceDirection bits, or 128 (inherited)
    OvColor* background;      // own colour (malloc copy), or null
    bool alternateBackground; // the label colour mixed in lightly
    bool dragsWindow;         // mouse drags on it move the window
};

extern OvTypeInfo ovSpaceType;

// Creation (toolkit/qt/): a view of frame {0, 0, width, height}.
OvSpace* ovNewSpace(double width, double height);
void ovInitSpaceRecord(OvSpace* space, void* nativeView);
void ovDestructSpace(void* space); // deletes every child

// Children. Adding takes the child out of the space that held it, then places it at (x, y)
// in library or native coordinates, keeping its size or taking (width, height), or leaves it
// where it is; it re-renders for the new screen. Removing hands the child back (not deleted).
void ovAddSpaceChildPlaced(OvSpace* space, Ov_UIElement* child, bool nativeCoordinates,
                           bool keepSize, bool noPlacement, double x, double y, double width,
                           double height);
void ovAddSpaceChild(OvSpace* space, Ov_UIElement* child, double x, double y);
void ovAddSpaceChildNative(OvSpace* space, Ov_UIElement* child, double x, double y);
void ovAddSpaceChildWithRect(OvSpace* space, Ov_UIElement* child, double x, double y, double width,
                             double height);
void ovAddSpaceChildWithNativeRect(OvSpace* space, Ov_UIElement* child, double x, double y,
                                   double width, double height);
void ovAddSpaceChildUnplaced(OvSpace* space, Ov_UIElement* child);
void ovRemoveSpaceChild(OvSpace* space, Ov_UIElement* child); // nothing when not its child
void ovRemoveAllSpaceChildren(OvSpace* space);
void ovLinkSpaceChild(OvSpace* space, Ov_UIElement* child);
void ovUnlinkChildElement(Ov_UIElement* container, Ov_UIElement* child);
OvSpace* ovGetEnclosingSpace(const Ov_UIElement* element); // nearest space above; null

// The views of children (toolkit/qt/): wrapped controls are moved through their wrapper.
void ovAttachChildView(OvSpace* space, Ov_UIElement* child);
void ovDetachChildView(Ov_UIElement* child);

// Background. Setting the colour (a copy, or none) or the alternate flag redraws the space
// and every space inside it that inherits from it.
void ovSetSpaceBackgroundColor(OvSpace* space, const OvColor* color);
void ovSetSpaceAlternateBackground(OvSpace* space, bool alternate);
bool ovGetSpaceAlternateBackground(const OvSpace* space);
// The colour the space paints: its own colour and the alternate tint over what it inherits
// (the enclosing space's, or the window background).
void ovComputeSpaceBackground(OvColor* out, const OvSpace* space);

// Direction flags. The effective value is the space's own unless it is 128, else the nearest
// enclosing space's that is not, else 0; null gives 0.
void ovSetSpaceDirectionFlags(OvSpace* space, int32_t flags);
int32_t ovGetSpaceDirectionFlagsRaw(const OvSpace* space);
int32_t ovGetSpaceDirectionFlags(const OvSpace* space);
bool ovIsSpaceRightToLeft(const OvSpace* space);
bool ovIsSpaceVerticalReversed(const OvSpace* space);
bool ovIsSpaceAxesSwapped(const OvSpace* space);

void ovSetSpaceDragsWindow(OvSpace* space, bool drags);
bool ovIsSpaceDraggingWindow(const OvSpace* space);
void ovSetSpaceVisible(OvSpace* space, bool visible);
void ovSetSpaceSize(OvSpace* space, OvRect rect); // sets the frame
// Moves the frame origin of every child's view by (dx, dy).
void ovShiftSpaceChildren(OvSpace* space, double dx, double dy);
