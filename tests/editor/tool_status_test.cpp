// Tool status: what a new view starts with, which operation announces which message, the
// tool in force under the temporary tools, and repairing values from a stored setup.
#include <gtest/gtest.h>

#include <QSettings>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "editor/tool_status.h"
#include "foundation/notifier.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/test_support.h"
#include "toolkit/preferences.h"

namespace {

// A preference store of its own and one notifier for the whole program (the topic id is
// registered once per process).
struct ToolEnvironment : ::testing::Environment {
    // Runs once before the first test. The variable has to be set before a test first asks for the
    // preferences store, because the fixture clears that store for every test. The last argument
    // of setenv replaces a value already present, so the clearing works on the scratch directory
    // and not on the settings of whoever runs the tests.
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (vexotest::scratchDir() + "/config").c_str(), 1);
        notifier = ovNewNotifier();
        // Subscribing and running the notifier take no notifier argument further down, so they
        // depend on this one being the current one.
        ovSetCurrentNotifier(notifier);
    }
    void TearDown() override { ovDeleteNotifier(notifier); }
    OvNotifier* notifier = nullptr;
};
// GoogleTest takes ownership of the environment and deletes it, so nothing here may. The variable
// exists only so that the registration runs during static initialization, before the tests start.
const auto* environment = ::testing::AddGlobalTestEnvironment(new ToolEnvironment);

// Deliveries as "message@sender", the sender named "s" for the status under test.
std::vector<std::string> seen;
// Used only for comparing addresses in watch. It has to follow every replacement of the status
// under test, or that status's own messages are logged with "@?".
ToolStatus* watched = nullptr;
// The address of each entry serves as a receiver and the value at that address is the message
// number. This is how the single callback tells the four messages apart: an entry's value must
// equal its index.
const int messageNumbers[TOOL_STATUS_MESSAGE_COUNT] = {0, 1, 2, 3};

// Turns a delivery into text that can be compared: message 3 from the watched status becomes
// "3@s", the same message from another status "3@?".
void watch(OvMessage m) {
    std::string entry = std::to_string(*static_cast<const int*>(m.receiver));
    entry += m.object == watched ? "@s" : "@?";
    seen.push_back(entry);
}

// Every test starts from a fresh installation: an empty store with the defaults
// registered, and a new status watched on all four messages.
struct ToolStatusTest : ::testing::Test {
    ToolStatus* status = nullptr;
    // The order matters. The store is emptied and the defaults are registered before the status is
    // created, because a new status takes its starting values from the preferences. A tool or grid
    // setting stored by an earlier test would otherwise show up here.
    void SetUp() override {
        auto* store = reinterpret_cast<QSettings*>(ovGetPreferencesStore());
        store->clear();
        store->sync();
        prefsRegisterAll();
        status = toolStatusCreate();
        watched = status;
        // The null sender subscribes to the topic whatever status sends. That lets a test replace
        // the status, or create a second one, without subscribing again.
        for (uint64_t m = 0; m < TOOL_STATUS_MESSAGE_COUNT; m++)
            ovSubscribe(nullptr, toolStatusTopic(), m, const_cast<int*>(&messageNumbers[m]), watch);
        seen.clear();
    }
    void TearDown() override {
        // The loop variable has to be a reference: the receiver is identified by its address, and
        // a copy of the number would have a different one. The const_cast only satisfies the
        // parameter type, since watch just reads the number.
        for (const int& m : messageNumbers)
            ovUnsubscribeReceiver(const_cast<int*>(&m));
        toolStatusDestroy(status);
    }
    // Messages wait until the notifier runs, so this runs it first and then hands over the log and
    // empties it. Each call therefore returns only what arrived since the last one, in order of
    // delivery.
    std::vector<std::string> delivered() {
        ovRunNotifier();
        std::vector<std::string> out = seen;
        seen.clear();
        return out;
    }
};

