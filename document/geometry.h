// Scaling between layer coordinates (a unit per cell, y up) and drawing space (layer
// coordinates times the cell size), and the distance of two points.
#pragma once

#include "foundation/rect.h"

OvPos pointScale(OvSize size, OvPos point);      // (x * width, y * height)
OvPos pointUnscale(OvSize size, OvPos point);    // (x / width, y / height)
OvRect rectScale(OvSize factors, OvRect rect);   // origin and size times the factors
OvRect rectUnscale(OvSize factors, OvRect rect); // origin and size over the factors
double pointDistance(double x1, double y1, double x2, double y2);
