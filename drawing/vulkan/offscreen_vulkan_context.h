// The marker a Vulkan painter makes while it draws without a window.
#pragma once

// A placeholder with no content; ended with free().
struct OvOffscreenVulkanContext;

OvOffscreenVulkanContext* ovNewOffscreenVulkanContext();
