/*
 * Converts lengths through fixed ratios to the point; the two switch functions pick the ratio by
 * unit and undo each other up to rounding.
 */
#include "document/geometry_length_unit.h"

double ptToMm(double x) {
    return x * 25.4 / 72;
}
double mmToPt(double x) {
    return x * 72 / 25.4;
}
double ptToMil(double x) {
    return x * 1000 / 72;
}
double milToPt(double x) {
    return x * 72 / 1000;
}

double lengthFromPt(int32_t unit, double points) {
    // 36 points give 12.7 mm or 500 mil.
    switch (unit) {
    case LENGTH_UNIT_MM:
        return ptToMm(points);
    case LENGTH_UNIT_MIL:
        return ptToMil(points);
    default:
        return points;
    }
}

double lengthToPt(int32_t unit, double length) {
    switch (unit) {
    case LENGTH_UNIT_MM:
        return mmToPt(length);
    case LENGTH_UNIT_MIL:
        return milToPt(length);
    default:
        return length;
    }
}
