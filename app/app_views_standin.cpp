// TEMPORARY until the application object exists: no view is ever active and no window is
// opened. Remove this file when the application object defines these functions.
#include "app/app_views.h"

DocumentView* appGetActiveView(App*) {
    return nullptr;
}

void appSetActiveView(App*, DocumentView*) {}

DocumentViewWindow* appOpenDocumentWindow(App*, DocumentView*, const char*) {
    return nullptr;
}

void appCloseDocumentWindow(App*, DocumentViewWindow*) {}
