// What the tests of exporting and printing stand on: the Qt application (on the test's
// platform), an application record, the preferences over an emptied store, the interface
// texts, the palette, the glyphs and the application's shell hooks; a work with one view
// holding a small drawing; and the modal panels answered as a user would.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

#include "app/app_shell_hooks.h"
#include "document/canvas_element_edge.h"
#include "document/cell.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/export_settings.h"
#include "document/geometry_raster_aspect.h"
#include "document/glyph_table.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/palette.h"
#include "editor/layer_edit.h"
#include "editor/work.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "foundation/translator.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "tests/support/plain_grid.h"
#include "tests/support/toolkit_environment.h"
#include "toolkit/application.h"
#include "toolkit/preferences.h"

namespace vexotest {

struct ExportEnvironment : ::testing::Environment {
    void SetUp() override {
        ensureQtApplication();
        chunkModuleInit(16);
        application = ovNewApplicationRecord();
        reinterpret_cast<QSettings*>(ovGetPreferencesStore())->clear();
        prefsRegisterAll();
        l10nRegisterAll();
        paletteInit();
        appBuildGlyphs();
        appInstallShellHooks();
    }
    void TearDown() override {
        appDestroyGlyphs();
        ovStopTranslator();
        ovDelete(application);
        chunkModuleShutdown();
        flushReleasedViews();
    }
    OvApplication* application = nullptr;
};

// Does `act` with the dialog that is modal once a modal run has begun (the panels, alerts
// and print dialogs are answered this way); `seen` (may be null) is set when one came.
inline void whenModalOpens(std::function<void(QWidget*)> act, bool* seen = nullptr) {
    QTimer::singleShot(50, [act, seen] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr) << "no dialog came up";
        if (seen) *seen = true;
        act(modal);
    });
}

// A work with one view on a square grid of spacing 10 and with export settings that show
// only the drawing (no border, grid, padding or margin; RGB; Courier); tests change them.
struct ExportWork : ::testing::Test {
    VexoWork* work = nullptr;
    DocumentView* view = nullptr;

    void SetUp() override {
        OvString* name = ovNewStringWithFormat("%s", "Picture");
        work = workCreate(name);
        ovDelete(name);
        view = workAddView(work, nullptr);
        setPlainGrid(documentGetGridSettings(work->document));
        ExportSettings* s = documentGetExportSettings(work->document);
        *s = ExportSettings{0, 0, 0, 0, 0, 0, EXPORT_FONT_COURIER, 0, 0, 0, 0, 0};
    }
    void TearDown() override {
        workCloseView(work, nullptr, nullptr, nullptr);
        workDestroy(work);
        ovRunNotifier();
    }
    Layer* layer() { return documentGetLayer(work->document); }
    ExportSettings* settings() { return documentGetExportSettings(work->document); }
    GridSettings* grid() { return documentGetGridSettings(work->document); }

    // The word "Vexo" from cell (x, y) on, stored in the layer.
    void word(int64_t x, int64_t y, int32_t colour = 0) {
        const char* text = "Vexo";
        for (int i = 0; text[i]; i++)
            layerSetCell(layer(), cellMake(static_cast<CellCode>(text[i]), colour), x + i, y);
    }
    // A stored edge between two cells.
    void edge(double x0, double y0, double x1, double y1, int32_t colour = 26,
              int32_t thickness = LINE_THICKNESS_MEDIUM) {
        Point* a = layerAddJointPoint(layer(), x0, y0);
        Point* b = layerAddJointPoint(layer(), x1, y1);
        ASSERT_NE(layerAddEdge(layer(), a, b, colour, thickness, 0, 0, 0), nullptr);
    }
    // A cell of the pending edit, not yet in the document.
    void pending(int64_t x, int64_t y, char code, int32_t colour = 35) {
        layerEditSetCell(work->edit, cellMake(static_cast<CellCode>(code), colour), x, y, true);
    }
    // The drawing most tests export: a word, a stored edge and a pending cell.
    void scene() {
        word(2, 4);
        edge(0, 0, 8, 6);
        pending(8, 1, 'X');
    }
};

} // namespace vexotest
