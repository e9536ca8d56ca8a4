#include "app/panels/export_panel.h"

#include <cstdlib>
#include <initializer_list>

#include "app/app.h"
#include "app/app_shell.h"
#include "app/interface_metrics.h"
#include "app/panels/canvas_panel.h"
#include "app/panels/export_panel_options.h"
#include "app/panels/export_panel_output.h"
#include "app/panels/palette_window.h"
#include "app/panels/panel_support.h"
#include "document/document.h"
#include "document/export_settings.h"
#include "document/painter_settings.h"
#include "drawing/painter.h"
#include "drawing/pdf/export_font.h"
#include "editor/document_view.h"
#include "editor/undo_action.h"
#include "editor/work.h"
#include "editor/work_status.h"
#include "foundation/assert.h"
#include "foundation/buffer.h"
#include "foundation/cstring.h"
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
#include "toolkit/menu.h"
#include "toolkit/radio.h"
#include "toolkit/select.h"
#include "toolkit/slider.h"
#include "toolkit/space.h"
#include "toolkit/system_services.h"
#include "toolkit/text_box.h"
#include "toolkit/text_field.h"

namespace {

constexpr int32_t FORMAT_COUNT = 5;
constexpr uint32_t ENGINE_OPENGL = 0;
constexpr uint32_t ENGINE_VULKAN = 1;

// The range of the margin and padding sliders, and of their preferences: what a field keeps
// a typed value inside, so that the page rectangles never see a negative or huge extent.
constexpr double SPACING_MINIMUM = 0;
constexpr double SPACING_MAXIMUM = 5;

constexpr const char* fontNames[EXPORT_PANEL_FONT_COUNT] = {"Andale Mono", "Courier", "Courier New",
                                                            "Menlo", "Monaco"};

// The margin and both paddings are edited the same way; they differ in their controls, the
// option they show and the setting they store.
struct SpacingControls {
    OvLabel* ExportPanel::*label;
    OvSlider* ExportPanel::*slider;
    OvTextField* ExportPanel::*field;
    double ExportOptions::*shown;
    bool ExportOptions::*enabled;
    double (*get)(const ExportSettings*);
    void (*set)(ExportSettings*, double);
};

const SpacingControls spacingRows[3] = {
    {&ExportPanel::marginLabel, &ExportPanel::marginSlider, &ExportPanel::marginField,
     &ExportOptions::margin, &ExportOptions::marginEnabled, exportSettingsGetMargin,
     exportSettingsSetMargin},
    {&ExportPanel::paddingXLabel, &ExportPanel::paddingXSlider, &ExportPanel::paddingXField,
     &ExportOptions::paddingX, &ExportOptions::paddingEnabled, exportSettingsGetPaddingX,
     exportSettingsSetPaddingX},
    {&ExportPanel::paddingYLabel, &ExportPanel::paddingYSlider, &ExportPanel::paddingYField,
     &ExportOptions::paddingY, &ExportOptions::paddingEnabled, exportSettingsGetPaddingY,
     exportSettingsSetPaddingY},
};

// The five check boxes with the flag each stores.
struct CheckBoxFlag {
    OvCheckBox* ExportPanel::*box;
    bool (*get)(const ExportSettings*);
    void (*set)(ExportSettings*, bool);
};

const CheckBoxFlag checkBoxFlags[5] = {
    {&ExportPanel::borderCheckBox, exportSettingsGetBorderVisible, exportSettingsSetBorderVisible},
    {&ExportPanel::gridCheckBox, exportSettingsGetGridVisible, exportSettingsSetGridVisible},
    {&ExportPanel::symmetricCheckBox, exportSettingsGetUsePaddingSymmetry,
     exportSettingsSetUsePaddingSymmetry},
    {&ExportPanel::compressCheckBox, exportSettingsGetCompressHeight,
     exportSettingsSetCompressHeight},
    {&ExportPanel::commentsCheckBox, exportSettingsGetAddCommentSymbols,
     exportSettingsSetAddCommentSymbols},
};

ExportPanel* panelOf(OvReaction reaction) {
    return static_cast<ExportPanel*>(reaction.controller);
}

Document* documentOf(const ExportPanel* panel) {
    return panel->view->work->document;
}

const ExportSettings* settingsOf(const ExportPanel* panel) {
    return documentGetExportSettings(documentOf(panel));
}

/*
 * One undoable step of the view's work; the action takes the copy.
 */
void perform(ExportPanel* panel, ExportSettings* copy) {
    workPerformAction(panel->view->work,
                      &exportSettingsActionCreate(documentOf(panel), copy)->head);
}

/*
 * One step with the change when it differs from what is stored; the controls then show the
 * settings either way (a press that changes nothing puts the control back).
 */
template <typename Apply> void performWhen(ExportPanel* panel, bool differs, Apply apply) {
    if (differs) {
        ExportSettings* copy = exportSettingsCopy(settingsOf(panel));
        apply(copy);
        perform(panel, copy);
    }
    exportPanelUpdate(panel);
}

uint32_t currentFormat() {
    uint32_t format = prefsGetExportFormat();
    return format < FORMAT_COUNT ? format : EXPORT_FORMAT_PDF;
}

double clampSpacing(double value) {
    if (value < SPACING_MINIMUM) return SPACING_MINIMUM;
    if (value > SPACING_MAXIMUM) return SPACING_MAXIMUM;
    return value;
}

OvLabel* newRowLabel() {
    OvLabel* label = ovNewLabel("", 10);
    ovSetLabelTextAlignment(label, 2);
    return label;
}

OvSpace* newSubspace(bool alternate) {
    OvSpace* space = ovNewSpace(10, 10);
    ovSetSpaceAlternateBackground(space, alternate);
    return space;
}

OvSelect* newSelectWithItems(OvMenuItem** items, int32_t count, const char* const* texts,
                             OvReactionCallback callback, ExportPanel* panel) {
    OvSelect* select = ovNewSelect(10);
    for (int32_t i = 0; i < count; ++i) {
        items[i] = ovNewMenuItem(texts ? texts[i] : "", nullptr);
        ovAddSelectMenuItem(select, items[i], nullptr);
        ovAddUIReaction(&items[i]->head, OV_UI_PRESSED, callback, panel);
    }
    return select;
}

int32_t indexOfItem(OvMenuItem* const* items, int32_t count, const void* item) {
    for (int32_t i = 0; i < count; ++i)
        if (items[i] == item) return i;
    return -1;
}

void onDocumentChange(OvMessage message) {
    exportPanelUpdate(static_cast<ExportPanel*>(message.receiver));
}

/*
 * The OpenGL space shows the frame that the preview drew once its buffer is swapped.
 */
void swapOpenGLBuffer(void* space) {
    ovSwapOpenGLSpaceBuffer(static_cast<OvOpenGLSpace*>(space));
}

void updateSpacingRow(ExportPanel* panel, const SpacingControls& c, const ExportOptions& options) {
    bool enabled = options.*c.enabled;
    double value = options.*c.shown;
    ovSetLabelEnabled(panel->*c.label, enabled);
    ovSetTextFieldEnabled(panel->*c.field, enabled);
    ovSetSliderEnabled(panel->*c.slider, enabled);
    ovSetSliderValue(panel->*c.slider, value);
    OvCLocaleScope cLocale;
    ovSetTextFieldText(panel->*c.field, ovAllocSprintf(true, "%.1f", value));
}

/*
 * The preview of a graphic format is drawn by the engine's painter into its space; the text
 * format shows in the text box what the text export would write.
 */
void updatePreview(ExportPanel* panel, uint32_t format) {
    const ExportSettings* exportSettings = settingsOf(panel);
    const GridSettings* grid = documentGetGridSettings(documentOf(panel));
    if (format != EXPORT_FORMAT_TXT) {
        bool vulkan = prefsGetGraphicsEngine() == ENGINE_VULKAN;
        ovSetTextBoxVisible(panel->previewTextBox, false);
        ovSetOpenGLSpaceVisible(panel->previewOpenGLSpace, !vulkan);
        ovSetVulkanSpaceVisible(panel->previewVulkanSpace, vulkan);
        Painter* painter = vulkan ? panel->vulkanPainter : panel->openGLPainter;
        Ov_UIElement* space =
            vulkan ? &panel->previewVulkanSpace->head : &panel->previewOpenGLSpace->head;
        if (painter) {
            painterApplyDocumentSettings(painter, grid, exportSettings);
            painterSetPixelScale(painter, ovGetUIElementResolutionFactor(space));
        }
        ovRefreshUIElement(space, 0);
        return;
    }
    ovSetOpenGLSpaceVisible(panel->previewOpenGLSpace, false);
    ovSetVulkanSpaceVisible(panel->previewVulkanSpace, false);
    ovSetTextBoxVisible(panel->previewTextBox, true);
    painterApplyDocumentSettings(panel->textPainter, grid, exportSettings);
    OvBuffer* text = exportPanelTextPreview(panel->view, panel->textPainter);
    if (text) {
        OvString* string = ovNewStringWithBufferExtraction(text, 0, ovGetBufferLength(text));
        ovSetTextBoxText(panel->previewTextBox, ovGetStringUTF8Pointer(string));
        ovDelete(string);
        ovRelease(text);
    }
    // The family of the file the export draws with: the platform's own match for a name
    // such as "Menlo" may be a proportional face, which would misalign the columns.
    const ExportFontFile* file = exportFontFind(exportSettingsGetFont(exportSettings));
    OvFont* font = ovNewFont(file ? file->family : "monospace", 0, 11);
    ovSetTextBoxFont(panel->previewTextBox, font);
    ovRelease(font);
}

void updateExportButtonText(ExportPanel* panel) {
    ovSetButtonText(panel->exportButton,
                    l10nGetText(currentFormat() == EXPORT_FORMAT_PRINT ? TEXT_PRINT_BUTTON
                                                                       : TEXT_EXPORT_BUTTON));
}

/*
 * Elements that the layout of the current format left out have no parent; the panel's
 * space deletes only what it holds.
 */
void deleteIfUnplaced(Ov_UIElement* element) {
    if (element && !element->parent) ovDelete(element);
}

void addRowLabel(OvLabel* label) {
    ovAddLayoutElement(&label->head, 0, settingsLayoutColumns(7));
}

} // namespace

