// One open document with everything the editor keeps for it: the document, its busy/idle
// status, the pending edit of its layer and the floating selection, the views that show it,
// the images of its symbol slots and its undo list. Every change of the document goes
// through here: tools fill the pending edit and the work commits it as one undo step;
// panels hand complete undo actions to the work.
#pragma once
#include <cstdint>

#include "document/cell.h"
#include "document/cell_rect.h"
#include "editor/undo_work.h"
#include "foundation/list.h"

struct App;
struct Document;
struct DocumentView;
struct ExportSettings;
struct GridSettings;
struct LayerEdit;
struct OvImageSet;
struct OvString;
struct UndoAction;
struct WorkList;
struct WorkStatus;

enum VexoWorkFlags : uint32_t {
    WORK_FLAG_LIFTED = 1u << 0, // the selection is lifted (being moved or copied)
};

// The four images kept per symbol slot.
enum WorkSymbolImage : int32_t {
    WORK_SYMBOL_IMAGE_BUTTON = 0,          // at the palette's tool size
    WORK_SYMBOL_IMAGE_BUTTON_SELECTED = 1, // the same, selected
    WORK_SYMBOL_IMAGE_MEDIUM = 2,          // at size 1
    WORK_SYMBOL_IMAGE_MEDIUM_SELECTED = 3, // the same, selected
    WORK_SYMBOL_IMAGE_COUNT = 4,
};

// A plain allocation (workCreate / workDestroy). The document comes first: the undo
// actions reach it through getFirstWord.
struct VexoWork {
    Document* document;  // owned
    WorkStatus* status;  // owned; WORK_STATUS_IDLE, or WORK_STATUS_BUSY with a text
    LayerEdit* edit;     // retained; base: the document's layer (the pending change)
    LayerEdit* floating; // retained; base: the selection, on a layer of its own
    OvList views;        // DocumentView*, in creation order; the views are the work's
    double floatX;       // offset of the lifted selection from where it was lifted, cells
    double floatY;
    uint32_t flags;                                                            // VexoWorkFlags
    OvImageSet* symbolImages[CELL_SYMBOL_SLOT_COUNT][WORK_SYMBOL_IMAGE_COUNT]; // retained or null
    double pasteX; // paste anchor: where pasted content is centred, cells
    double pasteY;
    OvList undoList;           // UndoAction*, oldest first; owned
    OvListIterator undoCursor; // first action not done; the sentinel when all are done
    // The document state written at the last save, as the last action done then: the
    // sentinel for "nothing done"; detached (list null) once that action was dropped, so
    // that no state of the list reads as saved.
    OvListIterator saved;
};

// Life and views. The name is copied into the document.
VexoWork* workCreate(const OvString* name);
void workDestroy(VexoWork* work); // the views must have been closed before
// A new view appended to the work's views.
DocumentView* workAddView(VexoWork* work, App* application);
// Closes the view, or with null every view in list order. workList may be null.
void workCloseView(VexoWork* work, DocumentView* view, WorkList* workList, App* application);
void workRemoveView(VexoWork* work, DocumentView* view, App* application);
void workShowViews(VexoWork* work, App* application);
bool workHasOneView(const VexoWork* work);
void workSetViewsModified(VexoWork* work, bool modified);
void workCollapseViewPalettes(VexoWork* work);

// Status: WORK_STATUS_IDLE or WORK_STATUS_BUSY; the busy text is copied.
void workSetStatus(VexoWork* work, int32_t state);
void workSetBusyText(VexoWork* work, const char* text);
void workSetBusyString(VexoWork* work, const OvString* text);
// The application's status unless it is ready, else the work's.
WorkStatus* workGetEffectiveStatus(const VexoWork* work);

// Symbol images; the getters return the work's image (not retained), null when none.
void workRenderSymbolIcons(VexoWork* work);
// (workRenderSymbolImages is declared in editor/undo_work.h.)
OvImageSet* workGetSymbolImage(const VexoWork* work, int32_t slot);
OvImageSet* workGetSymbolImageSelected(const VexoWork* work, int32_t slot);
OvImageSet* workGetSymbolImageMedium(const VexoWork* work, int32_t slot);
OvImageSet* workGetSymbolImageMediumSelected(const VexoWork* work, int32_t slot);

// Undo list. Perform runs the action and takes it over (the redo entries are dropped).
void workPerformAction(VexoWork* work, UndoAction* action);
void workUndo(VexoWork* work);
void workRedo(VexoWork* work);
bool workCanUndo(const VexoWork* work);
bool workCanRedo(const VexoWork* work);
bool workIsSaved(const VexoWork* work); // the document is in the state last written
// The pending edits of document and selection become one undo step (nothing when none).
// When memory runs out, the document and the edits stay as they were and std::bad_alloc
// goes on to the caller.
void workCommitEdit(VexoWork* work);
void workCommitAndRefresh(VexoWork* work); // commit, then end every view's drag

// Settings and geometry. The settings records become the document's.
void workSetGridSettings(VexoWork* work, GridSettings* settings);
void workSetExportSettings(VexoWork* work, ExportSettings* settings);
int32_t workGetExportPagination(const VexoWork* work); // 0 fit on one page, 1 several pages
void workGetEditBounds(CellRect* out, const VexoWork* work);
// The printable page size snapped to whole grid periods, in points.
void workGetPageSize(const VexoWork* work, double* width, double* height);

// Saving. AskToSave: true when closing may go on. Save: true when the document is written
// (or was saved already); on failure the file on disk is left as it was.
bool workAskToSave(VexoWork* work);
bool workSave(VexoWork* work);
