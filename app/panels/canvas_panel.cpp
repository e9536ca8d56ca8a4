/*
 * Edits the grid settings of the document behind the current view. A change is made on a copy of
 * the settings, which then goes either through an undoable action of the view's work or, while a
 * slider is dragged, straight into the document. The document announces grid changes to the panel,
 * and canvasPanelUpdate sets all controls from the settings again, so the controls hold no state
 * of their own. Spacing and lines width share one set of functions, driven by two tables of
 * controls and accessors. A view must be set before the controls have any effect.
 */
#include "app/panels/canvas_panel.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "app/app.h"
#include "app/app_commands.h"
#include "app/interface_metrics.h"
#include "app/panels/panel_support.h"
#include "document/document.h"
#include "document/geometry_length_unit.h"
#include "document/grid_settings.h"
#include "editor/document_view.h"
#include "editor/undo_action.h"
#include "editor/work.h"
#include "editor/work_status.h"
#include "foundation/assert.h"
#include "foundation/cstring.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "prefs_texts/app_preferences.h"
#include "prefs_texts/interface_texts.h"
#include "toolkit/button.h"
#include "toolkit/check_box.h"
#include "toolkit/label.h"
#include "toolkit/layout.h"
#include "toolkit/menu.h"
#include "toolkit/select.h"
#include "toolkit/slider.h"
#include "toolkit/space.h"
#include "toolkit/system_services.h"
#include "toolkit/text_field.h"

