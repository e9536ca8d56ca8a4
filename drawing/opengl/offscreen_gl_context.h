// Off-screen OpenGL: a context of its own on an off-screen surface, with a framebuffer of
// an RGBA renderbuffer that the OpenGL painter draws into when it has no view.
#pragma once
#include <cstdint>

class QOpenGLContext;
class QOffscreenSurface;

struct OvOffscreenGLContext {
    QOpenGLContext* context;    // compatibility profile, shares nothing
    QOffscreenSurface* surface; // what the context is made current on
    uint32_t framebuffer;       // 0 until a framebuffer is attached
    uint32_t renderbuffer;      // 0 until a framebuffer is attached
};

// A new context, or null (with a reason in *why when given) when no OpenGL context can be
// made: no Qt application, no display, no driver. Ended with ovDeleteOffscreenGLContext.
OvOffscreenGLContext* ovNewOffscreenGLContext(const char** why = nullptr);
// Makes the context current and attaches a framebuffer of width x height RGBA pixels,
// bound for drawing. False when the framebuffer cannot be made complete (a zero or too
// large size); nothing stays attached then.
bool ovAttachOffscreenFramebuffer(OvOffscreenGLContext* context, uint64_t width, uint64_t height);
// Deletes the renderbuffer and the framebuffer (names back to 0).
void ovDetachOffscreenFramebuffer(OvOffscreenGLContext* context);
// Ends the context and frees the record.
void ovDeleteOffscreenGLContext(OvOffscreenGLContext* context);
// Waits until everything sent to the context is done.
void ovFlushOffscreenGLContext(OvOffscreenGLContext* context);
