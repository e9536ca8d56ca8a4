// Plane positions, sizes and rectangles in doubles, shared by the document model, the
// painter and the toolkit (screen and element rectangles).
#pragma once

struct OvPos {
    double x;
    double y;
};

struct OvSize {
    double width;
    double height;
};

struct OvRect {
    OvPos pos; // origin (the lower left corner where y points up)
    OvSize size;
};