namespace {

// Five portrait, four square and five landscape buttons.
constexpr int32_t GRID_TYPE_BUTTON_COUNT = 14;

// The fourteen grid-type buttons: raster aspect and grid type by icon number.
struct GridTypeButton {
    // 0 is portrait, 1 square and 2 landscape, as the three button rows show.
    int32_t aspect;
    int32_t type;
};
// The position in this table is the icon number and also the flat button number. The rows change
// at 5 and 9, which gridTypeButtonAt and the creation loop rely on.
constexpr GridTypeButton gridTypeButtons[GRID_TYPE_BUTTON_COUNT] = {
    {0, GRID_TYPE_RECTANGLES}, {0, GRID_TYPE_COMBS},    {0, GRID_TYPE_TRIANGLES},
    {0, GRID_TYPE_DOTS},       {0, GRID_TYPE_CHECKERS}, {1, GRID_TYPE_RECTANGLES},
    {1, GRID_TYPE_DIAMONDS},   {1, GRID_TYPE_DOTS},     {1, GRID_TYPE_CHECKERS},
    {2, GRID_TYPE_RECTANGLES}, {2, GRID_TYPE_COMBS},    {2, GRID_TYPE_TRIANGLES},
    {2, GRID_TYPE_DOTS},       {2, GRID_TYPE_CHECKERS},
};

// Slider range of a unit: minimum, maximum, ticks.
struct SliderRange {
    // Minimum and maximum are shown values in the unit, not stored points.
    double minimum, maximum;
    uint64_t ticks;
};
// Indexed by unit in the order of unitNames. The ticks include both ends: 2 to 30 with 15 ticks
// has 14 steps of 2, and 30 to 420 with 14 ticks has 13 steps of 30.
constexpr SliderRange spacingRanges[3] = {{2, 30, 15}, {1, 10, 10}, {30, 420, 14}};
// The steps are 0.2 pt, 0.1 mm and 3 mil: 4 to 40 with 13 ticks is 36 / 12.
constexpr SliderRange widthRanges[3] = {{0.2, 3, 15}, {0.1, 1, 10}, {4, 40, 13}};
constexpr const char* unitNames[3] = {"pt", "mm", "mil"};

// The spacing and the lines width are edited the same way; they differ in their controls,
// their slider ranges, their preference key (whose range the stored value keeps), and in
// the spacing being shown doubled (a grid square is two cells).
struct LengthControls {
    // Pointers to members name the controls without a panel, so one constant table serves any
    // panel, as in panel->*c.slider.
    OvSlider* CanvasPanel::*slider;
    OvTextField* CanvasPanel::*field;
    OvSelect* CanvasPanel::*select;
    OvMenuItem* CanvasPanel::*items[3];
    const SliderRange* ranges;
    // Used only to look up the allowed range of the stored value.
    const char* key;
    // A stored spacing of 6 pt is shown as 12, a lines width of 6 pt as 6.
    double shownPerStored;
    double (*get)(const GridSettings*);
    void (*set)(GridSettings*, double);
    int32_t (*getUnit)(const GridSettings*);
    void (*setUnit)(GridSettings*, int32_t);
};

const LengthControls spacingControls = {
    &CanvasPanel::spacingSlider,
    &CanvasPanel::spacingField,
    &CanvasPanel::spacingUnitSelect,
    {&CanvasPanel::spacingPtItem, &CanvasPanel::spacingMmItem, &CanvasPanel::spacingMilItem},
    spacingRanges,
    "gridSpacing",
    2,
    gridSettingsGetSpacing,
    gridSettingsSetSpacing,
    gridSettingsGetSpacingUnit,
    gridSettingsSetSpacingUnit,
};

const LengthControls widthControls = {
    &CanvasPanel::linesWidthSlider,
    &CanvasPanel::linesWidthField,
    &CanvasPanel::linesWidthUnitSelect,
    {&CanvasPanel::linesWidthPtItem, &CanvasPanel::linesWidthMmItem,
     &CanvasPanel::linesWidthMilItem},
    widthRanges,
    "gridLinesWidth",
    1,
    gridSettingsGetLinesWidth,
    gridSettingsSetLinesWidth,
    gridSettingsGetLinesWidthUnit,
    gridSettingsSetLinesWidthUnit,
};

CanvasPanel* panelOf(OvReaction reaction) {
    return static_cast<CanvasPanel*>(reaction.controller);
}

// Needs a view; the handlers check for one before they get here.
Document* documentOf(const CanvasPanel* panel) {
    return panel->view->work->document;
}

// The caller owns the copy and must hand it to perform or to the work, or delete it.
GridSettings* copySettings(const CanvasPanel* panel) {
    return gridSettingsCopy(documentGetGridSettings(documentOf(panel)));
}

/*
 * One undoable step of the view's work; the action takes the copy.
 */
void perform(CanvasPanel* panel, GridSettings* copy) {
    // The action is made for the document shown now and the copy belongs to it from here on, so
    // the caller must not use the copy again.
    workPerformAction(panel->view->work, &gridSettingsActionCreate(documentOf(panel), copy)->head);
}

/*
 * Without undo (during a drag): the document takes the copy, and the canvas follows at once.
 */
void applyLive(CanvasPanel* panel, GridSettings* copy) {
    workSetGridSettings(panel->view->work, copy);
    // Runs the notifier within the drag step, so that the change just made is not left waiting
    // until the drag is over.
    ovRunNotifier();
}

// Maps the flat number to its row: 3 is the fourth portrait button, 10 is landscape button 1, the
// combs.
OvButton* gridTypeButtonAt(CanvasPanel* panel, int32_t i) {
    if (i < 5) return panel->portraitButtons[i];
    if (i < 9) return panel->squareButtons[i - 5];
    return panel->landscapeButtons[i - 9];
}

int32_t gridTypeIndexOf(CanvasPanel* panel, const void* element) {
    for (int32_t i = 0; i < GRID_TYPE_BUTTON_COUNT; ++i)
        if (gridTypeButtonAt(panel, i) == element) return i;
    // Not a grid-type button; the caller must check before using the result as an index.
    return -1;
}

OvLabel* newLabel(int32_t alignment) {
    // The width of 10 here, like the other tens at creation, only holds until the layout sizes the
    // element.
    OvLabel* label = ovNewLabel("", 10);
    ovSetLabelTextAlignment(label, alignment);
    return label;
}

OvLabel* newRowLabel(OvFont* small) {
    OvLabel* label = newLabel(0);
    ovSetLabelEnabled(label, false);
    // The font stays the caller's, which shares it among the three row labels and releases it
    // afterwards.
    ovSetLabelFont(label, small);
    return label;
}

OvSpace* newSubspace(bool alternate) {
    OvSpace* space = ovNewSpace(10, 10);
    ovSetSpaceAlternateBackground(space, alternate);
    return space;
}

// The label takes 120 points, the slider 174, the field and the unit 66 each. Both length rows
// come from here, so their columns line up.
void addLengthRow(CanvasPanel* panel, OvLabel* label, const LengthControls& c) {
    ovBeginLayoutGroup(settingsLayout27, 0, 0, 0, 0);
    ovAddLayoutElement(&label->head, 0, settingsLayoutColumns(7));
    ovAddLayoutElement(&(panel->*c.slider)->head, settingsLayout30, settingsLayoutColumns(10));
    ovAddLayoutElement(&(panel->*c.field)->head, settingsLayout6, settingsLayoutColumns(4));
    ovAddLayoutElement(&(panel->*c.select)->head, settingsLayout6, settingsLayoutColumns(4));
}

// The receiver is the panel that canvasPanelSetDocumentView subscribed.
void onDocumentChange(OvMessage message) {
    canvasPanelUpdate(static_cast<CanvasPanel*>(message.receiver));
}

/*
 * The shown value of a stored length in its unit.
 */
double shownLength(const LengthControls& c, const GridSettings* settings) {
    // The stored length is in points whatever the unit; the unit only governs how it is shown. It
    // is doubled for the spacing before the conversion.
    return lengthFromPt(c.getUnit(settings), c.get(settings) * c.shownPerStored);
}

/*
 * The stored value of a shown length, kept inside the range of its preference (what the
 * document reader keeps too, so that a saved document reads back as it was).
 */
double storedLength(const LengthControls& c, int32_t unit, double shown) {
    // The reverse of shownLength: a shown spacing of 12 pt is stored as 6.
    double stored = lengthToPt(unit, shown) / c.shownPerStored;
    double minimum = 0, maximum = 0;
    // The limits apply to the stored points, after unit and doubling are taken out. A key without
    // a range leaves the value as it is.
    if (prefsGetKeyRange(c.key, &minimum, &maximum)) {
        if (stored < minimum) stored = minimum;
        if (stored > maximum) stored = maximum;
    }
    return stored;
}

void updateLength(CanvasPanel* panel, const LengthControls& c, const GridSettings* settings) {
    int32_t unit = c.getUnit(settings);
    OvSlider* slider = panel->*c.slider;
    // The unit indexes arrays of three; with any other value the slider range and the selected
    // unit stay as they were.
    if (unit >= 0 && unit < 3) {
        const SliderRange& range = c.ranges[unit];
        // The range is set before the value further down, so the value lands on a slider that
        // already covers this unit.
        ovSetSliderRange(slider, range.minimum, range.maximum, range.ticks);
        ovSelectSelectItem(panel->*c.select, panel->*c.items[unit]);
    }
    double shown = shownLength(c, settings);
    ovSetSliderValue(slider, shown);
    // Makes printf write a decimal point in every language, which is what canvasPanelParseLength
    // reads back. It lasts to the end of the function.
    OvCLocaleScope cLocale;
    ovSetTextFieldText(panel->*c.field, ovAllocSprintf(true, "%.1f", shown));
}

void onLengthDrag(CanvasPanel* panel, const LengthControls& c) {
    if (!panel->view) return;
    GridSettings* copy = copySettings(panel);
    // The slider works in shown units, so its value is converted and limited before it is stored.
    c.set(copy, storedLength(c, c.getUnit(copy), ovGetSliderValue(panel->*c.slider)));
    applyLive(panel, copy);
}

/*
 * The document already shows the last dragged value; putting the value from before the drag
 * back without undo first makes the one recorded step lead from that value to the new one.
 */
void onLengthRelease(CanvasPanel* panel, const LengthControls& c) {
    // Ends what onLengthDrag began: the drag steps left no undo record, so the whole drag is
    // recorded here as one step.
    if (!panel->view) return;
    OvSlider* slider = panel->*c.slider;
    int32_t unit = c.getUnit(documentGetGridSettings(documentOf(panel)));
    double now = storedLength(c, unit, ovGetSliderValue(slider));
    // Both slider values go through the same conversion and limits, so the comparison below is
    // between like values.
    double before = storedLength(c, unit, ovGetSliderStaticValue(slider));
    // A drag that ends where it began adds no undo step.
    if (now == before) return;
    GridSettings* old = copySettings(panel);
    c.set(old, before);
    // The work takes this copy, so it is not deleted here.
    workSetGridSettings(panel->view->work, old);
    // A second copy is needed because the first is handed over. Dragging from 5 to 9 leaves the
    // document at 9; it is set back to 5 here, and the action then leads from 5 to 9.
    GridSettings* copy = copySettings(panel);
    c.set(copy, now);
    perform(panel, copy);
}

/*
 * Text that is no finite number changes nothing; a number is kept inside the preference's
 * range. The field shows the stored value afterwards either way.
 */
void onLengthField(CanvasPanel* panel, const LengthControls& c) {
    if (!panel->view) return;
    OvString* text = ovNewStringWithTextFieldText(panel->*c.field);
    double shown = 0;
    bool number = canvasPanelParseLength(ovGetStringUTF8Pointer(text), &shown);
    // The number is already parsed, so the text is no longer needed.
    ovDelete(text);
    const GridSettings* settings = documentGetGridSettings(documentOf(panel));
    if (number) {
        double stored = storedLength(c, c.getUnit(settings), shown);
        // Compared after conversion and limiting, so typing the present value again, or one beyond
        // a limit already reached, adds no undo step.
        if (stored != c.get(settings)) {
            GridSettings* copy = gridSettingsCopy(settings);
            c.set(copy, stored);
            perform(panel, copy);
        }
    }
    // Also runs after rejected or limited input, which is how the field gets its valid text back.
    // The update fetches the settings anew, as the pointer above may not outlive the action.
    canvasPanelUpdate(panel);
}

// Finds the unit by the pressed menu item's pointer. Only the unit changes: the stored points
// stay, so the grid keeps its size while the shown number and the slider range change.
void onLengthUnit(CanvasPanel* panel, const LengthControls& c, const void* item) {
    if (!panel->view) return;
    for (int32_t unit = 0; unit < 3; ++unit) {
        if (panel->*c.items[unit] != item) continue;
        const GridSettings* settings = documentGetGridSettings(documentOf(panel));
        // Choosing the unit already in use adds no undo step.
        if (unit == c.getUnit(settings)) return;
        GridSettings* copy = gridSettingsCopy(settings);
        c.setUnit(copy, unit);
        perform(panel, copy);
        canvasPanelUpdate(panel);
        return;
    }
}

int64_t roundedSubdivisions(double value) {
    return static_cast<int64_t>(std::round(value));
}

/*
 * Elements the layout never placed have no parent; the space deletes only what it holds.
 */
void deleteIfUnplaced(Ov_UIElement* element) {
    // Deleting an element that has a parent would clash with the space that deletes it as well.
    if (element && !element->parent) ovDelete(element);
}

} // namespace

