// The work: pending edits committed as undo steps, undo and redo with the exact cells, the
// messages they send, the saved mark through every move of the undo list, saving that never
// harms the file already on disk, and what it asks of the shell (active views, windows,
// tips) through a table of hooks of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "document/canvas_element.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/file_head.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/reader_message.h"
#include "editor/document_view.h"
#include "editor/layer_edit.h"
#include "editor/shell_hooks.h"
#include "editor/undo_action.h"
#include "editor/work.h"
#include "foundation/buffer.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "foundation/translator.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "tests/support/layer_walk.h"
#include "tests/support/test_support.h"
#include "tests/support/work_environment.h"
#include "toolkit/preferences.h"

namespace {

const auto* environment = ::testing::AddGlobalTestEnvironment(new vexotest::WorkEnvironment(true));

Cell cell(int code, int colour) {
    return cellMake(static_cast<CellCode>(code), colour);
}

// A fresh work, destroyed (with its queued messages delivered) at the end of the test.
struct WorkFixture : ::testing::Test {
    VexoWork* work = nullptr;
    void SetUp() override {
        OvString* name = ovNewStringWithFormat("%s", "Untitled");
        work = workCreate(name);
        ovDelete(name);
    }
    void TearDown() override {
        workCloseView(work, nullptr, nullptr, nullptr);
        workDestroy(work);
        ovRunNotifier();
    }
    Cell at(int64_t x, int64_t y) { return documentGetCell(work->document, x, y); }
    // A pending Draw stroke along row y, as the Draw tool leaves it before the release.
    void stroke(int code, int64_t x0, int64_t x1, int64_t y) {
        layerEditStrokeLine(work->edit, cell(code, 3), false, static_cast<double>(x0),
                            static_cast<double>(y), static_cast<double>(x1),
                            static_cast<double>(y));
    }
    void setPath(const std::string& path) {
        OvString* p = ovNewStringWithFormat("%s", path.c_str());
        documentSetPath(work->document, p);
        ovDelete(p);
    }
    std::string row(int64_t y, int64_t x0, int64_t x1) {
        std::string out;
        for (int64_t x = x0; x <= x1; x++) {
            Cell c = at(x, y);
            out += cellHasCode(c) ? static_cast<char>(c.code) : '.';
        }
        return out;
    }
};

using WorkUndo = WorkFixture;

// A stroke, its undo and its redo give exactly the cells before and after it, also where
// it ran over cells that were there before.
TEST_F(WorkUndo, DrawUndoRedoGiveTheExactCells) {
    stroke('a', 0, 3, 0);
    workCommitEdit(work);
    EXPECT_EQ(row(0, -1, 4), ".aaaa.");
    stroke('b', 2, 5, 0);
    EXPECT_EQ(row(0, -1, 6), ".aaaa...") << "pending edits stay out of the document";
    workCommitEdit(work);
    EXPECT_EQ(row(0, -1, 6), ".aabbbb.");
    EXPECT_EQ(at(2, 0).colour, 3);
    workUndo(work);
    EXPECT_EQ(row(0, -1, 6), ".aaaa...") << "the overwritten cells come back";
    workUndo(work);
    EXPECT_EQ(row(0, -1, 6), "........");
    EXPECT_FALSE(workCanUndo(work));
    workRedo(work);
    EXPECT_EQ(row(0, -1, 6), ".aaaa...");
    workRedo(work);
    EXPECT_EQ(row(0, -1, 6), ".aabbbb.");
    EXPECT_FALSE(workCanRedo(work));
    EXPECT_EQ(ovGetListCount(&work->undoList), 2u);
}

// Undo commits what is pending and takes exactly that back; with nothing done it changes
// nothing. Redo commits pending edits the same way, and that new step drops the redo
// entries, so the redo finds nothing to do and no stroke is lost.
TEST_F(WorkUndo, PendingEditsBecomeAStepBeforeUndoAndRedo) {
    workUndo(work);
    EXPECT_EQ(ovGetListCount(&work->undoList), 0u);
    stroke('a', 0, 1, 0);
    workCommitEdit(work);
    stroke('b', 0, 0, 1);
    workUndo(work);
    EXPECT_EQ(row(0, 0, 1), "aa");
    EXPECT_EQ(row(1, 0, 0), ".");
    EXPECT_TRUE(workCanRedo(work));
    workUndo(work); // the first stroke
    stroke('c', 5, 5, 0);
    workRedo(work);
    EXPECT_EQ(row(0, 0, 5), ".....c") << "the pending stroke is kept, the undone one gone";
    EXPECT_FALSE(workCanRedo(work));
    EXPECT_EQ(ovGetListCount(&work->undoList), 1u);
    workUndo(work);
    EXPECT_EQ(row(0, 0, 5), "......");
    EXPECT_FALSE(workCanUndo(work));
}

// The messages of each move of the undo list, in order: every layer edit of a step
// announces its content on its own, and undo and redo add one for the whole work.
std::vector<uint64_t> workMessages;

TEST_F(WorkUndo, AnnouncesEveryMoveOfTheUndoList) {
    static const uint64_t codes[] = {WORK_MESSAGE_CONTENT, WORK_MESSAGE_UNDO_LIST};
    for (const uint64_t& code : codes)
        ovSubscribe(work, workTopic(), code, const_cast<uint64_t*>(&code), [](OvMessage m) {
            workMessages.push_back(*static_cast<uint64_t*>(m.receiver));
        });
    struct Step {
        const char* what;
        std::vector<uint64_t> expected;
    };
    const std::vector<Step> steps = {
        {"undo nothing", {}},
        {"redo nothing", {WORK_MESSAGE_CONTENT, WORK_MESSAGE_UNDO_LIST}},
        {"commit", {WORK_MESSAGE_CONTENT, WORK_MESSAGE_CONTENT, WORK_MESSAGE_UNDO_LIST}},
        {"undo",
         {WORK_MESSAGE_CONTENT, WORK_MESSAGE_CONTENT, WORK_MESSAGE_CONTENT,
          WORK_MESSAGE_UNDO_LIST}},
        {"redo",
         {WORK_MESSAGE_CONTENT, WORK_MESSAGE_CONTENT, WORK_MESSAGE_CONTENT,
          WORK_MESSAGE_UNDO_LIST}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        workMessages.clear();
        std::string what = step.what;
        if (what == "undo nothing") workUndo(work);
        if (what == "redo nothing") workRedo(work);
        if (what == "commit") {
            stroke('a', 0, 0, 0);
            workCommitEdit(work);
        }
        if (what == "undo") workUndo(work);
        if (what == "redo") workRedo(work);
        ovRunNotifier();
        EXPECT_EQ(workMessages, step.expected);
    }
    for (const uint64_t& code : codes)
        ovUnsubscribeReceiver(const_cast<uint64_t*>(&code));
}

// An action handed over by a panel runs once when recorded, and undo and redo run it in
// their directions; recording it while steps are undone deletes those steps.
TEST_F(WorkUndo, RecordedActionsRunAndDropTheRedoEntries) {
    GridSettings* before = documentGetGridSettings(work->document);
    GridSettings* changed = gridSettingsCopy(before);
    changed->spacing = before->spacing + 4;
    double spacing = before->spacing;
    workPerformAction(work, &gridSettingsActionCreate(work->document, changed)->head);
    EXPECT_EQ(documentGetGridSettings(work->document)->spacing, spacing + 4);
    workUndo(work);
    EXPECT_EQ(documentGetGridSettings(work->document)->spacing, spacing);
    stroke('a', 0, 0, 0);
    workCommitEdit(work);
    EXPECT_EQ(ovGetListCount(&work->undoList), 1u);
    workRedo(work);
    EXPECT_EQ(documentGetGridSettings(work->document)->spacing, spacing);
}

// What a layer holds, exactly: its cells and every element with the number of chunks that
// list it.
struct LayerState {
    std::map<std::pair<int64_t, int64_t>, std::pair<int, int>> cells;
    std::map<Element*, int> listings;
    bool operator==(const LayerState& o) const {
        return cells == o.cells && listings == o.listings;
    }
};

LayerState stateOf(Layer* layer) {
    LayerState state;
    vexotest::forEachLayerCell(layer, [&](int64_t x, int64_t y, Cell c) {
        state.cells[{x, y}] = {c.code, c.colour};
    });
    vexotest::forEachLayerListing(layer, [&](Element* e) { state.listings[e]++; });
    return state;
}

// Random sessions through the work: gestures (strokes, erasing, painting, edges, selecting,
// lifting and moving the selection) mixed with undo and redo, often with a gesture still
// pending when undo or redo comes. After every move the document and the selection are the
// state of that point of the list; undoing all gives the initial layer exactly, redoing all
// the final one.
TEST_F(WorkUndo, RandomSessionsUndoAndRedoExactly) {
    using State = std::pair<LayerState, LayerState>;
    for (unsigned seed = 1; seed <= 8; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto below = [&](int64_t n) {
            return static_cast<int64_t>(random() % static_cast<uint64_t>(n));
        };
        auto coordinate = [&] { return static_cast<double>(below(31) - 15); };
        auto rect = [&] {
            return OvRect{
                {coordinate() + 0.5, coordinate() + 0.5},
                {1.0 + static_cast<double>(below(6)), 1.0 + static_cast<double>(below(6))}};
        };
        Layer* layer = documentGetLayer(work->document);
        for (int i = 0; i < 40; i++)
            layerSetCell(layer, cell('A' + static_cast<int>(below(26)), static_cast<int>(below(9))),
                         static_cast<int64_t>(coordinate()), static_cast<int64_t>(coordinate()));
        auto state = [&] { return State{stateOf(layer), stateOf(work->floating->base)}; };
        auto pending = [&] {
            return layerEditHasChanges(work->edit) || layerEditHasChanges(work->floating);
        };
        // The model: the state after each step, and how many steps are done.
        std::vector<State> states{state()};
        size_t done = 0;
        auto commit = [&] {
            if (!pending()) return;
            workCommitEdit(work);
            states.resize(done + 1);
            states.push_back(state());
            done++;
        };
        auto gesture = [&] {
            switch (below(6)) {
            case 0:
                layerEditStrokeLine(work->edit, cell('a' + static_cast<int>(below(26)), 1), false,
                                    coordinate(), coordinate(), coordinate(), coordinate());
                break;
            case 1:
                layerEditEraseRect(work->edit, rect());
                break;
            case 2:
                layerEditPaintRect(work->edit, 2, static_cast<int32_t>(below(9)), true, rect());
                break;
            case 3: {
                Layer* into = work->edit->additions;
                Point* a = layerAddJointPoint(into, coordinate(), coordinate());
                Point* b = layerAddJointPoint(into, coordinate() + 1, coordinate());
                layerAddEdge(into, a, b, 4, 2, 0, 0, 0);
                break;
            }
            case 4:
                layerEditRemoveAll(work->floating);
                layerEditSelectRect(work->edit, work->floating, true, true, rect());
                break;
            default: // lift the committed selection and drag it
                commit();
                if (layerIsEmpty(work->floating->base)) break;
                layerEditLiftSelection(work->edit, work->floating, below(2));
                work->flags |= WORK_FLAG_LIFTED;
                layerEditMoveSelection(work->edit, work->floating, coordinate() / 3,
                                       coordinate() / 3);
                break;
            }
        };
        for (int move = 0; move < 80; move++) {
            int64_t kind = below(10);
            if (kind < 6) {
                gesture();
                if (below(2)) commit();
            } else if (kind < 8) {
                commit(); // what undo does first
                workUndo(work);
                if (done > 0) done--;
            } else {
                commit(); // what redo does first
                workRedo(work);
                if (done + 1 < states.size()) done++;
            }
            if (!pending()) {
                ASSERT_TRUE(state() == states[done]) << "move " << move;
            }
            EXPECT_FALSE(kind >= 6 && work->flags & WORK_FLAG_LIFTED);
        }
        commit();
        ASSERT_GT(states.size(), 10u);
        while (workCanUndo(work))
            workUndo(work);
        EXPECT_TRUE(state() == states.front()) << "undoing all gives the initial layer";
        for (size_t i = 1; i <= done; i++) {
            workRedo(work);
            ASSERT_TRUE(state() == states[i]) << "redo of step " << i;
        }
        EXPECT_EQ(workCanRedo(work), done + 1 < states.size());
        TearDown();
        SetUp();
    }
}

using WorkSave = WorkFixture;

// A folder of its own for each test.
std::string freshFolder(const std::string& name) {
    std::string folder = vexotest::scratchDir() + "/" + name;
    mkdir(folder.c_str(), 0755);
    return folder;
}

using vexotest::visibleNamesIn;

// The saved mark names a state of the document: the work reads as saved exactly in the state
// that was written last, whichever way the list got there. A script of moves: d a committed
// stroke, u undo, r redo, s save; the expected reading after each move.
TEST_F(WorkSave, SavedMarkFollowsTheDocumentState) {
    struct Case {
        const char* moves;
        const char* saved;
    };
    const Case cases[] = {
        {"ddsur", "00101"},     // undo after a save leaves it, redo comes back
        {"ddusr", "00010"},     // a save after an undo marks the first stroke
        {"dsu", "010"},         // undoing every action is not the saved state
        {"du", "01"},           // a new document: nothing done is the saved state
        {"dud", "010"},         // and it stays reachable when undone steps are dropped
        {"ddsuudu", "0010000"}, // the saved step dropped: no state reads as saved
        {"ddsuudus", "00100001"},
        {"dsds", "0101"},
    };
    std::string path = freshFolder("mark") + "/mark.vexo";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        TearDown();
        SetUp();
        setPath(path);
        EXPECT_TRUE(workIsSaved(work));
        std::string got;
        int x = 0;
        for (const char* m = c.moves; *m; m++) {
            if (*m == 'd') {
                stroke('a' + x, x, x, 0);
                x++;
                workCommitEdit(work);
            }
            if (*m == 'u') workUndo(work);
            if (*m == 'r') workRedo(work);
            if (*m == 's') {
                EXPECT_TRUE(workSave(work));
            }
            got += workIsSaved(work) ? '1' : '0';
        }
        EXPECT_EQ(got, c.saved);
    }
}

// A save commits what is pending first, so the file holds what the user sees; it replaces
// the old file whole, keeping its mode (a private file stays private), leaves nothing else
// in the folder, and a save of an unchanged work writes nothing.
TEST_F(WorkSave, WritesTheCommittedDocumentOverTheOldFile) {
    std::string folder = freshFolder("write");
    std::string path = folder + "/drawing.vexo";
    ASSERT_TRUE(vexotest::writeFile(path, "an older file that is longer than nothing"));
    chmod(path.c_str(), 0600);
    setPath(path);
    stroke('q', 4, 6, 2);
    EXPECT_TRUE(workIsSaved(work)) << "pending edits are not yet a step";
    EXPECT_TRUE(workSave(work));
    EXPECT_EQ(ovGetListCount(&work->undoList), 1u);
    EXPECT_TRUE(workIsSaved(work));
    EXPECT_EQ(documentGetPath(work->document), path);
    EXPECT_EQ(visibleNamesIn(folder), std::vector<std::string>{"drawing.vexo"});
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string written = vexotest::readFile(path);
    EXPECT_EQ(written.compare(0, FILE_HEAD_TOKEN_SIZE, FILE_HEAD_TOKEN), 0);

    Document* read = documentCreate(nullptr);
    OvBuffer* buffer = ovNewBufferWithInputPath(path.c_str());
    OvList messages;
    ovInitList(&messages);
    documentReadHead(read, buffer, &messages);
    EXPECT_EQ(ovGetListCount(&messages), 0u);
    for (int64_t x = 4; x <= 6; x++)
        EXPECT_TRUE(cellEqual(documentGetCell(read, x, 2), cell('q', 3))) << x;
    readMessageClearList(&messages);
    ovRelease(buffer);
    ovCancelMessagesOfObject(read);
    documentDestroy(read);

    // Saved already: nothing is written.
    ASSERT_TRUE(vexotest::writeFile(path, "changed behind the work's back"));
    EXPECT_TRUE(workSave(work));
    EXPECT_EQ(vexotest::readFile(path), "changed behind the work's back");
}

// A save that fails while writing (here the file size limit of a child process, with the
// signal ignored so that the write itself fails) reports the failure, keeps the old file
// byte for byte with nothing left beside it, and leaves the work unsaved with its path.
TEST_F(WorkSave, FailedWriteLeavesTheOldFileAsItWas) {
    std::string folder = freshFolder("full");
    std::string path = folder + "/full.vexo";
    setPath(path);
    stroke('o', 0, 3, 0);
    ASSERT_TRUE(workSave(work));
    const std::string old = vexotest::readFile(path);
    ASSERT_FALSE(old.empty());
    stroke('n', -300, 300, 10);
    workCommitEdit(work);
    int code = -1;
    ASSERT_NO_FATAL_FAILURE(vexotest::runUnderFileSizeLimit(
        old.size(),
        [&] {
            bool saved = workSave(work);
            return saved ? 1 : workIsSaved(work) ? 2 : !documentGetPath(work->document) ? 3 : 0;
        },
        &code));
    EXPECT_EQ(code, 0) << "1 saved, 2 reads as saved, 3 path cleared";
    EXPECT_EQ(vexotest::readFile(path), old);
    EXPECT_EQ(visibleNamesIn(folder), std::vector<std::string>{"full.vexo"});
}

// A path beside which no file can be made (its folder is a file) is unusable: the save
// fails, the path is cleared so that the next save asks for a new one, and the work stays
// unsaved; without a path the save panel is asked (here it chooses nothing).
TEST_F(WorkSave, UnusablePathIsClearedAndTheWorkStaysUnsaved) {
    std::string folder = freshFolder("unusable");
    ASSERT_TRUE(vexotest::writeFile(folder + "/plain", "a file, not a folder"));
    setPath(folder + "/plain/doc.vexo");
    stroke('z', 0, 0, 0);
    EXPECT_FALSE(workSave(work));
    EXPECT_EQ(documentGetPath(work->document), nullptr);
    EXPECT_FALSE(workIsSaved(work));
    EXPECT_EQ(vexotest::readFile(folder + "/plain"), "a file, not a folder");
    EXPECT_FALSE(workSave(work));
    EXPECT_FALSE(workIsSaved(work));
}

// Closing asks only when there is something unsaved, pending edits included; the alert
// (without a platform) answers Cancel, so nothing is discarded or written.
TEST_F(WorkSave, AskingToSaveCountsPendingEdits) {
    std::string path = freshFolder("ask") + "/ask.vexo";
    setPath(path);
    EXPECT_TRUE(workAskToSave(work));
    stroke('p', 0, 0, 0);
    EXPECT_FALSE(workAskToSave(work));
    EXPECT_TRUE(cellEqual(at(0, 0), cell('p', 3)));
    EXPECT_EQ(vexotest::readFile(path), "");
    EXPECT_TRUE(workSave(work));
    EXPECT_TRUE(workAskToSave(work));
}

// ---------------------------------------------------------------------------------------
// The shell as the work sees it: a table of hooks that notes what it is asked. A view's
// window is the view's own address, named w1, w2, ... in the order the windows opened.

struct ShellNotes {
    std::map<App*, DocumentView*> active;
    std::map<VexoWork*, VexoWork*> previous; // what previousWork answers for a work
    std::vector<std::string> notes;
    std::map<DocumentView*, std::string> names; // of the windows, by view

