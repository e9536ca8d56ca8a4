#include "document/edge_draw.h"

#include <cmath>

#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "drawing/line_clip.h"
#include "drawing/painter.h"

static constexpr double kPi = 3.14159265358979323846;
// Dots and dashes of one edge; the model's longest edge needs far fewer.
static constexpr double kMaxPatternSteps = 4194304;

EdgeMeasure edgeMeasure(int32_t lineThickness, double unit) {
    switch (lineThickness) {
    case LINE_THICKNESS_MEDIUM:
        return EdgeMeasure{18 * unit, 3 * unit};
    case LINE_THICKNESS_THICK:
        return EdgeMeasure{27 * unit, 5 * unit};
    default: // Dotted, Dashed, Thin, and whatever else a file brings
        return EdgeMeasure{9 * unit, unit};
    }
}

/*
 * Length from a head's base to its tip, in units of the head size.
 */
static double headLength(int32_t kind) {
    switch (kind) {
    case ARROW_HEAD_BARBED:
        return 7.5 / 9;
    case ARROW_HEAD_SHORT_BARBED:
        return 2.5 / 9;
    default:
        return 1;
    }
}

/*
 * The heads are laid out in a frame at the base point B with u along the angle and v to its
 * left; the tip T lies headLength ahead of B. The barbed heads are two triangles that share
 * the tip and meet at an inner corner on the axis behind it.
 */
OvPos drawArrowHead(bool outward, int32_t kind, Painter* painter, OvPos point, double angle,
                    double size) {
    if (kind <= ARROW_HEAD_NONE || kind >= ARROW_HEAD_COUNT) return point;
    bool text = painterGetKind(painter) == PAINTER_KIND_TEXT;
    double length = (text ? 1 : headLength(kind)) * size;
    double ux = std::cos(angle), uy = std::sin(angle);
    double vx = -uy, vy = ux;
    OvPos base = outward ? OvPos{point.x - length * ux, point.y - length * uy} : point;
    OvPos tip{base.x + length * ux, base.y + length * uy};
    // Point at a distance a along u from the base and b along v.
    auto at = [&](double a, double b) {
        return OvPos{base.x + a * size * ux + b * size * vx,
                     base.y + a * size * uy + b * size * vy};
    };
    auto triangle = [&](OvPos a, OvPos b, OvPos c) {
        painterDrawTriangle(painter, a.x, a.y, b.x, b.y, c.x, c.y);
    };

    if (text) {
        // The text device places one character per triangle; the tip comes first.
        triangle(tip, at(0, 0.5), at(0, -0.5));
        return outward ? base : point;
    }
    switch (kind) {
    case ARROW_HEAD_TRIANGLE:
        triangle(tip, at(0, 5.0 / 9), at(0, -5.0 / 9));
        break;
    case ARROW_HEAD_SLENDER:
        triangle(tip, at(0, 3.5 / 9), at(0, -3.5 / 9));
        break;
    case ARROW_HEAD_BARBED:
    case ARROW_HEAD_SHORT_BARBED: {
        double inner = kind == ARROW_HEAD_BARBED ? 2.5 / 9 : 6.5 / 9;
        OvPos notch = at(headLength(kind) - inner, 0);
        triangle(tip, at(0, 4.0 / 9), notch);
        triangle(tip, notch, at(0, -4.0 / 9));
        break;
    }
    case ARROW_HEAD_OPEN: {
        OvPos left = at(0, 5.0 / 9), right = at(0, -5.0 / 9);
        painterDrawLineClipped(painter, left.x, left.y, tip.x, tip.y);
        painterDrawLineClipped(painter, tip.x, tip.y, right.x, right.y);
        break;
    }
    default:
        break;
    }
    return outward ? base : point;
}

/*
 * Dots and dashes keep their phase from the line's start, so scrolling does not make them
 * crawl; only the part of the line inside the clip rectangle is walked.
 */
