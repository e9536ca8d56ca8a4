// What the tests of drawing documents stand on: a current notifier, the chunk module, the
// glyphs and, where a test asks for them, the preferences and the palette; each is torn down
// in the order it was made.
#pragma once
#include <gtest/gtest.h>

#include "document/chunk.h"
#include "document/glyph_table.h"
#include "document/palette.h"
#include "foundation/notifier.h"
#include "prefs_texts/app_preferences.h"

namespace vexotest {

struct GlyphEnvironment : ::testing::Environment {
    struct With {
        bool preferences; // registered once here, not by each test
        bool palette;
    };
    explicit GlyphEnvironment(With with) : with(with) {}

    void SetUp() override {
        notifier = ovNewNotifier();
        ovSetCurrentNotifier(notifier);
        if (with.preferences) prefsRegisterAll();
        if (with.palette) paletteInit();
        chunkModuleInit(16);
        appBuildGlyphs();
    }
    void TearDown() override {
        appDestroyGlyphs();
        chunkModuleShutdown();
        ovDeleteNotifier(notifier);
    }
    With with;
    OvNotifier* notifier = nullptr;
};

} // namespace vexotest
