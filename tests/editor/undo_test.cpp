// Undo actions: the order in which a group runs its steps, ownership of sub-actions, and
// the settings actions swapping the document's records back and forth.
#include <gtest/gtest.h>

#include <QSettings>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/app_preferences.h"
#include "app/text_ids.h"
#include "document/document.h"
#include "document/export_settings.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "editor/undo_action.h"
#include "foundation/notifier.h"
#include "tests/support/test_support.h"
#include "toolkit/preferences.h"

namespace {

// A preference store of its own (documents read and write it) and one notifier for the
// whole program.
struct UndoEnvironment : ::testing::Environment {
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (vexotest::scratchDir() + "/config").c_str(), 1);
        notifier = ovNewNotifier();
        ovSetCurrentNotifier(notifier);
        auto* store = reinterpret_cast<QSettings*>(ovGetPreferencesStore());
        store->clear();
        prefsRegisterAll();
    }
    void TearDown() override { ovDeleteNotifier(notifier); }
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
const int documentMessageNumbers[DOCUMENT_MESSAGE_COUNT] = {0, 1, 2, 3};

void watchDocument(OvMessage m) {
    documentMessages.push_back(*static_cast<const int*>(m.receiver));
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

} // namespace