    std::string nameOf(const void* view) {
        auto it = names.find(static_cast<DocumentView*>(const_cast<void*>(view)));
        return it == names.end() ? "?" : it->second;
    }
};
ShellNotes* notes = nullptr;

const ShellHooks kNotingShell = {
    .getActiveView = [](App* app) { return notes->active[app]; },
    .setActiveView =
        [](App* app, DocumentView* view) {
            notes->active[app] = view;
            notes->notes.push_back("active " + (view ? notes->nameOf(view) : "none"));
        },
    .openDocumentWindow =
        [](App*, DocumentView* view, const char* name) {
            std::string window = "w" + std::to_string(notes->names.size() + 1);
            notes->names[view] = window;
            notes->notes.push_back("open " + window + " " + name);
            return reinterpret_cast<DocumentViewWindow*>(view);
        },
    .closeDocumentWindow =
        [](App*, DocumentViewWindow* window) {
            notes->notes.push_back("close " + notes->nameOf(window));
        },
    .setDocumentWindowModified =
        [](DocumentViewWindow* window, bool modified) {
            notes->notes.push_back((modified ? "modified " : "unmodified ") +
                                   notes->nameOf(window));
        },
    .showDocumentWindow =
        [](DocumentViewWindow* window) {
            notes->notes.push_back("front " + notes->nameOf(window));
        },
    .previousWork = [](WorkList*, VexoWork* work) { return notes->previous[work]; },
    .showTip = nullptr,
    .showTipTimed =
        [](const char* title, const char* value) {
            notes->notes.push_back(std::string("tip ") + title + " / " + (value ? value : "-"));
        },
    .getImageableSize = nullptr,
    .composeSymbolButton = nullptr,
    .composeSymbolButtonSelected = nullptr,
};

struct WorkShell : WorkFixture {
    ShellNotes shell;
    App* app = reinterpret_cast<App*>(&shell); // stands for the application record
    WorkList* list = reinterpret_cast<WorkList*>(&shell.previous);

