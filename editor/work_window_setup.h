// The views of a work opened from its document's window setup (the other half,
// workWriteWindowSetup, is declared with the file commands in editor/work_files.h).
#pragma once

struct App;
struct VexoWork;

// One new view per stored view, with its centre, zoom, window rectangle and tools; one
// default view when the setup holds none.
void workAddSetupViews(VexoWork* work, App* application);
