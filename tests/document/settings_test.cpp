// Grid and export settings: new records take the preferences, copies compare equal until
// any one field changes, the grid flags stay independent, and a painter takes its cell
// geometry and font from them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "document/export_settings.h"
#include "document/geometry_length_unit.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "document/painter_settings.h"
#include "drawing/painter.h"
#include "foundation/runtime.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/recording_painter.h"
#include "tests/support/test_support.h"

namespace {

// Checks grid and export settings records against the process-wide preferences they are created
// from, then a painter against the records. One environment registers the preferences before the
// first test, and a create test writes preferences, creates a record and reads it back through the
// getters. Nothing resets the preferences between tests, so values set in one test are still there
// in the next and the copy tests start from them. The painter test builds its records directly and
// so does not depend on the preferences. Records are owned by the test and end with ovDelete.
struct StoreEnvironment : ::testing::Environment {
    void SetUp() override {
        // Set before registration, so that a configuration path looked up through XDG_CONFIG_HOME
        // from then on lies in the scratch directory and not in the user's own configuration. The
        // final 1 replaces a value that is already in the environment.
        setenv("XDG_CONFIG_HOME", (vexotest::scratchDir() + "/config").c_str(), 1);
        prefsRegisterAll();
    }
};
// The variable exists so that the call runs during static initialisation, before the tests start.
// GoogleTest takes ownership of the environment, so it must not be deleted here.
const auto* environment = ::testing::AddGlobalTestEnvironment(new StoreEnvironment);

// Creates two records with the two visibility preferences swapped between them, so a flag wired to
// the other's preference fails in either round.
TEST(GridSettings, CreateTakesTheGridPreferences) {
    prefsSetGridSubdivisionsVisible(false);
    prefsSetGridSubdivisionsCount(4);
    prefsSetGridSpacing(12.5);
    prefsSetGridSpacingUnit(LENGTH_UNIT_MM);
    prefsSetGridLinesWidth(0.25);
    prefsSetGridLinesWidthUnit(LENGTH_UNIT_MIL);
    prefsSetPageBoundariesVisible(true);
    // Aspect and grid type come from the arguments; the remaining fields checked below come from
    // the preferences.
    GridSettings* s = gridSettingsCreate(RASTER_ASPECT_LANDSCAPE, GRID_TYPE_COMBS);
    EXPECT_EQ(gridSettingsGetRasterAspect(s), RASTER_ASPECT_LANDSCAPE);
    EXPECT_EQ(gridSettingsGetGridType(s), GRID_TYPE_COMBS);
    // Compares the whole flags word, not one bit: with subdivisions off and boundaries on, any
    // further bit would fail.
    EXPECT_EQ(s->flags, uint32_t{GRID_PAGE_BOUNDARIES_VISIBLE});
    EXPECT_EQ(gridSettingsGetSubdivisionsCount(s), 4);
    // 12.5 and 0.25 are exact in binary, so plain equality is enough for the lengths.
    EXPECT_EQ(gridSettingsGetSpacing(s), 12.5);
    EXPECT_EQ(gridSettingsGetSpacingUnit(s), LENGTH_UNIT_MM);
    EXPECT_EQ(gridSettingsGetLinesWidth(s), 0.25);
    EXPECT_EQ(gridSettingsGetLinesWidthUnit(s), LENGTH_UNIT_MIL);
    ovDelete(s);

    prefsSetGridSubdivisionsVisible(true);
    prefsSetPageBoundariesVisible(false);
    s = gridSettingsCreate(RASTER_ASPECT_SQUARE, GRID_TYPE_RECTANGLES);
    EXPECT_EQ(s->flags, uint32_t{GRID_SUBDIVISIONS_VISIBLE});
    ovDelete(s);
}

TEST(GridSettings, CopiesDifferByAnyOneField) {
    GridSettings* original = gridSettingsCreate(RASTER_ASPECT_PORTRAIT, GRID_TYPE_DOTS);
    // The toggles and the added 0.5 differ from whatever the record holds. The fixed values count
    // as a change only while the preferences hold something else: after the test above they hold
    // count 4, spacing unit MM, line width 0.25 and width unit MIL, against 15, MIL, 2.75 and MM
    // here.
    std::function<void(GridSettings*)> changes[] = {
        [](GridSettings* s) { gridSettingsSetRasterAspect(s, RASTER_ASPECT_SQUARE); },
        [](GridSettings* s) { gridSettingsSetGridType(s, GRID_TYPE_CHECKERS); },
        [](GridSettings* s) {
            gridSettingsSetSubdivisionsVisible(s, !gridSettingsGetSubdivisionsVisible(s));
        },
        [](GridSettings* s) {
            gridSettingsSetPageBoundariesVisible(s, !gridSettingsGetPageBoundariesVisible(s));
        },
        [](GridSettings* s) { gridSettingsSetSubdivisionsCount(s, 15); },
        [](GridSettings* s) { gridSettingsSetSpacing(s, gridSettingsGetSpacing(s) + 0.5); },
        [](GridSettings* s) { gridSettingsSetSpacingUnit(s, LENGTH_UNIT_MIL); },
        [](GridSettings* s) { gridSettingsSetLinesWidth(s, 2.75); },
        [](GridSettings* s) { gridSettingsSetLinesWidthUnit(s, LENGTH_UNIT_MM); },
    };
    // A std::function has no readable name, so a failure reports its position from 0: "change 5"
    // is the spacing.
    int index = 0;
    for (const auto& change : changes) {
        GridSettings* copy = gridSettingsCopy(original);
        // Without this check, a copy that differed from the start would let the two expectations
        // after the change pass for nothing.
        EXPECT_TRUE(gridSettingsEqual(copy, original));
        change(copy);
        EXPECT_FALSE(gridSettingsEqual(copy, original)) << "change " << index;
        // Asked in both directions, so that a comparison that looks at only one side is caught.
        EXPECT_FALSE(gridSettingsEqual(original, copy)) << "change " << index;
        ovDelete(copy);
        index++;
    }
    // Doubles compare as numbers: -0.0 and 0.0 are the same spacing.
    GridSettings* a = gridSettingsCopy(original);
    GridSettings* b = gridSettingsCopy(original);
    gridSettingsSetSpacing(a, 0.0);
    // The two zeros differ in their sign bit, so comparing the records byte by byte would fail
    // here.
    gridSettingsSetSpacing(b, -0.0);
    EXPECT_TRUE(gridSettingsEqual(a, b));
    ovDelete(a);
    ovDelete(b);
    ovDelete(original);
}

TEST(GridSettings, ChangeResultsAndIndependentFlags) {
    GridSettings* s = gridSettingsCreate(RASTER_ASPECT_SQUARE, GRID_TYPE_DIAMONDS);
    // The aspect and type setters return whether the value changed: false for the value already
    // held, true for a new one.
    EXPECT_FALSE(gridSettingsSetRasterAspect(s, RASTER_ASPECT_SQUARE));
    EXPECT_TRUE(gridSettingsSetRasterAspect(s, RASTER_ASPECT_PORTRAIT));
    EXPECT_EQ(gridSettingsGetRasterAspect(s), RASTER_ASPECT_PORTRAIT);
    EXPECT_FALSE(gridSettingsSetGridType(s, GRID_TYPE_DIAMONDS));
    EXPECT_TRUE(gridSettingsSetGridType(s, GRID_TYPE_TRIANGLES));
    EXPECT_EQ(gridSettingsGetGridType(s), GRID_TYPE_TRIANGLES);

    // Turns the page boundaries on and off under each state of the subdivisions, which covers all
    // four combinations; the subdivisions must read the same after each step.
    for (bool subdivisions : {false, true}) {
        gridSettingsSetSubdivisionsVisible(s, subdivisions);
        gridSettingsSetPageBoundariesVisible(s, true);
        EXPECT_EQ(gridSettingsGetSubdivisionsVisible(s), subdivisions);
        EXPECT_TRUE(gridSettingsGetPageBoundariesVisible(s));
        gridSettingsSetPageBoundariesVisible(s, false);
        EXPECT_EQ(gridSettingsGetSubdivisionsVisible(s), subdivisions);
        EXPECT_FALSE(gridSettingsGetPageBoundariesVisible(s));
        // The mask leaves out the two low bits, so no other bit may be set. On the second pass the
        // subdivisions are on, which also holds their flag to those two bits.
        EXPECT_EQ(s->flags & ~3u, 0u);
    }
    ovDelete(s);
}

TEST(ExportSettings, CreateTakesTheExportPreferences) {
    prefsSetExportUsePaddingSymmetry(false);
    prefsSetExportMargin(0.0);
    // Margin and paddings get three different numbers, 0, 4.5 and 0.5, so that a mix-up between
    // them shows.
    prefsSetExportPaddingX(4.5);
    prefsSetExportPaddingY(0.5);
    prefsSetExportFont(EXPORT_FONT_MONACO);
    prefsSetExportCompressHeight(false);
    prefsSetExportAddCommentSymbols(true);
    prefsSetExportCommentType(COMMENT_STYLE_APOSTROPH);
    prefsSetExportBorderVisible(false);
    prefsSetExportGridVisible(false);
    prefsSetExportUseCMYK(false);
    prefsSetExportPagination(EXPORT_PAGINATION_MULTIPLE_PAGES);
    ExportSettings* s = exportSettingsCreate();
    EXPECT_FALSE(exportSettingsGetUsePaddingSymmetry(s));
    EXPECT_EQ(exportSettingsGetMargin(s), 0.0);
    EXPECT_EQ(exportSettingsGetPaddingX(s), 4.5);
    EXPECT_EQ(exportSettingsGetPaddingY(s), 0.5);
    EXPECT_EQ(exportSettingsGetFont(s), EXPORT_FONT_MONACO);
    EXPECT_FALSE(exportSettingsGetCompressHeight(s));
    EXPECT_TRUE(exportSettingsGetAddCommentSymbols(s));
    EXPECT_EQ(exportSettingsGetCommentType(s), COMMENT_STYLE_APOSTROPH);
    EXPECT_FALSE(exportSettingsGetBorderVisible(s));
    EXPECT_FALSE(exportSettingsGetGridVisible(s));
    EXPECT_FALSE(exportSettingsGetUseCMYK(s));
    EXPECT_EQ(exportSettingsGetPagination(s), EXPORT_PAGINATION_MULTIPLE_PAGES);
    ovDelete(s);

    // The opposite of every flag, so that no field is read from the wrong key by chance.
    prefsSetExportUsePaddingSymmetry(true);
    prefsSetExportCompressHeight(true);
    prefsSetExportAddCommentSymbols(false);
    prefsSetExportBorderVisible(true);
    prefsSetExportGridVisible(false);
    prefsSetExportUseCMYK(true);
    s = exportSettingsCreate();
    EXPECT_TRUE(exportSettingsGetUsePaddingSymmetry(s));
    EXPECT_TRUE(exportSettingsGetCompressHeight(s));
    EXPECT_FALSE(exportSettingsGetAddCommentSymbols(s));
    EXPECT_TRUE(exportSettingsGetBorderVisible(s));
    EXPECT_FALSE(exportSettingsGetGridVisible(s));
    EXPECT_TRUE(exportSettingsGetUseCMYK(s));
    ovDelete(s);
}

TEST(ExportSettings, CopiesDifferByAnyOneField) {
    ExportSettings* original = exportSettingsCreate();
    // Each entry works from the copy's current value, so the table needs no particular
    // preferences.
    std::function<void(ExportSettings*)> changes[] = {
        [](ExportSettings* s) {
            exportSettingsSetBorderVisible(s, !exportSettingsGetBorderVisible(s));
        },
        [](ExportSettings* s) {
            exportSettingsSetGridVisible(s, !exportSettingsGetGridVisible(s));
        },
        [](ExportSettings* s) {
            exportSettingsSetUsePaddingSymmetry(s, !exportSettingsGetUsePaddingSymmetry(s));
        },
        [](ExportSettings* s) { exportSettingsSetMargin(s, exportSettingsGetMargin(s) + 1); },
        [](ExportSettings* s) { exportSettingsSetPaddingX(s, exportSettingsGetPaddingX(s) + 1); },
        [](ExportSettings* s) { exportSettingsSetPaddingY(s, exportSettingsGetPaddingY(s) + 1); },
        [](ExportSettings* s) { exportSettingsSetFont(s, exportSettingsGetFont(s) + 1); },
        [](ExportSettings* s) { exportSettingsSetUseCMYK(s, !exportSettingsGetUseCMYK(s)); },
        [](ExportSettings* s) {
            exportSettingsSetCompressHeight(s, !exportSettingsGetCompressHeight(s));
        },
        [](ExportSettings* s) {
            exportSettingsSetAddCommentSymbols(s, !exportSettingsGetAddCommentSymbols(s));
        },
        [](ExportSettings* s) {
            // As with the font above, the sum need not name a known style; it only has to be
            // stored as a different number.
            exportSettingsSetCommentType(s, exportSettingsGetCommentType(s) + 1);
        },
        [](ExportSettings* s) {
            // Swaps 0 and 1, and no integer equals 1 minus itself, so the value changes whatever
            // it was.
            exportSettingsSetPagination(s, 1 - exportSettingsGetPagination(s));
        },
    };
    // Counts from 0 as in the grid test: "change 11" is the pagination.
    int index = 0;
    for (const auto& change : changes) {
        ExportSettings* copy = exportSettingsCopy(original);
        EXPECT_TRUE(exportSettingsEqual(copy, original));
        change(copy);
        EXPECT_FALSE(exportSettingsEqual(copy, original)) << "change " << index;
        ovDelete(copy);
        index++;
    }
    ovDelete(original);
}

TEST(PainterSettings, DocumentSettingsGiveCellSizeRowPeriodAndFont) {
    Painter* p = vexotest::newRecordingPainter(PAINTER_KIND_SVG);
    // Made without gridSettingsCreate, so the preferences left by earlier tests cannot reach the
    // geometry.
    auto* grid = ovNewStructOf<GridSettings>(&gridSettingsType);
    grid->rasterAspect = RASTER_ASPECT_LANDSCAPE;
    grid->spacing = 12;
    auto* exportSettings = ovNewStructOf<ExportSettings>(&exportSettingsType);
    exportSettings->font = EXPORT_FONT_MONACO;
    painterApplyDocumentSettings(p, grid, exportSettings);
    EXPECT_EQ(painterGetRowPeriod(p), 3);
    EXPECT_EQ(painterGetCellSize(p).width, 12);
    // For spacing 12 the landscape cell is about 6.9282 high. The root is irrational, so the
    // result is compared within a tolerance in case it was rounded along another path.
    EXPECT_NEAR(painterGetCellSize(p).height, 12 / std::sqrt(3.0), 1e-12);
    // The unit is a ninth of the cell width: 12 / 9, about 1.3333.
    EXPECT_EQ(painterGetUnit(p), 12.0 / 9);
    EXPECT_EQ(painterGetFont(p), EXPORT_FONT_MONACO);
    ovDelete(grid);
    ovDelete(exportSettings);
    painterDestroy(p);
}

} // namespace
