// Document views made and ended through their work: what a new view starts with, who holds
// the shared start marker, ending a drag, and closing every view of a work.
#include <gtest/gtest.h>

#include "document/canvas_element.h"
#include "document/canvas_element_cell_marker.h"
#include "document/chunk.h"
#include "editor/document_view.h"
#include "editor/tool_status.h"
#include "editor/work.h"
#include "editor/work_status.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/work_environment.h"
#include "toolkit/preferences.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::WorkEnvironment);

// A new view: collapsed palette, zoom 1, everything at the origin with a unit pointer box,
// its own tool status, and one empty cell marker held twice as hovered and pressed. Closing
// the work's views frees them with their marker.
TEST(DocumentView, StartsAtTheOriginAndEndsWithItsWork) {
    uint64_t markers = ovCountPooledRecords(&cellMarkerType);
    VexoWork* work = workCreate(nullptr);
    DocumentView* first = workAddView(work, nullptr);
    DocumentView* second = workAddView(work, nullptr);
    EXPECT_EQ(ovGetListCount(&work->views), 2u);
    EXPECT_EQ(ovGetListFirst(&work->views), first);
    EXPECT_FALSE(workHasOneView(work));
    EXPECT_EQ(first->work, work);
    EXPECT_EQ(workStatusGetState(first->mode), WORK_STATUS_COLLAPSED);
    EXPECT_EQ(first->zoom, 1.0);
    EXPECT_EQ(first->flags, 0u);
    EXPECT_EQ(first->window, nullptr);
    const OvPos* positions[] = {&first->center, &first->pointer,  &first->delta,  &first->cursor,
                                &first->start,  &first->previous, &first->rawEnd, &first->end};
    for (const OvPos* p : positions) {
        EXPECT_EQ(p->x, 0.0);
        EXPECT_EQ(p->y, 0.0);
    }
    EXPECT_EQ(first->pointerBox.pos.x, 0.0);
    EXPECT_EQ(first->pointerBox.size.width, 1.0);
    EXPECT_EQ(first->pointerBox.size.height, 1.0);
    EXPECT_NE(first->toolStatus, second->toolStatus);
    ASSERT_EQ(first->hovered, first->pressed);
    EXPECT_EQ(first->hovered->kind, ELEMENT_CELL_MARKER);
    EXPECT_EQ(ovGetRefCount(first->hovered), 2);
    EXPECT_FALSE(cellHasCode(cellMarkerGetCell(reinterpret_cast<CellMarker*>(first->hovered))));
    EXPECT_EQ(ovCountPooledRecords(&cellMarkerType), markers + 2);

    workCloseView(work, first, nullptr, nullptr);
    EXPECT_TRUE(workHasOneView(work));
    EXPECT_EQ(ovGetListFirst(&work->views), second);
    workCloseView(work, nullptr, nullptr, nullptr);
    EXPECT_EQ(ovGetListCount(&work->views), 0u);
    EXPECT_EQ(ovCountPooledRecords(&cellMarkerType), markers);
    workDestroy(work);
    ovRunNotifier();
}

// Ending a drag clears the button-down flag only; undo and redo end the drag of every view,
// so that no gesture runs on after the document changed under it.
TEST(DocumentView, UndoAndRedoEndEveryDrag) {
    VexoWork* work = workCreate(nullptr);
    DocumentView* views[] = {workAddView(work, nullptr), workAddView(work, nullptr)};
    const uint32_t held =
        DOCUMENT_VIEW_POINTER_INSIDE | DOCUMENT_VIEW_SHOWS_SIZE | DOCUMENT_VIEW_MOVING_SELECTION;
    void (*moves[])(VexoWork*) = {workUndo, workRedo, workCommitAndRefresh};
    for (auto move : moves) {
        for (DocumentView* v : views)
            v->flags = held | DOCUMENT_VIEW_BUTTON_DOWN;
        move(work);
        for (DocumentView* v : views)
            EXPECT_EQ(v->flags, held);
    }
    workCloseView(work, nullptr, nullptr, nullptr);
    workDestroy(work);
    ovRunNotifier();
}

} // namespace
