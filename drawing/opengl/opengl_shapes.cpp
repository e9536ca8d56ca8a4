// The OpenGL device's shapes: everything is cut into triangles here, with the directions of
// circles taken from a table of 72 steps of 5 degrees; only the two ends of an arc are
// computed exactly.
#include <QOpenGLFunctions_2_0>
#include <cmath>
#include <numbers>

#include "drawing/opengl/opengl_internal.h"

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
 * One triangle fan: the centre, the exact start point, the table points in between, the
 * exact end point. Discs, sectors, caps and corners are all made of it.
 */
void sectorFan(QOpenGLFunctions_2_0* gl, double cx, double cy, double r, double a0, double a1) {
    if (!usableAngles(a0, a1)) return;
    fullCircleRule(&a0, &a1);
    gl->glBegin(GL_TRIANGLE_FAN);
    gl->glVertex2d(cx, cy);
    gl->glVertex2d(cx + r * std::cos(a0), cy + r * std::sin(a0));
    for (int64_t i = firstStep(a0), last = lastStep(a1); i <= last; i++) {
        double c, s;
        direction(i, &c, &s);
        gl->glVertex2d(cx + r * c, cy + r * s);
    }
    gl->glVertex2d(cx + r * std::cos(a1), cy + r * std::sin(a1));
    gl->glEnd();
}

/*
 * The stroke of a circle or arc: a band of width w around radius r, with round caps at the
 * ends of an arc (a full circle has no ends).
 */
void ringBand(QOpenGLFunctions_2_0* gl, double cx, double cy, double r, double a0, double a1,
              double w) {
    if (!usableAngles(a0, a1)) return;
    fullCircleRule(&a0, &a1);
    double outer = r + w / 2, inner = r - w / 2;
    if (!(a0 == 0 && a1 == 2 * kPi)) {
        sectorFan(gl, cx + r * std::cos(a0), cy + r * std::sin(a0), w / 2, a0 - kPi, a0);
        sectorFan(gl, cx + r * std::cos(a1), cy + r * std::sin(a1), w / 2, a1, a1 + kPi);
    }
    double pc = std::cos(a0), ps = std::sin(a0);
    auto step = [&](double c, double s) {
        gl->glVertex2d(cx + inner * pc, cy + inner * ps);
        gl->glVertex2d(cx + outer * pc, cy + outer * ps);
        gl->glVertex2d(cx + outer * c, cy + outer * s);
        gl->glVertex2d(cx + outer * c, cy + outer * s);
        gl->glVertex2d(cx + inner * c, cy + inner * s);
        gl->glVertex2d(cx + inner * pc, cy + inner * ps);
        pc = c;
        ps = s;
    };
    gl->glBegin(GL_TRIANGLES);
    for (int64_t i = firstStep(a0), last = lastStep(a1); i <= last; i++) {
        double c, s;
        direction(i, &c, &s);
        step(c, s);
    }
    step(std::cos(a1), std::sin(a1));
    gl->glEnd();
}

// A line of width w with round caps, in the current colour.
void thickLine(QOpenGLFunctions_2_0* gl, double x1, double y1, double x2, double y2, double w) {
    double t = std::atan2(y2 - y1, x2 - x1);
    double nx = w / 2 * std::cos(t + kPi / 2), ny = w / 2 * std::sin(t + kPi / 2);
    sectorFan(gl, x1, y1, w / 2, t + kPi / 2, t + 3 * kPi / 2);
    sectorFan(gl, x2, y2, w / 2, t - kPi / 2, t + kPi / 2);
    gl->glBegin(GL_TRIANGLES);
    gl->glVertex2d(x1 + nx, y1 + ny);
    gl->glVertex2d(x1 - nx, y1 - ny);
    gl->glVertex2d(x2 - nx, y2 - ny);
    gl->glVertex2d(x2 - nx, y2 - ny);
    gl->glVertex2d(x2 + nx, y2 + ny);
    gl->glVertex2d(x1 + nx, y1 + ny);
    gl->glEnd();
}

