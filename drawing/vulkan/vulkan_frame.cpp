// The Vulkan device's frame: the recorded shapes go to the GPU in one buffer, the geometry
// pass turns them into triangles, the render pass draws them over the cleared target, and
// off screen the pixels are copied out for read-back.
#include <algorithm>
#include <cstring>

#include "drawing/vulkan/vulkan_internal.h"

namespace {

uint64_t roundUp(uint64_t value, uint64_t step) {
    return (value + step - 1) / step * step;
}

/*
 * Shapes one dispatch may cover: within the device's work-group count (groups of 64) and
 * within the range one storage binding may span, for the shapes and for their vertices.
 * Whole groups, so that every batch starts on an aligned offset (64 shapes are 3,072 and
 * 21,504 bytes, multiples of any storage alignment Vulkan allows).
 */
uint64_t batchLimit(const VulkanShared* s) {
    uint64_t byGroups = s->limits.maxGroups * kVulkanGroupSize;
    uint64_t byRange = s->limits.maxBufferRange / (kVulkanVertexBytes * kVulkanShapeVertices);
    uint64_t limit = std::min(byGroups, byRange) / kVulkanGroupSize * kVulkanGroupSize;
    return std::max(limit, kVulkanGroupSize);
}

void writeDescriptors(VulkanDevice* d) {
    VulkanShared* s = d->shared;
    VkDescriptorBufferInfo buffers[4] = {
        {d->shapes.buffer, 0, d->batchShapes * sizeof(VulkanShape)},
        {d->vertices.buffer, 0, d->batchShapes * kVulkanVertexBytes * kVulkanShapeVertices},
        {d->uniforms.buffer, 0, kVulkanUniformBytes},
        {d->palette.buffer, 0, kVulkanPaletteBytes},
    };
    const VkDescriptorType types[4] = {
        VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC,
        VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER};
    VkWriteDescriptorSet writes[4]{};
    for (uint32_t b = 0; b < 4; b++) {
        writes[b].sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
        writes[b].dstSet = d->descriptorSet;
        writes[b].dstBinding = b;
        writes[b].descriptorCount = 1;
        writes[b].descriptorType = types[b];
        writes[b].pBufferInfo = &buffers[b];
    }
    s->fn.vkUpdateDescriptorSets(s->device, 4, writes, 0, nullptr);
}

/*
 * The shape and vertex buffers are kept across frames and grow (at least doubling) when a
 * frame has more shapes. Past one batch their capacity is a whole number of batches, so
 * that the last batch's binding ends inside them. The previous frame has finished before
 * this runs. False when the memory cannot be had: the frame is dropped.
 */
bool ensureCapacity(VulkanDevice* d, uint64_t n) {
    VulkanShared* s = d->shared;
    uint64_t limit = batchLimit(s);
    uint64_t need = std::max<uint64_t>(n, 1);
    uint64_t capacity = d->capacity;
    bool fits = capacity >= need && (capacity <= limit || capacity % limit == 0);
    if (!fits) {
        if (need <= limit)
            capacity = std::min(limit, roundUp(std::max(need, 2 * d->capacity), kVulkanGroupSize));
        else
            capacity = roundUp(need, limit);
        // Batch offsets are 32-bit: a frame past that is more than any memory holds anyway.
        if (capacity * kVulkanVertexBytes * kVulkanShapeVertices > 0xffffffffull) return false;
        vulkanFreeBuffer(s, &d->shapes);
        vulkanFreeBuffer(s, &d->vertices);
        d->capacity = 0;
        if (!vulkanMakeBuffer(s, &d->shapes, capacity * sizeof(VulkanShape),
                              VK_BUFFER_USAGE_STORAGE_BUFFER_BIT, true) ||
            !vulkanMakeBuffer(
                s, &d->vertices, capacity * kVulkanVertexBytes * kVulkanShapeVertices,
                VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_VERTEX_BUFFER_BIT, false)) {
            vulkanFreeBuffer(s, &d->shapes);
            vulkanFreeBuffer(s, &d->vertices);
            return false;
        }
        d->capacity = capacity;
    }
    uint64_t batch = std::min(limit, d->capacity);
    if (!fits || batch != d->batchShapes) {
        d->batchShapes = batch;
        writeDescriptors(d);
    }
    return true;
}

/*
 * Device units to clip space. Vulkan's y points down the image: on screen the top of the
 * visible rectangle goes to the top of the window; off screen its bottom goes to the first
 * row of the image, so that read-back rows start at the bottom as OpenGL's do. z is turned
 * round as in an orthographic projection; every shape lies at depth 0.
 */
void writeUniforms(VulkanDevice* d, Painter* painter, bool onScreen) {
    const OvRect& v = d->visibleRect;
    float* m = d->projection;
    std::memset(m, 0, 16 * sizeof(float));
    double w = v.size.width != 0 ? v.size.width : 1, h = v.size.height != 0 ? v.size.height : 1;
    m[0] = static_cast<float>(2 / w);
    m[12] = static_cast<float>(-(2 * v.pos.x + w) / w);
    double flip = onScreen ? -1 : 1;
    m[5] = static_cast<float>(flip * 2 / h);
    m[13] = static_cast<float>(-flip * (2 * v.pos.y + h) / h);
    m[10] = -1;
    m[15] = 1;
    auto* u = static_cast<float*>(d->uniforms.mapped);
    std::memcpy(u, m, 16 * sizeof(float));
    u[16] = static_cast<float>(painterGetScale(painter));
    u[17] = 0;
    u[18] = static_cast<float>(w / static_cast<double>(std::max<uint64_t>(d->pixels.width, 1)));
    u[19] = static_cast<float>(h / static_cast<double>(std::max<uint64_t>(d->pixels.height, 1)));
}

void recordGeometry(VulkanDevice* d, uint64_t n) {
    VulkanShared* s = d->shared;
    VkCommandBuffer cb = d->commands;
    s->fn.vkCmdBindPipeline(cb, VK_PIPELINE_BIND_POINT_COMPUTE, s->geometryPipeline);
    uint64_t batches = 0;
    for (uint64_t base = 0; base < n; base += d->batchShapes, batches++) {
        auto count = static_cast<uint32_t>(std::min(d->batchShapes, n - base));
        uint32_t offsets[2] = {
            static_cast<uint32_t>(base * sizeof(VulkanShape)),
            static_cast<uint32_t>(base * kVulkanVertexBytes * kVulkanShapeVertices)};
        s->fn.vkCmdBindDescriptorSets(cb, VK_PIPELINE_BIND_POINT_COMPUTE, s->pipelineLayout, 0, 1,
                                      &d->descriptorSet, 2, offsets);
        s->fn.vkCmdPushConstants(cb, s->pipelineLayout, VK_SHADER_STAGE_COMPUTE_BIT, 0, 4, &count);
        s->fn.vkCmdDispatch(cb, (count + kVulkanGroupSize - 1) / kVulkanGroupSize, 1, 1);
    }
    d->lastBatches = batches;
    VkMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
    barrier.srcAccessMask = VK_ACCESS_SHADER_WRITE_BIT;
    barrier.dstAccessMask = VK_ACCESS_VERTEX_ATTRIBUTE_READ_BIT;
    s->fn.vkCmdPipelineBarrier(cb, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT,
                               VK_PIPELINE_STAGE_VERTEX_INPUT_BIT, 0, 1, &barrier, 0, nullptr, 0,
                               nullptr);
}

void recordDrawing(VulkanDevice* d, uint64_t n, VkRenderPass pass, VkFramebuffer framebuffer,
                   uint32_t width, uint32_t height) {
    VulkanShared* s = d->shared;
    VkCommandBuffer cb = d->commands;
    VkClearValue clear{};
    clear.color.float32[0] = d->clearColor.red;
    clear.color.float32[1] = d->clearColor.green;
    clear.color.float32[2] = d->clearColor.blue;
    clear.color.float32[3] = d->clearColor.alpha;
    VkRenderPassBeginInfo begin{};
    begin.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    begin.renderPass = pass;
    begin.framebuffer = framebuffer;
    begin.renderArea = VkRect2D{{0, 0}, {width, height}};
    begin.clearValueCount = 1;
    begin.pClearValues = &clear;
    s->fn.vkCmdBeginRenderPass(cb, &begin, VK_SUBPASS_CONTENTS_INLINE);
    if (n > 0) {
        VkViewport viewport{static_cast<float>(d->pixels.x),
                            static_cast<float>(d->pixels.y),
                            static_cast<float>(d->pixels.width),
                            static_cast<float>(d->pixels.height),
                            0,
                            1};
        VkRect2D scissor{{0, 0}, {width, height}};
        s->fn.vkCmdSetViewport(cb, 0, 1, &viewport);
        s->fn.vkCmdSetScissor(cb, 0, 1, &scissor);
        s->fn.vkCmdBindPipeline(cb, VK_PIPELINE_BIND_POINT_GRAPHICS, s->renderPipeline);
        uint32_t offsets[2] = {0, 0};
        s->fn.vkCmdBindDescriptorSets(cb, VK_PIPELINE_BIND_POINT_GRAPHICS, s->pipelineLayout, 0, 1,
                                      &d->descriptorSet, 2, offsets);
        VkDeviceSize zero = 0;
        s->fn.vkCmdBindVertexBuffers(cb, 0, 1, &d->vertices.buffer, &zero);
        for (uint64_t base = 0; base < n; base += d->batchShapes) {
            uint64_t count = std::min(d->batchShapes, n - base);
            s->fn.vkCmdDraw(cb, static_cast<uint32_t>(count * kVulkanShapeVertices), 1,
                            static_cast<uint32_t>(base * kVulkanShapeVertices), 0);
        }
    }
    s->fn.vkCmdEndRenderPass(cb);
}

/*
 * The drawing rectangle's pixels, limited to the target so that nothing outside it is read,
 * go to the read-back buffer in rows from the bottom of the picture.
 */
void recordReadback(VulkanDevice* d) {
    VulkanShared* s = d->shared;
    d->readRegion = screenReadRegion(d->pixels, d->target.width, d->target.height);
    const ScreenPixels& r = d->readRegion;
    if (r.width == 0 || r.height == 0) return;
    VkBufferImageCopy region{};
    region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.imageOffset = VkOffset3D{static_cast<int32_t>(r.x), static_cast<int32_t>(r.y), 0};
    region.imageExtent =
        VkExtent3D{static_cast<uint32_t>(r.width), static_cast<uint32_t>(r.height), 1};
    s->fn.vkCmdCopyImageToBuffer(d->commands, d->target.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                                 d->readback.buffer, 1, &region);
    VkMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
    barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    barrier.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
    s->fn.vkCmdPipelineBarrier(d->commands, VK_PIPELINE_STAGE_TRANSFER_BIT,
                               VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &barrier, 0, nullptr, 0, nullptr);
}

void dropShapes(VulkanDevice* d) {
    d->recordCount = 0;
    d->recording = false;
}

} // namespace

