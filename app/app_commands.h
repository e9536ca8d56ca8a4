// The program's document commands: one function without arguments for each, reached from
// the menu bar, the application's keyboard shortcuts and the palette's document panel.
// Each works on the active document view of the App and its work, and does nothing without
// one, except where said.
#pragma once

// File.
void appNewDocument();    // always: a new untitled document with one window
void appOpenDocument();   // always: the open panel
void appCloseDocument();  // the whole document with all its views, when saving allows
void appSaveDocument();   //
void appSaveDocumentAs(); //
void appSaveAll();        // always
void appAdditionalView(); // one more window on the work
void appRunPageLayout();  // the page setup, then appTopic message 2
// Panels of the palette.
void appShowCanvasPanel();
void appShowSymbolEditor();
void appShowExportPanel(); // a print form of the export panel becomes PDF
void appShowPrintPanel();
void appShowPreferences();
void appShowAbout();
// Always: asks once about every unsaved work, then closes them all and ends the loop.
void appQuit();
// Edit.
void appUndo();
void appRedo();
void appCut();
void appCopy();
void appPaste();
void appSelectAll();
void appDeselectAll();
void appDeleteSelection();
// Always: the help page of the current language.
void appOpenHelp();
