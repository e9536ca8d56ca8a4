// Notifier: delivery order, filters, priorities and removal while queued or delivering.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/notifier.h"

namespace {

// Receivers and publishers are told apart by address; the log names them by index.
char receivers[4];
char objects[3];

// Appends the name of `p`: its index in `base` after `prefix`, "-" for null.
void appendName(std::string& out, void* p, const char* base, char prefix, int count) {
    for (int i = 0; i < count; i++) {
        if (p == base + i) {
            out += prefix;
            out += char('0' + i);
            return;
        }
    }
    // A pointer that is neither null nor in the array shows as "?", so a wrong address appears in
    // the log and fails the comparison.
    out += p ? "?" : "-";
}

// A published datum: its label goes to the log, then its action (if any) runs.
struct Datum {
    std::string label;
    // May be empty; the callback tests it before the call, since calling an empty std::function
    // throws.
    std::function<void()> action;
};

// Global because the callback gets nothing but the message. The fixture and each table case clear
// it before use.
std::vector<std::string> deliveries;

// Callback for most subscriptions here. It turns a delivery into receiver, label and object, so
// receiver 1 hearing "x" from object 0 gives "r1:x:o0". The message's data must point to a live
// Datum.
void record(OvMessage m) {
    auto* d = static_cast<Datum*>(m.data);
    std::string entry;
    appendName(entry, m.receiver, receivers, 'r', 4);
    entry += ':';
    entry += d->label;
    entry += ':';
    appendName(entry, m.object, objects, 'o', 3);
    // Logged before the action runs: an action may run the notifier itself, and the outer delivery
    // must still come first in the log.
    deliveries.push_back(entry);
    if (d->action) d->action();
}

// Gives each test a new notifier with two topics. It is made current because subscribing,
// publishing and running take no notifier argument, and the topics must be registered after that.
struct Notifier : ::testing::Test {
    OvNotifier* notifier = nullptr;
    uint64_t topicA = 0; // three messages
    uint64_t topicB = 0; // two messages
    void SetUp() override {
        deliveries.clear();
        notifier = ovNewNotifier();
        ovSetCurrentNotifier(notifier);
        topicA = ovRegisterTopic(3);
        topicB = ovRegisterTopic(2);
    }
    void TearDown() override {
        // The deletion has to come before the counts: it gives back the subscriptions and messages
        // still held, and the pools must then be empty.
        ovDeleteNotifier(notifier);
        EXPECT_EQ(ovCountPooledRecords(&ovNotifierMessageType), 0u);
        EXPECT_EQ(ovCountPooledRecords(&ovSubscriptionType), 0u);
    }
};

// Each case subscribes and publishes through `script` (data must outlive the run, so
// they live in the case), then one run of the notifier must produce `expected`.
struct Case {
    const char* what;
    // A script fills `data` in one assignment before it publishes. Publishing passes the address
    // of an element, so growing the vector afterwards could leave queued messages with dangling
    // pointers.
    std::function<void(uint64_t a, uint64_t b, std::vector<Datum>& data)> script;
    std::vector<std::string> expected;
};

void* r(int i) {
    return &receivers[i];
}
void* o(int i) {
    return &objects[i];
}

TEST_F(Notifier, DeliveryTable) {
    const Case cases[] = {
        {"first in, first out over topics; subscription order within one publish",
         [](uint64_t a, uint64_t b, std::vector<Datum>& d) {
             d = {{"x", {}}, {"y", {}}, {"z", {}}};
             // Receiver 1 subscribes before receiver 0, so the expected order shows that
             // subscription order counts and not the order of addresses.
             ovSubscribe(nullptr, a, 0, r(1), record);
             ovSubscribe(nullptr, a, 0, r(0), record);
             ovSubscribe(nullptr, b, 1, r(2), record);
             ovPublish(o(0), a, 0, &d[0]);
             ovPublish(o(0), b, 1, &d[1]);
             ovPublish(o(0), a, 0, &d[2]); // not merged with the first
         },
         {"r1:x:o0", "r0:x:o0", "r2:y:o0", "r1:z:o0", "r0:z:o0"}},
        {"a sender filter passes only its object; a null filter passes every object",
         [](uint64_t a, uint64_t, std::vector<Datum>& d) {
             d = {{"x", {}}, {"y", {}}, {"z", {}}};
             ovSubscribe(o(1), a, 2, r(0), record);
             ovSubscribe(nullptr, a, 2, r(1), record);
             ovPublish(o(0), a, 2, &d[0]);
             ovPublish(o(1), a, 2, &d[1]);
             // A null object matches only the subscription without a filter, so receiver 0 does
             // not hear "z".
             ovPublish(nullptr, a, 2, &d[2]);
         },
         {"r1:x:o0", "r0:y:o1", "r1:y:o1", "r1:z:-"}},
        {"other messages of the topic and unsubscribed messages queue nothing",
         [](uint64_t a, uint64_t b, std::vector<Datum>& d) {
             d = {{"x", {}}, {"y", {}}};
             ovSubscribe(nullptr, a, 1, r(0), record);
             ovPublish(o(0), a, 0, &d[0]);
             ovPublish(o(0), b, 1, &d[1]);
         },
         {}},
        {"higher priorities first; equal priorities in publishing order",
         [](uint64_t a, uint64_t b, std::vector<Datum>& d) {
             d = {{"p0a", {}}, {"p1", {}}, {"p0b", {}}, {"p2", {}}};
             // Message 1 of the first topic gets priority 1, message 0 of the second gets 2, and
             // the rest stay at 0. Published as p0a, p1, p0b, p2, they arrive as p2, p1, p0a, p0b.
             ovSetTopicMessagePriority(a, 1, 1);
             ovSetTopicMessagePriority(b, 0, 2);
             ovSubscribe(nullptr, a, 0, r(0), record);
             ovSubscribe(nullptr, a, 1, r(0), record);
             ovSubscribe(nullptr, b, 0, r(0), record);
             ovPublish(o(0), a, 0, &d[0]);
             ovPublish(o(0), a, 1, &d[1]);
             ovPublish(o(0), a, 0, &d[2]);
             ovPublish(o(0), b, 0, &d[3]);
         },
         {"r0:p2:o0", "r0:p1:o0", "r0:p0a:o0", "r0:p0b:o0"}},
        {"a priority of 3 or more mutes the message; setting it back unmutes",
         [](uint64_t a, uint64_t b, std::vector<Datum>& d) {
             d = {{"muted", {}}, {"muted", {}}, {"heard", {}}};
             ovSubscribe(nullptr, a, 0, r(0), record);
             ovSubscribe(nullptr, b, 1, r(0), record);
             ovSetTopicMessagePriority(a, 0, 3);
             ovSetTopicMessagePriority(b, 1, 0xffffffffu);
             ovPublish(o(0), a, 0, &d[0]);
             ovPublish(o(0), b, 1, &d[1]);
             // The priority is back at 0 before the notifier runs, yet the two muted messages are
             // not delivered. Muting acts when a message is published; nothing is held back for
             // later.
             ovSetTopicMessagePriority(a, 0, 0);
             ovPublish(o(0), a, 0, &d[2]);
         },
         {"r0:heard:o0"}},
        {"a message published while delivering comes in the same run, after those waiting",
         [](uint64_t a, uint64_t b, std::vector<Datum>& d) {
             d = {{"first", {}}, {"second", {}}, {"inner", {}}};
             // The action runs after the script has returned, so the topic number is captured by
             // value. The reference to `d` stays good because it refers to the vector of the
             // calling loop.
             d[0].action = [a, &d] { ovPublish(o(1), a, 1, &d[2]); };
             ovSubscribe(nullptr, a, 0, r(0), record);
             ovSubscribe(nullptr, a, 1, r(1), record);
             ovPublish(o(0), a, 0, &d[0]);
             ovPublish(o(0), a, 0, &d[1]);
         },
         {"r0:first:o0", "r0:second:o0", "r1:inner:o1"}},
        {"a higher priority published while delivering overtakes older lower ones",
         [](uint64_t a, uint64_t b, std::vector<Datum>& d) {
             d = {{"first", {}}, {"second", {}}, {"urgent", {}}};
             // At priority 1, "urgent" is queued while "first" is being delivered and "second"
             // waits at 0. The run must therefore look for the highest priority again after each
             // delivery.
             d[0].action = [b, &d] { ovPublish(o(2), b, 0, &d[2]); };
             ovSetTopicMessagePriority(b, 0, 1);
             ovSubscribe(nullptr, a, 0, r(0), record);
             ovSubscribe(nullptr, b, 0, r(1), record);
             ovPublish(o(0), a, 0, &d[0]);
             ovPublish(o(0), a, 0, &d[1]);
         },
         {"r0:first:o0", "r1:urgent:o2", "r0:second:o0"}},
        {"unsubscribing during delivery drops the receiver's queued deliveries",
         [](uint64_t a, uint64_t, std::vector<Datum>& d) {
             d = {{"x", {}}, {"y", {}}};
             // Runs while receiver 0 hears "x". By then receiver 1 has two deliveries waiting, "x"
             // and "y", from two subscriptions, and both are dropped.
             d[0].action = [] { ovUnsubscribeReceiver(r(1)); };
             ovSubscribe(nullptr, a, 0, r(0), record);
             ovSubscribe(nullptr, a, 0, r(1), record);
             ovSubscribe(nullptr, a, 1, r(1), record);
             ovPublish(o(0), a, 0, &d[0]); // r0 then r1
             ovPublish(o(0), a, 1, &d[1]); // r1
         },
         {"r0:x:o0"}},
        {"a callback unsubscribing its own receiver gets no later deliveries",
         [](uint64_t a, uint64_t, std::vector<Datum>& d) {
             d = {{"x", {}}, {"y", {}}, {"z", {}}};
             d[0].action = [a, &d] {
                 ovUnsubscribeReceiver(r(0));  // also drops the queued "z"
                 ovPublish(o(0), a, 0, &d[1]); // r0 is gone: nobody hears it
                 // The same datum goes out as message 1, which receiver 2 still hears. So "y"
                 // appears once, and the log shows that publishing goes on working after the
                 // removal.
                 ovPublish(o(0), a, 1, &d[1]);
             };
             ovSubscribe(nullptr, a, 0, r(0), record);
             ovSubscribe(nullptr, a, 1, r(2), record);
             ovPublish(o(0), a, 0, &d[0]);
             ovPublish(o(0), a, 0, &d[2]);
         },
         {"r0:x:o0", "r2:y:o0"}},
        {"cancelling a sender drops every queued delivery it published, in all queues",
         [](uint64_t a, uint64_t b, std::vector<Datum>& d) {
             d = {{"x", {}}, {"y", {}}, {"z", {}}};
             // Puts the second topic's message in another queue than the first topic's, so the
             // cancellation has to search more than one. "x" and "z" from object 1 go, and "y"
             // from object 2 stays.
             ovSetTopicMessagePriority(b, 0, 2);
             ovSubscribe(nullptr, a, 0, r(0), record);
             ovSubscribe(nullptr, b, 0, r(1), record);
             ovPublish(o(1), a, 0, &d[0]);
             ovPublish(o(2), a, 0, &d[1]);
             ovPublish(o(1), b, 0, &d[2]);
             ovCancelMessagesOfObject(o(1));
         },
         {"r0:y:o2"}},
        {"a sender deleted while its messages are being delivered reaches nobody more",
         [](uint64_t a, uint64_t, std::vector<Datum>& d) {
             d = {{"x", {}}, {"y", {}}};
             // When this runs three deliveries are waiting: "x" for receiver 1 and "y" for both
             // receivers. All come from object 1, so none is made.
             d[0].action = [] { ovCancelMessagesOfObject(o(1)); };
             ovSubscribe(nullptr, a, 0, r(0), record);
             ovSubscribe(nullptr, a, 0, r(1), record);
             ovPublish(o(1), a, 0, &d[0]);
             ovPublish(o(1), a, 0, &d[1]);
         },
         {"r0:x:o1"}},
        {"cancelling one subscription keeps the receiver's other subscriptions",
         [](uint64_t a, uint64_t, std::vector<Datum>& d) {
             d = {{"x", {}}, {"y", {}}, {"z", {}}};
             OvSubscription* s = ovSubscribe(o(1), a, 0, r(0), record);
             ovSubscribe(nullptr, a, 1, r(0), record);
             ovPublish(o(1), a, 0, &d[0]); // dropped with the subscription
             ovPublish(o(2), a, 1, &d[1]); // other object: kept
             ovCancelSubscription(s);
             ovPublish(o(1), a, 0, &d[2]); // no subscription left for it
         },
         {"r0:y:o2"}},
        {"the same receiver subscribed twice hears twice",
         [](uint64_t a, uint64_t, std::vector<Datum>& d) {
             d = {{"x", {}}};
             ovSubscribe(nullptr, a, 2, r(3), record);
             ovSubscribe(nullptr, a, 2, r(3), record);
             ovPublish(o(0), a, 2, &d[0]);
         },
         {"r3:x:o0", "r3:x:o0"}},
        {"a callback may run the notifier itself",
         [](uint64_t a, uint64_t, std::vector<Datum>& d) {
             d = {{"outer", {}}, {"inner", {}}, {"later", {}}};
             d[0].action = [a, &d] {
                 ovPublish(o(0), a, 1, &d[1]);
                 // "later" was queued before "inner" at the same priority, so it comes first. When
                 // this inner run returns, the outer one finds nothing left, and each message is
                 // delivered once.
                 ovRunNotifier(); // delivers "later" and "inner" now
             };
             ovSubscribe(nullptr, a, 0, r(0), record);
             ovSubscribe(nullptr, a, 1, r(1), record);
             ovPublish(o(0), a, 0, &d[0]);
             ovPublish(o(0), a, 1, &d[2]);
         },
         {"r0:outer:o0", "r1:later:o0", "r1:inner:o0"}},
        {"numbers that were never registered are ignored",
         [](uint64_t a, uint64_t b, std::vector<Datum>& d) {
             d = {{"x", {}}};
             // Topic 0 is never given out, b + 1 is one past the last registered topic, and
             // message 3 is one past the three messages of the first topic. Each such call returns
             // null and makes no subscription.
             EXPECT_EQ(ovSubscribe(nullptr, 0, 0, r(0), record), nullptr);
             EXPECT_EQ(ovSubscribe(nullptr, b + 1, 0, r(0), record), nullptr);
             EXPECT_EQ(ovSubscribe(nullptr, a, 3, r(0), record), nullptr);
             ovSetTopicMessagePriority(b + 5, 0, 1);
             ovSetTopicMessagePriority(a, 99, 1);
             // These calls return nothing to check. A delivery queued by mistake would show in the
             // log after the run.
             ovPublish(o(0), 0, 0, &d[0]);
             ovPublish(o(0), b + 1, 0, &d[0]);
             ovPublish(o(0), a, 3, &d[0]);
         },
         {}},
    };
    // The cases share the fixture's notifier and topics, so each one has to leave no subscriptions
    // and only zero priorities behind, or the next would start from a different state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the script and alive until the end of the round, so the queued pointers
        // into it stay valid through the run.
        std::vector<Datum> data;
        deliveries.clear();
        c.script(topicA, topicB, data);
        ovRunNotifier();
        EXPECT_EQ(deliveries, c.expected);
        EXPECT_EQ(ovCountPooledRecords(&ovNotifierMessageType), 0u);
        // The scripts subscribe only these four receivers, so removing them takes away every
        // subscription and the count below must be 0.
        for (int i = 0; i < 4; i++)
            ovUnsubscribeReceiver(r(i));
        // The second topic has no message 2; that call is ignored, as in the last case of the
        // table.
        for (uint64_t t : {topicA, topicB})
            for (uint64_t m = 0; m < 3; m++)
                ovSetTopicMessagePriority(t, m, 0);
        EXPECT_EQ(ovCountPooledRecords(&ovSubscriptionType), 0u);
    }
}

