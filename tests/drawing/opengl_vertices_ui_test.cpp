// On the software driver the OpenGL device takes vertices through the driver's own
// single-precision transform itself, so that transforms and colours need not end its
// batches; when the projection stack has no room for its identity matrix it leaves the
// transform to the driver. A full stack changes nothing else, so both frames of one scene
// must be the same bytes, and in the driver's feedback mode the same window coordinates
// and colours of every vertex, bit for bit (pixels alone rarely show a coordinate one unit
// in the last place off): scenes of many small shapes, each under its own translation and
// uneven, sometimes mirrored, scale, some turned, on targets of odd and even sizes.
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_0>
#include <cstring>
#include <string>
#include <vector>

#include "drawing/opengl/opengl_functions.h"
#include "drawing/painter.h"
#include "tests/support/gpu_painting.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::GpuEnvironment);

struct Random {
    uint64_t state;
    double next() { // 0 .. 1
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

void drawScene(Painter* p, double width, double height, uint64_t seed, int shapes) {
    Random r{seed};
    for (int i = 0; i < shapes; i++) {
        painterSetFillColor(p, r.next() < 0.5 ? PAINTER_COLOR_NONE
                                              : static_cast<int32_t>(r.next() * 50));
        painterSetStrokeColor(p, static_cast<int32_t>(r.next() * 50));
        painterSetLineWidth(p, 0.05 + r.next() * r.next() * 3);
        double sx = (0.05 + r.next() * r.next() * 2) * (r.next() < 0.1 ? -1 : 1);
        double sy = (0.05 + r.next() * r.next() * 2) * (r.next() < 0.1 ? -1 : 1);
        double angle = r.next() < 0.05 ? r.next() * 7 : 0;
        painterPushTransform(p, r.next() * width, r.next() * height, angle, sx, sy);
        painterPushTransform(p, r.next() * 3 - 1.5, r.next() * 3 - 1.5, 0, 1 + r.next(), 1);
        double kind = r.next();
        double a = r.next() * 8 - 4, b = r.next() * 8 - 4, c = r.next() * 8 - 4;
        double d = r.next() * 8 - 4, e = r.next() * 8 - 4, f = r.next() * 8 - 4;
        if (kind < 0.3)
            painterDrawLine(p, a, b, c, d);
        else if (kind < 0.5)
            painterDrawEllipse(p, a / 4, b / 4, 0.05 + r.next() * 3, 0, 0);
        else if (kind < 0.7)
            painterDrawEllipse(p, a / 4, b / 4, 0.05 + r.next() * 3, c, d);
        else if (kind < 0.85)
            painterDrawTriangle(p, a, b, c, d, e, f);
        else
            painterDrawQuad(p, a, a + r.next() * 4, b, b + r.next() * 4);
        painterPopTransform(p);
        painterPopTransform(p);
    }
}

/*
 * One frame of the scene, read back; with fullStack, the projection stack is filled first.
 * With feedback, the frame is drawn in feedback mode and its vertices land there instead.
 */
vexotest::Readback frame(Painter* painter, OvSize size, uint64_t seed, bool fullStack,
                         std::vector<float>* feedback = nullptr) {
    vexotest::Readback out;
    OvRect rect{{0, 0}, size};
    painterBeginDrawing(painter, rect);
    QOpenGLFunctions_2_0* gl = ovCurrentGLFunctions();
    if (!gl) {
        ADD_FAILURE() << "no current OpenGL context while the device draws";
        painterEndDrawing(painter);
        return out;
    }
    GLint depth = 0, limit = 0;
    gl->glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
    gl->glGetIntegerv(GL_MAX_PROJECTION_STACK_DEPTH, &limit);
    int pushes = fullStack ? limit - depth : 0;
    gl->glMatrixMode(GL_PROJECTION);
    for (int i = 0; i < pushes; i++)
        gl->glPushMatrix();
    gl->glMatrixMode(GL_MODELVIEW);
    if (feedback) {
        feedback->assign(1 << 23, 0);
        gl->glFeedbackBuffer(static_cast<GLsizei>(feedback->size()), GL_3D_COLOR, feedback->data());
        gl->glRenderMode(GL_FEEDBACK);
    }
    const OvColor white{1, 1, 1, 1};
    painterSetScale(painter, 1.5); // before the page, which moves odd sizes by half a pixel
    painterBeginPage(painter, &white, OvRect{{-2.5, -3.5}, {size.width / 1.5, size.height / 1.5}});
    drawScene(painter, size.width / 1.5, size.height / 1.5, seed, feedback ? 1500 : 6000);
    painterEndPage(painter);
    if (feedback) {
        GLint values = gl->glRenderMode(GL_RENDER);
        EXPECT_GT(values, 0) << "the feedback buffer overflowed or stayed empty";
        feedback->resize(values > 0 ? static_cast<size_t>(values) : 0);
    }
    PixelReadback pixels;
    painterReadPixels(painter, &pixels);
    gl->glMatrixMode(GL_PROJECTION);
    for (int i = 0; i < pushes; i++)
        gl->glPopMatrix();
    gl->glMatrixMode(GL_MODELVIEW);
    painterEndDrawing(painter);
    vexotest::takePixels(&pixels, &out);
    return out;
}

TEST(OpenGLVertices, PlacedByTheDeviceTheyGiveTheDriversOwnPixels) {
    Painter* painter = vexotest::newOffscreenPainter(PAINTER_KIND_OPENGL);
    ASSERT_NE(painter, nullptr);
    struct Case {
        OvSize size;
        uint64_t seed;
    };
    const Case cases[] = {{{331, 217}, 1}, {{400, 300}, 2}, {{257, 400}, 3}};
    for (const Case& c : cases) {
        vexotest::Readback placed = frame(painter, c.size, c.seed, false);
        vexotest::Readback driver = frame(painter, c.size, c.seed, true);
        ASSERT_TRUE(placed.ok && driver.ok) << "no read-back for seed " << c.seed;
        ASSERT_EQ(placed.rgba.size(), driver.rgba.size());
        int64_t differing = 0, painted = 0;
        for (size_t i = 0; i < placed.rgba.size(); i += 4) {
            differing += std::memcmp(&placed.rgba[i], &driver.rgba[i], 4) != 0;
            painted += placed.rgba[i] != 255 || placed.rgba[i + 1] != 255;
        }
        EXPECT_EQ(differing, 0) << "seed " << c.seed;
        // A scene that drew almost nothing would show nothing.
        EXPECT_GT(painted, static_cast<int64_t>(placed.rgba.size() / 4 / 4)) << "seed " << c.seed;

        std::vector<float> placedVertices, driverVertices;
        frame(painter, c.size, c.seed, false, &placedVertices);
        frame(painter, c.size, c.seed, true, &driverVertices);
        ASSERT_EQ(placedVertices.size(), driverVertices.size()) << "seed " << c.seed;
        size_t first = 0;
        while (first < placedVertices.size() &&
               std::memcmp(&placedVertices[first], &driverVertices[first], sizeof(float)) == 0)
            first++;
        EXPECT_EQ(first, placedVertices.size())
            << "seed " << c.seed << ": feedback value " << first << " of " << placedVertices.size()
            << " is " << placedVertices[first] << " placed, " << driverVertices[first]
            << " by the driver";
    }
    painterDestroy(painter);
}

} // namespace
