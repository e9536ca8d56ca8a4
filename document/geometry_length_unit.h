// Length units in which grid spacing and line widths are shown and written; inside the
// program those lengths are always held in points (72 pt = 25.4 mm = 1000 mil).
#pragma once
#include <cstdint>

// Stored numbers, never renumbered.
enum LengthUnit : int32_t {
    LENGTH_UNIT_PT = 0,  // "pt"
    LENGTH_UNIT_MM = 1,  // "mm"
    LENGTH_UNIT_MIL = 2, // "mil"
};

double ptToMm(double length);
double mmToPt(double length);
double ptToMil(double length);
double milToPt(double length);

// Between points and a unit; a value that is no unit leaves the length unchanged.
double lengthFromPt(int32_t unit, double points);
double lengthToPt(int32_t unit, double length);