TEST_F(Notifier, RunningWithEmptyQueuesAndNullRemovalsDoNothing) {
    ovRunNotifier();
    ovUnsubscribeReceiver(nullptr);
    ovCancelMessagesOfObject(nullptr);
    ovCancelSubscription(nullptr);
    EXPECT_TRUE(deliveries.empty());
}

TEST(NotifierTopics, IdsCountUpAndTheArrayDoublesWhenFull) {
    OvNotifier* n = ovNewNotifier();
    ovSetCurrentNotifier(n);
    EXPECT_EQ(ovGetCurrentNotifier(), n);
    // The count starts at 1 because slot 0 is taken and stays null, so 0 is never a valid topic
    // number.
    EXPECT_EQ(n->topicCount, 1u);
    EXPECT_EQ(n->topicCapacity, 1u);
    EXPECT_EQ(n->topics[0], nullptr);
    // id, then count and capacity after the registration
    const struct {
        // The array doubles when a registration finds count equal to capacity. The second one
        // finds 2 of 2 used and grows to 4, the third fits, and the fourth finds 4 of 4 and grows
        // to 8.
        uint64_t id, count, capacity;
    } steps[] = {{1, 2, 2}, {2, 3, 4}, {3, 4, 4}, {4, 5, 8}, {5, 6, 8}};
    for (const auto& s : steps) {
        // The expected id is also passed as the number of messages, which gives each topic a
        // different size. The check of messageCount below can then tell whether the right topic
        // sits in the slot.
        EXPECT_EQ(ovRegisterTopic(s.id), s.id);
        EXPECT_EQ(n->topicCount, s.count);
        EXPECT_EQ(n->topicCapacity, s.capacity);
        // Slots past the count must be null after growth as well.
        for (uint64_t i = s.count; i < s.capacity; i++)
            EXPECT_EQ(n->topics[i], nullptr);
        EXPECT_EQ(n->topics[s.id]->messageCount, s.id);
    }
    EXPECT_EQ(n->topics[0], nullptr);
    ovDeleteNotifier(n);
    EXPECT_EQ(ovGetCurrentNotifier(), nullptr);
}

