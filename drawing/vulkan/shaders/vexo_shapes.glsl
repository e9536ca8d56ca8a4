// Shared by the three shaders: the shape record the device writes (std430, 48 bytes), the
// 56-byte vertex that the geometry pass writes and the render pass reads, the uniforms, and
// the shape kinds.
#define SHAPE_LINE 0
#define SHAPE_DISC 1
#define SHAPE_RING 2
#define SHAPE_RECT 3
#define SHAPE_TRIANGLE 5

struct Shape {
    vec4 a;     // by kind: ends, centre and angles, corner and size, two corners
    vec4 color; // RGBA, not premultiplied
    vec2 b;     // by kind: width, radius and width, third corner
    uint flags; // bytes: the triangle's three edge flags
    int kind;   //
};

// Floats and vec2 only: a vec4 member would align the struct to 16 and make it 64 bytes.
struct Vertex {
    vec2 pos;   // device units
    vec2 p0;    // shape data by kind (see the geometry pass)
    vec2 p1;    //
    vec2 p2;    //
    vec2 codeS; // x: kind + 16 x edge flags; y: one more shape value
    vec2 rg;    // colour
    vec2 ba;    //
};

layout(std140, set = 0, binding = 2) uniform Uniforms {
    mat4 projection;     // device units to clip space
    float scale;         // the painter's scale
    float reserved;      //
    vec2 unitsPerPixel;  // device units of one pixel, x and y
} uniforms;
