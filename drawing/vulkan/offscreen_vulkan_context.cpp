#include "drawing/vulkan/offscreen_vulkan_context.h"

#include <cstdlib>

#include "foundation/runtime.h"

/*
 * The marker carries nothing: its presence says that the painter draws without a window.
 */
OvOffscreenVulkanContext* ovNewOffscreenVulkanContext() {
    return static_cast<OvOffscreenVulkanContext*>(ovMallocOrFail(1));
}
