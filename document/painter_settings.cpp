/*
 * Copies cell geometry, worked out from the grid's raster aspect and spacing, and the export's
 * font into the painter's fields; both settings objects are only read.
 */
#include "document/painter_settings.h"

#include "document/export_settings.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "drawing/painter.h"

void painterApplyDocumentSettings(Painter* painter, const GridSettings* grid,
                                  const ExportSettings* exportSettings) {
    int32_t aspect = gridSettingsGetRasterAspect(grid);
    painter->rowPeriod = rasterAspectRowPeriod(aspect);
    // The size needs aspect and spacing together, whereas the row period above follows from the
    // aspect alone.
    OvSize cell = rasterAspectCellSize(aspect, gridSettingsGetSpacing(grid));
    painter->cellWidth = cell.width;
    painter->cellHeight = cell.height;
    painter->font = exportSettingsGetFont(exportSettings);
}