ExportPanel* exportPanelCreate() {
    auto* panel = static_cast<ExportPanel*>(ovCallocOrFail(1, sizeof(ExportPanel)));
    panel->space = ovNewSpace(10, 10);
    panel->headerSpace = newSubspace(true);
    panel->titleLabel = ovNewLabel("", 10);
    ovSetLabelTextAlignment(panel->titleLabel, 1);
    OvFont* bold = ovNewFontWithPreset(OV_FONT_PRESET_SYSTEM_BOLD, OV_FONT_SIZE_SYSTEM);
    ovSetLabelFont(panel->titleLabel, bold);
    ovRelease(bold);
    ovSetLabelSelectable(panel->titleLabel, false);
    panel->formatSpace = newSubspace(true);
    for (int32_t i = 0; i < FORMAT_COUNT; ++i) {
        panel->formatButtons[i] =
            ovNewImageStateButton(appGetExportIcon(i, false), appGetExportIcon(i, true), 36, 36);
        ovAddUIReaction(&panel->formatButtons[i]->head, OV_UI_PRESSED, exportPanelOnFormat, panel);
    }

    panel->frameSpace = newSubspace(false);
    for (const CheckBoxFlag& flag : checkBoxFlags) {
        panel->*flag.box = ovNewCheckBox("", 10);
        ovAddUIReaction(&(panel->*flag.box)->head, OV_UI_PRESSED, exportPanelOnCheckBox, panel);
    }

    panel->spacingSpace = newSubspace(true);
    for (const SpacingControls& c : spacingRows) {
        panel->*c.label = newRowLabel();
        OvSlider* slider = ovNewSlider(10);
        ovSetSliderRange(slider, SPACING_MINIMUM, SPACING_MAXIMUM, 11);
        panel->*c.slider = slider;
        ovAddUIReaction(&slider->head, OV_UI_EDITED, exportPanelOnSliderDrag, panel);
        ovAddUIReaction(&slider->head, OV_UI_EDIT_FINISHED, exportPanelOnSliderRelease, panel);
        OvTextField* field = ovNewTextField(10);
        ovSetTextFieldAlignment(field, 2);
        panel->*c.field = field;
        ovAddUIReaction(&field->head, OV_UI_EDIT_FINISHED, exportPanelOnField, panel);
    }

    panel->fontSpace = newSubspace(false);
    panel->fontLabel = newRowLabel();
    panel->fontSelect = newSelectWithItems(panel->fontItems, EXPORT_PANEL_FONT_COUNT, fontNames,
                                           exportPanelOnFont, panel);

    panel->colorSpace = newSubspace(true);
    panel->colorLabel = newRowLabel();
    panel->rgbRadio = ovNewRadio("", 10);
    panel->cmykRadio = ovNewRadio("", 10);
    for (OvRadio* radio : {panel->rgbRadio, panel->cmykRadio})
        ovAddUIReaction(&radio->head, OV_UI_PRESSED, exportPanelOnColorMode, panel);

    panel->textSpace = newSubspace(true);
    panel->lineHeightLabel = newRowLabel();
    panel->commentsLabel = newRowLabel();
    panel->commentSelect = newSelectWithItems(panel->commentItems, EXPORT_PANEL_COMMENT_COUNT,
                                              nullptr, exportPanelOnCommentStyle, panel);

    panel->paginationSpace = newSubspace(false);
    panel->fitRadio = ovNewRadio("", 10);
    panel->multipleRadio = ovNewRadio("", 10);
    for (OvRadio* radio : {panel->fitRadio, panel->multipleRadio})
        ovAddUIReaction(&radio->head, OV_UI_PRESSED, exportPanelOnPagination, panel);

    panel->previewTextBox = ovNewTextBox(20, 20);
    ovSetTextBoxEditable(panel->previewTextBox, false);
    ovSetTextBoxUseHorizontalScrolling(panel->previewTextBox);
    panel->previewOpenGLSpace = ovNewOpenGLSpace(400, 365, nullptr, nullptr);
    panel->previewVulkanSpace = ovNewVulkanSpace(400, 365);
    ovAddUIReaction(&panel->previewOpenGLSpace->head, OV_UI_REDRAW, exportPanelOnRedraw, panel);
    ovAddUIReaction(&panel->previewVulkanSpace->head, OV_UI_REDRAW, exportPanelOnRedraw, panel);
    panel->textPainter = painterCreate(PAINTER_KIND_TEXT, nullptr, false);
    panel->openGLPainter = painterCreate(PAINTER_KIND_OPENGL,
                                         ovGetOpenGLSpaceContext(panel->previewOpenGLSpace), false);
    // Without a Vulkan instance the space has no window to draw into: no painter, and the
    // space draws nothing.
    if (ovHasVulkanSpaceLayer(panel->previewVulkanSpace))
        panel->vulkanPainter = painterCreate(
            PAINTER_KIND_VULKAN, ovGetVulkanSpaceLayer(panel->previewVulkanSpace), false);

    panel->buttonSpace = newSubspace(false);
    panel->cancelButton = ovNewTextPushButton("", 10);
    panel->exportButton = ovNewTextPushButton("", 10);
    ovAddUIReaction(&panel->cancelButton->head, OV_UI_PRESSED, exportPanelOnButton, panel);
    ovAddUIReaction(&panel->exportButton->head, OV_UI_PRESSED, exportPanelOnButton, panel);
    exportPanelUpdateTexts(panel);
    return panel;
}

