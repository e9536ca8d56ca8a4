// What the undo actions need of their work: its topic and the symbol images it keeps (its
// document they reach through getFirstWord). The work's own header declares the same.
#pragma once
#include <cstdint>

struct VexoWork;

// Messages of workTopic, published with the work as the object and no data.
enum WorkMessage : uint64_t {
    WORK_MESSAGE_CONTENT = 0,       // the layer or its pending edits changed
    WORK_MESSAGE_POINTER_MARKS = 1, // a view's pointer box or drag points moved
    WORK_MESSAGE_UNDO_LIST = 2,     // an action was recorded, undone or redone
    WORK_MESSAGE_COUNT = 3,
};

// The topic, registered with the current notifier on first use.
uint64_t workTopic();
// Renders the four images of the slot again.
void workRenderSymbolImages(VexoWork* work, int32_t slot);
