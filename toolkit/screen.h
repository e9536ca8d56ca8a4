// Screens: one element per display, listed by the application record in the platform's
// order, each with the windows on it. Frames are in screen coordinates with y up, from the
// bottom left of the primary screen. When the displays change, the list is built anew and
// every window moves to the screen that now holds it.
#pragma once
#include <cstdint>

#include "foundation/list.h"
#include "foundation/rect.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "toolkit/ui_element.h"

struct OvWindow;

// Pooled, uncounted (ovDelete); element type 10, parent the application.
struct OvScreen {
    Ov_UIElement head;         // native object: the platform screen (null for a described one)
    bool mainScreen;           // the primary screen when the list was built
    OvString* name;            // owned
    OvRect frame;              //
    OvPos relativeCenter;      // (frame centre - union origin) / union size, per axis
    double backingScaleFactor; // device pixels per point
    OvList windows;            // OvWindow*, not owned
};

extern OvTypeInfo ovScreenType;

// What the platform tells of one display.
struct OvScreenDescription {
    void* nativeScreen; // the platform's screen, or null
    bool mainScreen;    //
    const char* name;   // UTF-8, copied
    OvRect frame;       //
    double scale;       // backing scale factor
};

// Where the screen list comes from: fills up to `capacity` descriptions and answers how many
// displays there are. The platform's source is used unless another one is installed (tests
// describe displays that are not there); null puts the platform's back.
typedef uint64_t (*OvScreenSource)(OvScreenDescription* out, uint64_t capacity);
void ovSetScreenSource(OvScreenSource source);
uint64_t ovGetPlatformScreens(OvScreenDescription* out, uint64_t capacity); // toolkit/qt/

// Records.
OvScreen* ovNewScreenWithDescription(const OvScreenDescription* description);
OvScreen* ovNewScreenWithNativeScreen(void* nativeScreen); // toolkit/qt/; null for null
// The native object a screen record owns for a platform screen (null for null), and the
// platform screen behind it (null once the display has gone); toolkit/qt/.
void* ovNewNativeScreenHandle(void* platformScreen);
void* ovGetPlatformScreenOfHandle(const void* handle);
void ovInitScreenRecord(OvScreen* screen, void* nativeScreen, bool mainScreen, const char* name,
                        double scaleFactor, OvRect frame);
void ovDestructScreen(void* screen); // frees the window list (not the windows) and the name
void ovSetScreenRelativeCenter(OvScreen* screen, OvRect unionRect);
void ovAddScreenWindow(OvScreen* screen, OvWindow* window);
void ovRemoveScreenWindow(OvScreen* screen, OvWindow* window);

// Builds the screen records into `list` (appended) and returns the union of their frames.
OvRect ovCollectScreens(OvList* list);

// Rebuilds the application's screen list, moves every window to the screen that holds the
// centre of its content (or the nearest one; with no screens, under the application until a
// later rebuild), deletes the old records and sends reshape to the application.
void ovResetScreens();
// Makes the screen the window's parent (re-rendering when the scale changes) and stores the
// window's rectangle; nothing for a null screen.
void ovMoveWindowToScreen(OvWindow* window, OvScreen* screen);
// The rectangle moved, and shrunk where it is larger, so that it lies inside the area; an area
// without extent (no screen) leaves it as it is. Either orientation of y, the same for both.
OvRect ovFitRectIntoArea(OvRect rect, OvRect area);

// Fields and lookups over the application's list.
bool ovIsMainScreen(const OvScreen* screen);
OvRect ovGetScreenRect(const OvScreen* screen);
OvPos ovGetScreenRelativeCenter(const OvScreen* screen);
double ovGetScreenScaleFactor(const OvScreen* screen);
OvString* ovNewScreenName(const OvScreen* screen);    // shares the name's bytes; ovDelete it
OvRect ovGetScreenUsableRect(const OvScreen* screen); // toolkit/qt/; zero without a native screen
OvRect ovGetMainScreenFrame();                        // toolkit/qt/; zero without one
OvRect ovFlipScreenRectY(const OvScreen* screen, OvRect rect); // y := rect top - frame top
uint64_t ovGetScreenCount();
OvScreen* ovGetScreenAt(uint64_t index); // null past the end
OvScreen* ovGetMainScreen();             // the first flagged main, or null
// The first screen whose frame holds the point (edges included), else the one whose centre is
// nearest (the earlier on a tie); null without screens.
OvScreen* ovFindScreenAtPos(double x, double y);
// The screen whose relative centre is nearest; ties to the smaller centre x, then y.
OvScreen* ovFindNearestScreen(double relativeX, double relativeY);
OvScreen* ovFindScreenByNativePtr(const void* platformScreen); // null for null
