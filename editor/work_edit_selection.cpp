// The selection of a work: the floating edit's base is the selected content, and every
// change of it waits in that edit until the work commits both edits as one undo step. A
// lifted selection travels as the additions of both edits.
#include <cmath>

#include "document/cell_rect.h"
#include "document/layer.h"
#include "editor/document_view.h"
#include "editor/layer_edit.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "foundation/list.h"
#include "foundation/notifier.h"

namespace {

void publishContent(VexoWork* work) {
    ovPublish(work, workTopic(), WORK_MESSAGE_CONTENT, nullptr);
}

void cancelViewDrags(VexoWork* work) {
    OvListIterator it;
    ovInitListIterator(&it, &work->views);
    while (ovIterateListForward(&it))
        documentViewCancelDrag(static_cast<DocumentView*>(ovGetListCurrent(&it)));
}

/*
 * The moved copy is replaced on every step; only the additions go, so that what the lift
 * marked for removal from the document stays marked. They are swapped for an empty layer
 * rather than discarded with a refresh of the base: that refresh walks the whole document
 * to clear partner links, and the copy of the selection has cleared its own already, so
 * the cost of a move stays that of the selection.
 */
void moveLifted(VexoWork* work) {
    Layer* empty = layerCreate(false);
    layerEditSetAdditions(work->edit, empty, 0, 0);
    ovRelease(empty);
    layerEditMoveSelection(work->edit, work->floating, work->floatX, work->floatY);
}

void selectRect(VexoWork* work, bool add, bool follow, OvRect rect) {
    layerEditDiscardChanges(work->floating);
    layerEditSelectRect(work->edit, work->floating, add, follow, rect);
    publishContent(work);
}

} // namespace

bool workHasSelection(VexoWork* work) {
    return !layerEditIsEmpty(work->floating);
}

bool workHasLiftedSelection(VexoWork* work) {
    return (work->flags & WORK_FLAG_LIFTED) != 0;
}

LayerEdit* workGetFloating(VexoWork* work) {
    return work->floating;
}

void workSelectRect(VexoWork* work, bool follow, OvRect rect) {
    selectRect(work, true, follow, rect);
}

void workDeselectRect(VexoWork* work, bool follow, OvRect rect) {
    selectRect(work, false, follow, rect);
}

void workDeselect(VexoWork* work) {
    layerEditRemoveAll(work->floating);
    publishContent(work);
}

void workLiftSelection(VexoWork* work, bool copy) {
    layerEditLiftSelection(work->edit, work->floating, copy);
    work->flags |= WORK_FLAG_LIFTED;
    work->floatX = 0;
    work->floatY = 0;
    layerEditMoveSelection(work->edit, work->floating, 0, 0);
    publishContent(work);
}

void workMoveSelectionTo(VexoWork* work, double dx, double dy) {
    work->floatX = dx;
    work->floatY = dy;
    moveLifted(work);
}

void workMoveSelectionBy(VexoWork* work, int32_t dx, int32_t dy) {
    work->floatX += dx;
    work->floatY += dy;
    moveLifted(work);
    publishContent(work);
}

void workCancelFloating(VexoWork* work) {
    work->flags &= ~WORK_FLAG_LIFTED;
    cancelViewDrags(work);
}

void workClearFloatingFlag(VexoWork* work) {
    work->flags &= ~WORK_FLAG_LIFTED;
}

/*
 * A lifted selection has its moved copy in the additions of both edits. Both copies go:
 * without the floating one, the commit below would make the moved copy the new selection,
 * content that is not in the document, and moving that selection later would put the
 * deleted content back.
 */
void workDeleteSelection(VexoWork* work) {
    if (work->flags & WORK_FLAG_LIFTED) {
        layerEditDiscardAdditions(work->edit);
        layerEditDiscardAdditions(work->floating);
    } else {
        if (layerEditIsEmpty(work->floating)) return;
        layerEditRemoveLayerOf(work->edit, work->floating);
    }
    workDeselect(work);
    workCommitEdit(work);
}

void workSetPasteAnchor(VexoWork* work, double x, double y) {
    work->pasteX = x;
    work->pasteY = y;
}

/*
 * The layer's centre (halves of its size truncated) lands on the paste anchor. The paste
 * and the dropped selection are one step; the pasted content is not selected.
 */
void workPasteLayer(VexoWork* work, Layer* layer) {
    workCommitEdit(work);
    cancelViewDrags(work);
    workDeselect(work);
    CellRect bounds = layerGetBounds(layer);
    int64_t cx = 0, cy = 0;
    if (!layerIsEmpty(layer)) {
        cx = bounds.x + bounds.width / 2;
        cy = bounds.y + bounds.height / 2;
    }
    double dx = std::round(work->pasteX - static_cast<double>(cx));
    double dy = std::round(work->pasteY - static_cast<double>(cy));
    layerEditSetAdditions(work->edit, layer, dx, dy);
    publishContent(work);
    workCommitEdit(work);
}
