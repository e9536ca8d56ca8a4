// The observed busy/ready state of the application, of a work and of a document view.
// One record type serves all three levels; the first level that does not pass the decision
// on decides what the palette shows for a view and whether its canvas takes editing input.
#pragma once
#include <cstdint>

struct OvString;

// State codes outside the palette modes (2 to 8 are a view's own PaletteMode).
enum WorkStatusState : int32_t {
    WORK_STATUS_NO_VIEW = 0,   // application: no active document view
    WORK_STATUS_BUSY = 1,      // any level; the only state with a text
    WORK_STATUS_COLLAPSED = 3, // view: the collapsed strip (the mode a view starts with)
    WORK_STATUS_TOOLS = 4,     // view: the tools arrangement
    WORK_STATUS_READY = 9,     // application: the work decides
    WORK_STATUS_IDLE = 10,     // work: the view's own mode decides
};

// A plain allocation owned by the record that holds it.
struct WorkStatus {
    int32_t state;  // WorkStatusState or, for a view, its PaletteMode
    OvString* text; // owned; only while busy, else null
};

// The notifier topic of every WorkStatus, registered with the current notifier on first
// use; its one message is sent with the record as sender.
enum WorkStatusMessage : uint64_t {
    WORK_STATUS_MESSAGE_CHANGED = 0, // state or text changed
    WORK_STATUS_MESSAGE_COUNT = 1,
};
uint64_t workStatusTopic();

// Lifecycle: a new record has state 0 and no text.
WorkStatus* workStatusCreate();
void workStatusDestroy(WorkStatus* status);

// Publishes only when the state changed.
void workStatusSet(WorkStatus* status, int32_t state);
// Sets the busy state with a copy of the UTF-8 text (no text for null); always publishes.
void workStatusSetBusyText(WorkStatus* status, const char* text);

int32_t workStatusGetState(const WorkStatus* status);
OvString* workStatusGetText(const WorkStatus* status); // owned by the record; null when none
// True in the states where the canvas takes editing input (collapsed and tools).
bool isKind3or4(const WorkStatus* status);

// The record in force: the application's unless it is ready, then the work's unless it is
// idle, then the view's own mode. A missing work or view ends the chain at the level
// before it (without a view, the application's status decides).
WorkStatus* workStatusInForce(WorkStatus* app, WorkStatus* work, WorkStatus* view);
