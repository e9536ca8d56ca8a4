/*
 * Edits the symbol in one slot of a document and shows it enlarged. The slot is not stored in the
 * panel but read from the view's tool status at each use. An edit reaction compares its control
 * with the slot's symbol and, on a difference, hands a changed copy to replace; the subscription
 * to the document's slot message then leads back to symbolEditorPanelUpdate, which refills the
 * controls and refreshes the preview. Up to two preview spaces exist, each paired with a painter,
 * and the graphics engine preference decides which pair is laid out, shown and drawn. Edits need
 * an attached view.
 */
#include "app/panels/symbol_editor_panel.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "app/app_shell_startup.h"
#include "app/interface_metrics.h"
#include "app/panels/palette_window.h"
#include "app/panels/panel_elements.h"
#include "app/panels/panel_support.h"
#include "document/document.h"
#include "document/export_settings.h"
#include "document/geometry_length_unit.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "document/painter_settings.h"
#include "document/symbol.h"
#include "drawing/painter.h"
#include "editor/canvas_draw_grid.h"
#include "editor/document_view.h"
#include "editor/tool_status.h"
#include "editor/undo_action.h"
#include "editor/work.h"
#include "foundation/assert.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/drawing_space.h"
#include "toolkit/label.h"
#include "toolkit/layout.h"
#include "toolkit/space.h"
#include "toolkit/system_services.h"
#include "toolkit/text_box.h"
#include "toolkit/text_field.h"
#include "toolkit/ui_element.h"