/*
 * The painters go before their spaces: the OpenGL painter looks its context up in the
 * space's view, the Vulkan painter draws into the space's window.
 */
void exportPanelDestroy(ExportPanel* panel) {
    if (!panel) return;
    ovUnsubscribeReceiver(panel);
    for (Painter* painter : {panel->textPainter, panel->openGLPainter, panel->vulkanPainter})
        if (painter) painterDestroy(painter);
    Ov_UIElement* elements[] = {
        &panel->headerSpace->head,        &panel->formatSpace->head,
        &panel->frameSpace->head,         &panel->spacingSpace->head,
        &panel->fontSpace->head,          &panel->colorSpace->head,
        &panel->textSpace->head,          &panel->paginationSpace->head,
        &panel->previewTextBox->head,     &panel->previewOpenGLSpace->head,
        &panel->previewVulkanSpace->head, &panel->buttonSpace->head,
        &panel->cancelButton->head,       &panel->exportButton->head,
    };
    for (Ov_UIElement* element : elements)
        deleteIfUnplaced(element);
    ovDelete(panel->space);
    std::free(panel);
}

void exportPanelSetDocumentView(ExportPanel* panel, DocumentView* view) {
    if (panel->view == view) return;
    panel->view = view;
    ovUnsubscribeReceiver(panel);
    if (view)
        ovSubscribe(view->work->document, documentTopic(), DOCUMENT_MESSAGE_EXPORT, panel,
                    onDocumentChange);
    exportPanelUpdate(panel);
}

