// Sine and cosine in whole steps of 5 degrees, for the shapes that are built from
// angle steps (circles, hexagons, arrow heads).
#pragma once
#include <cstdint>

// Fills both tables; called once before the first lookup.
void angleTablesInit();
// Sine and cosine of n * 5 degrees, for any n (negative steps count clockwise).
double angleSin(int64_t n);
double angleCos(int64_t n);
