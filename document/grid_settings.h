// How a document's grid looks and how large a cell is: a small value record that a new
// document fills from the grid preferences and that undo copies whole. Lengths are held
// in points; the units only say how they are shown and written.
#pragma once
#include <cstdint>

#include "foundation/runtime.h"

// Stored numbers, never renumbered.
enum GridType : int32_t {
    GRID_TYPE_RECTANGLES = 0,
    GRID_TYPE_DIAMONDS = 1,
    GRID_TYPE_TRIANGLES = 2,
    GRID_TYPE_COMBS = 3,
    GRID_TYPE_DOTS = 4,
    GRID_TYPE_CHECKERS = 5, // the ruler and status line count whole cells
    GRID_TYPE_COUNT = 6,
};

enum GridSettingsFlag : uint32_t {
    GRID_SUBDIVISIONS_VISIBLE = 1u << 0,    // the subdivision lines are drawn
    GRID_PAGE_BOUNDARIES_VISIBLE = 1u << 1, // the page boundaries are drawn
};

// Pooled, not counted: ended with ovDelete.
struct GridSettings {
    int32_t rasterAspect;      // RasterAspect
    int32_t gridType;          // GridType
    uint32_t flags;            // GridSettingsFlag bits; the others 0
    int64_t subdivisionsCount; // subdivisions of a grid square
    double linesWidth;         // points
    double spacing;            // points; the cell width of the painters
    int32_t linesWidthUnit;    // LengthUnit in which linesWidth is shown
    int32_t spacingUnit;       // LengthUnit in which spacing is shown
};

extern OvTypeInfo gridSettingsType;

// Names in the document file, indexed by the value.
extern const char* const rasterAspectNames[3];
extern const char* const gridTypeNames[GRID_TYPE_COUNT];

// Creation: new records (ovDelete). Create takes everything but the two values from the
// grid preferences.
GridSettings* gridSettingsCreate(int32_t rasterAspect, int32_t gridType);
GridSettings* gridSettingsCopy(const GridSettings* settings);
bool gridSettingsEqual(const GridSettings* a, const GridSettings* b);

// These two report whether the value changed; they store it in any case.
bool gridSettingsSetRasterAspect(GridSettings* settings, int32_t rasterAspect);
bool gridSettingsSetGridType(GridSettings* settings, int32_t gridType);

void gridSettingsSetSubdivisionsVisible(GridSettings* settings, bool visible);
void gridSettingsSetPageBoundariesVisible(GridSettings* settings, bool visible);
bool gridSettingsGetSubdivisionsVisible(const GridSettings* settings);
bool gridSettingsGetPageBoundariesVisible(const GridSettings* settings);

void gridSettingsSetSubdivisionsCount(GridSettings* settings, int64_t count);
void gridSettingsSetSpacing(GridSettings* settings, double spacing);
void gridSettingsSetSpacingUnit(GridSettings* settings, int32_t unit);
void gridSettingsSetLinesWidth(GridSettings* settings, double width);
void gridSettingsSetLinesWidthUnit(GridSettings* settings, int32_t unit);

int32_t gridSettingsGetRasterAspect(const GridSettings* settings);
int32_t gridSettingsGetGridType(const GridSettings* settings);
int64_t gridSettingsGetSubdivisionsCount(const GridSettings* settings);
double gridSettingsGetSpacing(const GridSettings* settings);
int32_t gridSettingsGetSpacingUnit(const GridSettings* settings);
double gridSettingsGetLinesWidth(const GridSettings* settings);
int32_t gridSettingsGetLinesWidthUnit(const GridSettings* settings);