void exportPanelUpdateTexts(ExportPanel* panel) {
    ovSetLabelText(panel->titleLabel, l10nGetText(TEXT_EXPORT_PRINT));
    ovSetCheckBoxText(panel->borderCheckBox, l10nGetText(TEXT_BORDER));
    ovSetCheckBoxText(panel->gridCheckBox, l10nGetText(TEXT_EXPORT_GRID));
    ovSetCheckBoxText(panel->symmetricCheckBox, l10nGetText(TEXT_SYMMETRIC));
    ovSetLabelText(panel->marginLabel, l10nGetText(TEXT_MARGIN));
    ovSetLabelText(panel->paddingXLabel, l10nGetText(TEXT_PADDING_X));
    ovSetLabelText(panel->paddingYLabel, l10nGetText(TEXT_PADDING_Y));
    ovSetLabelText(panel->fontLabel, l10nGetText(TEXT_FONT));
    ovSetLabelText(panel->colorLabel, l10nGetText(TEXT_COLORS));
    ovSetRadioText(panel->rgbRadio, l10nGetText(TEXT_COLOR_MODEL_RGB));
    ovSetRadioText(panel->cmykRadio, l10nGetText(TEXT_COLOR_MODEL_CMYK));
    ovSetLabelText(panel->lineHeightLabel, l10nGetText(TEXT_LINE_HEIGHT));
    ovSetCheckBoxText(panel->compressCheckBox, l10nGetText(TEXT_COMPRESS));
    ovSetLabelText(panel->commentsLabel, l10nGetText(TEXT_COMMENTS));
    ovSetCheckBoxText(panel->commentsCheckBox, l10nGetText(TEXT_ENABLE));
    for (int32_t i = 0; i < EXPORT_PANEL_COMMENT_COUNT; ++i)
        ovSetMenuItemText(panel->commentItems[i], l10nGetText(TEXT_COMMENT_DOUBLE_SLASH + i));
    ovSetRadioText(panel->fitRadio, l10nGetText(TEXT_FIT_ON_ONE_PAGE));
    ovSetRadioText(panel->multipleRadio, l10nGetText(TEXT_MULTIPLE_PAGES));
    ovSetButtonText(panel->cancelButton, l10nGetText(TEXT_CANCEL));
    updateExportButtonText(panel);
}

