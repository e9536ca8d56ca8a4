// Undo actions: the order in which a group runs its steps, ownership of sub-actions, the
// settings and symbol actions swapping the document's records back and forth, and layer
// edits committed, undone and redone as the work does it.
#include <gtest/gtest.h>

#include <QSettings>

#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "document/canvas_element_cell_marker.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/export_settings.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/symbol.h"
#include "editor/layer_edit.h"
#include "editor/undo_action.h"
#include "editor/undo_work.h"
#include "editor/work.h"
#include "foundation/notifier.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/text_ids.h"
#include "tests/support/layer_walk.h"
#include "tests/support/test_support.h"
#include "toolkit/preferences.h"

namespace {

// A preference store of its own (documents read and write it) and one notifier for the
// whole program.
struct UndoEnvironment : ::testing::Environment {
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (vexotest::scratchDir() + "/config").c_str(), 1);
        chunkModuleInit(16);
        notifier = ovNewNotifier();
        ovSetCurrentNotifier(notifier);
        auto* store = reinterpret_cast<QSettings*>(ovGetPreferencesStore());
        store->clear();
        prefsRegisterAll();
    }
    void TearDown() override {
        ovDeleteNotifier(notifier);
        chunkModuleShutdown();
    }
    OvNotifier* notifier = nullptr;
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new UndoEnvironment);

// A step that logs "name:direction" when run and "~name" when deleted.
std::vector<std::string> steps;

struct LoggedAction {
    UndoAction head;
    char name;
};

void loggedDestroy(void* action) {
    auto* self = static_cast<LoggedAction*>(action);
    steps.push_back(std::string("~") + self->name);
    undoActionClear(&self->head);
}

OvTypeInfo loggedActionType = OV_TYPE_INFO(LoggedAction, loggedDestroy, 0);

void loggedPerform(UndoAction* action, int32_t direction) {
    auto* self = reinterpret_cast<LoggedAction*>(action);
    steps.push_back(std::string(1, self->name) + ":" + std::to_string(direction));
}

UndoAction* logged(char name) {
    auto* action = ovNewStructOf<LoggedAction>(&loggedActionType);
    undoActionInit(&action->head, loggedPerform, 0);
    action->name = name;
    return &action->head;
}

// A group from a pattern: a letter is a step, parentheses a group inside the group.
UndoAction* groupOf(const char*& pattern) {
    UndoAction* group = undoGroupCreate();
    while (*pattern && *pattern != ')') {
        char c = *pattern++;
        if (c == '(') {
            undoActionAppend(group, groupOf(pattern));
            pattern++; // ')'
        } else {
            undoActionAppend(group, logged(c));
        }
    }
    return group;
}

UndoAction* groupOf(std::string pattern) {
    const char* p = pattern.c_str();
    return groupOf(p);
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : " ") + p;
    return out;
}

