// The program started in the test's own process, as its start-up runs it: the shell record,
// the preferences over an emptied store of the test's own, the texts, the App with its
// palette and one untitled document with its window. Passes of the toolkit's loop deliver
// what the panels publish. Tests reach the panels through the App's palette.
#pragma once
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/app_commands.h"
#include "app/app_shell.h"
#include "app/app_shell_startup.h"
#include "app/panels/palette_window.h"
#include "app/work_list.h"
#include "editor/document_view.h"
#include "editor/work.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "prefs_texts/app_preferences.h"
#include "tests/support/toolkit_environment.h"
#include "toolkit/application.h"
#include "toolkit/preferences.h"

namespace vexotest {

// One program for the whole test executable; `engine` is stored before start-up.
struct ProgramEnvironment : ::testing::Environment {
    explicit ProgramEnvironment(uint32_t engine) : engine(engine) {}
    void SetUp() override {
        // Mesa unloads its OpenGL driver at exit, and the leak checker then cannot name the
        // driver that keeps its memory to the end; held here, it stays loaded and nameable.
        dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
               RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        config = QDir::tempPath().toStdString() + "/vexo-panels-" +
                 std::to_string(static_cast<long>(getpid()));
        QDir().mkpath(QString::fromStdString(config));
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ensureQtApplication();
        application = ovNewApplicationRecord();
        reinterpret_cast<QSettings*>(ovGetPreferencesStore())->clear();
        prefsRegisterAll();
        prefsSetGraphicsEngine(engine);
        appShellPreStartup(nullptr);
        ovSetApplicationIconPath(VEXO_SOURCE_DIR "/share/vexograph.svg");
        appShellWillFinishLaunching();
        appShellPostStartup(nullptr);
        runPassesUntil([] { return appGetActiveView() != nullptr; });
    }
    void TearDown() override {
        // As quitting does: the views close before their works go (nothing asks to save).
        if (AppShell* shell = appShellGet(); shell && shell->works) {
            OvListIterator it;
            ovInitListIterator(&it, &shell->works->works);
            while (ovIterateListForward(&it))
                workCloseView(static_cast<VexoWork*>(ovGetListCurrent(&it)), nullptr, shell->works,
                              shell->app);
        }
        appShellCleanup(nullptr);
        ovStopTranslator();
        ovDelete(application);
        flushReleasedViews();
        QDir(QString::fromStdString(config)).removeRecursively();
    }
    uint32_t engine;
    std::string config; // the test's own configuration folder
    OvApplication* application = nullptr;
};

inline App* app() {
    return appShellGetApp();
}
inline PaletteWindow* palette() {
    return app()->palette;
}
inline DocumentView* activeView() {
    return appGetActiveView();
}
// Delivers what is queued: the notifier runs at the end of each pass.
inline void deliver() {
    QTimer tick; // a pass waits for an event: this one comes soon
    tick.start(1);
    ovRunNotifier();
    ovRunApplicationPass();
    ovRunNotifier();
}

// Answers the message boxes that open, in order, recording "title | text" of each.
struct AlertAnswers {
    std::vector<std::string> alerts;
    QPointer<QWidget> last;
    QTimer timer;
    AlertAnswers() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == last.data()) return;
            last = box;
            alerts.push_back(box->windowTitle().toStdString() + " | " + box->text().toStdString() +
                             box->informativeText().toStdString());
            box->accept();
        });
        timer.start(20);
    }
};

} // namespace vexotest
