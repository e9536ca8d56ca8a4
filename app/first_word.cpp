// The one accessor of a record's first field, so that code holding a record of another
// module (the undo actions holding a work) reaches its first member without its layout.
#include "editor/undo_work.h"

void* getFirstWord(const void* record) {
    return *static_cast<void* const*>(record);
}
