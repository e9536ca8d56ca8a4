// The model of undo on random sessions of a work's editing operations: every state that undo
// or redo reaches is exactly the one kept when that place of the undo list was first reached;
// undoing everything gives the new work back and redoing everything the last state. The
// faults that the sessions found are kept as cases of their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "document/canvas_element.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/document.h"
#include "document/layer.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "foundation/list.h"
#include "foundation/string.h"
#include "tests/support/undo_model.h"
#include "tests/support/work_environment.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::WorkEnvironment);

struct SeededChoice {
    std::mt19937 random;
    explicit SeededChoice(uint32_t seed) : random(seed) {}
    uint32_t operator()(uint32_t n) { return static_cast<uint32_t>(random() % n); }
    bool dry() const { return false; }
};

// VEXO_UNDO_MODEL_SESSIONS asks for a longer run than the normal suite's.
int sessionsWanted(int normal) {
    const char* wanted = std::getenv("VEXO_UNDO_MODEL_SESSIONS");
    return wanted ? std::atoi(wanted) : normal;
}

struct SessionCase {
    const char* name;
    int32_t operations;
    int sessions;
    int moves;
};

class UndoModel : public ::testing::TestWithParam<SessionCase> {};

TEST_P(UndoModel, RandomSessionsEndExact) {
    const SessionCase& c = GetParam();
    int sessions = sessionsWanted(c.sessions);
    int exact = 0;
    std::string firstFailure;
    for (int seed = 1; seed <= sessions; seed++) {
        SeededChoice choose(static_cast<uint32_t>(seed));
        vexotest::UndoModelSession<SeededChoice> session(choose, c.operations);
        std::string failure;
        if (session.run(c.moves, &failure)) {
            exact++;
        } else if (firstFailure.empty()) {
            // The same session again with whole states, for what differs.
            SeededChoice again(static_cast<uint32_t>(seed));
            vexotest::UndoModelSession<SeededChoice> detailed(again, c.operations, true);
            detailed.run(c.moves, &failure);
            firstFailure = "seed " + std::to_string(seed) + ", " + failure;
        }
    }
    std::printf("%s: %d of %d sessions of %d moves exact\n", c.name, exact, sessions, c.moves);
    EXPECT_EQ(exact, sessions) << firstFailure;
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, UndoModel,
    ::testing::Values(SessionCase{"all", vexotest::UNDO_MODEL_ALL, 200, 200},
                      SessionCase{"drawing", vexotest::UNDO_MODEL_DRAWING, 100, 200}),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The faults the sessions found, each as a session of its own.

class UndoFaults : public ::testing::Test {
protected:
    void SetUp() override {
        OvString* name = ovNewStringWithFormat("%s", "Faults");
        work = workCreate(name);
        ovDelete(name);
    }
    void TearDown() override { workDestroy(work); }

    Layer* document() { return documentGetLayer(work->document); }
    uint64_t steps() { return ovGetListCount(&work->undoList); }
    vexotest::ModelState state() { return vexotest::modelStateOf(work, true); }
    void expectState(const vexotest::ModelState& want) {
        vexotest::ModelState now = state();
        EXPECT_TRUE(now == want) << vexotest::modelDifference(want, now);
    }
    static OvRect around(double x, double y) { return OvRect{{x - 0.5, y - 0.5}, {1, 1}}; }

    VexoWork* work = nullptr;
};

/*
 * Deselecting what was never selected used to collect the document's cell into the
 * selection's removals, and the undo of that step put it into the selection, where a Delete
 * then took it out of the document.
 */
TEST_F(UndoFaults, DeselectingUnselectedContentChangesNothing) {
    layerSetCell(document(), cellMake('X', 6), 2, 2);
    vexotest::ModelState before = state();
    workDeselectRect(work, false, around(2, 2));
    workCommitEdit(work);
    EXPECT_EQ(steps(), 1u); // still a step of its own, now one of nothing
    expectState(before);
    workUndo(work);
    expectState(before);
    EXPECT_FALSE(workHasSelection(work));
    workDeleteSelection(work);
    EXPECT_TRUE(cellEqual(layerGetCell(document(), 2, 2), cellMake('X', 6)));
    workRedo(work);
    expectState(before);
}

/*
 * The selection keeps a copy of the cells it took; deleting it after the cell had been drawn
 * over must take back, and at undo bring back, what the document held, not the copy.
 */
TEST_F(UndoFaults, UndoingADeleteBringsBackWhatTheDocumentHeld) {
    layerSetCell(document(), cellMake('X', 6), 2, 2);
    workSelectRect(work, false, around(2, 2));
    workCommitEdit(work);
    workStrokeLine(work, cellMake('e', 1), false, 2, 2, 2, 2);
    workCommitEdit(work);
    vexotest::ModelState drawnOver = state();
    workDeleteSelection(work);
    EXPECT_EQ(steps(), 3u);
    EXPECT_FALSE(cellHasCode(layerGetCell(document(), 2, 2)));
    workUndo(work);
    EXPECT_TRUE(cellEqual(layerGetCell(document(), 2, 2), cellMake('e', 1)));
    expectState(drawnOver);
}

/*
 * Restyling links each base edge to its pending copy. When the eraser then takes the copy out
 * of the pending additions, the copy ends, and the base edge must not keep pointing at it:
 * the commit clears the links over the whole base and would write into the ended copy.
 */
TEST_F(UndoFaults, ErasingARestyledCopyLeavesNoLinkToIt) {
    Point* a = layerAddJointPoint(document(), 0, 0);
    Point* b = layerAddJointPoint(document(), 20, 0);
    Edge* edge = layerAddEdge(document(), a, b, 3, LINE_THICKNESS_THIN, 0, 0, 0);
    workPaintRect(work, LINE_THICKNESS_THICK, 9, true, OvRect{{-1, -1}, {22, 2}});
    ASSERT_NE(elementGetPartner(&edge->head), nullptr) << "the restyle links the copy";
    workEraseRect(work, OvRect{{-2, -2}, {30, 4}});
    EXPECT_EQ(elementGetPartner(&edge->head), nullptr);
    workCommitEdit(work);
    EXPECT_EQ(steps(), 1u);
}

/*
 * The eraser's pieces keep the outer ends of the edges they cut. When a cut edge is one the
 * pending edit had added or restyled, such an end is a point the document holds and keeps:
 * registering it among the additions changed nothing at the commit, but the undo took it out
 * of the document, and the edges ending there lost their point's listing.
 */
struct EraseCase {
    const char* name;
    bool restyle; // the edge is repainted first (else a new line starts at its end)
};

class UndoErasingThroughAnEnd : public UndoFaults,
                                public ::testing::WithParamInterface<EraseCase> {};

TEST_P(UndoErasingThroughAnEnd, KeepsTheListings) {
    Point* a = layerAddJointPoint(document(), 0, 0);
    Point* b = layerAddJointPoint(document(), 20, 0);
    layerAddEdge(document(), a, b, 3, LINE_THICKNESS_THIN, 0, 0, 0);
    vexotest::ModelState before = state();
    if (GetParam().restyle) {
        // Restyled over its whole length, then erased around its end at (20, 0).
        workPaintRect(work, LINE_THICKNESS_THICK, 9, true, OvRect{{-1, -1}, {22, 2}});
        workEraseRect(work, OvRect{{18.5, -1.5}, {3, 3}});
    } else {
        // A line from the edge's end point at (20, 0), erased around its far end.
        workAddEdgeLine(work, 0, 0, &b->head, nullptr, LINE_THICKNESS_THIN, 20, 0, 20, 10, 5, true);
        workEraseRect(work, OvRect{{18.5, 8.5}, {3, 3}});
    }
    workCommitEdit(work);
    vexotest::ModelState erased = state();
    EXPECT_EQ(steps(), 1u);
    workUndo(work);
    expectState(before);
    workRedo(work);
    expectState(erased);
}

INSTANTIATE_TEST_SUITE_P(Cases, UndoErasingThroughAnEnd,
                         ::testing::Values(EraseCase{"restyled_edge", true},
                                           EraseCase{"new_line", false}),
                         [](const ::testing::TestParamInfo<EraseCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
