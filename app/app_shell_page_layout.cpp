// Page setup: the page layout of the shared print settings, with the active work marked
// busy while it is edited.
#include "app/app.h"
#include "app/app_commands.h"
#include "app/app_shell.h"
#include "editor/document_view.h"
#include "editor/work.h"
#include "editor/work_status.h"
#include "foundation/notifier.h"
#include "prefs_texts/app_topic.h"
#include "toolkit/print.h"

/*
 * The busy state is delivered at once so that the palette shows it while the panel runs.
 */
void appShellRunPageLayout() {
    DocumentView* view = appGetActiveView(appShellGetApp());
    VexoWork* work = view ? view->work : nullptr;
    if (work) {
        workSetStatus(work, WORK_STATUS_BUSY);
        ovRunNotifier();
    }
    ovRunPageLayoutPanel();
    if (work) workSetStatus(work, WORK_STATUS_IDLE);
}

/*
 * The print page grid depends on the page layout.
 */
void appRunPageLayout() {
    appShellRunPageLayout();
    ovPublish(appShellGetApp(), appTopic(), APP_MESSAGE_CANVAS_LOOK, nullptr);
}