    void SetUp() override {
        notes = &shell;
        editorInstallShellHooks(&kNotingShell);
        WorkFixture::SetUp();
    }
    void TearDown() override {
        WorkFixture::TearDown();
        editorInstallShellHooks(nullptr);
        notes = nullptr;
    }
    std::vector<std::string> take() { return std::exchange(shell.notes, {}); }
};

using Notes = std::vector<std::string>;

// A view's window opens with the document's name and comes to the front. Closing the active
// view hands activity to the work's next view; when none is left, each view of the previous
// work becomes active in turn with its window brought forward, so that its last ends active;
// without another work none is active. Closing a view that is not active changes nothing.
TEST_F(WorkShell, ClosingTheActiveViewHandsActivityOn) {
    OvString* name = ovNewStringWithFormat("%s", "Other");
    VexoWork* other = workCreate(name);
    ovDelete(name);
    DocumentView* a1 = workAddView(work, app);
    workAddView(work, app);
    EXPECT_EQ(take(), (Notes{"open w1 Untitled", "front w1", "open w2 Untitled", "front w2"}));
    DocumentView* b1 = workAddView(other, app);
    DocumentView* b2 = workAddView(other, app);
    take();
    shell.active[app] = a1;
    shell.previous[work] = other;

    workCloseView(work, a1, list, app);
    EXPECT_EQ(take(), (Notes{"close w1", "active w2"}));
    workCloseView(work, nullptr, list, app);
    EXPECT_EQ(take(), (Notes{"close w2", "active w3", "front w3", "active w4", "front w4"}));
    EXPECT_EQ(shell.active[app], b2);
    workCloseView(other, b1, list, app);
    EXPECT_EQ(take(), (Notes{"close w3"}));
    workCloseView(other, b2, list, app);
    EXPECT_EQ(take(), (Notes{"close w4", "active none"}));
    workDestroy(other);
}

// Every view's window carries the work's modified mark: set by a new step, cleared by a save
// (which stores the window setup too), and set again by an undo away from the saved state.
// Undo and redo of a named action show its name with "Undo" or "Redo" in a timed tip.
TEST_F(WorkShell, WindowsFollowTheSavedMarkAndUndoShowsATip) {
    workAddView(work, app);
    take();
    const std::string undoTip =
        std::string("tip ") + l10nGetText(TEXT_CANVAS) + " / " + l10nGetText(TEXT_MENU_UNDO);
    const std::string redoTip =
        std::string("tip ") + l10nGetText(TEXT_CANVAS) + " / " + l10nGetText(TEXT_MENU_REDO);
    setPath(freshFolder("shell") + "/shell.vexo");
    stroke('a', 0, 0, 0);
    workCommitEdit(work);
    EXPECT_EQ(take(), (Notes{"modified w1"}));
    ovSetPreferencesString("windowSetup_shell", "");
    EXPECT_TRUE(workSave(work));
    EXPECT_EQ(take(), (Notes{"unmodified w1"}));
    OvString* setup = ovGetPreferencesString("windowSetup_shell");
    EXPECT_NE(std::string(ovGetStringUTF8Pointer(setup)).find("\"toolStatus\""), std::string::npos);
    ovDelete(setup);
    GridSettings* changed = gridSettingsCopy(documentGetGridSettings(work->document));
    changed->spacing += 4;
    workPerformAction(work, &gridSettingsActionCreate(work->document, changed)->head);
    EXPECT_EQ(take(), (Notes{"modified w1"}));
    workUndo(work);
    EXPECT_EQ(take(), (Notes{undoTip, "unmodified w1"}));
    workRedo(work);
    EXPECT_EQ(take(), (Notes{redoTip, "modified w1"}));
    workUndo(work);
    workUndo(work); // the stroke has no name: no tip
    EXPECT_EQ(take(), (Notes{undoTip, "unmodified w1", "modified w1"}));
}

} // namespace