CanvasPanel* canvasPanelCreate() {
    auto* panel = static_cast<CanvasPanel*>(ovCallocOrFail(1, sizeof(CanvasPanel)));
    panel->view = nullptr;
    panel->space = ovNewSpace(10, 10);
    panel->headerSpace = newSubspace(true);
    panel->gridTypeSpace = newSubspace(false);
    panel->subdivisionsSpace = newSubspace(true);
    panel->spacingSpace = newSubspace(false);
    panel->pagesSpace = newSubspace(true);
    panel->spareSpace = newSubspace(false);

    panel->titleLabel = newLabel(1);
    OvFont* bold = ovNewFontWithPreset(OV_FONT_PRESET_SYSTEM_BOLD, OV_FONT_SIZE_SYSTEM);
    ovSetLabelFont(panel->titleLabel, bold);
    ovRelease(bold);
    ovSetLabelSelectable(panel->titleLabel, false);
    panel->gridTypeLabel = newLabel(2);
    OvFont* small = ovNewFontWithPreset(OV_FONT_PRESET_SYSTEM, OV_FONT_SIZE_SMALL);
    panel->portraitLabel = newRowLabel(small);
    panel->squareLabel = newRowLabel(small);
    panel->landscapeLabel = newRowLabel(small);
    ovRelease(small);
    for (int32_t i = 0; i < GRID_TYPE_BUTTON_COUNT; ++i) {
        // The button gets two pictures, one for each of its states; canvasPanelUpdate sets the
        // state from the grid type.
        OvButton* button = ovNewImageStateButton(appGetGridTypeIcon(i, false),
                                                 appGetGridTypeIcon(i, true), 36, 36);
        // The same split as in gridTypeButtonAt, which must find each button where it is put here.
        if (i < 5)
            panel->portraitButtons[i] = button;
        else if (i < 9)
            panel->squareButtons[i - 5] = button;
        else
            panel->landscapeButtons[i - 9] = button;
        ovAddUIReaction(&button->head, OV_UI_PRESSED, canvasPanelOnGridType, panel);
    }

    panel->subdivisionsLabel = newLabel(2);
    panel->subdivisionsCheckBox = ovNewCheckBox("", 10);
    panel->subdivisionsSlider = ovNewSlider(10);
    // Fifteen ticks from 2 to 16 give one for each whole number.
    ovSetSliderRange(panel->subdivisionsSlider, 2, 16, 15);
    panel->subdivisionsValueLabel = newLabel(0);

    panel->spacingLabel = newLabel(2);
    panel->linesWidthLabel = newLabel(2);
    // Builds slider, field and unit menu for both lengths; the address of the table decides which
    // handler the menu items get.
    for (const LengthControls* c : {&spacingControls, &widthControls}) {
        panel->*c->slider = ovNewSlider(10);
        panel->*c->field = ovNewTextField(10);
        ovSetTextFieldAlignment(panel->*c->field, 2);
        panel->*c->select = ovNewSelect(10);
        // The position among the items is the unit number that onLengthUnit stores.
        for (int32_t unit = 0; unit < 3; ++unit) {
            OvMenuItem* item = ovNewMenuItem(unitNames[unit], nullptr);
            ovAddSelectMenuItem(panel->*c->select, item, nullptr);
            panel->*c->items[unit] = item;
            ovAddUIReaction(
                &item->head, OV_UI_PRESSED,
                c == &spacingControls ? canvasPanelOnSpacingUnit : canvasPanelOnWidthUnit, panel);
        }
    }
    panel->pagesLabel = newLabel(2);
    panel->pageBoundariesCheckBox = ovNewCheckBox("", 10);
    panel->pageSetupButton = ovNewTextPushButton("", 10);
    panel->doneButton = ovNewTextPushButton("", 10);

    ovAddUIReaction(&panel->subdivisionsCheckBox->head, OV_UI_PRESSED, canvasPanelOnCheckBox,
                    panel);
    ovAddUIReaction(&panel->pageBoundariesCheckBox->head, OV_UI_PRESSED, canvasPanelOnCheckBox,
                    panel);
    // A slider reports twice: each step of a drag goes to the live handler, and the end of it to
    // the one that records the undo step. The text fields report only the end of editing.
    ovAddUIReaction(&panel->subdivisionsSlider->head, OV_UI_EDITED, canvasPanelOnSubdivisionsDrag,
                    panel);
    ovAddUIReaction(&panel->subdivisionsSlider->head, OV_UI_EDIT_FINISHED,
                    canvasPanelOnSubdivisionsRelease, panel);
    ovAddUIReaction(&panel->spacingSlider->head, OV_UI_EDITED, canvasPanelOnSpacingDrag, panel);
    ovAddUIReaction(&panel->spacingSlider->head, OV_UI_EDIT_FINISHED, canvasPanelOnSpacingRelease,
                    panel);
    ovAddUIReaction(&panel->spacingField->head, OV_UI_EDIT_FINISHED, canvasPanelOnSpacingField,
                    panel);
    ovAddUIReaction(&panel->linesWidthSlider->head, OV_UI_EDITED, canvasPanelOnWidthDrag, panel);
    ovAddUIReaction(&panel->linesWidthSlider->head, OV_UI_EDIT_FINISHED, canvasPanelOnWidthRelease,
                    panel);
    ovAddUIReaction(&panel->linesWidthField->head, OV_UI_EDIT_FINISHED, canvasPanelOnWidthField,
                    panel);
    ovAddUIReaction(&panel->pageSetupButton->head, OV_UI_PRESSED, canvasPanelOnPageSetup, panel);
    ovAddUIReaction(&panel->doneButton->head, OV_UI_PRESSED, canvasPanelOnDone, panel);
    // Comes last because it writes to labels, check boxes and buttons that must all exist.
    canvasPanelUpdateTexts(panel);
    return panel;
}

