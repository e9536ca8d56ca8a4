// Opening documents into works, saving them under a new path, and the window setup of a
// document: every view's centre, zoom, window rectangle and tools, kept in the preferences
// under the document's name and restored when it is opened again.
#pragma once
#include <cstdint>

struct OvFilePanelResult;
struct OvList;
struct OvString;
struct VexoWork;

// Stores the setup of every view of the work (called by every save).
void workWriteWindowSetup(VexoWork* work);

// Opens the file into a new work of the shell's list with the views of its window setup;
// a file that is open already only brings its windows to the front. True when the document
// is open afterwards. What the reader reported is shown in one alert; a file that cannot be
// read, or a fatal report, leaves no work behind.
bool workOpenFile(const char* path);
// The open panel with multiple selection; its callback opens every chosen file and answers
// true only when all of them opened. Nothing happens when the panel is cancelled.
bool workRunOpenPanel();
bool workOpenPanelCallback(bool confirmed, const OvFilePanelResult* result, void* data);

// The save panel with the document's name; its callback (data: the work) refuses a path
// that an open work has, else writes the document there, saved or not. Both answer whether
// the document was written.
bool workSaveAs(VexoWork* work);
bool workSaveAsCallback(bool confirmed, const OvFilePanelResult* result, void* data);

// The text of the reader's alert: one "Line %u: %s" line per message, at most the list
// limit of them, each argument cut to 200 characters and any bytes that are no UTF-8 shown
// as U+FFFD. A new string (ovDelete).
OvString* workNewReadMessagesText(const OvList* messages);
