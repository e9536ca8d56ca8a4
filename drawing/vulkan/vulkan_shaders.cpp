#include "drawing/vulkan/vulkan_shaders.h"

namespace {

const uint32_t geometryWords[] =
#include "vexoGeometryFunc.comp.inc"
    ;
const uint32_t vertexWords[] =
#include "vexoVertexFunc.vert.inc"
    ;
const uint32_t fragmentWords[] =
#include "vexoFragmentFunc.frag.inc"
    ;

} // namespace

const VulkanShaderCode vulkanGeometryShader = {geometryWords, sizeof geometryWords};
const VulkanShaderCode vulkanVertexShader = {vertexWords, sizeof vertexWords};
const VulkanShaderCode vulkanFragmentShader = {fragmentWords, sizeof fragmentWords};
