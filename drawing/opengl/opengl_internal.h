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

// The device record (plain allocation), owned by its painter.
struct OpenGLDevice {
    QOpenGLWidget* view;             // the space's view given at creation, or null off screen
    OvOffscreenGLContext* offscreen; // off screen: made at the first beginDrawing, kept
    uint8_t drawing;                 // 1 between beginDrawing and endDrawing
    ScreenPixels pixels;             // the drawing rectangle in device pixels
    QOpenGLFunctions_2_0* gl;        // while drawing; null when the frame has no target
    QOpenGLContext* previousContext; // off screen: current before beginDrawing, made current again
    QSurface* previousSurface;       //   at endDrawing
};

inline OpenGLDevice* openglDeviceOf(Painter* painter) {
    return static_cast<OpenGLDevice*>(painterGetDevice(painter));
}

// Makes a colour current (bytes clamped and truncated) while the device draws.
void openglSendColor(Painter* painter, const OvColor* color);

// The drawing operations (opengl_shapes.cpp).
void openglDrawLine(Painter* painter, double x1, double y1, double x2, double y2);
void openglDrawTriangle(Painter* painter, double x1, double y1, double x2, double y2, double x3,
                        double y3);
void openglDrawQuad(Painter* painter, double left, double right, double bottom, double top);
void openglDrawEllipse(Painter* painter, double cx, double cy, double radius, double start,
                       double end);
void openglDrawCubicCurve(Painter* painter, const double coefficients[8]);
