// The list of open works.
#include "app/work_list.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/app.h"
#include "app/app_shell_startup.h"
#include "document/document.h"
#include "editor/work.h"
#include "foundation/assert.h"
#include "foundation/first_word.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "prefs_texts/interface_texts.h"
#include "prefs_texts/text_ids.h"
#include "toolkit/application.h"

namespace {

/*
 * The program has no state without a document: the last one going ends it. While the
 * launch opens the files of the command line, a file that failed leaves the list empty
 * for a moment only: post-start-up then makes the untitled document, and the files named
 * after it still open.
 */
void stopWhenEmptied() {
    if (!appShellIsLaunching()) ovStopApplication();
}

/*
 * Takes the work out of the list when it is there.
 */
void unlinkWork(WorkList* list, VexoWork* work) {
    OvListIterator it;
    ovInitListIterator(&it, &list->works);
    if (ovLocateListContent(&it, work)) ovRemoveListCurrent(&it);
}

/*
 * The path made absolute against the working folder; the bytes otherwise as given.
 */
std::string absolutePath(const char* path) {
    if (path[0] == '/') return path;
    char* cwd = getcwd(nullptr, 0);
    std::string out = cwd ? std::string(cwd) + "/" + path : std::string(path);
    std::free(cwd);
    return out;
}

/*
 * Two names of one file (a link, "./", a second mount) are the same document; two names
 * that differ only in letter case are two files on Linux. Without a file on disk yet (a
 * path set but never written), only the same absolute path names the same document.
 */
bool sameFile(const char* a, const char* b) {
    struct stat first;
    struct stat second;
    if (stat(a, &first) == 0 && stat(b, &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return absolutePath(a) == absolutePath(b);
}

} // namespace

WorkList* workListCreate() {
    auto* list = static_cast<WorkList*>(ovMallocOrFail(sizeof(WorkList)));
    ovInitList(&list->works);
    list->nextUntitledNumber = 1;
    return list;
}

void workListDestroy(WorkList* list) {
    if (!list) return;
    OvListIterator it;
    ovInitListIterator(&it, &list->works);
    while (ovIterateListForward(&it))
        workDestroy(static_cast<VexoWork*>(ovGetListCurrent(&it)));
    ovClearList(&list->works);
    std::free(list);
}

/*
 * The number counts every untitled work of the run, those that opening a file makes and
 * renames too, so a name once shown is never shown for another document.
 */
VexoWork* workListAddUntitled(WorkList* list) {
    OvString* name = ovNewStringWithFormat(l10nGetText(TEXT_UNTITLED_NUMBERED),
                                           static_cast<int>(list->nextUntitledNumber));
    list->nextUntitledNumber++;
    VexoWork* work = workCreate(name);
    ovDelete(name);
    ovAddListLast(&list->works, work);
    return work;
}

void workListOpenView(App* app) {
    DocumentView* view = appGetActiveView(app);
    if (view) workAddView(static_cast<VexoWork*>(getFirstWord(view)), app);
}

void workListRemove(WorkList* list, VexoWork* work) {
    if (!work || ovGetListCount(&work->views) > 0) return;
    unlinkWork(list, work);
    workDestroy(work);
    if (ovGetListCount(&list->works) == 0) stopWhenEmptied();
}

VexoWork* workListPreviousWork(WorkList* list, VexoWork* work) {
    if (ovGetListCount(&list->works) < 2) return nullptr;
    OvListIterator it;
    ovInitListIterator(&it, &list->works);
    if (!ovLocateListContent(&it, work)) return nullptr;
    if (!ovIterateListBackward(&it)) ovIterateListBackward(&it);
    return static_cast<VexoWork*>(ovGetListCurrent(&it));
}

void workListClose(WorkList* list, App* app, VexoWork* work) {
    if (!work) {
        while (ovGetListCount(&list->works) > 0) {
            auto* first = static_cast<VexoWork*>(ovGetListFirst(&list->works));
            workCloseView(first, nullptr, list, app);
            unlinkWork(list, first);
            workDestroy(first);
        }
        stopWhenEmptied();
        return;
    }
    workCloseView(work, nullptr, list, app);
    if (ovGetListCount(&work->views) > 0) return;
    unlinkWork(list, work);
    workDestroy(work);
    if (ovGetListCount(&list->works) == 0) stopWhenEmptied();
}

void workListSaveAll(WorkList* list) {
    OvListIterator it;
    ovInitListIterator(&it, &list->works);
    while (ovIterateListForward(&it))
        workSave(static_cast<VexoWork*>(ovGetListCurrent(&it)));
}

OvString* workListUnsavedNames(WorkList* list) {
    OvString* names = ovNewString();
    OvListIterator it;
    ovInitListIterator(&it, &list->works);
    while (ovIterateListForward(&it)) {
        auto* work = static_cast<VexoWork*>(ovGetListCurrent(&it));
        if (workIsSaved(work)) continue;
        OvString* next = ovNewStringWithFormat("%s\n%s", ovGetStringUTF8Pointer(names),
                                               documentGetName(work->document));
        ovDelete(names);
        names = next;
    }
    return names;
}

VexoWork* workListFindByPath(WorkList* list, const char* path) {
    if (!path || !path[0]) return nullptr;
    OvListIterator it;
    ovInitListIterator(&it, &list->works);
    while (ovIterateListForward(&it)) {
        auto* work = static_cast<VexoWork*>(ovGetListCurrent(&it));
        const char* own = documentGetPath(work->document);
        if (own && own[0] && sameFile(own, path)) return work;
    }
    return nullptr;
}

void workListRebuildSymbolImages(WorkList* list) {
    OvListIterator it;
    ovInitListIterator(&it, &list->works);
    while (ovIterateListForward(&it))
        workRenderSymbolIcons(static_cast<VexoWork*>(ovGetListCurrent(&it)));
}
