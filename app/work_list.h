// The list of open works, kept by the application shell.
#pragma once

struct VexoWork;
struct WorkList;

// The work before the given one, the last when it is the first; null when the work is not
// in the list or is the only one.
VexoWork* workListPreviousWork(WorkList* list, VexoWork* work);
