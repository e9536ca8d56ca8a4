// The layer edit action: one commit of a pending edit, taken back by committing the
// additions as removals and the removals as additions. The two layers are kept as they
// were committed (shared, not copied), so undo and redo put exactly that content back.
#include "document/layer.h"
#include "editor/layer_edit.h"
#include "editor/undo_action.h"
#include "editor/undo_work.h"
#include "foundation/assert.h"
#include "foundation/notifier.h"

OvTypeInfo layerEditActionType = OV_TYPE_INFO(LayerEditAction, layerEditActionDestroy, 0);

LayerEditAction* layerEditActionCreate(VexoWork* work, LayerEdit* edit) {
    OV_ASSERT(edit && "the edit to commit");
    auto* action = ovNewStructOf<LayerEditAction>(&layerEditActionType);
    undoActionInit(&action->head, layerEditActionPerform, 0);
    action->work = work;
    action->edit = static_cast<LayerEdit*>(ovRetain(edit));
    action->first = nullptr;
    action->second = nullptr;
    return action;
}

/*
 * After the first run the action holds (what was added, what was removed); each later run
 * commits the first as removals and the second as additions and swaps them, so the pair
 * alternates between (A, R) and (R, A). The commit gives the edit new empty layers, which
 * leaves the held ones untouched.
 */
void layerEditActionPerform(UndoAction* action, int32_t direction) {
    auto* self = reinterpret_cast<LayerEditAction*>(action);
    LayerEdit* edit = self->edit;
    if (direction == UNDO_DIRECTION_DO) {
        if (self->first) ovRelease(self->first);
        if (self->second) ovRelease(self->second);
        self->first = static_cast<Layer*>(ovRetain(edit->removals));
        self->second = static_cast<Layer*>(ovRetain(edit->additions));
    } else {
        OV_ASSERT(self->first && self->second && "undo or redo after the first run");
        if (self->first) layerEditSetRemovals(edit, self->first);
        if (self->second) layerEditSetAdditions(edit, self->second, 0, 0);
    }
    layerEditCommit(edit);
    ovPublish(self->work, workTopic(), WORK_MESSAGE_CONTENT, nullptr);
    Layer* swap = self->first;
    self->first = self->second;
    self->second = swap;
}

void layerEditActionDestroy(void* action) {
    auto* self = static_cast<LayerEditAction*>(action);
    if (self->edit) ovRelease(self->edit);
    if (self->first) ovRelease(self->first);
    if (self->second) ovRelease(self->second);
    undoActionClear(&self->head);
}
