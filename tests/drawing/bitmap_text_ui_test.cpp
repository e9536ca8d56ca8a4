// The bitmap text, drawn through an off-screen OpenGL painter and read back: each glyph
// shows its cell of the font picture pixel for pixel at scales 1 and 2, a newline starts
// 10 x scale pixels lower at the same x, control characters take no room, and a point that
// projects to infinity draws nothing.
#include <gtest/gtest.h>

#include <QOpenGLFunctions_2_0>
#include <string>

#include "drawing/opengl/bitmap_text.h"
#include "drawing/opengl/bitmap_text_internal.h"
#include "drawing/opengl/opengl_functions.h"
#include "drawing/painter.h"
#include "tests/support/gpu_painting.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::GpuEnvironment);

constexpr int32_t kWhite = 8;
constexpr double kWidth = 64, kHeight = 48;

// Draws `text` in white on black at window position (x, y); `before` may change the
// matrices first.
vexotest::Readback drawText(const char* text, double x, double y, int32_t scale,
                            const std::function<void(QOpenGLFunctions_2_0*)>& before = {}) {
    Painter* painter = vexotest::newOffscreenPainter(PAINTER_KIND_OPENGL);
    if (!painter) return vexotest::Readback();
    painterSetFillColor(painter, kWhite);
    vexotest::Readback back = vexotest::drawFrame(
        painter, OvRect{{0, 0}, {kWidth, kHeight}}, OvColor{0, 0, 0, 1}, [&](Painter*) {
            QOpenGLFunctions_2_0* gl = ovCurrentGLFunctions();
            ASSERT_NE(gl, nullptr);
            uint32_t texture = ovNewASCIIFontTexture();
            ASSERT_NE(texture, 0u);
            if (before) before(gl);
            ovDrawASCIIText(texture, text, x, y, 0, scale);
            ovDeleteASCIIFontTexture(texture);
        });
    painterDestroy(painter);
    return back;
}

// Whether the read-back shows the glyph of the picture cell (column, row) with its lower
// left corner at (x, y), and nothing else in the box around it.
void expectGlyph(const vexotest::Readback& back, int column, int row, int x, int y, int scale) {
    for (int j = -1; j <= 9 * scale; j++)
        for (int i = -1; i <= 5 * scale; i++) {
            bool inside = i >= 0 && i < 5 * scale && j >= 0 && j < 9 * scale;
            bool set = inside && ovASCIIFontPixel(5 * column + i / scale, 9 * row + 8 - j / scale);
            QColor seen = back.at(x + i, y + j);
            ASSERT_EQ(seen.red(), set ? 255 : 0)
                << "cell " << column << ", " << row << " pixel " << i << ", " << j;
        }
}

int litPixels(const vexotest::Readback& back) {
    int lit = 0;
    for (uint64_t y = 0; y < back.height; y++)
        for (uint64_t x = 0; x < back.width; x++)
            lit += back.at(x, y).red() > 0;
    return lit;
}

TEST(BitmapText, GlyphsShowTheirCellsAtScalesOneAndTwo) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        vexotest::Readback back = drawText("A", 3, 4, scale);
        ASSERT_TRUE(back.ok);
        expectGlyph(back, 1, 2, 3, 4, scale); // 'A' is 65 = 32 + 16 x 2 + 1
        back = drawText("g~", 3.7, 20.2, scale);
        ASSERT_TRUE(back.ok);
        expectGlyph(back, 7, 4, 3, 20, scale);              // 'g' = 103, the point truncated
        expectGlyph(back, 14, 5, 3 + 6 * scale, 20, scale); // '~' = 126, 6 x scale further on
    }
}

TEST(BitmapText, NewlineStartsLowerAtTheSameXAndControlsTakeNoRoom) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        vexotest::Readback back = drawText("A\tB\nC", 2, 26, scale);
        ASSERT_TRUE(back.ok);
        expectGlyph(back, 1, 2, 2, 26, scale);
        expectGlyph(back, 2, 2, 2 + 6 * scale, 26, scale);  // 'B' right after 'A'
        expectGlyph(back, 3, 2, 2, 26 - 10 * scale, scale); // 'C' a line lower
    }
}

// A projection whose w is 0 at the point leaves the frame black; bytes from 128 on draw nothing.
TEST(BitmapText, PointsAtInfinityAndHighBytesDrawNothing) {
    vexotest::Readback back = drawText("AB", 3, 4, 1, [](QOpenGLFunctions_2_0* gl) {
        const double flat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
        gl->glMatrixMode(GL_PROJECTION);
        gl->glLoadMatrixd(flat);
        gl->glMatrixMode(GL_MODELVIEW);
    });
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(litPixels(back), 0);
    back = drawText("\x80\xff\x01", 3, 4, 1);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(litPixels(back), 0);
}

} // namespace