namespace {

// These are compared with the result of prefsGetGraphicsEngine. previewOf, painterOf and
// setPreviewVisible take any value other than ENGINE_VULKAN as OpenGL.
constexpr uint32_t ENGINE_OPENGL = 0;
constexpr uint32_t ENGINE_VULKAN = 1;
constexpr int8_t ASCII_FALLBACK = 'X';

// Palette colours of the preview: the area around the cell, the cell, its inner half and
// the checkerboard's squares.
constexpr int32_t PREVIEW_SURROUND = 70;
constexpr int32_t PREVIEW_CELL = 8;
constexpr int32_t PREVIEW_CELL_CENTRE = 69;
constexpr int32_t PREVIEW_CHECKERS = 71;
// The checkerboard's reach in symbol units: 43 x 37 positions.
constexpr int32_t CHECKERS_X = 21;
constexpr int32_t CHECKERS_Y = 18;
// Symbol units are points at the preview's spacing; 8 points a unit on screen.
constexpr double PREVIEW_SPACING = 9;
constexpr double PREVIEW_ZOOM = 8;

// The reactions are registered with the panel as their controller; the cast holds only for those.
SymbolEditorPanel* panelOf(OvReaction reaction) {
    return static_cast<SymbolEditorPanel*>(reaction.controller);
}

// Needs an attached view, which callers check first. The value can change between two reactions,
// so it is fetched again each time and not kept.
int32_t currentSlot(const SymbolEditorPanel* panel) {
    return toolStatusGetQuickSymbolId(panel->view->toolStatus);
}

// Needs an attached view, and the result is tested for null by the callers. They leave the symbol
// itself unchanged and work on a symbolCopy, since an edit in place would bypass the undoable
// action.
Symbol* currentSymbol(const SymbolEditorPanel* panel) {
    return documentGetSymbol(panel->view->work->document, currentSlot(panel));
}

/*
 * One undoable step: the slot takes the changed copy.
 */
void replace(SymbolEditorPanel* panel, Symbol* copy) {
    // The callers neither use nor delete copy after handing it over. They also stop using the old
    // symbol pointer, because the slot may hold another symbol once the action has run.
    VexoWork* work = panel->view->work;
    // The slot is read at this moment, so replace must run while the edited symbol is still the
    // current one. Slots 0 to 49 fit into the byte.
    auto slot = static_cast<uint8_t>(currentSlot(panel));
    workPerformAction(work, &replaceSymbolActionCreate(work, slot, copy)->head);
}

// Gives the common element of the engine's space, or null when createPreviews kept none. The test
// comes first because a member's address must not be formed through a null pointer.
Ov_UIElement* previewOf(const SymbolEditorPanel* panel, uint32_t engine) {
    if (engine == ENGINE_VULKAN)
        return panel->previewVulkanSpace ? &panel->previewVulkanSpace->head : nullptr;
    return panel->previewOpenGLSpace ? &panel->previewOpenGLSpace->head : nullptr;
}

// Null in the same cases as previewOf, since createPreviews fills both fields of a pair or
// neither.
Painter* painterOf(const SymbolEditorPanel* panel, uint32_t engine) {
    return engine == ENGINE_VULKAN ? panel->vulkanPainter : panel->openGLPainter;
}

// Does nothing for an engine without a space, so callers can hide one and show the other without
// asking which exist.
void setPreviewVisible(SymbolEditorPanel* panel, uint32_t engine, bool visible) {
    if (engine == ENGINE_VULKAN) {
        if (panel->previewVulkanSpace) ovSetVulkanSpaceVisible(panel->previewVulkanSpace, visible);
    } else if (panel->previewOpenGLSpace) {
        ovSetOpenGLSpaceVisible(panel->previewOpenGLSpace, visible);
    }
}

/*
 * A Vulkan space needs the program's instance to have a window to draw into; without one
 * neither the space nor its painter is kept. Each engine that cannot be used here leaves
 * its pair empty, and the panel works with the other.
 */
void createPreviews(SymbolEditorPanel* panel) {
    // The space comes first because the painter is created from its context. If that fails, the
    // space is deleted and both fields keep the null of the zeroed allocation.
    if (isOpenGLAvailable()) {
        OvOpenGLSpace* space = ovNewOpenGLSpace(10, 10, nullptr, nullptr);
        Painter* painter =
            painterCreate(PAINTER_KIND_OPENGL, ovGetOpenGLSpaceContext(space), false);
        if (painter) {
            panel->previewOpenGLSpace = space;
            panel->openGLPainter = painter;
            // The reaction is added only once the pair is complete, so a space that is about to be
            // deleted never gets one.
            ovAddUIReaction(&space->head, OV_UI_REDRAW, symbolEditorPanelOnRedraw, panel);
        } else {
            ovDelete(space);
        }
    }
    // A usable Vulkan is not enough: the new space must also have a layer. Without one the painter
    // stays null and the space is deleted in the same branch as after a failed painterCreate.
    if (isVulkanUsable()) {
        OvVulkanSpace* space = ovNewVulkanSpace(10, 10);
        Painter* painter =
            ovHasVulkanSpaceLayer(space)
                ? painterCreate(PAINTER_KIND_VULKAN, ovGetVulkanSpaceLayer(space), false)
                : nullptr;
        if (painter) {
            panel->previewVulkanSpace = space;
            panel->vulkanPainter = painter;
            ovAddUIReaction(&space->head, OV_UI_REDRAW, symbolEditorPanelOnRedraw, panel);
        } else {
            ovDelete(space);
        }
    }
}

// Needs an attached view. Pointers are compared, not pictures, so a slot's new picture is noticed
// only when the work returns a different image set for it.
void setSlotImages(SymbolEditorPanel* panel) {
    const VexoWork* work = panel->view->work;
    for (int32_t i = 0; i < SYMBOL_EDITOR_SLOT_COUNT; ++i) {
        OvButton* button = panel->slotButtons[i];
        // A set that is already there is not handed to the button again: one keystroke
        // changes one slot's images, not fifty.
        OvImageSet* image = workGetSymbolImageMedium(work, i);
        OvImageSet* selected = workGetSymbolImageMediumSelected(work, i);
        if (button->imageSet != image) ovSetButtonImage(button, image);
        if (button->alternateImageSet != selected) ovSetButtonAlternateImage(button, selected);
    }
}

/*
 * The preview draws at spacing 9 points with lines of 1 point whatever the document's
 * spacing; the copies live only for the call.
 */
void applySettings(SymbolEditorPanel* panel, Painter* painter, Ov_UIElement* space) {
    Document* document = panel->view->work->document;
    // A copy is changed because writing the preview's spacing into the document's own settings
    // would alter the document.
    GridSettings* grid = gridSettingsCopy(documentGetGridSettings(document));
    gridSettingsSetSpacing(grid, PREVIEW_SPACING);
    // The unit is set together with the number: 9 alone would be read in whatever unit the
    // document uses.
    gridSettingsSetSpacingUnit(grid, LENGTH_UNIT_PT);
    gridSettingsSetLinesWidth(grid, 1);
    gridSettingsSetLinesWidthUnit(grid, LENGTH_UNIT_PT);
    ExportSettings* exportSettings = exportSettingsCopy(documentGetExportSettings(document));
    painterApplyDocumentSettings(painter, grid, exportSettings);
    ovDelete(exportSettings);
    ovDelete(grid);
    // symbolEditorDrawPreviewPage and symbolEditorDrawPreview read this scale back from the
    // painter, so it has to be set before a redraw for zoom and size to match the screen's pixels.
    painterSetPixelScale(painter, ovGetUIElementResolutionFactor(space));
}

// Serves both subscriptions. Which message arrived does not matter, as the update reads slot,
// symbol and settings afresh.
void onDocumentChange(OvMessage message) {
    symbolEditorPanelOnDocumentChange(message);
}

} // namespace

