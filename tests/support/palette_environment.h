// What the palette's tests stand on: the program's application object on the test's platform,
// an application record, the preferences over an emptied store, the interface texts in
// English, the colours and chunks, an application shell record (ready) with its App and
// the App's palette, and the shell hooks the panels reach the editor through. Works get views
// without windows; a fixture makes one and attaches the palette to it.
#pragma once
#include <gtest/gtest.h>

#include <QLabel>
#include <QSettings>
#include <QWidget>

#include <cstdlib>

#include "app/app.h"
#include "app/app_shell.h"
#include "app/app_shell_hooks.h"
#include "app/icon_compose.h"
#include "app/panels/palette_window.h"
#include "document/chunk.h"
#include "document/palette.h"
#include "document/symbol_image.h"
#include "editor/document_view.h"
#include "editor/shell_hooks.h"
#include "editor/work.h"
#include "editor/work_status.h"
#include "foundation/notifier.h"
#include "foundation/translator.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "tests/support/control_window.h"
#include "tests/support/toolkit_environment.h"
#include "toolkit/application.h"
#include "toolkit/preferences.h"
#include "toolkit/preferred_languages.h"

namespace vexotest {

inline const ShellHooks& paletteTestHooks() {
    static const ShellHooks hooks = {
        .getActiveView = [](App* app) { return appGetActiveView(app); },
        .setActiveView =
            [](App* app, DocumentView* view) {
                if (app) appSetActiveView(app, view);
            },
        .showTip = paletteWindowShowTip,
        .showTipTimed = paletteWindowShowTipTimed,
        .composeSymbolButton = iconComposeSymbolButton,
        .composeSymbolButtonSelected = iconComposeSymbolButtonSelected,
        .getApp = appShellGetApp,
        .leavePalettePanel = paletteWindowLeavePanel,
        .getApplicationStatus = appShellGetStatus,
    };
    return hooks;
}

struct PaletteEnvironment : ::testing::Environment {
    // Pictures need a shared painter (an X server); without one the panels show no images,
    // which their logic does not look at.
    explicit PaletteEnvironment(bool pictures = false) : pictures(pictures) {}
    void SetUp() override {
        setenv("LANGUAGE", "en", 1);
        ensureQtApplication();
        application = ovNewApplicationRecord();
        reinterpret_cast<QSettings*>(ovGetPreferencesStore())->clear();
        prefsRegisterAll();
        l10nRegisterAll();
        ovRegisterPreferredLanguages();
        chunkModuleInit(16);
        paletteInit();
        appShellCreate();
        AppShell* shell = appShellGet();
        shell->app = appCreate();
        if (pictures) {
            // The OpenGL engine draws the pictures; the program's hooks give symbol images
            // their painter (the editor's hooks are the test's, below: views get no window).
            prefsSetGraphicsEngine(0);
            appShellCreatePainters();
            appShellSetVulkanInUse(false);
            appInstallShellHooks();
            appBuildIcons(shell->app);
        }
        editorInstallShellHooks(&paletteTestHooks());
        appShellSetReady();
        appCreatePalette(shell->app);
        ovRunNotifier();
    }
    void TearDown() override {
        AppShell* shell = appShellGet();
        appDestroy(shell->app);
        shell->app = nullptr;
        if (pictures) appShellDestroyPainters();
        editorInstallShellHooks(nullptr);
        symbolImageInstallHooks(nullptr);
        workStatusDestroy(shell->status);
        shell->status = nullptr;
        appShellFree();
        chunkModuleShutdown();
        ovStopTranslator();
        ovDelete(application);
        flushReleasedViews();
    }
    bool pictures;
    OvApplication* application = nullptr;
};

// The preferences that only toggle, set to a value.
inline void setPreference(bool (*get)(), bool (*toggle)(), bool on) {
    if (get() != on) toggle();
}

inline App* testApp() {
    return appShellGetApp();
}

inline PaletteWindow* testPalette() {
    return appShellGetApp()->palette;
}

// One work with one view (no window), active and attached to the palette.
struct PaletteFixture : ::testing::Test {
    VexoWork* work = nullptr;
    DocumentView* view = nullptr;
    void SetUp() override {
        setPreference(prefsGetToolTipsVisible, prefsToggleToolTipsVisible, true);
        work = workCreate(nullptr);
        view = workAddView(work, testApp());
        appSetActiveView(testApp(), view);
        ovRunNotifier();
    }
    void TearDown() override {
        appSetActiveView(testApp(), nullptr);
        workCloseView(work, view, nullptr, nullptr);
        workDestroy(work);
        ovRunNotifier();
        appShellSetReady();
        ovRunNotifier();
    }
    int32_t mode() const { return testPalette()->mode; }
    void setMode(int32_t mode) {
        documentViewSetMode(view, mode);
        ovRunNotifier();
    }
};

// Reading what a label shows and whether an element is shown, from its Qt widget.
inline QString labelText(const void* label) {
    return widgetOf<QLabel>(label)->text();
}
inline bool isShown(const void* element) {
    return !widgetOf<QWidget>(element)->isHidden();
}

} // namespace vexotest
