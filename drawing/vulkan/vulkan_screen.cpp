// The swapchain of a Vulkan painter's window: made from the surface Qt keeps for the
// window, remade when the window's pixel size changes or the window system calls it out of
// date, and let go before Qt destroys the surface.
#include <QEvent>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QVulkanInstance>
#include <QWindow>
#include <cmath>
#include <vector>

#include "drawing/vulkan/vulkan_internal.h"

namespace {

// How long taking an image may wait before the frame is dropped (nanoseconds).
constexpr uint64_t kAcquireTimeout = 2000000000ull;

// Lets the swapchain go when the window's surface is about to be destroyed.
class SurfaceWatch : public QObject {
public:
    explicit SurfaceWatch(VulkanScreen* screen) : screen_(screen) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    VulkanScreen* screen_;
};

} // namespace

struct VulkanScreen {
    VulkanShared* shared;
    QPointer<QWindow> window;
    SurfaceWatch watch;
    VkSurfaceKHR surface = VK_NULL_HANDLE; // Qt's, for the window's current platform window
    VkSwapchainKHR swapchain = VK_NULL_HANDLE;
    VkExtent2D extent{0, 0};
    std::vector<VkImage> images;
    std::vector<VkImageView> views;
    std::vector<VkFramebuffer> framebuffers;
    std::vector<VkSemaphore> rendered; // one per image: presenting waits on it
    VkSemaphore acquired = VK_NULL_HANDLE;
    uint32_t current = 0; // the image taken last
    bool stale = false;   // remake before the next image

    VulkanScreen(VulkanShared* s, QWindow* w) : shared(s), window(w), watch(this) {}
};

namespace {

void releaseImages(VulkanScreen* sc) {
    VulkanShared* s = sc->shared;
    for (VkFramebuffer fb : sc->framebuffers)
        s->fn.vkDestroyFramebuffer(s->device, fb, nullptr);
    for (VkImageView view : sc->views)
        s->fn.vkDestroyImageView(s->device, view, nullptr);
    for (VkSemaphore sem : sc->rendered)
        s->fn.vkDestroySemaphore(s->device, sem, nullptr);
    sc->framebuffers.clear();
    sc->views.clear();
    sc->rendered.clear();
    sc->images.clear();
}

/*
 * Waits until the GPU is done with every image, then drops the swapchain.
 */
void releaseSwapchain(VulkanScreen* sc) {
    VulkanShared* s = sc->shared;
    if (!sc->swapchain) return;
    s->fn.vkDeviceWaitIdle(s->device);
    releaseImages(sc);
    s->fn.vkDestroySwapchainKHR(s->device, sc->swapchain, nullptr);
    sc->swapchain = VK_NULL_HANDLE;
    sc->extent = VkExtent2D{0, 0};
}

bool SurfaceWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
        releaseSwapchain(screen_);
        screen_->surface = VK_NULL_HANDLE;
    }
    return QObject::eventFilter(watched, event);
}

/*
 * The window's frame in pixels, or what the surface insists on.
 */
VkExtent2D wantedExtent(VulkanScreen* sc, const VkSurfaceCapabilitiesKHR& caps) {
    if (caps.currentExtent.width != 0xffffffffu) return caps.currentExtent;
    double ratio = sc->window->devicePixelRatio();
    auto w = static_cast<uint32_t>(std::lround(sc->window->width() * ratio));
    auto h = static_cast<uint32_t>(std::lround(sc->window->height() * ratio));
    w = std::clamp(w, caps.minImageExtent.width, caps.maxImageExtent.width);
    h = std::clamp(h, caps.minImageExtent.height, caps.maxImageExtent.height);
    return VkExtent2D{w, h};
}

bool hasFormat(VulkanScreen* sc, VkColorSpaceKHR* space) {
    VulkanShared* s = sc->shared;
    uint32_t count = 0;
    s->fn.vkGetPhysicalDeviceSurfaceFormatsKHR(s->physical, sc->surface, &count, nullptr);
    std::vector<VkSurfaceFormatKHR> formats(count);
    s->fn.vkGetPhysicalDeviceSurfaceFormatsKHR(s->physical, sc->surface, &count, formats.data());
    for (const VkSurfaceFormatKHR& f : formats)
        if (f.format == VK_FORMAT_B8G8R8A8_UNORM) {
            *space = f.colorSpace;
            return true;
        }
    return false;
}

