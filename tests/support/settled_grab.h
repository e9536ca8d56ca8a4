// A window's picture from the X server once it has settled: the window at its own size on
// the server (the window manager has answered a resize) and the picture unchanged through
// a quiet span of toolkit passes, so that no redraw, relayout or tip is still on its way.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include <functional>
#include <string>

#include "tests/support/toolkit_environment.h"

namespace vexotest {

// How long the picture must stay the same: longer than a frame's throttle and the toolkit's
// delayed redraws.
inline constexpr int kQuietMilliseconds = 250;

// The picture `take` gives once it has stayed the same (and `sized` for it held) through a
// quiet span of toolkit passes; a failure names `what`.
inline QImage settledPicture(const std::function<QImage()>& take,
                             const std::function<bool(const QImage&)>& sized,
                             const std::string& what) {
    QImage last;
    QElapsedTimer unchanged;
    unchanged.start();
    bool settled = runPassesUntil([&] {
        QCoreApplication::sendPostedEvents();
        QImage shot = take();
        if (!sized(shot) || shot != last) {
            last = shot;
            unchanged.restart();
            return false;
        }
        return unchanged.elapsed() >= kQuietMilliseconds;
    });
    EXPECT_TRUE(settled) << what << ": the picture never settled";
    return last;
}

// What the X server shows of the window, once settled at the window's own size.
inline QImage grabSettled(QWidget* widget, const std::string& what) {
    return settledPicture([&] { return widget->screen()->grabWindow(widget->winId()).toImage(); },
                          [&](const QImage& shot) {
                              return shot.size() == widget->size() * widget->devicePixelRatio();
                          },
                          what + " at " + std::to_string(widget->width()) + " x " +
                              std::to_string(widget->height()));
}

// The widget rendered by Qt itself (no server), once its layout and redraws are done.
inline QImage renderSettled(QWidget* widget, const std::string& what) {
    return settledPicture([&] { return widget->grab().toImage(); },
                          [](const QImage& shot) { return !shot.isNull(); }, what);
}

} // namespace vexotest
