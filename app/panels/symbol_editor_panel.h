// The symbol editor: the name, ASCII character, Code text and the Invert Black and Large
// flags of the document symbol in the attached view's current quick-symbol slot, a grid of
// the 50 slots to choose it, and a live preview through the graphics engine in use. Every
// change replaces the slot through one undoable step; each edit of the Code text is one.
#pragma once
#include <cstdint>

struct DocumentView;
struct OvButton;
struct OvCheckBox;
struct OvLabel;
struct OvMessage;
struct OvOpenGLSpace;
struct OvReaction;
struct OvSpace;
struct OvTextBox;
struct OvTextField;
struct OvVulkanSpace;
struct Painter;

inline constexpr int32_t SYMBOL_EDITOR_SLOT_COUNT = 50;

// A plain allocation owned by the palette window; the space is the second field.
struct SymbolEditorPanel {
    DocumentView* view;                              // null when none
    OvSpace* space;                                  // the panel, measured by the layout
    OvLabel* titleLabel;                             // bold, centred
    OvSpace* slotSpace;                              // bottom-up: slot 0 bottom left
    OvButton* slotButtons[SYMBOL_EDITOR_SLOT_COUNT]; // image state buttons, index = slot
    OvSpace* headerSpace;                            // alternate background
    OvSpace* footerSpace;                            //
    OvLabel* nameLabel;                              //
    OvTextField* nameField;                          //
    OvLabel* codeLabel;                              //
    OvTextBox* codeTextBox;                          // Courier 11 pt
    OvLabel* asciiLabel;                             //
    OvTextField* asciiField;                         //
    OvCheckBox* invertBlackCheckBox;                 //
    OvCheckBox* largeCheckBox;                       //
    Painter* openGLPainter;                          // null when OpenGL cannot be used
    Painter* vulkanPainter;                          // null when Vulkan cannot be used
    OvOpenGLSpace* previewOpenGLSpace;               // null with its painter
    OvVulkanSpace* previewVulkanSpace;               // null with its painter
    OvButton* doneButton;                            //
};

// Both preview spaces with their painters, each only for an engine that can be used here.
SymbolEditorPanel* symbolEditorPanelCreate();
void symbolEditorPanelDestroy(SymbolEditorPanel* panel);
// Subscribes to the document's symbol slots and the view's quick symbol; nothing when the
// view is already attached.
void symbolEditorPanelSetDocumentView(SymbolEditorPanel* panel, DocumentView* view);
// Every control from the current symbol, the preview of the engine in use shown and
// redrawn; nothing without a view. A Code text equal to the box's is not set again, so
// the caret, the selection and the scrolling stay where the user left them.
void symbolEditorPanelUpdate(SymbolEditorPanel* panel);
// The layout with the preview space of the engine in use, then the slot images.
void symbolEditorPanelLayout(SymbolEditorPanel* panel);
void symbolEditorPanelUpdateImages(SymbolEditorPanel* panel);
void symbolEditorPanelUpdateTexts(SymbolEditorPanel* panel);

// The symbol of the slot eightfold on its backgrounds and checkerboard, under the grid of
// the document's type, on a space of W x H points drawn at the painter's pixel scale.
void symbolEditorDrawPreview(DocumentView* view, int32_t slot, Painter* painter, double width,
                             double height);
// The page alone, between the painter's begin and end of drawing (which an off-screen
// painter's read-back needs to lie between).
void symbolEditorDrawPreviewPage(DocumentView* view, int32_t slot, Painter* painter, double width,
                                 double height);

// Reactions (controller: the panel) and the subscriptions' callback.
void symbolEditorPanelOnPressed(OvReaction reaction);
void symbolEditorPanelOnField(OvReaction reaction);
void symbolEditorPanelOnCode(OvReaction reaction);
void symbolEditorPanelOnCheckBox(OvReaction reaction);
void symbolEditorPanelOnRedraw(OvReaction reaction);
void symbolEditorPanelOnDone(OvReaction reaction);
void symbolEditorPanelOnDocumentChange(OvMessage message);
