// The undo list of a work: recording actions, undo, redo, the commit of the pending edits
// as one step and the saved mark.
#include <new>

#include "document/layer.h"
#include "editor/document_view.h"
#include "editor/layer_edit.h"
#include "editor/shell_hooks.h"
#include "editor/undo_action.h"
#include "editor/work.h"
#include "foundation/notifier.h"
#include "prefs_texts/interface_texts.h"
#include "prefs_texts/text_ids.h"

namespace {

OvListElement* sentinelOf(VexoWork* work) {
    return &work->undoList.sentinel;
}

void cancelDrags(VexoWork* work) {
    OvListIterator it;
    ovInitListIterator(&it, &work->views);
    while (ovIterateListForward(&it))
        documentViewCancelDrag(static_cast<DocumentView*>(ovGetListCurrent(&it)));
}

void showTip(UndoAction* action, int32_t verbTextId) {
    if (action->nameTextId == 0) return;
    shellShowTipTimed(l10nGetText(action->nameTextId), l10nGetText(verbTextId));
}

/*
 * The redo entries go for good, last first. When the saved state is among them, no state
 * the list can reach any more is the saved one: the mark is detached rather than moved to
 * the sentinel, which would make "nothing done" read as saved.
 */
void dropRedoEntries(VexoWork* work) {
    OvListElement* end = sentinelOf(work);
    while (work->undoCursor.current != end) {
        OvListIterator last;
        ovInitListIterator(&last, &work->undoList);
        last.current = end->prev;
        bool reachedCursor = last.current == work->undoCursor.current;
        if (work->saved.list && work->saved.current == last.current) {
            work->saved.list = nullptr;
            work->saved.current = nullptr;
        }
        auto* action = static_cast<UndoAction*>(ovGetListCurrent(&last));
        ovRemoveListCurrent(&last);
        ovDelete(action);
        if (reachedCursor) work->undoCursor.current = end;
    }
}

// An edit's pending layers as they were before a commit, for putting back when memory runs
// out before the commit is complete.
struct PendingLayers {
    LayerEdit* edit;
    Layer* additions;
    Layer* removals;
};

PendingLayers keepPending(LayerEdit* edit) {
    return {edit, static_cast<Layer*>(ovRetain(edit->additions)),
            static_cast<Layer*>(ovRetain(edit->removals))};
}

void releasePending(PendingLayers* kept) {
    ovRelease(kept->additions);
    ovRelease(kept->removals);
}

/*
 * Takes out of the base whatever part of the commit's merge ran, as its undo would (the
 * additions out, the removals back in, by place and by element), so that a merge cut off at
 * any point is undone like a whole one; the edit gets its pending layers back.
 */
void restorePending(PendingLayers* kept) {
    layerMerge(kept->edit->base, kept->additions, false);
    layerMerge(kept->edit->base, kept->removals, true);
    layerEditSetAdditions(kept->edit, kept->additions, 0, 0);
    layerEditSetRemovals(kept->edit, kept->removals);
}

void appendEditAction(UndoAction* group, VexoWork* work, LayerEdit* edit) {
    UndoAction* action = &layerEditActionCreate(work, edit)->head;
    try {
        undoActionAppend(group, action);
    } catch (const std::bad_alloc&) {
        ovDelete(action);
        throw;
    }
}

/*
 * The last entry of the undo list is the given action: it was recorded.
 */
bool isLastAction(VexoWork* work, UndoAction* action) {
    OvListElement* last = work->undoList.sentinel.prev;
    return last != sentinelOf(work) && last->content.mutableP == action;
}

} // namespace

void workPerformAction(VexoWork* work, UndoAction* action) {
    dropRedoEntries(work);
    action->perform(action, UNDO_DIRECTION_DO);
    ovAddListLast(&work->undoList, action);
    workSetViewsModified(work, true);
    ovPublish(work, workTopic(), WORK_MESSAGE_UNDO_LIST, nullptr);
}

/*
 * Pending edits are committed first, so that undo takes back what the user just did
 * (the commit itself is the step undone) and no edit is lost.
 */
