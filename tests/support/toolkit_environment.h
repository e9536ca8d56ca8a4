// What the toolkit's tests stand on: the program's application object on the test's platform
// (offscreen, or X11 under xvfb-run), an application record over it, and passes of the
// toolkit's own loop that end when a condition holds.
#pragma once
#include <gtest/gtest.h>

#include <QWidget>

#include <functional>

#include "tests/support/program_driver.h"
#include "toolkit/application.h"
#include "toolkit/qt/qt_native.h"

namespace vexotest {

// Made once per test program with ovNewQtApplication and kept, as the program keeps its own.
void ensureQtApplication();

// Deletes the views that records released (the loop does it at the start of each pass).
void flushReleasedViews();

// Runs passes of the toolkit's loop until `done` answers true or the time is up; false then.
// A short timer keeps each pass's wait from blocking while nothing happens. The ceiling is
// the one for the program: the sanitizer build on a loaded machine is slow to show a window.
bool runPassesUntil(const std::function<bool()>& done,
                    int milliseconds = static_cast<int>(programPatience.count()));

// Lets Qt handle what is pending for about `milliseconds`, outside the toolkit's loop.
void settle(int milliseconds = 50);

// Elements of the types the toolkit has no class for here, made the way an element type plugs
// in: a record with the head and a native view that carries the view part. The record is
// ended with ovDelete, which clears the head (and so releases the view).
class TestView : public QWidget, public OvQtElementView {
public:
    TestView() : OvQtElementView(this) {}
};
Ov_UIElement* newTestElement(int32_t type, QObject* view, OvRect frame);
inline Ov_UIElement* newTestElement(int32_t type, OvRect frame) {
    return newTestElement(type, new TestView, frame);
}

// The application object and a record for the whole test program.
struct ToolkitEnvironment : ::testing::Environment {
    void SetUp() override;
    void TearDown() override;
    OvApplication* application = nullptr;
};

} // namespace vexotest