void canvasPanelDestroy(CanvasPanel* panel) {
    if (!panel) return;
    // Comes first, so that no document message reaches the panel while it is taken apart or after
    // it is freed.
    ovUnsubscribeReceiver(panel);
    // canvasPanelLayout places the first five but not spareSpace, which is therefore deleted here
    // even after a layout.
    Ov_UIElement* elements[] = {
        &panel->headerSpace->head,  &panel->gridTypeSpace->head, &panel->subdivisionsSpace->head,
        &panel->spacingSpace->head, &panel->pagesSpace->head,    &panel->spareSpace->head,
    };
    for (Ov_UIElement* element : elements)
        deleteIfUnplaced(element);
    // The space takes the elements placed in it along; the record is a plain allocation and goes
    // last.
    ovDelete(panel->space);
    std::free(panel);
}

void canvasPanelUpdateTexts(CanvasPanel* panel) {
    ovSetLabelText(panel->titleLabel, l10nGetText(TEXT_CANVAS));
    ovSetLabelText(panel->gridTypeLabel, l10nGetText(TEXT_GRID_TYPE));
    ovSetLabelText(panel->portraitLabel, l10nGetText(TEXT_RASTER_PORTRAIT));
    ovSetLabelText(panel->squareLabel, l10nGetText(TEXT_RASTER_SQUARE));
    ovSetLabelText(panel->landscapeLabel, l10nGetText(TEXT_RASTER_LANDSCAPE));
    ovSetLabelText(panel->subdivisionsLabel, l10nGetText(TEXT_SUBDIVISIONS));
    ovSetCheckBoxText(panel->subdivisionsCheckBox, l10nGetText(TEXT_SHOW));
    ovSetLabelText(panel->spacingLabel, l10nGetText(TEXT_GRID_SPACING));
    ovSetLabelText(panel->linesWidthLabel, l10nGetText(TEXT_GRID_LINES_WIDTH));
    ovSetLabelText(panel->pagesLabel, l10nGetText(TEXT_PAGES));
    ovSetCheckBoxText(panel->pageBoundariesCheckBox, l10nGetText(TEXT_SHOW_PAGE_BOUNDARIES));
    ovSetButtonText(panel->pageSetupButton, l10nGetText(TEXT_PAGE_SETUP));
    ovSetButtonText(panel->doneButton, l10nGetText(TEXT_DONE));
}

