// Geometry helpers: cell sizes, angle tables, length units, scaling and the pass counter.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "document/geometry.h"
#include "document/geometry_angles.h"
#include "document/geometry_length_unit.h"
#include "document/geometry_pass.h"
#include "document/geometry_raster_aspect.h"

namespace {

// The width passes through unchanged and the aspect sets the height: Portrait multiplies by the
// square root of 3 (9 gives about 15.59), Square keeps 9, and Landscape divides by it (9 gives
// about 5.20).
TEST(Geometry, CellSizeAndRowPeriodByAspect) {
    const struct {
        int32_t aspect;
        double width, height;
        int64_t rowPeriod;
    } cases[] = {
        {RASTER_ASPECT_PORTRAIT, 9, 15.58845726811989, 1},
        {RASTER_ASPECT_SQUARE, 9, 9, 2},
        {RASTER_ASPECT_LANDSCAPE, 9, 5.196152422706632, 3},
        {RASTER_ASPECT_PORTRAIT, 1, std::sqrt(3.0), 1},
        {RASTER_ASPECT_LANDSCAPE, 12, 12 / std::sqrt(3.0), 3},
        {3, 7, 7, 1}, // no aspect: square cells, rows one cell apart
        {-1, 7, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aspect);
        OvSize s = rasterAspectCellSize(c.aspect, c.width);
        EXPECT_EQ(s.width, c.width);
        EXPECT_NEAR(s.height, c.height, 1e-12);
        EXPECT_EQ(rasterAspectRowPeriod(c.aspect), c.rowPeriod);
    }
}

// A step is 5 degrees, so 72 steps make a full turn and step 18 is 90 degrees. For -72 * 1000 - 6
// the whole turns drop out and -6 remains, which is step 66 or 330 degrees, with sine -0.5.
// INT64_MIN has no positive counterpart, so wrapping must not rely on negating the step.
TEST(Geometry, AngleTablesWrapInBothDirections) {
    // The tables have to be filled before the first lookup.
    angleTablesInit();
    const struct {
        int64_t step;
        double sine, cosine;
    } cases[] = {
        {0, 0, 1},
        {18, 1, 0},
        {36, 0, -1},
        {54, -1, 0},
        {72, 0, 1},   // a full turn is step 0
        {-18, -1, 0}, // = step 54, 270 degrees
        {-1, std::sin(355 * std::numbers::pi / 180), std::cos(355 * std::numbers::pi / 180)},
        {6, 0.5, std::sqrt(3.0) / 2}, // 30 degrees
        {-72 * 1000 - 6, -0.5, std::sqrt(3.0) / 2},
        // -2^63 leaves the remainder -8: step 64, 320 degrees
        {INT64_MIN, std::sin(320 * std::numbers::pi / 180), std::cos(320 * std::numbers::pi / 180)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_NEAR(angleSin(c.step), c.sine, 1e-15);
        EXPECT_NEAR(angleCos(c.step), c.cosine, 1e-15);
    }
    // Covers a little over two turns in both directions. The angle given to std::sin is not
    // reduced and carries its own rounding, hence the wider tolerance than above.
    for (int64_t n = -150; n <= 150; n++) {
        double radians = static_cast<double>(n) * 5 * std::numbers::pi / 180;
        EXPECT_NEAR(angleSin(n), std::sin(radians), 1e-14) << n;
        EXPECT_NEAR(angleCos(n), std::cos(radians), 1e-14) << n;
        // Steps one full turn apart must agree exactly, not just closely.
        EXPECT_EQ(angleSin(n), angleSin(n + 72)) << n;
    }
}

// One inch ties the units together: 72 pt = 25.4 mm = 1000 mil. Each row is checked in both
// directions, so -36 pt gives -12.7 mm and back.
TEST(Geometry, LengthUnits) {
    const struct {
        int32_t unit;
        double points, inUnit;
    } cases[] = {
        {LENGTH_UNIT_PT, 72, 72},
        {LENGTH_UNIT_MM, 72, 25.4},
        {LENGTH_UNIT_MIL, 72, 1000},
        {LENGTH_UNIT_MM, 1, 25.4 / 72},
        {LENGTH_UNIT_MIL, 0.5, 500.0 / 72},
        {LENGTH_UNIT_MM, -36, -12.7},
        {3, 10, 10},
        {-1, 10, 10}, // no unit: unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_NEAR(lengthFromPt(c.unit, c.points), c.inUnit, 1e-12);
        EXPECT_NEAR(lengthToPt(c.unit, c.inUnit), c.points, 1e-12);
    }
    EXPECT_DOUBLE_EQ(mmToPt(25.4), 72);
    EXPECT_DOUBLE_EQ(ptToMm(72), 25.4);
    EXPECT_DOUBLE_EQ(ptToMil(72), 1000);
    EXPECT_DOUBLE_EQ(milToPt(1000), 72);
}

TEST(Geometry, ScalingAndDistance) {
    const OvSize cell = rasterAspectCellSize(RASTER_ASPECT_PORTRAIT, 10);
    OvPos p = pointScale(cell, OvPos{3, -2});
    EXPECT_DOUBLE_EQ(p.x, 30);
    EXPECT_DOUBLE_EQ(p.y, -2 * cell.height);
    OvPos back = pointUnscale(cell, p);
    EXPECT_DOUBLE_EQ(back.x, 3);
    EXPECT_DOUBLE_EQ(back.y, -2);

    // Position and size are both multiplied per axis: x 1 * 2 and width 3 * 2, y -1 * 4 and height
    // 0.5 * 4. These numbers are exact in binary, which allows plain equality.
    OvRect r = rectScale(OvSize{2, 4}, OvRect{{1, -1}, {3, 0.5}});
    EXPECT_EQ(r.pos.x, 2);
    EXPECT_EQ(r.pos.y, -4);
    EXPECT_EQ(r.size.width, 6);
    EXPECT_EQ(r.size.height, 2);
    OvRect u = rectUnscale(OvSize{2, 4}, r);
    EXPECT_EQ(u.pos.x, 1);
    EXPECT_EQ(u.pos.y, -1);
    EXPECT_EQ(u.size.width, 3);
    EXPECT_EQ(u.size.height, 0.5);

    // Differences of 3 and 4 give exactly 5, and swapping the points must not change that.
    EXPECT_EQ(pointDistance(1, 1, 4, 5), 5);
    EXPECT_EQ(pointDistance(4, 5, 1, 1), 5);
    EXPECT_EQ(pointDistance(-2, 3, -2, 3), 0);
}

TEST(Geometry, EachPassGetsANewNumber) {
    // The counter is shared state that may already have moved, so the checks are relative to this
    // value. Reading it must not advance it.
    uint64_t before = passCounterGet();
    passCounterNext();
    EXPECT_EQ(passCounterGet(), before + 1);
    passCounterNext();
    passCounterNext();
    EXPECT_EQ(passCounterGet(), before + 3);
}

} // namespace