// The zeroed memory is needed: createPreviews leaves the fields of an engine it cannot use
// untouched, and the rest of the panel reads them as null.
SymbolEditorPanel* symbolEditorPanelCreate() {
    auto* panel = static_cast<SymbolEditorPanel*>(ovCallocOrFail(1, sizeof(SymbolEditorPanel)));
    panel->view = nullptr;
    panel->space = ovNewSpace(10, 10);
    panel->titleLabel = panelNewTitleLabel();
    panel->slotSpace = ovNewSpace(10, 10);
    // The loop variable refers to the array's own pointer, so the assignment fills slotButtons.
    // The images stay null until a view is attached, because they come from its work.
    for (OvButton*& button : panel->slotButtons) {
        button = ovNewImageStateButton(nullptr, nullptr, 36, 36);
        ovAddUIReaction(&button->head, OV_UI_PRESSED, symbolEditorPanelOnPressed, panel);
    }
    panel->headerSpace = panelNewBand(true);
    panel->footerSpace = panelNewBand(false);
    panel->nameLabel = panelNewLabel(2);
    panel->nameField = ovNewTextField(10);
    panel->codeLabel = panelNewLabel(0);
    panel->codeTextBox = ovNewTextBox(10, 10);
    OvFont* courier = ovNewFontWithPreset(OV_FONT_PRESET_COURIER, OV_FONT_SIZE_SMALL);
    ovSetTextBoxFont(panel->codeTextBox, courier);
    // The reference made here is dropped once the box has been given the font; the panel does not
    // use it again.
    ovRelease(courier);
    panel->asciiLabel = panelNewLabel(2);
    panel->asciiField = ovNewTextField(10);
    panel->invertBlackCheckBox = ovNewCheckBox("", 10);
    panel->largeCheckBox = ovNewCheckBox("", 10);
    panel->doneButton = ovNewTextPushButton("", 10);
    createPreviews(panel);

    // The two fields react when editing ends, so typing a name of five letters makes one undoable
    // step. The Code box below reacts to each edit, which lets the preview follow the typing.
    ovAddUIReaction(&panel->nameField->head, OV_UI_EDIT_FINISHED, symbolEditorPanelOnField, panel);
    ovAddUIReaction(&panel->asciiField->head, OV_UI_EDIT_FINISHED, symbolEditorPanelOnField, panel);
    ovAddUIReaction(&panel->codeTextBox->head, OV_UI_EDITED, symbolEditorPanelOnCode, panel);
    ovAddUIReaction(&panel->invertBlackCheckBox->head, OV_UI_PRESSED, symbolEditorPanelOnCheckBox,
                    panel);
    ovAddUIReaction(&panel->largeCheckBox->head, OV_UI_PRESSED, symbolEditorPanelOnCheckBox, panel);
    ovAddUIReaction(&panel->doneButton->head, OV_UI_PRESSED, symbolEditorPanelOnDone, panel);
    // Writes to the labels, both check boxes and the Done button, so it can run only after they
    // have all been created.
    symbolEditorPanelUpdateTexts(panel);
    return panel;
}

/*
 * The painters go before their spaces (a painter draws into its space's window); the
 * preview spaces leave whatever space holds them, and what no layout placed is deleted on
 * its own.
 */
