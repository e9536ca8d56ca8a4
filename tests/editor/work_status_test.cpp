// Work status: which changes are announced, the busy text, and which of the three levels
// decides for a view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/work_status.h"
#include "foundation/notifier.h"
#include "foundation/string.h"

namespace {

// One notifier for the whole program: the topic id is registered once per process.
struct NotifierEnvironment : ::testing::Environment {
    void SetUp() override {
        notifier = ovNewNotifier();
        ovSetCurrentNotifier(notifier);
    }
    void TearDown() override { ovDeleteNotifier(notifier); }
    OvNotifier* notifier = nullptr;
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new NotifierEnvironment);

// What a watcher saw at each delivery: the sender, its state and its text then.
struct Seen {
    void* sender;
    int32_t state;
    std::string text;
};
std::vector<Seen> seen;

void watch(OvMessage m) {
    auto* status = static_cast<WorkStatus*>(m.object);
    OvString* text = workStatusGetText(status);
    seen.push_back(
        {m.object, workStatusGetState(status), text ? ovGetStringUTF8Pointer(text) : "<none>"});
}

struct WorkStatusTest : ::testing::Test {
    WorkStatus* status = nullptr;
    int receiver = 0;
    void SetUp() override {
        seen.clear();
        status = workStatusCreate();
        ovSubscribe(nullptr, workStatusTopic(), WORK_STATUS_MESSAGE_CHANGED, &receiver, watch);
    }
    void TearDown() override {
        workStatusDestroy(status);
        ovUnsubscribeReceiver(&receiver);
    }
};

// A step sets a state (text null) or a busy text (text set; "" stands for null).
struct Step {
    int32_t state;
    const char* busyText;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
    size_t announcements; // deliveries after all steps
    int32_t finalState;
    const char* finalText; // "<none>" without a text
};

TEST_F(WorkStatusTest, AnnouncesChangesAndKeepsTheBusyText) {
    const std::vector<Sequence> sequences = {
        {"new record", {}, 0, 0, "<none>"},
        {"same state twice", {{9, nullptr}, {9, nullptr}}, 1, 9, "<none>"},
        {"state it already has", {{0, nullptr}}, 0, 0, "<none>"},
        {"two states", {{10, nullptr}, {4, nullptr}}, 2, 4, "<none>"},
        {"same busy text twice", {{1, "Saving"}, {1, "Saving"}}, 2, 1, "Saving"},
        {"busy text replaced", {{1, "Opening"}, {1, "Exporting"}}, 2, 1, "Exporting"},
        {"busy without text", {{1, "Printing"}, {1, ""}}, 2, 1, "<none>"},
        {"busy by state only", {{1, nullptr}}, 1, 1, "<none>"},
        {"ready after busy", {{1, "Opening"}, {9, nullptr}}, 2, 9, "<none>"},
        {"busy state kept", {{1, "Opening"}, {1, nullptr}}, 1, 1, "Opening"},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.name);
        workStatusDestroy(status);
        status = workStatusCreate();
        seen.clear();
        for (const Step& step : s.steps) {
            if (step.busyText)
                workStatusSetBusyText(status, *step.busyText ? step.busyText : nullptr);
            else
                workStatusSet(status, step.state);
        }
        ovRunNotifier();
        EXPECT_EQ(seen.size(), s.announcements);
        for (const Seen& one : seen)
            EXPECT_EQ(one.sender, status);
        EXPECT_EQ(workStatusGetState(status), s.finalState);
        OvString* text = workStatusGetText(status);
        EXPECT_EQ(text ? std::string(ovGetStringUTF8Pointer(text)) : "<none>", s.finalText);
    }
}

// The record keeps its own copy: the caller's text may go right after the call.
TEST_F(WorkStatusTest, BusyTextIsCopied) {
    char text[] = "Initializing";
    workStatusSetBusyText(status, text);
    text[0] = 'X';
    ovRunNotifier();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Initializing");
}

// A destroyed record's queued change must not reach the watchers: the next record may get
// the same address.
TEST_F(WorkStatusTest, DestroyDropsQueuedAnnouncements) {
    WorkStatus* other = workStatusCreate();
    workStatusSet(other, 9);
    workStatusSetBusyText(other, "Saving");
    workStatusDestroy(other);
    workStatusSet(status, 10);
    ovRunNotifier();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].sender, status);
}

// The three levels for one view: the first that does not pass the decision on decides,
// and the canvas takes editing input only in the collapsed and tools modes.
TEST(WorkStatusInForce, FirstDecidingLevelWins) {
    struct Case {
        const char* name;
        int32_t app, work, view; // -1: no such record
        int32_t expected;
        bool canvasInput;
    };
    const Case cases[] = {
        {"ready, idle, canvas settings", 9, 10, 6, 6, false},
        {"ready, idle, collapsed", 9, 10, 3, 3, true},
        {"ready, idle, tools", 9, 10, 4, 4, true},
        {"ready, idle, about", 9, 10, 2, 2, false},
        {"ready, idle, export", 9, 10, 8, 8, false},
        {"application busy over tools", 1, 10, 4, 1, false},
        {"application busy over collapsed", 1, 10, 3, 1, false},
        {"application busy over a busy work", 1, 1, 4, 1, false},
        {"no active view", 0, 10, 4, 0, false},
        {"work busy", 9, 1, 4, 1, false},
        {"without a view", 0, -1, -1, 0, false},
        {"ready without a work", 9, -1, -1, 9, false},
        {"the work's step alone", 9, 10, -1, 10, false},
        {"busy work without a view", 9, 1, -1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkStatus* app = workStatusCreate();
        WorkStatus* work = c.work < 0 ? nullptr : workStatusCreate();
        WorkStatus* view = c.view < 0 ? nullptr : workStatusCreate();
        workStatusSet(app, c.app);
        if (work) workStatusSet(work, c.work);
        if (view) workStatusSet(view, c.view);
        WorkStatus* inForce = workStatusInForce(app, work, view);
        EXPECT_EQ(workStatusGetState(inForce), c.expected);
        EXPECT_EQ(isKind3or4(inForce), c.canvasInput);
        workStatusDestroy(view);
        workStatusDestroy(work);
        workStatusDestroy(app);
    }
    ovRunNotifier();
}

} // namespace
