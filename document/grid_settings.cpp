/*
 * Creates, copies, compares and edits the grid record of a document. A new record takes its aspect
 * and type from the caller and the rest from the preferences; a copy is a separate record, so
 * later edits to one leave the other alone. The setters store what they are given, without range
 * checks or unit conversion. Both visibility switches share one flag word, so they are changed
 * through one helper that leaves the other bits as they were.
 */
#include "document/grid_settings.h"

#include "prefs_texts/app_preferences.h"

// No destructor is named: the record holds plain values only, so ending one has nothing further to
// release.
OvTypeInfo gridSettingsType = OV_TYPE_INFO(GridSettings, nullptr, 0);

const char* const rasterAspectNames[3] = {"Portrait", "Square", "Landscape"};
// The order must follow the GridType values: entry 3, Combs, belongs to GRID_TYPE_COMBS. A new
// type needs its name here too, or its entry would be null.
const char* const gridTypeNames[GRID_TYPE_COUNT] = {"Rectangles", "Diamonds", "Triangles",
                                                    "Combs",      "Dots",     "Checkers"};

namespace {

// Changes one flag and keeps the rest: with flags 3, turning GRID_PAGE_BOUNDARIES_VISIBLE (2) off
// leaves 1.
void setFlag(GridSettings* settings, uint32_t flag, bool on) {
    if (on)
        settings->flags |= flag;
    else
        settings->flags &= ~flag;
}

} // namespace

/*
 * Pooled records are not cleared, so every field is set here. The preferences are read in
 * the order in which a new document has always taken them.
 */
GridSettings* gridSettingsCreate(int32_t rasterAspect, int32_t gridType) {
    auto* settings = ovNewStructOf<GridSettings>(&gridSettingsType);
    settings->rasterAspect = rasterAspect;
    settings->gridType = gridType;
    // Must come before the setFlag calls, which build on the bits already there.
    settings->flags = 0;
    setFlag(settings, GRID_SUBDIVISIONS_VISIBLE, prefsGetGridSubdivisionsVisible());
    settings->subdivisionsCount = prefsGetGridSubdivisionsCount();
    settings->spacing = prefsGetGridSpacing();
    settings->spacingUnit = static_cast<int32_t>(prefsGetGridSpacingUnit());
    settings->linesWidth = prefsGetGridLinesWidth();
    settings->linesWidthUnit = static_cast<int32_t>(prefsGetGridLinesWidthUnit());
    setFlag(settings, GRID_PAGE_BOUNDARIES_VISIBLE, prefsGetPageBoundariesVisible());
    return settings;
}

GridSettings* gridSettingsCopy(const GridSettings* settings) {
    // The assignment overwrites every field, so nothing left in the pooled record shows through.
    auto* copy = ovNewStructOf<GridSettings>(&gridSettingsType);
    *copy = *settings;
    return copy;
}

/*
 * Field by field, never by bytes: the record has padding, and doubles compare as numbers.
 */
bool gridSettingsEqual(const GridSettings* a, const GridSettings* b) {
    // The units count as well: equal spacings shown in different units make the records unequal. A
    // NaN length makes a record unequal even to itself.
    return a->rasterAspect == b->rasterAspect && a->gridType == b->gridType &&
           a->flags == b->flags && a->subdivisionsCount == b->subdivisionsCount &&
           a->linesWidth == b->linesWidth && a->spacing == b->spacing &&
           a->linesWidthUnit == b->linesWidthUnit && a->spacingUnit == b->spacingUnit;
}

bool gridSettingsSetRasterAspect(GridSettings* settings, int32_t rasterAspect) {
    // Compared before the store, which overwrites the old value.
    bool changed = settings->rasterAspect != rasterAspect;
    settings->rasterAspect = rasterAspect;
    return changed;
}

bool gridSettingsSetGridType(GridSettings* settings, int32_t gridType) {
    bool changed = settings->gridType != gridType;
    settings->gridType = gridType;
    return changed;
}

void gridSettingsSetSubdivisionsVisible(GridSettings* settings, bool visible) {
    setFlag(settings, GRID_SUBDIVISIONS_VISIBLE, visible);
}

void gridSettingsSetPageBoundariesVisible(GridSettings* settings, bool visible) {
    setFlag(settings, GRID_PAGE_BOUNDARIES_VISIBLE, visible);
}

bool gridSettingsGetSubdivisionsVisible(const GridSettings* settings) {
    return (settings->flags & GRID_SUBDIVISIONS_VISIBLE) != 0;
}

bool gridSettingsGetPageBoundariesVisible(const GridSettings* settings) {
    return (settings->flags & GRID_PAGE_BOUNDARIES_VISIBLE) != 0;
}

void gridSettingsSetSubdivisionsCount(GridSettings* settings, int64_t count) {
    settings->subdivisionsCount = count;
}

void gridSettingsSetSpacing(GridSettings* settings, double spacing) {
    settings->spacing = spacing;
}

void gridSettingsSetSpacingUnit(GridSettings* settings, int32_t unit) {
    // The spacing keeps its number of points: 72 stays 72 whichever unit is set.
    settings->spacingUnit = unit;
}

void gridSettingsSetLinesWidth(GridSettings* settings, double width) {
    settings->linesWidth = width;
}

void gridSettingsSetLinesWidthUnit(GridSettings* settings, int32_t unit) {
    // As with the spacing unit, linesWidth itself is not rescaled.
    settings->linesWidthUnit = unit;
}

int32_t gridSettingsGetRasterAspect(const GridSettings* settings) {
    return settings->rasterAspect;
}

int32_t gridSettingsGetGridType(const GridSettings* settings) {
    return settings->gridType;
}

int64_t gridSettingsGetSubdivisionsCount(const GridSettings* settings) {
    return settings->subdivisionsCount;
}

double gridSettingsGetSpacing(const GridSettings* settings) {
    return settings->spacing;
}

int32_t gridSettingsGetSpacingUnit(const GridSettings* settings) {
    return settings->spacingUnit;
}

double gridSettingsGetLinesWidth(const GridSettings* settings) {
    return settings->linesWidth;
}

int32_t gridSettingsGetLinesWidthUnit(const GridSettings* settings) {
    return settings->linesWidthUnit;
}
