// The OpenGL device's shapes: everything is cut into triangles here, with the directions of
// circles taken from a table of 72 steps of 5 degrees; only the two ends of an arc are
// computed exactly.
#include <QOpenGLFunctions_2_0>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/opengl/opengl_internal.h"
#include "foundation/runtime.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kStep = kPi / 36; // 5 degrees

/*
 * The 72 directions, filled on first use. The drawing level sits below the document's
 * geometry helpers, so the device keeps its own copy, made the same way (k times 5 degrees
 * in radians), so that both give the same vertices.
 */
struct DirectionTable {
    double sine[72];
    double cosine[72];
    DirectionTable() {
        for (int k = 0; k < 72; k++) {
            sine[k] = std::sin(k * 0.08726646259971647);
            cosine[k] = std::cos(k * 0.08726646259971647);
        }
    }
};

const DirectionTable& directions() {
    static const DirectionTable table;
    return table;
}

/*
 * Table entry of step i (any integer: whole turns wrap).
 */
inline void direction(int64_t i, double* c, double* s) {
    int64_t k = i % 72;
    if (k < 0) k += 72;
    *c = directions().cosine[k];
    *s = directions().sine[k];
}

/*
 * The table steps strictly between two angles as the fans use them: from the step after
 * the one at or above the start up to the one at or below the end.
 */
inline int64_t firstStep(double a0) {
    return static_cast<int64_t>(std::ceil(a0 / kStep)) + 1;
}
inline int64_t lastStep(double a1) {
    return static_cast<int64_t>(std::floor(a1 / kStep));
}

/*
 * An empty span or one over a full turn is the full circle.
 */
inline void fullCircleRule(double* a0, double* a1) {
    if (*a0 >= *a1 || *a1 - *a0 > 2 * kPi) {
        *a0 = 0;
        *a1 = 2 * kPi;
    }
}

/*
 * Angles that are not finite, or so large that their table steps leave the integers, have
 * no direction to draw.
 */
inline bool usableAngles(double a0, double a1) {
    return std::abs(a0) < 1e15 && std::abs(a1) < 1e15;
}

/*
 * Where the triangles of a shape go: kept in the device to be sent together, in the order
 * they are made, less those that cannot colour a pixel. A filled triangle colours only the
 * pixels whose centres it covers, so one whose box, widened by more than the driver's
 * rounding, lies between two neighbouring rows or columns of centres, or off the pixels
 * that show, changes nothing.
 */
struct Triangles {
    OpenGLDevice* device;
    const OpenGLPlacement* placement; // null: every triangle is sent

    explicit Triangles(OpenGLDevice* d)
        : device(d), placement(d->placed && d->placement.known ? &d->placement : nullptr) {}
    ~Triangles() {
        if (!device->arrays) openglFlushTriangles(device);
    }
    Triangles(const Triangles&) = delete;
    Triangles& operator=(const Triangles&) = delete;
};

// A corner in the shape's coordinates and in window pixels, with the reach of the
// driver's rounding around it.
struct Corner {
    double x, y;
    double wx, wy, margin;
};

// Single-precision rounding (2^-24 of the largest term) some thirty times over.
constexpr double kRelativeMargin = 2e-6;

inline Corner corner(const Triangles& t, double x, double y) {
    Corner k{x, y, 0, 0, 0};
    if (const OpenGLPlacement* p = t.placement) {
        k.wx = p->a * x + p->c * y + p->e;
        k.wy = p->b * x + p->d * y + p->f;
        double reach = std::abs(x) + std::abs(y);
        k.margin = p->snap + kRelativeMargin *
                                 std::max((std::abs(p->a) + std::abs(p->c)) * reach + p->slackX,
                                          (std::abs(p->b) + std::abs(p->d)) * reach + p->slackY);
    }
    return k;
}

/*
 * No pixel centre k + 0.5 of the pixels from low to high lies in [from, to].
 */
