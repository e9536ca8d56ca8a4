// The Vulkan device's record, frames, transforms, shape recording and read-back.
#include "drawing/vulkan/vulkan_device.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "drawing/vulkan/offscreen_vulkan_context.h"
#include "drawing/vulkan/vulkan_internal.h"
#include "foundation/runtime.h"

namespace {

constexpr double kTurn = 2 * std::numbers::pi;

float* topMatrix(VulkanDevice* device) {
    return static_cast<float*>(ovGetStackTop(&device->transforms));
}

void pushMatrix(VulkanDevice* device, const float m[16]) {
    std::memcpy(ovPushStack(&device->transforms), m, 16 * sizeof(float));
}

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

/*
 * The screen palette goes to the GPU once per painter, as the shaders may look colours up
 * there by id. The device has no palette of its own: it asks the painter to mix each colour
 * plain (no highlight, no fading, screen values), which gives the palette's RGBA.
 */
void fillPalette(Painter* painter) {
    VulkanDevice* device = vulkanDeviceOf(painter);
    Painter plain = *painter;
    plain.highlightColorId = PAINTER_COLOR_NONE;
    plain.alphaFactor = 1;
    plain.flags &= ~uint32_t{PAINTER_FLAG_CMYK};
    auto* colours = static_cast<float*>(device->palette.mapped);
    for (int32_t id = 0; id < kVulkanPaletteColours; id++) {
        OvColor c{0, 0, 0, 0};
        painterMixColor(&plain, &c, id);
        colours[4 * id + 0] = c.red;
        colours[4 * id + 1] = c.green;
        colours[4 * id + 2] = c.blue;
        colours[4 * id + 3] = c.alpha;
    }
    device->paletteFilled = true;
}

bool makeFrameObjects(VulkanDevice* device) {
    VulkanShared* s = device->shared;
    if (!vulkanMakeBuffer(s, &device->uniforms, kVulkanUniformBytes,
                          VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT, true) ||
        !vulkanMakeBuffer(s, &device->palette, kVulkanPaletteBytes,
                          VK_BUFFER_USAGE_STORAGE_BUFFER_BIT, true))
        return false;
    VkDescriptorPoolSize sizes[3] = {{VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC, 2},
                                     {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 1},
                                     {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, 1}};
    VkDescriptorPoolCreateInfo pool{};
    pool.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
    pool.maxSets = 1;
    pool.poolSizeCount = 3;
    pool.pPoolSizes = sizes;
    if (s->fn.vkCreateDescriptorPool(s->device, &pool, nullptr, &device->descriptorPool) !=
        VK_SUCCESS)
        return false;
    VkDescriptorSetAllocateInfo set{};
    set.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
    set.descriptorPool = device->descriptorPool;
    set.descriptorSetCount = 1;
    set.pSetLayouts = &s->setLayout;
    if (s->fn.vkAllocateDescriptorSets(s->device, &set, &device->descriptorSet) != VK_SUCCESS)
        return false;
    VkCommandBufferAllocateInfo commands{};
    commands.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    commands.commandPool = s->commandPool;
    commands.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    commands.commandBufferCount = 1;
    if (s->fn.vkAllocateCommandBuffers(s->device, &commands, &device->commands) != VK_SUCCESS)
        return false;
    VkFenceCreateInfo fence{};
    fence.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    return s->fn.vkCreateFence(s->device, &fence, nullptr, &device->frameDone) == VK_SUCCESS;
}

void freeFrameObjects(VulkanDevice* device) {
    VulkanShared* s = device->shared;
    vulkanWaitForFrame(device);
    if (device->frameDone) s->fn.vkDestroyFence(s->device, device->frameDone, nullptr);
    if (device->commands)
        s->fn.vkFreeCommandBuffers(s->device, s->commandPool, 1, &device->commands);
    if (device->descriptorPool)
        s->fn.vkDestroyDescriptorPool(s->device, device->descriptorPool, nullptr);
    vulkanFreeBuffer(s, &device->uniforms);
    vulkanFreeBuffer(s, &device->palette);
    vulkanFreeBuffer(s, &device->shapes);
    vulkanFreeBuffer(s, &device->vertices);
    vulkanFreeBuffer(s, &device->readback);
    vulkanFreeImage(s, &device->target);
}

void vulkanDestroy(void* record);

/*
 * Everything a frame needs is made here once, so that a frame only fills buffers and
 * records commands. Without Vulkan, or when the window's instance cannot be had, no painter
 * is made: the caller learns that this engine cannot draw here.
 */
void* vulkanCreate(void* createArgument) {
    VulkanShared* shared = vulkanShared();
    if (!shared) return nullptr;
    auto* device = static_cast<VulkanDevice*>(ovCallocOrFail(1, sizeof(VulkanDevice)));
    device->window = static_cast<QWindow*>(createArgument);
    device->shared = shared;
    ovInitStack(&device->transforms, 16 * sizeof(float), 0, 0);
    pushMatrix(device, kIdentity);
    if (!makeFrameObjects(device) ||
        (device->window && !(device->screen = vulkanNewScreen(shared, device->window)))) {
        vulkanDestroy(device);
        return nullptr;
    }
    return device;
}

void vulkanDestroy(void* record) {
    auto* device = static_cast<VulkanDevice*>(record);
    freeFrameObjects(device);
    if (device->screen) vulkanDeleteScreen(device->screen);
    std::free(device->records);
    ovClearStack(&device->transforms);
    std::free(device->marker);
    std::free(device);
}

/*
 * Off screen the target image is kept while the size stays, so that a run of symbol images
 * of one size makes it once; its pixels are cleared by every frame anyway.
 */
void vulkanBeginDrawing(Painter* painter, OvRect rect) {
    VulkanDevice* device = vulkanDeviceOf(painter);
    device->pixels = screenPixelsOf(painter, rect);
    device->readable = false;
    if (!device->paletteFilled) fillPalette(painter);
    if (!device->window) {
        if (!device->marker) device->marker = ovNewOffscreenVulkanContext();
        VulkanShared* s = device->shared;
        if (device->target.width != device->pixels.width ||
            device->target.height != device->pixels.height) {
            vulkanWaitForFrame(device);
            vulkanFreeImage(s, &device->target);
            vulkanFreeBuffer(s, &device->readback);
            if (device->pixels.width > 0 && device->pixels.height > 0 && !s->lost &&
                vulkanMakeImage(s, &device->target, static_cast<uint32_t>(device->pixels.width),
                                static_cast<uint32_t>(device->pixels.height)) &&
                !vulkanMakeBuffer(s, &device->readback,
                                  device->pixels.width * device->pixels.height * 4,
                                  VK_BUFFER_USAGE_TRANSFER_DST_BIT, true))
                vulkanFreeImage(s, &device->target);
        }
    }
    device->drawing = 1;
}

void vulkanEndDrawing(Painter* painter) {
    VulkanDevice* device = vulkanDeviceOf(painter);
    device->drawing = 0;
    std::free(device->marker);
    device->marker = nullptr;
}

/*
 * The page's own transform moves odd-sized targets by a fraction of a unit. The shapes of
 * the page are recorded from the start of the records; their memory stays from frame to
 * frame, so that a large frame does not fault its pages in again each time.
 */
void vulkanBeginPage(Painter* painter, const OvColor* clearColor, OvRect visible) {
    VulkanDevice* device = vulkanDeviceOf(painter);
    device->clearColor = clearColor ? *clearColor : OvColor{0, 0, 0, 0};
    device->visibleRect = visible;
    float m[16];
    std::memcpy(m, topMatrix(device), sizeof m);
    double w = device->pixels.rect.size.width, h = device->pixels.rect.size.height;
    float tx = device->pixels.width % 2 == 1 ? static_cast<float>(1 / w) : 0.0f;
    float ty = device->pixels.height % 2 == 1 ? static_cast<float>(1 / h) : 0.0f;
    m[12] += m[0] * tx + m[4] * ty;
    m[13] += m[1] * tx + m[5] * ty;
    m[14] += m[2] * tx + m[6] * ty;
    m[15] += m[3] * tx + m[7] * ty;
    pushMatrix(device, m);
    device->recordCount = 0;
    device->recording = true;
}

void vulkanEndPage(Painter* painter) {
    VulkanDevice* device = vulkanDeviceOf(painter);
    vulkanDrawFrame(painter);
    if (ovGetStackCount(&device->transforms) > 1) ovPopStack(&device->transforms);
}

/*
 * New top = old top x translation x rotation x scaling, in single precision as the GPU
 * takes it.
 */
void vulkanPushTransform(Painter* painter, double x, double y, double angle, double sx, double sy) {
    VulkanDevice* device = vulkanDeviceOf(painter);
    const float* m = topMatrix(device);
    // Most transforms do not turn: cos and sin of a zero (of either sign) are known.
    float c = angle == 0 ? 1.0f : static_cast<float>(std::cos(angle));
    float s = angle == 0 ? static_cast<float>(angle) : static_cast<float>(std::sin(angle));
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    float fsx = static_cast<float>(sx), fsy = static_cast<float>(sy);
    // Columns of T R S: (c sx, s sx, 0, 0), (-s sy, c sy, 0, 0), (0, 0, 1, 0), (x, y, 0, 1).
    const float local[16] = {c * fsx, s * fsx, 0, 0, -s * fsy, c * fsy, 0, 0,
                             0,       0,       1, 0, fx,       fy,      0, 1};
    float out[16];
    for (int col = 0; col < 4; col++)
        for (int row = 0; row < 4; row++) {
            float sum = 0;
            for (int k = 0; k < 4; k++)
                sum += m[4 * k + row] * local[4 * col + k];
            out[4 * col + row] = sum;
        }
    pushMatrix(device, out);
}

void vulkanPopTransform(Painter* painter) {
    VulkanDevice* device = vulkanDeviceOf(painter);
    if (ovGetStackCount(&device->transforms) > 1) ovPopStack(&device->transforms);
}

// ---------------------------------------------------------------------------------------
// Recording.

struct Transformed {
    const float* m;
    void point(double x, double y, float* out) const {
        auto fx = static_cast<float>(x), fy = static_cast<float>(y);
        out[0] = m[0] * fx + m[4] * fy + m[12];
        out[1] = m[1] * fx + m[5] * fy + m[13];
    }
    float length(double l) const {
        auto fl = static_cast<float>(l);
        // Without a turn the hypotenuse is the one side, exactly.
        if (m[1] == 0) return std::abs(m[0] * fl);
        return std::hypot(m[0] * fl, m[1] * fl);
    }
};

VulkanShape* newShape(Painter* painter, int32_t kind, const OvColor& color) {
    VulkanDevice* device = vulkanDeviceOf(painter);
    if (!device->recording) return nullptr;
    if (device->recordCount == device->recordCapacity) {
        uint64_t capacity = std::max<uint64_t>(2 * device->recordCapacity, 1024);
        device->records = static_cast<VulkanShape*>(
            ovReallocOrFail(device->records, capacity * sizeof(VulkanShape)));
        device->recordCapacity = capacity;
    }
    VulkanShape* shape = device->records + device->recordCount++;
    std::memset(shape, 0, sizeof *shape);
    shape->kind = kind;
    shape->color[0] = color.red;
    shape->color[1] = color.green;
    shape->color[2] = color.blue;
    shape->color[3] = color.alpha;
    return shape;
}

void recordLine(Painter* painter, const Transformed& t, double x1, double y1, double x2,
                double y2) {
    VulkanShape* shape = newShape(painter, VULKAN_SHAPE_LINE, painter->strokeColor);
    if (!shape) return;
    t.point(x1, y1, shape->a);
    t.point(x2, y2, shape->a + 2);
    shape->b[0] = t.length(painterGetLineWidth(painter));
}

/*
 * Both angles move by the same whole turns: first until the start lies within half a turn
 * of 0, then until the end does; the span stays as it was (a full disc ends at -2 pi to 0).
 */
void discAngles(double* start, double* end) {
    // Far from 0, one jump by whole turns first, so that the steps below stay few.
    if (std::abs(*start) > 1000) {
        double turns = std::round(*start / kTurn) * kTurn;
        *start -= turns;
        *end -= turns;
    }
    while (*start > std::numbers::pi)
        *start -= kTurn, *end -= kTurn;
    while (*start < -std::numbers::pi)
        *start += kTurn, *end += kTurn;
    while (*end > std::numbers::pi)
        *start -= kTurn, *end -= kTurn;
    while (*end < -std::numbers::pi)
        *start += kTurn, *end += kTurn;
}

/*
 * A ring's ends follow the transform: each becomes the direction of its transformed unit
 * vector, in 0 to 2 pi, the start taken a turn back when it would lie after the end; ends
 * that meet make the full circle. The ring is drawn from its start anticlockwise.
 */
void ringAnglesOf(const float* m, double a0, double a1, float* out) {
    auto direction = [m](double a) {
        double d = std::atan2(m[1] * std::cos(a) + m[5] * std::sin(a),
                              m[0] * std::cos(a) + m[4] * std::sin(a));
        return d < 0 ? d + kTurn : d;
    };
    // A mirroring transform turns the arc the other way round: its ends change places.
    bool mirrored = static_cast<double>(m[0]) * m[5] - static_cast<double>(m[1]) * m[4] < 0;
    double start = direction(mirrored ? a1 : a0), end = direction(mirrored ? a0 : a1);
    if (end < start) start -= kTurn;
    double tolerance = std::abs(end) >= 1e-5 ? 1e-5 * std::abs(end) : 1e-5;
    if (std::abs(end - start) <= tolerance) {
        start = 0;
        end = kTurn;
    }
    out[0] = static_cast<float>(start);
    out[1] = static_cast<float>(end);
}

/*
 * The directions depend only on the linear part of the transform and the two angles, which
 * the rings of a view mostly share (the same symbol in cell after cell): the last result is
 * kept and given again for the same bits.
 */
void ringAngles(VulkanDevice* device, const float* m, double a0, double a1, float* out) {
    VulkanRingAngles& last = device->lastRing;
    VulkanRingAngles now{};
    now.linear[0] = m[0];
    now.linear[1] = m[1];
    now.linear[2] = m[4];
    now.linear[3] = m[5];
    now.angles[0] = a0;
    now.angles[1] = a1;
    if (last.known && std::memcmp(last.linear, now.linear, sizeof now.linear) == 0 &&
        std::memcmp(last.angles, now.angles, sizeof now.angles) == 0) {
        out[0] = last.out[0];
        out[1] = last.out[1];
        return;
    }
    ringAnglesOf(m, a0, a1, now.out);
    now.known = true;
    last = now;
    out[0] = now.out[0];
    out[1] = now.out[1];
}

const float* currentMatrix(Painter* painter) {
    return topMatrix(vulkanDeviceOf(painter));
}

/*
 * A line is recorded even when the stroke is off: it then has no width or the last colour.
 */
void vulkanDrawLine(Painter* painter, double x1, double y1, double x2, double y2) {
    recordLine(painter, Transformed{currentMatrix(painter)}, x1, y1, x2, y2);
}

void vulkanDrawTriangle(Painter* painter, double x1, double y1, double x2, double y2, double x3,
                        double y3) {
    Transformed t{currentMatrix(painter)};
    if (painterIsFillActive(painter)) {
        VulkanShape* shape = newShape(painter, VULKAN_SHAPE_TRIANGLE, painter->fillColor);
        if (shape) {
            t.point(x1, y1, shape->a);
            t.point(x2, y2, shape->a + 2);
            t.point(x3, y3, shape->b);
            shape->edgeFlags[0] = painterGetEdgeFlagA(painter) ? 1 : 0;
            shape->edgeFlags[1] = painterGetEdgeFlagB(painter) ? 1 : 0;
            shape->edgeFlags[2] = painterGetEdgeFlagC(painter) ? 1 : 0;
        }
    }
    if (painterIsStrokeActive(painter)) {
        recordLine(painter, t, x1, y1, x2, y2);
        recordLine(painter, t, x2, y2, x3, y3);
        recordLine(painter, t, x3, y3, x1, y1);
    }
}

/*
 * The corner is the lower left whichever way the sides were given.
 */
void vulkanDrawQuad(Painter* painter, double left, double right, double bottom, double top) {
    Transformed t{currentMatrix(painter)};
    if (painterIsFillActive(painter)) {
        VulkanShape* shape = newShape(painter, VULKAN_SHAPE_RECT, painter->fillColor);
        if (shape) {
            t.point(std::min(left, right), std::min(bottom, top), shape->a);
            auto w = static_cast<float>(std::abs(right - left));
            auto h = static_cast<float>(std::abs(top - bottom));
            shape->a[2] = t.m[0] * w + t.m[4] * h;
            shape->a[3] = t.m[1] * w + t.m[5] * h;
        }
    }
    if (painterIsStrokeActive(painter)) {
        recordLine(painter, t, left, bottom, right, bottom);
        recordLine(painter, t, right, bottom, right, top);
        recordLine(painter, t, right, top, left, top);
        recordLine(painter, t, left, top, left, bottom);
    }
}

/*
 * A disc keeps its angles untransformed (an empty or whole-turn span is the full disc); a
 * ring's angles follow the transform.
 */
void vulkanDrawEllipse(Painter* painter, double cx, double cy, double radius, double a0,
                       double a1) {
    Transformed t{currentMatrix(painter)};
    if (painterIsFillActive(painter)) {
        VulkanShape* shape = newShape(painter, VULKAN_SHAPE_DISC, painter->fillColor);
        if (shape) {
            double start = a0, end = a1;
            if (start >= end || end - start >= kTurn) {
                start = 0;
                end = kTurn;
            }
            // Angles that are not finite or too large to step have no direction anyway.
            if (std::abs(start) < 1e15 && std::abs(end) < 1e15) discAngles(&start, &end);
            t.point(cx, cy, shape->a);
            shape->a[2] = static_cast<float>(start);
            shape->a[3] = static_cast<float>(end);
            shape->b[0] = t.length(radius);
        }
    }
    if (painterIsStrokeActive(painter)) {
        VulkanShape* shape = newShape(painter, VULKAN_SHAPE_RING, painter->strokeColor);
        if (shape) {
            t.point(cx, cy, shape->a);
            ringAngles(vulkanDeviceOf(painter), t.m, a0, a1, shape->a + 2);
            shape->b[0] = t.length(radius);
            shape->b[1] = t.length(painterGetLineWidth(painter));
        }
    }
}

/*
 * Off screen only: the frame's commands copied the drawn pixels into the read-back buffer;
 * here they turn from BGRA into RGBA. A window's image belongs to the window system once
 * presented, so a painter on screen leaves the record empty.
 */
void vulkanReadPixels(Painter* painter, PixelReadback* readback) {
    VulkanDevice* device = vulkanDeviceOf(painter);
    if (device->window || !device->readable) return;
    vulkanWaitForFrame(device);
    if (device->shared->lost) return;
    uint64_t count = device->readRegion.width * device->readRegion.height;
    auto* pixels = static_cast<uint8_t*>(ovMallocOrNull(count * 4));
    if (!pixels) return;
    const auto* source = static_cast<const uint8_t*>(device->readback.mapped);
    for (uint64_t i = 0; i < count; i++) {
        pixels[4 * i + 0] = source[4 * i + 2];
        pixels[4 * i + 1] = source[4 * i + 1];
        pixels[4 * i + 2] = source[4 * i + 0];
        pixels[4 * i + 3] = source[4 * i + 3];
    }
    readback->pixels = pixels;
    readback->width = device->readRegion.width;
    readback->height = device->readRegion.height;
    readback->bytesPerPixel = 4;
}

} // namespace

