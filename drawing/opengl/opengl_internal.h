// What the files of the OpenGL device share: the device record and the shape drawing.
#pragma once
#include <cstdint>

#include "drawing/painter.h"
#include "drawing/screen_pixels.h"

class QOpenGLWidget;
class QOpenGLContext;
class QOpenGLFunctions_2_0;
class QSurface;
struct OvOffscreenGLContext;

// Where the current transform puts a point in window pixels: (a x + c y + e, b x + d y + f).
// slackX and slackY bound the window-pixel size of the terms that the driver adds up in
// single precision on the way, which its rounding is relative to.
struct OpenGLPlacement {
    double a, b, c, d, e, f;
    double slackX, slackY;
    double snap;   // the driver's subpixel step: how far it may move a vertex, twice over
    uint8_t known; // 0 when the driver's matrix can no longer be told from here
    // The driver's own single-precision modelview, worked out with its operations in its
    // order; plain is 1 while it is that and turns nothing, so that a vertex can be taken
    // through it here to the very clip coordinates the driver would compute.
    float model[16];
    uint8_t plain;
};

// The device record (plain allocation), owned by its painter.
struct OpenGLDevice {
    QOpenGLWidget* view;             // the space's view given at creation, or null off screen
    OvOffscreenGLContext* offscreen; // off screen: made at the first beginDrawing, kept
    uint8_t drawing;                 // 1 between beginDrawing and endDrawing
    ScreenPixels pixels;             // the drawing rectangle in device pixels
    QOpenGLFunctions_2_0* gl;        // while drawing; null when the frame has no target
    QOpenGLContext* previousContext; // off screen: current before beginDrawing, made current again
    QSurface* previousSurface;       //   at endDrawing
    // Between beginPage and endPage: the transform mirrored here, the stack of pushed ones,
    // and the pixels that can show (the viewport within the target) for leaving out
    // triangles that cover none of them. placed is 0 when the context's state lets a
    // filled triangle cover more than the pixels whose centres it contains, or the
    // transform is not known; then everything is sent.
    uint8_t placed;
    uint8_t arrays; // 1 when the triangles may go as a client-side array
    OpenGLPlacement placement;
    OpenGLPlacement* pushed;
    int64_t pushedCount, pushedCapacity;
    double showX0, showX1, showY0, showY1;
    // Whether the driver's vertex arithmetic is known (see mirroredDriver), the projection
    // as the driver holds it, the modelview stack depth and how deep it may go, and the
    // rows of the driver's projection times modelview for the current transform.
    uint8_t mirrored;
    float projection[16];
    int64_t modelDepth, modelDepthLimit;
    uint8_t clipKnown;
    float clipRows[6]; // x = (r0 x + r1 y) + r2, y = (r3 x + r4 y) + r5
    // The triangles not yet sent: x, y pairs in single precision, as the driver keeps them.
    // Without clipped, in the transform and the colour current when they were added;
    // with it, already in clip coordinates with an RGBA colour each, to be sent with
    // identity matrices, so that transforms and colours need not end them.
    float* vertices;
    float* colors;
    int64_t vertexCount, vertexCapacity;
    uint8_t clipped;
    uint8_t colorSent; // colorBytes is the context's current colour
    uint8_t colorBytes[4];
};

inline OpenGLDevice* openglDeviceOf(Painter* painter) {
    return static_cast<OpenGLDevice*>(painterGetDevice(painter));
}

// Makes a colour current (bytes clamped and truncated) while the device draws.
void openglSendColor(Painter* painter, const OvColor* color);

// Sends the triangles kept so far; before anything else changes the context's state.
void openglFlushTriangles(OpenGLDevice* device);

// Sends the kept triangles when they depend on the current transform and colour: before
// either changes.
inline void openglFlushTransformed(OpenGLDevice* device) {
    if (!device->clipped) openglFlushTriangles(device);
}

// The current transform's rows from shape to clip coordinates, as the driver computes
// them; false when the vertices must go through the driver's own transform.
bool openglClipRows(OpenGLDevice* device);

// The drawing operations (opengl_shapes.cpp).
void openglDrawLine(Painter* painter, double x1, double y1, double x2, double y2);
void openglDrawTriangle(Painter* painter, double x1, double y1, double x2, double y2, double x3,
                        double y3);
void openglDrawQuad(Painter* painter, double left, double right, double bottom, double top);
void openglDrawEllipse(Painter* painter, double cx, double cy, double radius, double start,
                       double end);
void openglDrawCubicCurve(Painter* painter, const double coefficients[8]);
