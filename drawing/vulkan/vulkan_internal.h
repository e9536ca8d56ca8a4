// What the files of the Vulkan device share: the shape record, the device record, the
// GPU buffers and images it keeps, and the swapchain of a window.
#pragma once
#include <cstdint>

#include "drawing/painter.h"
#include "drawing/screen_pixels.h"
#include "drawing/vulkan/vulkan_api.h"
#include "foundation/stack.h"

class QWindow;
struct OvOffscreenVulkanContext;
struct VulkanScreen;

// Shape kinds of the records.
enum VulkanShapeKind : int32_t {
    VULKAN_SHAPE_LINE = 0,     // a: x1, y1, x2, y2; b: line width
    VULKAN_SHAPE_DISC = 1,     // a: centre, start and end angle; b: radius
    VULKAN_SHAPE_RING = 2,     // a: centre, start and end angle; b: radius, line width
    VULKAN_SHAPE_RECT = 3,     // a: corner, width, height
    VULKAN_SHAPE_TRIANGLE = 5, // a: x1, y1, x2, y2; b: x3, y3
};

// One recorded shape, as the geometry shader reads it (std430).
struct VulkanShape {
    float a[4];           // by kind
    float color[4];       // RGBA
    float b[2];           // by kind
    uint8_t edgeFlags[3]; // triangles only
    uint8_t reserved;     //
    int32_t kind;         // VulkanShapeKind
};
static_assert(sizeof(VulkanShape) == 48, "the shader reads 48-byte records");

inline constexpr uint64_t kVulkanVertexBytes = 56;    // one vertex of the geometry pass
inline constexpr uint64_t kVulkanShapeVertices = 6;   // two triangles a shape
inline constexpr uint64_t kVulkanGroupSize = 64;      // threads of one work group
inline constexpr uint64_t kVulkanUniformBytes = 80;   // projection, scale, pixel size
inline constexpr int32_t kVulkanPaletteColours = 81;  // the palette's ids 0 to 80
inline constexpr uint64_t kVulkanPaletteBytes = 1296; // 81 RGBA float colours

// A buffer with its own memory; mapped when host-visible.
struct VulkanBuffer {
    VkBuffer buffer;       //
    VkDeviceMemory memory; //
    uint64_t size;         // bytes
    void* mapped;          // null unless host-visible
};

// An image the frame draws into off screen, with what the render pass needs of it.
struct VulkanImage {
    VkImage image;             //
    VkDeviceMemory memory;     //
    VkImageView view;          //
    VkFramebuffer framebuffer; //
    uint32_t width, height;    // pixels
};

// The last ring's transformed angles, by the bits of what they came from.
struct VulkanRingAngles {
    float linear[4];  // the transform's m0, m1, m4, m5
    double angles[2]; // start and end as drawn
    float out[2];     // the ring's start and end
    bool known;       //
};

// The device record (plain allocation), owned by its painter.
struct VulkanDevice {
    QWindow* window;                  // the space's window, or null off screen
    VulkanScreen* screen;             // the window's swapchain (on screen only)
    OvOffscreenVulkanContext* marker; // off screen, from beginDrawing to endDrawing
    uint8_t drawing;                  // 1 between beginDrawing and endDrawing
    ScreenPixels pixels;              // the drawing rectangle in device pixels
    VulkanShared* shared;             // instance, device and pipelines
    VulkanImage target;               // off screen, kept while its size stays
    VulkanBuffer readback;            // off screen: the target's pixels after a frame
    bool readable;                    // the read-back buffer gets the last frame once waited for
    ScreenPixels readRegion;          // what it holds: the part of the target read
    VulkanBuffer shapes;              // host-visible, capacity in whole shapes
    VulkanBuffer vertices;            // 336 bytes a shape
    uint64_t capacity;                // shapes both buffers hold
    uint64_t batchShapes;             // shapes one dispatch covers at most
    VulkanBuffer uniforms;            // 80 bytes
    VulkanBuffer palette;             // the 81 screen colours
    bool paletteFilled;               // at the first beginDrawing
    VkDescriptorPool descriptorPool;  //
    VkDescriptorSet descriptorSet;    //
    VkCommandBuffer commands;         // one frame at a time
    VkFence frameDone;                // signalled when the last frame's commands are done
    bool framePending;                // a frame was submitted and not yet waited for
    uint64_t lastBatches;             // dispatches of the last frame
    OvRect visibleRect;               // from beginPage
    float projection[16];             // column by column, computed at endPage
    OvStack transforms;               // 4 x 4 float matrices, identity at the bottom
    VulkanShape* records;             // the frame's shapes; kept, with its pages, across frames
    uint64_t recordCount;             // in use
    uint64_t recordCapacity;          // allocated
    bool recording;                   // from beginPage until the frame takes the records
    VulkanRingAngles lastRing;        //
    OvColor clearColor;               // from beginPage
};

inline VulkanDevice* vulkanDeviceOf(Painter* painter) {
    return static_cast<VulkanDevice*>(painterGetDevice(painter));
}

// Buffers and images (vulkan_resources.cpp). Each returns false and leaves nothing behind
// when the memory cannot be had.
bool vulkanMakeBuffer(VulkanShared* shared, VulkanBuffer* out, uint64_t size,
                      VkBufferUsageFlags usage, bool hostVisible);
void vulkanFreeBuffer(VulkanShared* shared, VulkanBuffer* buffer);
bool vulkanMakeImage(VulkanShared* shared, VulkanImage* out, uint32_t width, uint32_t height);
void vulkanFreeImage(VulkanShared* shared, VulkanImage* image);

// Waits for the painter's last frame, if one is still running.
void vulkanWaitForFrame(VulkanDevice* device);

// The frame at endPage (vulkan_frame.cpp).
void vulkanDrawFrame(Painter* painter);

// The swapchain of a window (vulkan_screen.cpp).
VulkanScreen* vulkanNewScreen(VulkanShared* shared, QWindow* window);
void vulkanDeleteScreen(VulkanScreen* screen);
// Takes the next image of the window's swapchain, remaking the swapchain when the window
// changed; false when no image can be had now (no surface yet, a zero size, an error).
bool vulkanAcquireScreenImage(VulkanScreen* screen, VkSemaphore* acquired,
                              VkFramebuffer* framebuffer, VkSemaphore* rendered, uint32_t* width,
                              uint32_t* height);
// Presents the image taken last; an image that the window system no longer takes asks the
// window for another frame.
void vulkanPresentScreenImage(VulkanScreen* screen);
// The size of the window's swapchain in pixels (0 x 0 while there is none).
void vulkanScreenExtent(const VulkanScreen* screen, uint32_t* width, uint32_t* height);
