/*
 * Routes the editor's requests to the application shell through a replaceable table of function
 * pointers. A shell function picks its entry with hook, which prefers the installed table and
 * falls back to the defaults slot by slot, then passes its arguments on unchanged. Until a table
 * is installed the defaults answer with null, zero sizes, a scale of 1 or a ready status, or do
 * nothing, so editor code can run without a shell. The table is looked up anew at each call, so a
 * newly installed one takes effect at the next call.
 */
#include "editor/shell_hooks.h"

#include "editor/work_status.h"

namespace {

/*
 * The defaults: what the editor does while there is no shell to ask.
 */
DocumentView* noActiveView(App*) {
    return nullptr;
}
void ignoreActiveView(App*, DocumentView*) {}
DocumentViewWindow* noWindow(App*, DocumentView*, const char*) {
    return nullptr;
}
void ignoreWindowClose(App*, DocumentViewWindow*) {}
void ignoreWindowModified(DocumentViewWindow*, bool) {}
void ignoreWindowShow(DocumentViewWindow*) {}
VexoWork* noOtherWork(WorkList*, VexoWork*) {
    return nullptr;
}
void ignoreTip(const char*, const char*) {}
// Both outputs are written, so a caller never reads uninitialised values.
void nothingImageable(double* width, double* height) {
    *width = 0;
    *height = 0;
}
OvImageSet* noButtonImage(OvFloatImage*, uint32_t) {
    return nullptr;
}
App* noApp() {
    return nullptr;
}
VexoWork* noList() {
    return nullptr;
}
VexoWork* noWorkAtPath(const char*) {
    return nullptr;
}
void ignoreWorkClose(VexoWork*) {}
OvRect noWindowRect(DocumentViewWindow*) {
    return OvRect{OvPos{0, 0}, OvSize{0, 0}};
}
void ignoreWindowRect(DocumentViewWindow*, OvRect) {}
OvSize noCanvas(DocumentViewWindow*) {
    return OvSize{0, 0};
}
// One, not zero, leaves a length unchanged when it is multiplied or divided by the factor.
double unitScale(DocumentViewWindow*) {
    return 1;
}
void noPalette() {}
// Never changed: nothing sets it, so it publishes nothing and passes every decision on.
WorkStatus alwaysReady = {WORK_STATUS_READY, nullptr};
// The record is static: callers share it and do not own it.
WorkStatus* readyStatus() {
    return &alwaysReady;
}

// A slot added to ShellHooks needs an entry here too: hook returns the default without testing it,
// so a slot left out would end in a call through null.
const ShellHooks defaults = {
    .getActiveView = noActiveView,
    .setActiveView = ignoreActiveView,
    .openDocumentWindow = noWindow,
    .closeDocumentWindow = ignoreWindowClose,
    .setDocumentWindowModified = ignoreWindowModified,
    .showDocumentWindow = ignoreWindowShow,
    .previousWork = noOtherWork,
    .showTip = ignoreTip,
    .showTipTimed = ignoreTip,
    .getImageableSize = nothingImageable,
    .composeSymbolButton = noButtonImage,
    .composeSymbolButtonSelected = noButtonImage,
    .getApp = noApp,
    .addUntitledWork = noList,
    .findWorkByPath = noWorkAtPath,
    .closeWork = ignoreWorkClose,
    .getDocumentWindowRect = noWindowRect,
    .setDocumentWindowRect = ignoreWindowRect,
    .getDocumentWindowCanvasSize = noCanvas,
    .getDocumentWindowResolutionFactor = unitScale,
    .leavePalettePanel = noPalette,
    .getApplicationStatus = readyStatus,
};

// Never null, so hook can read through it without a check.
const ShellHooks* installed = &defaults;

/*
 * The installed table's entry for the slot, or the default where the table has none.
 */
template <auto Slot> auto hook() {
    // Slot is a member pointer fixed at compile time, so the returned type is that of the chosen
    // entry. With a table that sets only showTip, the showTip slot gives that function, while
    // getApp reads null and gives noApp.
    auto entry = installed->*Slot;
    return entry ? entry : defaults.*Slot;
}

} // namespace

