// The Vulkan entry points, taken from libvulkan.so.1 at run time (the program never links
// it), and the one instance and device that every Vulkan painter and space shares.
#pragma once
#define VK_NO_PROTOTYPES
#include <vulkan/vulkan.h>

#include <cstdint>

// Every entry point the engine calls, by name.
#define VEXO_VULKAN_GLOBAL_FUNCTIONS(X)                                                            \
    X(vkCreateInstance)                                                                            \
    X(vkEnumerateInstanceExtensionProperties)

#define VEXO_VULKAN_INSTANCE_FUNCTIONS(X)                                                          \
    X(vkDestroyInstance)                                                                           \
    X(vkEnumeratePhysicalDevices)                                                                  \
    X(vkGetPhysicalDeviceProperties)                                                               \
    X(vkGetPhysicalDeviceQueueFamilyProperties)                                                    \
    X(vkGetPhysicalDeviceMemoryProperties)                                                         \
    X(vkEnumerateDeviceExtensionProperties)                                                        \
    X(vkCreateDevice)                                                                              \
    X(vkGetDeviceProcAddr)                                                                         \
    X(vkGetPhysicalDeviceSurfaceSupportKHR)                                                        \
    X(vkGetPhysicalDeviceSurfaceCapabilitiesKHR)                                                   \
    X(vkGetPhysicalDeviceSurfaceFormatsKHR)                                                        \
    X(vkGetPhysicalDeviceSurfacePresentModesKHR)

#define VEXO_VULKAN_DEVICE_FUNCTIONS(X)                                                            \
    X(vkDestroyDevice)                                                                             \
    X(vkGetDeviceQueue)                                                                            \
    X(vkDeviceWaitIdle)                                                                            \
    X(vkCreateShaderModule)                                                                        \
    X(vkDestroyShaderModule)                                                                       \
    X(vkCreateDescriptorSetLayout)                                                                 \
    X(vkDestroyDescriptorSetLayout)                                                                \
    X(vkCreatePipelineLayout)                                                                      \
    X(vkDestroyPipelineLayout)                                                                     \
    X(vkCreateComputePipelines)                                                                    \
    X(vkCreateGraphicsPipelines)                                                                   \
    X(vkDestroyPipeline)                                                                           \
    X(vkCreateRenderPass)                                                                          \
    X(vkDestroyRenderPass)                                                                         \
    X(vkCreateCommandPool)                                                                         \
    X(vkDestroyCommandPool)                                                                        \
    X(vkAllocateCommandBuffers)                                                                    \
    X(vkFreeCommandBuffers)                                                                        \
    X(vkBeginCommandBuffer)                                                                        \
    X(vkEndCommandBuffer)                                                                          \
    X(vkResetCommandBuffer)                                                                        \
    X(vkCreateFence)                                                                               \
    X(vkDestroyFence)                                                                              \
    X(vkWaitForFences)                                                                             \
    X(vkResetFences)                                                                               \
    X(vkCreateSemaphore)                                                                           \
    X(vkDestroySemaphore)                                                                          \
    X(vkQueueSubmit)                                                                               \
    X(vkCreateBuffer)                                                                              \
    X(vkDestroyBuffer)                                                                             \
    X(vkGetBufferMemoryRequirements)                                                               \
    X(vkBindBufferMemory)                                                                          \
    X(vkCreateImage)                                                                               \
    X(vkDestroyImage)                                                                              \
    X(vkGetImageMemoryRequirements)                                                                \
    X(vkBindImageMemory)                                                                           \
    X(vkCreateImageView)                                                                           \
    X(vkDestroyImageView)                                                                          \
    X(vkCreateFramebuffer)                                                                         \
    X(vkDestroyFramebuffer)                                                                        \
    X(vkAllocateMemory)                                                                            \
    X(vkFreeMemory)                                                                                \
    X(vkMapMemory)                                                                                 \
    X(vkUnmapMemory)                                                                               \
    X(vkCreateDescriptorPool)                                                                      \
    X(vkDestroyDescriptorPool)                                                                     \
    X(vkAllocateDescriptorSets)                                                                    \
    X(vkUpdateDescriptorSets)                                                                      \
    X(vkCmdBindPipeline)                                                                           \
    X(vkCmdBindDescriptorSets)                                                                     \
    X(vkCmdPushConstants)                                                                          \
    X(vkCmdDispatch)                                                                               \
    X(vkCmdPipelineBarrier)                                                                        \
    X(vkCmdBeginRenderPass)                                                                        \
    X(vkCmdEndRenderPass)                                                                          \
    X(vkCmdSetViewport)                                                                            \
    X(vkCmdSetScissor)                                                                             \
    X(vkCmdBindVertexBuffers)                                                                      \
    X(vkCmdDraw)                                                                                   \
    X(vkCmdCopyImageToBuffer)                                                                      \
    X(vkCreateSwapchainKHR)                                                                        \
    X(vkDestroySwapchainKHR)                                                                       \
    X(vkGetSwapchainImagesKHR)                                                                     \
    X(vkAcquireNextImageKHR)                                                                       \
    X(vkQueuePresentKHR)