/*
 * The sizes are points whatever the interface size. The Square row leaves an empty cell
 * after Diamonds so that Dots and Checkers stand in the same columns in every row; the row
 * labels share the buttons' height in thirds.
 */
void canvasPanelLayout(CanvasPanel* panel) {
    const double row = settingsLayout27;
    const double label = settingsLayoutColumns(7);
    // 14 columns are 246 points, exactly a 10-column slider, a gap of 6 and a 4-column field (174
    // + 6 + 66), so the rows end at the same edge.
    const double wide = settingsLayoutColumns(14);
    const double pad = settingsLayout24;
    const double bandPad = 12;
    ovBeginLayoutBlock(panel->space, 0, 0, 0, 0);

    ovBeginLayoutGroup(36, pad, pad, 6, 6);
    ovSetLayoutItemElement(&panel->headerSpace->head);
    ovAddLayoutElement(&panel->titleLabel->head, 0, 0);

    ovBeginLayoutGroup(-1, pad, pad, bandPad, bandPad);
    ovSetLayoutItemElement(&panel->gridTypeSpace->head);
    ovAddLayoutElement(&panel->gridTypeLabel->head, 0, label);
    ovBeginLayoutBlockWithMargins(nullptr, settingsLayout30, -1, 0, 0, 0, 0);
    OvButton* const* rows[] = {panel->portraitButtons, panel->squareButtons,
                               panel->landscapeButtons};
    const int32_t counts[] = {5, 4, 5};
    // Each row is five cells of 36 with gaps of 2, 188 points in all.
    for (int32_t r = 0; r < 3; ++r) {
        ovBeginLayoutGroup(-1, 0, 0, 0, 0);
        for (int32_t k = 0; k < counts[r]; ++k) {
            ovAddLayoutElement(&rows[r][k]->head, k == 0 ? 0 : 2, 36);
            ovSetLayoutItemSize(36, 36);
            // Row 1 is the square one; the empty cell after its second button brings it to five
            // cells like the others.
            if (r == 1 && k == 1) {
                ovAddLayoutElement(nullptr, 2, 36);
                ovSetLayoutItemSize(36, 36);
            }
        }
    }
    ovEndLayoutBlock();
    // A second block beside the buttons, with one label for each row in the same order.
    ovBeginLayoutBlockWithMargins(nullptr, 0, -1, 0, 0, 0, 0);
    for (OvLabel* rowLabel : {panel->portraitLabel, panel->squareLabel, panel->landscapeLabel}) {
        ovBeginLayoutGroup(0, 0, 0, 0, 0);
        ovAddLayoutElement(&rowLabel->head, settingsLayout30, settingsLayoutColumns(6));
    }
    ovEndLayoutBlock();

    ovBeginLayoutGroup(-1, pad, pad, bandPad, bandPad);
    ovSetLayoutItemElement(&panel->subdivisionsSpace->head);
    ovAddLayoutElement(&panel->subdivisionsLabel->head, 0, label);
    ovBeginLayoutBlockWithMargins(nullptr, settingsLayout30, -1, 0, 0, 0, 0);
    ovBeginLayoutGroup(row, 0, 0, 0, 0);
    ovAddLayoutElement(&panel->subdivisionsCheckBox->head, 0, wide);
    ovBeginLayoutGroup(row, 0, 0, 0, 0);
    ovAddLayoutElement(&panel->subdivisionsSlider->head, 0, settingsLayoutColumns(10));
    ovAddLayoutElement(&panel->subdivisionsValueLabel->head, settingsLayout6,
                       settingsLayoutColumns(4));
    ovEndLayoutBlock();

    ovBeginLayoutGroup(-1, pad, pad, bandPad, bandPad);
    ovSetLayoutItemElement(&panel->spacingSpace->head);
    // One block for both length rows; the row labels are part of it, unlike in the other bands,
    // where the label stands beside the block.
    ovBeginLayoutBlockWithMargins(nullptr, 0, -1, 0, 0, 0, 0);
    addLengthRow(panel, panel->spacingLabel, spacingControls);
    addLengthRow(panel, panel->linesWidthLabel, widthControls);
    ovEndLayoutBlock();

    ovBeginLayoutGroup(-1, pad, pad, bandPad, bandPad);
    ovSetLayoutItemElement(&panel->pagesSpace->head);
    ovAddLayoutElement(&panel->pagesLabel->head, 0, label);
    ovBeginLayoutBlockWithMargins(nullptr, settingsLayout30, -1, 0, 0, 0, 0);
    ovBeginLayoutGroup(row, 0, 0, 0, 0);
    ovAddLayoutElement(&panel->pageBoundariesCheckBox->head, 0, wide);
    ovBeginLayoutGroup(row, 0, 0, 0, 0);
    ovAddLayoutElement(&panel->pageSetupButton->head, 0, wide);
    ovEndLayoutBlock();

    // This band sets no space of its own, so Done stands directly in the panel's space.
    ovBeginLayoutGroup(-1, pad, pad, bandPad, bandPad);
    ovAddLayoutElement(&panel->doneButton->head, 0, 0);
    ovSetLayoutItemSize(settingsLayout84, -1);
    ovEndLayoutBlock();

    // The icons are fetched again at each layout, so pictures that were composed anew since
    // creation reach the buttons here.
    for (int32_t i = 0; i < GRID_TYPE_BUTTON_COUNT; ++i) {
        ovSetButtonImage(gridTypeButtonAt(panel, i), appGetGridTypeIcon(i, false));
        ovSetButtonAlternateImage(gridTypeButtonAt(panel, i), appGetGridTypeIcon(i, true));
    }
}

