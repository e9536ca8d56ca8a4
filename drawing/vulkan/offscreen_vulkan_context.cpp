#include "drawing/vulkan/offscreen_vulkan_context.h"

#include <cstdlib>

// The marker carries nothing: its presence says that the painter draws without a window.
OvOffscreenVulkanContext* ovNewOffscreenVulkanContext() {
    return static_cast<OvOffscreenVulkanContext*>(std::malloc(1));
}
