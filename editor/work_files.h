// Opening documents into works, saving them under a new path, and the window setup of a
// document: every view's centre, zoom, window rectangle and tools, kept in the preferences
// under the document's name and restored when it is opened again.
#pragma once

struct OvFilePanelResult;
struct VexoWork;

// Both go through the shell's hooks (editor/shell_hooks.h) until opening and saving as are
// built here.
void workWriteWindowSetup(VexoWork* work); // called by every save
// The save panel's callback: data is the work; true when it was saved at the chosen path.
bool workSaveAsCallback(bool confirmed, const OvFilePanelResult* result, void* data);