void* exportPanelPreviewElement(const ExportPanel* panel, uint32_t format) {
    if (format == EXPORT_FORMAT_TXT) return panel->previewTextBox;
    if (prefsGetGraphicsEngine() == ENGINE_VULKAN) return panel->previewVulkanSpace;
    return panel->previewOpenGLSpace;
}

/*
 * The sizes are points whatever the interface size. The format buttons stand centred over
 * the preview; each format shows only the rows of the settings that apply to it.
 */
void exportPanelLayout(ExportPanel* panel) {
    const uint32_t format = currentFormat();
    const double pad = settingsLayout24;
    const double bandPad = 12;
    const double label = settingsLayoutColumns(7);
    ovBeginLayoutBlock(panel->space, 0, 0, 0, 0);

    ovBeginLayoutGroup(36, 0, 0, 6, 6);
    ovSetLayoutItemElement(&panel->headerSpace->head);
    ovBeginLayoutBlockWithMargins(nullptr, 0, 400, 0, 0, 0, 0);
    ovBeginLayoutGroup(-1, 0, 0, 0, 0);
    ovAddLayoutElement(nullptr, 0, 0);
    for (int32_t i = 0; i < FORMAT_COUNT; ++i) {
        ovAddLayoutElement(&panel->formatButtons[i]->head, i == 0 ? 0 : 2, 36);
        ovSetLayoutItemSize(36, 36);
    }
    ovAddLayoutElement(nullptr, 0, 0);
    ovEndLayoutBlock();
    ovAddLayoutElement(&panel->titleLabel->head, 0, 0);

    ovBeginLayoutGroup(-1, 0, 0, 0, 0);
    ovAddLayoutElement(static_cast<Ov_UIElement*>(exportPanelPreviewElement(panel, format)), 0,
                       400);
    ovSetLayoutItemSize(400, 365);
    ovBeginLayoutBlockWithMargins(nullptr, 0, -1, 0, 0, 0, 0);

    ovBeginLayoutGroup(-1, pad, pad, bandPad, bandPad);
    ovSetLayoutItemElement(&panel->frameSpace->head);
    ovAddLayoutElement(nullptr, 0, label);
    ovBeginLayoutBlockWithMargins(nullptr, settingsLayout30, -1, 0, 0, 0, 0);
    for (OvCheckBox* box : {panel->borderCheckBox, panel->gridCheckBox, panel->symmetricCheckBox}) {
        ovBeginLayoutGroup(24, 0, 0, 0, 0);
        ovAddLayoutElement(&box->head, box == panel->symmetricCheckBox ? 24 : 0,
                           settingsLayoutColumns(9));
    }
    ovEndLayoutBlock();

    ovBeginLayoutGroup(-1, pad, pad, bandPad, bandPad);
    ovSetLayoutItemElement(&panel->spacingSpace->head);
    ovBeginLayoutBlockWithMargins(nullptr, 0, -1, 0, 0, 0, 0);
    for (const SpacingControls& c : spacingRows) {
        ovBeginLayoutGroup(24, 0, 0, 0, 0);
        addRowLabel(panel->*c.label);
        ovAddLayoutElement(&(panel->*c.slider)->head, settingsLayout30, settingsLayoutColumns(9));
        ovAddLayoutElement(&(panel->*c.field)->head, settingsLayout6, settingsLayoutColumns(3));
    }
    ovEndLayoutBlock();

    ovBeginLayoutGroup(24, pad, pad, bandPad, bandPad);
    ovSetLayoutItemElement(&panel->fontSpace->head);
    addRowLabel(panel->fontLabel);
    ovAddLayoutElement(&panel->fontSelect->head, settingsLayout30, settingsLayoutColumns(9));

    if (format == EXPORT_FORMAT_EPS || format == EXPORT_FORMAT_PDF ||
        format == EXPORT_FORMAT_PRINT) {
        ovBeginLayoutGroup(24, pad, pad, bandPad, bandPad);
        ovSetLayoutItemElement(&panel->colorSpace->head);
        addRowLabel(panel->colorLabel);
        ovAddLayoutElement(&panel->rgbRadio->head, settingsLayout30, settingsLayoutColumns(6));
        ovAddLayoutElement(&panel->cmykRadio->head, settingsLayout6, settingsLayoutColumns(6));
    }
    if (format == EXPORT_FORMAT_PRINT) {
        ovBeginLayoutGroup(-1, pad, pad, bandPad, bandPad);
        ovSetLayoutItemElement(&panel->paginationSpace->head);
        ovAddLayoutElement(nullptr, 0, label);
        ovBeginLayoutBlockWithMargins(nullptr, 0, -1, 0, 0, 0, 0);
        for (OvRadio* radio : {panel->fitRadio, panel->multipleRadio}) {
            ovBeginLayoutGroup(24, 0, 0, 0, 0);
            ovAddLayoutElement(&radio->head, settingsLayout30, settingsLayoutColumns(12));
        }
        ovEndLayoutBlock();
    }
    if (format == EXPORT_FORMAT_TXT) {
        ovBeginLayoutGroup(-1, pad, pad, bandPad, bandPad);
        ovSetLayoutItemElement(&panel->textSpace->head);
        ovBeginLayoutBlockWithMargins(nullptr, 0, -1, 0, 0, 0, 0);
        ovBeginLayoutGroup(24, 0, 0, 0, 0);
        addRowLabel(panel->lineHeightLabel);
        ovAddLayoutElement(&panel->compressCheckBox->head, settingsLayout30,
                           settingsLayoutColumns(12));
        ovBeginLayoutGroup(24, 0, 0, 0, 0);
        addRowLabel(panel->commentsLabel);
        ovAddLayoutElement(&panel->commentsCheckBox->head, settingsLayout30,
                           settingsLayoutColumns(6));
        ovAddLayoutElement(&panel->commentSelect->head, settingsLayout6, settingsLayoutColumns(6));
        ovEndLayoutBlock();
    }
    ovEndLayoutBlock();

    ovBeginLayoutGroup(24, pad, pad, bandPad, bandPad);
    ovAddLayoutElement(nullptr, 0, 0);
    ovAddLayoutElement(&panel->cancelButton->head, 0, label);
    ovAddLayoutElement(&panel->exportButton->head, settingsLayout6, label);
    ovAddLayoutElement(nullptr, 0, 0);
    ovEndLayoutBlock();
}