TEST(NotifierTopics, DeletingWithQueuedDeliveriesCallsNoneAndLeavesNoCurrent) {
    deliveries.clear();
    OvNotifier* n = ovNewNotifier();
    ovSetCurrentNotifier(n);
    uint64_t t = ovRegisterTopic(1);
    Datum d{"x", {}};
    ovSubscribe(nullptr, t, 0, r(0), record);
    ovPublish(o(0), t, 0, &d);
    // One delivery is waiting here. It is freed without a call, and the subscription goes with it.
    ovDeleteNotifier(n);
    EXPECT_EQ(ovGetCurrentNotifier(), nullptr);
    ovRunNotifier(); // no notifier: nothing to do
    // The topic number belonged to the deleted notifier. With no current notifier the publish does
    // nothing.
    ovPublish(o(0), t, 0, &d);
    EXPECT_TRUE(deliveries.empty());
    EXPECT_EQ(ovCountPooledRecords(&ovNotifierMessageType), 0u);
    EXPECT_EQ(ovCountPooledRecords(&ovSubscriptionType), 0u);
}

// A watched pooled record as the model's records are: it publishes from its setter and
// cancels its deliveries in its destructor.
struct Watched {
    int value;
};
uint64_t watchedTopic = 0;
void destructWatched(void* record) {
    // A queued message holds the address of its publisher. The cancellation must come while the
    // record is being destroyed, before its memory can be given to another record.
    ovCancelMessagesOfObject(record);
}
OvTypeInfo watchedType = OV_TYPE_INFO(Watched, destructWatched, 0);

