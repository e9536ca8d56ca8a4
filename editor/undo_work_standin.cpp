// TEMPORARY stand-in until the work arrives: its topic, a first-field accessor and symbol
// images that are not rendered. Remove this file when editor/work.cpp defines them.
#include "editor/undo_work.h"

#include "foundation/notifier.h"

uint64_t workTopic() {
    static OvNotifier* owner = nullptr;
    static uint64_t topic = 0;
    OvNotifier* current = ovGetCurrentNotifier();
    // A new notifier may sit at the address of an old one: the id must still name a topic.
    bool known = current && current == owner && topic != 0 && topic < current->topicCount &&
                 current->topics[topic] &&
                 current->topics[topic]->messageCount == WORK_MESSAGE_COUNT;
    if (!known) {
        owner = current;
        topic = ovRegisterTopic(WORK_MESSAGE_COUNT);
    }
    return topic;
}

void workRenderSymbolImages(VexoWork*, int32_t) {}

void* getFirstWord(const void* record) {
    return *static_cast<void* const*>(record);
}
