// The process-wide pieces that works and their views need, made once for a test program:
// chunks, an application record (with its notifier, translator, key stroke and mouse
// status, but no platform application), the preferences registered over an emptied store,
// and when asked the interface texts.
#pragma once
#include <gtest/gtest.h>

#include <QSettings>

#include "document/chunk.h"
#include "foundation/translator.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/application.h"
#include "toolkit/preferences.h"

namespace vexotest {

struct WorkEnvironment : ::testing::Environment {
    explicit WorkEnvironment(bool translated = false) : translated(translated) {}
    void SetUp() override {
        chunkModuleInit(16);
        application = ovNewApplicationRecord();
        reinterpret_cast<QSettings*>(ovGetPreferencesStore())->clear();
        prefsRegisterAll();
        if (translated) l10nRegisterAll();
    }
    void TearDown() override {
        ovStopTranslator();
        ovDelete(application);
        chunkModuleShutdown();
    }
    bool translated;                      // the interface texts are registered
    OvApplication* application = nullptr; // made without a platform application
};

} // namespace vexotest
