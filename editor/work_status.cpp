#include "editor/work_status.h"

#include <cstdlib>

#include "foundation/assert.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

namespace {

uint64_t topic = 0;

void publishChanged(WorkStatus* status) {
    ovPublish(status, workStatusTopic(), WORK_STATUS_MESSAGE_CHANGED, nullptr);
}

} // namespace

/*
 * Registered lazily: the application's status is made during start-up before anything
 * watches it; the id is kept only once a notifier gave one.
 */
uint64_t workStatusTopic() {
    if (topic == 0) topic = ovRegisterTopic(WORK_STATUS_MESSAGE_COUNT);
    return topic;
}

WorkStatus* workStatusCreate() {
    auto* status = static_cast<WorkStatus*>(ovMallocOrFail(sizeof(WorkStatus)));
    status->state = WORK_STATUS_NO_VIEW;
    status->text = nullptr;
    return status;
}

/*
 * Queued change messages carry the record's address; they are dropped with it so that a
 * later allocation at the same address is not reported as changed.
 */
void workStatusDestroy(WorkStatus* status) {
    if (!status) return;
    ovCancelMessagesOfObject(status);
    if (status->text) ovDelete(status->text);
    std::free(status);
}

/*
 * Leaving the busy state drops its text, so that a text is only ever seen together with
 * the state that shows it.
 */
void workStatusSet(WorkStatus* status, int32_t state) {
    if (status->state == state) return;
    status->state = state;
    if (state != WORK_STATUS_BUSY && status->text) {
        ovDelete(status->text);
        status->text = nullptr;
    }
    publishChanged(status);
}

/*
 * Always publishes, also for an unchanged text: comparing the texts would cost more than
 * the one extra refresh of the busy message that it saves.
 */
void workStatusSetBusyText(WorkStatus* status, const char* text) {
    status->state = WORK_STATUS_BUSY;
    OvString* copy = text ? ovNewStringWithFormat("%s", text) : nullptr;
    if (status->text) ovDelete(status->text);
    status->text = copy;
    publishChanged(status);
}

int32_t workStatusGetState(const WorkStatus* status) {
    return status->state;
}

OvString* workStatusGetText(const WorkStatus* status) {
    return status->text;
}

bool isKind3or4(const WorkStatus* status) {
    return status->state == WORK_STATUS_COLLAPSED || status->state == WORK_STATUS_TOOLS;
}

WorkStatus* workStatusInForce(WorkStatus* app, WorkStatus* work, WorkStatus* view) {
    if (app->state != WORK_STATUS_READY || !work) return app;
    if (work->state != WORK_STATUS_IDLE || !view) return work;
    return view;
}
