#include "prefs_texts/app_topic.h"

#include "foundation/notifier.h"

namespace {

uint64_t topic = 0;
App* sender = nullptr;

} // namespace

/*
 * Registered lazily because preference setters may publish before the start-up sequence
 * gets to the interface; the id is kept only once a notifier gave one.
 */
uint64_t appTopic() {
    if (topic == 0) topic = ovRegisterTopic(APP_MESSAGE_COUNT);
    return topic;
}

App* appTopicSender() {
    return sender;
}

void appTopicSetSender(App* app) {
    sender = app;
}