void symbolEditorPanelDestroy(SymbolEditorPanel* panel) {
    // A null panel is accepted and ignored.
    if (!panel) return;
    // Comes first so that no message can reach the panel while its parts are being deleted.
    ovUnsubscribeReceiver(panel);
    if (panel->openGLPainter) painterDestroy(panel->openGLPainter);
    if (panel->vulkanPainter) painterDestroy(panel->vulkanPainter);
    for (Ov_UIElement* preview :
         {previewOf(panel, ENGINE_OPENGL), previewOf(panel, ENGINE_VULKAN)}) {
        if (!preview) continue;
        // A preview is detached before it is deleted; otherwise its parent would still hold it
        // when panel->space is deleted below.
        if (preview->parent)
            ovRemoveSpaceChild(reinterpret_cast<OvSpace*>(preview->parent), preview);
        ovDelete(preview);
    }
    // Runs before the loop that may delete slotSpace: after that, a button placed in the space
    // could no longer be asked whether it has a parent.
    for (OvButton* button : panel->slotButtons)
        panelDeleteIfUnplaced(&button->head);
    Ov_UIElement* elements[] = {
        &panel->titleLabel->head,  &panel->slotSpace->head,           &panel->headerSpace->head,
        &panel->footerSpace->head, &panel->nameLabel->head,           &panel->nameField->head,
        &panel->codeLabel->head,   &panel->codeTextBox->head,         &panel->asciiLabel->head,
        &panel->asciiField->head,  &panel->invertBlackCheckBox->head, &panel->largeCheckBox->head,
        &panel->doneButton->head,
    };
    for (Ov_UIElement* element : elements)
        panelDeleteIfUnplaced(element);
    // Takes with it the elements that the layout placed, which is why the loops above delete only
    // the unplaced ones.
    ovDelete(panel->space);
    std::free(panel);
}

void symbolEditorPanelSetDocumentView(SymbolEditorPanel* panel, DocumentView* view) {
    if (panel->view == view) return;
    panel->view = view;
    // Drops both subscriptions to the former view before new ones are made, so a document that is
    // no longer shown cannot refill the controls.
    ovUnsubscribeReceiver(panel);
    if (view) {
        ovSubscribe(view->work->document, documentTopic(), DOCUMENT_MESSAGE_SYMBOL_SLOT, panel,
                    onDocumentChange);
        ovSubscribe(view->toolStatus, toolStatusTopic(), TOOL_STATUS_MESSAGE_QUICK_SYMBOL, panel,
                    onDocumentChange);
    }
    // With a null view this returns at once: the controls keep their last contents, and the edit
    // reactions ignore input until a view is attached.
    symbolEditorPanelUpdate(panel);
}

// Order matters towards the end: the right preview is made visible, its painter gets the settings,
// and only then is the redraw requested. It changes controls but not the document.
void symbolEditorPanelUpdate(SymbolEditorPanel* panel) {
    if (!panel->view) return;
    int32_t slot = currentSlot(panel);
    setSlotImages(panel);
    // Sets the state of all the buttons, so the slot chosen before is released in the same pass
    // that marks the new one.
    for (int32_t i = 0; i < SYMBOL_EDITOR_SLOT_COUNT; ++i)
        ovSetButtonState(panel->slotButtons[i], i == slot);
    const Symbol* symbol = currentSymbol(panel);
    // If the slot has no symbol, the controls below keep what they showed, while the slot buttons
    // and the preview are still updated.
    if (symbol) {
        ovSetTextFieldText(panel->nameField, symbolGetName(symbol));
        const OvString* definition = symbolGetDefinition(symbol);
        OvString* shown = ovNewStringWithTextBoxText(panel->codeTextBox);
        if (!ovEqualStrings(shown, definition, true))
            ovSetTextBoxText(panel->codeTextBox, ovGetStringUTF8Pointer(definition));
        ovDelete(shown);
        // The single character is made into a C string: A becomes the bytes 65 and 0.
        char ascii[2] = {static_cast<char>(symbolGetAscii(symbol)), 0};
        ovSetTextFieldText(panel->asciiField, ascii);
        ovSetCheckBoxState(panel->invertBlackCheckBox, symbolGetInvertBlack(symbol));
        ovSetCheckBoxState(panel->largeCheckBox, symbolGetLarge(symbol));
    }
    uint32_t engine = prefsGetGraphicsEngine();
    uint32_t other = engine == ENGINE_VULKAN ? ENGINE_OPENGL : ENGINE_VULKAN;
    setPreviewVisible(panel, other, false);
    setPreviewVisible(panel, engine, true);
    Ov_UIElement* preview = previewOf(panel, engine);
    Painter* painter = painterOf(panel, engine);
    // Without a pair for the chosen engine the update ends here, with the controls already filled.
    if (!preview || !painter) return;
    // The redraw reaction uses the painter as this call leaves it, so the settings go in before
    // the refresh.
    applySettings(panel, painter, preview);
    ovRefreshUIElement(preview, 0);
}