void vulkanWaitForFrame(VulkanDevice* device) {
    if (!device->framePending) return;
    VulkanShared* s = device->shared;
    VkResult result = s->fn.vkWaitForFences(s->device, 1, &device->frameDone, VK_TRUE, UINT64_MAX);
    vulkanNoteResult(s, result);
    s->fn.vkResetFences(s->device, 1, &device->frameDone);
    device->framePending = false;
}

void* vulkanGetSharedInstance() {
    VulkanShared* shared = vulkanShared();
    return shared ? static_cast<void*>(shared->instance) : nullptr;
}

const char* vulkanUnavailableReason() {
    const char* why = "";
    vulkanShared(&why);
    return why;
}

void vulkanSetBatchLimitsForTesting(uint64_t maxGroups, uint64_t maxBufferRange) {
    vulkanSetBatchLimits(maxGroups, maxBufferRange);
}

void vulkanScreenSize(const Painter* painter, uint32_t* width, uint32_t* height) {
    const auto* device = static_cast<const VulkanDevice*>(painterGetDevice(painter));
    *width = 0;
    *height = 0;
    if (device->screen) vulkanScreenExtent(device->screen, width, height);
}

uint64_t vulkanLastFrameBatches(const Painter* painter) {
    return static_cast<const VulkanDevice*>(painterGetDevice(painter))->lastBatches;
}

const PainterOps vulkanDeviceOps = {
    .create = vulkanCreate,
    .destroy = vulkanDestroy,
    .beginDrawing = vulkanBeginDrawing,
    .endDrawing = vulkanEndDrawing,
    .beginPage = vulkanBeginPage,
    .endPage = vulkanEndPage,
    .writeToFile = nullptr,
    .appendToBuffer = nullptr,
    .readPixels = vulkanReadPixels,
    .pushTransform = vulkanPushTransform,
    .popTransform = vulkanPopTransform,
    .setStrokeColor = nullptr,
    .setFillColor = nullptr,
    .setLineWidth = nullptr,
    .drawEllipse = vulkanDrawEllipse,
    .drawQuad = vulkanDrawQuad,
    .drawLine = vulkanDrawLine,
    .drawCubicCurve = nullptr,
    .drawTriangle = vulkanDrawTriangle,
    .drawText = nullptr,
};
