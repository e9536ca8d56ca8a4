// What the editor needs of the application shell above it, reached through one table of
// hooks that the application installs at start-up: the active view and the document
// windows, the list of open works, the palette's tips, the printable page, the symbol button
// pictures, the list of works that opening files adds to, and the document windows'
// geometry. Until a
// table is installed, and for every slot a table leaves empty, the editor's defaults answer
// as a program without a shell would: no view is active, no window opens, no other work
// exists, nothing is shown, nothing is printable, the application is always ready. Tests install
// their own table.
#pragma once
#include <cstdint>

#include "foundation/rect.h"

struct App;
struct DocumentView;
struct DocumentViewWindow;
struct OvFilePanelResult;
struct OvFloatImage;
struct OvImageSet;
struct VexoWork;
struct WorkList;
struct WorkStatus;

// The hooks, in slot order. A null slot takes the default.
struct ShellHooks {
    // The application's active view (null when none is), and making another one active.
    DocumentView* (*getActiveView)(App* app);
    void (*setActiveView)(App* app, DocumentView* view);
    // A window for a new view at the next cascade position, null when none can be opened;
    // the application keeps it until closeDocumentWindow.
    DocumentViewWindow* (*openDocumentWindow)(App* app, DocumentView* view, const char* name);
    void (*closeDocumentWindow)(App* app, DocumentViewWindow* window);
    // The window's modified mark, and bringing it to the front.
    void (*setDocumentWindowModified)(DocumentViewWindow* window, bool modified);
    void (*showDocumentWindow)(DocumentViewWindow* window);
    // The work before the given one in the list of open works, the last when it is the
    // first; null when it is not listed or is the only one.
    VexoWork* (*previousWork)(WorkList* list, VexoWork* work);
    // The palette's tip line: a title with an optional value (null), shown until hidden, or
    // hidden by itself a moment later.
    void (*showTip)(const char* title, const char* value);
    void (*showTipTimed)(const char* title, const char* value);
    // The imageable page size in points of the shared print settings; (0, 0) without them.
    void (*getImageableSize)(double* width, double* height);
    // A symbol image over a palette button frame of the interface size (0-2), plain or
    // selected: a new set (ovRelease), null for a null image.
    OvImageSet* (*composeSymbolButton)(OvFloatImage* image, uint32_t sizeIndex);
    OvImageSet* (*composeSymbolButtonSelected)(OvFloatImage* image, uint32_t sizeIndex);
    // The application record (null before it exists).
    App* (*getApp)();
    // The list of open works: a new untitled work appended to it (null without a list), the
    // open work whose document is the file at the path (null when none), and closing a work
    // with its views when the user agrees to lose its changes.
    VexoWork* (*addUntitledWork)();
    VexoWork* (*findWorkByPath)(const char* path);
    void (*closeWork)(VexoWork* work);
    // The document window's rectangle on the screens, the size of its canvas in points and
    // the backing scale of its screen.
    OvRect (*getDocumentWindowRect)(DocumentViewWindow* window);
    void (*setDocumentWindowRect)(DocumentViewWindow* window, OvRect rect);
    OvSize (*getDocumentWindowCanvasSize)(DocumentViewWindow* window);
    double (*getDocumentWindowResolutionFactor)(DocumentViewWindow* window);
    // The palette leaves the settings panel it shows for the tools of its view.
    void (*leavePalettePanel)();
    // The application-level status (busy, ready or no active view); the default is a
    // status that stays ready, as for a program without a shell.
    WorkStatus* (*getApplicationStatus)();
};

// Installs the application's table (null: the defaults again). The table must outlive its
// use; the application installs a static one before any work exists.
void editorInstallShellHooks(const ShellHooks* hooks);

// The editor's calls through the table, one for each slot.
DocumentView* shellGetActiveView(App* app);
void shellSetActiveView(App* app, DocumentView* view);
DocumentViewWindow* shellOpenDocumentWindow(App* app, DocumentView* view, const char* name);
void shellCloseDocumentWindow(App* app, DocumentViewWindow* window);
void shellSetDocumentWindowModified(DocumentViewWindow* window, bool modified);
void shellShowDocumentWindow(DocumentViewWindow* window);
VexoWork* shellPreviousWork(WorkList* list, VexoWork* work);
void shellShowTip(const char* title, const char* value);
void shellShowTipTimed(const char* title, const char* value);
void shellGetImageableSize(double* width, double* height);
OvImageSet* shellComposeSymbolButton(OvFloatImage* image, uint32_t sizeIndex);
OvImageSet* shellComposeSymbolButtonSelected(OvFloatImage* image, uint32_t sizeIndex);
App* shellGetApp();
VexoWork* shellAddUntitledWork();
VexoWork* shellFindWorkByPath(const char* path);
void shellCloseWork(VexoWork* work);
OvRect shellGetDocumentWindowRect(DocumentViewWindow* window);
void shellSetDocumentWindowRect(DocumentViewWindow* window, OvRect rect);
OvSize shellGetDocumentWindowCanvasSize(DocumentViewWindow* window);
double shellGetDocumentWindowResolutionFactor(DocumentViewWindow* window);
void shellLeavePalettePanel();
WorkStatus* shellGetApplicationStatus(); // never null
