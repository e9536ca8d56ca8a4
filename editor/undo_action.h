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
struct Layer;
struct LayerEdit;
struct Symbol;
struct VexoWork;

enum UndoDirection : int32_t {
    UNDO_DIRECTION_DO = 0,   // the first run, when the action is recorded
    UNDO_DIRECTION_UNDO = 1, // taking the action back
    UNDO_DIRECTION_REDO = 2, // doing it again after an undo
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
    UndoAction head;
    Document* document; // not owned
    GridSettings* held; // owned; the settings that are not in the document
};

// Swaps the document's export settings with the held ones in every direction.
struct ExportSettingsAction {
    UndoAction head;
    Document* document;   // not owned
    ExportSettings* held; // owned; the settings that are not in the document
};

// Commits the work's pending edit of a layer; undo and redo commit it again with the
// additions and removals of the first run swapped. No name.
struct LayerEditAction {
    UndoAction head;
    VexoWork* work;  // not owned; the sender of the content message
    LayerEdit* edit; // retained
    Layer* first;    // retained; null until the first run: the removals of the next run
    Layer* second;   // retained; null until the first run: the additions of the next run
};

// Swaps a symbol slot of the work's document with the held symbol in every direction.
struct ReplaceSymbolAction {
    UndoAction head;
    VexoWork* work; // not owned
    uint8_t slot;   // 0-49
    Symbol* held;   // owned; the symbol that is not in the document
};

extern OvTypeInfo undoGroupType;
extern OvTypeInfo gridSettingsActionType;
extern OvTypeInfo exportSettingsActionType;
extern OvTypeInfo layerEditActionType;
extern OvTypeInfo replaceSymbolActionType;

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

// The layer edit action retains the edit. The work records every overwritten base cell in
// the removals first (layerEditRecordOverwritten): undo is exact only with them.
LayerEditAction* layerEditActionCreate(VexoWork* work, LayerEdit* edit);
void layerEditActionPerform(UndoAction* action, int32_t direction);
void layerEditActionDestroy(void* action);

// The symbol becomes the action's (ovDelete the action).
ReplaceSymbolAction* replaceSymbolActionCreate(VexoWork* work, uint8_t slot, Symbol* symbol);
void replaceSymbolActionPerform(UndoAction* action, int32_t direction);
void replaceSymbolActionDestroy(void* action);
