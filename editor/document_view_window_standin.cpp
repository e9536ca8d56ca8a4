// TEMPORARY until the document view window exists: views have no window, so the calls that
// pass through to it do nothing. Remove this file when the window defines them.
#include "editor/document_view.h"

void documentViewSetModified(DocumentView*, bool) {}

void documentViewShowWindow(DocumentView*) {}