inline bool clearOfCentres(double from, double to, double low, double high) {
    if (!(std::isfinite(from) && std::isfinite(to))) return false;
    from = std::max(from, low);
    to = std::min(to, high);
    if (from > to) return true;
    return std::floor(to - 0.5) + 0.5 < from;
}

inline bool clearBox(const OpenGLDevice* d, double x0, double x1, double y0, double y1) {
    return clearOfCentres(x0, x1, d->showX0, d->showX1) ||
           clearOfCentres(y0, y1, d->showY0, d->showY1);
}

/*
 * Room for three more vertices (and their colours when they are clipped).
 */
void makeRoom(OpenGLDevice* d) {
    if (d->vertexCount + 3 <= d->vertexCapacity) return;
    int64_t capacity = d->vertexCapacity ? 2 * d->vertexCapacity : 4096;
    d->vertices = static_cast<float*>(
        ovReallocOrFail(d->vertices, static_cast<uint64_t>(capacity) * 2 * sizeof(float)));
    d->colors = static_cast<float*>(
        ovReallocOrFail(d->colors, static_cast<uint64_t>(capacity) * 4 * sizeof(float)));
    d->vertexCapacity = capacity;
}

void keep(OpenGLDevice* d, double x, double y) {
    d->vertices[2 * d->vertexCount] = static_cast<float>(x);
    d->vertices[2 * d->vertexCount + 1] = static_cast<float>(y);
    d->vertexCount++;
}

/*
 * The colour bytes as the driver turns a current colour into single precision.
 */
struct ColourTable {
    float value[256];
    ColourTable() {
        for (int i = 0; i < 256; i++)
            value[i] = static_cast<float>(i) / 255.0f;
    }
};

const ColourTable& colourTable() {
    static const ColourTable table;
    return table;
}

/*
 * A vertex taken to clip coordinates by the driver's steps (opengl_device.cpp), with the
 * current colour.
 */
void keepClipped(OpenGLDevice* d, float x, float y) {
    const float* r = d->clipRows;
    float cx = x * r[0];
    cx = cx + y * r[1];
    cx = cx + r[2];
    float cy = x * r[3];
    cy = cy + y * r[4];
    cy = cy + r[5];
    d->vertices[2 * d->vertexCount] = cx;
    d->vertices[2 * d->vertexCount + 1] = cy;
    float* colour = d->colors + 4 * d->vertexCount;
    for (int i = 0; i < 4; i++)
        colour[i] = colourTable().value[d->colorBytes[i]];
    d->vertexCount++;
}

// Sent at this many vertices, whole triangles, so that the count stays an int.
constexpr int64_t kLargestBatch = 3 * 65536;

// The most pixel centres of a box that are tried one by one against a shape.
constexpr double kMostCentresTried = 64;

inline double distance(double x, double y) {
    return std::sqrt(x * x + y * y);
}

/*
 * Calls inside(cx, cy) for each pixel centre of the box that can show, until one answers
 * true; false when there are too many to try or the box is not finite.
 */
template <typename Inside>
bool noCentreInside(const OpenGLDevice* d, double x0, double x1, double y0, double y1,
                    Inside inside) {
    x0 = std::max(x0, d->showX0);
    x1 = std::min(x1, d->showX1);
    y0 = std::max(y0, d->showY0);
    y1 = std::min(y1, d->showY1);
    double firstX = std::ceil(x0 - 0.5) + 0.5, firstY = std::ceil(y0 - 0.5) + 0.5;
    double columns = std::floor(x1 - 0.5) + 1.5 - firstX;
    double rows = std::floor(y1 - 0.5) + 1.5 - firstY;
    if (!(columns >= 0 && rows >= 0 && columns * rows <= kMostCentresTried)) return false;
    for (double cy = firstY; cy <= y1; cy++)
        for (double cx = firstX; cx <= x1; cx++)
            if (inside(cx, cy)) return false;
    return true;
}

/*
 * A centre is outside a triangle when two of its three edge functions have opposite signs,
 * whichever way round the triangle goes, and clearly so when moving each corner by up to m
 * cannot change either sign (the bound on how far such a move changes an edge function).
 */
