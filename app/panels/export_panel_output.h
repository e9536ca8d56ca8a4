// The work behind the export and print panel: the rectangles of the exported page, the
// export into a file of the chosen format, the start of printing, and the two previews (the
// graphic one drawn by a screen painter, the text one as the text export's own bytes). The
// same rectangles serve all of them, so the previews show what will be written.
#pragma once
#include <cstdint>

#include "document/cell_rect.h"
#include "foundation/rect.h"

struct Document;
struct DocumentView;
struct OvBuffer;
struct OvFilePanelResult;
struct Painter;
struct VexoWork;

// The painter kind and file name extension of an export format (exportFormat values; print
// and unknown values give PDF, though print writes no file).
int32_t exportOutputKind(uint32_t format);
const char* exportOutputExtension(uint32_t format);

// The page rectangle G (the exported area), the padded rectangle P (border, grid clip) and
// the cell rectangle K (first to last cell) for the drawing's extent, in layer units, with
// the options of the exportFormat preference over the document's export settings.
void exportPanelComputeRect(const Document* document, OvRect* page, OvRect* padded, OvRect* cell,
                            CellRect extent);

// The export of the view's work into a file (exportFormat preference): the busy text
// "Exporting Document ...", the save panel with the document's name and the format's
// extension, the file written, the work idle again. A failed write shows the failed-save
// alert with the system's reason and leaves an existing file as it was.
void exportPanelExport(DocumentView* view);
// The save panel's callback (data: the DocumentView): true when the file was written.
bool exportPanelWriteFile(bool accepted, const OvFilePanelResult* result, void* data);
// The drawing of the export into `path`, replacing it only once complete. False when it
// could not be written; reason (200 bytes, may be null) then says why.
bool exportWriteWork(VexoWork* work, const char* path, char* reason);

// Printing the view's work: pending edits committed, the busy text "Print Document ...",
// the print operation; a printer that cannot start is reported as a failed export is.
void exportPanelPrint(DocumentView* view);

// The graphic preview into a space of width x height points through a screen painter: the
// page on the panel's background, fitted with 10 points of room and centred. `flush` (may
// be null) runs with `flushData` after the page, before the drawing ends (the OpenGL space
// swaps its buffer there).
void exportPanelDrawPreview(DocumentView* view, Painter* painter, double width, double height,
                            void (*flush)(void* flushData), void* flushData);
// The text preview through the panel's text painter: a new buffer (ovRelease) holding what
// the text export would write; null without a view.
OvBuffer* exportPanelTextPreview(DocumentView* view, Painter* textPainter);
