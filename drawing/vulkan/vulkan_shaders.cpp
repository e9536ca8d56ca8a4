/*
 * Builds three word listings into the program as constant arrays and pairs each with its length.
 */
#include "drawing/vulkan/vulkan_shaders.h"

namespace {

const uint32_t geometryWords[] =
#include "drawing/vulkan/vexoGeometryFunc.comp.inc"
    ;
const uint32_t vertexWords[] =
#include "drawing/vulkan/vexoVertexFunc.vert.inc"
    ;
const uint32_t fragmentWords[] =
#include "drawing/vulkan/vexoFragmentFunc.frag.inc"
    ;

} // namespace

// sizeof sees the array itself, so it gives bytes: 3 words make 12.
const VulkanShaderCode vulkanGeometryShader = {geometryWords, sizeof geometryWords};
const VulkanShaderCode vulkanVertexShader = {vertexWords, sizeof vertexWords};
const VulkanShaderCode vulkanFragmentShader = {fragmentWords, sizeof fragmentWords};
