// The OpenGL device's record, frames, transforms, colours and read-back.
#include "drawing/opengl/opengl_device.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_0>
#include <QOpenGLWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "drawing/opengl/offscreen_gl_context.h"
#include "drawing/opengl/opengl_functions.h"
#include "drawing/opengl/opengl_internal.h"
#include "foundation/colour_pixels.h"
#include "foundation/matrix44.h"
#include "foundation/runtime.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// Past this angle (in radians) the driver's single-precision sine and cosine drift too far
// from ours to say which pixels a triangle covers, so nothing under it is left out.
constexpr double kLargestPlacedAngle = 8;

void endPlacing(OpenGLDevice* device) {
    device->placed = 0;
    device->arrays = 0;
    device->mirrored = 0;
    device->clipKnown = 0;
    device->placement.plain = 0;
    device->pushedCount = 0;
}

/*
 * The driver's own matrix steps in single precision, in its order of operations (column
 * major, as GL keeps them): product = a b, each element the sum from the first term on.
 */
void floatProduct(float product[16], const float a[16], const float b[16]) {
    float p[16];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            float sum = a[i] * b[4 * j];
            sum = sum + a[4 + i] * b[4 * j + 1];
            sum = sum + a[8 + i] * b[4 * j + 2];
            sum = sum + a[12 + i] * b[4 * j + 3];
            p[4 * j + i] = sum;
        }
    std::memcpy(product, p, sizeof p);
}

