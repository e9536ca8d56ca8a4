#include "editor/undo_action.h"

#include "foundation/assert.h"

OvTypeInfo undoGroupType = OV_TYPE_INFO(UndoAction, undoGroupDestroy, 0);

void undoActionInit(UndoAction* action, UndoPerform perform, int32_t nameTextId) {
    action->perform = perform;
    action->nameTextId = nameTextId;
    ovInitList(&action->subActions);
}

/*
 * Sub-actions may be of any kind; ovDelete runs each one's own destructor, so a group in a
 * group is taken apart all the way down.
 */
void undoActionClear(UndoAction* action) {
    OvListIterator it;
    ovInitListIterator(&it, &action->subActions);
    while (ovIterateListForward(&it))
        ovDelete(it.current->content.mutableP);
    ovClearList(&action->subActions);
}

void undoActionAppend(UndoAction* action, UndoAction* subAction) {
    OV_ASSERT(subAction && subAction != action && "a separate action");
    ovAddListLast(&action->subActions, subAction);
}

UndoAction* undoGroupCreate() {
    auto* group = ovNewStructOf<UndoAction>(&undoGroupType);
    undoActionInit(group, undoGroupPerform, 0);
    return group;
}

/*
 * Undo walks backwards so that every step is taken back from the state that the steps
 * after it left: a selection edit made after a document edit is undone first.
 */
void undoGroupPerform(UndoAction* action, int32_t direction) {
    OvListIterator it;
    ovInitListIterator(&it, &action->subActions);
    if (direction == UNDO_DIRECTION_UNDO) {
        while (ovIterateListBackward(&it)) {
            auto* sub = static_cast<UndoAction*>(it.current->content.mutableP);
            sub->perform(sub, direction);
        }
    } else {
        while (ovIterateListForward(&it)) {
            auto* sub = static_cast<UndoAction*>(it.current->content.mutableP);
            sub->perform(sub, direction);
        }
    }
}

void undoGroupDestroy(void* action) {
    undoActionClear(static_cast<UndoAction*>(action));
}