bool centresOutside(const OpenGLDevice* d, const Corner* k[3], double m, double x0, double x1,
                    double y0, double y1) {
    double length[3];
    for (int i = 0; i < 3; i++)
        length[i] = distance(k[(i + 1) % 3]->wx - k[i]->wx, k[(i + 1) % 3]->wy - k[i]->wy);
    return noCentreInside(d, x0, x1, y0, y1, [&](double cx, double cy) {
        bool above = false, below = false;
        for (int i = 0; i < 3; i++) {
            const Corner& a = *k[i];
            const Corner& b = *k[(i + 1) % 3];
            double e = (b.wx - a.wx) * (cy - a.wy) - (b.wy - a.wy) * (cx - a.wx);
            double reach = 2 * m * (distance(cx - a.wx, cy - a.wy) + m) + m * length[i];
            above = above || e > reach;
            below = below || e < -reach;
        }
        return !(above && below);
    });
}

void triangle(Triangles& t, const Corner& p, const Corner& q, const Corner& r) {
    if (t.placement) {
        double m = std::max(p.margin, std::max(q.margin, r.margin));
        double x0 = std::min(p.wx, std::min(q.wx, r.wx)) - m;
        double x1 = std::max(p.wx, std::max(q.wx, r.wx)) + m;
        double y0 = std::min(p.wy, std::min(q.wy, r.wy)) - m;
        double y1 = std::max(p.wy, std::max(q.wy, r.wy)) + m;
        if (clearBox(t.device, x0, x1, y0, y1)) return;
        const Corner* corners[3] = {&p, &q, &r};
        if (centresOutside(t.device, corners, m, x0, x1, y0, y1)) return;
    }
    OpenGLDevice* d = t.device;
    float xs[3] = {static_cast<float>(p.x), static_cast<float>(q.x), static_cast<float>(r.x)};
    float ys[3] = {static_cast<float>(p.y), static_cast<float>(q.y), static_cast<float>(r.y)};
    bool clipped = d->colorSent && openglClipRows(d);
    for (int i = 0; i < 3 && clipped; i++)
        clipped = std::isfinite(xs[i]) && std::isfinite(ys[i]);
    if (d->vertexCount > 0 && d->clipped != clipped) openglFlushTriangles(d);
    d->clipped = clipped;
    makeRoom(d);
    if (clipped) {
        for (int i = 0; i < 3; i++)
            keepClipped(d, xs[i], ys[i]);
    } else {
        keep(d, p.x, p.y);
        keep(d, q.x, q.y);
        keep(d, r.x, r.y);
    }
    if (d->vertexCount >= kLargestBatch) openglFlushTriangles(d);
}

void triangle(Triangles& t, double x1, double y1, double x2, double y2, double x3, double y3) {
    triangle(t, corner(t, x1, y1), corner(t, x2, y2), corner(t, x3, y3));
}

/*
 * The largest and smallest stretch of the placement's linear part.
 */
void stretches(const OpenGLPlacement* p, double* largest, double* smallest) {
    double sum = p->a * p->a + p->b * p->b + p->c * p->c + p->d * p->d;
    double det = p->a * p->d - p->b * p->c;
    double big = std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
    *largest = big * (1 + kRelativeMargin);
    *smallest = big > 0 ? std::abs(det) / big * (1 - kRelativeMargin) : 0;
}

/*
 * Whether no pixel centre lies within r of the segment from (x1, y1) to (x2, y2): a line's
 * caps and band all lie in that capsule, whose window picture lies within the largest
 * stretch times r of the segment's picture.
 */
