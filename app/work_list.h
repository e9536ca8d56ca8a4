// The list of open works: every open document of the application, in the order they were
// made. It names untitled documents with numbers that are never reused in a run, finds a
// document by its file, saves all, names the unsaved ones for the quit question, and closes
// documents with their views; when its last work goes, the program ends.
#pragma once
#include <cstdint>

#include "foundation/list.h"

struct App;
struct OvString;
struct VexoWork;

// A plain allocation (workListCreate / workListDestroy); the works come first so that the
// record's first word is their count.
struct WorkList {
    OvList works;               // VexoWork*, in creation order; owned
    int64_t nextUntitledNumber; // the next untitled document's number; only grows
};

WorkList* workListCreate();
void workListDestroy(WorkList* list); // destroys every work in list order, then the list

// A new work named by text 26 with the next number, appended; no view is made.
VexoWork* workListAddUntitled(WorkList* list);
// One more view and window on the work of the App's active view; nothing without one.
void workListOpenView(App* app);
// Destroys a work that has no view left (taking it out of the list); an emptied list stops
// the program after the current loop pass. A work that still has views stays.
void workListRemove(WorkList* list, VexoWork* work);
// The work before the given one, the last for the first; null when it is not listed or is
// the only one.
VexoWork* workListPreviousWork(WorkList* list, VexoWork* work);
// Closes every view of the work and removes it (null: every work, first to last); asks
// nothing. An emptied list stops the program.
void workListClose(WorkList* list, App* app, VexoWork* work);
void workListSaveAll(WorkList* list);
// Each unsaved work's name after a line break, in list order: a new string (ovDelete), empty
// when every work is saved.
OvString* workListUnsavedNames(WorkList* list);
// The first work whose document is the file at the path: the same file (device and inode)
// when both exist, else the same absolute path, byte for byte. Null when none.
VexoWork* workListFindByPath(WorkList* list, const char* path);
// Every work renders its symbol images again (after a look, size or engine change).
void workListRebuildSymbolImages(WorkList* list);