TEST_F(ToolStatusTest, NewViewOfAFreshInstallation) {
    EXPECT_EQ(toolStatusGetTool(status), TOOL_DRAW);
    EXPECT_EQ(toolStatusGetToolInForce(status), TOOL_DRAW);
    EXPECT_EQ(toolStatusGetQuickSymbolId(status), 2);
    EXPECT_EQ(toolStatusGetQuickColorId(status), 0u);
    // The quick slots by index. A new status stands at index 0, which is why the current symbol
    // and colour above equal the first entries, 2 and 0.
    const uint8_t symbols[] = {2, 1, 6, 3, 4};
    const uint32_t colours[] = {0, 20, 22, 24, 26};
    for (uint64_t i = 0; i < 5; i++) {
        EXPECT_EQ(toolStatusGetQuickSymbolIdAt(status, i), symbols[i]) << i;
        EXPECT_EQ(toolStatusGetQuickColorIdAt(status, i), colours[i]) << i;
    }
    EXPECT_EQ(toolStatusGetLineThickness(status), 2); // Thin
    EXPECT_EQ(toolStatusGetArrowHead(status), 3);
    EXPECT_TRUE(toolStatusIsGridVisible(status));
    EXPECT_FALSE(toolStatusIsCrosshairVisible(status));
    EXPECT_FALSE(toolStatusIsRulerVisible(status));
    EXPECT_FALSE(toolStatusIsTemporaryHand(status));
    EXPECT_FALSE(toolStatusIsTemporaryEraser(status));
    EXPECT_TRUE(delivered().empty());
}

// What the user chose last, through the preferences, is what the next view starts with.
TEST_F(ToolStatusTest, NewViewFollowsThePreferences) {
    prefsSetCurrentTool(TOOL_SELECT);
    prefsSetGridVisible(false);
    prefsSetCrosshairVisible(true);
    prefsSetRulerVisible(true);
    // The fixture's status was created before the preferences changed, so a second one is needed
    // to see them. The fixture does not know about it, and the test destroys it itself.
    ToolStatus* next = toolStatusCreate();
    EXPECT_EQ(toolStatusGetTool(next), TOOL_SELECT);
    EXPECT_FALSE(toolStatusIsGridVisible(next));
    EXPECT_TRUE(toolStatusIsCrosshairVisible(next));
    EXPECT_TRUE(toolStatusIsRulerVisible(next));
    toolStatusDestroy(next);
}

