// Printing through the platform: one set of print settings shared by the whole run (paper,
// orientation, margins, the printer last chosen), the page layout panel that edits it, and
// the print operation, which shows the print panel and lays a view on pages, fitted onto one
// or cut into page-sized tiles, handing each page's drawing target to the caller.
// Implemented in toolkit/qt/; without an application object there are no print settings.
#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/rect.h"

// The paper of the shared print settings and its imageable part (the paper less the
// printer's smallest margins), in points, y up from the paper's bottom left corner. All zero
// before the application object exists.
void ovGetPrintPageGeometry(OvRect* imageable, OvSize* paper);
// The margins of the pages to print, in points; they stay for the next page layout and print.
void ovSetPrintMargins(double top, double right, double bottom, double left);
// The platform's page layout panel on the shared settings; true when the user accepted it.
bool ovRunPageLayoutPanel();

// How the print operation lays the view on pages.
enum OvPrintPagination : int32_t {
    OV_PRINT_FIT = 0,   // one page: scaled down to the printable area when larger, centred
    OV_PRINT_TILES = 1, // at its size, one page per printable-area tile, top row first
};

// What a print operation prints: a view of width x height points (y up from its bottom left
// corner), drawn by `draw` once per page onto `target`, an active QPainter* whose coordinates
// are the view's, already placed, scaled and clipped for that page.
struct OvPrintJob {
    double width;       // points
    double height;      //
    int32_t pagination; // OvPrintPagination; tiles of zero size fall back to fit
    void (*draw)(void* data, void* target);
    void* data;
};

enum OvPrintOutcome : int32_t {
    OV_PRINT_PRINTED = 0,   // every page of the chosen range and copies went out
    OV_PRINT_CANCELLED = 1, // the print panel was cancelled: nothing was printed
    OV_PRINT_FAILED = 2,    // the printer could not start; the reason says why
};

// Shows the print panel over the shared settings (its nested loop collects no garbage and
// runs no notifier) and prints the job with the page range and number of copies chosen.
// reason (reasonSize bytes, may be null) gets the system's words when printing failed.
int32_t ovRunPrintOperation(const OvPrintJob* job, char* reason, size_t reasonSize);
