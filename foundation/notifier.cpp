#include "foundation/notifier.h"

#include <cstdlib>
#include <cstring>

#include "foundation/assert.h"
#include "foundation/runtime.h"

OvTypeInfo ovSubscriptionType = OV_TYPE_INFO(OvSubscription, nullptr, 0);
OvTypeInfo ovNotifierMessageType = OV_TYPE_INFO(OvNotifierMessage, nullptr, 0);

namespace {

OvNotifier* current = nullptr;

/*
 * The entry of (topic, message) in the current notifier, or null when either number
 * was never registered.
 */
OvNotifierEntry* findEntry(uint64_t topic, uint64_t message) {
    if (!current || topic == 0 || topic >= current->topicCount) return nullptr;
    OvNotifierTopic* t = current->topics[topic];
    if (message >= t->messageCount) return nullptr;
    return &t->entries[message];
}

/*
 * Removes and deletes, in queue 0, then 1, then 2, every queued delivery that `drop`
 * selects; the others keep their order.
 */
template <typename Predicate> void dropQueued(OvNotifier* notifier, Predicate drop) {
    for (OvList& queue : notifier->queues) {
        OvListIterator it;
        ovInitListIterator(&it, &queue);
        while (ovIterateListForward(&it)) {
            auto* m = static_cast<OvNotifierMessage*>(ovGetListCurrent(&it));
            if (!drop(m)) continue;
            ovRemoveListCurrent(&it);
            ovDelete(m);
        }
    }
}

} // namespace

OvNotifier* ovNewNotifier() {
    auto* n = static_cast<OvNotifier*>(ovMallocOrFail(sizeof(OvNotifier)));
    n->topicCount = 1;
    n->topicCapacity = 1;
    n->topics = static_cast<OvNotifierTopic**>(ovMallocOrFail(sizeof(OvNotifierTopic*)));
    n->topics[0] = nullptr;
    for (OvList& queue : n->queues)
        ovInitList(&queue);
    return n;
}

/*
 * Queued deliveries go first and undelivered, so that nothing queued can be called once
 * the notifier is on its way out; then every topic with its subscriptions.
 */
void ovDeleteNotifier(OvNotifier* notifier) {
    if (!notifier) return;
    dropQueued(notifier, [](OvNotifierMessage*) { return true; });
    if (notifier == current) current = nullptr;
    for (uint64_t t = 1; t < notifier->topicCount; t++) {
        OvNotifierTopic* topic = notifier->topics[t];
        for (uint64_t i = 0; i < topic->messageCount; i++) {
            OvList* subs = &topic->entries[i].subscriptions;
            OvListIterator it;
            ovInitListIterator(&it, subs);
            while (ovIterateListForward(&it))
                ovDelete(ovGetListCurrent(&it));
            ovClearList(subs);
        }
        std::free(topic);
    }
    std::free(notifier->topics);
    std::free(notifier);
}

void ovSetCurrentNotifier(OvNotifier* notifier) {
    current = notifier;
}

OvNotifier* ovGetCurrentNotifier() {
    return current;
}

/*
 * The array doubles whenever the count has reached the capacity, checked before the slot
 * is taken: with a start of one slot the first topic grows it to 2, the second to 4, the
 * fourth to 8.
 */
uint64_t ovRegisterTopic(uint64_t messageCount) {
    OV_ASSERT(current && "topics are registered on the current notifier");
    if (!current) return 0;
    if (current->topicCount == current->topicCapacity) {
        uint64_t capacity = current->topicCapacity * 2;
        auto** grown = static_cast<OvNotifierTopic**>(ovMallocOrFail(capacity * sizeof(void*)));
        std::memcpy(grown, current->topics, current->topicCapacity * sizeof(void*));
        for (uint64_t i = current->topicCapacity; i < capacity; i++)
            grown[i] = nullptr;
        std::free(current->topics);
        current->topics = grown;
        current->topicCapacity = capacity;
    }
    auto* topic = static_cast<OvNotifierTopic*>(
        ovMallocOrFail(sizeof(OvNotifierTopic) + messageCount * sizeof(OvNotifierEntry)));
    topic->messageCount = messageCount;
    topic->entries = reinterpret_cast<OvNotifierEntry*>(topic + 1);
    for (uint64_t i = 0; i < messageCount; i++) {
        topic->entries[i].priority = 0;
        ovInitList(&topic->entries[i].subscriptions);
    }
    uint64_t id = current->topicCount++;
    current->topics[id] = topic;
    return id;
}