void workUndo(VexoWork* work) {
    workCommitEdit(work);
    cancelDrags(work);
    OvListElement* previous = work->undoCursor.current->prev;
    if (previous == sentinelOf(work)) return;
    work->undoCursor.current = previous;
    auto* action = static_cast<UndoAction*>(previous->content.mutableP);
    action->perform(action, UNDO_DIRECTION_UNDO);
    showTip(action, TEXT_MENU_UNDO);
    workSetViewsModified(work, !workIsSaved(work));
    ovPublish(work, workTopic(), WORK_MESSAGE_CONTENT, nullptr);
    ovPublish(work, workTopic(), WORK_MESSAGE_UNDO_LIST, nullptr);
}

/*
 * Pending edits are committed as in undo, so none vanishes without a step of its own; like
 * every new step that commit drops the redo entries, and redo then finds nothing.
 */
void workRedo(VexoWork* work) {
    workCommitEdit(work);
    work->flags &= ~static_cast<uint32_t>(WORK_FLAG_LIFTED);
    cancelDrags(work);
    if (work->undoCursor.current != sentinelOf(work)) {
        auto* action = static_cast<UndoAction*>(work->undoCursor.current->content.mutableP);
        action->perform(action, UNDO_DIRECTION_REDO);
        showTip(action, TEXT_MENU_REDO);
        work->undoCursor.current = work->undoCursor.current->next;
        workSetViewsModified(work, !workIsSaved(work));
    }
    ovPublish(work, workTopic(), WORK_MESSAGE_CONTENT, nullptr);
    ovPublish(work, workTopic(), WORK_MESSAGE_UNDO_LIST, nullptr);
}

bool workCanUndo(const VexoWork* work) {
    return work->undoCursor.current->prev != &work->undoList.sentinel;
}

bool workCanRedo(const VexoWork* work) {
    return work->undoCursor.current != &work->undoList.sentinel;
}

/*
 * The state of the document is named by the last action done (the sentinel for none); it
 * is the saved one exactly when that is the action marked at the last save.
 */
bool workIsSaved(const VexoWork* work) {
    return work->saved.list && work->undoCursor.current->prev == work->saved.current;
}

/*
 * Both edits go into one group, the document edit first: a lifted selection moves in one
 * step with the content it carries. Each edit is first cut down to what its commit changes
 * in its base, and the base cells that additions overwrite join the removals: an undo then
 * takes out exactly what the commit put in and puts back exactly what it took. Memory that
 * runs out on the way leaves the bases as they were and the edits pending, and goes on to
 * the command (a save reports it).
 */
void workCommitEdit(VexoWork* work) {
    if (!layerEditHasChanges(work->edit) && !layerEditHasChanges(work->floating)) return;
    layerEditRefreshBase(work->edit);
    layerEditRefreshBase(work->floating);
    layerEditTrimToBase(work->edit);
    layerEditTrimToBase(work->floating);
    layerEditRecordOverwritten(work->edit);
    layerEditRecordOverwritten(work->floating);
    PendingLayers kept[2] = {keepPending(work->edit), keepPending(work->floating)};
    UndoAction* group = nullptr;
    try {
        group = undoGroupCreate();
        appendEditAction(group, work, work->edit);
        appendEditAction(group, work, work->floating);
        workPerformAction(work, group);
    } catch (const std::bad_alloc&) {
        if (group && isLastAction(work, group)) {
            OvListIterator last;
            ovInitListIterator(&last, &work->undoList);
            last.current = work->undoList.sentinel.prev;
            ovRemoveListCurrent(&last);
        }
        if (group) ovDelete(group);
        restorePending(&kept[1]); // the selection edit first, as undo takes the group back
        restorePending(&kept[0]);
        releasePending(&kept[0]);
        releasePending(&kept[1]);
        ovPublish(work, workTopic(), WORK_MESSAGE_CONTENT, nullptr);
        throw;
    }
    releasePending(&kept[0]);
    releasePending(&kept[1]);
    work->flags &= ~static_cast<uint32_t>(WORK_FLAG_LIFTED);
}

void workCommitAndRefresh(VexoWork* work) {
    workCommitEdit(work);
    cancelDrags(work);
}