/*
 * B8G8R8A8_UNORM, not sRGB: the palette's bytes go to the screen as they are, as on the
 * OpenGL engine. FIFO waits for the display and is the one mode every device has.
 */
bool makeSwapchain(VulkanScreen* sc, const VkSurfaceCapabilitiesKHR& caps, VkExtent2D extent) {
    VulkanShared* s = sc->shared;
    VkColorSpaceKHR space;
    if (!hasFormat(sc, &space)) return false;
    uint32_t images = caps.minImageCount + 1;
    if (caps.maxImageCount != 0 && images > caps.maxImageCount) images = caps.maxImageCount;
    VkCompositeAlphaFlagBitsKHR alpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    if (!(caps.supportedCompositeAlpha & alpha))
        for (uint32_t bit = 1; bit <= VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR; bit <<= 1)
            if (caps.supportedCompositeAlpha & bit) {
                alpha = static_cast<VkCompositeAlphaFlagBitsKHR>(bit);
                break;
            }
    VkSwapchainCreateInfoKHR info{};
    info.sType = VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR;
    info.surface = sc->surface;
    info.minImageCount = images;
    info.imageFormat = VK_FORMAT_B8G8R8A8_UNORM;
    info.imageColorSpace = space;
    info.imageExtent = extent;
    info.imageArrayLayers = 1;
    info.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
    info.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
    info.preTransform = caps.currentTransform;
    info.compositeAlpha = alpha;
    info.presentMode = VK_PRESENT_MODE_FIFO_KHR;
    info.clipped = VK_TRUE;
    info.oldSwapchain = sc->swapchain;
    VkSwapchainKHR made = VK_NULL_HANDLE;
    VkResult result = s->fn.vkCreateSwapchainKHR(s->device, &info, nullptr, &made);
    vulkanNoteResult(s, result);
    releaseSwapchain(sc);
    if (result != VK_SUCCESS) return false;
    sc->swapchain = made;
    sc->extent = extent;
    sc->stale = false;
    uint32_t count = 0;
    s->fn.vkGetSwapchainImagesKHR(s->device, made, &count, nullptr);
    sc->images.resize(count);
    s->fn.vkGetSwapchainImagesKHR(s->device, made, &count, sc->images.data());
    for (VkImage image : sc->images) {
        VkImageViewCreateInfo view{};
        view.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
        view.image = image;
        view.viewType = VK_IMAGE_VIEW_TYPE_2D;
        view.format = VK_FORMAT_B8G8R8A8_UNORM;
        view.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
        VkImageView v = VK_NULL_HANDLE;
        VkFramebuffer fb = VK_NULL_HANDLE;
        VkSemaphore sem = VK_NULL_HANDLE;
        s->fn.vkCreateImageView(s->device, &view, nullptr, &v);
        VkFramebufferCreateInfo fbInfo{};
        fbInfo.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
        fbInfo.renderPass = s->screenPass;
        fbInfo.attachmentCount = 1;
        fbInfo.pAttachments = &v;
        fbInfo.width = extent.width;
        fbInfo.height = extent.height;
        fbInfo.layers = 1;
        if (v) s->fn.vkCreateFramebuffer(s->device, &fbInfo, nullptr, &fb);
        VkSemaphoreCreateInfo semInfo{};
        semInfo.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO;
        s->fn.vkCreateSemaphore(s->device, &semInfo, nullptr, &sem);
        sc->views.push_back(v);
        sc->framebuffers.push_back(fb);
        sc->rendered.push_back(sem);
        if (!v || !fb || !sem) {
            releaseSwapchain(sc);
            return false;
        }
    }
    return true;
}

/*
 * The surface is Qt's and lives with the window's platform window; it is asked for anew
 * each frame, as a window that was hidden and shown again may have a new one. It must come
 * from the shared instance, or it would not belong to the painters' device.
 */
bool currentSurface(VulkanScreen* sc) {
    QWindow* window = sc->window;
    if (!window || !window->handle()) return false;
    QVulkanInstance* instance = window->vulkanInstance();
    if (!instance || instance->vkInstance() != sc->shared->instance) return false;
    VkSurfaceKHR surface = QVulkanInstance::surfaceForWindow(window);
    if (!surface) return false;
    if (surface != sc->surface) {
        releaseSwapchain(sc);
        sc->surface = surface;
    }
    VkBool32 supported = VK_FALSE;
    sc->shared->fn.vkGetPhysicalDeviceSurfaceSupportKHR(
        sc->shared->physical, sc->shared->queueFamily, surface, &supported);
    return supported == VK_TRUE;
}

