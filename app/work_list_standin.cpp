// TEMPORARY until the list of open works exists: no other work is ever found. Remove this
// file when the work list defines workListPreviousWork.
#include "app/work_list.h"

VexoWork* workListPreviousWork(WorkList*, VexoWork*) {
    return nullptr;
}
