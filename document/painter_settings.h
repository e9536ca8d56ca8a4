// A document's settings applied to a painter: the cell geometry of its grid and the font of
// its export.
#pragma once

struct ExportSettings;
struct GridSettings;
struct Painter;

// Cell size and row period from the raster aspect and spacing, the font from the export.
void painterApplyDocumentSettings(Painter* painter, const GridSettings* grid,
                                  const ExportSettings* exportSettings);
