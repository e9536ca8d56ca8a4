// What the application object keeps of the document views: the active one and the windows
// it opens for them.
#pragma once

struct App;
struct DocumentView;
struct DocumentViewWindow;

DocumentView* appGetActiveView(App* app); // null when no view is active
void appSetActiveView(App* app, DocumentView* view);
// A window for the view at the next cascade position, null when none can be opened; the
// application keeps it until appCloseDocumentWindow.
DocumentViewWindow* appOpenDocumentWindow(App* app, DocumentView* view, const char* name);
void appCloseDocumentWindow(App* app, DocumentViewWindow* window);
