// TEMPORARY until opening and saving as are built: no window setup is stored and no path
// is ever taken from a panel. Remove this file when they define these functions.
#include "editor/work_files.h"

void workWriteWindowSetup(VexoWork*) {}

bool workSaveAsCallback(bool, const OvFilePanelResult*, void*) {
    return false;
}
