// The clipboard commands of a document view, on its work. Copy puts the selection on the
// clipboard as a fragment; paste takes a fragment, or else plain text placed from cell (0, 0)
// row by row.
#pragma once

struct DocumentView;

void documentViewCut(DocumentView* view);
void documentViewCopy(DocumentView* view);
void documentViewPaste(DocumentView* view);
