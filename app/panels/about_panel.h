// The about panel: the application's icon, name, version and build, the support address as
// a mail link and the Online Help button, with Done returning to the tools.
#pragma once

struct OvButton;
struct OvImageSpace;
struct OvLabel;
struct OvReaction;
struct OvSpace;

// The support address, one setting of the build shared with the interface texts.
inline constexpr const char* aboutSupportMail = VEXO_SUPPORT_MAIL;

// A plain allocation owned by the palette window; the space comes first. Every element is
// made at creation and none is replaced later.
struct AboutPanel {
    OvSpace* space;          // the panel; the layout gives it its size
    OvSpace* headerSpace;    // alternate background on
    OvSpace* infoSpace;      // off
    OvSpace* linksSpace;     // on
    OvSpace* buttonsSpace;   // off
    OvLabel* titleLabel;     // bold, centred, not selectable
    OvImageSpace* iconSpace; // the installed application icon at 128 x 128, or nothing
    OvLabel* nameLabel;      // the application's name as it was at creation, bold 18 pt
    OvLabel* versionLabel;   // "Version %s (Build %s)"
    OvLabel* mailLabel;      // the support address, a mailto link
    OvButton* helpButton;    //
    OvButton* doneButton;    //
};

AboutPanel* aboutPanelCreate();
void aboutPanelDestroy(AboutPanel* panel); // panelRecordDestroy
// Title, version line and buttons in the current language; the name and the address stay.
void aboutPanelUpdateTexts(AboutPanel* panel);
void aboutPanelLayout(AboutPanel* panel);
void aboutPanelRelayout(AboutPanel* panel); // the same, as the palette calls it
OvSpace* aboutPanelGetSpace(AboutPanel* panel);
// Help opens the help page of the current language; Done leaves the panel.
void aboutPanelOnPressed(OvReaction reaction);
