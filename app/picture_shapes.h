// The shape lists of the interface pictures: button frames, cursors, export, grid-type and
// tool pictures, each a new symbol of primitives in symbol units (origin at the picture's
// centre, y up) in ColorIds 52 (the foreground), 51 (none), 0 and 8 (the cursors' two
// layers) and 74 (the empty-symbol sign). The caller deletes the symbol (ovDelete).
#pragma once
#include <cstdint>

struct Symbol;

inline constexpr int32_t PICTURE_FOREGROUND = 52;
inline constexpr int32_t PICTURE_NONE = 51;
inline constexpr int32_t PICTURE_EMPTY_SIGN = 74;

// Frame 0-4 for an interface size 0-2 (frames 0-3 are sized to its icon edge).
Symbol* buttonFramePrimitives(int32_t frame, uint32_t size);
// Cursor kind 0-4; kind 0 is empty (the platform's arrow is used).
Symbol* cursorPrimitives(int32_t kind);
// Export picture 0-4: TXT, EPS, SVG, PDF, a printer (the ExportFormat).
Symbol* exportIconPrimitives(int32_t picture);
// Grid-type picture 0-13: Portrait 0-4, Square 5-8, Landscape 9-13 (see the source).
Symbol* gridTypeIconPrimitives(int32_t picture);
// Tool picture 0-48; picture 28 and any other number give an empty symbol.
Symbol* toolIconPrimitives(int32_t picture);
