// What the tests of the screen devices share: a Qt application under the X server the test
// runs on, Vulkan pinned to the software driver, and one off-screen frame drawn through a
// painter and read back. A test that cannot get a GPU context fails and says why.
#pragma once
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/palette.h"
#include "drawing/painter.h"
#include "drawing/vulkan/vulkan_device.h"

namespace vexotest {

inline constexpr const char* kLavapipeIcd = "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json";

/*
 * Lavapipe is pinned so that every machine, with a GPU or without, renders the same pixels;
 * the application lives for the whole test program (Qt's GL and Vulkan windows need it).
 */
class GpuEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("VK_ICD_FILENAMES", kLavapipeIcd, 1);
        // Mesa unloads its OpenGL driver at exit, and the leak checker then cannot name the
        // driver that keeps its memory to the end; held here, it stays loaded and nameable.
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        static int argc = 1;
        static char name[] = "vexo_gpu_test";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) app_ = new QApplication(argc, argv);
        paletteInit();
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QApplication* app_ = nullptr;
};

// The pixels of one read-back, as the device delivers them: RGBA, rows from the bottom up.
struct Readback {
    std::vector<uint8_t> rgba; //
    uint64_t width = 0;        //
    uint64_t height = 0;       //
    bool ok = false;           // the device gave pixels

    // The pixel at x, y counted from the bottom left.
    QColor at(uint64_t x, uint64_t y) const {
        const uint8_t* p = &rgba[4 * (y * width + x)];
        return QColor(p[0], p[1], p[2], p[3]);
    }
    // As a picture with its first row at the top.
    QImage image() const {
        QImage out(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888);
        for (uint64_t y = 0; y < height; y++)
            std::memcpy(out.scanLine(static_cast<int>(height - 1 - y)), &rgba[4 * y * width],
                        4 * width);
        return out;
    }
};

// A new off-screen painter of `kind`; fails the test (and gives null) when there is none.
inline Painter* newOffscreenPainter(int32_t kind) {
    Painter* painter = painterCreate(kind, nullptr, false);
    if (!painter) {
        ADD_FAILURE() << "no off-screen painter of kind " << kind
                      << (kind == PAINTER_KIND_VULKAN
                              ? std::string(": ") + vulkanUnavailableReason()
                              : std::string(": no OpenGL context"));
    }
    return painter;
}

// Copies what a device's readPixels gave into `out` and frees the device's pixels.
inline void takePixels(PixelReadback* pixels, Readback* out) {
    *out = Readback();
    if (!pixels->pixels) return;
    out->ok = true;
    out->width = pixels->width;
    out->height = pixels->height;
    out->rgba.assign(pixels->pixels, pixels->pixels + pixels->width * pixels->height * 4);
    std::free(pixels->pixels);
}

/*
 * One frame the way the program's off-screen images are drawn: begin drawing over `rect`,
 * `before` (colours set before the page), a page with the clear colour over `visible`,
 * `draw`, end the page, read back, end drawing.
 */
inline Readback drawFrame(Painter* painter, OvRect rect, OvColor clear, OvRect visible,
                          const std::function<void(Painter*)>& draw) {
    Readback out;
    painterBeginDrawing(painter, rect);
    painterBeginPage(painter, &clear, visible);
    draw(painter);
    painterEndPage(painter);
    PixelReadback pixels;
    painterReadPixels(painter, &pixels);
    painterEndDrawing(painter);
    takePixels(&pixels, &out);
    return out;
}

// A frame whose visible rectangle is the drawing rectangle.
inline Readback drawFrame(Painter* painter, OvRect rect, OvColor clear,
                          const std::function<void(Painter*)>& draw) {
    return drawFrame(painter, rect, clear, rect, draw);
}

namespace detail {
inline Readback* readingTarget = nullptr;
inline PainterOps deviceOps[2];

// The device's own end of drawing, after reading the frame where the device allows it.
template <int32_t Kind> void readThenEnd(Painter* painter) {
    PixelReadback pixels;
    painterReadPixels(painter, &pixels);
    if (readingTarget) takePixels(&pixels, readingTarget);
    deviceOps[Kind].endDrawing(painter);
}
} // namespace detail

/*
 * An off-screen painter of a screen device whose end of drawing first reads the frame into
 * *out, for callers that begin and end the drawing themselves (canvasDraw). One at a time.
 */
inline Painter* newReadingPainter(int32_t kind, Readback* out) {
    static PainterOps reading[2];
    const PainterOps* ops = painterGetKindOps(kind);
    if (!ops || kind < 0 || kind > 1) return nullptr;
    detail::deviceOps[kind] = *ops;
    reading[kind] = *ops;
    reading[kind].endDrawing = kind == 0 ? detail::readThenEnd<0> : detail::readThenEnd<1>;
    detail::readingTarget = out;
    Painter* painter = painterCreateWithOps(kind, &reading[kind], nullptr, false);
    if (!painter) ADD_FAILURE() << "no off-screen painter of kind " << kind;
    return painter;
}

} // namespace vexotest