bool remakeIfNeeded(VulkanScreen* sc) {
    VulkanShared* s = sc->shared;
    VkSurfaceCapabilitiesKHR caps;
    VkResult result =
        s->fn.vkGetPhysicalDeviceSurfaceCapabilitiesKHR(s->physical, sc->surface, &caps);
    vulkanNoteResult(s, result);
    if (result != VK_SUCCESS) return false;
    VkExtent2D extent = wantedExtent(sc, caps);
    if (extent.width == 0 || extent.height == 0) return false; // minimised or not laid out
    if (sc->swapchain && !sc->stale && extent.width == sc->extent.width &&
        extent.height == sc->extent.height)
        return true;
    return makeSwapchain(sc, caps, extent);
}

} // namespace

VulkanScreen* vulkanNewScreen(VulkanShared* shared, QWindow* window) {
    if (!shared->swapchains || !window) return nullptr;
    auto* screen = new VulkanScreen(shared, window);
    VkSemaphoreCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO;
    if (shared->fn.vkCreateSemaphore(shared->device, &info, nullptr, &screen->acquired) !=
        VK_SUCCESS) {
        delete screen;
        return nullptr;
    }
    window->installEventFilter(&screen->watch);
    return screen;
}

void vulkanDeleteScreen(VulkanScreen* screen) {
    if (screen->window) screen->window->removeEventFilter(&screen->watch);
    releaseSwapchain(screen);
    screen->shared->fn.vkDeviceWaitIdle(screen->shared->device);
    screen->shared->fn.vkDestroySemaphore(screen->shared->device, screen->acquired, nullptr);
    delete screen;
}

/*
 * An image that is out of date before it is taken remakes the swapchain and is asked for
 * once more; a suboptimal one is drawn and the swapchain remade for the next frame.
 */
bool vulkanAcquireScreenImage(VulkanScreen* sc, VkSemaphore* acquired, VkFramebuffer* framebuffer,
                              VkSemaphore* rendered, uint32_t* width, uint32_t* height) {
    VulkanShared* s = sc->shared;
    if (!currentSurface(sc)) return false;
    for (int attempt = 0; attempt < 2; attempt++) {
        if (!remakeIfNeeded(sc)) return false;
        uint32_t index = 0;
        VkResult result = s->fn.vkAcquireNextImageKHR(s->device, sc->swapchain, kAcquireTimeout,
                                                      sc->acquired, VK_NULL_HANDLE, &index);
        if (result == VK_ERROR_OUT_OF_DATE_KHR) {
            sc->stale = true;
            continue;
        }
        vulkanNoteResult(s, result);
        if (result != VK_SUCCESS && result != VK_SUBOPTIMAL_KHR) return false;
        if (result == VK_SUBOPTIMAL_KHR) sc->stale = true;
        sc->current = index;
        *acquired = sc->acquired;
        *framebuffer = sc->framebuffers[index];
        *rendered = sc->rendered[index];
        *width = sc->extent.width;
        *height = sc->extent.height;
        return true;
    }
    return false;
}

void vulkanPresentScreenImage(VulkanScreen* sc) {
    VulkanShared* s = sc->shared;
    VkPresentInfoKHR info{};
    info.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR;
    info.waitSemaphoreCount = 1;
    info.pWaitSemaphores = &sc->rendered[sc->current];
    info.swapchainCount = 1;
    info.pSwapchains = &sc->swapchain;
    info.pImageIndices = &sc->current;
    VkResult result = s->fn.vkQueuePresentKHR(s->queue, &info);
    if (result == VK_ERROR_OUT_OF_DATE_KHR || result == VK_SUBOPTIMAL_KHR) {
        sc->stale = true;
        if (result == VK_ERROR_OUT_OF_DATE_KHR && sc->window) sc->window->requestUpdate();
        return;
    }
    vulkanNoteResult(s, result);
}

void vulkanScreenExtent(const VulkanScreen* screen, uint32_t* width, uint32_t* height) {
    *width = screen->extent.width;
    *height = screen->extent.height;
}
