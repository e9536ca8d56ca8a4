// The export and print panel: the output format, the document's export settings with the
// controls that apply to that format, a live preview of the page (text box for text, else a
// drawing space of the graphics engine), and the buttons that export or print. Every change
// is one undoable step; while a slider is dragged the document follows directly and the
// release records one step from the value before the drag.
#pragma once
#include <cstdint>

struct DocumentView;
struct OvButton;
struct OvCheckBox;
struct OvLabel;
struct OvMenuItem;
struct OvOpenGLSpace;
struct OvRadio;
struct OvReaction;
struct OvSelect;
struct OvSlider;
struct OvSpace;
struct OvTextBox;
struct OvTextField;
struct OvVulkanSpace;
struct Painter;

inline constexpr int32_t EXPORT_PANEL_FONT_COUNT = 5;
inline constexpr int32_t EXPORT_PANEL_COMMENT_COUNT = 10;

// A plain allocation owned by the palette window.
struct ExportPanel {
    DocumentView* view;            // null when none
    OvSpace* space;                // the panel, measured by the layout
    OvSpace* headerSpace;          // alternate background
    OvLabel* titleLabel;           // bold, centred, not selectable
    OvSpace* formatSpace;          // alternate background; not placed
    OvButton* formatButtons[5];    // txt, eps, svg, pdf, print
    OvSpace* frameSpace;           //
    OvCheckBox* borderCheckBox;    //
    OvCheckBox* gridCheckBox;      //
    OvCheckBox* symmetricCheckBox; //
    OvSpace* spacingSpace;         // alternate background
    OvLabel* marginLabel;          // right-aligned, like every row label
    OvSlider* marginSlider;        // 0 to 5, 11 ticks, like both paddings
    OvTextField* marginField;      //
    OvLabel* paddingXLabel;        //
    OvSlider* paddingXSlider;      //
    OvTextField* paddingXField;    //
    OvLabel* paddingYLabel;        //
    OvSlider* paddingYSlider;      //
    OvTextField* paddingYField;    //
    OvSpace* fontSpace;            //
    OvLabel* fontLabel;            //
    OvSelect* fontSelect;          // owns its items
    OvMenuItem* fontItems[EXPORT_PANEL_FONT_COUNT];
    OvSpace* colorSpace;          // alternate background
    OvLabel* colorLabel;          //
    OvRadio* rgbRadio;            //
    OvRadio* cmykRadio;           //
    OvSpace* textSpace;           // alternate background
    OvLabel* lineHeightLabel;     //
    OvCheckBox* compressCheckBox; //
    OvLabel* commentsLabel;       //
    OvCheckBox* commentsCheckBox; //
    OvSelect* commentSelect;      // owns its items
    OvMenuItem* commentItems[EXPORT_PANEL_COMMENT_COUNT];
    OvSpace* paginationSpace;  //
    OvRadio* fitRadio;         //
    OvRadio* multipleRadio;    //
    OvTextBox* previewTextBox; // read-only, horizontal scrolling
    OvOpenGLSpace* previewOpenGLSpace;
    OvVulkanSpace* previewVulkanSpace;
    Painter* textPainter;   // text kind, no device argument
    Painter* openGLPainter; // on the OpenGL space's context
    Painter* vulkanPainter; // on the Vulkan space's window; null without Vulkan
    OvSpace* buttonSpace;   // not placed
    OvButton* cancelButton; //
    OvButton* exportButton; // "Export ..." or, for print, "Print ..."
};

// Creation: every element, the three painters, the reactions, then the texts.
ExportPanel* exportPanelCreate();
// The space with everything in it, the elements no layout placed, the painters.
void exportPanelDestroy(ExportPanel* panel);
// Subscribes to the document's export settings; nothing when the view is already attached.
void exportPanelSetDocumentView(ExportPanel* panel, DocumentView* view);
void exportPanelUpdateTexts(ExportPanel* panel);
// The arrangement of the exportFormat preference's format.
void exportPanelLayout(ExportPanel* panel);
// The layout, then the format buttons' images.
void exportPanelUpdateImages(ExportPanel* panel);
// Every control and the preview from the settings; nothing without a view or while not shown.
void exportPanelUpdate(ExportPanel* panel);
// The exportFormat preference changed while the panel may be shown: its arrangement, its
// controls and the palette's size follow.
void exportPanelShowFormat(ExportPanel* panel);

// The preview element of a format: the text box for text, else the engine's drawing space.
void* exportPanelPreviewElement(const ExportPanel* panel, uint32_t format);

void exportPanelOnFormat(OvReaction reaction);
void exportPanelOnCheckBox(OvReaction reaction);
void exportPanelOnSliderDrag(OvReaction reaction);
void exportPanelOnSliderRelease(OvReaction reaction);
void exportPanelOnField(OvReaction reaction);
void exportPanelOnColorMode(OvReaction reaction);
void exportPanelOnFont(OvReaction reaction);
void exportPanelOnCommentStyle(OvReaction reaction);
void exportPanelOnPagination(OvReaction reaction);
void exportPanelOnRedraw(OvReaction reaction);
void exportPanelOnButton(OvReaction reaction);