void ovSetTopicMessagePriority(uint64_t topic, uint64_t message, uint32_t priority) {
    if (OvNotifierEntry* e = findEntry(topic, message)) e->priority = priority;
}

OvSubscription* ovSubscribe(void* object, uint64_t topic, uint64_t message, void* receiver,
                            OvMessageCallback callback) {
    OvNotifierEntry* e = findEntry(topic, message);
    if (!e) return nullptr;
    auto* s = ovNewStructOf<OvSubscription>(&ovSubscriptionType);
    s->object = object;
    s->receiver = receiver;
    s->callback = callback;
    ovAddListLast(&e->subscriptions, s);
    return s;
}

/*
 * One delivery per matching subscription, appended in order of subscribing; nothing is
 * merged, so the same message published twice is delivered twice.
 */
void ovPublish(void* object, uint64_t topic, uint64_t message, void* data) {
    OvNotifierEntry* e = findEntry(topic, message);
    if (!e || e->priority > 2) return;
    OvList* queue = &current->queues[e->priority];
    OvListIterator it;
    ovInitListIterator(&it, &e->subscriptions);
    while (ovIterateListForward(&it)) {
        auto* s = static_cast<OvSubscription*>(ovGetListCurrent(&it));
        if (s->object && s->object != object) continue;
        auto* m = ovNewStructOf<OvNotifierMessage>(&ovNotifierMessageType);
        m->receiver = s->receiver;
        m->object = object;
        m->data = data;
        m->callback = s->callback;
        ovAddListLast(queue, m);
    }
}

/*
 * The queues are looked at afresh after every single delivery, and the notifier too (a
 * callback may delete it): what a callback publishes is delivered in the same run, a
 * higher priority before older lower ones. The delivery leaves its queue before its
 * callback runs, so no removal made by the callback can touch it.
 */
void ovRunNotifier() {
    for (;;) {
        if (!current) return;
        OvList* queue = nullptr;
        for (int p = 2; p >= 0; p--) {
            if (ovGetListCount(&current->queues[p])) {
                queue = &current->queues[p];
                break;
            }
        }
        if (!queue) return;
        OvListIterator it;
        ovInitListIterator(&it, queue);
        ovIterateListForward(&it);
        auto* m = static_cast<OvNotifierMessage*>(ovGetListCurrent(&it));
        ovRemoveListCurrent(&it);
        OvMessage message = {m->receiver, m->object, m->data};
        m->callback(message);
        ovDelete(m);
    }
}

/*
 * Every topic's every message, then the three queues: neither a subscription nor a
 * queued delivery of the receiver survives.
 */
void ovUnsubscribeReceiver(void* receiver) {
    if (!receiver || !current) return;
    for (uint64_t t = 1; t < current->topicCount; t++) {
        OvNotifierTopic* topic = current->topics[t];
        for (uint64_t i = 0; i < topic->messageCount; i++) {
            OvListIterator it;
            ovInitListIterator(&it, &topic->entries[i].subscriptions);
            while (ovIterateListForward(&it)) {
                auto* s = static_cast<OvSubscription*>(ovGetListCurrent(&it));
                if (s->receiver != receiver) continue;
                ovRemoveListCurrent(&it);
                ovDelete(s);
            }
        }
    }
    dropQueued(current, [receiver](OvNotifierMessage* m) { return m->receiver == receiver; });
}

void ovCancelMessagesOfObject(void* object) {
    if (!object || !current) return;
    dropQueued(current, [object](OvNotifierMessage* m) { return m->object == object; });
}

/*
 * Only the first list element holding the record is removed; the queued deliveries that
 * go with it are matched by receiver and publisher, so a null filter drops only those
 * published with a null object.
 */
void ovCancelSubscription(OvSubscription* subscription) {
    if (!subscription || !current) return;
    void* receiver = subscription->receiver;
    void* object = subscription->object;
    bool found = false;
    for (uint64_t t = 1; t < current->topicCount && !found; t++) {
        OvNotifierTopic* topic = current->topics[t];
        for (uint64_t i = 0; i < topic->messageCount && !found; i++) {
            OvListIterator it;
            ovInitListIterator(&it, &topic->entries[i].subscriptions);
            if (ovLocateListContent(&it, subscription)) {
                ovRemoveListCurrent(&it);
                ovDelete(subscription);
                found = true;
            }
        }
    }
    dropQueued(current, [receiver, object](OvNotifierMessage* m) {
        return m->receiver == receiver && m->object == object;
    });
}
