// Saving a work and asking whether to save it before it closes. A save never touches the
// old file until the new one is complete: it is written beside it, synced and renamed over
// it, so a failure at any point leaves the old file as it was.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "document/document.h"
#include "document/file_head.h"
#include "editor/work.h"
#include "editor/work_files.h"
#include "editor/work_status.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "prefs_texts/interface_texts.h"
#include "prefs_texts/text_ids.h"
#include "toolkit/alerts.h"
#include "toolkit/file_panel.h"

namespace {

enum SaveOutcome {
    SAVE_WRITTEN,    // the file holds the new content
    SAVE_NO_FILE,    // no file could be made beside the path: the path is unusable
    SAVE_WRITE_FAIL, // writing, syncing or replacing failed; the old file is untouched
};

// The directory part of a path ("." when it has none).
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The rename is only durable once the folder's entry is on disk too; a folder that cannot
// be synced (some file systems refuse) does not make the save fail.
void syncFolder(const std::string& folder) {
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
}

/*
 * A link keeps pointing at the document: the new file goes beside the file it names. The
 * temporary name starts with the document's own so that a leftover after a crash is easy
 * to recognise.
 */
SaveOutcome writeBesideAndReplace(const char* path, OvBuffer* buffer) {
    std::string target = path;
    if (char* resolved = realpath(path, nullptr)) {
        target = resolved;
        std::free(resolved);
    }
    std::string temporary = target + ".saving-XXXXXX";
    int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) return SAVE_NO_FILE;
    OvFile* file = ovNewFile(descriptor);
    bool ok = fchmod(descriptor, 0644) == 0 && ovWriteBufferToFile(buffer, file) &&
              fsync(descriptor) == 0;
    // Closed here rather than by the release, whose close result nobody would see.
    file->descriptor = -1;
    ovRelease(file);
    ok = close(descriptor) == 0 && ok;
    if (ok) ok = rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temporary.c_str());
        return SAVE_WRITE_FAIL;
    }
    syncFolder(folderOf(target));
    return SAVE_WRITTEN;
}

} // namespace

/*
 * Pending edits count as changes: they are committed first, so that closing never drops
 * what the user sees without asking.
 */
bool workAskToSave(VexoWork* work) {
    workCommitEdit(work);
    if (workIsSaved(work)) return true;
    int32_t answer = ovPresentChoiceAlert(l10nGetText(TEXT_ASK_SAVE), "", l10nGetText(TEXT_SAVE),
                                          l10nGetText(TEXT_DISCARD), l10nGetText(TEXT_CANCEL));
    if (answer == 0) return workSave(work);
    return answer == 1;
}

/*
 * What the user sees is what is written: pending edits become a step first. The saved mark
 * moves only when the new file is in place; after a failure the work stays unsaved. Only a
 * path beside which no file can be made is cleared, so that the next save asks for another.
 */
bool workSave(VexoWork* work) {
    workCommitEdit(work);
    if (workIsSaved(work)) return true;
    const char* path = documentGetPath(work->document);
    if (!path) {
        ovRunFilePanel(false, documentGetName(work->document), "vexo", workSaveAsCallback, work);
        return false;
    }
    workWriteWindowSetup(work);
    workSetBusyText(work, l10nGetText(TEXT_BUSY_SAVING));
    OvBuffer* buffer = documentWriteHead(work->document);
    buffer->flags |= OV_BUFFER_FIXED_RANGE;
    SaveOutcome outcome = writeBesideAndReplace(path, buffer);
    ovRelease(buffer);
    workSetStatus(work, WORK_STATUS_IDLE);
    if (outcome != SAVE_WRITTEN) {
        ovPresentAlertBox(OV_ALERT_CRITICAL, l10nGetText(TEXT_PATH_UNUSABLE),
                          l10nGetText(TEXT_PATH_GONE));
        if (outcome == SAVE_NO_FILE) documentSetPath(work->document, nullptr);
        return false;
    }
    work->saved.list = &work->undoList;
    work->saved.current = work->undoCursor.current->prev;
    workSetViewsModified(work, false);
    return true;
}
