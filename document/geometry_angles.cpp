#include "document/geometry_angles.h"

#include <cmath>

#include "foundation/assert.h"

namespace {

constexpr int stepsPerTurn = 72;
double sineTable[stepsPerTurn];
double cosineTable[stepsPerTurn];

/*
 * n modulo a full turn, as a table index (the remainder of a negative n taken plus 72).
 */
inline int64_t stepIndex(int64_t n) {
    int64_t k = n % stepsPerTurn;
    return k < 0 ? k + stepsPerTurn : k;
}

} // namespace

void angleTablesInit() {
    for (int k = 0; k < stepsPerTurn; k++) {
        double radians = k * 0.08726646259971647; // 5 degrees
        sineTable[k] = std::sin(radians);
        cosineTable[k] = std::cos(radians);
    }
}

double angleSin(int64_t n) {
    OV_ASSERT(cosineTable[0] == 1 && "angleTablesInit runs before the first lookup");
    return sineTable[stepIndex(n)];
}

double angleCos(int64_t n) {
    OV_ASSERT(cosineTable[0] == 1 && "angleTablesInit runs before the first lookup");
    return cosineTable[stepIndex(n)];
}
