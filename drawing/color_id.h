// The numbers that name colours: a painter's colour state is a set of ColorIds, whose values
// come from the document's palette. Two of them mean something to every painter.
#pragma once
#include <cstdint>

typedef int32_t ColorId;

enum : ColorId {
    COLOR_ID_NONE = 51,       // nothing is drawn; text "no"
    COLOR_ID_FOREGROUND = 52, // the colour of the cell being drawn; text "fg"
};
