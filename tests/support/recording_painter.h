// The one recording painter of the tests and benchmarks: its device records every drawing
// call with the painter state at that moment, for tests that check what a drawing routine
// asked for; a benchmark keeps only the counts, so that it times the drawing code and not
// the recording.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drawing/painter.h"
#include "foundation/string.h"

namespace vexotest {

struct DrawCall {
    std::string op;           // "line", "triangle", "ellipse", "quad", "push", "pop", "text",
                              // and when asked "stroke", "fill", "width" (the setters)
    std::vector<double> args; // in device units, as the device received them
    std::string text;         // what "text" wrote
    // The painter's state at the call.
    double lineWidth;
    int32_t strokeColorId;
    int32_t fillColorId;
    int32_t highlightColorId;
    int32_t symbolColorId;
    bool fillActive;
    bool strokeActive;
    float alphaFactor;
    uint32_t edgeFlags; // edge flags A, B and C as bits 1, 2 and 4
    bool invertBlack;
    OvColor strokeRGBA; // the mixed colours
    OvColor fillRGBA;
};

struct Recording {
    std::vector<DrawCall> calls;
    bool colourCalls = false;   // also record the colour setters ("stroke", "fill")
    bool widthCalls = false;    // also record the line width setter ("width")
    bool transformCalls = true; // record "push" and "pop"
    bool countOnly = false;     // keep no calls, only the counts below
    // When set, receives each recorded call as it comes (with the painter, for its cell
    // size) instead of calls keeping it.
    std::function<void(Painter*, const DrawCall&)> onCall;
    int64_t transforms = 0; // pushTransform calls
    int64_t operations = 0; // every call but the setters

    std::vector<DrawCall> of(const std::string& op) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }
};

inline Recording& recordingOf(Painter* painter) {
    return *static_cast<Recording*>(painter->device);
}

inline void record(Painter* p, const char* op, std::vector<double> args,
                   const OvString* text = nullptr) {
    Recording& r = recordingOf(p);
    if (r.countOnly) return;
    DrawCall call{op,
                  std::move(args),
                  text ? ovGetStringUTF8Pointer(text) : "",
                  p->lineWidth,
                  p->strokeColorId,
                  p->fillColorId,
                  p->highlightColorId,
                  p->symbolColorId,
                  painterIsFillActive(p),
                  painterIsStrokeActive(p),
                  p->alphaFactor,
                  (painterGetEdgeFlagA(p) ? 1u : 0u) | (painterGetEdgeFlagB(p) ? 2u : 0u) |
                      (painterGetEdgeFlagC(p) ? 4u : 0u),
                  painterGetInvertBlack(p),
                  p->strokeColor,
                  p->fillColor};
    if (r.onCall)
        r.onCall(p, call);
    else
        r.calls.push_back(std::move(call));
}

// A drawing call or a transform: counted, then recorded.
inline void recordOperation(Painter* p, const char* op, std::vector<double> args,
                            const OvString* text = nullptr) {
    recordingOf(p).operations++;
    record(p, op, std::move(args), text);
}

inline void recordSetter(Painter* p, const char* op, bool wanted) {
    if (wanted) record(p, op, {});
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
            Recording& r = recordingOf(p);
            r.transforms++;
            r.operations++;
            if (r.transformCalls) record(p, "push", {x, y, a, sx, sy});
        },
    .popTransform =
        [](Painter* p) {
            Recording& r = recordingOf(p);
            r.operations++;
            if (r.transformCalls) record(p, "pop", {});
        },
    .setStrokeColor = [](Painter* p) { recordSetter(p, "stroke", recordingOf(p).colourCalls); },
    .setFillColor = [](Painter* p) { recordSetter(p, "fill", recordingOf(p).colourCalls); },
    .setLineWidth = [](Painter* p) { recordSetter(p, "width", recordingOf(p).widthCalls); },
    .drawEllipse =
        [](Painter* p, double cx, double cy, double r, double s, double e) {
            recordOperation(p, "ellipse", {cx, cy, r, s, e});
        },
    .drawQuad =
        [](Painter* p, double l, double r, double b, double t) {
            recordOperation(p, "quad", {l, r, b, t});
        },
    .drawLine =
        [](Painter* p, double x1, double y1, double x2, double y2) {
            recordOperation(p, "line", {x1, y1, x2, y2});
        },
    .drawCubicCurve = nullptr,
    .drawTriangle =
        [](Painter* p, double x1, double y1, double x2, double y2, double x3, double y3) {
            recordOperation(p, "triangle", {x1, y1, x2, y2, x3, y3});
        },
    .drawText = [](Painter* p, const OvString* text) { recordOperation(p, "text", {}, text); },
};

// A recording painter of the given kind (the kind decides what drawing routines choose).
inline Painter* newRecordingPainter(int32_t kind = PAINTER_KIND_OPENGL) {
    return painterCreateWithOps(kind, &kRecordingOps, nullptr, false);
}

} // namespace vexotest
