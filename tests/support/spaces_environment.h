// What the tests of the drawing spaces stand on: an X server and window manager of the test
// program's own, the program's application object and record on it, the screen engines as
// their tests pin them, and the painters' VkInstance handed to the toolkit as the program
// hands it. What could not be had is kept in `problem`, for the tests to fail with.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <string>

#include "drawing/vulkan/vulkan_device.h"
#include "tests/support/gpu_painting.h"
#include "tests/support/own_display.h"
#include "tests/support/toolkit_environment.h"
#include "toolkit/drawing_space.h"

namespace vexotest {

struct SpacesEnvironment : ::testing::Environment {
    void SetUp() override {
        std::string why;
        if (!display.start(&why)) {
            problem = "no X server: " + why;
            return;
        }
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        toolkit.SetUp();
        gpu.SetUp();
        if (!ovSetSharedVulkanInstance(vulkanGetSharedInstance()))
            problem = std::string("the Vulkan space gets no instance: ") +
                      vulkanUnavailableReason();
        up = true;
    }
    void TearDown() override {
        if (up) {
            toolkit.TearDown();
            gpu.TearDown();
            // The X server goes next: the application may not outlive its connection.
            delete QCoreApplication::instance();
        }
        display.stop();
    }
    OwnDisplay display;
    ToolkitEnvironment toolkit;
    GpuEnvironment gpu;
    std::string problem; // empty when everything is there
    bool up = false;     // the application runs
};

} // namespace vexotest
