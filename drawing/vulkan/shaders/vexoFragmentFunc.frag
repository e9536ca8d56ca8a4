#version 450
// The colour of a shape at a fragment. Edges are smoothed over one pixel centred on the
// exact outline, so a pixel whose centre lies half a pixel or more inside is fully covered
// and one half a pixel or more outside is not touched. Rectangles and triangles without
// edge flags are not smoothed: the rasteriser already covers exactly the pixels whose
// centres they hold. An edge flag of a triangle asks for that edge to be smoothed.
#extension GL_GOOGLE_include_directive : require
#include "vexo_shapes.glsl"

layout(location = 0) in vec2 pos;
layout(location = 1) flat in vec2 p0;
layout(location = 2) flat in vec2 p1;
layout(location = 3) flat in vec2 p2;
layout(location = 4) flat in vec2 codeS;
layout(location = 5) flat in vec4 color;

layout(location = 0) out vec4 outColor;

const float PI = 3.14159265358979;
const float TURN = 6.28318530717959;

// Distance from q to the segment a b.
float segmentDistance(vec2 q, vec2 a, vec2 b) {
    vec2 ab = b - a;
    float len2 = dot(ab, ab);
    float h = len2 > 0.0 ? clamp(dot(q - a, ab) / len2, 0.0, 1.0) : 0.0;
    return length(q - a - ab * h);
}

// Whether the direction of q (from the centre) lies in the arc from a0 over span.
bool inArc(vec2 q, float a0, float span) {
    float angle = atan(q.y, q.x);
    float rel = mod(angle - a0, TURN);
    return rel <= span;
}

// Signed distance to a pie slice of radius r from a0 to a1 (a full disc when the span is
// a whole turn or none).
float discDistance(vec2 q, float r, float a0, float a1) {
    float span = a1 - a0;
    float toCircle = length(q) - r;
    if (span >= TURN - 1e-5) return toCircle;
    // Both ends were brought into one turn on their own, so the end may lie below the start.
    span = mod(span, TURN);
    if (span == 0.0) return toCircle;
    vec2 e0 = r * vec2(cos(a0), sin(a0));
    vec2 e1 = r * vec2(cos(a1), sin(a1));
    bool within = inArc(q, a0, span);
    float edge = min(segmentDistance(q, vec2(0.0), e0), segmentDistance(q, vec2(0.0), e1));
    if (within) edge = min(edge, abs(toCircle));
    return (within && toCircle <= 0.0) ? -edge : edge;
}

// Signed distance to a band of half-width h along the arc of radius r from a0 to a1, with
// round ends (none on a full circle).
float ringDistance(vec2 q, float r, float h, float a0, float a1) {
    float span = a1 - a0;
    float toArc;
    if (span >= TURN - 1e-5 || span <= 0.0 || inArc(q, a0, span)) {
        toArc = abs(length(q) - r);
    } else {
        vec2 e0 = r * vec2(cos(a0), sin(a0));
        vec2 e1 = r * vec2(cos(a1), sin(a1));
        toArc = min(length(q - e0), length(q - e1));
    }
    return toArc - h;
}

// Signed distance from q to the line through a and b, positive on the outer side of a
// triangle whose corners turn the way `turn` (+1 or -1) says.
float edgeDistance(vec2 q, vec2 a, vec2 b, float turn) {
    vec2 ab = b - a;
    float len = length(ab);
    if (len == 0.0) return -1e30;
    return turn * (ab.x * (q.y - a.y) - ab.y * (q.x - a.x)) / -len;
}

// Coverage of a triangle: flagged edges smoothed, the others hard.
float triangleCoverage(vec2 q, uint flags, float pixel) {
    float turn = sign((p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x));
    if (turn == 0.0) return 0.0;
    float d[3] = float[3](edgeDistance(q, p0, p1, turn), edgeDistance(q, p1, p2, turn),
                          edgeDistance(q, p2, p0, turn));
    float coverage = 1.0;
    float outside = 0.0;
    for (int k = 0; k < 3; k++) {
        if ((flags & (1u << uint(k))) != 0u) {
            coverage = min(coverage, clamp(0.5 - d[k] / pixel, 0.0, 1.0));
        } else if (d[k] > 0.0) {
            return 0.0;
        }
        outside = max(outside, d[k]);
    }
    // Beyond a sharp corner the edges' own distances understate the true one: the pixel
    // is left alone when its centre lies half a pixel or more from every edge segment.
    if (outside > 0.0) {
        float nearest = min(min(segmentDistance(q, p0, p1), segmentDistance(q, p1, p2)),
                            segmentDistance(q, p2, p0));
        if (nearest >= 0.5 * pixel) return 0.0;
    }
    return coverage;
}

void main() {
    int code = int(codeS.x + 0.5);
    int kind = code & 15;
    uint flags = uint(code >> 4);
    float pixel = 0.5 * (uniforms.unitsPerPixel.x + uniforms.unitsPerPixel.y);
    float coverage = 1.0;
    if (kind == SHAPE_LINE) {
        float d = segmentDistance(pos, p0, p1) - codeS.y;
        coverage = clamp(0.5 - d / pixel, 0.0, 1.0);
    } else if (kind == SHAPE_DISC) {
        float d = discDistance(pos - p0, codeS.y, p1.x, p1.y);
        coverage = clamp(0.5 - d / pixel, 0.0, 1.0);
    } else if (kind == SHAPE_RING) {
        float d = ringDistance(pos - p0, p2.x, p2.y, p1.x, p1.y);
        coverage = clamp(0.5 - d / pixel, 0.0, 1.0);
    } else if (kind == SHAPE_TRIANGLE && flags != 0u) {
        coverage = triangleCoverage(pos, flags, pixel);
    }
    if (coverage <= 0.0) discard;
    outColor = vec4(color.rgb, color.a * coverage);
}