static void drawPattern(Painter* painter, OvPos a, OvPos b, bool dotted, double unit,
                        double dotRadius) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double length = std::hypot(dx, dy);
    if (!(length > 0) || !std::isfinite(length)) return;
    double from = 0, to = length;
    if (!painterIsClipOff(painter)) {
        OvPos p = a, q = b;
        double cut1 = 0, cut2 = 0;
        if (!lineClipToRect(&p, &q, painter->clip, &cut1, &cut2)) return;
        from = cut1;
        to = length - cut2;
    }
    double ux = dx / length, uy = dy / length;
    double period = dotted ? 2 * unit : 12 * unit;
    double first = std::floor(from / period), last = std::floor(to / period);
    if (last - first > kMaxPatternSteps) last = first + kMaxPatternSteps;
    if (dotted) painterSetLineWidth(painter, 0);
    for (double k = first; k <= last; k++) {
        double s = k * period;
        if (dotted) {
            if (s < from || s > to) continue;
            painterDrawEllipse(painter, a.x + s * ux, a.y + s * uy, dotRadius, 0, 0);
        } else {
            double e = std::fmin(s + 6 * unit, length);
            painterDrawLineClipped(painter, a.x + s * ux, a.y + s * uy, a.x + e * ux, a.y + e * uy);
        }
    }
}

/*
 * The heads are drawn first, so that the line can stop at their bases; dotted and dashed
 * lines are laid out between those ends. The text painter gets every edge as a thin line.
 */
void edgeDraw(const Edge* edge, Painter* painter) {
    double c = painterGetUnit(painter);
    if (!(c > 0) || !std::isfinite(c)) return;
    OvSize cell = painterGetCellSize(painter);
    OvPos s{edge->start->x * cell.width, edge->start->y * cell.height};
    OvPos e{edge->end->x * cell.width, edge->end->y * cell.height};
    double angle = std::atan2(e.y - s.y, e.x - s.x);
    bool text = painterGetKind(painter) == PAINTER_KIND_TEXT;
    int32_t thickness = text ? int32_t{LINE_THICKNESS_THIN} : edge->lineThickness;
    EdgeMeasure m = edgeMeasure(thickness, c);

    painterSetStrokeColor(painter, edge->colour);
    painterSetFillColor(painter, edge->colour);
    painterSetLineWidth(painter, m.lineWidth);

    OvPos lineStart = s, lineEnd = e;
    if (edge->startArrowHead != ARROW_HEAD_NONE) {
        bool outward = (edge->flags & EDGE_FLAG_START_TURNED) == 0;
        lineStart = drawArrowHead(outward, edge->startArrowHead, painter, s,
                                  outward ? angle + kPi : angle, m.headSize);
    }
    if (edge->endArrowHead != ARROW_HEAD_NONE) {
        bool outward = (edge->flags & EDGE_FLAG_END_TURNED) == 0;
        lineEnd = drawArrowHead(outward, edge->endArrowHead, painter, e,
                                outward ? angle : angle + kPi, m.headSize);
    }
    // Heads longer than the edge leave no line between them.
    double along =
        (lineEnd.x - lineStart.x) * (e.x - s.x) + (lineEnd.y - lineStart.y) * (e.y - s.y);
    bool shortened =
        lineStart.x != s.x || lineStart.y != s.y || lineEnd.x != e.x || lineEnd.y != e.y;
    if (shortened && !(along > 0)) return;

    switch (thickness) {
    case LINE_THICKNESS_DOTTED:
        drawPattern(painter, lineStart, lineEnd, true, c, m.lineWidth / 2);
        break;
    case LINE_THICKNESS_DASHED:
        drawPattern(painter, lineStart, lineEnd, false, c, 0);
        break;
    default:
        painterDrawLineClipped(painter, lineStart.x, lineStart.y, lineEnd.x, lineEnd.y);
        break;
    }
}

void edgeDrawHighlight(const Edge* edge, Painter* painter) {
    static constexpr double kWidths[] = {7, 5, 5, 9, 11}; // Dotted to Thick
    double c = painterGetUnit(painter);
    int32_t t = edge->lineThickness;
    double width = (t >= 0 && t < 5) ? kWidths[t] * c : c;
    painterSetLineWidth(painter, width);
    painterDrawLine(painter, edge->start->x, edge->start->y, edge->end->x, edge->end->y);
}