void exportPanelUpdateImages(ExportPanel* panel) {
    exportPanelLayout(panel);
    for (int32_t i = 0; i < FORMAT_COUNT; ++i) {
        ovSetButtonImage(panel->formatButtons[i], appGetExportIcon(i, false));
        ovSetButtonAlternateImage(panel->formatButtons[i], appGetExportIcon(i, true));
    }
}

void exportPanelUpdate(ExportPanel* panel) {
    if (!panel->view || !panelIsShown(panel->space)) return;
    const uint32_t format = currentFormat();
    ExportOptions options;
    exportPanelGetOptions(&options, format, settingsOf(panel));
    for (int32_t i = 0; i < FORMAT_COUNT; ++i)
        ovSetButtonState(panel->formatButtons[i], static_cast<uint32_t>(i) == format);
    for (const SpacingControls& c : spacingRows)
        updateSpacingRow(panel, c, options);
    ovSetCheckBoxEnabled(panel->borderCheckBox, options.borderEnabled);
    ovSetCheckBoxState(panel->borderCheckBox, options.border);
    ovSetCheckBoxEnabled(panel->gridCheckBox, options.gridEnabled);
    ovSetCheckBoxState(panel->gridCheckBox, options.grid);
    ovSetCheckBoxEnabled(panel->symmetricCheckBox, options.symmetricEnabled);
    ovSetCheckBoxState(panel->symmetricCheckBox, options.symmetric);
    ovSetSpaceVisible(panel->colorSpace, options.colorModeEnabled);
    ovSetRadioState(panel->rgbRadio, !options.cmyk);
    ovSetRadioState(panel->cmykRadio, options.cmyk);
    ovSetSpaceVisible(panel->paginationSpace, options.paginationEnabled);
    ovSetRadioState(panel->fitRadio, options.pagination == 0);
    ovSetRadioState(panel->multipleRadio, options.pagination == 1);
    if (options.font >= 0 && options.font < EXPORT_PANEL_FONT_COUNT)
        ovSelectSelectItem(panel->fontSelect, panel->fontItems[options.font]);
    ovSetSpaceVisible(panel->textSpace, options.textOptionsEnabled);
    ovSetCheckBoxState(panel->compressCheckBox, options.compressHeight);
    ovSetCheckBoxState(panel->commentsCheckBox, options.addComments);
    ovSetSelectEnabled(panel->commentSelect, options.addComments);
    if (options.commentType >= 1 && options.commentType <= EXPORT_PANEL_COMMENT_COUNT)
        ovSelectSelectItem(panel->commentSelect, panel->commentItems[options.commentType - 1]);
    updatePreview(panel, format);
    updateExportButtonText(panel);
}

