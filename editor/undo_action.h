// Undo actions: every change of a document is one action that its work runs forwards
// once when it records it, then backwards and forwards again as the user moves through
// the undo list. An action is a pooled record, uncounted (ended with ovDelete), that starts
// with a common head; a group runs several actions as one step.
#pragma once
#include <cstdint>

#include "foundation/list.h"

struct Document;
struct ExportSettings;
struct GridSettings;

enum UndoDirection : int32_t {
    UNDO_DIRECTION_DO = 0,   // the first run, when the action is recorded
    UNDO_DIRECTION_UNDO = 1, //
    UNDO_DIRECTION_REDO = 2, //
};

struct UndoAction;
typedef void (*UndoPerform)(UndoAction* action, int32_t direction);

// The head of every kind.
struct UndoAction {
    UndoPerform perform; // runs the action in an UndoDirection
    int32_t nameTextId;  // interface text shown with "Undo" or "Redo"; 0 shows nothing
    OvList subActions;   // UndoAction*, owned; only a group has any
};

// Swaps the document's grid settings with the held ones in every direction.
struct GridSettingsAction {
    UndoAction head;    //
    Document* document; // not owned
    GridSettings* held; // owned; the settings that are not in the document
};

// Swaps the document's export settings with the held ones in every direction.
struct ExportSettingsAction {
    UndoAction head;      //
    Document* document;   // not owned
    ExportSettings* held; // owned; the settings that are not in the document
};

extern OvTypeInfo undoGroupType;
extern OvTypeInfo gridSettingsActionType;
extern OvTypeInfo exportSettingsActionType;

// The head. Clear deletes every sub-action and leaves the list empty; every kind's
// destructor ends with it. Append hands the sub-action over to the action.
void undoActionInit(UndoAction* action, UndoPerform perform, int32_t nameTextId);
void undoActionClear(UndoAction* action);
void undoActionAppend(UndoAction* action, UndoAction* subAction);

// A group: undo runs the sub-actions from the last to the first, do and redo from the
// first to the last, each in the direction the group received.
UndoAction* undoGroupCreate(); // new, empty, without a name (ovDelete)
void undoGroupPerform(UndoAction* action, int32_t direction);
void undoGroupDestroy(void* action);

// Settings actions: the settings become the action's (ovDelete the action).
GridSettingsAction* gridSettingsActionCreate(Document* document, GridSettings* settings);
void gridSettingsActionPerform(UndoAction* action, int32_t direction);
void gridSettingsActionDestroy(void* action);
ExportSettingsAction* exportSettingsActionCreate(Document* document, ExportSettings* settings);
void exportSettingsActionPerform(UndoAction* action, int32_t direction);
void exportSettingsActionDestroy(void* action);
