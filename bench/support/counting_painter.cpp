/*
 * Counts drawing calls instead of drawing: the caller's PainterCounts becomes the painter's
 * device, and the operations in the table add to it.
 */
#include "bench/support/counting_painter.h"

namespace {

void count(Painter* p) {
    static_cast<PainterCounts*>(p->device)->operations++;
}

// The device is the caller's own counts, so destroy frees nothing.
const PainterOps kCountingOps = {
    .create = [](void* counts) -> void* { return counts; },
    .destroy = [](void*) {},
    .beginDrawing = nullptr,
    .endDrawing = nullptr,
    .beginPage = nullptr,
    .endPage = nullptr,
    .writeToFile = nullptr,
    .appendToBuffer = nullptr,
    .readPixels = nullptr,
    .pushTransform =
        [](Painter* p, double, double, double, double, double) {
            // A push adds to both counters, a pop to operations alone: push, line, pop give
            // transforms 1, operations 3.
            static_cast<PainterCounts*>(p->device)->transforms++;
            count(p);
        },
    .popTransform = [](Painter* p) { count(p); },
    .setStrokeColor = nullptr,
    .setFillColor = nullptr,
    .setLineWidth = nullptr,
    .drawEllipse = [](Painter* p, double, double, double, double, double) { count(p); },
    .drawQuad = [](Painter* p, double, double, double, double) { count(p); },
    .drawLine = [](Painter* p, double, double, double, double) { count(p); },
    .drawCubicCurve = nullptr,
    .drawTriangle = [](Painter* p, double, double, double, double, double, double) { count(p); },
    .drawText = nullptr,
};

} // namespace

// The counts are borrowed and not zeroed here; they must outlive the painter's last drawing call.
Painter* benchNewCountingPainter(PainterCounts* counts) {
    return painterCreateWithOps(PAINTER_KIND_OPENGL, &kCountingOps, counts, false);
}