void canvasPanelSetDocumentView(CanvasPanel* panel, DocumentView* view) {
    // Setting the same view again changes nothing and does not refresh the controls.
    if (panel->view == view) return;
    panel->view = view;
    // Drops the previous document's subscription, so the panel follows one document at a time. A
    // null view leaves it with none.
    ovUnsubscribeReceiver(panel);
    if (view)
        ovSubscribe(view->work->document, documentTopic(), DOCUMENT_MESSAGE_GRID, panel,
                    onDocumentChange);
    // Does nothing for a null view, so the controls then keep their last values.
    canvasPanelUpdate(panel);
}

void canvasPanelUpdate(CanvasPanel* panel) {
    // Changes that arrive while the panel is hidden are skipped, so it has to be updated again
    // once it is shown.
    if (!panel->view || !panelIsShown(panel->space)) return;
    const GridSettings* settings = documentGetGridSettings(documentOf(panel));
    int32_t aspect = gridSettingsGetRasterAspect(settings);
    int32_t type = gridSettingsGetGridType(settings);
    // At most one button matches. A pair that is not in the table, such as square with combs,
    // leaves all of them off.
    for (int32_t i = 0; i < GRID_TYPE_BUTTON_COUNT; ++i)
        ovSetButtonState(gridTypeButtonAt(panel, i),
                         gridTypeButtons[i].aspect == aspect && gridTypeButtons[i].type == type);
    bool subdivisions = gridSettingsGetSubdivisionsVisible(settings);
    ovSetCheckBoxState(panel->subdivisionsCheckBox, subdivisions);
    // The count can be edited only while subdivisions are visible.
    ovSetLabelEnabled(panel->subdivisionsValueLabel, subdivisions);
    ovSetSliderEnabled(panel->subdivisionsSlider, subdivisions);
    int64_t count = gridSettingsGetSubdivisionsCount(settings);
    ovSetSliderValue(panel->subdivisionsSlider, static_cast<double>(count));
    // For checkers the label shows twice the count while the slider keeps the stored one: a count
    // of 4 stands as 8 beside a slider at 4.
    ovSetLabelText(
        panel->subdivisionsValueLabel,
        ovAllocSprintf(true, "%d",
                       static_cast<int>(type == GRID_TYPE_CHECKERS ? 2 * count : count)));
    updateLength(panel, spacingControls, settings);
    updateLength(panel, widthControls, settings);
    ovSetCheckBoxState(panel->pageBoundariesCheckBox,
                       gridSettingsGetPageBoundariesVisible(settings));
}

