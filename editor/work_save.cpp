// Saving a work, saving it under a new path, and asking whether to save it before it
// closes. A save never touches the old file until the new one is complete
// (ovReplaceFileWithBuffer), so a failure at any point leaves the old file as it was, and the
// alert says which step failed and why; running out of memory is reported the same way.
#include <new>

#include "document/document.h"
#include "document/file_head.h"
#include "editor/shell_hooks.h"
#include "editor/work.h"
#include "editor/work_files.h"
#include "editor/work_status.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/cstring.h"
#include "foundation/string.h"
#include "prefs_texts/interface_texts.h"
#include "prefs_texts/text_ids.h"
#include "toolkit/alerts.h"
#include "toolkit/file_panel.h"

namespace {

/*
 * The save's message that memory ran out; the old file and the document are as they were.
 */
void alertNoMemory() {
    ovPresentAlertBox(OV_ALERT_CRITICAL, l10nGetText(TEXT_SAVE_NO_MEMORY), "");
}

/*
 * Pending edits become a step before a save; when memory runs out for that, they stay
 * pending and the document as it was (workCommitEdit takes back what it did), and nothing
 * is written.
 */
bool commitBeforeSave(VexoWork* work) {
    try {
        workCommitEdit(work);
        return true;
    } catch (const std::bad_alloc&) {
        alertNoMemory();
        return false;
    }
}

} // namespace

/*
 * Pending edits count as changes: they are committed first, so that closing never drops
 * what the user sees without asking; a commit that cannot be made keeps the work open.
 */
bool workAskToSave(VexoWork* work) {
    if (!commitBeforeSave(work)) return false;
    if (workIsSaved(work)) return true;
    int32_t answer = ovPresentChoiceAlert(l10nGetText(TEXT_ASK_SAVE), "", l10nGetText(TEXT_SAVE),
                                          l10nGetText(TEXT_DISCARD), l10nGetText(TEXT_CANCEL));
    if (answer == 0) return workSave(work);
    return answer == 1;
}

namespace {

/*
 * The document's bytes into the file at path, the old file replaced only when they are all
 * there.
 */
bool writeDocumentFile(VexoWork* work, const char* path, OvFileReplaceResult* result) {
    OvBuffer* buffer = documentWriteHead(work->document);
    buffer->flags |= OV_BUFFER_FIXED_RANGE;
    bool written;
    try {
        written = ovReplaceFileWithBuffer(path, buffer, 0644, result);
    } catch (const std::bad_alloc&) {
        ovRelease(buffer);
        throw;
    }
    ovRelease(buffer);
    return written;
}

/*
 * Writes the document at its path, whether or not it is saved already. The saved mark moves
 * only when the new file is in place; after a failure the work stays unsaved. Only a path
 * beside which no file can be made is cleared, so that the next save asks for another.
 */
bool writeDocumentUnguarded(VexoWork* work, const char* path) {
    workWriteWindowSetup(work);
    workSetBusyText(work, l10nGetText(TEXT_BUSY_SAVING));
    OvFileReplaceResult result;
    bool written = writeDocumentFile(work, path, &result);
    workSetStatus(work, WORK_STATUS_IDLE);
    if (!written) {
        const char* message =
            ovAllocSprintf(true, "%s\n\n%s", l10nGetText(TEXT_PATH_GONE), result.reason);
        ovPresentAlertBox(OV_ALERT_CRITICAL, l10nGetText(TEXT_PATH_UNUSABLE), message);
        if (result.step == OV_FILE_REPLACE_CREATE) documentSetPath(work->document, nullptr);
        return false;
    }
    work->saved.list = &work->undoList;
    work->saved.current = work->undoCursor.current->prev;
    workSetViewsModified(work, false);
    return true;
}

/*
 * Memory that runs out anywhere in the save comes back here, before the saved mark has
 * moved; the old file is only replaced once the new one is complete, so it is still whole.
 * The path is taken here too, as its text lives in temporary memory.
 */
bool writeDocument(VexoWork* work) {
    try {
        return writeDocumentUnguarded(work, documentGetPath(work->document));
    } catch (const std::bad_alloc&) {
        workSetStatus(work, WORK_STATUS_IDLE);
        alertNoMemory();
        return false;
    }
}

} // namespace

/*
 * What the user sees is what is written: pending edits become a step first. A work without
 * a path asks for one; the answer is whether the panel's save wrote the document, so that
 * a caller closing the window knows it may.
 */
bool workSave(VexoWork* work) {
    if (!commitBeforeSave(work)) return false;
    if (workIsSaved(work)) return true;
    // The path's text would live in temporary memory; whether there is one is enough here.
    if (!work->document->path) return workSaveAs(work);
    return writeDocument(work);
}

bool workSaveAs(VexoWork* work) {
    return ovRunFilePanel(false, documentGetName(work->document), "vexo", workSaveAsCallback, work);
}

/*
 * Saving as always writes, also a work that is saved at its old path: the new file is what
 * the user asked for. A path that an open work has (this one too) is refused, so that no
 * file is open twice.
 */
bool workSaveAsCallback(bool confirmed, const OvFilePanelResult* result, void* data) {
    auto* work = static_cast<VexoWork*>(data);
    if (!confirmed || !result || result->count == 0 || !work) return false;
    const char* path = static_cast<const char*>(result->paths[0]);
    if (!path || !path[0]) return false;
    if (shellFindWorkByPath(path)) {
        ovPresentAlertBox(OV_ALERT_CRITICAL, l10nGetText(TEXT_ALREADY_OPEN), "");
        return false;
    }
    if (!commitBeforeSave(work)) return false;
    try {
        OvString* chosen = ovNewStringWithFormat("%s", path);
        documentSetPath(work->document, chosen);
        ovDelete(chosen);
    } catch (const std::bad_alloc&) {
        alertNoMemory();
        return false;
    }
    return writeDocument(work);
}