/*
 * Columns of 18 points less 6; m is the margin of the interface size, as the symbol panel's
 * grid has it.
 */
void symbolEditorPanelLayout(SymbolEditorPanel* panel) {
    InterfaceMetrics m = panelMetrics();
    auto margin = static_cast<double>(m.margin);
    const double pad = settingsLayout24;
    uint32_t engine = prefsGetGraphicsEngine();
    ovSetSpaceDirectionFlags(panel->slotSpace, OV_SPACE_VERTICAL_REVERSED);
    // Blocks nest: the slot grid, the fields with the preview, and the Code text each open and
    // close their own block inside this one, which the last ovEndLayoutBlock closes. An end left
    // out would put later elements into the wrong block.
    ovBeginLayoutBlock(panel->space, 0, 0, 0, 0);

    ovBeginLayoutGroup(36, pad, pad, 6, 6);
    ovSetLayoutItemElement(&panel->headerSpace->head);
    ovAddLayoutElement(&panel->titleLabel->head, 0, 0);

    ovBeginLayoutGroup(0, 0, 0, 0, 0);
    ovBeginLayoutBlockWithMargins(panel->slotSpace, 0, -1, margin, margin - 1, margin, margin - 1);
    for (int32_t row = 0; row < 10; ++row) {
        ovBeginLayoutGroup(-1, 0, 0, row == 0 ? 0 : 2, 0);
        for (int32_t k = 0; k < 5; ++k) {
            // row * 5 + k is the slot number: row 2 and k 3 give slot 13. The first row and the
            // first column get 0 where the others get 2, so that the gap lies only between
            // neighbours.
            ovAddLayoutElement(&panel->slotButtons[row * 5 + k]->head, k == 0 ? 0 : 2, 36);
            ovSetLayoutItemSize(36, 36);
        }
    }
    ovEndLayoutBlock();
    ovSetLayoutItemSize(-1, -1);

    ovBeginLayoutBlockWithMargins(nullptr, 0, -1, pad, pad, 12, 12);
    ovBeginLayoutGroup(settingsLayout24b, 0, 0, 0, 0);
    ovAddLayoutElement(&panel->nameLabel->head, 0, settingsLayoutColumns(3));
    ovAddLayoutElement(&panel->nameField->head, settingsLayout6, settingsLayoutColumns(12));
    ovBeginLayoutGroup(settingsLayout24b, 0, 0, 0, 0);
    // Three columns are 3 x 18 - 6 = 48 points wide; with the 6 before a field that makes 54, so
    // the check boxes start in line with the name and ASCII fields.
    ovAddLayoutElement(&panel->invertBlackCheckBox->head, 54, 0);
    ovBeginLayoutGroup(settingsLayout24b, 0, 0, 0, 0);
    ovAddLayoutElement(&panel->largeCheckBox->head, 54, 0);
    ovBeginLayoutGroup(settingsLayout24b, 0, 0, 0, 0);
    ovAddLayoutElement(&panel->asciiLabel->head, 0, settingsLayoutColumns(3));
    ovAddLayoutElement(&panel->asciiField->head, settingsLayout6, settingsLayoutColumns(2));
    ovBeginLayoutGroup(0, 0, 0, settingsLayout6, 0);
    ovAddLayoutElement(previewOf(panel, engine), 0, 0);
    ovSetLayoutItemSize(0, 0);
    ovEndLayoutBlock();

    ovBeginLayoutBlockWithMargins(nullptr, 0, -1, settingsLayout6, pad, 12, 12);
    ovBeginLayoutGroup(settingsLayout24b, 0, 0, 0, 0);
    ovAddLayoutElement(&panel->codeLabel->head, 0, 0);
    ovSetLayoutItemVAlignment(0);
    ovBeginLayoutGroup(0, 0, 0, 0, 0);
    ovAddLayoutElement(&panel->codeTextBox->head, 0, settingsLayoutColumns(16));
    ovSetLayoutItemSize(settingsLayoutColumns(16), 0);
    ovSetLayoutItemVAlignment(0);
    ovEndLayoutBlock();

    ovBeginLayoutGroup(settingsLayout24b, pad, pad, 12, 12);
    ovSetLayoutItemElement(&panel->footerSpace->head);
    ovAddLayoutElement(&panel->doneButton->head, 0, 0);
    ovSetLayoutItemSize(settingsLayout84, -1);
    ovEndLayoutBlock();

    // An engine switch lays the panel out again without an update: the preview shown
    // follows here too.
    setPreviewVisible(panel, engine == ENGINE_VULKAN ? ENGINE_OPENGL : ENGINE_VULKAN, false);
    setPreviewVisible(panel, engine, true);
    // The layout can run with no view attached, but the images come from the view's work.
    if (panel->view) setSlotImages(panel);
}

