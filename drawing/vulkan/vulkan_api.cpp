// Loading Vulkan, and the instance, device and pipelines that every painter shares.
#include "drawing/vulkan/vulkan_api.h"

#include "drawing/vulkan/vulkan_device.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include "drawing/vulkan/vulkan_shaders.h"
#include "foundation/runtime.h"

namespace {

// Null until makeShared succeeds, and null for good after a failure. Callers get it through
// vulkanShared, which first joins the preparing thread that may still be writing it.
VulkanShared* sharedContext = nullptr;
VulkanShared* sharedAttempt = nullptr; // also a failed one: what it made stays reachable
const char* sharedFailure = nullptr;   // why the shared context could not be made
// Set when an attempt starts, not when it ends, so there is at most one: a failed attempt is not
// repeated, and the callers after it get null again.
bool sharedTried = false;
// Making the shared state ahead (vulkanPrepareShared), and what it threw; a run that ends
// before anything asked for the state still waits for the thread.
struct Preparing {
    // Joinable from the start of the preparation until someone joins it, so it also serves as the
    // flag that a result is still to be collected.
    std::thread thread;
    // Written by the thread and read only after the join, which orders the two accesses without a
    // lock.
    std::exception_ptr failure;
    // Destroying a std::thread that is still joinable ends the process through std::terminate,
    // hence the join.
    ~Preparing() {
        if (thread.joinable()) thread.join();
    }
} preparing;
// Zero means that nothing was asked for and the device's own limit applies. Kept apart from the
// shared state so that a request made before that state exists is not lost.
VulkanBatchLimits requestedLimits{0, 0};

// The window systems a space's window may live on: the instance offers all of them that
// the loader has, so Qt can make a surface for a window whichever it uses.
constexpr const char* kSurfaceExtensions[] = {
    "VK_KHR_surface",
    "VK_KHR_xcb_surface",
    "VK_KHR_xlib_surface",
    "VK_KHR_wayland_surface",
};

// Only vkGetInstanceProcAddr is looked up in the library itself; the other functions are asked of
// it. The library is not closed after loading, because the pointers in the table lead into it for
// the rest of the process.
bool loadLibrary(VulkanFunctions* fn) {
    void* library = dlopen("libvulkan.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    fn->vkGetInstanceProcAddr =
        reinterpret_cast<PFN_vkGetInstanceProcAddr>(dlsym(library, "vkGetInstanceProcAddr"));
    if (!fn->vkGetInstanceProcAddr) return false;
// With a null instance the loader gives out just the functions that work before an instance
// exists, such as vkCreateInstance. One missing name fails the load.
#define VEXO_LOAD_GLOBAL(name)                                                                     \
    fn->name = reinterpret_cast<PFN_##name>(fn->vkGetInstanceProcAddr(nullptr, #name));            \
    if (!fn->name) return false;
    VEXO_VULKAN_GLOBAL_FUNCTIONS(VEXO_LOAD_GLOBAL)
#undef VEXO_LOAD_GLOBAL
    return true;
}

// Needs the global functions from loadLibrary. Surface extensions are optional: without them the
// instance is still made, and only s->surfaces records that it cannot serve a window.
bool createInstance(VulkanShared* s) {
    uint32_t count = 0;
    // The usual Vulkan pair of calls: with a null array the call only reports the count, then the
    // second one fills an array of that size.
    s->fn.vkEnumerateInstanceExtensionProperties(nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> available(count);
    s->fn.vkEnumerateInstanceExtensionProperties(nullptr, &count, available.data());
    std::vector<const char*> enabled;
    // The wanted names are the outer loop so that the enabled ones keep the order of
    // kSurfaceExtensions, which the test of enabled[0] below relies on. The pointers kept are to
    // the constants, not into the array of available extensions.
    for (const char* wanted : kSurfaceExtensions)
        for (const VkExtensionProperties& p : available)
            if (std::strcmp(p.extensionName, wanted) == 0) enabled.push_back(wanted);

    VkApplicationInfo app{};
    app.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    app.pApplicationName = "Vexo Graph";
    app.apiVersion = VK_API_VERSION_1_0;
    VkInstanceCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    info.pApplicationInfo = &app;
    info.enabledExtensionCount = static_cast<uint32_t>(enabled.size());
    info.ppEnabledExtensionNames = enabled.data();
    if (s->fn.vkCreateInstance(&info, nullptr, &s->instance) != VK_SUCCESS) return false;
    // The base extension VK_KHR_surface can only be first in the list if it was found. With
    // surface and xcb available enabled[0] matches; with an empty list the first test keeps
    // enabled[0] from being read.
    s->surfaces = !enabled.empty() && std::strcmp(enabled[0], kSurfaceExtensions[0]) == 0;
// A function that is not found leaves a null pointer and does not stop the loading; the return
// below insists on just the three that the next steps cannot start without.
#define VEXO_LOAD_INSTANCE(name)                                                                   \
    s->fn.name = reinterpret_cast<PFN_##name>(s->fn.vkGetInstanceProcAddr(s->instance, #name));
    VEXO_VULKAN_INSTANCE_FUNCTIONS(VEXO_LOAD_INSTANCE)
#undef VEXO_LOAD_INSTANCE
    return s->fn.vkEnumeratePhysicalDevices && s->fn.vkCreateDevice && s->fn.vkGetDeviceProcAddr;
}

// Compares whole names, so a longer name that merely begins with the wanted one does not count.
bool hasDeviceExtension(VulkanShared* s, VkPhysicalDevice physical, const char* name) {
    uint32_t count = 0;
    s->fn.vkEnumerateDeviceExtensionProperties(physical, nullptr, &count, nullptr);
    std::vector<VkExtensionProperties> available(count);
    s->fn.vkEnumerateDeviceExtensionProperties(physical, nullptr, &count, available.data());
    for (const VkExtensionProperties& p : available)
        if (std::strcmp(p.extensionName, name) == 0) return true;
    return false;
}

/*
 * The first device with a queue family that does both graphics and compute; a real GPU
 * is preferred to a software one when the loader offers both.
 */
bool pickDevice(VulkanShared* s) {
    uint32_t count = 0;
    s->fn.vkEnumeratePhysicalDevices(s->instance, &count, nullptr);
    std::vector<VkPhysicalDevice> devices(count);
    s->fn.vkEnumeratePhysicalDevices(s->instance, &count, devices.data());
    // Below the lowest real score, so a software device (0) is still taken when it is the only
    // one, and a value left at -1 means that no device qualified.
    int bestScore = -1;
    for (VkPhysicalDevice physical : devices) {
        uint32_t familyCount = 0;
        s->fn.vkGetPhysicalDeviceQueueFamilyProperties(physical, &familyCount, nullptr);
        std::vector<VkQueueFamilyProperties> families(familyCount);
        s->fn.vkGetPhysicalDeviceQueueFamilyProperties(physical, &familyCount, families.data());
        for (uint32_t f = 0; f < familyCount; f++) {
            // Both abilities must sit in one family, since createDevice opens a single queue and
            // the compute and graphics work share it.
            VkQueueFlags need = VK_QUEUE_GRAPHICS_BIT | VK_QUEUE_COMPUTE_BIT;
            if ((families[f].queueFlags & need) != need) continue;
            VkPhysicalDeviceProperties properties;
            s->fn.vkGetPhysicalDeviceProperties(physical, &properties);
            int score = properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU ? 0 : 1;
            // Strictly greater, so the first among equals stays. Devices listed as software, GPU,
            // GPU score 0, 1, 1: the first GPU replaces the software one and the second GPU
            // changes nothing.
            if (score > bestScore) {
                bestScore = score;
                s->physical = physical;
                s->queueFamily = f;
            }
            // The score belongs to the device, not the family, so later families could not improve
            // on it; the lowest suitable index is the one used.
            break;
        }
    }
    return bestScore >= 0;
}

// Opens the device chosen by pickDevice with one queue, loads the device functions and notes the
// limits that later work is cut to. Lacking swapchains is no failure, as drawing off screen needs
// none.
bool createDevice(VulkanShared* s) {
    float priority = 1;
    VkDeviceQueueCreateInfo queue{};
    queue.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
    queue.queueFamilyIndex = s->queueFamily;
    queue.queueCount = 1;
    queue.pQueuePriorities = &priority;
    const char* swapchain = "VK_KHR_swapchain";
    s->swapchains = hasDeviceExtension(s, s->physical, swapchain);
    VkDeviceCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
    info.queueCreateInfoCount = 1;
    info.pQueueCreateInfos = &queue;
    // With a count of 0 Vulkan does not look at the names, so the pointer below may be set either
    // way.
    info.enabledExtensionCount = s->swapchains ? 1 : 0;
    info.ppEnabledExtensionNames = &swapchain;
    if (s->fn.vkCreateDevice(s->physical, &info, nullptr, &s->device) != VK_SUCCESS) return false;
// These pointers come from vkGetDeviceProcAddr and are valid for this device only. A missing name
// fails the device unless it contains KHR: a null vkQueuePresentKHR, for example, is let through
// and only turns swapchains off below.
#define VEXO_LOAD_DEVICE(name)                                                                     \
    s->fn.name = reinterpret_cast<PFN_##name>(s->fn.vkGetDeviceProcAddr(s->device, #name));        \
    if (!s->fn.name && std::strstr(#name, "KHR") == nullptr) return false;
    VEXO_VULKAN_DEVICE_FUNCTIONS(VEXO_LOAD_DEVICE)
#undef VEXO_LOAD_DEVICE
    if (!s->fn.vkCreateSwapchainKHR || !s->fn.vkQueuePresentKHR) s->swapchains = false;
    s->fn.vkGetDeviceQueue(s->device, s->queueFamily, 0, &s->queue);

    VkPhysicalDeviceProperties properties;
    s->fn.vkGetPhysicalDeviceProperties(s->physical, &properties);
    s->fn.vkGetPhysicalDeviceMemoryProperties(s->physical, &s->memory);
    // Just the limit along x, the first of the three dimensions of a dispatch.
    s->deviceLimits.maxGroups = properties.limits.maxComputeWorkGroupCount[0];
    s->deviceLimits.maxBufferRange = properties.limits.maxStorageBufferRange;
    // The dynamic offsets of the storage buffers in createLayouts must be multiples of this. With
    // an alignment of 256, data following 300 used bytes can be bound from offset 512 at the
    // earliest.
    s->storageAlignment = properties.limits.minStorageBufferOffsetAlignment;
    return true;
}

// The size is in bytes, as codeSize wants, not in words. The handle starts as null, and callers
// take a null result for failure.
VkShaderModule shaderModule(VulkanShared* s, const uint32_t* words, size_t size) {
    VkShaderModuleCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
    info.codeSize = size;
    info.pCode = words;
    VkShaderModule module = VK_NULL_HANDLE;
    s->fn.vkCreateShaderModule(s->device, &info, nullptr, &module);
    return module;
}

// One descriptor set layout and one pipeline layout serve both the compute and the graphics
// pipeline, so this must run before either is created.
bool createLayouts(VulkanShared* s) {
    VkDescriptorSetLayoutBinding bindings[4]{};
    // The position in this array is the binding number the shaders use, so reordering it means
    // changing them too. The dynamic types take their offset when the set is bound, so one set can
    // point at different parts of the same buffers.
    const VkDescriptorType types[4] = {
        VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC, // shapes
        VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC, // vertices
        VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER,         // uniforms
        VK_DESCRIPTOR_TYPE_STORAGE_BUFFER,         // palette
    };
    for (uint32_t b = 0; b < 4; b++) {
        bindings[b].binding = b;
        bindings[b].descriptorType = types[b];
        bindings[b].descriptorCount = 1;
        bindings[b].stageFlags = VK_SHADER_STAGE_COMPUTE_BIT;
    }
    // Index 2 is the uniform buffer, the one binding that the drawing stages read as well as the
    // compute stage.
    bindings[2].stageFlags |= VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT;
    VkDescriptorSetLayoutCreateInfo setInfo{};
    setInfo.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
    setInfo.bindingCount = 4;
    setInfo.pBindings = bindings;
    if (s->fn.vkCreateDescriptorSetLayout(s->device, &setInfo, nullptr, &s->setLayout) !=
        VK_SUCCESS)
        return false;
    // Four bytes at offset 0, visible to the compute stage alone.
    VkPushConstantRange batch{VK_SHADER_STAGE_COMPUTE_BIT, 0, 4};
    VkPipelineLayoutCreateInfo layoutInfo{};
    layoutInfo.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
    layoutInfo.setLayoutCount = 1;
    layoutInfo.pSetLayouts = &s->setLayout;
    layoutInfo.pushConstantRangeCount = 1;
    layoutInfo.pPushConstantRanges = &batch;
    return s->fn.vkCreatePipelineLayout(s->device, &layoutInfo, nullptr, &s->pipelineLayout) ==
           VK_SUCCESS;
}

/*
 * Both passes clear the target and keep what is drawn. Off screen the image ends ready to be
 * copied into the read-back buffer; on screen ready to be presented. Passes that differ only
 * in layouts are compatible, so one render pipeline serves both.
 */
VkRenderPass renderPass(VulkanShared* s, VkImageLayout finalLayout) {
    VkAttachmentDescription colour{};
    // The same format in both passes, which compatibility requires: an image of another format
    // cannot be attached to either.
    colour.format = VK_FORMAT_B8G8R8A8_UNORM;
    colour.samples = VK_SAMPLE_COUNT_1_BIT;
    colour.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    colour.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    colour.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    colour.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    // Undefined drops whatever the image held, which costs nothing because it is cleared on load,
    // and lets a pass begin from any earlier layout.
    colour.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    colour.finalLayout = finalLayout;
    VkAttachmentReference reference{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = 1;
    subpass.pColorAttachments = &reference;
    VkSubpassDependency dependencies[2]{};
    // Makes the layout change and the clear wait for colour output submitted earlier. No source
    // access is named, since nothing written before has to be kept.
    dependencies[0].srcSubpass = VK_SUBPASS_EXTERNAL;
    dependencies[0].dstSubpass = 0;
    dependencies[0].srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    dependencies[0].dstStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    dependencies[0].dstAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
    // Makes the finished pixels visible to a transfer that reads them, as the copy into the
    // read-back buffer does. The on-screen pass carries it too, so that the two passes keep
    // differing in layouts only.
    dependencies[1].srcSubpass = 0;
    dependencies[1].dstSubpass = VK_SUBPASS_EXTERNAL;
    dependencies[1].srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    dependencies[1].dstStageMask = VK_PIPELINE_STAGE_TRANSFER_BIT;
    dependencies[1].srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
    dependencies[1].dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
    VkRenderPassCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
    info.attachmentCount = 1;
    info.pAttachments = &colour;
    info.subpassCount = 1;
    info.pSubpasses = &subpass;
    info.dependencyCount = 2;
    info.pDependencies = dependencies;
    VkRenderPass pass = VK_NULL_HANDLE;
    s->fn.vkCreateRenderPass(s->device, &info, nullptr, &pass);
    return pass;
}

// Needs the pipeline layout. The shader module is needed only while the pipeline is being created,
// so it is destroyed whether or not that succeeded.
bool createGeometryPipeline(VulkanShared* s) {
    VkShaderModule module = shaderModule(s, vulkanGeometryShader.words, vulkanGeometryShader.size);
    if (!module) return false;
    VkComputePipelineCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO;
    info.stage.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
    info.stage.stage = VK_SHADER_STAGE_COMPUTE_BIT;
    info.stage.module = module;
    info.stage.pName = "main";
    info.layout = s->pipelineLayout;
    VkResult result = s->fn.vkCreateComputePipelines(s->device, VK_NULL_HANDLE, 1, &info, nullptr,
                                                     &s->geometryPipeline);
    s->fn.vkDestroyShaderModule(s->device, module, nullptr);
    return result == VK_SUCCESS;
}

/*
 * Shapes blend "over" the cleared target: colour by the source alpha, alpha added where
 * the target is still clear. No culling: the screen and off-screen projections mirror y and
 * so reverse the winding of every triangle.
 */
bool createRenderPipeline(VulkanShared* s) {
    // Both modules are made before either is tested; the end of the function then destroys
    // whichever exists, also when the other one failed.
    VkShaderModule vertex = shaderModule(s, vulkanVertexShader.words, vulkanVertexShader.size);
    VkShaderModule fragment =
        shaderModule(s, vulkanFragmentShader.words, vulkanFragmentShader.size);
    VkPipelineShaderStageCreateInfo stages[2]{};
    stages[0].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
    stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT;
    stages[0].module = vertex;
    stages[0].pName = "main";
    stages[1].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
    stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT;
    stages[1].module = fragment;
    stages[1].pName = "main";

    // The stride of 56 bytes is five pairs of floats (5 * 8 = 40) and one group of four (16). It
    // must match the layout of the vertices in the buffer byte for byte.
    VkVertexInputBindingDescription binding{0, 56, VK_VERTEX_INPUT_RATE_VERTEX};
    VkVertexInputAttributeDescription attributes[6];
    // Locations 0 to 4 lie 8 bytes apart: location 3 starts at byte 24, and the last pair ends at
    // 40, where location 5 begins.
    for (uint32_t a = 0; a < 5; a++)
        attributes[a] = {a, 0, VK_FORMAT_R32G32_SFLOAT, 8 * a};
    attributes[5] = {5, 0, VK_FORMAT_R32G32B32A32_SFLOAT, 40};
    VkPipelineVertexInputStateCreateInfo input{};
    input.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO;
    input.vertexBindingDescriptionCount = 1;
    input.pVertexBindingDescriptions = &binding;
    input.vertexAttributeDescriptionCount = 6;
    input.pVertexAttributeDescriptions = attributes;
    VkPipelineInputAssemblyStateCreateInfo assembly{};
    assembly.sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO;
    assembly.topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
    VkPipelineViewportStateCreateInfo viewport{};
    viewport.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO;
    // Only the counts are given; the viewport and scissor themselves are dynamic and must be set
    // while recording, before a draw. That way one pipeline fits targets of any size.
    viewport.viewportCount = 1;
    viewport.scissorCount = 1;
    VkPipelineRasterizationStateCreateInfo raster{};
    raster.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
    raster.polygonMode = VK_POLYGON_MODE_FILL;
    raster.cullMode = VK_CULL_MODE_NONE;
    raster.frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE;
    // Must be 1 on a device opened without the wide lines feature, even though only filled
    // triangles are drawn.
    raster.lineWidth = 1;
    VkPipelineMultisampleStateCreateInfo multisample{};
    multisample.sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO;
    multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
    VkPipelineColorBlendAttachmentState blend{};
    blend.blendEnable = VK_TRUE;
    blend.srcColorBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA;
    blend.dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
    blend.colorBlendOp = VK_BLEND_OP_ADD;
    // Source alpha 0.5 over target alpha 0.5 gives 0.5 * (1 - 0.5) + 0.5 = 0.75; over an opaque
    // target the alpha stays 1.
    blend.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_DST_ALPHA;
    blend.dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
    blend.alphaBlendOp = VK_BLEND_OP_ADD;
    blend.colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT |
                           VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT;
    VkPipelineColorBlendStateCreateInfo blending{};
    blending.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO;
    blending.attachmentCount = 1;
    blending.pAttachments = &blend;
    VkDynamicState dynamicStates[2] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR};
    VkPipelineDynamicStateCreateInfo dynamic{};
    dynamic.sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO;
    dynamic.dynamicStateCount = 2;
    dynamic.pDynamicStates = dynamicStates;

    VkGraphicsPipelineCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO;
    info.stageCount = 2;
    info.pStages = stages;
    info.pVertexInputState = &input;
    info.pInputAssemblyState = &assembly;
    info.pViewportState = &viewport;
    info.pRasterizationState = &raster;
    info.pMultisampleState = &multisample;
    info.pColorBlendState = &blending;
    info.pDynamicState = &dynamic;
    info.layout = s->pipelineLayout;
    info.renderPass = s->offscreenPass;
    // Starts as a failure, so that a missing shader module makes the function return false without
    // calling Vulkan.
    VkResult result = VK_ERROR_INITIALIZATION_FAILED;
    if (vertex && fragment)
        result = s->fn.vkCreateGraphicsPipelines(s->device, VK_NULL_HANDLE, 1, &info, nullptr,
                                                 &s->renderPipeline);
    if (vertex) s->fn.vkDestroyShaderModule(s->device, vertex, nullptr);
    if (fragment) s->fn.vkDestroyShaderModule(s->device, fragment, nullptr);
    return result == VK_SUCCESS;
}

// Starts from the device's limits each time, so a request can be withdrawn: with 65535 groups on
// the device, a request of 100 gives 100 and a later 0 gives 65535 again. The two limits are
// replaced independently.
void applyLimits(VulkanShared* s) {
    s->limits = s->deviceLimits;
    if (requestedLimits.maxGroups) s->limits.maxGroups = requestedLimits.maxGroups;
    if (requestedLimits.maxBufferRange) s->limits.maxBufferRange = requestedLimits.maxBufferRange;
}

/*
 * Made once per process and kept to its end: the spaces' Qt instance adopts the same
 * VkInstance, and painters come and go far more often than it would be worth remaking.
 */
VulkanShared* makeShared() {
    // Zeroed memory gives null handles and function pointers, which vulkanReadiness reads as steps
    // not reached.
    auto* s = static_cast<VulkanShared*>(ovCallocOrFail(1, sizeof(VulkanShared)));
    // Published before the first step, so that an attempt that stops halfway can still be
    // examined.
    sharedAttempt = s;
    // Each step uses what the one before it stored, so the order is fixed and the first failure
    // ends the chain. The reasons are string literals and can be handed to callers without any
    // ownership.
    if (!loadLibrary(&s->fn)) {
        sharedFailure = "the Vulkan loader libvulkan.so.1 cannot be opened";
    } else if (!createInstance(s)) {
        sharedFailure = "no Vulkan instance could be made";
    } else if (!pickDevice(s)) {
        sharedFailure = "no Vulkan device does graphics and compute";
    } else if (!createDevice(s)) {
        sharedFailure = "the Vulkan device could not be opened";
    } else {
        VkCommandPoolCreateInfo pool{};
        pool.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
        // Lets a single command buffer be reset and recorded again without resetting the whole
        // pool.
        pool.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
        pool.queueFamilyIndex = s->queueFamily;
        // The passes come first because createRenderPipeline reads offscreenPass. In the condition
        // below, the layouts likewise precede both pipelines, and the || stops at the first step
        // that fails.
        s->offscreenPass = renderPass(s, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL);
        s->screenPass = renderPass(s, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
        if (s->fn.vkCreateCommandPool(s->device, &pool, nullptr, &s->commandPool) != VK_SUCCESS ||
            !s->offscreenPass || !s->screenPass || !createLayouts(s) ||
            !createGeometryPipeline(s) || !createRenderPipeline(s)) {
            sharedFailure = "the Vulkan pipelines could not be made";
        } else {
            // Takes in limits that were requested before the shared state existed.
            applyLimits(s);
            return s;
        }
    }
    // What was made stays: the process keeps a failed attempt as it keeps a good one.
    return nullptr;
}

} // namespace

/*
 * What the attempt made tells how far it went, whether or not it succeeded as a whole.
 */
int32_t vulkanReadiness() {
    // Called for its effect: it makes the state or waits for the preparing thread, after which
    // sharedAttempt no longer changes. It can also rethrow what that thread threw.
    vulkanShared();
    const VulkanShared* s = sharedAttempt;
    if (!s || !s->fn.vkGetInstanceProcAddr) return VULKAN_NO_LOADER;
    // Stricter than makeShared: an instance without surface extensions is reported here as no
    // instance, although vulkanShared may return a working context for drawing off screen.
    if (!s->instance || !s->surfaces) return VULKAN_NO_INSTANCE;
    if (!s->physical) return VULKAN_NO_PHYSICAL_DEVICE;
    // With a physical device found, a null context means that opening the device or making the
    // passes, layouts or pipelines failed; all of these give the same answer.
    return sharedContext ? VULKAN_READY : VULKAN_NO_DEVICE;
}

// Returns at once and leaves the result to be collected by vulkanShared. It does nothing when an
// attempt was already started, here or there.
void vulkanPrepareShared() {
    if (sharedTried) return;
    sharedTried = true;
    preparing.thread = std::thread([] {
        // An exception leaving a thread's function would end the process, so it is stored and
        // rethrown in the thread that asks for the state.
        try {
            sharedContext = makeShared();
        } catch (...) {
            preparing.failure = std::current_exception();
        }
    });
}

// Returns the one shared state, making it on first use or waiting for the preparation already
// under way. Null means failure.
VulkanShared* vulkanShared(const char** why) {
    if (preparing.thread.joinable()) {
        preparing.thread.join();
        // The exchange empties the stored failure, so it is thrown once, to the first caller after
        // the preparation; later calls go on to return null.
        if (std::exception_ptr failure = std::exchange(preparing.failure, nullptr))
            std::rethrow_exception(failure);
    }
    // Reached with the flag unset only when nothing was prepared ahead; the state is then made in
    // the calling thread.
    if (!sharedTried) {
        sharedTried = true;
        sharedContext = makeShared();
    }
    // The reason is written only on failure, and only if the caller passed a place for it; on
    // success *why keeps its old value.
    if (!sharedContext && why) *why = sharedFailure;
    return sharedContext;
}

// Finds the first memory type that the resource allows (bit i of allowed stands for type i) and
// that has all the wanted properties; extra ones do no harm. With allowed = 6, types 1 and 2 are
// candidates, and type 2 is returned if type 1 lacks one wanted flag.
int32_t vulkanMemoryType(const VulkanShared* shared, uint32_t allowed,
                         VkMemoryPropertyFlags wanted) {
    for (uint32_t i = 0; i < shared->memory.memoryTypeCount; i++)
        if ((allowed & (1u << i)) &&
            (shared->memory.memoryTypes[i].propertyFlags & wanted) == wanted)
            return static_cast<int32_t>(i);
    // No type fits. The index is returned signed so that this differs from every real one, and
    // callers must test it before use.
    return -1;
}

// Works before and after the shared state is made: the request is remembered, and applied at once
// if the state is there. A zero brings back the device's own limit.
void vulkanSetBatchLimits(uint64_t maxGroups, uint64_t maxBufferRange) {
    requestedLimits = VulkanBatchLimits{maxGroups, maxBufferRange};
    if (sharedContext) applyLimits(sharedContext);
}

// Records only the loss of the device, which a Vulkan device does not recover from, so the mark is
// never cleared here. Other results, failures included, are left to the caller.
void vulkanNoteResult(VulkanShared* shared, VkResult result) {
    if (result == VK_ERROR_DEVICE_LOST) shared->lost = true;
}
