// The controller of one canvas: the view of a work with its own tool status and palette
// mode, the centre and zoom it shows, the pointer and drag points of the gesture under way,
// the text cursor, and the window it owns. Views are created and destroyed by their work.
#pragma once
#include <cstdint>

#include "foundation/rect.h"

struct App;
struct DocumentViewWindow;
struct Element;
struct ToolStatus;
struct VexoWork;
struct WorkStatus;

enum DocumentViewFlags : uint32_t {
    DOCUMENT_VIEW_POINTER_INSIDE = 1u << 0,   // the pointer is over the canvas (or dragging)
    DOCUMENT_VIEW_SHOWS_SIZE = 1u << 1,       // the drag shows its size in the status line
    DOCUMENT_VIEW_BUTTON_DOWN = 1u << 2,      // button down; for the Text tool: text input
    DOCUMENT_VIEW_MOVING_SELECTION = 1u << 5, // moving the lifted selection
};

inline constexpr double DOCUMENT_VIEW_ZOOM_MIN = 1.0 / 16.0;
inline constexpr double DOCUMENT_VIEW_ZOOM_MAX = 8.0;

// A plain allocation owned by its work's view list. Positions are in cells.
struct DocumentView {
    VexoWork* work;             // not owned
    ToolStatus* toolStatus;     // owned
    WorkStatus* mode;           // owned; the view's own PaletteMode, 3 at creation
    OvPos center;               // the layer point at the middle of the canvas
    OvPos pointer;              // the mouse position
    OvPos delta;                // the last mouse movement
    OvPos cursor;               // the text cursor, whole cells
    OvRect pointerBox;          // half-side 1 / zoom around the drag end
    Element* hovered;           // retained; the element under the pointer
    Element* pressed;           // retained; the hovered element at the last press
    OvPos start;                // the press point
    OvPos previous;             // the drag end before the last step
    OvPos rawEnd;               // the pointer at the last step, before the shift constraint
    OvPos end;                  // the drag end, after the shift constraint
    double zoom;                // DOCUMENT_VIEW_ZOOM_MIN to DOCUMENT_VIEW_ZOOM_MAX
    uint32_t flags;             // DocumentViewFlags
    DocumentViewWindow* window; // owned; null while the view has no window
};

// Life. Create opens the view's window through the application (none without one);
// destroy closes it. Views are made and ended by their work (workAddView, workCloseView).
DocumentView* documentViewCreate(VexoWork* work, App* application);
void documentViewDestroy(DocumentView* view, App* application);

// Ends the gesture under way (button-down flag cleared, mouse pointer shown again): the
// work calls it on every view after undo, redo and other whole-work changes.
void documentViewCancelDrag(DocumentView* view);

// Window pass-throughs: the modified mark of the window, bringing it to the front, its
// rectangle on the screens (zero without a window) and the backing scale of its screen (1
// without a window).
void documentViewSetModified(DocumentView* view, bool modified);
void documentViewShowWindow(DocumentView* view);
OvRect documentViewGetWindowRect(const DocumentView* view);
void documentViewSetWindowRect(DocumentView* view, OvRect rect);
double documentViewGetResolutionFactor(const DocumentView* view);

// Tools and modes. The tool status is copied field by field; a selected tool is remembered
// as the "currentTool" preference for the next new view. The mode object is the status in
// force: the application's unless it is ready, then the work's unless it is idle, then the
// view's own mode, which setting the mode changes (announced only on a change).
void documentViewSetToolStatus(DocumentView* view, const ToolStatus* status);
void documentViewSelectTool(DocumentView* view, int32_t tool);
WorkStatus* documentViewGetModeObject(const DocumentView* view);
void documentViewSetMode(DocumentView* view, int32_t mode);
