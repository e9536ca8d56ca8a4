// The OpenGL device's record, frames, transforms, colours and read-back.
#include "drawing/opengl/opengl_device.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_0>
#include <QOpenGLWidget>
#include <cmath>
#include <cstdlib>

#include "drawing/opengl/offscreen_gl_context.h"
#include "drawing/opengl/opengl_functions.h"
#include "drawing/opengl/opengl_internal.h"
#include "foundation/colour_pixels.h"
#include "foundation/matrix44.h"
#include "foundation/runtime.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

void* openglCreate(void* createArgument) {
    auto* device = static_cast<OpenGLDevice*>(ovMallocOrFail(sizeof(OpenGLDevice)));
    device->view = static_cast<QOpenGLWidget*>(createArgument);
    device->offscreen = nullptr;
    device->drawing = 0;
    device->pixels = ScreenPixels{OvRect{{0, 0}, {0, 0}}, 0, 0, 0, 0};
    device->gl = nullptr;
    device->previousContext = nullptr;
    device->previousSurface = nullptr;
    return device;
}

void openglDestroy(void* record) {
    auto* device = static_cast<OpenGLDevice*>(record);
    ovDeleteOffscreenGLContext(device->offscreen);
    std::free(device);
}

/*
 * The view's context exists only once the view has been shown, so it is looked up for every
 * frame. The view binds its own framebuffer before paintGL, but a frame may also be drawn
 * from elsewhere; binding defaultFramebufferObject() here makes both the same.
 */
QOpenGLFunctions_2_0* beginOnScreen(OpenGLDevice* device) {
    QOpenGLContext* context = device->view->context();
    if (!context || !device->view->isValid()) return nullptr;
    if (QOpenGLContext::currentContext() != context) device->view->makeCurrent();
    if (QOpenGLContext::currentContext() != context) return nullptr;
    QOpenGLFunctions_2_0* gl = ovGLFunctionsOf(context);
    if (gl)
        context->functions()->glBindFramebuffer(GL_FRAMEBUFFER,
                                                device->view->defaultFramebufferObject());
    return gl;
}

/*
 * The context is kept for the painter's life and only the framebuffer is made per frame:
 * making a context costs far more than a frame of a symbol image. Whatever context was
 * current before (a view's, in the middle of its paintGL) is made current again at the end.
 */
QOpenGLFunctions_2_0* beginOffScreen(OpenGLDevice* device) {
    device->previousContext = QOpenGLContext::currentContext();
    device->previousSurface =
        device->previousContext ? device->previousContext->surface() : nullptr;
    if (!device->offscreen) device->offscreen = ovNewOffscreenGLContext();
    if (!device->offscreen) return nullptr;
    if (!ovAttachOffscreenFramebuffer(device->offscreen, device->pixels.width,
                                      device->pixels.height))
        return nullptr;
    return ovGLFunctionsOf(device->offscreen->context);
}

void openglBeginDrawing(Painter* painter, OvRect rect) {
    OpenGLDevice* device = openglDeviceOf(painter);
    device->pixels = screenPixelsOf(painter, rect);
    device->gl = device->view ? beginOnScreen(device) : beginOffScreen(device);
    device->drawing = 1;
    openglSendColor(painter, &painter->strokeColor);
    openglSendColor(painter, &painter->fillColor);
}

void openglEndDrawing(Painter* painter) {
    OpenGLDevice* device = openglDeviceOf(painter);
    device->drawing = 0;
    device->gl = nullptr;
    if (device->view || !device->offscreen) return;
    ovDetachOffscreenFramebuffer(device->offscreen);
    if (device->previousContext && device->previousSurface)
        device->previousContext->makeCurrent(device->previousSurface);
    else
        device->offscreen->context->doneCurrent();
    device->previousContext = nullptr;
    device->previousSurface = nullptr;
}

/*
 * The projection shows the visible rectangle; an odd-sized target is moved by half a pixel
 * so that lines on whole device units fall on pixel centres.
 */
void openglBeginPage(Painter* painter, const OvColor* clearColor, OvRect visible) {
    OpenGLDevice* device = openglDeviceOf(painter);
    QOpenGLFunctions_2_0* gl = device->gl;
    if (!gl) return;
    gl->glViewport(static_cast<GLint>(device->pixels.x), static_cast<GLint>(device->pixels.y),
                   static_cast<GLsizei>(device->pixels.width),
                   static_cast<GLsizei>(device->pixels.height));
    OvMatrix44 projection;
    ovMakeOrthographicMatrix(&projection, visible.pos.x, visible.pos.x + visible.size.width,
                             visible.pos.y, visible.pos.y + visible.size.height, -1, 1);
    gl->glMatrixMode(GL_PROJECTION);
    gl->glLoadIdentity();
    gl->glMultMatrixd(projection.m);
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadIdentity();
    gl->glPushMatrix();
    double scale = painterGetScale(painter);
    double ox = device->pixels.width % 2 == 1 ? 0.5 / scale : 0.0;
    double oy = device->pixels.height % 2 == 1 ? 0.5 / scale : 0.0;
    gl->glTranslated(ox, oy, 0);
    gl->glRotated(0, 0, 0, 1);
    gl->glScaled(1, 1, 1);
    gl->glEnable(GL_BLEND);
    gl->glEnable(GL_POINT_SMOOTH);
    gl->glEnable(GL_LINE_SMOOTH);
    gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (clearColor) {
        gl->glClearColor(clearColor->red, clearColor->green, clearColor->blue, clearColor->alpha);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    }
}