std::vector<int> seenValues;
void seeValue(OvMessage m) {
    // Reads the record at delivery and not at publishing, so the publisher has to be alive when
    // its message arrives.
    seenValues.push_back(static_cast<Watched*>(m.object)->value);
}

TEST(NotifierTopics, PublisherDeletedBeforeTheRunReachesNobodyEvenWhenItsSlotIsReused) {
    OvNotifier* n = ovNewNotifier();
    ovSetCurrentNotifier(n);
    watchedTopic = ovRegisterTopic(1);
    seenValues.clear();
    ovSubscribe(nullptr, watchedTopic, 0, r(0), seeValue);
    auto* first = ovNewStructOf<Watched>(&watchedType);
    first->value = 1;
    ovPublish(first, watchedTopic, 0, nullptr);
    ovDelete(first);
    auto* second = ovNewStructOf<Watched>(&watchedType); // the pools may hand out `first`
    second->value = 2;
    ovPublish(second, watchedTopic, 0, nullptr);
    ovRunNotifier();
    // If the first record's message had stayed queued and the second record took over its slot,
    // both messages would point at the new record and the list would be {2, 2}.
    EXPECT_EQ(seenValues, std::vector<int>{2});
    ovDelete(second);
    ovDeleteNotifier(n);
}

} // namespace