#define VEXO_VULKAN_DECLARE(name) PFN_##name name;

struct VulkanFunctions {
    PFN_vkGetInstanceProcAddr vkGetInstanceProcAddr;
    VEXO_VULKAN_GLOBAL_FUNCTIONS(VEXO_VULKAN_DECLARE)
    VEXO_VULKAN_INSTANCE_FUNCTIONS(VEXO_VULKAN_DECLARE)
    VEXO_VULKAN_DEVICE_FUNCTIONS(VEXO_VULKAN_DECLARE)
};

// The limits that decide how a frame is split into dispatches and draws.
struct VulkanBatchLimits {
    uint64_t maxGroups;      // work groups of one dispatch
    uint64_t maxBufferRange; // bytes one storage-buffer binding may span
};

// What every painter shares: the instance (with the window system's surface extensions),
// one device with a queue that does graphics, compute and presenting, and the pipelines.
struct VulkanShared {
    VulkanFunctions fn;                      //
    VkInstance instance;                     //
    VkPhysicalDevice physical;               //
    VkDevice device;                         //
    uint32_t queueFamily;                    // graphics and compute
    VkQueue queue;                           //
    bool swapchains;                         // the device can present (VK_KHR_swapchain)
    VkPhysicalDeviceMemoryProperties memory; //
    VulkanBatchLimits limits;                // from the device, or lowered by a test
    VulkanBatchLimits deviceLimits;          // as the device reports them
    uint64_t storageAlignment;               // minStorageBufferOffsetAlignment
    VkCommandPool commandPool;               // command buffers may be reset one by one
    VkDescriptorSetLayout setLayout;         // shapes, vertices, uniforms, palette
    VkPipelineLayout pipelineLayout;         // the set and the batch's shape count
    VkPipeline geometryPipeline;             // vexoGeometryFunc
    VkRenderPass offscreenPass;              // ends ready to be copied out
    VkRenderPass screenPass;                 // ends ready to be presented
    VkPipeline renderPipeline;               // vexoVertexFunc and vexoFragmentFunc
    bool lost;                               // the device was lost: no frame is drawn any more
    bool surfaces;                           // the instance has VK_KHR_surface
};

// The shared instance and device, made on first use; null (and the reason in *why when
// given) when there is no Vulkan loader, no usable device or the pipelines cannot be made.
VulkanShared* vulkanShared(const char** why = nullptr);

// A memory type index with the wanted properties among those allowed, or -1.
int32_t vulkanMemoryType(const VulkanShared* shared, uint32_t allowed,
                         VkMemoryPropertyFlags wanted);

// Sets the batch limits (each 0 for the device's own); tests lower them to split frames.
void vulkanSetBatchLimits(uint64_t maxGroups, uint64_t maxBufferRange);

// Notes a result that means the device is gone (lost, or out of memory for good).
void vulkanNoteResult(VulkanShared* shared, VkResult result);