/*
 * A frame on screen without shapes leaves the window as it is: no image is taken, so none
 * is left unpresented. Off screen every frame clears its target, shapes or not, so that
 * read-back never sees what an earlier frame or the memory held. Any failure drops the
 * frame; a lost device drops every frame after it.
 */
void vulkanDrawFrame(Painter* painter) {
    VulkanDevice* d = vulkanDeviceOf(painter);
    VulkanShared* s = d->shared;
    bool onScreen = d->window != nullptr;
    uint64_t n = d->recording ? d->recordCount : 0;
    d->readable = false;
    d->lastBatches = 0;
    if (!d->drawing || !d->recording || s->lost || (onScreen && n == 0) ||
        (!onScreen && !d->target.image) || d->pixels.width == 0 || d->pixels.height == 0) {
        dropShapes(d);
        return;
    }
    vulkanWaitForFrame(d);
    if (!ensureCapacity(d, n)) {
        dropShapes(d);
        return;
    }
    if (n > 0) std::memcpy(d->shapes.mapped, d->records, n * sizeof(VulkanShape));
    dropShapes(d);

    VkFramebuffer framebuffer = d->target.framebuffer;
    uint32_t width = d->target.width, height = d->target.height;
    VkSemaphore acquired = VK_NULL_HANDLE, rendered = VK_NULL_HANDLE;
    if (onScreen &&
        !vulkanAcquireScreenImage(d->screen, &acquired, &framebuffer, &rendered, &width, &height))
        return;
    writeUniforms(d, painter, onScreen);

    VkCommandBufferBeginInfo begin{};
    begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    s->fn.vkResetCommandBuffer(d->commands, 0);
    s->fn.vkBeginCommandBuffer(d->commands, &begin);
    if (n > 0) recordGeometry(d, n);
    recordDrawing(d, n, onScreen ? s->screenPass : s->offscreenPass, framebuffer, width, height);
    if (!onScreen) recordReadback(d);
    s->fn.vkEndCommandBuffer(d->commands);

    VkPipelineStageFlags waitStage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    VkSubmitInfo submit{};
    submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submit.waitSemaphoreCount = onScreen ? 1 : 0;
    submit.pWaitSemaphores = &acquired;
    submit.pWaitDstStageMask = &waitStage;
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &d->commands;
    submit.signalSemaphoreCount = onScreen ? 1 : 0;
    submit.pSignalSemaphores = &rendered;
    VkResult result = s->fn.vkQueueSubmit(s->queue, 1, &submit, d->frameDone);
    vulkanNoteResult(s, result);
    if (result != VK_SUCCESS) return;
    d->framePending = true;
    if (onScreen) {
        vulkanPresentScreenImage(d->screen);
    } else {
        // The read-back waits for the frame, so that a run of painters can each have one
        // in flight before the first is read.
        d->readable = d->readRegion.width > 0 && d->readRegion.height > 0;
    }
}