bool clearCapsule(const Triangles& t, double x1, double y1, double x2, double y2, double r) {
    const OpenGLPlacement* p = t.placement;
    if (!p || !(std::abs(r) < 1e300)) return false;
    double largest, smallest;
    stretches(p, &largest, &smallest);
    Corner a = corner(t, x1, y1), b = corner(t, x2, y2);
    double reach = largest * std::abs(r) * (1 + 2 * kRelativeMargin) + std::max(a.margin, b.margin);
    double x0 = std::min(a.wx, b.wx) - reach, x3 = std::max(a.wx, b.wx) + reach;
    double y0 = std::min(a.wy, b.wy) - reach, y3 = std::max(a.wy, b.wy) + reach;
    if (clearBox(t.device, x0, x3, y0, y3)) return true;
    double dx = b.wx - a.wx, dy = b.wy - a.wy, squared = dx * dx + dy * dy;
    return noCentreInside(t.device, x0, x3, y0, y3, [&](double cx, double cy) {
        double u = squared > 0 ? ((cx - a.wx) * dx + (cy - a.wy) * dy) / squared : 0;
        u = std::clamp(u, 0.0, 1.0);
        return distance(cx - (a.wx + u * dx), cy - (a.wy + u * dy)) <= reach;
    });
}

/*
 * Whether no pixel centre lies in the band of a ring: its triangles lie outside the inner
 * circle's chords of at most two table steps, so between inner times the cosine of a step
 * and outer from the centre.
 */
bool clearRing(const Triangles& t, double cx, double cy, double inner, double outer) {
    const OpenGLPlacement* p = t.placement;
    if (!p || !(outer < 1e300) || !(inner > 0) || inner > outer) return false;
    double largest, smallest;
    stretches(p, &largest, &smallest);
    Corner c = corner(t, cx, cy);
    double m = c.margin + kRelativeMargin * largest * outer;
    double far = largest * outer + m, near = smallest * inner * std::cos(kStep) - m;
    return noCentreInside(t.device, c.wx - far, c.wx + far, c.wy - far, c.wy + far,
                          [&](double x, double y) {
                              double rho = distance(x - c.wx, y - c.wy);
                              return rho >= near && rho <= far;
                          });
}

/*
 * Whether the disc of radius r around (cx, cy) reaches no pixel centre: the fans within it
 * need not be made at all.
 */
bool clearDisc(const Triangles& t, double cx, double cy, double r) {
    const OpenGLPlacement* p = t.placement;
    if (!p || !(std::abs(r) < 1e300)) return false;
    r = std::abs(r);
    Corner c = corner(t, cx, cy);
    double rx = (std::abs(p->a) + std::abs(p->c)) * r, ry = (std::abs(p->b) + std::abs(p->d)) * r;
    double m = c.margin + kRelativeMargin * std::max(rx, ry);
    return clearBox(t.device, c.wx - rx - m, c.wx + rx + m, c.wy - ry - m, c.wy + ry + m);
}

/*
 * The directions, seen from the centre of a disc or ring, in which a pixel centre can lie
 * within reach of a fan's triangles or a ring's quads. Each of those lies in the sector
 * between its two spokes, and the driver moves its corners by at most the margin m in
 * window pixels; under a transform without a turn that is m over the smaller stretch in
 * the shape's own units. A centre at distance rho then lies within the sector's angles
 * widened by asin(margin / rho), so a triangle whose angles meet none of those windows
 * covers no pixel centre. Each window is kept three times, a turn apart, for spans that
 * start anywhere.
 */
struct Directions {
    int count;         // windows; none: no triangle of the shape can colour a pixel
    double low[3 * 8]; // angles in radians, from low to high
    double high[3 * 8];

    bool meets(double from, double to) const {
        for (int i = 0; i < count; i++)
            if (low[i] <= to && high[i] >= from) return true;
        return false;
    }
};

// A window this close to the centre, in margins, says too little: every triangle is tried.
constexpr double kNearestWindow = 4;

/*
 * The windows of pixel centres between the distances near and far (in the shape's units)
 * from (cx, cy); false when they cannot be told and every triangle must be tried.
 */