// Refreshes the slot pictures alone, leaving the fields, the preview and any unfinished input as
// they are.
void symbolEditorPanelUpdateImages(SymbolEditorPanel* panel) {
    if (panel->view) setSlotImages(panel);
}

// Needs no view and leaves the contents of the fields alone, so it can be run again whenever the
// interface texts change.
void symbolEditorPanelUpdateTexts(SymbolEditorPanel* panel) {
    ovSetLabelText(panel->titleLabel, l10nGetText(TEXT_SYMBOL_EDITOR));
    ovSetLabelText(panel->nameLabel, l10nGetText(TEXT_SYMBOL_NAME));
    ovSetLabelText(panel->codeLabel, l10nGetText(TEXT_SYMBOL_CODE));
    ovSetLabelText(panel->asciiLabel, l10nGetText(TEXT_SYMBOL_ASCII));
    ovSetCheckBoxText(panel->invertBlackCheckBox, l10nGetText(TEXT_SYMBOL_INVERT_BLACK));
    ovSetCheckBoxText(panel->largeCheckBox, l10nGetText(TEXT_SYMBOL_LARGE));
    ovSetButtonText(panel->doneButton, l10nGetText(TEXT_DONE));
}

/*
 * Back to front: the surround, the cell and its inner half, the checkerboard, the grid of
 * the document's type, then the symbol. Rectangles put their lines on even cells and
 * Diamonds on every other column, so those grids are shifted to frame the cell at the
 * origin.
 */
