#include "drawing/opengl/bitmap_text.h"

#include <QOpenGLFunctions_2_0>
#include <cmath>
#include <cstdlib>

#include "drawing/opengl/bitmap_text_internal.h"
#include "drawing/opengl/opengl_functions.h"
#include "foundation/matrix44.h"
#include "foundation/runtime.h"

namespace {

constexpr int kPictureWidth = 80;
constexpr int kPictureHeight = 54;

/*
 * Where (x, y, z) lands in window coordinates, as the classic project operation computes
 * it; false when it projects to infinity.
 */
bool project(QOpenGLFunctions_2_0* gl, double x, double y, double z, double* wx, double* wy) {
    double modelview[16], projection[16];
    GLint viewport[4];
    gl->glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    gl->glGetDoublev(GL_PROJECTION_MATRIX, projection);
    gl->glGetIntegerv(GL_VIEWPORT, viewport);
    double eye[4], clip[4];
    for (int r = 0; r < 4; r++)
        eye[r] = modelview[r] * x + modelview[4 + r] * y + modelview[8 + r] * z + modelview[12 + r];
    for (int r = 0; r < 4; r++)
        clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] + projection[8 + r] * eye[2] +
                  projection[12 + r] * eye[3];
    if (std::abs(clip[3]) < 1e-14) return false;
    *wx = viewport[0] + viewport[2] * (clip[0] / clip[3] + 1) / 2;
    *wy = viewport[1] + viewport[3] * (clip[1] / clip[3] + 1) / 2;
    return true;
}

/*
 * A window coordinate as a whole pixel, clamped so that a far point stays defined.
 */
int64_t wholePixel(double value) {
    if (!(value > -1e15)) return value != value ? 0 : -1000000000000000;
    if (value > 1e15) return 1000000000000000;
    return static_cast<int64_t>(value);
}

} // namespace

/*
 * A set bit becomes opaque white and a clear one transparent black, so that the glyphs take
 * the current colour under the modulate mode.
 */
uint32_t ovNewASCIIFontTexture() {
    QOpenGLFunctions_2_0* gl = ovCurrentGLFunctions();
    if (!gl) return 0;
    auto* texels = static_cast<uint8_t*>(ovMallocOrNull(kPictureWidth * kPictureHeight * 4));
    if (!texels) return 0;
    for (int y = 0; y < kPictureHeight; y++)
        for (int x = 0; x < kPictureWidth; x++) {
            uint8_t value = ovASCIIFontPixel(x, y) ? 255 : 0;
            for (int k = 0; k < 4; k++)
                texels[4 * (y * kPictureWidth + x) + k] = value;
        }
    GLuint texture = 0;
    gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPictureWidth, kPictureHeight, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texels);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    std::free(texels);
    return texture;
}

void ovDeleteASCIIFontTexture(uint32_t texture) {
    QOpenGLFunctions_2_0* gl = ovCurrentGLFunctions();
    if (!gl || texture == 0) return;
    GLuint name = texture;
    gl->glDeleteTextures(1, &name);
}

/*
 * The text is placed in window pixels: the projected point, truncated, is the lower left
 * corner of the first character, and an orthographic projection of the viewport's size
 * puts every glyph on whole pixels, one texel to a pixel at scale 1.
 */
void ovDrawASCIIText(uint32_t texture, const char* text, double x, double y, double z,
                     int32_t scale) {
    QOpenGLFunctions_2_0* gl = ovCurrentGLFunctions();
    if (!gl || !text) return;
    double wx, wy;
    if (!project(gl, x, y, z, &wx, &wy)) return;
    GLint viewport[4];
    gl->glGetIntegerv(GL_VIEWPORT, viewport);

    OvMatrix44 ortho;
    ovMakeOrthographicMatrix(&ortho, 0, viewport[2], 0, viewport[3], -1, 1);
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glPushMatrix();
    gl->glLoadIdentity();
    gl->glMatrixMode(GL_PROJECTION);
    gl->glPushMatrix();
    gl->glLoadIdentity();
    gl->glMultMatrixd(ortho.m);
    gl->glEnable(GL_TEXTURE_2D);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    gl->glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    const int64_t s = scale;
    const int64_t startX = wholePixel(wx);
    int64_t pen = startX, line = wholePixel(wy);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++) {
        unsigned char c = *p;
        if (c == '\n') {
            pen = startX;
            line -= 10 * s;
            continue;
        }
        if (c < 32 || c >= 128) continue;
        int code = c - 32, column = code % 16, row = code / 16;
        double left = 5.0 * column / kPictureWidth, right = (5.0 * column + 5) / kPictureWidth;
        double bottom = 9.0 * (row + 1) / kPictureHeight, top = 9.0 * row / kPictureHeight;
        auto px = static_cast<double>(pen), py = static_cast<double>(line);
        gl->glBegin(GL_TRIANGLE_STRIP);
        gl->glTexCoord2d(left, bottom);
        gl->glVertex2d(px, py);
        gl->glTexCoord2d(left, top);
        gl->glVertex2d(px, py + 9.0 * s);
        gl->glTexCoord2d(right, bottom);
        gl->glVertex2d(px + 5.0 * s, py);
        gl->glTexCoord2d(right, top);
        gl->glVertex2d(px + 5.0 * s, py + 9.0 * s);
        gl->glEnd();
        pen += 6 * s;
    }

    gl->glMatrixMode(GL_PROJECTION);
    gl->glPopMatrix();
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glPopMatrix();
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    gl->glDisable(GL_TEXTURE_2D);
}