// Writes the value only on success. from_chars ignores the locale but takes neither leading blanks
// nor a plus sign, so both are removed first: " +2.5 " gives 2.5.
bool canvasPanelParseLength(const char* text, double* value) {
    if (!text) return false;
    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    if (begin < end && *begin == '+') ++begin;
    double parsed = 0;
    auto [stop, error] = std::from_chars(begin, end, parsed);
    // The whole text has to be used up, so "2,5" and "3 mm" are refused. The last test is needed
    // because from_chars also accepts "inf" and "nan".
    if (error != std::errc() || stop != end || begin == end || !std::isfinite(parsed)) return false;
    *value = parsed;
    return true;
}

/*
 * The press already flipped the button; when the settings do not change the update puts
 * every button back as the settings say.
 */
void canvasPanelOnGridType(OvReaction reaction) {
    CanvasPanel* panel = panelOf(reaction);
    int32_t i = gridTypeIndexOf(panel, reaction.uiElement);
    if (!panel->view || i < 0) return;
    GridSettings* copy = copySettings(panel);
    // Both setters must run, so their results are kept apart; joined directly in the condition
    // below, a changed aspect would skip the setter of the type.
    bool aspectChanged = gridSettingsSetRasterAspect(copy, gridTypeButtons[i].aspect);
    bool typeChanged = gridSettingsSetGridType(copy, gridTypeButtons[i].type);
    // The action takes the copy; with nothing to record it is deleted here instead.
    if (aspectChanged || typeChanged)
        perform(panel, copy);
    else
        ovDelete(copy);
    canvasPanelUpdate(panel);
}

