// The application's global record and its accessors.
#include "app/app_shell.h"

#include <cstdlib>

#include "app/app_shell_startup.h"
#include "app/work_list.h"
#include "drawing/painter.h"
#include "editor/work.h"
#include "editor/work_status.h"
#include "foundation/assert.h"
#include "foundation/first_word.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"

namespace {

AppShell* shell = nullptr;

} // namespace

AppShell* appShellCreate() {
    OV_ASSERT(!shell && "one application record at a time");
    shell = static_cast<AppShell*>(ovMallocOrFail(sizeof(AppShell)));
    shell->flags = 0;
    shell->status = workStatusCreate();
    shell->works = nullptr;
    shell->app = nullptr;
    shell->openGLFramework = nullptr;
    shell->vulkanFramework = nullptr;
    shell->openGLPainter = nullptr;
    shell->vulkanPainter = nullptr;
    for (Painter*& painter : shell->vulkanBatchPainters)
        painter = nullptr;
    return shell;
}

void appShellFree() {
    if (!shell) return;
    if (shell->status) workStatusDestroy(shell->status);
    std::free(shell);
    shell = nullptr;
}

AppShell* appShellGet() {
    return shell;
}

/*
 * Both painters are made whatever the engine, so that an engine switch later in the run
 * finds its painter; a device that cannot exist here leaves its slot null, and nothing is
 * drawn through it.
 */
void appShellCreatePainters() {
    if (!shell) return;
    if (!shell->vulkanPainter && !(shell->flags & APP_SHELL_FLAG_VULKAN_UNTESTED))
        shell->vulkanPainter = painterCreate(PAINTER_KIND_VULKAN, nullptr, false);
    if (!shell->openGLPainter)
        shell->openGLPainter = painterCreate(PAINTER_KIND_OPENGL, nullptr, false);
}

void appShellDestroyPainters() {
    if (!shell) return;
    if (shell->vulkanPainter) painterDestroy(shell->vulkanPainter);
    if (shell->openGLPainter) painterDestroy(shell->openGLPainter);
    for (Painter*& painter : shell->vulkanBatchPainters) {
        if (painter) painterDestroy(painter);
        painter = nullptr;
    }
    shell->vulkanPainter = nullptr;
    shell->openGLPainter = nullptr;
}

App* appShellGetApp() {
    return shell ? shell->app : nullptr;
}

WorkStatus* appShellGetStatus() {
    return shell ? shell->status : nullptr;
}

void appShellSetBusyText(const char* text) {
    if (shell && shell->status) workStatusSetBusyText(shell->status, text);
}

void appShellSetReady() {
    if (shell && shell->status) workStatusSet(shell->status, WORK_STATUS_READY);
}

void appShellSetIdle() {
    if (shell && shell->status) workStatusSet(shell->status, WORK_STATUS_NO_VIEW);
}

VexoWork* appShellAddUntitledWork() {
    return shell && shell->works ? workListAddUntitled(shell->works) : nullptr;
}

VexoWork* appShellFindWorkByPath(const char* path) {
    return shell && shell->works ? workListFindByPath(shell->works, path) : nullptr;
}

void appShellCloseView(DocumentView* view) {
    if (!shell || !shell->works || !view) return;
    auto* work = static_cast<VexoWork*>(getFirstWord(view));
    workCloseView(work, view, shell->works, shell->app);
    workListRemove(shell->works, work);
}

void appShellCloseWork(VexoWork* work) {
    if (!shell || !shell->works) return;
    if (!work || workAskToSave(work)) workListClose(shell->works, shell->app, work);
}

void appShellSaveAll() {
    if (shell && shell->works) workListSaveAll(shell->works);
}

OvString* appShellUnsavedNames() {
    if (shell && shell->works) return workListUnsavedNames(shell->works);
    return ovNewString();
}

void* appShellGetOpenGLFramework() {
    return shell ? shell->openGLFramework : nullptr;
}

void* appShellGetVulkanFramework() {
    return shell ? shell->vulkanFramework : nullptr;
}

void appShellSetVulkanInUse(bool inUse) {
    if (!shell) return;
    if (inUse)
        shell->flags |= APP_SHELL_FLAG_VULKAN;
    else
        shell->flags &= ~uint32_t{APP_SHELL_FLAG_VULKAN};
}

bool appShellIsVulkanInUse() {
    return shell && (shell->flags & APP_SHELL_FLAG_VULKAN) != 0;
}

Painter* appShellGetOpenGLPainter() {
    return shell ? shell->openGLPainter : nullptr;
}

/*
 * A start that left the Vulkan test for later (an OpenGL one) takes it at the first question
 * for the painter, whoever asks.
 */
Painter* appShellGetVulkanPainter() {
    if (shell && (shell->flags & APP_SHELL_FLAG_VULKAN_UNTESTED)) isVulkanUsable();
    return shell ? shell->vulkanPainter : nullptr;
}

Painter* appShellGetRenderPainter() {
    return appShellIsVulkanInUse() ? appShellGetVulkanPainter() : appShellGetOpenGLPainter();
}

/*
 * An OpenGL painter's frame is read back within its own context, which it makes current
 * and gives up again: its images cannot overlap, so OpenGL keeps to the shared painter.
 */
int32_t appShellBatchPainters(Painter** painters, int32_t capacity) {
    Painter* shared = appShellGetRenderPainter();
    if (!shared || capacity < 1) return 0;
    painters[0] = shared;
    int32_t count = 1;
    if (!appShellIsVulkanInUse()) return count;
    for (Painter*& extra : shell->vulkanBatchPainters) {
        if (count >= capacity) break;
        if (!extra) extra = painterCreate(PAINTER_KIND_VULKAN, nullptr, false);
        if (!extra) break;
        painters[count++] = extra;
    }
    return count;
}

int32_t appShellSymbolOversampling() {
    return prefsGetGraphicsEngine() == 1 ? 1 : 4;
}
