// Buffers and images of the Vulkan device, each with memory of its own.
#include <cstring>

#include "drawing/vulkan/vulkan_internal.h"

namespace {

// Returns false both when no memory type fits and when the driver refuses, so callers can chain a
// second try with weaker wishes through ||.
bool allocate(VulkanShared* s, VkMemoryRequirements needs, VkMemoryPropertyFlags wanted,
              VkDeviceMemory* memory) {
    // Bit i of memoryTypeBits is set when memory type i can back the resource: 6 (binary 110)
    // allows types 1 and 2.
    int32_t type = vulkanMemoryType(s, needs.memoryTypeBits, wanted);
    // Must come before the cast below, which would turn -1 into index 4294967295.
    if (type < 0) return false;
    VkMemoryAllocateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    info.allocationSize = needs.size;
    info.memoryTypeIndex = static_cast<uint32_t>(type);
    VkResult result = s->fn.vkAllocateMemory(s->device, &info, nullptr, memory);
    // Success is passed on too, and so is the failure of a first try that a fallback then makes
    // good.
    vulkanNoteResult(s, result);
    return result == VK_SUCCESS;
}

} // namespace

/*
 * Host-visible buffers are coherent and stay mapped, so the CPU writes shapes straight into
 * them. Other buffers prefer the device's own memory and fall back to any memory that takes
 * them (a software device has only one kind).
 */
bool vulkanMakeBuffer(VulkanShared* s, VulkanBuffer* out, uint64_t size, VkBufferUsageFlags usage,
                      bool hostVisible) {
    *out = VulkanBuffer{VK_NULL_HANDLE, VK_NULL_HANDLE, 0, nullptr};
    VkBufferCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    // Vulkan requires a size above zero, so callers must not ask for an empty buffer.
    info.size = size;
    info.usage = usage;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    if (s->fn.vkCreateBuffer(s->device, &info, nullptr, &out->buffer) != VK_SUCCESS) {
        // A failed create need not leave a usable handle, so it is nulled and a later
        // vulkanFreeBuffer skips it.
        out->buffer = VK_NULL_HANDLE;
        return false;
    }
    VkMemoryRequirements needs;
    s->fn.vkGetBufferMemoryRequirements(s->device, out->buffer, &needs);
    const VkMemoryPropertyFlags host =
        VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    // Host-visible buffers get no fallback, since memory without that property cannot be mapped;
    // wanting 0 accepts any type the buffer allows.
    bool made = hostVisible
                    ? allocate(s, needs, host, &out->memory)
                    : allocate(s, needs, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, &out->memory) ||
                          allocate(s, needs, 0, &out->memory);
    // The order matters: binding needs the allocation, and mapping is tried only for host-visible
    // buffers, leaving mapped null for the others.
    if (made && s->fn.vkBindBufferMemory(s->device, out->buffer, out->memory, 0) == VK_SUCCESS &&
        (!hostVisible || s->fn.vkMapMemory(s->device, out->memory, 0, VK_WHOLE_SIZE, 0,
                                           &out->mapped) == VK_SUCCESS)) {
        // The size asked for, not needs.size, which may be larger through alignment. It stays 0
        // until every step has worked.
        out->size = size;
        return true;
    }
    vulkanFreeBuffer(s, out);
    return false;
}

// Copes with half-made and already freed buffers, as null handles are skipped and the struct is
// reset. It does not wait, so the GPU must be done with the buffer.
void vulkanFreeBuffer(VulkanShared* s, VulkanBuffer* buffer) {
    if (buffer->buffer) s->fn.vkDestroyBuffer(s->device, buffer->buffer, nullptr);
    // Freeing the memory also ends its mapping, so mapped pointers taken earlier die here.
    if (buffer->memory) s->fn.vkFreeMemory(s->device, buffer->memory, nullptr);
    *buffer = VulkanBuffer{VK_NULL_HANDLE, VK_NULL_HANDLE, 0, nullptr};
}

/*
 * The off-screen target: the swapchain's format, drawn by the off-screen render pass and
 * copied out for read-back.
 */
bool vulkanMakeImage(VulkanShared* s, VulkanImage* out, uint32_t width, uint32_t height) {
    *out = VulkanImage{VK_NULL_HANDLE, VK_NULL_HANDLE, VK_NULL_HANDLE, VK_NULL_HANDLE, 0, 0};
    VkImageCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    info.imageType = VK_IMAGE_TYPE_2D;
    info.format = VK_FORMAT_B8G8R8A8_UNORM;
    info.extent = VkExtent3D{width, height, 1};
    info.mipLevels = 1;
    info.arrayLayers = 1;
    info.samples = VK_SAMPLE_COUNT_1_BIT;
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    info.usage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    // The first contents are undefined, so the image must be drawn before it is copied out.
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    if (s->fn.vkCreateImage(s->device, &info, nullptr, &out->image) != VK_SUCCESS) {
        out->image = VK_NULL_HANDLE;
        return false;
    }
    VkMemoryRequirements needs;
    s->fn.vkGetImageMemoryRequirements(s->device, out->image, &needs);
    bool made = allocate(s, needs, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, &out->memory) ||
                allocate(s, needs, 0, &out->memory);
    // Vulkan wants memory bound before a view is made, hence the nesting: memory, view,
    // framebuffer.
    if (made && s->fn.vkBindImageMemory(s->device, out->image, out->memory, 0) == VK_SUCCESS) {
        VkImageViewCreateInfo view{};
        view.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
        view.image = out->image;
        view.viewType = VK_IMAGE_VIEW_TYPE_2D;
        view.format = VK_FORMAT_B8G8R8A8_UNORM;
        // One mip level from 0 and one layer from 0, the whole image.
        view.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
        if (s->fn.vkCreateImageView(s->device, &view, nullptr, &out->view) == VK_SUCCESS) {
            VkFramebufferCreateInfo fb{};
            fb.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
            // offscreenPass must exist by now, and its attachment must match this format and
            // sample count.
            fb.renderPass = s->offscreenPass;
            fb.attachmentCount = 1;
            fb.pAttachments = &out->view;
            fb.width = width;
            fb.height = height;
            fb.layers = 1;
            if (s->fn.vkCreateFramebuffer(s->device, &fb, nullptr, &out->framebuffer) ==
                VK_SUCCESS) {
                out->width = width;
                out->height = height;
                return true;
            }
            out->framebuffer = VK_NULL_HANDLE;
        } else {
            out->view = VK_NULL_HANDLE;
        }
    }
    // Reached from every failure after the image was created; handles not yet made are null and
    // skipped.
    vulkanFreeImage(s, out);
    return false;
}

// Users go before what they use: the framebuffer refers to the view, the view to the image, the
// image to its memory.
void vulkanFreeImage(VulkanShared* s, VulkanImage* image) {
    if (image->framebuffer) s->fn.vkDestroyFramebuffer(s->device, image->framebuffer, nullptr);
    if (image->view) s->fn.vkDestroyImageView(s->device, image->view, nullptr);
    if (image->image) s->fn.vkDestroyImage(s->device, image->image, nullptr);
    if (image->memory) s->fn.vkFreeMemory(s->device, image->memory, nullptr);
    *image = VulkanImage{VK_NULL_HANDLE, VK_NULL_HANDLE, VK_NULL_HANDLE, VK_NULL_HANDLE, 0, 0};
}
