// The process-wide pieces that works and their views need, made once for a test program:
// chunks, a notifier, the preferences registered over an emptied store, and when asked the
// translator with the interface texts.
#pragma once
#include <gtest/gtest.h>

#include <QSettings>

#include "document/chunk.h"
#include "foundation/notifier.h"
#include "foundation/translator.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/preferences.h"

namespace vexotest {

struct WorkEnvironment : ::testing::Environment {
    explicit WorkEnvironment(bool translated = false) : translated(translated) {}
    void SetUp() override {
        chunkModuleInit(16);
        notifier = ovNewNotifier();
        ovSetCurrentNotifier(notifier);
        reinterpret_cast<QSettings*>(ovGetPreferencesStore())->clear();
        prefsRegisterAll();
        if (translated) {
            ovStartTranslator();
            l10nRegisterAll();
        }
    }
    void TearDown() override {
        if (translated) ovStopTranslator();
        ovDeleteNotifier(notifier);
        chunkModuleShutdown();
    }
    bool translated;                // the translator runs, with the interface texts
    OvNotifier* notifier = nullptr; // the test program's notifier
};

} // namespace vexotest
