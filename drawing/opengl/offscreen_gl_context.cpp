#include "drawing/opengl/offscreen_gl_context.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_0>
#include <QSurfaceFormat>
#include <cstdlib>

#include "drawing/opengl/opengl_functions.h"
#include "foundation/runtime.h"

namespace {

/*
 * 32-bit colour with 8 bits of alpha, no depth: the painter draws flat shapes only. The
 * compatibility profile keeps the fixed-function calls the device uses.
 */
QSurfaceFormat offscreenFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    return format;
}

void fail(const char** why, const char* reason) {
    if (why) *why = reason;
}

} // namespace

/*
 * Qt makes off-screen surfaces and contexts only on the thread of a running Qt GUI
 * application; without one the painter gets null and reports that it cannot draw.
 */
OvOffscreenGLContext* ovNewOffscreenGLContext(const char** why) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        fail(why, "off-screen OpenGL needs a Qt GUI application");
        return nullptr;
    }
    auto* surface = new QOffscreenSurface();
    surface->setFormat(offscreenFormat());
    surface->create();
    auto* context = new QOpenGLContext();
    context->setFormat(offscreenFormat());
    if (!surface->isValid() || !context->create()) {
        delete context;
        delete surface;
        fail(why, "no OpenGL context could be made");
        return nullptr;
    }
    auto* record = static_cast<OvOffscreenGLContext*>(ovMallocOrFail(sizeof(OvOffscreenGLContext)));
    record->context = context;
    record->surface = surface;
    record->framebuffer = 0;
    record->renderbuffer = 0;
    return record;
}

/*
 * The renderbuffer's RGBA8 storage is what glReadPixels reads. A size the driver cannot
 * store leaves the framebuffer incomplete; then nothing stays attached, so no drawing
 * lands in the window system's framebuffer instead.
 */
bool ovAttachOffscreenFramebuffer(OvOffscreenGLContext* context, uint64_t width, uint64_t height) {
    if (!context->context->makeCurrent(context->surface)) return false;
    QOpenGLFunctions_2_0* gl = ovGLFunctionsOf(context->context);
    if (!gl) return false;
    if (width == 0 || height == 0) return false;
    GLint maxSize = 0;
    gl->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width > static_cast<uint64_t>(maxSize) || height > static_cast<uint64_t>(maxSize))
        return false;
    QOpenGLFunctions* fb = context->context->functions();
    GLuint names[1];
    fb->glGenFramebuffers(1, names);
    context->framebuffer = names[0];
    fb->glBindFramebuffer(GL_FRAMEBUFFER, context->framebuffer);
    fb->glGenRenderbuffers(1, names);
    context->renderbuffer = names[0];
    fb->glBindRenderbuffer(GL_RENDERBUFFER, context->renderbuffer);
    fb->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(width),
                              static_cast<GLsizei>(height));
    fb->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  context->renderbuffer);
    if (fb->glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        ovDetachOffscreenFramebuffer(context);
        return false;
    }
    return true;
}

void ovDetachOffscreenFramebuffer(OvOffscreenGLContext* context) {
    if (context->framebuffer == 0 && context->renderbuffer == 0) return;
    if (context->context->makeCurrent(context->surface)) {
        QOpenGLFunctions* fb = context->context->functions();
        fb->glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLuint name = context->renderbuffer;
        fb->glDeleteRenderbuffers(1, &name);
        name = context->framebuffer;
        fb->glDeleteFramebuffers(1, &name);
    }
    context->renderbuffer = 0;
    context->framebuffer = 0;
}

void ovDeleteOffscreenGLContext(OvOffscreenGLContext* context) {
    if (!context) return;
    ovDetachOffscreenFramebuffer(context);
    if (QOpenGLContext::currentContext() == context->context) context->context->doneCurrent();
    delete context->context;
    delete context->surface;
    std::free(context);
}

void ovFlushOffscreenGLContext(OvOffscreenGLContext* context) {
    if (context->context->makeCurrent(context->surface)) context->context->functions()->glFinish();
}