void canvasPanelOnCheckBox(OvReaction reaction) {
    CanvasPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    GridSettings* copy = copySettings(panel);
    // The box has already changed when this runs, so its state is the wanted value. The handler is
    // registered for two boxes only, which makes the other branch the page boundaries.
    if (reaction.uiElement == panel->subdivisionsCheckBox)
        gridSettingsSetSubdivisionsVisible(copy, ovGetCheckBoxState(panel->subdivisionsCheckBox));
    else
        gridSettingsSetPageBoundariesVisible(copy,
                                             ovGetCheckBoxState(panel->pageBoundariesCheckBox));
    perform(panel, copy);
    canvasPanelUpdate(panel);
}

void canvasPanelOnSubdivisionsDrag(OvReaction reaction) {
    CanvasPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    GridSettings* copy = copySettings(panel);
    // The slider moves freely between whole numbers; 4.4 counts as 4 and 4.5 as 5.
    gridSettingsSetSubdivisionsCount(
        copy, roundedSubdivisions(ovGetSliderValue(panel->subdivisionsSlider)));
    applyLive(panel, copy);
}

void canvasPanelOnSubdivisionsRelease(OvReaction reaction) {
    CanvasPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    // Both ends are rounded before they are compared, so a move from 4 to 4.3 adds no undo step.
    int64_t now = roundedSubdivisions(ovGetSliderValue(panel->subdivisionsSlider));
    int64_t before = roundedSubdivisions(ovGetSliderStaticValue(panel->subdivisionsSlider));
    if (now == before) return;
    // As in onLengthRelease, the count from before the drag goes back without undo, so that the
    // recorded step starts from it.
    GridSettings* old = copySettings(panel);
    gridSettingsSetSubdivisionsCount(old, before);
    workSetGridSettings(panel->view->work, old);
    GridSettings* copy = copySettings(panel);
    gridSettingsSetSubdivisionsCount(copy, now);
    perform(panel, copy);
}

void canvasPanelOnSpacingDrag(OvReaction reaction) {
    onLengthDrag(panelOf(reaction), spacingControls);
}

void canvasPanelOnSpacingRelease(OvReaction reaction) {
    onLengthRelease(panelOf(reaction), spacingControls);
}

void canvasPanelOnSpacingField(OvReaction reaction) {
    onLengthField(panelOf(reaction), spacingControls);
}

void canvasPanelOnSpacingUnit(OvReaction reaction) {
    // One handler serves all three items of the menu; the pressed item tells the unit.
    onLengthUnit(panelOf(reaction), spacingControls, reaction.uiElement);
}

void canvasPanelOnWidthDrag(OvReaction reaction) {
    onLengthDrag(panelOf(reaction), widthControls);
}

void canvasPanelOnWidthRelease(OvReaction reaction) {
    onLengthRelease(panelOf(reaction), widthControls);
}

void canvasPanelOnWidthField(OvReaction reaction) {
    onLengthField(panelOf(reaction), widthControls);
}

void canvasPanelOnWidthUnit(OvReaction reaction) {
    onLengthUnit(panelOf(reaction), widthControls, reaction.uiElement);
}

void canvasPanelOnPageSetup(OvReaction reaction) {
    // Without a view there is no document to set up pages for.
    if (panelOf(reaction)->view) appRunPageLayout();
}

void canvasPanelOnDone(OvReaction reaction) {
    CanvasPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    // The panel is left by changing the view's mode: the preference decides whether the tools
    // collapse or come back.
    documentViewSetMode(panel->view,
                        prefsGetAutoCloseTools() ? WORK_STATUS_COLLAPSED : WORK_STATUS_TOOLS);
    documentViewShowWindow(panel->view);
}
