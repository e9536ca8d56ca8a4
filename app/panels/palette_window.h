// The floating palette window: one panel arrangement at a time, chosen by the mode in force
// for the document view it is attached to (new document, busy, a settings panel, the
// collapsed strip or the tools arrangement); it owns every panel, the application-wide zoom
// and centre keys and the tip line that every panel, the canvas and the work use.
#pragma once
#include <cstdint>

struct AboutPanel;
struct App;
struct BusyPanel;
struct CanvasPanel;
struct ColorPanel;
struct DocumentPanel;
struct DocumentView;
struct ExportPanel;
struct NewDocumentPanel;
struct OvReaction;
struct OvSpace;
struct OvWindow;
struct PreferencesPanel;
struct SymbolEditorPanel;
struct SymbolPanel;
struct TitlePanel;
struct ToolOptionsPanel;
struct ToolPanel;

// The view comes first: getFirstWord of the palette is its document view. A plain
// allocation owned by the App.
struct PaletteWindow {
    DocumentView* view;                   // the attached view; null when none
    OvWindow* window;                     // the palette's window
    int32_t mode;                         // PaletteMode last laid out for; -1 before
    int32_t exportFormat;                 // ExportFormat last laid out for; -1 before
    AboutPanel* aboutPanel;               // owned, like every panel below
    CanvasPanel* canvasPanel;             //
    ColorPanel* colorPanel;               //
    DocumentPanel* documentPanel;         //
    ToolPanel* toolPanel;                 //
    ExportPanel* exportPanel;             //
    NewDocumentPanel* newDocumentPanel;   //
    PreferencesPanel* preferencesPanel;   //
    BusyPanel* busyPanel;                 //
    ToolOptionsPanel* toolOptionsPanel;   //
    SymbolEditorPanel* symbolEditorPanel; //
    SymbolPanel* symbolPanel;             //
    TitlePanel* titlePanel;               // the title strip; never placed in the window
};

// Life: made once by appCreatePalette, destroyed by appDestroy.
PaletteWindow* paletteWindowCreate(App* app);
void paletteWindowDestroy(PaletteWindow* palette);

// Attaching re-subscribes the palette to the status records that decide its mode and
// re-attaches every panel; null detaches.
void paletteWindowSetDocumentView(PaletteWindow* palette, DocumentView* view);
// Lays out again when the mode in force or the export format changed, then refreshes the
// panels that are shown.
void paletteWindowUpdate(PaletteWindow* palette);
// The light, dark or system look, every panel's layout and images, then a layout.
void paletteWindowApplyAppearance(PaletteWindow* palette);
void paletteWindowUpdateTexts(PaletteWindow* palette);
// Places the panels of the current mode and sizes the window (centre and bottom kept).
void paletteWindowLayout(PaletteWindow* palette);
// Resizes the window keeping its horizontal centre and its bottom edge.
void paletteWindowPlace(PaletteWindow* palette, double width, double height);
void paletteWindowUpdateTitle(PaletteWindow* palette);

// The App's palette leaves the settings panel for the tools of its view, whose window comes
// to the front; nothing without a view.
void paletteWindowLeavePanel();

// The tip line of the tool options strip: a title with an optional value. Shown at once;
// hidden 0.5 seconds after the last hide request (the timed form requests it itself).
void paletteWindowShowTip(const char* title, const char* value);
void paletteWindowShowTipTimed(const char* title, const char* value);
void paletteWindowHideTip();

// The application's keyboard shortcuts that the palette owns (controller: the palette):
// Ctrl with = or keypad +, - or keypad -, 0 or keypad 0. Nothing without a view.
void paletteWindowOnZoomIn(OvReaction reaction);
void paletteWindowOnZoomOut(OvReaction reaction);
void paletteWindowOnCenter(OvReaction reaction);

// The window's reshape reaction: the appearance again (a move may change the screen).
void paletteWindowOnReshape(OvReaction reaction);