/*
 * The palette takes the panel's new size at once rather than at its next update: the rows
 * of the new format may be more or fewer.
 */
void exportPanelShowFormat(ExportPanel* panel) {
    exportPanelLayout(panel);
    exportPanelUpdate(panel);
    App* app = appShellGetApp();
    if (app) paletteWindowUpdate(app->palette);
}

void exportPanelOnFormat(OvReaction reaction) {
    ExportPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    for (int32_t i = 0; i < FORMAT_COUNT; ++i) {
        if (panel->formatButtons[i] != reaction.uiElement) continue;
        prefsSetExportFormat(static_cast<uint32_t>(i));
        exportPanelShowFormat(panel);
        return;
    }
}

/*
 * The press already flipped the box; when the flag does not change the update puts the box
 * back as the settings say.
 */
void exportPanelOnCheckBox(OvReaction reaction) {
    ExportPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    for (const CheckBoxFlag& flag : checkBoxFlags) {
        OvCheckBox* box = panel->*flag.box;
        if (box != reaction.uiElement) continue;
        bool on = ovGetCheckBoxState(box);
        performWhen(panel, on != flag.get(settingsOf(panel)),
                    [&](ExportSettings* copy) { flag.set(copy, on); });
        return;
    }
}

/*
 * Without undo while dragging: the document publishes the change and the notifier runs at
 * once, so that the preview follows the knob.
 */
void exportPanelOnSliderDrag(OvReaction reaction) {
    ExportPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    for (const SpacingControls& c : spacingRows) {
        if (panel->*c.slider != reaction.uiElement) continue;
        ExportSettings* copy = exportSettingsCopy(settingsOf(panel));
        c.set(copy, clampSpacing(ovGetSliderValue(panel->*c.slider)));
        workSetExportSettings(panel->view->work, copy);
        ovRunNotifier();
        return;
    }
}

/*
 * The document already shows the last dragged value; putting the value from before the drag
 * back without undo first makes the one recorded step lead from that value to the new one.
 */