TEST(UndoGroup, RunsItsStepsInTheOrderOfTheDirection) {
    struct Case {
        const char* pattern;
        int32_t direction;
        const char* expected;
    };
    const Case cases[] = {
        {"", UNDO_DIRECTION_DO, ""},
        {"", UNDO_DIRECTION_UNDO, ""},
        {"", UNDO_DIRECTION_REDO, ""},
        {"a", UNDO_DIRECTION_UNDO, "a:1"},
        // The work's commit: the document edit, then the selection edit.
        {"ds", UNDO_DIRECTION_DO, "d:0 s:0"},
        {"ds", UNDO_DIRECTION_UNDO, "s:1 d:1"},
        {"ds", UNDO_DIRECTION_REDO, "d:2 s:2"},
        {"ab(cd)e", UNDO_DIRECTION_DO, "a:0 b:0 c:0 d:0 e:0"},
        {"ab(cd)e", UNDO_DIRECTION_UNDO, "e:1 d:1 c:1 b:1 a:1"},
        {"ab(cd)e", UNDO_DIRECTION_REDO, "a:2 b:2 c:2 d:2 e:2"},
        {"(())a", UNDO_DIRECTION_UNDO, "a:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " in direction " + std::to_string(c.direction));
        UndoAction* group = groupOf(c.pattern);
        EXPECT_EQ(group->nameTextId, 0);
        steps.clear();
        group->perform(group, c.direction);
        EXPECT_EQ(joined(steps), c.expected);
        ovDelete(group);
    }
}

// A group owns its steps, those of its inner groups too; clearing leaves it empty and
// usable.
TEST(UndoGroup, OwnsItsSubActions) {
    UndoAction* group = groupOf("a(bc)d");
    steps.clear();
    undoActionClear(group);
    EXPECT_EQ(joined(steps), "~a ~b ~c ~d");
    EXPECT_EQ(ovGetListCount(&group->subActions), 0u);
    steps.clear();
    group->perform(group, UNDO_DIRECTION_UNDO);
    EXPECT_TRUE(steps.empty());
    undoActionAppend(group, logged('e'));
    ovDelete(group);
    EXPECT_EQ(joined(steps), "~e");
}

// Deliveries of documentTopic as message numbers.
std::vector<int> documentMessages;
std::vector<void*> documentMessageData;
const int documentMessageNumbers[DOCUMENT_MESSAGE_COUNT] = {0, 1, 2, 3};

void watchDocument(OvMessage m) {
    documentMessages.push_back(*static_cast<const int*>(m.receiver));
    documentMessageData.push_back(m.data);
}

// The actions reach only the document's settings, so the fixture's document has nothing
// else: no layer and no symbols to build and tear down.
struct SettingsActions : ::testing::Test {
    Document* document = nullptr;
    void SetUp() override {
        document = static_cast<Document*>(std::calloc(1, sizeof(Document)));
        document->grid = gridSettingsCreate(RASTER_ASPECT_SQUARE, GRID_TYPE_RECTANGLES);
        document->exportSettings = exportSettingsCreate();
        for (uint64_t m = 0; m < DOCUMENT_MESSAGE_COUNT; m++)
            ovSubscribe(document, documentTopic(), m, const_cast<int*>(&documentMessageNumbers[m]),
                        watchDocument);
        documentMessages.clear();
    }
    void TearDown() override {
        for (const int& m : documentMessageNumbers)
            ovUnsubscribeReceiver(const_cast<int*>(&m));
        ovCancelMessagesOfObject(document);
        ovDelete(document->grid);
        ovDelete(document->exportSettings);
        std::free(document);
    }
};

// One settings kind seen through the same steps: make a changed copy of the document's
// record, wrap it in an action, and look at what the document and the action hold.
struct SettingsKind {
    const char* name;
    int32_t nameTextId;
    int message; // the document's announcement
    std::function<void*(Document*)> inDocument;
    std::function<void*(Document*)> changedCopy;
    std::function<UndoAction*(Document*, void*)> create;
    std::function<void*(UndoAction*)> held;
};

const SettingsKind settingsKinds[] = {
    {"grid", TEXT_CANVAS, DOCUMENT_MESSAGE_GRID,
     [](Document* d) -> void* { return documentGetGridSettings(d); },
     [](Document* d) -> void* {
         GridSettings* copy = gridSettingsCopy(documentGetGridSettings(d));
         gridSettingsSetSpacing(copy, gridSettingsGetSpacing(copy) * 2);
         return copy;
     },
     [](Document* d, void* s) {
         return &gridSettingsActionCreate(d, static_cast<GridSettings*>(s))->head;
     },
     [](UndoAction* a) -> void* { return reinterpret_cast<GridSettingsAction*>(a)->held; }},
    {"export", TEXT_EXPORT_PRINT_TITLE, DOCUMENT_MESSAGE_EXPORT,
     [](Document* d) -> void* { return documentGetExportSettings(d); },
     [](Document* d) -> void* {
         ExportSettings* copy = exportSettingsCopy(documentGetExportSettings(d));
         exportSettingsSetMargin(copy, exportSettingsGetMargin(copy) + 1);
         return copy;
     },
     [](Document* d, void* s) {
         return &exportSettingsActionCreate(d, static_cast<ExportSettings*>(s))->head;
     },
     [](UndoAction* a) -> void* { return reinterpret_cast<ExportSettingsAction*>(a)->held; }},
};

// Do, undo, redo, undo: the document alternates between the two records and the action
// always holds the other one; each run is announced once by the document.
TEST_F(SettingsActions, SwapBackAndForth) {
    for (const SettingsKind& kind : settingsKinds) {
        SCOPED_TRACE(kind.name);
        void* before = kind.inDocument(document);
        void* changed = kind.changedCopy(document);
        UndoAction* action = kind.create(document, changed);
        EXPECT_EQ(action->nameTextId, kind.nameTextId);
        EXPECT_EQ(ovGetListCount(&action->subActions), 0u);
        EXPECT_EQ(kind.held(action), changed);
        const int32_t directions[] = {UNDO_DIRECTION_DO, UNDO_DIRECTION_UNDO, UNDO_DIRECTION_REDO,
                                      UNDO_DIRECTION_UNDO};
        for (int32_t direction : directions) {
            SCOPED_TRACE(direction);
            void* expectedIn = kind.held(action);
            void* expectedHeld = kind.inDocument(document);
            action->perform(action, direction);
            EXPECT_EQ(kind.inDocument(document), expectedIn);
            EXPECT_EQ(kind.held(action), expectedHeld);
            ovRunNotifier();
            EXPECT_EQ(documentMessages, std::vector<int>{kind.message});
            documentMessages.clear();
        }
        // An even number of runs in any directions: back as before, the action as made.
        EXPECT_EQ(kind.inDocument(document), before);
        EXPECT_EQ(kind.held(action), changed);
        ovDelete(action); // frees the changed copy
    }
}

// The document's settings go with the document, the held ones with the action, whichever
// side they are on when the action ends (the sanitizer build reports a leak or a double
// free).
TEST_F(SettingsActions, HeldRecordEndsWithTheAction) {
    for (const SettingsKind& kind : settingsKinds) {
        SCOPED_TRACE(kind.name);
        for (int runs = 0; runs < 3; runs++) {
            UndoAction* action = kind.create(document, kind.changedCopy(document));
            const int32_t order[] = {UNDO_DIRECTION_DO, UNDO_DIRECTION_UNDO, UNDO_DIRECTION_REDO};
            for (int r = 0; r < runs; r++)
                action->perform(action, order[r]);
            EXPECT_NE(kind.held(action), kind.inDocument(document));
            ovDelete(action);
        }
    }
    ovRunNotifier();
}

// In a group, settings changes are taken back in reverse: two grid changes undone end at
// the first settings, not at the intermediate ones.
TEST_F(SettingsActions, GroupUndoesInReverse) {
    GridSettings* first = documentGetGridSettings(document);
    UndoAction* group = undoGroupCreate();
    GridSettings* second = gridSettingsCopy(first);
    gridSettingsSetSubdivisionsCount(second, 3);
    GridSettings* third = gridSettingsCopy(first);
    gridSettingsSetSubdivisionsCount(third, 5);
    undoActionAppend(group, &gridSettingsActionCreate(document, second)->head);
    undoActionAppend(group, &gridSettingsActionCreate(document, third)->head);
    group->perform(group, UNDO_DIRECTION_DO);
    EXPECT_EQ(documentGetGridSettings(document), third);
    group->perform(group, UNDO_DIRECTION_UNDO);
    EXPECT_EQ(documentGetGridSettings(document), first);
    group->perform(group, UNDO_DIRECTION_REDO);
    EXPECT_EQ(documentGetGridSettings(document), third);
    ovDelete(group);
    ovRunNotifier();
}

// The work as the actions see it: its document is its first field.
struct StandInWork {
    Document* document;
};

VexoWork* asWork(StandInWork* work) {
    return reinterpret_cast<VexoWork*>(work);
}

// Deliveries of workTopic's content message, by sender.
std::vector<void*> contentSenders;

void watchContent(OvMessage m) {
    contentSenders.push_back(m.object);
}

// A real work: the action renders the slot's images again through it.
TEST(ReplaceSymbolAction, SwapsTheSlotBackAndForth) {
    VexoWork* work = workCreate(nullptr);
    Document* document = work->document;
    for (uint64_t m = 0; m < DOCUMENT_MESSAGE_COUNT; m++)
        ovSubscribe(document, documentTopic(), m, const_cast<int*>(&documentMessageNumbers[m]),
                    watchDocument);
    documentMessages.clear();
    documentMessageData.clear();
    const uint8_t slot = 49;
    Symbol* before = documentGetSymbol(document, slot);
    Symbol* changed = symbolCopy(before);
    symbolSetAscii(changed, '#');
    ReplaceSymbolAction* action = replaceSymbolActionCreate(work, slot, changed);
    EXPECT_EQ(action->head.nameTextId, TEXT_SYMBOL_EDITOR);
    const int32_t directions[] = {UNDO_DIRECTION_DO, UNDO_DIRECTION_UNDO, UNDO_DIRECTION_REDO,
                                  UNDO_DIRECTION_UNDO};
    for (int32_t direction : directions) {
        SCOPED_TRACE(direction);
        Symbol* expectedIn = action->held;
        Symbol* expectedHeld = documentGetSymbol(document, slot);
        action->head.perform(&action->head, direction);
        EXPECT_EQ(documentGetSymbol(document, slot), expectedIn);
        EXPECT_EQ(action->held, expectedHeld);
        ovRunNotifier();
        EXPECT_EQ(documentMessages, std::vector<int>{DOCUMENT_MESSAGE_SYMBOL_SLOT});
        ASSERT_EQ(documentMessageData.size(), 1u);
        EXPECT_EQ(documentSymbolSlotOf(documentMessageData[0]), slot) << "the slot is announced";
        documentMessages.clear();
        documentMessageData.clear();
    }
    EXPECT_EQ(documentGetSymbol(document, slot), before);
    EXPECT_EQ(action->held, changed);
    // Deleted after a do, the action frees the document's old symbol; the new one stays.
    action->head.perform(&action->head, UNDO_DIRECTION_REDO);
    ovDelete(action);
    EXPECT_EQ(symbolGetAscii(documentGetSymbol(document, slot)), '#');
    for (const int& m : documentMessageNumbers)
        ovUnsubscribeReceiver(const_cast<int*>(&m));
    workDestroy(work);
}

Cell cell(int code, int colour) {
    return cellMake(static_cast<CellCode>(code), colour);
}

// Every run commits the edit, even an empty one, and announces the content as changed with
// the work as the sender; none has a name.
TEST(LayerEditAction, EveryRunCommitsAndAnnounces) {
    StandInWork work{nullptr};
    ovSubscribe(nullptr, workTopic(), WORK_MESSAGE_CONTENT, &contentSenders, watchContent);
    Layer* layer = layerCreate(true);
    LayerEdit* edit = layerEditCreate(layer);
    LayerEditAction* action = layerEditActionCreate(asWork(&work), edit);
    EXPECT_EQ(action->head.nameTextId, 0);
    EXPECT_EQ(action->first, nullptr);
    EXPECT_EQ(ovGetRefCount(edit), 2);
    for (int32_t direction : {UNDO_DIRECTION_DO, UNDO_DIRECTION_UNDO, UNDO_DIRECTION_REDO}) {
        contentSenders.clear();
        action->head.perform(&action->head, direction);
        ovRunNotifier();
        EXPECT_EQ(contentSenders, std::vector<void*>{&work});
        EXPECT_TRUE(layerIsEmpty(layer));
        EXPECT_FALSE(layerEditHasChanges(edit));
    }
    ovDelete(action);
    EXPECT_EQ(ovGetRefCount(edit), 1);
    ovRelease(edit);
    ovRelease(layer);
    ovUnsubscribeReceiver(&contentSenders);
}

// A stroke over existing cells: undo brings back their codes and colours, redo overwrites
// them again; the action holds the additions and the overwritten cells between the runs.
TEST(LayerEditAction, UndoRestoresOverwrittenCells) {
    StandInWork work{nullptr};
    Layer* layer = layerCreate(true);
    layerSetCell(layer, cell('a', 1), 1, 0);
    layerSetCell(layer, cell(0x80 + 5, 9), 2, 0);
    layerSetCell(layer, cell('c', 3), 9, 9);
    LayerEdit* edit = layerEditCreate(layer);
    layerEditStrokeLine(edit, cell('x', 7), false, 0, 0, 3, 0);
    layerEditRecordOverwritten(edit);
    Layer* added = edit->additions;
    Layer* removed = edit->removals;
    LayerEditAction* action = layerEditActionCreate(asWork(&work), edit);
    action->head.perform(&action->head, UNDO_DIRECTION_DO);
    EXPECT_EQ(action->first, added);
    EXPECT_EQ(action->second, removed);
    for (int64_t x = 0; x <= 3; x++)
        EXPECT_TRUE(cellEqual(layerGetCell(layer, x, 0), cell('x', 7)));
    for (int round = 0; round < 2; round++) {
        action->head.perform(&action->head, UNDO_DIRECTION_UNDO);
        EXPECT_EQ(action->first, removed);
        EXPECT_FALSE(cellHasCode(layerGetCell(layer, 0, 0)));
        EXPECT_TRUE(cellEqual(layerGetCell(layer, 1, 0), cell('a', 1)));
        EXPECT_TRUE(cellEqual(layerGetCell(layer, 2, 0), cell(0x80 + 5, 9)));
        EXPECT_FALSE(cellHasCode(layerGetCell(layer, 3, 0)));
        EXPECT_TRUE(cellEqual(layerGetCell(layer, 9, 9), cell('c', 3)));
        action->head.perform(&action->head, UNDO_DIRECTION_REDO);
        EXPECT_EQ(action->first, added);
        EXPECT_TRUE(cellEqual(layerGetCell(layer, 2, 0), cell('x', 7)));
    }
    ovDelete(action);
    ovRelease(edit);
    ovRelease(layer);
    ovRunNotifier();
}

// What a layer holds, exactly: its cells, every element with the number of chunks listing
// it, and for an owning layer the edges each listed point is linked with.
struct LayerState {
    std::map<std::pair<int64_t, int64_t>, std::pair<int, int>> cells;
    std::map<Element*, int> listings;
    std::map<Element*, std::vector<Element*>> links;
    bool operator==(const LayerState& o) const {
        return cells == o.cells && listings == o.listings && links == o.links;
    }
};

LayerState stateOf(Layer* layer) {
    LayerState state;
    vexotest::forEachLayerCell(layer, [&](int64_t x, int64_t y, Cell c) {
        state.cells[{x, y}] = {c.code, c.colour};
    });
    vexotest::forEachLayerListing(layer, [&](Element* e) {
        state.listings[e]++;
        if (e->kind != ELEMENT_JOINT_POINT || !layerOwnsElements(layer)) return;
        std::vector<Element*>& edges = state.links[e];
        edges.clear();
        OvListIterator ei;
        ovInitListIterator(&ei, &reinterpret_cast<Point*>(e)->edges);
        while (ovIterateListForward(&ei))
            edges.push_back(static_cast<Element*>(ovGetListCurrent(&ei)));
    });
    return state;
}

// A document edit and a selection, driven by random gestures the way the tools drive them,
// each gesture committed as one group of two layer edit actions.
struct EditSession {
    std::mt19937 random;
    StandInWork work{nullptr};
    Layer* layer = layerCreate(true);
    LayerEdit* document = layerEditCreate(layer);
    LayerEdit* floating = layerEditCreate(nullptr);
    bool selected = false; // the selection is still what was taken from the document
    std::vector<UndoAction*> done;

    explicit EditSession(unsigned seed) : random(seed) {
        for (int i = 0; i < 60; i++)
            layerSetCell(layer, randomCell(), coordinate(), coordinate());
        for (int i = 0; i < 6; i++)
            addEdge(layer);
    }
    ~EditSession() {
        for (UndoAction* a : done)
            ovDelete(a);
        ovRelease(floating);
        ovRelease(document);
        ovRelease(layer);
    }

    int64_t below(int64_t n) { return static_cast<int64_t>(random() % static_cast<uint64_t>(n)); }
    double coordinate() { return static_cast<double>(below(41) - 20); }
    double fraction() { return static_cast<double>(below(1000)) / 1000.0; }
    Cell randomCell() {
        int code =
            below(3) ? 'A' + static_cast<int>(below(26)) : 0x80 + static_cast<int>(below(50));
        return cell(code, static_cast<int>(below(60)));
    }
    OvRect randomRect() {
        return OvRect{{coordinate() + fraction(), coordinate() + fraction()},
                      {1 + fraction() * 8, 1 + fraction() * 8}};
    }
    void addEdge(Layer* into) {
        Point* a = layerAddJointPoint(into, coordinate(), coordinate());
        Point* b = layerAddJointPoint(into, coordinate() + 1, coordinate());
        layerAddEdge(into, a, b, static_cast<int32_t>(below(60)), static_cast<int32_t>(below(5)),
                     static_cast<int32_t>(below(6)), static_cast<int32_t>(below(6)),
                     static_cast<uint32_t>(below(4)));
    }
    // Some element of the layer, or null.
    Element* someElement(Layer* from, int32_t kind) {
        std::vector<Element*> found;
        for (auto& [e, n] : stateOf(from).listings)
            if (e->kind == kind) found.push_back(e);
        return found.empty()
                   ? nullptr
                   : found[static_cast<size_t>(below(static_cast<int64_t>(found.size())))];
    }
    void deselect() {
        layerEditRemoveAll(floating);
        selected = false;
    }

    void gesture() {
        int kind = static_cast<int>(below(selected ? 9 : 8));
        if (kind != 6 && kind != 8) deselect();
        int steps = 1 + static_cast<int>(below(3));
        switch (kind) {
        case 0: // Draw
            for (int i = 0; i < steps; i++) {
                Cell c = randomCell();
                layerEditStrokeLine(document, c, cellIsSymbol(c) && below(2), coordinate(),
                                    coordinate(), coordinate(), coordinate());
            }
            break;
        case 1: // Paint Brush
            for (int i = 0; i < steps; i++)
                layerEditPaintRect(document, static_cast<int32_t>(below(5)),
                                   static_cast<int32_t>(below(60)), below(2), randomRect());
            break;
        case 2: // Eraser
            for (int i = 0; i < steps; i++)
                layerEditEraseRect(document, randomRect());
            break;
        case 3: // Lines
            addEdge(document->additions);
            break;
        case 4: // Arrows on an edge
            if (Element* e = someElement(layer, ELEMENT_EDGE))
                layerEditSetEdgeArrowHead(document, reinterpret_cast<Edge*>(e),
                                          static_cast<int32_t>(below(6)), coordinate(),
                                          coordinate(), coordinate(), coordinate());
            break;
        case 5: { // elements and cells handed in one by one
            if (Element* e = someElement(layer, ELEMENT_EDGE))
                layerEditAddOrRemoveElement(document, e, false);
            CellMarker* marker = cellMarkerCreate(randomCell(), coordinate(), coordinate());
            layerEditAddOrRemoveElement(document, &marker->head, below(2));
            ovRelease(marker);
            break;
        }
        case 6: // Select
        case 7:
            deselect();
            layerEditSelectRect(document, floating, true, below(2), randomRect());
            selected = true;
            break;
        case 8: { // lift, then drag the selection about
            layerEditLiftSelection(document, floating, below(2));
            double dx = 0, dy = 0;
            layerEditMoveSelection(document, floating, 0, 0);
            for (int i = 0; i < steps; i++) {
                if (below(3)) {
                    dx = coordinate() / 4;
                    dy = coordinate() / 4;
                }
                layerEditDiscardAdditions(document);
                layerEditMoveSelection(document, floating, dx, dy);
            }
            break;
        }
        }
        commit();
    }

    // The work's commit of its pending edits.
    void commit() {
        if (!layerEditHasChanges(document) && !layerEditHasChanges(floating)) return;
        layerEditRefreshBase(document);
        layerEditRefreshBase(floating);
        layerEditRecordOverwritten(document);
        layerEditRecordOverwritten(floating);
        UndoAction* group = undoGroupCreate();
        undoActionAppend(group, &layerEditActionCreate(asWork(&work), document)->head);
        undoActionAppend(group, &layerEditActionCreate(asWork(&work), floating)->head);
        group->perform(group, UNDO_DIRECTION_DO);
        done.push_back(group);
    }

    std::pair<LayerState, LayerState> state() { return {stateOf(layer), stateOf(floating->base)}; }
};

// Random sessions: every undo gives back exactly the state before its step (the same cells,
// the same element records, the same links), every redo the state after it; an undo in the
// middle followed by new steps drops the undone actions without disturbing the rest.
TEST(LayerEditAction, UndoingAndRedoingRandomSessionsIsExact) {
    for (unsigned seed = 1; seed <= 12; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        EditSession session(seed);
        std::vector<std::pair<LayerState, LayerState>> states{session.state()};
        auto run = [&](int gestures) {
            for (int i = 0; i < gestures; i++) {
                size_t count = session.done.size();
                session.gesture();
                if (session.done.size() != count) states.push_back(session.state());
            }
        };
        run(30);
        // Undo a few, drop them as the work does when a new action is recorded, go on.
        for (int i = 0; i < 5 && !session.done.empty(); i++) {
            UndoAction* last = session.done.back();
            last->perform(last, UNDO_DIRECTION_UNDO);
            session.done.pop_back();
            ovDelete(last);
            states.pop_back();
            ASSERT_TRUE(session.state() == states.back()) << "undo before dropping " << i;
        }
        session.selected = false;
        run(30);
        const std::pair<LayerState, LayerState> final = session.state();
        ASSERT_GT(session.done.size(), 20u);
        for (size_t i = session.done.size(); i-- > 0;) {
            session.done[i]->perform(session.done[i], UNDO_DIRECTION_UNDO);
            ASSERT_TRUE(session.state() == states[i]) << "undo of step " << i;
        }
        for (size_t i = 0; i < session.done.size(); i++) {
            session.done[i]->perform(session.done[i], UNDO_DIRECTION_REDO);
            ASSERT_TRUE(session.state() == states[i + 1]) << "redo of step " << i;
        }
        EXPECT_TRUE(session.state() == final);
    }
}

} // namespace
