// The document panel: the top strip of the palette's tools arrangement with the attached
// document's name, a pop-up menu of the document and application commands, buttons for the
// export, canvas, symbol editor and preferences panels, and Undo and Redo enabled by the
// work's undo state. Every command it offers is one of the application's menu commands.
#pragma once
#include <cstdint>

struct DocumentView;
struct OvButton;
struct OvLabel;
struct OvMenu;
struct OvMenuItem;
struct OvReaction;
struct OvSpace;

// A plain allocation owned by the palette window; the menus are its own, not in the space.
struct DocumentPanel {
    DocumentView* view;             // null when none
    OvSpace* space;                 // paletteWidth x stripHeight, alternate background
    OvLabel* nameLabel;             // the document's name, bold, centred
    OvMenu* fileMenu;               // owned by fileItem
    OvMenuItem* newItem;            //
    OvMenuItem* openItem;           //
    OvMenuItem* closeItem;          //
    OvMenuItem* fileSeparator;      //
    OvMenuItem* saveItem;           //
    OvMenuItem* saveAsItem;         //
    OvMenuItem* saveAllItem;        //
    OvMenu* mainMenu;               // the pop-up menu; owned
    OvMenuItem* fileItem;           // opens fileMenu
    OvMenuItem* exportItem;         //
    OvMenuItem* printItem;          //
    OvMenuItem* viewSeparator;      //
    OvMenuItem* additionalViewItem; //
    OvMenuItem* canvasItem;         //
    OvMenuItem* symbolEditorItem;   //
    OvMenuItem* appSeparator;       //
    OvMenuItem* preferencesItem;    //
    OvMenuItem* aboutItem;          //
    OvMenuItem* quitItem;           //
    OvButton* menuButton;           // image push buttons
    OvButton* exportButton;         //
    OvButton* canvasButton;         //
    OvButton* symbolEditorButton;   //
    OvButton* preferencesButton;    //
    OvButton* undoButton;           //
    OvButton* redoButton;           //
};

DocumentPanel* documentPanelCreate();
void documentPanelDestroy(DocumentPanel* panel);
void documentPanelUpdateTexts(DocumentPanel* panel);
void documentPanelLayout(DocumentPanel* panel);
// The layout, then every button's image again.
void documentPanelUpdateImages(DocumentPanel* panel);
// Subscribes to the work's undo list; nothing when already attached.
void documentPanelSetDocumentView(DocumentPanel* panel, DocumentView* view);
// The name, and Undo and Redo enabled as the work can undo and redo.
void documentPanelUpdate(DocumentPanel* panel);
// The tip text id of a button of the panel, 0 for anything else.
int32_t documentPanelButtonTip(const DocumentPanel* panel, const void* button);

void documentPanelOnButton(OvReaction reaction);
void documentPanelOnMenuItem(OvReaction reaction);
void documentPanelOnHover(OvReaction reaction);
void documentPanelOnExit(OvReaction reaction);