// Each operation on a new status: the messages it announces and what it leaves.
TEST_F(ToolStatusTest, OperationsAnnounceTheirMessage) {
    // The messages are compared as a whole list, so a missing, additional or reordered one fails
    // the case. The check then looks at the state left behind.
    struct Case {
        const char* name;
        std::function<void(ToolStatus*)> operation;
        std::vector<std::string> messages;
        std::function<bool(const ToolStatus*)> check;
    };
    using S = const ToolStatus*;
    // Message 0 goes with the quick colour, 2 with the quick symbol, 3 with the view toggles, and
    // 1 with line thickness, arrow head, tool and temporary tools. Only the two index setters stay
    // silent when nothing changes; the value setters announce even when given the value already
    // held.
    const std::vector<Case> cases = {
        {"quick colour index unchanged",
         [](ToolStatus* s) { toolStatusSetQuickColorIndex(s, 0); },
         {},
         [](S s) { return toolStatusGetQuickColorId(s) == 0; }},
        {"quick colour index changed",
         [](ToolStatus* s) { toolStatusSetQuickColorIndex(s, 3); },
         {"0@s"},
         [](S s) { return toolStatusGetQuickColorId(s) == 24; }},
        {"quick colour set to its value",
         [](ToolStatus* s) { toolStatusSetQuickColorId(s, 0); },
         {"0@s"},
         [](S s) { return toolStatusGetQuickColorId(s) == 0; }},
        {"quick colour at the current index",
         [](ToolStatus* s) {
             // The value goes into the slot that the index selects: slot 4 changes from 26 to 7
             // while slot 0 keeps its 0. Both calls announce the same message, and both deliveries
             // are expected, not one merged one.
             toolStatusSetQuickColorIndex(s, 4);
             toolStatusSetQuickColorId(s, 7);
         },
         {"0@s", "0@s"},
         [](S s) {
             return toolStatusGetQuickColorIdAt(s, 4) == 7 &&
                    toolStatusGetQuickColorIdAt(s, 0) == 0;
         }},
        {"quick symbol index unchanged",
         [](ToolStatus* s) { toolStatusSetQuickSymbolIndex(s, 0); },
         {},
         [](S s) { return toolStatusGetQuickSymbolId(s) == 2; }},
        {"quick symbol index changed",
         [](ToolStatus* s) { toolStatusSetQuickSymbolIndex(s, 2); },
         {"2@s"},
         [](S s) { return toolStatusGetQuickSymbolId(s) == 6; }},
        {"quick symbol at the current index",
         [](ToolStatus* s) {
             // Slot 1 changes from 1 to 49 and slot 0 keeps its 2. The index stays where it was
             // put.
             toolStatusSetQuickSymbolIndex(s, 1);
             toolStatusSetQuickSymbolId(s, 49);
         },
         {"2@s", "2@s"},
         [](S s) {
             return toolStatusGetQuickSymbolIndex(s) == 1 &&
                    toolStatusGetQuickSymbolIdAt(s, 1) == 49 &&
                    toolStatusGetQuickSymbolIdAt(s, 0) == 2;
         }},
        {"line thickness unchanged",
         [](ToolStatus* s) { toolStatusSetLineThickness(s, 2); },
         {"1@s"},
         [](S s) { return toolStatusGetLineThickness(s) == 2; }},
        {"line thickness",
         [](ToolStatus* s) { toolStatusSetLineThickness(s, 4); },
         {"1@s"},
         [](S s) { return toolStatusGetLineThickness(s) == 4; }},
        {"arrow head",
         [](ToolStatus* s) { toolStatusSetArrowHead(s, 5); },
         {"1@s"},
         [](S s) { return toolStatusGetArrowHead(s) == 5; }},
        {"tool unchanged",
         [](ToolStatus* s) { toolStatusSetTool(s, TOOL_DRAW); },
         {"1@s"},
         [](S s) { return toolStatusGetTool(s) == TOOL_DRAW; }},
        {"tool",
         [](ToolStatus* s) { toolStatusSetTool(s, TOOL_TEXT); },
         {"1@s"},
         [](S s) { return toolStatusGetTool(s) == TOOL_TEXT; }},
        {"space hand",
         [](ToolStatus* s) { toolStatusSetSpaceHand(s, true); },
         {"1@s"},
         [](S s) { return toolStatusIsTemporaryHand(s); }},
        {"space hand off while off",
         [](ToolStatus* s) { toolStatusSetSpaceHand(s, false); },
         {"1@s"},
         [](S s) { return !toolStatusIsTemporaryHand(s); }},
        {"button hand",
         [](ToolStatus* s) { toolStatusSetButtonHand(s, true); },
         {"1@s"},
         [](S s) { return toolStatusIsTemporaryHand(s); }},
        {"space up, button still down",
         [](ToolStatus* s) {
             // Space and button are remembered separately, and the Hand lasts while either is on.
             // With one shared flag, the third call would end it although the button is still
             // down.
             toolStatusSetSpaceHand(s, true);
             toolStatusSetButtonHand(s, true);
             toolStatusSetSpaceHand(s, false);
         },
         {"1@s", "1@s", "1@s"},
         [](S s) { return toolStatusIsTemporaryHand(s); }},
        {"clear both hands",
         [](ToolStatus* s) {
             // One clear ends the Hand from both sources and announces once, hence three messages
             // for three calls.
             toolStatusSetSpaceHand(s, true);
             toolStatusSetButtonHand(s, true);
             toolStatusClearTemporaryHand(s);
         },
         {"1@s", "1@s", "1@s"},
         [](S s) { return !toolStatusIsTemporaryHand(s); }},
        {"button eraser",
         [](ToolStatus* s) { toolStatusSetButtonEraser(s, true); },
         {"1@s"},
         [](S s) { return toolStatusIsTemporaryEraser(s); }},
        {"clear eraser",
         [](ToolStatus* s) {
             toolStatusSetButtonEraser(s, true);
             toolStatusClearTemporaryEraser(s);
         },
         {"1@s", "1@s"},
         [](S s) { return !toolStatusIsTemporaryEraser(s); }},
        {"clearing the eraser keeps the hand",
         [](ToolStatus* s) {
             // The eraser has a state of its own next to the Hand, so clearing it must bring the
             // Hand back into view and not end both.
             toolStatusSetSpaceHand(s, true);
             toolStatusSetButtonEraser(s, true);
             toolStatusClearTemporaryEraser(s);
         },
         {"1@s", "1@s", "1@s"},
         [](S s) { return toolStatusIsTemporaryHand(s) && !toolStatusIsTemporaryEraser(s); }},
        {"grid toggled",
         [](ToolStatus* s) { EXPECT_FALSE(toolStatusToggleGrid(s)); },
         {"3@s"},
         [](S s) { return !toolStatusIsGridVisible(s); }},
        {"crosshair toggled",
         [](ToolStatus* s) { EXPECT_TRUE(toolStatusToggleCrosshair(s)); },
         {"3@s"},
         [](S s) { return toolStatusIsCrosshairVisible(s) && toolStatusIsGridVisible(s); }},
        {"ruler toggled twice",
         [](ToolStatus* s) {
             // A toggle returns the new visibility. The ruler starts hidden, so the first call
             // gives true and the second false.
             EXPECT_TRUE(toolStatusToggleRuler(s));
             EXPECT_FALSE(toolStatusToggleRuler(s));
         },
         {"3@s", "3@s"},
         [](S s) { return !toolStatusIsRulerVisible(s); }},
        {"view toggles leave the temporary tools",
         [](ToolStatus* s) {
             toolStatusSetButtonHand(s, true);
             toolStatusToggleGrid(s);
         },
         {"1@s", "3@s"},
         [](S s) { return toolStatusIsTemporaryHand(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new status, so no case builds on the state of the one before. The
        // fixture's pointer is replaced as well, which leaves TearDown the last status to destroy.
        toolStatusDestroy(status);
        // Operations must not reach the preferences: the crosshair case expects a visible grid
        // although the case before it hid the grid on its own status.
        status = toolStatusCreate();
        watched = status;
        c.operation(status);
        EXPECT_EQ(delivered(), c.messages);
        EXPECT_TRUE(c.check(status));
    }
}

// Copying takes every field, the temporary-tool bits included, and announces nothing.
TEST_F(ToolStatusTest, CopyTakesEveryField) {
    // Each value set here differs from what a new status holds, for example thickness 0 against 2
    // and slot 3 holding 17 against 3. A field that the copy missed would keep its default and
    // fail below.
    toolStatusSetQuickSymbolIndex(status, 3);
    toolStatusSetQuickSymbolId(status, 17);
    toolStatusSetQuickColorIndex(status, 2);
    toolStatusSetQuickColorId(status, 45);
    toolStatusSetLineThickness(status, 0);
    toolStatusSetArrowHead(status, 1);
    toolStatusSetTool(status, TOOL_LINES);
    toolStatusSetSpaceHand(status, true);
    toolStatusSetButtonEraser(status, true);
    toolStatusToggleRuler(status);
    // Throws away the messages of the setup calls, so that the empty list expected after the copy
    // speaks for the copy alone. Messages from either status would be logged.
    delivered();
    ToolStatus* copy = toolStatusCreate();
    toolStatusCopy(copy, status);
    EXPECT_TRUE(delivered().empty());
    EXPECT_EQ(toolStatusGetQuickSymbolIndex(copy), 3u);
    EXPECT_EQ(toolStatusGetQuickSymbolId(copy), 17);
    EXPECT_EQ(toolStatusGetQuickColorIndex(copy), 2u);
    EXPECT_EQ(toolStatusGetQuickColorId(copy), 45u);
    EXPECT_EQ(toolStatusGetLineThickness(copy), 0);
    EXPECT_EQ(toolStatusGetArrowHead(copy), 1);
    EXPECT_EQ(toolStatusGetTool(copy), TOOL_LINES);
    // Comparing the whole field also covers what the getters cannot tell apart, such as whether
    // space or the button turned the Hand on.
    EXPECT_EQ(copy->flags, status->flags);
    EXPECT_TRUE(toolStatusIsTemporaryHand(copy));
    EXPECT_TRUE(toolStatusIsTemporaryEraser(copy));
    EXPECT_TRUE(toolStatusIsRulerVisible(copy));
    toolStatusDestroy(copy);
}

// The temporary Eraser before the temporary Hand before the chosen tool.
TEST_F(ToolStatusTest, ToolInForce) {
    // The inputs are named after keys and buttons: space and middle each turn on the Hand, right
    // turns on the Eraser. The table holds all eight combinations.
    struct Case {
        bool space, middle, right;
        int32_t expected;
    };
    const Case cases[] = {
        {false, false, false, TOOL_TEXT},  {true, false, false, TOOL_HAND},
        {false, true, false, TOOL_HAND},   {true, true, false, TOOL_HAND},
        {false, false, true, TOOL_ERASER}, {true, false, true, TOOL_ERASER},
        {false, true, true, TOOL_ERASER},  {true, true, true, TOOL_ERASER},
    };
    // Text is neither the starting tool nor one of the temporary ones, so a wrong fallback cannot
    // pass unnoticed.
    toolStatusSetTool(status, TOOL_TEXT);
    for (const Case& c : cases) {
        // The trace shows the three inputs as digits: "101" means space and right are on, where
        // the Eraser is expected.
        SCOPED_TRACE(std::to_string(c.space) + std::to_string(c.middle) + std::to_string(c.right));
        // The status is reused from case to case, so all three inputs are set every time,
        // including those that are off.
        toolStatusSetSpaceHand(status, c.space);
        toolStatusSetButtonHand(status, c.middle);
        toolStatusSetButtonEraser(status, c.right);
        EXPECT_EQ(toolStatusGetToolInForce(status), c.expected);
        // The temporary tools only cover the chosen tool; it has to be still there once they end.
        EXPECT_EQ(toolStatusGetTool(status), TOOL_TEXT);
    }
}

// Values as a stored window setup may hold them: each one out of range goes back to its
// own default, the others stay.
TEST_F(ToolStatusTest, KeepInRangeRepairsEachFieldAlone) {
    // The default for a bad tool is the one in the preferences. Hexagons differs both from the
    // Draw of a fresh installation and from the Arrows of the valid setup, so the result shows
    // where the repaired value came from.
    prefsSetCurrentTool(TOOL_HEXAGONS);
    // The spoiling writes straight into the fields, past the setters, as loaded data would.
    struct Case {
        const char* name;
        std::function<void(ToolStatus*)> spoil;
        std::function<bool(const ToolStatus*)> check;
    };
    using S = const ToolStatus*;
    // The cases sit just past the limits: index 5 with five slots, symbol 50, colour 81, thickness
    // -1 and 5, arrow head 0 and 6. A repaired index goes to 0 but leaves the slots alone, so the
    // current symbol is then 40. A repaired slot gets the default of its own position, 6 for
    // symbol slot 2 and 26 for colour slot 4. The largest unsigned index would turn into -1 in a
    // signed comparison and slip under an upper limit.
    const std::vector<Case> cases = {
        {"nothing out of range", [](ToolStatus*) {},
         [](S s) { return s->quickSymbolIndex == 3 && s->tool == TOOL_ARROWS; }},
        {"quick symbol index", [](ToolStatus* s) { s->quickSymbolIndex = 5; },
         [](S s) { return s->quickSymbolIndex == 0 && toolStatusGetQuickSymbolId(s) == 40; }},
        {"huge quick colour index", [](ToolStatus* s) { s->quickColorIndex = ~uint64_t(0); },
         [](S s) { return s->quickColorIndex == 0 && s->quickSymbolIndex == 3; }},
        {"symbol slot", [](ToolStatus* s) { s->quickSymbolIds[2] = 50; },
         [](S s) { return s->quickSymbolIds[2] == 6 && s->quickSymbolIds[1] == 41; }},
        {"colour id", [](ToolStatus* s) { s->quickColorIds[4] = 81; },
         [](S s) { return s->quickColorIds[4] == 26 && s->quickColorIds[3] == 77; }},
        {"negative line thickness", [](ToolStatus* s) { s->lineThickness = -1; },
         [](S s) { return s->lineThickness == 2 && s->arrowHead == 5; }},
        {"line thickness past Thick", [](ToolStatus* s) { s->lineThickness = 5; },
         [](S s) { return s->lineThickness == 2; }},
        {"no arrow head", [](ToolStatus* s) { s->arrowHead = 0; },
         [](S s) { return s->arrowHead == 3 && s->lineThickness == 4; }},
        {"arrow head past the last", [](ToolStatus* s) { s->arrowHead = 6; },
         [](S s) { return s->arrowHead == 3; }},
        {"tool past Text", [](ToolStatus* s) { s->tool = 11; },
         [](S s) { return s->tool == TOOL_HEXAGONS; }},
        {"negative tool", [](ToolStatus* s) { s->tool = -3; },
         [](S s) { return s->tool == TOOL_HEXAGONS && s->quickColorIndex == 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A valid setup that differs from the defaults everywhere.
        status->quickSymbolIndex = 3;
        status->quickColorIndex = 4;
        // Fills the symbol slots with 40 to 44 and the colour slots with 80 down to 76, so every
        // slot is distinct and a neighbour changed by mistake can be recognised.
        for (int i = 0; i < 5; i++) {
            status->quickSymbolIds[i] = uint8_t(40 + i);
            status->quickColorIds[i] = uint32_t(80 - i);
        }
        status->lineThickness = 4;
        status->arrowHead = 5;
        status->tool = TOOL_ARROWS;
        status->flags = TOOL_STATUS_SPACE_HAND | TOOL_STATUS_RULER_VISIBLE;
        c.spoil(status);
        toolStatusKeepInRange(status);
        EXPECT_TRUE(c.check(status));
        // The repair concerns only the ranged values; the flags have to come through unchanged in
        // every case.
        EXPECT_EQ(status->flags, TOOL_STATUS_SPACE_HAND | TOOL_STATUS_RULER_VISIBLE);
    }
    // Checked once after the loop, so it covers all the cases: neither the direct writes nor the
    // repairs may announce anything.
    EXPECT_TRUE(delivered().empty());
}

} // namespace
