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

// Table entry of step i (any integer: whole turns wrap).
inline void direction(int64_t i, double* c, double* s) {
    int64_t k = i % 72;
    if (k < 0) k += 72;
    *c = directions().cosine[k];
    *s = directions().sine[k];
}

// The table steps strictly between two angles as the fans use them: from the step after
// the one at or above the start up to the one at or below the end.
inline int64_t firstStep(double a0) {
    return static_cast<int64_t>(std::ceil(a0 / kStep)) + 1;
}
inline int64_t lastStep(double a1) {
    return static_cast<int64_t>(std::floor(a1 / kStep));
}

// An empty span or one over a full turn is the full circle.
inline void fullCircleRule(double* a0, double* a1) {
    if (*a0 >= *a1 || *a1 - *a0 > 2 * kPi) {
        *a0 = 0;
        *a1 = 2 * kPi;
    }
}

// Angles that are not finite, or so large that their table steps leave the integers, have
// no direction to draw.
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

// A quarter of the snapping grid, and single-precision rounding a hundred times over.
constexpr double kPixelMargin = 1.0 / 32;
constexpr double kRelativeMargin = 1e-5;

inline Corner corner(const Triangles& t, double x, double y) {
    Corner k{x, y, 0, 0, 0};
    if (const OpenGLPlacement* p = t.placement) {
        k.wx = p->a * x + p->c * y + p->e;
        k.wy = p->b * x + p->d * y + p->f;
        double reach = std::abs(x) + std::abs(y);
        k.margin =
            kPixelMargin +
            kRelativeMargin * std::max((std::abs(p->a) + std::abs(p->c)) * reach + p->slackX,
                                       (std::abs(p->b) + std::abs(p->d)) * reach + p->slackY);
    }
    return k;
}

// No pixel centre k + 0.5 of the pixels from low to high lies in [from, to].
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

void keep(OpenGLDevice* d, double x, double y) {
    if (d->vertexCount == d->vertexCapacity) {
        int64_t capacity = d->vertexCapacity ? 2 * d->vertexCapacity : 4096;
        d->vertices = static_cast<float*>(
            ovReallocOrFail(d->vertices, static_cast<uint64_t>(capacity) * 2 * sizeof(float)));
        d->vertexCapacity = capacity;
    }
    d->vertices[2 * d->vertexCount] = static_cast<float>(x);
    d->vertices[2 * d->vertexCount + 1] = static_cast<float>(y);
    d->vertexCount++;
}

// Sent at this many vertices, whole triangles, so that the count stays an int.
constexpr int64_t kLargestBatch = 3 * 65536;

void triangle(Triangles& t, const Corner& p, const Corner& q, const Corner& r) {
    if (t.placement) {
        double m = std::max(p.margin, std::max(q.margin, r.margin));
        if (clearBox(t.device, std::min(p.wx, std::min(q.wx, r.wx)) - m,
                     std::max(p.wx, std::max(q.wx, r.wx)) + m,
                     std::min(p.wy, std::min(q.wy, r.wy)) - m,
                     std::max(p.wy, std::max(q.wy, r.wy)) + m))
            return;
    }
    keep(t.device, p.x, p.y);
    keep(t.device, q.x, q.y);
    keep(t.device, r.x, r.y);
    if (t.device->vertexCount >= kLargestBatch) openglFlushTriangles(t.device);
}

void triangle(Triangles& t, double x1, double y1, double x2, double y2, double x3, double y3) {
    triangle(t, corner(t, x1, y1), corner(t, x2, y2), corner(t, x3, y3));
}

// Whether the disc of radius r around (cx, cy) reaches no pixel centre: the fans within it
// need not be made at all.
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
 * One triangle fan, as separate triangles: the centre, the exact start point, the table
 * points in between, the exact end point. Discs, sectors, caps and corners are all made of
 * it.
 */
void sectorFan(Triangles& t, double cx, double cy, double r, double a0, double a1) {
    if (!usableAngles(a0, a1)) return;
    if (clearDisc(t, cx, cy, r)) return;
    fullCircleRule(&a0, &a1);
    Corner centre = corner(t, cx, cy);
    Corner previous = corner(t, cx + r * std::cos(a0), cy + r * std::sin(a0));
    for (int64_t i = firstStep(a0), last = lastStep(a1); i <= last; i++) {
        double c, s;
        direction(i, &c, &s);
        Corner next = corner(t, cx + r * c, cy + r * s);
        triangle(t, centre, previous, next);
        previous = next;
    }
    triangle(t, centre, previous, corner(t, cx + r * std::cos(a1), cy + r * std::sin(a1)));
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
    double pc = std::cos(a0), ps = std::sin(a0);
    auto step = [&](double c, double s) {
        Corner innerBefore = corner(t, cx + inner * pc, cy + inner * ps);
        Corner outerAfter = corner(t, cx + outer * c, cy + outer * s);
        triangle(t, innerBefore, corner(t, cx + outer * pc, cy + outer * ps), outerAfter);
        triangle(t, outerAfter, corner(t, cx + inner * c, cy + inner * s), innerBefore);
        pc = c;
        ps = s;
    };
    for (int64_t i = firstStep(a0), last = lastStep(a1); i <= last; i++) {
        double c, s;
        direction(i, &c, &s);
        step(c, s);
    }
    step(std::cos(a1), std::sin(a1));
}

// A line of width w with round caps, in the current colour.
void thickLine(Triangles& t, double x1, double y1, double x2, double y2, double w) {
    double a = std::atan2(y2 - y1, x2 - x1);
    double nx = w / 2 * std::cos(a + kPi / 2), ny = w / 2 * std::sin(a + kPi / 2);
    sectorFan(t, x1, y1, w / 2, a + kPi / 2, a + 3 * kPi / 2);
    sectorFan(t, x2, y2, w / 2, a - kPi / 2, a + kPi / 2);
    Corner start = corner(t, x1 + nx, y1 + ny), end = corner(t, x2 - nx, y2 - ny);
    triangle(t, start, corner(t, x1 - nx, y1 - ny), end);
    triangle(t, end, corner(t, x2 + nx, y2 + ny), start);
}

// Two triangles of the axis-parallel rectangle.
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

// No colour is sent: a line takes whatever colour is current.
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
