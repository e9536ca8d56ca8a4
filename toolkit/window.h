// Windows: the element of one platform window, with its content space, its screen as parent
// and the close protocol (a closes reaction may refuse the close). The document windows and
// the palette window are made here. Rectangles are in screen coordinates, y up.
#pragma once
#include <cstdint>

#include "foundation/rect.h"
#include "foundation/runtime.h"
#include "toolkit/ui_element.h"

struct OvScreen;
struct OvSpace;

// Stored numbers.
enum OvWindowFlags : uint32_t {
    OV_WINDOW_FULLSCREEN = 0x01,    //
    OV_WINDOW_RESIZEABLE = 0x02,    // from creation flag 0x01; the size is stored with the place
    OV_WINDOW_CLOSING = 0x04,       // only while the closes command runs
    OV_WINDOW_PREVENT_CLOSE = 0x08, // set by a closes reaction that refuses the close
    OV_WINDOW_ACCEPTS_KEY = 0x10,   // may become the key window
};

// Stored numbers, as given to ovNewWindow.
enum OvWindowCreationFlags : uint32_t {
    OV_WINDOW_CREATE_RESIZEABLE = 0x01,   // else the size is fixed
    OV_WINDOW_CREATE_AUXILIARY = 0x02,    // on top while the program is active; never main
    OV_WINDOW_CREATE_TITLELESS = 0x04,    // frameless; its content space drags it
    OV_WINDOW_CREATE_NOT_CLOSABLE = 0x08, // no close button; the window manager's close refused
    OV_WINDOW_CREATE_NOT_MINIATURIZABLE = 0x10, //
};

// Pooled, uncounted (ovDelete); element type 16. Deleting it closes the platform window.
struct OvWindow {
    Ov_UIElement head;      // parent: its screen (the application while no screen holds it)
    uint64_t storageTag;    // 0: the rectangle is not kept in the preferences
    OvSpace* contentSpace;  // owned; its parent is the window
    uint32_t flags;         // OvWindowFlags
    uint32_t creationFlags; // OvWindowCreationFlags
    OvRect windowedFrame;   // the frame before full screen; at first the content rectangle
};

extern OvTypeInfo ovWindowType;

// Creation and configuration (toolkit/qt/). The content rectangle is in screen coordinates.
OvWindow* ovNewWindow(const char* title, uint32_t creationFlags, OvRect contentRect);
// Installs the space as content (the window's rect stays), deletes the previous one and
// carries the window's mouse tracking over to the new one.
void ovSetWindowContentSpace(OvWindow* window, OvSpace* space);
OvSpace* ovGetWindowContentSpace(const OvWindow* window);
void ovSetWindowTitle(OvWindow* window, const char* text);
void ovMarkWindowChanged(OvWindow* window, bool changed); // the document-edited mark
void ovSetWindowKeepOnTop(OvWindow* window, bool on);
void ovSetWindowAcceptsKeyReactions(OvWindow* window, bool accepts);
void ovPreventWindowFromClosing(OvWindow* window, bool prevent); // from a closes reaction
// 1 light, 2 dark; 0 and 3 the desktop's; other values change nothing.
void ovSetWindowAppearance(OvWindow* window, int32_t appearance);
void ovSetWindowRepresentedPath(OvWindow* window, const char* path); // null: none
void ovSetWindowFirstResponder(OvWindow* window, Ov_UIElement* element);
// Re-renders what depends on the scale, brings the window to the front and, when it accepts
// key, makes it the key window.
void ovShowWindow(OvWindow* window);
// Title-less or not closable windows close at once; the others as if the close button had
// been pressed (the closes command runs and may refuse).
void ovCloseWindow(OvWindow* window);
// Shows the window application-modal and returns when ovEndWindowSheet ends the run or the
// window closes.
void ovRunModalWindow(OvWindow* window);
void ovEndWindowSheet(OvWindow* window);
void ovSetWindowFullscreen(OvWindow* window, bool on);
bool ovIsWindowResizeable(const OvWindow* window);
bool ovIsWindowFullscreen(const OvWindow* window);

// Geometry (toolkit/qt/), all zero without a native window. The content rectangle is the
// window's client area; the frame includes what the window manager draws around it.
OvRect ovGetWindowContentRect(const OvWindow* window);
void ovSetWindowContentRect(OvWindow* window, OvRect rect); // only when it differs
OvRect ovGetWindowFrame(const OvWindow* window);
void ovSetWindowFrame(OvWindow* window, OvRect rect);
OvRect ovGetWindowOuterRect(const OvWindow* window); // the content rectangle on the screen
OvRect ovGetWindowContentFrame(void* nativeWindow);

// Records. Init appends the window to the application's list and to the screen's (a null
// screen leaves it under the application); destruct takes it out of both and deletes the
// content space.
void ovInitWindowRecord(OvWindow* window, void* nativeWindow, OvScreen* screen,
                        OvSpace* contentSpace, bool fullScreen, bool resizeable, OvRect rect);
void ovDestructWindow(void* window);

// Keeping the rectangle in the preferences under "OvWindow_<tag>_Pos_x" and its siblings.
// Store writes what differs (nothing with tag 0); setting a tag restores what is stored and
// writes what is missing. Zero is kept as a value of its own.
void ovStoreWindowRect(OvWindow* window);
void ovSetWindowStorageTag(OvWindow* window, uint64_t tag);
