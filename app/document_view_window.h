// The platform window of one document view: a resizable window with the menu bar and one
// canvas space, Vulkan or OpenGL as the "graphicsEngine" preference chooses, with the
// painter of that space. It turns the toolkit's commands into calls on its view, redraws
// the canvas and follows every message that changes what the canvas shows. The App opens
// and closes it (appOpenDocumentWindow, appCloseDocumentWindow).
#pragma once
#include <cstdint>

#include "foundation/rect.h"

struct DocumentView;
struct OvOpenGLSpace;
struct OvVulkanSpace;
struct OvWindow;
struct Painter;

// A plain allocation owned by the App's window list.
struct DocumentViewWindow {
    DocumentView* view;         // not owned
    OvWindow* window;           // owned
    uint8_t pointerInside;      // between mouse entered and exited; every pointer update has it
    OvOpenGLSpace* openGLSpace; // or null; exactly one space exists once the window is set up
    OvVulkanSpace* vulkanSpace; // or null
    Painter* painter;           // owned; of the kind of the space
};

DocumentViewWindow* documentViewWindowCreate(DocumentView* view, const char* title, OvRect rect);
void documentViewWindowDestroy(DocumentViewWindow* window);

// The canvas space of the engine the preference names, replacing the old one with its
// painter; a Vulkan space without a window to draw into ends the program.
void documentViewWindowCreateSpace(DocumentViewWindow* window);
void documentViewWindowReleaseSpace(DocumentViewWindow* window);

OvRect documentViewWindowGetRect(const DocumentViewWindow* window);
void documentViewWindowSetRect(DocumentViewWindow* window, OvRect rect);
// The canvas's size in points (the content space's), and its screen's backing scale.
OvSize documentViewWindowGetCanvasSize(const DocumentViewWindow* window);
double documentViewWindowGetResolutionFactor(const DocumentViewWindow* window);
void documentViewWindowShow(DocumentViewWindow* window); // to the front as key window
void documentViewWindowSetModified(DocumentViewWindow* window, bool modified);

// What the canvas shows changed: a redraw now, and the pointer of the tool in force.
void documentViewWindowRefresh(DocumentViewWindow* window);
void documentViewWindowRefreshTwin(DocumentViewWindow* window); // the same; nothing calls it
// The pointer update from the mouse status; nothing calls it.
void documentViewWindowUpdatePointer(DocumentViewWindow* window);