// Two triangles of the axis-parallel rectangle.
void rectangle(QOpenGLFunctions_2_0* gl, double left, double right, double bottom, double top) {
    gl->glBegin(GL_TRIANGLES);
    gl->glVertex2d(left, top);
    gl->glVertex2d(right, top);
    gl->glVertex2d(right, bottom);
    gl->glVertex2d(right, bottom);
    gl->glVertex2d(left, bottom);
    gl->glVertex2d(left, top);
    gl->glEnd();
}

QOpenGLFunctions_2_0* drawingFunctions(Painter* painter) {
    OpenGLDevice* device = openglDeviceOf(painter);
    return device->drawing ? device->gl : nullptr;
}

} // namespace

// No colour is sent: a line takes whatever colour is current.
void openglDrawLine(Painter* painter, double x1, double y1, double x2, double y2) {
    QOpenGLFunctions_2_0* gl = drawingFunctions(painter);
    if (!gl || !painterIsStrokeActive(painter)) return;
    thickLine(gl, x1, y1, x2, y2, painterGetLineWidth(painter));
}

void openglDrawTriangle(Painter* painter, double x1, double y1, double x2, double y2, double x3,
                        double y3) {
    QOpenGLFunctions_2_0* gl = drawingFunctions(painter);
    if (!gl) return;
    if (painterIsFillActive(painter)) {
        openglSendColor(painter, &painter->fillColor);
        gl->glBegin(GL_TRIANGLES);
        gl->glVertex2d(x1, y1);
        gl->glVertex2d(x2, y2);
        gl->glVertex2d(x3, y3);
        gl->glEnd();
    }
    if (painterIsStrokeActive(painter)) {
        openglSendColor(painter, &painter->strokeColor);
        double w = painterGetLineWidth(painter);
        thickLine(gl, x1, y1, x2, y2, w);
        thickLine(gl, x2, y2, x3, y3, w);
        thickLine(gl, x3, y3, x1, y1, w);
    }
}

/*
 * The outline is a quarter disc at each corner and a band along each side, so the corners
 * come out round like the ends of lines.
 */
void openglDrawQuad(Painter* painter, double left, double right, double bottom, double top) {
    QOpenGLFunctions_2_0* gl = drawingFunctions(painter);
    if (!gl) return;
    if (painterIsFillActive(painter)) {
        openglSendColor(painter, &painter->fillColor);
        rectangle(gl, left, right, bottom, top);
    }
    if (painterIsStrokeActive(painter)) {
        openglSendColor(painter, &painter->strokeColor);
        double h = painterGetLineWidth(painter) / 2;
        sectorFan(gl, left, bottom, h, kPi, 3 * kPi / 2);
        sectorFan(gl, right, bottom, h, -kPi / 2, 0);
        sectorFan(gl, right, top, h, 0, kPi / 2);
        sectorFan(gl, left, top, h, kPi / 2, kPi);
        rectangle(gl, left, right, bottom - h, bottom + h);
        rectangle(gl, left, right, top - h, top + h);
        rectangle(gl, left - h, left + h, bottom, top);
        rectangle(gl, right - h, right + h, bottom, top);
    }
}

void openglDrawEllipse(Painter* painter, double cx, double cy, double radius, double start,
                       double end) {
    QOpenGLFunctions_2_0* gl = drawingFunctions(painter);
    if (!gl) return;
    if (painterIsFillActive(painter)) {
        openglSendColor(painter, &painter->fillColor);
        sectorFan(gl, cx, cy, radius, start, end);
    }
    if (painterIsStrokeActive(painter)) {
        openglSendColor(painter, &painter->strokeColor);
        ringBand(gl, cx, cy, radius, start, end, painterGetLineWidth(painter));
    }
}

/*
 * The curve x(t) = ((a t + b) t + c) t + d in cells, at t = i / 100, sent as separate
 * line pairs with OpenGL's own line width.
 */
void openglDrawCubicCurve(Painter* painter, const double k[8]) {
    QOpenGLFunctions_2_0* gl = drawingFunctions(painter);
    if (!gl || !painterIsStrokeActive(painter)) return;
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
