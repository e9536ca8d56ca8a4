// Printing a work: its drawing laid on pages by the export settings' pagination, each page
// drawn through a PDF painter on the printer's own painter, inside the platform's print
// operation (toolkit/print.h). Also the imageable page size that the editor snaps its page
// grid to.
#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/rect.h"

struct VexoWork;

// The imageable page of the shared print settings, in points: the paper less the printer's
// smallest margins; (0, 0) before the application object exists.
void printGetImageableSize(double* width, double* height);

// What a print of the work covers, in document units: for fit on one page the drawing with
// its paddings (counted in cells here), for multiple pages the whole pages of the snapped
// page size that hold its first and last cell. A snapped page without width or height
// prints on one page: the result is then the fit rectangle, and *pagination (may be null)
// says which was used.
OvRect printContentRect(const VexoWork* work, int32_t* pagination);

// Runs the print operation for the work: the print panel, then the pages. The snapped page
// sits centred in the imageable area, and those margins stay in the shared settings.
// Gives an OvPrintOutcome; reason (may be null) gets the system's words when the printer
// could not start.
int32_t printViewPrintWork(VexoWork* work, char* reason, size_t reasonSize);
