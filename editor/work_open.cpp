// Opening document files into works, the open panel, and the alert with what the reader
// reported.
#include <cstring>
#include <new>

#include "document/document.h"
#include "document/file_head.h"
#include "document/reader_message.h"
#include "editor/document_view.h"
#include "editor/shell_hooks.h"
#include "editor/work.h"
#include "editor/work_files.h"
#include "editor/work_status.h"
#include "editor/work_window_setup.h"
#include "foundation/buffer.h"
#include "foundation/cstring.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "prefs_texts/interface_texts.h"
#include "prefs_texts/text_ids.h"
#include "toolkit/alerts.h"
#include "toolkit/file_panel.h"

namespace {

// Arguments come from the file: a damaged one may be long and hold any bytes.
constexpr uint64_t argumentCharacterLimit = 200;

/*
 * The argument as the alert can show it: whole characters only, bytes that are no UTF-8 as
 * U+FFFD, and no more than the limit of them.
 */
void appendShownArgument(OvString* out, const OvString* argument) {
    const char* text = ovGetStringUTF8Pointer(argument);
    uint64_t left = ovGetStringByteSize(argument);
    for (uint64_t shown = 0; left > 0 && shown < argumentCharacterLimit; shown++) {
        uint64_t length;
        int32_t c = ovDecodeUTF8CodePoint(text, left, &length);
        if (c < 0)
            ovAppendStringFormat(out, "%s", "\xEF\xBF\xBD");
        else
            ovAppendStringFormat(out, "%.*s", int(length), text);
        text += length;
        left -= length;
    }
}

/*
 * The message's text with the argument in place of its %s (never used as a format).
 */
void appendMessageText(OvString* out, const ReadMessage* message) {
    int32_t code = message->code;
    const char* text =
        (code >= 0 && code < READ_MESSAGE_CODE_COUNT) ? l10nGetText(readMessageTextIds[code]) : "";
    const char* hole = std::strstr(text, "%s");
    if (!hole) {
        ovAppendStringFormat(out, "%s", text);
        return;
    }
    ovAppendStringFormat(out, "%.*s", int(hole - text), text);
    if (message->argument) appendShownArgument(out, message->argument);
    ovAppendStringFormat(out, "%s", hole + 2);
}

void alertUnreadable(const char* message) {
    ovPresentAlertBox(OV_ALERT_WARNING, l10nGetText(TEXT_FILE_INCOMPLETE), message);
}

/*
 * Reads the file into the work's document and reports what the reader said; false when
 * nothing could be read or the report holds a fatal message. Memory that runs out goes on
 * to the opener, with the file's bytes and the messages let go.
 */
bool readInto(VexoWork* work, const char* path) {
    OvBuffer* buffer = ovNewBufferWithInputPath(path);
    if (!buffer || ovGetBufferLength(buffer) == 0) {
        if (buffer) ovRelease(buffer);
        alertUnreadable("");
        return false;
    }
    OvList messages;
    ovInitList(&messages);
    bool fatal;
    try {
        documentReadHead(work->document, buffer, &messages);
        if (ovGetListCount(&messages) > 0) {
            OvString* text = workNewReadMessagesText(&messages);
            alertUnreadable(ovGetStringUTF8Pointer(text));
            ovDelete(text);
        }
        fatal = readMessageListHasFatal(&messages);
    } catch (const std::bad_alloc&) {
        readMessageClearList(&messages);
        ovRelease(buffer);
        throw;
    }
    readMessageClearList(&messages);
    ovRelease(buffer);
    return !fatal;
}

} // namespace

OvString* workNewReadMessagesText(const OvList* messages) {
    OvString* text = ovNewString();
    OvListIterator it;
    ovInitListIterator(&it, const_cast<OvList*>(messages));
    try {
        for (uint64_t shown = 0; shown < READ_MESSAGE_LIST_LIMIT && ovIterateListForward(&it);
             shown++) {
            auto* message = static_cast<const ReadMessage*>(ovGetListCurrent(&it));
            ovAppendStringFormat(text, "Line %u: ", unsigned(message->line));
            appendMessageText(text, message);
            ovAppendStringChar(text, '\n');
        }
    } catch (const std::bad_alloc&) {
        ovDelete(text);
        throw;
    }
    return text;
}

namespace {

/*
 * The views come before the file is read, so that the document's windows show the busy text
 * while a large file loads.
 */
bool openInto(VexoWork* work, const char* path, App* application) {
    OvString* pathString = ovNewStringWithFormat("%s", path);
    documentSetPath(work->document, pathString);
    ovDelete(pathString);
    workSetBusyText(work, l10nGetText(TEXT_BUSY_OPENING));
    workAddSetupViews(work, application);
    if (!readInto(work, path)) return false;
    workRenderSymbolIcons(work);
    ovPublish(work, workTopic(), WORK_MESSAGE_CONTENT, nullptr);
    workSetStatus(work, WORK_STATUS_IDLE);
    if (ovGetListCount(&work->views) > 0)
        shellSetActiveView(application, static_cast<DocumentView*>(ovGetListFirst(&work->views)));
    return true;
}

} // namespace

/*
 * A failed open closes the work again; it holds no change of the user's, so closing asks
 * nothing. Memory that runs out anywhere on the way (the file's bytes, the reading, the
 * alert's text, the views) ends the open the same way, with the reader's message that the
 * contents are too large for the memory available.
 */
bool workOpenFile(const char* path) {
    if (!path || !path[0]) return false;
    App* application = shellGetApp();
    if (VexoWork* open = shellFindWorkByPath(path)) {
        workShowViews(open, application);
        return true;
    }
    VexoWork* work = nullptr;
    try {
        work = shellAddUntitledWork();
        if (!work) return false;
        if (openInto(work, path, application)) return true;
    } catch (const std::bad_alloc&) {
        alertUnreadable(l10nGetText(readMessageTextIds[READ_MESSAGE_INPUT_TOO_LARGE]));
    }
    if (work) shellCloseWork(work);
    return false;
}

bool workRunOpenPanel() {
    return ovRunFilePanel(true, nullptr, nullptr, workOpenPanelCallback, nullptr);
}

/*
 * Every chosen file is tried, also after one failed.
 */
bool workOpenPanelCallback(bool confirmed, const OvFilePanelResult* result, void*) {
    if (!confirmed || !result) return false;
    bool all = true;
    for (uint64_t i = 0; i < result->count; i++)
        all = workOpenFile(static_cast<const char*>(result->paths[i])) && all;
    return all;
}
