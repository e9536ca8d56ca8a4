/*
 * Keeps the record side of a button: owned copies of its texts, references to its image sets, and
 * the operations table of the button type. Init fills the whole record, the store functions then
 * swap one text or set at a time without touching the native view, and destruct gives back the
 * tracking, texts and sets. Submit and abort put nothing in the record; they register shortcuts on
 * the button's window.
 */
#include "toolkit/button.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "foundation/assert.h"
#include "foundation/runtime.h"
#include "toolkit/key_stroke.h"
#include "toolkit/native_view.h"

OvTypeInfo ovButtonType = OV_TYPE_INFO(OvButton, ovDestructButton, 0);

namespace {

// A null text stays null, so a button without a text can be told from one with an empty text. The
// NUL is copied too: "Open" has length 4 and takes 5 bytes.
char* copyText(const char* text) {
    if (!text) return nullptr;
    size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(ovMallocOrFail(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}

void replaceText(char** slot, const char* text) {
    // Copied before the old text is freed, since the caller may pass the very string the slot
    // holds.
    char* copy = copyText(text);
    std::free(*slot);
    *slot = copy;
}

/*
 * The new set is retained first: it may be the one the slot holds, with its only reference.
 */
void replaceSet(OvImageSet** slot, OvImageSet* set) {
    if (set) ovRetain(set);
    if (*slot) ovRelease(*slot);
    *slot = set;
}

/*
 * A new frame moves the area the pointer is followed over.
 */
void setButtonNativeRect(Ov_UIElement* element, OvRect rect) {
    ovSetNativeViewFrame(element->native, rect);
    ovRefreshUIElementTracking(element);
}

// The casts in these operations rely on head being the first member of OvButton, so that element
// and record share one address.
void refreshButtonResolution(Ov_UIElement* element) {
    ovRefreshButtonImages(reinterpret_cast<OvButton*>(element));
}

bool isButtonSizeFree(const Ov_UIElement* element) {
    return !ovIsTextButton(reinterpret_cast<const OvButton*>(element));
}

bool isButtonBordered(const Ov_UIElement* element) {
    return (reinterpret_cast<const OvButton*>(element)->flags & OV_BUTTON_BORDERED) != 0;
}

const OvUIElementOps buttonOps = {
    .getNativeRect = nullptr,
    .setNativeRect = setButtonNativeRect,
    .refreshResolution = refreshButtonResolution,
    .isSizeFree = isButtonSizeFree,
    .isBordered = isButtonBordered,
};

} // namespace

void ovInitButtonRecord(OvButton* button, void* native, const char* text, const char* alternateText,
                        OvImageSet* set, OvImageSet* alternateSet, uint32_t flags) {
    // The table belongs to the element type, not to one button, so each init sets the same one
    // again.
    ovSetUIElementTypeOps(OV_UI_BUTTON, &buttonOps);
    ovInitUIElement(&button->head, OV_UI_BUTTON, native);
    button->text = copyText(text);
    button->alternateText = copyText(alternateText);
    button->toolTipText = nullptr;
    button->font = nullptr;
    // Assigned directly instead of through replaceSet, which would read and release whatever the
    // record held before.
    button->imageSet = set ? static_cast<OvImageSet*>(ovRetain(set)) : nullptr;
    button->alternateImageSet =
        alternateSet ? static_cast<OvImageSet*>(ovRetain(alternateSet)) : nullptr;
    button->flags = flags;
    // Init retains no tracking, so whoever does must set this afterwards, or destruct gives none
    // back.
    button->holdsTracking = false;
}

/*
 * The tracking is given back as it was taken: a text button that was given an image later
 * never retained any, and an image button whose set was taken away still holds its own.
 */
void ovReleaseButtonCreationTracking(OvButton* button) {
    if (!button->holdsTracking) return;
    // Cleared before the release, so a call made ahead of destruct leaves destruct nothing to give
    // back.
    button->holdsTracking = false;
    ovReleaseUIElementTracking(&button->head);
}

void ovDestructButton(void* record) {
    auto* button = static_cast<OvButton*>(record);
    // Comes before the head is cleared, because the release works on the head.
    ovReleaseButtonCreationTracking(button);
    for (char** text : {&button->text, &button->alternateText, &button->toolTipText}) {
        std::free(*text);
        *text = nullptr;
    }
    replaceSet(&button->imageSet, nullptr);
    replaceSet(&button->alternateImageSet, nullptr);
    ovClearUIElement(&button->head);
}

void ovStoreButtonText(OvButton* button, const char* text) {
    replaceText(&button->text, text);
}

void ovStoreButtonAlternateText(OvButton* button, const char* text) {
    replaceText(&button->alternateText, text);
}

void ovStoreButtonImage(OvButton* button, OvImageSet* set) {
    replaceSet(&button->imageSet, set);
}

void ovStoreButtonAlternateImage(OvButton* button, OvImageSet* set) {
    replaceSet(&button->alternateImageSet, set);
}

void ovSetButtonTooltip(OvButton* button, const char* text) {
    replaceText(&button->toolTipText, text);
}

bool ovIsButtonStateButton(const OvButton* button) {
    return (button->flags & OV_BUTTON_STATE) != 0;
}

void ovSetButtonSubmit(OvButton* button, OvReactionCallback callback, void* controller) {
    Ov_UIElement* window = ovGetUIElementWindow(&button->head);
    // Without a window there is nothing to hold the shortcuts, so the button is not made the
    // default one either.
    if (!window) return;
    ovSetButtonDefaultNative(button, true);
    ovAddUIKeyboardShortcut(window, ovNewKeyStroke(36, 0), callback, controller);
    ovAddUIKeyboardShortcut(window, ovNewKeyStroke(76, 0), callback, controller);
}

void ovSetButtonAbort(OvButton* button, OvReactionCallback callback, void* controller) {
    Ov_UIElement* window = ovGetUIElementWindow(&button->head);
    if (!window) return;
    ovAddUIKeyboardShortcut(window, ovNewKeyStroke(53, 0), callback, controller);
    ovAddUIKeyboardShortcut(window, ovNewKeyStroke(47, OV_KEY_MODIFIER_COMMAND), callback,
                            controller);
}
