// The Vulkan device: a painter of kind Vulkan records every shape of a frame as a 48-byte
// record; at endPage one compute pass turns them into triangles and one render pass draws
// them, on screen into a window's swapchain, off screen into an image that readPixels reads.
//
// The create argument, for a painter on screen, is the space's window as a QWindow*
// (static_cast to QWindow* first, then to void*); null makes an off-screen painter. The
// window must have surface type QSurface::VulkanSurface and, before it is first shown, a
// QVulkanInstance that adopted the shared instance below (QVulkanInstance::setVkInstance
// with vulkanGetSharedInstance(), then create()); the window may be shown after the painter
// is made. Each frame that has shapes takes the next swapchain image (B8G8R8A8_UNORM, FIFO,
// as large as the window times its devicePixelRatio), draws and presents it; a frame
// without shapes takes, clears and presents nothing. The swapchain is remade when the
// window's size or ratio changes or the window system calls it out of date; a frame lost
// that way asks the window for another (QWindow::requestUpdate). The device follows the
// window's surface being destroyed and made again, and never outlives the window's surface
// with a swapchain of its own.
#pragma once

#include "drawing/painter.h"

// The device table that painterCreate installs for PAINTER_KIND_VULKAN.
extern const PainterOps vulkanDeviceOps;

// The one VkInstance of the process (as an opaque handle), made on first use with the
// window system's surface extensions; null when Vulkan cannot be used here. Whatever makes
// Vulkan windows adopts it, so that their surfaces belong to the painters' device.
void* vulkanGetSharedInstance();
// Why Vulkan cannot be used here ("" when it can): no loader, no device, no pipelines.
const char* vulkanUnavailableReason();
// How far the shared state could be made: the loader, an instance with the window system's
// surface extensions, a physical device for graphics and compute, then the device and its
// pipelines.
enum VulkanReadiness : int32_t {
    VULKAN_NO_LOADER = 0,
    VULKAN_NO_INSTANCE = 1,        // no instance, or one without the surface extensions
    VULKAN_NO_PHYSICAL_DEVICE = 2, //
    VULKAN_NO_DEVICE = 3,          // the device or its pipelines could not be made
    VULKAN_READY = 4,              //
};
int32_t vulkanReadiness();
// Starts making the shared state on a thread of its own, so that the loader's reading of
// every installed driver overlaps other work; whatever needs the state first waits for it.
// Called at most once, from the thread that later uses the state, before it.
void vulkanPrepareShared();

// Lowers the limits by which a frame is split into several dispatches and draws (0 gives
// the device's own back): work groups per dispatch and bytes per storage binding.
void vulkanSetBatchLimitsForTesting(uint64_t maxGroups, uint64_t maxBufferRange);
// The size in pixels of the swapchain of a painter on screen (0 x 0 before its first frame
// with shapes, and off screen).
void vulkanScreenSize(const Painter* painter, uint32_t* width, uint32_t* height);
// How many dispatches the last frame of the painter took (1 for a frame in one piece).
uint64_t vulkanLastFrameBatches(const Painter* painter);
