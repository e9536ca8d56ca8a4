// A painter whose device records every drawing call with the painter state at that moment,
// for tests that check what a drawing routine asked for.
#pragma once
#include <string>
#include <vector>

#include "document/palette.h"
#include "drawing/painter.h"

namespace vexotest {

struct DrawCall {
    std::string op;           // "line", "triangle", "ellipse", "quad", "push", "pop"
    std::vector<double> args; // in device units, as the device received them
    double lineWidth;
    int32_t strokeColorId;
    int32_t fillColorId;
    int32_t highlightColorId;
    int32_t symbolColorId;
    bool fillActive;
    bool strokeActive;
    float alphaFactor;
};

struct Recording {
    std::vector<DrawCall> calls;
    bool colourCalls = false; // also record the colour setters ("stroke", "fill")

    std::vector<DrawCall> of(const std::string& op) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }
};

inline void record(Painter* p, const char* op, std::vector<double> args) {
    auto* r = static_cast<Recording*>(p->device);
    r->calls.push_back(DrawCall{op, std::move(args), p->lineWidth, p->strokeColorId, p->fillColorId,
                                p->highlightColorId, p->symbolColorId, painterIsFillActive(p),
                                painterIsStrokeActive(p), p->alphaFactor});
}

inline const PainterOps kRecordingOps = {
    .create = [](void*) -> void* { return new Recording; },
    .destroy = [](void* device) { delete static_cast<Recording*>(device); },
    .beginDrawing = nullptr,
    .endDrawing = nullptr,
    .beginPage = nullptr,
    .endPage = nullptr,
    .writeToFile = nullptr,
    .appendToBuffer = nullptr,
    .readPixels = nullptr,
    .pushTransform =
        [](Painter* p, double x, double y, double a, double sx, double sy) {
            record(p, "push", {x, y, a, sx, sy});
        },
    .popTransform = [](Painter* p) { record(p, "pop", {}); },
    .setStrokeColor =
        [](Painter* p) {
            if (static_cast<Recording*>(p->device)->colourCalls) record(p, "stroke", {});
        },
    .setFillColor =
        [](Painter* p) {
            if (static_cast<Recording*>(p->device)->colourCalls) record(p, "fill", {});
        },
    .setLineWidth = nullptr,
    .drawEllipse =
        [](Painter* p, double cx, double cy, double r, double s, double e) {
            record(p, "ellipse", {cx, cy, r, s, e});
        },
    .drawQuad =
        [](Painter* p, double l, double r, double b, double t) {
            record(p, "quad", {l, r, b, t});
        },
    .drawLine =
        [](Painter* p, double x1, double y1, double x2, double y2) {
            record(p, "line", {x1, y1, x2, y2});
        },
    .drawCubicCurve = nullptr,
    .drawTriangle =
        [](Painter* p, double x1, double y1, double x2, double y2, double x3, double y3) {
            record(p, "triangle", {x1, y1, x2, y2, x3, y3});
        },
    .drawText = nullptr,
};

// A recording painter of the given kind (the kind decides what drawing routines choose).
inline Painter* newRecordingPainter(int32_t kind = PAINTER_KIND_OPENGL) {
    return painterCreateWithOps(kind, &kRecordingOps, nullptr, false);
}

inline Recording& recordingOf(Painter* painter) {
    return *static_cast<Recording*>(painter->device);
}

} // namespace vexotest
