// The file exports' benchmark drawing: a square page of 1000 x 1000 cells crossed by many
// lines of changing colours and widths, exported from painter creation to the finished
// document.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

struct LineSegment {
    double x1, y1, x2, y2; // cells
    int32_t colorId;       //
    double width;          // device units
};

// `count` lines between random cells of a `cells` x `cells` page; the same lines every run.
std::vector<LineSegment> lineDrawingSegments(int64_t count, int64_t cells);

// The whole document of one export of the drawing through a painter of `kind`; its length
// in bytes, or -1 when the painter cannot be made.
int64_t lineDrawingExport(int32_t kind, const std::vector<LineSegment>& segments, int64_t cells);

// The benchmark loop: exports of 10,000 lines (200 in the smoke run) through `kind`, with
// the document's size and the number of lines as counters.
void lineDrawingBenchmark(benchmark::State& state, int32_t kind);