// The table is not copied, so it must outlive its installation. Null brings the defaults back.
// Slots that a new table leaves null fall to the defaults, not to the table installed before it.
void editorInstallShellHooks(const ShellHooks* hooks) {
    installed = hooks ? hooks : &defaults;
}

DocumentView* shellGetActiveView(App* app) {
    return hook<&ShellHooks::getActiveView>()(app);
}

void shellSetActiveView(App* app, DocumentView* view) {
    hook<&ShellHooks::setActiveView>()(app, view);
}

DocumentViewWindow* shellOpenDocumentWindow(App* app, DocumentView* view, const char* name) {
    return hook<&ShellHooks::openDocumentWindow>()(app, view, name);
}

void shellCloseDocumentWindow(App* app, DocumentViewWindow* window) {
    hook<&ShellHooks::closeDocumentWindow>()(app, window);
}

void shellSetDocumentWindowModified(DocumentViewWindow* window, bool modified) {
    hook<&ShellHooks::setDocumentWindowModified>()(window, modified);
}

void shellShowDocumentWindow(DocumentViewWindow* window) {
    hook<&ShellHooks::showDocumentWindow>()(window);
}

VexoWork* shellPreviousWork(WorkList* list, VexoWork* work) {
    return hook<&ShellHooks::previousWork>()(list, work);
}

void shellShowTip(const char* title, const char* value) {
    hook<&ShellHooks::showTip>()(title, value);
}

void shellShowTipTimed(const char* title, const char* value) {
    hook<&ShellHooks::showTipTimed>()(title, value);
}

// Both pointers must be valid, since the default writes through them.
void shellGetImageableSize(double* width, double* height) {
    hook<&ShellHooks::getImageableSize>()(width, height);
}

OvImageSet* shellComposeSymbolButton(OvFloatImage* image, uint32_t sizeIndex) {
    return hook<&ShellHooks::composeSymbolButton>()(image, sizeIndex);
}

OvImageSet* shellComposeSymbolButtonSelected(OvFloatImage* image, uint32_t sizeIndex) {
    return hook<&ShellHooks::composeSymbolButtonSelected>()(image, sizeIndex);
}

/*
 * A shell that has no status record (yet, or any more) answers as the default does.
 */
WorkStatus* shellGetApplicationStatus() {
    // A missing entry is settled in hook and an entry that returns null is settled here, so the
    // result is never null. The record may differ from one call to the next.
    WorkStatus* status = hook<&ShellHooks::getApplicationStatus>()();
    return status ? status : readyStatus();
}

App* shellGetApp() {
    return hook<&ShellHooks::getApp>()();
}

VexoWork* shellAddUntitledWork() {
    return hook<&ShellHooks::addUntitledWork>()();
}

VexoWork* shellFindWorkByPath(const char* path) {
    return hook<&ShellHooks::findWorkByPath>()(path);
}

void shellCloseWork(VexoWork* work) {
    hook<&ShellHooks::closeWork>()(work);
}

OvRect shellGetDocumentWindowRect(DocumentViewWindow* window) {
    return hook<&ShellHooks::getDocumentWindowRect>()(window);
}

// Without a shell the rectangle is dropped, and reading it back still gives the empty one.
void shellSetDocumentWindowRect(DocumentViewWindow* window, OvRect rect) {
    hook<&ShellHooks::setDocumentWindowRect>()(window, rect);
}

// Can be 0 by 0, as it is without a shell, so check it before dividing by it.
OvSize shellGetDocumentWindowCanvasSize(DocumentViewWindow* window) {
    return hook<&ShellHooks::getDocumentWindowCanvasSize>()(window);
}

double shellGetDocumentWindowResolutionFactor(DocumentViewWindow* window) {
    return hook<&ShellHooks::getDocumentWindowResolutionFactor>()(window);
}

void shellLeavePalettePanel() {
    hook<&ShellHooks::leavePalettePanel>()();
}
