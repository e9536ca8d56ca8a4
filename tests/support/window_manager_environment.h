// The environment of interface tests that need a window manager: an X server of their own
// with openbox, then the toolkit's application over it. Without a server Qt could not even
// start: the environment then stays empty and the tests fail, saying why.
#pragma once
#include <memory>

#include "tests/support/toolkit_environment.h"
#include "tests/support/window_manager.h"

namespace vexotest {

struct WithWindowManager : ToolkitEnvironment {
    void SetUp() override {
        manager = std::make_unique<WindowManager>();
        if (manager->ok()) ToolkitEnvironment::SetUp();
    }
    void TearDown() override {
        if (application) ToolkitEnvironment::TearDown();
        manager.reset();
    }
    std::unique_ptr<WindowManager> manager;
};

} // namespace vexotest
