// The document commands of the menu bar, the shortcuts and the palette.
#include "app/app_commands.h"

#include "app/app.h"
#include "app/app_shell.h"
#include "app/panels/export_panel.h"
#include "app/panels/palette_window.h"
#include "app/work_list.h"
#include "document/cell_rect.h"
#include "editor/document_view.h"
#include "editor/document_view_clipboard.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "editor/work_files.h"
#include "foundation/notifier.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/app_topic.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/alerts.h"
#include "toolkit/application.h"
#include "toolkit/system_services.h"

namespace {

DocumentView* activeView() {
    return appGetActiveView(appShellGetApp());
}

VexoWork* activeWork() {
    DocumentView* view = activeView();
    return view ? view->work : nullptr;
}

WorkList* works() {
    AppShell* shell = appShellGet();
    return shell ? shell->works : nullptr;
}

void setActiveMode(int32_t mode) {
    if (DocumentView* view = activeView()) documentViewSetMode(view, mode);
}

/*
 * The export and print commands share one panel: when it is open already, the mode does not
 * change and announces nothing, so the panel is told of the new format itself.
 */
void showExportFormat(uint32_t format) {
    bool changed = prefsGetExportFormat() != format;
    prefsSetExportFormat(format);
    setActiveMode(8);
    App* app = appShellGetApp();
    if (changed && app && app->palette) exportPanelShowFormat(app->palette->exportPanel);
}

} // namespace

void appNewDocument() {
    WorkList* list = works();
    if (!list) return;
    if (VexoWork* work = workListAddUntitled(list)) workAddView(work, appShellGetApp());
}

void appOpenDocument() {
    workRunOpenPanel();
}

void appCloseDocument() {
    VexoWork* work = activeWork();
    if (work && works() && workAskToSave(work)) workListClose(works(), appShellGetApp(), work);
}

void appSaveDocument() {
    if (VexoWork* work = activeWork()) workSave(work);
}

void appSaveDocumentAs() {
    if (VexoWork* work = activeWork()) workSaveAs(work);
}

void appSaveAll() {
    if (WorkList* list = works()) workListSaveAll(list);
}

void appAdditionalView() {
    if (App* app = appShellGetApp()) workListOpenView(app);
}

void appShowCanvasPanel() {
    setActiveMode(6);
}

void appShowSymbolEditor() {
    setActiveMode(7);
}

void appShowExportPanel() {
    VexoWork* work = activeWork();
    if (!work) return;
    workCommitAndRefresh(work);
    showExportFormat(prefsGetExportFormat() == 4 ? 3 : prefsGetExportFormat());
}

void appShowPrintPanel() {
    VexoWork* work = activeWork();
    if (!work) return;
    workCommitAndRefresh(work);
    showExportFormat(4);
}

void appShowPreferences() {
    setActiveMode(5);
}

void appShowAbout() {
    setActiveMode(2);
}

/*
 * One question for all unsaved works together; only the Quit button goes on. Every work is
 * then closed without asking again, and the loop ends after this pass.
 */
void appQuit() {
    if (WorkList* list = works()) {
        OvString* names = workListUnsavedNames(list);
        bool unsaved = !ovIsStringEmpty(names);
        if (unsaved) {
            OvString* message = ovNewStringWithFormat(l10nGetText(TEXT_UNSAVED_DOCUMENTS),
                                                      ovGetStringUTF8Pointer(names));
            int32_t answer = ovPresentChoiceAlert(
                l10nGetText(TEXT_ASK_QUIT_UNSAVED), ovGetStringUTF8Pointer(message),
                l10nGetText(TEXT_CANCEL), l10nGetText(TEXT_QUIT), nullptr);
            ovDelete(message);
            if (answer != 1) {
                ovDelete(names);
                return;
            }
        }
        ovDelete(names);
        workListClose(list, appShellGetApp(), nullptr);
    }
    ovStopApplication();
}

void appUndo() {
    if (VexoWork* work = activeWork()) workUndo(work);
}

void appRedo() {
    if (VexoWork* work = activeWork()) workRedo(work);
}

void appCut() {
    if (DocumentView* view = activeView()) documentViewCut(view);
}

void appCopy() {
    if (DocumentView* view = activeView()) documentViewCopy(view);
}

void appPaste() {
    if (DocumentView* view = activeView()) documentViewPaste(view);
}

/*
 * The selection reaches half a cell beyond the content on every side, so that every cell of
 * the layer and of its pending additions lies strictly inside it.
 */
void appSelectAll() {
    VexoWork* work = activeWork();
    if (!work) return;
    workCommitAndRefresh(work);
    CellRect bounds;
    workGetEditBounds(&bounds, work);
    if (bounds.width == 0 || bounds.height == 0) return;
    workSelectRect(work, false,
                   {{double(bounds.x) - 0.5, double(bounds.y) - 0.5},
                    {double(bounds.width) + 1, double(bounds.height) + 1}});
    workCommitEdit(work);
}

void appDeselectAll() {
    VexoWork* work = activeWork();
    if (!work) return;
    workCommitAndRefresh(work);
    workDeselect(work);
    workCommitEdit(work);
}

void appDeleteSelection() {
    if (VexoWork* work = activeWork()) workDeleteSelection(work);
}

void appOpenHelp() {
    ovOpenURL(l10nGetText(TEXT_HELP_PAGE_URL));
}
