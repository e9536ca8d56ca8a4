// Start-up and clean-up of the program around the toolkit's loop.
#include "app/app_shell_startup.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "app/app_commands.h"
#include "app/app_menu.h"
#include "app/app_shell.h"
#include "app/app_shell_hooks.h"
#include "app/document_view_window.h"
#include "app/launch_arguments.h"
#include "app/panels/palette_window.h"
#include "app/work_list.h"
#include "document/chunk.h"
#include "document/deferred_picture.h"
#include "document/geometry_angles.h"
#include "document/palette.h"
#include "drawing/painter.h"
#include "drawing/vulkan/vulkan_device.h"
#include "editor/work.h"
#include "editor/work_files.h"
#include "editor/work_status.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "foundation/translator.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/app_topic.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/alerts.h"
#include "toolkit/application.h"
#include "toolkit/drawing_space.h"
#include "toolkit/key_stroke.h"
#include "toolkit/keyboard.h"
#include "toolkit/menu_bar.h"
#include "toolkit/preferred_languages.h"
#include "toolkit/ui_element.h"
#include "toolkit/window.h"

namespace {

constexpr const char* kApplicationName = "Vexo Graph";
constexpr const char* kVersion = "2.2.0";
constexpr const char* kBuild = "2.2.0";

// -1 untested, 0 unusable, 1 usable: the self-test runs once per process.
int32_t vulkanUsable = -1;

char** launchFiles = nullptr;
int launchFileCount = 0;
bool launching = false;

template <void (*Command)()> void runShortcut(OvReaction) {
    Command();
}

constexpr uint32_t kCommand = OV_KEY_MODIFIER_COMMAND;
constexpr uint32_t kCommandShift = OV_KEY_MODIFIER_COMMAND | OV_KEY_MODIFIER_SHIFT;
constexpr uint32_t kCommandOption = OV_KEY_MODIFIER_COMMAND | OV_KEY_MODIFIER_OPTION;

/*
 * One reaction per entry of the table, in the table's order.
 */
void addShortcuts() {
    Ov_UIElement* application = &ovGetApplication()->head;
    static const OvReactionCallback callbacks[21] = {
        runShortcut<appNewDocument>,
        runShortcut<appOpenDocument>,
        runShortcut<appCloseDocument>,
        runShortcut<appSaveDocument>,
        runShortcut<appSaveDocumentAs>,
        runShortcut<appSaveAll>,
        runShortcut<appAdditionalView>,
        runShortcut<appShowCanvasPanel>,
        runShortcut<appShowSymbolEditor>,
        runShortcut<appShowExportPanel>,
        runShortcut<appShowPrintPanel>,
        runShortcut<appShowPreferences>,
        runShortcut<appQuit>,
        runShortcut<appUndo>,
        runShortcut<appRedo>,
        runShortcut<appCut>,
        runShortcut<appCopy>,
        runShortcut<appPaste>,
        runShortcut<appSelectAll>,
        runShortcut<appDeselectAll>,
        runShortcut<appDeselectAll>,
    };
    for (size_t i = 0; i < 21; i++)
        ovAddUIKeyboardShortcut(application,
                                ovNewKeyStroke(appShortcuts[i].keyCode, appShortcuts[i].modifiers),
                                callbacks[i], nullptr);
}

/*
 * Vulkan first, then OpenGL, each with its symbols global as the drivers expect. Closing
 * the handles at clean-up never unloads the libraries: the drivers' threads may still hold
 * thread-local storage of theirs until the process ends.
 */
void loadFrameworks(AppShell* shell) {
    shell->vulkanFramework = dlopen("libvulkan.so.1", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    shell->openGLFramework = dlopen("libGL.so.1", RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}

void showDeveloperInfo() {
    OvString* path = ovNewApplicationResourceBasePath();
    OvString* message = ovNewStringWithFormat("Resource path: %s\n", ovGetStringUTF8Pointer(path));
    ovPresentAlertBox(OV_ALERT_INFORMATIONAL, "Developer Info", ovGetStringUTF8Pointer(message));
    ovDelete(message);
    ovDelete(path);
}

/*
 * Will-finish launching on the application object: Alt alone at start forces OpenGL for
 * this run (and the next), then the interface is made and the files of the command line
 * are opened, each in turn, before did-finish.
 */
void willFinishLaunching(void*) {
    if (ovGetHeldModifiers() == OV_KEY_MODIFIER_OPTION) {
        prefsSetGraphicsEngine(0);
        showDeveloperInfo();
    }
    if (prefsGetGraphicsEngine() == 1) appShellSetVulkanInUse(true);
    appShellWillFinishLaunching();
    AppShell* shell = appShellGet();
    if (!shell || !shell->works) return;
    int64_t firstNumber = shell->works->nextUntitledNumber;
    launching = true;
    for (int i = 0; i < launchFileCount; i++) {
        OvString* path = appNewLaunchPath(launchFiles[i]);
        if (path) workOpenFile(ovGetStringUTF8Pointer(path));
        if (path) ovDelete(path);
    }
    launching = false;
    // Files that all failed leave no work: nobody saw the numbers their works took, so the
    // untitled document of post-start-up is number 1 as on a start without files.
    if (ovGetListCount(&shell->works->works) == 0) shell->works->nextUntitledNumber = firstNumber;
}

/*
 * The palette window is the program's first window; Linux gives no locale-change event.
 */
void didFinishLaunching(void*) {
    App* app = appShellGetApp();
    if (app && app->palette && app->palette->window) ovShowWindow(app->palette->window);
    ovNoteStartupStep("palette-shown");
}

void screensChanged(void*) {
    ovPublish(nullptr, appTopic(), APP_MESSAGE_SCREENS, nullptr);
}

/*
 * The session's log-out runs the quit flow; the session never ends the program itself.
 */
bool shouldTerminate(void*) {
    appQuit();
    return false;
}

const OvApplicationHooks applicationHooks = {
    .willFinishLaunching = willFinishLaunching,
    .didFinishLaunching = didFinishLaunching,
    .screensChanged = screensChanged,
    .shouldTerminate = shouldTerminate,
};

} // namespace

const AppShortcut appShortcuts[21] = {
    {45, kCommand, appNewDocument},
    {31, kCommand, appOpenDocument},
    {13, kCommand, appCloseDocument},
    {1, kCommand, appSaveDocument},
    {1, kCommandShift, appSaveDocumentAs},
    {1, kCommandOption, appSaveAll},
    {45, kCommandShift, appAdditionalView},
    {34, kCommand, appShowCanvasPanel},
    {32, kCommand, appShowSymbolEditor},
    {14, kCommand, appShowExportPanel},
    {35, kCommand, appShowPrintPanel},
    {43, kCommand, appShowPreferences},
    {12, kCommand, appQuit},
    {6, kCommand, appUndo},
    {6, kCommandShift, appRedo},
    {7, kCommand, appCut},
    {8, kCommand, appCopy},
    {9, kCommand, appPaste},
    {0, kCommand, appSelectAll},
    {2, kCommand, appDeselectAll},
    {0, kCommandShift, appDeselectAll},
};

const OvApplicationHooks* vexoQtApplicationHooks() {
    return &applicationHooks;
}

void appShellSetLaunchFiles(char** paths, int count) {
    launchFiles = paths;
    launchFileCount = count > 0 ? count : 0;
}

bool appShellIsLaunching() {
    return launching;
}

int appShellMain(int argc, char** argv) {
    ovNoteStartupStep("main");
    void* application = ovNewQtApplication(argc, argv);
    ovNoteStartupStep("qt-application");
    appShellSetLaunchFiles(argv + 1, argc - 1);
    ovSetApplicationHooks(&applicationHooks);
    ovStartApplication(appShellPreStartup, appShellPostStartup, appShellCleanup, nullptr);
    ovSetApplicationHooks(nullptr);
    ovDeleteQtApplication(application);
    return 0;
}

// ---------------------------------------------------------------------------------------
// Graphics engines.

bool isOpenGLAvailable() {
    return appShellGetOpenGLFramework() != nullptr;
}

/*
 * The left column of a 2 x 2 target filled with colour 53 (grey 0.5 at alpha 0.5) must read
 * back premultiplied, the right column clear: a device that draws, blends and reads back.
 */
bool vulkanSelfTestRender() {
    Painter* painter = painterCreate(PAINTER_KIND_VULKAN, nullptr, false);
    if (!painter) return false;
    painterBeginDrawing(painter, {{0, 0}, {2, 2}});
    painterSetStrokeColor(painter, 51);
    painterSetFillColor(painter, 53);
    const OvColor clear = {0, 0, 0, 0};
    painterBeginPage(painter, &clear, {{0, 0}, {2, 2}});
    painterDrawQuad(painter, 0, 1, 0, 2);
    painterEndPage(painter);
    PixelReadback readback = {};
    painterReadPixels(painter, &readback);
    static const uint8_t expected[16] = {0x40, 0x40, 0x40, 0x80, 0, 0, 0, 0,
                                         0x40, 0x40, 0x40, 0x80, 0, 0, 0, 0};
    bool usable = readback.pixels && readback.width >= 2 && readback.height >= 2 &&
                  std::memcmp(readback.pixels, expected, sizeof expected) == 0;
    std::free(readback.pixels);
    painterEndDrawing(painter);
    painterDestroy(painter);
    return usable;
}

namespace {

/*
 * A test that waited (an OpenGL run) completes what the start would have done after it:
 * the spaces' instance and the shared Vulkan painter.
 */
void finishDeferredSelfTest() {
    AppShell* shell = appShellGet();
    if (!shell || !(shell->flags & APP_SHELL_FLAG_VULKAN_UNTESTED)) return;
    shell->flags &= ~APP_SHELL_FLAG_VULKAN_UNTESTED;
    if (vulkanUsable == 1) ovSetSharedVulkanInstance(vulkanGetSharedInstance());
    appShellCreatePainters();
}

} // namespace

bool isVulkanUsable() {
    if (vulkanUsable >= 0) return vulkanUsable == 1;
    vulkanUsable = 0;
    // An instance with the surface extensions, then a physical device, then the render.
    if (appShellGetVulkanFramework() && vulkanReadiness() == VULKAN_READY)
        vulkanUsable = vulkanSelfTestRender() ? 1 : 0;
    finishDeferredSelfTest();
    return vulkanUsable == 1;
}

// ---------------------------------------------------------------------------------------
// Start-up.

void appShellPreStartup(void*) {
    AppShell* shell = appShellCreate();
    ovSetApplicationName(kApplicationName);
    ovSetApplicationVersionString(kVersion);
    ovSetApplicationBuildString(kBuild);
    OvString* resources = ovNewResourcePath(nullptr, nullptr, nullptr);
    ovSetApplicationResourceBasePath(ovGetStringUTF8Pointer(resources));
    ovDelete(resources);
    loadFrameworks(shell);
    ovNoteStartupStep("frameworks");
    prefsRegisterAll();
    angleTablesInit();
    chunkModuleInit(16);
    l10nRegisterAll();
    paletteInit();
    appInstallShellHooks();
    deferredPicturesOnQueued(appShellMakePicturesWhenShown);
    ovNoteStartupStep("registered");
    if (!isOpenGLAvailable()) prefsSetGraphicsEngine(1);
    if (prefsGetGraphicsEngine() == 0 && appShellGetVulkanFramework()) {
        // OpenGL is chosen and stays so whatever the test finds: the test waits for the
        // first panel that asks, while its instance and device are made on a thread.
        shell->flags |= APP_SHELL_FLAG_VULKAN_UNTESTED;
        vulkanPrepareShared();
        ovSetSharedVulkanInstanceSource([] { isVulkanUsable(); });
    } else if (!isVulkanUsable()) {
        prefsSetGraphicsEngine(0);
    }
    ovNoteStartupStep("vulkan-self-test");
    // The Vulkan spaces draw with the painters' instance.
    if (vulkanUsable == 1) ovSetSharedVulkanInstance(vulkanGetSharedInstance());
    appShellCreatePainters();
    ovNoteStartupStep("painters");
    workStatusSetBusyText(shell->status, "Initializing Vexo Graph");
}

void appShellWillFinishLaunching() {
    AppShell* shell = appShellGet();
    if (!shell) return;
    if (OvLanguageCode language = prefsGetPreferredLanguage())
        ovSetTranslatorLanguagePreference(language);
    ovSetAlertCancelText(l10nGetText(TEXT_CANCEL));
    shell->works = workListCreate();
    shell->app = appCreate();
    ovNoteStartupStep("app");
    appBuildIcons(shell->app);
    ovNoteStartupStep("icons");
    appCreatePalette(shell->app);
    ovNoteStartupStep("palette");
}

void appShellPostStartup(void*) {
    AppShell* shell = appShellGet();
    if (!shell || !shell->app) return;
    ovNoteStartupStep("post-startup");
    addShortcuts();
    appShellSetReady();
    appUpdatePalette(shell->app);
    if (ovGetListCount(&shell->works->works) == 0) {
        if (VexoWork* work = workListAddUntitled(shell->works)) workAddView(work, shell->app);
    }
    ovNoteStartupStep("document-window");
    ovAddUIReaction(&ovGetApplication()->head, OV_UI_RESHAPE, appShellRefreshAll, nullptr);
    uint64_t topic = appTopic();
    ovSubscribe(shell->app, topic, APP_MESSAGE_PALETTE_LOOK, nullptr, appShellOnAppChange);
    ovSubscribe(shell->app, topic, APP_MESSAGE_GRAPHICS_ENGINE, nullptr, appShellOnEngineChange);
    ovSubscribe(shell->app, topic, APP_MESSAGE_LANGUAGE, nullptr, appShellRelabel);
    appShellCheckVersion();
}

void appShellCheckVersion() {
    OvString* version = ovNewApplicationVersionString();
    OvString* stored = prefsGetLastOpenedVersion();
    if (!ovEqualStrings(version, stored, true))
        prefsSetLastOpenedVersion(ovGetStringUTF8Pointer(version));
    ovDelete(stored);
    ovDelete(version);
}

/*
 * The works go first: closing their views needs the App, and destroying their layers needs
 * the chunk module and the painters their symbol images were drawn with.
 */
void appShellCleanup(void*) {
    AppShell* shell = appShellGet();
    if (!shell) return;
    if (shell->works) {
        // The views first (their windows go with them), then the works and the list.
        workListClose(shell->works, shell->app, nullptr);
        workListDestroy(shell->works);
    }
    shell->works = nullptr;
    deferredPicturesOnQueued(nullptr);
    deferredPicturesClear();
    appShellDestroyPainters();
    chunkModuleShutdown();
    if (shell->app) appDestroy(shell->app);
    shell->app = nullptr;
    if (shell->status) workStatusDestroy(shell->status);
    shell->status = nullptr;
    if (shell->vulkanFramework) dlclose(shell->vulkanFramework);
    if (shell->openGLFramework) dlclose(shell->openGLFramework);
    shell->vulkanFramework = shell->openGLFramework = nullptr;
    appShellFree();
}

// ---------------------------------------------------------------------------------------
// Rebuilding and relabelling.

void appShellRebuildAll() {
    AppShell* shell = appShellGet();
    if (!shell || !shell->app) return;
    appRebuildIcons(shell->app);
    if (shell->works) workListRebuildSymbolImages(shell->works);
    paletteWindowApplyAppearance(shell->app->palette);
}

void appShellRefreshAll(OvReaction) {
    appShellRebuildAll();
}

void appShellOnAppChange(OvMessage) {
    appShellRebuildAll();
}

namespace {

constexpr double kRebuildCheckSeconds = 0.005;
constexpr double kRebuildPatienceSeconds = 0.5;

bool rebuildPending = false;
double rebuildWaited = 0;

/*
 * Every document window's canvas has reached the screen once.
 */
bool canvasesShown(App* app) {
    OvListIterator it;
    ovInitListIterator(&it, &app->windows);
    while (ovIterateListForward(&it)) {
        auto* window = static_cast<DocumentViewWindow*>(ovGetListCurrent(&it));
        Ov_UIElement* canvas = window->vulkanSpace   ? &window->vulkanSpace->head
                               : window->openGLSpace ? &window->openGLSpace->head
                                                     : nullptr;
        if (canvas && ovGetDrawingSpaceFramesShown(canvas) == 0) return false;
    }
    return true;
}

/*
 * Whether the caller goes on now: every canvas has shown a frame, or the patience is spent;
 * otherwise `again` is called back after a check's time, and the time waited grows.
 */
bool canvasesShownOrLater(App* app, double* waited, OvApplicationFunction again) {
    if (canvasesShown(app) || *waited >= kRebuildPatienceSeconds) return true;
    *waited += kRebuildCheckSeconds;
    ovCallApplicationFunctionInSeconds(again, nullptr, kRebuildCheckSeconds);
    return false;
}

constexpr int32_t kPicturesPerPass = 8;
bool picturesPending = false;
double picturesWaited = 0;

/*
 * The pictures not yet shown are made a few at a time once the first frames are on the
 * screen, so that a panel opened later shows at once; the loop delivers events between.
 */
void makePicturesWhenShown(void*) {
    App* app = appShellGetApp();
    if (!app) {
        picturesPending = false;
        return;
    }
    if (!canvasesShownOrLater(app, &picturesWaited, makePicturesWhenShown)) return;
    if (deferredPicturesMakeSome(kPicturesPerPass)) {
        ovCallApplicationFunctionInSeconds(makePicturesWhenShown, nullptr, 0);
        return;
    }
    picturesPending = false;
}

void rebuildWhenShown(void*) {
    App* app = appShellGetApp();
    if (!rebuildPending || !app) {
        rebuildPending = false;
        return;
    }
    if (!canvasesShownOrLater(app, &rebuildWaited, rebuildWhenShown)) return;
    rebuildPending = false;
    appShellRebuildAll();
}

} // namespace

/*
 * The document windows make their new canvases on the same message (the first switch to
 * OpenGL even makes each window anew), and those come on the screen only in later passes
 * of the loop. Rendering every picture through the new engine takes many of its frames: done
 * here, it would hold the windows unpainted, without even their menu bars, all that time.
 */
void appShellMakePicturesWhenShown() {
    if (picturesPending) return;
    picturesPending = true;
    picturesWaited = 0;
    ovCallApplicationFunctionInSeconds(makePicturesWhenShown, nullptr, kRebuildCheckSeconds);
}

void appShellOnEngineChange(OvMessage) {
    if (rebuildPending) return;
    rebuildPending = true;
    rebuildWaited = 0;
    ovCallApplicationFunctionInSeconds(rebuildWhenShown, nullptr, kRebuildCheckSeconds);
}

bool appShellIsRebuildPending() {
    return rebuildPending;
}

void appShellRelabel(OvMessage) {
    App* app = appShellGetApp();
    if (app) paletteWindowUpdateTexts(app->palette);
    ovRelabelMenuBars();
    ovSetAlertCancelText(l10nGetText(TEXT_CANCEL));
}

void appShellHandleLocaleDidChange() {
    if (prefsGetPreferredLanguage() != 0) return;
    ovRegisterPreferredLanguages();
    ovPublish(appShellGetApp(), appTopic(), APP_MESSAGE_LANGUAGE, nullptr);
}

void appShellExitOnGraphicsFailure() {
    prefsSetGraphicsEngine(0);
    ovPresentAlertBox(OV_ALERT_CRITICAL, l10nGetText(TEXT_QUIT_AND_REOPEN),
                      l10nGetText(TEXT_GRAPHICS_FAILURE));
    std::_Exit(1);
}