void exportPanelOnSliderRelease(OvReaction reaction) {
    ExportPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    for (const SpacingControls& c : spacingRows) {
        OvSlider* slider = panel->*c.slider;
        if (slider != reaction.uiElement) continue;
        double now = clampSpacing(ovGetSliderValue(slider));
        double before = clampSpacing(ovGetSliderStaticValue(slider));
        if (now == before) return;
        ExportSettings* old = exportSettingsCopy(settingsOf(panel));
        c.set(old, before);
        workSetExportSettings(panel->view->work, old);
        ExportSettings* copy = exportSettingsCopy(settingsOf(panel));
        c.set(copy, now);
        perform(panel, copy);
        return;
    }
}

/*
 * Text that is no finite number changes nothing; a number is kept inside the sliders' range.
 * The field shows the stored value afterwards either way.
 */
void exportPanelOnField(OvReaction reaction) {
    ExportPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    for (const SpacingControls& c : spacingRows) {
        OvTextField* field = panel->*c.field;
        if (field != reaction.uiElement) continue;
        OvString* text = ovNewStringWithTextFieldText(field);
        double value = 0;
        bool number = canvasPanelParseLength(ovGetStringUTF8Pointer(text), &value);
        ovDelete(text);
        value = clampSpacing(value);
        performWhen(panel, number && value != c.get(settingsOf(panel)),
                    [&](ExportSettings* copy) { c.set(copy, value); });
        return;
    }
}

void exportPanelOnColorMode(OvReaction reaction) {
    ExportPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    bool cmyk = reaction.uiElement == panel->cmykRadio;
    performWhen(panel, cmyk != exportSettingsGetUseCMYK(settingsOf(panel)),
                [&](ExportSettings* copy) { exportSettingsSetUseCMYK(copy, cmyk); });
}

void exportPanelOnFont(OvReaction reaction) {
    ExportPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    int32_t font = indexOfItem(panel->fontItems, EXPORT_PANEL_FONT_COUNT, reaction.uiElement);
    if (font < 0) font = EXPORT_FONT_COURIER;
    performWhen(panel, font != exportSettingsGetFont(settingsOf(panel)),
                [&](ExportSettings* copy) { exportSettingsSetFont(copy, font); });
}

void exportPanelOnCommentStyle(OvReaction reaction) {
    ExportPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    int32_t k = indexOfItem(panel->commentItems, EXPORT_PANEL_COMMENT_COUNT, reaction.uiElement);
    int32_t style = k < 0 ? COMMENT_STYLE_DOUBLE_SLASH : k + 1;
    performWhen(panel, style != exportSettingsGetCommentType(settingsOf(panel)),
                [&](ExportSettings* copy) { exportSettingsSetCommentType(copy, style); });
}

void exportPanelOnPagination(OvReaction reaction) {
    ExportPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    int32_t pagination = reaction.uiElement == panel->fitRadio ? 0 : 1;
    performWhen(panel, pagination != exportSettingsGetPagination(settingsOf(panel)),
                [&](ExportSettings* copy) { exportSettingsSetPagination(copy, pagination); });
}

/*
 * Only the space of the engine in force draws; the hidden one may still be asked to.
 */
void exportPanelOnRedraw(OvReaction reaction) {
    ExportPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    uint32_t engine = prefsGetGraphicsEngine();
    auto* element = static_cast<Ov_UIElement*>(reaction.uiElement);
    OvSize size = ovGetUIElementRect(element).size;
    if (element == &panel->previewOpenGLSpace->head) {
        if (engine != ENGINE_OPENGL || !panel->openGLPainter) return;
        exportPanelDrawPreview(panel->view, panel->openGLPainter, size.width, size.height,
                               swapOpenGLBuffer, panel->previewOpenGLSpace);
    } else if (element == &panel->previewVulkanSpace->head) {
        if (engine != ENGINE_VULKAN || !panel->vulkanPainter) return;
        exportPanelDrawPreview(panel->view, panel->vulkanPainter, size.width, size.height, nullptr,
                               nullptr);
    }
}

void exportPanelOnButton(OvReaction reaction) {
    ExportPanel* panel = panelOf(reaction);
    if (!panel->view) return;
    if (reaction.uiElement == panel->cancelButton) {
        documentViewSetMode(panel->view,
                            prefsGetAutoCloseTools() ? WORK_STATUS_COLLAPSED : WORK_STATUS_TOOLS);
        documentViewShowWindow(panel->view);
    } else if (currentFormat() == EXPORT_FORMAT_PRINT) {
        exportPanelPrint(panel->view);
    } else {
        exportPanelExport(panel->view);
    }
}
