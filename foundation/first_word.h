// The one accessor of a record's first field, so that code holding a record of another
// module (the undo actions holding a work) reaches its first member without its layout.
#pragma once

// The pointer stored in the first field of the record.
void* getFirstWord(const void* record);
