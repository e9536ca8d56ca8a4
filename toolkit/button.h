// Buttons: push and state buttons that show a text or an image set, with an alternate text
// and image shown while on. Image buttons follow the pointer with hover and pressed variants
// of their set. A press by the user sends command 11; the native button is made in
// toolkit/qt/.
#pragma once
#include <cstdint>

#include "foundation/runtime.h"
#include "toolkit/font.h"
#include "toolkit/image_set.h"
#include "toolkit/ui_element.h"

enum OvButtonFlags : uint32_t {
    OV_BUTTON_BORDERED = 0x01, // drawn with a bezel
    OV_BUTTON_STATE = 0x02,    // on/off; else a push button
};

// Pooled, uncounted (ovDelete); element type 1.
struct OvButton {
    Ov_UIElement head;             //
    char* text;                    // malloc copy, or null
    char* alternateText;           // shown while on (malloc copy), or null
    char* toolTipText;             // kept for the program, shown nowhere (malloc copy), or null
    OvFont* font;                  // never set: the platform's font is used
    OvImageSet* imageSet;          // retained, or null
    OvImageSet* alternateImageSet; // shown while on (retained), or null
    uint32_t flags;                // OvButtonFlags
    bool holdsTracking;            // the tracking retained at creation is not given back yet
};

extern OvTypeInfo ovButtonType;

// Creators (toolkit/qt/): frame {0, 0, width, 24}, or the given height for image buttons.
// Buttons that show images follow the pointer from the start.
OvButton* ovNewTextPushButton(const char* text, double width);
OvButton* ovNewTextStateButton(const char* text, const char* alternateText, double width);
OvButton* ovNewIconPushButton(OvImageSet* set, double width);
// A null alternate set shows the first one while on too.
OvButton* ovNewIconStateButton(OvImageSet* set, OvImageSet* alternateSet, double width);
OvButton* ovNewImagePushButton(OvImageSet* set, double width, double height);
OvButton* ovNewImageStateButton(OvImageSet* set, OvImageSet* alternateSet, double width,
                                double height);

// The record: init takes over the native button (and installs the type's operations) and
// copies and retains what it is given; destruct gives back the creation's tracking, frees
// the texts, releases both sets and clears the head.
void ovInitButtonRecord(OvButton* button, void* native, const char* text, const char* alternateText,
                        OvImageSet* set, OvImageSet* alternateSet, uint32_t flags);
void ovDestructButton(void* button);
// Gives back the tracking retained at creation, once, whatever the button shows now.
void ovReleaseButtonCreationTracking(OvButton* button);

// Storing alone (copies, or retain the new set before releasing the old).
void ovStoreButtonText(OvButton* button, const char* text);
void ovStoreButtonAlternateText(OvButton* button, const char* text);
void ovStoreButtonImage(OvButton* button, OvImageSet* set);
void ovStoreButtonAlternateImage(OvButton* button, OvImageSet* set);
void ovSetButtonTooltip(OvButton* button, const char* text);
bool ovIsButtonStateButton(const OvButton* button);

// Storing and showing (toolkit/qt/).
void ovSetButtonText(OvButton* button, const char* text);
void ovSetButtonAlternateText(OvButton* button, const char* text);
void ovSetButtonImage(OvButton* button, OvImageSet* set);
void ovSetButtonAlternateImage(OvButton* button, OvImageSet* set);
void ovSetButtonEnabled(OvButton* button, bool enabled);
// State buttons only: sets the state without sending a command; push buttons ignore it.
void ovSetButtonState(OvButton* button, bool on);
bool ovGetButtonState(const OvButton* button); // on only for a state button that is on
bool ovIsTextButton(const OvButton* button);   // shows its text, not images
void ovSetButtonVisible(OvButton* button, bool visible);
void ovRefreshButtonImages(OvButton* button);
// Shows the button as its window's default one (Return itself goes through the shortcuts).
void ovSetButtonDefaultNative(OvButton* button, bool isDefault);

// Return and keypad Enter (submit), Escape and command-period (abort) on the button's
// window run the callback; submit also shows the button as the default one. Nothing
// happens for a button in no window.
void ovSetButtonSubmit(OvButton* button, OvReactionCallback callback, void* controller);
void ovSetButtonAbort(OvButton* button, OvReactionCallback callback, void* controller);