bool directionsOf(const Triangles& t, double cx, double cy, double near, double far,
                  Directions* out) {
    const OpenGLPlacement* p = t.placement;
    if (!p || p->b != 0 || p->c != 0 || p->a == 0 || p->d == 0 || !(far > 0) || !(far < 1e300))
        return false;
    const OpenGLDevice* d = t.device;
    // The largest margin of any corner within the disc of radius far.
    double reach = std::abs(cx) + std::abs(cy) + 2 * far;
    double m = p->snap + kRelativeMargin * std::max(std::abs(p->a) * reach + p->slackX,
                                                    std::abs(p->d) * reach + p->slackY);
    double ox = p->a * cx + p->e, oy = p->d * cy + p->f;
    double rx = std::abs(p->a) * far * (1 + kRelativeMargin) + m;
    double ry = std::abs(p->d) * far * (1 + kRelativeMargin) + m;
    double x0 = std::max(ox - rx, d->showX0), x1 = std::min(ox + rx, d->showX1);
    double y0 = std::max(oy - ry, d->showY0), y1 = std::min(oy + ry, d->showY1);
    if (!(std::isfinite(ox) && std::isfinite(oy) && std::isfinite(m))) return false;
    double firstX = std::ceil(x0 - 0.5) + 0.5, firstY = std::ceil(y0 - 0.5) + 0.5;
    double columns = std::floor(x1 - 0.5) + 1.5 - firstX;
    double rows = std::floor(y1 - 0.5) + 1.5 - firstY;
    if (!(columns * rows <= kMostCentresTried)) return false;
    // Our own rounding of the corners in double precision, far below the driver's.
    double shapeMargin = m / std::min(std::abs(p->a), std::abs(p->d)) + 1e-9 * (reach + 1);
    out->count = 0;
    for (double y = firstY; y <= y1; y++)
        for (double x = firstX; x <= x1; x++) {
            double u = (x - ox) / p->a, v = (y - oy) / p->d;
            double rho = distance(u, v);
            if (rho > far + shapeMargin || rho < near - shapeMargin) continue;
            if (rho <= kNearestWindow * shapeMargin || out->count == 8) return false;
            double theta = std::atan2(v, u);
            double spread = std::asin(shapeMargin / rho) + 1e-9;
            for (int turn = -1; turn <= 1; turn++) {
                out->low[out->count * 3 + turn + 1] = theta + turn * 2 * kPi - spread;
                out->high[out->count * 3 + turn + 1] = theta + turn * 2 * kPi + spread;
            }
            out->count++;
        }
    out->count *= 3;
    return true;
}

/*
 * Windows made so that every span meets them: every triangle is tried.
 */
void everyDirection(Directions* out) {
    out->count = 1;
    out->low[0] = -HUGE_VAL;
    out->high[0] = HUGE_VAL;
}

/*
 * Angles as windows compare them: the same turn as the windows' middle copy.
 */
inline double windowAngle(double a) {
    return std::remainder(a, 2 * kPi);
}

/*
 * One triangle fan, as separate triangles: the centre, the exact start point, the table
 * points in between, the exact end point. Discs, sectors, caps and corners are all made of
 * it.
 */
void sectorFan(Triangles& t, double cx, double cy, double r, double a0, double a1) {
    if (!usableAngles(a0, a1)) return;
    if (clearDisc(t, cx, cy, r)) return;
    fullCircleRule(&a0, &a1);
    Directions windows;
    if (!(r > 0 && directionsOf(t, cx, cy, 0, r, &windows))) everyDirection(&windows);
    if (windows.count == 0) return;
    // The spans are measured from a0 moved into the windows' turn.
    double shift = windowAngle(a0) - a0;
    Corner centre = corner(t, cx, cy);
    double px = cx + r * std::cos(a0), py = cy + r * std::sin(a0), from = a0;
    for (int64_t i = firstStep(a0), last = lastStep(a1); i <= last; i++) {
        double c, s;
        direction(i, &c, &s);
        double nx = cx + r * c, ny = cy + r * s, to = static_cast<double>(i) * kStep;
        if (windows.meets(from + shift, to + shift))
            triangle(t, centre, corner(t, px, py), corner(t, nx, ny));
        px = nx, py = ny, from = to;
    }
    if (windows.meets(from + shift, a1 + shift))
        triangle(t, centre, corner(t, px, py),
                 corner(t, cx + r * std::cos(a1), cy + r * std::sin(a1)));
}

