// On-screen drawing for the tests of the screen devices: plain Qt windows standing in for
// the drawing spaces (a QOpenGLWidget; a Vulkan QWindow in a widget container, its Qt
// instance adopting the painters' shared VkInstance), each drawing its frames through a
// painter made with it, on an X server of the test's own, judged by grabbing the window.
#pragma once
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QPixmap>
#include <QScreen>
#include <QSurfaceFormat>
#include <QThread>
#include <QVulkanInstance>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "drawing/painter.h"
#include "drawing/vulkan/vulkan_device.h"
#include "tests/support/gpu_painting.h"
#include "tests/support/own_display.h"
#include "tests/support/program_driver.h"

namespace vexotest {

// Xvfb and openbox of the test program's own, then the application on them.
class ScreenEnvironment : public GpuEnvironment {
public:
    void SetUp() override {
        std::string why;
        ok_ = display_.start(&why);
        if (!ok_) ADD_FAILURE() << "no X server for the on-screen tests: " << why;
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        GpuEnvironment::SetUp();
    }
    void TearDown() override {
        GpuEnvironment::TearDown();
        display_.stop();
    }

private:
    OwnDisplay display_;
    bool ok_ = false;
};

// Runs the event loop until `done` holds or the patience for the program runs out; the
// condition's last answer.
inline bool settleUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < programPatience.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

// What the X server shows of a window, in pixels from the top left.
inline QImage grabWindow(WId window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(window).toImage().convertToFormat(QImage::Format_RGB32)
                  : QImage();
}

// The window's picture once the server shows it at `size` and it has not changed for a
// quarter of a second (no resize, expose or frame on its way); a failure says so.
inline QImage grabShown(WId window, QSize size) {
    QImage last;
    QElapsedTimer unchanged;
    unchanged.start();
    bool settled = settleUntil([&] {
        QImage shot = grabWindow(window);
        if (shot.size() != size || shot != last) {
            last = shot;
            unchanged.restart();
            return false;
        }
        return unchanged.elapsed() >= 250;
    });
    EXPECT_TRUE(settled) << "the window never settled at " << size.width() << " x " << size.height()
                         << " (it shows " << last.width() << " x " << last.height() << ")";
    return last;
}

using FrameDraw = std::function<void(Painter*)>;

/*
 * One frame the way the spaces draw: begin drawing over the window's frame in points with
 * its pixel ratio, a white page over the same rectangle, the scene, the end.
 */
inline void drawScreenFrame(Painter* painter, double width, double height, double ratio,
                            const FrameDraw& draw, Readback* readback = nullptr) {
    const OvColor white{1, 1, 1, 1};
    OvRect rect{{0, 0}, {width, height}};
    painterSetPixelScale(painter, ratio);
    painterBeginDrawing(painter, rect);
    painterBeginPage(painter, &white, rect);
    draw(painter);
    painterEndPage(painter);
    if (readback) {
        PixelReadback pixels;
        painterReadPixels(painter, &pixels);
        takePixels(&pixels, readback);
    }
    painterEndDrawing(painter);
}

// The OpenGL space's stand-in: a compatibility-profile view whose paintGL draws a frame.
class GLView : public QOpenGLWidget {
public:
    GLView() {
        QSurfaceFormat format;
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setSwapInterval(1);
        setFormat(format);
        painter = painterCreate(PAINTER_KIND_OPENGL, static_cast<QOpenGLWidget*>(this), false);
    }
    ~GLView() override { painterDestroy(painter); }
    Painter* painter;
    FrameDraw draw = [](Painter*) {};
    Readback readback; // what readPixels gave in the last frame
    int frames = 0;

protected:
    void paintGL() override {
        drawScreenFrame(painter, width(), height(), devicePixelRatioF(), draw, &readback);
        frames++;
    }
};

// The Vulkan space's stand-in: a Vulkan window that draws a frame when exposed or asked to.
class VulkanView : public QWindow {
public:
    explicit VulkanView(QVulkanInstance* instance) {
        setSurfaceType(QSurface::VulkanSurface);
        setVulkanInstance(instance);
        painter = painterCreate(PAINTER_KIND_VULKAN, static_cast<QWindow*>(this), false);
    }
    ~VulkanView() override { painterDestroy(painter); }
    Painter* painter;
    FrameDraw draw = [](Painter*) {};
    Readback readback;
    int frames = 0;

    void frame() {
        drawScreenFrame(painter, width(), height(), devicePixelRatio(), draw, &readback);
        frames++;
    }

protected:
    void exposeEvent(QExposeEvent*) override {
        if (isExposed()) frame();
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest && isExposed()) frame();
        return QWindow::event(e);
    }
};

// The Qt instance that adopts the shared VkInstance, as the spaces' instance does; null
// (and a failed test) when there is none.
inline QVulkanInstance* adoptedVulkanInstance() {
    static QVulkanInstance* instance = nullptr;
    if (instance) return instance;
    void* shared = vulkanGetSharedInstance();
    if (!shared) {
        ADD_FAILURE() << "no Vulkan instance: " << vulkanUnavailableReason();
        return nullptr;
    }
    instance = new QVulkanInstance();
    instance->setVkInstance(static_cast<VkInstance>(shared));
    if (!instance->create()) {
        ADD_FAILURE() << "Qt does not take the shared Vulkan instance";
        delete instance;
        instance = nullptr;
    }
    return instance;
}

} // namespace vexotest