void symbolEditorDrawPreviewPage(DocumentView* view, int32_t slot, Painter* painter, double width,
                                 double height) {
    Document* document = view->work->document;
    const GridSettings* grid = documentGetGridSettings(document);
    double pixelScale = painterGetPixelScale(painter);
    // At a pixel scale of 2 one symbol unit covers 8 x 2 = 16 pixels. Everything below is given in
    // symbol units.
    painterSetScale(painter, PREVIEW_ZOOM * pixelScale);
    OvSize cell = rasterAspectCellSize(gridSettingsGetRasterAspect(grid), PREVIEW_SPACING);
    double cw = cell.width, ch = cell.height;
    const OvColor white = {1, 1, 1, 1};
    // The page is centred on the origin: a space 400 points wide shows 400 / 8 = 50 units, from
    // -25 to 25.
    double visibleWidth = width / PREVIEW_ZOOM, visibleHeight = height / PREVIEW_ZOOM;
    painterBeginPage(painter, &white,
                     {{-visibleWidth / 2, -visibleHeight / 2}, {visibleWidth, visibleHeight}});

    painterSetStrokeColor(painter, 51);
    painterSetFillColor(painter, PREVIEW_SURROUND);
    painterDrawQuad(painter, -CHECKERS_X, CHECKERS_X, -CHECKERS_Y, CHECKERS_Y);
    painterSetFillColor(painter, PREVIEW_CELL);
    // cw and ch are one grid spacing each, and the cell reaches that far to both sides. With a
    // width of 9 it runs from -9 to 9, and the inner half below from -4.5 to 4.5.
    painterDrawQuad(painter, -cw, cw, -ch, ch);
    painterSetFillColor(painter, PREVIEW_CELL_CENTRE);
    painterDrawQuad(painter, -cw / 2, cw / 2, -ch / 2, ch / 2);
    painterSetFillColor(painter, PREVIEW_CHECKERS);
    // Squares are one unit wide and centred on whole positions, so the outermost reach 21.5, half
    // a unit past the surround. The test also works for negative sums, whose remainder is 0 when
    // even: (-21, -17) gives -38 and is drawn, (-21, -18) gives -39 and is not.
    for (int32_t y = -CHECKERS_Y; y <= CHECKERS_Y; ++y)
        for (int32_t x = -CHECKERS_X; x <= CHECKERS_X; ++x)
            if ((x + y) % 2 == 0) painterDrawQuad(painter, x - 0.5, x + 0.5, y - 0.5, y + 0.5);

    GridSettings* copy = gridSettingsCopy(grid);
    gridSettingsSetSubdivisionsVisible(copy, false);
    // Must be the spacing that the cell size was computed from, or the grid lines would miss the
    // edges of the cell.
    gridSettingsSetSpacing(copy, PREVIEW_SPACING);
    int32_t type = gridSettingsGetGridType(copy);
    // With a cell width of 9, Rectangles' lines at -18 and 0 move to -9 and 9, the cell's edges.
    // Diamonds need the shift in x only, and other types none.
    double shiftX = type == GRID_TYPE_RECTANGLES || type == GRID_TYPE_DIAMONDS ? cw : 0;
    double shiftY = type == GRID_TYPE_RECTANGLES ? ch : 0;
    painterPushTransform(painter, shiftX, shiftY, 0, 1, 1);
    gridDraw(painter, copy, 0.3, 0.5, {{-4 * cw, -4 * ch}, {8 * cw, 8 * ch}});
    // The shift is for the grid alone; popping it here keeps the symbol at the origin.
    painterPopTransform(painter);
    ovDelete(copy);

    painterSetExtraWidth(painter, 0);
    // An empty slot still gets its backgrounds and grid, only without a symbol on top.
    if (const Symbol* symbol = documentGetSymbol(document, slot))
        symbolDraw(symbol, painter, false);
    painterEndPage(painter);
}

void symbolEditorDrawPreview(DocumentView* view, int32_t slot, Painter* painter, double width,
                             double height) {
    if (!view || !painter) return;
    double pixelScale = painterGetPixelScale(painter);
    // The drawing area is in pixels while the page takes points: 300 x 200 points at a pixel scale
    // of 2 open an area of 600 x 400.
    painterBeginDrawing(painter, {{0, 0}, {width * pixelScale, height * pixelScale}});
    symbolEditorDrawPreviewPage(view, slot, painter, width, height);
    painterEndDrawing(painter);
}

/*
 * The quick symbol's message brings the editor up to date.
 */
void symbolEditorPanelOnPressed(OvReaction reaction) {
    SymbolEditorPanel* panel = panelOf(reaction);
    for (int32_t i = 0; i < SYMBOL_EDITOR_SLOT_COUNT; ++i) {
        if (panel->slotButtons[i] != reaction.uiElement) continue;
        if (!panel->view) {
            // Without a view no slot can be current, so the pressed button is set back to off.
            ovSetButtonState(panel->slotButtons[i], false);
            return;
        }
        toolStatusSetQuickSymbolId(panel->view->toolStatus, static_cast<uint8_t>(i));
        return;
    }
}

/*
 * The first byte of the ASCII field counts; any byte outside printable ASCII (every byte
 * of a character beyond it) and an empty field give X.
 */
