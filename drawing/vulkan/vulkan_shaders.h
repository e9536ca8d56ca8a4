// The SPIR-V of the engine's three shaders, compiled at build time.
#pragma once
#include <cstddef>
#include <cstdint>

struct VulkanShaderCode {
    const uint32_t* words; //
    size_t size;           // in bytes
};

extern const VulkanShaderCode vulkanGeometryShader; // vexoGeometryFunc: shapes to vertices
extern const VulkanShaderCode vulkanVertexShader;   // vexoVertexFunc
extern const VulkanShaderCode vulkanFragmentShader; // vexoFragmentFunc
