// The program's entry, its start-up and clean-up around the toolkit's loop, the test that
// decides between the two graphics engines, the application's keyboard shortcuts, the
// callbacks that rebuild and relabel the interface, and the exit taken when no canvas can
// be drawn at all.
#pragma once
#include <cstdint>

struct OvApplicationHooks;
struct OvMessage;
struct OvReaction;

// The entry: the application object, then the toolkit's whole run; 0 once it has ended.
// Of the command line, what Qt leaves are the files to open.
int appShellMain(int argc, char** argv);

// The toolkit's three callbacks, and the second half of start-up (run by will-finish).
void appShellPreStartup(void* arg);
void appShellPostStartup(void* arg);
void appShellCleanup(void* arg);
void appShellWillFinishLaunching();

// What the application object does at the platform's moments (will-finish and
// did-finish launching, screen changes, the session's terminate request).
const OvApplicationHooks* vexoQtApplicationHooks();
// Will-finish launching opens these files (absolute paths or file: URLs, as given) in
// order; appShellMain sets them from the command line. The list must outlive the launch.
void appShellSetLaunchFiles(char** paths, int count);
// While the launch opens files, an empty list of works ends nothing: post-start-up makes
// the untitled document then.
bool appShellIsLaunching();

// Graphics engines. OpenGL: libGL could be loaded. Vulkan: the self-test, run once per
// process (an instance with the surface extensions, a physical device, and a 2 x 2 render
// read back as the expected 16 bytes).
bool isOpenGLAvailable();
bool isVulkanUsable();
// The self-test's steps alone, without the cache (for tests): whether a 2 x 2 render of the
// left column in colour 53 reads back as expected on the shared Vulkan device.
bool vulkanSelfTestRender();

// Rebuilding after a change of look, size or engine: the icons, every work's symbol
// images, the palette's appearance. The reaction (command 1 of the application), the
// message callback (appTopic 0 and 1) and an uncalled copy do the same.
void appShellRefreshAll(OvReaction reaction);
void appShellOnAppChange(OvMessage message);
void appShellRebuildAll();
// appTopic 1, the engine: the same rebuild, once every document window has shown a frame
// of its new canvas (or after half a second, for windows that draw nothing).
void appShellOnEngineChange(OvMessage message);
// Plans the making of the pictures not yet shown, in passes of the loop once every canvas
// is on the screen.
void appShellMakePicturesWhenShown();
// Whether that rebuild is still to come.
bool appShellIsRebuildPending();
// appTopic 3: the palette and the menu bars take the new language.
void appShellRelabel(OvMessage message);
// The platform's locale changed: with the language following the system, the system's
// languages are registered again and appTopic 3 goes out. Linux sends no such event.
void appShellHandleLocaleDidChange();

// Stores OpenGL as the engine, explains with texts 31 and 32, and ends the process with
// status 1 without clean-up.
[[noreturn]] void appShellExitOnGraphicsFailure();

// Stores the application's version as lastOpenedVersion when it differs.
void appShellCheckVersion();

// The application's keyboard shortcuts, in registration order.
struct AppShortcut {
    uint64_t keyCode;   // the toolkit's key code
    uint32_t modifiers; // OvKeyModifier pairs
    void (*command)();  //
};
extern const AppShortcut appShortcuts[21];
