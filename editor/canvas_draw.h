// Drawing one document view onto any painter: background, drawing area, grid, page lines,
// the layer with its pending edit and the selection, ruler, crosshair, text cursor and the
// pointer mark of the tool. The view state is handed in as a plain record, so the screen,
// tests and benchmarks draw through the same code.
#pragma once
#include <cstdint>

#include "document/cell_rect.h"
#include "foundation/rect.h"

struct Document;
struct Element;
struct LayerEdit;
struct Painter;
struct ToolStatus;

// Pointer marks: what the canvas draws at the pointer for the tool in force.
enum PointerMark : int32_t {
    POINTER_MARK_NONE = 0,          // nothing
    POINTER_MARK_HOVERED = 1,       // the hovered element, highlighted
    POINTER_MARK_BRUSH = 2,         // Eraser and Paint Brush: nothing
    POINTER_MARK_TEXT_COLUMN = 3,   // a bar left of the start cell
    POINTER_MARK_START_CELL = 4,    // the start cell
    POINTER_MARK_END_CELL = 5,      // the end cell
    POINTER_MARK_START_AND_END = 6, // the end cell, then the start cell over it
    POINTER_MARK_RUBBER_BAND = 7,   // the rectangle from start to end
    POINTER_MARK_COUNT = 8,
};

// What the canvas reads of a view, its work and its window; the caller owns every pointer.
struct DocumentView;

struct CanvasViewState {
    Document* document;           // grid settings, symbol slots
    LayerEdit* documentEdit;      // the document layer with its pending edit
    LayerEdit* floatingEdit;      // the selection; null when there is none
    const ToolStatus* toolStatus; // grid, ruler and crosshair toggles
    OvPos center;                 // cells
    double zoom;                  // 1/16 to 8
    double resolutionFactor;      // device pixels per point of the window
    OvPos pointer;                // cells; rounded to the pointer cell
    bool pointerInside;           // the pointer is over the canvas
    bool textInputActive;         // the text cursor is shown
    OvPos textCursor;             // cells
    int32_t pointerMark;          // PointerMark
    Element* hoveredElement;      // mark 1; null draws nothing
    OvPos dragStart;              // cells; rounded for the marks
    OvPos dragEnd;
    CellRect editBounds; // the document layer with its pending additions
    OvSize pageSize;     // points, snapped to whole grid periods
};

// Draws the whole view; width and height are the canvas's size in device pixels. Reads the
// "gridOpacity" and "rulerSize" preferences.
void canvasDraw(DocumentView* view, Painter* painter, double width, double height);

// What canvasDraw reads of a view, its work and its window.
void canvasViewStateOf(CanvasViewState* out, DocumentView* view);

// Draws from a view state made by hand (tests, benchmarks) or by canvasViewStateOf.
void canvasDrawState(const CanvasViewState* view, Painter* painter, double width, double height);

// Whether canvasDrawState at this size could draw a cell of the symbol slot: one of the
// symbol's cells lies in or next to the visible area, in the document or the selection.
bool canvasStateShowsSymbol(const CanvasViewState* view, double width, double height, int32_t slot);
bool canvasShowsSymbol(DocumentView* view, double width, double height, int32_t slot);

// The rectangle of half-size (width / 2 / zoom, height / 2 / zoom) around the centre, moved
// outwards by margin on every side (inwards when negative); width and height never negative.
void viewVisibleRect(OvRect* out, double margin, double width, double height, double centerX,
                     double centerY, double zoom);