void floatIdentity(float m[16]) {
    for (int i = 0; i < 16; i++)
        m[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

void floatTranslate(float m[16], float x, float y) {
    for (int i = 0; i < 4; i++) {
        float sum = m[i] * x;
        sum = sum + m[4 + i] * y;
        sum = sum + m[8 + i] * 0.0f;
        m[12 + i] = sum + m[12 + i];
    }
}

void floatScale(float m[16], float x, float y) {
    for (int i = 0; i < 4; i++) {
        m[i] *= x;
        m[4 + i] *= y;
    }
}

/*
 * Whether the driver is one whose vertex arithmetic is known to be the plain single-precision
 * steps above, without fused multiply-adds: Mesa's llvmpipe. There, a vertex taken through
 * the same steps here and drawn with identity matrices lands on the very same clip
 * coordinates as through the driver's own transform. Nothing that reads the transform
 * besides the position may be on (lighting, fog, user clip planes), and the stacks need
 * room for the identity matrices.
 */
bool mirroredDriver(QOpenGLFunctions_2_0* gl) {
    const auto* renderer = reinterpret_cast<const char*>(gl->glGetString(GL_RENDERER));
    if (!renderer || std::strncmp(renderer, "llvmpipe", 8) != 0) return false;
    if (gl->glIsEnabled(GL_LIGHTING) || gl->glIsEnabled(GL_FOG)) return false;
    for (GLenum plane = GL_CLIP_PLANE0; plane <= GL_CLIP_PLANE5; plane++)
        if (gl->glIsEnabled(plane)) return false;
    GLint depth = 0, limit = 0;
    gl->glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    gl->glGetIntegerv(GL_MAX_PROJECTION_STACK_DEPTH, &limit);
    return depth < limit;
}

/*
 * Whether a filled triangle covers exactly the pixels whose centres it contains: not with
 * multisampling, polygon smoothing or polygons drawn as outlines or points. Then the
 * viewport as the driver took it (it clamps what it cannot hold) and the target's size
 * give the pixels that can show, and the projection and the first translation the
 * placement of the page.
 */
void beginPlacing(OpenGLDevice* device, QOpenGLFunctions_2_0* gl, const OvMatrix44& projection,
                  double ox, double oy, int64_t targetWidth, int64_t targetHeight) {
    endPlacing(device);
    GLint sampleBuffers = 0, polygonModes[2] = {0, 0}, viewport[4] = {0, 0, 0, 0};
    GLint subpixelBits = 0;
    gl->glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    gl->glGetIntegerv(GL_SUBPIXEL_BITS, &subpixelBits);
    gl->glGetIntegerv(GL_POLYGON_MODE, polygonModes);
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    // Every driver snaps to at least 4 bits; one that says less is not taken at its word.
    bool exact = sampleBuffers == 0 && subpixelBits >= 4 && !gl->glIsEnabled(GL_POLYGON_SMOOTH) &&
                 polygonModes[0] == GL_FILL && polygonModes[1] == GL_FILL;
    // The triangles go as an array only when nothing else would be read with them.
    GLint arrayBuffer = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    device->arrays =
        arrayBuffer == 0 && !gl->glIsEnabled(GL_VERTEX_ARRAY) && !gl->glIsEnabled(GL_COLOR_ARRAY) &&
        !gl->glIsEnabled(GL_NORMAL_ARRAY) && !gl->glIsEnabled(GL_TEXTURE_COORD_ARRAY) &&
        !gl->glIsEnabled(GL_SECONDARY_COLOR_ARRAY) && !gl->glIsEnabled(GL_FOG_COORD_ARRAY) &&
        !gl->glIsEnabled(GL_EDGE_FLAG_ARRAY) && !gl->glIsEnabled(GL_INDEX_ARRAY);
    if (!exact) return;
    const double* m = projection.m;
    double halfWidth = viewport[2] / 2.0, halfHeight = viewport[3] / 2.0;
    OpenGLPlacement& p = device->placement;
    p.a = halfWidth * m[0];
    p.c = halfWidth * m[4];
    p.b = halfHeight * m[1];
    p.d = halfHeight * m[5];
    p.e = viewport[0] + halfWidth * (m[12] + 1) + p.a * ox + p.c * oy;
    p.f = viewport[1] + halfHeight * (m[13] + 1) + p.b * ox + p.d * oy;
    p.slackX = std::abs(static_cast<double>(viewport[0])) + halfWidth * (std::abs(m[12]) + 1) +
               std::abs(p.a * ox) + std::abs(p.c * oy);
    p.slackY = std::abs(static_cast<double>(viewport[1])) + halfHeight * (std::abs(m[13]) + 1) +
               std::abs(p.b * ox) + std::abs(p.d * oy);
    p.snap = std::ldexp(1.0, -std::min(subpixelBits, 16));
    p.known = std::isfinite(p.a + p.b + p.c + p.d + p.e + p.f + p.slackX + p.slackY);
    // The page's matrices as the driver made them: the projection from single precision,
    // then the modelview's translation (the turn by 0 and the scale by 1 change nothing).
    device->mirrored = device->arrays && mirroredDriver(gl);
    float identity[16], given[16];
    floatIdentity(identity);
    for (int i = 0; i < 16; i++)
        given[i] = static_cast<float>(m[i]);
    floatProduct(device->projection, identity, given);
    floatIdentity(p.model);
    floatTranslate(p.model, static_cast<float>(ox), static_cast<float>(oy));
    p.plain = p.known && device->mirrored;
    GLint depth = 0, limit = 0;
    gl->glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    gl->glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &limit);
    device->modelDepth = depth;
    device->modelDepthLimit = limit;
    device->clipKnown = 0;
    device->showX0 = std::max<double>(viewport[0], 0);
    device->showY0 = std::max<double>(viewport[1], 0);
    device->showX1 = std::min<double>(static_cast<double>(viewport[0]) + viewport[2],
                                      static_cast<double>(targetWidth));
    device->showY1 = std::min<double>(static_cast<double>(viewport[1]) + viewport[3],
                                      static_cast<double>(targetHeight));
    device->placed = 1;
}

/*
 * The placement after glTranslated(x, y), glRotated(angle), glScaled(sx, sy).
 */
void pushPlacement(OpenGLDevice* device, double x, double y, double angle, double sx, double sy) {
    if (!device->placed) return;
    if (device->pushedCount == device->pushedCapacity) {
        int64_t capacity = device->pushedCapacity ? 2 * device->pushedCapacity : 16;
        device->pushed = static_cast<OpenGLPlacement*>(ovReallocOrFail(
            device->pushed, static_cast<uint64_t>(capacity) * sizeof(OpenGLPlacement)));
        device->pushedCapacity = capacity;
    }
    OpenGLPlacement& p = device->placement;
    device->pushed[device->pushedCount++] = p;
    device->modelDepth++;
    device->clipKnown = 0;
    // One more level must stay free for the identity matrix the kept vertices are sent with.
    float degrees = static_cast<float>(angle * kDegreesPerRadian);
    if (p.plain && degrees == 0 && device->modelDepth < device->modelDepthLimit) {
        floatTranslate(p.model, static_cast<float>(x), static_cast<float>(y));
        floatScale(p.model, static_cast<float>(sx), static_cast<float>(sy));
    } else {
        p.plain = 0;
    }
    if (!p.known) return;
    p.slackX += (std::abs(p.a) + std::abs(p.c)) * (std::abs(x) + std::abs(y));
    p.slackY += (std::abs(p.b) + std::abs(p.d)) * (std::abs(x) + std::abs(y));
    p.e += p.a * x + p.c * y;
    p.f += p.b * x + p.d * y;
    if (!(std::abs(angle) <= kLargestPlacedAngle)) {
        p.known = 0;
        p.plain = 0;
        return;
    }
    double cosine = std::cos(angle), sine = std::sin(angle);
    double a = p.a * cosine + p.c * sine, c = p.c * cosine - p.a * sine;
    double b = p.b * cosine + p.d * sine, d = p.d * cosine - p.b * sine;
    p.a = a * sx;
    p.b = b * sx;
    p.c = c * sy;
    p.d = d * sy;
    p.known = std::isfinite(p.a + p.b + p.c + p.d + p.e + p.f + p.slackX + p.slackY);
    p.plain = p.plain && p.known;
}

void popPlacement(OpenGLDevice* device) {
    if (!device->placed) return;
    device->clipKnown = 0;
    if (device->pushedCount == 0) {
        device->placement.known = 0; // a pop without its push: the driver's matrix is unknown
        device->placement.plain = 0;
        return;
    }
    device->modelDepth--;
    device->placement = device->pushed[--device->pushedCount];
}

void* openglCreate(void* createArgument) {
    auto* device = static_cast<OpenGLDevice*>(ovMallocOrFail(sizeof(OpenGLDevice)));
    device->view = static_cast<QOpenGLWidget*>(createArgument);
    device->offscreen = nullptr;
    device->drawing = 0;
    device->pixels = ScreenPixels{OvRect{{0, 0}, {0, 0}}, 0, 0, 0, 0};
    device->gl = nullptr;
    device->previousContext = nullptr;
    device->previousSurface = nullptr;
    device->placed = 0;
    device->arrays = 0;
    device->placement = OpenGLPlacement{};
    device->pushed = nullptr;
    device->pushedCount = 0;
    device->pushedCapacity = 0;
    device->showX0 = device->showX1 = device->showY0 = device->showY1 = 0;
    device->mirrored = 0;
    device->modelDepth = device->modelDepthLimit = 0;
    device->clipKnown = 0;
    device->vertices = nullptr;
    device->colors = nullptr;
    device->clipped = 0;
    device->vertexCount = 0;
    device->vertexCapacity = 0;
    device->colorSent = 0;
    return device;
}

void openglDestroy(void* record) {
    auto* device = static_cast<OpenGLDevice*>(record);
    ovDeleteOffscreenGLContext(device->offscreen);
    std::free(device->pushed);
    std::free(device->vertices);
    std::free(device->colors);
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
    device->colorSent = 0;
    openglSendColor(painter, &painter->strokeColor);
    openglSendColor(painter, &painter->fillColor);
}

void openglEndDrawing(Painter* painter) {
    OpenGLDevice* device = openglDeviceOf(painter);
    openglFlushTriangles(device);
    endPlacing(device);
    device->drawing = 0;
    device->colorSent = 0;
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
 * The pixel size of what the frame draws into: the off-screen framebuffer, or the view's.
 */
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
    int64_t targetWidth, targetHeight;
    targetSize(device, &targetWidth, &targetHeight);
    beginPlacing(device, gl, projection, ox, oy, targetWidth, targetHeight);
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
    openglFlushTriangles(device);
    endPlacing(device);
    device->gl->glMatrixMode(GL_MODELVIEW);
    device->gl->glPopMatrix();
}

void openglPushTransform(Painter* painter, double x, double y, double angle, double sx, double sy) {
    OpenGLDevice* device = openglDeviceOf(painter);
    QOpenGLFunctions_2_0* gl = device->gl;
    if (!gl) return;
    openglFlushTransformed(device);
    pushPlacement(device, x, y, angle, sx, sy);
    gl->glPushMatrix();
    gl->glTranslated(x, y, 0);
    gl->glRotated(angle * kDegreesPerRadian, 0, 0, 1);
    gl->glScaled(sx, sy, 1);
}

void openglPopTransform(Painter* painter) {
    OpenGLDevice* device = openglDeviceOf(painter);
    QOpenGLFunctions_2_0* gl = device->gl;
    if (!gl) return;
    openglFlushTransformed(device);
    popPlacement(device);
    gl->glPopMatrix();
}

void openglSetStrokeColor(Painter* painter) {
    openglSendColor(painter, &painter->strokeColor);
}

void openglSetFillColor(Painter* painter) {
    openglSendColor(painter, &painter->fillColor);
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
    openglFlushTriangles(device);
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
    // The same colour again changes nothing and need not end the triangles kept so far.
    if (device->colorSent && std::memcmp(bytes, device->colorBytes, 4) == 0) return;
    openglFlushTransformed(device);
    device->gl->glColor4ubv(bytes);
    std::memcpy(device->colorBytes, bytes, 4);
    device->colorSent = 1;
}

/*
 * The kept triangles in the order they were made. As an array the driver reads the same
 * single-precision pairs that glVertex2d would have handed it.
 */
void openglFlushTriangles(OpenGLDevice* device) {
    int64_t count = device->vertexCount;
    device->vertexCount = 0;
    QOpenGLFunctions_2_0* gl = device->gl;
    if (count == 0 || !gl) return;
    if (device->clipped) {
        // Identity matrices leave the clip coordinates as they are, exactly.
        gl->glMatrixMode(GL_PROJECTION);
        gl->glPushMatrix();
        gl->glLoadIdentity();
        gl->glMatrixMode(GL_MODELVIEW);
        gl->glPushMatrix();
        gl->glLoadIdentity();
        gl->glEnableClientState(GL_VERTEX_ARRAY);
        gl->glEnableClientState(GL_COLOR_ARRAY);
        gl->glVertexPointer(2, GL_FLOAT, 0, device->vertices);
        gl->glColorPointer(4, GL_FLOAT, 0, device->colors);
        gl->glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
        gl->glDisableClientState(GL_COLOR_ARRAY);
        gl->glDisableClientState(GL_VERTEX_ARRAY);
        gl->glPopMatrix();
        gl->glMatrixMode(GL_PROJECTION);
        gl->glPopMatrix();
        gl->glMatrixMode(GL_MODELVIEW);
        // A colour array leaves the current colour undefined; lines drawn directly use it.
        if (device->colorSent) gl->glColor4ubv(device->colorBytes);
        return;
    }
    if (device->arrays) {
        gl->glEnableClientState(GL_VERTEX_ARRAY);
        gl->glVertexPointer(2, GL_FLOAT, 0, device->vertices);
        gl->glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
        gl->glDisableClientState(GL_VERTEX_ARRAY);
        return;
    }
    gl->glBegin(GL_TRIANGLES);
    for (int64_t i = 0; i < count; i++)
        gl->glVertex2f(device->vertices[2 * i], device->vertices[2 * i + 1]);
    gl->glEnd();
}

bool openglClipRows(OpenGLDevice* device) {
    if (!device->placed || !device->placement.plain) return false;
    if (device->clipKnown) return true;
    float mvp[16];
    floatProduct(mvp, device->projection, device->placement.model);
    for (float v : mvp)
        if (!std::isfinite(v)) {
            device->placement.plain = 0;
            return false;
        }
    // The driver's vertex program sums x, y, z (here 0) and w (1) times the columns.
    float* r = device->clipRows;
    r[0] = mvp[0], r[1] = mvp[4], r[2] = mvp[12];
    r[3] = mvp[1], r[4] = mvp[5], r[5] = mvp[13];
    device->clipKnown = 1;
    return true;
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