/*
 * The stroke of a circle or arc: a band of width w around radius r, with round caps at the
 * ends of an arc (a full circle has no ends).
 */
void ringBand(Triangles& t, double cx, double cy, double r, double a0, double a1, double w) {
    if (!usableAngles(a0, a1)) return;
    fullCircleRule(&a0, &a1);
    double outer = r + w / 2, inner = r - w / 2;
    if (!(a0 == 0 && a1 == 2 * kPi)) {
        sectorFan(t, cx + r * std::cos(a0), cy + r * std::sin(a0), w / 2, a0 - kPi, a0);
        sectorFan(t, cx + r * std::cos(a1), cy + r * std::sin(a1), w / 2, a1, a1 + kPi);
    }
    if (clearDisc(t, cx, cy, std::max(std::abs(outer), std::abs(inner)))) return;
    if (clearRing(t, cx, cy, inner, outer)) return;
    Directions windows;
    if (!(inner > 0 && inner <= outer &&
          directionsOf(t, cx, cy, inner * std::cos(kStep), outer, &windows)))
        everyDirection(&windows);
    if (windows.count == 0) return;
    double shift = windowAngle(a0) - a0;
    double pc = std::cos(a0), ps = std::sin(a0), from = a0;
    auto step = [&](double c, double s, double to) {
        if (windows.meets(from + shift, to + shift)) {
            Corner innerBefore = corner(t, cx + inner * pc, cy + inner * ps);
            Corner outerAfter = corner(t, cx + outer * c, cy + outer * s);
            triangle(t, innerBefore, corner(t, cx + outer * pc, cy + outer * ps), outerAfter);
            triangle(t, outerAfter, corner(t, cx + inner * c, cy + inner * s), innerBefore);
        }
        pc = c;
        ps = s;
        from = to;
    };
    for (int64_t i = firstStep(a0), last = lastStep(a1); i <= last; i++) {
        double c, s;
        direction(i, &c, &s);
        step(c, s, static_cast<double>(i) * kStep);
    }
    step(std::cos(a1), std::sin(a1), a1);
}

/*
 * A line of width w with round caps, in the current colour.
 */
void thickLine(Triangles& t, double x1, double y1, double x2, double y2, double w) {
    if (clearCapsule(t, x1, y1, x2, y2, w / 2)) return;
    double a = std::atan2(y2 - y1, x2 - x1);
    double nx = w / 2 * std::cos(a + kPi / 2), ny = w / 2 * std::sin(a + kPi / 2);
    sectorFan(t, x1, y1, w / 2, a + kPi / 2, a + 3 * kPi / 2);
    sectorFan(t, x2, y2, w / 2, a - kPi / 2, a + kPi / 2);
    Corner start = corner(t, x1 + nx, y1 + ny), end = corner(t, x2 - nx, y2 - ny);
    triangle(t, start, corner(t, x1 - nx, y1 - ny), end);
    triangle(t, end, corner(t, x2 + nx, y2 + ny), start);
}

/*
 * Two triangles of the axis-parallel rectangle.
 */
void rectangle(Triangles& t, double left, double right, double bottom, double top) {
    Corner leftTop = corner(t, left, top), rightBottom = corner(t, right, bottom);
    triangle(t, leftTop, corner(t, right, top), rightBottom);
    triangle(t, rightBottom, corner(t, left, bottom), leftTop);
}

QOpenGLFunctions_2_0* drawingFunctions(Painter* painter) {
    OpenGLDevice* device = openglDeviceOf(painter);
    return device->drawing ? device->gl : nullptr;
}

} // namespace

/*
 * No colour is sent: a line takes whatever colour is current.
 */
