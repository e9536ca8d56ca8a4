/*
 * Reduces the stored settings to what one format can use, in a single pass where later options
 * build on earlier ones, so the order of the assignments matters.
 */
#include "app/panels/export_panel_options.h"

#include "document/export_settings.h"

void exportPanelGetOptions(ExportOptions* out, uint32_t format, const ExportSettings* settings) {
    const uint32_t f = format;
    const bool print = f == EXPORT_FORMAT_PRINT;
    const bool text = f == EXPORT_FORMAT_TXT;
    ExportOptions o{};
    o.borderEnabled = !print;
    o.border = exportSettingsGetBorderVisible(settings) && !print;
    o.gridEnabled = !text;
    o.grid = exportSettingsGetGridVisible(settings) && !text;
    // Tests the resulting grid, not gridEnabled, so hiding the grid also switches symmetry off.
    o.symmetricEnabled = !print && o.grid;
    o.symmetric = o.symmetricEnabled && exportSettingsGetUsePaddingSymmetry(settings);
    o.marginEnabled = !print;
    o.margin = print ? 0 : exportSettingsGetMargin(settings);
    // Print never has a border and text never has a grid, so printing with the grid hidden turns a
    // stored padding of 2 into 0.
    o.paddingEnabled = o.border || o.grid;
    o.paddingX = o.paddingEnabled ? exportSettingsGetPaddingX(settings) : 0;
    o.paddingY = o.paddingEnabled ? exportSettingsGetPaddingY(settings) : 0;
    o.colorModeEnabled = !text && f != EXPORT_FORMAT_SVG;
    o.cmyk = o.colorModeEnabled && exportSettingsGetUseCMYK(settings);
    o.paginationEnabled = print;
    o.pagination = print ? exportSettingsGetPagination(settings) : 0;
    // The font alone is passed on ungated, whatever the format.
    o.font = exportSettingsGetFont(settings);
    o.textOptionsEnabled = text;
    o.compressHeight = exportSettingsGetCompressHeight(settings) && text;
    o.addComments = exportSettingsGetAddCommentSymbols(settings) && text;
    o.commentType = o.addComments ? exportSettingsGetCommentType(settings) : 0;
    *out = o;
}
