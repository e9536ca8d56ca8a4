// The canvas settings panel: raster aspect and grid type, subdivisions, grid spacing and
// grid lines width with their units, and the page boundaries of the attached view's
// document; it also opens the page setup. Every change is one undoable step; while a slider
// is dragged the document follows directly and the release records one step from the value
// before the drag.
#pragma once
#include <cstdint>

struct DocumentView;
struct OvButton;
struct OvCheckBox;
struct OvLabel;
struct OvMenuItem;
struct OvReaction;
struct OvSelect;
struct OvSlider;
struct OvSpace;
struct OvTextField;

// A plain allocation owned by the palette window.
struct CanvasPanel {
    DocumentView* view;                 // null when none
    OvSpace* space;                     // the panel, measured by the layout
    OvSpace* headerSpace;               // alternate background on
    OvSpace* gridTypeSpace;             // off
    OvSpace* subdivisionsSpace;         // on
    OvSpace* spacingSpace;              // off
    OvSpace* pagesSpace;                // on
    OvSpace* spareSpace;                // off; not placed
    OvLabel* titleLabel;                // bold, centred
    OvLabel* gridTypeLabel;             //
    OvLabel* portraitLabel;             // disabled look, 11 pt
    OvButton* portraitButtons[5];       // grid-type icons 0-4
    OvLabel* squareLabel;               //
    OvButton* squareButtons[4];         // icons 5-8
    OvLabel* landscapeLabel;            //
    OvButton* landscapeButtons[5];      // icons 9-13
    OvLabel* subdivisionsLabel;         //
    OvCheckBox* subdivisionsCheckBox;   //
    OvSlider* subdivisionsSlider;       // 2 to 16, 15 ticks
    OvLabel* subdivisionsValueLabel;    //
    OvLabel* spacingLabel;              //
    OvSlider* spacingSlider;            // shown spacing (twice the stored)
    OvTextField* spacingField;          //
    OvSelect* spacingUnitSelect;        //
    OvMenuItem* spacingPtItem;          // owned by the select
    OvMenuItem* spacingMmItem;          //
    OvMenuItem* spacingMilItem;         //
    OvLabel* linesWidthLabel;           //
    OvSlider* linesWidthSlider;         //
    OvTextField* linesWidthField;       //
    OvSelect* linesWidthUnitSelect;     //
    OvMenuItem* linesWidthPtItem;       //
    OvMenuItem* linesWidthMmItem;       //
    OvMenuItem* linesWidthMilItem;      //
    OvLabel* pagesLabel;                //
    OvCheckBox* pageBoundariesCheckBox; //
    OvButton* pageSetupButton;          //
    OvButton* doneButton;               //
};

CanvasPanel* canvasPanelCreate();
void canvasPanelDestroy(CanvasPanel* panel);
void canvasPanelUpdateTexts(CanvasPanel* panel);
// The layout, then the grid-type buttons' images.
void canvasPanelLayout(CanvasPanel* panel);
// Subscribes to the document's grid settings; nothing when the view is already attached.
void canvasPanelSetDocumentView(CanvasPanel* panel, DocumentView* view);
// Every control from the document's settings; nothing without a view or while not shown.
void canvasPanelUpdate(CanvasPanel* panel);

// A field's text as a length: a finite decimal number in the C form and nothing else
// (white space around it allowed); false otherwise.
bool canvasPanelParseLength(const char* text, double* value);

void canvasPanelOnGridType(OvReaction reaction);
void canvasPanelOnCheckBox(OvReaction reaction);
void canvasPanelOnSubdivisionsDrag(OvReaction reaction);
void canvasPanelOnSubdivisionsRelease(OvReaction reaction);
void canvasPanelOnSpacingDrag(OvReaction reaction);
void canvasPanelOnSpacingRelease(OvReaction reaction);
void canvasPanelOnSpacingField(OvReaction reaction);
void canvasPanelOnSpacingUnit(OvReaction reaction);
void canvasPanelOnWidthDrag(OvReaction reaction);
void canvasPanelOnWidthRelease(OvReaction reaction);
void canvasPanelOnWidthField(OvReaction reaction);
void canvasPanelOnWidthUnit(OvReaction reaction);
void canvasPanelOnPageSetup(OvReaction reaction);
void canvasPanelOnDone(OvReaction reaction);