void openglEndPage(Painter* painter) {
    OpenGLDevice* device = openglDeviceOf(painter);
    if (!device->gl) return;
    device->gl->glMatrixMode(GL_MODELVIEW);
    device->gl->glPopMatrix();
}

void openglPushTransform(Painter* painter, double x, double y, double angle, double sx, double sy) {
    QOpenGLFunctions_2_0* gl = openglDeviceOf(painter)->gl;
    if (!gl) return;
    gl->glPushMatrix();
    gl->glTranslated(x, y, 0);
    gl->glRotated(angle * kDegreesPerRadian, 0, 0, 1);
    gl->glScaled(sx, sy, 1);
}

void openglPopTransform(Painter* painter) {
    QOpenGLFunctions_2_0* gl = openglDeviceOf(painter)->gl;
    if (gl) gl->glPopMatrix();
}

void openglSetStrokeColor(Painter* painter) {
    openglSendColor(painter, &painter->strokeColor);
}

void openglSetFillColor(Painter* painter) {
    openglSendColor(painter, &painter->fillColor);
}

// The pixel size of what the frame draws into: the off-screen framebuffer, or the view's.
void targetSize(OpenGLDevice* device, int64_t* width, int64_t* height) {
    if (!device->view) {
        *width = static_cast<int64_t>(device->pixels.width);
        *height = static_cast<int64_t>(device->pixels.height);
        return;
    }
    double ratio = device->view->devicePixelRatioF();
    *width = screenWholePixels(std::floor(device->view->width() * ratio + 0.5));
    *height = screenWholePixels(std::floor(device->view->height() * ratio + 0.5));
}

/*
 * Reads the drawing rectangle (origin and size in pixels), limited to the target so that
 * a rectangle that reaches past it never reads outside; the alpha then gets the gamma of
 * 2.2 that the screen puts on the blended alpha.
 */
void openglReadPixels(Painter* painter, PixelReadback* readback) {
    OpenGLDevice* device = openglDeviceOf(painter);
    QOpenGLFunctions_2_0* gl = device->gl;
    if (!gl) return;
    int64_t targetWidth, targetHeight;
    targetSize(device, &targetWidth, &targetHeight);
    ScreenPixels region = screenReadRegion(device->pixels, targetWidth, targetHeight);
    if (region.width == 0 || region.height == 0) return;
    uint64_t width = region.width, height = region.height;
    int64_t x0 = region.x, y0 = region.y;
    auto* pixels = static_cast<uint8_t*>(ovMallocOrNull(width * height * 4));
    if (!pixels) return;
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl->glReadPixels(static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(width),
                     static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    uint8_t gamma[256];
    for (int a = 0; a < 256; a++)
        gamma[a] = static_cast<uint8_t>(std::pow(a / 255.0, 0.45454545454545453) * 255);
    for (uint64_t i = 0; i < width * height; i++)
        pixels[4 * i + 3] = gamma[pixels[4 * i + 3]];
    readback->pixels = pixels;
    readback->width = width;
    readback->height = height;
    readback->bytesPerPixel = 4;
}

} // namespace

void openglSendColor(Painter* painter, const OvColor* color) {
    OpenGLDevice* device = openglDeviceOf(painter);
    if (!device->drawing || !device->gl) return;
    uint8_t bytes[4];
    ovFillUInt8ArrayWithColors(bytes, color, OV_PIXEL_RGBA, 1);
    device->gl->glColor4ubv(bytes);
}

const PainterOps openglDeviceOps = {
    .create = openglCreate,
    .destroy = openglDestroy,
    .beginDrawing = openglBeginDrawing,
    .endDrawing = openglEndDrawing,
    .beginPage = openglBeginPage,
    .endPage = openglEndPage,
    .writeToFile = nullptr,
    .appendToBuffer = nullptr,
    .readPixels = openglReadPixels,
    .pushTransform = openglPushTransform,
    .popTransform = openglPopTransform,
    .setStrokeColor = openglSetStrokeColor,
    .setFillColor = openglSetFillColor,
    .setLineWidth = nullptr,
    .drawEllipse = openglDrawEllipse,
    .drawQuad = openglDrawQuad,
    .drawLine = openglDrawLine,
    .drawCubicCurve = openglDrawCubicCurve,
    .drawTriangle = openglDrawTriangle,
    .drawText = nullptr,
};
