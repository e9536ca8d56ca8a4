#version 450
// Places the vertices of the geometry pass and hands the shape data on unchanged.
#extension GL_GOOGLE_include_directive : require
#include "vexo_shapes.glsl"

layout(location = 0) in vec2 inPos;
layout(location = 1) in vec2 inP0;
layout(location = 2) in vec2 inP1;
layout(location = 3) in vec2 inP2;
layout(location = 4) in vec2 inCodeS;
layout(location = 5) in vec4 inColor;

layout(location = 0) out vec2 pos;
layout(location = 1) flat out vec2 p0;
layout(location = 2) flat out vec2 p1;
layout(location = 3) flat out vec2 p2;
layout(location = 4) flat out vec2 codeS;
layout(location = 5) flat out vec4 color;

void main() {
    gl_Position = uniforms.projection * vec4(inPos, 0.0, 1.0);
    pos = inPos;
    p0 = inP0;
    p1 = inP1;
    p2 = inP2;
    codeS = inCodeS;
    color = inColor;
}
