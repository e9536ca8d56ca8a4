// The application's global record: the renderer flag, the application-level status, the
// list of open works, the interface record and the two shared off-screen painters through
// which symbol images, icons and cursors are rendered. One instance, reached through one
// global pointer; null before start-up and after clean-up (and in tests of the model, where
// the accessors answer as a program without a shell: ready, no works, no painters).
#pragma once
#include <cstdint>

struct App;
struct OvString;
struct Painter;
struct VexoWork;
struct WorkList;
struct WorkStatus;
struct DocumentView;

enum AppShellFlags : uint32_t {
    APP_SHELL_FLAG_VULKAN = 1u << 0, // Vulkan is the renderer of this run
    // The Vulkan self-test waits until something asks (an OpenGL run); its painter with it.
    APP_SHELL_FLAG_VULKAN_UNTESTED = 1u << 1,
};

// Off-screen Vulkan painters beside the shared one, for runs of symbol images and pictures.
constexpr int32_t APP_SHELL_VULKAN_BATCH_PAINTERS = 7;

// A plain allocation (appShellCreate / appShellFree).
struct AppShell {
    uint32_t flags;         // AppShellFlags; 0 at creation
    WorkStatus* status;     // owned; 1 busy with a text, 9 ready, 0 no active view
    WorkList* works;        // owned; null until the works are made at launch
    App* app;               // owned; null until the interface is made at launch
    void* openGLFramework;  // dlopen handle of libGL, null when it could not be loaded
    void* vulkanFramework;  // dlopen handle of libvulkan, null when it could not be loaded
    Painter* openGLPainter; // shared off-screen painter of the OpenGL engine, or null
    Painter* vulkanPainter; // shared off-screen painter of the Vulkan engine, or null
    // More off-screen Vulkan painters, made at the first run of images that wants them; null
    // until then and where they cannot be made.
    Painter* vulkanBatchPainters[APP_SHELL_VULKAN_BATCH_PAINTERS];
};

// The record: made with flags 0, a new status (state 0) and nothing else, and installed as
// the global one; freeing deletes the status when it is still there and clears the global.
AppShell* appShellCreate();
void appShellFree();
AppShell* appShellGet(); // null when there is none

// The shared painters: Vulkan, then OpenGL, each null when its device cannot be made here;
// destroyed in the same order.
void appShellCreatePainters();
void appShellDestroyPainters();

// Accessors; each answers as without a shell when there is no record.
App* appShellGetApp();
WorkStatus* appShellGetStatus(); // null without a record
void appShellSetBusyText(const char* text);
void appShellSetReady(); // state 9
void appShellSetIdle();  // state 0: no document view is active
VexoWork* appShellAddUntitledWork();
VexoWork* appShellFindWorkByPath(const char* path);
void appShellCloseView(DocumentView* view);
void appShellCloseWork(VexoWork* work); // asks to save first; null closes every work
void appShellSaveAll();
// The page-layout step itself (the menu's item): the active work is busy while the page
// setup runs. appRunPageLayout adds the message that the page grid depends on.
void appShellRunPageLayout();
OvString* appShellUnsavedNames(); // new string (ovDelete); empty without works
void* appShellGetOpenGLFramework();
void* appShellGetVulkanFramework();
void appShellSetVulkanInUse(bool inUse);
bool appShellIsVulkanInUse();
Painter* appShellGetOpenGLPainter();
Painter* appShellGetVulkanPainter();
// The shared painter of the run's renderer (by the Vulkan flag); null when it has none.
Painter* appShellGetRenderPainter();
// The painters a run of symbol images is drawn with at once (the symbol images' hook): the
// shared render painter first, then with Vulkan the batch painters that could be made; the
// count written, at most `capacity`. OpenGL draws one image at a time.
int32_t appShellBatchPainters(Painter** painters, int32_t capacity);
// 1 when the graphicsEngine preference is Vulkan, else 4: the factor at which symbol images
// and pictures are rendered before being halved down to their size.
int32_t appShellSymbolOversampling();