void openglDrawLine(Painter* painter, double x1, double y1, double x2, double y2) {
    if (!drawingFunctions(painter) || !painterIsStrokeActive(painter)) return;
    Triangles t(openglDeviceOf(painter));
    thickLine(t, x1, y1, x2, y2, painterGetLineWidth(painter));
}

void openglDrawTriangle(Painter* painter, double x1, double y1, double x2, double y2, double x3,
                        double y3) {
    if (!drawingFunctions(painter)) return;
    if (painterIsFillActive(painter)) {
        openglSendColor(painter, &painter->fillColor);
        Triangles t(openglDeviceOf(painter));
        triangle(t, x1, y1, x2, y2, x3, y3);
    }
    if (painterIsStrokeActive(painter)) {
        openglSendColor(painter, &painter->strokeColor);
        Triangles t(openglDeviceOf(painter));
        double w = painterGetLineWidth(painter);
        thickLine(t, x1, y1, x2, y2, w);
        thickLine(t, x2, y2, x3, y3, w);
        thickLine(t, x3, y3, x1, y1, w);
    }
}

/*
 * The outline is a quarter disc at each corner and a band along each side, so the corners
 * come out round like the ends of lines.
 */
void openglDrawQuad(Painter* painter, double left, double right, double bottom, double top) {
    if (!drawingFunctions(painter)) return;
    if (painterIsFillActive(painter)) {
        openglSendColor(painter, &painter->fillColor);
        Triangles t(openglDeviceOf(painter));
        rectangle(t, left, right, bottom, top);
    }
    if (painterIsStrokeActive(painter)) {
        openglSendColor(painter, &painter->strokeColor);
        Triangles t(openglDeviceOf(painter));
        double h = painterGetLineWidth(painter) / 2;
        sectorFan(t, left, bottom, h, kPi, 3 * kPi / 2);
        sectorFan(t, right, bottom, h, -kPi / 2, 0);
        sectorFan(t, right, top, h, 0, kPi / 2);
        sectorFan(t, left, top, h, kPi / 2, kPi);
        rectangle(t, left, right, bottom - h, bottom + h);
        rectangle(t, left, right, top - h, top + h);
        rectangle(t, left - h, left + h, bottom, top);
        rectangle(t, right - h, right + h, bottom, top);
    }
}

void openglDrawEllipse(Painter* painter, double cx, double cy, double radius, double start,
                       double end) {
    if (!drawingFunctions(painter)) return;
    if (painterIsFillActive(painter)) {
        openglSendColor(painter, &painter->fillColor);
        Triangles t(openglDeviceOf(painter));
        sectorFan(t, cx, cy, radius, start, end);
    }
    if (painterIsStrokeActive(painter)) {
        openglSendColor(painter, &painter->strokeColor);
        Triangles t(openglDeviceOf(painter));
        ringBand(t, cx, cy, radius, start, end, painterGetLineWidth(painter));
    }
}

/*
 * The curve x(t) = ((a t + b) t + c) t + d in cells, at t = i / 100, sent as separate
 * line pairs with OpenGL's own line width.
 */
void openglDrawCubicCurve(Painter* painter, const double k[8]) {
    QOpenGLFunctions_2_0* gl = drawingFunctions(painter);
    if (!gl || !painterIsStrokeActive(painter)) return;
    openglFlushTriangles(openglDeviceOf(painter));
    float width = static_cast<float>(painterGetLineWidth(painter) * painterGetScale(painter));
    gl->glLineWidth(width);
    gl->glPointSize(width);
    OvSize cell = painterGetCellSize(painter);
    gl->glBegin(GL_LINES);
    for (int i = 0; i < 100; i++) {
        double t = i / 100.0;
        gl->glVertex2d((((k[0] * t + k[2]) * t + k[4]) * t + k[6]) * cell.width,
                       (((k[1] * t + k[3]) * t + k[5]) * t + k[7]) * cell.height);
    }
    gl->glEnd();
}
