// The grid and export settings actions: one swap serves all three directions, because
// the held record is always the one that is not in the document.
#include "document/document.h"
#include "document/export_settings.h"
#include "document/grid_settings.h"
#include "editor/undo_action.h"
#include "foundation/assert.h"
#include "prefs_texts/text_ids.h"

OvTypeInfo gridSettingsActionType = OV_TYPE_INFO(GridSettingsAction, gridSettingsActionDestroy, 0);
OvTypeInfo exportSettingsActionType =
    OV_TYPE_INFO(ExportSettingsAction, exportSettingsActionDestroy, 0);

GridSettingsAction* gridSettingsActionCreate(Document* document, GridSettings* settings) {
    OV_ASSERT(document && settings && "a document and its new settings");
    auto* action = ovNewStructOf<GridSettingsAction>(&gridSettingsActionType);
    undoActionInit(&action->head, gridSettingsActionPerform, TEXT_CANVAS);
    action->document = document;
    action->held = settings;
    return action;
}

/*
 * The document publishes the change and writes the grid preferences itself; the action
 * adds nothing of its own.
 */
void gridSettingsActionPerform(UndoAction* action, int32_t) {
    auto* self = reinterpret_cast<GridSettingsAction*>(action);
    self->held = documentSwapGridSettings(self->document, self->held);
}

void gridSettingsActionDestroy(void* action) {
    auto* self = static_cast<GridSettingsAction*>(action);
    if (self->held) ovDelete(self->held);
    undoActionClear(&self->head);
}

ExportSettingsAction* exportSettingsActionCreate(Document* document, ExportSettings* settings) {
    OV_ASSERT(document && settings && "a document and its new settings");
    auto* action = ovNewStructOf<ExportSettingsAction>(&exportSettingsActionType);
    undoActionInit(&action->head, exportSettingsActionPerform, TEXT_EXPORT_PRINT_TITLE);
    action->document = document;
    action->held = settings;
    return action;
}

void exportSettingsActionPerform(UndoAction* action, int32_t) {
    auto* self = reinterpret_cast<ExportSettingsAction*>(action);
    self->held = documentSwapExportSettings(self->document, self->held);
}

void exportSettingsActionDestroy(void* action) {
    auto* self = static_cast<ExportSettingsAction*>(action);
    if (self->held) ovDelete(self->held);
    undoActionClear(&self->head);
}
