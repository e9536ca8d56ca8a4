// Drawing spaces: the views that painters draw into, the Vulkan space (element type 7, a
// Vulkan window inside the view) and the OpenGL space (type 8). Both turn every mouse,
// wheel, magnification and key event into a command for the element tree, ask for a redraw
// with command 0, and hold a 3 x 3 transformation with the scroll or zoom step of the wheel
// or magnification event that command 9 is dispatched for. The views are in toolkit/qt/.
#pragma once

#include "foundation/runtime.h"
#include "toolkit/ui_element.h"

// Both records: the head, then the transformation, stored column by column (column 0 =
// m00 m10 m20, column 1 = m01 m11 m21, column 2 = m02 m12 m22; the translation is
// column 2). The identity except while command 9 is dispatched. Pooled, uncounted.
struct OvVulkanSpace {
    Ov_UIElement head;        //
    double transformation[9]; //
};

struct OvOpenGLSpace {
    Ov_UIElement head;        //
    double transformation[9]; //
};

extern OvTypeInfo ovVulkanSpaceType;
extern OvTypeInfo ovOpenGLSpaceType;

// What the OpenGL space calls once its context is first ready (with its data).
typedef void (*OvOpenGLSpaceInitFunc)(void* initData);

// ---------------------------------------------------------------------------------------
// Vulkan space.

// The program's VkInstance, as an opaque handle, for every Vulkan space made from now on:
// their surfaces then belong to the instance the painters draw with. True once it is taken;
// a second, different instance is refused (the spaces made so far keep the first).
bool ovSetSharedVulkanInstance(void* vkInstance);
// Called once, before the first Vulkan space is made while no instance is set: a program
// that makes its instance later than its start still gives it to every space.
void ovSetSharedVulkanInstanceSource(void (*source)());

// A new Vulkan space of frame {0, 0, width, height}.
OvVulkanSpace* ovNewVulkanSpace(double width, double height);
void ovInitVulkanSpaceRecord(OvVulkanSpace* space, void* nativeView);
// Whether the space has a window that Vulkan can draw into (a shared instance was given
// before the space was made); the document window takes false as Vulkan failing.
bool ovHasVulkanSpaceLayer(const OvVulkanSpace* space);
// What the Vulkan painter's create takes: the space's window (a QWindow*), or null without
// one. The window lives as long as the space; a painter made with it must go first.
void* ovGetVulkanSpaceLayer(const OvVulkanSpace* space);
// The picture follows the space's size and scale: the window is asked for a new frame.
void ovAdjustVulkanSpaceLayer(OvVulkanSpace* space);
void ovSetVulkanSpaceVisible(OvVulkanSpace* space, bool visible);
void ovSetVulkanSpaceSize(OvVulkanSpace* space, double width, double height); // frame at 0, 0
void ovResetVulkanSpaceTransformation(OvVulkanSpace* space);

// ---------------------------------------------------------------------------------------
// OpenGL space.

// A new OpenGL space of frame {0, 0, width, height}: double-buffered, compatibility
// profile, swap interval 1, at the screen's full resolution. The init function (or none)
// runs once, when the view's context is first made.
OvOpenGLSpace* ovNewOpenGLSpace(double width, double height, OvOpenGLSpaceInitFunc init,
                                void* initData);
void ovInitOpenGLSpaceRecord(OvOpenGLSpace* space, void* nativeView);
// What the OpenGL painter's create takes: the space's view (a QOpenGLWidget*), a handle whose
// context the painter looks up at each frame; null for null.
void* ovGetOpenGLSpaceContext(const OvOpenGLSpace* space);
// Ends the frame that the redraw drew: what was sent to the context is flushed; the view
// shows it once its redraw returns.
void ovSwapOpenGLSpaceBuffer(OvOpenGLSpace* space);
void ovSetOpenGLSpaceVisible(OvOpenGLSpace* space, bool visible);
void ovResetOpenGLSpaceTransformation(OvOpenGLSpace* space);

// How many frames of either space have reached the screen: the OpenGL view's window composed
// and swapped, the Vulkan window's redraw presented while the window was exposed. 0 for an
// element of another type.
uint64_t ovGetDrawingSpaceFramesShown(const Ov_UIElement* space);

// ---------------------------------------------------------------------------------------
// The transformation of either type (other elements have none: null, and nothing changes).

const double* ovGetSpaceTransformation(const Ov_UIElement* space);
// Column 2 += dx x column 0 + dy x column 1.
void ovTranslateSpaceTransformation(Ov_UIElement* space, double dx, double dy);
// Columns 0 and 1 times the factor.
void ovScaleSpaceTransformation(Ov_UIElement* space, double factor);
void ovResetSpaceTransformation(Ov_UIElement* space); // the identity
