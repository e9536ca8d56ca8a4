// Publish/subscribe between records: owners register a topic with numbered messages,
// watchers subscribe to single messages, and publishing only queues deliveries that the
// main loop hands out at the end of its pass. One notifier, the current one, serves every
// call; none of them takes a notifier argument.
#pragma once
#include <cstdint>

#include "foundation/list.h"

// What a callback receives, by value.
struct OvMessage {
    void* receiver; // given at subscription
    void* object;   // the publishing record
    void* data;     // as published
};

typedef void (*OvMessageCallback)(OvMessage message);

// One watcher of one message (pooled, uncounted).
struct OvSubscription {
    void* object;   // publisher filter; null accepts every publisher
    void* receiver; // handed back to the callback
    OvMessageCallback callback;
};

// One queued delivery (pooled, uncounted); starts with the fields of OvMessage.
struct OvNotifierMessage {
    void* receiver;             // from the subscription
    void* object;               // as published
    void* data;                 // as published
    OvMessageCallback callback; // from the subscription
};

// One message of a topic.
struct OvNotifierEntry {
    uint32_t priority;    // 0..2 chooses the queue; anything larger mutes the message
    OvList subscriptions; // OvSubscription*, in order of subscribing
};

// A registered topic (malloc; its entries follow the head in the same block).
struct OvNotifierTopic {
    uint64_t messageCount;    // fixed at registration
    OvNotifierEntry* entries; // messageCount entries
};

// The notifier (malloc; owned by the toolkit's application record).
struct OvNotifier {
    uint64_t topicCount;      // slots taken, slot 0 included
    uint64_t topicCapacity;   // slots in the array
    OvNotifierTopic** topics; // slot 0 and the slots beyond the count are null
    OvList queues[3];         // OvNotifierMessage* of priority 0, 1, 2, oldest first
};

extern OvTypeInfo ovSubscriptionType;
extern OvTypeInfo ovNotifierMessageType;

// Lifecycle. Deleting drops whatever is still queued without delivering it; when the
// notifier was the current one, there is no current notifier afterwards.
OvNotifier* ovNewNotifier();
void ovDeleteNotifier(OvNotifier* notifier);
void ovSetCurrentNotifier(OvNotifier* notifier);
OvNotifier* ovGetCurrentNotifier();

// Topics: ids start at 1 and are never given back. 0 when there is no current notifier.
uint64_t ovRegisterTopic(uint64_t messageCount);
// Priority 0..2 picks the queue; 3 or more mutes the message.
void ovSetTopicMessagePriority(uint64_t topic, uint64_t message, uint32_t priority);

// Subscribing and publishing. A topic or message number that was never registered is
// ignored (subscribing then returns null). Publishing calls nobody: it queues one delivery
// per matching subscription, handed out by ovRunNotifier.
OvSubscription* ovSubscribe(void* object, uint64_t topic, uint64_t message, void* receiver,
                            OvMessageCallback callback);
void ovPublish(void* object, uint64_t topic, uint64_t message, void* data);

// Delivers until all three queues are empty, highest priority first; callbacks may
// publish, subscribe, unsubscribe or run the notifier themselves.
void ovRunNotifier();

// Removal. Every record that subscribes calls ovUnsubscribeReceiver(itself) in its
// destructor, and every record that publishes calls ovCancelMessagesOfObject(itself) in
// its destructor: queues hold bare addresses, and the pools hand a freed address to the
// next record, so a delivery that outlives its receiver or its publisher would reach the
// wrong record. A null argument does nothing.
void ovUnsubscribeReceiver(void* receiver);
void ovCancelMessagesOfObject(void* object); // drops queued deliveries published by it
void ovCancelSubscription(OvSubscription* subscription);