void symbolEditorPanelOnField(OvReaction reaction) {
    SymbolEditorPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    Symbol* symbol = currentSymbol(panel);
    if (!symbol) return;
    if (reaction.uiElement == panel->nameField) {
        OvString* text = ovNewStringWithTextFieldText(panel->nameField);
        // Leaving the field without a change must not add an empty step to the undo history.
        if (std::strcmp(ovGetStringUTF8Pointer(text), symbolGetName(symbol)) != 0) {
            Symbol* copy = symbolCopy(symbol);
            symbolSetName(copy, text);
            replace(panel, copy);
        }
        ovDelete(text);
    } else if (reaction.uiElement == panel->asciiField) {
        OvString* text = ovNewStringWithTextFieldText(panel->asciiField);
        // The byte is taken before the string is deleted. "Ab" gives 65 and stays A, while é
        // begins with 195 in UTF-8 and an empty field gives the terminating 0; both lie outside 32
        // to 126 and become X.
        auto c = static_cast<unsigned char>(ovGetStringUTF8Pointer(text)[0]);
        ovDelete(text);
        int8_t ascii = c >= 32 && c <= 126 ? static_cast<int8_t>(c) : ASCII_FALLBACK;
        if (ascii != symbolGetAscii(symbol)) {
            Symbol* copy = symbolCopy(symbol);
            symbolSetAscii(copy, ascii);
            replace(panel, copy);
        } else {
            // "é" on an X symbol changes nothing, but the field shows X again.
            symbolEditorPanelUpdate(panel);
        }
    }
}

void symbolEditorPanelOnCode(OvReaction reaction) {
    SymbolEditorPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    Symbol* symbol = currentSymbol(panel);
    if (!symbol) return;
    OvString* text = ovNewStringWithTextBoxText(panel->codeTextBox);
    // The update that follows a replacement finds the box and the definition equal and leaves the
    // box alone. For the same reason, a reaction with unchanged text adds no undoable step.
    if (!ovEqualStrings(text, symbolGetDefinition(symbol), true)) {
        Symbol* copy = symbolCopy(symbol);
        symbolSetDefinition(copy, text);
        replace(panel, copy);
    }
    ovDelete(text);
}

// The check box already holds its new state when the press arrives, so it is read and not toggled
// here. The copy is made only after the comparison, so the early returns leave nothing to delete.
void symbolEditorPanelOnCheckBox(OvReaction reaction) {
    SymbolEditorPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    Symbol* symbol = currentSymbol(panel);
    if (!symbol) return;
    if (reaction.uiElement == panel->invertBlackCheckBox) {
        bool on = ovGetCheckBoxState(panel->invertBlackCheckBox);
        if (on == symbolGetInvertBlack(symbol)) return;
        Symbol* copy = symbolCopy(symbol);
        symbolSetInvertBlack(copy, on);
        replace(panel, copy);
    } else if (reaction.uiElement == panel->largeCheckBox) {
        bool on = ovGetCheckBoxState(panel->largeCheckBox);
        if (on == symbolGetLarge(symbol)) return;
        Symbol* copy = symbolCopy(symbol);
        symbolSetLarge(copy, on);
        replace(panel, copy);
    }
}

/*
 * Only the space of the engine in use draws; the hidden one draws nothing.
 */
void symbolEditorPanelOnRedraw(OvReaction reaction) {
    SymbolEditorPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    uint32_t engine = prefsGetGraphicsEngine();
    Ov_UIElement* preview = previewOf(panel, engine);
    Painter* painter = painterOf(panel, engine);
    // The engine can change while a redraw of the other space is still due; comparing the element
    // keeps this painter from drawing for a space that is not its own.
    if (reaction.uiElement != preview || !painter) return;
    OvRect rect = ovGetUIElementRect(preview);
    symbolEditorDrawPreview(panel->view, currentSlot(panel), painter, rect.size.width,
                            rect.size.height);
    // OpenGL draws into a back buffer that appears only with the swap, so this has to follow the
    // end of drawing inside symbolEditorDrawPreview.
    if (engine == ENGINE_OPENGL) ovSwapOpenGLSpaceBuffer(panel->previewOpenGLSpace);
}

// Nothing is left to commit here, since each control's own reaction applies its change.
void symbolEditorPanelOnDone(OvReaction) {
    paletteWindowLeavePanel();
}

void symbolEditorPanelOnDocumentChange(OvMessage message) {
    symbolEditorPanelUpdate(static_cast<SymbolEditorPanel*>(message.receiver));
}
