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

#include <string>

#include "tests/support/toolkit_environment.h"

namespace vexotest {

// How long the picture must stay the same: longer than a frame's throttle and the toolkit's
// delayed redraws.
inline constexpr int kQuietMilliseconds = 250;

inline QImage grabSettled(QWidget* widget, const std::string& what) {
    QImage last;
    QElapsedTimer unchanged;
    unchanged.start();
    bool settled = runPassesUntil([&] {
        QCoreApplication::sendPostedEvents();
        QImage shot = widget->screen()->grabWindow(widget->winId()).toImage();
        bool sized = shot.size() == widget->size() * widget->devicePixelRatio();
        if (!sized || shot != last) {
            last = shot;
            unchanged.restart();
            return false;
        }
        return unchanged.elapsed() >= kQuietMilliseconds;
    });
    EXPECT_TRUE(settled) << what << ": the window's picture never settled at " << widget->width()
                         << " x " << widget->height();
    return last;
}

} // namespace vexotest
