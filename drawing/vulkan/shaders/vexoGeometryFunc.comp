#version 450
// Turns each shape record into the two triangles (six vertices) that cover it. Lines, discs,
// rings and smoothed triangles get a rectangle that reaches one pixel past the shape, in
// which the fragment shader measures the distance to the shape's edge; rectangles and hard
// triangles are covered exactly and drawn as they are.
#extension GL_GOOGLE_include_directive : require
#include "vexo_shapes.glsl"

layout(local_size_x = 64) in;

layout(std430, set = 0, binding = 0) readonly buffer Shapes { Shape shapes[]; };
layout(std430, set = 0, binding = 1) writeonly buffer Vertices { Vertex vertices[]; };
layout(std430, set = 0, binding = 3) readonly buffer Palette { vec4 palette[81]; };
layout(push_constant) uniform Batch { uint count; } batch;

Vertex blank(Shape s) {
    Vertex v;
    v.pos = vec2(0.0);
    v.p0 = vec2(0.0);
    v.p1 = vec2(0.0);
    v.p2 = vec2(0.0);
    v.codeS = vec2(float(s.kind), 0.0);
    v.rg = s.color.rg;
    v.ba = s.color.ba;
    return v;
}

// Two triangles a b c and c d a of a quadrilateral.
void emit(uint base, Vertex v, vec2 a, vec2 b, vec2 c, vec2 d) {
    vec2 corners[6] = vec2[6](a, b, c, c, d, a);
    for (int k = 0; k < 6; k++) {
        v.pos = corners[k];
        vertices[base + uint(k)] = v;
    }
}

// A square of half-size h around c.
void emitSquare(uint base, Vertex v, vec2 c, float h) {
    emit(base, v, c + vec2(-h, -h), c + vec2(h, -h), c + vec2(h, h), c + vec2(-h, h));
}

void main() {
    uint i = gl_GlobalInvocationID.x;
    if (i >= batch.count) return;
    Shape s = shapes[i];
    Vertex v = blank(s);
    uint base = i * 6u;
    float margin = max(uniforms.unitsPerPixel.x, uniforms.unitsPerPixel.y);
    if (s.kind == SHAPE_LINE) {
        vec2 e0 = s.a.xy, e1 = s.a.zw;
        float h = 0.5 * s.b.x;
        vec2 d = e1 - e0;
        float len = length(d);
        vec2 u = len > 0.0 ? d / len : vec2(1.0, 0.0);
        vec2 n = vec2(-u.y, u.x);
        float r = h + margin;
        v.p0 = e0;
        v.p1 = e1;
        v.codeS.y = h;
        emit(base, v, e0 - u * r - n * r, e1 + u * r - n * r, e1 + u * r + n * r,
             e0 - u * r + n * r);
    } else if (s.kind == SHAPE_DISC) {
        v.p0 = s.a.xy;
        v.p1 = s.a.zw;
        v.codeS.y = s.b.x;
        emitSquare(base, v, s.a.xy, abs(s.b.x) + margin);
    } else if (s.kind == SHAPE_RING) {
        v.p0 = s.a.xy;
        v.p1 = s.a.zw;
        v.p2 = vec2(s.b.x, 0.5 * s.b.y);
        emitSquare(base, v, s.a.xy, abs(s.b.x) + 0.5 * abs(s.b.y) + margin);
    } else if (s.kind == SHAPE_RECT) {
        vec2 c = s.a.xy, size = s.a.zw;
        emit(base, v, c, c + vec2(size.x, 0.0), c + size, c + vec2(0.0, size.y));
    } else if (s.kind == SHAPE_TRIANGLE) {
        uint edges = s.flags & 0x010101u;
        uint bits = (edges & 1u) | ((edges >> 7u) & 2u) | ((edges >> 14u) & 4u);
        vec2 t0 = s.a.xy, t1 = s.a.zw, t2 = s.b;
        v.p0 = t0;
        v.p1 = t1;
        v.p2 = t2;
        v.codeS.x = float(SHAPE_TRIANGLE + 16 * int(bits));
        if (bits == 0u) {
            // The triangle itself and an empty one: every pixel whose centre it covers.
            emit(base, v, t0, t1, t2, t2);
        } else {
            vec2 lo = min(min(t0, t1), t2) - vec2(margin);
            vec2 hi = max(max(t0, t1), t2) + vec2(margin);
            emit(base, v, lo, vec2(hi.x, lo.y), hi, vec2(lo.x, hi.y));
        }
    } else {
        // An unknown kind draws nothing: all six vertices at one point.
        emit(base, v, vec2(0.0), vec2(0.0), vec2(0.0), vec2(0.0));
    }
}
